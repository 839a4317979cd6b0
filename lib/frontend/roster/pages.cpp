// The player editor's roles page (its toggles write the edited player at once), the rating
// spinners and the toggles of the fielding page (they change only their controls), the flag
// toggles of the batting-traits and special-skills pages, the bowling page's rows that fit
// the bowling style, and the competition screens' manual-fielding toggle.
#include <cstdio>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/roster/roster_local.h"
#include "lib/match/database/database.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "platform/os/os.h"

namespace {

using namespace playerfield;

constexpr int kPagesRolesWindow = 700;
constexpr int kFieldingWindow = 800;
constexpr int kFlagsWindow = 300;
constexpr int kMatchTypeWindow = 400;
constexpr int kMatchTypeControl = 20;
constexpr int kBowlingScreen = 202;
constexpr int kBowlingWindow = 600;
constexpr int kBowlingFocus = 605;
constexpr uint32_t kManualFieldingBit = USER_OPT_MANUAL_FIELDING;

enum E_PagesTurn { TURN_BACK, TURN_ON };

// ---------------------------------------------------------------------------------------
// The roles page's toggles

struct S_PagesCaption {
    // The text is compared with what the toggle shows, ignoring case, and uValue goes into the
    // player's field. A caption that differs in wording from the toggle's choice matches nothing
    // and leaves the field as it was.
    const char* pszText;
    uint32_t uValue;
};

const S_PagesCaption kasOrder[] = {{"opener", 0}, {"middle order", 1}, {"lower order", 2}, {"tailender", 3}};
const S_PagesCaption kasMentality[] = {{"aggressive", 0}, {"moderate", 1}, {"defensive", 2}};
// One table serves the batting, bowling and throwing hands, because all three fields are left-hand
// flags: "left" stores 1 and "right" stores 0.
const S_PagesCaption kasHand[] = {{"left", 1}, {"right", 0}};
// These values 0 to 9 are also the numbers tested in IsLeftArmType and RowsOfType, so a
// renumbering here has to be carried into both.
const S_PagesCaption kasBowling[] = {{"leg spin", 0},       {"off spin", 1},  {"slow left arm", 2}, {"chinaman", 3},
                                {"left med", 4},       {"left med fast", 5}, {"left fast", 6}, {"right med", 7},
                                {"right med fast", 8}, {"right fast", 9}};
const S_PagesCaption kasFielding[] = {{"general", 0}, {"wicket keeper", 1}, {"slips", 2},    {"covers", 3},
                                 {"outfielder", 4}, {"gully", 5},      {"close in", 6}, {"square leg", 7}};

// The bowling types bowled with the left arm.
bool IsLeftArmType(uint32_t uType)
{
    return uType == 2 || uType == 3 || uType == 4 || uType == 5 || uType == 6;
}

// One toggle of window 700: its control id, the player field it edits, and the captions that may
// be stored there with their number.
struct S_RoleToggle {
    int iControl;
    PLAYERFIELD sField;
    const S_PagesCaption* pasCaptions;
    int iCaptions;
};

// Expands to two initialisers, the array and its element count, filling pasCaptions and iCaptions
// together. It needs a real array, as a pointer would give a wrong count.
#define CAPTIONS(a) a, static_cast<int>(sizeof(a) / sizeof(a[0]))
// These values index kasRoles directly, so both lists must keep the same order. ROLE_FIELD_HAND is
// 6 and picks the row of control 771, while ROLE_FIELD1 is 7 and picks 756.
enum E_Role { ROLE_ORDER, ROLE_STYLE, ROLE_BAT_HAND, ROLE_BOWLING, ROLE_BOWL_MENTALITY, ROLE_BOWL_HAND, ROLE_FIELD_HAND,
              ROLE_FIELD1, ROLE_FIELD2 };
const S_RoleToggle kasRoles[] = {
    {716, kBatPositionClass, CAPTIONS(kasOrder)},  {721, kBatMentality, CAPTIONS(kasMentality)},
    {726, kLeftHandBat, CAPTIONS(kasHand)},        {736, kBowlerType, CAPTIONS(kasBowling)},
    {741, kBowlMentality, CAPTIONS(kasMentality)}, {746, kLeftArmBowler, CAPTIONS(kasHand)},
    {771, kLeftHandThrow, CAPTIONS(kasHand)},      {756, kFieldPos1, CAPTIONS(kasFielding)},
    {761, kFieldPos2, CAPTIONS(kasFielding)},
};

void TurnToggle(FeButton* psToggle, E_PagesTurn eTurn)
{
    if (eTurn == TURN_ON)
        FeButtonOnR1(psToggle);
    else
        FeButtonOnL1(psToggle);
}

// The control is turned first and its new text is then read back and looked up, so the toggle's
// own choice list decides the next value and this code only translates it. With no such control on
// the current screen, neither the toggle nor the record changes.
int TurnRole(E_Role eRole, E_PagesTurn eTurn)
{
    const S_RoleToggle& s = kasRoles[eRole];
    FeButton* psToggle = RosterCurrentScreenControl(kPagesRolesWindow, s.iControl);
    if (psToggle == NULL)
        return FE_HANDLED;
    TurnToggle(psToggle, eTurn);
    const char* pszChoice = FeButtonGetText(psToggle);
    CRICKETPLAYER* pPlayer = PlayerEditorGetPlayer();
    for (int i = 0; pszChoice != NULL && i < s.iCaptions; ++i) {
        if (PlatStrCaseCmp(pszChoice, s.pasCaptions[i].pszText) != 0)
            continue;
        PlayerFieldSet(pPlayer, s.sField, s.pasCaptions[i].uValue);
        // The bowling arm follows from the type, so both fields are written together: "chinaman"
        // stores type 3 and arm 1, "off spin" stores type 1 and arm 0. The bowling hand toggle can
        // still write the arm field on its own afterwards.
        if (eRole == ROLE_BOWLING)
            PlayerFieldSet(pPlayer, kLeftArmBowler, IsLeftArmType(s.pasCaptions[i].uValue) ? 1u : 0u);
        break;
    }
    // This has to come after the loop, because the function reads the bowling type back from the
    // record to choose the rows.
    if (eRole == ROLE_BOWLING)
        PlayerEditorEnableSkillButtons();
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Rating spinners: a step of one, clamped to the slider's own limits, shown in the control
// two ids higher; the record is written by the synchronisation.

int Spin(int iWindow, int iSlider, int iStep)
{
    FeButton* psSlider = RosterCurrentScreenControl(iWindow, iSlider);
    // The type is checked before sSlider is touched, so an id that belongs to another kind of
    // control is left alone.
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER)
        return FE_HANDLED;
    FeSliderData& s = psSlider->sSlider;
    // The lower limit is packed into the flag word. The cast to 16 bits restores its sign, so a
    // field of 0xFFFB reads as -5 and not 65531.
    const int iMin = static_cast<int16_t>((s.uFlags & FESF_MIN_MASK) >> FESF_FIELD_SHIFT);
    // The sum is made in an int, so a step past the 16-bit range cannot wrap before it is clamped.
    // Only the limit in the direction of the step is tested: at a maximum of 99, +1 gives 100 and
    // comes back to 99, but a value of 105 stepped by -1 becomes 104.
    int iValue = s.sValue + iStep;
    if (iStep > 0 && iValue > s.sMax)
        iValue = s.sMax;
    if (iStep < 0 && iValue < iMin)
        iValue = iMin;
    s.sValue = static_cast<int16_t>(iValue);
    // Value and target are set to the same number, so the slider holds no older target that
    // differs from the value just chosen.
    s.sTarget = static_cast<int16_t>(iValue);
    s.uFlags |= FESF_DIRTY;
    // The caption is optional: without it the slider still moves. Slider 511, for example, shows
    // its number in control 513.
    if (FeButton* psCaption = RosterCurrentScreenControl(iWindow, iSlider + 2)) {
        char szText[16];
        snprintf(szText, sizeof(szText), "%d", iValue);
        FeButtonSetText(psCaption, szText);
    }
    return FE_HANDLED;
}

// The captain-style, star and match-type toggles only turn.
int TurnOnly(int iWindow, int iControl, E_PagesTurn eTurn)
{
    // Unlike TurnRole, nothing is read back or stored here; the new choice exists only in the
    // control.
    if (FeButton* psToggle = RosterCurrentScreenControl(iWindow, iControl))
        TurnToggle(psToggle, eTurn);
    return FE_HANDLED;
}

// A flag toggle ("A" set, " " clear) turned to its next choice.
int Flip(int iControl)
{
    if (FeButton* psToggle = RosterCurrentScreenControl(kFlagsWindow, iControl))
        FeButtonOnR1(psToggle);
    return FE_HANDLED;
}

// The bowling page's type-dependent rows, by their sliders.
enum : uint32_t {
    // Bit i stands for element i of kaiRowSliders, so the two lists must stay in step. ROW_SPIN is
    // bit 3 and belongs to slider 651.
    ROW_SEAM = 1u << 0,
    ROW_BOUNCER = 1u << 1,
    ROW_SLOW_BALL = 1u << 2,
    ROW_SPIN = 1u << 3,
    ROW_ARM_BALL = 1u << 4,
    ROW_GOOGLY = 1u << 5,
    ROW_FLIPPER = 1u << 6,
    ROW_INSWING = 1u << 7,
    ROW_OUTSWING = 1u << 8
};
constexpr int kaiRowSliders[] = {636, 641, 646, 651, 656, 661, 666, 671, 676};
// The wrist-spin rows are the finger-spin rows plus the flipper.
constexpr uint32_t kRowsWristSpin = ROW_FLIPPER | ROW_SPIN | ROW_ARM_BALL | ROW_GOOGLY;
constexpr uint32_t kRowsFingerSpin = ROW_SPIN | ROW_ARM_BALL | ROW_GOOGLY;
constexpr uint32_t kRowsPace = ROW_SEAM | ROW_BOUNCER | ROW_SLOW_BALL | ROW_INSWING | ROW_OUTSWING;

// Maps a bowling type to a mask of usable rows. Type 3 gives the spin, arm ball, googly and
// flipper bits, which are sliders 651, 656, 661 and 666; type 8 gives sliders 636, 641, 646, 671
// and 676.
uint32_t RowsOfType(uint32_t uType)
{
    if (uType == 0 || uType == 3)
        return kRowsWristSpin;
    if (uType == 1 || uType == 2)
        return kRowsFingerSpin;
    if (uType >= 4 && uType <= 9)
        return kRowsPace;
    // A type outside 0 to 9 gets no rows, so the caller leaves all nine disabled.
    return 0;
}

}  // namespace

// Finds the window by id among the current screen's windows, so it need not be the current window.
// It returns NULL when the screen, window or control is absent, and callers must be ready for
// that.
FeButton* RosterCurrentScreenControl(int iWindow, int iControl)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, iWindow) : NULL;
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iControl) : NULL;
}

// Addresses the bowling screen by its id and not as the current screen, because TurnRole calls
// this from the roles page. It does nothing when that screen is not in the list.
void PlayerEditorEnableSkillButtons(void)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kBowlingScreen);
    if (psScreen == NULL)
        return;
    // Focus moves to control 605 before any row is disabled, since the focused control may belong
    // to a row that is about to be switched off.
    if (FeButton* psFocus = FeGetScreenButton(kBowlingScreen, kBowlingWindow, kBowlingFocus)) {
        // The old control is told it lost the focus while the pointer still refers to it; the new
        // one gets its message only after the pointer and the window's focused id have been
        // changed.
        if (psScreen->pFocusedButton != NULL)
            FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOff);
        psScreen->pFocusedButton = psFocus;
        if (FeWindow* psWindow = FeGetScreenWindow(kBowlingScreen, kBowlingWindow))
            psWindow->usFocusedId = static_cast<uint16_t>(kBowlingFocus);
        FeButtonSendMsg(psFocus, MsgMouseOver);
    }
    const uint32_t uRows = RowsOfType(PlayerFieldGet(PlayerEditorGetPlayer(), kBowlerType));
    // The first pass disables all nine rows and the second enables those in the mask. Rows left
    // enabled by an earlier bowling type are thus cleared without having to know that type.
    for (int iPass = 0; iPass < 2; ++iPass) {
        for (size_t i = 0; i < sizeof(kaiRowSliders) / sizeof(kaiRowSliders[0]); ++i) {
            if (iPass == 1 && (uRows & (1u << i)) == 0)
                continue;
            // A row is three controls around its slider: the id before it, the slider, and the
            // caption two above it. Slider 636 covers 635, 636 and 638.
            for (int iId : {kaiRowSliders[i] - 1, kaiRowSliders[i], kaiRowSliders[i] + 2}) {
                FeButton* psControl = FeGetScreenButton(kBowlingScreen, kBowlingWindow, iId);
                if (psControl == NULL)
                    continue;
                if (iPass == 0)
                    FeButtonDisable(psControl);
                else
                    FeButtonEnable(psControl);
            }
        }
    }
}

// The toggle is not turned here; its present text decides. "manual" in either case sets the bit,
// and other text or none clears it, while the profile's other option bits are kept.
int OnToggleTmntManualFielding(void* pTarget)
{
    FeButton* psToggle = static_cast<FeButton*>(pTarget);
    if (psToggle == NULL)
        return FE_HANDLED;
    const char* pszChoice = FeButtonGetText(psToggle);
    S_UserProfile* psProfile = UserGetCurrent();
    if (pszChoice != NULL && PlatStrCaseCmp(pszChoice, "manual") == 0)
        psProfile->m_uOptions |= kManualFieldingBit;
    else
        psProfile->m_uOptions &= ~kManualFieldingBit;
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The handlers bound by name

#define ROLE_HANDLERS(name, role)                                                  \
    int OnPeL1CL##name(void*) { return TurnRole(role, TURN_BACK); }               \
    int OnPeR1CL##name(void*) { return TurnRole(role, TURN_ON); }
// Each line defines an L1 and an R1 handler; BatPos yields OnPeL1CLBatPos and OnPeR1CLBatPos. The
// generated names are the ones used for binding, so the first argument cannot be changed freely.
ROLE_HANDLERS(BatPos, ROLE_ORDER)
ROLE_HANDLERS(BatStyle, ROLE_STYLE)
ROLE_HANDLERS(BatHand, ROLE_BAT_HAND)
ROLE_HANDLERS(BowlStyle, ROLE_BOWLING)
ROLE_HANDLERS(BowlMent, ROLE_BOWL_MENTALITY)
ROLE_HANDLERS(FieldHand, ROLE_FIELD_HAND)
ROLE_HANDLERS(Field1Pos, ROLE_FIELD1)
ROLE_HANDLERS(Field2Pos, ROLE_FIELD2)
#undef ROLE_HANDLERS
// The bowling hand turns back only; its R1 name is bound to the empty handler.
int OnPeL1CLBowlHand(void*)
{
    return TurnRole(ROLE_BOWL_HAND, TURN_BACK);
}

// R1 raises and L1 lowers; the batting-skill pair the other way round.
#define SPIN_HANDLERS(l1, r1, window, slider)                    \
    int l1(void*) { return Spin(window, slider, -1); }            \
    int r1(void*) { return Spin(window, slider, +1); }
int OnPeL1CLBSkill(void*)
{
    return Spin(500, 511, +1);
}
int OnPeR1CLBSkill(void*)
{
    return Spin(500, 511, -1);
}
// The last two arguments are the window and the slider id. Id + 2 must be the slider's caption,
// and sliders 636 to 676 of window 600 must agree with kaiRowSliders.
SPIN_HANDLERS(OnPeL1CLBConcen, OnPeR1CLBConcen, 500, 516)
SPIN_HANDLERS(OnPeL1CLBResil, OnPeR1CLBResil, 500, 521)
SPIN_HANDLERS(OnPeL1CLBAttack, OnPeR1CLBAttack, 500, 526)
SPIN_HANDLERS(OnPeL1CLBDefence, OnPeR1CLBDefence, 500, 531)
SPIN_HANDLERS(OnPeL1CLBOffSide, OnPeR1CLBOffSide, 500, 536)
SPIN_HANDLERS(OnPeL1CLBOnSide, OnPeR1CLBOnSide, 500, 541)
SPIN_HANDLERS(OnPeL1CLBStraight, OnPeR1CLBStraight, 500, 546)
SPIN_HANDLERS(OnPeL1CLBFFoot, OnPeR1CLBFFoot, 500, 551)
SPIN_HANDLERS(OnPeL1CLBBFoot, OnPeR1CLBBFoot, 500, 556)
SPIN_HANDLERS(OnPeL1CLBPSpin, OnPeR1CLBPSpin, 500, 561)
SPIN_HANDLERS(OnPeL1CLBPPace, OnPeR1CLBPPace, 500, 571)
SPIN_HANDLERS(OnPeL1CLBPSwing, OnPeR1CLBPSwing, 500, 576)
SPIN_HANDLERS(OnPeL1CLBoSB, OnPeR1CLBoSB, 600, 611)
SPIN_HANDLERS(OnPeL1CLBoToLeft, OnPeR1CLBoToLeft, 600, 616)
SPIN_HANDLERS(OnPeL1CLBoToRight, OnPeR1CLBoToRight, 600, 621)
SPIN_HANDLERS(OnPeL1CLBoDisc, OnPeR1CLBoDisc, 600, 626)
SPIN_HANDLERS(OnPeL1CLBoAcc, OnPeR1CLBoAcc, 600, 631)
SPIN_HANDLERS(OnPeL1CLBoSeem, OnPeR1CLBoSeem, 600, 636)
SPIN_HANDLERS(OnPeL1CLBoBounce, OnPeR1CLBoBounce, 600, 641)
SPIN_HANDLERS(OnPeL1CLBoSBall, OnPeR1CLBoSBall, 600, 646)
SPIN_HANDLERS(OnPeL1CLBoSRate, OnPeR1CLBoSRate, 600, 651)
SPIN_HANDLERS(OnPeL1CLBoABall, OnPeR1CLBoABall, 600, 656)
SPIN_HANDLERS(OnPeL1CLBoGoo, OnPeR1CLBoGoo, 600, 661)
SPIN_HANDLERS(OnPeL1CLBoFlip, OnPeR1CLBoFlip, 600, 666)
SPIN_HANDLERS(OnPeL1CLBoInSwing, OnPeR1CLBoInSwing, 600, 671)
SPIN_HANDLERS(OnPeL1CLBoOutSwing, OnPeR1CLBoOutSwing, 600, 676)
SPIN_HANDLERS(OnPeL1CLBoStam, OnPeR1CLBoStam, 600, 681)
SPIN_HANDLERS(OnPeL1CLFiArmS, OnPeR1CLFiArmS, 800, 811)
SPIN_HANDLERS(OnPeL1FiAccur, OnPeR1FiAccur, 800, 816)
SPIN_HANDLERS(OnPeL1FiAgil, OnPeR1FiAgil, 800, 821)
SPIN_HANDLERS(OnPeL1FiSpeed, OnPeR1FiSpeed, 800, 826)
SPIN_HANDLERS(OnPeL1FiThrow, OnPeR1FiThrow, 800, 831)
SPIN_HANDLERS(OnPeL1FiCatch, OnPeR1FiCatch, 800, 836)
SPIN_HANDLERS(OnPeL1FiTemper, OnPeR1FiTemper, 800, 841)
SPIN_HANDLERS(OnPeL1FiConsis, OnPeR1FiConsis, 800, 846)
SPIN_HANDLERS(OnPeL1FiCapt, OnPeR1FiCapt, 800, 851)
SPIN_HANDLERS(OnPeL1Over, OnPeR1Over, 400, 71)
SPIN_HANDLERS(OnPeL1WicketsTaken, OnPeR1WicketsTaken, 400, 81)
SPIN_HANDLERS(OnPeL1RunsConc, OnPeR1RunsConc, 400, 91)
SPIN_HANDLERS(OnPeL1Googly, OnPeR1Googly, 400, 101)
#undef SPIN_HANDLERS

int OnPeL1FiCapStyle(void*)
{
    return TurnOnly(kFieldingWindow, 856, TURN_BACK);
}
int OnPeR1FiCapStyle(void*)
{
    return TurnOnly(kFieldingWindow, 856, TURN_ON);
}
int OnPeL1FiStar(void*)
{
    return TurnOnly(kFieldingWindow, 861, TURN_BACK);
}
int OnPeR1FiStar(void*)
{
    return TurnOnly(kFieldingWindow, 861, TURN_ON);
}
int OnPeL1CLMatchType(void*)
{
    return TurnOnly(kMatchTypeWindow, kMatchTypeControl, TURN_BACK);
}
int OnPeR1CLMatchType(void*)
{
    return TurnOnly(kMatchTypeWindow, kMatchTypeControl, TURN_ON);
}

// One handler per control of window 300, bound under its batting-traits and its
// special-skills name.
#define FLIP_HANDLER(name, control) \
    int name(void*) { return Flip(control); }
// The ids run from 312 to 417 in steps of five. Flip looks window 300 up on the current screen,
// which is how one handler can serve both pages.
FLIP_HANDLER(OnPeCLBt2BatWeak, 312)
FLIP_HANDLER(OnPeCLBt2BatSweep, 317)
FLIP_HANDLER(OnPeCLBt2BatConcen, 322)
FLIP_HANDLER(OnPeCLBt2BatGoog, 327)
FLIP_HANDLER(OnPeCLBt2BatHookA, 332)
FLIP_HANDLER(OnPeCLBt2BatYork, 337)
FLIP_HANDLER(OnPeCLBt2ShortBowl, 342)
FLIP_HANDLER(OnPeCLBt2OffOffS, 347)
FLIP_HANDLER(OnPeCLBt2FavShot, 352)
FLIP_HANDLER(OnPeCLBt2SquareDrive, 357)
FLIP_HANDLER(OnPeCLBt2SquareCut, 362)
FLIP_HANDLER(OnPeCLBt2CoverDrive1, 367)
FLIP_HANDLER(OnPeCLBt2CoverDrive2, 372)
FLIP_HANDLER(OnPeCLBt2StDrive1, 377)
FLIP_HANDLER(OnPeCLBt2StDrive2, 382)
FLIP_HANDLER(OnPeCLBt2OnDrive1, 387)
FLIP_HANDLER(OnPeCLBt2OnDrive2, 392)
FLIP_HANDLER(OnPeCLBt2OnLegGlance, 397)
FLIP_HANDLER(OnPeCLBt2OnHipGlance, 402)
FLIP_HANDLER(OnPeCLBt2OnSweep, 407)
FLIP_HANDLER(OnPeCLBt2OnHook, 412)
FLIP_HANDLER(OnPeCLBt2OnPull, 417)
#undef FLIP_HANDLER
