// A live preview for people who write definitions: the form of the class a definition file's
// header names, built as the program builds it with that file in place of the shipped
// definition, in a real window that follows every save of the file. formview --preview runs it
// over the library's classes; padrao_embed_forms builds <target>_preview, which runs it over a
// project's own classes.
#pragma once

#include <string>
#include <vector>

#include "platform/widgets/FormClass.h"

// Previews the definition at `path` against `classes` (and their ancestors) until the window is
// closed, then returns 0. A save that does not build keeps the last good form on screen; its
// problems go to standard error as `formview --check` prints them and are shown in the window
// until a save builds again. A file that cannot be read, or whose header names no known class,
// is told on one line, prefixed "`program`: ", and returns 2 before any window opens. Brings up
// the window system itself (Application.Initialize) and shuts it down before returning.
int PreviewDefinition(const std::string& program, const std::string& path,
                      const std::vector<const FormClass*>& classes);

// The whole of a project's preview program: argv[1] is the definition file. A wrong command
// line returns 2.
int RunPreview(int argc, char** argv, const std::vector<const FormClass*>& classes);
