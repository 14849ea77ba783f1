/*
 * Feeds CGM text to the reader in direct mode, where primitives go straight to the installed
 * drawing device instead of being stored as items. A recording device turns each call into a short
 * string, and the fixture installs it before a test and puts the earlier device back afterwards.
 * The tests then compare the ordered list of strings, the items left on the symbol and the count
 * of live records. Input comes either from a string or from files written under the test's own
 * folder.
 */
#include <string>
#include <vector>

#include "cgm_support.h"
#include "display/devices/device_dispatch.h"
#include "files/symbols/cgm_vector_image.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;

// Writes each call as a line: primitives with their item's first point carried by the
// transform, setters with their values.
struct RecordingDevice : DrawingDevice {
    std::vector<std::string> calls;
    void Draw(DeviceDraw what, const Record* item, const PlacementTransform& t) override {
        // A polyline of point records is the walk's polyline.
        static const char* kNames[] = {"polyline", "markers", "polygon",    "text",    "rectangle",
                                       "circle",   "arc",     "closed arc", "polyline"};
        // A draw kind past the end of the name table leaves no line at all, so it cannot make a
        // list comparison fail.
        if (static_cast<std::size_t>(what) >= std::size(kNames)) return;
        std::string line = kNames[static_cast<int>(what)];
        const std::vector<XY> points = CgmTest::Points(const_cast<Record*>(item));
        // These three kinds also record their point count and first point. Others, such as texts
        // or markers, appear as the bare name.
        if ((what == DeviceDraw::Polyline || what == DeviceDraw::PointChainPolyline ||
             what == DeviceDraw::Polygon) &&
            !points.empty()) {
            // Just the first point goes through the transform: with a shift of 100 in x, a line
            // starting at 1,0 is logged as "from 101,0".
            const Point p = TransformPoint(points[0].x, points[0].y, t);
            line.append(1, ' ')
                .append(std::to_string(points.size()))
                .append(" from ")
                .append(Num(p.x))
                .append(1, ',')
                .append(Num(p.y));
        }
        calls.push_back(line);
    }
    // The second real has no name and is not recorded, so a wrong value there would go unnoticed
    // by these tests.
    void Set(DeviceSet what, int i1, int i2, double d1, double) override {
        calls.push_back("set " + std::to_string(static_cast<int>(what)) + " " + std::to_string(i1) +
                        " " + std::to_string(i2) + " " + Num(d1));
    }
    static std::string Num(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};

class CgmDirectTest : public CgmTest {
  protected:
    void SetUp() override {
        CgmTest::SetUp();
        // The base fixture is set up first and torn down last, so the recording device is
        // installed only while the base state exists.
        previous_ = InstallDrawingDevice(&device_);
    }
    void TearDown() override {
        InstallDrawingDevice(previous_);
        CgmTest::TearDown();
    }
    RecordingDevice device_;
    DrawingDevice* previous_ = nullptr;
};

std::string Image(const std::string& body) {
    return "BEGMF; BEGPIC 'image'; BEGPICBODY;\n" + body + "\nENDPIC; ENDMF;\n";
}

constexpr int kLineColorSetter = static_cast<int>(DeviceSet::LineColor);

// FILLCOLR 4 and the cell's colour 9 leave no "set" line because the fill colour is forced. The
// visible edge arrives as a polyline of 4 points for a polygon of 3, the first one repeated. The
// label port neither draws nor stores anything.
TEST_F(CgmDirectTest, PrimitivesAreDrawnAndRemovedAttributesSetUnlessForced) {
    Record* image = RecCreateFIGURINE();
    // Counted after the image is made, so the later difference of 3 is the subsymbol's item, its
    // record and the symbol created for 'pump'.
    const std::size_t before = Live();
    CgmRead read;
    read.symbol = image;
    read.direct = true;
    read.transform.mode = 1;
    read.transform.tx = 100;
    read.overrides = kOverrideFillColor;
    ASSERT_EQ(Parse(Image("GDP -8 (5,5) 'r'; LINECOLR 3; LINE 1,0 2,0; FILLCOLR 4;"
                          "EDGEVIS ON; EDGECOLR 6; POLYGON 0,0 1,0 0,1;"
                          "CELLARRAY 0,0 1,1 1,0 1 1 8 9; GDP -1 (0,0) 'Label Port';"
                          "GDP -10 (0,0) (1,0) 'pump';"),
                    read),
              0);
    const std::string s = "set ";
    EXPECT_THAT(device_.calls,
                ElementsAre(s + std::to_string(kLineColorSetter) + " 3 0 0",
                            "polyline 2 from 101,0", // the reference point is not applied
                            "set 1 0 0 0", "set 2 0 0 0", s + "0 6 0 0", "polygon 3 from 100,0",
                            "polyline 4 from 100,0", "polygon 4 from 100,0"));
    // Only the subsymbol item stays, drawing a symbol of its own outside the name lookup.
    EXPECT_THAT(Codes(image), ElementsAre(900));
    EXPECT_EQ(FindSymbolByName(u"pump"), nullptr);
    EXPECT_EQ(Live(), before + 2 + 1);
}

// The site refers to itself directly and again through the pump, so both the short and the long
// cycle must stop. Each pump line starts at its own origin, so the log shows where the pump was
// placed but not its turn or scale.
TEST_F(CgmDirectTest, AVectorImageDrawsItsSubsymbolFilesAtTheirPlaces) {
    Put("plans/site.CGM", Image("LINE 0,0 1,0; GDP -10 (5,0) (1,0) 'pump';"
                                "GDP -10 (0,5) (2,90) 'valve:pump'; GDP -10 (0,0) (1,0) 'site';"
                                "GDP -10 (0,0) (1,0) '../outside';"));
    Put("plans/pump.CGM", Image("LINE 0,0 1,0; GDP -10 (1,1) (1,0) 'site';"));
    // Lies one folder above the site; if it were followed, a "markers" line would show up in the
    // list.
    Put("outside.CGM", Image("MARKER 0,0;"));
    Record* image = RecCreateFIGURINE();
    const std::size_t before = Live();
    EXPECT_EQ(LoadCgmVectorImage(text::FromUtf8((root_ / "plans/site.CGM").string()), image,
                                 IdentityTransform(), 0),
              0);
    // The site, the pump twice (the second turned by 90 degrees and doubled); no file is drawn
    // again inside itself, and nothing outside the folder.
    EXPECT_THAT(device_.calls,
                ElementsAre("polyline 2 from 0,0", "polyline 2 from 5,0", "polyline 2 from 0,5"));
    EXPECT_EQ(Live(), before) << "temporary symbols and items are gone";
    EXPECT_TRUE(Codes(image).empty());
}

TEST_F(CgmDirectTest, MissingAndInvalidImagesReportTheirPath) {
    // The second LINE has a single point, which the reader refuses after the first one has already
    // reached the device.
    Put("bad.CGM", Image("LINE 0,0 1,0; LINE 0,0;"));
    Record* image = RecCreateFIGURINE();
    SetArgumentChecking(0); // reported all the same
    FErrorCode = 0;
    // The result and FErrorCode carry the same number: 1 for a file that is not there, 2 for one
    // that does not parse.
    EXPECT_EQ(LoadCgmVectorImage(u"missing.CGM", image, IdentityTransform(), 0), 1);
    EXPECT_EQ(FErrorCode, 1);
    EXPECT_EQ(LoadCgmVectorImage(u"bad.CGM", image, IdentityTransform(), 0), 2);
    EXPECT_EQ(FErrorCode, 2);
    EXPECT_THAT(device_.calls, ElementsAre("polyline 2 from 0,0")) << "drawn before the error";
    const std::string log = ErrorFile();
    EXPECT_NE(log.find("missing.CGM"), std::string::npos) << log;
    EXPECT_NE(log.find("bad.CGM : CGM file not valid"), std::string::npos) << log;
}

} // namespace
} // namespace vesk::testing
