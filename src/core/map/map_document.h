#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/app/workspace.h"
#include "core/map/map_header.h"
#include "core/map/map_history.h"
#include "core/map/new_map.h"
#include "core/map/object_set.h"
#include "core/map/tile_set.h"
#include "core/platform/progress.h"

namespace hexlor {

// One open map file: its header, tile layers and objects (with the scripts), read from a
// path and saved back to one. Opening refuses a file whose sections do not fit together,
// naming the problem and its file offset; nothing is half-loaded.
//
// Changes to the map as a whole (its header, variables and elevations) are made here, one
// method for each change a user makes. Each answers true when the map changed; false when
// nothing changed, with the reason in error when the change was refused.
class MapDocument {
 public:
  // Reads and checks the map. Walking its objects loads the prototypes of items and scenery
  // (their kind fixes the record sizes), so the workspace's prototype set must exist. Null
  // with the reason in problem when the map is refused.
  static std::unique_ptr<MapDocument> Open(const std::string& path, Workspace& workspace,
                                           std::string& problem);
  // A new map, held in memory only: its Path() is empty until it is saved. Null with the
  // reason in problem when the options are refused.
  static std::unique_ptr<MapDocument> CreateNew(const NewMapOptions& options,
                                                Workspace& workspace, std::string& problem);
  // A map from the bytes of a map file (such as an imported one), read and checked as Open
  // reads a file, held in memory only like a new map.
  static std::unique_ptr<MapDocument> FromBytes(const std::string& bytes, Workspace& workspace,
                                                std::string& problem);

  // Marks every prototype the map's objects use (and only those), one progress step per
  // object.
  void LoadPrototypes(Progress& progress);
  // Loads and marks (after clearing the old marks) the two marker images, every cell's floor
  // and roof image and every object's image, one progress step per cell and per object.
  void LoadImages(Progress& progress);

  // The whole file as it would be saved.
  std::string Serialize() const;
  // Clears every selection, then writes the map through a temporary file renamed over path,
  // so a failed save leaves the old file as it was. False with the reason in error.
  bool Save(const std::string& path, std::string& error);

  const std::string& Path() const { return path_; }
  CProSet& Prototypes() { return *workspace_.prototypes; }
  // Counts every change of the map's bytes (steps made, undone, made again): views that
  // follow the map compare it to know when to read it anew.
  std::uint64_t Revision() const { return revision_; }

  // ---- the undo history ----
  // Every change to the map is made inside a step: BeginStep, the changes, EndStep. Steps
  // nest; the outermost EndStep records everything that changed since the outermost
  // BeginStep as one step of the history (a drag of many moves is one step). A step in
  // which nothing changed leaves no trace.
  void BeginStep(const std::string& name);
  // Names the open step anew (a drag knows what it did only at its end).
  void NameStep(const std::string& name) { stepName_ = name; }
  // False when no step was recorded (inner steps, or nothing changed).
  bool EndStep();
  // Makes the changes edit makes as one step; true when something changed.
  template <typename Edit>
  bool Change(const std::string& name, Edit edit) {
    BeginStep(name);
    edit();
    return EndStep();
  }
  bool InStep() const { return stepDepth_ > 0; }

  // A step as long as a gesture of the mouse (a move drag): the changes it makes through
  // GestureChange go into it, and it ends with EndGesture, or as soon as anything else begins
  // a step (a command, a key, a menu), undoes, redoes or saves. So no step outlives the gesture
  // that opened it, and no other change falls into it.
  void BeginGesture(const std::string& name);
  // Makes the changes edit makes in the open gesture's step, naming the step for them; without
  // a gesture, as a step of their own.
  template <typename Edit>
  void GestureChange(const std::string& name, Edit edit) {
    if (!gesture_) {
      Change(name, edit);
      return;
    }
    gestureEditing_ = true;
    edit();
    gestureEditing_ = false;
    stepName_ = name;
  }
  void EndGesture();
  bool InGesture() const { return gesture_; }

  // Called after every step ends (recorded or not), every undo and redo, and every save:
  // the one path through which whatever shows the modified mark, Save, Undo and Redo and
  // their names learns that they may have changed.
  void SetHistoryListener(std::function<void()> listener) { historyListener_ = std::move(listener); }
  // A step for the lifetime of the object: for changes whose code returns early.
  class Step {
   public:
    Step(MapDocument& document, const std::string& name) : document_(document) {
      document_.BeginStep(name);
    }
    ~Step() { document_.EndStep(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    MapDocument& document_;
  };

  // Undo takes the last step back, Redo makes the step undone last again (an open step is
  // ended first). The selection becomes the one the step started (ended) with. False when
  // there is nothing to take back (make again).
  bool Undo();
  bool Redo();
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  std::string UndoName() const { return history_.UndoName(); }
  std::string RedoName() const { return history_.RedoName(); }
  // Modified exactly when the current step is not the one last saved (or opened).
  bool IsModified() const { return history_.IsModified(); }
  // Whether closing the map would lose changes: it is modified, or a step still open holds
  // changes.
  bool HasUnsavedChanges() { return IsModified() || (InStep() && HasUnrecordedChanges()); }
  // True when the map holds changes that no step recorded (for the checks of the tests).
  bool HasUnrecordedChanges() { return history_.Differs(CurrentBytes()); }
  const MapHistory& History() const { return history_; }
  void SetHistoryLimit(std::size_t bytes) { history_.SetLimit(bytes); }

  // ---- changes to the whole map (map_edits.cpp), each one step of the history ----
  // The name as typed; it is stored in upper case.
  bool SetName(const std::string& text, std::string& error);
  bool SetPlayerStart(const PlayerStart& start, std::string& error);
  // The scripts list entry number of the map's script; -1 for none.
  bool SetMapScript(std::int32_t number, std::string& error);
  // A word the header keeps as a plain number (darkness, map number, time ticks, flags). The
  // elevation bits of the flags keep following the elevations present.
  bool SetHeaderWord(std::size_t offset, std::uint32_t value, std::string& error);
  // Adding an elevation gives it empty floor and roof tiles. Removing one removes the objects
  // on it as well; the last elevation and the player's start elevation stay.
  bool SetElevationPresent(int elevation, bool present, std::string& error);
  // A new variable, of value 0, after the scope's last one.
  bool AddVariable(CMap::Scope scope);
  bool RemoveVariable(CMap::Scope scope, int index, std::string& error);
  bool SetVariable(CMap::Scope scope, int index, std::uint32_t value, std::string& error);

  std::unique_ptr<CMap> header;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CObjSet> objects;

 private:
  MapDocument(std::string path, Workspace& workspace) : path_(std::move(path)), workspace_(workspace) {}
  static std::unique_ptr<MapDocument> Read(const std::string& bytes, const std::string& path,
                                           Workspace& workspace, std::string& problem);

  // Views of the map's parts as they are now (the header and the scripts are first written
  // into scratch bytes).
  MapBytesView CurrentBytes();
  static MapBytes Copy(const MapBytesView& view);
  // Puts the history's bytes back into the parts.
  void RestoreFromHistory(const CObjSet::Layout& layout);
  // Undo or Redo of the history, then the parts as the history has them.
  bool TakeHistoryStep(bool (MapHistory::*step)(const CObjSet::Layout*&));

  std::string path_;
  Workspace& workspace_;
  MapHistory history_;
  std::vector<std::uint8_t> headerScratch_;
  std::vector<std::uint8_t> scriptScratch_;
  void HistoryChanged() {
    if (historyListener_) historyListener_();
  }

  int stepDepth_ = 0;
  bool gesture_ = false;         // the outermost open step is a gesture's
  bool gestureEditing_ = false;  // the gesture's own changes are being made
  std::function<void()> historyListener_;
  std::uint64_t revision_ = 0;
  std::string stepName_;
  CObjSet::Layout stepStart_;
};

}  // namespace hexlor
