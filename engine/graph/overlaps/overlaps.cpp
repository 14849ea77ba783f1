// Finding coinciding nodes and links among candidates.
#include "graph/overlaps/overlaps.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "graph/geometry.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

double X(const Record* common) {
    return RecGetDouble(common, A_OBJAPP_X);
}
double Y(const Record* common) {
    return RecGetDouble(common, A_OBJAPP_Y);
}

// The mix depends on the order of its arguments, so a caller with an unordered pair has to sort it
// first. Unsigned arithmetic wraps without harm. Different pairs may still give the same value,
// which is why both searches test the real cells or end nodes after the lookup.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    return a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL + (a << 6) + (a >> 2));
}

std::vector<Point> LinkPoints(Record* link) {
    std::vector<Point> out;
    // Points come out in chain order, and the walk ends at null or on reaching the link itself.
    // Two links are read in the same order, so points of equal index correspond when the links run
    // the same way.
    for (Record* p = RecFirstMember(R_ARC_POINTARC, link); p != nullptr && p != link;
         p = RecNextMember(R_ARC_POINTARC, p))
        out.push_back({RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)});
    return out;
}

bool Near(Point a, Point b, double tolerance) {
    // The limit is included, and the larger difference decides: points 3 apart in x and 4 in y are
    // near for a tolerance of 4, although their straight distance is 5.
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)) <= tolerance;
}

// Latest candidate first, each once.
void SortFound(std::vector<FoundCandidate>& found) {
    std::ranges::sort(found, std::greater<>{}, &FoundCandidate::rank);
    found.erase(std::unique(found.begin(), found.end(),
                            [](const FoundCandidate& a, const FoundCandidate& b) {
                                return a.rank == b.rank;
                            }),
                found.end());
}

// Prepending reverses the order, so the vector is walked from its end to leave the latest
// candidate at the head. An empty vector gives null.
ResultCell* AsResultList(const std::vector<FoundCandidate>& found) {
    ResultCell* out = nullptr;
    for (auto f = found.rbegin(); f != found.rend(); ++f)
        out = PrependResult(f->element, out);
    return out;
}

} // namespace

std::vector<Record*> OverlapCandidates(Record* handle, int type, bool currentNetOnly) {
    std::vector<Record*> out;
    // A single element is taken as it is, even when currentNetOnly is set; the flag matters for
    // groups alone. A handle that is neither gives an empty list.
    if (IsRecordOfType(type, handle)) {
        out.push_back(GetObjectCommonRecord(handle));
    } else if (IsRecordOfType(T_CLASSE, handle)) {
        ResultCell* members =
            currentNetOnly ? GetGroupMembersInCurrentNet(handle) : GetGroupMembers(handle);
        for (ResultCell* c = members; c != nullptr; c = c->next) {
            Record* common = static_cast<Record*>(c->value);
            Record* specific = GetObjectSpecificRecord(common);
            if (specific != nullptr && specific->tag == type) out.push_back(common);
        }
        FreeResultList(members);
    }
    return out;
}

// ---- Nodes ----

NodePositionIndex::NodePositionIndex(const std::vector<Record*>& candidates, double tolerance)
    : tolerance_(tolerance), side_(tolerance > 0 ? 2 * tolerance : 1.0),
      version_(candidates.size(), 0) {
    // A tolerance of zero or less gets cells of side 1, which avoids a division by zero in Cell. A
    // tolerance of 0.5 also gives side 1, as twice the tolerance.
    std::vector<std::pair<std::uint64_t, Entry>> items;
    items.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Record* c = candidates[i];
        const double x = X(c), y = Y(c);
        // The entry's rank is its index in the candidate list and also its slot in version_. It
        // starts at version 0, matching the zeros that version_ is filled with.
        items.push_back({Key(Cell(x), Cell(y)), {c, x, y, static_cast<std::uint32_t>(i), 0}});
    }
    cells_.Build(items);
}

std::int64_t NodePositionIndex::Cell(double v) const {
    // Rounding goes down for negative values too: with side 1, 2.7 falls in cell 2 and -0.3 in
    // cell -1. The NaN test and the clamp must come before the cast, because converting a NaN or
    // an out-of-range double to an integer is undefined.
    const double cell = std::floor(v / side_);
    if (std::isnan(cell)) return 0; // a position no export accepts, read from elsewhere
    // Far-off or unset positions share the outermost cells; the exact test still decides.
    return static_cast<std::int64_t>(std::clamp(cell, -4e18, 4e18));
}

std::uint64_t NodePositionIndex::Key(std::int64_t cx, std::int64_t cy) {
    return Mix(static_cast<std::uint64_t>(cx), static_cast<std::uint64_t>(cy));
}

void NodePositionIndex::Find(Record* node, std::vector<FoundCandidate>& out) const {
    out.clear();
    Record* self = GetObjectCommonRecord(node);
    const double x = X(self), y = Y(self);
    auto visit = [&](const Entry& e, std::int64_t i, std::int64_t j) {
        // An entry counts only while its version is the current one for its rank, which hides the
        // places a moved node has left.
        if (e.version != version_[e.rank] || e.common == self) return;
        // The test uses the coordinates as filed, not those now in the record. A negative
        // tolerance matches nothing, since no absolute difference is below zero.
        if (std::max(std::fabs(e.x - x), std::fabs(e.y - y)) > tolerance_) return;
        if (Cell(e.x) != i || Cell(e.y) != j) return; // another cell under the same key
        if (IsBeingDeleted(e.common) != 0) return;
        if (Record* n = GetObjectSpecificRecord(e.common)) out.push_back({e.rank, n});
    };
    // With tolerance 0.5 and x = 2.7 the bounds are 2.2 and 3.2, so cells 2 and 3 are visited on
    // that axis. Each cell is looked up both in the fixed table and among the moved entries.
    for (std::int64_t i = Cell(x - tolerance_); i <= Cell(x + tolerance_); ++i)
        for (std::int64_t j = Cell(y - tolerance_); j <= Cell(y + tolerance_); ++j) {
            const std::uint64_t key = Key(i, j);
            for (const Entry& e : cells_.Get(key))
                visit(e, i, j);
            if (moved_.empty()) continue;
            if (const auto it = moved_.find(key); it != moved_.end())
                for (const Entry& e : it->second)
                    visit(e, i, j);
        }
    SortFound(out);
}

void NodePositionIndex::Moved(const FoundCandidate& found) {
    Record* common = GetObjectCommonRecord(found.element);
    const double x = X(common), y = Y(common);
    const auto rank = static_cast<std::uint32_t>(found.rank);
    // Raising the version makes the entry in cells_ and any earlier moved entry of this rank stale
    // without removing them. After a first move the original entry still says 0 while version_
    // says 1, so Find skips it.
    moved_[Key(Cell(x), Cell(y))].push_back({common, x, y, rank, ++version_[rank]});
}

ResultCell* FindOverlappingNodes(Record* node, Record* candidates, double tolerance) {
    const NodePositionIndex index(OverlapCandidates(candidates, T_NOEUD, true), tolerance);
    std::vector<FoundCandidate> found;
    index.Find(node, found);
    return AsResultList(found);
}

// ---- Links ----

std::uint64_t LinkEndsIndex::Key(Record* a, Record* b) {
    auto h = [](Record* r) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(r));
    };
    // The smaller address goes first, so a link from A to B and one from B to A share a key. A
    // loose end enters as a null pointer, so links with the same loose ends can meet in a bucket
    // as well.
    const std::uint64_t p = h(a), q = h(b);
    return p < q ? Mix(p, q) : Mix(q, p);
}

LinkEndsIndex::LinkEndsIndex(const std::vector<Record*>& candidates) {
    std::vector<std::pair<std::uint64_t, Entry>> items;
    items.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Record* link = GetObjectSpecificRecord(candidates[i]);
        if (link == nullptr || link->tag != T_ARC) continue;
        // The rank stays the index in the candidate list even when entries before it were skipped,
        // which keeps the latest-first order right.
        items.push_back(
            {Key(RecGetOwner(R_NOEUD_ARC_ORIG, link), RecGetOwner(R_NOEUD_ARC_EXT, link)),
             {link, static_cast<std::uint32_t>(i)}});
    }
    buckets_.Build(items);
}

void LinkEndsIndex::Find(Record* link, int mode, double tolerance,
                         std::vector<FoundCandidate>& out) const {
    out.clear();
    Record* o = RecGetOwner(R_NOEUD_ARC_ORIG, link);
    Record* e = RecGetOwner(R_NOEUD_ARC_EXT, link);
    const std::span<const Entry> bucket = buckets_.Get(Key(o, e));
    if (bucket.size() < 2) return;
    const std::vector<Point> points = LinkPoints(link);
    const int count = RecGetInt(link, A_ARC_NBPOINTS);
    for (const Entry& c : bucket) {
        if (c.link == link || IsBeingDeleted(GetObjectCommonRecord(c.link)) != 0) continue;
        Record* co = RecGetOwner(R_NOEUD_ARC_ORIG, c.link);
        Record* ce = RecGetOwner(R_NOEUD_ARC_EXT, c.link);
        // Loose ends compare equal to each other here, so two fully detached links pass this test
        // and their points decide.
        const bool same = co == o && ce == e;
        const bool reversed = mode == F_NOT_ORIENTED && co == e && ce == o;
        if (!same && !reversed) continue;
        if (RecGetInt(c.link, A_ARC_NBPOINTS) != count) continue;
        const std::vector<Point> other = LinkPoints(c.link);
        // The comparison below indexes both lists by the size of the first, so the lists really
        // read must agree in length, not just the stored counts.
        if (other.size() != points.size()) continue;
        // A link between the same two nodes both ways is found the way it matches.
        auto matches = [&](bool backwards) {
            // Backwards, the other list is read from its far end: with three points, 0 is compared
            // to 2, 1 to 1 and 2 to 0. Links without points match on their end nodes alone.
            for (std::size_t i = 0; i < points.size(); ++i)
                if (!Near(points[i], other[backwards ? other.size() - 1 - i : i], tolerance))
                    return false;
            return true;
        };
        if ((same && matches(false)) || (reversed && matches(true)))
            out.push_back({c.rank, c.link});
    }
    SortFound(out);
}

ResultCell* FindOverlappingLinks(Record* link, Record* candidates, int mode, double tolerance) {
    // Candidates are taken from every net in the group, unlike the node search, which keeps to the
    // current one.
    const LinkEndsIndex index(OverlapCandidates(candidates, T_ARC, false));
    std::vector<FoundCandidate> found;
    index.Find(link, mode, tolerance, found);
    return AsResultList(found);
}

} // namespace vesk
