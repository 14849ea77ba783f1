// Object types of the schematic model: document types and graphic types, with the query that
// supplies their instances' data and the attributes computed for them. A type inherits from
// its parent the query, data source, parameters and key fields it leaves empty, and every
// attribute it does not define itself.
#pragma once

#include "objectmodel/schema/attribute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::schema {

enum class TypeKind { Document, Graphic };

// Graphic classes, and the engine object types they map to.
inline constexpr int kGraphicNodeOnLink = 1998;
inline constexpr int kGraphicSubLink = 1999;
inline constexpr int kGraphicLink = 2004;
inline constexpr int kGraphicNode = 2006;
inline constexpr int kGraphicDrawing = 2008;

// The instance classes a model may name: documents and the graphic objects.
bool IsKnownInstanceClass(std::u16string_view className);
// True when the class is, or derives from, the base class.
bool InstanceClassDerivesFrom(std::u16string_view className, std::u16string_view base);

class ObjectType {
  public:
    // The query definition line is [source "::"] query ["#" parameter {"," parameter}]; the key
    // field line is field {"," field}.
    ObjectType(TypeKind kind, std::u16string name, ObjectType* parent,
               std::u16string_view keyFieldLine, std::u16string_view queryDefinitionLine,
               std::u16string instanceClass);
    virtual ~ObjectType() = default;
    ObjectType(const ObjectType&) = delete;
    ObjectType& operator=(const ObjectType&) = delete;

    TypeKind Kind() const { return kind_; }
    bool IsDocumentType() const { return kind_ == TypeKind::Document; }
    const std::u16string& Name() const { return name_; }
    void SetName(std::u16string name) {
        name_ = std::move(name);
        Touch();
    }
    ObjectType* Parent() const { return parent_; }
    const std::u16string& InstanceClass() const { return instanceClass_; }
    // True when type is null, this type or one of its ancestors.
    bool IsKindOf(const ObjectType* type) const;

    // Own values, as the model file writes them.
    const std::u16string& OwnQueryText() const { return queryText_; }
    const std::u16string& OwnDataSourceName() const { return dataSourceName_; }
    const std::vector<std::u16string>& OwnParameters() const { return parameters_; }
    const std::vector<std::u16string>& OwnKeyFields() const { return keyFields_; }
    std::u16string OwnQueryDefinition() const;
    void SetQueryText(std::u16string text) {
        queryText_ = std::move(text);
        Touch();
    }
    void SetDataSourceName(std::u16string name) {
        dataSourceName_ = std::move(name);
        Touch();
    }
    void SetParameters(std::vector<std::u16string> names) {
        parameters_ = std::move(names);
        Touch();
    }
    void SetKeyFields(std::vector<std::u16string> names) {
        keyFields_ = std::move(names);
        Touch();
    }

    // Values in force: the nearest type's in the parent chain that has one.
    const std::u16string& QueryText() const;
    const std::u16string& DataSourceName() const;
    const std::vector<std::u16string>& Parameters() const;
    const std::vector<std::u16string>& KeyFields() const;
    // Source "::" (when there is one), query text, "#" and parameters (when there are some);
    // empty when the type has no query.
    std::u16string QueryKey() const;

    // Adds the attribute of a model file line class#name#definition. False, with trace set
    // when there is something to tell, when the line is unusable or the name is taken here.
    bool AddAttribute(std::u16string_view line, std::u16string* trace = nullptr);
    // A new attribute of a type code with an empty definition; null when the kind cannot be
    // created or the name is taken here.
    Attribute* CreateAttribute(std::u16string_view name, int kind);
    Attribute* FindAttribute(std::u16string_view name, bool searchParents) const;
    // The name under which this type or a parent holds the attribute; false when none does.
    bool GetAttributeName(const Attribute* attribute, std::u16string& name) const;
    // Own attributes in the order they were added.
    std::vector<std::pair<std::u16string, const Attribute*>> OwnAttributes() const;
    // Takes the own attribute out of the table, giving it to the caller.
    std::unique_ptr<Attribute> TakeAttribute(std::u16string_view name);
    void ReplaceAttributeUses(const Attribute* from, const Attribute* to);
    // Moves an own attribute to a new name, keeping its place; false when the old name is not
    // an own attribute or the new one is empty or taken here.
    bool RenameAttribute(std::u16string_view from, std::u16string to);

    // A change stamp (session/revision.h) that moves whenever the type changes, or anything it
    // holds (attributes, bindings, sub-types with what they hold) or inherits from its parents.
    std::int64_t Revision() const;
    // Records a change of the type: its own members call it; so do those who change what the
    // type shows from outside them (its engine group and the properties it lists).
    void Touch();

  private:
    // Only the model moves a type, since it lists each type's sub-types.
    friend class Model;
    void SetParent(ObjectType* parent) {
        Touch();
        parent_ = parent;
        Touch();
    }

    struct Entry {
        std::u16string name;
        std::unique_ptr<Attribute> attribute;
    };

    TypeKind kind_;
    std::u16string name_;
    ObjectType* parent_;
    std::u16string instanceClass_;
    std::u16string queryText_;
    std::u16string dataSourceName_;
    std::vector<std::u16string> parameters_;
    std::vector<std::u16string> keyFields_;
    std::vector<Entry> attributes_;
    std::unordered_map<std::u16string, std::size_t> attributeIndex_;
    // The type's own last change, and the last change of the type or any type under it.
    std::int64_t own_ = 0;
    std::int64_t held_ = 0;
};

// A named value of a graphic type's objects taken from one of its attributes: an engine
// property of its group, or a user data entry.
struct AttributeBinding {
    std::u16string name;
    const Attribute* attribute;
};

class GraphicType final : public ObjectType {
  public:
    GraphicType(std::u16string name, GraphicType* parent, std::u16string_view keyFieldLine,
                std::u16string_view queryDefinitionLine, std::u16string instanceClass);

    int GraphicClass() const;
    int EngineObjectType() const;
    bool IsPrimaryGraphicClass() const;

    // False when the type has an own entry of that name.
    bool AddProperty(std::u16string_view name, const Attribute* attribute);
    bool AddUserData(std::u16string_view name, const Attribute* attribute);
    const std::vector<AttributeBinding>& Properties() const { return properties_; }
    const std::vector<AttributeBinding>& UserData() const { return userData_; }
    // Drop, or rename, the own entry of that name; false when there is none to drop.
    bool RemoveProperty(std::u16string_view name);
    bool RemoveUserData(std::u16string_view name);
    void RenameProperty(std::u16string_view from, std::u16string_view to);
    // Drops every entry that takes its value from the attribute.
    void RemoveBindingsOf(const Attribute* attribute);
    void ReplaceBindings(const Attribute* from, const Attribute* to);

    // The engine group found for the type last time (engine_group.h), or null.
    void* CachedGroup() const { return group_; }
    void SetCachedGroup(void* group) { group_ = group; }

    // The engine properties the type's graphics reach, by name folded as EqualsNoCase folds it.
    // The document layer fills it and trusts it while the type's revision and group stay those
    // it was made at.
    struct PropertyIndex {
        bool made = false;
        std::int64_t revision = 0;
        void* group = nullptr;
        std::unordered_map<std::u16string, void*> byName;
    };
    PropertyIndex& PropertiesByName() const { return propertyIndex_; }

  private:
    void* group_ = nullptr;
    mutable PropertyIndex propertyIndex_;
    std::vector<AttributeBinding> properties_;
    std::vector<AttributeBinding> userData_;
};

} // namespace vesk::schema
