// Every form class of the standard library, for tools that check or show them all.
#pragma once

#include <vector>

#include "platform/widgets/FormClass.h"

std::vector<const FormClass*> StandardFormClasses();
