// The configuration dialog: template 102, its message map and handlers. Each handler reads
// what the user changed into the model, runs the model's step and shows the model again.
#include "config/config.h"

#include <cstdio>
#include <cstring>

namespace {

// Order matters here. A row with WS_GROUP starts a radio group that runs to the next row with
// WS_GROUP, and BS_AUTORADIOBUTTON clears the other buttons of its own group. IDC_LOD_NO to
// IDC_LOD_HIGH form one group because IDC_FILTER_POINT opens the next, so a radio button added
// elsewhere would join the wrong choice.
const S_DlgItemTemplate kConfigItems[] = {
    {IDC_RECOMMENDED, DLGK_PUSHBUTTON, "Get Recommended", 7, 149, 73, 16, BS_DEFPUSHBUTTON | BS_FLAT | WS_TABSTOP},
    {IDC_RESOLUTION, DLGK_COMBOBOX, nullptr, 7, 18, 253, 79, CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
    {IDC_VIDEO_YES, DLGK_RADIOBUTTON, "yes", 70, 52, 29, 8, BS_AUTORADIOBUTTON | BS_FLAT | WS_GROUP},
    {IDC_VIDEO_NO, DLGK_RADIOBUTTON, "no", 115, 52, 33, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {IDC_SHADOWS_ON, DLGK_RADIOBUTTON, "on", 70, 67, 39, 8, BS_AUTORADIOBUTTON | BS_FLAT | WS_GROUP},
    {IDC_SHADOWS_OFF, DLGK_RADIOBUTTON, "off", 115, 67, 29, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {IDC_LOD_NO, DLGK_RADIOBUTTON, "no", 70, 82, 23, 8, BS_AUTORADIOBUTTON | BS_FLAT | WS_GROUP},
    {IDC_LOD_LOW, DLGK_RADIOBUTTON, "low", 115, 82, 29, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {IDC_LOD_MEDIUM, DLGK_RADIOBUTTON, "medium", 160, 82, 39, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {IDC_LOD_HIGH, DLGK_RADIOBUTTON, "high ", 205, 82, 29, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {IDC_FILTER_POINT, DLGK_RADIOBUTTON, "point", 70, 97, 28, 8, BS_AUTORADIOBUTTON | BS_FLAT | WS_GROUP},
    {IDC_FILTER_BILINEAR, DLGK_RADIOBUTTON, "bilinear", 115, 97, 38, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {IDC_FILTER_TRILINEAR, DLGK_RADIOBUTTON, "trilinear", 160, 97, 41, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {IDC_GAMMA, DLGK_TRACKBAR, nullptr, 70, 128, 135, 14,
     TBS_HORZ | TBS_NOTICKS | TBS_TOP | WS_BORDER | WS_GROUP | WS_TABSTOP},
    {IDC_APPLY, DLGK_PUSHBUTTON, "Apply Settings", 182, 149, 78, 16, BS_FLAT | WS_TABSTOP},
    {IDC_STATIC, DLGK_STATIC, "Resolution:", 7, 7, 36, 8, 0},
    {IDC_STATIC, DLGK_STATIC, "Video Screens: ", 7, 52, 51, 8, 0},
    {IDC_STATIC, DLGK_STATIC, "Shadows:", 7, 67, 33, 8, 0},
    {IDC_STATIC, DLGK_STATIC, "Force LOD:", 7, 82, 44, 8, 0},
    {IDC_STATIC, DLGK_STATIC, "Texture Filtering:", 7, 97, 56, 8, 0},
    {IDC_STATIC, DLGK_STATIC, "Gamma:", 7, 127, 30, 8, 0},
    {IDC_GAMMA_TEXT, DLGK_STATIC, "100 %", 225, 127, 25, 8, 0},
    {IDC_STATIC, DLGK_STATIC, "Pitch Detail:", 7, 112, 39, 8, 0},
    {IDC_PITCH_ON, DLGK_RADIOBUTTON, "on", 70, 112, 28, 8, BS_AUTORADIOBUTTON | BS_FLAT | WS_GROUP},
    {IDC_PITCH_OFF, DLGK_RADIOBUTTON, "off", 115, 112, 38, 8, BS_AUTORADIOBUTTON | BS_FLAT},
    {IDC_REFRESH, DLGK_COMBOBOX, nullptr, 115, 35, 145, 79, CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
    {IDC_STATIC, DLGK_STATIC, "Refresh Rate (Hz):", 7, 39, 63, 8, 0},
};

// The model calls this through pfnMessage. It relies on pContext being the CConfigDialog that the
// constructor stored there.
void ShowMessage(S_ConfigModel* psModel, const char* pszText, const char* pszCaption)
{
    CConfigDialog* pDialog = (CConfigDialog*)psModel->pContext;
    pDialog->MessageBox(pszText, pszCaption, MB_ICONEXCLAMATION);
}

// A combo box shows the model's list; its entries are put back only when they changed.
void ShowList(CComboBox* pCombo, const S_ConfigList& sList)
{
    // Counts are compared first, so the loop below never asks the combo box for an entry it lacks.
    // The loop then stops at the first entry whose text or item data differs.
    bool bSame = pCombo->GetCount() == (int)sList.asText.size();
    char szText[128];
    for (size_t i = 0; bSame && i < sList.asText.size(); ++i) {
        pCombo->GetLBText((int)i, szText, sizeof(szText));
        bSame = sList.asText[i] == szText && pCombo->GetItemData((int)i) == sList.auData[i];
    }
    if (!bSame) {
        // Emptied as the dialog always empties its lists: entry 0 until none is left.
        int iLeft = pCombo->GetCount();
        // DeleteString returns the number of entries left, which drives the loop. CB_ERR ends it
        // too, so a failed delete cannot spin forever.
        while (iLeft > 0 && iLeft != CB_ERR)
            iLeft = pCombo->DeleteString(0);
        for (size_t i = 0; i < sList.asText.size(); ++i) {
            // The item data goes to the index AddString returns, so text and data stay paired
            // wherever the combo box puts the entry.
            int iEntry = pCombo->AddString(sList.asText[i].c_str());
            pCombo->SetItemData(iEntry, sList.auData[i]);
        }
    }
    // The selection is set even when the entries were kept, because the model may have moved it
    // alone. An iSel of -1 leaves the box with nothing selected, matching what GetCurSel reports
    // for that state.
    pCombo->SetCurSel(sList.iSel);
}

}  // namespace

// The item count comes from the array itself, so a row added to kConfigItems needs no change here.
// The size 269 by 172 and the item positions are in dialog units, which scale with the 8 point
// font.
const S_DlgTemplate g_sConfigTemplate = {
    IDD_CONFIG,
    "Tarnvale Configuration",
    269,
    172,
    "MS Shell Dlg",
    8,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS,
    WS_EX_APPWINDOW,
    kConfigItems,
    (UINT)(sizeof(kConfigItems) / sizeof(kConfigItems[0])),
};

void ConfigRegisterResources(void)
{
    // Every CConfigDialog constructor calls this, and the flag makes later calls return at once,
    // so the template and icons are registered a single time.
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    AfxRegisterDialogTemplate(&g_sConfigTemplate);
    for (UINT uId : {IDI_CONFIG_OTHER, IDI_CONFIG}) {
        const uint8_t* pPixels = ConfigIconPixels(uId);
        // An icon without pixels is skipped and the other one is still registered.
        if (pPixels)
            AfxRegisterIconResource(uId, AfxCreateIcon(kConfigIconSize, kConfigIconSize, pPixels));
    }
}

// ---------------------------------------------------------------------------------------
// CConfigDialog

CConfigDialog::CConfigDialog() : CDialog(IDD_CONFIG)
{
    // Registration has to come before the icon lookup on the next line, which asks for IDI_CONFIG.
    ConfigRegisterResources();
    // Without an application object there is nothing to call LoadIcon on, so the icon is looked up
    // directly.
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_CONFIG) : AfxFindIconResource(IDI_CONFIG);
    m_sModel.pfnMessage = ShowMessage;
    m_sModel.pContext = this;
}

CConfigDialog::~CConfigDialog() {}

BEGIN_MESSAGE_MAP(CConfigDialog, CDialog)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_HSCROLL()
ON_BN_CLICKED(IDC_RECOMMENDED, OnGetRecommended)
ON_BN_CLICKED(IDC_APPLY, OnApplySettings)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
ON_COMMAND(IDC_WRITE_DEVICE_CAPS, OnWriteDeviceCaps)
ON_CBN_SELCHANGE(IDC_RESOLUTION, OnSelChangeResolution)
END_MESSAGE_MAP()

void CConfigDialog::DoDataExchange(CDataExchange* pDX)
{
    // DDX_Control ties the members to the dialog's controls. ReadControls, ShowModel and OnHScroll
    // use these members, so the exchange has to run before them.
    DDX_Control(pDX, IDC_GAMMA, m_GammaSlider);
    DDX_Control(pDX, IDC_GAMMA_TEXT, m_GammaText);
}

BOOL CConfigDialog::OnInitDialog()
{
    // The base class runs DoDataExchange, which attaches the gamma slider and its text. ShowModel
    // below depends on that.
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    EnableToolTips(TRUE);
    // The model's steps; an error box shows the dialog as it stands at that step.
    ConfigInitDialog(&m_sModel);
    ShowModel();
    // TRUE lets the dialog manager set the initial focus itself.
    return TRUE;
}

// Copies the user's choices into the model. Handlers call it before a model step, because
// ShowModel afterwards writes the model back and would otherwise undo changes the model had not
// seen.
void CConfigDialog::ReadControls()
{
    CComboBox* pResolution = (CComboBox*)GetDlgItem(IDC_RESOLUTION);
    CComboBox* pRefresh = (CComboBox*)GetDlgItem(IDC_REFRESH);
    m_sModel.sResolution.iSel = pResolution->GetCurSel();
    m_sModel.sRefresh.iSel = pRefresh->GetCurSel();
    for (int g = 0; g < CFG_GROUP_COUNT; ++g) {
        // Finds the checked button among the ids belonging to group g. If none is checked,
        // auChecked[g] keeps its earlier value.
        for (UINT uId : kConfigEnableIds)
            if (ConfigGroupOf(uId) == g && IsDlgButtonChecked((int)uId))
                m_sModel.auChecked[g] = uId;
    }
    m_sModel.iGammaPos = m_GammaSlider.GetPos();
}

void CConfigDialog::ShowModel()
{
    ShowList((CComboBox*)GetDlgItem(IDC_RESOLUTION), m_sModel.sResolution);
    ShowList((CComboBox*)GetDlgItem(IDC_REFRESH), m_sModel.sRefresh);
    // An id of 0 means the model has no choice for this group, so its buttons are left as they
    // are.
    for (int g = 0; g < CFG_GROUP_COUNT; ++g)
        if (m_sModel.auChecked[g])
            CheckDlgButton((int)m_sModel.auChecked[g], 1);
    // The range is set before the position because a trackbar clamps a position to its current
    // range.
    m_GammaSlider.SetRange(m_sModel.iGammaMin, m_sModel.iGammaMax, FALSE);
    m_GammaSlider.SetPos(m_sModel.iGammaPos);
    m_GammaText.SetWindowText(m_sModel.szGammaText);
    // abEnabled runs parallel to kConfigEnableIds: flag i belongs to id i. Each id listed there
    // must exist in the template, since the GetDlgItem result is used directly.
    for (size_t i = 0; i < kConfigEnableCount; ++i)
        GetDlgItem((int)kConfigEnableIds[i])->EnableWindow(m_sModel.abEnabled[i]);
}

void CConfigDialog::LoadIniSettings()
{
    ReadControls();
    ConfigLoadIniSettings(&m_sModel);
    ShowModel();
}

void CConfigDialog::FillRefreshRates(const D3DDISPLAYMODE* psMode)
{
    ReadControls();
    ConfigFillRefreshRates(&m_sModel, psMode);
    ShowModel();
}

void CConfigDialog::OnDestroy()
{
    // The pointer is cleared after Release, so a second pass through here cannot release the
    // object twice.
    if (m_sModel.psD3D) {
        m_sModel.psD3D->pFuncs->Release(m_sModel.psD3D);
        m_sModel.psD3D = nullptr;
    }
}

void CConfigDialog::OnPaint()
{
    if (IsIconic()) {
        // CPaintDC also validates the update region. Without it Windows would keep sending
        // WM_PAINT.
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
        int cxIcon = GetSystemMetrics(SM_CXICON);
        int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // Centres the icon, with the + 1 rounding an odd gap up. A client width of 37 and an icon
        // of 32 give (37 - 32 + 1) / 2 = 3.
        int x = (rect.Width() - cxIcon + 1) / 2;
        int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CConfigDialog::OnQueryDragIcon()
{
    return m_hIcon;
}

void CConfigDialog::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    // Brings the slider's new position into the model first. Afterwards just the slider and its
    // text are shown again, not the whole model as in the other handlers.
    ReadControls();
    ConfigHScroll(&m_sModel, nSBCode);
    m_GammaSlider.SetPos(m_sModel.iGammaPos);
    m_GammaText.SetWindowText(m_sModel.szGammaText);
}

void CConfigDialog::OnGetRecommended()
{
    ReadControls();
    ConfigGetRecommended(&m_sModel);
    ShowModel();
}

void CConfigDialog::OnApplySettings()
{
    ReadControls();
    // A false result keeps the dialog open, with the user's choices still in the controls.
    if (ConfigApplySettings(&m_sModel))
        EndDialog(IDOK);
}

BOOL CConfigDialog::OnToolTipNeedText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    TOOLTIPTEXTA* pTTT = (TOOLTIPTEXTA*)pNMHDR;
    UINT_PTR nID = pNMHDR->idFrom;
    // With TTF_IDISHWND set, idFrom holds the control's window handle rather than its id, so it is
    // translated before the text lookup. An id of 0 gets no text.
    if (pTTT->uFlags & TTF_IDISHWND) {
        nID = (UINT_PTR)::GetDlgCtrlID((HWND)nID);
        if (nID)
            pTTT->lpszText = m_sModel.sTexts.Find((uint32_t)nID)->szText;
    }
    CToolTipCtrl* pToolTip = AfxGetToolTipCtrl();
    if (pToolTip) {
        // The tip stays up for 32000 ms. Setting a maximum width also lets a long text wrap over
        // several lines.
        pToolTip->SetDelayTime(TTDT_AUTOPOP, 32000);
        pToolTip->SetTipBkColor(RGB(170, 204, 255));
        pToolTip->SetMaxTipWidth(200);
        pToolTip->SetTipTextColor(RGB(0, 34, 17));
    }
    *pResult = 0;
    return TRUE;
}

void CConfigDialog::OnWriteDeviceCaps()
{
    ConfigWriteDeviceCaps(&m_sModel);
}

void CConfigDialog::OnSelChangeResolution()
{
    // Picks up the newly chosen resolution before the step runs. ShowModel then refills whichever
    // lists the step changed.
    ReadControls();
    ConfigSelChangeResolution(&m_sModel);
    ShowModel();
}

// ---------------------------------------------------------------------------------------
// CConfigApp

BOOL CConfigApp::InitInstance()
{
    // Starts at 1 because m_argv[0] is the program itself. The switch is accepted at any later
    // position, and no dialog is opened.
    for (int i = 1; i < m_argc; ++i) {
        if (m_argv[i] && strcmp(m_argv[i], kConfigSwitchDeviceCaps) == 0) {
            // The report alone, from the same Direct3D object and format names the dialog
            // would have.
            S_ConfigModel sModel;
            sModel.sTexts.Set(0, "none");
            sModel.psD3D = Direct3DCreate8(D3D_SDK_VERSION);
            if (!sModel.psD3D) {
                fprintf(stderr, "TarnvaleConfig: no Direct3D device (TV_DEVICE), so no report is written\n");
                m_nExitCode = 1;
                return FALSE;
            }
            ConfigSetFormatNames(&sModel.sTexts);
            // The exit code tells a calling script the result: 0 when the report was written, 1
            // when it was not.
            m_nExitCode = ConfigWriteDeviceCaps(&sModel) ? 0 : 1;
            return FALSE;
        }
    }
    // Registers the common control classes. The trackbar in the template needs its class before
    // the dialog is created.
    InitCommonControls();
    CConfigDialog dlg;
    // m_pMainWnd points at a local object, so it is cleared after DoModal, before dlg goes out of
    // scope.
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // No message loop of the application's own: the program ends here.
    return FALSE;
}
