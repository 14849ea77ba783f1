/*
 * Reads names and behaviour keys from the workspace's collections for lists and checks. Each
 * method asks the workspace anew, turns the collection into a vector with Items and reads the
 * names with NameOf, so nothing is cached and a later call sees later changes. Results of
 * collection and property calls go through ThrowIfFailed. Lookups of a single type by name are
 * treated differently: a failure there counts as not found, and the method falls back to the wider
 * list.
 */
#include "designer/pages/behaviour/workspace_lists.h"

#include <algorithm>

#include "designer/panel/cvo_panel.h"
#include "platform/com/registry.h"

namespace vesk::designer::behaviour {

namespace {

using panel::ThrowIfFailed;

// The items of a collection, in order.
template <typename Collection>
std::vector<com::Ptr<typename Collection::Item>> Items(Collection* items) {
    // Collections count from 1. Null items are left out, so the result can be shorter than Count,
    // and callers may dereference each pointer without a test.
    std::vector<com::Ptr<typename Collection::Item>> out;
    if (items == nullptr) return out;
    std::int32_t count = 0;
    ThrowIfFailed(items->Count(&count), "Count");
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Collection::Item> item;
        ThrowIfFailed(items->GetItem(i, item.Put()), "Item");
        if (item) out.push_back(std::move(item));
    }
    return out;
}

template <typename Object> Text NameOf(Object& object) {
    Text name;
    ThrowIfFailed(object.GetName(&name), "Name");
    return name;
}

void AddOnce(std::vector<Text>& names, Text name) {
    // A linear search instead of a set keeps the names in the order in which they were first met.
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

} // namespace

std::vector<Text> WorkspaceLists::GraphicTypeNames() {
    com::Ptr<cvo::ICvGraphicTypes> types;
    ThrowIfFailed(workspace_->GetGraphicTypes(types.Put()), "GraphicTypes");
    std::vector<Text> names;
    for (const auto& type : Items(types.Get()))
        names.push_back(NameOf(*type));
    return names;
}

std::vector<Text> WorkspaceLists::DocumentTypeNames() {
    com::Ptr<cvo::ICvDocumentTypes> types;
    ThrowIfFailed(workspace_->GetDocumentTypes(types.Put()), "DocumentTypes");
    std::vector<Text> names;
    for (const auto& type : Items(types.Get()))
        names.push_back(NameOf(*type));
    return names;
}

std::vector<Text> WorkspaceLists::ProcedureSetNames() {
    com::Ptr<cvo::ICvUserProcedureSets> sets;
    ThrowIfFailed(workspace_->GetUserProcedureSets(sets.Put()), "UserProcedureSets");
    std::vector<Text> names;
    for (const auto& set : Items(sets.Get()))
        names.push_back(NameOf(*set));
    return names;
}

std::vector<Text> WorkspaceLists::TypeNames(TextView caption) {
    if (caption == u"Document" || caption == u"View") return DocumentTypeNames();
    if (caption == u"Graphic" || caption == u"LegendGroup") return GraphicTypeNames();
    return {};
}

std::vector<BehaviourKey> WorkspaceLists::Behaviours() {
    const auto builder = workspace_.As<cvo::ICvWorkspaceBuilder>();
    std::vector<BehaviourKey> keys;
    // A workspace that does not offer the builder interface has no behaviours to list; this is an
    // empty result, not an error.
    if (!builder) return keys;
    com::Ptr<cvo::ICvBehaviors> all;
    ThrowIfFailed(builder->GetBehaviors(all.Put()), "Behaviors");
    for (const auto& b : Items(all.Get())) {
        BehaviourKey key;
        ThrowIfFailed(b->GetEventName(&key.event), "EventName");
        ThrowIfFailed(b->GetTypeName(&key.typeName), "TypeName");
        ThrowIfFailed(b->GetMetaType(&key.metaType), "MetaType");
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<Text> WorkspaceLists::EventNames(TextView leaveOut) {
    std::vector<Text> names;
    // The vector is a temporary that lives until the loop ends and belongs to nobody else, so its
    // event texts can be moved out.
    for (BehaviourKey& key : Behaviours())
        if (!key.event.empty() && key.event != leaveOut) AddOnce(names, std::move(key.event));
    return names;
}

std::vector<Text> WorkspaceLists::PropertyNames(TextView graphicType, bool distinct) {
    std::vector<com::Ptr<cvo::ICvGraphicType>> types;
    com::Ptr<cvo::ICvGraphicType> named;
    // An empty name skips the lookup. A name that is not found takes the same branch as an empty
    // one and lists the properties of all graphic types.
    if (!graphicType.empty() &&
        com::Succeeded(workspace_->GetGraphicType(graphicType, named.Put())) && named) {
        types.push_back(named);
    } else {
        com::Ptr<cvo::ICvGraphicTypes> all;
        ThrowIfFailed(workspace_->GetGraphicTypes(all.Put()), "GraphicTypes");
        types = Items(all.Get());
    }
    std::vector<Text> names;
    for (const auto& type : types) {
        com::Ptr<cvo::ICvProperties> properties;
        ThrowIfFailed(type->GetProperties(properties.Put()), "Properties");
        for (const auto& property : Items(properties.Get())) {
            // Without distinct, a property name that two graphic types share appears twice.
            if (distinct)
                AddOnce(names, NameOf(*property));
            else
                names.push_back(NameOf(*property));
        }
    }
    return names;
}

std::vector<Text> WorkspaceLists::DigitTypes(bool links, std::int32_t metaType, TextView typeName) {
    // Stays empty when the meta type is not 1, the name is empty or the document type is not
    // found. An empty document means no filter in the loop below.
    Text document;
    if (metaType == 1 && !typeName.empty()) {
        com::Ptr<cvo::ICvDocumentType> type;
        if (com::Succeeded(workspace_->GetDocumentType(typeName, type.Put())) && type)
            document = NameOf(*type);
    }
    com::Ptr<cvo::ICvGraphicTypes> all;
    ThrowIfFailed(workspace_->GetGraphicTypes(all.Put()), "GraphicTypes");
    std::vector<Text> names;
    for (const auto& type : Items(all.Get())) {
        std::int32_t cls = 0;
        std::int16_t group = 0;
        ThrowIfFailed(type->GetGraphicClass(&cls), "GraphicClass");
        ThrowIfFailed(type->GetIsGraphicGroup(&group), "IsGraphicGroup");
        // Links keep class 2004 and nodes 2006, in both cases only groups. The flag is compared
        // with 0 because automation's true is -1, not 1.
        if (cls != (links ? 2004 : 2006) || group == 0) continue;
        const Text name = NameOf(*type);
        if (document.empty()) {
            names.push_back(name);
            continue;
        }
        // Reached only with a document to match: the graphic type is listed when one of its own
        // document types bears that name.
        com::Ptr<cvo::ICvDocumentTypes> documents;
        ThrowIfFailed(type->GetDocumentTypes(documents.Put()), "DocumentTypes");
        for (const auto& d : Items(documents.Get()))
            if (NameOf(*d) == document) names.push_back(name);
    }
    return names;
}

bool WorkspaceLists::KnowsProcedureSet(TextView name) {
    // An empty name passes, as it names no procedure set that could be unknown.
    if (name.empty()) return true;
    const std::vector<Text> sets = ProcedureSetNames();
    if (std::find(sets.begin(), sets.end(), name) != sets.end()) return true;
    com::Guid clsid{};
    // The registry is asked last, and only for a name with a dot, the usual form of a ProgID. The
    // class id itself is dropped; what counts is that one was found.
    return name.find(u'.') != TextView::npos && com::ClsidOf(name, clsid);
}

} // namespace vesk::designer::behaviour
