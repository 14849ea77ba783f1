/*
 * Writes the graphics of a schematic document as shapefiles, built in a temporary folder and then
 * moved into the target. ExportShapefiles first plans: it leaves out hidden and empty types,
 * settles the kind and a free file name for the rest, and asks before overwriting. It then fills
 * the temporary folder under a lock, where LayoutOf gives the columns and Record turns a graphic
 * into a row. The moves come last, after the workspace is closed, so a failure while records are
 * written doesn't touch the shapefiles already there. Checks of the free space tell a full disk
 * from other write errors.
 */
#include "shapefile_export.h"

#include "messages.h"
#include "platform/file/safe_save.h"
#include "platform/gis/ogr.h"
#include "platform/text/utf.h"
#include "schematic.h"

#include <charconv>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vesk::spatial::link {
namespace {

namespace fs = std::filesystem;

// Used both as the width of the text fields and as the limit TextValue cuts at; the two must stay
// equal, or values would no longer fit their column.
constexpr std::size_t kTextBytes = 30;
// A shapefile's name leaves room for its extension within a file name's 255 bytes.
constexpr std::size_t kNameBytes = 200;
// Only files with these extensions are moved out of the temporary folder. If the driver starts to
// write another companion, it must be added here, or it is deleted with that folder.
constexpr const char* kCompanions[] = {".shp", ".shx", ".dbf", ".cpg", ".prj", ".sbn",
                                       ".sbx", ".qix", ".atx", ".idm", ".ind"};

// The export builds the attribute index over fields.front(), so the order of the fields matters.
struct Layout {
    std::vector<gis::Field> fields; // the identifier first
    gis::GeometryType geometry;
};

gis::Field TextField(const char* name) {
    return {name, "", gis::FieldType::Text, static_cast<int>(kTextBytes), std::nullopt, ""};
}
gis::Field Whole(const char* name) {
    return {name, "", gis::FieldType::Integer, 9, std::nullopt, ""};
}
gis::Field Real(const char* name) {
    return {name, "", gis::FieldType::Double, 24, std::nullopt, ""};
}

Layout LayoutOf(ShapefileKind kind) {
    switch (kind) {
    case ShapefileKind::Node:
        return {{TextField("IDNODE"), Whole("FeatureCID"), Whole("FeatureOID"), Real("X"),
                 Real("Y"), Real("Rotation")},
                gis::GeometryType::Point};
    case ShapefileKind::Drawing:
        return {{TextField("IDDRAWING"), Whole("FeatureCID"), Whole("FeatureOID"), Real("X"),
                 Real("Y"), Real("Rotation")},
                gis::GeometryType::Point};
    case ShapefileKind::Link:
        return {{TextField("IDLINK"), Whole("FeatureCID"), Whole("FeatureOID"),
                 TextField("FROM_NODE"), TextField("TO_NODE")},
                gis::GeometryType::Polyline};
    case ShapefileKind::Container:
        return {{TextField("IDCONT"), Real("Rotation")}, gis::GeometryType::Polyline};
    }
    return {};
}

gis::Value TextValue(std::u16string_view text) {
    return CutUtf8(text::ToUtf8(text), kTextBytes);
}

// Filters without a rotation are passed over even when their value matches, so a later matching
// filter can still supply one. Bounds count on both sides: with ranges 10 to 20 and 20 to 30, the
// value 20 matches both and the earlier filter wins. When nothing matches, *out is left as it was,
// which ComposedRotation relies on.
bool FilterRotation(const ExportProperty& property, const ExportValue& value, double* out) {
    for (const ExportFilter& f : property.filters) {
        if (!f.rotation) continue;
        const bool matches = property.type == kDiscreteProperty ? SameValue(f.value, value)
                             : property.type == kBoundedProperty
                                 ? NotAbove(f.lower, value) && NotAbove(value, f.upper)
                                 : false;
        if (matches) {
            *out = *f.rotation;
            return true;
        }
    }
    return false;
}

gis::Feature Record(gis::FeatureClass& cls, ShapefileKind kind, const ExportType& type,
                    const ExportGraphic& g) {
    gis::Feature f = cls.Create();
    auto set = [&](const char* field, gis::Value v) {
        // Fields are found by name, and one the class doesn't have is skipped, so the kinds can
        // share this code although their layouts differ.
        const int at = cls.FieldIndex(field);
        if (at >= 0) f.values[static_cast<std::size_t>(at)] = std::move(v);
    };
    const char* id = kind == ShapefileKind::Node      ? "IDNODE"
                     : kind == ShapefileKind::Drawing ? "IDDRAWING"
                     : kind == ShapefileKind::Link    ? "IDLINK"
                                                      : "IDCONT";
    set(id, TextValue(g.name));
    // A graphic without a map feature leaves both id fields unset. Container layouts have no such
    // fields.
    if (kind != ShapefileKind::Container && g.feature) {
        set("FeatureCID", std::int64_t{g.feature->first});
        set("FeatureOID", std::int64_t{g.feature->second});
    }
    if (kind == ShapefileKind::Node || kind == ShapefileKind::Drawing) {
        set("X", g.at.x);
        set("Y", g.at.y);
        f.shape = gis::Geometry::MakePoint({g.at.x, g.at.y});
    }
    if (kind != ShapefileKind::Link) set("Rotation", ComposedRotation(type, g));
    std::vector<ExportPoint> vertices;
    if (kind == ShapefileKind::Link) {
        // The line runs from the start node through the link's own points to the end node. A
        // missing end adds no vertex and leaves its name field unset, so a link with both nodes
        // and no points becomes a straight line of two vertices.
        if (g.from) {
            set("FROM_NODE", TextValue(g.from->name));
            vertices.push_back(g.from->at);
        }
        vertices.insert(vertices.end(), g.points.begin(), g.points.end());
        if (g.to) {
            set("TO_NODE", TextValue(g.to->name));
            vertices.push_back(g.to->at);
        }
    }
    if (kind == ShapefileKind::Container && g.box) {
        const ExportPoint u = g.box->first, l = g.box->second;
        // Five vertices, the last equal to the first, close the outline. Corners (0,10) and (20,0)
        // give (0,0), (0,10), (20,10), (20,0), (0,0).
        vertices = {{u.x, l.y}, {u.x, u.y}, {l.x, u.y}, {l.x, l.y}, {u.x, l.y}};
    }
    // A line needs two vertices; with fewer the record keeps a null shape.
    if (vertices.size() >= 2) {
        f.shape = gis::Geometry::MakePolyline();
        for (const ExportPoint& p : vertices)
            f.shape.AppendPoint({p.x, p.y});
    }
    return f;
}

// The type pointer refers into the caller's document, which has to stay unchanged while the plan
// is in use.
struct Planned {
    const ExportType* type;
    ShapefileKind kind;
    std::string name;
};

std::u16string Describe(const std::exception& e) {
    return text::FromUtf8(e.what());
}

// Runs while another failure is being handled, so an error of the removal is dropped rather than
// allowed to replace the one being reported.
void RemoveQuietly(const fs::path& p) {
    std::error_code ignored;
    fs::remove_all(p, ignored);
}

constexpr std::string_view kStagingPrefix = ".export-";

// An export's temporary folder beside the shapefiles: ".export-<pid>".
fs::path StagingFolder(const fs::path& folder) {
    // The name depends only on the process and the folder, so exports of one process into the same
    // folder have to run one after another.
    return folder / (std::string(kStagingPrefix) + std::to_string(::getpid()));
}

// A symbolic link to a file would pass is_regular_file, which follows links, hence the second
// test. An empty folder gives true; a folder that can't be read through gives false, so it is
// kept.
bool HoldsOnlyFiles(const fs::path& p) {
    std::error_code ec;
    for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) return false;
    return !ec;
}

// The temporary folders that killed exports into this folder left: their process is gone, no
// export holds them and they hold nothing but files. Anything else stays.
void RemoveKilledExports(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        // The prefix must be followed by digits alone: ".export-123" is considered, while
        // ".export-" and ".export-12a" are passed over.
        if (!leaf.starts_with(kStagingPrefix) || leaf.size() == kStagingPrefix.size() ||
            leaf.find_first_not_of("0123456789", kStagingPrefix.size()) != std::string::npos)
            continue;
        pid_t owner = 0;
        const char* digits = leaf.data() + kStagingPrefix.size();
        const auto parsed = std::from_chars(digits, leaf.data() + leaf.size(), owner);
        // A number too large for a process id fails here, and the folder is left alone.
        if (parsed.ec != std::errc() || parsed.ptr != leaf.data() + leaf.size()) continue;
        // O_DIRECTORY and O_NOFOLLOW make the open fail for plain files and symbolic links, so
        // only a real folder gets as far as the ownership check.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (file::IsLeftBehind(fd, owner) && HoldsOnlyFiles(it->path())) RemoveQuietly(it->path());
        ::close(fd);
    }
}

// Held while the export writes its temporary folder, so that no other export takes it for
// one left behind.
class StagingLock {
  public:
    explicit StagingLock(const fs::path& staging)
        : fd_(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    // Closing the descriptor releases the lock. The system also closes it when the process is
    // killed, which is how a later export can tell that nobody holds the folder.
    ~StagingLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    StagingLock(const StagingLock&) = delete;
    StagingLock& operator=(const StagingLock&) = delete;

  private:
    int fd_;
};

// The room left for this process's writes (root may write into the reserved blocks).
unsigned long long Room(const fs::path& folder) {
    struct statvfs room {};
    // When the room can't be determined, the largest value is returned, so both DiskFull and the
    // test for no room at all answer that the disk is not full.
    if (::statvfs(folder.c_str(), &room) != 0) return ~0ULL;
    return static_cast<unsigned long long>(::geteuid() == 0 ? room.f_bfree : room.f_bavail) *
           room.f_frsize;
}

// After a write failed, less room than this means the disk is full (the shapefile driver tells
// a write cut short as an unreadable or corrupt file).
constexpr unsigned long long kFullBelow = 256 * 1024;

bool DiskFull(const fs::path& folder) {
    return Room(folder) < kFullBelow;
}

ComponentError FullDisk(const fs::path& folder) {
    return ComponentError(
        kCannotCreateShapefile,
        text::FromUtf8("(the disk is full: no room left in " + folder.string() + ")"));
}

} // namespace

// Two empty values are equal, and an empty one differs from anything else. Numbers are compared
// only when both sides have one; otherwise the texts decide.
bool SameValue(const ExportValue& a, const ExportValue& b) {
    if (a.empty || b.empty) return a.empty && b.empty;
    if (a.number && b.number) return *a.number == *b.number;
    return a.text == b.text;
}

// False also when the values can't be ordered: one is empty, or only one is a number. A bounded
// filter therefore doesn't match an empty value, nor a text against numeric bounds.
bool NotAbove(const ExportValue& a, const ExportValue& b) {
    if (a.empty || b.empty) return false;
    if (a.number && b.number) return *a.number <= *b.number;
    if (a.number || b.number) return false;
    return a.text <= b.text;
}

std::optional<ShapefileKind> KindOf(const ExportType& type, bool isContainerType) {
    // Tested before the class, so a type that serves as container is written as outlines even when
    // its own class is node, link or drawing.
    if (isContainerType) return ShapefileKind::Container;
    switch (type.graphicClass) {
    case kGraphicNode:
    case kGraphicNodeOnLink:
        return ShapefileKind::Node;
    case kGraphicLink:
    case kGraphicSubLink:
        return ShapefileKind::Link;
    case kGraphicDrawing:
        return ShapefileKind::Drawing;
    default:
        return std::nullopt;
    }
}

std::string CutUtf8(std::string_view text, std::size_t bytes) {
    // Past this test text[bytes] exists, which the loop below reads as the first byte to be
    // dropped. With 29 ASCII letters and a two-byte character cut at 30, text[30] is a
    // continuation byte, so end moves back to 29 and the whole character goes.
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    // Back off continuation bytes (10xxxxxx) so the cut falls before a character's first byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string ShapefileName(std::u16string_view typeName) {
    // The replacement below works on UTF-8 bytes. Those of a multi-byte character are 0x80 or
    // higher, so they are kept, and the cast to unsigned stops them from counting as control
    // characters.
    std::string name = text::ToUtf8(typeName);
    // What no file name holds on some system (the driver would change it): "_" instead.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    name = CutUtf8(name, kNameBytes);
    // An empty name becomes "_", "." becomes "__" and ".." becomes "___".
    if (name.empty() || name == "." || name == "..") name = std::string(name.size() + 1, '_');
    if (name.front() == '.') name.front() = '_'; // never hidden, never the temporary folder
    return name;
}

double ComposedRotation(const ExportType& type, const ExportGraphic& g) {
    double rotation = 0;
    for (std::size_t i = 0; i < type.properties.size(); ++i) {
        // A graphic may carry fewer values than its type has properties; the missing ones count as
        // default values.
        const ExportValue value = i < g.propertyValues.size() ? g.propertyValues[i] : ExportValue{};
        // The first property that yields a rotation ends the search; later ones are not added.
        // With a type rotation of 90, a matching filter of 45 and an own rotation of 10 the result
        // is 145.
        if (FilterRotation(type.properties[i], value, &rotation)) break;
    }
    if (g.ownRotation) rotation += *g.ownRotation;
    return type.rotation.value_or(0) + rotation;
}

ExportResult ExportShapefiles(const ExportDocument& document, const fs::path& given,
                              const std::function<bool()>& askOverwrite,
                              const WriterStopped& stopped) {
    ExportResult result;
    std::error_code ec;
    // A relative folder is taken in the process's current folder.
    const fs::path folder = given.is_absolute() ? given : fs::current_path(ec) / given;
    if (ec)
        throw ComponentError(kCannotCreateWorkspace,
                             text::FromUtf8(given.string() + ": " + ec.message()));
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw ComponentError(kCannotCreateWorkspace,
                             text::FromUtf8(folder.string() + ": " + ec.message()));

    // Container types: those of the containers that hold node or drawing graphics.
    std::set<std::u16string> containerTypes;
    // Hidden types are looked at too, so a container is recognised even when the nodes inside it
    // are not exported.
    for (const ExportType& t : document.types)
        if (t.graphicClass == kGraphicNode || t.graphicClass == kGraphicDrawing)
            for (const ExportGraphic& g : t.graphics)
                if (!g.containerType.empty()) containerTypes.insert(g.containerType);

    std::vector<Planned> plan;
    std::set<std::string> names;
    for (const ExportType& t : document.types) {
        if (!t.visible || t.graphics.empty()) continue;
        const auto kind = KindOf(t, containerTypes.contains(t.name));
        if (!kind) continue;
        const std::string base = ShapefileName(t.name);
        std::string name = base;
        // A set lookup would find only identical names, whereas gis::SameName decides here what
        // counts as the same. For types "A/B" and "A:B", both reading as "A_B", the second becomes
        // "A_B_2"; if that is taken as well, the number goes on to 3.
        auto taken = [&](const std::string& candidate) {
            for (const std::string& other : names)
                if (gis::SameName(other, candidate)) return true;
            return false;
        };
        // Two types that read as one file name: the later one is told apart by a number.
        for (int n = 2; taken(name); ++n)
            name = base + "_" + std::to_string(n);
        names.insert(name);
        plan.push_back({&t, *kind, name});
    }

    bool holdsShapefiles = false;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        holdsShapefiles =
            holdsShapefiles || gis::SameName(entry.path().extension().string(), ".shp");
    // Asked before any file is removed or written, so a refusal leaves the existing files alone.
    // askOverwrite must be callable; stopped may be empty.
    if (holdsShapefiles && !askOverwrite()) {
        result.cancelled = true;
        return result;
    }

    RemoveKilledExports(folder);
    const fs::path staging = StagingFolder(folder);
    // A folder under this process's own id can remain from an earlier process that had the same
    // id, so it is removed without the checks made above.
    RemoveQuietly(staging);
    std::unique_ptr<gis::ogr::ShapefileWorkspace> workspace;
    try {
        workspace = gis::ogr::ShapefileWorkspace::Create(staging);
    } catch (const std::exception& e) {
        RemoveQuietly(staging);
        throw ComponentError(kCannotCreateWorkspace, Describe(e));
    }
    // Held until the function returns, so the folder stays claimed during the moves as well.
    const StagingLock lock(staging);
    try {
        gis::Dataset& data = workspace->Data();
        for (const Planned& p : plan) {
            const Layout layout = LayoutOf(p.kind);
            gis::FeatureClass* cls = nullptr;
            try {
                cls = &workspace->CreateClass(p.name, layout.fields, layout.geometry);
            } catch (const std::exception& e) {
                throw ComponentError(kCannotCreateShapefile, Describe(e));
            }
            const char16_t* writer = p.kind == ShapefileKind::Node      ? u"CreateFeatureNodes"
                                     : p.kind == ShapefileKind::Drawing ? u"CreateFeatureDrawings"
                                                                        : nullptr;
            data.StartEditing();
            for (const ExportGraphic& g : p.type->graphics) {
                try {
                    gis::Feature f = Record(*cls, p.kind, *p.type, g);
                    cls->Store(f);
                } catch (const std::exception& e) {
                    // Records refused for want of room would leave shapefiles cut short.
                    if (DiskFull(staging)) throw FullDisk(folder);
                    // Links and containers count the bad record and go on. Nodes and drawings
                    // report it and leave the loop, but StopEditing below still runs for the
                    // records stored so far.
                    if (writer == nullptr) {
                        ++result.failedRecords;
                        continue;
                    }
                    if (stopped) stopped(writer, Describe(e));
                    break;
                }
            }
            data.StopEditing(true);
            // Made once the records are in: the driver does not add later records to it. A
            // shapefile without it is still whole.
            try {
                workspace->AddAttributeIndex(p.name, layout.fields.front().name);
            } catch (const std::exception&) {
            }
        }
        // Records refused for want of room would leave shapefiles cut short.
        if (result.failedRecords > 0 && DiskFull(staging)) throw FullDisk(folder);
    } catch (const std::exception& e) {
        // Asked before the clean-up gives the room back.
        const bool full = DiskFull(staging);
        // The workspace is closed before its folder is deleted, so it has no files open there and
        // can't write to them afterwards.
        workspace.reset();
        RemoveQuietly(staging);
        if (full) throw FullDisk(folder);
        // Component errors raised inside the block already carry their code and text and pass
        // unchanged; other exceptions are wrapped as a shapefile that can't be made.
        if (dynamic_cast<const ComponentError*>(&e) != nullptr) throw;
        throw ComponentError(kCannotCreateShapefile, Describe(e));
    }
    workspace.reset(); // closes the files
    // Closing writes what the driver held back: no room at all left means some of it was lost.
    if (Room(staging) == 0) {
        RemoveQuietly(staging);
        throw FullDisk(folder);
    }

    // Every file is there: now each replaces its namesake, companions of the old one included.
    for (const Planned& p : plan) {
        for (const char* ext : kCompanions) {
            const fs::path from = staging / (p.name + ext), to = folder / (p.name + ext);
            if (fs::exists(from, ec)) {
                // Source and target lie in the same folder tree, so the move is normally a plain
                // rename that replaces the old file without copying.
                fs::rename(from, to, ec);
            } else if (fs::exists(to, ec)) {
                // The new shapefile has no such companion, and an old index or projection file
                // left beside it would describe records that are gone.
                fs::remove(to, ec);
            }
            if (ec) {
                RemoveQuietly(staging);
                throw ComponentError(kCannotDeleteShapefile,
                                     text::FromUtf8(to.string() + ": " + ec.message()));
            }
        }
        result.written.push_back(p.name);
    }
    RemoveQuietly(staging);
    return result;
}

} // namespace vesk::spatial::link
