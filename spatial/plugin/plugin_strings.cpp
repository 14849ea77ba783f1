/*
 * Finds the plug-in's texts by number. GetResourceString asks the installed library first, if
 * there is one, and falls back to the built-in table when the library has no answer.
 */
#include "spatial/plugin/plugin_strings.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace vesk::plugin {
namespace {

struct Text {
    int number;
    const char16_t* text;
};

// Sorted by number.
constexpr Text kTexts[] = {
    {101, u"New document"},
    {102, u"Cancel"},
    {103, u"Cancel the new document creation"},
    {104, u"Create"},
    {105, u"Create a new document"},
    {106, u"Document type"},
    {107, u"Document name"},
    {108, u"Existing documents"},
    {109, u"New document name"},
    {110, u"Document type list"},
    {112, u"Open a document"},
    {113, u"Open"},
    {114, u"Open the selected document"},
    {115, u"Cancel"},
    {116, u"Cancel the document opening"},
    {117, u"Refresh document"},
    {119, u"From Geodatabase"},
    {120, u"Refresh objects according to the geographical database"},
    {121, u"From initial positions"},
    {122, u"Refresh object positions according to their initial positions stored in the "
          u"schematic database"},
    {123, u"From schematic database positions"},
    {124, u"Refresh  object positions according to their last saved positions stored in the "
          u"database"},
    {125, u"From local layout positions"},
    {126, u"Refresh object positions according to the last local saved layout"},
    {127, u"Refresh"},
    {128, u"Refresh document according to the current selected set"},
    {129, u"Cancel"},
    {130, u"Cancel the document refreshing"},
    {131, u"Save document"},
    {132, u"In schematic database"},
    {133, u"Save object positions in the schematic database"},
    {134, u"In local layout folder"},
    {135, u"Save object positions in the local layout folder"},
    {136, u"Save"},
    {137, u"Save the currently opened document"},
    {138, u"Cancel"},
    {139, u"Cancel the document saving"},
    {2003, u"Error during list updating. Document type is not found."},
};

// One library per thread: what SetResourceLibrary installs is seen only by calls on the same
// thread, and other threads start with none.
ResourceLibrary& Library() {
    thread_local ResourceLibrary library;
    return library;
}

} // namespace

// The binary search relies on kTexts being in ascending order; an entry out of place could be
// missed. A number in a gap, such as 111, lands on the next entry, 112, so the number is compared
// again and the result is empty.
std::u16string PlugInString(int number) {
    const auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), number,
                                     [](const Text& t, int n) { return t.number < n; });
    return it != std::end(kTexts) && it->number == number ? it->text : u"";
}

// Hands back the library it replaces, so a caller can put it back later.
ResourceLibrary SetResourceLibrary(ResourceLibrary library) {
    return std::exchange(Library(), std::move(library));
}

std::u16string GetResourceString(std::int32_t number) {
    if (const ResourceLibrary& library = Library()) {
        const std::optional<std::u16string> answer = library(number);
        const std::string digits = "# " + std::to_string(number);
        // An answer of "# " and the number, as "# 101" for 101, counts as no text and leads to the
        // table. An empty answer is returned as it is.
        if (answer && *answer != std::u16string(digits.begin(), digits.end())) return *answer;
    }
    return PlugInString(number);
}

} // namespace vesk::plugin
