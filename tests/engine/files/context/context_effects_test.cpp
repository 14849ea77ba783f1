/*
 * Checks that every graphic effect listed in kCases survives a save and a load of the context. For
 * each case a fresh engine gets the same set of hosts, the effect is tried on them, and the
 * context is saved, loaded into another fresh engine and saved again; the two files must be equal.
 * Counting the keyword in the first file, against a base file saved without the effect, shows that
 * the effect was really written and not lost in both saves alike.
 */
#include "net_support.h"

#include "store/constructors.h"

namespace {

using namespace vesk;
using namespace vesk::testing;

// Selects the argument Build passes for a case: i as a 32-bit integer, d as a double, the text
// u"NULL", or the pattern model Build has just made.
enum class Form { Int, Real, Text, Model };

// Int cases use i and Real cases use d; Text and Model cases use neither. The keyword is searched
// for in the saved file, so it must be the word written for the code.
struct EffectCase {
    int code;
    const char* keyword;
    Form form;
    int i;
    double d;
};

// Every code with an effect line, with a value its attribute takes.
constexpr EffectCase kCases[] = {
    {1000, "FLineColor", Form::Int, 3, 0},         {1001, "FLineStyle", Form::Int, 2, 0},
    {1002, "FLineWidth", Form::Real, 0, 2.5},      {1003, "FMarkerColor", Form::Int, 3, 0},
    {1004, "FMarkerStyle", Form::Int, 2, 0},       {1005, "FMarkerSize", Form::Real, 0, 2.5},
    {1006, "FFillColor", Form::Int, 3, 0},         {1007, "FFillStyle", Form::Int, 1, 0},
    {1008, "FHatchIndex", Form::Int, 2, 0},        {1009, "FTextColor", Form::Int, 3, 0},
    {1010, "FTextSize", Form::Real, 0, 2.5},       {1011, "FTextFont", Form::Int, 2, 0},
    {1012, "FTextAngle", Form::Real, 0, 30.0},     {1013, "FTextPrecision", Form::Int, 2, 0},
    {1014, "FCharExpansion", Form::Real, 0, 1.5},  {1015, "FTextAlignment", Form::Int, 23, 0},
    {1016, "FCharSpacing", Form::Real, 0, 0.5},    {1017, "FTextPath", Form::Int, 1, 0},
    {1018, "FRotation", Form::Real, 0, 45.0},      {1019, "FSymmetry", Form::Int, 2040, 0},
    {1020, "FXYScaling", Form::Real, 0, 1.5},      {1021, "FSymbol", Form::Text, 0, 0},
    {1022, "FDetectability", Form::Int, 0, 0},     {1023, "FVisibility", Form::Int, 0, 0},
    {1024, "FHighlighting", Form::Int, 1, 0},      {1025, "FPriority", Form::Int, 9, 0},
    {1030, "FPatternModel", Form::Model, 0, 0},    {1031, "FArrowMode", Form::Int, 2048, 0},
    {1126, "FSeparator", Form::Int, 'x', 0},       {1127, "FInterlineSpacing", Form::Real, 0, 1.5},
    {1173, "FSelectability", Form::Int, 0, 0},     {1174, "FMobility", Form::Int, 0, 0},
    {1175, "FResizing", Form::Int, 0, 0},          {1186, "FFrameVisibility", Form::Int, 1, 0},
    {1187, "FFrameFillColor", Form::Int, 3, 0},    {1188, "FFrameLineColor", Form::Int, 3, 0},
    {1189, "FFrameFillStyle", Form::Int, 1, 0},    {1190, "FFrameLineStyle", Form::Int, 2, 0},
    {1191, "FFrameLineWidth", Form::Real, 0, 2.5}, {1192, "FFrameHatchIndex", Form::Int, 2, 0},
    {1193, "FXScaling", Form::Real, 0, 1.5},       {1194, "FYScaling", Form::Real, 0, 1.5},
};

class ContextEffects : public NetFileTest {
  protected:
    // ASSERT_EQ returns from this helper only, so a failed open is recorded but the calling test
    // runs on. No net is made, as the hosts built here need none.
    void Reopen() {
        FCloseVesk();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
    }

    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // A node group, a flag model and a discrete property with one value, then the case's
    // effect on each host that takes it; the number of hosts that took it.
    int Build(const EffectCase* c) {
        void* model = FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"dots", 0);
        void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"g", 0);
        void* flags = FCreateFlagModel(FObjectName, u"f", 0);
        void* p = FCreateProperty(group, F_DISCRETE, 1, FObjectName, u"p", 0);
        FAddDiscreteFilter(p, 1, FDiscreteFilter, u"one", 1, 0);
        Record* legend = RecCreateLEGENDE();
        RecSetInt(legend, A_LEGENDE_NUM, 2);
        EXPECT_EQ(FErrorCode, 0);
        // Without a case the hosts stay bare, which gives the base file its keyword counts.
        if (c == nullptr) return 0;
        int taken = 0;
        // Reads the error code of the call just before it, so it must directly follow that call;
        // the comma operator keeps the order. A host may refuse a code, and that is not a failure
        // here, it is just not counted.
        const auto took = [&] {
            if (FErrorCode == 0) ++taken;
        };
        const std::int32_t i = c->i;
        const double d = c->d;
        const FChar* s = u"NULL";
        switch (c->form) {
        case Form::Int:
            FSetGroupAttribute(group, c->code, i), took();
            FSetSubsymbolGroupAttribute(group, u"NULL", u"hub", c->code, i), took();
            FSetFlagModelAttribute(flags, c->code, i, 0), took();
            FSetDiscreteFilterAttribute(p, 1, FGraphicEffect, c->code, i, 0), took();
            FSetDiscreteFilterAttribute(p, 1, FSubGraphicEffect, u"NULL", u"hub", c->code, i, 0),
                took();
            // A legend's effect goes to the legend file, not here.
            FSetDiscreteFilterAttribute(p, 1, FLegendGraphicEffect, legend, c->code, i + 1, 0);
            // The value type of the direct property follows the form: 1 for integers, 2 for reals,
            // 3 for text, and 1 again for a pattern model.
            FCreateProperty(group, F_DIRECT, 1, FGraphicEffect, c->code, 0), took();
            FCreateProperty(group, F_DIRECT, 1, FSubGraphicEffect, u"NULL", u"hub", c->code, 0),
                took();
            break;
        case Form::Real:
            FSetGroupAttribute(group, c->code, d), took();
            FSetSubsymbolGroupAttribute(group, u"NULL", u"hub", c->code, d), took();
            FSetFlagModelAttribute(flags, c->code, d, 0), took();
            FSetDiscreteFilterAttribute(p, 1, FGraphicEffect, c->code, d, 0), took();
            FSetDiscreteFilterAttribute(p, 1, FSubGraphicEffect, u"NULL", u"hub", c->code, d, 0),
                took();
            FSetDiscreteFilterAttribute(p, 1, FLegendGraphicEffect, legend, c->code, d + 1, 0);
            FCreateProperty(group, F_DIRECT, 2, FGraphicEffect, c->code, 0), took();
            FCreateProperty(group, F_DIRECT, 2, FSubGraphicEffect, u"NULL", u"hub", c->code, 0),
                took();
            break;
        case Form::Text:
            FSetDiscreteFilterAttribute(p, 1, FGraphicEffect, c->code, s, 0), took();
            FCreateProperty(group, F_DIRECT, 3, FGraphicEffect, c->code, 0), took();
            break;
        case Form::Model:
            FSetGroupAttribute(group, c->code, model), took();
            FSetDiscreteFilterAttribute(p, 1, FGraphicEffect, c->code, model, 0), took();
            FCreateProperty(group, F_DIRECT, 1, FGraphicEffect, c->code, 0), took();
            break;
        }
        return taken;
    }
};

TEST_F(ContextEffects, EveryEffectCodeIsWrittenAndReadBack) {
    Build(nullptr);
    FSaveContext(u"base.CTX", 0, 0);
    const std::string base = Saved("base.CTX");
    for (const EffectCase& c : kCases) {
        SCOPED_TRACE(c.keyword);
        // Each turn needs an empty engine, since Build makes its objects under the same names
        // every time.
        Reopen();
        const int taken = Build(&c);
        EXPECT_GT(taken, 0);
        FSaveContext(u"one.CTX", 0, 0);
        ASSERT_EQ(FErrorCode, 0);
        const std::string first = Saved("one.CTX");
        // One more line per host that took the effect, beside what the empty hosts write (the
        // group's and flag model's priority lines are always there).
        const int always = c.code == FPriority ? 2 : 0;
        // A priority set on the group or the flag model changes a line that is already there
        // instead of adding one. If all seven hosts take FPriority, the base count of 2 must grow
        // to at least 2 + 7 - 2 = 7.
        EXPECT_GE(Count(first, c.keyword), Count(base, c.keyword) + taken - always) << first;
        // The legend's line colour (4) stays out of the context.
        if (c.code == FLineColor) {
            // Build gives the legend i + 1, so for this case the hosts have 3 and a 4 could only
            // come from the legend.
            EXPECT_EQ(first.find("FLineColor\t4"), std::string::npos);
        }
        Reopen();
        FLoadContext(u"one");
        ASSERT_EQ(FErrorCode, 0) << ErrorFile() << first;
        FSaveContext(u"two.CTX", 0, 0);
        // An effect that was written but not read back would be missing from this second file.
        EXPECT_EQ(Saved("two.CTX"), first);
    }
}

} // namespace
