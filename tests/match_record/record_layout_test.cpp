// The match record's stored layout: every named offset against the published table, and
// a save round trip of the whole record with its player references.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lib/match/record/record.h"

namespace {

// Pins the byte layout of the match record and checks that a record copied as raw bytes still
// works. Two tables pair the compiled offset of each listed member with the number the stored
// format gives it; the layout tests walk them, then check type sizes and a few elements deep
// inside arrays. The save tests copy a record out and back with memcpy and resolve its player
// references, which are numbers counted over the record's own entries, not pointers.
struct FieldOffset {
  const char* pszName;
  size_t uActual;
  size_t uExpected;
};

// The member name is used twice, as text for the failure message and inside offsetof, so a row
// cannot report one member while measuring another.
#define MATCH_FIELD(name, offset) {#name, offsetof(CRICKETMATCH, name), offset}
#define TEAM_FIELD(name, offset) {#name, offsetof(MATCHTEAM, name), offset}

// The offsets also imply array sizes: the squad ends at 6960 = 20 x 348 bytes and the playing
// lineup runs from 6976 to 10804, which is 11 x 348.
const FieldOffset kTeamTable[] = {
    TEAM_FIELD(m_asSquad, 0),           TEAM_FIELD(m_iTeamId, 6960),
    TEAM_FIELD(m_sCaptainId, 6964),     TEAM_FIELD(m_aucRatings, 6966),
    TEAM_FIELD(m_asPlaying, 6976),      TEAM_FIELD(m_asBowlerIds, 10804),
    TEAM_FIELD(m_asBowlersUsed, 10816), TEAM_FIELD(m_asEndHistory, 10862),
};

// The two teams fill the first 2 x 11264 = 22528 bytes, so a size change in MATCHTEAM shifts
// everything after m_asTeam. The scorecards follow each other without a gap: 22780 plus 4 x 11 x
// 348 gives m_asBowling at 38092. Padding has no row, such as the three bytes after m_ucPitchKind.
const FieldOffset kMatchTable[] = {
    MATCH_FIELD(m_asTeam, 0),
    MATCH_FIELD(m_auAggregate, 22528),
    MATCH_FIELD(m_aiManualFielding, 22536),
    MATCH_FIELD(m_iSky, 22544),
    MATCH_FIELD(m_ucPitchKind, 22548),
    MATCH_FIELD(m_iPitchCondition, 22552),
    MATCH_FIELD(m_iTemperature, 22556),
    MATCH_FIELD(m_eTimeOfDay, 22560),
    MATCH_FIELD(m_iPitchType, 22568),
    MATCH_FIELD(m_iHomeTeamLevel, 22572),
    MATCH_FIELD(m_iDifficulty, 22576),
    MATCH_FIELD(m_iCompetitionType, 22580),
    MATCH_FIELD(m_iCompetitionStage, 22584),
    MATCH_FIELD(m_iStartBattingTeam, 22588),
    MATCH_FIELD(m_iStartBowlingTeam, 22592),
    MATCH_FIELD(m_usStadium, 22598),
    MATCH_FIELD(m_iResumePoint, 22600),
    MATCH_FIELD(m_sOversLimit, 22606),
    MATCH_FIELD(m_ucInningsCount, 22608),
    MATCH_FIELD(m_sOverOfInnings, 22610),
    MATCH_FIELD(m_cInnings, 22612),
    MATCH_FIELD(m_ucRainDone, 22614),
    MATCH_FIELD(m_iFirstBattingTeam, 22616),
    MATCH_FIELD(m_ucFollowOn, 22620),
    MATCH_FIELD(m_cDay, 22621),
    MATCH_FIELD(m_ucDayNight, 22622),
    MATCH_FIELD(m_ucLunchTaken, 22623),
    MATCH_FIELD(m_ucTeaTaken, 22624),
    MATCH_FIELD(m_ucSpellLeft, 22626),
    MATCH_FIELD(m_ucFinished, 22627),
    MATCH_FIELD(m_uClock, 22628),
    MATCH_FIELD(m_asRuns, 22632),
    MATCH_FIELD(m_asOvers, 22640),
    MATCH_FIELD(m_asWides, 22648),
    MATCH_FIELD(m_asNoBalls, 22656),
    MATCH_FIELD(m_aucDeclared, 22664),
    MATCH_FIELD(m_asLegByes, 22668),
    MATCH_FIELD(m_asByes, 22676),
    MATCH_FIELD(m_asWickets, 22684),
    MATCH_FIELD(m_asFallOfWicket, 22692),
    MATCH_FIELD(m_asEarlyScore, 22772),
    MATCH_FIELD(m_sCpuIntent, 22778),
    MATCH_FIELD(m_asBatting, 22780),
    MATCH_FIELD(m_asBowling, 38092),
    MATCH_FIELD(m_psBattingCard, 53404),
    MATCH_FIELD(m_psBowlingCard, 53408),
    MATCH_FIELD(m_pBatsman1, 53412),
    MATCH_FIELD(m_pBatsman2, 53416),
    MATCH_FIELD(m_pBowler1, 53420),
    MATCH_FIELD(m_pBowler2, 53424),
    MATCH_FIELD(m_apBowlers, 53428),
    MATCH_FIELD(m_pLastBowler, 53452),
    MATCH_FIELD(m_iBattingTeam, 53456),
    MATCH_FIELD(m_iBowlingTeam, 53460),
    MATCH_FIELD(m_sBallAge, 53464),
    MATCH_FIELD(m_sLastStriker, 53466),
    MATCH_FIELD(m_sPrevStriker, 53468),
    MATCH_FIELD(m_sLastBowlerId, 53470),
    MATCH_FIELD(m_sPrevBowlerId, 53472),
    MATCH_FIELD(m_asOverRuns, 53474),
    MATCH_FIELD(m_aucOverWickets, 53874),
    MATCH_FIELD(m_aucOverBowler, 54074),
    MATCH_FIELD(m_aucPartnershipRuns, 54274),
    MATCH_FIELD(m_asPartners, 54314),
    MATCH_FIELD(m_aucBatsmanShare, 54474),
    MATCH_FIELD(m_asWagonWheel, 54916),
    MATCH_FIELD(m_asBestPartnerships, 134292),
    MATCH_FIELD(m_iPlayMode, 134612),
    MATCH_FIELD(m_iSavedPlayMode, 134616),
    MATCH_FIELD(m_iStop, 134620),
    MATCH_FIELD(m_eAutoPlay, 134624),
    MATCH_FIELD(m_iAutoPlayOvers, 134628),
    MATCH_FIELD(m_ucLive, 134632),
    MATCH_FIELD(m_ucDays, 134633),
    MATCH_FIELD(m_acUmpire, 134634),
    MATCH_FIELD(m_acSideController, 134636),
    MATCH_FIELD(m_cBattingController, 134638),
    MATCH_FIELD(m_cBowlingController, 134639),
    MATCH_FIELD(m_aucSinceBatTouch, 134640),
    MATCH_FIELD(m_sOverWides, 134642),
    MATCH_FIELD(m_sOverNoBalls, 134644),
    MATCH_FIELD(m_sOverBalls, 134646),
    MATCH_FIELD(m_usBallRuns, 134648),
    MATCH_FIELD(m_ucNoBall, 134650),
    MATCH_FIELD(m_ucWide, 134651),
    MATCH_FIELD(m_ucBatTouched, 134652),
    MATCH_FIELD(m_ucBodyTouched, 134653),
    MATCH_FIELD(m_ucBoundary, 134654),
    MATCH_FIELD(m_ucRunsRun, 134655),
    MATCH_FIELD(m_ucOutBatsman, 134656),
    MATCH_FIELD(m_ucDismissal, 134657),
    MATCH_FIELD(m_sCatcherId, 134658),
    MATCH_FIELD(m_asRecentBowlers, 134660),
    MATCH_FIELD(m_aucRecentOverRuns, 134672),
    MATCH_FIELD(m_iRecentIndex, 134680),
    MATCH_FIELD(m_sAutoBowlAverage, 134684),
    MATCH_FIELD(m_asSimFactor, 134686),
    MATCH_FIELD(m_uRainEnd, 134692),
    MATCH_FIELD(m_iResumed, 134700),
    MATCH_FIELD(m_aiPadSlot, 134704),
    MATCH_FIELD(m_iSavedDirection, 134720),
    MATCH_FIELD(m_iWinner, 134724),
};

// Sizes catch what the offset tables cannot, such as a member added at the end: m_iWinner, the
// last row, starts at 134724, while the record ends at 134732.
TEST(MatchRecordLayout, SizesAreTheStoredFormat) {
  EXPECT_EQ(sizeof(CRICKETMATCH), 134732u);
  EXPECT_EQ(sizeof(MATCHTEAM), 11264u);
  EXPECT_EQ(sizeof(MATCHWAGONWHEEL), 1804u);
  EXPECT_EQ(sizeof(MATCHPARTNERSHIP), 16u);
  // Four bytes for a reference is what keeps the card, batsman and bowler members four apart from
  // 53404 on.
  EXPECT_EQ(sizeof(MATCHPLAYERREF), 4u);
}

TEST(MatchRecordLayout, EveryNamedOffsetMatchesTheTable) {
  // EXPECT lets the loop go on after a mismatch, so one run names each member that moved. The
  // first one named is nearest the cause, because a size change pushes the later members along
  // too.
  for (const FieldOffset& f : kTeamTable)
    EXPECT_EQ(f.uActual, f.uExpected) << "MATCHTEAM::" << f.pszName;
  for (const FieldOffset& f : kMatchTable)
    EXPECT_EQ(f.uActual, f.uExpected) << "CRICKETMATCH::" << f.pszName;
}

// A table row fixes only where an array starts; elements deep inside also fix its dimensions and
// stride.
TEST(MatchRecordLayout, SecondSideAndLaterInningsSitWhereTheFormatPutsThem) {
  EXPECT_EQ(offsetof(CRICKETMATCH, m_asTeam[1].m_asPlaying), 11264u + 6976u);
  // The last of 4 x 11 entries: index 3 x 11 + 10 = 43, at 348 bytes each.
  EXPECT_EQ(offsetof(CRICKETMATCH, m_asBatting[3][10]), 22780u + 43u * 348u);
  // Two sides of two innings of eleven, so the last index is 22 + 11 + 10 = 43.
  EXPECT_EQ(offsetof(CRICKETMATCH, m_asWagonWheel[1][1][10]), 54916u + 43u * 1804u);
  EXPECT_EQ(offsetof(CRICKETMATCH, m_asBestPartnerships[1][9]), 134292u + 19u * 16u);
}

TEST(MatchRecordSave, ByteCopyKeepsEveryReferenceMeaningful) {
  std::vector<uint8_t> image(sizeof(CRICKETMATCH));
  auto* pMatch = new CRICKETMATCH();
  for (int i = 0; i < kMatchInnings; ++i)
    for (int k = 0; k < kLineupSize; ++k) {
      // Batting ids run from 100 to 143 and bowling ids from 500 to 543 without repeats, so an id
      // read through a reference later tells exactly which entry it reached.
      pMatch->m_asBatting[i][k].m_usId = (uint16_t)(100 + i * 11 + k);
      pMatch->m_asBowling[i][k].m_usId = (uint16_t)(500 + i * 11 + k);
    }
  // The last squad entry of the second team, with an id outside both scorecard ranges, covers a
  // reference that leads into a team instead of a scorecard.
  pMatch->m_asTeam[1].m_asSquad[19].m_usId = 999;
  MatchSetBattingCard(pMatch, 2);
  MatchSetBowlingCard(pMatch, 3);
  MatchSetBatsman1(pMatch, &pMatch->m_asBatting[2][4]);
  MatchSetBatsman2(pMatch, &pMatch->m_asBatting[2][7]);
  MatchSetBowler1(pMatch, &pMatch->m_asBowling[3][10]);
  // Option 5 is the last of the six references in m_apBowlers, which spans 53428 to 53452.
  MatchSetBowlerOption(pMatch, 5, &pMatch->m_asBowling[3][0]);
  MatchSetLastBowler(pMatch, &pMatch->m_asTeam[1].m_asSquad[19]);
  pMatch->m_aucPad22549[1] = 0x5a;   // padding survives too
  memcpy(image.data(), pMatch, image.size());
  delete pMatch;

  // A different address: the references must not depend on where the record lives.
  auto* pLoaded = new CRICKETMATCH();
  memcpy(pLoaded, image.data(), image.size());
  EXPECT_EQ(MatchGetBattingCard(pLoaded), pLoaded->m_asBatting[2]);
  EXPECT_EQ(MatchGetBowlingCard(pLoaded), pLoaded->m_asBowling[3]);
  EXPECT_EQ(MatchGetBatsman1(pLoaded)->m_usId, 100 + 2 * 11 + 4);
  EXPECT_EQ(MatchGetBatsman2(pLoaded)->m_usId, 100 + 2 * 11 + 7);
  EXPECT_EQ(MatchGetBowler1(pLoaded)->m_usId, 500 + 3 * 11 + 10);
  // Bowler 2 was not set, so its reference is still the zero of the value-initialised record, and
  // zero reads as none.
  EXPECT_EQ(MatchGetBowler2(pLoaded), nullptr);
  EXPECT_EQ(MatchGetBowlerOption(pLoaded, 5)->m_usId, 500 + 3 * 11);
  EXPECT_EQ(MatchGetLastBowler(pLoaded)->m_usId, 999);
  // Resolving references must not write to the record, or its bytes would now differ from the
  // image.
  EXPECT_EQ(memcmp(pLoaded, image.data(), image.size()), 0);
  delete pLoaded;
}

TEST(MatchRecordSave, DamagedReferencesReadAsNone) {
  auto* pMatch = new CRICKETMATCH();
  // References count entries from 1. There are 44 batting, 44 bowling and 2 x (20 + 11) team
  // entries, 150 in all, so 151 is the first number past the end.
  const uint32_t kBad[] = {151, 0xffffffffu, 1000000};
  for (uint32_t u : kBad) {
    pMatch->m_pBatsman1.m_uRef = u;
    EXPECT_EQ(MatchGetBatsman1(pMatch), nullptr) << u;
  }
  // A card reference must name the first entry of a row of its own array.
  pMatch->m_psBattingCard.m_uRef = 3;    // third entry of batting row 0
  EXPECT_EQ(MatchGetBattingCard(pMatch), nullptr);
  // This names a real entry that even starts a row, but the 44 batting entries come before it, so
  // the batting card has to refuse it.
  pMatch->m_psBattingCard.m_uRef = 45;   // first bowling entry
  EXPECT_EQ(MatchGetBattingCard(pMatch), nullptr);
  // Adding 33 skips three bowling rows of eleven and lands on the first entry of row 3.
  pMatch->m_psBowlingCard.m_uRef = 45 + 33;
  EXPECT_EQ(MatchGetBowlingCard(pMatch), pMatch->m_asBowling[3]);
  // Records outside the match cannot be referred to.
  CRICKETPLAYER sOutside{};
  MatchSetBowler2(pMatch, &sOutside);
  EXPECT_EQ(pMatch->m_pBowler2.m_uRef, 0u);
  // Four bytes into an entry is inside the record but not where an entry starts, so the result
  // must be 0, not the entry around it.
  const uint8_t* pMid = reinterpret_cast<const uint8_t*>(&pMatch->m_asBatting[0][1]) + 4;
  EXPECT_EQ(MatchRefMake(pMatch, reinterpret_cast<const CRICKETPLAYER*>(pMid)).m_uRef, 0u);
  delete pMatch;
}

}  // namespace
