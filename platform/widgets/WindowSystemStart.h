// Starting Qt's connection to the window system, with a clear ending when there is none.
// Internal to platform/widgets: for the layer's own sources, not installed.
#pragma once

#include <memory>
#include <string>

class QApplication;

// Makes the QApplication. When no window system can be reached (no display, a display that does
// not answer, a platform plug-in that cannot start), Qt would abort with advice to reinstall;
// instead the program ends with status 1 and one line on standard error:
//   padrao: cannot connect to a display (DISPLAY=:98): could not connect to display :98
// `argc` and `argv` must outlive the application.
std::unique_ptr<QApplication> StartWindowSystem(int& argc, char** argv, const std::string& title);
