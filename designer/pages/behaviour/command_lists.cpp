/*
 * Translates between the text of a command that holds other commands and a list of its entries,
 * and supplies the command names, captions and starting parameters that go with a meta type. Both
 * loaders cut the text with one splitter, and both joiners build their pieces on CommandText and
 * glue them with "&&". A text must be joined by the counterpart of the loader that read it,
 * because a popup menu item carries a caption in front of the name and a container item does not.
 * A meta type's number gives a caption, and that caption selects the list of names. The tables are
 * constant and the functions keep no state, so calls can come in any order.
 */
#include "designer/pages/behaviour/command_lists.h"

#include <algorithm>
#include <array>

namespace vesk::designer::behaviour {

namespace {

// Each list as the words after "CVGCommand", blank-separated; "[C]" and "[P]" stand for
// Container and PopupMenu.
struct NameList {
    // Compared exactly and with case; the entry with an empty caption answers a lookup with empty
    // text.
    TextView caption;
    // Exactly one blank may stand between words: a second one would yield an empty word and so a
    // bare "CVGCommand" in the result. The blank that ends a continued literal matters too, since
    // without it the last word there would fuse with the first word of the next literal.
    TextView words;
};

constexpr NameList kLists[] = {
    {u"View",
     u"ByPassNode CloseSession Collapse CollapseTree [C] Copy DecreaseSymbolSize DecreaseTextSize "
     u"Delegate DigitConnectedLink DigitLink DigitNode ExecuteProcedure Expand ExpandAll Fit "
     u"FitAll HorizontalAlignment IncreaseSymbolSize IncreaseTextSize InitialPosition Legend "
     u"OnAllViews OnLegendEntry [P] OpenFormDocument Print RemoveLinkPoints Repaint SaveSession "
     u"SelectFromCorvane SelectInCorvane SelectTree SetDigitMode SetEditAndMoveMode SetPanMode "
     u"SetPropertyState SetSelectMode SetZoomInMode SetZoomOutMode Symmetry TileWindows "
     u"TogglePropertyState UnselectAll User VerticalAlignment"},
    {u"Graphic",
     u"CenterObject [C] CloseSession Delegate DelegateSubType DigitConnectedLink DigitLink "
     u"DigitNode ExecuteProcedure LoadAndDisplayObject OnAllViews OnLegendEntry [P] "
     u"OpenFormDocument RefreshDocument RefreshObject RemoveObject Rotate SaveSession "
     u"SelectFromCorvane SelectInCorvane SelectObject SetDigitMode SetEditAndMoveMode SetPanMode "
     u"SetPropertyState SetSelectMode SetZoomInMode SetZoomOutMode TileWindows "
     u"TogglePropertyState UndisplayObject UnselectAll User"},
    {u"Document",
     u"CloseDocument CloseSession [C] Delegate DelegateSubType DigitConnectedLink DigitLink "
     u"DigitNode ExecuteProcedure LoadAndDisplayObject NewView OnAllViews OnLegendEntry "
     u"OpenDocument OpenFormDocument [P] RefreshDocument SaveDocument SaveSession "
     u"SelectFromCorvane SelectInCorvane SeparateOverlappingLink SetDigitMode SetEditAndMoveMode "
     u"SetPanMode SetPropertyState SetSelectMode SetZoomInMode SetZoomOutMode TileWindows "
     u"TogglePropertyState UnselectAll User"},
    {u"LegendGroup", u"*legend"},
    {u"LegendProperty", u"*legend"},
    {u"LegendPropertyFilter", u"*legend"},
    {u"Undefined", u"[C] ExecuteProcedure"},
    {u"",
     u"CloseSession DigitConnectedLink DigitLink DigitNode ExecuteProcedure OpenFormDocument "
     u"SaveSession SelectFromCorvane SelectInCorvane SetDigitMode SetEditAndMoveMode SetPanMode "
     u"SetSelectMode SetZoomInMode SetZoomOutMode TileWindows UnselectAll User"},
    {u"AllParameters",
     u"ByPassNode CenterObject CloseSession CloseDocument Collapse CollapseTree [C] Copy "
     u"DecreaseSymbolSize DecreaseTextSize Delegate DelegateSubType DigitConnectedLink DigitLink "
     u"DigitNode ExecuteProcedure Expand ExpandAll Fit FitAll HorizontalAlignment "
     u"IncreaseSymbolSize IncreaseTextSize InitialPosition Legend LoadAndDisplayObject NewView "
     u"OnAllViews OnLegendEntry OpenDocument OpenFormDocument [P] Print RefreshDocument "
     u"RefreshObject RemoveLinkPoints RemoveObject Repaint Rotate SaveDocument SaveSession "
     u"SelectFromCorvane SelectInCorvane SelectObject SelectTree SeparateOverlappingLink "
     u"SetDigitMode SetEditAndMoveMode SetPanMode SetPropertyState SetSelectMode SetZoomInMode "
     u"SetZoomOutMode Symmetry TileWindows TogglePropertyState UndisplayObject UnselectAll User "
     u"VerticalAlignment"},
};

// Shared by the three captions whose words are "*legend"; CommandNames swaps it in, so an edit
// here changes all three.
constexpr TextView kLegendWords =
    u"CloseSession [C] Delegate DigitConnectedLink DigitLink DigitNode ExecuteProcedure "
    u"OnLegendEntry OpenFormDocument [P] SaveSession SelectFromCorvane SelectInCorvane "
    u"SetDigitMode SetEditAndMoveMode SetPanMode SetPropertyState SetSelectMode SetZoomInMode "
    u"SetZoomOutMode TileWindows TogglePropertyState UnselectAll User";

// The size must equal the number of names: surplus elements would be empty views, and
// HasOwnParameterForm would then accept an empty name.
constexpr std::array<TextView, 18> kOwnForm = {
    u"CVGCommandContainer",
    u"CVGCommandDelegate",
    u"CVGCommandDelegateSubType",
    u"CVGCommandDigitConnectedLink",
    u"CVGCommandDigitLink",
    u"CVGCommandDigitNode",
    u"CVGCommandExecuteProcedure",
    u"CVGCommandInitialPosition",
    u"CVGCommandOnAllViews",
    u"CVGCommandOnLegendEntry",
    u"CVGCommandRepaint",
    u"CVGCommandRotate",
    u"CVGCommandSeparateOverlappingLink",
    u"CVGCommandSetPropertyState",
    u"CVGCommandSymmetry",
    u"CVGCommandTileWindows",
    u"CVGCommandTogglePropertyState",
    u"CVGCommandUser",
};

// The position is the meta type's number, Graphic being 0 and Undefined 6, so reordering changes
// what both conversions below return.
constexpr std::array<TextView, 7> kMetaTypes = {
    u"Graphic",  u"Document", u"LegendGroup", u"View", u"LegendProperty", u"LegendPropertyFilter",
    u"Undefined"};

// Calls take with each item of a "&&" list, without the continuation that may open it.
template <typename Take> void ForEachItem(TextView text, Take take) {
    // Empty text means no items; without this the loop would hand over one empty item.
    if (text.empty()) return;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(u"&&", start);
        TextView item = text.substr(start, at == TextView::npos ? TextView::npos : at - start);
        // The continuation the object model writes before each item, skipped in place.
        std::size_t lead = 0;
        while (lead < item.size() && (item[lead] == u' ' || item[lead] == u'\t'))
            ++lead;
        // Only a backslash followed by a line end, with blanks or carriage returns allowed
        // between, is cut. For a blank, a backslash, a newline and "B", lead is 1 and next stops
        // at 3, leaving "B". Otherwise the item keeps its leading blanks.
        if (lead < item.size() && item[lead] == u'\\') {
            std::size_t next = lead + 1;
            while (next < item.size() && (item[next] == u' ' || item[next] == u'\r'))
                ++next;
            if (next < item.size() && item[next] == u'\n') {
                ++next;
                while (next < item.size() && (item[next] == u' ' || item[next] == u'\t'))
                    ++next;
                item = item.substr(next);
            }
        }
        // A backslash still present sends the item through StripContinuations. The view passed
        // then may last only for this call, so take has to copy what it keeps, as both loaders do
        // by building Texts.
        if (item.find(u'\\') == TextView::npos)
            take(item);
        else
            take(TextView(StripContinuations(item)));
        // Tested after take, so the piece behind the last separator is delivered too: "A&&" gives
        // "A" and then an empty item.
        if (at == TextView::npos) break;
        start = at + 2;
    }
}

Text Join(std::span<const Text> pieces) {
    Text text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += u"&&";
        text += pieces[i];
    }
    return text;
}

} // namespace

// Without a parameter the "#" is left out as well, so "N#" once loaded is written back as "N".
Text CommandText(TextView name, TextView parameter) {
    return parameter.empty() ? Text(name) : Text(name) + u'#' + Text(parameter);
}

// Names not listed here start with an empty parameter, which CommandText writes as the bare name.
Text DefaultParameter(TextView name) {
    if (name == u"CVGCommandOnLegendEntry") return u"cvSelect";
    if (name == u"CVGCommandDelegate") return u"cvMetaTypeGraphic";
    if (name == kExecuteProcedure) return Text(kUndefinedProcedure);
    return {};
}

std::vector<NestedCommand> LoadContainerCommands(TextView text) {
    std::vector<NestedCommand> out;
    ForEachItem(text, [&](TextView item) {
        // Only the first "#" divides: "N#a#b" becomes name "N" and parameter "a#b", so a parameter
        // may contain "#" itself.
        const std::size_t hash = item.find(u'#');
        if (hash == TextView::npos)
            out.push_back({Text(item), {}, {}});
        else
            out.push_back({Text(item.substr(0, hash)), Text(item.substr(hash + 1)), {}});
    });
    return out;
}

Text JoinContainerCommands(std::span<const NestedCommand> items) {
    std::vector<Text> pieces;
    for (const NestedCommand& item : items)
        pieces.push_back(CommandText(item.name, item.parameter));
    return Join(pieces);
}

std::vector<NestedCommand> LoadPopupMenuItems(TextView text) {
    std::vector<NestedCommand> out;
    ForEachItem(text, [&](TextView item) {
        // The fields in the text run caption, name, parameter, while the entry takes name,
        // parameter, caption. CommandNameOf therefore supplies the caption here, as the part that
        // JoinPopupMenuItems writes first.
        out.push_back({SecondField(item), AfterSecondField(item), CommandNameOf(item)});
    });
    return out;
}

Text JoinPopupMenuItems(std::span<const NestedCommand> items) {
    std::vector<Text> pieces;
    for (const NestedCommand& item : items) {
        // The caption's place must not stay empty, so kUndefinedName fills it; loading the text
        // again then returns that word as the caption. Entry "N" with parameter "p" and caption
        // "Cut" becomes "Cut#N#p".
        const Text caption = item.caption.empty() ? Text(kUndefinedName) : item.caption;
        pieces.push_back(caption + u'#' + CommandText(item.name, item.parameter));
    }
    return Join(pieces);
}

bool HasOwnParameterForm(TextView name) {
    return std::find(kOwnForm.begin(), kOwnForm.end(), name) != kOwnForm.end();
}

// Returns the names in table order, or nothing for a caption that has no entry. The "[C]" and
// "[P]" marks become kContainer and kPopupMenu when withLists is set and are dropped otherwise.
std::vector<Text> CommandNames(TextView metaTypeCaption, bool withLists) {
    std::vector<Text> names;
    for (const NameList& list : kLists) {
        if (list.caption != metaTypeCaption) continue;
        const TextView words = list.words == u"*legend" ? kLegendWords : list.words;
        std::size_t start = 0;
        while (start < words.size()) {
            std::size_t end = words.find(u' ', start);
            if (end == TextView::npos) end = words.size();
            const TextView word = words.substr(start, end - start);
            // After the last word this lies one past the end, which ends the loop.
            start = end + 1;
            if (word == u"[C]" || word == u"[P]") {
                if (withLists) names.emplace_back(word == u"[C]" ? kContainer : kPopupMenu);
                continue;
            }
            names.push_back(u"CVGCommand" + Text(word));
        }
        break;
    }
    return names;
}

// A number outside 0 to 6 gives empty text, which CommandNames answers with the list kept under
// the empty caption.
Text MetaTypeLabel(int metaType) {
    if (metaType < 0 || metaType >= static_cast<int>(kMetaTypes.size())) return {};
    return Text(kMetaTypes[static_cast<std::size_t>(metaType)]);
}

// The inverse of MetaTypeLabel. Captions that exist only in kLists, such as "AllParameters" and
// the empty one, give -1.
int MetaTypeOfLabel(TextView caption) {
    for (std::size_t i = 0; i < kMetaTypes.size(); ++i)
        if (kMetaTypes[i] == caption) return static_cast<int>(i);
    return -1;
}

} // namespace vesk::designer::behaviour
