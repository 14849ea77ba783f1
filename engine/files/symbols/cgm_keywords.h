// The words of the enumerated values of CGM elements, each list indexed by the value its word
// stands for: the writer writes them and the reader reads them.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace vesk {

inline constexpr std::string_view kCgmTextPrecisions[] = {"STRING", "CHAR", "STROKE"};
inline constexpr std::string_view kCgmTextPaths[] = {"RIGHT", "LEFT", "UP", "DOWN"};
inline constexpr std::string_view kCgmInteriorStyles[] = {"HOLLOW", "SOLID", "PAT", "HATCH",
                                                          "EMPTY"};
inline constexpr std::string_view kCgmHorizontalAlignments[] = {"NORMHORIZ", "LEFT", "CTR", "RIGHT",
                                                                "CONTHORIZ"};
inline constexpr std::string_view kCgmVerticalAlignments[] = {"NORMVERT", "TOP",  "CAP",
                                                              "HALF",     "BASE", "BOTTOM"};
// Closed arcs, from the pie closure on.
inline constexpr std::string_view kCgmClosures[] = {"PIE", "CHORD"};

// The index of the (upper-case) word in the list; -1 when it is none of them.
inline int CgmWordIndex(std::u16string_view word, std::span<const std::string_view> words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (std::equal(word.begin(), word.end(), words[i].begin(), words[i].end()))
            return static_cast<int>(i);
    return -1;
}

} // namespace vesk
