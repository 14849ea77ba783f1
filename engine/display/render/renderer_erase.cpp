// The erase pass: what is to disappear drawn once more in the space's background colour.
#include "display/render/renderer.h"

namespace vesk {
namespace {
bool g_eraseMode = false;
} // namespace

bool InEraseMode() {
    return g_eraseMode;
}

void EraseListedGraphics(Record* /*space*/) {}

void EraseGraphicObject(Record* /*space*/, Record* /*graphic*/) {}

void EraseLabelGraphic(Record* /*graphic*/, Record* /*label*/, const PlacementTransform& /*t*/) {}

void DrawSymbolInColour(Record* /*graphic*/, const PlacementTransform& /*t*/,
                        AttributeLocks /*locks*/, int /*colour*/) {}

} // namespace vesk
