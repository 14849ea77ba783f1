// The one engine of the process, opened and closed with a session: its
// parameter and context files, the defaults the object layer relies on, and
// the engine's errors traced while it opens.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vesk::objectmodel {

struct EngineFiles {
    // Paths without extension; relative ones resolve against the folder.
    std::u16string parameterBase;
    std::u16string contextBase;
    std::u16string folder;
    double zoomRate = 0.5;
};

// What opening runs once the engine is open: the select mode of the views
// (the command layer installs it; nothing by default).
void SetSelectModeAction(std::function<void()> action);

// Opens the engine with the files; false, with the reason traced, when the
// parameter file was refused or the context file could not be read. The
// engine may be left open either way; CloseEngine closes it.
// The status texts of the steps go to status.
bool OpenEngine(const EngineFiles& files, const std::function<void(std::u16string_view)>& status);

// Closes the engine whether or not it is open.
void CloseEngine();

// Writes folder + name + ".par" and ".ctx" aside, for the session save to commit; false when
// either was not written (the engine reports why).
bool SaveEngineFilesAside(std::u16string_view folder, std::u16string_view name);

// The engine's error callback: traces the engine's message while an open is
// under way, except for the codes that only note a harmless state.
void OnEngineError(int code);

} // namespace vesk::objectmodel
