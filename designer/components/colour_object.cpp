#include "designer/components/colour_object.h"

#include "designer/components/engine_palette.h"
#include "platform/forms/buttons.h"
#include "platform/win/ui_services.h"

namespace vesk::designer {

void ColourObject::Prepare() {
    colour_ = 0;
    selected_ = -1;
}

void ColourObject::SetColor(std::int32_t colour) {
    colour_ = colour;
}

int ColourObject::Red() const {
    return EngineColourRgb(colour_).red;
}

int ColourObject::Green() const {
    return EngineColourRgb(colour_).green;
}

int ColourObject::Blue() const {
    return EngineColourRgb(colour_).blue;
}

void ColourObject::PickColor(std::int32_t seed, bool) {
    const forms::Rgb seeded = seed >= 0 ? EngineColourRgb(seed) : forms::Rgb{255, 255, 255};
    win::ColorRequest request;
    request.owner = owner_;
    // The picker's colours and forms colour numbers share one layout: red in the low byte.
    request.initial =
        static_cast<win::ColorRef>(forms::ColourNumber(seeded.red, seeded.green, seeded.blue));
    const auto chosen = win::GetUiServices().ChooseColor(request);
    if (!chosen) {
        selected_ = -1;
        return;
    }
    const forms::Rgb rgb = forms::RgbOf(static_cast<std::int32_t>(*chosen & 0xFFFFFF));
    // A colour left as it was keeps its number, one outside the palette included.
    selected_ = seed >= 0 && rgb == seeded ? seed : EngineColourIndex(rgb);
    colour_ = selected_;
}

} // namespace vesk::designer
