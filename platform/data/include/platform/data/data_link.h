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
// file supplies it). False when the file could not be written (the old one then stays).
bool WriteDataLink(const std::filesystem::path& file, std::string_view connection);

// The connection string with any password removed, for files and messages.
std::string WithoutPassword(std::string_view connection);

} // namespace vesk::data
