// The Unicode text boxes the host windows and the query editor place: a single-line box with
// key down, key press and validation, and a multi-line box with its change notification. Both
// are the forms layer's text box, which is Unicode throughout.
#pragma once

#include "platform/forms/text_box.h"

namespace vesk::designer {

class UnicodeTextBox : public forms::TextBox {
  public:
    UnicodeTextBox() : forms::TextBox(false) {}
};

class UnicodeMultiTextBox : public forms::TextBox {
  public:
    UnicodeMultiTextBox() : forms::TextBox(true) {}
};

} // namespace vesk::designer
