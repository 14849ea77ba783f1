/*
 * Drives the flag and pattern model objects against models made in the engine. Values go in
 * through the object and are read back through it or straight from the engine handle, so what was
 * really written can be checked. Failing calls return a result code and leave a description, which
 * LastError takes away, so it has to be read right after the call it belongs to. The last tests
 * reach the members by name and go through objects that hold no live model.
 */
#include "cvo/errors.h"
#include "effects_fixture.h"
#include "models.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"

#include <gtest/gtest.h>

#include <functional>

namespace vesk::cvo {
namespace {

// Holds one flag model and one pattern model, each both as engine handle and as the object wrapped
// around it. The two see the same model, so a test can write through one and read through the
// other.
class ModelsTest : public EffectsFixture {
  protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        flagHandle = FCreateFlagModel(FObjectName, F(u"alarm"), 0);
        patternHandle = FCreatePatternModel(1109, F(u">"), FObjectName, F(u"arrow"), 0);
        flag = NewFlagModelObject(flagHandle);
        pattern = NewPatternModelObject(patternHandle);
        ASSERT_TRUE(flag && pattern);
    }

    double FlagReal(std::int32_t code) {
        com::Variant v;
        EXPECT_EQ(flag->GetEffect(code, &v), com::S_OK) << LastError();
        return v.RealValue();
    }
    // The engine's own positioning attribute of the pattern model: (kind, numbers).
    static std::string Positioning(void* model) {
        std::string out;
        // The order is mode, items, spacing and shift, with a blank after each. The kind starts at
        // -1, so an attribute the engine does not answer prints as a dash. std::to_string writes
        // reals with six decimals, which is why 0.5 is expected as 0.500000.
        for (std::int32_t code : {1087, 1088, 1089, 1094}) {
            FEventParameter v{};
            v.kind = -1;
            FGetPatternModelAttribute(model, code, &v);
            out += v.kind == 1   ? std::to_string(v.integer)
                   : v.kind == 2 ? std::to_string(v.real)
                                 : std::string("-");
            out += " ";
        }
        return out;
    }

    void* flagHandle = nullptr;
    void* patternHandle = nullptr;
    com::Ptr<ICvFlagModel> flag;
    com::Ptr<ICvPatternModel> pattern;
};

TEST_F(ModelsTest, EffectsMoveAsTheirClassAndRefuseBadValues) {
    // The 99 and the 1 below are values the calls would not give here, so it shows whether they
    // were written.
    com::Variant v(std::int32_t(99));
    std::int16_t set = 1;
    // Never set: the read fails and leaves the value alone; the test says 0.
    EXPECT_EQ(flag->GetEffect(FLineStyle, &v), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Effect not set");
    EXPECT_EQ(v, com::Variant(std::int32_t(99)));
    ASSERT_EQ(flag->IsEffectSet(FLineStyle, &set), com::S_OK);
    EXPECT_EQ(set, 0);

    // A number in a text converts; the set attribute tests -1, not 1.
    ASSERT_EQ(flag->SetEffect(FLineStyle, com::Variant(std::u16string(u"3"))), com::S_OK);
    ASSERT_EQ(flag->GetEffect(FLineStyle, &v), com::S_OK);
    EXPECT_EQ(v, com::Variant(std::int32_t(3)));
    ASSERT_EQ(flag->IsEffectSet(FLineStyle, &set), com::S_OK);
    EXPECT_EQ(set, -1);

    struct Bad {
        std::int32_t code;
        com::Variant value;
        const char* error;
    };
    // The error depends on what is wrong: for the line style, 6 is a number outside the allowed
    // ones, while dashed cannot become a number.
    const Bad bad[] = {
        {FLineStyle, com::Variant(std::int32_t(6)), "Invalid value"},
        {FLineStyle, com::Variant(std::u16string(u"dashed")), "Type and value incompatible"},
        {1093, com::Variant(1.5), "Invalid value"},
        {FSymbol, com::Variant(std::u16string(u"a\"b")), "Invalid value"},
        // Another class's own code, and a code no flag model carries.
        {2000, com::Variant(std::int32_t(1)), "Effect not implemented"},
        {1031, com::Variant(std::int32_t(2046)), "Effect not implemented"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.code);
        EXPECT_EQ(flag->SetEffect(b.code, b.value), com::DISP_E_EXCEPTION);
        EXPECT_EQ(LastError(), b.error);
    }
    // The line style is still the 3 set before, so none of the refused writes reached the model.
    ASSERT_EQ(flag->GetEffect(FLineStyle, &v), com::S_OK);
    EXPECT_EQ(v, com::Variant(std::int32_t(3)));

    // A real code given an integer keeps a real.
    ASSERT_EQ(flag->SetEffect(FLineWidth, com::Variant(std::int32_t(2))), com::S_OK);
    // The integer 2 is converted on the way in and comes back as the real 2.0, because the code
    // decides the type and not the caller.
    ASSERT_EQ(flag->GetEffect(FLineWidth, &v), com::S_OK);
    EXPECT_EQ(v, com::Variant(2.0));

    // Removing goes back to no setting, and removing twice changes nothing.
    EXPECT_EQ(flag->RemoveEffect(FLineStyle), com::S_OK);
    EXPECT_EQ(flag->RemoveEffect(FLineStyle), com::S_OK);
    ASSERT_EQ(flag->IsEffectSet(FLineStyle, &set), com::S_OK);
    EXPECT_EQ(set, 0);
}

TEST_F(ModelsTest, FlagShiftsAreWrittenInPairs) {
    // Without a shift, the other number of the pair takes its default.
    ASSERT_EQ(flag->SetEffect(1095, com::Variant(0.0)), com::S_OK);
    EXPECT_NEAR(FlagReal(1094), 1.0, 1e-9);
    // A fresh model is needed, since the first one now has a shift and would keep its other
    // number.
    void* other = FCreateFlagModel(FObjectName, F(u"other"), 0);
    ASSERT_EQ(NewFlagModelObject(other)->SetEffect(FXShift, com::Variant(2.0)), com::S_OK);
    FEventParameter y{};
    // Read straight from the engine, to show that the y was written along with the x and is not
    // filled in by the object when it reads.
    FGetFlagModelAttribute(other, FYShift, &y);
    EXPECT_DOUBLE_EQ(y.real, 1.0);

    ASSERT_EQ(flag->SetEffect(FXShift, com::Variant(3.0)), com::S_OK);
    ASSERT_EQ(flag->SetEffect(FYShift, com::Variant(4.0)), com::S_OK);
    // Changing x from 3 to 2.5 must read the y of 4 first and write it back with the new x.
    ASSERT_EQ(flag->SetEffect(FXShift, com::Variant(2.5)), com::S_OK);
    EXPECT_DOUBLE_EQ(FlagReal(FXShift), 2.5);
    EXPECT_DOUBLE_EQ(FlagReal(FYShift), 4.0);

    // The polar pair is the same shift seen another way: the angle keeps the distance.
    ASSERT_EQ(flag->SetEffect(1094, com::Variant(2.0)), com::S_OK);
    // A distance of 2 at 90 degrees is x = 2 * cos 90 = 0 and y = 2 * sin 90 = 2. The conversion
    // rounds, hence the tolerances.
    ASSERT_EQ(flag->SetEffect(1095, com::Variant(90.0)), com::S_OK);
    EXPECT_NEAR(FlagReal(1094), 2.0, 1e-9);
    EXPECT_NEAR(FlagReal(1095), 90.0, 1e-9);
    EXPECT_NEAR(FlagReal(FXShift), 0.0, 1e-9);
    EXPECT_NEAR(FlagReal(FYShift), 2.0, 1e-9);

    // A text that is no number is refused before the pair is written, so the angle stays at 90.
    EXPECT_EQ(flag->SetEffect(1095, com::Variant(std::u16string(u"north"))), MessageResult(1224));
    EXPECT_NEAR(FlagReal(1095), 90.0, 1e-9);
}

TEST_F(ModelsTest, PatternPositioningFollowsItsMode) {
    struct Step {
        std::int32_t code;
        com::Variant value;
        const char* after; // mode, items, spacing, shift as the engine reads them
    };
    // The steps build on one another and cannot be reordered. Mode 2068 takes spacing and shift
    // but not items, so the 4 leaves items at 1; under mode 2067 the same 4 is written, while the
    // shift of 9 is not and 30 stays.
    const Step steps[] = {
        {1087, com::Variant(std::int32_t(2048)), "2048 1 0.500000 0.000000 "},
        // In origin mode the numbers are not the mode's: nothing is written.
        {1088, com::Variant(std::int32_t(5)), "2048 1 0.500000 0.000000 "},
        {1094, com::Variant(7.0), "2048 1 0.500000 0.000000 "},
        {1089, com::Variant(3.0), "2048 1 0.500000 0.000000 "},
        // An unknown mode writes nothing.
        {1087, com::Variant(std::int32_t(9999)), "2048 1 0.500000 0.000000 "},
        // Switching keeps the numbers the new mode carries.
        {1087, com::Variant(std::int32_t(2068)), "2068 1 0.500000 0.000000 "},
        {1089, com::Variant(0.25), "2068 1 0.250000 0.000000 "},
        {1094, com::Variant(30.0), "2068 1 0.250000 30.000000 "},
        {1088, com::Variant(std::int32_t(4)), "2068 1 0.250000 30.000000 "},
        {1087, com::Variant(std::int32_t(2067)), "2067 1 0.250000 30.000000 "},
        {1088, com::Variant(std::int32_t(4)), "2067 4 0.250000 30.000000 "},
        {1094, com::Variant(9.0), "2067 4 0.250000 30.000000 "},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        // A step that writes nothing succeeds too, so the engine's own numbers are what tells the
        // difference.
        ASSERT_EQ(pattern->SetEffect(s.code, s.value), com::S_OK) << LastError();
        EXPECT_EQ(Positioning(patternHandle), s.after);
    }
    // A value of the wrong type is an error, unlike a number the mode has no use for, and the
    // positioning is left as it was.
    EXPECT_EQ(pattern->SetEffect(1089, com::Variant(std::u16string(u"wide"))),
              com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Type and value incompatible");
    EXPECT_EQ(Positioning(patternHandle), "2067 4 0.250000 30.000000 ");
}

TEST_F(ModelsTest, NamesAndTypes) {
    std::u16string name;
    ASSERT_EQ(pattern->GetName(&name), com::S_OK);
    EXPECT_EQ(name, u"arrow");
    // The # is not allowed in a name, and the result code carries the matching description.
    EXPECT_EQ(pattern->PutName(u"a#b"), MessageResult(1321));
    EXPECT_EQ(LastError(), "Invalid identifier");
    ASSERT_EQ(flag->PutName(u"siren"), com::S_OK);
    ASSERT_EQ(flag->GetName(&name), com::S_OK);
    EXPECT_EQ(name, u"siren");
    EXPECT_EQ(flag->GetName(nullptr), com::E_POINTER);

    std::int32_t type = 0;
    ASSERT_EQ(pattern->GetType(&type), com::S_OK);
    EXPECT_EQ(type, 1109);
    // The type is the first argument the model was created with: 1109 for the model of the
    // fixture, 1021 for this one.
    void* symbolModel = FCreatePatternModel(1021, F(u"arrowhead"), FObjectName, F(u"sym"), 0);
    ASSERT_EQ(NewPatternModelObject(symbolModel)->GetType(&type), com::S_OK);
    EXPECT_EQ(type, 1021);
}

// Hosts that bind late reach the same members by name, failures included.
TEST_F(ModelsTest, MembersAnswerByName) {
    auto late = com::Ptr<ICvPatternModel>(pattern).As<com::IDispatch>();
    ASSERT_TRUE(late);
    com::Variant result;
    const com::Variant code{std::int32_t{FLineColor}};
    const com::Variant five{std::int32_t{5}};
    const com::Variant set[] = {code, five};
    // The name is written with a small s on purpose: members are found without regard to case.
    ASSERT_EQ(com::CallByName(late.Get(), u"setEffect", set, nullptr), com::S_OK);
    ASSERT_EQ(com::CallByName(late.Get(), u"GetEffect", std::span(&code, 1), &result), com::S_OK);
    EXPECT_EQ(result, five);
    ASSERT_EQ(com::CallByName(late.Get(), u"IsEffectSet", std::span(&code, 1), &result), com::S_OK);
    // The flag that is -1 in a direct call arrives as a Boolean variant here.
    EXPECT_EQ(result, com::Variant::Boolean(true));
    ASSERT_EQ(com::CallByName(late.Get(), u"Name", {}, &result), com::S_OK);
    EXPECT_EQ(result, com::Variant(std::u16string(u"arrow")));
    ASSERT_EQ(com::CallByName(late.Get(), u"Type", {}, &result), com::S_OK);
    EXPECT_EQ(result, com::Variant(std::int32_t(1109)));
    const com::Variant bad[] = {code, com::Variant(std::int32_t(-4))};
    // The member's own failure comes through the call by name, and its description can still be
    // read afterwards.
    EXPECT_EQ(com::CallByName(late.Get(), u"SetEffect", bad, nullptr), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Invalid value");
    auto flagLate = com::Ptr<ICvFlagModel>(flag).As<com::IDispatch>();
    ASSERT_EQ(com::CallByName(flagLate.Get(), u"Delete", {}, nullptr), com::S_OK);
    // The object outlives the model it deleted, and its members then report that the model is
    // gone.
    EXPECT_EQ(com::CallByName(flagLate.Get(), u"Name", {}, &result), MessageResult(1263));
    com::DispId id;
    // Flag models have no Type member, unlike pattern models. The lookup of the name fails by
    // itself, so the deletion above plays no part in it.
    EXPECT_EQ(flagLate->GetIdOfName(u"Type", &id), com::DISP_E_UNKNOWNNAME);
}

// A model made by class holds none, and a deleted one is not reached again.
TEST_F(ModelsTest, WithoutALiveModelEveryMemberFails) {
    // Deleting through the objects leaves them without a model, the same state as the two created
    // by class name below.
    ASSERT_EQ(flag->Delete(), com::S_OK);
    ASSERT_EQ(pattern->Delete(), com::S_OK);
    auto emptyFlag = com::Create<ICvFlagModel>(u"CVO.CvFlagModel");
    auto emptyPattern = com::Create<ICvPatternModel>(u"CVO.CvPatternModel.2.2");
    ASSERT_TRUE(emptyFlag && emptyPattern);

    for (ICvFlagModel* f : {flag.Get(), emptyFlag.Get()}) {
        std::u16string name;
        com::Variant v;
        std::int16_t set;
        // The effect is set twice because a shift takes the path that reads and writes a pair, and
        // both paths must notice the missing model.
        const std::function<com::HResult()> calls[] = {
            [&] { return f->GetName(&name); },
            [&] { return f->PutName(u"x"); },
            [&] { return f->GetEffect(FLineColor, &v); },
            [&] { return f->SetEffect(FLineColor, com::Variant(std::int32_t(1))); },
            [&] { return f->SetEffect(FXShift, com::Variant(1.0)); },
            [&] { return f->RemoveEffect(FLineColor); },
            [&] { return f->IsEffectSet(FLineColor, &set); },
            [&] { return f->Delete(); },
        };
        for (const auto& call : calls) {
            // Reading the description takes it away, so each call has to leave its own for the
            // next check to pass.
            EXPECT_EQ(call(), MessageResult(1263));
            EXPECT_EQ(LastError(), "Flag model not found");
        }
    }
    for (ICvPatternModel* p : {pattern.Get(), emptyPattern.Get()}) {
        std::int32_t type;
        // Code 1087 goes through the positioning path and the line colour through the common one,
        // and both give the same failure. It has its own number and text, apart from those of flag
        // models.
        const std::function<com::HResult()> calls[] = {
            [&] { return p->GetType(&type); },
            [&] { return p->SetEffect(1087, com::Variant(std::int32_t(2068))); },
            [&] { return p->SetEffect(FLineColor, com::Variant(std::int32_t(1))); },
            [&] { return p->Delete(); },
        };
        for (const auto& call : calls) {
            EXPECT_EQ(call(), MessageResult(1222));
            EXPECT_EQ(LastError(), "Pattern model not found");
        }
    }
}

} // namespace
} // namespace vesk::cvo
