// Dates and times as forms keep them, the date and time picker, the progress bar and the timer.
#pragma once

#include <string>

#include "platform/widgets/Control.h"

class QDateTimeEdit;
class QTimer;

// Days since 1899-12-30, with the time of day as the fraction: 45292.5 is 2024-01-01 12:00.
// Before that day the integer part counts days back while the fraction still counts the time
// forward: -1.25 is 1899-12-29 06:00.
using TDateTime = double;

struct TDateParts {
  int year = 1899, month = 12, day = 30;
  bool operator==(const TDateParts&) const = default;
};
struct TTimeParts {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  bool operator==(const TTimeParts&) const = default;
};

// The days a TDateTime may name: 0001-01-01 to the end of 9999-12-31.
inline constexpr double kMinDateTime = -693593.0;
inline constexpr double kMaxDateTime = 2958465.99999999;

// Throw std::invalid_argument for a day or time that does not exist (2023-02-29, 24:00).
TDateTime EncodeDate(const TDateParts& date);
TDateTime EncodeTime(const TTimeParts& time);  // the fraction of a day, 0 <= t < 1
TDateTime EncodeDateTime(const TDateParts& date, const TTimeParts& time);
// Throw std::out_of_range for values outside kMinDateTime..kMaxDateTime (and NaN). The time is
// rounded to the nearest millisecond; a time that rounds to 24:00 is midnight of the next day.
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

// Edits a date (with a calendar that drops down) or a time of day. Date() is the whole day,
// Time() the fraction; setting one keeps the other.
//
// MinDate and MaxDate limit the days the user can reach; 0 is no limit. Code that sets a date
// outside them gets std::out_of_range and the value stays as it was: a silently moved date would
// hide the caller's mistake. Narrowing the limits moves a date they exclude to the nearest
// limit, as the user would see it. While a definition loads, the order of Date, MinDate and
// MaxDate does not matter: the date is checked, and moved into the limits, once all are set.
class TDateTimePicker : public TControl {
 public:
  explicit TDateTimePicker(TComponent* owner);
  static constexpr const char* kClassName = "TDateTimePicker";
  std::string ClassName() const override { return kClassName; }

  TDateTime DateTime() const { return value_; }
  void SetDateTime(TDateTime value);
  TDateTime Date() const;
  void SetDate(TDateTime date);
  TDateTime Time() const;
  void SetTime(TDateTime time);
  TDateTimeKind Kind() const { return kind_; }
  void SetKind(TDateTimeKind kind);
  TDateTime MinDate() const { return minDate_; }
  void SetMinDate(TDateTime date);  // throws std::invalid_argument above a MaxDate
  TDateTime MaxDate() const { return maxDate_; }
  void SetMaxDate(TDateTime date);  // throws std::invalid_argument below a MinDate
  TDTDateFormat DateFormat() const { return dateFormat_; }
  void SetDateFormat(TDTDateFormat format);

  // Raised when the user changes the value, never when code sets it.
  TNotifyEvent OnChange;

  void Loaded() override;

 private:
  QDateTimeEdit* Edit() const;
  void CheckInRange(TDateTime value) const;
  TDateTime ClampToRange(TDateTime value) const;
  void ApplyFormat();
  void ApplyRange();
  void ShowValue();
  void UserChanged(TDateTime value);

  TDateTime value_ = 0;
  TDateTimeKind kind_ = dtkDate;
  TDateTime minDate_ = 0, maxDate_ = 0;
  TDTDateFormat dateFormat_ = dfShort;
};

enum TProgressBarOrientation { pbHorizontal, pbVertical };

// Shows how far a task has come: Position between Min and Max, always kept inside them.
// Setting Min above Max raises Max with it, and Max below Min lowers Min, so a definition may
// give them in either order.
class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TComponent* owner);
  static constexpr const char* kClassName = "TProgressBar";
  std::string ClassName() const override { return kClassName; }

  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  int Position() const { return position_; }
  void SetPosition(int value);
  int Step() const { return step_; }
  void SetStep(int value) { step_ = value; }
  // Advances Position by Step; past Max it starts again at Min (past Min, for a negative step,
  // at Max), so a bar stepped without end keeps moving.
  void StepIt();
  TProgressBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation orientation);

 private:
  void Show();
  int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
  TProgressBarOrientation orientation_ = pbHorizontal;
};

// Raises OnTimer every Interval milliseconds while Enabled. A timer in a definition starts once
// the form has loaded, not while it is being built. An exception from OnTimer goes to the
// application's handler and the timer keeps running.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  static constexpr const char* kClassName = "TTimer";
  std::string ClassName() const override { return kClassName; }

  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);  // 0 stops the timer; throws std::invalid_argument below 0
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Whether the timer is counting now: enabled, with an interval, and not loading.
  bool Running() const;

  TNotifyEvent OnTimer;

  void Loaded() override;

 private:
  void Update();
  void Fire();
  QTimer* timer_;
  int interval_ = 1000;
  bool enabled_ = true;
  bool firing_ = false;  // inside OnTimer
};
