// Symbol files S0 ... S<levels> in the current folder, each a line from (0,0) to (1,1) and the
// next file drawn twice, at (0,0) and (1,1), at the scale; the last a line alone. Everything
// they draw lies on the diagonal, and there is twice as much at each level.
#pragma once

#include <fstream>
#include <string>

namespace vesk::testing {

inline void WriteNestedSymbolFiles(int levels, const std::string& scale) {
    for (int i = 0; i <= levels; ++i) {
        std::string body = "LINE 0,0 1,1;";
        if (i < levels) {
            const std::string next = std::string(1, 'S').append(std::to_string(i + 1));
            body += " GDP -10 (0,0) (" + scale + ",0) '" + next + "'; GDP -10 (1,1) (" + scale +
                    ",0) '" + next + "';";
        }
        std::ofstream(std::string(1, 'S').append(std::to_string(i)).append(".CGM"))
            << "BEGMF 'x'; MFVERSION 1; BEGPIC 'p'; BEGPICBODY; " << body << " ENDPIC; ENDMF;";
    }
}

} // namespace vesk::testing
