// The brush manager: one 2D brush per texture name, four corner colours and width, made on
// first request and dropped once it has not been asked for since the frame before last and
// the flat costs of all of them are over the budget.
#include <cstring>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/system/log/log.h"

namespace {

// Keeps a linked list of reusable 2D brushes and lends them out. BrushManagerGetBrush finds or
// appends an entry and sets its brush up again; BrushManagerUpdate ages the entries and, over
// budget, frees stale ones. The manager owns the brushes, so callers should ask again for each
// frame rather than destroy or keep one. BrushManagerInit comes before the first request.
S_BrushManager g_sBrushes = {0, 0, kBrushManagerBudget, NULL, NULL};

// A request sets the age to 2, and each update takes 2 from a normal entry, in two passes: from 2
// to 1 to 0 in the first update, then to -1 in the second, where it may be dropped.
constexpr int32_t kFreshAge = 2;
constexpr int32_t kOldestAge = -1;

// Where the entry could not be made, as the manager has always reported it.
constexpr int kFailedFirstLine = 1327;
constexpr int kFailedLaterLine = 1361;

// Colours are compared corner by corner, so the same four in another order do not match.
bool SameColours(const BrushManagerBrush* psEntry, const RwRGBA* apsColours[4])
{
    for (int i = 0; i < 4; ++i) {
        const uint8_t* puc = psEntry->aucColours[i];
        const RwRGBA& s = *apsColours[i];
        if (puc[0] != s.red || puc[1] != s.green || puc[2] != s.blue || puc[3] != s.alpha)
            return false;
    }
    return true;
}

// Unlinking comes first, because BrushManagerFreeBrush frees the entry and leaves the list alone.
void BrushesDropEntry(BrushManagerBrush* psEntry)
{
    FeCacheRemove(&g_sBrushes, psEntry);
    BrushManagerFreeBrush(psEntry);
}

void AgeEntry(BrushManagerBrush* psEntry)
{
    if (psEntry->iAge > kOldestAge)
        --psEntry->iAge;
}

}  // namespace

const S_BrushManager* BrushManagerGetState(void)
{
    return &g_sBrushes;
}

// Forgets entries without freeing them, so it belongs before the first request or after a flush.
int BrushManagerInit(void)
{
    g_sBrushes.iCount = 0;
    g_sBrushes.iTotal = 0;
    g_sBrushes.psFirst = g_sBrushes.psLast = NULL;
    g_sBrushes.iBudget = kBrushManagerBudget;
    return 1;
}

// Sets only the new entry's own links; joining it to the list is left to FeCacheAppend. When this
// returns NULL the caller still owns pBrush; on success the brush goes with the entry.
BrushManagerBrush* CreateBrushManagerBrush_(Rt2dBrush* pBrush, BrushManagerBrush* psPrev, BrushManagerBrush* psNext)
{
    if (pBrush == NULL) {
        LogPrintf("[BrushManager] : (CreateBrushManagerBrush_) : Invalid p_psBrush passed!!\n");
        return NULL;
    }
    BrushManagerBrush* psEntry = (BrushManagerBrush*)RwMalloc(sizeof(BrushManagerBrush));
    if (psEntry == NULL)
        return NULL;
    memset(psEntry, 0, sizeof(*psEntry));
    psEntry->iCost = kBrushManagerCost;
    psEntry->iAge = kFreshAge;
    psEntry->pBrush = pBrush;
    psEntry->iKind = BRUSHMAN_NORMAL;
    psEntry->psPrev = psPrev;
    psEntry->psNext = psNext;
    return psEntry;
}

// A hit also makes the entry fresh again, so a lookup alone keeps it alive. Widths have to be
// exactly equal, and a NULL name matches only entries without a texture name.
BrushManagerBrush* BrushManagerFind(const char* pszTexture, const RwRGBA* pC0, const RwRGBA* pC1,
                                    const RwRGBA* pC2, const RwRGBA* pC3, float fWidth)
{
    if (pC0 == NULL || pC1 == NULL || pC2 == NULL || pC3 == NULL)
        return NULL;
    const RwRGBA* apsColours[4] = {pC0, pC1, pC2, pC3};
    // Entries keep 31 characters of a name; a longer one is compared as kept.
    char szName[kTextureStreamNameBytes];
    FeCopyText(szName, sizeof(szName), pszTexture);
    for (BrushManagerBrush* ps = g_sBrushes.psFirst; ps != NULL; ps = ps->psNext) {
        if (!SameColours(ps, apsColours) || ps->fWidth != fWidth)
            continue;
        const bool bNameMatches =
            pszTexture == NULL ? ps->szTexture[0] == '\0'
                               : ps->szTexture[0] != '\0' && FeTextEqualsNoCase(ps->szTexture, szName);
        if (bNameMatches) {
            ps->iAge = kFreshAge;
            return ps;
        }
    }
    return NULL;
}

Rt2dBrush* BrushManagerGetBrush(const char* pszTexture, const RwRGBA* pC0, const RwRGBA* pC1, const RwRGBA* pC2,
                                const RwRGBA* pC3, float fWidth)
{
    if (pC0 == NULL || pC1 == NULL || pC2 == NULL || pC3 == NULL)
        return NULL;
    BrushManagerBrush* psEntry = BrushManagerFind(pszTexture, pC0, pC1, pC2, pC3, fWidth);
    if (psEntry == NULL) {
        Rt2dBrush* pBrush = Rt2dBrushCreate();
        if (pBrush == NULL)
            LogPrintf("[BrushManager] : Error : (BrushManagerGetBrush) : Unable to allocate Brush!!!\n");
        // A brush that could not be created is passed on as NULL and refused there, so both
        // failures end in the one exit below.
        psEntry = CreateBrushManagerBrush_(pBrush, g_sBrushes.psLast, NULL);
        if (psEntry == NULL) {
            LogPrintf("[BrushManager] : Error : (BrushManagerGetBrush) : Failed to allocate Brush!!! : %d\n",
                      g_sBrushes.psFirst == NULL ? kFailedFirstLine : kFailedLaterLine);
            if (pBrush != NULL)
                Rt2dBrushDestroy(pBrush);
            return NULL;
        }
        const RwRGBA* apsColours[4] = {pC0, pC1, pC2, pC3};
        for (int i = 0; i < 4; ++i) {
            psEntry->aucColours[i][0] = apsColours[i]->red;
            psEntry->aucColours[i][1] = apsColours[i]->green;
            psEntry->aucColours[i][2] = apsColours[i]->blue;
            psEntry->aucColours[i][3] = apsColours[i]->alpha;
        }
        psEntry->fWidth = fWidth;
        FeCopyText(psEntry->szTexture, sizeof(psEntry->szTexture), pszTexture);
        FeCacheAppend(&g_sBrushes, psEntry);
    }

    // Found or new, the brush is set up again, since callers with the same key share it and may
    // have changed it. A width of 4 gives a half width of 2.
    Rt2dBrush* pBrush = psEntry->pBrush;
    // Asking for the texture every time keeps it in use in the stream.
    if (pszTexture != NULL)
        Rt2dBrushSetTexture(pBrush, TextureStreamGetTexture(pszTexture));
    Rt2dBrushSetRGBA(pBrush, pC0, pC1, pC2, pC3);
    pBrush->fHalfWidth = fWidth * 0.5f;
    const RwV2d asUV[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    Rt2dBrushSetUV(pBrush, &asUV[0], &asUV[1], &asUV[2], &asUV[3]);
    return pBrush;
}

// Shares its entries with BrushManagerGetBrush calls that pass four equal colours.
Rt2dBrush* BrushManagerGetFlatBrush(const char* pszTexture, const RwRGBA* pColour, float fWidth)
{
    return BrushManagerGetBrush(pszTexture, pColour, pColour, pColour, pColour, fWidth);
}

int BrushManagerUpdate(void)
{
    if (g_sBrushes.psFirst == NULL)
        return 0;
    BrushManagerBrush* psEntry = g_sBrushes.psFirst;
    while (psEntry != NULL) {
        // Taken now, because the entry may be freed below.
        BrushManagerBrush* psNext = psEntry->psNext;
        AgeEntry(psEntry);
        // Tested again for each entry, so releasing can stop partway through the list.
        if (g_sBrushes.iTotal > g_sBrushes.iBudget) {
            if (psEntry->iKind != BRUSHMAN_NORMAL)
                LogPrintf("Warning : Unable to Release Non-Normal Brush!\n");
            else if (psEntry->iAge < 0)
                BrushesDropEntry(psEntry);
        }
        psEntry = psNext;
    }
    // The second step of ageing, for normal entries; other kinds lose only 1 an update and are not
    // released here.
    for (psEntry = g_sBrushes.psFirst; psEntry != NULL; psEntry = psEntry->psNext)
        if (psEntry->iKind == BRUSHMAN_NORMAL)
            AgeEntry(psEntry);
    return 0;
}

// Entries with this name stay in the list but then match only requests without a texture, so a
// later request by the name makes a new one.
void BrushManagerForgetTexture(const char* pszName)
{
    if (pszName == NULL)
        return;
    for (BrushManagerBrush* ps = g_sBrushes.psFirst; ps != NULL; ps = ps->psNext) {
        if (ps->szTexture[0] == '\0' || !FeTextEqualsNoCase(ps->szTexture, pszName))
            continue;
        ps->szTexture[0] = '\0';
        if (ps->pBrush != NULL)
            Rt2dBrushSetTexture(ps->pBrush, NULL);
    }
}

void BrushManagerFreeBrush(BrushManagerBrush* psEntry)
{
    if (psEntry == NULL)
        return;
    if (psEntry->pBrush != NULL) {
        // Whoever else counted on the brush, it goes with its entry.
        psEntry->pBrush->iRefCount = 1;
        Rt2dBrushDestroy(psEntry->pBrush);
    }
    RwFree(psEntry);
}

// Frees entries of whatever kind and age, so brushes handed out before are no longer valid. The
// budget is kept.
int BrushManagerFlush(void)
{
    while (g_sBrushes.psFirst != NULL)
        BrushesDropEntry(g_sBrushes.psFirst);
    g_sBrushes.iCount = 0;
    g_sBrushes.iTotal = 0;
    g_sBrushes.psFirst = g_sBrushes.psLast = NULL;
    return 1;
}

int BrushManagerShutdown(void)
{
    return BrushManagerFlush();
}
