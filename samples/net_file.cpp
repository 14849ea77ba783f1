// The net saved to its files in the build folder, the net file shown, and the files loaded back
// into a new net whose names, positions and links are compared with the saved net's.
#include "sample_steps.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sample {

namespace {

// The station name the sample keeps in each node's user data.
std::string Label(void* object) {
    FEventParameter value{};
    FGetUserData(object, u"label", &value);
    return value.kind == F_EVENT_STRING ? Narrow(value.text) : std::string();
}

// A saved file (UTF-16 with its mark) as UTF-8.
std::string SavedText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::u16string units;
    for (std::size_t i = 2; i + 1 < raw.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                              (static_cast<unsigned char>(raw[i + 1]) << 8)));
    return vesk::text::ToUtf8(units);
}

bool Near(const double* a, const double* b) {
    return std::abs(a[0] - b[0]) < 1e-6 && std::abs(a[1] - b[1]) < 1e-6;
}

// Each link of the saved net against the loaded link of its number: the same end nodes (found
// by their names in the loaded net), the same end places and points. Places are asked of a space
// showing both nets, made for the comparison. Returns the number of links that differ.
int Compare(void* saved, void* loaded, int& nodes, int& links) {
    void* space = FCreateSpace(-100.0, 100.0, -100.0, 100.0, FObjectName, u"comparison", 0);
    FAssociateNetWithSpace(saved, space);
    FAssociateNetWithSpace(loaded, space);
    int differ = 0;
    FObjectList* list = FGetObjectsInNetByType(saved, F_NODE_TYPE);
    for (FListCell* c = list ? list->first : nullptr; c; c = c->next) {
        FSetCurrentNet(loaded);
        ++nodes;
        if (FGetObjectByName(F_NODE_TYPE, vesk::text::FromUtf8(Label(c->value)).c_str()) == nullptr)
            ++differ;
        FSetCurrentNet(saved);
    }
    FDeleteList(list);
    list = FGetObjectsInNetByType(saved, F_LINK_TYPE);
    int number = 201;
    for (FListCell* c = list ? list->first : nullptr; c; c = c->next) {
        ++links;
        void* link = FGetObjectByNumber(F_LINK_TYPE, number);
        void *a = nullptr, *b = nullptr;
        FGetNodesConnectedToLink(link, &a, &b);
        FSetCurrentNet(loaded);
        void* twin = FGetObjectByNumber(F_LINK_TYPE, number++);
        void *ta = nullptr, *tb = nullptr;
        if (twin != nullptr) FGetNodesConnectedToLink(twin, &ta, &tb);
        bool same = twin != nullptr &&
                    ta == FGetObjectByName(F_NODE_TYPE, vesk::text::FromUtf8(Label(a)).c_str()) &&
                    tb == FGetObjectByName(F_NODE_TYPE, vesk::text::FromUtf8(Label(b)).c_str()) &&
                    FGetNumberOfLinkPoints(twin) == FGetNumberOfLinkPoints(link);
        for (int end : {F_ORIGIN, F_EXTREMITY}) {
            double p[2] = {}, q[2] = {};
            same = same && FGetLinkEndpointXY(space, link, end, p) == 1 &&
                   FGetLinkEndpointXY(space, twin, end, q) == 1 && Near(p, q);
        }
        for (int i = 1; same && i <= FGetNumberOfLinkPoints(link); ++i) {
            double p[2] = {}, q[2] = {};
            same = FGetLinkPointXY(space, link, i, p) == 1 &&
                   FGetLinkPointXY(space, twin, i, q) == 1 && Near(p, q);
        }
        if (!same) ++differ;
        FSetCurrentNet(saved);
    }
    FDeleteList(list);
    FDeleteSpace(space);
    return differ;
}

} // namespace

int SaveAndLoadNet() {
    void* net = FGetCurrentNet();
    const std::filesystem::path base = std::filesystem::current_path() / "sample_net";
    const std::u16string name = vesk::text::FromUtf8(base.string());
    FSaveNet(net, name.c_str(), 0);
    if (FErrorCode != 0) {
        std::printf("  saving the net failed: error %d\n", FErrorCode);
        return FErrorCode;
    }
    std::printf("net \"sample\" saved to %s.RES, .DEP and .VAR; the net file:\n",
                base.string().c_str());
    std::printf("%s", SavedText(base.string() + ".RES").c_str());
    void* loaded = FLoadNet(name.c_str(), FTopology, FDependency, FDrawings, 0);
    if (loaded == nullptr) {
        std::printf("  loading it back failed: error %d\n", FErrorCode);
        return FErrorCode != 0 ? FErrorCode : 1;
    }
    int nodes = 0, links = 0;
    const int differ = Compare(net, loaded, nodes, links);
    std::printf("loaded into a new net: %d nodes and %d links, %s\n", nodes, links,
                differ == 0 ? "names, positions and links match"
                            : (std::to_string(differ) + " differ").c_str());
    FDeleteNet(loaded);
    FSetCurrentNet(net);
    return differ == 0 ? FErrorCode : 1;
}

} // namespace sample
