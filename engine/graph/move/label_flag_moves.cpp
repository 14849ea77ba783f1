// FMoveLabel and FMoveFlag: moving by hand the labels that show a property of an element, and a
// flag relative to its object.
#include <cstdarg>
#include <vector>

#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Moves the label texts of an element's property, or a flag, to a point or by a shift. Both
// exports decode the trailing move mode first, then check the handles and journal the call inside
// RunExport. Only after that do they open a MoveSession, under which the record fields are set,
// the graphics moved and one event queued, before Commit closes the work. Without a mode in the
// list, a label move is absolute and a flag move relative.
constexpr int kEventFlagMoved = 514;
constexpr int kEventLabelMoved = 515;

// The element's label text of the property, or null.
Record* FindLabelText(Record* common, Record* property) {
    // The first text of the property in chain order wins; the walk still runs to its end, and
    // later matches are ignored.
    Record* found = nullptr;
    ForEachMember(R_OBJAPP_TEXTEVAR, common, [&](Record* t) {
        if (found == nullptr && RecGetOwner(R_VARAPP_TEXTEVAR, t) == property) found = t;
    });
    return found;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FMoveLabel(void* element, void* propertyHandle, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, MoveModeRules());
    va_end(args);
    RunExport(u"FMoveLabel", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({x, y})) return;
        // An element is a graph object: it has a common record.
        Record* common = IsValidObjectHandle(element) == 1
                             ? GetObjectCommonRecord(static_cast<Record*>(element))
                             : nullptr;
        // Both handles are checked before either result is acted on, so one call can report a bad
        // element and a bad property together.
        const bool okElement =
            f.Check(common != nullptr && !IsBeingDeleted(common), FERR_NO_SUCH_OBJECT);
        const bool okProperty = f.CheckRecord(T_VARAPP, propertyHandle, FERR_NO_SUCH_PROPERTY);
        Record* property = static_cast<Record*>(propertyHandle);
        // The lookup has its own type test and does not lean on the checks; a null text ends the
        // call below whatever they reported.
        Record* text = common != nullptr && IsRecordOfType(T_VARAPP, property)
                           ? FindLabelText(common, property)
                           : nullptr;
        // Asked only when both handles passed, so that a bad handle does not also raise a missing
        // label.
        if (okElement && okProperty) f.Check(text != nullptr, FERR_NO_SUCH_LABEL);
        if (f.Rejected() || text == nullptr) return;
        f.Journal(
            {JournalObject(element), JournalObject(property), JournalDouble(x), JournalDouble(y)},
            &list);
        const int mode = LeadingMoveMode(list, F_ABSOLUTE);
        // A link's labels use their stored coordinates as they are; those of other elements go
        // through the element's transform before a shift is added.
        const bool onLink = RecGetInt(common, A_OBJAPP_TYPEAPP) == T_ARC;
        MoveSession session;
        MoveSetInt(text, A_TEXTEVAR_DEPLACE, 1);
        // Taken first: a moved label on screen leaves a copy in the same chain.
        std::vector<Record*> labels;
        ForEachMember(R_TEXTEVAR_TEXTEGRAPH, text, [&](Record* label) {
            // Labels already marked for deletion stay where they are.
            if (RecGetInt(label, A_TEXTEGRAPH_STATUT) != kLabelDelete) labels.push_back(label);
        });
        for (Record* label : labels) {
            // In absolute mode all labels of the text go to the same point. In relative mode each
            // starts from its own place: a link's label at (10, 20) moved by (5, -3) goes to (15,
            // 17).
            Point to{x, y};
            if (mode == F_RELATIVE) {
                Point at{RecGetDouble(label, A_TEXTEGRAPH_X), RecGetDouble(label, A_TEXTEGRAPH_Y)};
                if (!onLink)
                    at = TransformPoint(
                        at.x, at.y, GetElementTransform(RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label)));
                to = {at.x + x, at.y + y};
            }
            MoveLabelGraphic(common, label, to.x, to.y);
        }
        // One event covers all the labels. It carries x and y as the caller gave them, so the mode
        // goes along to tell a point from a shift.
        QueueMoveEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kEventLabelMoved,
                       {EventMarker(), EventObject(element), EventObject(property), EventDouble(x),
                        EventDouble(y), EventInt(FMoveMode), EventInt(mode)});
        session.Commit();
    });
}

extern "C" VESK_API void FMoveFlag(void* flagHandle, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, MoveModeRules());
    va_end(args);
    RunExport(u"FMoveFlag", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({x, y})) return;
        if (!f.CheckRecord(T_DRAPEAU, flagHandle, FERR_NO_SUCH_FLAG)) return;
        if (!IsRecordOfType(T_DRAPEAU, flagHandle)) return;
        f.Journal({JournalObject(flagHandle), JournalDouble(x), JournalDouble(y)}, &list);
        Record* flag = static_cast<Record*>(flagHandle);
        Record* common = GetObjectCommonRecord(flag);
        const int mode = LeadingMoveMode(list, F_RELATIVE);
        double dx = x, dy = y;
        // An absolute target becomes a shift from the flag's present place, so the rest works on
        // shifts alone. With the flag at (100, 50) and a target of (130, 40), dx is 30 and dy is
        // -10.
        if (mode == F_ABSOLUTE) {
            dx = x - RecGetDouble(common, A_OBJAPP_X);
            dy = y - RecGetDouble(common, A_OBJAPP_Y);
        }
        MoveSession session;
        // The shift is added to the stored offset, not put in its place: an offset of 5 with a dx
        // of 30 becomes 35. The graphic gets the same dx and dy, which keeps record and drawing in
        // step.
        MoveSetDouble(flag, A_DRAPEAU_DX, RecGetDouble(flag, A_DRAPEAU_DX) + dx);
        MoveSetDouble(flag, A_DRAPEAU_DY, RecGetDouble(flag, A_DRAPEAU_DY) + dy);
        MoveFlagGraphic(common, dx, dy, kFlagMoveStandard);
        QueueMoveEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kEventFlagMoved,
                       {EventMarker(), EventObject(flag), EventDouble(x), EventDouble(y),
                        EventInt(FMoveMode), EventInt(mode)});
        session.Commit();
    });
}
