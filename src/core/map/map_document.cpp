/*
 * Reads a map file's bytes into a header, a tile set and an object set, in that order from one
 * reader, because the tiles need the header's elevations and the objects need the header;
 * Serialize writes them back in the same order. The undo history holds byte snapshots of four
 * sections (header, tiles, scripts, objects). BeginStep and EndStep keep a depth count, and only
 * the outermost EndStep commits the current bytes together with the object layouts from the step's
 * start and end. A gesture keeps one step open across many GestureChange calls until something
 * else begins a step. Undo and Redo close open steps, rebuild every part from the history's bytes,
 * raise the revision and call the listener.
 */
#include "core/map/map_document.h"

#include "core/platform/file.h"

namespace hexlor {

std::unique_ptr<MapDocument> MapDocument::Open(const std::string& path, Workspace& workspace,
                                               std::string& problem) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    problem = "cannot read the file";
    return nullptr;
  }
  return Read(bytes, path, workspace, problem);
}

std::unique_ptr<MapDocument> MapDocument::CreateNew(const NewMapOptions& options,
                                                    Workspace& workspace, std::string& problem) {
  std::string bytes;
  if (!NewMapBytes(options, bytes, problem)) return nullptr;
  return FromBytes(bytes, workspace, problem);
}

std::unique_ptr<MapDocument> MapDocument::FromBytes(const std::string& bytes,
                                                    Workspace& workspace, std::string& problem) {
  std::unique_ptr<MapDocument> document = Read(bytes, "", workspace, problem);
  // Read has just reset the history to these bytes, which would count as saved; marking it unsaved
  // makes a new or imported map report itself modified.
  if (document) document->history_.MarkUnsaved();  // nothing of it is on disk yet
  return document;
}

std::unique_ptr<MapDocument> MapDocument::Read(const std::string& bytes, const std::string& path,
                                               Workspace& workspace, std::string& problem) {
  // Checked before anything is read, because the object set is built against the workspace's
  // prototypes.
  if (!workspace.prototypes) {
    problem = "the game's prototypes are not loaded";
    return nullptr;
  }
  std::unique_ptr<MapDocument> document(new MapDocument(path, workspace));
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  document->header = std::make_unique<CMap>(reader);
  // Each part is built only when the one before it succeeded, so a refusal stops the reading
  // there.
  if (!document->header->failed) {
    document->tiles = std::make_unique<CTileSet>(reader, document->header->Presence(),
                                                 workspace.frames.get());
  }
  // The object set is built from the same reader, just past the tile section.
  if (document->tiles && !document->tiles->failed) {
    document->objects = std::make_unique<CObjSet>(reader, *document->header, *workspace.prototypes);
  }
  if (reader.Failed()) {
    problem = reader.Problem();
    return nullptr;
  }
  // The first whole walk checks every record: sizes, kinds, counts, inventories.
  if (!document->objects->WalkAll()) {
    problem = document->objects->WalkProblem();
    return nullptr;
  }
  // The bytes as read become the history's base: undo cannot go before them, and IsModified
  // compares against them.
  document->history_.Reset(Copy(document->CurrentBytes()));
  return document;
}

void MapDocument::LoadPrototypes(Progress& progress) {
  workspace_.prototypes->ResetUsage();
  progress.Reset();
  CObjSet& set = *objects;
  // Only present elevations are walked; each object's prototype is loaded with a count of 1, so
  // the usage marks end up naming exactly the prototypes in use.
  for (int elevation : header->PresentElevations()) {
    ObjectWalk walk;
    for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
      int type = 0;
      int number = 0;
      // GetPid reads the record the walk currently stands on.
      set.GetPid(type, number);
      workspace_.prototypes->LoadPro(type, static_cast<std::uint16_t>(number), 1);
      progress.Step();
    }
  }
}

void MapDocument::LoadImages(Progress& progress) {
  // Without a frame set nothing is loaded and progress is left untouched.
  if (!workspace_.frames) return;
  CFrmSet& frames = *workspace_.frames;
  frames.ResetUsage();
  progress.Reset();
  frames.LoadMarkerImages();
  for (int elevation : header->PresentElevations()) {
    for (int y = 0; y < CMap::kRowsPerElevation; ++y) {
      const int row = elevation * CMap::kRowsPerElevation + y;
      // One progress step covers both the floor and the roof image of a cell.
      for (int x = 0; x < header->width; ++x) {
        frames.LoadTileImage(tiles->GetFloor(x, row));
        frames.LoadTileImage(tiles->GetRoof(x, row));
        progress.Step();
      }
    }
  }
  CObjSet& set = *objects;
  for (int elevation : header->PresentElevations()) {
    ObjectWalk walk;
    for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
      frames.LoadObjectImage(set.GetRawFid());
      progress.Step();
    }
  }
}

// The order matches Read, so the output reads back in as the same map.
std::string MapDocument::Serialize() const {
  std::string out;
  header->Save(out);
  tiles->Save(out);
  objects->Save(out);
  return out;
}

bool MapDocument::Save(const std::string& path, std::string& error) {
  while (InStep()) EndStep();
  objects->DeselectAll();
  tiles->ClearFloorSelection();
  tiles->ClearRoofSelection();
  const std::string bytes = Serialize();
  if (!WriteFileAtomically(path, bytes.data(), bytes.size())) {
    error = "cannot write " + path;
    return false;
  }
  // The path and the saved mark change only after the write succeeded; a failed save leaves the
  // document's state unchanged.
  path_ = path;
  history_.MarkSaved();
  HistoryChanged();
  return true;
}

// ---- the undo history ----

namespace {

std::span<const std::uint8_t> View(const std::vector<std::uint8_t>& bytes) {
  return {bytes.data(), bytes.size()};
}

}  // namespace

// The header and scripts are serialized into member scratch vectors so the returned views stay
// valid after this call; any later call or edit makes them stale.
MapBytesView MapDocument::CurrentBytes() {
  std::string header;
  this->header->Save(header);
  headerScratch_.assign(header.begin(), header.end());
  const std::string scripts = objects->Scripts().State();
  scriptScratch_.assign(scripts.begin(), scripts.end());
  return {View(headerScratch_), View(tiles->Cells()), View(scriptScratch_), View(objects->Bytes())};
}

// Makes owned copies of all four sections, so the history does not depend on the live parts.
MapBytes MapDocument::Copy(const MapBytesView& view) {
  MapBytes bytes;
  for (int section = 0; section < MapBytes::kSections; ++section) {
    bytes.sections[section].assign(view[section].begin(), view[section].end());
  }
  return bytes;
}

void MapDocument::BeginStep(const std::string& name) {
  // Anything but the gesture's own changes ends the gesture first.
  if (gesture_ && !gestureEditing_) EndGesture();
  // Only the outermost BeginStep records the name and the starting layout; inner calls just deepen
  // the count.
  if (stepDepth_++ > 0) return;
  stepName_ = name;
  // The layout at the step's start is what Undo restores the selection to.
  stepStart_ = objects->GetLayout();
}

bool MapDocument::EndStep() {
  // An EndStep without a matching BeginStep, or an inner one, records nothing and does not notify.
  if (stepDepth_ == 0 || --stepDepth_ > 0) return false;
  // Ending the outermost step also ends any gesture, since the gesture lived in that step.
  gesture_ = false;
  const bool recorded =
      history_.Commit(stepName_, CurrentBytes(), {stepStart_, objects->GetLayout()});
  // Revision moves only when bytes were recorded, so views do not reread the map after an empty
  // step.
  if (recorded) ++revision_;
  HistoryChanged();
  return recorded;
}

void MapDocument::BeginGesture(const std::string& name) {
  EndGesture();
  // gesture_ is set only after BeginStep, so BeginStep's own check does not end the gesture that
  // is just opening.
  BeginStep(name);
  gesture_ = true;
}

void MapDocument::EndGesture() {
  // Without an open gesture this does nothing, so callers may call it freely.
  if (!gesture_) return;
  gesture_ = false;
  EndStep();
}

void MapDocument::RestoreFromHistory(const CObjSet::Layout& layout) {
  const MapBytes& bytes = history_.Bytes();
  const std::vector<std::uint8_t>& headerBytes = bytes.sections[MapBytes::kHeader];
  MapReader reader(headerBytes.data(), headerBytes.size());
  CMap restored(reader);
  // The header is restored first, and only if its bytes parse, because the tiles are rebuilt
  // against its elevation presence.
  if (!restored.failed) *header = restored;
  tiles->SetCells(bytes.sections[MapBytes::kTiles], header->Presence());
  const std::vector<std::uint8_t>& scripts = bytes.sections[MapBytes::kScripts];
  objects->Scripts().SetState(std::string(scripts.begin(), scripts.end()));
  objects->Restore(bytes.sections[MapBytes::kObjects], layout);
}

bool MapDocument::TakeHistoryStep(bool (MapHistory::*step)(const CObjSet::Layout*&)) {
  while (InStep()) EndStep();
  const CObjSet::Layout* layout = nullptr;
  // The history passes back, through layout, the layout to restore; it is used only when the step
  // was taken.
  if (!(history_.*step)(layout)) return false;
  RestoreFromHistory(*layout);
  ++revision_;
  HistoryChanged();
  return true;
}

bool MapDocument::Undo() { return TakeHistoryStep(&MapHistory::Undo); }

bool MapDocument::Redo() { return TakeHistoryStep(&MapHistory::Redo); }

}  // namespace hexlor
