// The chaser's recorded animations for a take: a start (turning) animation, a run cycle
// repeated to fill the time, the catch or pick-up, a second animation for a drop, the
// recovery that ends ready to throw, what follows and the celebration; and the table that
// says when in each take the ball is held and when a throw leaves the hand.

#include <cmath>
#include <initializer_list>

#include "lib/fielder/fielder_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"
#include "lib/wicket/wicket.h"

namespace {

constexpr float kFieldAnimsDegToRad = 0.017453292f;
constexpr float kCatchLogHeight = 9.009009f;   // the catch log's scale for the height

}  // namespace

// Linear search of the timing table. An animation it doesn't list, -1 included, gets the table's
// first row, so the result is never null and callers read it unchecked.
const S_FieldingAnimTiming* FieldingGetAnimTiming(int iAnim)
{
    for (const S_FieldingAnimTiming& r : g_aFieldingAnimTiming)
        if (r.iAnim == iAnim)
            return &r;
    return &g_aFieldingAnimTiming[0];
}

namespace {

// One take as the rules name it; what a rule leaves out keeps its value.
struct S_Take {
    // Animation indices, with -1 for none. FieldingChooseFieldAnims copies them out at its end: C
    // becomes iCatchAnim, S iDropAnim, E iFollowAnim, Q iRecoverAnim and A iAfterAnim. With iStart
    // or iRun at -1 the take gets no run loops.
    int iStart, iRun, C, S, E, Q, A;
};

bool FieldAnimsOneOf(int i, std::initializer_list<int> aiList)
{
    for (int k : aiList)
        if (i == k)
            return true;
    return false;
}

// These codes come from FieldingSetRunDirection and describe the turn towards the throw, not the
// direction he runs in.
bool BackwardTurn(int d)
{
    return FieldAnimsOneOf(d, {52, 21, 18, 50});
}

// Touches only these three. Q and A must be assigned separately by the rule, and iStart and iRun
// keep what the caller put there.
void Set(S_Take& t, int C, int S, int E)
{
    t.C = C;
    t.S = S;
    t.E = E;
}

// The take by the ball's height, the first row the height is above; the last row takes
// anything lower.
struct S_HeightTake {
    float fAbove;
    const char* pszName;
    int C, S, E;
};
const S_HeightTake kasDeepHeights[] = {
    {1.4f, "CATCH03", 240, 260, 465},   {1.2f, "CATCH15A", 252, 255, 465}, {1.15f, "CATCH15", 253, 260, 466},
    {0.95f, "CATCH18A", 256, 248, 468}, {0.75f, "CATCH16", 254, 260, 466}, {0.1f, "CATCH25", 265, 262, 468},
    {-1.0e9f, "CATCH16", 254, 260, 466}};
// Used for intercepts less than 25 from the origin. The three CATCH12 rows share a log name but
// not a take: 0.5 gives 249, while 0.1 falls to the last row and gives 261.
const S_HeightTake kasInfieldHeights[] = {
    {1.85f, "CATCH23", 263, 264, 468},  {1.75f, "CATCH20", 259, 260, 466}, {1.3f, "CATCH03", 240, 260, 465},
    {1.15f, "CATCH21", 259, 260, 466},  {0.95f, "CATCH18A", 256, 248, 468}, {0.75f, "CATCH12", 261, 262, 467},
    {0.2f, "CATCH12", 249, 262, 467},   {-1.0e9f, "CATCH12", 261, 262, 466}};

// Taking the array by reference lets N be deduced, so the two tables can differ in length.
template <size_t N>
void TakeByHeight(S_Take& t, float H, const S_HeightTake (&asRows)[N])
{
    for (const S_HeightTake& r : asRows) {
        if (H > r.fAbove) {
            LogPrintf("CATCH INFIELD    ANIM_%s\n", r.pszName);
            Set(t, r.C, r.S, r.E);
            return;
        }
    }
}

// An inclusive range test, so it relies on the keeper animations having consecutive values from
// ANIM_KEEP05 to ANIM_KEEP20A.
bool IsKeeperAnimation(int iAnim)
{
    return iAnim >= ANIM_KEEP05 && iAnim <= ANIM_KEEP20A;
}

// Picks the take for a ball in the air. d is the code of the turn to the throw, H the ball's
// height, T the time to the intercept, V the ball's speed, R the intercept's distance from the
// origin, F whether it is on the full and D the chaser's distance from the intercept. The first
// rule that fits wins, so the order of the tests matters.
void ChooseAirTake(S_Take& t, int iSlot, int d, float H, float T, float V, float R, bool F, float D)
{
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    // The bowler has no fielder record: he counts as an outfielder here.
    const bool bCloseIn = psFielder != NULL && (psFielder->type == 0 || psFielder->type == 3);
    // Used in log lines only; the rules below compare the unscaled H.
    const float h = H * kCatchLogHeight;
    // He takes it where he stands, with no start or run. The rows that assign only C leave S and E
    // as the caller seeded them, apart from the keeper adjustment below.
    if (bCloseIn && D < 3.0f) {
        t.iStart = t.iRun = -1;
        t.Q = 309;
        if (H < 0.4f)
            t.C = 378;
        else if (H < 0.65f)
            t.C = 377;
        else if (H < 1.35f)
            t.C = 376;
        else if (H < 1.65f && F)
            t.C = 371;
        else
            Set(t, 257, 248, 464);
        if (IsKeeperAnimation(t.C))
            t.E = 460;
        return;
    }
    // Has to precede the next rule, which overlaps it. With T 0.5 and H 0.2 on the full, a chaser
    // 0.4 away gets 363 here, while one 1.0 away falls through to 246.
    if (T < 0.8f && F && H < 0.3f && D < 0.6f) {
        t.iStart = t.iRun = -1;
        Set(t, 363, 239, 457);
        t.Q = 329;
        t.A = 331;
        return;
    }
    if (T < 0.8f && H < 0.25f && F) {
        t.iStart = t.iRun = -1;
        Set(t, 246, 239, 458);
        t.A = 348;
        return;
    }
    // The start animation chosen by the caller is kept, but dropping the run cycle makes RunLoops
    // return 0.
    if (D >= 3.0f && T < 1.3f && F) {
        t.iRun = -1;
        Set(t, 246, 239, 458);
        t.A = 348;
        return;
    }
    if (D >= 3.0f) {
        // The backward turns plus the two sideways codes, 12 and 10.
        if (FieldAnimsOneOf(d, {52, 21, 18, 50, 12, 10})) {
            LogPrintf("21CATCH CHECK------90--------type==CATCH catchIndex = ANIM_CATCH18 TRY AND TURN AROUND wakka "
                      "%.2f \n",
                      static_cast<double>(h));
            if (H >= 0.6f)
                Set(t, 257, 248, 468);
            else
                Set(t, 265, 262, 460);
            t.Q = 309;
        } else if (T > 2.65f && F && D < 8.0f) {
            LogPrintf("CATCH INFIELD    ANIM_CATCH15 333333333333333322222222222222\n");
            Set(t, 253, 260, 466);
            t.Q = 309;
        } else if (F && !WicketIsBrokenInPlay(WicketGetBowlerEnd()) && !g_bResetFlag &&
                   ((T < 1.5f && H < 0.666f) || H < 0.0555f)) {
            // Balls on the full with T under 1.3 have already returned above, so this arm covers T
            // from 1.3 up to 1.5. The other arm takes very low balls at any longer time. Both lead
            // to the same take.
            if (T < 1.5f && H < 0.666f)
                LogPrintf("21CATCH CHECK------90--------type==CATCH catchIndex = ANIM_CATCH10   %.2f \n",
                          static_cast<double>(h));
            else
                LogPrintf("21CATCH CHECK------90--------type==CATCH catchIndex = ANIM_CATCH10 %.2f \n",
                          static_cast<double>(h));
            // Q is not set here because the caller gives every air take with C 246 the recovery
            // 330.
            Set(t, 246, 239, 458);
            t.A = 348;
        } else {
            LogPrintf("21CATCH CHECK------90--------type==CATCH catchIndex = ANIM_CATCH06 %.2f \n",
                      static_cast<double>(h));
            // The follow animation 245 is one of those the caller replaces with ANIM_WICK09 when R
            // is over 58.
            Set(t, 243, 244, 245);
            t.Q = 309;
        }
    } else {
        // Less than 3 from the intercept and not a close-in type, so a short repositioning
        // replaces the start picked from the running direction, and there is no run cycle.
        t.iStart = ANIM_REPOSF3;
        t.iRun = -1;
        if (BackwardTurn(d)) {
            LogPrintf("21CATCH CHECK------90--------type==CATCH catchIndex = ANIM_CATCH18 TRY AND TURN AROUN    D\n");
            // A backward turn drops even the repositioning, so the take begins directly with the
            // catch animation.
            t.iStart = -1;
            if (H >= 0.6f)
                Set(t, 257, 248, 464);
            else
                Set(t, 265, 262, 460);
            t.Q = 309;
        } else if (R >= 25.0f) {
            // For the 246 take below, the caller later overwrites this recovery with 330.
            t.Q = 309;
            if (T < 1.3f && F) {
                Set(t, 246, 239, 458);
                t.A = 348;
            } else if (T > 2.65f && F) {
                LogPrintf("CATCH INFIELD    ANIM_CATCH15 222222222222222222222222222222\n");
                Set(t, 253, 260, 466);
            } else {
                TakeByHeight(t, H, kasDeepHeights);
            }
        } else {
            LogPrintf("------------------------------------------------------------CATCH INFIELD    \n");
            t.Q = 309;
            if (T > 2.65f && F) {
                LogPrintf("CATCH INFIELD    ANIM_CATCH15 111111111111111\n");
                Set(t, 253, 260, 466);
            } else if (V > 10.0f && H < 0.75f && F) {
                LogPrintf(H > 0.5f ? "CATCH INFIELD    ANIM_CATCH10\n" : "CATCH INFIELD    ANIM_KEEP10\n");
                Set(t, 246, 239, 458);
                t.A = 348;
            } else {
                TakeByHeight(t, H, kasInfieldHeights);
            }
        }
    }
}

// The fielder's agility as a pick-up ability.
int PickUpAbility(int iSlot)
{
    // Slots up to and including the first fielder's get 0 without a lookup. A later slot with no
    // fielder record or no player also ends up with 0.
    if (iSlot <= FIELD_SLOT_FIRST_FIELDER)
        return 0;
    if (iSlot == FIELD_SLOT_KEEPER)
        return 80;
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    const int u = psFielder != NULL && psFielder->psPlayer != NULL
                      ? PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(psFielder->psPlayer, playerfield::kAgility)))
                      : 0;
    LogPrintf("  \n\n\n\n\n\n THIS FIELDERS CATCH ABILITY IS %d out of 100 \n\n\n", u);
    return u;
}

// Lengthens the time allowed for the intercept. g_psField must not be null;
// FieldingChooseFieldAnims checks that before any rule runs.
void MoreFrames(int n)
{
    g_psField->iInterceptFrames += n;
}

// Sideways pick-up in three stages: a first choice, then recovery by distance band for R up to 52,
// then a partly random choice for anything deeper.
void ChooseSidewaysPickUp(S_Take& t, int u, float D, float V, float R)
{
    LogPrintf("------------------------------------------- 90 DEGREE's \n");
    // A provisional choice. For R up to 52, C stays 297 and only Q is replaced; beyond that, it
    // survives only when the coin toss near the end goes against the change.
    if (R <= 53.0f || R >= 62.0f || D >= 15.0f || V <= 15.0f) {
        t.C = 297;
        t.Q = D < 5.5f ? 296 : 300;
        if (t.Q == 296)
            LogPrintf("FIELD   ANIM_FIELD12 and ANIM_FIELD12A \n");
    } else {
        LogPrintf("FIELD    ANIM_FIELD16\n");
        t.C = 312;
        t.Q = 311;
    }
    // The recovery depends on how far out the ball is picked up: R 40 gives 300, R 47 gives 302
    // and R 50 gives 301.
    if (R <= 52.0f) {
        if (R < 35.0f) {
            t.Q = 296;
            LogPrintf("90 catch 1\n");
        } else if (R < 45.0f) {
            t.Q = 300;
            LogPrintf("90 catch 2\n");
        } else if (R < 49.0f) {
            t.Q = 302;
            LogPrintf("90 catch 3\n");
        } else {
            t.Q = 301;
            LogPrintf("90 catch 4\n");
        }
        return;
    }
    const int r = RandomInt(1, 8);
    // Better agility gives a smaller divisor, so the r % k test passes more often. Above 90, k is
    // 1 and it passes for any r. The keeper's fixed 80 is not above 80, so his k is 4 and only r
    // of 4 or 8 passes.
    const int k = u > 90 ? 1 : u > 80 ? 2 : u > 70 ? 4 : 5;
    S_GameEngine* psEngine = theGameEngine();
    // Without an engine the vertical speed counts as 0, which satisfies the limit of 2.6 below.
    const float vy = psEngine != NULL ? psEngine->Ball.vVel.y : 0.0f;
    // The divisor is k + 1 here, so even the most agile fielder, with k 1, needs an even r.
    if (R > 56.0f && D > 22.0f && V > 8.0f && r % (k + 1) == 0 && vy < 2.6f && R < 63.0f) {
        LogPrintf("FIELD   ANIM_FIELD17 \n");
        t.C = 315;
        t.Q = 314;
    } else if (D < 20.0f && r % k == 0 && V > 10.0f && R < 62.0f) {
        LogPrintf("FIELD   ANIM_FIELD16 \n");
        if (RandomChance(0.75f)) {
            t.C = 312;
            t.Q = 311;
        } else {
            t.C = 315;
            t.Q = 314;
        }
    } else if (r % 2 == 0 && R > 60.0f && k >= 4) {
        LogPrintf("FIELD    ANIM_FIELD18\n");
        t.C = 316;
        t.Q = 301;
    } else if (r % 2 == 0 && R > 60.0f && R < 62.0f && k <= 2) {
        LogPrintf("FIELD    ANIM_FIELD18\n");
        // If the toss fails, neither C nor Q is assigned and the provisional choice from the top
        // stands.
        if (RandomInt(0, 1) % 2 == 0) {
            t.C = 312;
            t.Q = 311;
        }
    } else {
        t.C = 297;
        t.Q = 301;
    }
}

// Picks the take for a ball on the ground; the letters mean the same as in ChooseAirTake. Urgent
// and very near balls come first, then the walk-in, and only then the turn to the throw. Besides t
// it may change the field's intercept frames, intercept point and throw-ready animation.
void ChoosePickUp(S_Take& t, int iSlot, int d, float T, float V, float R, float D)
{
    S_Field* f = g_psField;
    const int u = PickUpAbility(iSlot);
    (void)RandomInt(1, 100);
    const bool bBowler = iSlot == FIELD_SLOT_BOWLER;
    if (T < 0.75f && V > 8.0f && !g_bResetFlag && !WicketIsBrokenInPlay(WicketGetBowlerEnd()) && (d == 12 || d == 10)) {
        t.iStart = t.iRun = -1;
        // The follow differs by side: 457 is swapped for ANIM_WICK09 by the caller when R is over
        // 58, while 458 is not.
        Set(t, 361, 239, d == 12 ? 458 : 457);
        t.A = 348;
        t.Q = 330;
        return;
    }
    if (D < 4.0f) {
        LogPrintf("FIELD RIGHT IN FRONT OF YA FACE  FIELD09   \n");
        // This and the similar test further down need T below 1 and at least 1 respectively, so at
        // most one of them adds its 20 frames.
        if (V < 2.0f && T < 1.0f)
            MoreFrames(20);
        t.iStart = t.iRun = -1;
        if (T >= 1.0f) {
            if (D > 3.0f && V < 3.0f)
                MoreFrames(20);
            if (BackwardTurn(d)) {
                t.C = 279;
                t.Q = 278;
            } else if (d == 12 || d == 10 || T < 1.6f) {
                t.C = 297;
                t.Q = 296;
            } else {
                t.C = 283;
                t.Q = 301;
            }
        } else if (BackwardTurn(d)) {
            LogPrintf("FIELD RIGHT IN FRONT OF YA FACE  ANIM_FIELD01D   \n");
            t.C = 279;
            t.Q = 278;
        } else {
            LogPrintf("FIELD RIGHT IN FRONT OF YA FACE  ANIM_FIELD05 straight   \n");
            t.Q = 301;
            // Time decides first, then distance. With T 0.3 it is 276 and with T 0.5 it is 283;
            // from 0.55 on, D of 1.5 or more gives 283 and anything nearer 282.
            t.C = T < 0.4f ? 276 : T < 0.55f ? 283 : D >= 1.5f ? 283 : 282;
        }
        return;
    }
    if (g_bWalkIn) {
        if (D < 5.0f) {
            // Pushes the intercept 1.5 percent further from the origin, so a point 20 out moves by
            // 0.3. The added frames go with the longer way. D and R were measured before this and
            // do not change.
            f->vInterceptPoint.x *= 1.015f;
            f->vInterceptPoint.z *= 1.015f;
            MoreFrames(V < 2.0f ? 50 : 10);
            t.iStart = ANIM_BASIC13;
            t.iRun = -1;
            t.C = 323;
            t.Q = 301;
        } else {
            t.iRun = ANIM_BASIC07;
            t.C = 283;
        }
        return;
    }
    if (d == 11 || d == 13) {
        LogPrintf("------------------------------------------- 0 DEGREE's \n");
        f->iThrowReadyAnim = 306;
        // D is at least 4 by now, so this covers 4 to 4.8. The bowler always goes on to the tests
        // on R.
        if (D < 4.8f && !bBowler) {
            if ((V >= 4.0f || D >= 4.5f) && V > 5.0f) {
                LogPrintf("FIELD    ANIM_FIELD07 or 08\n");
                (void)RandomInt(1, 5);
                t.iStart = ANIM_BASIC06;
                t.iRun = ANIM_BASIC07;
                t.C = 286;
                t.Q = 301;
            } else {
                if (V < 4.0f && D < 4.5f)
                    LogPrintf("FIELD    ANIM_FIELD10\n");
                t.C = 290;
                t.Q = 289;
                t.A = 291;
            }
        } else if (R < 15.0f) {
            LogPrintf("0 catch not relaxed 1 ANIM_FIELD10\n");
            t.C = 290;
            t.Q = 289;
            t.A = 291;
        } else {
            LogPrintf("0 catch not relaxed 2 ANIM_FIELD09\n");
            t.C = 288;
            t.Q = 287;
        }
    } else if (d == 12 || d == 10) {
        ChooseSidewaysPickUp(t, u, D, V, R);
    } else if (d == 42 || d == 44) {
        LogPrintf("------------------------------------------- 45 DEGREE's \n");
        f->iThrowReadyAnim = 306;
        const CRICKETMATCH* pMatch = MatchGetRecord();
        // An overs limit of -1 stands for no limit. Without a match record the match counts as
        // unlimited too.
        const bool bLimited = pMatch != NULL && pMatch->m_sOversLimit != -1;
        if (D >= 4.5f || bBowler) {
            LogPrintf("45 catch not relaxed 2 ANIM_FIELD09\n");
            t.C = 288;
            t.Q = 287;
        } else if (V > 5.0f) {
            LogPrintf("FIELD    ANIM_FIELD07 or 08\n");
            (void)RandomInt(1, 5);
            t.iStart = ANIM_BASIC06;
            t.iRun = ANIM_BASIC07;
            t.C = 286;
            t.Q = 301;
        } else if (R < 15.0f && bLimited) {
            LogPrintf("0 catch not relaxed 1 ANIM_FIELD10\n");
            t.C = 290;
            t.Q = 289;
            t.A = 291;
        } else {
            t.C = 288;
            t.Q = 287;
        }
    } else {
        if (d == 50 || d == 52) {
            LogPrintf("--------------------ANIM_FIELD02----------------------- 135 DEGREE's \n");
            LogPrintf("catch------------------------------------------------------ only 135 thorw\n");
        } else {
            LogPrintf("--------------------ANIM_FIELD01D----------------------- 180 DEGREE's \n");
        }
        // D is between 4 and 4.5 here; from further away the caller's start and run cycle remain.
        if (D < 4.5f) {
            t.iStart = ANIM_BASIC06;
            t.iRun = ANIM_BASIC07;
        }
        if (V < 2.0f && T < 1.5f)
            MoreFrames(20);
        if (d == 50 || d == 52) {
            t.C = 279;
            t.Q = 278;
        } else {
            t.C = 276;
            t.Q = 277;
        }
    }
}

// Whole run cycles that bring the take onto the intercept.
int RunLoops(S_GameEngine* psEngine, S_Take& t, float T, float fCatchTime)
{
    if (t.iStart < 0 || t.iRun < 0)
        return 0;
    const float s = engineGetAnimationDuration(psEngine, t.iStart);
    const float c = engineGetAnimationDuration(psEngine, t.iRun);
    // Guards the division below; written as a negation, it also turns away a NaN duration.
    if (!(c > 0.0f))
        return 0;
    int n = static_cast<int>((T - (fCatchTime + s)) / c);
    if (static_cast<float>(n) * c + fCatchTime + s - T > c + 0.1f)
        --n;
    // Changes the caller's take: a gap over 0.13, or less than 2 seconds in all, swaps the run
    // cycle. The count is not worked out afresh for the new cycle, only raised by one below if
    // time is still left over.
    if (T - (static_cast<float>(n) * c + fCatchTime + s) > 0.13f || T < 2.0f)
        t.iRun = ANIM_BASIC16;
    const float c2 = engineGetAnimationDuration(psEngine, t.iRun);
    if (T - (static_cast<float>(n) * c2 + s + fCatchTime) > 0.01f)
        ++n;
    if (n > 5)
        n -= 2;
    else if (n >= 2)
        n -= 1;
    if (n > 8 && t.iRun == ANIM_BASIC30)
        --n;
    return n;
}

}  // namespace

// Two directions are at work: iRunDirection selects the start animation, while d, the turn from
// the intercept to the throw, selects the take and the mirroring. The take is chosen first, since
// its catch time is needed to count the run loops.
void FieldingChooseFieldAnims(int iSlot, int bGround, int iRunDirection, float fHeight, float fHeading,
                              float fDistance, float fPitchAngle)
{
    (void)fDistance;
    (void)fPitchAngle;
    S_Field* f = g_psField;
    S_GameEngine* psEngine = theGameEngine();
    // Returns before anything is cleared, so the previous animations stay in the field record.
    if (f == NULL || psEngine == NULL || g_psGame == NULL)
        return;
    // 1. Set-up.
    f->iStartAnim = f->iCatchAnim = f->iRecoverAnim = f->iAfterAnim = -1;
    const RwV3d vChaser = FieldingPlayerPosMetres(iSlot);
    // A reference, so it follows the walk-in rule's shift of the intercept point.
    const RwV3d& vI = f->vInterceptPoint;
    const int iZDir = g_psGame->iZDir;
    // 2. The throw goes to the nearer stumps; the keeper throws to the bowler's end.
    RwV3d vTarget = {vI.x > 0.0f ? 0.1f : -0.1f, 0.0f, 10.0f * static_cast<float>(iZDir)};
    // The target changes ends only when the intercept is about level with the other stumps or
    // beyond. With iZDir 1, an intercept at z -5 still gives a target at z 10, while one at z -9
    // gives z -10.
    const bool bOtherEnd = iZDir == 1 ? vI.z <= -9.0f : vI.z >= 8.99f;
    if (bOtherEnd || iSlot == FIELD_SLOT_KEEPER)
        vTarget.z = -10.0f * static_cast<float>(iZDir);
    // 3. The turn towards the throw.
    f->rCatchTurn = -FieldingTurnAngle(&vChaser, &vI, &vTarget);
    const int d = FieldingSetRunDirection(f->rCatchTurn * kFieldAnimsDegToRad);
    // 4. Mirrored unless he turns to the right.
    f->iAnimFlags = FieldAnimsOneOf(d, {12, 44, 52, 21, 13}) ? 0 : static_cast<int32_t>(AC_MIRROR);
    const float T0 = FieldingGetInterceptTime();
    LogPrintf("\n\n.............................!!!!!!!!!....BUILD THAT CATCH LIST........ANGLE %.2f.........  "
              "FieldingGetInterceptTime %.2f.......... \n",
              static_cast<double>(fHeading), static_cast<double>(T0));
    // 6.
    const float D = sqrtf((vChaser.x - vI.x) * (vChaser.x - vI.x) + (vChaser.z - vI.z) * (vChaser.z - vI.z));
    S_Take t = {-1, ANIM_BASIC30, -1, f->iDropAnim, f->iFollowAnim, -1, -1};
    // 7. The start by his running direction.
    const int r = iRunDirection;
    if (r == 11 || r == 13) {
        t.iStart = ANIM_BASIC13;
        LogPrintf("START-----    ANIM_BASIC13\n");
    } else if (r == 12 || r == 10) {
        t.iStart = ANIM_BASIC14;
        LogPrintf("START-----    ANIM_FIELD14\n");
    } else if (r == 42 || r == 44) {
        t.iStart = ANIM_BASIC14E;
        LogPrintf("START-----    ANIM_BASIC14E\n");
    } else if (r == 50 || r == 52) {
        t.iStart = ANIM_BASIC14A;
        LogPrintf("START-----    ANIM_BASIC14A\n");
    } else {
        t.iStart = ANIM_BASIC15;
        LogPrintf("START-----    ANIM_BASIC15\n");
    }
    LogPrintf("\x1b[44m (~~~~~~~~~~ OK, %.2f rDistDiff~~~~~~~~~~~~~~~) \x1b[0m\n", static_cast<double>(D));

    const float H = fHeight;
    const RwV3d& vVel = psEngine->Ball.vVel;
    const float V = sqrtf(vVel.x * vVel.x + vVel.y * vVel.y + vVel.z * vVel.z);
    const float R = sqrtf(vI.x * vI.x + vI.z * vI.z);
    const bool F = f->bOnTheFull != 0;
    if (!bGround) {
        ChooseAirTake(t, iSlot, d, H, T0, V, R, F, D);
        // Overrides whatever recovery the rule gave, so each air take with 246 recovers the same
        // way.
        if (t.C == 246)
            t.Q = 330;
    } else {
        ChoosePickUp(t, iSlot, d, T0, V, R, D);
    }

    // Finishing.
    if (FieldAnimsOneOf(t.E, {245, 457, 459, 465, 467}) && R > 58.0f)
        t.E = ANIM_WICK09;
    f->iRecoverAnim = t.Q;
    f->iCatchAnim = t.C;
    f->iDropAnim = t.S;
    f->iFollowAnim = t.E;
    // Must come after C is final, as RunLoops subtracts this time from what is left for running.
    f->rCatchTime = FieldingGetAnimTiming(t.C)->rCatchTime;
    // The time is asked for again instead of reusing T0, because ChoosePickUp may have changed the
    // intercept frames and point since.
    int n = RunLoops(psEngine, t, FieldingGetInterceptTime(), f->rCatchTime);
    if (iSlot == FIELD_SLOT_KEEPER) {
        LogPrintf("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ ~~~~~~~~~NUMBER OF RUN LOOPS GETTING "
                  "SMALLER %d\n",
                  n);
        // The second test sees the result of the first: 7 loops with D 10 become 6 and then 5,
        // while 6 loops become 5 and stay there.
        if (n > 2 && D < 12.0f)
            --n;
        if (n > 5)
            --n;
    }
    LogPrintf("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ ~~~~~~~~~NUMBER OF RUN LOOPS %d\n", n);
    if (n < 0)
        n = 0;
    f->iAfterAnim = t.A >= 0 ? t.A : 9;
    f->iStartAnim = t.iStart;
    // Stored after RunLoops, which may have swapped the cycle.
    f->iRunAnim = t.iRun;
    f->iRunLoops = n;
}
