// Symbol files of map markers: clear-text CGM in the subset the engine reads, with its
// reference point, contour circle and label ports. One file per marker symbol, in a folder
// of its own, written aside and renamed so that no failure leaves half a file.
#pragma once

#include "platform/gis/symbology.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::spatial::docgen::symbols {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Red from the low byte; remainders keep the dividend's sign.
Rgb SplitRgb(std::int64_t packed);

// The colours of one file; an entry's position is its CGM colour index.
class ColorTable {
  public:
    static constexpr std::size_t kSize = 20;
    void Clear() { entries_.clear(); }
    bool Contains(const Rgb& c) const;
    // False when the table is full.
    bool Add(const Rgb& c);
    // The entry of the colour; a colour the full table could not take gets its nearest entry
    // (ties: the lower index); -1 only when the table is empty.
    int Index(const Rgb& c) const;
    const std::vector<Rgb>& Entries() const { return entries_; }

  private:
    std::vector<Rgb> entries_;
};

// Font names numbered as the engine's font table numbers them, so that the text font index of
// a symbol file names the same font when the engine draws it; a name the table lacks is added
// to it. Without an open engine (or with its table full), numbered from 1 in the order first
// met.
class FontNumbers {
  public:
    // 0 when the name was never added.
    int Number(std::u16string_view name) const;
    int Add(std::u16string_view name);

  private:
    std::unordered_map<std::u16string, int> numbers_;
};

inline constexpr std::u16string_view kDefaultMarkerFont = u"QUIB Default Marker";
// The symbol of node types that have no marker of their own.
inline constexpr std::u16string_view kDefaultNodeSymbol = u"FCIRCLE";

// The symbol's bounding box, as the engine gives it after loading the file.
struct PortBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};
// The eight label-port lines, clockwise from the upper-left corner.
std::vector<std::string> LabelPortLines(const PortBox& box);

class SymbolFileWriter {
  public:
    explicit SymbolFileWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& Folder() const { return folder_; }
    // The file of a symbol name; empty when the name cannot be a file name in the folder.
    std::filesystem::path PathOf(std::u16string_view name) const;

    enum class Outcome {
        Written,
        Kept,       // the file exists and was not to be replaced
        Unchanged,  // the file holds these bytes already, with its label ports
        NotWritten, // not a marker, a marker of no known kind, or a layered marker whose
                    // other-kind layer has no colour
        Failed,     // error() says why; no file was written
    };
    // Writes the file of a marker symbol (the folder is made when missing).
    Outcome Write(const gis::Symbol& symbol, std::u16string_view name, bool replace);
    // The file's bytes (Windows-1252, CR LF); throws std::runtime_error when the marker cannot
    // be written. Empty for what Write leaves NotWritten.
    std::string Render(const gis::Symbol& symbol, std::u16string_view name);
    // Writes the default node symbol's file, a disc in the fill colour with its label ports,
    // unless the folder has one already (Kept then: a symbol of the user's stays).
    Outcome WriteDefaultNodeSymbol();
    static std::string RenderDefaultNodeSymbol();

    // Inserts the lines before each "ENDPIC;" line of the symbol's file, unless its label
    // ports are there already (true then, unchanged). False, the file unchanged, when it is
    // missing, has no end of picture or cannot be rewritten.
    bool InsertBeforeEndPic(std::u16string_view name, const std::vector<std::string>& lines);

    const std::string& Error() const { return error_; }
    FontNumbers& Fonts() { return fonts_; }

  private:
    void Group(std::string& out, const gis::Symbol& marker, int fontNumber);
    int FontNumberOf(const gis::Symbol& marker);
    void Head(std::string& out, std::u16string_view name);

    std::filesystem::path folder_;
    FontNumbers fonts_;
    ColorTable colors_;
    std::string error_;
};

} // namespace vesk::spatial::docgen::symbols
