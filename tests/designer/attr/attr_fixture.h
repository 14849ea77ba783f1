// A session opened through the object model, an opener's host with its panel, and the user's
// gestures on a panel: a click on a row's value, a text committed, a word chosen.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../panel/panel_fixture.h"
#include "../tree/tree_fixture.h"
#include "designer/strings/value_labels.h"
#include "platform/forms/keys.h"

namespace vesk::designer::pages::testing {

using panel::ControlManager;
using panel::Editor;

// A page that only counts what it is asked: the opener of a window.
class CountingPage final : public panel::IInformation {
  public:
    void Save() override { ++saves; }
    void Display() override { ++displays; }
    Editor SetEdtControl(int) override { return Editor::None; }
    Editor GetEdtControl(int) override { return Editor::None; }
    void clickOnExtBtn(int) override {}
    std::u16string InfoName() const override { return u"Opener"; }
    void InitTab(std::u16string_view) override {}
    int saves = 0;
    int displays = 0;
};

class PageSession : public tree::testing::SessionTest {
  protected:
    PageSession() { LoadValueLabels(); }

    static int Row(ControlManager& m, std::u16string_view caption) { return m.GetRow(caption); }
    static std::u16string Cell(ControlManager& m, std::u16string_view caption) {
        const int row = m.GetRow(caption);
        return row < 0 ? u"<none>" : m.grid.TextMatrix(row, 1);
    }
    static std::vector<std::u16string> Captions(ControlManager& m) {
        std::vector<std::u16string> out;
        for (int r = 0; r < m.grid.Rows(); ++r)
            out.push_back(m.grid.TextMatrix(r, 0));
        return out;
    }
    static void SelectTab(ControlManager& m, std::u16string_view key) {
        for (int i = 1; i <= m.tabStrip.Count(); ++i)
            if (m.tabStrip.Item(i).key == key) m.tabStrip.Select(i);
    }
    // Types the text into the row's editor and leaves it (a list: chooses the entry).
    static void Commit(ControlManager& m, std::u16string_view caption, std::u16string text) {
        const int row = m.GetRow(caption);
        ASSERT_GE(row, 0) << text::ToUtf8(caption);
        m.grid.UserClick(row, 1);
        switch (m.EdtControl()) {
        case Editor::CmbList: {
            int index = -1;
            for (int i = 0; i < m.cmbList.ListCount(); ++i)
                if (m.cmbList.List(i) == text) index = i;
            ASSERT_GE(index, 0) << text::ToUtf8(text) << " is no choice";
            // A pick commits a new value; Enter commits the one the row holds.
            const bool unchanged = m.cmbList.List(index) == m.grid.Text();
            m.cmbList.UserSelect(index);
            if (unchanged) m.cmbList.UserKey(forms::kKeyReturn);
            break;
        }
        case Editor::CmbEdit:
            m.cmbEdit.SetText(std::move(text));
            m.cmbEdit.UserKey(forms::kKeyReturn);
            break;
        case Editor::TxtAscii:
            m.txtAscii.SetText(std::move(text));
            m.txtAscii.UserLeave();
            break;
        case Editor::TxtUnicode:
            m.txtUnicode.SetText(std::move(text));
            m.txtUnicode.UserKey(forms::kKeyReturn);
            break;
        case Editor::None:
            FAIL() << text::ToUtf8(caption) << " has no editor";
        }
    }
    // The message boxes shown since the last call.
    std::vector<std::u16string> Messages() {
        std::vector<std::u16string> out;
        for (const win::UiCall& call : ui.Calls())
            if (call.kind == win::UiKind::MessageBox) out.push_back(call.text);
        ui.ClearCalls();
        return out;
    }

    win::ScriptedUi ui;
    panel::testing::Host host;
};

inline std::string A(std::u16string_view s) {
    return text::ToUtf8(s);
}

} // namespace vesk::designer::pages::testing
