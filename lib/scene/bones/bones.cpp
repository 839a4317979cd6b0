// The body-type table, its reader and the per-frame stretch of a posed skeleton.
#include "lib/scene/bones/bones.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/plcore/plcore.h"
#include "engine/tool/anim/anim.h"
#include "lib/scene/paths/paths.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "lib/system/textfile/textfile.h"

namespace {

constexpr const char* kBoneSizesFile = "Players\\Models\\bones.txt";
constexpr const char* kTypeWord = "TypeID";
constexpr const char* kRowsWord = "BoneSizeBegin";
constexpr int kTokensPerRow = 4;
// A slot copies kBoneSizeSlotPairs pairs from its type's row on, running into the next
// row; after the last row the copy finds neutral pairs instead of memory past the table.
constexpr int kTrailingPairs = kBoneSizeSlotPairs - kBoneSizeBones;
constexpr int kTablePairs = kBoneSizeTypes * kBoneSizeBones + kTrailingPairs;

struct S_BoneSizeTable {
    BoneSizePair aPairs[kTablePairs];
    int32_t iCount;   // types read
    int32_t bLoaded;  // the file has been read (or tried) this run
};

S_BoneSizeTable s_Table;
bool s_bTableReady = false;  // the neutral factors are in place

void FillNeutral(void)
{
    for (BoneSizePair& p : s_Table.aPairs) {
        p[0] = 1.0f;
        p[1] = 1.0f;
    }
    s_bTableReady = true;
}

void MakeReady(void)
{
    if (!s_bTableReady)
        FillNeutral();
}

// The next token, or false once the text has ended.
bool NextToken(char* pszToken, S_TextFile* psFile)
{
    const int iKind = TextFileGetToken(pszToken, psFile);
    return iKind != -1 && iKind != TEXT_TOKEN_END;
}

// Skips tokens up to and including the word; false when the text ends first.
bool SkipPast(const char* pszWord, char* pszToken, S_TextFile* psFile)
{
    while (NextToken(pszToken, psFile))
        if (strcmp(pszToken, pszWord) == 0)
            return true;
    return false;
}

// The longest leading part of the token that forms a decimal number (sign, digits, point,
// digits, exponent), 0 when none does. Not a number in any other notation, and nothing
// that is not finite: a factor must scale, not poison the skeleton.
float DecimalPrefix(const char* pszToken)
{
    char szNumber[kTextTokenBytes];
    size_t n = 0;
    const char* p = pszToken;
    if (*p == '+' || *p == '-')
        szNumber[n++] = *p++;
    size_t uDigits = 0;
    while (*p >= '0' && *p <= '9' && n < sizeof(szNumber) - 1) {
        szNumber[n++] = *p++;
        ++uDigits;
    }
    if (*p == '.' && n < sizeof(szNumber) - 1) {
        szNumber[n++] = *p++;
        while (*p >= '0' && *p <= '9' && n < sizeof(szNumber) - 1) {
            szNumber[n++] = *p++;
            ++uDigits;
        }
    }
    if (uDigits == 0)
        return 0.0f;
    // An exponent counts only when digits follow it.
    const char* e = p;
    if (*e == 'e' || *e == 'E') {
        ++e;
        if (*e == '+' || *e == '-')
            ++e;
        if (*e >= '0' && *e <= '9') {
            while (p < e && n < sizeof(szNumber) - 1)
                szNumber[n++] = *p++;
            while (*p >= '0' && *p <= '9' && n < sizeof(szNumber) - 1)
                szNumber[n++] = *p++;
        }
    }
    szNumber[n] = '\0';
    const float f = strtof(szNumber, NULL);
    return std::isfinite(f) ? f : 0.0f;
}

}  // namespace

const BoneSizePair* BoneSizesGetType(int iType)
{
    if (iType < 0 || iType >= kBoneSizeTypes)
        return NULL;
    MakeReady();
    return &s_Table.aPairs[iType * kBoneSizeBones];
}

int BoneSizesGetTypeCount(void)
{
    return s_Table.iCount;
}

void BoneSizesReset(void)
{
    FillNeutral();
    s_Table.iCount = 0;
    s_Table.bLoaded = 0;
}

int BoneSizesOpenFile(S_TextFile* psFile, const char* pszPath)
{
    if (psFile == NULL)
        return -1;
    psFile->data = NULL;
    psFile->size = 0;
    psFile->position = 0;
    S_HpfFile* psMember = pszPath != NULL ? hpf_open(pszPath, "rb") : NULL;
    if (psMember == NULL) {
        LogPrintf("Cannot open file %s !!!\n", pszPath != NULL ? pszPath : "(null)");
        return -1;
    }
    hpf_seek(psMember, 0, 2);
    const long lSize = hpf_tell(psMember);
    hpf_seek(psMember, 0, 0);
    uint8_t* pucData = lSize >= 0 ? static_cast<uint8_t*>(RwMalloc(static_cast<size_t>(lSize) + 1)) : NULL;
    if (pucData == NULL || hpf_read(pucData, 1, static_cast<size_t>(lSize), psMember) != static_cast<size_t>(lSize)) {
        // Half a file would read as a table cut short; better none.
        LogPrintf("Cannot open file %s !!!\n", pszPath);
        if (pucData != NULL)
            RwFree(pucData);
        hpf_close(psMember);
        return -1;
    }
    hpf_close(psMember);
    psFile->data = pucData;
    psFile->size = static_cast<uint32_t>(lSize);
    return 0;
}

int BoneSizesReadType(S_TextFile* psFile)
{
    MakeReady();
    // The table holds what it holds; further blocks are left unread.
    if (psFile == NULL || s_Table.iCount >= kBoneSizeTypes)
        return 0;
    char szToken[kTextTokenBytes];
    if (!SkipPast(kTypeWord, szToken, psFile))
        return 0;
    if (!NextToken(szToken, psFile))  // the label: types are numbered by their order
        return 0;
    if (!SkipPast(kRowsWord, szToken, psFile))
        return 0;
    // Read into a working row first, so that a block cut short leaves no half type behind.
    BoneSizePair aRow[kBoneSizeBones];
    for (BoneSizePair& pair : aRow) {
        float afRow[kTokensPerRow];
        for (float& f : afRow) {
            if (!NextToken(szToken, psFile))
                return 0;
            f = DecimalPrefix(szToken);
        }
        pair[0] = afRow[2];
        pair[1] = afRow[3];
    }
    memcpy(&s_Table.aPairs[s_Table.iCount * kBoneSizeBones], aRow, sizeof(aRow));
    ++s_Table.iCount;
    return 1;
}

void LoadBoneSizes(void)
{
    if (s_Table.bLoaded)
        return;
    s_Table.bLoaded = 1;
    MakeReady();
    s_Table.iCount = 0;
    char* pszPath = GetDataPath(kBoneSizesFile);
    S_TextFile sFile;
    const int iOpened = pszPath != NULL ? BoneSizesOpenFile(&sFile, pszPath) : -1;
    if (iOpened != 0 || sFile.data == NULL) {
        if (pszPath != NULL)
            RwFree(pszPath);
        return;
    }
    while (BoneSizesReadType(&sFile))
        ;
    // Every player then keeps his model's own proportions.
    if (s_Table.iCount == 0)
        LogPrintf("Error : (LoadBoneSizes) : %s holds no body type!\n", pszPath);
    RwFree(pszPath);
    // The text came from the engine's memory interface, so it goes back there.
    RwFree(sFile.data);
    sFile.data = NULL;
    sFile.size = 0;
    sFile.position = 0;
}

namespace {

// The nodes a skeleton poses: those both its hierarchy and its interpolator hold.
int SizedNodes(const RpHAnimHierarchy* pSkeleton)
{
    return pSkeleton->nodeCount < pSkeleton->interpolator->iNumNodes ? pSkeleton->nodeCount
                                                                     : pSkeleton->interpolator->iNumNodes;
}

}  // namespace

void engineApplyBoneLengths(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength)
{
    if (paSizes == NULL || pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return;
    engineApplyBoneLengthsToNodes(paSizes, pSkeleton, bKeepRootLength, 0, SizedNodes(pSkeleton));
}

void engineApplyBoneLengthsToNodes(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength,
                                   int iFirst, int iLast)
{
    if (paSizes == NULL || pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return;
    const int iSized = SizedNodes(pSkeleton);
    const int iNodes = iLast < iSized ? iLast : iSized;
    // Nodes beyond the body types' bones keep their build.
    auto Factor = [&](int iNode, int iAxis) { return iNode < kBoneSizeBones ? paSizes[iNode][iAxis] : 1.0f; };
    // A node is scaled by a node before it; sizes of 1 leave every translation as it is.
    bool bSized = false;
    for (int j = 0; j < iNodes && j < kBoneSizeBones && !bSized; ++j)
        bSized = paSizes[j][0] != 1.0f || paSizes[j][1] != 1.0f;
    if (!bSized)
        return;

    int aiStack[rpHANIMSTACKDEPTH];
    int iDepth = 0;
    int p = 0;
    for (int i = 0; i < iNodes; ++i) {
        if (i >= iFirst) {
            RpHAnimInterpFrame* psFrame =
                static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pSkeleton->interpolator, i));
            if (!(i == 0 && bKeepRootLength))
                psFrame->translation.x *= Factor(p, 0);
            psFrame->translation.y *= Factor(p, 1);
            psFrame->translation.z *= Factor(p, 1);
        }
        const RwInt32 iFlags = pSkeleton->nodes != NULL ? pSkeleton->nodes[i].flags : 0;
        // A skeleton the plugin accepted never nests deeper than its stack, nor pops an
        // empty one; a malformed one is walked as far as it makes sense.
        if ((iFlags & rpHANIMNODEPUSH) && iDepth < rpHANIMSTACKDEPTH)
            aiStack[iDepth++] = p;
        p = i;
        if ((iFlags & rpHANIMNODEPOP) && iDepth > 0)
            p = aiStack[--iDepth];
    }
}

void engineApplyBoneSizes(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength)
{
    if (paSizes == NULL || pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return;
    engineApplyBoneLengths(paSizes, pSkeleton, bKeepRootLength);
    const int iNodes = SizedNodes(pSkeleton);
    RpHAnimHierarchyUpdateMatrices(pSkeleton);

    RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(pSkeleton);
    if (pMatrices == NULL)
        return;
    const int iScaled = iNodes < kBoneSizeBones ? iNodes : kBoneSizeBones;
    for (int j = 0; j < iScaled; ++j) {
        const RwV3d vScale = {paSizes[j][0], paSizes[j][1], paSizes[j][1]};
        RwMatrixScale(&pMatrices[j], &vScale, rwCOMBINEPRECONCAT);
        RwMatrixUpdate(&pMatrices[j]);
    }
}
