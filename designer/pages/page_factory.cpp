/*
 * Creates the panel page that belongs to an information name. MakePage looks the name up in a
 * constant table, whose entries point to small maker functions with one common signature; these
 * differ only in what they hand to the page's constructor: nothing, the workspace, the whole
 * context or a fixed name.
 */
#include "designer/pages/page_factory.h"

#include "designer/pages/behaviour/behaviour_page.h"

#include <utility>

#include "designer/pages/attribute/attribute_page.h"
#include "designer/pages/data/data_source_page.h"
#include "designer/pages/models/association_pages.h"
#include "designer/pages/models/model_pages.h"
#include "designer/pages/property/property_page.h"
#include "designer/pages/types/document_type_page.h"
#include "designer/pages/types/graphic_type_page.h"
#include "designer/pages/types/user_set_page.h"
#include "designer/pages/workspace/workspace_page.h"

namespace vesk::designer::pages {

namespace {

using Maker = std::unique_ptr<panel::ModelPage> (*)(const PageContext&);

// The context is accepted but unused, so that pages with a default constructor fit the Maker
// signature.
template <typename Page> std::unique_ptr<panel::ModelPage> Make(const PageContext&) {
    return std::make_unique<Page>();
}

// A page that reads the workspace being edited.
template <typename Page> std::unique_ptr<panel::ModelPage> MakeOver(const PageContext& context) {
    // The model pages keep this as a callable and run it at each use, so they work with the
    // workspace it answers at that moment.
    return std::make_unique<Page>(context.workspace);
}

template <typename Page> std::unique_ptr<panel::ModelPage> MakeWith(const PageContext& context) {
    return std::make_unique<Page>(context);
}

// User attributes and user procedures share one page class and differ in the name passed here,
// which matches the name in the table.
std::unique_ptr<panel::ModelPage> MakeUserAttribute(const PageContext&) {
    return std::make_unique<UserSetPage>(u"InfoUserAttribute");
}

std::unique_ptr<panel::ModelPage> MakeUserProcedure(const PageContext&) {
    return std::make_unique<UserSetPage>(u"InfoUserProcedure");
}

// One row per page, by the name it reports.
constexpr std::pair<std::u16string_view, Maker> kPages[] = {
    {u"InfoWorkspace", &Make<WorkspacePage>},
    {u"InfoDocumentType", &MakeWith<DocumentTypePage>},
    {u"InfoGraphicType", &MakeWith<GraphicTypePage>},
    {u"InfoUserAttribute", &MakeUserAttribute},
    {u"InfoUserProcedure", &MakeUserProcedure},
    {u"InfoBehavior",
     [](const PageContext& c) -> std::unique_ptr<panel::ModelPage> {
         return std::make_unique<behaviour::BehaviourPage>(c.workspace);
     }},
    {u"InfoDataSource", &MakeWith<DataSourcePage>},
    {u"InfoFlagModel", &MakeOver<models::FlagModelPage>},
    {u"InfoPatternModel", &MakeOver<models::PatternModelPage>},
    {u"InfoAssociatedProperty", &Make<models::AssociatedPropertyPage>},
    {u"InfoAssociatedUserData", &Make<models::AssociatedUserDataPage>},
    {u"InfoAttribute", &MakeWith<attribute::AttributePage>},
    {u"InfoProperty", &MakeWith<property::PropertyPage>},
};

} // namespace

std::unique_ptr<panel::ModelPage> MakePage(std::u16string_view infoName,
                                           const PageContext& context) {
    // Names are compared exactly, including letter case: "InfoFlagModel" finds its page,
    // "infoflagmodel" does not. The flag and pattern names are also spelled out as constants
    // beside their pages, so change both together.
    for (const auto& [name, make] : kPages) {
        if (name == infoName) return make(context);
    }
    // An unknown name is not an error here; the caller gets null and must test for it.
    return nullptr;
}

} // namespace vesk::designer::pages
