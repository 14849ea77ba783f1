// 128-bit identifiers of interfaces and classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::com {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    friend constexpr bool operator==(const Guid& a, const Guid& b) {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
        for (int i = 0; i < 8; ++i) {
            if (a.data4[i] != b.data4[i]) return false;
        }
        return true;
    }

    constexpr bool IsNull() const { return *this == Guid{}; }

    // A stable identifier derived from a name: the same name always gives the
    // same value, so identifiers need no hand-kept table. Marked as a
    // name-based (version 5 layout) identifier.
    static constexpr Guid FromName(std::string_view name) {
        std::uint64_t h1 = 0xcbf29ce484222325ULL;
        std::uint64_t h2 = 0x84222325cbf29ce4ULL;
        for (const char c : name) {
            h1 = (h1 ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ULL;
            h2 = (h2 ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ULL;
            h2 ^= h2 >> 29;
        }
        Guid g;
        g.data1 = static_cast<std::uint32_t>(h1 >> 32);
        g.data2 = static_cast<std::uint16_t>(h1 >> 16);
        g.data3 = static_cast<std::uint16_t>((h1 & 0x0FFF) | 0x5000);
        for (int i = 0; i < 8; ++i)
            g.data4[i] = static_cast<std::uint8_t>(h2 >> (56 - 8 * i));
        g.data4[0] = static_cast<std::uint8_t>((g.data4[0] & 0x3F) | 0x80);
        return g;
    }
};

inline constexpr Guid kNullGuid{};

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in upper case.
std::string ToString(const Guid& g);

struct GuidHash {
    std::size_t operator()(const Guid& g) const noexcept {
        std::size_t h = g.data1 ^ (std::size_t{g.data2} << 32) ^ (std::size_t{g.data3} << 48);
        for (const std::uint8_t b : g.data4)
            h = h * 31 + b;
        return h;
    }
};

} // namespace vesk::com
