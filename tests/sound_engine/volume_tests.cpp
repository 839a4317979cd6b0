// Group volumes: the attenuation table, the invalid groups, and which segments a group's
// volume reaches.
#include "tests/sound_engine/engine_fixture.h"

#include <cstring>

using namespace soundtest;

namespace {

// Covers the path from a group's volume to the attenuation of the buffers. SoundSetGroupVolume
// stores the volume with its attenuation and applies it at once to the group's streams and, for
// group 0, to the ambient loop. Other resident buffers pick up the effects group's value when
// SoundPlaySFX plays them. Crowd streams belong to group 0, commentary to group 2 and effects to
// group 3.
class SoundVolumes : public SoundEngineTest {};

TEST_F(SoundVolumes, VolumesBecomeAttenuationsByTheTable)
{
    // The expected values fit (volume - 4096) * 3000 / 4096, cut towards zero: 3328 gives -768 *
    // 3000 / 4096 = -562.5, so -562, and 4095 gives -0.7, so 0. Volume 0 is the exception: it
    // gives -9600 where the rule would give -3000.
    struct {
        int32_t iVolume;
        int32_t iAttenuation;
    } asCases[] = {
        {4096, 0}, {0, -9600}, {2048, -1500}, {1, -2999}, {1024, -2250}, {4095, 0}, {3328, -562},
        // Outside 0 to 4,096: stored and mapped by the same rule.
        {8192, 3000}, {-4096, -6000},
    };
    for (const auto& sCase : asCases) {
        EXPECT_EQ(SoundVolumeToAttenuation(sCase.iVolume), sCase.iAttenuation) << sCase.iVolume;
        for (int iGroup = 0; iGroup < kSoundGroupCount; ++iGroup) {
            SoundSetGroupVolume(iGroup, sCase.iVolume);
            EXPECT_EQ(SoundGetVolume(iGroup), sCase.iVolume);
            EXPECT_EQ(SoundGetSystem()->m_aiGroupAttenuation[iGroup], sCase.iAttenuation) << sCase.iVolume;
        }
    }
    EXPECT_EQ(m_log.Count("SoundSetGroupVolume(): Setting volume to 2048 for group 3."), 1);
}

TEST_F(SoundVolumes, TheEngineStartsWithGroupsOneToThreeFullAndGroupZeroSilent)
{
    EXPECT_EQ(SoundGetVolume(0), 0);
    EXPECT_EQ(SoundGetSystem()->m_aiGroupAttenuation[0], -9600);
    for (int iGroup = 1; iGroup < kSoundGroupCount; ++iGroup) {
        EXPECT_EQ(SoundGetVolume(iGroup), 4096);
        EXPECT_EQ(SoundGetSystem()->m_aiGroupAttenuation[iGroup], 0);
    }
}

TEST_F(SoundVolumes, AnInvalidGroupChangesNothing)
{
    // Gives group 0 a value that is neither its starting volume nor the 2048 used below, so a
    // stray write would show in the comparison.
    SoundSetGroupVolume(0, 1000);
    int32_t aiVolume[kSoundGroupCount];
    int32_t aiAttenuation[kSoundGroupCount];
    memcpy(aiVolume, SoundGetSystem()->m_aiGroupVolume, sizeof(aiVolume));
    memcpy(aiAttenuation, SoundGetSystem()->m_aiGroupAttenuation, sizeof(aiAttenuation));
    for (int iGroup : {5, 4, -1}) {
        SoundSetGroupVolume(iGroup, 2048);
        // An invalid group reads as 0, the same answer as a silent one; only the log tells them
        // apart.
        EXPECT_EQ(SoundGetVolume(iGroup), 0);
    }
    EXPECT_EQ(m_log.Count("SoundSetVolume(): Invalid group id."), 3);
    EXPECT_EQ(m_log.Count("SoundGetVolume(): Attempt to get invalid volume group."), 3);
    EXPECT_EQ(memcmp(aiVolume, SoundGetSystem()->m_aiGroupVolume, sizeof(aiVolume)), 0);
    EXPECT_EQ(memcmp(aiAttenuation, SoundGetSystem()->m_aiGroupAttenuation, sizeof(aiAttenuation)), 0);
}

TEST_F(SoundVolumes, AGroupReachesTheStreamsOfItsChannelsAndTheAmbientLoop)
{
    // Group 0 starts silent, so it is raised first to let the later drop to -1500 show.
    SoundSetGroupVolume(0, 4096);
    ASSERT_EQ(SoundDataLoadResident(1), 1);
    ASSERT_EQ(SoundDataLoadResident(0), 0);
    ASSERT_EQ(SoundPlaySFX(1, 0, 1), 1);
    PlatSndBuffer* psAmbient = SoundGetSystem()->m_pAmbientLoop->pBuffer;
    PlatSndBuffer* psEffect = SoundGetSystem()->m_pResidentList->pBuffer;  // id 0, loaded last
    StartStream(6, SOUND_CHANNEL_CROWD);
    StartStream(7, 16);  // any other channel plays in group 0
    StartStream(2, SOUND_CHANNEL_EFFECTS);
    StartStream(3, SOUND_CHANNEL_COMMENTARY);

    // Reaches streams 6 and 7 and the ambient loop. The effects and commentary streams keep their
    // 0.
    SoundSetGroupVolume(0, 2048);
    EXPECT_EQ(Volume(StreamBuffer(6)), -1500);
    EXPECT_EQ(Volume(StreamBuffer(7)), -1500);
    EXPECT_EQ(Volume(psAmbient), -1500);
    EXPECT_EQ(Volume(StreamBuffer(2)), 0);
    EXPECT_EQ(Volume(StreamBuffer(3)), 0);

    SoundSetGroupVolume(3, 1);
    EXPECT_EQ(Volume(StreamBuffer(2)), -2999);
    EXPECT_EQ(Volume(psEffect), 0);  // resident segments take a volume only when played
    SoundSetGroupVolume(2, 1024);
    EXPECT_EQ(Volume(StreamBuffer(3)), -2250);

    // A stream starts at its group's attenuation; an effect at the effects group's.
    SoundSetGroupVolume(0, 3328);
    StartStream(0, SOUND_CHANNEL_CROWD);
    EXPECT_EQ(Volume(StreamBuffer(0)), -562);
    ASSERT_EQ(SoundPlaySFX(0, 0, 0), 0);
    // The buffer still read 0 after group 3 was lowered; playing it now applies the -2999.
    EXPECT_EQ(Volume(psEffect), -2999);
    // Both lines come from the play just above, since the earlier SoundPlaySFX ran while the
    // groups were at full volume.
    EXPECT_EQ(m_log.Count("SoundPlaySFX(): Setting volume to -2999"), 2);
}

}  // namespace
