// What the front end's competition, statistics and roster screens share: a control's text
// swapped for a new one, the season caption that decides how a competition is set up, the
// choice lists of grounds and of a competition's teams, team ids from captions, the
// captions of fielding and batting positions, bowling styles and mentalities, a player's
// flag, a fixture's result in buttons and as a row of the fixtures list, who bats first,
// the set-up rebuilt from a resumed match; and the scorecard and result texts of the match
// record: the three scorecard lists, the extras, fall-of-wicket and innings-total lines,
// one side's score and the result sentence.
//
// Everything reads the records it is given (or the one match record and the current
// competition) and keeps no state, except FeBuildTournamentTeamChoices' one shared buffer.
// Texts shown are lower case. Main thread only.
#pragma once

#include <cstdint>

struct CRICKETMATCH;
struct CRICKETPLAYER;
struct CRICKETTOURNAMENT;
struct FeButton;
struct FeListControl;
struct GENERICMATCH;

// Buffers: every scorecard line fits in kScoreCardTextBytes, the result sentence in
// kScoreCardResultBytes, a fixtures-list row in kFixtureLineBytes; the builders never
// write more than their size, the terminating zero included.
constexpr int kScoreCardTextBytes = 128;
constexpr int kScoreCardResultBytes = 64;
constexpr int kFixtureLineBytes = 256;
// FeBuildStadiumChoices writes at most this much.
constexpr int kStadiumChoicesBytes = 2048;
// FeBuildTournamentTeamChoices' buffer.
constexpr int kTeamChoicesBytes = 1024;

// ---------------------------------------------------------------------------------------
// Controls and set-up choices
// ---------------------------------------------------------------------------------------

// Frees the old text (when not NULL) with the engine's memory functions and answers a new
// copy of the new text; NULL for a NULL new text or no memory. Callers store the answer
// back where the old text was.
char* FeStringReplace(char* pszOld, const char* pszNew);

// TM_DEFAULT when the season toggle of the competition's set-up screen shows the real
// season's caption ("2003", "2003/04", "actual"), else TM_CUSTOM; also TM_CUSTOM for a type
// without a season toggle and for a set-up screen, window or toggle that is not loaded.
int FeGetTournamentMode(int iType);

// The lower-case display names of the grounds after iFirst and before iEnd, each followed by
// "|", leaving out the locked ones; into pszOut (kStadiumChoicesBytes). Answers pszOut.
char* FeBuildStadiumChoices(int iFirst, int iEnd, char* pszOut);

// The lower-case short names of the competition's teams, sorted, joined by "|" (at most 50);
// empty for NULL or a type without teams. One shared buffer: the next call overwrites it.
const char* FeBuildTournamentTeamChoices(const CRICKETTOURNAMENT* psRecord);

// The team a caption names (any case): the captions of the team choosers first, then the
// team table's short names, then its full names; 70 when none.
int FeGetTeamIdByName(const char* pszCaption);

// Captions of a player's roles; constant texts.
const char* FeGetFieldingPositionName(int iPosition, int bShortForm);  // 1..7; else "general"
const char* FeGetBattingPositionName(int iPosition, int bShortForm);   // 0..2; else "tailender"
const char* FeGetBowlingStyleName(int iStyle);                          // 0..9; else "n/a"
const char* FeGetMentalityName(int iMentality);                         // 0..2; else "n/a"

// The flag font's glyph of the team of a player's nation word.
char FeGetPlayerNationGlyph(uint32_t uNation);

// ---------------------------------------------------------------------------------------
// Fixtures and the match record
// ---------------------------------------------------------------------------------------

// The caption ("eng v aus", the second team's code first) and the result text of the
// fixture just played into the match record: its result sentence, "match tied" or "match
// drawn"; both cleared for a fixture without a result. The caption button may be NULL; a
// NULL fixture or result button is logged and changes nothing.
void GenericMatchResultIntoButtons(const GENERICMATCH* psFixture, FeButton* psCaption, FeButton* psResult);
// The same for any played fixture, without the match record: "aus def. eng".
void GenericMatchResultIntoButtonsGeneric(const GENERICMATCH* psFixture, FeButton* psCaption, FeButton* psResult);
// One row of the fixtures list in list mark-up into pszOut (kFixtureLineBytes): the date,
// the number (iNumber 1 or more; blank for 0), both teams with their flags and the word
// between them ("v", "def.", "tied", "drew"), the ground. Answers pszOut.
char* GenericMatchToListLine(const GENERICMATCH* psFixture, char* pszOut, int iNumber);

// One draw of the random numbers: odd, the home side bats first; even, the away side.
void MatchRandomBattingFirst(CRICKETMATCH* psMatch);
// For a saved match being resumed: marks the match record resumed, restores the playing
// direction, the match set-up (sides, ground, conditions, competition, length) and the
// current innings' cards and teams. Answers the match record.
CRICKETMATCH* MatchSetupSyncFromMatch(void);

// ---------------------------------------------------------------------------------------
// Scorecard and result texts (of the one match record unless a record is passed)
// ---------------------------------------------------------------------------------------

// " (w 3, nb 1, b 0, lb 2)" for innings 0..3; empty for any other innings.
void ScoreCardBuildExtrasText(char* pszOut, int iInnings);
// The scores at the fall of each wicket, "12,40,41"; " " with no wicket.
void ScoreCardBuildFallOfWicketsText(char* pszOut, int iInnings);
// "all out, after 1 over", "for 6, declared, after 85 overs".
void ScoreCardBuildInningsTotalText(char* pszOut, int iInnings);
// The innings an innings chooser's caption names ("aus, 2nd innings"); 0 when it names none.
int ScoreCardInningsFromCaption(const char* pszCaption);
// One side's two innings: "8-401 dec, 3-122"; runs2 of -1 for a match of two innings.
void SummaryBuildSideScoreText(char* pszOut, int iRuns1, int iRuns2, int iWickets1, int iWickets2, int bDeclared1,
                               int bDeclared2);
// The result sentence ("AUS won by 6 wickets", "Match Drawn", "IND lead by 12 runs") from
// the four innings' runs and wickets, the team that batted first and the other one, the
// follow-on flag and the two early scores; into pszOut (kScoreCardResultBytes).
void ScoreCardBuildResultText(const int16_t* psRuns, char* pszOut, int iFirstTeam, int iSecondTeam,
                              const int16_t* psWickets, int bFollowOn, const int16_t* psEarlyScores);
// A batting-card player's dismissal and bowler columns.
void ScoreCardBuildHowOutText(char* pszOut, const CRICKETPLAYER* psPlayer);
void ScoreCardBuildBowlerText(char* pszOut, const CRICKETPLAYER* psPlayer);
// The lists of one innings (0..3): clear the list, set its header and add a row a player,
// in the body font. A NULL list or match, or an innings outside 0..3, changes nothing.
void ScoreCardFillBattingList(FeListControl* psList, CRICKETMATCH* psMatch, int iInnings);
void ScoreCardFillBattingDetailList(FeListControl* psList, CRICKETMATCH* psMatch, int iInnings);
void ScoreCardFillBowlingList(FeListControl* psList, CRICKETMATCH* psMatch, int iInnings);
// The player of that id in the innings' bowling card; NULL when none (or innings outside 0..3).
CRICKETPLAYER* ScoreCardFindBowler(int iPlayerId, int iInnings);
