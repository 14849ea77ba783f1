// The flat texts that commands keep as parameters: fields separated by "#", items of a list by
// "&&", pairs inside a field by ",", enumeration values by the object model's constant names.
// Pure functions; field and item numbers count from 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk::designer::behaviour {

using Text = std::u16string;
using TextView = std::u16string_view;

// Before the first "#", the whole text without one.
Text CommandNameOf(TextView text);
// Before the first "#", "" without one.
Text FirstField(TextView text);
// After the first "#", "" without one.
Text ParameterPart(TextView text);
// Between the first and the second "#" (to the end without a second); "" without any.
Text SecondField(TextView text);
// After the second "#"; "" with fewer than two.
Text AfterSecondField(TextView text);
// Field n when a "#" ends it; "" else (so the last field of a text gives "").
Text HashField(TextView text, int n);
// Field n at the separator, the last running to the end; "" past the end or for n < 1.
Text Field(TextView text, int n, TextView separator);
// Item n of a "&&" list; the last item for n past the end or n < 1.
Text ListItem(TextView text, int n);
// Before the first separator, "" without one.
Text TextBefore(TextView text, TextView separator);
// After the first separator, the whole text without one.
Text TextAfter(TextView text, TextView separator);
// Before the first ",", the whole text without one.
Text BeforeComma(TextView text);
// After the first ",", "" without one.
Text AfterComma(TextView text);
// 0 for ""; else 1 plus the separators.
int CountFields(TextView text, TextView separator);
// The "#" of a property-state section less its status and mode fields.
int CountParameterFields(TextView text);

// Enumeration values: "cv" + word, "cvMetaType" + caption, "cvDisplay" + mode. The From forms
// drop the prefix's length without checking it.
Text ToConstantName(TextView word);
Text FromConstantName(TextView name);
Text ToMetaTypeConstant(TextView caption);
Text FromMetaTypeConstant(TextView name);
Text ToDisplayConstant(TextView mode);
Text FromDisplayConstant(TextView name);

// Scanners of a property-state text from pos on: the first of "##" and the status (resp.
// label display) constants. A token is given back and pos moves behind it; "##" gives "" and
// moves onto its second "#"; with none found, "" and pos stays.
Text NextEnabledToken(TextView text, std::size_t& pos);
Text NextDisplayToken(TextView text, std::size_t& pos);

// The text without the object model's line continuations (a backslash, blanks, a line break
// and the blanks of the next line's indent). Other backslashes stay.
Text StripContinuations(TextView text);
// As StripContinuations, then without blanks at either end and beside a "#"; blanks inside a
// value stay.
Text SqueezeParameterText(TextView text);

// The separator a value must not hold, else "": such a value would split its field or item.
TextView ForbiddenSeparatorIn(TextView value);

} // namespace vesk::designer::behaviour
