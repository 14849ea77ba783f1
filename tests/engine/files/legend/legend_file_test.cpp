// Legend files: the text a legend is saved as, loading it back in its current and older
// spellings, appended blocks, and files that do not read.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "net_support.h"

namespace vesk::testing {
namespace {

// The value of FKeyType that makes a file refer to properties and pattern models by number; 2082
// makes it refer to them by name.
constexpr int kKeyNumber = 2083;

// Sets up one legend, red, with seven effects: four on the first entry of state and three on the
// second entry of load. The tests save and load this legend and compare either the file's text or
// the effects listed by Effects.
class LegendFileTest : public NetFileTest {
  protected:
    void SetUp() override {
        NetFileTest::SetUp();
        void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"pumps", 0);
        state_ = FCreateProperty(group, F_DISCRETE, 1, FObjectName, u"state", FObjectNumber, 1,
                                 FDiscreteFilter, u"on", 1, FDiscreteFilter, u"off", 0, 0);
        load_ = FCreateProperty(group, F_BOUNDED, 2, FObjectName, u"load", FObjectNumber, 2,
                                FBoundedFilter, u"low", 0.0, 10.0, FBoundedFilter, u"high", 10.0,
                                20.0, 0);
        FCreateProperty(group, F_TEXTUAL, 3, FObjectName, u"label", FObjectNumber, 3, 0);
        model_ = FCreatePatternModel(FText, u"-", FObjectName, u"dash", FObjectNumber, 7, 0);
        red_ = FCreateLegend(FObjectName, u"red", FObjectNumber, 5, 0);
        void* other = FCreateLegend(FObjectName, u"blue", 0);
        // The same entry also gets an effect of legend blue (line colour 9) and one of no legend
        // (line colour 8). Neither may appear in what red saves.
        FSetDiscreteFilterAttribute(
            state_, 1, FLegendGraphicEffect, red_, FLineColor, 3, FLegendGraphicEffect, red_,
            FTextAlignment, 13, FLegendSubGraphicEffect, red_, u"s", u"t", FLineWidth, 2.5,
            FLegendGraphicEffect, red_, FPatternModel, model_, FLegendGraphicEffect, other,
            FLineColor, 9, FGraphicEffect, FLineColor, 8, 0);
        // Together with those on state, these cover each form a value can take in Effects:
        // integer, real, character, symbol name and pattern model.
        FSetBoundedFilterAttribute(load_, 2, FLegendGraphicEffect, red_, FVisibility, 0,
                                   FLegendGraphicEffect, red_, FSeparator, u'|',
                                   FLegendGraphicEffect, red_, FSymbol, u"VeskArrow", 0);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a legend
        // that was only partly built.
        ASSERT_EQ(FErrorCode, 0);
    }

    // The legend's effects as "property entry code value" lines, in filter order.
    static std::vector<std::string> Effects(void* legend, void* property, bool discrete) {
        std::vector<std::string> out;
        for (int n = 1; n <= FGetNumberOfFilters(property); ++n) {
            int count = 0;
            FFilterGraphicEffect* effects = nullptr;
            FGetFilterGraphicEffects(property, n, &count, &effects);
            for (int k = 0; k < count; ++k) {
                const FFilterGraphicEffect& e = effects[k];
                // An entry lists the effects of all legends together, and after a load those of
                // the original and of the loaded copy, so they have to be told apart by their
                // legend.
                if (e.legend != legend) continue;
                // Line colour 9 on the first entry of a discrete property gives "d1  1000 9": the
                // two blanks in a row surround the empty subsymbol name.
                std::string line(1, discrete ? 'd' : 'b');
                line.append(std::to_string(n))
                    .append(1, ' ')
                    .append(text::ToUtf8(e.subsymbolName))
                    .append(1, ' ')
                    .append(std::to_string(e.code))
                    .append(1, ' ');
                // The kind tells which member holds the value. For a pattern model only its
                // presence is listed, so which model it is shows only in the saved text.
                if (e.kind == 2)
                    line += std::to_string(e.real);
                else if (e.kind == 3)
                    line += text::ToUtf8(e.symbol);
                else if (e.kind == 4)
                    line += e.patternModel != nullptr ? "model" : "none";
                else
                    line += std::to_string(e.kind == 5 ? e.character : e.integer);
                out.push_back(line);
            }
            // The pointer is reset before each call, so it is still null if the call gave no array
            // for this entry.
            if (effects != nullptr) FFree(effects);
        }
        return out;
    }
    std::vector<std::string> Effects(void* legend) {
        std::vector<std::string> out = Effects(legend, state_, true);
        for (std::string& line : Effects(legend, load_, false))
            out.push_back(line);
        return out;
    }
    static std::string Attribute(void* legend, int code) {
        FEventParameter v{};
        FGetLegendAttribute(legend, code, &v);
        return v.kind == 1 ? std::to_string(v.integer) : text::ToUtf8(v.text);
    }
    // Binary mode writes the line ends exactly as the test spells them.
    static void PutUtf8(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }

    void* state_ = nullptr;
    void* load_ = nullptr;
    void* model_ = nullptr;
    void* red_ = nullptr;
};

const char* const kRedByName = "FKeyType\tF_NAME\n\n"
                               "BEGIN_LEGEND\n"
                               "\tFObjectNumber\t5\n"
                               "\tFObjectName\t\"red\"\n"
                               "\tPROPERTY (\"state\")\t\n"
                               "\t\tFDiscreteFilter\t\"on\"\n"
                               "\t\tFLegendGraphicEffect\tFLineColor\t3\n"
                               "\t\tFLegendGraphicEffect\tFTextAlignment\tF_HALF_LEFT\n"
                               "\t\tFLegendSubGraphicEffect  \"s\"   \"t\" \tFLineWidth\t2.500000\n"
                               "\t\tFLegendGraphicEffect\tFPatternModel\tPATTERN_MODEL (\"dash\")\n"
                               "\tPROPERTY (\"load\")\t\n"
                               "\t\tFBoundedFilter\t\"high\"\n"
                               "\t\tFLegendGraphicEffect\tFVisibility\tF_INVISIBLE\n"
                               "\t\tFLegendGraphicEffect\tFSeparator\t'|'\n"
                               "\t\tFLegendGraphicEffect\tFSymbol\t\"VeskArrow\"\n"
                               "END_LEGEND\n\n";

TEST_F(LegendFileTest, ALegendIsWrittenWithItsOwnEffectsOnly) {
    FSaveLegend(red_, u"red", 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Saved("red.LEG"), kRedByName);
    // Only references to other objects change with the key type: state becomes 1 and dash becomes
    // 7, the numbers they got in SetUp. The call above gives no key type and gets names.
    FSaveLegend(red_, u"num", FKeyType, kKeyNumber, 0);
    const std::string byNumber = Saved("num.LEG");
    EXPECT_NE(byNumber.find("FKeyType\tF_NUMBER\n\n"), std::string::npos);
    EXPECT_NE(byNumber.find("\tPROPERTY (1)\t\n"), std::string::npos);
    EXPECT_NE(byNumber.find("PATTERN_MODEL (7)\n"), std::string::npos);
    // A legend without effects of its own writes its head alone.
    void* empty = FCreateLegend(0);
    FSaveLegend(empty, u"empty", 0);
    EXPECT_EQ(Saved("empty.LEG"), "FKeyType\tF_NAME\n\nBEGIN_LEGEND\nEND_LEGEND\n\n");
}

// Goes from legend to file, to a second legend and to a second file, once for each key type.
// Comparing the effects shows that loading loses nothing, and comparing the files shows that
// saving the copy gives the same text.
TEST_F(LegendFileTest, ALoadedLegendSavesAsTheOneSaved) {
    const std::vector<std::string> effects = Effects(red_);
    // Guards the comparison below, which two empty lists would also pass.
    ASSERT_EQ(effects.size(), 7u);
    for (int keyType : {2082, kKeyNumber}) {
        SCOPED_TRACE(keyType);
        FSaveLegend(red_, u"first", FKeyType, keyType, 0);
        void* loaded = FLoadLegend(u"first");
        ASSERT_NE(loaded, nullptr);
        EXPECT_NE(loaded, red_);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(Attribute(loaded, FObjectName), "red");
        EXPECT_EQ(Attribute(loaded, FObjectNumber), "5");
        EXPECT_EQ(Effects(loaded), effects);
        // Loading makes no legend current.
        EXPECT_EQ(FGetCurrentLegend(), nullptr);
        FSaveLegend(loaded, u"second", FKeyType, keyType, 0);
        EXPECT_EQ(Saved("second.LEG"), Saved("first.LEG"));
        // Removed so that the next round starts again with a single legend named red and only its
        // own effects on the entries.
        FDeleteLegend(loaded);
    }
}

// The older words may be mixed with current ones, as FVisibility shows, and a property may be
// given by number or by name whatever the head of the file says: state is (1) here and load is
// ("load"). The blanks and the short 2.5 also differ from what is written today.
TEST_F(LegendFileTest, OlderSpellingsLoadAsTheCurrentOnes) {
    PutUtf8("old.leg", "CLEF_OBJ\tNUM\n"
                       "DEBUT_LEGENDE\n"
                       "\tNUM_OBJET\t5\n"
                       "\tNOM_OBJET\t\"red\"\n"
                       "\tADR_VAR (1)\n"
                       "\t\tCODE_VAR\t\"on\"\n"
                       "\t\tTYPE_REP_LEG\tCOUL_LIG\t3\n"
                       "\t\tTYPE_REP_LEG\tALIG_TEXTE\tGAUCHE_MILIEU\n"
                       "\t\tTYPE_REP_SSFIG_LEG \"s\" \"t\" EPAISS_LIG 2.5\n"
                       "\t\tTYPE_REP_LEG\tTYPE_MOTIF\tADR_TYPEMOTIF (7)\n"
                       "\tADR_VAR (\"load\")\n"
                       "\t\tPLAGE_VAR\t\"high\"\n"
                       "\t\tTYPE_REP_LEG\tFVisibility\tF_INVISIBLE\n"
                       "\t\tTYPE_REP_LEG\tSEPARATEUR_PARAGRAPHE\t'|'\n"
                       "\t\tTYPE_REP_LEG\tFORME\t\"VeskArrow\"\n"
                       "FIN_LEGENDE\n");
    void* loaded = FLoadLegend(u"old");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Effects(loaded), Effects(red_));
    // The head of the old file asked for numbers, but that choice is not kept with the legend:
    // saved without a key type, it comes out with names.
    FSaveLegend(loaded, u"again", 0);
    EXPECT_EQ(Saved("again.LEG"), kRedByName);
}

TEST_F(LegendFileTest, AppendedBlocksLoadAsOneLegendEach) {
    void* blue = FGetObjectByName(F_LEGEND_TYPE, u"blue");
    FSaveLegend(red_, u"set", 0);
    // The caller name FSaveSession makes this save add its block to set.LEG, where otherwise it
    // would replace the file.
    FSaveLegend(blue, u"set", FCallerName, u"FSaveSession", 0);
    EXPECT_EQ(FErrorCode, 0);
    // Of the legends a file creates, the last one is returned; the others have to be found by
    // name.
    void* last = FLoadLegend(u"set");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Attribute(last, FObjectName), "blue");
    FObjectList* reds = FGetObjectsByName(F_LEGEND_TYPE, u"red");
    int count = 0;
    for (FListCell* c = reds != nullptr ? reds->first : nullptr; c != nullptr; c = c->next)
        ++count;
    if (reds != nullptr) FDeleteList(reds);
    // One is the red of SetUp and the other its copy from the file: loading adds a legend even
    // when the name is taken.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Effects(last, state_, true), (std::vector<std::string>{"d1  1000 9"}));
}

// After an unknown property everything is passed over up to the next PROPERTY, and after an
// unknown entry everything up to the next one. So colours 4 and 5 go nowhere, and only 6 arrives,
// on "off", the second entry of state.
TEST_F(LegendFileTest, UnknownPropertiesAndEntriesLeaveTheRestToLoad) {
    PutUtf8("gaps.LEG", "BEGIN_LEGEND\n"
                        "\tPROPERTY (\"nothing\")\n"
                        "\t\tFDiscreteFilter\t\"on\"\n"
                        "\t\tFLegendGraphicEffect\tFLineColor\t4\n"
                        "\tPROPERTY (\"state\")\n"
                        "\t\tFDiscreteFilter\t\"nowhere\"\n"
                        "\t\tFLegendGraphicEffect\tFLineColor\t5\n"
                        "\t\tFDiscreteFilter\t\"off\"\n"
                        "\t\tFLegendGraphicEffect\tFLineColor\t6\n"
                        "END_LEGEND\n");
    void* loaded = FLoadLegend(u"gaps");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Effects(loaded), (std::vector<std::string>{"d2  1000 6"}));
    // A file of no block creates nothing.
    PutUtf8("none.LEG", "FKeyType F_NAME\n# nothing else\n");
    EXPECT_EQ(FLoadLegend(u"none"), nullptr);
    // A null result alone is therefore no sign of failure; FErrorCode tells an empty file from one
    // that could not be read.
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(LegendFileTest, FilesThatDoNotReadGiveTheirFileAndLine) {
    const struct {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"a string for a number", "BEGIN_LEGEND\n\tFObjectNumber\t\"x\"\nEND_LEGEND\n", 2},
        {"no end", "BEGIN_LEGEND\n\tFObjectNumber\t1\n", 3},
        {"a number outside a legend", "BEGIN_LEGEND\nEND_LEGEND\n3\n", 3},
        {"an attribute outside an effect", "BEGIN_LEGEND\n\tFLineColor\t3\nEND_LEGEND\n", 2},
        {"an effect without value",
         "BEGIN_LEGEND\n\tFLegendGraphicEffect\tFLineColor\nEND_LEGEND\n", 3},
        {"a state as a number", "BEGIN_LEGEND\n\tFLegendGraphicEffect\tFVisibility\t0\n", 2},
        {"a sub-effect's symbol",
         "BEGIN_LEGEND\n\tFLegendSubGraphicEffect \"a\" \"b\" FSymbol \"c\"\n", 2},
        {"a key type without word", "FKeyType\nBEGIN_LEGEND\nEND_LEGEND\n", 2},
        {"an unclosed string", "BEGIN_LEGEND\n\tFObjectName\t\"red\nEND_LEGEND\n", 3},
        {"a token too long", "BEGIN_LEGEND\n\tFObjectNumber\t" + std::string(300, '1') + "\n", 2},
    };
    for (const auto& c : cases) {
        PutUtf8("bad.LEG", c.text);
        EXPECT_EQ(FLoadLegend(u"bad"), nullptr) << c.what;
        EXPECT_EQ(FErrorCode, 1506) << c.what;
        const std::string where = "FLoadLegend, bad.LEG: " + std::to_string(c.line);
        EXPECT_NE(ErrorFile().find(where), std::string::npos) << c.what << "\n" << ErrorFile();
    }
    EXPECT_EQ(FLoadLegend(u"missing"), nullptr);
    EXPECT_EQ(FErrorCode, 1501);
    // A name of this length ends with the same code as a file that does not exist.
    const std::u16string tooLong(252, u'a');
    EXPECT_EQ(FLoadLegend(tooLong.c_str()), nullptr);
    EXPECT_EQ(FErrorCode, 1501);
}

// A save that fails must leave the bytes of the earlier file as they were, so nothing may be
// written over it until the whole text is known to be good.
TEST_F(LegendFileTest, AnUnwritableLegendKeepsTheOldFile) {
    FSaveLegend(red_, u"keep", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string before = Raw("keep.LEG");
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int keyType;
    };
    // A property numbered 0 has no key to be written by, and a quote inside a name would end the
    // quoted string too early. The first change is not undone, but the second case saves by name,
    // so the missing number is not what stops it.
    const Case cases[] = {
        {"a property without number", [&] { FSetPropertyAttribute(state_, FObjectNumber, 0, 0); },
         kKeyNumber},
        {"a name holding a quote", [&] { FSetLegendAttribute(red_, FObjectName, u"r\"d", 0); },
         2082},
    };
    for (const Case& c : cases) {
        c.spoil();
        FSaveLegend(red_, u"keep", FKeyType, c.keyType, 0);
        EXPECT_EQ(FErrorCode, 1502) << c.what;
        EXPECT_EQ(Raw("keep.LEG"), before) << c.what;
    }
    // A property passed in place of a legend is refused for its type, with a code different from
    // those of a legend that cannot be written.
    FSaveLegend(state_, u"keep", 0);
    EXPECT_EQ(FErrorCode, 716);
    FSaveLegend(red_, u"no/such/folder/keep", 0);
    EXPECT_EQ(FErrorCode, 1501);
}

} // namespace
} // namespace vesk::testing
