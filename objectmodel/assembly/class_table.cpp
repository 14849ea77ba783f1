/*
 * Registers the library's creatable COM classes and takes them back. A constant table pairs each
 * class name and identifier with a function that makes an object, the rows for collections being
 * generated from collections.def. RegisterClasses goes through the table and then has
 * RegisterTypeClasses add the schema's classes. A failure at either stage runs UnregisterClasses
 * over the whole set and returns the failing code.
 */
#include "class_table.h"

#include "automation/registration.h"
#include "commands/named_command.h"
#include "cvo/collections.h"
#include "cvo/enums.h"
#include "cvo/workspace.h"
#include "data/data_source_object.h"
#include "document_object.h"
#include "effects/models.h"
#include "graphic_factories.h"
#include "objects/views/view_objects.h"
#include "platform/com/registry.h"
#include "value_classes.h"
#include "workspace/cv_workspace.h"

#include <new>
#include <string>

namespace vesk::cvo {

namespace {

struct ClassRow {
    const char16_t* name; // "CvPoint": identifiers "CVO.CvPoint.2.2" and "CVO.CvPoint"
    // Unregistering goes by this identifier alone, so no two rows may share one.
    com::Guid clsid;
    // A plain function pointer, so the result type must be exactly IUnknown*. Factories that
    // return a more specific pointer are wrapped in a lambda that converts it; those that already
    // return IUnknown* can stand in the table directly.
    com::IUnknown* (*create)();
};

// Returns null when memory runs out, since the allocation does not throw and the casts keep a null
// pointer null. The conversion to IUnknown goes through the collection's own interface.
template <typename Coll> com::IUnknown* NewCollection() {
    return static_cast<Coll*>(new (std::nothrow) com::Collection<Coll>);
}

// Constant-initialised: the library registers these while it is being loaded.
constexpr ClassRow kClasses[] = {
    {u"CvPoint", kCvPointClass, []() -> com::IUnknown* { return NewPoint(); }},
    {u"CvUserData", kCvUserDataClass, []() -> com::IUnknown* { return NewUserData(); }},
    {u"CvName", kCvNameClass, []() -> com::IUnknown* { return NewName(); }},
    {u"CvParameter", kCvParameterClass, []() -> com::IUnknown* { return NewParameter(); }},
    {u"CvValues", kCvValuesClass, []() -> com::IUnknown* { return NewValues(); }},
    {u"CvWorkspace", kCvWorkspaceClass,
     []() -> com::IUnknown* { return objectmodel::NewWorkspace(); }},
    {u"CvDataSource", kCvDataSourceClass,
     []() -> com::IUnknown* { return objectmodel::CreateDataSourceObject(); }},
    {u"CvCommand", kCvCommandClass,
     []() -> com::IUnknown* { return objectmodel::commands::NewNamedCommand(); }},
    {u"CvDocument", kCvDocumentClass, []() -> com::IUnknown* { return NewEmptyDocument(); }},
    {u"CvView", kCvViewClass, objectmodel::views::NewEmptyView},
    {u"CvLegend", kCvLegendClass, objectmodel::views::NewEmptyLegend},
    {u"CvSymbol", kCvSymbolClass, objectmodel::views::NewEmptySymbol},
    {u"CvRasterImage", kCvRasterImageClass, objectmodel::views::NewEmptyRasterImage},
    {u"CvVectorImage", kCvVectorImageClass, objectmodel::views::NewEmptyVectorImage},
    {u"CvGraphic", kCvGraphicClass, []() { return NewEmptyGraphicObject(0); }},
    {u"CvNode", kCvNodeClass, []() { return NewEmptyGraphicObject(cvGraphicNode); }},
    {u"CvNodeOnLink", kCvNodeOnLinkClass,
     []() { return NewEmptyGraphicObject(cvGraphicNodeOnLink); }},
    {u"CvLink", kCvLinkClass, []() { return NewEmptyGraphicObject(cvGraphicLink); }},
    {u"CvSubLink", kCvSubLinkClass, []() { return NewEmptyGraphicObject(cvGraphicSubLink); }},
    {u"CvDrawing", kCvDrawingClass, []() { return NewEmptyGraphicObject(cvGraphicDrawing); }},
    {u"CvFlag", kCvFlagClass, NewEmptyFlag},
    {u"CvPole", kCvPoleClass, NewEmptyPole},
    {u"CvFlagModel", kCvFlagModelClass, []() -> com::IUnknown* { return NewEmptyFlagModel(); }},
    {u"CvPatternModel", kCvPatternModelClass,
     []() -> com::IUnknown* { return NewEmptyPatternModel(); }},
#define VESK_CVO_COLLECTION(Class, Item) {u"" #Class, k##Class##Class, NewCollection<I##Class>},
#include "cvo/collections.def"
#undef VESK_CVO_COLLECTION
};

} // namespace

com::HResult RegisterClasses() {
    for (const ClassRow& row : kClasses) {
        const std::u16string independent = u"CVO." + std::u16string(row.name);
        const com::HResult hr =
            com::RegisterClass({row.clsid, independent + u".2.2", independent, row.create});
        if (com::Failed(hr)) {
            // Also covers rows not reached yet and the schema's classes, so unregistering has to
            // accept classes that were never registered. The code returned is still that of the
            // row that failed.
            UnregisterClasses();
            return hr;
        }
    }
    // The schema's classes (types, attributes, properties, filters, behaviours...).
    const com::HResult hr = RegisterTypeClasses();
    // By now every row of the table is registered, so a failure here has to take those back too.
    if (com::Failed(hr)) UnregisterClasses();
    return hr;
}

// Undoes the two stages in reverse order.
void UnregisterClasses() {
    UnregisterTypeClasses();
    for (const ClassRow& row : kClasses)
        com::UnregisterClass(row.clsid);
}

} // namespace vesk::cvo
