/*
 * Runs the property page inside a fake host window and checks both what the panel shows and what
 * reaches the object model. A test calls Show to put a property on the page, works the tabs, grid
 * and editors as a user would, and reads the result back as text rows or as effects of the
 * property. The host records tree refreshes, and callbacks take the place of the add-filter dialog
 * and the filter window. Page and tests share one control manager, owned by the host, so the host
 * is built before the page and the page is attached last.
 */
#include "designer/pages/property/property_page.h"
#include "prop_fixture.h"

namespace vesk::designer::prop::testing {
namespace {

using Lines = std::vector<std::string>;
using pages::property::PropertyPage;

// The model tree window as the property page's host: its panel, its buttons and its refresh.
class TreeHost final : public panel::IContainer, public panel::HostForm {
  public:
    // The manager keeps working with these objects and with this host through pointers, so they
    // must outlive it and the host must not move; the fixture therefore holds it in a unique_ptr.
    TreeHost(panel::Application& app, panel::PanelWorkspace& defaults, panel::FontList& fonts,
             SymbolStore& symbols) {
        manager.SetCvcvo(&app);
        manager.SetCvWorkspace(&defaults);
        manager.SetCvFont(&fonts);
        manager.SetSymbolStore(&symbols);
        manager.SetCurrentForm(this);
        manager.SetGridPlace({100, 200, 6000, 289 * 40});
    }
    // Kept in call order, so a test can prove both which names were refreshed and that a refused
    // edit refreshed nothing.
    void Refresh(std::u16string_view name) override { refreshes.push_back(Utf8(name)); }
    panel::ControlManager& CtrlManager() override { return manager; }
    forms::Button* BtnAdd() override { return &add; }
    forms::Button* BtnDelete() override { return &del; }
    // This host offers no edit or flag button, so the page has to work when these are null.
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override {}
    void SetEnabled(bool) override {}
    void Focus() override {}
    std::uint32_t Handle() override { return 0; }

    panel::ControlManager manager;
    forms::Button add;
    forms::Button del;
    std::vector<std::string> refreshes;
};

class PropertyPageTest : public PropTest {
  protected:
    // The base set-up must run first, because it opens the session and makes the properties the
    // tests show. The page is then built and handed to the host's manager.
    void SetUp() override {
        PropTest::SetUp();
        host_ = std::make_unique<TreeHost>(app_, defaults_, fonts_, symbols_);
        page_ = std::make_unique<PropertyPage>(pages::PageContext{
            .application = app_,
            .workspace = [this] { return workspace_; },
            .checkDiscreteFilter = tree::CheckDiscreteFilter,
            .checkBoundedFilter = tree::CheckBoundedFilter,
            .openAddFilter =
                [this](panel::IContainer&, com::Ptr<cvo::ICvProperty> p) {
                    // With the flag off nothing is added, which is how a test plays a cancelled
                    // dialog. Otherwise the property gets filter 1, "One"; it must be a discrete
                    // one.
                    if (!addFilter_) return;
                    com::Ptr<cvo::ICvDiscreteFilter> f;
                    Check(p.As<cvo::ICvDiscreteProperty>()->AddFilter(
                        1, u"One", com::Variant(std::int32_t{1}), f.Put()));
                },
            .showFilterWindow =
                [this](FilterEffectWindow& w) {
                    // The whole life of the window is played inside this call: load, note the
                    // filter's name, run the test's own steps, close. When the page gets control
                    // back, the window has already been closed.
                    w.Load();
                    opened_.push_back(Utf8(tree::NameOf(w.Page()->Filter())));
                    // Without steps from the test the window just opens and closes; calling an
                    // empty std::function would throw.
                    if (inWindow_) inWindow_(w);
                    w.btnClose.UserClick();
                },
        });
        host_->manager.SetInfo(page_.get());
    }
    panel::ControlManager& pm() { return host_->manager; }
    void Show(cvo::ICvProperty* p) {
        // Showing a property again repeats the initialisation, which tests use to see what the
        // model really holds.
        page_->Init(*host_, panel::PageArgs{.first = com::Ptr<com::IUnknown>(p)});
    }
    std::vector<std::u16string> PageTabs() {
        std::vector<std::u16string> out;
        for (int i = 1; i <= pm().tabStrip.Count(); ++i)
            out.push_back(pm().tabStrip.Item(i).key);
        return out;
    }
    void PageTab(std::u16string_view key) {
        pm().tabStrip.UserSelect(pm().tabStrip.IndexOfKey(key));
    }
    // A two-column row reads "Name = State"; with more columns the cells are joined as in
    // "2|High|12". An empty cell after the first is dropped with its separator, so a caption
    // without a value stands alone.
    Lines PageRows() {
        Lines out;
        for (int r = 0; r < pm().grid.Rows(); ++r) {
            std::string line;
            for (int c = 0; c < pm().grid.Cols(); ++c) {
                const std::u16string& t = pm().grid.TextMatrix(r, c);
                if (c > 0 && t.empty()) continue;
                line += (c > 0 ? (c == 1 && pm().grid.Cols() == 2 ? " = " : "|") : "") + Utf8(t);
            }
            out.push_back(line);
        }
        return out;
    }
    std::u16string PageCell(std::u16string_view caption) {
        const int row = pm().GetRow(caption);
        return row < 0 ? u"<none>" : pm().grid.TextMatrix(row, 1);
    }
    // A user's edit on the property page, as on the filter page.
    void PageEdit(std::u16string_view caption, std::u16string text) {
        // The click makes the row current and brings up its editor, which EditIn then fills.
        pm().grid.UserClick(pm().GetRow(caption), 1);
        EditIn(pm(), caption, std::move(text));
    }
    // Does not click, so that it can serve the page's manager and the filter window's alike; the
    // caller must have clicked the row in the same manager. The caption is used just for the
    // failure message.
    void EditIn(panel::ControlManager& mm, std::u16string_view caption, std::u16string text) {
        switch (mm.EdtControl()) {
        case panel::Editor::TxtAscii:
            mm.txtAscii.SetText(std::move(text));
            mm.txtAscii.UserKey(forms::kKeyReturn);
            mm.txtAscii.UserLeave();
            break;
        case panel::Editor::TxtUnicode:
            mm.txtUnicode.SetText(std::move(text));
            mm.txtUnicode.UserKey(forms::kKeyReturn);
            break;
        case panel::Editor::CmbList: {
            int found = -1;
            for (int i = 0; i < mm.cmbList.ListCount(); ++i)
                if (mm.cmbList.List(i) == text) found = i;
            if (found < 0) {
                // A word the list lacks is appended and picked, which lets a test enter values
                // such as "Nowhere" that the page must refuse.
                mm.cmbList.AddItem(text);
                found = mm.cmbList.ListCount() - 1;
            }
            // A pick commits a new value; Enter commits the one the row holds.
            const bool unchanged = mm.cmbList.List(found) == mm.grid.Text();
            mm.cmbList.UserSelect(found);
            if (unchanged) mm.cmbList.UserKey(forms::kKeyReturn);
            break;
        }
        default:
            ADD_FAILURE() << "no editor for " << Utf8(caption);
        }
    }
    // Reads the shared list editor, so a row that uses it must have been clicked first.
    std::vector<std::u16string> ListEntries() {
        std::vector<std::u16string> out;
        for (int i = 0; i < pm().cmbList.ListCount(); ++i)
            out.push_back(pm().cmbList.List(i));
        return out;
    }

    std::unique_ptr<TreeHost> host_;
    std::unique_ptr<PropertyPage> page_;
    std::vector<std::string> opened_;
    std::function<void(FilterEffectWindow&)> inWindow_;
    bool addFilter_ = true;
};

// Each case first puts a chosen tab on the strip and then shows the property again. The key
// survives if the property's kind has that tab; otherwise the selection falls back to General, as
// for "Effects" on a direct property or "Filters" on a discrete one without filters.
TEST_F(PropertyPageTest, TabsPerKindKeepTheSelectedKey) {
    auto textual = Property(node_.Get(), u"Caption", cvo::cvTextualPropertyType);
    auto direct = Property(node_.Get(), u"Colour", cvo::cvDirectPropertyType, 1);
    auto empty = Property(node_.Get(), u"Mode", cvo::cvDiscretePropertyType, 1);
    const struct {
        cvo::ICvProperty* property;
        const char16_t* before;
        std::vector<std::u16string> tabs;
        const char16_t* selected;
    } cases[] = {
        {textual.Get(), u"Effects", {u"General", u"Effects", u"Others", u"All"}, u"Effects"},
        {direct.Get(), u"Effects", {u"General", u"All"}, u"General"},
        {empty.Get(), u"Filters", {u"General", u"Effects", u"Others", u"All"}, u"General"},
        {discrete_.Get(),
         u"Filters",
         {u"General", u"Effects", u"Others", u"Filters", u"All"},
         u"Filters"},
    };
    for (const auto& c : cases) {
        Show(c.property);
        // Tabs count from 1, so a positive index means the tab exists. The strip is then cut down
        // to the one tab under test, so the next Show has to rebuild it.
        if (pm().tabStrip.IndexOfKey(u"General") > 0) {
            pm().tabStrip.Clear();
            pm().tabStrip.Add(0, c.before, c.before);
            pm().tabStrip.Select(1);
        }
        Show(c.property);
        EXPECT_EQ(PageTabs(), c.tabs) << Utf8(tree::NameOf(c.property));
        EXPECT_EQ(pm().tabStrip.SelectedKey(), c.selected);
    }
    // These checks concern the last case, discrete_, which has filters 1 and 2 and ends on the
    // Filters tab.
    EXPECT_EQ(page_->CurrentFilter(), 2);
    EXPECT_EQ(host_->add.Caption(), u"Add Filter");
    EXPECT_EQ(host_->del.Caption(), u"Delete Filter");
}

// A caption alone in the expected rows, such as "Attribute Name", means its value cell is empty.
// The rows are compared in order on General, while the All tab is checked for sorting and for
// captions.
TEST_F(PropertyPageTest, GeneralRowsPerKindAndDirectAll) {
    auto textual = Property(node_.Get(), u"Caption", cvo::cvTextualPropertyType);
    Show(textual.Get());
    EXPECT_EQ(PageRows(),
              (Lines{"Definition", "Name = Caption", "GraphicType Name = Pump",
                     "Label Display Mode = PropertyValue", "Property Type = Textual",
                     "Value Type = String", "Display Flag Model", "Attribute", "Attribute Name",
                     "Legend", "Legend Notes", "Legend Visibility = Visible"}));
    auto direct = Property(node_.Get(), u"Colour", cvo::cvDirectPropertyType, 1);
    Show(direct.Get());
    PageTab(u"All");
    const Lines all = PageRows();
    // Whole lines are compared, including the " = value" part.
    EXPECT_TRUE(std::ranges::is_sorted(all));
    for (const char* caption : {"Text Color", "Decimal Precision", "Graphic Effect = Line Color",
                                "Status = Enabled", "Attribute Name"})
        EXPECT_EQ(std::ranges::count_if(
                      all, [&](const std::string& l) { return l.starts_with(caption); }),
                  1)
            << caption;
    // Rows seen with other kinds of property that a direct one must not offer, even on the All
    // tab.
    for (const char* caption : {"Legend Notes", "Label Display Mode", "Value Type",
                                "Display Flag Model", "Label Placement"})
        EXPECT_EQ(std::ranges::count_if(
                      all, [&](const std::string& l) { return l.starts_with(caption); }),
                  0)
            << caption;
}

// The header takes row 0, so filter n stands in row n. A bounded property shows two limits in
// place of one value, and the delete button is visible on this tab but not on General.
TEST_F(PropertyPageTest, FiltersTabListsEachFilter) {
    Show(discrete_.Get());
    PageTab(u"Filters");
    EXPECT_EQ(PageRows(), (Lines{"Number|Name|Value", "1|Low|1", "2|High|12"}));
    EXPECT_TRUE(host_->del.Visible());
    Show(bounded_.Get());
    PageTab(u"Filters");
    EXPECT_EQ(PageRows(),
              (Lines{"Number|Name|LowerValue|UpperValue", "1|Light|0|10", "2|Heavy|10|20"}));
    PageTab(u"General");
    EXPECT_FALSE(host_->del.Visible());
}

// Each edited row is one write; refusals show once and leave the cell.
TEST_F(PropertyPageTest, SaveRowsOfTheGeneralAndEffectsTabs) {
    // Exists to collide with the "OTHER" case, which shows that names differing only in letter
    // case count as the same.
    auto other = Property(node_.Get(), u"Other", cvo::cvTextualPropertyType);
    Show(discrete_.Get());
    struct Case {
        const char16_t* tab;
        const char16_t* caption;
        const char16_t* text;
        const char16_t* cell; // what the cell shows after
        const char* message;
    };
    const Case cases[] = {
        {u"General", u"Name", u"State", u"State", nullptr},
        {u"General", u"Name", u"", u"State", "The property must have a name"},
        {u"General", u"Name", u"OTHER", u"State", "This Name already exists"},
        {u"General", u"Name", u"Bad#Name", u"State", "Invalid identifier"},
        {u"General", u"Name", u"Level", u"Level", nullptr},
        {u"General", u"Status", u"Disabled", u"Disabled", nullptr},
        {u"General", u"Label Display Mode", u"FilterName", u"FilterName", nullptr},
        {u"General", u"Display Flag Model", u"Nowhere", u"", "Incorrect name"},
        {u"Effects", u"Text Color", u"255", u"255", nullptr},
        {u"Effects", u"Text Size", u"big", u"", "Type and value incompatible"},
        {u"Effects", u"Text Font", u"Symbol", u"Symbol", nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = Utf8(c.caption) + " <- " + Utf8(c.text);
        PageTab(c.tab);
        // The log of boxes keeps growing, so each case is measured against the count just before
        // its edit.
        const std::size_t boxes = Boxes().size();
        PageEdit(c.caption, c.text);
        EXPECT_EQ(PageCell(c.caption), c.cell) << what;
        if (c.message) {
            // Stops here on a wrong count, because back() on an empty list would be undefined.
            ASSERT_EQ(Boxes().size(), boxes + 1) << what;
            EXPECT_EQ(Boxes().back(), c.message) << what;
        } else {
            EXPECT_EQ(Boxes().size(), boxes) << what;
        }
    }
    EXPECT_EQ(tree::NameOf(discrete_.Get()), u"Level");
    // One refresh in all: entering the unchanged "State" and the refused names must not refresh
    // the tree.
    EXPECT_EQ(host_->refreshes, (Lines{"Level"}));
    // The rows show words but the model holds numbers: "Disabled" is kept as 0 under effect 1046,
    // and "FilterName" as 2038 under 1047.
    EXPECT_EQ(TextIf(discrete_.Get(), 1046), u"0");
    EXPECT_EQ(TextIf(discrete_.Get(), 1047), u"2038");
    EXPECT_EQ(TextIf(discrete_.Get(), 1009), u"255");
    // The font is stored by its number in the fake font list, where "Symbol" is third.
    EXPECT_EQ(TextIf(discrete_.Get(), 1011), u"3");
}

// "FilterName" is offered for a discrete property but not for a textual one, and the number of
// graphic effects depends on the class of the owning type.
TEST_F(PropertyPageTest, LabelDisplayModeAndGraphicEffectLists) {
    auto textual = Property(node_.Get(), u"Caption", cvo::cvTextualPropertyType);
    Show(textual.Get());
    pm().grid.UserClick(pm().GetRow(u"Label Display Mode"), 1);
    EXPECT_EQ(ListEntries(), (std::vector<std::u16string>{u"Disabled", u"PropertyValue"}));
    Show(discrete_.Get());
    pm().grid.UserClick(pm().GetRow(u"Label Display Mode"), 1);
    EXPECT_EQ(ListEntries(),
              (std::vector<std::u16string>{u"Disabled", u"FilterName", u"PropertyValue"}));
    auto subLink = GraphicType(u"Branch", cvo::cvGraphicSubLink, true);
    // The same property name can be used in each round because the owner differs. A link offers 13
    // effects, a sub-link and a node 25.
    for (auto [type, count] :
         {std::pair{link_.Get(), 13}, {subLink.Get(), 25}, {node_.Get(), 25}}) {
        auto direct = Property(type, u"Driven", cvo::cvDirectPropertyType, 1);
        Show(direct.Get());
        pm().grid.UserClick(pm().GetRow(u"Graphic Effect"), 1);
        EXPECT_EQ(pm().cmbList.ListCount(), count);
    }
}

// The list starts with an empty entry, which removes the association. Three accepted edits give
// three refreshes; the refused "Nowhere" gives one message box and no refresh.
TEST_F(PropertyPageTest, AttributeNameAssociatesAndRefreshesTheTree) {
    Attribute(node_.Get(), u"Kind", 0);
    Attribute(node_.Get(), u"Size", 1);
    Show(discrete_.Get());
    pm().grid.UserClick(pm().GetRow(u"Attribute Name"), 1);
    EXPECT_EQ(ListEntries(), (std::vector<std::u16string>{u"", u"Kind", u"Size"}));
    PageEdit(u"Attribute Name", u"Kind");
    PageEdit(u"Attribute Name", u"Size");
    PageEdit(u"Attribute Name", u"Nowhere"); // refused: Size stays
    PageEdit(u"Attribute Name", u"");
    EXPECT_EQ(host_->refreshes, (Lines{"State - (Kind)", "State - (Size)", "State"}));
    EXPECT_EQ(Boxes().size(), 1u);
    com::Ptr<cvo::ICvAttribute> attribute;
    Check(discrete_->GetAssociatedAttribute(attribute.Put()));
    EXPECT_FALSE(attribute);
}

// A new driven effect makes a new property of the same name with only what a new property has
// and the association, without a question; the same effect changes nothing.
TEST_F(PropertyPageTest, GraphicEffectChangeMakesANewProperty) {
    Attribute(node_.Get(), u"Kind", 0);
    auto direct = Property(node_.Get(), u"Colour", cvo::cvDirectPropertyType, 1);
    Check(node_->AssociateProperty(direct.Get(), u"Kind"));
    // Gives the old property a text colour and a disabled status, two effects the new property
    // must not take over.
    Check(direct->SetEffect(1009, com::Variant(std::int32_t{255})));
    Check(direct->SetEffect(1046, com::Variant(std::int32_t{0})));
    Show(direct.Get());
    EXPECT_EQ(PageCell(u"Status"), u"Disabled");
    PageEdit(u"Graphic Effect", u"Line Color"); // unchanged
    EXPECT_EQ(page_->Property(), direct.Get());
    EXPECT_EQ(TextIf(direct.Get(), 1009), u"255");
    PageEdit(u"Graphic Effect", u"Fill Color");
    // The variable direct still holds the old object, so a different pointer proves that the page
    // moved on to a new one.
    ASSERT_NE(page_->Property(), direct.Get());
    std::int32_t effect = 0;
    com::Ptr<cvo::ICvProperty> now;
    // Fetched by name from the type, to prove that the replacement is in the model and not just on
    // the page.
    Check(node_->GetProperty(u"Colour", now.Put()));
    Check(now.As<cvo::ICvDirectProperty>()->GetGraphicEffect(&effect));
    EXPECT_EQ(effect, 1006);
    EXPECT_FALSE(TextIf(now.Get(), 1009)); // the former text colour is gone
    com::Ptr<cvo::ICvAttribute> attribute;
    Check(now->GetAssociatedAttribute(attribute.Put()));
    ASSERT_TRUE(attribute);
    EXPECT_EQ(tree::NameOf(attribute.Get()), u"Kind");
    com::Ptr<cvo::ICvProperties> all;
    Check(node_->GetProperties(all.Put()));
    std::int32_t count = 0;
    Check(all->Count(&count));
    EXPECT_EQ(count, 3); // State, Load, Colour: nothing left aside
    EXPECT_EQ(PageCell(u"Graphic Effect"), u"Fill Color");
    EXPECT_EQ(PageCell(u"Status"), u"Enabled"); // the new property's, shown at once
    EXPECT_TRUE(ui_.Calls().empty());           // no question, no error
}

// An empty status, legend visibility, label placement or label position (as a stale editor
// could hold) asks the object model to remove the effect and the cell shows the empty text; what
// the model keeps shows again on the next display. The lists themselves offer only their words.
TEST_F(PropertyPageTest, EmptyTextsRemoveTheEffects) {
    Show(linkProperty_.Get());
    for (const char16_t* caption : {u"Status", u"Legend Visibility"}) {
        pm().grid.UserClick(pm().GetRow(caption), 1);
        // Two entries each, so the empty text used further down is not one the user could pick.
        EXPECT_EQ(ListEntries().size(), 2u) << Utf8(caption);
    }
    PageTab(u"Others");
    pm().grid.UserClick(pm().GetRow(u"Label Placement"), 1);
    EXPECT_EQ(ListEntries(), (std::vector<std::u16string>{u"Above", u"Below"}));
    PageEdit(u"Label Placement", u"Above");
    EXPECT_EQ(TextIf(linkProperty_.Get(), 1054), u"2066");
    // The list has no empty entry, so EditIn appends one and picks it.
    PageEdit(u"Label Placement", u"");
    EXPECT_EQ(PageCell(u"Label Placement"), u"");
    PageEdit(u"Label Relative Position", u"0.25");
    PageEdit(u"Label Relative Position", u"");
    EXPECT_EQ(PageCell(u"Label Relative Position"), u"");
    PageTab(u"General");
    PageEdit(u"Status", u"Disabled");
    PageEdit(u"Status", u"");
    EXPECT_EQ(PageCell(u"Status"), u"");
    PageEdit(u"Legend Visibility", u"");
    EXPECT_EQ(PageCell(u"Legend Visibility"), u"");
    EXPECT_TRUE(Boxes().empty());
    // What the model kept shows on the next display.
    Show(linkProperty_.Get());
    // The second Show reads the model again: the cell had been emptied, but the model still holds
    // the "Disabled" written before it.
    EXPECT_EQ(PageCell(u"Status"), u"Disabled");
    PageTab(u"Others");
    EXPECT_EQ(PageCell(u"Label Relative Position"), u"0.25");
}

// The extension button of a filter row opens its window; its edits reach the model and the
// property page is shown again when it closes.
TEST_F(PropertyPageTest, FilterRowOpensTheFilterWindow) {
    Show(discrete_.Get());
    PageTab(u"Filters");
    // Set before the button is clicked, since the window opens and closes within that click.
    inWindow_ = [this](FilterEffectWindow& w) {
        // The window has a manager of its own, so its tabs and grid are worked through wm and the
        // page's stay as they were.
        panel::ControlManager& wm = *w.Manager();
        wm.tabStrip.UserSelect(wm.tabStrip.IndexOfKey(u"Effects"));
        wm.grid.UserClick(wm.GetRow(u"Fill Color"), 1);
        EditIn(wm, u"Fill Color", u"2"); // green
    };
    // Row 2 is filter 2, "High", because the header is row 0.
    pm().grid.UserClick(2, 1);
    EXPECT_TRUE(pm().btnExt.Visible());
    pm().btnExt.UserClick();
    EXPECT_EQ(opened_, (Lines{"High"}));
    EXPECT_EQ(TextIf(FilterOf(discrete_.Get(), 2).Get(), 1006), u"2");
    // Showing the page again after the window closes must bring back both the tab and the row the
    // user left.
    EXPECT_EQ(pm().tabStrip.SelectedKey(), u"Filters");
    EXPECT_EQ(pm().grid.Row(), 2);
    EXPECT_EQ(app_.Modified(), true);
}

// Delete acts on the Filters tab only, on the number in column 0; the last one takes the tab.
TEST_F(PropertyPageTest, DeleteFiltersOnTheFiltersTabOnly) {
    Show(discrete_.Get());
    page_->ClickOnDelete(); // on General: nothing
    EXPECT_EQ(page_->CurrentFilter(), 2);
    PageTab(u"Filters");
    // Row 1 is "Low". Once it is gone, "High" takes number 1, so the next click on row 1 reaches
    // the remaining filter.
    pm().grid.UserClick(1, 1);
    page_->ClickOnDelete();
    EXPECT_EQ(PageRows(), (Lines{"Number|Name|Value", "1|High|12"})); // renumbered
    pm().grid.UserClick(1, 1);
    page_->ClickOnDelete();
    EXPECT_EQ(PageTabs(), (std::vector<std::u16string>{u"General", u"Effects", u"Others", u"All"}));
    EXPECT_EQ(pm().tabStrip.SelectedKey(), u"General");
    // Add: the dialog adds one; the Filters tab is shown.
    page_->ClickOnAdd();
    EXPECT_EQ(pm().tabStrip.SelectedKey(), u"Filters");
    // From here the dialog adds nothing, so a property without filters gets no Filters tab and
    // stays on General.
    addFilter_ = false;
    auto other = Property(node_.Get(), u"Other", cvo::cvDiscretePropertyType, 1);
    Show(other.Get());
    page_->ClickOnAdd();
    EXPECT_EQ(pm().tabStrip.SelectedKey(), u"General");
}

} // namespace
} // namespace vesk::designer::prop::testing
