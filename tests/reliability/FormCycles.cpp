/*
 * Makes forms outside the application's own start-up and drives them through Qt's event loop.
 * Waiting is polling: WaitUntil pumps events between checks, and ShowActive relies on it because a
 * window system may activate a window some time after the request. PressKey needs an active
 * window, so a test calls ShowActive or waits for activation first.
 */
#include "tests/reliability/FormCycles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include "app/UMenu.h"
#include "forms/StandardForms.h"
#include "tests/support/UserInput.h"

namespace reliability {

std::vector<const FormClass*> AllFormClasses() {
  std::vector<const FormClass*> classes = StandardFormClasses();
  for (const FormClass* cls : ProgramFormClasses()) classes.push_back(cls);
  return classes;
}

std::unique_ptr<TForm> MakeFormOf(const FormClass& cls) {
  // With no owner passed, the unique_ptr alone deletes the form.
  std::unique_ptr<TForm> form(cls.create(nullptr));
  form->Load(cls);
  form->DoCreate();
  return form;
}

LiveCounts Live() {
  // processEvents does not by itself run deferred deletions, so a widget awaiting one would be
  // counted as left behind.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return {QApplication::allWidgets().size(), TObject::LiveCount()};
}

std::ostream& operator<<(std::ostream& out, const LiveCounts& counts) {
  return out << counts.widgets << " widgets, " << counts.objects << " objects";
}

bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    QApplication::processEvents();
    // Checked before the clock, so a condition met by a pass that ends at 2100 ms still counts.
    if (done()) return true;
    if (timer.elapsed() > 2000) return false;
    QThread::msleep(1);
  }
}

void ShowActive(TForm& form) {
  form.Show();
  form.Widget()->activateWindow();
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_TRUE(WaitUntil([&] { return form.Widget()->isActiveWindow(); }))
      << "the form did not become the active window";
}

void PressKey(int key, bool autoRepeat) {
  QWidget* target = QApplication::activeWindow();
  ASSERT_NE(target, nullptr) << "no active window";
  testsupport::PressKey(target, key, Qt::NoModifier, autoRepeat);
}

}  // namespace reliability
