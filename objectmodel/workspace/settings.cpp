// Settings of every view: the workspace's own effects, the interactor mode,
// highlighting, tiling and printing, and behaviour events sent by hosts.
#include "objectmodel/schema/model.h"
#include "objectmodel/schema/object_type.h"
#include "session/event_table.h"
#include "session/session.h"
#include "vesk/vesk.h"
#include "workspace/cv_workspace.h"
#include "workspace/workspace_settings.h"
#include "workspace/workspace_support.h"

#include <array>
#include <cmath>

namespace vesk::objectmodel {

namespace {

constexpr int kSymbolCode = 1021;
constexpr int kZoomInTool = 0x1000000;
constexpr int kZoomOutTool = 0x2000000;
// The kind is the first argument of the getEffect and setEffect hooks: 1 for the defaults reached
// through SetEffect and GetEffect, 0 for the highlighting calls.
constexpr int kEngineDefaultsKind = 1;
constexpr int kHighlightingKind = 0;

// Selects both the variant type a value is converted to and the place it is stored; None sends the
// effect on to the layer hooks.
enum class Own { None, Text, Real, Integer };

// The value class of the effects the workspace keeps itself.
Own OwnKind(std::int32_t code) {
    // The Real codes must match the cases of RealSetting, whose result SetEffect and GetEffect
    // dereference without a test. A code added here as Real but not there would give a null
    // pointer; one added as Integer would land on fitAllMarginMode.
    switch (code) {
    case 1077:
    case 1078:
    case 2004:
    case 2005:
        return Own::Text;
    case 1242:
    case 2000:
    case 2001:
    case 2006:
    case 2007:
    case 2008:
        return Own::Real;
    case 2002:
    case 2003:
        return Own::Integer;
    default:
        return Own::None;
    }
}

// Gives the address of the field, so SetEffect writes and GetEffect reads through the same
// mapping. Null for a code that OwnKind does not class as Real.
double* RealSetting(std::int32_t code) {
    WorkspaceSettings& s = Settings();
    switch (code) {
    case 1242:
        return &s.zoomRate;
    case 2000:
        return &s.fitMargin;
    case 2001:
        return &s.fitAllMargin;
    case 2006:
        return &s.smoothZoomRate;
    case 2007:
        return &s.panRate;
    case 2008:
        return &s.smoothPanRate;
    default:
        return nullptr;
    }
}

// Any code but 2002 yields the fit-all mode, so call it only after OwnKind has answered Integer,
// which leaves 2002 and 2003.
int* IntegerSetting(std::int32_t code) {
    return code == 2002 ? &Settings().fitMarginMode : &Settings().fitAllMarginMode;
}

// Reads as an empty string when the lookup found nothing, the kind is -1 or the text pointer is
// null. The last test matters because a u16string cannot be built from a null pointer.
std::u16string SymbolText(int found, const FEventParameter& value) {
    if (found == 0 || value.kind == -1 || value.text == nullptr) return {};
    return value.text;
}

// Both overloads forward to a layer hook and answer E_NOTIMPL while none is installed; the type of
// the last argument decides between reading and writing.
com::HResult Common(int kind, std::int32_t effect, com::Variant* out) {
    const auto& hook = GetWorkspaceLayers().getEffect;
    return hook ? hook(kind, effect, out) : com::E_NOTIMPL;
}

com::HResult Common(int kind, std::int32_t effect, const com::Variant& value) {
    const auto& hook = GetWorkspaceLayers().setEffect;
    return hook ? hook(kind, effect, value) : com::E_NOTIMPL;
}

// Fires the behaviour of the event for the object, while a session is open.
void FireBehaviour(cvo::Text event, int metaType, cvo::Text type, cvo::Text object) {
    // With no session the event is dropped silently, and the session's event table is not touched.
    if (SessionIsOpen()) Session::GetInstance().Events().Fire(event, metaType, type, object);
}

} // namespace

// Created on first call and kept for the life of the process, so the values outlast a session
// until SetEffect or TakeFitSettings replaces them.
WorkspaceSettings& Settings() {
    static WorkspaceSettings settings;
    return settings;
}

// Copies the four fit values from the model's parameters over the workspace's own; the other
// settings, such as the zoom and pan rates, stay as they are. GiveFitSettings is the reverse copy,
// so a field added to one belongs in the other too.
void TakeFitSettings(const schema::ModelParameters& parameters) {
    WorkspaceSettings& s = Settings();
    s.fitMargin = parameters.fitMargin;
    s.fitAllMargin = parameters.fitAllMargin;
    s.fitMarginMode = parameters.fitMarginMode;
    s.fitAllMarginMode = parameters.fitAllMarginMode;
}

void GiveFitSettings(schema::ModelParameters& parameters) {
    const WorkspaceSettings& s = Settings();
    parameters.fitMargin = s.fitMargin;
    parameters.fitAllMargin = s.fitAllMargin;
    parameters.fitMarginMode = s.fitMarginMode;
    parameters.fitAllMarginMode = s.fitAllMarginMode;
}

// Effects the workspace keeps itself are converted, checked and stored here; the rest go to the
// setEffect hook. Conversion and range checks come before any write, so a refused value leaves the
// old setting in place.
com::HResult CvWorkspace::SetEffect(std::int32_t effect, const com::Variant& value) {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const Own kind = OwnKind(effect);
    if (kind == Own::None) return Common(kEngineDefaultsKind, effect, value);
    const com::VarType target = kind == Own::Text   ? com::VarType::Bstr
                                : kind == Own::Real ? com::VarType::R8
                                                    : com::VarType::I4;
    com::Variant v;
    if (com::Failed(com::ChangeType(value, target, v)))
        return WorkspaceFailure(kTypeAndValueIncompatible);
    if (kind == Own::Real) {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // numbers; `v <= 0` would let NaN through.
        if (!(v.RealValue() > 0)) return WorkspaceFailure(kInvalidValue);
        *RealSetting(effect) = v.RealValue();
        // The zoom rate is also pushed to the zoom-in and zoom-out tools, which hold their own
        // preference; without this they would keep the earlier rate while GetEffect reported the
        // new one.
        if (effect == 1242) {
            FSetEventProcedurePreference(kZoomInTool, 1242, v.RealValue());
            FSetEventProcedurePreference(kZoomOutTool, 1242, v.RealValue());
        }
        return com::S_OK;
    }
    if (kind == Own::Integer) {
        const auto mode = static_cast<int>(v.IntegerValue());
        // Only the two margin modes are accepted; any other integer gives kInvalidValue and
        // nothing is stored.
        if (mode != kMarginRelative && mode != kMarginAbsolute)
            return WorkspaceFailure(kInvalidValue);
        *IntegerSetting(effect) = mode;
        return com::S_OK;
    }
    // Text effects have no field in WorkspaceSettings: the two symbols live in the engine's
    // default flag model and default node group, the two paths in the session. GetEffect reads
    // them back from the same places.
    const std::u16string& text = v.Text();
    switch (effect) {
    case 1077:
        FSetFlagModelAttribute(FDefaultFlagModel, kSymbolCode, text.c_str(), 0);
        break;
    case 1078:
        FSetGroupAttribute(FDefaultNodeGroup, kSymbolCode, text.c_str());
        break;
    case 2004:
        Session::GetInstance().SetFolderPath(text);
        break;
    case 2005:
        Session::GetInstance().SetBackupPath(text);
        break;
    default:
        break;
    }
    return com::S_OK;
}

// Mirrors SetEffect: OwnKind picks the source, and effects outside the own set come from the
// getEffect hook, whose result is returned as it is. The pointer is tested before the session, so
// a null out gives E_POINTER even with no session open.
com::HResult CvWorkspace::GetEffect(std::int32_t effect, com::Variant* out) {
    if (out == nullptr) return com::E_POINTER;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    FEventParameter value{};
    switch (OwnKind(effect)) {
    case Own::None:
        return Common(kEngineDefaultsKind, effect, out);
    case Own::Real:
        *out = com::Variant(*RealSetting(effect));
        break;
    case Own::Integer:
        *out = com::Variant(std::int32_t{*IntegerSetting(effect)});
        break;
    case Own::Text:
        if (effect == 1077) {
            *out = com::Variant(
                SymbolText(FGetFlagModelAttribute(FDefaultFlagModel, kSymbolCode, &value), value));
        } else if (effect == 1078) {
            *out = com::Variant(
                SymbolText(FGetGroupAttribute(FDefaultNodeGroup, kSymbolCode, &value), value));
        } else {
            Session& session = Session::GetInstance();
            *out = com::Variant(effect == 2004 ? session.GetFolderPath() : session.GetBackupPath());
        }
        break;
    }
    return com::S_OK;
}

com::HResult CvWorkspace::IsEffectSet(std::int32_t effect, cvo::VariantBool* out) {
    if (out == nullptr) return com::E_POINTER;
    // Effects kept by the workspace always have a value, so they count as set without asking the
    // engine. The answer uses the COM convention of -1 for true and 0 for false.
    if (OwnKind(effect) != Own::None) {
        *out = -1;
        return com::S_OK;
    }
    FEventParameter value{};
    // Preset to -1 so that a kind still -1 after the call reads as not set; the zero left by the
    // initialiser would count as set.
    value.kind = -1;
    FGetVeskDefault(effect, &value);
    *out = value.kind != -1 ? -1 : 0;
    return com::S_OK;
}

com::HResult CvWorkspace::GetHighlightingEffect(std::int32_t effect, com::Variant* out) {
    if (out == nullptr) return com::E_POINTER;
    return Common(kHighlightingKind, effect, out);
}

// Unlike SetEffect, this converts and checks nothing and does not ask for an open session; the
// hook receives the value as given and its result goes straight back.
com::HResult CvWorkspace::SetHighlightingEffect(std::int32_t effect, const com::Variant& value) {
    return Common(kHighlightingKind, effect, value);
}

com::HResult CvWorkspace::RemoveHighlightingEffect(std::int32_t effect) {
    FUnsetHighlightingGraphicEffect(effect);
    return com::S_OK;
}

com::HResult CvWorkspace::IsHighlightingEffectSet(std::int32_t effect, cvo::VariantBool* out) {
    if (out == nullptr) return com::E_POINTER;
    FEventParameter value{};
    // Same marker as in IsEffectSet: -1 goes in, and any other kind coming out means the effect is
    // set.
    value.kind = -1;
    FGetHighlightingGraphicEffect(effect, &value);
    *out = value.kind != -1 ? -1 : 0;
    return com::S_OK;
}

com::HResult CvWorkspace::UnselectAll() {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    RunCommand(u"CVGCommandUnselectAll", u"");
    return com::S_OK;
}

// Behaviours are looked up by type name, so a document whose type or type name cannot be read
// gives kDocumentTypeNotFound and fires nothing. A missing document name is tolerated and passed
// as empty text.
com::HResult CvWorkspace::SendDocumentEvent(cvo::Text eventName, cvo::ICvDocument* document) {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto type = ReadProperty(document, u"Type");
    const auto typeName = type ? NameOf(type->Object()) : std::nullopt;
    if (!typeName) return WorkspaceFailure(kDocumentTypeNotFound);
    FireBehaviour(eventName, kMetaTypeDocument, *typeName, NameOf(document).value_or(u""));
    return com::S_OK;
}

com::HResult CvWorkspace::SendGraphicEvent(cvo::Text eventName, cvo::ICvGraphic* graphic) {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto type = ReadProperty(graphic, u"Type");
    const auto typeName = type ? NameOf(type->Object()) : std::nullopt;
    if (!typeName) return WorkspaceFailure(kGraphicTypeNotFound);
    FireBehaviour(eventName, kMetaTypeGraphic, *typeName, NameOf(graphic).value_or(u""));
    return com::S_OK;
}

// The type name fired is that of the document the view shows, reached through two property reads,
// while the object name is the view's own. A view without a document fails with kDocumentNotFound
// before the type is read.
com::HResult CvWorkspace::SendViewEvent(cvo::Text eventName, cvo::ICvView* view) {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    const auto document = ReadProperty(view, u"Document");
    if (!document || document->Object() == nullptr) return WorkspaceFailure(kDocumentNotFound);
    const auto type = ReadProperty(document->Object(), u"Type");
    const auto typeName = type ? NameOf(type->Object()) : std::nullopt;
    if (!typeName) return WorkspaceFailure(kDocumentTypeNotFound);
    FireBehaviour(eventName, kMetaTypeView, *typeName, NameOf(view).value_or(u""));
    return com::S_OK;
}

// Takes the names as given, without resolving objects. It returns S_OK even with no session open,
// in which case FireBehaviour drops the event.
com::HResult CvWorkspace::SendEvent(cvo::Text eventName, std::int32_t metaType,
                                    cvo::Text objectType, cvo::Text objectName) {
    FireBehaviour(eventName, metaType, objectType, objectName);
    return com::S_OK;
}

com::HResult CvWorkspace::GetInteractorMode(std::int32_t* out) {
    if (out == nullptr) return com::E_POINTER;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    // Host mode by the command layer's internal mode; 9 to 12 digitise.
    constexpr std::array<std::int32_t, 13> kHostMode = {0, 6, 4, 3, 9, 1, 2, 7, 8, 5, 5, 5, 5};
    // The internal mode is an index into the table: 1 becomes host mode 6, and 10 becomes 5. With
    // no hook, or a value outside 0 to 12, the answer is 0.
    const auto& hook = GetWorkspaceLayers().interactorMode;
    const int internal = hook ? hook() : 0;
    *out = internal >= 0 && internal < 13 ? kHostMode[static_cast<std::size_t>(internal)] : 0;
    return com::S_OK;
}

// Changes mode by running a command. The host mode indexes kModes, except that mode 5 with a
// graphic type given runs a digitising command chosen by digitType and passes it the type's name.
com::HResult CvWorkspace::SetInteractorMode(std::int32_t mode, cvo::ICvGraphicType* typeToDigit,
                                            std::int32_t digitType) {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    struct ModeCommand {
        std::u16string_view command;
        std::u16string_view parameters;
    };
    // The order is the host numbering that GetInteractorMode returns, so an entry moved here needs
    // the matching change in kHostMode. Mode 9, for instance, runs the move-label command, and
    // internal mode 4 reads back as 9.
    constexpr std::array<ModeCommand, 10> kModes = {{
        {u"CVGCommandSetInteractor", u"cvModeSelect"},
        {u"CVGCommandSetZoomInMode", u""},
        {u"CVGCommandSetZoomOutMode", u""},
        {u"CVGCommandSetPanMode", u""},
        {u"CVGCommandSetEditAndMoveMode", u""},
        {u"CVGCommandSetDigitMode", u""},
        // The generic class ignores its parameter text: the class made for the mode.
        {u"CVGCommandSetDragAndDropMode", u""},
        {u"CVGCommandSetZoomInLMode", u""},
        {u"CVGCommandSetZoomOutLMode", u""},
        {u"CVGCommandSetMoveLabelMode", u""},
    }};
    // A mode outside 0 to 9 is ignored and still reported as success, as is an unknown digitType
    // further down.
    if (mode < 0 || mode >= static_cast<std::int32_t>(kModes.size())) return com::S_OK;
    if (mode != 5 || typeToDigit == nullptr) {
        const ModeCommand& m = kModes[static_cast<std::size_t>(mode)];
        RunCommand(m.command, m.parameters);
        return com::S_OK;
    }
    struct Digitiser {
        int graphicClass;
        std::u16string_view command;
    };
    // Indexed by digitType. Values 1 and 2 both need a link type and differ only in the command
    // that is run.
    constexpr std::array<Digitiser, 4> kDigitisers = {{
        {schema::kGraphicNode, u"CVGCommandDigitNode"},
        {schema::kGraphicLink, u"CVGCommandDigitConnectedLink"},
        {schema::kGraphicLink, u"CVGCommandDigitLink"},
        {schema::kGraphicDrawing, u"CVGCommandDigitDrawing"},
    }};
    if (digitType < 0 || digitType >= static_cast<std::int32_t>(kDigitisers.size()))
        return com::S_OK;
    const Digitiser& d = kDigitisers[static_cast<std::size_t>(digitType)];
    // The type's class must fit the chosen digitiser: a node type with digitType 3 returns
    // kGraphicTypeNotFound and the current mode is kept.
    if (GraphicClassOf(typeToDigit) != d.graphicClass)
        return WorkspaceFailure(kGraphicTypeNotFound);
    RunCommand(d.command, NameOf(typeToDigit).value_or(u""));
    return com::S_OK;
}

com::HResult CvWorkspace::GetScreenSize(std::int32_t* width, std::int32_t* height) {
    if (width == nullptr || height == nullptr) return com::E_POINTER;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    int w = 0;
    int h = 0;
    FGetScreenSize(&w, &h);
    *width = w;
    *height = h;
    return com::S_OK;
}

com::HResult CvWorkspace::GetTileArea(cvo::ICvPoint** upperLeft, cvo::ICvPoint** lowerRight) {
    if (upperLeft == nullptr || lowerRight == nullptr) return com::E_POINTER;
    *upperLeft = nullptr;
    *lowerRight = nullptr;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    // The hook gives origin and size, while the caller gets two corners: {10, 20, 300, 200}
    // becomes (10, 20) and (310, 220). With no hook or no area both points are (0, 0). The out
    // pointers were cleared earlier, so a closed session leaves them null.
    const auto& hook = GetWorkspaceLayers().documents.tileArea;
    const std::array<int, 4> area =
        hook ? hook().value_or(std::array<int, 4>{}) : std::array<int, 4>{};
    Hand(NewPoint(area[0], area[1]), upperLeft);
    Hand(NewPoint(area[0] + area[2], area[1] + area[3]), lowerRight);
    return com::S_OK;
}

com::HResult CvWorkspace::SetTileArea(cvo::ICvPoint* upperLeft, cvo::ICvPoint* lowerRight) {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    if (upperLeft == nullptr || lowerRight == nullptr) return com::E_POINTER;
    // Zeroed first, so a coordinate that a getter does not write is passed on as 0.
    double c[4] = {};
    upperLeft->GetX(&c[0]);
    upperLeft->GetY(&c[1]);
    lowerRight->GetX(&c[2]);
    lowerRight->GetY(&c[3]);
    // Truncated toward zero, as window coordinates are.
    const auto i = [](double v) { return static_cast<int>(std::trunc(v)); };
    if (const auto& hook = GetWorkspaceLayers().documents.setTileArea)
        hook(i(c[0]), i(c[1]), i(c[2]), i(c[3]));
    return com::S_OK;
}

com::HResult CvWorkspace::TileViews(std::int32_t mode) {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    // Mode 4 removes the tile area instead of tiling; 0 to 3 go to the tile hook, and other values
    // do nothing but still return S_OK.
    if (mode == 4) return UnsetTileArea();
    if (mode >= 0 && mode <= 3)
        if (const auto& hook = GetWorkspaceLayers().documents.tile) hook(mode);
    return com::S_OK;
}

com::HResult CvWorkspace::UnsetTileArea() {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    if (const auto& hook = GetWorkspaceLayers().documents.unsetTileArea) hook();
    return com::S_OK;
}

com::HResult CvWorkspace::PrintSetup() {
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    FPrintSetup();
    return com::S_OK;
}

com::HResult CvWorkspace::GetPrintableArea(double* width, double* height) {
    if (width == nullptr || height == nullptr) return com::E_POINTER;
    if (!SessionIsOpen()) return WorkspaceFailure(kSessionNotOpen);
    // The engine writes whole numbers through int pointers, so locals take them before they are
    // widened to the caller's doubles.
    int w = 0;
    int h = 0;
    FGetPrintableArea(&w, &h);
    *width = w;
    *height = h;
    return com::S_OK;
}

} // namespace vesk::objectmodel
