// What an overlay scorecard page shows for one innings, held against the match record: the
// batting pages' runs row by row and with the extras the total, the bowling page's runs and
// wickets summed to the innings'. Shared by the tests that fill the pages in memory and
// through the real program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"

// A cell's text as a number; -1 for a cell that is not there.
inline int ScorecardCellNumber(const FeListControl* psList, int iColumn, int iLine)
{
    const char* psz = FeButtonGetText(FeListControlGetCell(psList, iColumn, iLine));
    return psz != nullptr ? std::atoi(psz) : -1;
}

// Extras of innings i as the card's extras line adds them.
inline int ScorecardExtras(const CRICKETMATCH* m, int i)
{
    return m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
}

// The bowling page: every bowler's runs with the byes make the total; the wickets the bowlers
// took with the run-outs make the innings' wickets; at least uLeastRows bowlers.
inline void ExpectBowlingCardAgrees(const FeListControl* psList, const CRICKETMATCH* m, int i, uint32_t uLeastRows,
                                    const std::string& sWhere)
{
    int iConceded = 0, iTaken = 0, iRunOuts = 0;
    for (uint32_t k = 0; k < psList->uLineCount; ++k) {
        iConceded += ScorecardCellNumber(psList, 4, (int)k);
        iTaken += ScorecardCellNumber(psList, 5, (int)k);
    }
    for (const CRICKETPLAYER& r : m->m_asBatting[i])
        iRunOuts += ScorecardGetStatus(&r) == OUT_RUNOUT ? 1 : 0;
    EXPECT_GE(psList->uLineCount, uLeastRows) << sWhere;
    EXPECT_EQ(iConceded + m->m_asByes[i] + m->m_asLegByes[i], m->m_asRuns[i]) << sWhere;
    EXPECT_EQ(iTaken + iRunOuts, MatchGetInningsWickets(m, i)) << sWhere;
}

// The batting pages: a row for each of the eleven, each with the record's runs (those who did
// not bat show no figures: their runs are 0 all the same), and with the extras the total.
inline void ExpectBattingCardAgrees(const FeListControl* psList, const CRICKETMATCH* m, int i,
                                    const std::string& sWhere)
{
    ASSERT_EQ(psList->uLineCount, (uint32_t)kLineupSize) << sWhere;
    int iBatted = 0;
    for (int k = 0; k < kLineupSize; ++k) {
        EXPECT_EQ(ScorecardCellNumber(psList, 5, k), (int)PlayerFieldGet(&m->m_asBatting[i][k], matchfield::kRuns))
            << sWhere << " row " << k;
        iBatted += ScorecardCellNumber(psList, 5, k);
    }
    EXPECT_EQ(iBatted + ScorecardExtras(m, i), m->m_asRuns[i]) << sWhere;
}
