/*
 * Carries the link tools' schematic calls to the workspace object model, and turns failed results
 * into SchematicFailure through Check. Graphics come back from object-model lists, whose items
 * count from 1, as shared CvoGraphic handles built by GraphicsOf. CvoSchematic keeps no graphics
 * itself: its queries ask the workspace anew. From construction to destruction a sink listens to
 * workspace events and raises a shared generation number, by which a caller can tell that handles
 * or answers it kept may be out of date.
 */
#include "cvo_schematic.h"

#include "platform/com/registry.h"

#include <algorithm>
#include <cmath>

namespace vesk::spatial::link {
namespace {

// ZoomIn keeps the scale of both axes.
constexpr std::int32_t kKeepScale = 2057;

// User data is addressed by an object that carries the key's name, so each read or write makes
// one. Callers use the returned pointer within a single expression, which keeps the object alive
// until the call ends.
com::Ptr<cvo::ICvUserData> UserDataKey(std::u16string_view key) {
    com::Ptr<cvo::ICvUserData> made;
    Check(com::CreateInstance(cvo::kCvUserDataClass, cvo::ICvUserData::kIid,
                              reinterpret_cast<void**>(made.Put())));
    Check(made->PutName(key));
    return made;
}

// A fitted selection shows at least this part of its document's larger side.
constexpr double kNeighbourhoodParts = 12;

// Two opposite corners in whichever order the model gives them, so sizes are taken with std::abs.
// All zeros stand for an area that could not be read.
struct Corners {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A missing point gives the all-zero area, whose side of 0 makes KeepNeighbourhood leave the view
// alone.
Corners Read(cvo::ICvPoint* a, cvo::ICvPoint* b) {
    Corners c;
    if (a == nullptr || b == nullptr) return c;
    Check(a->GetX(&c.x1));
    Check(a->GetY(&c.y1));
    Check(b->GetX(&c.x2));
    Check(b->GetY(&c.y2));
    return c;
}

com::Ptr<cvo::ICvPoint> MakePoint(double x, double y) {
    com::Ptr<cvo::ICvPoint> made;
    Check(com::CreateInstance(cvo::kCvPointClass, cvo::ICvPoint::kIid,
                              reinterpret_cast<void**>(made.Put())));
    Check(made->PutX(x));
    Check(made->PutY(y));
    return made;
}

// A lone graphic fitted fills the view; the view is widened around it until its neighbourhood
// is readable.
void KeepNeighbourhood(cvo::ICvDocument& document, cvo::ICvView& view) {
    com::Ptr<cvo::ICvPoint> a, b;
    Check(view.GetDisplayArea(a.Put(), b.Put()));
    // Copied into plain numbers now, because a and b are used again for the bounding box below.
    const Corners shown = Read(a.Get(), b.Get());
    com::Ptr<cvo::ICvGraphics> all;
    Check(document.GetGraphics(all.Put()));
    if (!all) return;
    Check(view.GetGraphicsBoundingBox(all.Get(), a.Put(), b.Put()));
    const Corners whole = Read(a.Get(), b.Get());
    // With a document 1200 by 600, least is 1200 / 12 = 100. A view showing (40, 45) to (60, 55)
    // has a side of 20, so scale is 5 and the centre (50, 50) stays put: the new corners are (0,
    // 25) and (100, 75), a side of exactly 100.
    const double least = std::max(std::abs(whole.x2 - whole.x1), std::abs(whole.y2 - whole.y1)) /
                         kNeighbourhoodParts;
    const double side = std::max(std::abs(shown.x2 - shown.x1), std::abs(shown.y2 - shown.y1));
    // The first test keeps the division below from a zero side and also stops on NaN. The second
    // leaves a view that is already wide enough, so scale is above 1 from here on and the area
    // only grows.
    if (!(side > 0) || side >= least) return;
    const double scale = least / side;
    const double cx = (shown.x1 + shown.x2) / 2, cy = (shown.y1 + shown.y2) / 2;
    Check(view.ZoomIn(MakePoint(cx + (shown.x1 - cx) * scale, cy + (shown.y1 - cy) * scale).Get(),
                      MakePoint(cx + (shown.x2 - cx) * scale, cy + (shown.y2 - cy) * scale).Get(),
                      kKeepScale));
}

} // namespace

void Check(com::HResult hr) {
    if (com::Failed(hr)) throw SchematicFailure(hr);
}

// A null list counts as empty and null items are left out, so the result can be shorter than the
// list's count and its positions need not match the model's.
std::vector<GraphicPtr> GraphicsOf(cvo::ICvGraphics* list) {
    std::vector<GraphicPtr> out;
    if (list == nullptr) return out;
    std::int32_t count = 0;
    Check(list->Count(&count));
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvGraphic> g;
        Check(list->GetItem(i, g.Put()));
        if (g) out.push_back(std::make_shared<CvoGraphic>(std::move(g)));
    }
    return out;
}

// A graphic without a type gives an empty name rather than a failure; DocumentName treats a
// missing document the same way.
std::u16string CvoGraphic::TypeName() const {
    com::Ptr<cvo::ICvGraphicType> type;
    Check(graphic_->GetType(type.Put()));
    std::u16string name;
    if (type) Check(type->GetName(&name));
    return name;
}

std::u16string CvoGraphic::Name() const {
    std::u16string name;
    Check(graphic_->GetName(&name));
    return name;
}

std::u16string CvoGraphic::DocumentName() const {
    com::Ptr<cvo::ICvDocument> document;
    Check(graphic_->GetDocument(document.Put()));
    std::u16string name;
    if (document) Check(document->GetName(&name));
    return name;
}

// Values that are not text are converted, so a stored number 42 reads as "42". Empty and Null are
// caught before the conversion and read as an empty string, which a caller cannot tell from stored
// empty text.
std::u16string CvoGraphic::UserData(std::u16string_view key) const {
    com::Variant value, text;
    Check(graphic_->GetUserDataValue(UserDataKey(key).Get(), &value));
    if (value.IsEmpty() || value.Type() == com::VarType::Null) return {};
    Check(com::ChangeType(value, com::VarType::Bstr, text));
    return text.Text();
}

void CvoGraphic::SetUserData(std::u16string_view key, std::u16string_view value) {
    Check(graphic_->SetUserDataValue(UserDataKey(key).Get(), com::Variant(value)));
}

void CvoGraphic::Select() {
    Check(graphic_->Select(-1));
}

void CvoGraphic::Refresh() {
    Check(graphic_->Refresh(-1));
}

// Counts the events after which the documents' graphics may differ.
class CvoSchematic::Sink final : public com::Object<Sink, cvo::ICvWorkspaceEvents> {
  public:
    // Holds the counter weakly: if the workspace keeps the sink longer than the schematic lives, a
    // late event finds no counter and does nothing.
    explicit Sink(std::weak_ptr<std::uint64_t> generation) : generation_(std::move(generation)) {}
    com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant>,
                        com::Variant*) override {
        using E = cvo::WorkspaceEvent;
        switch (static_cast<E>(dispId)) {
        case E::OnOpenDocument:
        case E::OnCloseDocument:
        case E::BeforeOpenDocument:
        case E::OnOpenSession:
        case E::OnCloseSession:
        case E::OnInitSession:
        case E::IsGraphicRemoved:
        case E::OnConnectionChange:
            // The number only grows: it starts at 1, and opening one document makes it at least 2.
            // Compare it for equality with a remembered value; the size of the step means nothing.
            if (auto g = generation_.lock()) ++*g;
            break;
        default:
            break;
        }
        return com::S_OK;
    }

  private:
    std::weak_ptr<std::uint64_t> generation_;
};

// The sink is made from generation_, so generation_ must stay declared before sink_ in the class.
CvoSchematic::CvoSchematic(com::Ptr<cvo::ICvWorkspace> workspace)
    : workspace_(std::move(workspace)), generation_(std::make_shared<std::uint64_t>(1)),
      sink_(com::Make<Sink>(generation_)) {
    // A refused subscription is not an error: the schematic still answers queries, but its
    // generation stays at 1. Cookie 0 marks that there is nothing to end in the destructor.
    if (com::Failed(workspace_->Advise(sink_, &cookie_))) cookie_ = 0;
}

CvoSchematic::~CvoSchematic() {
    if (cookie_ != 0) workspace_->Unadvise(cookie_);
}

std::vector<std::u16string> CvoSchematic::GraphicTypeNames() const {
    std::vector<std::u16string> names;
    com::Ptr<cvo::ICvGraphicTypes> types;
    Check(workspace_->GetGraphicTypes(types.Put()));
    std::int32_t count = 0;
    if (types) Check(types->Count(&count));
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvGraphicType> type;
        Check(types->GetItem(i, type.Put()));
        std::u16string name;
        if (type) Check(type->GetName(&name));
        // A missing type still adds an empty name, so entry i - 1 belongs to the model's item i.
        names.push_back(std::move(name));
    }
    return names;
}

// An unknown name is expected to come back as success with a null type; a failed result throws
// instead of giving false.
bool CvoSchematic::HasGraphicType(std::u16string_view name) const {
    com::Ptr<cvo::ICvGraphicType> type;
    Check(workspace_->GetGraphicType(name, type.Put()));
    return static_cast<bool>(type);
}

// The type is looked up once for the workspace and then asked of every open document, so the
// result runs in document order. An unknown type gives an empty list.
std::vector<GraphicPtr> CvoSchematic::GraphicsOfType(std::u16string_view name) const {
    std::vector<GraphicPtr> out;
    com::Ptr<cvo::ICvGraphicType> type;
    Check(workspace_->GetGraphicType(name, type.Put()));
    if (!type) return out;
    com::Ptr<cvo::ICvDocuments> documents;
    Check(workspace_->GetOpenedDocuments(documents.Put()));
    std::int32_t count = 0;
    if (documents) Check(documents->Count(&count));
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvDocument> document;
        Check(documents->GetItem(i, document.Put()));
        com::Ptr<cvo::ICvGraphics> graphics;
        if (document) Check(document->GetGraphicsByType(type.Get(), graphics.Put()));
        // For a missing document the list is still null here, which GraphicsOf takes as empty.
        for (GraphicPtr& g : GraphicsOf(graphics.Get()))
            out.push_back(std::move(g));
    }
    return out;
}

// No active view, or a view without a document, gives nullopt, which stays distinct from a
// document whose name is empty.
std::optional<std::u16string> CvoSchematic::ActiveDocumentName() const {
    com::Ptr<cvo::ICvView> view;
    Check(workspace_->GetActiveView(view.Put()));
    if (!view) return std::nullopt;
    com::Ptr<cvo::ICvDocument> document;
    Check(view->GetDocument(document.Put()));
    if (!document) return std::nullopt;
    std::u16string name;
    Check(document->GetName(&name));
    return name;
}

void CvoSchematic::UnselectAll() {
    Check(workspace_->UnselectAll());
}

// Without an active view the narrower query gives an empty list; it does not fall back on the
// workspace's whole selection.
std::vector<GraphicPtr> CvoSchematic::SelectedGraphics(bool activeViewOnly) const {
    com::Ptr<cvo::ICvGraphics> graphics;
    if (activeViewOnly) {
        com::Ptr<cvo::ICvView> view;
        Check(workspace_->GetActiveView(view.Put()));
        if (!view) return {};
        Check(view->GetSelectedGraphics(graphics.Put()));
    } else {
        Check(workspace_->GetSelectedGraphics(graphics.Put()));
    }
    return GraphicsOf(graphics.Get());
}

void CvoSchematic::FitSelectionInFirstViews() {
    com::Ptr<cvo::ICvDocuments> documents;
    Check(workspace_->GetOpenedDocuments(documents.Put()));
    std::int32_t count = 0;
    if (documents) Check(documents->Count(&count));
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvDocument> document;
        Check(documents->GetItem(i, document.Put()));
        com::Ptr<cvo::ICvViews> views;
        if (document) Check(document->GetViews(views.Put()));
        std::int32_t viewCount = 0;
        if (views) Check(views->Count(&viewCount));
        // Also covers a null view list, since the count then stays 0.
        if (viewCount == 0) continue;
        com::Ptr<cvo::ICvView> first;
        Check(views->GetItem(1, first.Put()));
        if (!first) continue;
        // The fit must come first: KeepNeighbourhood measures the display area that the fit leaves
        // behind. A failure throws, and documents handled earlier keep their new views.
        Check(first->FitSelection());
        // An empty selection fits nothing: the view keeps what it shows.
        com::Ptr<cvo::ICvGraphics> selected;
        std::int32_t selectedCount = 0;
        Check(first->GetSelectedGraphics(selected.Put()));
        if (selected) Check(selected->Count(&selectedCount));
        if (selectedCount > 0) KeepNeighbourhood(*document, *first);
    }
}

} // namespace vesk::spatial::link
