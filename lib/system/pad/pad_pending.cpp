// Placeholders: the batting, ball and bowler records are not built yet, so a pulse cannot
// learn the striker's stroke, the ball's speed or the bowler's type. Stroke pulses play
// nothing; ball-arrival pulses play as for a slow ball from an unlisted bowler type.
// Once those records exist: the stroke comes from BatsmanGetStriker's chosen shot
// (BatsmanShotGetClass), bLofted and iTiming; the speed is the length of the ball's
// velocity; the bowler type is the low four bits of the current bowler's type word.
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"

namespace {

void LogOnce(int* pbLogged, const char* pszName) {
    if (!*pbLogged) {
        *pbLogged = 1;
        LogPrintf("(%s) : not built yet\n", pszName);
    }
}

int g_bStrokeLogged = 0;
int g_bArrivalLogged = 0;

}  // namespace

PENDING_FN int RumbleGetStrokeFacts(S_RumbleStroke* psStroke) {
    LogOnce(&g_bStrokeLogged, "RumbleGetStrokeFacts");
    return 0;
}

PENDING_FN int RumbleGetArrivalFacts(float* pfBallSpeed, int* piBowlerType) {
    LogOnce(&g_bArrivalLogged, "RumbleGetArrivalFacts");
    return 0;
}
