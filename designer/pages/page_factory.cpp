#include "designer/pages/page_factory.h"

#include <array>
#include <utility>

#include "designer/pages/property/property_page.h"
#include "designer/pages/types/document_type_page.h"
#include "designer/pages/types/graphic_type_page.h"
#include "designer/pages/types/user_set_page.h"
#include "designer/pages/workspace/workspace_page.h"

namespace vesk::designer::pages {

namespace {

using Maker = std::unique_ptr<panel::ModelPage> (*)(const PageContext&);

template <typename Page> std::unique_ptr<panel::ModelPage> Make(const PageContext&) {
    return std::make_unique<Page>();
}

template <typename Page> std::unique_ptr<panel::ModelPage> MakeWith(const PageContext& context) {
    return std::make_unique<Page>(context);
}

std::unique_ptr<panel::ModelPage> MakeUserAttribute(const PageContext&) {
    return std::make_unique<UserSetPage>(u"InfoUserAttribute");
}

std::unique_ptr<panel::ModelPage> MakeUserProcedure(const PageContext&) {
    return std::make_unique<UserSetPage>(u"InfoUserProcedure");
}

// One row per page, by the name it reports.
constexpr std::array<std::pair<std::u16string_view, Maker>, 6> kPages = {{
    {u"InfoWorkspace", &Make<WorkspacePage>},
    {u"InfoDocumentType", &MakeWith<DocumentTypePage>},
    {u"InfoGraphicType", &MakeWith<GraphicTypePage>},
    {u"InfoUserAttribute", &MakeUserAttribute},
    {u"InfoUserProcedure", &MakeUserProcedure},
    {u"InfoProperty", &MakeWith<property::PropertyPage>},
}};

} // namespace

std::unique_ptr<panel::ModelPage> MakePage(std::u16string_view infoName,
                                           const PageContext& context) {
    for (const auto& [name, make] : kPages) {
        if (name == infoName) return make(context);
    }
    return nullptr;
}

} // namespace vesk::designer::pages
