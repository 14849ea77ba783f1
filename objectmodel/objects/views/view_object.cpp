/*
 * Turns calls on a view object into engine calls and commands on the view of that name. Most
 * methods first ask Space() for the engine's space, report 1255 through Fail when there is none,
 * and only then look at out pointers. Late-bound calls arrive through Table(), whose handlers
 * check and convert the arguments and then run the same methods as the interface. Fitting by
 * selection or to everything is handed to the commands, which get names and not pointers. The
 * factories at the end build the object without checking that the view exists.
 */
#include "objects/views/view_object.h"

#include "automation/effect_table.h"
#include "automation/objects.h"
#include "commands/engine_view.h"
#include "commands/views/fit_commands.h"
#include "cvo/errors.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_object_layers.h"
#include "objects/views/view_objects.h"
#include "vesk/vesk.h"
#include "views/document_views.h"
#include "views/view_windows.h"

namespace vesk::objectmodel::views {
namespace {

constexpr std::int32_t kObjectViewNotFound = 1255;
constexpr std::int32_t kDocumentTypeNotFound = 1228;
constexpr std::int32_t kMetaTypeView = 3;

// Tells the effect table that the pointer is a space; it is built anew for each call because the
// space is never kept.
cvo::EffectTarget SpaceTarget(void* space) {
    return {cvo::EffectTargetKind::Space, space};
}

} // namespace

CvView::CvView(std::u16string name, std::u16string documentType, std::u16string document,
               com::Ptr<cvo::ICvDocument> documentObject)
    : name_(std::move(name)), documentType_(std::move(documentType)),
      document_(std::move(document)), documentObject_(std::move(documentObject)) {}

namespace {

using Args = std::span<const com::Variant>;

// Writes out only when the conversion succeeds, so handlers can chain conversions with && and
// answer a type mismatch if one fails.
bool Integer(const com::Variant& value, std::int32_t& out) {
    com::Variant converted;
    if (com::Failed(com::ChangeType(value, com::VarType::I4, converted))) return false;
    out = static_cast<std::int32_t>(converted.IntegerValue());
    return true;
}

bool TextArgument(const com::Variant& value, std::u16string& out) {
    com::Variant converted;
    if (com::Failed(com::ChangeType(value, com::VarType::Bstr, converted))) return false;
    out = converted.Text();
    return true;
}

// A member without arguments that answers only its result code.
template <com::HResult (CvView::*Member)()>
com::HResult NoArguments(CvView& view, Args args, com::Variant*) {
    // Refuses surplus arguments before the member runs, so a wrong call has no effect on the view.
    // The member is a template parameter, which makes each instantiation a plain function that
    // fits a table row.
    return args.empty() ? (view.*Member)() : com::DISP_E_BADPARAMCOUNT;
}

} // namespace

// Each row holds a name, then the handlers for calling, reading and writing; a null or absent
// handler means the member has no such use. The table is built at the first call and shared by all
// view objects. Name reads the kept string directly and so answers even when the view is gone,
// unlike GetName.
const com::DispatchTable<CvView>& CvView::Table() {
    static const com::DispatchTable<CvView> table = {
        {u"Name", nullptr, com::Bind<&CvView::NameValue>},
        {u"Document", nullptr, com::Bind<&CvView::DocumentValue>},
        {u"FitAll", NoArguments<&CvView::FitAll>},
        {u"FitSelection", NoArguments<&CvView::FitSelection>},
        {u"UnselectAll", NoArguments<&CvView::UnselectAll>},
        {u"Close", NoArguments<&CvView::Close>},
        {u"Redraw",
         [](CvView& v, Args args, com::Variant*) {
             std::int32_t mode = 0;
             // The count is tested before args[0] is touched, as the span may be empty.
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             return Integer(args[0], mode) ? v.Redraw(mode) : com::DISP_E_TYPEMISMATCH;
         }},
        {u"ExportAs",
         [](CvView& v, Args args, com::Variant*) {
             std::int32_t type = 0;
             std::u16string file;
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             // Both conversions must succeed before anything is exported, and they run from left
             // to right.
             return Integer(args[0], type) && TextArgument(args[1], file)
                        ? v.ExportAs(type, file)
                        : com::DISP_E_TYPEMISMATCH;
         }},
        {u"PrintView",
         [](CvView& v, Args args, com::Variant*) {
             std::u16string title;
             std::int32_t hide = 0;
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             // The flag is converted as an integer and then narrowed to VariantBool, whose true is
             // written as -1 in these classes.
             return TextArgument(args[0], title) && Integer(args[1], hide)
                        ? v.PrintView(title, static_cast<cvo::VariantBool>(hide))
                        : com::DISP_E_TYPEMISMATCH;
         }},
        {u"Title", nullptr,
         [](CvView& v, Args args, com::Variant* result) {
             std::u16string title;
             if (!args.empty()) return com::DISP_E_BADPARAMCOUNT;
             const com::HResult hr = v.GetTitle(&title);
             // A caller that wants no value may pass a null result; the title is still read, so
             // the result code is the same.
             if (com::Succeeded(hr) && result != nullptr) *result = com::Variant(title);
             return hr;
         },
         [](CvView& v, Args args, com::Variant*) {
             std::u16string title;
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             return TextArgument(args[0], title) ? v.PutTitle(title) : com::DISP_E_TYPEMISMATCH;
         }},
    };
    return table;
}

// Without a document object the answer is a Null variant, not a dispatch variant holding a null
// pointer. The space is not looked for, so this works after the view is closed.
com::Variant CvView::DocumentValue() const {
    return documentObject_ ? com::Variant::Dispatch(com::Ptr<com::IUnknown>(documentObject_))
                           : com::Variant::Null();
}

// Reports the numbered error for the view class and gives back its result code, so callers can
// leave with a single return.
com::HResult CvView::Fail(std::int32_t number) {
    return cvo::ReportError(cvo::kCvViewClass, number);
}

void* CvView::Space() const {
    // An empty name marks an object made by NewEmptyView. The session is tested before FindSpace,
    // so no space is searched for without one.
    if (name_.empty() || !IsSessionOpen()) return nullptr;
    return FindSpace(name_);
}

ViewWindow* CvView::Window() const {
    return Space() != nullptr ? FindViewWindow(name_) : nullptr;
}

com::HResult CvView::GetEffect(std::int32_t effect, com::Variant* out) {
    void* space = Space();
    if (space == nullptr) return Fail(kObjectViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    // An empty text means success; any other text is reported as the error.
    const std::u16string error = cvo::GetEngineEffect(SpaceTarget(space), effect, *out);
    return error.empty() ? com::S_OK : cvo::ReportErrorText(cvo::kCvViewClass, error);
}

com::HResult CvView::SetEffect(std::int32_t effect, const com::Variant& value) {
    void* space = Space();
    if (space == nullptr) return Fail(kObjectViewNotFound);
    const std::u16string error = cvo::SetEngineEffect(SpaceTarget(space), effect, value);
    return error.empty() ? com::S_OK : cvo::ReportErrorText(cvo::kCvViewClass, error);
}

// An existing view gets E_NOTIMPL; only a missing one gets the view error.
com::HResult CvView::RemoveEffect(std::int32_t) {
    return Space() != nullptr ? com::E_NOTIMPL : Fail(kObjectViewNotFound);
}

com::HResult CvView::IsEffectSet(std::int32_t effect, cvo::VariantBool* out) {
    void* space = Space();
    if (space == nullptr) return Fail(kObjectViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = cvo::IsEngineEffectSet(SpaceTarget(space), effect) ? -1 : 0;
    return com::S_OK;
}

// The commands find their target by document type and view name, so the type must still resolve,
// else 1228 is reported. S_OK means that the command was run.
com::HResult CvView::RunFit(bool selection) {
    if (cvo::ResolveType(documentType_, cvo::kMetaTypeDocument) == nullptr)
        return Fail(kDocumentTypeNotFound);
    if (selection)
        commands::FitCommand().ExecuteEvent(kMetaTypeView, documentType_, name_, u"");
    else
        commands::FitAllCommand().ExecuteEvent(kMetaTypeView, documentType_, name_, u"");
    return com::S_OK;
}

com::HResult CvView::FitSelection() {
    if (Space() == nullptr) return Fail(kObjectViewNotFound);
    return RunFit(true);
}

// Goes straight to RunFit without testing the space, so the document type is the only thing
// checked here.
com::HResult CvView::FitAll() {
    return RunFit(false);
}

com::HResult CvView::FitGraphics(cvo::ICvGraphics* graphics) {
    void* space = Space();
    if (space == nullptr) return Fail(kObjectViewNotFound);
    if (graphics == nullptr) return Fail(1278);
    std::int32_t count = 0;
    graphics->Count(&count);
    // With nothing to fit, the displayed area is left as it is and the call succeeds.
    if (count == 0) return com::S_OK;
    // This list is ours and is freed by hand below, so no return may be added in between.
    FObjectList* list = EngineListOf(graphics);
    commands::FitObjects(space, list, commands::FitMargin(), true);
    FDeleteList(list);
    return com::S_OK;
}

com::HResult CvView::ZoomIn(cvo::ICvPoint* upperLeft, cvo::ICvPoint* lowerRight,
                            std::int32_t mode) {
    if (upperLeft == nullptr) return Fail(1281);
    if (lowerRight == nullptr) return Fail(1280);
    void* space = Space();
    if (space == nullptr) return Fail(kObjectViewNotFound);
    const auto [left, top] = Coordinates(upperLeft);
    const auto [right, bottom] = Coordinates(lowerRight);
    // Needs a name: an unnamed object would be destroyed at once and not last through the zoom.
    commands::WaitCursor wait;
    // The order is left, right, bottom, top, unlike that of FCreateRasterImage: corners (0, 50)
    // and (100, 0) arrive as 0, 100, 0, 50.
    FZoomIn(space, left, right, bottom, top, FZoomMode, mode, 0);
    return com::S_OK;
}

// Makes a new legend object on each call. It holds a reference to this view, while the view keeps
// none to it, so the two cannot keep each other alive.
com::HResult CvView::GetLegend(cvo::ICvLegend** out) {
    if (Space() == nullptr) return Fail(kObjectViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = NewLegendObject(com::Ptr<cvo::ICvView>(this)).Detach();
    return com::S_OK;
}

// The document object may be null; out is then null with S_OK.
com::HResult CvView::GetDocument(cvo::ICvDocument** out) {
    if (Space() == nullptr) return Fail(kObjectViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = com::Ptr<cvo::ICvDocument>(documentObject_).Detach();
    return com::S_OK;
}

// Fails when the space is gone, and the image and legend objects rely on this to learn that their
// view is lost.
com::HResult CvView::GetName(std::u16string* out) {
    if (Space() == nullptr) return Fail(kObjectViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = name_;
    return com::S_OK;
}

com::HResult CvView::Close() {
    // Has to be asked before CloseView, since afterwards a closed view could not be told from one
    // that never existed.
    const bool existed = !name_.empty() && FindSpace(name_) != nullptr;
    // Runs even if no space was found; the error is reported only afterwards, and the toolbar is
    // refreshed only for a view that existed.
    CloseView(name_);
    if (!existed) return Fail(kObjectViewNotFound);
    RefreshToolbar();
    return com::S_OK;
}

com::HResult CvView::Redraw(std::int32_t mode) {
    void* space = Space();
    if (space == nullptr) return Fail(kObjectViewNotFound);
    FDisplayNet(nullptr, space, FDisplayMode, mode, 0);
    return com::S_OK;
}

com::HResult CvView::UnselectAll() {
    void* space = Space();
    if (space == nullptr) return Fail(kObjectViewNotFound);
    FUnselectAll(space);
    // The same drawing call as Redraw with mode 1, made after the selection is cleared.
    FDisplayNet(nullptr, space, FDisplayMode, 1, 0);
    return com::S_OK;
}

com::Ptr<cvo::ICvView> NewViewObject(std::u16string viewName, std::u16string documentType,
                                     std::u16string document,
                                     com::Ptr<cvo::ICvDocument> documentObject) {
    return com::Ptr<cvo::ICvView>(new CvView(std::move(viewName), std::move(documentType),
                                             std::move(document), std::move(documentObject)));
}

com::Ptr<cvo::ICvView> NewViewObject(std::u16string viewName, std::u16string documentType,
                                     std::u16string document) {
    // Must come before the next statement, which moves both strings away and leaves nothing
    // reliable to look up.
    com::Ptr<cvo::ICvDocument> object = DocumentObject(documentType, document);
    return NewViewObject(std::move(viewName), std::move(documentType), std::move(document),
                         std::move(object));
}

// Answers null when memory runs out instead of throwing. The object has no name, so Space() is
// null for good and methods that need it report 1255.
com::IUnknown* NewEmptyView() {
    return static_cast<cvo::ICvView*>(new (std::nothrow) CvView(u"", u"", u"", nullptr));
}

} // namespace vesk::objectmodel::views
