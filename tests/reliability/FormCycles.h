// What the reliability tests share: every form class the project ships, forms made from a class
// as the application makes them, the live widget and object counts, and keys sent as the window
// system sends them.
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/widgets/Form.h"

namespace reliability {

// The standard library's classes and the program's own.
std::vector<const FormClass*> AllFormClasses();

// Built from its class and past OnCreate; the caller owns it.
std::unique_ptr<TForm> MakeFormOf(const FormClass& cls);

struct LiveCounts {
  qsizetype widgets = 0;
  std::int64_t objects = 0;
  bool operator==(const LiveCounts&) const = default;
};
std::ostream& operator<<(std::ostream& out, const LiveCounts& counts);
// Widgets Qt knows and TObjects alive, once deletions Qt deferred have run.
LiveCounts Live();

// Processes events until `done` holds, for at most two seconds; whether it came to hold.
bool WaitUntil(const std::function<bool()>& done);

// Shows the form and waits until it is the active window, so keys reach it.
void ShowActive(TForm& form);

// A key press sent to the active window, through the application's event filters.
void PressKey(int key, bool autoRepeat = false);

}  // namespace reliability
