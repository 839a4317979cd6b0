// The fielding side's reaction to the outcome of a ball: the keeper, the slips and the
// close-in fielders appeal, celebrate a wicket or react to a near miss.

#include <initializer_list>

#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"

namespace {

// Turns an outcome code into queued animations for the keeper and the fielders' slots.
// FieldingCelebrate picks the case. Appeals and bowled wickets go through AppealAll, catches
// through CatchAll, and the two cases that involve slips alone loop over the slots themselves.
// They all queue through React, which gives the slot a new control first. Random draws vary the
// animation and speed between fielders, while flags on the shared field record tell other code
// that a celebration is on or an appeal is done.
enum : int {
    CELEB_LBW_APPEAL_OUTT = 2,
    CELEB_EDGE_CAUGHT_BY_SLIPS = 3,
    CELEB_CAUGHT_BY_KEEPER = 4,
    CELEB_BOWLED = 5,
    CELEB_NEAR_MISS_CLOSE_TO_STUMPS = 7,
    CELEB_LBW_APPEAL_NOT_OUT = 9
};
constexpr int kSlipType = 3;
constexpr int kCloseInType = 0;

// A fresh controller, the reaction played once each and the last held.
void React(S_GameEngine* psEngine, int iSlot, std::initializer_list<int> aiAnims)
{
    engineCreateNextAnimationControl(psEngine, iSlot, 0.1f);
    size_t n = 0;
    for (int iAnim : aiAnims) {
        // The count goes up before the comparison, so with three animations n runs 1, 2, 3 and
        // only the third is queued as AC_CYCLE. A list of one goes straight to the cycle.
        const bool bLast = ++n == aiAnims.size();
        engineQueueAnimationAligned(psEngine, iSlot, iAnim, bLast ? AC_CYCLE : AC_PLAY);
    }
}

int CelebrateFielderType(int iSlot)
{
    // An empty slot gives -1 because 0 is already the close-in type; -1 matches neither reacting
    // type, so callers pass over the slot.
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    return psFielder != NULL ? psFielder->type : -1;
}

bool Even(int r)
{
    return r % 2 == 0;
}

// For draws from 1 to 10 only 4 and 8 pass. Both are also even, so callers must test this before
// Even to tell them from 2, 6 and 10.
bool FourOrEight(int r)
{
    return r % 4 == 0;
}

// An appeal or a wicket by the slips and the close fielders: each draws before his type is
// known.
void AppealAll(S_GameEngine* psEngine, float fLow, float fHigh)
{
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
        // Drawn for every slot, so moving it below the type test would change the sequence of
        // random numbers later fielders get.
        const int r = RandomInt(1, 10);
        const int iAppeal = Even(r) ? ANIM_KEEP25A : ANIM_KEEP25;
        const int iType = CelebrateFielderType(iSlot);
        if (iType == kSlipType)
            React(psEngine, iSlot, {iAppeal, ANIM_BASIC06, ANIM_BASIC08, ANIM_BASIC04D});
        else if (iType == kCloseInType)
            React(psEngine, iSlot, {iAppeal, ANIM_MILL02, ANIM_MILL02A});
        else
            continue;
        // Reached only by slips and close-in fielders, so the others use up one draw and not two.
        engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(fLow, fHigh));
    }
}

// A catch: only the reacting fielders draw. After a slip catch the catcher goes on with his
// catch, and the field is stood up and the celebration marked at every fielder's turn.
void CatchAll(S_GameEngine* psEngine, S_Field* f, bool bSlipsCaught)
{
    // With a keeper's catch there is no slip to leave out, and -1 stands for that.
    const int iCatcher = bSlipsCaught ? SlipGetCatcher() : -1;
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
        if (bSlipsCaught)
            FieldingStandUpFielders();
        const int iType = CelebrateFielderType(iSlot);
        if (iType == kSlipType && iSlot != iCatcher) {
            const int r = RandomInt(1, 10);
            // 4 and 8 give ANIM_KEEP27, 2, 6 and 10 give ANIM_WICK13, and odd draws give
            // ANIM_KEEP26.
            const int iAnim = FourOrEight(r) ? ANIM_KEEP27 : (Even(r) ? ANIM_WICK13 : ANIM_KEEP26);
            React(psEngine, iSlot, {iAnim, ANIM_BASIC08, ANIM_BASIC04D});
            engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.68f, 1.5f));
        } else if (iType == kCloseInType) {
            const int r = RandomInt(1, 10);
            // Only 2, 6 and 10 reach ANIM_WICK13; 4, 8 and the odd draws share ANIM_WICK15.
            const int iAnim = FourOrEight(r) || !Even(r) ? ANIM_WICK15 : ANIM_WICK13;
            React(psEngine, iSlot, {iAnim, ANIM_MILL02, ANIM_MILL02A});
            engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.68f, 1.5f));
        }
        if (bSlipsCaught)
            f->bCelebrating = 1;
    }
}

}  // namespace

void FieldingCelebrate(int iReaction)
{
    S_Field* f = g_psField;
    // The field's own engine takes precedence; the game's engine is the fallback when none is set.
    S_GameEngine* psEngine = g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
    if (f == NULL || psEngine == NULL)
        return;
    switch (iReaction) {
    case CELEB_LBW_APPEAL_OUTT:
        LogPrintf("\n\n TIME TO CELEBRATE FOR CELEB_LBW_APPEAL_OUTT %d\n\n", iReaction);
        FieldingStandUpFielders();
        React(psEngine, FIELD_SLOT_KEEPER, {BowlerIsSpinner() ? ANIM_KEEP25 : ANIM_KEEP25A, ANIM_BASIC04D});
        AppealAll(psEngine, 0.85f, 1.3f);
        f->bCelebrating = 1;
        break;
    case CELEB_EDGE_CAUGHT_BY_SLIPS:
        LogPrintf("\n\n TIME TO CELEBRATE FOR CELEB_EDGE_CAUGHT_BY_SLIPS %d\n\n", iReaction);
        CatchAll(psEngine, f, true);
        break;
    case CELEB_CAUGHT_BY_KEEPER:
        LogPrintf("\n\n TIME TO CELEBRATE FOR CELEB_CAUGHT_BY_KEEPER %d\n\n", iReaction);
        // Done here once, as is the flag below, because CatchAll does both only for a slip catch.
        // The keeper gets no React in this case.
        FieldingStandUpFielders();
        CatchAll(psEngine, f, false);
        f->bCelebrating = 1;
        break;
    case CELEB_BOWLED:
        LogPrintf("\n\n TIME TO CELEBRATE FOR CELEB_BOWLED %d\n\n", iReaction);
        FieldingStandUpFielders();
        LogPrintf("\n\n\n FIELDING CELEBRATE BOWLED\n");
        // ANIM_BASIC04D is listed twice so that it plays through once and is then held as the
        // cycle.
        React(psEngine, FIELD_SLOT_KEEPER, {ANIM_KEEP25A, ANIM_BASIC04D, ANIM_BASIC04D});
        AppealAll(psEngine, 0.68f, 1.5f);
        f->bCelebrating = 1;
        break;
    case CELEB_NEAR_MISS_CLOSE_TO_STUMPS:
        LogPrintf("\n\n TIME TO CELEBRATE FOR CELEB_NEAR_MISS_CLOSE_TO_STUMPS %d\n\n", iReaction);
        // Only slips react here, and bCelebrating is left as it was.
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
            if (CelebrateFielderType(iSlot) != kSlipType)
                continue;
            LogPrintf("\n\n\n FIELDING NEAR MISS CELEBRATE\n");
            React(psEngine, iSlot, {ANIM_WICK15, ANIM_BASIC04D, ANIM_BASIC04D});
            engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.68f, 1.5f));
        }
        break;
    case CELEB_LBW_APPEAL_NOT_OUT:
        LogPrintf("\n\n TIME TO CELEBRATE FOR CELEB_LBW_APPEAL_NOT_OUT %d\n\n", iReaction);
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
            // As in AppealAll, the draw comes before the type test, so slots that are skipped
            // still use one.
            const int r = RandomInt(1, 10);
            if (CelebrateFielderType(iSlot) != kSlipType)
                continue;
            LogPrintf("\n\n\n FIELDING NEAR APPEAL CELEBRATE\n");
            React(psEngine, iSlot, {Even(r) ? ANIM_KEEP25A : ANIM_KEEP25, ANIM_UMP01A, ANIM_UMP01B, ANIM_BASIC04D});
            engineSetAnimationSpeed(psEngine, iSlot, RandomFloat(0.68f, 1.5f));
        }
        f->bAppealDone = 1;
        break;
    // Codes without a case, such as 6 or 8, clear the celebration flag and queue nothing.
    default:
        f->bCelebrating = 0;
        break;
    }
}
