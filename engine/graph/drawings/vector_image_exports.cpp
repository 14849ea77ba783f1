// FCreateVectorImage, FDeleteVectorImage and FMoveVectorImage: background plans drawn from a
// symbol that several images may share.
#include <cstdarg>
#include <string_view>

#include "display/devices/device_dispatch.h"
#include "display/render/background_images.h"
#include "files/dxf/dxf_reader.h"
#include "files/dxf/dxf_symbol.h"
#include "files/text/text_file.h"
#include "graph/delete/delete_services.h"
#include "graph/drawings/image_services.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status_chain.h"
#include "graph/move/move_objects.h"
#include "graph/open/symbols_default.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/error_report.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Function-local statics build the table once, on the first call. The rules hold only a pointer to
// the code set, so that set has to be static too.
const AttrDecodeRules& VectorImageRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor,    FLineStyle, FMarkerColor, FMarkerStyle,   FFillColor,     FFillStyle,
         FHatchIndex,   FTextColor, FTextFont,    FTextPrecision, FTextAlignment, FTextPath,
         FSymmetry,     FLineWidth, FMarkerSize,  FTextSize,      FTextAngle,     FCharExpansion,
         FCharSpacing,  FRotation,  FXYScaling,   FVisibility,    FPriority,      FXYShift,
         FObjectNumber, FObjectName});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// Takes the entries in list order, so a number, name, priority or position given twice ends with
// its last value.
void ApplyVectorImageList(Record* image, const AttrList& list) {
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) continue;
        const AttrListValue& v = e.values[0];
        switch (e.code) {
        case FVisibility:
            RecSetInt(image, A_FONDPLAN_VISIB, v.i);
            break;
        case FPriority:
            RecSetInt(image, A_FONDPLAN_PRIOR, v.i);
            break;
        case FObjectNumber:
            RecSetInt(image, A_FONDPLAN_NUM, v.i);
            break;
        case FObjectName:
            // A null string is stored as an empty name.
            RecSetString(image, A_FONDPLAN_NOM, v.s != nullptr ? v.s : u"");
            break;
        // Carries two values, x in the first and y in the second. They replace the stored position
        // and are not added to it.
        case FXYShift:
            RecSetDouble(image, A_FONDPLAN_X, v.d);
            RecSetDouble(image, A_FONDPLAN_Y, e.values[1].d);
            break;
        // The remaining accepted codes are graphic effects. The kind passed along tells
        // SetVectorImageEffect which member of the value was filled, so the two must be chosen by
        // the same test.
        default: {
            EffectValue value;
            const bool real = v.type == AttrValueType::Double;
            if (real)
                value.d = v.d;
            else
                value.i = v.i;
            SetVectorImageEffect(image, e.code, real ? kEffectDouble : kEffectInt, value);
            break;
        }
        }
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateVectorImage(const FChar* file, void* space, ...) {
    va_list args;
    va_start(args, space);
    // The variable arguments are read here because va_start works only in the function that has
    // the ellipsis. The lambda then uses the finished list by reference.
    const AttrList list = DecodeAttrListArgs(args, VectorImageRules());
    va_end(args);
    return RunExport<void*>(u"FCreateVectorImage", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return nullptr;
        f.Journal({JournalString(file), JournalObject(space)}, &list);
        // Tested apart from the check above, after the journal entry, so that the cast to a record
        // below is reached only with a space.
        if (!IsRecordOfType(T_ESPACE, space)) return nullptr;
        const std::u16string_view name = file != nullptr ? file : u"";
        // The file is opened only to learn whether it can be read and is closed at once. On
        // failure nothing has been created yet, so there is no record to undo.
        TextFile* opened = OpenTextFile(name, kTextFileRead);
        if (opened == nullptr) {
            if (f.Checking()) SetEngineError(name, FERR_CGM_FILE_CANNOT_BE_OPENED);
            return nullptr;
        }
        CloseTextFile(opened);
        // Images of one file share the symbol found under its name. For a DXF file the first image
        // reads and registers the symbol; a second image finds it, leaves made false and skips the
        // reading.
        Record* symbol = FindSymbolByName(name);
        const bool made = symbol == nullptr;
        if (made) symbol = RecCreateFIGURINE();
        Record* image = RecCreateFONDPLAN(static_cast<Record*>(space), symbol);
        if (IsDxfSymbolName(name)) {
            RecSetInt(image, A_FONDPLAN_FORMATDXF, 1);
            if (made) {
                ReadDxfFile(name, symbol);
                RegisterSymbolName(symbol, name);
            }
        }
        // These defaults come before the caller's list, which may then replace the name and the
        // visibility.
        RecSetString(image, A_FONDPLAN_NOM, u"");
        RecSetString(image, A_FONDPLAN_NOMFIC, file);
        RecSetInt(image, A_FONDPLAN_VISIB, 1);
        ApplyVectorImageList(image, list);
        return image;
    });
}

extern "C" VESK_API void FDeleteVectorImage(void* image) {
    RunExport(u"FDeleteVectorImage", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_FONDPLAN, image, FERR_NO_SUCH_VECTOR_IMAGE)) return;
        f.Journal({JournalObject(image)});
        if (!IsRecordOfType(T_FONDPLAN, image)) return;
        Record* i = static_cast<Record*>(image);
        // Erasing needs the image record and its space, so it comes before the deletion. A hidden
        // image is not erased.
        if (RecGetInt(i, A_FONDPLAN_VISIB) == 1)
            InDrawingPass(RecGetOwner(R_ESPACE_FONDPLAN, i), [&] { EraseVectorImage(i); });
        // Fetched now, because the link from image to symbol is lost with the image.
        Record* symbol = RecGetOwner(R_FIGURINE_FONDPLAN, i);
        // The image goes first so that the test below sees only the other images. With two images
        // on one symbol, the first deletion leaves one member and keeps the symbol; the second
        // leaves none, and IsSymbolDisposable decides.
        RecDeleteRecord(i);
        // A symbol that something else draws stays.
        if (symbol != nullptr && FirstMemberOrNull(R_FIGURINE_FONDPLAN, symbol) == nullptr &&
            IsSymbolDisposable(symbol) == 1)
            RecDeleteRecord(symbol);
    });
}

extern "C" VESK_API void FMoveVectorImage(void* image, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, MoveModeRules());
    va_end(args);
    RunExport(u"FMoveVectorImage", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({x, y})) return;
        if (!f.CheckRecord(T_FONDPLAN, image, FERR_NO_SUCH_VECTOR_IMAGE)) return;
        f.Journal({JournalObject(image), JournalDouble(x), JournalDouble(y)}, &list);
        if (!IsRecordOfType(T_FONDPLAN, image)) return;
        Record* i = static_cast<Record*>(image);
        // Anything but the absolute mode counts as an offset: an image at (10, 20) moved by (5,
        // -5) goes to (15, 15), while in absolute mode it goes to (5, -5).
        const bool absolute = LeadingMoveMode(list, F_RELATIVE) == F_ABSOLUTE;
        const double nx = absolute ? x : RecGetDouble(i, A_FONDPLAN_X) + x;
        const double ny = absolute ? y : RecGetDouble(i, A_FONDPLAN_Y) + y;
        // A hidden image takes its new position without a drawing pass.
        if (RecGetInt(i, A_FONDPLAN_VISIB) != 1) {
            RecSetDouble(i, A_FONDPLAN_X, nx);
            RecSetDouble(i, A_FONDPLAN_Y, ny);
            return;
        }
        // The erasing must see the old coordinates and the drawing the new ones, since both calls
        // read them from the record.
        InDrawingPass(RecGetOwner(R_ESPACE_FONDPLAN, i), [&] {
            EraseVectorImage(i);
            RecSetDouble(i, A_FONDPLAN_X, nx);
            RecSetDouble(i, A_FONDPLAN_Y, ny);
            DrawVectorImage(i);
        });
    });
}
