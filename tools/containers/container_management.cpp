/*
 * Keeps container graphics sized around their contents and moves contents along with their
 * container. Membership is stored on the contained graphic as user data: CGT holds the container's
 * type name and CGN its name, while CM on the container holds its margin. Workspace events arrive
 * through the sink hooked by Initialize, calls by name through Table. Fit sizes one container and
 * climbs to the enclosing one; MoveContents goes down through nested containers, and both use a
 * visited set to end on cycles. Type pairs registered in table_ narrow what counts as a container,
 * and an empty table narrows nothing.
 */
#include "containers/container_management.h"

#include "containers/graphic_reads.h"
#include "cvo/enums.h"
#include "errors/call_failure.h"
#include "errors/component_error.h"
#include "platform/com/registry.h"
#include "platform/text/path.h"

namespace vesk::tools {
namespace {

// Stands between container type and graphic type in a table_ key; the entry for a container type
// alone has no separator.
constexpr char16_t kSeparator[] = u"///";

// A user data name, readable through its interface and by name.
class UserDataName final
    : public com::DispatchObject<UserDataName, cvo::ICvUserData, com::IDispatch> {
  public:
    explicit UserDataName(std::u16string name) : name_(std::move(name)) {}
    static const com::DispatchTable<UserDataName>& Table() {
        static const com::DispatchTable<UserDataName> table = {
            {u"Name", nullptr,
             [](UserDataName& self, std::span<const com::Variant>, com::Variant* out) {
                 if (out != nullptr) *out = com::Variant(self.name_);
                 return com::S_OK;
             }},
        };
        return table;
    }
    com::HResult GetName(std::u16string* out) override {
        *out = name_;
        return com::S_OK;
    }
    com::HResult PutName(std::u16string_view name) override {
        name_ = name;
        return com::S_OK;
    }

  private:
    std::u16string name_;
};

// The temporary from Make gives up its reference at the end of the statement, so the returned
// pointer has to hold one of its own.
com::Ptr<cvo::ICvUserData> Descriptor(std::u16string_view name) {
    return com::Ptr<cvo::ICvUserData>(com::Make<UserDataName>(std::u16string(name)).Get());
}

// Identifies a graphic by type and name, so the same container reached through another lookup
// gives the same key. The line break keeps the parts apart: AB with C and A with BC would
// otherwise both read ABC.
std::u16string VisitKey(cvo::ICvGraphic* graphic) {
    return TypeNameOf(graphic) + u'\n' + NameOf(graphic);
}

// Gives null both for a variant without an object and for an object that lacks the interface. The
// pointer is borrowed: callers must not release it, and must take their own reference to keep it
// longer than the variant.
template <typename I> I* GraphicArgument(const com::Variant& value) {
    if (value.Object() == nullptr) return nullptr;
    void* out = nullptr;
    if (com::Failed(value.Object()->QueryInterface(I::kIid, &out))) return nullptr;
    // The variant keeps the object alive for the call.
    static_cast<I*>(out)->Release();
    return static_cast<I*>(out);
}

// Leaves the output untouched when the conversion fails, so a caller can preset a default;
// DoubleOf does the same.
com::HResult TextOf(const com::Variant& value, std::u16string* out) {
    com::Variant text;
    const com::HResult hr = com::ChangeType(value, com::VarType::Bstr, text);
    if (com::Succeeded(hr)) *out = text.Text();
    return hr;
}

com::HResult DoubleOf(const com::Variant& value, double* out) {
    com::Variant number;
    const com::HResult hr = com::ChangeType(value, com::VarType::R8, number);
    if (com::Succeeded(hr)) *out = number.RealValue();
    return hr;
}

// A scaling of 0 leaves no size: the fit ends there and its caller hears why; what it set
// before stays.
double Quotient(double a, double b) {
    if (b == 0) Check(com::ReportError(kComponentSource, u"Division by zero", kDivisionByZero));
    return a / b;
}

} // namespace

// Forwards the workspace's events; the instance unhooks it before it goes.
class ContainerManagement::Sink final : public com::Object<Sink, cvo::ICvWorkspaceEvents> {
  public:
    // The owner is held by plain pointer. A counted reference would let whoever holds the sink
    // keep the owner alive too, and the destructor that unhooks the sink would not run.
    explicit Sink(ContainerManagement* owner) : owner_(owner) {}
    com::HResult Invoke(std::int32_t id, std::span<const com::Variant> args,
                        com::Variant*) override {
        if (id == static_cast<std::int32_t>(cvo::WorkspaceEvent::OnMoveObjects) &&
            args.size() == 4) {
            // An offset that can't be read as a number stays 0, so the move is still handled,
            // without movement along that axis.
            double dx = 0, dy = 0;
            DoubleOf(args[2], &dx);
            DoubleOf(args[3], &dy);
            return owner_->OnMoveObjects(GraphicArgument<cvo::ICvView>(args[0]),
                                         GraphicArgument<cvo::ICvGraphics>(args[1]), dx, dy);
        }
        // Events with another id or an unexpected number of arguments are answered with S_OK and
        // otherwise ignored.
        if (id == static_cast<std::int32_t>(cvo::WorkspaceEvent::OnOpenDocument) &&
            args.size() == 1)
            return owner_->OnOpenDocument(GraphicArgument<cvo::ICvDocument>(args[0]));
        return com::S_OK;
    }

  private:
    ContainerManagement* owner_;
};

ContainerManagement::ContainerManagement()
    : cgn_(Descriptor(u"CGN")), cgt_(Descriptor(u"CGT")), cm_(Descriptor(u"CM")),
      containerData_(new com::Collection<cvo::ICvUserDatas>) {
    // The order, type before name, must match the order in which Related adds its values, because
    // the two lists are handed over together as parallel keys and values.
    containerData_->Add(cgt_.Get());
    containerData_->Add(cgn_.Get());
}

ContainerManagement::~ContainerManagement() {
    StopFollowing();
}

// A cookie of 0 means that nothing is hooked, so a second call does nothing.
void ContainerManagement::StopFollowing() {
    if (workspace_ && cookie_ != 0) workspace_->Unadvise(cookie_);
    cookie_ = 0;
}

void ContainerManagement::Initialize(com::Ptr<cvo::ICvWorkspace> workspace) {
    // The old hook must go first, while workspace_ still points to the workspace that issued the
    // cookie. Passing a null workspace therefore just ends the following.
    StopFollowing();
    workspace_ = std::move(workspace);
    if (workspace_) workspace_->Advise(com::Make<Sink>(this), &cookie_);
}

// Missing text gives the default margin 0.5, text that is no number gives 0, and "2" gives 2. The
// result isn't yet scaled by the view.
double ContainerManagement::MarginOfText(std::u16string_view text) {
    if (text.empty()) return 0.5;
    com::Variant number;
    if (com::Failed(com::ChangeType(com::Variant(text), com::VarType::R8, number))) return 0;
    return number.RealValue();
}

// Reads one user data value as text. A failed read or conversion counts as empty, which
// ContainerOf takes as "not in a container" and MarginOfText as the default margin.
std::u16string ContainerManagement::UserData(cvo::ICvGraphic* graphic,
                                             cvo::ICvUserData* descriptor) const {
    com::Variant value, text;
    if (com::Failed(graphic->GetUserDataValue(descriptor, &value)) ||
        com::Failed(com::ChangeType(value, com::VarType::Bstr, text))) {
        // The failure is handled here, so its error record is removed and can't be taken for the
        // cause of a later one.
        com::TakeErrorInfo();
        return {};
    }
    return text.Text();
}

// Stores two entries, the pair and the container type alone. For Frame and Task these are the
// folded forms of "Frame///Task" and "Frame": the first answers CanContainGraphicType, the second
// IsAContainerType. Repeated registration changes nothing, since table_ is a set.
void ContainerManagement::InitContainerTypeGraphicType(std::u16string_view contType,
                                                       std::u16string_view graType) {
    table_.insert(text::FoldCase(std::u16string(contType) + kSeparator + std::u16string(graType)));
    table_.insert(text::FoldCase(contType));
}

// Until the first pair is registered every type counts as a container; from then on only the
// registered ones do. Case doesn't matter, as both sides are folded.
bool ContainerManagement::IsAContainerType(std::u16string_view contType) const {
    return table_.empty() || table_.contains(text::FoldCase(contType));
}

bool ContainerManagement::CanContainGraphicType(std::u16string_view contType,
                                                std::u16string_view graType) const {
    if (table_.empty()) return true;
    const std::u16string head = std::u16string(contType) + kSeparator;
    // The second lookup finds a pair registered with an empty graphic type. Its key ends at the
    // separator, as in "Frame///", and lets that container type hold graphics of every type.
    return table_.contains(text::FoldCase(head + std::u16string(graType))) ||
           table_.contains(text::FoldCase(head));
}

// Looks up the container named by the graphic's user data: first the type through the workspace,
// then the graphic of that name within the type. Null means that no container type is named or
// that the lookup found nothing; a failing call goes out through Check.
com::Ptr<cvo::ICvGraphic> ContainerManagement::ContainerOf(cvo::ICvGraphic* graphic) {
    const std::u16string typeName = UserData(graphic, cgt_.Get());
    if (typeName.empty()) return nullptr;
    // Checked only after the user data, so a graphic outside any container gets its null answer
    // even without a workspace.
    if (!workspace_) Check(RaiseCommandError(u"Workspace is not initialized"));
    com::Ptr<cvo::ICvGraphicType> type;
    Check(workspace_->GetGraphicType(typeName, type.Put()));
    if (!type) return nullptr;
    cvo::ICvGraphic* container = nullptr;
    Check(type->GetGraphic(UserData(graphic, cgn_.Get()), &container));
    return Adopt(container);
}

com::HResult ContainerManagement::GetContainer(cvo::ICvGraphic* gra,
                                               com::Ptr<cvo::ICvGraphic>* out) {
    *out = nullptr;
    return Guarded([&] { *out = ContainerOf(gra); });
}

// Walks all graphics of the document and compares their user data with the container's type and
// name. Unlike Fit it does not ask table_, so it also returns links and graphics of types not
// registered for this container. The comparison is exact, case included.
com::HResult ContainerManagement::GetGraphicsInContainer(cvo::ICvGraphic* cont,
                                                         com::Ptr<cvo::ICvGraphics>* out) {
    *out = nullptr;
    return Guarded([&] {
        const std::u16string type = TypeNameOf(cont), name = NameOf(cont);
        auto list = NewGraphics();
        cvo::ICvGraphics* all = nullptr;
        Check(DocumentOf(cont)->GetGraphics(&all));
        const auto graphics = Adopt(all);
        for (const auto& g : ItemsOf(graphics.Get()))
            if (UserData(g.Get(), cgt_.Get()) == type && UserData(g.Get(), cgn_.Get()) == name)
                Check(list->Add(g.Get()));
        *out = std::move(list);
    });
}

// Compares the stored names only, so it needs no workspace, unlike ContainerOf.
com::HResult ContainerManagement::IsInContainer(cvo::ICvGraphic* gra, cvo::ICvGraphic* container,
                                                bool* out) {
    *out = false;
    return Guarded([&] {
        *out = UserData(gra, cgn_.Get()) == NameOf(container) &&
               UserData(gra, cgt_.Get()) == TypeNameOf(container);
    });
}

// Lets the document search for graphics of one type whose CGT and CGN values equal the given
// container type and name. Values must be added type first, in the order of containerData_.
com::Ptr<cvo::ICvGraphics> ContainerManagement::Related(cvo::ICvDocument* doc,
                                                        cvo::ICvGraphicType* type,
                                                        std::u16string_view contType,
                                                        std::u16string_view contName) {
    auto values = com::Ptr<cvo::ICvValues>();
    void* out = nullptr;
    Check(com::CreateInstance(cvo::kCvValuesClass, cvo::ICvValues::kIid, &out));
    values = com::Ptr<cvo::ICvValues>::Adopt(static_cast<cvo::ICvValues*>(out));
    Check(values->Add(com::Variant(contType)));
    Check(values->Add(com::Variant(contName)));
    cvo::ICvGraphics* found = nullptr;
    Check(doc->GetGraphicsByUserData(containerData_.Get(), values.Get(), type, &found));
    return Adopt(found);
}

// Gathers the contents type by type, takes their bounding box in the first view, sizes and centres
// the container on it, then climbs to the enclosing container. Throughout the climb the same
// visited set is passed on: if A holds B and B holds A, the walk goes A, B and stops at the second
// A.
void ContainerManagement::Fit(cvo::ICvGraphic* cont, Visited& visited) {
    // Containers that hold each other (or themselves) are fitted once per operation.
    if (!visited.insert(VisitKey(cont)).second) return;
    const double margin = MarginOfText(UserData(cont, cm_.Get()));
    // This margin value exempts the container. The climb ends here as well, so its enclosing
    // container is not refitted through it.
    if (margin == kNeverFitted) return;
    const auto document = DocumentOf(cont);
    const auto view = FirstView(document.Get());
    const double s = EffectOr(view.Get(), cvo::cvViewSymbolScaling, 1);
    // The margin follows the view's symbol scaling: 0.5 in a view scaled by 2 adds 1 to the width
    // and 1 to the height, half of it on each side because the container is centred.
    const double m = margin * s;
    const auto type = TypeOf(cont);
    const std::u16string typeName = NameOf(type.Get()), name = NameOf(cont);
    com::Ptr<cvo::ICvGraphics> contents;
    for (const auto& t : GraphicTypesOf(document.Get())) {
        // Links take no part in the box, so a link reaching far outside doesn't stretch the
        // container.
        if (ClassOf(t.Get()) == cvo::cvGraphicLink) continue;
        if (!CanContainGraphicType(typeName, NameOf(t.Get()))) continue;
        const auto found = Related(document.Get(), t.Get(), typeName, name);
        if (!found) continue;
        // The first list found becomes the gathering list, and the graphics of later types are
        // added to it.
        if (!contents) {
            contents = found;
            continue;
        }
        for (const auto& g : ItemsOf(found.Get()))
            Check(contents->Add(g.Get()));
    }
    std::int32_t count = 0;
    if (contents) Check(contents->Count(&count));
    // With nothing inside there is no box to fit, so an empty container keeps its size and place,
    // and its enclosing container isn't visited.
    if (count == 0) return;
    const double scaling = EffectOr(type.Get(), cvo::cvGraphicTypeScaling, 1);
    // The type's own scalings also enter the displayed size, so the target size is divided by them
    // to get the scaling of the single graphic.
    double sx = scaling * EffectOr(type.Get(), cvo::cvGraphicTypeXScaling, 1);
    double sy = scaling * EffectOr(type.Get(), cvo::cvGraphicTypeYScaling, 1);
    // Must come before the box is read: in a climb the inner container has just been resized and
    // moved, and the box has to include its new extent.
    Check(view->Redraw(cvo::cvRedrawChange));
    cvo::ICvPoint *ulRaw = nullptr, *lrRaw = nullptr;
    Check(view->GetGraphicsBoundingBox(contents.Get(), &ulRaw, &lrRaw));
    const auto ul = Adopt(ulRaw), lr = Adopt(lrRaw);
    double ulx = 0, uly = 0, lrx = 0, lry = 0;
    Check(ul->GetX(&ulx));
    Check(ul->GetY(&uly));
    Check(lr->GetX(&lrx));
    Check(lr->GetY(&lry));
    // The height below is uly - lry, so y grows upwards here. Corners (10, 50) and (40, 30) give
    // width 30, height 20 and centre (25, 40).
    const double cx = (ulx + lrx) / 2, cy = (uly + lry) / 2;
    const std::int32_t graphicClass = ClassOf(cont);
    if (graphicClass == cvo::cvGraphicNode) {
        // For nodes the view's symbol scaling is divided out too; drawings are left without it.
        // With the box above, m = 1, s = 2 and type scalings of 1, a node gets 31 / 2 = 15.5 and
        // 21 / 2 = 10.5, a drawing 31 and 21.
        sx *= s;
        sy *= s;
        const auto node = Query<cvo::ICvNode>(cont);
        if (!node) Check(com::E_NOINTERFACE);
        Check(node->SetEffect(cvo::cvNodeXScaling, com::Variant(Quotient(lrx - ulx + m, sx))));
        Check(node->SetEffect(cvo::cvNodeYScaling, com::Variant(Quotient(uly - lry + m, sy))));
        Check(node->Move(cx, cy, cvo::cvKeepLinkPoints, cvo::cvAbsoluteMove));
    } else if (graphicClass == cvo::cvGraphicDrawing) {
        const auto drawing = Query<cvo::ICvDrawing>(cont);
        if (!drawing) Check(com::E_NOINTERFACE);
        Check(
            drawing->SetEffect(cvo::cvDrawingXScaling, com::Variant(Quotient(lrx - ulx + m, sx))));
        Check(
            drawing->SetEffect(cvo::cvDrawingYScaling, com::Variant(Quotient(uly - lry + m, sy))));
        Check(drawing->Move(cx, cy, cvo::cvAbsoluteMove));
    }
    // Comes last because the enclosing box depends on the size and position just set. A container
    // that is neither node nor drawing isn't resized, but the climb goes on.
    RefitEnclosing(cont, visited);
}

// One step of the climb; Fit calls back here for the next. A graphic that names itself as its
// container ends it.
void ContainerManagement::RefitEnclosing(cvo::ICvGraphic* graphic, Visited& visited) {
    const auto container = ContainerOf(graphic);
    if (container && NameOf(container.Get()) != NameOf(graphic)) Fit(container.Get(), visited);
}

com::HResult ContainerManagement::InitPositionOneContainer(cvo::ICvGraphic* cont) {
    return Guarded([&] {
        Visited visited;
        Fit(cont, visited);
    });
}

// Fits each graphic of every container type, leaving out link types, then redraws once at the end
// instead of after each fit.
com::HResult ContainerManagement::InitPositionContainers(cvo::ICvDocument* doc) {
    return Guarded([&] {
        for (const auto& t : GraphicTypesOf(doc)) {
            if (ClassOf(t.Get()) == cvo::cvGraphicLink) continue;
            if (!IsAContainerType(NameOf(t.Get()))) continue;
            cvo::ICvGraphics* raw = nullptr;
            Check(doc->GetGraphicsByType(t.Get(), &raw));
            const auto graphics = Adopt(raw);
            for (const auto& g : ItemsOf(graphics.Get())) {
                // Each start gets its own set. With a shared one, an outer container fitted early
                // would be passed over when a later inner container changes size, and would keep
                // an outdated box.
                Visited visited;
                Fit(g.Get(), visited);
            }
        }
        Check(doc->Redraw(cvo::cvRedrawAll));
    });
}

// Moves the contents by the offset, not the container itself, and goes down into contents that are
// containers. The visited set has each container's contents moved once, even when it is reached by
// several ways.
void ContainerManagement::MoveContents(cvo::ICvGraphic* cont, cvo::ICvGraphics* skip, double dx,
                                       double dy, Visited& visited) {
    if (!visited.insert(VisitKey(cont)).second) return;
    const std::u16string name = NameOf(cont), typeName = TypeNameOf(cont);
    const auto document = DocumentOf(cont);
    // Holds the graphics that have already made this move, in the type and name form used for the
    // lookup below; moving them again would double their offset.
    std::set<std::u16string> skipped;
    for (const auto& g : ItemsOf(skip))
        skipped.insert(TypeNameOf(g.Get()) + u'\n' + NameOf(g.Get()));
    for (const auto& t : GraphicTypesOf(document.Get())) {
        const std::u16string tName = NameOf(t.Get());
        if (!CanContainGraphicType(typeName, tName)) continue;
        const auto found = Related(document.Get(), t.Get(), typeName, name);
        for (const auto& g : ItemsOf(found.Get())) {
            // A skipped graphic isn't entered either. If it is a container, OnMoveObjects starts a
            // walk of its own for it, so its contents still follow.
            if (skipped.contains(tName + u'\n' + NameOf(g.Get()))) continue;
            const std::int32_t graphicClass = ClassOf(g.Get());
            if (graphicClass == cvo::cvGraphicNode) {
                const auto node = Query<cvo::ICvNode>(g.Get());
                if (!node) Check(com::E_NOINTERFACE);
                Check(node->Move(dx, dy, cvo::cvKeepLinkPoints, cvo::cvRelativeMove));
            } else if (graphicClass == cvo::cvGraphicDrawing) {
                const auto drawing = Query<cvo::ICvDrawing>(g.Get());
                if (!drawing) Check(com::E_NOINTERFACE);
                Check(drawing->Move(dx, dy, cvo::cvRelativeMove));
            }
            // Nested contents name only their direct container in their user data, so they are
            // reached by this descent and not by the search above.
            if (IsAContainerType(tName)) MoveContents(g.Get(), skip, dx, dy, visited);
        }
    }
}

// Passes no skip list, since no graphic has been moved beforehand; the container stays where it is
// and isn't refitted.
com::HResult ContainerManagement::MoveObjectsInContainer(cvo::ICvGraphic* container, double dx,
                                                         double dy) {
    return Guarded([&] {
        Visited visited;
        MoveContents(container, nullptr, dx, dy, visited);
    });
}

// Works in two passes after a move: contents follow their moved containers first, then the
// containers around the moved graphics are fitted. The other order would measure boxes before the
// contents have arrived.
com::HResult ContainerManagement::OnMoveObjects(cvo::ICvView* view, cvo::ICvGraphics* graphics,
                                                double dx, double dy) {
    return Guarded([&] {
        const auto moved = ItemsOf(graphics);
        // Shared by all moved graphics, so contents reachable from two of them are shifted by dx
        // and dy once.
        Visited visited;
        for (const auto& g : moved)
            if (IsAContainerType(TypeNameOf(g.Get())))
                MoveContents(g.Get(), graphics, dx, dy, visited);
        // Each enclosing container is fitted once, however many of its contents moved: the
        // graphics naming the same container in their user data share its refit.
        std::set<std::u16string> refitted;
        for (const auto& g : moved) {
            const std::u16string typeName = UserData(g.Get(), cgt_.Get());
            if (typeName.empty()) continue;
            const std::u16string name = UserData(g.Get(), cgn_.Get());
            // A graphic that names itself as its container has nothing around it to fit.
            if (name == NameOf(g.Get())) continue;
            if (!refitted.insert(typeName + u'\n' + name).second) continue;
            const auto container = ContainerOf(g.Get());
            if (!container) continue;
            // A new set for each climb. If B and C both lie in A and both are refitted, A must be
            // fitted again after C; a shared set would leave it at the size that suited B alone.
            Visited fitted;
            Fit(container.Get(), fitted);
        }
        // Without a view there is no document to redraw, but the moves and fits above still stand.
        if (view != nullptr) {
            cvo::ICvDocument* raw = nullptr;
            Check(view->GetDocument(&raw));
            if (raw != nullptr) Check(Adopt(raw)->Redraw(cvo::cvRedrawAll));
        }
    });
}

com::HResult ContainerManagement::OnOpenDocument(cvo::ICvDocument* document) {
    return document != nullptr ? InitPositionContainers(document) : com::S_OK;
}

// Selects a container and what lies in it, after clearing the selection in all views of its
// document. It reports nothing to the caller: if the container isn't found, the present selection
// stays as it is.
void ContainerManagement::SelectInside(std::u16string_view containerName,
                                       std::u16string_view containerType) {
    com::Ptr<cvo::ICvGraphic> container;
    Quietly([&] {
        if (!workspace_) return;
        com::Ptr<cvo::ICvGraphicType> type;
        Check(workspace_->GetGraphicType(containerType, type.Put()));
        if (!type) return;
        cvo::ICvGraphic* raw = nullptr;
        Check(type->GetGraphic(containerName, &raw));
        container = Adopt(raw);
    });
    if (!container) return;
    // Clearing, selecting the container and selecting its contents run as separate steps, so that
    // a failure in one doesn't keep the next from being tried.
    Quietly([&] {
        cvo::ICvViews* raw = nullptr;
        Check(DocumentOf(container.Get())->GetViews(&raw));
        const auto views = Adopt(raw);
        for (const auto& v : ItemsOf(views.Get()))
            Check(v->UnselectAll());
    });
    Quietly([&] { Check(container->Select(-1)); });
    Quietly([&] {
        com::Ptr<cvo::ICvGraphics> inside;
        Check(GetGraphicsInContainer(container.Get(), &inside));
        for (const auto& g : ItemsOf(inside.Get()))
            Check(g->Select(-1));
    });
    // Removes any error record left by the steps above, as this method has no result through which
    // to report it.
    com::TakeErrorInfo();
}

// Maps the names callable from outside to the methods. Each entry checks the argument count before
// using an argument, and writes a result only on success and when the caller wants one.
const com::DispatchTable<ContainerManagement>& ContainerManagement::Table() {
    using T = ContainerManagement;
    using Args = std::span<const com::Variant>;
    static const com::DispatchTable<T> table = {
        {u"GetContainer",
         [](T& self, Args args, com::Variant* out) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             com::Ptr<cvo::ICvGraphic> container;
             const com::HResult hr =
                 self.GetContainer(GraphicArgument<cvo::ICvGraphic>(args[0]), &container);
             // No container is a valid answer and is returned as a Null variant with a success
             // code.
             if (com::Succeeded(hr) && out != nullptr)
                 *out = container ? com::Variant::Dispatch(container) : com::Variant::Null();
             return hr;
         }},
        {u"GetGraphicsInContainer",
         [](T& self, Args args, com::Variant* out) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             com::Ptr<cvo::ICvGraphics> list;
             const com::HResult hr =
                 self.GetGraphicsInContainer(GraphicArgument<cvo::ICvGraphic>(args[0]), &list);
             if (com::Succeeded(hr) && out != nullptr) *out = com::Variant::Dispatch(list);
             return hr;
         }},
        {u"Initialize",
         [](T& self, Args args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             // An argument that is no workspace arrives as null, which unhooks the present one.
             self.Initialize(
                 com::Ptr<cvo::ICvWorkspace>(GraphicArgument<cvo::ICvWorkspace>(args[0])));
             return com::S_OK;
         }},
        {u"InitContainerTypeGraphicType",
         [](T& self, Args args, com::Variant*) {
             std::u16string a, b;
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             // Arguments that can't be read as text register nothing, and the call still answers
             // S_OK.
             if (com::Succeeded(TextOf(args[0], &a)) && com::Succeeded(TextOf(args[1], &b)))
                 self.InitContainerTypeGraphicType(a, b);
             return com::S_OK;
         }},
        {u"IsAContainerType",
         [](T& self, Args args, com::Variant* out) {
             std::u16string a;
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             const com::HResult hr = TextOf(args[0], &a);
             if (com::Succeeded(hr) && out != nullptr)
                 *out = com::Variant::Boolean(self.IsAContainerType(a));
             return hr;
         }},
        {u"CanContainGraphicType",
         [](T& self, Args args, com::Variant* out) {
             std::u16string a, b;
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             com::HResult hr = TextOf(args[0], &a);
             if (com::Succeeded(hr)) hr = TextOf(args[1], &b);
             if (com::Succeeded(hr) && out != nullptr)
                 *out = com::Variant::Boolean(self.CanContainGraphicType(a, b));
             return hr;
         }},
        {u"IsInContainer",
         [](T& self, Args args, com::Variant* out) {
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             bool in = false;
             const com::HResult hr =
                 self.IsInContainer(GraphicArgument<cvo::ICvGraphic>(args[0]),
                                    GraphicArgument<cvo::ICvGraphic>(args[1]), &in);
             if (com::Succeeded(hr) && out != nullptr) *out = com::Variant::Boolean(in);
             return hr;
         }},
        {u"InitPositionContainers",
         [](T& self, Args args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             auto* doc = GraphicArgument<cvo::ICvDocument>(args[0]);
             return doc != nullptr ? self.InitPositionContainers(doc) : com::E_POINTER;
         }},
        {u"InitPositionOneContainer",
         [](T& self, Args args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             auto* cont = GraphicArgument<cvo::ICvGraphic>(args[0]);
             return cont != nullptr ? self.InitPositionOneContainer(cont) : com::E_POINTER;
         }},
        {u"MoveObjectsInContainer",
         [](T& self, Args args, com::Variant*) {
             double dx = 0, dy = 0;
             if (args.size() != 3) return com::DISP_E_BADPARAMCOUNT;
             auto* cont = GraphicArgument<cvo::ICvGraphic>(args[0]);
             if (cont == nullptr) return com::E_POINTER;
             // Unlike the move event, where an unreadable offset counts as 0, a direct call is
             // refused before anything moves.
             if (com::Failed(DoubleOf(args[1], &dx)) || com::Failed(DoubleOf(args[2], &dy)))
                 return com::DISP_E_TYPEMISMATCH;
             return self.MoveObjectsInContainer(cont, dx, dy);
         }},
        {u"SelectInside",
         [](T& self, Args args, com::Variant*) {
             std::u16string a, b;
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             // The container's name comes first here and its type second, the reverse of the order
             // used for the type pairs.
             if (com::Succeeded(TextOf(args[0], &a)) && com::Succeeded(TextOf(args[1], &b)))
                 self.SelectInside(a, b);
             return com::S_OK;
         }},
    };
    return table;
}

} // namespace vesk::tools
