/*
 * Runs CheckDefinitions over the named files while the window system is up, and turns its problem
 * count into an exit status.
 */
#include "tools/formview/CheckMain.h"

#include <iostream>
#include <string>

#include "platform/widgets/Application.h"
#include "tools/formview/CheckDefinitions.h"
#include "tools/formview/ToolEnvironment.h"

int RunDefinitionCheck(int argc, char** argv, const std::vector<const FormClass*>& classes) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FILE.form...\n";
    return 2;
  }
  UseOffscreenPlatform();
  // Outlives Shutdown, being destroyed only on return.
  const RuntimeDirectory runtimeDirectory;
  Application.Initialize();
  const int problems =
      CheckDefinitions(std::vector<std::string>(argv + 1, argv + argc), classes, std::cerr);
  Application.Shutdown();
  // Not the count itself: an exit status keeps eight bits, so 256 problems would read as 0.
  return problems == 0 ? 0 : 1;
}
