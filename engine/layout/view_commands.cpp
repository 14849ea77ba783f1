// CvApplyOnView: the numbered view commands on one space. Each works on the space's selection
// or, without one, on the first net the space shows; every command ends with a redisplay and
// gives the current net back.
#include <vector>

#include "graph/create/flag_create.h"
#include "graph/object_record.h"
#include "layout/layout_common.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "vesk/vesk.h"

namespace vesk::layout {
namespace {

// Kind codes for the selection and net queries below. kAnyType asks for selected objects of every
// kind in one list.
constexpr int kFlagType = 2000;
constexpr int kLinkType = 2004;
constexpr int kNetType = 2005;
constexpr int kNodeType = 2006;
constexpr int kDrawingType = 2008;
constexpr int kRelaterType = 2013;
constexpr int kRerouterType = 2014;
constexpr int kAnyType = -1;
constexpr int kBypassEveryNode = 2090;
constexpr int kCopyWithBackground = 2051;
// Largest 32-bit int, passed as the depth when command 10 expands nodes; command 9 passes 1 in the
// same place.
constexpr int kAllLevels = 2147483647;
constexpr int kSpaceXmax = 1200;
constexpr int kSpaceXmin = 1201;
constexpr int kSpaceYmax = 1202;
constexpr int kSpaceYmin = 1203;
constexpr int kSymbolScalingStep = 1243;
constexpr int kLabelScalingStep = 1244;

// The selection of one kind, taken now and freed at the end of the command.
class Selection {
  public:
    // Owns the list from here on. It is a snapshot: objects selected or unselected later in the
    // command don't change it, so code that needs the present selection builds a new Selection.
    Selection(void* space, int type) : list_(FGetSelectedObjects(space, type)) {}
    ~Selection() { FDeleteList(list_); }
    // A copy would free the same list a second time in its destructor.
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    FObjectList* List() const { return list_; }
    // Gives a separate vector of pointers, so loops can delete, fold or reselect objects while
    // walking it. The pointers may outlive the objects, which is why DeleteSelection checks each
    // one before use.
    std::vector<void*> Values() const { return ListValues(list_); }
    // A null list and a list with count 0 both mean that nothing of this kind is selected.
    bool Empty() const { return list_ == nullptr || list_->count == 0; }

  private:
    FObjectList* list_;
};

// The attribute comes back tagged: kind 1 is read from the integer member, any other kind from the
// real one. Because v starts zeroed, a call that leaves it untouched yields 0.
double SpaceReal(void* space, int code) {
    FEventParameter v{};
    FGetSpaceAttribute(space, code, &v);
    return v.kind == 1 ? v.integer : v.real;
}

// Same kind rule as SpaceReal, applied to an engine default; Scale reads its step through it.
double DefaultReal(int code) {
    FEventParameter v{};
    FGetVeskDefault(code, &v);
    return v.kind == 1 ? v.integer : v.real;
}

// Copies the pointers out and frees the list before returning, so callers have nothing to release.
// The order is kept, and RunLayout relies on it when it takes the front as the first net.
std::vector<void*> NetsOfSpace(void* space) {
    FObjectList* nets = FGetObjectsAssociatedWithSpace(space, kNetType);
    std::vector<void*> out = ListValues(nets);
    FDeleteList(nets);
    return out;
}

// The layouts' area and links: the selection's box and its links, else the space's world
// window and every link of its first net.
void RunLayout(void* space, int command) {
    LayoutRect area;
    FObjectList* links = nullptr;
    Selection all(space, kAnyType);
    // Any selected object leads here, not just a link. With two nodes and no link selected, the
    // box surrounds the nodes and the layout gets no links; it doesn't fall back to the first net.
    if (!all.Empty()) {
        FGetObjectsBoundingBox(space, all.List(), &area.xmin, &area.xmax, &area.ymin, &area.ymax);
        links = FGetSelectedObjects(space, kLinkType);
    } else {
        area = {SpaceReal(space, kSpaceXmin), SpaceReal(space, kSpaceXmax),
                SpaceReal(space, kSpaceYmin), SpaceReal(space, kSpaceYmax)};
        const std::vector<void*> nets = NetsOfSpace(space);
        // A space that shows no net leaves links null, which the fallback below turns into an
        // empty list.
        if (!nets.empty()) links = FGetObjectsInNetByType(nets.front(), kLinkType);
    }
    // Without links the layouts refuse; they get an empty list rather than none.
    if (links == nullptr) links = FCreateList();
    // Commands 0 to 3 are all tree layouts, and the command number itself is passed on as an
    // argument. Renumbering these commands would therefore change which tree layout is run.
    if (command <= 3)
        FTkApplyTreeLayout(area.xmin, area.xmax, area.ymin, area.ymax, links, command, 0, 0.5);
    else if (command == 4)
        FTkApplyRadialLayout(area.xmin, area.xmax, area.ymin, area.ymax, links, 0, 0.0, -1);
    else
        FTkApplyGeneralLayout(area.xmin, area.xmax, area.ymin, area.ymax, links, nullptr);
    // Whichever way the list was obtained, by selection, net query or FCreateList, it is released
    // here once the layout has used it.
    FDeleteList(links);
}

// Folds the selected nodes into one compaction node placed at their mean position. Nodes at (0,0),
// (4,0) and (2,6) give (2,2).
void CompactSelectedNodes(void* space) {
    Selection nodes(space, kNodeType);
    if (nodes.Empty()) return;
    double x = 0;
    double y = 0;
    const std::vector<void*> values = nodes.Values();
    for (void* n : values) {
        double nx = 0;
        double ny = 0;
        NodePosition(n, &nx, &ny);
        x += nx;
        y += ny;
    }
    // The early return on an empty selection keeps this divisor above zero.
    x /= static_cast<double>(values.size());
    y /= static_cast<double>(values.size());
    // If the selected nodes lie in several nets, the net of the last one becomes current for the
    // creation. CvApplyOnView puts the former current net back.
    FSetCurrentNet(FGetObjectNet(values.back()));
    void* folded = FCreateCompactionNode(x, y, nodes.List(), 0);
    // On failure the selection stays as the user left it, since unselecting only starts after this
    // check.
    if (folded == nullptr) return;
    // Taken after the creation, so it reflects the selection as it stands now. Clearing it first
    // leaves the new node as the only selected object.
    Selection all(space, kAnyType);
    if (!all.Empty()) FUnselectObject(all.List(), nullptr);
    FSelectObject(folded, nullptr);
}

// Folds the subtree of each selected node in turn. Each success clears the selection and selects
// its folded node, so after several folds only the last one remains selected; the loop isn't
// disturbed because it walks a copy.
void CollapseSelectedNodes(void* space) {
    Selection nodes(space, kNodeType);
    for (void* n : nodes.Values()) {
        FSetCurrentNet(FGetObjectNet(n));
        void* folded = FTkCollapseSubtree(n);
        if (folded == nullptr) continue;
        Selection all(space, kAnyType);
        if (!all.Empty()) FUnselectObject(all.List(), nullptr);
        FSelectObject(folded, nullptr);
    }
}

// Each selected link with its net made current or, with none selected, each net the space
// shows, made current.
template <class OnLink, class OnNet>
void ForSelectedLinksOrNets(void* space, OnLink onLink, OnNet onNet) {
    Selection links(space, kLinkType);
    if (!links.Empty()) {
        for (void* l : links.Values()) {
            FSetCurrentNet(FGetObjectNet(l));
            onLink(l);
        }
        return;
    }
    for (void* net : NetsOfSpace(space)) {
        // Needed before the callback: the net callback of BypassNodes ignores its argument and
        // passes FDefaultLinkGroup, so only the current net tells it which links are meant.
        FSetCurrentNet(net);
        onNet(net);
    }
}

void BypassNodes(void* space) {
    ForSelectedLinksOrNets(
        space, [](void* l) { FBypassNodes(l, kBypassEveryNode, 0); },
        [](void*) { FBypassNodes(FDefaultLinkGroup, kBypassEveryNode, 0); });
}

// The first selected node is the reference the others are aligned to, so the order of the
// selection matters. keepFirst also picks the direction: horizontal when true, vertical when
// false.
void AlignOnFirst(void* space, bool keepFirst) {
    Selection nodes(space, kNodeType);
    const std::vector<void*> values = nodes.Values();
    if (values.empty()) return;
    // With three nodes, keepFirst makes three calls, the first aligning the reference with itself;
    // otherwise the loop starts at the second node and makes two.
    for (std::size_t i = keepFirst ? 0 : 1; i < values.size(); ++i)
        FAlignNodes(values[i], values[0], keepFirst ? F_HORIZONTAL : F_VERTICAL);
}

// The step is a fraction added to 1, and down divides by the factor that up multiplies by, so one
// undoes the other up to rounding. With a step of 0.25, a value of 2 goes up to 2.5 and back down
// to 2.
void Scale(void* space, int code, int stepCode, bool up) {
    const double factor = 1 + DefaultReal(stepCode);
    const double value = SpaceReal(space, code);
    FSetSpaceAttribute(space, code, up ? value * factor : value / factor, 0);
}

// Kind by kind, each kind's selection taken after the deletions before it, since nodes take
// their links, flags and relaters along.
void DeleteSelection(void* space) {
    {
        Selection nodes(space, kNodeType);
        for (void* n : nodes.Values()) {
            // Removing an earlier node of this list may have taken this one too, so the check
            // comes before any other call touches n.
            if (IsObjectAbsent(n)) continue;
            // A compaction node isn't deleted: it is expanded by one level, with the same
            // arguments as command 9.
            if (FIsCompactionObject(n) != 0)
                FTkExpandNode(n, 1, 1);
            else
                FDeleteNode(n);
        }
    }
    // Builds a new Selection at each call and frees it on return, so every kind is read after the
    // previous kinds are gone. The absence check covers objects that vanish while their own kind
    // is being removed.
    auto each = [&](int type, auto remove) {
        Selection s(space, type);
        for (void* o : s.Values())
            if (!IsObjectAbsent(o)) remove(o);
    };
    each(kDrawingType, [](void* o) { FDeleteDrawing(o); });
    each(kLinkType, [](void* o) { FDeleteLink(o); });
    // FDeleteFlag identifies a flag by its model and the object carrying it, so both are looked up
    // from the selected flag first.
    each(kFlagType, [](void* o) {
        Record* model = GetFlagModel(GetObjectCommonRecord(static_cast<Record*>(o)));
        FDeleteFlag(model, FGetFlagObject(o));
    });
    each(kRelaterType, [](void* o) { FDeleteRelater(o); });
    each(kRerouterType, [](void* o) { FDeleteRerouter(o); });
}

void CopySelection(void* space) {
    const int window = FGetWindowAssociatedWithSpace(space);
    // Without a window for the space there is nothing to copy from, and the command ends quietly.
    if (window <= 0) return;
    Selection all(space, kAnyType);
    FCopyToClipboard(window, all.List(), kCopyWithBackground);
}

void RemoveLinkPoints(void* space) {
    ForSelectedLinksOrNets(
        space, [](void* l) { FDeleteLinkPoint(l, -1); },
        [](void* net) {
            // This list isn't held by a Selection, so it must be freed by hand after the loop.
            FObjectList* all = FGetObjectsInNetByType(net, kLinkType);
            for (void* l : ListValues(all))
                FDeleteLinkPoint(l, -1);
            FDeleteList(all);
        });
}

// The numbers are the contract with callers of CvApplyOnView. Numbers without a case, such as 22
// and 23, do nothing here, but the redisplay still follows.
void RunCommand(void* space, int command) {
    switch (command) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        RunLayout(space, command);
        break;
    case 6:
        CompactSelectedNodes(space);
        break;
    case 7:
        CollapseSelectedNodes(space);
        break;
    case 8: {
        // The snapshot holds the nodes selected at the start, so nodes that FTkSelectSubtree adds
        // aren't visited in turn.
        Selection nodes(space, kNodeType);
        for (void* n : nodes.Values())
            FTkSelectSubtree(n, nullptr);
        break;
    }
    case 9:
    case 10: {
        Selection nodes(space, kNodeType);
        for (void* n : nodes.Values())
            FTkExpandNode(n, command == 9 ? 1 : kAllLevels, 1);
        break;
    }
    case 11:
        BypassNodes(space);
        break;
    case 12:
        AlignOnFirst(space, false);
        break;
    case 13:
        AlignOnFirst(space, true);
        break;
    case 14:
        FPrint(nullptr, space, 1, 0);
        break;
    case 15:
        FRedrawSpace(space);
        break;
    case 16:
        Scale(space, FSymbolScaling, kSymbolScalingStep, true);
        break;
    case 17:
        Scale(space, FSymbolScaling, kSymbolScalingStep, false);
        break;
    case 18:
        Scale(space, FLabelScaling, kLabelScalingStep, true);
        break;
    case 19:
        Scale(space, FLabelScaling, kLabelScalingStep, false);
        break;
    case 20:
        DeleteSelection(space);
        break;
    case 21:
        CopySelection(space);
        break;
    case 24:
        RemoveLinkPoints(space);
        break;
    default:
        break;
    }
}

} // namespace
} // namespace vesk::layout

using namespace vesk;
using namespace vesk::layout;

extern "C" VESK_API void CvApplyOnView(void* space, int command) {
    RunExport(u"CvApplyOnView", [&](CallFrame&) {
        // Saved before the command runs, because compaction, collapse and the link and net loops
        // each switch the current net. It is put back only after the redisplay.
        void* current = FGetCurrentNet();
        RunCommand(space, command);
        FDisplayNet(nullptr, nullptr, 0);
        // No current net before: none after, without the refusal a null net gets.
        if (current != nullptr)
            FSetCurrentNet(current);
        else
            SetCurrentNet(nullptr);
    });
}
