// The user libraries a model's user commands call: loaded once per name, only
// from the plug-in folders of the session, only when they carry the user
// library descriptor, and kept until the session releases its modules.
#pragma once

#include "cvo/user_library.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel::commands {

// Where the plug-in folders come from; none by default, which refuses every
// library. Returns the previous source.
using PluginFolderSource = std::function<std::vector<std::u16string>()>;
PluginFolderSource SetPluginFolderSource(PluginFolderSource source);

// The plug-in folders a session file lists: the "FOLDER=" lines of its
// "[PLUGINS]" section (given as the text of the sections the session layer
// keeps), relative ones resolved against the session's folder.
std::vector<std::u16string> ReadPluginFolders(std::u16string_view sections,
                                              std::u16string_view sessionFolder);

// Whether the name may name a user library: a plain file name, no folder part.
bool IsPlainLibraryName(std::u16string_view name);

// The descriptor of the library of that name, loading it on first use; null
// when it could not be loaded or carries no valid descriptor. A failure is
// remembered until the libraries are released.
const VeskUserLibrary* FindUserLibrary(std::u16string_view name);
// The listed function of that name; null when the library lists none.
VeskUserFunctionPointer FindUserFunction(const VeskUserLibrary& library, std::u16string_view name);

// Unloads every library and forgets every failure.
void ReleaseUserLibraries();

} // namespace vesk::objectmodel::commands
