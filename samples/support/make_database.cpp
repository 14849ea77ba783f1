// Makes a sample's SQLite database from its SQL script:
//   vesk_make_database <script.sql> <database>
// The database is built beside its place and renamed onto it, so a failed build leaves
// what was there before.
#include "sql_script.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vesk_make_database <script.sql> <database>\n");
        return 2;
    }
    const std::filesystem::path script = argv[1];
    const std::filesystem::path database = argv[2];
    std::filesystem::path aside = database;
    aside += ".new";
    try {
        std::filesystem::remove(aside);
        {
            vesk::data::Options options;
            options.create = true;
            auto db = vesk::data::Connection::Open("sqlite:" + aside.string(), options);
            if (vesk::samples::RunSqlScript(*db, script) < 0)
                throw std::runtime_error("cannot read " + script.string());
        }
        std::filesystem::rename(aside, database);
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove(aside, ignored);
        std::fprintf(stderr, "vesk_make_database: %s\n", e.what());
        return 1;
    }
    return 0;
}
