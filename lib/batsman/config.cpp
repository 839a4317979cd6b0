// Batting configuration: the tables the tuning and shot files fill at every match start,
// their loaders, and the rules that pick the records the current match plays with.
#include <cstdio>
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/teams/teams.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"

namespace {

// Records 0 to 2 serve matches with an overs limit and 3 to 5 those without, as
// BatsmanDifficultyIndexFor numbers them, so the table needs at least six.
S_DifficultyConfig g_asDifficulty[kDifficultyConfigs];
S_OneDayConfig g_asOneDay[kOneDayConfigs];
// Shares its index with kapszSafNames: BatsmanLoadSafFiles reads name i into record i, so moving a
// name in that list moves its record too.
S_SafShot g_aSafShots[kSafFileCount];

// The shot files, in record order; the shot table refers to them by index.
const char* const kapszSafNames[kSafFileCount] = {
    "batpad",   "edge_fast_01", "edge_fast_02", "edge_fast_03", "edge_spin_01", "edge_spin_02",
    "Leave01a", "Leave01",      "Leave02",      "Leave03a",     "Leave03c",     "Leave03d",
    "Leave04a", "Leave04b",     "shot01a",      "shot01d",      "shot01",       "shot02a",
    "shot03a",  "shot03",       "Shot04a",      "Shot04b",      "Shot04c",      "Shot04",
    "shot05a",  "shot06a",      "shot07b",      "shot07c",      "shot07e",      "shot07",
    "Shot08a",  "Shot09a",      "Shot09b",      "Shot09c",      "Shot09e",      "Shot09",
    "Shot10a",  "Shot12",       "Shot13b",      "Shot13",       "Shot14a",      "Shot15c",
    "Shot15d",  "Shot15",       "Shot16a",      "Shot17a",      "Shot17b",      "Shot17",
    "Shot18a",  "Shot18",       "Shot19c",      "Shot19d",      "Shot19",       "Shot20a",
    "Shot20",   "Shot21a",      "Shot21",       "Shot22",       "Shot23",       "Shot23a",
    "Shot24a",  "Shot24",       "Shot25a",      "Shot25b",      "Shot25c",      "Shot25e",
    "Shot25g",  "Shot26",       "Shot27",       "Shot28",       "Shot29",       "Shot30",
    "Shot31",   "Shot32a",      "Shot32b",      "Shot32c",      "Shot32d",      "Shot32e",
    "Shot32f",  "Shot32g",      "Shot32h",      "Shot32i",      "Shot35",
};

// The bat radius and the ball's lift for a computer batsman, who needs no help.
constexpr float kCpuTrajectoryLimit = 0.5f;   // metres
constexpr float kConfigSafPowerScale = 0.5f;

// The file's name for the log: the path less the data root.
const char* SourceName(const char* pszPath)
{
    // The strict length test makes a path that is just the root come back whole, not as an empty
    // name. The result points into the caller's string and lasts no longer than it does.
    if (pszPath != NULL && strlen(pszPath) > kPackDataRootLength &&
        strncmp(pszPath, PACK_DATA_ROOT, kPackDataRootLength) == 0)
        return pszPath + kPackDataRootLength;
    return pszPath;
}

}  // namespace

// =======================================================================================
// Loaders

int BatsmanLoadDifficultyConfig(S_DifficultyConfig* psRecord, const char* pszPath)
{
    S_CfgFile sFile;
    int iResult = CfgFileOpen(&sFile, pszPath);
    // A failed open returns its code before the parser runs, so the record keeps what it held. The
    // other single-file loaders follow the same order of open, parse and close.
    if (iResult != 0)
        return iResult;
    DifficultyConfigParse(&sFile, psRecord, SourceName(pszPath));
    CfgFileClose(&sFile);
    return 0;
}

int BatsmanLoadOneDayConfig(S_OneDayConfig* psRecord, const char* pszPath)
{
    S_CfgFile sFile;
    int iResult = CfgFileOpen(&sFile, pszPath);
    if (iResult != 0)
        return iResult;
    OneDayConfigParse(&sFile, psRecord, SourceName(pszPath));
    CfgFileClose(&sFile);
    return 0;
}

int BatsmanLoadFieldPhysicsConfig(S_FieldPhysics* pasRows, const char* pszPath)
{
    S_CfgFile sFile;
    int iResult = CfgFileOpen(&sFile, pszPath);
    if (iResult != 0)
        return iResult;
    FieldPhysicsParse(&sFile, pasRows, SourceName(pszPath));
    CfgFileClose(&sFile);
    return 0;
}

int BatsmanLoadSafFile(S_SafShot* psShot, const char* pszPath)
{
    S_CfgFile sFile;
    int iResult = CfgFileOpen(&sFile, pszPath);
    if (iResult != 0)
        return iResult;
    SafParse(&sFile, psShot, SourceName(pszPath));
    CfgFileClose(&sFile);
    return 0;
}

int BatsmanLoadSafFiles(void)
{
    int iResult = 0;
    for (int i = 0; i < kSafFileCount; ++i) {
        // Entry 0 becomes Saf\batpad.saf under the data root. A file that fails to open does not
        // stop the loop, so the ones after it are still loaded.
        char szPath[kPackPathBytes];
        snprintf(szPath, sizeof(szPath), "%s\\Saf\\%s.saf", PACK_DATA_ROOT, kapszSafNames[i]);
        iResult = BatsmanLoadSafFile(&g_aSafShots[i], szPath);
    }
    return iResult;
}

// =======================================================================================
// Tables

S_DifficultyConfig* BatsmanGetDifficultyConfig(int iIndex)
{
    // An index out of range gives NULL, so callers must test the result; the three getters below
    // work the same way.
    return iIndex >= 0 && iIndex < kDifficultyConfigs ? &g_asDifficulty[iIndex] : NULL;
}

S_OneDayConfig* BatsmanGetOneDayConfig(int iIndex)
{
    return iIndex >= 0 && iIndex < kOneDayConfigs ? &g_asOneDay[iIndex] : NULL;
}

S_SafShot* BatsmanGetSafShot(int iIndex)
{
    return iIndex >= 0 && iIndex < kSafFileCount ? &g_aSafShots[iIndex] : NULL;
}

const char* BatsmanGetSafName(int iIndex)
{
    return iIndex >= 0 && iIndex < kSafFileCount ? kapszSafNames[iIndex] : NULL;
}

// =======================================================================================
// Selectors

int BatsmanDifficultyIndexFor(int iOversLimit, int iDifficulty)
{
    // A limit of -1 means no limit and starts at record 3. Difficulty 1 or 2 adds its own number
    // and any other value adds nothing: no limit at difficulty 2 gives 5, and 20 overs at
    // difficulty 0 gives 0.
    int iBase = iOversLimit != -1 ? 0 : 3;
    if (iDifficulty == 1)
        return iBase + 1;
    if (iDifficulty == 2)
        return iBase + 2;
    return iBase;
}

int BatsmanOneDayIndexFor(int iOversLimit)
{
    switch (iOversLimit) {
    case 10: return 0;
    case 20: return 1;
    case 45: return 2;
    // A 50-over match lands here, and so does a match without a limit, whose value is -1.
    default: return 3;
    }
}

int BatsmanGetDifficultyIndex(void)
{
    return BatsmanDifficultyIndexFor(MatchGetOversLimit(), MatchGetDifficulty());
}

int BatsmanGetOneDayConfigIndex(void)
{
    return BatsmanOneDayIndexFor(MatchGetOversLimit());
}

S_DifficultyConfig* BatsmanCurrentDifficulty(void)
{
    // The index is worked out afresh on each call and is 0 to 5 whatever the overs and difficulty,
    // which is why it is used without a range check.
    return &g_asDifficulty[BatsmanGetDifficultyIndex()];
}

float BatsmanGetTrajectoryLimit(void)
{
    // A human side's limit follows the difficulty record, while the computer's stays at 0.5 on
    // every difficulty.
    if (BatsmanBattingSideIsHuman(theGame()))
        return BatsmanCurrentDifficulty()->fMaxTrajAdjust;
    return kCpuTrajectoryLimit;
}

float BatsmanSafPowerScale(void)
{
    return kConfigSafPowerScale;
}

void BatsmanSetBatRadius(S_Batsman* psBatsman, float fRadius)
{
    if (psBatsman == NULL)
        return;
    // Both bat capsules take the same radius, so the predicted bat stays as wide as the live one.
    psBatsman->aCapsules[kCapsuleLiveBat].fRadius = fRadius;
    psBatsman->aCapsules[kCapsulePredictedBat].fRadius = fRadius;
}
