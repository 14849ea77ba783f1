/*
 * Feeds user actions and code calls to the combo box, text box, list box and button classes and
 * checks the resulting state and events. Handlers append to a log or bump a counter, so a test can
 * tell a missing event from an extra one and check their order. Key handlers get the code by
 * reference and can swallow a key by zeroing it. Calls whose names begin with User respect locks
 * and disabled or hidden states, which direct setters bypass where the tests try both.
 */
#include "platform/forms/buttons.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/forms_error.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::forms {
namespace {

using Log = std::vector<std::string>;

// The handlers keep a reference to log, so it must live as long as events can fire. Calling this
// replaces handlers set earlier; a test that wants its own must assign it afterwards.
void Record(KeyEvents& keys, Log& log) {
    keys.keyDown = [&log](int& code, int) { log.push_back("KeyDown " + std::to_string(code)); };
    keys.keyPress = [&log](int& ascii) { log.push_back("KeyPress " + std::to_string(ascii)); };
    keys.keyUp = [&log](int code, int) { log.push_back("KeyUp " + std::to_string(code)); };
    keys.validate = [&log](bool&) { log.push_back("Validate"); };
}

TEST(Combo, NoEntryIsSelectedAfterAFill) {
    for (ComboStyle style : {ComboStyle::DropDownList, ComboStyle::Editable}) {
        ComboBox combo(style);
        int clicks = 0;
        combo.click = [&] { ++clicks; };
        for (const char16_t* t : {u"Solid", u"Dash", u"Dot"})
            combo.AddItem(t);
        EXPECT_EQ(combo.ListIndex(), -1);
        EXPECT_EQ(combo.Text(), u"");
        EXPECT_EQ(clicks, 0);
    }
}

TEST(Combo, AnEntryAddedAtTheTopKeepsTheSelectionOnItsEntry) {
    ComboBox combo;
    combo.AddItem(u"Circle");
    combo.AddItem(u"Square");
    combo.SetListIndex(1);
    // Inserting above the selection moves its index from 1 to 2, so the same entry stays selected.
    combo.AddItem(u"(none)", 0);
    EXPECT_EQ(combo.List(0), u"(none)");
    EXPECT_EQ(combo.ListIndex(), 2);
    EXPECT_EQ(combo.Text(), u"Square");
    // Removing the selected entry clears the selection; it does not pass to a neighbour.
    combo.RemoveItem(2);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), u"");
    // Two entries remain, so 4 is past even the place after the last one.
    EXPECT_THROW(combo.AddItem(u"x", 4), FormsError);
}

TEST(Combo, SortedListsIgnoreThePlaceAsked) {
    ComboBox combo;
    combo.SetSorted(true);
    for (const char16_t* t : {u"pole", u"Node", u"link", u"Arrow", u"node"})
        combo.AddItem(t, 0);
    // Case is ignored in the order, and equal entries keep the order they were added in: Node came
    // before node.
    const std::vector<std::u16string> expected = {u"Arrow", u"link", u"Node", u"node", u"pole"};
    EXPECT_EQ(combo.Entries().Items(), expected);
}

TEST(Combo, TextSelectsTheMatchingEntryOfAList) {
    ComboBox combo;
    int clicks = 0;
    combo.click = [&] { ++clicks; };
    combo.AddItem(u"Arial");
    combo.AddItem(u"Courier");
    // A drop-down list matches without regard to case and then shows the entry's own spelling, not
    // the text passed in.
    combo.SetText(u"courier");
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(combo.Text(), u"Courier");
    EXPECT_EQ(clicks, 1);
    combo.SetText(u"Courier"); // already selected: no new Click
    EXPECT_EQ(clicks, 1);
    try {
        combo.SetText(u"Helvetica");
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_EQ(e.Code(), FormsErrorCode::NotFound);
    }
    // The refused text left the earlier selection in place. An empty text is no error: it clears
    // the selection.
    EXPECT_EQ(combo.ListIndex(), 1);
    combo.SetText(u"");
    EXPECT_EQ(combo.ListIndex(), -1);

    ComboBox edit(ComboStyle::Editable);
    int changes = 0;
    edit.change = [&] { ++changes; };
    edit.AddItem(u"Arial");
    // The editable style matches case exactly, so arial is kept as free text and selects nothing,
    // while Arial selects entry 0. Both calls change the text, hence two changes.
    edit.SetText(u"arial");
    EXPECT_EQ(edit.ListIndex(), -1);
    edit.SetText(u"Arial");
    EXPECT_EQ(edit.ListIndex(), 0);
    EXPECT_EQ(changes, 2);
}

TEST(Combo, LockedRefusesTheUserNotCode) {
    ComboBox combo;
    combo.AddItem(u"a");
    combo.AddItem(u"b");
    combo.SetLocked(true);
    combo.UserSelect(1);
    combo.UserKey(kKeyDown);
    EXPECT_EQ(combo.ListIndex(), -1);
    combo.SetListIndex(1);
    EXPECT_EQ(combo.ListIndex(), 1);
    combo.SetLocked(false);
    // The selection stands at 1, so Up moves it to 0 and proves that unlocking gives the keys back
    // their effect.
    combo.UserKey(kKeyUp);
    EXPECT_EQ(combo.ListIndex(), 0);
    // A lock taken in KeyDown holds for that key.
    combo.keys.keyDown = [&](int&, int) { combo.SetLocked(true); };
    combo.UserKey(kKeyDown);
    EXPECT_EQ(combo.ListIndex(), 0);
}

TEST(Combo, OpeningItsOwnListNeverValidates) {
    ComboBox combo;
    Log log;
    Record(combo.keys, log);
    combo.dropDown = [&] { log.push_back("DropDown"); };
    combo.UserOpenList();
    // Focus going to the combo's own popup is not a real departure. Validating here would let a
    // handler object to a value the user is about to pick.
    combo.UserLeave(FocusReason::Popup);
    combo.UserLeave(FocusReason::Other);
    EXPECT_EQ(log, (Log{"DropDown", "Validate"}));
}

TEST(TextBox, OneKeyRaisesKeyDownKeyPressThenChange) {
    struct Case {
        const char* what;
        int code, ascii;
        bool swallowDown, swallowPress, locked;
        Log events;
        std::u16string text;
    };
    // Each case starts from xy with the caret between the letters, so a typed a gives xay and
    // Backspace gives y. Enter on a single line and a key in a locked box still raise KeyPress,
    // but without Change.
    const Case cases[] = {
        {"a letter",
         65,
         'a',
         false,
         false,
         false,
         {"KeyDown 65", "KeyPress 97", "Change", "KeyUp 65"},
         u"xay"},
        {"backspace",
         8,
         8,
         false,
         false,
         false,
         {"KeyDown 8", "KeyPress 8", "Change", "KeyUp 8"},
         u"y"},
        {"swallowed in KeyDown", 65, 'a', true, false, false, {"KeyDown 65", "KeyUp 65"}, u"xy"},
        {"swallowed in KeyPress",
         13,
         13,
         false,
         true,
         false,
         {"KeyDown 13", "KeyPress 13", "KeyUp 13"},
         u"xy"},
        {"locked", 65, 'a', false, false, true, {"KeyDown 65", "KeyPress 97", "KeyUp 65"}, u"xy"},
        {"an arrow", kKeyLeft, 0, false, false, false, {"KeyDown 37", "KeyUp 37"}, u"xy"},
        {"enter on one line",
         13,
         13,
         false,
         false,
         false,
         {"KeyDown 13", "KeyPress 13", "KeyUp 13"},
         u"xy"},
    };
    for (const Case& c : cases) {
        TextBox box;
        box.SetText(u"xy");
        box.SetSelStart(1);
        box.SetLocked(c.locked);
        Log log;
        // Wired after SetText, so the initial text logs nothing.
        Record(box.keys, log);
        box.change = [&] { log.push_back("Change"); };
        if (c.swallowDown)
            box.keys.keyDown = [&](int& code, int) {
                log.push_back("KeyDown " + std::to_string(code));
                // Zeroing the code stops KeyPress and the edit, yet KeyUp still reports the
                // original 65.
                code = 0;
            };
        if (c.swallowPress)
            box.keys.keyPress = [&](int& ascii) {
                log.push_back("KeyPress " + std::to_string(ascii));
                // By now KeyDown has been raised; a zero here stops just the edit.
                ascii = 0;
            };
        box.UserKey(c.code, 0, c.ascii);
        EXPECT_EQ(log, c.events) << c.what;
        EXPECT_EQ(box.Text(), c.text) << c.what;
    }
}

TEST(TextBox, CodeRaisesChangeOnlyForANewTextAndTheCaretFollowsTyping) {
    TextBox box;
    int changes = 0;
    box.change = [&] { ++changes; };
    box.SetText(u"abc");
    box.SetText(u"abc");
    EXPECT_EQ(changes, 1);
    box.SetSelStart(99);
    EXPECT_EQ(box.SelStart(), 3);
    // Each of the two characters is one UTF-16 unit, so the caret goes from 3 to 5.
    box.UserTypeText(u"\u00E9\u4E2D");
    EXPECT_EQ(box.Text(), u"abc\u00E9\u4E2D");
    EXPECT_EQ(box.SelStart(), 5);
    // A selection is replaced by what is typed, removed alone by Backspace; the caret keys'
    // SelStart empties it.
    box.SetText(u"1234");
    box.SetSelStart(1);
    // Cut to what follows the caret: 4 characters less a start of 1 leaves 3. Typing x then
    // replaces 234.
    box.SetSelLength(99);
    EXPECT_EQ(box.SelLength(), 3);
    box.UserTypeText(u"x");
    EXPECT_EQ(box.Text(), u"1x");
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 0);
    box.SelectAll();
    box.UserKey(kKeyBack, 0, kKeyBack);
    EXPECT_EQ(box.Text(), u"");
    box.SetText(u"34");
    box.SelectAll();
    // Setting the caret drops the selection. If 34 stayed selected, typing 5 would replace it and
    // not give 345.
    box.SetSelStart(2);
    box.UserTypeText(u"5");
    EXPECT_EQ(box.Text(), u"345");
    // Constructed with true, the box takes a line break as text.
    TextBox many(true);
    many.UserTypeText(u"a\nb");
    EXPECT_EQ(many.Text(), u"a\nb");
    Log log;
    Record(many.keys, log);
    many.UserLeave(FocusReason::Popup);
    many.UserLeave();
    EXPECT_EQ(log, (Log{"Validate"}));
}

TEST(ListBox, SelectionRaisesClickAndDoubleClickFollows) {
    ListBox list;
    Log log;
    list.click = [&] { log.push_back("Click " + std::to_string(list.ListIndex())); };
    list.dblClick = [&] { log.push_back("DblClick"); };
    list.AddItem(u"Customers");
    list.AddItem(u"Orders");
    list.AddItem(u"Addresses", 0);
    EXPECT_EQ(list.ListIndex(), -1);
    list.UserSelect(1);
    // Entry 1 is selected already, so DblClick comes alone. The double click on entry 2 has to
    // select it first and so raises Click before DblClick.
    list.UserDoubleClick(1);
    list.UserDoubleClick(2);
    EXPECT_EQ(log, (Log{"Click 1", "DblClick", "Click 2", "DblClick"}));
    EXPECT_EQ(list.Text(), u"Orders");
    list.SetList(2, u"Lines");
    EXPECT_EQ(list.Text(), u"Lines");
    // The selected entry moves up with the list, from 2 to 1. Two entries remain, which makes
    // index 2 invalid below.
    list.RemoveItem(0);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_THROW(list.SetListIndex(2), FormsError);
}

TEST(Buttons, EnterAndEscapeFindTheirButton) {
    Button ok, cancel, other;
    ok.Default = true;
    cancel.Cancel = true;
    const std::vector<Button*> all = {&other, &ok, &cancel};
    // Enter goes to the Default button while other is passed as the last argument, but to cancel
    // when cancel is passed there.
    EXPECT_EQ(ButtonForKey(all, kKeyReturn, &other), &ok);
    EXPECT_EQ(ButtonForKey(all, kKeyReturn, &cancel), &cancel);
    EXPECT_EQ(ButtonForKey(all, kKeyEscape, &ok), &cancel);
    EXPECT_EQ(ButtonForKey(all, 65, &ok), nullptr);
    // A disabled Default button is passed over, and with a null last argument no button is left to
    // take Enter.
    ok.SetEnabled(false);
    EXPECT_EQ(ButtonForKey(all, kKeyReturn, nullptr), nullptr);
    int clicks = 0;
    ok.click = [&] { ++clicks; };
    // Clicks on a disabled or a hidden button are dropped, so just the last of the three counts.
    ok.UserClick();
    ok.SetEnabled(true);
    ok.SetVisible(false);
    ok.UserClick();
    ok.SetVisible(true);
    ok.UserClick();
    EXPECT_EQ(clicks, 1);
}

TEST(Buttons, CheckBoxesOptionsAndSwatches) {
    CheckBox check;
    int clicks = 0;
    check.click = [&] { ++clicks; };
    // Setting a new value from code raises Click as well. With the two user clicks that makes
    // three; setting kUnchecked again adds none.
    check.SetValue(kGrayed);
    EXPECT_TRUE(check.IsSet());
    // A click on a grayed box leads to checked, not to unchecked, though IsSet is true for both
    // grayed and checked.
    check.UserClick();
    EXPECT_EQ(check.Value(), kChecked);
    check.UserClick();
    EXPECT_EQ(check.Value(), kUnchecked);
    EXPECT_FALSE(check.IsSet());
    check.SetValue(kUnchecked);
    EXPECT_EQ(clicks, 3);
    EXPECT_THROW(check.SetValue(3), FormsError);

    OptionGroup options(6);
    std::vector<int> picked;
    options.click = [&](int i) { picked.push_back(i); };
    options.Select(5);
    options.UserClick(0);
    // Picking the option that is already set raises no second event.
    options.UserClick(0);
    EXPECT_EQ(picked, (std::vector<int>{5, 0}));
    EXPECT_TRUE(options.Value(0));
    EXPECT_FALSE(options.Value(5));
    EXPECT_THROW(options.Select(6), FormsError);

    EXPECT_EQ(RgbOf(ColourNumber(255, 128, 1)), (Rgb{255, 128, 1}));
    // Red is the lowest byte: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(ColourNumber(1, 2, 3), 1 + 256 * 2 + 65536 * 3);
    Swatch swatch;
    swatch.SetBackColor(-1);
    EXPECT_EQ(swatch.BackColor(), 0xFFFFFF);
}

} // namespace
} // namespace vesk::forms
