// Stand-in until the display cycle keeps its erase list.
#include "display/render/renderer.h"

namespace vesk {

ResultCell*& EraseList() {
    static ResultCell* list = nullptr;
    return list;
}

} // namespace vesk
