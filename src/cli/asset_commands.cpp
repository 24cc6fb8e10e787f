// hexlor-cli frm | pro | lst | workspace: the game's assets as the editor reads them.
#include <filesystem>
#include <iomanip>

#include "cli/command_set.h"
#include "cli/game_options.h"
#include "cli/png_output.h"
#include "core/assets/frame.h"
#include "core/assets/palette.h"

namespace hexlor::cli {
namespace {

// Eight uppercase hex digits padded with zeros, so 255 prints as "0x000000FF".
std::string Hex(std::uint32_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
  return out.str();
}

// Opens NAME as a file of the file system when there is one (through files, whose data
// folder becomes the file's folder), else as a game resource; source tells which was used.
ResourceHandle OpenImage(const std::string& name, CUtilites& game, CUtilites& files,
                         CUtilites*& source) {
  std::error_code code;
  // The error_code overload makes an unreadable or missing path count as no file instead of
  // throwing, so the name falls through to the game's resources.
  if (std::filesystem::is_regular_file(name, code)) {
    const std::filesystem::path path(name);
    // A bare file name has an empty parent, so "." makes the current folder the data folder; the
    // resource is then opened by its file name alone.
    files.dataPath = path.parent_path().empty() ? "." : path.parent_path().string();
    source = &files;
    return files.OpenResource(path.filename().string());
  }
  source = &game;
  return game.OpenResource(name);
}

// Prints the sheet's size, then per direction its shift and each frame's size and its place in the
// sheet.
void PrintFrames(const CFrame& image, std::ostream& out) {
  out << "directions: " << image.Directions()
      << "\nframes per direction: " << image.FramesPerDirection() << "\nsheet: "
      << image.SheetWidth() << "x" << image.SheetHeight() << '\n';
  for (std::uint16_t d = 0; d < image.Directions(); ++d) {
    out << "direction " << d << ": shift " << image.ShiftX(d) << "," << image.ShiftY(d) << '\n';
    for (std::uint16_t f = 0; f < image.FramesPerDirection(); ++f) {
      out << "  frame " << f << ": " << image.FrameWidth(d, f) << "x" << image.FrameHeight(d, f)
          << " at " << image.SheetX(d, f) << "," << image.SheetY(d, f) << '\n';
    }
  }
}

struct FrmOptions {
  GameOptions game;
  std::string name;
  std::string output;
};

struct ProOptions {
  GameOptions game;
  std::string type;
  std::string index;
};

struct LstOptions {
  GameOptions game;
  std::string list;
  std::string kind = "art";
};

// The palette must load first because CFrame decodes through it. The image is decoded through
// whichever utilities opened the handle, since a handle belongs to the utilities that opened it.
int Frm(const FrmOptions& options, Context& context) {
  const std::string& name = options.name;
  CUtilites game(context.settings, context.prompts);
  ReadLocations(game, options.game);
  CPal palette(game);
  if (palette.failed) {
    context.err << "hexlor-cli: the game's palette (color.pal) is found nowhere\n";
    return kExitRefused;
  }
  CUtilites files(context.settings, context.prompts);
  CUtilites* source = nullptr;
  const ResourceHandle handle = OpenImage(name, game, files, source);
  if (handle == kInvalidResource) {
    context.err << "hexlor-cli: \"" << name << "\" is found nowhere\n";
    return kExitRefused;
  }
  DrawingDevice device;
  CFrame image(palette);
  image.Decode(*source, handle, name, &device);
  if (!image.IsLoaded()) {
    context.err << "hexlor-cli: \"" << name
                << "\" is not a readable FRM image (frames outside its data, no frames, or a "
                   "sheet too large)\n";
    return kExitRefused;
  }
  // The PNG is written before anything is printed, so a failed write prints no frame list and
  // exits with kExitFailed.
  if (!SavePng(*image.SheetSurface(), options.output)) {
    context.err << "hexlor-cli: cannot write " << options.output << '\n';
    return kExitFailed;
  }
  PrintFrames(image, context.out);
  return kExitOk;
}

int Pro(const ProOptions& options, Context& context) {
  const int type = ParseType(options.type, kObjectTypes);
  const std::string& indexText = options.index;
  unsigned long index = 0;
  // The digit check runs before stoul, so stoul never sees a sign or a letter. The assignment
  // inside the condition makes zero and anything above 0xFFFF fail, which keeps the uint16 cast
  // below lossless.
  if (type < 0 || indexText.empty() ||
      indexText.find_first_not_of("0123456789") != std::string::npos ||
      (index = std::stoul(indexText)) == 0 || index > 0xFFFF) {
    context.err << "hexlor-cli: TYPE is 0..5 or items, critters, scenery, walls, tiles, misc; "
                   "INDEX is 1..65535\n";
    return kExitRefused;
  }
  CliWorkspace cli(options.game, context);
  if (!cli.Init(context)) return kExitRefused;
  Workspace& workspace = cli.workspace;
  workspace.prototypes->LoadPro(type, static_cast<std::uint16_t>(index), 0);
  const CPro* pro = workspace.prototypes->Slot(type, index);
  if (pro == nullptr || !pro->IsLoaded()) {
    // The reason shown is the last line the workspace log wrote while loading.
    context.err << "hexlor-cli: prototype " << index << " of " << TypeName(type)
                << " cannot be loaded: " << cli.LogLines().back() << '\n';
    return kExitRefused;
  }
  // Prototype indexes start at 1 while the list starts at 0, hence index - 1. The description is
  // the message right after the name, at TextId + 1.
  context.out << "path: proto\\" << TypeName(type) << "\\"
              << workspace.lists->ProtoList(type)[index - 1] << "\nsize: " << pro->Size()
              << "\nTextId: " << pro->TextId() << "\nFid: " << Hex(pro->Fid())
              << "\nArtIndex: " << pro->ArtIndex() << "\nFlags: " << Hex(pro->Flags())
              << "\nSubtype: " << pro->Subtype() << "\nInvenArtIndex: " << pro->InvenArtIndex()
              << "\nname: " << workspace.MessageText(type, pro->TextId())
              << "\ndescription: " << workspace.MessageText(type, pro->TextId() + 1) << '\n';
  return kExitOk;
}

int Lst(const LstOptions& options, Context& context) {
  const std::string& which = options.list;
  const std::string& kind = options.kind;
  const bool scripts = which == "scripts";
  // The scripts list has no type, so 0 only gets past the check below.
  const int type = scripts ? 0 : ParseType(which, kArtTypes);
  // Proto lists exist only for the object types, so a proto request with an art-only type such as
  // intrface is refused.
  if (type < 0 || (kind != "art" && kind != "proto") ||
      (!scripts && kind == "proto" && type >= kObjectTypes)) {
    context.err << "hexlor-cli: use TYPE (items .. intrface or 0..7) with art, TYPE (items .. "
                   "misc) with proto, or scripts\n";
    return kExitRefused;
  }
  CUtilites game(context.settings, context.prompts);
  ReadLocations(game, options.game);
  NoProgress progress;
  const CListFiles lists(game, progress);
  const TextList& list = scripts ? lists.ScriptList()
                         : kind == "art" ? lists.ArtList(type)
                                         : lists.ProtoList(type);
  // Art lines are numbered by art index from 0, prototype lines by prototype index from 1,
  // script lines by their entry number from 0.
  const int first = !scripts && kind == "proto" ? 1 : 0;
  // With first = 1 the proto list's first line prints as 1, matching the INDEX that pro takes.
  for (std::size_t line = 0; line < list.size(); ++line) {
    context.out << first + static_cast<long>(line) << '\t' << list[line] << '\n';
  }
  return kExitOk;
}

// The log lines are printed whether or not loading succeeds, so a failing step shows what was
// loaded before it.
int WorkspaceCommand(const GameOptions& options, Context& context) {
  CliWorkspace cli(options, context);
  const bool ok = cli.workspace.InitWorkspace();
  for (const std::string& line : cli.LogLines()) context.out << line << '\n';
  return ok ? kExitOk : kExitRefused;
}

}  // namespace

// Each command's options live in a shared_ptr held by its lambda, so the variables the parser
// writes into outlive this function.
void AddAssetCommands(CommandSet& commands) {
  auto frm = std::make_shared<FrmOptions>();
  CLI::App& frmCommand = AddGameCommand(
      commands, "frm", "frm [--game-dir DIR] [--data-dir DIR] NAME -o PNG",
      "Decodes an FRM image, a game resource (\"art\\items\\box.frm\") or a file, through the\n"
      "game's palette and writes its whole sheet (a row of frames per direction) as PNG.\n"
      "Prints the directions, the frames per direction and each frame's size and place.\n",
      frm->game,
      [frm](Context& context) { return Frm(*frm, context); });
  frmCommand.add_option("NAME", frm->name, "a resource name or a file")->required();
  frmCommand.add_option("-o", frm->output, "the picture to write")->type_name("PNG")->required();

  auto pro = std::make_shared<ProOptions>();
  CLI::App& proCommand = AddGameCommand(
      commands, "pro", "pro [--game-dir DIR] [--data-dir DIR] TYPE INDEX",
      "Shows the prototype INDEX (from 1) of TYPE (items .. misc, or 0..5): its file, size,\n"
      "fields, and its name and description from the message files.\n",
      pro->game,
      [pro](Context& context) { return Pro(*pro, context); });
  proCommand.add_option("TYPE", pro->type, "items .. misc, or 0..5")->required();
  proCommand.add_option("INDEX", pro->index, "1..65535")->required();

  auto lst = std::make_shared<LstOptions>();
  CLI::App& lstCommand = AddGameCommand(
      commands, "lst", "lst [--game-dir DIR] [--data-dir DIR] TYPE|scripts [art|proto]",
      "Prints a name list, each line numbered as the editor numbers it: art lists by art index\n"
      "from 0, prototype lists by prototype index from 1, the scripts list by entry number\n"
      "from 0. TYPE is items .. intrface or 0..7; the art list is the default.\n",
      lst->game,
      [lst](Context& context) { return Lst(*lst, context); });
  lstCommand.add_option("LIST", lst->list, "TYPE or scripts")->required();
  // KIND is optional; when it is absent the "art" default from LstOptions stays.
  lstCommand.add_option("KIND", lst->kind, "art (the default) or proto");

  // The workspace command takes no words beyond the game's location options.
  auto workspace = std::make_shared<GameOptions>();
  AddGameCommand(
      commands, "workspace", "workspace [--game-dir DIR] [--data-dir DIR]",
      "Loads the game's data as the editor does before it opens a map, and prints the log\n"
      "lines that writes. Exit status 2 when a step fails.\n",
      *workspace,
      [workspace](Context& context) { return WorkspaceCommand(*workspace, context); });
}

}  // namespace hexlor::cli
