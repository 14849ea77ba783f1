// The dialog that adds a property to a graphic type: a name, a kind (textual, direct,
// discrete or bounded) and either a value type or, for a direct property, the graphic effect
// its value drives. The controller holds the dialog's controls as the forms layer's models;
// a Qt form binds them. On OK the property is created; when a later step fails, the new
// property is removed again before the error is shown, so a second OK can succeed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cvo/types.h"
#include "designer/panel/application.h"
#include "designer/strings/caption_table.h"
#include "platform/com/unknown.h"
#include "platform/forms/buttons.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/text_box.h"

namespace vesk::designer::dialogs {

// A refusal the dialog shows: the object model's, or one a service reports by throwing it.
struct DialogError {
    std::u16string description;
};

// The kinds in the order of the option buttons.
enum class PropertyKind { Direct = 0, Textual = 1, Discrete = 2, Bounded = 3 };

class CreatePropertyDialog {
  public:
    struct Services {
        // A message box with an OK button.
        std::function<void(std::u16string_view text)> message;
        // Rebuilds the model tree and selects the new property's node (which shows its page);
        // a failure is thrown as a DialogError.
        std::function<void(cvo::ICvGraphicType* graphicType, std::u16string_view name)>
            showProperty;
        // The designer's application object, for the modified flag.
        panel::Application* application = nullptr;
    };

    explicit CreatePropertyDialog(Services services);

    // The graphic type that receives the property; set before Load.
    void SetGraType(com::Ptr<cvo::ICvGraphicType> graphicType);
    // Captions, the value types and the textual kind.
    void Load();

    // The controls.
    std::u16string title;
    std::u16string nameLabel;
    std::u16string listLabel;
    forms::TextBox name;
    forms::OptionGroup kind{4};
    std::u16string kindCaptions[4];
    forms::ComboBox valueType{forms::ComboStyle::DropDownList};
    forms::Button ok;
    forms::Button cancel;

    // The kind chosen as its property type constant.
    std::int32_t PropertyType() const { return propertyType_; }
    // Closed by OK after success or by Cancel.
    bool Closed() const { return closed_; }
    // What OK does; ok.click calls it too.
    void Ok();

    // "String" 3, "Integer" 1, "Double" 2, anything else 0.
    std::int32_t ValueTypeFromLabel(std::u16string_view label) const;

  private:
    void FillValueTypes();
    void KindClicked(int index);
    void Close();

    Services services_;
    CaptionTable captions_;
    com::Ptr<cvo::ICvGraphicType> graphicType_;
    std::int32_t propertyType_ = 0;
    bool closed_ = false;
};

// The graphic effect a direct-effect caption names, 0 for any other text; its value type (1
// whole number, 2 real number, 3 text), 0 for "Pattern Model" and any other text.
std::int32_t DirectEffectFromLabel(std::u16string_view label);
std::int32_t DirectEffectValueType(std::u16string_view label);

} // namespace vesk::designer::dialogs
