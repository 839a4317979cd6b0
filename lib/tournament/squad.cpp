// Squad selection: the state behind the squad-selection screen (screen 97), its three lists,
// and the automatic line-ups that SquadSelectFinish derives from a squad of 20.
//
// Team lists come from saves and rosters, so a squad id is only ever looked up through
// PlayerDbFindById (an id without a record scores 0 and is left out of the lists), team ids
// are checked before they index the team table, and a bowler type indexes nothing: every
// 4-bit value has its weight class.
#include <cstdio>
#include <cstring>
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// Lets a user build a squad in a scratch list and turns it into playing line-ups. SquadSelectBegin
// sets the team, the neighbouring screens and the starting squad; adding, removing, resetting and
// auto-filling change the scratch list and redraw it; SquadSelectFinish copies the squad to the
// stored team list and derives the rest. Line-ups are picked slot by slot, each slot with its own
// scoring function, then sorted, and the bowlers are picked from the sorted eleven. All state sits
// in one static structure, so one selection runs at a time. A separate small queue holds teams
// waiting for their turn.
constexpr int kSquadNoTeam = kTeamNone;
// The button whose caption chooses the statistics category; SquadSelectFillStatsList compares its
// text.
constexpr int kCategoryToggleId = 21;

// Ids are kept unsigned and cast back to int by the getters. A queue slot counts as free when it
// holds kSquadNoTeam, the value SquadSelectQueueReset writes; zero is not treated as free unless
// that constant is zero.
struct S_SquadSelect {
    CRICKETTEAMLIST sTeamList;  // the scratch list: only its squad is shown and changed
    uint32_t uTeamId;
    uint32_t uBackScreen;
    uint32_t uContinueScreen;
    uint32_t auQueue[kSquadQueueSlots];
};
S_SquadSelect s_sSquad;
// The list is cleared and copied as one block of memory, so a changed layout should stop the build
// here and not show up in the data.
static_assert(sizeof(s_sSquad.sTeamList) == 2960);

// Goes before each lookup of a team or its list in this code, as the id can come from a caller or
// a save.
bool ValidTeam(int iTeam) { return iTeam >= 0 && iTeam < kTeamCount; }

// ---------------------------------------------------------------------------------------
// Player values

// Bowler classes of the 4-bit type: 0..3 spin, 4 and 7 swing, 5 and 8 medium-fast, 6 and 9
// fast, 10..15 no bowler.
enum E_BowlerClass { BC_SPIN, BC_SWING, BC_MEDIUM_FAST, BC_FAST, BC_NONE };

// The result is used directly as an index into the five-entry factor tables, so the order of the
// enumerators and of the table columns must stay the same: spin, swing, medium-fast, fast, none.
E_BowlerClass BowlerClass(const CRICKETPLAYER* p)
{
    const uint32_t uType = PlayerFieldGet(p, playerfield::kBowlerType);
    if (uType <= 3)
        return BC_SPIN;
    switch (uType) {
    case 4:
    case 7:
        return BC_SWING;
    case 5:
    case 8:
        return BC_MEDIUM_FAST;
    case 6:
    case 9:
        return BC_FAST;
    default:
        return BC_NONE;
    }
}

// Converts the raw field to the percent scale on which the score multipliers and the all-rounder
// limit of 60 are set.
int BattingSkill(const CRICKETPLAYER* p)
{
    return PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(p, playerfield::kBattingSkill)));
}

// Accepts null, so the result of a failed lookup can be passed straight in and counts as no
// keeper. Only the first fielding position is looked at.
bool IsKeeper(const CRICKETPLAYER* p)
{
    return p != NULL && PlayerFieldGet(p, playerfield::kFieldPos1) == kFieldWicketKeeper;
}

// The batting score of the three batting criteria: multipliers of B by position class 0, 1,
// 2 and any other class, and what class 0 adds.
int ClassScore(int iPlayerId, const int (&aiTimes)[4], int iOpenerBonus)
{
    const CRICKETPLAYER* p = PlayerDbFindById(iPlayerId);
    if (p == NULL)
        return 0;
    // Classes 0 to 2 use their own multiplier, and higher values share the fourth. The clamp
    // matters because the class comes from player data and would otherwise index past the table.
    const uint32_t uClass = PlayerFieldGet(p, playerfield::kBatPositionClass);
    const int iB = BattingSkill(p);
    return uClass <= 2 ? aiTimes[uClass] * iB + (uClass == 0 ? iOpenerBonus : 0) : aiTimes[3] * iB;
}

// A bowling weight: the overall rating times the factor of the player's bowler class.
int BowlingWeight(int iPlayerId, const float (&afTimes)[5])
{
    // The product is cut to a whole number. With a factor of 10 a rating of 80 weighs 800, with a
    // factor of 4 it weighs 320, so the bowler's class can outweigh a large gap in rating.
    const CRICKETPLAYER* p = PlayerDbFindById(iPlayerId);
    if (p == NULL)
        return 0;
    return static_cast<int>(static_cast<float>(PlayerGetRating(p)) * afTimes[BowlerClass(p)]);
}

// Used for the log line of a pick; the empty string keeps a null pointer out of the %s.
const char* NameOf(int iPlayerId)
{
    const CRICKETPLAYER* p = PlayerDbFindById(iPlayerId);
    return p != NULL ? p->m_szName : "";
}

// ---------------------------------------------------------------------------------------
// Criteria tables: one criterion per slot, the slots in batting order before sorting.

const SquadSelectCriterion kapfnMultiDay[kMultiDayLineups][kLineupSize] = {
    {SquadSelectOpenerScore, SquadSelectOpenerScore, SquadSelectTopOrderScore, SquadSelectTopOrderScore,
     SquadSelectTopOrderScore, SquadSelectTopOrderScore, SquadSelectKeeperScore, SquadSelectPlayerWeight,
     SquadSelectPlayerWeight, SquadSelectPaceSwingWeight, SquadSelectSpinWeight},
    {SquadSelectOpenerScore, SquadSelectOpenerScore, SquadSelectTopOrderScore, SquadSelectTopOrderScore,
     SquadSelectTopOrderScore, SquadSelectTopOrderScore, SquadSelectKeeperScore, SquadSelectPlayerWeight,
     SquadSelectPlayerWeight, SquadSelectPlayerWeight, SquadSelectSpinWeight},
    {SquadSelectOpenerScore, SquadSelectOpenerScore, SquadSelectTopOrderScore, SquadSelectTopOrderScore,
     SquadSelectTopOrderScore, SquadSelectTopOrderScore, SquadSelectKeeperScore, SquadSelectPlayerWeight,
     SquadSelectPlayerWeight, SquadSelectSpinWeight, SquadSelectSpinWeight},
};

// The two rows are equal and picking has no random part, so one squad gives the same eleven for
// both one-day line-ups. Compared with the multi-day tables the keeper comes one slot earlier and
// two all-rounders follow.
const SquadSelectCriterion kapfnOneDay[kOneDayLineups][kLineupSize] = {
    {SquadSelectOpenerScore, SquadSelectMiddleOrderScore, SquadSelectTopOrderScore, SquadSelectTopOrderScore,
     SquadSelectTopOrderScore, SquadSelectKeeperScore, SquadSelectAllRounderScore, SquadSelectAllRounderScore,
     SquadSelectPlayerWeight, SquadSelectPlayerWeight, SquadSelectSpinWeight},
    {SquadSelectOpenerScore, SquadSelectMiddleOrderScore, SquadSelectTopOrderScore, SquadSelectTopOrderScore,
     SquadSelectTopOrderScore, SquadSelectKeeperScore, SquadSelectAllRounderScore, SquadSelectAllRounderScore,
     SquadSelectPlayerWeight, SquadSelectPlayerWeight, SquadSelectSpinWeight},
};

// Three bowlers by general weight, one who favours swing and two who favour spin. The slots are
// filled in this order, so a strong spinner taken by an earlier slot is no longer there for the
// last two.
const SquadSelectCriterion kapfnBowlerSlots[kLineupBowlers] = {
    SquadSelectPlayerWeight, SquadSelectPlayerWeight, SquadSelectPlayerWeight,
    SquadSelectSwingWeight,  SquadSelectSpinWeight,   SquadSelectSpinWeight,
};

// ---------------------------------------------------------------------------------------
// Picking

// Candidates still free: their ids, in squad order, and whether each is taken.
struct S_Candidates {
    uint16_t ausId[kSquadSize];
    bool abTaken[kSquadSize];
    // The entries in use: kSquadSize when a line-up is picked, kLineupSize when its bowlers are
    // picked from it. The arrays are sized for the larger case.
    int iCount;
};

// The free candidate of the highest score; on equal scores the earliest. -1 when none is free.
int BestCandidate(const S_Candidates& s, SquadSelectCriterion pfnScore)
{
    // A negative index means nothing has been found yet. Testing it first lets a candidate with
    // score 0 be taken, so a free candidate is returned whenever there is one.
    int iBest = -1;
    int iBestScore = 0;
    for (int i = 0; i < s.iCount; ++i) {
        if (s.abTaken[i])
            continue;
        const int iScore = pfnScore(s.ausId[i]);
        if (iBest < 0 || iScore > iBestScore) {
            iBest = i;
            iBestScore = iScore;
        }
    }
    return iBest;
}

void PickLineup(const CRICKETTEAMLIST* pList, const SquadSelectCriterion (&apfnSlots)[kLineupSize],
                uint16_t* pausLineup, bool bLog)
{
    // Picking is greedy: a slot takes its best free candidate and the choice is not revised. A
    // good all-rounder can thus go to an opener slot, and the order of the criteria in the table
    // decides who is left for later slots.
    S_Candidates s = {};
    s.iCount = kSquadSize;
    memcpy(s.ausId, pList->m_ausSquad, sizeof(s.ausId));
    bool bKeeperPicked = false;
    for (int k = 0; k < kLineupSize; ++k) {
        SquadSelectCriterion pfnScore = apfnSlots[k];
        // A keeper may already have been chosen as a batsman in an earlier slot. The keeper
        // criterion would then look for a second one, so the slot goes to an all-rounder instead.
        if (pfnScore == SquadSelectKeeperScore && bKeeperPicked)
            pfnScore = SquadSelectAllRounderScore;
        const int iPick = BestCandidate(s, pfnScore);
        // Id 0 marks an unfilled place; the remaining slots are still visited so that no old id
        // stays in the line-up.
        if (iPick < 0) {
            pausLineup[k] = 0;
            continue;
        }
        s.abTaken[iPick] = true;
        pausLineup[k] = s.ausId[iPick];
        // Checked after each pick, whatever its criterion, since a keeper can come in through any
        // slot. Once set, the flag stays set.
        bKeeperPicked = bKeeperPicked || IsKeeper(PlayerDbFindById(s.ausId[iPick]));
        if (bLog)
            LogPrintf("%02d: Player(%d, %d) Picked (%s)\n", k, iPick, s.ausId[iPick], NameOf(s.ausId[iPick]));
    }
}

// Bubble sort of positions iFirst..iLast (from 1, inclusive) by the key, highest first; a
// pair swaps only when the later one is strictly higher, so equal players keep their order.
void BubbleSortDescending(uint16_t* pausIds, int iFirst, int iLast, int (*pfnKey)(int iPlayerId))
{
    bool bSwapped = true;
    while (bSwapped) {
        bSwapped = false;
        // The positions count from 1 and the array from 0. For positions 3 to 6 the loop compares
        // the index pairs 2-3, 3-4 and 4-5, so places outside the range are neither read nor
        // moved.
        for (int i = iFirst - 1; i < iLast - 1; ++i) {
            // The strict comparison also ends the sort: with >= two equal players would be swapped
            // on each pass and the loop would not finish. The keys are looked up anew each time,
            // which is cheap for ranges of at most five places.
            if (pfnKey(pausIds[i + 1]) > pfnKey(pausIds[i])) {
                const uint16_t usKept = pausIds[i];
                pausIds[i] = pausIds[i + 1];
                pausIds[i + 1] = usKept;
                bSwapped = true;
            }
        }
    }
}

// An id without a record gets key 0 and so sinks to the end of its range.
int BattingKey(int iPlayerId)
{
    const CRICKETPLAYER* p = PlayerDbFindById(iPlayerId);
    return p != NULL ? BattingSkill(p) : 0;
}

// The overall rating, not the weight by bowler class that was used for picking.
int RatingKey(int iPlayerId)
{
    const CRICKETPLAYER* p = PlayerDbFindById(iPlayerId);
    return p != NULL ? PlayerGetRating(p) : 0;
}

// The player of line-up 0 with the highest raw captaincy rating; ties to the earlier place.
uint16_t BestCaptain(const uint16_t* pausLineup)
{
    uint16_t usBest = pausLineup[0];
    // Starts below the lowest possible rating, so the first place is accepted even with a
    // captaincy of 0. The raw value is enough here because it is only compared with others of the
    // same field.
    int iBest = -1;
    for (int i = 0; i < kLineupSize; ++i) {
        const CRICKETPLAYER* p = PlayerDbFindById(pausLineup[i]);
        const int iRating = p != NULL ? static_cast<int>(PlayerFieldGet(p, playerfield::kCaptaincy)) : 0;
        if (iRating > iBest) {
            iBest = iRating;
            usBest = pausLineup[i];
        }
    }
    return usBest;
}

// ---------------------------------------------------------------------------------------
// The lists of screen 97

FeListControl* NthListOfScreen(int n)
{
    // Lists are found by their position in the screen's chain, so the screen must create them in
    // the order players, statistics, squad. The screen is searched anew on each call, and no
    // pointer is kept that could outlive it.
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kSquadSelectScreen);
    if (psScreen == NULL)
        return NULL;
    FeListControl* psList = psScreen->pListControls;
    // Stops at the end of the chain, so a screen with fewer lists gives null and not a wrong list.
    for (int i = 0; i < n && psList != NULL; ++i)
        psList = psList->pNextList;
    return psList;
}

// The statistics list's rows: a rating field shown as 0..100, or a special-skill bit.
struct S_StatRow {
    const char* pszFormat;  // a rating row's format, or a flag row's caption
    PLAYERFIELD sField;
    int iFlag;              // -1 for a rating row
};

// For rating rows the text is itself the format given to snprintf, so it must hold exactly one %d
// and no other conversion.
constexpr S_StatRow kasBattingRows[] = {
    {"@ARskill|%d| ", playerfield::kBattingSkill, -1},    {"@ARconcent.|%d| ", playerfield::kConcentration, -1},
    {"@ARresilience|%d| ", playerfield::kResilience, -1}, {"@ARattack|%d| ", playerfield::kAttack, -1},
    {"@ARdefense|%d| ", playerfield::kDefence, -1},       {"@ARoff side|%d| ", playerfield::kOffSide, -1},
    {"@ARon side|%d| ", playerfield::kLegSide, -1},       {"@ARstraight|%d| ", playerfield::kStraight, -1},
    {"@ARfront foot|%d| ", playerfield::kFrontFoot, -1},  {"@ARback foot|%d| ", playerfield::kBackFoot, -1},
};
constexpr S_StatRow kasBowlingRows[] = {
    {"@ARaccuracy|%d| ", playerfield::kAccuracy, -1},       {"@ARsp. delivery|%d| ", playerfield::kSpecialDelivery, -1},
    {"@ARbwl to lh|%d| ", playerfield::kToLeftHanders, -1}, {"@ARbwl to rh|%d| ", playerfield::kToRightHanders, -1},
    {"@ARdiscipline|%d| ", playerfield::kDiscipline, -1},
};
// Types 0 and 3 add the flipper to the rows of types 1 and 2.
constexpr S_StatRow kasSpinRows[] = {
    {"@ARspin rating|%d| ", playerfield::kSpin, -1},
    {"@ARarm ball|%d| ", playerfield::kArmBall, -1},
    {"@ARgoogly|%d| ", playerfield::kGoogly, -1},
    {"@ARflipper|%d| ", playerfield::kFlipper, -1},
};
// Shown for bowler types above 3, which includes 10 to 15, the types that count as no bowler in
// the weights.
constexpr S_StatRow kasPaceRows[] = {
    {"@ARseam rating|%d| ", playerfield::kSeam, -1},   {"@ARbouncer|%d| ", playerfield::kBouncer, -1},
    {"@ARslow ball|%d| ", playerfield::kSlowerBall, -1}, {"@ARinswing|%d| ", playerfield::kInswing, -1},
    {"@ARoutswing|%d| ", playerfield::kOutswing, -1},
};
constexpr S_StatRow kasFieldingRows[] = {
    {"@ARarm strength|%d| ", playerfield::kArmStrength, -1},
    {"@ARaccuracy|%d| ", playerfield::kFieldingAccuracy, -1},
    {"@ARagility|%d| ", playerfield::kAgility, -1},
};
// Fills the field column of the flag rows; AddStatRows does not read it when iFlag is 0 or more.
constexpr PLAYERFIELD kNoField = {0, 0, 0};
// The last column is a bit number in m_uSpecial. The four skill tables divide bits 0 to 16 among
// them without overlap: batting 0 to 6, bowling 7 to 11, fielding 12 to 14, general 15 and 16.
constexpr S_StatRow kasBattingSkills[] = {
    {"@ARdefensive", kNoField, 0}, {"@ARdriver", kNoField, 1},       {"@ARstrokemaker", kNoField, 2},
    {"@ARslugger", kNoField, 3},   {"@ARdemon hooker", kNoField, 4}, {"@ARspin expert", kNoField, 5},
    {"@AR1 day expert", kNoField, 6},
};
constexpr S_StatRow kasBowlingSkills[] = {
    {"@ARprtnrshp brk.", kNoField, 7}, {"@ARstrike bowler", kNoField, 8}, {"@ARmiser", kNoField, 9},
    {"@ARtrickster", kNoField, 10},    {"@ARwork horse", kNoField, 11},
};
constexpr S_StatRow kasFieldingSkills[] = {
    {"@ARbullet arm", kNoField, 12}, {"@ARvelcro hands", kNoField, 13}, {"@ARacrobat", kNoField, 14},
};
constexpr S_StatRow kasGeneralSkills[] = {
    {"@ARtalisman", kNoField, 15},
    {"@ARinjury free", kNoField, 16},
};

void AddStatRows(FeListControl* psList, const CRICKETPLAYER* p, const S_StatRow* pasRows, int iCount)
{
    Rt2dFont* pFont = FeGetRoot()->mpBodyFont;
    for (int i = 0; i < iCount; ++i) {
        const S_StatRow& r = pasRows[i];
        char szLine[128];
        // The sign of iFlag chooses the kind of row: a rating is converted to percent and its line
        // lower-cased, while a flag caption is inserted through %s as it stands.
        if (r.iFlag < 0) {
            snprintf(szLine, sizeof(szLine), r.pszFormat,
                     PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(p, r.sField))));
            FeListControlAddLine(psList, FeLowerText(szLine), pFont, pFont, pFont, 0);
        } else {
            // For iFlag 9 the word is shifted right by nine and the lowest bit kept, which tests
            // bit 9.
            const bool bSet = (p->m_uSpecial >> r.iFlag) & 1u;
            snprintf(szLine, sizeof(szLine), "%s%s", r.pszFormat, bSet ? "|C| " : "| | ");
            FeListControlAddLine(psList, szLine, pFont, pFont, pFont, 0);
        }
    }
}

// Takes the count from the table's type. A caller that wants only the first rows uses the overload
// with an explicit count, as the spin rows do.
template <size_t N>
void AddStatRows(FeListControl* psList, const CRICKETPLAYER* p, const S_StatRow (&asRows)[N])
{
    AddStatRows(psList, p, asRows, static_cast<int>(N));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Criteria

int SquadSelectOpenerScore(int iPlayerId)
{
    // The bonus of 80 is worth 20 points of batting skill at a factor of 4. A class 0 player with
    // skill 70 scores 360, which a class 1 player equals at 90.
    static const int kaiTimes[4] = {4, 4, 3, 2};
    return ClassScore(iPlayerId, kaiTimes, 80);
}

int SquadSelectTopOrderScore(int iPlayerId)
{
    // Favours class 1 only slightly: with skill 70, classes 0, 1 and 2 score 630, 700 and 560. Any
    // other class gets 140, so it is chosen when hardly anyone else is free.
    static const int kaiTimes[4] = {9, 10, 8, 2};
    return ClassScore(iPlayerId, kaiTimes, 0);
}

int SquadSelectMiddleOrderScore(int iPlayerId)
{
    // Favours class 2; a class 0 player needs skill 75 to equal a class 2 player with 60.
    static const int kaiTimes[4] = {8, 9, 10, 2};
    return ClassScore(iPlayerId, kaiTimes, 0);
}

int SquadSelectAllRounderScore(int iPlayerId)
{
    const CRICKETPLAYER* p = PlayerDbFindById(iPlayerId);
    if (p == NULL)
        return 0;
    const int iB = BattingSkill(p);
    const int iR = PlayerGetRating(p);
    // Both values must be above 60, and passing that limit is worth a jump. Skill 61 with rating
    // 70 gives 420 + 244 + 100 = 764, while skill 60 with rating 90 gives just 150.
    return iB > 60 && iR > 60 ? 6 * iR + 4 * iB + 100 : iR + iB;
}

int SquadSelectKeeperScore(int iPlayerId)
{
    const CRICKETPLAYER* p = PlayerDbFindById(iPlayerId);
    if (p == NULL)
        return 0;
    // Puts keepers far ahead without excluding others: a keeper with skill 40 scores 500, a
    // non-keeper with 90 scores 90. A squad without a keeper therefore still fills the slot, with
    // its best remaining batsman.
    return IsKeeper(p) ? 10 * BattingSkill(p) + 100 : BattingSkill(p);
}

int SquadSelectPlayerWeight(int iPlayerId)
{
    // Factors in the order of E_BowlerClass. Fast and medium-fast lead, spin gets 4, and the
    // factor of 1 for non-bowlers keeps them available as a last resort.
    static const float kafTimes[5] = {4.0f, 6.0f, 9.7f, 10.0f, 1.0f};
    return BowlingWeight(iPlayerId, kafTimes);
}

int SquadSelectSwingWeight(int iPlayerId)
{
    // Swing comes first, but a medium-fast bowler rated 80 equals a swing bowler rated 64, as both
    // weigh 640.
    static const float kafTimes[5] = {6.0f, 10.0f, 8.0f, 7.0f, 1.0f};
    return BowlingWeight(iPlayerId, kafTimes);
}

int SquadSelectSpinWeight(int iPlayerId)
{
    // Ranks spin highest and fast lowest among the bowlers; a fast bowler needs 2.5 times the
    // rating of a spinner to draw level.
    static const float kafTimes[5] = {10.0f, 8.0f, 6.0f, 4.0f, 1.0f};
    return BowlingWeight(iPlayerId, kafTimes);
}

int SquadSelectPaceSwingWeight(int iPlayerId)
{
    // Adds three quarters of the swing weight to the general one. Leaving rounding aside, the
    // factors become 15.7 for medium-fast, 15.25 for fast, 13.5 for swing, 8.5 for spin and 1.75
    // for none.
    const float fPace = static_cast<float>(SquadSelectPlayerWeight(iPlayerId));
    const float fSwing = static_cast<float>(SquadSelectSwingWeight(iPlayerId));
    return static_cast<int>(fPace + 0.75f * fSwing);
}

// ---------------------------------------------------------------------------------------
// State

void SquadSelectBegin(int iTeamId, int iBackScreen, int iContinueScreen, int iMode)
{
    s_sSquad.uTeamId = static_cast<uint32_t>(iTeamId);
    s_sSquad.uBackScreen = static_cast<uint32_t>(iBackScreen);
    s_sSquad.uContinueScreen = static_cast<uint32_t>(iContinueScreen);
    // Mode 0 starts with an empty list and mode 1 with the stored one. Any other mode keeps the
    // scratch list as it is, so a selection in progress survives another call while the team and
    // screens are replaced.
    if (iMode == 0) {
        memset(&s_sSquad.sTeamList, 0, sizeof(s_sSquad.sTeamList));
    } else if (iMode == 1) {
        const CRICKETTEAMLIST* pStored = ValidTeam(iTeamId) ? TeamListGetById(iTeamId) : NULL;
        if (pStored != NULL) {
            // A full copy, so changes on the screen do not reach the stored list until
            // SquadSelectFinish.
            memcpy(&s_sSquad.sTeamList, pStored, sizeof(s_sSquad.sTeamList));
        } else {
            // Another team's squad must not stay on the screen: start from nothing.
            LogPrintf("(SquadSelectBegin) : Invalid Team List!!!\n");
            memset(&s_sSquad.sTeamList, 0, sizeof(s_sSquad.sTeamList));
        }
    }
}

// Points to the live scratch list and not to a copy. A caller that changes the squad through it
// must call SquadSelectFillSquadList itself to bring the screen up to date.
CRICKETTEAMLIST* SquadSelectGetTeamList(void) { return &s_sSquad.sTeamList; }
int SquadSelectGetTeamId(void) { return static_cast<int>(s_sSquad.uTeamId); }
int SquadSelectGetBackScreen(void) { return static_cast<int>(s_sSquad.uBackScreen); }
int SquadSelectGetContinueScreen(void) { return static_cast<int>(s_sSquad.uContinueScreen); }
void SquadSelectGoToBackScreen(void) { SetCurrentScreen(static_cast<int>(s_sSquad.uBackScreen)); }
void SquadSelectGoToContinueScreen(void) { SetCurrentScreen(static_cast<int>(s_sSquad.uContinueScreen)); }

// The three numbers are positions in the screen's chain of lists, and null comes back when the
// screen or the list is not there.
FeListControl* SquadSelectGetPlayerList(void) { return NthListOfScreen(0); }
FeListControl* SquadSelectGetStatsList(void) { return NthListOfScreen(1); }
FeListControl* SquadSelectGetSquadList(void) { return NthListOfScreen(2); }

void SquadSelectFillPlayerList(void)
{
    FeListControl* psList = SquadSelectGetPlayerList();
    if (psList == NULL)
        return;
    // Cleared before the team is checked, so an invalid team shows an empty list and not the
    // players of the previous one.
    FeListControlClear(psList);
    const int iTeam = static_cast<int>(s_sSquad.uTeamId);
    if (!ValidTeam(iTeam)) {
        LogPrintf("(SquadSelectFillPlayerList) : Invalid Team %d!!!\n", iTeam);
        return;
    }
    const uint32_t uNation = TeamGetNationBit(iTeam);
    const char cGlyph = static_cast<char>(TeamGetById(iTeam)->m_uFlagGlyph);
    const FeRoot* psRoot = FeGetRoot();
    const CRICKETPLAYER* pasPlayers = PlayerDbReadTable();
    for (int i = 0; i < kPlayerDbCount; ++i) {
        const CRICKETPLAYER* p = &pasPlayers[i];
        // Records with id 0 are skipped, as 0 means an empty slot in a squad. The nation is
        // compared as a whole value, not tested as a mask.
        if (p->m_usId == 0 || p->m_uNation != uNation)
            continue;
        char szName[kPlayerNameSize];
        char szLine[64];
        snprintf(szLine, sizeof(szLine), "@F2%c|@AL%s| ", cGlyph, PlayerGetNameLower(p, szName));
        // The player id is stored as the line's value; SquadSelectFillStatsList reads it back to
        // find the player under the pointer.
        FeListControlAddLine(psList, szLine, psRoot->mpBodyFont, psRoot->mpFlagFont, psRoot->mpBodyFont, p->m_usId);
    }
    // By the name column, ascending: a sort on a column other than the last sorted one.
    psList->iSortColumn = -1;
    psList->iSortAscending = 1;
    // The cursor is placed for the sort only. Once the list is sorted it is set to -1, -1, so it
    // does not stay on that first line.
    FeListControlSetCursor(psList, 1, 0);
    FeListControlSort(psList);
    FeListControlDeactivate(psList);
    FeListControlSetCursor(psList, -1, -1);
}

void SquadSelectFillSquadList(void)
{
    FeListControl* psList = SquadSelectGetSquadList();
    if (psList == NULL)
        return;
    FeListControlClear(psList);
    Rt2dFont* pFont = FeGetRoot()->mpBodyFont;
    for (int i = 0; i < kSquadSize; ++i) {
        const int iId = s_sSquad.sTeamList.m_ausSquad[i];
        // Gaps are normal, because a removal leaves its slot at 0. They are not shown, so a line's
        // position in the list need not equal the slot index.
        if (iId == 0)
            continue;
        const CRICKETPLAYER* p = PlayerDbFindById(iId);
        // The id stays in the squad although it has no line, so the slot still counts as filled in
        // SquadSelectIsSquadFull.
        if (p == NULL) {
            LogPrintf("(SquadSelectFillSquadList) : No player %d, left out\n", iId);
            continue;
        }
        char szName[kPlayerNameSize];
        char szLine[64];
        snprintf(szLine, sizeof(szLine), "@AL%s| | ", PlayerGetNameLower(p, szName));
        FeListControlAddLine(psList, szLine, pFont, pFont, pFont, iId);
    }
}

// Uses the first slot that is 0, which may be a gap left by a removal and not the end of the
// squad. Returns 1 when the player was stored and 0 when all slots were filled; the list is
// redrawn in both cases.
int SquadSelectAddPlayer(int iPlayerId)
{
    for (int i = 0; i < kSquadSize; ++i) {
        if (s_sSquad.sTeamList.m_ausSquad[i] == 0) {
            s_sSquad.sTeamList.m_ausSquad[i] = static_cast<uint16_t>(iPlayerId);
            SquadSelectFillSquadList();
            return 1;
        }
    }
    SquadSelectFillSquadList();
    return 0;
}

int SquadSelectRemovePlayer(int iPlayerId)
{
    for (int i = 0; i < kSquadSize; ++i) {
        // Id 0 is ruled out because it would match an empty slot and report a removal that did not
        // happen.
        if (iPlayerId != 0 && s_sSquad.sTeamList.m_ausSquad[i] == iPlayerId) {
            // Later players are not moved up. If slot 4 is emptied and the slots before it are
            // filled, the next player added goes to slot 4.
            s_sSquad.sTeamList.m_ausSquad[i] = 0;
            SquadSelectFillSquadList();
            return 1;
        }
    }
    SquadSelectFillSquadList();
    return 0;
}

void SquadSelectReset(void)
{
    // Clears the whole scratch list, while the team, the two screens and the queue stay as they
    // are.
    memset(&s_sSquad.sTeamList, 0, sizeof(s_sSquad.sTeamList));
    SquadSelectFillSquadList();
}

void SquadSelectAutoFill(void)
{
    const int iTeam = static_cast<int>(s_sSquad.uTeamId);
    const CRICKETTEAMLIST* pStored = ValidTeam(iTeam) ? TeamListGetById(iTeam) : NULL;
    // On failure the current selection is kept, unlike mode 1 of SquadSelectBegin, which empties
    // it.
    if (pStored == NULL) {
        LogPrintf("(SquadSelectAutoFill) : Invalid Team List!!!\n");
        return;
    }
    // Replaces the full scratch list, so players chosen by hand since the start are lost.
    memcpy(&s_sSquad.sTeamList, pStored, sizeof(s_sSquad.sTeamList));
    SquadSelectFillSquadList();
}

// Looks for empty slots and does not check whether the ids have records.
int SquadSelectIsSquadFull(void)
{
    for (int i = 0; i < kSquadSize; ++i)
        if (s_sSquad.sTeamList.m_ausSquad[i] == 0)
            return 0;
    return 1;
}

void SquadSelectFillStatsList(void)
{
    FeButton* psToggle = FeGetScreenButton(kSquadSelectScreen, 0, kCategoryToggleId);
    if (psToggle == NULL) {
        LogPrintf("(SquadSelectFillStatsList) : Invalid Toggle!!!\n");
        return;
    }
    FeListControl* psStats = SquadSelectGetStatsList();
    FeListControlClear(psStats);
    const FeRoot* psRoot = FeGetRoot();
    FeListControl* psPlayers = SquadSelectGetPlayerList();
    FeListControl* psSquad = SquadSelectGetSquadList();
    const CRICKETPLAYER* p = NULL;
    // The hover list is tested for null first: the lookups can return null too, and two null
    // pointers would otherwise count as a match.
    if (psRoot->mpSquadHoverList != NULL && psRoot->mpSquadHoverList == psPlayers)
        p = PlayerDbFindById(FeListControlGetLineValue(psPlayers, psRoot->miSquadHoverColumn, psRoot->miSquadHoverLine));
    else if (psRoot->mpSquadHoverList != NULL && psRoot->mpSquadHoverList == psSquad)
        p = PlayerDbFindById(FeListControlGetLineValue(psSquad, psRoot->miSquadHoverColumn, psRoot->miSquadHoverLine));
    // The statistics were cleared beforehand, so with no player under the pointer the list stays
    // empty instead of showing the last one.
    if (p == NULL) {
        LogPrintf("(SquadSelectFillStatsList) : No Active Player!!!\n");
        return;
    }
    if (psStats == NULL)
        return;
    const char* pszCategory = FeButtonGetText(psToggle);
    if (pszCategory == NULL)
        return;
    // The caption itself is the selector, compared without regard to case. A caption changed on
    // the button must be changed here as well, since an unknown one adds no rows.
    if (PlatStrCaseCmp(pszCategory, "batting") == 0) {
        AddStatRows(psStats, p, kasBattingRows);
    } else if (PlatStrCaseCmp(pszCategory, "bowling") == 0) {
        AddStatRows(psStats, p, kasBowlingRows);
        const uint32_t uType = PlayerFieldGet(p, playerfield::kBowlerType);
        // Type 3 must be caught before the test for values up to 2. Types 1 and 2 take the first
        // three spin rows, which leaves out the flipper only as long as it is the last row of the
        // table.
        if (uType == 0 || uType == 3)
            AddStatRows(psStats, p, kasSpinRows);
        else if (uType <= 2)
            AddStatRows(psStats, p, kasSpinRows, 3);
        else
            AddStatRows(psStats, p, kasPaceRows);
    } else if (PlatStrCaseCmp(pszCategory, "fielding") == 0) {
        AddStatRows(psStats, p, kasFieldingRows);
    } else if (PlatStrCaseCmp(pszCategory, "batting special skills") == 0) {
        AddStatRows(psStats, p, kasBattingSkills);
    } else if (PlatStrCaseCmp(pszCategory, "bowling special skills") == 0) {
        AddStatRows(psStats, p, kasBowlingSkills);
    } else if (PlatStrCaseCmp(pszCategory, "fielding special skills") == 0) {
        AddStatRows(psStats, p, kasFieldingSkills);
    } else if (PlatStrCaseCmp(pszCategory, "general") == 0) {
        AddStatRows(psStats, p, kasGeneralSkills);
    }
}

// ---------------------------------------------------------------------------------------
// Line-ups

void SquadSelectPickXI(CRICKETTEAMLIST* pList, int iLineup)
{
    // The index picks both a criteria row and a line-up inside the list, so it is checked before
    // either is touched.
    if (pList == NULL || iLineup < 0 || iLineup >= kMultiDayLineups)
        return;
    PickLineup(pList, kapfnMultiDay[iLineup], pList->m_ausMultiDayLineup[iLineup], false);
}

void SquadSelectPickOneDayXI(CRICKETTEAMLIST* pList, int iLineup)
{
    if (pList == NULL || iLineup < 0 || iLineup >= kOneDayLineups)
        return;
    // Writes into the list passed in, from that list's own squad. Unlike the multi-day picks,
    // these are logged.
    PickLineup(pList, kapfnOneDay[iLineup], pList->m_ausOneDayLineup[iLineup], true);
}

void SquadSelectSortBattingOrder(uint16_t* pausLineup)
{
    if (pausLineup == NULL)
        return;
    // The order is sorted within three groups, so the first two slots stay on top even if a lower
    // player bats better. In a one-day line-up the keeper is in slot 6 and is ranked with the top
    // order; in a multi-day one he is in slot 7 and is ranked with the bowlers.
    BubbleSortDescending(pausLineup, 1, 2, BattingKey);
    BubbleSortDescending(pausLineup, 3, 6, BattingKey);
    BubbleSortDescending(pausLineup, 7, 11, BattingKey);
}

void SquadSelectPickBowlers(const CRICKETTEAMLIST* pList, const uint16_t* pausLineup, uint16_t* pausBowlers)
{
    if (pList == NULL || pausLineup == NULL || pausBowlers == NULL)
        return;
    S_Candidates s = {};
    // The candidates are the eleven of the line-up and not the squad, so a bowler is always
    // someone who plays.
    s.iCount = kLineupSize;
    memcpy(s.ausId, pausLineup, kLineupSize * sizeof(uint16_t));
    for (int k = 0; k < kLineupBowlers; ++k) {
        // Needs no test for -1: the six picks come from eleven candidates, so one is free each
        // time.
        const int iPick = BestCandidate(s, kapfnBowlerSlots[k]);
        s.abTaken[iPick] = true;
        pausBowlers[k] = s.ausId[iPick];
    }
}

void SquadSelectSortBowlers(uint16_t* pausBowlers)
{
    // Places 1 and 2 keep the two players with the highest general weight, even if a later one has
    // a better rating. The other four are ordered by rating, which mixes the swing and spin picks.
    if (pausBowlers != NULL)
        BubbleSortDescending(pausBowlers, 3, 6, RatingKey);
}

void SquadSelectFinish(void)
{
    const int iTeam = static_cast<int>(s_sSquad.uTeamId);
    CRICKETTEAMLIST* pList = ValidTeam(iTeam) ? TeamListGetById(iTeam) : NULL;
    if (pList == NULL) {
        LogPrintf("(SquadSelectFinish) : Invalid Team List!!!\n");
        return;
    }
    // Only the squad is copied. The rest of the stored list keeps its contents, apart from the
    // line-ups, the bowlers and possibly the captain written below.
    memcpy(pList->m_ausSquad, s_sSquad.sTeamList.m_ausSquad, sizeof(pList->m_ausSquad));
    for (int n = 0; n < kMultiDayLineups; ++n) {
        // The four steps depend on this order. The bowlers are picked from the finished eleven,
        // and because equal weights go to the earlier place, sorting the batting order afterwards
        // could change who bowls.
        SquadSelectPickXI(pList, n);
        SquadSelectSortBattingOrder(pList->m_ausMultiDayLineup[n]);
        SquadSelectPickBowlers(pList, pList->m_ausMultiDayLineup[n], pList->m_ausMultiDayBowlers[n]);
        SquadSelectSortBowlers(pList->m_ausMultiDayBowlers[n]);
    }
    for (int n = 0; n < kOneDayLineups; ++n) {
        // The same four steps on the one-day arrays, with the squad that was copied above.
        SquadSelectPickOneDayXI(pList, n);
        SquadSelectSortBattingOrder(pList->m_ausOneDayLineup[n]);
        SquadSelectPickBowlers(pList, pList->m_ausOneDayLineup[n], pList->m_ausOneDayBowlers[n]);
        SquadSelectSortBowlers(pList->m_ausOneDayBowlers[n]);
    }
    // Comes after the picks because it needs the new first multi-day line-up. The present captain
    // stays if he is in it, even when another player has a higher captaincy rating.
    if (!TeamListIsInXI(pList->m_ausMultiDayLineup[0], pList->m_usCaptainId))
        pList->m_usCaptainId = BestCaptain(pList->m_ausMultiDayLineup[0]);
}

// ---------------------------------------------------------------------------------------
// Queue

void SquadSelectQueueReset(void)
{
    // Marks the slots as free, which pushing and popping rely on; call it before the first push.
    for (uint32_t& u : s_sSquad.auQueue)
        u = kSquadNoTeam;
}

void SquadSelectQueuePush(int iTeamId)
{
    for (uint32_t& u : s_sSquad.auQueue) {
        // The slots are unsigned, so the constant is cast to compare values of the same type. When
        // no slot is free the loop ends and the id is not stored.
        if (u == static_cast<uint32_t>(kSquadNoTeam)) {
            u = static_cast<uint32_t>(iTeamId);
            return;
        }
    }
}

int SquadSelectQueuePop(void)
{
    // Takes the lowest filled slot without moving the others up. After pushing 5 and 8 a pop gives
    // 5; a 3 pushed now goes into the freed first slot and comes out before the 8. Order of
    // arrival holds when the pushes are done before the first pop.
    for (uint32_t& u : s_sSquad.auQueue) {
        if (u != static_cast<uint32_t>(kSquadNoTeam)) {
            const int iTeam = static_cast<int>(u);
            u = kSquadNoTeam;
            return iTeam;
        }
    }
    // The same value that marks a free slot tells the caller that nothing is waiting.
    return kSquadNoTeam;
}

// Looks without taking anything out, so it can be called as often as needed before
// SquadSelectQueuePop.
int SquadSelectQueueIsPending(void)
{
    for (uint32_t u : s_sSquad.auQueue)
        if (u != static_cast<uint32_t>(kSquadNoTeam))
            return 1;
    return 0;
}
