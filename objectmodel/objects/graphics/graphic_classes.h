// The graphic classes' constructors, for the factories: new objects with no reference taken.
#pragma once

#include "graphic_identity.h"

namespace vesk::cvo {

ICvGraphic* NewCvGraphic(GraphicIdentity id);
ICvGraphic* NewCvNode(GraphicIdentity id, bool onLink);
ICvGraphic* NewCvLink(GraphicIdentity id, bool subLink);
ICvGraphic* NewCvDrawing(GraphicIdentity id);

} // namespace vesk::cvo
