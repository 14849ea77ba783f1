// Building the schematic model: flag and pattern models in the engine,
// types, associations and behaviours in the session's model. Checks run in
// order and the first failure creates nothing.
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "session/event_table.h"
#include "session/session.h"
#include "vesk/vesk.h"
#include "workspace/cv_workspace.h"
#include "workspace/workspace_support.h"
#include "workspace/workspace_texts.h"

#include <array>

namespace vesk::objectmodel {

namespace {

// First argument of the engine's name lookups. Each creator looks under its own number only, so a
// flag model's name is not compared with those of pattern models, nor the other way round.
constexpr int kEngineFlagModel = 2001;
constexpr int kEnginePatternModel = 2007;
// Goes in front of the name in both engine create calls; the 0 after the name closes the
// arguments.
constexpr int kObjectName = 1171;

const WorkspaceLayers& L() {
    return GetWorkspaceLayers();
}

// Tests the hook before calling it, so a layer that set none gives a null Object and not a call
// through an empty hook. The creators call this last, when the engine or the model has already
// changed.
template <typename F, typename... A> Object Make(const F& hook, A&&... args) {
    return hook ? hook(std::forward<A>(args)...) : nullptr;
}

// Null has two causes, no hook set or a hook that answers null. Callers treat both as having no
// model.
schema::Model* TheModel() {
    return L().model ? L().model() : nullptr;
}

// The object-layer class of each graphic class.
std::u16string_view InstanceClassOf(std::int32_t graphicClass) {
    // A value outside these five gives an empty view, which CreateGraphicType refuses as a class
    // not found.
    switch (graphicClass) {
    case schema::kGraphicNodeOnLink:
        return u"CVGNodeOnLink";
    case schema::kGraphicSubLink:
        return u"CVGSubLink";
    case schema::kGraphicLink:
        return u"CVGLink";
    case schema::kGraphicNode:
        return u"CVGNode";
    case schema::kGraphicDrawing:
        return u"CVGDrawing";
    default:
        return {};
    }
}

// Event names of earlier versions and the names they stand for.
std::u16string CurrentEventName(std::u16string_view name) {
    // Cutting off a prefix would not do: CVGOverridePrintSchema becomes OnOverridePrintDocument,
    // and two of the given names share OnLoadDocument.
    constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 5> kLegacy = {{
        {u"CVGOnInitApplication", u"OnInitApplication"},
        {u"CVGOnLoadSchema", u"OnLoadDocument"},
        {u"CVGOnLoadDocument", u"OnLoadDocument"},
        {u"CVGOverridePrintSchema", u"OnOverridePrintDocument"},
        {u"CVGOnExitApplication", u"OnExitApplication"},
    }};
    // Case is ignored only against the given names: cvgonloadschema becomes OnLoadDocument, while
    // onloaddocument matches no entry and comes back as typed.
    for (const auto& [given, used] : kLegacy)
        if (schema::EqualsNoCase(name, given)) return std::u16string(used);
    return std::u16string(name);
}

// Walks all bindings of the session and lists those that keep accepts. Coll is deduced from out,
// so the list made fits the caller's pointer.
template <typename Coll>
com::HResult ListBehaviors(const std::function<bool(const EventBinding&)>& keep, Coll** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    const auto behaviors = NewCollection<Coll>();
    Session::GetInstance().Events().ForEachBinding([&](const EventBinding& b) {
        if (keep(b))
            Append(behaviors, Make(L().objects.behavior, b.metaType, b.eventName, b.typeName));
    });
    // Handed over after the walk, so out stays null until the list is complete. When keep accepts
    // nothing, the list is empty and the call still succeeds.
    Give(behaviors, out);
    return com::S_OK;
}

} // namespace

// Lists the model's pairs of document and graphic type as new association objects. Having no model
// is no error here: the list is then empty.
com::HResult CvWorkspace::GetAssociations(cvo::ICvDocumentType* documentType,
                                          cvo::ICvGraphicType* graphicType,
                                          cvo::ICvAssociations** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    const auto associations = NewCollection<cvo::ICvAssociations>();
    if (schema::Model* model = TheModel()) {
        const auto docName = NameOf(documentType);
        const auto graName = NameOf(graphicType);
        // A type without a name and a name the model does not know both end as a null pointer.
        // Note the order below: CollectAssociations takes the graphic type first.
        const schema::ObjectType* doc = docName ? model->FindDocumentType(*docName) : nullptr;
        const schema::GraphicType* gra = graName ? model->FindGraphicType(*graName) : nullptr;
        for (const schema::Association& a : model->CollectAssociations(gra, doc))
            Append(associations,
                   Make(L().objects.association, a.documentType->Name(), a.graphicType->Name()));
    }
    Give(associations, out);
    return com::S_OK;
}

com::HResult CvWorkspace::GetBehaviors(cvo::ICvBehaviors** out) {
    return ListBehaviors([](const EventBinding&) { return true; }, out);
}

// A type name narrows the answer to that type's bindings of metaType; an empty one widens it to
// the bindings of metaType for all types.
com::HResult CvWorkspace::GetBehaviorsOf(std::int32_t metaType, cvo::Text typeName,
                                         cvo::ICvBehaviors** out) {
    if (!typeName.empty()) {
        // One type's bindings come from the table's index, not a walk over all of them.
        if (out == nullptr) return com::E_POINTER;
        *out = nullptr;
        const auto behaviors = NewCollection<cvo::ICvBehaviors>();
        Session::GetInstance().Events().ForEachBindingOf(
            metaType, typeName, [&](const EventBinding& b) {
                Append(behaviors, Make(L().objects.behavior, b.metaType, b.eventName, b.typeName));
            });
        Give(behaviors, out);
        return com::S_OK;
    }
    // Reached only with an empty typeName, so metaType alone decides what is listed.
    return ListBehaviors(
        [&](const EventBinding& b) {
            return b.metaType == metaType && (typeName.empty() || b.typeName == typeName);
        },
        out);
}

// The engine holds the flag models, so the duplicate check asks the engine and TheModel() plays no
// part.
com::HResult CvWorkspace::CreateFlagModel(cvo::Text name, cvo::ICvFlagModel** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    if (!schema::IsValidModelName(name)) return WorkspaceFailure(kInvalidIdentifier);
    // The engine calls take a pointer to terminated text; the copy supplies the terminator and
    // must live until the create call has returned.
    const std::u16string key(name);
    if (FGetObjectByName(kEngineFlagModel, key.c_str()) != nullptr)
        return WorkspaceFailure(kFlagModelAlreadyExist);
    void* model = FCreateFlagModel(kObjectName, key.c_str(), 0);
    // When the engine makes nothing, out stays null although the answer is S_OK, so a caller has
    // to test out as well.
    if (model != nullptr) Hand(Make(L().objects.flagModel, model), out);
    return com::S_OK;
}

com::HResult CvWorkspace::CreatePatternModel(cvo::Text name, std::int32_t type, cvo::Text text,
                                             cvo::ICvPatternModel** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    // The pattern's text must pass the same test as its name. Both give one code, so the caller
    // cannot tell from it which was refused.
    if (!schema::IsValidModelName(name) || !schema::IsValidModelName(text))
        return WorkspaceFailure(kInvalidIdentifier);
    const std::u16string key(name);
    if (FGetObjectByName(kEnginePatternModel, key.c_str()) != nullptr)
        return WorkspaceFailure(kPatternModelAlreadyExist);
    const std::u16string value(text);
    // The type goes to the engine as it came; no range is checked before.
    void* model = FCreatePatternModel(type, value.c_str(), kObjectName, key.c_str(), 0);
    if (model != nullptr) Hand(Make(L().objects.patternModel, model), out);
    return com::S_OK;
}

// Adds a graphic type to the model. With kGraphicNode and no father, the type gets the class
// CVGNode and a null parent; a group is made only after the type has been added.
com::HResult CvWorkspace::CreateGraphicType(cvo::Text name, std::int32_t graphicClass,
                                            cvo::ICvGraphicType* father,
                                            cvo::VariantBool createGroup,
                                            cvo::ICvGraphicType** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    if (!schema::IsValidModelName(name)) return WorkspaceFailure(kInvalidIdentifier);
    const std::u16string_view instanceClass = InstanceClassOf(graphicClass);
    // Two tests under one code: the number must be a known graphic class, and the schema must
    // derive that class from CVGGraphicObject.
    if (instanceClass.empty() ||
        !schema::InstanceClassDerivesFrom(instanceClass, u"CVGGraphicObject"))
        return WorkspaceFailure(kClassNotFound);
    schema::Model* model = TheModel();
    if (model == nullptr) return WorkspaceFailure(kSessionNotOpen);
    schema::GraphicType* parent = nullptr;
    // The father is found again by name in the current model, so an object whose type is no longer
    // there is refused. This runs before the duplicate check: an unknown father is reported first.
    if (father != nullptr) {
        const std::u16string fatherName = NameOf(father).value_or(u"");
        parent = model->FindGraphicType(fatherName);
        if (parent == nullptr)
            return WorkspaceFailureText(fatherName + std::u16string(texts::kTypeUnknown));
    }
    if (model->FindGraphicType(name) != nullptr) return WorkspaceFailure(kGraphicTypeAlreadyExist);
    schema::GraphicType* type = model->AddGraphicType(std::u16string(name), parent, u"", u"",
                                                      std::u16string(instanceClass));
    // The model can still refuse the type after the lookup above; that too is reported as a
    // duplicate.
    if (type == nullptr) return WorkspaceFailure(kGraphicTypeAlreadyExist);
    // Only -1 asks for the group.
    if (createGroup == -1) schema::CreateGroup(*type);
    Hand(Make(L().objects.graphicType, name), out);
    return com::S_OK;
}

// Needs a model but does not ask SessionIsOpen(), unlike CreateGraphicType; a missing model gives
// the session code.
com::HResult CvWorkspace::CreateDocumentType(cvo::Text name, cvo::ICvDocumentType* father,
                                             cvo::ICvDocumentType** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!schema::IsValidModelName(name)) return WorkspaceFailure(kInvalidIdentifier);
    schema::Model* model = TheModel();
    if (model == nullptr) return WorkspaceFailure(kSessionNotOpen);
    schema::ObjectType* parent = nullptr;
    if (father != nullptr) {
        parent = model->FindDocumentType(NameOf(father).value_or(u""));
        if (parent == nullptr) return WorkspaceFailure(kDocumentTypeNotFound);
    }
    if (model->FindDocumentType(name) != nullptr)
        return WorkspaceFailure(kDocumentTypeAlreadyExist);
    // The class is fixed: each document type made here is a CVGSchema, with or without a father.
    if (model->AddDocumentType(std::u16string(name), parent, u"", u"", u"CVGSchema") == nullptr)
        return WorkspaceFailure(kDocumentTypeAlreadyExist);
    Hand(Make(L().objects.documentType, name), out);
    return com::S_OK;
}

// Links two existing types. A null document type is reported before a null graphic type, but of
// two unknown names the graphic one is reported first.
com::HResult CvWorkspace::CreateAssociation(cvo::ICvDocumentType* documentType,
                                            cvo::ICvGraphicType* graphicType,
                                            cvo::ICvAssociation** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (documentType == nullptr) return WorkspaceFailure(kDocumentTypeNotFound);
    if (graphicType == nullptr) return WorkspaceFailure(kGraphicTypeNotFound);
    const std::u16string docName = NameOf(documentType).value_or(u"");
    const std::u16string graName = NameOf(graphicType).value_or(u"");
    schema::Model* model = TheModel();
    // Without a model gra is null and the next line returns. That return is what lets the later
    // lines use model without a test of their own, so keep it ahead of them.
    schema::GraphicType* gra = model != nullptr ? model->FindGraphicType(graName) : nullptr;
    if (gra == nullptr) return WorkspaceFailure(kGraphicTypeNotFound);
    // A graphic type needs a group before it can be associated. CreateGraphicType makes one only
    // on request.
    if (schema::FindGroup(*gra, true) == nullptr)
        return WorkspaceFailure(kGraphicTypeGroupNotFound);
    schema::ObjectType* doc = model->FindDocumentType(docName);
    if (doc == nullptr) return WorkspaceFailure(kDocumentTypeNotFound);
    model->Associate(doc, gra);
    Hand(Make(L().objects.association, docName, graName), out);
    return com::S_OK;
}

com::HResult CvWorkspace::CreateBehavior(cvo::Text eventName, std::int32_t metaType,
                                         cvo::Text objectType, cvo::ICvBehavior** out) {
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    if (!schema::IsValidModelName(eventName)) return WorkspaceFailure(kInvalidIdentifier);
    // Translated before the lookup, so a given name and its current one count as the same event:
    // after CVGOnLoadSchema, OnLoadDocument for the same type is a duplicate.
    const std::u16string event = CurrentEventName(eventName);
    EventTable& events = Session::GetInstance().Events();
    // The binding found may carry another type name than the one asked for. Only an equal typeName
    // is a duplicate, so a type can get its own binding beside it.
    const EventBinding* found = events.FindAction(event, metaType, objectType);
    if (found != nullptr && found->typeName == objectType)
        return WorkspaceFailure(kBehaviorAlreadyExist);
    events.BindCommand(event, metaType, objectType, nullptr);
    // The behaviour objects and the model file work on the model's list: the binding enters it
    // too, without a command until one is set.
    if (schema::Model* model = TheModel()) {
        // Clears an entry with the same event, metaType and type first, so the Add below leaves
        // exactly one for this key even if the list held one the event table did not.
        model->Behaviors().EraseIf([&](const schema::Behavior& b) {
            return b.event == event && b.metaType == metaType && b.typeName == objectType;
        });
        model->Behaviors().Add({event, metaType, std::u16string(objectType), u"", u""});
    }
    // The object carries the translated event name, which can differ from the one the caller
    // passed.
    Hand(Make(L().objects.behavior, metaType, event, objectType), out);
    return com::S_OK;
}

// A save that wrote nothing is no success: the host hears of it, the old files stay.
com::HResult CvWorkspace::SaveWorkspace(cvo::Text folder, cvo::Text name) {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    if (!Session::GetInstance().SaveWorkspace(folder, name))
        return WorkspaceFailureText(u"Session not saved");
    return com::S_OK;
}

com::HResult CvWorkspace::DeleteDataSources() {
    // With no hook set nothing is deleted and the answer is S_OK all the same. The attribute and
    // procedure sets below follow the same rule.
    if (const auto& hook = L().deleteDataSources) hook();
    return com::S_OK;
}

com::HResult CvWorkspace::DeleteAttributeSets() {
    if (const auto& hook = L().deleteAttributeSets) hook();
    return com::S_OK;
}

com::HResult CvWorkspace::DeleteProcedureSets() {
    if (const auto& hook = L().deleteProcedureSets) hook();
    return com::S_OK;
}

} // namespace vesk::objectmodel
