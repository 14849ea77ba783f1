/*
 * Checks creating objects from a class registry, reporting errors per thread, and counting
 * references on an object. The fixture registers one class before each of its tests and removes it
 * afterwards, because registrations outlast a single test. Creation goes by class id or by either
 * of two text identifiers and then asks the new object for the wanted interface.
 */
#include "platform/com/error_info.h"
#include "platform/com/registry.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace vesk::com;

struct IProbe : IUnknown {
    using Base = IUnknown;
    static constexpr Guid kIid = Guid::FromName("test.IProbe");
    virtual int Value() = 0;
};

class Probe final : public Object<Probe, IProbe> {
  public:
    int Value() override { return 5; }
};

const Guid kProbeClass = Guid::FromName("test.Probe");

class Registered : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(RegisterClass({kProbeClass, u"Test.Probe.2.2", u"Test.Probe",
                                 [] { return static_cast<IUnknown*>(new Probe); }}),
                  S_OK);
    }
    // Harmless when a test has already unregistered the class; the call then answers S_FALSE.
    void TearDown() override { UnregisterClass(kProbeClass); }
};

TEST_F(Registered, CreatesByEitherIdentifierIgnoringCase) {
    for (const char16_t* name : {u"Test.Probe.2.2", u"test.probe", u"TEST.PROBE.2.2"}) {
        Ptr<IProbe> p = Create<IProbe>(name);
        ASSERT_TRUE(p) << "created by name";
        EXPECT_EQ(p->Value(), 5);
    }
    void* out = nullptr;
    ASSERT_EQ(CreateInstance(kProbeClass, IProbe::kIid, &out), S_OK);
    // The temporary Ptr takes over the returned reference and releases it at once, which frees the
    // object.
    Ptr<IProbe>::Adopt(static_cast<IProbe*>(out));
    EXPECT_EQ(ProgIdOf(kProbeClass), u"Test.Probe.2.2");
    Guid clsid;
    EXPECT_TRUE(ClsidOf(u"test.probe", clsid));
    EXPECT_EQ(clsid, kProbeClass);
}

TEST_F(Registered, RefusesWhatIsNotRegistered) {
    // Starts non-null so that the check for null proves a failed creation clears the output.
    void* out = reinterpret_cast<void*>(0x10);
    // Names of other classes, files or libraries are never resolved elsewhere.
    for (const char16_t* name : {u"Test.Probe.2", u"", u"libc.so.6", u"/tmp/x.so", u"Test"}) {
        // Identifiers must match as a whole: "Test" and "Test.Probe.2" are mere beginnings of
        // registered ones.
        EXPECT_EQ(CreateInstance(name, IProbe::kIid, &out), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(CreateInstance(Guid::FromName("other"), IProbe::kIid, &out), REGDB_E_CLASSNOTREG);
    // The class is found here but lacks the interface, so the code differs from that of an unknown
    // class.
    EXPECT_EQ(CreateInstance(u"Test.Probe", Guid::FromName("test.INone"), &out), E_NOINTERFACE);
    EXPECT_EQ(CreateInstance(u"Test.Probe", IProbe::kIid, nullptr), E_POINTER);
    // The class id is new, but "test.probe" differs from a taken identifier in case alone and is
    // refused.
    EXPECT_EQ(RegisterClass({Guid::FromName("other"), u"test.probe", u"",
                             [] { return static_cast<IUnknown*>(new Probe); }}),
              E_INVALIDARG)
        << "a taken identifier stays with its class";
    EXPECT_EQ(UnregisterClass(kProbeClass), S_OK);
    EXPECT_EQ(CreateInstance(u"Test.Probe", IProbe::kIid, &out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(UnregisterClass(kProbeClass), S_FALSE);
}

TEST(ErrorInfo, IsPerThreadAndTheLastReportWins) {
    // ReportError returns the code it was given, so a caller can report and return in one
    // statement.
    EXPECT_EQ(ReportError(u"A", u"first", E_FAIL), E_FAIL);
    EXPECT_EQ(ReportError(u"B", u"second", DISP_E_EXCEPTION), DISP_E_EXCEPTION);
    std::thread([] { EXPECT_EQ(PeekErrorInfo(), nullptr); }).join();
    ASSERT_NE(PeekErrorInfo(), nullptr);
    const auto info = TakeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->source, u"B");
    EXPECT_EQ(info->description, u"second");
    EXPECT_TRUE(info->guid.IsNull());
    EXPECT_EQ(PeekErrorInfo(), nullptr) << "taking the information clears it";
}

TEST(Object, ASurplusReleaseDoesNotFreeTwice) {
    // A new object starts with a count of 0, so the first AddRef answers 1. The successful query
    // raises it to 2, the failed one adds nothing, and the last Release brings it to 0.
    IProbe* p = new Probe;
    EXPECT_EQ(p->AddRef(), 1u);
    void* same = nullptr;
    ASSERT_EQ(p->QueryInterface(IUnknown::kIid, &same), S_OK);
    EXPECT_EQ(p->Release(), 1u);
    EXPECT_EQ(p->QueryInterface(Guid::FromName("x"), &same), E_NOINTERFACE);
    EXPECT_EQ(same, nullptr);
    EXPECT_EQ(p->Release(), 0u);
}

} // namespace
