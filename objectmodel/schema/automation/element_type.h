// The element-type face shared by document types, graphic types and the plain element type
// object: name, meta type, own attributes, the query that reads the elements, deletion.
#pragma once

#include "cvo/errors.h"
#include "objects.h"

#include <string>

namespace vesk::cvo {

// The face's members as plain functions of (name, meta type); the classes forward to them.
struct ElementTypeFace {
    // The key by which members find the schema type; PutName keeps it equal to the type's current
    // name.
    std::u16string name;
    // Goes with the name into each lookup and decides which types Delete will act on. No member
    // changes it.
    std::int32_t metaType;

    com::HResult GetName(std::u16string* out) const;
    // Not const, unlike the others, because it rewrites the stored name.
    com::HResult PutName(std::u16string_view newName);
    // self is the automation object that owns this face; the attribute objects handed out are made
    // with it as their element type.
    com::HResult GetAttributes(ICvElementType* self, ICvAttributes** out) const;
    com::HResult GetAttribute(ICvElementType* self, std::u16string_view attributeName,
                              ICvAttribute** out) const;
    com::HResult CreateAttribute(ICvElementType* self, std::u16string_view attributeName,
                                 std::int32_t kind, ICvAttribute** out) const;
    com::HResult GetFieldNames(ICvNames** out) const;
    // Const covers the face's own two fields only; this and the other setters do change the schema
    // type behind them.
    com::HResult PutFieldNames(ICvNames* names) const;
    com::HResult GetQueryString(std::u16string* out) const;
    com::HResult PutQueryString(std::u16string_view query) const;
    com::HResult GetParameters(ICvParameters** out) const;
    com::HResult PutParameters(ICvParameters* parameters) const;
    com::HResult GetDataSource(ICvDataSource** out) const;
    com::HResult PutDataSource(ICvDataSource* dataSource) const;
    com::HResult Delete(std::int16_t deleteDescendants) const;
};

// Implements ICvElementType of Iface over the face; Own lists the class's error interfaces.
template <typename Derived, typename Iface, typename... More>
class ElementTypeObject : public com::Object<Derived, Iface, More...,
                                             com::SupportsErrorInfoFor<Iface, ICvElementType>> {
  public:
    // Does not check that such a type exists; a wrong name shows up as an error from the first
    // member that looks the type up.
    ElementTypeObject(std::u16string name, std::int32_t metaType)
        : face_{std::move(name), metaType} {}

    com::HResult GetName(std::u16string* out) override { return face_.GetName(out); }
    com::HResult PutName(std::u16string_view name) override { return face_.PutName(name); }
    // Answered from the stored value without a lookup, so it works even when the type is gone.
    com::HResult GetMetaType(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        *out = face_.metaType;
        return com::S_OK;
    }
    // Passes this object as self, which the face cannot know by itself.
    com::HResult GetAttributes(ICvAttributes** out) override {
        return face_.GetAttributes(this, out);
    }
    com::HResult GetAttribute(std::u16string_view name, ICvAttribute** out) override {
        return face_.GetAttribute(this, name, out);
    }
    com::HResult CreateAttribute(std::u16string_view name, std::int32_t kind,
                                 ICvAttribute** out) override {
        return face_.CreateAttribute(this, name, kind, out);
    }
    com::HResult GetFieldNames(ICvNames** out) override { return face_.GetFieldNames(out); }
    com::HResult PutFieldNames(ICvNames* names) override { return face_.PutFieldNames(names); }
    com::HResult GetQueryString(std::u16string* out) override { return face_.GetQueryString(out); }
    com::HResult PutQueryString(std::u16string_view query) override {
        return face_.PutQueryString(query);
    }
    com::HResult GetParameters(ICvParameters** out) override { return face_.GetParameters(out); }
    com::HResult PutParameters(ICvParameters* parameters) override {
        return face_.PutParameters(parameters);
    }
    com::HResult GetDataSource(ICvDataSource** out) override { return face_.GetDataSource(out); }
    com::HResult PutDataSource(ICvDataSource* dataSource) override {
        return face_.PutDataSource(dataSource);
    }
    // Removes the schema type, not this object, which keeps its name and meta type afterwards.
    com::HResult Delete(std::int16_t deleteDescendants) override {
        return face_.Delete(deleteDescendants);
    }

  protected:
    // A reference to the live name: it changes with PutName, so copy it if the old name is needed
    // later.
    const std::u16string& Name() const { return face_.name; }

    ElementTypeFace face_;
};

} // namespace vesk::cvo
