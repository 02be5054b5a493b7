// formview's standard output, where a lost write is a failure: a tree printed into a full disk
// or a closed descriptor must not end with status 0.
#pragma once

#include <ostream>
#include <string_view>

// Keeps descriptors 0, 1 and 2 taken before anything opens a file: a descriptor the caller
// closed gets a placeholder on which writes fail (1) or go nowhere (0, 2), so no file the
// program opens later becomes its standard output by accident.
void HoldStandardDescriptors();

// Writes `text` to standard output; the first failure and its reason are kept.
void WriteOut(std::string_view text);

// Flushes standard output. True when everything written reached it; otherwise writes
// "formview: cannot write to standard output: REASON" to `errors` and returns false.
bool FinishOutput(std::ostream& errors);
