/*
 * Gives the bowling tests a controllable world: fake service functions linked in under the names
 * the bowling code calls, plus builders for the match, player and scene records. The fakes answer
 * from one shared S_TestServices and log the calls made to them there, so a test sets answers
 * beforehand and reads the logs afterwards. ResetBowlingWorld comes first in a test, because it
 * wipes the match record and bowler state that SetCurrentBowler and SetStriker fill in.
 */
#include "tests/bowler/bowler_test_support.h"

#include <cstring>
#include <memory>

#include "engine/plugin/random/random.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/setup/setup.h"
#include "tests/bowler/anim_names.h"

namespace {
S_TestServices s_sServices;
RwV3d s_vBowlerPos = {0.0f, 0.0f, -2.0f};
}  // namespace

S_TestServices& TestServices(void)
{
    return s_sServices;
}

// ---------------------------------------------------------------------------------------
// Stand-ins for services of modules not built yet.

int MatchIsOneDay(const CRICKETMATCH* pMatch)
{
    // A null match counts as not one-day, even with bOneDay set.
    return pMatch != nullptr && s_sServices.bOneDay;
}

float FieldingGetFieldingTime(void)
{
    return s_sServices.fFieldingTime;
}

void FieldingCelebrate(int iKind)
{
    s_sServices.aiCelebrations.push_back(iKind);
}

S_AnimationControl* engineQueueAnimation(S_GameEngine*, int iSlot, int iAnim, int iFlags, float,
                                         const RwV3d* pvPos)
{
    // Slot 2 is left out of the text: animation 2001 with flags 1 and a position logs "queue 2001
    // 1 at", and in slot 3 "queue 2001 1 at slot3".
    s_sServices.asAnimCalls.push_back("queue " + std::to_string(iAnim) + " " + std::to_string(iFlags) +
                                      (pvPos != nullptr ? " at" : "") +
                                      (iSlot != 2 ? " slot" + std::to_string(iSlot) : ""));
    return nullptr;
}

S_AnimationControl* engineCreateNextAnimationControl(S_GameEngine*, int, float)
{
    s_sServices.asAnimCalls.push_back("next");
    return nullptr;
}

int engineRemoveAnimation(S_GameEngine*, int, int iAnim, int)
{
    s_sServices.asAnimCalls.push_back("remove " + std::to_string(iAnim) + " -> " +
                                      std::to_string(s_sServices.iRemoveResult));
    return s_sServices.iRemoveResult;
}

RwV3d* engineGetPlayerPosition(S_GameEngine*, int)
{
    // Callers share this one vector; a write through the pointer lasts into later tests, as
    // ResetBowlingWorld does not restore it.
    return &s_vBowlerPos;
}

int BallGetPhase(void)
{
    return s_sServices.iBallPhase;
}

int BallSetPhase(int iPhase)
{
    s_sServices.iBallPhase = iPhase;
    return iPhase;
}

int MatchSetupIsPractice(void)
{
    return s_sServices.bPractice;
}

// ---------------------------------------------------------------------------------------

void ResetBowlingWorld(unsigned uSeed)
{
    // Assigned in place, so references already obtained from TestServices() stay valid and see the
    // defaults.
    s_sServices = S_TestServices{};
    CRICKETMATCH* pMatch = MatchGetRecord();
    memset(pMatch, 0, sizeof(*pMatch));
    pMatch->m_ucInningsCount = 4;
    pMatch->m_sOversLimit = -1;
    pMatch->m_iPitchCondition = 2;
    pMatch->m_ucPitchKind = PITCH_NORMAL;
    pMatch->m_iPitchType = 8;
    pMatch->m_asTeam[0].m_iTeamId = 0;
    pMatch->m_asTeam[1].m_iTeamId = 1;
    pMatch->m_iBattingTeam = 0;
    pMatch->m_iBowlingTeam = 1;
    MatchSetBattingCard(pMatch, 0);
    MatchSetBowlingCard(pMatch, 0);

    S_Game* psGame = theGame();
    S_GameEngine* psEngine = psGame->Engine;
    memset(&psGame->sBowler, 0, sizeof(psGame->sBowler));
    memset(&psGame->sBowlingAim, 0, sizeof(psGame->sBowlingAim));
    psGame->iZDir = 1;
    psGame->iPitchCondition = 2;
    psGame->Engine = psEngine;

    BallEventClearAll();
    BowlingResetRoundTheWicket();
    PendingCallsReset();
    // Seeded last, so a test's draws start from uSeed whatever ran above.
    RpRandomSeedMT(uSeed);
}

CRICKETPLAYER* SetCurrentBowler(int iType, int k, int iId)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pBowler = &pMatch->m_asBowling[0][k];
    pBowler->m_usId = (uint16_t)iId;
    PlayerFieldSet(pBowler, playerfield::kBowlerType, (uint32_t)iType);
    // Derived from the type, so that arm and type cannot disagree.
    PlayerFieldSet(pBowler, playerfield::kLeftArmBowler, BowlerTypeIsRightArm(iType) ? 0u : 1u);
    MatchSetBowler1(pMatch, pBowler);
    theGame()->sBowler.pPlayer = pBowler;
    return pBowler;
}

CRICKETPLAYER* SetStriker(bool bLeftHanded, int iId)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    // Always the same card entry, so a second call changes the existing striker.
    CRICKETPLAYER* pStriker = &pMatch->m_asBatting[0][0];
    pStriker->m_usId = (uint16_t)iId;
    PlayerFieldSet(pStriker, playerfield::kLeftHandBat, bLeftHanded ? 1u : 0u);
    MatchSetBatsman1(pMatch, pStriker);
    return pStriker;
}

S_GameEngine* TestEngine(bool bWithNames)
{
    static std::unique_ptr<S_GameEngine> s_psEngine;
    if (!s_psEngine)
        s_psEngine = std::make_unique<S_GameEngine>();
    // One engine serves all calls: a new call wipes what earlier pointers show.
    memset(s_psEngine.get(), 0, sizeof(S_GameEngine));
    if (bWithNames) {
        // Name i goes to index 2000 + i, so name 5 is entry 2005; without names the entries stay
        // null.
        for (int i = 0; i < kTestAnimNames; ++i)
            s_psEngine->AnimationList[2000 + i] = const_cast<char*>(g_apszAnimFileNames[i]);
    }
    s_psEngine->FrameTime = 1.0f / 30.0f;
    theGame()->Engine = s_psEngine.get();
    return s_psEngine.get();
}
