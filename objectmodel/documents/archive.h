// A document's archive: its net's files and a vector picture of its first view, named
// TYPE_DOCUMENT in the model's graphic folder; the archive before the last save is kept as the
// backup in the backup folder. Names that would lead out of the folder give no archive.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::documents {

class Document;

inline constexpr std::u16string_view kArchiveExtensions[] = {u".RES", u".DEP", u".VAR", u".CVV"};

// folder / (type + "_" + document); none when either name holds a path separator or a
// control character, is empty, or the result would be "." or "..".
std::optional<std::filesystem::path>
ArchiveBase(std::u16string_view folder, std::u16string_view type, std::u16string_view document);

std::optional<std::filesystem::path> ArchivePath(const Document& document);
std::optional<std::filesystem::path> BackupPath(const Document& document);

// False only when base + ".RES" is missing or its path is bad; a file that exists but cannot
// be read counts as existing.
bool ArchiveFileExists(const std::optional<std::filesystem::path>& base);
bool ArchiveExists(const Document& document);
bool BackupExists(const Document& document);

// Writes the net and the picture aside; only when both are written does the old archive become
// the backup and the new one the archive. False (with a trace) leaves archive and backup as
// they were.
bool SaveArchive(const Document& document);
// Reads the archive into the document's net and space; false (with a trace) when it fails.
bool LoadArchive(const Document& document, void* space);
// Reads the labels of the archive again, after the data.
void LoadArchiveLabels(const Document& document, void* space);
void DeleteArchives(const Document& document);

} // namespace vesk::documents
