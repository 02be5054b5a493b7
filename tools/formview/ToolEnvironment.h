// What formview and the definition checkers need before Qt starts: a build or a CI job has no
// screen and no desktop session.
#pragma once

#include <string>

// Qt needs a runtime directory and a build has none: this makes a private one when
// XDG_RUNTIME_DIR is unset (in the temporary folder, else /tmp, else none at all), and removes
// it when the object goes or when SIGINT, SIGTERM or SIGHUP ends the process. One at a time.
class RuntimeDirectory {
 public:
  RuntimeDirectory();
  ~RuntimeDirectory();
  RuntimeDirectory(const RuntimeDirectory&) = delete;
  RuntimeDirectory& operator=(const RuntimeDirectory&) = delete;

 private:
  std::string made_;
};

// Forms are real widgets, built and painted without a screen; the scale factor stays 1 so an
// image has the form's designed size in pixels.
void UseOffscreenPlatform();
