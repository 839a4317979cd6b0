// The camera tests' scene, director and stand-ins for the match's answers.
#include "tests/camera_director/director_fixture.h"

#include "lib/wicket/wicket.h"

namespace {
S_CameraWorldAnswers g_sCameraAnswers;
}  // namespace

S_CameraWorldAnswers& CameraAnswers(void) { return g_sCameraAnswers; }

// Stand-ins: the tests decide what the match answers.
int BallGetPhase(void) { return g_sCameraAnswers.iPhase; }
int FieldingGetActiveFielder(void) { return g_sCameraAnswers.iActiveFielder; }
int ReplayIsPlaying(void) { return g_sCameraAnswers.bReplay; }
int MatchIsHomeTeamBowling(const CRICKETMATCH*) { return g_sCameraAnswers.bHomeBowling; }
int MatchIsHomeTeamBatting(const CRICKETMATCH*) { return g_sCameraAnswers.bHomeBatting; }
// The batting end is the wicket at +10.06 m when the match is played towards +z.
void WicketGetBattingEndPos(RwV3d* pvOut) { *pvOut = {0.0f, 0.0f, theGame()->iZDir * kWicketZ * 0.111f}; }
// Same distance as the batting end with the sign turned: with iZDir 1 the two wickets are at
// +kWicketZ and -kWicketZ, times 0.111 to go from metres to engine units.
void WicketGetBowlerEndPos(RwV3d* pvOut) { *pvOut = {0.0f, 0.0f, -theGame()->iZDir * kWicketZ * 0.111f}; }

void CameraDirectorTest::SetUp()
{
    // The answers outlive a test, so they go back to their defaults first; otherwise a replay or
    // phase set by one test would leak into the next.
    g_sCameraAnswers = S_CameraWorldAnswers();
    ASSERT_TRUE(m_world.Start());
    Scene()->MainCamera = engineCameraCreate(640, 480, 1);
    ASSERT_NE(Scene()->MainCamera, nullptr);
    Scene()->FrameTime = 0.02f;
    PlaceCamera({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    engineCameraSetZoom(Scene(), 600.0f);
    for (int i = 0; i < kEnginePlayerSlots; ++i)
        PlacePlayer(i, {0.0f, 0.0f, 0.0f});
    BallReset(&Scene()->Ball);
    Scene()->Ball.uFlags = BALL_STATE_FLYING;
    Scene()->Ball.iHolder = BALL_HOLDER_NONE;
    PlaceBall({0.0f, 0.0f, 0.0f});
    // The game record outlives this fixture, so what it held is kept here and put back by
    // TearDown.
    m_psSavedDirector = theGame()->pCameraDirector;
    m_iSavedZDir = theGame()->iZDir;
    theGame()->iZDir = 1;
    // Junk bytes instead of zeros: a field the init leaves alone then shows up as a wrong value
    // and not as a lucky zero.
    memset(&m_sDirector, 0x5a, sizeof(m_sDirector));
    CameraDirectorInit(&m_sDirector);
    theGame()->pCameraDirector = &m_sDirector;
    theGame()->sBowlingAim = S_BowlingAim();
    MatchGetRecord()->m_aiManualFielding[0] = 0;
    MatchGetRecord()->m_aiManualFielding[1] = 0;
}

void CameraDirectorTest::TearDown()
{
    theGame()->pCameraDirector = m_psSavedDirector;
    theGame()->iZDir = m_iSavedZDir;
    // TearDown also runs when an assertion stopped SetUp, so there may be no scene here.
    if (Scene() != nullptr) {
        engineCameraDestroy(Scene()->MainCamera);
        Scene()->MainCamera = nullptr;
    }
    m_world.Stop();
}

void CameraDirectorTest::PlaceCamera(const RwV3d& vPos, const RwV3d& vLook)
{
    engineCameraSetPosition(Scene(), &vPos);
    // vLook may have any length but zero, since CamUnit divides by it.
    const RwV3d vDir = CamUnit(vLook);
    engineCameraSetDirection(Scene(), &vDir);
}

void CameraDirectorTest::PlacePlayer(int iSlot, const RwV3d& vRoot, const RwV3d& vFacing, const RwV3d& vHeadOffset,
                                     const RwV3d& vHeadUp)
{
    Scene()->EnginePlayers[iSlot].mRoot.pos = vRoot;
    RwMatrix* pm = m_world.Matrices(iSlot);
    pm[0].pos = vRoot;
    pm[0].up = vFacing;
    // The head offset is added along the world axes and is not turned by vFacing: root (0, 0.02,
    // 1) with offset (0, 0.16, 0) puts the head at (0, 0.18, 1).
    pm[6].pos = {vRoot.x + vHeadOffset.x, vRoot.y + vHeadOffset.y, vRoot.z + vHeadOffset.z};
    pm[6].up = vHeadUp;
}

void CameraDirectorTest::PlaceBall(const RwV3d& vPos)
{
    Scene()->Ball.vPos = {vPos.x / 0.111f, vPos.y / 0.111f, vPos.z / 0.111f};
}

void CameraDirectorTest::CarryBall(int iSlot)
{
    Scene()->Ball.uFlags = BALL_FLAG_IN_HAND;
    Scene()->Ball.iHolder = iSlot;
}

S_CameraDirectorEntry* CameraDirectorTest::Prepare(const char* pszName, int iBlendMode, float fBlendDuration,
                                                   int iDampenMode, float fDampenValue, bool bMirrored,
                                                   const RwV3d& vTargetOffset)
{
    // The write index does not move here. A CameraDirectorAdd call must follow to finish the
    // entry, and a second Prepare before it would overwrite this one.
    S_CameraDirectorEntry* psEntry = &m_sDirector.asEntries[m_sDirector.iWrite];
    // The update drops an entry whose state is neither 1 nor 2.
    psEntry->iState = 1;
    strncpy(psEntry->szName, pszName, sizeof(psEntry->szName) - 1);
    psEntry->iBlendMode = iBlendMode;
    psEntry->fBlendDuration = fBlendDuration;
    psEntry->fBlendTime = 0.0f;
    psEntry->iDampenMode = iDampenMode;
    psEntry->fDampenValue = fDampenValue;
    psEntry->iMirror = bMirrored ? -1 : 1;
    psEntry->vTargetOffset = vTargetOffset;
    return psEntry;
}

void CameraDirectorTest::StartShot()
{
    CameraDirectorDropCurrent(&m_sDirector);
    // The pose and zoom are copied before the next update moves the camera, because a blend starts
    // from them.
    m_sDirector.mPrev = *CameraMatrix();
    m_sDirector.fPrevZoom = engineCameraGetZoom(Scene());
    m_sDirector.iPrevValid = 1;
}

int CameraDirectorTest::ApplyFixed(const char* pszName, const RwV3d& vPos, const RwV3d& vTarget, float fZoom,
                                   int iBlendMode, float fBlendDuration)
{
    // The camera itself does not move until the next CameraDirectorUpdate; the return value is the
    // ring index of the new entry.
    StartShot();
    Prepare(pszName, iBlendMode, fBlendDuration);
    return CameraDirectorAddFixed(&m_sDirector, 1, &vPos, &vTarget, fZoom);
}
