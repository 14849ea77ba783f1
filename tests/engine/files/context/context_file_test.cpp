/*
 * Writes the engine's context (pattern models, groups, flag models, properties and flags) to a
 * text file and reads it back. BuildContext makes one known context whose saved text must equal
 * kGolden; a fresh engine then loads that file and must save the same text again. In it a
 * definition stands before the lines that refer to it, so a name can be resolved when it is met.
 * The other tests cover saves that fail and keep the old file, loads that stop at a bad line,
 * alternative spellings and an empty context.
 */
#include "net_support.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace vesk;
using namespace vesk::testing;

class ContextFile : public NetFileTest {
  protected:
    // A pattern model; a link group carrying it; a node group with a subsymbol effect; a flag
    // model put on the node group with no line attributes; a discrete string property with
    // three values, notes and a disabled value; a bounded real property; a direct property on
    // the line width.
    void BuildContext() {
        // The objects get fixed numbers, 4 to 10, because the numbers are written to the file and
        // kGolden compares it character by character.
        void* arrow = FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"arrow", FObjectNumber, 4,
                                          FLineColor, 2, FMarkerSize, 1.5, 0);
        FSetPatternModelAttribute(arrow, FLinkDrawMode, F_DISCONTINUOUS, FAbsoluteSpacing, 2.0, 0.5,
                                  0);
        void* pipes =
            FCreateGroup(F_LINK_TYPE, FObjectName, u"pipes", FObjectNumber, 5, FLineWidth, 1.5, 0);
        // Needs the model made above: the group's line in the file refers to it by name, as
        // PATTERN_MODEL("arrow").
        FSetGroupAttribute(pipes, FPatternModel, arrow);
        FSetGroupAttribute(pipes, FArrowMode, F_EXTREMITY);
        void* pumps = FCreateGroup(F_NODE_TYPE, FObjectName, u"pumps", FObjectNumber, 6, FNotes,
                                   u"all pumps", FFillColor, 3, 0);
        FSetSubsymbolGroupAttribute(pumps, u"NULL", u"rotor", FFillColor, 4);
        void* tag = FCreateFlagModel(FObjectName, u"tag", FObjectNumber, 7, FXYShift, 0.0, 10.0,
                                     FPositionOnSegment, 0.5, 0);
        FCreateFlag(tag, 2056, pumps, 0);
        void* state = FCreateProperty(pumps, F_DISCRETE, 3, FObjectName, u"state", FObjectNumber, 8,
                                      FNotes, u"pump state", 0);
        FAddDiscreteFilter(state, 1, FDiscreteFilter, u"on", u"ON", 0);
        FAddDiscreteFilter(state, 2, FDiscreteFilter, u"off", u"OFF", 0);
        FAddDiscreteFilter(state, 3, FDiscreteFilter, u"broken", u"KO", 0);
        // Each of the three values differs in one way: the first has notes, the second an effect,
        // the third is disabled. In the file each of these is an extra line indented below its own
        // filter.
        FSetDiscreteFilterAttribute(state, 1, FNotes, u"running", 0);
        FSetDiscreteFilterAttribute(state, 2, FGraphicEffect, FFillColor, 2, 0);
        FDisableDiscreteFilter(state, 3);
        void* flow = FCreateProperty(pipes, F_BOUNDED, 2, FObjectName, u"flow", FObjectNumber, 9,
                                     FLabelDisplayMode, F_FILTER_NAME, 0);
        // The ranges meet at 1.5, the upper bound of low and the lower bound of high. Only high
        // has an effect, so its line must not end up under low.
        FAddBoundedFilter(flow, 1, FBoundedFilter, u"low", 0.0, 1.5, 0);
        FAddBoundedFilter(flow, 2, FBoundedFilter, u"high", 1.5, 9.25, 0);
        FSetBoundedFilterAttribute(flow, 2, FGraphicEffect, FLineColor, 1, 0);
        // The value type 2 is written as F_FLOAT and goes with the line width, which is a real
        // number.
        FCreateProperty(pipes, F_DIRECT, 2, FGraphicEffect, FLineWidth, FObjectName, u"width",
                        FObjectNumber, 10, 0);
    }

    // A fresh engine, as a later session finds it.
    void Reopen() {
        // Closing the engine drops the old net, so net_ is replaced and made current again; the
        // pointer from before must not be used afterwards.
        FCloseVesk();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        net_ = static_cast<Record*>(FCreateNet(FObjectName, u"main", 0));
        FSetCurrentNet(net_);
    }

    // Both arguments must name the same file: the engine takes the path as UTF-16, the reading
    // helper as a narrow string. No key type is passed, and the file then says F_NAME.
    static std::string SaveAs(const char16_t* path, const std::string& utf8Path) {
        FSaveContext(path, 0, 0);
        EXPECT_EQ(FErrorCode, 0);
        return Saved(utf8Path);
    }
};

// The context of BuildContext, written by name.
const char* const kGolden = "FVERSION 610\n"
                            "FKeyType\tF_NAME\n"
                            "\n"
                            "BEGIN_PATTERN_MODEL\n"
                            "\tFSymbol\t\t\"NULL\"\n"
                            "\tFObjectNumber\t\t4\n"
                            "\tFObjectName\t\t\"arrow\"\n"
                            "\tFLinkDrawMode\t\tF_DISCONTINUOUS\n"
                            "\tFAbsoluteSpacing    2.000000    0.500000\n"
                            "\tFLineColor   2\n"
                            "\tFMarkerSize   1.500000\n"
                            "END_PATTERN_MODEL\n"
                            "\n"
                            "BEGIN_GROUP\n"
                            "\tFGroupObjectType\tF_LINK\n"
                            "\tFObjectNumber\t5\n"
                            "\tFObjectName\t\"pipes\"\n"
                            "\tFPatternModel\tPATTERN_MODEL(\"arrow\")\n"
                            "\tFArrowMode\tF_EXTREMITY\n"
                            "\tFPriority\t101\n"
                            "\tFLineWidth\t1.500000\n"
                            "END_GROUP\n"
                            "\n"
                            "BEGIN_GROUP\n"
                            "\tFGroupObjectType\tF_NODE\n"
                            "\tFObjectNumber\t6\n"
                            "\tFObjectName\t\"pumps\"\n"
                            "\tFNotes\t\"all pumps\"\n"
                            "\tFPriority\t201\n"
                            "\tFFillColor\t3\n"
                            "\tFSubGraphicEffect  \"NULL\"   \"rotor\" \tFFillColor\t4\n"
                            "END_GROUP\n"
                            "\n"
                            "BEGIN_FLAG_MODEL\n"
                            "\tFObjectNumber\t7\n"
                            "\tFObjectName\t\"tag\"\n"
                            "\tFXYShift    0.000000    10.000000\n"
                            "\tFPositionOnSegment    0.500000\n"
                            "\tFPriority\t301\n"
                            "END_FLAG_MODEL\n"
                            "\n"
                            "BEGIN_PROPERTY\n"
                            "\tFGroup\tGROUP(\"pumps\")\n"
                            "\tFPropertyType\tF_DISCRETE\n"
                            "\tFValueType\tF_STRING\n"
                            "\tFObjectNumber\t8\n"
                            "\tFObjectName\t\"state\"\n"
                            "\tFNotes\t\"pump state\"\n"
                            "\tFLabelDisplayMode\tF_PROPERTY_VALUE\n"
                            "\tFLabelPort\t0\n"
                            "\tFLabelPosition\tF_ABOVE\n"
                            "\tFDiscreteFilter   \"on\"   \"ON\"\n"
                            "\t\tFNotes\t\"running\"\n"
                            "\tFDiscreteFilter   \"off\"   \"OFF\"\n"
                            "\t\tFGraphicEffect\tFFillColor\t2\n"
                            "\tFDiscreteFilter   \"broken\"   \"KO\"\n"
                            "\t\tFFilterStatus\tF_DISABLED\n"
                            "END_PROPERTY\n"
                            "\n"
                            "BEGIN_PROPERTY\n"
                            "\tFGroup\tGROUP(\"pipes\")\n"
                            "\tFPropertyType\tF_BOUNDED\n"
                            "\tFValueType\tF_FLOAT\n"
                            "\tFObjectNumber\t9\n"
                            "\tFObjectName\t\"flow\"\n"
                            "\tFLabelDisplayMode\tF_FILTER_NAME\n"
                            "\tFLabelPort\t0\n"
                            "\tFLabelPosition\tF_ABOVE\n"
                            "\tFBoundedFilter   \"low\"   0.000000    1.500000\n"
                            "\tFBoundedFilter   \"high\"   1.500000    9.250000\n"
                            "\t\tFGraphicEffect\tFLineColor\t1\n"
                            "END_PROPERTY\n"
                            "\n"
                            "BEGIN_PROPERTY\n"
                            "\tFGroup\tGROUP(\"pipes\")\n"
                            "\tFPropertyType\tF_DIRECT\n"
                            "\tFValueType\tF_FLOAT\n"
                            "\tFGraphicEffect\tFLineWidth\n"
                            "\tFObjectNumber\t10\n"
                            "\tFObjectName\t\"width\"\n"
                            "\tFLegendVisibility\tF_INVISIBLE\n"
                            "\tFLabelDisplayMode\tF_DISABLED\n"
                            "\tFLabelPort\t0\n"
                            "\tFLabelPosition\tF_ABOVE\n"
                            "END_PROPERTY\n"
                            "\n"
                            "BEGIN_FLAG_CREATION\n"
                            "\tFLAG_MODEL(\"tag\")\tGROUP(\"pumps\")\n"
                            "\tFPoleCreationMode\tF_STANDARD\n"
                            "\tFDetectability\t\tF_DETECTABLE\n"
                            "\tFVisibility\t\tF_VISIBLE\n"
                            "\tFPriority\t\t50\n"
                            "\tFHighlighting\t\tF_NOT_HIGHLIGHTED\n"
                            "END_FLAG_CREATION\n"
                            "\n";

// Comparing with kGolden fixes the format itself; comparing the second save with the first shows
// that the load missed nothing the format holds. Neither check would do alone, as a setting lost
// by the writer would be absent from both saves.
TEST_F(ContextFile, AContextIsWrittenAndReadBackWhole) {
    BuildContext();
    ASSERT_EQ(FErrorCode, 0);
    const std::string first = SaveAs(u"plant.CTX", "plant.CTX");
    EXPECT_EQ(first, kGolden);

    Reopen();
    FLoadContext(u"plant");
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    // The journal holds the load, not the calls it made.
    const std::string journal = ErrorFile();
    // BuildContext called FCreateGroup before the engine was reopened, so the name must not appear
    // in what is read here unless the load put it there.
    EXPECT_NE(journal.find("FLoadContext("), std::string::npos) << journal;
    EXPECT_EQ(journal.find("FCreateGroup("), std::string::npos) << journal;
    // Everything written comes back: the same file again.
    EXPECT_EQ(SaveAs(u"again.CTX", "again.CTX"), first);

    // A few settings read through the interface.
    void* pumps = FGetObjectByName(F_GROUP_TYPE, u"pumps");
    void* pipes = FGetObjectByName(F_GROUP_TYPE, u"pipes");
    void* arrow = FGetObjectByName(F_PATTERN_MODEL_TYPE, u"arrow");
    void* state = FGetObjectByName(F_PROPERTY_TYPE, u"state");
    void* flow = FGetObjectByName(F_PROPERTY_TYPE, u"flow");
    void* width = FGetObjectByName(F_PROPERTY_TYPE, u"width");
    // Stops the test here if an object is missing, before the null pointer is passed to the calls
    // below.
    ASSERT_TRUE(pumps && pipes && arrow && state && flow && width);
    FEventParameter v{};
    FGetGroupAttribute(pipes, FPatternModel, &v);
    EXPECT_EQ(v.object, arrow);
    FGetGroupAttribute(pipes, FArrowMode, &v);
    EXPECT_EQ(v.integer, F_EXTREMITY);
    EXPECT_EQ(FGetNumberOfFilters(state), 3);
    FGetDiscreteFilterAttribute(state, 1, &v, FNotes, 0);
    // Wrapped in a string so that the characters are compared, not the addresses.
    EXPECT_EQ(std::u16string(v.text), u"running");
    FGetDiscreteFilterAttribute(state, 3, &v, 1165, 0);
    EXPECT_EQ(v.integer, 0);
    FGetBoundedFilterAttribute(flow, 2, &v, 1062, 0);
    // 9.25 is the upper bound BuildContext gave to high, the second filter; filters count from 1.
    EXPECT_DOUBLE_EQ(v.real, 9.25);
    FGetPropertyAttribute(flow, FLabelDisplayMode, &v);
    EXPECT_EQ(v.integer, F_FILTER_NAME);
    FGetPropertyAttribute(width, FGraphicEffect, &v);
    EXPECT_EQ(v.integer, FLineWidth);
}

// The group has a name but no number. Saving with key type 2083 therefore fails with 1502, and the
// file already there must still read "old", which means it may not be emptied before the save is
// known to succeed. The same call with 2082 replaces it.
TEST_F(ContextFile, AnObjectWithoutItsKeyStopsTheSaveAndKeepsTheOldFile) {
    FCreateGroup(F_NODE_TYPE, FObjectName, u"named only", 0);
    std::ofstream("old.CTX", std::ios::binary) << "old";
    FSaveContext(u"old.CTX", 0, FKeyType, 2083, 0);
    EXPECT_EQ(FErrorCode, 1502);
    EXPECT_EQ(Raw("old.CTX"), "old");
    // By name it goes through.
    FSaveContext(u"old.CTX", 0, FKeyType, 2082, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_NE(Saved("old.CTX").find("\tFObjectName\t\"named only\""), std::string::npos);
}

// Names are written between double quotes, and a quote inside one would end it early: this name
// would be read back as just "the ". The save is refused with 1502 instead, again without touching
// the old file.
TEST_F(ContextFile, ANameHoldingADoubleQuoteStopsTheSaveAndKeepsTheOldFile) {
    FCreateGroup(F_NODE_TYPE, FObjectName, u"the \"main\" ones", 0);
    std::ofstream("old.CTX", std::ios::binary) << "old";
    FSaveContext(u"old.CTX", 0, FKeyType, 2082, 0);
    EXPECT_EQ(FErrorCode, 1502);
    EXPECT_EQ(Raw("old.CTX"), "old");
}

// Each case breaks one rule: an integer where a real is due, a real where an integer is due, a
// constant that is no text alignment, and an unknown keyword. The load must stop with 1506 and
// report the file and line.
TEST_F(ContextFile, BadValuesFailAtTheirLine) {
    struct Case {
        const char* line;
        long number;
    };
    for (const Case& c : {Case{"\tFLineWidth 1\n", 4}, Case{"\tFLineColor 1.0\n", 4},
                          Case{"\tFTextAlignment F_VERTICAL\n", 4}, Case{"\tFUnknown 1\n", 4}}) {
        SCOPED_TRACE(c.line);
        std::ofstream("bad.CTX", std::ios::binary)
            << "FVERSION 610\nBEGIN_GROUP\n\tFGroupObjectType F_NODE FObjectName \"kept\"\n"
            << c.line << "END_GROUP\n";
        FLoadContext(u"bad");
        EXPECT_EQ(FErrorCode, 1506);
        EXPECT_NE(ErrorFile().find("FLoadContext, bad.CTX: " + std::to_string(c.number) + "\t1506"),
                  std::string::npos)
            << ErrorFile();
        // What was made before the bad line stays.
        void* kept = FGetObjectByName(F_GROUP_TYPE, u"kept");
        EXPECT_NE(kept, nullptr);
        // Removed so that the next case starts without a group called kept; otherwise its lookup
        // could find this one.
        FDissolveGroup(kept);
    }
    // A missing file gives 1501 and a name of 300 characters 1504, so neither is taken for a file
    // with bad content.
    FLoadContext(u"missing");
    EXPECT_EQ(FErrorCode, 1501);
    const std::u16string tooLong(300, u'a');
    FLoadContext(tooLong.c_str());
    EXPECT_EQ(FErrorCode, 1504);
}

// Properties a and b describe the same settings in different words, such as FLabelPlacement
// against FLabelPosition, or F_OPAQUE against -1. Reading both and comparing them shows that the
// spellings mean the same without fixing each value here.
TEST_F(ContextFile, ReferencesAliasesAndConstantsReadAlike) {
    // A flag model by number with blanks inside the parentheses and without; old spellings;
    // constant words for integers; a file without the mark, with carriage returns.
    std::ofstream("forms.ctx", std::ios::binary)
        << "FVersion 610\r\n"
           "BEGIN_FLAG_MODEL FObjectNumber 3 FObjectName \"f3\" FPolarShift 10.0 0.0 "
           "END_FLAG_MODEL\r\n"
           "BEGIN_GROUP FGroupObjectType F_NODE FObjectNumber 4 FObjectName \"g\" "
           "FLineStyle F_DASH_DOT_DOT FFillStyle F_HATCH FHatchIndex F_HATCH_135 END_GROUP\r\n"
           "BEGIN_PATTERN_MODEL FIGURINE \"NULL\" FObjectName \"pm\" END_PATTERN_MODEL\r\n"
           "BEGIN_PROPERTY FGroup FLAG_MODEL ( 3 ) FPropertyType F_TEXTUAL FValueType VESK_STRING "
           "FObjectName \"a\" FLabelPlacement F_BELOW FLabelDisplayMode F_NAME FTextBkColor "
           "F_OPAQUE "
           "END_PROPERTY\r\n"
           "BEGIN_PROPERTY FGroup FLAG_MODEL(3) FPropertyType F_TEXTUAL FValueType F_STRING "
           "FObjectName \"b\" FLabelPosition F_BELOW FLabelDisplayMode F_FILTER_NAME "
           "FTextBkColor -1 END_PROPERTY\r\n";
    // The extension is left out, and the file is found although it ends in lower-case .ctx, where
    // the other tests use .CTX.
    FLoadContext(u"forms");
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    void* model = FGetObjectByNumber(F_FLAG_MODEL_TYPE, 3);
    ASSERT_NE(model, nullptr);
    void* a = FGetObjectByName(F_PROPERTY_TYPE, u"a");
    void* b = FGetObjectByName(F_PROPERTY_TYPE, u"b");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    FEventParameter va{}, vb{};
    // All three fields are compared because the attributes differ in kind: FGroup gives an object,
    // while the others give integers.
    for (int code : {FGroup, FLabelPlacement, FLabelDisplayMode, FTextBkColor}) {
        FGetPropertyAttribute(a, code, &va);
        FGetPropertyAttribute(b, code, &vb);
        EXPECT_EQ(va.kind, vb.kind) << code;
        EXPECT_EQ(va.integer, vb.integer) << code;
        EXPECT_EQ(va.object, vb.object) << code;
    }
    // Equality alone would also hold if both references had failed alike, so one of them is
    // checked against the real flag model.
    FGetPropertyAttribute(a, FGroup, &va);
    EXPECT_EQ(va.object, model);
    void* g = FGetObjectByName(F_GROUP_TYPE, u"g");
    FGetGroupAttribute(g, FLineStyle, &va);
    // The constant words must arrive as plain integers: F_DASH_DOT_DOT as 5 and, below,
    // F_HATCH_135 as 4.
    EXPECT_EQ(va.integer, 5);
    FGetGroupAttribute(g, FHatchIndex, &va);
    EXPECT_EQ(va.integer, 4);
    // The model was written with the old word FIGURINE in place of FSymbol, so finding it shows
    // that the word was accepted.
    EXPECT_NE(FGetObjectByName(F_PATTERN_MODEL_TYPE, u"pm"), nullptr);
}

// The predefined groups are part of every engine and must not be written; otherwise a load would
// meet groups that already exist. What remains is the version, the key type and a blank line.
TEST_F(ContextFile, AnEngineWithItsPredefinedGroupsOnlySavesTheHeader) {
    FSaveContext(u"empty.CTX", 0, 0);
    EXPECT_EQ(Saved("empty.CTX"), "FVERSION 610\nFKeyType\tF_NAME\n\n");
    // Counted after the save and before the load, so the check below covers the load alone:
    // reading a bare header must add no record and leave none behind.
    const std::size_t records = GetStoreMemory().live_records;
    FLoadContext(u"empty");
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(GetStoreMemory().live_records, records);
}

} // namespace
