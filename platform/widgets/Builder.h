// Turns a form class's definitions into the live components of a form.
#pragma once

#include <stdexcept>
#include <vector>

#include "platform/definitions/FormTree.h"
#include "platform/widgets/FormClass.h"
#include "platform/widgets/Registry.h"

class TForm;

// A form that could not be built: every problem found, each with its place in a definition.
class FormLoadError : public std::runtime_error {
 public:
  explicit FormLoadError(std::vector<def::Diagnostic> diagnostics);
  const std::vector<def::Diagnostic>& Diagnostics() const { return diagnostics_; }

 private:
  std::vector<def::Diagnostic> diagnostics_;
};

// Reads the definitions of the class's chain and folds them into one tree, ancestors first.
// Throws FormLoadError.
def::Node MergedDefinition(const FormClass& cls);

// Creates the components of `form` from the merged definitions, sets their properties, binds
// published fields and handlers, scales the form when its font measures another text height
// than the definition records, and lays it out. Runs no handler. Throws FormLoadError when
// anything is unknown or does not fit; the form must then be deleted. Returns warnings: what
// loads but cannot work as written (two actions with one shortcut).
std::vector<def::Diagnostic> BuildForm(TForm& form, const FormClass& cls,
                                       const ClassRegistry& registry = StandardClasses());
