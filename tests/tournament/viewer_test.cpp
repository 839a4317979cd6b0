// The player viewer's appearance mapping and views, and the dressing of a match's players,
// over a scene record of its own: the scene's part, swap, animation and camera services are
// stand-ins here (their own tests cover them) that note what the viewer asked of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/light/light.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/scene/swap/swap.h"
#include "lib/scene/team/team.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_lines.h"

namespace {

// What the viewer asked of the scene, one line a call.
std::vector<std::string> g_asViewerCalls;
// MatchIsHomeTeamBatting answers from this flag, so a test picks the batting side by setting it.
// SetUp puts it back to true, because a test that sets it to false would otherwise change the kits
// expected by the next one.
bool g_bViewerHomeBats = true;
// The camera's last position and direction are kept here rather than as lines in g_asViewerCalls,
// so the tests that compare the whole call list do not see camera moves and check these values
// apart.
RwV3d g_vViewerCameraPos;
RwV3d g_vViewerCameraDir;
// Just the addresses of these ints serve, as distinct pointers that ViewerDictName can tell apart;
// nothing here reads through them as dictionaries.
int g_iViewerDictionaries[4];  // stand-in dictionaries: players, home kit, away kit, bats

// Turns a dictionary pointer into a word, so an expected line can name the source of a texture. A
// pointer that matches none of the three, null included, gives "?", which makes a wrong dictionary
// show up as a text mismatch.
std::string ViewerDictName(const RwTexDictionary* p)
{
    if (p == reinterpret_cast<const RwTexDictionary*>(&g_iViewerDictionaries[0]))
        return "players";
    if (p == reinterpret_cast<const RwTexDictionary*>(&g_iViewerDictionaries[1]))
        return "home";
    if (p == reinterpret_cast<const RwTexDictionary*>(&g_iViewerDictionaries[2]))
        return "away";
    return "?";
}

void ViewerNote(const std::string& s)
{
    g_asViewerCalls.push_back(s);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Stand-ins of the scene's services

RpTeamPlayer* engineSetPlayerParts(S_GameEngine* psEngine, int iSlot, int iCount, const int* piIds)
{
    // The line holds the slot and then every id in order, for example "parts 2 -1 -1 38". The
    // tests match this text, so a change of spacing or order here breaks them.
    std::string s = "parts " + std::to_string(iSlot);
    for (int i = 0; i < iCount; ++i) {
        s += " " + std::to_string(piIds[i]);
        // A negative id is noted but leaves the stored part as it was, so "-1 -1 38" replaces just
        // the third part. The ids must really be stored, because a later texture swap is expected
        // to name the part now worn, as in "hair 2 38 turban players". The mask keeps the low byte
        // of the slot, so 517 would index 5.
        if (piIds[i] >= 0)
            psEngine->EnginePlayers[iSlot & 0xFF].aPartIds[i] = piIds[i];
    }
    ViewerNote(s);
    return nullptr;
}

// Generates swap functions that share one signature and differ in the label that starts their
// line: label, player, element, texture, dictionary. A function with another parameter list, such
// as engineSwapPlayerDualFace below, has to be written out.
#define VIEWER_SWAP_STANDIN(fn, label)                                                                        \
    int fn(S_GameEngine* psEngine, int iPlayer, int iElement, const char* pszTexture, RwTexDictionary* pDict) \
    {                                                                                                         \
        (void)psEngine;                                                                                       \
        ViewerNote(std::string(label) + " " + std::to_string(iPlayer) + " " + std::to_string(iElement) + " " + \
                   pszTexture + " " + ViewerDictName(pDict));                                                 \
        return iPlayer;                                                                                       \
    }
VIEWER_SWAP_STANDIN(engineSwapPlayerFace, "face")
VIEWER_SWAP_STANDIN(engineSwapPlayerArm, "arm")
VIEWER_SWAP_STANDIN(engineSwapPlayerHair, "hair")
VIEWER_SWAP_STANDIN(engineSwapPlayerDualFacePMID, "dualpmid")

int engineSwapPlayerDualFace(S_GameEngine* psEngine, int iPlayer, const char* pszTexture, RwTexDictionary* pDict)
{
    (void)psEngine;
    // This swap has no element number, so its line is one field shorter than those of the macro,
    // as in "dual 4 dual_dummy players".
    ViewerNote("dual " + std::to_string(iPlayer) + " " + pszTexture + " " + ViewerDictName(pDict));
    return iPlayer;
}

int EngineSwapPlayerUniformCricket(S_GameEngine* psEngine, int iPlayer, int iElement, RwTexDictionary* pKits)
{
    (void)psEngine;
    // The dictionary's name is what proves the side: "kit 1 32 away" says that part 32 of player 1
    // was dressed from the second kit dictionary.
    ViewerNote("kit " + std::to_string(iPlayer) + " " + std::to_string(iElement) + " " + ViewerDictName(pKits));
    return 1;
}

void SetBatsmanBatTexture(S_GameEngine* psEngine, int iWhich, int iBat)
{
    (void)psEngine;
    ViewerNote("bat " + std::to_string(iWhich) + " " + std::to_string(iBat));
}

int MatchIsHomeTeamBatting(const CRICKETMATCH* pMatch)
{
    (void)pMatch;
    // The match argument is ignored, so the tests need no match record to choose who bats.
    return g_bViewerHomeBats ? 1 : 0;
}

S_AnimationControl* engineResetAnimationControl(S_GameEngine* psEngine, int iSlot)
{
    (void)psEngine;
    ViewerNote("reset " + std::to_string(iSlot));
    return nullptr;
}

std::string ViewerVector(const RwV3d* pv)
{
    char sz[96];
    // %g drops trailing zeros, which is why a position of 0, 0, 0.2 is expected as "(0 0 0.2)".
    snprintf(sz, sizeof(sz), "(%g %g %g)", pv->x, pv->y, pv->z);
    return sz;
}

S_AnimationControl* engineQueueAnimation(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fAngle,
                                         const RwV3d* pvPos)
{
    (void)psEngine;
    // The closing word "default" marks a call without a blend time. The blending version below
    // ends with its number instead, so the two calls can never give the same line. The angle is
    // cut to a whole number.
    ViewerNote("queue " + std::to_string(iSlot) + " " + std::to_string(iAnim) + " " + std::to_string(iFlags) + " " +
               std::to_string((int)fAngle) + " " + ViewerVector(pvPos) + " default");
    return nullptr;
}

S_AnimationControl* engineQueueAnimationBlend(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fAngle,
                                              const RwV3d* pvPos, float fBlend)
{
    (void)psEngine;
    char sz[32];
    snprintf(sz, sizeof(sz), "%g", fBlend);
    ViewerNote("queue " + std::to_string(iSlot) + " " + std::to_string(iAnim) + " " + std::to_string(iFlags) + " " +
               std::to_string((int)fAngle) + " " + ViewerVector(pvPos) + " " + sz);
    return nullptr;
}

void engineUpdateAnimationControlAC(S_GameEngine* psEngine, int iSlot, float fSeconds)
{
    (void)psEngine;
    char sz[32];
    snprintf(sz, sizeof(sz), "%g", fSeconds);
    ViewerNote("step " + std::to_string(iSlot) + " " + sz);
}

void engineGetPlayerBonePosition(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot, int iBone)
{
    (void)psEngine;
    // Whatever bone is asked for, the same fixed position comes back.
    // TheTwoViewsPoseThePlayerAndPlaceTheCamera builds its expected camera from these numbers, so
    // the two must change together.
    ViewerNote("bone " + std::to_string(iSlot) + " " + std::to_string(iBone));
    *pvOut = {0.01f, 0.17f, 0.2f};
}

int engineCameraSetPosition(S_GameEngine* psEngine, const RwV3d* pvPos)
{
    (void)psEngine;
    g_vViewerCameraPos = *pvPos;
    return 0;
}

void engineCameraSetDirection(S_GameEngine* psEngine, const RwV3d* pvDirection)
{
    (void)psEngine;
    g_vViewerCameraDir = *pvDirection;
}

// The scene load's lights, animations, kits and team.
RpLight* engineCreateAmbientLight(RpWorld* pWorld, float fRed, float fGreen, float fBlue, float fAlpha)
{
    (void)pWorld;
    char sz[96];
    snprintf(sz, sizeof(sz), "ambient %g %g %g %g", fRed, fGreen, fBlue, fAlpha);
    ViewerNote(sz);
    return nullptr;
}

RpLight* engineCreateDirectionalLight(RpWorld* pWorld, float fRed, float fGreen, float fBlue, float fAlpha,
                                      float fAngleX, float fAngleY)
{
    (void)pWorld;
    char sz[128];
    snprintf(sz, sizeof(sz), "directional %g %g %g %g at %g %g", fRed, fGreen, fBlue, fAlpha, fAngleX, fAngleY);
    ViewerNote(sz);
    return nullptr;
}

int engineDestroyAllLights(S_GameEngine* psEngine)
{
    (void)psEngine;
    ViewerNote("destroy lights");
    return 1;
}

int LoadViewerAnimations(S_GameEngine* psEngine)
{
    (void)psEngine;
    ViewerNote("viewer animations");
    return 0;
}

int LoadTeamUniforms(S_GameEngine* psEngine, const char* pszFolderA, const char* pszFolderB)
{
    (void)psEngine;
    // A null folder is written as "-", since building a std::string from a null pointer is
    // undefined.
    ViewerNote(std::string("kits ") + (pszFolderA ? pszFolderA : "-") + " " + (pszFolderB ? pszFolderB : "-"));
    return 1;
}

RpTeam* engineCreateTeam(S_GameEngine* psEngine)
{
    (void)psEngine;
    // No team comes back, so a scene load tested here ends without one.
    ViewerNote("create team");
    return nullptr;
}

namespace {

// Puts a zeroed scene record in place of the game's engine for the length of one test. A test
// calls the viewer, which reaches the functions above through that record, and then compares the
// noted lines with Last or with the whole list.
class PlayerViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        memset(static_cast<void*>(&m_sScene), 0, sizeof(m_sScene));
        // The address just has to be non-null: with a null team the viewer asks nothing of the
        // scene, as the last test shows.
        m_sScene.TeamObject = reinterpret_cast<RpTeam*>(&m_iTeam);
        m_sScene.pPlayersDictionary = reinterpret_cast<RwTexDictionary*>(&g_iViewerDictionaries[0]);
        m_sScene.apKitDictionaries[0] = reinterpret_cast<RwTexDictionary*>(&g_iViewerDictionaries[1]);
        m_sScene.apKitDictionaries[1] = reinterpret_cast<RwTexDictionary*>(&g_iViewerDictionaries[2]);
        // The old engine pointer must be saved before it is replaced. TearDown restores it because
        // m_sScene dies with the fixture, and the global game would otherwise point at freed
        // memory.
        m_psSaved = theGame()->Engine;
        theGame()->Engine = &m_sScene;
        g_bViewerHomeBats = true;
        // Runs once the scene is in place and before the list is cleared, so each test starts from
        // a new player and no line noted while making him counts.
        PlayerEditorNewPlayer();
        g_asViewerCalls.clear();
    }
    void TearDown() override { theGame()->Engine = m_psSaved; }

    static int Count(const std::string& s)
    {
        int n = 0;
        for (const std::string& c : g_asViewerCalls)
            n += c == s;
        return n;
    }
    // The last call that starts with the text, "" when none.
    static std::string Last(const std::string& sStart)
    {
        // Searches from the newest line back and matches by prefix. The space that ends most
        // search texts matters: "dual " does not match a "dualpmid" line, and "face 1 17 " does
        // not match one for player 12. A line shorter than the prefix simply fails to match.
        for (auto it = g_asViewerCalls.rbegin(); it != g_asViewerCalls.rend(); ++it)
            if (it->compare(0, sStart.size(), sStart) == 0)
                return *it;
        return "";
    }
    static CRICKETPLAYER Record(int iFace, int iHairModel, int iHairColour)
    {
        CRICKETPLAYER s;
        // Fields not set below stay zero, among them the facial hair and the special bits, so a
        // test that needs one sets it afterwards.
        memset(&s, 0, sizeof(s));
        s.m_usId = 77;
        s.m_ucFace = static_cast<uint8_t>(iFace);
        s.m_ucHairStyle = static_cast<uint8_t>(iHairModel);
        s.m_ucHairColour = static_cast<uint8_t>(iHairColour);
        // The body byte holds two values: the skin tone in the high four bits and the build in the
        // low four. Here 3 means tone 0, build 3.
        s.m_ucBody = 3;
        s.m_ucBat = 6;
        return s;
    }

    S_GameEngine m_sScene;
    S_GameEngine* m_psSaved = nullptr;
    int m_iTeam = 0;
};

TEST_F(PlayerViewerTest, AFaceSetsItsSkinToneAndArm)
{
    // Face 11 is the first of the second tone and 10, tried next, the last of the first, so the
    // pair pins the boundary. The texture letter counts within a tone: 10 gives "face1k", 11
    // starts again at "face2a".
    PlayerViewerSetFaceModel(11);
    const CRICKETPLAYER* p = PlayerEditorGetPlayer();
    EXPECT_EQ(p->m_ucFace, 11);
    EXPECT_EQ(p->m_ucBody >> 4, 1) << "face 11 is of the second tone";
    EXPECT_EQ(p->m_ucBody & 0x0F, 1) << "the build stays";
    EXPECT_EQ(Last("arm "), "arm 2 0 arm2 players");
    EXPECT_EQ(Last("face 2 16 "), "face 2 16 face2a players") << "the head is face + 5";
    // Index 1 of the part ids is the head: face 11 + 5 = 16, the same part the face texture was
    // put on.
    EXPECT_EQ(m_sScene.EnginePlayers[2].aPartIds[1], 16);

    PlayerViewerSetFaceModel(10);
    EXPECT_EQ(p->m_ucBody >> 4, 0);
    EXPECT_EQ(Last("arm "), "arm 2 0 arm1 players");
    EXPECT_EQ(Last("face 2 15 "), "face 2 15 face1k players");

    PlayerViewerSetFaceModel(24);
    EXPECT_EQ(p->m_ucBody >> 4, 2);
    EXPECT_EQ(Last("arm "), "arm 2 0 arm3 players");
    // The face is shown close up.
    EXPECT_EQ(Last("queue "), "queue 2 9 8196 0 (0 0 0.2) default");
}

TEST_F(PlayerViewerTest, HairModelEightIsTheTurbanInThePreviewAndInAMatch)
{
    // Colour 2 is set first to show that the turban's texture does not depend on the hair colour.
    // In the preview the part is 30 plus the hair model, here 30 + 8 = 38.
    PlayerViewerSetHairTexture(2);
    PlayerViewerSetHairModel(8);
    EXPECT_EQ(Last("parts 2 -1 -1"), "parts 2 -1 -1 38");
    EXPECT_EQ(Last("hair "), "hair 2 38 turban players");

    CRICKETPLAYER s = Record(3, 8, 1);
    // The second argument packs a role and a slot: the high byte is 0 for a batsman, 1 for a
    // bowler, 2 for a fielder and 3 for the keeper, and the low byte is the player's slot. So 517
    // = 512 + 5 is a fielder in slot 5, and 258 = 256 + 2 a bowler in slot 2.
    PlayerSyncModelToData(&s, 517);
    EXPECT_EQ(Last("hair "), "hair 5 31 turban players") << "a fielder's hair under his cap";
    PlayerSyncModelToData(&s, 258);
    EXPECT_EQ(Last("hair "), "hair 2 38 turban players");
}

TEST_F(PlayerViewerTest, HairColourFourIsHairFiveInThePreviewAndHairOneInAMatchButForModelEleven)
{
    PlayerViewerSetHairModel(3);
    PlayerViewerSetHairTexture(4);
    EXPECT_EQ(Last("hair "), "hair 2 33 hair5 players");

    CRICKETPLAYER s = Record(3, 3, 4);
    PlayerSyncModelToData(&s, 258);
    // The same model and colour give another texture than the preview did: part 33 in both, but
    // "hair1" here against "hair5" there. A change that shares one colour table between the two
    // paths would break this test.
    EXPECT_EQ(Last("hair "), "hair 2 33 hair1 players");
    s.m_ucHairStyle = 11;
    PlayerSyncModelToData(&s, 258);
    EXPECT_EQ(Last("hair "), "hair 2 41 hair5 players");
    // Hair model 11 shows "hair5" whatever the colour.
    s.m_ucHairColour = 1;
    PlayerSyncModelToData(&s, 258);
    EXPECT_EQ(Last("hair "), "hair 2 41 hair5 players");
}

TEST_F(PlayerViewerTest, ABowlerWithHairModelTwoWearsPart34InAMatchAnd32InThePreview)
{
    CRICKETPLAYER s = Record(5, 2, 1);
    PlayerSyncModelToData(&s, 258);
    // Model 2 departs from the rule of 30 plus the model, which would give 32. In a match 32 is
    // the part a batsman wears, as the next test shows.
    EXPECT_EQ(Last("parts 2 -1 -1"), "parts 2 -1 -1 34");
    // An empty answer means that no kit line has been noted since SetUp cleared the list.
    EXPECT_EQ(Last("kit "), "") << "the bowler keeps his kit";

    PlayerViewerSetHairModel(2);
    EXPECT_EQ(Last("parts 2 -1 -1"), "parts 2 -1 -1 32");
}

TEST_F(PlayerViewerTest, EachSideDressesItsPlayersHeadwearInItsKit)
{
    CRICKETPLAYER s = Record(12, 5, 3);
    // With the home side in the field, batsman 1 must wear the away kit and keeper 780 = 768 + 12
    // the home kit. Flipping the flag further down sends fielder 520 = 512 + 8 to the away kit.
    g_bViewerHomeBats = false;
    PlayerSyncModelToData(&s, 1);
    EXPECT_EQ(Last("parts 1 -1 -1"), "parts 1 -1 -1 32");
    EXPECT_EQ(Last("kit "), "kit 1 32 away") << "the batting side is away";
    EXPECT_EQ(Last("bat "), "bat 1 6");
    EXPECT_EQ(Last("face 1 17 "), "face 1 17 face2b players");

    // Cleared so that the missing "bat " line below speaks for the keeper alone; the batsman's
    // "bat 1 6" would otherwise still be found.
    g_asViewerCalls.clear();
    PlayerSyncModelToData(&s, 780);
    EXPECT_EQ(Last("parts 12 -1 -1"), "parts 12 -1 -1 31");
    EXPECT_EQ(Last("kit "), "kit 12 31 home");
    EXPECT_EQ(Last("bat "), "") << "only batsmen carry a bat";

    g_bViewerHomeBats = true;
    PlayerSyncModelToData(&s, 520);
    EXPECT_EQ(Last("kit "), "kit 8 31 away");
}

TEST_F(PlayerViewerTest, AFieldingHatIsWornByFieldersAndLoggedForEveryone)
{
    LogLines sLog;
    CRICKETPLAYER s = Record(1, 0, 1);
    // Bit 18 of the special bits marks the fielding hat. It turns a fielder's part from 31 into
    // 43, while batsman and keeper keep their usual 32 and 31.
    s.m_uSpecial = 1u << 18;
    PlayerSyncModelToData(&s, 515);
    EXPECT_EQ(Last("parts 3 -1 -1"), "parts 3 -1 -1 43");
    PlayerSyncModelToData(&s, 0);
    EXPECT_EQ(Last("parts 0 -1 -1"), "parts 0 -1 -1 32");
    PlayerSyncModelToData(&s, 258);
    PlayerSyncModelToData(&s, 780);
    EXPECT_EQ(Last("parts 12 -1 -1"), "parts 12 -1 -1 31");
    // The four calls above used one role each, so each role's line must appear exactly once.
    for (const char* psz : {"(PlayerSyncModelToData) : Fielder is wearing a fielding hat!!!!",
                            "(PlayerSyncModelToData) : Batsman is wearing a fielding hat!!!!",
                            "(PlayerSyncModelToData) : Bowler is wearing a fielding hat!!!!",
                            "(PlayerSyncModelToData) : Keeper is wearing a fielding hat!!!!"})
        EXPECT_EQ(sLog.CountLines(psz), 1) << psz;
}

TEST_F(PlayerViewerTest, AppearanceOutsideTheTablesFromARecordDressesAsTheirFirstEntries)
{
    CRICKETPLAYER s = Record(200, 99, 15);
    s.m_ucFacialHair = 77;
    // Both halves of the byte are out of range here, tone 14 and build 14. With face 200, the head
    // expected is that of face 0: part 0 + 5 = 5 with "face1a".
    s.m_ucBody = 0xEE;
    PlayerSyncModelToData(&s, 516);
    EXPECT_EQ(Last("face 4 5 "), "face 4 5 face1a players");
    EXPECT_EQ(Last("hair "), "hair 4 31 hair1 players");
    EXPECT_EQ(Last("dual "), "dual 4 dual_dummy players");
    PlayerSyncModelToData(&s, 258);
    EXPECT_EQ(Last("parts 2 -1 -1"), "parts 2 -1 -1 30") << "hair model 99 dresses as model 0";

    g_asViewerCalls.clear();
    // A null record must return before anything is asked of the scene; the list was cleared just
    // above so that it can show this.
    PlayerSyncModelToData(nullptr, 0);
    EXPECT_TRUE(g_asViewerCalls.empty());
}

TEST_F(PlayerViewerTest, OutOfRangeSettersStoreZeroAfterTheirLogLines)
{
    // One row for each bad value: the setter, the value, the exact log line, how to read the
    // stored field back, and the animation of the view expected. The readers capture nothing,
    // which lets them convert to plain function pointers.
    struct CASE {
        void (*pfnSet)(int);
        int iValue;
        const char* pszLine;
        int (*pfnRead)(const CRICKETPLAYER*);
        int iView;  // the animation of the view it switches to
    };
    // Animation 9 belongs to the head view and 3 to the whole body, so hair and face settings are
    // expected close up, skin and build from afar. The readers mask or shift where a byte holds
    // two values.
    const CASE asCases[] = {
        {PlayerViewerSetHairModel, 12, "(PlayerViewerSetHairModel) : Invalid Hair Model : 12",
         [](const CRICKETPLAYER* p) { return (int)p->m_ucHairStyle; }, 9},
        {PlayerViewerSetHairTexture, 9, "(PlayerViewerSetHairTexture) : Invalid Hair Texture : 9",
         [](const CRICKETPLAYER* p) { return p->m_ucHairColour & 0x0F; }, 9},
        {PlayerViewerSetSkinType, 3, "(PlayerViewerSetSkinType) : Invalid Skin Tone : 3",
         [](const CRICKETPLAYER* p) { return p->m_ucBody >> 4; }, 3},
        {PlayerViewerSetBodyType, 12, "(PlayerViewerSetBodyType) : Invalid Body Type : 12",
         [](const CRICKETPLAYER* p) { return p->m_ucBody & 0x0F; }, 3},
        {PlayerViewerSetFacialHair, 6, "(PlayerViewerSetFacialHair) : Invalid Facial Hair : 6",
         [](const CRICKETPLAYER* p) { return (int)p->m_ucFacialHair; }, 9},
        {PlayerViewerSetFaceModel, 25, "(PlayerViewerSetFaceModel) : Invalid Face Model : 25",
         [](const CRICKETPLAYER* p) { return (int)p->m_ucFace; }, 9},
        {PlayerViewerSetFaceModel, -1, "(PlayerViewerSetFaceModel) : Invalid Face Model : -1",
         [](const CRICKETPLAYER* p) { return (int)p->m_ucFace; }, 9},
    };
    for (const CASE& c : asCases) {
        // Made anew for each row, so the count of one covers that row's call alone.
        LogLines sLog;
        CRICKETPLAYER* p = PlayerEditorGetPlayer();
        // Every field starts non-zero, so a zero read back proves that the setter stored it. The
        // body 0x12 gives both halves a value: tone 1, build 2.
        p->m_ucHairStyle = 5;
        p->m_ucHairColour = 3;
        p->m_ucBody = 0x12;
        p->m_ucFacialHair = 2;
        p->m_ucFace = 7;
        g_asViewerCalls.clear();
        c.pfnSet(c.iValue);
        EXPECT_EQ(sLog.CountLines(c.pszLine), 1) << c.pszLine;
        EXPECT_EQ(c.pfnRead(p), 0) << c.pszLine;
        // The view and the synchronisation still run.
        EXPECT_NE(Last("queue 2 " + std::to_string(c.iView) + " "), "") << c.pszLine;
        EXPECT_NE(Last("dual 2 "), "") << c.pszLine;
    }
}

TEST_F(PlayerViewerTest, TheTwoViewsPoseThePlayerAndPlaceTheCamera)
{
    PlayerViewerSetCameraView(kPlayerViewWholeBody);
    // The whole list is compared, so order and absence count too: the animation is reset, queued
    // with a short blend, then stepped by 0.001 so that the pose takes effect.
    const std::vector<std::string> asWhole = {"reset 2", "queue 2 3 8194 0 (0 0 0.2) 0.05", "step 2 0.001"};
    EXPECT_EQ(g_asViewerCalls, asWhole);
    EXPECT_FLOAT_EQ(g_vViewerCameraPos.x, -0.392f);
    EXPECT_FLOAT_EQ(g_vViewerCameraPos.y, 0.113f);
    EXPECT_FLOAT_EQ(g_vViewerCameraPos.z, 0.284972f);
    EXPECT_FLOAT_EQ(g_vViewerCameraDir.x, 0.999985f);
    EXPECT_FLOAT_EQ(g_vViewerCameraDir.z, 0.005585f);
    EXPECT_EQ(m_sScene.EnginePlayers[2].bKeepRootLength, 1);

    g_asViewerCalls.clear();
    PlayerViewerSetCameraView(kPlayerViewHead);
    const std::vector<std::string> asHead = {"bone 2 6", "reset 2", "queue 2 9 8196 0 (0 0 0.2) default",
                                             "step 2 0.001"};
    EXPECT_EQ(g_asViewerCalls, asHead);
    // The head at (0.01, 0.17, 0.2): the target 0.1 beyond it, the camera half way to it.
    const RwV3d vTarget = {0.11f, 0.17f, 0.2f};
    // With these numbers x is (-0.392 + 0.11) / 2 = -0.141, y is 0.1415 + 0.01 = 0.1515 and z is
    // 0.242486 + 0.03 = 0.272486. The small additions to y and z come after the halving.
    EXPECT_NEAR(g_vViewerCameraPos.x, (-0.392f + vTarget.x) / 2, 1e-5);
    EXPECT_NEAR(g_vViewerCameraPos.y, (0.113f + vTarget.y) / 2 + 0.01f, 1e-5);
    EXPECT_NEAR(g_vViewerCameraPos.z, (0.284972f + vTarget.z) / 2 + 0.03f, 1e-5);
    // The direction runs from the whole-body camera position to the target, not from the new
    // position half way. Its length is about 0.5123, so x comes to 0.502 / 0.5123, about 0.98.
    const float fLength = std::sqrt(std::pow(vTarget.x + 0.392f, 2.0f) + std::pow(vTarget.y - 0.113f, 2.0f) +
                                    std::pow(vTarget.z - 0.284972f, 2.0f));
    EXPECT_NEAR(g_vViewerCameraDir.x, (vTarget.x + 0.392f) / fLength, 1e-4);
    EXPECT_NEAR(g_vViewerCameraDir.y, (vTarget.y - 0.113f) / fLength, 1e-4);

    g_asViewerCalls.clear();
    // Neither 3 nor 0 is a view, and each must leave pose and scene untouched.
    PlayerViewerSetCameraView(3);
    PlayerViewerSetCameraView(0);
    EXPECT_TRUE(g_asViewerCalls.empty());
}

TEST_F(PlayerViewerTest, TheSceneLoadMakesItsLightsAndTheTeamInTeamZerosColouredKitAndSaysSo)
{
    // The engine itself, for the texture dictionaries and the paths' memory (once a run).
    static const bool s_bEngine = [] {
        // As the initialiser of a static, this runs once in the process even if the test is
        // repeated. The && chain stops at the first step that fails, and the assertion below then
        // ends the test.
        RwEngineOpenParams sParams = {nullptr};
        return RwEngineInit(nullptr, 0, 0) && RwEngineOpen(&sParams) && RwEngineStart();
    }();
    ASSERT_TRUE(s_bEngine);
    m_sScene.TeamObject = nullptr;
    LogLines sLog;
    PlayerViewerLoadScene();
    char* pszKit = GetTeamKitPath(0, 3);
    ASSERT_NE(pszKit, nullptr);
    // Copied before RwFree, because the path belongs to the caller and is needed again in the
    // expected list.
    const std::string sKit = pszKit;
    RwFree(pszKit);
    EXPECT_NE(sKit.find("Colored"), std::string::npos) << sKit;
    // The order is part of the check: old lights go before new ones are made, and animations and
    // kits are loaded before the team is created. Both kit folders are the same path.
    const std::vector<std::string> asLoad = {"destroy lights",
                                             "ambient 0.4 0.4 0.4 1",
                                             "directional 0.95 0.95 1 1 at 85 30",
                                             "directional 0.25 0.25 0.3 1 at 85 30",
                                             "directional 0.25 0.25 0.3 1 at 85 30",
                                             "directional 0.25 0.25 0.3 1 at 85 30",
                                             "viewer animations",
                                             "kits " + sKit + " " + sKit,
                                             "create team"};
    EXPECT_EQ(g_asViewerCalls, asLoad);
    EXPECT_EQ(sLog.CountLines("(PlayerEditorLoadSounds Will Begin) : 0001"), 1);
    // Without a team the camera still takes the default preset.
    EXPECT_FLOAT_EQ(g_vViewerCameraPos.x, -0.392f);
}

TEST_F(PlayerViewerTest, WithoutAPlayerTeamNothingIsAskedOfTheScene)
{
    m_sScene.TeamObject = nullptr;
    // The setter must still write the edited record, checked below, although there is no team to
    // show it on.
    PlayerViewerSetBodyType(4);
    CRICKETPLAYER s = Record(1, 1, 1);
    PlayerSyncModelToData(&s, 0);
    EXPECT_TRUE(g_asViewerCalls.empty());
    EXPECT_EQ(PlayerEditorGetPlayer()->m_ucBody & 0x0F, 4) << "the record still takes the value";
    EXPECT_EQ(PlayerViewerGetModel(), nullptr);
}

}  // namespace
