#include "platform/definitions/FormTree.h"

namespace def {

// "FPadrao.form:12:5: message". A diagnostic about a whole definition rather than a place in it
// (line 0) prints as "FPadrao.form: message"; one without a file prints its message alone.
std::string Diagnostic::ToString() const {
  std::string out;
  if (!pos.file.empty()) {
    out += pos.file.str();
    if (pos.line > 0) {
      out += ':' + std::to_string(pos.line);
      if (pos.column > 0) out += ':' + std::to_string(pos.column);
    }
    out += ": ";
  }
  out += message;
  return out;
}

}  // namespace def
