// The moved-objects list and the move session: undo log, deferred rebuilds and events.
#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <unordered_set>
#include <vector>

#include "graph/graphic_status.h"
#include "graph/move/move_objects.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/registry.h"
#include "store/store.h"

namespace vesk {
namespace {

// Records in the order they joined. Most moves touch a handful of records, which are found by
// looking along the short list; a longer one gets a hash set beside it (a set alone would
// allocate a node per record on every move).
class RecordSet {
  public:
    bool Contains(const Record* r) const {
        if (index_.empty()) return std::ranges::find(items_, r) != items_.end();
        return index_.contains(r);
    }
    // False when the record is in already.
    bool Insert(Record* r) {
        if (Contains(r)) return false;
        items_.push_back(r);
        try {
            if (!index_.empty())
                index_.insert(r);
            else if (items_.size() > kShortList)
                index_.insert(items_.begin(), items_.end());
        } catch (...) {
            items_.pop_back();
            index_.clear();
            throw;
        }
        return true;
    }
    void Clear() noexcept {
        items_.clear();
        if (!index_.empty()) index_ = {}; // a large table would be swept on every later clear
    }
    const std::vector<Record*>& Items() const { return items_; }

  private:
    static constexpr std::size_t kShortList = 8;
    std::vector<Record*> items_;
    std::unordered_set<const Record*> index_;
};

// ---- Moved objects ----

RecordSet g_moved;

// ---- Session ----

enum class UndoKind : std::uint8_t { Double, Int, Detached, Created };

struct UndoEntry {
    UndoKind kind;
    Record* record;
    int offset = 0;          // Double, Int
    double d = 0;            // Double
    std::int32_t i = 0;      // Int
    Record* link = nullptr;  // Detached: the point's link
    Record* after = nullptr; // Detached: the member in front of it, or the link itself
};

enum class RebuildKind : std::uint8_t { Link, Relater, Pole };

struct QueuedEvent {
    Record* target;
    int code;
    std::vector<FEventParameter> params;
};

struct SessionState {
    int depth = 0;
    std::vector<UndoEntry> log;
    std::vector<std::pair<RebuildKind, Record*>> rebuilds;
    RecordSet queued;
    RecordSet translated;
    std::vector<QueuedEvent> events;
};

SessionState g_session;

// A request in eight bytes, the record as its place in the record range: a layout of a
// million nodes makes some three million.
struct DeferredRequest {
    LinkWord record;
    RebuildKind kind;
};

// Requests are kept as they come, repeats included, and made unique once at the end: a layout
// asks about three times per link, and a set would allocate for each.
struct DeferredState {
    int depth = 0;
    std::vector<DeferredRequest> rebuilds;
};

DeferredState g_deferred;
int g_failure_countdown = 0;

bool InSession() {
    return g_session.depth > 0;
}

template <class Fn> void ForEachSpace(Fn fn) {
    Record* head = RecTypeHead(T_ESPACE);
    for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;) {
        Record* next = RecNextOfType(T_ESPACE, s);
        fn(s);
        s = next;
    }
}

void RunRebuild(RebuildKind kind, Record* r, bool reuseSymbols = false) {
    if (kind == RebuildKind::Link && OweLinkShapesEverywhere(r)) return;
    ForEachSpace([&](Record* space) {
        switch (kind) {
        case RebuildKind::Link:
            if (reuseSymbols)
                RebuildLinkGraphicsReusingSymbol(r, space);
            else
                RebuildLinkGraphics(r, space);
            break;
        case RebuildKind::Relater:
            RebuildRelaterGraphic(r, space);
            break;
        case RebuildKind::Pole:
            RebuildPoleGraphic(r, space);
            break;
        }
    });
}

void Defer(RebuildKind kind, Record* r) {
    // A node's move and the bend added to its link next ask for the same link in a row.
    auto& rebuilds = g_deferred.rebuilds;
    const LinkWord record = EncodeLink(r);
    if (!rebuilds.empty() && rebuilds.back().record == record) return;
    rebuilds.push_back({record, kind});
}

// Sorts request keys (the record above the request's number, numbers rising) as a plain sort
// would: a stable radix sort on the record's 32 bits keeps each record's requests in order.
// A layout makes a few hundred thousand requests: three linear passes at most.
void SortByRecord(std::vector<std::uint64_t>& keys) {
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    std::vector<std::uint64_t> other(keys.size());
    for (int shift = 32; shift < 64; shift += kBits) {
        std::array<std::size_t, kBuckets + 1> start{};
        for (std::uint64_t k : keys)
            ++start[((k >> shift) & (kBuckets - 1)) + 1];
        if (start[((keys.empty() ? 0 : keys[0] >> shift) & (kBuckets - 1)) + 1] == keys.size())
            continue; // every key has the same digit here
        for (std::size_t b = 1; b <= kBuckets; ++b)
            start[b] += start[b - 1];
        for (std::uint64_t k : keys)
            other[start[(k >> shift) & (kBuckets - 1)]++] = k;
        keys.swap(other);
    }
}

// Keeps the first request of each record and moves those whose rebuilds touch only their own
// link into `own`, in record order: neighbouring links' records sit side by side, so running
// them so walks memory forward instead of jumping about as a layout's walk does. The rest keep
// request order. Throws (out of memory) before `rebuilds` changes.
void SortOutRequests(std::vector<DeferredRequest>& rebuilds, std::vector<DeferredRequest>& own) {
    // Each request as one word, the record above the request's number (requests stay far
    // below 2^32): sorted, the first request of a record leads the record's run.
    std::vector<std::uint64_t> keys(rebuilds.size());
    for (std::uint32_t i = 0; i < keys.size(); ++i)
        keys[i] = std::uint64_t{rebuilds[i].record} << 32 | i;
    SortByRecord(keys);
    std::vector<bool> taken(rebuilds.size(), false);
    own.reserve(rebuilds.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::size_t i = keys[k] & 0xFFFFFFFF;
        if (k > 0 && keys[k] >> 32 == keys[k - 1] >> 32) {
            taken[i] = true;
            continue;
        }
        const DeferredRequest& request = rebuilds[i];
        Record* r = DecodeLink(request.record);
        if (request.kind == RebuildKind::Link && RecRegisteredType(r) == T_ARC &&
            IsLinkRebuildSelfContained(r)) {
            own.push_back(request);
            taken[i] = true;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rebuilds.size(); ++i)
        if (!taken[i]) rebuilds[kept++] = rebuilds[i];
    rebuilds.resize(kept);
}

void Queue(RebuildKind kind, Record* r) {
    if (r == nullptr) return;
    if (!InSession() && g_deferred.depth > 0) {
        Defer(kind, r);
        return;
    }
    if (!InSession()) {
        RunRebuild(kind, r);
        return;
    }
    if (g_session.queued.Contains(r)) return;
    g_session.rebuilds.emplace_back(kind, r);
    try {
        g_session.queued.Insert(r);
    } catch (...) {
        g_session.rebuilds.pop_back();
        throw;
    }
}

// Undoes the log newest first; allocates nothing.
void RollBack() noexcept {
    auto& log = g_session.log;
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        switch (it->kind) {
        case UndoKind::Double:
            FieldAt<double>(it->record, it->offset) = it->d;
            NoteRecordWritten(it->record);
            break;
        case UndoKind::Int:
            FieldAt<std::int32_t>(it->record, it->offset) = it->i;
            NoteRecordWritten(it->record);
            break;
        case UndoKind::Detached:
            RecInsertMemberAfter(R_ARC_POINTARC, it->link, it->after, it->record);
            break;
        case UndoKind::Created:
            RecDeleteRecord(it->record);
            break;
        }
    }
    log.clear();
}

void ResetSession() noexcept {
    g_session.log.clear();
    g_session.rebuilds.clear();
    g_session.queued.Clear();
    g_session.translated.Clear();
    g_session.events.clear();
}

} // namespace

void ClearMovedObjects() {
    g_moved.Clear();
}

void AddMovedObject(Record* common) {
    g_moved.Insert(common);
}

bool IsObjectMoved(const Record* common) {
    return g_moved.Contains(common);
}

const ResultCell* GetMovedObjects() {
    // Made when asked for: moves keep the records in a vector.
    static ResultCell* list = nullptr;
    FreeResultList(list);
    list = nullptr;
    for (Record* r : g_moved.Items())
        list = PrependResult(r, list);
    return list;
}

MoveSession::MoveSession() : outer_(g_session.depth == 0) {
    ++g_session.depth;
    if (outer_) {
        ResetSession();
        ClearMovedObjects();
    }
}

MoveSession::~MoveSession() {
    if (outer_ && !committed_) {
        RollBack();
        ResetSession();
    }
    if (outer_) ClearMovedObjects();
    --g_session.depth;
}

void MoveSession::Commit() {
    if (!outer_ || committed_) return;
    // Rebuilds may add graphics and symbols; a failure among them takes the positions back and
    // rebuilds again from them, so the graphics match the records.
    std::size_t done = 0;
    try {
        if (g_deferred.depth > 0) {
            for (const auto& [kind, r] : g_session.rebuilds)
                Defer(kind, r);
            done = g_session.rebuilds.size();
        }
        for (; done < g_session.rebuilds.size(); ++done)
            RunRebuild(g_session.rebuilds[done].first, g_session.rebuilds[done].second);
    } catch (...) {
        RollBack();
        try {
            for (std::size_t k = 0; k <= done && k < g_session.rebuilds.size(); ++k)
                RunRebuild(g_session.rebuilds[k].first, g_session.rebuilds[k].second);
        } catch (...) {
        }
        ResetSession();
        committed_ = true;
        throw;
    }
    committed_ = true;
    for (const UndoEntry& e : g_session.log)
        if (e.kind == UndoKind::Detached) RecDeleteRecord(e.record);
    g_session.log.clear();
    // Events go out once the work stands.
    std::vector<QueuedEvent> events;
    events.swap(g_session.events);
    ResetSession();
    for (const QueuedEvent& e : events)
        if (IsEventClassEnabled(e.code)) PostEngineEvent(e.target, e.code, e.params);
}

void MoveSetDouble(Record* r, int attr, double value) {
    if (InSession()) {
        UndoEntry e{UndoKind::Double, r};
        e.offset = g_attributes[attr].offset;
        e.d = RecGetDouble(r, attr);
        g_session.log.push_back(e);
    }
    RecSetDouble(r, attr, value);
}

void MoveSetInt(Record* r, int attr, std::int32_t value) {
    if (InSession()) {
        UndoEntry e{UndoKind::Int, r};
        e.offset = g_attributes[attr].offset;
        e.i = RecGetInt(r, attr);
        g_session.log.push_back(e);
    }
    RecSetInt(r, attr, value);
}

void MoveRemoveLinkPoint(Record* link, Record* point) {
    MoveSetInt(link, A_ARC_NBPOINTS, RecGetInt(link, A_ARC_NBPOINTS) - 1);
    if (!InSession()) {
        RecDeleteRecord(point);
        return;
    }
    UndoEntry e{UndoKind::Detached, point};
    e.link = link;
    e.after = RecPrevMember(R_ARC_POINTARC, point);
    g_session.log.push_back(e); // reserve the entry before the chain changes
    RecRemoveMember(R_ARC_POINTARC, link, point);
}

void MoveRecordCreated(Record* r) {
    if (!InSession()) return;
    try {
        g_session.log.push_back(UndoEntry{UndoKind::Created, r});
    } catch (...) {
        RecDeleteRecord(r);
        throw;
    }
}

void MarkLinkTranslated(Record* link) {
    if (InSession()) g_session.translated.Insert(link);
}
bool WasLinkTranslated(const Record* link) {
    return g_session.translated.Contains(link);
}

void QueueLinkRebuild(Record* link) {
    Queue(RebuildKind::Link, link);
}
void QueueRelaterRebuild(Record* relater) {
    Queue(RebuildKind::Relater, relater);
}
void QueuePoleRebuild(Record* pole) {
    Queue(RebuildKind::Pole, pole);
}

void QueueMoveEvent(Record* target, int code, std::initializer_list<FEventParameter> params) {
    if (!IsEventClassEnabled(code)) return;
    if (!InSession()) {
        PostEngineEvent(target, code,
                        std::span<const FEventParameter>(params.begin(), params.size()));
        return;
    }
    g_session.events.push_back({target, code, std::vector<FEventParameter>(params)});
}

DeferredRebuilds::DeferredRebuilds() {
    ++g_deferred.depth;
}

namespace {

void RunDeferred(const DeferredRequest& request) {
    Record* r = DecodeLink(request.record);
    // A record deleted meanwhile has nothing left to rebuild (slabs hold one type, so a
    // reused slot is a record of the same kind, harmless to rebuild).
    if (RecRegisteredType(r) == 0) return;
    try {
        RunRebuild(request.kind, r, true);
    } catch (...) {
        // Out of memory: the graphic keeps its old shape until its next rebuild.
    }
}

} // namespace

DeferredRebuilds::~DeferredRebuilds() {
    if (--g_deferred.depth > 0) return;
    std::vector<DeferredRequest> rebuilds;
    rebuilds.swap(g_deferred.rebuilds);
    std::vector<DeferredRequest> own;
    try {
        SortOutRequests(rebuilds, own);
    } catch (...) {
        // Out of memory (before either list changed): repeats are rebuilt again and all in
        // request order, which is only slower.
        own.clear();
    }
    for (const DeferredRequest& request : own)
        RunDeferred(request);
    for (const DeferredRequest& request : rebuilds)
        RunDeferred(request);
}

bool DeferLinkRebuild(Record* link) {
    if (g_deferred.depth == 0 || link == nullptr) return false;
    Defer(RebuildKind::Link, link);
    return true;
}

void SetMoveFailureForTesting(int n) {
    g_failure_countdown = n;
}

// Called as each element move starts.
void CountElementMove() {
    if (g_failure_countdown > 0 && --g_failure_countdown == 0) throw std::bad_alloc();
}

} // namespace vesk
