// Placeholders of the tool: Get Recommended (the processor's clock and the device's filters
// choose the settings) and the device-capability report are not built yet. Weak, so that the
// real ones replace them.
#include "config/config.h"

#include <cstdio>

// Until the recommendation exists, a first start still leaves a usable dialog: the modes are
// listed, the first is selected and every control is enabled.
__attribute__((weak)) void ConfigGetRecommended(S_ConfigModel* psModel)
{
    static bool s_bLogged = false;
    if (!s_bLogged) {
        s_bLogged = true;
        fprintf(stderr, "(ConfigGetRecommended) : recommendations are not built yet; the first mode is chosen\n");
    }
    if (!psModel->psD3D)
        return;
    ConfigEnable(psModel, IDC_RESOLUTION, true);
    ConfigEnable(psModel, IDC_REFRESH, true);
    ConfigListModes(
        psModel,
        [](S_ConfigModel* psList, const D3DDISPLAYMODE* psMode, bool bAdded, int iEntry, void*) {
            if (bAdded && iEntry == 0) {
                psList->sResolution.iSel = 0;
                ConfigFillRefreshRates(psList, psMode);
            }
        },
        nullptr);
    for (UINT uId : kConfigEnableIds)
        ConfigEnable(psModel, uId, true);
    ConfigSetGammaPos(psModel, 50);
    snprintf(psModel->szGammaText, sizeof(psModel->szGammaText), "%d %%", psModel->iGammaPos);
}

__attribute__((weak)) int ConfigWriteDeviceCaps(S_ConfigModel*)
{
    fprintf(stderr, "(ConfigWriteDeviceCaps) : the device-capability report is not built yet\n");
    return 0;
}
