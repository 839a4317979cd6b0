// The venue table's pickers and the condition draws (the rows are in stadium_table.cpp).
#include "lib/match/venue/venue.h"

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/system/log/log.h"

namespace {

// r mod n on the engine's twister, as an unsigned value.
uint32_t Draw(uint32_t uRange) { return RpRandomMT() % uRange; }

// Both ends count, so InRange(10, 1, 10) is 1. The region tests below rely on this to take in a
// region's first and last ground.
int InRange(int iId, int iLow, int iHigh) { return iId >= iLow && iId <= iHigh; }

// --- Pitch -------------------------------------------------------------------------------
// Thresholds (p4, p3, p2, p1) on a draw of 0..9: dusty below p4, hard below p3, normal below
// p2, green below p1, else damp.
struct PITCHBAND {
  // The values are cumulative and must not fall from left to right. A kind's chance in tenths is
  // the gap from the threshold before it, so equal neighbours rule a kind out and a last value of
  // 10 rules out damp.
  uint8_t aucThreshold[4];
};

// Steps of two with two left over give each of the five kinds 2 chances in 10.
constexpr PITCHBAND kPitchDefault = {{2, 4, 6, 8}};

// For example, id 33 yields {3, 8, 10, 10}: dusty 3 in 10, hard 5, normal 2, green and damp never.
// An id without a case gets the even default, so no id is refused.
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
// Must differ from kFree and from the real ids. It is replaced while the fixed list is copied, so
// callers do not see it.
constexpr int kEnglandOddDraw = -2;  // Nottingham on an odd draw, else Manchester

// One side's home programme: fixed grounds by series length, plus a pool from which the open
// entries are drawn.
struct SERIESPLAN {
  int iHomeTeam;
  // The row is the series length minus one and the column is the match order. A kFree inside the
  // played matches is drawn from the candidates; one beyond them stays empty.
  int aaiFixed[kStadiumSeriesMax][kStadiumSeriesMax];  // by number of matches 1..6
  // Unused places are zero, which is a header row's id, so draws must stay within iCandidateCount.
  // Listing a ground twice, as South Africa does with 62, doubles its weight.
  int aiCandidates[8];
  // 0 switches the drawing off. The plans with 0 here name a ground for each match of every
  // length, so nothing is left open.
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

// Returns a pointer into the constant table, or NULL for a side without a plan, which the caller
// must test.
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

int StadiumIsHeaderRow(int iId) {
  // A closing row is followed directly by the next region's opening row, hence the pairs such as
  // 11 and 12; only 0 and 81 stand alone. Ids outside the table also return 0, so callers must
  // bound them first.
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
  // The drawing loop below ends only on a ground, so one must exist. Bounds such as 10 and 13
  // enclose only headers and are refused; bounds with nothing between them are refused too, which
  // keeps a range of 0 away from the modulo in Draw.
  for (int i = iLow + 1; i < iHigh && !bAny; ++i) bAny = !StadiumIsHeaderRow(i);
  if (!bAny) {
    LogPrintf("Error : (StadiumPickRandom) : no venue between %d and %d\n", iLow, iHigh);
    return kStadiumNone;
  }
  // Counts the ids strictly between the bounds: 0 and 11 give 10, so the draw of 0..9 becomes ids
  // 1..10.
  const uint32_t uRange = static_cast<uint32_t>(iHigh - iLow - 1);
  // Header rows are thrown back and drawn again rather than stepped over, so a ground next to a
  // header is no likelier than the others.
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
  // Without a list nothing counts as used, whatever count was passed.
  if (!piUsed) iUsedCount = 0;
  auto bIsUsed = [&](int iVenue) {
    for (int k = 0; k < iUsedCount; ++k) {
      if (piUsed[k] == iVenue) return true;
    }
    return false;
  };
  int bAnyFree = 0;
  // Proves that a free candidate exists before the loop below, which would otherwise never end.
  for (int i = 0; i < iCount && !bAnyFree; ++i) bAnyFree = !bIsUsed(piCandidates[i]);
  if (!bAnyFree) {
    LogPrintf("Error : (StadiumPickUnused) : every candidate is already used\n");
    return kStadiumNone;
  }
  for (;;) {
    // Draws a position in the list, not an id, which is what gives repeated candidates their extra
    // weight.
    const int iVenue = piCandidates[Draw(static_cast<uint32_t>(iCount))];
    if (!bIsUsed(iVenue)) return iVenue;
  }
}

void StadiumPickSeriesVenues(int iHomeTeam, int iMatches, int* piVenues) {
  if (!piVenues) return;
  // Done before the checks, so the early returns below leave a defined list of six empty entries.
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
      // Row 0 will do for any length, because the six rows of this plan are identical.
      for (int i = 0; i < kStadiumSeriesMax; ++i) piVenues[i] = pPlan->aaiFixed[0][i];
    }
    return;
  }
  const int* piFixed = pPlan->aaiFixed[iMatches - 1];
  for (int i = 0; i < kStadiumSeriesMax; ++i) {
    // The low bit of the draw decides: 26 when odd, 24 when even. Only England's five-match row
    // holds the marker, so other series use up no draw here.
    piVenues[i] = piFixed[i] == kEnglandOddDraw ? ((RpRandomMT() & 1u) ? 26 : 24)
                                                : piFixed[i];
  }
  if (pPlan->iCandidateCount == 0) return;
  // The whole list is passed as used, so a draw avoids both the earlier picks and the fixed
  // grounds still to come. A four-match South African series starts 64, 61, 62, which leaves 63 or
  // 65 for the last match.
  for (int i = 0; i < iMatches; ++i) {
    if (piVenues[i] == kStadiumNone) {
      piVenues[i] = StadiumPickUnused(pPlan->aiCandidates, pPlan->iCandidateCount, piVenues,
                                      kStadiumSeriesMax);
    }
  }
}

// The ids returned by the cases all differ and none is 1, so a result of 1 comes from the default.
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
  // The nets have no band, so they return before a draw is used up.
  if (iId == kStadiumPractice) return kPitchPractice;
  const PITCHBAND sBand = PitchBand(iId);
  // One draw is tested against the rising thresholds. At id 61, {1, 2, 7, 8} makes 0 dusty, 1
  // hard, 2..6 normal, 7 green and 8 or 9 damp.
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
    // Reached only where the last threshold is below 10. Within the two ranges tested next, that
    // holds for ids 3, 5 and 6 alone.
    iPitch = kPitchDamp;
  }
  // A damp pitch in Australia or the West Indies means one that has taken rain.
  if (iPitch == kPitchDamp && (InRange(iId, 1, 10) || InRange(iId, 73, 77))) iPitch = kPitchWet;
  return iPitch;
}

// An id without a table row counts as unlit.
static int IsFloodlit(int iId) {
  const char* const* ppszRow = StadiumGetInfo(iId);
  if (!ppszRow) return 0;
  const char* pszLights = ppszRow[STADIUM_FLOODLIGHTS];
  auto Lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // The tests run left to right and stop at the first mismatch, so a shorter text is not read past
  // its end. The final zero test rejects longer words that begin with "yes".
  return Lower(pszLights[0]) == 'y' && Lower(pszLights[1]) == 'e' && Lower(pszLights[2]) == 's' &&
         pszLights[3] == 0;
}

int StadiumChooseSky(int iId, int iDays) {
  if (IsFloodlit(iId) && MatchSetupGetOvers() < 45) {
    // This 8 in 100 applies whatever the number of days. It decides the result for longer matches
    // and for id 43, since the next line makes other one-day matches night anyway.
    if (Draw(100) < 8) return kSkyNight;
    if (iDays == 1 && iId != 43) return kSkyNight;
  }
  if (iId == 5) return kSkyNight;  // the covered ground is always under lights

  // Cumulative limits on a draw of 0..9, with grey taking the rest: 6 and 8 mean sunny 0..5,
  // overcast 6..7, grey 8..9.
  int iSunny, iOvercast;
  if (InRange(iId, 13, 30) || InRange(iId, 46, 50)) {
    iSunny = 6, iOvercast = 8;
  } else if (InRange(iId, 73, 77)) {
    iSunny = 5, iOvercast = 9;
  } else if (InRange(iId, 1, 10) || InRange(iId, 33, 38) || InRange(iId, 41, 43) ||
             InRange(iId, 53, 58) || InRange(iId, 61, 65) || InRange(iId, 68, 70) || iId == 80) {
    // An overcast limit of 10 leaves no room for grey in these regions.
    iSunny = 8, iOvercast = 10;
  } else {
    // The ranges above cover each ground in the table, so only header rows and ids outside the
    // table, such as the nets, come here.
    return kSkyClear;
  }
  const uint32_t uDraw = Draw(10);
  if (static_cast<int>(uDraw) < iSunny) return kSkySunny;
  if (static_cast<int>(uDraw) < iOvercast) return kSkyOvercast;
  return kSkyGrey;
}

int StadiumChooseTemperature(int iId) {
  // Cumulative limits in the order humid, hot, warm, mild; cool takes what is left.
  int aiT[4];
  auto Set = [&aiT](int a, int b, int c, int d) { aiT[0] = a, aiT[1] = b, aiT[2] = c, aiT[3] = d; };
  if (InRange(iId, 1, 10)) {
    Set(2, 6, 10, 10);
  } else if (InRange(iId, 13, 30) || InRange(iId, 46, 50)) {
    // Humid is impossible here: 0 is hot, 1..2 warm, 3..6 mild and 7..9 cool.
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
    // The index is returned as the temperature itself, so the kTemp constants must keep the values
    // 0..3 in this order.
    if (iDraw < aiT[i]) return i;
  }
  // Only the set ending in 7 gets here; the others end in 10, above any draw.
  return kTempCool;
}
