// hexlor-cli render: one elevation of a map drawn as the editor's map view draws it.
#include <algorithm>
#include <array>

#include "cli/commands.h"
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

// Everything the editor can draw lies well inside this world rectangle (the tile and hex
// grids with room for tall images); --whole never renders more than it.
constexpr Rect kWorldFrame{-512, -608, 8512, 4112};

struct RenderOptions {
  std::string elevation;  // as given; "" for the map's lowest elevation
  std::int32_t viewX = MapView::kStartX;
  std::int32_t viewY = MapView::kStartY;
  int width = MapView::kWidth;
  int height = MapView::kHeight;
  std::array<bool, kLayerCount> layers = MapView{}.layerVisible;
  bool whole = false;
  bool grids = false;
  int zoomStep = ViewTransform::kUnscaledStep;
  std::string output;
};

bool ParseLayers(const std::string& list, std::array<bool, kLayerCount>& layers) {
  layers.fill(false);
  std::size_t begin = 0;
  while (begin <= list.size()) {
    const std::size_t end = std::min(list.find(',', begin), list.size());
    const std::string name = list.substr(begin, end - begin);
    const auto known = std::find(std::begin(kLayerNames), std::end(kLayerNames), name);
    if (known == std::end(kLayerNames)) return false;
    layers[known - std::begin(kLayerNames)] = true;
    begin = end + 1;
  }
  return true;
}

bool SizeFits(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= DrawingDevice::kMaxSide &&
         height <= DrawingDevice::kMaxSide && width * height <= DrawingDevice::kMaxArea;
}

// Reads the options; false with the reason on stderr.
bool ParseOptions(const Arguments& args, RenderOptions& options, Context& context) {
  auto refuse = [&](const std::string& why) {
    context.err << "hexlor-cli: " << why << '\n';
    return false;
  };
  if (!args.Has("-o")) return refuse("-o PNG is required");
  options.output = args.Value("-o");
  options.whole = args.Has("--whole");
  if (options.whole && (args.Has("--view") || args.Has("--size"))) {
    return refuse("--whole chooses the view and the size itself");
  }
  options.elevation = args.Value("-e");
  if (args.Has("--view") && !ParsePair(args.Value("--view"), ',', options.viewX, options.viewY)) {
    return refuse("--view takes X,Y: the world point at the view's top-left corner");
  }
  if (args.Has("--size") && (!ParsePair(args.Value("--size"), 'x', options.width, options.height) ||
                             !SizeFits(options.width, options.height))) {
    return refuse("--size takes WxH, each 1 to " + std::to_string(DrawingDevice::kMaxSide));
  }
  if (args.Has("--zoom")) {
    std::int32_t percent = 0;
    const auto& steps = ViewTransform::kZoomPercent;
    const auto step = std::find(steps.begin(), steps.end(), ParseInt(args.Value("--zoom"), percent) ? percent : 0);
    if (step == steps.end()) return refuse("--zoom takes 25, 50, 75, 100, 150, 200, 300 or 400");
    options.zoomStep = static_cast<int>(step - steps.begin());
  }
  options.grids = args.Has("--grids");
  if (args.Has("--layers") && !ParseLayers(args.Value("--layers"), options.layers)) {
    return refuse(
        "--layers takes a comma-separated list of items, critters, scenery, walls,\n"
        "floor, misc, roof, blockers, scrollblockers");
  }
  return true;
}

// The world rectangle --whole renders: everything drawn on the elevation, within reason.
Rect WholeExtent(MapRenderer& renderer, const MapView& view) {
  const Rect extent = renderer.WorldExtent(view);
  return {std::max(extent.left, kWorldFrame.left), std::max(extent.top, kWorldFrame.top),
          std::min(extent.right, kWorldFrame.right), std::min(extent.bottom, kWorldFrame.bottom)};
}

}  // namespace

int Render(const Arguments& args, Context& context) {
  RenderOptions options;
  if (!ParseOptions(args, options, context)) return kExitRefused;
  CliWorkspace cli(args, context);
  if (!cli.Init(context)) return kExitRefused;
  const std::string& path = args.Positionals()[0];
  std::string problem;
  const std::unique_ptr<MapDocument> document = MapDocument::Open(path, cli.workspace, problem);
  if (!document) {
    context.err << "hexlor-cli: " << path << " is refused: " << problem << '\n';
    return kExitRefused;
  }
  int elevation = document->header->PresentElevations().front();
  if (args.Has("-e") && !ParseMapElevation(options.elevation, *document->header, elevation, context)) {
    return kExitRefused;
  }
  document->LoadPrototypes(cli.progress);
  document->LoadImages(cli.progress);

  MapRenderer renderer(cli.workspace, *document);
  MapView view;
  view.elevation = elevation;
  view.layerVisible = options.layers;
  view.hexGrid = view.tileGrid = options.grids;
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
    options.width = view.ScaledLength(extent.Width());
    options.height = view.ScaledLength(extent.Height());
    if (!SizeFits(options.width, options.height)) {
      context.err << "hexlor-cli: the whole elevation is too large at this zoom\n";
      return kExitRefused;
    }
  }
  // The view's size, with the chosen top-left corner kept (a resize keeps the centre).
  const std::int32_t left = view.viewX;
  const std::int32_t top = view.viewY;
  view.Resize(options.width, options.height);
  view.viewX = left;
  view.viewY = top;
  Surface surface(options.width, options.height);
  renderer.RedrawMap(view, surface, true);
  if (!SavePng(surface, options.output)) {
    context.err << "hexlor-cli: cannot write " << options.output << '\n';
    return kExitFailed;
  }
  context.out << "wrote " << options.output << ": " << options.width << "x" << options.height
              << " of elevation " << view.elevation << " from world " << view.viewX << ","
              << view.viewY << '\n';
  return kExitOk;
}

}  // namespace hexlor::cli
