// The input is a session ini file. Whatever it holds, the database it names stays one plain file
// in the session's folder, the connection reached is an SQLite file, and a refusal is its fixed
// text, never the value it refused.
#include "fuzz_support.h"
#include "settings.h"

#include "platform/text/utf.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk::spatial::docgen;
    const auto path = vesk::fuzz::Scratch() / "session.ini";
    vesk::fuzz::WriteFile(path, {data, size});
    const SessionSettings s = ReadSessionSettings(vesk::text::FromUtf8(path.string()));
    if (s.folder != vesk::fuzz::Scratch().string() + "/") vesk::fuzz::Fail("the folder moved");
    try {
        const std::string name = DatabaseName(s);
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of("/\\") != std::string::npos)
            vesk::fuzz::Fail("a database name leaves the session's folder");
        if (DatabasePath(s) != s.folder + name + ".mdb") vesk::fuzz::Fail("the path is not joined");
    } catch (const SettingsError& e) {
        if (std::string(e.what()) != "WORKSPACE_FILE must be a plain file name without a folder")
            vesk::fuzz::Fail("a refusal says more than its fixed text");
    }
    try {
        const std::string target = ConnectionTarget(s);
        if (!target.starts_with("sqlite:")) vesk::fuzz::Fail("a connection other than SQLite");
    } catch (const SettingsError& e) {
        // The database's own name is refused here too when the string leaves it to default.
        const std::string what = e.what();
        if (what != "CONNECTION_STRING names a provider that is not supported; use sqlite:PATH" &&
            what != "WORKSPACE_FILE must be a plain file name without a folder")
            vesk::fuzz::Fail("a refusal says more than its fixed text");
    }
    return 0;
}
