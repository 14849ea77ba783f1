// Command buttons, check boxes, option buttons and the colour swatch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control_view.h"

namespace vesk::forms {

class Button : public Placement {
  public:
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);
    // Enter anywhere on the form presses the default button, Escape the cancel button.
    bool Default = false;
    bool Cancel = false;
    // A click of a hidden or disabled button does nothing.
    void UserClick();
    std::function<void()> click;

  private:
    std::u16string caption_;
};

// The button a key presses on a form: Enter the default one (not while the cancel button has
// the focus: that one is pressed instead), Escape the cancel one; null for other keys.
Button* ButtonForKey(const std::vector<Button*>& buttons, int keyCode, const Button* focused);

inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kGrayed = 2;

// Value 0, 1 or 2; a change raises Click, by code as by the user.
class CheckBox : public Placement {
  public:
    int Value() const { return value_; }
    void SetValue(int value);
    // Set in any state but cleared.
    bool IsSet() const { return value_ != kUnchecked; }
    // A click checks a cleared or grayed box and clears a checked one.
    void UserClick();
    std::function<void()> click;

  private:
    int value_ = kUnchecked;
};

// An array of option buttons indexed from 0, at most one on.
class OptionGroup : public Placement {
  public:
    explicit OptionGroup(int count) : count_(count) {}
    int Count() const { return count_; }
    // The button that is on; -1 when none is.
    int Selected() const { return selected_; }
    bool Value(int index) const { return index == selected_; }
    // Turning a button on raises Click with its index.
    void Select(int index);
    void UserClick(int index) {
        if (Enabled()) Select(index);
    }
    std::function<void(int index)> click;

  private:
    int count_;
    int selected_ = -1;
};

// Colour numbers are red + 256 × green + 65536 × blue.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb RgbOf(std::int32_t colour);
std::int32_t ColourNumber(int red, int green, int blue);

// A picture box showing one colour (a row's colour swatch).
class Swatch : public Placement {
  public:
    std::int32_t BackColor() const { return colour_; }
    // The low 24 bits are the colour; anything above is dropped.
    void SetBackColor(std::int32_t colour);
    void UserClick();
    std::function<void()> click;

  private:
    std::int32_t colour_ = 0xFFFFFF;
};

} // namespace vesk::forms
