// A fixture's result in buttons and as a row of the fixtures list; who bats first; the
// match set-up rebuilt from a resumed match.
#include <cstdio>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

const char* FixturesCode(int iTeam)
{
    return TeamGetById(iTeam)->m_pszCode;
}

// A team's flag character; a blank for a team without one (it must not end the row).
char Glyph(int iTeam)
{
    // A value outside one byte would be cut by the cast: 256 would become 0 and end the row early.
    const uint32_t u = TeamGetById(iTeam)->m_uFlagGlyph;
    return u > 0 && u < 256 ? (char)u : ' ';
}

// The text goes into a text or picture control's own text, through FeStringReplace.
void ReplaceText(FeButton* psButton, const char* pszText)
{
    // A NULL button or another kind of control is passed over quietly, which is what lets callers
    // leave out the caption button.
    if (psButton == NULL || (psButton->eType != FEBT_TEXTBUTTON && psButton->eType != FEBT_IMAGEBUTTON))
        return;
    // The old text is freed inside the call, so the answer has to be stored back at once. A NULL
    // text leaves the control without one.
    psButton->sText.pszText = FeStringReplace(psButton->sText.pszText, pszText);
}

void CaptionOf(const GENERICMATCH* psFixture, char* pszOut, size_t uSize)
{
    snprintf(pszOut, uSize, "%s v %s", FixturesCode(psFixture->TeamB), FixturesCode(psFixture->TeamA));
    UtilStrLower(pszOut);
}

// Both results but a win: "match tied", "match drawn", or NULL for no result.
const char* LevelResult(int iWinner)
{
    if (iWinner == TOURNAMENT_WINNER_TIED)
        return "match tied";
    if (iWinner == TOURNAMENT_WINNER_DRAWN)
        return "match drawn";
    // A win also ends here; the caller tells it from no result by the winner's id.
    return NULL;
}

// Appends the formatted piece, lower-cased, to the row.
template <typename... Args>
void AppendLower(char* pszOut, const char* pszFormat, Args... args)
{
    // The piece is lowered on its own, before it joins the row. Lowering the whole row would also
    // change flag characters already in it, turning a glyph 'A' into 'a'.
    char szPiece[kFixtureLineBytes];
    snprintf(szPiece, sizeof(szPiece), pszFormat, args...);
    UtilStrLower(szPiece);
    const size_t uUsed = strnlen(pszOut, kFixtureLineBytes);
    // The size passed is what remains of the row: with 250 characters used, 6 bytes are left, so 5
    // more characters and the zero fit and the rest is cut.
    snprintf(pszOut + uUsed, kFixtureLineBytes - uUsed, "%s", szPiece);
}

// Adds a flag glyph as it is, without the lower-casing of AppendLower.
void AppendChar(char* pszOut, char c)
{
    const size_t uUsed = strnlen(pszOut, kFixtureLineBytes);
    // Room is needed for the character and its zero: at 254 used both fit, at 255 the character is
    // dropped.
    if (uUsed + 1 < (size_t)kFixtureLineBytes) {
        pszOut[uUsed] = c;
        pszOut[uUsed + 1] = '\0';
    }
}

}  // namespace

namespace {

// The winner's result text: the match record's result sentence, or "aus def. eng".
void WinnerText(const GENERICMATCH* psFixture, int iWinner, bool bFromMatchRecord, char* pszOut, size_t uSize)
{
    if (bFromMatchRecord) {
        const CRICKETMATCH* m = MatchGetRecord();
        const int iFirst = (int)m->m_iFirstBattingTeam;
        const int iHome = (int)m->m_asTeam[0].m_iTeamId;
        // The second team is whichever side did not bat first: with sides 3 and 7, a first team of
        // 3 gives 7 and a first team of 7 gives 3.
        const int iSecond = iFirst == iHome ? (int)m->m_asTeam[1].m_iTeamId : iHome;
        // The builder takes no size and may fill kScoreCardResultBytes, so it writes here first
        // and the copy below respects uSize.
        char szResult[kScoreCardResultBytes];
        ScoreCardBuildResultText(m->m_asRuns, szResult, iFirst, iSecond, m->m_asWickets, m->m_ucFollowOn,
                                 m->m_asEarlyScore);
        snprintf(pszOut, uSize, "%s", szResult);
    } else {
        const int iLoser = iWinner == psFixture->TeamA ? psFixture->TeamB : psFixture->TeamA;
        snprintf(pszOut, uSize, "%s def. %s", FixturesCode(iWinner), FixturesCode(iLoser));
    }
    UtilStrLower(pszOut);
}

// The work behind both public functions, which differ in the name they log and in where the
// winner's text comes from.
void ResultIntoButtons(const GENERICMATCH* psFixture, FeButton* psCaption, FeButton* psResult, const char* pszWho,
                       bool bFromMatchRecord)
{
    if (psFixture == NULL || psResult == NULL) {
        LogPrintf("[%s] : Invalid Pointers!!!\n", pszWho);
        return;
    }
    char szCaption[kScoreCardTextBytes];
    CaptionOf(psFixture, szCaption, sizeof(szCaption));
    const int iWinner = GetWinnerOfMatch(psFixture);
    char szResult[kScoreCardTextBytes];
    const char* pszResult = LevelResult(iWinner);
    // Winners of 0 and up are team ids. szResult is filled for these alone, so pszResult must not
    // point at it otherwise.
    if (iWinner >= 0) {
        WinnerText(psFixture, iWinner, bFromMatchRecord, szResult, sizeof(szResult));
        pszResult = szResult;
    }
    // Without a result both texts are cleared together, so nothing from an earlier fixture stays
    // on show.
    ReplaceText(psCaption, pszResult != NULL ? szCaption : NULL);
    ReplaceText(psResult, pszResult);
}

}  // namespace

void GenericMatchResultIntoButtons(const GENERICMATCH* psFixture, FeButton* psCaption, FeButton* psResult)
{
    ResultIntoButtons(psFixture, psCaption, psResult, "GenericMatchResultIntoButtons", true);
}

void GenericMatchResultIntoButtonsGeneric(const GENERICMATCH* psFixture, FeButton* psCaption, FeButton* psResult)
{
    ResultIntoButtons(psFixture, psCaption, psResult, "GenericMatchResultIntoButtonsGeneric", false);
}

char* GenericMatchToListLine(const GENERICMATCH* psFixture, char* pszOut, int iNumber)
{
    if (pszOut == NULL)
        return NULL;
    pszOut[0] = '\0';
    if (psFixture == NULL)
        return pszOut;
    // Equal ids mean the teams are not settled yet. The fixed row has eight bars, as many as a
    // full row below, so the columns still line up.
    if (psFixture->TeamA == psFixture->TeamB) {
        snprintf(pszOut, kFixtureLineBytes, "@LN@ALto be announced| | | | | | | | ");
        return pszOut;
    }
    // The second team first, unless the first won; the word by the result.
    int iShown = psFixture->TeamB, iOther = psFixture->TeamA;
    const char* pszWord = "v";
    // The winner is read once the played bit is set; until then the row keeps "v" with TeamB in
    // front.
    if (psFixture->Info & GENERICMATCH_INFO_PLAYED) {
        if (psFixture->Winner == psFixture->TeamB) {
            pszWord = "def.";
        } else if (psFixture->Winner == psFixture->TeamA) {
            pszWord = "def.";
            // Swapped so that the winner stands before "def.": TeamA "aus" beating TeamB "eng"
            // reads "aus def. eng".
            iShown = psFixture->TeamA, iOther = psFixture->TeamB;
        } else if (psFixture->Winner == TOURNAMENT_WINNER_TIED) {
            pszWord = "tied";
        } else if (psFixture->Winner == TOURNAMENT_WINNER_DRAWN) {
            pszWord = "drew";
        }
    }
    // Month, day and venue are packed into the one Info word, next to the played bit; each is
    // shifted down and masked out.
    const int iMonth = (int)((psFixture->Info >> GENERICMATCH_INFO_MONTH_SHIFT) & GENERICMATCH_INFO_MONTH_MASK);
    const int iDay = (int)((psFixture->Info >> GENERICMATCH_INFO_DAY_SHIFT) & GENERICMATCH_INFO_DAY_MASK);
    const int iVenue = (int)((psFixture->Info >> GENERICMATCH_INFO_VENUE_SHIFT) & GENERICMATCH_INFO_VENUE_MASK);
    // Months count from 0, so 11 is the last with a name. A larger value gives an empty name
    // instead of reading past the table.
    const char* pszMonth = iMonth < 12 ? TournamentGetMonthNames(iMonth)[MONTHNAME_SHORT] : "";
    const char* const* ppszVenue = StadiumGetInfo(iVenue);
    const char* pszVenue = ppszVenue != NULL ? ppszVenue[STADIUM_NAME] : "";

    // Without a number a blank fills that column, which keeps the later ones in place.
    if (iNumber >= 1)
        AppendLower(pszOut, "@AL%s %d|%d|@AR@F2@-H", pszMonth, iDay, iNumber);
    else
        AppendLower(pszOut, "@AL%s %d| |@AR@F2@-H", pszMonth, iDay);
    AppendChar(pszOut, Glyph(iShown));
    AppendLower(pszOut, "|@AL%s|%s|@AR@F2@-H", FixturesCode(iShown), pszWord);
    AppendChar(pszOut, Glyph(iOther));
    AppendLower(pszOut, "|@AL%s|@ALat %s| ", FixturesCode(iOther), pszVenue);
    return pszOut;
}

void MatchRandomBattingFirst(CRICKETMATCH* psMatch)
{
    if (psMatch == NULL)
        return;
    psMatch->m_iFirstBattingTeam = (RpRandomMT() & 1) ? psMatch->m_asTeam[0].m_iTeamId : psMatch->m_asTeam[1].m_iTeamId;
}

CRICKETMATCH* MatchSetupSyncFromMatch(void)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_iResumed = 1;
    theGame()->iZDir = m->m_iSavedDirection;
    MatchSetupSetTeam(0, (int)m->m_asTeam[0].m_iTeamId);
    MatchSetupSetTeam(1, (int)m->m_asTeam[1].m_iTeamId);
    MatchSetupSetStadium(m->m_usStadium);
    MatchSetupSetPitch(m->m_ucPitchKind);
    MatchSetupSetSky((int)m->m_iSky);
    MatchSetupSetTemperature((int)m->m_iTemperature);
    // Type and stage come from the record, but the mode is fixed at TM_DEFAULT and does not depend
    // on the season toggle.
    MatchSetupSetTournament((int)m->m_iCompetitionType, (int)m->m_iCompetitionStage, TM_DEFAULT);
    MatchSetupSetDays(m->m_ucDays);
    MatchSetupSetOvers(m->m_sOversLimit);
    MatchSetupSetManualFielding(0, m->m_aiManualFielding[0] != 0);
    MatchSetupSetManualFielding(1, m->m_aiManualFielding[1] != 0);
    // Worked out once, after the set-up calls; both cards and both teams are taken from this one
    // number, so they belong to the same innings.
    const int iInnings = MatchCurrentInnings(m);
    MatchSetBattingCard(m, iInnings);
    MatchSetBowlingCard(m, iInnings);
    m->m_iBattingTeam = MatchGetBattingTeam(m, iInnings);
    m->m_iBowlingTeam = MatchGetBowlingTeam(m, iInnings);
    return m;
}
