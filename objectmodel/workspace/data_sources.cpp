// What hosts hand the object model through the workspace: data sources, their
// own procedure and attribute sets, and the library's texts. The tables are
// the process's, so none of these needs a session.
#include "automation/user_sets.h"
#include "cvo/library.h"
#include "data/data_source_object.h"
#include "objectmodel/schema/user_sets.h"
#include "workspace/cv_workspace.h"
#include "workspace/workspace_support.h"

#include <new>

namespace vesk::objectmodel {
namespace {

constexpr std::int32_t kAttributeSetNotFound = 1276;
constexpr std::int32_t kProcedureSetNotFound = 1277;

// A set without object is made later from its name, taken as a class name of
// the closed registry: only a dotted one can name a class there.
bool CanBeMadeFromName(cvo::Text name) {
    const auto dot = name.find(u'.');
    return dot != cvo::Text::npos && dot > 0;
}

com::HResult AddUserSet(schema::UserSetTable& table, com::IDispatch* object, cvo::Text name,
                        std::int32_t notFound) {
    if (object == nullptr && !CanBeMadeFromName(name)) return WorkspaceFailure(notFound);
    table.Register(name, com::Ptr<com::IDispatch>(object));
    return com::S_OK;
}

template <typename List, typename MakeItem>
com::HResult ListOf(const schema::UserSetTable& table, MakeItem make, List** out) {
    if (out == nullptr) return com::E_POINTER;
    auto list = com::Ptr<List>(new (std::nothrow) com::Collection<List>);
    if (!list) return com::E_OUTOFMEMORY;
    for (const std::u16string& name : table.Names())
        list->Add(make(name).Get());
    Give(std::move(list), out);
    return com::S_OK;
}

} // namespace

com::HResult CvWorkspace::LoadString(std::int32_t message, std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = cvo::LoadString(message);
    return com::S_OK;
}

com::HResult CvWorkspace::AddDataSource(com::IUnknown* dataSource, std::int32_t kind,
                                        cvo::Text name) {
    return objectmodel::AddDataSource(cvo::kCvWorkspaceClass, dataSource, kind, name);
}

com::HResult CvWorkspace::AddUserProcedures(com::IDispatch* procedures, cvo::Text name) {
    return AddUserSet(schema::UserSetTable::ProcedureSets(), procedures, name,
                      kProcedureSetNotFound);
}

com::HResult CvWorkspace::AddUserAttributes(com::IDispatch* attributes, cvo::Text name) {
    return AddUserSet(schema::UserSetTable::AttributeSets(), attributes, name,
                      kAttributeSetNotFound);
}

com::HResult CvWorkspace::GetDataSources(cvo::ICvDataSources** out) {
    if (out == nullptr) return com::E_POINTER;
    cvo::ICvDataSources* list = nullptr;
    const com::HResult hr = objectmodel::GetDataSources(&list);
    if (com::Succeeded(hr)) *out = list;
    return hr;
}

com::HResult CvWorkspace::GetUserAttributeSets(cvo::ICvUserAttributeSets** out) {
    return ListOf(schema::UserSetTable::AttributeSets(), cvo::NewUserAttributeSetObject, out);
}

com::HResult CvWorkspace::GetUserProcedureSets(cvo::ICvUserProcedureSets** out) {
    return ListOf(schema::UserSetTable::ProcedureSets(), cvo::NewUserProcedureSetObject, out);
}

com::HResult CvWorkspace::GetDataSource(cvo::Text name, cvo::ICvDataSource** out) {
    if (out == nullptr) return com::E_POINTER;
    cvo::ICvDataSource* found = nullptr;
    const com::HResult hr = objectmodel::GetDataSource(name, &found);
    *out = found;
    return hr;
}

} // namespace vesk::objectmodel
