#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/assets/map_variable_names.h"
#include "core/map/map_document.h"

namespace hexlor {

// A named header word as the map properties window lists it.
struct HeaderWordRow {
  std::size_t offset;
  std::string name;   // "[0x2C] Darkness"
  std::string value;  // "0x00000000"
  bool editable;      // typed in as a number; the other words have edits of their own
};

// What the map properties window shows of the open map's header and variables, and the
// edits it makes from typed text. Every change goes through the map document; every answer
// reads the map anew.
class MapPropertiesModel {
 public:
  // The workspace supplies the scripts list; it is read on each use.
  explicit MapPropertiesModel(const hexlor::Workspace& workspace) : workspace_(workspace) {}

  // The open map; null when none is open.
  void SetDocument(MapDocument* document) { document_ = document; }
  MapDocument* Document() const { return document_; }
  const hexlor::Workspace& Workspace() const { return workspace_; }

  std::vector<HeaderWordRow> HeaderRows() const;
  // The variables of a scope as signed decimal numbers.
  std::vector<std::string> VariableValues(CMap::Scope scope) const;
  // The names the game's ".gam" file for the map gives its global variables (read again when
  // the map's file changes); none for the local ones, a new map or a map the game has no
  // file for.
  const std::vector<std::string>& VariableNames(CMap::Scope scope);
  // "None", then the name of every script of the scripts list; item i >= 1 is script i - 1.
  std::vector<std::string> ScriptItems() const;
  // The map script's item: its number + 1.
  int ScriptItem() const;
  std::string ScriptDescription(int item) const;
  // What to ask before an elevation goes, naming the objects that go with it (and the
  // elevation as the window numbers it, from 1); "" when it has none.
  std::string RemovalQuestion(int elevation) const;

  // Edits from the window. Each answers true when the map changed; when a change is
  // refused, error says why.
  bool ApplyName(const std::string& text, std::string& error);
  bool ApplyHeaderWord(std::size_t offset, const std::string& text, std::string& error);
  bool ApplyVariable(CMap::Scope scope, int index, const std::string& text, std::string& error);
  bool ChooseScript(int item, std::string& error);

 private:
  const hexlor::Workspace& workspace_;
  MapDocument* document_ = nullptr;
  std::string namesPath_;  // the map file the names were read for
  std::vector<std::string> globalNames_;
};

}  // namespace hexlor
