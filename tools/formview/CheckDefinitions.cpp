#include "tools/formview/CheckDefinitions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "platform/definitions/Names.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/Stream.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Form.h"

namespace {

// Prints each fault once. A fault in a replaced ancestor shows again in every class derived
// from it, with that class's name in its message; what identifies it is its place. So the
// first class to report at a place reports all it finds there (one place may hold two faults),
// and what later classes report at that place is the same fault seen again.
class Problems {
 public:
  explicit Problems(std::ostream& out) : out_(out) {}
  // What follows comes from the build of another class.
  void NextClass() { ++round_; }
  void Add(const def::Diagnostic& d) {
    if (Print(d)) ++errors_;
  }
  // Printed, but the definition still loads: no failure.
  void Warn(const def::Diagnostic& d) { Print(d); }
  // A file that cannot be read: "PATH: reason", an empty name shown as ''.
  void AddFile(const std::string& path, const std::string& reason) {
    if (path.empty())
      Add(def::Diagnostic{{}, "'': " + reason});
    else
      Add(def::Diagnostic{{path, 0, 0}, reason});
  }
  int Count() const { return errors_; }

 private:
  bool Print(const def::Diagnostic& d) {
    if (d.pos.line > 0) {
      const auto [at, added] =
          firstRound_.try_emplace({d.pos.file.str(), d.pos.line, d.pos.column}, round_);
      if (!added && at->second != round_) return false;
    }
    const std::string line = d.ToString();
    if (!printed_.insert(line).second) return false;
    out_ << line << '\n';
    return true;
  }
  int errors_ = 0;
  int round_ = 0;
  std::ostream& out_;
  std::map<std::tuple<std::string, int, int>, int> firstRound_;  // place -> class that saw it
  std::set<std::string> printed_;
};

// Closes a descriptor when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// The file's text, or nothing after saying why it cannot be read, in the system's words. Reads
// at most one byte past what the reader accepts: a longer file is reported with its own size.
std::optional<std::string> ReadFile(const std::string& path, Problems& problems) {
  // Non-blocking, so a FIFO given by mistake is refused rather than waited on.
  const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  struct stat status {};
  if (file.fd < 0 || fstat(file.fd, &status) != 0) {
    problems.AddFile(path, std::strerror(errno));
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    problems.AddFile(path, "not a regular file");
    return std::nullopt;
  }
  std::string text(def::kMaxDefinitionBytes + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t got = read(file.fd, text.data() + size, text.size() - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      problems.AddFile(path, std::strerror(errno));
      return std::nullopt;
    }
    size += std::size_t(got);
  }
  text.resize(size);
  if (size > def::kMaxDefinitionBytes) {
    const bool known =
        fstat(file.fd, &status) == 0 && std::uintmax_t(status.st_size) > def::kMaxDefinitionBytes;
    problems.Add({{path, 1, 1},
                  def::DefinitionTooLarge(
                      known ? std::to_string(status.st_size) + " bytes"
                            : "more than " + std::to_string(def::kMaxDefinitionBytes) + " bytes")});
    return std::nullopt;
  }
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

bool UsesAny(const FormClass& cls, const std::map<const FormClass*, StandIn>& standIns) {
  for (const FormClass* c : cls.Chain())
    if (standIns.count(c)) return true;
  return false;
}

}  // namespace

ReplacedChain::ReplacedChain(const FormClass& cls,
                             const std::map<const FormClass*, StandIn>& standIns) {
  const FormClass* parent = nullptr;
  for (const FormClass* c : cls.Chain()) {
    auto copy = std::make_unique<FormClass>(*c);
    copy->parent = parent;
    if (auto it = standIns.find(c); it != standIns.end()) {
      copy->definitionFile = it->second.path;
      copy->definitionText = it->second.stream;
    }
    parent = copy.get();
    copies_.push_back(std::move(copy));
  }
}

int CheckDefinitions(const std::vector<std::string>& paths,
                     const std::vector<const FormClass*>& registered, std::ostream& errors,
                     std::map<const FormClass*, StandIn>* accepted) {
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
    // What the build embeds: the checked text compiled, so the check builds what programs build.
    std::string stream = def::WriteStream(read.root);
    standIns[cls] = StandIn{path, std::move(*text), std::move(stream)};
  }
  // Ancestors first: a fault in a replaced definition is then reported in the words of the
  // class that definition belongs to.
  std::vector<const FormClass*> affected;
  for (const FormClass* cls : registered)
    if (UsesAny(*cls, standIns)) affected.push_back(cls);
  std::stable_sort(affected.begin(), affected.end(), [](const FormClass* a, const FormClass* b) {
    return a->Chain().size() < b->Chain().size();
  });
  for (const FormClass* cls : affected) {
    problems.NextClass();
    const ReplacedChain chain(*cls, standIns);
    std::unique_ptr<TForm> form(cls->create(nullptr));
    try {
      form->Load(chain.Class());
      for (const def::Diagnostic& d : form->LoadWarnings()) problems.Warn(d);
    } catch (const FormLoadError& e) {
      for (const def::Diagnostic& d : e.Diagnostics()) problems.Add(d);
    }
  }
  if (accepted) *accepted = std::move(standIns);
  return problems.Count();
}
