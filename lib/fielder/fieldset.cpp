// Field settings: the 140 named settings in seven blocks by bowler kind and match kind,
// their folders and file paths, each bowler's chosen setting, the two computer captains and
// placing the field for a delivery.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/system/maths/maths.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "lib/system/timer/timer.h"
#include "lib/tournament/tournament.h"

namespace {

// Turns a field setting id into fielder positions and queues the fielders' opening animations. An
// id is a block start (0 to 120 in steps of kFieldSettingsPerBlock) plus a position in the block,
// and the block follows the bowler's kind and whether overs are limited. Each lineup player has a
// remembered id in g_aBowlerFieldChoice, which has to be filled for the match before the setters
// have any effect. FieldingLoadFieldSetting joins the parts: a captain function, the remembered id
// or the user's own grid gives the field, which lands in the s_af arrays and is then mirrored,
// adjusted and handed to the engine.
const char* const kapszOdiNames[15] = {"normal1", "normal2", "normal3", "normal4", "normal5",
                                       "defend1", "defend2", "defend3", "defend4", "defend5",
                                       "open1",   "open2",   "open3",   "open4",   "open5"};
// Order matters in the name tables, because the captains add fixed positions to a block start.
// Here 0 to 2 are standard, 3 to 5 attack, 6 and 7 defend, 8 and 9 retreat, 10 to 12 aggressive
// and 13 and 14 tight; the limited-overs table runs in three groups of five.
const char* const kapszTestNames[15] = {"standard1", "standard2", "standard3", "attack1",     "attack2",
                                        "attack3",   "defend1",   "defend2",   "retreat1",    "retreat2",
                                        "aggressive1", "aggressive2", "aggressive3", "tight1", "tight2"};
// Positions 15 to 19 of every block, whichever kind of match the block is for.
const char* const kapszCustomNames[5] = {"custom1", "custom2", "custom3", "custom4", "custom5"};
// Block folders in id order, and whether the block is for limited-overs matches.
const char* const kapszBlockFolders[kFieldSettingBlocks] = {"SlowOdi",   "FastOdi",    "FastTest",   "LSpinTest",
                                                            "MediumOdi", "MediumTest", "OffSpinTest"};
// Parallel to kapszBlockFolders: both are indexed by id / kFieldSettingsPerBlock, so a block added
// or moved in one must be changed in the other.
const bool kabBlockOdi[kFieldSettingBlocks] = {true, true, false, false, true, false, false};

// One player's remembered setting. A zero uPlayerId marks an unused record.
struct S_BowlerFieldChoice {
    uint32_t uPlayerId;
    int32_t iSetting;
};
// Both lineups, the second side starting at kLineupSize. Everyone gets a record, not just the
// regular bowlers, so whoever is handed the ball already has a setting.
S_BowlerFieldChoice g_aBowlerFieldChoice[22];

CRICKETPLAYER* CurrentBowler(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch != NULL ? MatchGetBowler1(pMatch) : NULL;
}

// Linear search by player id. Zero ids are skipped so that a cleared table matches nobody, not
// even a player whose own id is zero. NULL means there is no player or no record of him.
S_BowlerFieldChoice* ChoiceOf(const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == NULL)
        return NULL;
    for (S_BowlerFieldChoice& r : g_aBowlerFieldChoice)
        if (r.uPlayerId != 0 && r.uPlayerId == pPlayer->m_usId)
            return &r;
    return NULL;
}

// Folds ASCII capitals only, without regard to the locale. The loop stops at the shorter string's
// end, so the last comparison is true only when both ended together: "open" does not match
// "open1".
bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if ((ca >= 'A' && ca <= 'Z' ? ca + 32 : ca) != (cb >= 'A' && cb <= 'Z' ? cb + 32 : cb))
            return false;
    }
    return *a == *b;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The table and the block rules

const char* FieldSettingGetName(int iId)
{
    // Ids outside the table give an empty string rather than NULL, so callers can append or print
    // the result unchecked.
    if (iId < 0 || iId >= kFieldSettings)
        return "";
    // For example, id 87 is position 7 of block 4, a limited-overs block, which gives "defend3".
    const int iPos = iId % kFieldSettingsPerBlock;
    if (iPos >= 15)
        return kapszCustomNames[iPos - 15];
    return kabBlockOdi[iId / kFieldSettingsPerBlock] ? kapszOdiNames[iPos] : kapszTestNames[iPos];
}

// Does no range check of its own. A negative id leaves a remainder of zero or below and so counts
// as not custom.
int FieldSettingIsCustom(int iId)
{
    return iId % kFieldSettingsPerBlock > 14 ? 1 : 0;
}

int FieldSettingCustomSlot(int iId)
{
    // A setting that is not custom has no slot: the reduction would index past the table.
    if (iId < 0 || iId >= kFieldSettings || !FieldSettingIsCustom(iId)) {
        LogPrintf("Error : (FieldSettingCustomSlot) : setting %d is not a custom one!\n", iId);
        return -1;
    }
    // Strips whole blocks until the slot within the five is left: id 57 becomes 42, then 22, then
    // 2, which is "custom3".
    int iSlot = iId - 15;
    while (iSlot >= 5)
        iSlot -= kFieldSettingsPerBlock;
    return iSlot;
}

// Returns the first id of the block, not a block number. Limited-overs matches have a single slow
// block, so types 0 to 3 share block 0 there, while unlimited matches split them between 60 and
// 120.
int FieldSettingBlockForBowler(const CRICKETPLAYER* pPlayer)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // With no match record the unlimited blocks are used.
    const bool bUnlimited = pMatch == NULL || pMatch->m_sOversLimit == -1;
    // Only the low four bits of the type choose the block. Without a bowler, type 5 stands in,
    // which leads to 40 or 20.
    const int iType = pPlayer != NULL ? BowlerGetType(pPlayer) & 0xF : 5;
    switch (iType) {
    case 0:
    case 2:
        return bUnlimited ? 60 : 0;
    case 1:
    case 3:
        return bUnlimited ? 120 : 0;
    case 4:
    case 7:
        return bUnlimited ? 100 : 80;
    case 5:
    case 6:
    case 8:
    case 9:
        return bUnlimited ? 40 : 20;
    default:
        return bUnlimited ? 40 : 80;
    }
}

int FieldSettingBlockForCurrentBowler(void)
{
    return FieldSettingBlockForBowler(CurrentBowler());
}

// Maps a block's first id to its index. Block 0 and any value that is not a block start both give
// 0, so the result can't be used to tell a bad argument.
int FieldSettingProfileBlockIndex(int iBlock)
{
    switch (iBlock) {
    case 20: return 1;
    case 40: return 2;
    case 60: return 3;
    case 80: return 4;
    case 100: return 5;
    case 120: return 6;
    default: return 0;
    }
}

// The search starts at the current bowler's block and runs on through the later ones, so his own
// block wins where a name occurs in several. From block 40, "tight1" gives 53, while "normal1" is
// first met at 80. Earlier blocks are not searched; a NULL or unmatched name gives the first id of
// his block.
int FieldSettingFindByName(const char* pszName)
{
    const int iBlock = FieldSettingBlockForCurrentBowler();
    if (pszName == NULL)
        return iBlock;
    LogPrintf("\n\n\n WAKKA WAKKA, WHAT WAS THE VALUE FROM THE BOWLER-----%d\n\n\n", iBlock);
    for (int iId = iBlock; iId < kFieldSettings; ++iId)
        if (SameIgnoringCase(FieldSettingGetName(iId), pszName))
            return iId;
    return iBlock;
}

int FieldSettingFolderName(char* pszOut, int iId)
{
    if (pszOut == NULL) {
        LogPrintf("this isn't cool\n");
        return 0;
    }
    if (FieldSettingIsCustom(iId)) {
        LogPrintf("WHOA.  You dont want to open THIS file\n");
        return 0;
    }
    // The folder follows the current bowler, not iId, which is used only to turn custom settings
    // away. An id from another block therefore still gets this bowler's folder.
    const int iBlock = FieldSettingBlockForCurrentBowler();
    strcpy(pszOut, kapszBlockFolders[iBlock / kFieldSettingsPerBlock]);
    strcat(pszOut, "\\");
    return 1;
}

// Joins folder, name and extension: with the current bowler in block 60, id 73 gives
// "LSpinTest\tight1.opt". The appends are not bounded, so the caller must bring a large enough
// buffer; the longest result, "OffSpinTest\aggressive1.opt", takes 28 bytes with its terminator.
int FieldSettingBuildPath(char* pszOut, int iId)
{
    if (pszOut == NULL) {
        LogPrintf("OH NO.  DON'T YOU PASS A NULL BUFFER TO ME MR!\n");
        return 0;
    }
    // The folder call writes nothing when it refuses a custom id, so the buffer must already hold
    // a valid empty string for the appends below.
    pszOut[0] = '\0';
    FieldSettingFolderName(pszOut, iId);
    strcat(pszOut, FieldSettingGetName(iId));
    strcat(pszOut, ".opt");
    return 1;
}

// ---------------------------------------------------------------------------------------
// Each bowler's setting

void FieldSettingInitBowlerDefaults(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    // Cleared before the match check, so without a match no choices from an earlier one remain.
    memset(g_aBowlerFieldChoice, 0, sizeof(g_aBowlerFieldChoice));
    if (pMatch == NULL)
        return;
    for (int iSide = 0; iSide < 2; ++iSide) {
        for (int k = 0; k < kLineupSize; ++k) {
            const CRICKETPLAYER* pPlayer = &pMatch->m_asTeam[iSide].m_asPlaying[k];
            S_BowlerFieldChoice& r = g_aBowlerFieldChoice[iSide * kLineupSize + k];
            r.uPlayerId = pPlayer->m_usId;
            // Position 10 is "open1" in a limited-overs block and "aggressive1" in the others.
            r.iSetting = FieldSettingBlockForBowler(pPlayer) + 10;
        }
    }
}

// The table has to be filled first, because the setter only changes records that already exist.
void FieldSettingInitForMatch(void)
{
    FieldSettingInitBowlerDefaults();
    FieldSettingSetForCurrentBowler(FieldSettingBlockForCurrentBowler() + 10);
}

// A player without a record is ignored silently, and the id is stored without a range check.
void FieldSettingSetForBowler(const CRICKETPLAYER* pPlayer, int iId)
{
    S_BowlerFieldChoice* psChoice = ChoiceOf(pPlayer);
    if (psChoice != NULL)
        psChoice->iSetting = iId;
}

// Returns -1 when the player has no record, which FieldSettingGetCurrent takes as its cue to fall
// back.
int FieldSettingGetForBowler(const CRICKETPLAYER* pPlayer)
{
    const S_BowlerFieldChoice* psChoice = ChoiceOf(pPlayer);
    return psChoice != NULL ? psChoice->iSetting : -1;
}

void FieldSettingSetForCurrentBowler(int iId)
{
    FieldSettingSetForBowler(CurrentBowler(), iId);
}

// The fallback is the first setting of the bowler's block, not the position 10 used at the start
// of a match. Storing it reaches only a bowler who has a record; for anyone else it is worked out
// again on each call.
int FieldSettingGetCurrent(void)
{
    CRICKETPLAYER* pBowler = CurrentBowler();
    const int iId = FieldSettingGetForBowler(pBowler);
    if (iId >= 0)
        return iId;
    const int iBlock = FieldSettingBlockForBowler(pBowler);
    FieldSettingSetForBowler(pBowler, iBlock);
    return iBlock;
}

void FieldSettingShowName(void)
{
    DebugTextSetLine(0, FieldSettingGetName(FieldSettingGetCurrent()));
}

// The caller owns the grid, which needs room for nine bytes; the same pointer is handed back.
uint8_t* FieldSettingInitCustomDefault(uint8_t* pucGrid)
{
    static const uint8_t kaucDefault[9] = {26, 17, 52, 32, 75, 2, 50, 66, 14};
    for (int i = 0; i < 9; ++i)
        pucGrid[i] = kaucDefault[i];
    return pucGrid;
}

// ---------------------------------------------------------------------------------------
// The captains

int FieldingCaptainTest(void)
{
    S_Game* psGame = theGame();
    CRICKETMATCH* pMatch = MatchGetRecord();
    int iBlock;
    switch (psGame->sBowler.iStyleClass) {
    case 1: iBlock = 40; break;
    case 4: iBlock = 100; break;
    case 2: iBlock = 60; break;
    default: iBlock = 120; break;
    }
    const int iInnings = pMatch->m_cInnings >= 0 && pMatch->m_cInnings < kMatchInnings ? pMatch->m_cInnings : 0;
    const int R = pMatch->m_asRuns[iInnings];
    // vA and vB pick between two neighbouring settings of a kind, varying the field as the innings
    // total grows. They part between 21 and 30: at 25 runs vA is 0 and vB is 1, at 35 both are 1,
    // and at 12 both are 0.
    const int vA = R > 30 ? 1 : R > 20 ? 0 : R % 5 == 0 ? 1 : 0;
    const int vB = R > 20 ? 1 : R % 5 == 0 ? 1 : 0;
    if (psGame->apControllerPads[CONTROLLER_FIELDER] != NULL) {
        LogPrintf("CAPTAIN SAYS: TEST:       Human Fielding\n");
        return iBlock + 1;
    }
    const bool bHomeFields = MatchGetBowlingTeam(pMatch, iInnings) == pMatch->m_asTeam[0].m_iTeamId;
    LogPrintf(bHomeFields ? "CAPTAIN SAYS: TEST:       CPU Home\n" : "CAPTAIN SAYS: TEST:       CPU Away\n");
    // Aggregates: home runs, away wickets, away runs, home wickets.
    const int F = pMatch->m_auAggregate[bHomeFields ? 0 : 2];
    const int B = pMatch->m_auAggregate[bHomeFields ? 2 : 0];
    const int W = pMatch->m_auAggregate[bHomeFields ? 1 : 3];
    const int iLead = F - B;
    const CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    // With no striker both figures are 0, which the rules below treat like a weak batsman who has
    // not scored.
    const int iAvg = pStriker != NULL ? static_cast<int>(PlayerFieldGet(pStriker, PLAYERFIELD{120, 0, 10})) : 0;
    const int iRuns = pStriker != NULL ? static_cast<int>(PlayerFieldGet(pStriker, matchfield::kRuns)) : 0;

    struct S_Rule {
        int iPos;
        int v;
        const char* pszText;
    };
    // The first matching rule wins, so the order inside each branch counts. Every rule adds 0 or 1
    // to its base, which keeps the result within the named kind and clear of the custom positions.
    S_Rule r;
    if (iLead > 300) {
        r = {10 + vA, vA, "Aggressive"};
    } else if (iLead > 200) {
        if (iAvg < 11 && iLead > 70 && iInnings != 3)
            r = {3 + vA, vA, "Attack3"};
        else if (iRuns > 94 && iRuns < 101)
            r = {13 + vB, vB, "Tight1"};
        else if (iRuns > 75)
            r = {6 + vB, vB, "Defend2"};
        else if (iRuns > 30)
            r = {1 + vB, vB, "Standard1"};
        else if (W <= 5)
            r = {3 + vA, vA, "Attack5"};
        else
            r = {3 + vA, vA, "Attack4"};
    } else {
        // Innings index 3 comes first, so a chase overrides the striker's figures. With a lead of
        // 120 and 40 runs in the innings, the second rule applies and vB is 1, giving position 14,
        // "tight2"; with a lead of 50 the field would be "defend2".
        if (iLead < 70 && F > 1 && iInnings == 3)
            r = {6 + vB, vB, "Defend3"};
        else if (iLead < 150 && F > 1 && iInnings == 3)
            r = {13 + vB, vB, "Tight2"};
        else if (iAvg < 11 && iLead > 70 && iInnings != 3)
            r = {3 + vA, vA, "Attack8"};
        else if (iRuns > 94 && iRuns < 101)
            r = {13 + vB, vB, "Tight3"};
        else if (iRuns > 75)
            r = {6 + vB, vB, "Defend5"};
        else if (iRuns > 30)
            r = {1 + vB, vB, "Standard2"};
        else if (W > 5)
            r = {3 + vA, vA, "Attack9"};
        else if (iInnings == 0)
            r = {3 + vA, vA, "Attack10"};
        else
            r = {1 + vB, vB, "Standard3"};
    }
    char szLine[96];
    // The doubled percent sign survives snprintf as a plain %d, which LogPrintf then fills with
    // the variation.
    snprintf(szLine, sizeof(szLine), "CAPTAIN SAYS: TEST:       CPU   %s    %%d\n", r.pszText);
    LogPrintf(szLine, r.v);
    return iBlock + r.iPos;
}

// Chooses a setting for a limited-overs match from the overs bowled. Like the test captain, it
// needs a match record.
int FieldingCaptainOdi(void)
{
    S_Game* psGame = theGame();
    CRICKETMATCH* pMatch = MatchGetRecord();
    const int iClass = psGame->sBowler.iStyleClass;
    const int iBlock = iClass == 1 ? 20 : iClass == 4 ? 80 : 0;
    const int iInnings = pMatch->m_cInnings >= 0 && pMatch->m_cInnings < kMatchInnings ? pMatch->m_cInnings : 0;
    const int R = pMatch->m_asRuns[iInnings];
    // Divisibility by 9 is tested first, so 63 gives 3 and not 2, and so does a total of 0. With v
    // at most 3, each band's position stays inside its own group of five names.
    const int v = R % 9 == 0 ? 3 : R % 7 == 0 ? 2 : 0;
    if (psGame->apControllerPads[CONTROLLER_FIELDER] != NULL) {
        LogPrintf("CAPTAIN SAYS: ODI:       Human Fielding\n");
        return iBlock + 10;
    }
    struct S_Band {
        int iLimit, iFrom;   // overs from which the band holds
        int iPos;
        const char* pszLine;
    };
    // Scanned from the top, so within one limit the bands must run from the latest over to the
    // earliest, with a final band from 0. At 13 overs of 20 with 18 runs, the {20, 12, 6} band
    // matches and v is 3: position 9, "defend5".
    static const S_Band kasBands[] = {
        {10, 8, 5, "CAPTAIN SAYS: ODI:   10    Cpu  Fielding                       Defend   %d \n"},
        {10, 6, 6, "CAPTAIN SAYS: ODI:   10    Cpu  Fielding                        Defend   %d \n"},
        {10, 2, 1, "CAPTAIN SAYS: ODI:   10    Cpu  Fielding                        Normal   %d \n"},
        {10, 0, 10, "CAPTAIN SAYS: ODI:   10    Cpu  Fielding                        Open   %d \n"},
        {20, 16, 5, "CAPTAIN SAYS: ODI:   20    Cpu  Fielding                        Defend   %d \n"},
        {20, 12, 6, "CAPTAIN SAYS: ODI:   20    Cpu  Fielding                        Defned   %d \n"},
        {20, 4, 1, "CAPTAIN SAYS: ODI:   20    Cpu  Fielding                        Normal   %d \n"},
        {20, 0, 11, "CAPTAIN SAYS: ODI:   20    Cpu  Fielding                        Open   %d \n"},
        {45, 38, 5, "CAPTAIN SAYS: ODI:   45    Cpu  Fielding                        Defend   %d \n"},
        {45, 31, 5, "CAPTAIN SAYS: ODI:   45    Cpu  Fielding                        Defned   %d \n"},
        {45, 15, 1, "CAPTAIN SAYS: ODI:   45    Cpu  Fielding                        Normal   %d \n"},
        {45, 0, 11, "CAPTAIN SAYS: ODI:   45    Cpu  Fielding                        Open   %d \n"},
        {50, 41, 5, "CAPTAIN SAYS: ODI:  50   Cpu  Fielding                        Defend   %d \n"},
        {50, 32, 6, "CAPTAIN SAYS: ODI:  50   Cpu  Fielding                        Defned   %d \n"},
        {50, 15, 1, "CAPTAIN SAYS: ODI:  50   Cpu  Fielding                        Normal   %d \n"},
        {50, 0, 11, "CAPTAIN SAYS: ODI:  50   Cpu  Fielding                        Open   %d \n"},
    };
    const int L = pMatch->m_sOversLimit;
    const int O = pMatch->m_asOvers[iInnings];
    for (const S_Band& rBand : kasBands) {
        if (rBand.iLimit == L && O >= rBand.iFrom) {
            LogPrintf(rBand.pszLine, v);
            return iBlock + rBand.iPos + v;
        }
    }
    // Reached for match lengths the table does not list; position 8 is "defend4".
    return iBlock + 8;
}

// ---------------------------------------------------------------------------------------
// Loading the field for a delivery

int32_t g_aFielderStartAnim[14];

namespace {

// The last field read, in the files' frame (scene units, batting end at +z, a right-handed
// striker): a file that cannot be read leaves it as it was. Until the first file, a plain
// ring in front of square and the keeper behind the stumps.
float s_afFieldX[14], s_afFieldZ[14];
int32_t s_aiFieldAnim[14];
bool s_bFieldSeeded;

// Runs once per program run, so later loads keep the last field read as their fallback rather than
// returning to the ring.
void SeedField(void)
{
    if (s_bFieldSeeded)
        return;
    s_bFieldSeeded = true;
    for (int i = 0; i < 14; ++i) {
        s_afFieldX[i] = s_afFieldZ[i] = 0.0f;
        s_aiFieldAnim[i] = -1;
    }
    for (int i = 0; i < 9; ++i) {
        // Nine even steps from -1.75 to 1.75 radians on a circle of 30 m about z = 10, close to
        // the batting end. The middle fielder, at angle 0, stands at x = 0, z = -20 m; the outer
        // two come round to about z = 15 m.
        const float fAngle = -1.75f + 3.5f * static_cast<float>(i) / 8.0f;
        s_afFieldX[3 + i] = 30.0f * sinf(fAngle) * kFieldMetresToScene;
        s_afFieldZ[3 + i] = (10.0f - 30.0f * cosf(fAngle)) * kFieldMetresToScene;
        s_aiFieldAnim[3 + i] = ANIM_BASIC04B;
    }
    s_afFieldZ[FIELD_SLOT_KEEPER] = 28.0f * kFieldMetresToScene;
    s_aiFieldAnim[FIELD_SLOT_KEEPER] = ANIM_KEEP01A;
}

// Fills the shared field arrays in place, so the caller must read or copy them before the next
// load.
void ReadField(int iId)
{
    char szRelative[96];
    FieldSettingBuildPath(szRelative, iId);
    char szPath[kPackPathBytes];
    snprintf(szPath, sizeof(szPath), "%s\\Fielding\\%s", PACK_DATA_ROOT, szRelative);
    LogPrintf("\n\n\n\n\n\n The fielding file we are loading is %s \n\n\n", szPath);
    CutSceneReadStartPositions(szPath, s_afFieldX, s_afFieldZ, s_aiFieldAnim);
}

float DistanceXZ(const RwV3d& a, const RwV3d& b)
{
    return sqrtf((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

RwV3d ToMetres(const RwV3d& v)
{
    return RwV3d{v.x * kFieldSceneToMetres, v.y * kFieldSceneToMetres, v.z * kFieldSceneToMetres};
}

// Changes the scale only; mirroring and the choice of end are applied separately, by d and the
// striker's hand.
RwV3d FieldsetToScene(const RwV3d& v)
{
    return RwV3d{v.x * kFieldMetresToScene, v.y * kFieldMetresToScene, v.z * kFieldMetresToScene};
}

}  // namespace

// Places everyone for the next delivery: picks the field, sets each fielder's type, places and
// heading, and queues his first animation. The bowler, the striker and the direction of play must
// already be set, since all of them shape the result.
void FieldingLoadFieldSetting(void)
{
    S_Game* psGame = theGame();
    S_GameEngine* psEngine = psGame->Engine;
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (psEngine == NULL || pMatch == NULL)
        return;
    SeedField();
    // Multiplying both x and z by d turns the field half round for the other end, which keeps its
    // left and right as the batsman sees them.
    const float d = psGame->iZDir >= 0 ? 1.0f : -1.0f;
    const float fZb = d * 9.5f;
    const int r = RandomInt(1, 84);
    g_bWicketDown = 0;

    // The keeper's point by the bowler's style.
    float k, fDepth;
    switch (psGame->sBowler.iStyleClass) {
    case 1: k = 0.05883f; fDepth = 2.22f; break;
    case 4: k = 0.05328f; fDepth = 1.8315f; break;
    case 5: k = 0.059385f; fDepth = 2.22f; break;
    default: k = 0.04662f; fDepth = 1.221f; break;
    }
    const CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    const bool bLeftArm = pBowler != NULL && PlayerFieldGet(pBowler, playerfield::kLeftArmBowler) != 0;
    // In scene units, unlike the distances in metres below. A left-arm bowler moves the point to
    // the other side of the stumps.
    RwV3d V = {d * k * (bLeftArm ? -1.0f : 1.0f), 0.0f, d * fDepth};
    for (int i = 0; i < kFielderRecords; ++i)
        LogPrintf("g_psGame->fielder[i].type : %d \n", psGame->fielder[i].type);
    psGame->fielder[kFielderRecords - 1].type = 1;

    // The field's source.
    if (psGame->abSideCpu[SIDE_BOWLING]) {
        LogPrintf(" \n\n\n  CPU SETUP FIELD TACTICS \n\n\n");
        // The captain's pick goes straight to the reader and is not stored as the bowler's own
        // setting.
        ReadField(pMatch->m_sOversLimit == -1 ? FieldingCaptainTest() : FieldingCaptainOdi());
    } else if (!FieldSettingIsCustom(FieldSettingGetCurrent())) {
        ReadField(FieldSettingGetCurrent());
    } else {
        // The user's own field: the fielders on its grid spots; the keeper keeps his place.
        FieldEditorLoadCustom();
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
            const S_FieldSettingRecord* psFielder = FieldSettingCustomFielder(iSlot);
            s_afFieldX[iSlot] = psFielder->rX;
            s_afFieldZ[iSlot] = psFielder->rZ;
            s_aiFieldAnim[iSlot] = psFielder->iAnim;
        }
    }
    // Copied once the source is settled, so other code sees the stances of this field whichever
    // way it was chosen.
    for (int i = 0; i < 14; ++i)
        g_aFielderStartAnim[i] = s_aiFieldAnim[i];

    const S_Batsman& rStriker = psGame->asBatsmen[0];
    const bool bLeftHanded =
        rStriker.pPlayer != NULL && PlayerFieldGet(rStriker.pPlayer, playerfield::kLeftHandBat) != 0;
    const RwV3d vBattingEnd = {0.0f, 0.0f, fZb};
    const RwV3d vCentre = {0.0f, 0.0f, 0.0f};
    int iMoved = -1;
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot) {
        S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
        // A run to the stumps or a back-up run of the last ball may still be carrying him.
        engineStopPlayerMove(psEngine, iSlot);
        // Any other stance makes an outfielder: a record that kept its old kind would leave a
        // fielder once close in (and every fielder of a new game record) close in for good.
        if (s_aiFieldAnim[iSlot] == ANIM_SLIP01)
            psFielder->type = 3;
        else if (s_aiFieldAnim[iSlot] == ANIM_CLOSE01)
            psFielder->type = 0;
        else if (iSlot != FIELD_SLOT_KEEPER)
            psFielder->type = 2;
        // The files assume a right-handed striker, so a left-hander flips x on top of d. With d =
        // -1, a file x of 10 becomes -10 for a right-hander and 10 for a left-hander.
        psFielder->startPos.x = d * s_afFieldX[iSlot] * (bLeftHanded ? -1.0f : 1.0f);
        psFielder->startPos.z = d * s_afFieldZ[iSlot];
        if (iSlot <= FIELD_SLOT_LAST_FIELDER) {
            RwV3d m = ToMetres(psFielder->startPos);
            // Taken from his offset to the batting end. The push below moves him along that same
            // line, so the heading stays right and is not worked out again.
            psFielder->rHeading = atan2f(fZb - m.z, m.x);
            psFielder->vPos = psFielder->startPos;
            if (psFielder->type != 0 && psFielder->type != 3) {
                // Fielders other than the close ones and slips, if under 50 m from the centre, go
                // 6 m further from the batting end. One at x = 30 m level with that end finishes
                // at 36 m. The length check avoids dividing by zero for a fielder exactly on that
                // point.
                if (DistanceXZ(m, vCentre) < 50.0f) {
                    const float fLength = DistanceXZ(m, vBattingEnd);
                    if (fLength > 0.0f) {
                        m.x += (m.x - vBattingEnd.x) / fLength * 6.0f;
                        m.z += (m.z - vBattingEnd.z) / fLength * 6.0f;
                    }
                    psFielder->startPos = FieldsetToScene(RwV3d{m.x, psFielder->startPos.y * kFieldSceneToMetres, m.z});
                }
                psFielder->vPos = psFielder->startPos;
                // Without a field record the centre stands in, which makes fLast 0 and so rules
                // out a move.
                const RwV3d& vLast = g_psField != NULL ? g_psField->vLastBoundaryPoint : vCentre;
                const float fLast = DistanceXZ(vLast, vCentre);
                // Sends one deep fielder to where the last boundary went, as long as no pad
                // controls the fielders. iMoved limits this to the first who qualifies, and his
                // distance is measured after the push above.
                if (iMoved < 0 && psGame->apControllerPads[CONTROLLER_FIELDER] == NULL &&
                    DistanceXZ(ToMetres(psFielder->vPos), vCentre) > 35.0f && fLast > 30.0f && fLast < 63.6f) {
                    psFielder->startPos = FieldsetToScene(RwV3d{vLast.x, 0.0f, vLast.z});
                    psFielder->vPos = psFielder->startPos;
                    iMoved = iSlot;
                    g_iMovedDeepFielder = iSlot;
                    const RwV3d vNow = ToMetres(psFielder->startPos);
                    // Needed again because this move, unlike the push, takes him off his old line
                    // to the batting end.
                    psFielder->rHeading = atan2f(fZb - vNow.z, vNow.x);
                }
            }
            // Marks close fielders under 10 m from the striker and on the same side of x = 0, with
            // 0 itself counted as positive. The striker's place is read from the engine, so his
            // model must already be in position.
            if (psFielder->type == 0) {
                const RwV3d vBatsman = ToMetres(*engineGetPlayerPosition(psEngine, FIELD_SLOT_STRIKER));
                const RwV3d vHere = ToMetres(psFielder->vPos);
                const bool bBoth = vBatsman.x >= 0.0f && vHere.x >= 0.0f;
                const bool bNeither = vBatsman.x < 0.0f && vHere.x < 0.0f;
                if (bBoth || bNeither) {
                    const float fNear = DistanceXZ(vBatsman, vHere);
                    LogPrintf(bBoth ? "CLOSE 1 IN CHECK %.2f\n" : "CLOSE 2 IN CHECK %.2f\n", fNear);
                    if (fNear < 10.0f && psFielder->psPlayer != NULL) {
                        psFielder->psPlayer->m_uSpecial |= 1u << 18;
                        PlayerSyncModelToData(psFielder->psPlayer, 512 + iSlot);
                    }
                }
            }
            engineResetAnimationControl(psEngine, iSlot);
            engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04D, AC_PLAY, psFielder->rHeading * 57.29578f,
                                 &psFielder->vPos);
        } else {
            psFielder->vPos = psFielder->startPos;
            engineResetAnimationControl(psEngine, iSlot);
            // The keeper faces along the line from V, where he is queued to stand, rather than
            // from the place in the field file.
            const float h = atan2f(fZb - V.z * kFieldSceneToMetres, V.x * kFieldSceneToMetres) * 57.29578f;
            // Within the range of r only 83 passes, so this is a rare variation: he starts 4 m
            // further back and runs through three animations before settling. For a spinner the
            // same roll falls to the next branch, as 83 is odd and not a multiple of 5.
            if (r % 83 == 0 && !BowlerIsSpinner()) {
                V.z += d * 4.0f * kFieldMetresToScene;
                engineQueueAnimation(psEngine, iSlot, ANIM_BASIC01, AC_PLAY, -90.0f, &V);
                engineQueueAnimation(psEngine, iSlot, ANIM_BASIC02, AC_PLAY, 0.0f, NULL);
                engineQueueAnimation(psEngine, iSlot, ANIM_BASIC03, AC_PLAY, 0.0f, NULL);
                engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE, 0.0f, NULL);
            } else if (r % 2 == 1 && r % 5 != 0) {
                engineQueueAnimation(psEngine, iSlot, ANIM_BASIC04D, AC_CYCLE, h, &V);
                engineSetAnimationSpeed(psEngine, iSlot, 1.35f);
            } else {
                engineQueueAnimation(psEngine, iSlot, ANIM_UMP01A, AC_PLAY, h, &V);
                engineQueueAnimation(psEngine, iSlot, ANIM_UMP01B, AC_CYCLE, 0.0f, NULL);
                engineSetAnimationSpeed(psEngine, iSlot, 1.2f);
            }
        }
    }
    if (iMoved >= 0) {
        // The queued places are taken at the controllers' next step: step the fielders once
        // so that the moved one's position below is where he now stands (every one of them:
        // the last fielder's slot may be the one moved).
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
            const int k = iSlot - FIELD_SLOT_FIRST_FIELDER;
            const RwV3d vBefore = *engineGetPlayerPosition(psEngine, iSlot);
            engineUpdateAnimationControlAC(psEngine, iSlot, psEngine->FrameTime);
            const RwV3d vAfter = *engineGetPlayerPosition(psEngine, iSlot);
            const RwV3d vStart = FieldingFielderOfSlot(iSlot)->startPos;
            LogPrintf(" k  :   %d\n", k);
            LogPrintVec3(" vPaylayerPos 1", &vBefore);
            LogPrintVec3(" vPaylayerPos 2", &vAfter);
            LogPrintVec3(" \n fielder->startPos ", &vStart);
            LogPrintf("  \nDist3XZ(&vPaylayerPos,&fielder->startPos   %.2f   \n\n\n\n",
                      DistanceXZ(ToMetres(vAfter), ToMetres(vStart)));
        }
        RwV3d m = ToMetres(*engineGetPlayerPosition(psEngine, iMoved));
        // Each axis is limited on its own, so a boundary point at (60, 10) becomes (47, 10), while
        // a corner can still be about 66 m out.
        m.x = m.x < -47.0f ? -47.0f : m.x > 47.0f ? 47.0f : m.x;
        m.z = m.z < -47.0f ? -47.0f : m.z > 47.0f ? 47.0f : m.z;
        // A position this near the middle is no use for a deep fielder, so he is sent to the far
        // corner instead.
        if (DistanceXZ(m, vCentre) < 15.0f)
            m.x = m.z = 47.0f;
        // Measured against the centre of the ground rather than the batting end used for the other
        // fielders.
        const float fHeading = AngleWrapDegrees(atan2f(-m.z, m.x) * 57.29578f);
        const RwV3d vAt = FieldsetToScene(RwV3d{m.x, 0.0f, m.z});
        engineResetAnimationControl(psEngine, iMoved);
        engineQueueAnimation(psEngine, iMoved, ANIM_BASIC04D, AC_PLAY, fHeading, &vAt);
        // The slot number is published only while this function runs; 0 means that no fielder is
        // being moved.
        g_iMovedDeepFielder = 0;
    }
}
