// Competitions, squads and player editing. Not built yet: what exists is the competition
// record's frame and the services the start-up and the game flow call, as placeholders
// (tournament_pending.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

struct CRICKETMATCH;

// Competition types the game flow tells apart.
enum : uint32_t {
    TOURNAMENT_TYPE_EXHIBITION = 0,
    TOURNAMENT_TYPE_PRACTICE = 27
};

// The current competition, saved whole. Placeholder: the head words are in place and the
// rest of the record is reserved at its full size, still to be laid out by the
// competition code.
struct CRICKETTOURNAMENT {
    uint32_t eType;    // E_TournamentType
    uint32_t SubType;  // E_TournamentSubType
    uint32_t eMode;    // E_TournamentMode
    uint8_t aucPending[132052 - 12];
};
static_assert(sizeof(CRICKETTOURNAMENT) == 132052, "CRICKETTOURNAMENT is a save format");
static_assert(offsetof(CRICKETTOURNAMENT, eMode) == 8, "CRICKETTOURNAMENT head");

// Sets every unlock bit (program start).
void UnlockResetAll(void);
// Auto-play of the match: type 0 restores the play mode saved before auto-play.
void AutoPlaySet(CRICKETMATCH* psMatch, int iType, int iValue);

struct CRICKETPLAYER;
// One fixture of a competition, as the match set-up reads it. Placeholder: the competition
// code lays it out.
struct GENERICMATCH;
// A player's selection weight for the automatic line-up (0 or less: unsuitable).
int SquadSelectPlayerWeight(int iPlayerId);
// Dresses the player model of a game object from a scorecard entry.
void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid);

// Sets (bOn non-zero) or clears the unlock bits.
void UnlockSet(uint32_t uBits, int bOn);

// The empty injury.
int InjuryGetNone(void);

// Injuries: draws an injury of that kind for a batsman hit there; the injury, or the empty
// injury.
int InjuryRollHand(void);
int InjuryRollFoot(void);
int InjuryRollArm(void);
int InjuryRollElbow(void);
int InjuryRollRibs(void);

struct S_Gsa;
// Queue iQueue (0..18) of the current competition's record set iSet (0 international
// one-day, 1 test, 2 one-day, 3 first-class), set up by the competition; NULL when the
// competition has none.
S_Gsa* TournamentGetRecordQueue(int iSet, int iQueue);
