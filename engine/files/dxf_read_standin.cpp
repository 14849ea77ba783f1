#include "files/dxf_read_standin.h"

namespace vesk {

void ReadDxfFile(std::u16string_view /*path*/, Record* /*symbol*/) {}

} // namespace vesk
