// The pitch: its type for the match, how it wears over the days of a match, the worn
// patches where spinners find turn and bounce, and the variable bounce and seam movement
// each delivery gets from it.
#include <cmath>

#include "lib/bowler/bowler.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"

namespace {

// Wear levels 1..13 of pitch types 0..15, by day (0..4) x 3 + session (morning, after
// lunch, after tea). Dusty types (0..2) break up fastest; green (10) and damp (13, 14)
// stay fresh for days; hard (5..7) crack late.
const uint8_t s_aucWear[16][kPitchWearSlots] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 13},     // 0 dusty
    {1, 2, 4, 5, 7, 8, 10, 11, 12, 13, 13, 13, 13, 13, 13},  // 1 dusty, crumbling
    {1, 3, 5, 7, 9, 11, 13, 13, 13, 13, 13, 13, 13, 13, 13}, // 2 dusty, a raging turner
    {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7},           // 3 dry
    {1, 3, 5, 7, 9, 11, 13, 13, 13, 13, 13, 13, 13, 13, 13}, // 4 dry, cracked
    {1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},        // 5 hard
    {1, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11},         // 6 hard
    {1, 3, 5, 7, 9, 11, 13, 13, 13, 13, 13, 13, 13, 13, 13}, // 7 hard, cracking
    {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7},           // 8 normal
    {1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11},         // 9 normal, wearing
    {1, 1, 1, 2, 2, 2, 3, 3, 3, 7, 7, 7, 7, 7, 7},           // 10 green
    {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7},           // 11 wet
    {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5},           // 12 wet
    {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},           // 13 damp
    {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6},           // 14 damp
    {1, 3, 5, 7, 9, 11, 13, 13, 13, 13, 13, 13, 13, 13, 13}, // 15 damp, drying out
};

// A one-day pitch: fresh for the first two innings, a little worn after.
constexpr int kOneDayWearEarly = 1;
constexpr int kOneDayWearLate = 3;

// Worn patches of one quarter of the pitch (x >= 0, z >= 0) as fractions of the pitch's
// half width and half length; the other quarters mirror it. Entry 0 is the whole quarter;
// 1 is the bowlers' footmarks in front of the batting crease, 2 the wear on a spinner's
// length. Only entries 1 and 2 count as patches.
constexpr float kPitchHalfWidthM = 1.52f;
constexpr float kPitchHalfLengthM = 10.06f;
const S_PitchRect s_asPatchQuarter[3] = {
    {0.0f, 0.0f, 1.0f, 1.0f},
    {0.13f, 0.517f, 0.92f, 0.835f},
    {0.066f, 0.298f, 0.79f, 0.537f},
};
constexpr float kPatchMarginX = 0.4f;
constexpr float kPatchMarginZ = 0.2f;

// Filled by PitchBuildZones on first use, then only read. Bit 0 of the zone index mirrors x, bit 1
// mirrors z.
S_PitchRect s_asZones[kPitchZones][kPitchZoneRects];
bool s_bZonesBuilt;

float PitchUniform(void)
{
    return RandomFloat(0.0f, 1.0f);
}

// Needs x1 <= x2 and z1 <= z2, which PitchBuildZones ensures for the mirrored quarters too. Points
// exactly on the shrunken edge count as inside.
bool InPatch(const S_PitchRect& sRect, const RwV3d* pvPoint)
{
    return pvPoint->x >= sRect.x1 + kPatchMarginX && pvPoint->x <= sRect.x2 - kPatchMarginX &&
           pvPoint->z >= sRect.z1 + kPatchMarginZ && pvPoint->z <= sRect.z2 - kPatchMarginZ;
}

// Variable bounce: with that chance the ball kicks (1.2) or keeps low (0.8).
void VariableBounce(float fChance, float fHighChance, float* pfBounce)
{
    // The second number is drawn only when the first one hits; otherwise the caller's value stays.
    // With a chance of 0.17 and a high chance of 0.75, about 12.75% of balls kick and 4.25% keep
    // low.
    if (PitchUniform() < fChance)
        *pfBounce = PitchUniform() < fHighChance ? 1.2f : 0.8f;
}

}  // namespace

// Stores the type in the match record as well as returning it, because the wear and turn code
// reads it from there. The base number in each case is the first row of that kind in s_aucWear.
int PitchChooseType(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    int iType;
    if (MatchIsOneDay(pMatch)) {
        // The pitch kind is ignored for the type here, but it still steers bounce and seam
        // movement.
        iType = kPitchTypeOneDay;
    } else {
        switch (pMatch->m_ucPitchKind) {
        case PITCH_DAMP:
            iType = 13 + RandomInt(0, 2);
            break;
        case PITCH_GREEN:
            iType = 10;
            break;
        case PITCH_HARD:
            iType = 5 + RandomInt(0, 2);
            break;
        case PITCH_DUSTY:
            iType = RandomInt(0, 2);
            break;
        case PITCH_DRY:
            iType = 3 + RandomInt(0, 1);
            break;
        case PITCH_WET:
            iType = 11 + RandomInt(0, 1);
            break;
        default:
            iType = 8 + RandomInt(0, 1);
            break;
        }
    }
    pMatch->m_iPitchType = (uint32_t)iType;
    return iType;
}

// Day and session count from 0. Type 5 on day 2 after lunch reads slot 2 * 3 + 1 = 7, which is
// level 5. An unknown type reads as level 1.
int PitchWearFor(int iPitchType, int iDay, int iSession)
{
    if (iPitchType < 0 || iPitchType >= 16)
        return 1;
    if (iDay < 0)
        iDay = 0;
    if (iDay > 4)
        iDay = 4;
    // Unlike the day, a session out of range is not clamped to the nearest end but falls back to
    // the morning.
    if (iSession < 0 || iSession > 2)
        iSession = 0;
    return s_aucWear[iPitchType][iDay * 3 + iSession];
}

int PitchGetWearLevel(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const uint32_t uType = pMatch->m_iPitchType;
    if (uType == kPitchTypeOneDay)
        return pMatch->m_cInnings < 2 ? kOneDayWearEarly : kOneDayWearLate;
    // The type is unsigned, so a negative value in the record turns into a huge one and is caught
    // here as well.
    if (uType >= kPitchTypes) {
        // Only a damaged save holds such a type; a fresh pitch is the safe reading.
        static int s_bLogged;
        if (!s_bLogged) {
            LogPrintf("(PitchGetWearLevel) : pitch type %u unknown; read as fresh\n", (unsigned)uType);
            s_bLogged = 1;
        }
        return 1;
    }
    // Tea is tested first, so it wins when both flags are set.
    const int iSession = pMatch->m_ucTeaTaken ? 2 : pMatch->m_ucLunchTaken ? 1 : 0;
    return PitchWearFor((int)uType, pMatch->m_cDay, iSession);
}

int PitchGetMaxWear(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const uint32_t uType = pMatch->m_iPitchType;
    if (uType == kPitchTypeOneDay)
        return pMatch->m_cInnings < 2 ? kOneDayWearEarly : kOneDayWearLate;
    // No row of s_aucWear ever falls, so its last slot, day 4 after tea, is its maximum. An
    // unknown type goes in as -1 and comes back as level 1.
    return PitchWearFor(uType < kPitchTypes ? (int)uType : -1, 4, 2);
}

void PitchBuildZones(void)
{
    for (int iZone = 0; iZone < kPitchZones; ++iZone) {
        const float fSx = (iZone & 1) ? -kPitchHalfWidthM : kPitchHalfWidthM;
        const float fSz = (iZone & 2) ? -kPitchHalfLengthM : kPitchHalfLengthM;
        for (int i = 0; i < kPitchZoneRects; ++i) {
            S_PitchRect& sOut = s_asZones[iZone][i];
            // The quarter table has just three entries; further slots are zeroed so that readers
            // of PitchGetZone find empty rectangles.
            if (i >= 3) {
                sOut = S_PitchRect{0.0f, 0.0f, 0.0f, 0.0f};
                continue;
            }
            const S_PitchRect& sIn = s_asPatchQuarter[i];
            // A negative scale swaps the ends: x 0.13 to 0.92 becomes -0.20 to -1.40 m. Sorting
            // them keeps x1 the smaller, without which InPatch would never match in a mirrored
            // quarter.
            sOut.x1 = std::fmin(sIn.x1 * fSx, sIn.x2 * fSx);
            sOut.x2 = std::fmax(sIn.x1 * fSx, sIn.x2 * fSx);
            sOut.z1 = std::fmin(sIn.z1 * fSz, sIn.z2 * fSz);
            sOut.z2 = std::fmax(sIn.z1 * fSz, sIn.z2 * fSz);
        }
    }
    s_bZonesBuilt = true;
}

// Returns the first rectangle of the zone's row in static storage, which the caller must not free,
// or null for a bad index.
const S_PitchRect* PitchGetZone(int iZone)
{
    if (!s_bZonesBuilt)
        PitchBuildZones();
    return iZone >= 0 && iZone < kPitchZones ? s_asZones[iZone] : nullptr;
}

int PitchZoneContains(const RwV3d* pvPoint)
{
    if (pvPoint == nullptr)
        return 0;
    if (!s_bZonesBuilt)
        PitchBuildZones();
    // Entry 0 is left out because it spans the whole quarter and would make nearly any point on
    // the pitch count as worn.
    for (int iZone = 0; iZone < kPitchZones; ++iZone) {
        if (InPatch(s_asZones[iZone][1], pvPoint) || InPatch(s_asZones[iZone][2], pvPoint))
            return 1;
    }
    return 0;
}

void PitchBounceFactors(float* pfBounce, float* pfTurn)
{
    float fBounce = 1.0f;
    float fTurn = 1.0f;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iType = BowlerGetType(MatchGetBowler1(MatchGetRecord()));
    // Relies on the spin types being consecutive in the enum, from LEGSPIN to SLOWLEFTCHINAMEN.
    const bool bSpinner = iType >= LEGSPIN && iType <= SLOWLEFTCHINAMEN;
    // Maps wear 1..13 to 0..1. At wear 7 it is 0.5, so a spinner hitting a patch on a hard pitch
    // gets an 11% chance of odd bounce and a turn factor of 1.175.
    const float fE = (float)(PitchGetWearLevel() - 1) / 12.0f;
    // The patch is judged by the aim point, not by where the ball lands.
    const bool bPatch = PitchZoneContains(&theGame()->sBowlingAim.vAimPoint) != 0;

    switch (pMatch->m_ucPitchKind) {
    case PITCH_GREEN:
        if (!bSpinner)
            VariableBounce(0.1f + 0.07f * fE, 0.75f, &fBounce);
        break;
    case PITCH_HARD:
        if (bSpinner && bPatch) {
            VariableBounce(0.05f + 0.12f * fE, 0.8f, &fBounce);
            fTurn = 1.0f + 0.35f * fE;
        } else if (bSpinner) {
            VariableBounce(0.05f + 0.075f * fE, 0.8f, &fBounce);
            fTurn = 1.0f + 0.2f * fE;
        } else {
            VariableBounce(0.01f + 0.16f * fE, 0.5f, &fBounce);
        }
        break;
    case PITCH_DUSTY: {
        const bool bAwaySpinner = iType == LEGSPIN || iType == SLOWLEFTARM;
        const bool bInSpinner = iType == OFFSPIN || iType == SLOWLEFTCHINAMEN;
        if (bAwaySpinner && bPatch) {
            VariableBounce(0.05f + 0.28f * fE, 0.8f, &fBounce);
            fTurn = 1.0f + 0.5f * fE;
        } else if (bInSpinner && bPatch) {
            VariableBounce(0.05f + 0.28f * fE, 0.8f, &fBounce);
            fTurn = 1.0f + 0.35f * fE;
        } else if (bAwaySpinner) {
            VariableBounce(0.05f + 0.12f * fE, 0.8f, &fBounce);
            fTurn = 1.0f + 0.3f * fE;
        } else {
            // Seamers end up here, and so do off spinners and chinamen who miss the patches.
            VariableBounce(0.01f + 0.16f * fE, 0.5f, &fBounce);
        }
        break;
    }
    default:
        break;
    }

    // Extra turn survives only on these types; elsewhere, as on type 7, it goes back to 1 while
    // the bounce drawn above is kept.
    switch (pMatch->m_iPitchType) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        break;
    default:
        fTurn = 1.0f;
        break;
    }
    if (pfBounce != nullptr)
        *pfBounce = fBounce;
    if (pfTurn != nullptr)
        *pfTurn = fTurn;
}

float PitchSeamDeviation(S_Bowler* psBowler)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const float fAge = (float)pMatch->m_sBallAge;
    // True in the first ten overs of an innings with an overs limit; -1 means no limit. The bonus
    // offsets one step of ball age on damp, normal and wet pitches.
    const bool bNewBallLimited = pMatch->m_sOversLimit != -1 && pMatch->m_sOverOfInnings < 10;
    const float fF = bNewBallLimited ? 1.0f : 0.0f;

    float fBase = 0.0f;
    // The base falls in a straight line with ball age and can go negative: on a green pitch it
    // reaches zero at age 20.
    switch (pMatch->m_ucPitchKind) {
    case PITCH_DAMP:
        fBase = 0.1f - 0.025f * fAge + 0.025f * fF;
        break;
    case PITCH_GREEN:
        fBase = 0.2f - 0.01f * fAge;
        break;
    case PITCH_NORMAL:
    case PITCH_WET:
        fBase = 0.05f - 0.05f * fAge + 0.05f * fF;
        break;
    case PITCH_HARD:
    case PITCH_DUSTY:
    case PITCH_DRY:
        fBase = 0.01f - 0.005f * fAge;
        break;
    default:
        break;
    }

    float fDeviation = 0.0f;
    const int iKind = psBowler != nullptr ? psBowler->iDeliveryKind : 0;
    if (iKind == 6 || iKind == 10 || iKind == 16) {
        const CRICKETPLAYER* pPlayer =
            psBowler->pPlayer != nullptr ? psBowler->pPlayer : MatchGetBowler1(MatchGetRecord());
        const float fSeam = pPlayer != nullptr ? (float)PlayerFieldGet(pPlayer, playerfield::kSeam) : 0.0f;
        // On a green pitch at ball age 5 the base is 0.15, so a seam value of 42 gives a chance of
        // 0.1. The clamp below catches an old ball's negative base.
        float fChance = fBase * fSeam / 63.0f;
        if (fChance < 0.0f)
            fChance = 0.0f;
        if (PitchUniform() < fChance)
            fDeviation = PitchUniform() < 0.5f ? 3.0f : -3.0f;
    }
    // Written even when zero, so the previous delivery's deviation does not linger.
    if (psBowler != nullptr)
        psBowler->fSeamDeviation = fDeviation;
    return fDeviation;
}
