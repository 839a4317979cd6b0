// The front end's generated data, read from the built pack: the layout files of the three
// screen sets read back through the front end's own mark-up reader, with every screen,
// window and control the game's code looks up, every handler name found in the tables and
// every picture they name in the pack; the pictures, the team badges and logos, the bats,
// the fonts and the texts; a fault in a layout description stops datagen; and datagen writes
// the same front-end bytes on every run, the ones the pack was made from.
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "engine/tool/pitexd/pitexd.h"
#include "engine/tool/png/png.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "tests/support/log_capture.h"
#include "tests/support/short_form.h"
#include "tests/support/test_paths.h"
#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/felayout.h"
#include "tools/datagen/frontend.h"

namespace {

// ---------------------------------------------------------------------------------------
// The pack

std::string FeDataPath(const std::string& sRelative, const char* pszFolder = "Frontend") {
  return std::string(PACK_DATA_ROOT) + "\\" + pszFolder + "\\" + sRelative;
}

std::string FePackBytes(const std::string& sPath) {
  S_HpfFile* psFile = hpf_open(sPath.c_str(), "rb");
  if (psFile == nullptr) return {};
  std::string s(psFile->uSize, '\0');
  s.resize(hpf_read(s.data(), 1, s.size(), psFile));
  hpf_close(psFile);
  return s;
}

std::string FeFileBytes(const std::filesystem::path& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------------------
// The layouts as the loader sees them: the tags read through the front end's mark-up reader
// and put together by the loader's nesting rules.

struct FeTag {
  std::string sName;
  std::vector<std::string> asSlots;  // all 32
  int Int(int i) const { return std::atoi(asSlots[i].c_str()); }
};

struct FeLaidWindow {
  FeTag sTag;
  std::vector<FeTag> asControls;
};

struct FeLaidScreen {
  FeTag sTag;
  std::string sFile;
  std::vector<FeLaidWindow> asWindows;
  std::vector<FeTag> asControls;  // the screen's own
  const FeLaidWindow* Window(int iId) const {
    for (const FeLaidWindow& r : asWindows)
      if (r.sTag.Int(0) == iId) return &r;
    return nullptr;
  }
};

struct FeReadState {
  std::vector<FeLaidScreen>* pasScreens;
  std::string sFile;
  bool bWindowOpen = false;
  int iStartTags = 0;
};
FeReadState* g_psFeRead = nullptr;

const char* const kapszFeLayoutTags[10] = {"Screen",       "Window",    "TextButton", "AnimButton",  "3DButton",
                                           "Slider",       "TextEntry", "ToggleButton", "ListControl", "PathButton"};

int FeReadStart(void*, const char* pszName, char (*aszSlots)[kFeMarkupSlotBytes]) {
  FeReadState& r = *g_psFeRead;
  ++r.iStartTags;
  FeTag sTag{pszName, {}};
  for (int i = 0; i < kFeMarkupSlots; ++i) sTag.asSlots.emplace_back(aszSlots[i]);
  if (sTag.sName == "Screen") {
    r.pasScreens->push_back({sTag, r.sFile, {}, {}});
    return 0;
  }
  if (r.pasScreens->empty()) {
    ADD_FAILURE() << r.sFile << ": " << pszName << " before any screen";
    return 0;
  }
  FeLaidScreen& rScreen = r.pasScreens->back();
  if (sTag.sName == "Window") {
    rScreen.asWindows.push_back({sTag, {}});
    r.bWindowOpen = true;
  } else if (r.bWindowOpen) {
    rScreen.asWindows.back().asControls.push_back(sTag);
  } else {
    rScreen.asControls.push_back(sTag);
  }
  return 0;
}

int FeReadEnd(void*, const char* pszName) {
  if (std::strcmp(pszName, "Window") == 0) g_psFeRead->bWindowOpen = false;
  return 0;
}

// The files of the three screen sets, as the front-end strings name them.
const char* const kapszFeSetBoot[] = {"boot_screen", "frame"};
const char* const kapszFeSetMenus[] = {"frame", "mainmenu", "bgmovie", "ctrlr_select", "press_start"};
const char* const kapszFeSetOptions[] = {"options", "o_display", "o_game",    "o_sound",    "up_select",
                                         "up_create", "up_delete", "up_choose", "cntrl_remap"};

// The built pack opened once per suite; the engine started on the null device (as datagen
// runs it) for every test, for the reader's memory and the picture reader.
class FrontEndLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DgEngineStart());
    ASSERT_TRUE(m_sLog.Listening());
  }
  void TearDown() override { DgEngineStop(); }
  int Logged(const char* pszText) {
    int iCount = 0;
    for (const std::string& s : m_sLog.Take()) iCount += s.find(pszText) != std::string::npos ? 1 : 0;
    return iCount;
  }
  LogCapture m_sLog;

  static void SetUpTestSuite() {
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1);
  }
  static void TearDownTestSuite() { hpf_shutdown(); }

  // Reads the files in order, in chunks of the loader's size, as one set; fails the test on
  // a file the pack lacks or a tag the reader would not know.
  std::vector<FeLaidScreen> ReadSet(const std::vector<std::string>& asFiles, const char* pszFolder = "Frontend") {
    std::vector<FeLaidScreen> asScreens;
    FeReadState sState;
    sState.pasScreens = &asScreens;
    g_psFeRead = &sState;
    char* pBuffer = FeMarkupReset();
    for (const char* psz : kapszFeLayoutTags) FeMarkupRegisterTag(psz, FeReadStart, FeReadEnd);
    for (const std::string& sFile : asFiles) {
      const std::string sText = FePackBytes(FeDataPath("rfe\\" + sFile + ".rfe", pszFolder));
      EXPECT_FALSE(sText.empty()) << sFile;
      sState.sFile = sFile;
      const int iBefore = sState.iStartTags;
      for (size_t u = 0; u < sText.size(); u += 0x20000)
        FeMarkupParse(sText.data() + u, std::min<size_t>(0x20000, sText.size() - u), 0);
      // Every start tag of the file reached a callback: no tag name the reader skips.
      int iStarts = 0;
      for (size_t u = 0; u + 1 < sText.size(); ++u) iStarts += sText[u] == '<' && sText[u + 1] != '/';
      EXPECT_EQ(sState.iStartTags - iBefore, iStarts) << sFile;
      EXPECT_FALSE(sState.bWindowOpen) << sFile << " ends inside a window";
    }
    FeMarkupShutdown(pBuffer);
    g_psFeRead = nullptr;
    return asScreens;
  }
  std::vector<FeLaidScreen> ReadAll() {
    std::vector<std::string> as;
    for (const char* psz : kapszFeSetBoot) as.push_back(psz);
    for (const char* psz : kapszFeSetMenus)
      if (std::strcmp(psz, "frame") != 0) as.push_back(psz);
    for (const char* psz : kapszFeSetOptions) as.push_back(psz);
    return ReadSet(as);
  }
};

const FeLaidScreen* FeFind(const std::vector<FeLaidScreen>& as, int iId) {
  for (const FeLaidScreen& r : as)
    if (r.sTag.Int(0) == iId) return &r;
  return nullptr;
}

const FeTag* FeControl(const std::vector<FeTag>& as, int iId) {
  for (const FeTag& r : as)
    if (r.sName != "ListControl" && r.Int(0) == iId) return &r;
  return nullptr;
}

// The first handler slot of each tag (an AnimButton has none).
int FeFirstHandlerSlot(const std::string& sTag) {
  static const std::map<std::string, int> kFirst = {
      {"Screen", 10},    {"Window", 20},   {"TextButton", 17},   {"AnimButton", 32}, {"3DButton", 9},
      {"Slider", 14},    {"TextEntry", 16}, {"ToggleButton", 17}, {"ListControl", 8}, {"PathButton", 12}};
  return kFirst.at(sTag);
}

// The 36 message names: the list-message names of ids 0 to 31, then the frame's four.
std::vector<std::string> FeMessageNames(bool bList) {
  std::vector<std::string> as;
  for (int i = 0; i < (bList ? 34 : 32); ++i) as.push_back(FeListMsgName(i));
  if (!bList)
    for (const char* psz : {"MsgSetHeader", "MsgSetFrameIcon", "MsgSetLeftFooter", "MsgSetRightFooter"}) as.push_back(psz);
  return as;
}

bool FePrefixNoCase(const std::string& sText, const std::string& sPrefix) {
  if (sText.size() < sPrefix.size()) return false;
  for (size_t i = 0; i < sPrefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(sText[i])) != std::tolower(static_cast<unsigned char>(sPrefix[i])))
      return false;
  return true;
}

// One binding of a handler slot: its message, and its handler or command.
struct FeBinding {
  std::string sMessage, sHandler, sCommand;
};

// Every binding of a tag, checked as the loader reads it: a message it knows, a handler the
// tables hold (none falls to the default function), a command the interpreter runs, and no
// empty slot before a binding (a text button or slider with its first handler slot empty
// cannot be hovered).
std::vector<FeBinding> FeBindings(const FeTag& r, const std::string& sWhere) {
  std::vector<FeBinding> as;
  const bool bList = r.sName == "ListControl";
  const std::vector<std::string> asMessages = FeMessageNames(bList);
  bool bGap = false;
  for (int i = FeFirstHandlerSlot(r.sName); i < kFeMarkupSlots; ++i) {
    const std::string& s = r.asSlots[i];
    if (s.empty()) {
      bGap = true;
      continue;
    }
    EXPECT_FALSE(bGap) << sWhere << ": slot " << i << " follows an empty handler slot";
    const bool bCommand = !bList && s.find("fez:") != std::string::npos;
    const std::string sBody = bCommand ? s.substr(4) : s;
    std::string sMessage;
    for (const std::string& m : asMessages)
      if (FePrefixNoCase(sBody, m)) sMessage = m;
    EXPECT_FALSE(sMessage.empty()) << sWhere << ": no message in \"" << s << "\"";
    if (sMessage.empty()) continue;
    FeBinding b{sMessage, "", ""};
    if (bCommand) {
      b.sCommand = sBody.substr(sMessage.size() + 1);
      bool bKnown = false;
      for (const char* psz : {"GoToScreen(", "SetHeader(", "SetLeftFooter(", "SetRightFooter(", "SetFrameIcon(",
                              "SendBtnMsg(", "ScreenGoBack(", "SendScreenMsg(", "SetFontColor(", "SetPlayerInfoPage("})
        bKnown = bKnown || b.sCommand.find(psz) != std::string::npos;
      EXPECT_TRUE(bKnown) << sWhere << ": no command in \"" << s << "\"";
    } else {
      b.sHandler = sBody.substr(sMessage.size() + 1);
      const S_FeHandlerName* ps = FeFindHandlerByName(b.sHandler.c_str());
      EXPECT_STRNE(ps->pszName, "DefaultFunction") << sWhere << ": no handler \"" << b.sHandler << "\"";
    }
    as.push_back(b);
  }
  return as;
}

bool FeBinds(const FeTag& r, const char* pszMessage, const char* pszHandler) {
  for (const FeBinding& b : FeBindings(r, "")) {
    if (b.sMessage != pszMessage) continue;
    if (pszHandler == nullptr ? !b.sCommand.empty() : b.sHandler == pszHandler) return true;
  }
  return false;
}

// Every texture a tag names, after the text buttons' pad-glyph rules.
void FeTexturesOf(const FeTag& r, std::set<std::string>* pas) {
  auto Add = [pas](const std::string& s) {
    if (!s.empty()) pas->insert(s);
  };
  if (r.sName == "Screen") {
    if (r.asSlots[1].size() == 8 && r.asSlots[1].substr(6) != "00")
      for (int i = 2; i <= 7; ++i) Add(r.asSlots[i]);
  } else if (r.sName == "Window") {
    Add(r.asSlots[14]);
  } else if (r.sName == "AnimButton") {
    for (int i = 0; i < r.Int(11); ++i) Add(r.asSlots[12 + i]);
  } else if (r.sName == "TextButton") {
    const std::string& sFont = r.asSlots[3];
    const std::string& sText = r.asSlots[10];
    std::string sTexture = r.asSlots[11];
    if (sFont == "fontbod" || sFont == "font1" || sFont == "font5") {
      if (sText == "E") sTexture = "l1_pc";
      if (sText == "F") sTexture = "r1_pc";
      if (sText == "M") sTexture = "l2_pc";
      if (sText == "N") sTexture = "r2_pc";
    }
    for (const char* psz : {"X", "TRI", "O", "SEL", "SQR"})
      if (sTexture == psz) sTexture += "_pc";
    if (sTexture == "landr") sTexture = "LR";
    Add(sTexture);
  }
}

TEST_F(FrontEndLayoutTest, EachSetReadsWholeWithItsDefaultsAndNavigableNeighbours) {
  const std::vector<std::vector<std::string>> aasSets = {
      {std::begin(kapszFeSetBoot), std::end(kapszFeSetBoot)},
      {std::begin(kapszFeSetMenus), std::end(kapszFeSetMenus)},
      {std::begin(kapszFeSetOptions), std::end(kapszFeSetOptions)}};
  const std::vector<std::set<int>> aaiScreens = {
      {139, 256}, {256, 0, 257, 136, 137, 86, 87, 1, 2, 3, 237, 246, 138, 135, 59, 100, 101, 102, 245, 60, 61, 71, 78, 69, 70, 85, 72, 68, 15, 26, 27, 28, 29, 30, 31, 38, 40, 46, 47, 208, 209, 217, 218, 247, 248, 11, 234, 89, 90, 215, 238, 91, 239, 92, 93, 94, 95, 96, 216, 231, 232, 250, 97, 39, 44, 99, 45, 12, 20, 235, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 161, 162, 163, 164, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 211, 214, 233, 107, 108, 109, 110, 236, 240, 113, 114, 115, 55, 105, 48, 106, 210, 104, 103, 194, 249, 13, 64, 65, 66, 63, 74, 84, 56, 67, 77, 62, 73, 212, 213, 49, 195}, {5, 7, 41, 42, 43, 75, 76, 140, 192, 193,
       280, 281, 282, 283, 284, 290, 291, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311}};
  for (size_t uSet = 0; uSet < aasSets.size(); ++uSet) {
    const std::vector<FeLaidScreen> asScreens = ReadSet(aasSets[uSet]);
    std::set<int> aiIds;
    for (const FeLaidScreen& rScreen : asScreens) {
      const int iId = rScreen.sTag.Int(0);
      SCOPED_TRACE(rScreen.sFile + ".rfe screen " + std::to_string(iId));
      EXPECT_TRUE(aiIds.insert(iId).second) << "twice in the set";
      // What ParseFe looks up: the default window, and the default button in it.
      const FeLaidWindow* psDefault = rScreen.Window(rScreen.sTag.Int(9));
      ASSERT_NE(psDefault, nullptr) << "DefWindow Not Found";
      EXPECT_NE(FeControl(psDefault->asControls, rScreen.sTag.Int(8)), nullptr) << "DefButton Not Found";
      // Every neighbour is a control the navigation finds: in the control's window, or the
      // screen's own.
      auto CheckNeighbours = [&rScreen](const std::vector<FeTag>& asControls) {
        for (const FeTag& r : asControls) {
          std::vector<int> aiSlots;
          if (r.sName == "TextButton") aiSlots = {12, 13, 14, 15};
          if (r.sName == "ToggleButton") aiSlots = {10, 11, 12, 13};
          if (r.sName == "AnimButton" || r.sName == "3DButton") aiSlots = {1, 2, 3, 4};
          if (r.sName == "Slider") aiSlots = {4, 5};
          if (r.sName == "PathButton") aiSlots = {5, 6, 7, 8};
          for (int i : aiSlots)
            EXPECT_TRUE(FeControl(asControls, r.Int(i)) != nullptr || FeControl(rScreen.asControls, r.Int(i)) != nullptr)
                << r.sName << " " << r.Int(0) << " has no neighbour " << r.Int(i);
        }
      };
      CheckNeighbours(rScreen.asControls);
      for (const FeLaidWindow& w : rScreen.asWindows) CheckNeighbours(w.asControls);
    }
    EXPECT_EQ(aiIds, aaiScreens[uSet]);
  }
  EXPECT_EQ(Logged("Error"), 0);
}

// The game's own loader builds each set from the pack: every file read, the start and
// frame screens found, and no line of the loader or the pack telling of a failure.
TEST_F(FrontEndLayoutTest, EachSetLoadsThroughTheScreenSetLoaderWithoutAFailureLine) {
  Rt2dOpen(nullptr);
  constexpr size_t kPoolBytes = 4u << 20;
  std::unique_ptr<uint8_t[]> pPool(new uint8_t[kPoolBytes]);
  ZarnMemSysInit(pPool.get(), kPoolBytes);
  struct SET {
    std::vector<std::string> asFiles;
    int iStart;
    std::set<int> aiScreens;
  };
  const std::vector<SET> asSets = {
      {{std::begin(kapszFeSetBoot), std::end(kapszFeSetBoot)}, 139, {139, 256}},
      {{std::begin(kapszFeSetMenus), std::end(kapszFeSetMenus)}, 0, {256, 0, 257, 136, 137, 86, 87, 1, 2, 3, 237, 246, 138, 135, 59, 100, 101, 102, 245, 60, 61, 71, 78, 69, 70, 85, 72, 68, 15, 26, 27, 28, 29, 30, 31, 38, 40, 46, 47, 208, 209, 217, 218, 247, 248, 11, 234, 89, 90, 215, 238, 91, 239, 92, 93, 94, 95, 96, 216, 231, 232, 250, 97, 39, 44, 99, 45, 12, 20, 235, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 161, 162, 163, 164, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 211, 214, 233, 107, 108, 109, 110, 236, 240, 113, 114, 115, 55, 105, 48, 106, 210, 104, 103, 194, 249, 13, 64, 65, 66, 63, 74, 84, 56, 67, 77, 62, 73, 212, 213, 49, 195}},
      {{std::begin(kapszFeSetOptions), std::end(kapszFeSetOptions)}, 5, {5, 7, 41, 42, 43, 75, 76, 140, 192, 193,
       280, 281, 282, 283, 284, 290, 291, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311}}};
  // The 3D buttons read their models through the engine's file interface: the pack's, as
  // the game installs it.
  RwFileFunctions* psFiles = RwOsGetFileInterface();
  const RwFileFunctions sSavedFiles = *psFiles;
  psFiles->pfnExists = [](const RwChar* psz) -> RwBool { return hpf_exists(psz); };
  psFiles->pfnOpen = [](const RwChar* psz, const RwChar* pszMode) -> void* { return hpf_open(psz, pszMode); };
  psFiles->pfnClose = [](void* p) { return hpf_close(static_cast<S_HpfFile*>(p)); };
  psFiles->pfnRead = [](void* pBuffer, size_t uSize, size_t uCount, void* p) {
    return hpf_read(pBuffer, uSize, uCount, static_cast<S_HpfFile*>(p));
  };
  psFiles->pfnGets = [](RwChar* pBuffer, int iMax, void* p) { return hpf_gets(pBuffer, iMax, static_cast<S_HpfFile*>(p)); };
  psFiles->pfnEof = [](void* p) { return hpf_eof(static_cast<S_HpfFile*>(p)); };
  psFiles->pfnSeek = [](void* p, long l, int i) { return hpf_seek(static_cast<S_HpfFile*>(p), l, i); };
  psFiles->pfnTell = [](void* p) { return hpf_tell(static_cast<S_HpfFile*>(p)); };
  m_sLog.Take();
  for (const SET& r : asSets) {
    std::string sNames;
    for (const std::string& s : r.asFiles) sNames += (sNames.empty() ? "" : "|") + s;
    SCOPED_TRACE(sNames);
    FeLoadRequest sRequest;
    FeSetLoadRequest(&sRequest, sNames.c_str(), (uint32_t)r.iStart, FELOAD_MAKE_CURRENT | FELOAD_FREE_OLD);
    // A set logs more lines than the log socket queues: they are taken as they come.
    int iLoaded = 0;
    const std::vector<std::string> asLines = m_sLog.TakeDuring([&] { iLoaded = FeLoadScreenSet(&sRequest); });
    EXPECT_EQ(iLoaded, (int)r.asFiles.size());
    FeRoot* psRoot = FeGetRoot();
    for (int iId : r.aiScreens) EXPECT_NE(FeFindScreen(psRoot->mpScreenList, iId), nullptr) << iId;
    EXPECT_NE(psRoot->mpCurrentScreen, nullptr);
    int iScreensLogged = 0;
    for (const std::string& s : asLines) {
      iScreensLogged += s.find("[ParseFe] : () DefWindow") != std::string::npos ? 1 : 0;
      for (const char* psz : {"Error", "Not Found", "Failed", "Unable", "no Screen"})
        EXPECT_EQ(s.find(psz), std::string::npos) << s;
    }
    EXPECT_EQ(iScreensLogged, (int)r.aiScreens.size()) << "the log was read";
  }
  *psFiles = sSavedFiles;
  FeRoot* psRoot = FeGetRoot();
  FeScreenListFree(psRoot->mpScreenList);
  FeReleaseStadiumModel();  // the location screen's ground keeps its dictionary until then
  psRoot->mpScreenList = nullptr;
  psRoot->mpCurrentScreen = nullptr;
  ZarnMemSysInit(nullptr, 0);
  Rt2dClose();
}

TEST_F(FrontEndLayoutTest, EveryBindingNamesAMessageAndAHandlerOrCommandTheGameHas) {
  const std::vector<FeLaidScreen> asScreens = ReadAll();
  std::set<int> aiScreens;
  for (const FeLaidScreen& r : asScreens) aiScreens.insert(r.sTag.Int(0));
  int iBindings = 0;
  auto Check = [&](const FeTag& r, const std::string& sWhere) {
    for (const FeBinding& b : FeBindings(r, sWhere)) {
      ++iBindings;
      // A screen a command goes to is one the sets load.
      const size_t u = b.sCommand.find("GoToScreen(");
      if (u != std::string::npos)
        EXPECT_EQ(aiScreens.count(std::atoi(b.sCommand.c_str() + u + 11)), 1u) << sWhere << ": " << b.sCommand;
    }
  };
  for (const FeLaidScreen& rScreen : asScreens) {
    const std::string sWhere = rScreen.sFile + ".rfe screen " + std::to_string(rScreen.sTag.Int(0));
    Check(rScreen.sTag, sWhere);
    for (const FeTag& r : rScreen.asControls) Check(r, sWhere + " " + r.sName + " " + r.asSlots[0]);
    for (const FeLaidWindow& w : rScreen.asWindows) {
      Check(w.sTag, sWhere + " window " + w.sTag.asSlots[0]);
      for (const FeTag& r : w.asControls) Check(r, sWhere + " window " + w.sTag.asSlots[0] + " " + r.sName + " " + r.asSlots[0]);
    }
  }
  EXPECT_GT(iBindings, 300);
}

// The files of roster management's set after the frame and the backdrop (the menus set
// holds both too), and the in-game overlay's two sets.
const char* const kapszFeSetRoster[] = {"rm_menu",        "rm_addtodatabase", "rm_basecopy",    "rm_deleteplayer",
                                        "rm01_personal",  "rm02_management",  "rm03_basic",     "rm04_batting_1",
                                        "rm05_batting_2", "rm06_bowling",     "rm07_fielding",  "rm08_skills",
                                        "rm09_stats",     "rm10_sound",       "rm_up_create"};
const char* const kapszIgSetMatch[] = {
    "pausemenu", "gameplay", "endofover2",  "endofinnings", "endofgame",  "s_scorecard2", "stats",     "matchconds2",
    "batswap",   "spidergraph", "settings", "worm",         "heartbeat",  "partnership",  "manhattan", "autoplay",
    "field_edit", "replay_pc", "savegame_pc", "wagonwheel", "bowlswap",  "startmatch",   "cointoss",  "camera",
    "lineup",    "teamlineup", "batstats",  "bowlstats",    "endofday"};
const char* const kapszIgSetPractice[] = {"practicex", "practicegame"};

// Calls every function of a tag's bindings of every screen, window and control of a set.
void FeEachBinding(const std::vector<FeLaidScreen>& asScreens,
                   const std::function<void(const FeLaidScreen&, const FeBinding&, const std::string&)>& fn) {
  for (const FeLaidScreen& rScreen : asScreens) {
    const std::string sWhere = rScreen.sFile + ".rfe screen " + std::to_string(rScreen.sTag.Int(0));
    auto Each = [&](const FeTag& r, const std::string& sAt) {
      for (const FeBinding& b : FeBindings(r, sAt)) fn(rScreen, b, sAt);
    };
    Each(rScreen.sTag, sWhere);
    for (const FeTag& r : rScreen.asControls) Each(r, sWhere + " " + r.sName + " " + r.asSlots[0]);
    for (const FeLaidWindow& w : rScreen.asWindows) {
      Each(w.sTag, sWhere + " window " + w.sTag.asSlots[0]);
      for (const FeTag& r : w.asControls) Each(r, sWhere + " window " + w.sTag.asSlots[0] + " " + r.sName + " " + r.asSlots[0]);
    }
  }
}

// The screen a command goes to, or -1.
int FeGoToScreenOf(const FeBinding& b) {
  const size_t u = b.sCommand.find("GoToScreen(");
  return u == std::string::npos ? -1 : std::atoi(b.sCommand.c_str() + u + 11);
}

// The names the placeholder files stand in for: each module's *_pending.cpp names its
// placeholders in their call notes (the handler macro, or a note of the name).
std::set<std::string> FePlaceholderNames() {
  std::set<std::string> as;
  const std::filesystem::path sLib = std::filesystem::path(TestSourceDir()) / "lib";
  int iFiles = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(sLib)) {
    const std::string sName = e.path().filename().string();
    if (!e.is_regular_file() || sName.size() < 12 || sName.compare(sName.size() - 12, 12, "_pending.cpp") != 0) continue;
    ++iFiles;
    const std::string sText = FeFileBytes(e.path());
    for (const std::string& sMark : {std::string("FE_PENDING_HANDLER("), std::string("PendingNoteCall(\"")}) {
      for (size_t u = sText.find(sMark); u != std::string::npos; u = sText.find(sMark, u + 1)) {
        const size_t uStart = u + sMark.size();
        size_t uEnd = uStart;
        while (uEnd < sText.size() && (std::isalnum(static_cast<unsigned char>(sText[uEnd])) || sText[uEnd] == '_')) ++uEnd;
        if (uEnd > uStart) as.insert(sText.substr(uStart, uEnd - uStart));
      }
    }
  }
  EXPECT_GT(iFiles, 3) << "no placeholder file found under " << sLib;
  return as;
}

// In-game handlers the overlay's layouts may bind while they are still placeholders: none
// now that the in-game menus are built. A name goes here only while its handler is being
// built, and the front end's own sets may bind no placeholder at all.
const std::set<std::string> kasFeStillPendingInGame = {};

// No layout of any loaded set binds a name the tables lack (it would fall to the default
// function), nor a placeholder, nor goes to a screen its sets do not hold.
TEST_F(FrontEndLayoutTest, NoLayoutOfAnySetBindsADeadName) {
  const std::set<std::string> asPending = FePlaceholderNames();
  struct SET {
    std::string sName;
    std::vector<FeLaidScreen> asScreens;
    bool bInGame;
  };
  std::vector<FeLaidScreen> asFrontEnd = ReadAll();
  for (FeLaidScreen& r : ReadSet({std::begin(kapszFeSetRoster), std::end(kapszFeSetRoster)})) asFrontEnd.push_back(r);
  std::vector<SET> asSets;
  asSets.push_back({"front end", asFrontEnd, false});
  asSets.push_back({"match overlay", ReadSet({std::begin(kapszIgSetMatch), std::end(kapszIgSetMatch)}, "Overlays"), true});
  asSets.push_back({"practice overlay", ReadSet({std::begin(kapszIgSetPractice), std::end(kapszIgSetPractice)}, "Overlays"), true});
  std::set<std::string> asPendingBound;
  for (const SET& rSet : asSets) {
    SCOPED_TRACE(rSet.sName);
    std::set<int> aiScreens;
    for (const FeLaidScreen& r : rSet.asScreens) aiScreens.insert(r.sTag.Int(0));
    int iBindings = 0;
    FeEachBinding(rSet.asScreens, [&](const FeLaidScreen&, const FeBinding& b, const std::string& sWhere) {
      ++iBindings;
      const int iGo = FeGoToScreenOf(b);
      if (iGo >= 0) EXPECT_EQ(aiScreens.count(iGo), 1u) << sWhere << ": " << b.sCommand;
      if (b.sHandler.empty() || asPending.count(b.sHandler) == 0) return;
      asPendingBound.insert(b.sHandler);
      EXPECT_TRUE(rSet.bInGame && kasFeStillPendingInGame.count(b.sHandler) == 1)
          << sWhere << ": \"" << b.sHandler << "\" is bound to a placeholder";
    });
    EXPECT_GT(iBindings, 20);
  }
  // The list names only placeholders still bound: a handler built leaves it.
  for (const std::string& s : kasFeStillPendingInGame)
    EXPECT_EQ(asPendingBound.count(s), 1u) << s << " is built or no longer bound: take it off the list";
}

// The screens the front end's handlers go to in code, for the handlers the layouts bind on
// the way from the main menu (a jump that depends on state lists every screen it may take).
const std::map<std::string, std::vector<int>> kaFeCodeJumps = {
    {"OnGoToPlayNow", {86}},
    {"OnGoToGameModes", {11}},
    {"OnGoToAustralianStateMain", {13}},
    {"OnGoToEnglishChampionshipSettings", {27}},
    {"OnGoToEnglish1DaySettings", {28}},
    {"OnGoToEnglishKnockoutSettings", {29}},
    {"OnGoToEnglish1DayTeamSelect", {47}},
    {"OnGoToEnglish1DayDay", {40}},
    {"OnGoToAustralianStateShieldSettings", {64}},
    {"OnGoToAustralianState1DaySettings", {65}},
    {"OnGoToRosterManagement", {197}},
    {"OnPlayCreditsMovie", {237}},
    {"OnPlayGameRules", {246}},
    {"OnOptionsToMainMenu", {0}},
    {"OnUserChooseTriangle", {5}},
    {"OnPressStartX", {0}},
    {"OnUserSelectX", {76}},
    {"OnProfileNameEntryTriangle", {75, 193}},
};

// Every menu screen of the tree is reached from the main menu through the layouts' screen
// commands and the handlers' jumps, and triangle leads back from each towards the main menu.
TEST_F(FrontEndLayoutTest, EveryMenuScreenIsReachedFromTheMainMenuAndTriangleLeadsBack) {
  std::vector<FeLaidScreen> asScreens = ReadAll();
  for (FeLaidScreen& r : ReadSet({std::begin(kapszFeSetRoster), std::end(kapszFeSetRoster)})) asScreens.push_back(r);
  std::map<int, std::set<int>> aaiNext;      // every way on
  std::map<int, std::set<int>> aaiTriangle;  // the ways back: -1 a handler's or a step back
  FeEachBinding(asScreens, [&](const FeLaidScreen& rScreen, const FeBinding& b, const std::string&) {
    const int iFrom = rScreen.sTag.Int(0);
    std::vector<int> aiTo;
    if (FeGoToScreenOf(b) >= 0) aiTo.push_back(FeGoToScreenOf(b));
    const auto it = kaFeCodeJumps.find(b.sHandler);
    if (it != kaFeCodeJumps.end()) aiTo.insert(aiTo.end(), it->second.begin(), it->second.end());
    for (int i : aiTo) aaiNext[iFrom].insert(i);
    if (b.sMessage == "MsgTrianglePress") {
      if (FeGoToScreenOf(b) >= 0)
        aaiTriangle[iFrom].insert(FeGoToScreenOf(b));
      else
        aaiTriangle[iFrom].insert(-1);
    }
  });
  std::set<int> aiReached = {0};
  std::vector<int> aiWork = {0};
  while (!aiWork.empty()) {
    const int i = aiWork.back();
    aiWork.pop_back();
    for (int iNext : aaiNext[i])
      if (aiReached.insert(iNext).second) aiWork.push_back(iNext);
  }
  // The national league's day screen and standings stand for the competitions' own screens.
  // profiles (the first start's choice, 75, comes before the main menu and has no way
  // back); options and the remap screen; play now and practice; the competitions and
  // each competition's first screen; loading; statistics with top 10s, team records and
  // partnerships; the hall of fame and challenges; roster management; credits and rules.
  const std::vector<std::pair<int, const char*>> asTree = {
      {76, "new profile's name"}, {193, "user profiles"},    {192, "delete a profile"}, {5, "options"},
      {7, "controller remap"},    {86, "play now"},          {135, "practice nets"},    {11, "game modes"},
      {15, "county menu"},        {13, "state menu"},        {234, "test series"},      {91, "world championship"},
      {233, "world series"},      {236, "international knockout"}, {20, "foreign tours"}, {12, "load game"},
      {59, "statistics"},         {60, "batting top 10"},    {61, "bowling top 10"},    {71, "fielding top 10"},
      {70, "team records"},       {78, "partnerships"},      {40, "national league day"}, {44, "league standings"},      {280, "hall of fame"},     {311, "challenges"},
      {197, "roster management"}, {237, "credits"},          {246, "rules"}};
  for (const auto& [iScreen, pszName] : asTree) {
    EXPECT_EQ(aiReached.count(iScreen), 1u) << pszName << " (" << iScreen << ") is not reached from the main menu";
    // Triangle leads back: following the screens' triangle commands ends at the main menu
    // or at a handler's or a command's step back, never in a loop.
    std::set<int> aiSeen;
    int i = iScreen;
    while (i != 0 && aiSeen.insert(i).second) {
      const std::set<int>& ai = aaiTriangle[i];
      ASSERT_FALSE(ai.empty()) << pszName << ": screen " << i << " has no triangle binding";
      if (ai.count(-1) != 0) break;
      i = *ai.begin();
    }
    EXPECT_TRUE(i == 0 || aaiTriangle[i].count(-1) != 0) << pszName << ": triangle goes round from screen " << i;
  }
}

TEST_F(FrontEndLayoutTest, TheScreensWindowsAndControlsTheCodeLooksUpAreThere) {
  const std::vector<FeLaidScreen> asScreens = ReadAll();
  // Screen, window (-1 the screen's own controls), control ids.
  struct WANT {
    int iScreen, iWindow;
    std::vector<int> aiControls;
  };
  const WANT asWanted[] = {
      {139, 0, {}},
      {256, 0, {2, 3, 4, 5, 6, 7, 8, 9}},
      {59, 0, {4, 5, 6, 15, 16}},
      {100, 100, {5, 7, 9}},
      {100, 200, {124, 126, 128, 150, 151}},
      {101, 100, {5, 6, 7, 8, 9, 10, 11, 12, 200, 201}},
      {257, 0, {}},
      {136, 0, {110}},
      {137, 0, {110}},
      {0, 0, {14, 5, 7, 15, 200, 999}},
      {0, 9, {}},
      {0, 10, {}},
      {12, 0, {4, 5, 6, 15, 16, 17, 18, 19, 10}},
      {5, 0, {2, 3, 4, 5, 6, 7}},
      {7, 0, {1, 11, 16, 21, 26, 31, 36, 43, 48}},
      {75, 0, {5, 6, 7, 8}},
      {192, 0, {5, 6, 7, 8}},
      {193, 0, {5, 6, 7, 8}},
      {76, 0, {21}},
      {86, 0, {11, 13, 15, 17, 4, 5, 200, 201, 30, 35}},
      {87, 0, {13, 23, 33, 4, 3, 12, 22, 32}},
      {1, 0, {2, 23, 200, 201, 34, 35, 36, 37, 38, 39, 8, 29, 12, 33}},
      {2, 0, {1, 69}},
      {2, 99, {}},
      {2, 599, {}},
      {102, 0, {1, 101}},
      {245, 1000, {1001, 1011, 1016, 1021, 1031, 1036, 1041, 1051, 1056}},
      {245, 2000, {2001, 2006, 2066}},
      {245, 3000, {3001, 3021, 3051}},
      {245, 4000, {4001, 4005, 4016, 4021, 4026, 4031, 4061, 4035, 4036, 4037, 4055, 4056, 4057}},
      {245, 5000, {5001, 5026, 5046}},
      {245, 6000, {6001, 6011, 6031, 6041, 6051}},
      {245, 7000, {7001, 7021, 7086}},
      {245, 10000, {10001, 10021, 10086}},
      {245, 20001, {}},
      {245, 20004, {}},
      {3, 0, {1, 20, 7, 8, 10, 50}},
      {3, 41, {}},
      {237, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {246, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {97, 0, {1, 20, 21, 22, 90}},
      {11, 0, {4, 5}},
      {234, 0, {15, 20}},
      {89, 0, {2, 23, 12, 105, 115, 16, 200, 201, 20}},
      {90, 0, {12, 5, 201, 200, 16, 15, 25, 24, 17, 30, 31}},
      {215, 0, {5, 7, 11}},
      {238, 0, {1, 2}},
  };
  for (const WANT& w : asWanted) {
    SCOPED_TRACE("screen " + std::to_string(w.iScreen) + " window " + std::to_string(w.iWindow));
    const FeLaidScreen* ps = FeFind(asScreens, w.iScreen);
    ASSERT_NE(ps, nullptr);
    const FeLaidWindow* psWindow = w.iWindow >= 0 ? ps->Window(w.iWindow) : nullptr;
    if (w.iWindow >= 0) ASSERT_NE(psWindow, nullptr);
    for (int iControl : w.aiControls)
      EXPECT_NE(FeControl(psWindow != nullptr ? psWindow->asControls : ps->asControls, iControl), nullptr) << iControl;
  }

  // The bindings the flow relies on.
  auto Window0 = [&asScreens](int iScreen) -> const std::vector<FeTag>& { return FeFind(asScreens, iScreen)->Window(0)->asControls; };
  auto AnyBinds = [](const std::vector<FeTag>& as, const char* pszMessage, const char* pszHandler) {
    for (const FeTag& r : as)
      if (FeBinds(r, pszMessage, pszHandler)) return true;
    return false;
  };
  for (int iScreen : {136, 137}) EXPECT_TRUE(FeBinds(*FeControl(Window0(iScreen), 110), "MsgXPress", "OnPressStartX"));
  const FeLaidScreen& rMain = *FeFind(asScreens, 0);
  EXPECT_TRUE(FeBinds(rMain.sTag, "MsgTransitionIn", "OnMainMenuTransitionIn"));
  EXPECT_TRUE(FeBinds(rMain.sTag, "MsgSquarePress", nullptr));
  for (const char* psz : {"OnGoToPlayNow", "OnPlayCreditsMovie", "OnPlayGameRules", "OnQuitGame"})
    EXPECT_TRUE(AnyBinds(Window0(0), "MsgXPress", psz)) << psz;
  // The practice nets go through their controller choice, whose start starts them.
  const std::vector<FeBinding> asPractice = FeBindings(*FeControl(Window0(0), 14), "");
  EXPECT_TRUE(std::any_of(asPractice.begin(), asPractice.end(), [](const FeBinding& b) {
    return b.sMessage == "MsgXPress" && b.sCommand.find("GoToScreen(135)") != std::string::npos;
  }));
  // "competitions" leads to the game modes: the test series and the county menu.
  EXPECT_TRUE(FeBinds(*FeControl(Window0(0), 2), "MsgXPress", "OnGoToGameModes"));
  EXPECT_TRUE(FeBinds(*FeControl(Window0(11), 4), "MsgXPress", nullptr));
  EXPECT_TRUE(FeBinds(*FeControl(Window0(11), 5), "MsgXPress", nullptr));
  // The test series: the number of tests with five first, the sides and controllers, the
  // start, and the screens' own handlers.
  const FeTag& rTests = *FeControl(Window0(234), 15);
  EXPECT_EQ(rTests.sName, "ToggleButton");
  EXPECT_EQ(rTests.asSlots[14], "1 match|2 matches|3 matches|4 matches|5 matches|6 matches");
  EXPECT_EQ(rTests.asSlots[15], "5 matches");
  for (int iToggle : {2, 23, 12, 105, 115}) EXPECT_EQ(FeControl(Window0(89), iToggle)->sName, "ToggleButton") << iToggle;
  EXPECT_EQ(FeControl(Window0(89), 105)->asSlots[14], "cpu|user");
  EXPECT_TRUE(AnyBinds(Window0(89), "MsgXPress", "OnTestGoToSquadSelect"));
  EXPECT_TRUE(AnyBinds(Window0(89), "MsgL1Press", "OnTestSeriesTeam1L1"));
  EXPECT_TRUE(AnyBinds(Window0(89), "MsgR1Press", "OnTestSeriesTeam2R1"));
  const std::pair<int, const char*> asEntries[] = {{89, "OnTestSeriesPlayNowTransitionIn"},
                                                   {90, "OnTestSeriesMainTransitionIn"},
                                                   {215, "OnTestSeriesWinnerTransitionIn"},
                                                   {238, "OnTestSeriesSquadSelectTransitionIn"},
                                                   {97, "OnSquadSelectTransitionIn"}};
  for (const auto& e : asEntries) EXPECT_TRUE(FeBinds(FeFind(asScreens, e.first)->sTag, "MsgTransitionIn", e.second)) << e.first;
  EXPECT_TRUE(AnyBinds(Window0(90), "MsgXPress", "OnTestSeriesPlayNextMatch"));
  EXPECT_TRUE(AnyBinds(Window0(238), "MsgXPress", "OnTestSeriesHomeTeamSquadReselect"));
  EXPECT_TRUE(AnyBinds(Window0(238), "MsgXPress", "OnTestSeriesAwayTeamSquadReselect"));
  EXPECT_EQ(FeControl(Window0(215), 5)->asSlots[11], "w_test05");
  EXPECT_TRUE(FeBinds(*FeControl(Window0(5), 5), "MsgXPress", nullptr));
  // The load screen: eight slots named as the slot handler reads them, each loading, and the
  // description it passes on; the main menu's entry (disabled in the demo) leads there.
  const int aiLoadSlots[8] = {4, 5, 6, 15, 16, 17, 18, 19};
  for (int i = 0; i < 8; ++i) {
    const FeTag& rSlot = *FeControl(Window0(12), aiLoadSlots[i]);
    EXPECT_EQ(rSlot.sName, "TextButton") << i;
    EXPECT_EQ(rSlot.asSlots[10], "slot " + std::to_string(i + 1));
    EXPECT_TRUE(FeBinds(rSlot, "MsgXPress", "OnLoadSlotX")) << i;
  }
  EXPECT_NE(FeControl(Window0(12), 10)->asSlots[10], "");
  const std::vector<FeBinding> asLoadEntry = FeBindings(*FeControl(Window0(0), 7), "");
  EXPECT_TRUE(std::any_of(asLoadEntry.begin(), asLoadEntry.end(), [](const FeBinding& b) {
    return b.sMessage == "MsgXPress" && b.sCommand.find("GoToScreen(12)") != std::string::npos;
  }));
  const FeTag& rController = *FeControl(Window0(7), 1);
  EXPECT_EQ(rController.sName, "ToggleButton");
  EXPECT_EQ(rController.asSlots[14], "controller 1") << "the front end adds the others by device count";
  for (int iId : {11, 13, 15, 17, 200, 201, 4, 5, 30, 31, 32, 35, 36, 37})
    EXPECT_NE(FeControl(Window0(138), iId), nullptr) << iId;
  EXPECT_TRUE(AnyBinds(Window0(138), "MsgXPress", "OnStartExhibitionMatch"));
  EXPECT_TRUE(AnyBinds(Window0(138), "MsgXPress", "OnToggleTmntManualFielding"));
  for (int iId : {11, 13})
    EXPECT_NE(FeControl(Window0(135), iId), nullptr) << iId;
  EXPECT_TRUE(AnyBinds(Window0(135), "MsgLeftPress", "OnPracticeControllerSelectLeft"));
  EXPECT_TRUE(AnyBinds(Window0(135), "MsgXPress", "OnStartPractice"));
  EXPECT_EQ(FeControl(Window0(76), 21)->sName, "TextButton");
  EXPECT_TRUE(AnyBinds(Window0(86), "MsgXPress", "OnStartExhibitionMatch"));
  EXPECT_TRUE(AnyBinds(Window0(86), "MsgXPress", "OnStartPractice"));
  for (int iToggle : {30, 35}) {
    const FeTag& r = *FeControl(Window0(86), iToggle);
    EXPECT_EQ(r.sName, "ToggleButton");
    EXPECT_EQ(r.asSlots[14], "manual fielding|auto fielding");
  }
  for (int iToggle : {4, 13, 23, 33}) EXPECT_EQ(FeControl(Window0(87), iToggle)->sName, "ToggleButton") << iToggle;
  EXPECT_TRUE(AnyBinds(Window0(246), "MsgUpPress", "OnGameRulesPageUp"));
  EXPECT_TRUE(AnyBinds(Window0(246), "MsgDownPress", "OnGameRulesPageDown"));
  // The line-up buttons of the teams screen, the squad and line-up screens' entries, the
  // lists that open the player pages, and the pages' turns and close.
  for (int iButton : {12, 33}) EXPECT_TRUE(FeBinds(*FeControl(Window0(1), iButton), "MsgXPress", "OnGoToChangeLineup"));
  EXPECT_TRUE(FeBinds(FeFind(asScreens, 2)->sTag, "MsgTransitionIn", "OnEnterChangeLineup"));
  EXPECT_TRUE(FeBinds(FeFind(asScreens, 102)->sTag, "MsgTransitionIn", "OnSquadTransitionIn"));
  for (int iScreen : {2, 102}) {
    SCOPED_TRACE("screen " + std::to_string(iScreen));
    EXPECT_TRUE(AnyBinds(FeFind(asScreens, iScreen)->asControls, "MsgSquarePress", "OnActivatePlayerInfo"));
  }
  for (int iPage = 0; iPage < 10; ++iPage) {
    const int w = (iPage + 1) * 1000;
    const FeTag& rTab = *FeControl(FeFind(asScreens, 245)->Window(w)->asControls, w + 1);
    EXPECT_TRUE(FeBinds(rTab, "MsgL1Press", nullptr)) << w;
    EXPECT_TRUE(FeBinds(rTab, "MsgR1Press", nullptr)) << w;
    EXPECT_TRUE(FeBinds(rTab, "MsgXPress", "OnDeactivatePlayerInfo")) << w;
  }
  // The backdrop plays the movie on all six tiles.
  const FeTag& rBackdrop = FeFind(asScreens, 257)->sTag;
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(rBackdrop.asSlots[i], "movie");
  // The menus' captions are lower case; the frame's texts come from the screens' commands.
  for (const FeLaidScreen& rScreen : asScreens) {
    for (const FeLaidWindow& w : rScreen.asWindows)
      for (const FeTag& r : w.asControls)
        if (r.sName == "TextButton" && r.asSlots[10].size() > 1)
          for (char c : r.asSlots[10]) EXPECT_FALSE(c >= 'A' && c <= 'Z') << r.asSlots[10];
    // The boot screen and the player pages' template (never current) set no frame.
    if (rScreen.sTag.Int(0) >= 256 || rScreen.sTag.Int(0) == 139 || rScreen.sTag.Int(0) == 245) continue;
    EXPECT_TRUE(FeBinds(rScreen.sTag, "MsgSetHeader", nullptr)) << rScreen.sTag.Int(0);
  }
}

// ---------------------------------------------------------------------------------------
// The pictures

class FrontEndPictureTest : public FrontEndLayoutTest {
 protected:
  void SetUp() override {
    FrontEndLayoutTest::SetUp();
    ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
  }
  // The picture of the pack read by the engine's PNG reader; its size, or {0, 0}.
  std::pair<int, int> ReadPicture(const std::string& sName) {
    const std::string sBytes = FePackBytes(FeDataPath("TEXTURES\\" + sName + ".png"));
    if (sBytes.empty()) return {0, 0};
    const std::string sFile = "fe_picture.png";
    {
      std::ofstream out(sFile, std::ios::binary);
      out.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
    }
    RwImage* pImage = RwImageRead(sFile.c_str());
    if (pImage == nullptr) return {0, 0};
    const std::pair<int, int> s = {pImage->iWidth, pImage->iHeight};
    RwImageDestroy(pImage);
    return s;
  }
};

bool FePowerOfTwo(int i) { return i > 0 && (i & (i - 1)) == 0; }

TEST_F(FrontEndPictureTest, EveryPictureTheLayoutsAndTheCodeNameReadsAtAPowerOfTwoSize) {
  std::set<std::string> asNames = {
      "cursor", "loadbar", "l_loadtitl", "l_loadrtrn", "l_team_manage", "l_legal", "l_marketing", "l_load_practice", "l_loading_pc",
      "quillary_logo", "l1_pc", "r1_pc", "l2_pc", "r2_pc", "X_pc", "TRI_pc", "O_pc", "SEL_pc", "SQR_pc", "LR",
      "gradent2", "movie"};
  for (int i = 1; i <= 4; ++i) {
    asNames.insert("controler" + std::to_string(i) + "key");
    asNames.insert("controler" + std::to_string(i) + "pc");
  }
  for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
    const CRICKETTEAM* ps = TeamGetById(iTeam);
    for (const char* psz : {ps->m_pszBadge, ps->m_pszBadgeAlt, ps->m_pszLogo, ps->m_pszLogoAlt})
      if (psz != nullptr && psz[0] != '\0') asNames.insert(psz);
  }
  const size_t uCoded = asNames.size();
  for (const FeLaidScreen& rScreen : ReadAll()) {
    FeTexturesOf(rScreen.sTag, &asNames);
    for (const FeTag& r : rScreen.asControls) FeTexturesOf(r, &asNames);
    for (const FeLaidWindow& w : rScreen.asWindows) {
      FeTexturesOf(w.sTag, &asNames);
      for (const FeTag& r : w.asControls) FeTexturesOf(r, &asNames);
    }
  }
  EXPECT_GT(asNames.size(), uCoded);
  for (const std::string& s : asNames) {
    const std::pair<int, int> sSize = ReadPicture(s);
    EXPECT_TRUE(FePowerOfTwo(sSize.first) && FePowerOfTwo(sSize.second))
        << s << " " << sSize.first << " x " << sSize.second;
  }
  EXPECT_EQ(ReadPicture("loadbar"), std::make_pair(256, 32));
}

TEST_F(FrontEndPictureTest, TheBatsAndTheirStitchingAre32BitTargaPictures) {
  std::vector<std::string> asNames = {"b_stitch"};
  for (int n = 1; n <= 34; ++n) {
    char sz[8];
    snprintf(sz, sizeof(sz), "bat%02d", n);
    asNames.push_back(sz);
  }
  for (const std::string& s : asNames) {
    const std::string sBytes = FePackBytes(std::string(PACK_DATA_ROOT) + "\\Bats\\" + s + ".tga");
    ASSERT_GE(sBytes.size(), 18u) << s;
    const auto* puc = reinterpret_cast<const uint8_t*>(sBytes.data());
    const int iWidth = puc[12] | (puc[13] << 8), iHeight = puc[14] | (puc[15] << 8);
    EXPECT_EQ(puc[2], 2) << s;  // uncompressed true colour
    EXPECT_EQ(puc[16], 32) << s;
    EXPECT_TRUE(FePowerOfTwo(iWidth) && FePowerOfTwo(iHeight)) << s;
    EXPECT_EQ(sBytes.size(), 18u + puc[0] + static_cast<size_t>(iWidth) * iHeight * 4) << s;
  }
}

// The materials of a clump's atomics, added up.
int FeMaterialsOf(RpClump* pClump) {
  int iMaterials = 0;
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic* pAtomic, void* pData) -> RpAtomic* {
        *static_cast<int*>(pData) += RpGeometryGetNumMaterials(RpAtomicGetGeometry(pAtomic));
        return pAtomic;
      },
      &iMaterials);
  return iMaterials;
}

TEST_F(FrontEndPictureTest, TheBatHasItsTwoMaterialsAndTheStadiumItsTexturesAndClump) {
  // The bat: one clump, its blade and its stitching.
  std::string sBytes = FePackBytes(FeDataPath("MODELS\\bat.dff"));
  ASSERT_FALSE(sBytes.empty());
  RwMemory sMemory = {reinterpret_cast<RwUInt8*>(sBytes.data()), static_cast<RwUInt32>(sBytes.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  ASSERT_NE(pStream, nullptr);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr));
  RpClump* pBat = RpClumpStreamRead(pStream);
  RwStreamClose(pStream, &sMemory);
  ASSERT_NE(pBat, nullptr);
  EXPECT_EQ(FeMaterialsOf(pBat), 2);
  RpClumpDestroy(pBat);

  // The stadium under the Auckland row's key: its dictionary, then a clump whose materials
  // all find their textures in it.
  sBytes = FePackBytes(FeDataPath("MODELS\\s_auckland.rws"));
  ASSERT_FALSE(sBytes.empty());
  sMemory = {reinterpret_cast<RwUInt8*>(sBytes.data()), static_cast<RwUInt32>(sBytes.size())};
  pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  ASSERT_NE(pStream, nullptr);
  RwTexDictionary* pDictionary = nullptr;
  if (RwStreamFindChunk(pStream, 0x23, nullptr, nullptr)) pDictionary = RtPITexDictionaryStreamRead(pStream);
  ASSERT_NE(pDictionary, nullptr);
  RwTexDictionarySetCurrent(pDictionary);
  RpClump* pStadium = RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr) ? RpClumpStreamRead(pStream) : nullptr;
  RwStreamClose(pStream, &sMemory);
  ASSERT_NE(pStadium, nullptr);
  EXPECT_GT(FeMaterialsOf(pStadium), 2);
  int iUntextured = 0;
  RpClumpForAllAtomics(
      pStadium,
      [](RpAtomic* pAtomic, void* pData) -> RpAtomic* {
        const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
        for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i)
          *static_cast<int*>(pData) += RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i)) == nullptr;
        return pAtomic;
      },
      &iUntextured);
  EXPECT_EQ(iUntextured, 0);
  RpClumpDestroy(pStadium);
  RwTexDictionarySetCurrent(nullptr);
  RwTexDictionaryDestroy(pDictionary);
}

// ---------------------------------------------------------------------------------------
// Fonts and texts

// The characters a font's metrics give cells to.
std::set<int> FeFontCells(const std::string& sMetrics) {
  std::istringstream in(sMetrics);
  std::string sLine;
  std::set<int> ai;
  for (int iLine = 0; std::getline(in, sLine); ++iLine)
    if (iLine >= 3 && !sLine.empty()) ai.insert(std::atoi(sLine.c_str()));
  return ai;
}

TEST_F(FrontEndLayoutTest, TheSixFontsHaveTheirPagesAndTheFlagFontEveryTeamsFlag) {
  for (const char* psz : {"fontbod", "fonttil", "fontflg", "fontmnu", "font5", "font6"}) {
    SCOPED_TRACE(psz);
    const std::string sMetrics = FePackBytes(FeDataPath(std::string("FONTS\\") + psz + ".met"));
    ASSERT_EQ(sMetrics.rfind("METRICS1\n", 0), 0u);
    EXPECT_FALSE(FePackBytes(FeDataPath(std::string("FONTS\\") + psz + ".png")).empty());
    EXPECT_FALSE(FePackBytes(FeDataPath(std::string("FONTS\\m") + psz + ".png")).empty());
    const std::set<int> aiCells = FeFontCells(sMetrics);
    for (char c : std::string("0123 abc")) EXPECT_EQ(aiCells.count(c), 1u) << c;
    if (std::strcmp(psz, "fontflg") == 0)
      for (int iTeam = 0; iTeam < kTeamCount; ++iTeam)
        EXPECT_EQ(aiCells.count(static_cast<int>(TeamGetById(iTeam)->m_uFlagGlyph)), 1u) << TeamGetById(iTeam)->m_pszName;
  }
}

TEST_F(FrontEndLayoutTest, TheTextsKeepTheirLineLimitsAndEndWithALineFeed) {
  for (const char* psz : {"credits.txt", "skill_lvl_info.txt", "soundids.txt"}) {
    SCOPED_TRACE(psz);
    const std::string s = FePackBytes(FeDataPath(psz));
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), '\n');
    EXPECT_EQ(s.find('\r'), std::string::npos);
    std::istringstream in(s);
    std::string sLine;
    int iLines = 0;
    while (std::getline(in, sLine)) {
      ++iLines;
      EXPECT_LE(sLine.size(), 255u) << sLine;
    }
    if (std::strcmp(psz, "soundids.txt") == 0) EXPECT_EQ(iLines, 224);
    if (std::strcmp(psz, "credits.txt") == 0) {
      EXPECT_NE(s.find("\n$"), std::string::npos);
      EXPECT_NE(s.find("\n#"), std::string::npos);
    }
  }
}

// ---------------------------------------------------------------------------------------
// The writer's checks and the generator's repeatability

}  // namespace

// The layout writer's handler check, here against the front end's own tables (datagen has
// a copy of their names).
bool DgFeIsHandlerName(const char* pszName) {
  return std::strcmp(FeFindHandlerByName(pszName)->pszName, "DefaultFunction") != 0;
}

namespace {

void FeBadHandlerGroup(DgFeLayout& L) {
  L.Screen(900).Defaults(0, 1);
  L.Window(0, {0, 0, 640, 480});
  L.Text(1, "go", {0, 0, 100, 20}).On("MsgXPress", "OnNoSuchHandlerAnywhere");
  L.EndWindow();
}

void FeBadNeighbourGroup(DgFeLayout& L) {
  L.Screen(901).Defaults(0, 2).Fez("MsgXPress", "GoToScreen(4444)");
  L.Window(0, {0, 0, 640, 480});
  L.Text(1, "one", {0, 0, 100, 20}).Nav(3, 0, 0, 0);
  L.EndWindow();
}

void FeGoodGroup(DgFeLayout& L) {
  L.Screen(902).Defaults(0, 1);
  L.Window(0, {0, 0, 640, 480});
  L.Text(1, "go", {0, 0, 100, 20}).On("MsgXPress", "OnGoToPlayNow");
  L.EndWindow();
}

TEST(FrontEndLayoutWriter, AFaultyDescriptionWritesNothingAndAGoodOneReadsBack) {
  namespace fs = std::filesystem;
  fs::remove_all("fe_writer");
  // A handler no table has; a missing neighbour, default button and target screen.
  EXPECT_EQ(DgWriteLayoutFiles("fe_writer", {{"bad", {FeBadHandlerGroup}}}), 0);
  EXPECT_EQ(DgWriteLayoutFiles("fe_writer", {{"bad", {FeBadNeighbourGroup}}}), 0);
  EXPECT_FALSE(fs::exists("fe_writer/Frontend/rfe/bad.rfe"));
  ASSERT_EQ(DgWriteLayoutFiles("fe_writer", {{"good", {FeGoodGroup}}}), 1);
  const std::string s = FeFileBytes("fe_writer/Frontend/rfe/good.rfe");
  EXPECT_NE(s.find("<Screen id=\"902\""), std::string::npos);
  EXPECT_NE(s.find("on=\"MsgXPress OnGoToPlayNow\""), std::string::npos);
  fs::remove_all("fe_writer");
}

// The pictures are drawn in this many shares side by side; the files of the whole run (above
// three hundred and fifty pictures, above a hundred fonts, models, texts and layouts).
constexpr int kFePictureShares = 4;
constexpr int kFePicturesAtLeast = 350;
constexpr int kFeOtherFilesAtLeast = 100;

// The files a generator run wrote under <sRun>, each held against the file of the same path
// that the build's own run of datagen wrote (the files the pack was made from); the count.
int FeSameBytesAsTheBuild(const std::string& sRun) {
  namespace fs = std::filesystem;
  const fs::path sPackRoot = fs::path(std::getenv("TV_BUILD_DIR")) / "packroot";
  int iFiles = 0;
  for (const auto& rEntry : fs::recursive_directory_iterator(sRun)) {
    if (!rEntry.is_regular_file()) continue;
    const fs::path sRelative = fs::relative(rEntry.path(), sRun);
    EXPECT_EQ(FeFileBytes(rEntry.path()) == FeFileBytes(sPackRoot / sRelative), true) << sRelative;
    ++iFiles;
  }
  return iFiles;
}

// The front end's generators run here against the build's own run of datagen: the same
// bytes. The pictures, most of the time, are drawn in shares side by side (below).
TEST(FrontEndGenerators, TwoRunsGiveTheSameBytesAsThePack) {
  namespace fs = std::filesystem;
  const char* pszBuild = std::getenv("TV_BUILD_DIR");
  const char* pszSans = std::getenv("TV_FONT_SANS");
  const char* pszBold = std::getenv("TV_FONT_SANS_BOLD");
  ASSERT_TRUE(pszBuild != nullptr && pszSans != nullptr && pszBold != nullptr);
  fs::remove_all("fe_run");
  ASSERT_TRUE(DgEngineStart());
  EXPECT_TRUE(DgGenerateFrontEndFonts("fe_run", pszSans, pszBold));
  EXPECT_TRUE(DgGenerateFrontEndModels("fe_run"));
  EXPECT_TRUE(DgGenerateFrontEndTexts("fe_run"));
  EXPECT_TRUE(DgGenerateLayouts("fe_run"));
  EXPECT_TRUE(DgGenerateBatImages("fe_run"));
  DgEngineStop();
  EXPECT_GT(FeSameBytesAsTheBuild("fe_run"), kFeOtherFilesAtLeast);
  fs::remove_all("fe_run");
}

// The pictures in shares: share k draws every kFePictureShares-th picture from the k-th,
// each the very file the whole run writes; the shares together are every picture. The short
// form (the sanitizer tree, whose build has already drawn every picture under the sanitizers)
// draws every eighth picture, a quarter of them in each share.
class FrontEndPictureShare : public ::testing::TestWithParam<int> {};

TEST_P(FrontEndPictureShare, DrawsTheSameBytesAsThePack) {
  namespace fs = std::filesystem;
  const char* pszSans = std::getenv("TV_FONT_SANS");
  const char* pszBold = std::getenv("TV_FONT_SANS_BOLD");
  ASSERT_TRUE(std::getenv("TV_BUILD_DIR") != nullptr && pszSans != nullptr && pszBold != nullptr);
  const int iThin = TestShortForm() ? 8 : 1;
  const int iEvery = kFePictureShares * iThin;
  const int iFirst = GetParam() * iThin;
  const std::string sRun = "fe_pictures" + std::to_string(GetParam());
  fs::remove_all(sRun);
  EXPECT_TRUE(DgGenerateFrontEndPictures(sRun.c_str(), pszSans, pszBold, iFirst, iEvery));
  EXPECT_GT(FeSameBytesAsTheBuild(sRun), kFePicturesAtLeast / iEvery);
  fs::remove_all(sRun);
}

INSTANTIATE_TEST_SUITE_P(Share, FrontEndPictureShare, ::testing::Range(0, kFePictureShares));

// A share that does not exist writes nothing.
TEST(FrontEndGenerators, APictureShareOutsideTheSharesIsRefused) {
  namespace fs = std::filesystem;
  const char* pszSans = std::getenv("TV_FONT_SANS");
  const char* pszBold = std::getenv("TV_FONT_SANS_BOLD");
  ASSERT_TRUE(pszSans != nullptr && pszBold != nullptr);
  fs::remove_all("fe_noshare");
  EXPECT_FALSE(DgGenerateFrontEndPictures("fe_noshare", pszSans, pszBold, 4, 4));
  EXPECT_FALSE(DgGenerateFrontEndPictures("fe_noshare", pszSans, pszBold, 0, 0));
  EXPECT_FALSE(fs::exists("fe_noshare"));
}

}  // namespace
