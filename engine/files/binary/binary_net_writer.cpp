// FSaveBinaryNet: one net as a binary image, to a file written aside and renamed, or to a block
// handed to the caller. Objects are written so that every reference points back to an object
// already written; a reference that cannot (a cycle, an object of another net) is written as 0.
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "files/binary/binary_image.h"
#include "files/binary/binary_net.h"
#include "files/net/net_contents.h"
#include "files/net/record_run.h"
#include "graph/compaction/compaction.h"
#include "graph/create/owed_graphics.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/group_membership.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "store/attribute_codes.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

using namespace binary_tag;

// Working marks in the TAG fields while a save runs; numbers are positive.
constexpr std::int32_t kWriting = -1;
constexpr std::int32_t kQueued = -2;
bool IsQueued(std::int32_t mark) {
    return mark == kQueued;
}

struct SaveOptions {
    bool values = false, labels = false;
    void* space = nullptr;
    std::vector<JournalArg> journal;
};

SaveOptions ReadSaveOptions(va_list args) {
    SaveOptions o;
    for (int code = va_arg(args, int); code != 0; code = va_arg(args, int)) {
        o.journal.push_back(JournalInt(code));
        if (code == FPropertyValues) o.values = true;
        if (code == kBinaryLabelsOption) o.labels = true;
        if (code == FSpace) {
            o.space = va_arg(args, void*);
            o.journal.push_back(JournalObject(o.space));
        }
    }
    o.journal.push_back(JournalInt(0));
    if (!o.values && !o.labels) o.values = o.labels = true;
    return o;
}

int KindOf(const Record* common) {
    return common != nullptr ? RecGetInt(common, A_OBJAPP_TYPEAPP) : 0;
}

// The record tag an object of the net is written under; 0 for what the image leaves out.
int RecordTagOf(Record* common) {
    Record* specific = GetObjectSpecificRecord(common);
    switch (KindOf(common)) {
    case T_HABILLAGE:
        return kDrawing;
    case T_NOEUD:
        if (IsCompactionNode(specific)) return kCompactionNode;
        return KindOf(RecGetOwner(R_OBJAPP_OBJAPP, common)) == T_ARC ? kNodeOnLink : kNode;
    case T_ARC:
        if (RecGetOwner(R_OBJAPP_OBJAPP, common) != nullptr) return kParallelLink;
        for (int rel : {R_ARC_ARC_NODECOMP, R_ARC_ARC_FOLDED, R_ARC_ARC_SUBNETCOMP})
            if (FirstMemberOrNull(rel, specific) != nullptr) return kCompactionLink;
        return RecGetOwner(R_TRONCON_ARC, specific) != nullptr ? kSublink : kLink;
    default:
        return 0;
    }
}

// The section an object is listed under before its record tag is worked out: drawings, nodes
// and links, from the common record alone; 0 for what the image leaves out.
int ListedTagOf(const Record* common) {
    switch (KindOf(common)) {
    case T_HABILLAGE:
        return kDrawing;
    case T_NOEUD:
        return kNode;
    case T_ARC:
        return kLink;
    default:
        return 0;
    }
}

// The oldest member of a chain that runs newest first.
Record* OldestMember(int rel, Record* owner) {
    Record* oldest = nullptr;
    ForEachMember(rel, owner, [&](Record* m) { oldest = m; });
    return oldest;
}

// A link's first compacted link, whichever kind of folding made it.
Record* FirstCompactedLink(Record* link) {
    for (int rel : {R_ARC_ARC_NODECOMP, R_ARC_ARC_FOLDED, R_ARC_ARC_SUBNETCOMP})
        if (Record* first = OldestMember(rel, link)) return first;
    return nullptr;
}

Record* Common(Record* specific) {
    return specific != nullptr ? GetObjectCommonRecord(specific) : nullptr;
}

Record* SublinkParent(Record* link) {
    Record* section = RecGetOwner(R_TRONCON_ARC, link);
    return section != nullptr ? Common(RecGetOwner(R_ARC_TRONCON, section)) : nullptr;
}

// The common records of a link's end nodes, origin first; each found once per record written.
struct LinkEnds {
    Record* origin;
    Record* extremity;
};
LinkEnds EndsOf(Record* link) {
    return {Common(RecGetOwner(R_NOEUD_ARC_ORIG, link)),
            Common(RecGetOwner(R_NOEUD_ARC_EXT, link))};
}

// What an object's record names, as common records, into out (emptied first).
void References(Record* common, int tag, std::vector<Record*>& out) {
    out.clear();
    if (tag == kDrawing || tag == kNode) return;
    Record* specific = GetObjectSpecificRecord(common);
    const auto ends = [&] {
        const LinkEnds e = EndsOf(specific);
        out.push_back(e.origin);
        out.push_back(e.extremity);
    };
    switch (tag) {
    case kLink:
        ends();
        break;
    case kParallelLink:
    case kNodeOnLink:
        out.push_back(RecGetOwner(R_OBJAPP_OBJAPP, common));
        break;
    case kSublink:
        out.push_back(SublinkParent(specific));
        ends();
        break;
    case kCompactionNode:
        ForEachMember(R_NOEUD_NOEUD, specific, [&](Record* n) { out.push_back(Common(n)); });
        break;
    case kCompactionLink:
        ends();
        out.push_back(Common(FirstCompactedLink(specific)));
        break;
    default:
        break;
    }
}

// The entries an object set on a graphic itself: not a group's or a filter's, not on their way
// out; oldest first.
template <int kRel, int kClassRel, int kFilterRel, int kState>
void OwnEntries(Record* graphic, std::vector<Record*>& own) {
    own.clear();
    if (graphic == nullptr) return;
    ForEachMember(kRel, graphic, [&](Record* e) {
        if (RecGetOwner(kClassRel, e) == nullptr && RecGetOwner(kFilterRel, e) == nullptr &&
            RecGetInt(e, kState) != kEntryPendingRemoval)
            own.push_back(e);
    });
    std::reverse(own.begin(), own.end());
}

struct EmitStep {
    Record* common;
    int tag;
    bool expanded;
};

// The image's record tags, in the order their sections come.
constexpr int kFirstRecordTag = kDrawing;
constexpr int kLastRecordTag = kCompactionLink;
constexpr bool IsLinkTag(int tag) {
    return tag == kLink || tag == kParallelLink || tag == kSublink || tag == kCompactionLink;
}

// Calls emit(object) for each object of the list, with what writing its record reads fetched
// some steps ahead in levels, each reading only what the level before fetched: the common
// record; its specific record, first graphic and name; for a link, its end nodes' records;
// their common records (a reference writes their numbers, a free end their position).
template <class Emit> void EmitFetched(const RecordRun& objects, bool links, Emit emit) {
    constexpr std::size_t kGap = 4;
    const std::size_t n = objects.size();
    constexpr int kEnds[] = {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT};
    // The specific records found at the second level, kept for the levels after it.
    constexpr std::size_t kKept = 4 * kGap;
    Record* specifics[kKept] = {};
    const auto specificAt = [&](std::size_t at) -> Record* {
        if (at >= n) return nullptr;
        // The first objects are met at the later levels only.
        return at < 3 * kGap ? GetObjectSpecificRecord(objects[at]) : specifics[at % kKept];
    };
    // The link of the object at, or null; its common and link records are in the cache.
    const auto linkAt = [&](std::size_t at) -> Record* {
        Record* link = specificAt(at);
        return link != nullptr && link->tag == T_ARC ? link : nullptr;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 4 * kGap < n) FetchRecordOfType(objects[i + 4 * kGap], T_OBJAPP);
        if (i + 3 * kGap < n) {
            Record* common = objects[i + 3 * kGap];
            Record* specific = GetObjectSpecificRecord(common);
            specifics[(i + 3 * kGap) % kKept] = specific;
            FetchRecordOfType(specific, KindOf(common));
            FetchFirstGraphic(common);
            FetchName(common);
        }
        if (links) {
            if (Record* link = linkAt(i + 2 * kGap))
                for (int rel : kEnds)
                    FetchRecordOfType(RecGetOwner(rel, link), T_NOEUD);
            if (Record* link = linkAt(i + kGap))
                for (int rel : kEnds)
                    if (Record* node = RecGetOwner(rel, link))
                        FetchRecordOfType(GetObjectCommonRecord(node), T_OBJAPP);
        }
        emit(objects[i]);
    }
}

class BinarySave {
  public:
    BinarySave(const SaveOptions& o, bool checking, ImageWriter& out)
        : o_(o), checking_(checking), out_(out) {}
    ~BinarySave() { ClearMarks(); }
    BinarySave(const BinarySave&) = delete;
    BinarySave& operator=(const BinarySave&) = delete;

    void Run(Record* net);

  private:
    void Reference(Record* common);
    void ObjectReference(Record* specific) { Reference(Common(specific)); }
    void List(Record* net);
    bool Waits(Record* common, int tag);
    void Emit(Record* common, int tag);
    void WriteRecord(Record* common, int tag);
    void WriteLinkEnds(Record* link);
    void WriteLinkEnd(Record* link, Record* nodeCommon, bool origin);
    void WriteArrowMode(Record* common, Record* link);
    void WriteEffects(Record* common);
    void WriteGroupsAndMemberships();
    void WriteValues();
    void ClearMarks();

    const SaveOptions& o_;
    bool checking_;
    ImageWriter& out_;
    Record* net_ = nullptr;
    Record* defaultLinkGroup_ = nullptr;
    // Every object of the image by record tag, in creation order.
    RunBlockPool pool_;
    std::vector<std::unique_ptr<RecordRun>> byTag_;
    std::size_t count_ = 0;
    // Of the objects written, in that order: those bound to another node or drawing, and those
    // with memberships or property values.
    std::vector<Record*> bound_, grouped_;
    std::vector<Record*> groups_, properties_;
    // Scratch lists, kept so that writing an object allocates nothing.
    std::vector<Record*> refs_, values_, entries_, subEntries_, points_;
    std::vector<EmitStep> stack_;
    std::int32_t next_ = 1;
};

void BinarySave::Reference(Record* common) {
    // Only objects of this net carry this save's numbers.
    const bool ours = common != nullptr && RecGetOwner(R_RESEAU_OBJAPP, common) == net_;
    const std::int32_t number = ours ? RecGetInt(common, A_OBJAPP_TAG) : 0;
    if (number > 0) {
        out_.Int(number);
        return;
    }
    out_.Int(0);
    if (common != nullptr && checking_)
        SetEngineError(u"FSaveBinaryNet", FERR_REFERENCED_OBJECT_NOT_SAVED);
}

void BinarySave::List(Record* net) {
    for (int tag = 0; tag <= kLastRecordTag; ++tag)
        byTag_.push_back(std::make_unique<RecordRun>(pool_));
    // Only the common records are read here: the specific records, which tell a node on a link
    // or a sublink apart, are read once, as the objects are written.
    const auto sort = [&](Record* common) {
        const int tag = ListedTagOf(common);
        if (tag == 0) return;
        RecSetInt(common, A_OBJAPP_TAG, kQueued);
        byTag_[static_cast<std::size_t>(tag)]->push_back(common);
        ++count_;
    };
    ForEachObjectFetchedAhead(
        net, [](Record*) {}, sort);
}

// Whether the object names one still queued, which must be written before it.
bool BinarySave::Waits(Record* common, int tag) {
    const auto queued = [](Record* r) {
        return r != nullptr && IsQueued(RecGetInt(r, A_OBJAPP_TAG));
    };
    if (tag == kLink) {
        const LinkEnds e = EndsOf(GetObjectSpecificRecord(common));
        return queued(e.origin) || queued(e.extremity);
    }
    References(common, tag, refs_);
    return std::any_of(refs_.begin(), refs_.end(), queued);
}

void BinarySave::Emit(Record* root, int rootTag) {
    if (!IsQueued(RecGetInt(root, A_OBJAPP_TAG))) return;
    // Mostly what an object names is written already: then it is written at once.
    if (!Waits(root, rootTag)) {
        RecSetInt(root, A_OBJAPP_TAG, next_++);
        WriteRecord(root, rootTag);
        return;
    }
    // Depth first, each object after what it names; an explicit stack keeps deep nests safe.
    std::vector<EmitStep>& stack = stack_;
    stack.assign(1, {root, rootTag, false});
    while (!stack.empty()) {
        EmitStep& step = stack.back();
        Record* common = step.common;
        const int tag = step.tag;
        if (step.expanded) {
            stack.pop_back();
            RecSetInt(common, A_OBJAPP_TAG, next_++);
            WriteRecord(common, tag);
            continue;
        }
        if (!IsQueued(RecGetInt(common, A_OBJAPP_TAG))) {
            stack.pop_back();
            continue;
        }
        step.expanded = true;
        RecSetInt(common, A_OBJAPP_TAG, kWriting);
        References(common, tag, refs_);
        for (Record* r : refs_) {
            if (r == nullptr) continue;
            const std::int32_t mark = RecGetInt(r, A_OBJAPP_TAG);
            if (IsQueued(mark)) stack.push_back({r, RecordTagOf(r), false});
        }
    }
}

// The end nodes' numbers, then each end's port or point.
void BinarySave::WriteLinkEnds(Record* link) {
    const LinkEnds e = EndsOf(link);
    Reference(e.origin);
    Reference(e.extremity);
    WriteLinkEnd(link, e.origin, true);
    WriteLinkEnd(link, e.extremity, false);
}

void BinarySave::WriteLinkEnd(Record* link, Record* nodeCommon, bool origin) {
    const std::int32_t port = RecGetInt(link, origin ? A_ARC_PORIG : A_ARC_PEXT);
    out_.Int(port);
    if (port != -1) return;
    // The point the end is at: its node's position plus the end's offset.
    Record* common = nodeCommon;
    const double x = common != nullptr ? RecGetDouble(common, A_OBJAPP_X) : 0.0;
    const double y = common != nullptr ? RecGetDouble(common, A_OBJAPP_Y) : 0.0;
    out_.Real(x + RecGetDouble(link, origin ? A_ARC_XORIG : A_ARC_XEXT));
    out_.Real(y + RecGetDouble(link, origin ? A_ARC_YORIG : A_ARC_YEXT));
}

void BinarySave::WriteArrowMode(Record* common, Record* link) {
    // A link in no group of its own has the default group's look.
    Record* group = FirstMemberOrNull(R_OBJAPP_ELTCLASSE, common) == nullptr
                        ? defaultLinkGroup_
                        : GetDominantGroup(common);
    const std::int32_t mode = RecGetInt(link, A_ARC_TYPEFLECHE);
    if (group != nullptr && mode == RecGetInt(group, A_CLASSE_TYPEFLECHE)) return;
    out_.Int(FArrowMode);
    out_.Int(mode);
}

void BinarySave::WriteEffects(Record* common) {
    std::vector<Record*>& values = values_;
    values.clear();
    ForEachMember(R_OBJAPP_EFFOBJAPP, common, [&](Record* e) { values.push_back(e); });
    // An owed graphic will be made fresh, with no entries of its own; asking for it would make
    // every owed graphic, which the image does not need.
    Record* graphic =
        IsGraphicOwed(common) ? nullptr : FindObjectGraphic(common, GetDefaultSpace());
    std::vector<Record*>& entries = entries_;
    std::vector<Record*>& subEntries = subEntries_;
    OwnEntries<R_OBJGRAPH_EFFDIR, R_EFFCLASSE_EFFDIR, R_EFFVAR_EFFDIR, A_EFFDIR_ETAT>(graphic,
                                                                                      entries);
    OwnEntries<R_OBJGRAPH_EFFSSFIG, R_EFFCLASSE_EFFSSFIG, R_EFFVAR_EFFSSFIG, A_EFFSSFIG_ETAT>(
        graphic, subEntries);
    if (!values.empty() || !entries.empty()) {
        out_.Int(kEffects);
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            out_.Int(RecGetInt(*it, A_EFFOBJAPP_TYPEEFF));
            out_.Int(RecGetInt(*it, A_EFFOBJAPP_VAL));
        }
        for (Record* e : entries) {
            const int code = RecGetInt(e, A_EFFDIR_TYPEEFF);
            out_.Int(code);
            switch (GetAttributeValueKind(code)) {
            case 2:
                out_.Real(RecGetDouble(e, A_EFFDIR_VALFLOAT));
                break;
            case 5:
                out_.Short(static_cast<std::int16_t>(RecGetInt(e, A_EFFDIR_VALINT)));
                break;
            case FSymbol: {
                Record* symbol = RecGetOwner(R_FIGURINE_EFFDIR, e);
                out_.String(symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr);
                break;
            }
            case FPatternModel: {
                Record* model = RecGetOwner(R_TYPEMOTIF_EFFDIR, e);
                out_.String(model != nullptr ? RecGetString(model, A_TYPEMOTIF_NOM) : nullptr);
                break;
            }
            default:
                out_.Int(RecGetInt(e, A_EFFDIR_VALINT));
                break;
            }
        }
    }
    if (!subEntries.empty()) {
        out_.Int(kSubEffects);
        for (Record* e : subEntries) {
            const int code = RecGetInt(e, A_EFFSSFIG_TYPEEFF);
            out_.Int(code);
            if (GetAttributeValueKind(code) == 2)
                out_.Real(RecGetDouble(e, A_EFFSSFIG_VALFLOAT));
            else
                out_.Int(RecGetInt(e, A_EFFSSFIG_VALINT));
            out_.String(RecGetString(e, A_EFFSSFIG_NOMSSFIG));
        }
    }
}

void BinarySave::WriteRecord(Record* common, int tag) {
    Record* specific = GetObjectSpecificRecord(common);
    out_.Int(tag);
    out_.String(RecGetString(common, A_OBJAPP_NOM));
    const auto position = [&] {
        out_.Real(RecGetDouble(common, A_OBJAPP_X));
        out_.Real(RecGetDouble(common, A_OBJAPP_Y));
    };
    switch (tag) {
    case kDrawing:
    case kNode:
        position();
        break;
    case kLink: {
        WriteLinkEnds(specific);
        std::vector<Record*>& points = points_;
        points.clear();
        ForEachMember(R_ARC_POINTARC, specific, [&](Record* p) { points.push_back(p); });
        out_.Int(static_cast<std::int32_t>(points.size()));
        // The chain runs from the last point to the first.
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            out_.Real(RecGetDouble(*it, A_POINTARC_X));
            out_.Real(RecGetDouble(*it, A_POINTARC_Y));
        }
        WriteArrowMode(common, specific);
        break;
    }
    case kParallelLink:
        Reference(RecGetOwner(R_OBJAPP_OBJAPP, common));
        position();
        WriteArrowMode(common, specific);
        break;
    case kNodeOnLink:
        Reference(RecGetOwner(R_OBJAPP_OBJAPP, common));
        out_.Int(RecGetInt(specific, A_NOEUD_ASSERVISSEMENT));
        out_.Real(RecGetDouble(specific, A_NOEUD_POSITIONARC));
        break;
    case kSublink:
        Reference(SublinkParent(specific));
        WriteLinkEnds(specific);
        WriteArrowMode(common, specific);
        break;
    case kCompactionNode: {
        position();
        std::vector<Record*> nodes;
        ForEachMember(R_NOEUD_NOEUD, specific, [&](Record* n) { nodes.push_back(n); });
        out_.Int(static_cast<std::int32_t>(nodes.size()));
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            ObjectReference(*it);
        break;
    }
    case kCompactionLink:
        ObjectReference(FirstCompactedLink(specific));
        break;
    default:
        break;
    }
    WriteEffects(common);
    out_.Int(kRecordEnd);
    // What the sections after the records need of it, noted while its record is at hand.
    const int kind = KindOf(common);
    if (kind == T_NOEUD || kind == T_HABILLAGE) {
        const int masterKind = KindOf(RecGetOwner(R_OBJAPP_OBJAPP, common));
        if (masterKind == T_NOEUD || masterKind == T_HABILLAGE) bound_.push_back(common);
    }
    if (FirstMemberOrNull(R_OBJAPP_ELTCLASSE, common) != nullptr ||
        FirstMemberOrNull(R_OBJAPP_VALVAR, common) != nullptr)
        grouped_.push_back(common);
}

void BinarySave::WriteGroupsAndMemberships() {
    // Groups in the order objects first name them; a group's properties number after it.
    const auto enter = [&](Record* group) {
        if (RecGetInt(group, A_CLASSE_TAG) != 0) return;
        RecSetInt(group, A_CLASSE_TAG, -1);
        groups_.push_back(group);
    };
    const auto joined = [](Record* m) {
        Record* g = RecGetOwner(R_CLASSE_ELTCLASSE, m);
        // Trunks and flag models are not groups the loader can find.
        if (g == nullptr) return static_cast<Record*>(nullptr);
        const int kind = RecGetInt(g, A_CLASSE_TYPECL);
        return kind == 7 || kind == 19 ? nullptr : g;
    };
    std::vector<Record*> memberships;
    for (Record* common : grouped_) {
        memberships.clear();
        ForEachMember(R_OBJAPP_ELTCLASSE, common, [&](Record* m) { memberships.push_back(m); });
        for (auto it = memberships.rbegin(); it != memberships.rend(); ++it)
            if (Record* g = joined(*it)) enter(g);
        // The groups whose properties hold the values written (default groups among them).
        if (o_.values)
            ForEachMember(R_OBJAPP_VALVAR, common, [&](Record* v) {
                Record* property = RecGetOwner(R_VARAPP_VALVAR, v);
                Record* group =
                    property != nullptr ? RecGetOwner(R_CLASSE_VARAPP, property) : nullptr;
                if (group != nullptr) enter(group);
            });
    }
    out_.Int(kGroups);
    out_.Int(static_cast<std::int32_t>(groups_.size()));
    std::vector<Record*> properties;
    for (Record* group : groups_) {
        RecSetInt(group, A_CLASSE_TAG, next_++);
        out_.String(RecGetString(group, A_CLASSE_NOM));
        properties.clear();
        ForEachMember(R_CLASSE_VARAPP, group, [&](Record* p) { properties.push_back(p); });
        for (auto it = properties.rbegin(); it != properties.rend(); ++it) {
            const char16_t* name = RecGetString(*it, A_VARAPP_NOM);
            // An unnamed property cannot be found again, and the empty name ends the list.
            if (name == nullptr || name[0] == 0) continue;
            RecSetInt(*it, A_VARAPP_TAG, next_++);
            properties_.push_back(*it);
            out_.String(name);
        }
        out_.String(u"");
    }
    out_.Int(kMemberships);
    for (Record* common : grouped_) {
        memberships.clear();
        ForEachMember(R_OBJAPP_ELTCLASSE, common, [&](Record* m) { memberships.push_back(m); });
        for (auto it = memberships.rbegin(); it != memberships.rend(); ++it)
            if (Record* g = joined(*it)) {
                out_.Int(RecGetInt(common, A_OBJAPP_TAG));
                out_.Int(RecGetInt(g, A_CLASSE_TAG));
            }
    }
    out_.Int(0);
}

void BinarySave::WriteValues() {
    out_.Int(kPropertyValues);
    std::vector<Record*> values;
    for (Record* common : grouped_) {
        values.clear();
        ForEachMember(R_OBJAPP_VALVAR, common, [&](Record* v) { values.push_back(v); });
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            Record* property = RecGetOwner(R_VARAPP_VALVAR, *it);
            if (property == nullptr) continue;
            const std::int32_t type = RecGetInt(property, A_VARAPP_TYPEVAR);
            const std::int32_t number = RecGetInt(property, A_VARAPP_TAG);
            // A value of another type has no form in the image; an unnamed property no number.
            if (type < 1 || type > 3 || number <= 0) continue;
            out_.Int(type);
            out_.Int(RecGetInt(common, A_OBJAPP_TAG));
            out_.Int(number);
            if (type == 1) out_.Int(RecGetInt(*it, A_VALVAR_VALINT));
            if (type == 2) out_.Real(RecGetDouble(*it, A_VALVAR_VALFLOAT));
            if (type == 3) out_.String(RecGetString(*it, A_VALVAR_VALSTR));
        }
    }
    out_.Int(-1);
}

void BinarySave::Run(Record* net) {
    net_ = net;
    defaultLinkGroup_ = GetDefaultGroupOfKind(T_ARC);
    List(net);
    const std::size_t count = count_;

    out_.Int(VESK_VERSION);
    out_.Int(kHeader);
    out_.String(RecGetString(net, A_RESEAU_NOM));
    out_.Int(static_cast<std::int32_t>(count));
    if (IsRecordOfType(T_ESPACE, o_.space) && !IsObjectAbsent(o_.space)) {
        FEventParameter colour{}, symbol{}, label{};
        FGetSpaceAttribute(o_.space, FBackgroundColor, &colour);
        FGetSpaceAttribute(o_.space, FSymbolScaling, &symbol);
        FGetSpaceAttribute(o_.space, FLabelScaling, &label);
        out_.Int(kSpace);
        out_.Int(colour.integer);
        out_.Real(symbol.real);
        out_.Real(label.real);
    }
    // A section per record tag, creation order within each, with what the writing reads
    // fetched ahead. The nodes and links listed include those of later sections, which are
    // set aside for theirs as they are met.
    for (int tag = kFirstRecordTag; tag <= kLastRecordTag; ++tag) {
        const RecordRun& run = *byTag_[static_cast<std::size_t>(tag)];
        EmitFetched(run, IsLinkTag(tag), [&](Record* common) {
            const int own = tag == kNode || tag == kLink ? RecordTagOf(common) : tag;
            if (own != tag)
                byTag_[static_cast<std::size_t>(own)]->push_back(common);
            else
                Emit(common, tag);
        });
    }

    // Bindings: a node or drawing following another node or drawing.
    for (Record* common : bound_) {
        out_.Int(kBinding);
        Reference(RecGetOwner(R_OBJAPP_OBJAPP, common));
        Reference(common);
    }
    WriteGroupsAndMemberships();
    if (o_.values) WriteValues();
    if (o_.labels) {
        out_.Int(kLabels);
        out_.Int(0);
    }
    out_.Int(kImageEnd);
}

void BinarySave::ClearMarks() {
    for (const auto& run : byTag_)
        for (Record* common : *run)
            RecSetInt(common, A_OBJAPP_TAG, 0);
    for (Record* group : groups_)
        RecSetInt(group, A_CLASSE_TAG, 0);
    for (Record* property : properties_)
        RecSetInt(property, A_VARAPP_TAG, 0);
}

} // namespace

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FSaveBinaryNet(void* netHandle, const FChar* fileName, ...) {
    va_list args;
    va_start(args, fileName);
    const SaveOptions options = ReadSaveOptions(args);
    va_end(args);
    return RunExport<void*>(u"FSaveBinaryNet", nullptr, [&](CallFrame& f) -> void* {
        // Saving does not test that the engine is open; a closed engine has no net to save.
        if (!IsEngineOpen()) return nullptr;
        f.Enter();
        f.CheckRecord(T_RESEAU, netHandle, FERR_NO_SUCH_NETWORK);
        if (f.Rejected()) return nullptr;
        std::vector<JournalArg> journal{JournalObject(netHandle), JournalString(fileName)};
        journal.insert(journal.end(), options.journal.begin(), options.journal.end());
        f.Journal(journal);
        if (!IsRecordOfType(T_RESEAU, netHandle) || IsObjectAbsent(netHandle)) return nullptr;

        Record* net = static_cast<Record*>(netHandle);
        if (fileName == nullptr) {
            ImageWriter out;
            BinarySave(options, f.Checking(), out).Run(net);
            const std::string_view bytes = out.Bytes();
            const std::size_t size = std::max<std::size_t>(bytes.size(), kBinaryMemoryBlock);
            void* block = std::calloc(size, 1);
            if (block == nullptr) throw std::bad_alloc();
            std::memcpy(block, bytes.data(), bytes.size());
            return block;
        }
        // Written aside as it is made, and renamed over the old file only when complete.
        file::SafeSave file(text::ToOsPath(fileName));
        ImageWriter out(file);
        BinarySave(options, f.Checking(), out).Run(net);
        // Reported whatever the checking: a save that did not happen never passes for one.
        if (!out.Finish() || !file.Commit()) SetEngineError(u"FSaveBinaryNet", FERR_IO);
        return nullptr;
    });
}
