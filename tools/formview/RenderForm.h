// Rendering a registered form class to a PNG file, as the program would show it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/widgets/FormClass.h"

// Creates a form of `cls` through Application.CreateForm (OnCreate runs), shows it (OnShow
// runs), and writes its client area at its size to `pngPath` as PNG ("-": to standard output,
// through WriteOut). Returns 0, or 1 after writing to `errors` why the form could not be made
// or the file not written. Needs Application.Initialize.
int RenderForm(const FormClass& cls, const std::string& pngPath, std::ostream& errors);

// Renders, as RenderForm does, the form a definition file describes. The file stands in for the
// definition of the class its header names among `registered`, as for formview --check; a
// header naming TForm (`object FDemo: TForm`) describes a plain form, with no published fields
// or handlers. Problems are written to `errors` as --check writes them, and return 1.
int RenderDefinitionFile(const std::string& path, const std::string& pngPath,
                         const std::vector<const FormClass*>& registered, std::ostream& errors);
