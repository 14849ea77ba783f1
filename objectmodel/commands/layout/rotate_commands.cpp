/*
 * Adds an angle to the rotation of symbols, or composes a mirroring with the one they already
 * have. Both commands pass a per-object change to ForSymbols, which picks the objects, applies the
 * change, redisplays and marks the document. The change starts from the object's own attribute, so
 * running a command again builds on the previous result.
 */
#include "commands/layout/rotate_commands.h"

#include "commands/layout/engine_items.h"
#include "commands/layout/parameters.h"
#include "commands/layout/tree_commands.h"

namespace vesk::objectmodel::commands {
namespace {

constexpr KeywordTable kModes = {{u"cvSymmetryHorizontal", kSymmetryHorizontal},
                                 {u"cvSymmetryVertical", kSymmetryVertical},
                                 {u"cvSymmetryCentered", kSymmetryCentered},
                                 {u"cvNoSymmetry", kNoSymmetry}};

struct ModeTexts {
    int mode;
    std::u16string_view toolTip;
    std::u16string_view status;
};
constexpr ModeTexts kTexts[] = {
    {kSymmetryHorizontal, u"X Axis Mirroring",
     u"Execute horizontal symmetry on each selected objects"},
    {kSymmetryVertical, u"Y Axis Mirroring", u"Execute vertical symmetry on each selected objects"},
    {kSymmetryCentered, u"XY Axis Mirroring",
     u"Execute centered symmetry on each selected objects"},
    {kNoSymmetry, u"No Mirroring", u"Unset symmetry attribute on each selected objects"},
};

// The object's own value of the attribute; none when unset.
std::optional<double> OwnValue(void* object, int code) {
    FEventParameter v{};
    // The kind stays -1 when the engine fills nothing in, so an unset attribute can be told from
    // one set to 0.
    v.kind = -1;
    FGetObjectAttribute(object, code, &v);
    if (v.kind == 2) return v.real;
    if (v.kind == 1) return v.integer;
    return std::nullopt;
}

const ModeTexts& TextsOf(int mode) {
    for (const ModeTexts& t : kTexts)
        if (t.mode == mode) return t;
    // An unknown mode gets the horizontal texts.
    return kTexts[0];
}

// Runs the change on every flag, node and drawing of the selection (or of the net), then
// redisplays and marks the document.
template <typename Change> void ForSymbols(Change change) {
    const auto target = ContextViewAndNet();
    if (!target) return;
    LayoutWaitCursor wait;
    Objects objects = TakeObjects(FGetSelectedObjects(target->space, -1));
    if (objects.empty()) objects = TakeObjects(FGetObjectsInNetByType(target->net, -1));
    for (void* o : objects) {
        // Both queries ask with type -1 instead of one type, so the kinds that carry a symbol are
        // picked out here.
        const int type = FGetObjectType(o);
        if (type == F_FLAG_TYPE || type == F_NODE_TYPE || type == F_DRAWING_TYPE) change(o);
    }
    FDisplayNet(nullptr, target->space, 0);
    MarkModified(ContextValue(u"CVG_ViewName"));
}

} // namespace

std::optional<int> ComposeSymmetry(std::optional<int> current, int mode) {
    if (mode == kNoSymmetry) return std::nullopt;
    if (!current) return mode;
    // Any value other than the horizontal and vertical ones counts as centered, which keeps the
    // subtraction below within the three modes.
    const int now = *current == kSymmetryHorizontal || *current == kSymmetryVertical
                        ? *current
                        : kSymmetryCentered;
    // The same mirror twice cancels out, so the attribute is to be unset.
    if (now == mode) return std::nullopt;
    // Any two different mirrors give the third.
    return kSymmetryHorizontal + kSymmetryVertical + kSymmetryCentered - now - mode;
}

bool RotateCommand::Initialize(std::u16string_view parameters) {
    angle_ = 0.0;
    const StringList fields = SplitFields(parameters);
    SetNumber(fields, 0, angle_);
    return true;
}

std::u16string RotateCommand::GetCommandText() const {
    return CommandText(kName, {FormatNumber(angle_)});
}

bool RotateCommand::IsEnabled() {
    return IsSessionOpen() && !ContextValue(u"CVG_ViewName").empty();
}

void RotateCommand::Execute() {
    ForSymbols([this](void* o) {
        // An unset rotation counts as 0, and the sum is not brought back into one turn: 350 plus
        // 20 is stored as 370.
        FSetObjectAttribute(o, FRotation, OwnValue(o, FRotation).value_or(0.0) + angle_);
    });
}

bool SymmetryCommand::Initialize(std::u16string_view parameters) {
    mode_ = kSymmetryHorizontal;
    // A missing or unknown keyword leaves the horizontal mode set above.
    SetKeyword(SplitFields(parameters), 0, kModes, mode_);
    return true;
}

std::u16string SymmetryCommand::GetCommandText() const {
    return CommandText(kName, {KeywordOf(kModes, mode_)});
}

std::u16string SymmetryCommand::GetToolTipText() const {
    return std::u16string(TextsOf(mode_).toolTip);
}

std::u16string SymmetryCommand::GetStatusText() const {
    return std::u16string(TextsOf(mode_).status);
}

bool SymmetryCommand::IsEnabled() {
    return IsSessionOpen() && !ContextValue(u"CVG_ViewName").empty();
}

void SymmetryCommand::Execute() {
    ForSymbols([this](void* o) {
        const auto own = OwnValue(o, FSymmetry);
        const std::optional<int> current =
            own ? std::optional<int>(static_cast<int>(*own)) : std::nullopt;
        const std::optional<int> next = ComposeSymmetry(current, mode_);
        // Equal only when an unset object is asked for no mirroring; then the engine is not
        // called.
        if (next == current) return;
        if (next)
            FSetObjectAttribute(o, FSymmetry, *next);
        else
            FUnsetObjectAttribute(o, FSymmetry, nullptr);
    });
}

} // namespace vesk::objectmodel::commands
