// The adoption of an engine object a creating tool has just drawn: the host names it, and it
// becomes a graphic object of the current digit type in the current document. An object that
// cannot be adopted (no document, no association of the type, no name, a name already taken)
// is deleted at once, so the engine holds nothing the object layer does not know.
#pragma once

namespace vesk::objectmodel::commands {

// For the view event procedures: a creating tool finished the engine object in the interactor
// mode (9 node, 10 and 12 link, 11 drawing; other modes do nothing).
void CompleteDigitising(int mode, void* engineObject);

} // namespace vesk::objectmodel::commands
