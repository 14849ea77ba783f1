// The display exports: displaying and erasing nets and subnets, redrawing and painting a space,
// and whether an object is on the screen.
#include <cstdarg>

#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "display/interaction/display_pass.h"
#include "display/interaction/display_selection.h"
#include "display/interaction/selection.h"
#include "display/interaction/space_redraw.h"
#include "display/render/background_images.h"
#include "display/spaces/spaces.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kCompacted = 2080;
constexpr int kExpanded = 2081;

// The modes that hold when the caller's list names none: an incremental display with subnets
// compacted.
struct DisplayList {
    int mode = kIncrementalDisplay;
    int compaction = kCompacted;
};

// Checks the list's codes as the display and erase exports read them.
bool CheckDisplayList(CallFrame& f, const AttrList& list, bool modes, bool subnet) {
    // The erase exports pass modes as false, so mode codes in their lists are not checked, and the
    // compaction code is checked only for a subnet display. Object, group and list codes are
    // checked for all callers. The first failure ends the walk.
    for (const AttrEntry& e : list.entries) {
        // Entries that were not accepted or carry no value are skipped, which also keeps values[0]
        // from being read when there is none.
        if (!e.accepted || e.count == 0) continue;
        const AttrListValue& v = e.values[0];
        bool ok = true;
        switch (e.code) {
        case kDisplayModeCode:
            ok = !modes ||
                 f.Check(v.i == kIncrementalDisplay || v.i == kFullRedraw, FERR_DISPLAY_MODE);
            break;
        case kCompactionModeCode:
            ok = !modes || !subnet ||
                 f.Check(v.i == kCompacted || v.i == kExpanded, FERR_COMPACTION_DISPLAY_MODE);
            break;
        case kObjectsListCode:
            ok = f.Check(IsObjectList(v.p), FERR_NO_SUCH_LIST);
            break;
        case kGroupCode:
            ok = f.CheckRecord(T_CLASSE, v.p, FERR_NO_SUCH_GROUP);
            break;
        case kObjectCode:
            ok = f.CheckObject(v.p);
            break;
        default:
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Expects a list that CheckDisplayList has passed, since the values are taken as they stand. When
// a code appears twice, the later entry wins.
DisplayList ReadModes(const AttrList& list) {
    DisplayList out;
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted || e.count == 0) continue;
        if (e.code == kDisplayModeCode) out.mode = e.values[0].i;
        if (e.code == kCompactionModeCode) out.compaction = e.values[0].i;
    }
    return out;
}

bool ShowsSomeNet(Record* space) {
    return FirstMemberOrNull(R_ESPACE_RESESP, space) != nullptr;
}

bool ShowsSomeSubnet(Record* space) {
    return FirstMemberOrNull(R_ESPACE_SSRESESP, space) != nullptr;
}

// The spaces of a net's pass: the one given, else those showing the net, else (with `any`)
// those showing some net, or every space.
void ForNetSpaces(Record* net, Record* space, bool anySpace,
                  const std::function<void(Record*)>& fn) {
    // A space given by the caller is used as it is, without asking whether it shows the net.
    if (space != nullptr) {
        fn(space);
        return;
    }
    ForEachDisplaySpace([&](Record* s) {
        // With a net, only the spaces showing it count and anySpace is ignored. Without one,
        // displaying passes false and reaches spaces showing some net, while erasing passes true
        // and reaches every display space.
        if (net != nullptr ? SpaceShowsNet(s, net) : (anySpace || ShowsSomeNet(s))) fn(s);
    });
}

// Keeps the sizes of the space's first display. If TAILLEFIG is 12 on the first call, TAILLEFIGINI
// becomes 12 and stays so when TAILLEFIG later changes to 20. The figure size alone decides for
// both fields, so a figure size of 0 lets the next display record them again.
void RecordFirstDisplay(Record* space) {
    if (RecGetDouble(space, A_ESPACE_TAILLEFIGINI) != 0) return;
    RecSetDouble(space, A_ESPACE_TAILLEFIGINI, RecGetDouble(space, A_ESPACE_TAILLEFIG));
    RecSetDouble(space, A_ESPACE_TAILLETEXTEINI, RecGetDouble(space, A_ESPACE_TAILLETEXTE));
}

void PutElementGraphicsOnEraseList(ResultCell* elements, Record* space) {
    for (ResultCell* c = elements; c != nullptr; c = c->next)
        ForEachMember(R_OBJAPP_OBJGRAPH, static_cast<Record*>(c->value), [&](Record* g) {
            // An element can have graphics in several spaces, and the erase must touch only those
            // of the space being drawn.
            if (RecGetOwner(R_ESPACE_OBJGRAPH, g) != space) return;
            const int s = GetGraphicStatus(g);
            // New graphics and those hidden off screen are left out: they are not among the
            // statuses FIsDisplayed counts as on the screen, so there is nothing to erase.
            if (s != kGraphicNew && s != kGraphicHiddenOffScreen) PutOnEraseList(g);
        });
}

void DisplaySubnet(Record* subnet, Record* space, const AttrList& list, const DisplayList& m) {
    bool named = false;
    ResultCell* elements = CollectSubnetDisplayObjects(subnet, 0, list, &named);
    DisplaySubnetInSpaces(subnet, space, elements, m.mode, m.compaction);
    // The cells are read again for each space, so they are freed only once all the passes are
    // done.
    FreeResultList(elements);
}

} // namespace
} // namespace vesk

using namespace vesk;

// Checks and journals the call, then runs one display pass per space concerned. The filling step
// of each pass only chooses what to erase and draw; RunDisplayPass does the drawing afterwards.
extern "C" VESK_API void FDisplayNet(void* net, void* space, ...) {
    va_list args;
    va_start(args, space);
    // Decoded before RunExport because va_start works only in the function that declares the
    // ellipsis, not inside the lambda.
    const AttrList list = DecodeAttrListArgs(args);
    va_end(args);
    RunExport(u"FDisplayNet", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (net != nullptr && !f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK)) return;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        if (!CheckDisplayList(f, list, true, false)) return;
        // Journaled after the checks, so a call refused by one of them returns before reaching
        // this.
        f.Journal({JournalObject(net), JournalObject(space)}, &list);
        if (f.Rejected()) return;
        const DisplayList m = ReadModes(list);
        auto* n = static_cast<Record*>(net);
        bool named = false;
        ResultCell* elements = CollectNamedDisplayObjects(n, 0, list, &named);
        // The caller named objects but none resulted. Going on would read the null list as no
        // selection at all and display more than was asked for.
        if (named && elements == nullptr) return;
        // Every element of the net, without listing them.
        const bool wholeNet = !named && n != nullptr && FirstMemberOrNull(R_RESEAU_OBJAPP, n);
        ForNetSpaces(n, static_cast<Record*>(space), false, [&](Record* s) {
            if (!SpaceHasWindow(s)) return;
            RunDisplayPass(s, m.mode, [&] {
                // Three cases: a net with elements and no named objects is selected directly; an
                // empty net only clears away obsolete graphics; named objects, or a call without a
                // net, go through the general selection of the space.
                if (wholeNet) {
                    SelectNetGraphicsToRedraw(s, n, m.mode);
                    return;
                }
                if (elements == nullptr && n != nullptr) {
                    ForEachMember(R_ESPACE_OBJGRAPH, s, [](Record* g) {
                        if (GetGraphicStatus(g) == kGraphicObsolete) PutOnEraseList(g);
                    });
                    return;
                }
                SelectSpaceGraphicsToRedraw(s, elements, m.mode);
            });
            // Runs after the pass, and only for spaces with a window, since the others returned
            // above.
            RecordFirstDisplay(s);
        });
        FreeResultList(elements);
    });
}

extern "C" VESK_API void FDisplaySubnet(void* subnet, void* space, ...) {
    va_list args;
    va_start(args, space);
    const AttrList list = DecodeAttrListArgs(args);
    va_end(args);
    RunExport(u"FDisplaySubnet", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (subnet != nullptr && !f.CheckRecord(T_SOUSRESEAU, subnet, FERR_NO_SUCH_SUBNETWORK))
            return;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        // A subnet and a space given together must be associated. When either is null there is no
        // pair to test, and the space walk or the loop below filters by association instead.
        if (subnet != nullptr && space != nullptr &&
            !f.Check(SpaceShowsSubnet(static_cast<Record*>(space), static_cast<Record*>(subnet)),
                     FERR_SUBNETWORK_SPACE_NOT_ASSOCIATED))
            return;
        if (!CheckDisplayList(f, list, true, true)) return;
        f.Journal({JournalObject(subnet), JournalObject(space)}, &list);
        if (f.Rejected()) return;
        const DisplayList m = ReadModes(list);
        auto* s = static_cast<Record*>(space);
        if (subnet != nullptr) {
            DisplaySubnet(static_cast<Record*>(subnet), s, list, m);
            return;
        }
        Record* head = RecTypeHead(T_SOUSRESEAU);
        for (Record* sub = RecFirstOfType(T_SOUSRESEAU); sub != nullptr && sub != head;) {
            // The next subnet is read before the display work, so the walk does not depend on the
            // current record afterwards.
            Record* next = RecNextOfType(T_SOUSRESEAU, sub);
            // Without a given space, every subnet not being deleted is handled, and
            // DisplaySubnetInSpaces picks the spaces that show it.
            if (!IsBeingDeleted(sub) && (s == nullptr || SpaceShowsSubnet(s, sub)))
                DisplaySubnet(sub, s, list, m);
            sub = next;
        }
    });
}

// Erases the collected elements from each space concerned, or clears the space when there is no
// element list. Nothing is queued for drawing here, unlike in a display pass.
extern "C" VESK_API void FEraseNet(void* net, void* space, ...) {
    va_list args;
    va_start(args, space);
    const AttrList list = DecodeAttrListArgs(args);
    va_end(args);
    RunExport(u"FEraseNet", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (net != nullptr && !f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK)) return;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        if (!CheckDisplayList(f, list, false, false)) return;
        f.Journal({JournalObject(net), JournalObject(space)}, &list);
        if (f.Rejected()) return;
        auto* n = static_cast<Record*>(net);
        bool named = false;
        ResultCell* elements = CollectNetDisplayObjects(n, 5, list, &named);
        // Named objects that resolve to nothing must stop here, because a null list below means
        // clearing the whole space.
        if (named && elements == nullptr) return;
        ForNetSpaces(n, static_cast<Record*>(space), true, [&](Record* s) {
            if (!SpaceHasWindow(s)) return;
            // Each BeginDeviceDrawing is matched by the EndDeviceDrawing at the end of this
            // lambda, so code added between them must not return early.
            BeginDeviceDrawing(s);
            if (elements != nullptr) {
                PutElementGraphicsOnEraseList(elements, s);
                // The erase list is filled first, because both ways of erasing come after it:
                // redrawing over a cleared space, or erasing just the listed graphics.
                if (PassPaintsOverDrawing(s))
                    RedrawOverClearedSpace(s);
                else
                    EraseListedAndFree(s);
            } else {
                MarkSpaceForRedraw(s);
                DrawSpaceBackgroundImages(s);
            }
            EndDeviceDrawing(s);
        });
        FreeResultList(elements);
    });
}

extern "C" VESK_API void FEraseSubnet(void* subnet, void* space, ...) {
    va_list args;
    va_start(args, space);
    const AttrList list = DecodeAttrListArgs(args);
    va_end(args);
    RunExport(u"FEraseSubnet", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (subnet != nullptr && !f.CheckRecord(T_SOUSRESEAU, subnet, FERR_NO_SUCH_SUBNETWORK))
            return;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        if (!CheckDisplayList(f, list, false, true)) return;
        f.Journal({JournalObject(subnet), JournalObject(space)}, &list);
        if (f.Rejected()) return;
        auto* sub = static_cast<Record*>(subnet);
        bool named = false;
        ResultCell* elements = CollectSubnetDisplayObjects(sub, 5, list, &named);
        // The subnet's compaction node is put in front of the elements, so that its graphic is
        // erased as well. A subnet with a node therefore has something to erase even when no
        // element was collected.
        if (sub != nullptr)
            if (Record* node = FirstMemberOrNull(R_SOUSRESEAU_NOEUD, sub))
                if (Record* common = RecGetOwner(R_OBJAPP_NOEUD, node))
                    elements = PrependResult(common, elements);
        if (elements == nullptr) return;
        auto pass = [&](Record* s) {
            if (!SpaceHasWindow(s)) return;
            BeginDeviceDrawing(s);
            PutElementGraphicsOnEraseList(elements, s);
            // Obsolete graphics of the space go too, whichever element they belong to.
            ForEachMember(R_ESPACE_OBJGRAPH, s, [](Record* g) {
                if (GetGraphicStatus(g) == kGraphicObsolete) PutOnEraseList(g);
            });
            if (PassPaintsOverDrawing(s)) {
                RedrawOverClearedSpace(s);
            } else if (!IsEraseListEmpty()) {
                // With an empty erase list the screen is left alone; otherwise the background
                // images are drawn again after the erase.
                EraseListedAndFree(s);
                DrawSpaceBackgroundImages(s);
            }
            EndDeviceDrawing(s);
        };
        if (space != nullptr)
            pass(static_cast<Record*>(space));
        else
            ForEachDisplaySpace([&](Record* s) {
                // Without a subnet, spaces showing no subnet at all are passed over.
                if (sub != nullptr ? SpaceShowsSubnet(s, sub) : ShowsSomeSubnet(s)) pass(s);
            });
        FreeResultList(elements);
    });
}

extern "C" VESK_API void FRedrawSpace(void* space) {
    RunExport(u"FRedrawSpace", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(space)});
        auto* s = static_cast<Record*>(space);
        // A space without a window is not an error: the call has been journaled and simply draws
        // nothing.
        if (!IsRecordOfType(T_ESPACE, s) || !SpaceHasWindow(s)) return;
        BeginDeviceDrawing(s);
        RedrawSpaceContents(s);
        EndDeviceDrawing(s);
    });
}

// Copies the window's backing bitmap to the caller's device context; the graphics themselves are
// not walked here.
extern "C" VESK_API void FPaint(void* space, uint32_t dc) {
    RunExport(u"FPaint", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(space)});
        auto* s = static_cast<Record*>(space);
        if (!IsRecordOfType(T_ESPACE, s)) return;
        Record* numfen = FirstMemberOrNull(R_ESPACE_NUMFEN, s);
        if (numfen == nullptr) return;
        const Backing* b = GetWindowBacking(numfen);
        // When there is no bitmap yet, an empty drawing bracket is run on the space and the
        // backing is looked up again, since the earlier pointer may be null or out of date. If
        // there is still no bitmap, nothing is painted.
        if (b == nullptr || b->bitmap == 0) {
            BeginDeviceDrawing(s);
            EndDeviceDrawing(s);
            b = GetWindowBacking(numfen);
        }
        const gdi::HDC memory = WindowDevice().memoryDc;
        if (b == nullptr || b->bitmap == 0 || memory == 0 || dc == 0) return;
        const gdi::HGDIOBJ old = gdi::SelectObject(memory, b->bitmap);
        // The bitmap's top left corner lands at the backing's own position: with x 10, y 20, width
        // 300 and height 200 it covers columns 10 to 309 and rows 20 to 219.
        gdi::BitBlt(dc, b->x, b->y, b->width, b->height, memory, 0, 0, gdi::SRCCOPY);
        // Puts the previous object back, because GDI allows a bitmap to be selected into only one
        // device context at a time and does not delete it while it is selected.
        if (old != 0) gdi::SelectObject(memory, old);
    });
}

// Answers 1 when at least one graphic of the object in this space has a status that counts as on
// the screen, and 0 for a failed check or an object without a common record.
extern "C" VESK_API int FIsDisplayed(void* space, void* object) {
    return RunExport<int>(u"FIsDisplayed", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckObject(object)) return 0;
        auto* o = static_cast<Record*>(object);
        if (f.Checking() && !f.Check(IsSelectableKind(o->tag), FERR_MEMBER_TYPE)) return 0;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return 0;
        Record* common = GetObjectCommonRecord(o);
        if (common == nullptr) return 0;
        int shown = 0;
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            if (RecGetOwner(R_ESPACE_OBJGRAPH, g) != space) return;
            const int st = GetGraphicStatus(g);
            // Hidden counts as shown because a pass still has to erase such a graphic; once hidden
            // off screen it no longer counts. New, refreshed and obsolete graphics give 0.
            if (st == kGraphicDisplayed || st == kGraphicHidden || st == kGraphicModified)
                shown = 1;
        });
        return shown;
    });
}
