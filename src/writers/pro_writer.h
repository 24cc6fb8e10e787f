#pragma once

#include <cstdint>
#include <string>

namespace hexlor {

// The fields of a prototype that the editor reads, and the ones around them that give the
// file its real shape.
struct ProFields {
  std::uint32_t pid = 0;      // type in bits 24..31, index from 1 in bits 0..15
  std::uint32_t textId = 0;   // message number of the name
  std::uint32_t fid = 0;      // image id
  std::uint32_t lightRadius = 0;     // hexes, 0..8
  std::uint32_t lightIntensity = 0;  // 65 536 is full light
  std::uint32_t flags = 0;
  std::uint32_t subtype = 0;  // items and scenery
  std::uint32_t invenFid = 0xFFFFFFFF;  // items: the inventory image id, or none
  std::uint32_t scriptId = 0xFFFFFFFF;
};

// A PRO file of the length the game uses for the prototype's type and subtype.
std::string WritePro(const ProFields& fields);

// The file length for a type (0 items .. 5 misc) and subtype.
std::size_t ProFileLength(int type, std::uint32_t subtype);

}  // namespace hexlor
