// The scene reader: the scene grammar token by token, the player block's optional parts,
// the list's and the block's limits, what bad input keeps and drops, the scene table, and
// the start positions of field-setting files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "lib/camera/camera.h"
#include "lib/camera/scenetable.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/pack/pack.h"
#include "lib/system/textfile/textfile.h"
#include "tests/support/fuzz_engine.h"
#include "tests/support/log_capture.h"

namespace {

// One shot block of a scene file starting at the time given.
std::string Shot(const char* pszTime)
{
    return std::string("Camera Time ") + pszTime +
           " Position Fixed 1 2 3 Target Batsman 0 0 0 FOV 800 TargetDXYZ 0 0 0 Direction CAMID_FACE_Z_AXIS "
           "BlendMode Cut BlendDuration 0 DampenMode None DampenValue 0 Blur 0 CameraEnd\n";
}

// A player block with the optional parts given, starting at 0 from (1, 2) with the
// animations given ("<name> <angle> [BlendTime <t>] <flags>" each).
std::string Player(const char* pszObject, const std::string& sAnims, int iCount, const std::string& sOptional = "")
{
    // iCount goes into NumAnim as given and is not compared with sAnims. StartTime is 0.5 in each
    // block, which lets the tests tell a slot that was written from one left at 0. The optional
    // parts stand between the object's name and StartTime.
    return std::string("Player ") + pszObject + " " + sOptional + " StartTime 0.5 StartXZ 1.0 2.0 NumAnim " +
           std::to_string(iCount) + " " + sAnims + "\n";
}

// Each test passes text through Read into the one shared scene list and looks the result up with
// Cast and Cameras. The engine must be running before the first read, and the list is freed after
// each test so that no scene carries over to the next.
class SceneReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FuzzEngineStarted()); }
    void TearDown() override { CutSceneFreeList(); }
    int Read(const std::string& sText)
    {
        // S_TextFile takes a writable pointer, which the const argument cannot give, so the text
        // is copied into a member that outlives the read.
        m_sText = sText;
        S_TextFile sFile = {reinterpret_cast<uint8_t*>(m_sText.data()), static_cast<uint32_t>(m_sText.size()), 0};
        return CutSceneReadFileFrom(&sFile);
    }
    // A null list means the shared one that Read fills. Since each read empties that list first, a
    // cast has to be looked up again after every Read.
    S_CutSceneCast* Cast(int iId = 9999) { return CutSceneFindCast(nullptr, iId); }
    S_CutSceneCameras* Cameras(int iId = 9999) { return CutSceneFindCameras(nullptr, iId); }

    std::string m_sText;
};

}  // namespace

TEST_F(SceneReaderTest, AWholeSceneReadsIntoItsCamerasAndCast)
{
    // The comment line and the stray words before BEGIN are passed over. The result is the number
    // of scenes read, here 1.
    ASSERT_EQ(Read("// two shots and two players\nstray words BEGIN Scene 9999 NumCamera 2\n" + Shot("0") + Shot("2.5") +
                   "Duration 4.5\n" +
                   Player("Bowler", "Basic05.anm 90 AC_PLAY_AC_CYCLE", 1,
                          "TransSync TRUE PlayerLOD 2 Facial CHEER 1.5 HeadTurn TRUE Hand RightHand 0.25 0.001") +
                   Player("Umpire", "Ump02.anm -45 BlendTime 0.3 AC_PLAY Ump01a.anm 10 AC_PAUSE", 2) + "END\n"),
              1);
    S_CutSceneCameras* psCameras = Cameras();
    ASSERT_NE(psCameras, nullptr);
    EXPECT_EQ(psCameras->numCamera, 2);
    EXPECT_FLOAT_EQ(psCameras->afStartTimes[0], 0.0f);
    EXPECT_FLOAT_EQ(psCameras->afStartTimes[1], 2.5f);
    EXPECT_EQ(psCameras->asShots[1].GOID_position, GOID_FIXED);
    EXPECT_EQ(psCameras->asShots[1].GOID_target, 0);
    EXPECT_EQ(psCameras->asShots[1].direction, CAMID_FACE_Z_AXIS);
    EXPECT_FLOAT_EQ(psCameras->asShots[1].pos[2], 3.0f);

    S_CutSceneCast* psCast = Cast();
    ASSERT_NE(psCast, nullptr);
    // The count is that of the slots, 0 to 14, and not of the Player blocks, of which this scene
    // has two.
    EXPECT_EQ(psCast->iCount, 15);
    EXPECT_EQ(psCast->bHasDuration, 1);
    EXPECT_FLOAT_EQ(psCast->fDuration, 4.5f);
    // The object's name chooses the slot: Batsman is 0, Bowler 2, Fielder_0 starts at 3, Umpire is
    // 13 and Umpire_2 is 14.
    const S_CutScenePlayer& b = psCast->asPlayers[2];
    EXPECT_EQ(b.TransSync, 1);
    EXPECT_EQ(b.PlayerLOD, 2);
    // CHEER is stored as 0 and BLINK as 1; a missing part or another word gives -1, so 0 must not
    // be taken for "none".
    EXPECT_EQ(b.sFacialKind, 0);
    EXPECT_FLOAT_EQ(b.fFacialTime, 1.5f);
    EXPECT_EQ(b.HeadTurn, 1);
    // RightHand is 1, LeftHand 2, and 0 stands for no hand or an unknown word.
    EXPECT_EQ(b.ucHand, 1);
    EXPECT_FLOAT_EQ(b.fHoldStart, 0.25f);
    EXPECT_FLOAT_EQ(b.fHoldEnd, 0.001f);
    EXPECT_FLOAT_EQ(b.fStartTime, 0.5f);
    EXPECT_FLOAT_EQ(b.StartX, 1.0f);
    EXPECT_FLOAT_EQ(b.StartZ, 2.0f);
    ASSERT_EQ(b.NumAnim, 1);
    EXPECT_EQ(b.asAnims[0].iAnim, ANIM_BASIC05);
    EXPECT_FLOAT_EQ(b.asAnims[0].fAngle, 90.0f);
    // The bowler's animation has no BlendTime, so the default of 0.1 applies. The umpire's first
    // animation carries its own 0.3.
    EXPECT_FLOAT_EQ(b.asAnims[0].fBlendTime, 0.1f);
    // AC_PLAY_AC_CYCLE is a single token, and both flags are found inside it.
    EXPECT_EQ(b.asAnims[0].iFlags, AC_PLAY | AC_CYCLE);
    EXPECT_EQ(b.bStarted, 0);

    // Without a TransSync part: the defaults.
    const S_CutScenePlayer& u = psCast->asPlayers[13];
    EXPECT_EQ(u.TransSync, 0);
    // -1 keeps an absent part apart from a number given, such as the bowler's 2.
    EXPECT_EQ(u.PlayerLOD, -1);
    EXPECT_EQ(u.sFacialKind, -1);
    EXPECT_FLOAT_EQ(u.fFacialTime, 10000.0f);
    EXPECT_EQ(u.HeadTurn, 0);
    EXPECT_EQ(u.ucHand, 0);
    ASSERT_EQ(u.NumAnim, 2);
    EXPECT_EQ(u.asAnims[0].iAnim, ANIM_UMP02);
    EXPECT_FLOAT_EQ(u.asAnims[0].fAngle, -45.0f);
    EXPECT_FLOAT_EQ(u.asAnims[0].fBlendTime, 0.3f);
    EXPECT_EQ(u.asAnims[0].iFlags, AC_PLAY);
    // The text says only AC_PAUSE; the reader adds AC_PLAY to every animation.
    EXPECT_EQ(u.asAnims[1].iFlags, AC_PLAY | AC_PAUSE);
    // A slot the file does not mention stays empty.
    EXPECT_EQ(psCast->asPlayers[0].NumAnim, 0);
    EXPECT_EQ(psCast->asPlayers[0].fStartTime, 0.0f);
}

// The three blocks share one read, so each also proves that the one before it was consumed to its
// exact end. A word skipped or taken twice in one block would spoil the slots after it.
TEST_F(SceneReaderTest, TheOptionalPartsOfAPlayerBlock)
{
    // Without PlayerLOD the word read is the facial part's key; without HeadTurn the word
    // read is the start time's key; other words for the flags.
    ASSERT_EQ(Read("BEGIN Scene 9999 NumCamera 0\n" +
                   Player("Fielder_0", "Basic04b.anm 0 AC_PAUSE", 1, "TransSync FALSE Facial BLINK 2.0") +
                   Player("Fielder_1", "Basic04b.anm 0 AC_PAUSE", 1,
                          "TransSync TRUE Facial SMILE 3.0 HeadTurn FALSE Hand LeftHand 1 2") +
                   Player("Fielder_2", "Basic04b.anm 0 AC_PAUSE", 1, "TransSync TRUE Facial BLINK 1 HeadTurn TRUE Hand Foot 1 2") +
                   "END"),
              1);
    const S_CutScenePlayer* as = Cast()->asPlayers;
    EXPECT_EQ(as[3].TransSync, 0);
    EXPECT_EQ(as[3].PlayerLOD, -1);
    EXPECT_EQ(as[3].sFacialKind, 1);
    EXPECT_FLOAT_EQ(as[3].fFacialTime, 2.0f);
    EXPECT_EQ(as[3].HeadTurn, 0);
    // In this block StartTime follows straight after BLINK 2.0. The 0.5 shows that the word tried
    // as HeadTurn was not lost when it turned out to be the next key.
    EXPECT_FLOAT_EQ(as[3].fStartTime, 0.5f);
    EXPECT_FLOAT_EQ(as[3].StartZ, 2.0f);
    // SMILE is not a known kind, so -1 is stored, but its time is still consumed: the HeadTurn and
    // Hand parts behind it are read correctly.
    EXPECT_EQ(as[4].sFacialKind, -1);
    EXPECT_EQ(as[4].HeadTurn, 0);
    EXPECT_EQ(as[4].ucHand, 2);
    EXPECT_FLOAT_EQ(as[4].fHoldEnd, 2.0f);
    EXPECT_EQ(as[5].HeadTurn, 1);
    // Foot is no known hand and gives 0. Its two numbers must be read all the same, or the block's
    // animation, checked below, would not be found.
    EXPECT_EQ(as[5].ucHand, 0);
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(as[i].asAnims[0].iAnim, ANIM_BASIC04B) << i;
}

// After the cameras the next word may be Duration or the first Player. A word that is not Duration
// must be handed on to the player loop; were it dropped, the batsman's block would be lost.
TEST_F(SceneReaderTest, WithoutDurationTheTokenAfterTheCamerasStartsThePlayers)
{
    ASSERT_EQ(Read("BEGIN Scene 9999 NumCamera 1\n" + Shot("0") + Player("Batsman", "Bat01.anm 0 AC_CYCLE", 1) + "END"), 1);
    EXPECT_EQ(Cast()->bHasDuration, 0);
    // A number is stored even without a Duration, so bHasDuration is what tells whether the scene
    // has one.
    EXPECT_FLOAT_EQ(Cast()->fDuration, 8888.889f);
    EXPECT_EQ(Cast()->asPlayers[0].NumAnim, 1);
    EXPECT_EQ(Cast()->asPlayers[0].asAnims[0].iAnim, ANIM_BAT01);

    // A duration of 0 is kept but is not a duration.
    ASSERT_EQ(Read("BEGIN Scene 9999 NumCamera 0 Duration 0 END"), 1);
    EXPECT_EQ(Cast()->bHasDuration, 0);
    EXPECT_FLOAT_EQ(Cast()->fDuration, 0.0f);
    // A value just above zero already counts, so the limit the reader compares with lies between 0
    // and 0.000002.
    ASSERT_EQ(Read("BEGIN Scene 9999 NumCamera 0 Duration 0.000002 END"), 1);
    EXPECT_EQ(Cast()->bHasDuration, 1);
}

TEST_F(SceneReaderTest, FlagWordsCountWhereverTheyStandInTheToken)
{
    // The cases cover flags joined by an underscore or a bar, a token with no flag in it, letters
    // around a flag, and lower case, which does not match. AC_PLAY is in each expected value
    // because the reader adds it whatever the token says.
    const struct {
        const char* pszToken;
        int32_t iFlags;
    } acCases[] = {{"AC_CYCLE_ASS_MIRROR", AC_PLAY | AC_CYCLE | ASS_MIRROR},
                   {"AC_PLAY", AC_PLAY},
                   {"NONE", AC_PLAY},
                   {"xAC_LOOPx", AC_PLAY | AC_LOOP},
                   {"AC_PAUSE|AC_LOOP|AC_CYCLE", AC_PLAY | AC_PAUSE | AC_LOOP | AC_CYCLE},
                   {"ac_cycle", AC_PLAY}};
    for (const auto& c : acCases) {
        // S and N stand where Scene and NumCamera stood in the tests above: the reader takes these
        // words by their position and does not compare them.
        ASSERT_EQ(Read(std::string("BEGIN S 9999 N 0 ") + Player("Bowler", std::string("Basic05.anm 0 ") + c.pszToken, 1) + "END"),
                  1);
        EXPECT_EQ(Cast()->asPlayers[2].asAnims[0].iFlags, c.iFlags) << c.pszToken;
    }
}

TEST_F(SceneReaderTest, TheLaterBlockOfAPlayerWinsAndLimitsCut)
{
    ASSERT_EQ(Read("BEGIN S 9999 N 0 " + Player("Bowler", "Basic05.anm 0 AC_PLAY", 1) +
                   Player("Bowler", "Basic06.anm 30 AC_PLAY Basic07.anm 0 AC_CYCLE", 2) + "END"),
              1);
    // The second block replaces the first as a whole. Appending would give three animations, and
    // the first would still be Basic05.
    EXPECT_EQ(Cast()->asPlayers[2].NumAnim, 2);
    EXPECT_EQ(Cast()->asPlayers[2].asAnims[0].iAnim, ANIM_BASIC06);

    // NumAnim 25: twenty are read, the 21st name is where the players end.
    LogCapture sLog;
    std::string sAnims;
    for (int i = 0; i < 25; ++i)
        sAnims += "Basic05.anm " + std::to_string(i) + " AC_PLAY ";
    // Empties the capture, so that the lines counted below come from the next read alone.
    sLog.Take();
    ASSERT_EQ(Read("BEGIN S 9999 N 0 " + Player("Bowler", sAnims, 25) + Player("Umpire", "Ump02.anm 0 AC_PAUSE", 1) +
                   "END BEGIN Other 7 N 0 END"),
              2);
    EXPECT_EQ(Cast()->asPlayers[2].NumAnim, 20);
    // Each animation's angle is its own index, so 19 in the last place shows that the first twenty
    // were kept in their order.
    EXPECT_FLOAT_EQ(Cast()->asPlayers[2].asAnims[19].fAngle, 19.0f);
    // The umpire's block stood behind the surplus animations. Once a word that starts no player
    // has ended the players, the rest of the scene is passed over up to the next BEGIN, which is
    // why scene 7 below is still found.
    EXPECT_EQ(Cast()->asPlayers[13].NumAnim, 0);
    EXPECT_NE(Cast(7), nullptr);
    int iCut = 0, iEnded = 0;
    for (const std::string& sLine : sLog.Take()) {
        // The comparison adds 0 or 1 for each line. The total of 1 expected below means one
        // message for the whole block, not one for each of the five surplus animations.
        iCut += sLine.find("only the first 20 are kept") != std::string::npos;
        iEnded += sLine.find("the players end at \"Basic05.anm\"") != std::string::npos;
    }
    EXPECT_EQ(iCut, 1);
    EXPECT_EQ(iEnded, 1);

    // Eleven cameras: ten are kept.
    std::string sShots;
    for (int i = 0; i < 11; ++i)
        sShots += Shot(std::to_string(i).c_str());
    ASSERT_EQ(Read("BEGIN S 9999 N 11 " + sShots + "END"), 1);
    EXPECT_EQ(Cameras()->numCamera, 10);
    // Each shot's time is its index, from 0 to 10. Time 9 in the last place shows that the surplus
    // shot was dropped from the end.
    EXPECT_FLOAT_EQ(Cameras()->afStartTimes[9], 9.0f);
}

TEST_F(SceneReaderTest, BlocksOfObjectsWithoutASlotAreDropped)
{
    LogCapture sLog;
    sLog.Take();
    // Four objects without a slot come first and Umpire_2 last. His block is found only if the
    // dropped ones are still read through to their end.
    ASSERT_EQ(Read("BEGIN S 9999 N 0 " + Player("None", "Basic05.anm 0 AC_PAUSE", 1) +
                   Player("Fixed", "Basic05.anm 0 AC_PAUSE", 1) + Player("Nobody", "Basic05.anm 0 AC_PAUSE", 1) +
                   Player("Ball", "Basic05.anm 0 AC_PAUSE", 1) + Player("Umpire_2", "Ump02.anm 0 AC_PAUSE", 1) + "END"),
              1);
    // Stops at slot 13, because slot 14 is the one that must be filled.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(Cast()->asPlayers[i].NumAnim, 0) << i;
    EXPECT_EQ(Cast()->asPlayers[14].NumAnim, 1);
    // A line counts only if it holds both the reader's name and the reason, so other log output
    // cannot disturb the total.
    int iDropped = 0;
    for (const std::string& s : sLog.Take())
        iDropped += s.find("(CutSceneReadFile)") != std::string::npos && s.find("is not a player") != std::string::npos;
    EXPECT_EQ(iDropped, 4);
}

TEST_F(SceneReaderTest, TheListHoldsFiftyScenesAndIsEmptiedBeforeEachRead)
{
    std::string s;
    for (int i = 0; i < 52; ++i)
        s += "BEGIN S " + std::to_string(i) + " N 0 END\n";
    // The ids run from 0 to 51 and the result counts the scenes kept, not those met. Ids 0 to 49
    // fit, and 50 is the first one missing.
    EXPECT_EQ(Read(s), 50);
    EXPECT_EQ(CutSceneGetList()->iCount, 50);
    EXPECT_NE(CutSceneFindCast(nullptr, 49), nullptr);
    EXPECT_EQ(CutSceneFindCast(nullptr, 50), nullptr);
    // Two scenes of one id: the first is found.
    EXPECT_EQ(Read("BEGIN S 5 N 0 Duration 1 END BEGIN S 5 N 0 Duration 2 END"), 2);
    EXPECT_FLOAT_EQ(CutSceneFindCast(nullptr, 5)->fDuration, 1.0f);
    // Empty text is no error: it gives 0 scenes, and the two scenes of id 5 read just before are
    // gone.
    EXPECT_EQ(Read(""), 0);
    EXPECT_EQ(CutSceneFindCameras(nullptr, 5), nullptr);

    // A file that cannot be opened leaves the list empty; its slashes are turned.
    Read("BEGIN S 5 N 0 END");
    LogCapture sLog;
    // A writable array and not a literal, because CutSceneReadFile changes the slashes in the
    // caller's own buffer.
    char szPath[] = "C:/Nowhere/Scenes/none.opt";
    sLog.Take();
    EXPECT_EQ(CutSceneReadFile(szPath), 0);
    EXPECT_STREQ(szPath, "C:\\Nowhere\\Scenes\\none.opt");
    // The scene read just before must not survive the failed open; a caller would otherwise find
    // the old scene under the same id.
    EXPECT_EQ(CutSceneGetList()->iCount, 0);
    EXPECT_EQ(CutSceneFindCast(nullptr, 5), nullptr);
    EXPECT_TRUE(sLog.Saw("(CutSceneReadFile)"));
}

TEST_F(SceneReaderTest, TruncatedScenesEndAtTheEndOfTheText)
{
    const std::string sWhole = "BEGIN S 9999 N 1 " + Shot("1") + "Duration 3 " +
                               Player("Bowler", "Basic05.anm 0 BlendTime 0.2 AC_PLAY Basic06.anm 0 AC_CYCLE", 2) + "END";
    // Steps of 7 characters put the cuts inside words and numbers as well as between them, from
    // the empty text onwards. Whether a cut scene still counts depends on where the cut falls, so
    // only the upper limits are checked: one scene, two animations for the bowler in slot 2, one
    // camera.
    for (size_t u = 0; u <= sWhole.size(); u += 7) {
        Read(sWhole.substr(0, u));
        const S_CutSceneList* psList = CutSceneGetList();
        ASSERT_LE(psList->iCount, 1);
        if (psList->iCount == 1) {
            EXPECT_LE(psList->apCasts[0]->asPlayers[2].NumAnim, 2) << u;
            EXPECT_LE(psList->apCameras[0]->numCamera, 1) << u;
        }
    }
}

TEST(SceneTable, EveryEntryNamesItsFile)
{
    char szPath[256];
    // Ids 0 and 1 have no scene file, and 143 is the last id with one. A refused id gives 0 and an
    // empty string. The buffer was never initialised here, so the call itself must have written
    // the terminator.
    EXPECT_EQ(CutSceneBuildPath(szPath, sizeof(szPath), 0), 0);
    EXPECT_EQ(CutSceneBuildPath(szPath, sizeof(szPath), 1), 0);
    EXPECT_STREQ(szPath, "");
    EXPECT_EQ(CutSceneBuildPath(szPath, sizeof(szPath), 144), 0);
    EXPECT_EQ(CutSceneTableGet(-1), nullptr);
    const struct {
        int iId;
        const char* pszPath;
    } acCases[] = {{2, "Milling\\end_of_over_1_r"},     {16, "Milling\\between_ball_spin_6_lr"},
                   {17, "Intro\\menu"},                 {26, "Intro\\players_walking_out_w"},
                   {38, "FOW\\bowl_out_fast_1_lr"},     {67, "FOW\\stumped_out_spin_5_l"},
                   {72, "FOW\\run_out_bowler_5"},       {73, "FOW\\run_out_keeper_1"},
                   {85, "FOW\\old_batsman_nw"},         {86, "FOW\\old_batsman_celeb_n"},
                   {101, "FOW\\new_batsman_nw"},        {108, "Change_bowler\\change_bowler_7_l"},
                   {112, "Bat_celeb\\century3"},        {122, "Umpire\\third_umpire_1"},
                   {124, "Umpire\\wide"},               {131, "End_session\\end_of_match"},
                   {141, "Fillers\\fill_10"},           {143, "Rain\\rain_scene_2"}};
    for (const auto& c : acCases) {
        ASSERT_EQ(CutSceneBuildPath(szPath, sizeof(szPath), c.iId), 1) << c.iId;
        EXPECT_EQ(std::string(szPath), std::string(SceneDataRoot()) + "Scenes\\" + c.pszPath + ".opt") << c.iId;
    }
    // szPath still holds the last case's path. Searching backwards from position 0 can match only
    // at the very start, so this tests the prefix.
    EXPECT_EQ(std::string(szPath).rfind(std::string(PACK_DATA_ROOT) + "\\Scenes\\", 0), 0u);
    // Starts at 2, the first id with a file. The same block id in each entry lets one lookup serve
    // whichever scene file was read last.
    for (int i = 2; i < kCutSceneTableEntries; ++i)
        EXPECT_EQ(CutSceneTableGet(i)->iBlockId, 9999) << i;
    // A buffer too short gives no path rather than a cut one.
    EXPECT_EQ(CutSceneBuildPath(szPath, 20, 17), 0);
    EXPECT_STREQ(szPath, "");
}
