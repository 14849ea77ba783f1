/*
 * Holds a style and a text for each status panel, numbered from 1, and calls repaint only when a
 * panel's text differs from the one it has. Tick feeds the date and time panels through SetText,
 * so a tick that yields the same text repaints nothing.
 */
#include "platform/forms/status_bar.h"

#include "platform/forms/forms_error.h"
#include "platform/text/utf.h"

namespace vesk::forms {

StatusBar::StatusBar(std::vector<PanelStyle> panels)
    : styles_(std::move(panels)), texts_(styles_.size()) {}

const std::u16string& StatusBar::Text(int panel) const {
    if (panel < 1 || panel > Count())
        throw FormsError(FormsErrorCode::OutOfRange, "no status panel " + std::to_string(panel));
    return texts_[static_cast<std::size_t>(panel - 1)];
}

void StatusBar::SetText(int panel, std::u16string text) {
    // Called for its range check alone: it throws before panel - 1 is used as an index.
    Text(panel);
    auto& current = texts_[static_cast<std::size_t>(panel - 1)];
    if (current == text) return;
    current = std::move(text);
    if (repaint) repaint(panel);
}

PanelStyle StatusBar::Style(int panel) const {
    Text(panel);
    return styles_[static_cast<std::size_t>(panel - 1)];
}

void StatusBar::Tick(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    char time[8];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::strftime(time, sizeof time, "%H:%M", &local);
    for (int panel = 1; panel <= Count(); ++panel) {
        const PanelStyle style = Style(panel);
        if (style == PanelStyle::Date) SetText(panel, text::FromUtf8(date));
        if (style == PanelStyle::Time) SetText(panel, text::FromUtf8(time));
    }
}

} // namespace vesk::forms
