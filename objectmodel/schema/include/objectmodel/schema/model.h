// The schematic model of a session: its document and graphic types, the associations between
// them, the behaviours bound to events and the session parameters the model file carries.
#pragma once

#include "objectmodel/schema/behavior_list.h"
#include "objectmodel/schema/object_type.h"
#include "session/revision.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesk::schema {

inline constexpr int kModelVersion = 220;

struct Association {
    GraphicType* graphicType;
    ObjectType* documentType;
};

// The documents of a type without query: those whose archive TYPE_NAME.RES (any case of the
// extension) lies in the folder, then the type name itself, each once.
std::vector<std::u16string> CollectArchivedDocumentNames(const std::filesystem::path& folder,
                                                         std::u16string_view typeName);

struct ModelParameters {
    std::u16string graphicFolder;
    std::u16string graphicBackup;
    std::u16string graphicRecord = u"cvDisabled";
    int executeMode = 0;
    double fitAllMargin = 0.02;
    int fitAllMarginMode = 2084;
    double fitMargin = 0.05;
    int fitMarginMode = 2084;
    bool operator==(const ModelParameters&) const = default;
};

class Model {
  public:
    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    Model(Model&&) noexcept = default;
    Model& operator=(Model&&) noexcept = default;

    // A new type; null, with trace set, when a type of its kind already has the name.
    ObjectType* AddDocumentType(std::u16string name, ObjectType* parent,
                                std::u16string_view keyFieldLine,
                                std::u16string_view queryDefinitionLine,
                                std::u16string instanceClass, std::u16string* trace = nullptr);
    GraphicType* AddGraphicType(std::u16string name, GraphicType* parent,
                                std::u16string_view keyFieldLine,
                                std::u16string_view queryDefinitionLine,
                                std::u16string instanceClass, std::u16string* trace = nullptr);
    ObjectType* FindDocumentType(std::u16string_view name) const;
    GraphicType* FindGraphicType(std::u16string_view name) const;
    // In creation order.
    std::vector<ObjectType*> DocumentTypes() const;
    std::vector<GraphicType*> GraphicTypes() const;
    // The types whose parent is the type, in creation order.
    const std::vector<ObjectType*>& SubTypes(const ObjectType& type) const;

    // False when the name is invalid or taken by a type of the same kind.
    bool RenameType(ObjectType& type, std::u16string newName);
    // Removes the type: its own attributes (with their users everywhere), its associations and
    // behaviours; derived types move to its parent.
    void DeleteType(ObjectType& type);
    // Removes an own attribute of the type. Users of it in any type go too; when a parent
    // defines the same name, users in this type and below refer to the parent's from now on.
    bool RemoveAttribute(ObjectType& type, std::u16string_view name);

    // False when either is null or the pair is already associated.
    bool Associate(ObjectType* documentType, GraphicType* graphicType);
    const Association* FindAssociation(const GraphicType* graphicType,
                                       const ObjectType* documentType) const;
    // Null arguments match any type.
    std::vector<Association> CollectAssociations(const GraphicType* graphicType,
                                                 const ObjectType* documentType) const;
    void RemoveAssociations(const GraphicType* graphicType, const ObjectType* documentType);
    // Points the association of the pair at other types, keeping its place; false when the pair
    // has none.
    bool RepointAssociation(const GraphicType* graphicType, const ObjectType* documentType,
                            GraphicType* newGraphicType, ObjectType* newDocumentType);
    const std::vector<Association>& Associations() const { return associations_; }

    // Change stamps (ObjectType::Revision). What a reader sees of a type: for a document type
    // also the graphic types associated with it or a type under it.
    std::int64_t RevisionOf(const ObjectType& type) const;
    // The lists of types: they move when a type comes or goes, or any type of the list moves
    // (for document types, any associated graphic type too).
    std::int64_t DocumentTypesRevision() const;
    std::int64_t GraphicTypesRevision() const;

    // Names of associated graphic types whose objects derive from the instance class (nodes on
    // links count as nodes, sub-links as links), and of associated document types; each once,
    // in association order.
    std::vector<std::u16string> CollectGraphicTypeNames(std::u16string_view instanceClass) const;
    std::vector<std::u16string> CollectAssociatedDocumentTypeNames() const;

    BehaviorList& Behaviors() { return behaviors_; }
    const BehaviorList& Behaviors() const { return behaviors_; }
    ModelParameters& Parameters() { return parameters_; }
    const ModelParameters& Parameters() const { return parameters_; }
    int Version() const { return version_; }
    void SetVersion(int version) { version_ = version; }

  private:
    template <typename T> struct Table {
        std::vector<std::unique_ptr<T>> items;
        std::unordered_map<std::u16string, T*> index;
    };

    // An association's pair, for its place in associations_.
    struct AssociationKey {
        const GraphicType* graphicType;
        const ObjectType* documentType;
        bool operator==(const AssociationKey&) const = default;
    };
    struct AssociationKeyHash {
        std::size_t operator()(const AssociationKey& key) const;
    };

    void RemoveUsersEverywhere(const Attribute* attribute);
    template <typename T> static std::vector<T*> Items(const Table<T>& table);
    // Places the pairs again after associations moved; the first of a pair is found.
    void IndexAssociations();
    // Records a new type under its parent.
    template <typename T> T* AddSubType(T* type);

    Table<ObjectType> documentTypes_;
    Table<GraphicType> graphicTypes_;
    std::vector<Association> associations_;
    std::unordered_map<AssociationKey, std::size_t, AssociationKeyHash> associationIndex_;
    // Types by parent; a type without sub-types has no entry.
    std::unordered_map<const ObjectType*, std::vector<ObjectType*>> subTypes_;
    BehaviorList behaviors_;
    ModelParameters parameters_;
    int version_ = kModelVersion;
    std::int64_t documentTypesRevision_ = objectmodel::NewRevision();
    std::int64_t graphicTypesRevision_ = objectmodel::NewRevision();
};

} // namespace vesk::schema
