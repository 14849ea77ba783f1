// Paths at the operating-system boundary. Paths arrive with "\" or "/" as
// separators and are written with "/". A name that is not found as spelled is
// looked up ignoring case in its folder, one folder level at a time, so that
// names written for a case-insensitive file system still resolve.
#pragma once

#include <string>
#include <string_view>

namespace vesk::text {

// Every "\" becomes "/".
std::u16string NormalizeSeparators(std::u16string_view path);

// folder + "/" + name; no separator is added when the folder is empty or
// already ends with one.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// True when a and b are equal ignoring case (simple case folding of the
// Latin, Greek and Cyrillic letters; no locale involved).
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

// The text with every unit folded as EqualIgnoringCase folds it: a key under
// which texts equal ignoring case meet.
std::u16string FoldCase(std::u16string_view text);

// True when the path has a ".." part.
bool HasParentReference(std::u16string_view path);

// True for a non-empty relative name with no ".." part: joined to a folder, it names something
// inside that folder. Names that come from files and callers are checked with it.
bool StaysInsideFolder(std::u16string_view name);

// The UTF-8 path to hand to the operating system: separators normalised, and
// each part that does not exist as spelled replaced by the entry of its
// folder that matches it ignoring case (the first in name order), when there
// is one. Parts from the first one without any match on stay as spelled.
std::string ToOsPath(std::u16string_view path);

} // namespace vesk::text
