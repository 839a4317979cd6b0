// Bowler types and the questions about the current bowler's type.
#include "lib/bowler/bowler.h"

#include <cstring>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"

namespace {

// Indexed by type; the names are kept in fixed 30-byte cells as the front end lists them.
const char s_aszTypeNames[BOWLER_TYPE_COUNT][kBowlerTypeNameBytes] = {
    "LEGSPIN",      "OFFSPIN",           "SLOWLEFTARM", "SLOWLEFTCHINAMEN",   "LEFTARMSWING",
    "LEFTARMMEDIUMFAST", "LEFTARMFAST", "RIGHTARMSWING", "RIGHTARMMEDIUMFAST", "RIGHTARMFAST"};

// Entries follow the BOWLER_TYPE order, so a new or moved type must shift them too. The arm plays
// no part: types 4 and 7 both give swing.
const int32_t s_aiStyleClass[BOWLER_TYPE_COUNT] = {
    BOWLER_STYLE_WRISTSPIN,  BOWLER_STYLE_FINGERSPIN, BOWLER_STYLE_FINGERSPIN,
    BOWLER_STYLE_WRISTSPIN,  BOWLER_STYLE_SWING,      BOWLER_STYLE_MEDIUMFAST,
    BOWLER_STYLE_FAST,       BOWLER_STYLE_SWING,      BOWLER_STYLE_MEDIUMFAST,
    BOWLER_STYLE_FAST};

// Lies outside 0..9, so the range checks below turn it into an empty name and the invalid style
// class.
constexpr int kTypeOfNobody = 15;

// Reads the match record afresh on each call and caches nothing, so the answers follow a change of
// bowler.
int CurrentBowlerType(void)
{
    return BowlerGetType(MatchGetBowler1(MatchGetRecord()));
}

}  // namespace

int BowlerGetType(const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == nullptr)
        return kTypeOfNobody;
    return (int)PlayerFieldGet(pPlayer, playerfield::kBowlerType);
}

const char* BowlerGetTypeName(int iType)
{
    if (iType < 0 || iType >= BOWLER_TYPE_COUNT)
        return "";
    return s_aszTypeNames[iType];
}

int BowlerTypeGetStyleClass(int iType)
{
    if (iType < 0 || iType >= BOWLER_TYPE_COUNT)
        return BOWLER_STYLE_INVALID;
    return s_aiStyleClass[iType];
}

int BowlerGetStyleClass(const CRICKETPLAYER* pBowler)
{
    return BowlerTypeGetStyleClass(BowlerGetType(pBowler));
}

int BowlerTypeIsRightArm(int iType)
{
    // Right-arm types are not one contiguous range (0, 1 and 7 to 9), hence the list; 2 to 6 and
    // negative values reach the default and give 0.
    switch (iType) {
    case LEGSPIN:
    case OFFSPIN:
    case RIGHTARMSWING:
    case RIGHTARMMEDIUMFAST:
    case RIGHTARMFAST:
        return 1;
    default:
        // Values above 9 are not types at all; they are never taken for left-arm.
        return iType >= BOWLER_TYPE_COUNT ? 1 : 0;
    }
}

int BowlerIsSpinner(void)
{
    const int iType = CurrentBowlerType();
    // Relies on the four spin types coming first in the enum.
    return iType >= LEGSPIN && iType <= SLOWLEFTCHINAMEN;
}

int BowlerIsPace(void)
{
    return CurrentBowlerType() > SLOWLEFTCHINAMEN;
}

int BowlerIsRightArm(void)
{
    return BowlerTypeIsRightArm(CurrentBowlerType());
}

int PlayerIsPaceBowler(const CRICKETPLAYER* pPlayer)
{
    // The null test matters: nobody's type 15 is above 3 and would otherwise count as pace.
    return pPlayer != nullptr && BowlerGetType(pPlayer) > SLOWLEFTCHINAMEN;
}
