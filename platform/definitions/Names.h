// Name comparison and "did you mean" suggestions, shared by the reader, the merge and the builder.
// Names in definitions compare as the class library compares them: ASCII letters without regard
// to case, every other byte exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace def {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// ASCII letters lowered, other bytes unchanged: a key for maps of case-insensitive names.
std::string LowerAscii(std::string_view text);

// The candidate closest to `word` by edit distance (case ignored, a swap of two neighbouring
// letters counts as one edit), if it is close enough to be a likely misspelling: at most 1 edit
// for candidates of up to 4 letters, 2 up to 8, 3 beyond. Ties go to the earlier candidate.
// An exact match (ignoring case) is not a suggestion: returns nothing.
std::optional<std::string> NearestName(std::string_view word,
                                       const std::vector<std::string>& candidates);

// " (did you mean X?)" for the nearest candidate, or "" when none is close: append it to the end
// of a message.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace def
