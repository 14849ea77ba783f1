/*
 * Finds the accessor name for a command text by scanning a constant table: AlgoMagnetic gives
 * Magnetic. Letter case counts. The views returned point at string literals, so callers may keep
 * them as long as they like.
 */
#include "layout/algo_names.h"

namespace vesk::tools::algo {
namespace {

struct Row {
    std::u16string_view text;
    std::u16string_view accessor;
};

constexpr Row kAccessors[] = {
    {u"AlgoFindLoops", u"FindLoops"},       {u"AlgoFindPath", u"FindPath"},
    {u"AlgoFindTree", u"FindTree"},         {u"AlgoOrthogonal", u"Orthogonal"},
    {u"AlgoHierarchical", u"Hierarchical"}, {u"AlgoBackbone", u"Backbone"},
    {u"AlgoMagnetic", u"Magnetic"},         {u"AlgoClarify", u"Clarify"},
    {u"AlgoRotation", u"Rotation"},
};

} // namespace

std::optional<std::u16string_view> AccessorOf(std::u16string_view commandText) {
    for (const Row& row : kAccessors)
        if (row.text == commandText) return row.accessor;
    return std::nullopt;
}

} // namespace vesk::tools::algo
