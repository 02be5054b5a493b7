#include "platform/widgets/WindowSystemStart.h"

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What Qt says while it starts: kept back, so a failed start prints one line instead of Qt's
// warnings and its fatal advice, and passed on as they came when the start succeeds.
struct HeldMessage {
  QtMsgType type;
  std::string category, file, function;
  int line;
  QString text;
};
std::vector<HeldMessage>* held = nullptr;
QtMessageHandler previousHandler = nullptr;
const std::string* startingTitle = nullptr;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(name) + "=" + value : std::string();
}

// Where the program tried to show its windows, as the environment says.
std::string Where() {
  if (std::string platform = Variable("QT_QPA_PLATFORM"); !platform.empty()) {
    const std::string display = Variable("DISPLAY"), wayland = Variable("WAYLAND_DISPLAY");
    for (const std::string& v : {display, wayland})
      if (!v.empty()) platform += ", " + v;
    return platform;
  }
  const std::string display = Variable("DISPLAY"), wayland = Variable("WAYLAND_DISPLAY");
  if (display.empty() && wayland.empty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (wayland.empty()) return display;
  if (display.empty()) return wayland;
  return display + ", " + wayland;
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    held->push_back({type, context.category ? context.category : "",
                     context.file ? context.file : "", context.function ? context.function : "",
                     context.line, text});
    return;
  }
  // The reason is what Qt said last before giving up, or the first line of its fatal message.
  QString reason = text.section(QLatin1Char('\n'), 0, 0);
  for (auto it = held->rbegin(); it != held->rend(); ++it)
    if (it->type == QtWarningMsg || it->type == QtCriticalMsg) {
      reason = it->text;
      break;
    }
  std::fflush(stdout);
  std::fprintf(stderr, "%s: cannot connect to a display (%s): %s\n", startingTitle->c_str(),
               Where().c_str(), reason.toLocal8Bit().constData());
  // Nothing was made yet that needs freeing; Qt's half-made state must not be torn down.
  _exit(1);
}

}  // namespace

std::unique_ptr<QApplication> StartWindowSystem(int& argc, char** argv, const std::string& title) {
  std::vector<HeldMessage> messages;
  held = &messages;
  startingTitle = &title;
  previousHandler = qInstallMessageHandler(HoldOrEnd);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  held = nullptr;
  for (const HeldMessage& m : messages) {
    const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                     m.category.c_str());
    if (previousHandler)
      previousHandler(m.type, context, m.text);
    else
      qt_message_output(m.type, context, m.text);
  }
  return app;
}
