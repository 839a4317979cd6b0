// Loading the scoreboard, mapping its panels and writing digits into them.
#include "lib/scene/scoreboard/scoreboard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/scene/load/load.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/log/log.h"

namespace {

// Keeps one heap record for the board and drives its panels by swapping material textures. Loading
// fills the record in a fixed order: the texture dictionary, then the model that needs it, then a
// walk over the model's atomics and materials that notes which material stands for which panel
// number. After that a value goes through a field, which splits it into characters, to single
// panels, where each character becomes a texture looked up by name. The pointer below is the
// shared state and is NULL while no board is loaded.
S_StadiumScoreboard* s_psBoard;

// The panel a texture name gives: the decimal number from its fourth character on; -1 for
// a name that has no number there or one outside the board.
int PanelOfTexture(const char* pszName)
{
    if (pszName == NULL || std::strlen(pszName) < 4)
        return -1;
    // The first three characters are skipped whatever they are, and reading stops at the first
    // non-digit: "abc12x" gives 12, while "abc30" gives -1 because panels run from 0 to 29.
    const char* pszNumber = pszName + 3;
    // atoi would turn a name without a number into 0, which is a real panel, so the digit is
    // checked first.
    if (*pszNumber < '0' || *pszNumber > '9')
        return -1;
    const int iPanel = std::atoi(pszNumber);
    return iPanel < kScoreboardPanels ? iPanel : -1;
}

RpMaterial* MapPanel(RpMaterial* pMaterial, void* pData)
{
    auto* psBoard = static_cast<S_StadiumScoreboard*>(pData);
    RwTexture* pTexture = RpMaterialGetTexture(pMaterial);
    if (pTexture == NULL)
        return pMaterial;
    // The name has to be read before the blank goes in below, since afterwards it no longer tells
    // the panel. If two materials give the same number, the one visited later takes the slot.
    const int iPanel = PanelOfTexture(RwTextureGetName(pTexture));
    if (iPanel >= 0)
        psBoard->apPanels[iPanel] = pMaterial;
    RwTexture* pBlank = RwTexDictionaryFindNamedTexture(psBoard->pDictionary, "blank");
    if (pBlank != NULL)
        RpMaterialSetTexture(pMaterial, pBlank);
    // The RenderWare walk stops at a NULL return, so the material is handed back even when it maps
    // to no panel.
    return pMaterial;
}

RpAtomic* MapAtomicPanels(RpAtomic* pAtomic, void* pData)
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    if (pGeometry != NULL)
        RpGeometryForAllMaterials(pGeometry, MapPanel, pData);
    return pAtomic;
}

int FieldWidth(int iField)
{
    switch (iField) {
    case SCOREBOARD_NUMBER_A:
    case SCOREBOARD_NUMBER_B:
        return 2;
    case SCOREBOARD_RUNS_A:
    case SCOREBOARD_TOTAL:
    case SCOREBOARD_RUNS_B:
    case SCOREBOARD_LAST_MAN:
    case SCOREBOARD_BOWLER_RUNS:
    case SCOREBOARD_OVER:
    case SCOREBOARD_LAST_TOTAL:
        return 3;
    case SCOREBOARD_WICKETS:
    case SCOREBOARD_BOWLER_WICKETS:
        return 1;
    default:
        // A width of 0 makes the field writer touch no panel for an unknown field.
        return 0;
    }
}

// Takes the model and the dictionary away; the record stays.
void ReleaseBoard(S_StadiumScoreboard* psBoard)
{
    // apPanels still points into the destroyed model afterwards, so the callers wipe or free the
    // record next.
    if (psBoard->pModel != NULL)
        RpClumpDestroy(psBoard->pModel);
    if (psBoard->pDictionary != NULL)
        RwTexDictionaryDestroy(psBoard->pDictionary);
    psBoard->pModel = NULL;
    psBoard->pDictionary = NULL;
}

void FreeBoard(void)
{
    if (s_psBoard != NULL)
        RwFree(s_psBoard);
    s_psBoard = NULL;
}

}  // namespace

int StadiumScoreboardLoad(int iVenue)
{
    if (s_psBoard == NULL)
        s_psBoard = static_cast<S_StadiumScoreboard*>(RwMalloc(sizeof(S_StadiumScoreboard)));
    else
        ReleaseBoard(s_psBoard);  // a board loaded twice gives its first files back
    if (s_psBoard == NULL)
        return 0;
    // Panels the model lacks stay NULL from here on, and the digit writer relies on that to skip
    // them.
    std::memset(static_cast<void*>(s_psBoard), 0, sizeof(*s_psBoard));

    RwTexDictionary* pBefore = RwTexDictionaryGetCurrent();
    char* pszPath = GetScoreboardPath(iVenue, 1);
    s_psBoard->pDictionary = pszPath != NULL ? engineLoadTexDictionary(pszPath) : NULL;
    if (s_psBoard->pDictionary == NULL) {
        FreeBoard();
        if (pszPath != NULL)
            RwFree(pszPath);
        return 0;
    }
    // Materials find their textures by name in the current dictionary while the clump is read, so
    // the board's own must be current before the model loads. The earlier one is put back on both
    // ways out below.
    RwTexDictionarySetCurrent(s_psBoard->pDictionary);
    RwFree(pszPath);
    pszPath = GetScoreboardPath(iVenue, 0);
    s_psBoard->pModel = pszPath != NULL ? engineLoadClump(pszPath) : NULL;
    if (pszPath != NULL)
        RwFree(pszPath);
    // FreeBoard gives back only the record, so the dictionary must be destroyed first, while its
    // pointer can still be reached.
    if (s_psBoard->pModel == NULL) {
        RwTexDictionaryDestroy(s_psBoard->pDictionary);
        FreeBoard();
        RwTexDictionarySetCurrent(pBefore);
        return 0;
    }
    engineTurnModelUpright(s_psBoard->pModel);
    RpClumpForAllAtomics(s_psBoard->pModel, MapAtomicPanels, s_psBoard);
    // Writing needs pModel and the mapped panels, so this follows the walk. It also sets both
    // remembered shirt numbers to 0.
    for (int iField : {SCOREBOARD_NUMBER_A, SCOREBOARD_NUMBER_B, SCOREBOARD_RUNS_A, SCOREBOARD_TOTAL,
                       SCOREBOARD_RUNS_B, SCOREBOARD_WICKETS, SCOREBOARD_LAST_MAN, SCOREBOARD_OVER,
                       SCOREBOARD_LAST_TOTAL, SCOREBOARD_BOWLER_WICKETS, SCOREBOARD_BOWLER_RUNS})
        StadiumScoreboardSetField(iField, 0);
    RwTexDictionarySetCurrent(pBefore);
    return 1;
}

void StadiumScoreboardUnload(void)
{
    if (s_psBoard == NULL)
        return;
    ReleaseBoard(s_psBoard);
    FreeBoard();
}

RpClump* StadiumScoreboardGetModel(void) { return s_psBoard != NULL ? s_psBoard->pModel : NULL; }

void StadiumScoreboardSetDigit(int iPanel, int iDigit)
{
    if (s_psBoard == NULL || s_psBoard->pModel == NULL || iPanel < 0 || iPanel >= kScoreboardPanels)
        return;
    char szName[16];
    if (iDigit == -1)
        std::snprintf(szName, sizeof(szName), "blank");
    else
        std::snprintf(szName, sizeof(szName), "score%d", iDigit);
    RwTexture* pTexture = RwTexDictionaryFindNamedTexture(s_psBoard->pDictionary, szName);
    if (pTexture != NULL && s_psBoard->apPanels[iPanel] != NULL)
        RpMaterialSetTexture(s_psBoard->apPanels[iPanel], pTexture);
}

void StadiumScoreboardSetField(int iField, int iValue)
{
    if (s_psBoard == NULL || s_psBoard->pModel == NULL)
        return;
    const int w = FieldWidth(iField);
    // The whole value is remembered, even when the two panels can show only its first two digits.
    if (iField == SCOREBOARD_NUMBER_A)
        s_psBoard->iNumber1 = iValue;
    else if (iField == SCOREBOARD_NUMBER_B)
        s_psBoard->iNumber3 = iValue;
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%d", iValue);
    int iLength = (int)std::strlen(szText);
    if (iLength > w)
        iLength = w;  // only the leading characters fit
    // Blanking the full width first removes digits left from a longer value, such as the 1 when
    // 100 gives way to 45.
    for (int k = 0; k < w; ++k)
        StadiumScoreboardSetDigit(iField + k, -1);
    for (int k = 0; k < iLength; ++k) {
        // A minus sign reads as the digit 0.
        const char szChar[2] = {szText[iLength - 1 - k], '\0'};
        // Filled from the right: 45 in the three panels from 8 puts 5 on panel 10 and 4 on panel
        // 9, and panel 8 stays blank.
        StadiumScoreboardSetDigit(iField + w - 1 - k, std::atoi(szChar));
    }
}

void StadiumScoreboardClear(void)
{
    if (s_psBoard == NULL)
        return;
    for (int iField : {SCOREBOARD_NUMBER_B, SCOREBOARD_NUMBER_A, SCOREBOARD_RUNS_A, SCOREBOARD_TOTAL, SCOREBOARD_RUNS_B,
                       SCOREBOARD_WICKETS, SCOREBOARD_LAST_MAN, SCOREBOARD_LAST_TOTAL, SCOREBOARD_OVER,
                       SCOREBOARD_BOWLER_RUNS})
        StadiumScoreboardSetField(iField, 0);
}

void StadiumScoreboardSetBatsmen(int iNumberA, int iNumberB)
{
    if (s_psBoard == NULL)
        return;
    // With 7 in field 1 and 12 in field 3, the pair (12, 9) comes here: 12 stays in field 3 and 9
    // replaces 7. The pair (7, 9) takes the other branch, and 7 stays in field 1.
    if (iNumberA == s_psBoard->iNumber3 || iNumberB == s_psBoard->iNumber1) {
        StadiumScoreboardSetField(SCOREBOARD_NUMBER_B, iNumberA);
        StadiumScoreboardSetField(SCOREBOARD_NUMBER_A, iNumberB);
    } else {
        StadiumScoreboardSetField(SCOREBOARD_NUMBER_A, iNumberA);
        StadiumScoreboardSetField(SCOREBOARD_NUMBER_B, iNumberB);
    }
}

int StadiumScoreboardGetNumber1(void) { return s_psBoard != NULL ? s_psBoard->iNumber1 : -1; }
int StadiumScoreboardGetNumber3(void) { return s_psBoard != NULL ? s_psBoard->iNumber3 : -1; }

const char* StadiumScoreboardPanelTexture(int iPanel)
{
    if (s_psBoard == NULL || iPanel < 0 || iPanel >= kScoreboardPanels || s_psBoard->apPanels[iPanel] == NULL)
        return NULL;
    RwTexture* pTexture = RpMaterialGetTexture(s_psBoard->apPanels[iPanel]);
    return pTexture != NULL ? RwTextureGetName(pTexture) : NULL;
}
