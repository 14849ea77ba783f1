/*
 * Writes the layout of a drawn schema into its KVR_NODES, KVR_LINKS and KVR_SCHEMA rows, and puts
 * a saved layout back on the drawing. Saving runs from the rows to the graphics: it updates the
 * rows in one transaction, collects what it wrote and, after the commit, copies that into the user
 * data of the graphics. Restoring needs no connection, as it reads that same user data and the
 * scaling attributes of the document. The two directions meet in the names X_ALGO, Y_ALGO, ANGLE,
 * SAVE_POINTS and INITIALIZE, which must stay the same on both sides.
 */
#include "spatial/plugin/positions.h"

#include "spatial/plugin/schema_tables.h"
#include "spatial/plugin/sql_text.h"
#include "spatial/plugin/transaction.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace vesk::plugin {
namespace {

using data::OwnedValue;

OwnedValue Int(std::int64_t v) {
    return OwnedValue(data::Value::Int(v));
}
OwnedValue Real(double v) {
    return OwnedValue(data::Value::Real(v));
}

std::optional<double> Number(const std::optional<std::string>& text) {
    return text ? TryInvariantTextToNumber(*text) : std::nullopt;
}

// The list is complete before the caller runs its first UPDATE on the same table. Ids that are not
// text, NULL among them, are left out.
std::vector<std::string> ExternalIds(data::Connection& connection, const char* sql, int id) {
    const std::array<OwnedValue, 1> params{Int(id)};
    data::Snapshot rows;
    connection.Select(sql, params, rows);
    std::vector<std::string> ids;
    ids.reserve(rows.RowCount());
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        data::Value v = rows.Cell(r, 0);
        if (v.kind == data::ValueKind::Text) ids.emplace_back(v.bytes);
    }
    return ids;
}

// No progress shown: phases and steps go nowhere.
class NoProgress final : public PositionProgress {
  public:
    void Phase(const std::string&, std::int32_t) override {}
    void Step() override {}
};

// Lets the callers report progress without testing for null. The shared fallback holds no state,
// so one object can serve every call.
PositionProgress& Or(PositionProgress* progress) {
    static NoProgress none;
    return progress != nullptr ? *progress : none;
}

std::int32_t Count(const std::vector<std::string>& names) {
    return static_cast<std::int32_t>(names.size());
}

struct NodeWrite {
    std::string name;
    NodePlace place;
};
struct LinkWrite {
    std::string name;
    std::string points;
    bool has_vertices;
};

} // namespace

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, and the
// end check refuses trailing characters. So " 12", "+12" and "12a" give nothing, while "12" goes
// on to IsSchemaId. A number too large for int is refused through ec.
std::optional<int> ParseSchemaId(std::string_view text) {
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !IsSchemaId(id))
        return std::nullopt;
    return id;
}

// The result has saved set only after the commit and the update of the graphics. A link whose
// points are too long does not fail the save: it is counted in links_not_saved and the rest is
// still committed.
SaveResult SavePositions(data::Connection& connection, SchemaDocument& document,
                         const MessageSink& messages, PositionProgress* shown) {
    PositionProgress& progress = Or(shown);
    SaveResult result;
    const std::string id_text = document.Attribute("ID_SCHEMA").value_or(std::string());
    const auto id = ParseSchemaId(id_text);
    if (!id) {
        messages("The document has no valid ID_SCHEMA: \"" + id_text + "\"");
        return result;
    }
    // A graphic is named by external id and schema id: in schema 7 the row "A12" belongs to the
    // graphic "A12-7".
    std::string suffix = "-";
    suffix += std::to_string(*id);
    std::vector<NodeWrite> nodes;
    std::vector<LinkWrite> links;
    try {
        Transaction transaction(connection);
        progress.Phase("Save position of nodes", Count(document.NodeNames()));
        for (std::string& external : ExternalIds(
                 connection, "SELECT EXTERNAL_ID FROM KVR_NODES WHERE SCHEMA_ID = ?", *id)) {
            progress.Step();
            std::string name = external + suffix;
            auto place = document.Node(name);
            if (!place) continue; // a node no longer drawn keeps its row
            // The order follows the question marks of the statement. Without a rotation the third
            // value is NULL, and COALESCE then keeps the angle already in the row.
            std::array<OwnedValue, 5> params{Real(place->x), Real(place->y),
                                             place->rotation ? Real(*place->rotation)
                                                             : OwnedValue(),
                                             Int(*id), OwnedValue::Text(std::move(external))};
            connection.Execute("UPDATE KVR_NODES SET X_ALGO = ?, Y_ALGO = ?, ANGLE = "
                               "COALESCE(?, ANGLE), INITIALIZE = 'T' WHERE SCHEMA_ID = ? AND "
                               "EXTERNAL_ID = ?",
                               params);
            nodes.push_back({std::move(name), *place});
        }
        progress.Phase("Save position of links", Count(document.LinkNames()));
        for (std::string& external : ExternalIds(
                 connection, "SELECT EXTERNAL_ID FROM KVR_LINKS WHERE SCHEMA_ID = ?", *id)) {
            progress.Step();
            std::string name = external + suffix;
            auto vertices = document.LinkVertices(name);
            if (!vertices) continue;
            auto points = FormatPointList(*vertices);
            if (!points) {
                // Leaving here keeps the row's earlier SAVE_POINTS and INITIALIZE, and with no
                // entry in links the graphic is not touched either. The message can still use
                // external, which is moved away only further down.
                ++result.links_not_saved;
                messages("The vertices of link " + external + " need more than " +
                         std::to_string(kMaxPointListText) + " characters; they were not saved.");
                continue;
            }
            // The points are passed without a move because the same text goes into links after the
            // update.
            std::array<OwnedValue, 3> params{OwnedValue::Text(*points), Int(*id),
                                             OwnedValue::Text(std::move(external))};
            connection.Execute("UPDATE KVR_LINKS SET SAVE_POINTS = ?, INITIALIZE = 'T' WHERE "
                               "SCHEMA_ID = ? AND EXTERNAL_ID = ?",
                               params);
            links.push_back({std::move(name), std::move(*points), !vertices->empty()});
        }
        const ViewScalings scalings = document.Scalings();
        const std::array<OwnedValue, 3> params{Real(scalings.label), Real(scalings.symbol),
                                               Int(*id)};
        connection.Execute("UPDATE KVR_SCHEMA SET INITIALIZE = 'T', LABEL_SCALING = ?, "
                           "SYMBOL_SCALING = ? WHERE SCHEMA_ID = ?",
                           params);
        // Reached only when every statement went through. A data::Error jumps to the handler
        // instead, which returns before the loops that change the graphics.
        transaction.Commit();
    } catch (const data::Error& e) {
        messages("Error : " + std::string(e.what()) + "\r\nwhile saving the positions of schema " +
                 std::to_string(*id));
        return result;
    }
    // The graphics learn the saved values only once the rows hold them.
    for (const NodeWrite& n : nodes) {
        document.SetUserData(n.name, "X_ALGO", NumberToInvariantText(n.place.x));
        document.SetUserData(n.name, "Y_ALGO", NumberToInvariantText(n.place.y));
        document.SetUserData(n.name, "ANGLE",
                             n.place.rotation ? NumberToInvariantText(*n.place.rotation)
                                              : std::string("NULL"));
        document.SetUserData(n.name, "INITIALIZE", "T");
    }
    for (const LinkWrite& l : links) {
        if (l.has_vertices) document.SetUserData(l.name, "SAVE_POINTS", l.points);
        document.SetUserData(l.name, "INITIALIZE", "T");
    }
    result.saved = true;
    return result;
}

// Nodes must be handled before links, since the vertices added to a link would be lost if its end
// nodes moved afterwards. Graphics whose INITIALIZE flag is not set stay as they are.
void RestorePositions(SchemaDocument& document, PositionProgress* shown) {
    PositionProgress& progress = Or(shown);
    // An unset scaling is 1.
    auto scaling = [&](const char* name) -> std::optional<double> {
        std::optional<std::string> text = document.Attribute(name);
        if (!text || text->empty() || *text == "0") return 1.0;
        return Number(text);
    };
    const ViewScalings held = document.Scalings();
    ViewScalings scalings = held;
    // Text that is not a number gives nothing, and the scaling the document holds then stays. With
    // 2 held for the labels and no SCALING_LABEL, the label scaling becomes 1, differs from the
    // held one and is set.
    if (auto label = scaling("SCALING_LABEL")) scalings.label = *label;
    if (auto symbol = scaling("SCALING_SYMBOL")) scalings.symbol = *symbol;
    // A view rescales every graphic when told a scaling, even the one it has.
    if (scalings.label != held.label || scalings.symbol != held.symbol)
        document.SetScalings(scalings);

    const std::vector<std::string> nodes = document.NodeNames();
    progress.Phase("Restore nodes position", Count(nodes));
    for (const std::string& name : nodes) {
        progress.Step();
        if (!IsFlagSet(document.UserData(name, "INITIALIZE").value_or(std::string()))) continue;
        auto x = Number(document.UserData(name, "X_ALGO"));
        auto y = Number(document.UserData(name, "Y_ALGO"));
        // One coordinate alone does not move the node. The angle below is applied independently of
        // both.
        if (x && y) document.MoveNode(name, *x, *y);
        // "NULL" marks a node saved without rotation: it keeps its own.
        if (auto angle = Number(document.UserData(name, "ANGLE")))
            document.SetNodeRotation(name, *angle);
    }
    const std::vector<std::string> links = document.LinkNames();
    progress.Phase("Restore links position", Count(links));
    for (const std::string& name : links) {
        progress.Step();
        if (!IsFlagSet(document.UserData(name, "INITIALIZE").value_or(std::string()))) continue;
        auto points = document.UserData(name, "SAVE_POINTS");
        if (!points) continue;
        // Moving the end nodes above has removed the vertices the link had.
        document.AddLinkVertices(name, ParsePointList(*points));
    }
}

} // namespace vesk::plugin
