// What the overlay's own files share and nobody else needs.
#pragma once

#include <cstddef>

#include "lib/overlay/overlay.h"

struct CRICKETTOURNAMENT;
struct S_Pad;

// Formats into a caller's buffer of uSize bytes; a text that does not fit is cut and logged
// under the helper's name (pszWho).
__attribute__((format(printf, 4, 5))) void IgFormatInto(char* pszOut, size_t uSize, const char* pszWho,
                                                         const char* pszFormat, ...);

// A knock-out competition, or an English season whose next fixture belongs to its knock-out
// cup: a limited-overs match level in everything is settled by a coin.
bool IgIsKnockOutCompetition(const CRICKETTOURNAMENT& rCompetition);

// The team's short name in lower case ("" for no team) into a buffer of uSize bytes.
void IgTeamShortNameLower(char* pszOut, size_t uSize, int iTeamId);

// The team's full name in lower case ("" for no team) into a buffer of uSize bytes.
void IgTeamNameLower(char* pszOut, size_t uSize, int iTeamId);

// The team's three-letter code in lower case ("" for no team) into a buffer of uSize bytes.
void IgTeamCodeLower(char* pszOut, size_t uSize, int iTeamId);

// The pad of a set-up side's controller slot: none for a free first slot; a free second
// slot plays with the side's first pad.
S_Pad* IgSetupSidePad(int iSide, int iSlot);

// The overs an autoplay choice reads ("5 overs" to "100 overs", or a leading 1 to 9); 0 for
// any other text.
int IgAutoplayOversFromText(const char* pszText);

// Leaves the match as quit: the sounds paused, the match unloaded, and the first innings'
// runs negated (0 becoming -1) so that the result is not counted.
void IgQuitMatch(void);

// The current innings' score as the score box shows it: "120/9", or "120" all out.
void IgInningsScoreText(char* pszOut, size_t uSize);

// The match conditions in pictures and words, by the record's pitch, sky and temperature:
// what the coin toss's panel and the conditions screen show.
inline constexpr S_IgIdText kasIgPitchIcons[] = {{0, "pdamp"},  {1, "pgreen"}, {2, "pnormal"},  {3, "phard"},
                                                 {4, "pdusty"}, {5, "phard"},  {6, "pdry"},     {7, "pdry"},
                                                 {8, "pwet"},   {9, "pnormal"}, {10, "pdamp"}};
inline constexpr S_IgIdText kasIgPitchNames[] = {{0, "damp"}, {1, "green"}, {2, "normal"}, {3, "hard"}, {4, "dusty"},
                                                 {5, "hard"}, {6, "dry"},   {7, "dry"},    {8, "wet"},  {9, "normal"}};
inline constexpr S_IgIdText kasIgSkyIcons[] = {{0, "weathr05"}, {1, "weathr05"}, {2, "weathr05"}, {4, "weathr02"},
                                               {3, "weathr03"}, {5, "weathr04"}, {6, "weathr06"}};
inline constexpr S_IgIdText kasIgSkyNames[] = {{0, "blue"}, {1, "sunny"}, {2, "sunny"}, {4, "grey"},
                                               {3, "overcast"}, {5, "night"}, {6, "sunset"}};
inline constexpr S_IgIdText kasIgTemperatureIcons[] = {{0, "temphothumid"}, {1, "temphot"}, {2, "tempwarm"},
                                                       {3, "tempmild"},     {4, "tempcool"}, {5, "tempcold"}};
inline constexpr S_IgIdText kasIgTemperatureNames[] = {{0, "humid"}, {1, "hot"}, {2, "warm"},
                                                       {3, "mild"},  {4, "cool"}, {5, "cold"}};

// IgLookupText over a whole table.
template <size_t N>
const char* IgLookupIn(const S_IgIdText (&asTable)[N], int iId)
{
    return IgLookupText(asTable, (int)N, iId);
}
