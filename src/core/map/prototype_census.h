#pragma once

#include <string>

#include "core/app/workspace.h"
#include "core/map/object_set.h"

namespace hexlor {

// How many distinct prototypes a map's records use, and how many of them the game lacks.
struct PrototypeCensus {
  int used = 0;
  int missing = 0;
  // Most of them missing: the map seems to belong to another game (or another version of
  // the game, or a mod the game folder does not hold).
  bool SeemsAnotherGame() const { return missing > 0 && 2 * missing > used; }
};

// Counts over the records a walk of every present elevation reaches. A map the game cannot
// read stops the walk at the record whose prototype it lacks; that record counts too.
PrototypeCensus TakePrototypeCensus(CObjSet& objects, const CMap& header, CProSet& prototypes);
// The same for a map file's bytes, also when the game refuses the map; nothing counted when
// its header or tiles cannot be read.
PrototypeCensus TakePrototypeCensus(const std::string& bytes, Workspace& workspace);

}  // namespace hexlor
