// Object names for benchmark networks: a letter and a number ("N42").
#pragma once

#include <string>

namespace vesk::bench {

inline std::u16string ObjectName(char prefix, long i) {
    std::u16string s(1, static_cast<char16_t>(prefix));
    for (char c : std::to_string(i))
        s.push_back(static_cast<char16_t>(c));
    return s;
}

} // namespace vesk::bench
