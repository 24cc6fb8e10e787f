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
  return Read(bytes, "", workspace, problem);
}

std::unique_ptr<MapDocument> MapDocument::Read(const std::string& bytes, const std::string& path,
                                               Workspace& workspace, std::string& problem) {
  if (!workspace.prototypes) {
    problem = "the game's prototypes are not loaded";
    return nullptr;
  }
  std::unique_ptr<MapDocument> document(new MapDocument(path, workspace));
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  document->header = std::make_unique<CMap>(reader);
  if (!document->header->failed) {
    document->tiles = std::make_unique<CTileSet>(reader, document->header->Presence(),
                                                 workspace.frames.get());
  }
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
  return document;
}

void MapDocument::LoadPrototypes(Progress& progress) {
  workspace_.prototypes->ResetUsage();
  progress.Reset();
  CObjSet& set = *objects;
  for (int elevation : header->PresentElevations()) {
    ObjectWalk walk;
    for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
      int type = 0;
      int number = 0;
      set.GetPid(type, number);
      workspace_.prototypes->LoadPro(type, static_cast<std::uint16_t>(number), 1);
      progress.Step();
    }
  }
}

void MapDocument::LoadImages(Progress& progress) {
  if (!workspace_.frames) return;
  CFrmSet& frames = *workspace_.frames;
  frames.ResetUsage();
  progress.Reset();
  frames.LoadMarkerImages();
  for (int elevation : header->PresentElevations()) {
    for (int y = 0; y < CMap::kRowsPerElevation; ++y) {
      const int row = elevation * CMap::kRowsPerElevation + y;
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

std::string MapDocument::Serialize() const {
  std::string out;
  header->Save(out);
  tiles->Save(out);
  objects->Save(out);
  return out;
}

bool MapDocument::Save(const std::string& path, std::string& error) {
  objects->DeselectAll();
  tiles->ClearFloorSelection();
  tiles->ClearRoofSelection();
  const std::string bytes = Serialize();
  if (!WriteFileAtomically(path, bytes.data(), bytes.size())) {
    error = "cannot write " + path;
    return false;
  }
  path_ = path;
  return true;
}

}  // namespace hexlor
