// Documents, views, types and models of the open session, as fresh
// automation objects for each call.
#include "objectmodel/schema/model.h"
#include "session/context_store.h"
#include "session/event_table.h"
#include "session/session.h"
#include "vesk/vesk.h"
#include "workspace/cv_workspace.h"
#include "workspace/workspace_support.h"

#include <limits>

namespace vesk::objectmodel {

namespace {

// Type numbers handed to the engine: the two model types select what ModelsOf and ModelByName look
// up, and kEngineFlag narrows the selection in GetSelectedFlags.
constexpr int kEngineFlagModel = 2001;
constexpr int kEnginePatternModel = 2007;
constexpr int kEngineFlag = 2000;

// Fetched anew on each use, so nothing here holds on to a layer's hooks between calls.
const WorkspaceLayers& L() {
    return GetWorkspaceLayers();
}

// Builds an object through a layer's hook. An unset hook gives a null object, where calling an
// empty std::function would throw.
template <typename F, typename... A> Object Make(const F& hook, A&&... args) {
    return hook ? hook(std::forward<A>(args)...) : nullptr;
}

// The engine objects of a list, in list order; the list is freed.
std::vector<void*> TakeList(FObjectList* list) {
    // The handles are copied out before FDeleteList, since the cells cannot be read afterwards. A
    // null list gives an empty vector.
    std::vector<void*> objects;
    if (list == nullptr) return objects;
    for (const FListCell* cell = list->first; cell != nullptr; cell = cell->next)
        objects.push_back(cell->value);
    FDeleteList(list);
    return objects;
}

// Pairs of type name and document name, in that order; empty when the hook is unset.
std::vector<std::pair<std::u16string, std::u16string>> OpenDocuments() {
    const auto& hook = L().documents.openDocuments;
    return hook ? hook() : std::vector<std::pair<std::u16string, std::u16string>>{};
}

// Wraps each engine object of one type and returns them as a collection. The getters below share
// its order of checks: a null out fails first, then the result is cleared so that a later failure
// leaves nothing stale in it, then the session must be open.
template <typename Coll>
com::HResult ModelsOf(int engineType, const std::function<Object(void*)>& make, Coll** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto models = NewCollection<Coll>();
    // With no objects of that type the caller still gets a collection, an empty one, and S_OK.
    for (void* handle : TakeList(FGetObjectsByType(engineType)))
        Append(models, Make(make, handle));
    Give(models, out);
    return com::S_OK;
}

// Looks up one engine object by type and name. An unknown name is no failure: the call returns
// S_OK and *out stays null, so callers must test the pointer as well as the result.
template <typename I>
com::HResult ModelByName(int engineType, cvo::Text name, const std::function<Object(void*)>& make,
                         I** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    // The copy gives the engine a null-terminated name that lives through the call.
    const std::u16string key(name);
    if (void* handle = FGetObjectByName(engineType, key.c_str())) Hand(Make(make, handle), out);
    return com::S_OK;
}

} // namespace

// Builds the view from the names ViewWindow::Activate left in the context. The document is looked
// up again from the net, not taken from the context's document names, so a net without an open
// document gives S_OK and null.
com::HResult CvWorkspace::GetActiveView(cvo::ICvView** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    ContextStore& context = ContextStore::GetInstance();
    const std::u16string view = context.GetValue(u"CVG_ViewName");
    const std::u16string net = context.GetValue(u"CVG_NetName");
    const auto& lookup = L().documents.documentOfNet;
    // An empty net name means no view is current, and the lookup is skipped.
    const auto document = lookup && !net.empty() ? lookup(net) : std::nullopt;
    *out = nullptr;
    if (document) Hand(Make(L().objects.view, view, document->first, document->second), out);
    return com::S_OK;
}

com::HResult CvWorkspace::GetOpenedDocuments(cvo::ICvDocuments** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto documents = NewCollection<cvo::ICvDocuments>();
    // The hook receives the type name first and the document name second; GetOpenedViews passes
    // them in the same order after the view name.
    for (const auto& [type, name] : OpenDocuments())
        Append(documents, Make(L().objects.document, type, name));
    Give(documents, out);
    return com::S_OK;
}

com::HResult CvWorkspace::GetOpenedViews(cvo::ICvViews** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto views = NewCollection<cvo::ICvViews>();
    // Views come grouped by document, in the order of the open documents and not in the order
    // their windows were made. An unset hook leaves the collection empty.
    if (const auto& viewsOf = L().documents.views) {
        for (const auto& [type, name] : OpenDocuments())
            for (const std::u16string& view : viewsOf(type, name))
                Append(views, Make(L().objects.view, view, type, name));
    }
    Give(views, out);
    return com::S_OK;
}

com::HResult CvWorkspace::GetSelectedGraphics(cvo::ICvGraphics** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto graphics = NewCollection<cvo::ICvGraphics>();
    // The selection list is freed by TakeList before the first graphic is made; only the object
    // handles are used from then on.
    for (void* object : TakeList(FGetSelectedObjects(nullptr, -1)))
        Append(graphics, Make(L().objects.graphicOfEngineObject, object));
    Give(graphics, out);
    return com::S_OK;
}

com::HResult CvWorkspace::GetSelectedFlags(cvo::ICvFlags** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto flags = NewCollection<cvo::ICvFlags>();
    for (void* flag : TakeList(FGetSelectedObjects(nullptr, kEngineFlag)))
        Append(flags, Make(L().objects.flag, FGetFlagObject(flag), flag));
    Give(flags, out);
    return com::S_OK;
}

com::HResult CvWorkspace::GetDocumentTypes(cvo::ICvDocumentTypes** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto types = NewCollection<cvo::ICvDocumentTypes>();
    // An unset model hook and a hook that returns null are treated alike: the caller gets an empty
    // collection. Only the type's name goes to the hook, not the pointer into the model.
    if (schema::Model* model = L().model ? L().model() : nullptr)
        for (const schema::ObjectType* type : model->DocumentTypes())
            Append(types, Make(L().objects.documentType, type->Name()));
    Give(types, out);
    return com::S_OK;
}

com::HResult CvWorkspace::GetGraphicTypes(cvo::ICvGraphicTypes** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto types = NewCollection<cvo::ICvGraphicTypes>();
    // Works as in GetDocumentTypes, over the model's graphic types.
    if (schema::Model* model = L().model ? L().model() : nullptr)
        for (const schema::GraphicType* type : model->GraphicTypes())
            Append(types, Make(L().objects.graphicType, type->Name()));
    Give(types, out);
    return com::S_OK;
}

// Answers the revision number of one of three lists, chosen by number. The session is checked
// before the number, so with no open session even an unknown number reports that failure.
com::HResult CvWorkspace::GetCollectionRevision(std::int32_t collection, std::int64_t* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = 0;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    schema::Model* model = L().model ? L().model() : nullptr;
    switch (collection) {
    case cvo::kRevisionDocumentTypes:
        // Without a model the lists are empty: 0, which no model's lists answer.
        if (model != nullptr) *out = model->DocumentTypesRevision();
        return com::S_OK;
    case cvo::kRevisionGraphicTypes:
        if (model != nullptr) *out = model->GraphicTypesRevision();
        return com::S_OK;
    // Behaviors are counted by the session's event table, so this revision is available without a
    // model.
    case cvo::kRevisionBehaviors:
        *out = Session::GetInstance().Events().Revision();
        return com::S_OK;
    default:
        // *out is already 0 here, so a caller that ignores the result reads no leftover value.
        return com::E_INVALIDARG;
    }
}

com::HResult CvWorkspace::GetDocumentType(cvo::Text name, cvo::ICvDocumentType** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    schema::Model* model = L().model ? L().model() : nullptr;
    // The model is asked only whether the type exists; the object is then made from the name. An
    // unknown name, or no model, gives S_OK with a null *out.
    if (model != nullptr && model->FindDocumentType(name) != nullptr)
        Hand(Make(L().objects.documentType, name), out);
    return com::S_OK;
}

com::HResult CvWorkspace::GetGraphicType(cvo::Text name, cvo::ICvGraphicType** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    schema::Model* model = L().model ? L().model() : nullptr;
    // The same rule as for document types: not found is S_OK and null.
    if (model != nullptr && model->FindGraphicType(name) != nullptr)
        Hand(Make(L().objects.graphicType, name), out);
    return com::S_OK;
}

// Only the engine type and the hook distinguish this from GetPatternModel; the checks and the null
// answer for an unknown name are those of ModelByName.
com::HResult CvWorkspace::GetFlagModel(cvo::Text name, cvo::ICvFlagModel** out) {
    return ModelByName(kEngineFlagModel, name, L().objects.flagModel, out);
}

com::HResult CvWorkspace::GetPatternModel(cvo::Text name, cvo::ICvPatternModel** out) {
    return ModelByName(kEnginePatternModel, name, L().objects.patternModel, out);
}

// The checks and the collection come from ModelsOf, as they do for GetPatternModels.
com::HResult CvWorkspace::GetFlagModels(cvo::ICvFlagModels** out) {
    return ModelsOf(kEngineFlagModel, L().objects.flagModel, out);
}

com::HResult CvWorkspace::GetPatternModels(cvo::ICvPatternModels** out) {
    return ModelsOf(kEnginePatternModel, L().objects.patternModel, out);
}

com::HResult CvWorkspace::GetSymbol(cvo::Text name, cvo::ICvSymbol** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const std::u16string key(name);
    // Starts as zeros, so a box that the engine does not write would count as a symbol that
    // exists.
    double box[4] = {};
    FGetSymbolBoundingBox(key.c_str(), &box[0], &box[1], &box[2], &box[3]);
    constexpr double kUnknown = std::numeric_limits<double>::max();
    // The symbol counts as unknown only when all four values are the largest double; a box with
    // even one ordinary value is accepted. Unknown gives S_OK with a null *out.
    if (box[0] == kUnknown && box[1] == kUnknown && box[2] == kUnknown && box[3] == kUnknown)
        return com::S_OK;
    Hand(Make(L().objects.symbol, name), out);
    return com::S_OK;
}

com::HResult CvWorkspace::OpenDocument(cvo::ICvDocumentType* type, cvo::Text name,
                                       cvo::VariantBool restore, cvo::ICvDocument** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    // Without a type object there is no type name to open by, so this fails before the hook is
    // called.
    if (type == nullptr) return WorkspaceFailure(kDocumentTypeNotFound);
    // A type object that yields no name is passed on as an empty type name; the open hook decides
    // what becomes of it.
    const std::u16string typeName = NameOf(type).value_or(u"");
    // Only -1 draws the net in its view, so that a host can fill the document before one
    // redraw; any true value opens from the archive, as a BOOL reads.
    if (const auto& open = L().openDocument)
        if (const std::optional<std::u16string> failure =
                open(typeName, name, restore == -1, restore != 0))
            return WorkspaceFailure(kFailLoadDocument, *failure);
    // Reached only when the hook reported no failure. For restore, -1 gives the hook true and
    // true, 1 gives false and true, and 0 gives false and false.
    Hand(Make(L().objects.document, typeName, name), out);
    return com::S_OK;
}

com::HResult CvWorkspace::OpenFormDocument() {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    // The command takes no argument here and its outcome is not looked at: S_OK says that the
    // command was issued, not that a document was opened.
    RunCommand(u"CVGCommandOpenFormDocument", u"");
    return com::S_OK;
}

// Needs no open session, unlike OpenDocument, so a host can get a command object beforehand.
com::HResult CvWorkspace::CreateCommand(cvo::ICvCommand** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    // The cast picks the workspace interface to hand to the hook. The smart pointer keeps the new
    // object alive until it is handed over.
    const com::Ptr<com::IUnknown> command =
        Make(L().objects.command, static_cast<cvo::ICvWorkspace*>(this));
    // Never success with nothing: the host would call through a null pointer.
    if (!command) return com::E_OUTOFMEMORY;
    Hand(command, out);
    return com::S_OK;
}

// Defines one factory for each entry of the included list: an entry Flags would give CreateFlags,
// returning an empty ICvFlags collection. The factories check the out pointer but not the session.
// An entry compiles only if the class declares the matching method.
#define VESK_CVO_FACTORY(Class)                                                                    \
    com::HResult CvWorkspace::Create##Class(cvo::ICv##Class** out) {                               \
        if (out == nullptr) return com::E_POINTER;                                                 \
        Give(NewCollection<cvo::ICv##Class>(), out);                                               \
        return com::S_OK;                                                                          \
    }
#include "cvo/workspace_factories.def"
#undef VESK_CVO_FACTORY

} // namespace vesk::objectmodel
