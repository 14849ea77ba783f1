// The print set-up dialog without widgets: the user picks a title block, sees and edits its
// values, types the title, picks the corner and the size, and prints or cancels. A printing
// object owns one for its whole life, so the corner and size chosen last are offered again.
// Sizes and places are in twips.
#pragma once

#include "cvo/views.h"
#include "cvo/workspace.h"
#include "print/title_block.h"

#include <array>
#include <cstdint>
#include <string>

namespace vesk::tools {

inline constexpr int kSetupFieldCount = 15;
inline constexpr char16_t kDefaultDialogTitle[] = u"Titre du document";

// Constants of the six corner options, top row then bottom row, left to right.
inline constexpr std::int32_t kCornerOfOption[6] = {12, 22, 32, 14, 24, 34};
// Entries of the size list and their factors.
inline constexpr char16_t const* kSizeEntries[3] = {u"100%", u"50%", u"25%"};

struct SetupField {
    bool visible = false;
    std::u16string label;
    std::u16string text;
    std::int32_t width = 3135;
    bool locked = false;
};

// What the widgets show during one showing.
struct SetupView {
    std::u16string caption;
    std::vector<std::u16string> names; // the title-block list
    int nameIndex = -1;                // -1: none chosen
    std::u16string titleText = kDefaultDialogTitle;
    bool titleLocked = false;
    bool cornerAndSizeShown = false;
    int clickedPosition = 0;
    int sizeIndex = 0;
    std::array<SetupField, kSetupFieldCount> fields;
    std::int32_t width = 6075; // client area
    std::int32_t height = 2310;
};

class SetupDialog {
  public:
    void Initialize(com::Ptr<cvo::ICvWorkspace> workspace) { workspace_ = std::move(workspace); }
    void PutView(com::Ptr<cvo::ICvView> view) { view_ = std::move(view); }
    // The live collection, not a copy; it must outlive the showing.
    void SetTitleBlocks(const TitleBlocks* blocks) { blocks_ = blocks; }

    // Rebuilds the controls from their design values for a new showing.
    void Show();
    // A name picked in the list (-1: none).
    void ChooseTitleBlock(int index);
    void ClickPosition(int option);
    void ChooseSize(int index);
    void TypeTitle(std::u16string text);
    // Field 1 to 15; a locked or hidden field takes no typing.
    void TypeField(int number, std::u16string text);
    // The printer button: the object model's printer set-up, when there is a workspace.
    void PrinterSetup();
    // Print writes the choices into the chosen title block; Cancel writes nothing.
    void Print();
    void Cancel();

    const SetupView& View() const { return view; }
    std::u16string Titre() const { return title_; }
    void PutTitre(std::u16string title) { title_ = std::move(title); }
    std::int16_t PositionCartouche() const { return positionIndex_; }
    double tailleCartouche() const;
    bool Imprime() const { return printed_; }
    // The name at the chosen index; "" when none was chosen.
    std::u16string nomCartouche() const;

  private:
    TitleBlock* ChosenBlock() const;
    void ShowCornerAndSize(bool shown);

    SetupView view;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvView> view_;
    const TitleBlocks* blocks_ = nullptr;
    std::u16string title_;
    std::int16_t chosenIndex_ = 0;
    std::int16_t positionIndex_ = 3;
    std::int16_t sizeIndex_ = 0;
    bool printed_ = false;
};

// Shows the dialog modally until Print or Cancel; installable like the platform's dialogs.
class SetupPresenter {
  public:
    virtual ~SetupPresenter() = default;
    // Runs the shown dialog until the user prints or cancels it.
    virtual void Run(SetupDialog& dialog) = 0;
};

// Installs the presenter (nullptr restores the headless one, which cancels) and returns the
// previous one; the caller keeps ownership.
SetupPresenter* SetSetupPresenter(SetupPresenter* presenter);
SetupPresenter& GetSetupPresenter();

} // namespace vesk::tools
