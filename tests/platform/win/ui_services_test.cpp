/*
 * Checks how message boxes, dialogs and popup menus get their answers when no user is there. Calls
 * go to one installed UiServices object: SetUiServices swaps it and returns the one before, while
 * a ScriptedUi installs itself when made and steps down when destroyed. The headless kind answers
 * by rule and writes message text to a stream; the scripted kind hands out queued answers and
 * keeps a record of calls. As the installed object is shared state, a test that replaces it has to
 * leave the earlier one in place.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/win/headless_host.h"
#include "platform/win/headless_ui.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/scripted_ui.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"

namespace vesk::win {
namespace {

TEST(UiServicesTest, DefaultAnswersFollowTheButtonSetAndDefaultButton) {
    struct Case {
        std::uint32_t type;
        int answer;
    };
    // The button set and the default button are separate parts of the type. MB_YESNO with
    // MB_DEFBUTTON2 gives the second of Yes and No, so IDNO; the icon flags do not change the
    // result.
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON4, IDOK}, // beyond the set: the first
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
        {0x7, 0}, // no such set
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultAnswer(c.type), c.answer) << std::hex << c.type;
}

TEST(UiServicesTest, HeadlessAnswersWithTheDefaultOrCancelAndWritesTheText) {
    std::ostringstream out;
    HeadlessUi ui(out);
    // ui lives on this stack frame, so the earlier services are kept and put back at the end; the
    // installed pointer must not outlive the object.
    UiServices* previous = SetUiServices(&ui);
    EXPECT_EQ(MessageBox(0, u"Can't start", u"Vesk", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(MessageBox(0, u"Valider ?", u"Impression", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_FALSE(GetOpenFileName({}).has_value());
    EXPECT_FALSE(PrintDlg({0, PD_RETURNDC}).has_value());
    const auto def = PrintDlg({0, PD_RETURNDEFAULT});
    ASSERT_TRUE(def.has_value()) << "the default printer needs no dialog";
    EXPECT_EQ(def->settings.paperWidthMm, 210);
    EXPECT_NE(out.str().find("Vesk: Can't start\n"), std::string::npos);
    EXPECT_NE(out.str().find("Impression: Valider ?\n"), std::string::npos);
    SetUiServices(previous);
}

TEST(UiServicesTest, ScriptedAnswersAreUsedInOrderAndEveryCallIsRecorded) {
    HeadlessHost host;
    Hwnd stale = 0xBADu;
    ScriptedUi ui;
    // Message box and file answers wait in separate queues: the second message box below finds
    // nothing scripted while the file answers are still pending.
    ui.AnswerMessageBox(IDNO);
    ui.AnswerFile(FileDialogResult{u"/tmp/net.ini", 1});
    ui.AnswerFile(std::nullopt);

    EXPECT_EQ(MessageBox(0, u"Save?", u"Designer", MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL),
              IDNO);
    EXPECT_EQ(MessageBox(0, u"Done", u"", MB_OK), IDOK) << "nothing scripted: the default";
    EXPECT_EQ(MessageBox(stale, u"x", u"y", MB_OK), 0) << "a stale owner fails";
    FileDialogRequest req;
    req.filter = u"Session Files (*.ini)|*.ini|All Files (*.*)|*.*||";
    req.flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    const auto chosen = GetOpenFileName(req);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, u"/tmp/net.ini");
    EXPECT_FALSE(GetSaveFileName(req).has_value());
    EXPECT_FALSE(GetUiServices().ChooseColor({}).has_value());
    EXPECT_FALSE(GetUiServices().BrowseForFolder({0, u"Pick", u""}).has_value());

    const auto& calls = ui.Calls();
    // Seven calls were made but six are recorded: the box with the stale owner leaves no entry, so
    // index 2 is the open dialog.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, UiKind::MessageBox);
    EXPECT_EQ(calls[0].text, u"Save?");
    EXPECT_EQ(calls[0].caption, u"Designer");
    EXPECT_EQ(calls[0].flags, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL);
    EXPECT_EQ(calls[0].answer, IDNO);
    EXPECT_EQ(calls[1].answer, IDOK);
    EXPECT_EQ(calls[2].kind, UiKind::OpenFile);
    // File dialogs record their filter string in the caption field.
    EXPECT_EQ(calls[2].caption, req.filter);
    EXPECT_EQ(calls[2].flags, req.flags);
    EXPECT_EQ(calls[3].kind, UiKind::SaveFile);
    EXPECT_EQ(calls[3].answer, IDCANCEL);
    EXPECT_EQ(calls[5].text, u"Pick");
}

// The pick goes to the owner as a menu's command; nothing does for a dismissed menu, a greyed
// item or an id the menu does not hold.
TEST(UiServicesTest, APopupMenuPostsThePickedItemToItsOwner) {
    HeadlessHost host;
    WndClass cls;
    cls.name = u"MenuOwner";
    cls.proc = &DefWindowProc;
    RegisterClass(cls);
    const Hwnd owner = CreateWindowEx(0, u"MenuOwner", u"", 0, 0, 0, 10, 10, 0);
    // The item fields after text and id say whether the item is enabled, then whether it is
    // ticked.
    const PopupMenuRequest menu{
        owner,
        {40, 50},
        {{u"Fit", 50000}, {u"Grey", 50001, false}, {u"Ticked", 50002, true, true}}};
    struct Case {
        int pick;
        int answer;
    };
    for (const Case c : {Case{50002, 50002}, Case{0, 0}, Case{50001, 0}, Case{49999, 0}}) {
        ScriptedUi ui;
        ui.AnswerPopupMenu(c.pick);
        EXPECT_EQ(TrackPopupMenu(menu), c.answer) << c.pick;
        ASSERT_EQ(ui.Menus().size(), 1u);
        EXPECT_EQ(ui.Menus()[0].screen, (Point{40, 50}));
        Message posted;
        // This also takes the message off the queue; left there, the 50002 posted by the first
        // case would be found by the second, which expects nothing.
        const bool any = PeekMessage(&posted, true);
        EXPECT_EQ(any, c.answer != 0) << c.pick;
        if (any) {
            EXPECT_EQ(posted.hwnd, owner);
            EXPECT_EQ(posted.message, WM_COMMAND);
            EXPECT_EQ(posted.wParam, static_cast<WParam>(c.answer));
        }
    }
    ScriptedUi ui;
    DestroyWindow(owner);
    EXPECT_EQ(TrackPopupMenu(menu), 0) << "a stale owner shows nothing";
    EXPECT_TRUE(ui.Menus().empty());
}

TEST(UiServicesTest, TheScriptedDoubleUninstallsItself) {
    UiServices* before = &GetUiServices();
    {
        ScriptedUi ui;
        EXPECT_EQ(&GetUiServices(), &ui);
    }
    EXPECT_EQ(&GetUiServices(), before);
}

} // namespace
} // namespace vesk::win
