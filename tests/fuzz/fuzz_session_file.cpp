// The input is a whole session file. When it reads without error, a session
// saved with the sections it kept must read again without error, and saving
// that one again must keep exactly the same sections: reader and writer agree.
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "session/session_file.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using vesk::objectmodel::FileReadState;
using vesk::objectmodel::SessionFileContent;

bool Read(const std::filesystem::path& path, SessionFileContent& content) {
    FileReadState state;
    const bool read =
        vesk::objectmodel::ReadSessionFile(vesk::text::FromUtf8(path.string()), content, state);
    if (read == state.error) vesk::fuzz::Fail("the answer and the error flag disagree");
    return read;
}

// Saves a session keeping the sections of content, and reads it back.
SessionFileContent SaveAndRead(const SessionFileContent& content) {
    const auto folder = vesk::fuzz::Scratch() / "saved";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    vesk::objectmodel::SessionFileWrite write;
    write.otherSections = content.otherSections;
    FileReadState saving;
    if (!vesk::objectmodel::WriteSessionFileOfVersion(vesk::objectmodel::kSessionFileVersion,
                                                      vesk::text::FromUtf8(folder.string() + "/"),
                                                      u"again", write, saving))
        vesk::fuzz::Fail("the session read cannot be saved");
    SessionFileContent again;
    if (!Read(folder / "again.ini", again)) vesk::fuzz::Fail("the session saved does not read");
    if (again.modelFile != u"again" || !again.connectionLines.empty())
        vesk::fuzz::Fail("the session saved names other files");
    return again;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = vesk::fuzz::Scratch() / "input.ini";
    vesk::fuzz::WriteFile(in, {data, size});
    SessionFileContent content;
    if (!Read(in, content)) return 0;
    const SessionFileContent once = SaveAndRead(content);
    const SessionFileContent twice = SaveAndRead(once);
    if (twice.otherSections != once.otherSections)
        vesk::fuzz::Fail("the kept sections change from one save to the next");
    return 0;
}
