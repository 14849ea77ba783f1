// Cuts of links of every kind that matters to a cut (shown, hidden, with points, a loose end,
// nodes and a port placed along it, a flag, patterns, attributes for the new links), each
// compared object by object and as a saved net with what the cuts made before: a cut's result
// is stored, so making it cheaper must not change a record of it.
//
// The golden files were written by the cuts as they stood; VESK_WRITE_GOLDEN=1 writes them
// anew into the checkout, for a change that means to alter the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "checkout.h"
#include "edit_delete_support.h"
#include "graph/graphic_symbol.h"
#include "platform/text/utf.h"
#include "platform/win/message_queue.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

// Builds one net, cuts seven links in it and turns what is left into two kinds of evidence: a text
// listing made by walking the record chains, and the files of a text save and a binary save
// written to a temporary directory. The listing is taken before the saves, and both after the
// message queue has been pumped. Depending on an environment variable, the evidence then either
// replaces the golden directory or is compared with it. All the cuts share the one net and the
// listing follows its chain, so adding or reordering a call can change the expected output of the
// others.
class CutResultTest : public EditTest {
  protected:
    static std::filesystem::path Golden(const std::string& leaf) {
        return SourcePath("tests/engine/graph/golden/" + leaf);
    }
    // Nine significant digits keep the listing readable: 0.1 prints as 0.1 rather than with the
    // noise of its last bits, so a difference beyond the ninth digit does not show here. The
    // longest output, such as -1.23456789e+308, fits easily in the 32 bytes.
    static std::string Number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", v);
        return text;
    }

    // Every object of the net in its chain, with the settings, ends, points, graphics and
    // graphic entries a cut sets.
    std::string Objects() const {
        std::string out;
        // Pieces appended one by one: concatenated temporaries trip GCC's overflow warning.
        const auto add = [&out](const auto&... parts) { (out.append(parts), ...); };
        const auto integer = [](int value) { return std::to_string(value); };
        // A chain walk can end on null or come back to the owner, so each loop here tests for
        // both.
        for (Record* c = RecFirstMember(R_RESEAU_OBJAPP, net_); c != nullptr && c != net_;
             c = RecNextMember(R_RESEAU_OBJAPP, c)) {
            add("type ", integer(RecGetInt(c, A_OBJAPP_TYPEAPP)));
            for (int attr : {A_OBJAPP_VISIB, A_OBJAPP_DETEC, A_OBJAPP_EVID, A_OBJAPP_PRIOR,
                             A_OBJAPP_MASQUEETAT, A_OBJAPP_NUM})
                add(" ", integer(RecGetInt(c, attr)));
            add(" at ", Number(RecGetDouble(c, A_OBJAPP_X)), ",",
                Number(RecGetDouble(c, A_OBJAPP_Y)));
            // Only the type of the master is written, not which object it is; an object without a
            // master gets no "on" part at all.
            if (Record* master = RecGetOwner(R_OBJAPP_OBJAPP, c))
                add(" on ", integer(RecGetInt(master, A_OBJAPP_TYPEAPP)));
            Record* object = GetObjectSpecificRecord(c);
            if (object != nullptr && object->tag == T_ARC) {
                // One digit for each end, 1 when a node is attached: "11" is a link between two
                // nodes, "01" one whose origin is loose.
                add(" ends ", integer(RecGetOwner(R_NOEUD_ARC_ORIG, object) != nullptr),
                    integer(RecGetOwner(R_NOEUD_ARC_EXT, object) != nullptr));
                for (int attr : {A_ARC_NBPOINTS, A_ARC_TYPEFLECHE, A_ARC_PORIG, A_ARC_PEXT})
                    add(" ", integer(RecGetInt(object, attr)));
                // The points are read from the last member back to the first, which gives them in
                // the order of their point numbers.
                for (Record* p = RecLastMember(R_ARC_POINTARC, object); p != nullptr && p != object;
                     p = RecPrevMember(R_ARC_POINTARC, p))
                    add(" p", Number(RecGetDouble(p, A_POINTARC_X)), ",",
                        Number(RecGetDouble(p, A_POINTARC_Y)));
            }
            if (object != nullptr && object->tag == T_NOEUD)
                add(" along ", Number(RecGetDouble(object, A_NOEUD_POSITIONARC)));
            add("\n");
            for (Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, c); g != nullptr && g != c;
                 g = RecNextMember(R_OBJAPP_OBJGRAPH, g)) {
                add("  graphic ", integer(RecGetInt(g, A_OBJGRAPH_STATUT)), " box");
                for (int attr :
                     {A_OBJGRAPH_XMIN, A_OBJGRAPH_YMIN, A_OBJGRAPH_XMAX, A_OBJGRAPH_YMAX})
                    add(" ", Number(RecGetDouble(g, attr)));
                // Asks whether a symbol is there without demanding one, so a cut that leaves a
                // different set of graphics with symbols changes the listing even when the boxes
                // agree.
                add(BuiltGraphicSymbol(g) != nullptr ? " symbol" : " owed");
                // Entries are written as type=value/state in chain order, with repeats kept, so a
                // doubled or reordered entry counts as a difference.
                for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, g); e != nullptr && e != g;
                     e = RecNextMember(R_OBJGRAPH_EFFDIR, e))
                    add(" e", integer(RecGetInt(e, A_EFFDIR_TYPEEFF)), "=",
                        integer(RecGetInt(e, A_EFFDIR_VALINT)), "/",
                        integer(RecGetInt(e, A_EFFDIR_ETAT)));
                add("\n");
            }
        }
        return out;
    }

    // A cut naming the node and the new links after the cut link: a saved net names all.
    void Cut(void* link, double x, double y, const std::u16string& name) {
        // For the name "plain" the node becomes "plainn" and the links "plain1" and "plain2". The
        // temporary strings live until the whole call expression ends, so their pointers hold for
        // the cut. A failed ASSERT returns from this helper only, and the test goes on to the next
        // cut.
        void* first = nullptr;
        void* second = nullptr;
        ASSERT_NE(FCreateNodeCuttingLink(x, y, link, &first, &second, FObjectName,
                                         (name + u"n").c_str(), FLink1Attributes, FObjectName,
                                         (name + u"1").c_str(), FLink2Attributes, FObjectName,
                                         (name + u"2").c_str(), 0),
                  nullptr)
            << FErrorCode;
    }
};

TEST_F(CutResultTest, EveryKindOfCutLeavesWhatItLeftBefore) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(10.0, 0.0, FObjectName, u"b", 0);
    void* c = FCreateNode(10.0, 10.0, FObjectName, u"c", 0);
    void* d = FCreateNode(0.0, 10.0, FObjectName, u"d", 0);
    // Made before any cut because the patterned link further down refers to it by handle.
    void* dots = FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"dots", 0);
    ASSERT_NE(dots, nullptr);

    Cut(FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"plain", 0), 5.0, 0.0,
        u"plain");
    // The cut falls at 4 of 10 along the link, so the two new links differ in length.
    Cut(FCreateLink(FOriginNode, b, FExtremityNode, c, FVisibility, 0, FObjectName, u"hidden", 0),
        10.0, 4.0, u"hidden");
    // The points lie at x = 7 and x = 3 and the cut at x = 5 on the stretch between them, so there
    // is one point on either side of it.
    Cut(FCreateLink(FOriginNode, c, FExtremityNode, d, FLinkPoint, 7.0, 12.0, FLinkPoint, 3.0, 12.0,
                    FLineColor, 5, FDetectability, 0, FPriority, 4, FObjectName, u"points", 0),
        5.0, 12.0, u"points");
    // The straight line from (-5, 5) to (0, 10) passes (-2, 8), so this cut places its node beside
    // the link and not on it.
    Cut(FCreateLink(FLinkPoint, -5.0, 5.0, FExtremityNode, d, FObjectName, u"loose", 0), -2.0, 7.0,
        u"loose");
    // The link runs from (0, 10) down to (0, 0). The node at 0.25 sits at y = 7.5, the one at
    // distance 8 at y = 2 and the port at y = 2.5, so the cut at y = 5 has dependants on both
    // sides.
    void* carrying = FCreateLink(FOriginNode, d, FExtremityNode, a, FObjectName, u"carrying", 0);
    FCreateNodeOnLink(carrying, 0.25, F_RELATIVE, FObjectName, u"early", 0);
    FCreateNodeOnLink(carrying, 8.0, F_ABSOLUTE, FObjectName, u"late", 0);
    FCreatePort(carrying, 1, 2026, FXYPosition, 0.0, 2.5, FObjectName, u"port", 0);
    FCreateFlag(FDefaultFlagModel, 2056, carrying, 0);
    ASSERT_EQ(FErrorCode, 0);
    Cut(carrying, 0.0, 5.0, u"carrying");
    Cut(FCreateLink(FOriginNode, a, FExtremityNode, c, FPatternModel, dots, FLineColor, 6,
                    FObjectName, u"patterned", 0),
        5.0, 5.0, u"patterned");
    void* listed = FCreateLink(FOriginNode, b, FExtremityNode, d, FObjectName, u"listed", 0);
    void* first = nullptr;
    void* second = nullptr;
    // The 0 after FVisibility is a value; the list ends only at a 0 standing where a code is
    // expected. The two links get different settings, so a mix-up of their sections would show.
    ASSERT_NE(FCreateNodeCuttingLink(4.0, 6.0, listed, &first, &second, FLineColor, 3, FObjectName,
                                     u"middle", FLink1Attributes, FLineColor, 4, FVisibility, 0,
                                     FObjectName, u"one", FLink2Attributes, FLineWidth, 2.0,
                                     FObjectName, u"two", 0),
              nullptr);
    // Work the cuts left in the queue must be done before the net is listed and saved.
    win::Pump();
    ASSERT_EQ(FErrorCode, 0);

    const std::string objects = Objects();
    // The process id keeps runs going on at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vesk_cuts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::u16string stem = text::FromUtf8((dir / "cuts").string());
    FSaveNet(net_, stem.c_str(), 0);
    ASSERT_EQ(FErrorCode, 0);
    FSaveBinaryNet(net_, (stem + u".bin").c_str(), 0);
    ASSERT_EQ(FErrorCode, 0);
    std::vector<std::string> files;
    // Whatever the two saves wrote is collected, so no list of file names has to be kept here. The
    // order of a directory walk is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // Only the first character is looked at. The golden directory is emptied first, so a file the
    // saves no longer write does not linger and fail the comparison of names.
    if (const char* write = std::getenv("VESK_WRITE_GOLDEN"); write != nullptr && *write == '1') {
        std::filesystem::remove_all(Golden(""));
        std::filesystem::create_directories(Golden(""));
        std::ofstream(Golden("cuts.objects"), std::ios::binary) << objects;
        for (const std::string& file : files)
            std::filesystem::copy_file(dir / file, Golden(file));
        std::filesystem::remove_all(dir);
        // Skipping leaves the test here, so a run that writes the files is never reported as a
        // passed comparison.
        GTEST_SKIP() << "golden files written";
    }
    EXPECT_EQ(objects, FileBytes(Golden("cuts.objects")));
    // The listing is left out because the saves do not produce it. Comparing the two sorted lists
    // catches a missing file as well as an extra one.
    std::vector<std::string> golden;
    for (const auto& entry : std::filesystem::directory_iterator(Golden("")))
        if (entry.path().extension() != ".objects")
            golden.push_back(entry.path().filename().string());
    std::sort(golden.begin(), golden.end());
    EXPECT_EQ(files, golden);
    // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not the contents
    // of two saved nets.
    for (const std::string& file : files)
        EXPECT_TRUE(FileBytes(dir / file) == FileBytes(Golden(file))) << file;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::testing
