/*
 * Describes two option dialogs as tables of resource numbers and runs either through one dialog
 * class. The constructor takes a form, fills the controls, hooks up their click handlers and
 * places the buttons by the computed layout. Clicks only change the dialog's own state: the chosen
 * option, whether it was cancelled and whether it is still shown. Captions and tips are looked up
 * from the form when asked for.
 */
#include "spatial/plugin/choice_dialog.h"

#include "spatial/plugin/plugin_strings.h"

namespace vesk::plugin {
namespace {

constexpr int kOptionHeight = 375;
constexpr int kOptionWidth = 3615;
constexpr int kMargin = 120;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 495;

} // namespace

const ChoiceDialogForm& RefreshDialogForm() {
    static const ChoiceDialogForm form{117,
                                       2020,
                                       {{kRefreshGeo, 119, 120, 2021},
                                        {kRefreshInitial, 121, 122, 2022},
                                        {kRefreshSchema, 123, 124, 2023},
                                        {kRefreshLocal, 125, 126, 2024}},
                                       {0, 127, 128, 2025},
                                       {0, 129, 130, 2026}};
    return form;
}

const ChoiceDialogForm& SaveDialogForm() {
    static const ChoiceDialogForm form{
        131,
        2030,
        {{kSaveSchema, 132, 133, 2031}, {kSaveLocal, 134, 135, 2032}},
        {0, 136, 137, 2033},
        {0, 138, 139, 2033}};
    return form;
}

// The font list has a place for each option and two more for the buttons, so a form with four
// options gets six.
ChoiceDialog::ChoiceDialog(const ChoiceDialogForm& form)
    : options(static_cast<int>(form.options.size())), control_fonts(form.options.size() + 2),
      form_(form) {
    options.SetHelpContext(form.help);
    ok.Default = true;
    ok.SetCaption(GetResourceString(form.ok.text));
    ok.SetHelpContext(form.ok.help);
    cancel.Cancel = true;
    cancel.SetCaption(GetResourceString(form.cancel.text));
    cancel.SetHelpContext(form.cancel.help);
    // The local option is on at first, which agrees with option 0.
    for (std::size_t i = 0; i < form.options.size(); ++i)
        if (form.options[i].option == 0) options.Select(static_cast<int>(i));
    // The click brings a position in the list, which is turned into the form's option value. The
    // handler is set after the first selection, so that selection cannot run it. It holds this, so
    // the dialog must stay at its address while the handlers live.
    options.click = [this](int index) {
        option_ = form_.options[static_cast<std::size_t>(index)].option;
    };
    ok.click = [this] { shown_ = false; };
    // A choice made before cancelling stays in option_, so the cancelled flag must be looked at
    // before the option is used.
    cancel.click = [this] {
        cancelled_ = true;
        shown_ = false;
    };
    const ChoiceLayout layout = LayoutOf(form);
    ok.Move(layout.ok.left, layout.ok.top, layout.ok.width, layout.ok.height);
    cancel.Move(layout.cancel.left, layout.cancel.top, layout.cancel.width, layout.cancel.height);
}

std::u16string ChoiceDialog::Title() const {
    return GetResourceString(form_.title);
}

// Controls are numbered with the options first, then ok, then cancel: with four options, 4 is ok
// and 5 is cancel. Any other number, a negative one included, also gives the cancel text.
std::u16string ChoiceDialog::Text(int index) const {
    const auto n = static_cast<std::size_t>(index);
    if (n < form_.options.size()) return GetResourceString(form_.options[n].text);
    return GetResourceString(n == form_.options.size() ? form_.ok.text : form_.cancel.text);
}

std::u16string ChoiceDialog::Tip(int index) const {
    const auto n = static_cast<std::size_t>(index);
    if (n < form_.options.size()) return GetResourceString(form_.options[n].tip);
    return GetResourceString(n == form_.options.size() ? form_.ok.tip : form_.cancel.tip);
}

// Stacks the options downwards and puts the buttons in a row below. With four options the tops are
// 120, 555, 990 and 1425, the buttons start at 1980 and the client area is 3855 by 2595.
ChoiceLayout LayoutOf(const ChoiceDialogForm& form) {
    ChoiceLayout layout;
    int top = kMargin;
    for (std::size_t i = 0; i < form.options.size(); ++i) {
        layout.options.push_back({kMargin, top, kOptionWidth, kOptionHeight});
        top += kOptionHeight + kMargin / 2;
    }
    top += kMargin;
    const int width = kMargin * 2 + kOptionWidth;
    // What is left between the buttons once both margins are taken: 3855 - 240 - 2910 = 705.
    // Cancel then starts at 2280 and ends at 3735, one margin short of the right edge.
    const int gap = width - 2 * kMargin - 2 * kButtonWidth;
    layout.ok = {kMargin, top, kButtonWidth, kButtonHeight};
    layout.cancel = {kMargin + kButtonWidth + gap, top, kButtonWidth, kButtonHeight};
    layout.client = {0, 0, width, top + kButtonHeight + kMargin};
    return layout;
}

} // namespace vesk::plugin
