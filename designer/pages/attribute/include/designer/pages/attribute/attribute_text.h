// The texts of the attribute page that are not plain values: the count of a format's fields, and
// the field names a field attribute holds, shown joined by "," with the document keys in their
// shown form and read back the other way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer {
class CaptionTable;
}

namespace vesk::designer::pages::attribute {

// The "%s" in a format, each counted after the previous one ends; "%d" and the like are not
// counted. No cap: every attribute a format names has its row.
int CountFormatFields(std::u16string_view format);

// A stored field name as shown, and a shown one as stored (the two document keys, whose
// stored and shown forms are separate captions); any other name unchanged.
std::u16string ShownFieldName(const CaptionTable& captions, std::u16string_view stored);
std::u16string StoredFieldName(const CaptionTable& captions, std::u16string_view shown);

// The names in order, each in its shown form, joined by "," without blanks.
std::u16string JoinFieldNames(const CaptionTable& captions,
                              const std::vector<std::u16string>& stored);
// The names of a typed text, in their stored form: split at every ",", each piece trimmed of
// blanks; a piece before a comma is kept also when empty, the piece after the last comma only
// when it is not.
std::vector<std::u16string> SplitFieldNames(const CaptionTable& captions, std::u16string_view text);

// Blanks (spaces and tabs) trimmed from both ends.
std::u16string_view Trimmed(std::u16string_view text);

} // namespace vesk::designer::pages::attribute
