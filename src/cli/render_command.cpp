// hexlor-cli render: one elevation of a map drawn as the editor's map view draws it.
#include <algorithm>
#include <array>

#include "cli/command_set.h"
#include "cli/game_options.h"
#include "cli/number_options.h"
#include "cli/png_output.h"
#include "core/map/map_document.h"
#include "core/view/map_renderer.h"

namespace hexlor::cli {
namespace {

// The names of the layer switches, in switch order.
constexpr const char* kLayerNames[kLayerCount] = {
    "items", "critters", "scenery", "walls", "floor", "misc", "roof", "blockers", "scrollblockers"};
// The names of the overlays of the game's rules, in the order ParseOverlays sets them.
constexpr const char* kOverlayNames[] = {"blocking", "reach", "light", "exits", "scripts"};

// Everything the editor can draw lies well inside this world rectangle (the tile and hex
// grids with room for tall images); --whole never renders more than it.
constexpr Rect kWorldFrame{-512, -608, 8512, 4112};

// The words of the command line, as CLI11 binds them.
struct RenderArguments {
  // The raw option values; each optional stays empty when its option is absent, and ParseOptions
  // turns them into RenderOptions.
  GameOptions game;
  std::string map;
  std::string output;
  std::optional<int> elevation;  // the map's lowest elevation when not given
  std::optional<std::string> view;
  std::optional<std::string> size;
  std::optional<std::string> layers;
  std::optional<int> zoom;
  std::optional<std::string> overlays;
  std::optional<int> ambient;
  bool whole = false;
  bool grids = false;
};

// What to draw, checked.
struct RenderOptions {
  // Defaults are the editor's own starting view and size.
  std::int32_t viewX = MapView::kStartX;
  std::int32_t viewY = MapView::kStartY;
  int width = MapView::kWidth;
  int height = MapView::kHeight;
  // Copies the layer visibility of a default MapView, so layers not listed in --layers keep no
  // special case.
  std::array<bool, kLayerCount> layers = MapView{}.layerVisible;
  bool whole = false;
  bool grids = false;
  // An index into ViewTransform::kZoomPercent, not a percentage.
  int zoomStep = ViewTransform::kUnscaledStep;
  RuleOverlays overlays;
};

// Sets chosen[i] for each name of a comma-separated list that is names[i]; false when the list
// holds another name.
template <std::size_t N>
bool ParseNames(const std::string& list, const char* const (&names)[N], std::array<bool, N>& chosen) {
  // Unlisted names are switched off, and a repeated name simply stays on. An empty list or an
  // empty piece, as in "items,", matches no name and is refused.
  chosen.fill(false);
  std::size_t begin = 0;
  while (begin <= list.size()) {
    const std::size_t end = std::min(list.find(',', begin), list.size());
    const std::string name = list.substr(begin, end - begin);
    const auto known = std::find(std::begin(names), std::end(names), name);
    if (known == std::end(names)) return false;
    chosen[static_cast<std::size_t>(known - std::begin(names))] = true;
    begin = end + 1;
  }
  return true;
}

// The overlays of a list of their names; --ambient goes with light only.
bool ParseOverlays(const RenderArguments& args, RuleOverlays& overlays, std::string& why) {
  // Zero-initialised, so every overlay is off when --overlays is absent.
  std::array<bool, std::size(kOverlayNames)> on{};
  if (args.overlays && !ParseNames(*args.overlays, kOverlayNames, on)) {
    why = "--overlays takes a comma-separated list of blocking, reach, light, exits, scripts";
    return false;
  }
  // The pointers follow the order of kOverlayNames, so on[i] switches the overlay named
  // kOverlayNames[i].
  bool* const switches[] = {&overlays.blocking, &overlays.reach, &overlays.light, &overlays.exits,
                            &overlays.scripts};
  for (std::size_t i = 0; i < on.size(); ++i) *switches[i] = on[i];
  overlays.ambientPercent = args.ambient.value_or(RuleOverlays::kDefaultAmbient);
  // --ambient without the light overlay is refused even when its value is in range.
  if (args.ambient && !overlays.light) {
    why = "--ambient goes with the light overlay only";
    return false;
  }
  // Also checks the default ambient value.
  if (overlays.ambientPercent < 0 || overlays.ambientPercent > 100) {
    why = "--ambient takes a percentage from 0 to 100";
    return false;
  }
  return true;
}

// Takes int64 so the area cannot overflow: 40000x40000 is 1.6e9, which fits. Each side must lie in
// 1..kMaxSide and the area must be at most kMaxArea.
bool SizeFits(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= DrawingDevice::kMaxSide &&
         height <= DrawingDevice::kMaxSide && width * height <= DrawingDevice::kMaxArea;
}

// Checks the options; false with the reason on stderr.
bool ParseOptions(const RenderArguments& args, RenderOptions& options, Context& context) {
  // refuse returns false, so return refuse(...) reports the reason and fails the parse.
  auto refuse = [&](const std::string& why) {
    context.err << "hexlor-cli: " << why << '\n';
    return false;
  };
  options.whole = args.whole;
  // --whole derives the corner and the size from the drawn extent, so giving either of them as
  // well is refused.
  if (options.whole && (args.view || args.size)) {
    return refuse("--whole chooses the view and the size itself");
  }
  if (args.view && !ParsePair(*args.view, ',', options.viewX, options.viewY)) {
    return refuse("--view takes X,Y: the world point at the view's top-left corner");
  }
  // The size separator is 'x', as in 640x480; each side is checked by SizeFits.
  if (args.size && (!ParsePair(*args.size, 'x', options.width, options.height) ||
                    !SizeFits(options.width, options.height))) {
    return refuse("--size takes WxH, each 1 to " + std::to_string(DrawingDevice::kMaxSide));
  }
  if (args.zoom) {
    // Only the exact percentages in kZoomPercent are accepted; the index of the match is stored.
    const auto& steps = ViewTransform::kZoomPercent;
    const auto step = std::find(steps.begin(), steps.end(), *args.zoom);
    if (step == steps.end()) return refuse("--zoom takes 25, 50, 75, 100, 150, 200, 300 or 400");
    options.zoomStep = static_cast<int>(step - steps.begin());
  }
  options.grids = args.grids;
  if (args.layers && !ParseNames(*args.layers, kLayerNames, options.layers)) {
    return refuse(
        "--layers takes a comma-separated list of items, critters, scenery, walls,\n"
        "floor, misc, roof, blockers, scrollblockers");
  }
  std::string why;
  // ParseOverlays leaves its reason in why, and refuse prints it.
  if (!ParseOverlays(args, options.overlays, why)) return refuse(why);
  return true;
}

// The world rectangle --whole renders: everything drawn on the elevation, within reason.
Rect WholeExtent(MapRenderer& renderer, const MapView& view) {
  // Clipped to kWorldFrame; an extent lying wholly outside the frame clips to an empty rectangle,
  // which Render refuses.
  const Rect extent = renderer.WorldExtent(view);
  return {std::max(extent.left, kWorldFrame.left), std::max(extent.top, kWorldFrame.top),
          std::min(extent.right, kWorldFrame.right), std::min(extent.bottom, kWorldFrame.bottom)};
}

// Checks run in order of cost: options first, then the workspace, then the map and its elevation.
// Prototypes and images are loaded only after all of these pass.
int Render(const RenderArguments& args, Context& context) {
  RenderOptions options;
  if (!ParseOptions(args, options, context)) return kExitRefused;
  CliWorkspace cli(args.game, context);
  if (!cli.Init(context)) return kExitRefused;
  const std::string& path = args.map;
  std::string problem;
  const std::unique_ptr<MapDocument> document = MapDocument::Open(path, cli.workspace, problem);
  if (!document) {
    context.err << "hexlor-cli: " << path << " is refused: " << problem << '\n';
    return kExitRefused;
  }
  // Without -e, the first present elevation is drawn.
  int elevation = document->header->PresentElevations().front();
  if (args.elevation &&
      !CheckMapElevation(*args.elevation, *document->header, elevation, context)) {
    return kExitRefused;
  }
  // Prototypes are loaded before images, and missing images are reported only after both have
  // loaded.
  document->LoadPrototypes(cli.progress);
  document->LoadImages(cli.progress);
  ReportMissingImages(*cli.workspace.frames, context);

  MapRenderer renderer(cli.workspace, *document);
  MapView view;
  view.elevation = elevation;
  view.layerVisible = options.layers;
  view.hexGrid = view.tileGrid = options.grids;
  view.rules = options.overlays;
  // The view origin is assigned after the zoom step, so the chosen corner is what the view ends up
  // holding.
  view.SetZoomStep(options.zoomStep, 0, 0);
  view.viewX = options.viewX;
  view.viewY = options.viewY;
  if (options.whole) {
    const Rect extent = WholeExtent(renderer, view);
    if (extent.IsEmpty()) {
      context.err << "hexlor-cli: nothing to draw on elevation " << view.elevation
                  << " with these layers\n";
      return kExitRefused;
    }
    view.viewX = extent.left;
    view.viewY = extent.top;
    // The picture size is the world extent scaled to the chosen zoom step.
    options.width = view.ScaledLength(extent.Width());
    options.height = view.ScaledLength(extent.Height());
    // Checked after scaling, because a larger zoom can push an extent that fits past the size
    // limits.
    if (!SizeFits(options.width, options.height)) {
      context.err << "hexlor-cli: the whole elevation is too large at this zoom\n";
      return kExitRefused;
    }
  }
  // The view's size, with the chosen top-left corner kept (a resize keeps the centre).
  const std::int32_t left = view.viewX;
  const std::int32_t top = view.viewY;
  // Resize moves the view to keep its centre, so the corner saved just above is put back
  // afterwards.
  view.Resize(options.width, options.height);
  view.viewX = left;
  view.viewY = top;
  // The surface has exactly the picture size that SavePng writes out.
  Surface surface(options.width, options.height);
  renderer.RedrawMap(view, surface, true);
  if (!SavePng(surface, args.output)) {
    context.err << "hexlor-cli: cannot write " << args.output << '\n';
    return kExitFailed;
  }
  // Reports the final size and world corner, which for --whole are the derived ones.
  context.out << "wrote " << args.output << ": " << options.width << "x" << options.height
              << " of elevation " << view.elevation << " from world " << view.viewX << ","
              << view.viewY << '\n';
  return kExitOk;
}

}  // namespace

void AddRenderCommand(CommandSet& commands) {
  // Shared with the run lambda, so CLI11 can fill the arguments before Render reads them.
  auto args = std::make_shared<RenderArguments>();
  CLI::App& command = AddGameCommand(
      commands, "render",
      "render [--game-dir DIR] [--data-dir DIR] MAP [-e N] [--view X,Y] [--size WxH] "
      "[--layers LIST] [--zoom PERCENT] [--grids] [--overlays LIST [--ambient PERCENT]] [--whole] "
      "-o PNG",
      "Draws elevation N (default the map's lowest) of a map as the editor's map view draws it\n"
      "and writes it as PNG. --view is the world point at the top-left corner (default\n"
      "3640,1560, where the editor starts), --size the picture's size (default 640x480). --whole\n"
      "draws everything on the elevation instead. LIST names the layers shown, comma-separated,\n"
      "from items, critters, scenery, walls, floor, misc, roof, blockers, scrollblockers\n"
      "(default: all but blockers and scrollblockers). --zoom is one of the editor's zoom\n"
      "steps, 25, 50, 75, 100 (default), 150, 200, 300 or 400; --grids draws the hex and the\n"
      "tile grid. --overlays draws what the game will do, comma-separated from blocking (hexes\n"
      "walkers cannot enter, doors apart), reach (what walkers reach from the player start),\n"
      "light (a preview of the game's lighting at --ambient PERCENT, 0 to 100, default 30),\n"
      "exits (where exit grids, stairs and ladders lead) and scripts (spatial scripts and the\n"
      "player start).\n",
      args->game,
      [args](Context& context) { return Render(*args, context); });
  command.add_option("MAP", args->map, "the map file")->required();
  command.add_option("-o", args->output, "the picture to write")->type_name("PNG")->required();
  command.add_option("-e", args->elevation, "the elevation to draw")->type_name("N");
  command.add_option("--view", args->view, "the world point at the top-left corner")
      ->type_name("X,Y");
  command.add_option("--size", args->size, "the picture's size")->type_name("WxH");
  command.add_option("--layers", args->layers, "the layers to draw")->type_name("LIST");
  command.add_option("--zoom", args->zoom, "the zoom step in percent")->type_name("PERCENT");
  command.add_flag("--grids", args->grids, "draw the hex and the tile grid");
  command.add_option("--overlays", args->overlays, "what the game will do, drawn over the map")
      ->type_name("LIST");
  command.add_option("--ambient", args->ambient, "the light overlay's ambient light in percent")
      ->type_name("PERCENT");
  command.add_flag("--whole", args->whole, "draw everything on the elevation");
}

}  // namespace hexlor::cli
