// The options, profile and save screens on screens made in memory with the ids the layouts
// give them, over the real profile store in a documents folder of the test's own. Message
// boxes run their frames through the test's stand-ins: each box is answered with the next
// scripted choice (1 when none is left) and its text is read from the log.
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdlib>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/options/options.h"
#include "lib/match/database/database.h"
#include "lib/sound/sound.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "platform/input/input.h"
#include "tests/femenu/modal_standins.h"
#include "tests/frontend_common/screen_fixture.h"

namespace fs = std::filesystem;

namespace {

// Answers of the boxes whose text holds the key; any other box is answered 1.
std::map<std::string, int>& Replies()
{
    // A function-local static is built on first use and lives as long as the process, so replies
    // from one test would reach the next if SetUp did not clear the map.
    static std::map<std::string, int> s_a;
    return s_a;
}

// The log read as it is written, by a thread of its own: a listener that is not read soon
// enough holds the writer up (the profile store logs every folder it touches).
LogCapture* g_psLog = nullptr;
// Guards Seen() and the Take in Drain. The reader thread, the box hook and the test body may each
// call Drain, and holding one lock over taking and appending keeps their batches from mixing.
std::mutex g_seenLock;
// Takes no lock itself; the caller has to hold g_seenLock while it uses the vector.
std::vector<std::string>& Seen()
{
    static std::vector<std::string> s_as;
    return s_as;
}
void Drain()
{
    std::lock_guard<std::mutex> lock(g_seenLock);
    // With no capture set, as before SetUp and after TearDown, there is nothing to read and the
    // call does nothing.
    if (g_psLog != nullptr)
        for (std::string& s : g_psLog->Take())
            Seen().push_back(std::move(s));
}
// Runs Drain about once a millisecond for as long as the object lives. g_psLog must be set before
// one is built and must stay unchanged until it is destroyed, because SetUp and TearDown write
// that pointer without the lock.
class LogReader {
public:
    LogReader()
        : m_thread([this] {
              while (!m_bStop) {
                  Drain();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~LogReader()
    {
        // The flag has to go up before the join, or the loop would not end. The join itself is
        // required, since destroying a std::thread that is still joinable terminates the program.
        m_bStop = true;
        m_thread.join();
    }

private:
    // Declared before m_thread on purpose: members are initialised in declaration order, and the
    // thread reads this flag as soon as it starts.
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
// The lines seen since the last call (read to the end first).
std::vector<std::string> TakeSeen()
{
    // Drain locks g_seenLock itself and std::mutex is not recursive, so this call must come before
    // the lock below.
    Drain();
    std::lock_guard<std::mutex> lock(g_seenLock);
    std::vector<std::string> as;
    // The swap empties the shared vector, so a line is handed out once. A test that wants several
    // facts from the same output has to keep the returned vector.
    as.swap(Seen());
    return as;
}
// Uses up the whole batch, matching or not. A second SawLine about the same output would find
// nothing, so a test calls TakeSeen first when older lines could match by mistake.
bool SawLine(const char* pszText)
{
    for (const std::string& s : TakeSeen())
        if (s.find(pszText) != std::string::npos)
            return true;
    return false;
}

// Turns a null text into "(none)", because building a std::string from null is undefined. It also
// lets a test tell a control without text from one whose text is empty.
std::string Text(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    return psz != nullptr ? psz : "(none)";
}

// Gives a test its own profile folder, a running log reader, a script that answers message boxes,
// and a main menu and an options screen to move between. Tests build the other screens they need
// and call the handlers directly.
class OptionsScreensTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the set-up would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        // Gives the tests of one process optdocs0, optdocs1 and so on. The count starts at 0 again
        // in the next process, so the folder may still hold profiles from an earlier run and is
        // removed first.
        static int s_iNext = 0;
        m_docs = fs::current_path() / ("optdocs" + std::to_string(s_iNext++));
        fs::remove_all(m_docs);
        fs::create_directories(m_docs);
        // Has to be set before MemcardInit and the first profile call, so that the profiles land
        // under m_docs, where UserDir looks for them.
        setenv("XDG_DOCUMENTS_DIR", m_docs.c_str(), 1);
        ModalScriptReset();
        Replies().clear();
        // The capture belongs to the base fixture. The pointer is set before the reader thread
        // exists, so the thread cannot see it half changed.
        g_psLog = &m_sLog;
        TakeSeen();
        m_psReader.reset(new LogReader());
        // The hook captures nothing and reaches its state through globals. It works out the answer
        // afresh on each frame from the text of the box then open, so boxes that follow one
        // another in a single handler call can get different answers.
        ModalScript().pfnEachFrame = [](int) {
            Drain();
            // The box open on the current screen: window 333, its text in control 0.
            const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
            FeWindow* psBox = psScreen != nullptr && psScreen->pWindows != nullptr
                                  ? FeFindWindow(psScreen->pWindows, kFeMessageWindowId)
                                  : nullptr;
            const char* pszText =
                psBox != nullptr && psBox->pButtons != nullptr ? FeButtonGetText(ListFindButton(psBox->pButtons, 0)) : nullptr;
            // Keys match as substrings. The map is walked in key order without stopping, so if two
            // keys fit the same text the later one wins. A box with no text, or no box at all,
            // leaves the 1.
            int iAnswer = 1;
            for (const auto& r : Replies())
                if (pszText != nullptr && strstr(pszText, r.first.c_str()) != nullptr)
                    iAnswer = r.second;
            FeGetRoot()->miMessageBoxResult = iAnswer;
        };
        ASSERT_EQ(MemcardInit(), 0);
        // Tests count on starting with no current profile and no save waiting; the first half of
        // the leaving-the-options test, for example, checks exactly the case without a profile.
        UserClearCurrent();
        FeGetRoot()->miSaveAfterProfile = 0;
        // A screen for the boxes to stand on.
        m_psMenu = NewScreen(kFeScreenMainMenu);
        NewWindow(m_psMenu, 0);
        // Never shown here, but it has to be in the screen list, because several handlers go to it
        // and one test looks it up with FeFindScreen.
        NewScreen(kFeScreenOptions);
        FeGetRoot()->mpCurrentScreen = m_psMenu;
        // Drops what the set-up itself logged, so that a test's first look at the log shows its
        // own lines.
        TakeSeen();
    }
    void TearDown() override
    {
        // The order matters: the hook goes first, then the reader is joined, and only then is the
        // pointer cleared. The base TearDown comes last because the capture being read belongs to
        // it.
        ModalScript().pfnEachFrame = nullptr;
        m_psReader.reset();
        g_psLog = nullptr;
        FeScreenFixture::TearDown();
    }

    // The texts of the boxes shown since the last call.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> as;
        for (const std::string& s : TakeSeen()) {
            const size_t u = s.find("FeMessageBox : ");
            // The prefix is 15 characters long, so the text starts at u + 15 and its length is
            // last - u - 14. For "FeMessageBox : hi" and a newline, u is 0 and the last character
            // kept is at 16, which gives 2. An empty text gives 0.
            if (u != std::string::npos)
                as.push_back(s.substr(u + 15, s.find_last_not_of("\n") - u - 14));
        }
        return as;
    }
    // Gives -1 when there is no current screen, so a comparison fails with a readable value and
    // does not crash.
    int Current() const { return FeGetRoot()->mpCurrentScreen != nullptr ? FeGetRoot()->mpCurrentScreen->usId : -1; }
    // Just builds the path and does not touch the disk. The profile's own file has the same name
    // as this folder, and its save slots are files beside it.
    fs::path UserDir(const std::string& s) const { return m_docs / "Quillary" / "Tarnvale" / ("user-" + s); }

    // A profile through the store's own flow (every question answered yes).
    void CreateUser(const char* pszName)
    {
        // The ASSERT returns from this helper alone; the calling test runs on. The boxes are
        // answered by the hook, so a refusal left in Replies() would make the creation fail.
        ASSERT_EQ(UserCreateProfile(pszName), 1) << pszName;
        UserReloadProfiles();
        // A test that needs a current profile has to call UserSelect itself; this leaves none
        // selected, whatever the creation did.
        UserClearCurrent();
        TakeSeen();
    }

    // A profile screen: slot buttons 5 to 8 and button 4 in window 0.
    FeScreen* MakeProfileScreen(int iId)
    {
        FeScreen* ps = NewScreen(iId);
        FeWindow* psWindow = NewWindow(ps, 0);
        ps->pCurrentWindow = psWindow;
        // Button 4 is where the focus is expected to go once the slots are disabled, so the screen
        // needs it even though the tests never press it.
        FeButton* psFour = NewText(psWindow, 4, "play without a profile");
        // The focus is reassigned on each pass and ends on slot 8. A test that later finds it on
        // button 4 therefore knows that it was moved.
        for (int i = 5; i <= 8; ++i)
            ps->pFocusedButton = NewText(psWindow, (uint16_t)i, "empty");
        (void)psFour;
        return ps;
    }
    // The name screen 76: the entry 21 (no text) and a key of each kind in window 0.
    FeButton* MakeNameScreen(void)
    {
        FeScreen* ps = NewScreen(kFeScreenUserCreate);
        FeWindow* psWindow = NewWindow(ps, 0);
        ps->pCurrentWindow = psWindow;
        // Null text, not an empty string: this is the state the transition-in leaves, so typing is
        // tested from the same starting point.
        FeButton* psEntry = NewText(psWindow, 21, nullptr);
        m_psKey = NewText(psWindow, 100, "a");
        FeGetRoot()->mpCurrentScreen = ps;
        return psEntry;
    }
    // Presses one key by giving the single key button a new caption, since the handler goes by the
    // caption. Returns the handler's code: 0 when the key was taken, 3 when the entry is full.
    // MakeNameScreen must have run first, because m_psKey is null until then.
    int Key(const char* pszCaption)
    {
        FeButtonSetText(m_psKey, pszCaption);
        return OnUPLetterX(m_psKey);
    }

    fs::path m_docs;
    // Held by pointer so that SetUp and TearDown decide when the thread starts and stops, not the
    // construction of the fixture.
    std::unique_ptr<LogReader> m_psReader;
    FeScreen* m_psMenu = nullptr;
    FeButton* m_psKey = nullptr;
};

// ---------------------------------------------------------------------------------------
// Options

TEST_F(OptionsScreensTest, TheEffectsVolumeStaysInItsRangeAndFollowsTheSwitch)
{
    EXPECT_EQ(FePercentToVolume(100), 4096);
    EXPECT_EQ(FePercentToVolume(50), 2048);
    EXPECT_EQ(FePercentToVolume(0), 0);
    EXPECT_EQ(FePercentToVolume(-5), 0);
    EXPECT_EQ(FePercentToVolume(130), 4096);
    // 33 * 4096 / 100 is 1351.68 and the fraction is dropped; rounding would give 1352.
    EXPECT_EQ(FePercentToVolume(33), 1351);

    FeScreen* ps = NewScreen(43);
    FeWindow* psWindow = NewWindow(ps, 0);
    FeButton* psSlider = (FeButton*)RwMalloc(sizeof(FeButton));
    // The memory comes raw from RwMalloc, so it is cleared before FeSliderInit, and the fields set
    // afterwards are the ones this test relies on.
    memset(psSlider, 0, sizeof(*psSlider));
    FeSliderInit(psSlider);
    psSlider->sSlider.iId = 15;
    // Ten steps cover the whole range, so one step is ten percent and level 5 stands for 50
    // percent, a volume of 2048.
    psSlider->sSlider.sMax = 10;
    Add(psWindow, psSlider);
    // No profile is selected here, yet UserGetCurrent still gives a record that can be read and
    // written. The options tests work on that record.
    S_UserProfile* psProfile = UserGetCurrent();
    psProfile->m_uOptions |= USER_OPT_EFFECTS;
    psProfile->m_iEffectsLevel = 5;
    // Five presses go from 5 to 10 and the other nine push against the upper end. The Drain in the
    // loop step keeps the log from filling up while the handlers write to it.
    for (int i = 0; i < 14; ++i, Drain())
        OnOpSoundSfxRight(psSlider);
    EXPECT_EQ(psProfile->m_iEffectsLevel, 10);
    EXPECT_EQ(SoundGetVolume(3), 4096);
    for (int i = 0; i < 5; ++i, Drain())
        OnOpSoundSfxLeft(psSlider);
    EXPECT_EQ(SoundGetVolume(3), 2048);
    // From 5, five presses reach 0 and the other fifteen must not take the level below it.
    for (int i = 0; i < 20; ++i, Drain())
        OnOpSoundSfxLeft(psSlider);
    EXPECT_EQ(psProfile->m_iEffectsLevel, 0);
    EXPECT_EQ(SoundGetVolume(3), 0);

    // Effects off: the volume buttons change nothing, and the switch keeps the volume.
    psProfile->m_iEffectsLevel = 4;
    // A value that no level gives: level 4 would be 40 * 4096 / 100, or 1638. If a handler wrote
    // the volume from the level, 1234 would be gone.
    SoundSetGroupVolume(3, 1234);
    psProfile->m_uOptions &= ~USER_OPT_EFFECTS;
    OnOpSoundSfxRight(psSlider);
    OnOpSoundSfxLeft(psSlider);
    EXPECT_EQ(psProfile->m_iEffectsLevel, 4);
    EXPECT_EQ(SoundGetVolume(3), 1234);
    // The switch steps back ("on" to "off" and round again) and keeps the volume.
    FeButton* psEffects = NewToggle(psWindow, 12, "on|off");
    // The bit is already clear while the new control still shows "on". A handler that merely
    // flipped the bit would set it here; staying clear shows that the bit is taken from the
    // caption after the step.
    OnOpSoundSfxToggle(psEffects);
    EXPECT_EQ(Text(psEffects), "off");
    EXPECT_FALSE(psProfile->m_uOptions & USER_OPT_EFFECTS);
    OnOpSoundSfxToggle(psEffects);
    EXPECT_EQ(Text(psEffects), "on");
    EXPECT_TRUE(psProfile->m_uOptions & USER_OPT_EFFECTS);
    EXPECT_EQ(SoundGetVolume(3), 1234);

    // The music switch sets group 1 at once; the sound screen shows the profile.
    FeButton* psMusic = NewToggle(psWindow, 18, "on|off");
    psProfile->m_uOptions |= USER_OPT_MUSIC;
    OnOpSoundMusicToggle(psMusic);
    EXPECT_EQ(Text(psMusic), "off");
    EXPECT_FALSE(psProfile->m_uOptions & USER_OPT_MUSIC);
    EXPECT_EQ(SoundGetVolume(1), 0);
    OnOpSoundMusicToggle(psMusic);
    EXPECT_EQ(SoundGetVolume(1), 4096);
    // Changes the profile behind the control's back: the effects switch still reads "on", so the
    // "off" expected below can only come from the transition-in.
    psProfile->m_uOptions &= ~USER_OPT_EFFECTS;
    OnOpSoundTransitionIn(ps);
    EXPECT_EQ(Text(psEffects), "off");
    EXPECT_EQ(Text(psMusic), "on");
    // The transition-in does not jump to the level. It starts the control at 0, sets the profile's
    // level 4 as the target and installs the tick that slides it there.
    EXPECT_EQ(psSlider->sSlider.sValue, 0);
    EXPECT_EQ(psSlider->sSlider.sTarget, 4);
    EXPECT_EQ(psSlider->sSlider.pfnTick, FeSliderSlideTick);
    // Without a control nothing happens.
    EXPECT_EQ(OnOpSoundSfxRight(nullptr), 0);
    EXPECT_EQ(OnOpSoundMusicToggle(nullptr), 0);
    // The socket's queue emptied first: a line that finds it full waits only while the reader
    // thread gets the processor, and is dropped after a second of that on a busy machine.
    TakeSeen();
    OnOpSoundTransitionIn(nullptr);
    EXPECT_TRUE(SawLine("(OnOpSoundTransitionIn) : Invalid p_pThis Pointer!!!"));
}

TEST_F(OptionsScreensTest, TheGameChoosersWriteTheProfileFromTheirCaptions)
{
    FeScreen* ps = NewScreen(42);
    FeWindow* psWindow = NewWindow(ps, 0);
    FeButton* psSkill = NewToggle(psWindow, 11, "easy|medium|hard");
    // One two-way chooser: its control id, its captions, its handler, the option bit it owns and
    // the caption that means the bit is set. That caption is not always "on"; for fielding it is
    // "manual".
    struct ROW {
        int iId;
        const char* pszChoices;
        int (*pfn)(void*);
        uint32_t uBit;
        const char* pszOn;
    };
    const ROW asRows[] = {
        {14, "on|off", OnOpGameWeatherToggle, USER_OPT_WEATHER, "on"},
        {17, "view|skip", OnOpGameViewCpuMatchesToggle, USER_OPT_VIEW_CPU_MATCHES, "view"},
        {20, "on|off", OnOpGameInjuriesToggle, USER_OPT_INJURIES, "on"},
        {23, "on|off", OnOpGameAutoSaveToggle, USER_OPT_AUTOSAVE, "on"},
        {32, "manual|auto", OnOpFieldingToggle, USER_OPT_MANUAL_FIELDING, "manual"},
        {42, "on|off", OnOpGameVibrationToggle, USER_OPT_VIBRATION, "on"},
    };
    S_UserProfile* psProfile = UserGetCurrent();
    for (const ROW& r : asRows) {
        FeButton* psToggle = NewToggle(psWindow, (uint16_t)r.iId, r.pszChoices);
        // A new toggle shows its first choice, so three steps over two choices give off, on, off.
        // Both directions are covered, including the step round the end.
        for (int i = 0; i < 3; ++i) {
            r.pfn(psToggle);
            EXPECT_EQ((psProfile->m_uOptions & r.uBit) != 0, Text(psToggle) == r.pszOn) << r.iId;
        }
        EXPECT_EQ(r.pfn(nullptr), 0);
        // The other direction, from profile to control. In the early rows the later toggles do not
        // exist yet, so the transition-in also has to cope with a screen that lacks some of its
        // controls.
        psProfile->m_uOptions |= r.uBit;
        OnOpGameTransitionIn(ps);
        EXPECT_EQ(Text(psToggle), r.pszOn) << r.iId;
        psProfile->m_uOptions &= ~r.uBit;
        OnOpGameTransitionIn(ps);
        EXPECT_NE(Text(psToggle), r.pszOn) << r.iId;
    }
    // From "medium", R1 gives "hard" (2), the next R1 wraps to "easy" (0), and L1 wraps back to
    // "hard" (2).
    FeToggleButtonSelect(psSkill, "medium");
    OnOpGameSkillLevelR1(psSkill);
    EXPECT_EQ(psProfile->m_iDifficulty, 2);
    OnOpGameSkillLevelR1(psSkill);
    EXPECT_EQ(psProfile->m_iDifficulty, 0);
    OnOpGameSkillLevelL1(psSkill);
    EXPECT_EQ(psProfile->m_iDifficulty, 2);
    // 3, -1 and 99 are outside the three levels and are shown as "medium", just like 1, so a
    // damaged value still gives a readable caption.
    for (int iValue : {0, 1, 2, 3, -1, 99}) {
        psProfile->m_iDifficulty = iValue;
        OnOpGameTransitionIn(ps);
        EXPECT_EQ(Text(psSkill), iValue == 0 ? "easy" : iValue == 2 ? "hard" : "medium") << iValue;
    }
}

TEST_F(OptionsScreensTest, LeavingTheOptionsSavesOnlyACurrentProfileThatAutosaves)
{
    // Autosave is on but no profile is current, so the handler must stop after its first logged
    // step. The bit alone is not enough to start a save.
    UserGetCurrent()->m_uOptions |= USER_OPT_AUTOSAVE;
    OnOptionsSubMenuTriangle(nullptr);
    std::vector<std::string> as = TakeSeen();
    // Holds the vector by reference, so after a later assignment to it the same lambda counts in
    // the new batch.
    auto Count = [&as](const char* psz) {
        int n = 0;
        for (const std::string& s : as)
            n += s.find(psz) != std::string::npos;
        return n;
    };
    EXPECT_EQ(Count("(OnOptionsSubMenuTriangle) : 0001"), 1);
    EXPECT_EQ(Count("(OnOptionsSubMenuTriangle) : 0002"), 0);
    EXPECT_EQ(Count("(UserAutosave)"), 0);

    CreateUser("ann");
    UserSelect(UserFind("ann"));
    // Now there is a current profile but autosave is off: the second step is logged and the third,
    // which goes with saving, is not.
    UserGetCurrent()->m_uOptions &= ~USER_OPT_AUTOSAVE;
    OnOptionsTransitionOut(nullptr);
    as = TakeSeen();
    EXPECT_EQ(Count("(OnOptionsTransitionOut) : 0002"), 1);
    EXPECT_EQ(Count("(OnOptionsTransitionOut) : 0003"), 0);

    // With autosave on the profile reaches its file, and the menu goes to screen 0.
    UserGetCurrent()->m_uOptions |= USER_OPT_AUTOSAVE;
    UserGetCurrent()->m_iDifficulty = 2;
    FeGetRoot()->mpCurrentScreen = FeFindScreen(FeGetRoot()->mpScreenList, kFeScreenOptions);
    OnOptionsToMainMenu(nullptr);
    as = TakeSeen();
    EXPECT_EQ(Count("(OnOptionsToMainMenu) : 0003"), 1);
    EXPECT_EQ(Current(), kFeScreenMainMenu);
    // Replaces the records in memory with what is stored, so the difficulty checked below must
    // have been written out and is not just the value set above.
    UserReloadProfiles();
    ASSERT_NE(UserFind("ann"), nullptr);
    EXPECT_EQ(UserFind("ann")->m_iDifficulty, 2);
}

// ---------------------------------------------------------------------------------------
// The keyboard

TEST_F(OptionsScreensTest, TheKeyboardTypesOneCharacterAKeyAndStopsAtEight)
{
    FeButton* psEntry = MakeNameScreen();
    EXPECT_EQ(Key("space"), 0);
    EXPECT_EQ(Text(psEntry), "(none)") << "a blank does not start a name";
    EXPECT_EQ(Key("kl"), 0);
    EXPECT_EQ(Text(psEntry), "k") << "a key types its first character, also the first one";
    // "space" types one blank, not its first letter. After the "k" these seven keys bring the
    // entry to eight characters, "ka bcdef", which is the limit.
    for (const char* psz : {"a", "space", "b", "c", "d", "e", "f"})
        EXPECT_EQ(Key(psz), 0) << psz;
    EXPECT_EQ(Text(psEntry), "ka bcdef");
    // A full entry refuses letters and blanks with 3 and stays as it is, while "delete" still
    // works and makes room for one more.
    EXPECT_EQ(Key("g"), 3);
    EXPECT_EQ(Key("space"), 3);
    EXPECT_EQ(Text(psEntry), "ka bcdef");
    EXPECT_EQ(Key("delete"), 0);
    EXPECT_EQ(Text(psEntry), "ka bcde");
    EXPECT_EQ(Key("g"), 0);
    EXPECT_EQ(Text(psEntry), "ka bcdeg");
    EXPECT_EQ(Key("done"), 0);
    EXPECT_TRUE(fs::is_directory(UserDir("ka bcdeg")));
    // The transition-in leaves the entry with no text at all.
    OnUserCreateTransitionIn(nullptr);
    EXPECT_EQ(FeButtonGetText(psEntry), nullptr);
    // Puts a text back first; otherwise the second transition-in would pass without doing
    // anything.
    FeButtonSetText(psEntry, "x");
    OnCreateUserTransitionIn(FeFindScreen(FeGetRoot()->mpScreenList, kFeScreenUserCreate));
    EXPECT_EQ(FeButtonGetText(psEntry), nullptr);
}

TEST_F(OptionsScreensTest, NamesThatCannotBeProfilesAreRefusedWithTheirMessage)
{
    // The last two cases need a profile that exists. "BOB" is refused as well, so names are
    // compared without regard to case.
    CreateUser("bob");
    struct CASE {
        const char* pszName;
        const char* pszMessage;
    };
    const char* const kInvalid = "please enter a valid profile name.";
    // "Empty" and "none" are refused in any case. "empty" is also the caption of a free slot, and
    // since the handlers go by caption, a profile of that name could not be told from a free slot.
    const CASE asCases[] = {
        {"", kInvalid},          {"   ", kInvalid},     {". .", kInvalid},   {"a..b", kInvalid},
        {"abc.", kInvalid},      {"a/b", kInvalid},      {"a\\b", kInvalid},  {"c:x", kInvalid},
        {"a\tb", kInvalid},      {".hidden", kInvalid},  {"a*b", kInvalid},   {"Empty", "empty is an invalid profile name"},
        {"EMPTY", "empty is an invalid profile name"},   {"NONE", "none is an invalid profile name"},
        {"nOnE", "none is an invalid profile name"},     {"bob", "profile already exists!"},
        {"BOB", "profile already exists!"},
    };
    for (const CASE& c : asCases)
        EXPECT_STREQ(FeProfileNameProblem(c.pszName), c.pszMessage) << "[" << c.pszName << "]";
    EXPECT_STREQ(FeProfileNameProblem(nullptr), kInvalid);
    // The allowed side of the same rules: a dot or blank inside the name, a dash and an
    // underscore, and a name of exactly eight characters.
    for (const char* psz : {"a.b", "ann 2", "x-y_z", "12345678"})
        EXPECT_EQ(FeProfileNameProblem(psz), nullptr) << psz;

    // Through the keyboard: "done" on an empty entry, and on a refused name; nothing is made.
    FeButton* psEntry = MakeNameScreen();
    Boxes();
    Key("done");
    // Comparing the whole list shows that the refusal was the one box shown, so the question about
    // creating a profile was never reached.
    EXPECT_EQ(Boxes(), std::vector<std::string>{kInvalid});
    FeButtonSetText(psEntry, "a/b");
    Key("done");
    EXPECT_EQ(Boxes(), std::vector<std::string>{kInvalid});
    // If "a/b" had been joined to the path unchecked, the slash would have split it and left a
    // folder "user-a" behind.
    EXPECT_FALSE(fs::exists(m_docs / "Quillary" / "Tarnvale" / "user-a"));
    FeButtonSetText(psEntry, "None");
    Key("done");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"none is an invalid profile name"});
}

TEST_F(OptionsScreensTest, ANewProfileBecomesCurrentAndASaveWaitingForItGoesOn)
{
    // Has to exist before "done" is pressed, because the handler goes to this screen when a save
    // is waiting.
    MakeProfileScreen(kFeScreenSaveGame);
    FeButton* psEntry = MakeNameScreen();
    FeGetRoot()->miSaveAfterProfile = 1;
    FeButtonSetText(psEntry, "carol");
    Key("done");
    EXPECT_TRUE(fs::exists(UserDir("carol") / "user-carol"));
    EXPECT_EQ(UserIsNoneCurrent(), 0);
    EXPECT_STREQ(UserGetCurrent()->m_szName, "carol");
    EXPECT_EQ(Current(), kFeScreenSaveGame);
    // The flag is used up by this one jump; left set, the next profile chosen would lead to the
    // save screen again.
    EXPECT_EQ(FeGetRoot()->miSaveAfterProfile, 0);
    // Declined: nothing made, the menus stay.
    FeGetRoot()->mpCurrentScreen = FeFindScreen(FeGetRoot()->mpScreenList, kFeScreenUserCreate);
    // 2 is the "no" of a question box. The key has to be in lower case, as the box texts are.
    Replies()["are you sure you wish to create a profile?"] = 2;
    FeButtonSetText(psEntry, "dave");
    Key("done");
    EXPECT_FALSE(fs::exists(UserDir("dave")));
    EXPECT_EQ(Current(), kFeScreenUserCreate);
    EXPECT_STREQ(UserGetCurrent()->m_szName, "carol");
}

// ---------------------------------------------------------------------------------------
// Choosing and deleting

TEST_F(OptionsScreensTest, WithoutACardTheChooseScreensShowFourDisabledEmptySlots)
{
    CreateUser("erin");
    for (int iScreen : {kFeScreenUserSelect, kFeScreenUserChoose, kFeScreenUserDelete}) {
        FeScreen* ps = MakeProfileScreen(iScreen);
        FeGetRoot()->mpCurrentScreen = ps;
        FeWindow* psWindow = FeFindWindow(ps->pWindows, 0);
        // With the card: the profile in the first slot, the others empty, after a second.
        UserSelectTick(psWindow, 0.6f);
        EXPECT_EQ(Text(ListFindButton(psWindow->pButtons, 5)), "empty") << "not yet a second";
        UserSelectTick(psWindow, 0.6f);
        EXPECT_EQ(Text(ListFindButton(psWindow->pButtons, 5)), "erin") << iScreen;
        EXPECT_EQ(Text(ListFindButton(psWindow->pButtons, 6)), "empty");
        // The card gone.
        MC_Init();
        UserSelectTick(psWindow, 1.1f);
        EXPECT_TRUE(SawLine("(UserSelectTick) : Invalid Memory Card Status!!!"));
        for (int i = 5; i <= 8; ++i) {
            FeButton* psSlot = ListFindButton(psWindow->pButtons, i);
            EXPECT_EQ(Text(psSlot), "empty");
            // The delete screen keeps its slots enabled without a card, while the two choosing
            // screens disable them.
            EXPECT_EQ(FeButtonIsEnabled(psSlot) > 0, iScreen == kFeScreenUserDelete) << iScreen << " " << i;
        }
        if (iScreen != kFeScreenUserDelete) {
            EXPECT_EQ(FeButtonGetId(ps->pFocusedButton), 4);
            // "empty" on a choose screen without a card: message 6.
            Boxes();
            OnUserSelectX(ListFindButton(psWindow->pButtons, 5));
            std::string sNoCard = MC_GetMessageText(MCMSG_NO_CARD, UserGetMemcardSlot());
            for (char& c : sNoCard)
                c = (char)tolower((unsigned char)c);
            EXPECT_EQ(Boxes(), std::vector<std::string>{sNoCard});
            EXPECT_EQ(Current(), iScreen);
        }
        // Brings the card back for the next screen in the loop, then checks that even a slot
        // without a profile is enabled again.
        ASSERT_EQ(MemcardInit(), 0);
        UserReloadProfiles();
        UserSelectTick(psWindow, 1.1f);
        EXPECT_TRUE(FeButtonIsEnabled(ListFindButton(psWindow->pButtons, 6)) > 0);
    }
    // Another screen: the tick does nothing.
    FeGetRoot()->mpCurrentScreen = m_psMenu;
    TakeSeen();
    // The null window shows that the screen is checked before the window is used, and five seconds
    // is more than enough to make a refresh due.
    UserSelectTick(nullptr, 5.0f);
    EXPECT_FALSE(SawLine("UserSelectTick"));
}

TEST_F(OptionsScreensTest, ChoosingDeletingAndTheEmptySlots)
{
    CreateUser("fay");
    CreateUser("gus");
    NewScreen(kFeScreenUserCreate);
    FeScreen* psChoose = MakeProfileScreen(kFeScreenUserChoose);
    FeScreen* psDelete = MakeProfileScreen(kFeScreenUserDelete);
    FeWindow* psChooseWindow = FeFindWindow(psChoose->pWindows, 0);
    FeButton* psSlot = ListFindButton(psChooseWindow->pButtons, 5);

    // "empty" opens the create screen when the card is usable.
    FeGetRoot()->mpCurrentScreen = psChoose;
    // Brings the stored card status up to date without waiting for a tick, since pressing "empty"
    // depends on it.
    UserCheckMemcard();
    FeButtonSetText(psSlot, "empty");
    OnUserSelectX(psSlot);
    EXPECT_EQ(Current(), kFeScreenUserCreate);

    // A profile: current, its volumes applied, the main menu; the ticks come back.
    FeGetRoot()->mpCurrentScreen = psChoose;
    UserFind("gus")->m_uOptions &= ~USER_OPT_MUSIC;
    // The caption is set by hand, whatever profile belongs in this slot: the handler finds the
    // profile by the text and not by the slot's position.
    FeButtonSetText(psSlot, "gus");
    OnUserSelectX(psSlot);
    EXPECT_STREQ(UserGetCurrent()->m_szName, "gus");
    EXPECT_EQ(Current(), kFeScreenMainMenu);
    EXPECT_EQ(SoundGetVolume(1), 0);
    EXPECT_EQ(psChooseWindow->pfnTick, UserSelectTick);

    // An old version is refused and nothing changes.
    UserFind("fay")->m_iVersion = 17;
    FeButtonSetText(psSlot, "fay");
    Boxes();
    OnUserSelectX(psSlot);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"invalid user version.  please create a new profile."});
    EXPECT_STREQ(UserGetCurrent()->m_szName, "gus");
    // The version was changed only on the record in memory. It is put back so that the deletion
    // below works on an ordinary profile.
    UserFind("fay")->m_iVersion = kUserProfileVersion;

    // Deleting: "empty" is refused; the other profile goes, the current one stays current.
    FeGetRoot()->mpCurrentScreen = psDelete;
    FeButton* psDeleteSlot = ListFindButton(FeFindWindow(psDelete->pWindows, 0)->pButtons, 6);
    FeButtonSetText(psDeleteSlot, "empty");
    EXPECT_EQ(OnUserDeleteX(psDeleteSlot), 3);
    FeButtonSetText(psDeleteSlot, "fay");
    EXPECT_EQ(OnUserDeleteX(psDeleteSlot), 0);
    EXPECT_FALSE(fs::exists(UserDir("fay")));
    EXPECT_EQ(UserFind("fay"), nullptr);
    EXPECT_STREQ(UserGetCurrent()->m_szName, "gus");
    // The slots are refilled by the delete handler itself; no tick has run in between. With "fay"
    // gone, "gus" is in the first slot and the second is free.
    EXPECT_EQ(Text(ListFindButton(FeFindWindow(psDelete->pWindows, 0)->pButtons, 5)), "gus");
    EXPECT_EQ(Text(ListFindButton(FeFindWindow(psDelete->pWindows, 0)->pButtons, 6)), "empty");

    // None, and back.
    OnUserChooseNone(nullptr);
    EXPECT_EQ(UserIsNoneCurrent(), 1);
    EXPECT_EQ(Current(), kFeScreenOptions);
    FeGetRoot()->mpCurrentScreen = psChoose;
    OnUserChooseTriangle(nullptr);
    EXPECT_EQ(Current(), kFeScreenOptions);
    OnUserSelectNone(nullptr);
    EXPECT_EQ(Current(), kFeScreenMainMenu);
}

// ---------------------------------------------------------------------------------------
// Saving

TEST_F(OptionsScreensTest, WithoutAProfileSaveAsksForOneAndTheChoiceLeadsToTheSaveScreen)
{
    CreateUser("hal");
    FeScreen* psChoose = MakeProfileScreen(kFeScreenUserChoose);
    MakeProfileScreen(kFeScreenSaveGame);
    // Declined: nothing waits.
    Replies()["do you wish to create or select a profile?"] = 2;
    OnGoToSave(nullptr);
    std::vector<std::string> as = Boxes();
    // CreateUser emptied the log, so both boxes come from this one call. The ASSERT also protects
    // the use of as[1] below.
    ASSERT_EQ(as.size(), 2u);
    EXPECT_NE(as[1].find("invalid user profile.  a profile must be created or selected"), std::string::npos);
    EXPECT_EQ(FeGetRoot()->miSaveAfterProfile, 0);
    EXPECT_EQ(Current(), kFeScreenMainMenu);
    // Yes: the choose screen, and the profile chosen there goes straight to saving.
    Replies().clear();
    OnGoToSave(nullptr);
    EXPECT_EQ(FeGetRoot()->miSaveAfterProfile, 1);
    EXPECT_EQ(Current(), kFeScreenUserChoose);
    FeButton* psSlot = ListFindButton(FeFindWindow(psChoose->pWindows, 0)->pButtons, 5);
    FeButtonSetText(psSlot, "hal");
    OnUserSelectX(psSlot);
    EXPECT_EQ(Current(), kFeScreenSaveGame);
    EXPECT_EQ(FeGetRoot()->miSaveAfterProfile, 0);
    // With a profile: at once.
    FeGetRoot()->mpCurrentScreen = m_psMenu;
    OnGoToSave(nullptr);
    EXPECT_EQ(Current(), kFeScreenSaveGame);
    // Without a card: the card message, nothing waits.
    UserClearCurrent();
    FeGetRoot()->mpCurrentScreen = m_psMenu;
    MC_Init();
    Boxes();
    OnGoToSave(nullptr);
    as = Boxes();
    ASSERT_EQ(as.size(), 2u);
    std::string sLower = as[1];
    for (char& c : sLower)
        c = (char)tolower((unsigned char)c);
    // The message differs with the card layer's wording, so this checks only that the box shows it
    // in lower case.
    EXPECT_EQ(as[1], sLower);
    EXPECT_EQ(Current(), kFeScreenMainMenu);
}

TEST_F(OptionsScreensTest, TheSaveScreenShowsAndWritesTheFocusedSlotsDescription)
{
    CRICKETTOURNAMENT* psRecord = &FeGetRoot()->msTournament;
    char sz[kFeSaveDescriptionBytes];
    ASSERT_EQ(InitTournament(TT_EXHIBITION, TM_DEFAULT, psRecord, 0, -1), 1);
    // An exhibition record has no next match to name, so the description ends in "finished".
    EXPECT_EQ(std::string(FeBuildSaveDescription(psRecord, sz, sizeof(sz))),
              std::string(TournamentGetName(TT_EXHIBITION)) + " : finished");
    ASSERT_EQ(InitTournament(TT_COUNTY_CHAMPIONSHIP, TM_DEFAULT, psRecord, 0, -1), 1);
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    ASSERT_NE(psNext, nullptr);
    // TeamB is named before TeamA, and the whole line is lower-cased, team codes included.
    std::string sExpected = std::string("county championship : next match : ") +
                            TeamGetById(psNext->TeamB)->m_pszCode + " v " + TeamGetById(psNext->TeamA)->m_pszCode;
    for (char& c : sExpected)
        c = (char)tolower((unsigned char)c);
    EXPECT_EQ(std::string(FeBuildSaveDescription(psRecord, sz, sizeof(sz))), sExpected);
    // Twelve bytes hold eleven characters and the terminating zero, so the text is cut after
    // "county cham" and still ends properly.
    char szShort[12];
    EXPECT_STREQ(FeBuildSaveDescription(psRecord, szShort, sizeof(szShort)), "county cham");

    CreateUser("ivy");
    UserSelect(UserFind("ivy"));
    FeScreen* ps = NewScreen(kFeScreenSaveGame);
    FeWindow* psWindow = NewWindow(ps, 0);
    ps->pCurrentWindow = psWindow;
    FeButton* apsSlots[8];
    // Array index 0 to 7 stands for slots 1 to 8. The button ids come from the table, while the
    // captions carry the number that the save handler reads.
    for (int i = 0; i < 8; ++i)
        apsSlots[i] = NewText(psWindow, (uint16_t)kFeSaveSlotButtons[i], ("Slot " + std::to_string(i + 1)).c_str());
    FeButton* psDescription = NewText(psWindow, 10, " ");
    FeGetRoot()->mpCurrentScreen = ps;
    ps->pFocusedButton = apsSlots[2];
    OnSaveGameTransitionIn(ps);
    EXPECT_EQ(psWindow->pfnTick, SaveGameTick);
    OnSaveMouseOver(apsSlots[2]);
    EXPECT_EQ(Text(psDescription), "no save data for current user.");

    // Saving into slot 3 writes its file and shows the new description.
    OnSaveSlotX(apsSlots[2]);
    EXPECT_TRUE(fs::exists(UserDir("ivy") / "user03.sav"));
    // The record still holds the county championship set up above, so the stored description has
    // to equal the one built directly from it.
    EXPECT_EQ(Text(psDescription), sExpected);
    ps->pFocusedButton = apsSlots[7];
    OnSaveMouseOver(apsSlots[7]);
    EXPECT_EQ(Text(psDescription), "no save data for current user.");
    // The caption names a slot that does not exist. The handler goes by that number, so nothing is
    // written, and slot 8 (index 7) still reports no data.
    FeButtonSetText(apsSlots[7], "slot 9");
    OnSaveSlotX(apsSlots[7]);
    char szSlot[kUserSaveDescriptionSize] = {};
    UserGetSaveSlotText(7, szSlot, sizeof(szSlot));
    EXPECT_STREQ(szSlot, "no save data for current user.");

    // A damaged current profile (no name) is dropped by the tick, which leaves the screen.
    ASSERT_EQ(UserIsNoneCurrent(), 0);
    // The empty name is what marks the record as damaged. The profile still counts as current
    // until the tick looks at it.
    UserGetCurrent()->m_szName[0] = '\0';
    TakeSeen();
    SaveGameTick(psWindow, 0.03f);
    EXPECT_EQ(UserIsNoneCurrent(), 1);
    EXPECT_TRUE(SawLine("(FeUpdate) : Resorting to desperate measures! Restoring default profile!!"));
    OnSaveMouseOver(nullptr);
    EXPECT_TRUE(SawLine("(OnSaveMouseOverp) : Invalid Button"));
}

TEST_F(OptionsScreensTest, QuittingTheCompetitionReturnsToTheMainMenuAsAnExhibition)
{
    FeGetRoot()->msTournament.eType = TT_COUNTY_CHAMPIONSHIP;
    Replies()["do you really want to quit the tournament?"] = 2;
    OnQuitTournament(nullptr);
    // Takes the refusal away, so that the second call gets the default answer 1.
    Replies().clear();
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_COUNTY_CHAMPIONSHIP);
    FeScreen* ps = NewScreen(48);
    FeButton* psContinue = NewText(NewWindow(ps, 0), 2, "continue");
    // Disabled beforehand, so that the check below proves that quitting enables it again.
    FeButtonDisable(psContinue);
    FeGetRoot()->mpCurrentScreen = ps;
    OnQuitTournament(nullptr);
    EXPECT_EQ(Current(), kFeScreenMainMenu);
    EXPECT_TRUE(FeButtonIsEnabled(psContinue) > 0);
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_EXHIBITION);
}

}  // namespace

// The remap screen over an injected keyboard and pad (no mouse: two devices).
class RemapTest : public OptionsScreensTest {
protected:
    void SetUp() override
    {
        OptionsScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        CreateUser("rex");
        UserSelect(UserFind("rex"));
        ASSERT_NE(UserGetCurrent(), nullptr);
        // Injection has to be on before the devices are added, and both devices have to be there
        // before PadInit looks for them. The keyboard's handle is kept for sending keys; the pad
        // just has to be present.
        PlatInputInjectEnable(1);
        m_iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "keyboard", 0);
        PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "pad", 0);
        ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
        // Gives player 0 the keyboard, so codes in the first map are keyboard codes and index that
        // device's object names.
        PadSetPlayerPad(0, PadFindByDevice(kPadDeviceKeyboard));
        FeScreen* ps = NewScreen(7);
        m_psWindow = NewWindow(ps, 0);
        ps->pCurrentWindow = m_psWindow;
        NewToggle(m_psWindow, 1, "controller 1");
        for (int iId : {2, 3, 4, 5, 10, 11, 15, 16, 20, 21, 25, 26, 30, 31, 35, 36, 40, 42, 43, 45, 47, 48})
            NewText(m_psWindow, (uint16_t)iId);
        FeGetRoot()->mpCurrentScreen = ps;
    }
    void TearDown() override
    {
        // The pad layer is shut down while the injected devices still exist, the reverse of the
        // order in SetUp.
        PadShutdown();
        PlatInputInjectEnable(0);
        OptionsScreensTest::TearDown();
    }
    FeButton* Control(int iId) { return ListFindButton(m_psWindow->pButtons, iId); }
    // Points into the current profile, so writes take effect at once. It has to be called again
    // after another profile is selected.
    int32_t* Map(int i) { return UserGetCurrent()->m_aaiControlMaps[i]; }
    FeWindow* m_psWindow = nullptr;
    int m_iKeyboard = -1;
};

TEST_F(RemapTest, AKeyboardAndOnePadOfferControllerOneAloneAndResetRestoresTheEightFunctions)
{
    for (int k = 0; k < 2; ++k)  // a second run does not pile up choices
        EXPECT_EQ(OnLoadControllerConfig(nullptr), FE_HANDLED);
    FeButton* psChooser = Control(1);
    int iChoices = 0;
    for (FeToggleChoice* p = psChooser->sToggle.psChoices; p != nullptr; p = p->psNext)
        ++iChoices;
    EXPECT_EQ(iChoices, 1);
    EXPECT_STREQ(psChooser->sToggle.psCurrent->pszText, "controller 1");
    EXPECT_EQ(Control(4)->sText.uFlags & FEBF_ENABLED, 0u);
    EXPECT_EQ(Control(5)->sText.uFlags & FEBF_ENABLED, 0u);
    EXPECT_STREQ(FeButtonGetText(Control(3)), "keyboard");

    // A different marker for each function. After the reset, an entry that still reads 100 + f was
    // left alone, and one that does not was restored.
    for (int f = 0; f < kUserControlFunctions; ++f)
        Map(0)[f] = 100 + f;
    EXPECT_EQ(OnControllerConfigReset(nullptr), FE_HANDLED);
    const int32_t aiWant[8] = {17, 31, 32, 30, 42, 29, 57, 157};
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(Map(0)[f], aiWant[f]) << f;
    for (int f = 8; f < kUserControlFunctions; ++f)
        EXPECT_EQ(Map(0)[f], 100 + f) << f;
    // Rows show the keys' names, lower-cased, left shift for shift.
    EXPECT_STREQ(FeButtonGetText(Control(16)), FeLowerText(PadGetPlayerPad(0)->asObjectNames[17].pszName));
    const char* pszShift = PadGetPlayerPad(0)->asObjectNames[42].pszName;
    // The table may name code 42 differently or not at all. The special caption applies just to a
    // plain "shift", so otherwise this check is skipped.
    if (pszShift != nullptr && strcasecmp(pszShift, "shift") == 0)
        EXPECT_STREQ(FeButtonGetText(Control(31)), "left shift");
}

TEST_F(RemapTest, MappingAFunctionToAHeldCodeSwapsTheTwoAndToItsOwnCodeChangesNothing)
{
    OnLoadControllerConfig(nullptr);
    OnControllerConfigReset(nullptr);
    Map(0)[3] = 44;   // A's code 30 moves to an arrow function (one of 8 to 19)
    Map(0)[12] = 30;
    // iRow is the control pressed and iKey the code held at that moment. iFunction must end up
    // with iKey, and iOther must end up with iOtherAfter; when both are the same function, nothing
    // may have changed.
    struct S_Case {
        int iRow, iKey, iFunction, iOther, iOtherAfter;
    };
    // Row 11 is function 1 (S, 31): pressing 30 takes function 12's code, 12 gets 31.
    // Row 26 is function 3 (44): pressing 44 changes nothing.
    const S_Case asCases[] = {{11, 30, 1, 12, 31}, {26, 44, 3, 3, 44}};
    for (const S_Case& c : asCases) {
        PlatInputInjectKey(m_iKeyboard, c.iKey, 1);
        // The handler takes the code that is held, so the press has to pass through PadUpdate
        // before the call. The release is passed on in the same way, or 30 would still be held
        // when the second case runs.
        PadUpdate(0.0f);
        EXPECT_EQ(OnControllerMapButton(Control(c.iRow)), FE_HANDLED) << c.iRow;
        PlatInputInjectKey(m_iKeyboard, c.iKey, 0);
        PadUpdate(0.0f);
        EXPECT_EQ(Map(0)[c.iFunction], c.iKey) << c.iRow;
        EXPECT_EQ(Map(0)[c.iOther], c.iOtherAfter) << c.iRow;
    }
    EXPECT_EQ(OnControllerMapButton(Control(3)), FE_REFUSED) << "not a row";
}
