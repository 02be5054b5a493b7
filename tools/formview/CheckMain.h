// The whole of a definition checker for a project's own form classes: padrao_embed_forms builds
// one for each target that embeds definitions, with a main that names the target's classes.
#pragma once

#include <vector>

#include "platform/widgets/FormClass.h"

// Checks the definition files named in argv[1..] as `formview --check` does, against `classes`
// (and their ancestors): each file stands in for the definition of the class its header names,
// and every class whose chain uses one is built by the real reader, merge and builder on Qt's
// offscreen platform. Problems go to standard error as FILE:LINE:COLUMN: message. Returns 0
// when there are none, 1 when there are, 2 when no file is named.
int RunDefinitionCheck(int argc, char** argv, const std::vector<const FormClass*>& classes);
