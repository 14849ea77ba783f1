// A command that writes what is asked of it to a shared log; its parameter
// text names it, and the words "disabled", "checked" and "refuse" in it set
// its answers.
#pragma once

#include "commands/command_registry.h"
#include "commands/session_layers.h"
#include "session/context_store.h"
#include "session/session.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vesk::objectmodel::commands::testing {

// Supplies a command whose calls can be checked afterwards, with the set-up that registers it as
// "Rec" in the session. The parameter text given to Initialize becomes the prefix of its log
// entries and also decides its answers. All instances write to this one static log, so entries
// from several commands appear in the order of their calls; InstallSessionClasses empties it.
inline std::vector<std::u16string>& Log() {
    static std::vector<std::u16string> log;
    return log;
}

class RecordingCommand : public Command {
  public:
    bool Initialize(std::u16string_view parameters) override {
        // Stored before the check, so a refused command still reads back the text it was given.
        name_ = parameters;
        return parameters.find(u"refuse") == std::u16string_view::npos;
    }
    std::u16string GetCommandText() const override {
        return name_.empty() ? u"Rec" : u"Rec#" + name_;
    }
    void Execute() override {
        // The view name is read when the command runs, not when it is made, so an entry shows the
        // context of that moment.
        Log().push_back(name_ + u" Execute " +
                        ContextStore::GetInstance().GetValue(u"CVG_ViewName"));
    }
    void ExecuteEvent(int metaType, std::u16string_view type, std::u16string_view object,
                      std::u16string_view event) override {
        // A text containing "throw" makes event runs fail before anything is logged; a plain
        // Execute ignores the word.
        if (name_.find(u"throw") != std::u16string::npos) throw std::runtime_error("thrown");
        // Writes the meta type as a single digit, which is right for 0 to 9.
        Log().push_back(name_ + u" Event " + std::u16string(1, u'0' + metaType) + u"/" +
                        std::u16string(type) + u"/" + std::u16string(object) + u"/" +
                        std::u16string(event));
    }
    bool IsEnabled() override { return name_.find(u"disabled") == std::u16string::npos; }
    bool IsChecked() override { return name_.find(u"checked") != std::u16string::npos; }
    void OnTypeRenamed(int, std::u16string_view oldName, std::u16string_view newName) override {
        Log().push_back(name_ + u" renamed " + std::u16string(oldName) + u">" +
                        std::u16string(newName));
    }

  private:
    std::u16string name_;
};

// The session's registry with the table's classes and "Rec".
inline void InstallSessionClasses() {
    SessionLayers layers;
    layers.registerClasses = [](ClassRegistry& registry) {
        RegisterCommandClass<RecordingCommand>(registry, u"Rec");
    };
    FillCommandLayers(layers);
    Session::GetInstance().SetLayers(std::move(layers));
    Log().clear();
}

} // namespace vesk::objectmodel::commands::testing
