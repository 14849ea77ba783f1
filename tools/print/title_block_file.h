// The title-block configuration file, a plain text file prepared by hand:
//   $TITLEBLOCK                       graphic type of the title-block drawings
//   [Standard,a4frame,CVG_DOCUMENTNAME]                   a title block: name, symbol, title
//   {3,DATE,Date,0.015,10,LOCKED,1,cvalignmenthalfcenter} a text zone of the block above it
// Any other line is a comment. Reading turns the text into a list of steps that the printing
// object then applies; the list ends at the first line that stops the read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::tools {

struct AttributFields {
    std::int16_t numPort = 0;
    std::u16string attName;
    std::u16string label;
    double textSize = 0.02;
    std::int16_t fieldSize = 20;
    bool locked = false;
    std::int16_t font = 1;
    std::int32_t textAlignment = 13;
};

struct TitleBlockFields {
    std::u16string name;
    std::u16string cgmName;
    std::u16string titleAttribut;
};

struct ConfigStep {
    enum class Kind {
        TypeName,             // a "$" line: typeName
        TitleBlock,           // a "[" line: block
        Attribut,             // a "{" line after a "[" line: attribut
        MissingBlockEnd,      // "[" without "]": component error 1001, the read stops
        MissingAttributEnd,   // "{" without "}": component error 1001, the read stops
        AttributWithoutBlock, // "{" before any "[": the read stops with false
        BadPort,              // a port number that does not convert: the read stops with false
    };
    Kind kind;
    std::u16string typeName;
    TitleBlockFields block;
    AttributFields attribut;
};

// The text of a file's bytes: UTF-16LE after its byte-order mark, else UTF-8 when valid (a
// UTF-8 mark dropped), else Windows-1252; CR LF read as LF.
std::u16string DecodeTextFile(std::string_view bytes);

// The steps of a file's text, up to and including the first one that stops the read.
std::vector<ConfigStep> ReadConfigSteps(std::u16string_view text);

// Fields of a line's content: split at every ","; spaces next to a comma stay part of the
// field, and an empty last field does not count.
std::vector<std::u16string> SplitConfigFields(std::u16string_view content);

// The alignment of a name (any letter case); 13 for a name not in the table.
std::int32_t AlignmentOfName(std::u16string_view name);

// The error texts added to component error 1001.
inline constexpr char16_t kMissingBlockDelimiters[] = u"Missing the TitleBlock's delimiters";
inline constexpr char16_t kMissingAttributDelimiters[] =
    u"Missing the TitleBlockAttribut's delimiters";

} // namespace vesk::tools
