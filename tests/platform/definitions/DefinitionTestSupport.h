// Small helpers shared by the definition tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/definitions/Reader.h"

namespace def::test {

// Every error of a result, one ToString() per line, each ending in "\n": compared whole, so a
// test states the exact messages and that there are no others.
std::string ErrorText(const std::vector<Diagnostic>& errors);

// Reads `text` as "F.form" and fails the current test (with the messages) if it has errors.
Node ReadOk(std::string_view text);

// The errors reading `text` as "F.form" gives, as ErrorText.
std::string ReadErrors(std::string_view text);

}  // namespace def::test
