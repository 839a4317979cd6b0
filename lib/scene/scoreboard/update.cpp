// The scoreboard written from the match record: batsmen, total, wickets, the last man out,
// the over and the bowler's figures.
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/scene/scoreboard/scoreboard.h"

// Copies the current match state onto the board, reading players and scores from the match record
// and writing each value through the field setter. The shirt numbers are settled first, because
// the side on which the striker's number stands decides which runs field he gets. Without a loaded
// model, or with either batsman or the bowler missing, it returns before writing, so the panels
// keep what they showed.
void StadiumScoreboardUpdate(void)
{
    if (StadiumScoreboardGetModel() == NULL)
        return;
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    CRICKETPLAYER* pNonStriker = MatchGetBatsman2(pMatch);
    CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    if (pStriker == NULL || pNonStriker == NULL || pBowler == NULL)
        return;
    const int iInnings = MatchCurrentInnings(pMatch);
    const int iTeam = (int)pMatch->m_iBattingTeam;
    const int iBallRuns = MatchGetBallRuns();
    const int iTotal = MatchGetTeamRuns(iInnings) + iBallRuns;

    const int iStrikerNumber = pStriker->m_ucShirt;
    const int iNonStrikerNumber = pNonStriker->m_ucShirt;
    auto Shown = [](int iNumber) {
        return iNumber == StadiumScoreboardGetNumber1() || iNumber == StadiumScoreboardGetNumber3();
    };
    if (!Shown(iStrikerNumber))
        StadiumScoreboardSetBatsmen(iStrikerNumber, iNonStrikerNumber);
    // Needed when only the non-striker is new: with 7 and 12 shown, striker 12 and non-striker 9,
    // the check above passes and this one replaces 7 by 9.
    if (!Shown(iNonStrikerNumber))
        StadiumScoreboardSetBatsmen(iStrikerNumber, iNonStrikerNumber);

    // The current ball's runs are added to the striker and the total, not to the non-striker.
    const int iStrikerRuns = MatchGetBatsmanRuns(pStriker->m_usId, iTeam, iInnings) + iBallRuns;
    const int iNonStrikerRuns = MatchGetBatsmanRuns(pNonStriker->m_usId, iTeam, iInnings);
    if (StadiumScoreboardGetNumber1() == iStrikerNumber) {
        StadiumScoreboardSetField(SCOREBOARD_RUNS_A, iStrikerRuns);
        StadiumScoreboardSetField(SCOREBOARD_RUNS_B, iNonStrikerRuns);
    } else {
        StadiumScoreboardSetField(SCOREBOARD_RUNS_A, iNonStrikerRuns);
        StadiumScoreboardSetField(SCOREBOARD_RUNS_B, iStrikerRuns);
    }
    StadiumScoreboardSetField(SCOREBOARD_TOTAL, iTotal);
    StadiumScoreboardSetField(SCOREBOARD_WICKETS, MatchGetInningsWickets(pMatch, iInnings));

    // Without a dismissal both last-man fields keep their earlier values. The ball's runs are left
    // out of both.
    if (pMatch->m_ucDismissal != 0) {
        const CRICKETPLAYER* pOut = pMatch->m_ucOutBatsman == 1 ? pStriker : pNonStriker;
        StadiumScoreboardSetField(SCOREBOARD_LAST_MAN, MatchGetBatsmanRuns(pOut->m_usId, iTeam, iInnings));
        StadiumScoreboardSetField(SCOREBOARD_LAST_TOTAL, MatchGetTeamRuns(iInnings));
    }
    // The count is raised by one to name the over in progress, so 0 shows as 1.
    StadiumScoreboardSetField(SCOREBOARD_OVER, pMatch->m_asOvers[iInnings] + 1);
    StadiumScoreboardSetField(SCOREBOARD_BOWLER_WICKETS, (int)PlayerFieldGet(pBowler, matchfield::kWickets));
    StadiumScoreboardSetField(SCOREBOARD_BOWLER_RUNS, (int)PlayerFieldGet(pBowler, matchfield::kRunsConceded));
}
