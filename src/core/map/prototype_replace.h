#pragma once

#include <string>

#include "core/map/map_document.h"

namespace hexlor {

// Which objects a prototype replacement takes: the selected objects (of every elevation), or
// every object of one prototype, inventory entries too, on one elevation or on all.
struct ReplaceTargets {
  bool selected = true;
  int fromType = 0;
  int fromNumber = 0;
  int elevation = -1;  // -1: every elevation
};

// Gives the targets the prototype (toType, toNumber), which must be of their object type:
// each record takes the new prototype's image id and keeps its other common fields; where
// the new prototype's kind differs, the kind's own fields start at 0 and the record takes
// that kind's size (a ladder down and a ladder up, whose own fields mean the same, keep them).
// Inventories stay where the new kind holds one; an object whose inventory the new kind cannot hold
// refuses the whole replacement. One step of the history. Answers how many records changed (0: none
// matched), or -1 with the reason in problem when refused; the map is then untouched.
int ReplacePrototype(MapDocument& document, const ReplaceTargets& targets, int toType,
                     int toNumber, std::string& problem);

// "items 12": a prototype as a user reads it.
std::string PrototypeText(int type, int number);

}  // namespace hexlor
