// Attribute setting by number: each kind lands in its own field at full width; texts are
// copied and owned by the record.
#include <bit>
#include <cstdint>
#include <string>

#include "store_support.h"

namespace vesk::testing {
namespace {

class AttributeTest : public StoreTest {};

TEST_F(AttributeTest, EachKindStoresItsValueAndLeavesNeighboursAlone) {
    // OBJAPP: ... TAG int, DUPLIQUE pointer, MASQUEETAT int: a pointer between two ints.
    Record* obj = New(T_OBJAPP);
    RecSetAttribute(obj, A_OBJAPP_TAG, -1);
    RecSetAttribute(obj, A_OBJAPP_MASQUEETAT, -1);
    void* far_pointer = reinterpret_cast<void*>(std::uintptr_t{0xFEDCBA9876543210});
    RecSetAttribute(obj, A_OBJAPP_DUPLIQUE, far_pointer);
    EXPECT_EQ(RecGetPointer(obj, A_OBJAPP_DUPLIQUE), far_pointer);
    EXPECT_EQ(RecGetInt(obj, A_OBJAPP_TAG), -1);
    EXPECT_EQ(RecGetInt(obj, A_OBJAPP_MASQUEETAT), -1);

    // A double needs all 64 bits; X lies between NOM and Y.
    const double x = std::bit_cast<double>(std::uint64_t{0x3FF0000000000001});
    RecSetAttribute(obj, A_OBJAPP_Y, 1e300);
    RecSetAttribute(obj, A_OBJAPP_X, x);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(RecGetDouble(obj, A_OBJAPP_X)),
              std::uint64_t{0x3FF0000000000001});
    EXPECT_EQ(RecGetDouble(obj, A_OBJAPP_Y), 1e300);
    EXPECT_EQ(RecGetString(obj, A_OBJAPP_NOM), nullptr);

    RecSetAttribute(obj, A_OBJAPP_NUM, 42);
    RecSetAttribute(obj, A_OBJAPP_DUPLIQUE, nullptr);
    EXPECT_EQ(RecGetInt(obj, A_OBJAPP_NUM), 42);
    EXPECT_EQ(RecGetPointer(obj, A_OBJAPP_DUPLIQUE), nullptr);
    EXPECT_EQ(obj->tag, T_OBJAPP);
}

TEST_F(AttributeTest, PackedFieldsKeepTheirNeighboursApart) {
    // ARC: TYPEFLECHE fills the gap before XORIG; the two index hashes share one 8-byte word.
    Record* link = New(T_ARC);
    RecSetAttribute(link, A_ARC_PEXT, -1);
    RecSetAttribute(link, A_ARC_TYPEFLECHE, 0x7FFFFFFF);
    RecSetAttribute(link, A_ARC_XORIG, -0.0);
    RecSetAttribute(link, A_ARC_ESPMODE, -1);
    void* high_hash = reinterpret_cast<void*>(std::uintptr_t{0xFFFFFFFF});
    void* low_hash = reinterpret_cast<void*>(std::uintptr_t{1});
    RecSetAttribute(link, A_ARC_PHASHNOM, high_hash);
    RecSetAttribute(link, A_ARC_PHASHNUM, low_hash);
    EXPECT_EQ(RecGetInt(link, A_ARC_PEXT), -1);
    EXPECT_EQ(RecGetInt(link, A_ARC_TYPEFLECHE), 0x7FFFFFFF);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(RecGetDouble(link, A_ARC_XORIG)),
              std::uint64_t{0x8000000000000000});
    EXPECT_EQ(RecGetInt(link, A_ARC_ESPMODE), -1);
    EXPECT_EQ(RecGetPointer(link, A_ARC_PHASHNOM), high_hash);
    EXPECT_EQ(RecGetPointer(link, A_ARC_PHASHNUM), low_hash);
    RecSetAttribute(link, A_ARC_PHASHNOM, nullptr);
    EXPECT_EQ(RecGetPointer(link, A_ARC_PHASHNOM), nullptr);
    EXPECT_EQ(RecGetPointer(link, A_ARC_PHASHNUM), low_hash);
}

TEST_F(AttributeTest, TextIsCopiedAndReplaced) {
    Record* net = New(T_RESEAU);
    char16_t name[] = u"first";
    RecSetAttribute(net, A_RESEAU_NOM, name);
    name[0] = u'F'; // the record keeps its own copy
    EXPECT_EQ(std::u16string(RecGetString(net, A_RESEAU_NOM)), u"first");
    RecSetAttribute(net, A_RESEAU_NOM, u"second"); // the first copy is freed (leak check)
    EXPECT_EQ(std::u16string(RecGetString(net, A_RESEAU_NOM)), u"second");
    EXPECT_EQ(RecGetString(net, A_RESEAU_LIBELLE), nullptr);

    // Setting a text to itself must not read the freed old copy.
    RecSetString(net, A_RESEAU_NOM, RecGetString(net, A_RESEAU_NOM));
    EXPECT_EQ(std::u16string(RecGetString(net, A_RESEAU_NOM)), u"second");

    RecSetString(net, A_RESEAU_LIBELLE, u"");
    ASSERT_NE(RecGetString(net, A_RESEAU_LIBELLE), nullptr); // empty, not unset
    EXPECT_EQ(RecGetString(net, A_RESEAU_LIBELLE)[0], u'\0');
}

} // namespace
} // namespace vesk::testing
