// The success rate of a foreign tour: out of 100, 75 completes the tour. The main series
// sets the rate; the further series, the finals and the single matches won add to it; the
// best rate reached is kept in the tour's record, so it never falls.
#include <initializer_list>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"

namespace {

// Series and finals are worth one value for the whole element, whereas ELEMENT_MATCH pays for each
// fixture won.
enum E_ELEMENT { ELEMENT_SERIES, ELEMENT_FINALS, ELEMENT_MATCH };

// One element of a tour: a series of fixtures (which need not lie side by side in the
// record), best-of-three finals (they count only when the tourist plays in the first), or
// single matches, each scored on its own.
struct ELEMENT {
    E_ELEMENT eKind;
    // Pointers into the tour's record, not owned: they hold only while that record stays in place.
    // The order matters for series and finals, since the first fixture is read for the sides and
    // the last one decides whether the element counts yet.
    std::vector<const GENERICMATCH*> apsFixtures;
    float fDrawn;  // a series left level
    // For ELEMENT_MATCH this is the value of one win, not of the whole element.
    float fWon;
};

// The indexes are not checked against the array, and their order is kept, so for a series the
// fixture that closes it goes last.
std::vector<const GENERICMATCH*> Pick(const GENERICMATCH* pas, std::initializer_list<int> aiIndexes)
{
    std::vector<const GENERICMATCH*> aps;
    for (int i : aiIndexes)
        aps.push_back(&pas[i]);
    return aps;
}

// iFirst 14 with iCount 5 gives fixtures 14 to 18.
std::vector<const GENERICMATCH*> Run(const GENERICMATCH* pas, int iFirst, int iCount)
{
    std::vector<const GENERICMATCH*> aps;
    for (int i = 0; i < iCount; ++i)
        aps.push_back(&pas[iFirst + i]);
    return aps;
}

// The list must not be empty, because the rate reads its last fixture.
ELEMENT Series(std::vector<const GENERICMATCH*> aps, float fDrawn, float fWon)
{
    return {ELEMENT_SERIES, std::move(aps), fDrawn, fWon};
}
// Takes the first three fixtures at pas; finals left level are worth nothing.
ELEMENT Finals(const GENERICMATCH* pas, float fWon)
{
    return {ELEMENT_FINALS, Run(pas, 0, 3), 0.0f, fWon};
}
ELEMENT Matches(std::vector<const GENERICMATCH*> aps, float fEach)
{
    return {ELEMENT_MATCH, std::move(aps), 0.0f, fEach};
}

// The tour's elements, the main series first; its touring side and best rate.
struct TOUR {
    std::vector<ELEMENT> asElements;
    uint32_t uTourist = kTeamNone;
    // Stays null for a competition that is not a foreign tour, which is how the caller tells.
    float* pfBest = nullptr;
};

// Takes the record as non-const because pfBest points into it, for the caller to write back. In
// each tour the full values add up to 100, so a change to one element needs another to make up for
// it.
TOUR TourOf(CRICKETTOURNAMENT* p)
{
    TOUR t;
    switch (p->eType) {
    case TT_AUSTRALIA_LONG_TOUR: {
        S_AustraliaLongTourPart& s = p->AustraliaLongTour;
        // 50 + 23 + 9 matches at 3 = 100. With the main series level, winning all the rest gives
        // 25 + 23 + 27 = 75, just enough to complete the tour.
        t = {{Series(Pick(s.StageOne, {4, 6, 7}), 25, 50), Finals(s.Finals, 23),
              Matches(Pick(s.StageOne, {0, 1, 2, 3, 5, 8, 9, 10, 11}), 3)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_AUSTRALIA_SHORT_TOUR: {
        S_AustraliaShortTourPart& s = p->AustraliaShortTour;
        t = {{Series(Pick(s.StageOne, {2, 4, 7, 10}), 25, 50), Finals(s.Finals, 22),
              Matches(Pick(s.StageOne, {0, 1, 3, 5, 6, 8, 9}), 4)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_CARIBBEAN_TOUR: {
        S_CaribbeanTourPart& s = p->CaribbeanTour;
        // Here a level main series cannot complete the tour: 30 + 20 + 5 matches at 4 = 70.
        t = {{Series(Run(s.Fixtures, 5, 5), 30, 60), Series(Run(s.Fixtures, 10, 7), 0, 20),
              Matches(Run(s.Fixtures, 0, 5), 4)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_ENGLAND_LONG_TOUR: {
        S_EnglandLongTourPart& s = p->EnglandLongTour;
        t = {{Series(Run(s.Fixtures, 14, 5), 25, 50), Series(Run(s.Fixtures, 22, 3), 0, 10),
              Matches(Pick(s.Fixtures, {25}), 12), Matches(Run(s.Fixtures, 0, 14), 2)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_ENGLAND_SHORT_TOUR: {
        S_EnglandShortTourPart& s = p->EnglandShortTour;
        t = {{Series(Run(s.Fixtures, 10, 3), 25, 50), Series(Run(s.Fixtures, 13, 3), 0, 20),
              Matches(Run(s.Fixtures, 0, 10), 3)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_FULL_ASHES_AUSTRALIA_TOUR: {
        S_FullAshesAustraliaTourPart& s = p->FullAshesAustraliaTour;
        t = {{Series(Run(s.StageOne, 8, 5), 30, 60), Finals(s.Finals, 20), Matches(Run(s.StageOne, 0, 8), 2.5f)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_FULL_ASHES_ENGLAND_TOUR: {
        S_FullAshesEnglandTourPart& s = p->FullAshesEnglandTour;
        // Fixtures 5 to 7 form a series of their own, so the single matches leave them out and no
        // fixture is scored twice.
        t = {{Series(Run(s.Fixtures, 17, 6), 31, 62), Series(Run(s.Fixtures, 5, 3), 0, 10),
              Matches(Pick(s.Fixtures, {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16}), 2)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_ODI_TOUR: {
        S_OdiTourPart& s = p->OdiTour;
        // The three finals are scored as single matches, not as best of three: the warm-up series
        // and two finals won give 25 + 50 = 75.
        t = {{Series(Run(s.WarmUps, 0, 3), 0, 25), Matches({&s.FinalOne, &s.FinalTwo, &s.FinalThree}, 25)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_SOUTH_AFRICA_TOUR: {
        S_SouthAfricaTourPart& s = p->SouthAfricaTour;
        t = {{Series(Run(s.StageOne, 5, 4), 30, 60), Matches({&s.Final}, 20), Matches(Run(s.StageOne, 0, 5), 4)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_SUB_CONTINENT_TOUR: {
        S_SubContinentTourPart& s = p->SubContinentTour;
        // The main series is a single fixture worth 5; most of the rate comes from the three later
        // series, at 19, 19 and 20.
        t = {{Series(Pick(s.Fixtures, {0}), 0, 5), Series(Run(s.Fixtures, 3, 3), 9.5f, 19),
              Series(Run(s.StageThree, 0, 3), 9.5f, 19), Series(Run(s.StageThree, 4, 3), 10, 20),
              Matches({&s.FinalOne}, 14), Matches({&s.FinalTwo}, 15),
              Matches({&s.Fixtures[1], &s.Fixtures[2], &s.Fixtures[6], &s.StageThree[3]}, 2)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    case TT_NEW_ZEALAND_ZIMBABWE_TOUR: {
        S_NzlAndZimTourPart& s = p->NzlAndZimTour;
        // The series of fixtures 13 and 14 has only two matches, so one win each leaves it level
        // for 11.
        t = {{Series(Run(s.Fixtures, 7, 3), 17, 34), Series(Run(s.Fixtures, 13, 2), 11, 22),
              Series(Run(s.Fixtures, 1, 5), 0, 20), Series(Run(s.Fixtures, 10, 3), 0, 16),
              Matches(Pick(s.Fixtures, {0, 6}), 4)},
             s.TouringTeam, &s.m_fBestSuccessRate};
        break;
    }
    default:
        break;
    }
    return t;
}

bool ToursPlayed(const GENERICMATCH* ps)
{
    return (ps->Info & GENERICMATCH_INFO_PLAYED) != 0;
}

// The series' winner by GetSeriesWinner over its fixtures, gathered side by side.
int SeriesWinner(const std::vector<const GENERICMATCH*>& aps, int iTourist)
{
    // GetSeriesWinner walks a plain array, while the fixtures may lie apart (4, 6 and 7 in the
    // long Australian tour), so they are copied together first.
    std::vector<GENERICMATCH> as;
    for (const GENERICMATCH* ps : aps)
        as.push_back(*ps);
    return GetSeriesWinner(as.data(), (int)as.size(), iTourist);
}

}  // namespace

// Adds up the rate afresh from the fixtures on every call and then raises the stored best, so even
// a plain query may change the competition's record.
float FTourGetSuccessRate(void)
{
    CRICKETTOURNAMENT* p = &FeGetRoot()->msTournament;
    TOUR t = TourOf(p);
    if (t.pfBest == nullptr)
        return 0.0f;
    const int iTourist = (int)t.uTourist;
    float fRate = 0.0f;
    for (size_t e = 0; e < t.asElements.size(); ++e) {
        const ELEMENT& r = t.asElements[e];
        // Single matches count as soon as they are won, whatever the state of the others in the
        // element.
        if (r.eKind == ELEMENT_MATCH) {
            for (const GENERICMATCH* ps : r.apsFixtures)
                if (ToursPlayed(ps) && GetWinnerOfMatch(ps) == iTourist)
                    fRate += r.fWon;
            continue;
        }
        // A series or finals counts only once its last fixture is played: a 2-0 lead in a series
        // of five adds nothing yet. Since the best rate is never lowered, a value given for a
        // passing lead could not be taken back.
        if (!ToursPlayed(r.apsFixtures.back()))
            continue;
        if (r.eKind == ELEMENT_FINALS && r.apsFixtures[0]->TeamA != iTourist && r.apsFixtures[0]->TeamB != iTourist)
            continue;
        const int iWinner = SeriesWinner(r.apsFixtures, iTourist);
        // In the Caribbean main series this gives 60 for a win, 30 when level and 0 for a loss.
        const float fValue = iWinner == kTeamNone ? r.fDrawn : (iWinner == iTourist ? r.fWon : 0.0f);
        // The main series sets the rate; every later element adds to it.
        fRate = e == 0 ? fValue : fRate + fValue;
    }
    // With a stored best of 70, a new sum of 60 leaves the record alone and 70 is returned.
    if (fRate >= *t.pfBest)
        *t.pfBest = fRate;
    return *t.pfBest;
}
