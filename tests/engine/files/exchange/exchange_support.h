// An open engine that writes its errors to vesk.log, with a current net "main", and imports of
// exchange text written on the spot.
#pragma once

#include <string>
#include <vector>

#include "build_support.h"

namespace vesk::testing {

class ExchangeTest : public BuildTest {
  protected:
    void SetUp() override {
        BuildTest::SetUp();
        FCloseVesk();
        ASSERT_EQ(FOpenVesk(PutParameters("").c_str()), 610);
        net_ = R(FCreateNet(FObjectName, u"main", 0));
        FSetCurrentNet(net_);
    }

    // Imports the text (8-bit) with ';' between fields and '#' before comments.
    static void Import(const std::string& lines, FExchangeRecordProc user = nullptr,
                       char16_t separator = u';') {
        Put("import.txt", lines);
        FLoadExchangeFile(u"import.txt", separator, u'#', user);
    }
    // The error lines written so far, as "location code".
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        const std::string text = ErrorFile();
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos)
                out.push_back(line.substr(0, tab) + " " +
                              line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
            at = end + 1;
        }
        return out;
    }
    static void* Node(const char16_t* name) { return FGetObjectByName(F_NODE_TYPE, name); }
    static void* Link(const char16_t* name) { return FGetObjectByName(F_LINK_TYPE, name); }
    static double X(void* o) { return RecGetDouble(Common(o), A_OBJAPP_X); }
    static double Y(void* o) { return RecGetDouble(Common(o), A_OBJAPP_Y); }
};

} // namespace vesk::testing
