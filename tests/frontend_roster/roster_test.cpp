// Roster management and the player editor's roles, ratings and skills pages, on screens made
// in memory with the ids the layouts give them, over the database's own tables (emptied for
// each case). Message boxes run their frames through this file's stand-ins of the front
// end's frame: each box is answered with the reply scripted for its text (1, the first
// choice, when none is) and its text is read from the log.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/roster/roster.h"
#include "lib/match/database/database.h"
#include "lib/system/game/game.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"
#include "tests/frontend_roster/box_replies.h"

using namespace playerfield;

namespace {

// Nations and teams are numbered apart: Bangladesh is nation 2 but team 1, so neither number can
// stand in for the other.
constexpr int kNationAus = 1;
constexpr int kNationBan = 2;
constexpr int kTeamBangladesh = 1;
constexpr int kTeamClub = 22;   // a domestic side: any nation may join it

// The records in use (a free record's bytes are whatever was last there) and every team
// list.
std::vector<uint8_t> DatabaseBytes(void)
{
    // Cases take this snapshot before and after an action and compare the two, so it has to give
    // the same bytes for the same contents.
    std::vector<uint8_t> a;
    for (int i = 0; i < kPlayerDbCount; ++i) {
        const CRICKETPLAYER* p = &PlayerDbReadTable()[i];
        // Id 0 marks a free record. Skipping those lets an add followed by a delete compare equal
        // even if the freed record keeps old bytes. The used records go in table order, and each
        // is compared whole.
        if (p->m_usId != 0)
            a.insert(a.end(), reinterpret_cast<const uint8_t*>(p), reinterpret_cast<const uint8_t*>(p + 1));
    }
    // The team lists go in raw and whole, empty places included, so a changed lineup or captain
    // shows as well as a changed squad.
    const uint8_t* q = reinterpret_cast<const uint8_t*>(TeamListGetTable());
    a.insert(a.end(), q, q + sizeof(CRICKETTEAMLIST) * kTeamCount);
    return a;
}

// Returns a copy of the squad, so a caller can walk it while a handler rewrites the team's own
// list. The team must exist, since the pointer is not checked.
std::vector<uint16_t> Squad(int iTeam)
{
    const CRICKETTEAMLIST* p = TeamListGetById(iTeam);
    return std::vector<uint16_t>(p->m_ausSquad, p->m_ausSquad + kSquadSize);
}

// Gives each case an empty database, empty team lists and a zeroed edited player, and builds the
// screens the handlers look up by id. PrepareAdd, Replace and Delete drive whole operations
// through the real handlers. Replies() holds the scripted answers and BoxesSeen() the texts of the
// boxes shown, so a case can check both what was asked and what was changed.
class RosterTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        // A fatal assertion in the base only returns from the base's own SetUp, so the failure has
        // to be asked for here before anything is built on it.
        if (HasFatalFailure())
            return;
        // The replies and the seen boxes live outside the fixture object, so what an earlier case
        // left has to be cleared.
        Replies().clear();
        BoxesSeen().clear();
        PlayerDbClear();
        TeamListResetAll();
        m_psSavedEngine = theGame()->Engine;
        theGame()->Engine = nullptr;  // no preview
        // The edited player belongs to the editor and outlives a case. From all zeros, the values
        // the cases expect after a few steps are exact.
        memset(PlayerEditorGetPlayer(), 0, sizeof(CRICKETPLAYER));
        UserClearCurrent();
    }
    void TearDown() override
    {
        // The engine pointer was only set aside, so it goes back before the rest is taken down.
        // The tables are emptied again so that no player made here stays behind.
        theGame()->Engine = m_psSavedEngine;
        PlayerDbClear();
        TeamListResetAll();
        FeScreenFixture::TearDown();
    }

    // Builds an enabled slider of the given id, value and limits in the window. The value and the
    // limits are kept in 16 bits, so they must fit there.
    FeButton* NewSlider(FeWindow* psWindow, int iId, int iValue, int iMin = 0, int iMax = 100)
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        // The memory comes raw from RwMalloc, so the initialiser has to run before any field is
        // set.
        FeSliderInit(ps);
        ps->sSlider.iId = iId;
        ps->sSlider.sValue = static_cast<int16_t>(iValue);
        ps->sSlider.sMax = static_cast<int16_t>(iMax);
        // The minimum is packed into the flags word. The cast to 16 bits unsigned keeps a negative
        // minimum from spreading its sign over the higher bits, and the mask keeps it in its own
        // field. The bits are only OR-ed in, so this counts on the initialiser leaving the field
        // at zero.
        ps->sSlider.uFlags |= FESF_ENABLED | ((static_cast<uint32_t>(static_cast<uint16_t>(iMin)) << FESF_FIELD_SHIFT) &
                                              FESF_MIN_MASK);
        Add(psWindow, ps);
        return ps;
    }
    // Adds a list whose height is exactly the visible lines: 20 by 15 gives 300 for a squad list,
    // 76 by 3 gives 228 for the grid. The scroll arrow cases depend on these counts.
    FeListControl* NewScreenList(FeScreen* psScreen, int iColumns, int iLineHeight, int iVisibleLines)
    {
        FeListControl* ps = FeListControlCreate(0, 0, 600, iLineHeight * iVisibleLines, iColumns);
        ps->miLineHeight = iLineHeight;
        std::vector<int32_t> ai;
        for (int i = 0; i < iColumns; ++i)
            ai.push_back(60 * i);
        // Columns start 60 apart, so three of them stand at 0, 60 and 120.
        FeListControlSetColumns(ps, ai.data(), iColumns);
        FeScreenAddListControl(psScreen, ps);
        return ps;
    }
    // Writes the root's pointer directly, so no entry handler runs by itself. A case that needs
    // one, such as the grid being filled, calls it after this.
    void MakeCurrent(FeScreen* ps)
    {
        FeGetRoot()->mpCurrentScreen = ps;
        // A window already current is kept. Only a screen without one gets its first window.
        if (ps->pCurrentWindow == nullptr && ps->pWindows != nullptr)
            ps->pCurrentWindow = static_cast<FeWindow*>(FeListGetNthItem(ps->pWindows, 0));
    }

    // A screen of the add or copy kind: the squad list, the grid, window 0 with the team name
    // and the four arrows, the nine highlight frames.
    FeScreen* MakeListScreen(int iId, bool bGrid)
    {
        FeScreen* ps = NewScreen(iId);
        FeWindow* psWindow = NewWindow(ps, 0);
        // Control 1 takes the team name. 20 and 19 are the grid's up and down arrows, 31 and 30
        // those of the squad list.
        for (int i : {1, 19, 20, 30, 31})
            NewText(psWindow, static_cast<uint16_t>(i), "x");
        // The frames follow the visible cells row by row: the frame's id is 10 + 3 * row + column,
        // so the middle cell has 14.
        for (int i = 10; i <= 18; ++i)
            NewWindow(ps, i);
        // The squad list has to be added first: it is then the screen's pListControls, and the
        // grid is found as its pNextList.
        NewScreenList(ps, 3, 20, 15);
        if (bGrid)
            NewScreenList(ps, 3, 76, 3);
        return ps;
    }
    // The bowling page: the rows' labels, sliders and captions, and control 605.
    FeScreen* MakeBowlingPage(void)
    {
        FeScreen* ps = NewScreen(202);
        FeWindow* psWindow = NewWindow(ps, 600);
        NewText(psWindow, 605, "name");
        // Fifteen rows, five ids apart. The label is one below its slider and the caption two
        // above, so slider 636 goes with label 635 and caption 638.
        for (int iSlider = 611; iSlider <= 681; iSlider += 5) {
            NewText(psWindow, static_cast<uint16_t>(iSlider - 1), "label");
            NewSlider(psWindow, iSlider, 50);
            NewText(psWindow, static_cast<uint16_t>(iSlider + 2), "50");
        }
        return ps;
    }
    // The roles page with the layouts' choices.
    FeScreen* MakeRolesPage(void)
    {
        FeScreen* ps = NewScreen(199);
        FeWindow* psWindow = NewWindow(ps, 700);
        NewToggle(psWindow, 716, "opener|middle order|lower order|tailender");
        NewToggle(psWindow, 721, "aggressive|moderate|defensive");
        NewToggle(psWindow, 726, "right|left");
        // The order of the captions matters, because the handlers step through it and wrap at the
        // ends. In the style case "leg spin" gives type 0, "off spin" 1 and "right fast" 9.
        NewToggle(psWindow, 736,
                  "leg spin|off spin|slow left arm|chinaman|left med|left med fast|left fast|right med|right med "
                  "fast|right fast");
        NewToggle(psWindow, 741, "aggressive|moderate|defensive");
        NewToggle(psWindow, 746, "right|left");
        NewToggle(psWindow, 771, "right|left");
        NewToggle(psWindow, 756, "general|wicket keeper|slips|covers|outfielder|gully|close in|square leg");
        // The ninth caption exists only here. It stands for a choice that the field has no value
        // for, which the role case uses to see that the record is left alone.
        NewToggle(psWindow, 761, "general|wicket keeper|slips|covers|outfielder|gully|close in|square leg|nowhere");
        return ps;
    }
    static FeButton* Control(int iScreen, int iWindow, int iId) { return FeGetScreenButton(iScreen, iWindow, iId); }

    // A database player of that id and nation in the team's squad place.
    static void AddPlayer(int iId, uint32_t uNation, int iTeam, int iPlace, const char* pszName = nullptr)
    {
        CRICKETPLAYER s;
        memset(&s, 0, sizeof(s));
        s.m_usId = static_cast<uint16_t>(iId);
        s.m_uNation = uNation;
        // The string built for a missing name is a temporary. It lives until the end of this whole
        // statement, so its characters are still there while snprintf copies them. Id 602 is named
        // "P.602".
        snprintf(s.m_szName, sizeof(s.m_szName), "%s", pszName != nullptr ? pszName : ("P." + std::to_string(iId)).c_str());
        PlayerDbStore(iId, &s);
        if (iTeam >= 0)
            TeamListGetById(iTeam)->m_ausSquad[iPlace] = static_cast<uint16_t>(iId);
    }
    // The list's line whose value is the id, made the cursor's; false when none.
    static bool PointAt(FeListControl* psList, int iId)
    {
        // Looks the line up by the id stored as its value and not by its position, because the
        // list leaves out empty places and a line number need not be a squad place.
        for (uint32_t i = 0; i < psList->uLineCount; ++i) {
            if (FeListControlGetLineValue(psList, 0, static_cast<int>(i)) == iId) {
                // The list is also made the active one, as it would be when a person had come to
                // it from the grid. When the id is not found, neither the cursor nor the active
                // mark is touched.
                psList->iActive = 1;
                FeListControlSetCursor(psList, 0, static_cast<int>(i));
                return true;
            }
        }
        return false;
    }
    // Hands over the box texts and empties the log in one swap, so each check sees just the boxes
    // shown since the one before.
    std::vector<std::string> TakeBoxes()
    {
        std::vector<std::string> as;
        as.swap(BoxesSeen());
        return as;
    }
    int Current() const { return FeGetRoot()->mpCurrentScreen != nullptr ? FeGetRoot()->mpCurrentScreen->usId : -1; }

    // The edited player as a new Australian, and the add screen's squad of the team listed.
    FeListControl* PrepareAdd(int iTeam)
    {
        // The editor's fresh player comes first and the nation after it, or the new player would
        // overwrite the nation.
        PlayerEditorNewPlayer();
        PlayerEditorGetPlayer()->m_uNation = kNationAus;
        // The screens are made once in a case and used again, as Replace may run many times. The
        // menu screen is made with them because an accepted replacement ends there.
        if (m_psAdd == nullptr) {
            m_psAdd = MakeListScreen(kRosterAddScreen, true);
            NewScreen(kRosterMenuScreen);
        }
        MakeCurrent(m_psAdd);
        // The team is chosen directly, without the grid and its nationality question. The squad is
        // then listed for that same team, so the chosen team and the lines agree.
        RosterSetChosenTeam(iTeam);
        FeListControl* psPlayers = m_psAdd->pListControls;
        RosterFillTeamPlayerList(psPlayers, iTeam);
        return psPlayers;
    }
    // Replaces the player by a new created one in the team: the created id, or 0.
    int Replace(int iTeam, int iPlayer)
    {
        // Replaces a player through the add screen's own handler, with the box answered as
        // scripted. The result is read from the edited player, who gets a created player's id only
        // when he was really stored.
        FeListControl* psPlayers = PrepareAdd(iTeam);
        if (!PointAt(psPlayers, iPlayer))
            return 0;
        const int iBefore = PlayerEditorGetPlayer()->m_usId;
        OnRMAddToDatabasePlayerListX(psPlayers);
        const int iAfter = PlayerEditorGetPlayer()->m_usId;
        // Both tests are needed: the id must be new and must be that of a created player. A
        // refusal or a "no" leaves the id as it was and gives 0.
        return iAfter != iBefore && RosterIsCreatedPlayer(iAfter) ? iAfter : 0;
    }
    // Deletes through the delete screen; false when the id has no line there.
    bool Delete(int iId)
    {
        // The screen is made on the first call and kept for the later ones.
        if (m_psDelete == nullptr)
            m_psDelete = MakeListScreen(kRosterDeleteScreen, false);
        MakeCurrent(m_psDelete);
        // The entry handler fills the list anew each time, so it shows the created players as they
        // are now and not those of an earlier deletion.
        OnRMDeletePlayerTransitionIn(nullptr);
        if (!PointAt(m_psDelete->pListControls, iId))
            return false;
        OnRMDeletePlayerX(m_psDelete->pListControls);
        // True says that the line was found and the handler ran. Whether the player is gone
        // depends on the reply given to the box.
        return true;
    }

    S_GameEngine* m_psSavedEngine = nullptr;
    FeScreen* m_psAdd = nullptr;
    FeScreen* m_psDelete = nullptr;
};

// ---------------------------------------------------------------------------------------
// The roles page

TEST_F(RosterTest, BowlingStylesSetTheTypeAndTheLeftArmTogether)
{
    MakeCurrent(MakeRolesPage());
    // The bowling page is made but not current. It has to exist because the style handlers enable
    // and disable its rows, which the last checks look at.
    MakeBowlingPage();
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    struct STEP {
        int (*pfn)(void*);
        const char* pszChoice;
        uint32_t uType;
        uint32_t uLeftArm;
    };
    // The toggle starts on "leg spin". R1 moves forward through the captions and L1 back, and each
    // step starts where the last one ended. The third L1 returns to "leg spin", and the next wraps
    // round to the last caption, "right fast".
    const STEP asSteps[] = {
        {OnPeR1CLBowlStyle, "off spin", 1, 0},       {OnPeR1CLBowlStyle, "slow left arm", 2, 1},
        {OnPeR1CLBowlStyle, "chinaman", 3, 1},       {OnPeL1CLBowlStyle, "slow left arm", 2, 1},
        {OnPeL1CLBowlStyle, "off spin", 1, 0},       {OnPeL1CLBowlStyle, "leg spin", 0, 0},
        {OnPeL1CLBowlStyle, "right fast", 9, 0},     {OnPeL1CLBowlStyle, "right med fast", 8, 0},
    };
    // Starting with the left arm set makes the first step prove something: "off spin" must clear
    // the bit, not merely leave it at 0.
    PlayerFieldSet(p, kLeftArmBowler, 1);
    for (const STEP& s : asSteps) {
        s.pfn(nullptr);
        EXPECT_STREQ(FeButtonGetText(Control(199, 700, 736)), s.pszChoice);
        EXPECT_EQ(PlayerFieldGet(p, kBowlerType), s.uType) << s.pszChoice;
        EXPECT_EQ(PlayerFieldGet(p, kLeftArmBowler), s.uLeftArm) << s.pszChoice;
    }
    // The bowling page follows the style: right med fast is pace.
    EXPECT_NE(FeButtonIsEnabled(Control(202, 600, 636)), 0);
    // Slider 651 is one of the spin rows, so it is off while 636, a pace row, is on.
    EXPECT_EQ(FeButtonIsEnabled(Control(202, 600, 651)), 0);
}

TEST_F(RosterTest, RoleTogglesWriteTheirFieldsAtOnceAndLeaveTheRestOfTheWord)
{
    MakeCurrent(MakeRolesPage());
    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    // No toggle of the table writes these two fields. They are given values so that a write
    // reaching beyond its own bits would be noticed.
    PlayerFieldSet(p, kStar, 1);
    PlayerFieldSet(p, kRunningSpeed, 33);
    struct STEP {
        int (*pfn)(void*);
        PLAYERFIELD sField;
        uint32_t uValue;
    };
    // The steps build on each other. The batting position goes from 0 to 1, back to 0 and then
    // wraps to 3, the last of its four choices. The first fielding position does the same over
    // eight choices and ends at 7.
    const STEP asSteps[] = {
        {OnPeR1CLBatPos, kBatPositionClass, 1},  {OnPeL1CLBatPos, kBatPositionClass, 0},
        {OnPeL1CLBatPos, kBatPositionClass, 3},  {OnPeR1CLBatStyle, kBatMentality, 1},
        {OnPeR1CLBatHand, kLeftHandBat, 1},      {OnPeR1CLBowlMent, kBowlMentality, 1},
        {OnPeL1CLBowlHand, kLeftArmBowler, 1},   {OnPeR1CLFieldHand, kLeftHandThrow, 1},
        {OnPeR1CLField1Pos, kFieldPos1, 1},      {OnPeL1CLField1Pos, kFieldPos1, 0},
        {OnPeL1CLField1Pos, kFieldPos1, 7},      {OnPeR1CLField2Pos, kFieldPos2, 1},
        {OnPeL1CLFieldHand, kLeftHandThrow, 0},  {OnPeL1CLBowlHand, kLeftArmBowler, 0},
    };
    for (const STEP& s : asSteps) {
        s.pfn(nullptr);
        EXPECT_EQ(PlayerFieldGet(p, s.sField), s.uValue) << s.sField.usOffset << ":" << int(s.sField.ucShift);
    }
    EXPECT_EQ(PlayerFieldGet(p, kStar), 1u);
    EXPECT_EQ(PlayerFieldGet(p, kRunningSpeed), 33u);
    // By now the throwing hand has been set and put back to 0 while the batting hand was set once.
    // Had the two shared a bit, this would read 0.
    EXPECT_EQ(PlayerFieldGet(p, kLeftHandBat), 1u) << "the fielding hand is bit 10, not the batting hand";

    // A choice that names none of the captions leaves the record: "nowhere" after "square leg".
    for (int i = 0; i < 6; ++i)
        OnPeR1CLField2Pos(nullptr);
    // The second position stood at 1 after the table, so six more steps bring it to 7, "square
    // leg", the last choice the field can hold.
    EXPECT_EQ(PlayerFieldGet(p, kFieldPos2), 7u);
    // The whole record is kept, so the next step is checked for touching anything at all and not
    // only the fielding position.
    const CRICKETPLAYER sBefore = *p;
    OnPeR1CLField2Pos(nullptr);
    EXPECT_STREQ(FeButtonGetText(Control(199, 700, 761)), "nowhere");
    EXPECT_EQ(memcmp(&sBefore, p, sizeof(sBefore)), 0);

    // The bowling hand's R1 name is the empty handler; without the page nothing happens.
    EXPECT_EQ(FeFindHandlerByName("OnPeR1CLBowlHand")->pfnHandler, FeNullHandler);
    // With no current screen the handler cannot find its toggle. It must still report the press as
    // handled and leave the record alone.
    FeGetRoot()->mpCurrentScreen = nullptr;
    EXPECT_EQ(OnPeR1CLBatPos(nullptr), FE_HANDLED);
    EXPECT_EQ(memcmp(&sBefore, p, sizeof(sBefore)), 0);
}

TEST_F(RosterTest, TheBowlingTypeEnablesItsRowsOfTheBowlingPage)
{
    FeScreen* psPage = MakeBowlingPage();
    const int aiRows[] = {636, 641, 646, 651, 656, 661, 666, 671, 676};
    const std::set<int> aiSpin = {651, 656, 661};
    // The wrist spin types, 0 and 3, have row 666 on top of the three rows of the other spin
    // types.
    const std::set<int> aiWrist = {651, 656, 661, 666};
    const std::set<int> aiPace = {636, 641, 646, 671, 676};
    // The styles give types 0 to 9. The loop goes on to 15 to show that a type without a style
    // turns all nine rows off.
    for (uint32_t uType = 0; uType < 16; ++uType) {
        PlayerFieldSet(PlayerEditorGetPlayer(), kBowlerType, uType);
        PlayerEditorEnableSkillButtons();
        // The order of the tests matters: 0 and 3 are taken first, so "up to 2" is left with 1 and
        // 2 and "up to 9" with 4 to 9. The last choice is a temporary, which makes the result a
        // copy that the reference keeps alive for the rest of the loop body.
        const std::set<int>& ai = uType == 0 || uType == 3 ? aiWrist
                                  : uType <= 2             ? aiSpin
                                  : uType <= 9             ? aiPace
                                                           : std::set<int>();
        for (int iSlider : aiRows)
            for (int iId : {iSlider - 1, iSlider, iSlider + 2})
                EXPECT_EQ(FeButtonIsEnabled(Control(202, 600, iId)) != 0, ai.count(iSlider) == 1)
                    << "type " << uType << ", control " << iId;
        // These six rows apply to every type, so they are checked on each pass, also after a type
        // that disabled all the others.
        for (int iId : {611, 616, 621, 626, 631, 681})
            EXPECT_NE(FeButtonIsEnabled(Control(202, 600, iId)), 0) << "never disabled: " << iId;
    }
    // Control 605 is none of the rows that are switched, so the focus is not left on a row that
    // has just been disabled.
    EXPECT_EQ(psPage->pFocusedButton, Control(202, 600, 605));
}

// ---------------------------------------------------------------------------------------
// Spinners and flags

TEST_F(RosterTest, SpinnersStepTheirSliderWithinItsLimitsAndShowIt)
{
    FeScreen* ps = NewScreen(200);
    FeWindow* psWindow = NewWindow(ps, 500);
    FeButton* psSkill = NewSlider(psWindow, 511, 50);
    NewText(psWindow, 513, "50");
    // Starts one below its maximum and has a minimum other than 0, so both ends are reached in a
    // few steps and the minimum must come from the slider itself.
    FeButton* psConcentration = NewSlider(psWindow, 516, 99, 10, 100);
    NewText(psWindow, 518, "99");
    MakeCurrent(ps);
    const CRICKETPLAYER sBefore = *PlayerEditorGetPlayer();

    // The mark is cleared first, so finding it afterwards shows that the handler set it.
    psSkill->sSlider.uFlags &= ~FESF_DIRTY;
    // The batting skill runs the other way round from the other spinners: R1 takes 50 to 49, and
    // the two L1 presses below bring it to 51.
    OnPeR1CLBSkill(nullptr);
    EXPECT_EQ(psSkill->sSlider.sValue, 49) << "R1 lowers the batting skill";
    EXPECT_NE(psSkill->sSlider.uFlags & FESF_DIRTY, 0u);
    EXPECT_STREQ(FeButtonGetText(Control(200, 500, 513)), "49");
    OnPeL1CLBSkill(nullptr);
    OnPeL1CLBSkill(nullptr);
    EXPECT_EQ(psSkill->sSlider.sValue, 51) << "L1 raises it";

    // The first press goes from 99 to 100 and the second is held at the maximum.
    OnPeR1CLBConcen(nullptr);
    OnPeR1CLBConcen(nullptr);
    EXPECT_EQ(psConcentration->sSlider.sValue, 100) << "R1 raises the others, up to the slider's maximum";
    EXPECT_STREQ(FeButtonGetText(Control(200, 500, 518)), "100");
    // The value cannot move any more, so only a caption known to be wrong can show that the
    // handler still writes the text.
    FeButtonSetText(Control(200, 500, 518), "stale");
    OnPeR1CLBConcen(nullptr);
    EXPECT_STREQ(FeButtonGetText(Control(200, 500, 518)), "100") << "at the limit the caption is rewritten";
    // Set by hand to one above the minimum: the first L1 reaches 10 and the second is held there.
    psConcentration->sSlider.sValue = 11;
    OnPeL1CLBConcen(nullptr);
    OnPeL1CLBConcen(nullptr);
    EXPECT_EQ(psConcentration->sSlider.sValue, 10) << "down to the slider's own minimum";
    EXPECT_EQ(memcmp(&sBefore, PlayerEditorGetPlayer(), sizeof(sBefore)), 0) << "the record waits for the sync";

    // A spinner of another window or a missing slider does nothing.
    OnPeR1CLBoSB(nullptr);
    // Window 400 does not exist yet, so this first call finds no slider. The same handler is
    // called again once the window is there.
    OnPeR1Over(nullptr);
    FeWindow* ps400 = NewWindow(ps, 400);
    FeButton* psOvers = NewSlider(ps400, 71, 0);
    // One step up and two down from 0. Without the lower limit the value would end at -1.
    OnPeR1Over(nullptr);
    OnPeL1Over(nullptr);
    OnPeL1Over(nullptr);
    EXPECT_EQ(psOvers->sSlider.sValue, 0);
}

TEST_F(RosterTest, FlagTogglesFlipAndTheSyncCopiesThemIntoTheirWords)
{
    // Window 300 of both pages, every control of the flag table.
    const int aiControls[] = {312, 317, 322, 327, 332, 337, 342, 347, 352, 357, 362,
                              367, 372, 377, 382, 387, 392, 397, 402, 407, 412, 417};
    // Both pages use window 300 and the same control ids, so only the screen id tells a trait from
    // a skill.
    FeScreen* psTraits = NewScreen(201);
    FeScreen* psSkills = NewScreen(204);
    for (FeScreen* ps : {psTraits, psSkills}) {
        FeWindow* psWindow = NewWindow(ps, 300);
        for (int iId : aiControls) {
            FeButton* psToggle = NewToggle(psWindow, static_cast<uint16_t>(iId), "A| ");
            // Every toggle starts on the blank caption, so one press must bring it to "A".
            FeToggleButtonSelect(psToggle, " ");
        }
    }
    // The order is that of aiControls: handler i must turn control i. A new handler has to be put
    // at the same place in both lists.
    int (*const apfn[])(void*) = {
        OnPeCLBt2BatWeak,     OnPeCLBt2BatSweep,   OnPeCLBt2BatConcen,   OnPeCLBt2BatGoog,     OnPeCLBt2BatHookA,
        OnPeCLBt2BatYork,     OnPeCLBt2ShortBowl,  OnPeCLBt2OffOffS,     OnPeCLBt2FavShot,     OnPeCLBt2SquareDrive,
        OnPeCLBt2SquareCut,   OnPeCLBt2CoverDrive1, OnPeCLBt2CoverDrive2, OnPeCLBt2StDrive1,   OnPeCLBt2StDrive2,
        OnPeCLBt2OnDrive1,    OnPeCLBt2OnDrive2,   OnPeCLBt2OnLegGlance, OnPeCLBt2OnHipGlance, OnPeCLBt2OnSweep,
        OnPeCLBt2OnHook,      OnPeCLBt2OnPull};
    // Each handler flips its own control; the skill names are the same handlers.
    std::mt19937 sRandom(7);
    for (FeScreen* ps : {psTraits, psSkills}) {
        MakeCurrent(ps);
        for (size_t i = 0; i < 22; ++i) {
            // About half of the controls are left off. The seed is fixed and the generator is
            // defined by the standard, so each run leaves out the same ones.
            if (sRandom() % 2 == 0)
                continue;
            apfn[i](nullptr);
            EXPECT_STREQ(FeButtonGetText(Control(ps->usId, 300, aiControls[i])), "A");
        }
    }
    EXPECT_EQ(FeFindHandlerByName("OnPeCLSkillBreaker")->pfnHandler, FeFindHandlerByName("OnPeCLBt2FavShot")->pfnHandler);
    // The flag handlers act on the current page. The traits page is made current again for the
    // last part of the case, which turns a control there.
    MakeCurrent(psTraits);

    CRICKETPLAYER* p = PlayerEditorGetPlayer();
    // The bits outside the flags are set and the flags' own bits are clear. The sync must turn on
    // the chosen flags without losing any of the rest: the flags take bits 0 to 7 of the first
    // word and 0 to 12 of the second.
    p->m_uTraitsA = 0xFFFFFF00u;
    p->m_uTraitsB = 0xFFFF0000u;
    p->m_uSpecial = 0;
    // One sync reads both pages, the traits into the two words and the skills into m_uSpecial,
    // though only one of the pages is current.
    PlayerEditorSyncPlayerWithScreen();
    // The bits the flags stand for, as the record's owner numbers them.
    struct FLAG {
        int iControl;
        int iTraitWord;  // 188 or 192, 0 none
        int iTraitBit;
        int iSkillBit;   // -1 none
    };
    // The bits do not follow the order of the controls, so each pair is spelled out. Control 357,
    // for example, is bit 0 of m_uTraitsB on the traits page and bit 10 of m_uSpecial on the
    // skills page.
    const FLAG asFlags[] = {{312, 188, 6, 0},   {317, 188, 1, 1},   {322, 188, 4, 2},   {327, 188, 0, 3},
                            {332, 188, 3, 4},   {337, 188, 5, 5},   {342, 188, 2, 6},   {347, 188, 7, -1},
                            {352, 0, 0, 7},     {357, 192, 0, 10},  {362, 192, 6, 9},   {367, 192, 1, 11},
                            {372, 192, 7, 8},   {377, 192, 2, -1},  {382, 192, 8, 12},  {387, 192, 3, 14},
                            {392, 192, 9, 15},  {397, 192, 4, 13},  {402, 192, 10, 16}, {407, 192, 5, -1},
                            {412, 192, 11, -1}, {417, 192, 12, -1}};
    for (const FLAG& f : asFlags) {
        const bool bTrait = strcmp(FeButtonGetText(Control(201, 300, f.iControl)), "A") == 0;
        const bool bSkill = strcmp(FeButtonGetText(Control(204, 300, f.iControl)), "A") == 0;
        if (f.iTraitWord == 188) {
            EXPECT_EQ((p->m_uTraitsA >> f.iTraitBit) & 1u, bTrait ? 1u : 0u) << f.iControl;
        }
        if (f.iTraitWord == 192) {
            EXPECT_EQ((p->m_uTraitsB >> f.iTraitBit) & 1u, bTrait ? 1u : 0u) << f.iControl;
        }
        // The test also keeps the shift below from being done with -1, which C++ leaves undefined.
        if (f.iSkillBit >= 0) {
            EXPECT_EQ((p->m_uSpecial >> f.iSkillBit) & 1u, bSkill ? 1u : 0u) << f.iControl;
        }
    }
    EXPECT_EQ(p->m_uTraitsA & 0xFFFFFF00u, 0xFFFFFF00u) << "the other bits of the words stay";
    EXPECT_EQ(p->m_uTraitsB & 0xFFFF0000u, 0xFFFF0000u);
    // Control 352 of the traits page flips but stands for no bit: whatever it shows, the
    // traits words come out the same.
    const uint32_t uA = p->m_uTraitsA, uB = p->m_uTraitsB;
    // Turns control 352 on the traits page. The skills page's 352 does have a bit, which is why
    // only the traits words are compared.
    OnPeCLBt2FavShot(nullptr);
    PlayerEditorSyncPlayerWithScreen();
    EXPECT_EQ(p->m_uTraitsA, uA);
    EXPECT_EQ(p->m_uTraitsB, uB);
}

TEST_F(RosterTest, TheManualFieldingToggleWritesTheProfileBit)
{
    FeScreen* ps = NewScreen(50);
    FeButton* psToggle = NewToggle(NewWindow(ps, 0), 12, "auto|manual");
    // The bit is cleared first, so that the first call has to set it.
    UserGetCurrent()->m_uOptions &= ~USER_OPT_MANUAL_FIELDING;
    FeToggleButtonSelect(psToggle, "manual");
    // The handler copies what the toggle shows into the profile. Here the choice is made by the
    // case, and the handler must not turn it a second time.
    OnToggleTmntManualFielding(psToggle);
    EXPECT_NE(UserGetCurrent()->m_uOptions & USER_OPT_MANUAL_FIELDING, 0u);
    EXPECT_STREQ(FeButtonGetText(psToggle), "manual") << "the toggle is not turned";
    FeToggleButtonSelect(psToggle, "auto");
    OnToggleTmntManualFielding(psToggle);
    EXPECT_EQ(UserGetCurrent()->m_uOptions & USER_OPT_MANUAL_FIELDING, 0u);
    EXPECT_EQ(OnToggleTmntManualFielding(nullptr), FE_HANDLED);
}

TEST_F(RosterTest, ClampingKeepsAValueBetweenZeroAndTheMaximum)
{
    // Each row is the value, the maximum and the result. The last one has a maximum of 0, which
    // leaves 0 as the only possible value.
    const int aai[][3] = {{-5, 10, 0}, {0, 10, 0}, {7, 10, 7}, {10, 10, 10}, {11, 10, 10}, {3, 0, 0}};
    for (const auto& a : aai) {
        int i = a[0];
        PeClampValue(&i, a[1]);
        EXPECT_EQ(i, a[2]) << a[0] << " to " << a[1];
    }
    // A null pointer must be accepted. There is no result to check, only that the call returns.
    PeClampValue(nullptr, 5);
}

// ---------------------------------------------------------------------------------------
// The menu's refusals

TEST_F(RosterTest, WithSixtyCreatedPlayersAddingAndStoringAreRefused)
{
    FeScreen* psEditor = NewScreen(kRosterEditorScreen);
    NewWindow(psEditor, 1);
    MakeListScreen(kRosterAddScreen, true);
    MakeCurrent(psEditor);
    // Ids 2000 to 2059 fill the twenty places of each of the three teams. None has a record in the
    // database, so the count of sixty is taken from the places and not from the players.
    int iId = 2000;
    for (int iTeam : kCreatedPlayerTeamIds)
        for (uint16_t& us : TeamListGetById(iTeam)->m_ausSquad)
            us = static_cast<uint16_t>(iId++);
    const std::vector<uint8_t> aBefore = DatabaseBytes();
    OnRmAddToDatabaseX(nullptr);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"can not add anymore players, please delete a player first and try again."});
    // The refusal leaves the person on the screen he came from, although the add screen exists and
    // could have been opened.
    EXPECT_EQ(Current(), kRosterEditorScreen);
    OnRosterManagementOnAddPlayer(nullptr);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"unable to add the player to the database.  the maximum number "
                                                    "of players have all ready created."});
    EXPECT_EQ(DatabaseBytes(), aBefore);

    // One place free: the add screen.
    TeamListGetById(63)->m_ausSquad[19] = 0;
    OnRmAddToDatabaseX(nullptr);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Current(), kRosterAddScreen);
}

// ---------------------------------------------------------------------------------------
// The grid and the squads

TEST_F(RosterTest, TheGridShowsTheTeamsLogosAndACellPicksItsTeam)
{
    AddPlayer(501, kNationBan, kTeamBangladesh, 0);
    AddPlayer(502, kNationAus, kTeamClub, 3, "Joe SMITH");
    TeamListGetById(kTeamClub)->m_ausSquad[4] = 4444;  // not in the database
    FeScreen* ps = MakeListScreen(kRosterAddScreen, true);
    for (int i = 10; i <= 18; ++i)
        FeFindWindow(ps->pWindows, i)->asColour[0].alpha = 7;
    MakeCurrent(ps);
    PlayerEditorNewPlayer();
    PlayerEditorGetPlayer()->m_uNation = kNationAus;
    // The entry handler fills the grid, gives it the input and sets the frames back. They were
    // given alpha 7 above, so the 128 read below must come from here.
    OnRMAddToDatabaseTranstionIn(nullptr);
    FeListControl* psGrid = ps->pListControls->pNextList;
    // Eighteen lines of three cells hold the 54 teams, 0 to 53.
    ASSERT_EQ(psGrid->uLineCount, 18u);
    EXPECT_EQ(psGrid->iActive, 1);
    for (int i = 10; i <= 18; ++i)
        EXPECT_EQ(FeFindWindow(ps->pWindows, i)->asColour[0].alpha, 128) << i;
    for (int iTeam : {0, 1, 22, 53}) {
        const FeButton* psCell = FeListControlGetCell(psGrid, iTeam % 3, iTeam / 3);
        ASSERT_NE(psCell, nullptr);
        EXPECT_STREQ(psCell->sText.pszTexture, TeamGetById(iTeam)->m_pszLogo) << iTeam;
        EXPECT_EQ(RosterTeamOfLogo(psCell->sText.pszTexture), iTeam);
    }
    // An unknown texture and a null one both give the "no team" value, so a caller has one result
    // to test for.
    EXPECT_EQ(RosterTeamOfLogo("no_such_logo"), kRosterNoTeam);
    EXPECT_EQ(RosterTeamOfLogo(nullptr), kRosterNoTeam);

    // Bangladesh is a national side of another nation: refused, nothing listed.
    FeListControlSetCursor(psGrid, 1, 0);
    OnRMAddToDatabaseTeamListX(psGrid);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"unable to add a player to international team of differing nationality."});
    // The team is noted as chosen even though it is refused, so the chosen team alone does not
    // tell that a squad is listed.
    EXPECT_EQ(RosterGetChosenTeam(), kTeamBangladesh);
    EXPECT_EQ(ps->pListControls->uLineCount, 0u);
    EXPECT_EQ(psGrid->iActive, 1) << "the grid waits again";
    EXPECT_EQ(psGrid->sCursor.iColumn, 1);

    // A domestic side takes anyone: its squad, ids missing from the database left out.
    FeListControlSetCursor(psGrid, 22 % 3, 22 / 3);
    OnRMAddToDatabaseTeamListX(psGrid);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(RosterGetChosenTeam(), kTeamClub);
    // Only player 502 has a line. Id 4444 in the next place has no record and leaves no blank
    // line.
    ASSERT_EQ(ps->pListControls->uLineCount, 1u);
    EXPECT_EQ(FeListControlGetLineValue(ps->pListControls, 0, 0), 502);
    // The name is shown in lower case, and the blank at its end is part of the text.
    EXPECT_EQ(Row(ps->pListControls, 0)[1], "joe smith ");
    // The input goes over to the squad list and the grid gives it up. Just one of the two is
    // active.
    EXPECT_EQ(ps->pListControls->iActive, 1);
    EXPECT_EQ(psGrid->iActive, 0);

    // A cell whose texture names no team picks nothing.
    FeButtonSetTexture(FeListControlGetCell(psGrid, 0, 5), "nothing");
    FeListControlSetCursor(psGrid, 0, 5);
    RosterSetChosenTeam(3);
    OnRMCopyFromDatabaseTeamListX(psGrid);
    EXPECT_EQ(ps->pListControls->uLineCount, 1u) << "the squad listed before stays";
}

TEST_F(RosterTest, TheGridHighlightFollowsTheCursorAndShowsTheTeamName)
{
    FeScreen* ps = MakeListScreen(kRosterCopyScreen, true);
    MakeCurrent(ps);
    OnRMCopyFromDatabaseTranstionIn(nullptr);
    FeListControl* psGrid = ps->pListControls->pNextList;
    FeListControlSetCursor(psGrid, 1, 1);  // team 4, the middle frame (14)
    // The frame under the cursor gets alpha 1 and the highlight colour on its border. Cell (1, 1)
    // is frame 10 + 3 * 1 + 1 = 14.
    OnRMCopyFromDatabaseMouseOver(nullptr);
    EXPECT_EQ(FeFindWindow(ps->pWindows, 14)->asColour[0].alpha, 1);
    const RwRGBA sHighlight = FeGetHighlightColour();
    EXPECT_EQ(memcmp(&FeFindWindow(ps->pWindows, 14)->sBorderColour, &sHighlight, sizeof(RwRGBA)), 0);
    std::string sName = TeamGetById(4)->m_pszName;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may have.
    for (char& c : sName)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(FeButtonGetText(FeGetScreenButton(kRosterCopyScreen, 0, 1)), sName);
    // Frame 10 is made to look highlighted although the cursor is elsewhere. The handler must set
    // it back to 128 and spare frame 14.
    FeFindWindow(ps->pWindows, 10)->asColour[0].alpha = 1;
    OnRMAddToDatabaseMouseOff(nullptr);
    EXPECT_EQ(FeFindWindow(ps->pWindows, 10)->asColour[0].alpha, 128);
    EXPECT_EQ(FeFindWindow(ps->pWindows, 14)->asColour[0].alpha, 1) << "the cursor's own frame stays";

    // Scrolled past the visible cells: no frame changes.
    psGrid->uFirstLine = 5;
    FeListControlSetCursor(psGrid, 0, 2);
    // 9 is neither the highlighted value nor the resting one, so either write would show.
    FeFindWindow(ps->pWindows, 10)->asColour[0].alpha = 9;
    OnRMAddToDatabaseMouseOff(nullptr);
    EXPECT_EQ(FeFindWindow(ps->pWindows, 10)->asColour[0].alpha, 9);
}

// ---------------------------------------------------------------------------------------
// Replacing and deleting

TEST_F(RosterTest, ACreatedPlayerCannotReplaceACreatedPlayer)
{
    for (int k = 0; k < 5; ++k)
        AddPlayer(600 + k, kNationAus, kTeamClub, k);
    // Nothing is scripted, so the question is answered with the first choice. Player 602 has squad
    // place 2, and the created player must get that same place.
    const int iCreated = Replace(kTeamClub, 602);
    ASSERT_NE(iCreated, 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"would you like to replace this player?"});
    EXPECT_EQ(Current(), kRosterMenuScreen);
    EXPECT_EQ(Squad(kTeamClub)[2], iCreated);

    const std::vector<uint8_t> aBefore = DatabaseBytes();
    // The created player now has a line in the squad like anyone else. Choosing it must end in the
    // refusal before the replace question is asked.
    EXPECT_EQ(Replace(kTeamClub, iCreated), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"unable to replace user created players in lineups."});
    FeListControl* psPlayers = m_psAdd->pListControls;
    EXPECT_EQ(psPlayers->iActive, 1);
    EXPECT_EQ(FeListControlGetLineValue(psPlayers, 0, psPlayers->sCursor.iLine), iCreated) << "the cursor stays";
    // Saying no changes nothing either.
    Replies()["replace"] = 2;
    // The second choice is "no". The created player made for this attempt must not be stored, so
    // the edited player's id stays and Replace gives 0.
    EXPECT_EQ(Replace(kTeamClub, 603), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"would you like to replace this player?"});
    EXPECT_EQ(Current(), kRosterAddScreen);
    EXPECT_EQ(DatabaseBytes(), aBefore);
    // Nor does an edited player without a name.
    Replies().clear();
    PrepareAdd(kTeamClub);
    PlayerEditorGetPlayer()->m_szName[0] = '\0';
    PointAt(m_psAdd->pListControls, 603);
    OnRMAddToDatabasePlayerListX(nullptr);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(RosterTest, DeletingAPlacedPlayerGivesHisPlaceBackInEveryList)
{
    AddPlayer(700, kNationAus, kTeamClub, 5);
    AddPlayer(701, kNationAus, kTeamClub, 6);
    // The player is also put in a lineup and made captain, so the replacement and the deletion
    // have more than the squad to keep in step.
    TeamListGetById(kTeamClub)->m_ausOneDayLineup[0][3] = 700;
    TeamListGetById(kTeamClub)->m_usCaptainId = 700;
    const std::vector<uint8_t> aOriginal = DatabaseBytes();
    const int iCreated = Replace(kTeamClub, 700);
    ASSERT_NE(iCreated, 0);
    EXPECT_EQ(Squad(kTeamClub)[5], iCreated);
    EXPECT_EQ(TeamListGetById(kTeamClub)->m_ausOneDayLineup[0][3], iCreated);
    // He plays for a second side too (as a roster file may have it).
    TeamListGetById(3)->m_ausSquad[0] = static_cast<uint16_t>(iCreated);
    // Drops the replace question, so that only the deletion's box is checked below.
    TakeBoxes();

    ASSERT_TRUE(Delete(iCreated));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"are you sure you want to delete this player?"});
    EXPECT_EQ(Squad(kTeamClub)[5], 700);
    EXPECT_EQ(TeamListGetById(kTeamClub)->m_ausOneDayLineup[0][3], 700);
    EXPECT_EQ(TeamListGetById(kTeamClub)->m_usCaptainId, 700);
    // Side 3 never had player 700. The deletion puts the replaced player wherever the created one
    // stands and does not look at where he stood before.
    EXPECT_EQ(Squad(3)[0], 700) << "every list that held him";
    EXPECT_EQ(PlayerDbFindById(iCreated), nullptr) << "his record is cleared";
    EXPECT_FALSE(RosterIsCreatedPlayer(iCreated));
    // This entry was added after the snapshot, so it is taken out by hand before the comparison.
    TeamListGetById(3)->m_ausSquad[0] = 0;
    EXPECT_EQ(DatabaseBytes(), aOriginal);
}

TEST_F(RosterTest, APlayerStoredWithoutAPlaceLeavesOnlyEmptyPlaces)
{
    AddPlayer(800, kNationAus, kTeamClub, 0);
    // A parked id left over at the place the new player takes.
    TeamListGetById(65)->m_ausSquad[0] = 800;
    FeScreen* psEditor = NewScreen(kRosterEditorScreen);
    MakeCurrent(psEditor);
    PlayerEditorNewPlayer();
    // Stores the player without choosing anyone to replace, so there is no player to give back
    // when he is deleted.
    OnRosterManagementOnAddPlayer(nullptr);
    const int iCreated = PlayerEditorGetPlayer()->m_usId;
    ASSERT_TRUE(RosterIsCreatedPlayer(iCreated));
    // He takes the first of the created players' places, place 0 of team 61. The leftover id
    // planted above is in place 0 of team 65, which goes with it.
    EXPECT_EQ(Squad(61)[0], iCreated);
    // A squad place given to him by hand. As he replaced nobody, deleting him must leave it empty,
    // and 800 must not appear in it.
    TeamListGetById(7)->m_ausSquad[2] = static_cast<uint16_t>(iCreated);
    ASSERT_TRUE(Delete(iCreated));
    EXPECT_EQ(Squad(7)[2], 0) << "not the stale parked player";
    EXPECT_EQ(Squad(kTeamClub)[0], 800);
    EXPECT_EQ(Squad(61)[0], 0);
}

TEST_F(RosterTest, MixedAddsReplacementsAndDeletionsNeverBringBackAnUnrelatedPlayer)
{
    // Ten database players in each of three sides; some also play for a fourth.
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 10; ++k)
            AddPlayer(1000 + 100 * t + k, kNationAus, 22 + t, k);
    // Ids 1000 to 1003 stand in two squads, so replacing one of them has to be carried through,
    // and later undone, in both.
    for (int k = 0; k < 4; ++k)
        TeamListGetById(30)->m_ausSquad[k] = static_cast<uint16_t>(1000 + k);
    // A player with a record but no squad place, whom nothing in the run should touch.
    AddPlayer(1999, kNationAus, -1, 0);
    const std::vector<uint8_t> aOriginal = DatabaseBytes();
    // The fixed seed makes the sequence the same each run, so a failing step number can be reached
    // again.
    std::mt19937 sRandom(11);
    std::vector<int> aiCreated;
    for (int iStep = 0; iStep < 120; ++iStep) {
        // 0 replaces, 1 stores without a place and 2 deletes. A 1 drawn while no slot is free
        // falls through to the deletion.
        const int iWhat = static_cast<int>(sRandom() % 3);
        if (iWhat == 0) {
            const int iTeam = 22 + static_cast<int>(sRandom() % 3);
            std::vector<int> aiDatabase;
            // Only database players may be picked, because a created player is refused and Replace
            // would then give 0.
            for (uint16_t us : Squad(iTeam))
                if (us != 0 && !RosterIsCreatedPlayer(us))
                    aiDatabase.push_back(us);
            if (aiDatabase.empty() || !PlayerEditorHasFreeSlot())
                continue;
            const int iCreated = Replace(iTeam, aiDatabase[sRandom() % aiDatabase.size()]);
            ASSERT_NE(iCreated, 0);
            aiCreated.push_back(iCreated);
        } else if (iWhat == 1 && PlayerEditorHasFreeSlot()) {
            // The add screen exists only after a first replacement. Until then an editor screen is
            // made to be the current one.
            MakeCurrent(m_psAdd != nullptr ? m_psAdd : NewScreen(kRosterEditorScreen));
            PlayerEditorNewPlayer();
            OnRosterManagementOnAddPlayer(nullptr);
            aiCreated.push_back(PlayerEditorGetPlayer()->m_usId);
        } else if (!aiCreated.empty()) {
            const size_t i = sRandom() % aiCreated.size();
            ASSERT_TRUE(Delete(aiCreated[i]));
            aiCreated.erase(aiCreated.begin() + static_cast<long>(i));
        }
        // Every place holds a player of its own side or a created player living now.
        for (int t = 0; t < 3; ++t)
            for (uint16_t us : Squad(22 + t))
                EXPECT_TRUE(us == 0 || RosterIsCreatedPlayer(us) || (us >= 1000 + 100 * t && us < 1010 + 100 * t))
                    << "step " << iStep << ": " << us << " in team " << 22 + t;
    }
    // What is left is deleted newest first, which need not be the order the players were made in
    // reverse of each squad, as the run above deleted at random.
    while (!aiCreated.empty()) {
        ASSERT_TRUE(Delete(aiCreated.back()));
        aiCreated.pop_back();
    }
    // With no created player left, each replaced player must be back in each place he had, and the
    // created players' own teams must be empty again.
    EXPECT_EQ(DatabaseBytes(), aOriginal) << "every squad as it was";
}

TEST_F(RosterTest, DeletingALineThatIsNoCreatedPlayerChangesNothing)
{
    AddPlayer(900, kNationAus, kTeamClub, 0);
    const std::vector<uint8_t> aBefore = DatabaseBytes();
    m_psDelete = MakeListScreen(kRosterDeleteScreen, false);
    MakeCurrent(m_psDelete);
    FeListControl* psList = m_psDelete->pListControls;
    // A database player's line (as a damaged roster file could give), and no line at all.
    Rt2dFont* pFont = FeGetRoot()->mpBodyFont;
    // The line is written by hand because the entry handler would not list this player. The last
    // argument is the line's value, which is the id the deletion goes by.
    FeListControlAddLine(psList, "1|@ALp.900| ", pFont, pFont, pFont, 900);
    PointAt(psList, 900);
    OnRMDeletePlayerX(psList);
    // The question is still asked and answered with "yes". The player is spared after it, because
    // his id is not one of a created player.
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"are you sure you want to delete this player?"});
    EXPECT_EQ(DatabaseBytes(), aBefore);
    // Empties the log, so the message looked for below can only come from the next call.
    m_sLog.Take();
    FeListControlClear(psList);
    OnRMDeletePlayerX(psList);
    bool bLogged = false;
    // For an empty list the handler logs 65535 in place of an id and stops before the question.
    for (const std::string& s : m_sLog.Take())
        bLogged = bLogged || s.find("(OnRMDeletePlayerXp) : 65535") != std::string::npos;
    EXPECT_TRUE(bLogged);
    EXPECT_TRUE(TakeBoxes().empty()) << "no line: no question";
    EXPECT_EQ(DatabaseBytes(), aBefore);
}

TEST_F(RosterTest, TheCreatedPlayersListNumbersThePlayersFoundInTheDatabase)
{
    // The two stand at place 3 of team 61 and place 0 of team 63. Their numbers are 1 and 2,
    // counted over the lines and not taken from the places.
    AddPlayer(950, kNationAus, 61, 3, "Ann LEE");
    AddPlayer(951, kNationAus, 63, 0, "Bo KAY");
    TeamListGetById(62)->m_ausSquad[5] = 4321;  // not in the database
    m_psDelete = MakeListScreen(kRosterDeleteScreen, false);
    MakeCurrent(m_psDelete);
    OnRMDeletePlayerTransitionIn(nullptr);
    FeListControl* psList = m_psDelete->pListControls;
    // The unknown id in team 62 lies between the two, and it neither gets a line nor uses up a
    // number.
    ASSERT_EQ(psList->uLineCount, 2u);
    EXPECT_EQ(Row(psList, 0), (std::vector<std::string>{"1", "ann lee", " "}));
    EXPECT_EQ(Row(psList, 1), (std::vector<std::string>{"2", "bo kay", " "}));
    EXPECT_EQ(FeListControlGetLineValue(psList, 0, 1), 951);
    EXPECT_EQ(psList->iActive, 1);
}

TEST_F(RosterTest, CopyingAPlayerAsksByNameAndOpensTheEditorWithHim)
{
    AddPlayer(960, kNationBan, kTeamClub, 0, "Rex WINTERS-KAY");
    // A field set apart from the name, to see that the copy takes the whole record.
    PlayerFieldSet(PlayerDbFindById(960), kBowlerType, 6);
    FeScreen* ps = MakeListScreen(kRosterCopyScreen, true);
    NewScreen(kRosterEditorScreen);
    MakeCurrent(ps);
    OnRMCopyFromDatabaseTranstionIn(nullptr);
    FeListControl* psGrid = ps->pListControls->pNextList;
    FeListControlSetCursor(psGrid, kTeamClub % 3, kTeamClub / 3);
    OnRMCopyFromDatabaseTeamListX(psGrid);
    FeListControl* psPlayers = ps->pListControls;
    ASSERT_TRUE(PointAt(psPlayers, 960));

    // "no": the list waits again on the same line, the edited player as he was.
    PlayerEditorNewPlayer();
    // The key is a piece of the box's text, and 2 is the second choice, "no".
    Replies()["copy"] = 2;
    OnRMCopyFromDatabasePlayerListX(psPlayers);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"would you like to copy rex winters-kay?"});
    EXPECT_STREQ(PlayerEditorGetPlayer()->m_szName, "a.player");
    EXPECT_EQ(psPlayers->iActive, 1);
    EXPECT_EQ(FeListControlGetLineValue(psPlayers, 0, psPlayers->sCursor.iLine), 960);
    EXPECT_EQ(Current(), kRosterCopyScreen);

    // "yes": the editor with the copy; the lists go back to the grid's top.
    Replies().clear();
    // The grid is scrolled down by hand, so the 0 found afterwards shows that the handler reset
    // it.
    psGrid->uFirstLine = 4;
    OnRMCopyFromDatabasePlayerListX(psPlayers);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(Current(), kRosterEditorScreen);
    EXPECT_STREQ(PlayerEditorGetPlayer()->m_szName, "rex winters-kay");
    // The copy still carries the id of the player it was made from.
    EXPECT_EQ(PlayerEditorGetPlayer()->m_usId, 960);
    EXPECT_EQ(PlayerFieldGet(PlayerEditorGetPlayer(), kBowlerType), 6u);
    EXPECT_EQ(psPlayers->uLineCount, 0u);
    EXPECT_EQ(psPlayers->iActive, 0);
    EXPECT_EQ(psGrid->uFirstLine, 0u);
    EXPECT_EQ(psGrid->iActive, 1);

    // Triangle on the squad: back to the grid at its cursor.
    MakeCurrent(ps);
    // The cursor is put on team 5. Going back must keep it there, unlike the copy above, which
    // starts the grid from the top.
    FeListControlSetCursor(psGrid, 2, 1);
    OnRMCopyFromDatabaseTeamListX(psGrid);
    OnRMCopyFromDatabasePlayerListTriangle(psPlayers);
    EXPECT_EQ(psPlayers->iActive, 0);
    EXPECT_EQ(psGrid->iActive, 1);
    EXPECT_EQ(psGrid->sCursor.iColumn, 2);
    EXPECT_EQ(psGrid->sCursor.iLine, 1);
    // No line: nothing is asked.
    FeListControlClear(psPlayers);
    OnRMCopyFromDatabasePlayerListX(psPlayers);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(RosterTest, ThePreviewTurnsToTheHeadWhileAnAppearanceRowIsFocused)
{
    FeScreen* ps = NewScreen(kRosterEditorScreen);
    FeWindow* psWindow = NewWindow(ps, 1);
    FeButton* psChooser = NewToggle(psWindow, 25, "face 01|face 02");
    FeButton* psCompanion = NewText(psWindow, 26, "<>");
    FeButton* psFlag = NewText(psWindow, 2000, "x");
    MakeCurrent(ps);
    ps->pCurrentWindow = psWindow;
    // The control one id above the chooser is its companion: entering row 25 shows control 26 with
    // full alpha, and leaving it hides it again. The dirty mark is what tells that it must be
    // drawn anew.
    OnRosterManagementFaceEditEnter(psChooser);
    EXPECT_EQ(psCompanion->sText.sTextColour.alpha, 255);
    EXPECT_EQ(psCompanion->sText.sBackColour.alpha, 255);
    EXPECT_NE(psCompanion->sText.uFlags & FEBF_DIRTY, 0u);
    OnRosterManagementFaceEditExit(psChooser);
    EXPECT_EQ(psCompanion->sText.sTextColour.alpha, 0);
    EXPECT_EQ(OnRosterManagementFaceEditEnter(nullptr), FE_HANDLED);

    // The mark is set by hand so that its absence afterwards can only come from the entry handler.
    psFlag->sText.uFlags |= FEBF_DIRTY;
    OnPeManagementTransitionIn(nullptr);
    EXPECT_EQ(psFlag->sText.uFlags & FEBF_DIRTY, 0u);
}

// ---------------------------------------------------------------------------------------
// The scroll arrows

TEST_F(RosterTest, ArrowsDimAtTheListsEndsAndAreMarkedOnlyOnAChange)
{
    FeScreen* ps = MakeListScreen(kRosterDeleteScreen, false);
    FeButton* psUp = FeGetScreenButton(kRosterDeleteScreen, 0, 31);
    FeButton* psDown = FeGetScreenButton(kRosterDeleteScreen, 0, 30);
    // Both arrows start bright and unmarked, so the first tick has a change to make on each.
    for (FeButton* psArrow : {psUp, psDown}) {
        psArrow->sText.sBackColour.alpha = 255;
        psArrow->sText.sTextColour.alpha = 255;
        psArrow->sText.uFlags &= ~FEBF_DIRTY;
    }
    S_FeScreenTick sTick = {ps, 1.0f / 30.0f};
    RosterManagementDeletePlayerScreenListControlTick(&sTick);
    EXPECT_EQ(psUp->sText.sTextColour.alpha, 68);
    EXPECT_EQ(psDown->sText.sTextColour.alpha, 68) << "an empty list";
    EXPECT_EQ(psDown->sText.sBackColour.alpha, 68) << "a caption's fill follows its text";
    EXPECT_NE(psDown->sText.uFlags & FEBF_DIRTY, 0u);
    // Clears the first tick's mark. The second tick finds the arrows already dim and must not ask
    // for them to be drawn again.
    psDown->sText.uFlags &= ~FEBF_DIRTY;
    RosterManagementDeletePlayerScreenListControlTick(&sTick);
    EXPECT_EQ(psDown->sText.uFlags & FEBF_DIRTY, 0u) << "no change, no mark";

    FeListControl* psList = ps->pListControls;
    for (int i = 0; i < 20; ++i)
        FeListControlAddPlainLine(psList, "a| | ", FeGetRoot()->mpBodyFont, i);
    psList->uFirstLine = 2;
    RosterManagementDeletePlayerScreenListControlTick(&sTick);
    EXPECT_EQ(psUp->sText.sTextColour.alpha, 255);
    EXPECT_EQ(psDown->sText.sTextColour.alpha, 255);
    // 5 + 15 is 20, the end of the list, so only the up arrow stays bright.
    psList->uFirstLine = 5;
    RosterManagementDeletePlayerScreenListControlTick(&sTick);
    EXPECT_EQ(psDown->sText.sTextColour.alpha, 68) << "at the bottom";

    // The add screen's grid arrows follow the grid.
    FeScreen* psAdd = MakeListScreen(kRosterAddScreen, true);
    MakeCurrent(psAdd);
    OnRMAddToDatabaseTranstionIn(nullptr);
    S_FeScreenTick sAddTick = {psAdd, 0.0f};
    // The grid is at its top with 3 of 18 lines visible, so its up arrow, 20, is dim and its down
    // arrow, 19, is bright. No squad is listed, so arrow 30 is dim as well.
    RosterManagementScreenListControlTick(&sAddTick);
    EXPECT_EQ(FeGetScreenButton(kRosterAddScreen, 0, 20)->sText.sTextColour.alpha, 68);
    EXPECT_EQ(FeGetScreenButton(kRosterAddScreen, 0, 19)->sText.sTextColour.alpha, 255);
    EXPECT_EQ(FeGetScreenButton(kRosterAddScreen, 0, 30)->sText.sTextColour.alpha, 68);
}

TEST_F(RosterTest, TheArrowTicksLogWhatTheyMiss)
{
    // Each screen has one part more than the one before: nothing, a list, a list and a window,
    // then everything but the grid. Each therefore stops the tick at a later check.
    FeScreen* psBare = NewScreen(900);
    FeScreen* psNoWindow = NewScreen(901);
    NewScreenList(psNoWindow, 3, 20, 10);
    FeScreen* psNoArrows = NewScreen(902);
    NewScreenList(psNoArrows, 3, 20, 10);
    NewWindow(psNoArrows, 0);
    FeScreen* psNoGrid = MakeListScreen(903, false);
    // Entry 0 only keeps the numbering, as the call without a struct is made apart. Entry i goes
    // with message i - 1, and entry 1 is a struct without a screen.
    S_FeScreenTick asTicks[] = {{nullptr, 0}, {nullptr, 0}, {psBare, 0}, {psNoWindow, 0}, {psNoArrows, 0}, {psNoGrid, 0}};
    // The last message belongs to the screen without a grid, which is logged with the same words
    // as a missing button.
    const char* const apszWhat[] = {"Invalid Screen!!!", "Invalid List!!!", "Invalid Window!!!", "Invalid Button!!!",
                                    "Invalid Button!!!"};
    struct TICK {
        void (*pfn)(S_FeScreenTick*);
        const char* pszName;
        int iCases;
    };
    // The delete screen has no grid to miss, so its tick has one case fewer.
    for (const TICK& t : {TICK{RosterManagementScreenListControlTick, "RosterManagementScreenListControlTick", 6},
                          TICK{RosterManagementDeletePlayerScreenListControlTick,
                               "RosterManagementDeletePlayerScreenListControlTick", 5}}) {
        m_sLog.Take();
        t.pfn(nullptr);
        std::vector<std::string> as = m_sLog.Take();
        ASSERT_FALSE(as.empty());
        EXPECT_NE(as[0].find(std::string("(") + t.pszName + ") : Invalid Update Struct!!!"), std::string::npos);
        for (int i = 1; i < t.iCases; ++i) {
            t.pfn(&asTicks[i]);
            as = m_sLog.Take();
            ASSERT_FALSE(as.empty()) << i;
            // Only the first message is compared, since a tick may log more than one.
            EXPECT_NE(as[0].find(std::string("(") + t.pszName + ") : " + apszWhat[i - 1]), std::string::npos)
                << as[0];
        }
    }
    // The delete screen's tick needs no grid.
    m_sLog.Take();
    RosterManagementDeletePlayerScreenListControlTick(&asTicks[5]);
    EXPECT_TRUE(m_sLog.Take().empty());
}

}  // namespace
