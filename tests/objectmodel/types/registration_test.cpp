/*
 * Makes the registered classes by program name and checks that an object made this way stands for
 * no item of a model. The getters tried on the graphic type and document type still answer, while
 * calls that need a real item behind the object fail with a numbered message. The fixture
 * registers the classes before a test and removes them afterwards, so each test can create objects
 * by name alone.
 */
#include "registration.h"
#include "types_fixture.h"

#include "cvo/errors.h"
#include "platform/com/registry.h"

namespace vesk::cvo {
namespace {

// Registration comes after the base SetUp and is undone before the base TearDown, so the layers
// are in place for as long as the classes can be created.
class Registration : public TypesFixture {
  protected:
    void SetUp() override {
        TypesFixture::SetUp();
        ASSERT_EQ(RegisterTypeClasses(), com::S_OK);
    }
    void TearDown() override {
        UnregisterTypeClasses();
        TypesFixture::TearDown();
    }
};

TEST_F(Registration, ObjectsMadeByClassAreEmptyAndFindNothing) {
    auto graphic = com::Create<ICvGraphicType>(u"CVO.CvGraphicType.2.2");
    ASSERT_TRUE(graphic);
    // The outputs start as "x" and -1 so that a getter that returns without writing fails the
    // checks below.
    std::u16string name = u"x";
    std::int32_t meta = -1;
    graphic->GetName(&name);
    graphic->GetMetaType(&meta);
    EXPECT_EQ(name, u"");
    EXPECT_EQ(meta, 0);
    com::Variant value;
    EXPECT_EQ(graphic->GetEffect(1000, &value), MessageResult(1229));
    EXPECT_EQ(graphic->PutName(u"Node"), MessageResult(1230));

    auto document = com::Create<ICvDocumentType>(u"CVO.CvDocumentType");
    document->GetMetaType(&meta);
    EXPECT_EQ(meta, 1);
    ICvDocumentTypes* children = nullptr;
    EXPECT_EQ(document->GetChildren(&children), MessageResult(1228));

    // Create gives only an IUnknown here, so each case carries a function that asks for its own
    // interface. The lambdas capture nothing, which lets them convert to this plain function
    // pointer.
    struct Case {
        const char16_t* progId;
        com::HResult (*call)(com::IUnknown*);
        com::HResult expected;
    };
    const Case cases[] = {
        {u"CVO.CvAttribute",
         [](com::IUnknown* o) {
             std::int32_t kind = 0;
             return com::Ptr<com::IUnknown>(o).As<ICvAttribute>()->GetType(&kind);
         },
         MessageResult(1230)},
        {u"CVO.CvDiscreteProperty",
         [](com::IUnknown* o) {
             com::Variant v;
             return com::Ptr<com::IUnknown>(o).As<ICvProperty>()->GetEffect(1009, &v);
         },
         MessageResult(1235)},
        {u"CVO.CvBoundedFilter",
         [](com::IUnknown* o) {
             std::int16_t set = 0;
             return com::Ptr<com::IUnknown>(o).As<ICvPropertyFilter>()->IsEffectSet(1000, &set);
         },
         MessageResult(1235)},
        {u"CVO.CvBehavior",
         [](com::IUnknown* o) { return com::Ptr<com::IUnknown>(o).As<ICvBehavior>()->Delete(); },
         MessageResult(1233)},
        {u"CVO.CvAssociation",
         [](com::IUnknown* o) {
             ICvDocumentType* d = nullptr;
             return com::Ptr<com::IUnknown>(o).As<ICvAssociation>()->GetDocumentType(&d);
         },
         MessageResult(1227)},
        {u"CVO.CvUserProcedureSet",
         [](com::IUnknown* o) {
             std::u16string n;
             return com::Ptr<com::IUnknown>(o).As<ICvUserSet>()->GetName(&n);
         },
         MessageResult(1277)},
        {u"CVO.CvFilterEffect",
         [](com::IUnknown* o) {
             com::Variant v;
             return com::Ptr<com::IUnknown>(o).As<ICvEffectRecord>()->GetEffectValue(&v);
         },
         MessageResult(1236)},
    };
    for (const Case& c : cases) {
        auto object = com::Create<com::IUnknown>(c.progId);
        // Stops at the first class that cannot be made, because the call below would otherwise
        // work on a null object.
        ASSERT_TRUE(object) << A(c.progId);
        EXPECT_EQ(c.call(object.Get()), c.expected) << A(c.progId);
    }
}

} // namespace
} // namespace vesk::cvo
