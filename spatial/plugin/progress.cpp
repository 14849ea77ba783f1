/*
 * Passes the phases and steps of a long operation on to a progress window's model or to the host's
 * progress bar.
 */
#include "spatial/plugin/progress.h"

#include "platform/gis/application.h"
#include "platform/text/utf.h"

namespace vesk::plugin {

void ProgressModel::SetPosition(std::int32_t v) {
    // Keeps the position inside the range: with a maximum of 10, position 12 raises the maximum to
    // 13.
    if (max_ < v) max_ = v + 1;
    position_ = v;
    if (changed) changed();
}

void ProgressModel::SetMessage(std::u16string text) {
    message_ = std::move(text);
    if (changed) changed();
    if (repaint) repaint();
}

void WindowProgress::Phase(const std::string& text, std::int32_t count) {
    if (first_) {
        model_.SetMinRange(0);
        model_.SetMaxRange(count);
        model_.SetPosition(0);
    } else {
        // Going back to 0 first keeps the old position, say 50, from lying outside a new range of
        // 10.
        model_.SetPosition(0);
        model_.SetMinRange(0);
        model_.SetMaxRange(count);
    }
    first_ = false;
    model_.SetMessage(text::FromUtf8(text));
}

HostProgress::~HostProgress() {
    bar_.Hide();
}

void HostProgress::Phase(const std::string& text, std::int32_t count) {
    if (first_) {
        bar_.SetRange(0, count);
        bar_.SetPosition(0);
        bar_.SetMessage(text);
        bar_.Show();
    } else {
        bar_.SetPosition(0);
        bar_.SetRange(0, count);
        bar_.SetMessage(text);
    }
    first_ = false;
}

void HostProgress::Step() {
    bar_.Step();
}

} // namespace vesk::plugin
