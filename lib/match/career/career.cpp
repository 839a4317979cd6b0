// Career statistics and records at the end of a match.
#include "lib/match/career/career.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "lib/femenu/femenu.h"
#include "lib/match/clock/clock.h"
#include "lib/match/endover/endover.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kPracticeCompetition = 27;

// A team's statistics block and its records (the team list's layout).
using TEAMSTATSLOT = S_TeamMatchRecord;
using TEAMSTATS = S_TeamStatistics;

int s_iFifties = 0;
int s_iHundreds = 0;

uint32_t FieldMax(PLAYERFIELD f) { return PlayerFieldMask(f); }

// Adding nothing leaves a field as it is (a stored value never exceeds its mask): most of
// a player's match counts are 0. Inlined: the field is mostly known where it is called.
[[gnu::always_inline]] inline void AddTo(CRICKETPLAYER* p, PLAYERFIELD f, uint32_t uAdd) {
  if (uAdd == 0) return;
  uint64_t v = (uint64_t)PlayerFieldGet(p, f) + uAdd;
  PlayerFieldSet(p, f, v > FieldMax(f) ? FieldMax(f) : (uint32_t)v);
}

void KeepMax(CRICKETPLAYER* p, PLAYERFIELD f, uint32_t uValue) {
  if (uValue > FieldMax(f)) uValue = FieldMax(f);
  if (uValue > PlayerFieldGet(p, f)) PlayerFieldSet(p, f, uValue);
}

constexpr uint32_t CareerMask(careerfield::FIELD f) { return f.ucBits >= 32 ? 0xffffffffu : (1u << f.ucBits) - 1u; }

// The match totals of a squad copy added to the database record's totals.
template <PLAYERFIELD... f>
void AddTotals(const CRICKETPLAYER* c, CRICKETPLAYER* pDb) {
  (AddTo(pDb, f, PlayerFieldGet(c, f)), ...);
}

// A format block's field and the match total it grows by.
struct CAREERFROMTOTAL {
  careerfield::FIELD sCareer;
  PLAYERFIELD sTotal;
};
constexpr CAREERFROMTOTAL kCareerFromTotals[] = {
    {careerfield::kBallsBowled, playerfield::kTotLegalBalls}, {careerfield::kBallsFaced, playerfield::kTotBallsFaced},
    {careerfield::kHundreds, playerfield::kTotHundreds},      {careerfield::kStumpings, playerfield::kTotStumpings},
    {careerfield::kFifties, playerfield::kTotFifties},        {careerfield::kFiveWickets, playerfield::kTotFiveWickets},
    {careerfield::kFours, playerfield::kTotFours},            {careerfield::kMaidens, playerfield::kTotMaidens},
    {careerfield::kNotOuts, playerfield::kTotNotOuts},        {careerfield::kCatches, playerfield::kTotCatches},
    {careerfield::kInnings, playerfield::kTotInnings},        {careerfield::kOvers, playerfield::kTotOvers},
    {careerfield::kRunsConceded, playerfield::kTotRunsConceded}, {careerfield::kSixes, playerfield::kTotSixes},
    {careerfield::kTenWickets, playerfield::kTotTenWickets},  {careerfield::kRuns, playerfield::kTotRuns},
    {careerfield::kWickets, playerfield::kTotWickets}};

// The additions of a whole match to a career, dozens a player at every match end: each
// field is a template argument, so each addition folds to a few instructions. Adds to a
// format block's words held apart from the record.
template <careerfield::FIELD f>
[[gnu::always_inline]] inline void AddCareerWord(uint32_t (&auWord)[8], uint32_t uAdd) {
  constexpr uint32_t uMask = CareerMask(f);
  uint32_t& w = auWord[f.ucWord & 7];
  const uint64_t v = (uint64_t)((w >> f.ucShift) & uMask) + uAdd;
  w = (w & ~(uMask << f.ucShift)) | (((v > uMask ? uMask : (uint32_t)v) << f.ucShift) & (uMask << f.ucShift));
}

// The match totals and the match itself (uMatch) added to a format block: the totals are
// read first (the record could alias the copy for all the compiler knows), then the
// block's words are worked on where they are. (Worked on in a copy and written back whole,
// the copy's word-sized stores held up the wide loads of the write-back.)
template <size_t... I>
void AddCareers(const CRICKETPLAYER* c, CRICKETPLAYER* pDb, int iFormat, uint32_t uMatch, std::index_sequence<I...>) {
  if (iFormat < 0 || iFormat > 3) return;
  const uint32_t auAdd[] = {PlayerFieldGet(c, kCareerFromTotals[I].sTotal)...};
  uint32_t(&auWord)[8] = pDb->m_asFormat[iFormat].m_auWord;
  (AddCareerWord<kCareerFromTotals[I].sCareer>(auWord, auAdd[I]), ...);
  AddCareerWord<careerfield::kMatches>(auWord, uMatch);
}

// Stats block of a team list for a format (blocks: one-day, international one-day,
// first-class, test).
TEAMSTATS* TeamStats(int iTeamId, int iFormat) {
  static const int kBlock[4] = {3, 2, 0, 1};
  CRICKETTEAMLIST* pList = TeamListGetById(iTeamId);
  if (pList == nullptr || iFormat < 0 || iFormat > 3) return nullptr;
  return reinterpret_cast<TEAMSTATS*>(pList->m_aucStats[kBlock[iFormat]]);
}

S_CricketUserRecord MakeRecord(int iId, uint32_t uValue, uint32_t uValue2, float fValue, uint32_t uTeam,
                               uint32_t uOpponent, uint32_t uStadium) {
  S_CricketUserRecord s;
  memset(&s, 0, sizeof(s));
  s.m_usPlayerId = (uint16_t)iId;
  s.m_usValue = (uint16_t)(uValue > 0xffffu ? 0xffffu : uValue);
  s.m_usValue2 = (uint16_t)(uValue2 > 0xffffu ? 0xffffu : uValue2);
  s.m_fValue = fValue;
  s.m_usTeam = (uint16_t)uTeam;
  s.m_usOpponent = (uint16_t)uOpponent;
  s.m_usVenue = (uint16_t)uStadium;
  return s;
}

// The order of two records as the table's function answers it. A record with a player is
// filled, and the value orders then compare its keys alone: read here without the call.
int TableOrder(const S_Gsa* q, const S_CricketUserRecord& a, const S_CricketUserRecord& b) {
  if (a.m_usPlayerId != 0 && b.m_usPlayerId != 0) {
    auto Cmp = [](uint32_t x, uint32_t y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (q->pfnCompare == UserRecordOrderHighValueBest) return Cmp(a.m_usValue, b.m_usValue);
    if (q->pfnCompare == UserRecordOrderLowValueBest) return Cmp(b.m_usValue, a.m_usValue);
    if (q->pfnCompare == UserRecordOrderBowlingFigures) {
      const int iWickets = Cmp(a.m_usValue, b.m_usValue);
      return iWickets != 0 ? iWickets : Cmp(b.m_usValue2, a.m_usValue2);
    }
  }
  return q->pfnCompare(&a, &b);
}

// S_GsaUpdateItem for a record table. Most offers come from players the table does not
// hold: the ids are read here instead of through the match call, and the update runs only
// for a player the table holds.
// *pbCalled (when given) is set when the update was called.
int UpdatePlayerRecord(S_Gsa* q, const S_CricketUserRecord& sRecord, bool* pbCalled = nullptr) {
  if (q->pfnMatch == UserRecordSamePlayer && q->uElementSize == sizeof(S_CricketUserRecord) && q->pData != nullptr) {
    const auto* psRecords = static_cast<const S_CricketUserRecord*>(q->pData);
    const uint32_t n = q->uCount < q->uCapacity ? q->uCount : q->uCapacity;
    uint32_t k = 0;
    while (k < n && (sRecord.m_usPlayerId == 0 || psRecords[k].m_usPlayerId != sRecord.m_usPlayerId)) ++k;
    if (k == n) return 0;
    // The update would find this record first; one that ranks no lower stays as it is.
    if (q->pfnCompare == nullptr || TableOrder(q, psRecords[k], sRecord) >= 0) return 1;
  }
  if (pbCalled != nullptr) *pbCalled = true;
  return S_GsaUpdateItem(q, &sRecord);
}

// The record queues a run of offers goes to (the end of a match's), each looked up once:
// nothing between the offers binds the competition's queues anew, nor writes their tables
// but the offers themselves. For a full table of players ranked by value alone, highest
// first, the lowest value (its floor) is kept as well until an offer may have changed it.
// The match's format is kept too (nothing in a match changes its sides, days or overs).
struct RECORDQUEUES {
  S_Gsa* aq[4][RECQ_COUNT];
  bool abFound[4][RECQ_COUNT];
  const void* apData[4][RECQ_COUNT];   // the storage of each queue found (nullptr: none)
  uint8_t aucFloor[4][RECQ_COUNT];   // 0 not known, 1 known, 2 the table has none
  uint16_t ausFloor[4][RECQ_COUNT];
  bool bFormatKnown;
  int iFormat;
};

// The floor of a full highest-first table whose places all hold a player; false for any
// other table.
bool FloorOf(const S_Gsa* q, uint16_t* pusFloor) {
  if (q->pData == nullptr || q->uElementSize != sizeof(S_CricketUserRecord) || q->uCapacity == 0 ||
      q->uCount < q->uCapacity || q->pfnCompare != UserRecordOrderHighValueBest || q->pfnMatch != UserRecordSamePlayer)
    return false;
  const auto* psRecords = static_cast<const S_CricketUserRecord*>(q->pData);
  uint32_t uFloor = 0xffffu;
  bool bEmpty = false;
  for (uint32_t k = 0; k < q->uCapacity; ++k) {
    bEmpty |= psRecords[k].m_usPlayerId == 0;
    if (psRecords[k].m_usValue < uFloor) uFloor = psRecords[k].m_usValue;
  }
  *pusFloor = (uint16_t)uFloor;
  return !bEmpty;
}

// A player's record no higher than the floor changes nothing: his own record, if the table
// holds one, ranks no lower (the update leaves it), and as a newcomer he ranks no higher
// than the weakest place (the push refuses him). Told without the search.
bool AtOrBelowTheFloor(RECORDQUEUES* pQueues, int iFormat, int iQueue, const S_Gsa* q,
                       const S_CricketUserRecord& sRecord) {
  if (pQueues == nullptr || iFormat < 0 || iFormat > 3 || iQueue < 0 || iQueue >= RECQ_COUNT ||
      sRecord.m_usPlayerId == 0)
    return false;
  uint8_t& ucFloor = pQueues->aucFloor[iFormat][iQueue];
  if (ucFloor == 0) ucFloor = FloorOf(q, &pQueues->ausFloor[iFormat][iQueue]) ? 1 : 2;
  return ucFloor == 1 && sRecord.m_usValue <= pQueues->ausFloor[iFormat][iQueue];
}

// After an offer that may have changed a table (its update or push was called): the floors
// kept of it (of every queue on its storage) are worked out again when next asked. An offer
// only ever raises a floor, or fills a table that had none, so a floor kept too long holds
// back no offer that would change the table; worked out again, it tells more of them.
// Forgetting a floor more than needed only costs its working out again.
void ForgetFloors(RECORDQUEUES* pQueues, const S_Gsa* q) {
  if (pQueues == nullptr) return;
  const void* pData = q->pData;
  const void* const* apData = &pQueues->apData[0][0];
  uint8_t* aucFloor = &pQueues->aucFloor[0][0];
  for (int j = 0; j < 4 * RECQ_COUNT; ++j) aucFloor[j] = apData[j] == pData ? 0 : aucFloor[j];
}

// Kept while a whole match is simulated (MatchKeepRecordQueues).
RECORDQUEUES s_sKeptQueues;
bool s_bKeepQueues = false;
RECORDQUEUES* KeptQueues(void) { return s_bKeepQueues ? &s_sKeptQueues : nullptr; }

// The queue of a format's record set; looked up every time without pQueues.
S_Gsa* RecordQueue(RECORDQUEUES* pQueues, int iFormat, int iQueue) {
  if (pQueues == nullptr || iFormat < 0 || iFormat > 3 || iQueue < 0 || iQueue >= RECQ_COUNT)
    return TournamentGetRecordQueue(MatchFormatRecordSet(iFormat), iQueue);
  if (!pQueues->abFound[iFormat][iQueue]) {
    S_Gsa* q = TournamentGetRecordQueue(MatchFormatRecordSet(iFormat), iQueue);
    pQueues->aq[iFormat][iQueue] = q;
    pQueues->apData[iFormat][iQueue] = q != nullptr ? q->pData : nullptr;
    pQueues->abFound[iFormat][iQueue] = true;
  }
  return pQueues->aq[iFormat][iQueue];
}

// The offer to the queue itself; true when it called the update or the push (which may
// have changed the table).
bool OfferToQueue(S_Gsa* q, const S_CricketUserRecord& sRecord) {
  const bool bFull = q->pData != nullptr && q->uElementSize == sizeof(S_CricketUserRecord) && q->uCapacity != 0 &&
                     q->uCount >= q->uCapacity;
  // Half the offers of a scorecard are a player's 0 (sixes, fours, runs). In a full
  // highest-first table whose weakest place is filled, 0 changes nothing: the player's own
  // record ranks no lower, and a newcomer ranks no higher than the weakest. Told without
  // the search.
  if (bFull && sRecord.m_usValue == 0 && sRecord.m_usPlayerId != 0 && q->pfnCompare == UserRecordOrderHighValueBest &&
      q->pfnMatch == UserRecordSamePlayer && static_cast<const S_CricketUserRecord*>(q->pData)->m_usPlayerId != 0)
    return false;
  bool bCalled = false;
  if (UpdatePlayerRecord(q, sRecord, &bCalled)) return bCalled;
  // Most offers rank no higher than the weakest record of a full table, its first: the
  // push would refuse them.
  if (bFull && q->pfnCompare != nullptr && TableOrder(q, *static_cast<const S_CricketUserRecord*>(q->pData), sRecord) >= 0)
    return bCalled;
  S_GsaQueuePush(q, &sRecord);
  return true;
}

// A queue holds each player once: an entry he already has is replaced when the new one
// ranks better; a new player is pushed.
void OfferToSetFound(int iFormat, int iQueue, const S_CricketUserRecord& sRecord, RECORDQUEUES* pQueues) {
  S_Gsa* q = RecordQueue(pQueues, iFormat, iQueue);
  if (q == nullptr || AtOrBelowTheFloor(pQueues, iFormat, iQueue, q, sRecord)) return;
  if (OfferToQueue(q, sRecord)) ForgetFloors(pQueues, q);
}

// Most offers of a match's end reach no known floor (AtOrBelowTheFloor): told inline.
inline void OfferToSet(int iFormat, int iQueue, const S_CricketUserRecord& sRecord, RECORDQUEUES* pQueues = nullptr) {
  if (pQueues != nullptr && iFormat >= 0 && iFormat <= 3 && iQueue >= 0 && iQueue < RECQ_COUNT &&
      pQueues->aucFloor[iFormat][iQueue] == 1 && sRecord.m_usPlayerId != 0 &&
      sRecord.m_usValue <= pQueues->ausFloor[iFormat][iQueue])
    return;
  OfferToSetFound(iFormat, iQueue, sRecord, pQueues);
}

void OfferRecord(int iFormat, int iQueue, const S_CricketUserRecord& sRecord, int bZeroToo,
                 RECORDQUEUES* pQueues = nullptr) {
  if (!bZeroToo && sRecord.m_usValue == 0) return;
  OfferToSet(iFormat, iQueue, sRecord, pQueues);
  int iSecond = MatchGetSecondFormat(iFormat);
  if (iSecond != FORMAT_NONE) OfferToSet(iSecond, iQueue, sRecord, pQueues);
}

int IsBetterBowling(uint32_t uWk, uint32_t uRuns, uint32_t uBestWk, uint32_t uBestRuns) {
  if (uBestWk == 0 && uBestRuns == 0) return uWk != 0 || uRuns != 0;
  return uWk > uBestWk || (uWk == uBestWk && uRuns < uBestRuns);
}

void UpdateBestBowling(CRICKETPLAYER* pDb, int iFormat, uint32_t uWk, uint32_t uRuns) {
  if (IsBetterBowling(uWk, uRuns, PlayerFieldGet(pDb, playerfield::kTotBestWickets),
                      PlayerFieldGet(pDb, playerfield::kTotBestRuns))) {
    PlayerFieldSet(pDb, playerfield::kTotBestWickets, uWk > 31 ? 31 : uWk);
    PlayerFieldSet(pDb, playerfield::kTotBestRuns, uRuns > 511 ? 511 : uRuns);
  }
  for (int f : {iFormat, MatchGetSecondFormat(iFormat)}) {
    if (f == FORMAT_NONE) continue;
    if (IsBetterBowling(uWk, uRuns, CareerGet(pDb, f, careerfield::kBestWickets),
                        CareerGet(pDb, f, careerfield::kBestRuns))) {
      CareerSet(pDb, f, careerfield::kBestWickets, uWk > 31 ? 31 : uWk);
      CareerSet(pDb, f, careerfield::kBestRuns, uRuns > 511 ? 511 : uRuns);
    }
  }
}

// Whether any of the fields holds more than 0, without a branch a field.
template <PLAYERFIELD... f>
bool AnyCount(const CRICKETPLAYER* c) {
  return (PlayerFieldGet(c, f) | ...) != 0;
}

// The match words of a squad copy go into the database record's totals and format blocks.
void AddMatchToCareer(const CRICKETPLAYER* c, CRICKETPLAYER* pDb, int iFormat) {
  using namespace playerfield;
  // A squad player left out of the eleven has every count at 0: nothing would change.
  if (!AnyCount<kTotBallsFaced, kTotSixes, kTotFours, kTotOvers, kTotMaidens, kTotWickets, kTotRunsConceded,
                kTotInnings, kTotNotOuts, kTotRuns, kTotFifties, kTotHundreds, kTotLegalBalls, kTotFiveWickets,
                kTotTenWickets, kTotCatches, kTotStumpings, kTotHighScore, kTotMatches>(c))
    return;
  AddTotals<kTotBallsFaced, kTotSixes, kTotFours, kTotOvers, kTotMaidens, kTotWickets, kTotRunsConceded,
            kTotInnings, kTotNotOuts, kTotRuns, kTotFifties, kTotHundreds, kTotLegalBalls, kTotFiveWickets,
            kTotTenWickets, kTotCatches, kTotStumpings>(c, pDb);
  KeepMax(pDb, kTotHighScore, PlayerFieldGet(c, kTotHighScore));
  uint32_t uMatch = PlayerFieldGet(c, kTotMatches) ? 1u : 0u;
  AddTo(pDb, kTotMatches, uMatch);
  for (int fmt : {iFormat, MatchGetSecondFormat(iFormat)}) {
    if (fmt == FORMAT_NONE) continue;
    AddCareers(c, pDb, fmt, uMatch, std::make_index_sequence<sizeof(kCareerFromTotals) / sizeof(kCareerFromTotals[0])>());
    uint32_t uHigh = PlayerFieldGet(c, kTotHighScore);
    if (uHigh > CareerGet(pDb, fmt, careerfield::kHighScore))
      CareerSet(pDb, fmt, careerfield::kHighScore, uHigh > 2047 ? 2047 : uHigh);
  }
}

// The user's bests of one format at the match's difficulty.
struct HOFVIEW {
  S_CricketUserRecord* pBatting;       // kHofBattingRecords
  S_CricketUserRecord* pBowling;       // kHofBowlingRecords
  S_HofTeamRecord* pTeam;
  S_PartnershipRecord* pPartnerships;  // kHofPartnerships
};
bool UserHofView(const CRICKETMATCH* m, int iFormat, HOFVIEW* pView);
uint32_t* UserChallengeWord(const CRICKETMATCH* m);

void KeepLargerBest(S_CricketUserRecord& b, int iId, uint32_t uValue, uint32_t uUser, uint32_t uOther, uint32_t uStadium) {
  if (uValue > b.m_usValue) b = MakeRecord(iId, uValue, 0, 0, uUser, uOther, uStadium);
}

void CountBest(S_CricketUserRecord& b, int iId, uint32_t uUser, uint32_t uOther, uint32_t uStadium) {
  uint32_t uCount = b.m_usValue + 1u;
  b = MakeRecord(iId, uCount, 0, 0, uUser, uOther, uStadium);
}

}  // namespace

int MatchGetFormat(const CRICKETMATCH* m) {
  if (MatchIsTest(m)) return FORMAT_TEST;
  if (MatchIsOdi(m)) return FORMAT_ODI;
  if (MatchIsFirstClass(m)) return FORMAT_FIRST_CLASS;
  if (MatchIsOneDay(m)) return FORMAT_ONE_DAY;
  return FORMAT_NONE;
}

int MatchGetSecondFormat(int iFormat) {
  if (iFormat == FORMAT_TEST) return FORMAT_FIRST_CLASS;
  if (iFormat == FORMAT_ODI) return FORMAT_ONE_DAY;
  return FORMAT_NONE;
}

int MatchFormatRecordSet(int iFormat) {
  switch (iFormat) {
    case FORMAT_ODI: return 0;
    case FORMAT_TEST: return 1;
    case FORMAT_ONE_DAY: return 2;
    case FORMAT_FIRST_CLASS: return 3;
    default: return -1;
  }
}

uint32_t CareerGet(const CRICKETPLAYER* p, int iFormat, careerfield::FIELD f) {
  if (p == nullptr || iFormat < 0 || iFormat > 3) return 0;
  return (p->m_asFormat[iFormat].m_auWord[f.ucWord & 7] >> f.ucShift) & CareerMask(f);
}

void CareerSet(CRICKETPLAYER* p, int iFormat, careerfield::FIELD f, uint32_t uValue) {
  if (p == nullptr || iFormat < 0 || iFormat > 3) return;
  PlayerDbNoteCareer(p);
  uint32_t& w = p->m_asFormat[iFormat].m_auWord[f.ucWord & 7];
  uint32_t uMask = CareerMask(f) << f.ucShift;
  w = (w & ~uMask) | ((uValue << f.ucShift) & uMask);
}

int MatchGetFiftiesCount(void) { return s_iFifties; }
int MatchGetHundredsCount(void) { return s_iHundreds; }

void MatchUpdateCareerStatistics(void) {
  using namespace playerfield;
  CRICKETMATCH* m = MatchGetRecord();
  s_iFifties = 0;
  s_iHundreds = 0;
  if (m->m_iCompetitionType == kPracticeCompetition) return;
  const int iFormat = MatchGetFormat(m);
  if (iFormat == FORMAT_NONE) return;
  const uint32_t uStadium = m->m_usStadium;
  const int iCount = m->m_ucInningsCount > kMatchInnings ? kMatchInnings : m->m_ucInningsCount;
  const uint32_t uUser = MatchGetUserTeam(m);
  HOFVIEW sHof{};
  const bool bHof = uUser != kTeamNone && UserHofView(m, iFormat, &sHof);
  uint32_t* puChallenges = uUser == kTeamNone ? nullptr : UserChallengeWord(m);
  RECORDQUEUES sOwnQueues{};
  RECORDQUEUES& sQueues = s_bKeepQueues ? s_sKeptQueues : sOwnQueues;

  for (int i = 0; i < iCount; ++i) {
    if (m->m_asRuns[i] < 0) continue;
    const uint32_t uBat = MatchGetBattingTeam(m, i), uField = MatchGetBowlingTeam(m, i);
    MATCHTEAM* pBatSide = MatchGetSide(m, uBat);
    MATCHTEAM* pFieldSide = MatchGetSide(m, uField);
    int iNotOuts = 0;
    for (int k = 0; k < kLineupSize; ++k) {
      CRICKETPLAYER* e = &m->m_asBatting[i][k];
      CRICKETPLAYER* c = MatchTeamFindPlayer(pBatSide, e->m_usId);
      if (c == nullptr) continue;
      uint32_t uRuns = PlayerFieldGet(e, matchfield::kRuns);
      uint32_t uStatus = ScorecardGetStatus(e);
      AddTo(c, kTotBallsFaced, PlayerFieldGet(e, matchfield::kBallsFaced));
      AddTo(c, kTotFours, PlayerFieldGet(e, matchfield::kFours));
      AddTo(c, kTotSixes, PlayerFieldGet(e, matchfield::kSixes));
      AddTo(c, kTotRuns, uRuns);
      KeepMax(c, kTotHighScore, uRuns);
      if (uStatus != BATTER_WAITING) AddTo(c, kTotInnings, 1);
      if ((uStatus == BATTER_STRIKER || uStatus == BATTER_NONSTRIKER) && iNotOuts < 2) {
        ++iNotOuts;
        if (i < 2) PlayerFieldSet(c, kTotNotOuts, 1);
        else AddTo(c, kTotNotOuts, 1);
      }
      PlayerFieldSet(c, kTotMatches, 1);
      if (uRuns >= 50 && uRuns <= 99) { AddTo(c, kTotFifties, 1); ++s_iFifties; }
      if (uRuns >= 100) { AddTo(c, kTotHundreds, 1); ++s_iHundreds; }
      OfferRecord(iFormat, RECQ_MOST_SIXES, MakeRecord(e->m_usId, PlayerFieldGet(e, matchfield::kSixes), 0, 0, uBat, uField, uStadium), 1, &sQueues);
      OfferRecord(iFormat, RECQ_MOST_FOURS, MakeRecord(e->m_usId, PlayerFieldGet(e, matchfield::kFours), 0, 0, uBat, uField, uStadium), 1, &sQueues);
      OfferRecord(iFormat, RECQ_HIGHEST_SCORE, MakeRecord(e->m_usId, uRuns, 0, 0, uBat, uField, uStadium), 1, &sQueues);
    }
    for (int k = 0; k < kLineupSize; ++k) {
      CRICKETPLAYER* e = &m->m_asBowling[i][k];
      CRICKETPLAYER* c = MatchTeamFindPlayer(pFieldSide, e->m_usId);
      if (c == nullptr) continue;
      uint32_t uWk = PlayerFieldGet(e, matchfield::kWickets);
      uint32_t uConceded = PlayerFieldGet(e, matchfield::kRunsConceded);
      AddTo(c, kTotMaidens, PlayerFieldGet(e, matchfield::kMaidens));
      AddTo(c, kTotOvers, PlayerFieldGet(e, matchfield::kOvers));
      AddTo(c, kTotRunsConceded, uConceded);
      AddTo(c, kTotWickets, uWk);
      AddTo(c, kTotLegalBalls, PlayerFieldGet(e, matchfield::kBallsBowled));
      AddTo(c, kTotCatches, PlayerFieldGet(e, matchfield::kCatches));
      AddTo(c, kTotStumpings, PlayerFieldGet(e, matchfield::kStumpings));
      PlayerFieldSet(c, kTotMatches, 1);
      if (uWk >= 5 && uWk <= 9) AddTo(c, kTotFiveWickets, 1);
      if (uWk >= 10) AddTo(c, kTotTenWickets, 1);
      if (uWk != 0 || uConceded != 0)
        OfferRecord(iFormat, RECQ_BEST_BOWLING, MakeRecord(e->m_usId, uWk, uConceded, 0, uField, uBat, uStadium), 1, &sQueues);
      if (CRICKETPLAYER* pDb = PlayerDbFindById(e->m_usId)) UpdateBestBowling(pDb, iFormat, uWk, uConceded);
      if (uField == uUser && bHof) {
        if (uWk >= 5 && uWk <= 9) CountBest(sHof.pBowling[USERBEST_FIVE_WICKETS], e->m_usId, uUser, uBat, uStadium);
        if (uWk >= 10) CountBest(sHof.pBowling[USERBEST_TEN_WICKETS], e->m_usId, uUser, uBat, uStadium);
        S_CricketUserRecord& b = sHof.pBowling[USERBEST_BEST_BOWLING];
        if (IsBetterBowling(uWk, uConceded, b.m_usValue, b.m_usValue2))
          b = MakeRecord(e->m_usId, uWk, uConceded, 0, uUser, uBat, uStadium);
        if (uWk >= 5 && puChallenges) *puChallenges |= 0x800000u;
      }
    }
    if (uBat == uUser && bHof) {
      for (int k = 0; k < kLineupSize; ++k) {
        const CRICKETPLAYER* c = MatchTeamFindPlayer(pBatSide, m->m_asBatting[i][k].m_usId);
        if (c != nullptr)
          KeepLargerBest(sHof.pBatting[USERBEST_MOST_FOURS], c->m_usId, PlayerFieldGet(c, kTotFours), uUser, uField, uStadium);
      }
    }
  }

  for (int s = 0; s < 2; ++s) {
    MATCHTEAM* pSide = &m->m_asTeam[s];
    const uint32_t uTeam = pSide->m_iTeamId, uOther = m->m_asTeam[s ^ 1].m_iTeamId;
    // The opposing team's statistics blocks of the two formats, looked up once a side.
    const int aiFormats[2] = {iFormat, MatchGetSecondFormat(iFormat)};
    TEAMSTATS* apOtherStats[2];
    for (int j = 0; j < 2; ++j) apOtherStats[j] = aiFormats[j] == FORMAT_NONE ? nullptr : TeamStats((int)uOther, aiFormats[j]);
    for (int k = 0; k < kSquadSize; ++k) {
      CRICKETPLAYER* c = &pSide->m_asSquad[k];
      if (c->m_usId == 0) continue;
      CRICKETPLAYER* pDb = PlayerDbFindById(c->m_usId);
      if (pDb == nullptr) continue;
      AddMatchToCareer(c, pDb, iFormat);
      if (!PlayerFieldGet(c, kTotMatches)) continue;
      if (uTeam == uUser) {
        const uint32_t uHighScore = PlayerFieldGet(c, kTotHighScore);
        if (puChallenges != nullptr) {
          if (uHighScore >= 50) *puChallenges |= 0x4u;
          if (uHighScore >= 100) *puChallenges |= 0x8u;
          if (uHighScore >= 200) *puChallenges |= 0x10u;
          if (PlayerFieldGet(c, kTotMaidens) > 0) *puChallenges |= 0x100000u;
          if (PlayerFieldGet(c, kTotWickets) >= 10) *puChallenges |= 0x1000000u;
        }
        if (bHof) {
          KeepLargerBest(sHof.pBowling[USERBEST_CATCHES_MATCH], c->m_usId, PlayerFieldGet(c, kTotCatches), uTeam, uOther, uStadium);
          KeepLargerBest(sHof.pBowling[USERBEST_STUMPINGS_MATCH], c->m_usId, PlayerFieldGet(c, kTotStumpings), uTeam, uOther, uStadium);
          KeepLargerBest(sHof.pBatting[USERBEST_HIGHEST_SCORE], c->m_usId, uHighScore, uTeam, uOther, uStadium);
          if (uHighScore >= 100) CountBest(sHof.pBatting[USERBEST_HUNDREDS], c->m_usId, uTeam, uOther, uStadium);
        }
      }
      for (int f : {iFormat, MatchGetSecondFormat(iFormat)}) {
        if (f == FORMAT_NONE) continue;
        auto Rec = [&](uint32_t v) { return MakeRecord(c->m_usId, v, 0, 0, uTeam, uOther, uStadium); };
        for (auto q : {std::pair<int, uint32_t>{RECQ_MOST_RUNS, CareerGet(pDb, f, careerfield::kRuns)},
                       {RECQ_MOST_HUNDREDS, CareerGet(pDb, f, careerfield::kHundreds)},
                       {RECQ_MOST_WICKETS, CareerGet(pDb, f, careerfield::kWickets)},
                       {RECQ_MOST_FIVE_WICKETS, CareerGet(pDb, f, careerfield::kFiveWickets)},
                       {RECQ_MOST_CATCHES, CareerGet(pDb, f, careerfield::kCatches)},
                       {RECQ_MOST_STUMPINGS, CareerGet(pDb, f, careerfield::kStumpings)},
                       {RECQ_MOST_CATCHES_MATCH, PlayerFieldGet(c, kTotCatches)},
                       {RECQ_MOST_STUMPINGS_MATCH, PlayerFieldGet(c, kTotStumpings)}}) {
          if (q.second != 0) OfferToSet(f, q.first, Rec(q.second), &sQueues);
        }
      }
      // The highest score of the match against the opposing team.
      uint32_t uHigh = PlayerFieldGet(c, kTotHighScore);
      for (TEAMSTATS* pStats : apOtherStats) {
        if (pStats == nullptr || uHigh <= pStats->m_asSlot[5].m_usValue) continue;
        TEAMSTATSLOT& sl = pStats->m_asSlot[5];
        sl.m_usValue = (uint16_t)uHigh;
        sl.m_usValue2 = c->m_usId;
        sl.m_usHomeTeam = (uint16_t)uOther;
        sl.m_usAwayTeam = (uint16_t)uTeam;
        sl.m_usStadium = (uint16_t)uStadium;
      }
    }
  }
}

namespace {

void WriteSlot(TEAMSTATSLOT& sl, uint32_t uValue, uint32_t uValue2, uint32_t uHome, uint32_t uAway, uint32_t uStadium) {
  sl.m_usValue = (uint16_t)uValue;
  sl.m_usValue2 = (uint16_t)uValue2;
  sl.m_usHomeTeam = (uint16_t)uHome;
  sl.m_usAwayTeam = (uint16_t)uAway;
  sl.m_usStadium = (uint16_t)uStadium;
}

// A slot holds nothing while its two teams are equal (both 0 after a clear): a stored total
// may well have 0 wickets or 0 runs, so the figures cannot tell.
bool SlotIsEmpty(const TEAMSTATSLOT& sl) { return sl.m_usHomeTeam == sl.m_usAwayTeam; }

// An innings total of a team: highest (slot 0 or 3) and lowest (slot 2 or 4).
void OfferTotal(TEAMSTATS* p, int iHighSlot, int iLowSlot, int iRuns, int iWk, uint32_t uHome, uint32_t uAway,
                uint32_t uStadium) {
  if (iRuns < 0) return;
  TEAMSTATSLOT& h = p->m_asSlot[iHighSlot];
  if ((uint32_t)iRuns >= h.m_usValue || SlotIsEmpty(h)) WriteSlot(h, (uint32_t)iRuns, (uint32_t)iWk, uHome, uAway, uStadium);
  TEAMSTATSLOT& l = p->m_asSlot[iLowSlot];
  if (((uint32_t)iRuns <= l.m_usValue && (uint32_t)iWk >= l.m_usValue2) || SlotIsEmpty(l))
    WriteSlot(l, (uint32_t)iRuns, (uint32_t)iWk, uHome, uAway, uStadium);
}

void OfferLarger(TEAMSTATSLOT& sl, int iValue, uint32_t uHome, uint32_t uAway, uint32_t uStadium) {
  if (iValue > 0 && (uint32_t)iValue > sl.m_usValue) WriteSlot(sl, (uint32_t)iValue, 0, uHome, uAway, uStadium);
}

void OfferSmaller(TEAMSTATSLOT& sl, int iValue, uint32_t uHome, uint32_t uAway, uint32_t uStadium) {
  if (iValue > 0 && (sl.m_usValue == 0 || (uint32_t)iValue < sl.m_usValue))
    WriteSlot(sl, (uint32_t)iValue, 0, uHome, uAway, uStadium);
}

int InningsWickets(const CRICKETMATCH* m, int i) { return MatchGetInningsWickets(m, i); }

// The winning team, or -1 for a tie, a draw or a match not finished.
int WinnerOf(const CRICKETMATCH* m) { return m->m_iWinner == (uint32_t)kTeamNone ? -1 : (int)m->m_iWinner; }

// An innings that was played: a two-innings match marks innings 2 and 3 with -1 runs, and a
// match decided early never reaches the innings after its last one, whose figures stay 0
// and must not read as a total of 0.
bool InningsPlayed(const CRICKETMATCH* m, int i) { return m->m_asRuns[i] >= 0 && i <= m->m_cInnings; }

// A best partnership of one wicket: replaces the stored one when larger or none is stored.
void OfferPartnership(S_PartnershipRecord& r, const MATCHPARTNERSHIP& b, uint32_t uHome, uint32_t uAway,
                      uint32_t uStadium) {
  uint32_t id1 = b.m_uFirst & 0xffffu, id2 = b.m_uSecond & 0xffffu;
  if (id1 == 0 || id2 == 0 || id1 == id2) return;
  uint32_t uTotal = (b.m_uFirst >> 16) + (b.m_uSecond >> 16);
  if (uTotal > 0xffffu) uTotal = 0xffffu;
  if (uTotal <= r.m_usTotal && r.m_usBatsman1 != 0) return;
  r.m_usTotal = (uint16_t)uTotal;
  r.m_usBatsman1 = (uint16_t)id1;
  r.m_usBatsman2 = (uint16_t)id2;
  r.m_usHomeTeam = (uint16_t)uHome;
  r.m_usAwayTeam = (uint16_t)uAway;
  r.m_usStadium = (uint16_t)uStadium;
  r.m_bUnbroken = b.m_uFirstBroken ? 0u : 1u;
}

}  // namespace

void MatchUpdateTeamStatistics(void) {
  CRICKETMATCH* m = MatchGetRecord();
  const int iFormat = MatchGetFormat(m);
  if (iFormat == FORMAT_NONE) return;
  const uint32_t uHome = m->m_asTeam[0].m_iTeamId, uAway = m->m_asTeam[1].m_iTeamId;
  const uint32_t uStadium = m->m_usStadium;
  const int iCount = m->m_ucInningsCount > kMatchInnings ? kMatchInnings : m->m_ucInningsCount;
  // Margins are of a decided match: a drawn one has a side ahead, but no win.
  const int iLeader = WinnerOf(m);

  for (int f : {iFormat, MatchGetSecondFormat(iFormat)}) {
    if (f == FORMAT_NONE) continue;
    // The competition's list keeps the best partnership of each wicket, of either side.
    if (S_PartnershipRecord* pList = TournamentGetPartnershipRecords(MatchFormatRecordSet(f)))
      for (int s = 0; s < 2; ++s)
        for (int j = 0; j < kMatchWicketsPerInnings; ++j)
          OfferPartnership(pList[j], m->m_asBestPartnerships[s][j], uHome, uAway, uStadium);
    for (int s = 0; s < 2; ++s) {
      const uint32_t uTeam = m->m_asTeam[s].m_iTeamId;
      TEAMSTATS* p = TeamStats((int)uTeam, f);
      if (p == nullptr) continue;
      for (int i = 0; i < iCount; ++i) {
        if (!InningsPlayed(m, i)) continue;
        int iRuns = m->m_asRuns[i], iWk = InningsWickets(m, i);
        if (MatchGetBattingTeam(m, i) == uTeam) {
          OfferTotal(p, 0, 2, iRuns, iWk, uHome, uAway, uStadium);
          if (i == 1 && (uint32_t)iRuns > p->m_asSlot[1].m_usValue)
            WriteSlot(p->m_asSlot[1], (uint32_t)iRuns, (uint32_t)iWk, uHome, uAway, uStadium);
        } else {
          OfferTotal(p, 3, 4, iRuns, iWk, uHome, uAway, uStadium);
        }
      }
      for (int j = 0; j < kMatchWicketsPerInnings; ++j)
        OfferPartnership(p->m_asPartnership[j], m->m_asBestPartnerships[s][j], uHome, uAway, uStadium);
    }
    // Margins go into the home team's block only.
    TEAMSTATS* p = TeamStats((int)uHome, f);
    if (p == nullptr || iLeader < 0) continue;
    int iRunsMargin = (int)m->m_auAggregate[0] - (int)m->m_auAggregate[2];
    if ((uint32_t)iLeader == uHome) {
      int iFinal = m->m_sOversLimit == -1 ? 2 : 0;
      int iHomeInnings = -1;
      for (int i = 0, n = 0; i < iCount; ++i)
        if (MatchGetBattingTeam(m, i) == uHome && n++ == (iFinal ? 1 : 0)) iHomeInnings = i;
      int iWkMargin = iHomeInnings >= 0 ? 10 - InningsWickets(m, iHomeInnings) : 0;
      OfferLarger(p->m_asSlot[6], iRunsMargin, uHome, uAway, uStadium);
      OfferLarger(p->m_asSlot[7], iWkMargin, uHome, uAway, uStadium);
      OfferSmaller(p->m_asSlot[10], iRunsMargin, uHome, uAway, uStadium);
      OfferSmaller(p->m_asSlot[11], (int)m->m_auAggregate[1] - (int)m->m_auAggregate[3], uHome, uAway, uStadium);
    } else {
      OfferLarger(p->m_asSlot[8], -iRunsMargin, uHome, uAway, uStadium);
      OfferLarger(p->m_asSlot[9], (int)m->m_auAggregate[3] - (int)m->m_auAggregate[1], uHome, uAway, uStadium);
      OfferSmaller(p->m_asSlot[12], -iRunsMargin, uHome, uAway, uStadium);
      OfferSmaller(p->m_asSlot[13], (int)m->m_auAggregate[3] - (int)m->m_auAggregate[1], uHome, uAway, uStadium);
    }
  }
}

namespace {

// Beaten-teams bits. International sides (and the A sides and the all-star side after
// them) take bits 0..19 of the test and international one-day words; domestic and touring
// sides take the 36 bits of the two first-class and one-day words.
constexpr int kInternationalBitTeams[] = {0, 1, 3, 7, 13, 15, 20, 21, 23, 27, 30, 32, 39, 43,
                                          44, 45, 46, 47, 48, 58};
constexpr int kSharedBitFirst = 14;   // the A sides and the all-star side in a domestic mask
constexpr int kDomesticBitTeams[] = {2, 4, 5, 6, 8, 9, 10, 11, 12, 14, 16, 17, 18, 19, 22, 24, 25, 26,
                                     28, 29, 31, 33, 34, 35, 36, 37, 38, 40, 41, 42, 49, 50,
                                     51, 52, 53, 54};

int IndexOf(const int* pTeams, int iCount, int iTeam) {
  for (int k = 0; k < iCount; ++k)
    if (pTeams[k] == iTeam) return k;
  return -1;
}

void SetVictory(S_UserProfile* psUser, int iFormat, int iDiff, int iOpponent) {
  const USERVICTORYBITS s = MatchGetVictoryBits(iFormat, iOpponent);
  switch (iFormat) {
    case FORMAT_TEST: psUser->m_auVictoryFlagsTest[iDiff] |= s.uInternational; break;
    case FORMAT_ODI: psUser->m_auVictoryFlagsOdi[iDiff] |= s.uInternational; break;
    case FORMAT_FIRST_CLASS:
      psUser->m_auVictoryFlagsTest[iDiff] |= s.uInternational;
      psUser->m_auVictoryFlagsFirstClass[iDiff][0] |= s.auDomestic[0];
      psUser->m_auVictoryFlagsFirstClass[iDiff][1] |= s.auDomestic[1];
      break;
    case FORMAT_ONE_DAY:
      psUser->m_auVictoryFlagsOdi[iDiff] |= s.uInternational;
      psUser->m_auVictoryFlagsOneDay[iDiff][0] |= s.auDomestic[0];
      psUser->m_auVictoryFlagsOneDay[iDiff][1] |= s.auDomestic[1];
      break;
    default: break;
  }
}

bool RecordIsEmpty(const S_CricketUserRecord& r) {
  static const S_CricketUserRecord s_sEmpty = {};
  return memcmp(&r, &s_sEmpty, sizeof(r)) == 0;
}

S_CricketUserRecord TeamRecord(uint32_t uValue, uint32_t uWickets, uint32_t uUser, uint32_t uOther, uint32_t uStadium) {
  return MakeRecord(0, uValue, uWickets, 0, uUser, uOther, uStadium);
}

void KeepHigher(S_CricketUserRecord& r, const S_CricketUserRecord& sNew) {
  if (RecordIsEmpty(r) || sNew.m_usValue > r.m_usValue) r = sNew;
}

// The user's team records of the match: innings totals, and the result margin in runs.
void UpdateUserTeamRecords(const CRICKETMATCH* m, S_HofTeamRecord& sTeam, uint32_t uUser, uint32_t uOther,
                           int iSide, int iLeader) {
  const uint32_t uStadium = m->m_usStadium;
  const int iCount = m->m_ucInningsCount > kMatchInnings ? kMatchInnings : m->m_ucInningsCount;
  S_CricketUserRecord* r = sTeam.m_asRecords;
  for (int i = 0; i < iCount; ++i) {
    if (!InningsPlayed(m, i)) continue;
    const uint32_t uRuns = (uint32_t)m->m_asRuns[i];
    const uint32_t uWk = (uint32_t)InningsWickets(m, i);
    const S_CricketUserRecord sTotal = TeamRecord(uRuns, uWk, uUser, uOther, uStadium);
    if (MatchGetBattingTeam(m, i) == uUser) {
      KeepHigher(r[USERTEAM_HIGHEST_TOTAL], sTotal);
      if (i == 0) KeepHigher(r[USERTEAM_HIGHEST_BATTING_FIRST], sTotal);
      if (i == 1) KeepHigher(r[USERTEAM_HIGHEST_BATTING_SECOND], sTotal);
    } else {
      S_CricketUserRecord& l = r[USERTEAM_LOWEST_AGAINST];
      if (RecordIsEmpty(l) || (uRuns <= l.m_usValue && uWk >= l.m_usValue2)) l = sTotal;
    }
  }
  if (iLeader != (int)uUser) return;
  const int iUserRuns = m->m_auAggregate[iSide == 0 ? 0 : 2];
  const int iOtherRuns = m->m_auAggregate[iSide == 0 ? 2 : 0];
  const int iMargin = iUserRuns - iOtherRuns;
  if (iMargin <= 0) return;
  const bool bFirst = MatchGetBattingTeam(m, 0) == uUser;
  const S_CricketUserRecord sMargin = TeamRecord((uint32_t)iMargin, 0, uUser, uOther, uStadium);
  KeepHigher(r[bFirst ? USERTEAM_BIGGEST_WIN_BATTING_FIRST : USERTEAM_BIGGEST_WIN_BATTING_SECOND], sMargin);
  S_CricketUserRecord& n = r[bFirst ? USERTEAM_NARROWEST_WIN_BATTING_FIRST : USERTEAM_NARROWEST_WIN_BATTING_SECOND];
  if (RecordIsEmpty(n) || sMargin.m_usValue < n.m_usValue) n = sMargin;
}

}  // namespace

USERVICTORYBITS MatchGetVictoryBits(int iFormat, int iOpponent) {
  USERVICTORYBITS s{};
  const int iIntl = IndexOf(kInternationalBitTeams, (int)(sizeof(kInternationalBitTeams) / sizeof(int)), iOpponent);
  if (iFormat == FORMAT_TEST || iFormat == FORMAT_ODI) {
    if (iIntl >= 0) s.uInternational = 1u << iIntl;
  } else if (iFormat == FORMAT_FIRST_CLASS || iFormat == FORMAT_ONE_DAY) {
    const int iDom = IndexOf(kDomesticBitTeams, (int)(sizeof(kDomesticBitTeams) / sizeof(int)), iOpponent);
    if (iIntl >= kSharedBitFirst) s.uInternational = 1u << iIntl;
    if (iDom >= 0) s.auDomestic[iDom / 32] = 1u << (iDom % 32);
  }
  return s;
}

void MatchUpdateUserHallOfFame(void) {
  CRICKETMATCH* m = MatchGetRecord();
  const uint32_t uUser = MatchGetUserTeam(m);
  if (uUser == kTeamNone) return;
  const int iFormat = MatchGetFormat(m);
  if (iFormat == FORMAT_NONE) return;
  S_UserProfile* psUser = UserGetCurrent();
  HOFVIEW sHof{};
  if (psUser == nullptr || !UserHofView(m, iFormat, &sHof)) return;
  int iDiff = (int)m->m_iDifficulty;
  if (iDiff < 0 || iDiff >= kUserDifficulties) iDiff = 0;
  S_HofTeamRecord& sTeam = *sHof.pTeam;
  const int iSide = m->m_asTeam[1].m_iTeamId == uUser ? 1 : 0;
  const uint32_t uOther = m->m_asTeam[iSide ^ 1].m_iTeamId;
  // Only a decided match is a win; a drawn one counts as drawn, whoever was ahead.
  const int iLeader = WinnerOf(m);
  if (iLeader == (int)uUser) {
    // A test counts as first-class too, an international one-day match as one-day.
    SetVictory(psUser, iFormat, iDiff, (int)uOther);
    const int iSecond = MatchGetSecondFormat(iFormat);
    if (iSecond != FORMAT_NONE) SetVictory(psUser, iSecond, iDiff, (int)uOther);
  }
  uint32_t& uChallenges = psUser->m_asChallenges[iDiff].m_uChallengeFlags;
  static const uint32_t kPartnershipBits[6] = {0x20, 0x40, 0x80, 0x100, 0x200, 0x400};
  for (int j = 0; j < kMatchWicketsPerInnings; ++j) {
    const MATCHPARTNERSHIP& b = m->m_asBestPartnerships[iSide][j];
    uint32_t id1 = b.m_uFirst & 0xffffu, id2 = b.m_uSecond & 0xffffu;
    if (id1 == 0 || id2 == 0 || id1 == id2) continue;
    uint32_t uTotal = (b.m_uFirst >> 16) + (b.m_uSecond >> 16);
    for (int t = 0; t < 6; ++t)
      if (uTotal >= 50u * (uint32_t)(t + 1)) uChallenges |= kPartnershipBits[t];
    S_PartnershipRecord& r = sHof.pPartnerships[j];
    if (uTotal > r.m_usTotal) OfferPartnership(r, b, m->m_asTeam[0].m_iTeamId, m->m_asTeam[1].m_iTeamId, m->m_usStadium);
  }
  ++sTeam.m_iMatches;
  if (iLeader == (int)uUser) ++sTeam.m_iWins;
  else if (iLeader < 0) ++sTeam.m_iTies;
  else ++sTeam.m_iLosses;
  const int iCount = m->m_ucInningsCount > kMatchInnings ? kMatchInnings : m->m_ucInningsCount;
  for (int i = 0; i < iCount; ++i) {
    if (!InningsPlayed(m, i) || MatchGetBattingTeam(m, i) != uUser) continue;
    for (int t = 0; t < 4; ++t)
      if (m->m_asRuns[i] >= 100 * (t + 1) && sTeam.m_ausTotals[t] < 0xffff) ++sTeam.m_ausTotals[t];
  }
  UpdateUserTeamRecords(m, sTeam, uUser, uOther, iSide, iLeader);
}

namespace {
// The competition's teams in the order they are searched for a player.
const int* PlayerTeamOrder(int iType, int* piCount) {
  static const int kClubs[] = {5, 6, 8, 10, 11, 12, 14, 16, 17, 18, 24, 26, 29, 33, 34, 38, 41, 42};
  static const int kStates[] = {22, 28, 31, 35, 37, 40};
  static const int kNations[] = {0, 1, 3, 7, 13, 15, 20, 21, 23, 27, 30, 32, 39, 43};
  static const int kOthers[] = {0, 1, 3, 7, 13, 15, 20, 21, 23, 27, 30, 32, 39, 44, 45, 46, 47, 48, 49, 50,
                                51, 52, 53, 54, 2, 4, 9, 19, 25, 5, 6, 8, 10, 11, 12, 14, 16, 17, 18, 24,
                                26, 29, 33, 34, 38, 41, 42, 22, 28, 31, 35, 37, 40};
  if (iType >= 8 && iType <= 11) { *piCount = (int)(sizeof(kClubs) / sizeof(int)); return kClubs; }
  if (iType >= 12 && iType <= 14) { *piCount = (int)(sizeof(kStates) / sizeof(int)); return kStates; }
  if (iType >= 2 && iType <= 7) { *piCount = (int)(sizeof(kNations) / sizeof(int)); return kNations; }
  *piCount = (int)(sizeof(kOthers) / sizeof(int));
  return kOthers;
}

// A full sorted table's weakest record is its first; a record that ranks no higher than it
// would be refused by the push and could replace no record of its player.
bool RanksNoHigherThanTheWeakest(const S_Gsa* q, const S_CricketUserRecord* psRecord) {
  if (q->uCapacity == 0 || q->uCount < q->uCapacity || q->pfnCompare == nullptr) return false;
  return q->pfnCompare(q->pData, psRecord) >= 0;
}

// The same test for a ratio record of a player (never an empty record) offered to a full
// table of the two ratio orders whose weakest record is filled: the orders then compare the
// ratios alone, read here without the call.
bool RatioRanksNoHigherThanTheWeakest(const S_Gsa* q, float fValue) {
  if (q->uCapacity == 0 || q->uCount < q->uCapacity) return false;
  const S_CricketUserRecord* psWeakest = static_cast<const S_CricketUserRecord*>(q->pData);
  if (RecordIsEmpty(*psWeakest)) return false;
  if (q->pfnCompare == UserRecordOrderHighRatioBest) return !(psWeakest->m_fValue < fValue);
  if (q->pfnCompare == UserRecordOrderLowRatioBest) return !(fValue < psWeakest->m_fValue);
  return false;
}

// Every player id's team within the competition, as MatchFindPlayerTeam answers it, in one
// pass over the squads (the rebuild asks for all 1,600 players).
// Built at every match end: only the ids the last build set are cleared, not the whole
// map, and the map is kept as it is while the lists it was built from (each list's squad
// and team id, and the competition's order of teams) have not changed.
constexpr size_t kTeamsKeySize = offsetof(CRICKETTEAMLIST, m_iTeamId) + sizeof(int32_t);
static_assert(offsetof(CRICKETTEAMLIST, m_ausSquad) == 0 && offsetof(CRICKETTEAMLIST, m_iTeamId) == 40);
struct PLAYERTEAMS {
  uint8_t aucTeam[65536];
  uint16_t ausSet[kTeamCount * kSquadSize];
  int iSet = -1;   // -1: the map was never cleared
  const int* piOrder = nullptr;   // the order of teams it was built for
  int iOrderCount = 0;
  uint8_t aucKey[kTeamCount][kTeamsKeySize];   // the squads and team ids it was built from
};
void BuildPlayerTeams(int iType, PLAYERTEAMS* ps) {
  int n = 0;
  const int* p = PlayerTeamOrder(iType, &n);
  const CRICKETTEAMLIST* pLists = TeamListGetTable();
  uint8_t aucKey[kTeamCount][kTeamsKeySize];
  for (int i = 0; i < kTeamCount; ++i) memcpy(aucKey[i], &pLists[i], kTeamsKeySize);
  if (ps->iSet >= 0 && ps->piOrder == p && ps->iOrderCount == n && memcmp(aucKey, ps->aucKey, sizeof(aucKey)) == 0)
    return;
  ps->piOrder = p;
  ps->iOrderCount = n;
  memcpy(ps->aucKey, aucKey, sizeof(aucKey));
  if (ps->iSet < 0) memset(ps->aucTeam, kTeamNone, sizeof(ps->aucTeam));
  for (int i = 0; i < ps->iSet; ++i) ps->aucTeam[ps->ausSet[i]] = kTeamNone;
  ps->iSet = 0;
  // Each team's list as TeamListGetById finds it (the first with the id), from one pass
  // over the lists rather than a search for every team.
  int aiList[kTeamCount];
  for (int& i : aiList) i = -1;
  for (int i = kTeamCount - 1; i >= 0; --i)
    if (pLists[i].m_iTeamId >= 0 && pLists[i].m_iTeamId < kTeamCount) aiList[pLists[i].m_iTeamId] = i;
  // Later teams first, so the first team in the order that holds a player has the last word.
  for (int k = n - 1; k >= 0; --k) {
    const CRICKETTEAMLIST* pList = p[k] >= 0 && p[k] < kTeamCount && aiList[p[k]] >= 0 ? &pLists[aiList[p[k]]] : nullptr;
    if (pList == nullptr) continue;
    for (int j = 0; j < kSquadSize; ++j) {
      const uint16_t usId = pList->m_ausSquad[j];
      if (usId == 0) continue;
      ps->aucTeam[usId] = (uint8_t)p[k];
      if (ps->iSet < (int)(sizeof(ps->ausSet) / sizeof(ps->ausSet[0]))) ps->ausSet[ps->iSet++] = usId;
    }
  }
}
}  // namespace

namespace {
// The four average tables of one format, cleared for the rebuild.
struct AVERAGETABLES {
  int iFormat;
  S_Gsa* aq[4];
};

bool ClearAverageTables(int iFormat, AVERAGETABLES* ps) {
  static const int kQueues[4] = {RECQ_HIGHEST_AVERAGE, RECQ_BEST_ECONOMY, RECQ_BEST_AVERAGE, RECQ_BEST_STRIKE_RATE};
  ps->iFormat = iFormat;
  bool bAny = false;
  for (int k = 0; k < 4; ++k) {
    ps->aq[k] = TournamentGetRecordQueue(MatchFormatRecordSet(iFormat), kQueues[k]);
    if (ps->aq[k] != nullptr && ps->aq[k]->pData != nullptr) {
      memset(ps->aq[k]->pData, 0, (size_t)ps->aq[k]->uElementSize * ps->aq[k]->uCapacity);
      bAny = true;
    }
  }
  return bAny;
}

// Tables of two formats that share no storage fill independently, so one walk of the
// player table can offer every player to both.
bool ShareStorage(const AVERAGETABLES& a, const AVERAGETABLES& b) {
  for (const S_Gsa* p : a.aq)
    for (const S_Gsa* q : b.aq)
      if (p != nullptr && q != nullptr && p->pData != nullptr && p->pData == q->pData) return true;
  return false;
}

// A player's four ratios of a format (average, economy, bowling average, strike rate) as
// counts to divide, each only where it is defined.
struct PLAYERRATIOS {
  uint32_t auNum[4], auDen[4];
  bool ab[4];
  float Value(int k) const { return (float)auNum[k] / (float)auDen[k]; }
};
constexpr uint32_t WordField(const uint32_t* pu, careerfield::FIELD f) {
  return (pu[f.ucWord] >> f.ucShift) & (f.ucBits >= 32 ? 0xffffffffu : (1u << f.ucBits) - 1u);
}
inline PLAYERRATIOS RatiosOfWords(const uint32_t* pu) {
  using namespace careerfield;
  uint32_t uInnings = WordField(pu, kInnings), uNotOuts = WordField(pu, kNotOuts);
  uint32_t uRuns = WordField(pu, kRuns), uOvers = WordField(pu, kOvers);
  uint32_t uConceded = WordField(pu, kRunsConceded), uWk = WordField(pu, kWickets);
  PLAYERRATIOS r{{uRuns, uConceded, uConceded, uOvers * 6u}, {uInnings - uNotOuts, uOvers, uWk, uWk}, {}};
  r.ab[0] = uInnings > uNotOuts;
  r.ab[1] = uOvers != 0;
  r.ab[2] = uWk != 0;
  r.ab[3] = uWk >= 5 && uOvers != 0;
  return r;
}

PLAYERRATIOS RatiosOf(const CRICKETPLAYER* p, int f) { return RatiosOfWords(p->m_asFormat[f].m_auWord); }

void OfferPlayerAverages(const CRICKETPLAYER* p, int iTeam, const AVERAGETABLES& s) {
  const PLAYERRATIOS r = RatiosOf(p, s.iFormat);
  for (int k = 0; k < 4; ++k) {
    S_Gsa* q = s.aq[k];
    if (!r.ab[k] || q == nullptr) continue;
    const float fValue = r.Value(k);
    if (RatioRanksNoHigherThanTheWeakest(q, fValue)) continue;
    S_CricketUserRecord sRecord = MakeRecord(p->m_usId, 0, 0, fValue, (uint32_t)iTeam, kTeamNone, 0);
    // Most players rank no higher than the weakest record of a full table: then neither
    // the update (the weakest ranks lowest of all) nor the push would change anything.
    if (RanksNoHigherThanTheWeakest(q, &sRecord)) continue;
    if (!S_GsaUpdateItem(q, &sRecord)) S_GsaQueuePush(q, &sRecord);
  }
}

// Every player of the table who plays for a team of the competition, in table order.
template <typename FN>
void ForEachTeamPlayer(const PLAYERTEAMS& sTeams, FN fn) {
  const CRICKETPLAYER* pTable = PlayerDbReadTable();
  for (int n = 0; n < kPlayerDbCount; ++n) {
    const CRICKETPLAYER* p = &pTable[n];
    if (p->m_usId == 0) continue;
    const int iTeam = sTeams.aucTeam[p->m_usId];
    if (iTeam != kTeamNone) fn(p, iTeam);
  }
}

void OfferAverages(const PLAYERTEAMS& sTeams, const AVERAGETABLES* as, int iCount) {
  ForEachTeamPlayer(sTeams, [&](const CRICKETPLAYER* p, int iTeam) {
    for (int i = 0; i < iCount; ++i) OfferPlayerAverages(p, iTeam, as[i]);
  });
}

// A ratio table as the walk fills it: the same places, the same tests, insertions and
// sorting steps as the queue's, on a value and an id per place instead of whole records
// through the comparison call. The records are written once, at the end of the walk.
constexpr uint32_t kRatioPlaces = 16;
struct RATIOPLACE {
  float fValue;
  uint16_t usId;     // 0: the place is empty
  uint8_t ucTeam;
};
struct RATIOTABLE {
  S_Gsa* q;          // nullptr: the format has no such table
  bool bHighBest;
  bool bSamePlayer;  // the queue replaces a player's own record rather than pushing
  uint32_t uPlaces;
  RATIOPLACE as[kRatioPlaces];
};

// The ratio orders' answer for two places: an empty place ranks lowest, two empty ones tie.
int RatioOrder(bool bHighBest, const RATIOPLACE& a, const RATIOPLACE& b) {
  if (a.usId == 0 || b.usId == 0) return a.usId == b.usId ? 0 : (a.usId == 0 ? -1 : 1);
  const float x = bHighBest ? a.fValue : b.fValue, y = bHighBest ? b.fValue : a.fValue;
  return x < y ? -1 : (y < x ? 1 : 0);
}

// The table's stable insertion sort once place i has taken a record ranking higher than
// the one it held, the others in order: the sort would carry it past every record it
// ranks strictly above and leave the rest, which is what this does without the sort's
// pass over the remaining places.
void RatioRise(RATIOTABLE& t, uint32_t i) {
  // The rising record is held aside and the ones it passes move down a place each.
  const RATIOPLACE s = t.as[i];
  uint32_t j = i;
  for (; j + 1 < t.uPlaces && RatioOrder(t.bHighBest, s, t.as[j + 1]) > 0; ++j) t.as[j] = t.as[j + 1];
  t.as[j] = s;
}

// The update of the player's own record, else the push into a full table.
void RatioOffer(RATIOTABLE& t, uint16_t usId, int iTeam, float fValue) {
  if (t.q == nullptr) return;
  const RATIOPLACE s{fValue, usId, (uint8_t)iTeam};
  // No higher than the weakest: the push refuses it and no record of his ranks lower.
  if (RatioOrder(t.bHighBest, t.as[0], s) >= 0) return;
  if (t.bSamePlayer)
    for (uint32_t i = 0; i < t.uPlaces; ++i) {
      if (t.as[i].usId != usId) continue;
      if (RatioOrder(t.bHighBest, t.as[i], s) < 0) {
        t.as[i] = s;
        RatioRise(t, i);
      }
      return;
    }
  t.as[0] = s;
  RatioRise(t, 0);
}

// A cleared table the walk can fill on places: a full queue of the two ratio orders over
// records, matching players by id or not at all.
bool RatioTableOf(S_Gsa* q, RATIOTABLE* pt) {
  pt->q = q;
  pt->bHighBest = false;
  pt->bSamePlayer = false;
  pt->uPlaces = 0;
  memset(pt->as, 0, sizeof(pt->as));
  if (q == nullptr) return true;
  if (q->pData == nullptr || q->uElementSize != sizeof(S_CricketUserRecord) || q->uCapacity == 0 ||
      q->uCapacity > kRatioPlaces || q->uCount != q->uCapacity)
    return false;
  if (q->pfnCompare != UserRecordOrderHighRatioBest && q->pfnCompare != UserRecordOrderLowRatioBest) return false;
  if (q->pfnMatch != nullptr && q->pfnMatch != UserRecordSamePlayer) return false;
  pt->bHighBest = q->pfnCompare == UserRecordOrderHighRatioBest;
  pt->bSamePlayer = q->pfnMatch != nullptr;
  pt->uPlaces = q->uCapacity;
  return true;
}

// The offer of a ratio of two counts: most rank no higher than the weakest place, which
// is told without the division. Counts below 2^24 are exact as floats and the weakest
// value times such a count is exact as a double, so the test is that of the exact ratio,
// and the division's rounding keeps a ratio at or beyond the weakest value on that side.
void RatioOfferCounts(RATIOTABLE& t, uint16_t usId, int iTeam, uint32_t uNum, uint32_t uDen) {
  if (t.q == nullptr) return;
  const RATIOPLACE& w = t.as[0];
  if (w.usId != 0 && uNum < (1u << 24) && uDen < (1u << 24)) {
    const double dBound = (double)w.fValue * (double)uDen;
    if (t.bHighBest ? (double)uNum <= dBound : (double)uNum >= dBound) return;
  }
  RatioOffer(t, usId, iTeam, (float)uNum / (float)uDen);
}

// A format's tables as the quick test sees them, in whole numbers: per ratio a bound on
// the weakest value (rounded down where a higher ratio ranks better, up where lower) and
// +1 or -1 for that side. A table without a filled weakest place takes every ratio it
// defines (a bound beyond any ratio, on the worse side); a table that does not exist takes
// none (a bound beyond any ratio, on the better side).
struct RATIOLANES {
  int32_t aiBound[4], aiSign[4];
};
constexpr int32_t kRatioBeyond = 1 << 17;   // beyond every ratio of counts of 15 bits
void RatioLanesOf(const RATIOTABLE (&at)[4], RATIOLANES* pl) {
  for (int k = 0; k < 4; ++k) {
    const RATIOTABLE& t = at[k];
    const int32_t iSign = t.bHighBest ? 1 : -1;
    const float fWeak = t.as[0].fValue;
    int32_t iBound;
    if (t.q == nullptr) iBound = iSign * kRatioBeyond;
    else if (t.as[0].usId == 0 || !(fWeak >= 0.0f && fWeak < (float)kRatioBeyond)) iBound = -iSign * kRatioBeyond;
    else iBound = (int32_t)(t.bHighBest ? __builtin_floorf(fWeak) : __builtin_ceilf(fWeak));
    pl->aiBound[k] = iBound;
    pl->aiSign[k] = iSign;
  }
}

// Whether any ratio of a player's format block might rank above its table's weakest
// place. Never false where the exact test would offer the ratio: a defined ratio has a
// positive denominator, and a ratio beyond the weakest value is beyond the bound. An
// undefined ratio is given a zero denominator (and the average a zero numerator), which
// passes at most where a higher ratio ranks better; the exact test decides for whatever
// passes.
static_assert(careerfield::kRuns.ucBits <= 12 && careerfield::kRunsConceded.ucBits <= 12 &&
              careerfield::kOvers.ucBits <= 12 && careerfield::kInnings.ucBits <= 12 &&
              careerfield::kWickets.ucBits <= 12);
// Whether a format block holds any count a ratio is made of: a player who never played the
// format (most of a fresh database) defines no ratio.
inline bool HasRatioCounts(const uint32_t* pu) {
  using namespace careerfield;
  return (pu[kInnings.ucWord] | pu[kNotOuts.ucWord] | pu[kRuns.ucWord] | pu[kOvers.ucWord] |
          pu[kRunsConceded.ucWord] | pu[kWickets.ucWord]) != 0;
}
inline bool MayRankAboveTheWeakest(const uint32_t* pu, const RATIOLANES& l) {
  using namespace careerfield;
  if (!HasRatioCounts(pu)) return false;
  const int32_t iInnings = (int32_t)WordField(pu, kInnings), iNotOuts = (int32_t)WordField(pu, kNotOuts);
  const int32_t iWk = (int32_t)WordField(pu, kWickets), iOvers = (int32_t)WordField(pu, kOvers);
  const int32_t iConceded = (int32_t)WordField(pu, kRunsConceded);
  const bool bBatted = iInnings > iNotOuts;
  const int32_t iRuns = bBatted ? (int32_t)WordField(pu, kRuns) : 0, iOuts = bBatted ? iInnings - iNotOuts : 0;
  const int32_t iStrikeWk = iWk >= 5 && iOvers != 0 ? iWk : 0;
  auto Above = [&](int k, int32_t iNum, int32_t iDen) { return (iNum - l.aiBound[k] * iDen) * l.aiSign[k] > 0; };
  return (int(Above(0, iRuns, iOuts)) | int(Above(1, iConceded, iOvers)) | int(Above(2, iConceded, iWk)) |
          int(Above(3, 6 * iOvers, iStrikeWk))) != 0;
}

// The walk for one or both formats of a match. Most players rank no higher than any
// table's weakest place: the quick test tells them without a branch per ratio (whether a
// player has a ratio at all follows no pattern); the others are offered ratio by ratio as
// before.
template <int N>
void WalkOnPlaces(const PLAYERTEAMS& sTeams, const AVERAGETABLES* as, RATIOTABLE (&at)[2][4]) {
  int aiFormat[N];
  RATIOLANES asLanes[N];
  for (int i = 0; i < N; ++i) {
    aiFormat[i] = as[i].iFormat;
    RatioLanesOf(at[i], &asLanes[i]);
  }
  // A player without counts in the formats offers nothing whatever his team: only the
  // database's career slots can hold counts, and of those the id and the team map are read
  // only for the ones with counts in these formats (the same players in the same order as
  // a walk over the team players).
  const CRICKETPLAYER* pTable = PlayerDbReadTable();
  const uint64_t* puSlots = PlayerDbCareerSlots();
  for (int iWord = 0; iWord < kPlayerDbSlotWords; ++iWord)
    for (uint64_t uBits = puSlots[iWord]; uBits != 0; uBits &= uBits - 1) {
      const int n = iWord * 64 + __builtin_ctzll(uBits);
      if (n >= kPlayerDbCount) break;
      const CRICKETPLAYER* p = &pTable[n];
      bool bCounts = false;
#pragma GCC unroll 2
      for (int i = 0; i < N; ++i) bCounts |= HasRatioCounts(p->m_asFormat[aiFormat[i]].m_auWord);
      if (!bCounts || p->m_usId == 0) continue;
      const int iTeam = sTeams.aucTeam[p->m_usId];
      if (iTeam == kTeamNone) continue;
#pragma GCC unroll 2
      for (int i = 0; i < N; ++i) {
        const uint32_t* pu = p->m_asFormat[aiFormat[i]].m_auWord;
        if (!MayRankAboveTheWeakest(pu, asLanes[i])) continue;
        const PLAYERRATIOS r = RatiosOfWords(pu);
        for (int k = 0; k < 4; ++k)
          if (r.ab[k]) RatioOfferCounts(at[i][k], p->m_usId, iTeam, r.auNum[k], r.auDen[k]);
        RatioLanesOf(at[i], &asLanes[i]);
      }
    }
}

// The rebuild on places, when every table allows it and no two share storage; false
// (nothing written) otherwise.
bool OfferAveragesOnPlaces(const PLAYERTEAMS& sTeams, const AVERAGETABLES* as, int iCount) {
  RATIOTABLE at[2][4];
  for (int i = 0; i < iCount; ++i)
    for (int k = 0; k < 4; ++k)
      if (!RatioTableOf(as[i].aq[k], &at[i][k])) return false;
  for (int a = 0; a < iCount * 4; ++a)
    for (int b = a + 1; b < iCount * 4; ++b) {
      const S_Gsa* p = at[a / 4][a % 4].q;
      const S_Gsa* q = at[b / 4][b % 4].q;
      if (p != nullptr && q != nullptr && p->pData == q->pData) return false;
    }
  if (iCount == 2) WalkOnPlaces<2>(sTeams, as, at);
  else WalkOnPlaces<1>(sTeams, as, at);
  for (int i = 0; i < iCount; ++i)
    for (const RATIOTABLE& t : at[i]) {
      if (t.q == nullptr) continue;
      auto* psRecords = static_cast<S_CricketUserRecord*>(t.q->pData);
      for (uint32_t k = 0; k < t.uPlaces; ++k) {
        const RATIOPLACE& s = t.as[k];
        if (s.usId == 0) memset(&psRecords[k], 0, sizeof(psRecords[k]));
        else psRecords[k] = MakeRecord(s.usId, 0, 0, s.fValue, s.ucTeam, kTeamNone, 0);
      }
    }
  return true;
}
}  // namespace

void MatchRebuildAverageRecords(void) {
  CRICKETMATCH* m = MatchGetRecord();
  const int iFormat = MatchGetFormat(m);
  if (iFormat == FORMAT_NONE) return;
  AVERAGETABLES as[2];
  int iCount = 0;
  for (int f : {iFormat, MatchGetSecondFormat(iFormat)})
    if (f != FORMAT_NONE && ClearAverageTables(f, &as[iCount])) ++iCount;
  if (iCount == 0) return;
  // The squads do not change during the rebuild: the team map is built once for both formats.
  static PLAYERTEAMS s_sTeams;
  BuildPlayerTeams((int)FeGetRoot()->msTournament.eType, &s_sTeams);
  if (iCount == 2 && ShareStorage(as[0], as[1])) {
    // Shared storage: the second format's clearing comes after the first's walk, as the
    // tables would see it format by format.
    ClearAverageTables(as[0].iFormat, &as[0]);
    OfferAverages(s_sTeams, &as[0], 1);
    ClearAverageTables(as[1].iFormat, &as[1]);
    OfferAverages(s_sTeams, &as[1], 1);
    return;
  }
  if (!OfferAveragesOnPlaces(s_sTeams, as, iCount)) OfferAverages(s_sTeams, as, iCount);
}


int MatchFindPlayerTeam(int iType, int iPlayerId) {
  int n = 0;
  const int* p = PlayerTeamOrder(iType, &n);
  for (int k = 0; k < n; ++k)
    if (TeamListHasPlayer(p[k], iPlayerId)) return p[k];
  return kTeamNone;
}

// The getters test first-class, then international one-day, then one-day, else test.
namespace {
int GetterFormat(const CRICKETMATCH* m) {
  if (MatchIsFirstClass(m)) return FORMAT_FIRST_CLASS;
  if (MatchIsOdi(m)) return FORMAT_ODI;
  if (MatchIsOneDay(m)) return FORMAT_ONE_DAY;
  return FORMAT_TEST;
}
}  // namespace

int PlayerGetHighScore(const CRICKETPLAYER* p, const CRICKETMATCH* m) {
  if (p == nullptr) return 0;
  switch (GetterFormat(m)) {
    case FORMAT_FIRST_CLASS: return PlayerFieldGetSigned(p, playerfield::kHighScoreFirstClass);
    case FORMAT_ODI: return PlayerFieldGetSigned(p, playerfield::kHighScoreOdi);
    case FORMAT_ONE_DAY: return PlayerFieldGetSigned(p, playerfield::kHighScoreOneDay);
    default: return PlayerFieldGetSigned(p, playerfield::kHighScoreTest);
  }
}

int PlayerGetBattingAverage(const CRICKETPLAYER* p, const CRICKETMATCH* m) {
  if (p == nullptr) return 0;
  switch (GetterFormat(m)) {
    case FORMAT_FIRST_CLASS: return (int)PlayerFieldGet(p, playerfield::kAverageFirstClass);
    case FORMAT_ODI: return (int)PlayerFieldGet(p, playerfield::kAverageOdi);
    case FORMAT_ONE_DAY: return (int)PlayerFieldGet(p, playerfield::kAverageOneDay);
    default: return (int)PlayerFieldGet(p, playerfield::kAverageTest);
  }
}

int PlayerGetBestBowlingRuns(const CRICKETPLAYER* p, const CRICKETMATCH* m) {
  if (p == nullptr) return 0;
  switch (GetterFormat(m)) {
    case FORMAT_FIRST_CLASS: return (int)PlayerFieldGet(p, playerfield::kBestRunsFirstClass);
    case FORMAT_ODI: return PlayerFieldGetSigned(p, playerfield::kBestRunsOdi);
    case FORMAT_ONE_DAY: return PlayerFieldGetSigned(p, playerfield::kBestRunsOneDay);
    default: return PlayerFieldGetSigned(p, playerfield::kBestRunsTest);
  }
}

int PlayerGetBestBowlingWickets(const CRICKETPLAYER* p, const CRICKETMATCH* m) {
  if (p == nullptr) return 0;
  switch (GetterFormat(m)) {
    case FORMAT_FIRST_CLASS: return (int)PlayerFieldGet(p, playerfield::kBestWicketsFirstClass);
    case FORMAT_ODI: return (int)PlayerFieldGet(p, playerfield::kBestWicketsOdi);
    case FORMAT_ONE_DAY: return (int)PlayerFieldGet(p, playerfield::kBestWicketsOneDay);
    default: return (int)PlayerFieldGet(p, playerfield::kBestWicketsTest);
  }
}

int PlayerGetBowlingAverage(const CRICKETPLAYER* p, const CRICKETMATCH* m) {
  if (p == nullptr) return 0;
  switch (GetterFormat(m)) {
    case FORMAT_FIRST_CLASS: return (int)PlayerFieldGet(p, playerfield::kBowlAverageFirstClass);
    case FORMAT_ODI: return (int)PlayerFieldGet(p, playerfield::kBowlAverageOdi);
    case FORMAT_ONE_DAY: return (int)PlayerFieldGet(p, playerfield::kBowlAverageOneDay);
    default: return (int)PlayerFieldGet(p, playerfield::kBowlAverageTest);
  }
}

const CAREERBLOCK* PlayerGetFormatStats(const CRICKETPLAYER* p, const CRICKETMATCH* m) {
  if (p == nullptr) return nullptr;
  switch (GetterFormat(m)) {
    case FORMAT_FIRST_CLASS: return &p->m_asCareer[2];
    case FORMAT_ODI: return &p->m_asCareer[1];
    case FORMAT_ONE_DAY: return &p->m_asCareer[3];
    default: return &p->m_asCareer[0];
  }
}

const char* MatchGetCareerStatsTitle(const CRICKETMATCH* m, char* pszBuffer, int iSize) {
  static const char* const kTitle[4] = {"test career stats", "first class career stats", "one day career stats",
                                        "odi career stats"};
  if (pszBuffer == nullptr || iSize <= 0) return pszBuffer;
  snprintf(pszBuffer, (size_t)iSize, "%s", kTitle[GetterFormat(m)]);
  return pszBuffer;
}

float PlayerGetFormatStrikeRate(const CRICKETPLAYER* p, const CRICKETMATCH* m) {
  const CAREERBLOCK* b = PlayerGetFormatStats(p, m);
  if (b == nullptr || b->m_usWickets == 0) return 0.0f;
  return (float)(b->m_usOvers * 6) / (float)b->m_usWickets;
}

float PlayerGetFormatEconomy(const CRICKETPLAYER* p, const CRICKETMATCH* m) {
  const CAREERBLOCK* b = PlayerGetFormatStats(p, m);
  if (b == nullptr || b->m_usOvers == 0) return 0.0f;
  return (float)b->m_usRunsConceded / (float)b->m_usOvers;
}


namespace {

int MatchDifficulty(const CRICKETMATCH* m) {
  const int iDiff = (int)m->m_iDifficulty;
  return iDiff < 0 || iDiff >= kUserDifficulties ? 0 : iDiff;
}

bool UserHofView(const CRICKETMATCH* m, int iFormat, HOFVIEW* pView) {
  static const int kHof[4] = {USER_HOF_TEST, USER_HOF_FIRST_CLASS, USER_HOF_ONE_DAY, USER_HOF_ODI};
  if (iFormat < 0 || iFormat > 3) return false;
  S_UserProfile* psUser = UserGetCurrent();
  if (psUser == nullptr) return false;
  const int iDiff = MatchDifficulty(m);
  S_HofRecords& sHof = psUser->m_asHallOfFame[kHof[iFormat]];
  pView->pBatting = sHof.m_asBatting[iDiff];
  pView->pBowling = sHof.m_asBowling[iDiff];
  pView->pTeam = &sHof.m_asTeam[iDiff];
  pView->pPartnerships = sHof.m_asPartnerships[iDiff];
  return true;
}

uint32_t* UserChallengeWord(const CRICKETMATCH* m) {
  S_UserProfile* psUser = UserGetCurrent();
  if (psUser == nullptr) return nullptr;
  return &psUser->m_asChallenges[MatchDifficulty(m)].m_uChallengeFlags;
}

uint32_t UserOpponent(const CRICKETMATCH* m, uint32_t uUser) {
  return m->m_asTeam[0].m_iTeamId == uUser ? m->m_asTeam[1].m_iTeamId : m->m_asTeam[0].m_iTeamId;
}

// The user's quickest fifty (hundred) of the format: fewer balls, or none stored.
void RecordMilestone(CRICKETMATCH* m, const CRICKETPLAYER* s, int iUserSlot) {
  if (m == nullptr || s == nullptr) return;
  const uint32_t uUser = MatchGetUserTeam(m);
  if (uUser == kTeamNone) return;
  HOFVIEW sHof{};
  if (!UserHofView(m, MatchGetFormat(m), &sHof)) return;
  const uint32_t uBalls = PlayerFieldGet(s, matchfield::kBallsFaced);
  S_CricketUserRecord& b = sHof.pBatting[iUserSlot];
  if (b.m_usPlayerId == 0 || uBalls < b.m_usValue)
    b = MakeRecord(s->m_usId, uBalls, 0, 0, uUser, UserOpponent(m, uUser), m->m_usStadium);
}

// The striker's balls faced into a quickest queue of the format and of the second set: an
// entry he has is replaced when fewer balls, else he is pushed. 1 when the format's own
// queue took him as a new entry.
int OfferQuickest(CRICKETMATCH* m, const CRICKETPLAYER* s, int iQueue) {
  if (m == nullptr || s == nullptr || s->m_usId == 0) return 0;
  const int iFormat = MatchGetFormat(m);
  if (iFormat == FORMAT_NONE) return 0;
  const S_CricketUserRecord r = MakeRecord(s->m_usId, PlayerFieldGet(s, matchfield::kBallsFaced), 0, 0,
                                           m->m_iBattingTeam, m->m_iBowlingTeam, m->m_usStadium);
  int bNew = 0;
  for (int f : {iFormat, MatchGetSecondFormat(iFormat)}) {
    if (f == FORMAT_NONE) continue;
    S_Gsa* q = TournamentGetRecordQueue(MatchFormatRecordSet(f), iQueue);
    if (q == nullptr) continue;
    bool bCalled = false;
    const int bHeld = UpdatePlayerRecord(q, r, &bCalled);
    if (bCalled || !bHeld) ForgetFloors(KeptQueues(), q);
    if (bHeld) continue;
    S_GsaQueuePush(q, &r);
    if (f == iFormat) bNew = 1;
  }
  return bNew;
}

}  // namespace

void MatchRecordFifty(CRICKETMATCH* pMatch, CRICKETPLAYER* pStriker) {
  RecordMilestone(pMatch, pStriker, USERBEST_QUICKEST_FIFTY);
}

void MatchRecordHundred(CRICKETMATCH* pMatch, CRICKETPLAYER* pStriker) {
  RecordMilestone(pMatch, pStriker, USERBEST_QUICKEST_HUNDRED);
}

void MatchOfferQuickestFifty(CRICKETMATCH* pMatch, const CRICKETPLAYER* pStriker) {
  if (OfferQuickest(pMatch, pStriker, RECQ_QUICKEST_FIFTY)) ++s_iFifties;
}

void MatchOfferQuickestHundred(CRICKETMATCH* pMatch, const CRICKETPLAYER* pStriker) {
  if (OfferQuickest(pMatch, pStriker, RECQ_QUICKEST_HUNDRED)) ++s_iHundreds;
}

void MatchRecordHatTrick(CRICKETMATCH* m, const CRICKETPLAYER* pBowler) {
  if (m == nullptr) return;
  const uint32_t uUser = MatchGetUserTeam(m);
  if (uUser == kTeamNone) return;
  HOFVIEW sHof{};
  if (!UserHofView(m, MatchGetFormat(m), &sHof)) return;
  CountBest(sHof.pBowling[USERBEST_HAT_TRICKS], pBowler != nullptr ? pBowler->m_usId : 0, uUser,
            UserOpponent(m, uUser), m->m_usStadium);
}

void MatchOfferOverRuns(CRICKETMATCH* m, const CRICKETPLAYER* p) {
  if (m == nullptr || p == nullptr || p->m_sOverRuns <= 0) return;
  RECORDQUEUES* pQueues = KeptQueues();
  int iFormat;
  if (pQueues == nullptr) {
    iFormat = MatchGetFormat(m);
  } else {
    if (!pQueues->bFormatKnown) pQueues->iFormat = MatchGetFormat(m);
    pQueues->bFormatKnown = true;
    iFormat = pQueues->iFormat;
  }
  if (iFormat == FORMAT_NONE) return;
  // Offered every over: where both tables' floors are known (AtOrBelowTheFloor) and the
  // over's runs reach neither, nothing would change, told before the record is made.
  if (pQueues != nullptr && p->m_usId != 0) {
    const uint32_t uRuns = (uint32_t)p->m_sOverRuns;
    bool bBelow = true;
    for (int f : {iFormat, MatchGetSecondFormat(iFormat)})
      if (f != FORMAT_NONE)
        bBelow &= pQueues->aucFloor[f][RECQ_MOST_RUNS_OVER] == 1 && uRuns <= pQueues->ausFloor[f][RECQ_MOST_RUNS_OVER];
    if (bBelow) return;
  }
  OfferRecord(iFormat, RECQ_MOST_RUNS_OVER,
              MakeRecord(p->m_usId, (uint32_t)p->m_sOverRuns, 0, 0, m->m_iBattingTeam, m->m_iBowlingTeam, m->m_usStadium), 0,
              pQueues);
}

void MatchUpdateUserOverBest(CRICKETMATCH* m, int iBatsmanId, int iOverRuns) {
  if (m == nullptr) return;
  const uint32_t uUser = MatchGetUserTeam(m);
  if (uUser == kTeamNone || iOverRuns < 0) return;
  HOFVIEW sHof{};
  if (!UserHofView(m, MatchGetFormat(m), &sHof)) return;
  S_CricketUserRecord& b = sHof.pBatting[USERBEST_MOST_RUNS_OVER];
  if (b.m_usValue < (uint32_t)iOverRuns)
    b = MakeRecord(iBatsmanId, (uint32_t)iOverRuns, 0, 0, uUser, UserOpponent(m, uUser), m->m_usStadium);
}

void MatchKeepRecordQueues(int bKeep) {
  s_bKeepQueues = bKeep != 0;
  if (s_bKeepQueues) s_sKeptQueues = RECORDQUEUES{};
}
