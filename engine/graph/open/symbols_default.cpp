/*
 * Builds the built-in symbols as trees of records and keeps an index from names to symbols. Each
 * builder gets a registered record from CreateNamedSymbol, sets its bounds, then adds its contour
 * or its items in drawing order. The index is only a hint: a lookup compares its entry with the
 * record itself and drops the entry if they disagree. The index and the default symbol live in one
 * shared static, which ForgetSymbolNames empties.
 */
#include "graph/open/symbols_default.h"

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

#include "graph/drawings/symbol_items.h"
#include "graph/open/engine_defaults.h"
#include "platform/text/format.h"
#include "platform/text/path.h"
#include "store/constructors.h"
#include "store/record_attribute.h"
#include "store/registry.h"

namespace vesk {
namespace {

struct Point {
    double x;
    double y;
};

// The default symbol has its own pointer, so it stays reachable even if another symbol is
// registered under its name.
struct SymbolNames {
    std::unordered_map<std::u16string, Record*> byName;
    Record* defaultSymbol = nullptr;
};

SymbolNames& Names() {
    static SymbolNames names;
    return names;
}

// Takes both x limits, then both y limits, unlike Box, which lists xmin, ymin, xmax, ymax.
void SetBounds(Record* symbol, double xmin, double xmax, double ymin, double ymax) {
    RecSetDouble(symbol, A_FIGURINE_XMIN, xmin);
    RecSetDouble(symbol, A_FIGURINE_XMAX, xmax);
    RecSetDouble(symbol, A_FIGURINE_YMIN, ymin);
    RecSetDouble(symbol, A_FIGURINE_YMAX, ymax);
}

// A circular contour through (x2, y2) about the origin.
void AddCircularContour(Record* symbol, double x2, double y2) {
    // The radius is the distance of the point from the origin: (0.1, 0.1) gives about 0.141 and
    // (0.4, 0.0) gives 0.4.
    Record* contour = RecCreateCTCL(symbol);
    RecSetDouble(contour, A_CTCL_X2, x2);
    RecSetDouble(contour, A_CTCL_Y2, y2);
}

// Items are appended: a new member goes to the front of the chain, which is the end of the
// drawing order (the oldest item is drawn first).
Record* AppendItem(Record* symbol, int code) {
    Record* item = RecCreateITEM(symbol);
    RecSetInt(item, A_ITEM_CODE, code);
    return item;
}

// The item code and the create function must belong together: the code goes on the item, and the
// function makes the child record under it that holds the value.
void AppendIntAttribute(Record* symbol, int code, Record* (*create)(Record*), int attr, int value) {
    RecSetInt(create(AppendItem(symbol, code)), attr, value);
}

void AppendDoubleAttribute(Record* symbol, int code, Record* (*create)(Record*), int attr,
                           double value) {
    RecSetDouble(create(AppendItem(symbol, code)), attr, value);
}

// The stored point count comes from the list itself, so it matches the PTPG records created below.
// The caller need not repeat the first point, as the arrow shows.
void AppendPolygon(Record* symbol, std::initializer_list<Point> points) {
    Record* polygon = RecCreatePOLYGONE(AppendItem(symbol, kItemPolygon));
    RecSetInt(polygon, A_POLYGONE_NBPOINT, static_cast<int>(points.size()));
    for (const Point& p : points) {
        Record* point = RecCreatePTPG(polygon);
        RecSetDouble(point, A_PTPG_X, p.x);
        RecSetDouble(point, A_PTPG_Y, p.y);
    }
}

// Adds the points as given and closes nothing: for a closed outline the caller repeats the first
// point at the end.
void AppendPolyline(Record* symbol, std::initializer_list<Point> points) {
    Record* polyline = RecCreatePOLYLINE(AppendItem(symbol, kItemPolyline));
    RecSetInt(polyline, A_POLYLINE_NBPOINT, static_cast<int>(points.size()));
    for (const Point& p : points) {
        Record* point = RecCreatePTPL(polyline);
        RecSetDouble(point, A_PTPL_X, p.x);
        RecSetDouble(point, A_PTPL_Y, p.y);
    }
}

// A symbol's name is the text its record keeps, which ends at a NUL: the index uses the same, so
// that a name read with one (from a file) finds the symbol it named.
std::u16string_view KeptName(std::u16string_view name) {
    // Without a NUL, find gives npos and substr keeps the whole name; a name of "ab", NUL, "cd" is
    // cut to "ab".
    return name.substr(0, name.find(u'\0'));
}

} // namespace

// The name is tested before any path is built, and out is left untouched when the answer is false.
bool SymbolFilePath(std::u16string_view name, std::u16string_view extension, std::u16string& out) {
    if (!text::StaysInsideFolder(name)) return false;
    out = text::JoinPath(DefaultString(1076),
                         text::NormalizeSeparators(name) + std::u16string(extension));
    return true;
}

Record* CreateNamedSymbol(std::u16string_view name) {
    Record* symbol = RecCreateFIGURINE();
    RegisterSymbolName(symbol, name);
    return symbol;
}

// Renaming leaves the entry under the old name in place; FindSymbolByName drops it when it next
// meets it.
void RegisterSymbolName(Record* symbol, std::u16string_view name) {
    std::u16string key(KeptName(name));
    RecSetString(symbol, A_FIGURINE_NOM, key.c_str());
    // An empty name is written to the record but not indexed. For a name already taken, the entry
    // moves to the newer symbol. The key is moved from here, so the record must have been given
    // its text before.
    if (!key.empty()) Names().byName.insert_or_assign(std::move(key), symbol);
}

Record* FindSymbolByName(std::u16string_view name) {
    name = KeptName(name);
    auto& byName = Names().byName;
    const auto it = byName.find(std::u16string(name));
    if (it == byName.end()) return nullptr;
    // The entry is trusted only while the registry holds the symbol under that very name.
    Record* symbol = it->second;
    // The type test comes before the name is read, since the pointer may outlive its symbol. After
    // a rename from "A" to "B", a lookup of "A" reads "B" here and falls through to the erase.
    if (IsRecordOfType(T_FIGURINE, symbol)) {
        const char16_t* own = RecGetString(symbol, A_FIGURINE_NOM);
        if (own != nullptr && name == own) return symbol;
    }
    byName.erase(it);
    return nullptr;
}

// Clears the index and the default pointer without touching the records.
void ForgetSymbolNames() {
    Names().byName.clear();
    Names().defaultSymbol = nullptr;
}

Record* CreateDefaultSymbol() {
    Record* symbol = CreateNamedSymbol(kDefaultSymbolName);
    SetBounds(symbol, -0.1, 0.1, -0.1, 0.1);
    AddCircularContour(symbol, 0.1, 0.1);
    Names().defaultSymbol = symbol;
    return symbol;
}

Record* GetEngineDefaultSymbol() {
    Record* symbol = Names().defaultSymbol;
    return IsRecordOfType(T_FIGURINE, symbol) ? symbol : nullptr;
}

// Code 65 gives a symbol named "#65" whose text is "A". The bounds are a square of half side 0.4,
// with a circle of radius 0.4 inside it.
Record* BuildCharacterSymbol(int code) {
    Record* symbol = CreateNamedSymbol(text::Format(u"#%d", code));
    SetBounds(symbol, -0.4, 0.4, -0.4, 0.4);
    AddCircularContour(symbol, 0.4, 0.0);

    // The text settings are appended before the text item, because items are handled oldest first
    // and the settings must be in force when the text is drawn.
    AppendIntAttribute(symbol, kItemTextPrecision, RecCreateTEXTEPREC, A_TEXTEPREC_N, 2);
    AppendIntAttribute(symbol, kItemTextColor, RecCreateTEXTECOLOR, A_TEXTECOLOR_N, 0);
    AppendDoubleAttribute(symbol, kItemTextHeight, RecCreateTEXTEHEIGHT, A_TEXTEHEIGHT_R, 1.0);
    Record* orientation = RecCreateTEXTEORIENT(AppendItem(symbol, kItemTextOrientation));
    RecSetDouble(orientation, A_TEXTEORIENT_X2, 1.0);
    RecSetDouble(orientation, A_TEXTEORIENT_Y2, 0.0);
    Record* alignment = RecCreateTEXTEALIGN(AppendItem(symbol, kItemTextAlignment));
    RecSetInt(alignment, A_TEXTEALIGN_H, 2);
    RecSetInt(alignment, A_TEXTEALIGN_V, 3);

    // Code 0 ends the text at once: "#0" draws an empty text.
    const char16_t character[2] = {static_cast<char16_t>(code), 0};
    Record* text = RecCreateTEXTE(AppendItem(symbol, kItemText));
    RecSetString(text, A_TEXTE_MEMO, character);

    // The ports run clockwise from the upper left round a square of half side 0.8, twice that of
    // the bounds, so they all lie outside the circle.
    static constexpr Point kPorts[] = {{-0.8, 0.8}, {0, 0.8},  {0.8, 0.8},   {0.8, 0},
                                       {0.8, -0.8}, {0, -0.8}, {-0.8, -0.8}, {-0.8, 0}};
    for (const Point& p : kPorts) {
        Record* port = RecCreatePTATT(AppendItem(symbol, kItemLabelPort));
        RecSetDouble(port, A_PTATT_X, p.x);
        RecSetDouble(port, A_PTATT_Y, p.y);
    }
    return symbol;
}

// The bounds are the exact extremes of the arrow's points: x from -0.55 to 0.55, y from -0.75 at
// the foot to 0.9 at the tip.
Record* BuildDefaultArrowSymbol() {
    Record* symbol = CreateNamedSymbol(kArrowSymbolName);
    SetBounds(symbol, -0.55, 0.55, -0.75, 0.9);
    // Fill settings and polygon come first, so that the outline appended later is drawn over the
    // filled area.
    AppendIntAttribute(symbol, kItemFillStyle, RecCreatePGINTSTYLE, A_PGINTSTYLE_N, 1);
    AppendIntAttribute(symbol, kItemFillColor, RecCreatePGFILLCOLOR, A_PGFILLCOLOR_N, 7);
    AppendPolygon(
        symbol,
        {{-0.15, -0.75}, {0.15, -0.75}, {0.15, 0}, {0.55, 0}, {0, 0.9}, {-0.55, 0}, {-0.15, 0}});
    AppendIntAttribute(symbol, kItemLineType, RecCreatePLTYPE, A_PLTYPE_N, 1);
    AppendIntAttribute(symbol, kItemLineColor, RecCreatePLCOLOR, A_PLCOLOR_N, 0);
    AppendDoubleAttribute(symbol, kItemLineWidth, RecCreatePLWIDTH, A_PLWIDTH_R, 1.0);
    // The same seven corners as the polygon, plus the first one again to close the outline.
    AppendPolyline(symbol, {{-0.15, -0.75},
                            {0.15, -0.75},
                            {0.15, 0},
                            {0.55, 0},
                            {0, 0.9},
                            {-0.55, 0},
                            {-0.15, 0},
                            {-0.15, -0.75}});
    return symbol;
}

} // namespace vesk
