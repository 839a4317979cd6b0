// The driver's program start, input, frames and records.
#include "lib/match/record/record.h"
#include "tests/support/fedrive/fedrive.h"


#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/logsink/logsink.h"
#include "platform/os/os.h"
#include "tests/support/fedrive/fedrive_local.h"

namespace {

// ---------------------------------------------------------------------------------------
// The game's log lines arrive on the log socket, read by a thread of their own (the game
// waits while nobody empties a full queue). After each frame the driver sends a line of its
// own through the same socket and waits for it, so that every line the frame logged has
// been read by then.

constexpr uint32_t kSyncColour = 0x7fed5c00;

// The reader thread and the driver's thread share asPending, uSyncSeen and bRun, and touch them
// under sMutex while the thread runs. iHandle needs no lock: it is set before the thread starts
// and closed after it has been joined.
struct S_LogReader {
    int iHandle = -1;
    std::thread sThread;
    std::mutex sMutex;
    std::condition_variable sArrived;
    std::vector<std::string> asPending;
    uint32_t uSyncSeen = 0;
    bool bRun = false;

    bool Start()
    {
        iHandle = PlatLogSinkListen();
        if (iHandle < 0)
            return false;
        // Set before the thread exists, because Read leaves at once when it finds bRun false.
        bRun = true;
        sThread = std::thread([this] { Read(); });
        return true;
    }
    void Read()
    {
        char szLine[kLogSinkLineBytes + 16];
        uint32_t uColour = 0;
        for (;;) {
            {
                std::lock_guard<std::mutex> sLock(sMutex);
                if (!bRun)
                    return;
            }
            // The mutex is free during the receive, so Sync and Stop can take it meanwhile.
            // Anything but a received line leads back to the bRun test above, which is where the
            // thread notices that it should end.
            if (PlatLogSinkReceive(iHandle, &uColour, szLine, sizeof(szLine), 50) != 1)
                continue;
            std::lock_guard<std::mutex> sLock(sMutex);
            // The driver's own mark is told apart by its colour and is not kept as a log line. A
            // mark with the text "7" sets uSyncSeen to 7 and wakes the Sync that waits for 7.
            if (uColour == kSyncColour) {
                uSyncSeen = (uint32_t)strtoul(szLine, nullptr, 10);
                sArrived.notify_all();
                continue;
            }
            size_t uLength = strlen(szLine);
            // Line ends are cut from the tail only: "Toss won\r\n" is kept as "Toss won", and a
            // line of nothing but line ends is kept as an empty string.
            while (uLength > 0 && (szLine[uLength - 1] == '\n' || szLine[uLength - 1] == '\r'))
                --uLength;
            asPending.emplace_back(szLine, uLength);
        }
    }
    // Waits until every line sent before now has been read, then hands them over.
    void Sync(uint32_t uSerial, std::vector<std::string>* pasOut)
    {
        if (iHandle < 0)
            return;
        char szMark[32];
        snprintf(szMark, sizeof(szMark), "%u", uSerial);
        // Sent before the mutex is taken. With a full queue the send may have to wait for the
        // reader, and the reader needs the mutex to store a line and go on, so holding it here
        // could block both.
        const bool bSent = PlatLogSinkSend(kSyncColour, szMark) == 1;
        std::unique_lock<std::mutex> sLock(sMutex);
        // The test on uSyncSeen also covers a mark read before the wait began. After two seconds
        // without it, the lines that have come in so far are handed over, and later ones come out
        // with the next Sync. A mark that could not be sent is not waited for.
        if (bSent)
            sArrived.wait_for(sLock, std::chrono::seconds(2), [&] { return uSyncSeen == uSerial; });
        for (std::string& s : asPending)
            pasOut->push_back(std::move(s));
        asPending.clear();
    }
    void Stop()
    {
        // The thread is not joinable when Start failed or Stop has already run, so Stop may be
        // called in either case. The inner block gives the mutex back before the join: Read must
        // lock it to see bRun, and would otherwise never finish.
        if (sThread.joinable()) {
            {
                std::lock_guard<std::mutex> sLock(sMutex);
                bRun = false;
            }
            sThread.join();
        }
        // Closed only after the join, so that the thread cannot be receiving on a handle that is
        // gone.
        if (iHandle >= 0)
            PlatLogSinkClose(iHandle);
        iHandle = -1;
    }
};

// ---------------------------------------------------------------------------------------
// The injected devices and what the driver holds on them.

struct S_KeyName {
    const char* pszName;
    int iScanCode;
};
// FeDriveKeyForChar looks letters and digits up here too, so each of them must keep its
// one-character upper-case name.
const S_KeyName kasKeys[] = {
    {"ENTER", 28}, {"ESCAPE", 1}, {"SPACE", 57}, {"BACKSPACE", 14}, {"DELETE", 211},
    {"UP", 200},   {"DOWN", 208}, {"LEFT", 203}, {"RIGHT", 205},
    {"A", 30}, {"B", 48}, {"C", 46}, {"D", 32}, {"E", 18}, {"F", 33}, {"G", 34}, {"H", 35}, {"I", 23},
    {"J", 36}, {"K", 37}, {"L", 38}, {"M", 50}, {"N", 49}, {"O", 24}, {"P", 25}, {"Q", 16}, {"R", 19},
    {"S", 31}, {"T", 20}, {"U", 22}, {"V", 47}, {"W", 17}, {"X", 45}, {"Y", 21}, {"Z", 44},
    {"1", 2},  {"2", 3},  {"3", 4},  {"4", 5},  {"5", 6},  {"6", 7},  {"7", 8},  {"8", 9},  {"9", 10},
    {"0", 11},
};

// The pad's buttons are its game functions: each drives the joystick button the pad's map
// gives that function (so a remapped pad is pressed as a player would press it); the four
// directions push the left stick.
struct S_PadName {
    const char* pszName;
    int iFunction;
};
// iFunction is the index into S_Driver::abPadHeld, so it must stay within 0 to 13. Opposite
// directions must stay an even number and the odd one after it (10 and 11, 12 and 13), because
// FeDriveSetButton finds the opposite by flipping the lowest bit.
const S_PadName kasPadButtons[] = {
    {"TRIANGLE", 0}, {"X", 1},  {"CIRCLE", 2}, {"SQUARE", 3}, {"L1", 4},     {"L2", 5},   {"R1", 6},
    {"R2", 7},       {"SELECT", 8}, {"START", 9}, {"UP", 10}, {"DOWN", 11}, {"LEFT", 12}, {"RIGHT", 13},
};
// Functions below this one go through the pad's button map; those from here on move the stick.
constexpr int kFunctionUp = 10;
constexpr int32_t kStickFull = 32767;

struct S_Driver {
    bool bStarted = false;
    S_FeDriveOptions sOptions;
    S_WatchOptions sWatch;
    S_WatchReport sReport;
    long lFrames = 0;
    // Raised before each Sync, so the first mark is 1 and cannot be mistaken for the reader's
    // starting value of 0.
    uint32_t uSyncSerial = 0;
    std::string sRuntimeDir;
    S_LogReader sLog;
    FILE* pLogFile = nullptr;
    int iKeyboard = -1, iMouse = -1, iPad = -1;
    S_PlatJoystickState sPadState;
    // Held by game function, not by joystick button; SendPad translates when it sends.
    bool abPadHeld[14] = {};
    int iPointerX = 320, iPointerY = 240;
    int iMoveX = 0, iMoveY = 0;  // not yet sent
    uint32_t uMouseButtons = 0;
    std::vector<FeHandler> apfnHandlers;
    std::vector<int> aiAudioEvents;
    std::vector<std::string> asLog;
    int iFirstInningsRunsSeen = 0;
};
// The handler and audio watchers are plain functions that are given no driver pointer, so they
// reach the one shared state through here. It is built on the first call.
S_Driver& D()
{
    static S_Driver s_sDriver;
    return s_sDriver;
}

void WatchHandler(FeHandler pfnHandler, void* pTarget)
{
    D().apfnHandlers.push_back(pfnHandler);
}

void WatchAudioEvent(int iEvent)
{
    D().aiAudioEvents.push_back(iEvent);
}

// Builds the whole pad state anew from abPadHeld, so a released button is simply one that is not
// set. The button map is read at each send: a button held across a remapping moves to its new
// place at the next send, not before.
void SendPad(void)
{
    S_Driver& d = D();
    S_PlatJoystickState s = {};
    for (uint32_t& uPov : s.auPov)
        uPov = kPlatHatCentred;
    const S_Pad* pPad = PadFindByDevice(kPadDeviceJoystick);
    for (int iFunction = 0; iFunction < kFunctionUp; ++iFunction) {
        // Without a joystick pad in the pad system no button can be mapped and none is pressed,
        // though the stick still moves. A function mapped outside buttons 0 to 31 is left out.
        const int32_t iButton = pPad != nullptr ? pPad->aiFunctionMap[iFunction] : -1;
        if (d.abPadHeld[iFunction] && iButton >= 0 && iButton < 32)
            s.aucButtons[iButton] = kPlatButtonDown;
    }
    // Up is the negative end of Y and left the negative end of X: holding UP gives lY -32767,
    // holding DOWN gives 32767, and neither gives 0.
    s.lY = d.abPadHeld[10] ? -kStickFull : d.abPadHeld[11] ? kStickFull : 0;
    s.lX = d.abPadHeld[12] ? -kStickFull : d.abPadHeld[13] ? kStickFull : 0;
    d.sPadState = s;
    PlatInputInjectJoystick(d.iPad, &d.sPadState);
}

bool MakeRuntimeDir(std::string* psWhy)
{
    // A runtime folder of the driver's own: the log socket and the single-instance lock of
    // this run are nobody else's.
    std::string sTemplate = (std::filesystem::temp_directory_path() / "fedrive-XXXXXX").string();
    // mkdtemp writes the real name over the six X characters, so from here on sTemplate is the
    // path of the folder that was made.
    if (mkdtemp(sTemplate.data()) == nullptr) {
        *psWhy = "cannot make a runtime folder";
        return false;
    }
    // Stored only once the folder exists, since FeDriveStop deletes whatever path it finds here.
    D().sRuntimeDir = sTemplate;
    setenv("XDG_RUNTIME_DIR", sTemplate.c_str(), 1);
    return true;
}

}  // namespace

const S_WatchReport& FeDriveWatchReport(void)
{
    return D().sReport;
}

// The order matters. The runtime folder must be set before the log socket is opened in it, and the
// log reader, the injected devices, the device choice and the watchers must all be in place before
// WatchStart, so that start-up finds the devices and what it logs or calls is recorded.
bool FeDriveStart(const S_FeDriveOptions& sOptions, std::string* psWhy)
{
    S_Driver& d = D();
    if (d.bStarted) {
        *psWhy = "the program runs already (one start a process)";
        return false;
    }
    d.sOptions = sOptions;
    if (!MakeRuntimeDir(psWhy))
        return false;
    if (!d.sLog.Start()) {
        *psWhy = "cannot listen to the game's log";
        return false;
    }
    if (sOptions.pszLogFile != nullptr && (d.pLogFile = fopen(sOptions.pszLogFile, "w")) == nullptr) {
        *psWhy = std::string("cannot write the log to ") + sOptions.pszLogFile;
        FeDriveStop();
        return false;
    }
    // The devices the pad system finds at start-up: the keyboard, the mouse and one pad.
    PlatInputInjectEnable(1);
    d.iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
    d.iMouse = PlatInputInjectAddDevice(PLATIN_DEVICE_MOUSE, "Mouse", 0);
    d.iPad = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Pad", 1);
    setenv(kPlatDeviceEnvSelect, sOptions.pszDevice != nullptr ? sOptions.pszDevice : "null", 1);
    FeSetHandlerWatch(WatchHandler);
    GameSetAudioEventWatch(WatchAudioEvent);

    d.sWatch = S_WatchOptions();
    d.sWatch.iDrawEvery = sOptions.iDrawEvery;
    d.sWatch.uSeed = sOptions.uSeed;
    d.sWatch.fFrameSeconds = sOptions.fFrameSeconds;
    d.sWatch.bWalkMenus = false;  // the script presses the keys
    d.sWatch.bPlayTimeSound = true;
    d.sReport = S_WatchReport();
    if (!WatchStart(d.sWatch, psWhy)) {
        FeDriveStop();
        return false;
    }
    // Set only after WatchStart has succeeded, so that FeDriveStop, which also cleans up after a
    // failed start, calls WatchStop only for a program that runs.
    d.bStarted = true;
    // Follows the start-up because the button map that SendPad reads belongs to the pad system.
    SendPad();
    return true;
}

// The program is ended first, while the log reader still empties the queue, since the game would
// wait on a full one. Lines logged during the shutdown are not added to asLog, but those recorded
// earlier can still be read afterwards. Each step copes with something that was never set up.
void FeDriveStop(void)
{
    S_Driver& d = D();
    if (d.bStarted)
        WatchStop();
    d.bStarted = false;
    FeSetHandlerWatch(nullptr);
    GameSetAudioEventWatch(nullptr);
    PlatInputInjectEnable(0);
    d.sLog.Stop();
    if (d.pLogFile != nullptr)
        fclose(d.pLogFile);
    d.pLogFile = nullptr;
    if (!d.sRuntimeDir.empty()) {
        std::error_code ec;
        // The error-code form is used so that a folder that cannot be removed does not throw out
        // of the stop.
        std::filesystem::remove_all(d.sRuntimeDir, ec);
        d.sRuntimeDir.clear();
    }
}

// ---------------------------------------------------------------------------------------
// Input

bool FeDriveSetButton(E_FeDriveDevice eDevice, const std::string& sName, bool bDown, std::string* psWhy)
{
    // Lets callers pass null for psWhy when they do not want the reason.
    std::string sIgnored;
    if (psWhy == nullptr)
        psWhy = &sIgnored;
    S_Driver& d = D();
    // FEDRIVE_ANY tries the pad's names first. "X" and the four directions are in both tables, so
    // they reach the keyboard only with FEDRIVE_KEYBOARD, while "ENTER" falls through to the keys.
    if (eDevice != FEDRIVE_KEYBOARD) {
        for (const S_PadName& s : kasPadButtons) {
            if (sName != s.pszName)
                continue;
            d.abPadHeld[s.iFunction] = bDown;
            // A stick cannot be pushed two ways at once: the newest direction wins.
            if (bDown && s.iFunction >= kFunctionUp) {
                // 10 (UP) gives 11 (DOWN) and 13 (RIGHT) gives 12 (LEFT). The direction let go
                // here does not come back when the newer one is released.
                const int iOpposite = s.iFunction ^ 1;
                d.abPadHeld[iOpposite] = false;
            }
            SendPad();
            return true;
        }
        if (eDevice == FEDRIVE_PAD) {
            *psWhy = "the pad has no button " + sName;
            return false;
        }
    }
    for (const S_KeyName& s : kasKeys) {
        if (sName == s.pszName) {
            FeDriveSetKey(s.iScanCode, bDown);
            return true;
        }
    }
    *psWhy = (eDevice == FEDRIVE_KEYBOARD ? "the keyboard has no key " : "no pad button or key is called ") + sName;
    return false;
}

bool FeDriveKeyForChar(char c, int* piScanCode)
{
    static const struct {
        char c;
        int iScanCode;
    } kasOther[] = {{'-', 12}, {'.', 52}, {' ', 57}, {'\'', 40}};
    // Letters are folded to the upper-case names of kasKeys: 'g' becomes "G", scan code 34. The
    // case is lost, as only the key is reported.
    if (c >= 'a' && c <= 'z')
        c = (char)(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        const char szName[2] = {c, '\0'};
        for (const S_KeyName& s : kasKeys) {
            if (strcmp(s.pszName, szName) == 0) {
                *piScanCode = s.iScanCode;
                return true;
            }
        }
    }
    for (const auto& s : kasOther) {
        if (s.c == c) {
            *piScanCode = s.iScanCode;
            return true;
        }
    }
    return false;
}

void FeDriveSetKey(int iScanCode, bool bDown)
{
    PlatInputInjectKey(D().iKeyboard, iScanCode, bDown ? 1 : 0);
}

void FeDriveMouseMoveTo(int iX, int iY)
{
    S_Driver& d = D();
    // Moves add up until a frame sends them: from x 320, going to 100 and then to 150 before the
    // next frame leaves -220 + 50 = -170 to send.
    d.iMoveX += iX - d.iPointerX;
    d.iMoveY += iY - d.iPointerY;
    d.iPointerX = iX;
    d.iPointerY = iY;
}

void FeDriveMouseButtons(uint32_t uButtons)
{
    D().uMouseButtons = uButtons;
}

void FeDrivePlugPad(bool bIn)
{
    PlatInputInjectAttached(D().iPad, bIn ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// Frames

// The log lines sent since the last look, into the record (and the log file).
static void SyncLog(S_Driver& d)
{
    const size_t uFirstNew = d.asLog.size();
    d.sLog.Sync(++d.uSyncSerial, &d.asLog);
    if (d.pLogFile != nullptr) {
        for (size_t i = uFirstNew; i < d.asLog.size(); ++i)
            fprintf(d.pLogFile, "%s\n", d.asLog[i].c_str());
    }
}

// Input goes in before the pass and the log is collected after it. When the pass reports the end,
// the frame is not counted and its log lines wait for the next SyncLog.
bool FeDriveFrame(void)
{
    S_Driver& d = D();
    if (!d.bStarted)
        return false;
    // The mouse's movement is read, and cleared, by the frame's input read.
    PlatInputInjectMouse(d.iMouse, d.iMoveX, d.iMoveY, 0, d.uMouseButtons);
    d.iMoveX = d.iMoveY = 0;
    if (!WatchPass(d.sWatch, &d.sReport))
        return false;
    ++d.lFrames;
    SyncLog(d);
    const int iFirstInningsRuns = MatchGetRecord()->m_asRuns[0];
    // A negative value leaves the last good one standing: after 123 turns into -123, 123 is still
    // kept for comparison.
    if (iFirstInningsRuns >= 0)
        d.iFirstInningsRunsSeen = iFirstInningsRuns;
    return true;
}

int FeDriveFirstInningsRunsSeen(void)
{
    return D().iFirstInningsRunsSeen;
}

void FeDriveSetDrawEvery(int iEvery)
{
    D().sWatch.iDrawEvery = iEvery;
}

// Does FeDriveFrame's bookkeeping without running a pass, for a frame that begins inside one. The
// pending mouse movement is used up here, so it is not sent twice. The outer frame still counts
// itself when its pass ends: two nested frames within one FeDriveFrame raise lFrames by three.
void FeDriveNestedFrameBegins(void)
{
    S_Driver& d = D();
    SyncLog(d);
    PlatInputInjectMouse(d.iMouse, d.iMoveX, d.iMoveY, 0, d.uMouseButtons);
    d.iMoveX = d.iMoveY = 0;
    ++d.lFrames;
}

void FeDriveRequestClose(void)
{
    if (g_hAppWindow != nullptr)
        PlatPostMessage(g_hAppWindow, PLAT_WM_CLOSE, 0, 0);
}

long FeDriveFrameCount(void)
{
    return D().lFrames;
}

// ---------------------------------------------------------------------------------------
// Records

const std::vector<FeHandler>& FeDriveHandlerCalls(void)
{
    return D().apfnHandlers;
}

int FeDriveHandlerCallCount(const char* pszName)
{
    // The lookup answers an unknown name with the first default entry, so that entry alone has to
    // be checked against the name. This keeps a misspelt name (-1) apart from a handler that was
    // not called (0).
    const S_FeHandlerName* psBound = FeFindHandlerByName(pszName);
    // A name no table has binds the default function, whose own name is the only one of it.
    if (psBound == &g_asFeButtonDefaultHandlers[0] && FeFindHandlerInTable(psBound, 1, pszName) == nullptr)
        return -1;
    int iCount = 0;
    for (FeHandler pfn : D().apfnHandlers)
        iCount += pfn == psBound->pfnHandler ? 1 : 0;
    return iCount;
}

std::string FeDriveHandlerNames(FeHandler pfnHandler)
{
    const struct {
        const S_FeHandlerName* pasTable;
        int iCount;
    } kasTables[] = {{g_asFeHandlersB, kFeHandlersBCount},
                     {g_asFeHandlersA, kFeHandlersACount},
                     {g_asIgeHandlers, kIgeHandlersCount},
                     {g_asFeButtonDefaultHandlers, kFeButtonDefaultHandlersCount}};
    std::string sNames;
    for (const auto& sTable : kasTables) {
        // The search does not stop at the first match, so a function bound to two names gives
        // "First/Second", and a name found in two tables appears twice.
        for (int i = 0; i < sTable.iCount; ++i) {
            if (sTable.pasTable[i].pfnHandler != pfnHandler)
                continue;
            if (!sNames.empty())
                sNames += "/";
            sNames += sTable.pasTable[i].pszName;
        }
    }
    return sNames.empty() ? std::string("(a handler bound by no name)") : sNames;
}

const std::vector<int>& FeDriveAudioEvents(void)
{
    return D().aiAudioEvents;
}

// Returns the live record, not a copy. While the program runs, each call may append to it, so
// iterators and references to lines from an earlier call may no longer be valid.
const std::vector<std::string>& FeDriveLogLines(void)
{
    // Lines logged by what a test ran between frames are counted too.
    S_Driver& d = D();
    if (d.bStarted)
        SyncLog(d);
    return d.asLog;
}

int FeDriveLogCount(const std::string& sText)
{
    int iCount = 0;
    // Counts lines, not occurrences: a line that holds the text twice adds one. An empty text
    // matches every line.
    for (const std::string& s : FeDriveLogLines())
        iCount += s.find(sText) != std::string::npos ? 1 : 0;
    return iCount;
}

void FeDriveForget(void)
{
    S_Driver& d = D();
    // First, so that whatever the count's look at the competition logs is forgotten too.
    FeDriveFixturesMark();
    d.apfnHandlers.clear();
    d.aiAudioEvents.clear();
    // Lines already sent but not yet read are fetched before the clearing, or they would turn up
    // later as if logged after the forget. The frame count and the first-innings runs seen are not
    // reset.
    if (d.bStarted)
        SyncLog(d);
    d.asLog.clear();
}
