// Switches a property's status and label display, and offers both as a popup menu on a
// legend entry: the menu's items run this set's procedures by name.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/dispatch.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::tools {

// The popup's command text spells this name again in kProcedurePrefix; change both together.
inline constexpr char16_t kPropertyManagementProgId[] = u"CvToolsComp.CvPropertyManagement";

// Holds one workspace, one event subscription and the popup's settings. Methods are also called by
// name through Table, so renaming ToggleStatus or ToggleDisplayMode means changing the table and
// PopupText as well.
class PropertyManagement final : public com::DispatchObject<PropertyManagement, com::IDispatch> {
  public:
    ~PropertyManagement() override;
    static const com::DispatchTable<PropertyManagement>& Table();

    // May be called again: the old workspace is unsubscribed first. Null detaches.
    void Initialize(com::Ptr<cvo::ICvWorkspace> workspace);
    com::HResult ToggleStatus(std::u16string_view type, std::u16string_view property);
    com::HResult ToggleStatus_IsChecked(std::u16string_view type, std::u16string_view property,
                                        bool* out);
    com::HResult ToggleStatus_IsEnabled(std::u16string_view type, std::u16string_view property,
                                        bool* out);
    // Flips between hidden and shown; displayPropertyValue has an effect only when the label was
    // hidden.
    com::HResult ToggleDisplayMode(std::u16string_view type, std::u16string_view property,
                                   bool displayPropertyValue = false);
    com::HResult ToggleDisplayMode_IsChecked(std::u16string_view type, std::u16string_view property,
                                             bool* out);
    // Makes no lookup, so the answer is true even for an unknown property.
    bool ToggleDisplayMode_IsEnabled() const { return true; }
    com::HResult ExecutePopupMenu(std::u16string_view type, std::u16string_view property,
                                  std::u16string_view commandNameDisplay = {},
                                  std::u16string_view commandNameEnabled = {});
    void StartPopupMenuOnClickOnProperty(std::u16string_view commandNameDisplay = {},
                                         std::u16string_view commandNameEnabled = {},
                                         std::int32_t mouseClick = 1);
    // Clears the flag only. The subscription, captions and click number stay, and ExecutePopupMenu
    // still works when called directly.
    void StopPopupMenuOnClickOnProperty() { popupOn_ = false; }

    // The popup's parameter text; empty when a name would add items of its own.
    static std::u16string PopupText(std::u16string_view enabledCaption,
                                    std::u16string_view displayCaption, std::u16string_view type,
                                    std::u16string_view property, bool withStatus);

    com::HResult OnClickOnProperty(std::int32_t click, cvo::ICvProperty* property);

    // Even when true, the status item appears only for discrete and bounded properties.
    bool popupWithStatus = true;
    // Whether showing a label hides the others of its group in the same place.
    bool autoUndisplay = true;
    std::u16string commandNameDisplay = u"Display Label";
    std::u16string commandNameEnabled = u"Property Enabled";

  private:
    class Sink;
    com::Ptr<cvo::ICvProperty> Find(std::u16string_view type, std::u16string_view property);
    void HideSamePlace(cvo::ICvProperty* shown);
    void RedrawActiveView(bool refreshLegend);
    void StopFollowing();

    com::Ptr<cvo::ICvWorkspace> workspace_;
    // Zero while there is no subscription.
    std::uint32_t cookie_ = 0;
    bool popupOn_ = false;
    // Compared with a click only while popupOn_ is true.
    std::int32_t popupClick_ = 0;
    com::Ptr<cvo::ICvCommand> popup_;
};

} // namespace vesk::tools
