/*
 * Puts nodes, links and drawings back where their user data items, such as CVG_XPOS and CVG_PTS,
 * say they belong. ModeFor picks one of two modes, depending on whether a position is recorded,
 * and that mode decides what is moved. The command covers the selection or the whole net of the
 * view named in the context; drawings are not part of that run. ExecuteEvent gets its view by
 * name, so it fills the context first and then takes the same path.
 */
#include "commands/layout/initial_position.h"

#include "commands/layout/engine_items.h"
#include "commands/layout/parameters.h"
#include "session/context_store.h"
#include "session/locale_number.h"

#include <algorithm>

namespace vesk::objectmodel::commands {
namespace {

constexpr KeywordTable kModeNames = {{u"cvDB", kRecorded},
                                     {u"cvCenter", kCenter},
                                     {u"CENTER", kCenter},
                                     {u"cvNothing", kNothing},
                                     {u"NOTHING", kNothing}};

// A recorded coordinate counts when it is there and not 0.0.
struct Recorded {
    Point at;
    bool present = false;
};

Recorded RecordedPosition(void* object) {
    const double x = DoubleItem(object, u"CVG_XPOS").value_or(0.0);
    const double y = DoubleItem(object, u"CVG_YPOS").value_or(0.0);
    // One coordinate other than 0.0 is enough: (0, 40) counts as recorded, (0, 0) does not.
    return {{x, y}, x != 0.0 || y != 0.0};
}

int ModeFor(bool recorded, const RestoreModes& modes) {
    return recorded ? modes.ifRecorded : modes.ifNotRecorded;
}

// Unlike a position, a recorded rotation of 0 is applied, since only a missing item is skipped.
void RestoreRotation(void* object) {
    if (const auto rotation = DoubleItem(object, u"CVG_ROTA"))
        FSetObjectAttribute(object, FRotation, *rotation);
}

// The centre of the far ends of the node's links; none without links.
std::optional<Point> CentreOfLinkEnds(void* node, void* space) {
    Point sum;
    int count = 0;
    // Outgoing links count with their extremity and incoming ones with their origin, the end away
    // from the node. A link without an end point in the space counts with the node's own position
    // and so pulls the centre towards it. Far ends at (0, 0) and (100, 40) give (50, 20).
    for (const auto& [direction, end] :
         {std::pair{kOutgoing, F_EXTREMITY}, {kIncoming, F_ORIGIN}}) {
        for (void* link : TakeObjects(FGetIncidentLinks(node, direction))) {
            const Point p = LinkEndPoint(space, link, end, NodePosition(node));
            sum.x += p.x;
            sum.y += p.y;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    return Point{sum.x / count, sum.y / count};
}

std::u16string TextItem(void* object, const char16_t* key) {
    FEventParameter v{};
    v.kind = -1;
    FGetUserData(object, key, &v);
    return v.kind == 3 && v.text != nullptr ? std::u16string(v.text) : std::u16string();
}

} // namespace

void RestoreNodeInitialPosition(void* node, void* space, const RestoreModes& modes) {
    const Recorded recorded = RecordedPosition(node);
    const int mode = ModeFor(recorded.present, modes);
    if (mode == kRecorded) {
        MoveNodeTo(node, recorded.at);
    } else if (mode == kCenter) {
        if (const auto centre = CentreOfLinkEnds(node, space)) MoveNodeTo(node, *centre);
    }
    RestoreRotation(node);
}

// Tries the position along the link first and the plain coordinates second; each step chooses its
// mode by its own record. Here kCenter moves nothing, just like kNothing.
void RestoreNodeOnLinkInitialPosition(void* node, const RestoreModes& modes) {
    const double along = DoubleItem(node, u"CVG_PKVAL").value_or(0.0);
    if (ModeFor(along != 0.0, modes) == kRecorded) {
        FMoveNodeOnLink(node, along, kKeepLinkPoints);
    } else {
        const Recorded recorded = RecordedPosition(node);
        if (ModeFor(recorded.present, modes) == kRecorded)
            MoveNodeTo(node, recorded.at, kKeepLinkPoints);
    }
    RestoreRotation(node);
}

void RestoreDrawingInitialPosition(void* drawing, const RestoreModes& modes) {
    const Recorded recorded = RecordedPosition(drawing);
    if (ModeFor(recorded.present, modes) == kRecorded)
        FMoveDrawing(drawing, recorded.at.x, recorded.at.y, FMoveMode, F_ABSOLUTE, 0);
    RestoreRotation(drawing);
}

// The text is a count followed by x and y pairs. "3;10;20;30;40" announces three points but holds
// four fields, so n is min(3, 2) = 2 and (10, 20) and (30, 40) come back; a text without a count
// or a separator gives none.
std::vector<Point> ParseRecordedPoints(std::u16string_view text) {
    std::vector<Point> points;
    const std::size_t split = text.find(u';');
    if (split == 0 || split == std::u16string_view::npos) return points;
    const double announced = ParseLocaleDouble(text.substr(0, split));
    // Written as a negation so that a NaN count is refused too.
    if (!(announced >= 1.0)) return points;
    StringList fields;
    SplitStringByChar(fields, text.substr(split + 1), u';', 0);
    // The cap comes before the cast, because converting a double too large for size_t is
    // undefined.
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::min(announced, 1e9)), fields.size() / 2);
    for (std::size_t i = 0; i < n; ++i)
        points.push_back({ParseLocaleDouble(fields[2 * i]), ParseLocaleDouble(fields[2 * i + 1])});
    return points;
}

void RestoreLinkInitialPosition(void* link) {
    // The present points go first, or the recorded ones would be added to them.
    FDeleteLinkPoint(link, -1);
    for (const Point& p : ParseRecordedPoints(TextItem(link, u"CVG_PTS")))
        FAddLinkPoint(link, 0, FLinkPoint, p.x, p.y, 0);
}

bool InitialPositionCommand::Initialize(std::u16string_view parameters) {
    modes_ = {};
    const StringList fields = SplitFields(parameters);
    SetKeyword(fields, 0, kModeNames, modes_.ifRecorded);
    SetKeyword(fields, 1, kModeNames, modes_.ifNotRecorded);
    return true;
}

std::u16string InitialPositionCommand::GetCommandText() const {
    return CommandText(kName, {KeywordOf(kModeNames, modes_.ifRecorded),
                               KeywordOf(kModeNames, modes_.ifNotRecorded)});
}

bool InitialPositionCommand::IsEnabled() {
    return IsSessionOpen() && FindSpaceByName(ContextValue(u"CVG_ViewName")) != nullptr;
}

void InitialPositionCommand::Execute() {
    void* space = FindSpaceByName(ContextValue(u"CVG_ViewName"));
    void* net = NetOfSpace(space);
    if (net == nullptr) return;
    LayoutWaitCursor wait;
    Objects nodes = TakeObjects(FGetSelectedObjects(space, F_NODE_TYPE));
    Objects links = TakeObjects(FGetSelectedObjects(space, F_LINK_TYPE));
    // One selected node or link limits the run to the selection; the links of a selected node are
    // then left alone unless selected too.
    if (nodes.empty() && links.empty()) {
        nodes = TakeObjects(FGetObjectsInNetByType(net, F_NODE_TYPE));
        links = TakeObjects(FGetObjectsInNetByType(net, F_LINK_TYPE));
    }
    // Free nodes first, then the links they end, then the nodes placed on those links.
    for (void* node : nodes)
        if (FGetSuperLink(node) == nullptr) RestoreNodeInitialPosition(node, space, modes_);
    // A link whose mode is cvNothing keeps its points, recorded or not.
    for (void* link : links)
        if (ModeFor(!TextItem(link, u"CVG_PTS").empty(), modes_) != kNothing)
            RestoreLinkInitialPosition(link);
    // CVG_PKVAL is applied along the link, so the link's points must be in place before this pass.
    for (void* node : nodes)
        if (FGetSuperLink(node) != nullptr) RestoreNodeOnLinkInitialPosition(node, modes_);
    const std::u16string key = ItemName(net);
    if (FindDocument(key)) {
        RedisplayNet(net);
        MarkModified(key);
    }
}

void InitialPositionCommand::ExecuteEvent(int, std::u16string_view, std::u16string_view objectName,
                                          std::u16string_view) {
    void* space = FindSpaceByName(objectName);
    const std::u16string net = ItemName(NetOfSpace(space));
    const auto document = space != nullptr ? FindDocument(net) : std::nullopt;
    if (!document) return;
    ContextStore& context = ContextStore::GetInstance();
    context.Save();
    context.SetValue(u"CVG_NetName", net);
    context.SetValue(u"CVG_ViewName", objectName);
    context.SetValue(u"CVG_DocumentName", document->name);
    context.SetValue(u"CVG_DocumentType", document->typeName);
    // Execute takes the view from the context, not from arguments, so the values must be set
    // before it; Restore then brings back the context saved above.
    Execute();
    context.Restore();
}

} // namespace vesk::objectmodel::commands
