// Checking definition files that stand in for the shipped definitions of registered form classes.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/widgets/FormClass.h"

// A definition read from a file, to be used in place of a registered class's own: its text, and
// that text compiled as the build compiles it, which is what the chain loads.
struct StandIn {
  std::string path;
  std::string text;
  std::string stream;
};

// A registered class's chain with some definitions replaced: copies of the descriptions, each
// copy's parent the copy of its parent, so the builder reads the stand-ins' streams wherever
// the chain reaches them, as a program reads what padrao_embed_forms compiled. Fields, handlers
// and the C++ class stay those of the registered class. A form loaded from Class() refers to the
// copies: it must go before the chain does.
class ReplacedChain {
 public:
  ReplacedChain(const FormClass& cls, const std::map<const FormClass*, StandIn>& standIns);
  const FormClass& Class() const { return *copies_.back(); }

 private:
  std::vector<std::unique_ptr<FormClass>> copies_;
};

// Reads each file at `paths`; its header (`inherited FCliente: TFCliente`) names the registered
// form class whose definition it replaces. Then builds, with the real reader, merge and builder,
// every registered class whose chain contains a replaced definition. Each problem is written to
// `errors` once, however many classes meet it, as FILE:LINE:COLUMN: message, where FILE is the
// path given for a replaced definition and the shipped file name for the others; a file that
// cannot be read as PATH: reason. Returns the number of problems. Needs a QApplication.
// `accepted`, when given, receives the texts that stood in, by the class each replaces: what
// was checked, for a caller that goes on to build from it.
int CheckDefinitions(const std::vector<std::string>& paths,
                     const std::vector<const FormClass*>& registered, std::ostream& errors,
                     std::map<const FormClass*, StandIn>* accepted = nullptr);
