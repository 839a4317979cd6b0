// The after-match update on screens made in memory and the generated database: where the
// front end goes by competition type, the days that injuries heal, a new injury's draws,
// trophies and win counts; and a county championship played fixture by fixture with its
// play control, every match between computer sides simulated and recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/county/county.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/sim/sim.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

constexpr uint32_t kAllTrophiesUnlock = 0x80000;

uint32_t Packed(int iMonth, int iDay)
{
    return ((uint32_t)iMonth << GENERICMATCH_INFO_MONTH_SHIFT) | ((uint32_t)iDay << GENERICMATCH_INFO_DAY_SHIFT);
}

int DaysOf(uint32_t uInjury)
{
    return (int)((uInjury >> 8) & 0xff);
}

class UpdateTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
        S_UserProfile* ps = UserGetCurrent();
        m_sSavedProfile = *ps;
        ps->m_iDifficulty = 1;
        ps->m_uOptions &= ~(USER_OPT_INJURIES | USER_OPT_VIEW_CPU_MATCHES);
        memset(ps->m_asTrophies, 0, sizeof(ps->m_asTrophies));
        m_uSavedUnlocks = UnlockGetFlags();
    }
    void TearDown() override
    {
        *UserGetCurrent() = m_sSavedProfile;
        UnlockSet(0xffffffffu, 0);
        UnlockSet(m_uSavedUnlocks, 1);
        SimRestoreDemoDatabase();
        FeScreenFixture::TearDown();
    }
    static CRICKETTOURNAMENT& Record() { return FeGetRoot()->msTournament; }
    static int Current(void)
    {
        const FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    void MakeCurrent(int iScreen)
    {
        FeScreen* ps = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        FeGetRoot()->mpCurrentScreen = ps != nullptr ? ps : NewScreen(iScreen);
    }
    // The first used player record whose id is not 0, from index iFrom on.
    static int UsedRecord(int iFrom)
    {
        const CRICKETPLAYER* pas = PlayerDbGetTable();
        for (int i = iFrom; i < kPlayerDbCount; ++i)
            if (pas[i].m_usId != 0)
                return i;
        return -1;
    }
    // A national league between computer sides (its fixtures come in list order), its next
    // two fixtures dated.
    void LeagueWithDates(uint32_t uFirst, uint32_t uSecond)
    {
        ASSERT_EQ(InitTournament(TT_NATIONAL_LEAGUE, TM_DEFAULT, &Record(), 0, 45), 1);
        GENERICMATCH* psFirst = TournamentNextUnplayedGame(&Record());
        ASSERT_NE(psFirst, nullptr);
        psFirst->Info |= GENERICMATCH_INFO_PLAYED;
        GENERICMATCH* psSecond = TournamentNextUnplayedGame(&Record());
        ASSERT_NE(psSecond, nullptr);
        psFirst->Info = (psFirst->Info & ~(GENERICMATCH_INFO_PLAYED | Packed(31, 63))) | uFirst;
        psSecond->Info = (psSecond->Info & ~Packed(31, 63)) | uSecond;
    }
    // The XI of both sides of the match record from two teams' squads.
    static void MatchOf(int iHome, int iAway)
    {
        CRICKETMATCH* m = MatchGetRecord();
        const int aiTeams[2] = {iHome, iAway};
        for (int iSide = 0; iSide < 2; ++iSide) {
            m->m_asTeam[iSide].m_iTeamId = (uint32_t)aiTeams[iSide];
            const CRICKETTEAMLIST* psList = TeamListGetById(aiTeams[iSide]);
            for (int k = 0; k < kLineupSize; ++k)
                m->m_asTeam[iSide].m_asPlaying[k].m_usId = psList->m_ausSquad[k];
        }
    }

    S_UserProfile m_sSavedProfile;
    uint32_t m_uSavedUnlocks = 0;
};

// Where the front end goes, whether injuries heal, and the unlock check, by competition type.
TEST_F(UpdateTest, TypesWithoutARecorderGoToScreenZeroAndStillCheckTheUnlocks)
{
    struct CASE {
        uint32_t eType;
        bool bHeals;
    };
    const CASE asCases[] = {{TT_EXHIBITION, false}, {TT_PRACTICE, false},      {TT_CHALLENGES, true},
                            {TT_SHARJAH, true},     {99, true}};
    NewScreen(0);
    const int iPlayer = UsedRecord(0);
    ASSERT_GE(iPlayer, 0);
    CRICKETPLAYER& s = PlayerDbGetTable()[iPlayer];
    for (const CASE& c : asCases) {
        SCOPED_TRACE(c.eType);
        Record() = {};
        Record().eType = c.eType;
        MakeCurrent(31);
        s.m_uInjury = (uint32_t)InjuryPack((4 << 8) | 1);  // kind 1, four days out
        UserGetCurrent()->m_asTrophies[2].m_uTrophyFlags = kUserAllTrophies;
        UnlockSet(kAllTrophiesUnlock, 0);
        TournamentUpdateAfterMatch(1);
        EXPECT_EQ(Current(), 0);
        // No fixture to look ahead to: one day.
        EXPECT_EQ(DaysOf(s.m_uInjury), c.bHeals ? 3 : 4);
        EXPECT_TRUE(UnlockIsSet(kAllTrophiesUnlock));
    }
    s.m_uInjury = 0;
}

TEST_F(UpdateTest, TheInternationalSeasonChangesNoScreen)
{
    NewScreen(0);
    MakeCurrent(31);
    Record().eType = TT_INTERNATIONAL_SEASON;
    TournamentUpdateAfterMatch(1);
    EXPECT_EQ(Current(), 31);
}

// The days between the next two fixtures, and what they heal.
TEST_F(UpdateTest, InjuriesHealByTheDaysToTheNextFixture)
{
    struct CASE {
        const char* pszName;
        uint32_t uFirst, uSecond;
        int iDays;
    };
    const CASE asCases[] = {
        {"28 march, 2 april", Packed(2, 28), Packed(3, 2), 5},
        {"30 december, 2 january", Packed(11, 30), Packed(0, 2), 1},
        {"same day", Packed(5, 10), Packed(5, 10), 0},
        {"2 june, 9 june", Packed(5, 2), Packed(5, 9), 7},
        {"9 june, 2 june", Packed(5, 9), Packed(5, 2), 7},
        {"1 may, 3 august", Packed(4, 1), Packed(7, 3), 33},
    };
    const int iA = UsedRecord(0), iB = UsedRecord(iA + 1), iC = UsedRecord(iB + 1);
    ASSERT_GE(iC, 0);
    CRICKETPLAYER* pas = PlayerDbGetTable();
    // A record with id 0 (an empty one made for the test) keeps its word.
    int iEmpty = -1;
    for (int i = kPlayerDbCount - 1; i >= 0 && iEmpty < 0; --i)
        if (pas[i].m_usId == 0)
            iEmpty = i;
    if (iEmpty < 0) {
        iEmpty = kPlayerDbCount - 1;
        pas[iEmpty].m_usId = 0;
    }
    for (const CASE& c : asCases) {
        SCOPED_TRACE(c.pszName);
        LeagueWithDates(c.uFirst, c.uSecond);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(TournamentDaysToNextFixture(&Record()), c.iDays);

        pas[iA].m_uInjury = (uint32_t)InjuryPack((10 << 8) | 3);
        pas[iB].m_uInjury = (uint32_t)InjuryPack((5 << 8) | 3);
        pas[iC].m_uInjury = (uint32_t)InjuryPack((0 << 8) | 3);  // no days left, not yet cleared
        pas[iEmpty].m_uInjury = (uint32_t)InjuryPack((2 << 8) | 3);
        const uint32_t uEmptyWord = pas[iEmpty].m_uInjury;
        TournamentUpdateAfterMatch(0);
        EXPECT_EQ(pas[iA].m_uInjury, c.iDays >= 10 ? 0u : (uint32_t)InjuryPack(((10 - c.iDays) << 8) | 3));
        EXPECT_EQ(pas[iB].m_uInjury, c.iDays >= 5 ? 0u : (uint32_t)InjuryPack(((5 - c.iDays) << 8) | 3));
        EXPECT_EQ(pas[iC].m_uInjury, 0u);
        EXPECT_EQ(pas[iEmpty].m_uInjury, uEmptyWord);
        // The look ahead leaves the competition as it was.
        EXPECT_EQ(TournamentDaysToNextFixture(&Record()), c.iDays);
    }
    pas[iA].m_uInjury = pas[iB].m_uInjury = pas[iC].m_uInjury = pas[iEmpty].m_uInjury = 0;
}

// The new injury after a challenge match (no recorder): the draws and the stops.
TEST_F(UpdateTest, ANewInjuryTakesItsDrawsInOrderAndSparesASquadOfThreeInjured)
{
    const int iHome = 14, iAway = 15;  // two counties
    MatchOf(iHome, iAway);
    UserGetCurrent()->m_uOptions |= USER_OPT_INJURIES;
    Record().eType = TT_CHALLENGES;
    // A seed whose first draw wins the 10 % chance and whose second picks the home side.
    uint32_t uSeed = 1;
    for (;; ++uSeed) {
        RpRandomSeedMT(uSeed);
        const uint32_t uChance = RpRandomMT() % 100u;
        if (uChance < 10 && (RpRandomMT() & 1u) == 0)
            break;
    }
    auto Injured = [](int iTeam) {
        int iCount = 0;
        for (uint16_t usId : TeamListGetById(iTeam)->m_ausSquad) {
            const CRICKETPLAYER* ps = usId != 0 ? PlayerDbFindById(usId) : nullptr;
            iCount += ps != nullptr && ps->m_uInjury != 0 ? 1 : 0;
        }
        return iCount;
    };
    ASSERT_EQ(Injured(iHome), 0);

    // The seed injures one of the home XI.
    RpRandomSeedMT(uSeed);
    TournamentUpdateAfterMatch(1);
    EXPECT_EQ(Injured(iHome), 1);
    EXPECT_EQ(Injured(iAway), 0);

    // A squad with three injured gets no fourth, though the chance came up.
    const uint16_t* pausSquad = TeamListGetById(iHome)->m_ausSquad;
    for (int k = 0; k < kSquadSize && Injured(iHome) < 3; ++k)
        if (CRICKETPLAYER* ps = PlayerDbFindById(pausSquad[k]); ps != nullptr && ps->m_uInjury == 0)
            ps->m_uInjury = (uint32_t)InjuryPack((200 << 8) | 3);
    ASSERT_EQ(Injured(iHome), 3);
    RpRandomSeedMT(uSeed);
    TournamentUpdateAfterMatch(1);
    EXPECT_EQ(Injured(iHome), 3);

    // While an end screen is current nothing happens, but the first draw is taken.
    for (int k = 0; k < kSquadSize; ++k)
        if (CRICKETPLAYER* ps = PlayerDbFindById(pausSquad[k]))
            ps->m_uInjury = 0;
    NewScreen(208);
    MakeCurrent(208);
    RpRandomSeedMT(uSeed);
    TournamentUpdateAfterMatch(1);
    EXPECT_EQ(Injured(iHome), 0);
    const uint32_t uAfter = RpRandomMT();
    RpRandomSeedMT(uSeed);
    RpRandomMT();
    EXPECT_EQ(uAfter, RpRandomMT());

    // With the injuries option off nothing is drawn at all.
    FeGetRoot()->mpCurrentScreen = nullptr;
    UserGetCurrent()->m_uOptions &= ~USER_OPT_INJURIES;
    RpRandomSeedMT(uSeed);
    TournamentUpdateAfterMatch(1);
    EXPECT_EQ(Injured(iHome), 0);
    const uint32_t uFirst = RpRandomMT();
    RpRandomSeedMT(uSeed);
    EXPECT_EQ(uFirst, RpRandomMT());
}

TEST_F(UpdateTest, TheTrophyRowIsTheDifficultyClampedToTheThreeRows)
{
    struct CASE {
        int iDifficulty, iRow;
    };
    for (const CASE& c : {CASE{0, 0}, CASE{2, 2}, CASE{3, 2}, CASE{-5, 0}, CASE{1000, 2}}) {
        UserGetCurrent()->m_iDifficulty = c.iDifficulty;
        EXPECT_EQ(TournamentCurrentTrophies(), &UserGetCurrent()->m_asTrophies[c.iRow]) << c.iDifficulty;
    }
}

// ---------------------------------------------------------------------------------------
// A county championship through its play control

class PlayNextTest : public UpdateTest {
protected:
    // Reads the log on a thread while matches play (a full log queue would hold every
    // further line up), keeping the lines.
    class Drain {
    public:
        explicit Drain(LogCapture& sLog)
            : m_sThread([this, &sLog] {
                  for (bool bLast = false; !bLast;) {
                      bLast = m_bDone;
                      std::vector<std::string> as = sLog.Take();
                      m_asLines.insert(m_asLines.end(), as.begin(), as.end());
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
              })
        {
        }
        // The lines read so far (the reading stops).
        const std::vector<std::string>& Stop()
        {
            if (m_sThread.joinable()) {
                m_bDone = true;
                m_sThread.join();
            }
            return m_asLines;
        }
        ~Drain() { Stop(); }
        int Count(const char* pszText)
        {
            int iCount = 0;
            for (const std::string& s : Stop())
                iCount += s.find(pszText) != std::string::npos ? 1 : 0;
            return iCount;
        }

    private:
        std::atomic<bool> m_bDone{false};
        std::vector<std::string> m_asLines;
        std::thread m_sThread;
    };

    void SetUp() override
    {
        UpdateTest::SetUp();
        if (HasFatalFailure())
            return;
        // The day screen, the end screen and the next season's, with the controller choice.
        for (int iScreen : {kEcChampionshipDayScreen, kEcChampionshipProRegScreen, kEcChampionshipNewSeasonScreen,
                            138}) {
            FeWindow* ps = NewWindow(NewScreen(iScreen), 0);
            for (int i : {200, 201, 18, 24, 25, 19, 16, 17, 30, 31})
                NewText(ps, (uint16_t)i, "old");
        }
        ASSERT_EQ(InitTournament(TT_COUNTY_CHAMPIONSHIP, TM_DEFAULT, &Record(), 0, -1), 1);
        MakeCurrent(kEcChampionshipDayScreen);
        memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
        m_sLog.Take();
    }
    static int PlayedCount(void)
    {
        int iPlayed = 0;
        for (const auto& asDivision : Record().CountyChampionship.Fixtures)
            for (const GENERICMATCH& s : asDivision)
                iPlayed += (s.Info & GENERICMATCH_INFO_PLAYED) ? 1 : 0;
        return iPlayed;
    }
    // Presses the play control until no fixture is left (the end screen left for the day
    // screen as the user would); a fixture that goes to the controller choice is simulated
    // and recorded as the flow machine does after the match. The screens seen after each
    // press.
    std::vector<int> PlayToTheEnd(void)
    {
        Drain sDrain(m_sLog);
        std::vector<int> aiScreens;
        for (int i = 0; TournamentNextUnplayedGame(&Record()) != nullptr && i < 200; ++i) {
            const int iBefore = PlayedCount();
            OnPlayNextEnglishCountyChampionshipMatch(nullptr);
            if (Current() == 138) {
                MatchSimulateMatch();
                TournamentUpdateAfterMatch(1);
            }
            EXPECT_EQ(PlayedCount(), iBefore + 1);
            aiScreens.push_back(Current());
        }
        return aiScreens;
    }
};

TEST_F(PlayNextTest, EachPressRecordsOneFixtureThenTheEndScreenOnceThenTheNextSeasonQuestion)
{
    const std::vector<int> aiScreens = PlayToTheEnd();
    ASSERT_EQ(aiScreens.size(), 2u * kCountyDivisionFixtures);
    EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), kEcChampionshipProRegScreen), 1);
    EXPECT_EQ(aiScreens.back(), kEcChampionshipProRegScreen);
    EXPECT_EQ(Record().bEndShown, 1u);
    // Computer sides only: no trophy.
    EXPECT_EQ(TournamentCurrentTrophies()->m_uTrophyFlags, 0u);

    // With no fixture left the control asks about the next season (with no screen under
    // it the box answers at once, not yes).
    FeGetRoot()->mpCurrentScreen = nullptr;
    m_sLog.Take();
    OnPlayNextEnglishCountyChampionshipMatch(nullptr);
    EXPECT_TRUE(m_sLog.Saw("[English County Championship Over]"));
    EXPECT_EQ(Current(), -1);
}

TEST_F(PlayNextTest, AChampionshipAHumanSideWinsCountsOnceAndALoadOnlySetsTheBit)
{
    // Every county a user's: each fixture goes to the controller choice and is played (here
    // simulated) before the flow machine's update records it.
    for (const auto& aiDivision : Record().CountyChampionship.Teams)
        for (uint32_t uTeam : aiDivision) {
            TournamentSetHuman(&Record(), (int)uTeam);
            m_sLog.Take();
        }
    PlayToTheEnd();
    const S_UserTrophies* ps = TournamentCurrentTrophies();
    EXPECT_EQ(ps->m_uTrophyFlags, 64u);
    EXPECT_EQ(ps->m_aucWinCounts[5], 1);
    for (int k = 0; k < 24; ++k)
        if (k != 5)
            EXPECT_EQ(ps->m_aucWinCounts[k], 0) << k;

    // The finished competition loaded again: the bit is set, no win is added.
    UserGetCurrent()->m_asTrophies[1].m_uTrophyFlags = 0;
    TournamentUpdateAfterMatch(0);
    EXPECT_EQ(ps->m_uTrophyFlags, 64u);
    EXPECT_EQ(ps->m_aucWinCounts[5], 1);
}

// The keeper test is logged when an innings' bowling opens (two options), not for all six
// options at every change of bowler: a simulated four-day fixture logs a few lines, not
// hundreds.
TEST_F(PlayNextTest, ASimulatedFixtureLogsTheKeeperTestOnlyWhenTheBowlingOpens)
{
    Drain sDrain(m_sLog);
    OnPlayNextEnglishCountyChampionshipMatch(nullptr);
    const int iLines = (int)sDrain.Stop().size();
    const int iKeeperLines = sDrain.Count("(IsPlayerTheKeeper)");
    EXPECT_EQ(PlayedCount(), 1);
    EXPECT_LE(iKeeperLines, 2 * 4);
    EXPECT_LT(iLines, 100);
}

TEST_F(PlayNextTest, AWatchedFixtureLeavesTheFrontEndAndIsRecordedWhenItComesBack)
{
    UserGetCurrent()->m_uOptions |= USER_OPT_VIEW_CPU_MATCHES;
    Drain sDrain(m_sLog);
    GameStateSet(GS_FRONT_END);
    OnPlayNextEnglishCountyChampionshipMatch(nullptr);
    EXPECT_EQ(GameStateGet(), GS_UNLOADING_FRONT_END);
    EXPECT_EQ(PlayedCount(), 0);
    EXPECT_EQ(MatchGetRecord()->m_iPlayMode, 2u);
    // The match is played (here simulated), and the flow machine's update records it.
    MatchSimulateMatch();
    TournamentUpdateAfterMatch(1);
    EXPECT_EQ(PlayedCount(), 1);
    EXPECT_EQ(Current(), kEcChampionshipDayScreen);
    GameStateSet(GS_FRONT_END);
}

// A tour ended with a best rate of exactly 75: its success screen once; then nothing.
TEST_F(UpdateTest, AFinishedTourShowsItsEndOnce)
{
    struct CASE {
        float fBest;
        int iScreenAfter;
    };
    for (const CASE& c : {CASE{75.0f, 222}, CASE{74.9f, 31}}) {
        SCOPED_TRACE(c.fBest);
        ASSERT_EQ(InitTournament(TT_CARIBBEAN_TOUR, TM_DEFAULT, &Record(), 0, 50), 1);
        S_CaribbeanTourPart& r = Record().CaribbeanTour;
        const int iHost = (int)r.Teams[1];
        for (GENERICMATCH& s : r.Fixtures) {
            s.Info |= GENERICMATCH_INFO_PLAYED;
            s.Winner = (int8_t)iHost;
        }
        r.m_fBestSuccessRate = c.fBest;
        ASSERT_EQ(TournamentNextUnplayedGame(&Record()), nullptr);
        if (FeFindScreen(FeGetRoot()->mpScreenList, 222) == nullptr) {
            NewScreen(222);
            NewText(NewWindow(NewScreen(143), 0), 9, "continue");
        }
        FeButton* psContinue = FeGetScreenButton(143, 0, 9);
        FeButtonEnable(psContinue);
        MakeCurrent(31);
        // Below 75 the message box has no screen under it and answers at once.
        if (c.fBest < 75.0f)
            FeGetRoot()->mpCurrentScreen = nullptr;
        OnPlayNextFTourCaribbeanMatch(nullptr);
        EXPECT_TRUE(m_sLog.Saw("[Foreign Tour Caribbean Over]"));
        EXPECT_EQ(Current(), c.fBest < 75.0f ? -1 : 222);
        EXPECT_EQ(Record().bEndShown, 1u);
        EXPECT_EQ(FeButtonIsEnabled(psContinue), 0);

        // A second press: the log line only.
        MakeCurrent(31);
        FeButtonEnable(psContinue);
        OnPlayNextFTourCaribbeanMatch(nullptr);
        EXPECT_EQ(Current(), 31);
        EXPECT_NE(FeButtonIsEnabled(psContinue), 0);
    }
}

}  // namespace
