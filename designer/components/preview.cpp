#include "designer/components/preview.h"

#include <algorithm>

#include "designer/components/symbol_store.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace vesk::designer {
namespace {

// The symbol name and colours an engine object draws with; an empty name when it has none.
struct Look {
    std::u16string symbol;
    std::int32_t line = -1;
    std::int32_t fill = -1;
};

template <class Getter> Look LookOf(void* object, Getter get) {
    Look look;
    if (object == nullptr) return look;
    FEventParameter value{};
    if (get(object, FSymbol, &value) == 1 && value.kind == 3 && value.text != nullptr)
        look.symbol = value.text;
    value = {};
    if (get(object, FLineColor, &value) == 1 && value.kind == 1) look.line = value.integer;
    value = {};
    if (get(object, FFillColor, &value) == 1 && value.kind == 1) look.fill = value.integer;
    return look;
}

} // namespace

EnginePicture::~EnginePicture() {
    Attach(0);
}

void EnginePicture::Attach(int window) {
    Clear();
    if (space_ != nullptr) FDeleteSpace(space_);
    space_ = nullptr;
    window_ = window;
}

void EnginePicture::Clear() {
    if (image_ != nullptr) FDeleteVectorImage(image_);
    image_ = nullptr;
    if (space_ != nullptr) FRedrawSpace(space_);
}

bool EnginePicture::Show(const std::filesystem::path& file, const Extent& box,
                         std::int32_t lineColour, std::int32_t fillColour) {
    Clear();
    if (window_ == 0) return false;
    // The box with a tenth of its size around it, never empty.
    const double w = std::max(box.xmax - box.xmin, 1e-6);
    const double h = std::max(box.ymax - box.ymin, 1e-6);
    const double mx = std::max(w, h) * 0.1;
    if (space_ != nullptr) FDeleteSpace(space_);
    space_ = FCreateSpace(box.xmin - mx, box.xmax + mx, box.ymin - mx, box.ymax + mx, FWindowNumber,
                          window_, 0);
    if (space_ == nullptr) return false;
    const std::u16string name = text::FromUtf8(file.string());
    if (lineColour >= 0 && fillColour >= 0)
        image_ = FCreateVectorImage(name.c_str(), space_, FLineColor, lineColour, FFillColor,
                                    fillColour, 0);
    else if (lineColour >= 0)
        image_ = FCreateVectorImage(name.c_str(), space_, FLineColor, lineColour, 0);
    else
        image_ = FCreateVectorImage(name.c_str(), space_, 0);
    FRedrawSpace(space_);
    return image_ != nullptr;
}

bool Preview::ShowSymbol(std::u16string_view name, std::int32_t lineColour,
                         std::int32_t fillColour) {
    if (name.empty() || SymbolStore::IsBuiltIn(name) || !symbols_.Contains(name)) {
        picture_.Clear();
        return false;
    }
    const auto text = symbols_.Read(name);
    const auto box = text ? SymbolExtent(*text) : std::nullopt;
    if (!box) {
        picture_.Clear();
        return false;
    }
    return picture_.Show(symbols_.PathOf(name), *box, lineColour, fillColour);
}

void Preview::ShowGraphicType(std::u16string_view name) {
    const std::u16string z(name);
    const Look look = LookOf(FGetObjectByName(F_GROUP_TYPE, z.c_str()), FGetGroupAttribute);
    ShowSymbol(look.symbol, look.line, look.fill);
}

void Preview::ShowFilterValue(std::u16string_view graphicType, std::u16string_view,
                              std::u16string_view) {
    ShowGraphicType(graphicType);
}

void Preview::ShowFlagModel(std::u16string_view name) {
    const std::u16string z(name);
    const Look look =
        LookOf(FGetObjectByName(F_FLAG_MODEL_TYPE, z.c_str()), FGetFlagModelAttribute);
    ShowSymbol(look.symbol, look.line, look.fill);
}

void Preview::ShowPatternModel(std::u16string_view name) {
    const std::u16string z(name);
    const Look look =
        LookOf(FGetObjectByName(F_PATTERN_MODEL_TYPE, z.c_str()), FGetPatternModelAttribute);
    ShowSymbol(look.symbol, look.line, look.fill);
}

} // namespace vesk::designer
