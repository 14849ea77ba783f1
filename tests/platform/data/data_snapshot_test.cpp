// Snapshot storage across its growing blocks: every cell reads back what was appended.
#include "platform/data/snapshot.h"

#include <gtest/gtest.h>
#include <string>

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

} // namespace
} // namespace vesk::data
