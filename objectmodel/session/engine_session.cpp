#include "session/engine_session.h"

#include "session/session_backup.h"
#include "session/session_file.h"
#include "session/session_texts.h"
#include "session/trace.h"

#include "vesk/vesk.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace vesk::objectmodel {
namespace {

// Set while an open is under way; the error callback traces only then.
bool opening = false;

std::function<void()>& SelectModeAction() {
    static std::function<void()> action;
    return action;
}

bool IsAbsolute(std::u16string_view path) {
    return !path.empty() && (path.front() == u'/' || path.front() == u'\\');
}

// A base name resolved against the session's folder.
std::u16string Resolve(const EngineFiles& files, std::u16string_view base) {
    if (IsAbsolute(base) || files.folder.empty()) return std::u16string(base);
    std::u16string path = files.folder;
    if (path.back() != u'/' && path.back() != u'\\') path += u'/';
    return path + std::u16string(base);
}

// A relative symbol folder of the parameter file names a folder beside the session, wherever
// the program runs: the engine gets it resolved, and the parameter file gets it back as it was
// written, so that the session folder can move.
struct SymbolPaths {
    std::u16string written;
    std::u16string resolved;
};

SymbolPaths& KeptSymbolPaths() {
    static SymbolPaths paths;
    return paths;
}

std::u16string EngineSymbolPath() {
    FEventParameter value{};
    FGetVeskDefault(FSymbolPath, &value);
    return value.kind == F_EVENT_STRING && value.text != nullptr ? value.text : u"";
}

void ResolveSymbolPath(const EngineFiles& files) {
    SymbolPaths& kept = KeptSymbolPaths();
    kept = {};
    const std::u16string symbols = EngineSymbolPath();
    if (symbols.empty() || IsAbsolute(symbols) || files.folder.empty()) return;
    kept = {symbols, Resolve(files, symbols)};
    FSetVeskDefault(FSymbolPath, kept.resolved.c_str(), 0);
}

// Writes the parameter file with the symbol folder as the session's file gave it, unless it
// was changed since.
void SaveParameterFile(const std::u16string& name) {
    const SymbolPaths& kept = KeptSymbolPaths();
    const bool relative = !kept.written.empty() && EngineSymbolPath() == kept.resolved;
    if (relative) FSetVeskDefault(FSymbolPath, kept.written.c_str(), 0);
    FSaveParameterFile(name.c_str());
    const int error = FErrorCode;
    if (relative) FSetVeskDefault(FSymbolPath, kept.resolved.c_str(), 0);
    FErrorCode = error;
}

void CreateSymbolFolder(const EngineFiles& files) {
    std::error_code ignored;
    const std::u16string path = Resolve(files, u"Cgm");
    std::filesystem::create_directory(std::filesystem::path(path), ignored);
}

} // namespace

void SetSelectModeAction(std::function<void()> action) {
    SelectModeAction() = std::move(action);
}

bool OpenEngine(const EngineFiles& files, const std::function<void(std::u16string_view)>& status) {
    const std::u16string parameterFile = files.parameterBase + u".par";
    status(texts::kOpeningGraphicSession);
    FSetVeskDefault(1235, reinterpret_cast<void*>(&OnEngineError), 0);
    opening = true;
    int opened = 0;
    if (files.parameterBase.empty()) {
        opened = FOpenVesk(nullptr);
        if (opened > 0) {
            CreateSymbolFolder(files);
            FSetVeskDefault(FSymbolPath, Resolve(files, u"Cgm").c_str(), 0);
        }
    } else {
        opened = FOpenVesk(Resolve(files, parameterFile).c_str());
        if (opened > 0) ResolveSymbolPath(files);
    }
    if (opened <= 0) {
        // The engine reports a refused parameter file before it has an error file, so not to
        // the callback: its code is traced here.
        if (FErrorCode != 0) OnEngineError(FErrorCode);
        Trace(kTraceError, u"Error in parameter file " + parameterFile);
        return false;
    }
    // The open drops the callback: it is registered again for the rest of the opening.
    FSetVeskDefault(1235, reinterpret_cast<void*>(&OnEngineError), 0);
    FSetVeskDefault(FLogRecording, 0, 0);
    FSetVeskDefault(1241, u"Legend", 0);

    status(texts::kReadingLegend);
    bool ok = true;
    FErrorCode = 0;
    if (!files.contextBase.empty()) {
        FLoadContext(Resolve(files, files.contextBase).c_str());
        if (FErrorCode != 0) {
            Trace(kTraceError, u"Error in context file " + files.contextBase + u".ctx");
            ok = false;
        }
    }
    FSetVeskDefault(1235, nullptr, 0);
    opening = false;
    if (const auto& action = SelectModeAction()) action();
    FSetEventProcedurePreference(0x1000000, FZoomRate, files.zoomRate, 0);
    FSetEventProcedurePreference(0x2000000, FZoomRate, files.zoomRate, 0);
    return ok;
}

void CloseEngine() {
    FCloseVesk();
    FSetVeskDefault(1235, nullptr, 0);
    opening = false;
}

bool SaveEngineFilesAside(std::u16string_view folder, std::u16string_view name) {
    const std::u16string base = std::u16string(folder) + std::u16string(name);
    const std::u16string parameters = PendingFileName(base + u".par");
    const std::u16string context = PendingFileName(base + u".ctx");
    SaveParameterFile(parameters);
    if (FErrorCode != 0 || !FileExists(parameters)) return false;
    FSaveContext(context.c_str(), 0, FKeyType, F_NAME, 0);
    return FErrorCode == 0 && FileExists(context);
}

void OnEngineError(int code) {
    // 307: a compaction with a single node; 1301: a list that is not there.
    if (!opening || code == 307 || code == 1301) return;
    const FChar* message = FGetErrorMessage(code);
    Trace(kTraceError, message != nullptr ? std::u16string_view(message) : std::u16string_view());
}

} // namespace vesk::objectmodel
