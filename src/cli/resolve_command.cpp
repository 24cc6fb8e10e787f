// hexlor-cli resolve
#include "cli/commands.h"
#include "core/data/utilities.h"

namespace hexlor::cli {

int Resolve(const Arguments& args, Context& context) {
  CUtilites utilities(context.settings, context.prompts);
  utilities.ReadLocations();
  if (args.Has("--game-dir")) {
    // A data folder derived from the stored game folder follows the one given here.
    utilities.gamePath = args.Value("--game-dir");
    if (utilities.ReadRegistryString(kEditorKey, "DataPath").empty()) {
      utilities.dataPath = utilities.gamePath + "\\data";
    }
  }
  if (args.Has("--data-dir")) utilities.dataPath = args.Value("--data-dir");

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
