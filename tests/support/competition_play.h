// Plays a competition through on its record, fixture by fixture, the way the front end
// does: ask TournamentNextUnplayedGame for the next fixture, give it a result, set its
// played bit, and ask again. Records what the competition answered, so that a test can look
// at the order of the fixtures and the stages the record went through.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct CRICKETTOURNAMENT;
struct GENERICMATCH;

// The winner code a fixture is given (a team id, -1 tied, -3 drawn).
using CompetitionResultRule = std::function<int(const GENERICMATCH&)>;
// Called after each fixture has its result, before the next is asked for (a test adds the
// fixture to its standings here, as the after-match update would).
using CompetitionAfterMatch = std::function<void(CRICKETTOURNAMENT*, GENERICMATCH*)>;

struct CompetitionPlay {
    std::vector<GENERICMATCH*> apsFixtures;   // every fixture answered, in order
    std::vector<uint32_t> auStages;           // SubType at the start and after every change
    int iStageNulls = 0;                      // NULLs answered while the stage moved on
    bool bFinished = false;                   // ended in a NULL with the stage unchanged
};

// Plays until the competition answers NULL without moving its stage, or iMaxFixtures
// fixtures have been played.
CompetitionPlay PlayCompetition(CRICKETTOURNAMENT* psRecord, const CompetitionResultRule& fnResult,
                                const CompetitionAfterMatch& fnAfterMatch = {}, int iMaxFixtures = 4000);

// Result rules: the home side (team B) wins every match; every match is tied.
int CompetitionHomeWins(const GENERICMATCH& sFixture);
int CompetitionTied(const GENERICMATCH& sFixture);
