// The preview the panel holds for its host: a graphic type, a filter value, a flag model or a
// pattern model drawn by the engine, as the symbol it draws with its colours, in the engine
// window that adopted the picture box. A name that names nothing, or a model without a symbol
// file, shows an empty picture: no message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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
              std::int32_t fillColour = -1);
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
    void AttachWindow(int window) { picture_.Attach(window); }
    const EnginePicture& Picture() const { return picture_; }

    void ShowGraphicType(std::u16string_view name);
    // The graphic type's picture; the filter value itself changes nothing drawn here.
    void ShowFilterValue(std::u16string_view graphicType, std::u16string_view property,
                         std::u16string_view value);
    void ShowFlagModel(std::u16string_view name);
    void ShowPatternModel(std::u16string_view name);
    // A symbol of the store by name.
    bool ShowSymbol(std::u16string_view name, std::int32_t lineColour = -1,
                    std::int32_t fillColour = -1);

  private:
    SymbolStore& symbols_;
    EnginePicture picture_;
};

} // namespace vesk::designer
