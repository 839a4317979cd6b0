// Injuries: the kinds, the rolls of a blow or of chance, healing as the days pass, and the
// messages. An injury is a word: kind in byte 0, days out in byte 1 (255: for the rest of the
// tour); a player record stores the kind shifted left by two (the player form).
#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"
#include "lib/tournament/tournament.h"

namespace {

// The kind doubles as the row index, so a new kind goes at the end of the table and raises this
// count.
constexpr int kInjuryKinds = 30;           // rows of the table: the empty kind and kinds 1..29
// A marker, not a count. The longest rolled absence is 8 weeks, or 56 days, so a counted absence
// does not reach it.
constexpr int kDaysRestOfTour = 255;
constexpr int kMaxRerolls = 1000;          // a roll that keeps failing its condition gives up

CRICKETTOURNAMENT* Current(void) { return &FeGetRoot()->msTournament; }

// Works by range, so it relies on the tour types standing together in the enum between these two.
bool IsTour(uint32_t eType) { return eType >= TT_AUSTRALIA_LONG_TOUR && eType <= TT_NEW_ZEALAND_ZIMBABWE_TOUR; }

// Shorthands of the table's texts.
#define UNAVAILABLE(what) "%s of %s " what " and will be unavailable for %d %s"
// These texts take two strings, player then team. The unavailable text takes a count and a unit
// word after them. InjuryFormatMessage passes its arguments in exactly that order.
#define RETURN_HOME(what) "%s of %s has had to return home due to " what
#define MISS_TOUR(what) "%s of %s will miss the remaining tour matches due to " what

}  // namespace

int InjuryCondNotShortTour(void)
{
    const uint32_t eType = Current()->eType;
    return eType != TT_ENGLAND_SHORT_TOUR && eType != TT_AUSTRALIA_SHORT_TOUR;
}

int InjuryCondSubContinent(void) { return Current()->eType == TT_SUB_CONTINENT_TOUR; }

// Heat counts on the tours listed, and also in any competition while the match record has m_ucDays
// at 1.
int InjuryCondHot(void)
{
    const uint32_t eType = Current()->eType;
    return eType == TT_SUB_CONTINENT_TOUR || eType == TT_AUSTRALIA_LONG_TOUR || eType == TT_AUSTRALIA_SHORT_TOUR ||
           eType == TT_FULL_ASHES_AUSTRALIA_TOUR || MatchGetRecord()->m_ucDays == 1;
}

namespace {

// Kinds 20 and 21 have no miss-the-tour text of their own; a home-side player's message is
// written in the same form with their cause.
const S_InjuryInfo g_asInjuryInfo[kInjuryKinds] = {
    {0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL},
    {1, 0, 90, 10, 0, 0, 3, 8, UNAVAILABLE("has a broken finger"), RETURN_HOME("a broken finger"), MISS_TOUR("a broken finger"), NULL},
    {2, 50, 50, 0, 1, 1, 1, 3, UNAVAILABLE("is exhausted"), NULL, NULL, InjuryCondNotShortTour},
    {3, 50, 50, 0, 1, 1, 1, 5, UNAVAILABLE("has a groin strain"), NULL, NULL, NULL},
    {4, 45, 45, 10, 1, 1, 1, 5, UNAVAILABLE("has knee trouble"), RETURN_HOME("knee trouble"), MISS_TOUR("knee trouble"), NULL},
    {5, 0, 100, 0, 0, 0, 2, 8, UNAVAILABLE("has a pulled hamstring"), NULL, NULL, NULL},
    {6, 0, 100, 0, 0, 0, 1, 3, UNAVAILABLE("has a dislocated finger"), NULL, NULL, NULL},
    {7, 100, 0, 0, 1, 1, 0, 0, UNAVAILABLE("has a bruised finger"), NULL, NULL, NULL},
    {8, 0, 50, 50, 0, 0, 6, 8, UNAVAILABLE("has torn ankle ligaments"), RETURN_HOME("torn ankle ligaments"), MISS_TOUR("torn ankle ligaments"), NULL},
    {9, 0, 100, 0, 0, 0, 3, 6, UNAVAILABLE("has a twisted ankle"), NULL, NULL, NULL},
    {10, 50, 50, 0, 1, 1, 1, 2, UNAVAILABLE("has a dislocated shoulder"), NULL, NULL, NULL},
    {11, 100, 0, 0, 1, 1, 0, 0, UNAVAILABLE("has food poisoning"), NULL, NULL, InjuryCondSubContinent},
    {12, 100, 0, 0, 1, 1, 0, 0, UNAVAILABLE("is dehydrated"), NULL, NULL, InjuryCondHot},
    {13, 100, 0, 0, 1, 1, 0, 0, UNAVAILABLE("has sunstroke"), NULL, NULL, InjuryCondHot},
    {14, 100, 0, 0, 1, 1, 0, 0, UNAVAILABLE("has the flu"), NULL, NULL, NULL},
    {15, 50, 50, 0, 1, 1, 1, 2, UNAVAILABLE("has a calf strain"), NULL, NULL, NULL},
    {16, 50, 50, 0, 1, 1, 1, 2, UNAVAILABLE("has a thigh strain"), NULL, NULL, NULL},
    {17, 50, 50, 0, 1, 1, 1, 2, UNAVAILABLE("has a heavy cold"), NULL, NULL, NULL},
    {18, 0, 50, 50, 0, 0, 3, 8, UNAVAILABLE("has a broken toe"), RETURN_HOME("a broken toe"), MISS_TOUR("a broken toe"), NULL},
    {19, 100, 0, 0, 1, 1, 0, 0, UNAVAILABLE("has a bruised toe"), NULL, NULL, NULL},
    {20, 0, 0, 100, 0, 0, 0, 0, NULL, RETURN_HOME("a broken arm"), MISS_TOUR("a broken arm"), NULL},
    {21, 0, 0, 100, 0, 0, 0, 0, NULL, RETURN_HOME("a broken nose"), MISS_TOUR("a broken nose"), NULL},
    {22, 0, 100, 0, 0, 0, 2, 4, UNAVAILABLE("has a cracked rib"), NULL, NULL, NULL},
    {23, 0, 100, 0, 0, 0, 1, 3, UNAVAILABLE("has bruised ribs"), NULL, NULL, NULL},
    {24, 0, 90, 10, 0, 0, 3, 8, UNAVAILABLE("has a broken thumb"), RETURN_HOME("a broken thumb"), MISS_TOUR("a broken thumb"), NULL},
    {25, 100, 0, 0, 1, 1, 0, 0, UNAVAILABLE("has a bruised thumb"), NULL, NULL, NULL},
    {26, 100, 0, 0, 1, 2, 0, 0, UNAVAILABLE("has a bruised elbow"), NULL, NULL, NULL},
    {27, 0, 50, 50, 0, 0, 2, 5, UNAVAILABLE("has a shoulder injury"), RETURN_HOME("a shoulder injury"), MISS_TOUR("a shoulder injury"), NULL},
    {28, 49, 49, 2, 1, 1, 1, 3, UNAVAILABLE("has a back injury"), RETURN_HOME("a serious back injury"), MISS_TOUR("a serious back injury"), NULL},
    {29, 100, 0, 0, 1, 1, 0, 0, UNAVAILABLE("has a blister"), NULL, NULL, NULL},
};

#undef UNAVAILABLE
#undef RETURN_HOME
#undef MISS_TOUR

int KindOf(int iInjury) { return iInjury & 0xff; }
int DaysOf(int iInjury) { return (iInjury >> 8) & 0xff; }

// A body roll: the kind by RandomInt(1, 100) against the upper bounds of its bands.
struct BODYBAND {
    // Bounds are cumulative and must ascend, because the first band that reaches the roll wins.
    int iUpTo, iKind;
};

// With the hand's bands a roll of 8 passes 3 and 7, stops at 9 and gives kind 25. A roll above the
// last bound means the blow did no harm. The kind's condition is not asked here, unlike in
// InjuryRollRandom.
template <size_t N>
int RollBody(const BODYBAND (&asBands)[N])
{
    const int r = RandomInt(1, 100);
    for (const BODYBAND& s : asBands)
        if (r <= s.iUpTo)
            return InjuryRollDuration(InjuryGetInfo(s.iKind));
    return InjuryGetNone();
}

}  // namespace

int InjuryGetNone(void) { return 0; }

// Looks at byte 0 only, so days without a kind do not count as an injury.
int InjuryIsSet(int iInjury) { return KindOf(iInjury) != 0 ? 1 : 0; }

// Turns an injury word into the player form: kind 7 for 5 days, 0x0507, becomes 0x051c. Anything
// above byte 1 is dropped.
int InjuryPack(int iInjury) { return (DaysOf(iInjury) << 8) | ((KindOf(iInjury) << 2) & 0xff); }

// Reverses InjuryPack, so 0x051c gives 0x0507 again. The low two bits of byte 0 are discarded.
int InjuryUnpack(int iInjury)
{
    // The word comes from the database and the saves: a kind outside the table is no injury.
    const int iKind = (KindOf(iInjury) >> 2) & 0x3f;
    // Six bits can hold kinds up to 63 while the table ends at 29. The days are dropped together
    // with the unknown kind.
    if (iKind >= kInjuryKinds) {
        LogPrintf("(InjuryUnpack) : Unknown injury kind %d\n", iKind);
        return InjuryGetNone();
    }
    return (iInjury & ~0xff) | iKind;
}

// Kind 0 is valid and yields the empty row, which has no texts. The result points into the
// constant table, and callers must handle NULL.
const S_InjuryInfo* InjuryGetInfo(int iKind)
{
    if (iKind < 0 || iKind >= kInjuryKinds) {
        LogPrintf("(InjuryGetInfo) : Unknown injury kind %d\n", iKind);
        return NULL;
    }
    return &g_asInjuryInfo[iKind];
}

// One roll picks days, weeks or the rest of the tour. For kind 28 (49, 49, 2), up to 49 gives
// days, 50 to 98 gives weeks, and 99 or 100 keeps the preset 255. Weeks are rolled as days, so the
// result need not be a whole number of weeks.
int InjuryRollDuration(const S_InjuryInfo* psInfo)
{
    if (psInfo == NULL)
        return InjuryGetNone();
    const int r = RandomInt(1, 100);
    int iDays = kDaysRestOfTour;
    if (r <= psInfo->ucDaysChance)
        iDays = RandomInt(psInfo->ucFewestDays, psInfo->ucMostDays);
    else if (r <= psInfo->ucDaysChance + psInfo->ucWeeksChance)
        iDays = RandomInt(7 * psInfo->ucFewestWeeks, 7 * psInfo->ucMostWeeks);
    return (iDays << 8) | static_cast<int>(psInfo->uKind & 0xff);
}

// Draws from kind 1 up, leaving out the empty row. A kind whose condition fails is replaced by a
// fresh draw, so its share passes to the other kinds.
int InjuryRollRandom(void)
{
    for (int i = 0; i < kMaxRerolls; ++i) {
        const S_InjuryInfo& s = g_asInjuryInfo[RandomInt(1, kInjuryKinds - 1)];
        if (s.pfnCondition == NULL || s.pfnCondition())
            return InjuryRollDuration(&s);
    }
    return InjuryGetNone();
}

// Outside a tour a rest-of-tour result is thrown away whole, and both kind and duration are rolled
// again. Kinds 20 and 21 always last that long, so here they come up only on tours.
int InjuryRollForCompetition(void)
{
    const bool bTour = IsTour(Current()->eType);
    for (int i = 0; i < kMaxRerolls; ++i) {
        const int iInjury = InjuryRollRandom();
        // Only a tour can end a player's tour.
        if (bTour || DaysOf(iInjury) != kDaysRestOfTour)
            return iInjury;
    }
    return InjuryGetNone();
}

// Rolls up to 3 break a finger, up to 7 bruise one, up to 9 bruise a thumb and up to 12 break it.
int InjuryRollHand(void)
{
    static constexpr BODYBAND kBands[] = {{3, 1}, {7, 7}, {9, 25}, {12, 24}};
    return RollBody(kBands);
}

int InjuryRollFoot(void)
{
    static constexpr BODYBAND kBands[] = {{2, 18}, {4, 19}};
    return RollBody(kBands);
}

// Kind 20 has no days or weeks chance, so a broken arm always lasts the rest of the tour.
int InjuryRollArm(void)
{
    static constexpr BODYBAND kBands[] = {{1, 20}};
    return RollBody(kBands);
}

int InjuryRollElbow(void)
{
    static constexpr BODYBAND kBands[] = {{2, 26}};
    return RollBody(kBands);
}

int InjuryRollRibs(void)
{
    static constexpr BODYBAND kBands[] = {{2, 22}};
    return RollBody(kBands);
}

// Takes and returns the player form, so the result can be stored straight back. With 10 days left
// and 3 passed, 7 remain.
int InjuryAdvanceDays(int iPlayerInjury, int iDays)
{
    if (KindOf(iPlayerInjury) == 0)
        return iPlayerInjury;
    const int iInjury = InjuryUnpack(iPlayerInjury);
    if (KindOf(iInjury) == 0)
        return InjuryGetNone();   // a kind the table does not know heals at once
    const int iLeft = DaysOf(iInjury);
    // The marker must not be counted down, or it would turn into an ordinary absence of 254 days
    // or fewer.
    if (iLeft == kDaysRestOfTour)
        return iPlayerInjury;
    // Equality heals too, so no injury is kept with zero days left.
    if (iLeft <= iDays)
        return InjuryGetNone();
    return InjuryPack(((iLeft - iDays) << 8) | KindOf(iInjury));
}

// Expects the unpacked word, so a player record's value must go through InjuryUnpack first.
// Returns 1 when a message was written; on 0 the buffer is left untouched.
int InjuryFormatMessage(int iInjury, char* pszBuffer, int iSize, const char* pszPlayer, const char* pszTeam,
                        int bReturnHome)
{
    if (pszBuffer == NULL || iSize <= 0 || !InjuryIsSet(iInjury))
        return 0;
    const S_InjuryInfo* psInfo = InjuryGetInfo(KindOf(iInjury));
    if (psInfo == NULL)
        return 0;
    const char* pszPlayerName = pszPlayer != NULL ? pszPlayer : "";
    const char* pszTeamName = pszTeam != NULL ? pszTeam : "";
    const int d = DaysOf(iInjury);
    if (d == kDaysRestOfTour) {
        // Many kinds have neither text, and then there is no message.
        const char* pszText = bReturnHome ? psInfo->pszReturnHome : psInfo->pszMissTour;
        if (pszText == NULL)
            return 0;
        snprintf(pszBuffer, static_cast<size_t>(iSize), pszText, pszPlayerName, pszTeamName);
        return 1;
    }
    if (psInfo->pszUnavailable == NULL)
        return 0;
    // Up to six days by the day, a week or more in whole weeks.
    const int iCount = d < 7 ? d : d / 7;
    // Six days read "6 days." and 20 days read "2 week(s).", the remainder being dropped.
    const char* pszWord = d == 1 ? "day." : d < 7 ? "days." : "week(s).";
    // A text too long for the buffer is cut short but still terminated.
    snprintf(pszBuffer, static_cast<size_t>(iSize), psInfo->pszUnavailable, pszPlayerName, pszTeamName, iCount, pszWord);
    return 1;
}
