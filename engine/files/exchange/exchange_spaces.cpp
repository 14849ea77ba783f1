// Space records: a space over world bounds shown in an engine window placed on the screen by
// fractions of its size, with its display settings and its net.
#include "display/spaces/spaces.h"
#include "files/exchange/exchange_import.h"
#include "graph/graphic_status_chain.h"
#include "store/store.h"
#include "vesk/vesk.h"

#include <limits>

namespace vesk {

namespace {

// The number of the space's window, 0 when it has none.
int WindowOf(void* space) {
    Record* window = FirstMemberOrNull(R_ESPACE_NUMFEN, static_cast<Record*>(space));
    return window != nullptr ? RecGetInt(window, A_NUMFEN_NUM) : 0;
}

int FirstFreeWindow() {
    for (int number = 1; number <= 99; ++number)
        if (FGetWindowType(number) == 0) return number;
    return 0;
}

} // namespace

void ImportSpace(const ExchangeLine& line, const ExchangeImport&) {
    const double xmin = LeadingInt(line.Field(2)), xmax = LeadingInt(line.Field(3));
    const double ymin = LeadingInt(line.Field(4)), ymax = LeadingInt(line.Field(5));
    const std::u16string title = line.Given(7) ? Text(line.Field(7)) : u"VESK";
    const int background = LeadingInt(line.Field(8));
    int width = 0, height = 0;
    FGetScreenSize(&width, &height);
    // Fractions of the screen, each product cut to an integer; one that no integer holds counts
    // as not given.
    const auto part = [&](std::size_t field, int whole, int otherwise) {
        if (!line.Given(field)) return otherwise;
        const double product = LeadingReal(line.Field(field)) * whole;
        constexpr double kLimit = std::numeric_limits<int>::max();
        return product > -kLimit && product < kLimit ? static_cast<int>(product) : otherwise;
    };
    const int a = part(9, width, width), b = part(10, height, height);
    const int c = part(11, width, 0), d = part(12, height, 0);
    const auto makeWindow = [&](int number) {
        // The file's title stays a title: a file never hands a host window to the engine.
        const TitlesAdoptNoWindow titlesOnly;
        return FCreateWindow(number, FVeskWindow, c, d, a, b, FTitle, title.c_str(),
                             FBackgroundColor, background, 0);
    };

    const std::u16string name = Text(line.Field(1));
    void* space = FGetObjectByName(F_SPACE_TYPE, name.c_str());
    if (space == nullptr) {
        const int number = FirstFreeWindow();
        if (number == 0 || makeWindow(number) == 0) return;
        space = FCreateSpace(xmin, xmax, ymin, ymax, FObjectName, name.c_str(), 0);
        if (space == nullptr) return;
        FAssociateSpaceWithWindow(space, number);
    } else {
        const int number = WindowOf(space);
        if (number == 0) return;
        FDeleteWindow(number);
        if (makeWindow(number) == 0) return;
        FAssociateSpaceWithWindow(space, number);
        FSetSpaceAttribute(space, FObjectName, name.c_str(), FXmin, xmin, FXmax, xmax, FYmin, ymin,
                           FYmax, ymax, 0);
    }
    FSetSpaceAttribute(space, FBackgroundColor, background, 0);
    if (line.Given(13)) FSetSpaceAttribute(space, FSymbolScaling, LeadingReal(line.Field(13)), 0);
    if (line.Given(14)) FSetSpaceAttribute(space, FLabelScaling, LeadingReal(line.Field(14)), 0);
    if (line.Given(6)) {
        void* net = FGetObjectByName(F_NET_TYPE, Text(line.Field(6)).c_str());
        if (net == nullptr) net = FCreateNet(FObjectName, Text(line.Field(6)).c_str(), 0);
        if (net != nullptr) FAssociateNetWithSpace(net, space);
    }
}

} // namespace vesk
