// The ball-event record and the bowler's reaction. Batting, fielding and umpiring note
// what happened to the live ball; once a frame the outcome is chosen from those notes in a
// fixed order of precedence and the bowler reacts. Outcomes 1 to 5 are final for the ball
// (word 0 is set); 6 to 9 only clear the notes that raised them, so several of them can
// play one after another.
#include <cstring>

#include "lib/bowler/bowler.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"

namespace {

S_BallEvents s_sEvents;

// Animation numbers of the scene's animation table.
constexpr int kAnimIdle = 9;
constexpr int kAnimReactionEnd = 27;
constexpr int kAnimFollowReturn = 193;
constexpr int kAnimFollowReturnCaught = 196;

// Item flags of the animation controller.
constexpr int kBalleventsAnimFlagPlay = 0x0004;
constexpr int kBalleventsAnimFlagMirror = 0x0800;
// How long the first reaction animation blends in when it cuts into the current one.
constexpr float kReactionBlendS = 0.2f;

void SetWord(int iWord, int iValue)
{
    s_sEvents.aiWord[iWord] = iValue;
}

int Word(int iWord)
{
    return s_sEvents.aiWord[iWord];
}

void Add(S_BowlerReaction* psOut, int iAnim)
{
    if (psOut->iCount < kReactionMaxAnims)
        psOut->aiAnims[psOut->iCount++] = iAnim;
}

int EvenChance(int iChoices)
{
    return RandomInt(0, iChoices - 1);
}

void ChooseSpinReaction(int iOutcome, S_BowlerReaction* psOut)
{
    switch (iOutcome) {
    case REACTION_LBW: {
        static const int s_aiPairs[3][2] = {{219, 2}, {220, 14}, {221, 14}};
        const int* piPair = s_aiPairs[EvenChance(3)];
        Add(psOut, piPair[0]);
        Add(psOut, piPair[1]);
        break;
    }
    case REACTION_FIELD_BOUNCE:
    case REACTION_NEAR_MISS:
    case REACTION_THROW:
        Add(psOut, EvenChance(2) == 0 ? 215 : 216);
        break;
    case REACTION_LBW_NOT_OUT:
        Add(psOut, EvenChance(2) == 0 ? 217 : 218);
        break;
    case REACTION_SLIP_CATCH_OFF_STROKE:
    case REACTION_CAUGHT:
    case REACTION_SLIP_CATCH:
    case REACTION_BOWLED:
        Add(psOut, 223 + EvenChance(4));
        Add(psOut, 3);
        break;
    default:
        break;
    }
}

void ChoosePaceReaction(int iOutcome, S_BowlerReaction* psOut)
{
    psOut->iReturnPoint = kAnimFollowReturn;
    switch (iOutcome) {
    case REACTION_SLIP_CATCH_OFF_STROKE:
        Add(psOut, 197);
        Add(psOut, 14);
        Add(psOut, 15);
        psOut->iReturnPoint = kAnimFollowReturnCaught;
        break;
    case REACTION_LBW:
        Add(psOut, EvenChance(2) == 0 ? 199 : 200);
        Add(psOut, 2);
        break;
    case REACTION_CAUGHT:
    case REACTION_SLIP_CATCH:
    case REACTION_BOWLED: {
        static const int s_aiPairs[3][2] = {{202, 201}, {204, 203}, {205, 206}};
        const int* piPair = s_aiPairs[EvenChance(3)];
        Add(psOut, piPair[0]);
        for (int i = 0; i < 4; ++i)
            Add(psOut, piPair[1]);
        break;
    }
    case REACTION_FIELD_BOUNCE:
        Add(psOut, 209);
        break;
    case REACTION_NEAR_MISS:
    case REACTION_THROW:
        Add(psOut, 210);
        Add(psOut, EvenChance(2) == 0 ? 207 : 208);
        break;
    case REACTION_LBW_NOT_OUT:
        Add(psOut, 198);
        break;
    default:
        break;
    }
}

}  // namespace

void BallEventClearAll(void)
{
    memset(&s_sEvents, 0, sizeof(s_sEvents));
}

const S_BallEvents* BallEventsGet(void)
{
    return &s_sEvents;
}

void BallEventSetReaction(int iValue) { SetWord(BALLEVENT_REACTION, iValue); }
void BallEventSetBeaten(int iValue) { SetWord(BALLEVENT_BEATEN, iValue); }
void BallEventSetStroke(int iValue) { SetWord(BALLEVENT_STROKE, iValue); }
void BallEventSetLbwGiven(int iValue) { SetWord(BALLEVENT_LBW_GIVEN, iValue); }
void BallEventSetLbwNotGiven(int iValue) { SetWord(BALLEVENT_LBW_NOT_GIVEN, iValue); }
void BallEventSetCatch(int iValue) { SetWord(BALLEVENT_CATCH, iValue); }
void BallEventSetSlipCatch(int iValue) { SetWord(BALLEVENT_SLIP_CATCH, iValue); }
void BallEventSetThrowAtStumps(int iValue) { SetWord(BALLEVENT_THROW_AT_STUMPS, iValue); }
void BallEventSetFieldBounce(int iValue) { SetWord(BALLEVENT_FIELD_BOUNCE, iValue); }
void BallEventSetNearStumps(int iValue) { SetWord(BALLEVENT_NEAR_STUMPS, iValue); }

int BallEventGetReaction(void)
{
    return Word(BALLEVENT_REACTION);
}

int BallEventGetReactionFlag(void)
{
    return Word(BALLEVENT_APPEAL_REFUSED);
}

int BowlerChooseReaction(int iType, int iOutcome, int bLeftArm, int bRoundTheWicket,
                         S_BowlerReaction* psOut)
{
    memset(psOut, 0, sizeof(*psOut));
    psOut->iReturnPoint = -1;
    if (iType < 0 || iType >= BOWLER_TYPE_COUNT)
        return 0;
    if (iType <= SLOWLEFTCHINAMEN)
        ChooseSpinReaction(iOutcome, psOut);
    else
        ChoosePaceReaction(iOutcome, psOut);
    if (psOut->iCount == 0) {
        psOut->iReturnPoint = -1;
        return 0;
    }
    // A left-armer's reaction is mirrored; appeals turn towards the umpire, so round the
    // wicket they mirror once more.
    int bMirror = bLeftArm ? 1 : 0;
    if ((iOutcome == REACTION_LBW || iOutcome == REACTION_LBW_NOT_OUT) && bRoundTheWicket)
        bMirror ^= 1;
    psOut->bMirror = bMirror;
    return psOut->iCount;
}

void BowlerPlayReaction(S_GameEngine* psEngine, const S_BowlerReaction* psReaction)
{
    if (psEngine == nullptr || psReaction == nullptr || psReaction->iCount == 0)
        return;
    const int iFlags = kBalleventsAnimFlagPlay | (psReaction->bMirror ? kBalleventsAnimFlagMirror : 0);

    // A pace bowler's follow-through is cut where he turns back (the return point) and the
    // reaction follows on from there; when that point has already played, and always for
    // a spinner, the reaction cuts in at once from where he stands.
    int iFirst = 0;
    bool bFollows = false;
    if (psReaction->iReturnPoint >= 0)
        bFollows = engineRemoveAnimation(psEngine, SLOT_BOWLER, psReaction->iReturnPoint, 0) != -1;
    if (!bFollows) {
        engineCreateNextAnimationControl(psEngine, SLOT_BOWLER, kReactionBlendS);
        engineQueueAnimation(psEngine, SLOT_BOWLER, psReaction->aiAnims[0], iFlags, 0.0f,
                             engineGetPlayerPosition(psEngine, SLOT_BOWLER));
        iFirst = 1;
    }
    for (int i = iFirst; i < psReaction->iCount; ++i)
        engineQueueAnimation(psEngine, SLOT_BOWLER, psReaction->aiAnims[i], iFlags, 0.0f, nullptr);
    engineQueueAnimation(psEngine, SLOT_BOWLER, kAnimReactionEnd, iFlags, 0.0f, nullptr);
    engineQueueAnimation(psEngine, SLOT_BOWLER, kAnimIdle, iFlags, 0.0f, nullptr);
}

int BallEventChooseReaction(void)
{
    if (Word(BALLEVENT_REACTION) != 0 || MatchSetupIsPractice())
        return 0;

    const CRICKETMATCH* pMatch = MatchGetRecord();
    const bool bStroke = Word(BALLEVENT_STROKE) != 0;
    // The fielding clock is asked only when a catch could depend on it.
    const auto bQuickCatch = [&]() { return FieldingGetFieldingTime() < kReactionFieldingSeconds; };

    int iOutcome = REACTION_NONE;
    if (bStroke && Word(BALLEVENT_SLIP_CATCH) != 0 && bQuickCatch()) {
        iOutcome = REACTION_SLIP_CATCH_OFF_STROKE;
        SetWord(BALLEVENT_REACTION, iOutcome);
    } else if (Word(BALLEVENT_LBW_GIVEN) != 0) {
        iOutcome = REACTION_LBW;
        SetWord(BALLEVENT_REACTION, iOutcome);
        GameAudioEvent(kAudioAppeal);
    } else if (bStroke && Word(BALLEVENT_CATCH) != 0 && bQuickCatch()) {
        iOutcome = REACTION_CAUGHT;
        SetWord(BALLEVENT_REACTION, iOutcome);
    } else if (Word(BALLEVENT_SLIP_CATCH) != 0) {
        iOutcome = REACTION_SLIP_CATCH;
        SetWord(BALLEVENT_REACTION, iOutcome);
    } else if (pMatch->m_ucDismissal == OUT_BOWLED) {
        iOutcome = REACTION_BOWLED;
        SetWord(BALLEVENT_REACTION, iOutcome);
    } else if (bStroke && Word(BALLEVENT_FIELD_BOUNCE) != 0) {
        iOutcome = REACTION_FIELD_BOUNCE;
        FieldingCelebrate(iOutcome);
        SetWord(BALLEVENT_FIELD_BOUNCE, 0);
        SetWord(BALLEVENT_STROKE, 0);
    } else if (Word(BALLEVENT_BEATEN) != 0 && pMatch->m_ucDismissal == 0) {
        iOutcome = REACTION_NEAR_MISS;
        FieldingCelebrate(iOutcome);
        SetWord(BALLEVENT_BEATEN, 0);
    } else if (bStroke && Word(BALLEVENT_THROW_AT_STUMPS) != 0) {
        iOutcome = REACTION_THROW;
        FieldingCelebrate(iOutcome);
        SetWord(BALLEVENT_THROW_AT_STUMPS, 0);
    } else if (Word(BALLEVENT_LBW_NOT_GIVEN) != 0) {
        iOutcome = REACTION_LBW_NOT_OUT;
        SetWord(BALLEVENT_APPEAL_REFUSED, 1);
        GameAudioEvent(kAudioAppeal);
        FieldingCelebrate(iOutcome);
        SetWord(BALLEVENT_LBW_NOT_GIVEN, 0);
    }
    if (iOutcome == REACTION_NONE)
        return 0;

    const CRICKETPLAYER* pBowler = MatchGetBowler1(MatchGetRecord());
    const int iType = BowlerGetType(pBowler);
    const int bLeftArm = !BowlerTypeIsRightArm(iType);
    S_BowlerReaction sReaction;
    if (BowlerChooseReaction(iType, iOutcome, bLeftArm, theGame()->sBowler.bRoundTheWicket,
                             &sReaction) != 0)
        BowlerPlayReaction(theGameEngine(), &sReaction);
    return iOutcome;
}
