// formview: for people who build forms on the library.
//   formview [--title T] TFClass out.png  renders a form of a registered class, as the program
//                                         creates and shows it, to a PNG of its client area
//                                         (out.png - for standard output)
//   formview [--title T] --render FILE.form out.png
//                                         the same for the form a definition file describes:
//                                         in place of the definition of the class its header
//                                         names, or a plain form (`object FDemo: TForm`)
//   formview --list                       the registered form classes, one a line
//   formview --tree TFClass               the merged definition of a form class
//   formview --check FILE.form...         checks definitions that stand in for those of the
//                                         classes their headers name; problems go to stderr as
//                                         FILE:LINE:COLUMN: message
//   formview --classes                    the table of classes and properties definitions may use
//   formview --preview FILE.form          shows the form FILE stands in for, in a window that
//                                         follows each save of the file, until it is closed
// Exit status: 0 done, 1 what was asked failed (unknown class, broken definition, unwritable
// file or standard output), 2 a wrong command line (for --preview also a file that cannot be
// read or names no registered class). Runs on Qt's offscreen platform but for --preview: the
// build runs it, and images must not depend on the screen of whoever runs it.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/UMenu.h"
#include "forms/StandardForms.h"
#include "platform/definitions/Names.h"
#include "platform/definitions/TreePrinter.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "tools/formview/CheckDefinitions.h"
#include "tools/formview/Preview.h"
#include "tools/formview/RenderForm.h"
#include "tools/formview/StandardOutput.h"
#include "tools/formview/ToolEnvironment.h"

namespace {

constexpr const char* kUsage =
    "usage: formview [--title TITLE] TFClass OUT.png   render a form class to a PNG (- for "
    "standard output)\n"
    "       formview [--title TITLE] --render FILE.form OUT.png\n"
    "                                                 render the form a definition file "
    "describes\n"
    "       formview --list                           list the registered form classes\n"
    "       formview --tree TFClass                   print a class's merged definition\n"
    "       formview --check FILE.form...             check definitions in place of the "
    "shipped ones\n"
    "       formview --classes                        print the table of classes and "
    "properties\n"
    "       formview --preview FILE.form              show the form a definition stands for, "
    "following its saves\n";

int Usage(const std::string& problem) {
  std::cerr << "formview: " << problem << '\n' << kUsage;
  return 2;
}

std::vector<const FormClass*> RegisteredFormClasses() {
  std::vector<const FormClass*> all = StandardFormClasses();
  for (const FormClass* c : ProgramFormClasses()) all.push_back(c);
  return all;
}

const FormClass* FindFormClass(const std::string& name) {
  std::vector<std::string> names;
  for (const FormClass* c : RegisteredFormClasses()) {
    if (def::EqualsIgnoreCase(c->className, name)) return c;
    names.push_back(c->className);
  }
  std::cerr << "formview: no registered form class is named " << def::Printable(name)
            << def::DidYouMean(name, names) << "; formview --list shows them\n";
  return nullptr;
}

int Tree(const FormClass& cls) {
  try {
    WriteOut(def::PrintTree(MergedDefinition(cls)));
    return 0;
  } catch (const FormLoadError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}

int Run(const std::vector<std::string>& args) {
  const std::string first = args.empty() ? "" : args[0];
  if (first == "--help" || first == "-h") {
    if (args.size() != 1) return Usage(first + " takes no arguments");
    WriteOut(kUsage);
    return 0;
  }
  if (first == "--classes" && args.size() == 1) {
    WriteOut(DescribeClasses(StandardClasses()));
    return 0;
  }
  if (first == "--list" && args.size() == 1) {
    for (const FormClass* c : RegisteredFormClasses()) WriteOut(c->className + '\n');
    return 0;
  }
  if (first == "--tree") {
    if (args.size() != 2) return Usage("--tree takes one form class");
    const FormClass* cls = FindFormClass(args[1]);
    return cls ? Tree(*cls) : 1;
  }
  if (first == "--check") {
    if (args.size() < 2) return Usage("--check takes one or more definition files");
    const std::vector<std::string> paths(args.begin() + 1, args.end());
    return CheckDefinitions(paths, RegisteredFormClasses(), std::cerr) == 0 ? 0 : 1;
  }
  // Rendering: [--title TITLE] TFClass OUT.png
  std::size_t at = 0;
  if (first == "--title") {
    if (args.size() < 2) return Usage("--title takes a title");
    Application.SetTitle(args[1]);
    at = 2;
  }
  if (args.size() > at && args[at] == "--render") {
    if (args.size() - at != 3 || args[at + 1].starts_with("-"))
      return Usage("--render takes a definition file and an image file");
    return RenderDefinitionFile(args[at + 1], args[at + 2], RegisteredFormClasses(), std::cerr);
  }
  if (args.size() - at != 2 || args[at].starts_with("-"))
    return Usage(args.empty() ? "nothing to do" : "unexpected arguments");
  const FormClass* cls = FindFormClass(args[at]);
  return cls ? RenderForm(*cls, args[at + 1], std::cerr) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  HoldStandardDescriptors();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The preview is for a person at a screen: it uses the window system it is started in.
  if (!args.empty() && args[0] == "--preview") {
    if (args.size() != 2 || args[1].starts_with("-"))
      return Usage("--preview takes one definition file");
    Application.SetTitle(TitleFromProgramPath(PADRAO_PROGRAM_FILE_NAME));
    return PreviewDefinition("formview", args[1], RegisteredFormClasses());
  }
  UseOffscreenPlatform();
  const RuntimeDirectory runtimeDirectory;
  // Rendered as the program shows them: the title is the one the program takes from its own
  // file name, unless --title gives another.
  Application.SetTitle(TitleFromProgramPath(PADRAO_PROGRAM_FILE_NAME));
  Application.Initialize();
  int status = Run(args);
  Application.Shutdown();
  // Output lost on the way turns what would have succeeded into a failure.
  if (!FinishOutput(std::cerr) && status == 0) status = 1;
  return status;
}
