// The nine throw records and their text files. Each file names the run-up and delivery
// animations, where the ball leaves the hand, the follow-through and the start of the
// run-up over and round the wicket. The files are read again at every match start, after
// the animations are loaded, because their names resolve against the loaded table.
//
// The files come from the data pack and are treated as untrusted: a file larger than the
// buffer is refused whole, a line whose values do not read leaves its field as it was,
// and every such case is logged.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/bowler/bowler.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// Slots of the scene's animation table that point at the animations' file names.
constexpr int kAnimNameSlotBase = 2000;
constexpr int kAnimNameCount = 473;

constexpr size_t kThrowNameChars = 32;      // longest style name a path is built from
constexpr int kMaxReleaseFrame = 600;       // 20 seconds of one animation
constexpr float kMaxAngleDeg = 360.0f;
constexpr float kMaxStartOffsetM = 10.0f;   // the run-up starts beside the stumps, not in the field
constexpr int kMaxLineTokens = 16;
constexpr size_t kMaxTokenChars = 63;

const char* const s_apszThrowNames[kThrowRecords] = {
    "fast_normal",    "fast_slower", "swing_out",      "swing_in",        "offspin_normal",
    "offspin_arm",    "legspin_normal", "legspin_googly", "legspin_flipper"};

// The files are read in this order; the two swing files change places.
const int s_aiLoadOrder[kThrowRecords] = {0, 1, 3, 2, 4, 5, 6, 7, 8};

S_BowlerThrow s_asThrows[kThrowRecords];
bool s_bThrowsInitialised;

void SetThrowDefaults(S_BowlerThrow* psThrow)
{
    for (int& iAnim : psThrow->aiThrowAnims)
        iAnim = kAnimNone;
    psThrow->iReleaseAnim = 1;
    psThrow->iReleaseFrame = 1;
    for (int& iAnim : psThrow->aiFollowAnims)
        iAnim = kAnimNone;
    for (float& fAngle : psThrow->afFollowAngles)
        fAngle = 0.0f;
    psThrow->afOver[0] = psThrow->afOver[1] = 0.0f;
    psThrow->afAround[0] = psThrow->afAround[1] = 0.0f;
}

void EnsureInitialised(void)
{
    if (s_bThrowsInitialised)
        return;
    for (S_BowlerThrow& sThrow : s_asThrows)
        SetThrowDefaults(&sThrow);
    s_bThrowsInitialised = true;
}

// A line cut into words. Words longer than kMaxTokenChars are cut; words past
// kMaxLineTokens are ignored (no keyword takes that many values).
struct S_Line {
    int iCount;
    char aszWord[kMaxLineTokens][kMaxTokenChars + 1];
};

void SplitLine(const char* pszStart, const char* pszEnd, S_Line* psLine)
{
    psLine->iCount = 0;
    const char* p = pszStart;
    while (p < pszEnd) {
        while (p < pszEnd && (unsigned char)*p <= ' ')
            ++p;
        if (p >= pszEnd)
            break;
        const char* pszWord = p;
        while (p < pszEnd && (unsigned char)*p > ' ')
            ++p;
        if (psLine->iCount < kMaxLineTokens) {
            size_t uLength = (size_t)(p - pszWord);
            if (uLength > kMaxTokenChars)
                uLength = kMaxTokenChars;
            memcpy(psLine->aszWord[psLine->iCount], pszWord, uLength);
            psLine->aszWord[psLine->iCount][uLength] = '\0';
            ++psLine->iCount;
        }
    }
}

bool ReadInt(const char* pszWord, int* piOut)
{
    char* pszEnd = nullptr;
    const long lValue = strtol(pszWord, &pszEnd, 10);
    if (pszEnd == pszWord || *pszEnd != '\0' || lValue < -1000000 || lValue > 1000000)
        return false;
    *piOut = (int)lValue;
    return true;
}

bool ReadReal(const char* pszWord, float fLimit, float* pfOut)
{
    char* pszEnd = nullptr;
    const float fValue = strtof(pszWord, &pszEnd);
    if (pszEnd == pszWord || *pszEnd != '\0' || !std::isfinite(fValue) || std::fabs(fValue) > fLimit)
        return false;
    *pfOut = fValue;
    return true;
}

bool HasValues(const S_Line& sLine, int iValues, const char* pszName)
{
    if (sLine.iCount - 1 >= iValues)
        return true;
    LogPrintf("(BowlerReadThrowText) : %s: %s needs %d values, has %d; left as it was\n", pszName,
              sLine.aszWord[0], iValues, sLine.iCount - 1);
    return false;
}

void ReadAnims(const S_Line& sLine, int32_t* piOut, int iCount, const char* pszName)
{
    if (!HasValues(sLine, iCount, pszName))
        return;
    for (int i = 0; i < iCount; ++i)
        piOut[i] = AnimFindByName(sLine.aszWord[1 + i]);
}

void ReadReals(const S_Line& sLine, float* pfOut, int iCount, const float* pfLimits,
               const char* pszName)
{
    if (!HasValues(sLine, iCount, pszName))
        return;
    float afValues[kFollowAnims];
    for (int i = 0; i < iCount; ++i) {
        if (!ReadReal(sLine.aszWord[1 + i], pfLimits[i], &afValues[i])) {
            LogPrintf("(BowlerReadThrowText) : %s: %s value \"%s\" refused; left as it was\n",
                      pszName, sLine.aszWord[0], sLine.aszWord[1 + i]);
            return;
        }
    }
    memcpy(pfOut, afValues, sizeof(float) * (size_t)iCount);
}

bool NameIsSafe(const char* pszName)
{
    if (pszName == nullptr || pszName[0] == '\0' || strlen(pszName) > kThrowNameChars)
        return false;
    for (const char* p = pszName; *p != '\0'; ++p) {
        if (!isalnum((unsigned char)*p) && *p != '_')
            return false;
    }
    return true;
}

}  // namespace

const char* BowlerGetThrowFileName(int iIndex)
{
    return iIndex >= 0 && iIndex < kThrowRecords ? s_apszThrowNames[iIndex] : nullptr;
}

S_BowlerThrow* BowlerGetThrowRecord(int iIndex)
{
    EnsureInitialised();
    return iIndex >= 0 && iIndex < kThrowRecords ? &s_asThrows[iIndex] : nullptr;
}

void BowlerResetThrowRecords(void)
{
    s_bThrowsInitialised = false;
    EnsureInitialised();
}

namespace {

// Names are plain ASCII, compared as the C locale's tolower compares them, without a call
// per letter (the batsman's code looks its animations up by name every frame).
inline int LowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Animation names come from files written on a system that ignores case ("BMill03.anm" is
// asked for as "bmill03"), so they are matched without regard to it.
bool SameNameAnyCase(const char* pszA, const char* pszB)
{
    for (; *pszA != '\0' && *pszB != '\0'; ++pszA, ++pszB)
        if (LowerAscii((unsigned char)*pszA) != LowerAscii((unsigned char)*pszB))
            return false;
    return *pszA == *pszB;
}

// The name's file name (name + ".anm"); false when it does not fit.
bool AnimFileName(const char* pszName, char (&szFile)[kMaxTokenChars + 8])
{
    const int iLength = snprintf(szFile, sizeof(szFile), "%s.anm", pszName);
    return iLength >= 0 && (size_t)iLength < sizeof(szFile);
}

// The first of entries 0 to iEnd - 1 of the name table that holds the file name; -1 when none.
int FindFileName(const S_GameEngine* psEngine, const char* pszFile, int iEnd)
{
    // Entries are passed over on their first letter (never an empty entry's, as the file
    // name ends ".anm") before a whole comparison.
    const int iFirst = LowerAscii((unsigned char)pszFile[0]);
    const void* const* ppEntries = &psEngine->AnimationList[kAnimNameSlotBase];
    for (int i = 0; i < iEnd; ++i) {
        const char* pszEntry = static_cast<const char*>(ppEntries[i]);
        if (pszEntry != nullptr && LowerAscii((unsigned char)pszEntry[0]) == iFirst && SameNameAnyCase(pszEntry, pszFile))
            return i;
    }
    return -1;
}

}  // namespace

int AnimFindByName(const char* pszName)
{
    if (pszName == nullptr)
        return 0;
    if (strcmp(pszName, "NONE") == 0)
        return kAnimNone;
    char szFile[kMaxTokenChars + 8];
    if (!AnimFileName(pszName, szFile))
        return 0;
    const S_GameEngine* psEngine = theGameEngine();
    const int iAnim = psEngine != nullptr ? FindFileName(psEngine, szFile, kAnimNameCount) : -1;
    return iAnim >= 0 ? iAnim : 0;
}

bool AnimIsFoundAs(int iAnim, const char* pszName)
{
    // Asked every frame of a stroke with the animation playing: an entry that does not hold
    // the name answers at once, and one that does needs only the entries before it looked at.
    if (pszName == nullptr || iAnim <= 0 || iAnim >= kAnimNameCount || strcmp(pszName, "NONE") == 0)
        return false;
    char szFile[kMaxTokenChars + 8];
    const S_GameEngine* psEngine = theGameEngine();
    if (psEngine == nullptr || !AnimFileName(pszName, szFile))
        return false;
    const char* pszEntry = static_cast<const char*>(psEngine->AnimationList[kAnimNameSlotBase + iAnim]);
    if (pszEntry == nullptr || !SameNameAnyCase(pszEntry, szFile))
        return false;
    // An earlier entry of the same name is the one found.
    return FindFileName(psEngine, szFile, iAnim) < 0;
}

int BowlerReadThrowText(S_BowlerThrow* psThrow, const char* pszText, size_t uLength,
                        const char* pszName)
{
    if (psThrow == nullptr || (pszText == nullptr && uLength != 0))
        return 0;
    if (pszName == nullptr)
        pszName = "?";

    // Read into a copy so that a keyword that never appears leaves its field untouched
    // and the record changes in one step.
    S_BowlerThrow sThrow = *psThrow;
    static const float s_afAngleLimits[kFollowAnims] = {kMaxAngleDeg, kMaxAngleDeg, kMaxAngleDeg,
                                                        kMaxAngleDeg};
    static const float s_afStartLimits[2] = {kMaxAngleDeg, kMaxStartOffsetM};

    S_Line sLine;
    size_t uPos = 0;
    while (uPos < uLength) {
        size_t uEnd = uPos;
        while (uEnd < uLength && pszText[uEnd] != '\n' && pszText[uEnd] != '\r')
            ++uEnd;
        SplitLine(pszText + uPos, pszText + uEnd, &sLine);
        uPos = uEnd + 1;
        if (sLine.iCount == 0)
            continue;

        const char* pszKey = sLine.aszWord[0];
        if (strcmp(pszKey, "END") == 0)
            break;
        if (strcmp(pszKey, "THROWANIMS") == 0) {
            ReadAnims(sLine, sThrow.aiThrowAnims, kThrowAnims, pszName);
        } else if (strcmp(pszKey, "FOLLOWANIMS") == 0) {
            ReadAnims(sLine, sThrow.aiFollowAnims, kFollowAnims, pszName);
        } else if (strcmp(pszKey, "RELEASEANIM") == 0) {
            int iValue = 0;
            if (!HasValues(sLine, 1, pszName))
                continue;
            if (ReadInt(sLine.aszWord[1], &iValue) && iValue >= 1 && iValue <= kThrowAnims)
                sThrow.iReleaseAnim = iValue;
            else
                LogPrintf("(BowlerReadThrowText) : %s: RELEASEANIM \"%s\" is not 1 to %d; left as it was\n",
                          pszName, sLine.aszWord[1], kThrowAnims);
        } else if (strcmp(pszKey, "THROWFRAME") == 0) {
            int iValue = 0;
            if (!HasValues(sLine, 1, pszName))
                continue;
            if (ReadInt(sLine.aszWord[1], &iValue) && iValue >= 0 && iValue <= kMaxReleaseFrame)
                sThrow.iReleaseFrame = iValue == 0 ? 1 : iValue;   // frame 0 would release before the arm moves
            else
                LogPrintf("(BowlerReadThrowText) : %s: THROWFRAME \"%s\" is not 0 to %d; left as it was\n",
                          pszName, sLine.aszWord[1], kMaxReleaseFrame);
        } else if (strcmp(pszKey, "FOLLOWANGLES") == 0) {
            ReadReals(sLine, sThrow.afFollowAngles, kFollowAnims, s_afAngleLimits, pszName);
        } else if (strcmp(pszKey, "OVER") == 0) {
            ReadReals(sLine, sThrow.afOver, 2, s_afStartLimits, pszName);
        } else if (strcmp(pszKey, "AROUND") == 0) {
            ReadReals(sLine, sThrow.afAround, 2, s_afStartLimits, pszName);
        } else {
            LogPrintf("(BowlerReadThrowText) : %s: unknown keyword \"%s\" skipped\n", pszName, pszKey);
        }
    }
    *psThrow = sThrow;
    return 1;
}

int BowlerLoadThrowFile(S_BowlerThrow* psThrow, const char* pszName)
{
    if (psThrow == nullptr || !NameIsSafe(pszName)) {
        LogPrintf("(BowlerLoadThrowFile) : refused throw file name\n");
        return 0;
    }
    char szPath[kPackPathBytes];
    snprintf(szPath, sizeof(szPath), PACK_DATA_ROOT "\\BowlerThrows\\%s.txt", pszName);

    S_HpfFile* psFile = hpf_open(szPath, "rt");
    if (psFile == nullptr) {
        LogPrintf("(BowlerLoadThrowFile) : cannot open %s\n", szPath);
        return 0;
    }
    static char s_acBuffer[kThrowFileBytes];
    const size_t uRead = hpf_read(s_acBuffer, 1, sizeof(s_acBuffer), psFile);
    // One byte more than the buffer tells a file that would not fit.
    char cExtra;
    const size_t uMore = hpf_read(&cExtra, 1, 1, psFile);
    hpf_close(psFile);
    if (uMore != 0) {
        LogPrintf("(BowlerLoadThrowFile) : %s is longer than %u bytes; not read\n", szPath,
                  (unsigned)kThrowFileBytes);
        return 0;
    }
    return BowlerReadThrowText(psThrow, s_acBuffer, uRead, pszName);
}

int BowlerLoadThrowFiles(void)
{
    EnsureInitialised();
    int iLoaded = 0;
    for (int iIndex : s_aiLoadOrder)
        iLoaded += BowlerLoadThrowFile(&s_asThrows[iIndex], s_apszThrowNames[iIndex]);
    return iLoaded;
}

float BowlerThrowRunUpSeconds(const S_BowlerThrow* psThrow, AnimDurationFn pfnDuration)
{
    if (psThrow == nullptr)
        return 0.0f;
    int iRelease = psThrow->iReleaseAnim;
    if (iRelease < 1)
        iRelease = 1;
    if (iRelease > kThrowAnims)
        iRelease = kThrowAnims;
    float fSeconds = 0.0f;
    for (int i = 0; i + 1 < iRelease; ++i) {
        const int iAnim = psThrow->aiThrowAnims[i];
        if (iAnim != kAnimNone && pfnDuration != nullptr)
            fSeconds += pfnDuration(iAnim);
    }
    return fSeconds + (float)psThrow->iReleaseFrame / kAnimFramesPerSecond;
}
