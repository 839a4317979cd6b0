// The venue table: 82 constant rows of ten texts (62 grounds in ten regions, each region
// enclosed by two header rows), the pickers that competitions use to place fixtures and
// series, the home grounds of domestic teams, and the draws of pitch, sky and temperature
// for a match at a venue. The table is constant; the draws use the engine's twister.
#pragma once

#include <cstdint>

constexpr int kStadiumCount = 82;        // ids 0..81
constexpr int kStadiumPractice = 83;     // the practice nets; no row in the table
constexpr int kStadiumNone = -1;         // "no venue" in series lists and failed picks
constexpr int kStadiumSeriesMax = 6;     // entries of a series venue list

// Columns of a row.
enum E_StadiumText : int {
  STADIUM_NAME = 0,         // shown in lists and fixtures; also the venue's folder name
  STADIUM_DISPLAY_NAME,     // shown lower-cased in headings; the set-up screen searches it
  STADIUM_KEY,              // front-end model and picture key ("s_adelaide", "c_australia")
  STADIUM_LOCATION,
  STADIUM_ENDS,
  STADIUM_CAPACITY,
  STADIUM_FLOODLIGHTS,      // "Yes" or "No"
  STADIUM_ESTABLISHED,
  STADIUM_FIRST_TEST,       // "-" for none
  STADIUM_FIRST_ODI,        // "-" for none
  STADIUM_TEXT_COUNT
};

// Pitch kinds, skies and temperatures as the match set-up stores them.
constexpr int kPitchDamp = 0, kPitchGreen = 1, kPitchNormal = 2, kPitchHard = 3,
              kPitchDusty = 4, kPitchWet = 8, kPitchPractice = 10;
constexpr int kSkyClear = 1, kSkySunny = 2, kSkyOvercast = 3, kSkyGrey = 4, kSkyNight = 5;
constexpr int kTempHumid = 0, kTempHot = 1, kTempWarm = 2, kTempMild = 3, kTempCool = 4;

// The ten texts of a row (index with E_StadiumText); NULL for ids outside 0..81.
const char* const* StadiumGetInfo(int iId);
// 1 for the rows that open and close a region.
int StadiumIsHeaderRow(int iId);

// A random venue strictly between the bounds that is not a header row; kStadiumNone (and a
// log line) when the range holds no such venue.
int StadiumPickRandom(int iLow, int iHigh);
// A random candidate that is not among the first iUsedCount entries of piUsed; a candidate
// listed twice is twice as likely. kStadiumNone (and a log line) when none is free.
int StadiumPickUnused(const int* piCandidates, int iCount, const int* piUsed, int iUsedCount);
// The venues of a home series of iMatches matches (1..6) in piVenues[6]; entries without a
// venue hold kStadiumNone.
void StadiumPickSeriesVenues(int iHomeTeam, int iMatches, int* piVenues);
// The home ground of a domestic team; 1 (Adelaide) for every team without one.
int StadiumGetHomeOfTeam(int iTeamId);

int StadiumChoosePitch(int iId);
int StadiumChooseSky(int iId, int iDays);
int StadiumChooseTemperature(int iId);
