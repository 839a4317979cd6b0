// The menus' layout files (".rfe") described in C++ and written by datagen.
//
// A screen group is a function that adds its screens to a DgFeLayout: screens, their
// windows and the controls in them, each with the ids, texts, neighbours and message
// bindings the game's handlers rely on. felayout.cpp joins the groups into the files that
// the front end's screen sets load (one file may hold several screens) and writes every
// value at its slot of the tag, labelled so that the file reads well. Before it writes a
// file it checks what the game cannot check without failing at run time: every handler name
// is one of the front end's tables, every message name is a message, every command is a
// command and every screen it goes to exists, every neighbour is a control of its window,
// every screen has its default window and default button, the controls that do something
// can be reached from the default button, and no tag or value is longer than the reader
// takes. A fault stops datagen with the source file and line of the description at fault.
//
// Units are the menus' 640 x 480, y up from the bottom of the screen; a control's place is
// relative to its window. Colours are 0xRRGGBBAA.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The fonts by the names the layouts give them.
constexpr const char* kDgFontBody = "fontbod";
constexpr const char* kDgFontTitle = "fonttil";
constexpr const char* kDgFontMenu = "fontmnu";
constexpr const char* kDgFontFlag = "fontflg";

// Where a description stands in its source (taken by default arguments at each call).
struct DgFeSource {
  const char* pszFile;
  int iLine;
};
#define DG_FE_SOURCE DgFeSource sSource = {__builtin_FILE(), __builtin_LINE()}

struct DgFeRect {
  float fX, fY, fW, fH;
};

// One message binding: a handler by name, or a command for the command interpreter.
struct DgFeBinding {
  std::string sMessage;
  std::string sTarget;
  bool bCommand;
  DgFeSource sSource;
};

enum E_DgFeKind : int {
  DGFE_TEXT = 0,
  DGFE_ANIM,
  DGFE_3D,
  DGFE_SLIDER,
  DGFE_ENTRY,
  DGFE_TOGGLE,
  DGFE_LIST,
  DGFE_PATH,
};

struct DgFeControl {
  E_DgFeKind eKind;
  int iId;
  DgFeRect sRect;
  std::string sText;      // the text; a slider's name; a 3D button's model; a path button's outline file
  std::string sTexture;   // a text button's texture
  std::string sChoices;   // a toggle's choices, separated by "|"
  std::string sInitial;   // a toggle's first choice
  std::vector<std::string> asFrames;  // an animated button's textures
  const char* pszFont = kDgFontMenu;
  uint32_t uBack = 0xffffff00;   // background (text, toggle, entry); bar (slider); stroke (path); tint (anim)
  uint32_t uFore = 0xffffffff;   // text colour; a slider's outline
  int iSize = 14;
  float fDepth = 0.5f;
  float fZ = 0.0f;               // a 3D button's depth
  int iAlign = 0;                // 0 left, 1 centre, 2 right
  int aiNext[4];                 // neighbours up, down, right, left (own id when none)
  int iValue = 0, iMax = 10, iMin = 0, iDirection = 0;  // slider
  float fScaleX = 1.0f, fScaleY = 1.0f;                 // path button
  int iColumns = 1, iLineHeight = 32, iCursorMode = 0;  // list control
  std::vector<int> aiColumnStarts;
  std::vector<DgFeBinding> asBindings;
  bool bPointerOnly = false;  // the pad does not focus it (it acts on it another way)
  DgFeSource sSource;

  DgFeControl& PointerOnly(void) { bPointerOnly = true; return *this; }
  DgFeControl& Font(const char* psz) { pszFont = psz; return *this; }
  DgFeControl& Colours(uint32_t uBackground, uint32_t uText) { uBack = uBackground; uFore = uText; return *this; }
  DgFeControl& Texture(const char* psz) { sTexture = psz; return *this; }
  DgFeControl& Align(int i) { iAlign = i; return *this; }
  DgFeControl& Depth(float f) { fDepth = f; return *this; }
  DgFeControl& Size(int i) { iSize = i; return *this; }
  // Neighbours; 0 or less keeps the control's own id (no neighbour that way).
  DgFeControl& Nav(int iUp, int iDown, int iRight, int iLeft);
  DgFeControl& On(const char* pszMessage, const char* pszHandler, DG_FE_SOURCE);
  DgFeControl& Fez(const char* pszMessage, const char* pszCommand, DG_FE_SOURCE);
};

struct DgFeWindow {
  int iId;
  DgFeRect sRect;
  int iKind = 2;                 // 0 flat, 2 no background, 3 textured, 4 gradient, 5 curved corners
  uint32_t auFill[4] = {0x2d4155fe, 0, 0, 0};
  int iFills = 1;
  uint32_t uBorder = 0x7d91b9fe;
  float fBorder = 0.0f;          // border width; the corner radius of kind 5
  float fDepth = 2.0f;
  int iState = 2;                // 2 shown, 3 hidden
  std::string sTexture;          // kind 3's picture
  std::deque<DgFeControl> asControls;
  std::vector<DgFeBinding> asBindings;
  DgFeSource sSource;

  DgFeWindow& Flat(uint32_t uColour) { iKind = 0; auFill[0] = uColour; iFills = 1; return *this; }
  DgFeWindow& Curved(uint32_t uColour, float fRadius) { iKind = 5; auFill[0] = uColour; iFills = 1; fBorder = fRadius; return *this; }
  DgFeWindow& Gradient(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  DgFeWindow& Textured(const char* psz, uint32_t uTint = 0xffffffff) { iKind = 3; sTexture = psz; auFill[0] = uTint; iFills = 1; return *this; }
  DgFeWindow& Border(uint32_t uColour, float fWidth) { uBorder = uColour; fBorder = fWidth; return *this; }
  DgFeWindow& Depth(float f) { fDepth = f; return *this; }
  DgFeWindow& Hidden(void) { iState = 3; return *this; }
  DgFeWindow& On(const char* pszMessage, const char* pszHandler, DG_FE_SOURCE);
  DgFeWindow& Fez(const char* pszMessage, const char* pszCommand, DG_FE_SOURCE);
};

struct DgFeScreen {
  int iId;
  bool bTiles = false;
  std::string asTiles[6];
  int iDefaultWindow = 0;
  int iDefaultButton = 0;
  // In file order: a window (its index in asWindows) or a control of the screen itself.
  struct ITEM {
    bool bWindow;
    size_t uIndex;
  };
  std::vector<ITEM> asItems;
  std::deque<DgFeWindow> asWindows;
  std::deque<DgFeControl> asControls;
  std::vector<DgFeBinding> asBindings;
  DgFeSource sSource;

  // The six background tiles (top row left to right, then the bottom row).
  DgFeScreen& Tiles(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f);
  DgFeScreen& Defaults(int iWindow, int iButton) { iDefaultWindow = iWindow; iDefaultButton = iButton; return *this; }
  DgFeScreen& On(const char* pszMessage, const char* pszHandler, DG_FE_SOURCE);
  DgFeScreen& Fez(const char* pszMessage, const char* pszCommand, DG_FE_SOURCE);
  // The frame's texts: "fez:" bindings of the header and the two footers (a footer given as
  // nullptr is hidden).
  DgFeScreen& Frame(const char* pszHeader, const char* pszLeftFooter, const char* pszRightFooter, DG_FE_SOURCE);
};

// The screens of one group, in order. Controls join the window opened last until it is
// closed, and the screen itself after that (or before any window).
struct DgFeLayout {
  std::deque<DgFeScreen> asScreens;
  DgFeWindow* psOpenWindow = nullptr;

  DgFeScreen& Screen(int iId, DG_FE_SOURCE);
  DgFeWindow& Window(int iId, DgFeRect sRect, DG_FE_SOURCE);
  void EndWindow(void) { psOpenWindow = nullptr; }
  DgFeControl& Text(int iId, const char* pszText, DgFeRect sRect, DG_FE_SOURCE);
  DgFeControl& Toggle(int iId, const char* pszChoices, const char* pszInitial, DgFeRect sRect, DG_FE_SOURCE);
  // A bar of fLength by fThickness at (x, y) showing iValue of iMax.
  DgFeControl& Slider(int iId, const char* pszName, float fX, float fY, float fLength, float fThickness, int iValue,
                      int iMax, DG_FE_SOURCE);
  DgFeControl& Entry(int iId, const char* pszText, DgFeRect sRect, DG_FE_SOURCE);
  DgFeControl& Anim(int iId, std::vector<std::string> asFrames, DgFeRect sRect, DG_FE_SOURCE);
  DgFeControl& Model(int iId, const char* pszModel, float fX, float fY, float fZ, DG_FE_SOURCE);
  DgFeControl& Path(int iId, const char* pszOutline, float fX, float fY, DG_FE_SOURCE);
  // A list control; bind its messages with On (the list form: a list message name, one
  // separator and a handler).
  DgFeControl& List(DgFeRect sRect, std::vector<int> aiColumnStarts, int iLineHeight, int iCursorMode, DG_FE_SOURCE);

 private:
  DgFeControl& Add(E_DgFeKind eKind, int iId, DgFeRect sRect, DgFeSource sSource);
};

// A screen group and the layout files: each file is the groups it holds, in order.
typedef void (*DgFeScreenGroup)(DgFeLayout& rLayout);
struct DgFeLayoutFile {
  const char* pszName;  // Frontend/rfe/<name>.rfe
  std::vector<DgFeScreenGroup> apfnGroups;
};

// Whether a handler table of the front end or of the in-game menus has the name (datagen's
// own copy of the tables' names is read from their sources when the build is configured:
// fehandlers.cpp).
bool DgFeIsHandlerName(const char* pszName);

// Builds, checks and writes the files into the pack folder given (the front end's, or the
// in-game overlay's "Overlays/rfe/"); 1, or 0 after printing every fault found.
int DgWriteLayoutFiles(const char* pszOutDir, const std::vector<DgFeLayoutFile>& asFiles,
                       const char* pszFolder = "Frontend/rfe/");
