// The in-game overlay's layout files ("Overlays/rfe/*.rfe"), described in C++ as the front
// end's are (felayout.h) and written by datagen: the match set of 29 files and the practice
// nets' two. Every screen, window and control id here is one the overlay's code looks up.
//
// The look is a television score graphic: deep navy panels with a gold rule, white lower-case
// captions in the in-game fonts ("font6" for captions, "font5" for figures and small print),
// a compact score box at the top left, the bowling gauge at the bottom right, the fielding
// radar at the bottom left and the statistic panels as a lower third over the pitch. The
// break screens and menus are one centred board: the summary of the match above, the menu
// below it.
#pragma once

#include "tools/datagen/felayout.h"

constexpr const char* kIgFontCaption = "font6";
constexpr const char* kIgFontFigures = "font5";

constexpr uint32_t kIgClear = 0xffffff00;
constexpr uint32_t kIgWhite = 0xffffffff;
constexpr uint32_t kIgGold = 0xf5bd2aff;
constexpr uint32_t kIgSoft = 0xc4d0e4ff;   // the second line of a panel
constexpr uint32_t kIgNavy = 0x0b1d42e6;   // the panels
constexpr uint32_t kIgDeep = 0x050f26f0;   // the boards behind the menus
constexpr uint32_t kIgBand = 0x13306ef0;   // the title bands
constexpr uint32_t kIgRed = 0xc3202eff;    // the score's own box

// A window holding a screen's controls at screen positions.
constexpr DgFeRect kIgWholeScreen = {0.0f, 0.0f, 640.0f, 480.0f};

// A flat panel window of that colour (no controls; call EndWindow after adding some).
DgFeWindow& IgPanel(DgFeLayout& rLayout, int iId, DgFeRect sRect, uint32_t uColour = kIgNavy, DG_FE_SOURCE);
// A panel as the title bands are: a navy-to-blue ramp under a gold rule.
DgFeWindow& IgBandPanel(DgFeLayout& rLayout, int iId, DgFeRect sRect, DG_FE_SOURCE);
// A deep board with a gold edge, behind summaries, menus and charts.
DgFeWindow& IgBoard(DgFeLayout& rLayout, int iId, DgFeRect sRect, DG_FE_SOURCE);
// Binds X on the control to the command that shows the screen.
DgFeControl& IgGoTo(DgFeControl& rControl, int iScreen, DG_FE_SOURCE);
// A caption that only shows a text.
DgFeControl& IgLabel(DgFeLayout& rLayout, int iId, const char* pszText, DgFeRect sRect, int iAlign = 0,
                     uint32_t uColour = kIgWhite, const char* pszFont = kIgFontCaption, DG_FE_SOURCE);
// A menu entry: a caption that takes the focus, highlighted by the front end's handlers.
DgFeControl& IgEntry(DgFeLayout& rLayout, int iId, const char* pszText, DgFeRect sRect, DG_FE_SOURCE);
// A picture (an image without text); bShown false keeps its fill clear until the code shows it.
DgFeControl& IgPicture(DgFeLayout& rLayout, int iId, const char* pszTexture, DgFeRect sRect, bool bShown = true,
                       DG_FE_SOURCE);
// A gold bar of a chart or a gauge (a text control's filled background, no text).
DgFeControl& IgBar(DgFeLayout& rLayout, int iId, DgFeRect sRect, uint32_t uColour, DG_FE_SOURCE);
// A line of a chart: an empty path the code draws.
DgFeControl& IgLine(DgFeLayout& rLayout, int iId, DG_FE_SOURCE);
// The summary of the match (buttons 1 and 4 to 9, placed across the screen by the code),
// with its top line at y (screen units, up).
void IgSummaryLines(DgFeLayout& rLayout, float fTop);
// The two teams' badges (window 802: 25 the away side, 26 the home side) beside a board's
// title band at y.
void IgBadges(DgFeLayout& rLayout, float fY);
// Links the controls into a column (each one's up and down neighbours, wrapping).
void IgColumn(std::initializer_list<DgFeControl*> apsControls);
// A column of menu entries from (x, y) down, one every fStep units; the entries' ids and
// texts in order.
struct IgMenuRow {
  int iId;
  const char* pszText;
};
std::vector<DgFeControl*> IgMenu(DgFeLayout& rLayout, std::initializer_list<IgMenuRow> asRows, float fX, float fY,
                                 float fWidth, float fStep = 24.0f, DG_FE_SOURCE);
// The code moves a menu's controls with ids iFirst to iLast two units down once the menus
// are loaded: the entries outside that range are laid two units lower here, to stay in line.
void IgMenuMatchShift(const std::vector<DgFeControl*>& aps, int iFirst, int iLast);

// The screen groups (one function a layout file).
void IgScreensPause(DgFeLayout& rLayout);         // 0 pause, 2 options, 255 debug
void IgScreensGameplay(DgFeLayout& rLayout);      // 1
void IgScreensEndOfOver(DgFeLayout& rLayout);     // 3
void IgScreensEndOfInnings(DgFeLayout& rLayout);  // 4
void IgScreensEndOfGame(DgFeLayout& rLayout);     // 5
void IgScreensScorecard(DgFeLayout& rLayout);     // 6 the batting card
void IgScreensBatStats(DgFeLayout& rLayout);      // 36 the batsmen's statistics
void IgScreensBowlStats(DgFeLayout& rLayout);     // 37 the bowling card
void IgScreensStats(DgFeLayout& rLayout);         // 10 statistics and situation
void IgScreensConditions(DgFeLayout& rLayout);    // 8
void IgScreensBatSwap(DgFeLayout& rLayout);       // 9
void IgScreensSpider(DgFeLayout& rLayout);        // 14
void IgScreensSettings(DgFeLayout& rLayout);      // 15
void IgScreensWorm(DgFeLayout& rLayout);          // 16
void IgScreensHeartbeat(DgFeLayout& rLayout);     // 17
void IgScreensPartnership(DgFeLayout& rLayout);   // 20
void IgScreensManhattan(DgFeLayout& rLayout);     // 23
void IgScreensAutoplay(DgFeLayout& rLayout);      // 21
void IgScreensFieldEditor(DgFeLayout& rLayout);   // 22
void IgScreensReplay(DgFeLayout& rLayout);        // 18
void IgScreensSave(DgFeLayout& rLayout);          // 24
void IgScreensWagonWheel(DgFeLayout& rLayout);    // 19
void IgScreensBowlSwap(DgFeLayout& rLayout);      // 25
void IgScreensStartMatch(DgFeLayout& rLayout);    // 27
void IgScreensCoinToss(DgFeLayout& rLayout);      // 32
void IgScreensCamera(DgFeLayout& rLayout);        // 34
void IgScreensLineup(DgFeLayout& rLayout);        // 33 the walking-out line-up
void IgScreensTeamLineup(DgFeLayout& rLayout);    // 35
void IgScreensEndOfDay(DgFeLayout& rLayout);      // 40
void IgScreensPracticeMenu(DgFeLayout& rLayout);  // 252
void IgScreensPracticeGame(DgFeLayout& rLayout);  // 253

// Overlays/rfe: the match set and the practice set (igfiles.cpp).
int DgGenerateOverlayLayouts(const char* pszOutDir);
// Overlays/Textures: the overlay's pictures, PNG (igtextures.cpp).
int DgGenerateOverlayTextures(const char* pszOutDir, const char* pszSansFile, const char* pszBoldFile);
