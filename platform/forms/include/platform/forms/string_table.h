// Captions, labels and messages by number, read from a UTF-8 data file of lines
// "<id><tab><text>". Blank lines and lines starting with '#' are skipped; in a text "\n", "\r",
// "\t" and "\\" stand for a line feed, a carriage return, a tab and a backslash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::forms {

class StringTable {
  public:
    // Reads the whole text; every line that does not read is an error naming its line and, where
    // it has one, its id (a malformed or duplicate id, bad UTF-8, an unknown escape). A table
    // with errors keeps only the lines that read.
    static StringTable Parse(std::string_view utf8);
    // FormsErrorCode::BadData naming the file and its first error when it cannot be read or
    // holds an error.
    static StringTable Load(const std::filesystem::path& path);

    const std::vector<std::string>& Errors() const { return errors_; }
    bool Has(std::int32_t id) const { return texts_.contains(id); }
    std::size_t Size() const { return texts_.size(); }
    // The text of the id; FormsErrorCode::NotFound naming the id when the table has none, never
    // a blank text.
    const std::u16string& Text(std::int32_t id) const;
    // The ids of the list that the table lacks, in the list's order.
    std::vector<std::int32_t> Missing(const std::vector<std::int32_t>& ids) const;

  private:
    std::unordered_map<std::int32_t, std::u16string> texts_;
    std::vector<std::string> errors_;
};

} // namespace vesk::forms
