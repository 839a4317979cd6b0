// The commentary's rules: the rules file "Sound\\commentary_pc.bin" (900 rules of 216 bytes,
// each naming up to 16 conditions), its loader, and the table of the 175 named predicates
// the conditions bind to. The rules are loaded and bound; nothing in the game evaluates
// them yet.
#include <cstring>

#include "lib/sound/sound_local.h"
#include <cstdio>

#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// The predicate table, in the order the rules file's condition indices count.
const S_ConditionPredicate kasPredicates[kConditionTableRows] = {
    {"ChoseToBat", ChoseToBat},
    {"PitchType", PitchType},
    {"Weather", Weather},
    {"Temperature", Temperature},
    {"MatchBreakStage", MatchBreakStage},
    {"TeamScore", TeamScore},
    {"ShotType", ShotType},
    {"GetBowlerType", GetBowlerType},
    {"FirstBallOfOver", FirstBallOfOver},
    {"LastOverOfDay", LastOverOfDay},
    {"BowlerType", GetBowlerType},
    {"LastOverBeforeTea", LastOverBeforeTea},
    {"LastOverOfSession", LastOverOfSession},
    {"LastOverOfMorning", LastOverOfMorning},
    {"LastBallOfInnings", LastBallOfInnings},
    {"FinalSpellBall", FinalSpellBall},
    {"FoursInInnings", FoursInInnings},
    {"FoursInOver", FoursInOver},
    {"LastOverForBowler", LastOverForBowler},
    {"VeryFirstBall", VeryFirstBall},
    {"FirstOverOfDay", FirstOverOfDay},
    {"OversBowled", OversBowled},
    {"NoBall", NoBall},
    {"WideBall", WideBall},
    {"BowledWide", WideBall},
    {"OverPitched", NoBall},
    {"BallMovingFast", BallMovingFast},
    {"CurrentTeamLosing", CurrentTeamLosing},
    {"FirstOverOfInnings", FirstOverOfInnings},
    {"NewSpell", NewSpell},
    {"ShortPitched", ShortPitched},
    {"BallRolling", BallRolling},
    {"BallInAir", BallInAir},
    {"CurrentTeamInnings", CurrentTeamInnings},
    {"CurrentTeamWinning", CurrentTeamWinning},
    {"Runs", Runs},
    {"BatsmanNumber", BatsmanNumber},
    {"FirstBallToBatsman", FirstBallToBatsman},
    {"Wicket", Wicket},
    {"LBW", LBW},
    {"Dolly", Dolly},
    {"DivingCatch", DivingCatch},
    {"Skier", Skier},
    {"NoShot", NoShot},
    {"FourBye", FourBye},
    {"NumWides", NumWides},
    {"NumExtras", NumExtras},
    {"OutCaught", OutCaught},
    {"BatHome", BatHome},
    {"PickedUp", PickedUp},
    {"BallDeep", BallDeep},
    {"TestMatch", TestMatchPredicate},
    {"SixesInOver", SixesInOver},
    {"International", International},
    {"HitWithBall", HitWithBall},
    {"Ducked", Ducked},
    {"DodgedBouncer", DodgedBouncer},
    {"Boundaries", Boundaries},
    {"FirstRuns", FirstRuns},
    {"RunsPrev", RunsPrev},
    {"HatTrickBall", HatTrickBall},
    {"RunsPossible", RunsPossible},
    {"NotOut", NotOut},
    {"Over", Over},
    {"RequiredRunRate", RequiredRunRate},
    {"BoundariesInOver", BoundariesInOver},
    {"FirstBatTeam", FirstBatTeam},
    {"BatTeamLead", BatTeamLead},
    {"BatTeamTrail", BatTeamTrail},
    {"RunsScored", RunsScored},
    {"MatchTied", MatchTied},
    {"ScoreDiff", ScoreDiff},
    {"RunsInOver", RunsInOverPredicate},
    {"OversPercentage", OversPercentage},
    {"RunRate", RunRate},
    {"BowlerWickets", BowlerWickets},
    {"ScorePrev", ScorePrev},
    {"PrevScoreDiff", PrevScoreDiff},
    {"RunsToWin", RunsToWinPredicate},
    {"NextBatsmanNumber", NextBatsmanNumber},
    {"LeftHandedBatsman", LeftHandedBatsman},
    {"Edged", Edged},
    {"CaughtBy", CaughtBy},
    {"TournamentType", TournamentType},
    {"TournamentSubType", TournamentSubType},
    {"OpeningBatsmen", OpeningBatsmen},
    {"MiddleOrder", MiddleOrder},
    {"LowerOrder", LowerOrder},
    {"TailEnders", TailEnders},
    {"OpeningBowlers", OpeningBowlers},
    {"WicketsTaken", BowlerWickets},
    {"Centuries", Centuries},
    {"BatsmanFirstInningsRuns", BatsmanFirstInningsRuns},
    {"MaxOvers", MaxOvers},
    {"PoorInnings", PoorInnings},
    {"GoodInnings", GoodInnings},
    {"TournamentPerformance", TournamentPerformance},
    {"FavouriteShot", FavouriteShot},
    {"MissedLBW", MissedLBW},
    {"MissedBall", EmptyPredicate},
    {"BowledStraight", EmptyPredicate},
    {"Yorker", Yorker},
    {"SpinBowler", SpinBowler},
    {"BallRuns", BallRuns},
    {"BatsmanOvers", BatsmanOvers},
    {"OtherScore", OtherScore},
    {"HitToFieldPos", HitToFieldPos},
    {"TeamRunsInOver", TeamRunsInOver},
    {"AllottedOvers", AllottedOvers},
    {"OversLeftForBowler", OversLeftForBowler},
    {"CloseToLine", EmptyPredicate},
    {"PartnershipMilestone", PartnershipMilestone},
    {"PartnershipTotal", PartnershipTotal},
    {"BallDist", BallDist},
    {"Boundary", Boundary},
    {"BallSide", BallSide},
    {"FieldingChange", FieldingChange},
    {"BallSpeed", BallSpeed},
    {"HatTrick", HatTrick},
    {"PassedFollowOn", PassedFollowOn},
    {"BatTeamPrevLead", BatTeamPrevLead},
    {"LastInnings", LastInnings},
    {"LastOverOfInnings", LastOverOfInnings},
    {"RunPerBall", RunPerBall},
    {"ShotIsSix", ShotIsSix},
    {"CloseToStumps", CloseToStumps},
    {"RunRateMeetsTarget", RunRateMeetsTarget},
    {"RunsSoFarInOver", RunsSoFarInOver},
    {"BallGoingToLand", BallGoingToLand},
    {"NeedThirdUmp", NeedThirdUmp},
    {"RunsForOutBatsman", RunsForOutBatsman},
    {"BatsmanOutFirstBall", BatsmanOutFirstBall},
    {"BatsmenAreSafe", BatsmenAreSafe},
    {"StumpedByKeeper", StumpedByKeeper},
    {"BowlSide", BowlSide},
    {"ShotIsPush", ShotIsPush},
    {"ShotIsAdvance", ShotIsAdvance},
    {"SpellLength", SpellLength},
    {"FastBowler", FastBowler},
    {"Bouncer", Bouncer},
    {"FirstRunsOfDay", FirstRunsOfDay},
    {"FirstBoundaryOfInnings", FirstBoundaryOfInnings},
    {"PrevWicket", PrevWicket},
    {"LastDay", LastDay},
    {"WereRunsScored", WereRunsScored},
    {"WicketFell", WicketFell},
    {"BallWasHit", BallWasHit},
    {"BowlRound", BowlRound},
    {"BowlersUsed", BowlersUsed},
    {"AllOut", AllOut},
    {"GoingToBeCaught", GoingToBeCaught},
    {"BallGoing", BallGoing},
    {"BallsForOutBatsman", BallsForOutBatsman},
    {"OutOfBounds", OutOfBounds},
    {"TeamScoreRT", TeamScore},
    {"RunRateDifference", RunRateDifference},
    {"GamesPlayed", GamesPlayed},
    {"Season", Season},
    {"Tourney", Tourney},
    {"PrevWicketsForBowler", PrevWicketsForBowler},
    {"PrevOversBowled", PrevOversBowled},
    {"CenturiesThisInnings", CenturiesThisInnings},
    {"OversLeft", OversLeft},
    {"OpenersGone", OpenersGone},
    {"DistToPickup", DistToPickup},
    {"BallBounced", BallBounced},
    {"TeamLandmark", TeamLandmark},
    {"MatchDrawn", MatchDrawn},
    {"NotOtherLandmark", NotOtherLandmark},
    {"EndOfDay", EndOfDay},
    {"WonMatchBy", WonMatchBy},
    {"NewDay", NewDay},
    {"FirstBowlChange", FirstBowlChange},
    {"NightMatch", NightMatch},
    {"ScoreDiffEndOfMatch", PrevScoreDiff},
    {"END_OF_DATA", NULL},
};

S_CommentaryRule s_asRules[kCommentaryRuleCount];
// The bound predicate of each condition. The file's four-byte slot cannot hold a pointer on
// our builds, so the binding lives here beside the rules, which keep the file's bytes.
ConditionPredicateFn s_apfnBound[kCommentaryRuleCount][kRuleConditionCount];

}  // namespace

static_assert(sizeof(kasPredicates) / sizeof(kasPredicates[0]) == kConditionTableRows);

const S_ConditionPredicate* ConditionPredicateTable(void)
{
    return kasPredicates;
}

ConditionPredicateFn ConditionHandlerByIndex(uint8_t ucIndex)
{
    if (ucIndex > kConditionLastNamed)
        return NULL;
    return kasPredicates[ucIndex].pfnPredicate;
}

const S_CommentaryRule* CommentaryRules(void)
{
    return s_asRules;
}

ConditionPredicateFn CommentaryRuleCondition(int iRule, int iCondition)
{
    if (iRule < 0 || iRule >= kCommentaryRuleCount || iCondition < 0 || iCondition >= kRuleConditionCount)
        return NULL;
    return s_apfnBound[iRule][iCondition];
}

void CommentaryRulesBind(void)
{
    memset(s_apfnBound, 0, sizeof(s_apfnBound));
    for (int iRule = 0; iRule < kCommentaryRuleCount; ++iRule) {
        const S_CommentaryRule& sRule = s_asRules[iRule];
        int iCount = sRule.ucConditionCount;
        if (iCount > kRuleConditionCount)
            iCount = kRuleConditionCount;
        for (int i = 0; i < iCount; ++i)
            s_apfnBound[iRule][i] = ConditionHandlerByIndex(sRule.asCondition[i].ucConditionIndex);
    }
}

int CommentaryRulesRead(const void* pBytes, size_t uBytes)
{
    memset(s_asRules, 0, sizeof(s_asRules));
    if (pBytes != NULL) {
        if (uBytes > sizeof(s_asRules))
            uBytes = sizeof(s_asRules);
        memcpy(s_asRules, pBytes, uBytes);
    }
    CommentaryRulesBind();
    return (int)(pBytes != NULL ? uBytes : 0);
}

void GameAudioLoadCommentaryRules(void)
{
    memset(s_asRules, 0, sizeof(s_asRules));
    memset(s_apfnBound, 0, sizeof(s_apfnBound));
    const char* szPath = PACK_DATA_ROOT "\\" COMMENTARY_RULES_FILE;
    S_HpfFile* psFile = hpf_open(szPath, "rb");
    if (psFile == NULL) {
        LogPrintf("(GameAudioLoadCommentaryRules) : %s not found : no commentary rules\n", szPath);
        return;
    }
    const size_t uRead = hpf_read(s_asRules, 1, sizeof(s_asRules), psFile);
    hpf_close(psFile);
    if (uRead < sizeof(s_asRules))
        LogPrintf("(GameAudioLoadCommentaryRules) : %s : %u of %u bytes\n", szPath, (unsigned)uRead,
                  (unsigned)sizeof(s_asRules));
    CommentaryRulesBind();
}
