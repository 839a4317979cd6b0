// What the game audio events ask of the match: the audio's own random numbers, the ball's
// flight, the fielders, the sides' runs, the front end's screens, and the commentary's
// conditions the events test. Each reads the match as it stands and changes nothing.
#include <cmath>
#include <cstdarg>
#include <random>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound_local.h"
#include "lib/system/game/game.h"
#include "lib/system/storage/storage.h"

namespace {

// The audio draws from a twister of its own: a crowd's pick or a commentator's whim never
// moves the match's own sequence, so a match plays the same whatever its sounds.
std::mt19937 s_audioRandom(4357u);

// AudioRandomInt() takes no bound above this: a low bound past it yields 0, a high bound past it
// yields the low bound, and neither case uses up a draw.
constexpr int kAudioRandomMax = 32000;
constexpr float kConditionsSceneToMetres = 9.009009f;  // player positions are in scene units
// Both the answer when no fielder is found and the starting value of the nearest-distance search,
// so callers can compare it like a real distance.
constexpr float kNoFielder = 9999.9f;
constexpr int kFirstFielderSlot = 3;
constexpr int kLastFielderSlot = 10;
constexpr float kSteepSpeed = 13.0f;         // m/s off the bat
constexpr float kPi = 3.14159265358979f;

// An entry's index is also its bit in ucFeEffectsResident, so effect 123 at index 2 is bit value
// 4. That mask is a uint8_t, which leaves room for eight entries; reordering them while any are
// resident would make the bits name the wrong effects.
const int kaiFrontEndEffects[] = {122, 121, 123, 126, 127, 124, 125};

const S_Ball* ConditionsBall(void)
{
    const S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL ? &psEngine->Ball : NULL;
}

// Height is left out, so this measures along the ground for positions and gives ground speed for
// velocities.
float HorizontalLength(const RwV3d& v)
{
    return sqrtf(v.x * v.x + v.z * v.z);
}

// The current bowler's player record: the one bowling, else the record's bowler of the over.
const CRICKETPLAYER* CurrentBowler(void)
{
    const CRICKETPLAYER* pBowler = theGame()->sBowler.pPlayer;
    return pBowler != NULL ? pBowler : MatchGetBowler1(MatchGetRecord());
}

// The runs of a side in the current pair of innings: its match total in innings 0 and 1,
// from innings 2 on its total less its first innings.
int SideRuns(uint32_t iTeamId)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iFirst = MatchGetTeamInningsRuns(pMatch, iTeamId, 0);
    if (MatchCurrentInnings(pMatch) < 2)
        return iFirst;
    return MatchGetTeamInningsRuns(pMatch, iTeamId, 1);
}

uint32_t HomeTeam(void)
{
    return MatchGetRecord()->m_asTeam[0].m_iTeamId;
}

uint32_t AwayTeam(void)
{
    return MatchGetRecord()->m_asTeam[1].m_iTeamId;
}

const S_BatsmanShot* ConditionsStrikerShot(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL ? psStriker->pShot : NULL;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Random numbers

void AudioRandomSeed(uint32_t uSeed)
{
    s_audioRandom.seed(uSeed);
}

// Both bounds can come up, because the width counts iHi itself. For 0 to 3 the draw is scaled by 4
// / 2^32, so a draw of 2^31 gives 2. The sum is done in doubles, so the width cannot overflow an
// int.
int AudioRandomInt(int iLo, int iHi)
{
    if (iLo > kAudioRandomMax)
        return 0;
    if (iHi > kAudioRandomMax)
        return iLo;
    // As the game's RandomInt: the draw scaled onto the range and cut to a whole number.
    const uint32_t uDraw = s_audioRandom();
    const int iValue = (int)((double)uDraw * ((double)iHi - (double)iLo + 1.0) * (1.0 / 4294967296.0) + iLo);
    // Catches what the cut to a whole number can push outside the range. For -3 to -1 a value of
    // -0.5 is cut towards zero to 0, above iHi, and becomes -3. Reversed bounds also end up at
    // iLo.
    return iValue >= iLo && iValue <= iHi ? iValue : iLo;
}

// The factor is below 1 as a double but can round up to 1 as a float, so fHi itself is a possible
// result.
float AudioRandomFloat(float fLo, float fHi)
{
    return fLo + (fHi - fLo) * (float)((double)s_audioRandom() * (1.0 / 4294967296.0));
}

// The caller must pass at least iCount further arguments, all of them ints, since nothing here can
// check them. A count below 1 gives -1.
int AudioRandomPick(int iCount, ...)
{
    if (iCount < 1)
        return -1;
    const int iChosen = AudioRandomInt(0, iCount - 1);
    va_list args;
    va_start(args, iCount);
    int iValue = -1;
    // Variable arguments can only be read in order, so the loop reads up to the chosen one and
    // keeps the last value. With a chosen index of 1 it reads two and returns the second.
    for (int i = 0; i <= iChosen; ++i)
        iValue = va_arg(args, int);
    va_end(args);
    return iValue;
}

// ---------------------------------------------------------------------------------------
// The ball and the fielders

float BallDistanceFromCentre(void)
{
    const S_Ball* psBall = ConditionsBall();
    return psBall != NULL ? HorizontalLength(psBall->vPos) : 0.0f;
}

// Tests the climb angle of the contact velocity against fDegrees. With 12 m/s along the ground and
// 9 m/s upwards the speed is 15, the ratio 0.8 and the angle about 36.9 degrees: enough for a
// limit of 30, not for 45. A ball with no ground speed at all gives 0.
int BallRisesSteeply(float fDegrees)
{
    RwV3d v = {0.0f, 0.0f, 0.0f};
    BallGetContactVelocity(&v);
    const float fHorizontal = HorizontalLength(v);
    const float fLength = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    if (fHorizontal == 0.0f || fLength == 0.0f || fLength < kSteepSpeed)
        return 0;
    // A ball going down off the bat is no lofted shot, however steep.
    if (v.y <= 0.0f)
        return 0;
    float fRatio = fHorizontal / fLength;
    // Rounding could lift the ratio just above 1, where acosf() gives NaN and the comparison would
    // fail whatever the limit.
    if (fRatio > 1.0f)
        fRatio = 1.0f;
    return acosf(fRatio) * (180.0f / kPi) >= fDegrees ? 1 : 0;
}

int BallLandsInDeepInfield(void)
{
    const S_Ball* psBall = ConditionsBall();
    if (psBall == NULL)
        return 0;
    RwV3d vLanding = {0.0f, 0.0f, 0.0f};
    BallPredictLanding(&vLanding, psBall);
    const float fDistance = HorizontalLength(vLanding);
    const float fIntercept = FieldingGetInterceptTime();
    return fDistance >= 20.0f && fDistance <= 40.0f && fIntercept > 0.0f && fIntercept < 5.0f ? 1 : 0;
}

// pvPoint is in metres; the player positions are scaled up to match it. Heights are ignored, and
// slots without a position are skipped.
float NearestFielderDistance(const RwV3d* pvPoint)
{
    S_GameEngine* psEngine = theGameEngine();
    if (pvPoint == NULL || psEngine == NULL)
        return kNoFielder;
    float fNearest = kNoFielder;
    for (int iSlot = kFirstFielderSlot; iSlot <= kLastFielderSlot; ++iSlot) {
        const RwV3d* pvAt = engineGetPlayerPosition(psEngine, iSlot);
        if (pvAt == NULL)
            continue;
        const RwV3d vApart = {pvAt->x * kConditionsSceneToMetres - pvPoint->x, 0.0f, pvAt->z * kConditionsSceneToMetres - pvPoint->z};
        const float fDistance = HorizontalLength(vApart);
        if (fDistance < fNearest)
            fNearest = fDistance;
    }
    return fNearest;
}

// ---------------------------------------------------------------------------------------
// The match

int AudioBowlerIsSpinner(void)
{
    return SpinBowler();
}

int MatchIsSimulated(void)
{
    return MatchGetRecord()->m_iPlayMode == 2 ? 1 : 0;
}

int AudioHomeBats(void)
{
    return MatchGetRecord()->m_iBattingTeam == HomeTeam() ? 1 : 0;
}

int SideRunsHome(void)
{
    return SideRuns(HomeTeam());
}

int SideRunsAway(void)
{
    return SideRuns(AwayTeam());
}

int SideRunsHomeLive(void)
{
    // Only the batting side gets the current ball's runs added. With home batting on 120 and 2
    // from this ball, this gives 122 while SideRunsAwayLive() equals SideRunsAway().
    return SideRunsHome() + (AudioHomeBats() ? MatchGetBallRuns() : 0);
}

int SideRunsAwayLive(void)
{
    return SideRunsAway() + (AudioHomeBats() ? 0 : MatchGetBallRuns());
}

int BattingSideRuns(void)
{
    return AudioHomeBats() ? SideRunsHomeLive() : SideRunsAwayLive();
}

int BowlingSideRuns(void)
{
    return AudioHomeBats() ? SideRunsAwayLive() : SideRunsHomeLive();
}

// ---------------------------------------------------------------------------------------
// The front end

int ScreenAllowsChangeEffect(void)
{
    switch (AudioScreenId()) {
    case 9: case 15: case 16: case 17: case 19: case 23: case 25: case 34:
        return 1;
    case 14:
        return MatchGetRecord()->m_sOversLimit == -1 ? 1 : 0;
    default:
        return 0;
    }
}

int ScreenIs14(void)
{
    return AudioScreenId() == 14 ? 1 : 0;
}

int ScreenIsNot8(void)
{
    return AudioScreenId() != 8 ? 1 : 0;
}

// Repeated calls are harmless: effects already marked are skipped. A bit is set only when the load
// returns the id asked for, so a failed effect stays unmarked and is tried again on the next call.
void FeEffectsLoad(void)
{
    uint8_t& ucResident = GameAudioRun()->ucFeEffectsResident;
    for (int i = 0; i < (int)(sizeof(kaiFrontEndEffects) / sizeof(kaiFrontEndEffects[0])); ++i)
        if ((ucResident & (1u << i)) == 0 && SoundDataLoadResident(kaiFrontEndEffects[i]) == kaiFrontEndEffects[i])
            ucResident = (uint8_t)(ucResident | (1u << i));
}

void FeEffectsUnload(void)
{
    uint8_t& ucResident = GameAudioRun()->ucFeEffectsResident;
    // Only effects that FeEffectsLoad() marked are stopped and unloaded; clearing the bit lets a
    // later load bring them back.
    for (int i = 0; i < (int)(sizeof(kaiFrontEndEffects) / sizeof(kaiFrontEndEffects[0])); ++i)
        if ((ucResident & (1u << i)) != 0) {
            SoundStopDeadAndUnload(kaiFrontEndEffects[i]);
            ucResident = (uint8_t)(ucResident & ~(1u << i));
        }
}

int AudioEffectsOn(void)
{
    const S_UserProfile* psUser = UserGetCurrent();
    // Without a current user the effects count as on.
    return psUser == NULL || (psUser->m_uOptions & USER_OPT_EFFECTS) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// The commentary's conditions

int Edged(void)
{
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL && psStriker->bEdge ? 1 : 0;
}

int NoBall(void)
{
    return MatchGetRecord()->m_ucNoBall != 0 ? 1 : 0;
}

int WideBall(void)
{
    return MatchGetRecord()->m_ucWide != 0 ? 1 : 0;
}

// Reads the ball's present height and bounce count, so the answer can change from one moment to
// the next during a delivery.
int Bouncer(void)
{
    const S_Ball* psBall = ConditionsBall();
    if (psBall == NULL || !FastBowler())
        return 0;
    const RwV3d& vAim = theGame()->sBowlingAim.vAimPoint;
    return fabsf(vAim.z) < 5.0f && BallGetLastHolder() == 2 && psBall->BounceCounter > 0 &&
                   psBall->vPos.y >= 0.95f
               ? 1
               : 0;
}

int DodgedBouncer(void)
{
    // The shot comes from the audio's own run state, not from the striker's current shot as in
    // NoShot().
    const S_BatsmanShot* psShot = GameAudioRun()->psLastShot;
    if (!Bouncer() || GameAudioRun()->bBodyHit || psShot == NULL)
        return 0;
    const int iType = BatsmanShotGetType(psShot);
    return iType == 23 || iType == 24 ? 1 : 0;
}

int BowlSide(void)
{
    const S_Ball* psBall = ConditionsBall();
    const S_Batsman* psStriker = BatsmanGetStriker();
    S_GameEngine* psEngine = theGameEngine();
    if (psBall == NULL || psStriker == NULL || psEngine == NULL)
        return 0;
    const RwV3d* pvStriker = engineGetPlayerPosition(psEngine, psStriker->iPlayerSlot);
    // The ball is in metres and the player in scene units: a ball at x 1.0 against a striker at
    // 0.05 compares 1.0 with about 0.45 and starts as 1. A left-handed striker flips that, and so
    // does a negative iZDir; when both hold, the flips cancel out.
    int iSide = psBall->vPos.x > pvStriker->x * kConditionsSceneToMetres ? 1 : 0;
    if (psStriker->pPlayer != NULL && (psStriker->pPlayer->m_uType & kPlayerTypeLeftHanded) != 0)
        iSide ^= 1;
    if (theGame()->iZDir < 0)
        iSide ^= 1;
    return iSide;
}

int BallGoingToLand(void)
{
    const S_Ball* psBall = ConditionsBall();
    if (psBall == NULL)
        return 0;
    RwV3d vLanding = {0.0f, 0.0f, 0.0f};
    BallPredictLanding(&vLanding, psBall);
    // The fraction is dropped, so a landing 19.9 m from the centre reports 19.
    return (int)HorizontalLength(vLanding);
}

int BallGoing(void)
{
    RwV3d vIntercept = {0.0f, 0.0f, 0.0f};
    FieldingGetInterceptPoint(&vIntercept);
    return (int)HorizontalLength(vIntercept);
}

int BallMovingFast(void)
{
    const S_Ball* psBall = ConditionsBall();
    // Ground speed only: a ball dropping steeply can be quick and still not count.
    return psBall != NULL && HorizontalLength(psBall->vVel) > 20.0f ? 1 : 0;
}

int DivingCatch(void)
{
    switch (theGame()->sField.iCatchAnim) {
    case 246: case 312: case 315: case 361:
        return 1;
    default:
        return 0;
    }
}

int BallRuns(void)
{
    // Takes the bat's runs, whereas the live side totals add MatchGetBallRuns().
    return MatchGetBallBatRuns();
}

int GetBowlerType(void)
{
    const CRICKETPLAYER* pBowler = CurrentBowler();
    // The type sits in the low four bits of m_uType; the left-handed flag is tested in the same
    // field, so the mask is needed before comparing.
    return pBowler != NULL ? (int)(pBowler->m_uType & 0xF) : 0;
}

int SpinBowler(void)
{
    return GetBowlerType() <= 3 ? 1 : 0;
}

// Not the opposite of SpinBowler(): types 4 and 7, and those above 9, are neither spin nor fast.
int FastBowler(void)
{
    switch (GetBowlerType()) {
    case 5: case 6: case 8: case 9:
        return 1;
    default:
        return 0;
    }
}

int NotOut(void)
{
    return MatchGetRecord()->m_ucDismissal == 0 ? 1 : 0;
}

int LBW(void)
{
    return MatchGetRecord()->m_ucDismissal == OUT_LBW ? 1 : 0;
}

int RunsPossible(void)
{
    return RbwRunsPossible() > 0 && BallDistanceFromCentre() > 10.0f ? 1 : 0;
}

int BallSpeed(void)
{
    const S_Ball* psBall = ConditionsBall();
    return psBall != NULL ? (int)HorizontalLength(psBall->vVel) : 0;
}

int MaxOvers(void)
{
    return MatchGetRecord()->m_sOversLimit;
}

int OversPercentage(void)
{
    const int iLimit = MaxOvers();
    // Keeps a limit of zero out of the division and gives 0 for negative limits such as the -1
    // that ScreenAllowsChangeEffect() tests for. Over number 10 with a limit of 40 gives 25.
    if (iLimit <= 0)
        return 0;
    return (int)((float)OverGetNumber() / (float)iLimit * 100.0f);
}

int NoShot(void)
{
    const S_BatsmanShot* psShot = ConditionsStrikerShot();
    // Having no striker, or a striker with no shot set, counts as no shot played. Type 24 counts
    // too, so a dodged bouncer of that type can satisfy both conditions.
    if (psShot == NULL)
        return 1;
    const int iType = BatsmanShotGetType(psShot);
    return iType == 0 || iType == 24 ? 1 : 0;
}

int RunRate(void)
{
    return (int)((float)BattingSideRuns() / (float)OverGetNumber());
}

int PitchType(void)
{
    return (int)MatchGetRecord()->m_iPitchType;
}

int Weather(void)
{
    return (int)MatchGetRecord()->m_iSky;
}
