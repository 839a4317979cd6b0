// Hand-built competition records for the tests of the fixtures and stages: teams in their
// slots and tables, and fixtures written with GenericMatchInit as a set-up would write them.
#pragma once

#include <cstring>
#include <memory>

#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"

namespace test_records {

constexpr int kNations[14] = {TEAM_AUSTRALIA, TEAM_ENGLAND,  TEAM_INDIA,       TEAM_PAKISTAN, TEAM_SOUTH_AFRICA,
                              TEAM_WEST_INDIES, TEAM_NEW_ZEALAND, TEAM_SRI_LANKA, TEAM_ZIMBABWE, TEAM_BANGLADESH,
                              TEAM_KENYA,     TEAM_CANADA,   TEAM_NAMIBIA,     TEAM_NETHERLANDS};
constexpr int kCounties[18] = {TEAM_DERBYSHIRE, TEAM_DURHAM,       TEAM_ESSEX,           TEAM_GLAMORGAN,
                               TEAM_GLOUCESTERSHIRE, TEAM_HAMPSHIRE, TEAM_KENT,          TEAM_LANCASHIRE,
                               TEAM_LEICESTERSHIRE, TEAM_MIDDLESEX, TEAM_NORTHAMPTONSHIRE, TEAM_NOTTINGHAMSHIRE,
                               TEAM_SOMERSET,   TEAM_SURREY,       TEAM_SUSSEX,          TEAM_WARWICKSHIRE,
                               TEAM_WORCESTERSHIRE, TEAM_YORKSHIRE};
constexpr int kStates[6] = {TEAM_NEW_SOUTH_WALES, TEAM_QUEENSLAND, TEAM_SOUTH_AUSTRALIA,
                            TEAM_TASMANIA,        TEAM_VICTORIA,   TEAM_WESTERN_AUSTRALIA};

inline std::unique_ptr<CRICKETTOURNAMENT> NewRecord(uint32_t eType, uint32_t eStage)
{
    std::unique_ptr<CRICKETTOURNAMENT> p(new CRICKETTOURNAMENT);
    memset(p.get(), 0, sizeof(*p));
    p->eType = eType;
    p->SubType = eStage;
    return p;
}

// Fixture i of the list between two teams of aiTeams (never a team against itself), one a
// day from iFirstDay of iMonth, 28 days to a month.
inline void FillFixtures(GENERICMATCH* psList, int iCount, const int* aiTeams, int iTeams, int iMonth, int iFirstDay = 1,
                         int iVenue = 1)
{
    for (int i = 0; i < iCount; ++i) {
        const int iA = aiTeams[i % iTeams];
        const int iB = aiTeams[(i + 1 + (i / iTeams) % (iTeams - 1)) % iTeams];
        const int iDay = iFirstDay - 1 + i;
        GenericMatchInit(iVenue, 1 + iDay % 28, &psList[i], iA, iB, iMonth + iDay / 28);
    }
}

// Every pairing of the teams once, in order (a group of n plays n(n-1)/2 fixtures).
inline void FillRoundRobin(GENERICMATCH* psList, const int* aiTeams, int iTeams, int iMonth, int iFirstDay = 1)
{
    int k = 0;
    for (int a = 0; a < iTeams; ++a)
        for (int b = a + 1; b < iTeams; ++b, ++k)
            GenericMatchInit(1, iFirstDay + k % 28, &psList[k], aiTeams[a], aiTeams[b], iMonth + k / 28);
}

inline void FillTable(GENERICSTANDING* psRows, uint32_t* puTeams, int iCount, const int* aiTeams)
{
    for (int i = 0; i < iCount; ++i) {
        memset(&psRows[i], 0, sizeof(psRows[i]));
        psRows[i].Team = static_cast<uint32_t>(aiTeams[i]);
        if (puTeams != nullptr)
            puTeams[i] = static_cast<uint32_t>(aiTeams[i]);
    }
}

inline void FillCountyLeague(CRICKETTOURNAMENT* p, int iMonth)
{
    S_CountyLeaguePart& s = p->CountyChampionship;
    for (int d = 0; d < kCountyDivisions; ++d) {
        FillTable(s.Standings[d], s.Teams[d], kCountyDivisionTeams, kCounties + 9 * d);
        FillFixtures(s.Fixtures[d], kCountyDivisionFixtures, kCounties + 9 * d, 9, iMonth);
    }
}

// The first round's last fixture is left to the preliminary round's winners.
inline void FillCountyKnockout(CRICKETTOURNAMENT* p)
{
    S_CountyKnockoutPart& s = p->CountyKnockout;
    for (int i = 0; i < kCountyKnockoutTeams; ++i)
        s.Teams[i] = static_cast<uint32_t>(kCounties[i]);
    GenericMatchInit(17, 20, &s.Preliminary[0], kCounties[14], kCounties[15], 4);
    GenericMatchInit(28, 21, &s.Preliminary[1], kCounties[16], kCounties[17], 4);
    for (int i = 0; i < 7; ++i)
        GenericMatchInit(15, 2 + i, &s.FirstRound[i], kCounties[2 * i], kCounties[2 * i + 1], 4);
}

inline void FillStateLeague(CRICKETTOURNAMENT* p, int iMonth)
{
    S_StateLeaguePart& s = p->StateShield;
    FillTable(s.Standings, s.Teams, kStateTeams, kStates);
    FillFixtures(s.League, kStateLeagueFixtures, kStates, kStateTeams, iMonth);
}

}  // namespace test_records
