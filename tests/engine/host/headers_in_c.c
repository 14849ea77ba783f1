/* The public headers compiled as plain C11, with a use of each kind of declaration they hold. */
#include "vesk/vesk.h"
#include "vesk/vesk_host.h"

int HeadersInCConstants(void);

int HeadersInCConstants(void) {
    const FChar* name = u"node";
    FHostPicture picture = {0, 0, 0, 0};
    FEventBlock block;
    block.kind = F_EVENT_ENGINE_ACTION;
    (void)picture;
    return name[0] == 'n' && block.kind == 32768 && F_REDRAW == 1 && F_NO_REDRAW == 0 &&
           F_NAME == 2082 && F_NUMBER == 2083 && F_STANDARD == 2056 && F_SHORTEST == 2075 &&
           F_HOST_BUTTON_LEFT == 0 && FDisplayMode == 1042;
}
