// The pack the build made (Data/SND_PC.PAK in the build folder) and the table compiled into
// the game with it: the rows follow the layout rule, the pack ends at the last sound's
// sector boundary, and every sound decodes through the engine.
#include "tests/sound_pack/pack_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/audio/audio.h"
#include "tests/support/test_paths.h"

using namespace packtest;

namespace {

std::string BuiltPack()
{
    return std::string(TestBuildDir()) + "/Data/SND_PC.PAK";
}

TEST(SoundPackGenerated, TheRowsFollowTheLayoutAndThePackEndsAtTheLastSectorBoundary)
{
    const S_SoundFileInf* psTable = SoundGetFileTable();
    uint32_t uNextSector = 0;
    for (int i = 0; i < kSoundFileCount; ++i) {
        const S_SoundFileInf& sRow = psTable[i];
        EXPECT_EQ(sRow.uId, (uint32_t)i);
        EXPECT_EQ(sRow.uSampleRate, 44100u);
        EXPECT_EQ(sRow.uReserved1, 0u);
        EXPECT_EQ(sRow.uReserved2, 0u);
        EXPECT_EQ(sRow.uOffset, sRow.uSector * 2048) << i;
        EXPECT_EQ(sRow.uSector, uNextSector) << i;
        EXPECT_GT(sRow.uSize, 0u) << i;
        uNextSector = (sRow.uOffset + sRow.uSize + 2047) / 2048;
    }
    std::error_code ec;
    const uint64_t uLength = std::filesystem::file_size(BuiltPack(), ec);
    ASSERT_FALSE(ec) << BuiltPack();
    EXPECT_EQ(uLength, (uint64_t)uNextSector * 2048);
}

// Every sound, in four shares (every fourth sound of the table from the share's own first
// one), run side by side as ctest tests of their own.
constexpr int kDecodeShares = 4;

class SoundPackDecodeTest : public SoundPackTest, public ::testing::WithParamInterface<int> {};

TEST_P(SoundPackDecodeTest, EverySoundOfTheBuiltPackDecodesThroughTheEngine)
{
    ASSERT_EQ(SoundPackOpen(BuiltPack().c_str(), SoundGetFileTable()), 1);
    int iDone = 0;
    for (int iId = GetParam(); iId < kSoundFileCount; iId += kDecodeShares) {
        ASSERT_EQ(SoundDataLoadResident(iId), iId) << SoundGetFileInf(iId)->pszPath;
        PlatSndBuffer* psBuffer = SoundGetSystem()->m_pResidentList->pBuffer;
        ASSERT_EQ(SoundPlayIgSFX(iId), iId);
        uint32_t uStatus = 0;
        PlatSndBufferGetStatus(psBuffer, &uStatus);
        EXPECT_EQ(uStatus, PLATSND_STATUS_PLAYING);
        ASSERT_EQ(SoundStopDeadAndUnload(iId), iId);
        if (++iDone % 4 == 0)
            m_log.Clear();
    }
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 0);
    EXPECT_EQ(m_log.Count("Unable to load"), 0);
}

INSTANTIATE_TEST_SUITE_P(Share, SoundPackDecodeTest, ::testing::Range(0, kDecodeShares));

int PlayingStreams()
{
    int iPlaying = 0;
    PlatSndMutexLock(SoundGetSystem()->m_csLock);
    for (S_SoundSegment* ps = SoundGetSystem()->m_pStreamList; ps != nullptr; ps = ps->pNext)
        iPlaying += ps->eState == SSS_PLAYING ? 1 : 0;
    PlatSndMutexUnlock(SoundGetSystem()->m_csLock);
    return iPlaying;
}

TEST_F(SoundPackTest, StreamsFromTheBuiltPackLoadOnTheLoadThreadAndPlay)
{
    ASSERT_EQ(SoundPackOpen(BuiltPack().c_str(), SoundGetFileTable()), 1);
    ASSERT_EQ(SoundPlayStream(107, 0, 1, SOUND_CHANNEL_CROWD), 107);  // a crowd loop
    ASSERT_EQ(SoundPlayStream(150, 0, 0, SOUND_CHANNEL_EFFECTS), 150);
    // The load thread takes both in turn; SoundProcess starts each once it is loaded.
    for (int i = 0; i < 10000 && PlayingStreams() < 2; ++i) {
        SoundProcess();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(PlayingStreams(), 2);
    SoundShutUp();
    EXPECT_EQ(PlayingStreams(), 0);
}

}  // namespace
