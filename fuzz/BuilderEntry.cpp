// Fuzz entry for the builder: the input is the definition of a form class derived from the
// standard menu form (or, when it begins with `object`, of a form class of its own), built on
// Qt's offscreen platform. A load either succeeds or throws FormLoadError; after a failed load
// every object and widget it made must be gone, and no handler may have run.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/UPadraoMenu.h"
#include "platform/definitions/Reader.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"

namespace {

// The fuzzed form's class: the standard menu form's C++ class, so the ancestors' fields and
// handlers bind, under whatever names the definition's header gives.
class TFFuzz : public TFPadraoMenu {
 public:
  explicit TFFuzz(TComponent* owner) : TFPadraoMenu(owner) {}
  int handlerRuns = 0;
  void Counted(TObject*) { ++handlerRuns; }
};

// Painting is part of what a definition drives; a form is rendered when it is small enough for
// that to stay quick.
constexpr int kMaxRenderedPixels = 1024 * 1024;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz builder: %s\n", what);
  std::abort();
}

}  // namespace

// Shuts Qt down; called once more, it finds nothing left to free.
extern "C" void PadraoFuzzCleanup() { delete qApp; }

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("QT_STYLE_OVERRIDE");
  unsetenv("QT_SCALE_FACTOR");
  static int qtArgc = 1;
  new QApplication(qtArgc, *argv);
  Application.Initialize();
  // libFuzzer ends the process with exit(), never through a hook of the target's, and the leak
  // check at exit runs last of the exit handlers. Qt must be gone by then: fontconfig links a
  // font pattern's parts by offsets, not pointers, so LeakSanitizer cannot follow them and calls
  // every pattern Qt still holds a leak (the bundled face's, the configuration's, and the
  // fallback matches each font engine caches). Deleting the application frees them all: its font
  // database destroys fontconfig's configuration, and the font cache goes with it. Registered
  // after Qt's start-up, so it runs before the destructors of what that start-up created.
  std::atexit(PadraoFuzzCleanup);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The header names the form and its class; a header the reader cannot make out is the
  // reader's fuzzer's concern.
  const def::ReadResult read = def::ReadDefinition(text, "FFuzz.form");
  if (!read.ok() || read.root.name.empty() || read.root.className.empty()) return 0;
  const FormClass* parent = read.root.inherited ? &TFPadraoMenu::Class() : nullptr;
  FormClass cls = FormClassBuilder<TFFuzz>(read.root.className, parent, "FFuzz.form", text)
                      .Handler("Counted", &TFFuzz::Counted)
                      .Build();
  cls.formName = read.root.name;

  const std::int64_t objectsBefore = TObject::LiveCount();
  const qsizetype widgetsBefore = QApplication::allWidgets().size();
  auto* form = new TFFuzz(nullptr);
  bool loaded = true;
  try {
    form->Load(cls);
  } catch (const FormLoadError& error) {
    loaded = false;
    if (error.Diagnostics().empty()) Fail("a failed load gave no error");
  }
  if (form->handlerRuns != 0) Fail("loading ran a handler");
  if (loaded && form->Width() > 0 && form->Height() > 0 &&
      std::int64_t(form->Width()) * form->Height() <= kMaxRenderedPixels) {
    QImage image(form->Width(), form->Height(), QImage::Format_RGB32);
    form->Widget()->render(&image);
  }
  delete form;
  if (TObject::LiveCount() != objectsBefore) Fail("objects outlived their form");
  if (QApplication::allWidgets().size() != widgetsBefore) Fail("widgets outlived their form");
  return 0;
}
