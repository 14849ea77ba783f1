// The font slots seen from outside: reading, finding and adding names, and a closed engine.
#include <string>

#include "spaces_support.h"

namespace vesk::testing {
namespace {

class FontExportTest : public SpaceTest {};

// Copies the name into a string so that the checks compare text and not addresses. A null answer
// becomes a marker text, because building a string from null is undefined.
std::u16string NameIn(int index) {
    const FChar* name = FGetFontName(index);
    return name != nullptr ? std::u16string(name) : u"<null>";
}

TEST_F(FontExportTest, SlotsAreReadFoundAndAddedOnce) {
    const int slot = FSetFont(u"Courier New");
    ASSERT_GE(slot, 1);
    ASSERT_LE(slot, 64);
    EXPECT_EQ(NameIn(slot), u"Courier New");
    EXPECT_EQ(FGetFontIndex(u"Courier New"), slot);
    EXPECT_EQ(FSetFont(u"Courier New"), slot) << "a present name is not added again";

    EXPECT_EQ(FGetFontIndex(u"Nowhere Sans"), 0);
    const int added = FSetFont(u"Nowhere Sans");
    EXPECT_NE(added, 0);
    EXPECT_NE(added, slot);
    EXPECT_EQ(FGetFontIndex(u"Nowhere Sans"), added);
    EXPECT_EQ(FErrorCode, 0);

    // A name longer than a slot holds is kept cut and still found by its full spelling.
    const std::u16string longName(80, u'L');
    // Of the 80 characters the first 63 are kept, yet the lookup with all 80 gives the same slot.
    const int cut = FSetFont(longName.c_str());
    EXPECT_EQ(NameIn(cut), longName.substr(0, 63));
    EXPECT_EQ(FGetFontIndex(longName.c_str()), cut);
}

TEST_F(FontExportTest, BadSlotsAndNullNamesGiveNothing) {
    // Slots run from 1 to 64, so 0 and 65 are the nearest numbers outside at each end.
    for (int index : {0, 65, -1}) {
        EXPECT_EQ(FGetFontName(index), nullptr) << index;
        EXPECT_EQ(FErrorCode, 0) << "no error for an empty answer";
    }
    EXPECT_EQ(FGetFontIndex(nullptr), 0);
    EXPECT_EQ(FSetFont(nullptr), 0);
    EXPECT_EQ(FSetFont(u""), 0);
}

TEST_F(FontExportTest, TheTableFillsUpThenRefuses) {
    // The last character runs from code 65 to 128, so the 64 names all differ and fill the table
    // however many slots were in use before.
    for (int i = 0; i < 64; ++i)
        FSetFont((u"Face " + std::u16string(1, char16_t(u'A' + i))).c_str());
    EXPECT_NE(FGetFontName(64), nullptr);
    EXPECT_EQ(FSetFont(u"One Too Many"), 0);
    EXPECT_EQ(FGetFontIndex(u"One Too Many"), 0);
}

TEST_F(FontExportTest, AClosedEngineAnswersWithError10) {
    // With the engine closed, each call gives its empty answer, null or 0, and sets code 10.
    FCloseVesk();
    EXPECT_EQ(FGetFontName(1), nullptr);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(FGetFontIndex(u"Arial"), 0);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(FSetFont(u"Arial"), 0);
    EXPECT_EQ(FErrorCode, 10);
}

} // namespace
} // namespace vesk::testing
