// One feature class as an OGR layer: features read into copies, written back by object id.
#include "ogr_source.h"

#include <cmath>

namespace vesk::gis::ogr {
namespace {

// OGR's two integer widths share one kind here, since values are read as 64 bits anyway. A type
// not listed, a date or a binary column say, counts as text and is later read through
// GetFieldAsString().
FieldType TypeOf(OGRFieldType t) {
    switch (t) {
    case OFTInteger:
    case OFTInteger64:
        return FieldType::Integer;
    case OFTReal:
        return FieldType::Double;
    default:
        return FieldType::Text;
    }
}

// layer_ and index_ are good for one generation of the source. Layer() renews them together, so
// code that uses index_ has to call Layer() first: ToOgr() does so itself, while Convert() relies
// on its callers having done it.
class OgrClass final : public FeatureClass {
  public:
    // The source is kept as a plain pointer and has to outlive the class. No table is looked up
    // yet; that is left to the first Layer() call.
    OgrClass(Source& s, ClassInfo info, std::vector<Field> fields)
        : FeatureClass(s, std::move(info), std::move(fields)), source_(&s) {}

    std::optional<Feature> Find(ObjectId oid) override {
        OGRLayer& layer = Layer();
        ErrorTrap trap;
        OGRFeatureUniquePtr f(layer.GetFeature(oid));
        // Some drivers report a missing id as a failure; it is simply not there.
        if (!f &&
            (!trap.Failed() || trap.Message().find("unknown feature id") != std::string::npos))
            return std::nullopt;
        // Past this line f is set: a null feature has either returned above as not found or, with
        // another failure in the trap, throws here. A feature that came with a reported failure is
        // refused too.
        if (trap.Failed()) throw Error(Where(oid) + trap.Message());
        Feature out;
        Convert(*f, out);
        return out;
    }

    std::unique_ptr<FeatureCursor> Search(const Envelope* within) override;

    // TRUE has OGR count even where that means reading the whole layer.
    std::int64_t Count() override { return Layer().GetFeatureCount(TRUE); }

    // Looks the table up again when the source's generation has moved on, because the old OGRLayer
    // pointer and field positions belong to the earlier opening. generation_ starts at 0, so the
    // first lookup depends on the source reporting some other number.
    OGRLayer& Layer() {
        if (generation_ != source_->Generation()) {
            layer_ = source_->Layer(Info().name);
            if (!layer_)
                throw Error(source_->Describe() + ": table \"" + Info().name + "\" is gone");
            // A column that is gone gets -1 rather than being left out, which keeps index_[i] in
            // step with Fields()[i].
            index_.clear();
            OGRFeatureDefn* defn = layer_->GetLayerDefn();
            for (const Field& field : Fields())
                index_.push_back(defn->GetFieldIndex(field.name.c_str()));
            // Set after the lookup has succeeded: if the table is gone, the throw above leaves the
            // old number, and the next call tries again instead of returning a null layer.
            generation_ = source_->Generation();
            // Counts as a newer search, so cursors opened before the renewal stop with an error.
            ++searches_;
        }
        return *layer_;
    }

    // Ends in ": " so that the reason can be added straight on. The cursor passes -1 when it has
    // no row to name.
    std::string Where(ObjectId oid) const {
        return source_->Describe() + ": table \"" + Info().name + "\", row " + std::to_string(oid) +
               ": ";
    }

    // Overwrites every part of out, so one Feature can be reused from row to row. Values come out
    // in the order of Fields(), with monostate for a null, an unset field or a missing column.
    void Convert(OGRFeature& in, Feature& out) {
        out.class_id = Id();
        out.oid = in.GetFID();
        out.values.resize(index_.size());
        for (std::size_t i = 0; i < index_.size(); ++i) {
            int at = index_[i];
            // The test for -1 has to come first, as the OGR call needs a real field position.
            if (at < 0 || !in.IsFieldSetAndNotNull(at)) {
                out.values[i] = std::monostate{};
                continue;
            }
            // The class's own field type decides, not the column's, so OGR converts where the two
            // differ.
            switch (Fields()[i].type) {
            case FieldType::Integer:
            case FieldType::ObjectId:
                out.values[i] = static_cast<std::int64_t>(in.GetFieldAsInteger64(at));
                break;
            case FieldType::Double:
                out.values[i] = in.GetFieldAsDouble(at);
                break;
            case FieldType::Text:
                // Copied, because the text OGR returns belongs to the feature.
                out.values[i] = std::string(in.GetFieldAsString(at));
                break;
            }
        }
        out.shape = ConvertShape(in.GetGeometryRef(), out.oid);
    }

    // Flattening drops the Z and M variants, so a 3D point passes as a point and loses its height.
    // A missing or empty shape gives a null Geometry; a polygon or a collection is an error naming
    // the row.
    Geometry ConvertShape(const OGRGeometry* g, ObjectId oid) const {
        if (!g || g->IsEmpty()) return {};
        switch (wkbFlatten(g->getGeometryType())) {
        case wkbPoint: {
            auto* p = g->toPoint();
            return Geometry::MakePoint({p->getX(), p->getY()});
        }
        case wkbLineString: {
            Geometry out = Geometry::MakePolyline();
            AppendPath(*g->toLineString(), out);
            return out;
        }
        case wkbMultiLineString: {
            Geometry out = Geometry::MakePolyline();
            for (const OGRLineString* part : *g->toMultiLineString())
                AppendPath(*part, out);
            return out;
        }
        default:
            throw Error(Where(oid) + "the shape is neither a point nor a line");
        }
    }

    // Opens a path of its own for each line, which keeps the parts of a multi-line from being
    // joined end to end.
    static void AppendPath(const OGRLineString& line, Geometry& out) {
        out.StartPath();
        for (int i = 0; i < line.getNumPoints(); ++i)
            out.AppendPoint({line.getX(i), line.getY(i)});
    }

    // f.values has to be in the order of Fields() and at least as long as index_, since it is read
    // by the same position. Calling Layer() first also makes index_ current.
    OGRFeatureUniquePtr ToOgr(const Feature& f) {
        OGRLayer& layer = Layer();
        OGRFeatureUniquePtr out(OGRFeature::CreateFeature(layer.GetLayerDefn()));
        if (f.HasOid()) out->SetFID(f.oid);
        for (std::size_t i = 0; i < index_.size(); ++i) {
            int at = index_[i];
            if (at < 0) continue;
            const Value& v = f.values[i];
            // The type held in the value picks the setter, not the field's type. What reaches the
            // last branch must be a string, or std::get throws.
            if (IsNull(v))
                out->SetFieldNull(at);
            else if (auto* n = std::get_if<std::int64_t>(&v))
                out->SetField(at, static_cast<GIntBig>(*n));
            else if (auto* d = std::get_if<double>(&v))
                out->SetField(at, *d);
            else
                out->SetField(at, std::get<std::string>(v).c_str());
        }
        if (!f.shape.IsNull()) {
            std::vector<std::uint8_t> wkb = f.shape.ToWkb();
            OGRGeometry* g = nullptr;
            if (OGRGeometryFactory::createFromWkb(wkb.data(), nullptr, &g, wkb.size()) !=
                OGRERR_NONE)
                throw Error(Where(f.oid) + "the shape cannot be written");
            // A layer declared as multi-line gets a single line wrapped as a multi-line of one
            // part. forceToMultiLineString() takes over the geometry passed in, hence the
            // assignment back to g.
            OGRwkbGeometryType want = layer.GetGeomType();
            if (wkbFlatten(want) == wkbMultiLineString &&
                wkbFlatten(g->getGeometryType()) == wkbLineString)
                g = OGRGeometryFactory::forceToMultiLineString(g);
            // Hands g over to the feature, so it must not be freed here.
            out->SetGeometryDirectly(g);
        }
        return out;
    }

  protected:
    // The caller's id is dropped: -1 is OGR's null id, which leaves the choice to the driver.
    // CreateFeature() puts the chosen id into the row, and that is what is returned.
    ObjectId Insert(const Feature& f) override {
        Feature copy = f;
        copy.oid = -1;
        OGRFeatureUniquePtr row = ToOgr(copy);
        ErrorTrap trap;
        // A driver may report a write that failed (the shapefile driver's, of the record it
        // held back) and still answer success.
        if (Layer().CreateFeature(row.get()) != OGRERR_NONE || trap.Failed())
            throw Error(source_->Describe() + ": table \"" + Info().name +
                        "\": a feature cannot be added" +
                        (trap.Failed() ? " (" + trap.Message() + ")" : ""));
        return row->GetFID();
    }

    // SetFeature() replaces the whole row, so f must carry all its values and not just the changed
    // ones: a null value or a null shape clears what was stored.
    void Update(const Feature& f) override {
        OGRFeatureUniquePtr row = ToOgr(f);
        ErrorTrap trap;
        OGRErr err = Layer().SetFeature(row.get());
        if (err == OGRERR_NON_EXISTING_FEATURE)
            throw NotFound(Where(f.oid) + "the feature does not exist");
        if (err != OGRERR_NONE) throw Error(Where(f.oid) + "cannot be written " + trap.Message());
    }

    void Remove(ObjectId oid) override {
        ErrorTrap trap;
        OGRErr err = Layer().DeleteFeature(oid);
        if (err == OGRERR_NON_EXISTING_FEATURE)
            throw NotFound(Where(oid) + "the feature does not exist");
        if (err != OGRERR_NONE) throw Error(Where(oid) + "cannot be deleted " + trap.Message());
    }

  private:
    friend class Cursor;
    Source* source_;
    OGRLayer* layer_ = nullptr;
    std::uint64_t generation_ = 0;
    std::vector<int> index_; // OGR field position of each field
    // The number of the latest search. A cursor whose own number is lower has lost the layer's
    // reading position.
    std::uint64_t searches_ = 0;
};

// Reads the layer in order. An OGR layer reads one way at a time: a newer search of the
// class, or a reopened source, ends this one with an error rather than mixed rows.
class Cursor final : public FeatureCursor {
  public:
    Cursor(OgrClass& c, const Envelope* within) : class_(&c) {
        OGRLayer& layer = c.Layer();
        // An area that is not a number meets nothing.
        ended_ = within != nullptr && (std::isnan(within->xmin) || std::isnan(within->ymin) ||
                                       std::isnan(within->xmax) || std::isnan(within->ymax));
        // The filter stays on the shared layer, so a search without an area has to clear the one
        // an earlier search left.
        if (within && !ended_)
            layer.SetSpatialFilterRect(within->xmin, within->ymin, within->xmax, within->ymax);
        else
            layer.SetSpatialFilter(nullptr);
        layer.ResetReading();
        // Taken after Layer(), which may raise the count itself. With the count at 1, a first
        // cursor gets 2 and a second gets 3; the first one's Next() then finds 2 against 3 and
        // throws.
        search_ = ++c.searches_;
    }

    // A row that cannot be read is an error naming it, and the next call goes on after it; a
    // failure of the reading itself ends the search.
    bool Next(Feature& out) override {
        if (ended_) return false;
        // Has to come before the comparison: if the source was reopened, this call raises
        // searches_, and that is how the cursor notices.
        OGRLayer& layer = class_->Layer();
        if (search_ != class_->searches_)
            throw Error(class_->Where(-1) + "the reading was ended by a newer one");
        ErrorTrap trap;
        OGRFeatureUniquePtr f(layer.GetNextFeature());
        // Set before the throw below, so that after a failure without a row the next call returns
        // false instead of failing again.
        if (!f) ended_ = true;
        if (trap.Failed()) throw Error(class_->Where(f ? f->GetFID() : -1) + trap.Message());
        if (!f) return false;
        class_->Convert(*f, out);
        return true;
    }

  private:
    OgrClass* class_;
    std::uint64_t search_;
    bool ended_ = false;
};

// Defined down here because it needs the whole of Cursor.
std::unique_ptr<FeatureCursor> OgrClass::Search(const Envelope* within) {
    return std::make_unique<Cursor>(*this, within);
}

} // namespace

std::unique_ptr<FeatureClass> MakeOgrClass(Source& source, ClassInfo info,
                                           std::vector<Field> fields) {
    auto c = std::make_unique<OgrClass>(source, std::move(info), std::move(fields));
    // Looks the table up at once, so that a missing one fails here and not at the first use.
    c->Layer();
    return c;
}

// Gives the fields in the layer's own column order. A column without an alternative name uses its
// plain name as alias, and a length is kept for text alone.
std::vector<Field> LayerFields(OGRLayer& layer) {
    std::vector<Field> out;
    OGRFeatureDefn* defn = layer.GetLayerDefn();
    for (int i = 0; i < defn->GetFieldCount(); ++i) {
        OGRFieldDefn* f = defn->GetFieldDefn(i);
        Field field;
        field.name = f->GetNameRef();
        field.alias = *f->GetAlternativeNameRef() ? f->GetAlternativeNameRef() : f->GetNameRef();
        field.type = TypeOf(f->GetType());
        field.length = field.type == FieldType::Text ? f->GetWidth() : 0;
        out.push_back(std::move(field));
    }
    return out;
}

// Goes by the type the layer declares and reads no row, so a layer declared with an unknown or
// mixed geometry is refused along with polygons.
GeometryType LayerGeometry(OGRLayer& layer, const std::string& where) {
    switch (wkbFlatten(layer.GetGeomType())) {
    case wkbPoint:
        return GeometryType::Point;
    case wkbLineString:
    case wkbMultiLineString:
        return GeometryType::Polyline;
    default:
        throw Error(where + ": table \"" + layer.GetName() + "\" holds neither points nor lines");
    }
}

} // namespace vesk::gis::ogr
