// What the link tools use of the schematic side, kept narrow: graphics with their names and
// user data, the workspace's graphic types, views and selection. The automation objects are
// wired to it in cvo_schematic.h; tests give an in-memory stand-in. Failures of the object
// model are thrown as SchematicFailure.
#pragma once

#include "platform/com/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::spatial::link {

inline constexpr std::int32_t kGraphicNodeOnLink = 1998;
inline constexpr std::int32_t kGraphicSubLink = 1999;
inline constexpr std::int32_t kGraphicLink = 2004;
inline constexpr std::int32_t kGraphicNode = 2006;
inline constexpr std::int32_t kGraphicDrawing = 2008;

// A failed call of the object model, with its result; its error information stays installed.
class SchematicFailure : public std::runtime_error {
  public:
    explicit SchematicFailure(com::HResult hr)
        : std::runtime_error("object model call failed"), hr_(hr) {}
    com::HResult Result() const { return hr_; }

  private:
    com::HResult hr_;
};

class Graphic {
  public:
    virtual ~Graphic() = default;
    virtual std::u16string TypeName() const = 0;
    virtual std::u16string Name() const = 0;
    virtual std::u16string DocumentName() const = 0;
    // The value under the user data's name as text ("" when none).
    virtual std::u16string UserData(std::u16string_view key) const = 0;
    virtual void SetUserData(std::u16string_view key, std::u16string_view value) = 0;
    virtual void Select() = 0;
    virtual void Refresh() = 0;
};

using GraphicPtr = std::shared_ptr<Graphic>;

class Schematic {
  public:
    virtual ~Schematic() = default;
    // The model's graphic types in the model's order.
    virtual std::vector<std::u16string> GraphicTypeNames() const = 0;
    virtual bool HasGraphicType(std::u16string_view name) const = 0;
    // The graphics of the type in every open document.
    virtual std::vector<GraphicPtr> GraphicsOfType(std::u16string_view name) const = 0;
    // The document of the active view; nullopt when no view is active.
    virtual std::optional<std::u16string> ActiveDocumentName() const = 0;
    virtual void UnselectAll() = 0;
    // The selected graphics of the active view, or of every view.
    virtual std::vector<GraphicPtr> SelectedGraphics(bool activeViewOnly) const = 0;
    // Fits the selection in the first view of every open document.
    virtual void FitSelectionInFirstViews() = 0;
    // Changes whenever documents open, close or are read again: what was learnt of their
    // graphics is then stale.
    virtual std::uint64_t Generation() const = 0;
};

} // namespace vesk::spatial::link
