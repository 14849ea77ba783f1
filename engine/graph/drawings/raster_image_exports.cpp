// FCreateRasterImage, FDeleteRasterImage and FMoveRasterImage: bitmaps under a space's diagram.
#include <cstdarg>
#include <filesystem>
#include <system_error>
#include <utility>

#include "display/devices/device_dispatch.h"
#include "display/render/background_images.h"
#include "display/spaces/projection.h"
#include "graph/delete/delete_cascades.h"
#include "graph/drawings/image_services.h"
#include "graph/move/move_objects.h"
#include "platform/text/path.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Both objects are static because the rules keep a pointer to the accepted set, which must live as
// long as they do.
const AttrDecodeRules& RasterImageRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FVisibility, FPriority, FObjectNumber, FObjectName});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// A null or empty name counts as missing, and so does a path whose lookup fails: the error_code
// overload answers false instead of throwing.
bool FileExists(const char16_t* file) {
    if (file == nullptr || file[0] == 0) return false;
    std::error_code ec;
    return std::filesystem::exists(text::ToOsPath(file), ec);
}

// Entries are written in list order, so the last one wins when a code is repeated. An entry that
// is not accepted is reported and skipped, and the ones after it still apply.
void ApplyRasterImageList(CallFrame& f, Record* image, const AttrList& list) {
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) {
            f.Check(false, FERR_RASTER_IMAGE_ATTRIBUTE);
            continue;
        }
        switch (e.code) {
        case FVisibility:
            RecSetInt(image, A_IMAGE_VISIB, e.values[0].i);
            break;
        case FPriority:
            RecSetInt(image, A_IMAGE_PRIOR, e.values[0].i);
            break;
        case FObjectNumber:
            RecSetInt(image, A_IMAGE_NUM, e.values[0].i);
            break;
        case FObjectName:
            // A null name is stored as an empty text.
            RecSetString(image, A_IMAGE_NOM, e.values[0].s != nullptr ? e.values[0].s : u"");
            break;
        default:
            break;
        }
    }
}

void ProjectSpace(Record* space) {
    InDrawingPass(space, [&] { ComputeSpaceProjection(space); });
}

} // namespace
} // namespace vesk

using namespace vesk;

// The attribute tail is decoded before the lambda, since va_start belongs in the variadic function
// itself. The raster is loaded before the image record is made, so a failed load leaves no record
// behind.
extern "C" VESK_API void* FCreateRasterImage(const FChar* file, void* space, double x1, double y1,
                                             double x2, double y2, ...) {
    va_list args;
    va_start(args, y2);
    const AttrList list = DecodeAttrListArgs(args, RasterImageRules());
    va_end(args);
    return RunExport<void*>(u"FCreateRasterImage", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.CheckFinite({x1, y1})) return nullptr;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return nullptr;
        // Journalled before the swap below, so the corners are recorded in the order the caller
        // gave them.
        f.Journal({JournalString(file), JournalObject(space), JournalDouble(x1), JournalDouble(y1),
                   JournalDouble(x2), JournalDouble(y2)},
                  &list);
        // The cast below needs a record of this type, so the type is tested here whatever
        // CheckRecord answered.
        if (!IsRecordOfType(T_ESPACE, space)) return nullptr;
        Record* s = static_cast<Record*>(space);
        if (!FileExists(file)) {
            f.Check(false, FERR_NO_SUCH_IMAGE_FILE);
            return nullptr;
        }
        Record* window = SpaceWindowRecord(s);
        if (window == nullptr) {
            f.Check(false, FERR_IMAGE_WINDOW_NOT_IN_SPACE);
            return nullptr;
        }
        // A window never drawn gets its device handle from an empty pass.
        if (RecGetInt(window, A_NUMFEN_SSWIN) == 0) InDrawingPass(s, [] {});
        // Any two opposite corners will do: (10, 20) and (4, 5) become the rectangle from (4, 5)
        // to (10, 20).
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        void* raster = LoadRasterImage(file, s, x1, y1, x2, y2);
        if (raster == nullptr) {
            f.Check(false, FERR_IMAGE_FORMAT);
            return nullptr;
        }
        Record* image = RecCreateIMAGE(s);
        RecSetString(image, A_IMAGE_FICHIER, file);
        RecSetPointer(image, A_IMAGE_RASTER, raster);
        // Visible unless the attribute list, applied afterwards, says otherwise.
        RecSetInt(image, A_IMAGE_VISIB, 1);
        RecSetDouble(image, A_IMAGE_XMIN, x1);
        RecSetDouble(image, A_IMAGE_YMIN, y1);
        RecSetDouble(image, A_IMAGE_XMAX, x2);
        RecSetDouble(image, A_IMAGE_YMAX, y2);
        ApplyRasterImageList(f, image, list);
        // Only the value 1 counts as visible; with any other the image is stored and nothing is
        // projected.
        if (RecGetInt(image, A_IMAGE_VISIB) == 1) ProjectSpace(s);
        return image;
    });
}

extern "C" VESK_API void FDeleteRasterImage(void* image) {
    RunExport(u"FDeleteRasterImage", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_IMAGE, image, FERR_NO_SUCH_RASTER_IMAGE)) return;
        f.Journal({JournalObject(image)});
        if (!IsRecordOfType(T_IMAGE, image)) return;
        Record* i = static_cast<Record*>(image);
        // Erasing works from the image record, so it comes before the deletion; a hidden image has
        // nothing on screen to erase.
        if (RecGetInt(i, A_IMAGE_VISIB) == 1)
            InDrawingPass(RecGetOwner(R_ESPACE_IMAGE, i), [&] { EraseRasterImage(i); });
        DeleteRasterImageRecord(i);
    });
}

extern "C" VESK_API void FMoveRasterImage(void* image, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, MoveModeRules());
    va_end(args);
    RunExport(u"FMoveRasterImage", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({x, y})) return;
        if (!f.CheckRecord(T_IMAGE, image, FERR_NO_SUCH_RASTER_IMAGE)) return;
        f.Journal({JournalObject(image), JournalDouble(x), JournalDouble(y)}, &list);
        if (!IsRecordOfType(T_IMAGE, image)) return;
        Record* i = static_cast<Record*>(image);
        const int mode = LeadingMoveMode(list, F_RELATIVE);
        const double xmin = RecGetDouble(i, A_IMAGE_XMIN), ymin = RecGetDouble(i, A_IMAGE_YMIN);
        const double xmax = RecGetDouble(i, A_IMAGE_XMAX), ymax = RecGetDouble(i, A_IMAGE_YMAX);
        double r[4];
        if (mode == F_RELATIVE) {
            r[0] = xmin + x, r[1] = ymin + y, r[2] = xmax + x, r[3] = ymax + y;
        } else if (mode == F_ABSOLUTE) {
            // Here (x, y) is the new minimum corner and the size is kept: with XMIN 10, XMAX 30
            // and x = 100 the image runs from 100 to 120, where a relative move by 100 gives 110
            // to 130.
            r[0] = x, r[1] = y, r[2] = xmax + x - xmin, r[3] = ymax + y - ymin;
        } else {
            return;
        }
        void* raster = RecGetPointer(i, A_IMAGE_RASTER);
        if (RecGetInt(i, A_IMAGE_VISIB) == 1) {
            Record* space = RecGetOwner(R_ESPACE_IMAGE, i);
            // The order matters: the image is erased while the raster and the record still hold
            // the old rectangle, and the projection is computed after the raster has the new one.
            InDrawingPass(space, [&] {
                EraseRasterImage(i);
                SetRasterImageRectangle(raster, r[0], r[1], r[2], r[3]);
                ComputeSpaceProjection(space);
            });
        } else {
            SetRasterImageRectangle(raster, r[0], r[1], r[2], r[3]);
        }
        // Both branches changed only the raster; the record must follow, since the next move
        // starts from these four fields.
        RecSetDouble(i, A_IMAGE_XMIN, r[0]);
        RecSetDouble(i, A_IMAGE_YMIN, r[1]);
        RecSetDouble(i, A_IMAGE_XMAX, r[2]);
        RecSetDouble(i, A_IMAGE_YMAX, r[3]);
    });
}
