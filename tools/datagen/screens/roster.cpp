// Roster management (the screen set of front-end string 35): the roster menu (244), adding
// the created player to a team (241), deleting a created player (242), copying a database
// player (243), and the player editor's pages: personal (197), the page list (198), roles
// (199), batting ratings (200), batting traits (201), bowling (202), fielding (203), special
// skills (204), career figures (205), commentary name (206) and the name entry (207).
//
// The 3D preview of the edited player stands in the left half of the screen (the front end
// draws it over the pages' backgrounds and under their controls); the pages keep their
// panels in the right half. Window 333 of every page that shows him is the layer drawn over
// him: the page hint across his feet. L2 and R2 turn the pages, triangle leaves the
// editor.
#include <string>
#include <vector>

#include "tools/datagen/screens/screens.h"

namespace {

// The body font's letters are about 15 units wide, and a word wider than its control is not
// drawn: labels up to 8 letters, choices up to 14, rating names up to 13, check boxes' up
// to 10.
constexpr float kLeft = 286.0f;     // the pages' column
constexpr float kLabelWidth = 126.0f;
constexpr float kValueX = kLeft + 128.0f;
constexpr float kValueWidth = 214.0f;
constexpr float kColumnWidth = 344.0f;
constexpr float kRowTop = 384.0f;   // the first row's bottom edge, clear of the name above

// The editor's pages in the order L2 and R2 turn them.
constexpr int kPages[] = {197, 198, 199, 200, 201, 202, 203, 204, 205, 206};
constexpr int kPageCount = static_cast<int>(sizeof(kPages) / sizeof(kPages[0]));

// Each control's up and down neighbours are the ones before and after it, the ends joined.
void Column(const std::vector<DgFeControl*>& aps) {
  const size_t n = aps.size();
  for (size_t i = 0; i < n; ++i) {
    aps[i]->aiNext[0] = aps[(i + n - 1) % n]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % n]->iId;
  }
}

// Two columns side by side: left and right lead across, row by row.
void Across(const std::vector<DgFeControl*>& apsLeft, const std::vector<DgFeControl*>& apsRight) {
  for (size_t i = 0; i < apsLeft.size(); ++i) {
    DgFeControl* psOther = apsRight[std::min(i, apsRight.size() - 1)];
    apsLeft[i]->aiNext[2] = psOther->iId;
    apsLeft[i]->aiNext[3] = psOther->iId;
  }
  for (size_t i = 0; i < apsRight.size(); ++i) {
    DgFeControl* psOther = apsLeft[std::min(i, apsLeft.size() - 1)];
    apsRight[i]->aiNext[2] = psOther->iId;
    apsRight[i]->aiNext[3] = psOther->iId;
  }
}

std::string Numbered(const char* pszWord, int iFirst, int iLast) {
  std::string s;
  for (int i = iFirst; i <= iLast; ++i) {
    char sz[32];
    snprintf(sz, sizeof(sz), "%s%s %02d", s.empty() ? "" : "|", pszWord, i);
    s += sz;
  }
  return s;
}

// A page of the editor: its frame, its name caption handler, the page turns, leaving.
DgFeScreen& Page(DgFeLayout& L, int iId, const char* pszHeader, const char* pszNameHandler, int iWindow, int iButton,
                 DG_FE_SOURCE) {
  int iIndex = 0;
  while (kPages[iIndex] != iId) ++iIndex;
  const std::string sPrevious = "GoToScreen(" + std::to_string(kPages[(iIndex + kPageCount - 1) % kPageCount]) + ")";
  const std::string sNext = "GoToScreen(" + std::to_string(kPages[(iIndex + 1) % kPageCount]) + ")";
  DgFeScreen& r = L.Screen(iId, sSource)
                      .Defaults(iWindow, iButton)
                      .On("MsgTrianglePress", "OnTriangleFromPlayerEditorScreens", sSource)
                      .Fez("MsgL2Press", sPrevious.c_str(), sSource)
                      .Fez("MsgR2Press", sNext.c_str(), sSource)
                      .Frame(pszHeader, "done", "change", sSource);
  if (pszNameHandler != nullptr) r.On("MsgTransitionIn", pszNameHandler, sSource);
  return r;
}

// Window 333, drawn over the player: a caption across his legs (the page hint on the
// editor's pages).
void OverPlayer(DgFeLayout& L, const char* pszCaption = "l2 r2: pages") {
  L.Window(333, {60, 84, 220, 26}).Curved(kFePanel, 8.0f).Border(0xffffff00, 8.0f);
  DgFeLabel(L, 1, pszCaption, {0, 2, 220, 22}, kDgFontBody, 1);
  L.EndWindow();
}

// The player's name over a page's column (the page's name caption handler fills it).
void NameCaption(DgFeLayout& L, int iId) { DgFeLabel(L, iId, "", {kLeft, 408, kColumnWidth, 24}, kDgFontMenu, 0); }

float RowY(int iRow, float fStep) { return kRowTop - fStep * static_cast<float>(iRow); }

// A chooser row: caption, toggle with its two handlers, hints either side.
DgFeControl& ChooserRow(DgFeLayout& L, int iId, const char* pszCaption, const std::string& sChoices,
                        const char* pszInitial, const char* pszL1, const char* pszR1, float y, DG_FE_SOURCE) {
  DgFeLabel(L, iId - 1, pszCaption, {kLeft, y, kLabelWidth, 20}, kDgFontBody, 0);
  DgFeControl& r = L.Toggle(iId, sChoices.c_str(), pszInitial, {kValueX, y, kValueWidth, 20}, sSource)
                       .Font(kDgFontBody)
                       .On("MsgMouseOver", "OnMouseOverLightRM", sSource)
                       .On("MsgMouseOff", "OnMouseOffLightRM", sSource);
  if (pszL1 != nullptr) r.On("MsgL1Press", pszL1, sSource).On("MsgLeftPress", pszL1, sSource);
  if (pszR1 != nullptr) r.On("MsgR1Press", pszR1, sSource).On("MsgRightPress", pszR1, sSource).On("MsgXPress", pszR1, sSource);
  return r;
}

// A rating row: caption (id - 1), slider 0 to 100, value text (id + 2).
struct RATING {
  int iId;
  const char* pszCaption;
  const char* pszL1;
  const char* pszR1;
};

std::vector<DgFeControl*> RatingRows(DgFeLayout& L, const std::vector<RATING>& asRows, float fStep) {
  std::vector<DgFeControl*> aps;
  for (size_t i = 0; i < asRows.size(); ++i) {
    const RATING& r = asRows[i];
    const float y = RowY(static_cast<int>(i), fStep);
    DgFeLabel(L, r.iId - 1, r.pszCaption, {kLeft, y, 206, 20}, kDgFontBody, 0);
    aps.push_back(&L.Slider(r.iId, "gradent2", kLeft + 210, y + 4, 80, 12, 50, 100)
                       .Colours(kFeWhite, kFeWhite)
                       .On("MsgMouseOver", "OnMouseOverLightRM")
                       .On("MsgMouseOff", "OnMouseOffLightRM")
                       .On("MsgL1Press", r.pszL1)
                       .On("MsgLeftPress", r.pszL1)
                       .On("MsgR1Press", r.pszR1)
                       .On("MsgRightPress", r.pszR1));
    DgFeLabel(L, r.iId + 2, "50", {kLeft + 294, y, 48, 20}, kDgFontBody, 2);
  }
  Column(aps);
  return aps;
}

// A check box row: its caption (id - 1) and the toggle "A" / " " 15 left of and 2 above it.
struct CHECK {
  int iId;
  const char* pszCaption;
  const char* pszHandler;
};

std::vector<DgFeControl*> CheckRows(DgFeLayout& L, const std::vector<CHECK>& asRows, float fX, float fTop,
                                    float fStep) {
  std::vector<DgFeControl*> aps;
  for (size_t i = 0; i < asRows.size(); ++i) {
    const CHECK& r = asRows[i];
    const float y = fTop - fStep * static_cast<float>(i);
    DgFeLabel(L, r.iId - 1, r.pszCaption, {fX, y, 152, 20}, kDgFontBody, 0);
    aps.push_back(&L.Toggle(r.iId, "A| ", " ", {fX - 15, y + 2, 12, 16})
                       .Font(kDgFontBody)
                       .Colours(0x06200ee0, kFeGold)
                       .On("MsgMouseOver", "OnMouseOverLightRM")
                       .On("MsgMouseOff", "OnMouseOffLightRM")
                       .On("MsgXPress", r.pszHandler));
  }
  Column(aps);
  return aps;
}

// A panel behind a page's column.
void ColumnPanel(DgFeLayout& L, int iId, float fBottom) {
  DgFePanel(L, iId, {kLeft - 10, fBottom, kColumnWidth + 10, 432 - fBottom}, kFePanelLight);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The roster menu and its lists

void DgFeScreensRosterMenu(DgFeLayout& L) {
  L.Screen(244)
      .Defaults(0, 10)
      .On("MsgTransitionIn", "OnRosterManagementMenuTransitionIn")
      .On("MsgTrianglePress", "OnRosterManagmentTriangle")
      .Frame("roster management", "back", "select");
  struct ITEM {
    int iId;
    const char* pszText;
  };
  const ITEM asItems[4] = {{10, "new player"}, {11, "copy a player"}, {12, "add to a team"}, {13, "delete player"}};
  for (int i = 0; i < 4; ++i) DgFePanel(L, asItems[i].iId, {330, 320.0f - 48.0f * i, 280, 36});
  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[4];
  for (int i = 0; i < 4; ++i)
    aps[i] = &DgFeButton(L, asItems[i].iId, asItems[i].pszText, {342, 326.0f - 48.0f * i, 256, 24}).Align(1);
  aps[0]->On("MsgXPress", "OnRosterManagementCreateX");
  aps[1]->Fez("MsgXPress", "GoToScreen(243)");
  aps[2]->On("MsgXPress", "OnRmAddToDatabaseX");
  aps[3]->Fez("MsgXPress", "GoToScreen(242)");
  DgFeColumn({aps[0], aps[1], aps[2], aps[3]});
  L.EndWindow();
  OverPlayer(L, "the player");
}

namespace {

// A list of 20-unit rows whose first row's top is at fTop (see the squad screen: the loader
// raises a list whose rows are lower than its tallest, 64, by the difference).
DgFeRect ListRect(float fX, float fWidth, float fTop, int iRows) {
  return {fX, 500.0f - fTop + 44.0f, fWidth, static_cast<float>(20 * iRows + 4) + 44.0f};
}

// The scroll arrows of a list (window 0): up and down captions beside its top and bottom.
void Arrows(DgFeLayout& L, int iUp, int iDown, float fX, float fTop, float fBottom) {
  DgFeLabel(L, iUp, "up", {fX, fTop, 60, 20}, kDgFontBody, 1);
  DgFeLabel(L, iDown, "down", {fX, fBottom, 60, 20}, kDgFontBody, 1);
}

// A screen of the team grid (3 columns of 64-unit logos, 18 lines, 3 seen at a time; its
// handlers fill it) and the chosen team's squad beside it. The first list is the squad, the
// second the grid; windows 10 to 18 are the frames behind the nine visible cells.
void TeamGrid(DgFeLayout& L, int iId, const char* pszHeader, const char* pszTransition, const char* pszOver,
              const char* pszTeamX, const char* pszPlayerX, const char* pszPlayerTriangle) {
  DgFeScreen& r = L.Screen(iId).Defaults(0, 1).Fez("MsgTrianglePress", "GoToScreen(244)").Frame(pszHeader, "back", "select");
  r.On("MsgTransitionIn", pszTransition);
  DgFePanel(L, 400, {16, 60, 300, 360}, kFePanelLight);
  DgFePanel(L, 401, {324, 60, 300, 360}, kFePanelLight);
  constexpr float kCell = 76.0f;
  constexpr float kGridX = 46.0f;
  constexpr float kGridTop = 370.0f;   // the first line's top edge
  for (int iRow = 0; iRow < 3; ++iRow)
    for (int iColumn = 0; iColumn < 3; ++iColumn)
      L.Window(10 + 3 * iRow + iColumn,
               {kGridX + kCell * iColumn - 4, kGridTop - kCell * (iRow + 1) + 2, 72, 72})
          .Curved(kFePanel, 6.0f)
          .Border(0xffd6d6d6, 4.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  // The hovered team's name over the grid.
  DgFeLabel(L, 1, "teams", {24, 392, 284, 22}, kDgFontMenu, 1);
  Arrows(L, 20, 19, 250, 376, 68);
  Arrows(L, 31, 30, 556, 396, 66);
  L.EndWindow();
  DgFeControl& rList = L.List(ListRect(332, 284, 392, 15), {0, 36, 280}, 20, 1)
                           .On("MsgXPress", pszPlayerX)
                           .On("MsgMouseOver", "OnRMTeamListMouseOver")
                           .On("MsgMouseOff", "OnRMAddToDatabaseMouseOff");
  if (pszPlayerTriangle != nullptr) rList.On("MsgTrianglePress", pszPlayerTriangle);
  // A list's y is its first row's top plus 66 for rows of this height (see ListRect).
  L.List({kGridX, 480.0f - kGridTop + 66.0f, 3 * kCell + 20, 3 * kCell + 4}, {0, 76, 152, 228}, static_cast<int>(kCell), 0)
      .On("MsgXPress", pszTeamX)
      .On("MsgMouseOver", pszOver)
      .On("MsgMouseOff", "OnRMAddToDatabaseMouseOff");
}

}  // namespace

void DgFeScreensRosterAdd(DgFeLayout& L) {
  TeamGrid(L, 241, "add to a team", "OnRMAddToDatabaseTranstionIn", "OnRMAddToDatabaseMouseOver",
           "OnRMAddToDatabaseTeamListX", "OnRMAddToDatabasePlayerListX", nullptr);
}

void DgFeScreensRosterCopy(DgFeLayout& L) {
  TeamGrid(L, 243, "copy a player", "OnRMCopyFromDatabaseTranstionIn", "OnRMCopyFromDatabaseMouseOver",
           "OnRMCopyFromDatabaseTeamListX", "OnRMCopyFromDatabasePlayerListX", "OnRMCopyFromDatabasePlayerListTriangle");
}

void DgFeScreensRosterDelete(DgFeLayout& L) {
  L.Screen(242)
      .Defaults(0, 1)
      .On("MsgTransitionIn", "OnRMDeletePlayerTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(244)")
      .Frame("delete a player", "back", "delete");
  DgFePanel(L, 400, {120, 60, 400, 360}, kFePanelLight);
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 1, "created players", {120, 392, 400, 22}, kDgFontMenu, 1);
  Arrows(L, 31, 30, 452, 376, 66);
  L.EndWindow();
  L.List(ListRect(128, 320, 372, 15), {0, 40, 300}, 20, 1)
      .On("MsgXPress", "OnRMDeletePlayerX")
      .On("MsgMouseOver", "OnRMTeamListMouseOver")
      .On("MsgMouseOff", "OnRMAddToDatabaseMouseOff");
}

// ---------------------------------------------------------------------------------------
// The editor's pages

void DgFeScreensEditorPersonal(DgFeLayout& L) {
  Page(L, 197, "personal", "OnPeSetNameTransition", 1, 25);
  ColumnPanel(L, 900, 40);
  L.Window(1, kFeWholeScreen);
  NameCaption(L, 15);
  const float s = 34.0f;
  std::vector<DgFeControl*> aps;
  aps.push_back(&ChooserRow(L, 25, "face", Numbered("face", 1, 24), "face 01", "OnPeL1SetFace", "OnPeR1SetFace", RowY(0, s)));
  aps.push_back(&ChooserRow(L, 35, "style", Numbered("hair style", 1, 9), "hair style 01", "OnPeL1SetHeadHairStyle",
                            "OnPeR1SetHeadHairStyle", RowY(1, s)));
  aps.push_back(&ChooserRow(L, 40, "colour", "black hair|blonde hair|brown hair|grey hair", "black hair",
                            "OnPeL1SetHeadHairColor", "OnPeR1SetHeadHairColor", RowY(2, s)));
  aps.push_back(&ChooserRow(L, 45, "beard", "none|moustache|beard|goatee", "none", "OnPeL1SetFacialHair",
                            "OnPeR1SetFacialHair", RowY(3, s)));
  aps.push_back(&ChooserRow(L, 50, "build", Numbered("body type", 1, 11), "body type 01", "OnPeL1SetBodyType",
                            "OnPeR1SetBodyType", RowY(4, s)));
  aps.push_back(&ChooserRow(L, 55, "nation",
                            "aus|ban|can|eng|ind|ken|nam|ned|nzl|pak|saf|srl|win|zim", "aus", "OnPeL1SetNationality",
                            "OnPeR1SetNationality", RowY(5, s)));
  // The nation's flag glyph beside the chooser.
  DgFeLabel(L, 67, "", {kValueX + kValueWidth - 40, RowY(5, s) - 4, 32, 28}, kDgFontFlag, 0);
  // The bat: its chooser, and the bat itself turning below in the chosen picture.
  aps.push_back(&ChooserRow(L, 30, "bat", Numbered("bat", 1, 34), "bat 01", "OnChangeBatL1", "OnChangeBatR1", RowY(6, s)));
  // The 3D button stands in the front-end camera's space: x to the left, y up, z ahead; at
  // 200 ahead the bat is a third of the screen wide.
  L.Model(5000, "bat.dff", -53, -43, 200);
  DgFeControl& rName = DgFeButton(L, 60, "change name", {kLeft, 60, kColumnWidth, 22}).Align(1).On("MsgXPress", "OnPeChangeName");
  aps.push_back(&rName);
  Column(aps);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorManagement(DgFeLayout& L) {
  Page(L, 198, "player pages", "OnPeManagementTransitionIn", 1, 100);
  ColumnPanel(L, 900, 40);
  L.Window(1, kFeWholeScreen);
  NameCaption(L, 15);
  struct ITEM {
    int iPage;
    const char* pszText;
  };
  const ITEM asItems[] = {{197, "personal"},      {199, "roles"},       {200, "batting"},
                          {201, "batting traits"}, {202, "bowling"},     {203, "fielding"},
                          {204, "special skills"}, {205, "career"},      {206, "commentary name"}};
  std::vector<DgFeControl*> aps;
  int iId = 100;
  for (const ITEM& r : asItems) {
    const std::string sGo = "GoToScreen(" + std::to_string(r.iPage) + ")";
    aps.push_back(&DgFeButton(L, iId, r.pszText, {kLeft, RowY(static_cast<int>(aps.size()), 34.0f), kColumnWidth, 24})
                       .Align(1)
                       .Fez("MsgXPress", sGo.c_str()));
    ++iId;
  }
  // Storing the edited player: into a team's squad in place of one of its players, or
  // only into the created players.
  aps.push_back(&DgFeButton(L, 120, "add to a team", {kLeft, RowY(static_cast<int>(aps.size()), 34.0f), kColumnWidth, 24})
                     .Align(1)
                     .On("MsgXPress", "OnRmAddToDatabaseX"));
  aps.push_back(&DgFeButton(L, 121, "store player", {kLeft, RowY(static_cast<int>(aps.size()), 34.0f), kColumnWidth, 24})
                     .Align(1)
                     .On("MsgXPress", "OnRosterManagementOnAddPlayer"));
  Column(aps);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorRoles(DgFeLayout& L) {
  Page(L, 199, "roles", "OnPeSetNameTransition3", 700, 716);
  ColumnPanel(L, 900, 40);
  L.Window(700, kFeWholeScreen);
  NameCaption(L, 708);
  const float s = 36.0f;
  const std::string sFielding = "general|wicket keeper|slips|covers|outfielder|gully|close in|square leg";
  std::vector<DgFeControl*> aps;
  aps.push_back(&ChooserRow(L, 716, "order", "opener|middle order|lower order|tailender", "opener",
                            "OnPeL1CLBatPos", "OnPeR1CLBatPos", RowY(0, s)));
  aps.push_back(&ChooserRow(L, 721, "batting", "aggressive|moderate|defensive", "aggressive", "OnPeL1CLBatStyle",
                            "OnPeR1CLBatStyle", RowY(1, s)));
  aps.push_back(&ChooserRow(L, 726, "hand", "right|left", "right", "OnPeL1CLBatHand", "OnPeR1CLBatHand",
                            RowY(2, s)));
  aps.push_back(&ChooserRow(L, 736, "bowling",
                            "leg spin|off spin|slow left arm|chinaman|left med|left med fast|left fast|right med|"
                            "right med fast|right fast",
                            "leg spin", "OnPeL1CLBowlStyle", "OnPeR1CLBowlStyle", RowY(3, s)));
  aps.push_back(&ChooserRow(L, 741, "attitude", "aggressive|moderate|defensive", "aggressive", "OnPeL1CLBowlMent",
                            "OnPeR1CLBowlMent", RowY(4, s)));
  aps.push_back(&ChooserRow(L, 746, "arm", "right|left", "right", "OnPeL1CLBowlHand", "OnPeR1CLBowlHand",
                            RowY(5, s)));
  aps.push_back(&ChooserRow(L, 771, "throws", "right|left", "right", "OnPeL1CLFieldHand", "OnPeR1CLFieldHand",
                            RowY(6, s)));
  aps.push_back(&ChooserRow(L, 756, "field 1", sFielding, "general", "OnPeL1CLField1Pos", "OnPeR1CLField1Pos",
                            RowY(7, s)));
  // The second position's caption (760) is the roster entry's: "2nd position".
  aps.push_back(&ChooserRow(L, 761, "field 2", sFielding, "general", "OnPeL1CLField2Pos", "OnPeR1CLField2Pos",
                            RowY(8, s)));
  Column(aps);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorBatting(DgFeLayout& L) {
  Page(L, 200, "batting", "OnPeSetNameTransition4", 500, 511);
  ColumnPanel(L, 900, 40);
  L.Window(500, kFeWholeScreen);
  NameCaption(L, 508);
  RatingRows(L,
             {{511, "skill", "OnPeL1CLBSkill", "OnPeR1CLBSkill"},
              {516, "concentration", "OnPeL1CLBConcen", "OnPeR1CLBConcen"},
              {521, "resilience", "OnPeL1CLBResil", "OnPeR1CLBResil"},
              {526, "attack", "OnPeL1CLBAttack", "OnPeR1CLBAttack"},
              {531, "defence", "OnPeL1CLBDefence", "OnPeR1CLBDefence"},
              {536, "off side", "OnPeL1CLBOffSide", "OnPeR1CLBOffSide"},
              {541, "on side", "OnPeL1CLBOnSide", "OnPeR1CLBOnSide"},
              {546, "straight", "OnPeL1CLBStraight", "OnPeR1CLBStraight"},
              {551, "front foot", "OnPeL1CLBFFoot", "OnPeR1CLBFFoot"},
              {556, "back foot", "OnPeL1CLBBFoot", "OnPeR1CLBBFoot"},
              {561, "v spin", "OnPeL1CLBPSpin", "OnPeR1CLBPSpin"},
              {571, "v pace", "OnPeL1CLBPPace", "OnPeR1CLBPPace"},
              {576, "v swing", "OnPeL1CLBPSwing", "OnPeR1CLBPSwing"}},
             26.0f);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorTraits(DgFeLayout& L) {
  Page(L, 201, "batting traits", "OnPeSetNameTransition8", 300, 312);
  ColumnPanel(L, 900, 40);
  L.Window(300, kFeWholeScreen);
  NameCaption(L, 308);
  DgFeLabel(L, 301, "weak at", {kLeft, 380, 140, 20}, kDgFontBody, 0);
  DgFeLabel(L, 302, "likes", {kLeft + 170, 380, 140, 20}, kDgFontBody, 0);
  const std::vector<DgFeControl*> apsWeak = CheckRows(L,
                                                      {{312, "weak", "OnPeCLBt2BatWeak"},
                                                       {317, "sweep", "OnPeCLBt2BatSweep"},
                                                       {322, "focus", "OnPeCLBt2BatConcen"},
                                                       {327, "googly", "OnPeCLBt2BatGoog"},
                                                       {332, "hooking", "OnPeCLBt2BatHookA"},
                                                       {337, "yorker", "OnPeCLBt2BatYork"},
                                                       {342, "short", "OnPeCLBt2ShortBowl"},
                                                       {347, "off", "OnPeCLBt2OffOffS"},
                                                       {352, "favourite", "OnPeCLBt2FavShot"}},
                                                      kLeft + 16, 354, 22);
  const std::vector<DgFeControl*> apsShots = CheckRows(L,
                                                       {{357, "sq drive", "OnPeCLBt2SquareDrive"},
                                                        {362, "sq cut", "OnPeCLBt2SquareCut"},
                                                        {367, "cover", "OnPeCLBt2CoverDrive1"},
                                                        {372, "hit cover", "OnPeCLBt2CoverDrive2"},
                                                        {377, "straight", "OnPeCLBt2StDrive1"},
                                                        {382, "hit str", "OnPeCLBt2StDrive2"},
                                                        {387, "on drive", "OnPeCLBt2OnDrive1"},
                                                        {392, "hit on", "OnPeCLBt2OnDrive2"},
                                                        {397, "glance", "OnPeCLBt2OnLegGlance"},
                                                        {402, "hip", "OnPeCLBt2OnHipGlance"},
                                                        {407, "sweep", "OnPeCLBt2OnSweep"},
                                                        {412, "hook", "OnPeCLBt2OnHook"},
                                                        {417, "pull", "OnPeCLBt2OnPull"}},
                                                       kLeft + 186, 354, 22);
  Across(apsWeak, apsShots);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorBowling(DgFeLayout& L) {
  Page(L, 202, "bowling", "OnPeSetNameTransition6", 600, 611);
  ColumnPanel(L, 900, 36);
  L.Window(600, kFeWholeScreen);
  NameCaption(L, 608);
  // Control 605 takes the focus when the bowling style changes which rows can be chosen.
  DgFeControl& rFocus = DgFeLabel(L, 605, "ratings", {kLeft + 200, 408, kColumnWidth - 200, 24}, kDgFontBody, 2);
  // From there the pad reaches the rows: down to the first, up to the last.
  rFocus.aiNext[0] = 681;
  rFocus.aiNext[1] = 611;
  RatingRows(L,
             {{611, "special", "OnPeL1CLBoSB", "OnPeR1CLBoSB"},
              {616, "to left", "OnPeL1CLBoToLeft", "OnPeR1CLBoToLeft"},
              {621, "to right", "OnPeL1CLBoToRight", "OnPeR1CLBoToRight"},
              {626, "discipline", "OnPeL1CLBoDisc", "OnPeR1CLBoDisc"},
              {631, "accuracy", "OnPeL1CLBoAcc", "OnPeR1CLBoAcc"},
              {636, "seam", "OnPeL1CLBoSeem", "OnPeR1CLBoSeem"},
              {641, "bouncer", "OnPeL1CLBoBounce", "OnPeR1CLBoBounce"},
              {646, "slow ball", "OnPeL1CLBoSBall", "OnPeR1CLBoSBall"},
              {651, "spin", "OnPeL1CLBoSRate", "OnPeR1CLBoSRate"},
              {656, "arm ball", "OnPeL1CLBoABall", "OnPeR1CLBoABall"},
              {661, "googly", "OnPeL1CLBoGoo", "OnPeR1CLBoGoo"},
              {666, "flipper", "OnPeL1CLBoFlip", "OnPeR1CLBoFlip"},
              {671, "inswing", "OnPeL1CLBoInSwing", "OnPeR1CLBoInSwing"},
              {676, "outswing", "OnPeL1CLBoOutSwing", "OnPeR1CLBoOutSwing"},
              {681, "stamina", "OnPeL1CLBoStam", "OnPeR1CLBoStam"}},
             22.0f);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorFielding(DgFeLayout& L) {
  Page(L, 203, "fielding", "OnPeSetNameTransition7", 800, 811);
  ColumnPanel(L, 900, 40);
  L.Window(800, kFeWholeScreen);
  NameCaption(L, 808);
  std::vector<DgFeControl*> aps = RatingRows(L,
                                             {{811, "arm strength", "OnPeL1CLFiArmS", "OnPeR1CLFiArmS"},
                                              {816, "accuracy", "OnPeL1FiAccur", "OnPeR1FiAccur"},
                                              {821, "agility", "OnPeL1FiAgil", "OnPeR1FiAgil"},
                                              {826, "speed", "OnPeL1FiSpeed", "OnPeR1FiSpeed"},
                                              {831, "throwing", "OnPeL1FiThrow", "OnPeR1FiThrow"},
                                              {836, "catching", "OnPeL1FiCatch", "OnPeR1FiCatch"},
                                              {841, "temperament", "OnPeL1FiTemper", "OnPeR1FiTemper"},
                                              {846, "consistency", "OnPeL1FiConsis", "OnPeR1FiConsis"},
                                              {851, "captaincy", "OnPeL1FiCapt", "OnPeR1FiCapt"}},
                                             28.0f);
  aps.push_back(&ChooserRow(L, 856, "captain", "moderate|risk taker|safety first|intimidate|creative", "moderate",
                            "OnPeL1FiCapStyle", "OnPeR1FiCapStyle", RowY(9, 28.0f) - 4));
  aps.push_back(&ChooserRow(L, 861, "star", "no|yes", "no", "OnPeL1FiStar", "OnPeR1FiStar", RowY(10, 28.0f) - 4));
  Column(aps);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorSkills(DgFeLayout& L) {
  Page(L, 204, "special skills", "OnPeSetNameTransition8", 300, 312);
  ColumnPanel(L, 900, 40);
  L.Window(300, kFeWholeScreen);
  NameCaption(L, 308);
  const std::vector<DgFeControl*> apsBat = CheckRows(L,
                                                     {{312, "defensive", "OnPeCLSkillDefWall"},
                                                      {317, "driver", "OnPeCLSkillDriver"},
                                                      {322, "stroker", "OnPeCLSkillStroker"},
                                                      {327, "slugger", "OnPeCLSkillSlugger"},
                                                      {332, "hooker", "OnPeCLSkillDemon"},
                                                      {337, "spin", "OnPeCLSkillSkin"},
                                                      {342, "one day", "OnPeCLSkillOneDay"},
                                                      {402, "durable", "OnPeCLSkillInjuryFree"}},
                                                     kLeft + 16, 370, 24);
  const std::vector<DgFeControl*> apsOther = CheckRows(L,
                                                       {{352, "breaker", "OnPeCLSkillBreaker"},
                                                        {372, "strike", "OnPeCLSkillStrikeB"},
                                                        {362, "miser", "OnPeCLSkillMiser"},
                                                        {357, "trickster", "OnPeCLSkillTrick"},
                                                        {367, "grafter", "OnPeCLSkillWorkHorse"},
                                                        {382, "bullet", "OnPeCLSkillBullet"},
                                                        {397, "velcro", "OnPeCLSkillVelcro"},
                                                        {387, "acrobat", "OnPeCLSkillAccro"},
                                                        {392, "talisman", "OnPeCLSkillTali"}},
                                                       kLeft + 186, 370, 24);
  Across(apsBat, apsOther);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorStats(DgFeLayout& L) {
  Page(L, 205, "career", "OnPeSetNameTransition9", 400, 20);
  ColumnPanel(L, 900, 40);
  L.Window(400, kFeWholeScreen);
  NameCaption(L, 15);
  // Sixteen rows under the name: the first row's bottom edge below the name's.
  const auto Y = [](int iRow) { return kRowTop - 21.0f * static_cast<float>(iRow); };
  // The match class the figures are of, then one row a figure: its caption (id - 1) and its
  // value, which L1 lowers and R1 raises (further while the button is held).
  std::vector<DgFeControl*> aps;
  aps.push_back(&ChooserRow(L, 20, "matches", "test|odi|first class|one day", "test", "OnPeStatsTypeL1",
                            "OnPeStatsTypeR1", Y(0)));
  struct FIGURE {
    int iId;
    const char* pszCaption;
    const char* pszL1;
    const char* pszR1;
  };
  const FIGURE asFigures[] = {{31, "innings", "OnPeL1InningsBatted", "OnPeR1InningsBatted"},
                              {41, "not outs", "OnPeL1NotOuts", "OnPeR1NotOuts"},
                              {51, "runs", "OnRunsBattedL1", "OnRunsBattedR1"},
                              {61, "high score", "OnPeHighScoreL1", "OnPeHighScoreR1"},
                              {71, "average", "OnPeL1BatAvg", "OnPeR1BatAvg"},
                              {81, "hundreds", "OnPeL1100s", "OnPeR1100s"},
                              {91, "fifties", "OnPeL150s", "OnPeR150s"},
                              {101, "overs", "OnPeL1OversBowled", "OnPeR1OversBowled"},
                              {111, "runs conceded", "OnPeL1BwlRuns", "OnPeR1BwlRuns"},
                              {121, "wickets", "OnPeL1WicketsBowled", "OnPeR1WicketsBowled"},
                              {131, "bowl average", "OnPeL1BwlAvg", "OnPeR1BwlAvg"},
                              {141, "best wickets", "OnPeL1BBIDash", "OnPeR1BBIDash"},
                              {143, "best runs", "OnPeL1BBI", "OnPeR1BBI"}};
  int iRow = 1;
  for (const FIGURE& r : asFigures) {
    const float y = Y(iRow++);
    DgFeLabel(L, r.iId - 1, r.pszCaption, {kLeft, y, 206, 20}, kDgFontBody, 0);
    aps.push_back(&L.Text(r.iId, "0", {kLeft + 210, y, kColumnWidth - 216, 20})
                       .Font(kDgFontBody)
                       .Colours(0x00000000, kFeWhite)
                       .Align(2)
                       .On("MsgMouseOver", "OnMouseOverLightRM")
                       .On("MsgMouseOff", "OnMouseOffLightRM")
                       .On("MsgL1Press", r.pszL1)
                       .On("MsgLeftPress", r.pszL1)
                       .On("MsgR1Press", r.pszR1)
                       .On("MsgRightPress", r.pszR1));
  }
  // The rates worked out from the figures.
  const struct {
    int iId;
    const char* pszCaption;
  } asRates[] = {{151, "strike rate"}, {161, "economy"}};
  for (const auto& r : asRates) {
    const float y = Y(iRow++);
    DgFeLabel(L, r.iId - 1, r.pszCaption, {kLeft, y, 206, 20}, kDgFontBody, 0);
    DgFeLabel(L, r.iId, "0.00", {kLeft + 210, y, kColumnWidth - 216, 20}, kDgFontBody, 2);
  }
  Column(aps);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorSound(DgFeLayout& L) {
  Page(L, 206, "commentary name", "OnPeSetNameTransition8", 310, 313);
  ColumnPanel(L, 900, 40);
  L.Window(300, {0, 380, 640, 60});
  DgFeLabel(L, 308, "", {kLeft, 24, kColumnWidth, 24}, kDgFontMenu, 0);
  L.EndWindow();
  // The nine rows of the name list; the middle one (313) is the name chosen.
  L.Window(310, kFeWholeScreen);
  std::vector<DgFeControl*> aps;
  for (int k = 0; k < 9; ++k) {
    DgFeControl& r = DgFeLabel(L, 309 + k, "", {kLeft, 340.0f - 30.0f * k, kColumnWidth, 22}, kDgFontBody, 1);
    if (k == 4)
      aps.push_back(&r.Colours(kFePanel, kFeGold)
                         .On("MsgUpPress", "OnPeSoundUp")
                         .On("MsgDownPress", "OnPeSoundDown")
                         .On("MsgXPress", "OnPeAssignSoundX"));
  }
  Column(aps);
  L.EndWindow();
  OverPlayer(L);
}

void DgFeScreensEditorName(DgFeLayout& L) {
  L.Screen(207)
      .Defaults(0, 100)
      .On("MsgTransitionIn", "OnPeChangeNameTransitionIn")
      .On("MsgTransitionOut", "OnPeChangeNameTransitionOut")
      .Fez("MsgTrianglePress", "GoToScreen(197)")
      .Frame("player name", "back", "type");
  // The name (the handlers keep it to 13 characters) and the keys.
  DgFeNameEntry(L, {"1234567890", "abcdefghij", "klmnopqrst", "uvwxyz-.'"}, "OnPeAddName");
}
