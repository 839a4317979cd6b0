// The player editor's personal page, career page, name entry, commentary name page and the
// question on leaving, on pages made in memory with the layouts' ids and choices. The
// edited player starts zeroed; the preview is off (no scene), so the viewer's setters only
// store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/roster/roster.h"
#include "lib/match/database/database.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/tournament/tournament.h"
#include "platform/input/input.h"
#include "tests/frontend_common/screen_fixture.h"
#include "tests/frontend_roster/box_replies.h"

using namespace playerfield;

namespace {

// The tests call the editor's handlers directly on pages built in memory, then compare the
// controls' captions with the one player record behind PlayerEditorGetPlayer. EditorTest sets up
// and puts back the global state the handlers use and builds the career and personal pages; the
// name entry and sound fixtures derive from it and add their own screens. A page has to be made
// current before a handler is called, because handlers look for their controls through the root's
// current screen or by screen, window and control id. Message boxes are scripted through Replies
// and checked through BoxesSeen. Logged counts matching lines since its previous call, so a test
// calls it once with an empty text before the step it checks.
constexpr int kPadR1Bit = 6;   // PAD_R1 0x40
constexpr int kPadL1Bit = 4;   // PAD_L1 0x10

const char kClasses[] = "test|odi|first class|one day";
const char kNations[] = "aus|ban|can|eng|ind|ken|nam|ned|nzl|pak|saf|srl|win|zim";

// Builds a toggle's choice list with two-digit numbers: "face", 9, 11 gives "face 09|face 10|face
// 11". The separator is left out while the string is still empty, and a first number above the
// last gives an empty list.
std::string Numbered(const char* pszWord, int iFirst, int iLast)
{
    std::string s;
    for (int i = iFirst; i <= iLast; ++i) {
        char sz[32];
        snprintf(sz, sizeof(sz), "%s%s %02d", s.empty() ? "" : "|", pszWord, i);
        s += sz;
    }
    return s;
}

// Copies the whole record as raw bytes, so a comparison also catches a write to a field that the
// test does not name.
std::vector<uint8_t> Bytes(const CRICKETPLAYER* p)
{
    const uint8_t* q = reinterpret_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(q, q + sizeof(*p));
}

// The control pointers stay null until the matching Make function has run, and a test that makes a
// page again gets pointers to the newer page's controls.
class EditorTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this check keeps
        // the rest from running on a half-made fixture.
        if (HasFatalFailure())
            return;
        Replies().clear();
        BoxesSeen().clear();
        m_psSavedEngine = theGame()->Engine;
        theGame()->Engine = nullptr;  // no preview
        memset(PlayerEditorGetPlayer(), 0, sizeof(CRICKETPLAYER));
        // This copies the list's count, index and item pointer, not the items. The sound tests
        // point the list at a vector of their own, so the old values have to come back before that
        // vector is destroyed.
        m_sSavedList = *PlayerEditorGetSoundList();
        // Player 0's pad is the test's own, its hold times set by hand.
        PlatInputInjectEnable(1);
        ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
        // m_sPad has no initialiser, and a leftover hold time would turn a step of 1 into 10 or
        // 100, so it is zeroed before it is registered.
        memset(&m_sPad, 0, sizeof(m_sPad));
        PadSetPlayerPad(0, &m_sPad);
    }
    void TearDown() override
    {
        *PlayerEditorGetSoundList() = m_sSavedList;
        // The registered pad is a member of this fixture, so the pointer is withdrawn before the
        // object goes away.
        PadSetPlayerPad(0, nullptr);
        PadShutdown();
        PlatInputInjectEnable(0);
        theGame()->Engine = m_psSavedEngine;
        FeScreenFixture::TearDown();
    }

    // Sets the screen, the window and the focus that the personal page's toggles require. These
    // are plain assignments, so no transition handler runs, unlike a switch through
    // SetCurrentScreen.
    void MakeCurrent(FeScreen* ps, FeWindow* psWindow, FeButton* psFocus)
    {
        FeGetRoot()->mpCurrentScreen = ps;
        ps->pCurrentWindow = psWindow;
        ps->pFocusedButton = psFocus;
    }
    static const char* Text(const FeButton* ps) { return ps != nullptr ? FeButtonGetText(ps) : nullptr; }
    // Gives -1 when no screen is current, so a comparison with a screen id fails instead of
    // reading through null.
    static int Current() { return FeGetRoot()->mpCurrentScreen != nullptr ? FeGetRoot()->mpCurrentScreen->usId : -1; }

    // The career page, current, with every figure's caption at "0" and the class "test".
    FeScreen* MakeCareerPage()
    {
        FeScreen* ps = NewScreen(205);
        FeWindow* psWindow = NewWindow(ps, 400);
        m_psClass = NewToggle(psWindow, 20, kClasses);
        NewText(psWindow, 15, "");
        // The ids stand for innings 31, not outs 41, runs 51, high score 61, batting average 71,
        // hundreds 81, fifties 91, overs 101, runs conceded 111, wickets 121, bowling average 131,
        // best wickets 141, best runs 143, strike rate 151 and economy 161. The step handlers read
        // the number in the caption, so "0" is each figure's starting point whatever the record
        // holds.
        for (int i : {31, 41, 51, 61, 71, 81, 91, 101, 111, 121, 131, 141, 143, 151, 161})
            NewText(psWindow, static_cast<uint16_t>(i), "0");
        MakeCurrent(ps, psWindow, m_psClass);
        return ps;
    }
    static FeButton* Career(int iId) { return FeGetScreenButton(205, 400, iId); }
    static void SetCaption(int iId, const char* psz) { FeButtonSetText(Career(iId), psz); }

    // The personal page with the layout's choices, current with a focus.
    FeScreen* MakePersonalPage(bool bGlyph = true, bool bModel = true)
    {
        // Toggles start on their first choice. Passing false for bGlyph or bModel leaves out the
        // flag control 67 or the bat model, to test how the handlers cope without them.
        FeScreen* ps = NewScreen(kRosterEditorScreen);
        FeWindow* psWindow = NewWindow(ps, 1);
        m_psFace = NewToggle(psWindow, 25, Numbered("face", 1, 24).c_str());
        m_psBat = NewToggle(psWindow, 30, Numbered("bat", 1, 34).c_str());
        m_psHairStyle = NewToggle(psWindow, 35, Numbered("hair style", 1, 9).c_str());
        m_psHairColour = NewToggle(psWindow, 40, "black hair|blonde hair|brown hair|grey hair|pink hair");
        m_psFacialHair = NewToggle(psWindow, 45, "none|moustache|beard|goatee");
        m_psBody = NewToggle(psWindow, 50, Numbered("body type", 1, 11).c_str());
        // The extra "xyz" comes after "zim", so one step back from "aus" wraps onto a caption that
        // names no nation.
        m_psNation = NewToggle(psWindow, 55, (std::string(kNations) + "|xyz").c_str());
        NewText(psWindow, 15, "");
        if (bGlyph)
            m_psGlyph = NewText(psWindow, 67, "");
        if (bModel) {
            FeButton* ps3D = (FeButton*)RwMalloc(sizeof(FeButton));
            // Zeroing leaves the texture pointer null until a bat handler sets it; only the type
            // and the id are filled in by hand.
            memset(ps3D, 0, sizeof(*ps3D));
            ps3D->eType = FEBT_3DBUTTON;
            ps3D->s3D.iId = 5000;
            Add(psWindow, ps3D);
            m_ps3D = ps3D;
        }
        MakeCurrent(ps, psWindow, m_psFace);
        return ps;
    }

    S_GameEngine* m_psSavedEngine = nullptr;
    S_Pad m_sPad;
    S_PlayerEditorSoundList m_sSavedList;
    FeButton* m_psClass = nullptr;
    FeButton *m_psFace = nullptr, *m_psBat = nullptr, *m_psHairStyle = nullptr, *m_psHairColour = nullptr;
    FeButton *m_psFacialHair = nullptr, *m_psBody = nullptr, *m_psNation = nullptr, *m_psGlyph = nullptr;
    FeButton* m_ps3D = nullptr;
};

// ---------------------------------------------------------------------------------------
// The career page

TEST_F(EditorTest, TheStepGrowsWithTheTimeTheShoulderIsHeld)
{
    MakeCareerPage();
    // The limits belong to the smaller step: exactly 3.0 still gives 1 and exactly 6.0 still gives
    // 10, while 3.01 gives 10 and 6.01 gives 100.
    const struct {
        float fHeld;
        int iStep;
    } asCases[] = {{0.0f, 1}, {3.0f, 1}, {3.01f, 10}, {6.0f, 10}, {6.01f, 100}, {60.0f, 100}};
    for (const auto& r : asCases) {
        // The caption goes back to "0" for each row because the handler adds to what it reads
        // there; otherwise the second row would start from 1 and show 2.
        SetCaption(51, "0");
        memset(PlayerEditorGetPlayer(), 0, sizeof(CRICKETPLAYER));
        m_sPad.afHoldTime[kPadR1Bit] = r.fHeld;
        EXPECT_EQ(PlayerEditorStepForHoldTime(PAD_R1), r.iStep) << r.fHeld;
        EXPECT_EQ(OnRunsBattedR1(nullptr), FE_HANDLED);
        EXPECT_STREQ(Text(Career(51)), std::to_string(r.iStep).c_str()) << r.fHeld;
        EXPECT_EQ(PlayerEditorGetPlayer()->m_asCareer[0].m_usRuns, r.iStep) << r.fHeld;
    }
    // L1 reads its own button's time, and no pad steps by one.
    m_sPad.afHoldTime[kPadR1Bit] = 0.0f;
    m_sPad.afHoldTime[kPadL1Bit] = 4.0f;
    EXPECT_EQ(PlayerEditorStepForHoldTime(PAD_L1), 10);
    EXPECT_EQ(PlayerEditorStepForHoldTime(PAD_R1), 1);
    PadSetPlayerPad(0, nullptr);
    EXPECT_EQ(PlayerEditorStepForHoldTime(PAD_L1), 1);
}

TEST_F(EditorTest, FiguresAreClampedToTheirRangesAndACaptionWithoutANumberReadsZero)
{
    MakeCareerPage();
    // Each row gives the caption before and after one press. A hold of 7.0 adds 100, so 1000
    // becomes 1100 and is cut to 1023, while "-5" less 1 is raised to 0. Text without a number
    // counts as 0 and gives 1; "  41 and more" is read as 41 and gives 42. Numbers too long for an
    // integer still end at the range's top or bottom.
    const struct {
        FeHandler pfn;
        int iControl;
        const char* pszBefore;
        float fHeld;
        const char* pszAfter;
    } asCases[] = {
        {OnPeL1InningsBatted, 31, "0", 0.0f, "0"},      {OnPeL1NotOuts, 41, "-5", 0.0f, "0"},
        {OnPeR150s, 91, "255", 0.0f, "255"},            {OnPeR1BatAvg, 71, "100", 0.0f, "100"},
        {OnPeR1BBIDash, 141, "10", 0.0f, "10"},         {OnPeHighScoreR1, 61, "1000", 7.0f, "1023"},
        {OnPeR1BBI, 143, "1023", 0.0f, "1023"},         {OnPeR1InningsBatted, 31, "65535", 0.0f, "65535"},
        {OnPeR1100s, 81, "no number", 0.0f, "1"},       {OnPeR1NotOuts, 41, "  41 and more", 0.0f, "42"},
        {OnPeR1BwlAvg, 131, "99999999999999999", 0.0f, "100"},
        {OnPeL1BwlRuns, 111, "-99999999999999999", 0.0f, "0"},
    };
    for (const auto& r : asCases) {
        SetCaption(r.iControl, r.pszBefore);
        // Set for each row, since the 7.0 of the high score row would otherwise carry over and
        // make the later steps 100.
        m_sPad.afHoldTime[kPadR1Bit] = r.fHeld;
        r.pfn(nullptr);
        EXPECT_STREQ(Text(Career(r.iControl)), r.pszAfter) << r.iControl << " from " << r.pszBefore;
    }
    // The record must hold the same clamped figures as the captions. High score and best runs are
    // signed 11-bit fields, for which 1023 is the largest value, so they are read with the signed
    // getter.
    const CRICKETPLAYER* p = PlayerEditorGetPlayer();
    EXPECT_EQ(p->m_asCareer[0].m_ucFifties, 255);
    EXPECT_EQ(PlayerFieldGet(p, kAverageTest), 100u);
    EXPECT_EQ(PlayerFieldGet(p, kBestWicketsTest), 10u);
    EXPECT_EQ(PlayerFieldGetSigned(p, kHighScoreTest), 1023);
    EXPECT_EQ(PlayerFieldGetSigned(p, kBestRunsTest), 1023);
    EXPECT_EQ(p->m_asCareer[0].m_ucHundreds, 1);
}

TEST_F(EditorTest, TheRatesFollowTheOversRunsAndWickets)
{
    MakeCareerPage();
    // The runs conceded go into the record only, and caption 111 stays "0". The economy of 30.00
    // after one over, 30 / 1, shows that the rates are worked out from the record.
    PlayerEditorGetPlayer()->m_asCareer[0].m_usRunsConceded = 30;
    SetCaption(151, "x");
    SetCaption(161, "x");
    OnPeR1OversBowled(nullptr);
    EXPECT_STREQ(Text(Career(101)), "1");
    // With no wickets the strike rate is shown as 0.00 rather than divided by zero.
    EXPECT_STREQ(Text(Career(151)), "0.00");
    EXPECT_STREQ(Text(Career(161)), "30.00");
    // Wickets rewrite the strike rate alone; runs conceded the economy alone.
    SetCaption(161, "kept");
    OnPeR1WicketsBowled(nullptr);
    // The strike rate is balls per wicket: 1 over of 6 balls for 1 wicket gives 6.00. The "kept"
    // caption would be lost if the economy were rewritten too.
    EXPECT_STREQ(Text(Career(151)), "6.00");
    EXPECT_STREQ(Text(Career(161)), "kept");
    SetCaption(151, "kept");
    // The caption has to be brought up to the stored 30 first, because the press counts from the
    // caption: 30 + 1 = 31, and 31 / 1 over gives 31.00.
    SetCaption(111, "30");
    OnPeR1BwlRuns(nullptr);
    EXPECT_STREQ(Text(Career(161)), "31.00");
    EXPECT_STREQ(Text(Career(151)), "kept");
    // A class the page does not know stores nothing and shows no rates.
    FeToggleButtonClear(m_psClass);
    FeToggleButtonSetChoices(m_psClass, "friendly");
    OnPeR1OversBowled(nullptr);
    // The caption still steps from 1 to 2 although nothing is stored, so here the page and the
    // record differ.
    EXPECT_STREQ(Text(Career(101)), "2");
    EXPECT_STREQ(Text(Career(151)), "0.00");
    EXPECT_STREQ(Text(Career(161)), "0.00");
    EXPECT_EQ(PlayerEditorGetPlayer()->m_asCareer[0].m_usOvers, 1);
}

TEST_F(EditorTest, EachClassKeepsItsOwnFiguresAndPackedFieldsKeepTheirNeighbours)
{
    MakeCareerPage();
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    // A patterned fill makes stray writes to neighbouring bits visible, which a zeroed record
    // could hide. The odi high score alone is set to 0, so that the five presses below count from
    // a known value.
    memset(p, 0xA5, sizeof(*p));
    PlayerFieldSet(p, kHighScoreOdi, 0);
    // Turning the class from "test" to "odi" also refills the captions from that class's figures,
    // which is why the high score reads "0" and not the pattern.
    OnPeStatsTypeR1(m_psClass);
    ASSERT_STREQ(Text(m_psClass), "odi");
    EXPECT_STREQ(Text(Career(61)), "0");
    std::vector<uint8_t> aExpected = Bytes(p);
    // Five presses on the odi high score: only bits 10-20 of word 120 change.
    for (int i = 0; i < 5; ++i)
        OnPeHighScoreR1(nullptr);
    uint32_t uWord;
    memcpy(&uWord, &aExpected[120], 4);
    // The mask 0x7FF << 10 clears the eleven bits of the high score, and 5 is what five presses of
    // 1 make from 0. Every other bit keeps the pattern, so comparing the whole record proves that
    // the neighbours are untouched.
    uWord = (uWord & ~(0x7FFu << 10)) | (5u << 10);
    memcpy(&aExpected[120], &uWord, 4);
    EXPECT_EQ(Bytes(p), aExpected);
    // Innings under odi: bytes 34-35 only; the test block is untouched.
    const std::vector<uint8_t> aTest(aExpected.begin() + 20, aExpected.begin() + 34);
    // The stored innings still hold the pattern, so the result of 8 shows that the press counts
    // from the caption's 7 and not from the record.
    SetCaption(31, "7");
    OnPeR1InningsBatted(nullptr);
    EXPECT_EQ(p->m_asCareer[1].m_usInnings, 8);
    const std::vector<uint8_t> aAfter = Bytes(p);
    EXPECT_EQ(std::vector<uint8_t>(aAfter.begin() + 20, aAfter.begin() + 34), aTest);

    // The other classes' fields, each written through its own handler.
    memset(p, 0, sizeof(*p));
    // iClass is an index into apszClasses below, and the field is the one the handler must write
    // while that class is selected. Each packed figure appears under two different classes.
    const struct {
        int iClass;
        PLAYERFIELD sField;
        FeHandler pfn;
    } asPacked[] = {{2, kHighScoreFirstClass, OnPeHighScoreR1}, {3, kHighScoreOneDay, OnPeHighScoreR1},
                    {1, kAverageOdi, OnPeR1BatAvg},             {3, kAverageOneDay, OnPeR1BatAvg},
                    {0, kBowlAverageTest, OnPeR1BwlAvg},        {2, kBowlAverageFirstClass, OnPeR1BwlAvg},
                    {1, kBestRunsOdi, OnPeR1BBI},               {3, kBestRunsOneDay, OnPeR1BBI},
                    {0, kBestWicketsTest, OnPeR1BBIDash},       {2, kBestWicketsFirstClass, OnPeR1BBIDash}};
    const char* const apszClasses[] = {"test", "odi", "first class", "one day"};
    for (const auto& r : asPacked) {
        FeToggleButtonSelect(m_psClass, apszClasses[r.iClass]);
        // The refill puts the selected class's stored zero in the caption. Two neighbouring rows
        // share a control, so a press would otherwise count from the 1 left by the row before.
        PlayerEditorFillCareerStatsPage();
        r.pfn(nullptr);
        EXPECT_EQ(PlayerFieldGet(p, r.sField), 1u) << apszClasses[r.iClass] << " " << r.sField.usOffset;
    }
}

TEST_F(EditorTest, AHighScorePastItsTopShowsTheTopAfterTheClassChangesBack)
{
    MakeCareerPage();
    m_sPad.afHoldTime[kPadR1Bit] = 10.0f;
    // Twelve presses of 100 ask for 1200, so the value is clamped from the eleventh press on. An
    // unclamped 1200 in a signed 11-bit field would read back as 1200 - 2048 = -848 once the class
    // is turned away and back.
    for (int i = 0; i < 12; ++i)
        OnPeHighScoreR1(nullptr);
    EXPECT_STREQ(Text(Career(61)), "1023");
    OnPeStatsTypeR1(m_psClass);
    EXPECT_STREQ(Text(Career(61)), "0");
    OnPeStatsTypeL1(m_psClass);
    EXPECT_STREQ(Text(m_psClass), "test");
    EXPECT_STREQ(Text(Career(61)), "1023");
}

TEST_F(EditorTest, TheFillShowsTheClassFiguresAndTheTestBlockForAnUnknownClass)
{
    MakeCareerPage();
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    // The values in order are innings, not outs, overs, wickets, runs conceded, runs, fifties and
    // hundreds. Block 0 belongs to "test" and block 3 to "one day".
    p->m_asCareer[0] = {10, 2, 50, 4, 200, 333, 3, 1};
    p->m_asCareer[3] = {20, 5, 60, 3, 240, 444, 2, 0};
    PlayerFieldSet(p, kHighScoreTest, 0x7FF);   // -1 as a signed field
    PlayerFieldSet(p, kAverageTest, 41);
    PlayerFieldSet(p, kBestRunsOneDay, 27);
    PlayerFieldSet(p, kBestWicketsOneDay, 5);
    const auto Shown = [] {
        std::vector<std::string> as;
        for (int i : {31, 41, 51, 61, 71, 81, 91, 101, 111, 121, 131, 141, 143, 151, 161})
            as.emplace_back(Text(Career(i)));
        return as;
    };
    PlayerEditorFillCareerStatsPage();
    // The last two captions are derived: 50 overs * 6 / 4 wickets = 75.00 balls a wicket, and 200
    // runs / 50 overs = 4.00 an over.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"10", "2", "333", "-1", "41", "1", "3", "50", "200", "4", "0", "0",
                                                 "0", "75.00", "4.00"}));
    FeToggleButtonSelect(m_psClass, "one day");
    PlayerEditorFillCareerStatsPage();
    // Here 60 * 6 / 3 = 120.00 and 240 / 60 = 4.00. The high score and the averages are 0 because
    // only the best bowling fields were set for this class.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"20", "5", "444", "0", "0", "0", "2", "60", "240", "3", "0", "5",
                                                 "27", "120.00", "4.00"}));
    FeToggleButtonClear(m_psClass);
    FeToggleButtonSetChoices(m_psClass, "friendly");
    PlayerEditorFillCareerStatsPage();
    // For an unknown class the plain figures and both rates come from the test block, but the
    // packed fields read 0: the stored -1 and 41 do not appear.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"10", "2", "333", "0", "0", "1", "3", "50", "200", "4", "0", "0", "0",
                                                 "75.00", "4.00"}));
    // The page's name caption handler fills it too, with the name.
    snprintf(p->m_szName, sizeof(p->m_szName), "%s", "j.smith");
    FeToggleButtonClear(m_psClass);
    FeToggleButtonSetChoices(m_psClass, kClasses);
    // The "x" proves that the name handler refills the figures, since the innings caption must
    // turn back to "10".
    SetCaption(31, "x");
    OnPeSetNameTransition9(nullptr);
    EXPECT_STREQ(Text(Career(31)), "10");
    EXPECT_STREQ(Text(Career(15)), "j.smith");
}

TEST_F(EditorTest, LoweringHundredsLogsTheValue)
{
    MakeCareerPage();
    SetCaption(81, "3");
    Logged("");
    OnPeL1100s(nullptr);
    // The value is logged after the step, 3 - 1 = 2, and the raising handler writes no such line.
    EXPECT_EQ(Logged("(OnPeL1100sp) : l_iValue : 2"), 1);
    OnPeR1100s(nullptr);
    EXPECT_EQ(Logged("(OnPeL1100sp)"), 0);
}

// ---------------------------------------------------------------------------------------
// The personal page

TEST_F(EditorTest, AppearanceTogglesStoreTheirCaptionsValues)
{
    MakePersonalPage();
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    // The face number is stored as shown in the caption, and the upper half of m_ucBody changes
    // with it: 0 for face 10, 1 for face 11 and 2 for face 18.
    FeToggleButtonSelect(m_psFace, "face 10");
    EXPECT_EQ(OnPeR1SetFace(m_psFace), FE_HANDLED);
    EXPECT_EQ(p->m_ucFace, 11);
    EXPECT_EQ(p->m_ucBody >> 4, 1);
    OnPeL1SetFace(m_psFace);
    EXPECT_EQ(p->m_ucFace, 10);
    EXPECT_EQ(p->m_ucBody >> 4, 0);
    FeToggleButtonSelect(m_psFace, "face 17");
    OnPeR1SetFace(m_psFace);
    EXPECT_EQ(p->m_ucBody >> 4, 2);
    FeToggleButtonSelect(m_psFace, "face 24");
    OnPeR1SetFace(m_psFace);   // wraps to the first
    EXPECT_EQ(p->m_ucFace, 1);

    // Hair style: each caption's model; 02 is model 4 (none gives 1 to 3), 06 the turban.
    const int aiStyles[] = {0, 4, 5, 6, 7, 8, 9, 10, 11};
    // Starting on the last caption makes the first press wrap to "hair style 01", so entry i of
    // the table belongs to caption i + 1.
    FeToggleButtonSelect(m_psHairStyle, "hair style 09");
    for (int i = 0; i < 9; ++i) {
        OnPeR1SetHeadHairStyle(m_psHairStyle);
        EXPECT_EQ(p->m_ucHairStyle, aiStyles[i]) << Text(m_psHairStyle);
    }
    // Hair colours; a caption of no colour changes nothing.
    p->m_ucHairColour = 0x50;
    const int aiColours[] = {1, 2, 3, 8};
    // The first press wraps from "pink hair" to "black hair", and the four colours follow in
    // caption order. The fifth press lands on pink again, which has no value, so grey's 0x58
    // stays.
    FeToggleButtonSelect(m_psHairColour, "pink hair");
    for (int iColour : aiColours) {
        OnPeR1SetHeadHairColor(m_psHairColour);
        EXPECT_EQ(p->m_ucHairColour, 0x50 | iColour) << Text(m_psHairColour);
    }
    OnPeR1SetHeadHairColor(m_psHairColour);
    EXPECT_STREQ(Text(m_psHairColour), "pink hair");
    EXPECT_EQ(p->m_ucHairColour, 0x58);
    // Facial hair, backwards from none.
    OnPeL1SetFacialHair(m_psFacialHair);
    EXPECT_EQ(p->m_ucFacialHair, 4);
    OnPeL1SetFacialHair(m_psFacialHair);
    EXPECT_EQ(p->m_ucFacialHair, 3);
    OnPeL1SetFacialHair(m_psFacialHair);
    EXPECT_EQ(p->m_ucFacialHair, 2);
    // Body type in the low half of byte 206.
    p->m_ucBody = 0x20;
    OnPeR1SetBodyType(m_psBody);
    EXPECT_EQ(p->m_ucBody, 0x22);
    PlayerEditorApplyBodyTypeCaption("body type 11");
    EXPECT_EQ(p->m_ucBody, 0x2B);
    PlayerEditorApplyBodyTypeCaption("body type 12");
    PlayerEditorApplyBodyTypeCaption(nullptr);
    EXPECT_EQ(p->m_ucBody, 0x2B);
}

TEST_F(EditorTest, AnUnknownFaceIsLoggedAndChangesNothing)
{
    MakePersonalPage();
    FeToggleButtonClear(m_psFace);
    // The two presses land on "face 25", beyond the known faces, and on "face 5", which lacks the
    // leading zero. Each is logged once, and the toggle itself still turns.
    FeToggleButtonSetChoices(m_psFace, "face 05|face 25|face 5");
    PlayerEditorGetPlayer()->m_ucFace = 5;
    Logged("");
    OnPeR1SetFace(m_psFace);
    OnPeR1SetFace(m_psFace);
    EXPECT_EQ(Logged("ERROR ERROR NO FACE FOR YOU"), 2);
    EXPECT_EQ(PlayerEditorGetPlayer()->m_ucFace, 5);
}

TEST_F(EditorTest, WithoutAScreenWindowOrFocusTheTogglesAreRefused)
{
    FeScreen* ps = MakePersonalPage();
    const std::vector<uint8_t> aBefore = Bytes(PlayerEditorGetPlayer());
    // Each row takes away one of the three things the handlers need and keeps the other two, so
    // every check is exercised by itself.
    const struct {
        const char* pszWhat;
        FeScreen* psScreen;
        bool bWindow;
        bool bFocus;
    } asCases[] = {{"screen", nullptr, true, true}, {"window", ps, false, true}, {"focus", ps, true, false}};
    for (const auto& r : asCases) {
        FeGetRoot()->mpCurrentScreen = r.psScreen;
        ps->pCurrentWindow = r.bWindow ? FeFindWindow(ps->pWindows, 1) : nullptr;
        ps->pFocusedButton = r.bFocus ? m_psFace : nullptr;
        const std::pair<FeHandler, FeButton*> asToggles[] = {{OnPeR1SetFace, m_psFace},
                                                             {OnPeL1SetHeadHairStyle, m_psHairStyle},
                                                             {OnPeR1SetHeadHairColor, m_psHairColour},
                                                             {OnPeR1SetFacialHair, m_psFacialHair},
                                                             {OnPeL1SetBodyType, m_psBody}};
        for (auto [pfn, psToggle] : asToggles) {
            // The caption is copied into a string before the call, so a turn cannot change the
            // text it is compared with.
            const std::string sBefore = Text(psToggle);
            EXPECT_EQ(pfn(psToggle), FE_REFUSED) << r.pszWhat;
            EXPECT_EQ(Text(psToggle), sBefore) << r.pszWhat;
        }
        // The nationality turns first, then refuses.
        EXPECT_EQ(OnPeR1SetNationality(m_psNation), FE_REFUSED) << r.pszWhat;
        EXPECT_EQ(PlayerEditorApplyNationalityCaption(), FE_REFUSED) << r.pszWhat;
        EXPECT_EQ(Bytes(PlayerEditorGetPlayer()), aBefore) << r.pszWhat;
    }
    // One press for each of the three rows took the toggle from "aus" past "ban" and "can" to
    // "eng", although the record never changed.
    EXPECT_STREQ(Text(m_psNation), "eng");
}

TEST_F(EditorTest, TheNationCaptionBecomesTheWholeWordAndShowsItsFlag)
{
    MakePersonalPage();
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    // The old value has several bits set, so a handler that merely added the new bit would be
    // caught: the word must become exactly 0x2000.
    p->m_uNation = 0x1234;
    FeToggleButtonSelect(m_psNation, "win");
    EXPECT_EQ(OnPeR1SetNationality(m_psNation), FE_HANDLED);
    EXPECT_STREQ(Text(m_psNation), "zim");
    EXPECT_EQ(p->m_uNation, 0x2000u);
    // The expected flag is looked up in the team table through the nation's bit and made into a
    // one-character string, so the test does not depend on a particular glyph.
    const char szZim[2] = {static_cast<char>(TeamGetById(TeamGetNationFromBit(0x2000))->m_uFlagGlyph), '\0'};
    EXPECT_STREQ(Text(m_psGlyph), szZim);
    // Backwards through the table: every caption its own bit.
    uint32_t uBit = 0x2000;
    // Thirteen steps back lead from "zim", 0x2000, to "aus", 1, and the bit moves one place to the
    // right at each of them.
    for (int i = 0; i < 13; ++i) {
        OnPeL1SetNationality(m_psNation);
        uBit >>= 1;
        EXPECT_EQ(p->m_uNation, uBit) << Text(m_psNation);
    }
    // A caption of no nation keeps the word.
    OnPeL1SetNationality(m_psNation);
    EXPECT_STREQ(Text(m_psNation), "xyz");
    EXPECT_EQ(p->m_uNation, 1u);
    // The page's name caption handler refreshes the flag and answers the refresh's result.
    snprintf(p->m_szName, sizeof(p->m_szName), "%s", "a.nother");
    // The flag is emptied first, so finding it again shows that the name handler drew it from the
    // stored word, which is still 1 for "aus".
    FeButtonSetText(m_psGlyph, "");
    EXPECT_EQ(OnPeSetNameTransition(nullptr), FE_HANDLED);
    EXPECT_STREQ(Text(FeGetScreenButton(kRosterEditorScreen, 1, 15)), "a.nother");
    const char szAus[2] = {static_cast<char>(TeamGetById(TeamGetNationFromBit(1))->m_uFlagGlyph), '\0'};
    EXPECT_STREQ(Text(m_psGlyph), szAus);
}

TEST_F(EditorTest, WithoutTheFlagControlTheNationalityIsRefused)
{
    MakePersonalPage(false);
    // The word must still be 8 afterwards: without control 67 the nationality is refused before
    // anything is stored. The name handler passes on the same refusal.
    PlayerEditorGetPlayer()->m_uNation = 8;
    EXPECT_EQ(OnPeR1SetNationality(m_psNation), FE_REFUSED);
    EXPECT_EQ(OnPeSetNameTransition(nullptr), FE_REFUSED);
    EXPECT_EQ(PlayerEditorGetPlayer()->m_uNation, 8u);
}

TEST_F(EditorTest, TheBatTogglesStoreTheBatAndShowItsPicture)
{
    MakePersonalPage();
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    // The stored 20 matches neither the toggle nor the result, which shows that the press goes by
    // the caption. The record counts bats from 0 and the texture name from 1: "bat 01" is stored
    // as 0 and shown as "bat01", and "bat 34" is stored as 33.
    p->m_ucBat = 20;
    FeToggleButtonSelect(m_psBat, "bat 02");
    EXPECT_EQ(OnChangeBatL1(m_psBat), FE_HANDLED);
    EXPECT_EQ(p->m_ucBat, 0);
    EXPECT_STREQ(m_ps3D->s3D.pszTexture, "bat01");
    EXPECT_EQ(OnChangeBatL1(m_psBat), FE_HANDLED);
    EXPECT_EQ(p->m_ucBat, 33);
    EXPECT_STREQ(m_ps3D->s3D.pszTexture, "bat34");
    OnChangeBatR1(m_psBat);
    OnChangeBatR1(m_psBat);
    EXPECT_EQ(p->m_ucBat, 1);
    EXPECT_STREQ(m_ps3D->s3D.pszTexture, "bat02");
    // No toggle: nothing; no model: the bat is still stored.
    EXPECT_EQ(OnChangeBatR1(nullptr), FE_HANDLED);
    EXPECT_EQ(p->m_ucBat, 1);
}

TEST_F(EditorTest, WithoutTheModelTheBatIsStillStored)
{
    MakePersonalPage(true, false);
    FeToggleButtonSelect(m_psBat, "bat 33");
    OnChangeBatR1(m_psBat);
    EXPECT_EQ(PlayerEditorGetPlayer()->m_ucBat, 33);
}

// ---------------------------------------------------------------------------------------
// The name entry

int g_iPersonalEntries = 0;
// Counts how often the personal page is entered. Message handlers are plain functions, so the
// count is kept outside the fixture, and SetUp has to reset it for each test.
int CountEntry(void*)
{
    ++g_iPersonalEntries;
    return FE_HANDLED;
}

// Holds a personal page whose entries are counted and a name entry screen, 207, with both of its
// transition handlers bound. Each test starts on the personal page and opens the entry with
// OnPeChangeName.
class NameEntryTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (HasFatalFailure())
            return;
        g_iPersonalEntries = 0;
        m_psPersonal = NewScreen(kRosterEditorScreen);
        NewWindow(m_psPersonal, 1);
        ImpAddImpEx(&m_psPersonal->pImps, MsgTransitionIn, CountEntry);
        m_psScreen = NewScreen(207);
        FeWindow* psWindow = NewWindow(m_psScreen, 0);
        m_psEntry = NewText(psWindow, 21, "");
        // The entry screen becomes current through the handler and not through MakeCurrent, so its
        // window has to be chosen here.
        m_psScreen->pCurrentWindow = psWindow;
        for (const char* psz : {"a", "b", "c", "space", "delete", "done", "Quit"})
            m_apsKeys.push_back(NewText(psWindow, static_cast<uint16_t>(100 + m_apsKeys.size()), psz));
        ImpAddImpEx(&m_psScreen->pImps, MsgTransitionIn, OnPeChangeNameTransitionIn);
        ImpAddImpEx(&m_psScreen->pImps, MsgTransitionOut, OnPeChangeNameTransitionOut);
        MakeCurrent(m_psPersonal, FeFindWindow(m_psPersonal->pWindows, 1), nullptr);
    }
    // Gives the control with this caption to OnPeAddName, as if the key had been chosen. A caption
    // that no key has presses nothing and reports no error.
    void Press(const char* pszKey)
    {
        for (FeButton* ps : m_apsKeys)
            if (strcmp(Text(ps), pszKey) == 0)
                OnPeAddName(ps);
    }

    FeScreen* m_psPersonal = nullptr;
    FeScreen* m_psScreen = nullptr;
    FeButton* m_psEntry = nullptr;
    std::vector<FeButton*> m_apsKeys;
};

TEST_F(NameEntryTest, TypedKeysAndDoneStoreTheNameInLowerCase)
{
    snprintf(PlayerEditorGetPlayer()->m_szName, kPlayerNameSize, "%s", "old name");
    OnPeChangeName(nullptr);
    ASSERT_EQ(Current(), 207);
    EXPECT_STREQ(Text(m_psEntry), "old name");
    // The entry opens with the old name, and keys add to the text already there, so it is emptied
    // first.
    FeButtonSetText(m_psEntry, "");
    // The text grows to "abc", loses the c and gets it back, then gains a space. The "Quit" key
    // adds only one letter, which is stored in lower case, so the name becomes "abc q".
    for (const char* psz : {"a", "b", "c", "delete", "c", "space", "Quit", "done"})
        Press(psz);
    EXPECT_STREQ(PlayerEditorGetPlayer()->m_szName, "abc q");
    EXPECT_EQ(Current(), kRosterEditorScreen);
    // One entry only: the transition-out handler also runs when "done" leaves the screen, and it
    // must not start a second switch.
    EXPECT_EQ(g_iPersonalEntries, 1);
    EXPECT_TRUE(BoxesSeen().empty());
}

TEST_F(NameEntryTest, TheKeyboardStopsAtThirteenCharacters)
{
    OnPeChangeName(nullptr);
    // Twelve letters leave room for just one more character. The space takes it, so the following
    // "a" and space are ignored until "delete" makes room for the "c".
    FeButtonSetText(m_psEntry, "abcdefghijkl");
    Press("space");
    EXPECT_STREQ(Text(m_psEntry), "abcdefghijkl ");
    Press("a");
    Press("space");
    EXPECT_STREQ(Text(m_psEntry), "abcdefghijkl ");
    Press("delete");
    Press("c");
    EXPECT_STREQ(Text(m_psEntry), "abcdefghijklc");
    // A longer text (not typed here) is cut to the record's fifteen characters.
    FeButtonSetText(m_psEntry, "ABCDEFGHIJKLMNOPQRS");
    Press("done");
    EXPECT_STREQ(PlayerEditorGetPlayer()->m_szName, "abcdefghijklmno");
}

TEST_F(NameEntryTest, ABlankNameIsRefusedAndTheEntryEmptied)
{
    snprintf(PlayerEditorGetPlayer()->m_szName, kPlayerNameSize, "%s", "kept");
    OnPeChangeName(nullptr);
    for (const char* psz : {"   ", ""}) {
        // Emptied for each round, so the comparison shows that one blank name brings up exactly
        // one box.
        BoxesSeen().clear();
        FeButtonSetText(m_psEntry, psz);
        Press("done");
        EXPECT_EQ(BoxesSeen(), std::vector<std::string>{"please enter a valid name."}) << '"' << psz << '"';
        EXPECT_STREQ(Text(m_psEntry), "");
        EXPECT_EQ(Current(), 207);
    }
    EXPECT_STREQ(PlayerEditorGetPlayer()->m_szName, "kept");
}

TEST_F(NameEntryTest, LeavingTheEntrySwitchesOnceAndNeverCopiesTheName)
{
    snprintf(PlayerEditorGetPlayer()->m_szName, kPlayerNameSize, "%s", "kept");
    // Left by another switch (triangle): the transition-out checks the name but starts no
    // second switch.
    OnPeChangeName(nullptr);
    FeButtonSetText(m_psEntry, "typed");
    // This switch runs the bound transition-out handler and then the personal page's entry, which
    // is what the counter sees. The typed text is given up; only "done" stores a name.
    SetCurrentScreen(kRosterEditorScreen);
    EXPECT_EQ(Current(), kRosterEditorScreen);
    EXPECT_EQ(g_iPersonalEntries, 1);
    EXPECT_STREQ(PlayerEditorGetPlayer()->m_szName, "kept");
    EXPECT_TRUE(BoxesSeen().empty());
    // A blank name on the way out shows the box; the switch under way goes on.
    OnPeChangeName(nullptr);
    FeButtonSetText(m_psEntry, " ");
    SetCurrentScreen(kRosterEditorScreen);
    EXPECT_EQ(BoxesSeen(), std::vector<std::string>{"please enter a valid name."});
    EXPECT_EQ(Current(), kRosterEditorScreen);
    EXPECT_EQ(g_iPersonalEntries, 2);
    // Bound to anything else it makes the personal page current itself, once.
    OnPeChangeName(nullptr);
    FeButtonSetText(m_psEntry, "typed");
    // With a control instead of the screen as its argument, the handler starts the switch itself.
    // That switch runs the bound handler again, this time with the screen, and the count of 3
    // shows that it did not switch twice.
    EXPECT_EQ(OnPeChangeNameTransitionOut(m_apsKeys[0]), FE_HANDLED);
    EXPECT_EQ(Current(), kRosterEditorScreen);
    EXPECT_EQ(g_iPersonalEntries, 3);
    // ... and with a blank name stays.
    OnPeChangeName(nullptr);
    FeButtonSetText(m_psEntry, "");
    BoxesSeen().clear();
    OnPeChangeNameTransitionOut(nullptr);
    EXPECT_EQ(Current(), 207);
    EXPECT_EQ(BoxesSeen().size(), 1u);
    EXPECT_STREQ(PlayerEditorGetPlayer()->m_szName, "kept");
}

TEST_F(NameEntryTest, TheNameCaptionsFillTheirPagesControls)
{
    // An unterminated name from a record shows its first fifteen characters.
    memset(PlayerEditorGetPlayer()->m_szName, 'x', kPlayerNameSize);
    const struct {
        FeHandler pfn;
        int iWindow;
        int iControl;
    } asCases[] = {{OnPeSetNameTransition2, 1, 15}, {OnPeSetNameTransition3, 700, 708},
                   {OnPeSetNameTransition4, 500, 508}, {OnPeSetNameTransition6, 600, 608},
                   {OnPeSetNameTransition7, 800, 808}};
    for (const auto& r : asCases) {
        // Adding the window id gives each row a screen id of its own, such as 301 and 1000, so no
        // row finds the page of an earlier one.
        FeScreen* ps = NewScreen(300 + r.iWindow);
        FeWindow* psWindow = NewWindow(ps, r.iWindow);
        FeButton* psName = NewText(psWindow, static_cast<uint16_t>(r.iControl), "");
        MakeCurrent(ps, psWindow, nullptr);
        EXPECT_EQ(r.pfn(ps), FE_HANDLED);
        EXPECT_STREQ(Text(psName), "xxxxxxxxxxxxxxx") << r.iWindow;
    }
}

// ---------------------------------------------------------------------------------------
// The commentary name page

class SoundPageTest : public EditorTest {
protected:
    FeScreen* MakePage(int iId)
    {
        FeScreen* ps = NewScreen(iId);
        FeWindow* psCaption = NewWindow(ps, 300);
        m_psName = NewText(psCaption, 308, "");
        FeWindow* psRows = NewWindow(ps, 310);
        m_apsRows.clear();
        // The rows have ids 309 to 317. A null entry is kept for the missing 311, so that an index
        // in m_apsRows still equals k. The "?" shows later whether a row was written at all.
        for (int k = 0; k < 9; ++k)
            m_apsRows.push_back(k == 2 ? nullptr : NewText(psRows, static_cast<uint16_t>(309 + k), "?"));
        MakeCurrent(ps, psRows, nullptr);
        return ps;
    }
    // The editor's list only points into m_asItems, so the vector must stay unchanged while the
    // list is in use. An empty list gets a null item pointer, and the index is taken as given,
    // even outside the count.
    void UseList(std::vector<S_PlayerEditorSound> as, int iCurrent)
    {
        m_asItems = std::move(as);
        S_PlayerEditorSoundList* ps = PlayerEditorGetSoundList();
        ps->iCount = static_cast<int32_t>(m_asItems.size());
        ps->iCurrent = iCurrent;
        ps->psItems = m_asItems.empty() ? nullptr : m_asItems.data();
    }
    // A missing row is returned as "-", which keeps the positions of the others and differs from a
    // row with an empty caption.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> as;
        for (FeButton* ps : m_apsRows)
            as.emplace_back(ps != nullptr ? Text(ps) : "-");
        return as;
    }

    FeButton* m_psName = nullptr;
    std::vector<FeButton*> m_apsRows;
    std::vector<S_PlayerEditorSound> m_asItems;
};

TEST_F(SoundPageTest, TheRowsShowTheItemsAroundTheCurrentOne)
{
    MakePage(206);
    UseList({{0x10007, "item0"}, {0x20008, "item1"}, {9, "item2"}}, 0);
    OnPeSoundUp(nullptr);
    EXPECT_EQ(PlayerEditorGetSoundList()->iCurrent, 2);
    // Row 311 (k = 2) is missing and skipped.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"item1", "item2", "-", "item1", "item2", "item0", "item1", "item2",
                                                "item0"}));
    EXPECT_EQ(PlayerEditorGetPlayer()->m_usKept2, 9);
    OnPeSoundDown(nullptr);
    EXPECT_EQ(PlayerEditorGetSoundList()->iCurrent, 0);
    EXPECT_EQ(PlayerEditorGetPlayer()->m_usKept2, 7);   // the sound id's low 16 bits
    // Three more steps go round the three items by way of 1 and 2 and end at 0 again.
    OnPeSoundDown(nullptr);
    OnPeSoundDown(nullptr);
    OnPeSoundDown(nullptr);
    EXPECT_EQ(PlayerEditorGetSoundList()->iCurrent, 0);
}

TEST_F(SoundPageTest, EnteringThePageFindsThePlayersSound)
{
    FeScreen* ps = MakePage(206);
    UseList({{5, "five"}, {6, "six"}, {0x10007, "seven"}, {8, "eight"}}, 0);
    snprintf(PlayerEditorGetPlayer()->m_szName, kPlayerNameSize, "%s", "m.lee");
    // The player keeps just the low 16 bits of a sound id, so 7 has to be matched with 0x10007,
    // the item at index 2.
    PlayerEditorGetPlayer()->m_usKept2 = 7;
    OnPeSetNameTransition8(ps);
    EXPECT_STREQ(Text(m_psName), "m.lee");
    EXPECT_EQ(PlayerEditorGetSoundList()->iCurrent, 2);
    EXPECT_STREQ(Text(m_apsRows[4]), "seven");
    // No match keeps the index (the step back moves it one); no sound starts at item 0.
    PlayerEditorGetPlayer()->m_usKept2 = 99;
    OnPeSoundTransitionIn(nullptr);
    EXPECT_EQ(PlayerEditorGetSoundList()->iCurrent, 1);
    PlayerEditorGetPlayer()->m_usKept2 = 0;
    // Entering the page is enough to change the record: a player without a sound is given item 0's
    // id, 5.
    OnPeSoundTransitionIn(nullptr);
    EXPECT_EQ(PlayerEditorGetSoundList()->iCurrent, 0);
    EXPECT_EQ(PlayerEditorGetPlayer()->m_usKept2, 5);
}

TEST_F(SoundPageTest, OnTheTraitsAndSkillsPagesOnlyTheNameChanges)
{
    UseList({{5, "five"}, {6, "six"}}, 1);
    snprintf(PlayerEditorGetPlayer()->m_szName, kPlayerNameSize, "%s", "m.lee");
    // The same handler serves these pages, but the sound part must not run. If it did, the stored
    // 0 would move the index to 0 and store 5.
    for (int iPage : {201, 204}) {
        FeScreen* ps = MakePage(iPage);
        EXPECT_EQ(OnPeSetNameTransition8(ps), FE_HANDLED);
        EXPECT_STREQ(Text(m_psName), "m.lee");
        EXPECT_STREQ(Text(m_apsRows[0]), "?");
        EXPECT_EQ(PlayerEditorGetSoundList()->iCurrent, 1);
        EXPECT_EQ(PlayerEditorGetPlayer()->m_usKept2, 0);
    }
    FeButtonSetText(m_psName, "");
    EXPECT_EQ(OnPeSetNameTransition8(nullptr), FE_HANDLED);
    EXPECT_STREQ(Text(m_psName), "");
}

TEST_F(SoundPageTest, AssigningPlaysAndLogsTheCurrentName)
{
    MakePage(206);
    UseList({{5, "five"}, {-3000, "negative"}, {0x7FFFFFFF, "huge"}}, 0);
    Logged("");
    OnPeAssignSoundX(nullptr);
    EXPECT_EQ(PlayerEditorGetPlayer()->m_usKept2, 5);
    EXPECT_EQ(Logged("AssignedSound : 0005\tfive"), 1);
    // Numbers that name no recorded name are stored but not played.
    for (int i : {1, 2}) {
        // The index is set directly, because stepping with the handlers would itself store a sound
        // id.
        PlayerEditorGetSoundList()->iCurrent = i;
        OnPeAssignSoundX(nullptr);
        EXPECT_EQ(Logged("AssignedSound : "), 1);
    }
    // The last item's id, 0x7FFFFFFF, is cut to its low 16 bits, which are all ones.
    EXPECT_EQ(PlayerEditorGetPlayer()->m_usKept2, 0xFFFF);
}

TEST_F(SoundPageTest, AnEmptyListReadsNoItem)
{
    FeScreen* ps = MakePage(206);
    // The item pointer is null and the index 7 names nothing, so reading an item here would fail.
    // The present rows are blanked instead, the stored 12 stays and no assignment is logged.
    UseList({}, 7);
    PlayerEditorGetPlayer()->m_usKept2 = 12;
    Logged("");
    OnPeSetNameTransition8(ps);
    EXPECT_EQ(PlayerEditorGetSoundList()->iCurrent, 1);
    OnPeSoundUp(nullptr);
    OnPeSoundDown(nullptr);
    OnPeAssignSoundX(nullptr);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", "-", "", "", "", "", "", ""}));
    EXPECT_EQ(PlayerEditorGetPlayer()->m_usKept2, 12);
    EXPECT_EQ(Logged("AssignedSound"), 0);
}

// ---------------------------------------------------------------------------------------
// Leaving the editor

TEST_F(EditorTest, TriangleAsksAndOnlyYesLeavesForTheRosterMenu)
{
    FeScreen* ps = MakePersonalPage();
    // The screen to switch to has to exist before the answer "yes" can lead there.
    NewScreen(kRosterMenuScreen);
    FeToggleButtonSelect(m_psFace, "face 03");
    OnPeR1SetFace(m_psFace);
    const std::vector<uint8_t> aEdited = Bytes(PlayerEditorGetPlayer());
    // A part of the text is enough to select the reply. Answer 2 keeps the page, its captions and
    // the edited record as they are.
    Replies()["are you finished"] = 2;
    EXPECT_EQ(OnTriangleFromPlayerEditorScreens(nullptr), FE_HANDLED);
    EXPECT_EQ(BoxesSeen(), std::vector<std::string>{"are you finished editing the current player?  player cannot be "
                                                     "changed further after selecting yes."});
    EXPECT_EQ(Current(), kRosterEditorScreen);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, ps);
    EXPECT_STREQ(Text(m_psFace), "face 04");
    EXPECT_EQ(Bytes(PlayerEditorGetPlayer()), aEdited);
    // Overwrites the reply under the same key, so the next box gets 1 and the editor is left. The
    // record must be the same afterwards, as leaving neither resets nor alters the edits.
    Replies()["are you finished"] = 1;
    OnTriangleFromPlayerEditorScreens(nullptr);
    EXPECT_EQ(Current(), kRosterMenuScreen);
    EXPECT_EQ(Bytes(PlayerEditorGetPlayer()), aEdited);
}

}  // namespace
