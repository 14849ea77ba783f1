// The private pictures of a saved net: symbols without a name that drawings, nodes or flags draw
// on their own. They travel in the set's CGM file under temporary names.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "files/net/net_writers.h"
#include "files/symbols/cgm_reader.h"
#include "files/text/text_file.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "store/type_list.h"

namespace vesk {

// Goes from each object to its graphic in the default space and on to its symbol, and names those
// that have items but no name. A symbol shared by several objects is listed once. The names stay
// until the returned list reaches UnnamePictures.
std::vector<Record*> NamePictures(const std::vector<Record*>& objects) {
    std::vector<Record*> pictures;
    std::unordered_set<Record*> taken;
    unsigned counter = 0;
    for (Record* common : objects) {
        Record* g = FindObjectGraphic(common, GetDefaultSpace());
        Record* symbol = g != nullptr ? GraphicSymbol(g) : nullptr;
        if (symbol == nullptr || taken.count(symbol) != 0) continue;
        const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
        if ((name != nullptr && name[0] != 0) ||
            FirstMemberOrNull(R_FIGURINE_ITEM, symbol) == nullptr)
            continue;
        // A counter rather than the handle: a second save gives the same names.
        std::u16string temporary;
        // The counter is written in hexadecimal without leading zeros: 26 gives 0x1A. The shift of
        // 0 always yields a digit. A name already in use is passed over by counting on.
        do {
            temporary = u"0x";
            const unsigned n = ++counter;
            for (int shift = 28; shift >= 0; shift -= 4)
                if ((n >> shift) != 0 || shift == 0)
                    temporary.push_back(u"0123456789ABCDEF"[(n >> shift) & 15u]);
        } while (FindSymbolByName(temporary) != nullptr);
        RegisterSymbolName(symbol, temporary);
        taken.insert(symbol);
        pictures.push_back(symbol);
    }
    return pictures;
}

// A listed record that is no longer a symbol is skipped. Emptying the list makes a second call
// harmless.
void UnnamePictures(std::vector<Record*>& pictures) {
    for (Record* symbol : pictures)
        if (IsRecordOfType(T_FIGURINE, symbol)) RecSetString(symbol, A_FIGURINE_NOM, u"");
    pictures.clear();
}

namespace {

SessionPictures* g_session = nullptr;

} // namespace

// Sessions nest: each remembers the one before it and the destructor puts that back, so they must
// end in reverse order of creation.
SessionPictures::SessionPictures() : outer_(g_session) {
    g_session = this;
}

SessionPictures::~SessionPictures() {
    UnnamePictures(pictures_);
    g_session = outer_;
}

SessionPictures* SessionPictures::Active() {
    return g_session;
}

// The caller's list is emptied, so its own clean-up no longer removes names that must last until
// the session ends.
void SessionPictures::Take(std::vector<Record*>& pictures) {
    pictures_.insert(pictures_.end(), pictures.begin(), pictures.end());
    pictures.clear();
}

int ReadSetPictures(std::u16string_view base, std::vector<std::u16string>& names,
                    std::vector<TextFile*>& files, std::vector<Record*>& pictures, int& line) {
    std::u16string buffer;
    TextFile* cgm = OpenNetFile(buffer, base, u".CGM", kTextFileRead, &names, &files);
    // The second spelling matters where file names are case-sensitive. Finding neither is no
    // error: a set may have no pictures.
    if (cgm == nullptr) cgm = OpenNetFile(buffer, base, u".cgm", kTextFileRead, &names, &files);
    if (cgm == nullptr) return 0;
    // Must be taken before parsing, as it marks where the symbols made by the parse end.
    Record* newest = RecFirstOfType(T_FIGURINE);
    CgmRead read;
    const int failed = ParseCgmFile(*cgm, read);
    line = read.line;
    // Done before the failure test, so the caller receives the pictures of a partly read file too
    // and can unname them.
    for (Record* s : SymbolsSince(newest))
        if (std::find(read.newSubsymbols.begin(), read.newSubsymbols.end(), s) ==
            read.newSubsymbols.end())
            pictures.push_back(s);
    if (failed != 0) return failed;
    for (Record* s : read.newSubsymbols)
        if (IsRecordOfType(T_FIGURINE, s)) LoadSymbolContents(s);
    return 0;
}

// Relies on new symbols being put at the front of their type's list: the walk runs from the first
// up to the marked one, giving the latest first.
std::vector<Record*> SymbolsSince(Record* newest) {
    std::vector<Record*> made;
    for (Record* s = RecFirstOfType(T_FIGURINE);
         s != nullptr && s != newest && s != RecTypeHead(T_FIGURINE);
         s = RecNextOfType(T_FIGURINE, s))
        made.push_back(s);
    return made;
}

} // namespace vesk
