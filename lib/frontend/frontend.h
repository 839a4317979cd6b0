// Front-end screens of competitions, statistics, records, roster and options. Not built
// yet: what exists is the after-match competition update the game flow calls, as a
// placeholder (frontend_pending.cpp).
#pragma once

// The competition's after-match update (1 after a played match).
void TournamentUpdateAfterMatch(int bPlayed);
