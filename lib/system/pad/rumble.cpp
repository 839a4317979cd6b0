// Force feedback: one constant-force effect per pad that can play it, and the short pulses
// game events ask for.
#include <cmath>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/pad/pad_local.h"
#include "platform/input/input.h"

namespace {

// Turns numbered game events into short constant-force pulses on a pad. RumbleEvent gathers facts
// from the game record and the ball, a table or a random draw turns them into a strength, and
// RumblePlay limits it and starts the effect that RumbleCreateEffect must have stored in the pad
// beforehand. The flag here starts at 0, so RumbleEvent does nothing until RumbleEnable sets it;
// RumblePlay does not look at it.
int g_bRumbleEnabled = 0;

// The effect pushes along both axes at once, at full gain.
constexpr int32_t kRumbleDirection = -5000;
constexpr uint32_t kRumbleGain = 10000;
constexpr uint32_t kRumbleCreateDurationUs = 1000000;  // 1 second
constexpr int kRumbleMaxMagnitude = 10000;

// Ball speeds of the arrival table, metres per second.
constexpr float kFastBallMs = 70.0f;
constexpr float kMediumBallMs = 40.0f;

constexpr int kTimingIdeal = 3;

S_PlatConstantForce MakeForce(uint32_t uDurationUs, int32_t lMagnitude) {
    S_PlatConstantForce sForce;
    // Clearing the block first means a field not assigned below reaches the platform as zero, not
    // as whatever was on the stack.
    std::memset(&sForce, 0, sizeof(sForce));
    sForce.alDirection[0] = kRumbleDirection;
    sForce.alDirection[1] = kRumbleDirection;
    sForce.uDurationUs = uDurationUs;
    sForce.lMagnitude = lMagnitude;
    sForce.uGain = kRumbleGain;
    return sForce;
}

// One row of the stroke table: strengths when lofted, when ideally timed, otherwise.
struct S_StrokeRow {
    // Mask of the classes that share the row. A class bit stands in one row only, so the order of
    // the rows does not matter.
    uint32_t uClasses;
    int iLofted;
    int iIdeal;
    int iOther;
};

// 0 is "none". The drives and defensive pushes (0x4, 0x8) draw their strength.
const S_StrokeRow g_asStrokeRows[] = {
    {0x10 | 0x400 | 0x800 | 0x1000 | 0x4000, 355, 300, 260},
    {0x20 | 0x80, 0, 320, 280},
    {0x40 | 0x200, 355, 320, 280},
    {0x100, 320, 270, 230},
    {0x2000, 310, 270, 240},
    {0x8000, 355, 270, 230},
    {0x10000, 355, 280, 0},
    {0x20000, 190, 190, 190},
    {0x40000, 220, 220, 210},
    {0x80000, 0, 250, 210},
};

// Taking away the lowest set bit leaves zero for a power of two: 0x40 & 0x3f is 0, but 0x30 & 0x2f
// is 0x20. Zero would pass that test too, hence its own check.
int IsSingleClassBit(uint32_t uClass) { return uClass != 0 && (uClass & (uClass - 1)) == 0; }

// The striker's record of the game record: the batsman whose role is the striker's.
const S_Batsman* Striker(void) {
    for (const S_Batsman& sBatsman : theGame()->asBatsmen) {
        if (sBatsman.iRole == BATSMAN_ROLE_STRIKER) {
            return &sBatsman;
        }
    }
    return nullptr;
}

}  // namespace

int RumbleGetStrokeFacts(S_RumbleStroke* psStroke) {
    const S_Batsman* psStriker = Striker();
    // The output is written only after these checks, so on a return of 0 the caller's values
    // stand.
    if (!psStroke || !psStriker || !psStriker->pShot) {
        return 0;
    }
    psStroke->uShotClass = psStriker->pShot->uClass;
    psStroke->bLofted = psStriker->bLofted ? 1 : 0;
    psStroke->iTiming = psStriker->iTiming;
    return 1;
}

int RumbleGetArrivalFacts(float* pfBallSpeed, int* piBowlerType) {
    const S_GameEngine* psEngine = theGameEngine();
    const CRICKETPLAYER* pBowler = theGame()->sBowler.pPlayer;
    if (!psEngine || !pBowler) {
        return 0;
    }
    // Speed is the length of the velocity vector, so direction plays no part: (30, 0, 40) gives
    // 50. Both output pointers must be valid.
    const RwV3d& v = psEngine->Ball.vVel;
    *pfBallSpeed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    *piBowlerType = static_cast<int>(PlayerFieldGet(pBowler, playerfield::kBowlerType));
    return 1;
}

void RumbleCreateEffect(S_Pad* pPad) {
    // An existing effect is kept, so a repeated call neither replaces nor leaks it.
    if (!pPad || !pPad->pDevice || !pPad->bForceFeedback || pPad->pEffect) {
        return;
    }
    // Created with magnitude 0; RumblePlay supplies the real duration and strength at each start.
    const S_PlatConstantForce sForce = MakeForce(kRumbleCreateDurationUs, 0);
    pPad->pEffect = PlatInputCreateConstantForce(pPad->pDevice, &sForce);
}

void RumbleEnable(int bOn) {
    if (!bOn) {
        RumbleStopAll();
    }
    g_bRumbleEnabled = bOn ? 1 : 0;
}

int RumbleIsEnabled(void) { return g_bRumbleEnabled; }

int RumblePlay(S_Pad* pPad, int bOn, int iStrength, int iStrength2, int iLength) {
    // A pulse needs bOn or iStrength2 to be nonzero. A null pad or nothing to play returns 1,
    // while a pad without an effect returns 0.
    if (!pPad || (bOn == 0 && iStrength2 == 0)) {
        return 1;
    }
    if (!pPad->bForceFeedback || !pPad->pEffect) {
        return 0;
    }
    // iStrength also counts as a length in milliseconds, and the longer value wins: strength 355
    // with length 300 lasts 355 ms, strength 270 lasts 300 ms.
    int iMs = iStrength > iLength ? iStrength : iLength;
    if (iMs < 0) {
        iMs = 0;
    }
    // The pulse is felt at the table's strength; an on/off flag alone would be 1 in 10,000.
    int iMagnitude = iStrength2 != 0 ? iStrength2 : iStrength;
    if (iMagnitude < 0) iMagnitude = 0;
    if (iMagnitude > kRumbleMaxMagnitude) iMagnitude = kRumbleMaxMagnitude;
    const S_PlatConstantForce sForce = MakeForce((uint32_t)iMs * 1000u, iMagnitude);
    return PlatInputEffectStart(pPad->pEffect, &sForce) == PLATIN_OK ? 1 : 0;
}

void RumbleStop(S_Pad* pPad) { RumblePlay(pPad, 0, 0, 0, 0); }

void RumbleStopAll(void) {
    S_Pad* apPads[kPadSlots];
    const int iCount = PadListPresent(apPads);
    for (int i = 0; i < iCount; ++i) {
        RumbleStop(apPads[i]);
    }
}

int RumbleStrokeStrength(uint32_t uShotClass, int bLofted, int iTiming, uint32_t uRandom) {
    const int bIdeal = iTiming == kTimingIdeal;
    if (uShotClass == 0x4 || uShotClass == 0x8) {
        if (bLofted) {
            return 0;
        }
        // The remainder is 0 to 60, giving 240 to 300 when ideally timed and 200 to 260 otherwise;
        // a draw of 100 leaves 39, so 279 or 239.
        return bIdeal ? 240 + (int)(uRandom % 61u) : 200 + (int)(uRandom % 61u);
    }
    // The rows are matched by mask, so a mixed value such as 0x30 would wrongly take the first row
    // it touches.
    if (!IsSingleClassBit(uShotClass)) {
        return 0;
    }
    for (const S_StrokeRow& sRow : g_asStrokeRows) {
        if (sRow.uClasses & uShotClass) {
            // Lofted outranks timing. A zero in the table means no pulse: class 0x20 lofted gives
            // 0, which RumbleEvent does not play.
            return bLofted ? sRow.iLofted : (bIdeal ? sRow.iIdeal : sRow.iOther);
        }
    }
    return 0;
}

int RumbleArrivalStrength(int iEvent, int iBowlerType, float fBallSpeed) {
    // Columns: fast, medium, slow.
    int aiRow[3] = {0, 0, 0};
    switch (iEvent) {
        case 3:
            switch (iBowlerType) {
                case 1: aiRow[0] = 300; aiRow[1] = 260; aiRow[2] = 240; break;
                case 4: aiRow[0] = 260; aiRow[1] = 220; aiRow[2] = 200; break;
                case 5: aiRow[0] = 320; aiRow[1] = 280; aiRow[2] = 240; break;
                case 2:
                case 3: aiRow[0] = 220; aiRow[1] = 200; aiRow[2] = 180; break;
                default: aiRow[0] = aiRow[1] = aiRow[2] = 300; break;
            }
            break;
        case 4: aiRow[0] = 320; aiRow[1] = 289; aiRow[2] = 230; break;
        case 5: aiRow[0] = 280; aiRow[1] = 240; aiRow[2] = 200; break;
        case 6: aiRow[0] = aiRow[1] = aiRow[2] = 280; break;
        case 7: aiRow[0] = aiRow[1] = aiRow[2] = 180; break;
        case 8: aiRow[0] = 355; aiRow[1] = 290; aiRow[2] = 230; break;
        default: return 0;
    }
    // For event 3 and bowler type 1, a speed of 75 gives 300, 45 gives 260 and 20 gives 240.
    if (fBallSpeed > kFastBallMs) {
        return aiRow[0];
    }
    if (fBallSpeed > kMediumBallMs && fBallSpeed < kFastBallMs) {
        return aiRow[1];
    }
    return aiRow[2];
}

void RumbleEvent(S_Pad* pPad, int iEvent) {
    if (!g_bRumbleEnabled || !pPad) {
        return;
    }
    switch (iEvent) {
        case 1: {
            S_RumbleStroke sStroke = {0, 0, 7};
            if (!RumbleGetStrokeFacts(&sStroke)) {
                return;
            }
            // Only the drives and pushes draw, so other strokes leave the generator alone.
            const uint32_t uRandom =
                (sStroke.uShotClass == 0x4 || sStroke.uShotClass == 0x8) ? RpRandomMT() : 0;
            const int iStrength = RumbleStrokeStrength(sStroke.uShotClass, sStroke.bLofted,
                                                       sStroke.iTiming, uRandom);
            if (iStrength > 0) {
                RumblePlay(pPad, 1, iStrength, 0, 300);
            }
            return;
        }
        case 3: case 4: case 5: case 6: case 7: case 8: {
            float fSpeed = 0.0f;
            int iBowlerType = -1;
            // The result can be ignored: on failure the speed stays 0 and the type -1, which picks
            // the default row and the slow column, so event 3 still plays at 300.
            RumbleGetArrivalFacts(&fSpeed, &iBowlerType);
            const int iStrength = RumbleArrivalStrength(iEvent, iBowlerType, fSpeed);
            RumblePlay(pPad, iEvent == 6 ? 1 : 0, 300, iStrength, 300);
            return;
        }
        case 10: case 11:
            RumblePlay(pPad, 1, 355, 355, 300);
            return;
        case 12: case 13:
            // With iStrength 0 the length is the full 300 ms, where the events above get 355 ms
            // from their strength.
            RumblePlay(pPad, 0, 0, 355, 300);
            return;
        default:
            return;
    }
}
