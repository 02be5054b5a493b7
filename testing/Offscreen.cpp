// Apart from the rest of the kit, so a test main that only prepares the platform links nothing of
// the forms.
#include <cstdlib>

#include "testing/FormTester.h"

namespace formtest {

void UseOffscreenPlatform() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("QT_STYLE_OVERRIDE");
  unsetenv("QT_SCALE_FACTOR");
  // Qt wants a private runtime folder; a root shell without a desktop session has none.
  if (!getenv("XDG_RUNTIME_DIR")) {
    char dir[] = "/tmp/padrao-test-XXXXXX";
    if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
  }
}

}  // namespace formtest
