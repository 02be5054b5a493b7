// padrao_formc: compiles one form definition to the stream the program embeds
// (platform/definitions/Stream.h), written as a C++ header. padrao_embed_forms runs it at build
// time for every definition; it needs the reader alone, no form class.
//
//   padrao_formc INPUT.form OUTPUT.h NAME [SHOWN]
//   padrao_formc --stream INPUT.form OUTPUT     the stream alone (the stream fuzzer's seeds)
//
// The header declares, in namespace forms_embedded, k<NAME>File ("<NAME>.form", the name
// positions carry at run time) and k<NAME> (the stream). A definition the reader refuses is told
// as SHOWN:LINE:COLUMN: message (SHOWN defaults to INPUT) and nothing is written. The header is
// rewritten only when its content changes, so nothing that includes it is compiled again for
// nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/definitions/Reader.h"
#include "platform/definitions/Stream.h"

namespace {

// The bytes as a string literal: printable ASCII as it stands, everything else as three-digit
// octal escapes, which no following digit can extend. Lines of about 100 characters.
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  std::size_t lineStart = 0;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += ch;
    } else {
      const char escape[5] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                              char('0' + (c & 7)), '\0'};
      out += escape;
    }
    if (out.size() - lineStart >= 100) {
      out += "\"\n    \"";
      lineStart = out.size() - 5;
    }
  }
  return out + "\"";
}

// The definition at `input` compiled with positions labelled `fileName`; errors are told at
// `shown` on standard error.
std::optional<std::string> Compile(const std::string& input, const std::string& fileName,
                                   const std::string& shown) {
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << shown << ": cannot be read\n";
    return std::nullopt;
  }
  // One byte past the reader's limit is enough to have it refuse the text.
  std::string text(def::kMaxDefinitionBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(in.gcount()));
  def::CompileResult compiled = def::CompileDefinition(text, fileName);
  if (!compiled.ok()) {
    for (const def::Diagnostic& d : compiled.errors) {
      def::Diagnostic at = d;
      at.pos.file = shown;
      std::cerr << at.ToString() << '\n';
    }
    return std::nullopt;
  }
  return std::move(compiled.stream);
}

// Writes `content` to `output` unless it already holds exactly that.
bool WriteIfChanged(const std::string& output, const std::string& content) {
  std::ifstream old(output, std::ios::binary);
  if (old && std::string(std::istreambuf_iterator<char>(old), {}) == content) return true;
  old.close();
  const std::string temporary = output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), output.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--stream") {
    const std::string input = argv[2];
    const std::optional<std::string> stream =
        Compile(input, std::filesystem::path(input).filename().string(), input);
    if (!stream) return 1;
    if (WriteIfChanged(argv[3], *stream)) return 0;
    std::cerr << argv[3] << ": cannot be written\n";
    return 1;
  }
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: " << argv[0] << " INPUT.form OUTPUT.h NAME [SHOWN]\n"
              << "       " << argv[0] << " --stream INPUT.form OUTPUT\n";
    return 2;
  }
  const std::string output = argv[2];
  const std::string name = argv[3];
  const std::string fileName = name + ".form";
  const std::optional<std::string> stream =
      Compile(argv[1], fileName, argc == 5 ? argv[4] : argv[1]);
  if (!stream) return 1;
  std::ostringstream header;
  header << "// Generated from " << fileName << " at build time by padrao_formc; edit the .form "
         << "file instead.\n#pragma once\n#include <string_view>\nnamespace forms_embedded {\n"
         << "inline constexpr std::string_view k" << name << "File = \"" << fileName << "\";\n"
         << "// The definition compiled to a form stream (platform/definitions/Stream.h).\n"
         << "inline constexpr char k" << name << "Stream[] =\n    " << Literal(*stream)
         << ";\ninline constexpr std::string_view k" << name << "{k" << name << "Stream, sizeof k"
         << name << "Stream - 1};\n}  // namespace forms_embedded\n";
  if (WriteIfChanged(output, header.str())) return 0;
  std::cerr << output << ": cannot be written\n";
  return 1;
}
