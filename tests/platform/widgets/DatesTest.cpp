// Day counts to calendar dates and back, the date picker under the keyboard, the progress bar's
// limits and the timer, from definitions as forms use them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Dates.h"
#include "platform/widgets/Form.h"

namespace {

// ---- TDateTime

struct DateTimeCase {
  // Whole days counted from 1899-12-30, with the time of day as the fraction: 45292.75 is
  // 2024-01-01 at 18:00.
  double value;
  TDateParts date;
  TTimeParts time;
  // False where decoding cannot be undone. -0.5 decodes to noon on day 0, and encoding that gives
  // 0.5, so two values stand for the same moment.
  bool encodes;  // whether encoding the parts gives `value` back
};

TEST(DateTime, DecodesAndEncodesDaysAndTimes) {
  const DateTimeCase cases[] = {
      {0, {1899, 12, 30}, {}, true},
      {2, {1900, 1, 1}, {}, true},
      {61, {1900, 3, 1}, {}, true},  // 1900 has no 29 February
      {45292, {2024, 1, 1}, {}, true},
      {45351, {2024, 2, 29}, {}, true},
      {45352, {2024, 3, 1}, {}, true},
      {0.5, {1899, 12, 30}, {12, 0, 0, 0}, true},
      {45292.75, {2024, 1, 1}, {18, 0, 0, 0}, true},
      {-1.25, {1899, 12, 29}, {6, 0, 0, 0}, true},
      {-700.75, {1898, 1, 29}, {18, 0, 0, 0}, true},
      {-693593, {1, 1, 1}, {}, true},
      // The time counts forward from the day's start on both sides of day 0.
      {-0.5, {1899, 12, 30}, {12, 0, 0, 0}, false},
      // 1.5 ms short of midnight rounds up to the next day.
      {0.99999999999, {1899, 12, 31}, {0, 0, 0, 0}, false},
  };
  // Below zero the whole part and the fraction work in opposite directions. -1.25 is day -1, 29
  // December, plus a quarter day forward, so 06:00 on the 29th and not 18:00 on the 28th.
  for (const DateTimeCase& c : cases) {
    EXPECT_EQ(DecodeDate(c.value), c.date) << c.value;
    EXPECT_EQ(DecodeTime(c.value), c.time) << c.value;
    if (c.encodes) {
      EXPECT_DOUBLE_EQ(EncodeDateTime(c.date, c.time), c.value) << c.value;
    }
  }
}

TEST(DateTime, MillisecondsSurviveTheRoundTrip) {
  const TTimeParts times[] = {{0, 0, 0, 1}, {13, 45, 30, 250}, {23, 59, 59, 999}};
  for (const TTimeParts& t : times) {
    // The 1812 date lies before day 0, so its value is negative and the fraction has to be
    // subtracted when encoding. One date on each side covers both branches.
    for (const TDateParts d : {TDateParts{2024, 2, 29}, TDateParts{1812, 6, 24}}) {
      const double v = EncodeDateTime(d, t);
      EXPECT_EQ(DecodeDate(v), d) << v;
      // One millisecond is about 0.0000000116 of a day and has no exact binary form, so decoding
      // must round to the nearest millisecond; cutting off could lose one.
      EXPECT_EQ(DecodeTime(v), t) << v;
    }
  }
  EXPECT_EQ(DecodeDate(std::trunc(kMaxDateTime)), (TDateParts{9999, 12, 31}));
  // The largest value must decode to the last millisecond of its day. Rounding it up would give
  // midnight of a day past the year 9999.
  EXPECT_EQ(DecodeTime(kMaxDateTime), (TTimeParts{23, 59, 59, 999}));
}

TEST(DateTime, RefusesDaysAndTimesThatDoNotExist) {
  // 1900 is divisible by 4 but is no leap year, being divisible by 100 and not by 400. The last
  // two dates lie one year outside the range 1 to 9999.
  for (const TDateParts d :
       {TDateParts{2023, 2, 29}, TDateParts{1900, 2, 29}, TDateParts{2024, 13, 1},
        TDateParts{2024, 4, 31}, TDateParts{0, 1, 1}, TDateParts{10000, 1, 1}})
    EXPECT_THROW(EncodeDate(d), std::invalid_argument) << d.year << "-" << d.month << "-" << d.day;
  // Each row has a single part just outside its range: hour 24, minute 60, millisecond 1000 and a
  // negative hour.
  for (const TTimeParts t : {TTimeParts{24, 0, 0, 0}, TTimeParts{0, 60, 0, 0},
                             TTimeParts{0, 0, 0, 1000}, TTimeParts{-1, 0, 0, 0}})
    EXPECT_THROW(EncodeTime(t), std::invalid_argument) << t.hour << ":" << t.minute;
  // NaN makes every comparison false, so a test for "below the minimum or above the maximum" would
  // let it through; it needs its own row. Decoding reports out_of_range, while the encoders above
  // report invalid_argument.
  for (const double v :
       {kMinDateTime - 1, kMaxDateTime + 1, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(DecodeDate(v), std::out_of_range) << v;
}

// ---- A form with the three

class TFDatas : public TForm {
 public:
  explicit TFDatas(TComponent* owner) : TForm(owner) {}
  TDateTimePicker* dtpEntrega = nullptr;
  TProgressBar* pbCarga = nullptr;
  TTimer* tmRelogio = nullptr;
  TTimer* tmParado = nullptr;
  // Counts of handler calls. Tests compare `changes` exactly but `ticks` only by a lower bound or
  // against an earlier reading, since timer ticks depend on real time.
  int changes = 0, ticks = 0, stoppedTicks = 0;
  void EntregaChange(TObject*) { ++changes; }
  void RelogioTimer(TObject*) { ++ticks; }
  void ParadoTimer(TObject*) { ++stoppedTicks; }
};

// Takes the text as a parameter, so tests can load kDatas with one line altered and keep the same
// bindings.
FormClass DatasClass(std::string_view text) {
  return FormClassBuilder<TFDatas>("TFDatas", nullptr, "FDatas.form", text)
      .Field("dtpEntrega", &TFDatas::dtpEntrega)
      .Field("pbCarga", &TFDatas::pbCarga)
      .Field("tmRelogio", &TFDatas::tmRelogio)
      .Field("tmParado", &TFDatas::tmParado)
      .Handler("EntregaChange", &TFDatas::EntregaChange)
      .Handler("RelogioTimer", &TFDatas::RelogioTimer)
      .Handler("ParadoTimer", &TFDatas::ParadoTimer)
      .Build();
}

// Delivery on 2024-01-01 at noon, no earlier than 2023-12-01 and no later than 2024-01-02; the
// date comes before its limits, as a definition may write it.
constexpr std::string_view kDatas = R"(object FDatas: TFDatas
  ClientWidth = 300
  ClientHeight = 120
  object dtpEntrega: TDateTimePicker
    Left = 8
    Top = 8
    Date = 45292.000000000000000000
    Time = 0.500000000000000000
    MaxDate = 45293.000000000000000000
    MinDate = 45261.000000000000000000
    OnChange = EntregaChange
  end
  object pbCarga: TProgressBar
    Left = 8
    Top = 40
    Max = 50
    Min = 10
    Position = 60
    Orientation = pbVertical
  end
  object tmRelogio: TTimer
    Interval = 15
    OnTimer = RelogioTimer
  end
  object tmParado: TTimer
    Enabled = False
    Interval = 15
    OnTimer = ParadoTimer
  end
end
)";

// Waits for `done`, giving up after a while instead of hanging.
template <class F>
bool WaitFor(F done) {
  // qWaitFor runs the event loop between checks, which is what lets timers fire during the wait.
  // It returns false once 2000 ms have passed.
  return QTest::qWaitFor(done, 2000);
}

class Dates : public testing::Test {
 protected:
  void SetUp() override {
    form_.Load(cls_);
    form_.Show();
  }
  // The cast is unchecked and relies on the picker's widget being a QDateTimeEdit.
  QDateTimeEdit& Edit() { return *static_cast<QDateTimeEdit*>(form_.dtpEntrega->Widget()); }

  // Declared before form_, so it is destroyed after it and the class outlives the form loaded from
  // it.
  const FormClass cls_ = DatasClass(kDatas);
  TFDatas form_{nullptr};
};

TEST_F(Dates, TheDefinitionSetsEachControl) {
  TDateTimePicker& p = *form_.dtpEntrega;
  EXPECT_EQ(p.Date(), 45292);
  // 0.5 is exact in binary, so plain equality is enough here, as it is for 0.25 further down.
  EXPECT_EQ(p.Time(), 0.5);
  EXPECT_EQ(p.MinDate(), 45261);
  EXPECT_EQ(p.MaxDate(), 45293);
  EXPECT_EQ(Edit().dateTime().date(), QDate(2024, 1, 1));
  EXPECT_EQ(Edit().dateTime().time(), QTime(12, 0));
  EXPECT_TRUE(Edit().calendarPopup());
  EXPECT_EQ(Edit().maximumDate(), QDate(2024, 1, 2));
  EXPECT_EQ(Edit().minimumDate(), QDate(2023, 12, 1));

  // Max before Min and a position past both: the position is kept inside them.
  EXPECT_EQ(form_.pbCarga->Min(), 10);
  EXPECT_EQ(form_.pbCarga->Max(), 50);
  // The definition asks for 60 with limits 10 and 50, so the position ends at the nearer limit,
  // 50.
  EXPECT_EQ(form_.pbCarga->Position(), 50);
  auto* bar = static_cast<QProgressBar*>(form_.pbCarga->Widget());
  EXPECT_EQ(bar->value(), 50);
  EXPECT_EQ(bar->orientation(), Qt::Vertical);

  EXPECT_EQ(form_.tmRelogio->Interval(), 15);
  EXPECT_TRUE(form_.tmRelogio->Running());
  // It has the same interval as the running timer, so Enabled = False is what holds it back.
  EXPECT_FALSE(form_.tmParado->Running());
}

TEST_F(Dates, TheUpArrowMovesTheDayAndRaisesOnChangeOnce) {
  Edit().setFocus();
  QTest::keyClick(&Edit(), Qt::Key_Up);
  // Exactly one: the key changes the Qt editor, and bringing the component's value in line must
  // not raise the event a second time.
  EXPECT_EQ(form_.changes, 1);
  EXPECT_EQ(form_.dtpEntrega->Date(), 45293);
  EXPECT_EQ(form_.dtpEntrega->Time(), 0.5);  // the time of day stays

  // 2024-01-02 is MaxDate: the day goes no further and nothing changes.
  QTest::keyClick(&Edit(), Qt::Key_Up);
  // The arrow is pressed at the limit, so neither the date nor the count may move.
  EXPECT_EQ(form_.changes, 1);
  EXPECT_EQ(form_.dtpEntrega->Date(), 45293);

  QTest::keyClick(&Edit(), Qt::Key_Down);
  EXPECT_EQ(form_.changes, 2);
  EXPECT_EQ(form_.dtpEntrega->Date(), 45292);
}

TEST_F(Dates, CodeThatSetsTheDateRaisesNoChangeAndIsHeldToTheLimits) {
  TDateTimePicker& p = *form_.dtpEntrega;
  // 45270 is 22 days before 2024-01-01, so 2023-12-10, and inside the limits 45261 to 45293.
  p.SetDate(45270);
  p.SetTime(0.25);
  EXPECT_EQ(p.DateTime(), 45270.25);
  // The editor is expected to work in UTC, where every time of day exists once. In local time a
  // change to summer time could skip or repeat an hour.
  EXPECT_EQ(Edit().dateTime(), QDateTime(QDate(2023, 12, 10), QTime(6, 0), Qt::UTC));

  // Outside the limits the date is refused and stays as it was.
  EXPECT_THROW(p.SetDate(45294), std::out_of_range);
  // The two refused dates are one day past either limit: 45294 above MaxDate and 45260 below
  // MinDate.
  EXPECT_THROW(p.SetDate(45260), std::out_of_range);
  EXPECT_EQ(p.DateTime(), 45270.25);
  // A minimum above the current maximum of 45293 is an error in the limits themselves, hence
  // invalid_argument and not out_of_range.
  EXPECT_THROW(p.SetMinDate(45300), std::invalid_argument);

  // Narrowing the limits moves the date into them; clearing one lets it go.
  p.SetMinDate(45280);
  // Only the day is moved up to the new minimum; the quarter day set earlier stays.
  EXPECT_EQ(p.DateTime(), 45280.25);
  EXPECT_EQ(Edit().date(), QDate(2023, 12, 20));
  // Zero stands for "no limit", not for day 0, so the next line can set a date far past the old
  // maximum.
  p.SetMaxDate(0);
  p.SetDate(46000);
  EXPECT_EQ(p.Date(), 46000);
  EXPECT_EQ(form_.changes, 0);
}

TEST(DatesLoading, ADateOutsideItsLimitsIsMovedInside) {
  std::string text(kDatas);
  const std::string date = "Date = 45292.000000000000000000";
  // 45400 lies past MaxDate. In the text Date comes before both limits, so at the moment it is
  // read there is nothing to hold it against.
  text.replace(text.find(date), date.size(), "Date = 45400.0");
  const FormClass cls = DatasClass(text);
  TFDatas form(nullptr);
  form.Load(cls);
  // MaxDate 45293 plus the definition's Time of 0.5. Loading moves the date inside, where SetDate
  // on a loaded picker would throw.
  EXPECT_EQ(form.dtpEntrega->DateTime(), 45293.5);
  EXPECT_EQ(static_cast<QDateTimeEdit*>(form.dtpEntrega->Widget())->date(), QDate(2024, 1, 2));
  EXPECT_EQ(form.changes, 0);
}

TEST_F(Dates, TimeKindEditsTheTimeOfDay) {
  TDateTimePicker& p = *form_.dtpEntrega;
  p.SetKind(dtkTime);
  EXPECT_FALSE(Edit().calendarPopup());
  Edit().setFocus();
  // The arrow keys step the section the cursor is in, so the hour is selected explicitly.
  Edit().setCurrentSection(QDateTimeEdit::HourSection);
  QTest::keyClick(&Edit(), Qt::Key_Up);
  EXPECT_EQ(form_.changes, 1);
  // 13/24 has no exact binary form, so the time is compared by its parts and not as a double.
  EXPECT_EQ(DecodeTime(p.Time()), (TTimeParts{13, 0, 0, 0}));
  EXPECT_EQ(p.Date(), 45292);
}

struct ProgressCase {
  int min, max, position;
  int wantMin, wantMax, wantPosition;
};

TEST(ProgressBar, KeepsThePositionInsideMinAndMax) {
  const ProgressCase cases[] = {
      {0, 100, 40, 0, 100, 40},     {0, 100, 101, 0, 100, 100},     {0, 100, -1, 0, 100, 0},
      {-50, -10, 0, -50, -10, -10}, {200, 300, 250, 200, 300, 250},  // Min past the old Max
      {5, 5, 9, 5, 5, 5},
  };
  for (const ProgressCase& c : cases) {
    TProgressBar bar(nullptr);
    // Min is set first, against the bar's default limits. For the 200 to 300 row it is already
    // past the Max in force, so the setter has to accept this order.
    bar.SetMin(c.min);
    bar.SetMax(c.max);
    bar.SetPosition(c.position);
    EXPECT_EQ(bar.Min(), c.wantMin) << c.min << ".." << c.max << " at " << c.position;
    EXPECT_EQ(bar.Max(), c.wantMax) << c.min << ".." << c.max << " at " << c.position;
    EXPECT_EQ(bar.Position(), c.wantPosition) << c.min << ".." << c.max << " at " << c.position;
    auto* widget = static_cast<QProgressBar*>(bar.Widget());
    // With equal limits the Qt bar is given a wider range than the component reports, so its raw
    // value is compared only when the limits differ.
    if (c.wantMin != c.wantMax) {
      EXPECT_EQ(widget->value(), c.wantPosition);
    }
    // Equal limits show an empty bar, never Qt's busy indicator.
    EXPECT_LT(widget->minimum(), widget->maximum());
  }
  // Narrowing the limits later moves the position too.
  TProgressBar bar(nullptr);
  bar.SetPosition(80);
  bar.SetMax(60);
  EXPECT_EQ(bar.Position(), 60);
  // Min rises above Max, which is 60. Max is pushed up to 70 and the position follows, so Min <=
  // Position <= Max still holds.
  bar.SetMin(70);
  EXPECT_EQ(bar.Position(), 70);
  EXPECT_EQ(bar.Max(), 70);
}

TEST(ProgressBar, StepItWrapsAroundAtTheEnds) {
  TProgressBar bar(nullptr);
  bar.SetMax(25);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    bar.StepIt();
    seen.push_back(bar.Position());
  }
  // The default step is 10. From 20 the next step would reach 30, past 25, so the position returns
  // to Min; it neither stops at 25 nor carries the excess over to 5.
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 0, 10}));
  bar.SetStep(-15);
  bar.StepIt();
  // From 10 a step of -15 would give -5, below Min, so it wraps to Max.
  EXPECT_EQ(bar.Position(), 25);
}

TEST_F(Dates, AnEnabledTimerFiresAndADisabledOneDoesNot) {
  // Three ticks and not one, to show that the timer repeats.
  ASSERT_TRUE(WaitFor([&] { return form_.ticks >= 3; })) << "ticks: " << form_.ticks;
  EXPECT_EQ(form_.stoppedTicks, 0);

  // Interval 0 stops it; enabling the other starts that one.
  form_.tmRelogio->SetInterval(0);
  EXPECT_FALSE(form_.tmRelogio->Running());
  form_.tmParado->SetEnabled(true);
  ASSERT_TRUE(WaitFor([&] { return form_.stoppedTicks >= 1; }));
  const int ticks = form_.ticks;
  // Four times the old 15 ms interval, enough for a timer that was still running to be noticed.
  QTest::qWait(60);
  EXPECT_EQ(form_.ticks, ticks);
}

TEST(Timer, WaitsUntilLoadedBeforeItRuns) {
  int ticks = 0;
  TTimer timer(nullptr);
  // Between BeginLoading and Loaded the timer only stores its settings. Otherwise OnTimer could
  // run while the rest of a form is still being read.
  timer.BeginLoading();
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.SetInterval(10);
  EXPECT_FALSE(timer.Running());
  QTest::qWait(50);
  EXPECT_EQ(ticks, 0);
  timer.Loaded();
  EXPECT_TRUE(timer.Running());
  EXPECT_TRUE(WaitFor([&] { return ticks >= 1; }));
}

TEST(Timer, AnExceptionInOnTimerIsShownAndTheTimerKeepsRunning) {
  int ticks = 0;
  TTimer timer(nullptr);
  // Without BeginLoading, a timer made in code is live at once; no call to Loaded is needed.
  timer.SetInterval(10);
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    throw std::runtime_error("relógio parado");
  };
  // The handler throws on every tick, so reaching three means the timer went on after the first
  // two exceptions.
  ASSERT_TRUE(WaitFor([&] { return ticks >= 3; })) << "ticks: " << ticks;
  EXPECT_TRUE(timer.Running());
  ASSERT_NE(Application.ErrorBox(), nullptr);
  EXPECT_EQ(Application.ErrorBox()->text(), QString::fromUtf8("relógio parado"));
  // Application is shared by the whole program, so a box left here would still be there for later
  // tests.
  delete Application.ErrorBox();
}

TEST(Timer, MayBeFreedByItsOwnHandler) {
  int ticks = 0;
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(10);
  timer->OnTimer = [&](TObject*) {
    ++ticks;
    // This also destroys OnTimer, the function object that holds this lambda, while it is running.
    // Nothing captured may be used after this statement, and the timer must not touch its own
    // members once the handler returns.
    delete timer;
  };
  ASSERT_TRUE(WaitFor([&] { return ticks >= 1; }));
  QTest::qWait(50);
  EXPECT_EQ(ticks, 1);
}

TEST(Timer, RefusesANegativeInterval) {
  TTimer timer(nullptr);
  EXPECT_THROW(timer.SetInterval(-1), std::invalid_argument);
  // The refused value leaves the default of 1000 in place.
  EXPECT_EQ(timer.Interval(), 1000);
}

// One broken line: `replace` is text found in kDatas and `with` the text put in its place. Both
// stay on a single line, so the line numbers in `error` can be counted in kDatas.
struct BadValue {
  const char* name;
  std::string replace, with;
  std::string error;
};

void PrintTo(const BadValue& c, std::ostream* os) { *os << c.with; }

class DatesRefused : public testing::TestWithParam<BadValue> {};

TEST_P(DatesRefused, AtItsPlace) {
  const BadValue& c = GetParam();
  std::string text(kDatas);
  const auto at = text.find(c.replace);
  ASSERT_NE(at, std::string::npos) << c.replace;
  text.replace(at, c.replace.size(), c.with);
  // Taken before the class and the form exist. The inner block destroys both, so an equal count at
  // the end shows that a load that failed halfway left no component behind.
  const std::int64_t live = TObject::LiveCount();
  {
    const FormClass cls = DatasClass(text);
    TFDatas form(nullptr);
    try {
      form.Load(cls);
      ADD_FAILURE() << "loaded without error";
    } catch (const FormLoadError& e) {
      // Exactly one message for one mistake; the check also guards the access to element 0 below.
      ASSERT_EQ(e.Diagnostics().size(), 1u) << e.what();
      EXPECT_EQ(e.Diagnostics()[0].ToString(), c.error);
    }
  }
  EXPECT_EQ(TObject::LiveCount(), live);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatesRefused,
    testing::Values(
        BadValue{"DateBeyondTheCalendar", "Date = 45292.000000000000000000", "Date = 3000000.0",
                 "FDatas.form:7:12: TDateTimePicker.Date expects a number from -693593.0 to "
                 "2958465.99999999, found the number 3.0E+06"},
        BadValue{"TimeOfAWholeDay", "Time = 0.500000000000000000", "Time = 1.5",
                 "FDatas.form:8:12: TDateTimePicker.Time expects a number from 0.0 to "
                 "0.99999999, found the number 1.5"},
        BadValue{"UnknownKind", "OnChange = EntregaChange", "Kind = dtkWeek",
                 "FDatas.form:11:12: unknown value dtkWeek for TDateTimePicker.Kind (a "
                 "TDateTimeKind)"},
        BadValue{"NegativeInterval", "Interval = 15", "Interval = -5",
                 "FDatas.form:22:16: TTimer.Interval expects a number from 0 to 2147483647, "
                 "found the number -5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
