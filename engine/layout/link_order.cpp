#include "layout/link_order.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/object_record.h"
#include "layout/layout_common.h"
#include "layout/prefetch.h"
#include "store/call_frame.h"
#include "store/registry.h"
#include "store/store.h"
#include "store/type_order.h"

namespace vesk::layout {

namespace {

struct Entry {
    ListedLink listed;
    int originOrder; // the origin node's creation order, 0 without one
    double key1;     // leaving direction of the first segment
    double key2;     // direction from the origin node to its port, 0 without one
};

Direction Normalised(double x, double y) {
    const double len = std::sqrt(x * x + y * y);
    if (len == 0 || !std::isfinite(len)) return {0, 0};
    return {x / len, y / len};
}

// The origin's creation order, asked once for a run of links from the same origin.
struct OriginOrder {
    const Record* origin = nullptr;
    int order = 0;

    int Of(const Record* node) {
        if (node != origin) {
            origin = node;
            order = TypeOrderIndex(node);
        }
        return order;
    }
};

// The link's keys and, read while its records are at hand, its live ends.
Entry MakeEntry(void* link, Direction d, OriginOrder& orders) {
    Entry e{{link}, 0, 0, 0};
    if (!IsRecordOfType(T_ARC, link)) return e;
    Record* l = static_cast<Record*>(link);
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, l);
    if (origin != nullptr) {
        e.originOrder = orders.Of(origin);
        Point path[2];
        const std::size_t points = LinkPolylineHead(l, GetDefaultSpace(), path);
        if (points >= 2)
            e.key1 = PseudoAngle(d, Normalised(path[1].x - path[0].x, path[1].y - path[0].y));
        if (RecGetInt(l, A_ARC_PORIG) != 0 && points != 0) {
            double x = 0;
            double y = 0;
            NodePosition(origin, &x, &y);
            e.key2 = PseudoAngle(d, Normalised(path[0].x - x, path[0].y - y));
        }
    }
    LinkEndsOf(l, &e.listed.origin, &e.listed.extremity);
    return e;
}

// Around one origin: the port direction and the leaving direction, larger first.
bool BeforeAroundOrigin(const Entry& a, const Entry& b) {
    if (a.key2 != b.key2) return a.key2 > b.key2;
    return a.key1 > b.key1;
}

// A strict weak ordering: origins by creation, then around each origin; ties keep their list
// order. Lists often come grouped by origin already (links made origin by origin): then only
// each origin's few links are sorted, in place.
void SortEntries(std::vector<Entry>& entries) {
    auto byOrigin = [](const Entry& a, const Entry& b) { return a.originOrder < b.originOrder; };
    if (!std::is_sorted(entries.begin(), entries.end(), byOrigin)) {
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            if (a.originOrder != b.originOrder) return byOrigin(a, b);
            return BeforeAroundOrigin(a, b);
        });
        return;
    }
    constexpr std::ptrdiff_t kInsertionSortUpTo = 16;
    for (auto first = entries.begin(); first != entries.end();) {
        const int origin = first->originOrder;
        const auto last = std::find_if(first, entries.end(),
                                       [&](const Entry& e) { return e.originOrder != origin; });
        if (last - first > kInsertionSortUpTo) {
            std::stable_sort(first, last, BeforeAroundOrigin);
        } else {
            // Insertion moving each entry only past those strictly after it: stable.
            for (auto i = first + 1; i < last; ++i) {
                const Entry e = *i;
                auto j = i;
                for (; j > first && BeforeAroundOrigin(e, *(j - 1)); --j)
                    *j = *(j - 1);
                *j = e;
            }
        }
        first = last;
    }
}

} // namespace

Direction GrowthVector(int direction) {
    static constexpr Direction kVectors[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    return kVectors[direction & 3];
}

double PseudoAngle(Direction a, Direction b) {
    const double cross = a.x * b.y - a.y * b.x;
    const double dot = a.x * b.x + a.y * b.y;
    if (dot >= 0) return cross;
    if (cross > 0) return 1 - dot;
    return dot - 1;
}

std::vector<ListedLink> OrderLinks(FObjectList* links, int direction) {
    const std::vector<void*> values = ListValues(links);
    const Direction d = GrowthVector(direction);
    std::vector<Entry> entries;
    entries.reserve(values.size());
    OriginOrder orders;
    FetchedLinks ahead;
    for (std::size_t k = 0; k < values.size(); ++k) {
        FetchAhead<kPathLevels>(k, values.size(), [&](std::size_t i, int level) {
            PrefetchLinkPath(values[i], ahead.At(values[i], i, level), level);
        });
        entries.push_back(MakeEntry(values[k], d, orders));
    }
    SortEntries(entries);
    if (direction == 0 || direction == 3) std::reverse(entries.begin(), entries.end());
    std::vector<ListedLink> ordered;
    ordered.reserve(entries.size());
    for (const Entry& e : entries)
        ordered.push_back(e.listed);
    std::size_t i = 0;
    for (FListCell* c = links->first; c != nullptr && i < ordered.size(); c = c->next)
        c->value = ordered[i++].link;
    return ordered;
}

} // namespace vesk::layout
