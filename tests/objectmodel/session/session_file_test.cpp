/*
 * Exercises the reading and writing of the session's .ini file, with the backups, refusals and
 * data links that go with a save. Reading turns bytes into a SessionFileContent and reports
 * through its result, a FileReadState and the trace; writing takes data sources, kept sections and
 * a callback that saves data links. Several tests compare exact bytes and then read the file back,
 * which ties the two directions together. TraceRecorder and ScriptedUi stand ready before the call
 * they observe, so traces and message boxes can be compared afterwards.
 */
#include "faulty_disk.h"
#include "folder_test.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "session/session_file.h"
#include "session/unicode_file.h"
#include "trace_recorder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;
using testing::TraceLine;
using testing::TraceRecorder;

using SessionFileTest = testing::FolderTest;

// One file text with the content expected from it. The traces also give the expected result: an
// empty list means the read succeeds with no error set, any line means it fails.
struct ReadCase {
    const char* label;
    std::string text;
    int version;
    std::u16string par, ctx, mdl;
    std::vector<std::u16string> connections;
    std::u16string other;
    std::vector<TraceLine> traces;
};

TEST_F(SessionFileTest, ReadsTheSectionsOfTheFile) {
    // Without a VERSION line the version is 220, but one without digits gives 0. A line with no
    // equals sign, such as mdl, gives its own text as the value. NULL reads as empty, a closing
    // backslash joins the next line without its leading blanks (dir/ and ctx become dir/ctx), and
    // // cuts a//b down to a. Kept sections come back trimmed, without their blank lines and with
    // one blank line before each header. The UTF-16 text needs its length of 36, 2 bytes of mark
    // and 17 units of 2, because its zero bytes would otherwise end the string.
    const ReadCase cases[] = {
        {"as written",
         "VERSION = 220\r\n\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nMDL = plant\r\n\r\n"
         "[CONNECTIONS]\r\n0001 = Base,base.mdb,cvDAOJetEngineDatabase\r\nEND\r\n",
         220,
         u"plant",
         u"plant",
         u"plant",
         {u"0001 = Base,base.mdb,cvDAOJetEngineDatabase"},
         u"",
         {}},
        {"no version line, lower case keywords",
         "[files]\npar=a\nctx =  b\nmdl\nend\n",
         220,
         u"a",
         u"b",
         u"mdl",
         {},
         u"",
         {}},
        {"other version, no digits",
         "VERSION = 210\n[FILES]\nPAR = x\nEND\n",
         210,
         u"x",
         u"",
         u"",
         {},
         u"",
         {}},
        {"version without digits", "version = abc\nEND\n", 0, u"", u"", u"", {}, u"", {}},
        {"NULL, continuation, comments",
         "[FILES]\nPAR = NULL\nCTX = dir/\\\n  ctx // the context\nMDL = a//b\nEND",
         220,
         u"",
         u"dir/ctx",
         u"a",
         {},
         u"",
         {}},
        {"the last value of a key given twice, text before the first section ignored",
         "VERSION=220\nstray line\n[FILES]\nPAR = one\nOTHER = x\nPAR = two\nEND\n",
         220,
         u"two",
         u"",
         u"",
         {},
         u"",
         {}},
        {"kept sections in any order",
         "[EXTRA]\nk = v\n\n  second  \n[FILES]\nMDL = m\n[MORE]\nEND\n",
         220,
         u"",
         u"",
         u"m",
         {},
         u"\n[EXTRA]\nk = v\nsecond\n\n[MORE]\n",
         {}},
        {"a NULL line of a kept section stays",
         "[X]\nNULL\nEND\n",
         220,
         u"",
         u"",
         u"",
         {},
         u"\n[X]\nNULL\n",
         {}},
        {"a UTF-16 file",
         std::string("\xFF\xFE[\0F\0I\0L\0E\0S\0]\0\n\0P\0A\0R\0=\0\xE9\0\n\0E\0N\0D\0", 36),
         220,
         u"\u00e9",
         u"",
         u"",
         {},
         u"",
         {}},
        {"no END",
         "VERSION = 220\n[FILES]\nPAR = a\n\n",
         220,
         u"a",
         u"",
         u"",
         {},
         u"",
         {{0, u"File Error - line 4 - Incomplet file"}}},
        {"ends inside a kept section",
         "[X]\na\nb",
         220,
         u"",
         u"",
         u"",
         {},
         u"\n[X]\na\nb\n",
         {{0, u"File Error - line 3 - Incomplet file"}}},
        {"ends inside the connections",
         "[CONNECTIONS]\n0001 = a,b,c",
         220,
         u"",
         u"",
         u"",
         {u"0001 = a,b,c"},
         u"",
         {{0, u"File Error - line 2 - Incomplet file"}}},
        {"empty file",
         "",
         220,
         u"",
         u"",
         u"",
         {},
         u"",
         {{0, u"File Error - line 0 - Incomplet file"}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes("s.ini", c.text);
        // Made anew for each case, so that lines traced by an earlier case are not compared with
        // this one.
        TraceRecorder traces;
        SessionFileContent content;
        FileReadState state;
        EXPECT_EQ(ReadSessionFile(Name("s.ini"), content, state), c.traces.empty());
        EXPECT_EQ(state.error, !c.traces.empty());
        // Content is compared for failed reads too: a file without END still delivers what was
        // read before its end.
        EXPECT_EQ(content.version, c.version);
        EXPECT_EQ(content.parameterFile, c.par);
        EXPECT_EQ(content.contextFile, c.ctx);
        EXPECT_EQ(content.modelFile, c.mdl);
        EXPECT_EQ(content.connectionLines, c.connections);
        EXPECT_EQ(content.otherSections, c.other);
        EXPECT_EQ(traces.Lines(), c.traces);
        // The folder is expected without its closing separator, so the size of Folder() less one
        // is taken: for /tmp/x/ with 7 characters, the first 6 of /tmp/x/s.ini give /tmp/x.
        EXPECT_EQ(content.folder, Name("s.ini").substr(0, Folder().size() - 1));
    }
}

// An empty name counts as a successful read of nothing, and it still clears what the content held
// before. A missing file is reported by an exception and not by a false result.
TEST_F(SessionFileTest, AnEmptyNameReadsNothingAndAMissingFileThrows) {
    SessionFileContent content;
    content.parameterFile = u"stale";
    FileReadState state;
    EXPECT_TRUE(ReadSessionFile(u"", content, state));
    EXPECT_EQ(content.parameterFile, u"");
    EXPECT_THROW(ReadSessionFile(Name("missing.ini"), content, state), FileException);
}

TEST_F(SessionFileTest, WritesTheLayoutAndReadsItBack) {
    SessionFileWrite write;
    // The last member is the kind, which picks the class name at the end of the line. NoFile, with
    // an empty file name and kind 1, gets no line, and the numbering closes up: Link is 0002 and
    // not 0003.
    write.dataSources = {{u"Base", u"base.mdb", 0},
                         {u"NoFile", u"", 1},
                         {u"Link", u"links/net", 2},
                         {u"Odd", u"odd.UDL", 3}};
    write.otherSections = u"\n[EXTRA]\nk = v\n";
    std::vector<std::u16string> saved;
    // Fails for Odd only. That failure is traced, yet the save as a whole succeeds and the line
    // for odd.UDL is still written.
    write.saveDataLink = [&](const SessionDataSource& source, std::u16string_view path) {
        saved.push_back(std::u16string(path));
        return source.name != u"Odd";
    };
    TraceRecorder traces;
    FileReadState state;
    ASSERT_TRUE(WriteSessionFileOfVersion(220, Folder(), u"plant", write, state));
    EXPECT_EQ(Bytes("plant.ini"), "VERSION = 220\r\n\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\n"
                                  "MDL = plant\r\n\r\n[CONNECTIONS]\r\n"
                                  "0001 = Base,base.mdb,cvDAOJetEngineDatabase\r\n"
                                  "0002 = Link,links/net,cvADOConnectionWithParameters\r\n"
                                  "0003 = Odd,odd.UDL,cvADOConnectionWithoutParameters\r\n"
                                  "\r\n[EXTRA]\r\nk = v\r\n\r\nEND\r\n");
    // The callback runs for kinds 2 and 3 but not for the database of kind 0. The extension is
    // added when missing, so links/net becomes links/net.udl, while odd.UDL is left as spelled
    // because the comparison ignores case.
    EXPECT_EQ(saved,
              (std::vector<std::u16string>{Folder() + u"links/net.udl", Folder() + u"odd.UDL"}));
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{{0, u"Can't save udl file : odd.UDL"}}));

    SessionFileContent content;
    ASSERT_TRUE(ReadSessionFile(Name("plant.ini"), content, state));
    EXPECT_EQ(content.modelFile, u"plant");
    EXPECT_EQ(content.connectionLines.size(), 3u);
    // In memory kept sections use bare line feeds although the file has CR LF; reading must
    // convert them back to the same text.
    EXPECT_EQ(content.otherSections, write.otherSections);
}

// Kept sections are read as logical lines: one made from a continuation may end in "\",
// in a blank, or hold "//", and must read back the same after every save (a kept header
// "[CONNECTIONS]" and a tab must not come back as the connections).
TEST_F(SessionFileTest, KeptLinesReadBackAfterEachSave) {
    // On disk the first kept line ends in two backslashes followed by an empty line: the second
    // backslash continues the line, the empty line adds nothing, and one backslash remains. In the
    // same way a/ joined to /b gives a//b, whose slashes are then text and not a comment, while
    // the real comment after d is dropped.
    WriteBytes("s.ini", "VERSION = 220\r\n[KEPT]\r\nends in \\\\\r\n\r\n\\\\\r\n\r\n"
                        "a/\\\r\n/b and c/\\\r\n/\\\r\n/d // comment\r\n"
                        "ends in a blank \\\r\n\r\n[CONNECTIONS]\t\\\r\n\r\nb\r\nEND\r\n");
    SessionFileContent content;
    FileReadState state;
    ASSERT_TRUE(ReadSessionFile(Name("s.ini"), content, state));
    ASSERT_TRUE(content.connectionLines.empty());
    const std::u16string kept = u"\n[KEPT]\nends in \\\n\\\na//b and c///d\nends in a blank \n"
                                u"\n[CONNECTIONS]\t\nb\n";
    ASSERT_EQ(content.otherSections, kept);
    // The second save starts from what the first one wrote and read back, so an escape that gains
    // or loses a character on each pass would show here. Both saves use one name, so the second
    // also writes over an existing file.
    for (int save = 1; save <= 2; ++save) {
        SessionFileWrite write;
        write.otherSections = content.otherSections;
        ASSERT_TRUE(WriteSessionFileOfVersion(220, Folder(), u"again", write, state));
        ASSERT_TRUE(ReadSessionFile(Name("again.ini"), content, state));
        EXPECT_EQ(content.otherSections, kept) << "save " << save;
        EXPECT_TRUE(content.connectionLines.empty()) << "save " << save;
    }
}

// Saving over a session file keeps what its user wrote: comments and blank lines where they
// stood, the connections' keys and spelling, and its line ends; only what changed is new.
TEST_F(SessionFileTest, WritingAgainKeepsWhatTheUserWrote) {
    // Uses bare line feeds, the key 0000 and blanks after the commas, none of which a newly
    // written file would have, so each shows whether the old text was kept.
    const std::string written = "VERSION = 220\n\n// The files, by base name.\n[FILES]\n"
                                "PAR = s\nCTX = s\nMDL = s\n\n// The database.\n"
                                "[CONNECTIONS]\n0000 = Plant, plant.db, cvDAOJetEngineDatabase\n"
                                "\nEND\n// after the end\n";
    // A source that did not change keeps its line byte for byte. A changed one keeps its key,
    // 0000, but is written again without blanks after the commas. An added one takes the next key,
    // 0001, directly after the last connection and before the blank line.
    const struct {
        const char* label;
        std::vector<SessionDataSource> sources;
        std::string expected;
    } cases[] = {
        {"unchanged", {{u"Plant", u"plant.db", 0}}, written},
        {"a source added",
         {{u"Plant", u"plant.db", 0}, {u"Spare", u"spare.db", 0}},
         "VERSION = 220\n\n// The files, by base name.\n[FILES]\nPAR = s\nCTX = s\nMDL = s\n\n"
         "// The database.\n[CONNECTIONS]\n0000 = Plant, plant.db, cvDAOJetEngineDatabase\n"
         "0001 = Spare,spare.db,cvDAOJetEngineDatabase\n\nEND\n// after the end\n"},
        {"a source's file changed",
         {{u"Plant", u"other.db", 0}},
         "VERSION = 220\n\n// The files, by base name.\n[FILES]\nPAR = s\nCTX = s\nMDL = s\n\n"
         "// The database.\n[CONNECTIONS]\n0000 = Plant,other.db,cvDAOJetEngineDatabase\n\nEND\n"
         "// after the end\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Puts the original text back, since the case before has saved over it.
        WriteBytes("s.ini", written);
        SessionFileWrite write;
        write.dataSources = c.sources;
        FileReadState state;
        ASSERT_TRUE(WriteSessionFileOfVersion(220, Folder(), u"s", write, state));
        EXPECT_EQ(Bytes("s.ini"), c.expected);
        SessionFileContent content;
        ASSERT_TRUE(ReadSessionFile(Name("s.ini"), content, state));
        EXPECT_EQ(content.connectionLines.size(), c.sources.size());
    }
    // A file that cannot be followed line by line (a continued line) is written afresh.
    WriteBytes("s.ini", "VERSION = 220\r\n// a\r\n[KEPT]\r\nab\\\r\ncd\r\nEND\r\n");
    FileReadState state;
    // The empty write holds no kept sections, so [KEPT] disappears together with the comment and
    // the plain CR LF layout is what remains.
    ASSERT_TRUE(WriteSessionFileOfVersion(220, Folder(), u"s", {}, state));
    EXPECT_EQ(Bytes("s.ini"), "VERSION = 220\r\n\r\n[FILES]\r\nPAR = s\r\nCTX = s\r\nMDL = s\r\n"
                              "\r\n[CONNECTIONS]\r\nEND\r\n");
}

// Asking for version 210 succeeds without creating a file, so a true result alone does not mean
// that something was written.
TEST_F(SessionFileTest, OnlyTheCurrentVersionIsWritten) {
    FileReadState state;
    EXPECT_TRUE(WriteSessionFileOfVersion(210, Folder(), u"old", {}, state));
    EXPECT_TRUE(Leaves().empty());
}

TEST_F(SessionFileTest, SavingKeepsOneGenerationOfBackups) {
    FileReadState state;
    ASSERT_TRUE(WriteSessionFileOfVersion(220, Folder(), u"s", {}, state));
    EXPECT_EQ(Leaves(), (std::vector<std::string>{"s.ini"}));
    WriteBytes("s.par", "par 1");
    WriteBytes("s.ctx", "ctx 1");
    ASSERT_TRUE(WriteSessionFileOfVersion(220, Folder(), u"s", {}, state));
    WriteBytes("s.ini", "ini 2");
    WriteBytes("s.par", "par 2");
    ASSERT_TRUE(WriteSessionFileOfVersion(220, Folder(), u"s", {}, state));
    // Only the file written again gets a backup, the one it replaced; the others stay.
    EXPECT_EQ(Leaves(), (std::vector<std::string>{"s.ctx", "s.ini", "s.ini.bak", "s.par"}));
    EXPECT_EQ(Bytes("s.ini.bak"), "ini 2");
    EXPECT_EQ(Bytes("s.par"), "par 2");
    EXPECT_FALSE(state.error);
}

// The read-only file is not the .ini that this call would write: a model or a backup of another
// file of the session is enough to stop the save before anything changes.
TEST_F(SessionFileTest, AReadOnlyFileOrBackupStopsTheSave) {
    const struct {
        const char* readOnly;
        const char16_t* message;
    } cases[] = {
        {"s.mdl", u"Session is read only\n Session not saved"},
        {"s.ctx.bak", u"Session backup is read only\n Session not saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readOnly);
        // Starts each case with an empty folder, so that the read-only file of the case before
        // cannot stop this save as well.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        WriteBytes("s.ini", "old ini");
        WriteBytes(c.readOnly, "kept");
        fs::permissions(dir_ / c.readOnly, fs::perms::owner_read);
        win::ScriptedUi ui;
        FileReadState state;
        EXPECT_FALSE(WriteSessionFileOfVersion(220, Folder(), u"s", {}, state));
        EXPECT_TRUE(state.error);
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_EQ(ui.Calls()[0].text, c.message);
        EXPECT_EQ(ui.Calls()[0].flags, win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL);
        EXPECT_EQ(Bytes("s.ini"), "old ini");
        // Just the two files written above remain, so a refused save leaves neither a temporary
        // file nor a backup.
        EXPECT_EQ(Leaves().size(), 2u);
    }
}

TEST_F(SessionFileTest, AFailedWriteOfTheIniGivesTheOldFilesBack) {
    WriteBytes("s.ini", "old ini");
    WriteBytes("s.par", "old par");
    WriteBytes("s.ini.bak", "older ini");
    win::ScriptedUi ui;
    FileReadState state;
    {
        // The disk object lives only in this block, so the files are read and compared after it is
        // gone.
        vesk::testing::FaultyDisk disk(10);
        EXPECT_FALSE(WriteSessionFileOfVersion(220, Folder(), u"s", {}, state));
    }
    EXPECT_TRUE(state.error);
    EXPECT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(Bytes("s.ini"), "old ini");
    EXPECT_EQ(Bytes("s.par"), "old par");
    // The backup that existed before must survive as well: a failed save may not use up the
    // previous generation.
    EXPECT_EQ(Bytes("s.ini.bak"), "older ini");
    EXPECT_EQ(Leaves(), (std::vector<std::string>{"s.ini", "s.ini.bak", "s.par"}));
}

TEST_F(SessionFileTest, ValuesThatWouldNotReadBackAreRefused) {
    // Each value would be read differently from how it was written: // starts a comment, a closing
    // backslash continues the line, null in any case reads as empty, a comma splits the fields of
    // a connection and a line feed ends the line. The session name is checked too because it is
    // written as the PAR, CTX and MDL values.
    const struct {
        const char16_t* name;
        SessionDataSource source;
        const char16_t* bad;
    } cases[] = {
        {u"a//b", {}, u"a//b"},
        {u"ends\\", {}, u"ends\\"},
        {u"null", {}, u"null"},
        {u"s", {u"Base", u"C:\\data\\", 0}, u"C:\\data\\"},
        {u"s", {u"Ba,se", u"b.mdb", 0}, u"Ba,se"},
        {u"s", {u"Base", u"two\nlines", 0}, u"two\nlines"},
    };
    for (const auto& c : cases) {
        WriteBytes("s.ini", "old ini");
        SessionFileWrite write;
        write.dataSources = {c.source};
        TraceRecorder traces;
        FileReadState state;
        EXPECT_FALSE(WriteSessionFileOfVersion(220, Folder(), c.name, write, state));
        EXPECT_TRUE(state.error);
        EXPECT_EQ(
            traces.Lines(),
            (std::vector<TraceLine>{
                {0, std::u16string(u"Session not saved, value can't be read back : ") + c.bad}}));
        // The refusal comes before any file is made, so the old session file is alone in the
        // folder.
        EXPECT_EQ(Leaves(), (std::vector<std::string>{"s.ini"}));
    }
}

// A save writes no data link outside the session's folder: the line naming one is kept as it
// stands and its file is left alone, named in the trace; inside the folder (a subfolder, an
// absolute name that leads there) the data link is written, and a database file elsewhere is
// only read.
TEST_F(SessionFileTest, DataLinksOutsideTheSessionFolderAreLeftAlone) {
    // The session lives in a subfolder, so escaped.udl beside it is a real file that a name
    // leading upwards could reach and overwrite.
    fs::create_directories(dir_ / "session" / "links");
    WriteBytes("escaped.udl", "theirs");
    const std::u16string folder = Name("session") + u"/";
    // Up, Abs and Back all lead to escaped.udl; Back climbs out only once its path is resolved, as
    // a/.. cancels and the second .. leaves the folder. AbsInside is absolute but stays inside,
    // and so does links/./net. Base is a database of kind 0, which has no data link to save.
    const SessionDataSource sources[] = {
        {u"First", u"first", 2},
        {u"Up", u"../escaped", 2},
        {u"Abs", Name("escaped"), 3},
        {u"Back", u"a/../../escaped", 3},
        {u"AbsInside", Name("session/inner"), 2},
        {u"Sub", u"links/./net", 2},
        {u"Base", u"../base.mdb", 0},
    };
    SessionFileWrite write;
    write.dataSources.assign(std::begin(sources), std::end(sources));
    std::vector<std::u16string> saved;
    // Really writes the file, so the untouched bytes of escaped.udl below show that no save
    // reached it.
    write.saveDataLink = [&](const SessionDataSource&, std::u16string_view path) {
        saved.push_back(std::u16string(path));
        return file::SaveFile(text::ToOsPath(path), "ours");
    };
    win::ScriptedUi ui;
    TraceRecorder traces;
    FileReadState state;
    // Leaving three data links alone is not a failure: the result is true, no error is set and no
    // message box appears.
    EXPECT_TRUE(WriteSessionFileOfVersion(220, folder, u"plant", write, state));
    EXPECT_FALSE(state.error);
    EXPECT_TRUE(ui.Calls().empty());
    EXPECT_EQ(saved,
              (std::vector<std::u16string>{folder + u"first.udl", Name("session/inner") + u".udl",
                                           folder + u"links/./net.udl"}));
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{
                                  {0, u"Can't save udl file : ../escaped"},
                                  {0, u"Can't save udl file : " + Name("escaped")},
                                  {0, u"Can't save udl file : a/../../escaped"},
                              }));
    EXPECT_EQ(Bytes("escaped.udl"), "theirs");
    const std::string ini = Bytes("session/plant.ini");
    const char* kinds[] = {"cvDAOJetEngineDatabase", "", "cvADOConnectionWithParameters",
                           "cvADOConnectionWithoutParameters"};
    // All seven sources keep their line, including the three whose data link was not saved. The
    // index by kind gives, for the second source, 0002 =
    // Up,../escaped,cvADOConnectionWithParameters. The fixed 000 prefix fits up to nine sources.
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        const std::string line = "000" + std::to_string(i + 1) + " = " +
                                 text::ToUtf8(sources[i].name) + "," +
                                 text::ToUtf8(sources[i].fileName) + "," + kinds[sources[i].kind];
        EXPECT_NE(ini.find(line + "\r\n"), std::string::npos) << line;
    }
}

// A missing folder on the way gives false and not an exception, and a name with no file behind it
// does not count as read only.
TEST_F(SessionFileTest, ExistenceAndReadOnlyTests) {
    WriteBytes("rw", "x");
    WriteBytes("ro", "x");
    fs::permissions(dir_ / "ro", fs::perms::owner_read);
    EXPECT_TRUE(FileExists(Name("rw")));
    EXPECT_FALSE(FileExists(Name("missing")));
    EXPECT_FALSE(FileExists(Name("missing/inside")));
    EXPECT_FALSE(IsFileReadOnly(Name("rw")));
    EXPECT_TRUE(IsFileReadOnly(Name("ro")));
    EXPECT_FALSE(IsFileReadOnly(Name("missing")));
}

} // namespace
} // namespace vesk::objectmodel
