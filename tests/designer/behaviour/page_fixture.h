// The behaviour page in a host with Add and Delete buttons, over a session's object model, and
// the user's gestures on its grid and editors.
#pragma once

#include "../panel/panel_fixture.h"
#include "designer/pages/behaviour/behaviour_page.h"
#include "designer/pages/behaviour/parameter_text.h"
#include "session_fixture.h"

namespace vesk::designer::behaviour::testing {

class ButtonHost final : public panel::testing::Host {
  public:
    forms::Button* BtnAdd() override { return &add; }
    forms::Button* BtnDelete() override { return &remove; }
    forms::Button* BtnEdit() override { return &edit; }
    forms::Button* BtnAddFlag() override { return &flag; }
    forms::Button add, remove, edit, flag;
};

class PageTest : public SessionTest {
  protected:
    PageTest() : page(std::make_unique<BehaviourPage>([this] { return workspace_; })) {
        host.manager.SetInfo(page.get());
    }

    panel::ControlManager& m() { return host.manager; }

    // A behaviour with that command, shown on the page.
    com::Ptr<cvo::ICvBehavior> Show(std::u16string_view name, std::u16string_view parameter,
                                    std::u16string_view event = u"LeftClick", std::int32_t meta = 0,
                                    std::u16string_view type = u"") {
        auto behaviour = Behavior(event, meta, type);
        if (!name.empty()) {
            com::Ptr<cvo::ICvCommand> command;
            EXPECT_EQ(workspace_->CreateCommand(command.Put()), com::S_OK);
            EXPECT_EQ(command->PutName(name), com::S_OK);
            EXPECT_EQ(command->PutParameter(parameter), com::S_OK);
            EXPECT_EQ(behaviour->PutCommand(command.Get()), com::S_OK);
        }
        Open(behaviour);
        return behaviour;
    }
    void Open(const com::Ptr<cvo::ICvBehavior>& behaviour) {
        shown_ = behaviour;
        panel::PageArgs args;
        args.first = com::Ptr<com::IUnknown>(behaviour);
        page->Init(host, args);
    }
    // The command's text as the object model keeps it: name, then "#" and the parameter.
    std::string Stored() {
        com::Ptr<cvo::ICvCommand> command;
        shown_->GetCommand(command.Put());
        if (!command) return "none";
        std::u16string name, parameter;
        command->GetName(&name);
        command->GetParameter(&parameter);
        return A(name) + "#" + A(StripContinuations(parameter));
    }

    void Tab(std::u16string_view key) { m().tabStrip.SelectKey(key); }
    std::string Tabs() {
        std::string out;
        for (int i = 1; i <= m().tabStrip.Count(); ++i) {
            if (i > 1) out += ',';
            out += A(m().tabStrip.Item(i).key);
        }
        return out;
    }
    // The grid as "label=value|...".
    std::string Grid() {
        std::string out;
        for (int r = 0; r < m().grid.Rows(); ++r) {
            if (r > 0) out += '|';
            out.append(A(m().grid.TextMatrix(r, 0)))
                .append(1, '=')
                .append(A(m().grid.TextMatrix(r, 1)));
        }
        return out;
    }
    int RowOf(std::u16string_view label) { return m().GetRow(label); }
    void ClickRow(int row) { m().grid.UserClick(row, 1); }
    void Click(std::u16string_view label) { ClickRow(RowOf(label)); }
    // The entries of the list the open editor offers.
    std::string List() {
        const panel::Editor editor = m().EdtControl();
        const forms::ComboBox& combo = editor == panel::Editor::CmbEdit ? m().cmbEdit : m().cmbList;
        std::string out;
        for (int i = 0; i < combo.ListCount(); ++i) {
            if (i > 0) out += ',';
            out += A(combo.List(i));
        }
        return out;
    }
    // Clicks the row and commits the value in the editor it opens, as a user does.
    void EditRow(int row, std::u16string_view value) {
        ClickRow(row);
        switch (m().EdtControl()) {
        case panel::Editor::CmbList: {
            int at = -1;
            for (int i = 0; i < m().cmbList.ListCount(); ++i)
                if (m().cmbList.List(i) == value) at = i;
            ASSERT_GE(at, 0) << A(value) << " is not offered: " << List();
            // A pick commits a new value; Enter commits the one the row holds.
            const bool unchanged = m().cmbList.List(at) == m().grid.Text();
            m().cmbList.UserSelect(at);
            if (unchanged) m().cmbList.UserKey(forms::kKeyReturn);
            break;
        }
        case panel::Editor::CmbEdit:
            m().cmbEdit.SetText(std::u16string(value));
            m().cmbEdit.UserKey(forms::kKeyReturn);
            break;
        case panel::Editor::TxtAscii:
            m().txtAscii.SetText(std::u16string(value));
            m().txtAscii.UserLeave();
            break;
        case panel::Editor::TxtUnicode:
            m().txtUnicode.SetText(std::u16string(value));
            m().txtUnicode.UserKey(forms::kKeyReturn);
            break;
        case panel::Editor::None:
            FAIL() << "no editor on row " << row;
        }
    }
    void Edit(std::u16string_view label, std::u16string_view value) {
        EditRow(RowOf(label), value);
    }
    // The messages shown since the last call.
    std::string Messages() {
        std::string out;
        for (const auto& call : ui.Calls())
            out += A(call.text) + ";";
        ui.ClearCalls();
        return out;
    }

    win::ScriptedUi ui;
    ButtonHost host;
    std::unique_ptr<BehaviourPage> page;
    com::Ptr<cvo::ICvBehavior> shown_;
};

} // namespace vesk::designer::behaviour::testing
