// The scorecard and result texts of the match record.
//
// The innings figures come from save files as well as from the match engine, so each is
// read with its encoding (a complemented first innings, -1 runs for an innings a two-innings
// match does not have) and bounded before it indexes anything: a wicket count outside 0..10
// never reads past the ten fall-of-wicket scores, and every text stops at its buffer's size.
#include <cstdio>
#include <cstring>
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// Turns the figures of a match record into short texts and fills the batting and bowling lists of
// the front end with them. The text builders write into a buffer the caller owns, and most blank
// it first so that an early return still leaves a readable string. The list builders clear their
// list, set a header and add one bar-separated row per player; the batting list takes two of its
// columns from the how-out and bowler builders, which therefore have to agree on each dismissal.
// Innings are numbered from 0 in playing order, and a caption can be turned back into such a
// number.
bool InningsValid(int iInnings)
{
    return iInnings >= 0 && iInnings < kMatchInnings;
}

// A stored count as the match engine means it: negative values are complemented.
int Decoded(int iValue)
{
    // The complement keeps zero distinguishable: a marked 0 is stored as -1 and a marked 3 as -4,
    // and -1 - (-4) gives 3 again. The result is never negative, so callers only need to check the
    // upper bound.
    return iValue < 0 ? -1 - iValue : iValue;
}

const char* ScorecardCode(int iTeam)
{
    // The lookup result is used directly, so the id has to belong to an existing team.
    return TeamGetById(iTeam)->m_pszCode;
}

const char* Plural(int n)
{
    // Only exactly 1 is singular, so zero reads "0 runs".
    return n == 1 ? "" : "s";
}

// The lower-case name of the database player of that id; empty when there is none.
void NameOf(int iId, char (&szName)[kPlayerNameSize + 1])
{
    // Blanked before the lookup so that both id 0 and an unknown id leave a terminated, empty
    // name.
    szName[0] = '\0';
    const CRICKETPLAYER* ps = iId != 0 ? PlayerDbFindById((uint16_t)iId) : NULL;
    if (ps == NULL)
        return;
    PlayerGetNameLower(ps, szName);
}

int Field(const CRICKETPLAYER* ps, PLAYERFIELD sField)
{
    return (int)PlayerFieldGet(ps, sField);
}

// Searches the bowling card of one innings and returns a pointer into the match record itself, not
// a copy, so it is good only as long as that record is. Ids are compared as unsigned 16-bit
// values; id 0 means no player and is refused before the search.
CRICKETPLAYER* FindBowlerIn(CRICKETMATCH* m, int iPlayerId, int iInnings)
{
    if (m == NULL || !InningsValid(iInnings) || iPlayerId == 0)
        return NULL;
    for (CRICKETPLAYER& s : m->m_asBowling[iInnings])
        if (s.m_usId == (uint16_t)iPlayerId)
            return &s;
    return NULL;
}

Rt2dFont* BodyFont(void)
{
    return FeGetRoot()->mpBodyFont;
}

// The batting card's first seven column starts (the dismissal column starts left of the
// second one, under the name's end).
constexpr int32_t kBattingColumns[7] = {0, 200, 238, 173, 365, 561, 622};

}  // namespace

// The buffer must hold kScoreCardTextBytes. An innings out of range gives an empty text; otherwise
// the text begins with a space.
void ScoreCardBuildExtrasText(char* pszOut, int iInnings)
{
    if (pszOut == NULL)
        return;
    pszOut[0] = '\0';
    if (!InningsValid(iInnings))
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    snprintf(pszOut, kScoreCardTextBytes, " (w %d, nb %d, b %d, lb %d)", m->m_asWides[iInnings],
             m->m_asNoBalls[iInnings], m->m_asByes[iInnings], m->m_asLegByes[iInnings]);
}

// Writes the scores at which wickets fell, parted by commas without spaces, such as "12,45,45". An
// innings out of range or without a wicket gives a single space rather than an empty text.
void ScoreCardBuildFallOfWicketsText(char* pszOut, int iInnings)
{
    if (pszOut == NULL)
        return;
    snprintf(pszOut, kScoreCardTextBytes, " ");
    if (!InningsValid(iInnings))
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    int iCount = Decoded(m->m_asWickets[iInnings]);
    // Decoding has already removed negative counts, so this upper bound is all that keeps the loop
    // inside the fall-of-wicket row.
    iCount = iCount > kMatchWicketsPerInnings ? kMatchWicketsPerInnings : iCount;
    if (iCount == 0)
        return;
    // Drops the placeholder space now that at least one score will be written.
    pszOut[0] = '\0';
    size_t uUsed = 0;
    // snprintf returns the length it wanted to write, so a cut-off score can push uUsed past the
    // buffer size. The test must come before the next write: the remaining size is unsigned and
    // would wrap to a huge value.
    for (int k = 0; k < iCount && uUsed < (size_t)kScoreCardTextBytes; ++k) {
        const int n = snprintf(pszOut + uUsed, kScoreCardTextBytes - uUsed, k == 0 ? "%d" : ",%d",
                               m->m_asFallOfWicket[iInnings][k]);
        // A negative return reports a failed write and must not move the position backwards.
        uUsed += n > 0 ? (size_t)n : 0;
    }
}

// Gives the wickets and overs without the runs: 3 wickets after 40 overs reads "for 3, after 40
// overs", and ten wickets read "all out, after 40 overs".
void ScoreCardBuildInningsTotalText(char* pszOut, int iInnings)
{
    if (pszOut == NULL)
        return;
    pszOut[0] = '\0';
    if (!InningsValid(iInnings))
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    const int iWickets = Decoded(m->m_asWickets[iInnings]);
    const int iOvers = m->m_asOvers[iInnings];
    char szWickets[48];
    // Ten wickets take precedence over the declared flag, so an innings that is all out is not
    // also called declared.
    if (iWickets == kMatchWicketsPerInnings)
        snprintf(szWickets, sizeof(szWickets), "all out");
    else
        snprintf(szWickets, sizeof(szWickets), "for %d%s", iWickets, m->m_aucDeclared[iInnings] ? ", declared" : "");
    snprintf(pszOut, kScoreCardTextBytes, "%s, after %d over%s", szWickets, iOvers, Plural(iOvers));
}

// Maps a caption that starts with a team code to an innings number. A two-innings match needs only
// the code; otherwise the form is the code, a comma and " 1st innings" or " 2nd innings", in any
// letter case. Unrecognised four-innings captions fall back to innings 0.
int ScoreCardInningsFromCaption(const char* pszCaption)
{
    if (pszCaption == NULL)
        return 0;
    const CRICKETMATCH* m = MatchGetRecord();
    const int iStart = (int)m->m_iStartBattingTeam;
    // Only the first three characters are compared, so text after the code does not matter, and
    // whatever is not the starting side's code counts as innings 1.
    if (m->m_ucInningsCount == 2)
        return PlatStrNCaseCmp(pszCaption, ScorecardCode(iStart), 3) == 0 ? 0 : 1;

    const char* pszComma = strchr(pszCaption, ',');
    if (pszComma == NULL)
        return 0;
    const size_t uCodeLength = (size_t)(pszComma - pszCaption);
    int iSide = kTeamNone;
    for (int i = 0; i < 2; ++i) {
        const int iTeam = (int)m->m_asTeam[i].m_iTeamId;
        const char* pszCode = ScorecardCode(iTeam);
        // The length test stops a longer code from matching on its first letters alone, and the
        // empty-code test stops a caption that begins with a comma from matching a team without a
        // code.
        if (pszCode[0] != '\0' && strlen(pszCode) == uCodeLength && PlatStrNCaseCmp(pszCaption, pszCode, uCodeLength) == 0) {
            iSide = iTeam;
            break;
        }
    }
    if (iSide == kTeamNone)
        return 0;
    const bool bStarted = iSide == iStart;
    if (PlatStrCaseCmp(pszComma + 1, " 1st innings") == 0)
        return bStarted ? 0 : 1;
    if (PlatStrCaseCmp(pszComma + 1, " 2nd innings") == 0) {
        // After a follow-on the side that batted second bats again at once, so its second innings
        // is number 2 and the starting side's is number 3. Without one the sides alternate and the
        // numbers are the other way round.
        if (m->m_ucFollowOn)
            return bStarted ? 3 : 2;
        return bStarted ? 2 : 3;
    }
    return 0;
}

// Writes one side's score with the wickets before the runs. For example, 250 all out and then 120
// for 3 gives "250, 3-120"; an all-out innings shows its runs alone, and a declared one ends in "
// dec".
void SummaryBuildSideScoreText(char* pszOut, int iRuns1, int iRuns2, int iWickets1, int iWickets2, int bDeclared1,
                               int bDeclared2)
{
    if (pszOut == NULL)
        return;
    pszOut[0] = '\0';
    iRuns1 = Decoded(iRuns1);
    iWickets1 = Decoded(iWickets1);
    // No runs, no wickets and no declaration is taken as not yet batted and leaves the text empty.
    // This runs after decoding, so a stored pair of -1 and -1 counts as zeros too.
    if (iRuns1 == 0 && iWickets1 == 0 && !bDeclared1)
        return;
    char szFirst[48];
    if (iWickets1 == kMatchWicketsPerInnings)
        snprintf(szFirst, sizeof(szFirst), "%d", iRuns1);
    else
        snprintf(szFirst, sizeof(szFirst), "%d-%d%s", iWickets1, iRuns1, bDeclared1 ? " dec" : "");
    // The second innings is left out both when the match has none (-1) and when it has not
    // started, so a lone first innings gets no trailing comma.
    if (iRuns2 == -1 || (iRuns2 == 0 && iWickets2 == 0 && !bDeclared2)) {
        snprintf(pszOut, kScoreCardTextBytes, "%s", szFirst);
        return;
    }
    // The two innings are always parted by ", ", also after a first innings that ended
    // neither all out nor declared.
    char szSecond[48];
    if (iWickets2 == kMatchWicketsPerInnings)
        snprintf(szSecond, sizeof(szSecond), "%d", iRuns2);
    else
        snprintf(szSecond, sizeof(szSecond), "%d-%d%s", iWickets2, iRuns2, bDeclared2 ? " dec" : "");
    snprintf(pszOut, kScoreCardTextBytes, "%s, %s", szFirst, szSecond);
}

// Works out the lead or the result from figures in playing order. psRuns needs four entries,
// psEarlyScores two, and psWickets four when a third or fourth innings is present. The checks run
// from drawn and abandoned through unfinished and level scores to a win, and the first that
// applies writes the text.
void ScoreCardBuildResultText(const int16_t* psRuns, char* pszOut, int iFirstTeam, int iSecondTeam,
                              const int16_t* psWickets, int bFollowOn, const int16_t* psEarlyScores)
{
    if (pszOut == NULL)
        return;
    pszOut[0] = '\0';
    if (psRuns == NULL || psWickets == NULL || psEarlyScores == NULL)
        return;
    constexpr size_t n = kScoreCardResultBytes;
    // A negative first wicket count marks a draw. It is tested ahead of the runs, so it wins over
    // the abandoned test below.
    if (psWickets[0] < 0) {
        snprintf(pszOut, n, "Match Drawn");
        return;
    }
    if (psRuns[0] < 0 || (psRuns[0] == 0 && psRuns[1] == 0 && psWickets[0] == 0 && psWickets[1] == 0)) {
        snprintf(pszOut, n, "Match Abandoned");
        return;
    }
    // Either later innings being present makes it a four-innings match, because -1 stands for an
    // innings that does not exist.
    const bool bFourInnings = psRuns[2] != -1 || psRuns[3] != -1;
    // iMargin is side A's total minus side B's. The assignments keep B as the side that bats last,
    // which is what lets a negative margin be reported in wickets further down.
    int iMargin = psRuns[0] - psRuns[1];
    int iA = iFirstTeam, iB = iSecondTeam;
    if (bFourInnings && !bFollowOn) {
        iMargin = psRuns[0] + psRuns[2] - psRuns[1] - psRuns[3];
    } else if (bFourInnings) {
        // With a follow-on the second team owns innings 1 and 2 and the first team innings 0 and
        // 3, so the sums are regrouped and the sides exchanged. Runs of 400, 150, 200 and 0 give
        // 150 + 200 - 400 - 0 = -50, with the first team as B.
        iMargin = psRuns[1] + psRuns[2] - psRuns[0] - psRuns[3];
        iA = iSecondTeam, iB = iFirstTeam;
    }

    const CRICKETMATCH* m = MatchGetRecord();
    // The finished flag comes from the current match record while the figures come from the
    // caller, so both have to describe the same match.
    if (!m->m_ucFinished) {
        if (iMargin > 0)
            snprintf(pszOut, n, "%s lead by %d run%s", ScorecardCode(iA), iMargin, Plural(iMargin));
        else
            snprintf(pszOut, n, "%s lead by %d run%s", ScorecardCode(iB), -iMargin, Plural(-iMargin));
        return;
    }
    if (iMargin == 0) {
        // Whether level scores stand as a tie is left to the tournament. If they do not, the
        // deciders are tried in order: wickets lost in the first two innings, then the early
        // scores, then the recorded winner.
        if (TournamentLevelMatchIsTie(&FeGetRoot()->msTournament, bFourInnings)) {
            snprintf(pszOut, n, "Match Tied");
        } else if (psWickets[0] != psWickets[1]) {
            snprintf(pszOut, n, "%s won by losing fewer wickets",
                     ScorecardCode(psWickets[0] < psWickets[1] ? iFirstTeam : iSecondTeam));
        } else if (psEarlyScores[0] != psEarlyScores[1]) {
            snprintf(pszOut, n, "%s won by a higher early run rate",
                     ScorecardCode(psEarlyScores[0] > psEarlyScores[1] ? iFirstTeam : iSecondTeam));
        } else if (m->m_iWinner != (uint32_t)kTeamNone) {
            snprintf(pszOut, n, "%s won by flip of a coin", ScorecardCode((int)m->m_iWinner));
        } else {
            snprintf(pszOut, n, "%s won by a higher early run rate", ScorecardCode(iFirstTeam));
        }
        return;
    }
    if (iMargin < 0) {
        // Side B is ahead without a run in the last innings, so the margin is an innings plus
        // runs. The 400, 150, 200 and 0 example ends here as an innings and 50 runs.
        if (bFourInnings && psRuns[3] == 0) {
            snprintf(pszOut, n, "%s won by an innings and %d run%s", ScorecardCode(iB), -iMargin, Plural(-iMargin));
            return;
        }
        // The winner batted last, so the margin is the wickets it still had in that innings: 4
        // down gives 10 - 4 = 6 wickets.
        const int iLeft = kMatchWicketsPerInnings - (bFourInnings ? psWickets[3] : psWickets[1]);
        if (iLeft == 1)
            snprintf(pszOut, n, "%s won by 1 wicket", ScorecardCode(iB));
        else
            snprintf(pszOut, n, "%s won by %d wickets", ScorecardCode(iB), iLeft);
        return;
    }
    // A positive margin means side B batted last and fell short, so the win is counted in runs.
    snprintf(pszOut, n, "%s won by %d run%s", ScorecardCode(iA), iMargin, Plural(iMargin));
}

// Fills the first of the two dismissal columns, the way of getting out and any fielder;
// ScoreCardBuildBowlerText fills the second. A change to a case here usually needs its counterpart
// there. Null arguments leave the buffer untouched.
void ScoreCardBuildHowOutText(char* pszOut, const CRICKETPLAYER* psPlayer)
{
    if (pszOut == NULL || psPlayer == NULL)
        return;
    char szBowler[kPlayerNameSize + 1], szCatcher[kPlayerNameSize + 1];
    NameOf(psPlayer->m_sBowlerCreditedId, szBowler);
    NameOf(psPlayer->m_sDismissedById, szCatcher);
    pszOut[0] = '\0';
    switch (Field(psPlayer, matchfield::kStatus)) {
    case BATTER_WAITING:
    case BATTER_STRIKER:
    case BATTER_NONSTRIKER:
    case OUT_BOWLED:
        // Blanks rather than an empty string, because an empty text after the switch means that no
        // case handled the status.
        snprintf(pszOut, kScoreCardTextBytes, "   ");
        break;
    case OUT_CAUGHT:
        // Equal ids mean the bowler took the catch himself. The name is left to the bowler column,
        // so the row reads "c.& b." followed by the name.
        if (psPlayer->m_sDismissedById == psPlayer->m_sBowlerCreditedId)
            snprintf(pszOut, kScoreCardTextBytes, "c.& b.");
        else
            snprintf(pszOut, kScoreCardTextBytes, "%s. %s", "c", szCatcher);
        break;
    case OUT_RUNOUT:
        snprintf(pszOut, kScoreCardTextBytes, "runout");
        break;
    case OUT_LBW:
        snprintf(pszOut, kScoreCardTextBytes, "lbw");
        break;
    case OUT_STUMPED:
        snprintf(pszOut, kScoreCardTextBytes, "st. %s", szCatcher);
        break;
    case OUT_RETIREDHURT:
        snprintf(pszOut, kScoreCardTextBytes, "retired hurt");
        break;
    default:
        break;
    }
    if (pszOut[0] == '\0') {
        LogPrintf("deres somthin scwewy goin on round hewe\n");
        snprintf(pszOut, kScoreCardTextBytes, "  ");
    }
}

void ScoreCardBuildBowlerText(char* pszOut, const CRICKETPLAYER* psPlayer)
{
    if (pszOut == NULL || psPlayer == NULL)
        return;
    char szBowler[kPlayerNameSize + 1];
    NameOf(psPlayer->m_sBowlerCreditedId, szBowler);
    switch (Field(psPlayer, matchfield::kStatus)) {
    case BATTER_WAITING:
    case BATTER_STRIKER:
    case BATTER_NONSTRIKER:
        snprintf(pszOut, kScoreCardTextBytes, "not out");
        break;
    case OUT_BOWLED:
    case OUT_LBW:
        snprintf(pszOut, kScoreCardTextBytes, "%s. %s", "b", szBowler);
        break;
    case OUT_CAUGHT:
        // The other column already says "c.& b." here, so the name stands without its own "b.".
        if (psPlayer->m_sDismissedById == psPlayer->m_sBowlerCreditedId)
            snprintf(pszOut, kScoreCardTextBytes, "%s", szBowler);
        else
            snprintf(pszOut, kScoreCardTextBytes, "b. %s", szBowler);
        break;
    case OUT_STUMPED:
        snprintf(pszOut, kScoreCardTextBytes, "b. %s", szBowler);
        break;
    default:
        // Run out, retired hurt, and a status that means nothing (as the dismissal column).
        snprintf(pszOut, kScoreCardTextBytes, "  ");
        break;
    }
}

// Lists the card in batting order with full rows up to the second batsman at the crease and bare
// names after him. With slot 0 out and slots 1 and 2 batting, rows 0 to 2 are full and the rest
// show names only. If fewer than two are at the crease, the whole card gets full rows.
void ScoreCardFillBattingList(FeListControl* psList, CRICKETMATCH* psMatch, int iInnings)
{
    if (psList == NULL || psMatch == NULL || !InningsValid(iInnings))
        return;
    FeListControlClear(psList);
    for (int i = 0; i < 7; ++i)
        psList->aiColumnX[i] = kBattingColumns[i];
    FeListControlSetHeader(psList, " | | | | |runs| ", BodyFont());
    const CRICKETPLAYER* pasCard = psMatch->m_asBatting[iInnings];
    bool bFirstAtCrease = false;
    for (int k = 0; k < kLineupSize; ++k) {
        const CRICKETPLAYER* ps = &pasCard[k];
        char szHowOut[kScoreCardTextBytes], szBowler[kScoreCardTextBytes], szName[kPlayerNameSize + 1];
        ScoreCardBuildHowOutText(szHowOut, ps);
        ScoreCardBuildBowlerText(szBowler, ps);
        PlayerGetNameLower(ps, szName);
        char szRow[kFeListRowBytes];
        // A nameless slot gets no row, but its status is still examined below so that the count of
        // batsmen at the crease stays right.
        if (szName[0] != '\0') {
            // Seven fields parted by six bars, matching the header, so the runs land under "runs".
            snprintf(szRow, sizeof(szRow), "@AL%s|  |  |@AL%s|@AL%s|%d| ", szName, szHowOut, szBowler,
                     Field(ps, matchfield::kRuns));
            FeListControlAddPlainLine(psList, szRow, BodyFont(), 0);
        }
        const int iStatus = Field(ps, matchfield::kStatus);
        if (iStatus != BATTER_STRIKER && iStatus != BATTER_NONSTRIKER)
            continue;
        if (!bFirstAtCrease) {
            bFirstAtCrease = true;
            continue;
        }
        // The second batsman at the crease: the rest of the card is yet to bat.
        for (int j = k + 1; j < kLineupSize; ++j) {
            PlayerGetNameLower(&pasCard[j], szName);
            snprintf(szRow, sizeof(szRow), "@AL%s|  |   |   |  |  |  ", szName);
            FeListControlAddPlainLine(psList, szRow, BodyFont(), 0);
        }
        // The inner loop has listed everyone left; going on would list them a second time.
        break;
    }
}

void ScoreCardFillBattingDetailList(FeListControl* psList, CRICKETMATCH* psMatch, int iInnings)
{
    if (psList == NULL || psMatch == NULL || !InningsValid(iInnings))
        return;
    FeListControlClear(psList);
    FeListControlSetHeader(psList, " | |balls|fours|sixes|total| ", BodyFont());
    for (const CRICKETPLAYER& s : psMatch->m_asBatting[iInnings]) {
        const int iBalls = Field(&s, matchfield::kBallsFaced);
        // Someone who faced no ball is left out, even if he was run out.
        if (iBalls == 0)
            continue;
        char szName[kPlayerNameSize + 1], szRow[kFeListRowBytes];
        PlayerGetNameLower(&s, szName);
        snprintf(szRow, sizeof(szRow), " |@AL%s|%d|%d|%d|%d| ", szName, iBalls, Field(&s, matchfield::kFours),
                 Field(&s, matchfield::kSixes), Field(&s, matchfield::kRuns));
        FeListControlAddPlainLine(psList, szRow, BodyFont(), 0);
    }
}

// Lists bowlers in the order of the fielding side's bowlers-used table rather than the order of
// the bowling card, taking each one's figures from that card.
void ScoreCardFillBowlingList(FeListControl* psList, CRICKETMATCH* psMatch, int iInnings)
{
    if (psList == NULL || psMatch == NULL || !InningsValid(iInnings))
        return;
    FeListControlClear(psList);
    FeListControlSetHeader(psList, " | |overs|maidens|runs|wickets| ", BodyFont());
    const uint32_t uFielding = MatchGetBowlingTeam(psMatch, iInnings);
    const MATCHTEAM& sSide = psMatch->m_asTeam[uFielding == psMatch->m_asTeam[0].m_iTeamId ? 0 : 1];
    for (int k = 0; k < kLineupSize; ++k) {
        // The table has one column for each pair of innings: innings 0 and 1 use column 0, innings
        // 2 and 3 column 1. The cast makes the id unsigned, as FindBowlerIn compares it.
        const int iId = (uint16_t)sSide.m_asBowlersUsed[k][iInnings / 2];
        const CRICKETPLAYER* ps = iId != 0 ? FindBowlerIn(psMatch, iId, iInnings) : NULL;
        // An empty slot or a bowler missing from the card counts as zero balls, so the skip below
        // also guarantees that ps is not null afterwards.
        const int iBalls = ps != NULL ? Field(ps, matchfield::kBallsBowled) : 0;
        if (iBalls == 0)
            continue;
        const int iOvers = Field(ps, matchfield::kOvers);
        // Overs are shown in cricket notation, where the digit after the point counts balls and is
        // not a fraction: 4 overs and 27 balls give 4 + 3 / 10.0 = 4.3. Before the first full
        // over, 4 balls give 0.4.
        const double dOvers = iOvers != 0 ? iOvers + (iBalls % 6) / 10.0 : iBalls / 10.0;
        char szName[kPlayerNameSize + 1], szRow[kFeListRowBytes];
        PlayerGetNameLower(ps, szName);
        snprintf(szRow, sizeof(szRow), " |@AL%s|%1.1f|%d|%d|%d| ", szName, dOvers, Field(ps, matchfield::kMaidens),
                 Field(ps, matchfield::kRunsConceded), Field(ps, matchfield::kWickets));
        FeListControlAddPlainLine(psList, szRow, BodyFont(), 0);
    }
}

// Searches the current match record; the pointer returned allows the caller to change the bowler's
// figures in place.
CRICKETPLAYER* ScoreCardFindBowler(int iPlayerId, int iInnings)
{
    return FindBowlerIn(MatchGetRecord(), iPlayerId, iInnings);
}
