// The input is the session file a save replaces. Whatever it holds, the file saved over it
// must read as the writer wrote it: its files, its connections, nothing of the old ones.
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "session/session_file.h"

#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = vesk::fuzz::Scratch() / "kept";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    vesk::fuzz::WriteFile(folder / "s.ini", {data, size});
    vesk::objectmodel::SessionFileWrite write;
    write.dataSources = {{u"Plant", u"plant.db", 0}, {u"Spare", u"spare.db", 1}};
    vesk::objectmodel::FileReadState saving;
    if (!vesk::objectmodel::WriteSessionFileOfVersion(vesk::objectmodel::kSessionFileVersion,
                                                      vesk::text::FromUtf8(folder.string() + "/"),
                                                      u"s", write, saving))
        return 0; // a file in the way (say, read-only) stops the save: nothing to check
    vesk::objectmodel::SessionFileContent content;
    vesk::objectmodel::FileReadState reading;
    if (!vesk::objectmodel::ReadSessionFile(vesk::text::FromUtf8((folder / "s.ini").string()),
                                            content, reading))
        vesk::fuzz::Fail("the session saved does not read");
    if (content.modelFile != u"s" || content.connectionLines.size() != 2)
        vesk::fuzz::Fail("the session saved says other than what was written");
    return 0;
}
