// The text helpers every overlay screen uses to turn match facts into words.
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/clock/clock.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// Turns the current match record and team and player data into short texts, texture names and run
// rates. Formatted text goes into a buffer the caller owns, through IgFormatInto, which bounds the
// write and logs a cut; fixed words come back as pointers to constant strings. Match facts are
// read afresh from MatchGetRecord on each call and nothing is kept in between, so a text shows the
// match as it stood when it was made. The rates build on the completed overs and on IgSideSummary.
constexpr int kTextsBallsPerOver = 6;
constexpr int kNoonHour = 12;
constexpr int kCloseOfPlayMinutes = 18 * 60;

// Matches lower case only, so capital vowels survive IgAbbreviateName. The terminating zero counts
// as neither vowel nor dot.
bool IsVowelOrDot(char c)
{
    return c == '.' || c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// The one-day league's textures are used in the national league, also when an English
// season's next fixture belongs to it.
bool InNationalLeague(void)
{
    const CRICKETTOURNAMENT& rCompetition = FeGetRoot()->msTournament;
    if (rCompetition.eType == TT_NATIONAL_LEAGUE)
        return true;
    // The season's current fixture is looked at only once the type is known to be a county season.
    return rCompetition.eType == TT_ENGLISH_COUNTY_SEASON &&
           rCompetition.EnglishSeason.CurrentHead.eType == TT_NATIONAL_LEAGUE;
}

const char* TextOrEmpty(const char* psz)
{
    return psz != NULL ? psz : "";
}

int TextsCompletedOvers(const CRICKETMATCH* pMatch)
{
    // Balls of the over in progress are not in this count; IgCurrentOversText adds them
    // separately.
    return pMatch->m_asOvers[MatchCurrentInnings(pMatch)];
}

}  // namespace

void IgFormatInto(char* pszOut, size_t uSize, const char* pszWho, const char* pszFormat, ...)
{
    if (pszOut == NULL || uSize == 0)
        return;
    va_list args;
    va_start(args, pszFormat);
    // vsnprintf returns the length the whole text needed, not what it wrote, so a result equal to
    // uSize already means a cut: the terminator takes the last byte.
    const int iLength = vsnprintf(pszOut, uSize, pszFormat, args);
    va_end(args);
    if (iLength < 0) {
        // After a failed format the buffer's content can't be relied on, so the caller gets an
        // empty string.
        pszOut[0] = '\0';
        LogPrintf("[%s] : the text could not be written\n", pszWho);
    } else if ((size_t)iLength >= uSize) {
        LogPrintf("[%s] : a text of %d characters cut to %d\n", pszWho, iLength, (int)uSize - 1);
    }
}

const char* IgPluralS(int n)
{
    return n == 1 ? "" : "s";
}

const char* IgPluralEs(int n)
{
    return n == 1 ? "" : "es";
}

void IgOrdinalText(char* pszOut, size_t uSize, int n)
{
    // The last two digits are needed because 11, 12 and 13 break the rule: 21 gives "21st", but
    // 111 has units 1 and remainder 11 and stays "111th".
    const int iUnits = n % 10, iTens = n % 100;
    const char* pszEnd = "th";
    if (iUnits == 1 && iTens != 11)
        pszEnd = "st";
    else if (iUnits == 2 && iTens != 12)
        pszEnd = "nd";
    else if (iUnits == 3 && iTens != 13)
        pszEnd = "rd";
    IgFormatInto(pszOut, uSize, "IgOrdinalText", "%d%s", n, pszEnd);
}

void IgOrdinalOverText(char* pszOut, size_t uSize, int n)
{
    char szOrdinal[kIgTextBytes];
    IgOrdinalText(szOrdinal, sizeof(szOrdinal), n);
    IgFormatInto(pszOut, uSize, "IgOrdinalOverText", "%s over", szOrdinal);
}

// Shortens the text in place to at most n characters, in stages that stop as soon as it fits. With
// n = 6, "j. anderson" loses its initial to become "anderson" (8), then the "o" and the "e",
// ending as "andrsn". A limit of zero or less leaves an empty string.
void IgAbbreviateName(char* pszText, int n)
{
    if (pszText == NULL)
        return;
    const size_t uLimit = n > 0 ? (size_t)n : 0;
    size_t uLength = strlen(pszText);
    if (uLength <= uLimit)
        return;
    // An initial and its dot go first, with the space after them ("a. smith").
    if (pszText[1] == '.') {
        const size_t uDrop = pszText[2] == ' ' ? 3 : 2;
        // The extra byte moves the terminator too. For a bare "a." the length drops to 0 and
        // uLength - 1 wraps round in the loop below, where the i < uLength test ends it at once.
        memmove(pszText, pszText + uDrop, uLength - uDrop + 1);
        uLength -= uDrop;
    }
    // Then, from the end back to the second character, each lone vowel or dot.
    for (size_t i = uLength - 1; i >= 1 && i < uLength && uLength > uLimit; --i) {
        // Vowels standing together are both kept. At the last character, i + 1 reads the
        // terminator, so a lone final vowel can go.
        if (IsVowelOrDot(pszText[i]) && !IsVowelOrDot(pszText[i - 1]) && !IsVowelOrDot(pszText[i + 1])) {
            memmove(pszText + i, pszText + i + 1, uLength - i);
            --uLength;
        }
    }
    if (uLength > uLimit)
        pszText[uLimit] = '\0';
}

const char* IgBowlerTypeName(int iType)
{
    // The order is the bowler type's numbering and must stay in step with kapszShort;
    // kBowlerTypeCount must not exceed either table's length.
    static const char* const kapszNames[] = {"right arm legspin",      "right arm offspin",     "slow left arm",
                                             "slow left arm chinaman", "left arm medium",       "left arm fast medium",
                                             "left arm fast",          "right arm medium",      "right arm medium fast",
                                             "right arm fast"};
    return iType >= 0 && iType < (int)kBowlerTypeCount ? kapszNames[iType] : kapszNames[0];
}

const char* IgBowlerTypeShort(int iType)
{
    static const char* const kapszShort[] = {"ls", "os", "sla", "slc", "lm", "lmf", "lf", "rm", "rmf", "rf"};
    return iType >= 0 && iType < (int)kBowlerTypeCount ? kapszShort[iType] : kapszShort[0];
}

void IgBowlerTypeShortText(char* pszOut, size_t uSize, const CRICKETPLAYER* pPlayer)
{
    // Without a player the type is 0, which gives "(ls)".
    const int iType = pPlayer != NULL ? (int)PlayerFieldGet(pPlayer, playerfield::kBowlerType) : 0;
    IgFormatInto(pszOut, uSize, "IgBowlerTypeShortText", "(%s)", IgBowlerTypeShort(iType));
}

const char* IgTeamBadgeTexture(int iTeamId)
{
    const CRICKETTEAM* pTeam = TeamGetById(iTeamId);
    if (pTeam == NULL)
        return "";
    // An unknown team and a team with no picture both give "", so callers don't have to test for
    // NULL.
    return TextOrEmpty(InNationalLeague() ? pTeam->m_pszBadgeAlt : pTeam->m_pszBadge);
}

const char* IgTeamLogoTexture(int iTeamId)
{
    const CRICKETTEAM* pTeam = TeamGetById(iTeamId);
    if (pTeam == NULL)
        return "";
    return TextOrEmpty(InNationalLeague() ? pTeam->m_pszLogoAlt : pTeam->m_pszLogo);
}

void IgSetBattingLogo(FeButton* psControl)
{
    if (psControl != NULL)
        FeButtonSetTexture(psControl, IgTeamLogoTexture((int)MatchGetRecord()->m_iBattingTeam));
}

void IgSetBowlingLogo(FeButton* psControl)
{
    if (psControl != NULL)
        FeButtonSetTexture(psControl, IgTeamLogoTexture((int)MatchGetRecord()->m_iBowlingTeam));
}

void IgTimeOfDayText(char* pszOut, size_t uSize)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // A match over by time keeps its first innings' wickets complemented: play closed at 18:00.
    const int iMinutes = pMatch->m_asWickets[0] < 0 ? kCloseOfPlayMinutes : (int)(pMatch->m_uClock >> 16);
    // The clock's upper 16 bits hold minutes since midnight: 785 gives hour 13, minute 5, shown as
    // "1:05 pm". Noon stays 12.
    const int iHour = iMinutes / 60;
    if (iHour >= kNoonHour)
        IgFormatInto(pszOut, uSize, "IgTimeOfDayText", "%d:%02d pm", iHour > kNoonHour ? iHour - kNoonHour : iHour,
                   iMinutes % 60);
    else
        IgFormatInto(pszOut, uSize, "IgTimeOfDayText", "%d:%02d am", iHour, iMinutes % 60);
}

void IgLeadText(char* pszOut, size_t uSize, const char* pszTeam, int n)
{
    IgFormatInto(pszOut, uSize, "IgLeadText", "%s lead by %d run%s", TextOrEmpty(pszTeam), n, IgPluralS(n));
}

// Chances of 1 and 2 are low, 3 to 8 medium, 9 and up high. The toss screen puts "R" before the
// returned word to name its rain icon, so rewording one also changes the texture asked for.
const char* IgRainChanceText(void)
{
    const int iChance = MatchGetRainChance();
    if (iChance < 1)
        return "none";
    if (iChance < 3)
        return "low";
    if (iChance < 9)
        return "medium";
    return "high";
}

S_IgSideSummary IgSideSummary(int iTeamId)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // Home runs, away wickets, away runs, home wickets: a side's runs and the other's wickets.
    const bool bAway = (uint32_t)iTeamId == pMatch->m_asTeam[1].m_iTeamId &&
                       (uint32_t)iTeamId != pMatch->m_asTeam[0].m_iTeamId;
    // The aggregates lie in pairs, 0 and 1 for the home side, 2 and 3 for the away side. An id
    // matching neither team gets the home pair.
    const int iFirst = bAway ? 2 : 0;
    return S_IgSideSummary{pMatch->m_auAggregate[iFirst], pMatch->m_auAggregate[iFirst + 1]};
}

float IgCurrentRunRate(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iOvers = TextsCompletedOvers(pMatch);
    // Until one over is complete the divisor is 1, so 7 runs in the first over show as 7.00.
    return (float)MatchGetInningsRuns(pMatch, MatchCurrentInnings(pMatch)) / (float)(iOvers > 0 ? iOvers : 1);
}

// Both buffers must hold uSize bytes, as the one size bounds each line.
void IgCurrentRunRateText(char* pszLine1, char* pszLine2, size_t uSize)
{
    IgFormatInto(pszLine1, uSize, "IgCurrentRunRateText", "current run");
    IgFormatInto(pszLine2, uSize, "IgCurrentRunRateText", "rate: %.2f", IgCurrentRunRate());
}

float IgRequiredRunRate(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    // A test match has a limit of -1, which makes this negative and the rate 0.
    const int iOversLeft = pMatch->m_sOversLimit - TextsCompletedOvers(pMatch);
    // No overs left (or no limit): nothing to divide by.
    if (iOversLeft <= 0)
        return 0.0f;
    const S_IgSideSummary sHome = IgSideSummary((int)pMatch->m_asTeam[0].m_iTeamId);
    const S_IgSideSummary sAway = IgSideSummary((int)pMatch->m_asTeam[1].m_iTeamId);
    // The added run turns a tie into a win: 50 behind with 10 overs left gives 51 / 10 = 5.1.
    return (float)(abs(sHome.iRuns - sAway.iRuns) + 1) / (float)iOversLeft;
}

void IgCurrentOversText(char* pszOut, size_t uSize)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    const CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    const int iBalls = pBowler != NULL ? (int)PlayerFieldGet(pBowler, matchfield::kBallsBowled) : 0;
    // The bowler's ball count gives the part over: 27 balls leave 3, so after 14 completed overs
    // the text is "14.3 overs".
    IgFormatInto(pszOut, uSize, "IgCurrentOversText", "%d.%d overs", TextsCompletedOvers(pMatch), iBalls % kTextsBallsPerOver);
}

int TestMatch(void)
{
    return MatchGetRecord()->m_sOversLimit == -1 ? 1 : 0;
}
