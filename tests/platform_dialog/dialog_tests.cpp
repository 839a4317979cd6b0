// The dialog framework under a private X server: a template with one control of each kind,
// driven through GTK's own event delivery.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "tests/support/dialog_run.h"

namespace {

constexpr UINT kTestDialog = 700;
constexpr UINT kOtherDialog = 701;

// Ids 112 to 114 and 122 follow on from the first button of their radio group. kIdCommand has no
// row in the template, so it can only arrive as a WM_COMMAND sent by hand.
enum : UINT {
    kIdDefault = 101,
    kIdOther = 102,
    kIdCombo = 103,
    kIdRadio1 = 111,
    kIdRadio2,
    kIdRadio3,
    kIdRadio4,
    kIdRadioB1 = 121,
    kIdRadioB2,
    kIdLabel = 130,
    kIdTrackbar = 140,
    kIdUnknownKind = 150,
    kIdCommand = 1025
};

// Row order matters: the log lines checked below quote rows 8 and 11 counted from 0, so a row
// added above them changes both numbers. WS_GROUP on kIdRadio1 and kIdRadioB1 splits the six radio
// buttons into a group of four and a group of two. The last kIdDefault row repeats an id on
// purpose, while IDC_STATIC may repeat freely.
const S_DlgItemTemplate kTestItems[] = {
    {kIdDefault, DLGK_PUSHBUTTON, "Default", 7, 149, 73, 16, BS_DEFPUSHBUTTON | BS_FLAT | WS_TABSTOP},
    {kIdCombo, DLGK_COMBOBOX, nullptr, 7, 18, 253, 79, CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
    {kIdRadio1, DLGK_RADIOBUTTON, "one", 70, 52, 29, 8, BS_AUTORADIOBUTTON | BS_FLAT | WS_GROUP},
    {kIdRadio2, DLGK_RADIOBUTTON, "two", 115, 52, 33, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {kIdRadio3, DLGK_RADIOBUTTON, "three", 160, 52, 39, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {kIdRadio4, DLGK_RADIOBUTTON, "four ", 205, 52, 29, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {kIdRadioB1, DLGK_RADIOBUTTON, "on", 70, 67, 39, 8, BS_AUTORADIOBUTTON | BS_FLAT | WS_GROUP},
    {kIdRadioB2, DLGK_RADIOBUTTON, "off", 115, 67, 29, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {kIdUnknownKind, (E_DlgItemKind)99, "bad", 7, 82, 20, 8, 0},
    {kIdTrackbar, DLGK_TRACKBAR, nullptr, 70, 128, 135, 14, TBS_HORZ | TBS_NOTICKS | TBS_TOP | WS_BORDER | WS_GROUP | WS_TABSTOP},
    {kIdOther, DLGK_PUSHBUTTON, "Other", 182, 149, 78, 16, BS_FLAT | WS_TABSTOP},
    {kIdDefault, DLGK_PUSHBUTTON, "Twice", 100, 149, 40, 16, WS_TABSTOP},
    {IDC_STATIC, DLGK_STATIC, "Choices: ", 7, 52, 51, 8, 0},
    {IDC_STATIC, DLGK_STATIC, "Gamma:", 7, 127, 30, 8, 0},
    {kIdLabel, DLGK_STATIC, "100 %", 225, 127, 25, 8, 0},
};

// Width, height and the positions in the rows are dialog units, which become pixels only through
// the base units of the font named here.
const S_DlgTemplate kTestTemplate = {
    kTestDialog, "Framework Test", 269, 172, "MS Shell Dlg", 8,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS, WS_EX_APPWINDOW,
    kTestItems, (UINT)(sizeof(kTestItems) / sizeof(kTestItems[0])),
};

// A lone radio button leaves Return with no push button to press, which the IDOK test relies on.
const S_DlgItemTemplate kOtherItems[] = {
    {kIdRadio1, DLGK_RADIOBUTTON, "alone", 10, 10, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
};
// A template without a push button.
const S_DlgTemplate kOtherTemplate = {kOtherDialog, "Other", 100, 40, "MS Shell Dlg", 8, WS_CAPTION, 0, kOtherItems, 1};

// Scales a by b / c and rounds halves up, for values that are not negative and a positive c. With
// a 6-pixel base, 7 units across give (42 + 2) / 4 = 11, where plain division would give 10.
int RoundMulDiv(int a, int b, int c)
{
    return (a * b + c / 2) / c;
}

// One WM_HSCROLL as the handler saw it. Keeping the trackbar's own position next to the message's
// uPos lets a test show that the trackbar had moved before it reported.
struct Scroll {
    UINT uCode;
    UINT uPos;
    int iPosition;  // the trackbar's position when it reported
};

// Records what the framework delivers: the handlers append to the public vectors or raise the
// counters, and the tests compare those after driving the controls. The handlers for the buttons
// do not end the dialog.
class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(kTestDialog) {}

    std::vector<UINT> aClicks;  // ids of BN_CLICKED handlers run
    std::vector<Scroll> aScrolls;
    std::vector<int> aSelChanges;  // the selection each CBN_SELCHANGE saw
    int iDestroys = 0;
    int iCommands = 0;
    int iPaints = 0;
    // Makes OnOther open a message box, so a test can look at the dialog while that handler is
    // still waiting.
    bool bBoxFromOther = false;
    // Set after MessageBox returns, so it stays false for as long as the box is open.
    bool bAfterBox = false;
    // Set by the test before the dialog runs; OnPaint draws it when minimised and OnQueryDragIcon
    // hands it out.
    HICON hIcon = nullptr;
    CSliderCtrl m_Slider;
    CStatic m_Label;

protected:
    // The base call has to come first, since it runs DoDataExchange and so binds m_Slider to its
    // control. The range goes in before the position because positions are clamped to it. The
    // trackbar tests count on the start at 50.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        EnableToolTips(TRUE);
        m_Slider.SetRange(0, 100, FALSE);
        m_Slider.SetPos(50);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, kIdTrackbar, m_Slider);
        DDX_Control(pDX, kIdLabel, m_Label);
    }
    void OnDestroy() { ++iDestroys; }
    // Minimised, the icon is centred with halves rounded up: a client width of 404 and a 32-pixel
    // icon give (404 - 32 + 1) / 2 = 186. The paint DC is opened in that branch alone, so the base
    // class does its own painting otherwise.
    void OnPaint()
    {
        ++iPaints;
        if (IsIconic()) {
            CPaintDC dc(this);
            int cxIcon = GetSystemMetrics(SM_CXICON);
            int cyIcon = GetSystemMetrics(SM_CYICON);
            CRect rect;
            GetClientRect(&rect);
            dc.DrawIcon((rect.Width() - cxIcon + 1) / 2, (rect.Height() - cyIcon + 1) / 2, hIcon);
        } else {
            CDialog::OnPaint();
        }
    }
    HCURSOR OnQueryDragIcon() { return hIcon; }
    // Reads the position at the moment of the report, because the key codes come with an nPos of
    // 0.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { aScrolls.push_back({nSBCode, nPos, m_Slider.GetPos()}); }
    void OnDefault() { aClicks.push_back(kIdDefault); }
    void OnOther()
    {
        // Recorded before the box opens, so the click is already in the list while the box is up.
        aClicks.push_back(kIdOther);
        if (bBoxFromOther) {
            MessageBox("Something went wrong.", "Test Caption", MB_ICONEXCLAMATION);
            bAfterBox = true;
        }
    }
    // Answers a request for tip text. The return value TRUE says the message was handled. The
    // colours, width and delay are set on every request, so they are in place only once a tip has
    // been asked for.
    BOOL OnToolTip(UINT, NMHDR* pNMHDR, LRESULT* pResult)
    {
        TOOLTIPTEXTA* pTTT = (TOOLTIPTEXTA*)pNMHDR;
        UINT_PTR nID = pNMHDR->idFrom;
        // With TTF_IDISHWND set, idFrom holds a window handle and not an id, so it has to be
        // turned into the control id before it is compared.
        if (pTTT->uFlags & TTF_IDISHWND) {
            nID = (UINT_PTR)::GetDlgCtrlID((HWND)nID);
            // Static because lpszText keeps pointing at the text after this handler returns. The
            // next tip overwrites it.
            static char s_acText[64];
            if (nID == kIdDefault || nID == kIdTrackbar) {
                snprintf(s_acText, sizeof(s_acText), "Tip of %u:\nsecond line", (unsigned)nID);
                pTTT->lpszText = s_acText;
            } else {
                pTTT->lpszText = (char*)"";
            }
        }
        CToolTipCtrl* pTip = AfxGetToolTipCtrl();
        if (pTip) {
            pTip->SetDelayTime(TTDT_AUTOPOP, 32000);
            pTip->SetTipBkColor(RGB(170, 204, 255));
            pTip->SetMaxTipWidth(200);
            pTip->SetTipTextColor(RGB(0, 34, 17));
        }
        *pResult = 0;
        return TRUE;
    }
    void OnCommandFromOutside() { ++iCommands; }
    // The combo box has already taken the new selection when this runs, so GetCurSel gives the
    // entry the user chose.
    void OnSelChange()
    {
        CComboBox* pCombo = (CComboBox*)GetDlgItem(kIdCombo);
        aSelChanges.push_back(pCombo->GetCurSel());
    }
    DECLARE_MESSAGE_MAP()
};

// ON_COMMAND matches notification code 0, the value of BN_CLICKED, so kIdCommand with another code
// does not reach its handler. The tooltip range spans every 16-bit id, leaving OnToolTip to decide
// which controls have a tip.
BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_HSCROLL()
ON_BN_CLICKED(kIdDefault, OnDefault)
ON_BN_CLICKED(kIdOther, OnOther)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTip)
ON_COMMAND(kIdCommand, OnCommandFromOutside)
ON_CBN_SELCHANGE(kIdCombo, OnSelChange)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    // Clearing the message box records lets a test expect exact counts, whatever ran before it.
    void SetUp() override
    {
        REQUIRE_DIALOG_DISPLAY();
        AfxRegisterDialogTemplate(&kTestTemplate);
        AfxRegisterDialogTemplate(&kOtherTemplate);
        PlatDialogTestMessageBoxClear();
    }
    // Drops the hooks after each test so that none can run later with references to locals that
    // are gone.
    void TearDown() override { PlatDialogTestSetHooks(nullptr); }

    // Takes a snapshot: the buffer starts with room for 64 controls and is cut to the number
    // reported. Later changes in the dialog need a new call.
    static std::vector<S_DlgControlInfo> Controls(CDialog* pDialog)
    {
        std::vector<S_DlgControlInfo> asInfo(64);
        UINT uCount = PlatDialogTestControls(pDialog, asInfo.data(), (UINT)asInfo.size());
        asInfo.resize(uCount);
        return asInfo;
    }
    // Returns the first match, or null if there is none. The pointer goes into the caller's vector
    // and lasts no longer than it. The two IDC_STATIC labels share an id, so a search for it finds
    // just the first.
    static const S_DlgControlInfo* Find(const std::vector<S_DlgControlInfo>& asInfo, UINT uId)
    {
        for (const S_DlgControlInfo& sInfo : asInfo)
            if (sInfo.uId == uId)
                return &sInfo;
        return nullptr;
    }
};

TEST_F(DialogTest, TemplateBuildsEveryControlAtItsDialogUnitsAndRefusesBadRows)
{
    CTestDialog dlg;
    // Capturing starts before the run because rows are refused while the dialog is being built.
    testing::internal::CaptureStderr();
    std::vector<S_DlgControlInfo> asInfo;
    int iBaseX = 0, iBaseY = 0;
    RECT sClient = {};
    // Everything that needs live controls is copied out here; the checks below run after the
    // dialog is gone.
    INT_PTR iResult = RunDialog(dlg, [&](CDialog* pDialog) {
        asInfo = Controls(pDialog);
        PlatDialogTestBaseUnits(pDialog, &iBaseX, &iBaseY);
        pDialog->GetClientRect(&sClient);
        // Setting this variable to a path saves a picture of the dialog for a look by eye; it does
        // not change the checks.
        if (const char* pszShot = getenv("TV_DIALOG_SCREENSHOT"))
            PlatDialogTestScreenshot(pDialog, pszShot);
    });
    std::string sLog = testing::internal::GetCapturedStderr();
    // Nothing in the callback ends the dialog, and RunDialog then gives -2, which is distinct from
    // IDOK, IDCANCEL and the -1 of a missing template.
    EXPECT_EQ(iResult, -2);

    // The unknown kind and the repeated id are left out, each with a line naming the function.
    EXPECT_NE(sLog.find("CDialog::DoModal: template 700 row 8 has an unknown control kind 99"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("CDialog::DoModal: template 700 row 11 repeats control id 101"), std::string::npos) << sLog;
    // Fifteen rows less the two refused ones.
    ASSERT_EQ(asInfo.size(), 13u);

    // An 8-point sans font at 96 dots an inch: about 6 by 13 pixels.
    EXPECT_GE(iBaseX, 4);
    EXPECT_LE(iBaseX, 9);
    EXPECT_GE(iBaseY, 10);
    EXPECT_LE(iBaseY, 18);
    // With base units of 6 by 13, 269 by 172 units come to 404 by 280 pixels: (1614 + 2) / 4 and
    // (2236 + 4) / 8.
    EXPECT_EQ(sClient.right, RoundMulDiv(269, iBaseX, 4));
    EXPECT_EQ(sClient.bottom, RoundMulDiv(172, iBaseY, 8));

    size_t uRow = 0;
    // Controls are reported in template order, so uRow moves on only for rows that were built. A
    // new row that is meant to be refused has to be skipped here too, or every later comparison is
    // off by one.
    for (const S_DlgItemTemplate& sItem : kTestItems) {
        if (sItem.eKind == (E_DlgItemKind)99 || !strcmp(sItem.pszCaption ? sItem.pszCaption : "", "Twice"))
            continue;
        ASSERT_LT(uRow, asInfo.size());
        const S_DlgControlInfo& sInfo = asInfo[uRow++];
        SCOPED_TRACE(sInfo.uId);
        EXPECT_EQ(sInfo.uId, sItem.uId);
        EXPECT_EQ(sInfo.eKind, sItem.eKind);
        EXPECT_TRUE(sInfo.bEnabled);
        int iX = RoundMulDiv(sItem.x, iBaseX, 4), iY = RoundMulDiv(sItem.y, iBaseY, 8);
        EXPECT_EQ(sInfo.sRect.left, iX);
        EXPECT_EQ(sInfo.sRect.top, iY);
        // Position and size are rounded apart and then added. For x 7 and width 73 at a base of 6
        // that is 11 + 110 = 121, while rounding the sum of 80 units would give 120.
        EXPECT_EQ(sInfo.sRect.right, iX + RoundMulDiv(sItem.cx, iBaseX, 4));
        EXPECT_EQ(sInfo.sRect.bottom, iY + RoundMulDiv(sItem.cy, iBaseY, 8));
        // GTK puts the control where the template says, as wide as it says.
        EXPECT_EQ(sInfo.sAllocation.left, sInfo.sRect.left);
        EXPECT_EQ(sInfo.sAllocation.top, sInfo.sRect.top);
        EXPECT_EQ(sInfo.sAllocation.right, sInfo.sRect.right);
        // Heights of combo boxes and radio buttons are left out. In a Win32 template the combo box
        // height, 79 units here, takes in the dropped-down list and not just the closed box.
        if (sItem.eKind != DLGK_COMBOBOX && sItem.eKind != DLGK_RADIOBUTTON)
            EXPECT_EQ(sInfo.sAllocation.bottom, sInfo.sRect.bottom);
        if (sItem.eKind == DLGK_PUSHBUTTON || sItem.eKind == DLGK_RADIOBUTTON || sItem.eKind == DLGK_STATIC)
            EXPECT_STREQ(sInfo.szCaption, sItem.pszCaption);
        else
            EXPECT_STREQ(sInfo.szCaption, "");
    }
    // A radio group's first button starts checked, as GTK keeps one button of a group on.
    EXPECT_TRUE(Find(asInfo, kIdRadio1)->bChecked);
    EXPECT_FALSE(Find(asInfo, kIdRadio2)->bChecked);
    EXPECT_TRUE(Find(asInfo, kIdRadioB1)->bChecked);
    // The 50 comes from OnInitDialog, which shows that the binding was made before SetPos ran.
    EXPECT_EQ(Find(asInfo, kIdTrackbar)->iSelection, 50);
    EXPECT_EQ(Find(asInfo, kIdCombo)->iSelection, -1);
    EXPECT_EQ(dlg.iDestroys, 1);
    // The bound handles let go of the controls once the dialog is gone.
    EXPECT_EQ(dlg.m_Slider.GetSafeHwnd(), nullptr);
    // Without a handle the slider answers 0, as a missing control does, and not its last position.
    EXPECT_EQ(dlg.m_Slider.GetPos(), 0);
}

// The cases form one chain, each starting where the one before ended: 50, 51, 71, 0, 100, 99, 98,
// 99, 79, 99, 100, 100. Reordering or removing a row changes the positions expected after it. The
// last two stop at the end of the range, where 99 + 20 and 100 + 1 are both held at 100.
TEST_F(DialogTest, TrackbarStepsItselfBeforeItReports)
{
    CTestDialog dlg;
    struct Case {
        UINT uKey;
        UINT uCode;
        int iPos;
    };
    // From 50: each key's own step, then its code; every key ends with TB_ENDTRACK.
    const Case kCases[] = {
        {VK_RIGHT, TB_LINEDOWN, 51}, {VK_NEXT, TB_PAGEDOWN, 71}, {VK_HOME, TB_TOP, 0},   {VK_END, TB_BOTTOM, 100},
        {VK_LEFT, TB_LINEUP, 99},    {VK_UP, TB_LINEUP, 98},     {VK_DOWN, TB_LINEDOWN, 99}, {VK_PRIOR, TB_PAGEUP, 79},
        {VK_NEXT, TB_PAGEDOWN, 99},  {VK_NEXT, TB_PAGEDOWN, 100}, {VK_RIGHT, TB_LINEDOWN, 100},
    };
    RunDialog(dlg, [&](CDialog*) {
        for (const Case& sCase : kCases) {
            SCOPED_TRACE(sCase.uKey);
            dlg.aScrolls.clear();
            ASSERT_EQ(PlatDialogTestKey(&dlg, kIdTrackbar, sCase.uKey), 1);
            // Two reports come even when the position cannot change, as with VK_RIGHT at 100.
            ASSERT_EQ(dlg.aScrolls.size(), 2u);
            EXPECT_EQ(dlg.aScrolls[0].uCode, sCase.uCode);
            EXPECT_EQ(dlg.aScrolls[0].iPosition, sCase.iPos);
            EXPECT_EQ(dlg.aScrolls[0].uPos, 0u);
            EXPECT_EQ(dlg.aScrolls[1].uCode, TB_ENDTRACK);
            EXPECT_EQ(dlg.m_Slider.GetPos(), sCase.iPos);
        }
        // Positions set in code are clamped to the range and report nothing.
        dlg.aScrolls.clear();
        dlg.m_Slider.SetPos(130);
        EXPECT_EQ(dlg.m_Slider.GetPos(), 100);
        dlg.m_Slider.SetPos(-4);
        EXPECT_EQ(dlg.m_Slider.GetPos(), 0);
        dlg.m_Slider.SetRange(10, 20, FALSE);
        // The position was 0, below the new range, so SetRange itself pulls it up to 10.
        EXPECT_EQ(dlg.m_Slider.GetPos(), 10);
        EXPECT_EQ(dlg.m_Slider.GetRangeMin(), 10);
        EXPECT_EQ(dlg.m_Slider.GetRangeMax(), 20);
        EXPECT_TRUE(dlg.aScrolls.empty());
        // These are the steps of 20 and 1 used by the key cases above; narrowing the range to 10
        // units does not shrink the page.
        EXPECT_EQ(dlg.m_Slider.GetPageSize(), 20);
        EXPECT_EQ(dlg.m_Slider.GetLineSize(), 1);
    });
}

TEST_F(DialogTest, DraggingTheThumbReportsTrackingThenTheEndPosition)
{
    CTestDialog dlg;
    RunDialog(dlg, [&](CDialog*) {
        dlg.aScrolls.clear();
        ASSERT_EQ(PlatDialogTestDrag(&dlg, kIdTrackbar, 80), 1);
        // The least a drag can give is one tracking report, the final position and the end code.
        ASSERT_GE(dlg.aScrolls.size(), 3u);
        size_t n = dlg.aScrolls.size();
        // Stops before the last two reports, which are checked on their own. Here uPos carries the
        // position, unlike the reports from keys.
        for (size_t i = 0; i + 2 < n; ++i) {
            EXPECT_EQ(dlg.aScrolls[i].uCode, TB_THUMBTRACK);
            EXPECT_EQ((int)dlg.aScrolls[i].uPos, dlg.aScrolls[i].iPosition);
        }
        EXPECT_EQ(dlg.aScrolls[n - 2].uCode, TB_THUMBPOSITION);
        EXPECT_EQ(dlg.aScrolls[n - 1].uCode, TB_ENDTRACK);
        int iEnd = dlg.m_Slider.GetPos();
        EXPECT_EQ((int)dlg.aScrolls[n - 2].uPos, iEnd);
        // The drag works in pixels, so the end may miss the target by a step or two.
        EXPECT_NEAR(iEnd, 80, 2);
    });
}

TEST_F(DialogTest, ComboBoxListsFindsAndSelects)
{
    CTestDialog dlg;
    RunDialog(dlg, [&](CDialog* pDialog) {
        CComboBox* pCombo = (CComboBox*)pDialog->GetDlgItem(kIdCombo);
        EXPECT_EQ(pCombo->GetCount(), 0);
        EXPECT_EQ(pCombo->GetCurSel(), -1);
        EXPECT_EQ(pCombo->AddString("none"), 0);
        EXPECT_EQ(pCombo->AddString("640 X 480 - 16 bits"), 1);
        EXPECT_EQ(pCombo->AddString("800 X 600 - 32 bits"), 2);
        EXPECT_EQ(pCombo->SetItemData(1, 7), 0);
        EXPECT_EQ(pCombo->SetItemData(2, 12), 0);
        EXPECT_EQ(pCombo->SetItemData(3, 1), CB_ERR);
        // The result is the number of entries left, not an index. The entries behind the deleted
        // one move up and take their item data along, so 7 and 12 are now at 0 and 1.
        EXPECT_EQ(pCombo->DeleteString(0), 2);
        EXPECT_EQ(pCombo->DeleteString(5), CB_ERR);
        EXPECT_EQ(pCombo->GetItemData(0), 7u);
        EXPECT_EQ(pCombo->GetItemData(1), 12u);
        // Not sorted: a later entry stays last.
        EXPECT_EQ(pCombo->AddString("1024 X 768 - 16 bits"), 2);
        // The match ignores case but needs the whole text, so the shorter "640 X 480" fails. A
        // start of -1 searches from the first entry.
        EXPECT_EQ(pCombo->FindStringExact(-1, "640 x 480 - 16 bits"), 0);
        EXPECT_EQ(pCombo->FindStringExact(-1, "640 X 480"), CB_ERR);
        // The search begins after the given index: entries 1 and 2 are tried first, then entry 0.
        EXPECT_EQ(pCombo->FindStringExact(0, "640 X 480 - 16 BITS"), 0);  // goes round
        EXPECT_EQ(pCombo->FindStringExact(-1, "1024 x 768 - 16 bits"), 2);

        char acText[8];
        // Eight bytes hold seven characters and the terminator, and the result counts the
        // characters copied.
        EXPECT_EQ(pCombo->GetLBText(1, acText, sizeof(acText)), 7);
        EXPECT_STREQ(acText, "800 X 6");
        EXPECT_EQ(pCombo->GetLBText(3, acText, sizeof(acText)), CB_ERR);
        // A failed call still ends the buffer as an empty string, so the old text does not linger.
        EXPECT_STREQ(acText, "");
        EXPECT_EQ(pCombo->GetLBTextLen(2), 20);

        // Selections made in code report nothing; one made by the user reports once.
        EXPECT_EQ(pCombo->SetCurSel(1), 1);
        EXPECT_EQ(pCombo->GetCurSel(), 1);
        char acSel[64];
        pCombo->GetWindowText(acSel, (int)sizeof(acSel));
        EXPECT_STREQ(acSel, "800 X 600 - 32 bits");
        // Clearing the selection works although it returns CB_ERR, so the result alone does not
        // tell it from the bad index 9 below.
        EXPECT_EQ(pCombo->SetCurSel(-1), CB_ERR);
        EXPECT_EQ(pCombo->GetCurSel(), -1);
        EXPECT_EQ(pCombo->SetCurSel(9), CB_ERR);
        EXPECT_TRUE(dlg.aSelChanges.empty());
        ASSERT_EQ(PlatDialogTestChooseEntry(pDialog, kIdCombo, 2), 1);
        ASSERT_EQ(dlg.aSelChanges.size(), 1u);
        EXPECT_EQ(dlg.aSelChanges[0], 2);

        // Deleting everything from entry 0 down empties the box.
        int iLeft = pCombo->GetCount();
        // The count falls from 3 to 0. An error result is negative and would also end the loop,
        // which is why the exact 0 is checked afterwards.
        while (iLeft > 0)
            iLeft = pCombo->DeleteString(0);
        EXPECT_EQ(iLeft, 0);
        EXPECT_EQ(pCombo->GetCurSel(), -1);
        // The user's entry was deleted along with the rest, yet no further selection change was
        // reported.
        EXPECT_EQ(dlg.aSelChanges.size(), 1u);
    });
}

TEST_F(DialogTest, RadioButtonsCheckWithinTheirGroupOnly)
{
    CTestDialog dlg;
    RunDialog(dlg, [&](CDialog* pDialog) {
        // The second group is set first, so the check in the first group has something it could
        // wrongly undo.
        pDialog->CheckDlgButton(kIdRadioB2, 1);
        pDialog->CheckDlgButton(kIdRadio3, 1);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadio1), 0u);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadio2), 0u);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadio3), 1u);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadio4), 0u);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadioB1), 0u);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadioB2), 1u);
        // A click checks as the user expects, and the other group stays as it was.
        ASSERT_EQ(PlatDialogTestClick(pDialog, kIdRadio4), 1);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadio3), 0u);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadio4), 1u);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadioB2), 1u);
        // Disabled controls show so and take no clicks.
        pDialog->GetDlgItem(kIdRadio1)->EnableWindow(FALSE);
        EXPECT_FALSE(pDialog->GetDlgItem(kIdRadio1)->IsWindowEnabled());
        PlatDialogTestClick(pDialog, kIdRadio1);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(kIdRadio1), 0u);
        // The vector is a temporary that lives to the end of this statement, so the pointer from
        // Find must not be kept.
        EXPECT_FALSE(Find(Controls(pDialog), kIdRadio1)->bEnabled);
        // EnableWindow returns whether the control was disabled before the call, hence TRUE here.
        EXPECT_TRUE(pDialog->GetDlgItem(kIdRadio1)->EnableWindow(TRUE));
        EXPECT_TRUE(Find(Controls(pDialog), kIdRadio1)->bEnabled);
    });
}

TEST_F(DialogTest, ReturnPressesTheDefaultButtonAndAFocusedButton)
{
    CTestDialog dlg;
    RunDialog(dlg, [&](CDialog* pDialog) {
        // From the trackbar and the combo box Return goes to the default button.
        PlatDialogTestKey(pDialog, kIdTrackbar, VK_RETURN);
        PlatDialogTestKey(pDialog, kIdCombo, VK_RETURN);
        // A focused push button takes it itself.
        PlatDialogTestKey(pDialog, kIdOther, VK_RETURN);
        ASSERT_EQ(PlatDialogTestClick(pDialog, kIdDefault), 1);
        // The order tells the sources apart: two Returns passed on to the default button, one kept
        // by the focused button, and the click.
        EXPECT_EQ(dlg.aClicks, (std::vector<UINT>{kIdDefault, kIdDefault, kIdOther, kIdDefault}));
        // A disabled default button is not pressed, and the dialog does not end.
        dlg.aClicks.clear();
        // A disabled default button still counts as one: Return does nothing, whereas in a
        // template with no push button it ends the dialog with IDOK.
        pDialog->GetDlgItem(kIdDefault)->EnableWindow(FALSE);
        PlatDialogTestKey(pDialog, kIdTrackbar, VK_RETURN);
        PlatDialogTestClick(pDialog, kIdDefault);
        EXPECT_TRUE(dlg.aClicks.empty());
    });
    EXPECT_EQ(dlg.iDestroys, 1);
}

TEST_F(DialogTest, EscapeAndTheCloseBoxCancelWithoutAButtonHandler)
{
    for (int iHow = 0; iHow < 2; ++iHow) {
        SCOPED_TRACE(iHow ? "close box" : "Escape");
        CTestDialog dlg;
        bool bStillRunning = true;
        INT_PTR iResult = RunDialog(dlg, [&](CDialog* pDialog) {
            if (iHow)
                PlatDialogTestClose(pDialog);
            else
                PlatDialogTestKey(pDialog, kIdCombo, VK_ESCAPE);
            // The dialog ends when the modal run gets back to its loop.
            bStillRunning = pDialog->GetSafeHwnd() != nullptr;
        });
        EXPECT_TRUE(bStillRunning);
        // The message map has no entry for IDCANCEL, so this result comes from the base class.
        EXPECT_EQ(iResult, IDCANCEL);
        EXPECT_TRUE(dlg.aClicks.empty());
        EXPECT_EQ(dlg.iDestroys, 1);
    }
}

TEST_F(DialogTest, MessageBoxIsModalToTheDialogAndCaptured)
{
    CTestDialog dlg;
    dlg.bBoxFromOther = true;
    std::vector<S_DlgMessageBoxRecord> asSeen;
    std::vector<UINT> aClicksDuringBox;
    // Starts as true so that the later check for false also proves the box callback ran.
    bool bAfterBoxDuringBox = true;
    // The two callbacks nest. The click on kIdOther does not return while OnOther waits in
    // MessageBox; the second callback runs in that time and presses the box's button, and then the
    // first goes on and finds bAfterBox set.
    RunDialog(
        dlg,
        [&](CDialog* pDialog) {
            PlatDialogTestClick(pDialog, kIdOther);
            EXPECT_TRUE(dlg.bAfterBox);
        },
        [&](const S_DlgMessageBoxRecord* psBox) {
            // Copied while the box is up, so bOpen stays true in this copy although the stored
            // record changes when the box closes.
            asSeen.push_back(*psBox);
            bAfterBoxDuringBox = dlg.bAfterBox;
            // The dialog takes no input while the box is open.
            PlatDialogTestClick(&dlg, kIdDefault);
            PlatDialogTestKey(&dlg, 0, VK_ESCAPE);
            aClicksDuringBox = dlg.aClicks;
            EXPECT_EQ(PlatDialogTestMessageBoxPress(), 1);
        });
    ASSERT_EQ(asSeen.size(), 1u);
    EXPECT_STREQ(asSeen[0].szCaption, "Test Caption");
    EXPECT_STREQ(asSeen[0].szText, "Something went wrong.");
    EXPECT_EQ(asSeen[0].uType, MB_ICONEXCLAMATION);
    EXPECT_TRUE(asSeen[0].bOpen);
    EXPECT_FALSE(bAfterBoxDuringBox);
    // The click on the default button left no entry, although the dialog's handler for it is in
    // place.
    EXPECT_EQ(aClicksDuringBox, (std::vector<UINT>{kIdOther}));
    EXPECT_EQ(dlg.aClicks, (std::vector<UINT>{kIdOther}));
    ASSERT_EQ(PlatDialogTestMessageBoxCount(), 1u);
    S_DlgMessageBoxRecord sAfter;
    ASSERT_EQ(PlatDialogTestMessageBoxGet(0, &sAfter), 1);
    // The record outlives its box and is marked closed.
    EXPECT_FALSE(sAfter.bOpen);
}

TEST_F(DialogTest, MissingControlIsANullControlThatIgnoresEveryCall)
{
    CTestDialog dlg;
    RunDialog(dlg, [&](CDialog* pDialog) {
        testing::internal::CaptureStderr();
        // A missing id gives a log line and an object with a null handle, not a null pointer, so
        // callers can chain calls without a check. Getters then answer with their empty or error
        // value and setters do nothing.
        CWnd* pMissing = pDialog->GetDlgItem(999);
        std::string sLog = testing::internal::GetCapturedStderr();
        EXPECT_NE(sLog.find("CDialog::GetDlgItem"), std::string::npos);
        ASSERT_NE(pMissing, nullptr);
        EXPECT_EQ(pMissing->GetSafeHwnd(), nullptr);
        EXPECT_EQ(((CComboBox*)pMissing)->AddString("x"), CB_ERR);
        EXPECT_EQ(((CComboBox*)pMissing)->GetCurSel(), CB_ERR);
        EXPECT_EQ(((CComboBox*)pMissing)->DeleteString(0), CB_ERR);
        ((CSliderCtrl*)pMissing)->SetPos(4);
        EXPECT_EQ(((CSliderCtrl*)pMissing)->GetPos(), 0);
        pMissing->SetCheck(1);
        EXPECT_EQ(pMissing->GetCheck(), 0);
        EXPECT_FALSE(pMissing->EnableWindow(FALSE));
        EXPECT_FALSE(pMissing->IsWindowEnabled());
        pMissing->SetWindowText("text");
        // Filled beforehand to show that the call clears the buffer and does not just leave it
        // alone.
        char acText[8] = "old";
        EXPECT_EQ(pMissing->GetWindowText(acText, (int)sizeof(acText)), 0);
        EXPECT_STREQ(acText, "");
        pDialog->CheckDlgButton(998, 1);
        EXPECT_EQ(pDialog->IsDlgButtonChecked(998), 0u);
        // Another control's calls are unaffected.
        EXPECT_EQ(dlg.m_Slider.GetPos(), 50);
    });
}

TEST_F(DialogTest, ToolTipsAskTheMessageMapAndTakeItsLook)
{
    CTestDialog dlg;
    RunDialog(dlg, [&](CDialog* pDialog) {
        char acTip[128];
        ASSERT_EQ(PlatDialogTestToolTip(pDialog, kIdTrackbar, acTip, sizeof(acTip)), 1);
        EXPECT_STREQ(acTip, "Tip of 140:\nsecond line");
        ASSERT_EQ(PlatDialogTestToolTip(pDialog, kIdDefault, acTip, sizeof(acTip)), 1);
        EXPECT_STREQ(acTip, "Tip of 101:\nsecond line");
        // An empty text shows no tip.
        EXPECT_EQ(PlatDialogTestToolTip(pDialog, kIdCombo, acTip, sizeof(acTip)), 0);
        CToolTipCtrl* pTip = AfxGetToolTipCtrl();
        ASSERT_NE(pTip, nullptr);
        // These values were set by OnToolTip during the requests above, so this part has to follow
        // them.
        EXPECT_EQ(pTip->GetTipBkColor(), RGB(170, 204, 255));
        EXPECT_EQ(pTip->GetTipTextColor(), RGB(0, 34, 17));
        EXPECT_EQ(pTip->GetMaxTipWidth(), 200);
        EXPECT_EQ(pTip->GetDelayTime(TTDT_AUTOPOP), 32000);
    });
    // The tooltip control goes away with the dialog, which is why OnToolTip tests the pointer
    // before using it.
    EXPECT_EQ(AfxGetToolTipCtrl(), nullptr);
}

TEST_F(DialogTest, PaintDrawsTheIconCentredOnlyWhenMinimised)
{
    // Three bytes a pixel for a 4 by 4 icon; the test compares handles, so the colours do not
    // matter.
    static const uint8_t s_aPixels[4 * 4 * 3] = {0};
    CTestDialog dlg;
    dlg.hIcon = AfxCreateIcon(4, 4, s_aPixels);
    ASSERT_NE(dlg.hIcon, nullptr);
    RunDialog(dlg, [&](CDialog* pDialog) {
        int iX = -1, iY = -1;
        HICON hDrawn = nullptr;
        // The first paint is in the normal state and draws no icon; the second asks for the
        // minimised state.
        EXPECT_EQ(PlatDialogTestPaint(pDialog, 0, &iX, &iY, &hDrawn), 0);
        ASSERT_EQ(PlatDialogTestPaint(pDialog, 1, &iX, &iY, &hDrawn), 1);
        RECT sClient;
        pDialog->GetClientRect(&sClient);
        // The 32 stands for SM_CXICON and SM_CYICON, which OnPaint reads, so these sums hold only
        // while those metrics are 32.
        EXPECT_EQ(iX, (sClient.right - 32 + 1) / 2);
        EXPECT_EQ(iY, (sClient.bottom - 32 + 1) / 2);
        EXPECT_EQ(hDrawn, dlg.hIcon);
        EXPECT_EQ((HICON)pDialog->SendMessage(WM_QUERYDRAGICON), dlg.hIcon);
        // SetIcon returns the icon it replaces. The big and the small icon are stored apart, so
        // both first calls return null.
        EXPECT_EQ(pDialog->SetIcon(dlg.hIcon, TRUE), nullptr);
        EXPECT_EQ(pDialog->SetIcon(dlg.hIcon, FALSE), nullptr);
        EXPECT_EQ(pDialog->GetIcon(TRUE), dlg.hIcon);
    });
    // A lower bound, since GTK may ask for paints besides the two made here.
    EXPECT_GE(dlg.iPaints, 2);
    EXPECT_EQ(AfxCreateIcon(0, 4, s_aPixels), nullptr);
    EXPECT_EQ(AfxCreateIcon(4, 4, nullptr), nullptr);
}

TEST_F(DialogTest, CommandsReachTheMessageMapByIdOnly)
{
    CTestDialog dlg;
    RunDialog(dlg, [&](CDialog* pDialog) {
        // Id and notification code both have to match. The two messages after this one get one of
        // them wrong each, and the count stays at 1.
        EXPECT_EQ(pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(kIdCommand, BN_CLICKED)), 0);
        EXPECT_EQ(dlg.iCommands, 1);
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(kIdCommand + 1, BN_CLICKED));
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(kIdCommand, CBN_SELCHANGE));
        EXPECT_EQ(dlg.iCommands, 1);
        EXPECT_TRUE(dlg.aClicks.empty());
    });
}

TEST_F(DialogTest, EnterWithoutADefaultButtonEndsWithOkAndTemplatesMustExist)
{
    CDialog sOther(kOtherDialog);
    // A plain CDialog has no handlers of its own, so the IDOK comes from the base class.
    INT_PTR iResult = RunDialog(sOther, [&](CDialog* pDialog) { PlatDialogTestKey(pDialog, 0, VK_RETURN); });
    EXPECT_EQ(iResult, IDOK);
    CDialog sNone(9999);
    testing::internal::CaptureStderr();
    // Called directly, as no dialog comes up to be driven: DoModal logs the id and returns -1.
    EXPECT_EQ(sNone.DoModal(), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("CDialog::DoModal: no dialog template 9999"), std::string::npos);
}

class CTestApp : public CWinApp {
public:
    // Runs the dialog to its end inside start-up and returns FALSE, so that AfxWinMain leaves
    // without entering a message loop. m_pMainWnd points at a local and is cleared before that
    // local goes out of scope.
    BOOL InitInstance() override
    {
        InitCommonControls();
        CTestDialog dlg;
        m_pMainWnd = &dlg;
        iResult = RunDialog(dlg, [](CDialog* pDialog) { PlatDialogTestKey(pDialog, 0, VK_ESCAPE); });
        m_pMainWnd = nullptr;
        return FALSE;
    }
    INT_PTR iResult = 0;
};

TEST_F(DialogTest, ApplicationRunsItsDialogAndEndsWithoutALoopOfItsOwn)
{
    // Constructing the object is what makes it the application AfxGetApp returns and AfxWinMain
    // runs.
    CTestApp sApp;
    char acName[] = "dialog_tests";
    char* apszArgv[] = {acName, nullptr};
    EXPECT_EQ(AfxGetApp(), &sApp);
    EXPECT_EQ(AfxWinMain(1, apszArgv), 0);
    EXPECT_EQ(sApp.iResult, IDCANCEL);
    EXPECT_EQ(sApp.m_argc, 1);
}

}  // namespace
