// Weak stand-ins for the services of modules not built yet that the ball flow calls; they
// record what they were asked and answer what the test set. The real ones replace these
// as soon as they are linked in.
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

__attribute__((weak)) void DustEmit(uint32_t uColour, float fRate, const RwV3d* pvStart, const RwV3d* pvEnd,
                                    float fSize)
{
    StandIns().dust.push_back({uColour, fRate, *pvStart, *pvEnd, fSize});
}

__attribute__((weak)) RwV3d* engineGetPlayerPosition(S_GameEngine*, int iSlot)
{
    return StandIns().bKeeperPlaced && iSlot == SLOT_KEEPER ? &StandIns().vKeeper : nullptr;
}

__attribute__((weak)) void BallFollowHand(S_Ball* psBall, float) { StandIns().iFollowHandCalls++; }

__attribute__((weak)) S_Wicket* WicketGetPosZEnd(void) { return &s_asWickets[0]; }
__attribute__((weak)) S_Wicket* WicketGetNegZEnd(void) { return &s_asWickets[1]; }
__attribute__((weak)) int WicketIsBroken(const S_Wicket* psWicket) { return StandIns().abWicketBroken[psWicket->iEnd]; }

__attribute__((weak)) void WicketStumpsHitTest(void)
{
    StandIns().iStumpsTests++;
    StandIns().uFlagsAtStumpsTest = theGameEngine()->Ball.uFlags;
}

__attribute__((weak)) void CursorSetCpuSlotActive(int iOn)
{
    if (!iOn)
        StandIns().iCursorOffCalls++;
}

__attribute__((weak)) int BoundaryIsInside(const RwV3d* p, float fMargin)
{
    const float r = StandIns().fBoundaryRadius + fMargin;
    return (p->x / r) * (p->x / r) + (p->z / r) * (p->z / r) <= 1.0f;
}

__attribute__((weak)) int MatchIsEndOfInnings(void) { return StandIns().bEndOfInnings; }

// The physics' own stand-ins (scene, replays).
__attribute__((weak)) float AngleWrapDegrees(float a)
{
    a -= 360.0f * std::trunc(a / 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return a;
}
__attribute__((weak)) float WeatherWiseRandomFloat(float a, float b) { return b; }
__attribute__((weak)) int ReplayIsPlaying(void) { return 0; }

// Reached through the modules this one links (the bowling code and the teams in the match)
// while their own providers are not linked in yet.
struct CRICKETMATCH;
__attribute__((weak)) int MatchIsOneDay(const CRICKETMATCH*) { return 0; }
__attribute__((weak)) void BowlerFatigueResetAll(void) {}
