// The player editor: the edited player, a new player's defaults, the copy of a database
// player, the transfer between the record and the editor screens of the roster-management
// set (toggles by their caption tables, rating sliders, check boxes, appearance captions),
// and the created players' and parked players' slots in team lists 61 to 63 and 65 to 67.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "platform/os/os.h"
#include "lib/tournament/tournament.h"

namespace {

using namespace playerfield;

// Keeps one edited player record and moves it between the database, the editor screens and the
// squad lists. A record is started by PlayerEditorNewPlayer or PlayerEditorCopyFromDatabase, shown
// by PlayerEditorSyncScreenWithPlayer and read back by PlayerEditorSyncPlayerWithScreen, the last
// two driven by the same tables of controls and fields. PlayerEditorAddCreatedPlayer then stores
// it under a new id in a free created slot, and PlayerEditorParkPlayer notes the replaced player
// at the same index of the paired list. To undo this, PlayerEditorFindCreatedPlayer yields the
// place that PlayerEditorTakeParkedPlayer needs.
CRICKETPLAYER g_sEditedPlayer;
S_PlayerEditorSoundList g_sPlayerEditorSoundList;

// The team id PlayerEditorFindCreatedPlayer reports, with slot -1, when the player is in none of
// the created lists.
constexpr int kEditorNoTeam = 70;
constexpr int kNewPlayerFace = 1;
constexpr int kNewPlayerBody = 1;
constexpr int kNewPlayerShirt = 50;
constexpr int kNewPlayerPercent = 50;
// Written to the field as it stands, unlike the percentage above, which is converted to a rating
// first.
constexpr int kNewPlayerStamina = 10;
constexpr const char* kNewPlayerName = "a.player";

// The editor screens and windows.
constexpr int kPersonalScreen = 197;
constexpr int kPersonalWindow = 1;
constexpr int kRolesScreen = 199;
constexpr int kRolesWindow = 700;
constexpr int kBattingScreen = 200;
constexpr int kBattingWindow = 500;
constexpr int kTraitsScreen = 201;
constexpr int kBowlingScreen = 202;
constexpr int kBowlingWindow = 600;
constexpr int kFieldingScreen = 203;
constexpr int kFieldingWindow = 800;
constexpr int kSkillsScreen = 204;
constexpr int kCheckWindow = 300;

// A check box stands this far left of and above its label (the control one id lower).
constexpr int kCheckLeft = 15;
constexpr int kCheckUp = 2;
constexpr const char* kChecked = "A";
constexpr const char* kUnchecked = " ";

// ---------------------------------------------------------------------------------------
// Toggles with caption tables

struct S_Caption {
    const char* pszText;
    uint32_t uValue;
};

const S_Caption kasBattingOrder[] = {{"opener", 0}, {"middle order", 1}, {"lower order", 2}, {"tailender", 3}};
const S_Caption kasMentality[] = {{"aggressive", 0}, {"moderate", 1}, {"defensive", 2}};
const S_Caption kasHand[] = {{"left", 1}, {"right", 0}};
// The values are also tested as a range: 2 to 6 are the left-arm styles, from which
// PlayerEditorSyncPlayerWithScreen sets the bowling arm. A style added or renumbered must keep
// that range in step.
const S_Caption kasBowlingStyle[] = {{"leg spin", 0},      {"off spin", 1},       {"slow left arm", 2}, {"chinaman", 3},
                                     {"left med", 4},      {"left med fast", 5},  {"left fast", 6},     {"right med", 7},
                                     {"right med fast", 8}, {"right fast", 9}};
const S_Caption kasFieldingPosition[] = {{"general", 0}, {"wicket keeper", 1}, {"slips", 2},    {"covers", 3},
                                         {"outfielder", 4}, {"gully", 5},       {"close in", 6}, {"square leg", 7}};
const S_Caption kasCaptaincy[] = {
    {"moderate", 0}, {"risk taker", 1}, {"safety first", 2}, {"intimidate", 3}, {"creative", 4}};
const S_Caption kasYesNo[] = {{"yes", 1}, {"no", 0}};

// One row ties a toggle to a record field and to the captions for its values. Both sync directions
// run over these rows, so a control added here is shown and read back without further code.
struct S_ToggleField {
    int iScreen;
    int iWindow;
    int iControl;
    PLAYERFIELD sField;
    const S_Caption* pasCaptions;
    int iCaptions;
};

// Gives two initialisers, the table and its length. It needs the array itself, as a pointer would
// yield a wrong count.
#define CAPTIONS(a) a, static_cast<int>(sizeof(a) / sizeof(a[0]))
constexpr PLAYERFIELD kCaptaincyStyle{204, 0, 8};
const S_ToggleField kasToggles[] = {
    {kRolesScreen, kRolesWindow, 716, kBatPositionClass, CAPTIONS(kasBattingOrder)},
    {kRolesScreen, kRolesWindow, 721, kBatMentality, CAPTIONS(kasMentality)},
    {kRolesScreen, kRolesWindow, 726, kLeftHandBat, CAPTIONS(kasHand)},
    {kRolesScreen, kRolesWindow, 736, kBowlerType, CAPTIONS(kasBowlingStyle)},
    {kRolesScreen, kRolesWindow, 741, kBowlMentality, CAPTIONS(kasMentality)},
    {kRolesScreen, kRolesWindow, 771, kLeftHandThrow, CAPTIONS(kasHand)},
    {kRolesScreen, kRolesWindow, 756, kFieldPos1, CAPTIONS(kasFieldingPosition)},
    {kRolesScreen, kRolesWindow, 761, kFieldPos2, CAPTIONS(kasFieldingPosition)},
    {kFieldingScreen, kFieldingWindow, 856, kCaptaincyStyle, CAPTIONS(kasCaptaincy)},
    {kFieldingScreen, kFieldingWindow, 861, kStar, CAPTIONS(kasYesNo)},
};
// Must equal the control of the kBowlerType row in kasToggles, because both sync loops use it to
// pick out that row for extra work.
constexpr int kBowlingStyleControl = 736;

// ---------------------------------------------------------------------------------------
// Rating sliders (each with its value text two ids higher)

struct S_SliderField {
    int iScreen;
    int iWindow;
    int iSlider;
    PLAYERFIELD sField;
};

// Besides the two sync directions, PlayerEditorNewPlayer uses this table to give each listed field
// its starting rating, so a row added here also gets that default.
const S_SliderField kasSliders[] = {
    {kBattingScreen, kBattingWindow, 511, kBattingSkill},
    {kBattingScreen, kBattingWindow, 516, kConcentration},
    {kBattingScreen, kBattingWindow, 521, kResilience},
    {kBattingScreen, kBattingWindow, 526, kAttack},
    {kBattingScreen, kBattingWindow, 531, kDefence},
    {kBattingScreen, kBattingWindow, 536, kOffSide},
    {kBattingScreen, kBattingWindow, 541, kLegSide},
    {kBattingScreen, kBattingWindow, 546, kStraight},
    {kBattingScreen, kBattingWindow, 551, kFrontFoot},
    {kBattingScreen, kBattingWindow, 556, kBackFoot},
    {kBattingScreen, kBattingWindow, 561, kAgainstSpin},
    {kBattingScreen, kBattingWindow, 571, kAgainstPace},
    {kBattingScreen, kBattingWindow, 576, kAgainstSwing},
    {kBowlingScreen, kBowlingWindow, 611, kSpecialDelivery},
    {kBowlingScreen, kBowlingWindow, 616, kToLeftHanders},
    {kBowlingScreen, kBowlingWindow, 621, kToRightHanders},
    {kBowlingScreen, kBowlingWindow, 626, kDiscipline},
    {kBowlingScreen, kBowlingWindow, 631, kAccuracy},
    {kBowlingScreen, kBowlingWindow, 636, kSeam},
    {kBowlingScreen, kBowlingWindow, 641, kBouncer},
    {kBowlingScreen, kBowlingWindow, 646, kSlowerBall},
    {kBowlingScreen, kBowlingWindow, 651, kSpin},
    {kBowlingScreen, kBowlingWindow, 656, kArmBall},
    {kBowlingScreen, kBowlingWindow, 661, kGoogly},
    {kBowlingScreen, kBowlingWindow, 666, kFlipper},
    {kBowlingScreen, kBowlingWindow, 671, kInswing},
    {kBowlingScreen, kBowlingWindow, 676, kOutswing},
    {kFieldingScreen, kFieldingWindow, 811, kArmStrength},
    {kFieldingScreen, kFieldingWindow, 816, kFieldingAccuracy},
    {kFieldingScreen, kFieldingWindow, 821, kAgility},
    {kFieldingScreen, kFieldingWindow, 826, kRunningSpeed},
    {kFieldingScreen, kFieldingWindow, 831, kThrowing},
    {kFieldingScreen, kFieldingWindow, 836, kCatching},
    {kFieldingScreen, kFieldingWindow, 841, kTemperament},
    {kFieldingScreen, kFieldingWindow, 846, kConsistency},
    {kFieldingScreen, kFieldingWindow, 851, kCaptaincy},
};

// ---------------------------------------------------------------------------------------
// Check boxes of window 300: batting weaknesses and favourite shots (screen 201), special
// skills (screen 204)

struct S_CheckField {
    int iScreen;
    int iControl;
    uint16_t usOffset;  // the word
    uint8_t ucBit;
};

// Each row names one bit of a 32-bit word at a byte offset into the player record, so the offsets
// depend on the layout of CRICKETPLAYER. The row at 192 with bit 3, for example, stands for the
// mask 8 in the word at byte 192.
const S_CheckField kasChecks[] = {
    {kTraitsScreen, 327, 188, 0},  {kTraitsScreen, 317, 188, 1},  {kTraitsScreen, 342, 188, 2},
    {kTraitsScreen, 332, 188, 3},  {kTraitsScreen, 322, 188, 4},  {kTraitsScreen, 337, 188, 5},
    {kTraitsScreen, 312, 188, 6},  {kTraitsScreen, 347, 188, 7},  {kTraitsScreen, 357, 192, 0},
    {kTraitsScreen, 367, 192, 1},  {kTraitsScreen, 377, 192, 2},  {kTraitsScreen, 387, 192, 3},
    {kTraitsScreen, 397, 192, 4},  {kTraitsScreen, 407, 192, 5},  {kTraitsScreen, 362, 192, 6},
    {kTraitsScreen, 372, 192, 7},  {kTraitsScreen, 382, 192, 8},  {kTraitsScreen, 392, 192, 9},
    {kTraitsScreen, 402, 192, 10}, {kTraitsScreen, 412, 192, 11}, {kTraitsScreen, 417, 192, 12},
    {kSkillsScreen, 312, 196, 0},  {kSkillsScreen, 317, 196, 1},  {kSkillsScreen, 322, 196, 2},
    {kSkillsScreen, 327, 196, 3},  {kSkillsScreen, 332, 196, 4},  {kSkillsScreen, 337, 196, 5},
    {kSkillsScreen, 342, 196, 6},  {kSkillsScreen, 352, 196, 7},  {kSkillsScreen, 372, 196, 8},
    {kSkillsScreen, 362, 196, 9},  {kSkillsScreen, 357, 196, 10}, {kSkillsScreen, 367, 196, 11},
    {kSkillsScreen, 382, 196, 12}, {kSkillsScreen, 397, 196, 13}, {kSkillsScreen, 387, 196, 14},
    {kSkillsScreen, 392, 196, 15}, {kSkillsScreen, 402, 196, 16},
};

// ---------------------------------------------------------------------------------------
// Nations of control 55

struct S_Nation {
    const char* pszCode;
    uint32_t uBit;
};
// Each nation has a single bit of its own. The first row doubles as the answer of
// PlayerEditorNationCode for a value that matches none, so its place matters.
const S_Nation kasNations[] = {{"aus", 1},    {"ban", 2},    {"can", 4},     {"eng", 8},     {"ind", 16},
                               {"ken", 32},   {"nam", 64},   {"ned", 128},   {"nzl", 256},   {"pak", 512},
                               {"saf", 1024}, {"srl", 2048}, {"win", 4096},  {"zim", 8192}};

// The high scores that keep a not-out sign.
const PLAYERFIELD kasHighScores[] = {kHighScoreTest, kHighScoreOdi, kHighScoreFirstClass, kHighScoreOneDay};

FeButton* Control(int iScreen, int iWindow, int iControl)
{
    return FeGetScreenButton(iScreen, iWindow, iControl);
}

// NULL means the record holds a value without a caption; the caller then leaves the toggle as it
// was.
const char* CaptionOf(const S_ToggleField& sToggle, uint32_t uValue)
{
    for (int i = 0; i < sToggle.iCaptions; ++i)
        if (sToggle.pasCaptions[i].uValue == uValue)
            return sToggle.pasCaptions[i].pszText;
    return NULL;
}

// The way back from text to value. Case is ignored, and NULL for a missing or unknown text tells
// the caller to keep the field's old value.
const S_Caption* CaptionMatching(const S_ToggleField& sToggle, const char* pszText)
{
    if (pszText == NULL)
        return NULL;
    for (int i = 0; i < sToggle.iCaptions; ++i)
        if (PlatStrCaseCmp(sToggle.pasCaptions[i].pszText, pszText) == 0)
            return &sToggle.pasCaptions[i];
    return NULL;
}

uint32_t Bits(const CRICKETPLAYER* pPlayer, uint16_t usOffset)
{
    uint32_t u;
    // Copied bytewise, so the word can be read at a plain byte offset without a cast to a pointer
    // of another type.
    memcpy(&u, reinterpret_cast<const uint8_t*>(pPlayer) + usOffset, 4);
    return u;
}

void SetBits(CRICKETPLAYER* pPlayer, uint16_t usOffset, uint32_t u)
{
    memcpy(reinterpret_cast<uint8_t*>(pPlayer) + usOffset, &u, 4);
}

// A slider's value, written as it stands (no slide), and its value text.
void ShowSlider(const S_SliderField& s, int iPercent)
{
    FeButton* psSlider = Control(s.iScreen, s.iWindow, s.iSlider);
    if (psSlider != NULL && psSlider->eType == FEBT_SLIDER) {
        // Value and target are set alike, since a differing target would leave the slider a
        // distance to travel. The dirty flag marks the change for the slider's own handling.
        psSlider->sSlider.sValue = static_cast<int16_t>(iPercent);
        psSlider->sSlider.sTarget = static_cast<int16_t>(iPercent);
        psSlider->sSlider.uFlags |= FESF_DIRTY;
    }
    // The text control is found by id alone: slider 511 has its text at 513.
    if (FeButton* psText = Control(s.iScreen, s.iWindow, s.iSlider + 2)) {
        char szText[16];
        snprintf(szText, sizeof(szText), "%d", iPercent);
        FeButtonSetText(psText, szText);
    }
}

// The appearance captions of the personal page.
void ShowAppearance(const CRICKETPLAYER* p)
{
    char szText[32];
    const int iFace = p->m_ucFace;
    // A face outside 1 to 24 is shown as 01. The record itself is const here, so such fallbacks
    // change the caption and not the player.
    snprintf(szText, sizeof(szText), "face %02d", iFace >= 1 && iFace <= 24 ? iFace : 1);
    FeToggleButtonSelect(Control(kPersonalScreen, kPersonalWindow, 25), szText);

    const int iModel = p->m_ucHairStyle;
    // Styles 4 to 11 are shown as 02 to 09, so 4 gives "hair style 02" and 11 gives "hair style
    // 09"; other values share "hair style 01".
    snprintf(szText, sizeof(szText), "hair style %02d", iModel >= 4 && iModel <= 11 ? iModel - 2 : 1);
    FeToggleButtonSelect(Control(kPersonalScreen, kPersonalWindow, 35), szText);

    // Only the low four bits choose the colour; 0x12 would be shown as 2, "blonde hair".
    const int iColour = p->m_ucHairColour & 0x0F;
    FeToggleButtonSelect(Control(kPersonalScreen, kPersonalWindow, 40),
                         iColour == 1 ? "black hair" : iColour == 2 ? "blonde hair" : iColour == 8 ? "grey hair"
                                                                                                   : "brown hair");
    const int iFacial = p->m_ucFacialHair;
    FeToggleButtonSelect(Control(kPersonalScreen, kPersonalWindow, 45),
                         iFacial == 2 ? "moustache" : iFacial == 3 ? "beard" : iFacial == 4 ? "goatee" : "none");

    const int iBody = p->m_ucBody & 0x0F;
    snprintf(szText, sizeof(szText), "body type %02d", iBody >= 1 && iBody <= 11 ? iBody : 1);
    FeToggleButtonSelect(Control(kPersonalScreen, kPersonalWindow, 50), szText);

    // Stored from 0 but captioned from 1: 0 gives "bat 01" and 33 gives "bat 34". Anything higher
    // falls back to the first bat, which also keeps the texture name below within bat01 to bat34.
    const int iBat = p->m_ucBat <= 33 ? p->m_ucBat : 0;
    snprintf(szText, sizeof(szText), "bat %02d", iBat + 1);
    FeToggleButtonSelect(Control(kPersonalScreen, kPersonalWindow, 30), szText);
    if (FeButton* ps3D = Control(kPersonalScreen, kPersonalWindow, 5000)) {
        snprintf(szText, sizeof(szText), "bat%02d", iBat + 1);
        if (ps3D->eType == FEBT_3DBUTTON)
            Fe3DButtonSetTexture(ps3D, szText);
    }

    const char* pszNation = PlayerEditorNationCode(p->m_uNation);
    FeToggleButtonSelect(Control(kPersonalScreen, kPersonalWindow, 55), pszNation);
    if (FeButton* psGlyph = Control(kPersonalScreen, kPersonalWindow, 67)) {
        // The bit is taken from the code just shown rather than from the record, so when an
        // unknown nation falls back to the first code the flag follows the caption.
        const CRICKETTEAM* pTeam = TeamGetById(TeamGetNationFromBit(PlayerEditorNationBit(pszNation)));
        if (pTeam != NULL) {
            snprintf(szText, sizeof(szText), "%c", static_cast<char>(pTeam->m_uFlagGlyph));
            FeButtonSetText(psGlyph, szText);
        }
    }
}

// A list's squad slot, or NULL for a missing list.
uint16_t* SquadSlots(int iTeamId)
{
    CRICKETTEAMLIST* pList = TeamListGetById(iTeamId);
    return pList != NULL ? pList->m_ausSquad : NULL;
}

}  // namespace

// Hands out the shared record itself, so writes through the pointer change what the sync functions
// and PlayerEditorAddCreatedPlayer use next.
CRICKETPLAYER* PlayerEditorGetPlayer(void)
{
    return &g_sEditedPlayer;
}

S_PlayerEditorSoundList* PlayerEditorGetSoundList(void)
{
    return &g_sPlayerEditorSoundList;
}

// 0 stands for a missing or unknown code and is no nation's bit, so callers can test for it.
uint32_t PlayerEditorNationBit(const char* pszCode)
{
    if (pszCode == NULL)
        return 0;
    for (const S_Nation& s : kasNations)
        if (PlatStrCaseCmp(s.pszCode, pszCode) == 0)
            return s.uBit;
    return 0;
}

// Looks for an exact match: 0 or a value with several bits set gives "aus", so a caption can be
// shown for a new player, whose nation is 0.
const char* PlayerEditorNationCode(uint32_t uNation)
{
    for (const S_Nation& s : kasNations)
        if (s.uBit == uNation)
            return s.pszCode;
    return kasNations[0].pszCode;
}

void PlayerEditorNewPlayer(void)
{
    CRICKETPLAYER* p = &g_sEditedPlayer;
    // The id is the one field carried over the clearing. Everything not set below stays 0, which
    // the caption tables show as "opener", "aggressive", "right", "leg spin" and "general".
    const uint16_t usId = p->m_usId;
    memset(p, 0, sizeof(*p));
    p->m_usId = usId;
    snprintf(p->m_szName, sizeof(p->m_szName), "%s", kNewPlayerName);
    p->m_ucFace = kNewPlayerFace;
    p->m_ucBody = kNewPlayerBody;
    p->m_ucShirt = kNewPlayerShirt;
    const uint32_t uRating = static_cast<uint32_t>(PlayerPercentToRating(kNewPlayerPercent));
    for (const S_SliderField& s : kasSliders)
        PlayerFieldSet(p, s.sField, uRating);
    PlayerFieldSet(p, kStamina, kNewPlayerStamina);
}

// Replaces the whole edited record, id included; the database player is only read. NULL leaves the
// current record in place.
void PlayerEditorCopyFromDatabase(const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == NULL)
        return;
    CRICKETPLAYER* p = &g_sEditedPlayer;
    // memmove also allows the source to be the edited record itself.
    memmove(p, pPlayer, sizeof(*p));
    // A negative high score marks a not-out innings. The edited copy keeps the bare figure, so
    // -120 becomes 120 and the mark is lost in the copy.
    for (const PLAYERFIELD& sField : kasHighScores)
        PlayerFieldSet(p, sField, static_cast<uint32_t>(abs(PlayerFieldGetSigned(p, sField))));
    // The loop below runs to the terminator, so one is forced into the last byte before it starts.
    p->m_szName[sizeof(p->m_szName) - 1] = '\0';
    for (char* q = p->m_szName; *q != '\0'; ++q)
        *q = static_cast<char>(tolower(static_cast<unsigned char>(*q)));
    PlayerViewerSyncModel();
}

// Goes from record to screens and leaves the record unchanged. Controls that cannot be found are
// passed over in the three table loops, so a missing screen does not stop the rest.
void PlayerEditorSyncScreenWithPlayer(void)
{
    const CRICKETPLAYER* p = &g_sEditedPlayer;
    for (const S_ToggleField& s : kasToggles) {
        FeButton* psToggle = Control(s.iScreen, s.iWindow, s.iControl);
        const char* pszCaption = CaptionOf(s, PlayerFieldGet(p, s.sField));
        if (psToggle != NULL && pszCaption != NULL)
            FeToggleButtonSelect(psToggle, pszCaption);
        // Done after the style's own toggle has been given its caption, and on this row whether or
        // not a caption was found.
        if (s.iControl == kBowlingStyleControl)
            PlayerEditorEnableSkillButtons();
    }
    for (const S_SliderField& s : kasSliders)
        ShowSlider(s, PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(p, s.sField))));
    for (const S_CheckField& s : kasChecks) {
        FeButton* psCheck = Control(s.iScreen, kCheckWindow, s.iControl);
        if (psCheck == NULL)
            continue;
        // The box's state is its text: "A" when the bit is set, a space when clear.
        // PlayerEditorSyncPlayerWithScreen compares with the same constants.
        FeToggleButtonSelect(psCheck, (Bits(p, s.usOffset) >> s.ucBit) & 1u ? kChecked : kUnchecked);
        if (FeButton* psLabel = Control(s.iScreen, kCheckWindow, s.iControl - 1)) {
            int16_t sX = 0;
            int16_t sY = 0;
            FeButtonGetX(psLabel, &sX);
            FeButtonGetY(psLabel, &sY);
            // The box is placed from its label each time, so it does not drift on repeated calls:
            // a label at 100, 50 puts it at 85, 52.
            FeButtonSetPosition(psCheck, static_cast<uint16_t>(sX - kCheckLeft), static_cast<uint16_t>(sY + kCheckUp));
        }
    }
    ShowAppearance(p);
}

// The reverse of PlayerEditorSyncScreenWithPlayer. A control that is missing or shows no known
// caption leaves its field alone. Of the appearance captions only the nation is read here; face,
// hair, body and bat keep the values in the record.
void PlayerEditorSyncPlayerWithScreen(void)
{
    CRICKETPLAYER* p = &g_sEditedPlayer;
    for (const S_ToggleField& s : kasToggles) {
        const S_Caption* psCaption = CaptionMatching(s, FeButtonGetText(Control(s.iScreen, s.iWindow, s.iControl)));
        if (psCaption == NULL)
            continue;
        PlayerFieldSet(p, s.sField, psCaption->uValue);
        // The bowling style names the arm too: bit 9, which the bowling-hand toggle shares.
        if (s.iControl == kBowlingStyleControl)
            PlayerFieldSet(p, kLeftArmBowler, psCaption->uValue >= 2 && psCaption->uValue <= 6 ? 1u : 0u);
    }
    if (FeButton* psNation = Control(kPersonalScreen, kPersonalWindow, 55)) {
        const uint32_t uBit = PlayerEditorNationBit(FeButtonGetText(psNation));
        // An unknown text gives 0, which would wipe the nation, so it is not stored.
        if (uBit != 0)
            p->m_uNation = uBit;
    }
    for (const S_SliderField& s : kasSliders) {
        FeButton* psSlider = Control(s.iScreen, s.iWindow, s.iSlider);
        // The slider holds a percentage and the record a rating, so the value is converted here as
        // it was the other way in ShowSlider's caller.
        if (psSlider != NULL && psSlider->eType == FEBT_SLIDER)
            PlayerFieldSet(p, s.sField, static_cast<uint32_t>(PlayerPercentToRating(psSlider->sSlider.sValue)));
    }
    for (const S_CheckField& s : kasChecks) {
        FeButton* psCheck = Control(s.iScreen, kCheckWindow, s.iControl);
        if (psCheck == NULL)
            continue;
        const char* pszText = FeButtonGetText(psCheck);
        const uint32_t uBit = 1u << s.ucBit;
        // The word is read afresh for each box because several boxes share it; only the row's own
        // bit is replaced and the bits set by earlier rows survive.
        const uint32_t uWord = Bits(p, s.usOffset);
        SetBits(p, s.usOffset, pszText != NULL && strcmp(pszText, kChecked) == 0 ? (uWord | uBit) : (uWord & ~uBit));
    }
}

// ---------------------------------------------------------------------------------------
// Created and parked players

int PlayerEditorHasFreeSlot(void)
{
    for (int iTeam : kCreatedPlayerTeamIds) {
        const uint16_t* pausSlots = SquadSlots(iTeam);
        // Id 0 marks an empty slot, and a list that cannot be found counts as having none.
        for (int k = 0; pausSlots != NULL && k < kSquadSize; ++k)
            if (pausSlots[k] == 0)
                return 1;
    }
    return 0;
}

// Takes the first empty slot in list order and returns 1, or 0 when there is none. The edited
// record gets its new id before the search, so it has changed even when 0 is returned;
// PlayerEditorHasFreeSlot can be asked beforehand.
int PlayerEditorAddCreatedPlayer(void)
{
    g_sEditedPlayer.m_usId = PlayerDbGetUnusedId();
    for (int t = 0; t < 3; ++t) {
        uint16_t* pausSlots = SquadSlots(kCreatedPlayerTeamIds[t]);
        for (int k = 0; pausSlots != NULL && k < kSquadSize; ++k) {
            if (pausSlots[k] != 0)
                continue;
            // The record is stored under its id before the slot refers to that id.
            PlayerDbStore(g_sEditedPlayer.m_usId, &g_sEditedPlayer);
            pausSlots[k] = g_sEditedPlayer.m_usId;
            // A parked id left at the paired place belongs to no one now: the new player
            // has replaced nobody until he is parked beside.
            if (uint16_t* pausParked = SquadSlots(kParkedPlayerTeamIds[t]))
                pausParked[k] = 0;
            return 1;
        }
    }
    return 0;
}

// Must follow PlayerEditorAddCreatedPlayer, which clears the paired place and would erase an id
// parked earlier. The created player at index k of list t has his replaced player at index k of
// parked list t.
void PlayerEditorParkPlayer(int iCreatedId, int iPlayerId)
{
    // Empty slots hold 0, so an id of 0 would match the first of them and park a player beside
    // nobody.
    if (iCreatedId <= 0)
        return;
    for (int t = 0; t < 3; ++t) {
        const uint16_t* pausSlots = SquadSlots(kCreatedPlayerTeamIds[t]);
        uint16_t* pausParked = SquadSlots(kParkedPlayerTeamIds[t]);
        for (int k = 0; pausSlots != NULL && pausParked != NULL && k < kSquadSize; ++k) {
            if (pausSlots[k] == iCreatedId) {
                pausParked[k] = static_cast<uint16_t>(iPlayerId);
                return;
            }
        }
    }
    LogPrintf("(PlayerEditorParkPlayer) : %d is no created player\n", iCreatedId);
}

// Removes the player as well as finding him, so a second call for the same id reports no place.
// The parked id stays until PlayerEditorTakeParkedPlayer is called with the results, which should
// come before another player is added, since adding can reuse the slot and clear it. On bad
// arguments the outputs are left unwritten.
void PlayerEditorFindCreatedPlayer(int* piTeamId, int* piSlot, int iPlayerId)
{
    if (piTeamId == NULL || piSlot == NULL || iPlayerId == 0) {
        LogPrintf("(PlayerEditorFindCreatedPlayer) : What are you doing?  This function needs pointers!!!\n");
        return;
    }
    for (int iTeam : kCreatedPlayerTeamIds) {
        uint16_t* pausSlots = SquadSlots(iTeam);
        for (int k = 0; pausSlots != NULL && k < kSquadSize; ++k) {
            if (pausSlots[k] == iPlayerId) {
                // Frees the slot for the next created player; the stored player record is not
                // touched here.
                pausSlots[k] = 0;
                *piTeamId = iTeam;
                *piSlot = k;
                return;
            }
        }
    }
    *piTeamId = kEditorNoTeam;
    *piSlot = -1;
}

// Turns a created list's id and slot into the paired parked place, returns the id there and
// empties it, so an id is handed out once. 0 means nobody was parked, the list is no created list
// or the slot is out of range, which covers the -1 of a failed find.
int PlayerEditorTakeParkedPlayer(int iTeamId, int iSlot)
{
    for (int t = 0; t < 3; ++t) {
        if (kCreatedPlayerTeamIds[t] != iTeamId)
            continue;
        uint16_t* pausSlots = SquadSlots(kParkedPlayerTeamIds[t]);
        if (pausSlots == NULL || iSlot < 0 || iSlot >= kSquadSize)
            return 0;
        const int iId = pausSlots[iSlot];
        pausSlots[iSlot] = 0;
        return iId;
    }
    return 0;
}
