// Who has won: the winner of a series of fixtures, whether a human side has won the current
// competition (the tests that also set the profile's trophy bits), the success rate of a
// foreign tour, and the award of a fixture that ended without a winner. Everything reads
// the current competition (FeRoot's) and, for trophies, the current profile. Main thread
// only.
//
// IntlKnockoutHumanWon and FTourGetSuccessRate, which the unlocks read, are declared in
// lib/frontend/frontend.h.
#pragma once

struct GENERICMATCH;

// The winner by match wins of iCount consecutive fixtures between iTeam and one other side
// (the first fixture's first team, or its second when the first is iTeam); ties, draws and
// unplayed fixtures count for nobody. 70 when level, for iCount 0 or less, and for a NULL
// list (logged).
int GetSeriesWinner(const GENERICMATCH* pasFixtures, int iCount, int iTeam);

// 1 when a human side has won the current competition, 0 otherwise and for a competition
// of another type. The season tests set the trophy bits of the parts won (in the trophy
// word of the profile's current difficulty).
int WorldCupHumanWon(void);
int WorldSeriesHumanWon(void);
int TestSeriesHumanWon(void);
int EnglishCountyChampionshipHumanWon(void);
int EnglishCounty1DayHumanWon(void);
int EnglishCountyKnockoutHumanWon(void);
int EnglishSeasonChampionshipHumanWon(void);  // bit 6
int EnglishSeason1DayHumanWon(void);           // bit 7
int EnglishSeasonKnockoutHumanWon(void);       // bit 8
int EnglishSeasonHumanWon(void);               // bits 6, 8, 7 as each part is won
int AustralianStateShieldHumanWon(void);
int AustralianState1DayHumanWon(void);
int AustralianSeasonShieldHumanWon(void);      // bit 10
int AustralianSeason1DayHumanWon(void);        // bit 11
int AustralianSeasonHumanWon(void);            // bits 10, 11 as each is won

// The trophy bits the season tests set.
constexpr int kTrophyBitSeasonChampionship = 6;
constexpr int kTrophyBitSeasonLeague = 7;
constexpr int kTrophyBitSeasonKnockout = 8;
constexpr int kTrophyBitSeasonShield = 10;
constexpr int kTrophyBitSeasonOneDayCup = 11;

// A fixture that ended without a winner gets one: a match not played goes to the computer
// side (a coin decides between two human or two computer sides) and is marked awarded; a
// tied limited-overs knockout match goes to the coin's winner (flipped once a match, with a
// message). Nothing for NULL or any other result.
void TournamentAwardVictory(GENERICMATCH* psFixture);
// The match in the match record becomes the fixture's result: marked played, the innings
// aggregates as its runs and wickets, the match's winner (awarded as above when it has none),
// and a log line of the away and home runs. Nothing for NULL.
void TournamentRecordFixture(GENERICMATCH* psFixture);
// Only the first part of that: marked played, the aggregates, the match's winner as the
// match record gives it (a tie or a match not played stays so). Nothing for NULL.
void TournamentTakeMatchResult(GENERICMATCH* psFixture);

// ---------------------------------------------------------------------------------------
// After a match (update.cpp)

// The trophy record of the current profile's difficulty (a difficulty out of 0..2, from a
// damaged profile, counts as the nearest).
struct S_UserTrophies;
S_UserTrophies* TournamentCurrentTrophies(void);
// The days between the competition's next two fixtures, by their packed month and day: the
// difference within a month, the second day + 31 - the first for any later month, 1 for an
// earlier month or when either fixture is missing. The competition is not changed.
struct CRICKETTOURNAMENT;
int TournamentDaysToNextFixture(const CRICKETTOURNAMENT* psRecord);
// A new injury for a competition match: never for the rest of the tour outside the tours.
// Roll form: the kind in the low byte (0 none), the days out in the second.
int TournamentRollInjury(void);

// The competitions' result recorders, run by the after-match update: with bRecord 1 the
// match in the match record becomes the result of the competition's next fixture; with 0
// (a saved competition loaded) nothing is recorded. Each then shows the competition's screen
// (or, once, its end).
void IntlKnockoutUpdateAfterMatch(int bRecord);
void WorldCupUpdateAfterMatch(int bRecord);
void WorldSeriesUpdateAfterMatch(int bRecord);
void TestSeriesUpdateAfterMatch(int bRecord);
void EnglishSeasonUpdateAfterMatch(int bRecord);
void EnglishCountyKnockoutUpdateAfterMatch(int bRecord);
void AustralianSeasonUpdateAfterMatch(int bRecord);
void AustralianStateShieldUpdateAfterMatch(int bRecord);
void AustralianState1DayUpdateAfterMatch(int bRecord);
void FTourAustraliaLongUpdateAfterMatch(int bRecord);
void FTourAustraliaShortUpdateAfterMatch(int bRecord);
void FTourCaribbeanUpdateAfterMatch(int bRecord);
void FTourEnglandLongUpdateAfterMatch(int bRecord);
void FTourEnglandShortUpdateAfterMatch(int bRecord);
void FTourFullAshesAustraliaUpdateAfterMatch(int bRecord);
void FTourFullAshesEnglandUpdateAfterMatch(int bRecord);
void FTourODITourUpdateAfterMatch(int bRecord);
void FTourSouthAfricaUpdateAfterMatch(int bRecord);
void FTourSubContinentUpdateAfterMatch(int bRecord);
void FTourNzlAndZimUpdateAfterMatch(int bRecord);
