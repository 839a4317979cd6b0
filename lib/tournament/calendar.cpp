// The calendar texts of the set-ups (see calendar_local.h).
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/calendar_local.h"

namespace tournament_calendar {

namespace {

// Turns a calendar text into a flat list of fixtures and resolves the names and place tokens such
// a text uses. CalendarRead walks the text once through a Reader, choosing entry by entry between
// the date-first and the pairing-first form, and copies each finished fixture to the caller's
// array in text order. The Reader holds the position and a failure mark that stays set, so the
// first fault is the one logged and the whole read ends in -1. Team tokens are left as text for
// the caller to resolve with CalendarTeam or CalendarPlace, while grounds are looked up during the
// read.
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Room for 31 characters of a ground name and the terminator; a longer name is a fault, not cut
// short.
constexpr int kNameSize = 32;

// A cursor over the text. The methods that test or take a token skip blanks first, and a failing
// one returns false through Fail, so callers can chain them with || and stop at the first fault.
class Reader {
public:
    Reader(const char* pszText, const char* pszWho) : m_psz(pszText), m_pszStart(pszText), m_pszWho(pszWho) {}

    void SkipSpace()
    {
        while (*m_psz == ' ' || *m_psz == '\n')
            ++m_psz;
    }
    bool AtEnd()
    {
        SkipSpace();
        return *m_psz == '\0';
    }
    bool Take(char c)
    {
        SkipSpace();
        if (*m_psz != c)
            return false;
        ++m_psz;
        return true;
    }
    char Peek()
    {
        SkipSpace();
        return *m_psz;
    }
    bool Fail(const char* pszWhat)
    {
        // Later faults mostly follow from the first, so only that one is logged, with its
        // character offset from the start of the text.
        if (!m_bFailed)
            LogPrintf("(%s) : Calendar fault at %d : %s\n", m_pszWho, static_cast<int>(m_psz - m_pszStart), pszWhat);
        m_bFailed = true;
        return false;
    }
    bool Failed() const { return m_bFailed; }

    // A word of letters and digits.
    bool Word(char* pszOut, int iSize)
    {
        SkipSpace();
        int n = 0;
        while (isalnum(static_cast<unsigned char>(*m_psz))) {
            // One place is kept for the terminator: a team token with iSize 4 holds three
            // characters, and a fourth is a fault.
            if (n + 1 >= iSize)
                return Fail("word too long");
            pszOut[n++] = *m_psz++;
        }
        pszOut[n] = '\0';
        return n > 0 || Fail("a word expected");
    }

    // "18 Apr", with an optional length "4d" after it.
    bool Date(S_CalendarFixture* ps)
    {
        char szDay[4], szMonth[4];
        // The day needs a blank after it, since "18Apr" would be read as one word of five
        // characters and fail as too long.
        if (!Word(szDay, sizeof(szDay)) || !Word(szMonth, sizeof(szMonth)))
            return false;
        ps->iDay = atoi(szDay);
        if (ps->iDay < 1 || ps->iDay > 31)
            return Fail("day");
        ps->iMonth = -1;
        for (int m = 0; m < 12; ++m)
            if (strcmp(szMonth, kMonths[m]) == 0)
                ps->iMonth = m;
        if (ps->iMonth < 0)
            return Fail("month");
        const char* pszMark = m_psz;
        SkipSpace();
        // Just one digit, a 'd' and then no further letter or digit make a length, so in "22 Oct 7
        // v 8" the 7 is left for the pairing. The tests run left to right and stop at the
        // terminator.
        if (isdigit(static_cast<unsigned char>(m_psz[0])) && m_psz[1] == 'd' && !isalnum(static_cast<unsigned char>(m_psz[2]))) {
            ps->iDays = m_psz[0] - '0';
            m_psz += 2;
        } else {
            m_psz = pszMark;
        }
        return true;
    }

    // "MDX v ESX"
    bool Pairing(S_CalendarFixture* ps)
    {
        char szV[2];
        if (!Word(ps->szTeamA, kTokenSize) || !Word(szV, sizeof(szV)) || strcmp(szV, "v") != 0)
            return Fail("a pairing expected");
        return Word(ps->szTeamB, kTokenSize);
    }

    // An optional "(Ground name)".
    bool Venue(S_CalendarFixture* ps)
    {
        ps->iVenue = -1;
        if (!Take('('))
            return true;
        char szName[kNameSize];
        int n = 0;
        // Read character by character rather than with Word, because ground names may hold spaces,
        // as "Cape Town" does.
        while (*m_psz != ')' && *m_psz != '\0') {
            if (n + 1 >= kNameSize)
                return Fail("ground name too long");
            szName[n++] = *m_psz++;
        }
        szName[n] = '\0';
        if (!Take(')'))
            return Fail("')' expected");
        ps->iVenue = CalendarVenue(szName);
        return ps->iVenue >= 0 || Fail(szName);
    }

    // A date begins with a digit; a pairing with a letter or a place number followed by 'v'.
    bool DateAhead()
    {
        SkipSpace();
        const char* p = m_psz;
        while (isdigit(static_cast<unsigned char>(*p)))
            ++p;
        while (*p == ' ')
            ++p;
        // "18 Apr" passes by its capital and small letter after the digits, "7 v 8" fails at the
        // small v, and "SAF v WIN" fails for want of digits. Only spaces are skipped in between,
        // so a day and month split by a line break are not seen as a date.
        return p != m_psz && isupper(static_cast<unsigned char>(p[0])) && islower(static_cast<unsigned char>(p[1]));
    }

private:
    const char* m_psz;
    const char* m_pszStart;
    const char* m_pszWho;
    bool m_bFailed = false;
};

}  // namespace

// An empty text gives 0. After a fault the fixtures before it are already in psOut, so the caller
// must go by the result and not by the array.
int CalendarRead(const char* pszText, S_CalendarFixture* psOut, int iMax, const char* pszWho)
{
    if (pszText == NULL || psOut == NULL)
        return -1;
    Reader r(pszText, pszWho);
    int n = 0;
    auto Add = [&](const S_CalendarFixture& s) {
        if (n >= iMax)
            return r.Fail("too many fixtures");
        psOut[n++] = s;
        return true;
    };
    while (!r.AtEnd()) {
        S_CalendarFixture sHead = {};
        sHead.iVenue = -1;
        if (r.DateAhead()) {
            // A date, then its fixtures: "18 Apr: A v B, C v D" or "22 Oct 4d T v QLD".
            if (!r.Date(&sHead))
                break;
            r.Take(':');
            do {
                // Each fixture starts from a copy of the head, so the date and length apply to the
                // whole entry while a ground belongs to one fixture.
                S_CalendarFixture s = sHead;
                if (!r.Pairing(&s) || !r.Venue(&s) || !Add(s))
                    break;
            } while (r.Take(','));
        } else {
            // A pairing, then its dates: "SAF v WIN: 20 Nov (Johannesburg), 28 Nov (Cape Town)".
            if (!r.Pairing(&sHead) || !r.Take(':')) {
                r.Fail("':' expected");
                break;
            }
            do {
                // Here the copy carries the pairing, and a length written after one date does not
                // pass to the next.
                S_CalendarFixture s = sHead;
                if (!r.Date(&s) || !r.Venue(&s) || !Add(s))
                    break;
            } while (r.Take(','));
        }
        if (r.Failed())
            break;
        // The last entry may end with or without a ';'.
        if (!r.Take(';') && !r.AtEnd()) {
            r.Fail("';' expected");
            break;
        }
    }
    return r.Failed() ? -1 : n;
}

int CalendarTeam(const char* pszCode, const char* pszWho)
{
    const int iTeam = TeamFind(TeamCompareCode, pszCode);
    if (iTeam == kTeamNone)
        LogPrintf("(%s) : No team has the code %s\n", pszWho, pszCode != NULL ? pszCode : "(null)");
    return iTeam;
}

int CalendarVenue(const char* pszName)
{
    for (int i = 0; i < kStadiumCount; ++i) {
        // Header rows share the index range with the grounds and must not match as one.
        if (StadiumIsHeaderRow(i))
            continue;
        const char* const* ppszInfo = StadiumGetInfo(i);
        if (ppszInfo != NULL && strcmp(ppszInfo[STADIUM_NAME], pszName) == 0)
            return i;
    }
    return -1;
}

int CalendarPlace(const char* pszToken, char* pcGroup)
{
    const char* p = pszToken;
    if (isupper(static_cast<unsigned char>(*p))) {
        // The group is written before the number is checked: "MDX" stores 'M' and still gives -1,
        // so it counts only with a result of 0 or more. A token without a letter leaves it
        // untouched.
        if (pcGroup != nullptr)
            *pcGroup = *p;
        ++p;
    }
    if (!isdigit(static_cast<unsigned char>(*p)))
        return -1;
    int n = 0;
    for (; isdigit(static_cast<unsigned char>(*p)); ++p)
        n = n * 10 + (*p - '0');
    return *p == '\0' ? n : -1;
}

}  // namespace tournament_calendar
