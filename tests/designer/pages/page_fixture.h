// A page in a host window's panel over a session opened through the object model, its effect
// writes recorded.
#pragma once

#include <gmock/gmock.h>

#include "../panel/panel_fixture.h"
#include "../tree/tree_fixture.h"
#include "designer/pages/effects/recording_target.h"
#include "designer/pages/rows/row_page.h"
#include "designer/panel/cvo_panel.h"
#include "platform/data/connection.h"

namespace vesk::designer::pages::testing {

// A host window with the panel buttons a graphic type page captions and shows.
class ButtonHost : public panel::testing::Host {
  public:
    forms::Button* BtnDelete() override { return &remove; }
    forms::Button* BtnAddFlag() override { return &addFlag; }
    forms::Button remove;
    forms::Button addFlag;
};

class PageTest : public tree::testing::SessionTest {
  protected:
    // Opens an empty session whose data sources are empty databases of those names.
    void OpenWithSources(const std::vector<std::string>& sources) {
        const std::string log = (dir_ / "engine.log").string();
        std::string ini =
            "VERSION = 220\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nMDL = plant\r\n"
            "[CONNECTIONS]\r\n";
        int index = 0;
        for (const std::string& name : sources) {
            data::Options options;
            options.create = true;
            data::Connection::Open("sqlite:" + (dir_ / (name + ".db")).string(), options);
            ini += "000" + std::to_string(index++) + " = " + name + ", " + name +
                   ".db, cvDAOJetEngineDatabase\r\n";
        }
        Write("plant.ini", ini + "END\r\n");
        Write("plant.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                               "\"\nFLogFile \"" + log + "\"\n");
        Write("plant.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write("plant.mdl", "VERSION = 220\nEND\n");
        ASSERT_EQ(workspace_->Initialize(Path("plant.ini")), com::S_OK);
        workspace_->OpenSession(0, 0);
        cvo::VariantBool open = 0;
        workspace_->IsSessionOpen(&open);
        ASSERT_TRUE(open);
    }
    panel::ControlManager& m() { return host.manager; }
    int Row(std::u16string_view caption) { return m().GetRow(caption); }
    std::u16string Cell(std::u16string_view caption) {
        const int row = Row(caption);
        return row < 0 ? u"<none>" : m().grid.TextMatrix(row, 1);
    }
    std::vector<std::u16string> Captions() {
        std::vector<std::u16string> out;
        for (int r = 0; r < m().grid.Rows(); ++r)
            out.push_back(m().grid.TextMatrix(r, 0));
        return out;
    }
    std::vector<std::u16string> Tabs() {
        std::vector<std::u16string> out;
        for (int i = 1; i <= m().tabStrip.Count(); ++i)
            out.push_back(m().tabStrip.Item(i).key);
        return out;
    }
    // Shows the page on the object, as if the previous page had the tab of that key selected.
    void Show(rows::RowPage& page, panel::PageArgs args, std::u16string_view previous = u"") {
        m().SetInfo(nullptr);
        m().tabStrip.Clear();
        if (!previous.empty()) {
            m().tabStrip.Add(0, std::u16string(previous), std::u16string(previous));
            m().tabStrip.Select(1);
        }
        panelWorkspace = std::make_unique<panel::CvoPanelWorkspace>(workspace_);
        m().SetCvWorkspace(panelWorkspace.get());
        m().SetInfo(&page);
        page.Init(host, args);
    }
    void SelectTab(std::u16string_view key) { m().tabStrip.SelectKey(key); }
    // The user's edit of a row: its editor opened by a click, the text typed or the word chosen,
    // then committed.
    void Type(std::u16string_view caption, std::u16string text) {
        m().grid.UserClick(Row(caption), 1);
        if (m().EdtControl() == panel::Editor::TxtUnicode) {
            m().txtUnicode.SetText(std::move(text));
            m().txtUnicode.UserKey(forms::kKeyReturn);
            return;
        }
        ASSERT_EQ(m().EdtControl(), panel::Editor::TxtAscii) << text::ToUtf8(caption);
        m().txtAscii.SetText(std::move(text));
        m().txtAscii.UserKey(forms::kKeyReturn);
        m().txtAscii.UserLeave();
    }
    void Choose(std::u16string_view caption, std::u16string_view word) {
        m().grid.UserClick(Row(caption), 1);
        ASSERT_EQ(m().EdtControl(), panel::Editor::CmbList) << text::ToUtf8(caption);
        int index = -1;
        for (int i = 0; i < m().cmbList.ListCount(); ++i)
            if (m().cmbList.List(i) == word) index = i;
        ASSERT_GE(index, 0) << text::ToUtf8(word);
        // A pick commits a new value; Enter commits the one the row holds.
        const bool unchanged = m().cmbList.List(index) == m().grid.Text();
        m().cmbList.UserSelect(index);
        if (unchanged) m().cmbList.UserKey(forms::kKeyReturn);
    }
    std::vector<std::u16string> Choices(std::u16string_view caption) {
        m().grid.UserClick(Row(caption), 1);
        std::vector<std::u16string> out;
        for (int i = 0; i < m().cmbList.ListCount(); ++i)
            out.push_back(m().cmbList.List(i));
        m().cmbList.UserKey(forms::kKeyEscape);
        return out;
    }
    // The texts of the message boxes shown since the last call.
    std::vector<std::u16string> Messages() {
        std::vector<std::u16string> out;
        for (const win::UiCall& call : ui.Calls())
            if (call.kind == win::UiKind::MessageBox) out.push_back(call.text);
        ui.ClearCalls();
        return out;
    }
    effects::TargetDecorator Recorder() {
        return [this](std::unique_ptr<effects::EffectTarget> target) {
            return std::make_unique<effects::RecordingTarget>(std::move(target), writes);
        };
    }

    win::ScriptedUi ui;
    ButtonHost host;
    std::vector<std::string> writes;
    std::unique_ptr<panel::CvoPanelWorkspace> panelWorkspace;
};

} // namespace vesk::designer::pages::testing
