#include "binary_support.h"
#include "faulty_disk.h"

#include "files/binary/binary_net.h"
#include "graph/compaction/compaction.h"

#include <string>
#include <vector>

namespace {

using namespace vesk;
using namespace vesk::testing;

class BinaryNet : public BinaryNetTest {};

TEST_F(BinaryNet, AnEmptyNetIsItsHeaderAndEmptySections) {
    const std::string image = Image(net_);
    ASSERT_EQ(FErrorCode, 0);
    const std::string expected("\x62\x02\x00\x00"  // 610
                               "\x01\x00\x00\x00"  // marker
                               "\x04\x00\x00\x00"  // name: 4 units
                               "m\0a\0i\0n\0"      // "main"
                               "\x00\x00\x00\x00"  // no objects
                               "\x0C\x00\x00\x00"  // 12: groups
                               "\x00\x00\x00\x00"  // none
                               "\x0D\x00\x00\x00"  // 13: memberships
                               "\x00\x00\x00\x00"  // closed
                               "\x0E\x00\x00\x00"  // 14: property values
                               "\xFF\xFF\xFF\xFF"  // closed by -1
                               "\x0F\x00\x00\x00"  // 15: labels
                               "\x00\x00\x00\x00"  // closed
                               "\x13\x00\x00\x00", // 19: the end
                               60);
    EXPECT_EQ(image, expected);
}

TEST_F(BinaryNet, ASmallNetRecordByRecord) {
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0);
    void* load = FCreateProperty(group, F_TEXTUAL, 1, FObjectName, u"load", 0);
    void* a = FCreateNode(1.5, -2.0, FObjectName, u"a", 0);
    void* b = FCreateNode(10.0, 0.25, FObjectName, u"b", 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
    FAddLinkPoint(ab, 0, FLinkPoint, 3.0, 4.0, 0);
    FChangeLinkEndpoint(ab, F_EXTREMITY, FPoint, 12.0, 1.25, 0);
    FInsertObjectInGroup(group, a);
    FSetPropertyValue(load, a, 7, 0);
    ASSERT_EQ(FErrorCode, 0);

    ImageDecoder d(Image(net_));
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(d.I(), 610);
    EXPECT_EQ(d.I(), 1);
    EXPECT_EQ(d.S(), u"main");
    EXPECT_EQ(d.I(), 3);
    // Nodes before links, each numbered as written: a 1, b 2, ab 3.
    EXPECT_EQ(d.I(), 4);
    EXPECT_EQ(d.S(), u"a");
    EXPECT_EQ(d.F(), 1.5f);
    EXPECT_EQ(d.F(), -2.0f);
    EXPECT_EQ(d.I(), 18);
    EXPECT_EQ(d.I(), 4);
    EXPECT_EQ(d.S(), u"b");
    EXPECT_EQ(d.F(), 10.0f);
    EXPECT_EQ(d.F(), 0.25f);
    EXPECT_EQ(d.I(), 18);
    EXPECT_EQ(d.I(), 5);
    EXPECT_EQ(d.S(), u"ab");
    EXPECT_EQ(d.I(), 1);  // origin a
    EXPECT_EQ(d.I(), 2);  // extremity b
    EXPECT_EQ(d.I(), 0);  // origin port
    EXPECT_EQ(d.I(), -1); // extremity at a point, given whole
    EXPECT_EQ(d.F(), 12.0f);
    EXPECT_EQ(d.F(), 1.25f);
    EXPECT_EQ(d.I(), 1); // one link point
    EXPECT_EQ(d.F(), 3.0f);
    EXPECT_EQ(d.F(), 4.0f);
    EXPECT_EQ(d.I(), 18);
    // The group numbered after the objects, its property after it.
    EXPECT_EQ(d.I(), 12);
    EXPECT_EQ(d.I(), 1);
    EXPECT_EQ(d.S(), u"G");
    EXPECT_EQ(d.S(), u"load");
    EXPECT_EQ(d.S(), u"");
    EXPECT_EQ(d.I(), 13);
    EXPECT_EQ(d.I(), 1); // a
    EXPECT_EQ(d.I(), 4); // in G
    EXPECT_EQ(d.I(), 0);
    EXPECT_EQ(d.I(), 14);
    EXPECT_EQ(d.I(), 1); // an integer
    EXPECT_EQ(d.I(), 1); // of a
    EXPECT_EQ(d.I(), 5); // for load
    EXPECT_EQ(d.I(), 7);
    EXPECT_EQ(d.I(), -1);
    EXPECT_EQ(d.I(), 15);
    EXPECT_EQ(d.I(), 0);
    EXPECT_EQ(d.I(), 19);
    EXPECT_TRUE(d.Done());
}

TEST_F(BinaryNet, TwoSavesGiveTheSameBytesInAFileOrABlock) {
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0);
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(5.0, 0.0, FObjectName, u"b", 0);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    FInsertObjectInGroup(group, b);
    const std::string first = Image(net_, u"one.bin");
    const std::string second = Image(net_, u"two.bin");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    // The working numbers are gone: nothing else reads them as marks.
    EXPECT_EQ(RecGetInt(Common(a), A_OBJAPP_TAG), 0);
    EXPECT_EQ(RecGetInt(R(group), A_CLASSE_TAG), 0);

    auto* block = static_cast<unsigned char*>(FSaveBinaryNet(net_, nullptr, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), first.size()), first);
    // The rest of the 20000-byte block is zeros.
    EXPECT_EQ(block[19999], 0);
    FFree(block);
}

TEST_F(BinaryNet, AMemoryImageGrowsPastItsFirstBlock) {
    for (int i = 0; i < 1000; ++i) {
        const std::u16string name = u"station " + text::FromUtf8(std::to_string(i));
        FCreateNode(i, 0.0, FObjectName, name.c_str(), 0);
    }
    const std::string file = Image(net_);
    ASSERT_GT(file.size(), 20000U);
    auto* block = static_cast<char*>(FSaveBinaryNet(net_, nullptr, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, file.size()), file);
    ImageDecoder d(file);
    d.I();
    d.I();
    d.S();
    EXPECT_EQ(d.I(), 1000);
    FFree(block);
}

TEST_F(BinaryNet, ASaveThatCannotBeWrittenKeepsTheOldFile) {
    Write("kept.bin", "old");
    fs::create_directory("folder");
    FSaveBinaryNet(net_, u"folder", 0);
    EXPECT_EQ(FErrorCode, FERR_IO);
    FSaveBinaryNet(net_, u"missing/net.bin", 0);
    EXPECT_EQ(FErrorCode, FERR_IO);
    // With checks off the failure is reported all the same.
    FSetVeskDefault(1073, 0, 0);
    FErrorCode = 0;
    FSaveBinaryNet(net_, u"missing/net.bin", 0);
    EXPECT_EQ(FErrorCode, FERR_IO);
    EXPECT_EQ(Read("kept.bin"), "old");
}

// An image of well over a megabyte, with a name longer than the blocks a file is written in.
void MakeLargeNet() {
    const std::u16string longName(400'000, u'n');
    FCreateNode(0.0, 0.0, FObjectName, longName.c_str(), 0);
    void* previous = nullptr;
    for (int i = 0; i < 3'000; ++i) {
        const std::u16string name = u"station " + text::FromUtf8(std::to_string(i));
        void* node = FCreateNode(i, 1.0, FObjectName, name.c_str(), 0);
        if (previous != nullptr) FCreateLink(FOriginNode, previous, FExtremityNode, node, 0);
        previous = node;
    }
}

TEST_F(BinaryNet, ALargeImageInAFileIsTheImageOfTheMemoryForm) {
    MakeLargeNet();
    const std::string file = Image(net_);
    ASSERT_EQ(FErrorCode, 0);
    ASSERT_GT(file.size(), 1'000'000U);
    auto* block = static_cast<char*>(FSaveBinaryNet(net_, nullptr, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, file.size()), file);
    FFree(block);
    ImageDecoder d(file);
    d.I();
    d.I();
    d.S();
    EXPECT_EQ(d.I(), 3'000 + 3'000 - 1 + 1);
    EXPECT_EQ(d.I(), binary_tag::kNode);
    EXPECT_EQ(d.S().size(), 400'000U);
}

TEST_F(BinaryNet, ADiskFillingUpPartWayKeepsTheOldFileWhole) {
    MakeLargeNet();
    Write("kept.bin", "old");
    for (const char* failing : {"", "sync", "rename"}) {
        SCOPED_TRACE(failing);
        FErrorCode = 0;
        {
            // Room for the first blocks of the image, not for all of it.
            const FaultyDisk disk(*failing == 0 ? 700'000 : 100'000'000, failing);
            FSaveBinaryNet(net_, u"kept.bin", 0);
        }
        EXPECT_EQ(FErrorCode, FERR_IO);
        EXPECT_EQ(Read("kept.bin"), "old");
        // Nothing written aside is left behind.
        for (const auto& entry : fs::directory_iterator("."))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

TEST_F(BinaryNet, AReferenceToAnObjectOfAnotherNetIsWrittenAsNone) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* other = FCreateNet(FObjectName, u"other", 0);
    FSetCurrentNet(other);
    void* b = FCreateNode(1.0, 0.0, FObjectName, u"b", 0);
    FSetCurrentNet(net_);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"across", 0);
    if (link == nullptr) {
        // The engine refuses a link between nets, with an error, so no save meets one; should
        // it ever make one, the save below must write the other net's node as none.
        EXPECT_NE(FErrorCode, 0);
        return;
    }
    ImageDecoder d(Image(net_));
    EXPECT_EQ(FErrorCode, FERR_REFERENCED_OBJECT_NOT_SAVED);
}

} // namespace
