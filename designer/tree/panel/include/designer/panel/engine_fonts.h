// The fonts a font row offers: the engine's font table, numbered as the engine numbers it.
#pragma once

#include "designer/components/font_object.h"
#include "designer/panel/panel_sources.h"

namespace vesk::designer::panel {

class EngineFonts final : public FontList {
  public:
    std::int32_t FontCount() override { return fonts_.FontCount(); }
    std::u16string FontName(std::int32_t number) override { return fonts_.FontName(number); }
    std::int32_t FontIndex(std::u16string_view name) override { return fonts_.FontIndex(name); }

  private:
    FontObject fonts_;
};

} // namespace vesk::designer::panel
