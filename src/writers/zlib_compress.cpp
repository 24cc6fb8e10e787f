/*
 * Wraps zlib's compress2, at its strongest level, as one string-to-string call.
 */
#include "writers/zlib_compress.h"

#include <zlib.h>

namespace hexlor {

std::string CompressZlib(const std::string& data) {
  // compressBound is the worst-case size; compress2 lowers length to the bytes it used, and the
  // resize drops the rest.
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  std::string packed(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  packed.resize(length);
  return packed;
}

}  // namespace hexlor
