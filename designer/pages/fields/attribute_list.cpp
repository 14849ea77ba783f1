/*
 * Collects the names of an element type's attributes, leaving out one excluded name, duplicates
 * and, where the dependency walk is applied, attributes that lead back to the excluded one. The
 * walk follows references between attributes depth first, keeping the current path to notice
 * cycles and finished answers to avoid repeated work. One walk serves a whole
 * AddElementTypeAttributes call, and names are appended to whatever the caller's list already
 * holds. Results of model calls go through Check.
 */
#include "designer/fields/attribute_list.h"

#include "cvo/enums.h"
#include "designer/fields/model_calls.h"

#include <algorithm>
#include <map>
#include <set>

namespace vesk::designer::fields {
namespace {

std::u16string NameOf(cvo::ICvAttribute& attribute) {
    std::u16string name;
    Check(attribute.GetName(&name), "Name");
    return name;
}

// Visits a model collection in order; a null collection counts as empty and null items are
// skipped.
template <typename Collection, typename F> void ForEach(Collection* items, F&& f) {
    if (items == nullptr) return;
    std::int32_t count = 0;
    Check(items->Count(&count), "Count");
    // The model's collections count from 1, so the last index is count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Collection::Item> item;
        Check(items->GetItem(i, item.Put()), "Item");
        if (item) f(*item);
    }
}

com::Ptr<cvo::ICvAttributes> AttributesOf(cvo::ICvElementType& type) {
    com::Ptr<cvo::ICvAttributes> attributes;
    Check(type.GetAttributes(attributes.Put()), "Attributes");
    return attributes;
}

// The first of the attribute's own type's attributes named name (inherited ones are not
// searched); none when there is none.
com::Ptr<cvo::ICvAttribute> OwnAttributeNamed(cvo::ICvAttribute& attribute,
                                              std::u16string_view name) {
    com::Ptr<cvo::ICvElementType> type;
    Check(attribute.GetElementType(type.Put()), "ElementType");
    if (!type) return nullptr;
    com::Ptr<cvo::ICvAttribute> found;
    auto attributes = AttributesOf(*type);
    ForEach(attributes.Get(), [&](cvo::ICvAttribute& a) {
        // The loop cannot stop early, so the test on found is what keeps the first match.
        if (!found && NameOf(a) == name) found = com::Ptr<cvo::ICvAttribute>(&a);
    });
    return found;
}

// What an attribute refers to: the attributes it formats, or those its parameters name.
std::vector<com::Ptr<cvo::ICvAttribute>> References(cvo::ICvAttribute& attribute) {
    std::vector<com::Ptr<cvo::ICvAttribute>> out;
    std::int32_t kind = 0;
    Check(attribute.GetType(&kind), "Type");
    auto byName = [&](std::u16string_view name) {
        // A parameter name that matches no attribute of the same type is dropped and adds no
        // reference.
        if (auto a = OwnAttributeNamed(attribute, name)) out.push_back(std::move(a));
    };
    if (kind == cvo::cvFormattedAttribute) {
        auto formatted = com::Ptr<cvo::ICvAttribute>(&attribute).As<cvo::ICvAttributeFormatted>();
        // When the object does not offer the interface its kind suggests, it is treated as having
        // no references.
        if (!formatted) return out;
        com::Ptr<cvo::ICvAttributes> refs;
        Check(formatted->GetAttributes(refs.Put()), "Attributes");
        ForEach(refs.Get(), [&](cvo::ICvAttribute& a) { out.emplace_back(&a); });
    } else if (kind == cvo::cvQueryAttribute) {
        auto query = com::Ptr<cvo::ICvAttribute>(&attribute).As<cvo::ICvAttributeQuery>();
        if (!query) return out;
        com::Ptr<cvo::ICvParameters> parameters;
        Check(query->GetParameters(parameters.Put()), "Parameters");
        ForEach(parameters.Get(), [&](cvo::ICvParameter& p) {
            std::u16string name;
            Check(p.GetName(&name), "Name");
            byName(name);
        });
    } else if (kind == cvo::cvFunctionAttribute) {
        auto function = com::Ptr<cvo::ICvAttribute>(&attribute).As<cvo::ICvAttributeFunction>();
        if (!function) return out;
        com::Ptr<cvo::ICvNames> names;
        Check(function->GetParameterNames(names.Put()), "ParameterNames");
        ForEach(names.Get(), [&](cvo::ICvName& n) {
            std::u16string name;
            Check(n.GetName(&name), "Name");
            byName(name);
        });
    }
    return out;
}

// An attribute as the walk knows it: objects are made anew on each call, so identity is the
// owning type and the name.
std::u16string Identity(cvo::ICvAttribute& attribute) {
    com::Ptr<cvo::ICvElementType> type;
    Check(attribute.GetElementType(type.Put()), "ElementType");
    std::u16string id;
    if (type) {
        std::int32_t meta = 0;
        Check(type->GetMetaType(&meta), "MetaType");
        Check(type->GetName(&id), "Name");
        // The meta type goes in front as one character, so equally named types of different meta
        // types stay apart: meta type 2, type "Pump" and attribute "Size" give "2Pump", a line
        // break and "Size".
        id = std::u16string(1, static_cast<char16_t>(u'0' + meta)) + id;
    }
    return id + u'\n' + NameOf(attribute);
}

class DependencyWalk {
  public:
    explicit DependencyWalk(std::u16string_view excluded) : excluded_(excluded) {}

    // Whether the attribute is the excluded one or reaches it; an attribute met again on the
    // path being followed closes a cycle, which counts as reaching it.
    bool Reaches(cvo::ICvAttribute& attribute) {
        if (NameOf(attribute) == excluded_) return true;
        const std::u16string id = Identity(attribute);
        // Must come before the recursion, which would not end on a cycle otherwise.
        if (path_.contains(id)) return true;
        if (auto done = done_.find(id); done != done_.end()) return done->second;
        path_.insert(id);
        bool reaches = false;
        for (auto& ref : References(attribute))
            reaches = Reaches(*ref) || reaches;
        path_.erase(id);
        done_.emplace(id, reaches);
        return reaches;
    }

    // Whether one of the attribute's references reaches the excluded attribute.
    bool DependsOn(cvo::ICvAttribute& attribute) {
        const std::u16string id = Identity(attribute);
        // The starting attribute goes on the path first, so a cycle back to it is noticed. If A
        // refers to B and B to A, Reaches(B) meets A on the path and returns true, and A counts as
        // dependent whatever name is excluded.
        path_.insert(id);
        bool depends = false;
        for (auto& ref : References(attribute))
            depends = Reaches(*ref) || depends;
        path_.erase(id);
        return depends;
    }

  private:
    std::u16string excluded_;
    std::set<std::u16string> path_;
    std::map<std::u16string, bool> done_;
};

void Add(std::vector<std::u16string>& list, const std::u16string& name,
         std::u16string_view excluded) {
    if (name == excluded || std::find(list.begin(), list.end(), name) != list.end()) return;
    list.push_back(name);
}

} // namespace

void AddElementTypeAttributes(std::vector<std::u16string>& list, cvo::ICvElementType& type,
                              std::u16string_view excluded) {
    DependencyWalk walk(excluded);
    auto independent = [&](cvo::ICvAttribute& a) {
        const std::u16string name = NameOf(a);
        // The cheap name tests come first and spare the walk its model calls for names that would
        // be dropped anyway.
        if (name == excluded || std::find(list.begin(), list.end(), name) != list.end()) return;
        // With no excluded name the walk is skipped altogether, so attributes in a cycle are
        // listed too.
        if (!excluded.empty() && walk.DependsOn(a)) return;
        list.push_back(name);
    };
    std::int32_t meta = 0;
    Check(type.GetMetaType(&meta), "MetaType");
    if (meta != cvo::cvMetaTypeDocument) {
        auto own = AttributesOf(type);
        // Outside documents the type's own attributes come first and the ancestors' after them; a
        // type that is not a graphic type ends with its own.
        ForEach(own.Get(), independent);
        auto graphic = com::Ptr<cvo::ICvElementType>(&type).As<cvo::ICvGraphicType>();
        if (!graphic) return;
        com::Ptr<cvo::ICvGraphicTypes> ancestors;
        Check(graphic->GetAncestors(ancestors.Put()), "Ancestors");
        ForEach(ancestors.Get(), [&](cvo::ICvGraphicType& ancestor) {
            auto inherited = AttributesOf(ancestor);
            // Inherited attributes are filtered by name and duplicates only; the dependency walk
            // is not run on them.
            ForEach(inherited.Get(), [&](cvo::ICvAttribute& a) { Add(list, NameOf(a), excluded); });
        });
        return;
    }
    auto document = com::Ptr<cvo::ICvElementType>(&type).As<cvo::ICvDocumentType>();
    if (!document) return;
    com::Ptr<cvo::ICvDocumentTypes> ancestors;
    Check(document->GetAncestors(ancestors.Put()), "Ancestors");
    // For documents the order is reversed: ancestors' attributes come before the type's own, and
    // both go through the dependency walk. A name found in both keeps its ancestor's place.
    ForEach(ancestors.Get(), [&](cvo::ICvDocumentType& ancestor) {
        auto attributes = AttributesOf(ancestor);
        ForEach(attributes.Get(), independent);
    });
    auto own = AttributesOf(type);
    ForEach(own.Get(), independent);
}

} // namespace vesk::designer::fields
