// Drawings made through the exports, with readers of their symbols' items.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "edit_delete_support.h"
#include "graph/graphic_symbol.h"

namespace vesk::testing {

// Fixture for tests on drawings; its helpers are static and only read the store or the journal
// file.
class DrawingTest : public EditTest {
  protected:
    // Looks at the first graphic of the object alone; a drawing without a graphic gives null.
    static Record* SymbolOf(void* drawing) {
        Record* g = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, Common(drawing));
        return g == nullptr ? nullptr : GraphicSymbol(g);
    }
    // The item codes of the symbol in drawing order.
    static std::vector<int> ItemCodes(Record* symbol) {
        std::vector<int> out;
        // The set is walked from its last member back, ending on null or on coming round to the
        // owning symbol.
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            out.push_back(RecGetInt(i, A_ITEM_CODE));
        return out;
    }
    static std::vector<double> Box(Record* symbol) {
        return {RecGetDouble(symbol, A_FIGURINE_XMIN), RecGetDouble(symbol, A_FIGURINE_YMIN),
                RecGetDouble(symbol, A_FIGURINE_XMAX), RecGetDouble(symbol, A_FIGURINE_YMAX)};
    }
    static std::size_t JournalLines() {
        // A file that does not open reads as empty text and counts 0 lines; a last line without
        // its newline is not counted.
        std::ifstream in("vesk.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
};

} // namespace vesk::testing
