// Front-end screens of competitions, statistics, records, roster and options. Not built
// yet: what exists is the after-match competition update the game flow calls and the two
// results the unlocks read, as placeholders (frontend_pending.cpp).
#pragma once

// The competition's after-match update (1 after a played match).
void TournamentUpdateAfterMatch(int bPlayed);

// 1 when the current competition is an international knockout whose final a human side won.
int IntlKnockoutHumanWon(void);
// The best success rate of the current foreign tour so far, 0 to 100; 0 for any other
// competition.
float FTourGetSuccessRate(void);
