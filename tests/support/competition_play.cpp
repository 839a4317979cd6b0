// Plays a competition through on its record (see competition_play.h).
#include "tests/support/competition_play.h"

#include "lib/tournament/tournament.h"

// Drives TournamentNextUnplayedGame until it has no more to give, writing each fixture's winner
// and played bit before the next call, so that the fixture no longer counts as unplayed. NULLs do
// not count towards iMaxFixtures, and reaching that limit leaves bFinished false.
CompetitionPlay PlayCompetition(CRICKETTOURNAMENT* psRecord, const CompetitionResultRule& fnResult,
                                const CompetitionAfterMatch& fnAfterMatch, int iMaxFixtures)
{
    CompetitionPlay sPlay;
    sPlay.auStages.push_back(psRecord->SubType);
    bool bLastWasNull = false;
    while (static_cast<int>(sPlay.apsFixtures.size()) < iMaxFixtures) {
        const uint32_t uStage = psRecord->SubType;
        GENERICMATCH* psFixture = TournamentNextUnplayedGame(psRecord);
        const bool bMoved = psRecord->SubType != uStage;
        if (bMoved)
            sPlay.auStages.push_back(psRecord->SubType);
        if (psFixture == NULL) {
            // A stage that closes may answer NULL once; its next call gives the new stage's first.
            if (!bMoved || bLastWasNull) {
                // Two NULLs in a row end the play even if the second also moved the stage, so the
                // loop cannot spin on stages without fixtures; bFinished then stays false, as only
                // a NULL with SubType unchanged sets it.
                sPlay.bFinished = !bMoved;
                break;
            }
            ++sPlay.iStageNulls;
            bLastWasNull = true;
            continue;
        }
        bLastWasNull = false;
        sPlay.apsFixtures.push_back(psFixture);
        psFixture->Winner = static_cast<int8_t>(fnResult(*psFixture));
        psFixture->Info |= GENERICMATCH_INFO_PLAYED;
        if (fnAfterMatch)
            fnAfterMatch(psRecord, psFixture);
    }
    return sPlay;
}

int CompetitionHomeWins(const GENERICMATCH& sFixture) { return sFixture.TeamB; }
int CompetitionTied(const GENERICMATCH& sFixture) { return TOURNAMENT_WINNER_TIED; }
