// The entry in force of one code on an object's master graphic.
#include "display/render/renderer.h"

namespace vesk {

Record* FindGroupAttributeEntry(Record* /*object*/, int /*code*/) {
    return nullptr;
}

} // namespace vesk
