// Stand-ins for the services of modules not built yet that the ball flow calls; they
// record what they were asked and answer what the test set. Delete each one when its
// owner's real service exists.
#include "tests/match_ballflow/standins.h"

#include <cmath>
#include <cstdint>

#include "lib/ball/ball.h"
#include "lib/ball/ball_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/ballflow/ballflow_local.h"
#include "lib/system/game/game.h"

struct S_Wicket {
    int iEnd;
};

namespace {
S_Wicket s_asWickets[2] = {{0}, {1}};
}  // namespace

S_StandIns& StandIns()
{
    static S_StandIns s;
    return s;
}

void DustEmit(uint32_t uColour, float fLife, float fOriginX, float fOriginY, float fOriginZ,
              float fTargetX, float fTargetY, float fTargetZ, float fSpread)
{
    StandIns().dust.push_back({uColour, fLife, {fOriginX, fOriginY, fOriginZ},
                               {fTargetX, fTargetY, fTargetZ}, fSpread});
}

RwV3d* engineGetPlayerPosition(S_GameEngine*, int iSlot)
{
    return StandIns().bKeeperPlaced && iSlot == SLOT_KEEPER ? &StandIns().vKeeper : nullptr;
}

void BallFollowHand(S_Ball* psBall, float) { StandIns().iFollowHandCalls++; }

S_Wicket* WicketGetPosZEnd(void) { return &s_asWickets[0]; }
S_Wicket* WicketGetNegZEnd(void) { return &s_asWickets[1]; }
int WicketIsBroken(const S_Wicket* psWicket) { return StandIns().abWicketBroken[psWicket->iEnd]; }
S_Wicket* WicketGetBattingEnd(void) { return &s_asWickets[0]; }
S_BatsmanCapsule* WicketGetStump(S_Wicket*, int)
{
    static S_BatsmanCapsule s_sStump;
    return &s_sStump;
}

void WicketStumpsHitTest(void)
{
    StandIns().iStumpsTests++;
    StandIns().uFlagsAtStumpsTest = theGameEngine()->Ball.uFlags;
    StandIns().bFieldedAtStumpsTest = BallWasFielded();
}

void CursorSetCpuSlotActive(int iOn)
{
    if (!iOn)
        StandIns().iCursorOffCalls++;
}

int BoundaryIsInside(const RwV3d* p, float fMargin)
{
    const float r = StandIns().fBoundaryRadius + fMargin;
    return (p->x / r) * (p->x / r) + (p->z / r) * (p->z / r) <= 1.0f;
}

int MatchIsEndOfInnings(void) { return StandIns().bEndOfInnings; }

// The physics' own stand-ins (scene, replays).
float AngleWrapDegrees(float a)
{
    a -= 360.0f * std::trunc(a / 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return a;
}
float WeatherWiseRandomFloat(float a, float b) { return b; }
int ReplayIsPlaying(void) { return 0; }

// Reached through the modules this one links (the bowling code and the teams in the match)
// while their own providers are not linked in yet.
struct CRICKETMATCH;
int MatchIsOneDay(const CRICKETMATCH*) { return 0; }
void BowlerFatigueResetAll(void) {}
