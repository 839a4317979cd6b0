// TarnvaleConfig: the display configuration tool. One dialog lists the display adapter's
// modes and refresh rates, recommends settings, and writes the section "Display Options" of
// the game's ini file; the game reads that section at its next start.
//
// The settings work on a plain model of the dialog (S_ConfigModel): the lists, the radio
// groups, the gamma trackbar and text, each control's enabled flag. The handlers change the
// model; the dialog (CConfigDialog) reads what the user changed into it before a handler
// runs and shows it afterwards, so the settings run headless in tests. The model owns the
// Direct3D object and the control-text list; the dialog owns the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/dialog/dialog.h"

// ---------------------------------------------------------------------------------------
// Resources

enum : UINT {
    IDD_CONFIG = 102,
    IDI_CONFIG_OTHER = 128,
    IDI_CONFIG = 130
};

// Control ids of the dialog.
enum : UINT {
    IDC_VIDEO_YES = 1001,
    IDC_VIDEO_NO = 1002,
    IDC_FLAT_SHADING = 1003,     // tooltip text only; no such control
    IDC_GOURAUD_SHADING = 1004,  // tooltip text only; no such control
    IDC_SHADOWS_ON = 1006,
    IDC_SHADOWS_OFF = 1007,
    IDC_LOD_NO = 1010,
    IDC_LOD_LOW = 1011,
    IDC_LOD_MEDIUM = 1012,
    IDC_LOD_HIGH = 1013,
    IDC_FILTER_POINT = 1014,
    IDC_FILTER_BILINEAR = 1015,
    IDC_FILTER_TRILINEAR = 1016,
    IDC_APPLY = 1017,
    IDC_GAMMA = 1018,
    IDC_RECOMMENDED = 1019,
    IDC_GAMMA_TEXT = 1020,
    IDC_RESOLUTION = 1021,
    IDC_REFRESH = 1022,
    IDC_PITCH_ON = 1023,
    IDC_PITCH_OFF = 1024,
    IDC_WRITE_DEVICE_CAPS = 1025  // a command; no control carries it
};

extern const S_DlgTemplate g_sConfigTemplate;
// Registers template 102 and icons 128 and 130 (the generated pictures).
void ConfigRegisterResources(void);
// The generated icon pictures: 48 x 48, 24 bits, rows top first.
constexpr int kConfigIconSize = 48;
const uint8_t* ConfigIconPixels(UINT uId);

// ---------------------------------------------------------------------------------------
// The control-text list: tooltip texts by control id and format names by D3DFORMAT.

constexpr size_t kControlTextBytes = 256;

struct ControlTextNode {
    ControlTextNode* pPrev;
    ControlTextNode* pNext;
    uint32_t uKey;
    char szText[kControlTextBytes];
};

class CControlTextList {
public:
    CControlTextList();
    ~CControlTextList();
    CControlTextList(const CControlTextList&) = delete;
    CControlTextList& operator=(const CControlTextList&) = delete;

    // Finds the key's entry and replaces its text (at most 255 characters are kept).
    void Set(uint32_t uKey, const char* pszText);
    // The key's entry; a missing key is inserted with an empty text. When no node can be
    // made, the fallback entry (key 0xFFFFFFFF, empty text) is answered.
    ControlTextNode* Find(uint32_t uKey);

    ControlTextNode* m_pHead;
    ControlTextNode* m_pTail;
    ControlTextNode m_sFallback;

private:
    ControlTextNode* Insert(uint32_t uKey);
};

// Test hook: node allocations fail while this is set.
void ConfigTestFailTextNodes(bool bFail);

// The bit count of a format as the tool shows it: D3DFMT_UNKNOWN gives 5, the compressed,
// video and vertex-data formats 7, any format not in the tool's table 0.
uint32_t FormatBitsPerPixel(D3DFORMAT eFormat);

// Puts the tooltip texts under their control ids.
void ConfigSetToolTipTexts(CControlTextList* psList);
// Puts the format names under their D3DFORMAT values, key 0 ("D3DFMT_UNKNOWN") last.
void ConfigSetFormatNames(CControlTextList* psList);

// ---------------------------------------------------------------------------------------
// The model of the dialog

struct S_ConfigList {
    std::vector<std::string> asText;
    std::vector<uint32_t> auData;
    int iSel = -1;  // -1: none
};

// The radio groups, in the dialog's order.
enum E_ConfigGroup : int {
    CFG_GROUP_VIDEO = 0,  // 1001, 1002
    CFG_GROUP_SHADOWS,    // 1006, 1007
    CFG_GROUP_LOD,        // 1010 to 1013
    CFG_GROUP_FILTER,     // 1014 to 1016
    CFG_GROUP_PITCH,      // 1023, 1024
    CFG_GROUP_COUNT
};

// The ids whose enabled flag the model keeps.
constexpr UINT kConfigEnableIds[] = {
    IDC_RECOMMENDED, IDC_RESOLUTION, IDC_VIDEO_YES, IDC_VIDEO_NO, IDC_SHADOWS_ON, IDC_SHADOWS_OFF,
    IDC_LOD_NO, IDC_LOD_LOW, IDC_LOD_MEDIUM, IDC_LOD_HIGH, IDC_FILTER_POINT, IDC_FILTER_BILINEAR,
    IDC_FILTER_TRILINEAR, IDC_GAMMA, IDC_APPLY, IDC_PITCH_ON, IDC_PITCH_OFF, IDC_REFRESH};
constexpr size_t kConfigEnableCount = sizeof(kConfigEnableIds) / sizeof(kConfigEnableIds[0]);

constexpr size_t kConfigPathBytes = 512;

struct S_ConfigModel;
// How the model shows an error: a message box with the exclamation icon.
typedef void (*ConfigMessageFn)(S_ConfigModel* psModel, const char* pszText, const char* pszCaption);

struct S_ConfigModel {
    CControlTextList sTexts;
    IDirect3D8* psD3D = nullptr;
    char szIniPath[kConfigPathBytes] = {};
    bool bIniPresent = false;
    bool bIniPathOk = false;  // the documents folder was found and the path fits

    S_ConfigList sResolution;
    S_ConfigList sRefresh;
    UINT auChecked[CFG_GROUP_COUNT] = {};  // the checked id of each group, 0 none
    bool abEnabled[kConfigEnableCount];
    int iGammaMin = 0, iGammaMax = 0, iGammaPos = 0;
    char szGammaText[32] = {};

    ConfigMessageFn pfnMessage = nullptr;
    void* pContext = nullptr;

    S_ConfigModel();
    ~S_ConfigModel();
    S_ConfigModel(const S_ConfigModel&) = delete;
    S_ConfigModel& operator=(const S_ConfigModel&) = delete;
};

// Enabled flags and checks by control id.
bool ConfigIsEnabled(const S_ConfigModel* psModel, UINT uId);
void ConfigEnable(S_ConfigModel* psModel, UINT uId, bool bEnable);
void ConfigCheck(S_ConfigModel* psModel, UINT uId);
bool ConfigIsChecked(const S_ConfigModel* psModel, UINT uId);
// The group a radio id belongs to, or -1.
int ConfigGroupOf(UINT uId);
// Sets the trackbar position (clamped to its range).
void ConfigSetGammaPos(S_ConfigModel* psModel, int iPos);

// The ini file: <documents>\Quillary\Tarnvale Demo\TarnvaleDemo.ini. False (with the path
// empty) when the documents folder cannot be found or the path does not fit.
bool ConfigBuildIniPath(S_ConfigModel* psModel);
// The folder of the ini file, made with its parents. False when it cannot be made.
bool ConfigMakeIniFolder(const S_ConfigModel* psModel);

// Gamma: the ini text of a trackbar position ("%.2f" of p x 0.02 x 23000), and the position
// of an ini text (truncated; a text that is no number reads 0; huge values are bounded).
void ConfigGammaText(int iPos, char* pszOut, size_t uOutSize);
int ConfigGammaPosition(const char* pszText);

// The steps of the dialog (see CConfigDialog): the model does the work.
void ConfigInitDialog(S_ConfigModel* psModel);
void ConfigLoadIniSettings(S_ConfigModel* psModel);
void ConfigFillRefreshRates(S_ConfigModel* psModel, const D3DDISPLAYMODE* psMode);
void ConfigSelChangeResolution(S_ConfigModel* psModel);
void ConfigHScroll(S_ConfigModel* psModel, UINT uCode);
// Writes the ten keys in one replacement of the file; true when written (the dialog then
// ends). A failure shows its error and writes nothing.
bool ConfigApplySettings(S_ConfigModel* psModel);
void ConfigGetRecommended(S_ConfigModel* psModel);
// The device-capability report: the adapter's identity, every display mode and the hardware
// device's capabilities, written into kConfigCapsFile in the working folder (emptied first),
// each line ended by a carriage return and a line feed. Format names come from the model's
// control-text list. 1 when written; 0 (with a line on the standard error stream) when the
// Direct3D object is absent or the file cannot be written.
constexpr const char* kConfigCapsFile = "CricketDeviceCaps.cap";
int ConfigWriteDeviceCaps(S_ConfigModel* psModel);
int ConfigWriteDeviceCapsTo(S_ConfigModel* psModel, const char* pszPath);

// Lists the adapter's modes of at least 640 x 480 into the resolution list (emptied first),
// one entry per entry text, the first such mode's index as its item data; pfnEach (may be
// NULL) sees each such mode with whether its entry was just added and the entry's position.
// Nothing happens without the Direct3D object.
typedef void (*ConfigModeFn)(S_ConfigModel* psModel, const D3DDISPLAYMODE* psMode, bool bAdded, int iEntry,
                             void* pContext);
void ConfigListModes(S_ConfigModel* psModel, ConfigModeFn pfnEach, void* pContext);

// The entry text of a mode: "%d X %d - %s bits".
void ConfigModeText(const D3DDISPLAYMODE* psMode, char* pszOut, size_t uOutSize);

// ---------------------------------------------------------------------------------------
// Processor identification and the clock measurement behind Get Recommended

// The clock measurement: the time-stamp counter's cycles across a 50 ms wait on the
// performance counter, less the cost of the same calls without the wait.
class CClockSpeed {
public:
    CClockSpeed();
    int32_t m_iMHz = 0;
};

// What the processor says of itself. Building the record runs every probe in order; a probe
// that meets a fault gives up and the record keeps what earlier probes stored. Every field
// starts at zero.
class CProcessorInfo {
public:
    CProcessorInfo();
    ~CProcessorInfo();
    CProcessorInfo(const CProcessorInfo&) = delete;
    CProcessorInfo& operator=(const CProcessorInfo&) = delete;

    // The measured clock in MHz, or -1 without a measurement.
    int GetClockMHz() const;

    int32_t m_iVendor = 0;
    uint8_t m_bFpu = 0, m_bTsc = 0, m_bMmx = 0, m_bSse = 0, m_bSseUsable = 0, m_bSse2 = 0, m_bIa64 = 0,
            m_bApic = 0, m_bCmov = 0, m_bMtrr = 0, m_bAcpi = 0, m_bSerial = 0, m_bThermal = 0;
    int32_t m_iSpeedEstimate = 0;
    int32_t m_iL1Cache = 0, m_iL2Cache = 0, m_iL3Cache = 0;  // kilobytes, -1 not found
    uint8_t m_b3DNow = 0, m_b3DNowExt = 0, m_bMultiProcessor = 0, m_bExtendedMmx = 0, m_bMmxExt = 0;
    uint8_t m_bHyperThreading = 0;
    int32_t m_iLogicalProcessors = 0;
    int32_t m_iApicId = 0;
    CClockSpeed* m_pClock = nullptr;
    int32_t m_iType = 0, m_iFamily = 0, m_iModel = 0, m_iStepping = 0, m_iExtFamily = 0, m_iExtModel = 0;
    char m_szName[49] = {};
    char m_szVendor[13] = {};
    char m_szSerial[30] = {};
};

// Vendor codes.
enum : int32_t {
    CPU_VENDOR_AMD = 0,
    CPU_VENDOR_INTEL = 1,
    CPU_VENDOR_NSC = 2,
    CPU_VENDOR_UMC = 3,
    CPU_VENDOR_CYRIX = 4,
    CPU_VENDOR_NEXGEN = 5,
    CPU_VENDOR_CENTAUR = 6,
    CPU_VENDOR_RISE = 7,
    CPU_VENDOR_TRANSMETA = 8,
    CPU_VENDOR_UNKNOWN = 9
};

// The probes, in the order the record runs them; each answers true on success.
bool ProbeCpuid(CProcessorInfo* psInfo);
bool ReadVendorAndSignature(CProcessorInfo* psInfo);
bool ReadFeatureFlags(CProcessorInfo* psInfo);
bool MeasureClockSpeed(CProcessorInfo* psInfo);
bool EstimateSpeedWithoutTsc(CProcessorInfo* psInfo);
bool ReadExtendedCacheSizes(CProcessorInfo* psInfo);
bool ReadCacheDescriptors(CProcessorInfo* psInfo);
bool ReadBrandString(CProcessorInfo* psInfo);
bool LookupModelName(CProcessorInfo* psInfo);
bool ReadExtendedFeatures(CProcessorInfo* psInfo);
bool ReadSerialNumber(CProcessorInfo* psInfo);
// Whether the extended leaf may be read on this processor.
bool HasExtendedLeaf(CProcessorInfo* psInfo, uint32_t uLeaf);

// The cycles a call takes, or -1 when the counter cannot be read.
int64_t TimeCallInCycles(void (*pfnCall)(int), int iArgument);
// Busy-waits at least iMilliseconds on the performance counter (at once when its frequency
// cannot be read).
void WaitMilliseconds(int iMilliseconds);
// WaitMilliseconds's set-up without the wait.
void TimerOverheadCall(int iMilliseconds);

// ---------------------------------------------------------------------------------------
// The dialog and the application

class CConfigDialog : public CDialog {
public:
    CConfigDialog();
    ~CConfigDialog() override;

    S_ConfigModel m_sModel;
    HICON m_hIcon;
    CSliderCtrl m_GammaSlider;
    CStatic m_GammaText;

    void LoadIniSettings();
    void FillRefreshRates(const D3DDISPLAYMODE* psMode);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDestroy();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnGetRecommended();
    void OnApplySettings();
    BOOL OnToolTipNeedText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    void OnWriteDeviceCaps();
    void OnSelChangeResolution();

    // The model from the controls (what the user changed), and back.
    void ReadControls();
    void ShowModel();

    DECLARE_MESSAGE_MAP()
};

// The program: the dialog, or with --write-device-caps the report alone (no display needed;
// the exit code says whether it was written).
constexpr const char* kConfigSwitchDeviceCaps = "--write-device-caps";

class CConfigApp : public CWinApp {
public:
    BOOL InitInstance() override;
};
