/*
 * Creates graphics in an open document and finds them there, handing each back as an automation
 * object. A creation resolves the document and the type, checks the request, and only then lets
 * the graphic table make the object, which is attached, built in the engine, placed and, on
 * request, redrawn. The lookups either walk the document's objects by type name or ask the engine
 * and map its answer back to a loaded graphic. While a creation runs, scope objects keep the
 * shared context cleared and the document's net current, so each early return undoes both.
 */
#include "document_graphics.h"

#include "automation/layers.h"
#include "automation/objects.h"
#include "commands/documents/open_documents.h"
#include "cvo/errors.h"
#include "documents/document.h"
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "graphic_keys.h"
#include "session/context_store.h"
#include "vesk/vesk.h"

#include <exception>
#include <vector>

namespace vesk::cvo {
namespace {

using documents::Document;
using documents::GraphicObject;
using objectmodel::ContextStore;

constexpr std::int32_t kDocumentTypeNotFound = 1228;
constexpr std::int32_t kGraphicTypeNotFound = 1229;
constexpr std::int32_t kInvalidValue = 1225;
constexpr std::int32_t kSessionNotOpen = 1237;
constexpr std::int32_t kDocumentNotFound = 1238;
constexpr std::int32_t kNotAssociated = 1248;
constexpr std::int32_t kNotValidForOperation = 1249;
constexpr std::int32_t kAlreadyExists = 1250;
constexpr std::int32_t kCannotCreate = 1251;
// GraphicByName adds 1 and 2 to this number for a missing link and a missing drawing, so 1253 and
// 1254 belong to it as well.
constexpr std::int32_t kNodeNotFound = 1252;
constexpr std::int32_t kInvalidReferenceLink = 1320;

// The current net for a scope, given back at its end.
class NetScope {
  public:
    // The earlier net is read in the initialiser, before the body replaces it; the other way round
    // it would be lost.
    explicit NetScope(void* net) : kept_(FGetCurrentNet()) { FSetCurrentNet(net); }
    ~NetScope() {
        // An earlier net of null is not set again: the net of this scope then stays current.
        if (kept_ != nullptr) FSetCurrentNet(kept_);
    }
    // A copy would set the earlier net a second time, at the end of its own life.
    NetScope(const NetScope&) = delete;
    NetScope& operator=(const NetScope&) = delete;

  private:
    void* kept_;
};

// The context saved and cleared for a scope, restored at its end on every path.
class ContextScope {
  public:
    ContextScope() {
        // Save has to come before Clear, or Restore would bring back an empty context.
        ContextStore::GetInstance().Save();
        ContextStore::GetInstance().Clear();
    }
    ~ContextScope() { ContextStore::GetInstance().Restore(); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
};

template <typename Coll> com::Ptr<Coll> NewCollection() {
    return com::Make<com::Collection<Coll>>();
}

// An object without an automation graphic is left out, so the list can be shorter than the number
// of objects visited.
void AddGraphic(ICvGraphics& list, const GraphicObject& object,
                const com::Ptr<ICvGraphicType>& type) {
    if (com::Ptr<ICvGraphic> graphic = AutomationGraphic(object, type)) list.Add(graphic.Get());
}

// The document, with the error of its lookup: 1228 without its type, 1238 when it is not open.
com::HResult FindDocument(std::u16string_view typeName, std::u16string_view name, Document** out) {
    // A missing model counts as an unknown type here, while the lookups below report 1237 for it.
    // The type is tested first: an unknown type name gives 1228 even though no such document is
    // open either.
    schema::Model* model = CurrentModel();
    if (model == nullptr || model->FindDocumentType(typeName) == nullptr)
        return DocumentFailure(kDocumentTypeNotFound);
    *out = objectmodel::commands::FindOpenDocument(typeName, name);
    return *out ? com::S_OK : DocumentFailure(kDocumentNotFound);
}

// The engine object of a loaded graphic named by an automation graphic; null when missing.
void* EngineObjectOf(com::IUnknown* graphic) {
    // Null stands for two cases: the graphic is not loaded, or it is loaded but has no engine
    // object yet.
    GraphicObject* object = LoadedGraphicOf(graphic);
    return object != nullptr ? object->EngineObject() : nullptr;
}

// The checks that depend on the class, in the order of each creation member.
com::HResult CheckRequest(const CreateRequest& r, schema::GraphicType& type, const Document& doc) {
    const auto& model = doc.Model();
    // The table is asked by type and name, without the document. The same name under another type
    // is no duplicate.
    const bool exists = documents::GraphicTable::Instance().Find(type, r.name) != nullptr;
    const bool associated = model.FindAssociation(&type, &doc.Type()) != nullptr;
    // Only a type with an empty query key can take graphics made by hand; the others end in 1249.
    const bool dynamic = type.QueryKey().empty();
    const int cls = type.GraphicClass();
    // A drawing is tested for its association first and for a duplicate last, the other classes
    // for a duplicate first. With a taken name and a type that is not associated, a drawing gives
    // 1248 and a node 1250.
    if (r.graphicClass == schema::kGraphicDrawing) {
        if (!associated) return DocumentFailure(kNotAssociated);
        if (!dynamic || cls != schema::kGraphicDrawing)
            return DocumentFailure(kNotValidForOperation);
        if (exists) return DocumentFailure(kAlreadyExists);
        return com::S_OK;
    }
    if (exists) return DocumentFailure(kAlreadyExists);
    // A link type must make links: any other class would take link ends it cannot have.
    if (r.graphicClass != schema::kGraphicLink && cls != r.graphicClass)
        return DocumentFailure(kGraphicTypeNotFound);
    if (!associated) return DocumentFailure(kNotAssociated);
    // A wrong class for a link surfaces only here: a node type given to a link creation yields
    // 1249, while a link type given to a node creation has already yielded 1229 above.
    if (!dynamic || (r.graphicClass == schema::kGraphicLink && cls != schema::kGraphicLink))
        return DocumentFailure(kNotValidForOperation);
    // Both classes need a reference that already has an engine object. A node on a link also
    // insists on a plain link, while a sub-link accepts a loaded graphic of another class.
    if (r.graphicClass == schema::kGraphicNodeOnLink || r.graphicClass == schema::kGraphicSubLink) {
        GraphicObject* link = LoadedGraphicOf(r.referenceLink);
        if (link == nullptr || link->EngineObject() == nullptr ||
            (r.graphicClass == schema::kGraphicNodeOnLink &&
             link->GraphicClass() != schema::kGraphicLink))
            return DocumentFailure(kInvalidReferenceLink);
    }
    // Both ends must be loaded; their class is not tested.
    if (r.graphicClass == schema::kGraphicSubLink) {
        for (ICvNode* node : {r.fromNode, r.toNode})
            if (LoadedGraphicOf(node) == nullptr) return DocumentFailure(kNodeNotFound);
    }
    // Ends of a link may be missing: one that is not loaded passes, and PlaceCreated then hands
    // the engine null for it. A loaded end must be a plain node, so a node on a link is refused.
    if (r.graphicClass == schema::kGraphicLink) {
        for (ICvNode* node : {r.fromNode, r.toNode}) {
            GraphicObject* end = LoadedGraphicOf(node);
            if (end != nullptr && end->GraphicClass() != schema::kGraphicNode)
                return DocumentFailure(kNotValidForOperation);
        }
    }
    return com::S_OK;
}

// Needs the finished engine object, so it runs after CreateOrUpdate. Each class reads only its own
// members of the request.
void PlaceCreated(const CreateRequest& r, void* engine) {
    switch (r.graphicClass) {
    case schema::kGraphicNode:
        FMoveNode(engine, r.x, r.y, documents::kKeepLinkPoints, FMoveMode, 2085, 0);
        break;
    case schema::kGraphicDrawing:
        FMoveDrawing(engine, r.x, r.y, FMoveMode, 2085, 0);
        break;
    // The place is a single position along the link, so x and y are not read.
    case schema::kGraphicNodeOnLink:
        FMoveNodeOnLink(engine, r.position, documents::kKeepLinkPoints);
        break;
    // Links and sub-links both come here. The ends are set one after the other, each with its node
    // and its port.
    default:
        // The engine takes one change per call: the node, then its port.
        FChangeLinkEndpoint(engine, F_ORIGIN, FNode, EngineObjectOf(r.fromNode), 0);
        FChangeLinkEndpoint(engine, F_ORIGIN, FPortNumber, r.fromPort, 0);
        FChangeLinkEndpoint(engine, F_EXTREMITY, FNode, EngineObjectOf(r.toNode), 0);
        FChangeLinkEndpoint(engine, F_EXTREMITY, FPortNumber, r.toPort, 0);
        break;
    }
}

// One net can be shown in several spaces, and each of them has to be drawn again.
void Redraw(void* net) {
    for (void* space : documents::TakeList(FGetSpacesAssociatedWithNet(net)))
        FDisplayNet(nullptr, space, FDisplayMode, 0, 0);
}

// The wanted value is converted to the kind the engine stores, not the reverse: for a stored
// integer 5, the text "5" becomes 5 and matches. A failed conversion or another kind is a
// mismatch, not an error.
bool SameValue(const FEventParameter& data, const com::Variant& value) {
    com::Variant converted;
    switch (data.kind) {
    case 1:
        return com::Succeeded(com::ChangeType(value, com::VarType::I4, converted)) &&
               converted.IntegerValue() == data.integer;
    case 2:
        // Reals are compared exactly, without a tolerance.
        return com::Succeeded(com::ChangeType(value, com::VarType::R8, converted)) &&
               converted.RealValue() == data.real;
    case 3:
        // The null test stands first because a string view must not be built from a null pointer.
        return data.text != nullptr &&
               com::Succeeded(com::ChangeType(value, com::VarType::Bstr, converted)) &&
               converted.Text() ==
                   std::u16string_view(reinterpret_cast<const char16_t*>(data.text));
    default:
        return false;
    }
}

} // namespace

com::HResult DocumentFailure(std::int32_t number) {
    return ReportError(kCvDocumentClass, number);
}

// The document type, document, graphic type and request are checked before the table or the engine
// is changed, so a refused request leaves no trace. The caller must pass a valid out, which is
// cleared before the first check.
com::HResult CreateGraphic(std::u16string_view documentType, std::u16string_view documentName,
                           const CreateRequest& r, void** out) {
    *out = nullptr;
    if (r.type == nullptr) return DocumentFailure(kGraphicTypeNotFound);
    Document* document = nullptr;
    if (const com::HResult hr = FindDocument(documentType, documentName, &document);
        com::Failed(hr))
        return hr;
    schema::GraphicType* type = ResolveGraphicType(r.type);
    if (type == nullptr) return DocumentFailure(kGraphicTypeNotFound);
    if (const com::HResult hr = CheckRequest(r, *type, *document); com::Failed(hr)) return hr;

    // These two are undone in reverse order: first the net, then the context.
    ContextScope context;
    NetScope net(document->Net());
    documents::GraphicTable& table = documents::GraphicTable::Instance();
    // CheckRequest has refused names already in the table, so this object is new, and the Delete
    // below removes nothing that was there before.
    GraphicObject* object = table.GetOrCreate(*type, r.name);
    if (object == nullptr) return DocumentFailure(kCannotCreate);
    // The references are handed over before CreateOrUpdate runs. A plain link has no branch here:
    // it gets its ends afterwards in PlaceCreated.
    if (auto* onLink = dynamic_cast<documents::NodeOnLinkObject*>(object)) {
        onLink->SetReferenceLink(EngineObjectOf(r.referenceLink));
        onLink->SetDefaultMode(r.positionMode);
    } else if (auto* subLink = dynamic_cast<documents::SubLinkObject*>(object)) {
        subLink->SetCarryingLink(EngineObjectOf(r.referenceLink));
        subLink->SetOriginNode(EngineObjectOf(r.fromNode));
        subLink->SetExtremityNode(EngineObjectOf(r.toNode));
    }
    object->AttachTo(*document);
    bool created = false;
    // A standard exception becomes an ordinary failure, so the cleanup below still runs and the
    // caller gets a result code.
    try {
        created = object->CreateOrUpdate(false);
    } catch (const std::exception&) {
        created = false;
    }
    // Success without an engine object counts as failure too, since placing needs one. For a
    // sub-link the reference link is named as the cause (1320), for the rest 1251.
    if (!created || object->EngineObject() == nullptr) {
        object->Delete(false);
        return DocumentFailure(r.graphicClass == schema::kGraphicSubLink ? kInvalidReferenceLink
                                                                         : kCannotCreate);
    }
    PlaceCreated(r, object->EngineObject());
    if (r.visualize) Redraw(document->Net());
    // The document counts as modified whether or not the new graphic is drawn.
    document->SetModified(true);
    const com::Ptr<ICvGraphic> graphic =
        AutomationGraphic(*object, com::Ptr<ICvGraphicType>(r.type));
    *out = QueryNamed(graphic.Get(), r.resultInterface);
    return com::S_OK;
}

com::HResult GraphicsByClass(std::u16string_view documentType, std::u16string_view documentName,
                             std::int32_t graphicClass, ICvGraphics** out) {
    if (CurrentModel() == nullptr) return DocumentFailure(kSessionNotOpen);
    Document* document = objectmodel::commands::FindOpenDocument(documentType, documentName);
    if (document == nullptr) return DocumentFailure(kDocumentNotFound);
    auto list = NewCollection<ICvGraphics>();
    for (const std::u16string& typeName : document->ObjectTypeNames()) {
        // One type object is made per type name and shared by all graphics of that type in the
        // list.
        const com::Ptr<ICvGraphicType> type = NewGraphicTypeObject(typeName);
        document->ForEachObjectOfType(typeName, [&](GraphicObject& object) {
            if (graphicClass == -1 || object.GraphicClass() == graphicClass)
                AddGraphic(*list, object, type);
        });
    }
    return HandOut<ICvGraphics>(list, out);
}

com::HResult GraphicsByType(std::u16string_view documentType, std::u16string_view documentName,
                            ICvGraphicType* typeObject, ICvGraphics** out) {
    if (CurrentModel() == nullptr) return DocumentFailure(kSessionNotOpen);
    Document* document = objectmodel::commands::FindOpenDocument(documentType, documentName);
    if (document == nullptr) return DocumentFailure(kDocumentNotFound);
    auto list = NewCollection<ICvGraphics>();
    // A type that cannot be resolved gives an empty list, not an error.
    if (schema::GraphicType* type = ResolveGraphicType(typeObject)) {
        const com::Ptr<ICvGraphicType> shared(typeObject);
        document->ForEachObjectOfType(
            type->Name(), [&](GraphicObject& object) { AddGraphic(*list, object, shared); });
    }
    return HandOut<ICvGraphics>(list, out);
}

// Name i is paired with value i, and a graphic must match every pair. With two empty lists there
// is nothing to fail, so each graphic that has an engine object is returned.
com::HResult GraphicsByUserData(std::u16string_view documentType, std::u16string_view documentName,
                                ICvUserDatas* names, ICvValues* values, ICvGraphicType* typeObject,
                                ICvGraphics** out) {
    if (CurrentModel() == nullptr) return DocumentFailure(kSessionNotOpen);
    Document* document = objectmodel::commands::FindOpenDocument(documentType, documentName);
    if (document == nullptr) return DocumentFailure(kDocumentNotFound);
    std::int32_t nameCount = 0, valueCount = 0;
    if (names == nullptr || values == nullptr || com::Failed(names->Count(&nameCount)) ||
        com::Failed(values->Count(&valueCount)) || nameCount != valueCount)
        return DocumentFailure(kInvalidValue);
    std::vector<std::u16string> keys;
    std::vector<com::Variant> wanted;
    // The collections count from 1 and the vectors from 0: item 1 lands in keys[0]. An item that
    // cannot be read still adds an empty key, which keeps names and values aligned.
    for (std::int32_t i = 1; i <= nameCount; ++i) {
        ICvUserData* item = nullptr;
        std::u16string key;
        if (com::Succeeded(names->GetItem(i, &item)) && item != nullptr) {
            item->GetName(&key);
            item->Release();
        }
        keys.push_back(std::move(key));
        com::Variant value;
        values->GetItem(i, &value);
        wanted.push_back(std::move(value));
    }
    const auto matches = [&](const GraphicObject& object) {
        void* engine = object.EngineObject();
        // User data is read from the engine object, so a graphic without one cannot match.
        if (engine == nullptr) return false;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!SameValue(documents::UserData(engine, keys[i]), wanted[i])) return false;
        return true;
    };
    auto list = NewCollection<ICvGraphics>();
    const auto scan = [&](const std::u16string& typeName, const com::Ptr<ICvGraphicType>& type) {
        document->ForEachObjectOfType(typeName, [&](GraphicObject& object) {
            if (matches(object)) AddGraphic(*list, object, type);
        });
    };
    if (typeObject != nullptr) {
        if (schema::GraphicType* type = ResolveGraphicType(typeObject))
            scan(type->Name(), com::Ptr<ICvGraphicType>(typeObject));
    } else {
        // Without a type the candidates come from the model's associations of the document type,
        // not from the document's own type names as in GraphicsByClass.
        schema::ObjectType* type = CurrentModel()->FindDocumentType(documentType);
        if (type == nullptr) return DocumentFailure(kDocumentTypeNotFound);
        for (const schema::Association& a : CurrentModel()->CollectAssociations(nullptr, type))
            if (a.graphicType != nullptr)
                scan(a.graphicType->Name(), NewGraphicTypeObject(a.graphicType->Name()));
    }
    return HandOut<ICvGraphics>(list, out);
}

// A name the engine does not know is a success with a null result. An engine object that has no
// loaded graphic is an error.
com::HResult GraphicByName(std::u16string_view documentType, std::u16string_view documentName,
                           int engineType, std::u16string_view name, void** out) {
    *out = nullptr;
    Document* document = objectmodel::commands::FindOpenDocument(documentType, documentName);
    if (document == nullptr || document->Net() == nullptr)
        return DocumentFailure(kDocumentNotFound);
    void* engine = nullptr;
    {
        // The search takes no net argument, so the document's net is made current just for this
        // call.
        NetScope net(document->Net());
        engine = documents::FindByName(engineType, name);
    }
    if (engine == nullptr) return com::S_OK;
    // For a link this gives 1252 + 1 = 1253. Any code other than node or link is treated as a
    // drawing, here and in the interface below.
    const std::int32_t notFound = engineType == F_NODE_TYPE   ? kNodeNotFound
                                  : engineType == F_LINK_TYPE ? kNodeNotFound + 1
                                                              : kNodeNotFound + 2;
    GraphicObject* object = documents::GraphicObjectOf(engine);
    if (object == nullptr) return DocumentFailure(notFound);
    const char* wanted = engineType == F_NODE_TYPE   ? "ICvNode"
                         : engineType == F_LINK_TYPE ? "ICvLink"
                                                     : "ICvDrawing";
    *out = QueryNamed(AutomationGraphic(*object).Get(), wanted);
    return com::S_OK;
}

com::HResult LinksBetweenNodes(ICvNode* node1, ICvNode* node2, std::int32_t orientation,
                               ICvLinks** out) {
    if (CurrentModel() == nullptr) return DocumentFailure(kSessionNotOpen);
    if (node1 == nullptr || node2 == nullptr) return DocumentFailure(kNodeNotFound);
    void* ends[2] = {EngineObjectOf(node1), EngineObjectOf(node2)};
    if (ends[0] == nullptr || ends[1] == nullptr) return DocumentFailure(kNodeNotFound);
    auto list = NewCollection<ICvLinks>();
    com::Ptr<ICvGraphicType> type;
    for (void* engine : documents::TakeList(FGetLinksBetweenNodes(ends[0], ends[1], orientation))) {
        GraphicObject* object = documents::GraphicObjectOf(engine);
        // Links known to the engine but not loaded as graphics are skipped.
        if (object == nullptr) continue;
        // Only the type of the previous link is remembered: types A, A, B need two type objects,
        // A, B, A need three.
        std::u16string typeName;
        if (type) type->GetName(&typeName);
        // Consecutive links of one type share their type object.
        if (!type || typeName != object->Type().Name())
            type = NewGraphicTypeObject(object->Type().Name());
        const com::Ptr<ICvGraphic> graphic = AutomationGraphic(*object, type);
        // QueryNamed returns a reference owned here, so it is released once the list has taken the
        // link.
        if (void* link = QueryNamed(graphic.Get(), "ICvLink")) {
            list->Add(static_cast<ICvLink*>(link));
            static_cast<ICvLink*>(link)->Release();
        }
    }
    return HandOut<ICvLinks>(list, out);
}

} // namespace vesk::cvo
