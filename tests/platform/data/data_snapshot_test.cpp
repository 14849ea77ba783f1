// Snapshot storage across its growing blocks: every cell reads back what was appended.
#include "platform/data/snapshot.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::data {
namespace {

TEST(Snapshot, CellsAndBytesSurviveGrowthAndReplacement) {
    Snapshot s;
    s.Reset({{"n"}, {"text"}, {"blob"}});
    // Past the growing chunks into the fixed-size ones, and text past several blocks.
    constexpr std::size_t kRows = 200'000;
    for (std::size_t r = 0; r < kRows; ++r) {
        s.Append(Value::Int(static_cast<std::int64_t>(r)));
        const std::string text(r % 13, static_cast<char>('a' + r % 26));
        s.Append(r % 7 == 0 ? Value::Null() : Value::Text(text));
        s.Append(Value::Blob(std::string_view("\0x", 2)));
    }
    s.Append(Value::Text(std::string(3 << 20, 'L'))); // larger than any block
    s.Append(Value::Real(0.5));
    s.Append(Value::Null());
    ASSERT_EQ(s.RowCount(), kRows + 1);
    for (std::size_t r = 0; r < kRows; ++r) {
        ASSERT_EQ(s.Cell(r, 0).i, static_cast<std::int64_t>(r));
        const Value t = s.Cell(r, 1);
        if (r % 7 == 0) {
            ASSERT_EQ(t.kind, ValueKind::Null);
        } else {
            ASSERT_EQ(t.bytes, std::string(r % 13, static_cast<char>('a' + r % 26))) << r;
        }
        ASSERT_EQ(s.Cell(r, 2).bytes, std::string_view("\0x", 2));
    }
    EXPECT_EQ(s.Cell(kRows, 0).bytes.size(), std::size_t{3} << 20);
    EXPECT_EQ(s.Cell(kRows, 1).r, 0.5);

    const OwnedValue row[] = {OwnedValue(Value::Int(-1)), OwnedValue::Text("new"), OwnedValue()};
    s.SetRow(5, row);
    EXPECT_EQ(s.RowCount(), kRows + 1);
    EXPECT_EQ(s.Cell(5, 0).i, -1);
    EXPECT_EQ(s.Cell(5, 1).bytes, "new");
    EXPECT_EQ(s.Cell(6, 0).i, 6);
    EXPECT_EQ(s.Cell(kRows, 1).r, 0.5);
    EXPECT_LT(s.MemoryBytes(), kRows * 3 * 16 * 2 + (8u << 20));

    s.MarkDeleted(3);
    EXPECT_TRUE(s.IsDeleted(3));
    EXPECT_FALSE(s.IsDeleted(4));
    EXPECT_FALSE(s.IsDeleted(kRows + 10));
}

// Blocks given up by one snapshot serve the next: many snapshots alive at once, then
// dropped together and made again, each reads back only its own cells.
TEST(Snapshot, BlocksGivenUpServeLaterSnapshotsIntact) {
    constexpr std::size_t kRows = 70'000; // past the growing chunks
    const auto fill = [](Snapshot& s, std::int64_t tag) {
        s.Reset({{"n"}, {"text"}});
        for (std::size_t r = 0; r < kRows; ++r) {
            s.Append(Value::Int(tag * 1'000'000 + static_cast<std::int64_t>(r)));
            s.Append(Value::Text(std::string(r % 11, static_cast<char>('a' + tag))));
        }
    };
    const auto check = [](const Snapshot& s, std::int64_t tag) {
        for (std::size_t r = 0; r < kRows; r += 13) {
            ASSERT_EQ(s.Cell(r, 0).i, tag * 1'000'000 + static_cast<std::int64_t>(r)) << tag;
            ASSERT_EQ(s.Cell(r, 1).bytes, std::string(r % 11, static_cast<char>('a' + tag)));
        }
    };
    for (int round = 0; round < 2; ++round) {
        std::vector<Snapshot> many(3);
        for (std::size_t i = 0; i < many.size(); ++i)
            fill(many[i], static_cast<std::int64_t>(i + round));
        for (std::size_t i = 0; i < many.size(); ++i)
            check(many[i], static_cast<std::int64_t>(i + round));
        // Starting over gives the blocks up while the others still hold theirs.
        fill(many[0], 9);
        check(many[0], 9);
        check(many[2], static_cast<std::int64_t>(2 + round));
    }
}

} // namespace
} // namespace vesk::data
