// A discrete property colours the stations by their load and shows the load as a label;
// disabling the property takes the colours off, enabling it puts the same ones back.
#include <cstdio>
#include <string>

#include "sample_steps.h"

namespace sample {
namespace {

std::string StationName(void* node) {
    FEventParameter name{};
    FGetUserData(node, u"label", &name);
    return name.kind == F_EVENT_STRING ? Narrow(name.text) : std::string("?");
}

// "name colour" of every station, the line colour in force.
std::string Colours(const FObjectList* nodes) {
    std::string out;
    for (FListCell* c = nodes->first; c != nullptr; c = c->next) {
        FEventParameter colour{};
        FGetObjectCurrentAttribute(c->value, FLineColor, &colour);
        out.append(" ").append(StationName(c->value)).append(" ");
        out += std::to_string(colour.integer);
    }
    return out;
}

} // namespace

int ColourStationsByLoad() {
    std::printf("stations coloured by their load:\n");
    // The value is shown at the symbols' second label port, up and to the right, clear of the
    // name below; the legend's rows read the entries' notes.
    constexpr int kBottomLeft = 14;
    void* load =
        FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, FObjectName, u"load", FLabelDisplayMode,
                        F_PROPERTY_VALUE, FLabelPort, 2, FTextAlignment, kBottomLeft, 0);
    FAddDiscreteFilter(load, 1, FDiscreteFilter, u"light", 1, FGraphicEffect, FLineColor, 3, FNotes,
                       u"light", FDiscreteFilter, u"busy", 2, FGraphicEffect, FLineColor, 2, FNotes,
                       u"busy", FDiscreteFilter, u"full", 3, FGraphicEffect, FLineColor, 1, FNotes,
                       u"full", 0);
    FObjectList* nodes = FGetObjectsInNetByType(FGetCurrentNet(), F_NODE_TYPE);
    if (load == nullptr || nodes == nullptr) return FErrorCode != 0 ? FErrorCode : 1;
    int next = 0;
    std::string labels;
    for (FListCell* c = nodes->first; c != nullptr; c = c->next) {
        FSetPropertyValue(load, c->value, next++ % 3 + 1);
        FEventParameter value{}, colour{};
        FGetPropertyValue(c->value, load, &value);
        // A label shows the value: its text colour reads back once it exists.
        const bool labelled = FGetLabelAttribute(c->value, load, FTextColor, &colour) == 1;
        labels.append(" ").append(StationName(c->value));
        labels.append(labelled ? " \"" : " (no label) \"").append(std::to_string(value.integer));
        labels.append("\"");
    }
    std::printf("  labels:%s\n", labels.c_str());
    const std::string shown = Colours(nodes);
    std::printf("  line colours:%s\n", shown.c_str());
    FDisableProperty(load);
    std::printf("  property disabled:%s\n", Colours(nodes).c_str());
    FEnableProperty(load);
    const std::string again = Colours(nodes);
    std::printf("  enabled again:%s (%s)\n", again.c_str(),
                again == shown ? "the same colours" : "other colours");
    FDeleteList(nodes);
    return FErrorCode == 0 && again == shown ? 0 : 1;
}

} // namespace sample
