// A map command as the map application sees it (its command interface), the one class that
// serves all 61 of them from their table row, and the registry through which a host creates
// them by programmatic identifier ("CvSpatial." and the class name).
#pragma once

#include "platform/com/dispatch.h"
#include "spatial/commands/api.h"
#include "spatial/commands/command_table.h"
#include "spatial/commands/host.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::spatial {

// Members return S_OK or a failure with the thread's error information; an out-value is then
// the empty one (False, 0, empty text).
class VESK_SPATIAL_API ICommand {
  public:
    virtual ~ICommand();
    virtual com::HResult Enabled(bool* out) = 0;
    virtual com::HResult Checked(bool* out) = 0;
    virtual com::HResult Name(std::u16string* out) = 0;
    virtual com::HResult Caption(std::u16string* out) = 0;
    virtual com::HResult Tooltip(std::u16string* out) = 0;
    virtual com::HResult Message(std::u16string* out) = 0;
    virtual com::HResult HelpFile(std::u16string* out) = 0;
    virtual com::HResult HelpContextID(std::int32_t* out) = 0;
    // The picture's handle (see BitmapPng).
    virtual com::HResult Bitmap(std::int32_t* out) = 0;
    virtual com::HResult Category(std::u16string* out) = 0;
    // The host hands itself over; the last one handed over is the one kept.
    virtual com::HResult OnCreate(std::shared_ptr<HostApplication> hook) = 0;
    virtual com::HResult OnClick() = 0;
};

class VESK_SPATIAL_API MapCommand final : public ICommand {
  public:
    // Loads the picture (never fails); nothing else.
    explicit MapCommand(const CommandRow& row);
    const CommandRow& Row() const { return row_; }

    com::HResult Enabled(bool* out) override;
    com::HResult Checked(bool* out) override;
    com::HResult Name(std::u16string* out) override;
    com::HResult Caption(std::u16string* out) override;
    com::HResult Tooltip(std::u16string* out) override;
    com::HResult Message(std::u16string* out) override;
    com::HResult HelpFile(std::u16string* out) override;
    com::HResult HelpContextID(std::int32_t* out) override;
    com::HResult Bitmap(std::int32_t* out) override;
    com::HResult Category(std::u16string* out) override;
    com::HResult OnCreate(std::shared_ptr<HostApplication> hook) override;
    com::HResult OnClick() override;
    // The default interface's one method: what a click runs.
    com::HResult Execute() { return OnClick(); }

  private:
    com::HResult OwnText(std::u16string* out);
    com::HResult SaveWorkspace();
    com::HResult OpenSession();
    com::HResult ExportShapeFile();

    const CommandRow& row_;
    std::int32_t picture_ = 0;
    com::Ptr<com::IDispatch> resources_;
    com::Ptr<com::IDispatch> exporter_; // the link tools' export, made at the first click
};

// The picture of a handle that Bitmap gave from the component's own resources: PNG bytes;
// empty for any other handle.
VESK_SPATIAL_API std::span<const unsigned char> BitmapPng(std::int32_t handle);
// A component string (101 "Save Workspace", 102 "Export ShapeFile", 104 "Cancel").
VESK_SPATIAL_API std::u16string_view ComponentString(std::int16_t id);

inline constexpr char16_t kResourceFinderProgId[] = u"ResCvSpatial22.clsFindResource";

class VESK_SPATIAL_API CommandRegistry {
  public:
    using Factory = std::function<std::unique_ptr<ICommand>()>;
    // False when the identifier is taken.
    bool Add(std::u16string progId, Factory make);
    // nullptr for an identifier nobody registered (matched ignoring case).
    std::unique_ptr<ICommand> Create(std::u16string_view progId) const;
    std::vector<std::u16string> ProgIds() const;

  private:
    std::map<std::u16string, std::pair<std::u16string, Factory>> factories_; // by lower case
};

// Adds the 61 commands, in table order.
VESK_SPATIAL_API void RegisterCommands(CommandRegistry& registry);

} // namespace vesk::spatial
