// The configuration dialog itself under a private X server, driven through the dialog
// framework's test hook, with the adapter scripted in-process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/config.h"
#include "platform/cpu/cpu.h"
#include "tests/config/config_fixture.h"
#include "tests/support/dialog_run.h"

namespace {

// 800 x 600 at 32 bits comes in three rates but gives one entry in the resolution list, while 640
// x 480 gives two because the entry's text names the depth. Entry 0 is the 16-bit one with a
// single rate, which the test of the refresh list relies on.
const std::vector<ConfigTestMode> kDialogAdapter = {
    {640, 480, 60, D3DFMT_R5G6B5},   {640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},
    {800, 600, 75, D3DFMT_X8R8G8B8}, {800, 600, 85, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8},
};

// Every value here is one that the dialog can show and write back unchanged: 85 is among the
// adapter's rates for 800 x 600, and a gamma of 23000 is exactly position 50, at 460 for each
// step.
const char* const kDialogIni =
    "[Display Options]\nBufferWidth=800\nBufferHeight=600\nBufferDepth=32\nRefresh=85\nGamma=23000.00\n"
    "VideoScreens=0\nShadows=1\nLOD=2\nTextureFilter=1\nPitch=0\n";

// The tests work through a callback that RunDialog calls with the live dialog. They act on it
// there with simulated keys and clicks, copy out what they need, and check the result and the ini
// file once the run is over.
class ConfigDialogTest : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        REQUIRE_DIALOG_DISPLAY();
        // Boxes recorded by an earlier test would otherwise be counted by the tests that expect
        // none or exactly one.
        PlatDialogTestMessageBoxClear();
        ConfigUseAdapter(kDialogAdapter);
    }

    static std::vector<S_DlgControlInfo> Controls(CDialog* pDialog)
    {
        // 64 entries leave room for the dialog's 27 controls. The call fills them before the
        // resize, which then cuts the vector to the number reported, so loops over it meet real
        // controls.
        std::vector<S_DlgControlInfo> asInfo(64);
        asInfo.resize(PlatDialogTestControls(pDialog, asInfo.data(), (UINT)asInfo.size()));
        return asInfo;
    }
    // Reads a new snapshot on each call, so a value asked for after a key press is the current
    // one. The first match wins, which makes this useless for IDC_STATIC, an id that several
    // labels share.
    static S_DlgControlInfo Control(CDialog* pDialog, UINT uId)
    {
        for (const S_DlgControlInfo& sInfo : Controls(pDialog))
            if (sInfo.uId == uId)
                return sInfo;
        // The failure is recorded but the caller goes on with a zeroed record, so further
        // mismatches may follow this one.
        ADD_FAILURE() << "no control " << uId;
        return {};
    }
    static std::string GammaText(CDialog* pDialog) { return Control(pDialog, IDC_GAMMA_TEXT).szCaption; }
    static std::string Refresh(CDialog* pDialog) { return Control(pDialog, IDC_REFRESH).szCaption; }
};

TEST_F(ConfigDialogTest, TheDialogShowsTheTemplateAndTheIni)
{
    WriteIni(kDialogIni);
    CConfigDialog dlg;
    std::vector<S_DlgControlInfo> asInfo;
    // The snapshot is taken while the window exists and checked after the run. This callback
    // neither applies nor closes, and such a run gives -2, which can't be confused with IDOK or
    // IDCANCEL.
    INT_PTR iResult = RunDialog(dlg, [&](CDialog* pDialog) {
        asInfo = Controls(pDialog);
        if (const char* pszShot = getenv("TV_CONFIG_SCREENSHOT"))
            PlatDialogTestScreenshot(pDialog, pszShot);
    });
    EXPECT_EQ(iResult, -2);
    // This has to stop the test on a mismatch, because the loop below indexes kRows, with its 27
    // rows, by the size of asInfo.
    ASSERT_EQ(asInfo.size(), 27u);
    struct Row {
        UINT uId;
        E_DlgItemKind eKind;
        const char* pszCaption;
        int bChecked;
    };
    // The rows stand in the order in which the controls are reported, so moving one in the
    // template means moving it here. The checked buttons follow from the ini: VideoScreens=0 is
    // "no", LOD=2 is "medium", TextureFilter=1 is "bilinear".
    const Row kRows[] = {
        {IDC_RECOMMENDED, DLGK_PUSHBUTTON, "Get Recommended", 0},
        {IDC_RESOLUTION, DLGK_COMBOBOX, "800 X 600 - 32 bits", 0},
        {IDC_VIDEO_YES, DLGK_RADIOBUTTON, "yes", 0},
        {IDC_VIDEO_NO, DLGK_RADIOBUTTON, "no", 1},
        {IDC_SHADOWS_ON, DLGK_RADIOBUTTON, "on", 1},
        {IDC_SHADOWS_OFF, DLGK_RADIOBUTTON, "off", 0},
        {IDC_LOD_NO, DLGK_RADIOBUTTON, "no", 0},
        {IDC_LOD_LOW, DLGK_RADIOBUTTON, "low", 0},
        {IDC_LOD_MEDIUM, DLGK_RADIOBUTTON, "medium", 1},
        {IDC_LOD_HIGH, DLGK_RADIOBUTTON, "high ", 0},
        {IDC_FILTER_POINT, DLGK_RADIOBUTTON, "point", 0},
        {IDC_FILTER_BILINEAR, DLGK_RADIOBUTTON, "bilinear", 1},
        {IDC_FILTER_TRILINEAR, DLGK_RADIOBUTTON, "trilinear", 0},
        {IDC_GAMMA, DLGK_TRACKBAR, "", 0},
        {IDC_APPLY, DLGK_PUSHBUTTON, "Apply Settings", 0},
        {IDC_STATIC, DLGK_STATIC, "Resolution:", 0},
        {IDC_STATIC, DLGK_STATIC, "Video Screens: ", 0},
        {IDC_STATIC, DLGK_STATIC, "Shadows:", 0},
        {IDC_STATIC, DLGK_STATIC, "Force LOD:", 0},
        {IDC_STATIC, DLGK_STATIC, "Texture Filtering:", 0},
        {IDC_STATIC, DLGK_STATIC, "Gamma:", 0},
        {IDC_GAMMA_TEXT, DLGK_STATIC, "50 %", 0},
        {IDC_STATIC, DLGK_STATIC, "Pitch Detail:", 0},
        {IDC_PITCH_ON, DLGK_RADIOBUTTON, "on", 0},
        {IDC_PITCH_OFF, DLGK_RADIOBUTTON, "off", 1},
        {IDC_REFRESH, DLGK_COMBOBOX, "85", 0},
        {IDC_STATIC, DLGK_STATIC, "Refresh Rate (Hz):", 0},
    };
    for (size_t i = 0; i < asInfo.size(); ++i) {
        // The labels share one id, so the row number is what tells them apart in a failure.
        SCOPED_TRACE(i);
        EXPECT_EQ(asInfo[i].uId, kRows[i].uId);
        EXPECT_EQ(asInfo[i].eKind, kRows[i].eKind);
        EXPECT_STREQ(asInfo[i].szCaption, kRows[i].pszCaption);
        EXPECT_EQ(asInfo[i].bChecked, kRows[i].bChecked);
        EXPECT_TRUE(asInfo[i].bEnabled);
    }
    EXPECT_EQ(asInfo[1].iCount, 4);  // 640 x 480 in two depths, 800 x 600, 1024 x 768
    // Row 13 is the gamma trackbar: 23000 / 460 = 50.
    EXPECT_EQ(asInfo[13].iSelection, 50);
    EXPECT_EQ(PlatDialogTestMessageBoxCount(), 0u);
}

TEST_F(ConfigDialogTest, TheTrackbarAndTheResolutionListRespondAsTheUserExpects)
{
    WriteIni(kDialogIni);
    CConfigDialog dlg;
    RunDialog(dlg, [&](CDialog* pDialog) {
        struct Step {
            UINT uKey;
            int iPos;
            const char* pszText;
        };
        // The steps build on each other, starting at 50. The control moves first and the tool's
        // handler then moves it again: right goes to 51 and then 52, page down to 72 and then back
        // by 5 to 67, Home to 0 and then 5, End to 100 and then 95.
        const Step kSteps[] = {
            {VK_RIGHT, 52, "52 %"}, {VK_NEXT, 67, "67 %"}, {VK_HOME, 5, "5 %"}, {VK_END, 95, "95 %"}};
        for (const Step& sStep : kSteps) {
            PlatDialogTestKey(pDialog, IDC_GAMMA, sStep.uKey);
            EXPECT_EQ(Control(pDialog, IDC_GAMMA).iSelection, sStep.iPos) << sStep.uKey;
            EXPECT_EQ(GammaText(pDialog), sStep.pszText);
        }
        // Another resolution: its own rates, "Default" chosen.
        EXPECT_EQ(Refresh(pDialog), "85");
        // Entry 0 is 640 x 480 at 16 bits. A failing ASSERT in here leaves the lambda, not the
        // test function.
        ASSERT_EQ(PlatDialogTestChooseEntry(pDialog, IDC_RESOLUTION, 0), 1);
        EXPECT_EQ(Refresh(pDialog), "Default");
        // "Default" and the mode's single rate, 60.
        EXPECT_EQ(Control(pDialog, IDC_REFRESH).iCount, 2);
        // Tooltips come from the control-text list, in the tool's colours.
        char szTip[300];
        ASSERT_EQ(PlatDialogTestToolTip(pDialog, IDC_APPLY, szTip, sizeof(szTip)), 1);
        EXPECT_STREQ(szTip, "Apply all changes and save to the configuration file.");
        // The tooltip control belongs to the framework, not to the dialog, so it is fetched here
        // and checked for null before its settings are read.
        CToolTipCtrl* pTip = AfxGetToolTipCtrl();
        ASSERT_NE(pTip, nullptr);
        EXPECT_EQ(pTip->GetTipBkColor(), RGB(170, 204, 255));
        EXPECT_EQ(pTip->GetTipTextColor(), RGB(0, 34, 17));
        EXPECT_EQ(pTip->GetMaxTipWidth(), 200);
        // In milliseconds, so a tip stays up for 32 seconds.
        EXPECT_EQ(pTip->GetDelayTime(TTDT_AUTOPOP), 32000);
        // The minimised dialog draws its icon in the middle.
        int iX = 0, iY = 0;
        HICON hIcon = nullptr;
        ASSERT_EQ(PlatDialogTestPaint(pDialog, 1, &iX, &iY, &hIcon), 1);
        EXPECT_EQ(hIcon, dlg.m_hIcon);
        EXPECT_NE(hIcon, nullptr);
        // The icon drawn when minimised, the one given for dragging and the big window icon must
        // all be the same handle.
        EXPECT_EQ((HICON)pDialog->SendMessage(WM_QUERYDRAGICON), dlg.m_hIcon);
        EXPECT_EQ(pDialog->GetIcon(TRUE), dlg.m_hIcon);
    });
}

TEST_F(ConfigDialogTest, ApplyWritesAndEndsWhileEscapeAndTheCloseBoxWriteNothing)
{
    WriteIni(kDialogIni);
    const std::string sBefore = ReadIni();
    // Pass 0 leaves by Escape and pass 1 by the close box, each with a new dialog.
    for (int iHow = 0; iHow < 2; ++iHow) {
        CConfigDialog dlg;
        INT_PTR iResult = RunDialog(dlg, [&](CDialog* pDialog) {
            // Gamma and LOD are changed first, so that a write by mistake would make the file
            // differ from sBefore.
            PlatDialogTestKey(pDialog, IDC_GAMMA, VK_END);
            pDialog->CheckDlgButton(IDC_LOD_HIGH, 1);
            if (iHow == 0)
                PlatDialogTestKey(pDialog, IDC_RESOLUTION, VK_ESCAPE);
            else
                PlatDialogTestClose(pDialog);
        });
        EXPECT_EQ(iResult, IDCANCEL);
        EXPECT_EQ(ReadIni(), sBefore);
    }
    CConfigDialog dlg;
    INT_PTR iResult = RunDialog(dlg, [&](CDialog* pDialog) {
        PlatDialogTestKey(pDialog, IDC_GAMMA, VK_END);  // 95
        PlatDialogTestClick(pDialog, IDC_LOD_HIGH);
        PlatDialogTestClick(pDialog, IDC_APPLY);
    });
    EXPECT_EQ(iResult, IDOK);
    std::string sIni = ReadIni();
    // End leaves the trackbar at 95, and 95 * 460 = 43700.
    EXPECT_NE(sIni.find("Gamma=43700.00\n"), std::string::npos) << sIni;
    EXPECT_NE(sIni.find("LOD=3\n"), std::string::npos) << sIni;
    EXPECT_NE(sIni.find("Refresh=85\n"), std::string::npos) << sIni;
    EXPECT_EQ(PlatNullDeviceLogFind("Release", 0) >= 0, true);
}

TEST_F(ConfigDialogTest, AFailedWriteShowsTheErrorAndKeepsTheDialogOpen)
{
    WriteIni(kDialogIni);
    CConfigDialog dlg;
    bool bStillOpen = false;
    std::vector<S_DlgMessageBoxRecord> asBoxes;
    INT_PTR iResult = RunDialog(
        dlg,
        [&](CDialog* pDialog) {
            // With a plain file in the folder's place no path below it can be opened, whatever
            // rights the user running the test has. The temporary stream is closed at the end of
            // its statement, before Apply is clicked.
            std::filesystem::rename(Folder(), m_Home / "moved");
            std::ofstream(Folder()) << "not a folder";
            PlatDialogTestClick(pDialog, IDC_APPLY);
            // Pending messages are handled first, so that a dialog about to end would have done so
            // before its window is checked.
            PlatDialogTestPump();
            bStillOpen = pDialog->GetSafeHwnd() != nullptr;
            // Apply left the dialog open, so the test closes it itself, which is why the result is
            // IDCANCEL.
            PlatDialogTestClose(pDialog);
        },
        [&](const S_DlgMessageBoxRecord* psBox) { asBoxes.push_back(*psBox); });
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(iResult, IDCANCEL);
    ASSERT_EQ(asBoxes.size(), 1u);
    EXPECT_STREQ(asBoxes[0].szCaption, "Error Saving Settings");
    EXPECT_EQ(asBoxes[0].uType, MB_ICONEXCLAMATION);
    // The file must go first, since a folder can't be renamed onto it.
    std::filesystem::remove(Folder());
    std::filesystem::rename(m_Home / "moved", Folder());
    EXPECT_EQ(ReadIni(), kDialogIni);
}

TEST_F(ConfigDialogTest, WithoutAnAdapterOnlyGetRecommendedStaysAndNothingIsWritten)
{
    setenv("TV_DEVICE", "none", 1);
    CConfigDialog dlg;
    std::vector<S_DlgControlInfo> asInfo;
    INT_PTR iResult = RunDialog(dlg, [&](CDialog* pDialog) {
        // Taken before the clicks, so it shows the state the start left behind.
        asInfo = Controls(pDialog);
        PlatDialogTestClick(pDialog, IDC_RECOMMENDED);
        PlatDialogTestKey(pDialog, IDC_RESOLUTION, VK_RETURN);
        // Sent straight to the dialog, because the Apply button is disabled and this way the
        // handler is still reached.
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED));
        PlatDialogTestClose(pDialog);
    });
    EXPECT_EQ(iResult, IDCANCEL);
    // The one box comes from the start; the three attempts to use the dialog add none.
    ASSERT_EQ(PlatDialogTestMessageBoxCount(), 1u);
    S_DlgMessageBoxRecord sBox;
    ASSERT_EQ(PlatDialogTestMessageBoxGet(0, &sBox), 1);
    EXPECT_STREQ(sBox.szText, "Error Creating D3D!");
    EXPECT_STREQ(sBox.szCaption, "Error Initializing Directx");
    EXPECT_EQ(sBox.uType, MB_ICONEXCLAMATION);
    for (const S_DlgControlInfo& sInfo : asInfo) {
        if (sInfo.eKind == DLGK_STATIC)
            continue;
        EXPECT_EQ(sInfo.bEnabled, sInfo.uId == IDC_RECOMMENDED ? 1 : 0) << sInfo.uId;
    }
    // The first start made the folder, and nothing was written into it.
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    EXPECT_FALSE(std::filesystem::exists(Ini()));
}

// pContext is the caller's count of readings so far. The index wraps after four, so a repeated
// measurement sees the same sequence. At 1,200 MHz, 60,000,000 cycles are 50 milliseconds.
uint64_t DialogTsc(void* pContext)
{
    // Readings for a 1,200 MHz clock: the wait counts 60,000,000 cycles, the overhead none.
    static const uint64_t s_auReadings[] = {0, 60000000, 0, 0};
    int* piAt = (int*)pContext;
    return s_auReadings[(*piAt)++ & 3];
}

TEST_F(ConfigDialogTest, AFirstStartShowsTheRecommendationAndWritesNothing)
{
    S_PlatCpuInjection sCpu = {};
    // After the leaf number the values follow as EAX, EBX, ECX and EDX. An EAX of 1 in leaf 0
    // makes leaf 1 the highest one.
    PlatCpuInjectLeaf(&sCpu, 0, 1, 0x756E6547, 0x6C65746E, 0x49656E69);  // GenuineIntel
    // Bit 4 of EDX reports the time stamp counter that DialogTsc stands in for.
    PlatCpuInjectLeaf(&sCpu, 1, 0x671, 0, 0, 1u << 4);
    int iReading = 0;
    sCpu.pfnTsc = DialogTsc;
    sCpu.pContext = &iReading;
    PlatCpuInject(&sCpu);
    CConfigDialog dlg;
    std::vector<S_DlgControlInfo> asInfo;
    RunDialog(dlg, [&](CDialog* pDialog) {
        asInfo = Controls(pDialog);
        PlatDialogTestKey(pDialog, IDC_RESOLUTION, VK_ESCAPE);
    });
    // The injection is taken back before sCpu and iReading go out of scope, and so that later
    // tests don't run on this processor.
    PlatCpuInject(nullptr);
    for (const S_DlgControlInfo& sInfo : asInfo) {
        if (sInfo.uId == IDC_RESOLUTION)
            EXPECT_STREQ(sInfo.szCaption, "800 X 600 - 32 bits");
        if (sInfo.uId == IDC_REFRESH)
            EXPECT_STREQ(sInfo.szCaption, "Default");
        if (sInfo.uId == IDC_GAMMA_TEXT)
            EXPECT_STREQ(sInfo.szCaption, "50 %");
        // The bilinear button is left out, so this test says nothing about whether it is enabled.
        if (sInfo.eKind != DLGK_STATIC && sInfo.uId != IDC_FILTER_BILINEAR)
            EXPECT_TRUE(sInfo.bEnabled) << sInfo.uId;
        if (sInfo.uId == IDC_VIDEO_YES || sInfo.uId == IDC_SHADOWS_ON || sInfo.uId == IDC_LOD_NO ||
            sInfo.uId == IDC_PITCH_ON)
            EXPECT_TRUE(sInfo.bChecked) << sInfo.uId;
    }
    EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(ConfigDialogTest, Command1025WritesTheSameReportAsTheSwitch)
{
    // The adapter the program starts with.
    PlatNullDeviceResetConfig();
    WriteIni(kDialogIni);
    // A report left by an earlier run would otherwise pass for the dialog's.
    std::filesystem::remove(kConfigCapsFile);
    CConfigDialog dlg;
    RunDialog(dlg, [&](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WRITE_DEVICE_CAPS, 0)); });
    ASSERT_TRUE(std::filesystem::is_regular_file(kConfigCapsFile));
    std::ifstream sDialogIn(kConfigCapsFile, std::ios::binary);
    std::string sFromDialog((std::istreambuf_iterator<char>(sDialogIn)), std::istreambuf_iterator<char>());

    const char* pszBuild = getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    // The report's name is relative to the working directory, so the switch runs in a folder of
    // its own and can't touch the dialog's file.
    std::filesystem::create_directories(m_Home / "switch");
    std::string sCommand = "cd '" + (m_Home / "switch").string() + "' && TV_DEVICE=null '" + pszBuild +
                           "/TarnvaleConfig' --write-device-caps";
    // The && passes on a failing cd as well, so 0 means that both steps worked.
    ASSERT_EQ(system(sCommand.c_str()), 0);
    std::ifstream sSwitchIn(m_Home / "switch" / kConfigCapsFile, std::ios::binary);
    std::string sFromSwitch((std::istreambuf_iterator<char>(sSwitchIn)), std::istreambuf_iterator<char>());
    // Without a minimum size, two empty reports would count as equal.
    EXPECT_GT(sFromDialog.size(), 1000u);
    EXPECT_EQ(sFromDialog, sFromSwitch);
}

class CTestConfigApp : public CConfigApp {};

TEST_F(ConfigDialogTest, TheProgramAppliesAndEndsWithZero)
{
    WriteIni(kDialogIni);
    // AfxWinMain is handed no application object, so this one has to exist before the call and
    // live through it.
    CTestConfigApp sApp;
    DialogRun sRun;
    sRun.fnShown = [](CDialog* pDialog) { PlatDialogTestClick(pDialog, IDC_APPLY); };
    HookDialogRun(&sRun);
    char acName[] = "TarnvaleConfig";
    char* apszArgv[] = {acName, nullptr};
    EXPECT_EQ(AfxWinMain(1, apszArgv), 0);
    // The hooks were set up with a pointer to sRun, so they are removed while it still exists.
    PlatDialogTestSetHooks(nullptr);
    EXPECT_TRUE(sRun.bShown);
    std::string sIni = ReadIni();
    EXPECT_NE(sIni.find("Pitch=0\n"), std::string::npos) << sIni;
    // Nothing was changed, so position 50 is written back as 50 * 460.
    EXPECT_NE(sIni.find("Gamma=23000.00\n"), std::string::npos) << sIni;
}

TEST_F(ConfigDialogTest, TheProgramWithoutADisplaySaysSoAndFails)
{
    const char* pszBuild = getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    std::string sCommand = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(pszBuild) +
                           "/TarnvaleConfig' > config_no_display.log 2>&1";
    int iStatus = system(sCommand.c_str());
    // The exit status means something only if the process ended by itself, not by a signal.
    ASSERT_TRUE(WIFEXITED(iStatus));
    // Exactly 1 also rules out 127, which a program that could not be found would give.
    EXPECT_EQ(WEXITSTATUS(iStatus), 1);
    std::ifstream sLog("config_no_display.log");
    std::string sText((std::istreambuf_iterator<char>(sLog)), std::istreambuf_iterator<char>());
    EXPECT_NE(sText.find("no display"), std::string::npos) << sText;
}

}  // namespace
