/*
 * Turns the bytes of a configuration file into text, and the text into an ordered list of steps
 * for the caller to apply. DecodeTextFile settles the encoding and line ends; ReadConfigSteps then
 * walks the lines, passing bracketed ones through Strip and SplitConfigFields and text zones on to
 * ReadAttribut. A line that stops the read becomes a step too, so the steps before it are still
 * returned. No state is kept between calls.
 */
#include "print/title_block_file.h"

#include "platform/com/variant.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"

#include <optional>

namespace vesk::tools {
namespace {

// Only the space character is trimmed. A line indented with a tab keeps it, so its first character
// is no longer "$", "[" or "{" and the line is read as a comment.
std::u16string_view TrimSpaces(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

// The line with every character of the two removed, then trimmed.
std::u16string Strip(std::u16string_view line, char16_t open, char16_t close) {
    // The delimiters go wherever they stand, and text after the closing one stays: "[A[1],b] x"
    // becomes "A1,b x".
    std::u16string kept;
    for (const char16_t c : line)
        if (c != open && c != close) kept += c;
    return std::u16string(TrimSpaces(kept));
}

std::optional<com::Variant> Convert(std::u16string_view field, com::VarType type) {
    com::Variant converted;
    if (com::Failed(com::ChangeType(com::Variant(field), type, converted))) return std::nullopt;
    return converted;
}

// Only the port is required. Any other field that is missing or does not convert leaves the
// default from AttributFields.
std::optional<AttributFields> ReadAttribut(const std::vector<std::u16string>& fields) {
    AttributFields a;
    const auto field = [&fields](std::size_t i) -> std::u16string_view {
        return i < fields.size() ? std::u16string_view(fields[i]) : std::u16string_view();
    };
    // For "{}" there are no fields at all; the lookup then yields an empty view instead of reading
    // past the vector, and the size test rejects the line.
    const std::optional<com::Variant> port = Convert(field(0), com::VarType::I2);
    if (fields.empty() || !port) return std::nullopt;
    a.numPort = static_cast<std::int16_t>(port->IntegerValue());
    a.attName = field(1);
    a.label = field(2);
    // The size test keeps 0.02 for a line with fewer than four fields, whatever an empty text
    // converts to.
    if (const auto size = Convert(field(3), com::VarType::R8); size && fields.size() > 3)
        a.textSize = size->RealValue();
    if (!field(4).empty())
        if (const auto width = Convert(field(4), com::VarType::I2))
            a.fieldSize = static_cast<std::int16_t>(width->IntegerValue());
    // Any letter case matches, but spaces next to a comma are still in the field, so ", LOCKED"
    // leaves the zone unlocked.
    a.locked = text::FoldCase(field(5)) == u"locked";
    if (!field(6).empty())
        if (const auto font = Convert(field(6), com::VarType::I2))
            a.font = static_cast<std::int16_t>(font->IntegerValue());
    if (!field(7).empty()) a.textAlignment = AlignmentOfName(field(7));
    return a;
}

} // namespace

std::u16string DecodeTextFile(std::string_view bytes) {
    std::u16string text;
    // The casts matter where char is signed: a byte 0xFF would otherwise compare as -1.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // Low byte first: 41 00 gives U+0041. An odd byte at the end is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        text = text::ReplaceLoneSurrogates(text);
    } else {
        // A mark left in place would become the first character of the first line and hide its "$"
        // or "[".
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        text = text::FromEightBit(bytes);
    }
    std::u16string lf;
    lf.reserve(text.size());
    // Only a CR directly before an LF is dropped; a lone CR stays in the text.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) lf += text[i];
    return lf;
}

std::vector<std::u16string> SplitConfigFields(std::u16string_view content) {
    std::vector<std::u16string> fields;
    // "a,,b," gives "a", "" and "b": empty fields in the middle keep their position, which the
    // readers rely on.
    while (true) {
        const std::size_t comma = content.find(u',');
        if (comma == std::u16string_view::npos) break;
        fields.emplace_back(content.substr(0, comma));
        content.remove_prefix(comma + 1);
    }
    if (!content.empty()) fields.emplace_back(content);
    return fields;
}

std::int32_t AlignmentOfName(std::u16string_view name) {
    static constexpr struct {
        std::u16string_view name;
        std::int32_t value;
    } kNames[] = {
        {u"cvalignmenttopleft", 12},      {u"cvalignmenttopcenter", 22},
        {u"cvalignmenttopright", 32},     {u"cvalignmentbottomleft", 14},
        {u"cvalignmentbottomcenter", 24}, {u"cvalignmentbottomright", 34},
        {u"cvalignmenthalfleft", 13},     {u"cvalignmenthalfcenter", 23},
        {u"cvalignmenthalfright", 33},
    };
    // The table's names are in lower case, so the folded name can be compared directly.
    const std::u16string folded = text::FoldCase(name);
    for (const auto& row : kNames)
        if (row.name == folded) return row.value;
    return 13;
}

std::vector<ConfigStep> ReadConfigSteps(std::u16string_view text) {
    std::vector<ConfigStep> steps;
    // Set by the first "[" line and not cleared again; each later "{" line belongs to the nearest
    // block above it.
    bool inBlock = false;
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        const std::u16string_view line = TrimSpaces(text.substr(0, end));
        // The last line may lack an LF; find then gives npos, and npos + 1 would wrap to 0 and
        // loop forever.
        text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        ConfigStep step{};
        switch (line.front()) {
        case u'$':
            step.kind = ConfigStep::Kind::TypeName;
            step.typeName = line.substr(1);
            break;
        case u'[': {
            if (line.find(u']') == std::u16string_view::npos) {
                step.kind = ConfigStep::Kind::MissingBlockEnd;
                break;
            }
            const std::vector<std::u16string> fields = SplitConfigFields(Strip(line, u'[', u']'));
            step.kind = ConfigStep::Kind::TitleBlock;
            if (fields.size() > 0) step.block.name = fields[0];
            if (fields.size() > 1) step.block.cgmName = fields[1];
            if (fields.size() > 2) step.block.titleAttribut = fields[2];
            inBlock = true;
            break;
        }
        // The block test comes first, so a "{" line that lacks both a block and its "}" is
        // reported as AttributWithoutBlock.
        case u'{': {
            if (!inBlock) {
                step.kind = ConfigStep::Kind::AttributWithoutBlock;
                break;
            }
            if (line.find(u'}') == std::u16string_view::npos) {
                step.kind = ConfigStep::Kind::MissingAttributEnd;
                break;
            }
            const std::optional<AttributFields> a =
                ReadAttribut(SplitConfigFields(Strip(line, u'{', u'}')));
            step.kind = a ? ConfigStep::Kind::Attribut : ConfigStep::Kind::BadPort;
            if (a) step.attribut = *a;
            break;
        }
        default:
            // Goes on with the next line of the outer loop, so a comment adds no step.
            continue;
        }
        steps.push_back(std::move(step));
        // Read from the list because step has been moved from. The break below is outside the
        // switch and so ends the loop.
        const ConfigStep::Kind kind = steps.back().kind;
        if (kind != ConfigStep::Kind::TypeName && kind != ConfigStep::Kind::TitleBlock &&
            kind != ConfigStep::Kind::Attribut)
            break;
    }
    return steps;
}

} // namespace vesk::tools
