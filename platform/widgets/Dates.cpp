/*
 * Converts between day-number values and calendar parts, and wraps Qt's date edit, progress bar
 * and timer as components. A value counts days from 1899-12-30, with the time of day as its
 * fraction; decoding goes through Split, which refuses what is out of range. The picker's value_
 * is the value that counts: it is pushed into the Qt edit with signals blocked, so that only the
 * user's own edits come back through UserChanged. While a component is loading, the picker's
 * limits and the timer's start are held back until Loaded. RegisterDates ties the property names
 * used in definitions to the setters.
 */
#include "platform/widgets/Dates.h"

#include <QDateTimeEdit>
#include <QLocale>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/widgets/RegistrationSupport.h"

// ---- TDateTime

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffset = -25569;

// Days from 1970-01-01 in the proleptic Gregorian calendar, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to begin in March, so January and February belong to the year before and a
  // leap day comes last, where it shifts no other month.
  y -= m <= 2;
  // Rounds down for negative years too, which plain division would not, so yoe stays within 0 to
  // 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 2000-03-01, era is 5 and doe is 0, giving 5 * 146097 - 719468 = 11017 days after
  // 1970-01-01.
  return era * 146097 + std::int64_t(doe) - 719468;
}

// Undoes DaysFromCivil step by step: 11017 becomes 730485, which is era 5 with nothing left over,
// so the year is 2000, mp is 0 and the date is March 1.
TDateParts CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February were counted with the year before, so they get the 1 back.
  return {int(std::int64_t(yoe) + era * 400 + (m <= 2)), int(m), int(d)};
}

// 2000 is a leap year, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; EncodeDate tests the month before it calls
// this.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The day (counted from 1899-12-30) and the milliseconds into it.
struct DayAndTime {
  // Negative for dates before 1899-12-30.
  std::int64_t day;
  // Runs forward from the day's start, 0 to 86,399,999, for negative days as well.
  std::int64_t ms;
};

DayAndTime Split(TDateTime value) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(value >= kMinDateTime && value <= kMaxDateTime))
    throw std::out_of_range("date and time " + std::to_string(value) + " is out of range");
  // Truncation goes towards zero and the fraction loses its sign, so -1.25 is day -1 at 06:00, not
  // day -2 at 18:00.
  std::int64_t day = std::int64_t(std::trunc(value));
  std::int64_t ms = std::llround(std::fabs(value - double(day)) * double(kMsPerDay));
  // Rounding to whole milliseconds can fill the day: 1.999999999999 rounds to 86,400,000 ms and
  // becomes day 2 at midnight.
  if (ms >= kMsPerDay) {
    ++day;
    ms -= kMsPerDay;
  }
  return {day, ms};
}

}  // namespace

TDateTime EncodeDate(const TDateParts& date) {
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month))
    throw std::invalid_argument("no such date: " + std::to_string(date.year) + "-" +
                                std::to_string(date.month) + "-" + std::to_string(date.day));
  // Subtracting the negative offset moves the count to 1899-12-30: 1970-01-01 is day 0 there and
  // 25569 here.
  return double(DaysFromCivil(date.year, unsigned(date.month), unsigned(date.day)) - kEpochOffset);
}

// Gives a fraction from 0 to just under 1: 06:00 is 21,600,000 ms, or 0.25. Second 60 is refused.
TDateTime EncodeTime(const TTimeParts& time) {
  if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
      time.second > 59 || time.millisecond < 0 || time.millisecond > 999)
    throw std::invalid_argument("no such time: " + std::to_string(time.hour) + ":" +
                                std::to_string(time.minute) + ":" + std::to_string(time.second) +
                                "." + std::to_string(time.millisecond));
  const std::int64_t ms =
      ((std::int64_t(time.hour) * 60 + time.minute) * 60 + time.second) * 1000 + time.millisecond;
  return double(ms) / double(kMsPerDay);
}

TDateTime EncodeDateTime(const TDateParts& date, const TTimeParts& time) {
  const double day = EncodeDate(date), fraction = EncodeTime(time);
  // Before day 0 the fraction still runs forward from the day's start, away from zero.
  return day < 0 ? day - fraction : day + fraction;
}

// Moves the count back to 1970 before converting: 25569 becomes 0, which is 1970-01-01.
TDateParts DecodeDate(TDateTime value) { return CivilFromDays(Split(value).day + kEpochOffset); }

TTimeParts DecodeTime(TDateTime value) {
  std::int64_t ms = Split(value).ms;
  TTimeParts t;
  t.millisecond = int(ms % 1000);
  ms /= 1000;
  t.second = int(ms % 60);
  ms /= 60;
  t.minute = int(ms % 60);
  t.hour = int(ms / 60);
  return t;
}

namespace {

// UTC serves only as a zone without clock changes; the fields are copied as they are, with no
// conversion.
QDateTime ToQDateTime(TDateTime value) {
  const TDateParts d = DecodeDate(value);
  const TTimeParts t = DecodeTime(value);
  return QDateTime(QDate(d.year, d.month, d.day), QTime(t.hour, t.minute, t.second, t.millisecond),
                   Qt::UTC);
}

// Reads the date and clock fields as displayed and ignores the zone, so Now() gives local time
// while the UTC edit gives back exactly what it shows.
TDateTime FromQDateTime(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  return EncodeDateTime({d.year(), d.month(), d.day()},
                        {t.hour(), t.minute(), t.second(), t.msec()});
}

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }

// Splits a value into its whole day and its time of day, both as TDateTime.
double DayOf(TDateTime value) { return std::trunc(value); }
// Never negative, matching Split: -1.25 gives 0.25.
double TimeOf(TDateTime value) { return std::fabs(value - std::trunc(value)); }
// Puts the results of DayOf and TimeOf together again: -1 and 0.25 make -1.25, 1 and 0.25 make
// 1.25.
TDateTime Join(double day, double time) { return day < 0 ? day - time : day + time; }

}  // namespace

// ---- TDateTimePicker

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TControl(owner,
               [](TControl& self) -> QWidget* {
                 auto* edit = new QDateTimeEdit;
                 edit->setTimeSpec(Qt::UTC);  // no daylight-saving gaps: every day has every hour
                 // The picker is still being built here; it is taken as one only when the
                 // user changes the value.
                 QObject::connect(
                     edit, &QDateTimeEdit::dateTimeChanged, edit, [&self](const QDateTime& v) {
                       // Runs only for changes made in the edit itself, because the code below
                       // blocks the edit's signals whenever it changes the edit.
                       static_cast<TDateTimePicker&>(self).UserChanged(FromQDateTime(v));
                     });
                 return edit;
               }),
      value_(Now()) {
  SetBounds(0, 0, 186, 21);
  ApplyFormat();
  ApplyRange();
  ShowValue();
}

// The cast holds because the constructor's factory always makes a QDateTimeEdit.
QDateTimeEdit* TDateTimePicker::Edit() const { return static_cast<QDateTimeEdit*>(Widget()); }

TDateTime TDateTimePicker::Date() const { return DayOf(value_); }
TDateTime TDateTimePicker::Time() const { return TimeOf(value_); }

// Compares whole days, so each time on the last permitted day is accepted. A limit of 0 means
// there is none.
void TDateTimePicker::CheckInRange(TDateTime value) const {
  const double day = DayOf(value);
  if ((minDate_ != 0 && day < DayOf(minDate_)) || (maxDate_ != 0 && day > DayOf(maxDate_)))
    throw std::out_of_range("date " + std::to_string(day) + " is outside the picker's limits " +
                            std::to_string(minDate_) + " to " + std::to_string(maxDate_));
}

// Moves only the day and keeps the time: with a minimum of 100, 99.5 becomes 100.5. Unlike
// CheckInRange it does not throw, as it serves changes of the limits rather than of the value.
TDateTime TDateTimePicker::ClampToRange(TDateTime value) const {
  const double time = TimeOf(value);
  if (minDate_ != 0 && DayOf(value) < DayOf(minDate_)) return Join(DayOf(minDate_), time);
  if (maxDate_ != 0 && DayOf(value) > DayOf(maxDate_)) return Join(DayOf(maxDate_), time);
  return value;
}

void TDateTimePicker::SetDateTime(TDateTime value) {
  DecodeDate(value);  // refuses values no calendar has
  // While loading, the limits may not have been read yet; ApplyRange brings the value within them
  // once Loaded runs. Both checks come before the assignment, so a refused value leaves the picker
  // unchanged.
  if (!Loading()) CheckInRange(value);
  value_ = value;
  ShowValue();
}

// Replaces the day and keeps the time of day; SetTime does the opposite. Both get SetDateTime's
// checks.
void TDateTimePicker::SetDate(TDateTime date) { SetDateTime(Join(DayOf(date), Time())); }

void TDateTimePicker::SetTime(TDateTime time) { SetDateTime(Join(Date(), TimeOf(time))); }

void TDateTimePicker::SetKind(TDateTimeKind kind) {
  kind_ = kind;
  ApplyFormat();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat format) {
  dateFormat_ = format;
  ApplyFormat();
}

void TDateTimePicker::SetMinDate(TDateTime date) {
  DecodeDate(date);
  // Skipped while loading, when the other limit may still be the default or about to change;
  // Loaded settles the order then. A date of 0 removes the limit.
  if (!Loading() && date != 0 && maxDate_ != 0 && DayOf(date) > DayOf(maxDate_))
    throw std::invalid_argument("MinDate would be after MaxDate");
  minDate_ = date;
  // May move value_ to the new limit. OnChange does not run for this, because the edit's signals
  // are blocked.
  ApplyRange();
}

void TDateTimePicker::SetMaxDate(TDateTime date) {
  DecodeDate(date);
  if (!Loading() && date != 0 && minDate_ != 0 && DayOf(date) < DayOf(minDate_))
    throw std::invalid_argument("MaxDate would be before MinDate");
  maxDate_ = date;
  ApplyRange();
}

void TDateTimePicker::Loaded() {
  TControl::Loaded();
  // A definition may have given the limits in either order; the later one wins.
  if (minDate_ != 0 && maxDate_ != 0 && DayOf(minDate_) > DayOf(maxDate_)) minDate_ = maxDate_;
  // The call does nothing during loading, so the limits reach the edit, and the value is brought
  // within them, only here.
  ApplyRange();
}

void TDateTimePicker::ApplyFormat() {
  QDateTimeEdit* edit = Edit();
  // Changing the format can alter the edit's value, which must not be taken for an edit by the
  // user.
  const QSignalBlocker quiet(edit);
  if (kind_ == dtkTime) {
    edit->setCalendarPopup(false);
    edit->setDisplayFormat("HH:mm:ss");
  } else {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(dateFormat_ == dfLong ? QLocale().dateFormat(QLocale::LongFormat)
                                                 : QStringLiteral("dd/MM/yyyy"));
  }
  // Puts value_ back into the edit in case the new format changed what it holds.
  ShowValue();
}

void TDateTimePicker::ApplyRange() {
  if (Loading()) return;
  // The value is brought within the limits before the edit gets its range, so ShowValue below
  // hands over one the edit accepts.
  value_ = ClampToRange(value_);
  QDateTimeEdit* edit = Edit();
  // Narrowing the range can make the edit move its own value and signal it, which would reach
  // UserChanged and overwrite value_.
  const QSignalBlocker quiet(edit);
  const double lowest = minDate_ != 0 ? DayOf(minDate_) : kMinDateTime;
  const double highest = maxDate_ != 0 ? DayOf(maxDate_) + EncodeTime({23, 59, 59, 999})
                                       : std::trunc(kMaxDateTime) + EncodeTime({23, 59, 59, 999});
  edit->setDateTimeRange(ToQDateTime(lowest), ToQDateTime(highest));
  ShowValue();
}

void TDateTimePicker::ShowValue() {
  const QSignalBlocker quiet(Edit());
  Edit()->setDateTime(ToQDateTime(value_));
}

void TDateTimePicker::UserChanged(TDateTime value) {
  // Stored before OnChange runs, so the handler reads the new value. The edit already shows it and
  // needs no refresh.
  value_ = value;
  Guarded([&] {
    if (OnChange) OnChange(this);
  });
}

// ---- TProgressBar

TProgressBar::TProgressBar(TComponent* owner)
    : TControl(owner, [](TControl&) -> QWidget* {
        auto* bar = new QProgressBar;
        bar->setTextVisible(false);
        return bar;
      }) {
  SetBounds(0, 0, 150, 17);
  Show();
}

// The bound just set wins and pushes the other along: with 0 to 100, a minimum of 150 makes the
// maximum 150 too. SetPosition then brings the position within the new bounds and redraws.
void TProgressBar::SetMin(int value) {
  min_ = value;
  if (max_ < min_) max_ = min_;
  SetPosition(position_);
}

void TProgressBar::SetMax(int value) {
  max_ = value;
  if (min_ > max_) min_ = max_;
  SetPosition(position_);
}

void TProgressBar::SetPosition(int value) {
  position_ = value < min_ ? min_ : value > max_ ? max_ : value;
  Show();
}

// Steps past either end wrap round to the other: at 95 of 100 a step of 10 goes to min_, while a
// step of 5 stops at 100. A negative step wraps to max_. The sum is 64-bit so that it cannot
// overflow.
void TProgressBar::StepIt() {
  const std::int64_t next = std::int64_t(position_) + step_;
  if (next > max_)
    SetPosition(min_);
  else if (next < min_)
    SetPosition(max_);
  else
    SetPosition(int(next));
}

void TProgressBar::SetOrientation(TProgressBarOrientation orientation) {
  orientation_ = orientation;
  Show();
}

void TProgressBar::Show() {
  auto* bar = static_cast<QProgressBar*>(Widget());
  bar->setOrientation(orientation_ == pbVertical ? Qt::Vertical : Qt::Horizontal);
  // An empty range would make Qt draw a busy indicator; an empty bar is what it means here.
  if (min_ == max_) {
    bar->setRange(0, 1);
    bar->setValue(0);
  } else {
    // The range goes first, since QProgressBar ignores a value outside its current range.
    bar->setRange(min_, max_);
    bar->setValue(position_);
  }
}

// ---- TTimer

namespace {
// A property set on the QTimer, not a member of TTimer, because Fire has to read it after the
// TTimer is gone.
constexpr const char* kFreed = "padraoTimerFreed";
}

// The QTimer has no parent, so the destructor has to dispose of it.
TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Fire(); });
  Update();
}

TTimer::~TTimer() {
  if (firing_) {
    // Freed by its own OnTimer: the QTimer is still inside its signal, so it goes later, marked
    // so that Fire knows not to touch this object again.
    QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    timer_->stop();
    timer_->setProperty(kFreed, true);
    timer_->deleteLater();
  } else {
    delete timer_;
  }
}

// 0 is accepted and keeps the timer stopped, as Update starts only a positive interval.
void TTimer::SetInterval(int milliseconds) {
  if (milliseconds < 0)
    throw std::invalid_argument("a timer's interval cannot be negative: " +
                                std::to_string(milliseconds));
  interval_ = milliseconds;
  Update();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

bool TTimer::Running() const { return timer_->isActive(); }

void TTimer::Loaded() {
  TComponent::Loaded();
  Update();
}

// The one place that starts or stops the QTimer; each setter and Loaded come here once their
// change is stored.
void TTimer::Update() {
  if (enabled_ && interval_ > 0 && !Loading())
    timer_->start(interval_);  // restarts the count, as a new interval should
  else
    timer_->stop();
}

void TTimer::Fire() {
  // A timer made before the builder marked it loading may have started; it waits for Loaded.
  if (Loading()) return;
  // Kept in a local because OnTimer may free this object. The QTimer outlives the handler, as the
  // destructor then only schedules its deletion.
  QTimer* timer = timer_;
  firing_ = true;
  Guarded([&] {
    if (OnTimer) OnTimer(this);
  });
  // The mark is read through the local pointer before any member is touched; when it is set,
  // firing_ no longer exists.
  if (!timer->property(kFreed).toBool()) firing_ = false;
}

// ---- Registration

namespace {

// The days a calendar can show; anything else in a definition is refused where it stands.
constexpr FloatRange kDateRange{kMinDateTime, kMaxDateTime};
// Stays below a full day: 0.99999999 comes to 86,399,999 ms, which is 23:59:59.999.
constexpr FloatRange kTimeRange{0, 0.99999999};

}  // namespace

void RegisterDates(ClassRegistry& r, const ClassInfo& control) {
  // Made with the family, the first time a definition names one of its classes.
  static const EnumType kDateTimeKind{"TDateTimeKind",
                                      {{"dtkDate", dtkDate}, {"dtkTime", dtkTime}}};
  static const EnumType kDateFormat{"TDTDateFormat", {{"dfShort", dfShort}, {"dfLong", dfLong}}};
  static const EnumType kProgressBarOrientation{
      "TProgressBarOrientation", {{"pbHorizontal", pbHorizontal}, {"pbVertical", pbVertical}}};
  ClassBuilder<TDateTimePicker> picker(r.Add(TDateTimePicker::kClassName, &control));
  picker.Creatable(true);
  TextProperties(picker);
  // Each Within limits the property named just before it. The setters still make their own checks,
  // such as MinDate against MaxDate.
  picker.Float("Date", [](TDateTimePicker& c, double v) { c.SetDate(v); })
      .Within(kDateRange)
      .Float("Time", [](TDateTimePicker& c, double v) { c.SetTime(v); })
      .Within(kTimeRange)
      .Float("MinDate", [](TDateTimePicker& c, double v) { c.SetMinDate(v); })
      .Within(kDateRange)
      .Float("MaxDate", [](TDateTimePicker& c, double v) { c.SetMaxDate(v); })
      .Within(kDateRange)
      .Enum("Kind", kDateTimeKind, [](TDateTimePicker& c, int v) { c.SetKind(TDateTimeKind(v)); })
      .Enum("DateFormat", kDateFormat,
            [](TDateTimePicker& c, int v) { c.SetDateFormat(TDTDateFormat(v)); })
      .Integer("TabOrder", [](TDateTimePicker& c, int v) { c.SetTabOrder(v); })
      .Within({-1, 32767})
      .Event("OnChange", [](TDateTimePicker& c, TNotifyEvent e) { c.OnChange = std::move(e); });

  // Min, Max and Position carry no Within, since their setters take any integer and bring the
  // three into line themselves.
  ClassBuilder<TProgressBar>(r.Add(TProgressBar::kClassName, &control))
      .Creatable(true)
      .Integer("Min", [](TProgressBar& c, int v) { c.SetMin(v); })
      .Integer("Max", [](TProgressBar& c, int v) { c.SetMax(v); })
      .Integer("Position", [](TProgressBar& c, int v) { c.SetPosition(v); })
      .Integer("Step", [](TProgressBar& c, int v) { c.SetStep(v); })
      .Enum("Orientation", kProgressBarOrientation,
            [](TProgressBar& c, int v) { c.SetOrientation(TProgressBarOrientation(v)); });

  // Registered without the control class as its base, because TTimer derives from TComponent and
  // has none of a control's properties.
  ClassBuilder<TTimer>(r.Add(TTimer::kClassName, nullptr))
      .Creatable(false)
      .Integer("Interval", [](TTimer& t, int v) { t.SetInterval(v); })
      .Within({0, INT32_MAX})
      .Boolean("Enabled", [](TTimer& t, bool v) { t.SetEnabled(v); })
      .Event("OnTimer", [](TTimer& t, TNotifyEvent e) { t.OnTimer = std::move(e); });
}
