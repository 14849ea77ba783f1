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

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    return a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL + (a << 6) + (a >> 2));
}

std::vector<Point> LinkPoints(Record* link) {
    std::vector<Point> out;
    for (Record* p = RecFirstMember(R_ARC_POINTARC, link); p != nullptr && p != link;
         p = RecNextMember(R_ARC_POINTARC, p))
        out.push_back({RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)});
    return out;
}

bool Near(Point a, Point b, double tolerance) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)) <= tolerance;
}

std::vector<Record*> Sorted(std::vector<std::pair<std::size_t, Record*>>& found) {
    std::ranges::sort(found, std::greater<>{}, &std::pair<std::size_t, Record*>::first);
    std::vector<Record*> out;
    out.reserve(found.size());
    for (const auto& f : found)
        out.push_back(f.second);
    return out;
}

ResultCell* AsResultList(const std::vector<Record*>& records) {
    ResultCell* out = nullptr;
    for (auto r = records.rbegin(); r != records.rend(); ++r)
        out = PrependResult(*r, out);
    return out;
}

} // namespace

std::vector<Record*> OverlapCandidates(Record* handle, int type, bool currentNetOnly) {
    std::vector<Record*> out;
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
    : tolerance_(tolerance), side_(tolerance > 0 ? tolerance : 1.0) {
    cells_.reserve(candidates.size());
    rank_.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Record* c = candidates[i];
        if (!rank_.emplace(c, i).second) continue;
        cells_[Key(Cell(X(c)), Cell(Y(c)))].push_back({c, i});
    }
}

std::int64_t NodePositionIndex::Cell(double v) const {
    const double cell = std::floor(v / side_);
    // Far-off or unset positions share the outermost cells; the exact test still decides.
    return static_cast<std::int64_t>(std::clamp(cell, -4e18, 4e18));
}

std::uint64_t NodePositionIndex::Key(std::int64_t cx, std::int64_t cy) {
    return Mix(static_cast<std::uint64_t>(cx), static_cast<std::uint64_t>(cy));
}

std::vector<Record*> NodePositionIndex::Find(Record* node) const {
    Record* self = GetObjectCommonRecord(node);
    const double x = X(self), y = Y(self);
    std::vector<std::pair<std::size_t, Record*>> found;
    const std::int64_t cx = Cell(x), cy = Cell(y);
    for (std::int64_t i = cx - 1; i <= cx + 1; ++i)
        for (std::int64_t j = cy - 1; j <= cy + 1; ++j) {
            const auto it = cells_.find(Key(i, j));
            if (it == cells_.end()) continue;
            for (const Entry& e : it->second) {
                if (e.common == self || IsBeingDeleted(e.common) != 0) continue;
                if (Cell(X(e.common)) != i || Cell(Y(e.common)) != j) continue; // key clash
                if (std::max(std::fabs(X(e.common) - x), std::fabs(Y(e.common) - y)) > tolerance_)
                    continue;
                if (Record* n = GetObjectSpecificRecord(e.common)) found.emplace_back(e.rank, n);
            }
        }
    return Sorted(found);
}

void NodePositionIndex::Moved(Record* common, double oldX, double oldY) {
    const auto rank = rank_.find(common);
    if (rank == rank_.end()) return;
    const std::uint64_t from = Key(Cell(oldX), Cell(oldY));
    const std::uint64_t to = Key(Cell(X(common)), Cell(Y(common)));
    if (from == to) return;
    if (auto it = cells_.find(from); it != cells_.end())
        std::erase_if(it->second, [&](const Entry& e) { return e.common == common; });
    cells_[to].push_back({common, rank->second});
}

ResultCell* FindOverlappingNodes(Record* node, Record* candidates, double tolerance) {
    const NodePositionIndex index(OverlapCandidates(candidates, T_NOEUD, true), tolerance);
    return AsResultList(index.Find(node));
}

// ---- Links ----

std::uint64_t LinkEndsIndex::Key(Record* a, Record* b) {
    auto h = [](Record* r) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(r));
    };
    const std::uint64_t p = h(a), q = h(b);
    return p < q ? Mix(p, q) : Mix(q, p);
}

LinkEndsIndex::LinkEndsIndex(const std::vector<Record*>& candidates) {
    buckets_.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Record* link = GetObjectSpecificRecord(candidates[i]);
        if (link == nullptr || link->tag != T_ARC) continue;
        buckets_[Key(RecGetOwner(R_NOEUD_ARC_ORIG, link), RecGetOwner(R_NOEUD_ARC_EXT, link))]
            .push_back({link, i});
    }
}

std::vector<Record*> LinkEndsIndex::Find(Record* link, int mode, double tolerance) const {
    Record* o = RecGetOwner(R_NOEUD_ARC_ORIG, link);
    Record* e = RecGetOwner(R_NOEUD_ARC_EXT, link);
    const auto it = buckets_.find(Key(o, e));
    if (it == buckets_.end()) return {};
    const std::vector<Point> points = LinkPoints(link);
    const int count = RecGetInt(link, A_ARC_NBPOINTS);
    std::vector<std::pair<std::size_t, Record*>> found;
    for (const Entry& c : it->second) {
        if (c.link == link || IsBeingDeleted(GetObjectCommonRecord(c.link)) != 0) continue;
        Record* co = RecGetOwner(R_NOEUD_ARC_ORIG, c.link);
        Record* ce = RecGetOwner(R_NOEUD_ARC_EXT, c.link);
        const bool same = co == o && ce == e;
        const bool reversed = mode == F_NOT_ORIENTED && co == e && ce == o;
        if (!same && !reversed) continue;
        if (RecGetInt(c.link, A_ARC_NBPOINTS) != count) continue;
        const std::vector<Point> other = LinkPoints(c.link);
        if (other.size() != points.size()) continue;
        // A link between the same two nodes both ways is found the way it matches.
        auto matches = [&](bool backwards) {
            for (std::size_t i = 0; i < points.size(); ++i)
                if (!Near(points[i], other[backwards ? other.size() - 1 - i : i], tolerance))
                    return false;
            return true;
        };
        if ((same && matches(false)) || (reversed && matches(true)))
            found.emplace_back(c.rank, c.link);
    }
    return Sorted(found);
}

ResultCell* FindOverlappingLinks(Record* link, Record* candidates, int mode, double tolerance) {
    const LinkEndsIndex index(OverlapCandidates(candidates, T_ARC, false));
    return AsResultList(index.Find(link, mode, tolerance));
}

} // namespace vesk
