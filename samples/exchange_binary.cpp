// A net imported from the exchange file samples/pipeline.txt, saved as a binary image in the
// build folder, and loaded from it into a fresh engine whose nodes, links and values are shown.
#include "sample_steps.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace sample {

namespace {

// The attribute codes of a node's place.
constexpr int kObjectX = 1168;
constexpr int kObjectY = 1169;

void PrintUserRecord(const FChar** fields, int count) {
    std::printf("  user record:");
    for (int i = 0; i < count; ++i)
        std::printf(" \"%s\"", Narrow(fields[i]).c_str());
    std::printf("\n");
}

std::string NameOf(void* object) {
    FEventParameter v{};
    FGetObjectAttribute(object, FObjectName, &v);
    return Narrow(v.text);
}

// The net's nodes with their places and groups, its links with their ends and flow.
void PrintNet(void* net) {
    FSetCurrentNet(net);
    FObjectList* nodes = FGetObjectsInNetByType(net, F_NODE_TYPE);
    for (FListCell* c = nodes != nullptr ? nodes->first : nullptr; c != nullptr; c = c->next) {
        FEventParameter x{}, y{};
        FGetObjectAttribute(c->value, kObjectX, &x);
        FGetObjectAttribute(c->value, kObjectY, &y);
        FObjectList* groups = FGetObjectGroups(c->value);
        std::printf("    node %-8s at (%g, %g), %d group(s)\n", NameOf(c->value).c_str(), x.real,
                    y.real, groups != nullptr ? groups->count : 0);
        FDeleteList(groups);
    }
    FDeleteList(nodes);
    void* flow = FGetObjectByName(F_PROPERTY_TYPE, u"flow");
    FObjectList* links = FGetObjectsInNetByType(net, F_LINK_TYPE);
    for (FListCell* c = links != nullptr ? links->first : nullptr; c != nullptr; c = c->next) {
        void *a = nullptr, *b = nullptr;
        FGetNodesConnectedToLink(c->value, &a, &b);
        FEventParameter v{};
        const bool valued = flow != nullptr && FGetPropertyValue(c->value, flow, &v) == 1;
        std::printf("    link %-8s %s -> %s, flow %s\n", NameOf(c->value).c_str(),
                    NameOf(a).c_str(), NameOf(b).c_str(),
                    valued ? std::to_string(v.real).c_str() : "none");
    }
    FDeleteList(links);
}

} // namespace

int ImportExchangeAndSaveBinaryNet() {
    std::printf("exchange file and binary net:\n");
    if (FOpenVesk(nullptr) != VESK_VERSION) return 1;
    const std::u16string exchange = vesk::text::FromUtf8(sample::SampleDir() + "/pipeline.txt");
    FLoadExchangeFile(exchange.c_str(), u';', u'#', PrintUserRecord);
    void* net = FGetObjectByName(F_NET_TYPE, u"water");
    if (net == nullptr) return 1;
    std::printf("  imported net \"water\" from samples/pipeline.txt:\n");
    PrintNet(net);

    const std::filesystem::path image = std::filesystem::current_path() / "water.bin";
    FSaveBinaryNet(net, vesk::text::FromUtf8(image.string()).c_str(), 0);
    const int saved = FErrorCode;
    std::error_code error;
    std::printf("  saved %s: %llu bytes\n", image.string().c_str(),
                static_cast<unsigned long long>(std::filesystem::file_size(image, error)));
    FCloseVesk();

    // A fresh engine knows the groups and the property only when something defines them.
    if (FOpenVesk(nullptr) != VESK_VERSION) return 1;
    void* mains = FCreateGroup(F_LINK_TYPE, FObjectName, u"mains", 0);
    FCreateProperty(mains, F_TEXTUAL, 2, FObjectName, u"flow", 0);
    FCreateGroup(F_NODE_TYPE, FObjectName, u"pumps", 0);
    void* loaded = FLoadBinaryNet(FFileName, vesk::text::FromUtf8(image.string()).c_str(), 0);
    const int load = FErrorCode;
    if (loaded != nullptr) {
        std::printf("  loaded into a fresh engine:\n");
        PrintNet(loaded);
    }
    FCloseVesk();
    return saved == 0 && load == 0 && loaded != nullptr ? 0 : 1;
}

} // namespace sample
