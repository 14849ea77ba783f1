// The pole window without widgets: the host of the pole page of one graphic type and flag model,
// with a panel of its own. It answers the page as its container and tells the page that opened
// it to show itself again after each edit and when Close (or Escape) shuts it; the close box
// shuts it without that. The Qt binding shows it modally.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cvo/types.h"
#include "designer/pages/poles/window_layout.h"
#include "designer/panel/control_manager.h"

namespace vesk::designer::pages::poles {

// The page a pole window shows.
class PoleWindowPage {
  public:
    virtual ~PoleWindowPage() = default;
    // The page as the panel drives it.
    virtual panel::IInformation& Information() = 0;
    virtual void Init(panel::IContainer& container, com::Ptr<cvo::ICvGraphicType> graphicType,
                      std::u16string flagModel) = 0;
};

class PoleWindow final : public panel::IContainer, public panel::HostForm {
  public:
    using PageMaker = std::function<std::unique_ptr<PoleWindowPage>()>;
    // The opener's panel lends the window its application, workspace, fonts and symbols.
    PoleWindow(panel::ControlManager& opener, PageMaker makePage);
    ~PoleWindow() override;

    // What the window edits and whom it reports to; kept until the window unloads.
    void Init(com::Ptr<cvo::ICvGraphicType> graphicType, std::u16string flagModel,
              panel::IInformation* caller);
    // Makes the panel and the page and shows the page on its first tab.
    void Load();
    // The Close button and Escape: the opener shows itself again, then the window unloads.
    void Close();
    // However the window shuts: releases the page, the panel and what Init gave.
    void Unload();
    bool Loaded() const { return page_ != nullptr; }

    std::u16string Caption() const;
    std::u16string CloseCaption() const;
    const PoleWindowPlaces& Places() const { return places_; }
    panel::IInformation* Page() const { return page_ ? &page_->Information() : nullptr; }

    // IContainer.
    void Refresh(std::u16string_view name) override;
    panel::ControlManager& CtrlManager() override;
    forms::Button* BtnAdd() override { return nullptr; }
    forms::Button* BtnDelete() override { return nullptr; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override;

    // HostForm: the Qt binding forwards these to its dialog.
    void SetEnabled(bool) override {}
    void Focus() override {}
    std::uint32_t Handle() override { return 0; }

  private:
    panel::ControlManager& opener_;
    PageMaker makePage_;
    PoleWindowPlaces places_;
    com::Ptr<cvo::ICvGraphicType> graphicType_;
    std::u16string flagModel_;
    panel::IInformation* caller_ = nullptr;
    // The window's own panel, from creation to destruction, so that widgets can bind to it.
    std::unique_ptr<panel::ControlManager> manager_;
    std::unique_ptr<PoleWindowPage> page_;
};

} // namespace vesk::designer::pages::poles
