#include "platform/definitions/TreePrinter.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>

namespace def {

namespace {

void AppendIndent(std::string& out, int level) {
  out.append(static_cast<std::size_t>(level) * 2, ' ');
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// 'text' with '' for a quote, and control characters outside the quotes as #nnn: the form the
// reader turns back into exactly the same bytes.
void AppendString(std::string& out, const std::string& text) {
  if (text.empty()) {
    out += "''";
    return;
  }
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size()) length = text.size() - i;
    char32_t cp = lead;
    if (lead >= 0xC0 && lead < 0xE0 && length == 2) {
      cp = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
    }
    if (IsControl(cp)) {
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(static_cast<unsigned long>(cp));
    } else {
      if (!quoted) out += '\'';
      quoted = true;
      if (text[i] == '\'') out += '\'';
      out.append(text, i, length);
    }
    i += length;
  }
  if (quoted) out += '\'';
}

void AppendProperties(std::string& out, const std::vector<Property>& properties, int level);

void AppendValue(std::string& out, const Value& value, int level) {
  switch (value.kind) {
    case Value::Kind::Integer:
      out += std::to_string(value.integer);
      return;
    case Value::Kind::String:
      AppendString(out, value.text);
      return;
    case Value::Kind::Identifier:
      out += value.text;
      return;
    case Value::Kind::Set:
      out += '[';
      for (std::size_t i = 0; i < value.set.size(); ++i) {
        if (i > 0) out += ", ";
        out += value.set[i];
      }
      out += ']';
      return;
    case Value::Kind::StringList:
      // As the class library writes it: a string a line, one level in, closed after the last.
      out += '(';
      for (const std::string& text : value.strings) {
        out += '\n';
        AppendIndent(out, level + 1);
        AppendString(out, text);
      }
      out += ')';
      return;
    case Value::Kind::Float:
      out += PrintFloat(value.real);
      return;
    case Value::Kind::Binary: {
      // As the class library writes it: lines of 32 bytes, one level in, closed after the last.
      static constexpr char kDigits[] = "0123456789ABCDEF";
      constexpr std::size_t kBytesPerLine = 32;
      out += '{';
      for (std::size_t i = 0; i < value.bytes.size(); ++i) {
        if (i % kBytesPerLine == 0) {
          out += '\n';
          AppendIndent(out, level + 1);
        }
        out += kDigits[value.bytes[i] >> 4];
        out += kDigits[value.bytes[i] & 0xF];
      }
      out += '}';
      return;
    }
    case Value::Kind::Collection:
      // As the class library writes it: items one level in, the last `end` closed by `>`.
      out += '<';
      for (const CollectionItem& item : value.items) {
        out += '\n';
        AppendIndent(out, level + 1);
        out += "item\n";
        AppendProperties(out, item.properties, level + 2);
        AppendIndent(out, level + 1);
        out += "end";
      }
      out += '>';
      return;
  }
}

void AppendProperties(std::string& out, const std::vector<Property>& properties, int level) {
  for (const Property& property : properties) {
    AppendIndent(out, level);
    out += property.name;
    out += " = ";
    AppendValue(out, property.value, level);
    out += '\n';
  }
}

void AppendNode(std::string& out, const Node& node, int level) {
  AppendIndent(out, level);
  out += node.inherited ? "inherited " : "object ";
  out += node.name;
  out += ": ";
  out += node.className;
  out += '\n';
  AppendProperties(out, node.properties, level + 1);
  for (const Node& child : node.children) AppendNode(out, child, level + 1);
  AppendIndent(out, level);
  out += "end\n";
}

}  // namespace

std::string PrintFloat(double value) {
  // The shortest digits that read back as the same double; always with a point, so that the
  // reader takes them for a floating-point number and not a whole one.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc() ? end : buffer);
  const std::size_t exponent = text.find('e');
  if (exponent != std::string::npos) text[exponent] = 'E';
  if (text.find('.') == std::string::npos) text.insert(std::min(exponent, text.size()), ".0");
  return text;
}

std::string PrintTree(const Node& tree) {
  std::string out;
  AppendNode(out, tree, 0);
  return out;
}

}  // namespace def
