// FOpenVesk and FFree.
#include "graph/open/engine_open.h"

#include <cstdlib>
#include <string>

#include "display/colour_table.h"
#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_device.h"
#include "display/font_table.h"
#include "display/spaces/space_display.h"
#include "files/text/parameter_file.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/open/engine_close.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "layout/layout_random.h"
#include "platform/text/path.h"
#include "store/call_frame.h"
#include "store/engine_window.h"
#include "store/error_files.h"
#include "store/error_report.h"
#include "store/event.h"
#include "store/event_dispatch.h"
#include "store/object_index.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kCharacterSymbols = 256;
constexpr int kFlagModelSymbolCode = 1077;
constexpr int kNodeSymbolCode = 1078;

int g_version = 0;

// FGetVeskDefault and the parameter-file writer read the default symbols through this.
bool QueryDefaultSymbols(int code, DefaultSymbol& out) {
    Record* group = code == kNodeSymbolCode        ? GetDefaultNodeGroup()
                    : code == kFlagModelSymbolCode ? GetDefaultFlagModel()
                                                   : nullptr;
    Record* symbol = GetGroupSymbol(group);
    const char16_t* name = symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr;
    if (name == nullptr) return false;
    out.name = name;
    if (code == kFlagModelSymbolCode) {
        out.shiftX = RecGetDouble(group, A_CLASSE_DELTAX);
        out.shiftY = RecGetDouble(group, A_CLASSE_DELTAY);
        out.position = RecGetDouble(group, A_CLASSE_POURCENTARC);
    }
    return true;
}

// Paths are written with "/": a folder given with "\" still names the same folder.
void NormaliseSymbolPath() {
    const DefaultRow& row = *FindDefaultRow(FSymbolPath);
    DefaultValue value = DefaultValueOf(row);
    std::u16string normal = text::NormalizeSeparators(value.s);
    if (normal == value.s) return;
    value.s = std::move(normal);
    StoreDefaultValue(row, value);
}

enum class ParameterFileResult { Read, CannotOpen, NotValid };

// Reads and applies the file; nothing is applied when it does not follow its grammar.
ParameterFileResult ReadParameterFile(const std::u16string& name) {
    // Only a regular file of a sane size: a device or a FIFO would never end or never open.
    TextFile* file = ReadTextFile(name, kMaxParameterFileBytes);
    if (file == nullptr) {
        if (GetArgumentChecking()) SetEngineError(u"FOpenVesk", FERR_CANNOT_OPEN_PARAMETER_FILE);
        return ParameterFileResult::CannotOpen;
    }
    SetParameterFileStream(file, name);
    const int failed = ParseParameterFile();
    SetParameterFileStream(nullptr, {});
    CloseTextFile(file);
    if (failed != 0) {
        if (GetArgumentChecking())
            SetEngineError(LastParameterFileError().Location(), FERR_PARAMETER_FILE_NOT_VALID);
        return ParameterFileResult::NotValid;
    }
    NormaliseSymbolPath();
    if (GetArgumentChecking() && !IsDirectory(DefaultString(FSymbolPath)))
        SetEngineError(u"FOpenVesk", FERR_SYMBOL_PATH);
    return ParameterFileResult::Read;
}

// The symbols the parameter file named for the default node group and flag model, else "NULL".
void GiveDefaultGroupsTheirSymbols() {
    PendingDefaultSymbols pending = TakePendingDefaultSymbols();
    Record* node = pending.node ? LoadSymbol(pending.node->c_str()) : GetEngineDefaultSymbol();
    SetGroupSymbol(GetDefaultNodeGroup(), node);

    Record* model = GetDefaultFlagModel();
    Record* flag = GetEngineDefaultSymbol();
    if (pending.flagModel) {
        flag = LoadSymbol(pending.flagModel->name.c_str());
        RecSetDouble(model, A_CLASSE_DELTAX, pending.flagModel->shiftX);
        RecSetDouble(model, A_CLASSE_DELTAY, pending.flagModel->shiftY);
        RecSetDouble(model, A_CLASSE_POURCENTARC, pending.flagModel->position);
    }
    SetGroupSymbol(model, flag);
}

// Steps after the already-open test and the journal line. False when the parameter file
// fails; the caller then releases everything made so far.
bool BringUp(const char16_t* parameterFile) {
    ResetErrorReporting();
    SetCurrentNet(nullptr);
    ResetObjectIndexes();
    SetParameterFileName(u"");
    TakePendingDefaultSymbols();

    ResetEngineDefaults();
    ResetColorTable();
    ResetFontTable();
    // Each run of a program lays the same nets out the same way.
    layout::SetLayoutRandomState(1);

    BuildSchema();
    CreatePredefinedGroups();
    CreateDefaultSymbol();
    for (int code = 0; code < kCharacterSymbols; ++code)
        BuildCharacterSymbol(code);
    SetDefaultSymbolQuery(&QueryDefaultSymbols);

    InitDisplayDevices();
    OpenSpaceDisplay();

    if (parameterFile != nullptr && parameterFile[0] != 0) {
        const std::u16string name(parameterFile);
        if (ReadParameterFile(name) != ParameterFileResult::Read) return false;
        SetParameterFileName(name);
        // The devices started before the file was read: they start again from its defaults.
        SetGraphicState(DefaultGraphicAttributes(), nullptr);
    }

    OpenErrorStreams();
    GiveDefaultGroupsTheirSymbols();
    CreateDefaultSpace();
    CreateDefaultLegend();
    ResetEventSerial();
    ResetEventProcedureCount();
    BuildDefaultArrowSymbol();

    SetEngineOpen(true);
    g_version = kEngineVersion;
    WatchProcessEnd();
    return true;
}

} // namespace

int GetEngineVersion() {
    return g_version;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FOpenVesk(const FChar* parameterFile) {
    return RunExport<int>(u"FOpenVesk", -1, [&](CallFrame& f) {
        if (IsEngineOpen()) {
            if (GetArgumentChecking()) SetEngineError(u"FOpenVesk", FERR_ALREADY_OPEN);
            return -1;
        }
        f.Journal({JournalString(parameterFile)});
        try {
            if (BringUp(parameterFile)) return kEngineVersion;
        } catch (...) {
            ReleaseEngine();
            throw;
        }
        // A failed open leaves nothing behind: the next open starts afresh.
        ReleaseEngine();
        return -1;
    });
}

extern "C" VESK_API void FFree(void* block) {
    std::free(block);
}
