// Makes a session folder for the district model: its SQLite database built
// from the SQL script, the model and parameter files copied in, a context file
// with the graphic groups of the model's types, and a session file naming them
// and the "Grid" data source the model reads from.
#include "platform/data/connection.h"
#include "sql_script.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A group for each graphic type of the model, holding the properties its PROPERTY entries
// fill from the rows (name, diameter, state): without them the session would drop those
// definitions as invalid. The looks are those of the documents sample.
constexpr const char* kContext = R"ctx(FVERSION 610
FKeyType F_NAME

BEGIN_GROUP
    FGroupObjectType F_NODE
    FObjectName "Junction"
    FNotes "Junctions"
    FSymbol "junction"
END_GROUP

BEGIN_GROUP
    FGroupObjectType F_LINK
    FObjectName "Pipe"
    FNotes "Pipes"
END_GROUP

BEGIN_GROUP
    FGroupObjectType F_NODE
    FObjectName "Valve"
    FNotes "Valves"
    FSymbol "valve_open"
END_GROUP

BEGIN_PROPERTY
    FGroup GROUP("Junction")
    FPropertyType F_TEXTUAL
    FValueType F_STRING
    FObjectName "name"
    FLabelDisplayMode F_PROPERTY_VALUE
    FLabelPort 1
    FTextPrecision 2
    FTextSize 2.000000
    FTextAlignment F_BOTTOM_LEFT
END_PROPERTY

BEGIN_PROPERTY
    FGroup GROUP("Pipe")
    FPropertyType F_DISCRETE
    FValueType F_INT
    FObjectName "diameter"
    FNotes "diameter (mm)"
    FLabelDisplayMode NULL
    FDiscreteFilter "DN100" 100
        FGraphicEffect FLineWidth 1.000000
        FGraphicEffect FLineColor 12
        FNotes "DN 100"
    FDiscreteFilter "DN150" 150
        FGraphicEffect FLineWidth 3.000000
        FGraphicEffect FLineColor 12
        FNotes "DN 150"
    FDiscreteFilter "DN200" 200
        FGraphicEffect FLineWidth 5.000000
        FGraphicEffect FLineColor 11
        FNotes "DN 200"
    FDiscreteFilter "DN300" 300
        FGraphicEffect FLineWidth 7.000000
        FGraphicEffect FLineColor 11
        FNotes "DN 300"
END_PROPERTY

BEGIN_PROPERTY
    FGroup GROUP("Valve")
    FPropertyType F_DISCRETE
    FValueType F_STRING
    FObjectName "state"
    FLabelDisplayMode NULL
    FDiscreteFilter "open" "open"
        FGraphicEffect FSymbol "valve_open"
        FNotes "open"
    FDiscreteFilter "closed" "closed"
        FGraphicEffect FSymbol "valve_closed"
        FNotes "closed"
END_PROPERTY
)ctx";

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SQL_SCRIPT MODEL_FILE PARAMETER_FILE FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[4];
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(argv[2], folder / "district.mdl");
    fs::copy_file(argv[3], folder / "district.par");
    std::ofstream(folder / "district.ctx", std::ios::binary) << kContext;
    std::ofstream(folder / "district.ini", std::ios::binary)
        << "VERSION = 220\n\n[FILES]\nPAR = district\nCTX = district\nMDL = district\n\n"
           "[CONNECTIONS]\n0000 = Grid, district.db, cvDAOJetEngineDatabase\n\nEND\n";
    vesk::data::Options create;
    create.create = true;
    try {
        const auto db =
            vesk::data::Connection::Open("sqlite:" + (folder / "district.db").string(), create);
        if (vesk::samples::RunSqlScript(*db, argv[1]) < 0) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    std::printf("session folder: %s\n", (folder / "district.ini").c_str());
    return 0;
}
