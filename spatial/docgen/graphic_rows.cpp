// Deleting the rows of one graphic by the key its name holds: each key field takes the next
// "-"-separated part of the name (the last part for the fields beyond them), bound as a
// parameter; only the table's own columns can be named, and an integer column takes only an
// integer, so that no name widens the delete beyond its row.
#include "generator.h"
#include "report.h"
#include "rows.h"

#include "platform/data/connection.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace vesk::spatial::docgen {
namespace {

constexpr std::u16string_view kPrefix = u"Class CvSchematicCGM::DeleteGraphicObject : ";

// The columns a key may name; all but SUBTYPE hold integers.
constexpr std::string_view kNodeRowColumns[] = {"DOCID", "EID",   "CLASSID", "OID",
                                                "SUBID", "STATE", "SUBTYPE"};
constexpr std::string_view kLinkRowColumns[] = {
    "DOCID",   "EID",   "CLASSID", "OID",   "SUBID", "FROMEID", "FROMCID", "FROMOID",
    "FROMSID", "TOEID", "TOCID",   "TOOID", "TOSID", "STATE",   "SUBTYPE"};

std::string Upper(std::u16string_view name) {
    std::string out = text::ToUtf8(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

bool Generator::DeleteGraphicRows(GraphicHandle& graphic) {
    if (!Ready(Prefix(kPrefix))) return false;
    try {
        const std::int32_t cls = graphic.GraphicClass();
        if (cls == kGraphicNode && graphic.IncidentLinkCount() > 0) return false;
        if (cls != kGraphicNode && cls != kGraphicLink) return false;
        const std::vector<std::u16string> fields = graphic.KeyFieldNames();
        // Without key fields there is no row to name.
        if (fields.empty()) return false;
        const bool node = cls == kGraphicNode;
        std::string sql = node ? "DELETE FROM CVIT_NODE WHERE " : "DELETE FROM CVIT_LINK WHERE ";
        std::vector<data::OwnedValue> params;
        std::u16string rest = graphic.Name();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string column = Upper(fields[i]);
            const auto* first = node ? std::begin(kNodeRowColumns) : std::begin(kLinkRowColumns);
            const auto* last = node ? std::end(kNodeRowColumns) : std::end(kLinkRowColumns);
            if (std::find(first, last, column) == last)
                throw std::runtime_error("the key field " + column + " is no column of the table");
            std::u16string part = rest;
            if (const std::size_t dash = rest.find(u'-'); dash != std::u16string::npos) {
                part = rest.substr(0, dash);
                rest = rest.substr(dash + 1);
            }
            if (i > 0) sql += " AND ";
            sql += column + " = ?";
            if (column == "SUBTYPE") {
                params.push_back(data::OwnedValue::Text(text::ToUtf8(part)));
                continue;
            }
            const std::string digits = text::ToUtf8(part);
            std::int64_t value = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size())
                throw std::runtime_error("the graphic's name \"" + text::ToUtf8(graphic.Name()) +
                                         "\" holds no number for " + column);
            params.push_back(IntParam(value));
        }
        db_->Execute(sql, params);
        return true;
    } catch (const std::exception& e) {
        Report(Prefix(kPrefix), e.what());
    }
    return false;
}

} // namespace vesk::spatial::docgen
