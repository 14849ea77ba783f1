/*
 * Answers questions about the map and the databases: whether a selection or trace is there to
 * build from, whether a data source or document exists, and which subtype text a feature gets. Map
 * questions go through the host's application and give false or null without one. The existence
 * tests report an exception and answer false. For many elements, SubtypeTexts gathers ids with
 * Want, reads them in Read and answers from its map in Text, so the three must be called in that
 * order.
 */
#include "doc_tools.h"

#include "report.h"
#include "schema.h"

#include "platform/text/utf.h"

namespace vesk::spatial::docgen {

bool DocTools::IsDocumentBySelectionEnabled() const {
    if (host_.application == nullptr) return false;
    return host_.application->Document().ActiveMap().SelectionCount() > 0;
}

bool DocTools::IsDocumentByTracingEnabled() const {
    const gis::TraceExtension* ext = GetUtilityNetworkAnalysisExt();
    return ext != nullptr && ext->ResultCount() > 0;
}

gis::TraceExtension* DocTools::GetUtilityNetworkAnalysisExt() const {
    if (host_.application == nullptr) return nullptr;
    // The cast gives null both when no extension is found and when the one found is of another
    // type, so callers need a single test.
    return dynamic_cast<gis::TraceExtension*>(
        host_.application->FindExtension(gis::kTraceExtensionId));
}

gis::Dataset* DocTools::GetFeatureClassContainer() const {
    const gis::TraceExtension* ext = GetUtilityNetworkAnalysisExt();
    return ext != nullptr ? ext->CurrentNetwork().Container() : nullptr;
}

bool DocTools::ExisteDataSource(std::u16string_view name) const {
    try {
        return host_.data_sources != nullptr && host_.data_sources->Exists(name);
    } catch (const std::exception& e) {
        Report(u"Class CvSpatialDocTools::ExisteDataSource : ", e.what());
        return false;
    }
}

bool DocTools::DocExist(std::u16string_view name, data::Connection& db) const {
    try {
        data::Snapshot rows;
        const data::OwnedValue p[] = {data::OwnedValue::Text(text::ToUtf8(name))};
        // SQLite compares by the column's own collation, while the other backends fold both sides
        // to lower case: there "Plan A" also finds "PLAN A". One row is enough to prove existence.
        db.Select(db.Kind() == data::Backend::Sqlite
                      ? "SELECT DOCID FROM CVIT_DOC WHERE DOCNAME = ? LIMIT 1"
                      : "SELECT DOCID FROM CVIT_DOC WHERE lower(DOCNAME) = lower(?) LIMIT 1",
                  p, rows);
        return rows.RowCount() > 0;
    } catch (const std::exception& e) {
        Report(u"Class CvSpatialDocTools::DocExist : ", e.what());
        return false;
    }
}

std::string SubtypeText(const gis::FeatureClass& cls, const gis::Feature& feature, bool mode,
                        std::size_t length) {
    if (!mode) return "?";
    if (!cls.HasSubtypes()) return {};
    std::string text;
    // Declared outside the try so that a code already read survives a failing name lookup. Code 4
    // without a usable name gives "4"; without a code the text stays empty.
    std::optional<std::int64_t> code;
    try {
        code = cls.SubtypeCode(feature);
        if (code) text = cls.SubtypeName(*code);
    } catch (const std::exception&) {
        text.clear();
    }
    if (text.empty() && code) text = std::to_string(*code);
    return CutCharacters(text, length);
}

std::string SubtypeTextById(const gis::Dataset* container, gis::ClassId class_id, gis::ObjectId oid,
                            bool mode, std::size_t length) {
    if (!mode) return "?";
    gis::FeatureClass* cls = container != nullptr ? container->ClassById(class_id) : nullptr;
    if (cls == nullptr) return {};
    // A class without subtypes answers without reading the feature.
    if (!cls->HasSubtypes()) return {};
    std::optional<gis::Feature> f = cls->Find(oid);
    return f ? SubtypeText(*cls, *f, mode, length) : std::string();
}

void SubtypeTexts::Want(gis::ClassId class_id, gis::ObjectId oid) {
    if (!mode_ || container_ == nullptr) return;
    const gis::FeatureClass* cls = container_->ClassById(class_id);
    // Classes without subtypes are kept out of the batch, so none of their features are read; Text
    // answers for them without the map.
    if (cls != nullptr && cls->HasSubtypes()) features_.Want(class_id, oid);
}

void SubtypeTexts::Read() {
    features_.Visit([&](const gis::Feature& f) {
        // Needs no null test: Want lets in only ids whose class the container knows. The batch
        // sets class_id before each visit, so the key below equals the one asked for.
        const gis::FeatureClass* cls = container_->ClassById(f.class_id);
        texts_[ElementKey{f.class_id, f.oid}] = SubtypeText(*cls, f, mode_, length_);
    });
}

std::string SubtypeTexts::Text(gis::ClassId class_id, gis::ObjectId oid) const {
    if (!mode_) return "?";
    const gis::FeatureClass* cls =
        container_ != nullptr ? container_->ClassById(class_id) : nullptr;
    if (cls == nullptr || !cls->HasSubtypes()) return {};
    const auto it = texts_.find(ElementKey{class_id, oid});
    // An id that was never wanted, not yet read or not found in its class gives an empty text.
    return it != texts_.end() ? it->second : std::string();
}

} // namespace vesk::spatial::docgen
