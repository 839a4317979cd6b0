// The game audio record through the game's own mid-match save and load: its 68 bytes come
// back as they went, whatever they hold, and the shot they refer to is never looked up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/sound/sound.h"
#include "lib/sound/sound_local.h"
#include "lib/system/storage/storage.h"

namespace {

// A small valid database: three players, two in team 0's squad.
void MakeDatabase(void)
{
    memset(PlayerDbGetTable(), 0, kPlayerDbPlayersSize);
    memset(TeamListGetTable(), 0, kPlayerDbListsSize);
    PlayerDbClear();
    TeamListResetAll();
    for (int iId = 1; iId <= 3; ++iId) {
        CRICKETPLAYER sPlayer;
        memset(&sPlayer, 0, sizeof(sPlayer));
        sPlayer.m_usId = (uint16_t)iId;
        snprintf(sPlayer.m_szName, sizeof(sPlayer.m_szName), "Player %d", iId);
        PlayerDbStore(iId, &sPlayer);
    }
    TeamListGetById(0)->m_ausSquad[0] = 1;
    TeamListGetById(0)->m_ausSquad[1] = 2;
}

S_GameAudioState FilledState(uint32_t uShotRef)
{
    S_GameAudioState s;
    memset(&s, 0, sizeof(s));
    s.sCrowdBed = 108;
    s.fLastAmbience = 27.5f;
    s.bLoftedShot = 1;
    s.sRunsAtReaction = 143;
    s.sQuietReactions = 2;
    s.sNamedTeam = 13;
    s.pLastShot = uShotRef;
    s.ucCrowdMood = 6;
    s.ucFoursThisOver = 2;
    s.ucFoursLastOver = 1;
    s.ucSixesThisOver = 1;
    s.ucSixesLastOver = 3;
    s.ucBallsThisOver = 4;
    s.ucPendingEvent = 171;
    s.asFirstOverEnd[0] = 6;
    s.asFirstOverEnd[1] = 8;
    s.sLastOverEnd = 17;
    s.sRunsAtOverStart = 140;
    s.bCloseToStumps = 1;
    s.bEventsInSimulation = 1;
    s.sBigHits = 11;
    s.sBigHitsAtDelivery = 10;
    s.sRunsAtDelivery = 141;
    s.ucWicketsAtDelivery = 5;
    return s;
}

TEST(GameAudioRecord, ItsBytesRoundTripThroughAMidMatchSave)
{
    // A documents folder of its own, fresh each run: the profile is new every time.
    const std::filesystem::path docs = std::filesystem::current_path() / "audiostatedocs";
    std::filesystem::remove_all(docs);
    std::filesystem::create_directories(docs);
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    ASSERT_EQ(MemcardInit(), 0);
    MakeDatabase();
    memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
    ASSERT_EQ(UserCreateProfileNoConfirm("Listener"), 1);
    for (uint32_t uShotRef : {0u, 12u}) {
        const S_GameAudioState sSaved = FilledState(uShotRef);
        memcpy(GameAudioGetState(), &sSaved, sizeof(sSaved));
        ASSERT_EQ(UserSaveSlotInMatch(3, NULL, "mid match"), 1) << uShotRef;
        memset(GameAudioGetState(), 0, sizeof(S_GameAudioState));
        ASSERT_EQ(UserLoadSlot(3, "mid match"), USER_SAVE_MID_MATCH) << uShotRef;
        EXPECT_EQ(memcmp(GameAudioGetState(), &sSaved, sizeof(sSaved)), 0) << uShotRef;
        EXPECT_EQ(GameAudioGetState()->pLastShot, uShotRef);
        // The match is resumed: its record stands, and no shot is known until a swing.
        MatchGetRecord()->m_iResumed = 1;
        GameAudioReset();
        EXPECT_EQ(memcmp(GameAudioGetState(), &sSaved, sizeof(sSaved)), 0) << uShotRef;
        EXPECT_EQ(GameAudioRun()->psLastShot, nullptr);
        MatchGetRecord()->m_iResumed = 0;
    }
}

}  // namespace

// The message boxes answer their first button and run their work.
int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2,
                 FeMessageBoxCallback pfnCallback)
{
    return pfnCallback != NULL ? pfnCallback() : 1;
}

int FeMessageBoxAt(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback, int iX, int iY, int iWidth, int iHeight)
{
    return FeMessageBox(pszText, pszButton1, pszButton2, pfnCallback);
}
