/*
 * Checks the life of the object model library: started on loading, stopped, and started again with
 * or without a folder of translated texts. It also covers the class registrations that follow this
 * state and the parser of text files. The started state is shared by the whole process, so each
 * test that stops the library must start it again with its own texts before the next one runs.
 */
#include "cvo/data_source.h"
#include "cvo/errors.h"
#include "cvo/library.h"
#include "cvo/values.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "string_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace vesk;
using namespace vesk::cvo;
using vesk::com::Ptr;

TEST(Library, StartsWhenLoadedWithItsOwnTexts) {
    ASSERT_TRUE(IsStarted());
    EXPECT_EQ(LoadString(193), u"Generate Document From Mendrel Selection Set");
    EXPECT_EQ(LoadString(1237), u"Session not open");
    EXPECT_EQ(LoadString(1314), u"Delete document");
    // An id without a text, even a negative one, gives an empty string.
    EXPECT_EQ(LoadString(5000), u"");
    EXPECT_EQ(LoadString(-3), u"");
    const std::u16string folder = ModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), u'/');
    // CVO22's own folder, where its translations lie, not that of the runtime below it.
    EXPECT_TRUE(std::filesystem::exists(text::ToUtf8(folder) + "libCVO22.so"))
        << text::ToUtf8(folder);
}

class Translated : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("cvo_translated_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // Binary mode keeps the CRLF ending as written. The line without a tab and the id 70000
        // are there to show that bad lines do not spoil the good ones.
        std::ofstream(folder_ / kTranslationFile, std::ios::binary)
            << "# translated texts\n"
               "193\tDocument depuis la s\xC3\xA9lection\r\n"
               "1237\tSession non ouverte\n"
               "198\tline\\none\\ttab\\\\\n"
               "not a line\n"
               "70000\ttoo large\n";
        // Starting a running library only answers S_FALSE, so it has to be stopped first.
        Stop();
        ASSERT_EQ(Start(folder_), com::S_OK);
    }
    void TearDown() override {
        Stop();
        // Started without a folder, so later tests see the library's own texts again.
        Start();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(Translated, TranslationsServeHostsButNeverErrorDescriptions) {
    EXPECT_EQ(LoadString(193), u"Document depuis la sélection");
    EXPECT_EQ(LoadString(198), u"line\none\ttab\\");
    EXPECT_EQ(LoadString(199), u"Cancel") << "a text the file lacks stays the library's own";
    EXPECT_EQ(LoadString(1237), u"Session non ouverte");
    EXPECT_EQ(ModuleFolder(), text::FromUtf8(folder_.generic_string()) + u"/");
    ASSERT_EQ(Start(folder_), com::S_FALSE);
}

TEST(Library, StopRevokesTheClassesAndStartRegistersThemAgain) {
    Stop();
    EXPECT_FALSE(com::Create<ICvPoint>(u"CVO.CvPoint"));
    // The library's own texts can still be read while its classes are revoked.
    EXPECT_EQ(LoadString(1237), u"Session not open");
    ASSERT_EQ(Start(), com::S_OK);
    EXPECT_TRUE(com::Create<ICvPoint>(u"CVO.CvPoint"));
}

// A data source made by class name belongs to no entry until a host hands
// one out: every member but its key reports that no source has its key.
TEST(Library, DataSourcesAreMadeByClassName) {
    for (const char16_t* name : {u"CVO.CvDataSource", u"CVO.CvDataSource.2.2"}) {
        auto source = com::Create<ICvDataSource>(name);
        ASSERT_TRUE(source) << text::ToUtf8(name);
        // The marker shows that the call really writes an empty key and does not leave the text
        // untouched.
        std::u16string key = u"unset";
        EXPECT_EQ(source->GetKeyName(&key), com::S_OK);
        EXPECT_EQ(key, u"");
        std::u16string text;
        EXPECT_EQ(source->GetName(&text), MessageResult(1243));
        EXPECT_EQ(source->Change(nullptr, 2), MessageResult(1243));
    }
}

TEST(StringFile, ReadsUtf16AndCutsLongTexts) {
    // The FF FE mark announces little-endian UTF-16, so the loop writes the low byte first: é goes
    // out as E9 00. The second text has 2000 characters and no line end, and is cut to
    // kMaxTextLength.
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : std::u16string(u"7\t\u00E9t\u00E9\n8\t") + std::u16string(2000, u'x')) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    const StringTable table = ParseStringFile(bytes);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(7), u"été");
    EXPECT_EQ(table.at(8).size(), kMaxTextLength);
    // An empty id and one with trailing letters, such as 12x, both drop their line.
    EXPECT_TRUE(ParseStringFile("\t1\n12x\tno\n").empty());
}

} // namespace
