// The crowd's answer to the match: the murmur of ambience, the reactions to wickets, runs,
// fours, catches and the end of an over, the noise of a fast bowler's run-up, the applause
// for fifties and hundreds; and the effect a bat or body contact makes. The event dispatcher
// and the per-frame update decide when; these functions decide which crowd sound, from the
// state of the match as the situation quantities below read it.
#include "lib/batsman/batsman.h"
#include "lib/camera/camera.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound_local.h"
#include "lib/system/game/game.h"

namespace {

constexpr float kAmbienceGap = 25.0f;        // seconds, plus up to kAmbienceSpread
constexpr float kAmbienceSpread = 10.0f;
// Also the step for a batsman's fifties in CrowdBatsmanMilestone, so a change here moves both
// landmarks.
constexpr int kTeamLandmark = 50;            // runs
constexpr int kBatsmanHundred = 100;
constexpr int kBatsmanLandmark = 375;        // the record-breaking score the crowd roars at
constexpr int kPlainContactEffect = 169;
// ContactNot167 compares against this value, so no random list in ContactEffectForShot may contain
// it, or its answer could change from call to call.
constexpr int kPulledHomeEffect = 167;       // the big clean hit; the crowd holds its breath for it

int CrowdInPractice(void)
{
    return MatchSetupIsPractice();
}

int CrowdCrowd(int iId)
{
    return SoundPlayStream(iId, 0, 0, SOUND_CHANNEL_CROWD);
}

void Cheer(void)
{
    if (S_GameEngine* psEngine = theGameEngine())
        StartCrowdCheering(psEngine);
}

int Pick(const int* paiIds, int iCount)
{
    return paiIds[AudioRandomInt(0, iCount - 1)];
}

template <int N>
int Pick(const int (&aiIds)[N])
{
    return Pick(aiIds, N);
}

// MaxOvers gives -1 for a match without an over limit, so arithmetic on the limit has meaning only
// when this returns 1.
int CrowdLimited(void)
{
    return MaxOvers() != -1 ? 1 : 0;
}

// Counts completed overs: 0 during the first over, 9 during the tenth.
int Overs(void)
{
    return OverGetNumber() - 1;
}

int Wickets(void)
{
    return MatchGetWicketsDown(MatchGetRecord());
}

// A side's runs over the whole match.
int CrowdMatchTotal(uint32_t iTeamId)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return MatchGetTeamInningsRuns(pMatch, iTeamId, 0) + MatchGetTeamInningsRuns(pMatch, iTeamId, 1);
}

int StrikerInningsRuns(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    const CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    if (pStriker == NULL)
        return 0;
    return MatchGetBatsmanRuns(pStriker->m_usId, (int)pMatch->m_iBattingTeam, MatchCurrentInnings(pMatch));
}

// The situation of a wicket or runs reaction, with RS taken before the reaction notes the
// runs it reacted to.
struct S_Situation {
    // O is completed overs, L the limit (-1 for none), W wickets down, WO the completed overs at
    // the last wicket, RW runs to win, TR the trail, RS runs since the last reaction, RR the run
    // rate in whole runs.
    int O, L, W, WO, RW, TR, RS, RR;
    int bLimited;
};

S_Situation ReadSituation(void)
{
    S_Situation s;
    s.O = Overs();
    s.L = MaxOvers();
    s.W = Wickets();
    s.WO = LastWicketOver();
    s.RW = RunsToWin();
    s.TR = BatTeamTrail();
    s.RS = RunsSinceReaction();
    s.RR = SideRunRate();
    s.bLimited = CrowdLimited();
    return s;
}

int Between(int v, int a, int b)
{
    return a <= v && v <= b ? 1 : 0;
}

// Holds in the first over, in the over of the last wicket, or with under 50 to win and six or more
// down. After that the match type decides: without a limit, a trail under 30 with seven down; with
// one, under 20 to win with four down, or a rate of at least six with fewer than eight overs left.
int Tight(const S_Situation& s)
{
    if (s.O == 0 || s.O == s.WO || (s.RW < 50 && Between(s.W, 6, 10)))
        return 1;
    if (!s.bLimited)
        return s.TR < 30 && Between(s.W, 7, 10) ? 1 : 0;
    return (s.RW < 20 && Between(s.W, 4, 10)) || (s.RR > 5 && s.L - s.O < 8) ? 1 : 0;
}

// Needs six overs since the last wicket, and rejects four or five down with under 50 to win. With
// no limit, O 20, WO 12, RW 120 and W 5 pass those tests, but five down then also needs RS above
// 75.
int Settled(const S_Situation& s)
{
    if (s.O - s.WO < 6 || !(s.RW >= 50 || !Between(s.W, 4, 5)))
        return 0;
    if (!s.bLimited)
        return s.O > 10 && (s.W <= 4 || s.RS > 75) ? 1 : 0;
    return s.O >= 6 ? 1 : 0;
}

// Both forms of the wicket and runs reaction; bHome when the home side bats.
void CrowdReact(int iEvent, int bHome)
{
    if (CrowdInPractice())
        return;
    S_GameAudioState* psState = GameAudioGetState();
    const S_Situation s = ReadSituation();
    // Counts reactions in a row with no runs between them. This and the new baseline are stored
    // before the event range is tested, so an event outside 85 to 92 still moves them.
    psState->sQuietReactions = s.RS != 0 ? 0 : (int16_t)(psState->sQuietReactions + 1);
    psState->sRunsAtReaction = (int16_t)BattingSideRuns();
    if (iEvent < 85 || iEvent > 92)
        return;
    const int bOut = iEvent >= 89;
    const int bTight = Tight(s);
    const int bSettled = !bTight && Settled(s);
    int iId;
    if (bOut) {
        iId = bTight ? (bHome ? 60 : 20) : bSettled ? (bHome ? 59 : 19) : (bHome ? 61 : 21);
    } else if (bHome) {
        static const int kaiTight[] = {65, 66};
        iId = bTight ? Pick(kaiTight) : bSettled ? 64 : 67;
    } else {
        iId = bTight ? 28 : bSettled ? (iEvent == 87 ? 30 : 27) : 29;
    }
    CrowdCrowd(iId);
    Cheer();
}

// Runs the whole choice in ContactEffectForShot, random draws and the noting of the last shot
// included, to learn whether it ends at 167. The callers test runs and wickets first, so it is
// skipped once those settle the answer.
int ContactNot167(void)
{
    return ContactEffectForShot() != kPulledHomeEffect ? 1 : 0;
}

// The batting side's shot of the striker's current stroke.
const S_BatsmanShot* CrowdStrikerShot(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL ? psStriker->pShot : NULL;
}

int StrikerSwingPhase(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL ? psStriker->iTiming : kTimingNone;
}

// The over-runs table's row of the batting side in this pair of innings.
const int16_t* OverRunsRow(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // Innings 0 and 1 halve to the first pair, 2 and 3 to the second; the masks keep both indexes
    // at 0 or 1.
    return pMatch->m_asOverRuns[MatchGetGraphSide(pMatch) & 1][(MatchCurrentInnings(pMatch) / 2) & 1];
}

// Which wickets of each innings the audio has seen fall, and the completed overs then.
// The match record keeps the scores at which wickets fell, not the overs, so the audio
// notes the overs itself as it sees each wicket; wickets already down when it first looks
// at an innings (a restored match) are taken as fallen before the first over.
struct S_WicketOvers {
    int aiCount[kMatchInnings];
    int abPrimed[kMatchInnings];
    int16_t asOver[kMatchInnings][kMatchWicketsPerInnings];
};
S_WicketOvers s_sWicketOvers;

}  // namespace

// ---------------------------------------------------------------------------------------
// The situation

void CrowdNoteWickets(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iInnings = MatchCurrentInnings(pMatch);
    int iDown = MatchGetInningsWickets(pMatch, iInnings);
    if (iDown > kMatchWicketsPerInnings)
        iDown = kMatchWicketsPerInnings;
    int& iSeen = s_sWicketOvers.aiCount[iInnings];
    if (iDown < iSeen)
        iSeen = iDown;   // a new match
    // A wicket first seen during the thirteenth over is dated 12. The date is the over of this
    // call, not of the fall, so a look delayed into a later over dates the wicket late.
    const int16_t sOver = s_sWicketOvers.abPrimed[iInnings] ? (int16_t)Overs() : 0;
    s_sWicketOvers.abPrimed[iInnings] = 1;
    for (; iSeen < iDown; ++iSeen)
        s_sWicketOvers.asOver[iInnings][iSeen] = sOver;
}

// Clears the primed flags as well as the counts, so wickets already down at the next look are
// dated to over 0.
void CrowdForgetWickets(void)
{
    s_sWicketOvers = S_WicketOvers{};
}

// Notes wickets first, so that one that has just fallen is included. 0 stands both for no wicket
// yet and for one in the first over; with none down, the callers' O minus this is simply the overs
// completed.
int LastWicketOver(void)
{
    CrowdNoteWickets();
    const int iInnings = MatchCurrentInnings(MatchGetRecord());
    const int iSeen = s_sWicketOvers.aiCount[iInnings];
    return iSeen > 0 ? s_sWicketOvers.asOver[iInnings][iSeen - 1] : 0;
}

int WicketOverOf(int iInnings, int iWicket)
{
    CrowdNoteWickets();
    if (iInnings < 0 || iInnings >= kMatchInnings || iWicket < 0 || iWicket >= s_sWicketOvers.aiCount[iInnings])
        return 0;
    return s_sWicketOvers.asOver[iInnings][iWicket];
}

// A wicket counts when the overs stored with it equal the overs completed now, so the count drops
// to 0 by itself once the over number moves on.
int WicketsThisOver(void)
{
    CrowdNoteWickets();
    const int iInnings = MatchCurrentInnings(MatchGetRecord());
    const int iOvers = Overs();
    int iCount = 0;
    for (int k = 0; k < s_sWicketOvers.aiCount[iInnings]; ++k)
        if (s_sWicketOvers.asOver[iInnings][k] == iOvers)
            ++iCount;
    return iCount;
}

int WicketsDownBetween(int iLo, int iHi)
{
    return Between(Wickets(), iLo, iHi);
}

// One more than the deficit, as level scores do not win: 180 against 200 needs 21, level needs 1,
// and a side in front gets 0. Tests for fewer than some number of runs therefore also hold for a
// side in front.
int RunsToWin(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iNeed = CrowdMatchTotal(pMatch->m_iBowlingTeam) - CrowdMatchTotal(pMatch->m_iBattingTeam) + 1;
    return iNeed < 1 ? 0 : iNeed;
}

// The same deficit without the winning run or the floor at 0, so 230 against 200 gives -30.
int BatTeamTrail(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return CrowdMatchTotal(pMatch->m_iBowlingTeam) - CrowdMatchTotal(pMatch->m_iBattingTeam);
}

// CrowdReact moves the baseline; the other reactions here read it without moving it.
int RunsSinceReaction(void)
{
    return BattingSideRuns() - GameAudioGetState()->sRunsAtReaction;
}

// The over in progress counts as a whole one, which keeps the divisor above 0 in the first over.
// The fraction is dropped: 47 runs after nine completed overs is 47 / 10 = 4, so a test for more
// than 5 needs at least six an over.
int SideRunRate(void)
{
    return BattingSideRuns() / (Overs() + 1);
}

int RunsInOver(void)
{
    const int O = Overs();
    // The last completed over sits at index O - 1. Before one is completed, the last over of the
    // limit is read, index 49 with a limit of 50; without a limit this gives -2, which the test
    // below turns into 0.
    const int iOver = O != 0 ? O - 1 : MaxOvers() - 1;
    // No previous over in the table: the start of an innings without a limit, or an over
    // beyond the table's fifty.
    if (iOver < 0 || iOver >= kMatchGraphOvers)
        return 0;
    const int iRuns = OverRunsRow()[iOver];
    return iRuns > 0 ? iRuns : 0;
}

int PartnershipRuns(void)
{
    return MatchGetPartnershipShares(MatchGetRecord()) + MatchGetBallRuns();
}

int StrikerSwingPhaseIs3(void)
{
    return StrikerSwingPhase() == 3 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// The reactions

void CrowdAmbience(void)
{
    if (CrowdInPractice())
        return;
    S_GameAudioState* psState = GameAudioGetState();
    const float fTimer = GameAudioRun()->fAmbienceTimer;
    // A new spread is drawn at each call, so the gap is not fixed in advance: up to 25 seconds
    // nothing plays, at 30 a draw under 5 plays, and past 35 the next call does. Frequent calls
    // therefore lean towards the shorter gaps.
    if (fTimer - psState->fLastAmbience <= kAmbienceGap + AudioRandomFloat(0.0f, kAmbienceSpread))
        return;
    static const int kaiMorning[] = {82, 83, 84, 102, 104, 105};
    static const int kaiLate[] = {92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 104, 105};
    static const int kaiAfternoon[] = {85, 86, 87, 88, 89, 90, 91, 102, 104, 105};
    static const int kaiEarly[] = {82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 102, 104, 105};
    const CRICKETMATCH* pMatch = MatchGetRecord();
    int iId;
    // Without a limit the lunch and tea flags choose the list, lunch being tested first; with one,
    // the parity of the innings does.
    if (!CrowdLimited()) {
        if (!pMatch->m_ucLunchTaken)
            iId = Pick(kaiMorning);
        else if (pMatch->m_ucTeaTaken)
            iId = Pick(kaiLate);
        else
            iId = Pick(kaiAfternoon);
    } else {
        iId = (MatchCurrentInnings(pMatch) & 1) != 0 ? Pick(kaiLate) : Pick(kaiEarly);
    }
    CrowdCrowd(iId);
    psState->fLastAmbience = fTimer;
}

void CrowdReactAwayBats(int iEvent)
{
    CrowdReact(iEvent, 0);
}

void CrowdReactHomeBats(int iEvent)
{
    CrowdReact(iEvent, 1);
}

void CrowdRunsAway(void)
{
    if (CrowdInPractice())
        return;
    static const int kaiGood[] = {32, 33};
    static const int kaiFlat[] = {34, 35};
    // Drawn before it is known whether it will be used, so moving it into the branch would change
    // how many random numbers are taken.
    const int a = Pick(kaiGood);
    const int O = Overs(), W = Wickets(), RS = RunsSinceReaction(), RW = RunsToWin();
    int iId;
    if (!CrowdLimited()) {
        if (O <= 10 || RS > 60 || O - LastWicketOver() < 6)
            iId = 31;
        else
            iId = RW >= 50 && W < 8 && ContactNot167() ? a : Pick(kaiFlat);
    } else {
        if (RS > 60)
            iId = 31;
        else
            iId = RW > 34 && W < 8 && ContactNot167() ? a : Pick(kaiFlat);
    }
    CrowdCrowd(iId);
    Cheer();
}

void CrowdRunsHome(void)
{
    if (CrowdInPractice())
        return;
    static const int kaiGood[] = {68, 69, 70, 71};
    static const int kaiEarly[] = {72, 73, 74, 75};
    static const int kaiClose[] = {80, 81};
    static const int kaiFlat[] = {76, 77, 78, 79};
    const int a = Pick(kaiGood);
    const int O = Overs(), W = Wickets(), RS = RunsSinceReaction(), RW = RunsToWin();
    const int bLimited = CrowdLimited();
    // With a limit of 50 the early stage is O 0 to 4. Without a limit it lasts to O 10 and comes
    // back for five overs after a wicket.
    const int bEarly = bLimited ? (O < MaxOvers() / 10 || RS > 60) : (O <= 10 || RS > 60 || O - LastWicketOver() <= 5);
    int iId;
    if (bEarly)
        iId = Pick(kaiEarly);
    else if ((RW >= (bLimited ? 40 : 50) || RW <= 20) && W <= 7 && ContactNot167())
        iId = RW > 20 ? a : Pick(kaiClose);
    else
        iId = Pick(kaiFlat);
    CrowdCrowd(iId);
    Cheer();
}

void CrowdFourAway(void)
{
    if (CrowdInPractice())
        return;
    static const int kaiGood[] = {16, 17};
    const int a = Pick(kaiGood);
    const int O = Overs(), W = Wickets(), RS = RunsSinceReaction(), RW = RunsToWin();
    int iId;
    if (!CrowdLimited()) {
        if (O <= 10 || RS > 60 || O - LastWicketOver() <= 5)
            iId = 15;
        else
            iId = (RW >= 50 || RW <= 20) && W <= 7 && ContactNot167() ? a : 18;
    } else {
        if (RS > 60)
            iId = 15;
        else
            iId = RW >= 35 && W <= 7 && ContactNot167() ? a : 18;
    }
    CrowdCrowd(iId);
    Cheer();
}

void CrowdFourHome(void)
{
    if (CrowdInPractice())
        return;
    static const int kaiRoar[] = {54, 55, 56, 57};
    static const int kaiGood[] = {52, 53};
    const int O = Overs(), W = Wickets(), RS = RunsSinceReaction(), RW = RunsToWin();
    int iId;
    if (!CrowdLimited()) {
        if (O <= 10 || RS > 60)
            iId = Pick(kaiRoar);
        else
            iId = (RW <= 20 || RW >= 50) && W <= 7 && ContactNot167() && O - LastWicketOver() > 5 ? Pick(kaiGood) : 58;
    } else {
        if (RS > 60)
            iId = Pick(kaiGood);
        else if (RW < 35 || W > 7 || !ContactNot167())
            iId = 58;
        else
            iId = Pick(kaiRoar);
    }
    CrowdCrowd(iId);
    Cheer();
}

namespace {

void CrowdCatch(int bHome)
{
    const int RS = RunsSinceReaction(), RW = RunsToWin();
    int iId;
    // The runs since the last reaction are tested first, so 31 of them in a limited match give 49
    // or 9 however close the result is.
    if (RS > (CrowdLimited() ? 30 : 50))
        iId = bHome ? 49 : 9;
    else if (RW < 50 || (!CrowdLimited() && BatTeamTrail() < 30))
        iId = bHome ? 42 : 11;
    else
        iId = bHome ? 47 : 10;
    CrowdCrowd(iId);
    Cheer();
}

void CrowdOverEnd(int bHome)
{
    const int PO = RunsInOver(), WV = WicketsThisOver();
    if (PO > 1 && WV == 0)
        return;
    int iId;
    if (RunsSinceReaction() > 30)
        iId = bHome ? 46 : 6;
    else if ((PO < 5 && WV > 0) || RunsToWin() < 50 || (!CrowdLimited() && BatTeamTrail() < 30))
        iId = bHome ? 48 : 7;
    else
        iId = bHome ? 47 : 8;
    CrowdCrowd(iId);
}

void CrowdTeamFifty(int bHome)
{
    const int iNamed = GameAudioGetState()->sNamedTeam;
    // The live score is chosen by sNamedTeam and the earlier one by bHome, so the two must mean
    // the same side. Whole-number division finds the crossing: 48 to 52 goes from 0 to 1 and
    // plays, 52 to 96 stays at 1.
    const int iLive = iNamed == (int)MatchGetRecord()->m_asTeam[0].m_iTeamId ? SideRunsHomeLive() : SideRunsAwayLive();
    const int iBefore = bHome ? SideRunsHome() : SideRunsAway();
    if (iLive / kTeamLandmark <= iBefore / kTeamLandmark)
        return;
    CrowdCrowd(bHome ? 45 : 4);
    Cheer();
}

void CrowdBatsmanMilestone(int bHome)
{
    if (!MatchGetRecord()->m_ucBatTouched)
        return;
    const int b = StrikerInningsRuns();
    // b must be the score before this ball, or the ball's runs are counted twice. A four from 48
    // gives 52 and crosses a fifty; a four from 98 gives 102, which crosses both steps and is
    // taken as the hundred.
    const int c = b + MatchGetBallBatRuns();
    int iId;
    // Needs its own test because 375 is not a multiple of 50: 372 and 376 both divide to 7.
    if (c >= kBatsmanLandmark && b < kBatsmanLandmark)
        iId = 44;
    else if (c / kTeamLandmark > b / kTeamLandmark)
        iId = c / kBatsmanHundred > b / kBatsmanHundred ? (bHome ? 44 : 5) : (bHome ? 41 : 12);
    else
        return;
    CrowdCrowd(iId);
    Cheer();
}

}  // namespace

void CrowdCatchAway(void)
{
    CrowdCatch(0);
}

void CrowdCatchHome(void)
{
    CrowdCatch(1);
}

void CrowdOverEndAway(void)
{
    CrowdOverEnd(0);
}

void CrowdOverEndHome(void)
{
    CrowdOverEnd(1);
}

void CrowdRunUp(void)
{
    if (CrowdInPractice())
        return;
    static const int kaiExcited[] = {115, 116, 117};
    static const int kaiRising[] = {110, 111, 112, 113, 114};
    static const int kaiTense[] = {118, 119, 120};
    const int O = Overs(), W = Wickets(), RS = RunsSinceReaction(), RW = RunsToWin(), WO = LastWicketOver();
    const int bNoBallYet = GameAudioGetState()->ucBallsThisOver == 0;
    int iId = -1;
    if (!CrowdLimited()) {
        if (O == 0 || bNoBallYet || (RW < 40 && W > 5) || (W == 8 && RS < 15))
            iId = Pick(kaiExcited);
        else if (O == 1 || O == 2 || O == WO || (RW < 60 && W > 5) || (RW < 5 && W < 5) || StrikerInningsRuns() == 99)
            iId = Pick(kaiRising);
        else if ((RW <= 24 && W >= 7) || (W == 9 && RS <= 14))
            iId = Pick(kaiTense);
    } else {
        const int RR = SideRunRate();
        // The first test that holds wins. With 30 to win at a rate of 6, and neither a new over
        // nor a recent wicket, the first test wants under 25 and fails, the second allows under
        // 40, and kaiRising plays.
        if (O == 0 || bNoBallYet || (RW < 25 && RR > 5) || (RW < 20 && RR > 4))
            iId = Pick(kaiExcited);
        else if (O == 1 || O == WO || (RW < 40 && RR > 5) || (RW < 25 && RR > 4))
            iId = Pick(kaiRising);
        else if (RW <= 14 && RR >= 6)
            iId = Pick(kaiTense);
    }
    if (iId >= 0)
        CrowdCrowd(iId);
}

void CrowdTeamFiftyHome(void)
{
    CrowdTeamFifty(1);
}

void CrowdTeamFiftyAway(void)
{
    CrowdTeamFifty(0);
}

void CrowdBatsmanMilestoneHome(void)
{
    CrowdBatsmanMilestone(1);
}

void CrowdBatsmanMilestoneAway(void)
{
    CrowdBatsmanMilestone(0);
}

void CrowdBatsmanLeaves(void)
{
    const S_CutSceneInfo* psInfo = CutSceneGetInfo();
    const CRICKETPLAYER* pOut = psInfo != NULL ? psInfo->pOut : NULL;
    const int r = pOut != NULL ? (int)PlayerFieldGet(pOut, matchfield::kRuns) : 0;
    const int bHome = AudioHomeBats();
    int iId;
    if (r <= 14)
        iId = bHome ? 46 : 33;
    else if (r <= 39)
        iId = bHome ? 42 : 9;
    else if (r <= 79)
        iId = bHome ? 48 : 4;
    else
        iId = bHome ? 45 : 12;
    CrowdCrowd(iId);
    Cheer();
}

void CrowdReturnRuns(void)
{
    CrowdCrowd(AudioHomeBats() ? 69 : 31);
}

void CrowdNearMiss(void)
{
    static const int kaiHome[] = {62, 63};
    CrowdCrowd(AudioHomeBats() ? Pick(kaiHome) : 25);
}

void CrowdPlayAndMiss(void)
{
    // Noted ahead of the practice test, so the shot is stored even when the crowd stays silent.
    GameAudioSetLastShot(CrowdStrikerShot());
    if (CrowdInPractice())
        return;
    const int O = Overs(), WO = LastWicketOver();
    if (AudioHomeBats()) {
        static const int kaiGasp[] = {62, 63};
        if (O == WO)
            CrowdCrowd(Pick(kaiGasp));
        return;
    }
    static const int kaiOoh[] = {22, 23};
    static const int kaiQuiet[] = {24, 25};
    // Without a limit, bBusy already means more than five overs since the last wicket, so O == WO
    // cannot hold and 26 is heard only in limited matches.
    const int bBusy = CrowdLimited() ? O > 0 : O > 10 && O - WO > 5;
    CrowdCrowd(bBusy ? (O == WO ? 26 : Pick(kaiOoh)) : Pick(kaiQuiet));
}

// ---------------------------------------------------------------------------------------
// Contact effects

int ContactEffectForShot(void)
{
    // The shot noted earlier is preferred, and one looked up here is noted in turn, so repeated
    // calls work from the same shot until another is set.
    const S_BatsmanShot* psShot = GameAudioRun()->psLastShot;
    if (psShot == NULL) {
        psShot = CrowdStrikerShot();
        if (psShot == NULL)
            return kPlainContactEffect;
        GameAudioSetLastShot(psShot);
    }
    const int t = BatsmanShotGetType(psShot);
    const int iPhase = StrikerSwingPhase();
    static const int kaiEdges[] = {140, 141, 142, 143, 144, 145};
    if (Edged())
        return Pick(kaiEdges);
    if (t == 17 || t == 18) {
        static const int kaiSpin[] = {134, 138};
        static const int kaiPace[] = {135, 136, 137, 139};
        return AudioBowlerIsSpinner() ? Pick(kaiSpin) : Pick(kaiPace);
    }
    static const int kaiSweep[] = {165, 162};
    // Type 1 at phase 3 is the one way to kPulledHomeEffect, six or not; ContactNot167 rests on
    // those two cases.
    if (iPhase == 3) {
        if (ShotIsSix()) {
            static const int kaiLofted[] = {131, 132};
            switch (t) {
            case 1: return kPulledHomeEffect;
            case 2: case 9: case 10: case 22: return 132;
            case 5: return 131;
            case 7: case 8: case 11: case 12: case 13: return Pick(kaiLofted);
            case 14: return Pick(kaiSweep);
            default: return kPlainContactEffect;
            }
        }
        static const int kaiDrive[] = {160, 166};
        static const int kaiCut[] = {161, 164};
        switch (t) {
        case 1: return kPulledHomeEffect;
        case 2: case 5: case 6: case 22: return 168;
        case 7: case 8: case 9: case 10: return Pick(kaiDrive);
        case 11: case 12: case 13: return Pick(kaiCut);
        case 14: return Pick(kaiSweep);
        case 15: case 16: return 158;
        default: return kPlainContactEffect;
        }
    }
    static const int kaiBlock[] = {152, 153};
    static const int kaiPush[] = {150, 151, 154};
    static const int kaiMistimed[] = {169, 170, 171, 172, 173};
    switch (t) {
    case 1: case 2: case 4: case 22: return Pick(kaiBlock);
    case 5: case 6: return 159;
    case 7: case 8: case 9: case 10: case 11: case 12: case 13: return Pick(kaiPush);
    case 14: return 195;
    default:
        // Reached by types without a case above. Phases 1 and 5 draw from kaiMistimed, but types
        // 15 and 16 stay plain even then.
        if ((iPhase != 1 && iPhase != 5) || t == 15 || t == 16)
            return kPlainContactEffect;
        return Pick(kaiMistimed);
    }
}

void GameAudioBallContact(int iCapsuleId)
{
    GameAudioRun()->bBodyHit = 1;
    int iId;
    switch (iCapsuleId) {
    case 1: {
        static const int kaiEdges[] = {140, 141, 142, 143, 144, 145};
        iId = Pick(kaiEdges);
        break;
    }
    case 9: iId = 183; break;
    case 10: iId = 149; break;
    default: {
        static const int kaiBody[] = {183, 184};
        // A no-ball is fixed at 184; otherwise either sound may come.
        iId = NoBall() ? 184 : Pick(kaiBody);
        break;
    }
    }
    SoundPlaySFX(iId, 0, 0);
    if (Bouncer() && FastBowler())
        GameAudioSpeakTimes(SPEECH_BOUNCER, 2);
}
