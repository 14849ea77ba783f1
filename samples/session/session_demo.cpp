// Opens a session folder, saves it over itself and closes it, printing what
// the session tells its host on the way.
#include "platform/text/utf.h"
#include "session/session.h"
#include "session/trace.h"
#include "session/workspace.h"
#include "vesk/vesk.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using vesk::objectmodel::Session;

void Print(const char* what, std::u16string_view text) {
    std::printf("session: %s%s\n", what, vesk::text::ToUtf8(text).c_str());
}

// The host side: shows status texts and traces.
class PrintingWorkspace final : public vesk::objectmodel::Workspace {
  public:
    void FireOnStatusChange(std::u16string_view text) override { Print("status  ", text); }
    void FireOnCloseSession() override { Print("event   ", u"OnCloseSession"); }
};

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

} // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "session/plant.ini";
    PrintingWorkspace workspace;
    vesk::objectmodel::SetCurrentWorkspace(&workspace);
    vesk::objectmodel::SetTraceSink([](int level, std::u16string_view text) {
        Print(level == 0 ? "trace 0 " : "trace   ", text);
    });

    Session& session = Session::GetInstance();
    const std::u16string name = vesk::text::FromUtf8(std::filesystem::absolute(file).string());
    Print("opening ", name);
    session.OpenSession(name);
    std::printf("session: open %s, engine groups \"stations\" %s, \"mains\" %s\n",
                YesNo(session.IsOpen()),
                YesNo(FGetObjectByName(F_GROUP_TYPE, u"stations") != nullptr),
                YesNo(FGetObjectByName(F_GROUP_TYPE, u"mains") != nullptr));
    if (!session.IsOpen()) return 1;

    session.SaveWorkspace(u"", u"");
    Print("saved   ", session.GetSessionFileName());
    for (const char* backup : {".ini.bak", ".par.bak", ".ctx.bak", ".mdl.bak"}) {
        const std::filesystem::path kept = std::filesystem::path(file).replace_extension(backup);
        std::printf("session: backup %s %s\n", kept.filename().c_str(),
                    YesNo(std::filesystem::exists(kept)));
    }
    session.CloseSession();
    std::printf("session: open %s after closing\n", YesNo(session.IsOpen()));
    Session::Delete();
    vesk::objectmodel::SetCurrentWorkspace(nullptr);
    return 0;
}
