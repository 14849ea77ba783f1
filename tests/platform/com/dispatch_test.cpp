/*
 * Checks calling members of an object by name, with arguments and results passed as variants.
 * Procedures lists its members in a static table, and the tests reach them through CallByName,
 * ReadPropertyByName or a NameBinding, which find a name without regard to case and convert
 * arguments to the parameter types. Failures come back as result codes, and an exception thrown by
 * a member also leaves error information for the thread. The last test covers the name lookup on
 * its own.
 */
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vesk::com;

// A host object called by name, as a procedure set would be.
class Procedures final : public DispatchObject<Procedures, IDispatch> {
  public:
    std::u16string Join(std::u16string a, std::int32_t n, double d) {
        // Recorded on entry, so an empty list proves that a refused call never reached the body.
        calls.push_back(u"Join");
        return a + u"|" + IntegerToText(n) + u"|" + RealToText(d);
    }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    std::int32_t Twice(std::int32_t n) { return 2 * n; }
    // Covers two kinds of exception: 0 throws a standard one with a 150-character message, other
    // values throw a plain integer that carries no text.
    std::int32_t Fail(std::int32_t n) {
        if (n == 0) throw std::runtime_error(std::string(150, 'x'));
        throw n;
    }

    bool enabled = true;
    std::vector<std::u16string> calls;

    static const DispatchTable<Procedures>& Table() {
        // Built on the first call and shared by all instances. An entry holds a name, then method,
        // getter and setter, so Enabled passes null in the method place.
        static const DispatchTable<Procedures> table{
            {u"Join", Bind<&Procedures::Join>},
            {u"Enabled", nullptr, Bind<&Procedures::IsEnabled>, Bind<&Procedures::SetEnabled>},
            {u"Twice", Bind<&Procedures::Twice>},
            {u"Fail", Bind<&Procedures::Fail>},
        };
        return table;
    }
};

TEST(LateBinding, CallsMethodsByNameIgnoringCaseWithConvertedArguments) {
    Ptr<Procedures> p = Make<Procedures>();
    // Text "7" must become an integer and integer 2 a double, which prints as "2" without a
    // fraction.
    const Variant args[] = {Variant(u"a"), Variant(u"7"), Variant(2)};
    Variant result;
    ASSERT_EQ(CallByName(p.Get(), u"jOIN", args, &result), S_OK);
    EXPECT_EQ(result, Variant(u"a|7|2"));
}

TEST(LateBinding, ReadsAPropertyOfAnyObject) {
    Ptr<Procedures> p = Make<Procedures>();
    const std::optional<Variant> enabled = ReadPropertyByName(p.Get(), u"ENABLED");
    ASSERT_TRUE(enabled);
    EXPECT_EQ(*enabled, Variant::Boolean(true));
    EXPECT_FALSE(ReadPropertyByName(p.Get(), u"Missing"));
    // A member that needs arguments is no property.
    EXPECT_FALSE(ReadPropertyByName(p.Get(), u"Twice"));
    EXPECT_FALSE(ReadPropertyByName(nullptr, u"Enabled"));
}

// The argument count picks the accessor: none reads Enabled, one writes it. The integer 0 is
// converted to false for the setter.
TEST(LateBinding, FallsBackToPropertyGetThenPut) {
    Ptr<Procedures> p = Make<Procedures>();
    Variant result;
    ASSERT_EQ(CallByName(p.Get(), u"enabled", {}, &result), S_OK);
    EXPECT_EQ(result, Variant::Boolean(true));
    const Variant off[] = {Variant(0)};
    ASSERT_EQ(CallByName(p.Get(), u"Enabled", off, nullptr), S_OK);
    EXPECT_FALSE(p->enabled);
}

TEST(LateBinding, BadCallsAnswerResultCodesAndCallNothing) {
    Ptr<Procedures> p = Make<Procedures>();
    const Variant one[] = {Variant(1)};
    // The right number of arguments for Join, but "y" cannot become its integer parameter.
    const Variant letters[] = {Variant(u"x"), Variant(u"y"), Variant(u"z")};
    const Variant three[] = {Variant(1), Variant(2), Variant(3)};
    struct Case {
        const char16_t* name;
        std::span<const Variant> args;
        HResult hr;
    } cases[] = {
        {u"Missing", {}, DISP_E_UNKNOWNNAME},       {u"Join", one, DISP_E_BADPARAMCOUNT},
        {u"Join", letters, DISP_E_TYPEMISMATCH},    {u"Twice", three, DISP_E_BADPARAMCOUNT},
        {u"Enabled", three, DISP_E_MEMBERNOTFOUND},
    };
    for (const Case& c : cases) {
        // The preset value shows that a failed call leaves the result alone.
        Variant result(u"kept");
        EXPECT_EQ(CallByName(p.Get(), c.name, c.args, &result), c.hr);
        EXPECT_EQ(result, Variant(u"kept"));
    }
    EXPECT_TRUE(p->calls.empty());
    EXPECT_EQ(CallByName(nullptr, u"Join", {}, nullptr), E_POINTER);
    // The table has four entries, so 99 belongs to no member.
    EXPECT_EQ(p->Invoke(99, InvokeKind::Method, {}, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST(LateBinding, AnExceptionOfAMemberBecomesItsError) {
    Ptr<Procedures> p = Make<Procedures>();
    const Variant zero[] = {Variant(0)};
    const Variant one[] = {Variant(1)};
    EXPECT_EQ(CallByName(p.Get(), u"Fail", zero, nullptr), DISP_E_EXCEPTION);
    auto info = TakeErrorInfo();
    ASSERT_TRUE(info);
    // The description is cut to 100 of the 150 characters.
    EXPECT_EQ(info->description, std::u16string(100, u'x'));
    EXPECT_EQ(CallByName(p.Get(), u"Fail", one, nullptr), DISP_E_EXCEPTION);
    info = TakeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, u"Unknown exception");
}

TEST(LateBinding, BindingCachesTheIdPerClass) {
    Ptr<Procedures> a = Make<Procedures>();
    Ptr<Procedures> b = Make<Procedures>();
    // One binding serves two objects of the same class, so an id remembered from the first must
    // fit the second: 2 * 21 gives 42 both times.
    NameBinding twice(u"TWICE");
    const Variant arg[] = {Variant(21)};
    Variant result;
    ASSERT_EQ(twice.Call(a.Get(), arg, &result), S_OK);
    EXPECT_EQ(result, Variant(42));
    ASSERT_EQ(twice.Call(b.Get(), arg, &result), S_OK);
    EXPECT_EQ(result, Variant(42));
    NameBinding missing(u"Nothing");
    EXPECT_EQ(missing.Call(a.Get(), {}, &result), DISP_E_UNKNOWNNAME);
}

TEST(NameIndex, FindsEveryNameAmongMany) {
    std::vector<std::u16string> storage;
    for (int i = 0; i < 200; ++i)
        storage.push_back(u"Member" + IntegerToText(i));
    storage.push_back(u"Äpfel");
    // The views point into storage, so they are made after the last push_back; growth would move
    // the strings and leave them dangling.
    std::vector<std::u16string_view> names(storage.begin(), storage.end());
    const NameIndex index(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(index.Find(names[i]), static_cast<DispId>(i));
    }
    EXPECT_EQ(index.Find(u"MEMBER17"), 17);
    // Case is ignored beyond ASCII too. Äpfel was added after Member0 to Member199, so its
    // position is 200.
    EXPECT_EQ(index.Find(u"äPFEL"), 200);
    EXPECT_EQ(index.Find(u"Member200"), -1);
}

} // namespace
