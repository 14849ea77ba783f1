// Makes a session folder for the district model: its SQLite database built
// from the SQL script, the model and parameter files copied in, and a session
// file naming them and the "Grid" data source the model reads from.
#include "platform/data/connection.h"
#include "sql_script.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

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
    std::ofstream(folder / "district.ini", std::ios::binary)
        << "VERSION = 220\n\n[FILES]\nPAR = district\nMDL = district\n\n"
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
