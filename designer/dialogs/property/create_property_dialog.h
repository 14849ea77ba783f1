// The dialog that adds a property to a graphic type: a name, a kind (textual, direct,
// discrete or bounded) and either a value type or, for a direct property, the graphic effect
// its value drives. On OK the property is created, the tree rebuilt and the new property's
// page shown; when a later step fails the new property is removed again before the error is
// shown, so that a second OK can succeed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cvo/types.h"
#include "designer/dialogs/frame/dialog_frame.h"
#include "designer/strings/caption_table.h"
#include "platform/com/unknown.h"
#include "platform/forms/buttons.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/text_box.h"

namespace vesk::designer::dialogs {

// The kinds in the order of the option buttons.
enum class PropertyKind { Direct = 0, Textual = 1, Discrete = 2, Bounded = 3 };

class CreatePropertyDialog final : public DialogFrame {
  public:
    explicit CreatePropertyDialog(TreeAccess* tree);

    // The graphic type that receives the property; set before Load.
    void SetGraType(com::Ptr<cvo::ICvGraphicType> graphicType);

    // The controls besides OK and Cancel.
    forms::TextBox name;
    forms::OptionGroup kind{4};
    forms::ComboBox valueType{forms::ComboStyle::DropDownList};
    // The option buttons' captions, by PropertyKind.
    const std::u16string& KindCaption(PropertyKind k) const {
        return kindCaptions_[static_cast<int>(k)];
    }
    // The list's label: "Value Type", or "Direct Effect" for a direct property.
    const std::u16string& ListLabel() const { return listLabel_; }

    // The kind chosen as its property type constant.
    std::int32_t PropertyType() const { return propertyType_; }
    // "String" 3, "Integer" 1, "Double" 2, anything else 0.
    std::int32_t ValueTypeFromLabel(std::u16string_view label) const;

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override;
    void FillValueTypes();
    void KindClicked(int index);
    void SetListLabel(std::u16string text);

    CaptionTable captions_;
    com::Ptr<cvo::ICvGraphicType> graphicType_;
    std::u16string kindCaptions_[4];
    std::u16string listLabel_;
    std::int32_t propertyType_ = 0;
};

// The graphic effect a direct-effect caption names, 0 for any other text; its value type (1
// whole number, 2 real number, 3 text), 0 for "Pattern Model" and any other text.
std::int32_t DirectEffectFromLabel(std::u16string_view label);
std::int32_t DirectEffectValueType(std::u16string_view label);

} // namespace vesk::designer::dialogs
