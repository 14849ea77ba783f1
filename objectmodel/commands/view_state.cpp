/*
 * Converts the engine's views to and from the view-state text: a version line, six lines for each
 * view and a closing END. Saving walks the spaces, makes a block for each one whose document and
 * placement are known, and writes the text. Loading parses the lines into blocks, turns each into
 * typed values and passes it to the restoreView hook. An empty file name is replaced by one
 * derived from the session file, and the documents hooks link views to their documents.
 */
#include "commands/view_state.h"

#include "commands/engine_view.h"
#include "commands/numbers.h"
#include "platform/text/format.h"
#include "platform/text/path.h"
#include "session/locale_number.h"
#include "session/session.h"
#include "session/split.h"
#include "session/trace.h"
#include "session/unicode_file.h"
#include "vesk/vesk.h"

#include <cmath>
#include <optional>

namespace vesk::objectmodel::commands {
namespace {

// The length field of the placement the file has always held.
constexpr int kPlacementLength = 44;
constexpr int kShowMinimized = 2;
constexpr int kShowNormal = 1;

bool IsStateSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

std::u16string VersionLine(int version) {
    return text::Format(u"VERSION = %d", version);
}

// The cause number callers have always seen in "error = %u".
unsigned CauseNumber(FileCause cause) {
    switch (cause) {
    case FileCause::None:
        return 0;
    case FileCause::FileNotFound:
        return 2;
    case FileCause::BadPath:
        return 3;
    case FileCause::AccessDenied:
        return 5;
    // Causes without a number of their own share 1.
    default:
        return 1;
    }
}

void TraceOpenFailure(int level, const FileError& error) {
    Trace(level, text::Format(u"Can't open file %s, error = %u", error.fileName,
                              CauseNumber(error.cause)));
}

// The result is still empty when the session has no file name either, so callers have to deal with
// that case.
std::u16string FileOrSession(std::u16string_view fileName) {
    if (!fileName.empty()) return std::u16string(fileName);
    return StateFileName(Session::GetInstance().GetSessionFileName());
}

// Zero, negative, infinite and NaN values all give none, which RestoreOf replaces by a scaling of
// 1.
std::optional<double> PositiveNumber(std::u16string_view text) {
    const double value = ParseLocaleDouble(text);
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

std::u16string PlacementLine(const win::WindowPlacement& p) {
    const win::Rect& r = p.normalPosition;
    // The order is length, flags, show command, minimum x and y, maximum x and y, then bottom,
    // left, top and right. RestoreOf reads these fields by position, so the two must change
    // together.
    return text::Format(u"%d#%d#%d#%d#%d#%d#%d#%d#%d#%d#%d", kPlacementLength,
                        static_cast<int>(p.flags), p.showCmd, p.minPosition.x, p.minPosition.y,
                        p.maxPosition.x, p.maxPosition.y, r.bottom, r.left, r.top, r.right);
}

std::optional<ViewStateBlock> BlockOfSpace(void* space) {
    const auto& docs = Hooks().documents;
    const std::u16string view = SpaceName(space);
    // The view goes by the space's own name, but the document is looked up by the name of the
    // space's net.
    const auto doc = DocumentOfNet(ObjectName(SpaceNet(space)));
    if (!doc || !docs.viewPlacement) return std::nullopt;
    const std::optional<win::WindowPlacement> placement = docs.viewPlacement(view);
    if (!placement) return std::nullopt;
    // A missing area or scaling does not drop the view: a default area and a scaling of 1 are
    // written instead.
    const Area area = VisibleArea(space).value_or(Area{});
    const double symbol = SpaceDouble(space, FSymbolScaling).value_or(1);
    const double label = SpaceDouble(space, FLabelScaling).value_or(1);
    return ViewStateBlock{doc->typeName,
                          doc->name,
                          PlacementLine(*placement),
                          text::Format(u"%f#%f#%f#%f", area.xMin, area.yMin, area.xMax, area.yMax),
                          text::Format(u"%f", symbol),
                          text::Format(u"%f", label)};
}

// Every line of the file; none and the error when it cannot be opened.
std::optional<std::vector<std::u16string>> ReadLines(std::u16string_view name, FileError& error) {
    UnicodeFile file;
    if (!file.Open(name, UnicodeFile::Mode::Read, error)) return std::nullopt;
    std::vector<std::u16string> lines;
    for (std::u16string line; file.ReadString(line);)
        lines.push_back(line);
    return lines;
}

} // namespace

std::u16string StateFileName(std::u16string_view sessionFile) {
    if (sessionFile.empty()) return {};
    std::size_t leaf = sessionFile.size();
    while (leaf > 0 && !IsStateSeparator(sessionFile[leaf - 1]))
        --leaf;
    // The dot counts only when it comes after the last separator: /a.b/model gives /a.b/model.ses,
    // while /a/model.ini gives /a/model.ses.
    const std::size_t dot = sessionFile.rfind(u'.');
    const bool hasExtension = dot != std::u16string_view::npos && dot >= leaf;
    return std::u16string(sessionFile.substr(0, hasExtension ? dot : sessionFile.size())) + u".ses";
}

ViewStateText ParseViewState(const std::vector<std::u16string>& lines) {
    ViewStateText parsed;
    if (lines.empty()) return parsed;
    parsed.firstLine = lines[0];
    std::size_t at = 1;
    while (at < lines.size()) {
        // END is looked for only where a block would begin, so a document named END inside a block
        // does not stop the parsing.
        if (text::EqualIgnoringCase(lines[at], u"END")) {
            parsed.ended = true;
            break;
        }
        // Fewer than six remaining lines cannot form a block. They are dropped, the views before
        // them are kept, and ended is not set.
        if (lines.size() - at < 6) break;
        parsed.views.push_back(
            {lines[at], lines[at + 1], lines[at + 2], lines[at + 3], lines[at + 4], lines[at + 5]});
        at += 6;
    }
    return parsed;
}

ViewRestore RestoreOf(const ViewStateBlock& block) {
    ViewRestore restore;
    restore.documentType = block.documentType;
    restore.documentName = block.documentName;
    StringList fields;
    SplitStringBySeparator(fields, block.placement, u"#", 0);
    // A placement with another number of fields, or with one that is no integer, is left out; area
    // and scalings are still read.
    if (fields.size() == 11) {
        int v[11];
        bool whole = true;
        // The loop stops at the first bad field, which leaves the rest of v unset, so v may be
        // read only when whole is true.
        for (int i = 0; i < 11 && whole; ++i) {
            const std::optional<int> n = ParseInteger(fields[i]);
            whole = n.has_value();
            v[i] = n.value_or(0);
        }
        if (whole) {
            win::WindowPlacement p;
            // The length in v[0] has to be an integer but is otherwise ignored.
            p.flags = static_cast<std::uint32_t>(v[1]);
            // A view saved minimized comes back in its normal state; other show commands are kept.
            p.showCmd = v[2] == kShowMinimized ? kShowNormal : v[2];
            p.minPosition = {v[3], v[4]};
            p.maxPosition = {v[5], v[6]};
            // For example, stored fields 600#10#20#800 give left 10, top 20, right 800 and bottom
            // 600.
            p.normalPosition = {v[8], v[9], v[10], v[7]}; // stored bottom, left, top, right
            restore.placement = p;
        }
    }
    fields.clear();
    SplitStringBySeparator(fields, block.area, u"#", 0);
    if (fields.size() == 4) {
        std::array<double, 4> area{};
        bool finite = true;
        for (int i = 0; i < 4; ++i) {
            area[i] = ParseLocaleDouble(fields[i]);
            finite = finite && std::isfinite(area[i]);
        }
        // One number that is not finite discards the whole area, so a partly valid one is never
        // passed on.
        if (finite) restore.area = area;
    }
    restore.symbolScaling = PositiveNumber(block.symbolScaling).value_or(1);
    restore.labelScaling = PositiveNumber(block.labelScaling).value_or(1);
    return restore;
}

std::u16string ViewStateFileText(std::u16string_view firstLine,
                                 const std::vector<ViewStateBlock>& views) {
    std::u16string out(firstLine);
    out += u'\n';
    // ParseViewState tells these lines apart only by position, so their order and number must
    // match it.
    for (const ViewStateBlock& v : views)
        for (const std::u16string* line : {&v.documentType, &v.documentName, &v.placement, &v.area,
                                           &v.symbolScaling, &v.labelScaling})
            out.append(*line).append(u"\n");
    return out + u"END\n";
}

std::u16string WriteSessionState() {
    std::vector<ViewStateBlock> views;
    const OwnedList spaces(FGetObjectsByType(kSpaceType));
    // Spaces without a known document or placement give no block, so the text may list fewer views
    // than there are spaces.
    for (void* space : Elements(spaces.get()))
        if (std::optional<ViewStateBlock> block = BlockOfSpace(space))
            views.push_back(std::move(*block));
    return ViewStateFileText(VersionLine(kViewStateVersion), views);
}

std::u16string ReadSessionState(std::u16string_view fileName) {
    const std::u16string name = FileOrSession(fileName);
    // Without any file name the result is a complete text with no views; a file that cannot be
    // opened gives an empty text instead.
    if (name.empty()) return ViewStateFileText(VersionLine(kViewStateVersion), {});
    FileError error;
    const auto lines = ReadLines(name, error);
    if (!lines) {
        TraceOpenFailure(kTraceNote, error);
        return {};
    }
    const ViewStateText parsed = ParseViewState(*lines);
    // Rebuilding the text drops an incomplete last block and anything after END, and supplies END
    // if it was absent. The first line is kept as read, whatever version it states.
    return ViewStateFileText(parsed.firstLine, parsed.views);
}

bool SaveSessionState(std::u16string_view fileName) {
    const std::u16string name = FileOrSession(fileName);
    if (name.empty()) return false;
    UnicodeFile file;
    FileError error;
    if (!file.Open(name, UnicodeFile::Mode::Write, error)) {
        TraceOpenFailure(kTraceError, error);
        return false;
    }
    const WaitCursor wait;
    // The views are collected only after the file has been opened, so a failed open costs no walk
    // through the spaces.
    file.WriteString(WriteSessionState());
    // Success is decided by Close, once the text has been handed over.
    if (file.Close()) return true;
    Trace(kTraceError, u"Can't write file " + name);
    return false;
}

bool LoadSessionState(std::u16string_view fileName) {
    const std::u16string name = FileOrSession(fileName);
    FileError error;
    error.fileName = name;
    // An empty name is treated like a file that cannot be opened, without trying one, so both
    // cases share the trace below.
    const auto lines =
        name.empty() ? std::optional<std::vector<std::u16string>>() : ReadLines(name, error);
    if (!lines) {
        TraceOpenFailure(kTraceNote, error);
        return false;
    }
    const auto& docs = Hooks().documents;
    const WaitCursor wait;
    for (const ViewStateBlock& block : ParseViewState(*lines).views) {
        // A view whose document type is absent is skipped and the rest still load; without this
        // hook all are skipped. The return value therefore says that the file was read, not that
        // any view was restored.
        if (!docs.documentTypeExists || !docs.documentTypeExists(block.documentType)) continue;
        Notify(docs.restoreView, RestoreOf(block));
    }
    return true;
}

} // namespace vesk::objectmodel::commands
