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

const ChoiceDialogSpec& RefreshDialogSpec() {
    static const ChoiceDialogSpec spec{117,
                                       2020,
                                       {{kRefreshGeo, 119, 120, 2021},
                                        {kRefreshInitial, 121, 122, 2022},
                                        {kRefreshSchema, 123, 124, 2023},
                                        {kRefreshLocal, 125, 126, 2024}},
                                       {0, 127, 128, 2025},
                                       {0, 129, 130, 2026}};
    return spec;
}

const ChoiceDialogSpec& SaveDialogSpec() {
    static const ChoiceDialogSpec spec{
        131,
        2030,
        {{kSaveSchema, 132, 133, 2031}, {kSaveLocal, 134, 135, 2032}},
        {0, 136, 137, 2033},
        {0, 138, 139, 2033}};
    return spec;
}

ChoiceDialog::ChoiceDialog(const ChoiceDialogSpec& spec)
    : options(static_cast<int>(spec.options.size())), control_fonts(spec.options.size() + 2),
      spec_(spec) {
    options.SetHelpContext(spec.help);
    ok.Default = true;
    ok.SetCaption(PlugInString(spec.ok.text));
    ok.SetHelpContext(spec.ok.help);
    cancel.Cancel = true;
    cancel.SetCaption(PlugInString(spec.cancel.text));
    cancel.SetHelpContext(spec.cancel.help);
    // The local option is on at first, which agrees with option 0.
    for (std::size_t i = 0; i < spec.options.size(); ++i)
        if (spec.options[i].option == 0) options.Select(static_cast<int>(i));
    options.click = [this](int index) {
        option_ = spec_.options[static_cast<std::size_t>(index)].option;
    };
    ok.click = [this] { shown_ = false; };
    cancel.click = [this] {
        cancelled_ = true;
        shown_ = false;
    };
    const ChoiceLayout layout = LayoutOf(spec);
    ok.Move(layout.ok.left, layout.ok.top, layout.ok.width, layout.ok.height);
    cancel.Move(layout.cancel.left, layout.cancel.top, layout.cancel.width, layout.cancel.height);
}

std::u16string ChoiceDialog::Title() const {
    return PlugInString(spec_.title);
}

std::u16string ChoiceDialog::Text(int index) const {
    const auto n = static_cast<std::size_t>(index);
    if (n < spec_.options.size()) return PlugInString(spec_.options[n].text);
    return PlugInString(n == spec_.options.size() ? spec_.ok.text : spec_.cancel.text);
}

std::u16string ChoiceDialog::Tip(int index) const {
    const auto n = static_cast<std::size_t>(index);
    if (n < spec_.options.size()) return PlugInString(spec_.options[n].tip);
    return PlugInString(n == spec_.options.size() ? spec_.ok.tip : spec_.cancel.tip);
}

ChoiceLayout LayoutOf(const ChoiceDialogSpec& spec) {
    ChoiceLayout layout;
    int top = kMargin;
    for (std::size_t i = 0; i < spec.options.size(); ++i) {
        layout.options.push_back({kMargin, top, kOptionWidth, kOptionHeight});
        top += kOptionHeight + kMargin / 2;
    }
    top += kMargin;
    const int width = kMargin * 2 + kOptionWidth;
    const int gap = width - 2 * kMargin - 2 * kButtonWidth;
    layout.ok = {kMargin, top, kButtonWidth, kButtonHeight};
    layout.cancel = {kMargin + kButtonWidth + gap, top, kButtonWidth, kButtonHeight};
    layout.client = {0, 0, width, top + kButtonHeight + kMargin};
    return layout;
}

} // namespace vesk::plugin
