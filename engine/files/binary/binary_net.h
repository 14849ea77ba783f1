// The binary net image: the tags that open its records and sections, and the options its
// exports share.
#pragma once

namespace vesk {

namespace binary_tag {
inline constexpr int kHeader = 1; // the marker after the engine version
inline constexpr int kSpace = 2;
inline constexpr int kDrawing = 3;
inline constexpr int kNode = 4;
inline constexpr int kLink = 5;
inline constexpr int kParallelLink = 6;
inline constexpr int kNodeOnLink = 7;
inline constexpr int kSublink = 8;
inline constexpr int kCompactionNode = 9;
inline constexpr int kCompactionLink = 10;
inline constexpr int kBinding = 11;
inline constexpr int kGroups = 12;
inline constexpr int kMemberships = 13;
inline constexpr int kPropertyValues = 14;
inline constexpr int kLabels = 15;
inline constexpr int kEffects = 16;
inline constexpr int kSubEffects = 17;
inline constexpr int kRecordEnd = 18;
inline constexpr int kImageEnd = 19;
} // namespace binary_tag

// The option without a keyword of its own: write (or accept) the labels section.
inline constexpr int kBinaryLabelsOption = 1240;

// The memory form of a save starts with a block this large and grows to hold the image.
inline constexpr unsigned kBinaryMemoryBlock = 20000;

} // namespace vesk
