// The match summary shared by the pause menu, the statistics screen and the break screens:
// who plays whom, where and in what, the state of the match or its result in a sentence, the
// run rate asked for, and one score line per side.
//
// The facts come from the match record, which a mid-match save may have brought back, so
// every innings index is held to the record's four and every team id goes through the team
// table (an unknown one names nobody rather than reading past it).
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/database/database.h"
#include "lib/match/endover/endover.h"
#include "lib/match/record/record.h"
#include "lib/match/venue/venue.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateGet(void);

namespace {

constexpr int kSummaryPauseScreen = 0;
constexpr int kStatsScreen = 10;
constexpr int kSummaryWindow = 102;
constexpr int kSummaryBadgeWindow = 802;
constexpr int kBadgeAway = 25;
constexpr int kBadgeHome = 26;
// SetPlacedText gives this centre and the width below to each line of the summary.
constexpr float kSummaryCentre = 323.0f;
constexpr uint32_t kSummaryWidth = 456;
// The score-line helpers take no size and write up to this many bytes, so both buffers passed to
// IgScoreLinesMulti or IgScoreLinesLimited must be at least this long.
constexpr size_t kSummaryLineBytes = 256;
constexpr int kSummaryAllOut = 10;

// Logged by the default branches of the score-line functions when the innings index does not fit
// the kind of match; the lines then keep what the caller put in them.
const char* const kszMultiInningsFault =
    "YOU HAVE MANAGED TO GET IN THE 3RD/5TH INNING. CONGRATULATIONS FOR BREAKING THE RULES OF CRICKET\n";
const char* const kszLimitedInningsFault =
    "YOU ARE IN THE AT LEAST 3RD INNINGS OF A 1 INNING GAME.  WHAT ARE YOU DOING?\n";

bool EndOfGameShown(void)
{
    return IgGetOverlayState() == IGS_END_OF_GAME;
}

bool OverByTime(const CRICKETMATCH* m)
{
    // A real wicket count cannot be negative, so a negative one in the first innings serves as the
    // mark of a match that ran out of time.
    return m->m_asWickets[0] < 0;
}

// The match engine's end-of-match test without its side effect: asked on the last day's
// close it marks the match over by time, which is the engine's to do, not a display's.
bool MatchOver(const CRICKETMATCH* m)
{
    // The day count is tested only when the match has a number of days. Without that condition, a
    // match with 0 days would count as over from day 0.
    return m->m_ucFinished != 0 || (m->m_ucDays != 0 && m->m_cDay >= (int)m->m_ucDays) || OverByTime(m) ||
           MatchIsDecided();
}

int SummaryRuns(uint32_t iTeamId)
{
    return IgSideSummary((int)iTeamId).iRuns;
}

// The array is wrapped in a struct so that a name can be returned by value and used inside a
// format call. The temporary lives until the end of that full expression, so do not keep a pointer
// to its text beyond it.
struct S_SummaryName {
    char sz[kIgTextBytes * 2];
};

S_SummaryName SummaryShortName(uint32_t iTeamId)
{
    S_SummaryName s;
    IgTeamShortNameLower(s.sz, sizeof(s.sz), (int)iTeamId);
    return s;
}

S_SummaryName SummaryFullName(uint32_t iTeamId)
{
    S_SummaryName s;
    IgTeamNameLower(s.sz, sizeof(s.sz), (int)iTeamId);
    return s;
}

// Whether the competition counts a limited-overs match level on runs as a tie.
bool TiesStand(void)
{
    return TournamentLevelMatchIsTie(&FeGetRoot()->msTournament, 0) != 0;
}

void Require(char* pszOut, size_t uSize, uint32_t iTeamId, int iRuns)
{
    // Callers pass the runs needed to win, one more than the deficit, and not the deficit itself.
    IgFormatInto(pszOut, uSize, "IgSituationText", "%s require %d run%s", SummaryShortName(iTeamId).sz, iRuns,
                 IgPluralS(iRuns));
}

void HaveWon(char* pszOut, size_t uSize, uint32_t iTeamId)
{
    IgFormatInto(pszOut, uSize, "IgSituationText", "%s have won", SummaryShortName(iTeamId).sz);
}

// ---------------------------------------------------------------------------------------
// Score lines. An innings is "all out or not": its runs alone after ten wickets, else runs
// and wickets.

void AppendDeclared(char* pszLine, const CRICKETMATCH* m, int iInnings)
{
    // Without a declaration the line stays as it is.
    if (!m->m_aucDeclared[iInnings])
        return;
    // The text goes directly after the runs already written, within what is left of the line:
    // "310" with six wickets down becomes "310/6 dec".
    const size_t uUsed = strlen(pszLine);
    IgFormatInto(pszLine + uUsed, kSummaryLineBytes - uUsed, "IgScoreLines", "/%d dec", MatchGetInningsWickets(m, iInnings));
}

void OneInnings(char* pszLine, const char* pszName, const CRICKETMATCH* m, int iInnings)
{
    // With 245 runs the line ends in "245/6" at six wickets and in "245" at ten.
    const int iWickets = MatchGetInningsWickets(m, iInnings);
    if (iWickets == kSummaryAllOut)
        IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d", pszName, MatchGetInningsRuns(m, iInnings));
    else
        IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d/%d", pszName, MatchGetInningsRuns(m, iInnings),
                     iWickets);
}

// Runs alone, with "/n dec" after a declaration.
void RunsOnly(char* pszLine, const char* pszName, const CRICKETMATCH* m, int iInnings)
{
    // For an innings that is complete. Wickets appear only through the declaration, so an innings
    // that simply ended shows its runs alone.
    IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d", pszName, MatchGetInningsRuns(m, iInnings));
    AppendDeclared(pszLine, m, iInnings);
}

// Two innings of a side, all out or not by the later one.
void TwoInnings(char* pszLine, const char* pszName, const CRICKETMATCH* m, int iFirst, int iLater)
{
    // Only the later innings can still be running, so its wickets alone are looked at. The first
    // appears as bare runs, and a tab separates the two.
    const int iWickets = MatchGetInningsWickets(m, iLater);
    if (iWickets == kSummaryAllOut)
        IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d \t %d", pszName, MatchGetInningsRuns(m, iFirst),
                     MatchGetInningsRuns(m, iLater));
    else
        IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d \t %d/%d", pszName, MatchGetInningsRuns(m, iFirst),
                     MatchGetInningsRuns(m, iLater), iWickets);
}

// Two innings whose first was complete, the second's declaration appended.
void TwoInningsRuns(char* pszLine, const char* pszName, const CRICKETMATCH* m, int iFirst, int iLater)
{
    IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d \t %d", pszName, MatchGetInningsRuns(m, iFirst),
                 MatchGetInningsRuns(m, iLater));
    AppendDeclared(pszLine, m, iLater);
}

// The last innings once it has begun; until then the first innings alone, a tab after it.
void LastInnings(char* pszLine, const char* pszName, const CRICKETMATCH* m, int iFirst)
{
    // Begun means a run or a wicket on the board, so the opening balls of a scoreless start still
    // show the short form. Index 3 is fixed because this is used for the fourth innings alone.
    if (m->m_asRuns[3] <= 0 && m->m_asWickets[3] <= 0)
        IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d \t", pszName, MatchGetInningsRuns(m, iFirst));
    else
        TwoInnings(pszLine, pszName, m, iFirst, 3);
}

void Overs(char* pszLine, const char* pszName, int iRuns, int iWickets, int iOvers)
{
    // 87 runs for three wickets in 12 overs gives "87/3 off 12 overs"; at ten wickets the "/10" is
    // left out.
    if (iWickets == kSummaryAllOut)
        IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d off %d over%s", pszName, iRuns, iOvers,
                     IgPluralS(iOvers));
    else
        IgFormatInto(pszLine, kSummaryLineBytes, "IgScoreLines", "%s %d/%d off %d over%s", pszName, iRuns, iWickets, iOvers,
                     IgPluralS(iOvers));
}

void SetPlacedText(FeWindow* psWindow, int iId, const char* pszText)
{
    FeButton* psButton = IgFindButton(psWindow, iId);
    // A window without this control is passed over, so one fill can serve windows with different
    // sets of lines.
    if (psButton == NULL)
        return;
    FeButtonSetText(psButton, FeLowerText(pszText));
    // Placed after the text is set, since the text about to be shown is the one to fit to the
    // centre and width.
    IgPlaceTextLine(psButton, kSummaryCentre, kSummaryWidth);
}

FeScreen* SummaryScreenOf(int iId)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, iId);
}

void DisableRange(FeWindow* psWindow, int iFirst, int iLast)
{
    // Both ends are included, and an id the window lacks is skipped by IgButtonSetEnabled.
    for (int iId = iFirst; iId <= iLast; ++iId)
        IgButtonSetEnabled(IgFindButton(psWindow, iId), 0);
}

}  // namespace

bool IgIsKnockOutCompetition(const CRICKETTOURNAMENT& rCompetition)
{
    if (rCompetition.eType == TT_INTERNATIONAL_KNOCKOUT || rCompetition.eType == TT_COUNTY_KNOCKOUT)
        return true;
    // An English county season holds several competitions, so the one it is currently playing
    // decides, not the season itself.
    return rCompetition.eType == TT_ENGLISH_COUNTY_SEASON &&
           rCompetition.EnglishSeason.CurrentHead.eType == TT_COUNTY_KNOCKOUT;
}

void IgTeamShortNameLower(char* pszOut, size_t uSize, int iTeamId)
{
    if (pszOut == NULL || uSize == 0)
        return;
    const CRICKETTEAM* pTeam = TeamGetById(iTeamId);
    // An unknown team or one without a name gives an empty string, so the output is terminated for
    // any id and the lower-casing below has valid text to work on.
    snprintf(pszOut, uSize, "%s", pTeam != NULL && pTeam->m_pszShortName != NULL ? pTeam->m_pszShortName : "");
    UtilStrLower(pszOut);
}

void IgTeamNameLower(char* pszOut, size_t uSize, int iTeamId)
{
    if (pszOut == NULL || uSize == 0)
        return;
    const CRICKETTEAM* pTeam = TeamGetById(iTeamId);
    snprintf(pszOut, uSize, "%s", pTeam != NULL && pTeam->m_pszName != NULL ? pTeam->m_pszName : "");
    UtilStrLower(pszOut);
}

// Builds the sentence for a match without an overs limit. On the end-of-game screen it is the
// result; before that it depends on the innings, comparing the sides' run totals. An innings index
// outside 0 to 3 may leave the output untouched, so the caller should clear it first.
void IgSituationTextMulti(char* pszOut, size_t uSize)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const uint32_t iHome = m->m_asTeam[0].m_iTeamId, iAway = m->m_asTeam[1].m_iTeamId;
    if (EndOfGameShown()) {
        const int iHomeRuns = SummaryRuns(iHome), iAwayRuns = SummaryRuns(iAway);
        // Tested before the totals: a match that ran out of time is drawn, however far one side is
        // ahead.
        if (OverByTime(m))
            IgFormatInto(pszOut, uSize, "IgSituationTextMulti", "match was drawn");
        else if (iAwayRuns > iHomeRuns)
            HaveWon(pszOut, uSize, iAway);
        else if (iHomeRuns > iAwayRuns)
            HaveWon(pszOut, uSize, iHome);
        else
            IgFormatInto(pszOut, uSize, "IgSituationTextMulti", "match was a tie");
        return;
    }
    const uint32_t iBatting = m->m_iBattingTeam, iFielding = m->m_iBowlingTeam;
    const int iBat = SummaryRuns(iBatting), iField = SummaryRuns(iFielding);
    // With no runs on either side there is nothing to compare, and without this the next test
    // would call 0 and 0 level.
    if (iBat == 0 && iField == 0) {
        IgFormatInto(pszOut, uSize, "IgSituationTextMulti", "%s", "");
        return;
    }
    // Equal totals end here, so the third and fourth innings below deal only with a side that is
    // ahead or behind.
    if (iBat == iField) {
        IgFormatInto(pszOut, uSize, "IgSituationTextMulti", "the scores are level");
        return;
    }
    switch (m->m_cInnings) {
    case 0:
        IgFormatInto(pszOut, uSize, "IgSituationTextMulti", "%s", "");
        break;
    case 1: {
        // Here the innings are read directly and matched to the sides by who started, not by who
        // is named as batting now. With 300 in the first innings and 220 in the second, the side
        // that batted first leads by 80.
        const int iFirst = MatchGetInningsRuns(m, 0), iSecond = MatchGetInningsRuns(m, 1);
        if (iFirst > iSecond)
            IgLeadText(pszOut, uSize, SummaryShortName(m->m_iStartBattingTeam).sz, iFirst - iSecond);
        else if (iFirst < iSecond)
            IgLeadText(pszOut, uSize, SummaryShortName(m->m_iStartBowlingTeam).sz, iSecond - iFirst);
        else
            IgFormatInto(pszOut, uSize, "IgSituationTextMulti", "the scores are level");
        break;
    }
    case 2:
        // The side batting third is the subject in both cases: with 400 against 350 it leads by
        // 50, with 300 against 350 it is 50 runs behind.
        if (iBat > iField)
            IgLeadText(pszOut, uSize, SummaryShortName(iBatting).sz, iBat - iField);
        else
            IgFormatInto(pszOut, uSize, "IgSituationTextMulti", "%s are %d run%s behind", SummaryShortName(iBatting).sz,
                         iField - iBat, IgPluralS(iField - iBat));
        break;
    case 3:
        // The weak function is checked for NULL before it is called, because a program linked
        // without the flow has no such function. This covers a match out of time while the
        // end-of-game screen is not yet up.
        if (GameStateGet != NULL && GameStateGet() == GS_END_OF_GAME && OverByTime(m))
            IgFormatInto(pszOut, uSize, "IgSituationTextMulti", "match drawn");
        else if (iBat < iField)
            Require(pszOut, uSize, iBatting, iField - iBat + 1);
        else
            // The previous innings' side is still named the batting side: the other bats last.
            Require(pszOut, uSize, iFielding, iBat - iField + 1);
        break;
    default:
        break;
    }
}

// The limited-overs counterpart: the result on the end-of-game screen, and otherwise a sentence
// only during the second innings.
void IgSituationTextLimited(char* pszOut, size_t uSize)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const uint32_t iHome = m->m_asTeam[0].m_iTeamId, iAway = m->m_asTeam[1].m_iTeamId;
    if (EndOfGameShown()) {
        const S_IgSideSummary sHome = IgSideSummary((int)iHome), sAway = IgSideSummary((int)iAway);
        // Level runs are final where the competition accepts a tie; only where it does not do the
        // tie-breaks below matter.
        if (sHome.iRuns == sAway.iRuns && TiesStand()) {
            IgFormatInto(pszOut, uSize, "IgSituationTextLimited", "match was a tie");
            return;
        }
        // Stays at no team until one of the tests separates the sides. They go in order, runs,
        // then wickets, then the early score, and each counts only if those before it were equal.
        uint32_t iWinner = (uint32_t)kTeamNone;
        if (sHome.iRuns != sAway.iRuns)
            iWinner = sHome.iRuns > sAway.iRuns ? iHome : iAway;
        else if (sHome.iWickets != sAway.iWickets)
            iWinner = sHome.iWickets > sAway.iWickets ? iHome : iAway;
        else if (m->m_asEarlyScore[0] != m->m_asEarlyScore[1])
            iWinner = m->m_asEarlyScore[0] > m->m_asEarlyScore[1] ? m->m_iStartBattingTeam : m->m_iStartBowlingTeam;
        if (iWinner != (uint32_t)kTeamNone) {
            HaveWon(pszOut, uSize, iWinner);
            return;
        }
        // Level in everything: a knock-out names the side its coin chose. A record without
        // that side (never drawn, or cleared by the end of the match) has no winner to name.
        const uint32_t iCoin = m->m_iWinner;
        if (IgIsKnockOutCompetition(FeGetRoot()->msTournament) && (iCoin == iHome || iCoin == iAway))
            IgFormatInto(pszOut, uSize, "IgSituationTextLimited", "%s have won by coin toss.", SummaryShortName(iCoin).sz);
        else
            IgFormatInto(pszOut, uSize, "IgSituationTextLimited", "match was a tie");
        return;
    }
    // There is no target until the second innings, so the sentence is emptied for any other.
    if (m->m_cInnings != 1) {
        IgFormatInto(pszOut, uSize, "IgSituationTextLimited", "%s", "");
        return;
    }
    // The sides are asked for by innings index, so the answer does not depend on which team the
    // record names as batting at the moment.
    const uint32_t iChasing = MatchGetBattingTeam(m, 1), iOther = MatchGetBowlingTeam(m, 1);
    // iChased is the total to beat, made by the other side; iMade is what the chasing side has so
    // far.
    const int iChased = SummaryRuns(iOther), iMade = SummaryRuns(iChasing);
    // Level scores still need one more run: chasing 240 with 200 made requires 41, and with 240
    // made requires 1.
    if (iChased >= iMade)
        Require(pszOut, uSize, iChasing, iChased - iMade + 1);
    else
        IgFormatInto(pszOut, uSize, "IgSituationTextLimited", "%s has won", SummaryShortName(iChasing).sz);
}

// Writes one line per side, the side that batted first on top. During the first innings the second
// line is not touched, so the caller has to empty it beforehand.
void IgScoreLinesMulti(char* pszLine1, char* pszLine2)
{
    if (pszLine1 == NULL || pszLine2 == NULL)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    const S_SummaryName sFirst = SummaryShortName(m->m_iStartBattingTeam), sSecond = SummaryShortName(m->m_iStartBowlingTeam);
    // The follow-on changes who owns the later innings. Normally the first side has innings 0 and
    // 2 and the second 1 and 3; after a follow-on the first has 0 and 3 and the second 1 and 2.
    // The branches below pair the indices accordingly.
    const bool bFollowOn = m->m_ucFollowOn != 0;
    switch (m->m_cInnings) {
    case 0:
        OneInnings(pszLine1, sFirst.sz, m, 0);
        break;
    case 1:
        // The first innings is closed by now, so it needs only its runs and a possible
        // declaration, while the second is still running and shows its wickets.
        RunsOnly(pszLine1, sFirst.sz, m, 0);
        OneInnings(pszLine2, sSecond.sz, m, 1);
        break;
    case 2:
        if (bFollowOn) {
            RunsOnly(pszLine1, sFirst.sz, m, 0);
            TwoInnings(pszLine2, sSecond.sz, m, 1, 2);
        } else {
            TwoInnings(pszLine1, SummaryFullName(m->m_iStartBattingTeam).sz, m, 0, 2);
            RunsOnly(pszLine2, sSecond.sz, m, 1);
        }
        break;
    case 3:
        // In the fourth innings one side has both its innings behind it and gets the declaration
        // form; the other is batting last and goes through LastInnings.
        if (bFollowOn) {
            LastInnings(pszLine1, sFirst.sz, m, 0);
            TwoInningsRuns(pszLine2, sSecond.sz, m, 1, 2);
        } else {
            TwoInningsRuns(pszLine1, sFirst.sz, m, 0, 2);
            LastInnings(pszLine2, sSecond.sz, m, 1);
        }
        break;
    default:
        LogPrintf("%s", kszMultiInningsFault);
        break;
    }
}

// One line per side with the overs of the innings in play. Unlike IgScoreLinesMulti it empties the
// second line itself during the first innings.
void IgScoreLinesLimited(char* pszLine1, char* pszLine2)
{
    if (pszLine1 == NULL || pszLine2 == NULL)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    // At the end of the game the over in progress counts, but never past the limit.
    int iOvers = m->m_asOvers[MatchCurrentInnings(m)] + (EndOfGameShown() ? 1 : 0);
    // In a 50-over match that went the distance, 50 completed plus one gives 51 and is cut back to
    // 50, while one finished after 34 shows 35.
    iOvers = iOvers > m->m_sOversLimit ? m->m_sOversLimit : iOvers;
    // A limit of -1, meaning none, would have pulled the count down to -1 above.
    iOvers = iOvers < 0 ? 0 : iOvers;
    const uint32_t iFirst = m->m_iStartBattingTeam, iSecond = m->m_iStartBowlingTeam;
    switch (m->m_cInnings) {
    case 0:
        // Runs come from the side's summary but wickets from the innings record.
        Overs(pszLine1, SummaryShortName(iFirst).sz, SummaryRuns(iFirst), MatchGetInningsWickets(m, 0), iOvers);
        pszLine2[0] = '\0';
        break;
    case 1: {
        // The first side's innings is over, so its overs are left out and only the side now
        // batting shows them.
        const int iWickets = MatchGetInningsWickets(m, 0);
        if (iWickets == kSummaryAllOut)
            IgFormatInto(pszLine1, kSummaryLineBytes, "IgScoreLinesLimited", "%s %d", SummaryShortName(iFirst).sz,
                         SummaryRuns(iFirst));
        else
            IgFormatInto(pszLine1, kSummaryLineBytes, "IgScoreLinesLimited", "%s %d/%d", SummaryShortName(iFirst).sz,
                         SummaryRuns(iFirst), iWickets);
        Overs(pszLine2, SummaryShortName(iSecond).sz, SummaryRuns(iSecond), MatchGetInningsWickets(m, 1), iOvers);
        break;
    }
    default:
        LogPrintf("%s", kszLimitedInningsFault);
        break;
    }
}

void IgCompetitionName(char* pszOut, size_t uSize)
{
    if (pszOut == NULL || uSize == 0)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    static const char* const kapszNames[] = {
        "exhibition",        "international season", "knockout",          "world championship",
        "world series",      NULL,                   "sharjah cup",       "test championship",
        "english county",    "championship",         "national league",   "county knockout cup",
        "australian state",  "state championship",   "state one-day cup", "historic",
        "australia tour",    "australia tour",       "caribbean tour",    "england tour",
        "england tour",      "ashes tour",           "ashes tour",        "one day circuit tour",
        "south africa tour", "sub-continent tour",   "new zealand & zim tour", "practice"};
    // The table is indexed by competition type, so a type added up to the last one needs its name
    // in the same position. This stops the build if the lengths differ, but it cannot notice a
    // wrong order.
    static_assert(sizeof(kapszNames) / sizeof(kapszNames[0]) == TT_PRACTICE + 1);
    // Held as unsigned, so a negative type turns into a very large one and the single upper bound
    // below is enough to keep the index in the table.
    const uint32_t uType = m->m_iCompetitionType;
    // A test series is named by the match being played, not from the table, and returns without
    // the word "match". With two matches done the number is 3.
    if (uType == TT_TEST_SERIES) {
        char szOrdinal[kIgTextBytes];
        IgOrdinalText(szOrdinal, sizeof(szOrdinal), FeGetRoot()->msTournament.TestSeries.MatchesDone + 1);
        IgFormatInto(pszOut, uSize, "IgCompetitionName", "%s test", szOrdinal);
        return;
    }
    if (uType <= TT_PRACTICE)
        IgFormatInto(pszOut, uSize, "IgCompetitionName", "%s", kapszNames[uType]);
    // Any other type keeps the caller's text before the word is appended.
    const size_t uUsed = strnlen(pszOut, uSize);
    // The word is added behind the name, so "knockout" becomes "knockout match". If no terminator
    // was found within the buffer, the length equals its size and nothing is written.
    if (uUsed < uSize)
        IgFormatInto(pszOut + uUsed, uSize - uUsed, "IgCompetitionName", " match");
}

// Fills the summary controls of whichever window it is given, for the pause menu and the
// statistics screen alike. One buffer serves nearly all the lines in turn, and it is emptied
// before those whose function may leave it untouched.
void IgFillMatchSummary(FeWindow* psWindow)
{
    // Done first, so that the innings summary is stored before the sentence, the run rate and the
    // score lines are worked out.
    MatchStoreInningsSummary();
    const CRICKETMATCH* m = MatchGetRecord();
    const bool bLimited = IgIsLimitedOversMatch() != 0;
    char szText[kSummaryLineBytes];

    IgFormatInto(szText, sizeof(szText), "IgFillMatchSummary", "%s   v   %s", SummaryShortName(m->m_asTeam[0].m_iTeamId).sz,
                 SummaryShortName(m->m_asTeam[1].m_iTeamId).sz);
    SetPlacedText(psWindow, 1, szText);

    szText[0] = '\0';
    if (bLimited)
        IgSituationTextLimited(szText, sizeof(szText));
    else
        IgSituationTextMulti(szText, sizeof(szText));
    SetPlacedText(psWindow, 4, szText);

    szText[0] = '\0';
    // A rate is only asked for while the second side is chasing. In other cases the empty text is
    // still set, which removes a rate left from an earlier showing.
    if (bLimited && m->m_cInnings == 1 && !MatchOver(m))
        IgFormatInto(szText, sizeof(szText), "IgFillMatchSummary", "required run rate: %.2f",
                     (double)IgRequiredRunRate());
    SetPlacedText(psWindow, 5, szText);

    szText[0] = '\0';
    IgCompetitionName(szText, sizeof(szText));
    SetPlacedText(psWindow, 6, szText);

    // Both the stadium's entry and its display name may be missing; the line then reads "at " with
    // nothing after it.
    const char* const* ppszVenue = StadiumGetInfo((int)m->m_usStadium);
    IgFormatInto(szText, sizeof(szText), "IgFillMatchSummary", "at %s",
                 ppszVenue != NULL && ppszVenue[STADIUM_DISPLAY_NAME] != NULL ? ppszVenue[STADIUM_DISPLAY_NAME] : "");
    SetPlacedText(psWindow, 7, szText);

    char szLine2[kSummaryLineBytes];
    // Both start empty because the second line is not written in the first innings of a multi-day
    // match, and neither is for an unexpected innings index.
    szText[0] = szLine2[0] = '\0';
    if (bLimited)
        IgScoreLinesLimited(szText, szLine2);
    else
        IgScoreLinesMulti(szText, szLine2);
    SetPlacedText(psWindow, 8, szText);
    SetPlacedText(psWindow, 9, szLine2);
}

void IgFillTeamBadges(FeWindow* psWindow)
{
    const CRICKETMATCH* m = MatchGetRecord();
    FeButton* psAway = IgFindButton(psWindow, kBadgeAway);
    FeButton* psHome = IgFindButton(psWindow, kBadgeHome);
    // Team 1 of the record is the away side and team 0 the home side, and each badge is set on its
    // own, so a window with just one of them still works.
    if (psAway != NULL)
        FeButtonSetTexture(psAway, IgTeamBadgeTexture((int)m->m_asTeam[1].m_iTeamId));
    if (psHome != NULL)
        FeButtonSetTexture(psHome, IgTeamBadgeTexture((int)m->m_asTeam[0].m_iTeamId));
}

void IgFillPauseMenu(void)
{
    // Comes before the screen is looked up, so a changed field setting is saved even when the
    // pause screen is not loaded.
    if (FieldEditorIsModified())
        FieldEditorSaveCustom();
    FeScreen* psScreen = SummaryScreenOf(kSummaryPauseScreen);
    if (psScreen == NULL)
        return;
    IgFillTeamBadges(IgFindWindow(psScreen, kSummaryBadgeWindow));
    FeWindow* psWindow = IgFindWindow(psScreen, kSummaryWindow);
    for (int iId : {22, 23}) {
        FeButton* psButton = IgFindButton(psWindow, iId);
        // Hidden as well as disabled, while the controls disabled at the end of this function keep
        // their visibility.
        IgButtonSetVisible(psButton, 0);
        IgButtonSetEnabled(psButton, 0);
    }
    FeButton* psResume = IgFindButton(psWindow, 10);
    // Focus returns to control 10 each time the menu is filled, but only if the screen already has
    // a focused control. Finding control 10 also proves that the window exists, so it can be
    // written to below.
    if (psScreen->pFocusedButton != NULL && psResume != NULL) {
        // The old control loses its highlight before the pointer to it is overwritten. If it was
        // control 10 already, the message below still reaches it afterwards.
        FeButtonSetHighlighted(psScreen->pFocusedButton, 0);
        psScreen->pFocusedButton = psResume;
        psWindow->usFocusedId = 10;
        FeButtonSendMsg(psResume, MsgMouseOver);
    }
    IgFillMatchSummary(psWindow);
    DisableRange(psWindow, 11, 16);
    IgButtonSetEnabled(IgFindButton(psWindow, 20), 0);
}

void IgFillScoreStats(void)
{
    FeScreen* psScreen = SummaryScreenOf(kStatsScreen);
    if (psScreen == NULL)
        return;
    IgFillTeamBadges(IgFindWindow(psScreen, kSummaryBadgeWindow));
    FeWindow* psWindow = IgFindWindow(psScreen, kSummaryWindow);
    IgFillMatchSummary(psWindow);
    // The same range is disabled as in the pause menu, but the focus is left where it was.
    DisableRange(psWindow, 11, 16);
}

int OnIgePauseMenu(void* pTarget)
{
    // The target is not needed, since the fill finds its screen by id; the same holds for
    // OnIgeScoreStats.
    IgFillPauseMenu();
    return FE_HANDLED;
}

int OnIgeScoreStats(void* pTarget)
{
    IgFillScoreStats();
    return FE_HANDLED;
}
