#include "create_property_dialog.h"

#include <utility>

#include "cvo/enums.h"
#include "designer/strings/effect_combos.h"
#include "designer/strings/value_labels.h"
#include "platform/com/error_info.h"
#include "platform/com/result.h"

namespace vesk::designer::dialogs {

namespace {

namespace C = caption;

void Check(com::HResult hr) {
    if (com::Failed(hr)) {
        auto info = com::TakeErrorInfo();
        throw DialogError{info ? std::move(info->description) : std::u16string(u"Unknown Error")};
    }
}

std::u16string Trimmed(std::u16string_view text) {
    const auto first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    const auto last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

const ValueLabel* DirectLabel(std::u16string_view label) {
    if (!ValueLabelsLoaded()) LoadValueLabels();
    for (const ValueLabel& entry : Labels(LabelList::DirectEffectLabels))
        if (entry.text == label) return &entry;
    return nullptr;
}

// Real-valued direct effects; the symbol name is a text and every other one a whole number.
constexpr std::int32_t kRealEffects[] = {1002, 1191, 1018, 1020, 1012, 1010, 1193, 1194};

} // namespace

std::int32_t DirectEffectFromLabel(std::u16string_view label) {
    const ValueLabel* entry = DirectLabel(label);
    return entry != nullptr ? entry->value.value_or(0) : 0;
}

std::int32_t DirectEffectValueType(std::u16string_view label) {
    const std::int32_t effect = DirectEffectFromLabel(label);
    if (effect == 0 || effect == 1030) return 0;
    if (effect == cvo::cvDirectPropertySymbolName) return cvo::cvStringPropertyValue;
    for (std::int32_t real : kRealEffects)
        if (real == effect) return cvo::cvFloatPropertyValue;
    return cvo::cvIntegerPropertyValue;
}

CreatePropertyDialog::CreatePropertyDialog(Services services) : services_(std::move(services)) {
    name.change = [this] { ok.SetEnabled(!name.Text().empty()); };
    kind.click = [this](int index) { KindClicked(index); };
    ok.click = [this] { Ok(); };
    cancel.click = [this] { Close(); };
    ok.Default = true;
    cancel.Cancel = true;
}

void CreatePropertyDialog::SetGraType(com::Ptr<cvo::ICvGraphicType> graphicType) {
    graphicType_ = std::move(graphicType);
}

void CreatePropertyDialog::Load() {
    closed_ = false;
    ok.SetCaption(captions_(C::OkButton));
    cancel.SetCaption(captions_(C::CancelButton));
    title = captions_(C::CreatePropertyTitle);
    nameLabel = captions_(C::PropertyNameLabel);
    kindCaptions[static_cast<int>(PropertyKind::Direct)] = captions_(C::DirectProperty);
    kindCaptions[static_cast<int>(PropertyKind::Textual)] = captions_(C::Textual);
    kindCaptions[static_cast<int>(PropertyKind::Discrete)] = captions_(C::discreteproperty);
    kindCaptions[static_cast<int>(PropertyKind::Bounded)] = captions_(C::boundedproperty);
    ok.SetEnabled(!name.Text().empty());
    propertyType_ = cvo::cvTextualPropertyType;
    FillValueTypes();
    kind.Select(static_cast<int>(PropertyKind::Textual));
}

void CreatePropertyDialog::FillValueTypes() {
    valueType.Clear();
    valueType.AddItem(captions_(C::ValueTypeString));
    valueType.AddItem(captions_(C::ValueTypeInteger));
    valueType.AddItem(captions_(C::ValueTypeDouble));
    valueType.SetListIndex(0);
    listLabel = captions_(C::ValueTypeLabel);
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
        std::int32_t graphicClass = 0;
        if (graphicType_) {
            try {
                Check(graphicType_->GetGraphicClass(&graphicClass));
            } catch (const DialogError& refused) {
                if (services_.message) services_.message(refused.description);
            }
        }
        FillDirectEffectCombo(valueType, graphicClass == cvo::cvGraphicSubLink ||
                                             graphicClass == cvo::cvGraphicLink);
        propertyType_ = cvo::cvDirectPropertyType;
        listLabel = captions_(C::DirectEffect);
        valueType.SetText(captions_(C::SymbolName));
        break;
    }
    }
}

std::int32_t CreatePropertyDialog::ValueTypeFromLabel(std::u16string_view label) const {
    if (label == captions_(C::ValueTypeString)) return cvo::cvStringPropertyValue;
    if (label == captions_(C::ValueTypeInteger)) return cvo::cvIntegerPropertyValue;
    if (label == captions_(C::ValueTypeDouble)) return cvo::cvFloatPropertyValue;
    return 0;
}

void CreatePropertyDialog::Ok() {
    name.SetText(Trimmed(name.Text()));
    if (name.Text().empty()) {
        if (services_.message) services_.message(captions_(C::ThePropertyMustHaveAName));
        return;
    }
    com::Ptr<cvo::ICvProperty> created;
    try {
        if (!graphicType_) throw DialogError{u"Graphic type not found"};
        const std::u16string propertyName = name.Text();
        if (propertyType_ == cvo::cvDirectPropertyType) {
            const std::u16string& effect = valueType.Text();
            Check(graphicType_->CreateProperty(propertyName, propertyType_,
                                               DirectEffectValueType(effect),
                                               DirectEffectFromLabel(effect), created.Put()));
        } else {
            Check(graphicType_->CreateProperty(propertyName, propertyType_,
                                               ValueTypeFromLabel(valueType.Text()),
                                               cvo::cvDirectPropertySymbolName, created.Put()));
            if (propertyType_ != cvo::cvTextualPropertyType)
                Check(created->SetEffect(cvo::cvPropertyLabelDisplayMode,
                                         com::Variant(std::int32_t{cvo::cvDisplayDisabled})));
        }
        if (services_.showProperty) services_.showProperty(graphicType_.Get(), propertyName);
    } catch (const DialogError& refused) {
        // Nothing half-made: a property created before the failure goes again.
        if (created) (void)created->Delete();
        if (services_.message) services_.message(refused.description);
        return;
    }
    if (services_.application != nullptr) services_.application->SetModified(true);
    Close();
}

void CreatePropertyDialog::Close() {
    closed_ = true;
    graphicType_ = nullptr;
}

} // namespace vesk::designer::dialogs
