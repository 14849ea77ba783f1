// Helpers the workspace's members share: errors of the workspace class,
// the session check and reading names of objects made by other layers.
#pragma once

#include "cvo/collections.h"
#include "platform/com/collection.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "workspace/workspace_layers.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vesk::objectmodel {

// Message numbers the workspace reports.
enum WorkspaceError : std::int32_t {
    kTypeAndValueIncompatible = 1224,
    kInvalidValue = 1225,
    kDocumentTypeNotFound = 1228,
    kGraphicTypeNotFound = 1229,
    kBehaviorAlreadyExist = 1234,
    kSessionNotOpen = 1237,
    kDocumentNotFound = 1238,
    kGraphicObjectNotFound = 1265,
    kGraphicTypeGroupNotFound = 1267,
    kFlagModelAlreadyExist = 1284,
    kPatternModelAlreadyExist = 1285,
    kGraphicTypeAlreadyExist = 1286,
    kDocumentTypeAlreadyExist = 1287,
    kClassNotFound = 1288,
    kFailLoadDocument = 1303,
    kInvalidIdentifier = 1321,
};

// Installs the error information of the number for the workspace class.
com::HResult WorkspaceFailure(std::int32_t number);
// The number's result with its text followed by " : " and the detail (a data source's message).
com::HResult WorkspaceFailure(std::int32_t number, std::u16string_view detail);
com::HResult WorkspaceFailureText(std::u16string_view text);
bool SessionIsOpen();
// Changes whenever other layers are installed, for what is built from them.
int WorkspaceLayersGeneration();

// A property of an object read by name through late binding; nullopt when
// the object is null, has no such property or answers an error.
std::optional<com::Variant> ReadProperty(com::IUnknown* object, std::u16string_view name);
std::optional<std::u16string> NameOf(com::IUnknown* object);
// The graphic class of a graphic type object; nullopt when it has none.
std::optional<std::int32_t> GraphicClassOf(cvo::ICvGraphicType* type);

// The object as the interface I, for objects made through the layers.
template <typename I> com::Ptr<I> AsInterface(const Object& object) {
    return object ? object.As<I>() : nullptr;
}

// Hands the caller the reference it will own (null for none).
template <typename I> void Give(com::Ptr<I> object, I** out) {
    *out = object.Detach();
}

// Hands the object as the interface I; null when it is not one.
template <typename I> void Hand(const Object& object, I** out) {
    Give(AsInterface<I>(object), out);
}

// A new empty collection of interface Coll.
template <typename Coll> com::Ptr<Coll> NewCollection() {
    return com::Ptr<Coll>(com::Make<com::Collection<Coll>>());
}

// Appends the object when it has the collection's item interface.
template <typename Coll> void Append(const com::Ptr<Coll>& collection, const Object& object) {
    if (auto item = AsInterface<typename Coll::Item>(object)) collection->Add(item.Get());
}

// Builds the command of the class from the session's registry, initialises
// it with the parameters and runs it once; false when the class is missing
// or refuses the parameters.
bool RunCommand(std::u16string_view className, std::u16string_view parameters);

// A new point, or null when the point class is not registered.
Object NewPoint(double x, double y);

} // namespace vesk::objectmodel
