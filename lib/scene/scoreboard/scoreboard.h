// The stadium scoreboard: a model whose digit panels show the batsmen's shirt numbers and
// scores, the total, the wickets, the last man out, the bowler's figures and the over. Each
// panel is a material; a digit is shown by giving it the texture "score" + the digit, a
// blank by "blank". One board at most, owned here from the match load to its unload.
#pragma once

#include <cstdint>

struct RpClump;
struct RpMaterial;
struct RwTexDictionary;

constexpr int kScoreboardPanels = 30;

// Fields by their first panel.
enum : int {
    SCOREBOARD_NUMBER_A = 1,    // 2 panels: shirt number of one batsman
    SCOREBOARD_NUMBER_B = 3,    // 2 panels: the other's
    SCOREBOARD_RUNS_A = 5,      // 3 panels: runs of the batsman whose number is in field 1
    SCOREBOARD_TOTAL = 8,       // 3 panels
    SCOREBOARD_RUNS_B = 11,     // 3 panels: runs of the batsman whose number is in field 3
    SCOREBOARD_WICKETS = 14,    // 1 panel
    SCOREBOARD_LAST_MAN = 17,   // 3 panels: runs of the batsman out on the current ball
    SCOREBOARD_BOWLER_WICKETS = 20,  // 1 panel
    SCOREBOARD_BOWLER_RUNS = 21,     // 3 panels
    SCOREBOARD_OVER = 24,            // 3 panels: the over in progress
    SCOREBOARD_LAST_TOTAL = 27,      // 3 panels: the total when the last man fell
};

struct S_StadiumScoreboard {
    RwTexDictionary* pDictionary;  // "score0".."score9" and "blank"
    RpClump* pModel;
    RpMaterial* apPanels[kScoreboardPanels];
    int32_t iNumber1;  // the shirt number shown in field 1
    int32_t iNumber3;  // and in field 3
};

// Loads the venue's board and its digits, every panel blank; 1, or 0 (no board) when
// either file cannot be read.
int StadiumScoreboardLoad(int iVenue);
void StadiumScoreboardUnload(void);
// The board's model, NULL when none is loaded.
RpClump* StadiumScoreboardGetModel(void);
// Writes a value right-aligned into a field (only its first digits when it is wider).
void StadiumScoreboardSetField(int iField, int iValue);
// Digit 0 to 9 on a panel, -1 blank; a digit without a texture leaves the panel as it was.
void StadiumScoreboardSetDigit(int iPanel, int iDigit);
// The score fields to 0 (the bowler's wickets keep theirs).
void StadiumScoreboardClear(void);
// The batsmen's numbers into fields 1 and 3, each kept on the side where it already stands.
void StadiumScoreboardSetBatsmen(int iNumberA, int iNumberB);
// The numbers shown in field 1 and field 3; -1 without a board.
int StadiumScoreboardGetNumber1(void);
int StadiumScoreboardGetNumber3(void);
// Writes the match state from the match record.
void StadiumScoreboardUpdate(void);

// The texture a panel shows now, NULL without one (for the tests and the debug views).
const char* StadiumScoreboardPanelTexture(int iPanel);
