/*
 * Runs the create, refresh and delete flows of stored schemas and reports to the user through the
 * context's host. Creating and refreshing share a path: make the provider, let it fill two
 * in-memory recordsets, and hand those to StoreSchema. They differ in the identifier passed and in
 * what a failed store means: creating gives up, refreshing carries on. Deleting needs no provider
 * and runs its own statements.
 */
#include "spatial/plugin/document_flows.h"

#include "spatial/plugin/positions.h"
#include "spatial/plugin/recordsets.h"
#include "spatial/plugin/transaction.h"

#include <array>

namespace vesk::plugin {
namespace {

// The new flow's message and the refresh flow's, which runs the identifier on without " : ".
constexpr const char* kNewProviderError = "Error during Pallimor Varoroviro extension creating. : ";
constexpr const char* kRefreshProviderError =
    "Error during Pallimor Varoroviro extension creating.";

// Returns null after showing the flow's own error text with the provider name appended. An
// application the provider already has is left in place.
com::Ptr<GraphDataProvider> MakeProvider(const FlowContext& context, const std::string& name,
                                         const char* error) {
    com::Ptr<GraphDataProvider> provider = CreateProvider(name);
    if (!provider) {
        context.host->Show(error + name);
        return nullptr;
    }
    if (!provider->HostApplication()) provider->SetHostApplication(context.host_application);
    return provider;
}

// Only an integer in the first row counts; no row or another kind of value gives nullopt, which
// the caller takes as a free name. Database errors pass through to the caller.
std::optional<int> StoredId(data::Connection& connection, const NewDocumentChoice& choice) {
    const std::array<data::OwnedValue, 2> params{data::OwnedValue::Text(choice.schema_name),
                                                 data::OwnedValue::Text(choice.type_name)};
    data::Snapshot rows;
    connection.Select("SELECT SCHEMA_ID FROM KVR_SCHEMA WHERE SCHEMA_NAME = ? AND "
                      "SCHEMA_TYPE_NAME = ?",
                      params, rows);
    if (rows.RowCount() == 0 || rows.Cell(0, 0).kind != data::ValueKind::Int) return std::nullopt;
    return static_cast<int>(rows.Cell(0, 0).i);
}

MessageSink Messages(DocumentHost* host) {
    return [host](const std::string& m) { host->Show(m); };
}

} // namespace

std::optional<int> CreateNewDocument(const FlowContext& context, bool from_selection) {
    if (context.connection == nullptr) {
        context.host->Show("Error while getting connection.");
        return std::nullopt;
    }
    static const SchemaTypes kNone;
    const SchemaTypes& types = context.types ? *context.types : kNone;
    const auto& offered = from_selection ? types.ForSelection() : types.ForTracing();
    NewDocumentChoice choice;
    const SchemaType* type = nullptr;
    // Repeats until a name is free or its overwrite is confirmed. An unknown type, an empty name
    // or Answer::No opens the dialog again; a closed dialog, Answer::Cancel or a database error
    // ends the flow with nothing stored.
    for (;;) {
        auto chosen = context.host->ChooseNewDocument(offered);
        if (!chosen) return std::nullopt;
        type = types.Find(chosen->type_name, from_selection);
        if (type == nullptr || chosen->schema_name.empty()) continue;
        choice = {type->name, chosen->schema_name};
        // Whatever the dialog had selected, a stored schema of that name and type is replaced
        // only when the user says so.
        std::optional<int> existing;
        try {
            existing = StoredId(*context.connection, choice);
        } catch (const data::Error& e) {
            context.host->Show(e.what());
            return std::nullopt;
        }
        if (!existing) break;
        Answer answer =
            context.host->Ask("This document already exists. Do you want to overwrite it?");
        if (answer == Answer::Yes) break;
        if (answer == Answer::Cancel) return std::nullopt;
    }

    auto provider = MakeProvider(context, type->provider, kNewProviderError);
    if (!provider) return std::nullopt;
    data::MemoryRecordset nodes, links;
    CreateLinksRecordset(links);
    CreateNodesRecordset(nodes);
    NewDataRequest request;
    request.select_by_tracing = !from_selection;
    // The request carries data both ways: tracing or selection goes in, and the cancel flag,
    // version name and selection text are read back, so this call must precede both the cancel
    // test and the store.
    provider->GetNewData(request, nodes, links);
    if (request.cancel) return std::nullopt;
    // An identifier found by StoredId is not passed on, even after Yes: StoreSchema gets -1 and
    // the names, where a refresh passes the document's own identifier.
    StoreResult stored = StoreSchema(
        context.connection, &nodes, &links,
        {choice.type_name, choice.schema_name, request.version_name, request.selection_set}, -1,
        Messages(context.host));
    if (!stored.stored) return std::nullopt;
    context.host->Display(choice.type_name, stored.schema_id);
    return stored.schema_id;
}

bool RefreshFromProvider(const FlowContext& context, const StoredDocument& document) {
    // Rejecting a bad identifier here is what makes the later dereference of ParseSchemaId valid.
    if (!ParseSchemaId(document.schema_id)) {
        context.host->Show("The document is no stored schema: \"" + document.schema_id + "\"");
        return false;
    }
    auto provider = MakeProvider(context, document.provider, kRefreshProviderError);
    if (!provider) return false;
    data::MemoryRecordset nodes, links;
    CreateLinksRecordset(links);
    CreateNodesRecordset(nodes);
    // Starts from the stored version, so a provider that leaves the argument alone keeps that
    // name.
    std::string version = document.version_name;
    provider->GetRefreshData(document.selection_set, nodes, links, version);
    // A store that fails has told the user why and kept the schema as it was: the document is
    // refreshed from it all the same.
    StoreSchema(context.connection, &nodes, &links,
                {document.type_name, document.schema_name, version, document.selection_set},
                *ParseSchemaId(document.schema_id), Messages(context.host));
    return true;
}

bool DeleteSchema(const FlowContext& context, const std::string& schema_id) {
    auto id = ParseSchemaId(schema_id);
    if (!id) {
        context.host->Show("The document has no valid ID_SCHEMA: \"" + schema_id + "\"");
        return false;
    }
    if (context.connection == nullptr) {
        context.host->Show("Error while getting connection.");
        return false;
    }
    try {
        // Commit is reached only when all three deletes ran; an error in any of them jumps to the
        // handler first. The schema's own row goes last, after the node and link rows that carry
        // its identifier.
        Transaction transaction(*context.connection);
        const std::array<data::OwnedValue, 1> params{data::OwnedValue(data::Value::Int(*id))};
        for (const char* sql : {"DELETE FROM KVR_NODES WHERE SCHEMA_ID = ?",
                                "DELETE FROM KVR_LINKS WHERE SCHEMA_ID = ?",
                                "DELETE FROM KVR_SCHEMA WHERE SCHEMA_ID = ?"})
            context.connection->Execute(sql, params);
        transaction.Commit();
    } catch (const data::Error& e) {
        context.host->Show(e.what());
        return false;
    }
    return true;
}

} // namespace vesk::plugin
