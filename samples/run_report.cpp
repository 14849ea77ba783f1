// What a run leaves behind: the call journal with its error lines explained, and the files the
// run wrote.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "sample_steps.h"

namespace sample {
namespace {

// Error lines the sample causes on purpose: "export<TAB>number" and why.
struct Expected {
    // Compared as a prefix, so the message text after the number plays no part.
    std::string_view start;
    const char* why;
};
constexpr Expected kExpectedErrors[] = {
    {"FCreatePort\t1202", "a second link port 1 on East, asked for to show that it is refused"},
};

// The journal file as text: UTF-16LE after its byte-order mark.
std::string ReadJournal(const char* file) {
    // Binary mode keeps the byte pairs as they are, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text;
    // Starts at 2 to pass over the byte-order mark. Low byte first: 41 00 becomes 0x0041. The
    // casts to unsigned char stop bytes from 0x80 up from being sign-extended into the other half.
    // An odd last byte is dropped, and a file that can't be opened gives an empty text.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    return vesk::text::ToUtf8(text);
}

// An error line reads "export<TAB>number<TAB>message"; a call line has no tab.
bool IsErrorLine(std::string_view line) {
    // The digit after the first tab decides: "FCreatePort", tab, "1202" passes, while a line that
    // ends at its tab does not.
    const auto tab = line.find('\t');
    return tab != std::string_view::npos && tab + 1 < line.size() && line[tab + 1] >= '0' &&
           line[tab + 1] <= '9';
}

} // namespace

void PrintJournal(const char* file) {
    const std::string text = ReadJournal(file);
    std::printf("journal (%s):\n%s", file, text.c_str());
    std::vector<std::string> errors;
    // A last line without a line feed ends at the text's size, and start then passes the size and
    // stops the loop.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (IsErrorLine(line)) errors.emplace_back(line);
        start = end + 1;
    }
    std::printf("error lines in the journal: %zu\n", errors.size());
    // Each line is taken as a copy, which the tab replacement below may change.
    for (std::string line : errors) {
        // Looked up while the line still has its tabs, since the expected starts contain one;
        // replacing them first would leave nothing matching.
        const auto* known =
            std::find_if(std::begin(kExpectedErrors), std::end(kExpectedErrors),
                         [&](const Expected& e) { return line.starts_with(e.start); });
        std::replace(line.begin(), line.end(), '\t', ' ');
        std::printf("  %s: %s\n", line.c_str(),
                    known != std::end(kExpectedErrors) ? known->why : "not expected");
    }
}

void ListFilesWritten(std::filesystem::file_time_type started) {
    namespace fs = std::filesystem;
    std::vector<fs::path> written;
    std::error_code error;
    // With the error_code form a folder that can't be opened, such as an absent "symbols", yields
    // no entries instead of an exception. A file stamped exactly at the start time counts as
    // written by the run.
    for (const fs::path& folder : {fs::current_path(), fs::current_path() / "symbols"})
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file(error) && entry.last_write_time(error) >= started)
                written.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the listing repeatable.
    std::sort(written.begin(), written.end());
    std::printf("files written by this run (in %s):\n", fs::current_path().string().c_str());
    for (const fs::path& path : written)
        std::printf("  %s (%ju bytes)\n",
                    fs::relative(path, fs::current_path(), error).string().c_str(),
                    static_cast<std::uintmax_t>(fs::file_size(path, error)));
}

} // namespace sample
