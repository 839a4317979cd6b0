/*
 * Writes small packs from folders and from members made by hand, then reads them back through the
 * hpf calls, the listing and extraction functions and the packbuild program. The usual path is
 * MakeTree, PackCollectFolder, then PackWriteMembers into a .gob. Folders, packs and captured
 * output have relative names and land in the working directory, so each test uses names of its own
 * and clears a folder before filling it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/system/pack/pack.h"
#include "tools/packbuild/packwrite.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& sPath, const std::string& sText)
{
    fs::create_directories(sPath.parent_path());
    std::ofstream(sPath, std::ios::binary) << sText;
}

std::string ReadText(const fs::path& sPath)
{
    // A missing file reads as an empty string, so existence needs its own check.
    std::ifstream in(sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Packbuild(void)
{
    return std::string(TestBuildDir()) + "/packbuild";
}

// A small data tree as the build gathers it.
void MakeTree(const fs::path& sRoot)
{
    // Files left by an earlier run would otherwise be collected into the pack.
    fs::remove_all(sRoot);
    WriteText(sRoot / "Frontend" / "cricket.0.0.10.0.cdf", std::string(3000, '\x07'));
    WriteText(sRoot / "configs" / "oneday10.cfg", "Overs 10\n");
    WriteText(sRoot / "Camera" / "cricketcam.opt", "CameraName Default\n");
    WriteText(sRoot / "Empty.txt", "");
}

}  // namespace

TEST(PackBuild, ATreeBecomesAPackTheGameReads)
{
    MakeTree("tree");
    std::vector<S_PackMember> asMembers;
    std::string sError;
    ASSERT_TRUE(PackCollectFolder("tree", &asMembers, &sError)) << sError;
    ASSERT_TRUE(PackWriteMembers(asMembers, "tree.gob", &sError)) << sError;

    ASSERT_EQ(hpf_install("tree.gob"), 1);
    // The tree holds Frontend/cricket.0.0.10.0.cdf: the changed letter case shows that lookup
    // ignores case, and the path carries the data root, which the listed names leave out.
    S_HpfFile* psFile = hpf_open(PACK_DATA_ROOT "\\FRONTEND\\Cricket.0.0.10.0.CDF", "rb");
    ASSERT_NE(psFile, nullptr);
    std::vector<char> acData(4000);
    // The buffer is larger than the member, so the count returned is the member's own 3,000 bytes,
    // not the amount asked for.
    EXPECT_EQ(hpf_read(acData.data(), 1, acData.size(), psFile), 3000u);
    EXPECT_EQ(acData[2999], '\x07');
    hpf_close(psFile);
    EXPECT_EQ(hpf_exists(PACK_DATA_ROOT "\\configs\\oneday10.cfg"), 1);
    EXPECT_EQ(hpf_exists(PACK_DATA_ROOT "\\Empty.txt"), 1);
    hpf_shutdown();

    // Members start on 2,048-byte boundaries, in the order of their lower-cased names.
    S_PackListing sListing;
    ASSERT_TRUE(PackReadListing("tree.gob", &sListing, &sError)) << sError;
    std::vector<std::string> asNames;
    for (const auto& sItem : sListing.asEntries) {
        asNames.push_back(sItem.sName);
        EXPECT_EQ(sItem.sEntry.uOffset % kPackMemberAlignment, 0u) << sItem.sName;
    }
    // By raw bytes the capital E and F would sort before the small c of configs; lower-cased, the
    // order is camera, configs, empty, frontend.
    EXPECT_EQ(asNames, (std::vector<std::string>{"\\Camera\\cricketcam.opt", "\\configs\\oneday10.cfg",
                                                 "\\Empty.txt", "\\Frontend\\cricket.0.0.10.0.cdf"}));
}

TEST(PackBuild, TheSameFilesAlwaysGiveTheSameBytes)
{
    MakeTree("first");
    // The same files, made in another order and at another time.
    fs::remove_all("second");
    WriteText("second/Empty.txt", "");
    WriteText("second/Camera/cricketcam.opt", "CameraName Default\n");
    WriteText("second/configs/oneday10.cfg", "Overs 10\n");
    WriteText("second/Frontend/cricket.0.0.10.0.cdf", std::string(3000, '\x07'));
    for (const char* pszTree : {"first", "second"}) {
        std::vector<S_PackMember> asMembers;
        std::string sError;
        ASSERT_TRUE(PackCollectFolder(pszTree, &asMembers, &sError)) << sError;
        ASSERT_TRUE(PackWriteMembers(asMembers, std::string(pszTree) + ".gob", &sError)) << sError;
    }
    EXPECT_EQ(ReadText("first.gob"), ReadText("second.gob"));
}

TEST(PackBuild, RefusesNamesTheGameCouldNotTellApartOrReach)
{
    std::string sError;
    EXPECT_FALSE(PackWriteMembers({{"\\Data\\A.txt", {}}, {"\\data\\a.TXT", {}}}, "bad.gob", &sError));
    EXPECT_NE(sError.find("letter case"), std::string::npos) << sError;
    EXPECT_FALSE(PackWriteMembers({{"noslash.txt", {}}}, "bad.gob", &sError));
    // The backslash plus kPackPathBytes letters makes a name one byte longer than kPackPathBytes.
    EXPECT_FALSE(PackWriteMembers({{"\\" + std::string(kPackPathBytes, 'x'), {}}}, "bad.gob", &sError));
    EXPECT_FALSE(fs::exists("bad.gob"));
}

TEST(PackBuild, ExtractRestoresTheTreeAndKeepsNamesInsideTheFolder)
{
    MakeTree("source");
    std::vector<S_PackMember> asMembers;
    std::string sError;
    ASSERT_TRUE(PackCollectFolder("source", &asMembers, &sError)) << sError;
    // A hostile name: extraction must not climb out of its folder.
    asMembers.push_back({"\\..\\escaped.txt", {'x'}});
    // Writing accepts the climbing name; it is extraction that keeps it inside the folder.
    ASSERT_TRUE(PackWriteMembers(asMembers, "source.gob", &sError)) << sError;

    S_PackListing sListing;
    ASSERT_TRUE(PackReadListing("source.gob", &sListing, &sError)) << sError;
    fs::remove_all("out");
    ASSERT_TRUE(PackExtractAll(sListing, "out/inner", &sError)) << sError;
    EXPECT_EQ(ReadText("out/inner/Frontend/cricket.0.0.10.0.cdf"), std::string(3000, '\x07'));
    EXPECT_EQ(ReadText("out/inner/configs/oneday10.cfg"), "Overs 10\n");
    EXPECT_TRUE(fs::exists("out/inner/Empty.txt"));
    EXPECT_FALSE(fs::exists("out/escaped.txt"));
    uint8_t aucDigest[kMd5DigestBytes];
    // The member is not dropped: it is written under the hex of its path digest, taken over the
    // data root plus the name, with .bin added.
    PackPathDigest(PACK_DATA_ROOT "\\..\\escaped.txt", aucDigest);
    EXPECT_EQ(ReadText(fs::path("out/inner") / (PackDigestHex(aucDigest) + ".bin")), "x");

    // A key fails on a parent, dot or empty component, a trailing backslash, a forward slash, or
    // nothing after the first backslash.
    for (const char* pszKey : {"\\a\\..\\b", "\\.\\b", "\\a\\\\b", "\\a\\", "\\a/b", "\\"})
        EXPECT_FALSE(PackKeyIsSafe(pszKey)) << pszKey;
    EXPECT_TRUE(PackKeyIsSafe("\\Frontend\\x.cdf"));
}

TEST(PackBuild, ListingAPackWithoutNamesShowsDigests)
{
    // A pack made by hand: one entry, no names in the gap.
    std::vector<uint8_t> aucPack(4 + 24 + 2048, 0);
    uint8_t aucDigest[kMd5DigestBytes];
    PackPathDigest(PACK_DATA_ROOT "\\x.bin", aucDigest);
    // The 24-byte entry starts at byte 4: a 16-byte digest, then the offset at entry byte 16 and
    // the size at entry byte 20, low byte first.
    memcpy(&aucPack[4], aucDigest, kMd5DigestBytes);
    aucPack[4 + 20] = 4;  // size 4 at offset 0
    aucPack[28 + 4] = 1;  // count 1, gap 0
    std::ofstream("bare.gob", std::ios::binary).write((const char*)aucPack.data(), aucPack.size());
    S_PackListing sListing;
    std::string sError;
    ASSERT_TRUE(PackReadListing("bare.gob", &sListing, &sError)) << sError;
    ASSERT_EQ(sListing.asEntries.size(), 1u);
    // A digest cannot be turned back into a path, so the name stays empty.
    EXPECT_EQ(sListing.asEntries[0].sName, "");

    // Entry byte 17 is the second byte of the offset, so 0xff there gives 255 * 256 = 65,280,
    // while the whole file has only 2,076 bytes.
    aucPack[4 + 17] = 0xff;  // offset 65,280: the member now lies beyond the end
    std::ofstream("bare.gob", std::ios::binary).write((const char*)aucPack.data(), aucPack.size());
    EXPECT_FALSE(PackReadListing("bare.gob", &sListing, &sError));
}

TEST(PackBuild, TheProgramBuildsListsAndExtracts)
{
    MakeTree("prog");
    const std::string sTool = Packbuild();
    // std::system returns a wait status; WEXITSTATUS takes the program's exit code out of it.
    EXPECT_EQ(WEXITSTATUS(std::system((sTool + " > usage.txt 2>&1").c_str())), 2);
    EXPECT_EQ(ReadText("usage.txt").rfind("usage: packbuild ", 0), 0u);
    ASSERT_EQ(std::system((sTool + " build prog prog.gob").c_str()), 0);
    ASSERT_EQ(std::system((sTool + " list prog.gob > list.txt").c_str()), 0);
    const std::string sList = ReadText("list.txt");
    // The leading space and the closing newline pin the whole size and the end of the name; a size
    // of 13000 would not match.
    EXPECT_NE(sList.find(" 3000 \\Frontend\\cricket.0.0.10.0.cdf\n"), std::string::npos) << sList;
    fs::remove_all("prog-out");
    ASSERT_EQ(std::system((sTool + " extract prog.gob prog-out").c_str()), 0);
    EXPECT_EQ(ReadText("prog-out/configs/oneday10.cfg"), "Overs 10\n");
    EXPECT_NE(std::system((sTool + " list missing.gob 2> /dev/null").c_str()), 0);
}
