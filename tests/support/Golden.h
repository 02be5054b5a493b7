// Golden files: the exact text a test must give, kept beside its input. With
// PADRAO_UPDATE_GOLDEN=1 in the environment, a golden file that differs (or is missing) is
// rewritten with what the test gave instead, to be reviewed in `git diff` and committed.
// Standard library only, for tests with and without Qt.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace test {

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool UpdatingGolden() {
  const char* value = std::getenv("PADRAO_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

// Expects `actual` to be the content of `golden`, byte for byte; or rewrites the file.
inline void ExpectGolden(const std::string& actual, const std::filesystem::path& golden) {
  if (UpdatingGolden()) {
    if (std::filesystem::exists(golden) && ReadFileBytes(golden) == actual) return;
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << actual;
    std::cout << "rewrote " << golden.string() << "\n";
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing";
  EXPECT_EQ(actual, ReadFileBytes(golden)) << "golden file " << golden.string();
}

}  // namespace test
