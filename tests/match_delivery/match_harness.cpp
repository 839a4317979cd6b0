#include "tests/match_delivery/match_harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugin/random/random.h"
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
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/match_teams/fixture.h"
#include "tests/support/test_paths.h"

namespace {
std::vector<int> g_aiStates;

// The struck ball of the delivery under way: where it was struck from, and whether its
// direction is already counted.
S_HarnessStrokes g_sStrokes;
bool g_bStrikeSeen = false;
bool g_bStrikeCounted = false;
RwV3d g_vStrikeStumps = {0.0f, 0.0f, 0.0f};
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

void NoteState(void)
{
    const int iState = GameStateGet();
    if (g_aiStates.empty() || g_aiStates.back() != iState)
        g_aiStates.push_back(iState);
}
}  // namespace

S_GameEngine* HarnessStartMatch(int iOvers, int bStartDelivery)
{
    static bool s_bPack = false;
    if (!s_bPack) {
        const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
        // Without the demo data every match would run on defaults: a broken build, not a pass.
        if (hpf_install(sPack.c_str()) != 1) {
            fprintf(stderr, "the demo pack %s cannot be installed\n", sPack.c_str());
            abort();
        }
        s_bPack = true;
    }
    static std::unique_ptr<S_GameEngine> s_psEngine;
    if (!s_psEngine)
        s_psEngine = std::make_unique<S_GameEngine>();
    S_GameEngine* psEngine = s_psEngine.get();
    memset(psEngine, 0, sizeof(*psEngine));
    HarnessSceneReset(psEngine);
    HarnessSetRunPace(0.0f);
    psEngine->FrameTime = kHarnessFrameTime;
    BallInitStyle(&psEngine->Ball, 0);

    S_Game* psGame = theGame();
    memset(&psGame->sBowler, 0, sizeof(psGame->sBowler));
    memset(&psGame->sBowlingAim, 0, sizeof(psGame->sBowlingAim));
    memset(psGame->asBatsmen, 0, sizeof(psGame->asBatsmen));
    for (S_Pad*& pPad : psGame->apControllerPads)
        pPad = nullptr;
    psGame->Engine = psEngine;
    psGame->iZDir = 1;
    psGame->iCameraZDir = 1;
    psGame->iPitchCondition = 2;
    RpRandomSeedMT(1234);
    PendingCallsReset();
    g_aiStates.clear();
    g_sStrokes = S_HarnessStrokes{};
    g_bStrikeSeen = g_bStrikeCounted = false;

    FixtureBuildDatabase();
    FeGetRoot()->msTournament.eType = 0;
    MatchSetupReset();
    MatchSetupSetTeam(0, kHomeTeam);
    MatchSetupSetTeam(1, kAwayTeam);
    MatchSetupSetStadium(23);
    MatchSetupSetOvers(iOvers);
    MatchSetupSetDays(iOvers == -1 ? 5 : 1);
    CRICKETMATCH* pMatch = MatchGetRecord();
    memset(pMatch, 0, sizeof(*pMatch));
    MatchSetupSyncToMatch(pMatch);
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
        GameRenderMatch(psEngine);
        TrackStrike();
        break;
    }
    NoteState();
}

const S_HarnessStrokes* HarnessStrokes(void)
{
    return &g_sStrokes;
}

namespace {

bool InningsPlayed(const CRICKETMATCH* m, int i)
{
    for (int k = 0; k < kLineupSize; ++k)
        if (ScorecardGetStatus(&m->m_asBatting[i][k]) != BATTER_WAITING)
            return true;
    return false;
}

// The fielding side's keeper in an innings, or 0.
int InningsKeeperId(const CRICKETMATCH* m, int i)
{
    for (int k = 0; k < kLineupSize; ++k)
        if (ScorecardGetRole(&m->m_asBowling[i][k]) & FIELDROLE_KEEPER)
            return m->m_asBowling[i][k].m_usId;
    return 0;
}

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
        printf("  extras %d, total %d/%d in %d overs\n", iExtras, m->m_asRuns[i], m->m_asWickets[i],
               m->m_asOvers[i]);
    }
    printf("the bat met %d deliveries; struck balls by eighth (straight, then round through x > 0):",
           g_sStrokes.iBatMet);
    for (const int n : g_sStrokes.aiSectors)
        printf(" %d", n);
    printf("\n");
}

const int* HarnessStates(int* piCount)
{
    *piCount = static_cast<int>(g_aiStates.size());
    return g_aiStates.data();
}
