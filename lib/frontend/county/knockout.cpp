// The county knockout: starting it from its team select screen, its preliminary screen and
// day screen, recording each fixture (with the coin that settles a tie) and the bracket.
#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/county/county.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// The match record's winner before a coin has been flipped for the match.
constexpr uint32_t kNoCoinWinner = 70;

CRICKETTOURNAMENT* KnockoutRecord(void)
{
    return &FeGetRoot()->msTournament;
}

FeButton* KnockoutControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

void KnockoutSetCaption(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, pszText);
}

// The cup's end caption: its name followed by "over".
const char* EndCaption(void)
{
    static char s_sz[64];
    snprintf(s_sz, sizeof(s_sz), "%s over", TournamentGetName(TT_COUNTY_KNOCKOUT));
    return s_sz;
}

// Badges, venue line and names of a fixture into five controls of a window.
void KnockoutSync(const GENERICMATCH* psFixture, FeWindow* psWindow, const int (&aiIds)[5])
{
    SyncTeamLogosAndStadiumWithMatch_("at ", psFixture, KnockoutControl(psWindow, aiIds[0]), KnockoutControl(psWindow, aiIds[1]),
                                      KnockoutControl(psWindow, aiIds[2]), KnockoutControl(psWindow, aiIds[3]),
                                      KnockoutControl(psWindow, aiIds[4]));
}

// Preliminary screen 105: each preliminary fixture with its result line, or "prelims over"
// on both venue lines when the competition has no fixture left.
void FillPreliminaryScreen(void)
{
    FeWindow* psWindow = FeGetScreenWindow(kEcKnockoutPrelimScreen, 0);
    if (psWindow == NULL)
        return;
    CRICKETTOURNAMENT* psRecord = KnockoutRecord();
    static const int s_aaiIds[2][5] = {{200, 201, 22, 24, 25}, {203, 204, 32, 34, 35}};
    static const int s_aiResult[2] = {27, 37};
    for (int k = 0; k < 2; ++k) {
        const GENERICMATCH& s = psRecord->CountyKnockout.Preliminary[k];
        KnockoutSync(&s, psWindow, s_aaiIds[k]);
        FeButton* psResult = KnockoutControl(psWindow, s_aiResult[k]);
        if (s.Info & GENERICMATCH_INFO_PLAYED)
            GenericMatchResultIntoButtonsGeneric(&s, NULL, psResult);
        else
            KnockoutSetCaption(psResult, " ");
    }
    if (TournamentNextUnplayedGame(psRecord) == NULL) {
        KnockoutSetCaption(KnockoutControl(psWindow, 22), "prelims over");
        KnockoutSetCaption(KnockoutControl(psWindow, 32), "prelims over");
    }
}

// Day screen 48 from the next fixture: the continue control, and the panel or the end
// caption. bShowPanel also shows (or, without a fixture, hides) the panel's controls.
void FillDayScreen(int bShowPanel)
{
    FeWindow* psWindow = FeGetScreenWindow(kEcKnockoutDayScreen, 0);
    if (psWindow == NULL)
        return;
    GENERICMATCH* psNext = TournamentNextUnplayedGame(KnockoutRecord());
    if (FeButton* ps = KnockoutControl(psWindow, 2))
        UpdateContinueButton(ps, psNext != NULL);
    if (bShowPanel) {
        static const int s_aiPanel[6] = {200, 201, 24, 25, 19, 21};
        for (int iId : s_aiPanel)
            if (FeButton* ps = KnockoutControl(psWindow, iId))
                FeButtonSetVisible(ps, psNext != NULL);
    }
    static const int s_aiIds[5] = {200, 201, 22, 24, 25};
    if (psNext != NULL)
        KnockoutSync(psNext, psWindow, s_aiIds);
    else
        KnockoutSetCaption(KnockoutControl(psWindow, 22), EndCaption());
}

// The fixture just played takes the result of the match record; a tie not yet settled by a
// coin first shows the day screen, so that the coin's message comes up over it.
void KnockoutRecordFixture(GENERICMATCH* psFixture)
{
    CRICKETMATCH* m = MatchGetRecord();
    psFixture->Info |= GENERICMATCH_INFO_PLAYED;
    psFixture->HomeRuns = m->m_auAggregate[0];
    psFixture->AwayWickets = m->m_auAggregate[1];
    psFixture->AwayRuns = m->m_auAggregate[2];
    psFixture->HomeWickets = m->m_auAggregate[3];
    psFixture->Winner = (int8_t)TournamentGetCurrentMatchWinner();
    if (psFixture->Winner == TOURNAMENT_WINNER_TIED && m->m_iWinner == kNoCoinWinner)
        OnScoreCardTriangle(NULL);
    TournamentAwardVictory(psFixture);
    LogPrintf("%d : %d\n", psFixture->AwayRuns, psFixture->HomeRuns);
}

void SetOpacity(FeButton* psButton, uint8_t ucAlpha, bool bBackground)
{
    if (psButton->eType != FEBT_TEXTBUTTON && psButton->eType != FEBT_IMAGEBUTTON)
        return;
    if (bBackground)
        psButton->sText.sBackColour.alpha = ucAlpha;
    else
        psButton->sText.sTextColour.alpha = ucAlpha;
}

// A team of the bracket: its short name, half opaque when it lost the fixture.
void BracketTeam(FeButton* psButton, int iTeam, int iWinner)
{
    if (psButton == NULL)
        return;
    const CRICKETTEAM* psTeam = iTeam >= 0 && iTeam <= 68 ? TeamGetById(iTeam) : NULL;
    FeButtonSetText(psButton, psTeam != NULL && psTeam->m_pszShortName != NULL ? FeLowerText(psTeam->m_pszShortName)
                                                                              : " ");
    SetOpacity(psButton, iWinner >= 0 && iWinner != iTeam ? 128 : 255, false);
    FeButtonSetState(psButton, FES_DIRTY, true);
}

// A winner's badge of the bracket; an empty, clear texture while the fixture is undecided.
void BracketBadge(FeButton* psButton, int iWinner)
{
    if (psButton == NULL)
        return;
    const CRICKETTEAM* psTeam = iWinner >= 0 && iWinner <= 68 ? TeamGetById(iWinner) : NULL;
    if (psTeam != NULL && psTeam->m_pszBadge != NULL) {
        FeButtonSetTexture(psButton, FeLowerText(psTeam->m_pszBadge));
        SetOpacity(psButton, 255, true);
    } else {
        FeButtonSetTexture(psButton, "");
        SetOpacity(psButton, 0, true);
    }
    FeButtonSetState(psButton, FES_DIRTY, true);
}

// The winner of a played fixture; -1 while it is undecided.
int DecidedWinner(const GENERICMATCH* psFixture)
{
    return (psFixture->Info & GENERICMATCH_INFO_PLAYED) && psFixture->Winner >= 0 ? psFixture->Winner : -1;
}

}  // namespace

void EnglishCountyKnockoutUpdateAfterMatch(int bRecord)
{
    CRICKETTOURNAMENT* psRecord = KnockoutRecord();
    GENERICMATCH* psPlayed = TournamentNextUnplayedGame(psRecord);
    if (psPlayed != NULL && bRecord)
        KnockoutRecordFixture(psPlayed);

    if (psRecord->SubType == TST_PRELIMINARY) {
        FillPreliminaryScreen();
        SetCurrentScreen(kEcKnockoutPrelimScreen);
        return;
    }
    FillDayScreen(1);
    FeWindow* psWindow = FeGetScreenWindow(kEcKnockoutDayScreen, 0);
    if (psWindow != NULL) {
        if (psPlayed != NULL) {
            GenericMatchResultIntoButtons(psPlayed, KnockoutControl(psWindow, 30), KnockoutControl(psWindow, 31));
        } else {
            KnockoutSetCaption(KnockoutControl(psWindow, 30), " ");
            KnockoutSetCaption(KnockoutControl(psWindow, 31), " ");
        }
    }
    if ((psRecord->CountyKnockout.Final.Info & GENERICMATCH_INFO_PLAYED) && psRecord->bEndShown == 0) {
        psRecord->bEndShown = 1;
        SetCurrentScreen(kEcKnockoutWinnerScreen);
        return;
    }
    SetCurrentScreen(kEcKnockoutDayScreen);
}

int OnGoToEnglishKnockoutDay(void*)
{
    const S_EcSettings s = EcReadSettings(TT_COUNTY_KNOCKOUT);
    FeRoot* psRoot = FeGetRoot();
    if (psRoot->mpCurrentScreen == NULL || psRoot->mpCurrentScreen->pCurrentWindow == NULL)
        return FE_REFUSED;
    CRICKETTOURNAMENT* psRecord = KnockoutRecord();
    InitTournament(TT_COUNTY_KNOCKOUT, (uint32_t)s.iMode, psRecord, 0, s.iOvers);
    EcSetHumanCounties(psRecord, psRoot->mpCurrentScreen->pCurrentWindow->pButtons);
    FillPreliminaryScreen();
    SetCurrentScreen(kEcKnockoutPrelimScreen);
    return FE_HANDLED;
}

int OnEnglishCountyKnockoutTransitionIn(void*)
{
    FillDayScreen(0);
    return FE_HANDLED;
}

int OnEnglishCountyKnockoutStagesTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("OnEnglishCountyKnockoutStagesTransitionInp : Invalid FeScreen pointer!!!\n");
        return FE_HANDLED;
    }
    FeWindow* psWindow = psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
    if (psWindow == NULL)
        return FE_HANDLED;
    CRICKETTOURNAMENT* ps = KnockoutRecord();
    const S_CountyKnockoutPart& r =
        ps->eType == TT_COUNTY_KNOCKOUT ? ps->CountyKnockout : ps->EnglishSeason.Knockout.sPart;
    static const int s_aiTeamB[8] = {1, 5, 9, 13, 51, 55, 59, 63};
    static const int s_aiBadge[8] = {21, 23, 25, 27, 71, 73, 75, 77};
    for (int k = 0; k < 8; ++k) {
        const GENERICMATCH& s = r.FirstRound[k];
        const int iWinner = DecidedWinner(&s);
        BracketTeam(KnockoutControl(psWindow, s_aiTeamB[k]), (int)s.TeamB, iWinner);
        BracketTeam(KnockoutControl(psWindow, s_aiTeamB[k] + 2), (int)s.TeamA, iWinner);
        BracketBadge(KnockoutControl(psWindow, s_aiBadge[k]), iWinner);
    }
    static const int s_aiQuarter[4] = {31, 33, 81, 83};
    for (int k = 0; k < 4; ++k)
        BracketBadge(KnockoutControl(psWindow, s_aiQuarter[k]), DecidedWinner(&r.QuarterFinals[k]));
    static const int s_aiSemi[2] = {41, 91};
    for (int k = 0; k < 2; ++k)
        BracketBadge(KnockoutControl(psWindow, s_aiSemi[k]), DecidedWinner(&r.SemiFinals[k]));
    return FE_HANDLED;
}
