// Writes any data source into a GeoPackage through OGR: each class a feature table, and the
// network, subtypes, domains, maps and symbology in the sch_ tables the reader takes.
#include "water_network.h"

#include "platform/gis/sch_tables.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <charconv>
#include <map>
#include <unistd.h>

namespace vesk::samples {
namespace {

using namespace vesk::gis;

// Appends GDAL's last error message, so it has to be called straight after the OGR call that
// failed, before another GDAL call replaces that text. Being noreturn, it lets each check stand as
// a plain if with no path behind it.
[[noreturn]] void Fail(const std::string& what) {
    throw Error("writing the GeoPackage: " + what + " (" + CPLGetLastErrorMsg() + ")");
}

struct Column {
    const char* name;
    OGRFieldType type;
};

// An attribute table: the constructor creates it with its columns, Row appends to it. The layer
// belongs to the dataset, so a writer must not be used once the dataset is closed.
class TableWriter {
  public:
    TableWriter(GDALDataset& ds, const char* name, std::initializer_list<Column> columns) {
        // The row id lives in a column of its own outside the given list, so field index 0 is the
        // first listed column. Row sets no id and leaves the numbering to the driver.
        const char* options[] = {"FID=fid", nullptr};
        // No spatial reference and wkbNone make a table without a geometry column.
        layer_ = ds.CreateLayer(name, nullptr, wkbNone, const_cast<char**>(options));
        if (!layer_) Fail(std::string("table ") + name);
        for (const Column& c : columns) {
            // Whole numbers are stored 64 bits wide, so a reader sees a value too big for its
            // id instead of a wrapped one.
            OGRFieldDefn defn(c.name, c.type == OFTInteger ? OFTInteger64 : c.type);
            if (layer_->CreateField(&defn) != OGRERR_NONE) Fail(std::string("column ") + c.name);
        }
    }
    // Values in column order: int64, double or text; monostate leaves the column null.
    void Row(std::initializer_list<Value> values) {
        OGRFeatureUniquePtr f(OGRFeature::CreateFeature(layer_->GetLayerDefn()));
        int i = 0;
        for (const Value& v : values) {
            // The alternative held by the variant picks the setter, not the declared column type,
            // so the caller has to pass values that fit the columns.
            if (auto* n = std::get_if<std::int64_t>(&v))
                f->SetField(i, static_cast<GIntBig>(*n));
            else if (auto* d = std::get_if<double>(&v))
                f->SetField(i, *d);
            else if (auto* s = std::get_if<std::string>(&v))
                f->SetField(i, s->c_str());
            else
                f->SetFieldNull(i);
            // Nulls are counted too; otherwise every value after a null would land one column too
            // far left.
            ++i;
        }
        if (layer_->CreateFeature(f.get()) != OGRERR_NONE)
            Fail(std::string("a row of ") + layer_->GetName());
    }

  private:
    OGRLayer* layer_;
};

// Ids, enums cast to int and bools widen to int64 through the parameter, so they all land in the
// one integer alternative that Row knows. I(true), for example, is stored as 1.
Value I(std::int64_t v) {
    return v;
}
Value D(double v) {
    return v;
}
Value T(std::string v) {
    return v;
}
// Every digit of a coordinate, as text: copies into other databases keep it exactly.
Value Digits(double v) {
    // Without a precision, to_chars gives the shortest text that reads back as the same double:
    // 0.1 becomes "0.1". The longest such text, like -1.7976931348623157e+308, has 24 characters,
    // so 32 are enough and ec needs no check.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// Creates the table of one class from its field list, then copies the features through a cursor.
// Value i of a feature goes into column i, so the values must come in the order of c.Fields().
void WriteClass(GDALDataset& ds, OGRSpatialReference& srs, FeatureClass& c) {
    const char* options[] = {"FID=fid", "GEOMETRY_NAME=geom", nullptr};
    // Only Point gets a point table; each other geometry type is written as line strings.
    OGRLayer* layer =
        ds.CreateLayer(c.Info().name.c_str(), &srs,
                       c.Info().geometry == GeometryType::Point ? wkbPoint : wkbLineString,
                       const_cast<char**>(options));
    if (!layer) Fail("table " + c.Info().name);
    for (const Field& field : c.Fields()) {
        // Double and Text have their own column types; any other field type becomes a 64 bit
        // integer.
        OGRFieldDefn defn(field.name.c_str(), field.type == FieldType::Double ? OFTReal
                                              : field.type == FieldType::Text ? OFTString
                                                                              : OFTInteger64);
        // The length limit is set for text alone. The alias travels as the column's alternative
        // name here and once more in the field table of WriteClassFacts.
        if (field.type == FieldType::Text) defn.SetWidth(field.length);
        defn.SetAlternativeName(field.alias.c_str());
        if (layer->CreateField(&defn) != OGRERR_NONE) Fail("field " + field.name);
    }
    auto cursor = c.Search();
    Feature f;
    while (cursor->Next(f)) {
        OGRFeatureUniquePtr row(OGRFeature::CreateFeature(layer->GetLayerDefn()));
        // The oid is kept as the row id because WriteNetwork's element rows point back at features
        // by class id and oid. With ids given by the driver those references would break.
        row->SetFID(f.oid);
        for (std::size_t i = 0; i < f.values.size(); ++i) {
            const Value& v = f.values[i];
            int at = static_cast<int>(i);
            if (auto* n = std::get_if<std::int64_t>(&v))
                row->SetField(at, static_cast<GIntBig>(*n));
            else if (auto* d = std::get_if<double>(&v))
                row->SetField(at, *d);
            else if (auto* s = std::get_if<std::string>(&v))
                row->SetField(at, s->c_str());
            else
                row->SetFieldNull(at);
        }
        // A feature without a shape is still written, with a null geometry, so its attributes and
        // oid are not lost.
        if (!f.shape.IsNull()) {
            std::vector<std::uint8_t> wkb = f.shape.ToWkb();
            OGRGeometry* g = nullptr;
            if (OGRGeometryFactory::createFromWkb(wkb.data(), &srs, &g, wkb.size()) != OGRERR_NONE)
                Fail("a shape");
            // The row takes ownership of g here, so it must not be freed again by this function.
            row->SetGeometryDirectly(g);
        }
        if (layer->CreateFeature(row.get()) != OGRERR_NONE) Fail("a feature of " + c.Info().name);
    }
}

// Fills four tables in one pass over the classes: the class, its subtypes, its fields and the
// coded values of the domains those fields use. Fields refer to a domain by name, so the name has
// to identify it across the whole dataset.
void WriteClassFacts(GDALDataset& ds, const Dataset& data) {
    TableWriter classes(ds, sch::kFeatureClass,
                        {{"class_id", OFTInteger},
                         {"table_name", OFTString},
                         {"alias_name", OFTString},
                         {"model_name", OFTString},
                         {"feature_type", OFTInteger},
                         {"subtype_field", OFTString}});
    TableWriter subtypes(ds, sch::kSubtype,
                         {{"class_id", OFTInteger}, {"code", OFTInteger}, {"name", OFTString}});
    TableWriter fields(ds, sch::kField,
                       {{"class_id", OFTInteger},
                        {"field_name", OFTString},
                        {"alias_name", OFTString},
                        {"domain_name", OFTString}});
    TableWriter codes(ds, sch::kCodedValue,
                      {{"domain_name", OFTString},
                       {"seq", OFTInteger},
                       {"code", OFTString},
                       {"name", OFTString}});
    // Names of the domains whose codes are already out. Two fields sharing a domain each get a row
    // naming it, but its codes are written once.
    std::map<std::string, bool> domains_written;
    for (int i = 0; i < data.ClassCount(); ++i) {
        const FeatureClass& c = data.ClassAt(i);
        const ClassInfo& info = c.Info();
        // A class with no subtype field gets null there, not an empty text.
        classes.Row({I(info.id), T(info.name), T(info.alias), T(info.model_name), I(int(info.type)),
                     info.subtype_field.empty() ? Value{} : T(info.subtype_field)});
        // Sorting by code makes the rows come out in ascending order, whatever order info.subtypes
        // has.
        std::map<std::int64_t, std::string> ordered(info.subtypes.begin(), info.subtypes.end());
        for (auto& [code, name] : ordered)
            subtypes.Row({I(info.id), I(code), T(name)});
        for (const Field& f : c.Fields()) {
            fields.Row({I(info.id), T(f.name), T(f.alias), f.domain ? T(f.domain->name) : Value{}});
            // Comes after the field's own row, so a field with no domain, or with one already
            // written, is still listed.
            if (!f.domain || domains_written[f.domain->name]) continue;
            domains_written[f.domain->name] = true;
            // Numbers the codes from 0, so the domain's own order can be restored from the table.
            std::int64_t seq = 0;
            // Codes go out as text through ValueText, so one column holds the codes of integer and
            // of text domains.
            for (const CodedValue& v : f.domain->values)
                codes.Row({T(f.domain->name), I(seq++), T(ValueText(v.code)), T(v.name)});
        }
    }
}

// The data has a single network, which gets id 1 in all three tables. Junctions and edges share
// the element table; how edges connect is kept apart in the edge table.
void WriteNetwork(GDALDataset& ds, const Network& net) {
    TableWriter networks(ds, sch::kNetwork, {{"network_id", OFTInteger}, {"name", OFTString}});
    networks.Row({I(1), T(net.Name())});
    TableWriter elements(ds, sch::kNetElement,
                         {{"network_id", OFTInteger},
                          {"eid", OFTInteger},
                          {"element_type", OFTInteger},
                          {"class_id", OFTInteger},
                          {"feature_oid", OFTInteger64},
                          {"sub_id", OFTInteger},
                          {"x", OFTString},
                          {"y", OFTString}});
    TableWriter edges(ds, sch::kNetEdge,
                      {{"network_id", OFTInteger},
                       {"eid", OFTInteger},
                       {"from_eid", OFTInteger},
                       {"to_eid", OFTInteger}});
    // In these rows the 1 after the eid marks a junction, and the 2 in the next loop an edge.
    // Net.At is likewise asked with id and type together.
    for (ElementId eid : net.ElementIds(ElementType::Junction)) {
        const Element& e = net.At(eid, ElementType::Junction);
        Point p = net.JunctionPoint(eid);
        elements.Row(
            {I(1), I(eid), I(1), I(e.class_id), I(e.oid), I(e.sub_id), Digits(p.x), Digits(p.y)});
    }
    for (ElementId eid : net.ElementIds(ElementType::Edge)) {
        const Element& e = net.At(eid, ElementType::Edge);
        // An edge has no point of its own, so x and y stay null and its place follows from its end
        // junctions. A pipe looping back to its start simply has the same eid in from and to.
        auto [from, to] = net.EdgeEnds(eid);
        elements.Row({I(1), I(eid), I(2), I(e.class_id), I(e.oid), I(e.sub_id), Value{}, Value{}});
        edges.Row({I(1), I(eid), I(from), I(to)});
    }
}

// Hands out the ids of symbols and renderers while writing their rows; each Add returns the id for
// the caller to store in its own row. All five tables are created up front, even when no layer has
// a renderer.
class SymbologyWriter {
  public:
    explicit SymbologyWriter(GDALDataset& ds)
        : symbols_(ds, sch::kSymbol,
                   {{"symbol_id", OFTInteger},
                    {"kind", OFTInteger},
                    {"color", OFTInteger},
                    {"has_color", OFTInteger},
                    {"size", OFTReal},
                    {"angle", OFTReal},
                    {"x_offset", OFTReal},
                    {"y_offset", OFTReal},
                    {"font", OFTString},
                    {"code", OFTInteger},
                    {"style", OFTInteger},
                    {"length", OFTReal},
                    {"width", OFTReal}}),
          symbol_layers_(
              ds, sch::kSymbolLayer,
              {{"symbol_id", OFTInteger}, {"seq", OFTInteger}, {"layer_symbol_id", OFTInteger}}),
          renderers_(ds, sch::kRenderer,
                     {{"renderer_id", OFTInteger},
                      {"kind", OFTString},
                      {"fields", OFTString},
                      {"delimiter", OFTString},
                      {"default_symbol_id", OFTInteger},
                      {"use_default", OFTInteger},
                      {"symbol_id", OFTInteger}}),
          values_(ds, sch::kRendererValue,
                  {{"renderer_id", OFTInteger},
                   {"seq", OFTInteger},
                   {"value", OFTString},
                   {"label", OFTString},
                   {"heading", OFTString},
                   {"symbol_id", OFTInteger}}),
          breaks_(ds, sch::kClassBreak,
                  {{"renderer_id", OFTInteger},
                   {"seq", OFTInteger},
                   {"upper", OFTReal},
                   {"label", OFTString},
                   {"symbol_id", OFTInteger}}) {}

    // Writes a symbol and, by calling itself, its layers. Symbols are not shared: adding the same
    // one twice gives two ids. A first symbol with two plain layers gets id 1, the layers 2 and 3,
    // and the symbol layer rows are (1, 0, 2) and (1, 1, 3).
    std::int64_t Add(const Symbol& s) {
        std::int64_t id = ++symbol_id_;
        symbols_.Row({I(id), I(int(s.kind)), I(s.color), I(s.has_color), D(s.size), D(s.angle),
                      D(s.x_offset), D(s.y_offset), T(s.font), I(s.code), I(s.style), D(s.length),
                      D(s.width)});
        std::int64_t seq = 0;
        for (const Symbol& layer : s.layers)
            symbol_layers_.Row({I(id), I(seq++), I(Add(layer))});
        return id;
    }

    // Renderers are told apart by address, so layers sharing one object share one id and its rows
    // are written once. No renderer gives 0, which no real renderer has, as ids start at 1.
    std::int64_t Add(const Renderer* r) {
        if (!r) return 0;
        auto it = renderer_ids_.find(r);
        if (it != renderer_ids_.end()) return it->second;
        // Taken before the new entry goes in: with two renderers known, the next gets 3.
        std::int64_t id = static_cast<std::int64_t>(renderer_ids_.size()) + 1;
        renderer_ids_[r] = id;
        std::string fields;
        // Joins the names with commas and no trailing one: A and B become "A,B".
        for (const std::string& f : r->fields)
            fields += (fields.empty() ? "" : ",") + f;
        switch (r->kind) {
        case RendererKind::UniqueValue:
            // The default symbol is added while the row's values are being built, so its row is in
            // place before the renderer row naming it. Without one the id is null, and use_default
            // is stored on its own either way.
            renderers_.Row({I(id), T("unique"), T(fields), T(r->delimiter),
                            r->default_symbol ? I(Add(*r->default_symbol)) : Value{},
                            I(r->use_default), Value{}});
            for (std::size_t i = 0; i < r->values.size(); ++i) {
                const RenderedValue& v = r->values[i];
                values_.Row({I(id), I(std::int64_t(i)), T(v.value), T(v.label), T(v.heading),
                             I(Add(v.symbol))});
            }
            break;
        case RendererKind::ClassBreaks:
            // Class breaks work on the single r->field, which goes into the column that holds the
            // joined list for unique values.
            renderers_.Row({I(id), T("classbreak"), T(r->field), Value{}, Value{}, I(0), Value{}});
            for (std::size_t i = 0; i < r->breaks.size(); ++i) {
                const ClassBreak& b = r->breaks[i];
                // The index is stored as seq to keep the order of the breaks, since a row holds an
                // upper bound and no lower one.
                breaks_.Row({I(id), I(std::int64_t(i)), D(b.upper), T(b.label), I(Add(b.symbol))});
            }
            break;
        case RendererKind::SingleSymbol:
            renderers_.Row(
                {I(id), T("single"), Value{}, Value{}, Value{}, I(0), I(Add(r->symbol))});
            break;
        }
        return id;
    }

  private:
    TableWriter symbols_, symbol_layers_, renderers_, values_, breaks_;
    std::int64_t symbol_id_ = 0;
    // Renderers written so far. The next id comes from its size, so entries must never be erased,
    // and the keys are bare addresses, so the data source must stay alive meanwhile.
    std::map<const Renderer*, std::int64_t> renderer_ids_;
};

// Flattens the layer trees into rows: parent_layer_id and position together are enough to rebuild
// each tree.
void WriteMaps(GDALDataset& ds, const Dataset& data) {
    TableWriter maps(ds, sch::kMap,
                     {{"map_id", OFTInteger}, {"name", OFTString}, {"position", OFTInteger}});
    TableWriter layers(ds, sch::kLayer,
                       {{"layer_id", OFTInteger},
                        {"map_id", OFTInteger},
                        {"parent_layer_id", OFTInteger},
                        {"position", OFTInteger},
                        {"kind", OFTString},
                        {"name", OFTString},
                        {"class_id", OFTInteger},
                        {"visible", OFTInteger},
                        {"renderer_id", OFTInteger}});
    SymbologyWriter symbology(ds);
    // Runs on across all maps, so a layer id is unique in the file and not just in its map.
    std::int64_t layer_id = 0;
    // A lambda cannot name itself, so it is passed along as self, and the written return type is
    // needed for the recursive call. A group with two layers, followed by a plain layer, gives ids
    // 1 to 4 with parents 0, 1, 1, 0 and positions 0, 0, 1, 1.
    auto write = [&](auto& self, const std::vector<Layer>& list, std::int64_t map,
                     std::int64_t parent) -> void {
        std::int64_t position = 0;
        for (const Layer& l : list) {
            // Kept in a local because the recursion below moves layer_id on, while the children
            // need this layer's id as parent.
            std::int64_t id = ++layer_id;
            bool group = l.kind == LayerKind::Group;
            // A group has no class and stores null; any other layer must have its feature_class
            // set, as it is read unchecked.
            layers.Row({I(id), I(map), I(parent), I(position++), T(group ? "group" : "feature"),
                        T(l.name), group ? Value{} : I(l.feature_class->Id()), I(l.visible),
                        I(symbology.Add(l.renderer.get()))});
            if (group) self(self, l.layers, map, id);
        }
    };
    for (std::size_t m = 0; m < data.Maps().size(); ++m) {
        // Map ids count from 1 and positions from 0. The 0 passed as parent below marks a top
        // layer, which no layer id can equal.
        maps.Row({I(std::int64_t(m) + 1), T(data.Maps()[m].name), I(std::int64_t(m))});
        write(write, data.Maps()[m].layers, std::int64_t(m) + 1, 0);
    }
}

} // namespace

void WriteGeoPackage(const Dataset& data, const std::filesystem::path& path) {
    GDALAllRegister();
    // Aside in the same folder, keeping the extension the format asks for.
    std::filesystem::path aside = path;
    // For net.gpkg and process 41 this gives net.partial-41.gpkg, so two processes writing the
    // same target do not share a partial file. Staying in one folder also keeps the final rename
    // within one file system.
    aside.replace_filename(path.stem().string() + ".partial-" + std::to_string(::getpid()) +
                           ".gpkg");
    // Clears a leftover of the same name; a missing file is no error here.
    std::filesystem::remove(aside);
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    if (!driver) Fail("no GeoPackage driver");
    {
        // Zero sizes and no bands ask for a dataset of vector tables only. The enclosing block
        // closes it before the rename, so the file is complete when it gets its final name.
        GDALDatasetUniquePtr ds(driver->Create(aside.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!ds) Fail(aside.string());
        OGRSpatialReference srs;
        // Labels the shapes as web Mercator without converting them, so the source's coordinates
        // must already be in that system.
        srs.importFromEPSG(3857);
        srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        // One transaction spans all tables; SQLite would otherwise commit row by row, which is far
        // slower.
        if (ds->StartTransaction() != OGRERR_NONE) Fail("a transaction");
        try {
            for (int i = 0; i < data.ClassCount(); ++i)
                WriteClass(*ds, srs, data.ClassAt(i));
            TableWriter meta(*ds, sch::kMeta, {{"name", OFTString}, {"value", OFTString}});
            meta.Row({T("version"), T(std::to_string(sch::kVersion))});
            WriteClassFacts(*ds, data);
            // A source without a network gets no network tables at all, rather than empty ones.
            if (data.GetNetwork()) WriteNetwork(*ds, *data.GetNetwork());
            WriteMaps(*ds, data);
        } catch (...) {
            // Closed before the removal, since closing may still write to the file. The table
            // writers inside the try are gone by then, so none is left pointing into the dataset.
            ds.reset();
            std::filesystem::remove(aside);
            throw;
        }
        if (ds->CommitTransaction() != OGRERR_NONE) Fail("the commit");
    }
    // Replaces an older file in one step, so a reader finds either the old or the new one under
    // path.
    std::filesystem::rename(aside, path);
}

} // namespace vesk::samples
