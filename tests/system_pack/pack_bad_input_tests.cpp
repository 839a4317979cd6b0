// Packs are untrusted: damaged trailers and indexes must make the install fail cleanly,
// and a member that cannot be read whole must leave nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/system/pack/pack.h"
#include "tests/support/log_capture.h"
#include "tools/packbuild/packwrite.h"

namespace {

void PutLe32(std::vector<uint8_t>* paucPack, size_t uAt, uint32_t u)
{
    for (int i = 0; i < 4; ++i)
        (*paucPack)[uAt + i] = (uint8_t)(u >> (8 * i));
}

void WriteFile(const std::string& sPath, const std::vector<uint8_t>& aucBytes)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    if (!aucBytes.empty()) {
        ASSERT_EQ(fwrite(aucBytes.data(), 1, aucBytes.size(), pFile), aucBytes.size());
    }
    fclose(pFile);
}

// A sound pack of one member, "\a.txt" = "hello", as raw bytes to damage: the member at 0
// (padded to 2,048), its entry at 2,048, no gap, the trailer at 2,072.
std::vector<uint8_t> SoundPack()
{
    std::vector<uint8_t> aucPack(2048 + 24 + 2048, 0);
    memcpy(aucPack.data(), "hello", 5);
    uint8_t aucDigest[kMd5DigestBytes];
    PackPathDigest(PACK_DATA_ROOT "\\a.txt", aucDigest);
    memcpy(&aucPack[2048], aucDigest, kMd5DigestBytes);
    PutLe32(&aucPack, 2048 + 16, 0);
    PutLe32(&aucPack, 2048 + 20, 5);
    PutLe32(&aucPack, 2072 + 4, 1);
    PutLe32(&aucPack, 2072 + 8, 0);
    return aucPack;
}

constexpr size_t kEntry = 2048;
constexpr size_t kTrailer = 2072;

}  // namespace

TEST(PackBadInput, TheSoundPackOpens)
{
    WriteFile("sound.gob", SoundPack());
    ASSERT_EQ(hpf_install("sound.gob"), 1);
    S_HpfFile* psFile = hpf_open(PACK_DATA_ROOT "\\A.TXT", "rb");
    ASSERT_NE(psFile, nullptr);
    char acText[8] = {};
    EXPECT_EQ(hpf_read(acText, 1, 8, psFile), 5u);
    EXPECT_STREQ(acText, "hello");
    hpf_close(psFile);
    hpf_shutdown();
}

TEST(PackBadInput, DamagedTrailersAndIndexesFailTheInstall)
{
    struct Case {
        const char* pszWhat;
        std::vector<uint8_t> aucPack;
        const char* pszLogStart;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than a trailer", std::vector<uint8_t>(100, 0), "hpf_install(): "});
    cases.push_back({"empty file", {}, "hpf_install(): "});
    {
        std::vector<uint8_t> p = SoundPack();
        PutLe32(&p, kTrailer + 4, 0xFFFFFFFFu);
        cases.push_back({"count far too large", p, "hpf_install(): An index of 4294967295 entries"});
    }
    {
        std::vector<uint8_t> p = SoundPack();
        PutLe32(&p, kTrailer + 4, 87);  // 87 x 24 = 2,088 > 2,072 bytes before the trailer
        cases.push_back({"count one entry too large", p, "hpf_install(): An index of 87 entries"});
    }
    {
        std::vector<uint8_t> p = SoundPack();
        PutLe32(&p, kTrailer + 8, 0xFFFFFFF0u);
        cases.push_back({"gap far too large", p, "hpf_install(): An index of 1 entries and a gap of"});
    }
    {
        std::vector<uint8_t> p = SoundPack();
        PutLe32(&p, kTrailer + 8, 2049);
        cases.push_back({"gap one byte too large", p, "hpf_install(): An index of 1 entries"});
    }
    {
        std::vector<uint8_t> p = SoundPack();
        PutLe32(&p, kEntry + 16, 4116);  // 4,116 + 5 passes the 4,120 bytes by one
        cases.push_back({"member beyond the end", p, "hpf_install(): Entry 0 (offset 4116, size 5)"});
    }
    {
        std::vector<uint8_t> p = SoundPack();
        PutLe32(&p, kEntry + 20, 0x7FFFFFFFu);
        cases.push_back({"member size beyond the end", p, "hpf_install(): Entry 0 "});
    }
    {
        std::vector<uint8_t> p = SoundPack();
        PutLe32(&p, kEntry + 16, 0xFFFFFFF0u);
        PutLe32(&p, kEntry + 20, 0x20u);
        cases.push_back({"offset and size wrap around 32 bits", p, "hpf_install(): Entry 0 "});
    }
    for (size_t uKept : {4000u, 3000u, 2100u}) {
        std::vector<uint8_t> p = SoundPack();
        p.resize(uKept);  // cut short: the last bytes are member padding and read as an empty index
        cases.push_back({"cut short", p, "hpf_install(): bad.gob is damaged: an empty index behind "});
    }

    for (const Case& c : cases) {
        LogCapture log;
        ASSERT_TRUE(log.Listening());
        WriteFile("bad.gob", c.aucPack);
        EXPECT_EQ(hpf_install("bad.gob"), 0) << c.pszWhat;
        std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u) << c.pszWhat;
        EXPECT_EQ(lines[0].rfind(c.pszLogStart, 0), 0u) << c.pszWhat << ": " << lines[0];
        // Over an empty index every look-up fails with the usual line.
        EXPECT_EQ(hpf_exists(PACK_DATA_ROOT "\\a.txt"), 0) << c.pszWhat;
        EXPECT_EQ(hpf_open(PACK_DATA_ROOT "\\a.txt", "rb"), nullptr) << c.pszWhat;
        lines = log.Take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "hpf_open(): Unable to locate file " PACK_DATA_ROOT "\\a.txt in gob file.\n");
        hpf_shutdown();
    }
}

TEST(PackBadInput, AMissingPackLeavesAnEmptyIndex)
{
    LogCapture log;
    EXPECT_EQ(hpf_install("no-such-folder\\cricket_pc.gob"), 0);
    EXPECT_EQ(hpf_install(nullptr), 0);
    EXPECT_EQ(log.Take().size(), 2u);
    EXPECT_EQ(hpf_exists(PACK_DATA_ROOT "\\a.txt"), 0);
    hpf_shutdown();
}

TEST(PackBadInput, PackPathsUseBackslashes)
{
    std::filesystem::create_directories("Data");
    WriteFile("Data/sound.gob", SoundPack());
    EXPECT_EQ(hpf_install("Data\\sound.gob"), 1);
    EXPECT_EQ(hpf_exists(PACK_DATA_ROOT "\\a.txt"), 1);
    hpf_shutdown();
}

TEST(PackBadInput, AnEmptyIndexIsAValidPack)
{
    std::vector<uint8_t> aucPack(2048, 0);
    WriteFile("empty.gob", aucPack);
    EXPECT_EQ(hpf_install("empty.gob"), 1);
    EXPECT_EQ(hpf_find(PACK_DATA_ROOT "\\a.txt"), -1);
    hpf_shutdown();
}

TEST(PackBadInput, AShortMemberReadFailsTheLoadAndFreesItsBuffer)
{
    // A large member, so that no buffered byte of the trailer covers it.
    std::vector<S_PackMember> asMembers = {{"\\big.bin", std::vector<uint8_t>(200000, 'x')}};
    std::string sError;
    ASSERT_TRUE(PackWriteMembers(asMembers, "short.gob", &sError)) << sError;
    ASSERT_EQ(hpf_install("short.gob"), 1);
    // The pack shrinks under us after its index was read.
    std::filesystem::resize_file("short.gob", 100000);

    LogCapture log;
    S_HpfFile* psFile = hpf_open(PACK_DATA_ROOT "\\big.bin", "rb");
    ASSERT_NE(psFile, nullptr);
    std::vector<uint8_t> aucOut(200000);
    EXPECT_EQ(hpf_read(aucOut.data(), 1, aucOut.size(), psFile), 0u);
    EXPECT_EQ(hpf_eof(psFile), 1);
    EXPECT_EQ(psFile->uLoaded, 0u);
    EXPECT_EQ(psFile->pucBuffer, nullptr);
    char szLine[16];
    EXPECT_EQ(hpf_gets(szLine, sizeof(szLine), psFile), nullptr);
    EXPECT_EQ(hpf_seek(psFile, 0, 0), -1);
    EXPECT_EQ(hpf_tell(psFile), 0);
    const std::vector<std::string> lines = log.Take();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "hpf_load(): Short read of " PACK_DATA_ROOT "\\big.bin (100000 of 200000 bytes)\n");
    EXPECT_EQ(hpf_close(psFile), -1);

    // Extraction and the caller's-buffer path fail the same way, without writing anything.
    FILE* pOut = tmpfile();
    EXPECT_EQ(hpf_extract(PACK_DATA_ROOT "\\big.bin", pOut), 0);
    EXPECT_EQ(ftell(pOut), 0);
    fclose(pOut);
    hpf_shutdown();
}

// The pack the settings name may be anything on disk: a FIFO or a folder fails the install at
// once with the line that names it, instead of an open that waits for ever for a writer.
TEST(PackBadInput, APackThatIsNoFileFailsTheInstallAtOnce)
{
    std::filesystem::remove_all("odd packs");
    std::filesystem::create_directories("odd packs/folder.gob");
    ASSERT_EQ(mkfifo("odd packs/fifo.gob", 0600), 0);
    for (const char* pszPack : {"odd packs\\fifo.gob", "odd packs\\folder.gob"}) {
        LogCapture log;
        alarm(20);  // an install that waited would end the program here
        EXPECT_EQ(hpf_install(pszPack), 0) << pszPack;
        alarm(0);
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u) << pszPack;
        EXPECT_EQ(lines[0], std::string("hpf_install(): Unable to open ") + pszPack + "\n");
        EXPECT_EQ(hpf_exists(PACK_DATA_ROOT "\\a.txt"), 0);
    }
    hpf_shutdown();
}
