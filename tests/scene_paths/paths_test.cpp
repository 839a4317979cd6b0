// The match world's data paths: the venue, pitch, sky, kit and detail-level tables, and the
// bounded copies of team-supplied folder names.
#include <gtest/gtest.h>

#include <string>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/scene/paths/paths.h"
#include "lib/system/game/game.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Team records for the kit folders: id 70 has a 600-character kit folder, every other id
// the Australian test kit, and 65 (a user team) empty folder names.
std::string s_sPathsLongKit(600, 'k');
CRICKETTEAM s_sPathsTeamAus = {"Australia", "", "", "", "", "AUS", "", "", "", "", 0, "Test", "Aus", 0, 0};
// Both folder parts are empty here, but the separators are still written, so the kit path for id
// 65 ends in three backslashes after Colored.
CRICKETTEAM s_sPathsTeamUser = {"User Team 1", "", "", "", "", "US1", "", "", "", "", 0, "", "", 0, 0};
// The kit name stays null until TeamGetById points it at the 600-character string.
CRICKETTEAM s_sPathsTeamLong = {"Long", "", "", "", "", "LNG", "", "", "", "", 0, "Test", nullptr, 0, 0};

}  // namespace

// Stands outside the unnamed namespace so that it has external linkage and the path code's team
// lookups reach these records. It never returns null: an id other than 65 or 70 gets the
// Australian record.
const CRICKETTEAM* TeamGetById(int iId)
{
    // The record only borrows the string's buffer, so the string must not be changed while the
    // record is in use.
    s_sPathsTeamLong.m_pszKitName = s_sPathsLongKit.c_str();
    if (iId == 65)
        return &s_sPathsTeamUser;
    if (iId == 70)
        return &s_sPathsTeamLong;
    return &s_sPathsTeamAus;
}

namespace {

// Filled during static initialisation, before any fixture has run, so SceneDataRoot has to work
// that early.
const std::string kRoot = SceneDataRoot();

// Takes a returned path block as a string and frees it through the memory interface.
std::string Taken(char* pszPath)
{
    // A refused path becomes readable text that fails the comparison; building a std::string from
    // a null pointer would be undefined.
    if (pszPath == nullptr)
        return "<null>";
    std::string s(pszPath);
    // The text has been copied by now, so the block can go. Each path goes through here once,
    // because the caller owns the returned block.
    RwFree(pszPath);
    return s;
}

// Gives every test the same detail setting, 1, and puts the player's setting back afterwards,
// since theGame() is shared by the whole process.
class ScenePathsTest : public StartedEngine {
protected:
    void SetUp() override
    {
        StartedEngine::SetUp();
        m_iSavedPitch = theGame()->Settings.Pitch;
        theGame()->Settings.Pitch = 1;
    }
    void TearDown() override
    {
        theGame()->Settings.Pitch = m_iSavedPitch;
        StartedEngine::TearDown();
    }
    int m_iSavedPitch = 1;
};

TEST_F(ScenePathsTest, TheRootEndsWithABackslashAndTheSecondRootIsItsParentsDataPC)
{
    // Has to stop the test on failure, because back() on an empty string is undefined.
    ASSERT_FALSE(kRoot.empty());
    EXPECT_EQ(kRoot.back(), '\\');
    const std::string sSecond = SceneSecondDataRoot();
    // The search starts at size - 2 to step over the closing backslash. For "C:\Game\Data\" (13
    // characters) it starts at 11, finds the backslash at 7 and keeps 8 characters, "C:\Game\".
    // With no earlier backslash, npos + 1 wraps to 0 and the parent is empty.
    const std::string sParent = kRoot.substr(0, kRoot.rfind('\\', kRoot.size() - 2) + 1);
    EXPECT_EQ(sSecond, sParent + "DataPC\\");
    EXPECT_EQ(Taken(GetSecondRootPath(SCENE_PLAYERS_ROSTER_DICTIONARY_FILE)),
              sParent + "DataPC\\Players\\Textures\\combined2_pc.txd");
    EXPECT_EQ(Taken(GetDataPath(SCENE_CAMERA_OPTIONS_FILE)), kRoot + "Camera\\cricketcam.opt");
}

TEST_F(ScenePathsTest, VenuePaths)
{
    struct Row {
        int iVenue;
        std::string sGround;  // below the root
    };
    // Ids with no ground share the Error folder, and that path really holds two backslashes in a
    // row. Gaps inside the range, such as 31 and 82, are treated like -1 or 32767.
    const Row aRows[] = {
        {0, "Stadiums\\\\Error\\"},          {31, "Stadiums\\\\Error\\"},
        {84, "Stadiums\\\\Error\\"},         {-1, "Stadiums\\\\Error\\"},
        {32767, "Stadiums\\\\Error\\"},      {82, "Stadiums\\\\Error\\"},
        {1, "Stadiums\\Aus\\Adelaide\\"},    {10, "Stadiums\\Aus\\Sydney\\"},
        {13, "Stadiums\\Eng\\Birmingh\\"},   {30, "Stadiums\\Eng\\Worceste\\"},
        {38, "Stadiums\\Ind\\Pune\\"},       {43, "Stadiums\\Misc\\SpaceStn\\"},
        {50, "Stadiums\\Nzl\\Derudez\\"},    {58, "Stadiums\\Pak\\Rawalpin\\"},
        {65, "Stadiums\\Saf\\PortEliz\\"},   {70, "Stadiums\\Sla\\Kandy\\"},
        {73, "Stadiums\\Win\\Antigua\\"},    {80, "Stadiums\\Zim\\Harare\\"},
        {83, "Stadiums\\Misc\\Practice\\"},
    };
    for (const Row& r : aRows) {
        char szGround[kSceneFolderBytes];
        // The result is 1 even for the Error venues, so the return value does not tell a real
        // ground from the fallback. The path goes into the caller's buffer and there is nothing to
        // free.
        ASSERT_EQ(GetStadiumGroundPath(r.iVenue, szGround), 1);
        EXPECT_EQ(std::string(szGround), kRoot + r.sGround) << r.iVenue;
    }

    // The folder name is cut to eight letters, Worceste, while the files in it use the full
    // Worcester, so the two names cannot be derived from each other.
    const std::string sWorcs = kRoot + "Stadiums\\Eng\\Worceste\\";
    EXPECT_EQ(Taken(GetStadiumModelPath(30, 2)), sWorcs + "Worcester.bsp");
    EXPECT_EQ(Taken(GetStadiumModelPath(30, 0)), sWorcs + "Worcester.dff");
    EXPECT_EQ(Taken(GetStadiumModelPath(30, 1)), sWorcs + "Worcester");
    EXPECT_EQ(Taken(GetStadiumTexturesPath(30)), sWorcs + "Textures\\Worcester_pc.txd");
    EXPECT_EQ(Taken(GetStadiumTexturesPath(23)), kRoot + "Stadiums\\Eng\\Lords\\Textures\\Lords_pc.txd");
    EXPECT_EQ(Taken(GetStadiumModelPath(31, 2)), kRoot + "Stadiums\\\\Error\\Error.bsp");

    const std::string sLords = kRoot + "Stadiums\\Eng\\Lords\\";
    EXPECT_EQ(Taken(GetVideoPath(23, 0)), sLords + "video.dff");
    EXPECT_EQ(Taken(GetVideoPath(23, 1)), sLords);
    EXPECT_EQ(Taken(GetFloodLightsPath(23)), sLords + "Lights");
    EXPECT_EQ(Taken(GetStadiumFlagsPath(23, 3)), sLords + "stadflag.dff");
    EXPECT_EQ(Taken(GetCrowdPath(23, 0)), sLords + "crowd.dff");
    EXPECT_EQ(Taken(GetCrowdPath(23, 1)), sLords + "crowdandmaskmutesmall");
    EXPECT_EQ(Taken(GetScoreboardPath(23, 0)), sLords + "score.dff");
    // Scoreboard textures come from a folder shared between grounds, unlike the model above. Venue
    // 23 gets Score2 and venue 24 gets Score1, in line with the venue list in the next test.
    EXPECT_EQ(Taken(GetScoreboardPath(23, 1)), kRoot + "Scoreboard\\textures\\Score2\\scorebd_pc.txd");
    EXPECT_EQ(Taken(GetScoreboardPath(24, 1)), kRoot + "Scoreboard\\textures\\Score1\\scorebd_pc.txd");
}

TEST_F(ScenePathsTest, TwentyFiveVenuesUseTheSecondScoreboard)
{
    int iCount = 0;
    // The sweep runs past both ends of the venue ids, so an out-of-range id that answered 1 would
    // spoil the total.
    for (int v = -5; v < 300; ++v)
        iCount += VenueUsesScoreboard2(v);
    EXPECT_EQ(iCount, 25);
    // These are 25 different ids. As the sweep also totals 25, with answers of 0 or 1 no other id
    // in it can use the second scoreboard.
    for (int v : {2, 5, 8, 10, 23, 61, 64, 65, 80, 53, 54, 57, 58, 55, 3, 4, 6, 16, 17, 33, 63, 38, 50, 27, 28})
        EXPECT_EQ(VenueUsesScoreboard2(v), 1) << v;
}

TEST_F(ScenePathsTest, PitchConditionFolders)
{
    // English (23), Asian (35), southern (1), Caribbean (74), practice (83), none (0).
    struct Row {
        int iVenue;
        const char* apszByKind[10];  // kinds 0 to 8, then 9
    };
    // In every row kinds 5, 7 and 9 repeat the folder of kind 2, the row's default. Kind 6 is the
    // one to watch: English venues reuse DustEng from kind 4, while the Asian, southern and
    // Caribbean rows switch to Dry.
    const Row aRows[] = {
        {23, {"Damp", "GrenEng", "Normal2", "Hard2", "DustEng", "Normal2", "DustEng", "Normal2", "Wet", "Normal2"}},
        {47, {"Damp", "GrenEng", "Normal2", "Hard2", "DustEng", "Normal2", "DustEng", "Normal2", "Wet", "Normal2"}},
        {35, {"Asian", "Asian", "Asian", "Asian", "Dusty", "Asian", "Dry", "Asian", "Asian", "Asian"}},
        {1, {"Wet", "Green", "Normal1", "Hard1", "Dusty", "Normal1", "Dry", "Normal1", "Wet", "Normal1"}},
        {80, {"Wet", "Green", "Normal1", "Hard1", "Dusty", "Normal1", "Dry", "Normal1", "Wet", "Normal1"}},
        {74, {"Wet", "Green", "Normal2", "WinHard", "WinDust", "Normal2", "Dry", "Normal2", "Wet", "Normal2"}},
        {83, {"Practice", "Practice", "Practice", "Practice", "Practice", "Practice", "Practice", "Practice",
              "Practice", "Practice"}},
        {0, {"Normal2", "Normal2", "Normal2", "Normal2", "Normal2", "Normal2", "Normal2", "Normal2", "Normal2",
             "Normal2"}},
    };
    for (const Row& r : aRows)
        for (int p = 0; p <= 9; ++p)
            EXPECT_STREQ(PitchConditionFolder(r.iVenue, p), r.apszByKind[p]) << r.iVenue << " kind " << p;
    EXPECT_STREQ(PitchConditionFolder(23, -1), "Normal2");

    // The last argument picks the file: 0 the model, 1 the texture dictionary in the folder's
    // Textures subfolder.
    EXPECT_EQ(Taken(GetPitchPath(23, 8, 0)), kRoot + "Pitches\\Wet\\pitch.dff");
    EXPECT_EQ(Taken(GetPitchPath(23, 6, 1)), kRoot + "Pitches\\DustEng\\Textures\\pitch_pc.txd");
    EXPECT_EQ(Taken(GetPitchAdsPath(35, 4)), kRoot + "Pitches\\Dusty\\pitch_ad.dff");
    EXPECT_EQ(Taken(GetPitchTexturesPath(35, 2)), kRoot + "Pitches\\Asian\\");
}

TEST_F(ScenePathsTest, SkyFiles)
{
    const std::string sSky = kRoot + "Stadiums\\Eng\\Lords\\Sky\\";
    struct Row {
        int iSky;
        const char* pszStem;
        const char* pszModel;
    };
    // Texture and model are chosen separately: skies 5 and 7 both use nite, but 5 goes with
    // sky2.dff and 7 with sky.dff. An unknown sky, -1, gives the same pair as 7.
    const Row aRows[] = {{0, "sun", "sky.dff"},   {1, "sun", "sky.dff"},   {2, "sun", "sky.dff"},
                         {3, "over", "sky2.dff"}, {4, "gray", "sky2.dff"}, {5, "nite", "sky2.dff"},
                         {6, "sun2", "sky2.dff"}, {7, "nite", "sky.dff"},  {-1, "nite", "sky.dff"}};
    for (const Row& r : aRows) {
        EXPECT_EQ(Taken(GetSkyPath(23, r.iSky, 0)), sSky + r.pszModel) << r.iSky;
        EXPECT_EQ(Taken(GetSkyPath(23, r.iSky, 1)), sSky + "Textures\\" + r.pszStem + "_pc.txd") << r.iSky;
    }
}

TEST_F(ScenePathsTest, BallRopeAndStumpsWithTheDetailLevel)
{
    EXPECT_EQ(Taken(GetBallPath(23, 0, 0, 0)), kRoot + "Ball\\ball.dff");
    EXPECT_EQ(Taken(GetBallPath(23, 0, 0, 1)), kRoot + "Ball\\Textures\\ballA_pc.txd");
    // The second argument picks the letter and the third the number: 1, 1 gives ballB2 and 0, 3
    // gives ballA4. A third argument of 0 adds no number, and 4 is out of range and falls back to
    // plain ballA.
    EXPECT_EQ(Taken(GetBallPath(23, 1, 1, 1)), kRoot + "Ball\\Textures\\ballB2_pc.txd");
    EXPECT_EQ(Taken(GetBallPath(23, 0, 3, 1)), kRoot + "Ball\\Textures\\ballA4_pc.txd");
    EXPECT_EQ(Taken(GetBallPath(23, 0, 4, 1)), kRoot + "Ball\\Textures\\ballA_pc.txd");
    EXPECT_EQ(Taken(GetRopePath(23, 0)), kRoot + "Rope\\rope.dff");
    EXPECT_EQ(Taken(GetStumpsPath(23, 0, 0)), kRoot + "Stumps\\");
    EXPECT_EQ(Taken(GetPitchPath(23, 2, 0)), kRoot + "Pitches\\Normal2\\pitch.dff");

    // From here on low detail adds a LowPoly folder to the models and the stumps. Ball and rope
    // textures keep their usual place, but pitch textures move along with their model. TearDown
    // restores the setting.
    theGame()->Settings.Pitch = 0;
    EXPECT_EQ(Taken(GetRopePath(23, 0)), kRoot + "Rope\\LowPoly\\rope.dff");
    EXPECT_EQ(Taken(GetRopePath(23, 1)), kRoot + "Rope\\Textures\\rope_pc.txd");
    EXPECT_EQ(Taken(GetBallPath(23, 0, 0, 0)), kRoot + "Ball\\LowPoly\\ball.dff");
    EXPECT_EQ(Taken(GetBallPath(23, 0, 0, 1)), kRoot + "Ball\\Textures\\ballA_pc.txd");
    EXPECT_EQ(Taken(GetStumpsPath(23, 0, 0)), kRoot + "Stumps\\LowPoly\\");
    EXPECT_EQ(Taken(GetPitchPath(23, 2, 0)), kRoot + "Pitches\\LowPoly\\Normal2\\pitch.dff");
    EXPECT_EQ(Taken(GetPitchPath(23, 2, 1)), kRoot + "Pitches\\LowPoly\\Normal2\\Textures\\pitch_pc.txd");
    EXPECT_EQ(Taken(GetStumpShadowsPath()), kRoot + "Stumps\\Shadow\\");
}

TEST_F(ScenePathsTest, StumpsDesignsByCompetitionType)
{
    struct Row {
        uint32_t uType;
        int bLimited;
        const char* pszDesign;
    };
    // The same type can have a special design in one form of the game and the default in the
    // other: 13 is Zize when not limited but default1 when limited, and 14 is default1 when not
    // limited but VOD when limited.
    const Row aRows[] = {{12, 0, "Red\\Zize"},     {13, 0, "Red\\Zize"},     {14, 0, "Red\\default1"},
                         {27, 0, "Red\\Practice"}, {10, 0, "Red\\default1"}, {12, 1, "White\\VOD"},
                         {14, 1, "White\\VOD"},    {13, 1, "White\\default1"}, {27, 1, "White\\Practice"},
                         {0, 1, "White\\default1"}};
    const uint32_t uSaved = FeGetRoot()->msTournament.eType;
    for (const Row& r : aRows) {
        FeGetRoot()->msTournament.eType = r.uType;
        EXPECT_EQ(Taken(GetStumpsPath(23, 1, r.bLimited)), kRoot + "Stumps\\" + r.pszDesign + "\\stumps_pc.txd")
            << r.uType << " limited " << r.bLimited;
    }
    // The tournament type is global and the fixture does not restore it. The loop uses EXPECT,
    // which carries on after a mismatch, so this line is still reached.
    FeGetRoot()->msTournament.eType = uSaved;
}

TEST_F(ScenePathsTest, KitFoldersAreCopiedWithABound)
{
    EXPECT_EQ(Taken(GetTeamKitPath(1, 0)), kRoot + "Kits\\Colored\\Test\\Aus\\");
    EXPECT_EQ(Taken(GetTeamKitPath(1, 1)), kRoot + "Kits\\Sweater\\Test\\Aus\\");
    EXPECT_EQ(Taken(GetTeamKitPath(1, 2)), kRoot + "Kits\\White\\Test\\Aus\\");
    // A kit kind beyond 2 falls back to the Colored folder.
    EXPECT_EQ(Taken(GetTeamKitPath(1, 3)), kRoot + "Kits\\Colored\\Test\\Aus\\");
    EXPECT_EQ(Taken(GetTeamKitPath(65, 0)), kRoot + "Kits\\Colored\\\\\\");
    EXPECT_EQ(Taken(GetPracticeKitPath()), kRoot + "Kits\\Practice\\");

    LogCapture sLog;
    // The 600-character folder does not fit, so the whole path is refused with null instead of
    // being cut short. There is no block to free.
    EXPECT_EQ(GetTeamKitPath(70, 0), nullptr);
    EXPECT_TRUE(sLog.Saw("(GetTeamKitPath)"));
}

TEST_F(ScenePathsTest, MiscModelsSetTheImagePathAndLogBothHalves)
{
    LogCapture sLog;
    const std::string sFolder = kRoot + "Misc\\Models\\";
    EXPECT_EQ(Taken(GetMiscModelPath("marker1.dff")), sFolder + "marker1.dff");
    // Asking for a model path also changes the engine's global image search path to the model's
    // folder.
    EXPECT_EQ(std::string(RwImageGetPath()), sFolder);
    bool bDir = false, bFile = false;
    // Each half is looked for in every captured line, so the test holds whether they are logged
    // together or apart, and in either order.
    for (const std::string& s : sLog.Take()) {
        bDir = bDir || s.find("dir=" + sFolder) != std::string::npos;
        bFile = bFile || s.find("file=" + sFolder + "marker1.dff") != std::string::npos;
    }
    EXPECT_TRUE(bDir);
    EXPECT_TRUE(bFile);
    // A name too long for the block is refused.
    EXPECT_EQ(GetMiscModelPath(std::string(600, 'm').c_str()), nullptr);
}

}  // namespace
