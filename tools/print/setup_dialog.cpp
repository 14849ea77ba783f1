/*
 * Keeps the state of the set-up dialog and applies user actions to it without any widgets. Show
 * builds a fresh view and picks the first title block, the Choose, Click and Type methods edit
 * that view, and Print copies it into the lasting members and the chosen block. A presenter drives
 * these calls; the default one cancels at once, so nothing waits for a user unless another is
 * installed.
 */
#include "print/setup_dialog.h"

#include "errors/tool_strings.h"
#include "platform/com/error_info.h"
#include "print/document_values.h"

#include <limits>

namespace vesk::tools {
namespace {

// An id without a string gives empty text.
std::u16string String(int id) {
    return std::u16string(ToolString(id).value_or(u""));
}

class HeadlessPresenter final : public SetupPresenter {
  public:
    void Run(SetupDialog& dialog) override { dialog.Cancel(); }
};

HeadlessPresenter& Headless() {
    static HeadlessPresenter headless;
    return headless;
}

SetupPresenter*& Installed() {
    static SetupPresenter* presenter = &Headless();
    return presenter;
}

} // namespace

// The previous presenter is never null, as the headless one stands in for it, so a caller can hand
// it back later to restore it.
SetupPresenter* SetSetupPresenter(SetupPresenter* presenter) {
    SetupPresenter* previous = Installed();
    Installed() = presenter != nullptr ? presenter : &Headless();
    return previous;
}

SetupPresenter& GetSetupPresenter() {
    return *Installed();
}

// Replacing the whole view drops everything typed in an earlier showing; the corner and size
// indexes are then copied back from the members that Print last set.
void SetupDialog::Show() {
    view = SetupView{};
    view.caption = String(1021);
    if (blocks_ != nullptr)
        for (const auto& block : blocks_->Items())
            view.names.push_back(block->name);
    if (!view.names.empty()) ChooseTitleBlock(0);
    view.clickedPosition = positionIndex_;
    view.sizeIndex = sizeIndex_;
    const TitleBlock* chosen = ChosenBlock();
    ShowCornerAndSize(chosen != nullptr && !chosen->cgmName.empty());
}

// Null when there is no collection or the index is negative or past its end, so callers must test
// the result.
TitleBlock* SetupDialog::ChosenBlock() const {
    if (blocks_ == nullptr || view.nameIndex < 0) return nullptr;
    const auto& items = blocks_->Items();
    if (static_cast<std::size_t>(view.nameIndex) >= items.size()) return nullptr;
    // Found by its exact name, as the list shows it.
    for (const auto& block : items)
        if (block->name == view.names[static_cast<std::size_t>(view.nameIndex)]) return block.Get();
    return nullptr;
}

void SetupDialog::ShowCornerAndSize(bool shown) {
    view.cornerAndSizeShown = shown;
}

void SetupDialog::ChooseTitleBlock(int index) {
    view.nameIndex = index;
    // Back to the starting size, because the loop below only enlarges it: three fields give a
    // height of 2685 + 3 * 480 = 4125.
    view.width = 6540;
    view.height = 2685;
    // Every field of an earlier choice goes first, so none is left over from another block.
    for (SetupField& field : view.fields)
        field = SetupField{};
    TitleBlock* block = ChosenBlock();
    if (block == nullptr) return;
    ShowCornerAndSize(!block->cgmName.empty());
    // Without a title attribute the title is empty and locked, so TypeTitle ignores typing.
    if (block->titleAttribut.empty()) {
        view.titleText.clear();
        view.titleLocked = true;
    } else {
        view.titleText =
            DocumentValue(view_.Get(), block->titleAttribut).value_or(block->titleAttribut);
        view.titleLocked = false;
    }
    int i = 0;
    for (const auto& attribut : block->Attributs().Items()) {
        // Attributes beyond the fifteenth get no field and keep their values.
        if (i == kSetupFieldCount) break;
        SetupField& field = view.fields[static_cast<std::size_t>(i++)];
        // The document's value becomes the attribute's at once, whether the dialog then prints
        // or is cancelled.
        if (const auto value = DocumentValue(view_.Get(), attribut->attName))
            attribut->value = com::Variant(*value);
        com::Variant text;
        // A value that cannot become text leaves the field blank, and its error information is
        // dropped.
        if (com::Succeeded(com::ChangeType(attribut->value, com::VarType::Bstr, text)))
            field.text = text.Text();
        com::TakeErrorInfo();
        field.label = attribut->label;
        field.visible = true;
        field.locked = attribut->locked;
        // A fieldSize of 50 gives 5000, and as 5000 + 2040 exceeds 6540 the window grows to 7240.
        // A fieldSize of 400 gives 40000, above 32767, so the field stays at 3135.
        const std::int32_t width = attribut->fieldSize * 100;
        // A width beyond the 16-bit range leaves the field at its design width.
        if (width <= std::numeric_limits<std::int16_t>::max() &&
            width >= std::numeric_limits<std::int16_t>::min())
            field.width = width;
        if (view.width <= field.width + 2040) view.width = field.width + 2240;
        view.height += 480;
    }
}

void SetupDialog::ClickPosition(int option) {
    // Keeps the option within kCornerOfOption, which Print indexes with it.
    if (option >= 0 && option < 6) view.clickedPosition = option;
}

void SetupDialog::ChooseSize(int index) {
    view.sizeIndex = index;
}

void SetupDialog::TypeTitle(std::u16string text) {
    if (!view.titleLocked) view.titleText = std::move(text);
}

void SetupDialog::TypeField(int number, std::u16string text) {
    if (number < 1 || number > kSetupFieldCount) return;
    SetupField& field = view.fields[static_cast<std::size_t>(number - 1)];
    if (field.visible && !field.locked) field.text = std::move(text);
}

void SetupDialog::PrinterSetup() {
    if (workspace_) workspace_->PrintSetup();
}

// Uses the size stored by Print, not the one being picked in the view; any index other than 1 or 2
// means full size.
double SetupDialog::tailleCartouche() const {
    switch (sizeIndex_) {
    case 1:
        return 0.5;
    case 2:
        return 0.25;
    default:
        return 1;
    }
}

std::u16string SetupDialog::nomCartouche() const {
    if (chosenIndex_ < 0 || blocks_ == nullptr) return {};
    const auto& items = blocks_->Items();
    if (static_cast<std::size_t>(chosenIndex_) >= items.size()) return {};
    return items[static_cast<std::size_t>(chosenIndex_)]->name;
}

// The indexes are stored first because tailleCartouche and the corner lookup read them: option 3
// gives position 14. Without a chosen block the title and indexes are still kept.
void SetupDialog::Print() {
    printed_ = true;
    chosenIndex_ = static_cast<std::int16_t>(view.nameIndex);
    title_ = view.titleText;
    positionIndex_ = static_cast<std::int16_t>(view.clickedPosition);
    sizeIndex_ = static_cast<std::int16_t>(view.sizeIndex);
    TitleBlock* block = ChosenBlock();
    if (block == nullptr) return;
    block->size = tailleCartouche();
    block->position = kCornerOfOption[positionIndex_];
    const auto& attributs = block->Attributs().Items();
    // Field i belongs to attribute i, in the order ChooseTitleBlock filled them. Values are stored
    // back as text, locked fields included.
    for (std::size_t i = 0; i < attributs.size() && i < kSetupFieldCount; ++i)
        if (view.fields[i].visible) attributs[i]->value = com::Variant(view.fields[i].text);
}

void SetupDialog::Cancel() {
    printed_ = false;
}

} // namespace vesk::tools
