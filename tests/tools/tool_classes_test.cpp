/*
 * Checks that the tool classes can be created by name and then used purely through late-bound
 * calls, as a script host would. The single test first goes through the class names, then builds a
 * title block with one attribut to see that separately created objects work together.
 */
#include "library/tool_classes.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>

namespace vesk::tools {
namespace {

TEST(ToolClassesTest, EveryClassIsMadeByItsNameAndNothingElse) {
    EXPECT_EQ(RegisterToolClasses(), com::S_FALSE); // registered when the library loaded
    // The list mixes in a lower-case name and one with a version suffix, as both forms must find
    // their class.
    for (const char16_t* name :
         {u"CvToolsComp.CvCommandsWrapper", u"CvToolsComp.CvContainerManagement",
          u"CvToolsComp.CvPropertyManagement", u"CvToolsComp.CvCollapse",
          u"CvToolsComp.CvTitleBlock", u"CvToolsComp.CvTitleBlockAttribut", u"cvtoolscomp.cvprint",
          u"CvToolsComp.CvAlgo", u"CvToolsComp.CvPrint.2.3"})
        EXPECT_TRUE(com::Create<com::IDispatch>(name)) << text::ToUtf8(name);
    EXPECT_FALSE(com::Create<com::IDispatch>(u"CvToolsComp.Shell"));

    // A title block built by name, as a host builds one.
    auto block = com::Create<com::IDispatch>(u"CvToolsComp.CvTitleBlock");
    auto attribut = com::Create<com::IDispatch>(u"CvToolsComp.CvTitleBlockAttribut");
    const com::Variant name[] = {com::Variant(u"DATE")};
    ASSERT_EQ(com::CallByName(attribut.Get(), u"AttName", name, nullptr), com::S_OK);
    const com::Variant arg[] = {com::Variant::Dispatch(attribut)};
    com::Variant added;
    ASSERT_EQ(com::CallByName(block.Get(), u"AddAttribut", arg, &added), com::S_OK);
    EXPECT_NE(added.IntegerValue(), 0);
    // Adding the same attribut again is refused with error 1005, which is 0x3ED in the low part of
    // the code.
    EXPECT_EQ(com::CallByName(block.Get(), u"AddAttribut", arg, &added),
              com::MakeHResult(0x800403ED));
    com::Variant size;
    ASSERT_EQ(com::CallByName(attribut.Get(), u"TextSize", {}, &size), com::S_OK);
    // An attribut whose size was not set starts at 0.02, the same value the configuration reader
    // falls back to.
    EXPECT_DOUBLE_EQ(size.RealValue(), 0.02);
}

} // namespace
} // namespace vesk::tools
