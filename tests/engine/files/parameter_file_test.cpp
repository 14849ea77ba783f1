/*
 * Writes the engine's settings to a parameter file, reads files back, and checks both what comes
 * through and what is refused. The settings are shared by the whole process, so the fixture resets
 * them around each test, and the round trips reset them again between writing and parsing; a value
 * found afterwards then comes from the file. Snapshot and ExpectSame hold the state before against
 * the state after, for round trips that must change nothing and for faulty files that must leave
 * nothing behind. Other tests go through the exported calls and check their error codes.
 */
#include "display/colour_table.h"
#include "display/font_table.h"
#include "faulty_disk.h"
#include "files/text/parameter_file.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/open/engine_defaults.h"
#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "store/call_frame.h"
#include "store/error_files.h"
#include "temp_folder.h"
#include "vesk/vesk.h"

#include <clocale>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vesk {
namespace {

using testing::Le;
using testing::TempFolder;

// Everything a parameter file sets, to compare before and after.
struct Snapshot {
    // One value per row of EngineDefaultRows, in its order, so index r means the same row in
    // ExpectSame.
    std::vector<DefaultValue> defaults;
    std::vector<ColorEntry> colours;
    std::vector<std::array<double, 3>> postscriptColours;
    std::vector<FontEntry> fonts;
    std::vector<std::u16string> postscriptFonts;
    HighlightingAttributes highlighting;
    std::u16string errorFile, logFile;

    static Snapshot Take() {
        Snapshot s;
        for (const DefaultRow& row : EngineDefaultRows())
            s.defaults.push_back(DefaultValueOf(row));
        for (int i = 0; i < kColorCount; ++i) {
            s.colours.push_back(*GetColorEntry(i));
            std::array<double, 3> c;
            GetPostscriptColor(i, &c[0], &c[1], &c[2]);
            s.postscriptColours.push_back(c);
        }
        // Fonts count from 1 and colours from 0, so font n lands at index n - 1; ExpectSame adds
        // the 1 back in its messages.
        for (int i = 1; i <= kFontCount; ++i) {
            s.fonts.push_back(*GetFontEntry(i));
            s.postscriptFonts.emplace_back(GetPostscriptFontName(i));
        }
        s.highlighting = Highlighting();
        s.errorFile = GetErrorFileName();
        s.logFile = GetJournalFileName();
        return s;
    }
};

// Reports each difference without stopping at the first, with the keyword or index where there is
// one, so a single run shows how far two states differ.
void ExpectSame(const Snapshot& a, const Snapshot& b) {
    const auto rows = EngineDefaultRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A row with no form in the file cannot come back from one, so a difference there is no
        // failure.
        if (rows[r].fileForm == FileForm::None) continue;
        SCOPED_TRACE(std::string(rows[r].fileKeyword.begin(), rows[r].fileKeyword.end()));
        EXPECT_EQ(a.defaults[r].i, b.defaults[r].i);
        EXPECT_EQ(a.defaults[r].s, b.defaults[r].s);
        // An angle is kept as a direction, d[0] along x and d[1] along y. Turning it to text and
        // back may move the last digits, so the angles are compared within 1e-12; other reals must
        // come back exactly, even a text size of 1.0 / 3.0.
        if (rows[r].kind == DefaultKind::Angle) {
            EXPECT_NEAR(std::atan2(a.defaults[r].d[1], a.defaults[r].d[0]),
                        std::atan2(b.defaults[r].d[1], b.defaults[r].d[0]), 1e-12);
        } else {
            EXPECT_EQ(a.defaults[r].d, b.defaults[r].d);
        }
    }
    for (int i = 0; i < kColorCount; ++i) {
        EXPECT_EQ(a.colours[i].defined, b.colours[i].defined) << i;
        EXPECT_EQ(a.colours[i].red, b.colours[i].red) << i;
        EXPECT_EQ(a.colours[i].green, b.colours[i].green) << i;
        EXPECT_EQ(a.colours[i].blue, b.colours[i].blue) << i;
        EXPECT_EQ(std::u16string(a.colours[i].name), std::u16string(b.colours[i].name)) << i;
        EXPECT_EQ(a.postscriptColours[i], b.postscriptColours[i]) << i;
    }
    for (int i = 0; i < kFontCount; ++i) {
        EXPECT_EQ(a.fonts[i].name, b.fonts[i].name) << i + 1;
        EXPECT_EQ(a.fonts[i].listedSizes, b.fonts[i].listedSizes) << i + 1;
        EXPECT_EQ(a.fonts[i].sizeMap, b.fonts[i].sizeMap) << i + 1;
        EXPECT_EQ(a.postscriptFonts[i], b.postscriptFonts[i]) << i + 1;
    }
    EXPECT_TRUE(a.highlighting == b.highlighting);
    EXPECT_EQ(a.errorFile, b.errorFile);
    EXPECT_EQ(a.logFile, b.logFile);
}

class ParameterFile : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        Clean();
    }
    void TearDown() override {
        Clean();
        // Defining fonts looks for their faces on the system.
        gdi::ReleaseFontResources();
        TempFolder::TearDown();
    }
    // Puts the shared settings back to their start values. The last call is made for its effect:
    // taking the pending symbols empties them, so none left by one parse is seen by a later check.
    static void Clean() {
        ResetErrorReporting();
        ResetFrameState();
        ResetAllEngineDefaults();
        ResetColorTable();
        ResetFontTable();
        SetDefaultSymbolQuery(nullptr);
        SetParameterFileName(u"");
        TakePendingDefaultSymbols();
    }

    // Reads a file as the open code does; 0 on success.
    int Parse(const std::string& relative) {
        const std::u16string path = Path(relative);
        TextFile* file = OpenTextFile(path, kTextFileRead);
        EXPECT_NE(file, nullptr);
        // The -1 keeps a file that did not open apart from the parser's own 0 and 1.
        if (file == nullptr) return -1;
        SetParameterFileStream(file, path);
        const int result = ParseParameterFile();
        // The stream is taken back before the file is closed, so the parser's state does not point
        // at a closed file.
        SetParameterFileStream(nullptr, {});
        CloseTextFile(file);
        return result;
    }
    // The bytes go to the file as they are, so the caller chooses the encoding: plain text or
    // UTF-16 with its mark.
    int ParseText(const std::string& text) {
        Put("p.par", text);
        return Parse("p.par");
    }
    // Gives a saved file's text as UTF-16 units, low byte first, after skipping two bytes for the
    // mark without checking them. The casts to unsigned char keep a byte such as 0xE9 from being
    // extended with its sign: where char is signed, E9 00 would otherwise give 0xFFE9.
    std::u16string Text(const std::string& relative) const {
        const std::string bytes = Get(relative);
        std::u16string t;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            t.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
        return t;
    }
};

constexpr const char* kHead = "FSymbolPath \".\"\nFErrorFile vesk.log\nFLogFile vesk.log\n";

// A setting that only the parameter file sets.
void StoreRow(std::u16string_view keyword, DefaultValue v) {
    StoreDefaultValue(*FindDefaultKeyword(keyword), v);
}

// Changes every kind of setting away from its initial value.
void ChangeEverything(const std::u16string& folder) {
    // The list runs in codes and their values up to the closing 0. FLinkPoint, FLabelPort,
    // FLinkPort and FPolePort take four values each: two integers, a real and a visibility, as in
    // 2, 4, 1.5, 1.
    FSetVeskDefault(FLineColor, 5, FLineStyle, 3, FLineWidth, 2.25, FMarkerColor, 4, FMarkerStyle,
                    2, FMarkerSize, 0.3, FFillColor, 6, FFillStyle, 3, FHatchIndex, 4, FTextColor,
                    7, FTextSize, 1.0 / 3.0, FTextFont, 2, FTextAngle, 37.3, FTextPrecision, 1,
                    FCharExpansion, 1.25, FTextAlignment, 33, FCharSpacing, 0.05, FTextPath, 2,
                    FSymbolScaling, 2.5, FLinkLabelDistance, 0.125, FSymbolClipping, 1, FSeparator,
                    int(u'|'), FInterlineSpacing, 0.2, FLinkPoint, 2, 4, 1.5, 1, FLabelPort, 3, 6,
                    0.5, 1, FLinkPort, 4, 7, 2.0, 0, FPolePort, 5, 8, 2.5, 1, 1196, 0.25, 1068,
                    F_NO_ARROW, FRelaterArrowMode, F_ORIGIN, 1079, F_ENDPOINTS, 1234, 3, 0);
    FSetVeskDefault(FSymbolPath, folder.c_str(), FMetafilePath, u"/var/data/meta", 0);
    DefaultValue arrow;
    arrow.d[0] = 1.75;
    StoreRow(u"FArrowScaling", arrow);
    SetDeviceColor(12, u"steel blue", 70, 130, 180);
    // The quotes inside this name must survive a file that puts names in quotes itself.
    SetDeviceColor(13, u"say \"hi\"", 1, 2, 3);
    SetPostscriptColor(13, 0.5, 0.25, 0.125);
    const int sizes[] = {8, 10, 14};
    SetFontEntry(1, u"Arial", sizes);
    SetFontEntry(64, u"Courier New", {});
    SetPostscriptFontName(64, u"Courier-Bold");
    // These go straight into the live attributes. Those not named here stay unset, so the file
    // must keep set and unset apart.
    HighlightingAttributes& h = Highlighting();
    h.lineColor = 3;
    h.lineStyle = 2;
    h.lineWidth = 2.5;
    h.frameVisibility = 1;
    h.frameLineWidth = 0.75;
    h.frameHatchIndex = 4;
    // The error and call files go into the test's folder, never the working one.
    SetErrorFileName(folder + u"/errors.log");
    SetJournalFileName(folder + u"/calls.log");
    // Leaves the error and call files open: the callers close them with CloseErrorStreams before
    // they reset the settings.
    OpenErrorStreams();
}

TEST_F(ParameterFile, WrittenFileReadsBackToTheSameSettings) {
    ChangeEverything(Root());
    ASSERT_TRUE(WriteParameterFile(Path("saved.par")));
    const Snapshot before = Snapshot::Take();
    CloseErrorStreams();
    Clean();
    ASSERT_EQ(Parse("saved.par"), 0)
        << std::string(LastParameterFileError().what.begin(), LastParameterFileError().what.end());
    ExpectSame(before, Snapshot::Take());
}

// Under a German locale the C library writes and reads a decimal comma, so a number that went
// through it would come out as 2,25 instead of 2.25.
TEST_F(ParameterFile, RoundTripIgnoresTheProcessLocale) {
    // Copied into a string, because the next setlocale call may overwrite the text behind the
    // pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8";
    ChangeEverything(Root());
    // No ASSERT stands between here and the call that restores the locale: a failed one returns at
    // once and would leave the German locale to the tests after it.
    const bool written = WriteParameterFile(Path("saved.par"));
    const Snapshot before = Snapshot::Take();
    CloseErrorStreams();
    Clean();
    const int parsed = Parse("saved.par");
    const Snapshot after = Snapshot::Take();
    const std::u16string text = Text("saved.par");
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(written);
    ASSERT_EQ(parsed, 0);
    ExpectSame(before, after);
    EXPECT_NE(text.find(u"FLineWidth   2.25\n"), std::u16string::npos);
}

// Compares the whole text, spaces included, so a change in the writer's layout or in a start value
// shows here. The highlighting block is empty because none of its attributes is set.
TEST_F(ParameterFile, DefaultSettingsWriteTheUsualFile) {
    ASSERT_TRUE(WriteParameterFile(Path("plain.par")));
    EXPECT_EQ(Text("plain.par"), u"FVERSION 610\n"
                                 u"FSymbolPath          \".\"\n"
                                 u"FErrorFile           \"stdout\"\n"
                                 u"FLogFile             \"stdout\"\n"
                                 u"\n"
                                 u"FTextFont   1\n"
                                 u"FTextColor   1\n"
                                 u"FTextSize   1.000\n"
                                 u"FTextPrecision   2\n"
                                 u"FTextAlignment   F_BOTTOM_LEFT\n"
                                 u"FLineColor   1\n"
                                 u"FLineWidth   1.0\n"
                                 u"FLineStyle   F_SOLID\n"
                                 u"FFillColor   1\n"
                                 u"FFillStyle   F_SOLID\n"
                                 u"FHatchIndex   F_HATCH_HORIZONTAL\n"
                                 u"FSeparator   ';'\n"
                                 u"FSymbolScaling   1.000\n"
                                 u"FSymbolClipping   F_DISABLED\n"
                                 u"FLinkLabelDistance   1.000\n"
                                 u"\n"
                                 u"FSelectionStyle   F_HANDLE \n"
                                 u"\n"
                                 u"FHighlightingMode\n"
                                 u"{\n"
                                 u"}\n"
                                 u"\n");
}

TEST_F(ParameterFile, NamedEntriesAndOddValuesAreWrittenReadably) {
    SetDeviceColor(20, u"red", 255, 0, 0);
    SetPostscriptFontName(64, u"Helvetica");
    FSetVeskDefault(FMetafilePath, u"/tmp/meta", 0);
    Highlighting().lineWidth = 2.5;
    ASSERT_TRUE(WriteParameterFile(Path("odd.par")));
    const std::u16string text = Text("odd.par");
    // Colour components keep a point even when whole, since the reader refuses a component such as
    // 255 without one.
    EXPECT_NE(text.find(u"FColor  20  \"red\"   255.  0.  0.\n\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"FPostscriptFont  64   \"Helvetica\"\n"), std::u16string::npos);
    // Kept whole, not rounded to "2." or "3.".
    EXPECT_NE(text.find(u"{\nFLineWidth   2.5\n}"), std::u16string::npos);
    EXPECT_TRUE(text.ends_with(u"FMetafilePath   \"/tmp/meta\"\n"));
    Clean();
    ASSERT_EQ(Parse("odd.par"), 0);
    EXPECT_EQ(GetEngineFileFolder(), u"/tmp/meta");
    EXPECT_EQ(Highlighting().lineWidth, 2.5);
}

// Styles and hatches are written only as their words: a value without one writes no line, and
// reading the file back leaves the reader's default (unset in the highlighting block).
TEST_F(ParameterFile, AStyleOrHatchWithoutAWordWritesNoLine) {
    using H = HighlightingAttributes;
    const struct {
        const char* what;
        int code;               // an engine default, or 0
        std::int32_t H::*field; // else a highlighting attribute
        int value;
        std::u16string_view line; // the keyword as it would stand in the file
    } cases[] = {
        {"line style 7", FLineStyle, nullptr, 7, u"\nFLineStyle   "},
        {"line style 0", FLineStyle, nullptr, 0, u"\nFLineStyle   "},
        {"fill style 2", FFillStyle, nullptr, 2, u"\nFFillStyle   "},
        {"hatch 5", FHatchIndex, nullptr, 5, u"\nFHatchIndex   "},
        {"highlighting line style 9", 0, &H::lineStyle, 9, u"{\nFLineStyle   "},
        {"highlighting frame fill style 2", 0, &H::frameFillStyle, 2, u"{\nFFrameFillStyle"},
        {"highlighting frame hatch -1", 0, &H::frameHatchIndex, -1, u"{\nFFrameHatchIndex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        const int initial = c.code != 0 ? DefaultInt(c.code) : 0;
        if (c.code != 0)
            FSetVeskDefault(c.code, c.value, 0);
        else
            Highlighting().*c.field = c.value;
        ASSERT_TRUE(WriteParameterFile(Path("word.par")));
        const std::u16string text = Text("word.par");
        // The start of each searched text fixes where it can match. With a brace before it,
        // FLineStyle is found only in the highlighting block, where it would be the first line
        // because nothing else is set there.
        EXPECT_EQ(text.find(c.line), std::u16string::npos) << text::ToUtf8(text);
        EXPECT_NE(text.find(u"{\n}\n"), std::u16string::npos) << "nothing else in the block";
        Clean();
        ASSERT_EQ(Parse("word.par"), 0);
        if (c.code != 0)
            EXPECT_EQ(DefaultInt(c.code), initial);
        else
            EXPECT_EQ(Highlighting().*c.field, kUnsetInt);
    }
}

TEST_F(ParameterFile, ReadsTheGrammar) {
    // FSymbolPath has no value here: the next word is a keyword, and the folder stays ".". Further
    // down, reals lack the digits on one side of the point, as in .5 and 12., and several settings
    // share a line.
    const std::string text = std::string("FVersion 600\nFSymbolPath\nFErrorFile \"stdout\"\n") +
                             "FLogFile logs/calls.log\n"
                             "%%%% # FLineColor 4\n" // no comments: only "%" runs and "#" go
                             "FLineStyle F_DASHED   FFillStyle F_HATCH FHatchIndex 2\n"
                             "FLineWidth .5 FTextSize 12.\n"
                             "FSelectionStyle F_HIGHLIGHT + F_HANDLE\n"
                             "FLinkLabelSpacing 1.5\n"
                             "FTextAlignment F_TOP_RIGHT FSymbolClipping F_ENABLED\n"
                             "FLinkPort 3 4 1.5 F_VISIBLE\n"
                             "FSeparator ''' FRerouterArrowMode F_ORIGIN\n"
                             "FDefaultNodeSymbol \"sym\\router\"\n"
                             "FDefaultFlagModel \"flags/red flag\" 10.00 90.0 0.50\n"
                             "FFont 2 Arial 8 10 FFont 70 \"Out of range\"\n"
                             "FColor 30 'it' 1. 2.5 3.\n"
                             "FHighlightingMode { FTextColor 4 FMarkerSize 2.0 FFrameVisibility "
                             "F_INVISIBLE }\n"
                             "FMetafilePath \"C:\\meta\"\n";
    ASSERT_EQ(ParseText(text), 0) << LastParameterFileError().line;
    EXPECT_EQ(DefaultString(FSymbolPath), u".");
    EXPECT_EQ(GetErrorFileName(), u"stdout");
    EXPECT_EQ(GetJournalFileName(), u"logs/calls.log");
    EXPECT_EQ(DefaultInt(FLineColor), 4);
    EXPECT_EQ(DefaultInt(FLineStyle), 2);
    EXPECT_EQ(DefaultInt(FFillStyle), 3);
    EXPECT_EQ(DefaultInt(FHatchIndex), 2);
    EXPECT_EQ(DefaultDouble(FLineWidth), 0.5);
    EXPECT_EQ(DefaultDouble(FTextSize), 12.0);
    // F_HIGHLIGHT alone reads as 2 in the next test, and its sum with F_HANDLE as 3 here, so the
    // plus adds the two values: 2 + 1.
    EXPECT_EQ(DefaultInt(1234), 3);
    EXPECT_EQ(DefaultDouble(1196), 0.0);
    EXPECT_EQ(DefaultTextAlignment(), 32);
    EXPECT_EQ(DefaultInt(FSymbolClipping), 1);
    const DefaultValue& port = DefaultValueOf(*FindDefaultRow(FLinkPort));
    // F_VISIBLE is held as the 1 behind the two integers, while 1.5 goes to d[0].
    EXPECT_EQ(port.i, (std::array<std::int32_t, 3>{3, 4, 1}));
    EXPECT_EQ(port.d[0], 1.5);
    EXPECT_EQ(DefaultInt(FSeparator), u'\'');
    EXPECT_EQ(DefaultInt(1068), F_ORIGIN);
    EXPECT_EQ(std::u16string(GetFontName(2)), u"Arial");
    // Font 70 lies outside the table and is passed over without failing the parse; 0 means that no
    // font has this name.
    EXPECT_EQ(FindFontIndex(u"Out of range"), 0);
    EXPECT_EQ(std::u16string(GetColorComponents(30, nullptr, nullptr, nullptr)), u"it");
    EXPECT_EQ(Highlighting().textColor, 4);
    EXPECT_EQ(Highlighting().frameVisibility, 0);
    // FLineColor 4 outside the block sets the engine default alone and leaves the highlighting
    // attribute unset.
    EXPECT_EQ(Highlighting().lineColor, kUnsetInt);
    EXPECT_EQ(GetEngineFileFolder(), u"C:/meta");

    // The parser leaves default symbols in a pending set that can be taken once: the second take
    // at the end gives nothing.
    const PendingDefaultSymbols symbols = TakePendingDefaultSymbols();
    ASSERT_TRUE(symbols.node.has_value());
    EXPECT_EQ(*symbols.node, u"sym/router");
    ASSERT_TRUE(symbols.flagModel.has_value());
    EXPECT_EQ(symbols.flagModel->name, u"flags/red flag");
    // The file gives the model a length of 10 at 90 degrees, so x is 10 * cos 90 = 0 and y is 10 *
    // sin 90 = 10.
    EXPECT_NEAR(symbols.flagModel->shiftX, 0.0, 1e-9);
    EXPECT_NEAR(symbols.flagModel->shiftY, 10.0, 1e-9);
    EXPECT_EQ(symbols.flagModel->position, 0.5);
    EXPECT_FALSE(TakePendingDefaultSymbols().node.has_value());
}

TEST_F(ParameterFile, SeparatorsAndEncodings) {
    // UTF-16 with carriage returns, a drive path with back slashes.
    const std::string utf16 = testing::kMark + Le("FSymbolPath C:\\symbols\\net\r\n"
                                                  "FErrorFile vesk.log\r\nFLogFile vesk.log\r\n"
                                                  "FSelectionStyle F_HIGHLIGHT\r\n");
    ASSERT_EQ(ParseText(utf16), 0);
    EXPECT_EQ(DefaultString(FSymbolPath), u"C:/symbols/net");
    EXPECT_EQ(DefaultInt(1234), 2);
    // Log names that are no log files are not taken from a file.
    ASSERT_EQ(ParseText("FSymbolPath \".\" FErrorFile /etc/passwd FLogFile \"notes.txt\"\n"), 0);
    EXPECT_EQ(GetErrorFileName(), u"vesk.log");
    EXPECT_EQ(GetJournalFileName(), u"vesk.log");
}

TEST_F(ParameterFile, FaultsAreReportedWithTheirLineAndApplyNothing) {
    struct Case {
        std::string name;
        std::string text;
        long line;
    };
    // One character past the limit, the shortest token that must be refused.
    const std::string longName(kMaxParameterTokenLength + 1, 'x');
    const Case cases[] = {
        {"no symbol path first", "FErrorFile vesk.log\nFLogFile vesk.log\n", 1},
        {"unknown keyword", std::string(kHead) + "FLineColor 4\nFLineColour 4\n", 5},
        {"component without point", std::string(kHead) + "FColor 1 \"red\" 255 0 0\n", 4},
        {"colour index out of range", std::string(kHead) + "\nFColor 300 red 1. 1. 1.\n", 5},
        {"component out of range", std::string(kHead) + "FColor 3 red 256. 0. 0.\n", 4},
        {"PostScript colour index", std::string(kHead) + "FPostscriptColor -1 1. 1. 1.\n", 4},
        {"over-long token", std::string(kHead) + "FDefaultNodeSymbol " + longName + "\n", 4},
        {"over-long string", std::string(kHead) + "FFont 1 \"" + longName + "\"\n", 4},
        {"invalid byte", std::string(kHead) + "FLineColor 4\nFTextColor\x01 2\n", 5},
        {"lone surrogate",
         testing::kMark + Le(std::string(kHead)) + std::string("\x00\xD8", 2) + Le(" x\n"), 4},
        {"unterminated string", std::string(kHead) + "FFont 1 \"Arial\nFLineColor 2\n", 4},
        {"value missing", std::string(kHead) + "FLineColor\n", 5},
        {"open block", std::string(kHead) + "FHighlightingMode {\nFLineColor 2\n", 6},
        {"integer for a real", std::string(kHead) + "FLineWidth 2\n", 4},
        {"integer overflow", std::string(kHead) + "FLineColor 99999999999\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        const Snapshot before = Snapshot::Take();
        // Valid lines before the fault must not stay applied.
        std::string text = c.text;
        EXPECT_EQ(ParseText(text), 1);
        EXPECT_EQ(LastParameterFileError().line, c.line);
        EXPECT_EQ(LastParameterFileError().fileName, Path("p.par"));
        ExpectSame(before, Snapshot::Take());
        // Pending symbols are not part of Snapshot, so they are checked apart.
        EXPECT_FALSE(TakePendingDefaultSymbols().node.has_value());
    }
    // The location the open code reports 102 under.
    ParseText(std::string(kHead) + "FLineColour 4\n");
    EXPECT_EQ(LastParameterFileError().Location(), u"FOpenVesk, " + Path("p.par") + u": 4");
}

TEST_F(ParameterFile, NothingOfAFailedFileStays) {
    ASSERT_EQ(ParseText(std::string("FSymbolPath /tmp FErrorFile e.log FLogFile l.log\n") +
                        "FLineColor 9 FColor 40 \"teal\" 0. 128. 128. FFont 3 Arial\n"
                        "FDefaultNodeSymbol router FHighlightingMode { FLineColor 2 }\n"
                        "FTextColor F_WRONG\n"),
              1);
    EXPECT_EQ(LastParameterFileError().line, 4);
    EXPECT_EQ(DefaultString(FSymbolPath), u".");
    EXPECT_EQ(GetErrorFileName(), u"vesk.log");
    EXPECT_EQ(DefaultInt(FLineColor), 1);
    EXPECT_EQ(GetColorComponents(40, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetFontName(3), nullptr);
    EXPECT_EQ(Highlighting().lineColor, kUnsetInt);
    EXPECT_FALSE(TakePendingDefaultSymbols().node.has_value());
}

TEST_F(ParameterFile, SaveExport) {
    // Closed engine: 10, nothing written.
    FSaveParameterFile(Path("closed.par").c_str());
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_FALSE(Exists("closed.par"));

    SetEngineOpen(true);
    FSaveParameterFile(nullptr); // no name and none remembered: nothing, no error
    EXPECT_EQ(FErrorCode, 0);
    // The folder does not exist, so the file cannot be written and the save reports an input or
    // output error.
    FSaveParameterFile(Path("no/such/folder/x.par").c_str());
    EXPECT_EQ(FErrorCode, 1501);

    SetParameterFileName(Path("remembered.par"));
    FSaveParameterFile(nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Exists("remembered.par"));
    ASSERT_EQ(Parse("remembered.par"), 0);
}

// A save cut short (the disk full part-way, or the last steps failing) reports 1501 and leaves
// the previous file byte for byte, so that the engine still opens with it.
TEST_F(ParameterFile, AnInterruptedSaveKeepsThePreviousFile) {
    SetEngineOpen(true);
    ChangeEverything(Root());
    const std::u16string path = Path("vesk.par");
    FSaveParameterFile(path.c_str());
    ASSERT_EQ(FErrorCode, 0);
    const std::string previous = Get("vesk.par");
    // The settings now differ from the saved file, so a save that did get through would change its
    // bytes and show.
    FSetVeskDefault(FLineColor, 9, FTextSize, 7.5, 0);
    struct Case {
        const char* what;
        // How much the disk takes before it is full; SIZE_MAX leaves it without a limit for the
        // cases where a later step fails.
        std::size_t diskRoom;
        const char* failing;
    };
    for (const Case& c :
         {Case{"disk full at once", 0, ""}, Case{"disk full part-way", 300, ""},
          Case{"sync fails", SIZE_MAX, "sync"}, Case{"rename fails", SIZE_MAX, "rename"}}) {
        SCOPED_TRACE(c.what);
        {
            // Lives in a scope of its own, so the faults end before the files are read back.
            testing::FaultyDisk disk(c.diskRoom, c.failing);
            FSaveParameterFile(path.c_str());
        }
        EXPECT_EQ(FErrorCode, FERR_IO);
        EXPECT_TRUE(Get("vesk.par") == previous);
        // The save must also clear up after itself: only the earlier file and the two logs opened
        // by ChangeEverything may be there.
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "vesk.par" || name == "errors.log" || name == "calls.log")
                << "left half-written: " << name;
        }
    }
    CloseErrorStreams();
    Clean();
    EXPECT_EQ(Parse("vesk.par"), 0);
    // The 5 comes from ChangeEverything; the 9 set later never reached the file.
    EXPECT_EQ(DefaultInt(FLineColor), 5);
}

// Finds a stored input beside the test data folder. Without VESK_TEST_DATA the parent of "." is
// empty, so the path is taken from the working folder.
std::filesystem::path Reproducer(const char* name) {
    const char* data = std::getenv("VESK_TEST_DATA");
    return std::filesystem::path(data != nullptr ? data : ".").parent_path() / "fuzz" / "crashes" /
           "fuzz_parameter_file" / name;
}

// A folder of 254 letters and an emoji (256 units) is kept to 255 units: the cut must not split
// the emoji's surrogate pair, or the next save writes a file that no open accepts.
TEST_F(ParameterFile, AValueCutToItsLimitKeepsWholeCharacters) {
    std::filesystem::copy_file(Reproducer("metafile-path-cut-inside-a-surrogate-pair.par"),
                               root / "cut.par");
    ASSERT_EQ(Parse("cut.par"), 0);
    const std::u16string folder = GetEngineFileFolder();
    EXPECT_EQ(folder, std::u16string(254, u'a'));
    ASSERT_TRUE(WriteParameterFile(Path("saved.par")));
    Clean();
    ASSERT_EQ(Parse("saved.par"), 0);
    EXPECT_EQ(GetEngineFileFolder(), folder);
}

// What FSetVeskDefault takes into a setting of the parameter file, a save writes and an open
// reads back unchanged; what could not be written so is refused when it is set.
TEST_F(ParameterFile, SetStringsAndCharactersRoundTripOrAreRefused) {
    // Besides plain letters this holds what a text file may trip over: both quotes, control
    // characters, a byte order mark and surrogate halves, which form a character only when 0xD83D
    // happens to be followed by a low half.
    const char16_t alphabet[] = {u'a',    u'Z',    u'7',    u' ',    u'/',    u'\\',  u'"',
                                 u'\'',   u'%',    u'#',    u'-',    u'\t',   u'\n',  u'\r',
                                 u'\x01', u'\x1F', u'\x7F', u'\x85', u'\xE9', 0x20AC, 0xFEFF,
                                 0xFFFD,  0xFFFE,  0xD83D,  0xDE00,  0xDC00,  u'.'};
    // A fixed seed, so that a failing round comes up again on the next run.
    std::mt19937 random(20240613);
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    int kept = 0, refused = 0;
    for (int round = 0; round < 150; ++round) {
        std::u16string value;
        // Round 0 tries a value longer than the 255 units a folder is kept to; the others have 0
        // to 12 units, so an empty value can occur too.
        const std::size_t length = round == 0 ? 300 : pick(12);
        for (std::size_t k = 0; k < length; ++k)
            value.push_back(alphabet[pick(std::size(alphabet) - 1)]);
        const char16_t separator = round % 7 == 0 ? u'\0' : alphabet[pick(std::size(alphabet) - 1)];
        SCOPED_TRACE(::testing::Message() << "round " << round);
        Clean();
        for (const int code : {FMetafilePath, FSeparator}) {
            const DefaultValue before = DefaultValueOf(*FindDefaultRow(code));
            // Cleared so that a refusal in an earlier pass is not taken for one in this pass.
            FErrorCode = 0;
            if (code == FMetafilePath)
                FSetVeskDefault(FMetafilePath, value.c_str(), 0);
            else
                FSetVeskDefault(FSeparator, int{separator}, 0);
            const DefaultValue set = DefaultValueOf(*FindDefaultRow(code));
            if (FErrorCode != 0) {
                EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
                EXPECT_EQ(set.s, before.s);
                EXPECT_EQ(set.i, before.i);
                ++refused;
                continue;
            }
            ++kept;
            ASSERT_TRUE(WriteParameterFile(Path("round.par")));
            ResetAllEngineDefaults();
            ASSERT_EQ(Parse("round.par"), 0) << std::string(LastParameterFileError().what.begin(),
                                                            LastParameterFileError().what.end());
            // Held against what the setting kept, not against value, so that a value altered on
            // setting still has to come back as it was stored.
            EXPECT_EQ(DefaultValueOf(*FindDefaultRow(code)).s, set.s);
            EXPECT_EQ(DefaultValueOf(*FindDefaultRow(code)).i, set.i);
        }
    }
    // Of the 300 tries, two in each of 150 rounds, both outcomes must be frequent; otherwise the
    // loop would have tested little.
    EXPECT_GT(kept, 50);
    EXPECT_GT(refused, 50);
}

// Through the exports: a separator or metafile folder the file cannot hold is refused when it
// is set, and the value before it is what a save writes; the others come back unchanged.
TEST_F(ParameterFile, SettingsTheFileCannotHoldAreRefusedAndTheOthersComeBack) {
    SetEngineOpen(true);
    // The two halves of one character, so the last path is well formed although a lone half is
    // refused.
    const std::u16string pair = {0xD83D, 0xDE00};
    struct Case {
        int code;
        int separator;
        std::u16string path;
        bool kept;
    };
    // A path may hold one kind of quote but not both: in the file a string stands between double
    // or single quotes and cannot contain the kind that closes it. The separator is a single
    // character and may be either quote. A lone surrogate and 0xFFFD are refused for both
    // settings.
    const Case cases[] = {
        {FSeparator, 0x0001, {}, false},
        {FSeparator, 0xD800, {}, false},
        {FSeparator, 0xDC00, {}, false},
        {FSeparator, 0xFFFD, {}, false},
        {FSeparator, 0x00E9, {}, true},
        {FSeparator, u'"', {}, true},
        {FSeparator, u'\'', {}, true},
        {FMetafilePath, 0, u"/m\x01eta", false},
        {FMetafilePath, 0, u"/m" + std::u16string(1, 0xD800) + u"eta", false},
        {FMetafilePath, 0, u"/m\"e'ta", false},
        {FMetafilePath, 0, u"/m" + std::u16string(1, 0xFFFD), false},
        {FMetafilePath, 0, u"/m\"eta", true},
        {FMetafilePath, 0, u"/m'eta", true},
        {FMetafilePath, 0, u"/m\u00E9\tta/" + pair, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.path) + " " + std::to_string(c.separator));
        ResetAllEngineDefaults();
        const DefaultValue before = DefaultValueOf(*FindDefaultRow(c.code));
        if (c.code == FSeparator)
            FSetVeskDefault(FSeparator, c.separator, 0);
        else
            FSetVeskDefault(FMetafilePath, c.path.c_str(), 0);
        EXPECT_EQ(FErrorCode, c.kept ? 0 : FERR_NO_SUCH_ATTRIBUTE);
        const DefaultValue set = DefaultValueOf(*FindDefaultRow(c.code));
        if (!c.kept) {
            EXPECT_EQ(set.i, before.i);
            EXPECT_EQ(set.s, before.s);
        }
        FSaveParameterFile(Path("set.par").c_str());
        ASSERT_EQ(FErrorCode, 0);
        ResetAllEngineDefaults();
        ASSERT_EQ(Parse("set.par"), 0);
        const DefaultValue read = DefaultValueOf(*FindDefaultRow(c.code));
        EXPECT_EQ(read.i, set.i);
        EXPECT_EQ(read.s, set.s);
        // The value read already equals the one stored; this also rules out a call that reported
        // success but stored something else.
        if (c.kept) {
            if (c.code == FSeparator)
                EXPECT_EQ(read.i[0], c.separator);
            else
                EXPECT_EQ(read.s, c.path);
        }
    }
}

TEST_F(ParameterFile, ASymbolFolderThatCouldNotBeWrittenIsRefused) {
    // The literals are split because b is a hex digit: \x01b would be read as a single escape. EF
    // BF BD is the UTF-8 form of 0xFFFD.
    for (const char* name : {"sym\x01"
                             "bols",
                             "sym\xEF\xBF\xBD"
                             "bols"}) {
        // The folder does exist, so the refusal is about its name and not about a missing folder.
        std::filesystem::create_directories(root / name);
        FSetVeskDefault(FSymbolPath, text::FromUtf8((root / name).string()).c_str(), 0);
        EXPECT_EQ(FErrorCode, FERR_SYMBOL_PATH) << name;
        EXPECT_EQ(DefaultString(FSymbolPath), u".") << name;
    }
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST_F(ParameterFile, TheSampleFileReads) {
    const char* data = std::getenv("VESK_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::filesystem::path sample =
        std::filesystem::path(data).parent_path().parent_path() / "samples" / "vesk.par";
    // Repeats the steps of Parse, which cannot serve here because it looks in the test's own
    // folder.
    TextFile* file = OpenTextFile(text::FromUtf8(sample.string()), kTextFileRead);
    ASSERT_NE(file, nullptr);
    SetParameterFileStream(file, u"vesk.par");
    const int result = ParseParameterFile();
    SetParameterFileStream(nullptr, {});
    CloseTextFile(file);
    ASSERT_EQ(result, 0) << LastParameterFileError().line;
    // These values are those of the sample file; a change to it has to be followed here.
    EXPECT_EQ(DefaultInt(FLineColor), 12);
    EXPECT_EQ(DefaultInt(1079), F_EXTREMITY);
    EXPECT_EQ(FindFontIndex(u"Courier New"), 2);
    EXPECT_EQ(Highlighting().lineWidth, 2.0);
}

} // namespace
} // namespace vesk
