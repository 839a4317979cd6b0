// Resident segments: loading up to the limit, failed loads, playing them as effects and
// in-game effects, and unloading.
#include "tests/sound_engine/engine_fixture.h"

using namespace soundtest;

namespace {

// Exercises the bank of resident segments, which are loaded within the call and stay until they
// are unloaded. SoundPlaySFX and SoundPlayIgSFX find them by id and play the one buffer each
// segment owns, so a repeated play restarts that buffer. New segments go to the head of the list,
// which is how tests reach the buffer they have just loaded. The ambient loop is a pointer to one
// of these segments, so an unload has to clear it as well.
class SoundResident : public SoundEngineTest {};

TEST_F(SoundResident, The121stResidentLoadIsRefused)
{
    // Loading one id again gives another segment.
    for (int i = 0; i < kSoundResidentMax; ++i) {
        // Even rounds load id 0 and odd rounds id 8, so two ids fill the whole bank; a duplicate
        // id is no reason to refuse a load.
        ASSERT_EQ(SoundDataLoadResident(i % 2 == 0 ? 0 : 8), i % 2 == 0 ? 0 : 8) << i;
        if (i % 20 == 0)
            m_log.Clear();  // keeps the log's queue short
    }
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, kSoundResidentMax);
    m_log.Clear();
    EXPECT_EQ(SoundDataLoadResident(0), -1);
    EXPECT_EQ(m_log.Count("SoundDataLoadResident(): Maximum reached. We only support up to 100 resident SFX."), 1);
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, kSoundResidentMax);
    // Unloading one makes room again.
    EXPECT_EQ(SoundStopDeadAndUnload(8), 8);
    EXPECT_EQ(SoundDataLoadResident(0), 0);
}

TEST_F(SoundResident, ALoadThatFailsKeepsNothing)
{
    // Id 10 is the first past the table and has no row; id 4 has a row, but its decode fails.
    // Neither may leave a segment or a count behind.
    EXPECT_EQ(SoundDataLoadResident(kSoundTestCount), -1);
    EXPECT_EQ(SoundDataLoadResident(kBrokenId), -1);
    EXPECT_EQ(m_log.Count("SoundDataLoadResident(): Preloading file Sound\\Sounds\\BAD\\BROKEN.OGG."), 1);
    EXPECT_EQ(m_log.Count("SoundLoadResident(): Unable to load Sound\\Sounds\\BAD\\BROKEN.OGG from file."), 1);
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 0);
    EXPECT_EQ(SoundGetSystem()->m_pResidentList, nullptr);
    EXPECT_EQ(SoundPlaySFX(kBrokenId, 0, 0), -1);
    EXPECT_EQ(m_log.Count("SoundPlaySFX(): Specified sound 4 has not been pre-loaded."), 1);
    EXPECT_EQ(SoundPlayIgSFX(kBrokenId), -1);
    EXPECT_EQ(m_log.Count("SoundPlayIgSFX(): Specified sound 4 has not been pre-loaded."), 1);
}

TEST_F(SoundResident, AnEffectPlayedAgainStartsOverAndAnInGameEffectKeepsItsVolume)
{
    ASSERT_EQ(SoundDataLoadResident(2), 2);
    EXPECT_EQ(m_log.Count("SoundDataLoadResident(): There are now 1 segments in bank."), 1);
    PlatSndBuffer* psBuffer = SoundGetSystem()->m_pResidentList->pBuffer;
    // Group 3 is the effects group, and a volume of 2048 becomes an attenuation of -1500. It is
    // set before the play because a resident buffer takes its volume when it is played.
    SoundSetGroupVolume(3, 2048);
    ASSERT_EQ(SoundPlaySFX(2, 0, 0), 2);
    EXPECT_EQ(Volume(psBuffer), -1500);
    // The last argument of SoundPlaySFX was 0; only a play with 1 becomes the ambient loop.
    EXPECT_EQ(SoundGetSystem()->m_pAmbientLoop, nullptr);
    PlatSndNullAdvance(50);
    EXPECT_GT(PlayCursor(psBuffer), 0u);
    ASSERT_EQ(SoundPlaySFX(2, 0, 0), 2);
    EXPECT_EQ(PlayCursor(psBuffer), 0u);

    // Full volume would be attenuation 0. The buffer still reads -1500 after the in-game effect,
    // so neither this call nor SoundPlayIgSFX touched it.
    SoundSetGroupVolume(3, 4096);
    PlatSndNullAdvance(50);
    ASSERT_EQ(SoundPlayIgSFX(2), 2);
    EXPECT_EQ(PlayCursor(psBuffer), 0u);
    EXPECT_EQ(Volume(psBuffer), -1500);
    EXPECT_EQ(Status(psBuffer), PLATSND_STATUS_PLAYING);
    // Resident sounds ending are not the stream list's business.
    PlatSndNullAdvance(SoundMs(2));
    // The in-game effect restarted at 0, so one full length of the sound brings it to its end.
    EXPECT_EQ(Status(psBuffer), 0u);
    // The event thread is also woken for a resident buffer, finds no stream segment that owns it
    // and only logs this line.
    ASSERT_TRUE(WaitFor([this] {
        return m_log.Count("SoundEventThread(): Sound was a banked sound or not in playing list.") >= 1;
    }));
}

TEST_F(SoundResident, UnloadingTheAmbientLoopStopsItAndForgetsIt)
{
    ASSERT_EQ(SoundDataLoadResident(1), 1);
    ASSERT_EQ(SoundDataLoadResident(0), 0);
    ASSERT_EQ(SoundPlaySFX(1, 0, 1), 1);
    // The segment is read only before the unload, which takes it off the list.
    S_SoundSegment* psLoop = SoundGetSystem()->m_pAmbientLoop;
    ASSERT_NE(psLoop, nullptr);
    EXPECT_EQ(psLoop->iId, 1);
    EXPECT_EQ(Status(psLoop->pBuffer), PLATSND_STATUS_PLAYING | PLATSND_STATUS_LOOPING);

    EXPECT_EQ(SoundStopDeadAndUnload(1), 1);
    EXPECT_EQ(SoundGetSystem()->m_pAmbientLoop, nullptr);
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 1);
    EXPECT_EQ(m_log.Count("SoundStopDeadAndUnload(): Stopped 1."), 1);
    // The first call removed the only segment with id 1, so the second finds none and answers -1.
    EXPECT_EQ(SoundStopDeadAndUnload(1), -1);
    EXPECT_EQ(m_log.Count("SoundStopSound(): Unable to find sound that I was requested to stop (1)!"), 1);
    EXPECT_EQ(SoundStopDeadAndUnload(0), 0);
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 0);
    EXPECT_EQ(SoundGetSystem()->m_pResidentList, nullptr);
}

}  // namespace
