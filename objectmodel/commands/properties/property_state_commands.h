// Commands that switch engine properties on and off and choose how their labels show: one
// property's state, or a checkable toggle over two lists of properties. Their parameter texts
// live in the model, so they follow renames of graphic types and properties.
#pragma once

#include "session/class_registry.h"
#include "session/command.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

// What the commands need of layers built beside them.
struct PropertyCommandLayers {
    // True while a session is open; by default, while the session has a model.
    std::function<bool()> sessionOpen;
    // Repaints every view without redrawing the nets; by default nothing happens.
    std::function<void()> repaint;
};
void SetPropertyCommandLayers(PropertyCommandLayers layers);

// "Name" or "Name,GraphicType": the engine property it names, searched in the type's group
// when the model has the type and the group has it, else engine-wide by name; null when none.
void* ResolvePropertyReference(std::u16string_view reference);

// -1 for a text that is no keyword.
int PropertyStateFromName(std::u16string_view name);
int LabelDisplayFromName(std::u16string_view name);

class SetPropertyStateCommand final : public Command {
  public:
    static constexpr std::u16string_view kClassName = u"CVGCommandSetPropertyState";

    bool Initialize(std::u16string_view parameters) override;
    void Execute() override;
    void OnTypeRenamed(int metaType, std::u16string_view oldName,
                       std::u16string_view newName) override;
    void OnPropertyRenamed(std::u16string_view typeName, std::u16string_view oldName,
                           std::u16string_view newName) override;
    void ListHeldNames(HeldNames& names) const override;
    std::u16string GetCommandText() const override;
    bool IsEnabled() override;

  private:
    std::u16string property_;
    std::u16string type_;
    int state_ = 1;
    int labelDisplay_ = 0;
};

class TogglePropertyStateCommand final : public Command {
  public:
    static constexpr std::u16string_view kClassName = u"CVGCommandTogglePropertyState";

    struct Side {
        std::vector<std::u16string> references;
        int state = -1;
        int labelDisplay = -1;
    };

    bool Initialize(std::u16string_view parameters) override;
    void Execute() override;
    void OnTypeRenamed(int metaType, std::u16string_view oldName,
                       std::u16string_view newName) override;
    void OnPropertyRenamed(std::u16string_view typeName, std::u16string_view oldName,
                           std::u16string_view newName) override;
    void ListHeldNames(HeldNames& names) const override;
    std::u16string GetCommandText() const override;
    bool IsEnabled() override;
    bool IsChecked() override;
    const Side& First() const { return first_; }
    const Side& Second() const { return second_; }

  private:
    Side first_;
    Side second_;
};

// Enters both classes under their names.
void RegisterPropertyStateCommands(ClassRegistry& registry);

} // namespace vesk::objectmodel
