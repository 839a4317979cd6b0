// The county competitions' screens on screens made in memory with the ids the layouts give
// them: the settings rows and county toggles, the schedule toggles, whole seasons of the
// championship and the national league played fixture by fixture through their recorders
// (set up and simulated as the play-next handlers do), promotion and relegation, the next
// season, a finished competition loaded again, the winners, the scorecards, the main
// menu's picture and the team select panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/county/county.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "engine/plugin/random/random.h"
#include "tests/femenu/modal_standins.h"
#include "tests/frontend_common/screen_fixture.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

// Kent's toggle comes first on the county team select screens, which makes it the one side the
// tests can turn human.
constexpr int kKent = 14;

std::string TextOf(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    // A control without text gives a marker that differs from an empty caption, and a std::string
    // cannot be built from null.
    return psz != nullptr ? psz : "(none)";
}

std::string LowerName(int iTeam)
{
    // The screens show names in lower case, so expected names pass through the same conversion as
    // the handlers use.
    return FeLowerText(TeamGetById(iTeam)->m_pszName);
}

// Adds the builders for the county layouts and the means to play a fixture. Handlers find their
// controls by screen, window and control id, so the ids used here have to match those the handlers
// look up.
class CountyScreenTest : public FeScreenFixture {
protected:
    // A message box (the coin of a tied cup match) is answered at once.
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        ModalScriptReset();
        ModalScript().pfnEachFrame = [](int) { FeGetRoot()->miMessageBoxResult = 1; };
    }
    void TearDown() override
    {
        // One knockout test installs a callback that captures its local variables by reference.
        // Clearing it here keeps it from being called once those variables are gone.
        ModalScript().pfnEachFrame = nullptr;
        FeScreenFixture::TearDown();
    }
    FeButton* Toggle(int iScreen, int iId, const char* pszChoices)
    {
        // Screen and window are reused when they exist, so several toggles can be put on one
        // screen by repeated calls, and a second screen with the same id is not made.
        FeScreen* ps = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        if (ps == nullptr)
            ps = NewScreen(iScreen);
        FeWindow* psWindow = ps->pWindows != nullptr ? FeFindWindow(ps->pWindows, 0) : nullptr;
        if (psWindow == nullptr)
            psWindow = NewWindow(ps, 0);
        return NewToggle(psWindow, (uint16_t)iId, pszChoices);
    }
    static void Select(FeButton* ps, const char* pszChoice)
    {
        FeToggleButtonSelect(ps, pszChoice);
        // Checks at once that the choice was taken, so a misspelt caption fails here and not later
        // as a puzzling setting. The assertion leaves this helper but not the calling test.
        ASSERT_EQ(TextOf(ps), pszChoice);
    }

    // A day screen (31 or 40): the panel and the result lines in window 0.
    FeWindow* MakeDayScreen(int iScreen)
    {
        // Window 0 is the one the recorders fill. The controls start with "old", so a caption that
        // was never written can be told from one that was.
        FeWindow* ps = NewWindow(NewScreen(iScreen), 0);
        for (int i : {200, 201, 18, 24, 25, 19, 16, 17, 30, 31})
            NewText(ps, (uint16_t)i, "old");
        return ps;
    }
    // A promotion and relegation screen: badges 200 and 201, names 2 and 8, 5..7, 11..13.
    FeScreen* MakeProRegScreen(int iScreen)
    {
        FeScreen* ps = NewScreen(iScreen);
        FeWindow* psWindow = NewWindow(ps, 0);
        for (int i : {200, 2, 201, 8, 5, 6, 7, 11, 12, 13})
            NewText(psWindow, (uint16_t)i, "old");
        return ps;
    }
    // Team select screen 30 (or 47) made current, with Kent's toggle on the choice given.
    void MakeTeamSelect(int iScreen, const char* pszKent)
    {
        FeScreen* ps = NewScreen(iScreen);
        FeWindow* psWindow = NewWindow(ps, 0);
        // The counties' toggles have ids 4, 9, 14 and so on in steps of five; index 0 is Kent. The
        // others stay on their first choice, "cpu".
        for (int k = 0; k < kEcCounties; ++k) {
            FeButton* psToggle = NewToggle(psWindow, (uint16_t)(4 + 5 * k), "cpu|user");
            if (k == 0)
                Select(psToggle, pszKent);
        }
        // Both pointers are needed: the start handlers read the team choices from the current
        // screen's current window and refuse to start without one.
        FeGetRoot()->mpCurrentScreen = ps;
        ps->pCurrentWindow = psWindow;
    }
    int Current(void)
    {
        // No current screen gives -1, so a switch to a missing screen shows up as a failed
        // comparison and not as a crash.
        FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    FeButton* Day(int iScreen, int iId)
    {
        return FeGetScreenButton(iScreen, 0, iId);
    }

    // The next fixture set up as the play-next handlers do, played, then recorded: by the
    // match engine's simulation, or with a seeded result.
    void PlayNext(void (*pfnRecorder)(int), uint32_t uSeed, bool bSimulate)
    {
        // Takes the calendar's next unplayed fixture, so repeated calls walk through the whole
        // competition. An assertion failure here returns to the caller without recording anything.
        GENERICMATCH* psFixture = TournamentNextUnplayedGame(&FeGetRoot()->msTournament);
        ASSERT_NE(psFixture, nullptr);
        // The snapshot comes before the record is cleared; taken afterwards, it would hold an
        // empty match.
        FeSaveMatchSnapshot();
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        // The fixture goes into the match setup first and from there into the match record;
        // swapping the two calls would copy the previous fixture's setup.
        MatchSetupSyncWithGenericMatch(psFixture);
        MatchSetupSyncToMatch(MatchGetRecord());
        // Seeding before the side batting first is drawn makes each fixture repeatable from its
        // seed.
        RpRandomSeedMT(uSeed);
        // SeededResult reads the side batting first to credit the runs, so this has to be settled
        // before the scores are made.
        MatchRandomBattingFirst(MatchGetRecord());
        MatchGetRecord()->m_iPlayMode = 2;
        if (bSimulate) {
            // With the pads cleared and both sides given to the computer, the simulation has no
            // controller to wait for.
            memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
            theGame()->abSideCpu[0] = theGame()->abSideCpu[1] = 1;
            MatchSimulateMatch();
        } else {
            SeededResult(uSeed, psFixture->Overs);
        }
        // The argument 1 tells the recorder that a match was just played; tests pass 0 to refresh
        // the screens as after loading, without recording a result.
        pfnRecorder(1);
    }

    // A finished match's scores from the seed: four innings (or two of at most iOvers overs),
    // every one all out, except that one four-day match in five runs out of time.
    static void SeededResult(uint32_t uSeed, int iOvers)
    {
        CRICKETMATCH* m = MatchGetRecord();
        // Unsigned arithmetic wraps by the rules of the language, so the same seed gives the same
        // scores on each platform. The multiplication spreads neighbouring seeds apart before the
        // first draw.
        uint32_t u = uSeed * 2654435761u + 12345u;
        auto Next = [&u](int iBound) {
            u = u * 1103515245u + 12345u;
            // The low bits of a generator of this kind repeat quickly, so they are shifted out
            // before the remainder is taken. The result lies in 0 to iBound - 1.
            return (int)((u >> 8) % (uint32_t)iBound);
        };
        // Negative overs mean no limit, and such matches have four innings; a limited match has
        // two.
        const bool bFirstClass = iOvers < 0;
        const int iInnings = bFirstClass ? 4 : 2;
        m->m_ucInningsCount = (uint8_t)iInnings;
        int aiSideRuns[2] = {0, 0};
        // The totals are kept by side and not by innings, so the index of the side that batted
        // first is needed to credit each score.
        const int iFirstSide = m->m_iFirstBattingTeam == m->m_asTeam[0].m_iTeamId ? 0 : 1;
        for (int i = 0; i < 4; ++i) {
            if (i >= iInnings) {
                // Innings that do not belong to the match are marked with -1 runs; 0 would be a
                // legitimate score.
                m->m_asRuns[i] = -1;
                continue;
            }
            // The ranges are 120 to 449 runs for a four-innings match and 40 to 99 for a limited
            // one. In the limited case wickets vary from 0 to 10 and the overs are used in full.
            m->m_asRuns[i] = (int16_t)(bFirstClass ? 120 + Next(330) : 40 + Next(60));
            m->m_asWickets[i] = (int16_t)(bFirstClass ? 10 : Next(11));
            m->m_asOvers[i] = (int16_t)(bFirstClass ? 50 + Next(70) : iOvers);
            // The sides alternate, which means no follow-on: innings 0 and 2 go to the side that
            // batted first, innings 1 and 3 to the other.
            aiSideRuns[(i % 2 == 0) ? iFirstSide : 1 - iFirstSide] += m->m_asRuns[i];
        }
        // The complement marks the match as ended by time and still keeps the count: ten wickets
        // become -1 - 10 = -11, and -1 - (-11) gives ten again.
        if (bFirstClass && Next(5) == 0)
            m->m_asWickets[0] = (int16_t)(-1 - m->m_asWickets[0]);  // ended by time
        // Slots 0 and 2 take the run totals of teams 0 and 1. Slots 1 and 3 get ten for each
        // innings a side batted: 20 in a four-innings match and 10 in a limited one.
        m->m_auAggregate[0] = (uint16_t)aiSideRuns[0];
        m->m_auAggregate[2] = (uint16_t)aiSideRuns[1];
        m->m_auAggregate[1] = m->m_auAggregate[3] = (uint16_t)(10 * iInnings / 2);
        m->m_ucFinished = 1;
    }
};

// ---------------------------------------------------------------------------------------
// Settings rows and county toggles

TEST_F(CountyScreenTest, SettingsRowsReadModeParameterAndOvers)
{
    // Each competition reads its overs from its own screen and control, so all three toggles can
    // exist together without disturbing one another.
    FeButton* psLeagueOvers = Toggle(28, 19, "10 overs|20 overs|45 overs|50 overs");
    FeButton* psCupOvers = Toggle(29, 15, "10 overs|20 overs|45 overs|50 overs");
    FeButton* psSeasonOvers = Toggle(26, 15, "10 overs|20 overs|45 overs|50 overs|45/50 overs");
    struct CASE {
        FeButton* psToggle;
        uint32_t eType;
        const char* pszChoice;
        int iOvers;
    };
    // The accepted captions differ by competition. "50 overs" is unknown to the national league
    // and "45 overs" to the knockout, and both fall back to 20. The season's mixed choice "45/50
    // overs" is read as 45.
    const CASE asCases[] = {
        {psLeagueOvers, TT_NATIONAL_LEAGUE, "45 overs", 45}, {psLeagueOvers, TT_NATIONAL_LEAGUE, "50 overs", 20},
        {psLeagueOvers, TT_NATIONAL_LEAGUE, "20 overs", 20}, {psLeagueOvers, TT_NATIONAL_LEAGUE, "10 overs", 10},
        {psCupOvers, TT_COUNTY_KNOCKOUT, "50 overs", 50},    {psCupOvers, TT_COUNTY_KNOCKOUT, "45 overs", 20},
        {psCupOvers, TT_COUNTY_KNOCKOUT, "10 overs", 10},    {psSeasonOvers, TT_ENGLISH_COUNTY_SEASON, "45/50 overs", 45},
        {psSeasonOvers, TT_ENGLISH_COUNTY_SEASON, "50 overs", 50}, {psSeasonOvers, TT_ENGLISH_COUNTY_SEASON, "20 overs", 20},
    };
    for (const CASE& c : asCases) {
        SCOPED_TRACE(c.pszChoice);
        Select(c.psToggle, c.pszChoice);
        EXPECT_EQ(EcReadSettings(c.eType).iOvers, c.iOvers);
    }
    // Without their toggles: 20 overs, custom, a random split; the championship is unlimited.
    EXPECT_EQ(EcReadSettings(TT_COUNTY_CHAMPIONSHIP).iOvers, -1);
    const S_EcSettings sBare = EcReadSettings(TT_COUNTY_CHAMPIONSHIP);
    EXPECT_EQ(sBare.iMode, (int)TM_CUSTOM);
    EXPECT_EQ(sBare.iParameter, 1);

    // Mode and parameter, any case of "2003".
    FeButton* psSeason = Toggle(27, 15, "2003|custom");
    FeButton* psDivisions = Toggle(27, 7, "2003|random");
    Select(psSeason, "2003");
    Select(psDivisions, "random");
    // In the championship control 15 gives the mode and control 7 the parameter. "2003" on 15 with
    // "random" on 7 reads as the default mode with parameter 1; the swapped choices below give
    // custom and 0.
    S_EcSettings s = EcReadSettings(TT_COUNTY_CHAMPIONSHIP);
    EXPECT_EQ(s.iMode, (int)TM_DEFAULT);
    EXPECT_EQ(s.iParameter, 1);
    Select(psSeason, "custom");
    Select(psDivisions, "2003");
    s = EcReadSettings(TT_COUNTY_CHAMPIONSHIP);
    EXPECT_EQ(s.iMode, (int)TM_CUSTOM);
    EXPECT_EQ(s.iParameter, 0);
    // The national league reads its mode from 7 and its parameter from 15.
    FeButton* psLeague15 = Toggle(28, 15, "2003|custom");
    FeButton* psLeague7 = Toggle(28, 7, "2003|random");
    Select(psLeague15, "custom");
    Select(psLeague7, "2003");
    // The same ids have changed roles here: "2003" on 7 gives the default mode and "custom" on 15
    // gives parameter 1. Reading them in the championship's order would give custom and 0.
    s = EcReadSettings(TT_NATIONAL_LEAGUE);
    EXPECT_EQ(s.iMode, (int)TM_DEFAULT);
    EXPECT_EQ(s.iParameter, 1);
    EXPECT_EQ(EcReadSettings(TT_COUNTY_KNOCKOUT).iParameter, 0);
}

TEST_F(CountyScreenTest, CountyTogglesAndTheirTeams)
{
    // Team ids in the order of the toggles. The order is neither sorted nor regular, so the
    // mapping is checked in both directions for each county.
    const int aiTeams[kEcCounties] = {14, 18, 17, 41, 38, 6, 29, 5, 26, 34, 42, 8, 11, 12, 33, 10, 24, 16};
    for (int k = 0; k < kEcCounties; ++k) {
        EXPECT_EQ(EcCountyTeamOfControl(4 + 5 * k), aiTeams[k]) << k;
        EXPECT_EQ(EcCountyControlOfTeam(aiTeams[k]), 4 + 5 * k);
    }
    // These ids lie between the toggles, before the first or after the last. They give 69, which
    // is outside the table's 0 to 68 and so is no county.
    for (int iOther : {0, 3, 5, 90, 94, 105, -4})
        EXPECT_EQ(EcCountyTeamOfControl(iOther), 69) << iOther;
    EXPECT_EQ(EcCountyControlOfTeam(0), -1);

    FeButton* ps = Toggle(30, 4, "cpu|User|user |user");
    // The comparison is exact: a capital letter or a trailing space leaves the side with the
    // computer.
    for (const char* psz : {"User", "user ", "cpu"}) {
        Select(ps, psz);
        EXPECT_EQ(EcCountyToggleIsHuman(ps), 0) << psz;
    }
    // The loop ends on "cpu", the first choice, so one step back wraps round to the last one.
    FeToggleButtonPrev(ps);  // back to the last choice, exactly "user"
    EXPECT_EQ(TextOf(ps), "user");
    EXPECT_EQ(EcCountyToggleIsHuman(ps), 1);
    EXPECT_EQ(EcCountyToggleIsHuman(nullptr), 0);
}

TEST_F(CountyScreenTest, ScheduleTogglesGreyTheDivisionsUnderTheRealSeason)
{
    struct CASE {
        int iScreen, iRead, iFirst, iSecond, iThird;
        int (*pfnHandler)(void*);
    };
    // The three screens share one behaviour under different ids: the toggle that is read, the
    // division toggle it controls and two texts that are greyed together with it.
    const CASE asCases[] = {{27, 15, 7, 6, 8, OnEcChampionshipScheduleToggle},
                            {28, 15, 7, 6, 8, OnEc1DayScheduleToggle},
                            {26, 9, 12, 11, 13, OnEcSeasonScheduleToggle}};
    for (const CASE& c : asCases) {
        SCOPED_TRACE(c.iScreen);
        FeButton* psRead = Toggle(c.iScreen, c.iRead, "2003|custom");
        FeButton* psFirst = Toggle(c.iScreen, c.iFirst, "2003|random");
        FeWindow* psWindow = FeGetScreenWindow(c.iScreen, 0);
        FeButton* psSecond = NewText(psWindow, (uint16_t)c.iSecond, "E");
        FeButton* psThird = NewText(psWindow, (uint16_t)c.iThird, "F");
        Select(psRead, "custom");
        Select(psFirst, "random");
        // The handler steps the toggle itself and then acts on the new value. From "custom" the
        // first call reaches "2003", which forces the divisions to "2003" and greys all three
        // controls.
        EXPECT_EQ(c.pfnHandler(psRead), FE_HANDLED);
        EXPECT_EQ(TextOf(psRead), "2003");
        EXPECT_EQ(TextOf(psFirst), "2003");
        for (FeButton* ps : {psFirst, psSecond, psThird})
            EXPECT_FALSE(FeButtonIsEnabled(ps) > 0);
        // The second call steps back to "custom" and enables the controls again, but does not
        // bring back the earlier "random".
        c.pfnHandler(psRead);
        EXPECT_EQ(TextOf(psRead), "custom");
        EXPECT_EQ(TextOf(psFirst), "2003") << "the choice stays; only its greying goes";
        for (FeButton* ps : {psFirst, psSecond, psThird})
            EXPECT_TRUE(FeButtonIsEnabled(ps) > 0);
    }
}

// ---------------------------------------------------------------------------------------
// Divisions and kinds of fixtures

TEST_F(CountyScreenTest, DivisionAndSeasonKindOfAFixture)
{
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    // Fills division 1 with ids 0 to 8 and division 2 with 20 to 28. Ids 9 and 70 then belong to
    // neither, and the lookup must answer -1.
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < 9; ++k)
            r.CountyChampionship.Teams[d][k] = (uint32_t)(d * 20 + k);
    GENERICMATCH s = {};
    struct CASE {
        int iTeamA, iDivision;
    } asCases[] = {{0, 0}, {8, 0}, {20, 1}, {28, 1}, {9, -1}, {70, -1}};
    for (const CASE& c : asCases) {
        s.TeamA = (int8_t)c.iTeamA;
        EXPECT_EQ(FeGetFixtureDivision(&s, &r), c.iDivision) << c.iTeamA;
    }
    EXPECT_EQ(FeGetFixtureDivision(nullptr, &r), -1);

    // The kinds are 0 for a cup fixture, 1 for a championship fixture and 2 for a league fixture.
    // The season tests use them to work out which caption and badge the panel should show.
    S_CountyKnockoutPart& k = r.EnglishSeason.Knockout.sPart;
    EXPECT_EQ(FeGetSeasonFixtureKind(&k.Preliminary[0]), 0);
    EXPECT_EQ(FeGetSeasonFixtureKind(&k.QuarterFinals[3]), 0);
    EXPECT_EQ(FeGetSeasonFixtureKind(&k.Final), 0);
    GENERICMATCH& rChamp = r.EnglishSeason.Championship.sPart.Fixtures[1][3];
    // Unlimited overs mark a championship fixture inside the season, while 45 overs below give a
    // league one.
    rChamp.Overs = -1;
    EXPECT_EQ(FeGetSeasonFixtureKind(&rChamp), 1);
    GENERICMATCH& rLeague = r.EnglishSeason.League.sPart.Fixtures[0][0];
    rLeague.Overs = 45;
    EXPECT_EQ(FeGetSeasonFixtureKind(&rLeague), 2);
}

// ---------------------------------------------------------------------------------------
// Whole seasons through the recorders

class CountySeasonTest : public CountyScreenTest {
protected:
    // Fixtures of a season the match engine plays: none. A county fixture set up this way and
    // simulated logs "Keeper Not In Batting Order" at every change of bowler and, with the
    // log capture listening, takes minutes.
    static constexpr uint32_t kSimulated = 0;
    // Filled by PlaySeason from the log, which it empties after each fixture, so a test cannot
    // count these lines itself afterwards.
    int m_iResultLines = 0;
    void SetUp() override
    {
        CountyScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The fixtures need the teams of the generated database, so a missing database stops the
        // test here and not somewhere inside a season.
        ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    }
    void TearDown() override
    {
        // The database goes back before the base fixture takes down the screens and the pool, in
        // the reverse order of SetUp.
        SimRestoreDemoDatabase();
        CountyScreenTest::TearDown();
    }

    // Plays every fixture; answers the screens switched to after each recording. The log is
    // read after each fixture (a full log sink slows every line down): m_iResultLines counts
    // the recorders' result lines.
    std::vector<int> PlaySeason(void (*pfnRecorder)(int), int* piDivision1DoneAt)
    {
        // Returns the screen that was current after each recording, so entry i belongs to the
        // fixture played with seed i + 1.
        m_sLog.Take();
        m_iResultLines = 0;
        std::vector<int> aiScreens;
        CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
        // The upper bound ends the loop if a recorder fails to mark its fixture as played; the
        // test then fails on the number of screens and does not hang.
        for (uint32_t uSeed = 1; TournamentNextUnplayedGame(&r) != nullptr && uSeed < 400; ++uSeed) {
            // Seeds start at 1 and kSimulated is 0, so each fixture gets a seeded result. Raising
            // the constant to n would simulate the first n.
            PlayNext(pfnRecorder, uSeed, uSeed <= kSimulated);
            aiScreens.push_back(Current());
            for (const std::string& sLine : m_sLog.Take()) {
                int iAway = 0, iHome = 0;
                char cEnd = 0;
                // All three conversions must succeed and the newline must follow the second number
                // directly. "12 : 7" with more text after it is therefore not counted as a result
                // line.
                if (sscanf(sLine.c_str(), "%d : %d%c", &iAway, &iHome, &cEnd) == 3 && cEnd == '\n')
                    ++m_iResultLines;
            }
            // Each division has 72 fixtures, so index 71 is its last one. The national league's
            // season is read through the same member, which relies on the two competitions sharing
            // one layout and place.
            const bool bDivision1 = r.CountyChampionship.Fixtures[0][71].Info & GENERICMATCH_INFO_PLAYED;
            const bool bDivision2 = r.CountyChampionship.Fixtures[1][71].Info & GENERICMATCH_INFO_PLAYED;
            // Holds after the recording that finished one division while the other was still
            // playing. The caller starts the value at -1, and the test for a negative value keeps
            // the first such index.
            if (bDivision1 != bDivision2 && *piDivision1DoneAt < 0)
                *piDivision1DoneAt = (int)aiScreens.size() - 1;
        }
        return aiScreens;
    }

    // Every team played 16 matches and the tables are in the competition's order.
    void ExpectFinishedTables(bool bFirstClass)
    {
        // Nine teams meet twice, so each plays 8 x 2 = 16 matches and a division has 9 x 16 / 2 =
        // 72 fixtures.
        CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
        for (int d = 0; d < 2; ++d) {
            // Nine distinct ids in nine rows show that sorting the table neither lost a team nor
            // copied one over another.
            std::set<uint32_t> asTeams;
            for (int k = 0; k < 9; ++k) {
                const GENERICSTANDING& s = r.CountyChampionship.Standings[d][k];
                asTeams.insert(s.Team);
                if (!bFirstClass) {
                    EXPECT_EQ(s.Played, 16u) << "division " << d + 1 << " row " << k;
                    // In the league four points for a win and two for a tie explain the whole
                    // total. The four-day competition is checked by its counts of results and by
                    // the order of its points.
                    EXPECT_EQ(s.Points, 4 * s.Won + 2 * s.Tied);
                } else {
                    EXPECT_EQ(s.Won + s.Lost + s.Tied + s.Drawn, 16) << "division " << d + 1 << " row " << k;
                }
                if (k > 0)
                    EXPECT_GE(r.CountyChampionship.Standings[d][k - 1].Points, s.Points);
            }
            EXPECT_EQ(asTeams.size(), 9u);
        }
    }

    void ExpectProRegCaptions(FeScreen* psScreen, bool bAlt)
    {
        const S_CountyLeaguePart& r = FeGetRoot()->msTournament.CountyChampionship;
        FeWindow* ps = FeFindWindow(psScreen->pWindows, 0);
        auto Button = [ps](int i) { return ListFindButton(ps->pButtons, i); };
        // Row 0 of each sorted table is that division's winner. The expected captions are taken
        // from the tables, since the seeded results decide who finishes where.
        const int iTop1 = (int)r.Standings[0][0].Team, iTop2 = (int)r.Standings[1][0].Team;
        EXPECT_EQ(TextOf(Button(2)), LowerName(iTop1));
        EXPECT_EQ(TextOf(Button(8)), LowerName(iTop2));
        EXPECT_STREQ(Button(200)->sText.pszTexture,
                     FeLowerText(bAlt ? TeamGetById(iTop1)->m_pszBadgeAlt : TeamGetById(iTop1)->m_pszBadge));
        EXPECT_STREQ(Button(201)->sText.pszTexture,
                     FeLowerText(bAlt ? TeamGetById(iTop2)->m_pszBadgeAlt : TeamGetById(iTop2)->m_pszBadge));
        for (int k = 0; k < 3; ++k) {
            // Rows 6 to 8 of the first division go down, and rows 0 to 2 of the second go up in
            // their place.
            EXPECT_EQ(TextOf(Button(5 + k)), LowerName((int)r.Standings[0][6 + k].Team));
            EXPECT_EQ(TextOf(Button(11 + k)), LowerName((int)r.Standings[1][k].Team));
        }
    }
};

TEST_F(CountySeasonTest, ChampionshipPlayedThroughTheRecorderEndsOnceThenStartsANewSeason)
{
    FeWindow* psDay = MakeDayScreen(31);
    FeScreen* psProReg = MakeProRegScreen(208);
    MakeTeamSelect(30, "user");

    // The handler reads the current team select screen, so it has to be called before anything
    // else changes the current screen.
    ASSERT_EQ(OnGoToEnglishChampionshipDay(nullptr), FE_HANDLED);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_COUNTY_CHAMPIONSHIP);
    EXPECT_EQ(TournamentIsHuman(&r, kKent), 1u);
    EXPECT_EQ(TournamentIsHuman(&r, 18), 0u) << "Middlesex stays a computer side";
    EXPECT_EQ(Current(), 31);
    const std::string sDivision = TextOf(ListFindButton(psDay->pButtons, 19));
    EXPECT_TRUE(sDivision == "division 1" || sDivision == "division 2") << sDivision;
    EXPECT_EQ(TextOf(ListFindButton(psDay->pButtons, 18)).rfind("at ", 0), 0u);
    EXPECT_GT(TextOf(ListFindButton(psDay->pButtons, 18)).size(), 3u);

    // Stays at -1 until PlaySeason sees one division finished; the later check would also catch a
    // calendar in which both ended together.
    int iDivision1Done = -1;
    const std::vector<int> aiScreens = PlaySeason(EnglishCountyChampionshipUpdateAfterMatch, &iDivision1Done);
    // Two divisions of 72 fixtures make 144 recordings.
    ASSERT_EQ(aiScreens.size(), 144u);
    ASSERT_GE(iDivision1Done, 0) << "one division finishes before the other in the calendar";
    EXPECT_EQ(aiScreens[(size_t)iDivision1Done], 31) << "the first division's end stays on the day screen";
    EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), 208), 1);
    EXPECT_EQ(aiScreens.back(), 208);
    EXPECT_EQ(r.bEndShown, 1u);
    ExpectFinishedTables(true);

    // The screen's transition in (the layouts bind it).
    EXPECT_EQ(OnEcChampionshipProRegTransitionIn(psProReg), FE_HANDLED);
    ExpectProRegCaptions(psProReg, false);
    // Copied now, because starting the next season rebuilds the tables that name the relegated
    // teams.
    const std::vector<uint32_t> auRelegated = {r.CountyChampionship.Standings[0][6].Team,
                                               r.CountyChampionship.Standings[0][7].Team,
                                               r.CountyChampionship.Standings[0][8].Team};

    // A later recording (nothing left) does not show it again.
    SetCurrentScreen(31);
    // The argument asks for a recording, but no fixture is left and the end was already shown, so
    // the day screen stays.
    EnglishCountyChampionshipUpdateAfterMatch(1);
    EXPECT_EQ(Current(), 31);
    EXPECT_EQ(TextOf(ListFindButton(psDay->pButtons, 18)), "league over");

    EXPECT_EQ(OnEcChampionshipStartNewSeason(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 31);
    EXPECT_EQ(r.bEndShown, 0u);
    // The finished season began from the default settings, but its successor is a custom one,
    // since promotion and relegation have changed the divisions.
    EXPECT_EQ(r.eMode, (uint32_t)TM_CUSTOM);
    GENERICMATCH* psFirst = TournamentNextUnplayedGame(&r);
    ASSERT_NE(psFirst, nullptr);
    EXPECT_TRUE(FeButtonIsVisible(ListFindButton(psDay->pButtons, 200)));
    EXPECT_EQ(TextOf(ListFindButton(psDay->pButtons, 19)),
              FeGetFixtureDivision(psFirst, &r) == 0 ? "division 1" : "division 2");
    // For each relegated team this searches the 72 fixtures of the second division for one where
    // it is TeamA, then asks for that fixture's division. An answer of 1 shows that fixtures and
    // division lists were rebuilt together.
    for (uint32_t uTeam : auRelegated)
        EXPECT_EQ(FeGetFixtureDivision(&(GENERICMATCH&)*std::find_if(&r.CountyChampionship.Fixtures[1][0],
                                                                    &r.CountyChampionship.Fixtures[1][72],
                                                                    [uTeam](const GENERICMATCH& s) {
                                                                        return (uint32_t)s.TeamA == uTeam;
                                                                    }),
                                       &r),
                  1)
            << "team " << uTeam << " went down";
    EXPECT_EQ(TournamentIsHuman(&r, kKent), 1u) << "the human flag carries over";
}

TEST_F(CountySeasonTest, NationalLeagueScoresFourForAWinAndShowsItsEndOnce)
{
    FeWindow* psDay = MakeDayScreen(40);
    FeScreen* psProReg = MakeProRegScreen(209);
    MakeTeamSelect(47, "cpu");
    // The overs have to be chosen before the season starts, since the handler writes them into the
    // fixtures.
    Select(Toggle(28, 19, "10 overs|20 overs|45 overs"), "10 overs");

    ASSERT_EQ(OnGoToEnglish1DayDay(nullptr), FE_HANDLED);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_NATIONAL_LEAGUE);
    EXPECT_EQ(TournamentIsHuman(&r, kKent), 0u);
    EXPECT_EQ(r.NationalLeague.Fixtures[0][0].Overs, 10);
    EXPECT_EQ(Current(), 40);
    // The coloured badges.
    GENERICMATCH* psFirst = TournamentNextUnplayedGame(&r);
    ASSERT_NE(psFirst, nullptr);
    // Badge 200 shows the fixture's TeamB, and the one-day league takes the alternative badge
    // where the championship uses the plain one.
    EXPECT_STREQ(ListFindButton(psDay->pButtons, 200)->sText.pszTexture, TeamGetById(psFirst->TeamB)->m_pszBadgeAlt);

    int iDivision1Done = -1;
    const std::vector<int> aiScreens = PlaySeason(EnglishCounty1DayUpdateAfterMatch, &iDivision1Done);
    ASSERT_EQ(aiScreens.size(), 144u);
    // One line for each of the 144 fixtures shows that a recorder neither skips a result nor
    // reports it twice.
    EXPECT_EQ(m_iResultLines, 144) << "one result line a fixture";
    EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), 209), 1);
    EXPECT_EQ(aiScreens.back(), 209);
    ExpectFinishedTables(false);
    OnEc1DayProRegTransitionIn(psProReg);
    ExpectProRegCaptions(psProReg, true);

    // The next season keeps the finished season's overs.
    EXPECT_EQ(OnEc1DayStartNewSeason(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 40);
    EXPECT_EQ(r.NationalLeague.Fixtures[0][0].Overs, 10);
    EXPECT_EQ(r.NationalLeague.Fixtures[1][71].Overs, 10);
}

TEST_F(CountySeasonTest, RecordingNothingAfterLoadingAFinishedChampionship)
{
    FeWindow* psDay = MakeDayScreen(31);
    MakeProRegScreen(208);
    // A neutral screen to start from. Being on screen 31 afterwards then proves that the recorder
    // made the switch.
    NewWindow(NewScreen(0), 0);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    InitTournament(TT_COUNTY_CHAMPIONSHIP, TM_DEFAULT, &r, 0, -1);
    // Every fixture recorded, as a finished season's save holds them, the end never shown.
    for (auto& aDivision : r.CountyChampionship.Fixtures)
        for (GENERICMATCH& s : aDivision) {
            // The flag decides whether a fixture counts as played, so setting it on each one
            // leaves nothing for the calendar to offer. The tables stay as initialised.
            s.Info |= GENERICMATCH_INFO_PLAYED;
            s.Winner = s.TeamB;
        }
    // A byte copy of the whole tournament, so that a change to any field during a refresh is
    // noticed, including those that no other check reads.
    std::vector<uint8_t> aBefore((uint8_t*)&r, (uint8_t*)&r + sizeof(r));
    SetCurrentScreen(0);
    EnglishCountyChampionshipUpdateAfterMatch(0);
    EXPECT_EQ(Current(), 31);
    EXPECT_EQ(r.bEndShown, 0u) << "no end check without a recording";
    EXPECT_EQ(memcmp(aBefore.data(), &r, sizeof(r)), 0);
    // With no fixture to come the panel's controls are hidden, while control 18 stays to carry the
    // closing text.
    for (int i : {200, 201, 24, 25, 19, 16, 17})
        EXPECT_FALSE(FeButtonIsVisible(ListFindButton(psDay->pButtons, (uint16_t)i))) << i;
    EXPECT_EQ(TextOf(ListFindButton(psDay->pButtons, 19)), " ");
    EXPECT_EQ(TextOf(ListFindButton(psDay->pButtons, 18)), "league over");
}

// ---------------------------------------------------------------------------------------
// Missing screens and controls, winners, scorecards, menus

TEST_F(CountyScreenTest, MissingScreensAndControlsAreSkipped)
{
    // No screens at all: the start still switches (to nothing) and refuses without a window.
    EXPECT_EQ(OnGoToEnglishChampionshipDay(nullptr), FE_REFUSED);
    FeScreen* ps = NewScreen(30);
    FeGetRoot()->mpCurrentScreen = ps;
    // A current screen is not enough; without a current window the team choices cannot be read and
    // the start is refused.
    EXPECT_EQ(OnGoToEnglishChampionshipDay(nullptr), FE_REFUSED);
    ps->pCurrentWindow = NewWindow(ps, 0);
    EXPECT_EQ(OnGoToEnglishChampionshipDay(nullptr), FE_HANDLED);
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_COUNTY_CHAMPIONSHIP);
    // Neither day screen exists here, so these two calls check that a refresh copes with finding
    // none of its controls.
    EnglishCountyChampionshipUpdateAfterMatch(0);
    EnglishCounty1DayUpdateAfterMatch(0);

    m_sLog.Take();
    EXPECT_EQ(OnEcChampionshipProRegTransitionIn(nullptr), FE_HANDLED);
    EXPECT_EQ(Logged("(OnEcChampionshipProRegTransitionInp) : Invalid Screen Pointer!!!"), 1);
    FeScreen* psEnd = NewScreen(208);
    OnEc1DayProRegTransitionIn(psEnd);
    EXPECT_EQ(Logged("(OnEc1DayProRegTransitionInp) : Invalid Window Pointer!!!"), 1);
    FeWindow* psWindow = NewWindow(psEnd, 0);
    FeButton* psName = NewText(psWindow, 2, "old");
    // The window holds the name but not the other controls. The handler reports the missing one
    // and leaves the name as it was, so the screen is not half filled.
    OnEcSeasonProRegChampTransitionIn(psEnd);
    EXPECT_EQ(Logged("(OnEcSeasonProRegChampTransitionIn) : Invalid Button Pointer!!!"), 1);
    EXPECT_EQ(TextOf(psName), "old");
    EXPECT_EQ(OnEnglishCountyKnockoutWinnerTransitionIn(nullptr), FE_HANDLED);
    EXPECT_EQ(Logged("(OnEnglishCountyKnockoutWinnerTransitionInp) : Invalid Screen!!!"), 1);
    // The scorecard screens are missing as well, and the handlers still answer that the event was
    // handled.
    EXPECT_EQ(OnGoToEnglishCountyChampionshipScorecard(nullptr), FE_HANDLED);
    EXPECT_EQ(OnEnglishCounty1DayScorecardR1(nullptr), FE_HANDLED);
}

TEST_F(CountyScreenTest, WinnersShowTheTopOfDivisionOneOrTheCupFinal)
{
    FeScreen* ps = NewScreen(217);
    FeWindow* psWindow = NewWindow(ps, 0);
    FeButton* psName = NewText(psWindow, 11, "old");
    FeButton* psLogo = NewText(psWindow, 7, "");
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    r.eType = TT_COUNTY_CHAMPIONSHIP;
    // Sets just the one table row the handler reads; no season has to be played for this check.
    r.CountyChampionship.Standings[0][0].Team = 11;  // Gloucestershire
    OnEnglishCountyChampionshipWinnerTransitionIn(ps);
    EXPECT_EQ(TextOf(psName), "gloucestershire");
    EXPECT_STREQ(psLogo->sText.pszTexture, "b_glouc");

    // The season's league part, with the coloured badge.
    r.eType = TT_ENGLISH_COUNTY_SEASON;
    // The tournament type decides which table is read. In a county season it is the league part
    // inside the season and not the stand-alone league.
    r.EnglishSeason.League.sPart.Standings[0][0].Team = kKent;
    OnEnglishCounty1DayWinnerTransitionIn(ps);
    EXPECT_EQ(TextOf(psName), "kent");
    EXPECT_STREQ(psLogo->sText.pszTexture, "bc_kent");

    // A cup final not played leaves the screen; a played one names its winner.
    r.eType = TT_COUNTY_KNOCKOUT;
    GENERICMATCH& rFinal = r.CountyKnockout.Final;
    rFinal.TeamA = 16, rFinal.TeamB = 33;
    rFinal.Winner = TOURNAMENT_WINNER_NOT_PLAYED;
    // The name is still "kent" from the step before, so an unplayed final must leave the controls
    // alone and not clear them.
    OnEnglishCountyKnockoutWinnerTransitionIn(ps);
    EXPECT_EQ(TextOf(psName), "kent");
    rFinal.Info |= GENERICMATCH_INFO_PLAYED;
    rFinal.Winner = 33;
    OnEnglishCountyKnockoutWinnerTransitionIn(ps);
    EXPECT_EQ(TextOf(psName), "surrey");
    EXPECT_STREQ(psLogo->sText.pszTexture, "b_surrey");
}

TEST_F(CountyScreenTest, ScorecardStepsBetweenItsThreeCards)
{
    FeScreen* ps = NewScreen(38);
    FeWindow* psWindow = NewWindow(ps, 0);
    FeButton* psToggle = NewToggle(psWindow, 1, "scorecard|batting|bowling|extras");
    // Made directly and not through NewList: the list is handed to the screen, and the fixture
    // must not destroy it a second time.
    FeListControl* psList = FeListControlCreate(0, 0, 640, 300, 7);  // the screen's own
    FeScreenAddListControl(ps, psList);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asTeam[0].m_iTeamId = kKent, m->m_asTeam[1].m_iTeamId = 33;
    m->m_ucInningsCount = 4;
    strcpy(m->m_asBatting[0][0].m_szName, "Opener");

    EXPECT_EQ(OnGoToEnglishCountyChampionshipScorecard(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 38);
    const unsigned uRows = psList->uLineCount;
    EXPECT_GT(uRows, 0u);
    m_sLog.Take();
    // The toggle starts on "scorecard", so three steps go through batting, bowling and extras, and
    // each step logs the card it reaches.
    OnEnglishCountyChampionshipScorecardR1(nullptr);
    EXPECT_EQ(TextOf(psToggle), "batting");
    EXPECT_EQ(Logged("batting"), 1);
    OnEnglishCountyChampionshipScorecardR1(nullptr);
    EXPECT_EQ(Logged("bowling"), 1);
    OnEnglishCountyChampionshipScorecardR1(nullptr);
    EXPECT_EQ(Logged("|extras|"), 1);
    // A fourth step leaves "extras" and one step back returns to it, so the toggle wraps round and
    // does not stop at its last choice.
    OnEnglishCountyChampionshipScorecardR1(nullptr);
    OnEnglishCountyChampionshipScorecardL1(nullptr);
    EXPECT_EQ(TextOf(psToggle), "extras");
    // The other league's screen is missing: its lookup logs.
    OnGoToEnglishCounty1DayScorecard(nullptr);
    EXPECT_EQ(Current(), 38);
}

TEST_F(CountyScreenTest, MainMenuPictureAndTeamSelectPanel)
{
    FeScreen* psMain = NewScreen(15);
    FeWindow* psWindow = NewWindow(psMain, 0);
    FeButton* apsRows[4];
    for (int i = 0; i < 4; ++i)
        apsRows[i] = NewText(psWindow, (uint16_t)(4 + i), "row");
    FeButton* psPicture = NewText(psWindow, 10, "");
    // A known texture first, so that a handler that does nothing cannot pass by leaving an empty
    // picture.
    FeButtonSetTexture(psPicture, "unchanged");
    const char* const apszPictures[4] = {"ec_season", "ec_champ", "ec_ncl", "ec_cup"};
    for (int i = 0; i < 4; ++i) {
        OnEcMainMouseOver(apsRows[i]);
        EXPECT_STREQ(psPicture->sText.pszTexture, apszPictures[i]);
    }
    FeGetRoot()->mpCurrentScreen = psMain;
    // On entry no mouse event has arrived yet, so the picture has to come from the focused row.
    psMain->pFocusedButton = apsRows[1];
    OnEcMainTransitionIn(psMain);
    EXPECT_STREQ(psPicture->sText.pszTexture, "ec_champ");
    // Focus on a control that is not one of the four rows leaves the last picture in place.
    psMain->pFocusedButton = psPicture;
    OnEcMainTransitionIn(psMain);
    EXPECT_STREQ(psPicture->sText.pszTexture, "ec_champ");

    // The panel: three bars sliding to the team's ratings 3, 2 and 1, rating 0, the name.
    FeScreen* psSelect = NewScreen(30);
    FeWindow* psPanel = NewWindow(psSelect, 0);
    psSelect->pCurrentWindow = psPanel;
    FeGetRoot()->mpCurrentScreen = psSelect;
    FeButton* psKent = NewToggle(psPanel, 4, "cpu|user");
    FeButton* psOther = NewToggle(psPanel, 5, "cpu|user");
    FeButton* apsBars[3];
    for (int k = 0; k < 3; ++k) {
        // The fixture has no maker for sliders, so they are built by hand. The memory is cleared
        // first and the id is set after FeSliderInit, which could otherwise overwrite it.
        apsBars[k] = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(apsBars[k], 0, sizeof(FeButton));
        FeSliderInit(apsBars[k]);
        apsBars[k]->sSlider.iId = 110 + k;
        Add(psPanel, apsBars[k]);
    }
    FeButton* psRating = NewText(psPanel, 105, "old");
    FeButton* psName = NewText(psPanel, 91, "old");
    // The ratings live in the team list, which may still be empty when this test runs on its own.
    if (TeamListGetById(kKent) == nullptr)
        TeamListResetAll();
    uint8_t* puc = TeamListGetRatings(kKent);
    ASSERT_NE(puc, nullptr);
    uint8_t aucSaved[4];
    // The ratings are shared with other tests, so the four bytes are kept and written back at the
    // end.
    memcpy(aucSaved, puc, 4);
    puc[0] = 77, puc[1] = 61, puc[2] = 52, puc[3] = 43;
    OnEcTeamSelectMouseOver(psKent);
    EXPECT_EQ(TextOf(psName), "kent");
    EXPECT_EQ(TextOf(psRating), "77");
    for (int k = 0; k < 3; ++k) {
        // The bars take the ratings in reverse: with 77, 61, 52 and 43, bar 110 goes to 43, 111 to
        // 52 and 112 to 61. Rating 0 is shown as a number.
        EXPECT_EQ(apsBars[k]->sSlider.sTarget, puc[3 - k]) << k;
        // The handler sets a target and installs the sliding tick, so the bars move there over
        // later frames and do not jump.
        EXPECT_EQ(apsBars[k]->sSlider.pfnTick, FeSliderSlideTick);
    }
    // Any other control: the empty team, no list, so only the name clears.
    OnEcTeamSelectMouseOver(psOther);
    EXPECT_EQ(TextOf(psName), "");
    EXPECT_EQ(TextOf(psRating), "77");
    EXPECT_EQ(apsBars[0]->sSlider.sTarget, 43);
    // Unlike an unknown control, the continue button resets the whole panel: a blank name, a
    // rating of 0 and the bars sent to zero.
    OnEcContinueMouseOver(psOther);
    EXPECT_EQ(TextOf(psName), " ");
    EXPECT_EQ(TextOf(psRating), "0");
    for (FeButton* ps : apsBars)
        EXPECT_EQ(ps->sSlider.sTarget, 0);
    memcpy(puc, aucSaved, 4);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The county knockout

namespace {

// Makes the knockout's three screens: 105 for the two preliminaries together, 48 for the later
// rounds and 210 for the winner, which needs no more than a window here.
class CountyKnockoutTest : public CountySeasonTest {
protected:
    FeWindow* m_psPrelim = nullptr;
    FeWindow* m_psDay = nullptr;
    void SetUp() override
    {
        CountySeasonTest::SetUp();
        if (HasFatalFailure())
            return;
        m_psPrelim = NewWindow(NewScreen(105), 0);
        for (int i : {200, 201, 22, 24, 25, 27, 203, 204, 32, 34, 35, 37})
            NewText(m_psPrelim, (uint16_t)i, "old");
        m_psDay = NewWindow(NewScreen(48), 0);
        for (int i : {2, 200, 201, 22, 24, 25, 19, 21, 30, 31})
            NewText(m_psDay, (uint16_t)i, "old");
        NewWindow(NewScreen(210), 0);
    }
    std::string Prelim(int i) { return TextOf(ListFindButton(m_psPrelim->pButtons, (uint16_t)i)); }
    std::string DayText(int i) { return TextOf(ListFindButton(m_psDay->pButtons, (uint16_t)i)); }
};

TEST_F(CountyKnockoutTest, PlayedToTheFinalShowsThePrelimsThenTheDayScreenThenTheWinnerOnce)
{
    MakeTeamSelect(55, "cpu");
    ASSERT_EQ(OnGoToEnglishKnockoutDay(nullptr), FE_HANDLED);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_COUNTY_KNOCKOUT);
    EXPECT_EQ(r.SubType, (uint32_t)TST_PRELIMINARY);
    EXPECT_EQ(Current(), 105);
    EXPECT_EQ(Prelim(22).rfind("at ", 0), 0u);
    EXPECT_EQ(Prelim(32).rfind("at ", 0), 0u);
    // A single space, and no longer "old", shows that the result lines were cleared when the cup
    // started.
    EXPECT_EQ(Prelim(27), " ");
    EXPECT_EQ(Prelim(37), " ");

    std::vector<int> aiScreens;
    for (uint32_t uSeed = 1; TournamentNextUnplayedGame(&r) != nullptr && uSeed < 40; ++uSeed) {
        PlayNext(EnglishCountyKnockoutUpdateAfterMatch, uSeed, false);
        aiScreens.push_back(Current());
        // After the first preliminary its own line is filled while the second one's stays blank,
        // so the two panels are written independently.
        if (aiScreens.size() == 1) {
            EXPECT_NE(Prelim(27), " ") << "the first preliminary's result";
            EXPECT_EQ(Prelim(37), " ");
        }
    }
    // Two preliminaries, eight first-round matches, four quarter-finals, two semi-finals and the
    // final make 17.
    ASSERT_EQ(aiScreens.size(), 17u);
    EXPECT_EQ(aiScreens[0], 105);
    EXPECT_EQ(aiScreens[1], 105) << "the second preliminary fixture returns to the preliminary screen too";
    // Leaving out the two preliminaries and the final leaves 17 - 3 = 14 recordings, and each must
    // return to the day screen.
    EXPECT_EQ(std::count(aiScreens.begin() + 2, aiScreens.end() - 1, 48), 14);
    EXPECT_EQ(aiScreens.back(), 210);
    EXPECT_EQ(r.bEndShown, 1u);
    EXPECT_EQ(DayText(22), std::string(TournamentGetName(TT_COUNTY_KNOCKOUT)) + " over");
    EXPECT_FALSE(FeButtonIsVisible(ListFindButton(m_psDay->pButtons, 200)));
    EXPECT_FALSE(FeButtonIsEnabled(ListFindButton(m_psDay->pButtons, 2)));
    // Walks from the first preliminary to the final by pointer, which relies on the rounds lying
    // one after another in the structure. A tied match counts too, since the coin must have given
    // it a winner.
    for (const GENERICMATCH* ps = &r.CountyKnockout.Preliminary[0]; ps <= &r.CountyKnockout.Final; ++ps)
        EXPECT_GE(ps->Winner, 0) << "every knockout fixture has a winner";

    // Loaded again: the winner screen was shown, so the day screen.
    EnglishCountyKnockoutUpdateAfterMatch(0);
    EXPECT_EQ(Current(), 48);
    // A save whose winner screen never showed goes to it, even without a recording.
    r.bEndShown = 0;
    EnglishCountyKnockoutUpdateAfterMatch(0);
    EXPECT_EQ(Current(), 210);
    EXPECT_EQ(r.bEndShown, 1u);
}

TEST_F(CountyKnockoutTest, ATieWithoutACoinShowsTheDayScreenUnderTheCoinMessage)
{
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    InitTournament(TT_COUNTY_KNOCKOUT, TM_DEFAULT, &r, 0, 50);
    // The preliminaries played: the first round's first fixture is next.
    for (GENERICMATCH& s : r.CountyKnockout.Preliminary) {
        s.Info |= GENERICMATCH_INFO_PLAYED;
        s.Winner = (int8_t)s.TeamA;
    }
    GENERICMATCH* psNext = TournamentNextUnplayedGame(&r);
    ASSERT_EQ(psNext, &r.CountyKnockout.FirstRound[0]);
    ASSERT_NE(r.SubType, (uint32_t)TST_PRELIMINARY);
    NewWindow(NewScreen(0), 0);
    SetCurrentScreen(0);
    m_sLog.Take();

    CRICKETMATCH* m = MatchGetRecord();
    memset(m, 0, sizeof(*m));
    MatchSetupSyncWithGenericMatch(psNext);
    MatchSetupSyncToMatch(m);
    m->m_ucInningsCount = 2;
    // Both sides have 200 runs for 5 wickets in 50 overs, so nothing in the scores separates them
    // and the coin must decide.
    m->m_asRuns[0] = m->m_asRuns[1] = 200;
    m->m_asRuns[2] = m->m_asRuns[3] = -1;
    m->m_asWickets[0] = m->m_asWickets[1] = 5;
    m->m_asOvers[0] = m->m_asOvers[1] = 50;
    m->m_auAggregate[0] = m->m_auAggregate[2] = 200;
    m->m_ucFinished = 1;
    // No coin has been tossed yet. The cleared record would hold 0 here, which is a real team id.
    m->m_iWinner = 70;
    // The coin's message is answered at once; the screen it stood on is noted.
    std::vector<int> aiUnderBox;
    // Replaces the fixture's callback: it notes the current screen on each frame of the box before
    // answering it, which shows what was drawn beneath the message.
    ModalScript().pfnEachFrame = [&aiUnderBox, this](int) {
        aiUnderBox.push_back(Current());
        FeGetRoot()->miMessageBoxResult = 1;
    };
    const std::vector<std::string> asLines = m_sLog.TakeDuring([] { EnglishCountyKnockoutUpdateAfterMatch(1); });
    ASSERT_FALSE(aiUnderBox.empty()) << "the coin's message box was shown";
    EXPECT_EQ(aiUnderBox.front(), 48) << "the day screen under the coin's message";

    const int iWinner = r.CountyKnockout.FirstRound[0].Winner;
    // Either side may win the toss, so the test accepts both and checks that fixture, match record
    // and message agree on the same one.
    EXPECT_TRUE(iWinner == psNext->TeamA || iWinner == psNext->TeamB) << iWinner;
    EXPECT_EQ(m->m_iWinner, (uint32_t)iWinner) << "the coin is kept in the match record";
    char szText[160];
    snprintf(szText, sizeof(szText), "%s has been awarded victory by the flip of a coin.",
             TeamGetById(iWinner)->m_pszName);
    // The box logs its text in lower case, so the expected sentence is converted too. Exactly one
    // such line means the coin was tossed once.
    const std::string sBox = std::string("FeMessageBox : ") + UtilStrLower(szText);
    EXPECT_EQ(std::count_if(asLines.begin(), asLines.end(),
                            [&sBox](const std::string& s) { return s.find(sBox) != std::string::npos; }),
              1);
    EXPECT_EQ(Current(), 48);
}

TEST_F(CountyKnockoutTest, BracketDimsLosersAndShowsDecidedBadges)
{
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    InitTournament(TT_COUNTY_KNOCKOUT, TM_DEFAULT, &r, 0, 50);
    FeScreen* psScreen = NewScreen(120);
    FeWindow* psWindow = NewWindow(psScreen, 0);
    for (int i : {1, 3, 5, 7, 21, 23, 41, 91})
        NewText(psWindow, (uint16_t)i, "old");
    // One decided and one undecided first-round fixture are set side by side, so the dimming and
    // the badge can be compared on a single screen.
    GENERICMATCH& s0 = r.CountyKnockout.FirstRound[0];
    s0.TeamA = 14;
    s0.TeamB = 18;
    s0.Info |= GENERICMATCH_INFO_PLAYED;
    s0.Winner = 14;
    GENERICMATCH& s1 = r.CountyKnockout.FirstRound[1];
    s1.TeamA = 17;
    s1.TeamB = 41;
    for (int k = 0; k < 2; ++k) {
        r.CountyKnockout.SemiFinals[k].Info |= GENERICMATCH_INFO_PLAYED;
        // The finalists come from the winners of the semi-finals, so the final's own team fields
        // need not be set.
        r.CountyKnockout.SemiFinals[k].Winner = (int8_t)(k == 0 ? 14 : 41);
    }
    EXPECT_EQ(OnEnglishCountyKnockoutStagesTransitionIn(psScreen), FE_HANDLED);
    auto B = [psWindow](int i) { return ListFindButton(psWindow->pButtons, (uint16_t)i); };
    // TeamB is written in the upper control and TeamA in the one after it: 18 goes to control 1
    // and 14 to control 3.
    EXPECT_EQ(TextOf(B(1)), std::string(FeLowerText(TeamGetById(18)->m_pszShortName)));
    EXPECT_EQ(TextOf(B(3)), std::string(FeLowerText(TeamGetById(14)->m_pszShortName)));
    // The loser is drawn at about half opacity, 128 of 255, while the winner keeps the full value.
    EXPECT_EQ(B(1)->sText.sTextColour.alpha, 128) << "the loser";
    EXPECT_EQ(B(3)->sText.sTextColour.alpha, 255);
    EXPECT_STREQ(B(21)->sText.pszTexture, FeLowerText(TeamGetById(14)->m_pszBadge));
    EXPECT_EQ(B(21)->sText.sBackColour.alpha, 255);
    // Undecided: both names opaque, an empty clear badge.
    EXPECT_EQ(B(5)->sText.sTextColour.alpha, 255);
    EXPECT_EQ(B(7)->sText.sTextColour.alpha, 255);
    EXPECT_TRUE(B(23)->sText.pszTexture == nullptr || B(23)->sText.pszTexture[0] == 0);
    // The background alpha is cleared together with the texture; otherwise an undecided match
    // would show a plain block in the badge's place.
    EXPECT_EQ(B(23)->sText.sBackColour.alpha, 0);
    // The finalists.
    EXPECT_STREQ(B(41)->sText.pszTexture, FeLowerText(TeamGetById(14)->m_pszBadge));
    EXPECT_STREQ(B(91)->sText.pszTexture, FeLowerText(TeamGetById(41)->m_pszBadge));

    EXPECT_EQ(OnEnglishCountyKnockoutStagesTransitionIn(nullptr), FE_HANDLED);
    EXPECT_EQ(Logged("OnEnglishCountyKnockoutStagesTransitionInp : Invalid FeScreen pointer!!!"), 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The county season

namespace {

class EnglishSeasonTest : public CountySeasonTest {
protected:
    FeWindow* m_psDay = nullptr;
    S_UserProfile m_sSavedUser{};
    void SetUp() override
    {
        CountySeasonTest::SetUp();
        if (HasFatalFailure())
            return;
        m_psDay = MakeDayScreen(103);
        // These are the end screens of the championship, the league and the cup. The recorder just
        // has to be able to switch to them, so they get a window and no controls.
        for (int i : {208, 209, 210})
            NewWindow(NewScreen(i), 0);
        // Winning a part writes trophies into the current user's profile, so it is saved and
        // cleared: the test counts from zero and other tests keep their data.
        m_sSavedUser = *UserGetCurrent();
        memset(UserGetCurrent(), 0, sizeof(S_UserProfile));
    }
    void TearDown() override
    {
        *UserGetCurrent() = m_sSavedUser;
        CountySeasonTest::TearDown();
    }
    std::string DayText(int i) { return TextOf(ListFindButton(m_psDay->pButtons, (uint16_t)i)); }
    // Caption 19 and the badges of the panel agree with the kind of the next fixture.
    void ExpectPanelOf(const GENERICMATCH* psNext)
    {
        // The expected caption and badge are worked out from the fixture itself, so this can be
        // called after each recording, whichever part comes next.
        const int iKind = FeGetSeasonFixtureKind(psNext);
        const std::string sCaption = DayText(19);
        const CRICKETTEAM* psA = TeamGetById(psNext->TeamA);
        const CRICKETTEAM* psB = TeamGetById(psNext->TeamB);
        const char* pszBadge = ListFindButton(m_psDay->pButtons, 200)->sText.pszTexture;
        ASSERT_NE(pszBadge, nullptr);
        const std::string sBadge = pszBadge;
        if (iKind == 0) {
            EXPECT_EQ(sCaption, TournamentGetName(TT_COUNTY_KNOCKOUT));
        } else {
            EXPECT_EQ(sCaption.rfind(iKind == 1 ? "championship division " : "national league division ", 0), 0u)
                << sCaption;
        }
        const bool bAlt = iKind == 2;
        // Accepts the badge of either side, since the point here is that the plain or alternative
        // set matches the kind of fixture.
        EXPECT_TRUE(sBadge == FeLowerText(bAlt ? psA->m_pszBadgeAlt : psA->m_pszBadge) ||
                    sBadge == FeLowerText(bAlt ? psB->m_pszBadgeAlt : psB->m_pszBadge))
            << "kind " << iKind << " badge " << sBadge;
    }
};

TEST_F(EnglishSeasonTest, PlayedToItsEndShowsEachPartsEndOnceAndAwardsOnlyWhatAHumanWon)
{
    MakeTeamSelect(104, "user");
    ASSERT_EQ(OnGoToEnglishSeasonDay(nullptr), FE_HANDLED);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_ENGLISH_COUNTY_SEASON);
    EXPECT_EQ(Current(), 103);
    ASSERT_NE(TournamentNextUnplayedGame(&r), nullptr);
    ExpectPanelOf(TournamentNextUnplayedGame(&r));

    std::vector<int> aiScreens;
    std::set<int> aiKinds;
    for (uint32_t uSeed = 1; TournamentNextUnplayedGame(&r) != nullptr && uSeed < 400; ++uSeed) {
        PlayNext(EnglishSeasonUpdateAfterMatch, uSeed, false);
        aiScreens.push_back(Current());
        m_sLog.Take();
        if (GENERICMATCH* psNext = TournamentNextUnplayedGame(&r)) {
            // Collects the kinds that came up, so that a calendar offering just one or two of the
            // parts would be noticed at the end.
            aiKinds.insert(FeGetSeasonFixtureKind(psNext));
            ExpectPanelOf(psNext);
            // Stops at the first failure; the same fault would otherwise be reported again for
            // each of the remaining fixtures.
            if (HasFailure())
                return;
        }
    }
    // 144 championship, 144 league and 17 cup fixtures give 305.
    EXPECT_EQ(aiScreens.size(), 144u + 144u + 17u);
    EXPECT_EQ(aiKinds.size(), 3u) << "fixtures of all three parts came next";
    for (int iEnd : {208, 209, 210})
        EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), iEnd), 1) << iEnd;
    // Each part shows its end once, so 305 - 3 = 302 recordings come back to the day screen.
    EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), 103), (long)aiScreens.size() - 3);
    EXPECT_EQ(DayText(18), "league over");
    EXPECT_FALSE(FeButtonIsVisible(ListFindButton(m_psDay->pButtons, 200)));

    const S_EnglishSeasonPart& s = r.EnglishSeason;
    // Kent is the one human side, and the seeds decide whether it wins anything, so the expected
    // trophies are worked out from the final tables.
    const bool bChampionship = s.Championship.sPart.Standings[0][0].Team == (uint32_t)kKent;
    const bool bLeague = s.League.sPart.Standings[0][0].Team == (uint32_t)kKent;
    const bool bKnockout = s.Knockout.sPart.Final.Winner == kKent;
    const S_UserTrophies& t = UserGetCurrent()->m_asTrophies[0];
    // The mask picks the three bits of this season's parts. If Kent won the league alone, the
    // result would be 0x80, with a count of 1 in slot 6 and 0 in slots 5 and 7.
    EXPECT_EQ((t.m_uTrophyFlags & 0x1c0u), (bChampionship ? 0x40u : 0u) | (bLeague ? 0x80u : 0u) |
                                                 (bKnockout ? 0x100u : 0u));
    EXPECT_EQ(t.m_aucWinCounts[5], bChampionship ? 1 : 0);
    EXPECT_EQ(t.m_aucWinCounts[6], bLeague ? 1 : 0);
    EXPECT_EQ(t.m_aucWinCounts[7], bKnockout ? 1 : 0);
    for (const auto* ps : {&s.Championship.sHead, &s.League.sHead})
        EXPECT_EQ(ps->bEndShown, 1u);
    EXPECT_EQ(s.Knockout.sHead.bEndShown, 1u);
    // Every league row played its 16 matches.
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(s.League.sPart.Standings[d][k].Played, 16u) << d << " " << k;
}

TEST_F(EnglishSeasonTest, ALoadedSeasonRecordsNothingAndKeepsTheResultLines)
{
    MakeTeamSelect(104, "cpu");
    ASSERT_EQ(OnGoToEnglishSeasonDay(nullptr), FE_HANDLED);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    PlayNext(EnglishSeasonUpdateAfterMatch, 3, false);
    EXPECT_EQ(Current(), 103);
    EXPECT_NE(DayText(30), "old") << "a recorded fixture's result";
    // Marks the two result lines, so that a refresh that writes to them is noticed even if it
    // writes the same result again.
    FeButtonSetText(ListFindButton(m_psDay->pButtons, 30), "kept");
    FeButtonSetText(ListFindButton(m_psDay->pButtons, 31), "kept");
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(&r);
    SetCurrentScreen(0);
    // The screens are refreshed as after loading. The panel is filled for the next fixture, but
    // the result lines stay, as no match was played.
    EnglishSeasonUpdateAfterMatch(0);
    EXPECT_EQ(Current(), 103);
    EXPECT_EQ(TournamentNextUnplayedGame(&r), psNext) << "nothing recorded";
    EXPECT_EQ(DayText(30), "kept");
    EXPECT_EQ(DayText(31), "kept");
    ExpectPanelOf(psNext);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The Australian state competitions

namespace {

// Fixture for the shield, the one-day cup and the season that joins them. Each has its own day
// screen with different control ids, while winner screens 212 and 213 serve the season as well.
class StateCompetitionTest : public CountySeasonTest {
protected:
    FeWindow* m_psShieldDay = nullptr;
    FeWindow* m_psOneDayDay = nullptr;
    FeWindow* m_psSeasonDay = nullptr;
    S_UserProfile m_sSavedUser{};
    void SetUp() override
    {
        CountySeasonTest::SetUp();
        if (HasFatalFailure())
            return;
        m_psShieldDay = NewWindow(NewScreen(56), 0);
        for (int i : {200, 201, 22, 30, 31, 24, 25, 16, 15, 50, 5})
            NewText(m_psShieldDay, (uint16_t)i, "old");
        m_psOneDayDay = NewWindow(NewScreen(67), 0);
        for (int i : {200, 201, 17, 30, 31, 24, 25, 16, 15, 50, 5})
            NewText(m_psOneDayDay, (uint16_t)i, "old");
        m_psSeasonDay = NewWindow(NewScreen(77), 0);
        for (int i : {200, 201, 22, 24, 25, 28, 21, 19, 30, 31, 8})
            NewText(m_psSeasonDay, (uint16_t)i, "old");
        for (int i : {212, 213})
            NewWindow(NewScreen(i), 0);
        m_sSavedUser = *UserGetCurrent();
        memset(UserGetCurrent(), 0, sizeof(S_UserProfile));
    }
    void TearDown() override
    {
        *UserGetCurrent() = m_sSavedUser;
        CountySeasonTest::TearDown();
    }
    // A team select screen made current: the six state toggles, Queensland's on the choice.
    void MakeStateSelect(int iScreen, const char* pszQueensland)
    {
        FeScreen* ps = NewScreen(iScreen);
        FeWindow* psWindow = NewWindow(ps, 0);
        // Six toggles with ids 5, 10 and so on up to 30; index 0 is Queensland, and the others
        // stay with the computer.
        for (int k = 0; k < 6; ++k) {
            FeButton* psToggle = NewToggle(psWindow, (uint16_t)(5 + 5 * k), "cpu|user");
            if (k == 0)
                Select(psToggle, pszQueensland);
        }
        FeGetRoot()->mpCurrentScreen = ps;
        ps->pCurrentWindow = psWindow;
    }
    static std::string Text(FeWindow* ps, int i) { return TextOf(ListFindButton(ps->pButtons, (uint16_t)i)); }
    std::vector<int> PlayAll(void (*pfnRecorder)(int))
    {
        std::vector<int> aiScreens;
        CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
        for (uint32_t uSeed = 1; TournamentNextUnplayedGame(&r) != nullptr && uSeed < 200; ++uSeed) {
            PlayNext(pfnRecorder, uSeed, false);
            // The log is emptied after each fixture, since a full one slows down each further
            // line.
            m_sLog.Take();
            aiScreens.push_back(Current());
        }
        return aiScreens;
    }
};

TEST_F(StateCompetitionTest, ShieldPlayedToItsEndShowsItsWinnerOnceAndTheFinalStaysOutOfTheTable)
{
    MakeStateSelect(63, "user");
    ASSERT_EQ(OnGoToAustralianStateShieldDay(nullptr), FE_HANDLED);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_STATE_SHIELD);
    EXPECT_EQ(TournamentIsHuman(&r, 28), 1u) << "Queensland is played by a user";
    EXPECT_EQ(TournamentIsHuman(&r, 35), 0u);
    EXPECT_EQ(Current(), 56);
    EXPECT_EQ(Text(m_psShieldDay, 22).rfind("at ", 0), 0u);
    EXPECT_TRUE(FeButtonIsEnabled(ListFindButton(m_psShieldDay->pButtons, 5)));

    // The league, then the final drawn: it goes to the state on top of the table.
    std::vector<int> aiScreens;
    // Stops in front of the final and does not play it, because the final needs a chosen result.
    // The assertion in the loop ends the test if the final is never reached.
    for (uint32_t uSeed = 1; TournamentNextUnplayedGame(&r) != &r.StateShield.Final; ++uSeed) {
        ASSERT_LT(uSeed, 40u);
        PlayNext(AustralianStateShieldUpdateAfterMatch, uSeed, false);
        m_sLog.Take();
        aiScreens.push_back(Current());
    }
    // Six states play ten matches each, so there are 6 x 10 / 2 = 30 league fixtures, and the
    // table's counts add up to 60.
    EXPECT_EQ(aiScreens.size(), 30u);
    EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), 56), 30);
    GENERICSTANDING asBefore[6];
    // The rows are copied before the final is recorded, to find the leader and to prove that the
    // final changes nothing in them.
    memcpy(asBefore, r.StateShield.Standings, sizeof(asBefore));
    int iPlayed = 0;
    for (const GENERICSTANDING& s : asBefore)
        iPlayed += s.Won + s.Lost + s.Tied + s.Drawn;
    EXPECT_EQ(iPlayed, 60) << "every league fixture counted for both its sides";

    GENERICMATCH* psFinal = &r.StateShield.Final;
    // Repeats the steps of PlayNext by hand, since that helper gives no chance to change the
    // scores between making and recording them.
    FeSaveMatchSnapshot();
    memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
    MatchSetupSyncWithGenericMatch(psFinal);
    MatchSetupSyncToMatch(MatchGetRecord());
    MatchGetRecord()->m_iFirstBattingTeam = MatchGetRecord()->m_asTeam[0].m_iTeamId;
    SeededResult(7, -1);
    // Overrides the seeded result. -4 means three wickets with time run out, and the equal totals
    // of 900 leave neither side ahead, so the table has to decide.
    MatchGetRecord()->m_asWickets[0] = -4;  // the first innings ended by time: a draw
    MatchGetRecord()->m_auAggregate[0] = MatchGetRecord()->m_auAggregate[2] = 900;
    AustralianStateShieldUpdateAfterMatch(1);
    EXPECT_EQ(Current(), 212);
    EXPECT_EQ(psFinal->Winner, (int8_t)asBefore[0].Team) << "the drawn final goes to the top of the table";
    EXPECT_EQ(memcmp(asBefore, r.StateShield.Standings, sizeof(asBefore)), 0) << "the final changes no row";
    EXPECT_EQ(r.bEndShown, 1u);
    EXPECT_EQ(Text(m_psShieldDay, 22), "league over");
    EXPECT_FALSE(FeButtonIsVisible(ListFindButton(m_psShieldDay->pButtons, 200)));
    EXPECT_FALSE(FeButtonIsEnabled(ListFindButton(m_psShieldDay->pButtons, 5)));

    // The winner screen names the final's winner.
    FeScreen* psWinner = NewScreen(900);
    FeWindow* psWindow = NewWindow(psWinner, 0);
    NewText(psWindow, 11, "old");
    NewText(psWindow, 7, "");
    EXPECT_EQ(OnAustralianStateShieldWinnerTransitionIn(psWinner), FE_HANDLED);
    EXPECT_EQ(Text(psWindow, 11), LowerName((int)asBefore[0].Team));
    EXPECT_EQ(OnAustralianStateShieldWinnerTransitionIn(nullptr), FE_HANDLED);
    EXPECT_EQ(Logged("(OnAustralianStateShieldWinnerTransitionInp) : Invalid Screen!!!"), 1);

    // Recorded again with nothing left: no second winner screen.
    SetCurrentScreen(0);
    // The argument is 1, but nothing is left to record and the ending was shown, so the winner
    // screen must not come back.
    AustralianStateShieldUpdateAfterMatch(1);
    EXPECT_EQ(Current(), 56);
}

TEST_F(StateCompetitionTest, OneDayCupReadsItsOversAndSaysLeagueOverWhenDone)
{
    struct {
        const char* pszOvers;
        // "35 overs" is a choice the toggle offers but the handler does not know, so it falls back
        // to 20 overs.
        int iExpected;
    } asCases[] = {{"45 overs", 45}, {"10 overs", 10}, {"50 overs", 50}, {"35 overs", 20}};
    FeButton* psOvers = Toggle(65, 12, "10 overs|20 overs|45 overs|50 overs|35 overs");
    for (const auto& c : asCases) {
        Select(psOvers, c.pszOvers);
        // Starting the cup makes the day screen current, so each pass needs a new team select
        // screen to start from.
        MakeStateSelect(74, "cpu");
        ASSERT_EQ(OnGoToAustralianState1DayDay(nullptr), FE_HANDLED);
        CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
        EXPECT_EQ(r.StateOneDayCup.League[0].Overs, c.iExpected) << c.pszOvers;
        EXPECT_EQ(Current(), 67);
    }
    // Plays the competition left by the last pass, the one with 20 overs: 30 league fixtures and
    // the final.
    const std::vector<int> aiScreens = PlayAll(AustralianState1DayUpdateAfterMatch);
    EXPECT_EQ(aiScreens.size(), 31u);
    EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), 213), 1);
    EXPECT_EQ(aiScreens.back(), 213);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    int iPlayed = 0;
    for (int k = 0; k < 6; ++k) {
        const GENERICSTANDING& s = r.StateOneDayCup.Standings[k];
        iPlayed += (int)s.Played;
        // A lower bound and not an equality, because bonus points may come on top of the points
        // for wins and ties.
        EXPECT_GE(s.Points, 4 * s.Won + 2 * s.Tied) << "four for a win, two for a tie (and any bonus)";
        if (k > 0)
            EXPECT_GE(r.StateOneDayCup.Standings[k - 1].Points, s.Points);
    }
    EXPECT_EQ(iPlayed, 60) << "the final is not in the table";
    // Overwrites the caption first, so the text read below must have come from the transition and
    // not from the last recording.
    FeButtonSetText(ListFindButton(m_psOneDayDay->pButtons, 17), "old");
    EXPECT_EQ(OnAustraliaState1DayDayTransitionIn(nullptr), FE_HANDLED);
    EXPECT_EQ(Text(m_psOneDayDay, 17), "league over");
    EXPECT_FALSE(FeButtonIsVisible(ListFindButton(m_psOneDayDay->pButtons, 24)));
}

TEST_F(StateCompetitionTest, SeasonPlayedToItsEndShowsBothWinnersOnceAndNamesEachFixturesPart)
{
    Select(Toggle(66, 15, "10 overs|45 overs|50 overs"), "45 overs");
    MakeStateSelect(84, "cpu");
    ASSERT_EQ(OnGoToAustralianSeasonDay(nullptr), FE_HANDLED);
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_AUSTRALIAN_STATE_SEASON);
    // The toggle says 45, which the stand-alone cup accepts but the season does not, so the
    // fixtures get the fallback of 20.
    EXPECT_EQ(r.AustralianSeason.OneDayCup.sPart.League[0].Overs, 20) << "the season takes only 10 or 50 overs";
    EXPECT_EQ(Current(), 77);

    std::vector<int> aiScreens;
    bool bOneDayBackAtOnce = false;
    for (uint32_t uSeed = 1; TournamentNextUnplayedGame(&r) != nullptr && uSeed < 200; ++uSeed) {
        GENERICMATCH* psNext = TournamentNextUnplayedGame(&r);
        // One-day league fixtures have limited overs. The cup final is left out, since its
        // recording leads to the winner screen and not back to the day screen.
        const bool bOneDay = psNext->Overs != -1 && psNext != &r.AustralianSeason.OneDayCup.sPart.Final;
        PlayNext(AustralianSeasonUpdateAfterMatch, uSeed, false);
        m_sLog.Take();
        aiScreens.push_back(Current());
        if (bOneDay && Current() == 77)
            bOneDayBackAtOnce = true;
        // The caption has to name the part of the fixture that comes next and not of the one just
        // recorded; overs of -1 mean the shield.
        if (GENERICMATCH* ps = TournamentNextUnplayedGame(&r))
            EXPECT_EQ(Text(m_psSeasonDay, 28),
                      TournamentGetName(ps->Overs == -1 ? TT_STATE_SHIELD : TT_STATE_ONE_DAY_CUP));
    }
    EXPECT_TRUE(bOneDayBackAtOnce);
    // Each part has 30 league fixtures and a final, so the season has 2 x 31 = 62.
    EXPECT_EQ(aiScreens.size(), 62u);
    EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), 212), 1);
    EXPECT_EQ(std::count(aiScreens.begin(), aiScreens.end(), 213), 1);
    EXPECT_EQ(Text(m_psSeasonDay, 28), " ");
    EXPECT_EQ(Text(m_psSeasonDay, 22), "league over");
    const S_UserTrophies& t = UserGetCurrent()->m_asTrophies[0];
    // All states are played by the computer, so neither of the two trophy bits for these parts may
    // be set in the cleared profile.
    EXPECT_EQ(t.m_uTrophyFlags & 0xc00u, 0u) << "no human side won a part";
}


TEST_F(StateCompetitionTest, MainMenuPicturesPanelAndScorecardLogs)
{
    FeScreen* psMain = NewScreen(13);
    FeWindow* psWindow = NewWindow(psMain, 0);
    FeButton* apsRows[3];
    for (int i = 0; i < 3; ++i)
        apsRows[i] = NewText(psWindow, (uint16_t)(4 + i), "row");
    FeButton* psPicture = NewText(psWindow, 10, "");
    const char* const apszPictures[3] = {"as_season", "as_shield", "as_1day"};
    for (int i = 0; i < 3; ++i) {
        // The rows with ids 4 to 6 select the pictures in order, as on the county menu but with
        // one entry fewer.
        OnAsMainMouseOver(apsRows[i]);
        EXPECT_STREQ(psPicture->sText.pszTexture, apszPictures[i]);
    }
    FeGetRoot()->mpCurrentScreen = psMain;
    psMain->pFocusedButton = apsRows[1];
    OnAsMainTransitionIn(psMain);
    EXPECT_STREQ(psPicture->sText.pszTexture, "as_shield");
    psMain->pFocusedButton = psPicture;
    OnAsMainTransitionIn(psMain);
    EXPECT_STREQ(psPicture->sText.pszTexture, "as_shield");

    // The panel: sliders 60 to 62, rating 37, name 32; Queensland's toggle is control 5.
    FeScreen* psSelect = NewScreen(63);
    FeWindow* psPanel = NewWindow(psSelect, 0);
    psSelect->pCurrentWindow = psPanel;
    FeGetRoot()->mpCurrentScreen = psSelect;
    FeButton* psQueensland = NewToggle(psPanel, 5, "cpu|user");
    FeButton* apsBars[3];
    for (int k = 0; k < 3; ++k) {
        apsBars[k] = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(apsBars[k], 0, sizeof(FeButton));
        FeSliderInit(apsBars[k]);
        apsBars[k]->sSlider.iId = 60 + k;
        Add(psPanel, apsBars[k]);
    }
    FeButton* psRating = NewText(psPanel, 37, "old");
    FeButton* psName = NewText(psPanel, 32, "old");
    // The ratings come from the team list, which has to be filled before a pointer into it can be
    // taken. This test reads them without changing them, so nothing has to be restored.
    if (TeamListGetById(28) == nullptr)
        TeamListResetAll();
    uint8_t* puc = TeamListGetRatings(28);
    ASSERT_NE(puc, nullptr);
    OnAsTeamSelectMouseOver(psQueensland);
    EXPECT_EQ(TextOf(psName), LowerName(28));
    EXPECT_EQ(TextOf(psRating), std::to_string(puc[0]));
    // The order is reversed as on the county panel: bar 60 takes rating 3, 61 takes rating 2 and
    // 62 takes rating 1.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(apsBars[k]->sSlider.sTarget, puc[3 - k]) << k;
    OnAsContinueMouseOver(psQueensland);
    EXPECT_EQ(TextOf(psName), " ");
    EXPECT_EQ(TextOf(psRating), "0");
    // i / 5 - 1 turns control ids into indexes, so 5 gives 0 and 35 gives 6. Control 35 lies past
    // the six states and must give 69, no team.
    for (int i : {5, 10, 15, 20, 25, 30, 35})
        EXPECT_EQ(AsStateTeamOfControl(i), std::vector<int>({28, 35, 22, 40, 31, 37, 69})[(size_t)(i / 5 - 1)]);

    // The shield's scorecard steps log as they go, and name what they miss.
    m_sLog.Take();
    // The screen is completed in steps, first without a window and then with an empty one, so that
    // each missing piece gives its own message.
    NewScreen(62);
    OnAustralianStateShieldScorecardR1(nullptr);
    EXPECT_EQ(Logged("OnAustralianStateShieldScorecardR1"), 1);
    m_sLog.Take();
    OnAustralianStateShieldScorecardR1(nullptr);
    EXPECT_EQ(Logged("Found No Window"), 1);
    OnAustralianStateShieldScorecardL1(nullptr);
    EXPECT_EQ(Logged("OnAustralianStateShieldScorecardL1"), 1);
    NewWindow(FeFindScreen(FeGetRoot()->mpScreenList, 62), 0);
    OnAustralianStateShieldScorecardR1(nullptr);
    EXPECT_EQ(Logged("Found no List contorl or now button"), 1);
    OnGoToAustralianState1DayScorecard(nullptr);
    // A missing one-day scorecard screen is passed over without this message, so the expected
    // count is zero.
    EXPECT_EQ(Logged("Unable to find SID_AUSTRALIAN_STATE_1DAY_SCORECARD screen"), 0) << "no screen 73: nothing";
}

}  // namespace
