// The object commands: one operation applied to graphic objects of the object layer, either
// to those selected in the current view (Execute) or to the one an event names
// (ExecuteEvent). The family differs only in the operation and, for removal and loading, in
// how the objects are gathered.
#pragma once

#include "commands/command_base.h"

#include <string>
#include <vector>

namespace vesk::schema {
class GraphicType;
}
namespace vesk::documents {
class Document;
class GraphicObject;
} // namespace vesk::documents

namespace vesk::objectmodel::commands {

inline constexpr int kMetaTypeGraphic = 0;

class OnObjectCommand : public RegisteredCommand {
  public:
    OnObjectCommand() : RegisteredCommand(u"CVGCommandOnObject") {}
    // True when a session is open, CVG_NetName names an open document and the view named by
    // CVG_ViewName has a selection.
    bool IsEnabled() override;
    void Execute() override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;

  protected:
    explicit OnObjectCommand(std::u16string_view className) : RegisteredCommand(className) {}

    // An object with the type and name it had when gathered: an earlier operation of the same
    // run may have taken it with what it hung on.
    struct Entry {
        documents::GraphicObject* object;
        const schema::GraphicType* type;
        std::u16string name;
    };
    // The gathered objects, in the order of the operation (the last gathered first).
    const std::vector<Entry>& Objects() const { return objects_; }
    bool Display() const { return display_; }
    // The object of the entry when its type still holds it under its name.
    static documents::GraphicObject* Live(const Entry& entry);

    // Gathers the selected engine objects' graphic objects; each marks its document modified.
    virtual void GatherSelection(const std::vector<void*>& selected);
    // Adds the object; marks its document modified when asked.
    void Add(documents::GraphicObject& object, bool markModified);
    // Marks the object's document modified when gathered; removal marks on removal only.
    virtual bool MarksWhenGathered() const { return true; }
    // Removal always redisplays after an event.
    virtual bool RedisplaysAfterEvent() const { return display_; }
    virtual void ApplyToObjects() {}
    // Runs the operation over the gathered objects, redisplays as asked and gives the engine
    // its current net back.
    void Run(void* keptNet, bool redisplay);
    void Clear() { objects_.clear(); }

  private:
    std::vector<Entry> objects_;
    bool display_ = true;
};

// The commands whose operation is one call per object.
class ObjectOperationCommand : public OnObjectCommand {
  public:
    using Operation = void (*)(documents::GraphicObject& object, bool display);
    ObjectOperationCommand(std::u16string_view className, Operation operation)
        : OnObjectCommand(className), operation_(operation) {}

  protected:
    void ApplyToObjects() override;

  private:
    Operation operation_;
};

class RemoveObjectCommand : public OnObjectCommand {
  public:
    RemoveObjectCommand() : OnObjectCommand(u"CVGCommandRemoveObject") {}
    // The selection rule, and the host allows removal in the document.
    bool IsEnabled() override;

  protected:
    // Dependent objects go before what they hang on.
    void GatherSelection(const std::vector<void*>& selected) override;
    bool MarksWhenGathered() const override { return false; }
    bool RedisplaysAfterEvent() const override { return true; }
    void ApplyToObjects() override;
};

class LoadAndDisplayObjectCommand : public ObjectOperationCommand {
  public:
    LoadAndDisplayObjectCommand();
    // Loads the named object into every open document whose data holds its row; an object
    // held already is only shown again when undisplay hid it.
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
};

void ProvideObjectCommands();

} // namespace vesk::objectmodel::commands
