// The statistic panels of the lower third, filled when their item is switched on: the new
// batsman, the new bowler, the coming over, a batsman's figures or dismissal, the bowler's
// figures, and the chase, trail and target of the later innings.
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/career/career.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// These lengths are handed to IgAbbreviateName as the room a name may take: 13 on a line of its
// own, 10 where bowler and striker share the over line, 9 where two names share the dismissal
// line.
constexpr int kPanelNameLength = 13;
constexpr int kOverNameLength = 10;
constexpr int kHowOutNameLength = 9;
constexpr int kPanelsBallsPerOver = 6;
constexpr int kPanelsAllOut = 10;
constexpr int kPanelsTextBytes = 128;
constexpr uint32_t kKeeperRole = 4;

// Dismissal kinds of the scorecard.
constexpr int kOutBowled = 3;
// The dismissal values are compared with the match record's m_ucDismissal, so they must keep its
// numbering. IgFillDismissalPanel also relies on bowled, 3, being the lowest kind that counts as
// out.
constexpr int kOutCaught = 4;
constexpr int kOutRunOut = 5;
constexpr int kOutLbw = 6;
constexpr int kOutStumped = 7;

void PanelsLower(char* psz)
{
    UtilStrLower(psz);
}

// A copy of the player's name, lower-cased then shortened (bShortenFirst: the other way
// round); "" for no player. The stored record is not changed.
void PlayerName(char* pszOut, size_t uSize, const CRICKETPLAYER* pPlayer, int iLength, bool bShortenFirst = false)
{
    // The terminator goes in before the null test, so a missing player leaves an empty string. The
    // buffer must therefore hold at least one byte.
    pszOut[0] = '\0';
    if (pPlayer == NULL)
        return;
    snprintf(pszOut, uSize, "%s", pPlayer->m_szName);
    if (bShortenFirst) {
        IgAbbreviateName(pszOut, iLength);
        PanelsLower(pszOut);
    } else {
        PanelsLower(pszOut);
        IgAbbreviateName(pszOut, iLength);
    }
}

void SetText(FeWindow* psWindow, int iButton, const char* pszText)
{
    IgWindowSetButtonText(psWindow, iButton, pszText);
}

// Text past 127 characters is cut without a log entry, unlike with IgFormatInto. The format
// attribute lets the compiler check the arguments against the format string.
__attribute__((format(printf, 3, 4))) void SetFormat(FeWindow* psWindow, int iButton, const char* pszFormat, ...)
{
    char szText[kPanelsTextBytes];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    SetText(psWindow, iButton, szText);
}

void BattingLogo(FeWindow* psWindow)
{
    IgSetBattingLogo(IgFindButton(psWindow, 1));
}

// The runs the batting side still wants: the fielding side's summary runs less its own,
// plus one.
int RunsWanted(void)
{
    // With 250 runs by the fielding side and 180 by the batting side this gives 250 - 180 + 1 =
    // 71. Level scores give 1, and the result is zero or negative once the batting side is ahead.
    const CRICKETMATCH* m = MatchGetRecord();
    return IgSideSummary((int)m->m_iBowlingTeam).iRuns - IgSideSummary((int)m->m_iBattingTeam).iRuns + 1;
}

// The score, the fielding side's name and the logo that the later-innings panels share.
void LaterInningsHead(FeWindow* psWindow)
{
    // Only buttons 0 to 2 are written here: the score, the logo and the name. The calling panel
    // writes its own lines from button 3 on.
    BattingLogo(psWindow);
    char szText[kPanelsTextBytes];
    IgInningsScoreText(szText, sizeof(szText));
    SetText(psWindow, 0, szText);
    IgTeamShortNameLower(szText, sizeof(szText), (int)MatchGetRecord()->m_iBowlingTeam);
    SetText(psWindow, 2, szText);
}

int PanelsCompletedOvers(const CRICKETMATCH* m)
{
    // Overs are counted per innings, so the current innings picks the entry.
    return m->m_asOvers[MatchCurrentInnings(m)];
}

}  // namespace

void IgFillBatsmanPanel(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    const S_CutSceneInfo* psInfo = CutSceneGetInfo();
    // A cut scene that names a next player decides who is shown. Without a cut scene, or without
    // such a player, the panel falls back to the match's first batsman, who may be missing too.
    const CRICKETPLAYER* pBatsman = psInfo != NULL && psInfo->pNext != NULL ? psInfo->pNext : MatchGetBatsman1(m);
    BattingLogo(psWindow);
    char szText[kPanelsTextBytes];
    PlayerName(szText, sizeof(szText), pBatsman, kPanelNameLength);
    SetText(psWindow, 2, szText);
    // Without a batsman the hand line is blanked along with the name, while buttons 3 and 4 keep
    // whatever they showed before.
    if (pBatsman == NULL) {
        SetText(psWindow, 0, "");
        return;
    }
    SetText(psWindow, 0, PlayerFieldGet(pBatsman, playerfield::kLeftHandBat) ? "(lhb)" : "(rhb)");
    // The sign of the high score is dropped, so a value of -87 is shown as 87.
    SetFormat(psWindow, 3, "highest score: %d", abs(PlayerGetHighScore(pBatsman, m)));
    SetFormat(psWindow, 4, "average: %d", PlayerGetBattingAverage(pBatsman, m));
}

void IgFillBowlerPanel(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    const CRICKETPLAYER* pBowler = MatchGetBowler1(m);
    BattingLogo(psWindow);
    char szText[kPanelsTextBytes];
    PlayerName(szText, sizeof(szText), pBowler, kPanelNameLength);
    SetText(psWindow, 2, szText);
    // The name line is already blank at this point. The type, best bowling and average lines are
    // left as they were.
    if (pBowler == NULL)
        return;
    IgBowlerTypeShortText(szText, sizeof(szText), pBowler);
    SetText(psWindow, 0, szText);
    SetFormat(psWindow, 3, "best bowling %d/%d", PlayerGetBestBowlingWickets(pBowler, m),
              PlayerGetBestBowlingRuns(pBowler, m));
    SetFormat(psWindow, 4, "average %d", PlayerGetBowlingAverage(pBowler, m));
}

void IgFillOverSummaryPanel(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    BattingLogo(psWindow);
    char szText[kPanelsTextBytes];
    // Finished overs are counted, so the coming one is one higher: after 4 completed overs the
    // heading is for the 5th.
    IgOrdinalOverText(szText, sizeof(szText), PanelsCompletedOvers(m) + 1);
    SetText(psWindow, 0, szText);
    char szBowler[kPanelsTextBytes], szStriker[kPanelsTextBytes];
    PlayerName(szBowler, sizeof(szBowler), MatchGetBowler1(m), kOverNameLength);
    PlayerName(szStriker, sizeof(szStriker), MatchGetBatsman1(m), kOverNameLength);
    SetFormat(psWindow, 2, "%s to %s", szBowler, szStriker);
    // Buttons 3 and 4 have nothing to say here and are blanked, so that text from an earlier
    // filling of the same window does not stay on show.
    SetText(psWindow, 3, "");
    SetText(psWindow, 4, "");
}

void IgFillDismissalPanel(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    // A value of 1 means the first batsman, the striker; any other value selects the second.
    const bool bStriker = m->m_ucOutBatsman == 1;
    const CRICKETPLAYER* pOut = bStriker ? MatchGetBatsman1(m) : MatchGetBatsman2(m);
    BattingLogo(psWindow);
    if (pOut == NULL)
        return;
    const int iKind = m->m_ucDismissal;
    int iBalls = (int)PlayerFieldGet(pOut, matchfield::kBallsFaced);
    // The striker's stored count is raised by one when the kind is 3 or higher: 34 balls faced and
    // then bowled shows 35. The other batsman did not face the ball, so his stored count stands.
    if (bStriker && iKind >= kOutBowled)
        ++iBalls;
    int iRuns = (int)PlayerFieldGet(pOut, matchfield::kRuns);
    // Runs of the last shot go to the striker only: 48 stored and a last shot of 2 show as 50.
    if (bStriker)
        iRuns += IgGetLastShotRuns();
    SetFormat(psWindow, 0, "%d", iRuns);
    char szText[kPanelsTextBytes];
    PlayerName(szText, sizeof(szText), pOut, kPanelNameLength, true);
    SetText(psWindow, 2, szText);

    char szBowler[kPanelsTextBytes], szBowlerShort[kPanelsTextBytes], szOther[kPanelsTextBytes];
    const CRICKETPLAYER* pBowler = MatchGetBowler1(m);
    // The bowler's name is prepared in two forms: the long one for "b." and "lbw  b.", where he
    // stands alone, and the one cut to 9 for the lines he shares with a catcher or keeper.
    PlayerName(szBowler, sizeof(szBowler), pBowler, kPlayerNameSize);
    PlayerName(szBowlerShort, sizeof(szBowlerShort), pBowler, kHowOutNameLength, true);
    // Kinds 0 to 2 read as not out, and any kind above 7 ends in the default, retired hurt. The
    // buffer is reused from the name, which button 2 has already been given.
    switch (iKind) {
    case 0:
    case 1:
    case 2: snprintf(szText, sizeof(szText), "not out"); break;
    case kOutBowled: snprintf(szText, sizeof(szText), "b. %s", szBowler); break;
    case kOutCaught:
        // The record holds the catcher as an id, so he has to be looked up. PlayerName turns a
        // null result into an empty name.
        PlayerName(szOther, sizeof(szOther), PlayerDbFindById(m->m_sCatcherId), kHowOutNameLength, true);
        snprintf(szText, sizeof(szText), "c %s  b %s", szOther, szBowlerShort);
        break;
    case kOutRunOut: snprintf(szText, sizeof(szText), "run out"); break;
    case kOutLbw: snprintf(szText, sizeof(szText), "lbw  b. %s", szBowler); break;
    case kOutStumped:
        // The keeper is found by his role, not by an id in the match record.
        PlayerName(szOther, sizeof(szOther), FindBowlerOfType(kKeeperRole), kHowOutNameLength, true);
        snprintf(szText, sizeof(szText), "st %s  b %s", szOther, szBowlerShort);
        break;
    default: snprintf(szText, sizeof(szText), "retired hurt"); break;
    }
    PanelsLower(szText);
    SetText(psWindow, 3, szText);

    const S_Field& rField = theGame()->sField;
    SetFormat(psWindow, 7, "%d", iBalls);
    // A set bFour or bSix adds one to the stored count: 5 fours with bFour set show as 6.
    SetFormat(psWindow, 8, "%d", (int)PlayerFieldGet(pOut, matchfield::kFours) + (rField.bFour ? 1 : 0));
    SetFormat(psWindow, 9, "%d", (int)PlayerFieldGet(pOut, matchfield::kSixes) + (rField.bSix ? 1 : 0));

    char szCode[kPanelsTextBytes], szScore[kPanelsTextBytes];
    IgTeamCodeLower(szCode, sizeof(szCode), (int)m->m_iBattingTeam);
    IgInningsScoreText(szScore, sizeof(szScore));
    SetFormat(psWindow, 10, "%s %s", szCode, szScore);
}

void IgFillBowlerFiguresPanel(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    const CRICKETPLAYER* pBowler = MatchGetBowler1(m);
    // The logo is the bowling side's, unlike in the other panels, and it is set even when there is
    // no bowler to describe.
    IgSetBowlingLogo(IgFindButton(psWindow, 1));
    if (pBowler == NULL)
        return;
    char szText[kPanelsTextBytes];
    IgBowlerTypeShortText(szText, sizeof(szText), pBowler);
    SetText(psWindow, 0, szText);
    PlayerName(szText, sizeof(szText), pBowler, kPanelNameLength, true);
    SetText(psWindow, 2, szText);
    const int iOvers = (int)PlayerFieldGet(pBowler, matchfield::kOvers);
    const int iRuns = (int)PlayerFieldGet(pBowler, matchfield::kRunsConceded);
    // The part after the point is the remainder of the balls bowled by six: 4 overs and 27 balls
    // show as "4.3".
    SetFormat(psWindow, 8, "%d.%d", iOvers, (int)(PlayerFieldGet(pBowler, matchfield::kBallsBowled) % kPanelsBallsPerOver));
    SetFormat(psWindow, 9, "%d", (int)PlayerFieldGet(pBowler, matchfield::kMaidens));
    SetFormat(psWindow, 10, "%d", iRuns);
    SetFormat(psWindow, 11, "%d", (int)PlayerFieldGet(pBowler, matchfield::kWickets));
    SetFormat(psWindow, 12, "%.2f", (double)StatCalcRatio(iRuns, iOvers));
}

void IgFillChasePanel(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    LaterInningsHead(psWindow);
    const int iRuns = RunsWanted();
    // One over is taken off for the over in progress, whose remaining balls are counted
    // separately. With a limit of 50, 39 overs done and 2 balls bowled in the next, this gives 50
    // - 39 - 1 = 10 and 6 - 2 = 4, shown as "10.4 overs".
    const int iOvers = m->m_sOversLimit - PanelsCompletedOvers(m) - 1;
    const CRICKETPLAYER* pBowler = MatchGetBowler1(m);
    // The balls come from the bowler's own total, of which only the remainder by six matters. With
    // no bowler set, a full six are taken as left.
    const int iBalls =
        kPanelsBallsPerOver - (pBowler != NULL ? (int)(PlayerFieldGet(pBowler, matchfield::kBallsBowled) % kPanelsBallsPerOver) : 0);
    // A full over is written as six balls and not carried into the overs, so exactly one over left
    // reads "0.6 over". That is the one case in the singular; "0.3 overs" stays plural.
    const bool bOneOver = iBalls == kPanelsBallsPerOver && iOvers == 0;
    char szText[kPanelsTextBytes];
    IgFormatInto(szText, sizeof(szText), "IgFillChasePanel", "require %d run%s off %d.%d %s", iRuns, IgPluralS(iRuns),
                 iOvers, iBalls, bOneOver ? "over" : "overs");
    PanelsLower(szText);
    SetText(psWindow, 3, szText);
    SetFormat(psWindow, 4, "required run rate: %.2f", (double)IgRequiredRunRate());
}

void IgFillTrailPanel(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    LaterInningsHead(psWindow);
    const int iRuns = RunsWanted();
    // Wickets down are taken from 10: 7 down reads "3 wickets remaining", and 9 down reads "1
    // wicket remaining".
    const int iDown = MatchGetInningsWickets(m, MatchCurrentInnings(m));
    char szText[kPanelsTextBytes];
    IgFormatInto(szText, sizeof(szText), "IgFillTrailPanel", "trail by %d run%s with %d %s", iRuns, IgPluralS(iRuns),
                 kPanelsAllOut - iDown, iDown == 9 ? "wicket remaining" : "wickets remaining");
    PanelsLower(szText);
    SetText(psWindow, 3, szText);
}

void IgFillTargetPanel(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    LaterInningsHead(psWindow);
    const int iRuns = RunsWanted();
    SetFormat(psWindow, 3, "require %d run%s", iRuns, IgPluralS(iRuns));
    SetFormat(psWindow, 4, "second innings target: %d",
              IgSideSummary((int)m->m_iBowlingTeam).iRuns - MatchGetInningsRuns(m, 1));
}
