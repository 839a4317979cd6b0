// The menus' layout files: the description's records, the checks and the writer (see
// felayout.h). The slot of every value is the layout format's; the labels before the values
// are for the reader of the file only (the game skips everything outside the quotes).
#include "tools/datagen/felayout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "tools/datagen/datagen.h"

namespace {

// What the game's mark-up reader takes (and no more).
constexpr size_t kMaxTagBytes = 2048;   // a tag with the text that follows it
// TagText lets a value of exactly 1,023 bytes through and faults one of 1,024.
constexpr size_t kMaxValueBytes = 1023;
// Bindings take slots too, after a tag's fixed values. A window writes 20 values of its own, which
// leaves room for 12 bindings; a screen writes 10, which leaves 22.
constexpr int kMaxSlots = 32;

// The names the front end binds by: its messages, its list messages and its commands (the
// handler names are DgFeIsHandlerName's).
const char* const kapszMessages[36] = {
    "MsgDownPress",     "MsgDownRelease",     "MsgUpPress",      "MsgUpRelease",     "MsgRightPress",
    "MsgRightRelease",  "MsgLeftPress",       "MsgLeftRelease",  "MsgXPress",        "MsgXRelease",
    "MsgSquarePress",   "MsgSquareRelease",   "MsgTrianglePress", "MsgTriangleRelease", "MsgCirclePress",
    "MsgCircleRelease", "MsgL1Press",         "MsgL1Release",    "MsgR1Press",       "MsgR1Release",
    "MsgL2Press",       "MsgL2Release",       "MsgR2Press",      "MsgR2Release",     "MsgStartPress",
    "MsgStartRelease",  "MsgSelectPress",     "MsgSelectRelease", "MsgMouseOver",    "MsgMouseOff",
    "MsgTransitionIn",  "MsgTransitionOut",   "MsgSetHeader",    "MsgSetFrameIcon",  "MsgSetLeftFooter",
    "MsgSetRightFooter",
};
// Accepted on a list control in addition to the first 32 of kapszMessages; on a screen, a window
// or another control these two names are faults.
const char* const kapszListOnlyMessages[2] = {"MsgNoMessage", "MsgWindowAlias"};
// CheckBinding wants a target to be one of these names followed by its arguments in brackets. A
// name added here without a branch there has only its spelling and its brackets checked.
const char* const kapszCommands[] = {"GoToScreen",  "SetFontColor", "SetHeader",      "SetLeftFooter",
                                     "SetRightFooter", "SetFrameIcon", "SendBtnMsg",     "SendBtnMsgEcho",
                                     "ScreenGoBack", "SetPlayerInfoPage", "SendScreenMsg"};
// What may follow the first comma in a SendBtnMsg, SendBtnMsgEcho or SendScreenMsg. CheckBinding
// raises the description's text to capitals before it looks here, so entries must be in capitals.
const char* const kapszKeyWords[] = {"L1", "R1", "X", "T", "C", "S", "UP", "DOWN", "LEFT", "RIGHT", "MOUSE_OVER", "MOUSE_OFF"};

// Taking the array by reference lets the compiler count its entries, so the lists above can grow
// without a separate length to keep in step. The match is of the whole string and minds the case.
template <size_t N>
bool InList(const char* const (&apsz)[N], const std::string& s) {
  for (const char* psz : apsz)
    if (s == psz) return true;
  return false;
}

// The order of kapszMessages matters here: a list control takes the first 32, up to
// MsgTransitionOut, and not the four MsgSet... names at the end. A new message has to go on the
// proper side of that border, and both counts have to follow.
bool IsMessage(const std::string& s, bool bList) {
  for (int i = 0; i < (bList ? 32 : 36); ++i)
    if (s == kapszMessages[i]) return true;
  return bList && InList(kapszListOnlyMessages, s);
}

// ---------------------------------------------------------------------------------------
// Faults

struct FAULTS {
  int iCount = 0;
};
// Shared by the checks and the writer. DgWriteLayoutFiles sets it to zero at its start and writes
// nothing if it has risen by the end.
FAULTS g_sFaults;

// Reports and counts, but does not stop anything, so one run lists the faults of all the layouts
// together. The place printed first is the line of the description that made the item, not a line
// of the layout file.
void Fault(const DgFeSource& rSource, const char* pszFile, int iScreen, const std::string& sWhat) {
  fprintf(stderr, "%s:%d: layout %s.rfe, screen %d: %s\n", rSource.pszFile, rSource.iLine, pszFile, iScreen,
          sWhat.c_str());
  ++g_sFaults.iCount;
}

// ---------------------------------------------------------------------------------------
// Values

std::string Colour(uint32_t u) {
  char sz[16];
  snprintf(sz, sizeof(sz), "%08x", u);
  return sz;
}

// Whole numbers are written without a point and others with six significant digits: 640.0 gives
// "640", 0.5 gives "0.5" and 0.1234567 gives "0.123457".
std::string Number(float f) {
  char sz[32];
  if (f == static_cast<float>(static_cast<int>(f)))
    snprintf(sz, sizeof(sz), "%d", static_cast<int>(f));
  else
    snprintf(sz, sizeof(sz), "%.6g", static_cast<double>(f));
  return sz;
}

std::string Int(int i) { return std::to_string(i); }

// One tag being written: its labelled values, slot by slot.
struct TAG {
  std::string sName;
  std::vector<std::pair<std::string, std::string>> asSlots;

  void Put(const char* pszLabel, const std::string& sValue) { asSlots.push_back({pszLabel, sValue}); }
};

// A handler binding becomes "MsgXPress Name"; a command binding becomes "fez:MsgXPress
// GoToScreen(12)". The prefix is what tells the two apart in the file.
std::string BindingSlot(const DgFeBinding& r) {
  return r.bCommand ? "fez:" + r.sMessage + " " + r.sTarget : r.sMessage + " " + r.sTarget;
}

// ---------------------------------------------------------------------------------------
// The checks

struct CONTEXT {
  const char* pszFile;
  const DgFeScreen* psScreen;
  std::vector<std::pair<int, DgFeSource>>* pasGoTo;  // screens the commands go to, checked at the end
};

// Checks one binding from the outside in: the message name, then the handler name, or else the
// command's form and its arguments. A wrong message, or a target without a command's form, ends
// the check, since what follows would have nothing sound to go on.
void CheckBinding(const CONTEXT& c, const DgFeBinding& r, bool bList) {
  const int iScreen = c.psScreen->iId;
  if (!IsMessage(r.sMessage, bList)) {
    Fault(r.sSource, c.pszFile, iScreen, "\"" + r.sMessage + "\" is no " + (bList ? "list " : "") + "message");
    return;
  }
  if (!r.bCommand) {
    if (!DgFeIsHandlerName(r.sTarget.c_str()))
      Fault(r.sSource, c.pszFile, iScreen, "no handler is named \"" + r.sTarget + "\"");
    return;
  }
  if (bList) {
    Fault(r.sSource, c.pszFile, iScreen, "a list control binds no commands");
    return;
  }
  const std::string& s = r.sTarget;
  // The name is what stands before the first bracket. Without a bracket, substr takes the whole
  // text and the test below fails on npos first, so back() is not reached for an empty target.
  const size_t uOpen = s.find('(');
  const std::string sName = s.substr(0, uOpen);
  if (uOpen == std::string::npos || s.back() != ')' || !InList(kapszCommands, sName)) {
    Fault(r.sSource, c.pszFile, iScreen, "\"" + s + "\" is no command");
    return;
  }
  // The interpreter runs the first command name it finds anywhere in the text.
  for (const char* pszOther : kapszCommands)
    if (sName != pszOther && s.find(std::string(pszOther) + "(") != std::string::npos)
      Fault(r.sSource, c.pszFile, iScreen, "\"" + s + "\" holds a second command");
  // Drops the name, the opening bracket and the last character, which is known to be the closing
  // one. For "GoToScreen(12)" the bracket is at 10 and the size is 14, so two characters are taken
  // from position 11: "12".
  const std::string sArgs = s.substr(uOpen + 1, s.size() - uOpen - 2);
  if (sName == "GoToScreen") {
    char* pszEnd = nullptr;
    const long lId = std::strtol(sArgs.c_str(), &pszEnd, 10);
    // The number must run to the end of the text, so "12a" is a fault. Empty text needs its own
    // test, because strtol then stops at the terminator just as it does after a good number.
    if (sArgs.empty() || *pszEnd != '\0')
      Fault(r.sSource, c.pszFile, iScreen, "\"" + s + "\" names no screen");
    else
      c.pasGoTo->push_back({static_cast<int>(lId), r.sSource});
  } else if (sName == "SendBtnMsg" || sName == "SendBtnMsgEcho" || sName == "SendScreenMsg") {
    // The key is everything after the first comma, compared whole: "5,x" gives "X" and passes,
    // while "5, x" keeps its space and fails. With no comma the key is empty, which is in no list,
    // so that is a fault too. The part before the comma is not checked.
    const size_t uComma = sArgs.find(',');
    std::string sKey = uComma == std::string::npos ? "" : sArgs.substr(uComma + 1);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& ch : sKey) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (!InList(kapszKeyWords, sKey)) Fault(r.sSource, c.pszFile, iScreen, "\"" + s + "\" sends no key");
  } else if ((sName == "SetLeftFooter" || sName == "SetRightFooter") &&
             (sArgs.size() < 3 || (sArgs[0] != '0' && sArgs[0] != '1') || sArgs[1] != ',')) {
    // The shortest text that passes has three characters, such as "1,a". Both forms that
    // DgFeScreen::Frame builds, "1,text" and "0,NULL", fit this.
    Fault(r.sSource, c.pszFile, iScreen, "\"" + s + "\" wants a flag, a comma and a text");
  } else if ((sName == "SetHeader" || sName == "SetFrameIcon") && sArgs.size() > 63) {
    Fault(r.sSource, c.pszFile, iScreen, "\"" + s + "\" is longer than the interpreter keeps");
  }
}

// The control of that id where the game looks a neighbour up: the control's own window
// first, then the screen's own controls.
const DgFeControl* FindNeighbour(const DgFeScreen& rScreen, const DgFeWindow* psWindow, int iId) {
  if (psWindow != nullptr)
    for (const DgFeControl& r : psWindow->asControls)
      if (r.iId == iId && r.eKind != DGFE_LIST) return &r;
  for (const DgFeControl& r : rScreen.asControls)
    if (r.iId == iId && r.eKind != DGFE_LIST) return &r;
  return nullptr;
}

bool Binds(const DgFeControl& r, const char* pszMessage) {
  for (const DgFeBinding& b : r.asBindings)
    if (b.sMessage == pszMessage) return true;
  return false;
}

// Run once for each window and once, with a null window, for the controls that stand directly on
// the screen. The set of ids is new for each run, so two windows may use the same id but one
// window may not use it twice.
void CheckControls(const CONTEXT& c, const DgFeWindow* psWindow, const std::deque<DgFeControl>& asControls) {
  const DgFeScreen& rScreen = *c.psScreen;
  std::set<int> aiSeen;
  for (const DgFeControl& r : asControls) {
    for (const DgFeBinding& b : r.asBindings) CheckBinding(c, b, r.eKind == DGFE_LIST);
    if (r.eKind == DGFE_LIST) continue;
    if (!aiSeen.insert(r.iId).second) Fault(r.sSource, c.pszFile, rScreen.iId, "a second control " + Int(r.iId));
    // A neighbour equal to the control's own id means that the direction leads nowhere, which is
    // what Nav stores for a direction not given, so it needs no search.
    for (int k = 0; k < 4; ++k)
      if (r.aiNext[k] != r.iId && FindNeighbour(rScreen, psWindow, r.aiNext[k]) == nullptr)
        Fault(r.sSource, c.pszFile, rScreen.iId, "control " + Int(r.iId) + " has no neighbour " + Int(r.aiNext[k]));
    // An AnimButton has 12 values before its frames, so 20 frames fill the 32 slots exactly.
    // Bindings come out of the same space: two of them leave room for 18 frames, and TagText
    // faults the excess.
    if (r.eKind == DGFE_ANIM && r.asFrames.size() > 20)
      Fault(r.sSource, c.pszFile, rScreen.iId, "more than 20 frames");
  }
}

// Checks the bindings and controls first and the default window and button after them, because the
// walk over the neighbours at the end needs a control to start from. Without one it returns early,
// and the faults found so far stand.
void CheckScreen(const CONTEXT& c) {
  const DgFeScreen& rScreen = *c.psScreen;
  for (const DgFeBinding& b : rScreen.asBindings) CheckBinding(c, b, false);
  std::set<int> aiWindows;
  const DgFeWindow* psDefault = nullptr;
  for (const DgFeWindow& w : rScreen.asWindows) {
    if (!aiWindows.insert(w.iId).second) Fault(w.sSource, c.pszFile, rScreen.iId, "a second window " + Int(w.iId));
    // If two windows share the default id, which is already a fault, the first one is used for the
    // rest of the checks.
    if (w.iId == rScreen.iDefaultWindow && psDefault == nullptr) psDefault = &w;
    for (const DgFeBinding& b : w.asBindings) CheckBinding(c, b, false);
    CheckControls(c, &w, w.asControls);
  }
  CheckControls(c, nullptr, rScreen.asControls);
  if (psDefault == nullptr) {
    Fault(rScreen.sSource, c.pszFile, rScreen.iId, "no default window " + Int(rScreen.iDefaultWindow));
    return;
  }
  const DgFeControl* psStart = nullptr;
  for (const DgFeControl& r : psDefault->asControls)
    if (r.iId == rScreen.iDefaultButton && r.eKind != DGFE_LIST) psStart = &r;
  if (psStart == nullptr) {
    Fault(rScreen.sSource, c.pszFile, rScreen.iId, "no default button " + Int(rScreen.iDefaultButton) + " in window " +
                                                         Int(rScreen.iDefaultWindow));
    return;
  }
  // Every control of the default window that does something must be reachable from the
  // default button by the pad.
  std::set<const DgFeControl*> apsReached = {psStart};
  std::vector<const DgFeControl*> apsTodo = {psStart};
  while (!apsTodo.empty()) {
    const DgFeControl* ps = apsTodo.back();
    apsTodo.pop_back();
    for (int k = 0; k < 4; ++k) {
      // The search falls back on the screen's own controls, so a path may leave the window through
      // one of them and come back. Only controls of the default window are reported below.
      const DgFeControl* psNext = FindNeighbour(rScreen, psDefault, ps->aiNext[k]);
      if (psNext != nullptr && apsReached.insert(psNext).second) apsTodo.push_back(psNext);
    }
  }
  for (const DgFeControl& r : psDefault->asControls) {
    // A control counts as doing something if it binds MsgXPress or is a toggle or a slider, which
    // do so without a binding. Plain labels, lists and controls marked for the pointer only may
    // stay out of reach.
    const bool bActs = r.eKind != DGFE_LIST && !r.bPointerOnly &&
                       (Binds(r, "MsgXPress") || r.eKind == DGFE_TOGGLE || r.eKind == DGFE_SLIDER);
    if (bActs && apsReached.count(&r) == 0)
      Fault(r.sSource, c.pszFile, rScreen.iId, "control " + Int(r.iId) + " cannot be reached from the default button");
  }
}

// ---------------------------------------------------------------------------------------
// Writing

void PutBindings(TAG& rTag, const std::vector<DgFeBinding>& asBindings) {
  // Called last by each of the tag builders, since bindings vary in number and would shift any
  // fixed value put after them.
  for (const DgFeBinding& b : asBindings) rTag.Put("on", BindingSlot(b));
}

TAG ScreenTag(const DgFeScreen& r) {
  TAG t{"Screen", {}};
  t.Put("id", Int(r.iId));
  // The last two digits follow bTiles, which DgFeScreen::Tiles sets. The six tile slots are
  // written in either case so that the button and window ids keep their places.
  t.Put("colour", r.bTiles ? "ffffffff" : "ffffff00");
  for (int i = 0; i < 6; ++i) t.Put("tile", r.asTiles[i]);
  t.Put("button", Int(r.iDefaultButton));
  t.Put("window", Int(r.iDefaultWindow));
  PutBindings(t, r.asBindings);
  return t;
}

TAG WindowTag(const DgFeWindow& r) {
  TAG t{"Window", {}};
  t.Put("id", Int(r.iId));
  std::string sFill = Colour(r.auFill[0]);
  // All the fill colours share one slot, joined by bars: a window filled by Gradient gives four
  // colours of eight digits and three bars, 35 characters. The first colour is written whatever
  // iFills says.
  for (int i = 1; i < r.iFills; ++i) sFill += "|" + Colour(r.auFill[i]);
  t.Put("fill", sFill);
  t.Put("border", Colour(r.uBorder));
  t.Put("size", Number(r.fBorder));
  t.Put("kind", Int(r.iKind));
  t.Put("depth", Number(r.fDepth));
  t.Put("w", Number(r.sRect.fW));
  t.Put("h", Number(r.sRect.fH));
  t.Put("x", Number(r.sRect.fX));
  t.Put("y", Number(r.sRect.fY));
  // Nine slots of which only the fifth carries something, the texture; the empty ones hold the
  // places before the state.
  for (int i = 0; i < 9; ++i) t.Put(i == 4 ? "texture" : "text", i == 4 ? r.sTexture : "");
  t.Put("state", Int(r.iState));
  PutBindings(t, r.asBindings);
  return t;
}

// Builds the tag for a control of any kind. The order of the four directions differs between
// kinds: text and toggle buttons write up, down, right, left, the animated and 3D ones start with
// down, and the path button ends with left, right. Making them alike would swap directions in the
// game, as the labels are not read.
TAG ControlTag(const DgFeControl& r) {
  const int* n = r.aiNext;  // up, down, right, left
  TAG t{"", {}};
  switch (r.eKind) {
    case DGFE_TEXT:
    case DGFE_TOGGLE:
    case DGFE_ENTRY:
      t.sName = r.eKind == DGFE_TEXT ? "TextButton" : r.eKind == DGFE_TOGGLE ? "ToggleButton" : "TextEntry";
      t.Put("id", Int(r.iId));
      t.Put("back", Colour(r.uBack));
      t.Put("colour", Colour(r.uFore));
      t.Put("font", r.pszFont);
      t.Put("size", Int(r.iSize));
      t.Put("x", Number(r.sRect.fX));
      t.Put("y", Number(r.sRect.fY));
      t.Put("w", Number(r.sRect.fW));
      t.Put("h", Number(r.sRect.fH));
      t.Put("depth", Number(r.fDepth));
      if (r.eKind == DGFE_TEXT) {
        t.Put("text", r.sText);
        t.Put("texture", r.sTexture);
        t.Put("up", Int(n[0]));
        t.Put("down", Int(n[1]));
        t.Put("right", Int(n[2]));
        t.Put("left", Int(n[3]));
        t.Put("align", Int(r.iAlign));
      } else if (r.eKind == DGFE_TOGGLE) {
        t.Put("up", Int(n[0]));
        t.Put("down", Int(n[1]));
        t.Put("right", Int(n[2]));
        t.Put("left", Int(n[3]));
        t.Put("choices", r.sChoices);
        t.Put("initial", r.sInitial);
        t.Put("align", Int(r.iAlign));
      } else {
        t.Put("text", r.sText);
        for (int i = 0; i < 5; ++i) t.Put("unused", "");
      }
      break;
    case DGFE_ANIM:
      t.sName = "AnimButton";
      t.Put("id", Int(r.iId));
      t.Put("down", Int(n[1]));
      t.Put("up", Int(n[0]));
      t.Put("right", Int(n[2]));
      t.Put("left", Int(n[3]));
      t.Put("x", Number(r.sRect.fX));
      t.Put("y", Number(r.sRect.fY));
      t.Put("w", Number(r.sRect.fW));
      t.Put("h", Number(r.sRect.fH));
      t.Put("depth", Number(r.fDepth));
      t.Put("tint", Colour(r.uBack));
      t.Put("frames", Int(static_cast<int>(r.asFrames.size())));
      for (const std::string& s : r.asFrames) t.Put("frame", s);
      break;
    case DGFE_3D:
      t.sName = "3DButton";
      t.Put("id", Int(r.iId));
      t.Put("down", Int(n[1]));
      t.Put("up", Int(n[0]));
      t.Put("right", Int(n[2]));
      t.Put("left", Int(n[3]));
      t.Put("x", Number(r.sRect.fX));
      t.Put("y", Number(r.sRect.fY));
      t.Put("z", Number(r.fZ));
      t.Put("model", r.sText);
      break;
    case DGFE_SLIDER:
      t.sName = "Slider";
      t.Put("id", Int(r.iId));
      t.Put("value", Int(r.iValue));
      t.Put("max", Int(r.iMax));
      t.Put("min", Int(r.iMin));
      t.Put("up", Int(n[0]));
      t.Put("down", Int(n[1]));
      t.Put("x", Number(r.sRect.fX));
      t.Put("y", Number(r.sRect.fY));
      // DgFeLayout::Slider keeps the length as the rectangle's width and the thickness as its
      // height, so the height goes out first here.
      t.Put("thickness", Number(r.sRect.fH));
      t.Put("length", Number(r.sRect.fW));
      t.Put("bar", Colour(r.uBack));
      t.Put("outline", Colour(r.uFore));
      t.Put("name", r.sText);
      t.Put("direction", Int(r.iDirection));
      break;
    case DGFE_LIST: {
      t.sName = "ListControl";
      // The position is cut to whole units, so 10.9 is written as 10, while the size keeps its
      // fraction. A list has no id, neighbours or depth in its tag.
      t.Put("x", Int(static_cast<int>(r.sRect.fX)));
      t.Put("y", Int(static_cast<int>(r.sRect.fY)));
      t.Put("w", Number(r.sRect.fW));
      t.Put("h", Number(r.sRect.fH));
      t.Put("columns", Int(r.iColumns));
      t.Put("line", Int(r.iLineHeight));
      std::string sStarts;
      for (int i : r.aiColumnStarts) sStarts += (sStarts.empty() ? "" : " ") + Int(i);
      t.Put("starts", sStarts);
      t.Put("cursor", Int(r.iCursorMode));
      break;
    }
    case DGFE_PATH:
      t.sName = "PathButton";
      t.Put("id", Int(r.iId));
      t.Put("stroke", Colour(r.uBack));
      t.Put("x", Number(r.sRect.fX));
      t.Put("y", Number(r.sRect.fY));
      t.Put("depth", Number(r.fDepth));
      t.Put("up", Int(n[0]));
      t.Put("down", Int(n[1]));
      t.Put("left", Int(n[3]));
      t.Put("right", Int(n[2]));
      t.Put("sx", Number(r.fScaleX));
      t.Put("sy", Number(r.fScaleY));
      t.Put("outline", r.sText);
      break;
  }
  PutBindings(t, r.asBindings);
  return t;
}

// The tag's text (the start tag, its end tag when it has one, and the line end after it),
// after checking what the reader would cut.
std::string TagText(const CONTEXT& c, const DgFeSource& rSource, const TAG& t, const char* pszIndent, bool bEnd) {
  if (static_cast<int>(t.asSlots.size()) > kMaxSlots)
    Fault(rSource, c.pszFile, c.psScreen->iId, t.sName + " with " + Int(static_cast<int>(t.asSlots.size())) + " values");
  std::string s = std::string(pszIndent) + "<" + t.sName;
  for (const auto& rSlot : t.asSlots) {
    // Nothing is escaped in this format: a quote would end the value early and an angle bracket
    // would be taken for part of a tag, so such a value is a fault instead of being changed.
    if (rSlot.second.size() > kMaxValueBytes || rSlot.second.find_first_of("\"<>") != std::string::npos)
      Fault(rSource, c.pszFile, c.psScreen->iId, t.sName + " value \"" + rSlot.second + "\" cannot be read back");
    s += " " + rSlot.first + "=\"" + rSlot.second + "\"";
  }
  s += ">";
  if (bEnd) s += "</" + t.sName + ">";
  s += "\n";
  // The indent stands before the tag and is not counted, but the end tag and the line end are. The
  // largest length that passes is 2,047.
  if (s.size() - std::strlen(pszIndent) >= kMaxTagBytes)
    Fault(rSource, c.pszFile, c.psScreen->iId, t.sName + " takes more than the reader's 2,048 bytes");
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The description's records

DgFeControl& DgFeControl::Nav(int iUp, int iDown, int iRight, int iLeft) {
  const int ai[4] = {iUp, iDown, iRight, iLeft};
  for (int k = 0; k < 4; ++k) aiNext[k] = ai[k] > 0 ? ai[k] : iId;
  return *this;
}

DgFeControl& DgFeControl::On(const char* pszMessage, const char* pszHandler, DgFeSource sSource) {
  asBindings.push_back({pszMessage, pszHandler, false, sSource});
  return *this;
}

DgFeControl& DgFeControl::Fez(const char* pszMessage, const char* pszCommand, DgFeSource sSource) {
  asBindings.push_back({pszMessage, pszCommand, true, sSource});
  return *this;
}

// Sets the kind and the number of fills along with the colours, since WindowTag writes only as
// many colours as iFills says.
DgFeWindow& DgFeWindow::Gradient(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  iKind = 4;
  auFill[0] = a;
  auFill[1] = b;
  auFill[2] = c;
  auFill[3] = d;
  iFills = 4;
  return *this;
}

DgFeWindow& DgFeWindow::On(const char* pszMessage, const char* pszHandler, DgFeSource sSource) {
  asBindings.push_back({pszMessage, pszHandler, false, sSource});
  return *this;
}

DgFeWindow& DgFeWindow::Fez(const char* pszMessage, const char* pszCommand, DgFeSource sSource) {
  asBindings.push_back({pszMessage, pszCommand, true, sSource});
  return *this;
}

DgFeScreen& DgFeScreen::Tiles(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f) {
  const char* const apsz[6] = {a, b, c, d, e, f};
  for (int i = 0; i < 6; ++i) asTiles[i] = apsz[i] != nullptr ? apsz[i] : "";
  bTiles = true;
  return *this;
}

DgFeScreen& DgFeScreen::On(const char* pszMessage, const char* pszHandler, DgFeSource sSource) {
  asBindings.push_back({pszMessage, pszHandler, false, sSource});
  return *this;
}

DgFeScreen& DgFeScreen::Fez(const char* pszMessage, const char* pszCommand, DgFeSource sSource) {
  asBindings.push_back({pszMessage, pszCommand, true, sSource});
  return *this;
}

// Shorthand for three command bindings, which take three of the screen's slots. A null footer
// gives the form with flag 0 and the text NULL; the header has no such form and must be given. The
// strings built here last until the end of each Fez call, which has stored its own copy by then.
DgFeScreen& DgFeScreen::Frame(const char* pszHeader, const char* pszLeftFooter, const char* pszRightFooter,
                              DgFeSource sSource) {
  Fez("MsgSetHeader", (std::string("SetHeader(") + pszHeader + ")").c_str(), sSource);
  Fez("MsgSetLeftFooter",
      pszLeftFooter != nullptr ? (std::string("SetLeftFooter(1,") + pszLeftFooter + ")").c_str() : "SetLeftFooter(0,NULL)",
      sSource);
  Fez("MsgSetRightFooter",
      pszRightFooter != nullptr ? (std::string("SetRightFooter(1,") + pszRightFooter + ")").c_str()
                                : "SetRightFooter(0,NULL)",
      sSource);
  return *this;
}

DgFeScreen& DgFeLayout::Screen(int iId, DgFeSource sSource) {
  // Closes the window of the screen before; otherwise controls added next would land in that
  // window instead of on the new screen.
  psOpenWindow = nullptr;
  asScreens.emplace_back();
  DgFeScreen& r = asScreens.back();
  r.iId = iId;
  r.sSource = sSource;
  return r;
}

// Needs a screen to have been started, as it adds to the last one. The window stays open
// afterwards, and Add puts the controls that follow into it.
DgFeWindow& DgFeLayout::Window(int iId, DgFeRect sRect, DgFeSource sSource) {
  DgFeScreen& rScreen = asScreens.back();
  rScreen.asWindows.emplace_back();
  DgFeWindow& r = rScreen.asWindows.back();
  r.iId = iId;
  r.sRect = sRect;
  r.sSource = sSource;
  // Windows and the screen's own controls are kept in two lists, so asItems records the order in
  // which they were described; the writer follows it to put the tags in that order.
  rScreen.asItems.push_back({true, rScreen.asWindows.size() - 1});
  psOpenWindow = &r;
  return r;
}

DgFeControl& DgFeLayout::Add(E_DgFeKind eKind, int iId, DgFeRect sRect, DgFeSource sSource) {
  DgFeScreen& rScreen = asScreens.back();
  // A deque keeps the references handed out earlier good when another control is added at its end,
  // so a caller may go on setting up a control after adding the next.
  std::deque<DgFeControl>& rList = psOpenWindow != nullptr ? psOpenWindow->asControls : rScreen.asControls;
  rList.emplace_back();
  DgFeControl& r = rList.back();
  r.eKind = eKind;
  r.iId = iId;
  r.sRect = sRect;
  r.sSource = sSource;
  // Must follow the setting of the id, because with zeros Nav points all four directions at the
  // control itself. Callers then name only the directions that lead somewhere.
  r.Nav(0, 0, 0, 0);
  if (psOpenWindow == nullptr) rScreen.asItems.push_back({false, rScreen.asControls.size() - 1});
  return r;
}

DgFeControl& DgFeLayout::Text(int iId, const char* pszText, DgFeRect sRect, DgFeSource sSource) {
  DgFeControl& r = Add(DGFE_TEXT, iId, sRect, sSource);
  r.sText = pszText;
  return r;
}

DgFeControl& DgFeLayout::Toggle(int iId, const char* pszChoices, const char* pszInitial, DgFeRect sRect,
                                DgFeSource sSource) {
  DgFeControl& r = Add(DGFE_TOGGLE, iId, sRect, sSource);
  r.sChoices = pszChoices;
  r.sInitial = pszInitial;
  r.iAlign = 1;
  r.uBack = 0xffffff00;
  return r;
}

DgFeControl& DgFeLayout::Slider(int iId, const char* pszName, float fX, float fY, float fLength, float fThickness,
                                int iValue, int iMax, DgFeSource sSource) {
  DgFeControl& r = Add(DGFE_SLIDER, iId, {fX, fY, fLength, fThickness}, sSource);
  r.sText = pszName;
  r.iValue = iValue;
  r.iMax = iMax;
  r.uBack = 0xffffffff;
  return r;
}

DgFeControl& DgFeLayout::Entry(int iId, const char* pszText, DgFeRect sRect, DgFeSource sSource) {
  DgFeControl& r = Add(DGFE_ENTRY, iId, sRect, sSource);
  r.sText = pszText;
  return r;
}

DgFeControl& DgFeLayout::Anim(int iId, std::vector<std::string> asFrames, DgFeRect sRect, DgFeSource sSource) {
  DgFeControl& r = Add(DGFE_ANIM, iId, sRect, sSource);
  r.asFrames = std::move(asFrames);
  r.uBack = 0xffffffff;
  return r;
}

DgFeControl& DgFeLayout::Model(int iId, const char* pszModel, float fX, float fY, float fZ, DgFeSource sSource) {
  // The size is left at zero because the 3DButton tag has no slots for one; the model's name
  // travels in sText.
  DgFeControl& r = Add(DGFE_3D, iId, {fX, fY, 0.0f, 0.0f}, sSource);
  r.sText = pszModel;
  r.fZ = fZ;
  return r;
}

DgFeControl& DgFeLayout::Path(int iId, const char* pszOutline, float fX, float fY, DgFeSource sSource) {
  DgFeControl& r = Add(DGFE_PATH, iId, {fX, fY, 0.0f, 0.0f}, sSource);
  r.sText = pszOutline;
  return r;
}

DgFeControl& DgFeLayout::List(DgFeRect sRect, std::vector<int> aiColumnStarts, int iLineHeight, int iCursorMode,
                              DgFeSource sSource) {
  DgFeControl& r = Add(DGFE_LIST, 0, sRect, sSource);
  // The count is read before the vector is moved from, as the next line leaves the parameter
  // without its contents.
  r.iColumns = static_cast<int>(aiColumnStarts.size());
  r.aiColumnStarts = std::move(aiColumnStarts);
  r.iLineHeight = iLineHeight;
  r.iCursorMode = iCursorMode;
  return r;
}

// ---------------------------------------------------------------------------------------
// The files

int DgWriteLayoutFiles(const char* pszOutDir, const std::vector<DgFeLayoutFile>& asFiles, const char* pszFolder) {
  g_sFaults.iCount = 0;
  std::vector<std::pair<int, DgFeSource>> asGoTo;
  std::map<int, std::string> mScreens;  // id to the file that holds it
  std::vector<std::pair<std::string, std::string>> asTexts;
  for (const DgFeLayoutFile& rFile : asFiles) {
    DgFeLayout sLayout;
    // The groups add their screens to one layout in the order of the table, and that is the order
    // of the screens in the file.
    for (DgFeScreenGroup pfnGroup : rFile.apfnGroups) pfnGroup(sLayout);
    std::string sText = "Generated by tools/datagen (the screens are described in tools/datagen/screens).\n";
    for (const DgFeScreen& rScreen : sLayout.asScreens) {
      CONTEXT c = {rFile.pszName, &rScreen, &asGoTo};
      if (!mScreens.insert({rScreen.iId, rFile.pszName}).second)
        Fault(rScreen.sSource, rFile.pszName, rScreen.iId, "screen " + Int(rScreen.iId) + " is in " + mScreens[rScreen.iId] + ".rfe too");
      CheckScreen(c);
      sText += TagText(c, rScreen.sSource, ScreenTag(rScreen), "", false);
      for (const DgFeScreen::ITEM& rItem : rScreen.asItems) {
        if (!rItem.bWindow) {
          const DgFeControl& r = rScreen.asControls[rItem.uIndex];
          sText += TagText(c, r.sSource, ControlTag(r), "  ", true);
          continue;
        }
        const DgFeWindow& w = rScreen.asWindows[rItem.uIndex];
        sText += TagText(c, w.sSource, WindowTag(w), "  ", false);
        for (const DgFeControl& r : w.asControls) sText += TagText(c, r.sSource, ControlTag(r), "    ", true);
        sText += "  </Window>\n";
      }
      sText += "</Screen>\n";
    }
    asTexts.push_back({rFile.pszName, sText});
  }
  // Checked only now because a command may go to a screen in a file that comes later in the table.
  // Only the id and the source line were kept, so the file and screen are shown as "?" and -1.
  for (const auto& rGoTo : asGoTo)
    if (mScreens.count(rGoTo.first) == 0)
      Fault(rGoTo.second, "?", -1, "GoToScreen(" + Int(rGoTo.first) + ") names a screen no layout holds");
  if (g_sFaults.iCount != 0) {
    fprintf(stderr, "datagen: %d faults in the layouts\n", g_sFaults.iCount);
    return 0;
  }
  // Stops at the first file that cannot be written; the ones before it have been written by then.
  for (const auto& rText : asTexts)
    if (!DgWriteFile(pszOutDir, (pszFolder + rText.first + ".rfe").c_str(), rText.second.data(), rText.second.size()))
      return 0;
  return 1;
}
