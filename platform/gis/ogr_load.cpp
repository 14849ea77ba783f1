// Reads a source's sch_ tables into classes, the network, symbology and maps. Every row is
// checked before it is used: a row naming a class, element, symbol, renderer, map or layer that
// does not exist is an error naming its table and row, and so is a group-layer cycle.
#include "ogr_source.h"

#include "platform/gis/sch_tables.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>

namespace vesk::gis::ogr {
namespace {

// Reads one table row by row. The column readers and Where() work on the current row, so they may
// be called only after Next() has returned true. A table that does not exist reads as an empty
// one, which makes it optional unless the caller asks Exists().
class Table {
  public:
    // The OGRLayer belongs to the source and may carry a filter or a reading position from earlier
    // use, so all are reset. For the same reason two Tables on one name would disturb each other's
    // reading.
    Table(Source& s, const char* name) : source_(&s), name_(name), layer_(s.Layer(name)) {
        if (layer_) {
            layer_->SetAttributeFilter(nullptr);
            layer_->SetSpatialFilter(nullptr);
            layer_->ResetReading();
        }
    }
    bool Exists() const { return layer_ != nullptr; }
    // Replaces the current row, so anything still needed from the last one must have been copied.
    // A null row with a reported failure is an error and not the end of the table.
    bool Next() {
        if (!layer_) return false;
        ErrorTrap trap;
        row_.reset(layer_->GetNextFeature());
        if (trap.Failed())
            throw Error(source_->Describe() + ": table \"" + name_ + "\": " + trap.Message());
        return row_ != nullptr;
    }
    std::string Where() const {
        return source_->Describe() + ": table \"" + name_ + "\", row " +
               std::to_string(row_->GetFID());
    }
    [[noreturn]] void Fail(const std::string& what) const { throw Error(Where() + ": " + what); }
    // A missing column throws even here, so the fallbacks of IntOr(), Real() and Text() cover an
    // empty cell, not a table that lacks the column.
    bool IsNull(const char* column) const { return !row_->IsFieldSetAndNotNull(Column(column)); }
    std::int64_t Int(const char* column) const {
        int at = Column(column);
        if (!row_->IsFieldSetAndNotNull(at)) Fail(std::string("\"") + column + "\" is empty");
        return row_->GetFieldAsInteger64(at);
    }
    std::int64_t IntOr(const char* column, std::int64_t fallback) const {
        return IsNull(column) ? fallback : Int(column);
    }
    // Guards the narrowing cast: 2147483648 is refused rather than wrapping round to a negative
    // id.
    std::int32_t Int32(const char* column) const {
        std::int64_t v = Int(column);
        if (v < INT32_MIN || v > INT32_MAX)
            Fail(std::string("\"") + column + "\" does not fit 32 bits");
        return static_cast<std::int32_t>(v);
    }
    // An empty cell reads as 0. A caller that must tell it from a stored 0 has to ask IsNull() as
    // well, as the class breaks do.
    double Real(const char* column) const {
        return IsNull(column) ? 0.0 : row_->GetFieldAsDouble(Column(column));
    }
    // A coordinate: a double column, or text holding every digit (which no copy between
    // databases rounds).
    double Coordinate(const char* column) const {
        int at = Column(column);
        if (!row_->IsFieldSetAndNotNull(at)) Fail(std::string("\"") + column + "\" is empty");
        // Text is parsed with from_chars, which takes no notice of the locale, and must be used up
        // to its end: "12.5" passes, while "12,5" stops at the comma and fails. An empty text
        // fails too.
        if (row_->GetFieldDefnRef(at)->GetType() == OFTReal) return row_->GetFieldAsDouble(at);
        const char* text = row_->GetFieldAsString(at);
        double v = 0;
        auto [end, ec] = std::from_chars(text, text + std::strlen(text), v);
        if (ec != std::errc() || *end != '\0')
            Fail(std::string("\"") + column + "\" is not a number");
        return v;
    }
    // An empty cell and an empty text come out alike.
    std::string Text(const char* column) const {
        return IsNull(column) ? std::string() : std::string(row_->GetFieldAsString(Column(column)));
    }

  private:
    // Looks the name up in the current row's definition, so it needs a row. A missing column is an
    // error of the table, which is why the message names no row.
    int Column(const char* column) const {
        int at = row_->GetDefnRef()->GetFieldIndex(column);
        if (at < 0)
            throw Error(source_->Describe() + ": table \"" + name_ + "\" has no column \"" +
                        column + "\"");
        return at;
    }

    Source* source_;
    std::string name_;
    OGRLayer* layer_;
    OGRFeatureUniquePtr row_;
};

// Changes ASCII letters alone, whatever the locale. The sch_ field names and the layer's column
// names both pass through it before they are compared.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Gives a code the type of the field it is meant for, so that it can equal the field's values.
// Where the conversion throws, as for "abc" or a number out of range, the code stays text.
Value CodeValue(const std::string& text, FieldType type) {
    try {
        if (type == FieldType::Integer) return static_cast<std::int64_t>(std::stoll(text));
        if (type == FieldType::Double) return std::stod(text);
    } catch (const std::exception&) {
    }
    return text;
}

// Used when the source has no meta table: each point or line layer becomes a class with its own
// columns, and there is no network, symbology or map.
void LoadPlain(Source& s) {
    GDALDataset& ds = s.Gdal();
    for (int i = 0; i < ds.GetLayerCount(); ++i) {
        OGRLayer& layer = *ds.GetLayer(i);
        auto flat = wkbFlatten(layer.GetGeomType());
        // Other layers are passed over here, since LayerGeometry() would throw on them and one
        // polygon table would then stop the whole load.
        if (flat != wkbPoint && flat != wkbLineString && flat != wkbMultiLineString) continue;
        ClassInfo info;
        // Taken from the number of classes so far, so a skipped layer uses up no id: points,
        // polygons, lines give the ids 1 and 2. The ids therefore follow the order of the layers.
        info.id = static_cast<ClassId>(s.ClassCount() + 1);
        info.name = info.alias = layer.GetName();
        info.geometry = LayerGeometry(layer, s.Describe());
        s.AddOgrClass(std::move(info), LayerFields(layer));
    }
}

// The side tables are read into maps first, then each class row picks out what belongs to it.
// Field rows that no class has picked up by the end are errors.
void LoadClasses(Source& s) {
    std::map<ClassId, std::unordered_map<std::int64_t, std::string>> subtypes;
    {
        // Grouped by class, then by code. A code listed twice for one class keeps the later name.
        Table t(s, sch::kSubtype);
        while (t.Next())
            subtypes[t.Int32("class_id")][t.Int("code")] = t.Text("name");
    }
    std::map<std::string, std::vector<std::pair<std::int64_t, CodedValue>>> codes; // code as text
    {
        // The codes stay text here because the type they need depends on the field, and fields of
        // different types may share a domain.
        Table t(s, sch::kCodedValue);
        while (t.Next())
            codes[t.Text("domain_name")].emplace_back(t.Int("seq"),
                                                      CodedValue{t.Text("code"), t.Text("name")});
    }
    // where is copied while the row is current, because the complaint about an unused entry comes
    // long after the table has moved on.
    struct Extra {
        std::string alias, domain, where;
        bool used = false;
    };
    std::map<ClassId, std::map<std::string, Extra>> extra; // by class, then lower-case field name
    {
        Table t(s, sch::kField);
        while (t.Next()) {
            Extra e{t.Text("alias_name"), t.Text("domain_name"), t.Where()};
            // Needs the coded values to be loaded already. A domain name without any would
            // otherwise give the field an empty list.
            if (!e.domain.empty() && !codes.contains(e.domain))
                t.Fail("domain \"" + e.domain + "\" has no coded values");
            extra[t.Int32("class_id")][Lower(t.Text("field_name"))] = std::move(e);
        }
    }
    Table t(s, sch::kFeatureClass);
    // The one side of the schema that may not be absent: the tables read above count as empty when
    // missing.
    if (!t.Exists())
        throw Error(s.Describe() + ": table \"" + sch::kFeatureClass + "\" is missing");
    while (t.Next()) {
        ClassInfo info;
        info.id = t.Int32("class_id");
        info.name = t.Text("table_name");
        info.alias = t.Text("alias_name");
        if (info.alias.empty()) info.alias = info.name;
        info.model_name = t.Text("model_name");
        std::int64_t type = t.Int("feature_type");
        // Passes 1 and 7 to 10, which also keeps the cast to FeatureType below to these values.
        if (type != 1 && (type < 7 || type > 10))
            t.Fail("feature type " + std::to_string(type) + " is not known");
        info.type = static_cast<FeatureType>(type);
        info.subtype_field = t.Text("subtype_field");
        if (s.ClassById(info.id)) t.Fail("class id " + std::to_string(info.id) + " is used twice");
        OGRLayer* layer = s.Layer(info.name);
        if (!layer) t.Fail("table \"" + info.name + "\" does not exist");
        info.geometry = LayerGeometry(*layer, s.Describe());
        // A network class's shapes must fit its role: the network would be drawn from them.
        const bool junction = type == 7 || type == 9, edge = type == 8 || type == 10;
        const bool points = info.geometry == GeometryType::Point;
        if ((junction && !points) || (edge && points))
            t.Fail(std::string("layer \"") + info.name + "\" holds " +
                   (points ? "points" : "lines") + ", but the network's " +
                   (junction ? "junctions need points" : "edges need lines"));
        std::vector<Field> fields = LayerFields(*layer);
        if (!info.subtype_field.empty()) {
            auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& f) {
                return SameName(f.name, info.subtype_field);
            });
            // Subtype codes are read as integers, so a text or real column could not be matched
            // against them.
            if (it == fields.end() || it->type != FieldType::Integer)
                t.Fail("subtype field \"" + info.subtype_field +
                       "\" is not an integer field of the class");
            info.subtypes = std::move(subtypes[info.id]);
        }
        subtypes.erase(info.id);
        for (Field& field : fields) {
            auto c = extra.find(info.id);
            if (c == extra.end()) break;
            auto it = c->second.find(Lower(field.name));
            if (it == c->second.end()) continue;
            // Marked even if the row adds neither alias nor domain: it counts as used once its
            // field exists.
            it->second.used = true;
            if (!it->second.alias.empty()) field.alias = it->second.alias;
            if (it->second.domain.empty()) continue;
            // A copy, because another field may use the same domain. The stable sort goes by seq
            // and leaves codes with an equal seq in the order they were read.
            auto list = codes[it->second.domain];
            std::stable_sort(list.begin(), list.end(),
                             [](auto& a, auto& b) { return a.first < b.first; });
            CodedDomain d{it->second.domain, {}};
            // Converted per field: the code "1" becomes the number 1 for an integer field and
            // stays "1" for a text field of the same domain.
            for (auto& [seq, v] : list)
                d.values.push_back({CodeValue(std::get<std::string>(v.code), field.type), v.name});
            field.domain = std::move(d);
        }
        s.AddOgrClass(std::move(info), std::move(fields));
    }
    if (!subtypes.empty())
        throw Error(s.Describe() + ": table \"" + sch::kSubtype + "\" names class " +
                    std::to_string(subtypes.begin()->first) +
                    ", which does not exist or has no subtype field");
    // Catches a misspelt field as well as a class id without a class row, as neither was ever
    // marked. The name in the message is the lower-case form, which is the key.
    for (auto& [id, fields] : extra)
        for (auto& [name, e] : fields)
            if (!e.used)
                throw Error(e.where + ": class " + std::to_string(id) + " has no field \"" + name +
                            "\"");
}

// Reads the edge ends, then the elements, then checks the two against each other before the
// network is finished. It needs the classes loaded, as each element must name one. A source
// without a network row is left without a network.
void LoadNetwork(Source& s) {
    Table n(s, sch::kNetwork);
    if (!n.Next()) return;
    std::int64_t network_id = n.Int("network_id");
    auto network = std::make_unique<Network>(n.Text("name"));
    // Next() replaces the row, so the id and the name had to be taken before this test for a
    // second one.
    if (n.Next()) n.Fail("a source holds one network");
    std::unordered_map<ElementId, std::pair<ElementId, ElementId>> ends;
    {
        Table e(s, sch::kNetEdge);
        while (e.Next()) {
            // Rows of another network are skipped before any check, so they cannot cause an error
            // about ids.
            if (e.Int("network_id") != network_id) continue;
            if (!ends.emplace(e.Int32("eid"), std::pair{e.Int32("from_eid"), e.Int32("to_eid")})
                     .second)
                e.Fail("edge " + std::to_string(e.Int32("eid")) + " is listed twice");
        }
    }
    // The element type by element id, for the check of the ends below. Any type but 1 or 2 throws
    // in the loop, so afterwards the map holds just these two.
    std::unordered_map<ElementId, int> types;
    Table t(s, sch::kNetElement);
    while (t.Next()) {
        if (t.Int("network_id") != network_id) continue;
        Element e;
        e.eid = t.Int32("eid");
        e.class_id = t.Int32("class_id");
        e.oid = t.Int("feature_oid");
        e.sub_id = t.Int32("sub_id");
        std::int64_t type = t.Int("element_type");
        if (e.eid <= 0) t.Fail("element id " + std::to_string(e.eid) + " is not positive");
        if (!s.ClassById(e.class_id))
            t.Fail("class " + std::to_string(e.class_id) + " does not exist");
        // emplace() leaves the first entry alone and reports false for a repeated id. Junctions
        // and edges share one range of ids, so a junction 5 and an edge 5 collide.
        if (!types.emplace(e.eid, static_cast<int>(type)).second)
            t.Fail("element id " + std::to_string(e.eid) + " is used twice");
        if (type == 1) {
            e.type = ElementType::Junction;
            network->AddJunction(e, {t.Coordinate("x"), t.Coordinate("y")});
        } else if (type == 2) {
            e.type = ElementType::Edge;
            auto it = ends.find(e.eid);
            if (it == ends.end())
                t.Fail("edge " + std::to_string(e.eid) + " has no ends in " + sch::kNetEdge);
            // The table may list an edge before its junctions, so the ends are passed on unchecked
            // here and looked at once all elements are known.
            network->AddEdge(e, it->second.first, it->second.second);
        } else {
            t.Fail("element type " + std::to_string(type) + " is neither 1 nor 2");
        }
    }
    // The other half of the check: above, each edge element had to have a row of ends; here each
    // row of ends has to have an edge element, and both ends must be junctions. Edge 5 from 1 to 9
    // fails if 9 is missing or is itself an edge.
    for (auto& [eid, pair] : ends) {
        auto type = types.find(eid);
        std::string table = std::string(s.Describe()) + ": table \"" + sch::kNetEdge + "\", edge " +
                            std::to_string(eid);
        if (type == types.end() || type->second != 2) throw Error(table + ": no such edge element");
        for (ElementId end : {pair.first, pair.second}) {
            auto j = types.find(end);
            if (j == types.end() || j->second != 1)
                throw Error(table + ": end " + std::to_string(end) + " is not a junction element");
        }
    }
    // Comes after the checks, so a network with loose ends is neither finished nor handed to the
    // source.
    network->Finish();
    s.SetSourceNetwork(std::move(network));
}

// The values of one column as the database holds them, as text, by the row's key (the first
// column of the statement): OGR reads a text that is no number ("yes", "NaN") in a number
// column as 0, and this tells the two apart. Empty when the source cannot run the statement.
std::map<std::string, std::string> StoredTexts(Source& s, const std::string& sql) {
    // The trap is not asked: a statement that cannot be run gives an empty map, and the callers
    // then go by the values OGR reads.
    std::map<std::string, std::string> out;
    ErrorTrap trap;
    OGRLayer* result = s.Gdal().ExecuteSQL(sql.c_str(), nullptr, nullptr);
    if (result == nullptr) return out;
    for (OGRFeatureUniquePtr f(result->GetNextFeature()); f; f.reset(result->GetNextFeature()))
        out[f->GetFieldAsString(0)] = f->IsFieldSetAndNotNull(1) ? f->GetFieldAsString(1) : "";
    // A result set has to be given back to the dataset that made it. The loop's feature is already
    // gone by now.
    s.Gdal().ReleaseResultSet(result);
    return out;
}

// The whole text has to be one number: "" and "1x" fail, and so does one out of double's range.
// from_chars accepts "nan", hence the separate test.
bool IsNumber(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() && !std::isnan(v);
}

// Keyed by the ids of the tables. Renderers are shared, so map layers naming the same id point at
// one object; symbols are copied to where they are used.
struct Symbology {
    std::map<std::int64_t, Symbol> symbols;
    std::map<std::int64_t, std::shared_ptr<Renderer>> renderers;
};

// The order matters, since each step looks things up in the one before: symbols, the layers of
// layered markers, renderers, then the values and breaks that go into the renderers.
Symbology LoadSymbology(Source& s) {
    Symbology out;
    {
        Table t(s, sch::kSymbol);
        while (t.Next()) {
            Symbol sym;
            std::int64_t kind = t.Int("kind");
            static const std::set<std::int64_t> kinds{2, 7, 8, 9, 20, 30, 31, 32, 33};
            // Keeps the cast to SymbolKind below to the listed numbers.
            if (!kinds.contains(kind))
                t.Fail("symbol kind " + std::to_string(kind) + " is not known");
            sym.kind = static_cast<SymbolKind>(kind);
            // Keeps the low 24 bits, so a stored -1 becomes 0xFFFFFF.
            sym.color = static_cast<std::uint32_t>(t.IntOr("color", 0) & 0xFFFFFF);
            // An empty cell counts as having a colour; only a stored 0 turns it off.
            sym.has_color = t.IntOr("has_color", 1) != 0;
            sym.size = t.Real("size");
            sym.angle = t.Real("angle");
            sym.x_offset = t.Real("x_offset");
            sym.y_offset = t.Real("y_offset");
            sym.font = t.Text("font");
            sym.code = static_cast<std::int32_t>(t.IntOr("code", 0));
            sym.style = static_cast<int>(t.IntOr("style", 0));
            sym.length = t.Real("length");
            sym.width = t.Real("width");
            if (!out.symbols.emplace(t.Int("symbol_id"), std::move(sym)).second)
                t.Fail("symbol id is used twice");
        }
    }
    // Layers of layered markers; a layered marker is not a layer of another.
    std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::int64_t>>> layers;
    {
        Table t(s, sch::kSymbolLayer);
        while (t.Next()) {
            std::int64_t id = t.Int("symbol_id"), layer = t.Int("layer_symbol_id");
            auto owner = out.symbols.find(id);
            if (owner == out.symbols.end() || owner->second.kind != SymbolKind::LayeredMarker)
                t.Fail("symbol " + std::to_string(id) + " is not a layered marker");
            auto part = out.symbols.find(layer);
            // Refusing a layered marker as a part keeps the nesting one level deep, so there can
            // be no cycle and each part is complete when it is copied below.
            if (part == out.symbols.end() || !part->second.IsMarker() ||
                part->second.kind == SymbolKind::LayeredMarker)
                t.Fail("layer symbol " + std::to_string(layer) + " is not a plain marker");
            layers[id].emplace_back(t.Int("seq"), layer);
        }
    }
    for (auto& [id, list] : layers) {
        // Orders by seq, then by symbol id where the seq is equal.
        std::sort(list.begin(), list.end());
        for (auto& [seq, layer] : list)
            out.symbols[id].layers.push_back(out.symbols[layer]);
    }
    // Returns a copy, so it may be used only now that the layered markers have their layers; a
    // copy taken earlier would lack them.
    auto symbol = [&](const Table& t, const char* column) -> Symbol {
        std::int64_t id = t.Int(column);
        auto it = out.symbols.find(id);
        if (it == out.symbols.end()) t.Fail("symbol " + std::to_string(id) + " does not exist");
        return it->second;
    };
    {
        Table t(s, sch::kRenderer);
        while (t.Next()) {
            auto r = std::make_shared<Renderer>();
            std::string kind = t.Text("kind");
            std::string fields = t.Text("fields");
            if (kind == "unique") {
                r->kind = RendererKind::UniqueValue;
                // Splits at commas and drops empty names. "A,,B" gives A at 0, nothing at 2, and B
                // from 3 to the end. Past the last comma find() returns npos, which min() turns
                // into the length, so the last name is taken too and the next step ends the loop.
                for (std::size_t at = 0; at <= fields.size();) {
                    std::size_t comma = std::min(fields.find(',', at), fields.size());
                    if (comma > at) r->fields.push_back(fields.substr(at, comma - at));
                    at = comma + 1;
                }
                r->delimiter = t.Text("delimiter");
                // An empty cell leaves the renderer without a default symbol, while a given id has
                // to exist.
                if (!t.IsNull("default_symbol_id"))
                    r->default_symbol = symbol(t, "default_symbol_id");
                r->use_default = t.IntOr("use_default", 0) != 0;
            } else if (kind == "classbreak") {
                r->kind = RendererKind::ClassBreaks;
                // The whole text is one field name here and is not split at commas.
                r->field = fields;
            } else if (kind == "single") {
                r->kind = RendererKind::SingleSymbol;
                r->symbol = symbol(t, "symbol_id");
            } else {
                t.Fail("renderer kind \"" + kind + "\" is not known");
            }
            if (!out.renderers.emplace(t.Int("renderer_id"), r).second)
                t.Fail("renderer id is used twice");
        }
    }
    // Returns the shared object itself and not a copy. The row must name a renderer that exists,
    // so the ids collected below are known to be in the map.
    auto renderer = [&](const Table& t) -> Renderer& {
        std::int64_t id = t.Int("renderer_id");
        auto it = out.renderers.find(id);
        if (it == out.renderers.end()) t.Fail("renderer " + std::to_string(id) + " does not exist");
        return *it->second;
    };
    {
        // Gathered per renderer first, because the rows may come in any order while AddValue() has
        // to be called in the order of seq.
        std::map<std::int64_t, std::vector<std::pair<std::int64_t, RenderedValue>>> values;
        Table t(s, sch::kRendererValue);
        while (t.Next()) {
            Renderer& r = renderer(t);
            if (r.kind != RendererKind::UniqueValue)
                t.Fail("renderer " + std::to_string(t.Int("renderer_id")) +
                       " is not a unique-value renderer");
            values[t.Int("renderer_id")].emplace_back(
                t.Int("seq"), RenderedValue{t.Text("value"), t.Text("label"), t.Text("heading"),
                                            symbol(t, "symbol_id")});
        }
        for (auto& [id, list] : values) {
            // Compares seq alone; values with the same seq stay in the order they were read.
            std::stable_sort(list.begin(), list.end(),
                             [](auto& a, auto& b) { return a.first < b.first; });
            for (auto& v : list)
                out.renderers[id]->AddValue(std::move(v.second));
        }
    }
    {
        // A bound that is empty or no number is kept as NaN, which no value meets: a reader
        // tells the layer's renderer as not understood.
        const std::map<std::string, std::string> bounds =
            StoredTexts(s, std::string("SELECT CAST(renderer_id AS TEXT) || ' ' || "
                                       "CAST(seq AS TEXT), CAST(upper AS TEXT) FROM ") +
                               sch::kClassBreak);
        // Opened after the statement above has been read to its end, as both go over the same
        // table.
        Table t(s, sch::kClassBreak);
        std::map<std::int64_t, std::vector<std::pair<std::int64_t, ClassBreak>>> breaks;
        while (t.Next()) {
            Renderer& r = renderer(t);
            if (r.kind != RendererKind::ClassBreaks)
                t.Fail("renderer " + std::to_string(t.Int("renderer_id")) +
                       " is not a class-break renderer");
            ClassBreak b{t.Real("upper"), t.Text("label"), symbol(t, "symbol_id")};
            // Builds the key the way the statement does: renderer 3 with seq 1 looks for "3 1".
            const auto stored = bounds.find(std::to_string(t.Int("renderer_id")) + " " +
                                            std::to_string(t.Int("seq")));
            // Real() gives 0 for an empty cell, and OGR gives 0 for a text such as "yes", so both
            // would pass as a bound of 0. If the statement could not be run, there is no stored
            // text and OGR's value stands.
            if (t.IsNull("upper") || (stored != bounds.end() && !IsNumber(stored->second)))
                b.upper = std::numeric_limits<double>::quiet_NaN();
            breaks[t.Int("renderer_id")].emplace_back(t.Int("seq"), std::move(b));
        }
        for (auto& [id, list] : breaks) {
            // The breaks follow seq and not the size of their bounds, so a NaN bound has no effect
            // on the sort.
            std::stable_sort(list.begin(), list.end(),
                             [](auto& a, auto& b) { return a.first < b.first; });
            for (auto& b : list)
                out.renderers[id]->breaks.push_back(std::move(b.second));
        }
    }
    return out;
}

// Reads the maps and a flat list of layers, links each layer to its parent, then builds the trees
// from the top down. Needs the classes loaded and the symbology at hand, as layers name both.
void LoadMaps(Source& s, const Symbology& symbology) {
    // A layer before it is put in its tree. parent 0 means top level, children is filled once all
    // rows are read, and where is kept for errors found after the table has moved on.
    struct Row {
        std::int64_t id, map, parent, position;
        Layer layer;
        std::vector<std::int64_t> children;
        std::string where;
    };
    std::map<std::int64_t, std::pair<std::int64_t, std::string>> maps; // id → position, name
    {
        Table t(s, sch::kMap);
        while (t.Next())
            if (!maps.emplace(t.Int("map_id"), std::pair{t.IntOr("position", 0), t.Text("name")})
                     .second)
                t.Fail("map id is used twice");
    }
    std::map<std::int64_t, Row> rows;
    {
        // Visibilities that are no boolean (0 or 1; -1, automation's True, is taken as 1).
        const std::map<std::string, std::string> odd = StoredTexts(
            s, std::string("SELECT CAST(layer_id AS TEXT), CAST(visible AS TEXT) FROM ") +
                   sch::kLayer + " WHERE visible IS NOT NULL AND visible NOT IN (0, 1, -1)");
        Table t(s, sch::kLayer);
        while (t.Next()) {
            Row r{t.Int("layer_id"),
                  t.Int("map_id"),
                  t.IntOr("parent_layer_id", 0),
                  t.IntOr("position", 0),
                  {},
                  {},
                  {}};
            if (!maps.contains(r.map)) t.Fail("map " + std::to_string(r.map) + " does not exist");
            r.layer.name = t.Text("name");
            const std::int64_t visible = t.IntOr("visible", 1);
            const auto stored = odd.find(std::to_string(r.id));
            // The second test works without the statement: a stored 5 is caught by its number. A
            // text such as "yes" reads as 0 and would hide the layer, so it takes the first test
            // to find it.
            if (stored != odd.end() || (visible != 0 && visible != 1 && visible != -1)) {
                r.layer.visible = true;
                r.layer.not_understood.push_back(
                    "its visibility \"" +
                    (stored != odd.end() ? stored->second : std::to_string(visible)) +
                    "\" is not a boolean (0 or 1); it is shown");
            } else {
                r.layer.visible = visible != 0;
            }
            std::string kind = t.Text("kind");
            if (kind == "group") {
                r.layer.kind = LayerKind::Group;
            } else if (kind == "feature") {
                ClassId id = t.Int32("class_id");
                r.layer.feature_class = s.ClassById(id);
                if (!r.layer.feature_class)
                    t.Fail("class " + std::to_string(id) + " does not exist");
            } else {
                t.Fail("layer kind \"" + kind + "\" is not known");
            }
            // Both 0 and an empty cell mean that the layer has no renderer of its own.
            std::int64_t renderer = t.IntOr("renderer_id", 0);
            if (renderer != 0) {
                auto it = symbology.renderers.find(renderer);
                if (it == symbology.renderers.end())
                    t.Fail("renderer " + std::to_string(renderer) + " does not exist");
                r.layer.renderer = it->second;
            }
            // Has to be filled before r is moved into the map on the next line.
            r.where =
                s.Describe() + ": table \"" + sch::kLayer + "\", layer " + std::to_string(r.id);
            if (!rows.emplace(r.id, std::move(r)).second) t.Fail("layer id is used twice");
        }
    }
    // Done after the reading because a layer may be listed before its parent. The parent must be a
    // group of the same map, so a tree cannot reach into another map.
    for (auto& [id, r] : rows) {
        if (r.parent == 0) continue;
        auto p = rows.find(r.parent);
        if (p == rows.end() || p->second.layer.kind != LayerKind::Group || p->second.map != r.map)
            throw Error(r.where + ": parent " + std::to_string(r.parent) +
                        " is not a group layer of its map");
        // A chain of parents longer than the layers are many goes round in a cycle.
        std::int64_t at = r.parent;
        // build() would recurse without end on a cycle. With 4 inside 5 and 5 inside 4, the walk
        // from 4 goes to 5 and back to 4, which equals id. A layer that merely leads into a cycle
        // does not meet itself again, and the count of steps stops that walk.
        for (std::size_t steps = 0; at != 0; ++steps) {
            if (steps > rows.size() || at == id)
                throw Error(r.where + ": group layers hold each other in a cycle");
            at = rows.at(at).parent;
        }
        p->second.children.push_back(id);
    }
    // Layers with the same position are ordered by id, so the result does not depend on the order
    // of the rows.
    auto order = [&](std::vector<std::int64_t>& ids) {
        std::sort(ids.begin(), ids.end(), [&](std::int64_t a, std::int64_t b) {
            return std::pair{rows.at(a).position, a} < std::pair{rows.at(b).position, b};
        });
    };
    // Copies the layer and adds its children, sorted, to the copy. The lambda gets itself as an
    // argument because it cannot call itself by name. It relies on the children being linked and
    // free of cycles.
    auto build = [&](auto& self, std::int64_t id) -> Layer {
        Row& r = rows.at(id);
        Layer l = r.layer;
        order(r.children);
        for (std::int64_t child : r.children)
            l.layers.push_back(self(self, child));
        return l;
    };
    // Pairs compare by position first and id second, so maps with the same position come in the
    // order of their ids.
    std::vector<std::pair<std::int64_t, std::int64_t>> map_order;
    for (auto& [id, m] : maps)
        map_order.emplace_back(m.first, id);
    std::sort(map_order.begin(), map_order.end());
    for (auto& [position, id] : map_order) {
        MapDef def{maps[id].second, {}};
        std::vector<std::int64_t> top;
        // Only the layers without a parent are gathered; the others come in through their group.
        for (auto& [lid, r] : rows)
            if (r.map == id && r.parent == 0) top.push_back(lid);
        order(top);
        for (std::int64_t lid : top)
            def.layers.push_back(build(build, lid));
        s.AddSourceMap(std::move(def));
    }
}

// GDAL passes over a listed table that is missing; the listing is damaged, and says so.
void CheckContents(Source& s) {
    // Names the first such row and no more. If the statement gives no result, the check is passed
    // over.
    ErrorTrap trap;
    OGRLayer* missing =
        s.Gdal().ExecuteSQL("SELECT c.rowid, c.table_name FROM gpkg_contents c WHERE NOT EXISTS "
                            "(SELECT 1 FROM sqlite_master m WHERE m.name = c.table_name AND m.type "
                            "IN ('table', 'view'))",
                            nullptr, nullptr);
    if (!missing) return;
    OGRFeatureUniquePtr row(missing->GetNextFeature());
    // The message is built while the row is there but thrown after the release, so the result set
    // is given back in the failing case too.
    std::string error;
    if (row)
        error = s.Describe() + ": table \"gpkg_contents\", row " + row->GetFieldAsString(0) +
                ": table \"" + row->GetFieldAsString(1) + "\" does not exist";
    s.Gdal().ReleaseResultSet(missing);
    if (!error.empty()) throw Error(error);
}

} // namespace

// Decides between a plain source and one with sch_ tables, and checks the version before any other
// of those tables is read. In a GeoPackage the listing is checked first, in either case.
void LoadSource(Source& s) {
    if (s.SourceKind() == Source::Kind::GeoPackage) CheckContents(s);
    Table meta(s, sch::kMeta);
    if (!meta.Exists()) {
        LoadPlain(s);
        return;
    }
    bool versioned = false;
    while (meta.Next()) {
        // Other names in the table are ignored. If several rows name a version, each of them has
        // to pass.
        if (meta.Text("name") != "version") continue;
        // The whole text is the number: "1e10" or "1x" is no version 1.
        const std::string text = meta.Text("value");
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // A text not used up to its end is set to 0, which the range test below refuses: for "1x"
        // from_chars reads 1 and stops at the x. A number too large for 64 bits ends the same way.
        if (ec != std::errc() || end != text.data() + text.size()) v = 0;
        if (v < 1 || v > sch::kVersion)
            meta.Fail("version " + meta.Text("value") + " is not one this program reads (1 to " +
                      std::to_string(sch::kVersion) + ")");
        versioned = true;
    }
    if (!versioned) throw Error(s.Describe() + ": table \"" + sch::kMeta + "\" names no version");
    // The classes come first, since both the network's elements and the map layers look them up by
    // id.
    LoadClasses(s);
    LoadNetwork(s);
    // A network with a name gives it to the source; an empty one leaves the source's name as it
    // was.
    if (const Network* n = s.GetNetwork(); n && !n->Name().empty()) s.SetSourceName(n->Name());
    LoadMaps(s, LoadSymbology(s));
}

} // namespace vesk::gis::ogr
