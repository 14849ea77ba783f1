// The object model's own dialogs, run for the command layer: choosing a
// document to open and the object type to digitise. The lists come from the
// model's associations; the dialogs show through the installed presenter.
#pragma once

#include "platform/forms/digit_type.h"

#include <optional>
#include <string>
#include <utility>

namespace vesk::objectmodel {

// The chosen (document type, document name); nullopt on Cancel.
std::optional<std::pair<std::u16string, std::u16string>> SelectDocumentToOpen();

// The chosen kind and type names, remembered for the next time; nullopt on
// Cancel.
std::optional<forms::DigitChoice> SelectDigitType();

// The remembered choice; reset when the session registers or releases its
// classes.
const forms::DigitChoice& RememberedDigitChoice();
void ResetDigitChoice();

} // namespace vesk::objectmodel
