// Calls into the object model from the property and filter pages: a failing call becomes an
// error carrying the object model's description (what the panel shows), effects are read only
// after IsEffectSet says they are set, and enumerated values are shown as their words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cvo/types.h"
#include "cvo/workspace.h"
#include "designer/pages/rows/row_page.h"
#include "designer/strings/label_list_names.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace vesk::designer::pages::filter {

// Throws the object model's error as a refusal the panel shows.
void Check(com::HResult hr);

template <typename T> T* Need(const com::Ptr<T>& p) {
    if (!p) throw rows::Refusal(u"Object not found");
    return p.Get();
}

template <typename T> std::u16string NameOf(T* object) {
    std::u16string name;
    Check(Need(com::Ptr<T>(object))->GetName(&name));
    return name;
}

template <typename Coll> std::vector<com::Ptr<typename Coll::Item>> Items(Coll* collection) {
    std::vector<com::Ptr<typename Coll::Item>> items;
    if (collection == nullptr) return items;
    std::int32_t count = 0;
    Check(collection->Count(&count));
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Coll::Item> item;
        Check(collection->GetItem(i, item.Put()));
        items.push_back(std::move(item));
    }
    return items;
}

// A value as the grid shows it (numbers in the C locale).
std::u16string AsText(const com::Variant& value);
// The value's whole number, or nullopt when it is none.
std::optional<std::int32_t> AsInt(const com::Variant& value);

// Any object with the effect family (a property, a filter, a graphic type).
template <typename T> bool IsSet(T* object, std::int32_t effect) {
    std::int16_t set = 0;
    Check(object->IsEffectSet(effect, &set));
    return set != 0;
}
template <typename T> std::optional<com::Variant> EffectIf(T* object, std::int32_t effect) {
    if (!IsSet(object, effect)) return std::nullopt;
    com::Variant value;
    Check(object->GetEffect(effect, &value));
    return value;
}
template <typename T> std::optional<std::u16string> TextIf(T* object, std::int32_t effect) {
    if (auto value = EffectIf(object, effect)) return AsText(*value);
    return std::nullopt;
}

// The word of a value in a list; nullopt for a value without one.
std::optional<std::u16string> WordOf(LabelList list, std::int32_t value);
// The value of a word of a list; nullopt for a word the list has not: unknown words are
// refused, never stored as 0.
std::optional<std::int16_t> ValueOfWord(LabelList list, std::u16string_view word);
template <typename T>
std::optional<std::u16string> WordIf(T* object, std::int32_t effect, LabelList list) {
    if (auto value = EffectIf(object, effect))
        if (auto number = AsInt(*value)) return WordOf(list, *number);
    return std::nullopt;
}

// The graphic class, and whether it is a link or a sub-link.
std::int32_t ClassOf(cvo::ICvGraphicType* type);
bool IsLinkClass(std::int32_t graphicClass);

// The sub-symbols of the workspace symbol of that name; nullopt when the workspace has none.
std::optional<std::vector<std::u16string>> SubSymbolsOf(cvo::ICvWorkspace* workspace,
                                                        std::u16string_view symbol);
// The sub-symbols of the graphic type's own symbol; empty when it names none the workspace
// has.
std::vector<std::u16string> GraphicTypeSubSymbols(cvo::ICvGraphicType* type,
                                                  cvo::ICvWorkspace* workspace);

// Redraws every open document, so that changed effects and filters show.
void RedrawAll(cvo::ICvWorkspace* workspace);

// The caption of a graphic effect a direct property drives or a filter sets ("Pattern Model"
// for 1030); "" for any other code.
std::u16string DirectEffectLabel(std::int32_t effect);
// The effect a caption names, 0 for any other text; its value type, 0 for none.
std::int32_t DirectEffectFromLabel(std::u16string_view label);
std::int32_t DirectEffectValueType(std::u16string_view label);

// The word list an enumerated filter or graphic effect is shown with, if it is one.
std::optional<LabelList> EnumeratedEffectList(std::int32_t effect);

} // namespace vesk::designer::pages::filter
