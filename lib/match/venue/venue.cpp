// The venue table, its pickers and the condition draws.
#include "lib/match/venue/venue.h"

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/system/log/log.h"

namespace {

// Rows that open and close a region carry the region's picture key and the column captions.
const char* const kStadiums[kStadiumCount][STADIUM_TEXT_COUNT] = {
    /*  0 */ {"", "", "c_australia", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /*  1 */ {"Adelaide", "Adelaide", "s_adelaide", "South Australia", "City End, Cathedral End", "30 000", "Yes", "1871", "1884", "1975"},
    /*  2 */ {"Brisbane", "Brisbane", "s_brisbane", "Queensland", "Vulture Street End, Stanley Street End", "42 000", "Yes", "1895", "1931", "1979"},
    /*  3 */ {"Cairns", "Cairns", "s_cairns", "Queensland", "Northern End, Southern End", "13 500", "Yes", "1950", "2003", "-"},
    /*  4 */ {"Canberra", "Canberra", "s_canberra", "Australian Capital Territory", "Northern End, Southern End", "15 000", "No", "1929", "-", "-"},
    /*  5 */ {"Docklands", "Docklands", "s_dockland", "Victoria", "Northern End, Southern End", "53 000", "Yes", "2000", "-", "2000"},
    /*  6 */ {"Hobart", "Hobart", "s_hobart", "Tasmania", "Church Street End, River End", "16 000", "No", "1914", "1989", "1985"},
    /*  7 */ {"Lilac Hill", "Lilac Hill", "s_lilachill", "Western Australia", "Northern End, Southern End", "5 000", "No", "1990", "-", "-"},
    /*  8 */ {"Melbourne", "Melbourne", "s_melbourne", "Victoria", "Members End, Great Southern Stand End", "100 000", "Yes", "1853", "1877", "1971"},
    /*  9 */ {"Perth", "Perth", "s_perth", "Western Australia", "Members End, Prindiville Stand End", "24 500", "Yes", "1890", "1970", "1980"},
    /* 10 */ {"Sydney", "Sydney", "s_sydney", "New South Wales", "Randwick End, Paddington End", "44 000", "Yes", "1848", "1882", "1979"},
    /* 11 */ {"", "", "c_australia", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 12 */ {"", "", "c_england", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 13 */ {"Birmingham", "Birmingham", "s_birmingham", "Warwickshire", "City End, Pavilion End", "21 000", "Yes", "1882", "1902", "1972"},
    /* 14 */ {"Bristol", "Bristol", "s_bristol", "Gloucestershire", "Ashley Down Road End, Pavilion End", "8 000", "No", "1889", "-", "1983"},
    /* 15 */ {"Canterbury", "Canterbury", "s_canterbury", "Kent", "Nackington Road End, Pavilion End", "15 000", "No", "1847", "-", "1999"},
    /* 16 */ {"Cardiff", "Cardiff", "s_cardiff", "Glamorgan", "River Taff End, Cathedral Road End", "16 000", "Yes", "1967", "-", "1999"},
    /* 17 */ {"Chelmsford", "Chelmsford", "s_chelmsford", "Essex", "River End, Hayes Close End", "6 500", "No", "1925", "-", "1983"},
    /* 18 */ {"Chester le Street", "Chester le Street", "s_chester", "Durham", "Finchale End, Lumley End", "15 000", "No", "1995", "2003", "1999"},
    /* 19 */ {"Derby", "Derby", "s_derby", "Derbyshire", "Racecourse End, Grandstand End", "9 500", "No", "1871", "-", "1983"},
    /* 20 */ {"Hove", "Hove", "s_hove", "Sussex", "Cromwell Road End, Sea End", "6 000", "Yes", "1872", "-", "1999"},
    /* 21 */ {"Leeds", "Leeds", "s_leeds", "Yorkshire", "Kirkstall Lane End, Football Stand End", "17 000", "No", "1890", "1899", "1973"},
    /* 22 */ {"Leicester", "Leicester", "s_leicester", "Leicestershire", "Bennett End, Pavilion End", "12 000", "No", "1878", "-", "1983"},
    /* 23 */ {"Lord's", "Lord's", "s_lords", "Middlesex", "Pavilion End, Nursery End", "30 000", "No", "1814", "1884", "1972"},
    /* 24 */ {"Manchester", "Manchester", "s_manchester", "Lancashire", "Stretford End, Pavilion End", "22 000", "No", "1857", "1884", "1972"},
    /* 25 */ {"Northampton", "Northampton", "s_northampton", "Northamptonshire", "Wantage Road End, Abington Avenue End", "6 500", "No", "1886", "-", "1999"},
    /* 26 */ {"Nottingham", "Nottingham", "s_nottingham", "Nottinghamshire", "Radcliffe Road End, Pavilion End", "15 000", "No", "1841", "1899", "1974"},
    /* 27 */ {"Southampton", "Southampton", "s_southampton", "Hampshire", "Northern End, Pavilion End", "15 000", "No", "2001", "-", "2003"},
    /* 28 */ {"Taunton", "Taunton", "s_taunton", "Somerset", "River End, Old Pavilion End", "6 500", "No", "1882", "-", "1983"},
    /* 29 */ {"The Oval", "The Oval", "s_oval", "Surrey", "Vauxhall End, Pavilion End", "23 000", "Yes", "1845", "1880", "1973"},
    /* 30 */ {"Worcester", "Worcester", "s_worcester", "Worcestershire", "Diglis End, New Road End", "5 000", "No", "1896", "-", "1983"},
    /* 31 */ {"", "", "c_england", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 32 */ {"", "", "c_india", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 33 */ {"Bangalore", "Bangalore", "s_bangalore", "Karnataka", "BEML End, Pavilion End", "55 000", "Yes", "1969", "1974", "1982"},
    /* 34 */ {"Mumbai", "Mumbai", "s_bombay", "Maharashtra", "Garware Pavilion End, Tata End", "45 000", "Yes", "1974", "1975", "1987"},
    /* 35 */ {"Kolkata", "Kolkata", "s_calcutta", "West Bengal", "High Court End, Pavilion End", "90 000", "Yes", "1864", "1934", "1987"},
    /* 36 */ {"New Delhi", "New Delhi", "s_delhi", "Delhi", "Pavilion End, Stadium End", "48 000", "No", "1883", "1948", "1982"},
    /* 37 */ {"Chennai", "Chennai", "s_madras", "Tamil Nadu", "Anna Pavilion End, Pattabhiraman Gate End", "50 000", "Yes", "1916", "1934", "1987"},
    /* 38 */ {"Pune", "Pune", "s_pune", "Maharashtra", "Pavilion End, Northern End", "25 000", "No", "1969", "-", "1984"},
    /* 39 */ {"", "", "c_india", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 40 */ {"", "", "c_misc", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 41 */ {"Dhaka", "Dhaka", "s_dhaka", "Bangladesh", "Northern End, Southern End", "36 000", "Yes", "1954", "1955", "1986"},
    /* 42 */ {"Sharjah", "Sharjah", "s_sharjah", "United Arab Emirates", "Pavilion End, Sharjah Club End", "27 000", "Yes", "1982", "2002", "1984"},
    /* 43 */ {"Space Station", "Space Station", "s_spacestn", "The Moon", "Earth End, Far Side End", "500", "Yes", "2050", "-", "-"},
    /* 44 */ {"", "", "c_misc", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 45 */ {"", "", "c_newzealand", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 46 */ {"Auckland", "Auckland", "s_auckland", "Auckland", "Northern End, Southern End", "40 000", "Yes", "1900", "1930", "1976"},
    /* 47 */ {"Christchurch", "Christchurch", "s_christchurch", "Canterbury", "Port Hills End, Hagley Park End", "36 000", "Yes", "1880", "1930", "1973"},
    /* 48 */ {"Dunedin", "Dunedin", "s_dunedin", "Otago", "Southern End, Northern End", "15 000", "Yes", "1883", "1955", "1974"},
    /* 49 */ {"Wellington", "Wellington", "s_wellington", "Wellington", "Northern End, Vance Stand End", "11 600", "No", "1868", "1930", "1975"},
    /* 50 */ {"North Wellington", "North Wellington", "s_norwel", "Wellington", "Northern End, Southern End", "34 500", "Yes", "1999", "-", "2000"},
    /* 51 */ {"", "", "c_newzealand", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 52 */ {"", "", "c_pakistan", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 53 */ {"Faisalabad", "Faisalabad", "s_faisalabad", "Punjab", "Pavilion End, Company Bagh End", "25 000", "No", "1978", "1978", "1984"},
    /* 54 */ {"Gujranwala", "Gujranwala", "s_gujranwala", "Punjab", "Northern End, Southern End", "20 000", "No", "1960", "-", "1982"},
    /* 55 */ {"Karachi", "Karachi", "s_karachi", "Sindh", "Pavilion End, University End", "34 000", "Yes", "1955", "1955", "1980"},
    /* 56 */ {"Lahore", "Lahore", "s_lahore", "Punjab", "Pavilion End, College End", "60 000", "Yes", "1959", "1959", "1978"},
    /* 57 */ {"Peshawar", "Peshawar", "s_peshawar", "North-West Frontier", "Northern End, Southern End", "20 000", "No", "1984", "2003", "1984"},
    /* 58 */ {"Rawalpindi", "Rawalpindi", "s_rawalpindi", "Punjab", "Pavilion End, Pindi Club End", "15 000", "Yes", "1992", "1993", "1992"},
    /* 59 */ {"", "", "c_pakistan", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 60 */ {"", "", "c_southafrica", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 61 */ {"Cape Town", "Cape Town", "s_capetown", "Western Cape", "Kelvin Grove End, Wynberg End", "25 000", "Yes", "1888", "1889", "1992"},
    /* 62 */ {"Centurion", "Centurion", "s_centurion", "Gauteng", "Hennops River End, Pavilion End", "20 000", "Yes", "1986", "1995", "1992"},
    /* 63 */ {"East London", "East London", "s_eastlondon", "Eastern Cape", "Northern End, Southern End", "16 000", "Yes", "1887", "2002", "1992"},
    /* 64 */ {"Johannesburg", "Johannesburg", "s_johannesburg", "Gauteng", "Golf Course End, Corlett Drive End", "30 000", "Yes", "1956", "1956", "1992"},
    /* 65 */ {"Port Elizabeth", "Port Elizabeth", "s_portelizabeth", "Eastern Cape", "Duck Pond End, Park Drive End", "19 000", "Yes", "1882", "1889", "1992"},
    /* 66 */ {"", "", "c_southafrica", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 67 */ {"", "", "c_srilanka", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 68 */ {"Colombo", "Colombo", "s_colombo", "Western Province", "Pavilion End, Scoreboard End", "15 000", "No", "1899", "1984", "1982"},
    /* 69 */ {"Galle", "Galle", "s_galle", "Southern Province", "Pavilion End, Fort End", "10 000", "No", "1876", "1998", "-"},
    /* 70 */ {"Kandy", "Kandy", "s_kandy", "Central Province", "Pavilion End, Hill End", "10 000", "No", "1982", "1983", "1986"},
    /* 71 */ {"", "", "c_srilanka", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 72 */ {"", "", "c_westindies", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 73 */ {"Saint John's", "Saint John's", "s_antigua", "Antigua", "Pavilion End, Factory Road End", "12 000", "No", "1890", "1981", "1978"},
    /* 74 */ {"Bridgetown", "Bridgetown", "s_barbados", "Barbados", "Pavilion End, Kensington Stand End", "15 000", "No", "1871", "1930", "1985"},
    /* 75 */ {"Georgetown", "Georgetown", "s_georgetown", "Guyana", "Pavilion End, Regent Street End", "15 000", "No", "1885", "1930", "1985"},
    /* 76 */ {"Kingston", "Kingston", "s_jamaica", "Jamaica", "Blue Mountains End, Headley Stand End", "20 000", "No", "1880", "1930", "1984"},
    /* 77 */ {"Port of Spain", "Port of Spain", "s_trinidad", "Trinidad", "Pavilion End, Media Centre End", "25 000", "No", "1896", "1930", "1983"},
    /* 78 */ {"", "", "c_westindies", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 79 */ {"", "", "c_zimbabwe", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
    /* 80 */ {"Harare", "Harare", "s_harare", "Zimbabwe", "Pavilion End, Castle Corner End", "10 000", "No", "1900", "1992", "1983"},
    /* 81 */ {"", "", "c_zimbabwe", "location", "end names", "capacity", "floodlights", "established", "first test", "first odi"},
};

// r mod n on the engine's twister, as an unsigned value.
uint32_t Draw(uint32_t uRange) { return RpRandomMT() % uRange; }

int InRange(int iId, int iLow, int iHigh) { return iId >= iLow && iId <= iHigh; }

// --- Pitch -------------------------------------------------------------------------------
// Thresholds (p4, p3, p2, p1) on a draw of 0..9: dusty below p4, hard below p3, normal below
// p2, green below p1, else damp.
struct PITCHBAND {
  uint8_t aucThreshold[4];
};

constexpr PITCHBAND kPitchDefault = {{2, 4, 6, 8}};

PITCHBAND PitchBand(int iId) {
  switch (iId) {
    case 1: return {{0, 5, 9, 10}};
    case 2: return {{0, 6, 10, 10}};
    case 3: return {{1, 2, 5, 8}};
    case 4: case 7: return {{0, 4, 8, 10}};
    case 6: return {{0, 2, 7, 9}};
    case 8: return {{0, 2, 7, 10}};
    case 9: return {{0, 7, 10, 10}};
    case 10: return {{3, 4, 8, 10}};
    case 13: return {{0, 2, 7, 8}};
    case 14: case 15: case 16: case 17: case 19: case 20: case 22: case 25: case 27: case 28:
    case 30:
      return {{0, 3, 6, 9}};
    case 18: case 24: case 26: return {{0, 2, 6, 8}};
    case 21: return {{0, 1, 3, 8}};
    case 23: return {{0, 3, 7, 8}};
    case 29: return {{0, 6, 9, 9}};
    case 33: case 36: case 38: case 69: return {{3, 8, 10, 10}};
    case 34: case 75: return {{2, 7, 10, 10}};
    case 35: case 37: return {{5, 8, 10, 10}};
    case 41: case 53: case 54: case 55: case 56: case 57: case 58: return {{4, 9, 10, 10}};
    case 46: case 47: return {{1, 3, 7, 9}};
    case 48: return {{0, 1, 5, 8}};
    case 49: return {{1, 4, 8, 9}};
    case 50: return {{0, 2, 6, 9}};
    case 61: return {{1, 2, 7, 8}};
    case 62: case 64: case 74: return {{2, 6, 9, 10}};
    case 63: return {{0, 1, 6, 9}};
    case 65: return {{1, 2, 7, 9}};
    case 68: return {{3, 7, 10, 10}};
    case 70: return {{3, 6, 10, 10}};
    case 73: return {{1, 7, 10, 10}};
    case 76: return {{2, 5, 9, 10}};
    case 77: return {{1, 6, 9, 10}};
    case 80: return {{1, 4, 7, 9}};
    default: return kPitchDefault;
  }
}

// --- Series venues -------------------------------------------------------------------------
constexpr int kFree = kStadiumNone;  // an entry left for the draw
constexpr int kEnglandOddDraw = -2;  // Nottingham on an odd draw, else Manchester

struct SERIESPLAN {
  int iHomeTeam;
  int aaiFixed[kStadiumSeriesMax][kStadiumSeriesMax];  // by number of matches 1..6
  int aiCandidates[8];
  int iCandidateCount;
};

const SERIESPLAN kSeriesPlans[] = {
    {TEAM_AUSTRALIA,
     {{3, kFree, kFree, kFree, kFree, kFree},
      {3, kFree, kFree, kFree, kFree, kFree},
      {kFree, 8, kFree, kFree, kFree, kFree},
      {kFree, 8, kFree, kFree, kFree, kFree},
      {2, 1, 9, 8, 10, kFree},
      {2, 1, 9, 6, 8, 10}},
     {1, 2, 6, 8, 9, 10},
     6},
    {TEAM_BANGLADESH,
     {{41, 41, 41, 41, 41, 41},
      {41, 41, 41, 41, 41, 41},
      {41, 41, 41, 41, 41, 41},
      {41, 41, 41, 41, 41, 41},
      {41, 41, 41, 41, 41, 41},
      {41, 41, 41, 41, 41, 41}},
     {},
     0},
    {TEAM_ENGLAND,
     {{23, kFree, kFree, kFree, kFree, kFree},
      {23, kFree, kFree, kFree, kFree, kFree},
      {kFree, 23, kFree, kFree, kFree, kFree},
      {kFree, 23, kFree, kFree, kFree, kFree},
      {23, 18, kEnglandOddDraw, 13, 29, kFree},
      {26, 23, 21, 13, 24, 29}},
     {23, 29, 21, 24, 13, 18},
     6},
    {TEAM_INDIA,
     {{kFree, kFree, kFree, kFree, kFree, kFree},
      {kFree, kFree, kFree, kFree, kFree, kFree},
      {34, 37, 35, kFree, kFree, kFree},
      {kFree, kFree, kFree, kFree, kFree, kFree},
      {kFree, kFree, kFree, kFree, kFree, kFree},
      {34, 35, 37, 36, 33, 38}},
     {33, 34, 35, 36, 37, 38},
     6},
    {TEAM_NEW_ZEALAND,
     {{49, kFree, kFree, kFree, kFree, kFree},
      {49, 48, kFree, kFree, kFree, kFree},
      {46, 49, 47, kFree, kFree, kFree},
      {48, 46, 49, 47, kFree, kFree},
      {48, 46, 49, 47, 50, kFree},
      {48, 46, 49, 47, 46, 48}},
     {},
     0},
    {TEAM_PAKISTAN,
     {{kFree, kFree, kFree, kFree, kFree, kFree},
      {55, 56, kFree, kFree, kFree, kFree},
      {kFree, 55, 56, kFree, kFree, kFree},
      {kFree, 56, 55, kFree, kFree, kFree},
      {58, 55, 56, 57, kFree, kFree},
      {54, 55, 53, 56, 57, 58}},
     {53, 54, 55, 56, 57, 58},
     6},
    {TEAM_SOUTH_AFRICA,
     {{kFree, kFree, kFree, kFree, kFree, kFree},
      {kFree, kFree, kFree, kFree, kFree, kFree},
      {64, 61, 62, kFree, kFree, kFree},
      {64, 61, 62, kFree, kFree, kFree},
      {64, kFree, 61, 62, kFree, kFree},
      {64, 62, 64, 61, 62, 65}},
     {64, 62, 62, 63, 64, 65, 61},
     7},
    {TEAM_SRI_LANKA,
     {{68, kFree, kFree, kFree, kFree, kFree},
      {68, 70, kFree, kFree, kFree, kFree},
      {68, 70, 69, kFree, kFree, kFree},
      {68, 70, 69, 68, kFree, kFree},
      {68, 70, 69, 68, 70, kFree},
      {68, 70, 69, 68, 70, 69}},
     {},
     0},
    {TEAM_WEST_INDIES,
     {{kFree, kFree, kFree, kFree, kFree, kFree},
      {kFree, 76, kFree, kFree, kFree, kFree},
      {kFree, 77, 74, kFree, kFree, kFree},
      {kFree, 77, 74, 73, kFree, kFree},
      {kFree, 77, 74, 73, kFree, kFree},
      {75, 77, 74, 73, 76, 77}},
     {73, 74, 75, 76, 77},
     5},
    {TEAM_ZIMBABWE,
     {{80, kFree, kFree, kFree, kFree, kFree},
      {80, 80, kFree, kFree, kFree, kFree},
      {80, 80, 80, kFree, kFree, kFree},
      {80, 80, 80, 80, kFree, kFree},
      {80, 80, 80, 80, 80, kFree},
      {80, 80, 80, 80, 80, 80}},
     {},
     0},
};

const SERIESPLAN* FindSeriesPlan(int iHomeTeam) {
  for (const SERIESPLAN& sPlan : kSeriesPlans) {
    if (sPlan.iHomeTeam == iHomeTeam) return &sPlan;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Table
// ---------------------------------------------------------------------------------------

const char* const* StadiumGetInfo(int iId) {
  if (iId < 0 || iId >= kStadiumCount) return nullptr;
  return kStadiums[iId];
}

int StadiumIsHeaderRow(int iId) {
  switch (iId) {
    case 0: case 11: case 12: case 31: case 32: case 39: case 40: case 44: case 45: case 51:
    case 52: case 59: case 60: case 66: case 67: case 71: case 72: case 78: case 79: case 81:
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------
// Pickers
// ---------------------------------------------------------------------------------------

int StadiumPickRandom(int iLow, int iHigh) {
  // Refuse a range with nothing to draw, rather than draw for ever.
  int bAny = 0;
  for (int i = iLow + 1; i < iHigh && !bAny; ++i) bAny = !StadiumIsHeaderRow(i);
  if (!bAny) {
    LogPrintf("Error : (StadiumPickRandom) : no venue between %d and %d\n", iLow, iHigh);
    return kStadiumNone;
  }
  const uint32_t uRange = static_cast<uint32_t>(iHigh - iLow - 1);
  for (;;) {
    const int iId = iLow + static_cast<int>(Draw(uRange)) + 1;
    if (!StadiumIsHeaderRow(iId)) return iId;
  }
}

int StadiumPickUnused(const int* piCandidates, int iCount, const int* piUsed, int iUsedCount) {
  if (!piCandidates || iCount <= 0) {
    LogPrintf("Error : (StadiumPickUnused) : no candidates\n");
    return kStadiumNone;
  }
  if (!piUsed) iUsedCount = 0;
  auto bIsUsed = [&](int iVenue) {
    for (int k = 0; k < iUsedCount; ++k) {
      if (piUsed[k] == iVenue) return true;
    }
    return false;
  };
  int bAnyFree = 0;
  for (int i = 0; i < iCount && !bAnyFree; ++i) bAnyFree = !bIsUsed(piCandidates[i]);
  if (!bAnyFree) {
    LogPrintf("Error : (StadiumPickUnused) : every candidate is already used\n");
    return kStadiumNone;
  }
  for (;;) {
    const int iVenue = piCandidates[Draw(static_cast<uint32_t>(iCount))];
    if (!bIsUsed(iVenue)) return iVenue;
  }
}

void StadiumPickSeriesVenues(int iHomeTeam, int iMatches, int* piVenues) {
  if (!piVenues) return;
  for (int i = 0; i < kStadiumSeriesMax; ++i) piVenues[i] = kStadiumNone;
  const SERIESPLAN* pPlan = FindSeriesPlan(iHomeTeam);
  if (!pPlan) {
    LogPrintf("Error : (StadiumPickSeriesVenues) : team %d has no home series venues\n",
              iHomeTeam);
    return;
  }
  if (iMatches < 1 || iMatches > kStadiumSeriesMax) {
    // Only a side that plays every match at one ground has venues for any length.
    if (iHomeTeam == TEAM_BANGLADESH) {
      for (int i = 0; i < kStadiumSeriesMax; ++i) piVenues[i] = pPlan->aaiFixed[0][i];
    }
    return;
  }
  const int* piFixed = pPlan->aaiFixed[iMatches - 1];
  for (int i = 0; i < kStadiumSeriesMax; ++i) {
    piVenues[i] = piFixed[i] == kEnglandOddDraw ? ((RpRandomMT() & 1u) ? 26 : 24)
                                                : piFixed[i];
  }
  if (pPlan->iCandidateCount == 0) return;
  for (int i = 0; i < iMatches; ++i) {
    if (piVenues[i] == kStadiumNone) {
      piVenues[i] = StadiumPickUnused(pPlan->aiCandidates, pPlan->iCandidateCount, piVenues,
                                      kStadiumSeriesMax);
    }
  }
}

int StadiumGetHomeOfTeam(int iTeamId) {
  switch (iTeamId) {
    case 5: return 19;
    case 6: return 18;
    case 8: return 17;
    case 10: return 16;
    case 11: return 14;
    case 12: return 27;
    case 14: return 15;
    case 16: return 24;
    case 17: return 22;
    case 18: return 23;
    case 22: return 10;
    case 24: return 25;
    case 26: return 26;
    case 28: return 2;
    case 29: return 28;
    case 33: return 29;
    case 34: return 20;
    case 35: return 6;
    case 37: return 8;
    case 38: return 13;
    case 40: return 9;
    case 41: return 30;
    case 42: return 21;
    default: return 1;
  }
}

// ---------------------------------------------------------------------------------------
// Conditions
// ---------------------------------------------------------------------------------------

int StadiumChoosePitch(int iId) {
  if (iId == kStadiumPractice) return kPitchPractice;
  const PITCHBAND sBand = PitchBand(iId);
  const uint32_t uDraw = Draw(10);
  int iPitch;
  if (uDraw < sBand.aucThreshold[0]) {
    iPitch = kPitchDusty;
  } else if (uDraw < sBand.aucThreshold[1]) {
    iPitch = kPitchHard;
  } else if (uDraw < sBand.aucThreshold[2]) {
    iPitch = kPitchNormal;
  } else if (uDraw < sBand.aucThreshold[3]) {
    iPitch = kPitchGreen;
  } else {
    iPitch = kPitchDamp;
  }
  // A damp pitch in Australia or the West Indies means one that has taken rain.
  if (iPitch == kPitchDamp && (InRange(iId, 1, 10) || InRange(iId, 73, 77))) iPitch = kPitchWet;
  return iPitch;
}

static int IsFloodlit(int iId) {
  const char* const* ppszRow = StadiumGetInfo(iId);
  if (!ppszRow) return 0;
  const char* pszLights = ppszRow[STADIUM_FLOODLIGHTS];
  auto Lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return Lower(pszLights[0]) == 'y' && Lower(pszLights[1]) == 'e' && Lower(pszLights[2]) == 's' &&
         pszLights[3] == 0;
}

int StadiumChooseSky(int iId, int iDays) {
  if (IsFloodlit(iId) && MatchSetupGetOvers() < 45) {
    if (Draw(100) < 8) return kSkyNight;
    if (iDays == 1 && iId != 43) return kSkyNight;
  }
  if (iId == 5) return kSkyNight;  // the covered ground is always under lights

  int iSunny, iOvercast;
  if (InRange(iId, 13, 30) || InRange(iId, 46, 50)) {
    iSunny = 6, iOvercast = 8;
  } else if (InRange(iId, 73, 77)) {
    iSunny = 5, iOvercast = 9;
  } else if (InRange(iId, 1, 10) || InRange(iId, 33, 38) || InRange(iId, 41, 43) ||
             InRange(iId, 53, 58) || InRange(iId, 61, 65) || InRange(iId, 68, 70) || iId == 80) {
    iSunny = 8, iOvercast = 10;
  } else {
    return kSkyClear;
  }
  const uint32_t uDraw = Draw(10);
  if (static_cast<int>(uDraw) < iSunny) return kSkySunny;
  if (static_cast<int>(uDraw) < iOvercast) return kSkyOvercast;
  return kSkyGrey;
}

int StadiumChooseTemperature(int iId) {
  int aiT[4];
  auto Set = [&aiT](int a, int b, int c, int d) { aiT[0] = a, aiT[1] = b, aiT[2] = c, aiT[3] = d; };
  if (InRange(iId, 1, 10)) {
    Set(2, 6, 10, 10);
  } else if (InRange(iId, 13, 30) || InRange(iId, 46, 50)) {
    Set(0, 1, 3, 7);
  } else if (InRange(iId, 33, 38) || InRange(iId, 41, 43) || InRange(iId, 53, 58) ||
             InRange(iId, 68, 70)) {
    Set(5, 7, 10, 10);
  } else if (InRange(iId, 61, 65) || iId == 80) {
    Set(1, 5, 8, 10);
  } else if (InRange(iId, 73, 77)) {
    Set(4, 7, 10, 10);
  } else {
    return kTempWarm;
  }
  const int iDraw = static_cast<int>(Draw(10));
  for (int i = 0; i < 4; ++i) {
    if (iDraw < aiT[i]) return i;
  }
  return kTempCool;
}
