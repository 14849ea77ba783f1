#include "designer/components/preview.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "designer/components/symbol_store.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace vesk::designer {

EnginePicture::~EnginePicture() {
    Attach(0);
}

// Clear has to come first because it still redraws the space that is deleted next. Nothing is
// drawn until Show makes a new space.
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
                         std::int32_t lineColour, std::int32_t fillColour,
                         std::int32_t textColour) {
    Clear();
    if (window_ == 0) return false;
    // The box with a tenth of its size around it, never empty.
    const double w = std::max(box.xmax - box.xmin, 1e-6);
    const double h = std::max(box.ymax - box.ymin, 1e-6);
    // Taking the larger side gives a flat box a margin too: for (-2,0) to (2,0) w is 4 and h 1e-6,
    // so mx is 0.4 and the space spans -2.4 to 2.4 by -0.4 to 0.4.
    const double mx = std::max(w, h) * 0.1;
    if (space_ != nullptr) FDeleteSpace(space_);
    // On white, as the picture would show on paper.
    constexpr int kWhite = 255;
    space_ = FCreateSpace(box.xmin - mx, box.xmax + mx, box.ymin - mx, box.ymax + mx, FWindowNumber,
                          window_, FBackgroundColor, kWhite, 0);
    if (space_ == nullptr) return false;
    const std::u16string name = text::FromUtf8(file.string());
    // The colours given, in (code, value) pairs; the list ends with 0.
    std::pair<int, std::int32_t> set[3];
    // Colour 0 counts as given; only negative ones are left out. With line -1, fill 5 and text 7,
    // set holds the fill and text pairs and n is 2.
    int n = 0;
    for (const auto& [code, colour] : {std::pair{static_cast<int>(FLineColor), lineColour},
                                       std::pair{static_cast<int>(FFillColor), fillColour},
                                       std::pair{static_cast<int>(FTextColor), textColour}})
        if (colour >= 0) set[n++] = {code, colour};
    // The length of a variable argument list is fixed where the call is written, so each count of
    // pairs needs its own call.
    switch (n) {
    case 0:
        image_ = FCreateVectorImage(name.c_str(), space_, 0);
        break;
    case 1:
        image_ = FCreateVectorImage(name.c_str(), space_, set[0].first, set[0].second, 0);
        break;
    case 2:
        image_ = FCreateVectorImage(name.c_str(), space_, set[0].first, set[0].second, set[1].first,
                                    set[1].second, 0);
        break;
    default:
        image_ = FCreateVectorImage(name.c_str(), space_, set[0].first, set[0].second, set[1].first,
                                    set[1].second, set[2].first, set[2].second, 0);
        break;
    }
    FRedrawSpace(space_);
    return image_ != nullptr;
}

Preview::~Preview() {
    // The picture lets go before the files it may have been drawn from are removed.
    picture_.Attach(0);
    if (!scratch_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
}

void Preview::AttachWindow(int window) {
    picture_.Attach(window);
    if (window != 0 && last_) last_();
}

// A draw function must not call Request itself, since that would replace last_ while it is
// running.
void Preview::Request(std::function<void()> draw) {
    last_ = std::move(draw);
    last_();
}

std::filesystem::path Preview::StandInFile(const PreviewLook& look) {
    const std::string text = StandInSymbol(look.standIn, look.text);
    if (text.empty()) return {};
    std::error_code error;
    if (scratch_.empty()) {
        static std::atomic<int> made{0};
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path(error) /
            ("vesk-preview-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        // Tests error before create_directories reuses it. That call also gives false for a folder
        // that already exists, so a leftover one is not taken over; scratch_ stays empty and the
        // next call tries the next number.
        if (error || !std::filesystem::create_directories(folder, error) || error) return {};
        scratch_ = folder;
    }
    // One file per shape and text: the engine keeps a symbol it has read by its file's name.
    std::string key;
    // Decimal code units keep characters such as a slash out of the file name: the pattern text
    // "A1" gives "shape3_65_49_.CGM".
    for (const char16_t c : look.text)
        key += std::to_string(static_cast<unsigned>(c)) + "_";
    const std::filesystem::path file =
        scratch_ / ("shape" + std::to_string(static_cast<int>(look.standIn)) + "_" + key + ".CGM");
    if (std::filesystem::exists(file, error)) return file;
    // Written under another name and renamed once complete, because a file found under the final
    // name is used as it is.
    const std::filesystem::path aside = file.string() + ".new";
    {
        std::ofstream out(aside, std::ios::binary);
        out << text;
        if (!out.flush()) return {};
    }
    std::filesystem::rename(aside, file, error);
    return error ? std::filesystem::path() : file;
}

bool Preview::ShowLook(const PreviewLook& look) {
    // A text drawn in the line's colour when it has none of its own.
    const std::int32_t textColour = look.textColour >= 0 ? look.textColour : look.line;
    if (!look.symbol.empty() && !SymbolStore::IsBuiltIn(look.symbol) &&
        symbols_.Contains(look.symbol)) {
        const auto text = symbols_.Read(look.symbol);
        if (const auto box = text ? SymbolExtent(*text) : std::nullopt)
            return picture_.Show(symbols_.PathOf(look.symbol), *box, look.line, look.fill,
                                 textColour);
    }
    const std::filesystem::path file = StandInFile(look);
    const auto box =
        file.empty() ? std::nullopt : SymbolExtent(StandInSymbol(look.standIn, look.text));
    if (!box) {
        picture_.Clear();
        return false;
    }
    return picture_.Show(file, *box, look.line, look.fill, textColour);
}

bool Preview::ShowSymbol(std::u16string_view name, std::int32_t lineColour,
                         std::int32_t fillColour) {
    PreviewLook look;
    look.symbol = name;
    look.line = lineColour;
    look.fill = fillColour;
    // Set directly rather than through Request, which would not hand back ShowLook's result.
    last_ = [this, look] { ShowLook(look); };
    return ShowLook(look);
}

void Preview::ShowGraphicType(std::u16string_view name) {
    // The closure outlives the view, so it holds a copy of the name. The look is read anew at each
    // run, so a redraw follows changes to the type.
    Request([this, n = std::u16string(name)] { ShowLook(LookOfGraphicType(n)); });
}

void Preview::ShowFilterValue(std::u16string_view graphicType, std::u16string_view property,
                              std::u16string_view value) {
    Request([this, t = std::u16string(graphicType), p = std::u16string(property),
             v = std::u16string(value)] { ShowLook(LookOfFilterValue(t, p, v)); });
}

void Preview::ShowFlagModel(std::u16string_view name) {
    Request([this, n = std::u16string(name)] { ShowLook(LookOfFlagModel(n)); });
}

void Preview::ShowPatternModel(std::u16string_view name) {
    Request([this, n = std::u16string(name)] { ShowLook(LookOfPatternModel(n)); });
}

} // namespace vesk::designer
