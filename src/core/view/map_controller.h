#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/map_diff_text.h"
#include "core/map/map_document.h"
#include "core/map/object_clip.h"
#include "core/map/prototype_replace.h"
#include "core/platform/surface.h"
#include "core/rules/exit_follow.h"
#include "core/view/map_renderer.h"
#include "core/view/map_view.h"
#include "core/view/map_window_host.h"

namespace hexlor {

// What the object palette offers the draw tools: its tab (0 items .. 5 misc, 4 tiles,
// 6 inventory items) and the entry picked there (-1: none).
struct PaletteChoice {
  int tab = 0;
  int item = -1;
};

enum class MouseButton { kLeft, kRight, kOther };
enum class MapKey { kLeft, kRight, kUp, kDown, kEnter, kDelete, kF5, kOther };

// The mouse tools and keys of the map view: scrolling, selecting tile areas and objects,
// drawing tiles and objects from the palette, moving the selected objects, deleting, and
// the log dump. The window feeds it its events in order (press, moves, click, release) and
// it works on the document and the view state.
class MapController {
 public:
  static constexpr int kKeyStep = 32;

  MapController(Workspace& workspace, MapDocument& document, MapRenderer& renderer,
                MapView& view, Surface& mapSurface, MapWindowHost& host);

  // Where the palette's choice comes from.
  void SetPalette(std::function<PaletteChoice()> palette) { palette_ = std::move(palette); }

  void MouseDown(int x, int y, MouseButton button);
  void MouseMove(int x, int y);
  // The left button went down and came up over the view; acts at the press point.
  void Click();
  void MouseUp(int x, int y, MouseButton button);
  void KeyDown(MapKey key, bool alt);
  // The gesture the buttons made ends without its release: a popup menu took the release, or
  // the view lost the focus. Its step ends (a move drag's), no button counts as held (or every
  // later move would drag on), the hand lets go and the band goes.
  void CancelGesture();
  // Shows the tile and the hex under view point (x, y) in the status bar and makes that hex the
  // cursor's (step 1 and 2 of a mouse move), for a view that zoomed or scrolled under the mouse.
  void ShowPosition(int x, int y);

  // ---- view size, zoom, panning, elevations ----
  // The view follows its panel's size; the world point at its centre stays there.
  void ResizeView(int width, int height);
  // Zoom to a step, or by steps, keeping the world point under view pixel (anchorX, anchorY).
  bool ZoomTo(int step, int anchorX, int anchorY);
  bool ZoomBy(int steps, int anchorX, int anchorY);
  // The largest zoom of at most 100 % that shows all of the elevation, centred on it.
  void FitElevation();
  // Scrolls as a drag of (dx, dy) view pixels does (middle button, wheel); the view's centre
  // stays over the map's grid.
  void PanView(int dx, int dy);
  // Shows another elevation of the map; false when it is the one shown or the map does not
  // have it. The selections stay, as with the mini map.
  bool SetElevation(int elevation);
  // Shows the next elevation the map has above (step 1) or below (step -1) the shown one;
  // false when there is none.
  bool StepElevation(int step);

  // The popup menu of the view.
  bool PropertiesEnabled() const;
  bool DeleteEnabled() const;
  // Deletes the selected objects and fills the selected tile area with the empty tile, as one
  // step; false, and nothing changed, when the objects' deletion was refused (a warning says
  // why).
  bool DeleteSelection();
  // Deletes the selected objects alone (the object list's Delete): a selected tile area stays
  // as it is. False when nothing is selected or the deletion was refused.
  bool DeleteSelectedObjects();
  // The selection as step names give it: "7 objects, floor 3 × 2".
  std::string SelectionName() const;
  // "Set player start here": the hex under view point (x, y) on the shown elevation, the
  // direction kept. Enabled over the hex grid; true when the start moved.
  bool PlayerStartEnabled(int x, int y) const;
  bool SetPlayerStartAt(int x, int y);
  // "Follow": the exit grid, stairs or ladder on the hex under view point (x, y) of the shown
  // elevation (the first in file order); none when there is none.
  std::optional<ExitDestination> ExitAt(int x, int y);
  // Where following that exit leads (see FollowExit); mapPath is the open map's file.
  FollowTarget Follow(const ExitDestination& exit, const std::string& mapPath);
  // Shows a hex of the map in the middle of the view, on its elevation; false when the map has
  // no such elevation or the hex is off the grid.
  bool ShowHex(int elevation, int hex);

  void PickObjectAt(int x, int y);
  void SelectObjectsInRect(int x1, int y1, int x2, int y2);
  void SelectTileArea(int tool, int ax, int ay, int bx, int by);
  // Moves every selected object of the elevation by a hex delta; moves nothing (and answers
  // false) when one of them would leave the 200 x 200 grid or land on hex 0.
  bool MoveSelectedObjects(int dx, int dy);
  void DeselectAllObjects(bool redraw);
  void LogSelectedObjects();

  // ---- selecting many (selection_commands.cpp) ----
  // Each works on the objects of the shown elevation that picking considers (those of the
  // visible layers), makes them the selection and answers how many objects are selected.
  int SelectAllObjects();
  int InvertSelection();
  // The objects of the prototypes, or running the scripts, of the selected objects; the
  // selection stays when no selected object has a script.
  int SelectSamePrototype();
  int SelectSameScript();
  // Selects exactly these top-level records (the object list's rows; records that are no
  // longer any are passed over) and, with centre, shows the last selected in the middle of
  // the view when it is not in view.
  void SelectRecords(const std::vector<Record>& records, bool centre);
  // Shows a place a comparison points at: its elevation; the object there, selected alone
  // and centred; or the hex or the tiles centred. False when it points at nothing on the map.
  bool ShowPlace(const DiffPlace& place);
  // The hex and the tile under the mouse, or under the view's centre when the mouse has not
  // been over the view: where Paste puts things.
  GridPoint PasteHex() const;
  GridPoint PasteTile() const;
  void MouseLeft() { mouseInView_ = false; }
  // Paste goes to view point (x, y), as if the mouse were there ("Paste here").
  void SetPastePoint(int x, int y) {
    cursorX = x;
    cursorY = y;
    mouseInView_ = true;
  }

  // ---- whole objects (object_commands.cpp), each one step of the history ----
  // The selected objects of the shown elevation with their inventories, and its selected
  // tile area.
  CopiedGroup CopySelection();
  // Deletes what CopySelection takes (selections on other elevations are dropped, not
  // deleted) as one step, named "Cut ...". False, and nothing cut, when nothing is selected
  // or the deletion was refused (a warning says why).
  bool CutSelection();
  // Pastes onto the shown elevation at PasteHex and PasteTile.
  PasteOutcome Paste(const CopiedGroup& group);
  // Replaces the prototype of objects (see ReplacePrototype); -1 with the reason when refused.
  int ReplacePrototype(const ReplaceTargets& targets, int toType, int toNumber, std::string& problem);

  bool leftDown = false;
  bool rightDown = false;
  int pressX = 0, pressY = 0;
  int releaseX = 0, releaseY = 0;
  int cursorX = 0, cursorY = 0;
  int dragX = 0, dragY = 0;
  int pressHexX = 0, pressHexY = 0;
  int cursorHexX = 0, cursorHexY = 0;
  int previewX = 0, previewY = 0;

 private:
  void DragView(int x, int y);
  void DragTileArea(int x, int y);
  void DragObjectRect(int x, int y);
  void PreviewTile(int x, int y);
  void PreviewObject(int x, int y);
  void DragObjects();

  // ---- the draw tools (paint_tools.cpp) ----
  // A left press of a draw tool with something to draw starts a stroke (a step of its own);
  // moves with the button held paint along; the click paints the press point when the stroke
  // painted nothing yet; the release ends it. The floor and roof tools paint rectangles or
  // floods instead when the view says so.
  void BeginPaint(int x, int y);
  void ContinuePaint(int x, int y);
  void PaintClick();
  void EndPaint(int x, int y);
  // Paints every tile or hex on the view line from the stroke's last point to (x, y).
  void PaintAlong(int x, int y);
  void PaintTile(GridPoint tile, std::uint16_t id);
  void PaintObject(GridPoint hex, const PaletteChoice& choice);
  void FloodAt(int x, int y);
  // The tiles from the press's to the one under view point (x, y): x1, y1, x2, y2.
  std::array<std::int32_t, 4> AreaTo(int x, int y) const;
  void FillPaintArea();
  // The floor and roof tools paint tiles; the object tool objects.
  bool PaintsTiles() const;
  bool PaintsObjects() const;
  std::string StrokeName() const;

  // Deletes the selected objects, and with withArea the selected tile area, as one step
  // named "Delete " + what.
  bool Delete(const std::string& what, bool withArea);
  // An edit the object list could not take (a rebuild that would not walk): a warning the
  // window shows after this event, and a log line.
  void ReportRefusedEdit(const std::string& what, const std::string& why);
  // The image the draw tools put down for a palette entry, loaded when needed.
  CFrame* PaletteImage(int type, int number);
  bool DrawsTiles(const PaletteChoice& choice) const { return choice.tab == 4 && choice.item != -1; }
  bool DrawsObjects(const PaletteChoice& choice) const { return choice.tab != 4 && choice.item != -1; }

  Workspace& workspace_;
  MapDocument& document_;
  MapRenderer& renderer_;
  MapView& view_;
  Surface& mapSurface_;
  MapWindowHost& host_;
  std::function<PaletteChoice()> palette_ = [] { return PaletteChoice{}; };
  // Loads the images of the selected objects, their inventories too (after a paste or a
  // replacement brought in prototypes the map did not use).
  void LoadSelectedImages();
  // The views after a change of many objects.
  void ObjectsEdited();
  // Makes the pickable objects for which keep answers true the selection.
  int SelectPickable(const std::function<bool(CObjSet&)>& keep);
  // Selects the pickable objects whose key is that of a selected object.
  int SelectSame(const std::function<std::int64_t(CObjSet&)>& key);

  bool mouseInView_ = false;
  // The stroke of a draw tool under way.
  struct Stroke {
    bool active = false;
    int lastX = 0, lastY = 0;           // the view point painted through last
    std::set<std::int32_t> cells;       // tiles (y * 100 + x) or hexes (y * 200 + x) painted
    GridPoint pressTile{};              // where a rectangle started
  };
  Stroke stroke_;
};

}  // namespace hexlor
