// Stands in for the legend files until they are built: a legend's block holds its key only,
// and a legend file reads as nothing.
#include <cstdarg>
#include <string>

#include "files/net/net_writers.h"
#include "files/session/legend_hooks.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "store/store.h"

using namespace vesk;

// Appends one legend block to the .LEG file of the set. FSaveSession calls it for one legend after
// another while it holds the new files open, hence the append mode.
extern "C" VESK_API void FSaveLegend(void* legend, const FChar* name, ...) {
    va_list args;
    va_start(args, name);
    int keyType = kKeyTypeName;
    for (int code = va_arg(args, int); code != 0; code = va_arg(args, int)) {
        // An option's value must be taken from the list here, or the next turn would read it as a
        // code.
        if (code == FKeyType) keyType = va_arg(args, int);
        if (code == kCallerNameOption) va_arg(args, const FChar*);
    }
    va_end(args);
    SavedFileStreams files;
    SavedFileNames names;
    std::u16string buffer;
    TextFile* file =
        OpenNetFile(buffer, name != nullptr ? name : u"", u".LEG", kTextFileAppend, &names, &files);
    if (file == nullptr) return;
    NetOut out(file, keyType);
    Record* l = static_cast<Record*>(legend);
    out.Text(keyType == kKeyTypeNumber ? u"FKeyType\tF_NUMBER\n\n" : u"FKeyType\tF_NAME\n\n");
    out.Text(u"BEGIN_LEGEND\n");
    // Number 0 and an empty name count as not set and are left out.
    if (RecGetInt(l, A_LEGENDE_NUM) != 0)
        out.Text(u"\tFObjectNumber\t").Int(RecGetInt(l, A_LEGENDE_NUM)).Text(u"\n");
    if (const char16_t* n = RecGetString(l, A_LEGENDE_NOM); n != nullptr && n[0] != 0)
        out.Text(u"\tFObjectName\t").Quoted(n).Text(u"\n");
    out.Text(u"END_LEGEND\n\n");
    // The buffered text has to reach the file before the list is committed.
    out.Flush();
    CommitFileList(files);
}

namespace vesk {

int ReadLegendFile(TextFile& /*file*/, long& line) {
    line = 1;
    return 0;
}

} // namespace vesk
