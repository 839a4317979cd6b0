// Fuzz target for the database loader. The input is used twice: as a whole file image, and
// as a list of edits to a valid image ({offset: 4 bytes, length: 1 byte, bytes}), which
// reaches the checks behind the size and version tests. Whatever the loader accepts must
// then be safe to use: every team is built into a match side and its players looked at.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>

#include "lib/match/database/database.h"
#include "lib/match/database/database_local.h"
#include "lib/match/record/record.h"
#include "tests/match_database/db_image.h"

namespace {

// Three teams per input, picked by the input, keep each run short.
void UseTheDatabase(int iSeed) {
  static MATCHTEAM s_sSide;
  char szName[kPlayerNameSize];
  for (int k = 0; k < 3; ++k) {
    const int t = (iSeed + 23 * k) % kTeamCount;
    CRICKETTEAMLIST* pList = TeamListGetById(t);
    if (!pList) continue;
    for (int l = 0; l < kMultiDayLineups; ++l) {
      CRICKETTEAMLIST sCopy = *pList;
      MatchTeamBuild(&s_sSide, &sCopy, l, 1);
    }
    for (int l = 0; l < kOneDayLineups; ++l) {
      CRICKETTEAMLIST sCopy = *pList;
      MatchTeamBuild(&s_sSide, &sCopy, l, 0);
    }
    for (uint16_t usId : pList->m_ausSquad) {
      const CRICKETPLAYER* p = PlayerDbFindById(usId);
      PlayerGetNameLower(p, szName);
      PlayerGetRating(p);
      PlayerGetBattingClass(p, t % 4);
      PlayerGetBowlingClass(p, t % 4);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  const int iSeed = uSize > 0 ? pData[uSize - 1] : 0;
  if (PlayerDbLoadImage(pData, uSize, "fuzz") == kPlayerDbOk) UseTheDatabase(iSeed);

  static std::unique_ptr<DbImage> s_pPristine;
  static std::unique_ptr<DbImage> s_pImage(new DbImage);
  if (!s_pPristine) {
    s_pPristine.reset(new DbImage);
    DbImageFill(s_pPristine.get());
  }
  memcpy(s_pImage.get(), s_pPristine.get(), sizeof(DbImage));
  uint8_t* pImage = reinterpret_cast<uint8_t*>(s_pImage.get());
  size_t uAt = 0;
  while (uAt + 5 <= uSize) {
    uint32_t uOffset;
    memcpy(&uOffset, pData + uAt, 4);
    size_t uLength = pData[uAt + 4];
    uAt += 5;
    uLength = std::min(uLength, uSize - uAt);
    uOffset %= static_cast<uint32_t>(kPlayerDbFileSize);
    uLength = std::min<size_t>(uLength, kPlayerDbFileSize - uOffset);
    memcpy(pImage + uOffset, pData + uAt, uLength);
    uAt += uLength;
  }
  if (PlayerDbLoadImage(pImage, kPlayerDbFileSize, "fuzz") == kPlayerDbOk) UseTheDatabase(iSeed);
  return 0;
}
