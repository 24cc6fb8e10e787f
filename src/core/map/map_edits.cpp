// Changes to the map as a whole: its name, player start, script, header words, elevations and
// variables. Each checks the change first and leaves the map as it was when refusing it.
#include "core/map/map_document.h"

namespace hexlor {
namespace {

// Used in step names and error messages.
const char* ScopeName(CMap::Scope scope) { return scope == CMap::Scope::kGlobal ? "global" : "local"; }

bool KnownVariable(const CMap& map, CMap::Scope scope, int index, std::string& error) {
  // For example, with 3 global variables index 3 is refused with "the map has no global variable
  // 3".
  if (index >= 0 && index < map.VariableCount(scope)) return true;
  error = std::string("the map has no ") + ScopeName(scope) + " variable " + std::to_string(index);
  return false;
}

}  // namespace

bool MapDocument::SetName(const std::string& text, std::string& error) {
  // The step opens before any check so every return, refusal or not, ends it through the Step's
  // destructor; an unchanged map records nothing.
  Step step(*this, "Rename map");
  std::string name;
  if (!NormalizeMapName(text, name, error)) return false;
  // Compared after normalization, so typing the stored name again in other letter case is no
  // change.
  if (name == header->Name()) return false;
  header->SetName(name);
  return true;
}

bool MapDocument::SetPlayerStart(const PlayerStart& start, std::string& error) {
  Step step(*this, "Move player start");
  const PlayerStart stored = header->GetPlayerStart();
  // The equality test comes before the check, so resubmitting the stored start answers false
  // without an error.
  if (start == stored) return false;
  if (!CheckPlayerStart(start, header->Presence(), error, &stored)) return false;
  header->SetPlayerStart(start);
  return true;
}

bool MapDocument::SetMapScript(std::int32_t number, std::string& error) {
  Step step(*this, number < 0 ? "Remove map script" : "Change map script");
  // -1 means none; anything lower is refused.
  if (number < -1) {
    error = "the map script " + std::to_string(number) + " is neither a script nor -1 (none)";
    return false;
  }
  if (number == header->MapScript()) return false;
  // -1 is stored as the word 0xFFFFFFFF.
  header->SetWord(header::kMapScriptId, static_cast<std::uint32_t>(number));
  return true;
}

bool MapDocument::SetHeaderWord(std::size_t offset, std::uint32_t value, std::string& error) {
  // Looked up before the step opens so the step can carry the word's name.
  const HeaderWordInfo* word = HeaderWordAt(offset);
  Step step(*this, std::string("Change ") + (word != nullptr ? word->name : "header word"));
  if (word == nullptr || word->use != HeaderWordUse::kRaw) {
    error = "the header word at offset " + std::to_string(offset) + " is not changed as a number";
    return false;
  }
  if (offset == header::kFlags) {
    // The elevation bits always follow the present elevations; elevations change only through
    // SetElevationPresent.
    value = (value & ~ElevationSet::kFlagMask) | header->Presence().AbsentFlags();
  }
  // Compared after the masking, so a flags value that differs only in elevation bits is no change.
  if (value == header->Word(offset)) return false;
  header->SetWord(offset, value);
  return true;
}

bool MapDocument::SetElevationPresent(int elevation, bool present, std::string& error) {
  // Step names and refusals speak to the window's user, who counts elevations from 1.
  Step step(*this, (present ? "Add elevation " : "Remove elevation ") + std::to_string(elevation + 1));
  // Elevations are 0 to kMax-1 here; the message counts from 1.
  if (elevation < 0 || elevation >= ElevationSet::kMax) {
    error = "a map has elevations 1 to 3 only";
    return false;
  }
  // Already in the asked state: no change and no error.
  if (header->HasElevation(elevation) == present) return false;
  if (!present && header->elevations == 1) {
    error = "a map keeps at least one elevation";
    return false;
  }
  if (!present && header->GetPlayerStart().elevation == elevation) {
    error = "the player starts on elevation " + std::to_string(elevation + 1) +
            "; move the player start to another elevation first";
    return false;
  }
  // Selections are cleared before rows and objects move.
  objects->DeselectAll();
  tiles->ClearFloorSelection();
  tiles->ClearRoofSelection();
  if (present) {
    tiles->InsertElevation(elevation, CTileSet::kEmptyTile, CTileSet::kEmptyTile);
  } else {
    // The objects go while their elevation is still walked; then its block is empty.
    ObjectWalk walk;
    for (Record r = objects->First(elevation, walk); r != kNoRecord; r = objects->Next(walk, elevation)) {
      if (!objects->IsInventoryEntry()) objects->Select();
    }
    if (objects->SelectedCount() > 0 && !objects->DeleteSelected()) {
      objects->DeselectAll();
      error = "the objects of elevation " + std::to_string(elevation + 1) +
              " could not be removed: " + objects->WalkProblem();
      return false;
    }
    tiles->RemoveElevation(elevation);
  }
  // The header's presence changes after the tiles, then the objects are relocated under the new
  // presence.
  header->SetElevationPresent(elevation, present);
  objects->Relocate();
  return true;
}

bool MapDocument::AddVariable(CMap::Scope scope) {
  Step step(*this, std::string("Add ") + ScopeName(scope) + " variable");
  // Appends at the end, index equal to the count, with value 0; this always counts as a change.
  header->InsertVariable(scope, header->VariableCount(scope), 0);
  return true;
}

bool MapDocument::RemoveVariable(CMap::Scope scope, int index, std::string& error) {
  Step step(*this, std::string("Remove ") + ScopeName(scope) + " variable " + std::to_string(index));
  if (!KnownVariable(*header, scope, index, error)) return false;
  // Later variables move down one index.
  header->RemoveVariable(scope, index);
  return true;
}

bool MapDocument::SetVariable(CMap::Scope scope, int index, std::uint32_t value,
                              std::string& error) {
  Step step(*this, std::string("Set ") + ScopeName(scope) + " variable " + std::to_string(index));
  if (!KnownVariable(*header, scope, index, error)) return false;
  // Setting the stored value is no change and leaves no step.
  if (header->Variable(scope, index) == value) return false;
  header->SetVariable(scope, index, value);
  return true;
}

}  // namespace hexlor
