/*
 * Answers lookups in the attribute table by code or by keyword through two byte indexes built at
 * compile time. Both indexes hold positions in the one table, so a hit is a pointer into static
 * storage. The static assertions guard what the code index assumes: ascending codes within the
 * range and positions that fit a byte.
 */
#include "store/attribute_codes.h"

#include "vesk/codes.h"

#include <algorithm>
#include <array>

namespace vesk {
namespace {

#define VESK_ATTR_ROW(keyword, code, form, effect)                                                 \
    AttrCodeInfo{code, u"" #keyword, AttrForm::form, AttrEffectKind::effect},
constexpr AttrCodeInfo kCodes[] = {VESK_ATTRIBUTE_CODES(VESK_ATTR_ROW)};
#undef VESK_ATTR_ROW

constexpr bool CodesAscendInRange() {
    int previous = kFirstAttrCode - 1;
    for (const AttrCodeInfo& info : kCodes) {
        // The order is strict, so a repeated code fails too; in kByCode it would overwrite the
        // slot of the earlier row.
        if (info.code <= previous || info.code > kLastAttrCode) return false;
        previous = info.code;
    }
    return true;
}
static_assert(CodesAscendInRange(), "attribute codes must ascend within 1000..1242");

// Position + 1 in kCodes of each code of the range, 0 for a code without keyword.
constexpr auto kByCode = [] {
    std::array<std::uint8_t, kAttrCodeCount> index{};
    // A row for code 1026 at position 19 stores 20 in slot 26, and FindAttributeCode takes the 1
    // off again.
    for (std::size_t i = 0; i < std::size(kCodes); ++i)
        index[kCodes[i].code - kFirstAttrCode] = static_cast<std::uint8_t>(i + 1);
    return index;
}();
// Position + 1 is kept in a byte: the 256th row would wrap to 0 and read as a code without
// keyword.
static_assert(std::size(kCodes) < 255);

// Positions in kCodes sorted by keyword, for binary search.
constexpr auto kByKeyword = [] {
    std::array<std::uint8_t, std::size(kCodes)> order{};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint8_t>(i);
    std::ranges::sort(order, [](auto a, auto b) { return kCodes[a].keyword < kCodes[b].keyword; });
    return order;
}();

} // namespace

const AttrCodeInfo* FindAttributeCode(int code) {
    if (code < kFirstAttrCode || code > kLastAttrCode) return nullptr;
    const int position = kByCode[code - kFirstAttrCode];
    return position == 0 ? nullptr : &kCodes[position - 1];
}

const AttrCodeInfo* FindAttributeKeyword(std::u16string_view keyword) {
    const auto it = std::ranges::lower_bound(kByKeyword, keyword, {},
                                             [](std::uint8_t i) { return kCodes[i].keyword; });
    // A keyword that is not in the table lands on its successor or on the end, hence both tests.
    if (it == kByKeyword.end() || kCodes[*it].keyword != keyword) return nullptr;
    return &kCodes[*it];
}

std::span<const AttrCodeInfo> AttributeCodes() {
    return kCodes;
}

int GetAttributeValueKind(int code) {
    const AttrCodeInfo* info = FindAttributeCode(code);
    return info == nullptr ? 0 : static_cast<int>(info->effect);
}

} // namespace vesk
