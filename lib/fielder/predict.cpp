// The struck ball's whole path, predicted once per ball over the first ten frames of the
// field stage, a tenth of it a frame. The live ball is made to fly along the same samples,
// so an intercept planned from them comes true; the chase planner reads a copy re-timed to
// the frame the prediction ends in.

#include <cstring>

#include "lib/ball/ball.h"
#include "lib/fielder/fielder_local.h"
#include "lib/system/game/game.h"

S_PathSample g_aBallPath[kPathSamples + 1];
S_PathSample g_aFieldPath[kPathSamples];
float g_rPathAge;
int g_iPathStep = 1;

namespace {

constexpr int kPathChunks = 10;
constexpr float kPathRate = 50.0f;   // samples a second
// The live ball follows all but the last samples of the first 900.
constexpr int kFollowSamples = 899;
constexpr int kTimedSamples = 900;
// Samples zeroed per ball: the 900 the planner may read and the terminator after them.
constexpr int kClearedSamples = 901;

// The ball state the prediction carries from one chunk to the next.
S_Ball s_sPathBall;

// A copy of a ball record whose surface pointer names the copy's own rows, as the ball code
// expects of any record it steps.
void CopyBall(S_Ball* psTo, const S_Ball* psFrom)
{
    *psTo = *psFrom;
    if (psFrom->psSurface >= &psFrom->asSurface[0] && psFrom->psSurface < &psFrom->asSurface[BALL_SURFACE_ROWS])
        psTo->psSurface = &psTo->asSurface[psFrom->psSurface - &psFrom->asSurface[0]];
}

S_Ball* PredictLiveBall(void)
{
    S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL ? &psEngine->Ball : NULL;
}

// The field view: the path re-timed to now, with the samples already flown dropped.
void BuildFieldPath(void)
{
    for (int i = 0; i < kPathSamples; ++i) {
        g_aFieldPath[i].fTime = g_aBallPath[i].fTime - g_rPathAge;
        g_aFieldPath[i].vPos = g_aBallPath[i].vPos;
    }
    int k = kTimedSamples;
    for (int i = 0; i < kTimedSamples; ++i) {
        if (g_aFieldPath[i].fTime >= 0.0f) {
            k = i;
            break;
        }
    }
    // Two samples more, for the frame the planner runs in and the one the ball starts in.
    k += 2;
    for (int i = 0; k + i < kPathSamples; ++i) {
        g_aFieldPath[i].fTime = g_aFieldPath[k + i].fTime;
        g_aFieldPath[i].vPos = g_aFieldPath[k + i].vPos;
    }
}

}  // namespace

void FieldingPredictionClear(void)
{
    memset(g_aBallPath, 0, sizeof(g_aBallPath[0]) * kClearedSamples);
    memset(g_aFieldPath, 0, sizeof(g_aFieldPath[0]) * kClearedSamples);
}

void FieldingPredictionCopyBall(void)
{
    const S_Ball* psBall = PredictLiveBall();
    if (psBall != NULL)
        CopyBall(&s_sPathBall, psBall);
    g_iPathStep = 1;
    g_rPathAge = 0.0f;
}

void FieldingPredictBallPath(void)
{
    S_Ball* psBall = PredictLiveBall();
    if (psBall == NULL)
        return;
    if (g_iPathStep == 1)
        CopyBall(&s_sPathBall, psBall);
    if (g_iPathStep <= kPathChunks)
        BallPredictSamples(&s_sPathBall, &s_sPathBall, g_aBallPath, g_iPathStep, kPathChunks, kPathSamples,
                           kPathRate);
    if (g_iPathStep == 1)
        BallFollowPath(psBall, kFollowSamples, 1.0f / kPathRate, g_aBallPath);
    ++g_iPathStep;
    if (g_iPathStep <= kPathChunks) {
        g_rPathAge += theGameEngine()->FrameTime;
        return;
    }
    BuildFieldPath();
}
