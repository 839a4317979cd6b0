// Roster management: the roster menu, the add, copy and delete screens with their team grid
// and player lists, the created players' bookkeeping in the squads, and the player editor's
// roles, ratings and special-skills pages. The handlers are bound by name (declared in
// lib/frontend/frontend.h); this header holds the routines the rest of the game and the
// tests call. Main thread only.
#pragma once

#include <cstdint>

struct FeListControl;
struct S_FeScreenTick;

// The roster screens (the layouts' ids).
constexpr int kRosterMenuScreen = 244;
constexpr int kRosterAddScreen = 241;
constexpr int kRosterDeleteScreen = 242;
constexpr int kRosterCopyScreen = 243;
constexpr int kRosterEditorScreen = 197;
// Teams the grid offers (0 to 53: 18 lines of three) and the answer for no team.
constexpr int kRosterGridTeams = 54;
constexpr int kRosterNoTeam = 70;

// 1 when the id sits in one of the created players' storage lists.
int RosterIsCreatedPlayer(int iPlayerId);
// The team whose squad takes the next created player.
void RosterSetChosenTeam(int iTeamId);
int RosterGetChosenTeam(void);
// The current screen's first list: one row per created player found in the database.
void RosterFillCreatedPlayerList(void);
// The list: one row per squad place of the team naming a player of the database (the row's
// value is the id).
void RosterFillTeamPlayerList(FeListControl* psList, int iTeamId);
// Clamps the value in place to 0 at the bottom and iMax at the top.
void PeClampValue(int* piValue, int iMax);
// The team of a grid cell's logo texture; kRosterNoTeam when it names none.
int RosterTeamOfLogo(const char* pszTexture);

// The per-frame callbacks of the add and copy screens (both lists' scroll arrows) and of the
// delete screen (its list's arrows).
void RosterManagementScreenListControlTick(S_FeScreenTick* psTick);
void RosterManagementDeletePlayerScreenListControlTick(S_FeScreenTick* psTick);

// The player editor's personal page: the body type of a "body type NN" caption through the
// viewer (any other text does nothing); the nationality toggle's caption as the edited
// player's whole nation word and its flag glyph on control 67: 0, or 3 (FE_REFUSED) without
// a current screen, window, focused control or control 67.
void PlayerEditorApplyBodyTypeCaption(const char* pszChoice);
int PlayerEditorApplyNationalityCaption(void);

// The career page: the step of a shoulder press by how long player 0 has held that button
// (PAD_L1 or PAD_R1): 100 past 6 s, 10 past 3 s, else 1; and the page's captions from the
// edited player's figures of the class its toggle shows.
int PlayerEditorStepForHoldTime(uint32_t uButton);
void PlayerEditorFillCareerStatsPage(void);
