// The hall of fame, reached from the options (button 6 of screen 5): a menu (280) of the four
// match classes, the wins by competition (310) and the challenges (311); each class has a
// menu (281 to 284) of its batting, bowling, team, partnership and victories pages (290 on,
// five a class) and the entry that clears its records. The pages are rows of texts that the
// front end fills at their first ids (10 to 60 by tens, the partnerships 10 to 85 by
// fifteens); the difficulty chooser (3, on the partnership pages 2) or button 3 takes the
// focus, and up and down page through the rows.
#include <string>
#include <vector>

#include "tools/datagen/screens/screens.h"

namespace {

constexpr int kHofMenu = 280;
constexpr int kFirstClassMenu = 281;
constexpr int kFirstPage = 290;
constexpr int kByCompetition = 310;
constexpr int kChallenges = 311;
constexpr uint32_t kRowPanel = 0x0a2e16d8;
constexpr float kListTopRow = 524.0f;

struct MATCHCLASS {
  const char* pszName;     // as the menus show it
  const char* pszHandler;  // the handlers' names
  const char* pszReset;    // the clear-records handler
  bool bInternational;     // the victories page of international sides
};
// In the front end's class order: 0 one day, 1 odi, 2 test, 3 first class.
constexpr MATCHCLASS kasClasses[4] = {{"one day", "OneDay", "OnHoffResetOneDay", false},
                                      {"odi", "ODI", "OnHoffResetODI", true},
                                      {"test", "Test", "OnHoffResetTest", true},
                                      {"first class", "FirstClass", "OnHoffResetFirstClass", false}};

int PageOf(int iClass, int iPage) { return kFirstPage + 5 * iClass + iPage; }

std::string Go(int iScreen) { return "GoToScreen(" + std::to_string(iScreen) + ")"; }

// A menu of buttons down the middle, a panel behind each, joined top to bottom.
void Menu(DgFeLayout& L, int iScreen, const char* pszHeader, int iBack,
          const std::vector<std::pair<std::string, std::string>>& asItems) {
  L.Screen(iScreen).Defaults(0, 1).Fez("MsgTrianglePress", Go(iBack).c_str()).Frame(pszHeader, "back", "select");
  for (int i = 0; i < (int)asItems.size(); ++i) DgFePanel(L, i + 1, {170, 340.0f - 46.0f * i, 300, 38});
  L.Window(0, kFeWholeScreen);
  std::vector<DgFeControl*> aps;
  for (int i = 0; i < (int)asItems.size(); ++i) {
    DgFeControl& r = DgFeButton(L, i + 1, asItems[i].first.c_str(), {170, 349.0f - 46.0f * i, 300, 24}).Align(1);
    const std::string& sTarget = asItems[i].second;
    if (sTarget.rfind("On", 0) == 0)
      r.On("MsgXPress", sTarget.c_str());
    else
      r.Fez("MsgXPress", sTarget.c_str());
    aps.push_back(&r);
  }
  const size_t n = aps.size();
  for (size_t k = 0; k < n; ++k) {
    aps[k]->aiNext[0] = aps[(k + n - 1) % n]->iId;
    aps[k]->aiNext[1] = aps[(k + 1) % n]->iId;
  }
  L.EndWindow();
}

// A page's screen, its focus, handlers and the panels behind its six rows.
void Page(DgFeLayout& L, int iScreen, const char* pszHeader, int iBack, int iFocus, const std::string& sIn,
          float fRowHeight) {
  L.Screen(iScreen)
      .Defaults(0, iFocus)
      .On("MsgTransitionIn", sIn.c_str())
      .Fez("MsgTrianglePress", Go(iBack).c_str())
      .Frame(pszHeader, "back", nullptr);
  L.Window(30, {16, 400, 608, 36}).Curved(kFePanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  for (int r = 0; r < 6; ++r)
    DgFePanel(L, 91 + r, {16, 354.0f - fRowHeight * r, 608, fRowHeight - 4.0f}, kRowPanel);
  L.Window(0, kFeWholeScreen);
}

// The difficulty chooser at the top of a page, paged by up and down.
void Difficulty(DgFeLayout& L, int iId, const char* pszL1, const char* pszR1, const char* pszDown, const char* pszUp) {
  DgFeChooser(L, iId, "easy|medium|hard", "medium", {220, 405, 200, 26}, pszL1, pszR1, "OnMouseOver", "OnMouseOff")
      .Align(1)
      .On("MsgDownPress", pszDown)
      .On("MsgUpPress", pszUp);
  DgFeHint(L, 4, "E", 186, 404, iId);
  DgFeHint(L, 5, "F", 422, 404, iId);
}

// A player's record row of the batting, bowling and team pages: the caption and figure
// above, the player, his side against the other and the ground below (ids iFirst to +9).
void RecordRow(DgFeLayout& L, int iFirst, float fY) {
  DgFeLabel(L, iFirst, " ", {24, fY + 22, 300, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 1, " ", {330, fY + 22, 100, 22}, kDgFontBody, 2);
  DgFeLabel(L, iFirst + 2, " ", {440, fY + 22, 176, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 3, " ", {24, fY, 32, 22}, kDgFontFlag, 0);
  DgFeLabel(L, iFirst + 4, " ", {58, fY, 40, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 5, " ", {100, fY, 20, 22}, kDgFontBody, 1);
  DgFeLabel(L, iFirst + 6, " ", {124, fY, 32, 22}, kDgFontFlag, 0);
  DgFeLabel(L, iFirst + 7, " ", {158, fY, 40, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 8, " ", {204, fY, 300, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 9, " ", {600, fY, 8, 22}, kDgFontBody, 0);
}

// A partnership row (ids iFirst to +10): the wicket, runs and batsmen above, the sides and
// the ground below.
void PartnershipRow(DgFeLayout& L, int iFirst, float fY) {
  DgFeLabel(L, iFirst, " ", {24, fY + 20, 110, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 1, " ", {134, fY + 20, 50, 22}, kDgFontBody, 2);
  DgFeLabel(L, iFirst + 2, " ", {186, fY + 20, 8, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 3, " ", {200, fY + 20, 416, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 4, " ", {200, fY, 32, 22}, kDgFontFlag, 0);
  DgFeLabel(L, iFirst + 5, " ", {234, fY, 40, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 6, "v", {276, fY, 20, 22}, kDgFontBody, 1);
  DgFeLabel(L, iFirst + 7, " ", {298, fY, 32, 22}, kDgFontFlag, 0);
  DgFeLabel(L, iFirst + 8, " ", {332, fY, 40, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 9, " ", {376, fY, 240, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 10, " ", {600, fY, 8, 22}, kDgFontBody, 0);
}

// A row of a name and three difficulty columns (victories, wins by competition).
void ColumnsRow(DgFeLayout& L, int iFirst, float fY) {
  DgFeLabel(L, iFirst, " ", {24, fY, 360, 22}, kDgFontBody, 0);
  for (int d = 0; d < 3; ++d) DgFeLabel(L, iFirst + 1 + d, " ", {392.0f + 80.0f * d, fY, 76, 22}, kDgFontBody, 1);
}

void ColumnHeads(DgFeLayout& L, float fY) {
  const char* apsz[3] = {"easy", "medium", "hard"};
  for (int d = 0; d < 3; ++d) DgFeLabel(L, 70 + d, apsz[d], {392.0f + 80.0f * d, fY, 76, 22}, kDgFontBody, 1);
}

// The focused button 3 of the victories and competition pages, paged by up and down.
void PageButton(DgFeLayout& L, const char* pszCaption, const char* pszDown, const char* pszUp) {
  DgFeButton(L, 3, pszCaption, {170, 405, 300, 26}).Align(1).On("MsgDownPress", pszDown).On("MsgUpPress", pszUp);
}

void ClassPages(DgFeLayout& L, int iClass) {
  const MATCHCLASS& c = kasClasses[iClass];
  const int iMenu = kFirstClassMenu + iClass;
  const std::string sName = c.pszName;
  const std::string sOn = std::string("On") + c.pszHandler;

  Page(L, PageOf(iClass, 0), (sName + " batting").c_str(), iMenu, 3, sOn + "BattingRecordsTransitionIn", 50);
  Difficulty(L, 3, "OnBattingRecordsL1", "OnBattingRecordsR1", "OnBattingRecordsDown", "OnBattingRecordsUp");
  for (int r = 0; r < 6; ++r) RecordRow(L, 10 + 10 * r, 336.0f - 50.0f * r);
  L.EndWindow();

  Page(L, PageOf(iClass, 1), (sName + " bowling").c_str(), iMenu, 3, sOn + "BowlingRecordsTransitionIn", 50);
  Difficulty(L, 3, "OnBowlingRecordsL1", "OnBowlingRecordsR1", "OnBowlingRecordsDown", "OnBowlingRecordsUp");
  for (int r = 0; r < 6; ++r) RecordRow(L, 10 + 10 * r, 336.0f - 50.0f * r);
  L.EndWindow();

  Page(L, PageOf(iClass, 2), (sName + " team").c_str(), iMenu, 3, sOn + "TeamRecordsTransitionIn", 50);
  Difficulty(L, 3, "OnTeamRecordsL1", "OnTeamRecordsR1", "OnTeamRecordsDown", "OnTeamRecordsUp");
  for (int r = 0; r < 6; ++r) RecordRow(L, 10 + 10 * r, 336.0f - 50.0f * r);
  L.EndWindow();

  Page(L, PageOf(iClass, 3), (sName + " partnerships").c_str(), iMenu, 2, sOn + "PartnershipRecordsTransitionIn",
       50);
  Difficulty(L, 2, "OnPartnershipL1", "OnPartnershipR1", "OnPartnershipRecordsDown", "OnPartnershipRecordsUp");
  for (int r = 0; r < 6; ++r) PartnershipRow(L, 10 + 15 * r, 334.0f - 50.0f * r);
  L.EndWindow();

  Page(L, PageOf(iClass, 4), (sName + " victories").c_str(), iMenu, 3, sOn + "RecordsTransitionIn", 50);
  if (c.bInternational)
    PageButton(L, "international sides", "OnHofIntlRecordsDown", "OnHofIntlRecordsUp");
  else
    PageButton(L, "domestic and touring sides", "OnHofDomesticRecordsDown", "OnHofDomesticRecordsUp");
  ColumnHeads(L, 370);
  for (int r = 0; r < 6; ++r) ColumnsRow(L, 10 + 10 * r, 340.0f - 50.0f * r);
  L.EndWindow();

  Menu(L, iMenu, (sName + " records").c_str(), kHofMenu,
       {{"batting", Go(PageOf(iClass, 0))},
        {"bowling", Go(PageOf(iClass, 1))},
        {"team", Go(PageOf(iClass, 2))},
        {"partnerships", Go(PageOf(iClass, 3))},
        {"victories", Go(PageOf(iClass, 4))},
        {"clear records", c.pszReset}});
}

}  // namespace

void DgFeScreensHallOfFame(DgFeLayout& L) {
  std::vector<std::pair<std::string, std::string>> asItems;
  for (int c = 0; c < 4; ++c) asItems.push_back({std::string(kasClasses[c].pszName) + " records", Go(kFirstClassMenu + c)});
  asItems.push_back({"by competition", Go(kByCompetition)});
  asItems.push_back({"challenges", Go(kChallenges)});
  Menu(L, kHofMenu, "hall of fame", 5, asItems);
  for (int c = 0; c < 4; ++c) ClassPages(L, c);

  // The competitions won at each difficulty, six a page.
  Page(L, kByCompetition, "competitions won", kHofMenu, 3, "OnByTournamentTransitionIn", 50);
  PageButton(L, "competitions", "OnByTournamentRecordsDown", "OnByTournamentRecordsUp");
  ColumnHeads(L, 370);
  for (int r = 0; r < 6; ++r) ColumnsRow(L, 10 + 10 * r, 340.0f - 50.0f * r);
  L.EndWindow();

  // The challenges: the page chooser over a list of feats and the three difficulties' ticks.
  L.Screen(kChallenges)
      .Defaults(0, 3)
      .On("MsgTransitionIn", "OnChallengesTransitionIn")
      .Fez("MsgTrianglePress", Go(kHofMenu).c_str())
      .Frame("challenges", "back", nullptr);
  L.Window(30, {16, 400, 608, 36}).Curved(kFePanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(31, {16, 60, 608, 332}).Curved(kRowPanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeChooser(L, 3, "batting challenges|bowling challenges", "batting challenges", {170, 405, 300, 26},
              "OnChallengesToggle", "OnChallengesToggle", "OnMouseOver", "OnMouseOff")
      .Align(1)
      .On("MsgDownPress", "OnChallengesDown")
      .On("MsgUpPress", "OnChallengesUp");
  DgFeHint(L, 4, "E", 136, 404, 3);
  DgFeHint(L, 5, "F", 472, 404, 3);
  DgFeLabel(L, 60, "feat", {28, 360, 360, 22}, kDgFontBody, 0);
  ColumnHeads(L, 360);
  L.EndWindow();
  L.List({24, kListTopRow - 330, 600, 11 * 26.0f + (64.0f - 26.0f) + 2.0f}, {0, 368, 448, 528, 608},
         26, 0);
}
