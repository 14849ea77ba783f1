// A session with graphic types of a node and a link class, a discrete and a bounded property
// with filters, and the filter-effect window over it with fakes of the panel's fonts and
// defaults, a symbol folder and scripted dialogs.
#pragma once

#include "cvo/enums.h"
#include "designer/components/symbol_dialogs.h"
#include "designer/components/symbol_store.h"
#include "designer/pages/filter/filter_window.h"
#include "designer/pages/filter/model_calls.h"
#include "designer/panel/control_manager.h"
#include "designer/tree/checks/filter_checks.h"
#include "platform/win/scripted_ui.h"
#include "tree_fixture.h"

#include <fstream>
#include <map>
#include <memory>

namespace vesk::designer::prop::testing {

using tree::Check;
using tree::testing::Utf8;
using namespace pages::filter;
namespace fs = std::filesystem;

// Fonts are numbered from 1 in the order of names, so "Symbol" is number 3. An unknown name gives
// -1, and a number outside the list gives an empty name.
class Fonts final : public panel::FontList {
  public:
    // Tests rely on these positions: picking "Symbol" on the property page is expected to store
    // "3". Add a new font at the end, or the stored numbers shift.
    std::vector<std::u16string> names{u"Arial", u"Courier New", u"Symbol"};
    std::int32_t FontCount() override { return static_cast<std::int32_t>(names.size()); }
    std::u16string FontName(std::int32_t number) override {
        // The bounds are checked before the subtraction, since number 0 would otherwise become a
        // huge index when cast to size_t.
        return number >= 1 && number <= FontCount() ? names[static_cast<std::size_t>(number - 1)]
                                                    : u"";
    }
    std::int32_t FontIndex(std::u16string_view name) override {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<std::int32_t>(i + 1);
        return -1;
    }
};

// These names are fixed and separate from what the workspace holds: SetUp creates a pattern model
// called "Arrow" to match, but no flag model called "Alarm".
class Defaults final : public panel::PanelWorkspace {
  public:
    std::int32_t DefaultColour(std::int32_t) override { return 0; }
    std::vector<std::u16string> DataSourceNames() override { return {}; }
    std::vector<std::u16string> PatternModelNames() override { return {u"Arrow"}; }
    std::vector<std::u16string> FlagModelNames() override { return {u"Alarm"}; }
};

// A page that opened a window and is displayed again when it closes.
class Opener final : public panel::IInformation {
  public:
    void Save() override {}
    void Display() override { ++displays; }
    panel::Editor SetEdtControl(int) override { return panel::Editor::None; }
    panel::Editor GetEdtControl(int) override { return panel::Editor::None; }
    void clickOnExtBtn(int) override {}
    std::u16string InfoName() const override { return u"InfoOpener"; }
    void InitTab(std::u16string_view) override {}
    int displays = 0;
};

// To test the filter-effect window, call OpenWindow first, act through Tab and Edit, then read the
// grid with Rows and Cell or the model with FilterOf and EffectText.
class PropTest : public tree::testing::SessionTest {
  protected:
    // MakeSymbols runs while the members are still being initialised, so it may use dir_ from the
    // base class but not symbols_ or the members declared after it.
    PropTest() : symbols_(MakeSymbols()) {}

    fs::path MakeSymbols() {
        const fs::path folder = dir_ / "symbols";
        fs::create_directories(folder);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before symbols_ receives the folder.
        std::ofstream(folder / "VALVE.CGM") << "BEGMF 'VALVE';\nENDMF;\n";
        return folder;
    }

    // The session is opened before the types are made, and the types before the properties that
    // belong to them. A ModelError while the properties are built ends the set-up as a test
    // failure with its description.
    void SetUp() override {
        Open();
        node_ = GraphicType(u"Pump", cvo::cvGraphicNode, true);
        link_ = GraphicType(u"Main", cvo::cvGraphicLink, true);
        try {
            discrete_ = Property(node_.Get(), u"State", cvo::cvDiscretePropertyType, 1);
            auto d = discrete_.As<cvo::ICvDiscreteProperty>();
            com::Ptr<cvo::ICvDiscreteFilter> f;
            Check(d->AddFilter(1, u"Low", com::Variant(std::int32_t{1}), f.Put()));
            Check(d->AddFilter(2, u"High", com::Variant(std::int32_t{12}), f.Put()));
            bounded_ = Property(node_.Get(), u"Load", cvo::cvBoundedPropertyType, 2);
            auto b = bounded_.As<cvo::ICvBoundedProperty>();
            com::Ptr<cvo::ICvBoundedFilter> g;
            Check(b->AddFilter(1, u"Light", com::Variant(0.0), com::Variant(10.0), g.Put()));
            Check(b->AddFilter(2, u"Heavy", com::Variant(10.0), com::Variant(20.0), g.Put()));
            linkProperty_ = Property(link_.Get(), u"Flow", cvo::cvDiscretePropertyType, 1);
            auto l = linkProperty_.As<cvo::ICvDiscreteProperty>();
            Check(l->AddFilter(1, u"On", com::Variant(std::int32_t{1}), f.Put()));
            com::Ptr<cvo::ICvPatternModel> pattern;
            // The openAddPatternModel callback in Services looks this model up by name, so the two
            // names must agree.
            Check(builder_->CreatePatternModel(u"Arrow", 1021, u"arrow", pattern.Put()));
        } catch (const tree::ModelError& e) {
            FAIL() << Utf8(e.description);
        }
    }

    // The callbacks capture this and read workspace_ and attachPattern_ when they are called, so a
    // test can still change the flag after the window is open.
    FilterServices Services() {
        return FilterServices{
            .workspace = [this] { return workspace_; },
            .checkDiscrete = tree::CheckDiscreteFilter,
            .checkBounded = tree::CheckBoundedFilter,
            .openSubGraphicWindow =
                [this](panel::IContainer&, com::Ptr<com::IUnknown>, std::u16string sub,
                       std::int16_t kind, panel::IInformation&) {
                    // Each request leaves one entry to compare: a sub-graphic "Body" of kind 2 is
                    // recorded as "Body 2".
                    subGraphics_.push_back(Utf8(sub) + " " + std::to_string(kind));
                },
            .openAddPatternModel =
                [this](panel::IContainer&, com::Ptr<cvo::ICvPropertyFilter> filter) {
                    // With the flag off the callback leaves the filter untouched, like a dialog
                    // the user cancelled.
                    if (!attachPattern_) return;
                    com::Ptr<cvo::ICvPatternModel> model;
                    Check(workspace_->GetPatternModel(u"Arrow", model.Put()));
                    Check(filter->AddPatternModel(model.Get()));
                },
        };
    }

    // Finds a filter by its own number, not by its place in the collection, and returns null when
    // none matches. Any type but discrete takes the bounded branch, so pass a discrete or bounded
    // property.
    com::Ptr<cvo::ICvPropertyFilter> FilterOf(cvo::ICvProperty* property, std::int32_t number) {
        std::int32_t type = 0;
        Check(property->GetType(&type));
        if (type == cvo::cvDiscretePropertyType) {
            com::Ptr<cvo::ICvDiscreteFilters> filters;
            Check(com::Ptr<cvo::ICvProperty>(property).As<cvo::ICvDiscreteProperty>()->GetFilters(
                filters.Put()));
            for (const auto& f : tree::Items(filters.Get())) {
                std::int32_t n = 0;
                Check(f->GetNumber(&n));
                if (n == number) return f;
            }
        } else {
            com::Ptr<cvo::ICvBoundedFilters> filters;
            Check(com::Ptr<cvo::ICvProperty>(property).As<cvo::ICvBoundedProperty>()->GetFilters(
                filters.Put()));
            for (const auto& f : tree::Items(filters.Get())) {
                std::int32_t n = 0;
                Check(f->GetNumber(&n));
                if (n == number) return f;
            }
        }
        return nullptr;
    }

    // Opens the filter-effect window on a filter, as the property page does.
    FilterEffectWindow& OpenWindow(cvo::ICvProperty* property, std::int32_t number) {
        // Assigning here destroys the window of an earlier call, so a reference from that call or
        // from m() must not be used afterwards.
        window_ = std::make_unique<FilterEffectWindow>(FilterEffectWindow::Services{
            .filter = Services(),
            .application = &app_,
            .panelWorkspace = &defaults_,
            .fonts = &fonts_,
            .symbols = &symbols_,
        });
        window_->ParentInfo = &opener_;
        window_->PropertyF = com::Ptr<cvo::ICvProperty>(property);
        auto filter = FilterOf(property, number);
        // Both fields get the same filter, whatever the property's type, and are set before Load
        // along with the property and the opener.
        window_->DiscreteF = filter;
        window_->BoundedF = filter;
        window_->Load();
        return *window_;
    }

    // Dereferences window_, so it and the helpers built on it need a prior OpenWindow.
    panel::ControlManager& m() { return *window_->Manager(); }
    std::vector<std::u16string> Tabs() {
        // Tabs are counted from 1 up to and including Count, while grid rows start at 0.
        std::vector<std::u16string> out;
        for (int i = 1; i <= m().tabStrip.Count(); ++i)
            out.push_back(m().tabStrip.Item(i).key);
        return out;
    }
    void Tab(std::u16string_view key) { m().tabStrip.UserSelect(m().tabStrip.IndexOfKey(key)); }
    // Column 0 of every row, with " = value" where column 1 holds one.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int r = 0; r < m().grid.Rows(); ++r) {
            std::string line = Utf8(m().grid.TextMatrix(r, 0));
            // The column count is tested first, so column 1 is not read in a one-column grid.
            if (m().grid.Cols() > 1 && !m().grid.TextMatrix(r, 1).empty())
                line += " = " + Utf8(m().grid.TextMatrix(r, 1));
            out.push_back(line);
        }
        return out;
    }
    std::u16string Cell(std::u16string_view caption) {
        const int row = m().GetRow(caption);
        return row < 0 ? u"<none>" : m().grid.TextMatrix(row, 1);
    }
    // A user's edit of a row: a click on its value, the text typed into the editor the row
    // gets, Enter.
    void Edit(std::u16string_view caption, std::u16string text) {
        m().grid.UserClick(m().GetRow(caption), 1);
        // Which editor is active depends on the row just clicked, so the click must come before
        // this switch.
        switch (m().EdtControl()) {
        case panel::Editor::TxtAscii:
            m().txtAscii.SetText(std::move(text));
            m().txtAscii.UserKey(forms::kKeyReturn);
            m().txtAscii.UserLeave();
            break;
        case panel::Editor::TxtUnicode:
            m().txtUnicode.SetText(std::move(text));
            m().txtUnicode.UserKey(forms::kKeyReturn);
            break;
        case panel::Editor::CmbList:
            if (!text.empty() || m().cmbList.ListCount() == 0) {
                // The search does not stop at a hit, so the last of several equal entries wins; -1
                // means the text is not in the list.
                int found = -1;
                for (int i = 0; i < m().cmbList.ListCount(); ++i)
                    if (m().cmbList.List(i) == text) found = i;
                if (found < 0) {
                    // A word the list does not offer, as a stale editor could hold.
                    m().cmbList.AddItem(text);
                    found = m().cmbList.ListCount() - 1;
                }
                m().cmbList.UserSelect(found);
            } else {
                // An empty text picks the empty entry. If the list has none, the selection stays
                // as it was and Enter goes to the entry already chosen.
                for (int i = 0; i < m().cmbList.ListCount(); ++i)
                    if (m().cmbList.List(i).empty()) m().cmbList.UserSelect(i);
            }
            m().cmbList.UserKey(forms::kKeyReturn);
            break;
        default:
            ADD_FAILURE() << "no editor for " << Utf8(caption);
        }
    }
    // Returns the message boxes since the fixture was made, in call order, so a test that wants
    // only new ones compares the size before and after.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const win::UiCall& call : ui_.Calls())
            if (call.kind == win::UiKind::MessageBox) out.push_back(Utf8(call.text));
        return out;
    }
    std::optional<std::u16string> EffectText(cvo::ICvPropertyFilter* f, std::int32_t effect) {
        return TextIf(f, effect);
    }

    win::ScriptedUi ui_;
    ScriptedSymbolDialogs symbolDialogs_;
    SymbolStore symbols_;
    Fonts fonts_;
    Defaults defaults_;
    panel::OpenApplication app_;
    Opener opener_;
    com::Ptr<cvo::ICvGraphicType> node_, link_;
    com::Ptr<cvo::ICvProperty> discrete_, bounded_, linkProperty_;
    // Declared after the fakes whose addresses it is given, so it is destroyed before them.
    std::unique_ptr<FilterEffectWindow> window_;
    std::vector<std::string> subGraphics_;
    bool attachPattern_ = true;
};

} // namespace vesk::designer::prop::testing
