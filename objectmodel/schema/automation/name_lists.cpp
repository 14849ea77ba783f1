/*
 * Converts lists of names and query parameters between vectors of text and automation collections.
 * The two building functions return a complete collection or null. The two reading functions share
 * ForEachItem, which stops at the first item refused.
 */
#include "name_lists.h"

#include "platform/com/registry.h"

namespace vesk::cvo {
namespace {

// Calls each on items 1 to Count; false when one is missing or each refuses it.
template <typename Coll, typename Each> bool ForEachItem(Coll* list, Each each) {
    std::int32_t count = 0;
    // A null list counts as an empty one and succeeds.
    if (!list) return true;
    if (com::Failed(list->Count(&count))) return false;
    for (std::int32_t i = 1; i <= count; ++i) {
        typename Coll::Item* raw = nullptr;
        if (com::Failed(list->GetItem(i, &raw)) || !raw) return false;
        // Adopt takes over the reference GetItem handed out, and the temporary releases it once
        // each returns, also on refusal. So each must copy what it needs.
        if (!each(*com::Ptr<typename Coll::Item>::Adopt(raw))) return false;
    }
    return true;
}

} // namespace

com::Ptr<ICvNames> NamesCollection(const std::vector<std::u16string>& names) {
    auto list = com::Make<com::Collection<ICvNames>>();
    for (const std::u16string& name : names) {
        auto item = com::Create<ICvName>(u"CVO.CvName");
        if (!item) return nullptr;
        item->PutName(name);
        list->Add(item.Get());
    }
    return list;
}

com::Ptr<ICvParameters> ParametersCollection(const std::vector<std::u16string>& stored) {
    auto list = com::Make<com::Collection<ICvParameters>>();
    for (const std::u16string& parameter : stored) {
        auto item = com::Create<ICvParameter>(u"CVO.CvParameter");
        if (!item) return nullptr;
        // Without a colon, substr takes the whole text. With "id:" no units follow the colon, so
        // the parameter is not text; with "id:ab" two follow, so it is.
        const std::size_t colon = parameter.find(u':');
        item->PutName(parameter.substr(0, colon));
        // A second part shorter than two units marks a parameter that is not text.
        const bool textual = colon == std::u16string::npos || parameter.size() - colon - 1 >= 2;
        item->PutTextual(textual ? com::kVariantTrue : com::kVariantFalse);
        list->Add(item.Get());
    }
    return list;
}

bool NamesOfCollection(ICvNames* names, std::u16string_view refused,
                       std::vector<std::u16string>& out, bool allowEmpty) {
    // On false, out keeps the names read before the refused item: with "," refused, the items "a"
    // and "b,c" leave just "a". Use it only on true.
    out.clear();
    return ForEachItem(names, [&](ICvName& item) {
        std::u16string name;
        item.GetName(&name);
        if ((name.empty() && !allowEmpty) || name.find_first_of(refused) != std::u16string::npos)
            return false;
        out.push_back(std::move(name));
        return true;
    });
}

bool StoredParameters(ICvParameters* parameters, std::vector<std::u16string>& out) {
    out.clear();
    return ForEachItem(parameters, [&](ICvParameter& item) {
        std::u16string parameter;
        std::int16_t textual = 0;
        item.GetName(&parameter);
        item.GetTextual(&textual);
        // A colon within a name would be read back by ParametersCollection as the mark for a
        // parameter that is not text.
        if (parameter.empty() || parameter.find_first_of(u",#:\"\r\n") != std::u16string::npos)
            return false;
        // Added after the check above, which would refuse it.
        if (textual != com::kVariantTrue) parameter.push_back(u':');
        out.push_back(std::move(parameter));
        return true;
    });
}

} // namespace vesk::cvo
