// WKB and GeoPackage geometry blobs in and out. The bytes come from files and rows that anyone
// may have written, so every count is checked against what is left before anything is kept.
#include "platform/gis/geometry.h"
#include "platform/gis/value.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace vesk::gis {
namespace {

// A cursor over bytes it does not own, so they must outlive it. Each read calls Need before it
// touches or passes a byte; pos_ thus never goes beyond the end and Left() cannot wrap below zero.
// The what argument names the piece in the error.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Left() const { return bytes_.size() - pos_; }
    void Need(std::size_t n, const char* what) const {
        if (n > Left())
            throw Error(std::string("geometry: ") + what + " runs past the end of the bytes");
    }
    std::uint8_t Byte(const char* what) {
        Need(1, what);
        return bytes_[pos_++];
    }
    std::uint32_t U32(bool little, const char* what) {
        Need(4, what);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // Builds the number from its lowest byte up, whatever the host's own order: 5 is 05 00
            // 00 00 in little order, and in big order, 00 00 00 05, the index 3 - i fetches the
            // last byte first.
            std::uint32_t b = bytes_[pos_ + (little ? i : 3 - i)];
            v |= b << (8 * i);
        }
        pos_ += 4;
        return v;
    }
    double F64(bool little, const char* what) {
        Need(8, what);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            std::uint64_t b = bytes_[pos_ + (little ? i : 7 - i)];
            v |= b << (8 * i);
        }
        pos_ += 8;
        return std::bit_cast<double>(v);
    }
    void Skip(std::size_t n, const char* what) {
        Need(n, what);
        pos_ += n;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

struct WkbHead {
    bool little;
    std::uint32_t base; // 1 point, 2 line string, 5 multi line string
    int ordinates;      // 2 to 4
};

// Leaves the reader just behind the head, at the ordinates or the count. Both ways of marking Z
// and M end in the same ordinates number.
WkbHead ReadHead(Reader& in) {
    std::uint8_t order = in.Byte("byte order");
    if (order > 1)
        throw Error("geometry: byte order " + std::to_string(order) + " is neither 0 nor 1");
    WkbHead head{order == 1, 0, 2};
    std::uint32_t type = in.U32(head.little, "type");
    // Extended WKB carries Z, M and SRID as high bits; ISO WKB as thousands.
    bool z = type & 0x80000000u, m = type & 0x40000000u;
    // Tested before the mask below clears the bit. The SRID has to be skipped or its four bytes
    // would be read as a count or an ordinate.
    if (type & 0x20000000u) in.Skip(4, "SRID");
    type &= 0x0FFFFFFFu;
    // ISO type 3002 gives dims 3 and type 2, a line string with Z and M and so 4 ordinates.
    // Extended type 0x80000002 is already down to 2 here, with z set, and gets 3.
    if (type >= 1000 && type < 4000) {
        std::uint32_t dims = type / 1000;
        z = z || dims == 1 || dims == 3;
        m = m || dims == 2 || dims == 3;
        type %= 1000;
    }
    if (type != 1 && type != 2 && type != 5)
        throw Error("geometry: WKB type " + std::to_string(type) +
                    " is not a point, line string or multi line string");
    head.base = type;
    head.ordinates = 2 + (z ? 1 : 0) + (m ? 1 : 0);
    return head;
}

Point ReadPoint(Reader& in, const WkbHead& head) {
    Point p;
    p.x = in.F64(head.little, "point");
    p.y = in.F64(head.little, "point");
    // Z and M are passed over, not kept, so that the next point starts at the right byte.
    in.Skip(8 * static_cast<std::size_t>(head.ordinates - 2), "point");
    return p;
}

void ReadPath(Reader& in, const WkbHead& head, Geometry& out) {
    std::uint32_t n = in.U32(head.little, "point count");
    std::size_t bytes_per_point = 8 * static_cast<std::size_t>(head.ordinates);
    // Dividing what is left avoids a product that could overflow. With 100 bytes left and 16 a
    // point at most 6 points fit, so a count of 7 is refused before the loop starts.
    if (n > in.Left() / bytes_per_point)
        throw Error("geometry: point count " + std::to_string(n) +
                    " runs past the end of the bytes");
    out.StartPath();
    for (std::uint32_t i = 0; i < n; ++i)
        out.AppendPoint(ReadPoint(in, head));
}

Geometry ReadWkb(Reader& in) {
    WkbHead head = ReadHead(in);
    if (head.base == 1) {
        Point p = ReadPoint(in, head);
        // An empty point is written with NaN ordinates.
        if (std::isnan(p.x) && std::isnan(p.y)) return {};
        return Geometry::MakePoint(p);
    }
    Geometry line = Geometry::MakePolyline();
    if (head.base == 2) {
        ReadPath(in, head, line);
        return line;
    }
    std::uint32_t parts = in.U32(head.little, "path count");
    // Nine bytes are the byte order (1), the type (4) and a point count of zero (4).
    if (parts > in.Left() / 9) // the least a line string takes
        throw Error("geometry: path count " + std::to_string(parts) +
                    " runs past the end of the bytes");
    for (std::uint32_t i = 0; i < parts; ++i) {
        WkbHead part = ReadHead(in);
        if (part.base != 2)
            throw Error("geometry: a multi line string holds a part that is not a line string");
        // Read with the part's own head, since its byte order and ordinates may differ from those
        // of the outer one. Each part becomes one more path of the same polyline.
        ReadPath(in, part, line);
    }
    return line;
}

// The GeoPackage header: "GP", version 0, flags, SRS id, then an envelope of 0, 4, 6 or 8
// doubles as the flags say.
Geometry ReadGeoPackageBlob(Reader& in) {
    // FromWkb has already matched these two bytes.
    in.Skip(2, "header");
    std::uint8_t version = in.Byte("header");
    if (version != 0) throw Error("geometry: GeoPackage blob version " + std::to_string(version));
    std::uint8_t flags = in.Byte("header");
    // This order holds for the header only; the WKB behind it states its own.
    bool little = flags & 1;
    // Flags 0x03 mean little order and envelope 1, so 4 doubles or 32 bytes are skipped. Three
    // bits can also give 5 to 7, beyond the table, hence the check before it is indexed.
    int envelope = (flags >> 1) & 7;
    static constexpr int kEnvelopeDoubles[] = {0, 4, 6, 6, 8};
    if (envelope > 4)
        throw Error("geometry: GeoPackage envelope flag " + std::to_string(envelope) +
                    " is not defined");
    if (flags & 0x20) throw Error("geometry: extended GeoPackage geometry is not read");
    in.U32(little, "SRS id");
    in.Skip(8 * static_cast<std::size_t>(kEnvelopeDoubles[envelope]), "envelope");
    if (flags & 0x10) return {}; // empty geometry
    return ReadWkb(in);
}

// Lowest byte first on any host, to match the byte order 1 that ToWkb writes in each head.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF64(std::vector<std::uint8_t>& out, double d) {
    auto v = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

Geometry Geometry::FromWkb(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    // The two forms cannot be confused: plain WKB starts with 0 or 1, never with the letter G.
    Geometry g = bytes.size() >= 2 && bytes[0] == 'G' && bytes[1] == 'P' ? ReadGeoPackageBlob(in)
                                                                         : ReadWkb(in);
    if (in.Left() != 0)
        throw Error("geometry: " + std::to_string(in.Left()) + " bytes follow the geometry");
    return g;
}

// Writes x and y only, in little order. A null geometry gives no bytes at all, and a line string
// of two points takes 9 + 2 * 16 = 41.
std::vector<std::uint8_t> Geometry::ToWkb() const {
    std::vector<std::uint8_t> out;
    auto head = [&](std::uint32_t type) {
        out.push_back(1);
        PutU32(out, type);
    };
    auto path = [&](std::size_t begin, std::size_t end) {
        head(2);
        PutU32(out, static_cast<std::uint32_t>(end - begin));
        for (std::size_t i = begin; i < end; ++i) {
            PutF64(out, points_[i].x);
            PutF64(out, points_[i].y);
        }
    };
    switch (type_) {
    case GeometryType::Null:
        break;
    case GeometryType::Point:
        head(1);
        PutF64(out, points_[0].x);
        PutF64(out, points_[0].y);
        break;
    default:
        // A single path is written as a plain line string, any other number as a multi line string
        // whose parts each carry a full head.
        if (path_starts_.size() == 1) {
            path(0, points_.size());
            break;
        }
        head(5);
        PutU32(out, static_cast<std::uint32_t>(path_starts_.size()));
        // The points of all paths lie in one list, and a path ends where the next starts: starts 0
        // and 3 with five points give 0 to 2 and 3 to 4.
        for (std::size_t i = 0; i < path_starts_.size(); ++i)
            path(path_starts_[i],
                 i + 1 < path_starts_.size() ? path_starts_[i + 1] : points_.size());
        break;
    }
    return out;
}

} // namespace vesk::gis
