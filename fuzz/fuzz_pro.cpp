// Prototype loading and field reads: the first byte picks the object type, the rest is the file.
#include "core/platform/log.h"
#include "core/assets/prototypes.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Empty input has no byte to pick a type.
  if (size < 1) return 0;
  static hexlor::fuzz::ScratchGame game;
  static hexlor::NoProgress progress;
  static const hexlor::CLog log("/dev/null");
  // Taking the byte modulo kObjectTypes turns any byte into a valid type index.
  const int type = data[0] % hexlor::kObjectTypes;
  const std::string name = std::string("proto\\") + hexlor::TypeName(type) + "\\";
  game.Put(name + hexlor::TypeName(type) + ".lst", "x.pro\r\n");
  game.Put(name + "x.pro", data + 1, size - 1);
  // The lists are read after both files are put, so they find the new .lst file.
  const hexlor::CListFiles lists(game.utilities(), progress);
  hexlor::CProSet set(game.utilities(), log, lists);
  set.LoadSubtype(type, 1);
  if (const hexlor::CPro* pro = set.Slot(type, 1)) {
    // Writing to a volatile keeps each field read from being dropped.
    volatile std::uint32_t sink = pro->TextId() + pro->Fid() + pro->ArtIndex() + pro->Flags() +
                                  pro->Subtype() + static_cast<std::uint32_t>(pro->InvenArtIndex());
    (void)sink;
  }
  return 0;
}
