// The model tree window as the container of its pages: it owns the panel manager, gives the
// pages its panel buttons and its refresh, and keeps one page of each kind. A kind whose page
// is not built yet has a placeholder page that shows the object's name and page, read-only.
#pragma once

#include "designer/panel/application.h"
#include "designer/panel/control_manager.h"
#include "designer/panel/page_contracts.h"
#include "designer/panel/table_page.h"
#include "pages.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

namespace vesk::designer::tree {

class TreeWindow;

using ModelPage = panel::ModelPage;

class PlaceholderPage final : public ModelPage, private panel::RowStore {
  public:
    explicit PlaceholderPage(Page page);

    void Init(panel::IContainer& container, const PageArgs& args) override;
    void Save() override {}
    void Display() override { table_.Display(); }
    panel::Editor SetEdtControl(int) override { return panel::Editor::None; }
    panel::Editor GetEdtControl(int) override { return panel::Editor::None; }
    void clickOnExtBtn(int) override {}
    std::u16string InfoName() const override { return table_.InfoName(); }
    void InitTab(std::u16string_view tabKey) override { table_.InitTab(tabKey); }

  private:
    std::u16string Read(std::u16string_view caption) override;
    void Write(std::u16string_view, std::u16string_view) override {}

    panel::TablePage table_;
    std::map<std::u16string, std::u16string, std::less<>> values_;
};

class PanelHost final : public PageSet, public panel::IContainer {
  public:
    explicit PanelHost(panel::Application& application);

    // The window whose buttons and refresh the pages reach.
    void Attach(TreeWindow& window) { window_ = &window; }
    // Gives a kind its own page in place of the placeholder.
    void SetPage(Page page, std::unique_ptr<ModelPage> object);
    ModelPage& PageOf(Page page) { return *pages_[static_cast<std::size_t>(page)]; }

    // The pages as the window uses them.
    void Init(Page page, const PageArgs& args) override;
    void Save(Page page) override;
    bool HasButtons(Page page) const override;
    void ClickOnAdd(Page page) override;
    void ClickOnEdit(Page page) override;
    void ClickOnDelete(Page page) override;
    void ClickOnFlag(Page page) override;
    void HideEditors() override;
    void SetHelpContext(int help) override { manager_.grid.SetHelpContext(help); }

    // The container the pages call.
    void Refresh(std::u16string_view name) override;
    panel::ControlManager& CtrlManager() override { return manager_; }
    forms::Button* BtnAdd() override;
    forms::Button* BtnDelete() override;
    forms::Button* BtnEdit() override;
    forms::Button* BtnAddFlag() override;
    void Resize() override;

    // Lays the window out; set by the host that shows it.
    std::function<void()> resize;

  private:
    panel::IInformationExt* Ext(Page page) const;

    TreeWindow* window_ = nullptr;
    panel::ControlManager manager_;
    std::array<std::unique_ptr<ModelPage>, kPageCount> pages_;
};

} // namespace vesk::designer::tree
