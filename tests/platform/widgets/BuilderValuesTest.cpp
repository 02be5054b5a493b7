// String lists, floating-point numbers and binary data from definitions to components, through
// the registry's typed setters; pictures into images. Every value refused is an error at its
// place, and a form that fails to load leaves nothing behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/Picture.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"

namespace {

// A component with a property of each kind.
class TDados : public TComponent {
 public:
  explicit TDados(TComponent* owner) : TComponent(owner) {}
  static constexpr const char* kClassName = "TDados";
  std::string ClassName() const override { return kClassName; }
  // The starting values differ from what the definitions below set, so a setter that was not
  // called shows up. For the empty list of the derived form this matters most: without a call,
  // items would still hold antes.
  std::vector<std::string> items{"antes"};
  double date = -1;
  double ratio = -1;
  int tag = -1;
  std::string caption;
  std::vector<std::uint8_t> data;
};

// A small registry with just the classes these definitions need, built on the first call and
// shared by the tests after that. BuildForm takes it as an argument, which is how a definition can
// name TDados.
const ClassRegistry& TestClasses() {
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    // TForm is entered with TControl as its base, so TControl must be added first; the inner call
    // does that and passes on the new entry.
    r.Add(TForm::kClassName, &r.Add("TControl", nullptr));
    // Within applies to the property declared just before it, so the range 0.0 to 1.0 binds Ratio
    // and leaves Date free to take 45292.75. Items.Strings is one property name, dot included.
    ClassBuilder<TDados>(r.Add(TDados::kClassName, nullptr))
        .Creatable(false)
        .StringList("Items.Strings",
                    [](TDados& d, const std::vector<std::string>& v) { d.items = v; })
        .Float("Date", [](TDados& d, double v) { d.date = v; })
        .Float("Ratio", [](TDados& d, double v) { d.ratio = v; })
        .Within(FloatRange{0.0, 1.0})
        .Integer("Tag", [](TDados& d, int v) { d.tag = v; })
        .String("Caption", [](TDados& d, const std::string& v) { d.caption = v; })
        .Binary("Data", [](TDados& d, const std::vector<std::uint8_t>& v) { d.data = v; });
    return r;
  }();
  return registry;
}

class TFDados : public TForm {
 public:
  explicit TFDados(TComponent* owner) : TForm(owner) {}
};

// The refusal cases expect positions in this text, such as 7:13 for the value of Ratio, so rows
// added or moved here change them.
constexpr std::string_view kDados = R"(object FDados: TFDados
  object dados: TDados
    Items.Strings = (
      'Ativo'
      'Inativo')
    Date = 45292.750000000000000000
    Ratio = 1
    Tag = 7
    Data = {00FF7F}
  end
end
)";

// Call this only after a load that succeeded: the result of FindComponent is dereferenced without
// a check. A component of another class makes the reference cast throw std::bad_cast.
TDados& Dados(TForm& form) { return dynamic_cast<TDados&>(*form.FindComponent("dados")); }

TEST(BuilderValues, ListsFloatsAndBinaryDataReachTheirSetters) {
  const FormClass cls =
      FormClassBuilder<TFDados>("TFDados", nullptr, "FDados.form", kDados).Build();
  TFDados form(nullptr);
  BuildForm(form, cls, TestClasses());
  const TDados& dados = Dados(form);
  EXPECT_EQ(dados.items, (std::vector<std::string>{"Ativo", "Inativo"}));
  // Exact comparison works because 45292.75 has an exact binary form; the trailing zeros in the
  // definition change nothing.
  EXPECT_EQ(dados.date, 45292.75);
  EXPECT_EQ(dados.ratio, 1.0);  // a whole number is a floating-point one too
  EXPECT_EQ(dados.tag, 7);
  EXPECT_EQ(dados.data, (std::vector<std::uint8_t>{0x00, 0xFF, 0x7F}));
}

TEST(BuilderValues, ADerivedDefinitionReplacesTheWholeList) {
  // The derived class keeps a link to this one through the pointer passed to its builder, so
  // parent is declared first and outlives it.
  const FormClass parent =
      FormClassBuilder<TFDados>("TFDados", nullptr, "FDados.form", kDados).Build();
  const FormClass derived = FormClassBuilder<TFDados>("TFDerivado", &parent, "FDerivado.form",
                                                      "inherited FDerivado: TFDerivado\n"
                                                      "  inherited dados: TDados\n"
                                                      "    Items.Strings = ()\n"
                                                      "  end\n"
                                                      "end\n")
                                .Build();
  TFDados form(nullptr);
  BuildForm(form, derived, TestClasses());
  // An empty list in the derived definition is a value of its own: it replaces both inherited
  // strings rather than adding nothing to them. Date is not mentioned there and keeps the parent's
  // value.
  EXPECT_TRUE(Dados(form).items.empty());
  EXPECT_EQ(Dados(form).date, 45292.75);
}

struct Refusal {
  const char* name;
  std::string replace, with;
  std::string error;
};

// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class BuilderValueErrors : public testing::TestWithParam<Refusal> {};

TEST_P(BuilderValueErrors, NameTheValueAndWhereItStands) {
  const Refusal& c = GetParam();
  std::string text(kDados);
  const auto at = text.find(c.replace);
  ASSERT_NE(at, std::string::npos) << c.replace;
  text.replace(at, c.replace.size(), c.with);
  const FormClass cls = FormClassBuilder<TFDados>("TFDados", nullptr, "FDados.form", text).Build();
  auto* form = new TFDados(nullptr);
  try {
    BuildForm(*form, cls, TestClasses());
    // ADD_FAILURE records the failure and goes on, so the form is still deleted below.
    ADD_FAILURE() << "loaded without error";
  } catch (const FormLoadError& e) {
    // Exactly one diagnostic is expected, so a refused value must not cause further errors.
    ASSERT_EQ(e.Diagnostics().size(), 1u) << e.what();
    EXPECT_EQ(e.Diagnostics()[0].ToString(), c.error);
  }
  delete form;
}

// Must match the list in kDados character for character, line breaks and indentation included, or
// the search in the test finds nothing.
const std::string kList = "(\n      'Ativo'\n      'Inativo')";

// The kind of number is judged by how it is written: Tag refuses 7.0 although its value is whole,
// while Ratio takes a plain 1. A refused number is quoted as it stands in the definition, so -1
// stays -1 beside the range 0.0 to 1.0. ListForAString puts a Caption in the place of Tag, since
// kDados has no string property to spoil. The byte and string counts cover both singular and
// plural wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderValueErrors,
    testing::Values(
        Refusal{"FloatOutOfRange", "Ratio = 1", "Ratio = 1.5",
                "FDados.form:7:13: TDados.Ratio expects a number from 0.0 to 1.0, found the "
                "number 1.5"},
        Refusal{"WholeNumberOutOfRange", "Ratio = 1", "Ratio = -1",
                "FDados.form:7:13: TDados.Ratio expects a number from 0.0 to 1.0, found the "
                "number -1"},
        Refusal{"FloatForAnInteger", "Tag = 7", "Tag = 7.0",
                "FDados.form:8:11: TDados.Tag expects a whole number, found the number 7.0"},
        Refusal{"StringForAFloat", "Date = 45292.750000000000000000", "Date = '2024-01-01'",
                "FDados.form:6:12: TDados.Date expects a number, found the string '2024-01-01'"},
        Refusal{"StringForAList", kList, "'Ativo'",
                "FDados.form:3:21: TDados.Items.Strings expects a list of strings ( ... ), found "
                "the string 'Ativo'"},
        Refusal{"BinaryDataForAList", kList, "{0A}",
                "FDados.form:3:21: TDados.Items.Strings expects a list of strings ( ... ), found "
                "binary data of 1 byte"},
        Refusal{"ListForAString", "Tag = 7", "Caption = ('a' 'b')",
                "FDados.form:8:15: TDados.Caption expects a string, found a list of 2 strings"},
        Refusal{"ListForBinaryData", "Data = {00FF7F}", "Data = ('x')",
                "FDados.form:9:12: TDados.Data expects binary data { ... }, found a list of 1 "
                "string"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- pictures

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer must be open for writing before save can use it; what it receives lands directly in
  // bytes.
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "PNG"));
  return bytes;
}

// The signature and an IHDR chunk that claims `width` x `height`, and nothing after it.
QByteArray PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  QByteArray bytes = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");
  // Each number goes in as four bytes, high byte first, as PNG stores them: 9000 is 0x2328 and
  // becomes 00 00 23 28.
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(v >> shift);
  // Five bytes complete the 13 of an IHDR chunk (4 + 4 + 5). The last four stand where PNG keeps
  // the chunk's checksum and are zero, so the size must be refused without relying on a good
  // checksum.
  return bytes + QByteArray::fromHex(
                     "0806000000"
                     "00000000");
}

// A definition whose image shows `data`, as the class library writes it: 32 bytes a line.
std::string ImageForm(const QByteArray& data) {
  std::string hex;
  const std::string digits = data.toHex().toUpper().toStdString();
  // 64 hex digits are 32 bytes, and substr cuts the last row short where fewer remain. With no
  // data the loop does not run and the definition holds an empty pair of braces, which the Empty
  // case needs.
  for (std::size_t i = 0; i < digits.size(); i += 64) hex += "\n      " + digits.substr(i, 64);
  // The data opens at row 7, column 20, the position the picture errors expect; a change to the
  // rows before it moves that.
  return "object FImagem: TFImagem\n"
         "  ClientWidth = 100\n"
         "  ClientHeight = 50\n"
         "  object img: TImage\n"
         "    Width = 10\n"
         "    Height = 10\n"
         "    Picture.Data = {" +
         hex + "}\n  end\nend\n";
}

class TFImagem : public TForm {
 public:
  explicit TFImagem(TComponent* owner) : TForm(owner) {}
  TImage* img = nullptr;
};

FormClass ImageClass(const std::string& text) {
  return FormClassBuilder<TFImagem>("TFImagem", nullptr, "FImagem.form", text)
      .Field("img", &TFImagem::img)
      .Build();
}

TEST(BuilderPictures, APngBecomesTheImagesBitmapOverWhite) {
  QImage image(3, 2, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 128, 0, 255));
  image.setPixel(2, 0, qRgba(0, 0, 255, 255));
  image.setPixel(0, 1, qRgba(0, 0, 0, 0));    // transparent: the white behind shows
  image.setPixel(1, 1, qRgba(0, 0, 0, 128));  // half: grey
  image.setPixel(2, 1, qRgba(10, 20, 30, 255));
  // PNG loses nothing, so the opaque pixels must come back exactly.
  const std::string text = ImageForm(Png(image));
  const FormClass cls = ImageClass(text);
  TFImagem form(nullptr);
  form.Load(cls);
  ASSERT_NE(form.img, nullptr);
  const TBitmap* picture = form.img->Picture();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width(), 3);
  ASSERT_EQ(picture->Height(), 2);
  EXPECT_EQ(picture->Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(picture->Pixel(1, 0), RGB(0, 128, 0));
  EXPECT_EQ(picture->Pixel(2, 0), RGB(0, 0, 255));
  EXPECT_EQ(picture->Pixel(0, 1), RGB(255, 255, 255));
  // Black with alpha 128 over white leaves 255 - 128 = 127. One step either way is allowed for
  // rounding in the blend.
  EXPECT_LE(std::abs(int(GetRValue(picture->Pixel(1, 1))) - 127), 1);
  EXPECT_EQ(picture->Pixel(2, 1), RGB(10, 20, 30));
  // The image keeps its own size; the picture is what its canvas paints on.
  EXPECT_EQ(form.img->Width(), 10);
  // Pixel (0, 0) was red. Painting through the canvas and reading black from Picture shows that
  // both work on the same bitmap.
  form.img->Canvas().Brush().SetColor(clBlack);
  form.img->Canvas().FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(form.img->Picture()->Pixel(0, 0), RGB(0, 0, 0));
}

TEST(BuilderPictures, APictureSetAfterTheCanvasIsWhatTheCanvasPaints) {
  TFImagem form(nullptr);
  auto* image = new TImage(&form);
  image->SetBounds(0, 0, 4, 4);
  // Taken before the picture is set and used after it: the reference must stay valid and paint on
  // the new bitmap.
  TCanvas& canvas = image->Canvas();
  QImage blue(2, 1, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 255));
  const QByteArray png = Png(blue);
  // The second argument is the longest side allowed, in pixels.
  image->SetPicture(DecodePng(std::vector<std::uint8_t>(png.begin(), png.end()), 8192));
  ASSERT_EQ(image->Picture()->Width(), 2);
  canvas.Brush().SetColor(clRed);
  // Right and bottom are outside the rectangle, so it covers just pixel (1, 0) and the blue at (0,
  // 0) must survive.
  canvas.FillRect(Rect(1, 0, 2, 1));
  EXPECT_EQ(image->Picture()->Pixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(image->Picture()->Pixel(1, 0), RGB(255, 0, 0));
}

// Tests the limit itself, which is still allowed; the TooHigh case below has 8193 and is refused.
// One row of pixels keeps the picture small.
TEST(BuilderPictures, EightThousandOneHundredNinetyTwoPixelsASideAreAllowed) {
  QImage wide(8192, 1, QImage::Format_RGB32);
  wide.fill(Qt::white);
  const std::string text = ImageForm(Png(wide));
  const FormClass cls = ImageClass(text);
  TFImagem form(nullptr);
  form.Load(cls);
  ASSERT_NE(form.img->Picture(), nullptr);
  EXPECT_EQ(form.img->Picture()->Width(), 8192);
}

// A valid PNG with its compressed pixel data damaged.
QByteArray DamagedPng() {
  QImage image(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(x * 16, y * 16, 7));
  QByteArray png = Png(image);
  // Skips the four letters of the chunk type, so that the damage starts at the first data byte.
  // Signature and header stay whole, and the picture gets past those checks and fails in the
  // decoder.
  const qsizetype data = png.indexOf("IDAT") + 4;
  for (qsizetype i = data; i < data + 8 && i < png.size(); ++i) png[i] = char(0xFF);
  return png;
}

struct PictureRefusal {
  const char* name;
  QByteArray (*data)();  // made when the test runs, with the application there
  std::string message;   // after "FImagem.form:7:20: TImage.Picture.Data: "
  // The decoder's own words are not fixed here, so that case compares just the beginning of the
  // message.
  bool whole = true;     // false: the message only begins so (the decoder's words follow)
};

void PrintTo(const PictureRefusal& c, std::ostream* out) { *out << c.name; }

class BuilderPictureErrors : public testing::TestWithParam<PictureRefusal> {};

TEST_P(BuilderPictureErrors, AreReportedAtTheDataAndLeaveNothingBehind) {
  const PictureRefusal& c = GetParam();
  const std::string text = ImageForm(c.data());
  const FormClass cls = ImageClass(text);
  // Both counts are taken before the form is made and compared after it is deleted, so an object
  // or widget left over from the failed load shows as a difference.
  const std::int64_t objectsBefore = TObject::LiveCount();
  const qsizetype widgetsBefore = QApplication::allWidgets().size();
  auto* form = new TFImagem(nullptr);
  try {
    form->Load(cls);
    ADD_FAILURE() << "loaded without error";
  } catch (const FormLoadError& e) {
    ASSERT_EQ(e.Diagnostics().size(), 1u) << e.what();
    const std::string expected = "FImagem.form:7:20: TImage.Picture.Data: " + c.message;
    const std::string error = e.Diagnostics()[0].ToString();
    if (c.whole) {
      EXPECT_EQ(error, expected);
    } else {
      EXPECT_EQ(error.substr(0, expected.size()), expected);
      // The text after the prefix may be anything but empty: the decoder's reason has to follow.
      EXPECT_GT(error.size(), expected.size());
    }
  }
  delete form;
  EXPECT_EQ(TObject::LiveCount(), objectsBefore);
  EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
}

QImage Filled(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so it is filled before it is saved.
  image.fill(Qt::gray);
  return image;
}

// The cases go through the checks one at a time: no data, a wrong or short signature, a missing
// header, a side outside 1 to 8192, and data that does not decode. NotPng has twelve bytes but its
// message quotes the first eight, the length of a signature; a shorter input is quoted whole. The
// lambdas must not capture anything, because data is a plain function pointer.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderPictureErrors,
    testing::Values(
        PictureRefusal{"TooWide", [] { return Png(Filled(9000, 10)); },
                       "the PNG picture is 9000 x 10 pixels; a picture may be 1 to 8192 pixels a "
                       "side"},
        PictureRefusal{"TooHigh", [] { return Png(Filled(1, 8193)); },
                       "the PNG picture is 1 x 8193 pixels; a picture may be 1 to 8192 pixels a "
                       "side"},
        // A decoder would find no pixel data: the size is refused before any decoding.
        PictureRefusal{"HeaderClaimingTooMuch", [] { return PngHeaderOnly(9000, 10); },
                       "the PNG picture is 9000 x 10 pixels; a picture may be 1 to 8192 pixels a "
                       "side"},
        PictureRefusal{"HeaderClaimingNothing", [] { return PngHeaderOnly(0, 10); },
                       "the PNG picture is 0 x 10 pixels; a picture may be 1 to 8192 pixels a "
                       "side"},
        PictureRefusal{"NotPng", [] { return QByteArray::fromHex("474946383961010001000000"); },
                       "the picture is not PNG: it begins with 47 49 46 38 39 61 01 00, not with "
                       "the PNG signature 89 50 4E 47 0D 0A 1A 0A"},
        PictureRefusal{"ShorterThanASignature", [] { return QByteArray::fromHex("89504E47"); },
                       "the picture is not PNG: it begins with 89 50 4E 47, not with the PNG "
                       "signature 89 50 4E 47 0D 0A 1A 0A"},
        PictureRefusal{"Empty", [] { return QByteArray(); },
                       "the picture is empty; a picture must be PNG data"},
        PictureRefusal{
            "NoHeader",
            [] { return QByteArray::fromHex("89504E470D0A1A0A0000000049454E44AE426082"); },
            "the PNG picture has no valid header (IHDR) after its signature"},
        PictureRefusal{"DoesNotDecode", DamagedPng, "the PNG picture does not decode: ", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
