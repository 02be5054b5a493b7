#include "tools/formview/CheckDefinitions.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/definitions/Names.h"
#include "platform/definitions/Reader.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Form.h"

namespace {

// A definition read from a file, to be used in place of a registered class's own.
struct StandIn {
  std::string path;
  std::string text;
};

// Prints each distinct problem once: a fault in a replaced ancestor shows up again in every
// class derived from it.
class Problems {
 public:
  explicit Problems(std::ostream& out) : out_(out) {}
  void Add(const def::Diagnostic& d) {
    if (Print(d)) ++errors_;
  }
  // Printed, but the definition still loads: no failure.
  void Warn(const def::Diagnostic& d) { Print(d); }
  void Add(const std::string& path, std::string message) {
    Add(def::Diagnostic{{path, 0, 0}, std::move(message)});
  }
  int Count() const { return errors_; }

 private:
  bool Print(const def::Diagnostic& d) {
    const std::string line = d.ToString();
    if (!printed_.insert(line).second) return false;
    out_ << line << '\n';
    return true;
  }
  int errors_ = 0;
  std::ostream& out_;
  std::set<std::string> printed_;
};

// The file's text, or nothing when it cannot be read. Reads at most one byte past what the
// reader accepts, which is enough for the reader to say the file is too large.
std::optional<std::string> ReadFile(const std::string& path, Problems& problems) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    problems.Add(path, std::filesystem::exists(path, ec) ? "not a regular file" : "no such file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(def::kMaxDefinitionBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  if (in.bad() || (!in && !in.eof())) {
    problems.Add(path, "cannot read the file");
    return std::nullopt;
  }
  text.resize(std::size_t(in.gcount()));
  return text;
}

const FormClass* FindClass(const std::vector<const FormClass*>& registered,
                           const std::string& name) {
  for (const FormClass* c : registered)
    if (def::EqualsIgnoreCase(c->className, name)) return c;
  return nullptr;
}

std::vector<std::string> ClassNames(const std::vector<const FormClass*>& registered) {
  std::vector<std::string> names;
  for (const FormClass* c : registered) names.push_back(c->className);
  return names;
}

// A registered class's chain with some definitions replaced: copies of the descriptions, each
// copy's parent the copy of its parent, so the builder reads the stand-ins wherever the chain
// reaches them. Fields, handlers and the C++ class stay those of the registered class.
class ReplacedChain {
 public:
  ReplacedChain(const FormClass& cls, const std::map<const FormClass*, StandIn>& standIns) {
    const FormClass* parent = nullptr;
    for (const FormClass* c : cls.Chain()) {
      auto copy = std::make_unique<FormClass>(*c);
      copy->parent = parent;
      if (auto it = standIns.find(c); it != standIns.end()) {
        copy->definitionFile = it->second.path;
        copy->definitionText = it->second.text;
      }
      parent = copy.get();
      copies_.push_back(std::move(copy));
    }
  }
  const FormClass& Class() const { return *copies_.back(); }

 private:
  std::vector<std::unique_ptr<FormClass>> copies_;
};

bool UsesAny(const FormClass& cls, const std::map<const FormClass*, StandIn>& standIns) {
  for (const FormClass* c : cls.Chain())
    if (standIns.count(c)) return true;
  return false;
}

}  // namespace

int CheckDefinitions(const std::vector<std::string>& paths,
                     const std::vector<const FormClass*>& registered, std::ostream& errors) {
  Problems problems(errors);
  std::map<const FormClass*, StandIn> standIns;
  for (const std::string& path : paths) {
    std::optional<std::string> text = ReadFile(path, problems);
    if (!text) continue;
    const def::ReadResult read = def::ReadDefinition(*text, path);
    for (const def::Diagnostic& d : read.errors) problems.Add(d);
    if (!read.ok()) continue;
    const std::string& className = read.root.className;
    const FormClass* cls = FindClass(registered, className);
    if (!cls) {
      problems.Add({read.root.classPos, "no registered form class is named " + className +
                                            def::DidYouMean(className, ClassNames(registered))});
      continue;
    }
    if (auto it = standIns.find(cls); it != standIns.end()) {
      problems.Add({read.root.classPos, "a definition of " + cls->className +
                                            " was already given: " + it->second.path});
      continue;
    }
    standIns[cls] = StandIn{path, std::move(*text)};
  }
  for (const FormClass* cls : registered) {
    if (!UsesAny(*cls, standIns)) continue;
    const ReplacedChain chain(*cls, standIns);
    std::unique_ptr<TForm> form(cls->create(nullptr));
    try {
      form->Load(chain.Class());
      for (const def::Diagnostic& d : form->LoadWarnings()) problems.Warn(d);
    } catch (const FormLoadError& e) {
      for (const def::Diagnostic& d : e.Diagnostics()) problems.Add(d);
    }
  }
  return problems.Count();
}
