/*
 * Routes a pressed panel button to the page's optional IInformationExt handlers; only deletion is
 * confirmed first and marks the model modified here.
 */
#include "designer/panel/panel_buttons.h"

#include "designer/strings/caption_table.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::panel {

void PressPanelButton(PanelButton button, IInformation* page, Application& application,
                      std::uint32_t owner) {
    // A null page also casts to null, so the press is ignored.
    auto* buttons = dynamic_cast<IInformationExt*>(page);
    if (buttons == nullptr) return;
    switch (button) {
    case PanelButton::Add:
        buttons->ClickOnAdd();
        return;
    case PanelButton::Edit:
        buttons->ClickOnEdit();
        return;
    case PanelButton::Flag:
        buttons->ClickOnFlag();
        return;
    case PanelButton::Delete:
        if (win::MessageBox(owner, CaptionTable()(caption::AreYouSure), u"CvDesigner2.2",
                            win::MB_YESNO) != win::IDYES)
            return;
        // If this throws, the model is not marked modified.
        buttons->ClickOnDelete();
        application.SetModified(true);
        return;
    }
}

} // namespace vesk::designer::panel
