// Checking definition files that stand in for the shipped definitions of registered form classes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/widgets/FormClass.h"

// Reads each file at `paths`; its header (`inherited FCliente: TFCliente`) names the registered
// form class whose definition it replaces. Then builds, with the real reader, merge and builder,
// every registered class whose chain contains a replaced definition. Each problem is written to
// `errors` once, however many classes meet it, as FILE:LINE:COLUMN: message, where FILE is the
// path given for a replaced definition and the shipped file name for the others; a file that
// cannot be read as PATH: reason. Returns the number of problems. Needs a QApplication.
int CheckDefinitions(const std::vector<std::string>& paths,
                     const std::vector<const FormClass*>& registered, std::ostream& errors);
