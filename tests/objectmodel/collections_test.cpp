/*
 * Checks the collection classes and the enumeration tables by what a caller sees of them. The
 * first test expands one block of checks for each class listed in collections.def, so a class
 * added to that list is tested without new code here. The second fills one point list to pin down
 * indexes, failure codes and error information, and the third compares constants and totals with
 * fixed numbers. The tests share no state of their own.
 */
#include "cvo/collections.h"
#include "cvo/enums.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace vesk;
using namespace vesk::cvo;
using vesk::com::Ptr;

// Every collection class is creatable by both identifiers and answers its own interface.
TEST(Collections, EveryClassIsCreatableAndEmpty) {
    // Gathers the interface identifier of each class as the list below is expanded. Two classes
    // answering to the same identifier would collapse into one entry and leave the set short of
    // 30.
    std::set<std::string> iids;
#define VESK_CVO_COLLECTION(Class, Item)                                                           \
    {                                                                                              \
        SCOPED_TRACE(#Class);                                                                      \
        Ptr<I##Class> list = com::Create<I##Class>(u"CVO." #Class);                                \
        ASSERT_TRUE(list);                                                                         \
        EXPECT_TRUE(com::Create<I##Class>(u"CVO." #Class ".2.2"));                                 \
        std::int32_t count = -1;                                                                   \
        EXPECT_EQ(list->Count(&count), com::S_OK);                                                 \
        EXPECT_EQ(count, 0);                                                                       \
        EXPECT_EQ(com::ProgIdOf(k##Class##Class), u"CVO." #Class ".2.2");                          \
        iids.insert(com::ToString(I##Class::kIid));                                                \
    }
#include "cvo/collections.def"
#undef VESK_CVO_COLLECTION
    EXPECT_EQ(iids.size(), 30u) << "each collection has an interface of its own";
}

TEST(Collections, PointsHoldTheLibrarysPointsAndSetNoErrorInformation) {
    Ptr<ICvPoints> points = com::Create<ICvPoints>(u"CVO.CvPoints");
    ASSERT_TRUE(points);
    Ptr<ICvPoint> p = com::Create<ICvPoint>(u"CVO.CvPoint");
    p->PutX(4);
    points->Add(p.Get());
    points->Add(nullptr);
    // Cleared first, so that the null check further down speaks only for the two failing calls
    // between.
    com::SetErrorInfo(std::nullopt);
    // At most two entries were added, so 3 is past the end even if the null was kept. The two
    // methods report this with different codes: Remove with DISP_E_BADINDEX, GetItem with E_FAIL.
    EXPECT_EQ(points->Remove(3), com::DISP_E_BADINDEX);
    ICvPoint* out = nullptr;
    EXPECT_EQ(points->GetItem(3, &out), com::E_FAIL);
    EXPECT_EQ(com::PeekErrorInfo(), nullptr);
    // The point added first answers to index 1, so indexes start at 1 and not at 0.
    ASSERT_EQ(points->GetItem(1, &out), com::S_OK);
    EXPECT_EQ(out, p.Get());
    // GetItem hands out a reference through a raw pointer, and no Ptr owns it here, so it is given
    // back by hand.
    out->Release();
    Ptr<com::ISupportErrorInfo> support = points.As<com::ISupportErrorInfo>();
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(ICvPoints::kIid), com::S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(ICvNodes::kIid), com::S_FALSE);
}

TEST(Enumerations, KeepTheirInterfaceNamesAndValues) {
    EXPECT_EQ(cvGraphicNode, 2006);
    EXPECT_EQ(cvGraphicAll, -1);
    EXPECT_EQ(cvTranparent, -2);
    // Two names share 2056, so a number alone does not tell which constant was meant.
    EXPECT_EQ(cvStrechZoom, 2056);
    EXPECT_EQ(cvStandard, 2056);
    EXPECT_EQ(V21_DOC_DELETE_TIP, 1314);
    EXPECT_EQ(cvRelativePosition, cvRelativeMove);
    const CvFlagAttachementModeConstants shortest = cvShortest;
    EXPECT_EQ(shortest, 2075);

    std::set<std::u16string_view> names;
    std::size_t members = 0;
    for (const Enumeration& e : kEnumerations) {
        EXPECT_TRUE(e.name.starts_with(u"Cv") && e.name.ends_with(u"Constants"));
        names.insert(e.name);
        // Adds up the members over all enumerations. Adding or removing one anywhere changes the
        // total, and the number expected below has to change with it.
        members += e.members.size();
    }
    EXPECT_EQ(names.size(), std::size(kEnumerations));
    // The type library's 52 and the 20 effect enumerations.
    EXPECT_EQ(std::size(kEnumerations), 72u);
    EXPECT_EQ(members, 633u);
    // Members are listed in declaration order, not by value.
    EXPECT_EQ(kCvArrowModeConstantsMembers[1].name, u"cvOrigin");
    EXPECT_EQ(kCvArrowModeConstantsMembers[1].value, 2048);
}

} // namespace
