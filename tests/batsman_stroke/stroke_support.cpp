/*
 * Scripts the engine's animation, movement and bat calls so that the real ball, bowling and
 * batting modules can play a stroke with no scene behind them. Requests from the batting code go
 * into a log and a small clock per player slot, and the tests read both back. A test calls
 * ResetStrokeWorld first, then MakeStriker, MakeBowler and, if the computer is not to bat,
 * StrikerPad; Bowl launches the ball and StepFrame moves everything on. All of it shares
 * file-level state and one engine object, so only one delivery can be in play at a time.
 */
#include "tests/batsman_stroke/stroke_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/plugin/random/random.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman_local.h"
#include "lib/bowler/bowler.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/support/test_paths.h"

namespace {

// The ball, the engine's FrameTime and the slot clocks all step by this value, so flight and
// animation stay in time with each other.
constexpr float kFrameS = 1.0f / 30.0f;

// An iAnim of -1 means that nothing plays; Queue fills a slot only in that state, and StepFrame
// leaves its clock alone.
struct S_SlotAnim {
    int iAnim = -1;
    float fTime = 0.0f;
    float fSpeed = 1.0f;
};

S_SceneLog s_sLog;
S_BatScript s_sBat;
S_SlotAnim s_asSlots[kEnginePlayerSlots];
RwV3d s_avPositions[kEnginePlayerSlots];
// Static because enginePredictBoneMatrix returns its address and engineGetPlayerBat reads it in a
// later call.
RwMatrix s_mBat;
S_Pad s_sPad;

// The order counts: entry i becomes animation 2300 + i in ResetStrokeWorld, so stnce01 is 2300 and
// hit03 is 2317. Add new names at the end to keep the numbers.
const char* const kapszNames[] = {"stnce01", "stnce01a", "stnce03", "stnce06", "stnce07",
                                  "stnce08", "stnce34l", "stnce34r", "shot33", "bmill03",
                                  "bmill03a", "batnon02", "batnon03", "basic04d", "hit01",
                                  "hit01a", "hit02", "hit03"};
// The engine's AnimationList points into these buffers, so they must live as long as the engine
// object does.
char s_aszNames[sizeof(kapszNames) / sizeof(kapszNames[0])][32];

// Every request is logged, but it starts playing only if the slot is empty. A request for a busy
// slot is not kept for later; engineResetAnimationControl or engineCreateNextAnimationControl has
// to empty the slot first.
void Queue(int iSlot, int iAnim, int iFlags, float fAngle, bool bAligned, bool bBlend)
{
    s_sLog.asRequests.push_back(S_AnimRequest{iSlot, iAnim, iFlags, fAngle, bAligned, bBlend});
    if (iSlot >= 0 && iSlot < kEnginePlayerSlots && s_asSlots[iSlot].iAnim < 0) {
        s_asSlots[iSlot].iAnim = iAnim;
        s_asSlots[iSlot].fTime = 0.0f;
    }
}

// Returns false only if the file can't be opened; an empty file gives true and an empty string.
bool ReadFile(const std::string& sPath, std::string* psOut)
{
    FILE* pf = fopen(sPath.c_str(), "rb");
    if (pf == nullptr)
        return false;
    char ac[4096];
    size_t u;
    psOut->clear();
    while ((u = fread(ac, 1, sizeof(ac), pf)) > 0)
        psOut->append(ac, u);
    fclose(pf);
    return true;
}

template <typename T, typename F>
void ParseFile(const std::string& sPath, T* pRecord, F pfnParse)
{
    std::string s;
    // A file that can't be opened leaves the record as it was and reports nothing here.
    if (!ReadFile(sPath, &s))
        return;
    // The view points into the local string, so the bytes last only until this function returns.
    S_CfgFile sFile = {(uint32_t)s.size(), reinterpret_cast<uint8_t*>(&s[0])};
    pfnParse(&sFile, pRecord, nullptr);
}

}  // namespace

S_SceneLog& SceneLog(void) { return s_sLog; }
S_BatScript& BatScript(void) { return s_sBat; }
int SceneAnim(int iSlot) { return s_asSlots[iSlot].iAnim; }
float SceneAnimTime(int iSlot) { return s_asSlots[iSlot].fTime; }

// ---------------------------------------------------------------------------------------
// The scripted scene.

S_AnimationControl* engineResetAnimationControl(S_GameEngine*, int iSlot)
{
    // Puts back all three defaults, so a speed set for the last animation is dropped as well.
    s_asSlots[iSlot] = S_SlotAnim{};
    s_sLog.iReset++;
    return nullptr;
}
S_AnimationControl* engineCreateNextAnimationControl(S_GameEngine*, int iSlot, float)
{
    // Only the animation number is cleared. Queue then restarts the clock at zero, but the speed
    // carries over to the next animation until it is set again.
    s_asSlots[iSlot].iAnim = -1;
    return nullptr;
}
S_AnimationControl* engineQueueAnimation(S_GameEngine*, int iSlot, int iAnim, int iFlags,
                                         float fAngle, const RwV3d*)
{
    Queue(iSlot, iAnim, iFlags, fAngle, false, false);
    return nullptr;
}
S_AnimationControl* engineQueueAnimationAligned(S_GameEngine*, int iSlot, int iAnim, int iFlags)
{
    Queue(iSlot, iAnim, iFlags, 0.0f, true, false);
    return nullptr;
}
S_AnimationControl* engineQueueAnimationBlend(S_GameEngine*, int iSlot, int iAnim, int iFlags,
                                              float fAngle, const RwV3d*, float)
{
    Queue(iSlot, iAnim, iFlags, fAngle, false, true);
    return nullptr;
}
void engineSetAnimationSpeed(S_GameEngine*, int iSlot, float fSpeed)
{
    s_asSlots[iSlot].fSpeed = fSpeed;
    s_sLog.afSpeeds.push_back(fSpeed);
}
void engineSaveAnimationControl(S_GameEngine*, int) {}
void engineRestoreAnimationControl(S_GameEngine*, int) {}
void engineUpdateAnimationControlAC(S_GameEngine*, int iSlot, float fSeconds)
{
    // Adds the seconds as given, without the slot's speed, and does so for an empty slot too;
    // StepFrame differs on both points.
    s_asSlots[iSlot].fTime += fSeconds;
}
void engineSetAnimationTime(S_GameEngine*, int iSlot, float fTime) { s_asSlots[iSlot].fTime = fTime; }
int engineGetPlayerAnimation(S_GameEngine*, int iSlot, float* pfTime)
{
    // The time is optional. The return value is -1 when nothing plays, which the batting code has
    // to cope with.
    if (pfTime != nullptr)
        *pfTime = s_asSlots[iSlot].fTime;
    return s_asSlots[iSlot].iAnim;
}
float engineGetAnimationStartAngle(S_GameEngine*, int) { return 0.0f; }
float engineGetAnimationRootHeading(int, int) { return 0.0f; }
RwV3d* engineGetPlayerPosition(S_GameEngine*, int iSlot) { return &s_avPositions[iSlot]; }
void engineSetPlayerPosition(S_GameEngine*, int iSlot, const RwV3d* pvPos, float)
{
    s_avPositions[iSlot] = *pvPos;
    s_sLog.vSetPosition = *pvPos;
    s_sLog.iSetPositions++;
}
int engineMovePlayerBy(S_GameEngine*, int iSlot, float fDx, float fDz, float, float)
{
    s_sLog.fMovedX = fDx;
    s_sLog.iMoves++;
    // The shift also moves the scripted bat, since enginePredictBoneMatrix adds the slot's x to
    // the handle; z is stored but does not move the bat.
    s_avPositions[iSlot].x += fDx;
    s_avPositions[iSlot].z += fDz;
    return 1;
}
void engineSetRootMotionApplied(S_GameEngine*, int) {}
void engineSetPlayerStance(S_GameEngine*, int, int) {}
// A prediction places the bat at the predicted pose until the bat is placed again for now,
// when this scene has none.
static bool s_bBatPredicted = false;
void BatHeldUpdate(S_GameEngine*, int, float)
{
    s_bBatPredicted = false;
}
// The body stands well clear of the ball's path; only the bat meets it.
void engineGetPlayerBonePosition(RwV3d* pvOut, S_GameEngine*, int, int)
{
    *pvOut = RwV3d{3.0f * 0.111f, 1.0f * 0.111f, 8.6f * 0.111f};
}
void PlayerGetBoneMatrix(RwMatrix* pmOut, S_GameEngine*, int, int)
{
    // An unrotated bone at the origin, whichever bone is asked for.
    memset(pmOut, 0, sizeof(*pmOut));
    pmOut->right.x = 1.0f;
    pmOut->up.y = 1.0f;
    pmOut->at.z = 1.0f;
}
// The bat at the contact frame: handle where the script says (moved with the batsman's
// footwork), blade straight down, face to the bowler.
RwMatrix* enginePredictBoneMatrix(S_GameEngine*, int iSlot, int, float)
{
    memset(&s_mBat, 0, sizeof(s_mBat));
    s_mBat.right = RwV3d{1.0f, 0.0f, 0.0f};
    s_mBat.up = RwV3d{0.0f, 0.0f, 1.0f};
    s_mBat.at = RwV3d{0.0f, -1.0f, 0.0f};
    RwV3d v = s_sBat.vHandle;
    // Positions are in engine units and the script is in metres: 9.009 is 1 / 0.111. A batsman
    // moved by 0.0333 units has gone 0.3 m, so a handle at -0.15 m comes to 0.15 m and is stored
    // as about 0.0167 units.
    v.x += s_avPositions[iSlot].x * 9.009f;
    s_mBat.pos = RwV3d{v.x * 0.111f, v.y * 0.111f, v.z * 0.111f};
    s_bBatPredicted = true;
    return &s_mBat;
}
int engineGetPlayerBat(S_GameEngine*, int, RwV3d* pvPosition, RwMatrix* pmBat)
{
    // With no prediction standing there is no bat, and the outputs are left untouched.
    if (!s_bBatPredicted)
        return 0;
    *pvPosition = s_mBat.pos;
    *pmBat = s_mBat;
    // The place is handed back through pvPosition, so the matrix carries the rotation alone.
    pmBat->pos = RwV3d{0.0f, 0.0f, 0.0f};
    return 1;
}

// ---------------------------------------------------------------------------------------
// The world

void LoadDemoConfigs(void)
{
    static bool s_bLoaded = false;
    if (s_bLoaded)
        return;
    // Set before the parsing, so the files are read once per process even if some were absent.
    s_bLoaded = true;
    std::string sRoot = TestSourceDir();
    std::string sPack = sRoot + "/data/pack/";
    // The place in this list is the index passed to BatsmanGetDifficultyConfig, so l_normal is
    // config 1.
    static const char* const kapszDifficulty[kDifficultyConfigs] = {
        "l_easy", "l_normal", "l_hard", "u_easy", "u_normal", "u_hard"};
    for (int i = 0; i < kDifficultyConfigs; ++i)
        ParseFile(sPack + "configs/" + kapszDifficulty[i] + ".cfg", BatsmanGetDifficultyConfig(i),
                  DifficultyConfigParse);
    static const char* const kapszOneDay[kOneDayConfigs] = {"oneday10", "oneday20", "oneday45",
                                                            "oneday50"};
    for (int i = 0; i < kOneDayConfigs; ++i)
        ParseFile(sPack + "configs/" + kapszOneDay[i] + ".cfg", BatsmanGetOneDayConfig(i),
                  OneDayConfigParse);
    // Shot files come from the build directory, while the configs above come from the source tree.
    for (int i = 0; i < kSafFileCount; ++i)
        ParseFile(std::string(TestBuildDir()) + "/packroot/Saf/" + BatsmanGetSafName(i) + ".saf",
                  BatsmanGetSafShot(i), SafParse);
}

// Call this before anything else in a test. It wipes the match record, both batsmen and the
// bowler, so pointers from an earlier MakeStriker or MakeBowler then refer to cleared players.
S_GameEngine* ResetStrokeWorld(unsigned uSeed, int iOversLimit, int iDifficulty, int iZDir)
{
    LoadDemoConfigs();
    static std::unique_ptr<S_GameEngine> s_psEngine;
    if (!s_psEngine)
        s_psEngine = std::make_unique<S_GameEngine>();
    S_GameEngine* psEngine = s_psEngine.get();
    // The engine object is reused, so it is zeroed first; the frame time, ball style and animation
    // names must be set after this.
    memset(psEngine, 0, sizeof(*psEngine));
    psEngine->FrameTime = kFrameS;
    BallInitStyle(&psEngine->Ball, 0);
    for (size_t i = 0; i < sizeof(kapszNames) / sizeof(kapszNames[0]); ++i) {
        snprintf(s_aszNames[i], sizeof(s_aszNames[i]), "%s.anm", kapszNames[i]);
        psEngine->AnimationList[2000 + 300 + i] = s_aszNames[i];
    }

    s_sLog = S_SceneLog{};
    s_sBat = S_BatScript{};
    for (S_SlotAnim& s : s_asSlots)
        s = S_SlotAnim{};
    memset(s_avPositions, 0, sizeof(s_avPositions));
    memset(&s_sPad, 0, sizeof(s_sPad));

    CRICKETMATCH* pMatch = MatchGetRecord();
    memset(pMatch, 0, sizeof(*pMatch));
    // A limit of -1 means a match without limited overs, with four innings; any other limit gives
    // two.
    pMatch->m_ucInningsCount = iOversLimit == -1 ? 4 : 2;
    pMatch->m_sOversLimit = (int16_t)iOversLimit;
    pMatch->m_iPitchCondition = 2;
    pMatch->m_iPitchType = 8;
    pMatch->m_iDifficulty = (uint32_t)iDifficulty;
    pMatch->m_asTeam[0].m_iTeamId = 0;
    pMatch->m_asTeam[1].m_iTeamId = 1;
    pMatch->m_iBattingTeam = 0;
    pMatch->m_iBowlingTeam = 1;
    MatchSetBattingCard(pMatch, 0);
    MatchSetBowlingCard(pMatch, 0);

    S_Game* psGame = theGame();
    memset(&psGame->sBowler, 0, sizeof(psGame->sBowler));
    memset(&psGame->sBowlingAim, 0, sizeof(psGame->sBowlingAim));
    memset(psGame->asBatsmen, 0, sizeof(psGame->asBatsmen));
    // No pads and both sides played by the computer: a human striker exists only after StrikerPad.
    for (S_Pad*& pPad : psGame->apControllerPads)
        pPad = nullptr;
    psGame->abSideCpu[0] = psGame->abSideCpu[1] = 1;
    psGame->iZDir = iZDir;
    psGame->iCameraZDir = iZDir;
    psGame->iPitchCondition = 2;
    psGame->Engine = psEngine;
    BallSetPhase(BP_IDLE);
    BallEventClearAll();
    PendingCallsReset();
    // The same seed gives the same draws, so a failing delivery can be played again.
    RpRandomSeedMT(uSeed);
    BatsmanSetBatLength(0, 0.85f);
    BatsmanSetBatLength(1, 0.85f);
    return psEngine;
}

// Fills the first two places of the batting card. The second batsman gets only an id, and his
// skills stay at zero from the reset.
CRICKETPLAYER* MakeStriker(bool bLeftHanded)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* p = &pMatch->m_asBatting[0][0];
    p->m_usId = 1;
    PlayerFieldSet(p, playerfield::kLeftHandBat, bLeftHanded ? 1u : 0u);
    PlayerFieldSet(p, playerfield::kBattingSkill, 40u);
    PlayerFieldSet(p, playerfield::kBatConfidence, 32u);
    PlayerFieldSet(p, playerfield::kBatMentality, 1u);
    PlayerFieldSet(p, playerfield::kConcentration, 40u);
    for (PLAYERFIELD s : {playerfield::kOffSide, playerfield::kLegSide, playerfield::kStraight,
                          playerfield::kFrontFoot, playerfield::kBackFoot})
        PlayerFieldSet(p, s, 50u);
    MatchSetBatsman1(pMatch, p);
    CRICKETPLAYER* p2 = &pMatch->m_asBatting[0][1];
    p2->m_usId = 2;
    MatchSetBatsman2(pMatch, p2);
    return p;
}

CRICKETPLAYER* MakeBowler(int iType)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* p = &pMatch->m_asBowling[0][0];
    p->m_usId = 101;
    PlayerFieldSet(p, playerfield::kBowlerType, (uint32_t)iType);
    PlayerFieldSet(p, playerfield::kStamina, 25u);
    MatchSetBowler1(pMatch, p);
    // MakeStriker does not make this call, so it has to run before MakeBowler for both players to
    // be in place here.
    BatsmanSyncStrikerAndBowler();
    return p;
}

// Both steps are needed for a human striker: the pad in his slot and the batting side taken from
// the computer. ResetStrokeWorld undoes both, so call this after it.
S_Pad* StrikerPad(void)
{
    s_sPad.iHistoryIndex = 1;
    theGame()->apControllerPads[CONTROLLER_STRIKER] = &s_sPad;
    theGame()->abSideCpu[SIDE_BATTING] = 0;
    return &s_sPad;
}

void PadSet(S_Pad* pPad, uint32_t uButtons, int iStickX, int iStickY)
{
    pPad->sInput.uButtons = uButtons;
    pPad->sInput.iLeftX = iStickX;
    pPad->sInput.iLeftY = iStickY;
}

// The start is mirrored for iZDir -1 but vPitch is used as given, so a test facing the other way
// must pass a pitch point that is already mirrored.
void Bowl(const RwV3d& vPitch, float fSpeed)
{
    S_Game* psGame = theGame();
    S_GameEngine* psEngine = psGame->Engine;
    const float fDir = psGame->iZDir == -1 ? -1.0f : 1.0f;
    psGame->sBowlingAim.vAimPoint = vPitch;
    S_Batsman* psStriker = &psGame->asBatsmen[0];
    BatsmanDeliveryInit(psGame, psStriker, &psGame->asBatsmen[1]);
    psGame->sBowler.iState = BOWLER_STATE_RELEASED;
    psGame->sBowler.fRunUpClock = 0.0f;
    // Metres per second to miles per hour: 30 m/s is about 67.1 mph.
    psGame->sBowler.fSpeedMph = fSpeed * 2.237f;

    S_Ball* psBall = &psEngine->Ball;
    BallReset(psBall);
    // With iZDir 1 the ball leaves from z -9 towards +z; with -1 it starts at (-0.3, 2.2, 9) and
    // travels towards -z.
    const RwV3d vStart = {0.3f * fDir, 2.2f, -9.0f * fDir};
    RwV3d vVel = {0.0f, 0.0f, fSpeed * fDir};
    BallSolveLaunchVelocity(&vPitch, &vStart, fSpeed, &vVel);
    psBall->vPos = vStart;
    psBall->vVel = vVel;
    BallReleaseFromHand();
    psBall->BounceCounter = 0;
    BallSetPhase(BP_DELIVERED);
    // A fresh stroke control, then the striker in his ready state as the ball leaves the
    // hand.
    psStriker->iState = BATSMAN_STATE_RESET;
    BatsmanSwingControl(psEngine, psGame, psStriker);
    psStriker->iState = BATSMAN_STATE_READY;
}

// The ball moves before the striker thinks, so he sees it where it is at the end of the frame. The
// slot clocks move last: at speed 1.5 an animation gains 0.05 s a frame, which the striker reads
// on the next one.
void StepFrame(void)
{
    S_GameEngine* psEngine = theGameEngine();
    BallUpdate(&psEngine->Ball, nullptr, kFrameS);
    BatsmanUpdate(psEngine, theGame(), &theGame()->asBatsmen[0]);
    for (S_SlotAnim& s : s_asSlots) {
        if (s.iAnim >= 0)
            s.fTime += kFrameS * s.fSpeed;
    }
}

void PadAge(S_Pad* pPad)
{
    // Filling the whole history makes the buttons count as held whichever entry iHistoryIndex
    // selects.
    for (S_PadSnapshot& s : pPad->asHistory)
        s = pPad->sInput;
}
