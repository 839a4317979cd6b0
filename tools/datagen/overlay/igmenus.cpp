// The overlay's boards and menus: the pause menu (0) and its options (2) and debug page
// (255), the break screens at the end of an over (3), an innings (4), the match (5) and a day
// (40), the start of the match (27) and the toss (32), the line-ups (33 walking out, 35 the
// team sheet), autoplay (21), the field editor (22), the replay (18), saving (24), the
// cameras (34) and the settings (15).
#include <algorithm>
#include <string>
#include <vector>

#include "tools/datagen/overlay/overlay.h"

namespace {

// A board's furniture: the title band (window 900) with its caption, the two sides' badges
// (802) beside it, and the deep panel (901) behind the summary of the match.
void Board(DgFeLayout& L, const char* pszTitle) {
  // The band and the deep panel are both centred on a 640 wide screen: 124 + 392 + 124 and 80 +
  // 480 + 80. Each window is closed here, so a screen calls this with no window open and opens its
  // own afterwards.
  IgBandPanel(L, 900, {124, 420, 392, 38});
  // With a null title the band stays empty and no control 0 is made; the end of over screen uses
  // this to put its own message line there.
  if (pszTitle != nullptr) IgLabel(L, 0, pszTitle, {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  IgBadges(L, 404);
  IgBoard(L, 901, {80, 214, 480, 196});
  L.EndWindow();
}

// The summary window over the board (at x 0: the code places its lines across the screen).
DgFeWindow& Summary(DgFeLayout& L, int iId) {
  // The window is returned still open, so the screen can add controls of its own before it calls
  // EndWindow. With x at 0 the lines' x of 95 is also their place on the screen, 15 units inside
  // the board that starts at 80.
  DgFeWindow& r = L.Window(iId, {0, 214, 640, 196});
  IgSummaryLines(L, 164);
  return r;
}


// A chooser of the menus: a toggle in the caption font, highlighted as the entries are.
DgFeControl& Chooser(DgFeLayout& L, int iId, const char* pszChoices, const char* pszInitial, DgFeRect sRect,
                     DG_FE_SOURCE) {
  // The two focus bindings are added first, over then off. Screens rely on that order when they
  // replace the target of asBindings[0] or asBindings[1] after the chooser is made.
  return L.Toggle(iId, pszChoices, pszInitial, sRect, sSource)
      .Font(kIgFontCaption)
      .Colours(kIgClear, kIgWhite)
      .On("MsgMouseOver", "OnMouseOver", sSource)
      .On("MsgMouseOff", "OnMouseOff", sSource);
}

}  // namespace

void IgScreensPause(DgFeLayout& L) {
  L.Screen(0)
      .Defaults(102, 10)
      .On("MsgTransitionIn", "OnIgePauseMenu")
      .On("MsgTrianglePress", "OnIgeResumeGame")
      .On("MsgStartPress", "OnIgeResumeGame");
  Board(L, "match paused");
  // A backdrop only: it is closed at once, and the menu drawn over it belongs to window 102.
  IgBoard(L, 903, {80, 24, 480, 186});
  L.EndWindow();
  // The summary and the menu share window 102 (over the whole screen: the code moves its
  // controls and places them by screen units): two columns of six under the summary, and
  // the two entries the code hides. The pause menu's fill disables controls 11 to 16 and
  // 20 of this window, so the entries a player picks stand at ids clear of those.
  L.Window(102, kIgWholeScreen);
  // Window 102 starts at the bottom of the screen, so the top line is given in screen units: 378
  // is the 214 of the Summary window plus the 164 it passes. The lines therefore stand where the
  // break screens show them.
  IgSummaryLines(L, 378);
  // The rows first come out as one column of fourteen, 26 units apart from y 184. The code below
  // finds them by position and not by id, so a row added or moved here shifts every index used
  // after it.
  auto aps = IgMenu(L,
                    {{10, "resume match"}, {24, "field settings"}, {25, "team line-up"}, {26, "bowl round the wicket"},
                     {27, "declare"}, {28, "autoplay"}, {29, "save match"}, {17, "statistics"}, {18, "match options"},
                     {19, "action replay"}, {30, "match conditions"}, {21, "quit match"}, {22, "debug"},
                     {23, "exit the game"}},
                    90, 184, 226, 26);
  for (size_t i = 6; i < 12; ++i) {  // the second column
    aps[i]->sRect.fX = 324;
    // Each entry takes the height of its partner six places earlier: entry 7 would stand at 184 -
    // 7 * 26 = 2 and goes to 158 beside entry 1.
    aps[i]->sRect.fY = aps[i - 6]->sRect.fY;
  }
  // The range is tested on ids, so of this menu it lowers 10, 17, 18, 19 and 21 by two units and
  // leaves 22 to 30 where they are. It has to come after the second column is placed, since that
  // step copies heights from the first and would overwrite or spread the shift.
  IgMenuMatchShift(aps, 10, 21);
  aps[12]->sRect = {90, 30, 226, 24};
  aps[13]->sRect = {324, 30, 226, 24};
  for (size_t i = 0; i < 6; ++i) {
    // With just two columns, both sideways slots lead to the same partner, so either direction
    // crosses over. Up and down keep the single chain that IgMenu made, which runs from the foot
    // of the first column to the head of the second.
    aps[i]->aiNext[2] = aps[i + 6]->iId;
    aps[i]->aiNext[3] = aps[i + 6]->iId;
    aps[i + 6]->aiNext[2] = aps[i]->iId;
    aps[i + 6]->aiNext[3] = aps[i]->iId;
  }
  // The actions are tied to the positions in the list above: aps[0] is "resume match" and aps[13]
  // is "exit the game".
  aps[0]->On("MsgXPress", "OnIgeResumeGame");
  aps[1]->On("MsgXPress", "OnGotoFieldEdit");
  IgGoTo(*aps[2], 35);
  aps[3]->On("MsgXPress", "OnIgeBowlSide");
  aps[4]->On("MsgXPress", "OnIgeDeclare");
  IgGoTo(*aps[5], 21);
  IgGoTo(*aps[6], 24);
  IgGoTo(*aps[7], 10);
  aps[8]->On("MsgXPress", "OnIgeGameOptions");
  aps[9]->On("MsgXPress", "OnIgeActionReplayEnter");
  IgGoTo(*aps[10], 8);
  aps[11]->On("MsgXPress", "OnIgeQuitGame");
  aps[12]->On("MsgXPress", "OnIgeDebug");
  aps[13]->On("MsgXPress", "OnIgeExitGame");
  L.EndWindow();

  // The match options.
  L.Screen(2).Defaults(102, 1).On("MsgTrianglePress", "OnSubMenuTPress");
  IgBandPanel(L, 900, {124, 380, 392, 38});
  IgLabel(L, 0, "match options", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  // Window ids belong to their screen: this 102 is a different window from the pause menu's. The
  // entries' places count from its corner, so the first, at y 140, stands at 190 + 140 = 330 on
  // the screen.
  IgBoard(L, 102, {170, 190, 300, 180});
  auto apsOptions = IgMenu(L, {{1, "settings"}, {2, "cameras"}, {3, "match conditions"}, {4, "team line-up"},
                               {5, "back"}},
                           10, 140, 280, 30);
  IgGoTo(*apsOptions[0], 15);
  IgGoTo(*apsOptions[1], 34);
  IgGoTo(*apsOptions[2], 8);
  IgGoTo(*apsOptions[3], 35);
  // "back" and the screen's triangle button share one handler, so both ways out behave alike.
  apsOptions[4]->On("MsgXPress", "OnSubMenuTPress");
  L.EndWindow();

  // The developers' page: switches of the match and the shot editor.
  L.Screen(255)
      .Defaults(2, 1)
      .On("MsgTransitionIn", "FillPWDebug")
      .On("MsgTrianglePress", "OnSubMenuTPress");
  IgBandPanel(L, 900, {124, 430, 392, 38});
  IgLabel(L, 0, "debug", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  IgBoard(L, 2, {20, 20, 296, 400});
  // One row of the page. pszChoices holds the toggle's texts with '|' between them, the initial
  // one first; pszNext is bound to R1 and X, pszPrev to L1.
  struct SWITCH {
    int iId;
    const char* pszChoices;
    const char* pszNext;
    const char* pszPrev;
  };
  // The ids follow the order of the rows. The fix-up after the loops picks the manual fielding
  // switch by its position, index 1, so it must stay second.
  static const SWITCH kSwitches[] = {
      {1, "fielding on|fielding off", "OnIgeDebugFieldingSwitchOne", "OnIgeDebugFieldingSwitchTwo"},
      {2, "manual fielding off|manual fielding on", "OnIgeDebugManualFieldOne", "OnIgeDebugManualFieldTwo"},
      {3, "camera normal|camera debug", "OnIgeDebugCameraOne", "OnIgeDebugCameraTwo"},
      {4, "radar on|radar off", "OnIgeDebugRadarOne", "OnIgeDebugRadarTwo"},
      {5, "graphics normal|graphics wire", "OnIgeDebugGraphicsOne", "OnIgeDebugGraphicsTwo"},
      {6, "bowler normal|bowler spin|bowler pace", "OnIgeDebugBowlerTypeOne", "OnIgeDebugBowlerTypeTwo"},
      {7, "bat power normal|bat power full", "OnIgeDebugBatPowerOne", "OnIgeDebugBatPowerTwo"},
      {8, "ball trace off|ball trace on", "OnIgeDebugBallTraceOne", "OnIgeDebugBallTraceTwo"},
      {9, "corvan off|corvan on", "OnIgeDebugCorvanOne", "OnIgeDebugCorvanTwo"},
  };
  std::vector<DgFeControl*> apsDebug;
  float y = 366;
  for (const SWITCH& r : kSwitches) {
    const std::string sChoices = r.pszChoices;
    // "bowler normal|bowler spin|bowler pace" gives "bowler normal". A list with no '|' would give
    // the whole text, since find then returns npos and substr takes everything.
    const std::string sFirst = sChoices.substr(0, sChoices.find('|'));
    DgFeControl& c = Chooser(L, r.iId, r.pszChoices, sFirst.c_str(), {10, y, 276, 24});
    // X goes last on purpose of order: the code after this loop reaches it as the last binding of
    // its control.
    c.On("MsgR1Press", r.pszNext).On("MsgL1Press", r.pszPrev).On("MsgXPress", r.pszNext);
    apsDebug.push_back(&c);
    y -= 26;
  }
  // The last binding of control 2 is its X press. This points it at the handler that L1 uses, so
  // on this one switch X and L1 do the same and R1 alone calls the other handler.
  apsDebug[1]->asBindings.back().sTarget = "OnIgeDebugManualFieldTwo";
  static const IgMenuRow kActions[] = {{10, "batsman strokes"}, {11, "reload the menus"}, {12, "reload commentary"},
                                       {13, "reload the shots"}, {14, "corvan debug"}, {15, "tools"}};
  // Matched to kActions by index, so both arrays must keep the same order and the length of six
  // that the loop counts to.
  static const char* const kapszActions[] = {"OnIgeDebugBatmanStrokes", "OnIgeReloadMenus", "DebugRefreshCommentary",
                                             "LoadSAFS", "OnIgeCorvanDebug", "OnIgeTools"};
  for (size_t i = 0; i < 6; ++i) {
    // y carries on from the switches: nine steps of 26 bring it from 366 to 132, and the six
    // actions run from there down to 2, the last row that fits in the window.
    DgFeControl& c = IgEntry(L, kActions[i].iId, kActions[i].pszText, {10, y, 276, 24});
    c.On("MsgXPress", kapszActions[i]);
    apsDebug.push_back(&c);
    y -= 26;
  }
  for (size_t i = 0; i < apsDebug.size(); ++i) {
    // Joins the switches and the actions into one ring of fifteen, so going up from the first
    // switch reaches "tools". It repeats the work of IgColumn because that takes an initializer
    // list and not a vector.
    apsDebug[i]->aiNext[0] = apsDebug[(i + apsDebug.size() - 1) % apsDebug.size()]->iId;
    apsDebug[i]->aiNext[1] = apsDebug[(i + 1) % apsDebug.size()]->iId;
  }
  L.EndWindow();
  // The shot editor: toggle 3 takes the list of shots when the page opens.
  IgBoard(L, 1, {324, 200, 296, 210});
  DgFeControl& rEdit = Chooser(L, 1, "shot edit off|shot edit on", "shot edit off", {10, 176, 276, 24})
                           .On("MsgR1Press", "ShotEditToggleR1")
                           .On("MsgL1Press", "ShotEditToggleL1");
  DgFeControl& rStyle =
      Chooser(L, 2, "style: default|style: defensive|style: moderate|style: aggresive", "style: default",
              {10, 150, 276, 24})
          .On("MsgL1Press", "ShotStyleToggleL1")
          .On("MsgR1Press", "ShotStyleToggleR1");
  DgFeControl& rShot = Chooser(L, 3, "normal shot", "normal shot", {10, 124, 276, 24})
                           .On("MsgR1Press", "PWDebugToggleR1")
                           .On("MsgL1Press", "PWDebugToggleL1");
  // This chooser has one handler for both R1 and X and none for L1, so it steps in one direction
  // through its three choices.
  DgFeControl& rZones = Chooser(L, 4, "default hit|normal hit|edge hit", "default hit", {10, 98, 276, 24})
                            .On("MsgR1Press", "ShotZonesToggle")
                            .On("MsgXPress", "ShotZonesToggle");
  DgFeControl& rTiming =
      Chooser(L, 5, "start|early|ideal|late|end", "ideal", {10, 72, 276, 24})
          .On("MsgL1Press", "ShotTimingToggleL1")
          .On("MsgR1Press", "ShotTimingToggleR1");
  DgFeControl& rReward =
      Chooser(L, 6, "reward:default|reward:0|reward:1|reward:2|reward:4|reward:6", "reward:default", {10, 46, 276, 24})
          .On("MsgL1Press", "ShotEditRewardL1")
          .On("MsgR1Press", "ShotEditRewardR1");
  // The ring stays inside window 1. Ids 1 to 6 also exist in window 2, so an id in aiNext has a
  // meaning only within its own window.
  IgColumn({&rEdit, &rStyle, &rShot, &rZones, &rTiming, &rReward});
  L.EndWindow();
}

void IgScreensEndOfOver(DgFeLayout& L) {
  L.Screen(3).Defaults(102, 1).On("MsgTransitionIn", "OnIgeFillEndOfOver");
  Board(L, nullptr);
  // The summary, with the message line (end of over, lunch, tea, end of day) in the band.
  Summary(L, 105);
  // Measured from the Summary window at y 214, 212 comes to 426 on the screen, the height of
  // Board's own captions (420 + 6). It lies above the window's 196 units, and that is why Board is
  // called without a title.
  IgLabel(L, 200, "end of over", {124, 212, 392, 26}, 1, kIgGold);
  L.EndWindow();
  IgBoard(L, 102, {180, 14, 280, 194});
  // The ids skip 7 while the positions do not: aps[6] is control 8 and aps[7] is control 9. The
  // eight rows go from y 162 down to 8.
  auto aps = IgMenu(L,
                    {{1, "continue"}, {2, "change the bowler"}, {3, "field settings"}, {4, "batting order"},
                     {5, "statistics"}, {6, "action replay"}, {8, "team line-up"}, {9, "save match"}},
                    10, 162, 260, 22);
  aps[0]->On("MsgXPress", "OnIgeEndOver");
  IgGoTo(*aps[1], 25);
  aps[2]->On("MsgXPress", "OnGotoFieldEdit");
  IgGoTo(*aps[3], 9);
  IgGoTo(*aps[4], 10);
  aps[5]->On("MsgXPress", "OnIgeActionReplayEnter");
  IgGoTo(*aps[6], 35);
  IgGoTo(*aps[7], 24);
  L.EndWindow();
}

void IgScreensEndOfInnings(DgFeLayout& L) {
  // The menu is window 0 here and the summary is 102, the other way about from the end of over
  // screen, where 102 is the menu. The default focus has to name the menu's window.
  L.Screen(4).Defaults(0, 1).On("MsgTransitionIn", "OnIgeFillEndOfInnings");
  Board(L, "end of innings");
  Summary(L, 102);
  L.EndWindow();
  IgBoard(L, 0, {180, 14, 280, 194});
  auto aps = IgMenu(L,
                    {{1, "continue"}, {2, "batting order"}, {3, "action replay"}, {4, "scorecard"}, {5, "statistics"},
                     {6, "team line-up"}, {7, "save match"}, {8, "quit match"}},
                    10, 162, 260, 22);
  aps[0]->On("MsgXPress", "OnIgeEndInnings");
  IgGoTo(*aps[1], 9);
  aps[2]->On("MsgXPress", "OnIgeActionReplayEnter");
  IgGoTo(*aps[3], 6);
  IgGoTo(*aps[4], 10);
  IgGoTo(*aps[5], 35);
  IgGoTo(*aps[6], 24);
  aps[7]->On("MsgXPress", "OnIgeQuitGame");
  L.EndWindow();
}

void IgScreensEndOfGame(DgFeLayout& L) {
  L.Screen(5).Defaults(0, 1).On("MsgTransitionIn", "OnIgeEndOfGame");
  Board(L, "end of match");
  Summary(L, 102);
  L.EndWindow();
  IgBoard(L, 0, {180, 80, 280, 110});
  // Control 3 is left out, so "scorecard" is aps[2] but has id 4. Four rows of 22 from y 78 end at
  // 12, inside the lower board of 110 units.
  auto aps = IgMenu(L, {{1, "continue"}, {2, "save match"}, {4, "scorecard"}, {5, "statistics"}}, 10, 78, 260, 22);
  aps[0]->On("MsgXPress", "OnIgeEndGame");
  IgGoTo(*aps[1], 24);
  IgGoTo(*aps[2], 6);
  IgGoTo(*aps[3], 10);
  L.EndWindow();
}

void IgScreensEndOfDay(DgFeLayout& L) {
  L.Screen(40).Defaults(0, 1);
  Board(L, "end of the day's play");
  Summary(L, 102);
  L.EndWindow();
  IgBoard(L, 0, {180, 80, 280, 110});
  auto aps = IgMenu(L, {{1, "continue"}, {2, "scorecard"}, {3, "statistics"}, {4, "save match"}}, 10, 78, 260, 22);
  // Carrying on from the end of a day uses the same handler as "continue" at the end of an over.
  aps[0]->On("MsgXPress", "OnIgeEndOver");
  IgGoTo(*aps[1], 6);
  IgGoTo(*aps[2], 10);
  IgGoTo(*aps[3], 24);
  L.EndWindow();
}

void IgScreensStartMatch(DgFeLayout& L) {
  L.Screen(27).Defaults(0, 25).On("MsgTransitionIn", "OnIgeStartOfMatchScreen");
  IgBandPanel(L, 900, {124, 420, 392, 38});
  IgLabel(L, 1, "today's match", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  // The two sides: badges and names either side of the "v".
  IgBoard(L, 2, {60, 236, 520, 172});
  IgPicture(L, 1, "b_eng", {50, 50, 110, 110});
  IgLabel(L, 3, "v", {210, 86, 100, 30}, 1, kIgGold);
  IgPicture(L, 2, "b_aus", {360, 50, 110, 110});
  // Each name gets half of the board's 520 units and is centred in it, so a long name has the same
  // room on either side.
  IgLabel(L, 4, "", {0, 14, 260, 26}, 1);
  IgLabel(L, 5, "", {260, 14, 260, 26}, 1);
  L.EndWindow();
  // The menu sits in a window over the whole screen, so its places are screen units. Its ids start
  // at 25, clear of the message line that is control 0 of the same window.
  L.Window(0, kIgWholeScreen);
  IgLabel(L, 0, "", {60, 204, 520, 24}, 1, kIgSoft, kIgFontFigures);
  auto aps = IgMenu(L, {{25, "toss the coin"}, {26, "start the match"}, {27, "team line-up"}, {28, "match conditions"}},
                    200, 164, 240, 28);
  aps[0]->On("MsgXPress", "OnIgeCoinToss");
  aps[1]->On("MsgXPress", "OnIgeStartMatch");
  IgGoTo(*aps[2], 35);
  IgGoTo(*aps[3], 8);
  L.EndWindow();
}

void IgScreensCoinToss(DgFeLayout& L) {
  L.Screen(32).Defaults(800, 2).On("MsgTrianglePress", "OnSubMenuTPress");
  // The title stays when the choice is made (window 11); the prompt's panel (2) goes.
  IgBandPanel(L, 11, {124, 420, 392, 38});
  IgLabel(L, 0, "the toss", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  IgBoard(L, 2, {150, 200, 340, 150});
  L.EndWindow();
  // The same rectangle as the panel in window 2, but with no background of its own. The texts and
  // choices can thus stay in place whether or not the panel is shown.
  L.Window(800, {150, 200, 340, 150});
  IgLabel(L, 0, "", {0, 112, 340, 26}, 1, kIgGold);
  IgLabel(L, 1, "won the toss and chose", {0, 88, 340, 22}, 1, kIgSoft, kIgFontFigures);
  // A toggle with a single choice has nothing to step through and serves as a button. Both buttons
  // call the same handler, so it is the control that tells batting from bowling.
  DgFeControl& rBat = Chooser(L, 2, "batting", "batting", {20, 52, 300, 26}).On("MsgXPress", "OnIgeCoinChoice");
  DgFeControl& rBowl = Chooser(L, 3, "bowling", "bowling", {20, 26, 300, 26}).On("MsgXPress", "OnIgeCoinChoice");
  IgColumn({&rBat, &rBowl});
  IgLabel(L, 5, "press x to choose", {0, 2, 340, 22}, 1, kIgSoft, kIgFontFigures);
  L.EndWindow();
  // The conditions of the day: pitch, sky, temperature and rain.
  IgBoard(L, 803, {60, 40, 520, 140});
  static const char* const kapszIcons[4] = {"pnormal", "weathr05", "tempwarm", "Rnone"};
  // Icon and caption share a centre in each column: the first icon spans 28 to 116 and its caption
  // 12 to 132, both about x 72, and each further column adds 124.
  for (int i = 0; i < 4; ++i) IgPicture(L, i + 1, kapszIcons[i], {28.0f + 124.0f * static_cast<float>(i), 42, 88, 88});
  L.EndWindow();
  // The captions use ids 1 to 4 just as the icons do, so they need a window of their own over the
  // same rectangle.
  L.Window(804, {60, 40, 520, 140});
  for (int i = 0; i < 4; ++i)
    IgLabel(L, i + 1, "", {12.0f + 124.0f * static_cast<float>(i), 10, 120, 24}, 1, kIgWhite, kIgFontFigures);
  L.EndWindow();
}

void IgScreensLineup(DgFeLayout& L) {
  L.Screen(33).Defaults(102, 10);
  IgBoard(L, 901, {150, 40, 340, 400});
  L.EndWindow();
  L.Window(100, {150, 370, 340, 70});
  IgPicture(L, 0, "b_eng", {8, 3, 64, 64});
  L.EndWindow();
  L.Window(102, {150, 40, 340, 400});
  IgLabel(L, 21, "", {80, 346, 250, 28}, 0, kIgGold);
  for (int i = 0; i < 11; ++i) {
    // Names take ids 10 to 20 and the heading is 21, so there is no free id for a twelfth row. The
    // numbers have their own range, 30 to 40. The last row stands at 300 - 260 = 40.
    IgLabel(L, 10 + i, "", {80, 300.0f - 26.0f * static_cast<float>(i), 250, 24});
    static const char* const kapszNumbers[11] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    IgLabel(L, 30 + i, kapszNumbers[i], {20, 300.0f - 26.0f * static_cast<float>(i), 44, 24}, 2, kIgGold,
            kIgFontFigures);
  }
  L.EndWindow();
}

void IgScreensTeamLineup(DgFeLayout& L) {
  L.Screen(35)
      .Defaults(102, 10)
      .On("MsgTransitionIn", "OnIgeTeamLineup")
      .On("MsgL1Press", "OnIgeTeamL1")
      .On("MsgR1Press", "OnIgeTeamR1")
      .On("MsgTrianglePress", "OnIgeTeamExit")
      .On("MsgSelectPress", "OnIgeTeamTypeSwap")
      .On("MsgStartPress", "OnIgeTeamSwapStart");
  IgBoard(L, 901, {14, 40, 330, 432});
  L.EndWindow();
  IgBoard(L, 902, {348, 40, 278, 432});
  L.EndWindow();
  // The names: the eleven in batting order and the reserves beside them.
  L.Window(102, kIgWholeScreen);
  IgLabel(L, 52, "team information", {90, 436, 250, 26}, 0, kIgGold);
  IgPicture(L, 53, "b_eng", {20, 404, 64, 64});
  IgLabel(L, 7, "", {356, 430, 264, 22}, 0, kIgWhite, kIgFontFigures);
  IgLabel(L, 8, "", {356, 408, 264, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 51, "general", {356, 380, 264, 24}, 1, kIgGold);
  std::vector<DgFeControl*> apsEleven, apsReserves;
  // Makes one name of either list: an entry that starts without text, set to the left instead of
  // the centre. The three buttons call the same handlers in both lists, so a swap can start from
  // the eleven or from the reserves.
  auto Name = [&L](int iId, DgFeRect sRect) -> DgFeControl& {
    return IgEntry(L, iId, "", sRect)
        .Align(0)
        .On("MsgXPress", "OnIgeTeamSwapX")
        .On("MsgSquarePress", "OnIgeTeamSwapSquare")
        .On("MsgCirclePress", "OnIgeTeamSwapCircle");
  };
  // The eleven take ids 10 to 20 and the nine reserves 21 to 29. Both lists start at y 374 and
  // step by 22, so equal indices stand side by side.
  for (int i = 0; i < 11; ++i) apsEleven.push_back(&Name(10 + i, {22, 374.0f - 22.0f * static_cast<float>(i), 134, 22}));
  for (int i = 0; i < 9; ++i) apsReserves.push_back(&Name(21 + i, {196, 374.0f - 22.0f * static_cast<float>(i), 140, 22}));
  // Binding 0 is the focus handler that IgEntry adds first. Changing its target in place keeps a
  // single handler for the message, where another On would add a second binding.
  for (DgFeControl* ps : apsEleven) ps->asBindings[0].sTarget = "OnIgeTeamPlayerOver";
  for (DgFeControl* ps : apsReserves) ps->asBindings[0].sTarget = "OnIgeTeamPlayerOver";
  for (size_t i = 0; i < 11; ++i) {
    apsEleven[i]->aiNext[0] = apsEleven[(i + 10) % 11]->iId;
    apsEleven[i]->aiNext[1] = apsEleven[(i + 1) % 11]->iId;
    // The reserves are two fewer, so the last three of the eleven all lead to the last reserve:
    // index 10 (id 20) goes to index 8 (id 29). The type is written out because the literal 8 is
    // an int and std::min needs both arguments alike.
    apsEleven[i]->aiNext[2] = apsReserves[std::min<size_t>(i, 8)]->iId;
    apsEleven[i]->aiNext[3] = apsReserves[std::min<size_t>(i, 8)]->iId;
  }
  for (size_t i = 0; i < 9; ++i) {
    apsReserves[i]->aiNext[0] = apsReserves[(i + 8) % 9]->iId;
    apsReserves[i]->aiNext[1] = apsReserves[(i + 1) % 9]->iId;
    // The way back is by equal index, which always exists as nine is less than eleven. It is not a
    // mirror at the end: id 29 returns to id 18, even when it was reached from 19 or 20.
    apsReserves[i]->aiNext[2] = apsEleven[i]->iId;
    apsReserves[i]->aiNext[3] = apsEleven[i]->iId;
  }
  IgLabel(L, 5, "reserves", {196, 396, 140, 22}, 0, kIgSoft, kIgFontFigures);
  L.EndWindow();
  // The captain's, the opening bowlers' and the wicket keeper's marks, moved to their names.
  L.Window(33, kIgWholeScreen);
  // The marks begin on the first four name rows (374, 352, 330 and 308) and just right of them,
  // since the names end at 22 + 134 = 156 and the reserves start at 196.
  IgLabel(L, 2, "c", {156, 374, 18, 22}, 1, kIgGold, kIgFontFigures);
  IgLabel(L, 0, "b", {172, 352, 18, 22}, 1, kIgGold, kIgFontFigures);
  IgLabel(L, 1, "b", {172, 330, 18, 22}, 1, kIgGold, kIgFontFigures);
  IgLabel(L, 3, "wk", {166, 308, 26, 22}, 1, kIgGold, kIgFontFigures);
  L.EndWindow();
  // How to change the eleven, shown before the first ball.
  L.Window(34, {14, 4, 612, 34});
  static const IgMenuRow kHelp[] = {{3, "x swap"},    {4, "square opener"}, {8, "circle keeper"}, {9, "l1 captain"},
                                    {10, "pages"},    {11, ""},             {12, ""},             {13, ""}};
  float x = 4;
  for (const IgMenuRow& r : kHelp) {
    // A label narrower than its text wraps it out of sight: about ten units a character.
    const float w = r.pszText[0] != '\0' ? 10.5f * static_cast<float>(std::string(r.pszText).size()) + 16.0f : 4.0f;
    IgLabel(L, r.iId, r.pszText, {x, 6, w, 22}, 0, kIgSoft, kIgFontFigures);
    // The five filled labels end at 609.5 in a window 612 wide, so a longer hint would push
    // "pages" over the edge.
    x += w + (r.pszText[0] != '\0' ? 8.0f : 0.0f);
  }
  L.EndWindow();
  // The side shown, batting or bowling order.
  L.Window(600, {356, 44, 264, 30});
  // X here and the select button on the screen lead to the same handler.
  Chooser(L, 0, "team|team bowling", "team", {0, 2, 264, 26}).On("MsgXPress", "OnIgeTeamTypeSwap");
  L.EndWindow();

  // The profile's pages, at x 350 beside the names.
  const DgFeRect kPage = {350, 78, 272, 296};
  // General.
  L.Window(105, kPage);
  static const char* const kapszGeneral[7] = {"batting", "hand", "position", "bowling", "style", "fields", ""};
  static const int kaiGeneral[7] = {39, 40, 41, 43, 45, 47, 48};
  for (int i = 0; i < 7; ++i) {
    const float y = 264.0f - 30.0f * static_cast<float>(i);
    // The seventh row has no caption, so no label is made for it, but its value, control 48, still
    // gets a line.
    if (kapszGeneral[i][0] != '\0') IgLabel(L, 60 + i, kapszGeneral[i], {6, y, 90, 24}, 0, kIgSoft, kIgFontFigures);
    IgLabel(L, kaiGeneral[i], "", {96, y, 170, 24}, 0, kIgWhite, kIgFontFigures);
  }
  L.EndWindow();
  // The ratings (batting, and bowling on the same window), thirteen rows of bars.
  for (int iWindow : {101, 201}) {
    L.Window(iWindow, kPage).Hidden();
    for (int r = 0; r <= 12; ++r) {
      const float y = 272.0f - 22.0f * static_cast<float>(r);
      // Wide enough for "concentration" (the box may run under the bar: the text is left
      // aligned and ends before it); rows 0 and 1 always show, so their bars (1300 and
      // 1400) are never hidden with an empty row.
      IgLabel(L, 29 + r, "", {6, y - 4, 150, 22}, 0, kIgSoft, kIgFontFigures);
      // Row 5 has bar 500, but rows 0 and 1 get 1300 and 1400. Plain r * 100 would give row 0 the
      // id 0, which is its slider's.
      IgBar(L, r >= 2 ? r * 100 : 1300 + r * 100, {148, y, 116, 10}, 0x1c2c50ff);
      // The slider covers exactly the bar's rectangle, so the dark bar shows as the unfilled part
      // behind the gold.
      L.Slider(r, "", 148, y, 116, 10, 0, 100).uBack = kIgGold;
    }
    L.EndWindow();
  }
  // The special skills: batting, bowling, fielding.
  static const char* const kapszBatting[7] = {"defensive", "driver",      "strokemaker", "slugger",
                                              "demon hooker", "spin expert", "1 day expert"};
  // The seven skills get ids 110, 210 and so on to 710, in the order of the array; the bowling
  // skills follow the same steps up to 510.
  L.Window(103, kPage).Hidden();
  for (int i = 0; i < 7; ++i)
    IgLabel(L, 110 + 100 * i, kapszBatting[i], {20, 250.0f - 30.0f * static_cast<float>(i), 240, 24}, 0, kIgGold);
  L.EndWindow();
  static const char* const kapszBowling[5] = {"strike bowler", "prtnrshp brk.", "miser", "work horse", "trickster"};
  L.Window(203, kPage).Hidden();
  for (int i = 0; i < 5; ++i)
    IgLabel(L, 110 + 100 * i, kapszBowling[i], {20, 250.0f - 30.0f * static_cast<float>(i), 240, 24}, 0, kIgGold);
  L.EndWindow();
  L.Window(205, kPage).Hidden();
  static const char* const kapszFielding[5] = {"throwing", "accuracy", "agility", "speed", "catching"};
  for (int i = 0; i < 5; ++i) {
    const float y = 260.0f - 30.0f * static_cast<float>(i);
    // Six units below the bar's y puts the middle of the 22 high text (y - 6 + 11) level with the
    // middle of the 10 high bar (y + 5).
    IgLabel(L, 30 + i, kapszFielding[i], {6, y - 6, 124, 22}, 0, kIgSoft, kIgFontFigures);
    IgBar(L, 101 + i, {130, y, 132, 10}, 0x1c2c50ff);
    // The sliders count from 1 here, unlike the ratings pages where they start at 0; slider 1
    // belongs to bar 101 and label 30.
    L.Slider(1 + i, "", 130, y, 132, 10, 0, 100).uBack = kIgGold;
  }
  IgLabel(L, 1200, "bullet arm", {20, 90, 240, 24}, 0, kIgGold);
  IgLabel(L, 1300, "velcro hands", {20, 62, 240, 24}, 0, kIgGold);
  IgLabel(L, 1400, "acrobat", {20, 34, 240, 24}, 0, kIgGold);
  L.EndWindow();
  // The careers: batting and bowling figures of the match's format.
  static const char* const kapszBatCareer[7] = {"innings", "not outs", "runs", "highest", "average", "fifties",
                                                "hundreds"};
  static const char* const kapszBowlCareer[7] = {"overs", "runs", "wickets", "average", "best", "strike rate",
                                                 "economy"};
  // One loop builds both careers, since their captions are seven each. Captions have ids 11 to 17
  // and the values beside them 1 to 7.
  for (int iWindow : {104, 204}) {
    L.Window(iWindow, kPage).Hidden();
    IgLabel(L, 0, iWindow == 104 ? "batting" : "bowling", {6, 264, 260, 24}, 1, kIgGold);
    for (int i = 0; i < 7; ++i) {
      const float y = 230.0f - 30.0f * static_cast<float>(i);
      IgLabel(L, 11 + i, iWindow == 104 ? kapszBatCareer[i] : kapszBowlCareer[i], {6, y, 150, 24}, 0, kIgSoft,
              kIgFontFigures);
      IgLabel(L, 1 + i, "", {156, y, 110, 24}, 2, kIgWhite, kIgFontFigures);
    }
    L.EndWindow();
  }
}

void IgScreensAutoplay(DgFeLayout& L) {
  L.Screen(21).Defaults(102, 1).On("MsgTransitionIn", "OnIgeFillAutoplay").On("MsgTrianglePress", "OnSubMenuTPress");
  IgBandPanel(L, 900, {124, 360, 392, 38});
  IgLabel(L, 0, "autoplay", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  IgBoard(L, 102, {150, 220, 340, 130});
  DgFeControl& rWicket = IgEntry(L, 1, "play to the next wicket", {10, 92, 320, 24}).On("MsgXPress", "OnIgeAutoplayWicket");
  DgFeControl& rInnings =
      IgEntry(L, 2, "play to the end of the innings", {10, 62, 320, 24}).On("MsgXPress", "OnIgeAutoPlayInnings");
  DgFeControl& rOvers = Chooser(L, 3, "5 overs|10 overs|15 overs|20 overs|50 overs|100 overs", "5 overs",
                                {10, 32, 320, 24});
  // Bindings 0 and 1 are the focus handlers that Chooser adds first. They are redirected so that
  // this control alone reports gaining and losing the focus to handlers of its own; the two
  // entries above keep the common ones.
  rOvers.asBindings[0].sTarget = "OnIgeOverlaysOversSel";
  rOvers.asBindings[1].sTarget = "OnIgeOverlaysOversUnSel";
  rOvers.On("MsgXPress", "OnIgeAutoplayOver");
  IgColumn({&rWicket, &rInnings, &rOvers});
  L.EndWindow();
  // The shoulder buttons' hints of the overs chooser (lit while it has the focus).
  L.Window(805, {150, 190, 340, 28});
  IgLabel(L, 2, "l1", {10, 2, 40, 24}, 0, kIgGold, kIgFontFigures);
  IgLabel(L, 3, "r1", {290, 2, 40, 24}, 2, kIgGold, kIgFontFigures);
  IgLabel(L, 4, "change the overs", {50, 2, 240, 24}, 1, kIgSoft, kIgFontFigures);
  L.EndWindow();
}

void IgScreensFieldEditor(DgFeLayout& L) {
  L.Screen(22).Defaults(102, 10).On("MsgTransitionIn", "OnIgeFillFieldEditor").On("MsgTrianglePress", "OnSubMenuTPress");
  IgBandPanel(L, 900, {16, 424, 240, 38});
  IgLabel(L, 0, "field settings", {0, 6, 240, 26}, 1, kIgGold);
  L.EndWindow();
  // The field's map and the nine fielders on it (the wicket keeper and the bowler stay). The
  // code places a set-up's fielders about (206, 227) of window 104, a metre to 1.97 units:
  // the map's pitch (126, 127 of its 256, drawn 1.25 times larger) stands there, its strip
  // 20 metres long and its boundary 130 units (66 metres) out.
  L.Window(105, {286, 79.25f, 320, 320}).Textured("spider");
  L.EndWindow();
  L.Window(104, {237.5f, 11, 388, 451})
      .On("MsgUpPress", "OnIgeFieldCustomUp")
      .On("MsgDownPress", "OnIgeFieldCustomDown")
      .On("MsgLeftPress", "OnIgeFieldCustomLeft")
      .On("MsgRightPress", "OnIgeFieldCustomRight")
      .On("MsgL1Press", "OnIgeFieldCustomL")
      .On("MsgR1Press", "OnIgeFieldCustomR")
      .On("MsgXPress", "OnIgeFieldCustomX");
  // The dots are 12 units wide and high, so a corner at (200, 221) puts their centres on (206,
  // 227), the origin of the map, until they are placed.
  for (int i = 0; i <= 8; ++i) IgPicture(L, i, "dot", {200, 221, 12, 12});
  // While a custom field is edited: the chosen fielder's position and name.
  IgLabel(L, 11, "", {66, 32, 256, 24}, 1, kIgGold);
  IgLabel(L, 12, "", {66, 8, 256, 22}, 1, kIgSoft, kIgFontFigures);
  L.EndWindow();
  // The twelve rows of set-ups and the marks that more lie above or below.
  IgBoard(L, 102, {16, 40, 240, 380});
  std::vector<DgFeControl*> aps;
  for (int r = 0; r < 12; ++r) {
    // Rows have ids 10 to 21, directly below the marks 22 and 23, and reach from y 318 down to 32.
    DgFeControl& c = IgEntry(L, 10 + r, "", {8, 318.0f - 26.0f * static_cast<float>(r), 224, 24}).Align(0);
    c.asBindings[0].sTarget = "OnIgeFieldEditorOver";
    c.On("MsgXPress", "OnIgeFieldEditorX").On("MsgSquarePress", "OnIgeFieldEditorGoCustom");
    // The bottom row has a down handler of its own, and the top row alone gets one for up. These
    // are the two edges where the list has to scroll to reach more set-ups than the twelve rows
    // show.
    c.On("MsgDownPress", r == 11 ? "OnIgeFieldEditorDown" : "IgFieldEditDownHack");
    if (r == 0) c.On("MsgUpPress", "OnIgeFieldEditorUp");
    aps.push_back(&c);
  }
  for (size_t i = 0; i < 12; ++i) {
    // Adding 11 modulo 12 is one step back, so the top row links to the bottom one. The ring
    // exists beside the up and down handlers at the edges, so a change to one should be checked
    // against the other.
    aps[i]->aiNext[0] = aps[(i + 11) % 12]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % 12]->iId;
  }
  IgLabel(L, 23, "more above", {8, 346, 224, 22}, 1, kIgSoft, kIgFontFigures);
  IgLabel(L, 22, "more below", {8, 4, 224, 22}, 1, kIgSoft, kIgFontFigures);
  L.EndWindow();
}

void IgScreensReplay(DgFeLayout& L) {
  L.Screen(18)
      .Defaults(101, 1)
      .On("MsgXPress", "OnIgeReplayControlPause")
      .On("MsgTrianglePress", "OnIgeActionReplayExit")
      .On("MsgL1Press", "OnIgeReplayControlCamBackward")
      .On("MsgR1Press", "OnIgeReplayControlCamForward")
      .On("MsgL2Press", "OnIgeReplayControlSlowRewind")
      .On("MsgR2Press", "OnIgeReplayControlSlow")
      .On("MsgLeftPress", "OnIgeReplayControlFrameRewind")
      .On("MsgRightPress", "OnIgeReplayControlFrameAdvance")
      .On("MsgUpPress", "OnIgeReplayControlFastForward")
      .On("MsgDownPress", "OnIgeReplayControlRewind")
      .On("MsgSquarePress", "OnIgeReplayControlHide");
  // The "replay" tab in the top left, with the camera's name.
  IgPanel(L, 102, {16, 432, 110, 32}, kIgRed);
  IgLabel(L, 0, "replay", {0, 4, 110, 26}, 1);
  L.EndWindow();
  // Starts where the "replay" tab ends, 16 + 110 = 126, so the two panels read as one strip.
  IgPanel(L, 101, {126, 432, 220, 32});
  IgLabel(L, 0, "camera", {8, 5, 70, 24}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 1, "default", {78, 4, 136, 26}, 0, kIgGold);
  L.EndWindow();
  // What the buttons do, along the bottom.
  IgPanel(L, 100, {16, 8, 608, 28});
  IgLabel(L, 0, "x play/pause   l1/r1 camera   l2/r2 slow   left/right frame   up/down wind   triangle exit",
          {6, 3, 596, 22}, 1, kIgSoft, kIgFontFigures);
  L.EndWindow();
}

void IgScreensSave(DgFeLayout& L) {
  L.Screen(24).Defaults(102, 8).On("MsgTransitionIn", "OnIgeSave").On("MsgTrianglePress", "OnIgeSaveT");
  IgBandPanel(L, 900, {124, 420, 392, 38});
  IgLabel(L, 0, "save match", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  IgBoard(L, 102, {120, 150, 400, 260});
  IgPicture(L, 1, "l_eng", {40, 150, 96, 96});
  IgLabel(L, 2, "v", {150, 184, 100, 30}, 1, kIgGold);
  IgPicture(L, 3, "l_aus", {264, 150, 96, 96});
  // The slots have ids 8 to 10, which the screen's default focus relies on; 1 to 3 are the two
  // pictures and the "v" in the same window.
  auto aps = IgMenu(L, {{8, "slot 1"}, {9, "slot 2"}, {10, "slot 3"}}, 100, 104, 200, 30);
  for (DgFeControl* ps : aps) {
    // Taking the focus calls the save screen's own handler in place of the common one; the handler
    // for losing it stays as IgEntry set it.
    ps->asBindings[0].sTarget = "OnIgeSaveOver";
    ps->On("MsgXPress", "OnIgeSaveX");
  }
  L.EndWindow();
  // The slot's description: competition, the sides and the innings, the coming over.
  IgBoard(L, 200, {120, 40, 400, 100});
  IgLabel(L, 0, "", {10, 4, 380, 90}, 1, kIgWhite, kIgFontFigures);
  L.EndWindow();
}

void IgScreensCamera(DgFeLayout& L) {
  L.Screen(34).Defaults(102, 1).On("MsgTransitionIn", "OnCameraTransIn").On("MsgTrianglePress", "OnSubMenuTPress");
  IgBandPanel(L, 900, {124, 420, 392, 38});
  IgLabel(L, 0, "cameras", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  L.Window(106, {120, 330, 400, 80});
  IgPicture(L, 11, "l_eng", {40, 4, 72, 72});
  IgLabel(L, 12, "v", {150, 26, 100, 28}, 1, kIgGold);
  IgPicture(L, 13, "l_aus", {288, 4, 72, 72});
  L.EndWindow();
  IgBoard(L, 102, {120, 110, 400, 210});
  IgLabel(L, 3, "batting camera", {0, 170, 400, 24}, 1, kIgSoft, kIgFontFigures);
  IgLabel(L, 4, "fielding camera", {0, 100, 400, 24}, 1, kIgSoft, kIgFontFigures);
  DgFeControl& rBat = Chooser(L, 1, "default|above|reverse|batsman's view", "default", {40, 144, 320, 26});
  DgFeControl& rField = Chooser(L, 2, "default|reverse|fielder's view|action", "default", {40, 74, 320, 26});
  for (DgFeControl* ps : {&rBat, &rField}) {
    // Both choosers share these handlers, so control id 1 or 2 is what separates the batting
    // camera from the fielding one.
    ps->asBindings[0].sTarget = "OnIgeCameraOver";
    ps->On("MsgL1Press", "OnIgeCameraL1").On("MsgR1Press", "OnIgeCameraR1").On("MsgXPress", "OnIgeCameraSelect");
  }
  IgColumn({&rBat, &rField});
  L.EndWindow();
  // The chosen camera's picture.
  IgPanel(L, 100, {264, 16, 112, 88}, kIgDeep);
  // The picture leaves an even edge of 8 units inside its panel: 112 - 16 = 96 wide and 88 - 16 =
  // 72 high.
  IgPicture(L, 1, "bcam1", {8, 8, 96, 72});
  L.EndWindow();
}

void IgScreensSettings(DgFeLayout& L) {
  L.Screen(15).Defaults(103, 10).On("MsgTransitionIn", "OnIgeSettings").On("MsgTrianglePress", "OnSubMenuTPress");
  IgBandPanel(L, 900, {124, 420, 392, 38});
  IgLabel(L, 0, "settings", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  IgBoard(L, 901, {80, 50, 480, 360});
  L.EndWindow();
  // One option. The same id names its caption in window 102 and its value in window 103, and a
  // null pszValue makes the value a slider instead of a text.
  struct ROW {
    int iId;
    const char* pszLabel;
    const char* pszValue;  // nullptr: a volume slider
  };
  static const ROW kRows[] = {{10, "vibration", "on"},        {11, "channel mark", "on"},     {12, "fielding radar", "on"},
                              {13, "running panel", "on"},    {14, "runs indicator", "off"},  {15, "effects volume", nullptr},
                              {16, "speech volume", nullptr}, {17, "batting aid", "off"},      {18, "auto replays", "on"},
                              {19, "crowd volume", nullptr},  {20, "speed", "mph"},           {21, "fielding", "auto"}};
  L.Window(102, {80, 50, 480, 360});
  // Captions and values are made in two loops that must use the same row formula and the same
  // count of twelve, or a caption would no longer stand beside its value. The last row is at 322 -
  // 11 * 28 = 14.
  for (size_t i = 0; i < 12; ++i)
    IgLabel(L, kRows[i].iId, kRows[i].pszLabel, {30, 322.0f - 28.0f * static_cast<float>(i), 240, 24}, 0, kIgSoft);
  L.EndWindow();
  L.Window(103, {80, 50, 480, 360});
  std::vector<DgFeControl*> aps;
  for (size_t i = 0; i < 12; ++i) {
    const ROW& r = kRows[i];
    const float y = 322.0f - 28.0f * static_cast<float>(i);
    DgFeControl* ps;
    if (r.pszValue == nullptr) {
      // Raised by 7 so that the 10 high slider is centred in the 24 high row: 7 + 5 = 12.
      ps = &L.Slider(r.iId, "", 290, y + 7, 150, 10, 5, 10)
                .On("MsgR1Press", "OnIgeSettingsSliderR1")
                .On("MsgL1Press", "OnIgeSettingsSliderL1");
      ps->uBack = kIgGold;
    } else {
      ps = &IgEntry(L, r.iId, r.pszValue, {290, y, 150, 24}).On("MsgXPress", "OnIgeSettingsXPush");
    }
    ps->On("MsgMouseOver", "OnIgeSettingsOver").On("MsgMouseOff", "OnIgeSettingsOff");
    // IgEntry has put the common focus handlers first, and this screen's own were added at the
    // end. Dropping the first two leaves X, over and off. A slider does not come from IgEntry, so
    // the same erase there would take away its volume buttons.
    if (r.pszValue != nullptr) ps->asBindings.erase(ps->asBindings.begin(), ps->asBindings.begin() + 2);
    aps.push_back(ps);
  }
  for (size_t i = 0; i < aps.size(); ++i) {
    // Sliders and texts are linked in one ring in the order of kRows, so the focus passes through
    // the volumes like any other option.
    aps[i]->aiNext[0] = aps[(i + aps.size() - 1) % aps.size()]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % aps.size()]->iId;
  }
  IgLabel(L, 152, "x changes an option", {20, 4, 220, 22}, 0, kIgGold, kIgFontFigures);
  IgLabel(L, 153, "l1 and r1 set a volume", {240, 4, 220, 22}, 2, kIgGold, kIgFontFigures);
  L.EndWindow();
}
