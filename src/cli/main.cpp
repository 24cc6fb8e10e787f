#include <iostream>

#include "cli/cli.h"
#include "core/platform/environment.h"
#include "core/platform/process.h"
#include "qt/qt_settings_store.h"

int main(int argc, char** argv) {
  // A closed pipe is a failed write, which the commands report with exit status 1.
  hexlor::IgnoreBrokenPipe();
  hexlor::QtSettingsStore settings;
  hexlor::cli::StderrPrompts prompts(std::cerr);
  hexlor::cli::Context context{std::cout, std::cerr, settings, prompts,
                               hexlor::StandardErrorIsTerminal()};
  return hexlor::cli::Run(std::vector<std::string>(argv + 1, argv + argc), context);
}
