// A status bar of panels counted from 1. Text panels show what they are given; date and time
// panels show the clock's date and time whenever it ticks. A change repaints at once.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace vesk::forms {

enum class PanelStyle { Text, Date, Time };

class StatusBar {
  public:
    explicit StatusBar(std::vector<PanelStyle> panels);
    int Count() const { return static_cast<int>(texts_.size()); }
    // FormsErrorCode::OutOfRange outside 1 to Count.
    const std::u16string& Text(int panel) const;
    void SetText(int panel, std::u16string text);
    PanelStyle Style(int panel) const;
    // Date panels as YYYY-MM-DD, time panels as HH:MM, in local time.
    void Tick(std::time_t now);

    // Called with the panel each time its text changes.
    std::function<void(int panel)> repaint;

  private:
    std::vector<PanelStyle> styles_;
    std::vector<std::u16string> texts_;
};

} // namespace vesk::forms
