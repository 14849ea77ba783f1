// Runs an SQL script of the samples: statements end with ";" at the end of a
// line, lines starting with "--" are comments.
#pragma once

#include "platform/data/connection.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace vesk::samples {

// The number of statements run; -1 when the script could not be read to its end.
inline int RunSqlScript(data::Connection& db, const std::filesystem::path& script) {
    std::ifstream in(script);
    std::string line;
    std::string statement;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.rfind("--", 0) == 0) continue;
        statement += line + "\n";
        if (!line.empty() && line.back() == ';') {
            db.Execute(statement);
            statement.clear();
            ++count;
        }
    }
    return in.eof() ? count : -1;
}

} // namespace vesk::samples
