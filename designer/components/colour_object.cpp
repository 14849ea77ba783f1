#include "designer/components/colour_object.h"

#include "platform/forms/buttons.h"
#include "platform/win/ui_services.h"

namespace vesk::designer {

void ColourObject::Prepare() {
    colour_ = 0;
    selected_ = -1;
}

void ColourObject::SetColor(std::int32_t colour) {
    colour_ = colour & 0xFFFFFF;
}

int ColourObject::Red() const {
    return forms::RgbOf(colour_).red;
}

int ColourObject::Green() const {
    return forms::RgbOf(colour_).green;
}

int ColourObject::Blue() const {
    return forms::RgbOf(colour_).blue;
}

void ColourObject::PickColor(std::int32_t seed, bool) {
    win::ColorRequest request;
    request.owner = owner_;
    // Colour numbers and the picker's colours share one layout: red in the low byte.
    request.initial = static_cast<win::ColorRef>(seed & 0xFFFFFF);
    const auto chosen = win::GetUiServices().ChooseColor(request);
    selected_ = chosen ? static_cast<std::int32_t>(*chosen & 0xFFFFFF) : -1;
    if (selected_ >= 0) colour_ = selected_;
}

} // namespace vesk::designer
