// The dialog's settings on its model: the ini file, the display-mode lists, the gamma
// trackbar and Apply. Everything here runs without a window.
#include "config/config.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/system/settings/settings.h"
#include "platform/ini/ini.h"
#include "platform/os/os.h"
#include "platform/storage/storage.h"

namespace {

// Holds the dialog's state in one S_ConfigModel and carries it between the ini file, the adapter's
// mode list and the controls. ConfigInitDialog comes first: it finds the ini path, resets the
// lists and the gamma range, creates the Direct3D object, then loads the ini or takes the
// recommended settings. Later steps work on that same model; a resolution entry leads back to a
// mode through its item data when the selection changes, and through its text in
// ConfigApplySettings. Without a Direct3D object, listing modes, changing the resolution and
// applying return without effect.
const char* const kD3DErrorCaption = "Error Initializing Directx";
const char* const kSettingsErrorCaption = "Error Saving Settings";

// Gamma texts longer than this are cut when read.
constexpr size_t kGammaTextBytes = 128;
// Gamma values are bounded to this before they become a trackbar position, so the position
// and its text stay far inside an int.
constexpr double kGammaLimit = 46000000.0;

// The buttons of one radio group. Slots past iCount are zero, and iCount keeps ConfigGroupOf from
// matching them: the two-button groups leave auIds[2] and auIds[3] at 0.
struct Group {
    UINT auIds[4];
    int iCount;
};
// A row's position is its group index and also the index into auChecked, so the rows must keep the
// order of the group constants. The first id of a row is the button the constructor checks.
const Group kGroups[CFG_GROUP_COUNT] = {
    {{IDC_VIDEO_YES, IDC_VIDEO_NO}, 2},
    {{IDC_SHADOWS_ON, IDC_SHADOWS_OFF}, 2},
    {{IDC_LOD_NO, IDC_LOD_LOW, IDC_LOD_MEDIUM, IDC_LOD_HIGH}, 4},
    {{IDC_FILTER_POINT, IDC_FILTER_BILINEAR, IDC_FILTER_TRILINEAR}, 3},
    {{IDC_PITCH_ON, IDC_PITCH_OFF}, 2},
};

// The position in kConfigEnableIds doubles as the index into abEnabled. An id outside the table
// gives -1, which callers must test before indexing.
int EnableIndex(UINT uId)
{
    for (size_t i = 0; i < kConfigEnableCount; ++i)
        if (kConfigEnableIds[i] == uId)
            return (int)i;
    return -1;
}

// Falls back to stderr when no handler is set, so an error still shows when there is no dialog.
void Message(S_ConfigModel* psModel, const char* pszText, const char* pszCaption)
{
    if (psModel->pfnMessage)
        psModel->pfnMessage(psModel, pszText, pszCaption);
    else
        fprintf(stderr, "%s: %s\n", pszCaption, pszText);
}

void ClearList(S_ConfigList* psList)
{
    psList->asText.clear();
    psList->auData.clear();
    psList->iSel = -1;
}

// Grows both vectors together; an entry's text and item data share one index, so neither may be
// changed alone. The selection is left as it was.
int AddToList(S_ConfigList* psList, const char* pszText, uint32_t uData)
{
    psList->asText.push_back(pszText);
    psList->auData.push_back(uData);
    return (int)psList->asText.size() - 1;
}

int FindInList(const S_ConfigList* psList, const char* pszText)
{
    for (size_t i = 0; i < psList->asText.size(); ++i)
        if (PlatStrCaseCmp(psList->asText[i].c_str(), pszText) == 0)
            return (int)i;
    return -1;
}

// Turns any position outside the list into -1, so callers may pass "nothing found" straight in.
void SelectInList(S_ConfigList* psList, int iSel)
{
    psList->iSel = iSel >= 0 && iSel < (int)psList->asText.size() ? iSel : -1;
}

uint32_t ModeCount(IDirect3D8* psD3D)
{
    return psD3D->pFuncs->GetAdapterModeCount(psD3D, 0);
}

bool ReadMode(IDirect3D8* psD3D, uint32_t uIndex, D3DDISPLAYMODE* psMode)
{
    *psMode = {};
    return psD3D->pFuncs->EnumAdapterModes(psD3D, 0, uIndex, psMode) == D3D_OK;
}

// Walks the modes of at least 640 x 480 with their entry texts until fnEach answers false.
// The mode count is asked again after every mode; a mode that cannot be read ends the walk.
template <class F>
void WalkModes(IDirect3D8* psD3D, F fnEach)
{
    for (uint32_t i = 0; i < ModeCount(psD3D); ++i) {
        D3DDISPLAYMODE sMode;
        if (!ReadMode(psD3D, i, &sMode))
            break;
        // Small modes are skipped but still counted, so the index passed on is the adapter's own
        // and can be given back to ReadMode later.
        if (sMode.Width < 640 || sMode.Height < 480)
            continue;
        char szText[96];
        ConfigModeText(&sMode, szText, sizeof(szText));
        if (!fnEach(sMode, i, szText))
            break;
    }
}

// Lists the modes into the resolution list, one entry per entry text (the first mode of
// each), item data the mode index. fnEach sees every mode listed or matching an entry, with
// whether its entry is new and the entry's position.
template <class F>
void ListModes(S_ConfigModel* psModel, F fnEach)
{
    // Clearing also drops the selection. A caller that wants to keep the old one must read iSel
    // before listing, as ConfigGetRecommended does.
    ClearList(&psModel->sResolution);
    WalkModes(psModel->psD3D, [&](const D3DDISPLAYMODE& sMode, uint32_t uIndex, const char* pszText) {
        int iEntry = FindInList(&psModel->sResolution, pszText);
        bool bAdded = false;
        // Modes that differ only in refresh rate have the same text. With 1024 x 768 in 32 bits at
        // 60 and then 75 Hz, the first adds the entry and the second reports that same entry with
        // bAdded false.
        if (iEntry < 0) {
            iEntry = AddToList(&psModel->sResolution, pszText, uIndex);
            bAdded = true;
        }
        fnEach(sMode, bAdded, iEntry);
        return true;
    });
}

bool SameSize(const D3DDISPLAYMODE& sMode, int iWidth, int iHeight, int iDepth)
{
    // Both sides are widened to 64 bits because the mode's fields are unsigned and the ini values
    // signed: a -1 from the ini stays -1 and cannot equal a width of 4294967295.
    return (int64_t)sMode.Width == iWidth && (int64_t)sMode.Height == iHeight &&
           (int64_t)FormatBitsPerPixel(sMode.Format) == iDepth;
}

void SetGammaText(S_ConfigModel* psModel, int iValue)
{
    snprintf(psModel->szGammaText, sizeof(psModel->szGammaText), "%d %%", iValue);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The model

S_ConfigModel::S_ConfigModel()
{
    for (bool& bEnabled : abEnabled)
        bEnabled = true;
    // As the dialog's radio groups start: each group's first button on.
    for (int i = 0; i < CFG_GROUP_COUNT; ++i)
        auChecked[i] = kGroups[i].auIds[0];
}

// Gives back the reference taken by ConfigInitDialog. The pointer is null when creation failed or
// the object was already released there, so it is not released twice.
S_ConfigModel::~S_ConfigModel()
{
    if (psD3D) {
        psD3D->pFuncs->Release(psD3D);
        psD3D = nullptr;
    }
}

// An id missing from the table counts as disabled.
bool ConfigIsEnabled(const S_ConfigModel* psModel, UINT uId)
{
    int i = EnableIndex(uId);
    return i >= 0 && psModel->abEnabled[i];
}

void ConfigEnable(S_ConfigModel* psModel, UINT uId, bool bEnable)
{
    int i = EnableIndex(uId);
    if (i >= 0)
        psModel->abEnabled[i] = bEnable;
}

int ConfigGroupOf(UINT uId)
{
    for (int g = 0; g < CFG_GROUP_COUNT; ++g)
        for (int k = 0; k < kGroups[g].iCount; ++k)
            if (kGroups[g].auIds[k] == uId)
                return g;
    return -1;
}

// Storing one id per group is what makes the buttons exclusive: checking one replaces the other.
// An id in no group changes nothing, and whether the button is enabled is not looked at.
void ConfigCheck(S_ConfigModel* psModel, UINT uId)
{
    int g = ConfigGroupOf(uId);
    if (g >= 0)
        psModel->auChecked[g] = uId;
}

bool ConfigIsChecked(const S_ConfigModel* psModel, UINT uId)
{
    int g = ConfigGroupOf(uId);
    return g >= 0 && psModel->auChecked[g] == uId;
}

// Holds the position within iGammaMin and iGammaMax, so the range must be set before the position.
// With 0 to 100, a request for 104 stores 100. The text beside the trackbar is not touched;
// callers write it themselves.
void ConfigSetGammaPos(S_ConfigModel* psModel, int iPos)
{
    if (iPos < psModel->iGammaMin)
        iPos = psModel->iGammaMin;
    if (iPos > psModel->iGammaMax)
        iPos = psModel->iGammaMax;
    psModel->iGammaPos = iPos;
}

// This text is what identifies a resolution entry: ListModes merges modes by it and
// ConfigApplySettings finds the chosen mode by it. A mode of 1024 by 768 in 32 bits gives "1024 X
// 768 - 32 bits", so formats of equal depth share an entry.
void ConfigModeText(const D3DDISPLAYMODE* psMode, char* pszOut, size_t uOutSize)
{
    char szBits[16];
    snprintf(szBits, sizeof(szBits), "%u", FormatBitsPerPixel(psMode->Format));
    snprintf(pszOut, uOutSize, "%d X %d - %s bits", (int)psMode->Width, (int)psMode->Height, szBits);
}

// ---------------------------------------------------------------------------------------
// The ini file

bool ConfigBuildIniPath(S_ConfigModel* psModel)
{
    // The path is emptied and the flag lowered before anything can fail, so a failed rebuild does
    // not leave an earlier path marked as usable.
    psModel->szIniPath[0] = '\0';
    psModel->bIniPathOk = false;
    char szDocuments[kConfigPathBytes] = {};
    if (!PlatGetDocumentsFolder(szDocuments, sizeof(szDocuments))) {
        Message(psModel, "Your documents folder cannot be found, so the settings cannot be read or saved.",
                kSettingsErrorCaption);
        return false;
    }
    int iLen = snprintf(psModel->szIniPath, sizeof(psModel->szIniPath), "%s\\%s\\%s", szDocuments,
                        kSettingsIniFolder, kSettingsIniFile);
    // snprintf returns the length it needed, so a result equal to the buffer size already means a
    // cut path. It is emptied, since a cut path would name some other file.
    if (iLen < 0 || (size_t)iLen >= sizeof(psModel->szIniPath)) {
        psModel->szIniPath[0] = '\0';
        Message(psModel, "The path of the settings file is too long, so the settings cannot be read or saved.",
                kSettingsErrorCaption);
        return false;
    }
    psModel->bIniPathOk = true;
    return true;
}

// Works on a native copy of the ini path: cuts off the file name, then creates the folders from
// the top down, because each needs its parent.
bool ConfigMakeIniFolder(const S_ConfigModel* psModel)
{
    if (!psModel->bIniPathOk)
        return false;
    char szFolder[kConfigPathBytes];
    if (!PlatPathToNative(psModel->szIniPath, szFolder, sizeof(szFolder)))
        return false;
    char* pszLast = strrchr(szFolder, '/');
    if (!pszLast)
        return false;
    *pszLast = '\0';
    // Every folder on the way, "Quillary" included.
    for (char* pszAt = szFolder + 1; *pszAt; ++pszAt) {
        // The scan starts at the second character, so a leading slash is not cut into an empty
        // folder name.
        if (*pszAt != '/')
            continue;
        *pszAt = '\0';
        PlatStorageMakeDir(szFolder);
        *pszAt = '/';
    }
    // The last folder has no slash after it, so the loop does not reach it. Only this result is
    // returned; those of the parent folders are ignored.
    return PlatStorageMakeDir(szFolder) != 0;
}

// Turns a trackbar position into the value kept in the ini, about 460 a step: position 50 gives
// "23000.00" and 100 gives "46000.00".
void ConfigGammaText(int iPos, char* pszOut, size_t uOutSize)
{
    // The constants are single precision, the product double.
    snprintf(pszOut, uOutSize, "%.2f", (double)iPos * (double)0.02f * (double)23000.0f);
}

// The reverse of ConfigGammaText, with the fraction dropped: "11615" comes to 25.25 and gives 25.
// The result can lie outside the trackbar's range, so ConfigLoadIniSettings passes it through
// ConfigSetGammaPos.
int ConfigGammaPosition(const char* pszText)
{
    char* pszEnd = nullptr;
    double dValue = pszText ? strtod(pszText, &pszEnd) : 0.0;
    // Text without a leading number counts as 0, and so do "inf" and "nan", which strtod accepts.
    // A NaN would pass both limit tests below and reach the cast to int, where its result is
    // undefined.
    if (!pszText || pszEnd == pszText || !std::isfinite(dValue))
        dValue = 0.0;
    if (dValue > kGammaLimit)
        dValue = kGammaLimit;
    if (dValue < -kGammaLimit)
        dValue = -kGammaLimit;
    return (int)(dValue * (1.0 / 23000.0) * 50.0);
}

// ---------------------------------------------------------------------------------------
// The dialog's steps

void ConfigListModes(S_ConfigModel* psModel, ConfigModeFn pfnEach, void* pContext)
{
    // Leaves before the list is cleared, so without Direct3D the old entries and selection stay.
    if (!psModel->psD3D)
        return;
    ListModes(psModel, [&](const D3DDISPLAYMODE& sMode, bool bAdded, int iEntry) {
        if (pfnEach)
            pfnEach(psModel, &sMode, bAdded, iEntry, pContext);
    });
}

// Rebuilds the refresh list for one mode: "Default" is always entry 0, followed by the rate of
// each mode with the same size and exact format. Matching depth alone is not enough, and a rate of
// 0 is left out.
void ConfigFillRefreshRates(S_ConfigModel* psModel, const D3DDISPLAYMODE* psMode)
{
    ClearList(&psModel->sRefresh);
    AddToList(&psModel->sRefresh, "Default", 0);
    IDirect3D8* psD3D = psModel->psD3D;
    if (psD3D) {
        for (uint32_t i = 0; i < ModeCount(psD3D); ++i) {
            D3DDISPLAYMODE sMode;
            if (!ReadMode(psD3D, i, &sMode))
                break;
            if (sMode.Width == psMode->Width && sMode.Height == psMode->Height && sMode.Format == psMode->Format &&
                sMode.RefreshRate != 0) {
                char szRate[16];
                snprintf(szRate, sizeof(szRate), "%d", (int)sMode.RefreshRate);
                // The item data carries nothing here; the rate is later searched for and saved by
                // its text.
                AddToList(&psModel->sRefresh, szRate, 0);
            }
        }
    }
    // Every refill falls back to "Default", so a caller restoring a saved rate must select it
    // after this call.
    SelectInList(&psModel->sRefresh, 0);
}

// The order matters: matching the resolution refills the refresh list, and only then can the saved
// rate be looked up in it. A missing number is read as 0, the default passed with each key.
void ConfigLoadIniSettings(S_ConfigModel* psModel)
{
    const char* pszIni = psModel->szIniPath;
    int iWidth = PlatIniGetInt(kSettingsDisplaySection, "BufferWidth", 0, pszIni);
    int iHeight = PlatIniGetInt(kSettingsDisplaySection, "BufferHeight", 0, pszIni);
    int iDepth = PlatIniGetInt(kSettingsDisplaySection, "BufferDepth", 0, pszIni);
    int iRefresh = PlatIniGetInt(kSettingsDisplaySection, "Refresh", 0, pszIni);

    // Counted from one so that 0 can mean no match. Entry 2 is kept as 3 and selected as 2; with
    // no match, SelectInList receives -1 and clears the selection.
    int iResolutionChoice = 0;
    if (psModel->psD3D) {
        ListModes(psModel, [&](const D3DDISPLAYMODE& sMode, bool bAdded, int iEntry) {
            // Only the mode that created an entry is compared, so when two formats share a depth,
            // the rates listed are those of the format that came first.
            if (bAdded && SameSize(sMode, iWidth, iHeight, iDepth)) {
                iResolutionChoice = iEntry + 1;
                ConfigFillRefreshRates(psModel, &sMode);
            }
        });
    }
    SelectInList(&psModel->sResolution, iResolutionChoice - 1);
    // The refresh choice is the ini's rate among the rates listed, which are those of the
    // chosen entry's format; "Default" when the rate is 0 or not listed.
    int iRefreshChoice = 0;
    if (iRefresh != 0) {
        char szRate[16];
        snprintf(szRate, sizeof(szRate), "%d", iRefresh);
        int iFound = FindInList(&psModel->sRefresh, szRate);
        // Entry 0 is "Default" and not a rate, so only later positions count as found.
        if (iFound > 0)
            iRefreshChoice = iFound;
    }
    SelectInList(&psModel->sRefresh, iRefreshChoice);

    char szGamma[kGammaTextBytes];
    PlatIniGetString(kSettingsDisplaySection, "Gamma", "23000.00", szGamma, sizeof(szGamma), pszIni);
    int iGamma = ConfigGammaPosition(szGamma);
    ConfigSetGammaPos(psModel, iGamma);
    SetGammaText(psModel, iGamma);

    ConfigCheck(psModel, PlatIniGetInt(kSettingsDisplaySection, "VideoScreens", 0, pszIni) ? IDC_VIDEO_YES : IDC_VIDEO_NO);
    int iFilter = PlatIniGetInt(kSettingsDisplaySection, "TextureFilter", 0, pszIni);
    // Any value other than 0 and 1, negative ones included, selects trilinear. The detail level
    // below treats values outside 0 to 2 the same way and selects high.
    ConfigCheck(psModel, iFilter == 0 ? IDC_FILTER_POINT : iFilter == 1 ? IDC_FILTER_BILINEAR : IDC_FILTER_TRILINEAR);
    ConfigCheck(psModel, PlatIniGetInt(kSettingsDisplaySection, "Shadows", 0, pszIni) ? IDC_SHADOWS_ON : IDC_SHADOWS_OFF);
    int iLod = PlatIniGetInt(kSettingsDisplaySection, "LOD", 0, pszIni);
    ConfigCheck(psModel, iLod == 0   ? IDC_LOD_NO
                         : iLod == 1 ? IDC_LOD_LOW
                         : iLod == 2 ? IDC_LOD_MEDIUM
                                     : IDC_LOD_HIGH);
    ConfigCheck(psModel, PlatIniGetInt(kSettingsDisplaySection, "Pitch", 0, pszIni) ? IDC_PITCH_ON : IDC_PITCH_OFF);
}

// Reads the mode again through the item data of the selected entry, which is the adapter's mode
// index. With no selection or an unreadable mode, the refresh list keeps its contents.
void ConfigSelChangeResolution(S_ConfigModel* psModel)
{
    const S_ConfigList& sList = psModel->sResolution;
    if (!psModel->psD3D || sList.iSel < 0 || sList.iSel >= (int)sList.auData.size())
        return;
    D3DDISPLAYMODE sMode;
    if (!ReadMode(psModel->psD3D, sList.auData[sList.iSel], &sMode))
        return;
    ConfigFillRefreshRates(psModel, &sMode);
}

void ConfigHScroll(S_ConfigModel* psModel, UINT uCode)
{
    // The trackbar has already taken its own step; this moves it once more.
    int iAdjust;
    switch (uCode) {
    case TB_LINEUP:
        iAdjust = -1;
        break;
    case TB_LINEDOWN:
        iAdjust = 1;
        break;
    case TB_PAGEUP:
    case TB_TOP:
        iAdjust = 5;
        break;
    case TB_PAGEDOWN:
    case TB_BOTTOM:
        iAdjust = -5;
        break;
    case TB_THUMBPOSITION:
    case TB_THUMBTRACK:
        // After a drag the position is already where the user put it, so only the text needs
        // renewing.
        iAdjust = 0;
        break;
    default:
        return;
    }
    // The text is taken from the stored position after clamping: a step down the line at 100 asks
    // for 101, stores 100 and shows "100 %".
    ConfigSetGammaPos(psModel, psModel->iGammaPos + iAdjust);
    SetGammaText(psModel, psModel->iGammaPos);
}

// Puts the model into a plain starting state before Direct3D is touched, so both early returns
// below leave lists, buttons and gamma filled with usable defaults.
void ConfigInitDialog(S_ConfigModel* psModel)
{
    // The ini path, and whether the ini holds settings; a first start makes the folder.
    psModel->bIniPresent = false;
    if (ConfigBuildIniPath(psModel)) {
        // A width of 0 stands for a missing ini, so a file whose BufferWidth is 0 also leads to
        // the recommended settings.
        psModel->bIniPresent = PlatIniGetInt(kSettingsDisplaySection, "BufferWidth", 0, psModel->szIniPath) != 0;
        if (!psModel->bIniPresent) {
            ConfigMakeIniFolder(psModel);
            psModel->bIniPresent = PlatIniGetInt(kSettingsDisplaySection, "BufferWidth", 0, psModel->szIniPath) != 0;
        }
    }
    const bool bAbsent = !psModel->bIniPresent;

    // Text 0 has to be stored before the lookup below, whose result is used without a null check.
    psModel->sTexts.Set(0, "none");
    ConfigSetToolTipTexts(&psModel->sTexts);
    ClearList(&psModel->sResolution);
    AddToList(&psModel->sResolution, psModel->sTexts.Find(0)->szText, 0);
    if (bAbsent)
        ConfigEnable(psModel, IDC_RESOLUTION, false);
    ConfigCheck(psModel, IDC_VIDEO_YES);
    ConfigCheck(psModel, IDC_SHADOWS_ON);
    ConfigCheck(psModel, IDC_LOD_NO);
    ConfigCheck(psModel, IDC_FILTER_POINT);
    ConfigCheck(psModel, IDC_PITCH_ON);
    // The range comes before the position, because ConfigSetGammaPos clamps to it.
    psModel->iGammaMin = 0;
    psModel->iGammaMax = 100;
    ConfigSetGammaPos(psModel, 50);
    snprintf(psModel->szGammaText, sizeof(psModel->szGammaText), "50%%");
    if (bAbsent)
        ConfigEnable(psModel, IDC_GAMMA, false);
    ClearList(&psModel->sRefresh);
    AddToList(&psModel->sRefresh, "Default", 0);
    // Without saved settings the controls start disabled. ConfigGetRecommended enables them again,
    // but it runs only once Direct3D works; if that fails, they stay disabled, Apply included.
    if (bAbsent) {
        static const UINT s_auDisabled[] = {IDC_REFRESH,   IDC_VIDEO_YES,    IDC_VIDEO_NO,         IDC_SHADOWS_ON,
                                            IDC_LOD_NO,    IDC_LOD_LOW,      IDC_LOD_MEDIUM,       IDC_LOD_HIGH,
                                            IDC_SHADOWS_OFF, IDC_FILTER_POINT, IDC_FILTER_BILINEAR, IDC_FILTER_TRILINEAR,
                                            IDC_APPLY,     IDC_PITCH_ON,     IDC_PITCH_OFF};
        for (UINT uId : s_auDisabled)
            ConfigEnable(psModel, uId, false);
    }

    psModel->psD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (!psModel->psD3D) {
        Message(psModel, "Error Creating D3D!", kD3DErrorCaption);
        return;
    }
    // Only the success of this query matters; the desktop mode itself is not used afterwards.
    D3DDISPLAYMODE sDesktop = {};
    if (psModel->psD3D->pFuncs->GetAdapterDisplayMode(psModel->psD3D, 0, &sDesktop) != D3D_OK) {
        Message(psModel, "Error Getting Display Mode!", kD3DErrorCaption);
        // The pointer is cleared with the release, so the destructor does not release again and
        // the later steps see that there is no Direct3D object.
        psModel->psD3D->pFuncs->Release(psModel->psD3D);
        psModel->psD3D = nullptr;
        return;
    }
    ConfigSetFormatNames(&psModel->sTexts);
    if (psModel->bIniPresent)
        ConfigLoadIniSettings(psModel);
    else
        ConfigGetRecommended(psModel);
}

// Finds the mode behind the selected text, turns the model into one string per ini key and writes
// them together. Returns true only when the write succeeded.
bool ConfigApplySettings(S_ConfigModel* psModel)
{
    // Without the Direct3D object there is no mode to write, and without a selected entry
    // no mode was chosen: nothing is written.
    const S_ConfigList& sList = psModel->sResolution;
    if (!psModel->psD3D || sList.iSel < 0 || sList.iSel >= (int)sList.asText.size())
        return false;
    // Points into the list's own string, which stays valid because WalkModes does not change the
    // list.
    const char* pszSelected = sList.asText[sList.iSel].c_str();
    bool bFound = false;
    D3DDISPLAYMODE sChosen = {};
    WalkModes(psModel->psD3D, [&](const D3DDISPLAYMODE& sMode, uint32_t, const char* pszText) {
        // Stops at the first mode with the selected text, the same one ListModes took for the
        // entry while the adapter's modes are unchanged.
        bFound = PlatStrCaseCmp(pszText, pszSelected) == 0;
        if (bFound)
            sChosen = sMode;
        return !bFound;
    });
    // The adapter is asked afresh, so a mode that has gone since the list was built ends here,
    // without a message.
    if (!bFound)
        return false;
    if (!psModel->bIniPathOk) {
        Message(psModel, "The settings cannot be saved: the settings file has no place.", kSettingsErrorCaption);
        return false;
    }

    // Row i is the value for key i of kSettingsDisplayWritten, so the numbered rows below must
    // follow the order of that table.
    char aszValues[kSettingsDisplayWrittenCount][32];
    const char* apszValues[kSettingsDisplayWrittenCount];
    snprintf(aszValues[0], 32, "%d", (int)sChosen.Width);
    snprintf(aszValues[1], 32, "%d", (int)sChosen.Height);
    snprintf(aszValues[2], 32, "%d", (int)FormatBitsPerPixel(sChosen.Format));
    const S_ConfigList& sRefresh = psModel->sRefresh;
    // The entry's text is saved as shown, for example "75" or "Default"; without a selection the
    // value is empty.
    snprintf(aszValues[3], 32, "%s",
             sRefresh.iSel >= 0 && sRefresh.iSel < (int)sRefresh.asText.size() ? sRefresh.asText[sRefresh.iSel].c_str()
                                                                                 : "");
    ConfigGammaText(psModel->iGammaPos, aszValues[4], 32);
    snprintf(aszValues[5], 32, "%s", ConfigIsChecked(psModel, IDC_VIDEO_YES) ? "1" : "0");
    snprintf(aszValues[6], 32, "%s", ConfigIsChecked(psModel, IDC_SHADOWS_ON) ? "1" : "0");
    // These numbers must agree with the ones ConfigLoadIniSettings turns back into buttons, here 0
    // to 3 and for the filter 0 to 2.
    snprintf(aszValues[7], 32, "%s",
             ConfigIsChecked(psModel, IDC_LOD_NO)       ? "0"
             : ConfigIsChecked(psModel, IDC_LOD_LOW)    ? "1"
             : ConfigIsChecked(psModel, IDC_LOD_MEDIUM) ? "2"
                                                        : "3");
    snprintf(aszValues[8], 32, "%s",
             ConfigIsChecked(psModel, IDC_FILTER_POINT)      ? "0"
             : ConfigIsChecked(psModel, IDC_FILTER_BILINEAR) ? "1"
                                                             : "2");
    snprintf(aszValues[9], 32, "%s", ConfigIsChecked(psModel, IDC_PITCH_ON) ? "1" : "0");
    for (size_t i = 0; i < kSettingsDisplayWrittenCount; ++i)
        apszValues[i] = aszValues[i];

    if (!PlatIniWriteStrings(kSettingsDisplaySection, kSettingsDisplayWritten, apszValues,
                             kSettingsDisplayWrittenCount, psModel->szIniPath)) {
        char szText[kConfigPathBytes + 128];
        char szNative[kConfigPathBytes];
        // If the path cannot be converted, the message shows it in its stored form.
        if (!PlatPathToNative(psModel->szIniPath, szNative, sizeof(szNative)))
            snprintf(szNative, sizeof(szNative), "%s", psModel->szIniPath);
        snprintf(szText, sizeof(szText), "The settings could not be written to %s.", szNative);
        Message(psModel, szText, kSettingsErrorCaption);
        return false;
    }
    return true;
}
