// The sound pack builder: the layout by sectors, the table's source, the WAV sources it
// takes and refuses, the stand-in sounds, and the same bytes on every build from the same
// sources.
#include "tests/sound_pack/pack_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/short_form.h"
#include "tests/support/test_paths.h"
#include "tools/soundpack/soundpack.h"

using namespace packtest;

namespace {

std::vector<uint8_t> ReadAll(const std::string& sFile)
{
    std::ifstream in(sFile, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SoundPackBuilder, EachSoundStartsAtTheFirstSectorAfterTheOneBefore)
{
    std::vector<std::vector<uint8_t>> aaucSounds = {
        std::vector<uint8_t>(1, 1), std::vector<uint8_t>(2048, 2), std::vector<uint8_t>(2049, 3),
        std::vector<uint8_t>(100, 4)};
    std::vector<uint8_t> aucPack;
    std::vector<S_SoundPackRow> asRows;
    SoundPackLayout(aaucSounds, &aucPack, &asRows);
    ASSERT_EQ(asRows.size(), 4u);
    const uint32_t auSectors[] = {0, 1, 2, 4};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(asRows[i].uSector, auSectors[i]) << i;
        EXPECT_EQ(asRows[i].uOffset, auSectors[i] * 2048) << i;
        EXPECT_EQ(asRows[i].uSize, aaucSounds[i].size()) << i;
        EXPECT_EQ(memcmp(&aucPack[asRows[i].uOffset], aaucSounds[i].data(), aaucSounds[i].size()), 0) << i;
    }
    EXPECT_EQ(aucPack.size(), 5u * 2048);
    // The filler is zeros.
    EXPECT_EQ(aucPack[1], 0);
    EXPECT_EQ(aucPack[4 * 2048 + 100], 0);
    EXPECT_EQ(aucPack.back(), 0);

    const std::string sTable = SoundPackTableSource(asRows);
    EXPECT_NE(sTable.find("const S_SoundFileInf g_asSoundFileTable[kSoundFileCount] = {"), std::string::npos);
    EXPECT_NE(sTable.find("{\"\\\\England\\\\AwayBat\\\\APPEAL1.OGG\", 44100, 0, 0, 0, 1, 0, 0},"), std::string::npos);
    EXPECT_NE(sTable.find("{\"\\\\England\\\\AwayBat\\\\APPEAL4.OGG\", 44100, 0, 3, 4, 100, 8192, 0},"), std::string::npos);
}

TEST(SoundPackBuilder, WavSourcesArePcmWithThe44ByteHeaderOnly)
{
    S_SoundSource sSource;
    std::string sError;
    const std::vector<uint8_t> aucMono = Wav({100, -200, 300}, 1, 22050);
    ASSERT_TRUE(SoundSourceFromWav(aucMono.data(), aucMono.size(), &sSource, &sError)) << sError;
    EXPECT_EQ(sSource.uRate, 22050u);
    EXPECT_EQ(sSource.iChannels, 1);
    EXPECT_EQ(sSource.aSamples, (std::vector<int16_t>{100, -200, 300}));

    // 8-bit stereo: unsigned bytes become 16-bit samples.
    std::vector<uint8_t> aucEight(44 + 4);
    memcpy(aucEight.data(), aucMono.data(), 44);
    aucEight[4] = 40;                       // RIFF size: 4 + 36
    aucEight[22] = 2;                       // channels
    aucEight[32] = 2;                       // block align
    aucEight[34] = 8;                       // bits
    aucEight[40] = 4, aucEight[41] = 0;     // data size
    aucEight[44] = 128, aucEight[45] = 255, aucEight[46] = 0, aucEight[47] = 192;
    ASSERT_TRUE(SoundSourceFromWav(aucEight.data(), aucEight.size(), &sSource, &sError)) << sError;
    EXPECT_EQ(sSource.iChannels, 2);
    EXPECT_EQ(sSource.aSamples, (std::vector<int16_t>{0, 127 * 256, -128 * 256, 64 * 256}));

    struct Case {
        const char* pszWhat;
        size_t uAt;
        std::vector<uint8_t> aucPatch;
    } asCases[] = {
        {"not RIFF", 0, {'J', 'U', 'N', 'K'}},
        {"not WAVE", 8, {'A', 'V', 'I', ' '}},
        {"an 18-byte fmt chunk (a header longer than 44 bytes)", 16, {18}},
        {"IEEE float", 20, {3}},
        {"three channels", 22, {3}},
        {"24 bits", 34, {24}},
        {"a block align that does not agree", 32, {4}},
        {"a data chunk that is not there", 36, {'L', 'I', 'S', 'T'}},
        {"more data than the file holds", 40, {8}},
        {"a RIFF size that does not agree", 4, {0}},
    };
    for (const Case& sCase : asCases) {
        std::vector<uint8_t> aucBad = aucMono;
        memcpy(aucBad.data() + sCase.uAt, sCase.aucPatch.data(), sCase.aucPatch.size());
        sError.clear();
        EXPECT_FALSE(SoundSourceFromWav(aucBad.data(), aucBad.size(), &sSource, &sError)) << sCase.pszWhat;
        EXPECT_FALSE(sError.empty()) << sCase.pszWhat;
    }
    EXPECT_FALSE(SoundSourceFromWav(aucMono.data(), 43, &sSource, &sError));
    EXPECT_FALSE(SoundSourceReadWav("no-such-source.wav", &sSource, &sError));
}

TEST(SoundPackBuilder, TheStandInsSoundLikeTheirFolders)
{
    for (int iId = 0; iId < kSoundPackCount; ++iId) {
        const S_SoundSource sSource = SoundSourcePlaceholder(iId);
        const std::string sPath = SoundPackPath(iId);
        ASSERT_FALSE(sSource.aSamples.empty()) << sPath;
        const double dSeconds = (double)sSource.aSamples.size() / sSource.iChannels / sSource.uRate;
        if (sPath.rfind("\\FE\\", 0) == 0 || sPath.rfind("\\INGAME\\", 0) == 0) {
            EXPECT_EQ(sSource.iChannels, 1) << sPath;
            EXPECT_LT(dSeconds, 0.6) << sPath;
        } else {
            EXPECT_EQ(sSource.iChannels, 2) << sPath;  // crowd and ambience
            EXPECT_GE(dSeconds, 1.0) << sPath;
        }
    }
    EXPECT_EQ(SoundPackPath(224), nullptr);
    EXPECT_EQ(SoundPackPath(-1), nullptr);
}

// The build's own sources: the synthesised sounds it left beside the pack.
std::string BuildSources()
{
    return std::string(TestBuildDir()) + "/generated/sound/sources";
}

// Every sound encoded here gives the bytes of its member of the build's own pack, in four
// shares (every fourth sound of the table from the share's own first one) run side by side
// as ctest tests of their own. The short form (the sanitizer tree, whose build has already
// run the builder under the sanitizers) encodes every eighth sound, a quarter of them in each
// share.
constexpr int kEncodeShares = 4;

class SoundPackBuilderShare : public ::testing::TestWithParam<int> {};

TEST_P(SoundPackBuilderShare, EncodingASoundHereGivesItsMemberOfTheBuildsOwnPack)
{
    const std::vector<uint8_t> aucBuilt = ReadAll(std::string(TestBuildDir()) + "/Data/SND_PC.PAK");
    const S_SoundFileInf* psTable = SoundGetFileTable();
    std::string sError;
    const int iEvery = kEncodeShares * (TestShortForm() ? 8 : 1);
    const int iFirst = GetParam() * (TestShortForm() ? 8 : 1);
    for (int iId = iFirst; iId < kSoundPackCount; iId += iEvery) {
        S_SoundSource sSource;
        ASSERT_TRUE(SoundSourceReadWav(SoundPackSourceFile(BuildSources(), iId), &sSource, &sError)) << sError;
        std::vector<uint8_t> aucSound;
        ASSERT_TRUE(SoundPackEncode(sSource, iId + 1, &aucSound, &sError)) << sError;
        const S_SoundFileInf& sRow = psTable[iId];
        ASSERT_LE((uint64_t)sRow.uOffset + sRow.uSize, aucBuilt.size()) << iId;
        EXPECT_TRUE(aucSound.size() == sRow.uSize &&
                    std::equal(aucSound.begin(), aucSound.end(), aucBuilt.begin() + sRow.uOffset))
            << SoundPackPath(iId);
    }
}

INSTANTIATE_TEST_SUITE_P(Share, SoundPackBuilderShare, ::testing::Range(0, kEncodeShares));

TEST(SoundPackBuilder, ABuildHereGivesTheBytesOfTheBuildsOwnPack)
{
    const std::string sBuild = TestBuildDir();
    const std::vector<uint8_t> aucBuilt = ReadAll(sBuild + "/Data/SND_PC.PAK");
    std::vector<S_SoundSource> asSources(kSoundPackCount);
    std::string sError;
    if (TestShortForm()) {
        // The short form (the sanitizer tree, whose build has already run the builder under
        // the sanitizers) encodes nothing again here beyond the shares above. The build's
        // members laid out again give its pack and its table.
        const S_SoundFileInf* psTable = SoundGetFileTable();
        std::vector<std::vector<uint8_t>> aaucSounds(kSoundPackCount);
        for (int iId = 0; iId < kSoundPackCount; ++iId) {
            ASSERT_LE((uint64_t)psTable[iId].uOffset + psTable[iId].uSize, aucBuilt.size()) << iId;
            aaucSounds[iId].assign(aucBuilt.begin() + psTable[iId].uOffset,
                                   aucBuilt.begin() + psTable[iId].uOffset + psTable[iId].uSize);
        }
        std::vector<uint8_t> aucPack;
        std::vector<S_SoundPackRow> asRows;
        SoundPackLayout(aaucSounds, &aucPack, &asRows);
        EXPECT_EQ(aucPack, aucBuilt);
        const std::string sTable = SoundPackTableSource(asRows);
        EXPECT_EQ(std::vector<uint8_t>(sTable.begin(), sTable.end()),
                  ReadAll(sBuild + "/generated/sound/sound_table.cpp"));
    } else {
        for (int iId = 0; iId < kSoundPackCount; ++iId)
            ASSERT_TRUE(SoundSourceReadWav(SoundPackSourceFile(BuildSources(), iId), &asSources[iId], &sError))
                << sError;
        ASSERT_TRUE(SoundPackBuild(asSources, "again.pak", "again_table.cpp", &sError)) << sError;
        const std::vector<uint8_t> aucPack = ReadAll("again.pak");
        EXPECT_GT(aucPack.size(), 224u * 2048);
        EXPECT_EQ(aucPack, aucBuilt);
        EXPECT_EQ(ReadAll("again_table.cpp"), ReadAll(sBuild + "/generated/sound/sound_table.cpp"));
    }

    asSources.pop_back();
    EXPECT_FALSE(SoundPackBuild(asSources, "refused.pak", "refused_table.cpp", &sError));
    EXPECT_FALSE(std::filesystem::exists("refused.pak"));
}

}  // namespace
