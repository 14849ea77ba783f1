// FSetSubsymbolObjectAttribute, FUnsetSubsymbolObjectAttribute and FSetSubsymbolGroupAttribute:
// graphic attributes for one named subsymbol of one named symbol when an element is drawn.
#include <cstdarg>
#include <string_view>
#include <vector>

#include "attributes/entries/attribute_pair.h"
#include "attributes/entries/own_entries.h"
#include "attributes/groups/group_effects.h"
#include "attributes/groups/group_members.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Event codes for a subsymbol attribute being set and unset on an element; the matching calls post
// one event per element.
constexpr int kSubsymbolSet = 136;
constexpr int kSubsymbolUnset = 139;

// Integer or double codes only: characters, symbols, pattern models and the rest are refused.
int SubsymbolKind(int code) {
    // Zero marks a refused code. The setting exports test it before fetching their variable
    // argument, as they could not tell which type to fetch.
    const int kind = GetAttributeValueKind(code);
    return kind == kEffectInt || kind == kEffectDouble ? kind : 0;
}

std::u16string_view Name(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

bool IsNodeOrDrawingKind(int type) {
    return type == T_NOEUD || type == T_HABILLAGE;
}

// The checks of the object exports; on success the elements' common records.
bool Elements(CallFrame& f, void* object, std::vector<Record*>& out) {
    if (!f.CheckObject(object, FERR_NO_SUCH_OBJECT_OR_GROUP)) return false;
    Record* o = static_cast<Record*>(object);
    // A group stands for its live members here, so one call can reach many elements or, for an
    // empty group, none. Any other object stands for itself.
    if (o->tag == T_CLASSE) {
        if (!f.Check(IsNodeOrDrawingKind(RecGetInt(o, A_CLASSE_TYPECL)), FERR_GROUP_TYPE))
            return false;
        out = LiveGroupMembers(o);
        return true;
    }
    if (!f.Check(IsNodeOrDrawingKind(o->tag), FERR_MEMBER_TYPE)) return false;
    out.push_back(GetObjectCommonRecord(o));
    return true;
}

EffectValue ValueOf(const AttrListValue& v) {
    EffectValue value;
    // Only the field that matches the type read is filled, and callers pass the kind along to say
    // which one counts.
    if (v.type == AttrValueType::Double)
        value.d = v.d;
    else
        value.i = v.i;
    return value;
}

} // namespace

// Takes the element's own entry for this code and pair of names off each of its graphics, at once
// or by marking it, as the graphic's status requires. Entries that come from a group are left
// alone, and a graphic without a match is unchanged.
void RemoveOwnSubsymbolEntry(const char16_t* symbolName, const char16_t* subsymbolName, int code,
                             Record* common) {
    // Each graphic has its own chain of entries and its own status, so the search starts afresh
    // for each of them.
    for (Record* g : CollectMembers(R_OBJAPP_OBJGRAPH, common)) {
        const int status = GetGraphicStatus(g);
        // Obsolete graphics are passed over, so their entries are neither marked nor deleted.
        if (status == kGraphicObsolete) continue;
        for (Record* e = FirstMemberOrNull(R_OBJGRAPH_EFFSSFIG, g); e != nullptr && e != g;
             e = RecNextMember(R_OBJGRAPH_EFFSSFIG, e)) {
            // The first entry owned by a group entry ends the search. This relies on the element's
            // own entries standing ahead of the group's; an own entry placed behind one would not
            // be found.
            if (RecGetOwner(R_EFFCLASSE_EFFSSFIG, e) != nullptr) break;
            // An entry that belongs to an EFFVAR record is no own setting either, but own ones may
            // still follow it, so the walk goes on.
            if (RecGetOwner(R_EFFVAR_EFFSSFIG, e) != nullptr ||
                RecGetInt(e, A_EFFSSFIG_TYPEEFF) != code ||
                Name(RecGetString(e, A_EFFSSFIG_NOMFIG)) != Name(symbolName) ||
                Name(RecGetString(e, A_EFFSSFIG_NOMSSFIG)) != Name(subsymbolName))
                continue;
            if (status == kGraphicDisplayed || status == kGraphicModified ||
                status == kGraphicHidden) {
                // On a displayed, modified or hidden graphic the entry has to stay until the
                // removal is carried out, so it is only marked.
                RecSetInt(e, A_EFFSSFIG_ETAT, kEntryPendingRemoval);
                // A displayed graphic becomes modified to show that a change is waiting. A
                // modified one already says so, and a hidden one keeps its status.
                if (status == kGraphicDisplayed) RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
            } else {
                RecDeleteEFFSSFIG(e);
            }
            // The walk must stop here: the entry may just have been deleted, and the loop would
            // step on from it. It also means that at most one entry per graphic goes.
            break;
        }
    }
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSetSubsymbolObjectAttribute(void* object, const FChar* symbol,
                                                      const FChar* subsymbol, int code, ...) {
    va_list args;
    va_start(args, code);
    const int kind = SubsymbolKind(code);
    AttrListValue value{};
    // The value is fetched before the lambda, since only the function with the ellipsis can read
    // it. A refused code leaves it zero, and the error is raised later, inside the frame.
    if (kind != 0) value = ReadAttributeValue(code, args);
    va_end(args);
    RunExport(u"FSetSubsymbolObjectAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        std::vector<Record*> elements;
        if (!Elements(f, object, elements)) return;
        // Tested after the elements, so a bad object is reported ahead of a bad code.
        if (kind == 0) {
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            return;
        }
        const EffectValue effect = ValueOf(value);
        // Each element is changed before its event is posted. A group of three live members gives
        // three events, but only the one journal line below.
        for (Record* common : elements) {
            SetObjectSubsymbolEffect(common, symbol, subsymbol, code, kind, effect);
            f.PostEvent(GetObjectNetForEvents(common), kSubsymbolSet,
                        {EventMarker(), EventObject(GetObjectSpecificRecord(common)),
                         EventString(symbol != nullptr ? symbol : u""),
                         EventString(subsymbol != nullptr ? subsymbol : u""), EventInt(code),
                         kind == kEffectDouble ? EventDouble(value.d) : EventInt(value.i)});
        }
        // The line names the object as the caller gave it, so a call on a group is recorded once,
        // with the group's handle and not its members'. The value is written in the kind of the
        // code.
        f.Journal({JournalObject(object), JournalString(symbol), JournalString(subsymbol),
                   JournalInt(code),
                   kind == kEffectDouble ? JournalDouble(value.d) : JournalInt(value.i)});
    });
}

extern "C" VESK_API void FUnsetSubsymbolObjectAttribute(void* object, const FChar* symbol,
                                                        const FChar* subsymbol, int code) {
    // No subsymbol named: nothing at all, not even a journal line.
    if (symbol == nullptr || subsymbol == nullptr || *subsymbol == 0) return;
    RunExport(u"FUnsetSubsymbolObjectAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        std::vector<Record*> elements;
        if (!Elements(f, object, elements)) return;
        // Refused codes stop the call before the journal line and before any entry is touched.
        if (!f.Check(SubsymbolKind(code) != 0, FERR_NO_SUCH_ATTRIBUTE)) return;
        // Here the journal line precedes the changes and their events, whereas the setting call
        // writes it after them.
        f.Journal({JournalObject(object), JournalString(symbol), JournalString(subsymbol),
                   JournalInt(code)});
        for (Record* common : elements) {
            // Whether an entry was found is not passed back, so the event below is posted for each
            // element in either case.
            RemoveOwnSubsymbolEntry(symbol, subsymbol, code, common);
            f.PostEvent(GetObjectNetForEvents(common), kSubsymbolUnset,
                        {EventMarker(), EventObject(GetObjectSpecificRecord(common)),
                         EventString(symbol), EventString(subsymbol), EventInt(code)});
        }
    });
}

extern "C" VESK_API void FSetSubsymbolGroupAttribute(void* group, const FChar* symbol,
                                                     const FChar* subsymbol, int code, ...) {
    va_list args;
    va_start(args, code);
    const int kind = SubsymbolKind(code);
    AttrListValue value{};
    if (kind != 0) value = ReadAttributeValue(code, args);
    va_end(args);
    RunExport(u"FSetSubsymbolGroupAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP)) return;
        Record* g = static_cast<Record*>(group);
        // The group's kind is settled before the code is looked at, so with both wrong the error
        // concerns the group.
        if (!f.Check(IsNodeOrDrawingKind(RecGetInt(g, A_CLASSE_TYPECL)), FERR_GROUP_TYPE)) return;
        if (kind == 0) {
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            return;
        }
        // The setting is stored on the group, unlike FSetSubsymbolObjectAttribute, which given a
        // group changes each member singly. A second call with the same code and names, say 3 and
        // then 5, reuses the entry and leaves 5.
        Record* entry = AddGroupEffect(g, symbol, subsymbol, code, kind, ValueOf(value));
        // The entry already holds its value when it is applied, so the members take the new one.
        // No events are posted on this path.
        for (Record* common : LiveGroupMembers(g))
            ApplyGroupEffectToObject(common, entry);
        f.Journal({JournalObject(group), JournalString(symbol), JournalString(subsymbol),
                   JournalInt(code),
                   kind == kEffectDouble ? JournalDouble(value.d) : JournalInt(value.i)});
    });
}
