// What the overlay's own files share and nobody else needs.
#pragma once

#include <cstddef>

struct CRICKETTOURNAMENT;

// Formats into a caller's buffer of uSize bytes; a text that does not fit is cut and logged
// under the helper's name (pszWho).
__attribute__((format(printf, 4, 5))) void IgFormatInto(char* pszOut, size_t uSize, const char* pszWho,
                                                         const char* pszFormat, ...);

// A knock-out competition, or an English season whose next fixture belongs to its knock-out
// cup: a limited-overs match level in everything is settled by a coin.
bool IgIsKnockOutCompetition(const CRICKETTOURNAMENT& rCompetition);

// The team's short name in lower case ("" for no team) into a buffer of uSize bytes.
void IgTeamShortNameLower(char* pszOut, size_t uSize, int iTeamId);

// The team's three-letter code in lower case ("" for no team) into a buffer of uSize bytes.
void IgTeamCodeLower(char* pszOut, size_t uSize, int iTeamId);

// The current innings' score as the score box shows it: "120/9", or "120" all out.
void IgInningsScoreText(char* pszOut, size_t uSize);

// The team's full name in lower case ("" for no team) into a buffer of uSize bytes.
void IgTeamFullNameLower(char* pszOut, size_t uSize, int iTeamId);
