/*
 * Reads the open map's header words, variables and map script through the document and turns them
 * into rows and strings for the properties window. Edits parse the typed text as a signed 32-bit
 * integer and pass its bits as an unsigned word to the document's setters, which may refuse with
 * an error. Global variable names are cached by map path. Script items run one above script
 * numbers, so item 0 is "None".
 */
#include "core/view/map_properties_model.h"

#include <cstdio>

#include "core/platform/counted.h"
#include "core/view/object_fields.h"

namespace hexlor {
namespace {

std::string RowName(const HeaderWordInfo& word) {
  // Offset 0x2C named Darkness gives "[0x2C] Darkness": at least two uppercase hex digits.
  char offset[16];
  std::snprintf(offset, sizeof offset, "[0x%02zX] ", word.offset);
  return offset + std::string(word.name);
}

}  // namespace

std::vector<HeaderWordRow> MapPropertiesModel::HeaderRows() const {
  std::vector<HeaderWordRow> rows;
  // With no map open, the list is empty.
  if (document_ == nullptr) return rows;
  for (const HeaderWordInfo& word : HeaderWords()) {
    rows.push_back({word.offset, RowName(word), HexValue(document_->header->Word(word.offset)),
                    word.use == HeaderWordUse::kRaw});
  }
  return rows;
}

std::vector<std::string> MapPropertiesModel::VariableValues(CMap::Scope scope) const {
  std::vector<std::string> values;
  if (document_ == nullptr) return values;
  for (int i = 0; i < document_->header->VariableCount(scope); ++i) {
    // The cast shows a stored 0xFFFFFFFF as "-1".
    values.push_back(std::to_string(static_cast<std::int32_t>(document_->header->Variable(scope, i))));
  }
  return values;
}

const std::vector<std::string>& MapPropertiesModel::VariableNames(CMap::Scope scope) {
  static const std::vector<std::string> kNone;
  // Local scope, no map or a new map with no path yet all get the one shared empty list.
  if (scope != CMap::Scope::kGlobal || document_ == nullptr || document_->Path().empty()) return kNone;
  // The file is read again only when the map's path differs from the one last read for; otherwise
  // the cached names come back.
  if (document_->Path() != namesPath_) {
    namesPath_ = document_->Path();
    globalNames_ = LoadMapVariableNames(workspace_.gameLocation, namesPath_);
  }
  return globalNames_;
}

std::vector<std::string> MapPropertiesModel::ScriptItems() const { return ScriptChoices(workspace_); }

int MapPropertiesModel::ScriptItem() const {
  // A script number of -1 gives item 0, "None"; with no map the answer is 0 as well.
  return document_ != nullptr ? document_->header->MapScript() + 1 : 0;
}

std::string MapPropertiesModel::ScriptDescription(int item) const {
  return ScriptChoiceDescription(workspace_, item);
}

std::string MapPropertiesModel::RemovalQuestion(int elevation) const {
  if (document_ == nullptr || !document_->header->HasElevation(elevation)) return {};
  const std::int32_t count = document_->objects->ElevationCount(elevation);
  // An elevation with no objects needs no question, so the caller gets "".
  if (count == 0) return {};
  return "Elevation " + std::to_string(elevation + 1) + " holds " + Counted(count, "object", "objects") +
         ". Removing the elevation removes them as well. Remove it?";
}

bool MapPropertiesModel::ApplyName(const std::string& text, std::string& error) {
  return document_ != nullptr && document_->SetName(text, error);
}

bool MapPropertiesModel::ApplyHeaderWord(std::size_t offset, const std::string& text,
                                         std::string& error) {
  std::int32_t value = 0;
  // Unparsable text sets error and leaves the map untouched.
  if (!ParseInteger(text, value)) {
    error = ConversionError(text);
    return false;
  }
  // "-1" is stored as 0xFFFFFFFF; with no map the answer is false and error stays unset.
  return document_ != nullptr && document_->SetHeaderWord(offset, static_cast<std::uint32_t>(value), error);
}

bool MapPropertiesModel::ApplyVariable(CMap::Scope scope, int index, const std::string& text,
                                       std::string& error) {
  std::int32_t value = 0;
  if (!ParseInteger(text, value)) {
    error = ConversionError(text);
    return false;
  }
  return document_ != nullptr &&
         document_->SetVariable(scope, index, static_cast<std::uint32_t>(value), error);
}

bool MapPropertiesModel::ChooseScript(int item, std::string& error) {
  // Item 0 becomes script number -1.
  return document_ != nullptr && document_->SetMapScript(item - 1, error);
}

}  // namespace hexlor
