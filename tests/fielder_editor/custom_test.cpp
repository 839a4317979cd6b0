// Custom fields in the profile and in play, and the block's setting files the editor reads
// for its preview (the demo pack's and small texts of our own).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "lib/system/storage/storage.h"
#include "lib/system/textfile/textfile.h"
#include "tests/fielder_editor/editor_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace fs = std::filesystem;

namespace {

// Follows custom fields from the user profile into the editor's slots, out to the fielders' places
// and back into the saved file, then checks the reader of the setting files. A block is the group
// of settings for one kind of bowler and match; its first fifteen numbers are files and the five
// after them are custom slots, each of nine grid spots. The fixture needs the match first, then a
// documents folder, then storage and a profile, since the tests both edit the current profile and
// look for its file on disk. A custom field that cannot be used is replaced as a whole by the
// default spots given here.
const uint8_t kaucDefault[9] = {26, 17, 52, 32, 75, 2, 50, 66, 14};
// Byte offset of the custom fields in the profile file. A block takes 5 slots of 9 bytes, so block
// index 1 starts 45 bytes further on.
constexpr size_t kCustomFieldsAt = 11752;

// The match of the editor tests with a profile of their own, current and saving into a
// fresh documents folder.
class CustomFieldTest : public EditorMatchTest {
protected:
    void SetUp() override
    {
        EditorMatchTest::SetUp();
        Match(5, 20);
        static int s_iNext = 0;
        m_docs = fs::current_path() / ("editordocs" + std::to_string(s_iNext++));
        // The counter gives each test its own folder but starts from 0 in each run, so a folder
        // left by an earlier run has to go first.
        fs::remove_all(m_docs);
        fs::create_directories(m_docs);
        // Set before MemcardInit and the new profile, so that the profile is saved in this folder,
        // where ProfileFile looks for it.
        setenv("XDG_DOCUMENTS_DIR", m_docs.c_str(), 1);
        ASSERT_EQ(MemcardInit(), 0);
        ASSERT_EQ(UserCreateProfileNoConfirm("Editor"), 1);
        ASSERT_EQ(UserIsNoneCurrent(), 0);
    }
    // Ten overs bowled: restrictions, where a test meets them, are over.
    void Match(int iType, int iLimit) { EditorMatchTest::Match(iType, iLimit, 10); }
    uint8_t* Profile(int iBlock, int k)
    {
        // Settings count blocks in steps of 20, while the profile holds them one after another:
        // block 20 is index 1.
        return UserGetCurrent()->m_aucCustomFields[FieldSettingProfileBlockIndex(iBlock)][k];
    }
    // The profile file as written last (the one file of the profile's size).
    std::vector<uint8_t> ProfileFile() const
    {
        for (const auto& e : fs::recursive_directory_iterator(m_docs))
            if (e.is_regular_file() && e.file_size() == sizeof(S_UserProfile)) {
                std::ifstream in(e.path(), std::ios::binary);
                return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
            }
        // No file found gives an empty vector, which the callers catch by checking the size before
        // they index it.
        return {};
    }

    fs::path m_docs;
};

}  // namespace

TEST_F(CustomFieldTest, LoadingTakesTheCurrentBlocksFieldsAndMendsUnusableOnes)
{
    // A fast bowler in a one-day match uses block 20; block 0 is a spinner's.
    for (int k = 0; k < 5; ++k)
        for (int n = 0; n < 9; ++n) {
            // Slot k holds 10k to 10k + 8, nine different spots on the grid, so slots 0 and 2,
            // which stay unspoilt, must come through unchanged.
            Profile(20, k)[n] = static_cast<uint8_t>(10 * k + n);
            Profile(0, k)[n] = static_cast<uint8_t>(80 + n);
        }
    // One bad spot costs the slot all nine: the other eight are not kept but replaced by the
    // default as well.
    Profile(20, 1)[4] = 90;   // off the grid
    Profile(20, 3)[7] = 255;
    Profile(20, 4)[8] = Profile(20, 4)[0];  // two fielders on one spot
    FieldEditorLoadCustom();
    for (int k = 0; k < 5; ++k) {
        const bool bUsable = k == 0 || k == 2;
        for (int n = 0; n < 9; ++n)
            EXPECT_EQ(g_aCustomFieldSpots[k][n], bUsable ? 10 * k + n : kaucDefault[n]) << k << " " << n;
    }
    // The spinner's block holds 80 to 88 in each slot, so a last spot of 88 proves that the load
    // followed the change of bowler.
    Match(0, 20);
    FieldEditorLoadCustom();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(g_aCustomFieldSpots[k][8], 88);
    // Without a profile every slot is the default field.
    UserClearCurrent();
    FieldEditorLoadCustom();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(memcmp(g_aCustomFieldSpots[k], kaucDefault, 9), 0) << k;
}

TEST_F(CustomFieldTest, SavingWritesTheBlockBackAndAutosaves)
{
    FieldEditorInit();
    // Custom slots start at 15 within a block, so 20 + 16 is the second one, slot 1 of block 20.
    FieldEditorApplySetting(20 + 16);
    FieldEditorSetActive(1, 1);
    // Somewhere inside the ring that the move may reach.
    int iDir = -1;
    // Both loops stop as soon as a direction is found, which leaves the fielder it belongs to
    // selected for the move below.
    for (int n = 0; n < 9 && iDir < 0; ++n) {
        FieldEditorSelect(n);
        for (int d = 0; d < 4 && iDir < 0; ++d) {
            const int t = FieldEditorFindMoveTarget(d);
            if (t >= 0 && FieldEditorCheckRestrictions(t) == 1)
                iDir = d;
        }
    }
    ASSERT_GE(iDir, 0);
    FieldEditorMoveSelected(iDir);
    FieldEditorSetActive(0, 0);
    EXPECT_NE(memcmp(g_aCustomFieldSpots[1], kaucDefault, 9), 0);
    ASSERT_EQ(FieldEditorIsModified(), 1);
    // Copied before the save, so that the other six blocks can be shown to be untouched by it.
    uint8_t aucOthers[7][5][9];
    memcpy(aucOthers, UserGetCurrent()->m_aucCustomFields, sizeof(aucOthers));

    // The file check below means something only if autosave is on in a new profile.
    ASSERT_NE(UserGetCurrent()->m_uOptions & USER_OPT_AUTOSAVE, 0u);
    FieldEditorSaveCustom();
    EXPECT_EQ(FieldEditorIsModified(), 0);
    EXPECT_EQ(memcmp(UserGetCurrent()->m_aucCustomFields[1], g_aCustomFieldSpots, 45), 0);
    for (int b = 0; b < 7; ++b)
        if (b != 1) {
            EXPECT_EQ(memcmp(UserGetCurrent()->m_aucCustomFields[b], aucOthers[b], 45), 0) << b;
        }
    std::vector<uint8_t> aucFile = ProfileFile();
    ASSERT_EQ(aucFile.size(), sizeof(S_UserProfile));
    EXPECT_EQ(memcmp(&aucFile[kCustomFieldsAt + 45], g_aCustomFieldSpots, 45), 0);

    // With autosave off the profile changes and the file does not.
    UserGetCurrent()->m_uOptions &= ~USER_OPT_AUTOSAVE;
    // Written straight into the slot, past the editor, so the modified flag is still clear; the
    // save stores the spot all the same.
    g_aCustomFieldSpots[4][0] = 3;
    FieldEditorSaveCustom();
    EXPECT_EQ(UserGetCurrent()->m_aucCustomFields[1][4][0], 3);
    aucFile = ProfileFile();
    ASSERT_EQ(aucFile.size(), sizeof(S_UserProfile));
    // Slot 4 lies 36 bytes into the block. The file still has the default's first spot from the
    // earlier save, not the 3 now in the profile.
    EXPECT_EQ(aucFile[kCustomFieldsAt + 45 + 4 * 9], kaucDefault[0]);

    // Without a profile nothing is stored, but the field counts as saved.
    UserClearCurrent();
    // Raised by hand, because only a flag that is up can show that the save lowers it.
    FieldEditorGet()->bModified = 1;
    FieldEditorSaveCustom();
    EXPECT_EQ(FieldEditorIsModified(), 0);
}

TEST_F(CustomFieldTest, ACustomSettingPlacesTheFieldersOnItsSpots)
{
    // Spots of every kind: 2 mid-off, 17 an outer spot, 79 silly point, 80 short leg,
    // 83 and 84 slips, 86 leg slip, 88 gully, 14 cover.
    const uint8_t aucField[9] = {2, 17, 79, 80, 83, 84, 86, 88, 14};
    // The last four numbers are the range a slip's x is stretched to, then the range for its z.
    // They differ between spinners and the faster kinds of bowler.
    const struct {
        int iType;
        float a0, a1, b0, b1;
    } acTypes[] = {{0, 0.265f, 0.77f, 1.32f, 1.54f},
                   {4, 0.28f, 1.19f, 1.58f, 1.99f},
                   {7, 0.28f, 1.19f, 1.58f, 1.99f},
                   {5, 0.28f, 1.28f, 1.86f, 2.42f},
                   {12, 0.28f, 1.28f, 1.86f, 2.42f}};
    S_Game* psGame = theGame();
    psGame->iZDir = 1;
    psGame->abSideCpu[SIDE_BOWLING] = 0;
    PlayerFieldSet(psGame->asBatsmen[0].pPlayer, playerfield::kLeftHandBat, 0u);
    FieldEditorInit();
    for (const auto& c : acTypes) {
        Match(c.iType, 20);
        const int iBlock = FieldSettingBlockForCurrentBowler();
        memcpy(Profile(iBlock, 2), aucField, 9);
        // 15 for the files plus 2 selects custom slot 2, the one just written to the profile.
        FieldSettingSetForCurrentBowler(iBlock + 17);
        FieldingLoadFieldSetting();
        for (int n = 0; n < 9; ++n) {
            // Slots 0 to 2 are the batsmen and the bowler, so the nine fielders take 3 to 11.
            const int iSlot = 3 + n;
            const S_FieldGridSpot& r = FieldEditorGet()->aSpots[aucField[n]];
            const S_FieldSettingRecord* ps = FieldSettingCustomFielder(iSlot);
            // The spot's label decides how the fielder stands: below 23 in the outfield, 23 to 28
            // close in, above that as a slip.
            const int iAnim = r.iLabel < 23 ? ANIM_BASIC04B : r.iLabel <= 28 ? ANIM_CLOSE01 : ANIM_SLIP01;
            EXPECT_EQ(ps->iAnim, iAnim) << c.iType << " fielder " << n;
            EXPECT_EQ(g_aFielderStartAnim[iSlot], iAnim) << c.iType << " fielder " << n;
            float x = r.rWorldX, z = r.rWorldZ;
            if (iAnim == ANIM_SLIP01) {
                // Stretches the grid's slip area linearly onto the bowler's range. For type 5 an x
                // of 0.5218038 becomes 0.28 and one of 1.6697721 becomes 1.28.
                x = c.a0 + (x - 0.5218038f) / (1.6697721f - 0.5218038f) * (c.a1 - c.a0);
                z = c.b0 + (z - 1.4610506f) / (2.2959366f - 1.4610506f) * (c.b1 - c.b0);
            }
            EXPECT_NEAR(ps->rX, x, 1e-5f);
            EXPECT_NEAR(ps->rZ, z, 1e-5f);
            const RwV3d& v = psGame->fielder[n].startPos;
            if (iAnim == ANIM_BASIC04B) {
                // An outfielder nearer than 50 m stands 6 m further from the batting end.
                const float fx = x * 9.009009f, fz = z * 9.009009f;
                // The batting end is at z = 9.5 m and 9.009009 turns scene units back into metres.
                // A fielder at x = 0, z = -30 is 30 m from the middle, so he moves 6 m straight
                // away from the batsman, to z = -36.
                const float fFar = std::hypot(fx, fz) < 50.0f ? 6.0f : 0.0f;
                const float d = std::hypot(fx, fz - 9.5f);
                EXPECT_NEAR(v.x * 9.009009f, fx + fx / d * fFar, 0.01f) << n;
                EXPECT_NEAR(v.z * 9.009009f, fz + (fz - 9.5f) / d * fFar, 0.01f) << n;
                EXPECT_EQ(psGame->fielder[n].type, 2);
            } else {
                EXPECT_NEAR(v.x, x, 1e-5f) << n;
                EXPECT_NEAR(v.z, z, 1e-5f) << n;
                EXPECT_EQ(psGame->fielder[n].type, iAnim == ANIM_SLIP01 ? 3 : 0);
            }
        }
    }
    // Slips of a fast bowler stand further back than a spinner's.
    Match(0, 20);
    // Slot 7 stands on spot 83, a slip. A spinner's slips reach z = 1.54 at most and a fast
    // bowler's start at 1.86, which leaves at least 0.32 between them.
    const float fSpin = FieldSettingCustomFielder(3 + 4)->rZ;
    Match(5, 20);
    EXPECT_GT(FieldSettingCustomFielder(3 + 4)->rZ, fSpin + 0.3f);
}

TEST_F(CustomFieldTest, AnUnusableProfileFieldIsPlayedAsTheDefault)
{
    S_Game* psGame = theGame();
    psGame->abSideCpu[SIDE_BOWLING] = 0;
    const int iBlock = FieldSettingBlockForCurrentBowler();
    // Off the grid, so slot 0, chosen below as iBlock + 15, cannot be played as stored.
    Profile(iBlock, 0)[3] = 200;
    FieldSettingSetForCurrentBowler(iBlock + 15);
    FieldingLoadFieldSetting();
    for (int n = 0; n < 9; ++n) {
        const S_FieldGridSpot& r = FieldEditorGet()->aSpots[kaucDefault[n]];
        // Only the close fielders are compared with the grid directly, since outfielders may be
        // moved back and slips are stretched. Their x changes sign with the playing direction.
        if (r.iLabel >= 23 && r.iLabel <= 28) {
            EXPECT_NEAR(psGame->fielder[n].startPos.x, r.rWorldX * (psGame->iZDir >= 0 ? 1.0f : -1.0f), 1e-5f);
        }
        EXPECT_EQ(g_aFielderStartAnim[3 + n], FieldSettingCustomFielder(3 + n)->iAnim);
    }
    EXPECT_EQ(memcmp(g_aCustomFieldSpots[0], kaucDefault, 9), 0);
}

// ---------------------------------------------------------------------------------------
// The setting files

TEST_F(CustomFieldTest, TheEditorReadsEveryBlocksFifteenDemoFiles)
{
    const struct {
        int iType, iLimit, iBlock;
    } acBlocks[] = {{0, 20, 0}, {5, 20, 20}, {5, -1, 40}, {0, -1, 60}, {4, 20, 80}, {4, -1, 100}, {1, -1, 120}};
    int iFiles = 0;
    for (const auto& c : acBlocks) {
        Match(c.iType, c.iLimit);
        ASSERT_EQ(FieldSettingBlockForCurrentBowler(), c.iBlock);
        FieldEditorInit();
        for (int k = 0; k < 15; ++k) {
            char szRelative[96], szPath[256];
            ASSERT_EQ(FieldSettingBuildPath(szRelative, c.iBlock + k), 1);
            snprintf(szPath, sizeof(szPath), "%s\\Fielding\\%s", PACK_DATA_ROOT, szRelative);
            float afX[14] = {}, afZ[14] = {};
            int32_t aiAnim[14];
            // Marks each slot, so that one the file says nothing about is noticed before it is
            // compared.
            for (int32_t& i : aiAnim)
                i = -99;
            // The reader used for play serves as the reference: the editor's preview must agree
            // with it on animation and place, file by file.
            CutSceneReadStartPositions(szPath, afX, afZ, aiAnim);
            for (int n = 0; n < 9; ++n) {
                const S_FieldSettingRecord* ps = FieldEditorGetFielderPos(k, n);
                ASSERT_NE(ps, nullptr);
                ASSERT_NE(aiAnim[3 + n], -99) << szPath;
                EXPECT_EQ(ps->iAnim, aiAnim[3 + n]) << szPath << " " << n;
                EXPECT_FLOAT_EQ(ps->rX, afX[3 + n]) << szPath << " " << n;
                EXPECT_FLOAT_EQ(ps->rZ, afZ[3 + n]) << szPath << " " << n;
            }
            ++iFiles;
        }
        // All fifteen are read: one more is refused.
        EXPECT_EQ(FieldEditorReadFile("FastOdi\\normal1.opt"), 0);
    }
    // Seven blocks of fifteen files.
    EXPECT_EQ(iFiles, 105);
    EXPECT_EQ(FieldEditorReadFile(nullptr), 0);
}

namespace {

// Reads a text of our own through the editor's reader.
int ReadEditorText(const std::string& sText, S_FieldSetting* psSetting)
{
    // S_TextFile only points at these bytes, so the vector has to live until the reader returns.
    std::vector<uint8_t> auc(sText.begin(), sText.end());
    S_TextFile sFile = {auc.data(), static_cast<uint32_t>(auc.size()), 0};
    return FieldEditorReadFileFrom(&sFile, psSetting);
}

std::string EditorRecord(const char* pszObject, float x, float z, const char* pszAnim = "Basic04b.anm",
                         const char* pszCount = "1")
{
    char sz[160];
    // The words between the keys are there to be skipped; the reader has to find StartXZ and
    // NumAnim by name.
    snprintf(sz, sizeof(sz), "Player %s Pos x StartXZ %.3f %.3f Other NumAnim %s %s\n", pszObject, x, z, pszCount,
             pszAnim);
    return sz;
}

}  // namespace

TEST_F(CustomFieldTest, TheReaderFillsRecordsInFileOrder)
{
    S_FieldSetting s;
    // Values that no record in the text has, so an entry the reader leaves alone can be told from
    // one it fills.
    for (auto& r : s.asRecords)
        r = {-7, 99.0f, 99.0f};
    // Records in file order whatever their slot; "Ball" is no player and keeps its place.
    std::string sText = EditorRecord("Fielder_5", 1.0f, 2.0f, "Slip01.anm") + EditorRecord("Ball", 5.0f, 5.0f) +
                        EditorRecord("Fielder_0", 3.0f, 4.0f, "Close01.anm", "2") +
                        "Player Fielder_1 StartXZ nan 4 NumAnim 1 Basic04b.anm\n" +
                        EditorRecord("Fielder_2", -1.5f, 0.5f, "NoSuch.anm");
    // Five players are named but three are counted: the ball and the record whose x is no number
    // use up entries 1 and 3 without filling them.
    EXPECT_EQ(ReadEditorText(sText, &s), 3);
    EXPECT_EQ(s.asRecords[0].iAnim, ANIM_SLIP01);
    EXPECT_FLOAT_EQ(s.asRecords[0].rX, 1.0f);
    EXPECT_FLOAT_EQ(s.asRecords[0].rZ, 2.0f);
    EXPECT_EQ(s.asRecords[1].iAnim, -7);
    // Two animations are announced and the name that follows is taken.
    EXPECT_EQ(s.asRecords[2].iAnim, ANIM_CLOSE01);
    EXPECT_FLOAT_EQ(s.asRecords[2].rZ, 4.0f);
    EXPECT_EQ(s.asRecords[3].iAnim, -7) << "no place: kept";
    EXPECT_FLOAT_EQ(s.asRecords[3].rX, 99.0f);
    // An unknown animation does not spoil the record: it is stored as -1 and its place is still
    // read.
    EXPECT_EQ(s.asRecords[4].iAnim, -1);
    EXPECT_FLOAT_EQ(s.asRecords[4].rX, -1.5f);
    for (int n = 5; n < 9; ++n)
        EXPECT_EQ(s.asRecords[n].iAnim, -7) << n;

    // Twelve records: the first nine are kept, nothing is written past them.
    struct {
        // The guard lies right behind the nine records, where a tenth would be written.
        S_FieldSetting s;
        S_FieldSettingRecord sGuard;
    } sGuarded;
    sGuarded.sGuard = {-5, -5.0f, -5.0f};
    std::string sMany;
    for (int i = 0; i < 12; ++i)
        sMany += EditorRecord("Fielder_3", static_cast<float>(i), 0.0f);
    // All twelve name the same fielder, yet they fill entries 0 to 8 in turn: position in the file
    // decides, not the name.
    EXPECT_EQ(ReadEditorText(sMany, &sGuarded.s), 9);
    for (int n = 0; n < 9; ++n)
        EXPECT_FLOAT_EQ(sGuarded.s.asRecords[n].rX, static_cast<float>(n));
    EXPECT_EQ(sGuarded.sGuard.iAnim, -5);

    // Cut short anywhere: what was read stays, nothing else changes.
    const std::string sWhole = EditorRecord("Fielder_4", 7.0f, 8.0f);
    // Tries each length from nothing to all but the final newline.
    for (size_t u = 0; u < sWhole.size(); ++u) {
        S_FieldSetting sCut;
        sCut.asRecords[0] = {-7, 0.0f, 0.0f};
        const int iRead = ReadEditorText(sWhole.substr(0, u), &sCut);
        // A cut near the end may still leave a full record, so both results are allowed, but one
        // that counts as read must have the whole x of 7.
        EXPECT_TRUE(iRead == 0 || (iRead == 1 && sCut.asRecords[0].rX == 7.0f)) << u;
        if (iRead == 0) {
            EXPECT_EQ(sCut.asRecords[0].iAnim, -7) << u;
        }
    }
}
