// The program-icon reader on arbitrary bytes: it must never read out of
// bounds, and a picture it gives must have exactly its size in pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/exe_icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const zq::RgbaImage& image : {zq::exeIconFromBytes(bytes, 128), zq::iconPicture(bytes)}) {
    if (image.bytes.size() != size_t(image.width) * image.height * 4) abort();
  }
  return 0;
}
