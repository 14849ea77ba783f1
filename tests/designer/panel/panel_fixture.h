// A host window with its panel and a page whose rows are data, over fakes of the workspace,
// the fonts and the values, which record what they are asked.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "designer/panel/control_manager.h"
#include "designer/panel/table_page.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"

namespace vesk::designer::panel::testing {

// Answers the panel's questions from public containers, so a test can change what the workspace
// offers before it opens a row.
class FakeWorkspace final : public PanelWorkspace {
  public:
    // Palette indexes: red lines, green fills, blue texts.
    std::map<std::int32_t, std::int32_t> colours{{1000, 1}, {1006, 2}, {1009, 3}};
    std::vector<std::u16string> dataSources{u"Plant", u"Archive"};
    std::vector<std::u16string> patternModels{u"A", u"B", u"C"};
    std::vector<std::u16string> flagModels{u"F1", u"F2"};
    // An effect number outside the map throws std::out_of_range, so a test that asks for an
    // unexpected default colour fails instead of going on with zero.
    std::int32_t DefaultColour(std::int32_t effect) override { return colours.at(effect); }
    std::vector<std::u16string> DataSourceNames() override { return dataSources; }
    std::vector<std::u16string> PatternModelNames() override { return patternModels; }
    std::vector<std::u16string> FlagModelNames() override { return flagModels; }
};

class FakeFonts final : public FontList {
  public:
    std::vector<std::u16string> names{u"Arial", u"Courier New", u"Symbol"};
    std::int32_t FontCount() override { return static_cast<std::int32_t>(names.size()); }
    // Font numbers start at 1: number 2 gives names[1], "Courier New". Number 0 becomes a huge
    // index after the cast, and at() throws.
    std::u16string FontName(std::int32_t number) override {
        return names.at(static_cast<std::size_t>(number - 1));
    }
    // The inverse of FontName, with the same count from 1: "Symbol" gives 3. The match is exact,
    // and an unknown name gives -1.
    std::int32_t FontIndex(std::u16string_view name) override {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<std::int32_t>(i + 1);
        return -1;
    }
};

// Values by caption; every write is recorded, and one that fails says why.
class MemoryStore final : public RowStore {
  public:
    // The transparent comparison std::less<> lets Read search with a string view without building
    // a string first.
    std::map<std::u16string, std::u16string, std::less<>> values;
    std::vector<std::string> writes;
    std::string failure; // when not empty, writes fail with it
    // A caption without a value reads as empty text, the same as one whose stored value is empty.
    std::u16string Read(std::u16string_view caption) override {
        const auto found = values.find(caption);
        return found == values.end() ? std::u16string() : found->second;
    }
    // The attempt is recorded before the failure is thrown, so a failed write shows in writes
    // while values keeps its old content.
    void Write(std::u16string_view caption, std::u16string_view value) override {
        writes.push_back(text::ToUtf8(caption) + "=" + text::ToUtf8(value));
        if (!failure.empty()) throw std::runtime_error(failure);
        values[std::u16string(caption)] = value;
    }
};

// Plays both the container and the form for one ControlManager, and counts or keeps the calls that
// tests look at.
class Host : public IContainer, public HostForm {
  public:
    Host() {
        manager.SetCvcvo(&application);
        manager.SetCvWorkspace(&workspace);
        manager.SetCvFont(&fonts);
        manager.SetCurrentForm(this);
        // The height is 40 rows of 289 twips, 11560 in all. That is room for the 19 rows of the
        // first sample tab, so no scroll bar takes width from the editors.
        manager.SetGridPlace({100, 200, 6000, 289 * 40});
    }
    void Refresh(std::u16string_view name) override { refreshes.emplace_back(name); }
    ControlManager& CtrlManager() override { return manager; }
    forms::Button* BtnAdd() override { return nullptr; }
    forms::Button* BtnDelete() override { return nullptr; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override { ++resizes; }
    void SetEnabled(bool value) override { enabled = value; }
    void Focus() override {}
    std::uint32_t Handle() override { return 0; }

    OpenApplication application;
    FakeWorkspace workspace;
    FakeFonts fonts;
    // Declared after the three fakes whose addresses it is given, so it is destroyed before them.
    // Keep this order.
    ControlManager manager;
    std::vector<std::u16string> refreshes;
    int resizes = 0;
    bool enabled = true;
};

// "Name" and "Line Color" stand on two tabs, so a caption finds its row only within the tab shown:
// "Line Color" is row 3 under General and row 0 under Synthesis.
inline std::vector<TableTab> SampleTabs() {
    return {
        {u"General",
         {{u"General", true},
          {u"Name"},
          {u"Line Style"},
          {u"Line Color"},
          {u"Fill Color"},
          {u"Frame Fill Color"},
          {u"Visibility"},
          {u"Frame Visibility"},
          {u"Symbol Name"},
          {u"Text Font"},
          {u"Query"},
          {u"Backup Path"},
          {u"Folder Path"},
          {u"Pattern Model"},
          {u"Display Flag Model"},
          {u"Data Source"},
          {u"Hatch Style"},
          {u"Legend Notes"},
          {u"Own Row"}}},
        {u"Synthesis", {{u"Line Color"}, {u"Name"}}},
        {u"SubSymbols", {{u"VALVE"}}},
    };
}

class PanelTest : public ::testing::Test {
  protected:
    // The store is filled and the page made known to the manager before Init runs. Captions left
    // out here, such as "Fill Color", start empty.
    void SetUp() override {
        store.values = {{u"Name", u"Pump"},          {u"Line Style", u"Dashed"},
                        {u"Line Color", u"255"},     {u"Visibility", u"Visible"},
                        {u"Symbol Name", u"VALVE"},  {u"Text Font", u"Courier New"},
                        {u"Legend Notes", u"Notes"}, {u"Hatch Style", u"Hatch45"}};
        page = std::make_unique<TablePage>(u"InfoTest", SampleTabs(), store);
        m().SetInfo(page.get());
        page->Init(host);
    }
    ControlManager& m() { return host.manager; }
    // Gives -1 for a caption that the current tab lacks, and Click and Cell pass that on to the
    // grid unchecked.
    int Row(std::u16string_view caption) { return m().GetRow(caption); }
    // A user's click on the value of the row.
    void Click(std::u16string_view caption) { m().grid.UserClick(Row(caption), 1); }
    // Reads what the grid shows, not what the store holds, so a test can tell a changed cell from
    // a saved value.
    std::u16string Cell(std::u16string_view caption) {
        return m().grid.TextMatrix(Row(caption), 1);
    }

    // The order of these members matters: the page refers to the store and was initialised with
    // the host, so it stands last and is destroyed first.
    win::ScriptedUi ui;
    Host host;
    MemoryStore store;
    std::unique_ptr<TablePage> page;
};

} // namespace vesk::designer::panel::testing
