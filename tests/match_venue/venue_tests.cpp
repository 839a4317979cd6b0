// The venue table, its pickers and the condition draws. Draws are checked against the rules
// replayed on the same twister: seed, take the draw the rule would take, seed again, and
// compare with what the venue code answers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"

namespace {

// What the test expects of one venue. iId is the row number handed to StadiumGetInfo, and
// bFloodlit stands for the "Yes" or "No" text in the floodlights column.
struct VenueRow {
  int iId;
  const char* pszName;
  bool bFloodlit;
};

// Lists each row that is not a header: 82 rows less the 20 in kHeaders leaves the 62 counted in
// the table test. A venue added to the table needs an entry here and a new count there.
const VenueRow kVenues[] = {
    {1, "Adelaide", true},        {2, "Brisbane", true},          {3, "Cairns", true},
    {4, "Canberra", false},       {5, "Docklands", true},         {6, "Hobart", false},
    {7, "Lilac Hill", false},     {8, "Melbourne", true},         {9, "Perth", true},
    {10, "Sydney", true},         {13, "Birmingham", true},       {14, "Bristol", false},
    {15, "Canterbury", false},    {16, "Cardiff", true},          {17, "Chelmsford", false},
    {18, "Chester le Street", false}, {19, "Derby", false},       {20, "Hove", true},
    {21, "Leeds", false},         {22, "Leicester", false},       {23, "Lord's", false},
    {24, "Manchester", false},    {25, "Northampton", false},     {26, "Nottingham", false},
    {27, "Southampton", false},   {28, "Taunton", false},         {29, "The Oval", true},
    {30, "Worcester", false},     {33, "Bangalore", true},        {34, "Mumbai", true},
    {35, "Kolkata", true},        {36, "New Delhi", false},       {37, "Chennai", true},
    {38, "Pune", false},          {41, "Dhaka", true},            {42, "Sharjah", true},
    {43, "Space Station", true},  {46, "Auckland", true},         {47, "Christchurch", true},
    {48, "Dunedin", true},        {49, "Wellington", false},      {50, "North Wellington", true},
    {53, "Faisalabad", false},    {54, "Gujranwala", false},      {55, "Karachi", true},
    {56, "Lahore", true},         {57, "Peshawar", false},        {58, "Rawalpindi", true},
    {61, "Cape Town", true},      {62, "Centurion", true},        {63, "East London", true},
    {64, "Johannesburg", true},   {65, "Port Elizabeth", true},   {68, "Colombo", false},
    {69, "Galle", false},         {70, "Kandy", false},           {73, "Saint John's", false},
    {74, "Bridgetown", false},    {75, "Georgetown", false},      {76, "Kingston", false},
    {77, "Port of Spain", false}, {80, "Harare", false}};

// Header rows divide the table into regions, so the ids of one region lie between two of them: 1
// to 10 between 0 and 11, then 13 to 30 between 12 and 31. The region ranges in the helpers below
// rest on these numbers.
const int kHeaders[] = {0, 11, 12, 31, 32, 39, 40, 44, 45, 51, 52, 59, 60, 66, 67, 71, 72, 78, 79, 81};

bool IsHeader(int iId) {
  for (int h : kHeaders) {
    if (h == iId) return true;
  }
  return false;
}

// The next twister value without disturbing what the venue code will draw.
uint32_t Peek(uint32_t uSeed) {
  RpRandomSeedMT(uSeed);
  const uint32_t u = RpRandomMT();
  // Seeding again rewinds the twister, so the next draw made by the venue code is the value just
  // read. Callers rely on this and do not seed again before calling that code.
  RpRandomSeedMT(uSeed);
  return u;
}

bool In(int iId, int iLow, int iHigh) { return iId >= iLow && iId <= iHigh; }

// Pitch thresholds (p4, p3, p2, p1) of every venue.
std::vector<int> PitchThresholds(int iId) {
  // The limits are cumulative over a draw of 0 to 9. Adelaide's {0, 5, 9, 10} gives no pitch 4,
  // pitch 3 for draws 0 to 4, pitch 2 for 5 to 8 and pitch 1 for 9. Equal neighbours make an empty
  // band, and a last limit below 10 leaves the highest draws without a band.
  switch (iId) {
    case 1: return {0, 5, 9, 10};
    case 2: return {0, 6, 10, 10};
    case 3: return {1, 2, 5, 8};
    case 4: case 7: return {0, 4, 8, 10};
    case 6: return {0, 2, 7, 9};
    case 8: return {0, 2, 7, 10};
    case 9: return {0, 7, 10, 10};
    case 10: return {3, 4, 8, 10};
    case 13: return {0, 2, 7, 8};
    case 14: case 15: case 16: case 17: case 19: case 20: case 22: case 25: case 27: case 28: case 30:
      return {0, 3, 6, 9};
    case 18: case 24: case 26: return {0, 2, 6, 8};
    case 21: return {0, 1, 3, 8};
    case 23: return {0, 3, 7, 8};
    case 29: return {0, 6, 9, 9};
    case 33: case 36: case 38: case 69: return {3, 8, 10, 10};
    case 34: case 75: return {2, 7, 10, 10};
    case 35: case 37: return {5, 8, 10, 10};
    case 41: case 53: case 54: case 55: case 56: case 57: case 58: return {4, 9, 10, 10};
    case 46: case 47: return {1, 3, 7, 9};
    case 48: return {0, 1, 5, 8};
    case 49: return {1, 4, 8, 9};
    case 50: return {0, 2, 6, 9};
    case 61: return {1, 2, 7, 8};
    case 62: case 64: case 74: return {2, 6, 9, 10};
    case 63: return {0, 1, 6, 9};
    case 65: return {1, 2, 7, 9};
    case 68: return {3, 7, 10, 10};
    case 70: return {3, 6, 10, 10};
    case 73: return {1, 7, 10, 10};
    case 76: return {2, 5, 9, 10};
    case 77: return {1, 6, 9, 10};
    case 80: return {1, 4, 7, 9};
    // Serves venues with no case of their own, such as 5, 42 and 43, as well as header rows and
    // ids outside the table.
    default: return {2, 4, 6, 8};
  }
}

// Turns a draw into a pitch by taking the first limit it falls below. The order matters: the
// limits rise, so a low draw is below the later ones too and must stop at the first.
int ExpectedPitch(int iId, uint32_t e) {
  const std::vector<int> t = PitchThresholds(iId);
  const int k[] = {4, 3, 2, 1};
  int iPitch = 0;
  for (int i = 0; i < 4; ++i) {
    if (static_cast<int>(e) < t[i]) {
      iPitch = k[i];
      break;
    }
  }
  // A draw above all four limits leaves 0, which becomes 8 at venues 1 to 10 and 73 to 77. At
  // venue 3 the limits are {1, 2, 5, 8}, so a draw of 9 ends as 8; at venue 21 the same draw stays
  // 0.
  if (iPitch == 0 && (In(iId, 1, 10) || In(iId, 73, 77))) iPitch = 8;
  return iPitch;
}

// The answer is the number of the first band the draw falls in. For {0, 1, 3, 7}, draw 0 gives 1,
// draws 1 and 2 give 2, draws 3 to 6 give 3, and 7 to 9 pass all the limits and give 4. Ids
// outside the regions give 2 whatever the draw.
int ExpectedTemperature(int iId, uint32_t e) {
  std::vector<int> t;
  if (In(iId, 1, 10)) t = {2, 6, 10, 10};
  else if (In(iId, 13, 30) || In(iId, 46, 50)) t = {0, 1, 3, 7};
  else if (In(iId, 33, 38) || In(iId, 41, 43) || In(iId, 53, 58) || In(iId, 68, 70)) t = {5, 7, 10, 10};
  else if (In(iId, 61, 65) || iId == 80) t = {1, 5, 8, 10};
  else if (In(iId, 73, 77)) t = {4, 7, 10, 10};
  else return 2;
  for (int i = 0; i < 4; ++i) {
    if (static_cast<int>(e) < t[i]) return i;
  }
  return 4;
}

}  // namespace

TEST(VenueTable, RowsHeadersAndKeys) {
  int iVenues = 0;
  for (int i = 0; i < kStadiumCount; ++i) {
    SCOPED_TRACE(i);
    const char* const* ppsz = StadiumGetInfo(i);
    ASSERT_NE(ppsz, nullptr);
    // ASSERT stops the test on a null text, because the checks below build strings from these
    // pointers and compare them.
    for (int c = 0; c < STADIUM_TEXT_COUNT; ++c) ASSERT_NE(ppsz[c], nullptr);
    EXPECT_EQ(StadiumIsHeaderRow(i), IsHeader(i));
    if (IsHeader(i)) {
      EXPECT_STREQ(ppsz[STADIUM_NAME], "");
      EXPECT_STREQ(ppsz[STADIUM_DISPLAY_NAME], "");
      // Searching backwards from position 0 can match only at the very start, so a result of 0
      // means the key begins with the prefix.
      EXPECT_EQ(std::string(ppsz[STADIUM_KEY]).rfind("c_", 0), 0u);
      EXPECT_STREQ(ppsz[STADIUM_LOCATION], "location");
      EXPECT_STREQ(ppsz[STADIUM_FIRST_ODI], "first odi");
    } else {
      ++iVenues;
      EXPECT_EQ(std::string(ppsz[STADIUM_KEY]).rfind("s_", 0), 0u);
      EXPECT_TRUE(!strcmp(ppsz[STADIUM_FLOODLIGHTS], "Yes") || !strcmp(ppsz[STADIUM_FLOODLIGHTS], "No"));
    }
  }
  EXPECT_EQ(iVenues, 62);
  for (const VenueRow& r : kVenues) {
    SCOPED_TRACE(r.pszName);
    EXPECT_STREQ(StadiumGetInfo(r.iId)[STADIUM_NAME], r.pszName);
    EXPECT_STREQ(StadiumGetInfo(r.iId)[STADIUM_FLOODLIGHTS], r.bFloodlit ? "Yes" : "No");
  }
  // The texts follow the order of the STADIUM_ columns. The loop runs to STADIUM_TEXT_COUNT, so a
  // column added to the table needs an entry here too, or the loop reads past the end of this
  // array.
  const char* const kAdelaide[] = {"Adelaide", "Adelaide", "s_adelaide", "South Australia",
                                   "City End, Cathedral End", "30 000", "Yes", "1871", "1884", "1975"};
  for (int c = 0; c < STADIUM_TEXT_COUNT; ++c) EXPECT_STREQ(StadiumGetInfo(1)[c], kAdelaide[c]);
  // Keys cannot be worked out from the names: Mumbai has s_bombay and Saint John's has s_antigua.
  // Rows 0 and 11, the headers on either side of the first region, share one key.
  const std::pair<int, const char*> kKeys[] = {
      {5, "s_dockland"}, {7, "s_lilachill"}, {18, "s_chester"}, {23, "s_lords"},  {29, "s_oval"},
      {34, "s_bombay"},  {35, "s_calcutta"}, {36, "s_delhi"},   {37, "s_madras"}, {43, "s_spacestn"},
      {50, "s_norwel"},  {73, "s_antigua"},  {74, "s_barbados"}, {76, "s_jamaica"}, {77, "s_trinidad"},
      {46, "s_auckland"}, {61, "s_capetown"}, {65, "s_portelizabeth"}, {0, "c_australia"},
      {11, "c_australia"}, {44, "c_misc"}, {81, "c_zimbabwe"}};
  for (const auto& k : kKeys) EXPECT_STREQ(StadiumGetInfo(k.first)[STADIUM_KEY], k.second) << k.first;
  EXPECT_STREQ(StadiumGetInfo(43)[STADIUM_LOCATION], "The Moon");
  // Ids just outside either end of the table give null, and so does the practice ground, which has
  // no row of its own.
  EXPECT_EQ(StadiumGetInfo(-1), nullptr);
  EXPECT_EQ(StadiumGetInfo(82), nullptr);
  EXPECT_EQ(StadiumGetInfo(kStadiumPractice), nullptr);
}

TEST(VenuePickers, PickRandomFollowsTheRuleOnTheTwister) {
  for (uint32_t uSeed = 1; uSeed < 400; ++uSeed) {
    // Both ends are exclusive, so {0, 82} starts at row 1 and still reaches row 81, while {12, 31}
    // covers venues 13 to 30. The ranges {10, 14} and {44, 60} hold headers and so exercise the
    // repeated draw.
    for (const auto& r : std::vector<std::pair<int, int>>{{0, 82}, {12, 31}, {10, 14}, {44, 60}}) {
      // Replay: c = r mod (high - low - 1), candidate low + c + 1, again on a header row.
      RpRandomSeedMT(uSeed);
      int iExpected;
      do {
        iExpected = r.first + static_cast<int>(RpRandomMT() % static_cast<uint32_t>(r.second - r.first - 1)) + 1;
      } while (IsHeader(iExpected));
      RpRandomSeedMT(uSeed);
      const int iGot = StadiumPickRandom(r.first, r.second);
      EXPECT_EQ(iGot, iExpected);
      EXPECT_GT(iGot, r.first);
      EXPECT_LT(iGot, r.second);
    }
  }
  RpRandomSeedMT(7);
  // Between 10 and 14 lie 11, 12 and 13, and the first two are headers, so whatever is drawn the
  // answer can only be 13.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(StadiumPickRandom(10, 14), 13);
  std::set<int> aiEnglish;
  // The range holds 18 venues and no header. With 2000 draws the chance of missing one of them is
  // negligible, so the set must hold all 18, with 13 and 30 at its ends.
  for (int i = 0; i < 2000; ++i) aiEnglish.insert(StadiumPickRandom(12, 31));
  EXPECT_EQ(aiEnglish.size(), 18u);
  EXPECT_EQ(*aiEnglish.begin(), 13);
  EXPECT_EQ(*aiEnglish.rbegin(), 30);
}

TEST(VenuePickers, EmptyRangesAndListsGiveNoVenue) {
  EXPECT_EQ(StadiumPickRandom(10, 12), kStadiumNone);  // only header row 11
  EXPECT_EQ(StadiumPickRandom(30, 33), kStadiumNone);  // 31 and 32 are headers
  // These ranges have to be turned away before any draw. By the rule replayed above, (5, 6) would
  // take a remainder by 6 - 5 - 1 = 0, and (10, 12) would draw header 11 again and again without
  // end.
  EXPECT_EQ(StadiumPickRandom(5, 6), kStadiumNone);
  EXPECT_EQ(StadiumPickRandom(5, 5), kStadiumNone);
  EXPECT_EQ(StadiumPickRandom(9, 2), kStadiumNone);
  const int aiCandidates[] = {23, 29};
  const int aiUsed[] = {29, 23, -1};
  EXPECT_EQ(StadiumPickUnused(aiCandidates, 2, aiUsed, 3), kStadiumNone);
  EXPECT_EQ(StadiumPickUnused(aiCandidates, 0, aiUsed, 0), kStadiumNone);
  EXPECT_EQ(StadiumPickUnused(nullptr, 2, aiUsed, 0), kStadiumNone);
  RpRandomSeedMT(3);
  // The used count is 1, so only 29 is ruled out. The 23 that follows it in the array must not be
  // read, which leaves 23 as the one possible answer.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(StadiumPickUnused(aiCandidates, 2, aiUsed, 1), 23);
  for (int i = 0; i < 50; ++i) {
    // With a null used list nothing is ruled out, even though the count says 5.
    const int v = StadiumPickUnused(aiCandidates, 2, nullptr, 5);
    EXPECT_TRUE(v == 23 || v == 29);
  }
}

TEST(VenuePickers, SeriesVenuesByHomeTeam) {
  // All six slots are compared in most checks: matches beyond the series length must read -1, not
  // a value left over from the call before.
  int a[6];
  RpRandomSeedMT(11);
  StadiumPickSeriesVenues(13, 3, a);  // India, three matches: always these
  EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{34, 37, 35, -1, -1, -1}));
  for (uint32_t uSeed = 0; uSeed < 50; ++uSeed) {
    RpRandomSeedMT(uSeed);
    StadiumPickSeriesVenues(13, 2, a);  // two different venues from 33..38
    EXPECT_NE(a[0], a[1]);
    EXPECT_TRUE(In(a[0], 33, 38) && In(a[1], 33, 38));
    EXPECT_EQ(a[2], -1);

    // Reads the first draw's lowest bit and then rewinds, so that the picker makes its choice
    // between Nottingham (26) and Manchester (24) on the same value.
    RpRandomSeedMT(uSeed);
    const bool bOdd = RpRandomMT() & 1u;
    RpRandomSeedMT(uSeed);
    StadiumPickSeriesVenues(7, 5, a);  // England, five: Nottingham on an odd draw
    EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{23, 18, bOdd ? 26 : 24, 13, 29, -1}));

    RpRandomSeedMT(uSeed);
    StadiumPickSeriesVenues(30, 5, a);  // South Africa: the two draws avoid the fixed grounds
    EXPECT_EQ(a[0], 64);
    EXPECT_EQ(a[2], 61);
    EXPECT_EQ(a[3], 62);
    EXPECT_NE(a[1], a[4]);
    // Region 61 to 65 less the fixed 64, 61 and 62 leaves 63 and 65. The two drawn slots must
    // therefore take one each, in either order.
    EXPECT_TRUE((a[1] == 63 || a[1] == 65) && (a[4] == 63 || a[4] == 65));

    RpRandomSeedMT(uSeed);
    StadiumPickSeriesVenues(0, 4, a);  // Australia: Melbourne second, three distinct draws
    EXPECT_EQ(a[1], 8);
    // A set drops duplicates, so a size of 4 proves that the four matches are at four different
    // grounds.
    const std::set<int> aiAll(a, a + 4);
    EXPECT_EQ(aiAll.size(), 4u);
    for (int v : aiAll) EXPECT_TRUE(v == 1 || v == 2 || v == 6 || v == 8 || v == 9 || v == 10);
  }
  StadiumPickSeriesVenues(23, 3, a);
  EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{46, 49, 47, -1, -1, -1}));
  StadiumPickSeriesVenues(32, 6, a);
  // Three grounds serve six matches by running through the same order twice.
  EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{68, 70, 69, 68, 70, 69}));
  StadiumPickSeriesVenues(43, 4, a);
  EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{80, 80, 80, 80, -1, -1}));
  StadiumPickSeriesVenues(39, 6, a);
  EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{75, 77, 74, 73, 76, 77}));
  // This home side gets 41 in all six slots whatever the number of matches, even 0 or 9, so its
  // unused slots do not become -1.
  for (int n : {0, 1, 6, 9}) {
    StadiumPickSeriesVenues(1, n, a);
    EXPECT_EQ(std::vector<int>(a, a + 6), std::vector<int>(6, 41)) << n;
  }
  // The array still holds 41 in each slot from the loop above, so the -1 values must have been
  // written by this call.
  StadiumPickSeriesVenues(13, 7, a);  // no plan for seven matches
  EXPECT_EQ(std::vector<int>(a, a + 6), std::vector<int>(6, -1));
  StadiumPickSeriesVenues(16, 3, a);  // not a home nation
  EXPECT_EQ(std::vector<int>(a, a + 6), std::vector<int>(6, -1));
  // A null output array must be tolerated; the check is simply that the call returns.
  StadiumPickSeriesVenues(0, 3, nullptr);
}

TEST(VenuePickers, HomeGrounds) {
  // Pairs of team and home ground, the ground being an id from kVenues: team 5 plays at 19, Derby.
  // The last three teams, 31, 0 and 70, all get ground 1.
  const std::pair<int, int> kHomes[] = {{5, 19},  {6, 18},  {8, 17},  {10, 16}, {11, 14}, {12, 27},
                                        {14, 15}, {16, 24}, {17, 22}, {18, 23}, {22, 10}, {24, 25},
                                        {26, 26}, {28, 2},  {29, 28}, {33, 29}, {34, 20}, {35, 6},
                                        {37, 8},  {38, 13}, {40, 9},  {41, 30}, {42, 21}, {31, 1},
                                        {0, 1},   {70, 1}};
  for (const auto& h : kHomes) EXPECT_EQ(StadiumGetHomeOfTeam(h.first), h.second) << h.first;
}

TEST(VenueConditions, PitchFollowsTheVenueBands) {
  // Runs past both ends of the table, so ids without a row are checked too; they take the default
  // limits. The practice ground is left out because its pitch is fixed and takes no draw.
  for (int iId = -1; iId <= 84; ++iId) {
    for (uint32_t uSeed = 0; uSeed < 40; ++uSeed) {
      if (iId == kStadiumPractice) continue;
      const uint32_t e = Peek(uSeed) % 10;
      EXPECT_EQ(StadiumChoosePitch(iId), ExpectedPitch(iId, e)) << iId << " draw " << e;
    }
  }
  // The Part's own examples.
  RpRandomSeedMT(99);
  std::set<int> aiPerth, aiAdelaide;
  int iGreen = 0;
  for (int i = 0; i < 1000; ++i) {
    aiPerth.insert(StadiumChoosePitch(9));
    const int p = StadiumChoosePitch(1);
    aiAdelaide.insert(p);
    iGreen += p == kPitchGreen;
  }
  // Perth's limits {0, 7, 10, 10} give pitch 3 for draws 0 to 6 and pitch 2 for 7 to 9, so these
  // two are the only pitches it can have.
  EXPECT_EQ(aiPerth, (std::set<int>{kPitchHard, kPitchNormal}));
  EXPECT_EQ(aiAdelaide.count(kPitchDamp) + aiAdelaide.count(kPitchWet), 0u);
  // A green pitch at Adelaide needs a draw of 9, one in ten, so about 100 of 1000 are expected.
  // The margin of 40 is some four standard deviations.
  EXPECT_NEAR(iGreen, 100, 40);
  EXPECT_EQ(ExpectedPitch(3, 9), kPitchWet);   // damp at Cairns is wet
  EXPECT_EQ(ExpectedPitch(21, 9), kPitchDamp); // damp at Leeds stays damp
  // The practice nets take no draw.
  RpRandomSeedMT(5);
  const uint32_t uNext = Peek(5);
  EXPECT_EQ(StadiumChoosePitch(kStadiumPractice), kPitchPractice);
  // The twister still gives the first value of seed 5, which proves that choosing the practice
  // pitch used up no draw.
  EXPECT_EQ(RpRandomMT(), uNext);
}

TEST(VenueConditions, TemperatureFollowsTheRegionBands) {
  // No id is skipped here: header rows and ids outside the table are expected to give the flat
  // value 2.
  for (int iId = -1; iId <= 84; ++iId) {
    for (uint32_t uSeed = 0; uSeed < 30; ++uSeed) {
      const uint32_t e = Peek(uSeed) % 10;
      EXPECT_EQ(StadiumChooseTemperature(iId), ExpectedTemperature(iId, e)) << iId << " draw " << e;
    }
  }
}

TEST(VenueConditions, SkyUnderLightsAndByRegion) {
  // Melbourne: a 20-over, one-day match is always at night; a 50-over one draws the band.
  MatchSetupSetOvers(20);
  for (uint32_t uSeed = 0; uSeed < 200; ++uSeed) {
    RpRandomSeedMT(uSeed);
    EXPECT_EQ(StadiumChooseSky(8, 1), kSkyNight);
  }
  MatchSetupSetOvers(50);
  for (uint32_t uSeed = 0; uSeed < 200; ++uSeed) {
    // The band is compared with the very first draw, so this also shows that a 50-over, one-day
    // match at Melbourne takes no night draw ahead of it.
    const uint32_t d = Peek(uSeed) % 10;
    EXPECT_EQ(StadiumChooseSky(8, 1), d < 8 ? kSkySunny : kSkyOvercast);
  }
  // The Space Station: a 20-over match is at night when the first draw is below 8 of 100,
  // else the band's draw follows.
  MatchSetupSetOvers(20);
  int iNights = 0;
  for (uint32_t uSeed = 0; uSeed < 500; ++uSeed) {
    RpRandomSeedMT(uSeed);
    // The order of the two draws matters: the night draw out of 100 comes first and the band draw
    // out of 10 second. Swapping them would test a different rule.
    const uint32_t uFirst = RpRandomMT() % 100;
    const uint32_t uBand = RpRandomMT() % 10;
    RpRandomSeedMT(uSeed);
    const int iSky = StadiumChooseSky(43, 1);
    EXPECT_EQ(iSky, uFirst < 8 ? kSkyNight : (uBand < 8 ? kSkySunny : kSkyOvercast));
    iNights += iSky == kSkyNight;
  }
  // Eight in a hundred of 500 seeds is 40 nights. The seeds are fixed, so the count is the same on
  // each run, and the margin allows for the uneven spread of one draw per seed.
  EXPECT_NEAR(iNights, 40, 25);
  // Multi-day matches (overs -1) under lights take the night draw too, but not the one-day rule.
  MatchSetupSetOvers(-1);
  for (uint32_t uSeed = 0; uSeed < 100; ++uSeed) {
    RpRandomSeedMT(uSeed);
    const uint32_t uFirst = RpRandomMT() % 100;
    const uint32_t uBand = RpRandomMT() % 10;
    RpRandomSeedMT(uSeed);
    // With uFirst at 8 or more the second draw decides: 0 to 5 is sunny, 6 and 7 overcast, 8 and 9
    // grey. With uFirst below 8 it is night and the band has no say.
    EXPECT_EQ(StadiumChooseSky(29, 5), uFirst < 8 ? kSkyNight : (uBand < 6 ? kSkySunny : uBand < 8 ? kSkyOvercast : kSkyGrey));
    // Unlit grounds draw the band only.
    const uint32_t d = Peek(uSeed) % 10;
    // Venue 74 has no floodlights, so its band comes from the first draw and not the second, and
    // its limits are 5 and 9.
    EXPECT_EQ(StadiumChooseSky(74, 5), d < 5 ? kSkySunny : d < 9 ? kSkyOvercast : kSkyGrey);
  }
  // The covered ground is always under lights; rows outside the regions are clear, no draw.
  MatchSetupSetOvers(50);
  EXPECT_EQ(StadiumChooseSky(5, 1), kSkyNight);
  // Header rows 0, 11 and 81 and ids past the table's end. The value drawn afterwards must still
  // be the first of the seed, which shows that a clear sky was given without a draw.
  for (int iId : {0, 11, 81, 83, 90}) {
    RpRandomSeedMT(1);
    const uint32_t uNext = Peek(1);
    EXPECT_EQ(StadiumChooseSky(iId, 1), kSkyClear) << iId;
    EXPECT_EQ(RpRandomMT(), uNext);
  }
}
