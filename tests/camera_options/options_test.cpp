// The camera file reader: the shot block token by token, the word tables, the list's
// limits and what a broken file keeps; the scene-file variant of the shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "lib/camera/camera.h"
#include "lib/system/textfile/textfile.h"
#include "tests/camera_director/director_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// A shot block with the words given; the rest are plain values.
std::string OptionsBlock(const std::string& sName, const std::string& sBody = "", const std::string& sFog = "")
{
    // An empty sBody stands for this default body, so a body that is really empty cannot be asked
    // for. sFog goes between the body and CameraEnd, where the optional fog pair belongs.
    const std::string sDefault = "Position Fixed 1 2 3 Target Fixed 4 5 6 FOV 800 TargetDXYZ 0 0 0 Direction DEFAULT "
                                 "BlendMode Cut BlendDuration 0 DampenMode None DampenValue 0 Blur 0";
    return "CameraName " + sName + "\nCameraBegin Time 0 " + (sBody.empty() ? sDefault : sBody) + " " + sFog +
           " CameraEnd\n";
}

// The body with one word or number changed: the key before it names it.
std::string OptionsBodyWith(const std::string& sKey, const std::string& sValue)
{
    // The same text as the default in OptionsBlock; keep the two alike, so that a case differs
    // from the plain block in one word only.
    std::string sBody = "Position Fixed 1 2 3 Target Fixed 4 5 6 FOV 800 TargetDXYZ 0 0 0 Direction DEFAULT "
                        "BlendMode Cut BlendDuration 0 DampenMode None DampenValue 0 Blur 0";
    // The space after the key keeps "Target" from matching "TargetDXYZ". The key must be in the
    // body, as a failed search is not caught here.
    const size_t uKey = sBody.find(sKey + " ");
    // For FOV the key is found at 40, so the value starts at 40 + 3 + 1 = 44 and ends at 47, and
    // "800" is replaced. After Position or Target only the object word changes and the three
    // numbers stay.
    const size_t uStart = uKey + sKey.size() + 1;
    // Blur's value is the last word, with no space after it: find gives npos and the minimum turns
    // that into the end of the body.
    const size_t uEnd = std::min(sBody.find(' ', uStart), sBody.size());
    return sBody.substr(0, uStart) + sValue + sBody.substr(uEnd);
}

// Holds one list for the whole test. Each Read loads into that same list, so a test can also see
// what a later read does to the cameras of an earlier one.
class CameraOptionsTest : public CameraDirectorTest {
protected:
    void TearDown() override
    {
        // The cameras are given back before the base fixture is taken down. The list starts
        // zeroed, so this also holds for a test that never got as far as reading.
        CameraFreeOptions(&m_sList);
        CameraDirectorTest::TearDown();
    }
    int Read(const std::string& sText)
    {
        // Kept in a member, which gives the reader writable bytes that outlive the call.
        m_sText = sText;
        S_TextFile sFile = {reinterpret_cast<uint8_t*>(m_sText.data()), static_cast<uint32_t>(m_sText.size()), 0};
        return CameraLoadOptionsFrom(&m_sList, &sFile);
    }
    // The index must be below the count, as entries past it are null. The reference is good only
    // until the next Read, which frees the cameras before it.
    const S_CameraShot& Shot(int i) { return m_sList.apOptions[i]->sShot; }

    S_CameraList m_sList = {};
    std::string m_sText;
};

}  // namespace

TEST_F(CameraOptionsTest, AWholeBlockReadsIntoItsFields)
{
    // The text also carries a comment line before the block and a comma straight after a number;
    // neither may disturb the fields that follow.
    ASSERT_EQ(Read("// the batting camera\n" +
                   OptionsBlock("BattingCamera",
                                "Position Batsman 0.5, -1.25 2 Target Ball 4 5 6 FOV 1800.5 TargetDXYZ 0.1 0.2 0.3 "
                                "Direction FACE_NZ_AXIS BlendMode Smooth BlendDuration 0.75 DampenMode Both "
                                "DampenValue 0.6 Blur 3.9",
                                "FogType 2 FogDepth 1.5")),
              1);
    EXPECT_EQ(m_sList.iCount, 1);
    EXPECT_STREQ(m_sList.apOptions[0]->CameraName, "BattingCamera");
    const S_CameraShot& s = Shot(0);
    EXPECT_EQ(s.GOID_position, 0);
    EXPECT_FLOAT_EQ(s.pos[0], 0.5f);
    EXPECT_FLOAT_EQ(s.pos[1], -1.25f);
    EXPECT_FLOAT_EQ(s.pos[2], 2.0f);
    EXPECT_EQ(s.GOID_target, GOID_BALL);
    EXPECT_FLOAT_EQ(s.target[2], 6.0f);
    EXPECT_FLOAT_EQ(s.FOV, 1800.5f);
    EXPECT_FLOAT_EQ(s.TargetDXYZ[1], 0.2f);
    EXPECT_EQ(s.direction, CAMID_FACE_NZ_AXIS);
    EXPECT_EQ(s.blendMode, CAMBLEND_SMOOTH);
    EXPECT_FLOAT_EQ(s.blendDuration, 0.75f);
    EXPECT_EQ(s.dampenMode, CAMDAMPEN_BOTH);
    EXPECT_FLOAT_EQ(s.dampenValue, 0.6f);
    // Blur is written as 3.9 and kept as a whole number: the fraction is dropped, not rounded.
    EXPECT_EQ(s.Blur, 3);
    EXPECT_EQ(s.FogType, 2);
    EXPECT_FLOAT_EQ(s.FogDepth, 1.5f);
}

TEST_F(CameraOptionsTest, WordsAreExactAndUnknownWordsReadAsNothing)
{
    // A member pointer picks the field, so one loop serves all the tables. A word in the wrong
    // case falls back to its table's neutral value: "interpolate" gives a cut, "both" no
    // dampening. For Blur, -7.8 is cut towards zero to -7, and 99999999999 stops at INT32_MAX
    // instead of wrapping.
    const struct {
        const char* pszKey;
        const char* pszValue;
        int32_t S_CameraShot::*pField;
        int32_t iWant;
    } acCases[] = {
        {"BlendMode", "Interpolate", &S_CameraShot::blendMode, CAMBLEND_LINEAR},
        {"BlendMode", "interpolate", &S_CameraShot::blendMode, CAMBLEND_CUT},
        {"BlendMode", "Smooth", &S_CameraShot::blendMode, CAMBLEND_SMOOTH},
        {"DampenMode", "Target", &S_CameraShot::dampenMode, CAMDAMPEN_TARGET},
        {"DampenMode", "Position", &S_CameraShot::dampenMode, CAMDAMPEN_POSITION},
        {"DampenMode", "Both", &S_CameraShot::dampenMode, CAMDAMPEN_BOTH},
        {"DampenMode", "both", &S_CameraShot::dampenMode, CAMDAMPEN_NONE},
        {"Direction", "FACE_X_AXIS", &S_CameraShot::direction, CAMID_FACE_X_AXIS},
        {"Direction", "FACE_Z_AXIS", &S_CameraShot::direction, CAMID_FACE_Z_AXIS},
        {"Direction", "FACE_NX_AXIS", &S_CameraShot::direction, CAMID_FACE_NX_AXIS},
        {"Direction", "CAMID_FACE_X_AXIS", &S_CameraShot::direction, CAMID_DEFAULT},
        {"Direction", "face_x_axis", &S_CameraShot::direction, CAMID_DEFAULT},
        {"Position", "Wicket_Keeper", &S_CameraShot::GOID_position, 780},
        {"Position", "Fielder_9", &S_CameraShot::GOID_position, GOID_NONE},
        {"Position", "ball", &S_CameraShot::GOID_position, GOID_NONE},
        {"Target", "Stumps-Bowler's_end", &S_CameraShot::GOID_target, GOID_STUMPS_BOWLER_END},
        {"Target", "None", &S_CameraShot::GOID_target, GOID_NONE},
        {"Blur", "-7.8", &S_CameraShot::Blur, -7},
        {"Blur", "99999999999", &S_CameraShot::Blur, INT32_MAX},
        {"Blur", "many", &S_CameraShot::Blur, 0},
    };
    for (const auto& c : acCases) {
        // Asserted, since Shot(0) would go through a null entry if no camera had been read. The
        // count of 1 also shows that an unknown word does not cost the camera.
        ASSERT_EQ(Read(OptionsBlock("Cam", OptionsBodyWith(c.pszKey, c.pszValue))), 1) << c.pszValue;
        EXPECT_EQ(Shot(0).*c.pField, c.iWant) << c.pszKey << " " << c.pszValue;
    }
}

TEST_F(CameraOptionsTest, NumbersReadAsFarAsTheyGoAndNothingElseReadsAsZero)
{
    // Reading stops at the first character that does not fit, so "1.5x" gives 1.5. "1e999" is
    // beyond a float and gives 0, not infinity; "nan" and "inf" also give 0, which keeps every
    // number finite.
    const struct {
        const char* pszValue;
        float fWant;
    } acCases[] = {{"512", 512.0f},  {"-.5", -0.5f}, {".25", 0.25f},   {"1.5x", 1.5f}, {"abc", 0.0f},
                   {"nan", 0.0f},    {"inf", 0.0f},  {"1e999", 0.0f},  {"-", 0.0f},    {"2e2", 200.0f}};
    for (const auto& c : acCases) {
        ASSERT_EQ(Read(OptionsBlock("Cam", OptionsBodyWith("FOV", c.pszValue))), 1) << c.pszValue;
        EXPECT_FLOAT_EQ(Shot(0).FOV, c.fWant) << c.pszValue;
    }
}

TEST_F(CameraOptionsTest, WithoutTheFogPairBothAreZeroAndTheNextCameraIsStillFound)
{
    // The fog pair is present only in the middle block. Its neighbours show that a missing pair
    // neither swallows the next block nor takes over the values of the one before.
    ASSERT_EQ(Read(OptionsBlock("First") + "stray words between cameras 12\n" +
                   OptionsBlock("Second", "", "FogType 3.7 FogDepth 0.25") + OptionsBlock("Third")),
              3);
    EXPECT_EQ(Shot(0).FogType, 0);
    EXPECT_EQ(Shot(0).FogDepth, 0.0f);
    EXPECT_STREQ(m_sList.apOptions[1]->CameraName, "Second");
    EXPECT_EQ(Shot(1).FogType, 3);
    EXPECT_FLOAT_EQ(Shot(1).FogDepth, 0.25f);
    EXPECT_STREQ(m_sList.apOptions[2]->CameraName, "Third");
    EXPECT_FLOAT_EQ(Shot(2).FOV, 800.0f);
}

TEST_F(CameraOptionsTest, ABlockWithoutCameraBeginEndsTheReadKeepingTheCamerasBefore)
{
    LogCapture sLog;
    // The misspelt begin word ends the whole read, so even the sound block after it is not reached
    // and the count is 0.
    EXPECT_EQ(Read("CameraName First CameraBgin Time 0 Position Fixed 1 2 3\n" + OptionsBlock("Second")), 0);
    EXPECT_EQ(m_sList.iCount, 0);
    // The broken block comes second here: First stays, and Third is lost although it is well
    // formed.
    EXPECT_EQ(Read(OptionsBlock("First") + "CameraName Second Time 0\n" + OptionsBlock("Third")), 1);
    EXPECT_STREQ(m_sList.apOptions[0]->CameraName, "First");
    EXPECT_EQ(m_sList.apOptions[1], nullptr);
    bool bLogged = false;
    // One line must hold both the function's name and the camera's name, so the log tells which
    // block broke the file.
    for (const std::string& s : sLog.Take())
        bLogged |= s.find("(CameraLoadOptions)") != std::string::npos && s.find("Second") != std::string::npos;
    EXPECT_TRUE(bLogged);
    // A file that ends after a name holds no camera of that name.
    EXPECT_EQ(Read(OptionsBlock("Only") + "CameraName"), 1);
    // Empty text is no error, just a list without cameras.
    EXPECT_EQ(Read(""), 0);
}

TEST_F(CameraOptionsTest, TwentyCamerasAreKeptAndLongNamesAreCut)
{
    LogCapture sLog;
    std::string sText;
    // 23 blocks against 20 places: Cam0 to Cam19 are kept, and Cam20, Cam21 and Cam22 are turned
    // away.
    for (int i = 0; i < 23; ++i)
        sText += OptionsBlock("Cam" + std::to_string(i));
    EXPECT_EQ(Read(sText), kCameraListCapacity);
    EXPECT_STREQ(m_sList.apOptions[19]->CameraName, "Cam19");
    EXPECT_EQ(CameraFind(&m_sList, "Cam20"), nullptr);
    int iIgnored = 0;
    // Each matching line adds one, so the 3 expected below means one line for each camera turned
    // away.
    for (const std::string& s : sLog.Take())
        iIgnored += s.find("ignored") != std::string::npos;
    EXPECT_EQ(iIgnored, 3);

    const std::string sLong(40, 'L');
    EXPECT_EQ(Read(OptionsBlock(sLong)), 1);
    // Of 40 letters 31 are kept, followed by the terminator.
    EXPECT_EQ(std::string(m_sList.apOptions[0]->CameraName), std::string(31, 'L'));
    EXPECT_NE(CameraFind(&m_sList, std::string(31, 'L').c_str()), nullptr);
    // The name searched for is not cut to fit: 40 letters do not match the stored 31, so a caller
    // has to ask for the shortened name.
    EXPECT_EQ(CameraFind(&m_sList, sLong.c_str()), nullptr);
    bool bLogged = false;
    for (const std::string& s : sLog.Take())
        bLogged |= s.find("too long") != std::string::npos;
    EXPECT_TRUE(bLogged);
}

TEST_F(CameraOptionsTest, FindGivesTheFirstOfTwoNamesAndFreeEmptiesTheList)
{
    // The two cameras of one name differ in FOV, so the 600 below proves that the first was found
    // and not the 900 of the later one.
    ASSERT_EQ(Read(OptionsBlock("Twice", OptionsBodyWith("FOV", "600")) + OptionsBlock("Other") +
                   OptionsBlock("Twice", OptionsBodyWith("FOV", "900"))),
              3);
    const S_CameraShot* psShot = CameraFind(&m_sList, "Twice");
    ASSERT_NE(psShot, nullptr);
    EXPECT_FLOAT_EQ(psShot->FOV, 600.0f);
    // The search is case-sensitive, and a null name or a null list gives null.
    EXPECT_EQ(CameraFind(&m_sList, "twice"), nullptr);
    EXPECT_EQ(CameraFind(&m_sList, nullptr), nullptr);
    EXPECT_EQ(CameraFind(nullptr, "Twice"), nullptr);

    // A second read gives back the cameras of the first.
    EXPECT_EQ(Read(OptionsBlock("New")), 1);
    EXPECT_EQ(CameraFind(&m_sList, "Twice"), nullptr);
    EXPECT_EQ(CameraFreeOptions(&m_sList), 1);
    EXPECT_EQ(m_sList.iCount, 0);
    EXPECT_EQ(m_sList.apOptions[0], nullptr);
    // Freeing an already empty list gives 0, so the call may be repeated; a null list is accepted
    // as well.
    EXPECT_EQ(CameraFreeOptions(&m_sList), 0);
    EXPECT_EQ(CameraFreeOptions(nullptr), 0);
}

TEST_F(CameraOptionsTest, AFileNotInThePackGivesAnEmptyList)
{
    LogCapture sLog;
    // A camera is loaded first, so the checks below show that a failed load empties the list and
    // does not leave the old cameras in it.
    ASSERT_EQ(Read(OptionsBlock("Before")), 1);
    EXPECT_EQ(CameraLoadOptions(&m_sList, "Camera\\nosuchfile.opt"), 0);
    EXPECT_EQ(m_sList.iCount, 0);
    EXPECT_EQ(m_sList.apOptions[0], nullptr);
    bool bLogged = false;
    for (const std::string& s : sLog.Take())
        bLogged |= s.find("(CameraLoadOptions)") != std::string::npos;
    EXPECT_TRUE(bLogged);
    // With no list to fill, the load gives 0 whatever the file name.
    EXPECT_EQ(CameraLoadOptions(nullptr, "Camera\\cricketcam.opt"), 0);
}

TEST_F(CameraOptionsTest, SceneShotsNeedNoBeginWordCarryThePrefixAndGiveTheirStartTime)
{
    // The first word is passed over whatever it says, as "Anything" shows. Directions are the
    // reverse of the camera file's: here the CAMID_ prefix is required, and a bare FACE_X_AXIS
    // reads as the default.
    const struct {
        const char* pszFirst;
        const char* pszDirection;
        int32_t iWant;
    } acCases[] = {{"CameraBegin", "CAMID_FACE_X_AXIS", CAMID_FACE_X_AXIS},
                   {"Anything", "CAMID_FACE_NZ_AXIS", CAMID_FACE_NZ_AXIS},
                   {"CameraBegin", "FACE_X_AXIS", CAMID_DEFAULT},
                   {"CameraBegin", "CAMID_DEFAULT", CAMID_DEFAULT}};
    for (const auto& c : acCases) {
        // The text goes on after End with the first word of another block, which the last check
        // needs.
        std::string sText = std::string(c.pszFirst) +
                            " StartTime 2.5 Position Bowler 0 0.2 -0.5 Target None 0 0 0 FOV 700 TargetDXYZ 0 0 0 "
                            "Direction " +
                            c.pszDirection +
                            " BlendMode Interpolate BlendDuration 1 DampenMode None DampenValue 0 Blur 0 End "
                            "CameraBegin";
        S_TextFile sFile = {reinterpret_cast<uint8_t*>(sText.data()), static_cast<uint32_t>(sText.size()), 0};
        S_CameraShot sShot;
        // Filled with a pattern that is not zero, so a field the reader leaves alone shows up.
        // FogType must come out as 0 although the text never mentions fog.
        memset(&sShot, 0x55, sizeof(sShot));
        EXPECT_FLOAT_EQ(SceneReadCameraShot(&sShot, &sFile), 2.5f) << c.pszDirection;
        EXPECT_EQ(sShot.direction, c.iWant) << c.pszDirection;
        EXPECT_EQ(sShot.GOID_position, 258);
        EXPECT_EQ(sShot.GOID_target, GOID_NONE);
        EXPECT_EQ(sShot.blendMode, CAMBLEND_LINEAR);
        EXPECT_EQ(sShot.FogType, 0);
        // The end word is read: the next token is the next block's.
        char szToken[kTextTokenBytes];
        // Reads on from where the shot reader stopped. Getting End here would mean it stopped too
        // early, and an empty token that it went too far.
        TextFileGetToken(szToken, &sFile);
        EXPECT_STREQ(szToken, "CameraBegin");
    }
}
