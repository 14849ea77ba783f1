/*
 * Checks the texts the engine gives for error codes and the lines built from them. The first tests
 * go from a code to its text through FGetErrorMessage, and ask HasEngineErrorText whether the code
 * has an entry. The later ones check how FormatErrorLine joins a caller's name, the code and that
 * text.
 */
#include "store/error_report.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

TEST(ErrorMessages, TextsAreWrittenExactly) {
    const std::pair<int, std::u16string_view> cases[] = {
        {1, u"CGM file cannot be opened"},
        {2, u"CGM file not valid"},
        {10, u"Vesk not open"},
        {14, u"File name not valid (NULL : reserved name) "},
        {98, u" unloaded"},
        {99, u""},
        {200, u"no active network "},
        {215, u"unable to perform compaction (a subnetwork object is already compacted))"},
        {220, u"insertion not possible: at a given level subnetworks compaction would be "
              u"overlapped"},
        {301, u"no such node"},
        {309, u"compaction node: deletion not possible"},
        {313, u"compaction node: deletion not possible"},
        {801, u"no such attribute"},
        {1111, u"number of points not valid (must be greater than 2)"},
        {1211, u"parameter FPositionOnSegment not appropriate for this object type"},
        {1601, u"object type not valid"},
        {2102, u"number of records no valid"},
        {2107, u"separator not valid"},
    };
    // The expected side is a string view, so characters are compared and not pointers. Spaces
    // count, as in the texts of 14, 98 and 200.
    for (auto [code, text] : cases)
        EXPECT_EQ(FGetErrorMessage(code), text) << code;
}

TEST(ErrorMessages, CodesWithoutTextReadUnknown) {
    for (int code : {0, -1, 17, 96, 203, 308, 508, 904, 1101, 1505, 2108, 9999, 1 << 30}) {
        EXPECT_EQ(std::u16string_view(FGetErrorMessage(code)), u"Unknown error number...") << code;
    }
    // Both codes read as unknown in the loop, but 904 has an entry of its own with that same
    // wording, so only this call tells them apart.
    EXPECT_FALSE(HasEngineErrorText(508));
    EXPECT_TRUE(HasEngineErrorText(904));
}

TEST(ErrorMessages, EveryNamedCodeHasItsText) {
    // Counts the entries the macro list expands to, so that adding or dropping one means changing
    // the total below as well.
    int count = 0;
#define CHECK_CODE(name, code, text)                                                               \
    EXPECT_EQ(name, code);                                                                         \
    EXPECT_TRUE(HasEngineErrorText(code)) << code;                                                 \
    EXPECT_EQ(std::u16string_view(FGetErrorMessage(code)), u"" text) << code;                      \
    ++count;
    VESK_ERROR_CODES(CHECK_CODE)
#undef CHECK_CODE
    EXPECT_EQ(count, 206);
}

TEST(ErrorLines, HeadDependsOnTheCode) {
    EXPECT_EQ(FormatErrorLine(u"plan", 1), u"plan\t1\tCGM file cannot be opened\n");
    // Code 2 puts a colon after the name and leaves the number out; the other codes in this test
    // give name, number and text separated by tabs.
    EXPECT_EQ(FormatErrorLine(u"plan", 2), u"plan : CGM file not valid\n");
    EXPECT_EQ(FormatErrorLine(u"FCreateNode", 201), u"FCreateNode\t201\tno such network\n");
    EXPECT_EQ(FormatErrorLine(u"FDeleteLink", 9999),
              u"FDeleteLink\t9999\tUnknown error number...\n");
    EXPECT_EQ(FormatErrorLine(u"FMove", -5), u"FMove\t-5\tUnknown error number...\n");
}

TEST(ErrorLines, MessageOfCode99IsDataNotFormat) {
    // A message built from file content may hold anything, conversions included.
    const std::u16string message = u"CGM %s in line %d at identifier '%n%s'";
    // Code 99 has an empty text, so the caller's string makes up the whole line, between two line
    // breaks.
    EXPECT_EQ(FormatErrorLine(message, 99), u"\n" + message + u"\n");
}

} // namespace
} // namespace vesk
