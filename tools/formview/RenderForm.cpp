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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

#include "platform/definitions/Names.h"
#include "platform/definitions/Reader.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Form.h"
#include "tools/formview/CheckDefinitions.h"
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

// The header of a regular file that reads as a definition; nothing for anything else, which the
// check then reports in its own words.
std::optional<def::Node> Header(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) > def::kMaxDefinitionBytes || error)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  def::ReadResult read = def::ReadDefinition(text, path);
  if (!read.ok()) return std::nullopt;
  return std::move(read.root);
}

// What a form rendered from a file refers to until the application frees it at the end.
struct FileForm {
  FormClass plain;  // the class of a plain form, when the file describes one
  std::map<const FormClass*, StandIn> standIns;
  std::unique_ptr<ReplacedChain> chain;
};

}  // namespace

int RenderDefinitionFile(const std::string& path, const std::string& pngPath,
                         const std::vector<const FormClass*>& registered, std::ostream& errors) {
  static std::vector<std::unique_ptr<FileForm>> rendered;
  auto file = std::make_unique<FileForm>();
  // Only the class the file names is built, not every class derived from it.
  std::vector<const FormClass*> classes = registered;
  bool known = false;
  const std::optional<def::Node> header = Header(path);
  if (header) {
    if (def::EqualsIgnoreCase(header->className, TForm::kClassName)) {
      file->plain.className = TForm::kClassName;
      file->plain.create = [](TComponent* owner) { return new TForm(owner); };
      file->plain.formName = header->name;
      classes = {&file->plain};
      known = true;
    } else {
      for (const FormClass* c : registered)
        if (def::EqualsIgnoreCase(c->className, header->className)) {
          classes = {c};
          known = true;
        }
    }
  }
  if (CheckDefinitions({path}, classes, errors, &file->standIns) != 0 ||
      file->standIns.size() != 1) {
    errors << "formview: " << path << " cannot be rendered";
    // The check has named the registered classes; a plain form is the other choice.
    if (header && !known)
      errors << "; the header of a plain form names TForm (object " << header->name << ": TForm)";
    errors << '\n';
    return 1;
  }
  file->chain = std::make_unique<ReplacedChain>(*file->standIns.begin()->first, file->standIns);
  const FormClass& cls = file->chain->Class();
  rendered.push_back(std::move(file));
  return RenderForm(cls, pngPath, errors);
}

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
