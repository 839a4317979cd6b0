// Stand-ins for the competition set-ups: each notes its call (which set-up, the mode and
// fixture defaults it found, the argument it was given) so that the tests of InitTournament
// see the dispatch alone. The international knockout's stand-in clears the part of the record
// that its set-up clears, head included.
#include "tests/tournament/setup_doubles.h"

#include <cstring>

#include "lib/tournament/tournament.h"

namespace {

// The list that Note appends to and SetupCalls hands out. It lives as long as the program and
// nothing in these doubles empties it, so a test has to clear it before the dispatch it wants to
// see, or the calls of earlier tests stand in front.
std::vector<SetupCall> s_asSetupCalls;

// Has to run before a double changes the record, because it reads the mode through psRecord; the
// record must therefore not be null. The name is copied into the entry, but the record is kept as
// a pointer, so its contents may have moved on by the time a test looks.
void Note(const char* pszName, const CRICKETTOURNAMENT* psRecord, intptr_t iArgument)
{
    SetupCall s;
    s.sName = pszName;
    s.psRecord = psRecord;
    s.eModeFound = psRecord->eMode;
    s.iArgument = iArgument;
    // The three defaults are global settings, read here at the moment of the call. They show what
    // was in force when the set-up began, even if they are put back before the test checks the
    // entry.
    s.iOvers = TournamentGetDefaultOvers();
    s.iFormat = TournamentGetDefaultFormat();
    s.iGroup = TournamentGetDefaultGroup();
    s_asSetupCalls.push_back(s);
}

// The address itself is noted and the block is not read, so a test can compare the entry with the
// address it passed.
intptr_t Block(const uint32_t* pu) { return reinterpret_cast<intptr_t>(pu); }

}  // namespace

std::vector<SetupCall>& SetupCalls(void) { return s_asSetupCalls; }

// The order matters: Note must see the mode before the clear wipes it, and the type is written
// after the clear because the head lies within the cleared bytes.
void InternationalKnockoutDefault(const uint32_t* pu, CRICKETTOURNAMENT* p)
{
    Note("InternationalKnockoutDefault", p, Block(pu));
    memset(p, 0, 25300);
    p->eType = TT_INTERNATIONAL_KNOCKOUT;
}
// A set-up that takes no argument notes 0, so an entry of 0 alone does not tell whether a number
// was passed; the name decides that.
void WorldCupDefault(CRICKETTOURNAMENT* p) { Note("WorldCupDefault", p, 0); }
void WorldCupCustom(CRICKETTOURNAMENT* p, int i) { Note("WorldCupCustom", p, i); }
// Takes the record first and the block second, while SharjahCustom takes them the other way round.
// Swapping the parameters here would define a different overload and leave the declared function
// without a body.
void WorldSeriesCustom(CRICKETTOURNAMENT* p, const uint32_t* pu) { Note("WorldSeriesCustom", p, Block(pu)); }
void TestSeriesDefault(CRICKETTOURNAMENT* p, int i) { Note("TestSeriesDefault", p, i); }
void SharjahCustom(const uint32_t* pu, CRICKETTOURNAMENT* p) { Note("SharjahCustom", p, Block(pu)); }
void TestChampionshipDefault(CRICKETTOURNAMENT* p) { Note("TestChampionshipDefault", p, 0); }
void EnglishCountySeasonDefault(CRICKETTOURNAMENT* p, int i) { Note("EnglishCountySeasonDefault", p, i); }
void EnglishCountySeasonCustom(CRICKETTOURNAMENT* p, int i) { Note("EnglishCountySeasonCustom", p, i); }
void EnglishSeasonNewSeason(CRICKETTOURNAMENT* p, int i) { Note("EnglishSeasonNewSeason", p, i); }
void CountyChampionshipDefault(CRICKETTOURNAMENT* p) { Note("CountyChampionshipDefault", p, 0); }
void CountyChampionshipCustom(CRICKETTOURNAMENT* p, int i) { Note("CountyChampionshipCustom", p, i); }
void CountyChampionshipNewSeason(CRICKETTOURNAMENT* p) { Note("CountyChampionshipNewSeason", p, 0); }
void NationalLeagueDefault(CRICKETTOURNAMENT* p) { Note("NationalLeagueDefault", p, 0); }
void NationalLeagueCustom(CRICKETTOURNAMENT* p, int i) { Note("NationalLeagueCustom", p, i); }
void NationalLeagueNewSeason(CRICKETTOURNAMENT* p) { Note("NationalLeagueNewSeason", p, 0); }
void CountyKnockoutDefault(CRICKETTOURNAMENT* p) { Note("CountyKnockoutDefault", p, 0); }
void CountyKnockoutCustom(CRICKETTOURNAMENT* p) { Note("CountyKnockoutCustom", p, 0); }
void AustralianStateSeasonDefault(CRICKETTOURNAMENT* p) { Note("AustralianStateSeasonDefault", p, 0); }
void AustralianStateSeasonCustom(CRICKETTOURNAMENT* p) { Note("AustralianStateSeasonCustom", p, 0); }
void StateShieldDefault(CRICKETTOURNAMENT* p) { Note("StateShieldDefault", p, 0); }
void StateShieldCustom(const uint32_t* pu, CRICKETTOURNAMENT* p) { Note("StateShieldCustom", p, Block(pu)); }
void StateOneDayCupDefault(CRICKETTOURNAMENT* p) { Note("StateOneDayCupDefault", p, 0); }
void StateOneDayCupCustom(const uint32_t* pu, CRICKETTOURNAMENT* p) { Note("StateOneDayCupCustom", p, Block(pu)); }
void FTourAustraliaLongDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourAustraliaLongDefault", p, i); }
void FTourAustraliaShortDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourAustraliaShortDefault", p, i); }
void FTourCaribbeanDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourCaribbeanDefault", p, i); }
void FTourEnglandLongDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourEnglandLongDefault", p, i); }
void FTourEnglandShortDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourEnglandShortDefault", p, i); }
void FTourFullAshesAustraliaDefault(CRICKETTOURNAMENT* p) { Note("FTourFullAshesAustraliaDefault", p, 0); }
void FTourFullAshesEnglandDefault(CRICKETTOURNAMENT* p) { Note("FTourFullAshesEnglandDefault", p, 0); }
void FTourODITourDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourODITourDefault", p, i); }
void FTourSouthAfricaDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourSouthAfricaDefault", p, i); }
void FTourSubContinentDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourSubContinentDefault", p, i); }
void FTourNewZealandZimbabweDefault(CRICKETTOURNAMENT* p, int i) { Note("FTourNewZealandZimbabweDefault", p, i); }
