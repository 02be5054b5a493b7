#include "tools/formview/RenderForm.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMessageBox>
#include <QSaveFile>
#include <QWidget>
#include <memory>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Form.h"
#include "tools/formview/StandardOutput.h"

namespace {

// Building a form runs no handler, so a trial build reports a broken definition with every
// place it names, before the application would turn the same errors into one message box.
bool Builds(const FormClass& cls, std::ostream& errors) {
  std::unique_ptr<TForm> trial(cls.create(nullptr));
  try {
    trial->Load(cls);
    return true;
  } catch (const FormLoadError& e) {
    for (const def::Diagnostic& d : e.Diagnostics()) errors << d.ToString() << '\n';
    errors << "formview: " << cls.className << " cannot be built\n";
    return false;
  }
}

// A new or regular file is written to a temporary file and renamed into place, so a failed run
// leaves no partial image. Anything else that exists (a device, a pipe such as /dev/stdout) is
// written where it is: renaming over it would replace the device itself.
bool WritePng(const QImage& image, const std::string& path, std::ostream& errors) {
  const QString name = QString::fromStdString(path);
  const QFileInfo info(name);
  const bool inPlace = info.exists() && !info.isFile() && !info.isDir();
  std::unique_ptr<QFileDevice> file;
  if (inPlace)
    file = std::make_unique<QFile>(name);
  else
    file = std::make_unique<QSaveFile>(name);
  QImageWriter writer(file.get(), "png");
  bool written = file->open(QIODevice::WriteOnly) && writer.write(image) && file->flush();
  if (written) {
    if (inPlace)
      file->close();
    else
      written = static_cast<QSaveFile&>(*file).commit();
    written = written && file->error() == QFileDevice::NoError;
  }
  if (!written) {
    const QString why =
        file->error() != QFileDevice::NoError ? file->errorString() : writer.errorString();
    errors << "formview: cannot write " << path << ": " << why.toStdString() << '\n';
  }
  return written;
}

// "-" names standard output, as for most command-line tools; whether the image reached it is
// known when formview flushes its output at the end.
bool WritePngToStandardOutput(const QImage& image, std::ostream& errors) {
  QByteArray png;
  QBuffer buffer(&png);
  QImageWriter writer(&buffer, "png");
  if (!buffer.open(QIODevice::WriteOnly) || !writer.write(image)) {
    errors << "formview: cannot encode the image: " << writer.errorString().toStdString() << '\n';
    return false;
  }
  WriteOut(std::string_view(png.constData(), std::size_t(png.size())));
  return true;
}

}  // namespace

int RenderForm(const FormClass& cls, const std::string& pngPath, std::ostream& errors) {
  if (!Builds(cls, errors)) return 1;
  TForm* form = Application.CreateFormOfClass(cls);
  if (!form) return 1;  // the application has reported why
  form->Show();
  QCoreApplication::processEvents();
  // A handler that threw has been reported to the user in the application's error box.
  if (QMessageBox* box = Application.ErrorBox()) {
    errors << "formview: " << cls.className << ": " << box->text().toStdString() << '\n';
    return 1;
  }
  const QImage image = form->Widget()->grab().toImage();
  if (pngPath == "-") return WritePngToStandardOutput(image, errors) ? 0 : 1;
  return WritePng(image, pngPath, errors) ? 0 : 1;
}
