// What the automation classes share: running an operation with its failures turned into the
// call's result, the objects an argument may hold, and the relation property.
#pragma once

#include "automation.h"
#include "cvo/workspace.h"
#include "cvo_schematic.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace vesk::spatial::link {

// Component errors raise their message; object-model failures keep their error; anything
// else becomes E_FAIL with its text.
com::HResult Run(const std::function<void()>& operation);

template <typename I> com::Ptr<I> ObjectOf(const com::Variant& v) {
    void* out = nullptr;
    if (v.Object() == nullptr || com::Failed(v.Object()->QueryInterface(I::kIid, &out)))
        return nullptr;
    return com::Ptr<I>::Adopt(static_cast<I*>(out));
}

// The graphic an argument holds; null for none.
std::shared_ptr<CvoGraphic> GraphicOf(const com::Variant& v);

// The relation an object stands for: one of the component's, or a host's own that answers
// GetFeatures; null when it is neither.
std::shared_ptr<Relation> RelationOf(com::IUnknown& object);

// The workspace, the schematic over it and the relation property shared by the tool classes.
class ToolBase {
  public:
    virtual ~ToolBase() = default;
    // Initialize(workspace [, application]): the application is always the running one.
    com::HResult InitializeWith(std::span<const com::Variant> args);
    // The relation of the first procedure set of exactly that name: 1003 without workspace,
    // a type mismatch when its object is no relation (neither the component's nor one
    // answering GetFeatures), nothing when no set bears it.
    com::HResult InitRelationFrom(const com::Variant& name);
    com::HResult GetRelation(com::Variant* out);
    com::HResult PutRelation(const com::Variant& value);

  protected:
    virtual void Initialized() = 0;
    virtual std::shared_ptr<Relation> CurrentRelation() const = 0;
    virtual void SetCurrentRelation(std::shared_ptr<Relation> relation) = 0;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    std::shared_ptr<CvoSchematic> schematic_;
    com::Ptr<com::IUnknown> relationObject_; // as given, so it reads back the same
};

// The automation object of a relation made here.
com::Ptr<com::IUnknown> RelationObject(std::shared_ptr<Relation> relation);

} // namespace vesk::spatial::link
