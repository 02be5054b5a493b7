/*
 * Runs the reader on literal text and joins its diagnostics into one string that tests can compare
 * whole.
 */
#include "tests/platform/definitions/DefinitionTestSupport.h"

#include <gtest/gtest.h>

namespace def::test {

std::string ErrorText(const std::vector<Diagnostic>& errors) {
  std::string text;
  for (const Diagnostic& error : errors) text += error.ToString() + "\n";
  return text;
}

Node ReadOk(std::string_view text) {
  ReadResult result = ReadDefinition(text, "F.form");
  // This does not end the test: the caller still gets the root of a faulty read.
  EXPECT_TRUE(result.ok()) << ErrorText(result.errors);
  return std::move(result.root);
}

std::string ReadErrors(std::string_view text) {
  return ErrorText(ReadDefinition(text, "F.form").errors);
}

}  // namespace def::test
