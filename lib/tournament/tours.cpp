// Foreign tours: the fixture order of each tour's stages, and its finals between the two
// leaders of the tour's table.
#include "lib/system/log/log.h"
#include "lib/tournament/progress_local.h"
#include "lib/tournament/tournament.h"

using namespace tournament_progress;

namespace {

// The array is taken by reference so that its length is deduced from the table itself: an order
// list that gains an entry changes the count passed with it. A plain pointer would not compile
// here, which keeps a decayed array from giving a wrong length.
template <size_t N>
constexpr int ToursCount(const uint8_t (&)[N])
{
    return static_cast<int>(N);
}

// Sorts the table and writes the finals between its first two, with the length of the
// stage before them (psStage) unless iFormat names the days; the group stays as it is.
void WriteFinals(CRICKETTOURNAMENT* psRecord, GENERICSTANDING* psRows, int iRows, const GENERICMATCH* psStage,
                 GENERICMATCH* psFinals, const FIXTUREPLACE* psPlaces, int iFinals, const char* pszWho, int iFormat = 0)
{
    // The sort has to come before the seeding below, because rows 0 and 1 are the two leaders only
    // once the table is in order.
    TournamentSortStandings(psRecord, psRows, iRows);
    // Defaults are taken from the earlier stage first and the explicit format is applied after
    // them, so a positive iFormat wins. With 0, the finals keep the stage's settings.
    DefaultsFrom(psStage, false);
    if (iFormat > 0)
        TournamentSetDefaultFormat(iFormat);
    // Both teams are read once, before the loop, so a set of three finals has the same pairing
    // throughout, with row 0 as the first team.
    const int iTeamA = SeedRow(psRows, 0, pszWho), iTeamB = SeedRow(psRows, 1, pszWho);
    // Final i takes its venue, day and month from place i, so both arrays must hold at least
    // iFinals entries. Callers with a single final pass the address of one object and a count of
    // 1.
    for (int i = 0; i < iFinals; ++i)
        GenericMatchInit(psPlaces[i].iVenue, psPlaces[i].iDay, &psFinals[i], iTeamA, iTeamB, psPlaces[i].iMonth);
}

// The three-stage tours of Australia: a first stage, a second, then three finals.
template <typename PART, int ROWS>
GENERICMATCH* AustralianTour(CRICKETTOURNAMENT* psRecord, PART& sTour, GENERICMATCH* psFirst, const uint8_t* pucFirst,
                             int iFirst, int iSecond, const FIXTUREPLACE (&asFinals)[3], int iFinalsFormat,
                             const char* pszWho, const char* pszFirstDoneLog, const char* pszFinalsLog)
{
    // SubType is the saved position in the tour, and a call resumes from it. The fall-throughs let
    // one call close a finished stage and return the first match of the next, so the caller does
    // not get a null between stages. A SubType outside these three gives NULL and changes nothing.
    switch (psRecord->SubType) {
    case TST_FIRSTROUND:
        // Returning here leaves SubType alone, so the same stage is searched again on the next
        // call until no unplayed match is left in it.
        if (GENERICMATCH* psNext = FirstUnplayedInOrder(psFirst, pucFirst, iFirst))
            return psNext;
        LogPrintf("%s", pszFirstDoneLog);
        psRecord->SubType = TST_SECONDROUND;
        [[fallthrough]];
    case TST_SECONDROUND:
        if (GENERICMATCH* psNext = FirstUnplayed(sTour.StageTwo, iSecond))
            return psNext;
        // Moving SubType on is what makes the finals be written once: later calls enter at
        // TST_FINALS and skip this block. If it stayed at TST_SECONDROUND, each call after the
        // stage ended would sort the table and set up the finals again.
        psRecord->SubType = TST_FINALS;
        WriteFinals(psRecord, sTour.Standings, ROWS, &sTour.StageTwo[0], sTour.Finals, asFinals, 3, pszWho, iFinalsFormat);
        LogPrintf("%s", pszFinalsLog);
        [[fallthrough]];
    case TST_FINALS:
        return FirstUnplayed(sTour.Finals, 3);
    default:
        return NULL;
    }
}

// One series of the odi tour: its fixtures, then its final between the table's first two,
// written when the final is still the place-holder the set-up left.
GENERICMATCH* OdiTourSeries(CRICKETTOURNAMENT* psRecord, GENERICMATCH* psSeries, int iSeries, GENERICMATCH* psFinal,
                            GENERICSTANDING* psTable, const FIXTUREPLACE& sPlace)
{
    if (GENERICMATCH* psNext = FirstUnplayed(psSeries, iSeries))
        return psNext;
    // Equal teams mark a final not yet paired. Once two different teams are written the test
    // fails, so later calls leave the fixture alone. This guard is needed because SubType stays on
    // the series until its final is played, unlike the tours that advance SubType before writing.
    if (psFinal->TeamA == psFinal->TeamB)
        WriteFinals(psRecord, psTable, 10, &psSeries[0], psFinal, &sPlace, 1, "FTourODITourNextUnplayedGame_");
    // A null tells the caller that both the series and its final are over, and only then does it
    // move SubType on.
    return UnplayedOrNull(psFinal);
}

// Identity order for tours whose fixtures are played as stored, since the shared search wants an
// index list. It has 15 entries, so a count passed with it must not exceed 15; the callers use 12,
// 11 and 15.
constexpr uint8_t kInOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

}  // namespace

GENERICMATCH* FTourAustraliaLongNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    // Each entry is venue, day, month, and entry i belongs to final i. The shared routine accepts
    // an array of exactly three, so a different length fails to compile.
    static constexpr FIXTUREPLACE kFinals[3] = {{kMelbourne, 23, kJanuary}, {kSydney, 25, kJanuary}, {kBrisbane, 27, kJanuary}};
    S_AustraliaLongTourPart& sTour = psRecord->AustraliaLongTour;
    // The log lines name the stage that ends.
    return AustralianTour<S_AustraliaLongTourPart, 9>(
        psRecord, sTour, sTour.StageOne, kInOrder, 12, 12, kFinals, 1, "FTourAustraliaLongNextUnplayedGame",
        "(FTourAustraliaLongNextUnplayedGame) : Set SubType to TST_FIRSTROUND\n",
        "(FTourAustraliaLongNextUnplayedGame) : Set SubType to TST_SECONDROUND\n");
}

// Eleven matches in stored order, then six, then three finals. The finals format of 0 makes the
// finals take their length from the second stage, where the long tour passes 1 to set it.
GENERICMATCH* FTourAustraliaShortNextUnplayedGame_(CRICKETTOURNAMENT* psRecord)
{
    static constexpr FIXTUREPLACE kFinals[3] = {{kMelbourne, 18, kJanuary}, {kSydney, 19, kJanuary}, {kBrisbane, 20, kJanuary}};
    S_AustraliaShortTourPart& sTour = psRecord->AustraliaShortTour;
    return AustralianTour<S_AustraliaShortTourPart, 10>(
        psRecord, sTour, sTour.StageOne, kInOrder, 11, 6, kFinals, 0, "FTourAustraliaShortNextUnplayedGame_",
        "(FTourAustraliaShortNextUnplayedGame_) : Set SubType to TST_SECONDROUND\n",
        "(FTourAustraliaShortNextUnplayedGame_) : Set SubType to TST_FINALS\n");
}

GENERICMATCH* FTourFullAshesAustraliaNextUnplayedGame_(CRICKETTOURNAMENT* psRecord)
{
    // Playing order as indices into StageOne: fixture 0 is followed by 3, and fixture 2 comes
    // last. The 13 entries cover 0 to 12 once each; an index left out would never be offered, and
    // the stage would end without it.
    static constexpr uint8_t kStageOne[] = {0, 3, 4, 5, 8, 9, 6, 10, 1, 7, 11, 12, 2};
    static constexpr FIXTUREPLACE kFinals[3] = {{kSydney, 18, kJanuary}, {kMelbourne, 19, kJanuary}, {kMelbourne, 20, kJanuary}};
    S_FullAshesAustraliaTourPart& sTour = psRecord->FullAshesAustraliaTour;
    // Both stage changes log the same line.
    return AustralianTour<S_FullAshesAustraliaTourPart, 10>(
        psRecord, sTour, sTour.StageOne, kStageOne, ToursCount(kStageOne), 6, kFinals, 0,
        "FTourFullAshesAustraliaNextUnplayedGame_",
        "(FTourFullAshesAustraliaNextUnplayedGame_) : Set SubType to TST_SECONDROUND\n",
        "(FTourFullAshesAustraliaNextUnplayedGame_) : Set SubType to TST_SECONDROUND\n");
}

GENERICMATCH* FTourEnglandLongNextUnplayedGame_(CRICKETTOURNAMENT* psRecord)
{
    // Both stages and the final share one Fixtures array, so these lists also decide which stage a
    // fixture belongs to. This one holds 22 indices, 0 to 18 and 22 to 24; the second stage has 19
    // to 21, and slot 25 is the final. An index must stay in one list only.
    static constexpr uint8_t kStageOne[] = {9, 0, 1, 22, 23, 24, 2, 10, 14, 3, 4, 15, 5, 16, 6, 11, 12, 17, 7, 13, 18, 8};
    static constexpr uint8_t kStageTwo[] = {19, 20, 21};
    static constexpr FIXTUREPLACE kFinal = {kLords, 20, kAugust};
    S_EnglandLongTourPart& sTour = psRecord->EnglandLongTour;
    GENERICMATCH* psFinal = &sTour.Fixtures[25];
    switch (psRecord->SubType) {
    case TST_FIRSTROUND:
        if (GENERICMATCH* psNext = FirstUnplayedInOrder(sTour.Fixtures, kStageOne, ToursCount(kStageOne)))
            return psNext;
        LogPrintf("(FTourEnglandLongNextUnplayedGame_) : Set SubType to TST_SECONDROUND\n");
        psRecord->SubType = TST_SECONDROUND;
        [[fallthrough]];
    case TST_SECONDROUND:
        if (GENERICMATCH* psNext = FirstUnplayedInOrder(sTour.Fixtures, kStageTwo, ToursCount(kStageTwo)))
            return psNext;
        psRecord->SubType = TST_FINALS;
        // Fixture 19 is the first of the second stage and supplies the final's length. The table
        // must be complete by now, which the search above ensures by returning while a
        // second-stage match is unplayed.
        WriteFinals(psRecord, sTour.Standings, 16, &sTour.Fixtures[19], psFinal, &kFinal, 1,
                    "FTourEnglandLongNextUnplayedGame_");
        LogPrintf("(FTourEnglandLongNextUnplayedGame_) : Set SubType to TST_FINALS\n");
        [[fallthrough]];
    case TST_FINALS:
        return UnplayedOrNull(psFinal);
    default:
        return NULL;
    }
}

GENERICMATCH* FTourFullAshesEnglandNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    // The 23 entries cover fixtures 0 to 22 once each. This tour has no stages to track: SubType
    // is neither read nor changed, and the next match follows from the fixtures alone.
    static constexpr uint8_t kOrder[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 17, 10, 18, 11, 12, 19, 4, 13, 14, 20, 15, 21, 16, 22};
    return FirstUnplayedInOrder(psRecord->FullAshesEnglandTour.Fixtures, kOrder, ToursCount(kOrder));
}

GENERICMATCH* FTourEnglandShortNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    static constexpr uint8_t kOrder[] = {0, 3, 4, 5, 1, 2, 13, 14, 15, 6, 7, 10, 8, 11, 9, 12};
    return FirstUnplayedInOrder(psRecord->EnglandShortTour.Fixtures, kOrder, ToursCount(kOrder));
}

GENERICMATCH* FTourCaribbeanNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    // Fixtures 2 to 9 come first although 0 and 1 are stored before them; those two open the
    // second list.
    static constexpr uint8_t kFirstStage[] = {2, 5, 3, 6, 7, 4, 8, 9};
    static constexpr uint8_t kSecondStage[] = {0, 1, 10, 11, 12, 13, 14, 15, 16};
    GENERICMATCH* psFixtures = psRecord->CaribbeanTour.Fixtures;
    if (GENERICMATCH* psNext = FirstUnplayedInOrder(psFixtures, kFirstStage, ToursCount(kFirstStage)))
        return psNext;
    // The stage is found from the fixtures rather than from SubType, so this assignment repeats on
    // each call once the first eight matches are played, with the same value.
    psRecord->SubType = TST_SECONDROUND;
    return FirstUnplayedInOrder(psFixtures, kSecondStage, ToursCount(kSecondStage));
}

GENERICMATCH* FTourNzlAndZimNextUnplayedGame(CRICKETTOURNAMENT* psRecord)
{
    return FirstUnplayedInOrder(psRecord->NzlAndZimTour.Fixtures, kInOrder, 15);
}

GENERICMATCH* FTourSouthAfricaNextUnplayedGame_(CRICKETTOURNAMENT* psRecord)
{
    static constexpr uint8_t kStageOne[] = {2, 3, 5, 6, 4, 7, 8, 0, 1};
    static constexpr FIXTUREPLACE kFinal = {kJohannesburg, 31, kJanuary};
    S_SouthAfricaTourPart& sTour = psRecord->SouthAfricaTour;
    switch (psRecord->SubType) {
    case TST_FIRSTROUND:
        if (GENERICMATCH* psNext = FirstUnplayedInOrder(sTour.StageOne, kStageOne, ToursCount(kStageOne)))
            return psNext;
        LogPrintf("(FTourSouthAfricaNextUnplayedGame_) : Set SubType to TST_SECONDROUND\n");
        psRecord->SubType = TST_SECONDROUND;
        [[fallthrough]];
    case TST_SECONDROUND:
        if (GENERICMATCH* psNext = FirstUnplayed(sTour.StageTwo, 9))
            return psNext;
        // SubType advances before the final is written, so the pairing is made once, from the
        // six-row table as it stands when the ninth second-stage match is done.
        psRecord->SubType = TST_FINALS;
        WriteFinals(psRecord, sTour.Standings, 6, &sTour.StageTwo[0], &sTour.Final, &kFinal, 1,
                    "FTourSouthAfricaNextUnplayedGame_");
        LogPrintf("(FTourSouthAfricaNextUnplayedGame_) : Set SubType to TST_FINALS\n");
        [[fallthrough]];
    case TST_FINALS:
        return UnplayedOrNull(&sTour.Final);
    default:
        return NULL;
    }
}

GENERICMATCH* FTourODITourNextUnplayedGame_(CRICKETTOURNAMENT* psRecord)
{
    static constexpr FIXTUREPLACE kFinalOne = {kLahore, 18, kNovember};
    static constexpr FIXTUREPLACE kFinalTwo = {kSharjah, 19, kDecember};
    static constexpr FIXTUREPLACE kFinalThree = {kJohannesburg, 12, kFebruary};
    S_OdiTourPart& sTour = psRecord->OdiTour;
    // Three warm-ups lead into three series of 6, 6 and 9 matches, each with its own table and
    // final, so 24 matches in all. SubType names the series in progress, and a series' final is
    // played before it changes.
    switch (psRecord->SubType) {
    case TST_PRELIMINARY:
        if (GENERICMATCH* psNext = FirstUnplayed(sTour.WarmUps, 3))
            return psNext;
        LogPrintf("(FTourODITourNextUnplayedGame_) : Set SubType to TST_FIRSTROUND\n");
        psRecord->SubType = TST_FIRSTROUND;
        [[fallthrough]];
    case TST_FIRSTROUND:
        if (GENERICMATCH* psNext = OdiTourSeries(psRecord, sTour.SeriesOne, 6, &sTour.FinalOne, sTour.StandingsOne, kFinalOne))
            return psNext;
        LogPrintf("(FTourODITourNextUnplayedGame_) : Set SubType to TST_SECONDROUND\n");
        psRecord->SubType = TST_SECONDROUND;
        [[fallthrough]];
    case TST_SECONDROUND:
        if (GENERICMATCH* psNext = OdiTourSeries(psRecord, sTour.SeriesTwo, 6, &sTour.FinalTwo, sTour.StandingsTwo, kFinalTwo))
            return psNext;
        LogPrintf("(FTourODITourNextUnplayedGame_) : Set SubType to TST_FINALS\n");
        psRecord->SubType = TST_FINALS;
        [[fallthrough]];
    case TST_FINALS:
        // The last series has no successor, so a null here is returned to the caller as the end of
        // the tour and SubType stays at TST_FINALS.
        return OdiTourSeries(psRecord, sTour.SeriesThree, 9, &sTour.FinalThree, sTour.StandingsThree, kFinalThree);
    default:
        return NULL;
    }
}

GENERICMATCH* FTourSubContinentNextUnplayedGame_(CRICKETTOURNAMENT* psRecord)
{
    // Fixture 6 of the same array is missing on purpose: it is held back and offered during
    // TST_SECONDROUND.
    static constexpr uint8_t kPreliminary[] = {0, 2, 3, 4, 5, 1};
    static constexpr FIXTUREPLACE kFinalOne = {kLahore, 9, kFebruary};
    static constexpr FIXTUREPLACE kFinalTwo = {kKolkata, 14, kApril};
    constexpr const char* kWho = "FTourSubContinentNextUnplayedGame_";
    S_SubContinentTourPart& sTour = psRecord->SubContinentTour;
    switch (psRecord->SubType) {
    case TST_PRELIMINARY:
        if (GENERICMATCH* psNext = FirstUnplayedInOrder(sTour.Fixtures, kPreliminary, ToursCount(kPreliminary)))
            return psNext;
        LogPrintf("(FTourSubContinentNextUnplayedGame_) : Set SubType to TST_FIRSTROUND\n");
        psRecord->SubType = TST_FIRSTROUND;
        [[fallthrough]];
    case TST_FIRSTROUND:
        if (GENERICMATCH* psNext = FirstUnplayed(sTour.SeriesOne, 6))
            return psNext;
        // The first series' final is paired on leaving TST_FIRSTROUND but played under
        // TST_SECONDROUND, so the pairing happens once and needs no test of the teams.
        psRecord->SubType = TST_SECONDROUND;
        WriteFinals(psRecord, sTour.StandingsOne, 8, &sTour.SeriesOne[0], &sTour.FinalOne, &kFinalOne, 1, kWho);
        LogPrintf("(FTourSubContinentNextUnplayedGame_) : Set SubType to TST_SECONDROUND\n");
        [[fallthrough]];
    case TST_SECONDROUND:
        // Three groups share this SubType, and their order is kept only by the order of these
        // checks: the final, then seven StageThree matches, then fixture 6. Each call runs through
        // them from the top.
        if (GENERICMATCH* psNext = UnplayedOrNull(&sTour.FinalOne))
            return psNext;
        if (GENERICMATCH* psNext = FirstUnplayed(sTour.StageThree, 7))
            return psNext;
        if (GENERICMATCH* psNext = UnplayedOrNull(&sTour.Fixtures[6]))
            return psNext;
        LogPrintf("(FTourSubContinentNextUnplayedGame_) : Set SubType to TST_QUARTERFINALS\n");
        psRecord->SubType = TST_QUARTERFINALS;
        [[fallthrough]];
    // The SubType values serve as phase markers here: TST_QUARTERFINALS covers the six matches of
    // the second series, and TST_SEMIFINALS covers its single final, which ends the tour.
    case TST_QUARTERFINALS:
        if (GENERICMATCH* psNext = FirstUnplayed(sTour.SeriesTwo, 6))
            return psNext;
        psRecord->SubType = TST_SEMIFINALS;
        WriteFinals(psRecord, sTour.StandingsTwo, 8, &sTour.SeriesTwo[0], &sTour.FinalTwo, &kFinalTwo, 1, kWho);
        LogPrintf("(FTourSubContinentNextUnplayedGame_) : Set SubType to TST_SEMIFINALS\n");
        [[fallthrough]];
    case TST_SEMIFINALS:
        return UnplayedOrNull(&sTour.FinalTwo);
    default:
        return NULL;
    }
}
