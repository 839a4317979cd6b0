#include "tests/match_delivery/match_harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/random/random.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/match/umpire/umpire.h"
#include "lib/scene/scene.h"
#include "lib/system/flow/flow.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/pack/pack.h"
#include "lib/wicket/wicket.h"
#include "tests/match_teams/fixture.h"
#include "tests/support/short_form.h"
#include "tests/support/test_paths.h"

namespace {
std::vector<int> g_aiStates;
bool g_bWorldLoaded = false;

// The match world of the set-up, loaded as the shell's loading state loads it. A world that
// cannot be loaded from the demo pack is a broken build: the run stops.
void LoadMatchWorld(void)
{
    g_bWorldLoaded = true;
    if (GameLoadAll() != 1) {
        fprintf(stderr, "the match world of the demo pack cannot be loaded\n");
        abort();
    }
}

// The struck ball of the delivery under way: where it was struck from, and whether its
// direction is already counted.
S_HarnessStrokes g_sStrokes;
bool g_bStrikeSeen = false;
bool g_bStrikeCounted = false;
RwV3d g_vStrikeStumps = {0.0f, 0.0f, 0.0f};
constexpr int kHarnessVenue = 23;
int g_iVenue = kHarnessVenue;
int g_iDrawEvery = kHarnessDrawEvery;
int g_iFrames = 0;
constexpr float kHarnessStumpsZ = 10.06f;
constexpr float kHarnessStrikeReach = 20.0f;

void CountStrikeSector(const RwV3d& vPoint)
{
    // Angle from straight back down the pitch (toward the bowler's end), 0 to 360 degrees.
    const float fToBowler = g_vStrikeStumps.z > 0.0f ? -1.0f : 1.0f;
    const float dx = vPoint.x - g_vStrikeStumps.x, dz = (vPoint.z - g_vStrikeStumps.z) * fToBowler;
    float fDegrees = std::atan2(dx, dz) * 57.295776f;
    if (fDegrees < 0.0f)
        fDegrees += 360.0f;
    const int iSector = static_cast<int>((fDegrees + 22.5f) / 45.0f) % kHarnessSectors;
    g_sStrokes.aiSectors[iSector] += 1;
    g_bStrikeCounted = true;
}

// Follows the delivery: the bat meeting the ball, then the ball until it passes 20 m from the
// striker's stumps or stops (held, dead or at rest).
void TrackStrike(void)
{
    const int iPhase = BallGetPhase();
    if (iPhase == BP_RUNUP || iPhase == BP_IDLE) {
        g_bStrikeSeen = g_bStrikeCounted = false;
        return;
    }
    const S_Batsman* psStriker = &theGame()->asBatsmen[0];
    if (!g_bStrikeSeen && psStriker->bBatHit) {
        g_bStrikeSeen = true;
        g_sStrokes.iBatMet += 1;
        g_vStrikeStumps = RwV3d{0.0f, 0.0f, psStriker->cEnd == BATSMAN_END_MINUS_Z ? -kHarnessStumpsZ : kHarnessStumpsZ};
    }
    if (!g_bStrikeSeen || g_bStrikeCounted)
        return;
    const S_Ball& sBall = theGameEngine()->Ball;
    const float dx = sBall.vPos.x - g_vStrikeStumps.x, dz = sBall.vPos.z - g_vStrikeStumps.z;
    const float fSpeed = std::sqrt(sBall.vVel.x * sBall.vVel.x + sBall.vVel.z * sBall.vVel.z);
    const bool bStopped = iPhase == BP_HELD || iPhase == BP_KEEPERHELD || iPhase == BP_DEAD || iPhase == BP_FINISHED ||
                          (iPhase == BP_INPLAY && fSpeed < 0.05f);
    if (std::sqrt(dx * dx + dz * dz) >= kHarnessStrikeReach || bStopped)
        CountStrikeSector(sBall.vPos);
}

// The delivery under way, from its release until the ball is over.
std::vector<S_HarnessDelivery> g_asDeliveries;
bool g_bDeliveryLive = false;

void StartDelivery(const S_Game* psGame, const S_Ball& sBall)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const CRICKETPLAYER* pStriker = MatchGetBatsman1(const_cast<CRICKETMATCH*>(m));
    S_HarnessDelivery d = {};
    d.iKind = psGame->sBowler.iDeliveryKind;
    d.bRightArm = psGame->sBowler.bRightArm;
    d.bRoundTheWicket = psGame->sBowler.bRoundTheWicket;
    d.bLeftHandBat = pStriker != nullptr && PlayerFieldGet(pStriker, playerfield::kLeftHandBat) != 0;
    d.bLimitedOvers = m->m_sOversLimit >= 0;
    d.fOffSign = (psGame->iZDir == 1) != (d.bLeftHandBat != 0) ? 1.0f : -1.0f;
    d.vCpuAim = psGame->sBowlingAim.vCpuAim;
    d.vAim = psGame->sBowlingAim.vAimPoint;
    d.vRelease = sBall.vPos;
    d.fSpeed = std::sqrt(sBall.vVel.x * sBall.vVel.x + sBall.vVel.y * sBall.vVel.y + sBall.vVel.z * sBall.vVel.z);
    g_asDeliveries.push_back(d);
    g_bDeliveryLive = true;
}

// Follows each delivery from the release: its first bounce and its passing of the striker's
// stumps while nothing has touched it, the keeper's take, and the umpire's calls.
void TrackDelivery(void)
{
    const int iPhase = BallGetPhase();
    const S_Ball& sBall = theGameEngine()->Ball;
    const S_Game* psGame = theGame();
    if (iPhase == BP_DELIVERED && !g_bDeliveryLive)
        StartDelivery(psGame, sBall);
    if (!g_bDeliveryLive)
        return;
    if (iPhase == BP_RUNUP || iPhase == BP_IDLE || iPhase == BP_FINISHED) {
        g_bDeliveryLive = false;
        return;
    }
    const CRICKETMATCH* m = MatchGetRecord();
    S_HarnessDelivery& d = g_asDeliveries.back();
    const bool bTouched = m->m_ucBatTouched || m->m_ucBodyTouched;
    if (!d.bPitched && !bTouched && sBall.BounceCounter > 0) {
        d.bPitched = 1;
        d.vPitch = sBall.vBouncePos;
    }
    if (!d.bCrossed && !bTouched && sBall.vPos.z * static_cast<float>(psGame->iZDir) >= kWicketZ) {
        d.bCrossed = 1;
        d.fCrossX = sBall.vPos.x;
        d.fCrossHeight = sBall.vPos.y;
    }
    d.bWide = m->m_ucWide;
    d.bNoBall = m->m_ucNoBall;
    d.bKeeperTook |= iPhase == BP_KEEPERHELD;
}

void NoteState(void)
{
    const int iState = GameStateGet();
    if (g_aiStates.empty() || g_aiStates.back() != iState)
        g_aiStates.push_back(iState);
}
}  // namespace

void HarnessEngineStart(void)
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    // The null device, started as the game's start-up starts the engine, with the demo pack
    // as the engine's file interface.
    // A small back buffer: the null device clears it every frame, and nothing reads it.
    if (engineStart(160, 120, 32, 0) != 1) {
        fprintf(stderr, "the engine does not start on the null device\n");
        abort();
    }
    GameInstallPackFileFunctions(RwOsGetFileInterface());
    const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
    // Without the demo data every match would run on defaults: a broken build, not a pass.
    if (hpf_install(sPack.c_str()) != 1) {
        fprintf(stderr, "the demo pack %s cannot be installed\n", sPack.c_str());
        abort();
    }
    // The texture stream with its budget, as the game's start-up leaves it: left at none, it
    // would drop the overlay's textures two frames after each use and the next delivery would
    // read them from the pack again, which the game never does.
    TextureStreamInit();
    // The last match's world goes before the process ends, as the shell's unload takes it.
    std::atexit(HarnessUnloadPlayers);
}

namespace {

// One scene record for the whole run, as the game's: an empty world with the main camera,
// made once as the game's start-up makes them; the unload leaves its slots empty between
// matches. (Plain static storage: it outlives the exit handler that unloads the last match.)
S_GameEngine* HarnessEngine(void)
{
    static S_GameEngine s_sEngine;
    static RwCamera* s_pCamera = nullptr;
    static bool s_bMade = false;
    if (s_bMade) {
        // A test may have swapped in a camera of its own (or none): the record's own goes
        // back before the unload takes it out of the world.
        s_sEngine.MainCamera = s_pCamera;
    } else {
        s_bMade = true;
        memset(&s_sEngine, 0, sizeof(s_sEngine));
        s_sEngine.iTeamPartWord = -1;
        engineClearCrowd(&s_sEngine);
        engineCreateEmptyWorld(&s_sEngine);
        s_sEngine.MainCamera = s_pCamera = engineCameraCreateForWorld(s_sEngine.World);
        if (s_sEngine.World == nullptr || s_sEngine.MainCamera == nullptr) {
            fprintf(stderr, "the harness cannot make the match's world and camera\n");
            abort();
        }
    }
    return &s_sEngine;
}

// Set while a whole unload is under way; the unload before the next match leaves the read-only
// part of the world (harness_world.cpp) loaded.
bool g_bWholeUnload = false;

void UnloadMatchWorld(bool bWhole)
{
    S_GameEngine* psEngine = theGameEngine();
    if (!g_bWorldLoaded || psEngine == nullptr)
        return;
    g_bWorldLoaded = false;
    g_bWholeUnload = bWhole;
    GameUnloadMatch();
    g_bWholeUnload = false;
}

}  // namespace

void HarnessClearPlayers(void)
{
    S_Game* psGame = theGame();
    memset(&psGame->sBowler, 0, sizeof(psGame->sBowler));
    memset(&psGame->sBowlingAim, 0, sizeof(psGame->sBowlingAim));
    memset(psGame->asBatsmen, 0, sizeof(psGame->asBatsmen));
    for (S_Pad*& pPad : psGame->apControllerPads)
        pPad = nullptr;
    // A test's own fielder records die with the test: the next match must not read them.
    for (S_Fielder& sFielder : psGame->fielder)
        sFielder.psPlayer = nullptr;
    psGame->pKeeperPlayer = nullptr;
    psGame->iZDir = 1;
    psGame->iCameraZDir = 1;
}

S_GameEngine* HarnessStartMatch(int iOvers, int bStartDelivery)
{
    HarnessEngineStart();
    S_GameEngine* psEngine = HarnessEngine();
    theGame()->Engine = psEngine;
    UnloadMatchWorld(false);
    psEngine->FrameTime = kHarnessFrameTime;
    BallInitStyle(&psEngine->Ball, 0);

    FixtureBuildDatabase();
    FeGetRoot()->msTournament.eType = 0;
    MatchSetupReset();
    MatchSetupSetTeam(0, kHomeTeam);
    MatchSetupSetTeam(1, kAwayTeam);
    MatchSetupSetStadium(g_iVenue);
    MatchSetupSetOvers(iOvers);
    MatchSetupSetDays(iOvers == -1 ? 5 : 1);
    CRICKETMATCH* pMatch = MatchGetRecord();
    memset(pMatch, 0, sizeof(*pMatch));
    MatchSetupSyncToMatch(pMatch);
    LoadMatchWorld();
    HarnessSceneReset(psEngine);
    // The match intro plays through the frames the load leaves undrawn before the first
    // delivery starts.
    GameSkipRenderFrames(0);

    HarnessClearPlayers();
    S_Game* psGame = theGame();
    psGame->Engine = psEngine;
    psGame->iPitchCondition = 2;
    RpRandomSeedMT(1234);
    PendingCallsReset();
    g_aiStates.clear();
    g_iFrames = 0;
    g_sStrokes = S_HarnessStrokes{};
    g_bStrikeSeen = g_bStrikeCounted = false;
    g_asDeliveries.clear();
    g_bDeliveryLive = false;

    MatchInitForPlay(pMatch);
    pMatch->m_iPlayMode = 1;
    GameStateSet(GS_PLAY_GAME);
    NoteState();
    OverStartFirstOver();
    // The match intro scene's end starts the first delivery.
    if (bStartDelivery)
        BallStartOverDelivery();
    return psEngine;
}

void HarnessSetDrawEvery(int iEvery)
{
    g_iDrawEvery = iEvery > 0 ? iEvery : 0;
}

bool HarnessShortForm(void)
{
    static const bool s_bShort = TestShortForm();
    return s_bShort;
}

void HarnessSetVenue(int iVenue)
{
    g_iVenue = iVenue >= 0 ? iVenue : kHarnessVenue;
}

int HarnessVenue(void)
{
    return g_iVenue;
}

void HarnessFrame(void)
{
    S_GameEngine* psEngine = theGameEngine();
    psEngine->FrameTime = kHarnessFrameTime;
    switch (GameStateGet()) {
    case GS_ENTER_END_OF_OVER:
        GameStateSet(GS_END_OF_OVER);
        break;
    case GS_END_OF_OVER:
        GameStateSet(GS_EXIT_END_OF_OVER);
        break;
    case GS_EXIT_END_OF_OVER:
        GameStateSet(GS_PLAY_GAME);
        OverStartNextOver();
        break;
    case GS_ENTER_END_OF_INNINGS:
        GameStateSet(GS_END_OF_INNINGS);
        break;
    case GS_END_OF_INNINGS:
        GameStateSet(GS_EXIT_END_OF_INNINGS);
        break;
    case GS_EXIT_END_OF_INNINGS:
        GameStateSet(GS_PLAY_GAME);
        OverStartNextInnings();
        break;
    default:
        GameUpdateMatch(psEngine);
        // One frame in kHarnessDrawEvery is drawn (see the header).
        if (g_iDrawEvery > 0 && g_iFrames % g_iDrawEvery == 0)
            GameRenderMatch(psEngine);
        ++g_iFrames;
        TrackStrike();
        TrackDelivery();
        break;
    }
    NoteState();
}

void HarnessUnloadPlayers(void)
{
    UnloadMatchWorld(true);
}

bool HarnessUnloadingWhole(void)
{
    return g_bWholeUnload;
}

const S_HarnessStrokes* HarnessStrokes(void)
{
    return &g_sStrokes;
}

const S_HarnessDelivery* HarnessDeliveries(int* piCount)
{
    *piCount = static_cast<int>(g_asDeliveries.size());
    return g_asDeliveries.data();
}

bool InningsPlayed(const CRICKETMATCH* m, int i)
{
    for (int k = 0; k < kLineupSize; ++k)
        if (ScorecardGetStatus(&m->m_asBatting[i][k]) != BATTER_WAITING)
            return true;
    return false;
}

int InningsKeeperId(const CRICKETMATCH* m, int i)
{
    for (int k = 0; k < kLineupSize; ++k)
        if (ScorecardGetRole(&m->m_asBowling[i][k]) & FIELDROLE_KEEPER)
            return m->m_asBowling[i][k].m_usId;
    return 0;
}

namespace {

const char* FielderName(const CRICKETMATCH* m, int i, int iId)
{
    for (int k = 0; k < kLineupSize; ++k)
        if (iId != 0 && m->m_asBowling[i][k].m_usId == iId)
            return m->m_asBowling[i][k].m_szName;
    return "?";
}

}  // namespace

S_HarnessDismissals HarnessDismissals(void)
{
    S_HarnessDismissals sOut = {};
    const CRICKETMATCH* m = MatchGetRecord();
    for (int i = 0; i < kMatchInnings; ++i) {
        if (!InningsPlayed(m, i))
            continue;
        const int iKeeper = InningsKeeperId(m, i);
        for (int k = 0; k < kLineupSize; ++k) {
            const CRICKETPLAYER& sBat = m->m_asBatting[i][k];
            const uint32_t uStatus = ScorecardGetStatus(&sBat);
            if (uStatus < OUT_BOWLED || uStatus > OUT_STUMPED)
                continue;
            sOut.aiKinds[uStatus] += 1;
            if (uStatus == OUT_CAUGHT) {
                if (sBat.m_sDismissedById != 0 && sBat.m_sDismissedById == iKeeper)
                    sOut.iKeeperCatches += 1;
                else
                    sOut.iFielderCatches += 1;
            }
        }
    }
    return sOut;
}

void HarnessPrintReport(void)
{
    const CRICKETMATCH* m = MatchGetRecord();
    for (int i = 0; i < kMatchInnings; ++i) {
        if (!InningsPlayed(m, i))
            continue;
        printf("innings %d\n", i + 1);
        const int iKeeper = InningsKeeperId(m, i);
        for (int k = 0; k < kLineupSize; ++k) {
            const CRICKETPLAYER& sBat = m->m_asBatting[i][k];
            const uint32_t uStatus = ScorecardGetStatus(&sBat);
            if (uStatus == BATTER_WAITING)
                continue;
            const int iRuns = static_cast<int>(PlayerFieldGet(&sBat, matchfield::kRuns));
            const char* pszCatcher = FielderName(m, i, sBat.m_sDismissedById);
            char szHow[96];
            switch (uStatus) {
            case OUT_BOWLED:
                snprintf(szHow, sizeof(szHow), "bowled");
                break;
            case OUT_CAUGHT:
                snprintf(szHow, sizeof(szHow), "caught %s (%s)", pszCatcher,
                         sBat.m_sDismissedById == iKeeper ? "keeper" : "fielder");
                break;
            case OUT_RUNOUT:
                snprintf(szHow, sizeof(szHow), "run out");
                break;
            case OUT_LBW:
                snprintf(szHow, sizeof(szHow), "leg before wicket");
                break;
            case OUT_STUMPED:
                snprintf(szHow, sizeof(szHow), "stumped %s", pszCatcher);
                break;
            case OUT_RETIREDHURT:
                snprintf(szHow, sizeof(szHow), "retired hurt");
                break;
            default:
                snprintf(szHow, sizeof(szHow), "not out");
                break;
            }
            printf("  %-16s %4d  %s\n", sBat.m_szName, iRuns, szHow);
        }
        const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
        printf("  extras %d (wides %d, no-balls %d, byes %d, leg-byes %d), total %d/%d in %d overs\n", iExtras,
               m->m_asWides[i], m->m_asNoBalls[i], m->m_asByes[i], m->m_asLegByes[i], m->m_asRuns[i],
               m->m_asWickets[i], m->m_asOvers[i]);
    }
    printf("the bat met %d deliveries; struck balls by eighth (straight, then round through x > 0):",
           g_sStrokes.iBatMet);
    for (const int n : g_sStrokes.aiSectors)
        printf(" %d", n);
    printf("\n");
    // The umpire's calls, and where the balls called wide passed the stumps: outside the
    // off-side or leg-side limit, or above the height limit.
    int iWides = 0, iNoBalls = 0, iOff = 0, iLeg = 0, iHigh = 0, iPastBat = 0, iKept = 0;
    for (const S_HarnessDelivery& d : g_asDeliveries) {
        iWides += d.bWide;
        iNoBalls += d.bNoBall;
        if (d.bCrossed) {
            ++iPastBat;
            iKept += d.bKeeperTook;
        }
        if (!d.bWide || !d.bCrossed)
            continue;
        const float fOff = d.fCrossX * d.fOffSign;
        const float fOffLimit = d.bLimitedOvers ? kWideInnerLimited : kWideInnerUnlimited;
        if (fOff > fOffLimit)
            ++iOff;
        else if (d.bLimitedOvers && d.fCrossHeight > kWideHeightLimited)
            ++iHigh;
        else
            ++iLeg;
    }
    printf("deliveries %d: wides %d (passed outside the off-side limit %d, the leg-side limit %d, too high %d), "
           "no-balls %d; the keeper took %d of %d that passed the stumps untouched\n",
           static_cast<int>(g_asDeliveries.size()), iWides, iOff, iLeg, iHigh, iNoBalls, iKept, iPastBat);
}

void HarnessEndWatchStart(S_HarnessEndWatch* psWatch)
{
    psWatch->uSerial = PendingCallSerial();
    psWatch->iEnded = PendingCallCount("CutSceneEndOfMatch");
}

bool HarnessMatchEnded(S_HarnessEndWatch* psWatch)
{
    const uint32_t uNew = PendingCallSerial() - psWatch->uSerial;
    psWatch->uSerial += uNew;
    const int iKept = PendingCallTotal();
    // More new calls than the record keeps: some were dropped, so it is read whole.
    if (psWatch->iEnded != 0 || uNew > static_cast<uint32_t>(iKept))
        psWatch->iEnded = PendingCallCount("CutSceneEndOfMatch");
    else
        for (int i = iKept - static_cast<int>(uNew); i < iKept && psWatch->iEnded == 0; ++i)
            psWatch->iEnded = strcmp(PendingCallName(i), "CutSceneEndOfMatch") == 0;
    return psWatch->iEnded != 0;
}

const int* HarnessStates(int* piCount)
{
    *piCount = static_cast<int>(g_aiStates.size());
    return g_aiStates.data();
}

namespace {

// The skeleton's matrices (their four rows, not the padding beside them) folded into one number.
uint64_t SkeletonDigest(RpHAnimHierarchy* pSkeleton)
{
    uint64_t u = 1469598103934665603ull;
    const RwMatrix* pm = pSkeleton != nullptr ? RpHAnimHierarchyGetMatrixArray(pSkeleton) : nullptr;
    if (pm == nullptr)
        return 0;
    // Each matrix is copied once as sixteen words and its rows read from the copy: this runs
    // for every player on every frame a match is recorded, in test code built without
    // optimisation (and checked access by access under the sanitizers).
    static_assert(sizeof(RwMatrix) == 16 * sizeof(uint32_t));
    for (int b = 0; b < pSkeleton->nodeCount; ++b) {
        uint32_t auWords[16];
        memcpy(auWords, &pm[b], sizeof(auWords));
        for (int iRow = 0; iRow < 4; ++iRow)
            for (int i = 0; i < 3; ++i)
                u = (u ^ auWords[4 * iRow + i]) * 1099511628211ull;
    }
    return u;
}

bool SameBits(const void* pa, const void* pb, size_t n)
{
    return memcmp(pa, pb, n) == 0;
}

}  // namespace

S_HarnessShown HarnessShowFrame(void)
{
    static_assert(kHarnessShownSlots == kEnginePlayerSlots);
    S_GameEngine* psEngine = theGameEngine();
    S_HarnessShown s = {};
    s.iPhase = BallGetPhase();
    s.vBall = psEngine->Ball.vPos;
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        s.avRoot[iSlot] = *engineGetPlayerPosition(psEngine, iSlot);
        s.afHeading[iSlot] = engineGetPlayerHeading(psEngine, iSlot);
        float fTime = 0.0f;
        s.aiAnim[iSlot] = engineGetPlayerAnimation(psEngine, iSlot, &fTime);
        s.auSkeleton[iSlot] = SkeletonDigest(engineGetPlayerHierarchy(psEngine, iSlot));
    }
    return s;
}

std::string HarnessFirstDifference(const std::vector<S_HarnessShown>& asA, const std::vector<S_HarnessShown>& asB)
{
    for (size_t f = 0; f < std::min(asA.size(), asB.size()); ++f) {
        const S_HarnessShown& a = asA[f];
        const S_HarnessShown& b = asB[f];
        const std::string sAt = "frame " + std::to_string(f);
        if (a.iPhase != b.iPhase)
            return sAt + ": ball phase " + std::to_string(a.iPhase) + " vs " + std::to_string(b.iPhase);
        if (!SameBits(&a.vBall, &b.vBall, sizeof(a.vBall)))
            return sAt + ": the ball";
        for (int iSlot = 0; iSlot < kHarnessShownSlots; ++iSlot) {
            const std::string sSlot = sAt + " slot " + std::to_string(iSlot);
            if (a.aiAnim[iSlot] != b.aiAnim[iSlot])
                return sSlot + ": animation " + std::to_string(a.aiAnim[iSlot]) + " vs " + std::to_string(b.aiAnim[iSlot]);
            if (!SameBits(&a.avRoot[iSlot], &b.avRoot[iSlot], sizeof(RwV3d)) ||
                !SameBits(&a.afHeading[iSlot], &b.afHeading[iSlot], sizeof(float)))
                return sSlot + ": placed or turned differently";
            if (a.auSkeleton[iSlot] != b.auSkeleton[iSlot])
                return sSlot + ": posed differently";
        }
    }
    if (asA.size() != asB.size())
        return std::to_string(asA.size()) + " frames vs " + std::to_string(asB.size());
    return "";
}
