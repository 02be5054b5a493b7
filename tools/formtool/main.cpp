// formtool: for people who build forms on the library.
//   formtool check FILE.form...   builds every form class with the real reader, merge and
//                                 builder, and reads every given definition; prints problems as
//                                 path:line:column: message and exits 1 when there are any
//   formtool tree TFClass         prints the merged definition of a form class
//   formtool classes              prints the table of classes and properties definitions may use
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/UMenu.h"
#include "forms/StandardForms.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/TreePrinter.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Form.h"

namespace {

std::vector<const FormClass*> AllFormClasses() {
  std::vector<const FormClass*> all = StandardFormClasses();
  for (const FormClass* c : ProgramFormClasses()) all.push_back(c);
  return all;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Diagnostics name a definition by its file name; print the path the caller gave instead, so
// editors can jump to it.
void Print(const def::Diagnostic& d, const std::map<std::string, std::string>& paths) {
  def::Diagnostic shown = d;
  if (auto it = paths.find(d.pos.file); it != paths.end()) shown.pos.file = it->second;
  std::fprintf(stderr, "%s\n", shown.ToString().c_str());
}

int Check(int argc, char** argv) {
  std::map<std::string, std::string> paths;  // file name -> path given
  int problems = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    paths[BaseName(path)] = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
      ++problems;
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    const def::ReadResult read = def::ReadDefinition(text.str(), BaseName(path));
    for (const auto& d : read.errors) Print(d, paths), ++problems;
    bool used = false;
    for (const FormClass* c : AllFormClasses()) used |= c->definitionFile == BaseName(path);
    if (!used) {
      std::fprintf(stderr, "%s:1:1: no form class uses this definition\n", path.c_str());
      ++problems;
    }
  }
  for (const FormClass* c : AllFormClasses()) {
    std::unique_ptr<TForm> form(c->create(nullptr));
    try {
      form->Load(*c);
    } catch (const FormLoadError& e) {
      for (const auto& d : e.Diagnostics()) Print(d, paths), ++problems;
    }
  }
  return problems == 0 ? 0 : 1;
}

int Tree(const std::string& className) {
  for (const FormClass* c : AllFormClasses()) {
    if (c->className != className) continue;
    try {
      std::printf("%s", def::PrintTree(MergedDefinition(*c)).c_str());
      return 0;
    } catch (const FormLoadError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "formtool: no form class named %s\n", className.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "classes") {
    std::printf("%s", DescribeClasses(StandardClasses()).c_str());
    return 0;
  }
  if (command != "check" && !(command == "tree" && argc == 3)) {
    std::fprintf(stderr,
                 "usage: formtool check FILE.form... | formtool tree TFClass | formtool classes\n");
    return 2;
  }
  // Forms are real widgets; no screen is needed to build them.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!getenv("XDG_RUNTIME_DIR")) {
    char dir[] = "/tmp/formtool-XXXXXX";  // Qt wants one; a build has no desktop session
    if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  return command == "check" ? Check(argc, argv) : Tree(argv[2]);
}
