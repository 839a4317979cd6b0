// The venue's crowd in the scene: the texture folder and seat rows a match takes, the crowd
// texture's layout by its size, the load's failures, and the crowd's clock, cheering and
// release through the scene record.
#include <cstring>

#include "tests/scene_crowd/crowd_scene.h"
#include "tests/support/log_capture.h"

namespace {

// Matches on a substring, so callers pass only the fixed part of a message. A test that needs
// several fragments from the same output keeps one taken list and searches it repeatedly.
bool SawLine(const std::vector<std::string>& asLines, const std::string& sLine) {
  for (const std::string& s : asLines)
    if (s.find(sLine) != std::string::npos) return true;
  return false;
}

// Drives both choices through the live match record and the overs setting, which outlast the test.
// The checks are EXPECTs, so a wrong case still reaches the lines at the end that put both back.
TEST(CrowdChoices, SharedTextureByVenueTeamsAndLength) {
  // Copied by value because the loops below write through the pointer MatchGetRecord returns.
  const CRICKETMATCH sSaved = *MatchGetRecord();
  const int iSavedOvers = MatchSetupGetOvers();
  struct Case {
    int iVenue;
    uint32_t uHome, uAway;
    int iOvers;
    int bShared;
  } const aCases[] = {
      {12, 2, 3, -1, 0},   // unlimited overs, teams not listed: the ground's own texture
      {12, 2, 3, 50, 1},   // an overs limit: the shared one
      {12, 2, 45, -1, 1},  // a listed team
      {12, 0, 3, -1, 1},
      {32, 0, 3, 50, 0},   // venues beyond 31 always use their own
      {0, 2, 3, 50, 0},
      {31, 62, 3, -1, 1},
      {1, 33, 34, -1, 0},
  };
  // Neighbouring cases isolate one input each: venue 12 with teams 2 and 3 goes from 0 to 1 when
  // overs change from -1 to 50, and again when only the away team becomes 45. Venue 31 still
  // shares, while 32 and 0 do not even with 50 overs.
  for (const Case& c : aCases) {
    MatchGetRecord()->m_usStadium = static_cast<uint16_t>(c.iVenue);
    MatchGetRecord()->m_asTeam[0].m_iTeamId = c.uHome;
    MatchGetRecord()->m_asTeam[1].m_iTeamId = c.uAway;
    MatchSetupSetOvers(c.iOvers);
    EXPECT_EQ(CrowdUsesSharedTexture(nullptr), c.bShared) << c.iVenue << " " << c.uHome << " " << c.uAway;
  }
  struct Rows {
    int iVenue, bThree;
  } const aRows[] = {{3, 0}, {5, 1}, {1, 1}, {11, 0}, {33, 1}, {38, 1}, {39, 0}, {77, 1}, {78, 0}, {83, 0}};
  // Only the venue changes here; teams and overs stay as the last case above left them. The pairs
  // 38/39 and 77/78 pin places where the answer flips between adjacent venues.
  for (const Rows& r : aRows) {
    MatchGetRecord()->m_usStadium = static_cast<uint16_t>(r.iVenue);
    EXPECT_EQ(CrowdUsesThreeSeatRows(), r.bThree) << r.iVenue;
  }
  *MatchGetRecord() = sSaved;
  MatchSetupSetOvers(iSavedOvers);
}

// The image path stays set after a load, so reading it back shows which folder was chosen. Whether
// a crowd resulted is not checked, since LoadCrowd can return 1 without one.
TEST_F(CrowdSceneTest, LoadTakesTheFolderTheMatchCallsFor) {
  ASSERT_TRUE(StartScene());
  char szGround[kSceneFolderBytes];
  GetStadiumGroundPath(12, szGround);
  const std::string sShared = std::string(SceneDataRoot()) + "Stadiums\\";
  struct Case {
    int iOvers;
    std::string sFolder;
  } const aCases[] = {{-1, szGround}, {50, sShared}};
  // Venue and teams stay fixed, so the overs limit alone moves the path from the ground's folder
  // to the shared one.
  for (const Case& c : aCases) {
    Match(12, 2, 3, c.iOvers);
    EXPECT_EQ(LoadCrowd(psEngine.get(), 12), 1);
    EXPECT_EQ(std::string(RwImageGetPath()), c.sFolder);
  }
  Match(32, 2, 3, 50);
  GetStadiumGroundPath(32, szGround);
  EXPECT_EQ(LoadCrowd(psEngine.get(), 32), 1);
  EXPECT_EQ(std::string(RwImageGetPath()), std::string(szGround));
}

TEST_F(CrowdSceneTest, TextureSizeSetsColumnsAndRowsOrKeepsTheLastOnes) {
  ASSERT_TRUE(StartScene());
  WriteStand(3);
  Match(3, 2, 3, -1);
  *CrowdTextureBlock() = {kCrowdTextures, 8, 16, CrowdTextureBlock()->ppTextures};
  // The order of these cases matters, because a size that sets nothing keeps the previous layout.
  // 256x256 first keeps the starting 16 columns and 8 rows, then keeps 32 and 4 once 512x128 has
  // set them.
  struct Case {
    RwInt32 iWidth, iHeight;
    uint32_t uColumns, uRows;
  } const aCases[] = {{256, 256, 16, 8},  {512, 128, 32, 4}, {256, 256, 32, 4}, {512, 512, 16, 8},
                      {1024, 256, 32, 4}, {512, 256, 16, 4}, {1024, 512, 16, 4}};
  for (const Case& c : aCases) {
    SCOPED_TRACE(testing::Message() << c.iWidth << "x" << c.iHeight);
    CrowdTexture(c.iWidth, c.iHeight);
    ASSERT_EQ(LoadCrowd(psEngine.get(), 3), 1);
    EXPECT_EQ(CrowdTextureBlock()->uColumns, c.uColumns);
    EXPECT_EQ(CrowdTextureBlock()->uRows, c.uRows);
    ASSERT_NE(SceneCrowd(), nullptr);
    // Still one after every pass, although the loop loads again without destroying the crowd
    // before it.
    EXPECT_EQ(psEngine->Crowd.iCount, 1);
    EXPECT_EQ(psEngine->Crowd.iKind, kCrowdEntryKind);
    const RpCrowdParam* ps = RpCrowdGetParam(SceneCrowd());
    EXPECT_EQ(ps->uTextureColumns, c.uColumns);
    EXPECT_EQ(ps->uRowsPerV, 5u) << "venue 3 lays out 5 rows a unit";
    EXPECT_EQ(ps->uColumnsPerU, 4u);
    EXPECT_FLOAT_EQ(ps->fHeightScale, 0.16f);
    // Two triangles for each row of figures: 10 at 5 rows a unit here, and 6 for venue 5 at 3
    // rows.
    EXPECT_EQ(RpAtomicGetGeometry(SceneCrowd()->sSections.pAtomic)->iNumTriangles, 2 * 5);
    // The load let go of what it read: the crowd holds the only references besides the
    // dictionary's.
    EXPECT_EQ(SceneCrowd()->ppTextures[0]->iRefCount, 3);
    EXPECT_EQ(RwTextureGetFilterMode(SceneCrowd()->ppTextures[0]), static_cast<RwInt32>(rwFILTERLINEAR));
    EXPECT_TRUE(RwTextureGetAutoMipmapping());
    EXPECT_EQ(RpCrowdGetCurrentAnim(SceneCrowd()), 0);
    EXPECT_EQ(RpCrowdGetCurrentTexture(SceneCrowd()), 0);
  }
  // Venue 5 lays its crowd out at 3 rows a unit.
  WriteStand(5);
  Match(5, 2, 3, -1);
  ASSERT_EQ(LoadCrowd(psEngine.get(), 5), 1);
  ASSERT_NE(SceneCrowd(), nullptr);
  EXPECT_EQ(RpCrowdGetParam(SceneCrowd())->uRowsPerV, 3u);
  EXPECT_EQ(RpAtomicGetGeometry(SceneCrowd()->sSections.pAtomic)->iNumTriangles, 2 * 3);
}

// Only a null engine makes LoadCrowd return 0. The other failures return 1 and leave the scene
// without a crowd, so each step checks SceneCrowd as well as the result.
TEST_F(CrowdSceneTest, WhatCannotBeReadLeavesTheMatchWithoutACrowd) {
  ASSERT_TRUE(StartScene());
  LogCapture sLog;
  EXPECT_EQ(LoadCrowd(nullptr, 3), 0);
  EXPECT_TRUE(SawLine(sLog.Take(), "Error : (LoadCrowd) : Invalid Engine Pointer Passed ("));

  // No crowd model: no crowd and not a word about it.
  char* pszModel = GetCrowdPath(4, 0);
  std::string sModel = scene_models::LocalName(pszModel);
  RwFree(pszModel);
  // Backslashes become slashes so that the path also splits into folders where only the slash is a
  // separator.
  for (char& c : sModel)
    if (c == '\\') c = '/';
  std::filesystem::remove(sModel);  // left by an earlier run
  Match(4, 2, 3, -1);
  // A usable texture, so that the absent model is the only thing that can stop the crowd.
  CrowdTexture(512, 128);
  EXPECT_EQ(LoadCrowd(psEngine.get(), 4), 1);
  EXPECT_EQ(SceneCrowd(), nullptr);
  EXPECT_FALSE(SawLine(sLog.Take(), "Wah Wah"));

  // A model but no texture.
  WriteStand(4);
  // A zero size makes the texture load fail while the stand just written can be read.
  CrowdTexture(0, 0);
  EXPECT_EQ(LoadCrowd(psEngine.get(), 4), 1);
  EXPECT_EQ(SceneCrowd(), nullptr);
  EXPECT_EQ(psEngine->Crowd.iCount, 0);
  std::vector<std::string> asLines = sLog.Take();
  EXPECT_TRUE(SawLine(asLines, " - Unable to load crowd texture, returning NULL"));
  EXPECT_TRUE(SawLine(asLines, "Wah Wah Wah Wah Wah Wah Wah!"));
  EXPECT_TRUE(SawLine(asLines, "[LoadCrowd] : "));

  // A model file that does not read.
  char* pszPath = GetCrowdPath(6, 0);
  std::string sNative = scene_models::LocalName(pszPath);
  RwFree(pszPath);
  for (char& c : sNative)
    if (c == '\\') c = '/';
  // fopen creates the file but not its folders.
  std::filesystem::create_directories(std::filesystem::path(sNative).parent_path());
  FILE* pFile = std::fopen(sNative.c_str(), "wb");
  ASSERT_NE(pFile, nullptr);
  std::fputs("not a model", pFile);
  std::fclose(pFile);
  Match(6, 2, 3, -1);
  // Restores a usable texture after the zero size above, leaving the unreadable model as the only
  // cause.
  CrowdTexture(512, 128);
  EXPECT_EQ(LoadCrowd(psEngine.get(), 6), 1);
  EXPECT_EQ(SceneCrowd(), nullptr);
  asLines = sLog.Take();
  EXPECT_TRUE(SawLine(asLines, " - Unable to load crowd base, returning NULL"));
  EXPECT_TRUE(SawLine(asLines, "Wah Wah Wah Wah Wah Wah Wah!"));
}

TEST_F(CrowdSceneTest, TheClockRunsInUpdatesUnlessPlaybackIsHeldAndCheeringSwitches) {
  ASSERT_TRUE(StartScene());
  S_GameEngine* ps = psEngine.get();
  // With no crowd every operation is a no-op.
  EXPECT_EQ(StartCrowdCheering(ps), 0);
  EXPECT_EQ(StopCrowdCheering(ps), 0);
  engineUpdateCrowds(ps);
  engineAddCrowdAnimTime(ps, 0.5f);
  engineDestroyCrowd(ps);

  WriteStand(3);
  Match(3, 2, 3, -1);
  CrowdTexture(512, 128);
  ASSERT_EQ(LoadCrowd(ps, 3), 1);
  ASSERT_NE(SceneCrowd(), nullptr);
  RwCamera* pMain = CameraIn(World(0));
  ps->FrameTime = 0.25f;
  // The crowd is drawn as part of its update, so the call sits between the camera's begin and end.
  // A failed ASSERT here leaves only the lambda, and the test goes on to clear the held flag.
  auto update = [&]() {
    ASSERT_EQ(RwCameraBeginUpdate(pMain), pMain);
    engineUpdateCrowds(ps);
    RwCameraEndUpdate(pMain);
  };
  update();
  EXPECT_FLOAT_EQ(RpCrowdGetCurrentAnimTime(SceneCrowd()), 0.25f);
  g_bTestReplayHeld = 1;
  update();
  EXPECT_FLOAT_EQ(RpCrowdGetCurrentAnimTime(SceneCrowd()), 0.25f) << "held playback stops the clock";
  EXPECT_EQ(CrowdEngineBlock()->pCurrent, SceneCrowd()) << "and the crowd is still drawn";
  g_bTestReplayHeld = 0;

  EXPECT_EQ(StartCrowdCheering(ps), 0);
  EXPECT_EQ(RpCrowdGetCurrentAnim(SceneCrowd()), 1);
  update();
  // Two of the three updates counted: 0.25 before the hold, nothing during it, and 0.25 after the
  // switch to cheering.
  EXPECT_FLOAT_EQ(RpCrowdGetCurrentAnimTime(SceneCrowd()), 0.5f) << "the clock runs on through the switch";
  // Cheering at 0.5 of 5 frames: base 2, rows 1 for the first sections.
  EXPECT_EQ(CrowdEngineBlock()->aiRows[0], 1);
  EXPECT_EQ(StopCrowdCheering(ps), 0);
  EXPECT_EQ(RpCrowdGetCurrentAnim(SceneCrowd()), 0);

  // Clearing forgets the crowd without destroying it; destroying empties the entry.
  RpCrowd* pCrowd = SceneCrowd();
  engineClearCrowd(ps);
  EXPECT_EQ(ps->Crowd.iCount, 0);
  EXPECT_EQ(SceneCrowd(), nullptr);
  // Puts the saved pointer back by hand, since after the clear the entry no longer leads to the
  // crowd and engineDestroyCrowd would have nothing to release.
  ps->Crowd = {1, kCrowdEntryKind, pCrowd};
  engineDestroyCrowd(ps);
  EXPECT_EQ(ps->Crowd.iCount, 0);
  EXPECT_EQ(ps->Crowd.iKind, 0);
  EXPECT_EQ(SceneCrowd(), nullptr);
}

}  // namespace
