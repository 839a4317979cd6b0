// When the fielding side declares the ball over, and what it was worth: the ending tests run
// every frame of fielding, and the scorer writes the ball's runs, boundary, dismissal and
// catcher into the match record's per-ball fields for the end of the ball to turn into
// figures. The scorer writes once a ball: the first ending sets the ball dead, and any later
// call only logs.

#include <cmath>
#include <initializer_list>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/wicket/wicket.h"

int g_bRefielding;
int g_bWicketDown;

namespace {

constexpr int kAudioBothSafe = 95;

// The tagged developer lines of the scorer's run-out branches.
void TagLine(const char* pszTag)
{
    LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::::::::::::::::  %s ??? :::::::::     + %d\n\n\n\n\n", pszTag,
              RbwGetScore());
}

bool Running(void)
{
    return Rbw1GetState() != 0 || Rbw2GetState() != 0;
}

bool BothSafe(void)
{
    return g_bBatsman1Safe && g_bBatsman2Safe;
}

// The batting status of the batsman out; his role when the card has nobody there.
int BattingStatus(CRICKETPLAYER* pPlayer, int iRole)
{
    return pPlayer != NULL ? static_cast<int>(ScorecardGetStatus(pPlayer) & 0x3F) : iRole;
}

// ---------------------------------------------------------------------------------------
// The outcomes

void ScoreSix(CRICKETMATCH* pMatch, S_Field* f)
{
    LogPrintf("\n\n\n\n\n\n RbwGetScore IS:::::::HIT FOR 6:::::::::::   0.1   \n\n");
    pMatch->m_ucBoundary = 6;
    pMatch->m_usBallRuns = 6;
    IgAddOverRuns(6);
    IgRecordShot(&f->vShotPoint);
}

// Runs the batsmen completed before an overthrow went for four count on top of it; the over
// graph takes the boundary alone.
void ScoreFour(CRICKETMATCH* pMatch, S_Field* f)
{
    LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::HIT FOR 4::::::::   0.2   \n\n");
    pMatch->m_ucBoundary = 4;
    if (g_bRefielding) {
        LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::"
                  "::::::::::::::::     4 + %d\n\n\n\n\n",
                  RbwGetScore());
        pMatch->m_usBallRuns = static_cast<uint16_t>(4 + RbwGetScore());
    } else {
        LogPrintf("\n\n\n\n\n\n RbwGetScore :::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::"
                  "::::::::::::::::     4 n\n\n\n\n");
        pMatch->m_usBallRuns = 4;
    }
    LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::   0.3   \n\n");
    IgAddOverRuns(4);
    IgRecordShot(&f->vShotPoint);
}

// The runs run: also what a ball that reached the rope without crossing it is worth.
void ScoreRuns(CRICKETMATCH* pMatch, S_Field* f)
{
    const int iRuns = RbwGetScore();
    pMatch->m_usBallRuns = static_cast<uint16_t>(iRuns);
    pMatch->m_ucRunsRun = static_cast<uint8_t>(iRuns);
    if (BothSafe())
        GameAudioEvent(kAudioBothSafe);
    IgAddOverRuns(iRuns);
    IgRecordShot(&f->vShotPoint);
}

void ScoreNothing(CRICKETMATCH* pMatch)
{
    pMatch->m_usBallRuns = 0;
    pMatch->m_ucRunsRun = 0;
}

void ScoreCaught(CRICKETMATCH* pMatch)
{
    FieldingSetCatcherId();
    UmpireSetDismissal(OUT_CAUGHT);
    pMatch->m_ucOutBatsman = static_cast<uint8_t>(BattingStatus(MatchGetBatsman1(pMatch), BATTER_STRIKER));
    pMatch->m_usBallRuns = 0;
    pMatch->m_ucRunsRun = 0;
}

// The runs of a run-out are those the batsman out completed; under split control the
// running code's count, which already takes the smaller of the two.
void ScoreRunOut(CRICKETMATCH* pMatch, S_Field* f, bool bStriker)
{
    const int iEndFrames = bStriker ? f->iBatsman1EndFrames : f->iBatsman2EndFrames;
    CRICKETPLAYER* pOut = bStriker ? MatchGetBatsman1(pMatch) : MatchGetBatsman2(pMatch);
    pMatch->m_ucOutBatsman = static_cast<uint8_t>(BattingStatus(pOut, bStriker ? BATTER_STRIKER : BATTER_NONSTRIKER));
    pMatch->m_ucRunsRun = static_cast<uint8_t>(iEndFrames & 0xFF);
    const int iRuns = bStriker && RbwIsSplitControl() ? RbwGetScore() : iEndFrames;
    pMatch->m_usBallRuns = static_cast<uint16_t>(iRuns);
    IgAddOverRuns(iRuns);
    IgRecordShot(&f->vShotPoint);
    if (pMatch->m_ucDismissal == 0)
        UmpireSetDismissal(OUT_RUNOUT);
}

void ScoreRunOutOfUnsafe(CRICKETMATCH* pMatch, S_Field* f)
{
    ScoreRunOut(pMatch, f, !g_bBatsman1Safe);
}

// A ball taken on the full by the chaser: 1 when the test decided (caught, or nothing
// written while he has not got it yet), 0 when it does not apply.
bool CaughtTest(CRICKETMATCH* pMatch, S_Field* f, const char* pszLine)
{
    if (!f->bOnTheFull || f->rFieldingTime <= 0.0f || f->iActiveFielder == 0 || pMatch->m_ucDismissal != 0)
        return false;
    if (f->bFielded) {
        LogPrintf(pszLine, RbwGetScore());
        ScoreCaught(pMatch);
    }
    return true;
}

// A four is conceded only when the ball really crossed the rope, or a human fields; the
// automatic fielding's early four of a ball still inside is worth the runs run.
void ScoreFourOrRuns(CRICKETMATCH* pMatch, S_Field* f, const char* pszNotLine)
{
    if (f->bManualFielding || f->bBallLeftField) {
        ScoreFour(pMatch, f);
        return;
    }
    LogPrintf("%s", pszNotLine);
    ScoreRuns(pMatch, f);
}

// Case 7 with a wicket broken: the leaves by which end and whether the throw end is locked.
void ScoreBrokenWicket(CRICKETMATCH* pMatch, S_Field* f, bool bPlusZ)
{
    const bool bLocked = f->iThrowEnd == kThrowEndLocked;
    struct Tags {
        const char* pszNothing;
        const char* pszRuns;
        const char* pszRunOut;
        const char* pszAfter;
    };
    static const Tags s_asTags[2][2] = {
        {{"0-92", "0-102", "0-7", "0-7.5"}, {"0-91", "0-101", "0-6", "0-6.5"}},
        {{"40-91", "40-101", "0-5", NULL}, {"50-91", "50-101", NULL, NULL}},
    };
    const Tags& t = s_asTags[bPlusZ ? 1 : 0][bLocked ? 1 : 0];
    if (bPlusZ)
        LogPrintf(bLocked ? "\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::   0.9    \n\n"
                          : "\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::   0.9999   \n\n");
    else
        LogPrintf(bLocked ? "\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::   1.999999   \n\n"
                          : "\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::   2.99999    \n\n");
    const char* pszTag;
    if (!BothSafe()) {
        pszTag = t.pszRunOut;
        ScoreRunOutOfUnsafe(pMatch, f);
    } else if (!Running()) {
        pszTag = t.pszNothing;
        ScoreNothing(pMatch);
    } else {
        pszTag = t.pszRuns;
        ScoreRuns(pMatch, f);
    }
    if (pszTag != NULL)
        TagLine(pszTag);
    if (pszTag != NULL && t.pszAfter != NULL)
        TagLine(t.pszAfter);
}

void ScoreCases(CRICKETMATCH* pMatch, S_Field* f)
{
    // 1. A close fielder's take.
    if (f->bCloseTake || f->bCloseInTake) {
        if (f->bSlipTake || f->bCloseInTake2) {
            LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::CLOSE IN OR SLIP CAUGHT...:::::::OUT_CAUGHT 1:::::::::  "
                      "   + %d\n\n\n\n\n",
                      RbwGetScore());
            ScoreCaught(pMatch);
        } else if (f->bSix) {
            ScoreSix(pMatch, f);
        } else if (f->bFour) {
            ScoreFourOrRuns(pMatch, f,
                            "\n\n\n\n\n\n RbwGetScore IS:::::EVILLLLLL 1 EVILLLLL 1EVILLLL 1HIT FOR 4 BUT "
                            "NOT!!!!::::::::::::   0.3   \n\n");
        } else {
            ScoreNothing(pMatch);
        }
        return;
    }
    // 2 and 3. Boundaries.
    if (f->bSix) {
        ScoreSix(pMatch, f);
        return;
    }
    if (f->bFour) {
        ScoreFourOrRuns(pMatch, f,
                        "\n\n\n\n\n\n RbwGetScore IS:::::EVILLLLLL 2  EVILLLLL 2 EVILLLL2  HIT FOR 4 BUT "
                        "NOT!!!!::::::::::::   0.3   \n\n");
        return;
    }
    // 4. Nobody ran off a fair ball.
    if (!Running() && pMatch->m_ucNoBall == 0) {
        LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::   0.4     \n\n");
        // A throw broke the wicket of a batsman standing out of his ground (the non-striker
        // still backing up): he was judged out and is run out, though nobody ran.
        if (!BothSafe()) {
            TagLine("0-4");
            ScoreRunOutOfUnsafe(pMatch, f);
            return;
        }
        if (!CaughtTest(pMatch, f,
                        "\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::::::::::::::::OUT_CAUGHT 1:::::::::     + "
                        "%d\n\n\n\n\n")) {
            LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::::::::::::::::RBW WAITING set to zero:::::::::  "
                      "   + %d\n\n\n\n\n",
                      RbwGetScore());
            ScoreNothing(pMatch);
        }
        return;
    }
    // 5. A no-ball, run on or not: only a run-out takes a wicket.
    if (pMatch->m_ucNoBall != 0) {
        if (!BothSafe()) {
            TagLine("0-7");
            ScoreRunOutOfUnsafe(pMatch, f);
        } else {
            ScoreRuns(pMatch, f);
        }
        return;
    }
    // 6. The striker has stopped or finished running.
    const int iRun1 = Rbw1GetState();
    if (iRun1 == 1 || iRun1 == 8) {
        LogPrintf("STOPING OR FINISHED \n");
        if (CaughtTest(pMatch, f,
                       "\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::::::::::::::::OUT_CAUGHT 2:::::::::     + "
                       "%d\n\n\n\n\n"))
            return;
        if (BothSafe()) {
            LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::   0.6    \n\n");
            if (pMatch->m_ucDismissal == OUT_CAUGHT) {
                LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::::::::::::::::   0-1 ?? :::::::::     + "
                          "%d\n\n\n\n\n",
                          RbwGetScore());
                ScoreNothing(pMatch);
            } else if (!Running()) {
                ScoreNothing(pMatch);
            } else {
                LogPrintf("\n\n\n\n\n\n RbwGetScore IS:::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::"
                          "::::::::::::::::::  %d \n\n\n\n\n",
                          RbwGetScore());
                ScoreRuns(pMatch, f);
            }
            return;
        }
        LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::::::::::::::::OUT_RUNOUT  1:::::::::     + %d\n\n\n\n\n",
                  RbwGetScore());
        ScoreRunOutOfUnsafe(pMatch, f);
        return;
    }
    // 7. The batsmen are running.
    LogPrintf("\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::   0.7   \n\n");
    if (CaughtTest(pMatch, f,
                   "\n\n\n\n\n\n RbwGetScore IS::::::::::::::::::::::::::::::::OUT_CAUGHT 3:::::::::     + "
                   "%d\n\n\n\n\n"))
        return;
    if (WicketIsBroken(WicketGetPosZEnd())) {
        ScoreBrokenWicket(pMatch, f, true);
    } else if (WicketIsBroken(WicketGetNegZEnd())) {
        ScoreBrokenWicket(pMatch, f, false);
    } else if (pMatch->m_ucDismissal == OUT_CAUGHT) {
        TagLine("0-8");
        ScoreNothing(pMatch);
    } else if (!Running()) {
        TagLine("0-9");
        ScoreNothing(pMatch);
    } else {
        TagLine("0-10");
        ScoreRuns(pMatch, f);
    }
}

// The four steps of every ending; the scorer does nothing more once the ball is dead, so a
// second ending in the same frame only logs.
void EndBall(const char* pszReason)
{
    LogPrintf("%s", pszReason);
    FieldingScoreBall();
    IgSetRunningOverlay(0);
    BallSetPhase(BP_DEAD);
}

bool EndBallOneOf(int i, std::initializer_list<int> aiList)
{
    for (int k : aiList)
        if (i == k)
            return true;
    return false;
}

// The batsmen did not bother to run: the chaser has had the ball for the grace after his
// intercept.
bool NobodyRanAfterTheTake(S_Field* f)
{
    if (!f->bFielded || f->bManualFielding || (Running() && RbwIsRunInProgress()))
        return false;
    const float T = FieldingGetInterceptTime();
    bool bFar = T > 5.0f;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine != NULL) {
        const RwV3d& v = psEngine->Ball.vPos;
        bFar = bFar || sqrtf(v.x * v.x + v.z * v.z) > 50.0f;
    }
    const int C = f->iCatchAnim;
    float fGrace = 3.5f;
    if (bFar && (EndBallOneOf(C, {257, 276, 279, 316, 361, 362, 363}) || f->bDropCatch))
        fGrace = 11.0f;
    if (f->iDropAnim != -1 || EndBallOneOf(C, {312, 315, 363}))
        fGrace = 11.0f;
    return T + fGrace < f->rFieldingTime && BallGetHolder() != -1 && !f->bFour;
}

}  // namespace

void FieldingScoreBall(void)
{
    LogPrintf("\n\n\n\n   UPDATE SCORE HAS BEEN CALLED \n\n\n\n");
    S_Field* f = g_psField;
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (BallGetPhase() != BP_DEAD && f != NULL && pMatch != NULL) {
        LogPrintf("\n\n\n\n   UPDATE SCORE HAS BEEN CALLED  2\n\n\n\n");
        ScoreCases(pMatch, f);
    }
    if (FieldingIsManual())
        PlayerCtrlStandDown();
}

void FieldingCheckEndBall(void)
{
    S_Field* f = g_psField;
    CRICKETMATCH* pMatch = MatchGetRecord();
    S_GameEngine* psEngine = theGameEngine();
    if (f == NULL || pMatch == NULL || psEngine == NULL || pMatch->m_ucDismissal != 0)
        return;

    // 1.
    if (WicketIsBroken(WicketGetPosZEnd()) && WicketIsBroken(WicketGetNegZEnd()))
        EndBall("\n\n\n  ENDING BALL BECAUSE BOTH WICKETS ARE BROKEN!  \n\n\n");
    // 2. The event timer runs while a close take or a close throw is being judged; a
    // boundary keeps the fielding clock going.
    if (f->bCloseTake || f->bCloseThrowAtStumps)
        f->rEventTime += psEngine->FrameTime;
    if (f->bFour || f->bSix)
        FieldingAdvanceFieldingTime();
    const float t = f->rFieldingTime;
    // 3.
    if (f->rHeldTime > 10.0f && !f->bFour)
        EndBall("\n\n\n  ENDING BALL BECAUSE THE BALL HAS BEN IN SOMEONES HAND FOR 10 SECONDS AND NOTHING HAS "
                "HAPEND \n\n\n");
    // 4.
    if (g_bRefielding && f->iThrowCount > 2 && f->rOverthrowTime + 1.0f < t && !f->bFour)
        EndBall("\n\n\n  ENDING BALL BECAUSE THERE HAS BEEN WAY MORE THAN ENOUGH OVERTHROWS  \n\n\n");
    // 5.
    if (f->bCloseThrowAtStumps && f->rEventTime > 2.5f && !f->bFour) {
        EndBall("\n\n\n  ENDING BALL BECAUSE THERE HAS BEEN A STUMP BROKEN ON A CLOSE THROW  \n\n\n");
        f->bCloseThrowAtStumps = 0;
    }
    // 6.
    if (f->bRunOutJudged && f->rEventTime + 1.0f < t && !f->bFour)
        EndBall("\n\n\n  ENDING BALL BECAUSE STUMP HAVE BEEN HIT BY A THROW BACK  \n\n\n");
    // 7.
    if (g_rKeeperHeldSince + 3.5f < t && !f->bFour)
        EndBall("\n\n\n  ENDING BALL BECAUSE THE KEEPER HAS THE BALL HELD \n\n\n");
    // 8. The reason's text says 35 seconds; the limit has always been 36.
    if (t > 36.0f)
        EndBall("\n\n\n  ENDING BALL BECAUSE FIELDING TIME IS GREATER THAN 35 SECONDS\n\n\n");
    // 9.
    if (f->bCloseTake && f->rEventTime > 3.5f && !f->bFour)
        EndBall("\n\n\n  ENDING BALL BECAUSE OF A SLIP CATCH OR STUMP BROKE\n\n\n");
    // 10.
    if (NobodyRanAfterTheTake(f))
        EndBall("\n\n\n  ENDING BALL BECAUSE BOTH BATSMAN HAVEN'T BOTHERED TO RUN AND 5 SECONDS HAS PASSED\n\n\n");
    // 11.
    if (!BothSafe() && f->rStumpTime + 3.5f < t && !f->bFour && !f->bSix)
        EndBall("\n\n\n  ENDING BALL BECAUSE A BATSMAN IS OUT AND TIME IS GREATER THAN THE KEEPER "
                "CATCHFRAME\n\n\n\n");
    // 12. The ball went over the rope a while ago: the boundary's cut-scene takes over.
    if (g_bRopeConceded && g_rEndBallAt > 0.0f && g_rEndBallAt + 2.5f < t && f->bBallLeftField) {
        LogPrintf("\n\n\n  ENDING BALL BECAUSE A CUTSCENE NEEDS TO START.........\n\n\n\n");
        FieldingScoreBall();
        IgSetRunningOverlay(0);
        g_bRopeConceded = 0;
        BallSetPhase(BP_DEAD);
        g_rEndBallAt = -1.0f;
    }
    // 13.
    if (t > 36.0f && f->bManualFielding)
        EndBall("\n\n\n  ENDING BALL BECAUSE WE ARE IN HUMAN FIELDING AND MORE THAN 35 SECONDS\n\n\n\n");
    // 14.
    if (f->bOnTheFull && f->rCatchMoment + 3.5f < t && !f->bFour && !f->bSix && t > 1.0f && t < 110.0f)
        EndBall("\n\n\n  ENDING BALL BECAUSE WE ARE IN FIELDER CATCH OUT  AND TIMER HAS RUN OUT\n\n\n\n");
    // 15.
    if (sFielding.rStumpTim + 3.5f < f->rEventTime && BallGetPhase() == BP_KEEPERHELD && !f->bFour)
        EndBall("\n\n\n  ENDING BALL BECAUSE WE ARE IN KEEPER CATCH  AND TIMER HAS RUN OUT\n\n\n\n");
    // 16.
    if (f->bRunToStumps && g_bWicketDown && f->rCatchMoment + 3.5f < t && !f->bFour)
        EndBall("\n\n\n  ENDING BALL BECAUSE WICKETS HAVE BEEN BROKEN FROM A THROW FROM MANUAL FIELDING\n\n\n\n");
    // 17.
    if (g_bRunOutThrow && f->rStumpTime + 2.2f < t && !f->bFour)
        EndBall("\n\n\n  ENDING BALL BECAUSE WICKETS HAVE BEEN BROKEN FROM A THROW \n\n\n\n");
    // 18.
    if (RbwIsSplitControl() && f->rDirectThrowTime > 4.5f)
        EndBall("\n\n\n  ENDING BALL BECAUSE WICKETS OF THE NEW DIRECT THROW TIMER \n\n\n\n");
}
