// The batting debug settings store behind the in-game debug menu.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/system/game/game.h"

namespace {

constexpr int kAnimationNameSlots = 2000;  // the scene's animation names follow the animations
constexpr int kAnimationNames = 473;
constexpr size_t kDebugNameChars = 64;
constexpr const char* kNormalShot = "normal shot";

// Points into the shot table, not at a copy. NULL means no shot is forced, which is also the state
// after choosing the normal shot or an unmatched name.
const S_BatsmanShot* s_psForcedShot = NULL;
// Runs from 1 to 5 in the order of the timing words, so 3 is "ideal" and the default.
int32_t s_iForcedTiming = 3;
// -1 is the default style; 0, 1 and 2 are aggressive, moderate and defensive.
int32_t s_iDebugStyle = -1;
// The setters keep at most one of these two flags set; both zero is the default.
int32_t s_bNormalHit = 0;
int32_t s_bOtherHit = 0;
int32_t s_iReward = -1;

// The row's animation name without its last four characters, lower-cased; false when the
// scene has no name for it.
bool RowName(int iRow, char* pszName, size_t uSize)
{
    const S_BatsmanShot* psShot = BatsmanShotGetRow(iRow);
    const S_GameEngine* psEngine = theGameEngine();
    if (psShot == NULL || psEngine == NULL || psShot->iAnim < 0 || psShot->iAnim >= kAnimationNames)
        return false;
    const char* pszFile = static_cast<const char*>(psEngine->AnimationList[kAnimationNameSlots + psShot->iAnim]);
    if (pszFile == NULL)
        return false;
    // The scan stops at 64 characters, so a longer name counts as 64 and yields 60 after the cut.
    // "Pull.abc" gives "pull", and a name of four characters or fewer gives an empty string.
    size_t uLength = strnlen(pszFile, kDebugNameChars);
    uLength = uLength > 4 ? uLength - 4 : 0;
    // Leaves room for the terminator. uSize must not be zero, or the subtraction wraps.
    if (uLength >= uSize)
        uLength = uSize - 1;
    for (size_t i = 0; i < uLength; i++)
        pszName[i] = static_cast<char>(tolower(static_cast<unsigned char>(pszFile[i])));
    pszName[uLength] = '\0';
    return true;
}

// Appends the text while it fits; the output stays terminated.
void Append(char* pszOut, size_t uSize, size_t* puUsed, const char* pszText)
{
    const size_t uLength = strlen(pszText);
    // Relies on *puUsed being at most uSize - 1; beyond that the unsigned subtraction would wrap
    // and the copy would overrun the buffer.
    const size_t uRoom = uSize - 1 - *puUsed;
    const size_t uTake = uLength < uRoom ? uLength : uRoom;
    memcpy(pszOut + *puUsed, pszText, uTake);
    *puUsed += uTake;
    pszOut[*puUsed] = '\0';
}

}  // namespace

int BatsmanDebugShotList(char* pszOut, size_t uSize)
{
    if (pszOut == NULL || uSize == 0)
        return 0;
    size_t uUsed = 0;
    pszOut[0] = '\0';
    Append(pszOut, uSize, &uUsed, kNormalShot);
    char szName[kDebugNameChars];
    for (int i = 0; i < kShotTableRows; i++) {
        // A row without a name still adds an empty entry, so row i stays at position i + 1, after
        // the normal shot at 0.
        if (!RowName(i, szName, sizeof(szName)))
            szName[0] = '\0';
        Append(pszOut, uSize, &uUsed, "|");
        Append(pszOut, uSize, &uUsed, szName);
    }
    return 0;
}

int BatsmanDebugSetShot(const char* pszText)
{
    // Cleared before the lookup, so a failed match also drops the previously forced shot.
    s_psForcedShot = NULL;
    if (pszText == NULL)
        return kBatsmanDebugNoMatch;
    if (strcmp(pszText, kNormalShot) == 0)
        return 0;
    char szName[kDebugNameChars];
    for (int i = 0; i < kShotTableRows; i++) {
        // The comparison is case-sensitive against lower-cased names, and the first of several
        // rows sharing a name wins.
        if (RowName(i, szName, sizeof(szName)) && strcmp(szName, pszText) == 0) {
            s_psForcedShot = BatsmanShotGetRow(i);
            return 0;
        }
    }
    return kBatsmanDebugNoMatch;
}

const S_BatsmanShot* BatsmanDebugGetShot(void) { return s_psForcedShot; }

void BatsmanDebugSetTiming(const char* pszWord)
{
    static const char* const kapszWords[] = {"start", "early", "ideal", "late", "end"};
    // Unknown or NULL words fall back to ideal instead of keeping the earlier choice; "late" at
    // index 3 stores 4.
    s_iForcedTiming = 3;
    if (pszWord == NULL)
        return;
    for (int i = 0; i < 5; i++)
        if (strcmp(pszWord, kapszWords[i]) == 0)
            s_iForcedTiming = i + 1;
}

int BatsmanDebugGetTiming(void) { return s_iForcedTiming; }
void BatsmanDebugStyleDefault(void) { s_iDebugStyle = -1; }
void BatsmanDebugStyleAggressive(void) { s_iDebugStyle = 0; }
void BatsmanDebugStyleModerate(void) { s_iDebugStyle = 1; }
void BatsmanDebugStyleDefensive(void) { s_iDebugStyle = 2; }
int BatsmanDebugGetStyle(void) { return s_iDebugStyle; }

void BatsmanDebugHitDefault(void)
{
    s_bNormalHit = 0;
    s_bOtherHit = 0;
}
void BatsmanDebugHitNormal(void)
{
    s_bNormalHit = 1;
    s_bOtherHit = 0;
}
void BatsmanDebugHitOther(void)
{
    s_bNormalHit = 0;
    s_bOtherHit = 1;
}
int BatsmanDebugIsNormalHit(void) { return s_bNormalHit; }
int BatsmanDebugIsOtherHit(void) { return s_bOtherHit; }
void BatsmanDebugSetReward(int32_t iReward) { s_iReward = iReward; }
int32_t BatsmanDebugGetReward(void) { return s_iReward; }
