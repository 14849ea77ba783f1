/*
 * Checks how an error number or a ready text becomes a result code plus the error information a
 * COM caller picks up afterwards. Each report is made first and then read back with TakeErrorInfo,
 * so the tests depend on that order. The class given to the report decides the source text, the
 * number the description.
 */
#include "cvo/errors.h"
#include "cvo/values.h"
#include "platform/com/error_info.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk;
using namespace vesk::cvo;
using vesk::com::Ptr;

// The low 16 bits of the result carry the number: 1237 is 0x4D5, giving 0x800404D5. 1400 keeps its
// own code but falls back to the unknown text, while 70000 does not fit 16 bits and, like -1,
// gives E_FAIL.
TEST(ReportError, BuildsTheResultAndTheErrorInformation) {
    struct Case {
        std::int32_t number;
        com::HResult hr;
        const char16_t* description;
    } cases[] = {
        {1237, com::MakeHResult(0x800404D5), u"Session not open"},
        {1222, com::MakeHResult(0x800404C6), u"Pattern model not found"},
        {1289, com::MakeHResult(0x80040509), u"Fail to execute "},
        {1312, com::MakeHResult(0x80040520),
         u"The workpsace file is an older version.\n Save it with the current version format ?"},
        {1321, com::MakeHResult(0x80040529), u"Invalid identifier"},
        {1400, com::MakeHResult(0x80040578), kUnknownError},
        {0, com::kInterfaceErrorBase, kUnknownError},
        {70000, com::E_FAIL, kUnknownError},
        {-1, com::E_FAIL, kUnknownError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ReportError(kCvPointClass, c.number), c.hr);
        const auto info = com::TakeErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->description, c.description);
        EXPECT_EQ(info->source, u"CVO.CvPoint.2.2");
        EXPECT_TRUE(info->guid.IsNull());
    }
}

// The range is inclusive at both ends, 100 numbers in all, and its neighbours 1221 and 1322 yield
// no text.
TEST(ReportError, EveryNumberOfTheRangeHasItsOwnText) {
    for (std::int32_t n = 1222; n <= 1321; ++n) {
        const auto text = OwnMessageText(n);
        ASSERT_TRUE(text) << n;
        EXPECT_FALSE(text->empty()) << n;
    }
    EXPECT_FALSE(OwnMessageText(1221));
    EXPECT_FALSE(OwnMessageText(1322));
}

// Nothing takes the information between the two reports, so the second must replace both source
// and description of the first.
TEST(ReportError, ReadyTextsAndTheLastReportWins) {
    ReportError(kCvValuesClass, 1237);
    EXPECT_EQ(ReportErrorText(kCvNameClass, u"Effect not set"), com::DISP_E_EXCEPTION);
    const auto info = com::TakeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->source, u"CVO.CvName.2.2");
    EXPECT_EQ(info->description, u"Effect not set");
    // A class the registry does not know gives no source.
    ReportError(com::Guid::FromName("nothing"), 1238);
    EXPECT_EQ(com::TakeErrorInfo()->source, u"");
}

} // namespace
