// A data source of the map platform: its feature classes (the container the network and the
// layers name), the network, the maps with their layers, and edit sessions. The fake keeps all
// of it in memory; the OGR source reads feature classes as OGR layers and the rest from its
// sch_ tables. Both give the same answers through this interface.
#pragma once

#include "platform/gis/geometry.h"
#include "platform/gis/network.h"
#include "platform/gis/symbology.h"
#include "platform/gis/value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::gis {

class Dataset;

struct CodedValue {
    Value code;
    std::string name;
};

struct CodedDomain {
    std::string name;
    std::vector<CodedValue> values;
};

struct Field {
    std::string name;
    std::string alias;
    FieldType type = FieldType::Text;
    int length = 0;
    std::optional<CodedDomain> domain;
    std::string model_name; // the name a data model gives the field; empty when none
};

struct ClassInfo {
    ClassId id = 0;
    std::string name;       // the table's name
    std::string alias;      // the display name
    std::string model_name; // empty when none
    FeatureType type = FeatureType::Simple;
    GeometryType geometry = GeometryType::Point;
    std::string subtype_field; // empty: the class has no subtypes
    std::unordered_map<std::int64_t, std::string> subtypes;
};

// A feature as read: a copy, so it never goes stale. oid is -1 until it is first stored.
struct Feature {
    ClassId class_id = 0;
    ObjectId oid = -1;
    Geometry shape;
    std::vector<Value> values; // by field position

    bool HasOid() const { return oid >= 0; }
};

class FeatureCursor {
  public:
    virtual ~FeatureCursor() = default;
    // The next feature, or false at the end. A row that cannot be read throws Error naming it;
    // the next call goes on after it.
    virtual bool Next(Feature& out) = 0;
};

class FeatureClass {
  public:
    virtual ~FeatureClass() = default;

    const ClassInfo& Info() const { return info_; }
    ClassId Id() const { return info_.id; }
    // The attribute fields, without the object id and the shape.
    const std::vector<Field>& Fields() const { return fields_; }
    // Position of a field by name ignoring case; -1 when absent.
    int FieldIndex(std::string_view name) const;
    bool HasSubtypes() const { return !info_.subtype_field.empty(); }
    std::optional<std::int64_t> SubtypeCode(const Feature& f) const;
    // Empty when the code has no subtype.
    std::string SubtypeName(std::int64_t code) const;
    Dataset& Container() const { return *container_; }

    // The feature of an object id; none when it does not exist or was deleted.
    virtual std::optional<Feature> Find(ObjectId oid) = 0;
    // Every feature in object-id order, or those whose shape meets the envelope.
    virtual std::unique_ptr<FeatureCursor> Search(const Envelope* within = nullptr) = 0;
    virtual std::int64_t Count() = 0;

    // A new feature with null values, stored only by Store.
    Feature Create() const;
    // Inserts a new feature (giving it its object id) or writes an existing one; only in an
    // edit session. NotFound when the feature was deleted meanwhile.
    void Store(Feature& f);
    void Delete(ObjectId oid);

  protected:
    FeatureClass(Dataset& container, ClassInfo info, std::vector<Field> fields);
    virtual ObjectId Insert(const Feature& f) = 0;
    virtual void Update(const Feature& f) = 0; // NotFound when missing
    virtual void Remove(ObjectId oid) = 0;     // NotFound when missing

  private:
    void CheckWritable(const Feature* f) const;

    Dataset* container_;
    ClassInfo info_;
    std::vector<Field> fields_;
    std::unordered_map<std::string, int> field_index_; // by lower-case name
};

enum class LayerKind { Feature, Group };

struct Layer {
    std::string name;
    LayerKind kind = LayerKind::Feature;
    bool visible = true;
    FeatureClass* feature_class = nullptr;    // a feature layer's class
    std::shared_ptr<const Renderer> renderer; // may be empty
    std::vector<Layer> layers;                // a group layer's members, in order
    // What the source stored for the layer that could not be understood, each naming the value
    // and what was taken instead (a visibility that is no boolean: shown).
    std::vector<std::string> not_understood;
};

struct MapDef {
    std::string name;
    std::vector<Layer> layers; // top-level, in map order
};

class Dataset {
  public:
    virtual ~Dataset() = default;
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // The data set's name (a file's stem, a database's name).
    const std::string& Name() const { return name_; }

    // The feature class container.
    int ClassCount() const { return static_cast<int>(classes_.size()); }
    FeatureClass& ClassAt(int index) const { return *classes_.at(static_cast<std::size_t>(index)); }
    FeatureClass* ClassById(ClassId id) const;
    FeatureClass* ClassByName(std::string_view name) const;

    // The network, when the source has one.
    const Network* GetNetwork() const { return network_.get(); }
    const std::vector<MapDef>& Maps() const { return maps_; }

    // An edit session is one transaction; an operation inside it one savepoint, undone as a
    // whole by AbortOperation. Operations do not nest.
    bool Editing() const { return editing_; }
    bool InOperation() const { return operation_; }
    void StartEditing();
    void StopEditing(bool save);
    void StartOperation();
    void StopOperation();
    void AbortOperation();

  protected:
    explicit Dataset(std::string name) : name_(std::move(name)) {}
    void SetName(std::string name) { name_ = std::move(name); }
    FeatureClass& AddClass(std::unique_ptr<FeatureClass> c);
    void RemoveClass(ClassId id);
    void SetNetwork(std::unique_ptr<Network> n);
    void AddMap(MapDef m);

    virtual void BeginTransaction() = 0;
    virtual void EndTransaction(bool commit) = 0;
    virtual void Savepoint() = 0;
    virtual void ReleaseSavepoint() = 0;
    virtual void RollbackToSavepoint() = 0;

  private:
    std::string name_;
    std::vector<std::unique_ptr<FeatureClass>> classes_;
    std::unordered_map<ClassId, FeatureClass*> by_id_;
    std::unordered_map<std::string, FeatureClass*> by_name_; // lower case
    std::unique_ptr<Network> network_;
    std::vector<MapDef> maps_;
    bool editing_ = false;
    bool operation_ = false;
};

} // namespace vesk::gis
