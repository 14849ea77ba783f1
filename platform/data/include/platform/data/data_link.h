// Data-link files: a small text file that holds one connection string ("sqlite:PATH" or a
// PostgreSQL URI). Read in UTF-16 with a byte-order mark or in UTF-8; written in UTF-16LE with
// its header and comment line, aside and renamed, so a failed write keeps the old file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::data {

// The connection string the file holds; an SQLite path relative to the file's folder is made
// absolute. Nothing when the file cannot be read or holds no connection string.
std::optional<std::string> ReadDataLink(const std::filesystem::path& file);
// Parses the bytes of a data-link file.
std::optional<std::string> ParseDataLink(std::string_view bytes);

// Writes the file; a password in the connection string is not written (the server's password
// file supplies it). False when the file could not be written (the old one then stays), and
// false, with errno EINVAL and nothing written, when the password cannot be left out
// (WithoutPassword).
bool WriteDataLink(const std::filesystem::path& file, std::string_view connection);

// The secrets of a connection text are what libpq reads as its "password" and "sslpassword"
// options, in whichever form it takes them (a keyword after any blank, a URI's user part, a URI
// query parameter, percent-encoded), so that what libpq would take is what is found.

// Whether libpq would take a secret from the text (an empty one counts as none); nothing when
// libpq cannot read the text at all.
std::optional<bool> NamesPassword(std::string_view connection);

// The connection string with its secrets removed, for files and messages: an "sqlite:" one as
// it is, a PostgreSQL one as written less its secrets. Nothing when libpq cannot read it, or
// when the secrets cannot be removed without changing what else it says: such a text is
// neither written nor shown.
std::optional<std::string> WithoutPassword(std::string_view connection);

} // namespace vesk::data
