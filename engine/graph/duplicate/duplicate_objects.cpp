// FDuplicateNet and FDuplicateObjects: nodes, links with their points and patterns, drawings,
// flags with their poles, rerouters, compaction nodes and representative links are copied into
// a net. Each source carries the link to its copy (OBJAPP.DUPLIQUE) only during the call.
#include <algorithm>
#include <vector>

#include "graph/delete/delete_services.h"
#include "graph/duplicate/duplicate_common.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kNetDuplicated = 49;
constexpr int kObjectsDuplicated = 50;

// Takes a common record and returns the common record of its copy. The result is null before Note
// has run for the source and again after Result has handed the copy over.
Record* CopyOf(Record* common) {
    auto* copy = static_cast<Record*>(RecGetPointer(common, A_OBJAPP_DUPLIQUE));
    return copy;
}

// One duplication call, used in a fixed order: Take for every source, then Run, Bind and Result.
// Sorting by kind lets Run copy nodes before the links that end on them, and carriers before their
// flags. Bind joins copies to each other, so it needs all of them made, and it must precede
// Result, which clears the pointers that Bind follows.
class Duplication {
  public:
    Duplication(Record* target, int mode, bool wholeNet)
        : target_(target), mode_(mode), wholeNet_(wholeNet) {}
    // Not copyable, because the destructor frees the flag list and clears the marks; two objects
    // would do so for the same records.
    Duplication(const Duplication&) = delete;
    Duplication& operator=(const Duplication&) = delete;
    // Every source forgets its copy, whatever happened.
    ~Duplication() {
        // The type is looked up first, so a source that is no longer a registered common record is
        // not written to.
        for (Record* source : marked_)
            if (RecRegisteredType(source) == T_OBJAPP)
                RecSetPointer(source, A_OBJAPP_DUPLIQUE, nullptr);
        // Result takes this list over and leaves null, so cells remain here only when Result was
        // not reached.
        FreeResultList(flags_);
    }

    // Sorts a source by kind; other kinds are not copied on their own.
    void Take(Record* common) {
        // Null records and those being deleted are dropped without an error.
        if (common == nullptr || IsBeingDeleted(common)) return;
        Record* object = GetObjectSpecificRecord(common);
        if (object == nullptr) return;
        switch (object->tag) {
        case T_NOEUD:
            nodes_.push_back(object);
            // A node with folded nodes goes on both lists: Run copies it like any other node, and
            // Bind later folds the copies under it.
            if (FirstMemberOrNull(R_NOEUD_NOEUD, object) != nullptr)
                compactionNodes_.push_back(object);
            break;
        case T_ARC:
            links_.push_back(object);
            // A link that stands for others is likewise copied as an ordinary link first and bound
            // afterwards.
            if (FirstMemberOrNull(R_ARC_ARC_NODECOMP, object) != nullptr)
                representatives_.push_back(object);
            break;
        case T_INDIC:
            rerouters_.push_back(object);
            break;
        case T_DRAPEAU:
            flagSources_.push_back(object);
            break;
        case T_HABILLAGE:
            drawings_.push_back(object);
            break;
        default:
            break;
        }
    }

    // An object named twice is copied once.
    void Run() {
        // Nodes come first because CopyLink looks up the copies of both end nodes.
        for (Record* n : nodes_)
            if (!Copied(n)) CopyNode(n);
        for (Record* l : links_)
            if (!Copied(l)) CopyLink(l);
        // A drawing's own record has no attributes to carry over, so the common copy and a new
        // drawing record are enough.
        for (Record* d : drawings_)
            if (!Copied(d))
                Note(GetObjectCommonRecord(d), RecCreateHABILLAGE(Copy(GetObjectCommonRecord(d))));
        // CopyFlag never records the copy on its source, so Copied cannot recognise a flag already
        // done; this list does it instead.
        std::vector<Record*> flagsDone;
        for (Record* f : flagSources_)
            if (std::find(flagsDone.begin(), flagsDone.end(), f) == flagsDone.end()) {
                flagsDone.push_back(f);
                CopyFlag(f);
            }
        // A rerouter needs the copies of its node and both links, so it follows them.
        for (Record* r : rerouters_)
            if (!Copied(r)) CopyRerouter(r);
    }

    // Parents, folded nodes and represented links, over the sources in their order.
    void Bind(const std::vector<Record*>& sources) {
        for (Record* source : sources) {
            Record* copy = CopyOf(source);
            // Parents are joined copy to copy. A source whose parent was not copied leaves its
            // copy without one, and a copy that already has a parent keeps it.
            Record* parent = RecGetOwner(R_OBJAPP_OBJAPP, source);
            if (copy == nullptr || parent == nullptr || RecGetOwner(R_OBJAPP_OBJAPP, copy))
                continue;
            if (Record* parentCopy = CopyOf(parent))
                RecInsertMember(R_OBJAPP_OBJAPP, parentCopy, copy);
        }
        for (Record* c : compactionNodes_) {
            // Never null at this point: each compaction node is also in the node list, and
            // CopyNode records a copy for each node it handles.
            Record* copy = GetObjectSpecificRecord(CopyOf(GetObjectCommonRecord(c)));
            // Only folded nodes that were copied too are put under the new compaction node, and
            // their graphics are hidden. The others are left out.
            for (Record* folded : OldestFirst(R_NOEUD_NOEUD, c))
                if (Record* f = CopyOf(GetObjectCommonRecord(folded))) {
                    RecInsertMember(R_NOEUD_NOEUD, copy, GetObjectSpecificRecord(f));
                    SetObjectGraphicsVisible(f, 0);
                }
        }
        for (Record* rep : representatives_) {
            Record* copy = GetObjectSpecificRecord(CopyOf(GetObjectCommonRecord(rep)));
            // Only the first represented link is followed. If it was not copied, the new
            // representative link stands for none.
            Record* stood = FirstMemberOrNull(R_ARC_ARC_NODECOMP, rep);
            Record* stoodCopy = stood != nullptr ? CopyOf(GetObjectCommonRecord(stood)) : nullptr;
            if (stoodCopy == nullptr) continue;
            RecInsertMember(R_ARC_ARC_NODECOMP, copy, GetObjectSpecificRecord(stoodCopy));
            SetObjectGraphicsVisible(stoodCopy, 0);
        }
    }

    // The copies in front of the flags, each source in the given order put in front and made to
    // forget its copy.
    ResultCell* Result(const std::vector<Record*>& sources) {
        // Ownership of the flag cells passes to the returned list, and the member is cleared so
        // that the destructor does not free them.
        ResultCell* out = flags_;
        flags_ = nullptr;
        // Putting each copy in front reverses the order: sources a, b, c and a flag copy F give c,
        // b, a, F, each letter standing for the copy.
        for (Record* source : sources)
            if (Record* copy = CopyOf(source)) {
                out = PrependResult(GetObjectSpecificRecord(copy), out);
                // Clearing the pointer inside the loop also removes duplicates: a source that
                // occurs twice finds no copy the second time and adds no second cell.
                RecSetPointer(source, A_OBJAPP_DUPLIQUE, nullptr);
            }
        return out;
    }

  private:
    static std::vector<Record*> OldestFirst(int rel, Record* owner) {
        std::vector<Record*> out;
        ForEachMember(rel, owner, [&](Record* m) { out.push_back(m); });
        return {out.rbegin(), out.rend()};
    }

    static bool Copied(Record* object) { return CopyOf(GetObjectCommonRecord(object)) != nullptr; }
    // Expects the common record, not the specific one, and creates the copy in the target net.
    Record* Copy(Record* source) { return DuplicateCommonRecord(source, target_, mode_); }
    void Note(Record* source, Record* specificCopy) {
        // The pointer leads from common record to common record, although the caller passes the
        // specific copy. The source is also listed so that the destructor can clear it on each way
        // out.
        RecSetPointer(source, A_OBJAPP_DUPLIQUE, GetObjectCommonRecord(specificCopy));
        marked_.push_back(source);
    }

    template <class Fn> void ForEachSpace(Fn fn) {
        for (Record* a = RecFirstMember(R_RESEAU_RESESP, target_); a != nullptr && a != target_;
             a = RecNextMember(R_RESEAU_RESESP, a))
            if (Record* space = RecGetOwner(R_ESPACE_RESESP, a)) fn(space);
    }

    void CopyNode(Record* node) {
        Record* source = GetObjectCommonRecord(node);
        Record* common = Copy(source);
        Record* copy = RecCreateNOEUD(common);
        // These two attributes travel only when a whole net is duplicated, not with
        // FDuplicateObjects.
        if (wholeNet_) CopyAttributes(node, copy, {A_NOEUD_ASSERVISSEMENT, A_NOEUD_POSITIONARC});
        // The common copy already holds number and name as plain attributes; here they are also
        // set through the node functions. Number 0 and an empty name count as none and are passed
        // over.
        if (const int number = RecGetInt(source, A_OBJAPP_NUM); number != 0)
            SetNodeNumber(common, number);
        if (const char16_t* name = RecGetString(source, A_OBJAPP_NOM); name != nullptr && *name)
            SetNodeName(common, name);
        Note(source, copy);
    }

    void CopyLink(Record* link) {
        Record* source = GetObjectCommonRecord(link);
        Record* common = Copy(source);
        Record* copy = RecCreateARC(common);
        CopyAttributes(link, copy,
                       {A_ARC_PORIG, A_ARC_PEXT, A_ARC_XORIG, A_ARC_YORIG, A_ARC_XEXT, A_ARC_YEXT,
                        A_ARC_TYPEFLECHE});
        if (const int number = RecGetInt(source, A_OBJAPP_NUM); number != 0)
            SetLinkNumber(common, number);
        if (const char16_t* name = RecGetString(source, A_OBJAPP_NOM); name != nullptr && *name)
            SetLinkName(common, name);
        // Each end is handled on its own. If the node at one end was not copied, the link keeps
        // the coordinates copied above but has no node there, while the other end may still be
        // joined.
        if (Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link))
            if (Record* o = CopyOf(GetObjectCommonRecord(origin)))
                RecInsertMember(R_NOEUD_ARC_ORIG, GetObjectSpecificRecord(o), copy);
        if (Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link))
            if (Record* e = CopyOf(GetObjectCommonRecord(extremity)))
                RecInsertMember(R_NOEUD_ARC_EXT, GetObjectSpecificRecord(e), copy);
        // Runs from the last point to the first and inserts each at position 0: points 1, 2, 3 are
        // added as 3, 2, 1 and end in their original order.
        for (Record* p = RecLastMember(R_ARC_POINTARC, link); p != nullptr && p != link;
             p = RecPrevMember(R_ARC_POINTARC, p))
            AddLinkPoint(copy, 0, RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y),
                         RecGetInt(p, A_POINTARC_MODE));
        // Patterns belong to the link and are not sources themselves. Each gets a common record
        // under the link's copy and keeps the same pattern type; as none is passed to Note,
        // patterns do not appear in the result.
        if (mode_ == kDuplicateFull)
            for (Record* pattern : OldestFirst(R_ARC_MOTIF, link)) {
                Record* pc = Copy(GetObjectCommonRecord(pattern));
                RecInsertMember(R_OBJAPP_OBJAPP, common, pc);
                RecCreateMOTIF(pc, copy, RecGetOwner(R_TYPEMOTIF_MOTIF, pattern));
            }
        // CopyGraphics leaves links without a symbol, so it is built here, once ends, points and
        // patterns are in place.
        ForEachSpace([&](Record* space) { RebuildLinkGraphics(copy, space); });
        Note(source, copy);
    }

    void CopyFlag(Record* flag) {
        Record* source = GetObjectCommonRecord(flag);
        // The carrier's copy is looked up before anything is created, so a flag left out leaves no
        // stray record in the target net.
        Record* carrier = RecGetOwner(R_OBJAPP_OBJAPP, source);
        Record* carrierCopy = carrier != nullptr ? CopyOf(carrier) : nullptr;
        if (carrierCopy == nullptr) return; // a flag goes only with its carrier
        Record* common = Copy(source);
        Record* copy = RecCreateDRAPEAU(common);
        CopyAttributes(flag, copy, {A_DRAPEAU_DX, A_DRAPEAU_DY, A_DRAPEAU_POSITION});
        // Flags are gathered here rather than recorded on their sources, which is how Result gets
        // them behind the other copies.
        flags_ = PrependResult(copy, flags_);
        Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, flag);
        // A flag without a pole is finished here.
        if (pole == nullptr) return;
        // The pole has a common record of its own and hangs under the copied flag.
        Record* poleCopy = RecCreateHAMPE(Copy(GetObjectCommonRecord(pole)), copy);
        CopyAttributes(pole, poleCopy,
                       {A_HAMPE_MODE, A_HAMPE_POBJET, A_HAMPE_PDRAPEAU, A_HAMPE_XOBJET,
                        A_HAMPE_YOBJET, A_HAMPE_XDRAPEAU, A_HAMPE_YDRAPEAU});
        // The pole is also tied to the object it stands on, through a relation that depends on
        // that object's kind.
        Record* carried = GetObjectSpecificRecord(carrierCopy);
        switch (carried->tag) {
        case T_NOEUD:
            RecInsertMember(R_NOEUD_HAMPE, carried, poleCopy);
            break;
        case T_ARC:
            RecInsertMember(R_ARC_HAMPE, carried, poleCopy);
            break;
        case T_HABILLAGE:
            RecInsertMember(R_HABILLAGE_HAMPE, carried, poleCopy);
            break;
        default:
            break;
        }
        // Rebuilt only after the pole has been joined to flag and carrier.
        ForEachSpace([&](Record* space) { RebuildPoleGraphic(poleCopy, space); });
    }

    void CopyRerouter(Record* rerouter) {
        // Accepts a missing owner and gives null for it, the same answer as for an owner that was
        // not copied.
        auto copyOf = [](Record* r) {
            return r != nullptr ? CopyOf(GetObjectCommonRecord(r)) : nullptr;
        };
        Record* node = copyOf(RecGetOwner(R_NOEUD_INDIC, rerouter));
        Record* first = copyOf(RecGetOwner(R_ARC_INDIC_1, rerouter));
        Record* second = copyOf(RecGetOwner(R_ARC_INDIC_2, rerouter));
        // All three copies are required. Leaving before Copy runs keeps an incomplete rerouter out
        // of the target net.
        if (node == nullptr || first == nullptr || second == nullptr) return;
        Record* source = GetObjectCommonRecord(rerouter);
        Record* copy =
            RecCreateINDIC(Copy(source), GetObjectSpecificRecord(node),
                           GetObjectSpecificRecord(first), GetObjectSpecificRecord(second));
        CopyAttributes(rerouter, copy, {A_INDIC_DISTANCE, A_INDIC_TYPEFLECHE});
        ForEachSpace([&](Record* space) { RebuildRerouterGraphic(copy, space); });
        Note(source, copy);
    }

    Record* target_;
    int mode_;
    bool wholeNet_;
    std::vector<Record*> nodes_, compactionNodes_, links_, representatives_, rerouters_,
        flagSources_, drawings_, marked_;
    ResultCell* flags_ = nullptr;
};

Record* AsRecord(void* p) {
    return static_cast<Record*>(p);
}

// A net counts as usable when the handle has the right type and the object is not absent.
bool IsLiveNet(const void* p) {
    return IsRecordOfType(T_RESEAU, p) && !IsObjectAbsent(p);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API FObjectList* FDuplicateNet(void* sourceHandle, void* targetHandle) {
    return RunExport<FObjectList*>(u"FDuplicateNet", nullptr, [&](CallFrame& f) -> FObjectList* {
        if (!f.Enter()) return nullptr;
        // Both handles are checked before the outcome is read, so a wrong source does not keep the
        // target from being checked.
        f.CheckRecord(T_RESEAU, sourceHandle, FERR_NO_SUCH_NETWORK);
        f.CheckRecord(T_RESEAU, targetHandle, FERR_NO_SUCH_NETWORK);
        if (f.Rejected() || !IsLiveNet(sourceHandle) || !IsLiveNet(targetHandle)) return nullptr;
        Record* source = AsRecord(sourceHandle);
        Record* target = AsRecord(targetHandle);
        // The sources in chain order, taken before the first copy joins a net.
        std::vector<Record*> sources;
        ForEachMember(R_RESEAU_OBJAPP, source, [&](Record* c) { sources.push_back(c); });
        Duplication run(target, kDuplicateFull, true);
        // Taken from the end of the chain, so the oldest objects are copied first and the new
        // records join the target in the same relative order. The vector itself keeps chain order
        // for Bind and Result.
        for (auto it = sources.rbegin(); it != sources.rend(); ++it)
            run.Take(*it);
        run.Run();
        run.Bind(sources);
        // Result has cleared the copy pointers of the sources by the time the event is posted.
        FObjectList* copies = WrapResultList(run.Result(sources));
        f.PostEvent(target, kNetDuplicated,
                    {EventList(copies), EventObject(source), EventObject(target)});
        return copies;
    });
}

extern "C" VESK_API FObjectList* FDuplicateObjects(FObjectList* list, void* targetHandle,
                                                   int mode) {
    return RunExport<FObjectList*>(
        u"FDuplicateObjects", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            f.Check(list != nullptr && IsObjectList(list), FERR_NO_SUCH_LIST);
            f.CheckRecord(T_RESEAU, targetHandle, FERR_NO_SUCH_NETWORK);
            // Only the modes 2078 and 2079 are accepted.
            f.Check(mode == kDuplicateReduced || mode == kDuplicateFull, FERR_PARAMETER_TYPE);
            if (f.Rejected() || list == nullptr || !IsObjectList(list) ||
                !IsLiveNet(targetHandle) || (mode != kDuplicateReduced && mode != kDuplicateFull))
                return nullptr;
            Record* target = AsRecord(targetHandle);
            std::vector<Record*> sources;
            // Cells with an invalid or absent object are skipped and the rest still copied.
            // Repeated objects stay in the vector; Run and Result each deal with them.
            for (const FListCell* c = list->first; c != nullptr; c = c->next)
                if (IsValidObjectHandle(c->value) == 1 && !IsObjectAbsent(c->value))
                    if (Record* common = GetObjectCommonRecord(AsRecord(c->value)))
                        sources.push_back(common);
            // With wholeNet false, nodes are copied without the two attributes kept for whole
            // nets.
            Duplication run(target, mode, false);
            // Taken in reverse as in FDuplicateNet. Result then goes forward, so a list a, b
            // returns the copy of b, then that of a, then any flags.
            for (auto it = sources.rbegin(); it != sources.rend(); ++it)
                run.Take(*it);
            run.Run();
            run.Bind(sources);
            FObjectList* copies = WrapResultList(run.Result(sources));
            f.PostEvent(target, kObjectsDuplicated,
                        {EventList(copies), EventList(list), EventObject(target), EventInt(mode)});
            return copies;
        });
}
