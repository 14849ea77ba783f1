// The stations and lines of the live sample.
#include "live.h"

namespace live {
namespace {

struct Station {
    const char16_t* name;
    double x, y;
    const char16_t* symbol;
    int load;
};
constexpr Station kStations[] = {{u"North", 0, 10, u"station", 1},
                                 {u"East", 10, 0, u"station", 2},
                                 {u"South", 0, -10, u"station", 3},
                                 {u"West", -10, 0, u"station", 1},
                                 {u"Depot", 20, 0, u"depot", 2}};
constexpr int kLines[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}};

} // namespace

bool BuildNet() {
    void* net = FCreateNet(FObjectName, u"live", FObjectNumber, 1, 0);
    if (net == nullptr) return false;
    FSetCurrentNet(net);
    FSetGroupAttribute(FDefaultNodeGroup, FNotes, u"Stations");
    FSetGroupAttribute(FDefaultLinkGroup, FNotes, u"Lines");
    // A node made with the node tool looks like a station (a node without a symbol draws
    // nothing once it is unselected), and the legend's row shows the symbol.
    FSetGroupAttribute(FDefaultNodeGroup, FSymbol, u"station");
    // Each station shows its name below it, hung from the symbol's label port 1, its size in
    // world units (precision 2) so that it grows with the zoom.
    constexpr int kTopCentre = 22;
    void* name = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"name",
                                 FLabelDisplayMode, F_PROPERTY_VALUE, FLabelPort, 1, FTextPrecision,
                                 2, FTextAlignment, kTopCentre, 0);
    // And its load as a colour, which the legend explains, and as a number
    // shown at the symbols' second label port, up and to the right, clear of the name.
    constexpr int kBottomLeft = 14;
    void* load = FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, FObjectName, u"load", FLabelPort,
                                 2, FTextAlignment, kBottomLeft, 0);
    FAddDiscreteFilter(load, 1, FDiscreteFilter, u"light", 1, FGraphicEffect, FLineColor, 13,
                       FNotes, u"light", FDiscreteFilter, u"busy", 2, FGraphicEffect, FLineColor,
                       12, FNotes, u"busy", FDiscreteFilter, u"full", 3, FGraphicEffect, FLineColor,
                       1, FNotes, u"full", 0);
    void* nodes[5] = {};
    int number = 101;
    for (int i = 0; i < 5; ++i) {
        const Station& s = kStations[i];
        nodes[i] = FCreateNode(s.x, s.y, FObjectName, s.name, FObjectNumber, number++, FSymbol,
                               s.symbol, 0);
        if (nodes[i] == nullptr) return false;
        FSetPropertyValue(name, nodes[i], s.name);
        FSetPropertyValue(load, nodes[i], s.load);
    }
    for (const auto& ends : kLines)
        if (FCreateLink(FOriginNode, nodes[ends[0]], FExtremityNode, nodes[ends[1]], 0) == nullptr)
            return false;
    return name != nullptr && load != nullptr;
}

} // namespace live
