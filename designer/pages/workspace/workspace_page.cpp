/*
 * Lays out the workspace page as four tabs and ties each row to one effect of the workspace or of
 * its highlighting. The row makers return closures that capture the page and ask for a new effect
 * target on every read and write, so the table can be built before Init has bound a workspace.
 * Rows made by Plain and Word keep their effect when emptied, while the others follow their own
 * rules. Folder rows add a browse dialog, whose result goes through the same commit as a row's
 * text.
 */
#include "designer/pages/workspace/workspace_page.h"

#include <filesystem>

#include "cvo/enums.h"
#include "designer/components/folder_picker.h"
#include "designer/pages/effects/cvo_targets.h"
#include "designer/pages/effects/effect_labels.h"
#include "designer/pages/effects/effect_rows.h"
#include "designer/pages/effects/effect_setters.h"
#include "designer/pages/workspace/relative_folder.h"
#include "designer/panel/control_manager.h"
#include "designer/panel/cvo_panel.h"
#include "designer/strings/caption_table.h"
#include "platform/text/utf.h"

namespace vesk::designer::pages {

namespace c = caption;
namespace fs = std::filesystem;
using rows::Row;
using rows::Section;

// The closures point back to this page and the table lives in its base class, so a row must not be
// used after the page is gone.
WorkspacePage::WorkspacePage() : RowPage(u"InfoWorkspace") {
    rows::PageTable table;
    rows::Tab general{
        Caption(c::General),
        {Section(Caption(c::Path)), Folder(c::BackupPath, cvo::cvWorkspaceBackupPath),
         Folder(c::FolderPath, cvo::cvWorkspaceFolderPath),
         Folder(c::SymbolPath, cvo::cvWorkspaceSymbolPath), Section(Caption(c::Graphic)),
         Symbol(c::DefaultFlagSymbol, cvo::cvWorkspaceDefaultFlagSymbol),
         Symbol(c::DefaultNodeSymbol, cvo::cvWorkspaceDefaultNodeSymbol),
         Plain(c::FitAllMargin, cvo::cvWorkspaceFitAllMargin),
         Word(c::FitAllMarginMode, cvo::cvWorkspaceFitAllMarginMode),
         Plain(c::FitMargin, cvo::cvWorkspaceFitMargin),
         Word(c::FitMarginMode, cvo::cvWorkspaceFitMarginMode),
         Plain(c::LinkLabelDistance, cvo::cvWorkspaceLinkLabelDistance),
         Word(c::SymbolClipping, cvo::cvWorkspaceSymbolClipping),
         Plain(c::DefaultScaling, cvo::cvWorkspaceSymbolScaling),
         Section(Caption(c::Miscellaneous)), Word(c::ErrorTesting, cvo::cvWorkspaceErrorTesting),
         Word(c::LogRecording, cvo::cvWorkspaceLogRecording)}};
    rows::Tab effects{
        Caption(c::Effects),
        {Section(Caption(c::LineEffects)), Plain(c::LineColor, cvo::cvWorkspaceLineColor),
         Word(c::LineStyle, cvo::cvWorkspaceLineStyle),
         Plain(c::LineWidth, cvo::cvWorkspaceLineWidth), Section(Caption(c::FillEffects)),
         Plain(c::FillColor, cvo::cvWorkspaceFillColor),
         Word(c::FillStyle, cvo::cvWorkspaceFillStyle),
         Word(c::HatchStyle, cvo::cvWorkspaceHatchStyle), Section(Caption(c::TextEffects)),
         Plain(c::Separator, cvo::cvWorkspaceSeparator),
         Word(c::TextAlignment, cvo::cvWorkspaceTextAlignment),
         Plain(c::TextAngle, cvo::cvWorkspaceTextAngle),
         Plain(c::TextColor, cvo::cvWorkspaceTextColor), Font(),
         Plain(c::TextSize, cvo::cvWorkspaceTextSize),
         Plain(c::InterlineSpacing, cvo::cvWorkspaceInterlineSpacing)}};
    rows::Tab highlight{
        Caption(c::Highlight),
        {Word(c::SelectionStyle, cvo::cvWorkspaceHighlightingMode),
         Section(Caption(c::LineEffects)), Light(c::LineColor, cvo::cvHighlightLineColor, false),
         Light(c::LineStyle, cvo::cvHighlightLineStyle, true),
         Light(c::LineWidth, cvo::cvHighlightLineWidth, false), Section(Caption(c::FillEffects)),
         Light(c::FillColor, cvo::cvHighlightFillColor, false),
         Light(c::HatchStyle, cvo::cvHighlightFillHatch, true),
         Light(c::FillStyle, cvo::cvHighlightFillStyle, true), Section(Caption(c::FrameEffect)),
         Light(c::FrameFillColor, cvo::cvHighlightFrameFillColor, false),
         Light(c::FrameHatchStyle, cvo::cvHighlightFrameFillHatch, true),
         Light(c::FrameFillStyle, cvo::cvHighlightFrameFillStyle, true),
         Light(c::FrameLineColor, cvo::cvHighlightFrameLineColor, false),
         Light(c::FrameLineStyle, cvo::cvHighlightFrameLineStyle, true),
         Light(c::FrameLineWidth, cvo::cvHighlightFrameLineWidth, false),
         Light(c::FrameVisibility, cvo::cvHighlightFrameVisibility, true),
         Section(Caption(c::TextEffects)), Light(c::TextColor, cvo::cvHighlightTextColor, false)}};
    // The highlighting effects share captions with the workspace's own: never on "All".
    highlight.inAll = false;
    // The highlight tab is kept off "All", so its one row that is a workspace effect is listed
    // here again. It cannot be mistaken for a highlighting effect, as its caption occurs nowhere
    // else in the table.
    rows::Tab all{Caption(c::all), {Word(c::SelectionStyle, cvo::cvWorkspaceHighlightingMode)}};
    all.all = true;
    table.tabs = {std::move(general), std::move(effects), std::move(highlight), std::move(all)};
    SetTable(std::move(table));
}

void WorkspacePage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    workspace_ = args.first.As<cvo::ICvWorkspace>();
    Show(container);
}

// Nothing is cached: each call wraps the workspace bound at that moment, and a decorator set later
// still takes effect on the next call.
std::unique_ptr<effects::EffectTarget> WorkspacePage::Effects() {
    return effects::Decorated(decorate, effects::EffectsOf(workspace_));
}

std::unique_ptr<effects::EffectTarget> WorkspacePage::Highlighting() {
    return effects::Decorated(decorate, effects::HighlightingOf(workspace_));
}

// Falls back to font 1, the lowest number the font row accepts, when the workspace has no text
// font set.
std::int16_t WorkspacePage::FontNumber() {
    auto target = Effects();
    if (!target->IsSet(cvo::cvWorkspaceTextFont)) return 1;
    return effects::ValueInt16(target->Get(cvo::cvWorkspaceTextFont));
}

// Workspace effects are never removed: an empty row leaves the effect and its cell as they were.
Row WorkspacePage::Plain(CaptionId caption, std::int32_t effect) {
    Row row = effects::TextEffectRow(
        Caption(caption), [this] { return Effects(); }, effect);
    // Replaces the save that came with the row. A text that was set is handed back for the cell,
    // while nullopt leaves the cell as it is.
    row.save = [this, effect](const std::u16string& text) -> rows::CellText {
        effects::SetEffect(*Effects(), effect, text);
        if (text.empty()) return std::nullopt;
        return text;
    };
    return row;
}

Row WorkspacePage::Word(CaptionId caption, std::int32_t effect) {
    Row row = effects::LabelEffectRow(
        Caption(caption), [this] { return Effects(); }, effect);
    // The text is a label from the row, so the setter that takes labels is used, and the cell goes
    // on showing the label rather than the stored value.
    row.save = [this, effect](const std::u16string& text) -> rows::CellText {
        effects::SetEffectByLabel(*Effects(), effect, text);
        if (text.empty()) return std::nullopt;
        return text;
    };
    return row;
}

// The default symbols are cleared by an empty row.
Row WorkspacePage::Symbol(CaptionId caption, std::int32_t effect) {
    // Keeps the save that TextEffectRow supplies, unlike Plain, because that one lets an empty
    // text clear the effect.
    return effects::TextEffectRow(
        Caption(caption), [this] { return Effects(); }, effect);
}

// A folder can also be typed: the text then takes the save of Plain unchanged and is not made
// relative. Only the browse dialog goes through RelativeFolder.
Row WorkspacePage::Folder(CaptionId caption, std::int32_t effect) {
    Row row = Plain(caption, effect);
    row.extension = [this](int gridRow) { ChooseFolder(gridRow); };
    return row;
}

// These rows write to the highlighting target, not to the workspace's own effects, and keep the
// save of the row they are built from. `word` picks labels over plain text.
Row WorkspacePage::Light(CaptionId caption, std::int32_t effect, bool word) {
    const effects::TargetOf target = [this] { return Highlighting(); };
    return word ? effects::LabelEffectRow(Caption(caption), target, effect)
                : effects::TextEffectRow(Caption(caption), target, effect);
}

Row WorkspacePage::Font() {
    Row row;
    row.caption = Caption(c::TextFont);
    row.value = [this]() -> std::optional<std::u16string> {
        auto target = Effects();
        if (!target->IsSet(cvo::cvWorkspaceTextFont)) return std::nullopt;
        const std::int16_t number = effects::ValueInt16(target->Get(cvo::cvWorkspaceTextFont));
        panel::FontList* fonts = Manager().CvFont();
        // Font numbers run from 1 to FontCount inclusive. With 12 fonts, 12 has a name, while 0
        // and 13 leave the row without a value.
        if (fonts == nullptr || number < 1 || number > fonts->FontCount()) return std::nullopt;
        return fonts->FontName(number);
    };
    row.save = [this](const std::u16string& text) -> rows::CellText {
        // The workspace always has a text font: the empty item changes nothing.
        if (text.empty()) return std::nullopt;
        panel::FontList* fonts = Manager().CvFont();
        // A missing font list gives -1, which the next check refuses like an unknown font.
        const std::int32_t number = fonts != nullptr ? fonts->FontIndex(text) : -1;
        // The upper bound protects the cast below: an index of 40000 would otherwise be stored as
        // -25536.
        if (number < 1 || number > INT16_MAX) throw rows::Refusal(Caption(c::InvalidValue));
        effects::SetEffectNumber(*Effects(), cvo::cvWorkspaceTextFont,
                                 static_cast<std::int16_t>(number));
        return text;
    };
    row.extension = [this](int) { Manager().EditFont(); };
    return row;
}

// Runs the browse dialog for one folder row, turns the choice into a path relative to the
// session's folder and commits it. Column 0 of the grid holds the caption and column 1 the value.
void WorkspacePage::ChooseFolder(int gridRow) {
    panel::ControlManager& m = Manager();
    const std::u16string caption = m.grid.TextMatrix(gridRow, 0);
    panel::HostForm* form = m.CurrentForm();
    // The form takes no input while the dialog is open. Both the normal way out and the catch
    // block must enable it again, or the designer would stay locked.
    if (form != nullptr) form->SetEnabled(false);
    std::u16string chosen;
    try {
        BrowseForFolder(chosen, kFolderDesktop, u"\r" + caption, 0, 0);
    } catch (...) {
        if (form != nullptr) form->SetEnabled(true);
        throw;
    }
    if (form != nullptr) {
        form->SetEnabled(true);
        form->Focus();
    }
    // A cancel, or an item that is no folder, changes nothing.
    if (chosen.empty()) return;
    std::u16string session;
    panel::ThrowIfFailed(workspace_->GetSessionFileName(&session), "GetSessionFileName");
    fs::path base = fs::path(text::ToUtf8(session)).parent_path();
    // A session name without a folder part, or no name at all, leaves the base empty, and the
    // current directory stands in for it.
    if (base.empty()) base = fs::current_path();
    // With the session in "/work/a" and the choice "/work/b" this gives "../b"; "/work/a/sub"
    // gives "./sub".
    const std::u16string text = RelativeFolder(base, fs::path(text::ToUtf8(chosen)));
    // Taken before the commit, which may rewrite the cell, so that the comparison below sees the
    // old value.
    const std::u16string before = m.grid.TextMatrix(gridRow, 1);
    m.txtAscii.SetText(text);
    // Choosing the folder already stored commits but does not mark the workspace as modified, and
    // neither does a refused commit.
    if (Commit(gridRow, text) && text != before && m.Cvcvo() != nullptr)
        m.Cvcvo()->SetModified(true);
}

} // namespace vesk::designer::pages
