// The behaviour page: a behaviour's event, meta type and object type name on the "General" tab,
// its command's parameter on the "Command" tab, and the commands nested in it on the
// "CurrentCommand" and "CurrentCommand2" tabs. The General rows run on the row engine; the
// command tabs are the parameter codec's rows, stored through the state kept per level, so that
// every edit becomes one new text of the behaviour's command, given to the object model at once.
#pragma once

#include <functional>

#include "cvo/workspace.h"
#include "designer/pages/behaviour/page_state.h"
#include "designer/pages/behaviour/parameter_layouts.h"
#include "designer/pages/behaviour/workspace_lists.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::behaviour {

class BehaviourPage final : public pages::rows::RowPage, public panel::IInformationExt {
  public:
    // The workspace whose lists the editors offer and which makes the commands.
    explicit BehaviourPage(std::function<com::Ptr<cvo::ICvWorkspace>()> workspace);

    // args.first is the behaviour.
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;
    void InitTab(std::u16string_view tabKey) override;
    void Display() override;
    panel::Editor SetEdtControl(int row) override;
    panel::Editor GetEdtControl(int row) override;
    void clickOnExtBtn(int row) override;
    void Save() override;

    void ClickOnAdd() override;
    void ClickOnEdit() override {}
    void ClickOnDelete() override;
    void ClickOnFlag() override {}

    const PageState& State() const { return state_; }
    // The tree's key of the behaviour: event, "-" and type name when there is one, "++" and the
    // meta type.
    Text TreeKey();

  private:
    bool Bound() const override { return behaviour_ != nullptr; }
    pages::rows::PageTable GeneralTab();
    WorkspaceLists Lists();
    com::Ptr<cvo::ICvCommand> Command();
    // The tab level (0 to 2) of the selected tab, -1 for "General" or none.
    int SelectedLevel();
    void LoadState();
    void ReloadState();

    // The General rows' writes.
    pages::rows::CellText SaveEvent(const Text& shown);
    pages::rows::CellText SaveMetaType(const Text& caption);
    pages::rows::CellText SaveTypeName(const Text& name);
    pages::rows::CellText SaveCommand(const Text& name);
    void RefuseDuplicate(const BehaviourKey& key);

    // The command tabs.
    void DisplayLevel(int level);
    void FillList(int level, const RowEditor& editor, int row);
    std::vector<Text> NestedCommandNames(int level);
    bool OpensNested(int level, TextView value);
    void KeepTabs(int level, bool nestedShown, bool skipNextDisplay);
    std::vector<Row> GridRows();
    // Gives the behaviour's command the text; on refusal its old text stays and the error
    // goes on.
    void Store(const Text& parameter);
    void Check(int level, TextView label, const Text& value);

    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace_;
    com::Ptr<cvo::ICvBehavior> behaviour_;
    PageState state_;
    // The rows shown last, kept so that showing a tab again reuses their texts' storage.
    Layout shownLayout_;
    bool skipDisplay_ = false;
    panel::Editor lastEditor_ = panel::Editor::None;
    int lastRow_ = -1;
};

} // namespace vesk::designer::behaviour
