// The driver library over the real program, started once for the whole suite: the cases
// follow each other in the order written, the first one walking the menus (press start,
// "play now", start match with no side taken) into a match between two computer sides.
#include <gtest/gtest.h>

#include "lib/femenu/femenu.h"
#include "lib/match/setup/setup.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/fedrive/fedrive_suite.h"

namespace {

// Drives the running program with short text scripts and direct driver calls, then checks what the
// result record, the recorded events and the pad state say about it. The first case brings the
// program into a match, and later ones rely on that state, such as the one that finds GS_PLAY_GAME
// still running. Scripts go through Run, which hands back the pass flag, the failing line, what
// was found there and the frames taken. The recorded handler calls, audio events and log lines
// pile up across cases, so a case that counts them forgets the old ones first. Cases that swap the
// current screen or the controllers' sides put them back before they end.
class FeDriveTest : public FeDriveSuite {
protected:
    // Hands back the whole result and drops the runner's own return value, because many cases
    // expect a script to fail and need its line, text and frame count.
    static S_FeDriveScriptResult Run(const std::string& sScript)
    {
        S_FeDriveScriptResult sResult;
        FeDriveRunScript(sScript, &sResult);
        return sResult;
    }
};

TEST_F(FeDriveTest, AScriptPlaysIntoTheMatchAndStopsAtAFailedCheck)
{
    // The last number of an until line is its limit in frames, so a menu that does not open fails
    // the script instead of hanging the suite. The wrong screen number on the next to last line is
    // deliberate: the script has to stop there, inside the match.
    S_FeDriveScriptResult s = Run("until screen 136 3000\n"
                                  "  # comments and blank lines are skipped\n"
                                  "\n"
                                  "expect audio-event 8\n"  // the front end's load
                                  "press keyboard ENTER\n"
                                  "until screen 0 60\n"
                                  "select \"play now\"\n"
                                  "press keyboard ENTER\n"
                                  "until screen 86 300\n"
                                  "press keyboard ENTER\n"
                                  "until state GS_PLAY_GAME 3000\n"
                                  // the start of the match, then its start-match action
                                  "expect log \"GAME STATE CHANGED TO : GS_PLAY_GAME\" 2\n"
                                  "until balls 1 6000\n"
                                  "expect screen 5\n"
                                  "expect state GS_PLAY_GAME\n");
    EXPECT_FALSE(s.bPassed);
    // A check that does not hold is a plain failure; bScriptError is kept for lines that cannot be
    // read or paired.
    EXPECT_FALSE(s.bScriptError);
    EXPECT_EQ(s.iLine, 14);
    EXPECT_EQ(s.sCommand, "expect screen 5");
    EXPECT_EQ(s.sFound, "screen 1 (state GS_PLAY_GAME)") << "the overlay's gameplay screen during play";
    // Stopping at a failed line leaves the program where it was, so a look taken now still sees
    // the match.
    S_FeDriveView sView;
    FeDriveLook(&sView);
    EXPECT_EQ(sView.iState, GS_PLAY_GAME);
    EXPECT_GE(sView.iBallsFinished, 1);
    EXPECT_EQ(sView.iMenuMode, 1) << "the overlay's menus run over the match";
    EXPECT_TRUE(sView.bScreen);
    EXPECT_EQ(sView.iScreen, 1);
    EXPECT_FALSE(sView.bMessageBox);
}

TEST_F(FeDriveTest, FramesAreCountedAsTheCommandsTakeThem)
{
    // Commands that set input take no frame themselves, while those that press and let go take
    // two. So typing ab1 is 3 characters of 2 frames, 6 in all, and the nested repeat is 2 passes
    // of 3 + 1 frames, 8 in all. An if whose condition does not hold costs nothing: its step 5
    // adds no frames.
    const struct {
        const char* pszScript;
        long lFrames;
    } kasCases[] = {
        {"step 5", 5},
        {"press X", 2},           // down a frame, up a frame
        {"hold START\nrelease START", 0},
        {"type \"ab1\"", 6},
        {"mouse 330 250", 0},
        {"mouse 320 240 click", 2},
        {"until balls 0 10", 0},  // holds at once
        {"step 0\nforget", 0},
        {"unplug pad\nplug pad", 0},
        {"expect msgbox none", 0},
        {"repeat 3\nstep 2\nend", 6},
        {"repeat 0\nstep 2\nend", 0},
        {"repeat 2\n  repeat 3\n    step 1\n  end\n  step 1\nend", 8},
        {"if msgbox none\nstep 2\nend\nif msgbox any\nstep 5\nend", 2},
        {"repeat 2\nif msgbox any\nstep 5\nend\nstep 1\nend", 2},
        // a play-now match belongs to no competition
        {"expect fixtures-left 0\nexpect recorded 0", 0},
    };
    for (const auto& c : kasCases) {
        // The driver's counter runs on from case to case, so the difference is compared. It must
        // agree with the script's own count, or one of the two is missing frames.
        const long lBefore = FeDriveFrameCount();
        S_FeDriveScriptResult s = Run(c.pszScript);
        EXPECT_TRUE(s.bPassed) << c.pszScript << ": " << s.sFound;
        EXPECT_EQ(s.lFrames, c.lFrames) << c.pszScript;
        EXPECT_EQ(FeDriveFrameCount() - lBefore, c.lFrames) << c.pszScript;
    }
    // The match does not enter GS_NONE, so the wait uses up its whole limit of 3 frames and then
    // fails, naming the state it found.
    S_FeDriveScriptResult s = Run("until state GS_NONE 3");
    EXPECT_FALSE(s.bPassed);
    EXPECT_EQ(s.lFrames, 3);
    EXPECT_EQ(s.sFound, "state GS_PLAY_GAME after 3 frames");
}

TEST_F(FeDriveTest, LinesThatCannotBeReadStopTheScript)
{
    // The entries cover unknown names, missing or malformed arguments and an open quote. The
    // repeat and if entries carry their own end, since an unpaired one would be refused before the
    // bad argument was reached. An empty piece for text-has is refused too, as it would be found
    // in every text.
    const struct {
        const char* pszLine;
        const char* pszWhy;
    } kasCases[] = {
        {"jump", "no command is called jump"},
        {"press keyboard TRIANGLE", "the keyboard has no key TRIANGLE"},
        {"press pad ENTER", "the pad has no button ENTER"},
        {"hold F13", "no pad button or key is called F13"},
        {"type \"a!\"", "no key types '!'"},
        {"step", "write it as: step <frames>"},
        {"expect state GS_NOWHERE", "no flow state is called GS_NOWHERE"},
        {"expect sky blue", "no condition is called sky"},
        {"expect handler OnNoSuchScreen", "no handler table has the name OnNoSuchScreen"},
        {"expect text 5 unquoted", "write it as: text <id> \"<text>\""},
        {"expect text-has 5 \"\"", "write it as: text-has <id> \"<piece>\""},
        {"until state GS_PLAY_GAME", "write it as: until <condition> <frames>"},
        {"expect log \"open", "a quote is left open"},
        {"unplug keyboard", "write it as: unplug pad"},
        {"plug", "write it as: plug pad"},
        {"expect msgbox nothing", "write it as: msgbox \"<text>\"|none|any"},
        {"repeat x\nend", "write it as: repeat <n>"},
        {"if sky blue\nend", "no condition is called sky"},
        {"expect list 0 sideways", "write it as: list <n> lines <count>|active|inactive|cursor <line>|line <k> "
                                   "greyed|selectable"},
    };
    for (const auto& c : kasCases) {
        S_FeDriveScriptResult s = Run(std::string("step 1\n") + c.pszLine + "\nstep 1");
        EXPECT_FALSE(s.bPassed) << c.pszLine;
        EXPECT_TRUE(s.bScriptError) << c.pszLine;
        EXPECT_EQ(s.iLine, 2) << c.pszLine;
        EXPECT_EQ(s.sFound, c.pszWhy) << c.pszLine;
        EXPECT_EQ(s.lFrames, 1) << c.pszLine;
    }
}

TEST_F(FeDriveTest, RepeatsAndIfsArePairedWithTheirEndsBeforeAnythingRuns)
{
    const struct {
        const char* pszScript;
        int iLine;
        const char* pszWhy;
    } kasCases[] = {
        {"step 1\nend", 2, "this end closes no repeat or if"},
        {"step 1\nrepeat 2\nstep 1", 2, "no end closes it"},
        {"repeat 2\nif msgbox none\nend\nstep 1", 1, "no end closes it"},
    };
    for (const auto& c : kasCases) {
        S_FeDriveScriptResult s = Run(c.pszScript);
        EXPECT_FALSE(s.bPassed) << c.pszScript;
        EXPECT_TRUE(s.bScriptError) << c.pszScript;
        EXPECT_EQ(s.iLine, c.iLine) << c.pszScript;
        EXPECT_EQ(s.sFound, c.pszWhy) << c.pszScript;
        // No frames, even where a good step stands before the bad line: pairing is checked over
        // the whole script first.
        EXPECT_EQ(s.lFrames, 0) << c.pszScript;
    }
    // A check that fails in a repeat names the pass.
    S_FeDriveScriptResult s = Run("repeat 3\nstep 1\nexpect log \"no such line\"\nend");
    EXPECT_FALSE(s.bPassed);
    EXPECT_FALSE(s.bScriptError);
    EXPECT_EQ(s.iLine, 3);
    // The step of pass 1 ran, then the check failed, and passes 2 and 3 were not started. The line
    // number stays that of the script text, so the pass has to be told in the message.
    EXPECT_EQ(s.lFrames, 1);
    EXPECT_NE(s.sFound.find("(repeat pass 1 of 3)"), std::string::npos) << s.sFound;
}

TEST_F(FeDriveTest, HandlersBoundByNameAreRecordedByName)
{
    // Empties the record so that the indices and counts below start from nothing. The calls are
    // made directly, with no frame in between in which the menus could add their own.
    FeDriveForget();
    // (Handlers that change nothing in a match: a fielding choice's hover with no control,
    // the debug screen's empty entry.)
    const S_FeHandlerName* psHover = FeFindHandlerByName("OnPlayNowManualFieldingMouseOver");
    // Found although written in lower case; the record below gives the table's own spelling.
    const S_FeHandlerName* psNothing = FeFindHandlerByName("onigecorvandebug");
    EXPECT_EQ(FeCallHandler(psHover->pfnHandler, nullptr), FE_HANDLED);
    EXPECT_EQ(FeCallHandler(psNothing->pfnHandler, nullptr), FE_HANDLED);
    EXPECT_EQ(FeCallHandler(psNothing->pfnHandler, nullptr), FE_HANDLED);
    // Has to stop the case on failure, since the next lines index into the list.
    ASSERT_EQ(FeDriveHandlerCalls().size(), 3u);
    EXPECT_EQ(FeDriveHandlerNames(FeDriveHandlerCalls()[0]), "OnPlayNowManualFieldingMouseOver");
    EXPECT_EQ(FeDriveHandlerNames(FeDriveHandlerCalls()[1]), "OnIgeCorvanDebug");
    EXPECT_EQ(FeDriveHandlerCallCount("OnPlayNowManualFieldingMouseOver"), 1);
    EXPECT_EQ(FeDriveHandlerCallCount("OnIgeCorvanDebug"), 2);
    EXPECT_EQ(FeDriveHandlerCallCount("OnIgeResumeGame"), 0);
    // -1 means the name is in no handler table, as opposed to 0 for a known handler that was not
    // called.
    EXPECT_EQ(FeDriveHandlerCallCount("OnNoSuchScreen"), -1);
    // A name several share counts the calls of their one function.
    FeCallHandler(FeFindHandlerByName("OnQuitEnglishCounty1Day")->pfnHandler, nullptr);
    // The record holds the function, not the name it was looked up by, so a call reached through
    // OnQuitEnglishCounty1Day counts for OnPressStartX as well.
    EXPECT_EQ(FeDriveHandlerCallCount("OnPressStartX"), 1);
    // Names sharing a function are joined with slashes. rfind with position 0 tests for a prefix,
    // which leaves the rest of the names open.
    EXPECT_EQ(FeDriveHandlerNames(FeDriveHandlerCalls()[3]).rfind("OnPressStartX/OnQuitEnglishCountyChampionship/", 0),
              0u);

    EXPECT_TRUE(Run("expect handler OnPlayNowManualFieldingMouseOver\nexpect handler oNiGeCoRvAnDeBuG 2").bPassed);
    S_FeDriveScriptResult s = Run("expect handler OnIgeResumeGame");
    EXPECT_FALSE(s.bPassed);
    // Calls are listed in order and repeated ones appear again, hence the debug handler twice.
    // Only the start is compared, because the shared function's long list of names follows.
    EXPECT_EQ(s.sFound.rfind("called 0 times; handlers called: OnPlayNowManualFieldingMouseOver, OnIgeCorvanDebug, "
                             "OnIgeCorvanDebug, ",
                             0),
              0u)
        << s.sFound;
    EXPECT_TRUE(Run("forget\nexpect handler OnPlayNowManualFieldingMouseOver 0").bPassed);
}

TEST_F(FeDriveTest, AudioEventsAndLogLinesAreRecorded)
{
    FeDriveForget();
    GameAudioEvent(42);
    GameAudioEvent(42);
    GameAudioEvent(181);  // not an event: nothing is raised
    LogPrintf("fedrive test line %d\n", 7);
    S_FeDriveScriptResult s = Run("step 1\nexpect audio-event 42 2\nexpect log \"fedrive test line 7\" 1\n"
                                  "expect audio-event 181");
    EXPECT_FALSE(s.bPassed);
    EXPECT_EQ(s.iLine, 4);
    EXPECT_EQ(s.sFound, "raised 0 times; events raised: 42, 42");
    EXPECT_EQ(FeDriveLogCount("fedrive test line 7"), 1);
    // Lines are kept without their newline. The empty test comes first because back() on an empty
    // string is undefined.
    for (const std::string& sLine : FeDriveLogLines())
        EXPECT_TRUE(sLine.empty() || sLine.back() != '\n') << sLine;
}

TEST_F(FeDriveTest, InputReachesThePadSystem)
{
    // These pointers are kept for the whole case and read again after frames, so they show the pad
    // system's current input.
    const S_Pad* pPad = PadFindByDevice(kPadDeviceJoystick);
    const S_Pad* pKeyboard = PadFindByDevice(kPadDeviceKeyboard);
    const S_Pad* pMouse = PadFindByDevice(kPadDeviceMouse);
    ASSERT_NE(pPad, nullptr);
    ASSERT_NE(pKeyboard, nullptr);
    ASSERT_NE(pMouse, nullptr);
    // Each name drives the button or key its device's map gives the function. The menus put
    // the profile's map on the pad from the start, so triangle has a button of its own and not
    // L1's, as the pad system's default gives it; the keyboard's select and start are Enter
    // and Escape. The presses go first: the earlier tests leave the pause menu with "resume
    // match" focused, and a press after a move about that menu could open a confirmation box.
    EXPECT_EQ(PadMapGet(pPad, 0), 1);
    EXPECT_EQ(PadMapGet(pPad, 4), 4);
    // A bare name may be a button or a key: X goes to the pad although the keyboard has an X key
    // too, while ESCAPE is found on the keyboard. On the keyboard, PAD_X comes from S.
    const struct {
        const char* pszHold;
        const S_Pad* pPad;
        uint32_t uBits;
    } kasButtons[] = {
        {"keyboard ENTER", pKeyboard, PAD_SELECT},
        {"keyboard S", pKeyboard, PAD_X},
        {"keyboard UP", pKeyboard, PAD_UP},
        {"ESCAPE", pKeyboard, PAD_START},
        {"X", pPad, PAD_X},
        {"pad TRIANGLE", pPad, PAD_TRIANGLE},
        {"CIRCLE", pPad, PAD_CIRCLE},
        {"SQUARE", pPad, PAD_SQUARE},
        {"START", pPad, PAD_START},
        {"SELECT", pPad, PAD_SELECT},
        {"L1", pPad, PAD_L1},
        {"R1", pPad, PAD_R1},
        {"L2", pPad, PAD_L2},
        {"R2", pPad, PAD_R2},
        {"UP", pPad, PAD_UP},
        {"pad DOWN", pPad, PAD_DOWN},
        {"LEFT", pPad, PAD_LEFT},
        {"RIGHT", pPad, PAD_RIGHT},
    };
    for (const auto& c : kasButtons) {
        const std::string sName = c.pszHold;
        // Holding only sets the device's state; the step is what lets the pad system read it.
        ASSERT_TRUE(Run("hold " + sName + "\nstep 1").bPassed) << sName;
        // Compares the whole mask, not one bit, so a name that also drove a second function would
        // fail.
        EXPECT_EQ(c.pPad->sInput.uButtons, c.uBits) << sName;
        ASSERT_TRUE(Run("release " + sName + "\nstep 1").bPassed) << sName;
        EXPECT_EQ(c.pPad->sInput.uButtons, 0u) << sName;
    }
    // The keyboard's own keys, and the characters typed.
    ASSERT_TRUE(Run("hold keyboard X\nstep 1").bPassed);
    // Looks at the raw key state, where the high bit of the byte at the key's scan code means
    // down. The button mask would not do, since PAD_X sits on S here.
    EXPECT_TRUE(pKeyboard->pucState[45] & 0x80);
    ASSERT_TRUE(Run("release keyboard X\nstep 1").bPassed);
    int iScanCode = 0;
    const struct {
        char c;
        int iScanCode;
    } kasChars[] = {{'a', 30}, {'Z', 44}, {'0', 11}, {'9', 10}, {'-', 12}, {'.', 52}, {' ', 57}, {'\'', 40}};
    for (const auto& c : kasChars) {
        ASSERT_TRUE(FeDriveKeyForChar(c.c, &iScanCode)) << c.c;
        EXPECT_EQ(iScanCode, c.iScanCode) << c.c;
        FeDriveSetKey(iScanCode, true);
        FeDriveFrame();
        // Letters come back in lower case because no shift is held: 'Z' gives key 44 and is read
        // as 'z'.
        EXPECT_EQ(PadKeyboardGetChar(), c.c >= 'A' && c.c <= 'Z' ? c.c - 'A' + 'a' : c.c) << c.c;
        // Let go for a frame, so that the next character is a new press.
        FeDriveSetKey(iScanCode, false);
        FeDriveFrame();
    }
    EXPECT_FALSE(FeDriveKeyForChar('!', &iScanCode));
    // The mouse moves by the difference from where the driver last put it.
    ASSERT_TRUE(Run("mouse 330 235\nstep 1").bPassed);
    // The frame-count case last put the mouse at 320, 240, so going to 330, 235 gives 10 across
    // and -5 down.
    EXPECT_EQ(pMouse->sInput.iMouseDX, 10);
    EXPECT_EQ(pMouse->sInput.iMouseDY, -5);
    ASSERT_TRUE(Run("step 1").bPassed);
    // A movement is reported for one frame; with no new position the next reads 0.
    EXPECT_EQ(pMouse->sInput.iMouseDX, 0);
    FeDriveMouseButtons(1);
    FeDriveFrame();
    EXPECT_EQ(pMouse->sInput.uButtons, PAD_X);
    // Released and read once more, so that no button stays down for the following cases.
    FeDriveMouseButtons(0);
    FeDriveFrame();
}

}  // namespace

// Refuses the message, an answer that can be told apart from the one for a message with no
// binding.
int DriveSpyScreenCircle(void*)
{
    return FE_REFUSED;
}

TEST_F(FeDriveTest, MessagesGoToTheCurrentScreenAndTheViewReadsIt)
{
    // A screen of the test's own made current for the while: its window, a focused
    // control and a binding of the screen.
    FeRoot* psRoot = FeGetRoot();
    // Kept so the real screen can be put back. Until then the scripts hold only expect and send
    // lines, with no step that would run the program on this makeshift screen.
    FeScreen* psKept = psRoot->mpCurrentScreen;
    FeScreen* psScreen = (FeScreen*)RwMalloc(sizeof(FeScreen));
    FeScreenInit(psScreen, 77);
    FeWindow* psWindow = (FeWindow*)RwMalloc(sizeof(FeWindow));
    FeWindowInit(psWindow);
    psWindow->iId = 12;
    psScreen->pWindows = FeListNodeAlloc();
    FeListAddItem(psScreen->pWindows, psWindow, 12);
    psScreen->pCurrentWindow = psWindow;
    const S_FeRect sRect = {0, 0, 100, 20};
    const RwRGBA sWhite = {255, 255, 255, 255};
    FeButton* psButton = FeCreateTextButton(&sRect, &sWhite, &sWhite, nullptr, 5, "Play Now");
    psWindow->pButtons = FeListNodeAlloc();
    FeButtonListAdd(psWindow->pButtons, psButton);
    // The focus is held twice, as an id in the window and as a pointer in the screen, and both
    // must name control 5.
    psWindow->usFocusedId = 5;
    psScreen->pFocusedButton = psButton;
    ImpAddImpEx(&psScreen->pImps, MsgCirclePress, DriveSpyScreenCircle);
    psRoot->mpCurrentScreen = psScreen;

    EXPECT_TRUE(Run("expect screen 77\nexpect window 12\nexpect focus 5\nexpect text 5 \"Play Now\"").bPassed);
    // A piece of the text: found anywhere in it, not found, or no such control.
    EXPECT_TRUE(Run("expect text-has 5 \"ay No\"\nexpect text-has 5 \"Play Now\"").bPassed);
    // Unlike handler names, control text is matched by case, so "play" is not found in "Play Now".
    const S_FeDriveScriptResult sLower = Run("expect text-has 5 \"play\"");
    EXPECT_FALSE(sLower.bPassed);
    EXPECT_NE(sLower.sFound.find("\"Play Now\""), std::string::npos) << sLower.sFound;
    EXPECT_EQ(Run("expect text-has 6 \"Play\"").sFound, "no control 6 on the screen");
    // Circle is bound to the refusing handler and answers 3; square has no binding on this screen
    // and answers 4.
    EXPECT_TRUE(Run("send MsgCirclePress\nexpect sent 3\nsend MsgSquarePress\nexpect sent 4").bPassed);
    S_FeDriveScriptResult s = Run("send MsgNowhere");
    EXPECT_TRUE(s.bScriptError);
    EXPECT_EQ(s.sFound, "no message is called MsgNowhere");

    // A message box over the screen: the window 333, the screen's current one while it is
    // open, its text in control 0.
    s = Run("expect msgbox \"replace the save?\"");
    EXPECT_FALSE(s.bPassed);
    EXPECT_EQ(s.sFound, "no message box");
    FeWindow* psBox = (FeWindow*)RwMalloc(sizeof(FeWindow));
    FeWindowInit(psBox);
    psBox->iId = kFeMessageWindowId;
    psBox->pButtons = FeListNodeAlloc();
    FeButtonListAdd(psBox->pButtons, FeCreateTextButton(&sRect, &sWhite, &sWhite, nullptr, 0, "replace the save?"));
    FeListAddItem(psScreen->pWindows, psBox, kFeMessageWindowId);
    EXPECT_FALSE(Run("expect msgbox \"replace the save?\"").bPassed) << "a layer of the layout, not a box";
    // The id alone does not make a message box. The same window failed this check while merely in
    // the list, and passes once it is the current one.
    psScreen->pCurrentWindow = psBox;
    EXPECT_TRUE(Run("expect msgbox \"replace the save?\"").bPassed);
    s = Run("expect msgbox \"saved\"");
    EXPECT_FALSE(s.bPassed);
    EXPECT_EQ(s.sFound, "message box \"replace the save?\"");

    // Must come before the destroy, or the root would be left pointing at a released screen.
    psRoot->mpCurrentScreen = psKept;
    FeScreenDestroy(psScreen);
}

TEST_F(FeDriveTest, TheControllersSidesAreReadFromTheMatchSetUp)
{
    // Clears the assignments first, so that controller 1, given to no side below, reads as -1.
    MatchSetupReset();
    MatchSetupAssignController(0, 0);
    // The side comes first and the controller second: this puts controller 2 on side 1.
    MatchSetupAssignController(1, 2);
    EXPECT_TRUE(Run("expect controller 0 side 0\nexpect controller 2 side 1\nexpect controller 1 side -1").bPassed);
    S_FeDriveScriptResult s = Run("expect controller 0 side 1");
    EXPECT_FALSE(s.bPassed);
    EXPECT_EQ(s.sFound, "controller 0 on side 0");
    s = Run("expect controller 4 side 0");
    // A controller number out of range counts as a badly written line, not as a check that failed.
    EXPECT_TRUE(s.bScriptError);
    EXPECT_EQ(s.sFound, "write it as: controller <n> side <s>");
    MatchSetupReset();
}
