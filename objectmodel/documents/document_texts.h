// The texts documents show and trace, as hosts know them.
#pragma once

#include <string_view>

namespace vesk::documents::texts {

// Gathers the fixed UTF-16 wording for progress, failures and questionable rows in one place, as
// constants shared by the sources that include them. Each %s keeps a place for a name, and nothing
// here ties a text to the number or order of the names put in.
inline constexpr std::u16string_view kDeletingAllObjects = u"Deleting all objects...";
inline constexpr std::u16string_view kReady = u"Ready...";
inline constexpr std::u16string_view kExecutingProgram = u"Executing applicative program...";
inline constexpr std::u16string_view kLoadingObjects = u"Loading objects of %s type...";
inline constexpr std::u16string_view kFailDisplayType =
    u"Fail to display graphic objects of type %s";
inline constexpr std::u16string_view kFailLoadDocument = u"Fail to load document";
inline constexpr std::u16string_view kFailSaveDocument = u"Fail to save document";
inline constexpr std::u16string_view kErrorDeletingBackup = u"Error during deleting backup";
inline constexpr std::u16string_view kErrorDeletingArchive = u"Error during deleting archive";
// Takes two names, the request first and then the parameter.
inline constexpr std::u16string_view kParameterNotFound = u"requete %s  \n parametre %s non trouvé";
inline constexpr std::u16string_view kRowWithoutKey = u"Row without identifier in type %s";
// The identifier comes before the type here, while kRowWithoutKey takes the type alone.
inline constexpr std::u16string_view kDuplicateKey = u"Identifier %s repeated in type %s";
inline constexpr std::u16string_view kDataNotRead = u"Data of the document %s not all read";
inline constexpr std::u16string_view kArchiveKept =
    u"Data of the document %s not all read: the objects of its archive are kept";

} // namespace vesk::documents::texts
