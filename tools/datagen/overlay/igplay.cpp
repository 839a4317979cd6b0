// The panels over play: the gameplay screen (1) with its score box, bowling gauge, fielding
// radar, running panel, confidence and stamina bars, the scoreboard rotator, the match clock,
// the third umpire's decision, the statistic panels of the lower third and the bird that
// crosses the screen; the practice nets' panels (253) and their menu (252).
#include "tools/datagen/overlay/overlay.h"

namespace {

// The lower third: every statistic panel stands here, one at a time, over the pitch.
constexpr DgFeRect kLowerThird = {96, 30, 448, 86};

// A statistic panel of the lower third, hidden until the match shows it, with the batting
// side's logo at its left.
DgFeWindow& StatPanel(DgFeLayout& L, int iId, DG_FE_SOURCE) {
  DgFeWindow& r = IgPanel(L, iId, kLowerThird, kIgNavy, sSource).Hidden();
  r.uBorder = kIgGold;
  r.fBorder = 1.0f;
  IgPicture(L, 1, "l_aus", {6, 15, 56, 56}, true, sSource);
  return r;
}

// The bowling gauge's window and its fill (the fill's outline is the code's, drawn in the
// gauge window's units over the same place).
void BowlingGauge(DgFeLayout& L, int iWindow, DgFeRect sRect, bool bPips) {
  L.Window(iWindow, sRect).Textured("bowl").Hidden();
  IgPicture(L, 2, "ball", {59, 69, 14, 14});  // the release window's marker
  if (bPips) IgPicture(L, 3, "bowlTNO1", {4, 106, 64, 16}, false);
  L.EndWindow();
  L.Window(22, sRect).Textured("bowlfill").Hidden().Depth(1.5f);
  L.EndWindow();
}

}  // namespace

void IgScreensGameplay(DgFeLayout& L) {
  L.Screen(1).Defaults(0, 0);
  L.Window(0, kIgWholeScreen);
  IgLabel(L, 0, "", {0, 0, 8, 8});
  L.EndWindow();

  // The score box (item 0): the batting side's code in gold and its score.
  DgFeWindow& rScore = IgPanel(L, 100, {16, 430, 180, 34}).Hidden();
  rScore.uBorder = kIgGold;
  rScore.fBorder = 1.0f;
  IgLabel(L, 1, "aus", {8, 5, 56, 24}, 0, kIgGold);
  IgLabel(L, 0, "0/0", {60, 5, 112, 24}, 2);
  L.EndWindow();
  IgPanel(L, 112, {16, 427, 180, 3}, kIgGold).Hidden();
  L.EndWindow();

  // The rotator's two lines (items 18 and 19) and the ball's speed (item 10, on the first).
  IgPanel(L, 150, {16, 400, 180, 24}).Hidden();
  IgLabel(L, 0, "", {8, 2, 164, 22}, 1, kIgWhite, kIgFontFigures);
  IgLabel(L, 1, "", {8, 2, 164, 22}, 2, kIgWhite, kIgFontFigures);
  L.EndWindow();
  IgPanel(L, 151, {16, 376, 180, 24}).Hidden();
  IgLabel(L, 0, "", {8, 2, 164, 22}, 1, kIgSoft, kIgFontFigures);
  IgLabel(L, 1, "", {8, 2, 164, 22}, 2, kIgSoft, kIgFontFigures);
  L.EndWindow();
  IgPanel(L, 113, {16, 373, 180, 3}, kIgGold).Hidden();
  L.EndWindow();

  // The broadcaster's mark in the top right corner (item 7) and the time of day under it
  // (item 9), the match clock (item 8) beside them.
  IgPanel(L, 102, {500, 444, 124, 24}).Hidden();
  IgLabel(L, 0, "tarnvale", {4, 1, 116, 22}, 1, kIgGold, kIgFontFigures);
  L.EndWindow();
  IgPanel(L, 111, {500, 420, 124, 24}).Hidden();
  IgLabel(L, 0, "", {4, 2, 116, 22}, 1, kIgWhite, kIgFontFigures);
  L.EndWindow();
  L.Window(1, {424, 394, 72, 72}).Curved(kIgNavy, 36.0f).Border(kIgGold, 36.0f).Hidden();
  IgPicture(L, 0, "clockmin", {20, 3, 32, 64});
  IgPicture(L, 1, "clockhr", {20, 3, 32, 64});
  L.EndWindow();

  // The third umpire's decision: two icons the code fades in and out.
  IgPanel(L, 2, {232, 372, 176, 64}).Hidden();
  IgPicture(L, 0, "decnotout", {4, 4, 80, 56}, false);
  IgPicture(L, 1, "decout", {92, 4, 80, 56}, false);
  L.EndWindow();

  // The bowling gauge at the bottom right (item 1) and the bowler's stamina above it (11).
  BowlingGauge(L, 101, {496, 10, 132, 132}, true);
  IgPanel(L, 114, {496, 142, 132, 2}, kIgGold).Hidden();
  L.EndWindow();
  IgPanel(L, 155, {496, 146, 132, 24}).Hidden();
  IgLabel(L, 1, "stamina", {4, 1, 70, 22}, 0, kIgSoft, kIgFontFigures);
  L.Slider(0, "stafil", 74, 8, 52, 8, 20, 31).uBack = kIgGold;
  L.EndWindow();

  // The fielding radar at the bottom left (item 2): the ball and the eleven fielders.
  L.Window(103, {16, 10, 120, 90}).Textured("fldrdr").Hidden();
  IgPicture(L, 0, "ball", {56, 41, 8, 8});
  for (int i = 3; i <= 13; ++i) IgPicture(L, i, "dot", {56, 41, 8, 8});
  IgPicture(L, 14, "dot3", {56, 41, 8, 8}, false);
  L.EndWindow();
  IgPanel(L, 688, {16, 100, 120, 2}, kIgGold).Hidden();
  L.EndWindow();
  // The batsman's confidence above it (item 20).
  IgPanel(L, 34, {16, 106, 120, 24}).Hidden();
  IgLabel(L, 1, "form", {4, 1, 44, 22}, 0, kIgSoft, kIgFontFigures);
  L.Slider(0, "", 50, 8, 64, 8, 50, 100).uBack = kIgGold;
  L.EndWindow();

  // Running between the wickets (item 3): the strip of the pitch, the two batsmen's dots and
  // the runs still possible.
  L.Window(108, {140, 10, 60, 120}).Textured("runrdr").Hidden();
  IgPicture(L, 2, "dot", {19, 45, 16, 16});
  IgPicture(L, 3, "dot", {36, 104, 16, 16});
  for (int i = 0; i < 4; ++i) {
    static const char* const kapszRuns[4] = {"0", "1", "2", "3"};
    IgPicture(L, 5 + i, kapszRuns[i], {2.0f + 14.0f * static_cast<float>(i), 4, 14, 14});
  }
  L.EndWindow();
  IgPanel(L, 689, {140, 8, 60, 2}, kIgGold).Hidden();
  L.EndWindow();

  // The decorations every statistic panel shows: the gold rule above the lower third, the
  // tab with the programme's name and the red plate at its right end.
  IgPanel(L, 805, {96, 116, 448, 3}, kIgGold).Hidden();
  L.EndWindow();
  IgPanel(L, 905, {96, 119, 176, 24}, kIgBand).Hidden();
  IgLabel(L, 0, "tarnvale cricket", {8, 1, 166, 22}, 0, kIgGold, kIgFontFigures);
  L.EndWindow();
  IgPanel(L, 1005, {544, 30, 10, 86}, kIgRed).Hidden();
  L.EndWindow();
  IgPanel(L, 115, {96, 27, 448, 3}, kIgGold).Hidden();
  L.EndWindow();

  // Rows of the lower third: the name and the big figure, then two lines of small print.
  constexpr float kRowA = 56, kRowB = 30, kRowC = 6;
  // New batsman (item 4) and new bowler (item 5): name and hand or type, then two figures.
  for (int iWindow : {105, 106}) {
    StatPanel(L, iWindow);
    IgLabel(L, 2, "", {70, kRowA, 250, 26});
    IgLabel(L, 0, "", {320, kRowA, 120, 26}, 2, kIgGold);
    IgLabel(L, 3, "", {70, kRowB, 370, 24}, 0, kIgSoft, kIgFontFigures);
    IgLabel(L, 4, "", {70, kRowC, 370, 24}, 0, kIgSoft, kIgFontFigures);
    L.EndWindow();
  }
  // The over summary (item 6): the coming over and who bowls to whom.
  StatPanel(L, 107);
  IgLabel(L, 0, "", {70, kRowA, 200, 26}, 0, kIgGold);
  IgLabel(L, 2, "", {70, kRowB, 370, 24});
  IgLabel(L, 3, "", {270, kRowA, 170, 26}, 2);
  IgLabel(L, 4, "", {70, kRowC, 370, 24}, 0, kIgSoft, kIgFontFigures);
  L.EndWindow();
  // The trail (16), target (17) and chase (15) panels: the side and the score, the sentence,
  // the rate or target.
  for (int iWindow : {109, 110, 116}) {
    StatPanel(L, iWindow);
    IgLabel(L, 2, "", {70, kRowA, 250, 26});
    IgLabel(L, 0, "", {320, kRowA, 120, 26}, 2, kIgGold);
    IgLabel(L, 3, "", {70, kRowB, 370, 24}, 0, kIgWhite, kIgFontFigures);
    if (iWindow != 109) IgLabel(L, 4, "", {70, kRowC, 370, 24}, 0, kIgSoft, kIgFontFigures);
    L.EndWindow();
  }
  // The dismissal (items 12 and 13): name and runs, how out, then balls, fours and sixes
  // under their captions and the side's score.
  for (int iWindow : {117, 118}) {
    StatPanel(L, iWindow);
    IgLabel(L, 2, "", {70, kRowA, 300, 26});
    IgLabel(L, 0, "", {370, kRowA, 70, 26}, 2, kIgGold);
    IgLabel(L, 3, "", {70, kRowB, 370, 24}, 0, kIgWhite, kIgFontFigures);
    IgLabel(L, 4, "balls", {70, kRowC, 50, 24}, 0, kIgSoft, kIgFontFigures);
    IgLabel(L, 7, "", {120, kRowC, 34, 24}, 0, kIgWhite, kIgFontFigures);
    IgLabel(L, 5, "4s", {160, kRowC, 26, 24}, 0, kIgSoft, kIgFontFigures);
    IgLabel(L, 8, "", {186, kRowC, 30, 24}, 0, kIgWhite, kIgFontFigures);
    IgLabel(L, 6, "6s", {222, kRowC, 26, 24}, 0, kIgSoft, kIgFontFigures);
    IgLabel(L, 9, "", {248, kRowC, 30, 24}, 0, kIgWhite, kIgFontFigures);
    IgLabel(L, 10, "", {290, kRowC, 150, 24}, 2, kIgGold, kIgFontFigures);
    L.EndWindow();
  }
  // The bowler's figures (item 14): name and type, then overs, maidens, runs, wickets and
  // economy under captions.
  StatPanel(L, 119);
  IgLabel(L, 2, "", {70, kRowA, 250, 26});
  IgLabel(L, 0, "", {320, kRowA, 120, 26}, 2, kIgGold, kIgFontFigures);
  static const char* const kapszCaptions[5] = {"o", "m", "r", "w", "econ"};
  for (int i = 0; i < 5; ++i) {
    const float x = 70.0f + 74.0f * static_cast<float>(i);
    IgLabel(L, 3 + i, kapszCaptions[i], {x, kRowB, 70, 24}, 1, kIgSoft, kIgFontFigures);
    IgLabel(L, 8 + i, "", {x, kRowC, 70, 24}, 1);
  }
  L.EndWindow();

  // The bird that crosses the screen now and then (item 21), starting off its right edge.
  L.Window(152, {640, 330, 32, 24}).Hidden();
  IgPicture(L, 0, "bird1", {0, 0, 32, 24});
  L.EndWindow();
}

void IgScreensPracticeGame(DgFeLayout& L) {
  L.Screen(253).Defaults(0, 0);
  L.Window(0, kIgWholeScreen);
  IgLabel(L, 0, "", {0, 0, 8, 8});
  L.EndWindow();
  // The kind of bowler in the nets (item 22).
  IgPanel(L, 100, {16, 400, 200, 64}).Hidden();
  IgLabel(L, 0, "the nets", {70, 32, 126, 26}, 0, kIgGold);
  IgPicture(L, 1, "fstbwlr2", {4, 4, 56, 56});
  IgLabel(L, 2, "bowler", {70, 6, 126, 24}, 0, kIgSoft, kIgFontFigures);
  L.EndWindow();
  // The timing gauge (item 23): two bars that share the swing, early then late, framed by
  // windows 800 and 801.
  IgPanel(L, 800, {176, 14, 288, 3}, kIgGold).Hidden();
  L.EndWindow();
  IgPanel(L, 801, {176, 17, 288, 40}).Hidden();
  IgLabel(L, 0, "timing", {6, 16, 100, 22}, 0, kIgSoft, kIgFontFigures);
  L.EndWindow();
  L.Window(200, {176, 17, 288, 40}).Hidden();
  L.Slider(5, "", 12, 6, 132, 10, 0, 100).uBack = kIgGold;
  L.Slider(6, "", 144, 6, 132, 10, 0, 100).uBack = kIgRed;
  L.EndWindow();
  // The bowling gauge (item 24).
  BowlingGauge(L, 3, {496, 10, 132, 132}, false);
}

void IgScreensPracticeMenu(DgFeLayout& L) {
  L.Screen(252).Defaults(102, 1).On("MsgTransitionIn", "OnIgePracticeMenu").On("MsgTrianglePress", "OnIgePraticeReturn");
  IgBandPanel(L, 101, {150, 372, 340, 36});
  IgLabel(L, 0, "practice nets", {0, 6, 340, 26}, 1, kIgGold);
  L.EndWindow();
  IgPanel(L, 102, {150, 196, 340, 172}, kIgDeep);
  DgFeControl& rReturn = IgEntry(L, 1, "return to the nets", {10, 142, 320, 24}).On("MsgXPress", "OnIgePraticeReturn");
  auto Chooser = [&L](int iId, const char* pszChoices, const char* pszInitial, float fY) -> DgFeControl& {
    return L.Toggle(iId, pszChoices, pszInitial, {10, fY, 320, 24})
        .Font(kIgFontCaption)
        .Colours(kIgClear, kIgWhite)
        .On("MsgMouseOver", "OnIgePracticeOver")
        .On("MsgMouseOff", "OnMouseOff");
  };
  DgFeControl& rHand = Chooser(2, "right handed batsman|left handed batsman", "right handed batsman", 116)
                           .On("MsgXPress", "OnIgePracticeBatterHandSwitch")
                           .On("MsgL1Press", "OnIgePracticeBatterHandSwitch")
                           .On("MsgR1Press", "OnIgePracticeBatterHandSwitch");
  DgFeControl& rKind = Chooser(3, "leg spin bowler|off spin bowler|medium bowler|med-fast bowler|fast bowler",
                               "fast bowler", 90)
                           .On("MsgL1Press", "OnIgePracticeBowlerTypeSwitchL1")
                           .On("MsgR1Press", "OnIgePracticeBowlerTypeSwitchR1")
                           .On("MsgXPress", "OnIgePracticeBowlerTypeSwitchR1");
  DgFeControl& rArm = Chooser(4, "right arm bowler|left arm bowler", "right arm bowler", 64)
                          .On("MsgXPress", "OnIgePracticeBowlerHandSwitch")
                          .On("MsgL1Press", "OnIgePracticeBowlerHandSwitch")
                          .On("MsgR1Press", "OnIgePracticeBowlerHandSwitch");
  DgFeControl& rSwitch =
      IgEntry(L, 5, "switch batting / bowling", {10, 38, 320, 24}).On("MsgXPress", "OnIgePracticeSwitchBatBowl");
  DgFeControl& rQuit = IgEntry(L, 6, "quit practice", {10, 12, 320, 24}).On("MsgXPress", "OnIgePracticeQuit");
  for (DgFeControl* ps : {&rReturn, &rSwitch, &rQuit}) ps->asBindings[0].sTarget = "OnIgePracticeOver";
  IgColumn({&rReturn, &rHand, &rKind, &rArm, &rSwitch, &rQuit});
  L.EndWindow();
  // The shoulder buttons' hints beside the choosers (the code dims them on the other rows).
  L.Window(805, {150, 166, 340, 26});
  IgLabel(L, 2, "l1", {10, 2, 40, 22}, 0, kIgGold, kIgFontFigures);
  IgLabel(L, 3, "r1", {290, 2, 40, 22}, 2, kIgGold, kIgFontFigures);
  IgLabel(L, 4, "change the choice", {50, 2, 240, 22}, 1, kIgSoft, kIgFontFigures);
  L.EndWindow();
}
