/*
 * Writes an identifier as upper-case hexadecimal groups in braces.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace vesk::com {

std::string ToString(const Guid& g) {
    // The text has 38 characters, so 40 bytes also hold the closing zero.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.data1), g.data2, g.data3, g.data4[0], g.data4[1],
                  g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

} // namespace vesk::com
