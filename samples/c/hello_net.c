/* A named ring of four nodes: drawn with its names on white, written as hello_net.bmp, then
   clicked through the host interface. Run it in a folder holding hello.par and symbols/. */
#include <stdio.h>
#include <vesk/vesk.h>
#include <vesk/vesk_host.h>

static void Print(const FChar* s) { /* ASCII names only, for brevity */
    for (; s && *s; ++s)
        putchar(*s < 128 ? *s : '?');
}

static int Pressed(FEventBlock* block, void* datum) { /* runs inside FHostPump */
    FEventParameter name;
    (void)datum;
    if (block->picked && FGetObjectAttribute(block->pick.object, FObjectName, &name))
        printf("clicked node "), Print(name.text), printf("\n");
    return 0;
}

int main(void) {
    static const FChar* names[] = {u"North", u"East", u"South", u"West"};
    static const double at[][2] = {{100, 120}, {160, 75}, {100, 30}, {40, 75}};
    void *nodes[4], *net, *space, *name;
    int x, y;
    if (FOpenVesk(u"hello.par") != VESK_VERSION) return printf("open: %d\n", FErrorCode), 1;
    FSetCurrentNet(net = FCreateNet(FObjectName, u"ring", 0));
    /* A textual property whose value labels show each node's name under it (label port 1). */
    name = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"name", FLabelDisplayMode,
                           F_PROPERTY_VALUE, FLabelPort, 1, FTextSize, 14.0, FTextColor, 20,
                           FTextAlignment, 22 /* top centre */, 0);
    for (int i = 0; i < 4; ++i) {
        nodes[i] = FCreateNode(at[i][0], at[i][1], FObjectName, names[i], 0);
        FSetPropertyValue(name, nodes[i], names[i]);
    }
    for (int i = 0; i < 4; ++i)
        FCreateLink(FOriginNode, nodes[i], FExtremityNode, nodes[(i + 1) % 4], 0);
    /* A 400 x 300 window (FVeskWindow takes x, y, height, width) showing a world of the same
       aspect, on white (colour 9); symbols six times their drawn size. */
    int window = FCreateWindow(0, FVeskWindow, 0, 0, 300, 400, FTitle, u"hello", 0);
    space = FCreateSpace(0.0, 200.0, 0.0, 150.0, FWindowNumber, window, FBackgroundColor, 9,
                         FSymbolScaling, 6.0, 0);
    FAssociateNetWithSpace(net, space);
    FDisplayNet(net, space, FDisplayMode, F_REDRAW, 0);
    FCreateBmpFile(space, u"hello_net.bmp");
    printf("wrote hello_net.bmp: %s\n", FErrorCode ? "failed" : "done");
    for (int i = 0; i < 4; ++i) {
        FConvertPointToPixel(space, at[i][0], at[i][1], &x, &y);
        printf("node "), Print(names[i]), printf(" at pixel %d %d\n", x, y);
    }
    /* A click on North: the press is queued, and the pump runs the event procedure. */
    FAddEventProcedure(space, F_EVENT_BUTTON_PRESSED, 50, Pressed, NULL);
    FConvertPointToPixel(space, at[0][0], at[0][1], &x, &y);
    FHostMouseButton(FGetWindowHandle(window), F_HOST_BUTTON_LEFT, 1, x, y);
    FHostMouseButton(FGetWindowHandle(window), F_HOST_BUTTON_LEFT, 0, x, y);
    FHostPump();
    FCloseVesk();
    return 0;
}
