/*
 * Turns the text of a model file into a Model, with a list of messages that give the line where a
 * problem was met. Bytes are decoded to UTF-16, LineReader cuts the text into logical lines, and
 * ModelReader consumes them in order, with one method per kind of block. It builds a private Model
 * and hands it over at the end if no message was recorded, so a failed read leaves the caller's
 * model as it was. Blocks refer to earlier ones by name: a parent type comes before its children,
 * and both types before their association.
 */
#include "objectmodel/schema/model_file.h"

#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "platform/file/read_file.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

#include <charconv>
#include <limits>
#include <optional>

namespace vesk::schema {
namespace {

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string Trim(std::u16string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return std::u16string(text.substr(begin, end - begin));
}

// Accepts a decimal comma as well as a point and demands that the whole trimmed text is one
// number: " 2,5 " gives 2.5, while "2.5 mm" and the empty text give nullopt. std::from_chars
// ignores the locale, so the result doesn't depend on the user's settings.
std::optional<double> ParseNumber(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : Trim(text)) {
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(c == u',' ? '.' : static_cast<char>(c));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

// Reads logical lines: "//" starts a comment ("\/" is a plain "/"), a final backslash joins
// the next raw line (a final "\\" is one plain backslash), blank lines are skipped and "NULL"
// reads as the empty text.
class LineReader {
  public:
    explicit LineReader(std::u16string_view text) : text_(text) {}

    int LineNumber() const { return line_; }
    bool AtEnd() const { return at_ >= text_.size(); }

    // The next logical line; false at the end of the text.
    bool Next(std::u16string& out) {
        out.clear();
        bool joining = false;
        while (!AtEnd()) {
            // Raw has trimmed both ends, so a space before the backslash survives and the indent
            // of the next line does not: "ab \" followed by "   cd" gives "ab cd".
            std::u16string piece = Raw();
            bool continues = false;
            // The doubled form has to be tested first, since it also ends in a single backslash.
            if (piece.ends_with(u"\\\\")) {
                piece.pop_back();
            } else if (piece.ends_with(u'\\')) {
                piece.pop_back();
                continues = true;
            }
            out.append(piece);
            joining = joining || continues;
            if (continues) continue;
            // Blank lines vanish here, so an empty value has to be spelled NULL, which becomes
            // empty after this test.
            if (out.empty()) continue;
            if (EqualsNoCase(out, u"NULL")) out.clear();
            return true;
        }
        return joining;
    }

  private:
    // One raw line, its comment removed and its ends trimmed.
    std::u16string Raw() {
        ++line_;
        std::size_t end = text_.find(u'\n', at_);
        if (end == std::u16string_view::npos) end = text_.size();
        const std::u16string_view raw = text_.substr(at_, end - at_);
        // May step one past the end of the text, which AtEnd allows for; a final newline therefore
        // yields no extra line.
        at_ = end + 1;
        std::u16string line;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char16_t next = i + 1 < raw.size() ? raw[i + 1] : 0;
            if (raw[i] == u'/' && next == u'/') break;
            // An escaped slash is taken as a pair, so it can't serve as the first half of a
            // comment: "a/\/b" reads as "a//b".
            if (raw[i] == u'\\' && next == u'/') {
                line.push_back(u'/');
                ++i;
                continue;
            }
            line.push_back(raw[i]);
        }
        return Trim(line);
    }

    std::u16string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
};

class ModelReader {
  public:
    // Keeps references to the messages and the callback and a view of the text, so the three must
    // outlive the reader. The message list must be empty on entry, because Read takes a message in
    // it as failure.
    ModelReader(std::u16string_view text, std::vector<ModelFileMessage>& messages,
                const BehaviorRead& behaviorRead)
        : lines_(text), messages_(messages), behaviorRead_(behaviorRead) {}

    bool Read(Model& target) {
        std::u16string line;
        if (!Required(line)) return false;
        // The version is optional and looked for in the first logical line alone. "VERSION = 220"
        // leaves " 220" after the sign, which is trimmed to 220.
        if (StartsWithNoCase(line, u"VERSION")) {
            const std::size_t eq = line.find(u'=');
            const auto version = eq == std::u16string::npos
                                     ? std::nullopt
                                     : ParseNumber(Trim(std::u16string_view(line).substr(eq + 1)));
            // Range first: converting a double outside int's range is undefined.
            if (!version ||
                !(*version >= std::numeric_limits<int>::min() &&
                  *version <= std::numeric_limits<int>::max()) ||
                *version != static_cast<int>(*version))
                return Fail(u"Invalid version");
            // NaN has been refused as well, since the range test is negated and comparisons with
            // NaN are false; 2.5 fails because it differs from 2.
            model_.SetVersion(static_cast<int>(*version));
        }
        // A VERSION line enters the loop too, matches no keyword and is passed over, as are other
        // unknown lines between blocks. A block method consumes its own closing line, so the next
        // Required fetches a keyword.
        while (!EqualsNoCase(line, u"END")) {
            if (EqualsNoCase(line, u"DOCUMENT_TYPE") || EqualsNoCase(line, u"SCHEMA_TYPE"))
                ReadTypeBlock(false);
            else if (EqualsNoCase(line, u"GRAPHIC_TYPE"))
                ReadTypeBlock(true);
            else if (EqualsNoCase(line, u"ASSOCIATION"))
                ReadAssociationBlock();
            else if (EqualsNoCase(line, u"BEHAVIOR"))
                ReadBehaviorBlock();
            else if (EqualsNoCase(line, u"PARAMETER"))
                ReadParameterBlock();
            if (incomplete_ || !Required(line)) return false;
        }
        if (lines_.Next(line)) Error(u"End error");
        if (!messages_.empty()) return false;
        target = std::move(model_);
        return true;
    }

  private:
    void Error(std::u16string text) { messages_.push_back({lines_.LineNumber(), std::move(text)}); }
    bool Fail(std::u16string text) {
        Error(std::move(text));
        return false;
    }

    // A line the file must still hold; at its end "Incomplet file" stops the reading.
    bool Required(std::u16string& line) {
        // Once the text has run out, further calls fail here without a second message, so one cut
        // gives one "Incomplet file".
        if (incomplete_) return false;
        if (lines_.Next(line)) return true;
        incomplete_ = true;
        return Fail(u"Incomplet file");
    }
    // Returns an empty text both for NULL and when the text has run out, so callers test
    // incomplete_ after taking their lines.
    std::u16string Take() {
        std::u16string line;
        Required(line);
        return line;
    }
    void ExpectOpen() {
        if (Take() != u"{" && !incomplete_) Error(u" { is missing");
    }
    void ExpectClose(const std::u16string& line) {
        if (line != u"}" && !incomplete_) Error(u" } is missing");
    }

    // Lines up to the closing brace of a sub-block (whose opening brace is taken untested).
    template <typename Each> void ReadSubBlock(Each each) {
        Take();
        std::u16string line;
        // A NULL line reaches the callback as an empty text. The loop also ends when the text runs
        // out; callers notice by their next Required or by incomplete_.
        while (Required(line) && line != u"}")
            each(line);
    }

    // Reads five values in fixed order (name, class, parent, query, key fields), then the optional
    // ATTRIBUTE, PROPERTY and USERDATA parts. After an error in the head the rest is still read,
    // so that later blocks start at the right line and further errors are reported.
    void ReadTypeBlock(bool graphic) {
        ExpectOpen();
        const std::u16string name = Take();
        std::u16string className = Take();
        const std::u16string parentName = Take();
        const std::u16string query = Take();
        const std::u16string fields = Take();
        if (incomplete_) return;
        // Files spell this class CVGDocument; WriteType makes the reverse change for document
        // types.
        if (EqualsNoCase(className, u"CVGDocument")) className = u"CVGSchema";
        ObjectType* type = nullptr;
        GraphicType* graphicType = nullptr;
        if (!IsKnownInstanceClass(className)) {
            Error(className + u" : Class unknown");
        } else {
            if (!InstanceClassDerivesFrom(className, graphic ? u"CVGGraphicObject" : u"CVGSchema"))
                Error(className + u" invalid name");
            if (!IsValidModelName(name) || name.empty()) Error(name + u" invalid name");
            std::u16string trace;
            if (graphic) {
                // An empty parent name means a root type. A name that isn't found is reported, yet
                // the type is still added, which lets its attributes be checked too.
                GraphicType* parent = model_.FindGraphicType(parentName);
                if (!parentName.empty() && !parent) Error(parentName + u" : Type unknown");
                type = graphicType =
                    model_.AddGraphicType(name, parent, fields, query, className, &trace);
            } else {
                ObjectType* parent = model_.FindDocumentType(parentName);
                if (!parentName.empty() && !parent) Error(parentName + u" : Type unknown");
                type = model_.AddDocumentType(name, parent, fields, query, className, &trace);
            }
            if (!type) Error(trace);
        }
        std::u16string line;
        if (!Required(line)) return;
        if (EqualsNoCase(line, u"ATTRIBUTE")) {
            ReadSubBlock([&](const std::u16string& text) {
                if (!type) return;
                std::u16string trace;
                if (!type->AddAttribute(text, &trace)) {
                    if (!trace.empty()) Error(trace);
                    Error(u" attribute error");
                }
            });
            if (!Required(line)) return;
        }
        // Pairs each keyword with its messages and the member that stores the binding. The table's
        // order is the order the file must use: USERDATA before PROPERTY ends in a message about
        // the missing brace.
        const struct {
            std::u16string_view keyword, misplaced, invalid;
            bool (GraphicType::*add)(std::u16string_view, const Attribute*);
        } kBindings[] = {
            {u"PROPERTY", u"Property can be defined only for one graphic type",
             u"Invalid property definition", &GraphicType::AddProperty},
            {u"USERDATA", u"UserData can be defined only for one graphic type",
             u"Invalid userData definition", &GraphicType::AddUserData},
        };
        for (const auto& binding : kBindings) {
            if (!EqualsNoCase(line, binding.keyword)) continue;
            if (!graphic) Error(std::u16string(binding.misplaced));
            ReadSubBlock([&](const std::u16string& text) {
                if (!graphic || !graphicType) return;
                const std::vector<std::u16string> pair = SplitDefinition(text, 2);
                const Attribute* attribute =
                    pair.size() == 2 ? graphicType->FindAttribute(pair[1], true) : nullptr;
                if (!attribute || !(graphicType->*binding.add)(pair[0], attribute))
                    Error(std::u16string(binding.invalid));
            });
            if (!Required(line)) return;
        }
        ExpectClose(line);
    }

    void ReadAssociationBlock() {
        ExpectOpen();
        const std::u16string documentName = Take();
        const std::u16string graphicName = Take();
        if (incomplete_) return;
        ObjectType* documentType = model_.FindDocumentType(documentName);
        GraphicType* graphicType = model_.FindGraphicType(graphicName);
        if (!documentType || !graphicType)
            Error(u" invalid association");
        else
            model_.Associate(documentType, graphicType);
        ExpectClose(Take());
    }

    // Reads event, meta type, type name and command. The behaviour is stored in the model before
    // behaviorRead_ sees it; if the callback returns false, the message it causes fails the whole
    // read.
    void ReadBehaviorBlock() {
        static constexpr std::pair<std::u16string_view, std::u16string_view> kOldEvents[] = {
            {u"CVGOnInitApplication", u"OnInitApplication"},
            {u"CVGOnLoadSchema", u"OnLoadDocument"},
            {u"CVGOnLoadDocument", u"OnLoadDocument"},
            {u"CVGOverridePrintSchema", u"OnOverridePrintDocument"},
            {u"CVGOnExitApplication", u"OnExitApplication"},
        };
        Take();
        Behavior behavior;
        behavior.event = Take();
        const std::u16string metaName = Take();
        behavior.typeName = Take();
        const std::u16string command = Take();
        if (incomplete_) return;
        for (const auto& [old, current] : kOldEvents)
            if (behavior.event == old) behavior.event = current;
        // Two pieces at most: "Run#a#b" gives the class "Run" and the parameters "a#b". A NULL
        // command gives no piece, which leaves the class empty and the behaviour invalid.
        const std::vector<std::u16string> parts = SplitDefinition(command, 2);
        if (!parts.empty()) behavior.commandClass = parts[0];
        if (parts.size() > 1) behavior.parameters = parts[1];
        const std::optional<int> metaType = MetaTypeFromName(metaName);
        if (!metaType || behavior.event.empty() || behavior.commandClass.empty()) {
            Error(u" invalid behavior");
        } else {
            behavior.metaType = *metaType;
            model_.Behaviors().Add(behavior);
            if (behaviorRead_ && !behaviorRead_(behavior)) Error(u" invalid behavior");
        }
        ExpectClose(Take());
    }

    void ReadParameterBlock() {
        // The positions are used as indexes into values below, so a new key has to go at the end.
        // No key is the beginning of another, which the prefix test relies on.
        static constexpr std::u16string_view kKeys[] = {
            u"GRAPHIC_FOLDER",     u"GRAPHIC_BACKUP",     u"GRAPHIC_RECORD", u"EXECUTE_MODE",
            u"FIT_ALL_MARGIN_VAL", u"FIT_ALL_MARGIN_MOD", u"FIT_MARGIN_VAL", u"FIT_MARGIN_MOD",
        };
        // nullopt means an absent key, which keeps the default; a key without "=" gives an empty
        // text, which for a number is an error.
        std::optional<std::u16string> values[std::size(kKeys)];
        ReadSubBlock([&](const std::u16string& line) {
            for (std::size_t k = 0; k < std::size(kKeys); ++k) {
                if (!StartsWithNoCase(line, kKeys[k])) continue;
                const std::size_t eq = line.find(u'=');
                values[k] = eq == std::u16string::npos
                                ? std::u16string()
                                : Trim(std::u16string_view(line).substr(eq + 1));
                break;
            }
        });
        ModelParameters& p = model_.Parameters();
        // Starts from the defaults, so a second PARAMETER block replaces the first as a whole.
        p = ModelParameters{};
        p.graphicFolder = values[0].value_or(u"");
        p.graphicBackup = values[1].value_or(u"");
        const std::u16string record = values[2].value_or(u"");
        p.graphicRecord = EqualsNoCase(record, u"ENABLED") || EqualsNoCase(record, u"cvEnabled")
                              ? u"cvEnabled"
                              : u"cvDisabled";
        p.executeMode = ExecutionModeFromName(values[3].value_or(u"")).value_or(0);
        auto number = [&](const std::optional<std::u16string>& text, double& out) {
            if (!text) return;
            if (const auto value = ParseNumber(*text))
                out = *value;
            else
                Error(*text + u" : Invalid number");
        };
        number(values[4], p.fitAllMargin);
        if (values[5]) p.fitAllMarginMode = MarginModeFromName(*values[5]);
        number(values[6], p.fitMargin);
        if (values[7]) p.fitMarginMode = MarginModeFromName(*values[7]);
    }

    LineReader lines_;
    std::vector<ModelFileMessage>& messages_;
    const BehaviorRead& behaviorRead_;
    Model model_;
    bool incomplete_ = false;
};

} // namespace

std::u16string ModelFileMessage::Describe() const {
    return text::Format(u"File Error - line %d - %s", line, text);
}

bool ReadModelText(std::u16string_view text, Model& model, std::vector<ModelFileMessage>& messages,
                   const BehaviorRead& behaviorRead) {
    messages.clear();
    return ModelReader(text, messages, behaviorRead).Read(model);
}

bool ReadModelBytes(std::string_view bytes, Model& model, std::vector<ModelFileMessage>& messages,
                    const BehaviorRead& behaviorRead) {
    // FF FE is the byte order mark of little-endian UTF-16. The low byte comes first: 41 00 gives
    // u'A'. An odd last byte is dropped, because the loop wants whole pairs.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        text.reserve((bytes.size() - 2) / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8));
        // The name before "::" is looked up among namespaces and types, so the local text doesn't
        // hide the namespace. The converted text lives until the return expression is done, which
        // covers the whole read.
        return ReadModelText(text::ReplaceLoneSurrogates(text), model, messages, behaviorRead);
    }
    return ReadModelText(text::FromEightBit(bytes), model, messages, behaviorRead);
}

bool ReadModelFile(const std::filesystem::path& path, Model& model,
                   std::vector<ModelFileMessage>& messages, const BehaviorRead& behaviorRead) {
    std::string bytes;
    messages.clear();
    switch (file::ReadRegularFile(path, bytes, kMaxModelFileBytes)) {
    case file::ReadStatus::Ok:
        return ReadModelBytes(bytes, model, messages, behaviorRead);
    case file::ReadStatus::TooLarge:
        messages.push_back({0, u"File too large"});
        return false;
    default:
        messages.push_back({0, u"File not found or unreadable"});
        return false;
    }
}

} // namespace vesk::schema
