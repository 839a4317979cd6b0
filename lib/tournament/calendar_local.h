// Calendars of the set-ups, written as text in the order the fixtures go into their lists,
// with teams and grounds by name, and read when a competition is set up:
//
//   "18 Apr: MDX v ESX, WAR v NOT; 23 Apr: LEI v KNT"      fixtures by date
//   "SAF v WIN: 20 Nov (Johannesburg), 28 Nov (Cape Town)"  a series: one pairing, its dates
//   "22 Oct 4d: T v QLD (Cairns); 26 Oct 1d: T v QLD"        a length in days, a ground
//
// Entries are separated by ';', the fixtures of an entry by ','. A team is a token of up to
// three letters or digits: a team table code, or a place the set-up fills ("T", "A1", "7").
// A ground in brackets is a name of the venue table. The texts are the set-ups' own
// constants; a reader fault is a fault of the text, logged and answered with -1, which the
// tests of every set-up rule out.
#pragma once

#include "lib/tournament/tournament.h"

namespace tournament_calendar {

constexpr int kTokenSize = 4;   // three characters and the terminator

struct S_CalendarFixture {
    int iDay, iMonth;              // month 0 = January
    int iDays;                     // the length written after the date; 0 when none
    int iVenue;                    // the ground in brackets; -1 when none
    char szTeamA[kTokenSize];      // visiting side
    char szTeamB[kTokenSize];      // home side
};

// Reads the text into psOut (at most iMax fixtures): the number read, or -1 at the first
// fault (logged, naming pszWho).
int CalendarRead(const char* pszText, S_CalendarFixture* psOut, int iMax, const char* pszWho);

// The team with that code in the team table, case-insensitively; kTeamNone (logged, naming
// pszWho) when none has it.
int CalendarTeam(const char* pszCode, const char* pszWho);
// The id of the ground with that name in the venue table; -1 when none has it.
int CalendarVenue(const char* pszName);

// The number a place token names ("7" gives 7, "A1" gives 1 with cGroup 'A'); -1 when the
// token is no place.
int CalendarPlace(const char* pszToken, char* pcGroup = nullptr);

}  // namespace tournament_calendar
