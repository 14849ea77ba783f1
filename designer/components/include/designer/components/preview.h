// The preview the panel holds for its host: a graphic type, a filter value, a flag model or a
// pattern model drawn by the engine, as the symbol it draws with its colours, in the engine
// window that adopted the picture box. An object without a symbol file is drawn as the shape
// that stands in for it (a circle, a line, its text); a name that names nothing shows an empty
// picture: no message. The last request is drawn again when a window is attached, so a page
// may show its object before its host has a window to draw in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "designer/components/preview_look.h"
#include "designer/components/symbol_extent.h"

namespace vesk::designer {

// One engine window showing one symbol file at a time, fitted to the window.
class EnginePicture {
  public:
    EnginePicture() = default;
    ~EnginePicture();
    EnginePicture(const EnginePicture&) = delete;
    EnginePicture& operator=(const EnginePicture&) = delete;

    // The engine window to draw in (0 detaches).
    void Attach(int window);
    int Window() const { return window_; }
    // Draws the file over the box (with a margin), lines and fills in the colours given (-1:
    // the file's own). False, with the picture emptied, when there is nothing to draw.
    bool Show(const std::filesystem::path& file, const Extent& box, std::int32_t lineColour = -1,
              std::int32_t fillColour = -1, std::int32_t textColour = -1);
    void Clear();
    bool Showing() const { return image_ != nullptr; }

  private:
    int window_ = 0;
    void* space_ = nullptr;
    void* image_ = nullptr;
};

class SymbolStore;

class Preview {
  public:
    explicit Preview(SymbolStore& symbols) : symbols_(symbols) {}
    ~Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Draws the last request in the window (0 detaches).
    void AttachWindow(int window);
    const EnginePicture& Picture() const { return picture_; }

    void ShowGraphicType(std::u16string_view name);
    // The graphic type as it looks for one value of its property.
    void ShowFilterValue(std::u16string_view graphicType, std::u16string_view property,
                         std::u16string_view value);
    void ShowFlagModel(std::u16string_view name);
    void ShowPatternModel(std::u16string_view name);
    // A symbol of the store by name.
    bool ShowSymbol(std::u16string_view name, std::int32_t lineColour = -1,
                    std::int32_t fillColour = -1);

    // The look drawn: the symbol's file when the store has it, else the stand-in shape.
    bool ShowLook(const PreviewLook& look);

  private:
    void Request(std::function<void()> draw);
    std::filesystem::path StandInFile(const PreviewLook& look);

    SymbolStore& symbols_;
    EnginePicture picture_;
    std::function<void()> last_;
    std::filesystem::path scratch_; // the stand-in shapes' files, made on first use
};

} // namespace vesk::designer
