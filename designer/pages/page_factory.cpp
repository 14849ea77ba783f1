#include "designer/pages/page_factory.h"

#include "designer/pages/property/property_page.h"

#include <array>
#include <utility>

namespace vesk::designer::pages {

namespace {

using Maker = std::unique_ptr<panel::ModelPage> (*)(const PageContext&);

// One row per page, by the name it reports.
constexpr std::array<std::pair<std::u16string_view, Maker>, 1> kPages = {{
    {u"InfoProperty",
     [](const PageContext& c) -> std::unique_ptr<panel::ModelPage> {
         return std::make_unique<property::PropertyPage>(c);
     }},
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
