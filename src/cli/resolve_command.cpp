// hexlor-cli resolve
#include "cli/commands.h"
#include "cli/game_options.h"
#include "core/data/utilities.h"

namespace hexlor::cli {

int Resolve(const Arguments& args, Context& context) {
  CUtilites utilities(context.settings, context.prompts);
  ReadLocations(utilities, args);

  const std::string& name = args.Positionals()[0];
  const ResourceHandle handle = utilities.OpenResource(name);
  if (handle == kInvalidResource) {
    context.err << "hexlor-cli: \"" << name << "\" is found nowhere (data folder \""
                << utilities.dataPath << "\", game folder \"" << utilities.gamePath << "\")\n";
    return kExitRefused;
  }
  std::uint32_t high = 0;
  const std::uint64_t size = utilities.ResourceSize(handle, &high) | (std::uint64_t{high} << 32);
  context.out << name << ": " << utilities.ResourceSource(handle) << ", " << size << " bytes\n";
  utilities.CloseResource(handle);
  return kExitOk;
}

}  // namespace hexlor::cli
