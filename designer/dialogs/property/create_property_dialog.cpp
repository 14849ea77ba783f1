/*
 * Runs the controller of the dialog that adds a property to a graphic type; a form mirrors its
 * controls. Choosing a kind refills the single list box with either value types or direct effects
 * and records the matching constant in propertyType_. OnOk reads the list's text back into numbers
 * according to that constant, so the list and propertyType_ must change together. The graphic type
 * is held from SetGraType until OnClose.
 */
#include "create_property_dialog.h"

#include <utility>

#include "cvo/enums.h"
#include "designer/strings/effect_combos.h"
#include "designer/strings/value_labels.h"

namespace vesk::designer::dialogs {

namespace {

namespace C = caption;

constexpr int kHelp = 1311;

// Loads the label table on first use, then compares the text exactly, case included. The pointer
// refers to an entry of the list itself, and null means that no entry matched.
const ValueLabel* DirectLabel(std::u16string_view label) {
    if (!ValueLabelsLoaded()) LoadValueLabels();
    for (const ValueLabel& entry : Labels(LabelList::DirectEffectLabels))
        if (entry.text == label) return &entry;
    return nullptr;
}

// Real-valued direct effects; the symbol name is a text and every other one a whole number.
constexpr std::int32_t kRealEffects[] = {1002, 1191, 1018, 1020, 1012, 1010, 1193, 1194};

} // namespace

// An entry that carries no value yields 0, just like a text that matches no entry, so callers need
// one test for both.
std::int32_t DirectEffectFromLabel(std::u16string_view label) {
    const ValueLabel* entry = DirectLabel(label);
    return entry != nullptr ? entry->value.value_or(0) : 0;
}

// A whole number is the fallback, so a real-valued effect missing from kRealEffects is created as
// an integer. A label whose effect is 1002 gives cvFloatPropertyValue; an unknown label gives
// effect 0 and so value type 0.
std::int32_t DirectEffectValueType(std::u16string_view label) {
    const std::int32_t effect = DirectEffectFromLabel(label);
    if (effect == 0 || effect == 1030) return 0;
    if (effect == cvo::cvDirectPropertySymbolName) return cvo::cvStringPropertyValue;
    for (std::int32_t real : kRealEffects)
        if (real == effect) return cvo::cvFloatPropertyValue;
    return cvo::cvIntegerPropertyValue;
}

CreatePropertyDialog::CreatePropertyDialog(TreeAccess* tree) : DialogFrame(tree, kHelp) {
    AddField(FieldKind::Text, name);
    AddField(FieldKind::Combo, valueType);
    // This tests the untrimmed text, so blanks alone enable OK; OnOk trims them away and refuses
    // the name.
    name.change = [this] { ok.SetEnabled(!name.Text().empty()); };
    kind.click = [this](int index) { KindClicked(index); };
}

void CreatePropertyDialog::SetGraType(com::Ptr<cvo::ICvGraphicType> graphicType) {
    graphicType_ = std::move(graphicType);
}

void CreatePropertyDialog::OnLoad() {
    SetTitle(captions_(C::CreatePropertyTitle));
    SetLabel(name, captions_(C::PropertyNameLabel));
    kindCaptions_[static_cast<int>(PropertyKind::Direct)] = captions_(C::DirectProperty);
    kindCaptions_[static_cast<int>(PropertyKind::Textual)] = captions_(C::Textual);
    kindCaptions_[static_cast<int>(PropertyKind::Discrete)] = captions_(C::discreteproperty);
    kindCaptions_[static_cast<int>(PropertyKind::Bounded)] = captions_(C::boundedproperty);
    kind.SetHelpContext(kHelp);
    ok.SetEnabled(false);
    // The type, the list and the selected button are all set to the textual kind, so they agree
    // from the start.
    propertyType_ = cvo::cvTextualPropertyType;
    FillValueTypes();
    kind.Select(static_cast<int>(PropertyKind::Textual));
}

// The notification makes the form reread the controls, so the list has to be filled before its
// label is set.
void CreatePropertyDialog::SetListLabel(std::u16string text) {
    listLabel_ = std::move(text);
    SetLabel(valueType, listLabel_);
    NotifyChanged();
}

void CreatePropertyDialog::FillValueTypes() {
    valueType.Clear();
    valueType.AddItem(captions_(C::ValueTypeString));
    valueType.AddItem(captions_(C::ValueTypeInteger));
    valueType.AddItem(captions_(C::ValueTypeDouble));
    valueType.SetListIndex(0);
    SetListLabel(captions_(C::ValueTypeLabel));
}

void CreatePropertyDialog::KindClicked(int index) {
    switch (static_cast<PropertyKind>(index)) {
    case PropertyKind::Textual:
        FillValueTypes();
        propertyType_ = cvo::cvTextualPropertyType;
        break;
    case PropertyKind::Discrete:
        FillValueTypes();
        propertyType_ = cvo::cvDiscretePropertyType;
        break;
    case PropertyKind::Bounded:
        FillValueTypes();
        propertyType_ = cvo::cvBoundedPropertyType;
        break;
    case PropertyKind::Direct: {
        // Stays 0 when no graphic type is set, which counts as neither a link nor a sub-link.
        std::int32_t graphicClass = 0;
        if (graphicType_ && com::Failed(graphicType_->GetGraphicClass(&graphicClass)))
            com::TakeErrorInfo(); // a type gone since: offer every effect, OK will say why
        FillDirectEffectCombo(valueType, graphicClass == cvo::cvGraphicSubLink ||
                                             graphicClass == cvo::cvGraphicLink);
        propertyType_ = cvo::cvDirectPropertyType;
        SetListLabel(captions_(C::DirectEffect));
        // This runs after the notification; the form still shows it because it syncs once more
        // after passing on the click.
        valueType.SetText(captions_(C::SymbolName));
        break;
    }
    }
}

// The texts compared are the captions FillValueTypes puts into the list, so an entry added there
// needs a line here or it is created with type 0.
std::int32_t CreatePropertyDialog::ValueTypeFromLabel(std::u16string_view label) const {
    if (label == captions_(C::ValueTypeString)) return cvo::cvStringPropertyValue;
    if (label == captions_(C::ValueTypeInteger)) return cvo::cvIntegerPropertyValue;
    if (label == captions_(C::ValueTypeDouble)) return cvo::cvFloatPropertyValue;
    return 0;
}

void CreatePropertyDialog::OnOk() {
    name.SetText(Trimmed(name.Text()));
    if (name.Text().empty()) return Refuse(captions_(C::ThePropertyMustHaveAName));
    // A plain pointer without a reference of its own: graphicType_ must stay set until
    // EditProperty below has used it.
    cvo::ICvGraphicType* type = Need(graphicType_);
    const std::u16string propertyName = name.Text();
    com::Ptr<cvo::ICvProperty> created;
    if (propertyType_ == cvo::cvDirectPropertyType) {
        const std::u16string& effect = valueType.Text();
        Check(type->CreateProperty(propertyName, propertyType_, DirectEffectValueType(effect),
                                   DirectEffectFromLabel(effect), created.Put()));
    } else {
        Check(type->CreateProperty(propertyName, propertyType_,
                                   ValueTypeFromLabel(valueType.Text()),
                                   cvo::cvDirectPropertySymbolName, created.Put()));
    }
    // Registered straight after the creation, so that a failure in the steps below deletes the new
    // property. The lambda's copy of the pointer keeps the object alive until then.
    Made([created] { return created->Delete(); });
    if (propertyType_ == cvo::cvDiscretePropertyType || propertyType_ == cvo::cvBoundedPropertyType)
        Check(created->SetEffect(cvo::cvPropertyLabelDisplayMode,
                                 com::Variant(std::int32_t{cvo::cvDisplayDisabled})));
    // The tree is rebuilt first so that it knows the new property when its page is asked for.
    Tree().RefreshTree();
    Tree().EditProperty(type, propertyName);
    MarkModified();
    Close();
}

void CreatePropertyDialog::OnClose() {
    graphicType_ = nullptr;
}

} // namespace vesk::designer::dialogs
