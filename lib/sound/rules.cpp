// The commentary's rules: the rules file "Sound\\commentary_pc.bin" (900 rules of 216 bytes,
// each naming up to 16 conditions), its loader, and the table of the 175 named predicates
// the conditions bind to. The rules are loaded and bound; nothing in the game evaluates
// them yet.
#include <cstdio>
#include <cstring>

#include "lib/sound/predicate_names.h"
#include "lib/sound/sound_local.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// The predicate table, in the order the rules file's condition indices count.
const S_ConditionPredicate kasPredicates[kConditionTableRows] = {
    {kaszConditionNames[0], ChoseToBat},
    {kaszConditionNames[1], PitchType},
    {kaszConditionNames[2], Weather},
    {kaszConditionNames[3], Temperature},
    {kaszConditionNames[4], MatchBreakStage},
    {kaszConditionNames[5], TeamScore},
    {kaszConditionNames[6], ShotType},
    {kaszConditionNames[7], GetBowlerType},
    {kaszConditionNames[8], FirstBallOfOver},
    {kaszConditionNames[9], LastOverOfDay},
    {kaszConditionNames[10], GetBowlerType},
    {kaszConditionNames[11], LastOverBeforeTea},
    {kaszConditionNames[12], LastOverOfSession},
    {kaszConditionNames[13], LastOverOfMorning},
    {kaszConditionNames[14], LastBallOfInnings},
    {kaszConditionNames[15], FinalSpellBall},
    {kaszConditionNames[16], FoursInInnings},
    {kaszConditionNames[17], FoursInOver},
    {kaszConditionNames[18], LastOverForBowler},
    {kaszConditionNames[19], VeryFirstBall},
    {kaszConditionNames[20], FirstOverOfDay},
    {kaszConditionNames[21], OversBowled},
    {kaszConditionNames[22], NoBall},
    {kaszConditionNames[23], WideBall},
    {kaszConditionNames[24], WideBall},
    {kaszConditionNames[25], NoBall},
    {kaszConditionNames[26], BallMovingFast},
    {kaszConditionNames[27], CurrentTeamLosing},
    {kaszConditionNames[28], FirstOverOfInnings},
    {kaszConditionNames[29], NewSpell},
    {kaszConditionNames[30], ShortPitched},
    {kaszConditionNames[31], BallRolling},
    {kaszConditionNames[32], BallInAir},
    {kaszConditionNames[33], CurrentTeamInnings},
    {kaszConditionNames[34], CurrentTeamWinning},
    {kaszConditionNames[35], Runs},
    {kaszConditionNames[36], BatsmanNumber},
    {kaszConditionNames[37], FirstBallToBatsman},
    {kaszConditionNames[38], Wicket},
    {kaszConditionNames[39], LBW},
    {kaszConditionNames[40], Dolly},
    {kaszConditionNames[41], DivingCatch},
    {kaszConditionNames[42], Skier},
    {kaszConditionNames[43], NoShot},
    {kaszConditionNames[44], FourBye},
    {kaszConditionNames[45], NumWides},
    {kaszConditionNames[46], NumExtras},
    {kaszConditionNames[47], OutCaught},
    {kaszConditionNames[48], BatHome},
    {kaszConditionNames[49], PickedUp},
    {kaszConditionNames[50], BallDeep},
    {kaszConditionNames[51], TestMatchPredicate},
    {kaszConditionNames[52], SixesInOver},
    {kaszConditionNames[53], International},
    {kaszConditionNames[54], HitWithBall},
    {kaszConditionNames[55], Ducked},
    {kaszConditionNames[56], DodgedBouncer},
    {kaszConditionNames[57], Boundaries},
    {kaszConditionNames[58], FirstRuns},
    {kaszConditionNames[59], RunsPrev},
    {kaszConditionNames[60], HatTrickBall},
    {kaszConditionNames[61], RunsPossible},
    {kaszConditionNames[62], NotOut},
    {kaszConditionNames[63], Over},
    {kaszConditionNames[64], RequiredRunRate},
    {kaszConditionNames[65], BoundariesInOver},
    {kaszConditionNames[66], FirstBatTeam},
    {kaszConditionNames[67], BatTeamLead},
    {kaszConditionNames[68], BatTeamTrail},
    {kaszConditionNames[69], RunsScored},
    {kaszConditionNames[70], MatchTied},
    {kaszConditionNames[71], ScoreDiff},
    {kaszConditionNames[72], RunsInOverPredicate},
    {kaszConditionNames[73], OversPercentage},
    {kaszConditionNames[74], RunRate},
    {kaszConditionNames[75], BowlerWickets},
    {kaszConditionNames[76], ScorePrev},
    {kaszConditionNames[77], PrevScoreDiff},
    {kaszConditionNames[78], RunsToWinPredicate},
    {kaszConditionNames[79], NextBatsmanNumber},
    {kaszConditionNames[80], LeftHandedBatsman},
    {kaszConditionNames[81], Edged},
    {kaszConditionNames[82], CaughtBy},
    {kaszConditionNames[83], TournamentType},
    {kaszConditionNames[84], TournamentSubType},
    {kaszConditionNames[85], OpeningBatsmen},
    {kaszConditionNames[86], MiddleOrder},
    {kaszConditionNames[87], LowerOrder},
    {kaszConditionNames[88], TailEnders},
    {kaszConditionNames[89], OpeningBowlers},
    {kaszConditionNames[90], BowlerWickets},
    {kaszConditionNames[91], Centuries},
    {kaszConditionNames[92], BatsmanFirstInningsRuns},
    {kaszConditionNames[93], MaxOvers},
    {kaszConditionNames[94], PoorInnings},
    {kaszConditionNames[95], GoodInnings},
    {kaszConditionNames[96], TournamentPerformance},
    {kaszConditionNames[97], FavouriteShot},
    {kaszConditionNames[98], MissedLBW},
    {kaszConditionNames[99], EmptyPredicate},
    {kaszConditionNames[100], EmptyPredicate},
    {kaszConditionNames[101], Yorker},
    {kaszConditionNames[102], SpinBowler},
    {kaszConditionNames[103], BallRuns},
    {kaszConditionNames[104], BatsmanOvers},
    {kaszConditionNames[105], OtherScore},
    {kaszConditionNames[106], HitToFieldPos},
    {kaszConditionNames[107], TeamRunsInOver},
    {kaszConditionNames[108], AllottedOvers},
    {kaszConditionNames[109], OversLeftForBowler},
    {kaszConditionNames[110], EmptyPredicate},
    {kaszConditionNames[111], PartnershipMilestone},
    {kaszConditionNames[112], PartnershipTotal},
    {kaszConditionNames[113], BallDist},
    {kaszConditionNames[114], Boundary},
    {kaszConditionNames[115], BallSide},
    {kaszConditionNames[116], FieldingChange},
    {kaszConditionNames[117], BallSpeed},
    {kaszConditionNames[118], HatTrick},
    {kaszConditionNames[119], PassedFollowOn},
    {kaszConditionNames[120], BatTeamPrevLead},
    {kaszConditionNames[121], LastInnings},
    {kaszConditionNames[122], LastOverOfInnings},
    {kaszConditionNames[123], RunPerBall},
    {kaszConditionNames[124], ShotIsSix},
    {kaszConditionNames[125], CloseToStumps},
    {kaszConditionNames[126], RunRateMeetsTarget},
    {kaszConditionNames[127], RunsSoFarInOver},
    {kaszConditionNames[128], BallGoingToLand},
    {kaszConditionNames[129], NeedThirdUmp},
    {kaszConditionNames[130], RunsForOutBatsman},
    {kaszConditionNames[131], BatsmanOutFirstBall},
    {kaszConditionNames[132], BatsmenAreSafe},
    {kaszConditionNames[133], StumpedByKeeper},
    {kaszConditionNames[134], BowlSide},
    {kaszConditionNames[135], ShotIsPush},
    {kaszConditionNames[136], ShotIsAdvance},
    {kaszConditionNames[137], SpellLength},
    {kaszConditionNames[138], FastBowler},
    {kaszConditionNames[139], Bouncer},
    {kaszConditionNames[140], FirstRunsOfDay},
    {kaszConditionNames[141], FirstBoundaryOfInnings},
    {kaszConditionNames[142], PrevWicket},
    {kaszConditionNames[143], LastDay},
    {kaszConditionNames[144], WereRunsScored},
    {kaszConditionNames[145], WicketFell},
    {kaszConditionNames[146], BallWasHit},
    {kaszConditionNames[147], BowlRound},
    {kaszConditionNames[148], BowlersUsed},
    {kaszConditionNames[149], AllOut},
    {kaszConditionNames[150], GoingToBeCaught},
    {kaszConditionNames[151], BallGoing},
    {kaszConditionNames[152], BallsForOutBatsman},
    {kaszConditionNames[153], OutOfBounds},
    {kaszConditionNames[154], TeamScore},
    {kaszConditionNames[155], RunRateDifference},
    {kaszConditionNames[156], GamesPlayed},
    {kaszConditionNames[157], Season},
    {kaszConditionNames[158], Tourney},
    {kaszConditionNames[159], PrevWicketsForBowler},
    {kaszConditionNames[160], PrevOversBowled},
    {kaszConditionNames[161], CenturiesThisInnings},
    {kaszConditionNames[162], OversLeft},
    {kaszConditionNames[163], OpenersGone},
    {kaszConditionNames[164], DistToPickup},
    {kaszConditionNames[165], BallBounced},
    {kaszConditionNames[166], TeamLandmark},
    {kaszConditionNames[167], MatchDrawn},
    {kaszConditionNames[168], NotOtherLandmark},
    {kaszConditionNames[169], EndOfDay},
    {kaszConditionNames[170], WonMatchBy},
    {kaszConditionNames[171], NewDay},
    {kaszConditionNames[172], FirstBowlChange},
    {kaszConditionNames[173], NightMatch},
    {kaszConditionNames[174], PrevScoreDiff},
    {kaszConditionNames[175], NULL},
};

// Both loaders copy file bytes straight into this array with no parsing, so the layout of
// S_CommentaryRule has to match the file's record exactly: 900 records of 216 bytes make 194400
// bytes. Static storage starts out zeroed, so before any load each rule has a condition count of
// 0.
S_CommentaryRule s_asRules[kCommentaryRuleCount];
// The bound predicate of each condition. The file's four-byte slot cannot hold a pointer on
// our builds, so the binding lives here beside the rules, which keep the file's bytes.
ConditionPredicateFn s_apfnBound[kCommentaryRuleCount][kRuleConditionCount];

}  // namespace

// A row's position is its condition index, so the array length and the constant used to describe
// it have to agree.
static_assert(sizeof(kasPredicates) / sizeof(kasPredicates[0]) == kConditionTableRows);

// Hands out all kConditionTableRows rows, including the last one (row 175), whose predicate is
// NULL, so code that walks the table must test the pointer before calling it. A predicate does not
// identify its row: rows 7 and 10 both hold GetBowlerType, and rows 22 and 25 both hold NoBall.
const S_ConditionPredicate* ConditionPredicateTable(void)
{
    return kasPredicates;
}

// Turns a condition index from the rules file into its predicate by direct lookup. NULL means that
// the index has no predicate to bind, and CommentaryRulesBind stores that result as it is.
ConditionPredicateFn ConditionHandlerByIndex(uint8_t ucIndex)
{
    // The index is a raw byte from the file and can be as high as 255, while the table ends at row
    // 175. Without this test a larger value would read past the array.
    if (ucIndex > kConditionLastNamed)
        return NULL;
    return kasPredicates[ucIndex].pfnPredicate;
}

// The array is static, so the pointer stays valid for the whole run, but a later load rewrites the
// rules behind it. It is never NULL, even when no file was found; the rules are then all zero.
const S_CommentaryRule* CommentaryRules(void)
{
    return s_asRules;
}

// Looks up the binding made by CommentaryRulesBind. NULL covers several cases that the caller
// cannot tell apart: a rule or condition number out of range, a slot beyond the rule's condition
// count, or a condition index without a predicate.
ConditionPredicateFn CommentaryRuleCondition(int iRule, int iCondition)
{
    // Both numbers are signed, so negative values have to be refused as well as those past the
    // end.
    if (iRule < 0 || iRule >= kCommentaryRuleCount || iCondition < 0 || iCondition >= kRuleConditionCount)
        return NULL;
    return s_apfnBound[iRule][iCondition];
}

// Rebuilds the whole binding table from the rules now in s_asRules. It must run after any change
// to them, or CommentaryRuleCondition keeps answering for the old rules.
void CommentaryRulesBind(void)
{
    // The loop below writes only the slots that a rule uses. Clearing first keeps a rule that went
    // from 5 conditions to 2 from holding on to its old predicates in slots 2 to 4.
    memset(s_apfnBound, 0, sizeof(s_apfnBound));
    for (int iRule = 0; iRule < kCommentaryRuleCount; ++iRule) {
        const S_CommentaryRule& sRule = s_asRules[iRule];
        int iCount = sRule.ucConditionCount;
        // The count comes from the file unchecked. A value of 20 is cut to 16 here, since going on
        // would run past both the rule's condition array and its row of bindings.
        if (iCount > kRuleConditionCount)
            iCount = kRuleConditionCount;
        // Index 0 is a real condition (ChoseToBat), so a zeroed slot cannot be recognised by its
        // index. The count alone decides which slots are in use, and a zeroed rule binds nothing.
        for (int i = 0; i < iCount; ++i)
            s_apfnBound[iRule][i] = ConditionHandlerByIndex(sRule.asCondition[i].ucConditionIndex);
    }
}

// Loads the rules from memory instead of from the pack and returns the number of bytes taken. A
// NULL buffer empties the rules and their bindings and returns 0. The source must not be s_asRules
// itself, because that is cleared before the copy.
int CommentaryRulesRead(const void* pBytes, size_t uBytes)
{
    // A short buffer then leaves zeros after its end, not remains of the previous rules. With 1000
    // bytes, four rules arrive whole (864 bytes), the fifth gets its first 136 bytes, and the rest
    // have no conditions.
    memset(s_asRules, 0, sizeof(s_asRules));
    if (pBytes != NULL) {
        // Bytes beyond the rule array are ignored: a buffer of 200000 bytes is cut to 194400,
        // which is also the value returned.
        if (uBytes > sizeof(s_asRules))
            uBytes = sizeof(s_asRules);
        memcpy(s_asRules, pBytes, uBytes);
    }
    // Runs for a NULL buffer too, so that bindings from an earlier load are dropped along with
    // their rules.
    CommentaryRulesBind();
    return (int)(pBytes != NULL ? uBytes : 0);
}

// Loads the rules from the pack and binds them. It returns nothing: failure shows only in the log
// and in rules that stay empty, so the caller carries on either way.
void GameAudioLoadCommentaryRules(void)
{
    // Both tables are cleared before the file is opened because the early return below skips
    // CommentaryRulesBind. A missing file therefore leaves no rules and no bindings, even after an
    // earlier successful load.
    memset(s_asRules, 0, sizeof(s_asRules));
    memset(s_apfnBound, 0, sizeof(s_apfnBound));
    const char* szPath = PACK_DATA_ROOT "\\" COMMENTARY_RULES_FILE;
    S_HpfFile* psFile = hpf_open(szPath, "rb");
    if (psFile == NULL) {
        LogPrintf("(GameAudioLoadCommentaryRules) : %s not found : no commentary rules\n", szPath);
        return;
    }
    // With an element size of 1 the result counts bytes, which is what the comparison with
    // sizeof(s_asRules) needs.
    const size_t uRead = hpf_read(s_asRules, 1, sizeof(s_asRules), psFile);
    hpf_close(psFile);
    // A short file is reported but not rejected. The rules that did arrive are kept and bound, and
    // those after them stay zero from the clearing above.
    if (uRead < sizeof(s_asRules))
        LogPrintf("(GameAudioLoadCommentaryRules) : %s : %u of %u bytes\n", szPath, (unsigned)uRead,
                  (unsigned)sizeof(s_asRules));
    // Has to follow the read, since it takes the condition counts and indices from the rules just
    // loaded.
    CommentaryRulesBind();
}
