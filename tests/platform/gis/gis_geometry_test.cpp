// WKB and GeoPackage blobs: what reads, and what is refused before any count is trusted.
#include "platform/gis/geometry.h"
#include "platform/gis/value.h"

#include <bit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::gis {
namespace {

// Spells out geometry bytes by hand and checks what the reader makes of them. Bytes chains appends
// in either byte order, so each table row shows its input next to the geometry or the error phrase
// it must give. Good inputs are also written back and read again. The last test leaves bytes aside
// and checks segments, bounds and appending on geometries built in memory.
class Bytes {
  public:
    Bytes& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& U32(std::uint32_t v, bool little = true) {
        // Shifts the value instead of copying its memory, so the host's own byte order plays no
        // part: 1 becomes 01 00 00 00 when little is true and 00 00 00 01 when it is false.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * (little ? i : 3 - i))));
        return *this;
    }
    Bytes& F64(double d, bool little = true) {
        auto v = std::bit_cast<std::uint64_t>(d);
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * (little ? i : 7 - i))));
        return *this;
    }
    // Appends a GeoPackage header: the letters GP, version 0, the flags, a little-endian SRID and
    // the envelope. The caller must keep flags and envelope_doubles in step: bits 1 to 3 of the
    // flags hold the envelope kind, so 0x03 is kind 1 with 4 doubles and 0x09 is kind 4 with 8.
    Bytes& Gp(std::uint8_t flags, int envelope_doubles) {
        U8('G').U8('P').U8(0).U8(flags).U32(3857);
        for (int i = 0; i < envelope_doubles; ++i)
            F64(i);
        return *this;
    }
    std::vector<std::uint8_t> b;
};

Geometry Line(std::initializer_list<std::initializer_list<Point>> paths) {
    Geometry g = Geometry::MakePolyline();
    for (auto& path : paths) {
        g.StartPath();
        for (Point p : path)
            g.AppendPoint(p);
    }
    return g;
}

TEST(GisGeometry, ReadsPointsLinesAndBlobs) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Geometry want;
    };
    // Type 1001 is the ISO code for a point with Z, while 0xE0000001 sets the high bits for Z, M
    // and SRID over type 1, which is why 4326 stands before its coordinates. In the multi line
    // string the second part is big-endian inside a little-endian whole, so each part's own byte
    // order mark has to be obeyed.
    const Case cases[] = {
        {"point, little-endian", Bytes().U8(1).U32(1).F64(1.5).F64(-2).b,
         Geometry::MakePoint({1.5, -2})},
        {"point, big-endian", Bytes().U8(0).U32(1, false).F64(3, false).F64(4, false).b,
         Geometry::MakePoint({3, 4})},
        {"ISO point Z drops Z", Bytes().U8(1).U32(1001).F64(1).F64(2).F64(99).b,
         Geometry::MakePoint({1, 2})},
        {"extended point ZM with SRID",
         Bytes().U8(1).U32(0xE0000001u).U32(4326).F64(1).F64(2).F64(3).F64(4).b,
         Geometry::MakePoint({1, 2})},
        {"empty point", Bytes().U8(1).U32(1).F64(std::nan("")).F64(std::nan("")).b, Geometry()},
        {"line string", Bytes().U8(1).U32(2).U32(2).F64(0).F64(0).F64(3).F64(4).b,
         Line({{{0, 0}, {3, 4}}})},
        {"multi line string",
         Bytes()
             .U8(1)
             .U32(5)
             .U32(2)
             .U8(1)
             .U32(2)
             .U32(2)
             .F64(0)
             .F64(0)
             .F64(1)
             .F64(0)
             .U8(0)
             .U32(2, false)
             .U32(1, false)
             .F64(5, false)
             .F64(5, false)
             .b,
         Line({{{0, 0}, {1, 0}}, {{5, 5}}})},
        {"GeoPackage blob, XY envelope", Bytes().Gp(0x03, 4).U8(1).U32(1).F64(7).F64(8).b,
         Geometry::MakePoint({7, 8})},
        {"GeoPackage blob, XYZM envelope", Bytes().Gp(0x09, 8).U8(1).U32(1).F64(7).F64(8).b,
         Geometry::MakePoint({7, 8})},
        {"GeoPackage empty flag", Bytes().Gp(0x11, 0).b, Geometry()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry g = Geometry::FromWkb(c.bytes);
        EXPECT_EQ(g, c.want);
        // The NaN point and the blob with the empty flag read as null and are not written back.
        if (!g.IsNull()) {
            EXPECT_EQ(Geometry::FromWkb(g.ToWkb()), g) << "writes back the same";
        }
    }
}

TEST(GisGeometry, RefusesBadBytesWithAClearError) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // Counts must be held against the bytes that are left: 0x10000000 claims 268435456 points with
    // 16 bytes behind it, enough for one. Flags 0x0B carry 5 in the envelope bits, and 0x03
    // promises four doubles where only two follow.
    const Case cases[] = {
        {"no bytes", {}, "byte order"},
        {"byte order 2", Bytes().U8(2).U32(1).b, "byte order 2"},
        {"polygon", Bytes().U8(1).U32(3).U32(0).b, "WKB type 3"},
        {"point cut short", Bytes().U8(1).U32(1).F64(1).b, "point runs past"},
        {"point count beyond the bytes", Bytes().U8(1).U32(2).U32(0x10000000).F64(0).F64(0).b,
         "point count 268435456"},
        {"path count beyond the bytes", Bytes().U8(1).U32(5).U32(0xFFFFFFFF).b,
         "path count 4294967295"},
        {"a point inside a multi line string",
         Bytes().U8(1).U32(5).U32(1).U8(1).U32(1).F64(0).F64(0).b, "not a line string"},
        {"bytes after the geometry", Bytes().U8(1).U32(1).F64(0).F64(0).U8(0).b, "1 bytes follow"},
        {"blob version 1", Bytes().U8('G').U8('P').U8(1).U8(1).U32(0).b, "version 1"},
        {"blob envelope flag 5", Bytes().Gp(0x0B, 0).b, "envelope flag 5"},
        {"blob envelope cut short", Bytes().Gp(0x03, 2).b, "envelope runs past"},
        {"extended blob", Bytes().Gp(0x21, 0).b, "extended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Geometry::FromWkb(c.bytes);
            // Reached only when the bytes were accepted; the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(GisGeometry, SegmentsStayWithinTheirPaths) {
    // Paths of 3, 1 and 2 points give 2 + 0 + 1 = 3 segments. Segment 2 therefore starts at (7,
    // 7): nothing joins one path to the next, and the lone point adds none.
    Geometry g = Line({{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}}, {{7, 7}, {8, 8}}});
    ASSERT_EQ(g.SegmentCount(), 3u);
    EXPECT_EQ(g.SegmentAt(1).to, (Point{1, 1}));
    EXPECT_EQ(g.SegmentAt(2).from, (Point{7, 7}));
    EXPECT_THROW(g.SegmentAt(3), Error);
    EXPECT_EQ(Geometry::MakePoint({1, 1}).SegmentCount(), 0u);
    // The bounds span all three paths, from (0, 0) to (8, 8); growing by 1 on each side gives -1
    // and 9.
    Envelope e = g.Bounds();
    e.Expand(1, 1);
    EXPECT_EQ(e.xmin, -1);
    EXPECT_EQ(e.ymax, 9);
    EXPECT_THROW(Geometry::MakePoint({0, 0}).AppendPoint({1, 1}), Error);
}

} // namespace
} // namespace vesk::gis
