// The crowd's reactions and the contact effects over scripted match states: which crowd
// sound each situation brings, the silences, and the effect each stroke makes.
#include <algorithm>
#include <set>

#include "lib/batsman/batsman.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/sound_events/events_fixture.h"

using namespace audiotest;

namespace {

class Crowd : public AudioEventsTest {
protected:
    void SetUp() override
    {
        AudioEventsTest::SetUp();
        LoadMatch();
    }
    // Stops the crowd's streams and sweeps them away, so the next reaction shows alone.
    void Hush()
    {
        SoundStopChannel(SOUND_CHANNEL_CROWD);
        SoundProcess();
        ASSERT_EQ(StreamsOnChannel(SOUND_CHANNEL_CROWD), 0);
    }
    std::vector<int> CrowdIds()
    {
        std::vector<int> ai;
        for (const S_StreamSeen& s : Streams())
            if (s.iChannel == SOUND_CHANNEL_CROWD)
                ai.push_back(s.iId);
        return ai;
    }
    // The striker: row 0 of innings 0's batting card, with b runs.
    CRICKETPLAYER* Striker(int iRuns)
    {
        CRICKETMATCH* pMatch = MatchGetRecord();
        CRICKETPLAYER* pEntry = &pMatch->m_asBatting[0][0];
        pEntry->m_usId = 7;
        PlayerFieldSet(pEntry, matchfield::kRuns, (uint32_t)iRuns);
        pMatch->m_pBatsman1 = MatchRefMake(pMatch, pEntry);
        return pEntry;
    }
};

bool OneOf(const std::vector<int>& ai, std::initializer_list<int> aiAllowed)
{
    return ai.size() == 1 && std::find(aiAllowed.begin(), aiAllowed.end(), ai[0]) != aiAllowed.end();
}

TEST_F(Crowd, PracticeKeepsTheCrowdQuietButNotTheBat)
{
    Script().bPractice = 1;
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_asOvers[0] = 12;
    GameAudioRun()->fAmbienceTimer = 1000.0f;
    CrowdAmbience();
    CrowdReactHomeBats(89);
    CrowdReactAwayBats(86);
    CrowdRunsHome();
    CrowdRunsAway();
    CrowdFourHome();
    CrowdFourAway();
    CrowdRunUp();
    CrowdPlayAndMiss();
    EXPECT_TRUE(CrowdIds().empty());
    // A six in practice: the update neither counts nor roars it.
    theGame()->sField.bSix = 1;
    theGameEngine()->Ball.vPos = RwV3d{0.0f, 8.0f, 60.0f};
    GameAudioRun()->bBallStruck = 1;
    GameAudioUpdate();
    EXPECT_TRUE(CrowdIds().empty());
    EXPECT_EQ(GameAudioGetState()->ucSixesThisOver, 0);
    theGame()->sField.bSix = 0;
    // The bat and the body still sound.
    StopResidents();
    S_BatsmanShot sShot{};
    sShot.cType = 5;
    Script().sStriker.pShot = &sShot;
    Script().sStriker.iTiming = 2;
    GameAudioEvent(50);
    EXPECT_TRUE(ResidentPlaying(159));
    GameAudioBallContact(CAPSULE_ID_HEAD);
    EXPECT_TRUE(ResidentPlaying(149));
    EXPECT_EQ(GameAudioRun()->bBodyHit, 1);
}

TEST_F(Crowd, TheContactEffectFollowsTheStroke)
{
    // No shot at all: the plain effect.
    Script().sStriker.pShot = nullptr;
    EXPECT_EQ(ContactEffectForShot(), 169);
    struct S_Case {
        int iType;
        int iPhase;
        bool bLofted;
        bool bEdged;
        int iBowlerType;
        std::set<int> aiIds;
    };
    const S_Case kasCases[] = {
        {7, 3, false, true, 9, {140, 141, 142, 143, 144, 145}},   // an edge, whatever the stroke
        {17, 3, false, false, 2, {134, 138}},                     // against spin
        {18, 1, false, false, 9, {135, 136, 137, 139}},
        {1, 3, false, false, 9, {167}},                           // timed just right
        {1, 3, true, false, 9, {167}},
        {2, 3, true, false, 9, {132}},
        {5, 3, true, false, 9, {131}},
        {14, 3, true, false, 9, {162, 165}},
        {20, 3, true, false, 9, {169}},
        {6, 3, false, false, 9, {168}},
        {9, 3, false, false, 9, {160, 166}},
        {12, 3, false, false, 9, {161, 164}},
        {15, 3, false, false, 9, {158}},
        {4, 2, false, false, 9, {152, 153}},                      // not the sweet moment
        {6, 4, false, false, 9, {159}},
        {10, 4, false, false, 9, {150, 151, 154}},
        {14, 2, false, false, 9, {195}},
        {20, 2, false, false, 9, {169}},
        {20, 1, false, false, 9, {169, 170, 171, 172, 173}},
        {15, 5, false, false, 9, {169}},
    };
    CRICKETPLAYER sBowler{};
    theGame()->sBowler.pPlayer = &sBowler;
    for (const S_Case& c : kasCases) {
        S_BatsmanShot sShot{};
        sShot.cType = (uint8_t)c.iType;
        sShot.uFlags = c.bLofted ? SHOT_FLAG_AIR : 0;
        sBowler.m_uType = (uint32_t)c.iBowlerType;
        Script().sStriker.pShot = &sShot;
        Script().sStriker.iTiming = c.iPhase;
        Script().sStriker.bEdge = c.bEdged;
        for (int i = 0; i < 12; ++i) {
            GameAudioSetLastShot(nullptr);
            const int iId = ContactEffectForShot();
            EXPECT_EQ(c.aiIds.count(iId), 1u) << "type " << c.iType << " phase " << c.iPhase << " gave " << iId;
            EXPECT_EQ(GameAudioRun()->psLastShot, &sShot) << "the striker's shot is kept";
        }
    }
    theGame()->sBowler.pPlayer = nullptr;
    GameAudioSetLastShot(nullptr);
}

TEST_F(Crowd, TheEndOfOverApplauseNeedsAQuietOverOrAWicket)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_asOvers[0] = 5;
    int16_t* psOverRuns = pMatch->m_asOverRuns[0][0];
    struct S_Case {
        int iPreviousOverRuns;
        int iWicketsThisOver;
        bool bApplause;
    };
    const S_Case kasCases[] = {
        {0, 0, true}, {1, 0, true}, {2, 0, false}, {9, 0, false}, {2, 1, true}, {12, 2, true},
    };
    for (const S_Case& c : kasCases) {
        Hush();
        CrowdForgetWickets();
        pMatch->m_asWickets[0] = 0;
        CrowdNoteWickets();
        pMatch->m_asWickets[0] = (int16_t)c.iWicketsThisOver;
        psOverRuns[4] = (int16_t)c.iPreviousOverRuns;
        EXPECT_EQ(WicketsThisOver(), c.iWicketsThisOver);
        CrowdOverEndHome();
        EXPECT_EQ(!CrowdIds().empty(), c.bApplause) << c.iPreviousOverRuns << " " << c.iWicketsThisOver;
    }
    // The previous over's runs when there is none in the table: the start of an innings
    // without a limit, and beyond the fiftieth over.
    pMatch->m_sOversLimit = -1;
    pMatch->m_asOvers[0] = 0;
    EXPECT_EQ(RunsInOver(), 0);
    pMatch->m_asOvers[0] = 51;
    EXPECT_EQ(RunsInOver(), 0);
    pMatch->m_asOvers[0] = 50;
    psOverRuns[49] = 7;
    EXPECT_EQ(RunsInOver(), 7);
    // A limited innings' first over looks at the limit's last over.
    pMatch->m_sOversLimit = 20;
    pMatch->m_asOvers[0] = 0;
    psOverRuns[19] = 3;
    EXPECT_EQ(RunsInOver(), 3);
}

TEST_F(Crowd, TheBatsmansFiftiesAndHundreds)
{
    MatchGetRecord()->m_ucBatTouched = 1;
    struct S_Case {
        int iBefore, iBallRuns;
        bool bHome;
        int iId;   // 0 for silence
    };
    const S_Case kasCases[] = {
        {49, 4, true, 41}, {49, 4, false, 12},   {99, 2, true, 44},  {99, 2, false, 5},
        {370, 6, true, 44}, {370, 6, false, 44}, {148, 3, true, 41}, {40, 5, true, 0},
        {50, 3, true, 0},   {374, 1, true, 44},  {375, 4, false, 0}, {195, 6, false, 5},
    };
    for (const S_Case& c : kasCases) {
        Hush();
        Striker(c.iBefore);
        Script().iBallBatRuns = c.iBallRuns;
        if (c.bHome)
            CrowdBatsmanMilestoneHome();
        else
            CrowdBatsmanMilestoneAway();
        if (c.iId == 0)
            EXPECT_TRUE(CrowdIds().empty()) << c.iBefore << " + " << c.iBallRuns;
        else
            EXPECT_EQ(CrowdIds(), std::vector<int>({c.iId})) << c.iBefore << " + " << c.iBallRuns;
    }
    // Off the pad, no applause.
    Hush();
    MatchGetRecord()->m_ucBatTouched = 0;
    Striker(49);
    Script().iBallBatRuns = 4;
    CrowdBatsmanMilestoneHome();
    EXPECT_TRUE(CrowdIds().empty());
}

TEST_F(Crowd, TheSidesFifty)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    GameAudioGetState()->sNamedTeam = kHomeTeam;
    struct S_Case {
        int iBefore, iBallRuns;
        bool bApplause;
    };
    const S_Case kasCases[] = {{148, 4, true}, {150, 3, false}, {149, 1, true}, {99, 0, false}, {40, 12, true}};
    for (const S_Case& c : kasCases) {
        Hush();
        pMatch->m_asRuns[0] = (int16_t)c.iBefore;
        Script().iBallRuns = c.iBallRuns;
        CrowdTeamFiftyHome();
        EXPECT_EQ(CrowdIds(), c.bApplause ? std::vector<int>({45}) : std::vector<int>()) << c.iBefore;
    }
}

TEST_F(Crowd, WicketsAndRunsByTheTightnessOfTheMatch)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    // The second innings of a twenty-over match: the away side chases the home side's 200.
    pMatch->m_cInnings = 1;
    pMatch->m_asRuns[0] = 200;
    pMatch->m_iBattingTeam = kAwayTeam;
    pMatch->m_iBowlingTeam = kHomeTeam;
    struct S_Case {
        int iOvers, iRuns, iWickets;
        int iEvent;
        std::set<int> aiIds;
    };
    const S_Case kasCases[] = {
        {0, 0, 0, 89, {20}},             // the first over is always tight
        {10, 60, 2, 89, {19}},           // settled: long after the last wicket, far from the end
        {10, 60, 2, 86, {27}},
        {10, 60, 2, 87, {30}},
        {18, 185, 5, 90, {20}},          // close to the target with wickets down
        {18, 185, 5, 86, {28}},
        {4, 20, 1, 91, {21}},            // early, neither tight nor settled
        {4, 20, 1, 88, {29}},
    };
    for (const S_Case& c : kasCases) {
        Hush();
        CrowdForgetWickets();
        pMatch->m_asOvers[1] = 0;
        pMatch->m_asWickets[1] = 0;
        CrowdNoteWickets();
        pMatch->m_asWickets[1] = (int16_t)c.iWickets;
        CrowdNoteWickets();   // the wickets fell in the first over
        pMatch->m_asOvers[1] = (int16_t)c.iOvers;
        pMatch->m_asRuns[1] = (int16_t)c.iRuns;
        GameAudioGetState()->sRunsAtReaction = (int16_t)c.iRuns;
        CrowdReactAwayBats(c.iEvent);
        const std::vector<int> ai = CrowdIds();
        ASSERT_EQ(ai.size(), 1u) << c.iOvers << " " << c.iEvent;
        EXPECT_EQ(c.aiIds.count(ai[0]), 1u) << c.iOvers << " " << c.iEvent << " gave " << ai[0];
    }
    // The quiet count grows while no runs come, and the runs are noted.
    GameAudioGetState()->sQuietReactions = 0;
    CrowdReactAwayBats(60);
    CrowdReactAwayBats(60);
    EXPECT_EQ(GameAudioGetState()->sQuietReactions, 2);
    pMatch->m_asRuns[1] = (int16_t)(pMatch->m_asRuns[1] + 4);
    CrowdReactAwayBats(60);
    EXPECT_EQ(GameAudioGetState()->sQuietReactions, 0);
    EXPECT_EQ(GameAudioGetState()->sRunsAtReaction, pMatch->m_asRuns[1]);
}

TEST_F(Crowd, AmbienceEveryHalfMinuteByTheSession)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_sOversLimit = -1;
    S_GameAudioRun* psRun = GameAudioRun();
    psRun->fAmbienceTimer = 20.0f;
    CrowdAmbience();
    EXPECT_TRUE(CrowdIds().empty()) << "too soon";
    psRun->fAmbienceTimer = 36.0f;
    CrowdAmbience();
    EXPECT_TRUE(OneOf(CrowdIds(), {82, 83, 84, 102, 104, 105})) << "before lunch";
    EXPECT_EQ(GameAudioGetState()->fLastAmbience, 36.0f);
    Hush();
    pMatch->m_ucLunchTaken = 1;
    psRun->fAmbienceTimer = 72.0f;
    CrowdAmbience();
    EXPECT_TRUE(OneOf(CrowdIds(), {85, 86, 87, 88, 89, 90, 91, 102, 104, 105})) << "the afternoon";
    Hush();
    pMatch->m_ucTeaTaken = 1;
    psRun->fAmbienceTimer = 108.0f;
    CrowdAmbience();
    EXPECT_TRUE(OneOf(CrowdIds(), {92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 104, 105})) << "after tea";
}

TEST_F(Crowd, TheRunUpStirsTheCrowdByTheSituation)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_iBattingTeam = kAwayTeam;
    pMatch->m_iBowlingTeam = kHomeTeam;
    pMatch->m_cInnings = 1;
    pMatch->m_asRuns[0] = 150;
    // Mid-innings, a ball already bowled, far from the target: silence.
    pMatch->m_asOvers[1] = 8;
    pMatch->m_asRuns[1] = 40;
    GameAudioGetState()->ucBallsThisOver = 2;
    CrowdRunUp();
    EXPECT_TRUE(CrowdIds().empty());
    // The first ball of an over.
    GameAudioGetState()->ucBallsThisOver = 0;
    CrowdRunUp();
    EXPECT_TRUE(OneOf(CrowdIds(), {115, 116, 117}));
    // The last man in, long before the end of a match without a limit: the tense murmur.
    Hush();
    pMatch->m_sOversLimit = -1;
    pMatch->m_asRuns[0] = 300;
    pMatch->m_asRuns[1] = 150;
    GameAudioGetState()->sRunsAtReaction = 150;
    pMatch->m_asOvers[1] = 5;
    CrowdNoteWickets();
    pMatch->m_asWickets[1] = 9;
    CrowdNoteWickets();
    pMatch->m_asOvers[1] = 30;
    GameAudioGetState()->ucBallsThisOver = 3;
    CrowdRunUp();
    EXPECT_TRUE(OneOf(CrowdIds(), {118, 119, 120}));
}

}  // namespace
