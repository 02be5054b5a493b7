// Keeps a modal test from waiting for ever: should a dialog still be open when the time is up,
// the running test fails and the dialog is closed, so ShowModal returns and the test ends; again
// at each interval, for tests that show dialogs in a loop. Make one before ShowModal; it stops
// with the scope, so it never reaches a later test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace testsupport {

class ModalGuard {
 public:
  explicit ModalGuard(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QObject::connect(&timer_, &QTimer::timeout, [this, limit] {
      fired_ = true;
      ADD_FAILURE() << "the dialog was still open after " << limit.count() << " ms";
      // The modal dialog; where none is modal (ShowModal failed to make it so), every window.
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->close();
        return;
      }
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->close();
    });
    timer_.start(limit);
  }
  ModalGuard(const ModalGuard&) = delete;
  ModalGuard& operator=(const ModalGuard&) = delete;

  // Whether the time ran out: the dialog was closed by the guard, not by the test.
  bool Fired() const { return fired_; }

 private:
  QTimer timer_;
  bool fired_ = false;
};

}  // namespace testsupport
