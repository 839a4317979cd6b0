// The player database: its static arrays, the database file, lookups and stores, the rating
// curves and the small career-rate helpers.
#include "lib/match/database/database.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "lib/match/database/database_local.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

// The file is the little-endian image of the arrays, read straight into them.
static_assert(std::endian::native == std::endian::little);

namespace {

// Owns the table of player records and fills it, together with the team lists, from one file
// image. A load goes through the scratch image, the version and size checks and PlayerDbValidate
// before anything live changes. Lookups by id hand out pointers into the table, and id 0 marks a
// free slot. Beside the table runs a bit set of slots that may hold career counts; whoever gets
// write access to records makes that set stale or has a slot noted. The rating and class functions
// only read the record they are given.
CRICKETPLAYER s_asPlayers[kPlayerDbCount];

// The career slots, and whether they are to be worked out again from every record.
uint64_t s_auCareerSlots[kPlayerDbSlotWords];
// Starts true so that the first PlayerDbCareerSlots call scans the table.
bool s_bCareerSlotsStale = true;

// Slot 130 is bit 2 of word 2. Bits are only ever set, so the set may name slots without counts.
void NoteCareerSlot(size_t uSlot) { s_auCareerSlots[uSlot / 64] |= 1ull << (uSlot % 64); }

bool HasFormatCounts(const CRICKETPLAYER& sPlayer) {
  // ORing all words together leaves zero only if every word of every format is zero.
  uint32_t uAny = 0;
  for (const FORMATCAREER& sFormat : sPlayer.m_asFormat)
    for (uint32_t uWord : sFormat.m_auWord) uAny |= uWord;
  return uAny != 0;
}

// The file image exactly as stored, plus a few bytes so that an oversized file shows itself.
// A load fills this block first and touches the live arrays only once the whole image has
// passed its checks, so a bad file never leaves the game with half a database.
struct DBIMAGE {
  uint32_t uVersion;
  CRICKETPLAYER asPlayers[kPlayerDbCount];
  CRICKETTEAMLIST asLists[kTeamCount];
  uint8_t aucOverrun[4];
};
// The image is filled byte for byte from the file, so padding between the members would shift
// everything after it. These checks stop the build if the layout moves.
static_assert(offsetof(DBIMAGE, asPlayers) == 4);
static_assert(offsetof(DBIMAGE, asLists) == 556804);
static_assert(offsetof(DBIMAGE, aucOverrun) == kPlayerDbFileSize);

DBIMAGE s_sScratch;

int VersionAccepted(uint32_t uVersion) {
  // Both tests must hold: the number is below the limit, and its masked bits are exactly 0x0a00.
  return uVersion < kPlayerDbVersionLimit && (uVersion & kPlayerDbVersionMask) == 0x0a00;
}

int NameTerminated(const char* pszName) {
  // Looks only within the fixed field, so a name that fills it without a zero byte is found
  // without reading past it.
  return memchr(pszName, 0, kPlayerNameSize) != nullptr;
}

// Presence of every player id of an image, one bit per possible id.
struct IDSET {
  uint32_t auBits[65536 / 32];
};

int IdKnown(const IDSET& sSet, uint16_t usId) {
  // The upper bits choose the word and the low five the bit: id 100 is bit 4 of word 3.
  return (sSet.auBits[usId >> 5] >> (usId & 31)) & 1u;
}

int CheckIds(const IDSET& sSet, const uint16_t* pausIds, int iCount, int iTeam,
             const char* pszWhat, const char* pszWho) {
  for (int i = 0; i < iCount; ++i) {
    // 0 is an empty place in a list and is accepted; the first unknown id ends the check.
    if (pausIds[i] != 0 && !IdKnown(sSet, pausIds[i])) {
      LogPrintf("Error : (%s) : team list %d names unknown player %u in its %s\n", pszWho,
                iTeam, pausIds[i], pszWhat);
      return 0;
    }
  }
  return 1;
}

const CAREERBLOCK* CareerBlock(const CRICKETPLAYER* pPlayer, int iMatchType) {
  // Out-of-range match types are pulled to the nearest end, so the array index stays valid.
  if (iMatchType < kMatchTypeTest) iMatchType = kMatchTypeTest;
  if (iMatchType > kMatchTypeOneDay) iMatchType = kMatchTypeOneDay;
  return &pPlayer->m_asCareer[iMatchType];
}

PLAYERFIELD BattingAverageField(int iMatchType) {
  switch (iMatchType) {
    case kMatchTypeTest: return playerfield::kAverageTest;
    case kMatchTypeOdi: return playerfield::kAverageOdi;
    case kMatchTypeFirstClass: return playerfield::kAverageFirstClass;
    default: return playerfield::kAverageOneDay;
  }
}

PLAYERFIELD BowlingAverageField(int iMatchType) {
  switch (iMatchType) {
    case kMatchTypeTest: return playerfield::kBowlAverageTest;
    case kMatchTypeOdi: return playerfield::kBowlAverageOdi;
    case kMatchTypeFirstClass: return playerfield::kBowlAverageFirstClass;
    default: return playerfield::kBowlAverageOneDay;
  }
}

float StrikeRate(const CRICKETPLAYER* pPlayer, int iMatchType) {
  if (!pPlayer) return 0.0f;
  const CAREERBLOCK* pBlock = CareerBlock(pPlayer, iMatchType);
  // With overs and wickets passed in, the factor 6 turns the result into balls per wicket: 50
  // overs and 10 wickets give 30.
  return StatCalcRunsPerOver(pBlock->m_usOvers, pBlock->m_usWickets);
}

float Economy(const CRICKETPLAYER* pPlayer, int iMatchType) {
  if (!pPlayer) return 0.0f;
  const CAREERBLOCK* pBlock = CareerBlock(pPlayer, iMatchType);
  return StatCalcRatio(pBlock->m_usRunsConceded, pBlock->m_usOvers);
}

// Inclusive bands {low, high, class}; the first band holding the value wins.
struct CLASSBAND {
  int iLow;
  int iHigh;
  int iClass;
};

int ClassFromBands(const CLASSBAND* pBands, int iCount, int iValue, int iOtherwise) {
  for (int i = 0; i < iCount; ++i) {
    if (iValue >= pBands[i].iLow && iValue <= pBands[i].iHigh) return pBands[i].iClass;
  }
  return iOtherwise;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------

int PlayerDbValidate(const CRICKETPLAYER* pPlayers, const CRICKETTEAMLIST* pLists,
                     const char* pszWho) {
  static IDSET s_sIds;  // 8 KB; kept off the stack
  // The set is static and would otherwise still hold the ids of the previous validation.
  memset(&s_sIds, 0, sizeof(s_sIds));
  for (int i = 0; i < kPlayerDbCount; ++i) {
    const CRICKETPLAYER* pPlayer = &pPlayers[i];
    // Names are checked before the free-slot test, so even an unused record must have a terminated
    // name.
    if (!NameTerminated(pPlayer->m_szName)) {
      LogPrintf("Error : (%s) : player record %d has an unterminated name\n", pszWho, i);
      return 0;
    }
    if (pPlayer->m_usId == 0) continue;
    if (PlayerFieldGet(pPlayer, playerfield::kBowlerType) >= kBowlerTypeCount) {
      LogPrintf("Error : (%s) : player %u has bowler type %u\n", pszWho, pPlayer->m_usId,
                PlayerFieldGet(pPlayer, playerfield::kBowlerType));
      return 0;
    }
    s_sIds.auBits[pPlayer->m_usId >> 5] |= 1u << (pPlayer->m_usId & 31);
  }
  // The lists are checked in a second pass because they may name any player, and the id set is
  // complete only now.
  for (int t = 0; t < kTeamCount; ++t) {
    const CRICKETTEAMLIST* pList = &pLists[t];
    // Each list must sit at the index of its own team id.
    if (pList->m_iTeamId != t) {
      LogPrintf("Error : (%s) : team list %d carries team id %d\n", pszWho, t,
                static_cast<int>(pList->m_iTeamId));
      return 0;
    }
    // The captain is checked as a list of one, and the two-dimensional line-ups as one flat run of
    // ids. The first failure ends the chain.
    if (!CheckIds(s_sIds, pList->m_ausSquad, kSquadSize, t, "squad", pszWho) ||
        !CheckIds(s_sIds, &pList->m_usCaptainId, 1, t, "captaincy", pszWho) ||
        !CheckIds(s_sIds, &pList->m_ausMultiDayLineup[0][0], kMultiDayLineups * kLineupSize, t,
                  "multi-day line-ups", pszWho) ||
        !CheckIds(s_sIds, &pList->m_ausMultiDayBowlers[0][0],
                  kMultiDayLineups * kLineupBowlers, t, "multi-day bowlers", pszWho) ||
        !CheckIds(s_sIds, &pList->m_ausOneDayLineup[0][0], kOneDayLineups * kLineupSize, t,
                  "one-day line-ups", pszWho) ||
        !CheckIds(s_sIds, &pList->m_ausOneDayBowlers[0][0], kOneDayLineups * kLineupBowlers, t,
                  "one-day bowlers", pszWho)) {
      return 0;
    }
  }
  return 1;
}

// Checks the image already in the scratch block (uSize bytes of it are real) and, when it
// holds together, copies it over the live arrays.
static int AcceptScratch(size_t uSize, const char* pszWho) {
  if (uSize < 4) {
    LogPrintf("Error : (%s) : file too short for a version word (%u bytes)\n", pszWho,
              static_cast<unsigned>(uSize));
    return kPlayerDbErrFormat;
  }
  // The version is judged before the size, so a file of another version is reported as such even
  // if its length differs too.
  if (!VersionAccepted(s_sScratch.uVersion)) {
    LogPrintf("Error : (%s) : Failed version check! (version 0x%x)\n", pszWho,
              s_sScratch.uVersion);
    return kPlayerDbErrVersion;
  }
  if (uSize != kPlayerDbFileSize) {
    LogPrintf("Error : (%s) : file is %s (%u bytes, expected %u)\n", pszWho,
              uSize < kPlayerDbFileSize ? "truncated" : "oversized",
              static_cast<unsigned>(uSize), static_cast<unsigned>(kPlayerDbFileSize));
    return kPlayerDbErrFormat;
  }
  if (!PlayerDbValidate(s_sScratch.asPlayers, s_sScratch.asLists, pszWho)) {
    return kPlayerDbErrFormat;
  }
  memcpy(s_asPlayers, s_sScratch.asPlayers, sizeof(s_asPlayers));
  memcpy(TeamListGetTable(), s_sScratch.asLists, sizeof(s_sScratch.asLists));
  // The copy replaced every record without noting slots, so the career set must be worked out
  // again.
  s_bCareerSlotsStale = true;
  return kPlayerDbOk;
}

int PlayerDbLoadImage(const uint8_t* pData, size_t uSize, const char* pszWho) {
  // A null pointer counts as an empty image and ends in the format error.
  if (!pData) uSize = 0;
  const size_t uCopy = uSize < sizeof(s_sScratch) ? uSize : sizeof(s_sScratch);
  memset(&s_sScratch, 0, sizeof(s_sScratch));
  if (uCopy) memcpy(&s_sScratch, pData, uCopy);
  // The full uSize is passed on, not the clipped uCopy, so that an image larger than the scratch
  // block is still refused as oversized.
  return AcceptScratch(uSize, pszWho);
}

int PlayerDbReadFile(const char* pszPath) {
  if (!pszPath) {
    LogPrintf("Error : (PlayerDbReadFile) : no path given\n");
    return kPlayerDbErrOpen;
  }
  S_HpfFile* pFile = hpf_open(pszPath, "rb");
  if (!pFile) {
    LogPrintf("Error : (PlayerDbReadFile) : Failed to open file : %s\n", pszPath);
    return kPlayerDbErrOpen;
  }
  // Clears what an earlier load left, so a short file is not completed with old data.
  memset(&s_sScratch, 0, sizeof(s_sScratch));
  // One byte more than a database holds: a longer member is refused, not cut short.
  const size_t uRead = hpf_read(&s_sScratch, 1, sizeof(s_sScratch), pFile);
  hpf_close(pFile);
  return AcceptScratch(uRead, "PlayerDbReadFile");
}

int PlayerDbLoad(const char* pszPath) { return PlayerDbReadFile(pszPath); }

// ---------------------------------------------------------------------------------------
// Lookups and stores
// ---------------------------------------------------------------------------------------

CRICKETPLAYER* PlayerDbGetTable(void) {
  // The caller may now write to any record unseen. The mark is made at this call only: writes
  // through a kept pointer after a later PlayerDbCareerSlots need PlayerDbNoteCareer.
  s_bCareerSlotsStale = true;
  return s_asPlayers;
}

const CRICKETPLAYER* PlayerDbReadTable(void) { return s_asPlayers; }

const uint64_t* PlayerDbCareerSlots(void) {
  // Rescans only when stale, and adds to the bits already there. Slots noted since the last scan
  // therefore stay in the set.
  if (s_bCareerSlotsStale) {
    s_bCareerSlotsStale = false;
    for (int i = 0; i < kPlayerDbCount; ++i)
      if (HasFormatCounts(s_asPlayers[i])) NoteCareerSlot((size_t)i);
  }
  return s_auCareerSlots;
}

void PlayerDbNoteCareer(const CRICKETPLAYER* pRecord) {
  // Records outside the table, such as a caller's own copy, have no slot and are ignored.
  if (pRecord >= s_asPlayers && pRecord < s_asPlayers + kPlayerDbCount)
    NoteCareerSlot((size_t)(pRecord - s_asPlayers));
}

// Where each id was last found (slot + 1). The table is written directly by its loaders and
// by the careers, so a remembered slot is only trusted while it still holds that id; ids
// are unique in a valid table, so the slot found is the one a search would find.
namespace {
uint16_t s_ausSlotOfId[65536];
}  // namespace

CRICKETPLAYER* PlayerDbFindById(int iId) {
  // Id 0 must be refused here, or the search would return the first free slot as a player. The
  // upper limit also keeps the index within the hint table.
  if (iId <= 0 || iId > 0xffff) return nullptr;
  const uint16_t usHint = s_ausSlotOfId[iId];
  if (usHint != 0 && s_asPlayers[usHint - 1].m_usId == iId) {
    // The returned record can be written to, so its slot is noted even if it holds no counts yet.
    NoteCareerSlot(usHint - 1u);
    return &s_asPlayers[usHint - 1];
  }
  for (int i = 0; i < kPlayerDbCount; ++i) {
    if (s_asPlayers[i].m_usId == iId) {
      s_ausSlotOfId[iId] = static_cast<uint16_t>(i + 1);
      NoteCareerSlot((size_t)i);
      return &s_asPlayers[i];
    }
  }
  return nullptr;
}

void PlayerDbStore(int iId, const CRICKETPLAYER* pRecord) {
  if (!pRecord) return;
  CRICKETPLAYER* pSlot = PlayerDbFindById(iId);
  if (!pSlot) {
    // A new id takes the first free slot.
    for (int i = 0; i < kPlayerDbCount && !pSlot; ++i) {
      if (s_asPlayers[i].m_usId == 0) pSlot = &s_asPlayers[i];
    }
  }
  // With a full table nothing is stored and the caller is not told. A record that already is the
  // slot needs no copy.
  if (!pSlot || pSlot == pRecord) return;
  // A free slot was not found by id and so has not been noted yet.
  PlayerDbNoteCareer(pSlot);
  // The whole record is copied, including its own m_usId; iId only chose the slot.
  memmove(pSlot, pRecord, sizeof(CRICKETPLAYER));
}

uint16_t PlayerDbGetUnusedId(void) {
  // Id 0 marks a free slot, so it is never handed out. At most 1,600 of the 32,767
  // non-zero ids can be in use, so the draw always ends.
  for (;;) {
    // The id is not reserved: until a record with it is stored, a later call may draw the same
    // one.
    const uint16_t usId = static_cast<uint16_t>(rand() & 0x7fff);
    if (usId == 0) continue;
    int bUsed = 0;
    for (int i = 0; i < kPlayerDbCount && !bUsed; ++i) bUsed = s_asPlayers[i].m_usId == usId;
    if (!bUsed) return usId;
  }
}

void PlayerDbClear(void) {
  for (int i = 0; i < kPlayerDbCount; ++i) {
    // Id 0 alone frees the slot. Apart from the name and nation, the other fields keep their old
    // values.
    s_asPlayers[i].m_usId = 0;
    s_asPlayers[i].m_szName[0] = 0;
    s_asPlayers[i].m_uNation = kNationNone;
  }
}

char* PlayerGetNameLower(const CRICKETPLAYER* pPlayer, char* pszBuffer) {
  if (!pPlayer || !pszBuffer) return pszBuffer;
  int i = 0;
  // Stops one short of the field size to leave room for the zero, so the buffer needs at most
  // kPlayerNameSize bytes. Only A to Z are changed.
  for (; i < kPlayerNameSize - 1 && pPlayer->m_szName[i]; ++i) {
    const char c = pPlayer->m_szName[i];
    pszBuffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  pszBuffer[i] = 0;
  return pszBuffer;
}

const char* PlayerGetDismissalName(int iKind) {
  switch (iKind) {
    case 3: return "bowled";
    case 4: return "caught";
    case 5: return "run out";
    case 6: return "lbw";
    case 7: return "stumped";
    default: return "not out";
  }
}

// ---------------------------------------------------------------------------------------
// Ratings
// ---------------------------------------------------------------------------------------

int PlayerRatingToPercent(int iRating) {
  if (iRating < 0) iRating = 0;
  // Keeps the index inside the curve, so ratings above 62 share the last percentage.
  if (iRating > 62) iRating = 62;
  return kPlayerRatingPercent[iRating];
}

int PlayerPercentToRating(int iPercent) {
  if (iPercent < 0) iPercent = 0;
  if (iPercent > 100) iPercent = 100;
  return kPlayerPercentRating[iPercent];
}

int PlayerGetRating(const CRICKETPLAYER* pPlayer) {
  if (!pPlayer) return 0;
  using namespace playerfield;
  const int iD = PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(pPlayer, kDiscipline)));
  const int iA = PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(pPlayer, kAccuracy)));
  const uint32_t uType = PlayerFieldGet(pPlayer, kBowlerType);
  int iM;
  // The third part depends on the bowler type: spin up to kBowlerChinaman, seam for the four types
  // named below, and the mean of inswing and outswing for the rest.
  if (uType <= kBowlerChinaman) {
    iM = PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(pPlayer, kSpin)));
  } else if (uType == kBowlerLeftArmMediumFast || uType == kBowlerLeftArmFast ||
             uType == kBowlerRightArmMediumFast || uType == kBowlerRightArmFast) {
    iM = PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(pPlayer, kSeam)));
  } else {
    iM = (PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(pPlayer, kInswing))) +
          PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(pPlayer, kOutswing)))) / 2;
  }
  // Whole-number mean of three equal parts: 80, 70 and a swing mean of 65 give 71.
  return (iD + iA + iM) / 3;
}

// ---------------------------------------------------------------------------------------
// Career rates and classes
// ---------------------------------------------------------------------------------------

float StatCalcRunsPerOver(int iA, int iB) {
  // A zero divisor gives 0 instead of a division by zero; 30 and 24 give 7.5.
  return iB == 0 ? 0.0f : static_cast<float>(iA) * 6.0f / static_cast<float>(iB);
}

float StatCalcRatio(int iA, int iB) {
  return iB == 0 ? 0.0f : static_cast<float>(iA) / static_cast<float>(iB);
}

float StatCalcAverage(int iA, int iB) { return StatCalcRatio(iA, iB); }

float StatCalcTeamRatio(int iA, int iB) { return StatCalcRatio(iA, iB); }

float PlayerGetTestStrikeRate(const CRICKETPLAYER* p) { return StrikeRate(p, kMatchTypeTest); }
float PlayerGetOdiStrikeRate(const CRICKETPLAYER* p) { return StrikeRate(p, kMatchTypeOdi); }
float PlayerGetFirstClassStrikeRate(const CRICKETPLAYER* p) {
  return StrikeRate(p, kMatchTypeFirstClass);
}
float PlayerGetOneDayStrikeRate(const CRICKETPLAYER* p) { return StrikeRate(p, kMatchTypeOneDay); }
float PlayerGetTestEconomy(const CRICKETPLAYER* p) { return Economy(p, kMatchTypeTest); }
float PlayerGetOdiEconomy(const CRICKETPLAYER* p) { return Economy(p, kMatchTypeOdi); }
float PlayerGetFirstClassEconomy(const CRICKETPLAYER* p) {
  return Economy(p, kMatchTypeFirstClass);
}
float PlayerGetOneDayEconomy(const CRICKETPLAYER* p) { return Economy(p, kMatchTypeOneDay); }

// Batting class 1 (weak) .. 5 (outstanding) from career runs per dismissal.
int PlayerGetBattingClass(const CRICKETPLAYER* pPlayer, int iMatchType) {
  using namespace playerfield;
  // The match type only decides whether there is a figure at all. The class below comes from the
  // total fields, which are the same for every type.
  if (!pPlayer || PlayerFieldGet(pPlayer, BattingAverageField(iMatchType)) == 0) return 3;
  const int iInnings = static_cast<int>(PlayerFieldGet(pPlayer, kTotInnings));
  const int iNotOuts = static_cast<int>(PlayerFieldGet(pPlayer, kTotNotOuts));
  // Not-out innings carry no dismissal, so they are left out of the divisor.
  if (iInnings <= iNotOuts) return 3;
  const int iRuns = static_cast<int>(PlayerFieldGet(pPlayer, kTotRuns));
  static const CLASSBAND kBands[] = {{0, 9, 1}, {10, 19, 2}, {20, 34, 3},
                                     {35, 44, 3}, {45, 54, 4}, {55, 64, 4}};
  // 1,200 runs in 30 innings with 4 not outs give 1200 / 26 = 46, class 4. From 65 up no band
  // matches and the class is 5.
  return ClassFromBands(kBands, 6, iRuns / (iInnings - iNotOuts), 5);
}

// Bowling class 1 (expensive) .. 5 (miserly) from career runs per wicket; 0 for keepers.
int PlayerGetBowlingClass(const CRICKETPLAYER* pPlayer, int iMatchType) {
  using namespace playerfield;
  // Tested before the missing average, so a keeper gets 0 even without bowling figures.
  if (pPlayer && PlayerFieldGet(pPlayer, kFieldPos1) == kFieldWicketKeeper) return 0;
  if (!pPlayer || PlayerFieldGet(pPlayer, BowlingAverageField(iMatchType)) == 0) return 3;
  const int iConceded = static_cast<int>(PlayerFieldGet(pPlayer, kTotRunsConceded));
  // Fewer than 50 runs conceded is too little to judge by, so the middle class is given.
  if (iConceded < 50) return 3;
  const int iWickets = static_cast<int>(PlayerFieldGet(pPlayer, kTotWickets));
  // 50 or more runs without a wicket is the lowest class; this also keeps zero out of the
  // division.
  if (iWickets == 0) return 1;
  static const CLASSBAND kBands[] = {{0, 19, 3},  {20, 24, 5}, {25, 29, 4}, {30, 35, 4},
                                     {36, 39, 3}, {40, 49, 3}, {50, 59, 2}, {60, 74, 2}};
  // 900 runs for 40 wickets give 22, class 5; 75 or more runs per wicket fall outside the bands
  // and give 1.
  return ClassFromBands(kBands, 8, iConceded / iWickets, 1);
}

int PlayerGetBattingStars(const CRICKETPLAYER* pPlayer, int iMatchType) {
  using namespace playerfield;
  // As in PlayerGetBattingClass, a null player or a zero average for the match type gives the
  // middle value 3.
  if (!pPlayer || PlayerFieldGet(pPlayer, BattingAverageField(iMatchType)) == 0) return 3;
  if (PlayerFieldGet(pPlayer, kTotInnings) == 0 || PlayerFieldGet(pPlayer, kTotNotOuts) != 0) return 3;
  return 5;
}

int PlayerGetBowlingStars(const CRICKETPLAYER* pPlayer, int iMatchType) {
  using namespace playerfield;
  if (pPlayer && PlayerFieldGet(pPlayer, kFieldPos1) == kFieldWicketKeeper) return 0;
  if (!pPlayer || PlayerFieldGet(pPlayer, BowlingAverageField(iMatchType)) == 0) return 3;
  // Uses the same 50-run threshold as PlayerGetBowlingClass.
  if (PlayerFieldGet(pPlayer, kTotRunsConceded) < 50) return 3;
  return 1;
}
