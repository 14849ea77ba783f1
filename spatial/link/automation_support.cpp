/*
 * Turns exceptions into call results and resolves automation arguments into graphics and relations
 * for the tool classes. InitializeWith sets the workspace and schematic that InitRelationFrom
 * needs for its lookup by name, while PutRelation takes a relation object directly. Both keep the
 * derived class's native relation in step with relationObject_, which GetRelation hands back.
 */
#include "automation_support.h"

#include "host_relation.h"
#include "messages.h"
#include "platform/com/error_info.h"
#include "spatial/common/procedure_sets.h"

namespace vesk::spatial::link {

// Handlers are tried in order, so the two specific ones stand before std::exception. Anything not
// derived from these types passes through to the caller.
com::HResult Run(const std::function<void()>& operation) {
    try {
        operation();
        return com::S_OK;
    } catch (const ComponentError& e) {
        return RaiseComponentError(Messages(), e.Number(), e.Added());
    } catch (const SchematicFailure& e) {
        return e.Result();
    } catch (const std::exception& e) {
        return com::ReportInvokeException(e.what());
    }
}

std::shared_ptr<CvoGraphic> GraphicOf(const com::Variant& v) {
    com::Ptr<cvo::ICvGraphic> graphic = ObjectOf<cvo::ICvGraphic>(v);
    return graphic ? std::make_shared<CvoGraphic>(std::move(graphic)) : nullptr;
}

std::shared_ptr<Relation> RelationOf(com::IUnknown& object) {
    if (const com::Ptr<ICvOSCVRelation> own =
            com::Ptr<com::IUnknown>(&object).As<ICvOSCVRelation>())
        return own->NativeRelation();
    const com::Ptr<com::IDispatch> host = com::Ptr<com::IUnknown>(&object).As<com::IDispatch>();
    if (host && HostRelation::Answers(*host)) return std::make_shared<HostRelation>(host);
    return nullptr;
}

com::HResult ToolBase::InitializeWith(std::span<const com::Variant> args) {
    if (args.empty() || args.size() > 2) return com::DISP_E_BADPARAMCOUNT;
    workspace_ = ObjectOf<cvo::ICvWorkspace>(args[0]);
    // An argument that is no workspace leaves both members null and Initialized still runs, so
    // overrides must cope with a null workspace_.
    schematic_ = workspace_ ? std::make_shared<CvoSchematic>(workspace_) : nullptr;
    return Run([&] { Initialized(); });
}

com::HResult ToolBase::InitRelationFrom(const com::Variant& name) {
    return Run([&] {
        if (!workspace_) throw ComponentError(kNoWorkspace);
        com::Variant text;
        Check(com::ChangeType(name, com::VarType::Bstr, text));
        com::Ptr<com::IUnknown> object;
        Check(FindProcedureSetObject(*workspace_, text.Text(), NameMatch::Exact, &object));
        // An unknown name succeeds and leaves the relation set before in place.
        if (!object) return;
        std::shared_ptr<Relation> relation = RelationOf(*object);
        if (!relation)
            Check(com::ReportError(u"CvSpatialTools", u"Type mismatch", com::DISP_E_TYPEMISMATCH));
        SetCurrentRelation(std::move(relation));
        relationObject_ = object;
    });
}

com::HResult ToolBase::GetRelation(com::Variant* out) {
    // A relation set without an object gets one on the first read; keeping it makes later reads
    // return the same object.
    if (!relationObject_ && CurrentRelation()) relationObject_ = RelationObject(CurrentRelation());
    *out = com::Variant::Dispatch(relationObject_);
    return com::S_OK;
}

com::HResult ToolBase::PutRelation(const com::Variant& value) {
    if (value.Object() == nullptr) {
        SetCurrentRelation(nullptr);
        relationObject_.Reset();
        return com::S_OK;
    }
    // Resolved before anything is stored, so a mismatch leaves the previous relation untouched.
    std::shared_ptr<Relation> relation = RelationOf(*value.Object());
    if (!relation)
        return com::ReportError(u"CvSpatialTools", u"Type mismatch", com::DISP_E_TYPEMISMATCH);
    SetCurrentRelation(std::move(relation));
    relationObject_ = com::Ptr<com::IUnknown>(value.Object());
    return com::S_OK;
}

} // namespace vesk::spatial::link
