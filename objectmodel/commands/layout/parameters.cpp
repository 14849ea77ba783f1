/*
 * Converts between the layout commands' parameter text and their option values. Commands split the
 * text once, then read fields by index, so a missing field leaves the default that the caller set
 * beforehand.
 */
#include "commands/layout/parameters.h"

#include "commands/layout/command_hooks.h"
#include "platform/text/format.h"
#include "session/locale_number.h"

namespace vesk::objectmodel::commands {

StringList SplitFields(std::u16string_view parameters) {
    StringList fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = parameters.find(u'#', from);
        // At the last field the length is larger than what remains and substr cuts it to the end.
        // Thus "10##2" gives "10", "" and "2", and an empty text gives one empty field.
        fields.emplace_back(parameters.substr(from, at - from));
        if (at == std::u16string_view::npos) return fields;
        from = at + 1;
    }
}

bool SetKeyword(const StringList& fields, std::size_t i, KeywordTable table, int& value) {
    if (i >= fields.size()) return false;
    for (const Keyword& k : table) {
        if (EqualsIgnoringCase(fields[i], k.text)) {
            value = k.value;
            return true;
        }
    }
    return false;
}

void SetNumber(const StringList& fields, std::size_t i, double& value) {
    // A field that exists but is empty still overwrites the value.
    if (i < fields.size()) value = ParseLocaleDouble(fields[i]);
}

std::u16string KeywordOf(KeywordTable table, int value) {
    for (const Keyword& k : table)
        if (k.value == value) return std::u16string(k.text);
    return {};
}

std::u16string FormatNumber(double value) {
    return text::Format(u"%f", value);
}

std::u16string CommandText(std::u16string_view name, std::initializer_list<std::u16string> fields) {
    std::u16string out(name);
    for (const std::u16string& f : fields) {
        out += u'#';
        out += f;
    }
    return out;
}

} // namespace vesk::objectmodel::commands
