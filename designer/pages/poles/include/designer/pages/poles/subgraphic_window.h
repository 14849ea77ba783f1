// The sub-graphic window without widgets: the host of the sub-graphic page of one sub-symbol of
// a graphic type or a property filter, with a panel and a preview of its own, laid out by its
// size. When it shuts (OK or the close box) the page that opened it saves only an edit that is
// still open there, and then shows itself again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "designer/components/preview.h"
#include "designer/pages/poles/window_layout.h"
#include "designer/panel/control_manager.h"
#include "platform/com/unknown.h"

namespace vesk::designer::pages::poles {

// What owns the sub-symbol.
enum class OwnerKind : std::int16_t { GraphicType = 0, PropertyFilter = 1 };

// The page a sub-graphic window shows.
class SubGraphicWindowPage {
  public:
    virtual ~SubGraphicWindowPage() = default;
    // The page as the panel drives it.
    virtual panel::IInformation& Information() = 0;
    virtual void Init(panel::IContainer& container, com::Ptr<com::IUnknown> owner,
                      std::u16string subSymbol, OwnerKind kind) = 0;
};

// True when the panel has an editor open whose text differs from its cell: an edit that
// would be lost.
bool EditPending(panel::ControlManager& manager);

class SubGraphicWindow final : public panel::IContainer, public panel::HostForm {
  public:
    using PageMaker = std::function<std::unique_ptr<SubGraphicWindowPage>()>;
    // The opener's panel lends the window its application, workspace, fonts and symbols.
    SubGraphicWindow(panel::ControlManager& opener, PageMaker makePage);
    ~SubGraphicWindow() override;

    // Set before the window loads.
    void SetObjet(com::Ptr<com::IUnknown> owner) { owner_ = std::move(owner); }
    void SetSymbName(std::u16string name) { subSymbol_ = std::move(name); }
    void SetForW(OwnerKind kind) { kind_ = kind; }
    void SetCurInfo(panel::IInformation* caller) { caller_ = caller; }

    // Makes the panel, the preview and the page and shows the page on its first tab.
    void Load();
    // OK and the close box alike.
    void Unload();
    bool Loaded() const { return page_ != nullptr; }

    // The window's size changed: one layout pass; Snapped asks the binding to set the outer size
    // it gives.
    SubGraphicLayout SizeChanged(const WindowSize& size);
    const SubGraphicPlaces& Places() const { return places_; }

    std::u16string Caption() const;
    std::u16string FrameCaption() const;
    std::u16string OkCaption() const;
    panel::IInformation* Page() const { return page_ ? &page_->Information() : nullptr; }
    Preview* PreviewObject() const { return preview_.get(); }
    // The engine window the preview draws in (0: none), from the binding.
    void SetPictureWindow(int window);

    // IContainer.
    void Refresh(std::u16string_view) override {}
    panel::ControlManager& CtrlManager() override;
    forms::Button* BtnAdd() override { return nullptr; }
    forms::Button* BtnDelete() override { return nullptr; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override;

    // HostForm.
    void SetEnabled(bool) override {}
    void Focus() override {}
    std::uint32_t Handle() override { return 0; }
    // The binding asks to be told of snapped sizes.
    std::function<void(std::int32_t outerWidth, std::int32_t outerHeight)> snap;

  private:
    panel::ControlManager& opener_;
    PageMaker makePage_;
    com::Ptr<com::IUnknown> owner_;
    std::u16string subSymbol_;
    OwnerKind kind_ = OwnerKind::GraphicType;
    panel::IInformation* caller_ = nullptr;
    SubGraphicPlaces places_;
    WindowSize size_{kSubGraphicClientWidth, kSubGraphicClientHeight, kSubGraphicClientWidth,
                     kSubGraphicClientHeight, false};
    std::unique_ptr<panel::ControlManager> manager_;
    std::unique_ptr<Preview> preview_;
    int pictureWindow_ = 0;
    std::unique_ptr<SubGraphicWindowPage> page_;
};

} // namespace vesk::designer::pages::poles
