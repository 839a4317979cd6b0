// Stump motions: the motion files, the rest pose, and posing and drawing the five parts of
// each wicket.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "lib/wicket/wicket.h"
#include "lib/wicket/wicket_local.h"

namespace {

constexpr size_t kMotionFileMaxBytes = 14 + 4 + kStumpMotionMaxFrames * kWicketParts * 24;

const char* const s_apszMotionNames[kStumpMotions] = {
    "NO_MOTION",
    "knocked_out_left.bin",
    "knocked_out_middle.bin",
    "knocked_out_right.bin",
    "pinned_back_left.bin",
    "pinned_back_middle.bin",
    "pinned_back_right.bin",
    "slightly_out_of_position_left.bin",
    "slightly_out_of_position_middle.bin",
    "slightly_out_of_position_right.bin",
    "splayed_left.bin",
    "splayed_right.bin",
    "wheel_left.bin",
    "wheel_middle.bin",
    "wheel_right.bin",
};

// The records are kept whole for the program's life: a motion that is missing or refused
// keeps the rest pose, so a broken wicket always has something to play.
S_StumpMotion s_asMotions[kStumpMotions];
bool s_bMotionsReady = false;

RwMatrix s_amParts[2][kWicketParts];

// Stumps upright on their spots and the bails across their tops, for when motion 1 (whose
// first frame is the rest pose) cannot be read.
void BuildDefaultRestPose(S_StumpMotion* psMotion)
{
    memset(psMotion, 0, sizeof(*psMotion));
    psMotion->iFrames = 1;
    const float fBailX = kStumpOffsetX * 0.5f * kMetresToEngine;
    const float fBailY = (kStumpHeight + 0.01f) * kMetresToEngine;
    psMotion->avPos[0] = {fBailX, fBailY, 0.0f};
    psMotion->avPos[1] = {-fBailX, fBailY, 0.0f};
    for (int i = 0; i < kWicketStumps; ++i)
        psMotion->avPos[2 + i] = {(kStumpOffsetX - kStumpOffsetX * static_cast<float>(i)) * kMetresToEngine,
                                  0.0f, 0.0f};
    const S_WicketQuat qRest = WicketRestQuat();
    for (int i = 0; i < kWicketParts; ++i) psMotion->asRot[i] = qRest;
}

void RestPoseFrom(S_StumpMotion* psRest, const S_StumpMotion* psSource)
{
    S_StumpMotion sRest;
    memset(&sRest, 0, sizeof(sRest));
    sRest.iFrames = 1;
    for (int i = 0; i < kWicketParts; ++i) {
        sRest.avPos[i] = psSource->avPos[i];
        sRest.asRot[i] = psSource->asRot[i];
    }
    *psRest = sRest;
}

void EnsureMotions(void)
{
    if (s_bMotionsReady) return;
    s_bMotionsReady = true;
    BuildDefaultRestPose(&s_asMotions[0]);
    for (int i = 1; i < kStumpMotions; ++i) s_asMotions[i] = s_asMotions[0];
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Motion files

const char* WicketGetMotionFileName(int iIndex)
{
    if (iIndex < 0 || iIndex >= kStumpMotions) return NULL;
    return s_apszMotionNames[iIndex];
}

const S_StumpMotion* WicketGetMotionRecord(int iIndex)
{
    if (iIndex < 0 || iIndex >= kStumpMotions) return NULL;
    EnsureMotions();
    return &s_asMotions[iIndex];
}

int WicketLoadMotions(void)
{
    EnsureMotions();
    int iLoaded = 0;
    bool abLoaded[kStumpMotions] = {};
    static uint8_t s_aucBuffer[kMotionFileMaxBytes + 1];
    for (int iIndex = 1; iIndex < kStumpMotions; ++iIndex) {
        char szPath[kPackPathBytes];
        snprintf(szPath, sizeof(szPath), PACK_DATA_ROOT "\\Stumps\\Motion\\%s", s_apszMotionNames[iIndex]);
        // Until the file is read the motion is the rest pose (the rest pose itself may
        // change once motion 1 is read).
        s_asMotions[iIndex] = s_asMotions[0];
        S_HpfFile* psFile = hpf_open(szPath, "rb");
        if (psFile == NULL) {
            LogPrintf("(WicketLoadMotions) : cannot open %s; the stumps keep the rest pose\n", szPath);
            continue;
        }
        const size_t uRead = hpf_read(s_aucBuffer, 1, sizeof(s_aucBuffer), psFile);
        hpf_close(psFile);
        if (!WicketParseMotion(s_aucBuffer, uRead, &s_asMotions[iIndex], s_apszMotionNames[iIndex])) {
            LogPrintf("(WicketLoadMotions) : %s refused; the stumps keep the rest pose\n", szPath);
            s_asMotions[iIndex] = s_asMotions[0];
            continue;
        }
        ++iLoaded;
        abLoaded[iIndex] = true;
        if (iIndex == 1) {
            RestPoseFrom(&s_asMotions[0], &s_asMotions[1]);
        }
    }
    // Refused motions hold the rest pose as motion 1 finally set it.
    for (int iIndex = 2; iIndex < kStumpMotions; ++iIndex) {
        if (!abLoaded[iIndex]) s_asMotions[iIndex] = s_asMotions[0];
    }
    return iLoaded;
}

void WicketUnloadMotions(void)
{
    s_bMotionsReady = false;
    EnsureMotions();
}

// ---------------------------------------------------------------------------------------
// Posing and drawing

void WicketPoseAll(void)
{
    S_Wicket* apWickets[2] = {WicketGetPosZEnd(), WicketGetNegZEnd()};
    for (int iEnd = 0; iEnd < 2; ++iEnd) {
        const S_Wicket* psWicket = apWickets[iEnd];
        const S_StumpMotion* psMotion = WicketGetMotionRecord(psWicket->iMotion);
        if (psMotion == NULL) psMotion = WicketGetMotionRecord(0);
        const int iFrames = psMotion->iFrames;
        const float fFrames = psWicket->fMotionTime * 25.0f;
        int d = static_cast<int>(fFrames);
        const float f = fFrames - static_cast<float>(d);
        if (d < 0) d = 0;
        if (d > iFrames - 1) d = iFrames - 1;
        for (int i = 0; i < kWicketParts; ++i) {
            const int a = d * kWicketParts + i;
            S_WicketQuat q = psMotion->asRot[a];
            RwV3d v = psMotion->avPos[a];
            if (d + 1 < iFrames && f > 0.0001f) {
                const int b = a + kWicketParts;
                q = WicketQuatSlerp(psMotion->asRot[a], psMotion->asRot[b], f);
                v = {v.x + (psMotion->avPos[b].x - v.x) * f, v.y + (psMotion->avPos[b].y - v.y) * f,
                     v.z + (psMotion->avPos[b].z - v.z) * f};
            }
            RwMatrix* pm = &s_amParts[iEnd][i];
            memset(pm, 0, sizeof(*pm));
            WicketMatrixFromQuat(pm, q);
            pm->pos = v;
            if (psWicket->bMirrored) {
                // Half a turn about y: x and z change sign on every row.
                RwV3d* apRows[4] = {&pm->right, &pm->up, &pm->at, &pm->pos};
                for (RwV3d* pRow : apRows) {
                    pRow->x = -pRow->x;
                    pRow->z = -pRow->z;
                }
            }
            pm->pos.x += psWicket->vPos.x * kMetresToEngine;
            pm->pos.y += psWicket->vPos.y * kMetresToEngine;
            pm->pos.z += psWicket->vPos.z * kMetresToEngine;
        }
    }
}

const RwMatrix* WicketGetPartMatrix(int iEnd, int iPart)
{
    if (iEnd < 0 || iEnd > 1 || iPart < 0 || iPart >= kWicketParts) return NULL;
    return &s_amParts[iEnd][iPart];
}

void WicketRenderAll(void)
{
    S_GameEngine* psEngine = theGameEngine();
    const int bPractice = MatchSetupIsPractice();
    // Practice nets have one wicket and no bails.
    for (int i = bPractice ? 2 : 0; i < kWicketParts; ++i)
        engineRenderStumpPart(psEngine, 0, i, &s_amParts[0][i]);
    if (bPractice) return;
    for (int i = 0; i < kWicketParts; ++i)
        engineRenderStumpPart(psEngine, 1, i, &s_amParts[1][i]);
}
