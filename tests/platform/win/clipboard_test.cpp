/*
 * Checks the project's own clipboard functions: what is stored and read back, which calls need the
 * clipboard open, and how named formats are numbered. The calls are free functions and take no
 * host argument, while the fixture builds a fresh HeadlessHost for each test. A test that opens
 * the clipboard closes it again before it ends, since a second open is refused while the first one
 * lasts.
 */
#include <gtest/gtest.h>

#include "platform/win/clipboard.h"
#include "platform/win/headless_host.h"
#include "platform/win/window.h"

namespace vesk::win {
namespace {

class ClipboardTest : public ::testing::Test {
  protected:
    HeadlessHost host;
};

TEST_F(ClipboardTest, RoundTripOfTextAndBytes) {
    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardText(u"Nœud 12"));
    // The bytes are only stored and compared here, so four of them stand in for a metafile.
    const std::vector<std::byte> emf{std::byte{1}, std::byte{0}, std::byte{0}, std::byte{0}};
    ASSERT_TRUE(SetClipboardData(CF_ENHMETAFILE, emf));
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), nullptr) << "reading needs it open";
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_EQ(GetClipboardText(), u"Nœud 12");
    ASSERT_NE(GetClipboardData(CF_ENHMETAFILE), nullptr);
    EXPECT_EQ(*GetClipboardData(CF_ENHMETAFILE), emf);
    // Enumeration starts from 0, takes the previous format to find the next one, and ends by
    // giving 0.
    EXPECT_EQ(EnumClipboardFormats(0), CF_UNICODETEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), CF_ENHMETAFILE);
    EXPECT_EQ(EnumClipboardFormats(CF_ENHMETAFILE), 0u);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
}

TEST_F(ClipboardTest, OpenIsExclusiveChangesNeedItOpenAndFailureCanBeInjected) {
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_FALSE(OpenClipboard(0));
    CloseClipboard();
    EXPECT_FALSE(CloseClipboard());
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(SetClipboardText(u"x"));
    EXPECT_FALSE(OpenClipboard(0xBADu)) << "a stale owner";
    // The injected failure has to be switched off again before the open that is expected to
    // succeed.
    SetClipboardOpenFailure(true);
    EXPECT_FALSE(OpenClipboard(0));
    SetClipboardOpenFailure(false);
    EXPECT_TRUE(OpenClipboard(0));
    CloseClipboard();
}

TEST_F(ClipboardTest, NamedFormatsAreStableAndIgnoreCase) {
    const std::uint32_t a = RegisterClipboardFormat(u"Vesk Drawing");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(u"VESK drawing"), a);
    EXPECT_NE(RegisterClipboardFormat(u"Other"), a);
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
}

} // namespace
} // namespace vesk::win
