/*
 * Creates the small value classes by program name and checks what they store and hand back:
 * points, named values, parameters and a list of variants. Each test makes its own objects, so no
 * state passes from one to another. Outputs are often preset to a value the call should replace,
 * or should leave alone on failure, which tells a getter that wrote from one that did nothing.
 */
#include "cvo/collections.h"
#include "cvo/values.h"
#include "platform/com/registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace vesk;
using namespace vesk::cvo;
using vesk::com::Ptr;

TEST(Point, StartsAtOriginAndStoresEachCoordinateAlone) {
    // The plain name and the versioned name must both create a point that behaves the same.
    for (const char16_t* name : {u"CVO.CvPoint", u"CVO.CvPoint.2.2"}) {
        Ptr<ICvPoint> p = com::Create<ICvPoint>(name);
        ASSERT_TRUE(p);
        double x = 5, y = 5;
        p->GetX(&x);
        p->GetY(&y);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
        // PutX takes any double without a range check. NaN never equals itself, so the result is
        // tested with isnan below, and y must not be affected by it.
        EXPECT_EQ(p->PutX(std::numeric_limits<double>::quiet_NaN()), com::S_OK);
        p->PutY(-2.5);
        p->GetX(&x);
        p->GetY(&y);
        EXPECT_TRUE(std::isnan(x));
        EXPECT_EQ(y, -2.5);
        EXPECT_EQ(p->GetX(nullptr), com::E_POINTER);
    }
}

// The name-holding values: user data keys, names and parameters.
template <typename I> void ChecksNames(const char16_t* progId) {
    // Works for any interface with GetName and PutName. The empty text is stored after a non-empty
    // one, so an object that ignored empty input would still return "CVG_X" and fail.
    Ptr<I> v = com::Create<I>(progId);
    ASSERT_TRUE(v) << "created by name";
    std::u16string name = u"x";
    EXPECT_EQ(v->GetName(&name), com::S_OK);
    EXPECT_EQ(name, u"");
    for (const char16_t* text : {u"CVG_X", u"", u"with: # - // \"odd\""}) {
        EXPECT_EQ(v->PutName(text), com::S_OK);
        v->GetName(&name);
        EXPECT_EQ(name, text);
    }
    EXPECT_EQ(v->GetName(nullptr), com::E_POINTER);
}

TEST(NamedValues, StoreAnyTextUnchanged) {
    ChecksNames<ICvUserData>(u"CVO.CvUserData");
    ChecksNames<ICvName>(u"CVO.CvName");
    ChecksNames<ICvParameter>(u"CVO.CvParameter.2.2");
}

TEST(Parameter, TextualIsSetOnlyByTrue) {
    Ptr<ICvParameter> p = com::Create<ICvParameter>(u"CVO.CvParameter");
    ASSERT_TRUE(p);
    // Only -1, the COM true value, sets the flag. Both 1 and -2 come right after a -1, so they
    // must clear a flag that is set: -1 gives -1, then 1 gives 0.
    const struct {
        VariantBool in, out;
    } cases[] = {{-1, -1}, {1, 0}, {0, 0}, {2, 0}, {-1, -1}, {-2, 0}};
    VariantBool textual = 7;
    p->GetTextual(&textual);
    EXPECT_EQ(textual, 0);
    for (const auto& c : cases) {
        p->PutTextual(c.in);
        p->GetTextual(&textual);
        EXPECT_EQ(textual, c.out) << c.in;
    }
}

TEST(ValueClasses, AnnounceErrorInformationForTheirOwnInterfaceOnly) {
    const struct {
        const char16_t* progId;
        com::Guid own;
    } cases[] = {
        {u"CVO.CvPoint", ICvPoint::kIid},   {u"CVO.CvUserData", ICvUserData::kIid},
        {u"CVO.CvName", ICvName::kIid},     {u"CVO.CvParameter", ICvParameter::kIid},
        {u"CVO.CvValues", ICvValues::kIid},
    };
    for (const auto& c : cases) {
        Ptr<com::ISupportErrorInfo> support = com::Create<com::ISupportErrorInfo>(c.progId);
        ASSERT_TRUE(support);
        // S_FALSE is also a success code in COM, so the results are compared exactly; a mere
        // success test would accept both answers.
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(c.own), com::S_OK);
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(ICvNodes::kIid), com::S_FALSE);
    }
}

TEST(Values, KeepCopiesInOrderWithCollectionIndexing) {
    Ptr<ICvValues> values = com::Create<ICvValues>(u"CVO.CvValues");
    ASSERT_TRUE(values);
    com::Variant text(u"host text");
    values->Add(com::Variant(1));
    values->Add(text);
    values->Add(com::Variant(3.5));
    // Changing the variant after Add must not reach the list, which still returns "host text" for
    // item 2.
    text = com::Variant(u"changed by the host");

    com::Variant v;
    EXPECT_EQ(values->GetItem(2, &v), com::S_OK);
    EXPECT_EQ(v, com::Variant(u"host text"));
    // Reading accepts 0 as the first item, just as 2 means the second. With three items, 4 is out
    // of range and leaves the output as it was. Remove is stricter and refuses 0.
    EXPECT_EQ(values->GetItem(0, &v), com::S_OK);
    EXPECT_EQ(v, com::Variant(1));
    v = com::Variant(u"kept");
    EXPECT_EQ(values->GetItem(4, &v), com::E_FAIL);
    EXPECT_EQ(v, com::Variant(u"kept"));

    EXPECT_EQ(values->Remove(0), com::DISP_E_BADINDEX);
    EXPECT_EQ(values->Remove(2), com::S_OK);
    std::int32_t count = 0;
    values->Count(&count);
    EXPECT_EQ(count, 2);

    com::IUnknown* unknown = nullptr;
    ASSERT_EQ(values->NewEnum(&unknown), com::S_OK);
    Ptr<com::IEnumVariant> e = Ptr<com::IUnknown>::Adopt(unknown).As<com::IEnumVariant>();
    com::Variant items[3];
    std::uint32_t fetched = 0;
    // Three items are asked for but two are left after the removal, so Next fills two, reports
    // that count and returns S_FALSE, the usual sign of a short read.
    EXPECT_EQ(e->Next(3, items, &fetched), com::S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(items[0], com::Variant(1));
    EXPECT_EQ(items[1], com::Variant(3.5));
    values->Clear();
    values->Count(&count);
    EXPECT_EQ(count, 0);
}

} // namespace
