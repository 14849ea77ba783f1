// The session's registry of object-layer classes: commands, attributes and
// graphic objects are created by class name, and only the classes entered
// here can be; a name in a file never reaches anything else.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vesk::objectmodel {

// What a class derives from, for callers that need a particular base.
enum class ClassKind { Command, Attribute, AttributeFunction, GraphicObject, Other };

struct ClassRecord {
    std::u16string name;
    ClassKind kind = ClassKind::Other;
    // A new object of the class, as the base of its kind; null when the class
    // has no creator.
    std::function<std::shared_ptr<void>()> create;
};

class ClassRegistry {
  public:
    // A second entry under the same name replaces the first.
    void Register(ClassRecord record);
    // Exact, case-sensitive lookup; null when absent.
    const ClassRecord* Find(std::u16string_view name) const;
    void Clear() { classes_.clear(); }
    std::size_t Size() const { return classes_.size(); }

  private:
    std::unordered_map<std::u16string, ClassRecord> classes_;
};

class Command;

// Enters a command class under its name; its objects are held as Command.
template <typename C> void RegisterCommandClass(ClassRegistry& registry, std::u16string name) {
    registry.Register(
        {std::move(name), ClassKind::Command,
         [] { return std::shared_ptr<void>(std::shared_ptr<Command>(std::make_shared<C>())); }});
}

} // namespace vesk::objectmodel
