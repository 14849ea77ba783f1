// The process-wide tables of user sets: user attribute sets, whose procedures compute function
// attributes, and user procedure sets, whose procedures commands run. Each maps a set name
// (compared ignoring case, kept in the order of entry) to the set's automation object.
//
// A model names sets; it never makes one exist. A set's object is either registered by the
// host (the workspace's registration of user sets) or, for a name holding ".", created by that
// programmatic identifier from the closed class registry, which only linked libraries fill.
// Any other name stays without object, and calls through it are refused with a trace.
#pragma once

#include "platform/com/dispatch.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::schema {

class UserSetTable {
  public:
    // The user attribute sets and the user procedure sets.
    static UserSetTable& AttributeSets();
    static UserSetTable& ProcedureSets();

    // Enters the set under its name, replacing the object of an entry of that name.
    void Register(std::u16string_view name, com::Ptr<com::IDispatch> object);
    // Enters the name without object unless it is there already.
    void RegisterName(std::u16string_view name);
    bool Contains(std::u16string_view name) const;
    // The object the set holds now, made from nothing; null when none yet.
    com::Ptr<com::IDispatch> HeldObject(std::u16string_view name) const;
    // Replaces the object of an entered set; false when the name is not entered.
    bool SetObject(std::u16string_view name, com::Ptr<com::IDispatch> object);
    // The set's object; for a name holding "." that has none yet, the object of the class
    // registered under that programmatic identifier, made and initialised now. Null when the
    // name is not entered or no object can be had.
    com::Ptr<com::IDispatch> Object(std::u16string_view name);
    // The first name entered; empty when there is none.
    std::u16string FirstName() const;
    // False when from is not entered or to names another set.
    bool Rename(std::u16string_view from, std::u16string_view to);
    void Remove(std::u16string_view name);
    // Releases every set.
    void Clear();
    const std::vector<std::u16string>& Names() const { return order_; }

  private:
    struct Entry {
        std::u16string name;
        com::Ptr<com::IDispatch> object;
    };
    Entry* Find(std::u16string_view name);
    const Entry* Find(std::u16string_view name) const;

    std::unordered_map<std::u16string, Entry> entries_; // by folded name
    std::vector<std::u16string> order_;                 // names as entered
};

class EvaluatedObject;
class Model;

// Enters the user attribute set names that the model's procedure attributes name, so that the
// workspace lists them before any is called; nothing is made.
void RegisterModelUserSets(const Model& model);
// Renames a user attribute set in the table and in every procedure attribute naming it.
void RenameUserAttributeSet(Model& model, std::u16string_view from, std::u16string_view to);

// Runs a procedure of a user procedure set for the object (or none): its result as text; the
// empty text and the trace "Unknown userProcedureSet <set>" when the set has no object.
std::u16string RunUserProcedure(std::u16string_view setName, std::u16string_view procedure,
                                const std::vector<std::u16string>& parameterNames,
                                EvaluatedObject* object);

} // namespace vesk::schema
