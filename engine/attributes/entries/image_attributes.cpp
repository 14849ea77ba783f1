// The attribute exports of raster and vector images: read at once, set with the redraw the
// change needs on the image's space.
#include <cstdarg>

#include "attributes/models/pattern_models.h"
#include "display/devices/window/window_device.h"
#include "display/interaction/space_redraw.h"
#include "display/render/background_images.h"
#include "graph/drawings/image_services.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status_chain.h"
#include "graph/typed_value.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The lower-left corner of an image's rectangle or placement; codes without keyword.
constexpr int kImageX = 1168;
// Both codes can be read but are in neither accepted set below, so the setters do not take them.
constexpr int kImageY = 1169;

// Turns a null string into an empty one, so that neither a typed value nor a stored name is given
// null.
const char16_t* OrEmpty(const char16_t* s) {
    return s != nullptr ? s : u"";
}

// ---- Raster images ----

const AttrDecodeRules& RasterRules() {
    // The rules keep a pointer to this set, so it must be static too and be built before them.
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FVisibility, FPriority, FWidth, FHeight, FObjectNumber, FObjectName});
    // Any other code ends the list quietly.
    static const AttrDecodeRules rules{.accepted = &accepted, .unknown = AttrUnknownCode::EndList};
    return rules;
}

// Returns false with the value untouched for a code that raster images do not answer; the export
// turns that into the error.
bool GetRaster(Record* image, int code, FEventParameter& value) {
    switch (code) {
    case FVisibility:
        SetTypedInt(value, RecGetInt(image, A_IMAGE_VISIB));
        return true;
    case FPriority:
        SetTypedInt(value, RecGetInt(image, A_IMAGE_PRIOR));
        return true;
    case FFileName:
        SetTypedString(value, OrEmpty(RecGetString(image, A_IMAGE_FICHIER)));
        return true;
    // Width and height are not stored but come from the corners: XMIN 10 and XMAX 50 read as a
    // width of 40.
    case FWidth:
        SetTypedDouble(value,
                       RecGetDouble(image, A_IMAGE_XMAX) - RecGetDouble(image, A_IMAGE_XMIN));
        return true;
    case FHeight:
        SetTypedDouble(value,
                       RecGetDouble(image, A_IMAGE_YMAX) - RecGetDouble(image, A_IMAGE_YMIN));
        return true;
    case kImageX:
        SetTypedDouble(value, RecGetDouble(image, A_IMAGE_XMIN));
        return true;
    case kImageY:
        SetTypedDouble(value, RecGetDouble(image, A_IMAGE_YMIN));
        return true;
    case FObjectNumber:
        SetTypedInt(value, RecGetInt(image, A_IMAGE_NUM));
        return true;
    case FObjectName:
        SetTypedString(value, OrEmpty(RecGetString(image, A_IMAGE_NOM)));
        return true;
    default:
        return false;
    }
}

// Stores the entries in list order and only notes what has to be redrawn, so a list with several
// changes costs one drawing pass at the end.
void SetRaster(Record* image, const AttrList& list) {
    // This is the visibility before the list is applied. It is not updated in the loop, because
    // the end of the function needs to know whether there is an old picture to erase.
    const bool visible = RecGetInt(image, A_IMAGE_VISIB) == 1;
    bool redraw = false;
    bool resized = false;
    void* raster = RecGetPointer(image, A_IMAGE_RASTER);
    for (const AttrEntry& e : list.entries) {
        // The first entry that was not accepted ends the work; the entries before it stay applied.
        if (!e.accepted) break;
        const AttrListValue& v = e.values[0];
        switch (e.code) {
        case FVisibility:
            RecSetInt(image, A_IMAGE_VISIB, v.i);
            // Writing 0 or 1 asks for a redraw even when the value does not change; other values
            // are stored without one.
            redraw = redraw || v.i == 0 || v.i == 1;
            break;
        // A new priority is only stored and does not itself cause a redraw.
        case FPriority:
            RecSetInt(image, A_IMAGE_PRIOR, v.i);
            break;
        case FWidth:
        case FHeight:
            // The lower-left corner stays fixed and the opposite side moves: with XMIN 10, a width
            // of 40 puts XMAX at 50.
            if (e.code == FWidth)
                RecSetDouble(image, A_IMAGE_XMAX, RecGetDouble(image, A_IMAGE_XMIN) + v.d);
            else
                RecSetDouble(image, A_IMAGE_YMAX, RecGetDouble(image, A_IMAGE_YMIN) + v.d);
            // A visible image's raster keeps its old rectangle until the erase in the drawing pass
            // below. A hidden one has nothing to erase, so its raster takes the new rectangle at
            // once.
            if (visible) {
                redraw = resized = true;
            } else if (raster != nullptr) {
                SetRasterImageRectangle(
                    raster, RecGetDouble(image, A_IMAGE_XMIN), RecGetDouble(image, A_IMAGE_YMIN),
                    RecGetDouble(image, A_IMAGE_XMAX), RecGetDouble(image, A_IMAGE_YMAX));
            }
            break;
        case FObjectNumber:
            RecSetInt(image, A_IMAGE_NUM, v.i);
            break;
        case FObjectName:
            RecSetString(image, A_IMAGE_NOM, OrEmpty(v.s));
            break;
        default:
            break;
        }
    }
    if (!redraw) return;
    Record* space = RecGetOwner(R_ESPACE_IMAGE, image);
    // Without an owning space there is nothing to draw on, and the function ends with the values
    // stored.
    if (space == nullptr) return;
    // The order matters: the old picture is erased while the raster still has its former
    // rectangle, then the raster is resized, then the space's contents are drawn again.
    InDrawingPass(space, [&] {
        if (visible) EraseRasterImage(image);
        if (resized && raster != nullptr)
            SetRasterImageRectangle(
                raster, RecGetDouble(image, A_IMAGE_XMIN), RecGetDouble(image, A_IMAGE_YMIN),
                RecGetDouble(image, A_IMAGE_XMAX), RecGetDouble(image, A_IMAGE_YMAX));
        RedrawSpaceContents(space);
    });
}

// ---- Vector images ----

bool IsVectorColourCode(int code) {
    // These codes are kept apart because SetVector redraws them without an erase.
    return code == FLineColor || code == FMarkerColor || code == FFillColor || code == FTextColor;
}

// A vector image takes the integer codes of a pattern model, and its symmetry.
bool IsVectorIntegerCode(int code) {
    return IsPatternIntCode(code) || code == FSymmetry;
}

// The same test picks the field on reading and the effect type on writing, so a code listed here
// is stored and read back as a double.
bool IsVectorDoubleCode(int code) {
    switch (code) {
    case FLineWidth:
    case FMarkerSize:
    case FTextSize:
    case FTextAngle:
    case FCharExpansion:
    case FCharSpacing:
    case FRotation:
    case FXYScaling:
    case FInterlineSpacing:
        return true;
    default:
        return false;
    }
}

const AttrDecodeRules& VectorRules() {
    // The file name codes and the two position codes are left out: GetVector answers them, but
    // they cannot be set through a list.
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor,     FLineStyle,        FMarkerColor,   FMarkerStyle, FFillColor,
         FFillStyle,     FHatchIndex,       FTextColor,     FTextFont,    FTextPrecision,
         FTextAlignment, FTextPath,         FSymmetry,      FLineWidth,   FMarkerSize,
         FTextSize,      FTextAngle,        FCharExpansion, FCharSpacing, FRotation,
         FXYScaling,     FInterlineSpacing, FSeparator,     FVisibility,  FPriority,
         FObjectNumber,  FObjectName});
    static const AttrDecodeRules rules{.accepted = &accepted, .unknown = AttrUnknownCode::EndList};
    return rules;
}

// Looks through the effects attached to the image for the one of this code. The walk stops on null
// or on reaching the image itself, so a chain that closes on its owner also ends.
Record* FindVectorImageEffect(Record* image, int code) {
    for (Record* e = FirstMemberOrNull(R_FONDPLAN_EFFETFOND, image); e != nullptr && e != image;
         e = RecNextMember(R_FONDPLAN_EFFETFOND, e))
        if (RecGetInt(e, A_EFFETFOND_TYPEEFF) == code) return e;
    return nullptr;
}

// 1 with the value, 0 for a code a vector image does not answer, -1 for a graphic code it
// holds no value of.
int GetVector(Record* image, int code, FEventParameter& value) {
    // These values live in effect records rather than in the image record, so a code that was
    // never given a value has no record and yields -1.
    if (IsVectorIntegerCode(code) || IsVectorDoubleCode(code) || code == FSeparator) {
        Record* e = FindVectorImageEffect(image, code);
        if (e == nullptr) return -1;
        if (code == FSeparator) {
            // Only the low 16 bits hold the character, and 0 counts as no separator: 0x2C reads as
            // a comma, 0 gives -1.
            const auto c = static_cast<char16_t>(RecGetInt(e, A_EFFETFOND_VALINT) & 0xFFFF);
            if (c == 0) return -1;
            SetTypedCharacter(value, c);
        } else if (IsVectorDoubleCode(code)) {
            SetTypedDouble(value, RecGetDouble(e, A_EFFETFOND_VALFLOAT));
        } else {
            SetTypedInt(value, RecGetInt(e, A_EFFETFOND_VALINT));
        }
        return 1;
    }
    switch (code) {
    // Both codes read the same stored file name.
    case FSymbol:
    case FFileName:
        SetTypedString(value, OrEmpty(RecGetString(image, A_FONDPLAN_NOMFIC)));
        return 1;
    case FVisibility:
        SetTypedInt(value, RecGetInt(image, A_FONDPLAN_VISIB));
        return 1;
    case FPriority:
        SetTypedInt(value, RecGetInt(image, A_FONDPLAN_PRIOR));
        return 1;
    case kImageX:
        SetTypedDouble(value, RecGetDouble(image, A_FONDPLAN_X));
        return 1;
    case kImageY:
        SetTypedDouble(value, RecGetDouble(image, A_FONDPLAN_Y));
        return 1;
    case FObjectNumber:
        SetTypedInt(value, RecGetInt(image, A_FONDPLAN_NUM));
        return 1;
    case FObjectName:
        SetTypedString(value, OrEmpty(RecGetString(image, A_FONDPLAN_NOM)));
        return 1;
    default:
        return 0;
    }
}

// Applies the list in order while tracking what is on the screen, erasing or clearing inside the
// loop when needed and drawing at most once at the end.
void SetVector(CallFrame& f, Record* image, const AttrList& list) {
    Record* space = RecGetOwner(R_ESPACE_FONDPLAN, image);
    // True while the image's current look is still on the screen. It drops to false once the image
    // is erased or hidden, which keeps later entries from erasing again.
    bool onScreen = RecGetInt(image, A_FONDPLAN_VISIB) == 1;
    bool redraw = false;
    for (const AttrEntry& e : list.entries) {
        // An entry that was not accepted is reported and ends the list, with the earlier entries
        // already applied.
        if (!e.accepted) {
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            break;
        }
        const AttrListValue& v = e.values[0];
        // Colours are tested first so that a colour code never reaches the erasing branch below.
        if (IsVectorColourCode(e.code)) {
            EffectValue value;
            value.i = v.i;
            SetVectorImageEffect(image, e.code, kEffectInt, value);
            // A colour is drawn over without erasing.
            redraw = redraw || onScreen;
            continue;
        }
        if (IsVectorIntegerCode(e.code) || IsVectorDoubleCode(e.code) || e.code == FSeparator) {
            // Anything that changes the shape is erased with the old look first.
            if (onScreen && space != nullptr) {
                // The erase has to run before the new value is stored, as it relies on the old
                // look. For a visible image given FRotation and then FXYScaling, the first entry
                // erases, the second only stores, and one draw follows the loop.
                InDrawingPass(space, [&] { EraseVectorImage(image); });
                onScreen = false;
                redraw = true;
            }
            EffectValue value;
            const bool real = IsVectorDoubleCode(e.code);
            if (real)
                value.d = v.d;
            else
                value.i = e.code == FSeparator ? (v.i & 0xFFFF) : v.i;
            SetVectorImageEffect(image, e.code, real ? kEffectDouble : kEffectInt, value);
            continue;
        }
        switch (e.code) {
        case FVisibility:
            RecSetInt(image, A_FONDPLAN_VISIB, v.i);
            // Hiding an image that is still on the screen clears the space's background and
            // cancels a pending redraw, so a colour set earlier in the list is stored but not
            // drawn.
            if (v.i == 0 && onScreen) {
                if (space != nullptr) InDrawingPass(space, [&] { ClearSpaceBackground(space); });
                onScreen = redraw = false;
            } else if (v.i == 1 && !onScreen) {
                redraw = true;
            }
            break;
        case FPriority:
            RecSetInt(image, A_FONDPLAN_PRIOR, v.i);
            break;
        case FObjectNumber:
            RecSetInt(image, A_FONDPLAN_NUM, v.i);
            break;
        case FObjectName:
            RecSetString(image, A_FONDPLAN_NOM, OrEmpty(v.s));
            break;
        default:
            break;
        }
    }
    // The draw waits for the whole list, so it shows all the new values together. Without a space
    // they are only stored.
    if (redraw && space != nullptr) InDrawingPass(space, [&] { DrawVectorImage(image); });
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetRasterImageAttribute(void* image, int code, FEventParameter* value) {
    // Stands in for a null value, so the record and the code are still checked and the result is
    // simply dropped.
    FEventParameter scratch;
    FEventParameter& out = value != nullptr ? *value : scratch;
    ClearTypedValue(out);
    return RunExport<int>(u"FGetRasterImageAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_IMAGE, image, FERR_NO_SUCH_RASTER_IMAGE)) return 0;
        // The cast below depends on this test, which holds whatever CheckRecord lets through.
        if (!IsRecordOfType(T_IMAGE, image)) return 0;
        if (GetRaster(static_cast<Record*>(image), code, out)) return 1;
        f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
        return 0;
    });
}

extern "C" VESK_API void FSetRasterImageAttribute(void* image, ...) {
    va_list args;
    va_start(args, image);
    // The arguments can only be read between va_start and va_end, so the list is decoded before
    // the image is checked. The rules matter here, as they decide where the list ends.
    const AttrList list = DecodeAttrListArgs(args, RasterRules());
    va_end(args);
    RunExport(u"FSetRasterImageAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_IMAGE, image, FERR_NO_SUCH_RASTER_IMAGE)) return;
        if (!IsRecordOfType(T_IMAGE, image)) return;
        // Journalled once the image has passed its checks and before any field changes.
        f.Journal({JournalObject(image)}, &list);
        SetRaster(static_cast<Record*>(image), list);
    });
}

extern "C" VESK_API int FGetVectorImageAttribute(void* image, int code, FEventParameter* value) {
    FEventParameter scratch;
    FEventParameter& out = value != nullptr ? *value : scratch;
    ClearTypedValue(out);
    return RunExport<int>(u"FGetVectorImageAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_FONDPLAN, image, FERR_NO_SUCH_VECTOR_IMAGE)) return 0;
        if (!IsRecordOfType(T_FONDPLAN, image)) return 0;
        const int found = GetVector(static_cast<Record*>(image), code, out);
        // The two failures have different errors: -1 is a graphic code without a value, 0 a code
        // vector images do not answer. The function returns 1 in both cases, so a caller must look
        // at the value, which was cleared on entry.
        if (found == -1) f.Check(false, FERR_VECTOR_IMAGE_ATTRIBUTE);
        if (found == 0) f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
        return 1;
    });
}

extern "C" VESK_API void FSetVectorImageAttribute(void* image, ...) {
    va_list args;
    va_start(args, image);
    const AttrList list = DecodeAttrListArgs(args, VectorRules());
    va_end(args);
    RunExport(u"FSetVectorImageAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_FONDPLAN, image, FERR_NO_SUCH_VECTOR_IMAGE)) return;
        if (!IsRecordOfType(T_FONDPLAN, image)) return;
        f.Journal({JournalObject(image)}, &list);
        // The call frame is passed on because SetVector itself reports an entry that was not
        // accepted.
        SetVector(f, static_cast<Record*>(image), list);
    });
}
