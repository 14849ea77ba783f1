// What the panel reads besides its page: the workspace's defaults and names for the lists it
// fills, and the fonts a font row offers. panel/cvo reads them from the object model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer::panel {

class PanelWorkspace {
  public:
    virtual ~PanelWorkspace() = default;
    // The workspace's value of a colour effect, as a colour number.
    virtual std::int32_t DefaultColour(std::int32_t effect) = 0;
    // Names in collection order.
    virtual std::vector<std::u16string> DataSourceNames() = 0;
    virtual std::vector<std::u16string> PatternModelNames() = 0;
    virtual std::vector<std::u16string> FlagModelNames() = 0;
};

// Fonts numbered from 1.
class FontList {
  public:
    virtual ~FontList() = default;
    virtual std::int32_t FontCount() = 0;
    virtual std::u16string FontName(std::int32_t number) = 0;
    // -1 for a name the list does not hold.
    virtual std::int32_t FontIndex(std::u16string_view name) = 0;
};

} // namespace vesk::designer::panel
