// The document generator: the document database beside the session, the node and link rows
// of generated documents written from the last trace or the map selection, the document
// records, and the refresh of a document's rows from the map.
#pragma once

#include "doc_tools.h"
#include "element_key.h"
#include "host.h"
#include "rows.h"
#include "settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vesk::spatial::docgen {

inline constexpr std::u16string_view kTmpDataSource = u"CVSTmpDataSource";
inline constexpr std::u16string_view kDefaultDocType = u"DOCUMENT_TYPE_CGM";
inline constexpr std::u16string_view kInDbDocType = u"TMP_DOCUMENT_TYPE";

// What sets the two generators over the document database apart; everything else they share.
struct Flavour {
    std::u16string_view docTypeName = kDefaultDocType;
    // Put in place of the CGM generator's and builder's class names in messages; empty keeps
    // them.
    std::u16string_view generatorClass;
    std::u16string_view builderClass;
    std::u16string_view refreshTitle = u"CvSpatialDocument";
    // The failure to open the database and that of the document list put the description
    // straight after the operation's name, with no " : ".
    bool bareOpenAndListMessages = false;
};
inline constexpr Flavour kCgmFlavour{};
inline constexpr Flavour kInDbFlavour{kInDbDocType, u"CvSchematicInDB", u"CvDocInDB",
                                      u"Pallimor Schematic", true};

// Build modes.
inline constexpr std::int32_t kIncludeMissingNodes = 1;
inline constexpr std::int32_t kIgnoreLinksWithMissingNodes = 2;
inline constexpr std::int32_t kDirectBuild = 3;

// The refresh's stored rows and the features behind them (refresh.cpp).
struct StoredRow;
class FeatureLookup;

// The outcome of naming the document of a generation.
struct Record {
    enum class Outcome { Created, Overwritten, Declined, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    std::int32_t id = 0;
    std::u16string name;
};

class Generator {
  public:
    explicit Generator(Host host, const Flavour& flavour = kCgmFlavour);
    ~Generator();
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    // Opens or creates the database file, creates the tables it lacks and binds the workspace
    // data source. A failure is shown once and leaves the generator without a connection.
    void Initialize(const SessionSettings& settings, const data::Options& options = {});
    const std::u16string& DataSourceName() const { return data_source_name_; }
    // nullptr until an initialisation succeeded.
    data::Connection* GetConnection() const { return db_.get(); }
    DocTools& Tools() { return tools_; }

    const std::u16string& GetDocTypeName() const { return doc_type_name_; }
    // A message's prefix under this generator's class names.
    std::u16string Prefix(std::u16string_view cgmPrefix) const;
    void SetDocTypeName(std::u16string name) { doc_type_name_ = std::move(name); }
    // Cut to the name column's 50 characters, so that lookups and the record agree.
    void SetCurrentDocName(std::u16string_view name);
    const std::u16string& CurrentDocName() const { return current_doc_name_; }
    void SetBuildMode(std::int16_t mode) { build_mode_ = mode; }
    std::int32_t BuildMode() const { return build_mode_; }
    void SetCurrentSubType(bool on) { subtype_mode_ = on; }
    bool SubtypeMode() const { return subtype_mode_; }

    // Populations: the document's rows from the last trace or the focus map's selection. A
    // cancel ends the loop it stops; the rows written until then stay, as after a failure.
    void PopulateDocumentFromLastTraceTask(std::int32_t doc_id);
    void PopulateDocumentFromSelection(std::int32_t doc_id);

    // Records.
    // failed, when given, tells a lookup that could not be made (reported) from no record.
    bool DocumentId(std::u16string_view name, std::int32_t& id, bool* failed = nullptr);
    struct StoredModes {
        std::int32_t id = 0;
        std::int32_t build_mode = 0;
        bool subtype_mode = false;
    };
    std::optional<StoredModes> ReadDocumentId(const DocumentHandle& document);
    void AddDocumentObject();
    void UpdateDocument(std::int32_t id);
    std::vector<std::u16string> GetExistingDocuments();
    void DeleteDocument(const DocumentHandle& document);
    // The record and its rows.
    void DeleteDocumentRecord(std::int32_t id);
    void DeleteDocumentObjects(std::int32_t id);
    // Names the document of a generation (cut to 50 characters): a new record, or, after Yes
    // to the overwrite question, the existing record, given the build mode and emptied of its
    // rows before the population writes the new ones.
    Record PrepareRecord(std::u16string_view typed_name);

    // Graphics of a stored document.
    bool DeleteGraphicObject(GraphicHandle& graphic);
    // The in-database way: the rows whose key fields hold the parts of the graphic's name.
    bool DeleteGraphicRows(GraphicHandle& graphic);
    void AddGraphicObjects(bool from_selection, DocumentHandle& document);
    void StockObjectsInCollection(MembershipSet& set, std::int32_t id);

    // False when the refresh failed (told, every row kept as it was): the document is then
    // left as it is shown.
    bool RefreshDocument(DocumentHandle& document);

    // The working data of one population (population.h).
    struct Population;

  private:
    bool Ready(std::u16string_view prefix);
    gis::CancelTracker NewCancelTracker() const;
    std::string Text(std::int32_t message) const;
    gis::FeatureClass* ClassOf(const gis::Feature& f) const;

    // Row writers.
    void AddSimpleJunction(Population& p, const gis::Feature& f);
    void AddComplexJunction(Population& p, const gis::Feature& f) { AddSimpleJunction(p, f); }
    void AddSimpleEdge(Population& p, const gis::Feature& f);
    void AddComplexEdge(Population& p, const gis::Feature& f);
    void AddNode(Population& p, gis::ElementId junction, const gis::Network& net,
                 const gis::Feature* feature);
    void AddEdgeElement(Population& p, const gis::Network& net, const gis::Element& edge,
                        std::int32_t sub_id, const gis::Feature& f, const gis::FeatureClass& cls);
    void WalkSelection(Population& p, bool nodes, gis::CancelTracker& tracker);

    // Refresh steps.
    void RefreshPass(Population& p, bool nodes, const std::vector<StoredRow>& rows,
                     const FeatureLookup& features, gis::Dataset& container, std::int32_t count);
    void UpdateTables(std::int32_t id);

    Host host_;
    Flavour flavour_;
    DocTools tools_;
    std::shared_ptr<data::Connection> db_;
    std::u16string data_source_name_;
    std::u16string doc_type_name_;
    std::u16string current_doc_name_;
    std::int32_t build_mode_ = 0;
    bool subtype_mode_ = false;
};

} // namespace vesk::spatial::docgen
