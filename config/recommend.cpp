// Get Recommended: the resolution by the processor's clock, fixed recommendations for the
// rest, the texture filter by the device's filtering capabilities, every control enabled.
#include "config/config.h"

#include <cstdio>

namespace {

struct Target {
    uint32_t uWidth, uHeight;
    int iSelection;
};

void NoteTargetMode(S_ConfigModel* psModel, const D3DDISPLAYMODE* psMode, bool bAdded, int iEntry, void* pContext)
{
    Target* psTarget = (Target*)pContext;
    // A later entry of the target size wins, so of several depths the last listed is chosen.
    if (bAdded && psMode->Width == psTarget->uWidth && psMode->Height == psTarget->uHeight) {
        psTarget->iSelection = iEntry;
        ConfigFillRefreshRates(psModel, psMode);
    }
}

}  // namespace

void ConfigGetRecommended(S_ConfigModel* psModel)
{
    // Without the Direct3D object there is nothing to list or ask.
    if (!psModel->psD3D)
        return;
    CProcessorInfo* psInfo = new CProcessorInfo;
    ConfigEnable(psModel, IDC_RESOLUTION, true);
    ConfigEnable(psModel, IDC_REFRESH, true);

    int iRemembered = psModel->sResolution.iSel;
    if (iRemembered < 0 || iRemembered > 16000)
        iRemembered = 0;
    // Compared unsigned: no measurement (-1) falls in the last row.
    const uint32_t uMHz = (uint32_t)psInfo->GetClockMHz();
    Target sTarget = {1024, 768, iRemembered};
    if (uMHz < 1000)
        sTarget = {640, 480, iRemembered};
    else if (uMHz < 2500)
        sTarget = {800, 600, iRemembered};
    ConfigListModes(psModel, NoteTargetMode, &sTarget);
    const S_ConfigList& sList = psModel->sResolution;
    psModel->sResolution.iSel = sTarget.iSelection < (int)sList.asText.size() ? sTarget.iSelection : -1;

    // A capability query that fails counts as a device with no capabilities.
    D3DCAPS8 sCaps = {};
    if (psModel->psD3D->pFuncs->GetDeviceCaps(psModel->psD3D, 0, D3DDEVTYPE_HAL, &sCaps) != D3D_OK)
        sCaps = {};

    ConfigEnable(psModel, IDC_VIDEO_YES, true);
    ConfigCheck(psModel, IDC_VIDEO_YES);
    ConfigEnable(psModel, IDC_VIDEO_NO, true);
    ConfigCheck(psModel, IDC_SHADOWS_ON);
    ConfigEnable(psModel, IDC_SHADOWS_ON, true);
    ConfigEnable(psModel, IDC_SHADOWS_OFF, true);
    for (UINT uId : {IDC_LOD_NO, IDC_LOD_LOW, IDC_LOD_MEDIUM, IDC_LOD_HIGH})
        ConfigEnable(psModel, uId, true);
    ConfigCheck(psModel, IDC_LOD_NO);
    ConfigEnable(psModel, IDC_PITCH_ON, true);
    ConfigEnable(psModel, IDC_PITCH_OFF, true);
    if (sCaps.TextureFilterCaps & D3DPTFILTERCAPS_MIPFLINEAR) {
        ConfigCheck(psModel, IDC_FILTER_BILINEAR);
        ConfigEnable(psModel, IDC_FILTER_BILINEAR, true);
    }
    if (sCaps.TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC) {
        ConfigEnable(psModel, IDC_FILTER_TRILINEAR, true);
        ConfigCheck(psModel, IDC_FILTER_TRILINEAR);
    }
    // Bilinear stays as it was unless the device filters between mip levels.
    ConfigEnable(psModel, IDC_FILTER_POINT, true);
    ConfigEnable(psModel, IDC_FILTER_TRILINEAR, true);
    ConfigEnable(psModel, IDC_APPLY, true);
    ConfigEnable(psModel, IDC_GAMMA, true);
    ConfigSetGammaPos(psModel, 50);
    snprintf(psModel->szGammaText, sizeof(psModel->szGammaText), "%d %%", psModel->iGammaPos);
    delete psInfo;
}
