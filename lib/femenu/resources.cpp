// The front end's resources besides its layouts: the four fonts and how a layout's font
// name picks one, the layouts' colour notation, the textures of 3D buttons (bats carry
// their picture and the stitching) and their turning, and the release of the menus'
// textures.
#include <cstring>
#include <initializer_list>

#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"

namespace {

constexpr int kResourcesStringTextures = 21;
constexpr int kStringFonts = 22;
constexpr float kBodyGap = -0.14f;
constexpr float kMenuGap = -0.04f;
constexpr float kInGameBodyGap = -0.1f;
constexpr float kInGameMenuGap = 0.07f;
constexpr float kSpinFastDegrees = 80.0f;  // a second
constexpr float kSpinSlowDegrees = 3.0f;
constexpr float kResetDegrees = 340.0f;
constexpr RwSurfaceProperties kBatSurface = {0.8f, 1.0f, 0.7f};

Rt2dFont* ReadFont(const char* pszName, float fGap, bool bGap)
{
    Rt2dFont* pFont = Rt2dFontRead(pszName);
    if (pFont != NULL && bGap)
        Rt2dFontSetIntergapSpacing(pFont, fGap);
    return pFont;
}

void DestroyFont(Rt2dFont** ppFont)
{
    if (*ppFont != NULL)
        Rt2dFontDestroy(*ppFont);
    *ppFont = NULL;
}

// Turns the 3D button's clump about z by the angle, before its frame's own transform; a
// clump without a frame is given one.
void TurnClump(FeButton* psButton, float fDegrees)
{
    if (psButton == NULL || psButton->eType != FEBT_3DBUTTON || psButton->s3D.pClump == NULL)
        return;
    RpClump* pClump = psButton->s3D.pClump;
    RwFrame* pFrame = RpClumpGetFrame(pClump);
    if (pFrame == NULL) {
        pFrame = RwFrameCreate();
        if (pFrame == NULL)
            return;
        RpClumpSetFrame(pClump, pFrame);
    }
    const RwV3d sAxis = {0.0f, 0.0f, 1.0f};
    RwFrameRotate(pFrame, &sAxis, fDegrees, rwCOMBINEPRECONCAT);
}

}  // namespace

const char* FeGetTexturePath(void)
{
    return FeStringsGetString(kResourcesStringTextures);
}

void FeFontsLoad(void)
{
    FeRoot* psRoot = FeGetRoot();
    Rt2dFontSetPath(FeStringsGetString(kStringFonts));
    psRoot->mpBodyFont = ReadFont("fontbod", kBodyGap, true);
    psRoot->mpTitleFont = ReadFont("fonttil", 0.0f, false);
    psRoot->mpFlagFont = ReadFont("fontflg", 0.0f, false);
    psRoot->mpMenuFont = ReadFont("fontmnu", kMenuGap, true);
}

void FeFontsReloadFrontEnd(void)
{
    FeRoot* psRoot = FeGetRoot();
    Rt2dFontSetPath(FeStringsGetString(kStringFonts));
    DestroyFont(&psRoot->mpBodyFont);
    psRoot->mpBodyFont = ReadFont("fontbod", kBodyGap, true);
    DestroyFont(&psRoot->mpMenuFont);
    psRoot->mpMenuFont = ReadFont("fontmnu", kMenuGap, true);
}

void FeFontsLoadInGame(void)
{
    FeRoot* psRoot = FeGetRoot();
    Rt2dFontSetPath(FeStringsGetString(kStringFonts));
    DestroyFont(&psRoot->mpBodyFont);
    DestroyFont(&psRoot->mpMenuFont);
    psRoot->mpBodyFont = ReadFont("font5", kInGameBodyGap, true);
    psRoot->mpMenuFont = ReadFont("font6", kInGameMenuGap, true);
}

void FeFontsRelease(void)
{
    FeRoot* psRoot = FeGetRoot();
    DestroyFont(&psRoot->mpBodyFont);
    DestroyFont(&psRoot->mpTitleFont);
    DestroyFont(&psRoot->mpFlagFont);
    DestroyFont(&psRoot->mpMenuFont);
}

void FeFontFromName(Rt2dFont** ppFont, const char* pszName)
{
    if (ppFont == NULL)
        return;
    const FeRoot* psRoot = FeGetRoot();
    const char* psz = pszName != NULL ? pszName : "";
    const auto Is = [psz](std::initializer_list<const char*> apsz) {
        for (const char* p : apsz)
            if (strcmp(psz, p) == 0)
                return true;
        return false;
    };
    if (Is({"fontbod", "font1", "font5"}))
        *ppFont = psRoot->mpBodyFont;
    else if (Is({"fonttil", "font3"}))
        *ppFont = psRoot->mpTitleFont;
    else if (Is({"fontmnu", "font2", "font6"}))
        *ppFont = psRoot->mpMenuFont;
    else
        *ppFont = psRoot->mpFlagFont;
}

int FeHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

void FeParseColour(uint8_t* pucOut, const char* pszText)
{
    if (pucOut == NULL)
        return;
    // Eight characters, or as many as the text has: a short text reads as 0 beyond its end.
    char szDigits[8];
    bool bEnded = pszText == NULL;
    for (int i = 0; i < 8; ++i) {
        bEnded = bEnded || pszText[i] == '\0';
        szDigits[i] = bEnded ? '0' : pszText[i];
    }
    for (int i = 0; i < 4; ++i)
        pucOut[i] = (uint8_t)(16 * FeHexDigit(szDigits[2 * i]) + FeHexDigit(szDigits[2 * i + 1]));
}

RpAtomic* Fe3DButtonMaterialTextureCB(RpAtomic* pAtomic, void* pTextureName)
{
    const char* pszName = (const char*)pTextureName;
    RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    if (pGeometry == NULL || pszName == NULL)
        return pAtomic;
    const RwInt32 iMaterials = RpGeometryGetNumMaterials(pGeometry);
    if (iMaterials == 2) {
        // A bat: its picture on the blade, the stitching on the second material.
        RpMaterial* pBlade = RpGeometryGetMaterial(pGeometry, 0);
        RpMaterial* pStitch = RpGeometryGetMaterial(pGeometry, 1);
        RpMaterialSetTexture(pBlade, TextureStreamGetLockedTexture(pszName));
        RpMaterialSetTexture(pStitch, TextureStreamGetLockedTexture("b_stitch"));
        RpMaterialSetSurfaceProperties(pBlade, &kBatSurface);
        RpMaterialSetSurfaceProperties(pStitch, &kBatSurface);
        return pAtomic;
    }
    for (RwInt32 i = 0; i < iMaterials; ++i)
        RpMaterialSetTexture(RpGeometryGetMaterial(pGeometry, i), TextureStreamGetTexture(pszName));
    return pAtomic;
}

void Fe3DButtonSetTexture(FeButton* psButton, const char* pszName)
{
    if (psButton == NULL || psButton->eType != FEBT_3DBUTTON || pszName == NULL)
        return;
    Fe3DButtonSetTextureName(psButton, pszName);
    if (psButton->s3D.pClump != NULL && psButton->s3D.pszTexture != NULL)
        RpClumpForAllAtomics(psButton->s3D.pClump, Fe3DButtonMaterialTextureCB, psButton->s3D.pszTexture);
}

int Fe3DButtonResetSpin(FeButton* psButton, float fValue)
{
    (void)fValue;
    TurnClump(psButton, kResetDegrees);
    return 1;
}

// The spins are tick callbacks: they push no 2D transformation, so they answer 0 (an
// answer of 1 would have the drawing pop a transformation of the window's).
uint8_t Fe3DButtonSpinFast(FeButton* psButton, float fSeconds)
{
    TurnClump(psButton, kSpinFastDegrees * fSeconds);
    return 0;
}

uint8_t Fe3DButtonSpinSlow(FeButton* psButton, float fSeconds)
{
    TurnClump(psButton, kSpinSlowDegrees * fSeconds);
    return 0;
}

void FeReleaseTextures(void)
{
    BrushManagerFlush();
    TextureStreamFlush();
}
