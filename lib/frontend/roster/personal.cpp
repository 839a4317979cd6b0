// The player editor's personal page: the appearance toggles (through the player viewer's
// setters, which store the value and turn the camera), the nationality with its flag glyph,
// and the bat with the bat model's picture. Every turn writes the edited player at once.
#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/roster/roster.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"
#include "platform/os/os.h"

namespace {

constexpr int kPersonalWindow = 1;
constexpr int kNationToggle = 55;
constexpr int kFlagGlyph = 67;
constexpr int kBatModel = 5000;
// These three counts bound the search in Numbered; a caption with a higher number is treated as
// unknown.
constexpr int kFaces = 24;        // "face 01" .. "face 24"
constexpr int kBodyTypes = 11;    // "body type 01" .. "body type 11"
constexpr int kBats = 34;         // "bat 01" .. "bat 34", bats 0 .. 33

enum E_PersonalTurn { TURN_L1, TURN_R1 };

struct S_PersonalCaption {
    const char* pszText;
    int iValue;
};
// Caption numbers and stored values do not run in parallel: "hair style 01" is 0, but 02 is 4, and
// from there the values rise by one to 11. The value must therefore come from this table and not
// from the number in the text.
const S_PersonalCaption kasHairStyles[] = {{"hair style 01", 0},  {"hair style 02", 4}, {"hair style 03", 5},
                                   {"hair style 04", 6},  {"hair style 05", 7}, {"hair style 06", 8},
                                   {"hair style 07", 9},  {"hair style 08", 10}, {"hair style 09", 11}};
const S_PersonalCaption kasHairColours[] = {{"black hair", 1}, {"blonde hair", 2}, {"brown hair", 3}, {"grey hair", 8}};
const S_PersonalCaption kasFacialHair[] = {{"none", 0}, {"moustache", 2}, {"beard", 3}, {"goatee", 4}};

// N is deduced from the array, so a table can grow without a separate count. The result points
// into the table, or is NULL for a missing or unknown text.
template <size_t N>
const S_PersonalCaption* Find(const S_PersonalCaption (&as)[N], const char* pszText)
{
    for (const S_PersonalCaption& s : as)
        if (pszText != NULL && PlatStrCaseCmp(pszText, s.pszText) == 0)
            return &s;
    return NULL;
}

// The number n of a caption "<word> NN" among 1..iLast; 0 when the text is none of them.
int Numbered(const char* pszText, const char* pszWord, int iLast)
{
    // Builds each caption and compares it, instead of parsing the digits, so only the exact
    // two-digit form counts: "face 07" gives 7, "face 7" gives 0. Zero is free to mean no match
    // because the numbering starts at 1.
    for (int i = 1; pszText != NULL && i <= iLast; ++i) {
        char szCaption[32];
        snprintf(szCaption, sizeof(szCaption), "%s %02d", pszWord, i);
        if (PlatStrCaseCmp(pszText, szCaption) == 0)
            return i;
    }
    return 0;
}

// The page's handlers act only while the front end has a screen, its window and a focus.
FeWindow* FocusedWindow(void)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL || psScreen->pCurrentWindow == NULL || psScreen->pFocusedButton == NULL)
        return NULL;
    return psScreen->pCurrentWindow;
}

void Turn(void* pTarget, E_PersonalTurn eTurn)
{
    if (eTurn == TURN_R1)
        FeButtonOnR1(pTarget);
    else
        FeButtonOnL1(pTarget);
}

enum E_Look { LOOK_FACE, LOOK_HAIR_STYLE, LOOK_HAIR_COLOUR, LOOK_FACIAL_HAIR, LOOK_BODY };

// The focus check comes before the turn, so a refused call leaves the toggle as it was. After the
// turn the new text is translated into a value; an unknown caption calls no setter and the player
// keeps the earlier look.
int TurnLook(void* pTarget, E_Look eLook, E_PersonalTurn eTurn)
{
    if (FocusedWindow() == NULL)
        return FE_REFUSED;
    Turn(pTarget, eTurn);
    const char* pszChoice = pTarget != NULL ? FeButtonGetText(static_cast<FeButton*>(pTarget)) : NULL;
    switch (eLook) {
    case LOOK_FACE:
        if (const int iFace = Numbered(pszChoice, "face", kFaces))
            PlayerViewerSetFaceModel(iFace);
        else
            LogPrintf("ERROR ERROR NO FACE FOR YOU\n");
        break;
    case LOOK_HAIR_STYLE:
        if (const S_PersonalCaption* ps = Find(kasHairStyles, pszChoice))
            PlayerViewerSetHairModel(ps->iValue);
        break;
    case LOOK_HAIR_COLOUR:
        if (const S_PersonalCaption* ps = Find(kasHairColours, pszChoice))
            PlayerViewerSetHairTexture(ps->iValue);
        break;
    case LOOK_FACIAL_HAIR:
        if (const S_PersonalCaption* ps = Find(kasFacialHair, pszChoice))
            PlayerViewerSetFacialHair(ps->iValue);
        break;
    case LOOK_BODY:
        PlayerEditorApplyBodyTypeCaption(pszChoice);
        break;
    }
    return FE_HANDLED;
}

// The turn happens before the nationality function makes its checks, so the toggle may have moved
// even when FE_REFUSED is returned. The nation is then read from control 55 of the current window,
// not from pTarget.
int TurnNation(void* pTarget, E_PersonalTurn eTurn)
{
    Turn(pTarget, eTurn);
    return PlayerEditorApplyNationalityCaption();
}

int TurnBat(void* pTarget, E_PersonalTurn eTurn)
{
    // The bat model is optional: if it is missing or is no 3D button, the choice is still stored
    // and only the picture stays.
    FeButton* psModel = FeGetScreenButton(kRosterEditorScreen, kPersonalWindow, kBatModel);
    if (pTarget == NULL)
        return FE_HANDLED;
    Turn(pTarget, eTurn);
    const int iNumber = Numbered(FeButtonGetText(static_cast<FeButton*>(pTarget)), "bat", kBats);
    if (iNumber == 0)
        return FE_HANDLED;
    // Captions count from 1 and the record from 0, while the texture name keeps the caption's
    // number: "bat 07" stores 6 and shows "bat07".
    PlayerEditorGetPlayer()->m_ucBat = static_cast<uint8_t>(iNumber - 1);
    if (psModel != NULL && psModel->eType == FEBT_3DBUTTON) {
        char szTexture[16];
        snprintf(szTexture, sizeof(szTexture), "bat%02d", iNumber);
        Fe3DButtonSetTexture(psModel, szTexture);
    }
    return FE_HANDLED;
}

}  // namespace

// Numbered gives 0 for a missing or unknown caption, and the body type is then left alone.
void PlayerEditorApplyBodyTypeCaption(const char* pszChoice)
{
    if (const int iBody = Numbered(pszChoice, "body type", kBodyTypes))
        PlayerViewerSetBodyType(iBody);
}

// Runs after a turn of the nationality toggle and also when a page is entered through
// OnPeSetNameTransition. The glyph control is looked up before anything is written, so without it
// the nation in the record does not change either.
int PlayerEditorApplyNationalityCaption(void)
{
    FeWindow* psWindow = FocusedWindow();
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return FE_REFUSED;
    FeButton* psGlyph = ListFindButton(psWindow->pButtons, kFlagGlyph);
    if (psGlyph == NULL)
        return FE_REFUSED;
    CRICKETPLAYER* pPlayer = PlayerEditorGetPlayer();
    const FeButton* psNation = ListFindButton(psWindow->pButtons, kNationToggle);
    const char* pszChoice = psNation != NULL ? FeButtonGetText(psNation) : NULL;
    // The caption's bit becomes the whole word; a caption of no nation leaves it.
    if (const uint32_t uBit = pszChoice != NULL ? PlayerEditorNationBit(pszChoice) : 0)
        pPlayer->m_uNation = uBit;
    // The team is found from the record's nation and not from the caption, so the flag is
    // refreshed even when the toggle is missing or its caption is unknown. If no team is found,
    // the glyph keeps its former text.
    if (const CRICKETTEAM* pTeam = TeamGetById(TeamGetNationFromBit(pPlayer->m_uNation))) {
        char szGlyph[4];
        // The flag is drawn as text: the team's glyph code becomes a string of one character.
        snprintf(szGlyph, sizeof(szGlyph), "%c", static_cast<char>(pTeam->m_uFlagGlyph));
        FeButtonSetText(psGlyph, szGlyph);
    }
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The handlers bound by name

#define LOOK_HANDLERS(l1, r1, look)                                          \
    int l1(void* pTarget) { return TurnLook(pTarget, look, TURN_L1); }       \
    int r1(void* pTarget) { return TurnLook(pTarget, look, TURN_R1); }
// The first name of each pair turns the toggle back and the second turns it on; the last argument
// selects the case in TurnLook.
LOOK_HANDLERS(OnPeL1SetFace, OnPeR1SetFace, LOOK_FACE)
LOOK_HANDLERS(OnPeL1SetHeadHairStyle, OnPeR1SetHeadHairStyle, LOOK_HAIR_STYLE)
LOOK_HANDLERS(OnPeL1SetHeadHairColor, OnPeR1SetHeadHairColor, LOOK_HAIR_COLOUR)
LOOK_HANDLERS(OnPeL1SetFacialHair, OnPeR1SetFacialHair, LOOK_FACIAL_HAIR)
LOOK_HANDLERS(OnPeL1SetBodyType, OnPeR1SetBodyType, LOOK_BODY)
#undef LOOK_HANDLERS

int OnPeL1SetNationality(void* pTarget)
{
    return TurnNation(pTarget, TURN_L1);
}

int OnPeR1SetNationality(void* pTarget)
{
    return TurnNation(pTarget, TURN_R1);
}

// The bat handlers return FE_HANDLED even when there is no target or the caption names no bat,
// whereas the look and nationality handlers can return FE_REFUSED.
int OnChangeBatL1(void* pTarget)
{
    return TurnBat(pTarget, TURN_L1);
}

int OnChangeBatR1(void* pTarget)
{
    return TurnBat(pTarget, TURN_R1);
}
