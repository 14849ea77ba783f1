/*
 * Holds the label lists in one static object. Ids, numbers and constant names are copied from the
 * included data when it is built, while the texts stay empty until a load fills them from the
 * string table. The lists can be read before that load, but without their words.
 */
#include "designer/strings/value_labels.h"

#include <array>
#include <vector>

#include "designer/strings/designer_strings.h"

namespace vesk::designer {

namespace {

struct LabelData {
    std::int32_t id;
    std::int32_t value;
    bool hasValue;
    std::u16string_view constant;
};

struct ListData {
    std::u16string_view name;
    std::span<const LabelData> entries;
};

#include "label_list_data.inc"

constexpr std::size_t kListCount = std::size(kLists);

struct Lists {
    std::array<std::vector<ValueLabel>, kListCount> entries;
    std::array<LabelList, kListCount> order;
    bool loaded = false;
    Lists() {
        for (std::size_t i = 0; i < kListCount; ++i) {
            // Relies on the LabelList values running from 0 in the order of kLists, as the lookups
            // by list do.
            order[i] = static_cast<LabelList>(i);
            for (const LabelData& data : kLists[i].entries)
                entries[i].push_back(
                    {data.id,
                     {},
                     data.hasValue ? std::optional<std::int32_t>(data.value) : std::nullopt,
                     data.constant});
        }
    }
};

Lists& TheLists() {
    static Lists lists;
    return lists;
}

} // namespace

void LoadValueLabels() {
    Lists& lists = TheLists();
    const forms::StringTable& table = DesignerStrings();
    // Texts are read aside first, so a failing read leaves the lists as they were.
    std::array<std::vector<std::u16string>, kListCount> texts;
    for (std::size_t i = 0; i < kListCount; ++i)
        for (const ValueLabel& label : lists.entries[i])
            texts[i].push_back(table.Text(label.id));
    for (std::size_t i = 0; i < kListCount; ++i)
        for (std::size_t k = 0; k < texts[i].size(); ++k)
            lists.entries[i][k].text = std::move(texts[i][k]);
    // Set last: if an id is missing on the first load, the read above throws and the flag stays
    // false, so the next check asks for a load again.
    lists.loaded = true;
}

bool ValueLabelsLoaded() {
    return TheLists().loaded;
}

// The vectors keep their size after construction and a load writes the texts in place, so a span
// stays valid across loads. A list out of range throws std::out_of_range.
std::span<const ValueLabel> Labels(LabelList list) {
    return TheLists().entries.at(static_cast<std::size_t>(list));
}

std::u16string_view ListName(LabelList list) {
    return kLists[static_cast<std::size_t>(list)].name;
}

std::span<const LabelList> AllLabelLists() {
    return TheLists().order;
}

} // namespace vesk::designer
