// Writes the schema database of the plug-in's sample session: the four schema tables and the
// schema type of the water network, built from the map's selection or trace by the network
// provider.
//
//   make_schema_database FILE
#include "platform/data/connection.h"
#include "spatial/plugin/network_provider.h"
#include "spatial/plugin/schema_tables.h"

#include <array>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    try {
        vesk::data::Options create;
        create.create = true;
        auto db = vesk::data::Connection::Open(std::string("sqlite:") + argv[1], create);
        vesk::plugin::CreateSchemaTables(*db);
        using vesk::data::OwnedValue;
        const std::array<OwnedValue, 3> type{OwnedValue::Text("WaterSchema"),
                                             OwnedValue::Text(vesk::plugin::NetworkProvider::kName),
                                             OwnedValue::Text("Water network schema")};
        db->Execute("INSERT INTO KVR_SCHEMA_TYPE (SCHEMA_TYPE_NAME, DLL_CLASS_NAME, DESCRIPTION, "
                    "USE_SELECT, USE_TRACING) VALUES (?, ?, ?, 'T', 'T')",
                    type);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_schema_database: %s\n", e.what());
        return 1;
    }
    return 0;
}
