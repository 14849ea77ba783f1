// The font table from outside the engine: reading a slot, finding a name, adding one.
#include <string_view>

#include "display/font_table.h"
#include "store/call_frame.h"
#include "vesk/vesk.h"

using namespace vesk;

namespace {

// Maps a null name to an empty view, because building a view from a null pointer is undefined;
// AddFont then answers 0 for it.
std::u16string_view View(const FChar* name) {
    return name != nullptr ? std::u16string_view(name) : std::u16string_view();
}

} // namespace

extern "C" VESK_API const FChar* FGetFontName(int index) {
    return RunExport<const FChar*>(u"FGetFontName", nullptr, [&](CallFrame& f) -> const FChar* {
        if (!f.Enter()) return nullptr;
        return GetFontName(index);
    });
}

// 0 doubles as the not-found answer, since table indexes start at 1; a null name gets it without a
// lookup.
extern "C" VESK_API int FGetFontIndex(const FChar* name) {
    return RunExport(u"FGetFontIndex", 0, [&](CallFrame& f) {
        if (!f.Enter() || name == nullptr) return 0;
        return FindFontIndex(View(name));
    });
}

extern "C" VESK_API int FSetFont(const FChar* name) {
    return RunExport(u"FSetFont", 0, [&](CallFrame& f) {
        if (!f.Enter()) return 0;
        f.Journal({JournalString(name)});
        return AddFont(View(name));
    });
}
