// The dispatcher: which events pass, the banks the front end and the match load, and the
// actions of the events that play, queue or keep the game audio record.
#include <algorithm>
#include <set>

#include "lib/batsman/batsman.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/sound_events/events_fixture.h"

using namespace audiotest;

namespace {

class AudioDispatch : public AudioEventsTest {};

bool Has(const std::vector<int>& ai, int i)
{
    return std::find(ai.begin(), ai.end(), i) != ai.end();
}

int Count(const std::vector<int>& ai, int i)
{
    return (int)std::count(ai.begin(), ai.end(), i);
}

// The ids of the match's bank: 129 to 221 with the crowd bed, and the front end's seven.
std::vector<int> MatchBank(int iCrowdBed)
{
    std::vector<int> ai = {121, 122, 123, 124, 125, 126, 127};
    for (int i = 129; i <= 221; ++i)
        ai.push_back(i);
    ai.push_back(iCrowdBed);
    std::sort(ai.begin(), ai.end());
    return ai;
}

TEST_F(AudioDispatch, OnlyNumbersOneTo180ReachTheDispatcher)
{
    LoadMatch();
    GameAudioEvent(0);
    GameAudioEvent(181);
    GameAudioEvent(255);
    GameAudioEvent(-3);
    EXPECT_TRUE(EventsSeen().empty());
    EXPECT_EQ(ResidentsPlaying(), 0);
    EXPECT_TRUE(Streams().empty());
    // 180: the batsman out on a replay (speech twice, the crowd's reaction to a stumping).
    GameAudioEvent(180);
    EXPECT_EQ(EventsSeen(), std::vector<int>({180}));
    EXPECT_EQ(Count(Speech(), SPEECH_WICKET), 2);
    // The home side's wicket in the first over: the tight groan.
    EXPECT_EQ(CrowdStreams({60}), 1);
    // Numbers without an action do nothing but are seen raised.
    GameAudioEvent(60);
    EXPECT_TRUE(Has(EventsSeen(), 60));
    EXPECT_EQ(ResidentsPlaying(), 0);
}

TEST_F(AudioDispatch, ASimulatedMatchDropsEventsOutsideTheFrontEndAndTheMatchLoads)
{
    LoadMatch();
    MatchGetRecord()->m_iPlayMode = 2;
    struct S_Case {
        E_GameState eState;
        int bEventsInSimulation;
        bool bPlays;
    };
    const S_Case kasCases[] = {
        {GS_PLAY_GAME, 0, false},      {GS_END_OF_OVER, 0, false},    {GS_PLAY_GAME, 1, true},
        {GS_FRONT_END, 0, true},       {GS_LOADING_GAME, 0, true},    {GS_UNLOADING_GAME, 0, true},
    };
    for (const S_Case& c : kasCases) {
        StopResidents();
        Script().eState = c.eState;
        GameAudioGetState()->bEventsInSimulation = c.bEventsInSimulation;
        GameAudioEvent(51);
        EXPECT_EQ(ResidentPlaying(198), c.bPlays) << c.eState << " " << c.bEventsInSimulation;
    }
    // A match that is watched or played passes everything.
    MatchGetRecord()->m_iPlayMode = 1;
    StopResidents();
    Script().eState = GS_PLAY_GAME;
    GameAudioGetState()->bEventsInSimulation = 0;
    GameAudioEvent(51);
    EXPECT_TRUE(ResidentPlaying(198));
    // The match's unload and the front end's load let events through; the front end's exit
    // and the match's load (which clears the record) shut them out again.
    GameAudioEvent(21);
    EXPECT_EQ(GameAudioGetState()->bEventsInSimulation, 1);
    GameAudioGetState()->bEventsInSimulation = 0;
    GameAudioEvent(8);
    EXPECT_EQ(GameAudioGetState()->bEventsInSimulation, 1);
    GameAudioEvent(9);
    EXPECT_EQ(GameAudioGetState()->bEventsInSimulation, 0);
    GameAudioGetState()->bEventsInSimulation = 1;
    GameAudioEvent(20);
    EXPECT_EQ(GameAudioGetState()->bEventsInSimulation, 0);
    EXPECT_EQ(m_log.Count("Maximum reached"), 0);
}

// The table: each event's calls into the engine, against the null device.
TEST_F(AudioDispatch, TheStartTheBanksAndThePlayOfAMatch)
{
    // 10 (raised by the fixture): the engine runs with the start's volumes.
    EXPECT_EQ(SoundGetVolume(0), 3328);
    EXPECT_EQ(SoundGetVolume(1), 4096);
    EXPECT_EQ(SoundGetVolume(2), 4096);
    EXPECT_EQ(SoundGetVolume(3), 2048);
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 0);
    EXPECT_EQ(std::string(SoundGetSystem()->m_szSoundRoot).rfind("Sound\\Sounds"),
              std::string(SoundGetSystem()->m_szSoundRoot).size() - 12);
    // 10 again starts nothing new.
    GameAudioEvent(10);
    EXPECT_EQ(SoundIsInitialised(), 1);

    // 8: the front end's seven effects, resident, at the effects volume 2048.
    SoundSetGroupVolume(3, 100);
    GameAudioEvent(8);
    EXPECT_EQ(ResidentIds(), std::vector<int>({121, 122, 123, 124, 125, 126, 127}));
    EXPECT_EQ(SoundGetVolume(3), 2048);
    GameAudioEvent(2);
    EXPECT_TRUE(ResidentPlaying(127));

    // 9: all sound stops and the effects go.
    GameAudioEvent(9);
    EXPECT_TRUE(ResidentIds().empty());
    EXPECT_TRUE(Streams().empty());

    // 20: the match's bank in its order, the crowd bed, the front end's effects again, and
    // the profile's volumes: 101 resident segments.
    GameAudioGetState()->sNamedTeam = 33;
    m_log.Clear();
    GameAudioEvent(20);
    const int iBed = GameAudioGetState()->sCrowdBed;
    EXPECT_TRUE(iBed == 107 || iBed == 108) << iBed;
    EXPECT_EQ(ResidentIds(), MatchBank(iBed));
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 101);
    EXPECT_EQ(GameAudioGetState()->sNamedTeam, 0) << "the record is cleared for the match";
    EXPECT_EQ(SoundGetVolume(0), 3328);
    EXPECT_EQ(SoundGetVolume(2), 4096);
    EXPECT_EQ(SoundGetVolume(3), 4000);
    EXPECT_EQ(m_log.Count("SoundInit(): Reinitializing Sound Engine..."), 1);
    EXPECT_EQ(m_log.Count("Unable to load"), 0);
    // The bank loads 208 first, then 130 on, 129, and 209 to 221 last.
    const S_SoundSegment* psHead = SoundGetSystem()->m_pResidentList;
    EXPECT_EQ(psHead->iId, 125) << "the front end's effects come last";

    // 30: the crowd bed starts looping as the ambient loop.
    GameAudioEvent(30);
    EXPECT_TRUE(ResidentLooping(iBed));
    ASSERT_NE(SoundGetSystem()->m_pAmbientLoop, nullptr);
    EXPECT_EQ(SoundGetSystem()->m_pAmbientLoop->iId, iBed);

    // 50: a steep, short contact: the plain contact effect, the crowd's gasp, a landing in
    // the deep infield with a fielder close, and the follow-up queued a second on.
    Script().vContactVelocity = RwV3d{0.0f, 15.0f, 10.0f};
    Script().vLanding = RwV3d{0.0f, 0.0f, 30.0f};
    Script().fInterceptTime = 2.0f;
    GameAudioEvent(50);
    EXPECT_TRUE(ResidentPlaying(169));
    EXPECT_EQ(GameAudioGetState()->bLoftedShot, 1);
    EXPECT_EQ(GameAudioRun()->bBallStruck, 1);
    const std::vector<S_StreamSeen> asStreams = Streams();
    ASSERT_EQ(asStreams.size(), 1u);
    EXPECT_EQ(asStreams[0].iId, 106);
    EXPECT_EQ(asStreams[0].iChannel, SOUND_CHANNEL_CROWD);
    int iDeep = 0;
    for (int iId = 201; iId <= 206; ++iId)
        iDeep += ResidentPlaying(iId) ? 1 : 0;
    EXPECT_EQ(iDeep, 1);
    // Lofted and not edged: the commentary speaks, nothing is queued.
    const S_SpeechQueueEntry* psQueue = GameAudioQueueEntries();
    EXPECT_EQ(psQueue[0].sNumber, 0);
    EXPECT_EQ(Count(Speech(), SPEECH_LOFTED), 1);

    // A flat drive: no gasp, event 169 queued a second on.
    GameAudioEvent(36);
    Script().vContactVelocity = RwV3d{0.0f, 1.0f, 20.0f};
    Script().vLanding = RwV3d{0.0f, 0.0f, 70.0f};
    GameAudioEvent(50);
    EXPECT_EQ(psQueue[0].sNumber, 169);
    EXPECT_FLOAT_EQ(psQueue[0].fDelay, 1.0f);
    EXPECT_EQ(GameAudioGetState()->bLoftedShot, 0);

    // 110: the no ball's call on the effects channel and its effect.
    StopResidents();
    GameAudioEvent(110);
    bool bCall = false;
    for (const S_StreamSeen& s : Streams())
        bCall = bCall || (s.iId == 109 && s.iChannel == SOUND_CHANNEL_EFFECTS && !s.bLoop);
    EXPECT_TRUE(bCall);
    EXPECT_TRUE(ResidentPlaying(182));

    // 150: the queue empties and the crowd applauds the end of the over (the side that bats
    // is the home side, the previous over in the table is empty and the target is close).
    GameAudioQueueEvent(73, 3.0f);
    GameAudioEvent(150);
    EXPECT_EQ(GameAudioQueueNotEmpty(), 0);
    EXPECT_EQ(CrowdStreams({48}), 1);
    EXPECT_EQ(GameAudioRun()->bOverEnd, 1);

    // 21: the queue empties and every resident sound goes, the crowd bed with them.
    GameAudioQueueEvent(73, 3.0f);
    m_log.Clear();
    GameAudioEvent(21);
    EXPECT_TRUE(ResidentIds().empty());
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 0);
    EXPECT_EQ(SoundGetSystem()->m_pAmbientLoop, nullptr);
    EXPECT_EQ(GameAudioQueueNotEmpty(), 0);
    EXPECT_EQ(m_log.Count("Unable to find sound"), 0);
    // Back in the front end, the program's exit unloads the match once more: only the front
    // end's effects are there to go.
    GameAudioEvent(8);
    GameAudioEvent(21);
    EXPECT_TRUE(ResidentIds().empty());
    EXPECT_EQ(m_log.Count("Unable to find sound"), 0);
    // A movie's start (9) with the effects already gone asks the engine for nothing; a
    // second front-end load keeps one copy of each effect.
    GameAudioEvent(9);
    EXPECT_EQ(m_log.Count("Unable to find sound"), 0);
    GameAudioEvent(8);
    GameAudioEvent(8);
    EXPECT_EQ(ResidentIds(), std::vector<int>({121, 122, 123, 124, 125, 126, 127}));
    GameAudioEvent(20);
    EXPECT_EQ(SoundGetSystem()->m_iResidentCount, 101);
    EXPECT_EQ(m_log.Count("Unable to find sound"), 0);
}

TEST_F(AudioDispatch, AStumpingPlaysItsEffectThenTheBallReactionOnce)
{
    LoadMatch();
    Script().iReaction = 2;
    GameAudioEvent(90);
    EXPECT_TRUE(ResidentPlaying(196));
    const std::vector<S_StreamSeen> asStreams = Streams();
    ASSERT_EQ(asStreams.size(), 1u);
    EXPECT_GE(asStreams[0].iId, 0);
    EXPECT_LE(asStreams[0].iId, 3) << "the home side bats";
    EXPECT_EQ(asStreams[0].iChannel, SOUND_CHANNEL_CROWD);
    EXPECT_EQ(EventsSeen(), std::vector<int>({90}));
    // The reaction's follow-up: event 173 a second on, and no appeal (no reaction flag).
    const S_SpeechQueueEntry* psQueue = GameAudioQueueEntries();
    EXPECT_EQ(psQueue[0].sNumber, 173);
    EXPECT_EQ(psQueue[1].sNumber, 0);

    // With the away side batting the crowd is the away side's, and the appeal comes 3.5 s on.
    GameAudioClearQueue();
    MatchGetRecord()->m_iBattingTeam = kAwayTeam;
    Script().bReactionFlag = 1;
    Script().iReaction = 0;
    GameAudioEvent(131);
    int iAway = 0;
    for (const S_StreamSeen& s : Streams())
        iAway += s.iId >= 36 && s.iId <= 40 ? 1 : 0;
    EXPECT_EQ(iAway, 1);
    EXPECT_EQ(psQueue[0].sNumber, 173);
    EXPECT_EQ(psQueue[1].sNumber, 165);
    EXPECT_FLOAT_EQ(psQueue[1].fDelay, 3.5f);
}

TEST_F(AudioDispatch, WithTheEffectsSwitchOffOnlyTheMenusAreSilent)
{
    LoadMatch();
    Script().sUser.m_uOptions &= ~USER_OPT_EFFECTS;
    for (int iEvent = 1; iEvent <= 7; ++iEvent)
        GameAudioEvent(iEvent);
    for (int iEvent = 22; iEvent <= 29; ++iEvent)
        GameAudioEvent(iEvent);
    EXPECT_EQ(ResidentsPlaying(), 0);
    GameAudioEvent(51);
    GameAudioEvent(35);
    EXPECT_TRUE(ResidentPlaying(198));
    EXPECT_EQ(StreamsOnChannel(SOUND_CHANNEL_CROWD), 1);
    EXPECT_EQ(Streams()[0].iId, 45);

    // Switched on, each plays its own effect.
    Script().sUser.m_uOptions |= USER_OPT_EFFECTS;
    const int kaiFrontEnd[] = {0, 125, 127, 126, 122, 124, 121, 123};
    for (int iEvent = 1; iEvent <= 7; ++iEvent) {
        StopResidents();
        GameAudioEvent(iEvent);
        EXPECT_TRUE(ResidentPlaying(kaiFrontEnd[iEvent])) << iEvent;
        EXPECT_EQ(ResidentsPlaying(), 1) << iEvent;
    }
    // The name-entry screen's focused keyboard keeps its clicks.
    StopResidents();
    Script().iScreen = 206;
    Script().uFocusedKind = 0x272000u | 0x1234u;
    GameAudioEvent(1);
    EXPECT_EQ(ResidentsPlaying(), 0);
    Script().uFocusedKind = 0x274000u;
    GameAudioEvent(1);
    EXPECT_TRUE(ResidentPlaying(125));
}

TEST_F(AudioDispatch, TheInGameMenuEffectsFollowTheScreen)
{
    LoadMatch();
    struct S_Case {
        int iEvent, iScreen, iOverlay;
        int iEffect;  // 0: silent
    };
    const S_Case kasCases[] = {
        {22, 2, 1, 125},  {22, 8, 1, 0},    {23, 2, 1, 127},  {24, 2, 1, 126},  {25, 9, 1, 122},
        {25, 2, 1, 0},    {25, 14, 1, 0},   {26, 14, 1, 122}, {26, 9, 1, 0},    {27, 8, 1, 0},
        {27, 2, 1, 124},  {28, 2, 1, 121},  {29, 2, 1, 123},  {23, 1, 1, 0},    {23, 253, 1, 0},
        {23, 33, 1, 0},   {23, 2, 3, 0},
    };
    for (const S_Case& c : kasCases) {
        StopResidents();
        Script().iScreen = c.iScreen;
        Script().iOverlayState = c.iOverlay;
        m_log.Clear();
        GameAudioEvent(c.iEvent);
        EXPECT_EQ(ResidentsPlaying(), c.iEffect != 0 ? 1 : 0) << c.iEvent << " on " << c.iScreen;
        if (c.iEffect != 0)
            EXPECT_TRUE(ResidentPlaying(c.iEffect)) << c.iEvent << " on " << c.iScreen;
    }
    // Screen 8 asks for id -1, which the engine refuses.
    Script().iScreen = 8;
    Script().iOverlayState = 1;
    m_log.Clear();
    GameAudioEvent(22);
    EXPECT_EQ(m_log.Count("SoundPlayIgSFX(): Specified sound -1 has not been pre-loaded."), 1);
    // Screen 14 in a match without an overs limit takes the change effect too.
    MatchGetRecord()->m_sOversLimit = -1;
    Script().iScreen = 14;
    StopResidents();
    GameAudioEvent(25);
    EXPECT_TRUE(ResidentPlaying(122));
}

TEST_F(AudioDispatch, EachDeliveryStartForgetsTheLastShot)
{
    LoadMatch();
    Script().sStriker.pShot = BatsmanShotGetRow(3);
    ASSERT_NE(Script().sStriker.pShot, nullptr);
    GameAudioEvent(84);
    EXPECT_EQ(GameAudioGetState()->pLastShot, 4u);
    EXPECT_EQ(GameAudioRun()->psLastShot, Script().sStriker.pShot);
    EXPECT_EQ(CrowdStreams({62, 63}), 1) << "the home side's gasp in the wicket's over";
    EXPECT_EQ(GameAudioQueueEntries()[0].sNumber, 73);

    GameAudioEvent(36);
    EXPECT_EQ(GameAudioGetState()->pLastShot, 0u);
    EXPECT_EQ(GameAudioRun()->psLastShot, nullptr);
    EXPECT_EQ(GameAudioQueueNotEmpty(), 0);
    EXPECT_EQ(Count(Speech(), SPEECH_DELIVERY), 4);
    // A second delivery start with no contact between leaves it cleared.
    GameAudioEvent(36);
    EXPECT_EQ(GameAudioGetState()->pLastShot, 0u);
    EXPECT_EQ(GameAudioRun()->psLastShot, nullptr);
    EXPECT_EQ(Script().iCheerStops, 2);
}

TEST_F(AudioDispatch, TheDeliveryStartTakesTheMatchAsItStands)
{
    LoadMatch();
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_asRuns[0] = 57;
    pMatch->m_asWickets[0] = 3;
    GameAudioGetState()->sBigHits = 5;
    GameAudioGetState()->bCloseToStumps = 1;
    GameAudioGetState()->ucCrowdMood = 7;
    GameAudioGetState()->bLoftedShot = 1;
    S_GameAudioRun* psRun = GameAudioRun();
    psRun->bBallStruck = psRun->bBodyHit = psRun->bCrowdReacted = psRun->bFirstRunCall = 1;
    psRun->bRunsComment = psRun->bThrowCaught = psRun->bOverEnd = psRun->bCatchEffect = psRun->bFieldComment = 1;
    psRun->ucNoCalls = 2;
    GameAudioEvent(36);
    const S_GameAudioState* psState = GameAudioGetState();
    EXPECT_EQ(psState->sNamedTeam, kHomeTeam);
    EXPECT_EQ(psState->sBigHitsAtDelivery, 5);
    EXPECT_EQ(psState->sRunsAtDelivery, 57);
    EXPECT_EQ(psState->ucWicketsAtDelivery, 3);
    EXPECT_EQ(psState->bCloseToStumps, 0);
    EXPECT_EQ(psState->ucCrowdMood, 0);
    EXPECT_EQ(psState->bLoftedShot, 0);
    EXPECT_EQ(psRun->bBallStruck + psRun->bBodyHit + psRun->bCrowdReacted + psRun->bFirstRunCall +
                  psRun->bRunsComment + psRun->bThrowCaught + psRun->bOverEnd + psRun->bCatchEffect +
                  psRun->bFieldComment,
              0);
    EXPECT_EQ(psRun->ucNoCalls, 2) << "the no calls are counted across deliveries";
}

TEST_F(AudioDispatch, TheBatsmenCallingForRuns)
{
    LoadMatch();
    auto CallsPlaying = [] {
        int iCount = 0;
        for (int iId = 207; iId <= 221; ++iId)
            iCount += ResidentPlaying(iId) ? 1 : 0;
        return iCount;
    };
    // Already running: no call is heard.
    Script().iRbw1State = 3;
    GameAudioEvent(82);
    EXPECT_EQ(CallsPlaying(), 0);
    EXPECT_EQ(GameAudioRun()->bFirstRunCall, 0);
    Script().iRbw1State = 0;
    GameAudioEvent(82);
    EXPECT_EQ(CallsPlaying(), 1);
    EXPECT_EQ(GameAudioRun()->bFirstRunCall, 1);
    // "No" after a "yes": one of its own calls, counted.
    StopResidents();
    GameAudioEvent(83);
    int iNo = 0;
    for (int iId : {174, 175, 176, 178, 179, 180, 181})
        iNo += ResidentPlaying(iId) ? 1 : 0;
    EXPECT_EQ(iNo, 1);
    EXPECT_EQ(GameAudioRun()->ucNoCalls, 1);
    EXPECT_EQ(GameAudioRun()->bFirstRunCall, 0);
    // Without a "yes" before it, a "no" is silent.
    StopResidents();
    GameAudioEvent(83);
    EXPECT_EQ(ResidentsPlaying(), 0);

    // Runs off the bat: the side's fifty is looked at, and three runs after a call bring the
    // crowd's runs reaction.
    GameAudioEvent(82);
    Script().iBallBatRuns = 3;
    GameAudioEvent(95);
    EXPECT_EQ(EventsSeen().back(), 170);
    EXPECT_TRUE(Has(EventsSeen(), 38));
    EXPECT_EQ(CrowdStreams({45}), 0) << "no fifty at three runs";
    EXPECT_EQ(CrowdStreams({72, 73, 74, 75}), 1) << "runs early in a limited innings";
    EXPECT_EQ(GameAudioRun()->bRunsComment, 1);
    // Byes: nothing.
    EventsSeen().clear();
    Script().iBallBatRuns = 0;
    GameAudioEvent(95);
    EXPECT_EQ(EventsSeen(), std::vector<int>({95}));
}

TEST_F(AudioDispatch, TheOverEndNamesTheSidesAndClearsTheBigHitsAtTheInningsEnd)
{
    LoadMatch();
    CRICKETMATCH* pMatch = MatchGetRecord();
    // The innings' last over: the big hits start again for the next innings.
    pMatch->m_asOvers[0] = 20;
    GameAudioGetState()->sBigHits = 6;
    GameAudioEvent(150);
    EXPECT_EQ(GameAudioGetState()->sBigHits, 0);
    EXPECT_EQ(Count(Speech(), SPEECH_INNINGS_END), 3);
    // In the middle of an innings the batting side is named last.
    pMatch->m_asOvers[0] = 7;
    GameAudioGetState()->sBigHits = 6;
    for (int i = 0; i < 20; ++i) {
        GameAudioGetState()->sNamedTeam = 0;
        GameAudioEvent(150);
        const int iNamed = GameAudioGetState()->sNamedTeam;
        EXPECT_TRUE(iNamed == kHomeTeam || iNamed == kAwayTeam || iNamed == 0) << iNamed;
    }
    EXPECT_EQ(GameAudioGetState()->sBigHits, 6);
    // Every end of over asks for the applause (a stream already playing is not started twice).
    EXPECT_EQ(m_log.Count("SoundPlayStream(): Loading & playing 48, ") +
                  m_log.Count("SoundPlayStream(): Id 48 is already playing"),
              21);
}

TEST_F(AudioDispatch, TheBookkeepingOfTheMatchCode)
{
    LoadMatch();
    S_GameAudioState* psState = GameAudioGetState();
    psState->ucFoursThisOver = 2;
    psState->ucSixesThisOver = 1;
    GameAudioOverEnded();
    EXPECT_EQ(psState->ucFoursLastOver, 2);
    EXPECT_EQ(psState->ucSixesLastOver, 1);
    EXPECT_EQ(psState->ucFoursThisOver, 0);
    psState->ucFoursThisOver = 3;
    GameAudioOverUndo();
    EXPECT_EQ(psState->ucFoursThisOver, 2);
    EXPECT_EQ(psState->ucFoursLastOver, 3);
    EXPECT_EQ(psState->ucSixesThisOver, 1);
    EXPECT_EQ(psState->ucSixesLastOver, 0);

    MatchGetRecord()->m_asRuns[0] = 40;
    Script().iBallRuns = 2;
    psState->ucBallsThisOver = 6;
    GameAudioOverStarted();
    EXPECT_EQ(psState->ucFoursThisOver + psState->ucFoursLastOver + psState->ucSixesThisOver +
                  psState->ucSixesLastOver + psState->ucBallsThisOver,
              0);
    EXPECT_EQ(psState->sRunsAtOverStart, 42) << "the runs of this ball count";

    // The end-of-over scenes: the first of each of the first two innings is kept.
    MatchGetRecord()->m_asOvers[0] = 4;
    GameAudioEndOfOverScene();
    MatchGetRecord()->m_asOvers[0] = 9;
    GameAudioEndOfOverScene();
    EXPECT_EQ(psState->asFirstOverEnd[0], 4);
    EXPECT_EQ(psState->sLastOverEnd, 9);
    MatchGetRecord()->m_cInnings = 2;
    MatchGetRecord()->m_asOvers[2] = 3;
    GameAudioEndOfOverScene();
    EXPECT_EQ(psState->asFirstOverEnd[1], 0);
    EXPECT_EQ(psState->sLastOverEnd, 3);

    GameAudioCloseToStumps();
    EXPECT_EQ(psState->bCloseToStumps, 1);
    psState->ucCrowdMood = 4;
    GameAudioRunningTick();
    EXPECT_EQ(psState->ucCrowdMood, 5);
    GameAudioSetNamedTeam(kAwayTeam);
    EXPECT_EQ(psState->sNamedTeam, kAwayTeam);

    // The release counts deliveries; a spinner's makes no sound.
    StopResidents();
    GameAudioEvent(70);
    EXPECT_EQ(psState->ucBallsThisOver, 1);
    EXPECT_EQ(ResidentsPlaying(), 0) << "no bowler: type 0, a spinner";
}

TEST_F(AudioDispatch, ThePendingEventIsRaisedOnceWhenThePauseEnds)
{
    LoadMatch();
    GameAudioSetPendingEvent(171);
    EXPECT_EQ(GameAudioGetState()->ucPendingEvent, 171);
    GameAudioFirePendingEvent();
    EXPECT_EQ(EventsSeen(), std::vector<int>({171}));
    EXPECT_EQ(GameAudioGetState()->sNamedTeam, kAwayTeam) << "the field editor names the bowling side";
    EXPECT_EQ(GameAudioGetState()->ucPendingEvent, 0);
    GameAudioFirePendingEvent();
    EXPECT_EQ(EventsSeen().size(), 1u);
}

// A record restored from a save holds what the file held: nothing there is an index.
TEST_F(AudioDispatch, ARestoredRecordOutsideItsRangesChangesNothingElse)
{
    LoadMatch();
    S_GameAudioState* psState = GameAudioGetState();
    const int iBed = psState->sCrowdBed;
    psState->sCrowdBed = 999;
    psState->ucPendingEvent = 200;
    psState->pLastShot = 0x7fffffffu;
    GameAudioFirePendingEvent();
    EXPECT_TRUE(EventsSeen().empty());
    EXPECT_EQ(psState->ucPendingEvent, 0);
    GameAudioEvent(30);
    EXPECT_EQ(m_log.Count("SoundPlaySFX(): Specified sound 999 has not been pre-loaded."), 1);
    GameAudioEvent(36);
    EXPECT_EQ(psState->pLastShot, 0u);
    m_log.Clear();
    GameAudioEvent(21);
    EXPECT_EQ(m_log.Count("Unable to find sound that I was requested to stop (999)"), 1);
    EXPECT_EQ(ResidentIds(), std::vector<int>({iBed})) << "the bed loaded for the match stays";
}

TEST_F(AudioDispatch, AMatchRestoredFromASaveKeepsItsRecord)
{
    S_GameAudioState* psState = GameAudioGetState();
    psState->sBigHits = 9;
    psState->pLastShot = 5;
    GameAudioRun()->psLastShot = BatsmanShotGetRow(4);
    GameAudioQueueEvent(73, 1.0f);
    MatchGetRecord()->m_iResumed = 1;
    GameAudioEvent(20);
    EXPECT_EQ(psState->sBigHits, 9);
    EXPECT_EQ(psState->pLastShot, 5u);
    EXPECT_EQ(GameAudioRun()->psLastShot, nullptr) << "a restored shot is never followed";
    EXPECT_EQ(GameAudioQueueNotEmpty(), 0);
    // A match started afresh starts from zeros.
    MatchGetRecord()->m_iResumed = 0;
    GameAudioReset();
    EXPECT_EQ(psState->sBigHits, 0);
    EXPECT_EQ(psState->pLastShot, 0u);
}

}  // namespace
