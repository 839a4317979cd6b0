// The competition record's per-type parts: every member written through the record lands
// at its byte offset in the saved record, and a cleared record reads as no competition.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"

namespace {

// Pins the byte layout of the saved competition record, so that a changed member size, order or
// array length shows up as a failed offset. The table pairs members with literal offsets; the
// first test writes a marker through each member and reads it back from the raw bytes. Other tests
// cover members narrower than a word, the success rate behind each tour's layout, the competitions
// nested in a season, and what an all-zero record means. The per-type parts share the same storage
// from byte 24,816 on, so a write is checked before the next one or the record is cleared in
// between. Expected offsets are written out as numbers, since taking them from the struct would
// let them move with it.
constexpr uint32_t kLayoutMarker = 0xC1D2E3F4u;

// The record is at least 132,052 bytes long, because the English season's CurrentHead ends there,
// so it lives on the heap and the returned pointer owns it.
std::unique_ptr<CRICKETTOURNAMENT> ClearedRecord()
{
    std::unique_ptr<CRICKETTOURNAMENT> p(new CRICKETTOURNAMENT);
    // Plain new leaves the members of a simple struct unset. Clearing by sizeof also zeroes any
    // padding, which FilledBytes would otherwise count.
    memset(p.get(), 0, sizeof(*p));
    return p;
}

// Reads in the machine's own byte order and checks no bounds: uOffset + 4 must not pass the end of
// the record.
uint32_t WordAt(const CRICKETTOURNAMENT* p, size_t uOffset)
{
    uint32_t u;
    // Copying the bytes avoids reading them through a pointer of another type, and works at any
    // alignment.
    memcpy(&u, reinterpret_cast<const uint8_t*>(p) + uOffset, sizeof(u));
    return u;
}

// How many bytes of the record are not zero.
size_t FilledBytes(const CRICKETTOURNAMENT* p)
{
    const uint8_t* pBytes = reinterpret_cast<const uint8_t*>(p);
    size_t n = 0;
    // The comparison yields 0 or 1, so n grows by one for each non-zero byte.
    for (size_t i = 0; i < sizeof(*p); ++i)
        n += pBytes[i] != 0;
    return n;
}

// Offsets count from the start of the whole record, not from the start of the competition's own
// part.
struct LayoutCase {
    const char* pszMember;
    std::function<void(CRICKETTOURNAMENT*)> pfnWrite;   // writes kLayoutMarker into a 32-bit member
    size_t uOffset;                                      // where the saved record holds it
};

// A fixture's Info word lies 16 bytes into the fixture.
constexpr size_t kInfo = 16;

// The member path is used twice, as text for the failure message and as code after p->, so nested
// names and indices such as WorldCup.Teams[1][6] work. The lambda captures nothing and gets its
// record at the call.
#define LAYOUT_CASE(member, offset) {#member, [](CRICKETTOURNAMENT* p) { p->member = kLayoutMarker; }, offset}

// Many entries use the last element of an array, so a changed row length or count shows.
// WorldCup.GroupFixtures[1][20] is fixture 1 * 21 + 20 = 41, and its 20 bytes end at 25,732 + 42 *
// 20 = 26,572, where SuperSixFixtures begins. The seasons chain whole records: the championship's
// 28,560 bytes from 24,816 end at 53,376, where the league starts; the league ends at 81,936, and
// the knockout's 25,300 bytes end at 107,236, where CurrentHead starts. A new member needs its
// offset worked out in the same way.
const LayoutCase kLayoutCases[] = {
    LAYOUT_CASE(bEndShown, 24812),
    LAYOUT_CASE(IntlKnockout.Teams[0], 24816),
    LAYOUT_CASE(IntlKnockout.Human[7], 24848 + 28),
    LAYOUT_CASE(IntlKnockout.QuarterFinals[0].Info, 24880 + kInfo),
    LAYOUT_CASE(IntlKnockout.SemiFinals[1].Info, 24960 + 20 + kInfo),
    LAYOUT_CASE(IntlKnockout.Final.Info, 25000 + kInfo),
    LAYOUT_CASE(IntlKnockout.HostRegion, 25020),
    LAYOUT_CASE(WorldCup.GroupStandings[1][0].Team, 24816 + 7 * 40),
    LAYOUT_CASE(WorldCup.SuperSixStandings[5].OversAgainst, 25376 + 5 * 40 + 32),
    LAYOUT_CASE(WorldCup.HostRegion, 25616),
    LAYOUT_CASE(WorldCup.Teams[1][6], 25620 + 13 * 4),
    LAYOUT_CASE(WorldCup.Human[0][0], 25676),
    LAYOUT_CASE(WorldCup.GroupFixtures[1][20].Info, 25732 + 41 * 20 + kInfo),
    LAYOUT_CASE(WorldCup.SuperSixFixtures[8].Info, 26572 + 8 * 20 + kInfo),
    LAYOUT_CASE(WorldCup.SemiFinals[0].Info, 26752 + kInfo),
    LAYOUT_CASE(WorldCup.Final.Info, 26792 + kInfo),
    LAYOUT_CASE(WorldSeries.Standings[0].Team, 24816),
    LAYOUT_CASE(WorldSeries.Teams[0], 25016),
    LAYOUT_CASE(WorldSeries.Human[4], 25036 + 16),
    LAYOUT_CASE(WorldSeries.League[19].Info, 25056 + 19 * 20 + kInfo),
    LAYOUT_CASE(WorldSeries.Finals[2].Info, 25456 + 40 + kInfo),
    LAYOUT_CASE(TestSeries.HostNation, 24816),
    LAYOUT_CASE(TestSeries.TeamA, 24824),
    LAYOUT_CASE(TestSeries.HumanA, 24828),
    LAYOUT_CASE(TestSeries.TeamB, 24832),
    LAYOUT_CASE(TestSeries.HumanB, 24836),
    LAYOUT_CASE(TestSeries.Fixtures[0].Info, 24840 + kInfo),
    LAYOUT_CASE(Sharjah.Teams[0], 24976),
    LAYOUT_CASE(Sharjah.Human[0], 24992),
    LAYOUT_CASE(Sharjah.League[0].Info, 25008 + kInfo),
    LAYOUT_CASE(Sharjah.Final.Info, 25128 + kInfo),
    LAYOUT_CASE(TestChampionship.Teams[0], 25216),
    LAYOUT_CASE(TestChampionship.Human[0], 25256),
    LAYOUT_CASE(TestChampionship.Fixtures[244].Info, 25296 + 244 * 20 + kInfo),
    LAYOUT_CASE(CountyChampionship.Standings[1][8].Team, 24816 + 17 * 40),
    LAYOUT_CASE(CountyChampionship.Teams[0][0], 25536),
    LAYOUT_CASE(CountyChampionship.Human[0][0], 25608),
    LAYOUT_CASE(CountyChampionship.Fixtures[0][0].Info, 25680 + kInfo),
    LAYOUT_CASE(NationalLeague.Fixtures[1][0].Info, 27120 + kInfo),
    LAYOUT_CASE(NationalLeague.Fixtures[1][71].Info, 28560 - 20 + kInfo),   // the part ends at 28,560
    LAYOUT_CASE(CountyKnockout.Teams[17], 24816 + 68),
    LAYOUT_CASE(CountyKnockout.Human[0], 24888),
    LAYOUT_CASE(CountyKnockout.Preliminary[0].Info, 24960 + kInfo),
    LAYOUT_CASE(CountyKnockout.FirstRound[0].Info, 25000 + kInfo),
    LAYOUT_CASE(CountyKnockout.QuarterFinals[0].Info, 25160 + kInfo),
    LAYOUT_CASE(CountyKnockout.SemiFinals[0].Info, 25240 + kInfo),
    LAYOUT_CASE(CountyKnockout.Final.Info, 25300 - 4),                   // the part ends at 25,300
    LAYOUT_CASE(StateShield.Teams[0], 25056),
    LAYOUT_CASE(StateShield.Human[0], 25080),
    LAYOUT_CASE(StateShield.League[0].Info, 25104 + kInfo),
    LAYOUT_CASE(StateOneDayCup.Final.Info, 25724 - 4),                   // the part ends at 25,724
    LAYOUT_CASE(EnglishSeason.Championship.sHead.eType, 24816),
    LAYOUT_CASE(EnglishSeason.Championship.sHead.bEndShown, 24816 + 24812),
    LAYOUT_CASE(EnglishSeason.League.sHead.eType, 53376),
    LAYOUT_CASE(EnglishSeason.Knockout.sHead.SubType, 81936 + 4),
    LAYOUT_CASE(EnglishSeason.CurrentHead.eType, 107236),
    LAYOUT_CASE(EnglishSeason.CurrentHead.bEndShown, 132052 - 4),
    LAYOUT_CASE(AustralianSeason.Shield.sHead.eType, 24816),
    LAYOUT_CASE(AustralianSeason.OneDayCup.sHead.eType, 50540),
    LAYOUT_CASE(AustralianSeason.CurrentHead.eMode, 76264 + 8),
    LAYOUT_CASE(AustraliaLongTour.TouringTeam, 24816),
    LAYOUT_CASE(AustraliaLongTour.Standings[0].Team, 24820),
    LAYOUT_CASE(AustraliaLongTour.Teams[0], 25180),
    LAYOUT_CASE(AustraliaLongTour.Human[0], 25216),
    LAYOUT_CASE(AustraliaLongTour.StageOne[0].Info, 25252 + kInfo),
    LAYOUT_CASE(AustraliaLongTour.StageTwo[0].Info, 25492 + kInfo),
    LAYOUT_CASE(AustraliaLongTour.Finals[2].Info, 25732 + 40 + kInfo),
    LAYOUT_CASE(AustraliaShortTour.Teams[0], 25220),
    LAYOUT_CASE(AustraliaShortTour.Human[0], 25260),
    LAYOUT_CASE(AustraliaShortTour.StageOne[0].Info, 25300 + kInfo),
    LAYOUT_CASE(AustraliaShortTour.StageTwo[0].Info, 25520 + kInfo),
    LAYOUT_CASE(AustraliaShortTour.Finals[0].Info, 25640 + kInfo),
    LAYOUT_CASE(FullAshesAustraliaTour.Standings[9].Team, 24820 + 9 * 40),
    LAYOUT_CASE(FullAshesAustraliaTour.StageOne[12].Info, 25300 + 12 * 20 + kInfo),
    LAYOUT_CASE(FullAshesAustraliaTour.StageTwo[0].Info, 25560 + kInfo),
    LAYOUT_CASE(FullAshesAustraliaTour.Finals[0].Info, 25680 + kInfo),
    LAYOUT_CASE(CaribbeanTour.Teams[0], 25020),
    LAYOUT_CASE(CaribbeanTour.Human[0], 25040),
    LAYOUT_CASE(CaribbeanTour.Fixtures[16].Info, 25060 + 16 * 20 + kInfo),
    LAYOUT_CASE(NzlAndZimTour.Fixtures[14].Info, 25060 + 14 * 20 + kInfo),
    LAYOUT_CASE(EnglandLongTour.Teams[0], 25460),
    LAYOUT_CASE(EnglandLongTour.Human[0], 25524),
    LAYOUT_CASE(EnglandLongTour.Fixtures[25].Info, 25588 + 25 * 20 + kInfo),
    LAYOUT_CASE(FullAshesEnglandTour.Fixtures[22].Info, 25588 + 22 * 20 + kInfo),
    LAYOUT_CASE(EnglandShortTour.Teams[0], 25300),
    LAYOUT_CASE(EnglandShortTour.Human[0], 25348),
    LAYOUT_CASE(EnglandShortTour.Fixtures[0].Info, 25396 + kInfo),
    LAYOUT_CASE(SouthAfricaTour.Teams[0], 25060),
    LAYOUT_CASE(SouthAfricaTour.Human[0], 25084),
    LAYOUT_CASE(SouthAfricaTour.StageOne[0].Info, 25108 + kInfo),
    LAYOUT_CASE(SouthAfricaTour.StageTwo[0].Info, 25288 + kInfo),
    LAYOUT_CASE(SouthAfricaTour.Final.Info, 25468 + kInfo),
    LAYOUT_CASE(OdiTour.Teams[0], 24820),
    LAYOUT_CASE(OdiTour.Human[0], 24860),
    LAYOUT_CASE(OdiTour.WarmUps[0].Info, 24900 + kInfo),
    LAYOUT_CASE(OdiTour.SeriesOne[0].Info, 24960 + kInfo),
    LAYOUT_CASE(OdiTour.FinalOne.Info, 25080 + kInfo),
    LAYOUT_CASE(OdiTour.StandingsOne[0].Team, 25100),
    LAYOUT_CASE(OdiTour.SeriesTwo[0].Info, 25500 + kInfo),
    LAYOUT_CASE(OdiTour.FinalTwo.Info, 25620 + kInfo),
    LAYOUT_CASE(OdiTour.StandingsTwo[0].Team, 25640),
    LAYOUT_CASE(OdiTour.SeriesThree[0].Info, 26040 + kInfo),
    LAYOUT_CASE(OdiTour.FinalThree.Info, 26220 + kInfo),
    LAYOUT_CASE(OdiTour.StandingsThree[0].Team, 26240),
    LAYOUT_CASE(SubContinentTour.Teams[0], 24820),
    LAYOUT_CASE(SubContinentTour.Human[0], 24852),
    LAYOUT_CASE(SubContinentTour.Fixtures[6].Info, 24884 + 6 * 20 + kInfo),
    LAYOUT_CASE(SubContinentTour.SeriesOne[0].Info, 25024 + kInfo),
    LAYOUT_CASE(SubContinentTour.FinalOne.Info, 25144 + kInfo),
    LAYOUT_CASE(SubContinentTour.StandingsOne[0].Team, 25164),
    LAYOUT_CASE(SubContinentTour.StageThree[0].Info, 25484 + kInfo),
    LAYOUT_CASE(SubContinentTour.SeriesTwo[0].Info, 25624 + kInfo),
    LAYOUT_CASE(SubContinentTour.StandingsTwo[0].Team, 25744),
    LAYOUT_CASE(SubContinentTour.FinalTwo.Info, 26064 + kInfo),
};

#undef LAYOUT_CASE

}  // namespace

TEST(TournamentLayout, EveryMemberLandsAtItsSavedOffset)
{
    auto p = ClearedRecord();
    for (const LayoutCase& c : kLayoutCases) {
        // Without this, the previous case's marker would still be there and would be counted by
        // FilledBytes, or be found at an offset two cases share.
        memset(p.get(), 0, sizeof(*p));
        c.pfnWrite(p.get());
        // The marker's four bytes are all different and none is zero, so a shift of even one byte
        // changes the word read. EXPECT rather than ASSERT lets the remaining cases run after a
        // failure.
        EXPECT_EQ(WordAt(p.get(), c.uOffset), kLayoutMarker) << c.pszMember;
        // Four is the marker's own byte count, so a larger number means the write also touched
        // bytes elsewhere in the record.
        EXPECT_EQ(FilledBytes(p.get()), 4u) << c.pszMember << ": the member is wider than one word";
    }
}

// Byte-wide members and the fixtures' own fields, where a word would hide a shift.
TEST(TournamentLayout, NarrowMembersAndFixtureFields)
{
    auto p = ClearedRecord();
    const uint8_t* pBytes = reinterpret_cast<const uint8_t*>(p.get());
    // Two different values, so that swapping the neighbouring bytes would be noticed. They lie
    // between HostNation at 24,816 and TeamA at 24,824.
    p->TestSeries.MatchCount = 5;
    p->TestSeries.MatchesDone = 2;
    EXPECT_EQ(pBytes[24820], 5);
    EXPECT_EQ(pBytes[24821], 2);

    p->WorldCup.Final.TeamA = TEAM_INDIA;
    p->WorldCup.Final.TeamB = TEAM_PAKISTAN;
    // A negative value shows the winner is kept in one signed byte: -3 is stored as 256 - 3 = 253,
    // or 0xfd, three bytes into the fixture.
    p->WorldCup.Final.Winner = -3;
    EXPECT_EQ(pBytes[26792], TEAM_INDIA);
    EXPECT_EQ(pBytes[26793], TEAM_PAKISTAN);
    EXPECT_EQ(pBytes[26795], 0xfd);
    // The last two bytes of a 40-byte standings row. The low byte 0x34 comes first, so the
    // expected order holds on a little-endian machine.
    p->OdiTour.StandingsThree[9].FirstInningsBehind = 0x1234;
    EXPECT_EQ(pBytes[26240 + 9 * 40 + 38], 0x34);
    EXPECT_EQ(pBytes[26240 + 9 * 40 + 39], 0x12);
    // Ten rows of 40 bytes from 26,240 reach 26,640, the very offset listed for the odi rate in
    // kEnds.
    EXPECT_EQ(26240 + 10 * 40, 26640) << "the odi tour's last table ends before its best rate";

    // Each tour keeps its best success rate in the first free word after its layout.
    struct TourEnd {
        const char* pszTour;
        float* pfRate;
        size_t uOffset;
    };
    // Each offset is the end of the tour's last array or fixture: the Caribbean's 17 fixtures from
    // 25,060 end at 25,060 + 17 * 20 = 25,400. Lengthening a tour's layout therefore moves its
    // rate. The pointers stay valid through the loop, because the record is cleared in place and
    // not reallocated.
    const TourEnd kEnds[] = {
        {"australia long", &p->AustraliaLongTour.m_fBestSuccessRate, 25792},
        {"australia short", &p->AustraliaShortTour.m_fBestSuccessRate, 25700},
        {"full ashes australia", &p->FullAshesAustraliaTour.m_fBestSuccessRate, 25740},
        {"caribbean", &p->CaribbeanTour.m_fBestSuccessRate, 25400},
        {"new zealand and zimbabwe", &p->NzlAndZimTour.m_fBestSuccessRate, 25360},
        {"england long", &p->EnglandLongTour.m_fBestSuccessRate, 26108},
        {"full ashes england", &p->FullAshesEnglandTour.m_fBestSuccessRate, 26048},
        {"england short", &p->EnglandShortTour.m_fBestSuccessRate, 25716},
        {"south africa", &p->SouthAfricaTour.m_fBestSuccessRate, 25488},
        {"odi", &p->OdiTour.m_fBestSuccessRate, 26640},
        {"sub-continent", &p->SubContinentTour.m_fBestSuccessRate, 26084},
    };
    for (const TourEnd& e : kEnds) {
        memset(p.get(), 0, sizeof(*p));
        *e.pfRate = 62.5f;
        float f;
        memcpy(&f, pBytes + e.uOffset, sizeof(f));
        // 62.5 has an exact binary form, so comparing floats for equality is sound here.
        EXPECT_EQ(f, 62.5f) << e.pszTour;
    }
}

// A season's competitions are records of their own type: their functions see them through
// the same members as a competition played on its own.
TEST(TournamentLayout, SeasonSubRecordsAreRecordsOfTheirOwnType)
{
    auto p = ClearedRecord();
    const uint8_t* pBytes = reinterpret_cast<const uint8_t*>(p.get());
    struct SubCase {
        const char* pszWhat;
        // Points into the outer record and owns nothing. Its type is the full record but its
        // storage is shorter, 28,560 bytes for the league, so clearing or copying sizeof(*psSub)
        // bytes through it would run over what follows.
        CRICKETTOURNAMENT* psSub;
        size_t uStart;
    };
    const SubCase kSubs[] = {
        {"english championship", TournamentSubRecord(&p->EnglishSeason.Championship), 24816},
        {"english league", TournamentSubRecord(&p->EnglishSeason.League), 53376},
        {"english knockout", TournamentSubRecord(&p->EnglishSeason.Knockout), 81936},
        {"australian shield", TournamentSubRecord(&p->AustralianSeason.Shield), 24816},
        {"australian one-day cup", TournamentSubRecord(&p->AustralianSeason.OneDayCup), 50540},
    };
    for (const SubCase& c : kSubs) {
        memset(p.get(), 0, sizeof(*p));
        // Written through the sub-record and read back from the outer record's bytes, which proves
        // both views share storage. The type is the sub-record's first word and SubType the
        // second.
        c.psSub->eType = kLayoutMarker;
        c.psSub->SubType = TST_FINALS;
        EXPECT_EQ(WordAt(p.get(), c.uStart), kLayoutMarker) << c.pszWhat;
        EXPECT_EQ(WordAt(p.get(), c.uStart + 4), static_cast<uint32_t>(TST_FINALS)) << c.pszWhat;
    }
    memset(p.get(), 0, sizeof(*p));
    // The league's own layout ends at 28,560, so its last 20-byte fixture starts at 53,376 +
    // 28,540 = 81,916, just before the knockout at 81,936.
    TournamentSubRecord(&p->EnglishSeason.League)->NationalLeague.Fixtures[1][71].TeamA = TEAM_KENT;
    EXPECT_EQ(pBytes[53376 + 28560 - 20], TEAM_KENT) << "the league's last fixture ends the sub-record";
    TournamentSubRecord(&p->EnglishSeason.Knockout)->CountyKnockout.Final.TeamB = TEAM_ESSEX;
    // The final starts 25,280 bytes into a knockout record, and TeamB is the fixture's second
    // byte.
    EXPECT_EQ(pBytes[81936 + 25280 + 1], TEAM_ESSEX);
    TournamentSubRecord(&p->AustralianSeason.OneDayCup)->StateOneDayCup.Standings[0].Team = TEAM_QUEENSLAND;
    // Offsets add up: the cup starts at 50,540 and its standings lie 24,816 into any record of
    // that type, giving 75,356.
    EXPECT_EQ(WordAt(p.get(), 50540 + 24816), static_cast<uint32_t>(TEAM_QUEENSLAND));
}

// Clearing with zero bytes gives a meaningful record only while these enumerators are 0.
// Renumbering one would change what a cleared record says.
TEST(TournamentLayout, AClearedRecordIsNoCompetition)
{
    auto p = ClearedRecord();
    EXPECT_EQ(p->eType, static_cast<uint32_t>(TT_EXHIBITION));
    EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_NONE));
    EXPECT_EQ(p->eMode, static_cast<uint32_t>(TM_DEFAULT));
    EXPECT_EQ(p->bEndShown, 0u);
    EXPECT_STREQ(TournamentGetName(p->eType), "exhibition");
    // Every fixture unplayed, every team slot and fixture team 0.
    for (const GENERICMATCH& s : p->TestChampionship.Fixtures) {
        EXPECT_EQ(s.Info & GENERICMATCH_INFO_PLAYED, 0u);
        EXPECT_EQ(s.TeamA, 0);
        EXPECT_EQ(s.TeamB, 0);
        // A zeroed fixture also names team 0 on both sides, so it has to come back as not played
        // rather than as a result for that team.
        EXPECT_EQ(GetWinnerOfMatch(&s), TOURNAMENT_WINNER_NOT_PLAYED);
    }
    for (uint32_t uTeam : p->CountyKnockout.Teams)
        EXPECT_EQ(uTeam, 0u);
}
