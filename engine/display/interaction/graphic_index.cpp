#include "display/interaction/graphic_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "display/spaces/spaces.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "store/record_arena.h"
#include "store/slot_words.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Cells across the larger side of a space's extent.
constexpr double kCellsAcross = 256.0;
// A box over more cells than this is kept aside and offered to every question.
constexpr std::int64_t kMaxCellsPerBox = 64;

// One per graphic of the net: the records are held as link words, as records hold them, which
// keeps an entry at 48 bytes.
struct Entry {
    LinkWord graphicWord = 0;
    LinkWord spaceWord = 0;
    std::uint64_t rank = 0;
    std::int32_t cx0 = 0, cx1 = -1, cy0 = 0, cy1 = -1; // cells held; empty when cx1 < cx0
    std::int32_t workPos = -1;
    std::uint32_t nextDirty = kNone;
    std::uint32_t stamp = 0;
    bool big = false;
    bool dirty = false;

    Record* graphic() const { return DecodeLink(graphicWord); }
    Record* space() const { return DecodeLink(spaceWord); }
};
static_assert(sizeof(Entry) == 48);

// Cells across a side of the grid: those of the extent, its far edge included.
constexpr std::int32_t kGridSide = static_cast<std::int32_t>(kCellsAcross) + 1;

struct SpaceIndex {
    Record* space = nullptr;
    double cell = 1.0;
    double ox = 0.0, oy = 0.0;
    // The cells of the extent in a grid, made at the first placing, so that finding a cell is
    // an index rather than a hash; cells beyond the extent by key.
    std::vector<std::vector<std::uint32_t>> grid;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells;
    std::size_t filled = 0; // cells holding an entry, in the grid or beyond
    std::vector<std::uint32_t> big;
    std::vector<std::uint32_t> work;
    std::size_t count = 0;
    // Entries of this space to bring up to date at its next question: a question about one
    // space never pays for the graphics of another (the default space's, made with every
    // object).
    std::uint32_t dirtyHead = kNone;
    // The count of graphics when the grid was laid: a space whose graphics outgrow the extent
    // its grid was laid over (a net drawn element by element) has its grid checked, and laid
    // again when it no longer suits them, once per doubling of its graphics.
    std::size_t laidCount = 0;
};

// Entries by id in chunks of fixed size: an entry never moves, and a growing index neither
// copies its entries nor faults in a doubled array at every growth.
class EntryStore {
  public:
    Entry& operator[](std::uint32_t id) { return chunks_[id / kChunk][id % kChunk]; }
    std::uint32_t size() const { return size_; }
    // A new entry at the end, its id returned.
    std::uint32_t Append() {
        if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<Entry[]>(kChunk));
        return size_++;
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }

  private:
    static constexpr std::uint32_t kChunk = 1024;
    std::vector<std::unique_ptr<Entry[]>> chunks_;
    std::uint32_t size_ = 0;
};

EntryStore g_entries;
std::vector<std::uint32_t> g_free;
// Entry ids, plus one, by the graphic's slot: every status and bounds write asks for one, so
// it is two loads away rather than a hash lookup.
SlotWords<std::uint32_t, 0> g_ids;
std::unordered_map<const Record*, SpaceIndex> g_spaces;
std::uint64_t g_rank = 0;
std::uint32_t g_stamp = 0;
std::size_t g_lookedAt = 0;

// The id word of the graphic; null when its slab has none and `make` is false.
std::uint32_t* IdWord(const Record* graphic, bool make) {
    if (graphic == nullptr || !arena::Contains(graphic)) return nullptr;
    return g_ids.At(graphic, make);
}

std::uint32_t IdOf(const Record* graphic) {
    const std::uint32_t* word = IdWord(graphic, false);
    return word == nullptr ? kNone : *word - 1;
}

bool AsksForWork(int status) {
    return status != kGraphicDisplayed && status != kGraphicHiddenOffScreen;
}

std::uint64_t CellKey(std::int32_t cx, std::int32_t cy) {
    return (std::uint64_t{static_cast<std::uint32_t>(cx)} << 32) | static_cast<std::uint32_t>(cy);
}

std::int32_t CellOf(double v, double origin, double cell) {
    const double c = std::floor((v - origin) / cell);
    constexpr double kLimit = 1 << 30;
    return static_cast<std::int32_t>(std::clamp(c, -kLimit, kLimit));
}

bool InGrid(std::int32_t cx, std::int32_t cy) {
    return cx >= 0 && cy >= 0 && cx < kGridSide && cy < kGridSide;
}

// The entries of a cell; null when it holds none.
std::vector<std::uint32_t>* FindCell(SpaceIndex& index, std::int32_t cx, std::int32_t cy) {
    if (InGrid(cx, cy)) {
        if (index.grid.empty()) return nullptr;
        auto& ids = index.grid[static_cast<std::size_t>(cx) * kGridSide + cy];
        return ids.empty() ? nullptr : &ids;
    }
    auto it = index.cells.find(CellKey(cx, cy));
    return it == index.cells.end() ? nullptr : &it->second;
}

void AddToCell(SpaceIndex& index, std::int32_t cx, std::int32_t cy, std::uint32_t id) {
    std::vector<std::uint32_t>* ids = nullptr;
    if (InGrid(cx, cy)) {
        if (index.grid.empty()) index.grid.resize(std::size_t{kGridSide} * kGridSide);
        ids = &index.grid[static_cast<std::size_t>(cx) * kGridSide + cy];
    } else {
        ids = &index.cells[CellKey(cx, cy)];
    }
    if (ids->empty()) ++index.filled;
    ids->push_back(id);
}

template <class Visit> void ForEachFilledCell(SpaceIndex& index, Visit visit) {
    for (std::vector<std::uint32_t>& ids : index.grid)
        if (!ids.empty()) visit(ids);
    for (auto& [key, ids] : index.cells)
        visit(ids);
}

void RemoveFrom(std::vector<std::uint32_t>& v, std::uint32_t id) {
    auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

// The last space looked up and its index (null for none): graphics come in runs of one space.
// Map nodes stay put.
const Record* g_lastSpace = nullptr;
SpaceIndex* g_lastIndex = nullptr;

// The space's index; null while it has none.
SpaceIndex* FindIndex(const Record* space) {
    if (space == g_lastSpace) return g_lastIndex;
    auto it = g_spaces.find(space);
    g_lastSpace = space;
    g_lastIndex = it != g_spaces.end() ? &it->second : nullptr;
    return g_lastIndex;
}

void Unplace(SpaceIndex& index, std::uint32_t id) {
    Entry& e = g_entries[id];
    if (e.big) {
        RemoveFrom(index.big, id);
        e.big = false;
    }
    for (std::int32_t cx = e.cx0; cx <= e.cx1; ++cx)
        for (std::int32_t cy = e.cy0; cy <= e.cy1; ++cy) {
            std::vector<std::uint32_t>* ids = FindCell(index, cx, cy);
            if (ids == nullptr) continue;
            RemoveFrom(*ids, id);
            if (!ids->empty()) continue;
            --index.filled;
            if (!InGrid(cx, cy)) index.cells.erase(CellKey(cx, cy));
        }
    e.cx1 = e.cx0 - 1;
}

void Place(SpaceIndex& index, std::uint32_t id) {
    Entry& e = g_entries[id];
    const double xmin = RecGetDouble(e.graphic(), A_OBJGRAPH_XMIN);
    const double xmax = RecGetDouble(e.graphic(), A_OBJGRAPH_XMAX);
    const double ymin = RecGetDouble(e.graphic(), A_OBJGRAPH_YMIN);
    const double ymax = RecGetDouble(e.graphic(), A_OBJGRAPH_YMAX);
    const std::int32_t cx0 = CellOf(xmin, index.ox, index.cell);
    const std::int32_t cx1 = CellOf(xmax, index.ox, index.cell);
    const std::int32_t cy0 = CellOf(ymin, index.oy, index.cell);
    const std::int32_t cy1 = CellOf(ymax, index.oy, index.cell);
    const bool sane = std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) &&
                      std::isfinite(ymax) && cx0 <= cx1 && cy0 <= cy1;
    if (sane && cx0 == e.cx0 && cx1 == e.cx1 && cy0 == e.cy0 && cy1 == e.cy1 && !e.big) return;
    Unplace(index, id);
    if (!sane || std::int64_t{cx1 - cx0 + 1} * std::int64_t{cy1 - cy0 + 1} > kMaxCellsPerBox) {
        // Odd or huge boxes are offered to every question; the caller's test decides.
        e.big = true;
        index.big.push_back(id);
        return;
    }
    e.cx0 = cx0;
    e.cx1 = cx1;
    e.cy0 = cy0;
    e.cy1 = cy1;
    for (std::int32_t cx = cx0; cx <= cx1; ++cx)
        for (std::int32_t cy = cy0; cy <= cy1; ++cy)
            AddToCell(index, cx, cy, id);
}

void SetWork(SpaceIndex& index, std::uint32_t id, bool work) {
    Entry& e = g_entries[id];
    if (work == (e.workPos >= 0)) return;
    if (work) {
        e.workPos = static_cast<std::int32_t>(index.work.size());
        index.work.push_back(id);
        return;
    }
    const std::uint32_t last = index.work.back();
    index.work[static_cast<std::size_t>(e.workPos)] = last;
    g_entries[last].workPos = e.workPos;
    index.work.pop_back();
    e.workPos = -1;
}

void MarkDirty(SpaceIndex& index, std::uint32_t id) {
    Entry& e = g_entries[id];
    if (e.dirty) return;
    e.dirty = true;
    e.nextDirty = index.dirtyHead;
    index.dirtyHead = id;
}

// Takes the next entry off the space's dirty list.
std::uint32_t TakeDirty(SpaceIndex& index) {
    const std::uint32_t id = index.dirtyHead;
    Entry& e = g_entries[id];
    index.dirtyHead = e.nextDirty;
    e.nextDirty = kNone;
    e.dirty = false;
    return id;
}

// Cell size and origin over the extent, the far edge included.
void SetGrid(SpaceIndex& index, const SpaceRect& e) {
    const double side = std::max(e[1] - e[0], e[3] - e[2]);
    index.cell = std::isfinite(side) && side > 0 ? side / kCellsAcross : 1.0;
    index.ox = std::isfinite(e[0]) ? e[0] : 0.0;
    index.oy = std::isfinite(e[2]) ? e[2] : 0.0;
    index.laidCount = index.count;
}

// Where the space's drawn graphics lie: the range of their centres, a hundredth of them at
// each end left out (a few far away would otherwise stretch the grid over empty space); odd
// boxes left out too.
SpaceRect PlacedBounds(const SpaceIndex& index) {
    std::vector<double> xs, ys;
    xs.reserve(index.count);
    ys.reserve(index.count);
    ForEachMember(R_ESPACE_OBJGRAPH, index.space, [&](Record* g) {
        // A graphic never drawn has no box yet.
        if (GetGraphicStatus(g) == kGraphicNew) return;
        const double x = (RecGetDouble(g, A_OBJGRAPH_XMIN) + RecGetDouble(g, A_OBJGRAPH_XMAX)) / 2;
        const double y = (RecGetDouble(g, A_OBJGRAPH_YMIN) + RecGetDouble(g, A_OBJGRAPH_YMAX)) / 2;
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        xs.push_back(x);
        ys.push_back(y);
    });
    constexpr double kInf = std::numeric_limits<double>::infinity();
    if (xs.empty()) return {kInf, -kInf, kInf, -kInf};
    const std::size_t lo = xs.size() / 100, hi = xs.size() - 1 - lo;
    auto at = [](std::vector<double>& v, std::size_t k) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        return v[k];
    };
    return {at(xs, lo), at(xs, hi), at(ys, lo), at(ys, hi)};
}

// Checks the grid against the space's graphics and lays it again when it no longer suits them:
// they reach well beyond it (cells too small: boxes over many cells kept aside and asked every
// time), they fill only a corner of it (cells too large: all in a few cells), or many boxes
// are kept aside.
void CheckGrid(SpaceIndex& index) {
    index.laidCount = index.count;
    const SpaceRect b = PlacedBounds(index);
    const double side = std::max(b[1] - b[0], b[3] - b[2]);
    if (!std::isfinite(side)) return;
    const double fitting = side > 0 ? side / kCellsAcross : index.cell;
    const bool crowded = index.big.size() > static_cast<std::size_t>(kMaxCellsPerBox) &&
                         index.big.size() * 8 > index.count;
    if (index.cell >= fitting / 2 && index.cell <= fitting * 4 && !crowded) return;
    SetGrid(index, b);
    index.grid.clear();
    index.cells.clear();
    index.big.clear();
    index.filled = 0;
    ForEachMember(R_ESPACE_OBJGRAPH, index.space, [&](Record* g) {
        const std::uint32_t id = IdOf(g);
        if (id == kNone) return;
        Entry& e = g_entries[id];
        e.big = false;
        e.cx1 = e.cx0 - 1;
        Place(index, id);
    });
}

void Flush(SpaceIndex& index) {
    while (index.dirtyHead != kNone) {
        // An owed link shape is traced while its entry is still listed, so that the notice of the
        // new box finds it there; the loop then takes it with its box known.
        if (Record* g = g_entries[index.dirtyHead].graphic(); IsLinkShapeOwed(g)) {
            SettleGraphicShape(g);
            continue;
        }
        const std::uint32_t id = TakeDirty(index);
        Entry& e = g_entries[id];
        if (e.graphic() == nullptr) {
            g_free.push_back(id);
            continue;
        }
        Place(index, id);
        SetWork(index, id, AsksForWork(GetGraphicStatus(e.graphic())));
    }
    if (index.count >= 2 * index.laidCount) CheckGrid(index);
}

void AddEntry(SpaceIndex& index, Record* graphic, Record* space) {
    std::uint32_t id;
    if (!g_free.empty()) {
        id = g_free.back();
        g_free.pop_back();
    } else {
        id = g_entries.Append();
    }
    Entry& e = g_entries[id];
    e = Entry{};
    e.graphicWord = EncodeLink(graphic);
    e.spaceWord = EncodeLink(space);
    e.rank = ++g_rank;
    *IdWord(graphic, true) = id + 1;
    ++index.count;
    MarkDirty(index, id);
}

// A space's index is made when the space is first asked about, from its chain of graphics,
// oldest first: a space that is never shown (the default space, which has a graphic of every
// object) costs no entry. Null for a space without graphics.
SpaceIndex* StartIndex(Record* space) {
    if (space == nullptr) return nullptr;
    if (SpaceIndex* index = FindIndex(space)) return index;
    Record* oldest = RecLastMember(R_ESPACE_OBJGRAPH, space);
    if (oldest == nullptr) return nullptr;
    SpaceIndex& index = g_spaces[space];
    index.space = space;
    for (Record* g = oldest; g != space; g = RecPrevMember(R_ESPACE_OBJGRAPH, g))
        AddEntry(index, g, space);
    SetGrid(index, SpaceExtent(space));
    g_lastSpace = space;
    g_lastIndex = &index;
    return &index;
}

void OnAdded(Record* graphic) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    if (space == nullptr) return;
    if (SpaceIndex* index = FindIndex(space)) AddEntry(*index, graphic, space);
}

void OnChanged(Record* graphic) {
    const std::uint32_t id = IdOf(graphic);
    if (id != kNone) MarkDirty(*FindIndex(g_entries[id].space()), id);
}

void OnRemoved(Record* graphic) {
    std::uint32_t* word = IdWord(graphic, false);
    if (word == nullptr || *word == 0) return;
    const std::uint32_t id = *word - 1;
    *word = 0;
    Entry& e = g_entries[id];
    const bool dirty = e.dirty;
    auto s = g_spaces.find(e.space());
    e.graphicWord = 0;
    e.spaceWord = 0;
    if (s != g_spaces.end()) {
        Unplace(s->second, id);
        SetWork(s->second, id, false);
        if (--s->second.count == 0) {
            // Its dirty entries all belong to removed graphics: freed with the index.
            while (s->second.dirtyHead != kNone)
                g_free.push_back(TakeDirty(s->second));
            if (g_lastSpace == s->first) {
                g_lastSpace = nullptr;
                g_lastIndex = nullptr;
            }
            g_spaces.erase(s);
        }
    }
    // A dirty entry is freed when the flush reaches it, so it is never listed twice.
    if (!dirty) g_free.push_back(id);
}

bool Meets(const Record* g, const SpaceRect& box) {
    SettleGraphicShape(g);
    return RecGetDouble(g, A_OBJGRAPH_XMIN) <= box[1] &&
           RecGetDouble(g, A_OBJGRAPH_XMAX) >= box[0] &&
           RecGetDouble(g, A_OBJGRAPH_YMIN) <= box[3] && RecGetDouble(g, A_OBJGRAPH_YMAX) >= box[2];
}

void Take(std::uint32_t id, const SpaceRect& box, std::vector<Record*>& out) {
    Entry& e = g_entries[id];
    if (e.stamp == g_stamp) return;
    e.stamp = g_stamp;
    ++g_lookedAt;
    if (Meets(e.graphic(), box)) out.push_back(e.graphic());
}

} // namespace

void CollectGraphicsInBox(Record* space, const SpaceRect& box, std::vector<Record*>& out) {
    out.clear();
    g_lookedAt = 0;
    SpaceIndex* started = StartIndex(space);
    if (started == nullptr) return;
    SpaceIndex& index = *started;
    Flush(index);
    if (++g_stamp == 0) {
        for (std::uint32_t id = 0; id < g_entries.size(); ++id)
            g_entries[id].stamp = 0;
        g_stamp = 1;
    }
    for (std::uint32_t id : index.big)
        Take(id, box, out);
    const std::int32_t cx0 = CellOf(box[0], index.ox, index.cell);
    const std::int32_t cx1 = CellOf(box[1], index.ox, index.cell);
    const std::int32_t cy0 = CellOf(box[2], index.oy, index.cell);
    const std::int32_t cy1 = CellOf(box[3], index.oy, index.cell);
    const std::int64_t span = std::int64_t{cx1 - cx0 + 1} * std::int64_t{cy1 - cy0 + 1};
    if (cx1 < cx0 || cy1 < cy0) {
        // An odd box: only the unplaced graphics can meet it.
    } else if (span > static_cast<std::int64_t>(index.filled)) {
        ForEachFilledCell(index, [&](const std::vector<std::uint32_t>& ids) {
            for (std::uint32_t id : ids)
                Take(id, box, out);
        });
    } else {
        for (std::int32_t cx = cx0; cx <= cx1; ++cx)
            for (std::int32_t cy = cy0; cy <= cy1; ++cy)
                if (const std::vector<std::uint32_t>* ids = FindCell(index, cx, cy))
                    for (std::uint32_t id : *ids)
                        Take(id, box, out);
    }
    SortGraphicsNewestFirst(out);
}

void CollectGraphicsToWork(Record* space, std::vector<Record*>& out) {
    out.clear();
    if (space != nullptr && FindIndex(space) == nullptr) {
        // The chain runs newest first, as the answer does.
        ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
            if (AsksForWork(GetGraphicStatus(g))) out.push_back(g);
        });
        return;
    }
    SpaceIndex* index = StartIndex(space);
    if (index == nullptr) return;
    Flush(*index);
    for (std::uint32_t id : index->work)
        out.push_back(g_entries[id].graphic());
    SortGraphicsNewestFirst(out);
}

std::size_t GraphicsLookedAtByLastQuestion() {
    return g_lookedAt;
}

bool HasGraphicIndex(const Record* space) {
    return space != nullptr && FindIndex(space) != nullptr;
}

bool MayHaveDrawnGraphics(Record* space) {
    if (space == nullptr) return false;
    SpaceIndex* index = FindIndex(space);
    if (index == nullptr) {
        bool drawn = false;
        for (Record* g = FirstMemberOrNull(R_ESPACE_OBJGRAPH, space); g != nullptr && g != space;
             g = RecNextMember(R_ESPACE_OBJGRAPH, g))
            if (!AsksForWork(GetGraphicStatus(g))) {
                drawn = true;
                break;
            }
        return drawn;
    }
    Flush(*index);
    return index->work.size() < index->count;
}

std::uint64_t GraphicRank(const Record* graphic) {
    std::uint32_t id = IdOf(graphic);
    if (id == kNone && IsRecordOfType(T_OBJGRAPH, graphic))
        if (Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic)) {
            StartIndex(space);
            id = IdOf(graphic);
        }
    return id == kNone ? 0 : g_entries[id].rank;
}

void SortGraphicsNewestFirst(std::vector<Record*>& graphics) {
    std::vector<std::pair<std::uint64_t, Record*>> keyed;
    keyed.reserve(graphics.size());
    for (Record* g : graphics)
        keyed.emplace_back(GraphicRank(g), g);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        graphics[i] = keyed[i].second;
}

void ResetGraphicIndexes() {
    g_entries.clear();
    g_free.clear();
    g_ids.Clear();
    g_spaces.clear();
    g_lastSpace = nullptr;
    g_lastIndex = nullptr;
    g_rank = 0;
    g_stamp = 0;
    g_graphicWatch = GraphicWatch{OnAdded, OnChanged, OnRemoved};
}

} // namespace vesk
