// The two small choice dialogs (where a refresh takes its data from, where a save puts the
// positions), without widgets. A choice dialog opens on its "local"
// option; clicking an option keeps its number, OK hides the dialog, Cancel hides it cancelled.
// Layouts are pure functions of the dialog, in twips, so the Qt windows and tests share them.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/units.h"
#include "spatial/plugin/font_setup.h"

#include <string>
#include <vector>

namespace vesk::plugin {

struct ChoiceOption {
    int option; // the number GetOption gives
    int text;   // string numbers
    int tip;
    int help;
};

struct ChoiceDialogForm {
    int title;
    int help;
    std::vector<ChoiceOption> options; // top to bottom
    ChoiceOption ok;                   // option unused
    ChoiceOption cancel;
};

// Refresh: 0 local layout, 1 geographic database, 2 initial positions, 3 schema positions.
const ChoiceDialogForm& RefreshDialogForm();
// Save: 0 local layout folder, 1 schematic database.
const ChoiceDialogForm& SaveDialogForm();

enum RefreshOption { kRefreshLocal = 0, kRefreshGeo = 1, kRefreshInitial = 2, kRefreshSchema = 3 };
enum SaveOption { kSaveLocal = 0, kSaveSchema = 1 };

class ChoiceDialog {
  public:
    explicit ChoiceDialog(const ChoiceDialogForm& form);

    const ChoiceDialogForm& Form() const { return form_; }
    std::u16string Title() const;
    std::u16string Text(int index) const; // option texts, then OK and Cancel
    std::u16string Tip(int index) const;

    forms::OptionGroup options;
    forms::Button ok, cancel;

    int GetOption() const { return option_; }
    bool IsCancel() const { return cancelled_; }
    // Until OK or Cancel.
    bool Shown() const { return shown_; }

    DialogFont font;
    std::vector<DialogFont> control_fonts; // options, OK, Cancel

  private:
    const ChoiceDialogForm& form_;
    int option_ = 0;
    bool cancelled_ = false;
    bool shown_ = true;
};

struct ChoiceLayout {
    forms::Rect client;
    std::vector<forms::Rect> options; // top to bottom
    forms::Rect ok, cancel;           // side by side below the options
};
ChoiceLayout LayoutOf(const ChoiceDialogForm& form);

} // namespace vesk::plugin
