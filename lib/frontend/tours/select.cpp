// The foreign tour select screen: the tour toggle steps through the eleven tours, the map
// highlights the host countries and opens the tour's information panel, and the select press
// goes on to the tour's team select screen (the ashes tours start at once).
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tours/tours.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kTourToggle = 2;
constexpr char kMapByDay[] = "ft_map_d";
constexpr char kMapOneDayCircuit[] = "ft_map_h";

// The highlights in the order the map sync takes them, after the toggle.
constexpr int kHighlights[7] = {10, 14, 15, 12, 11, 16, 13};
// The panels: one a highlight (same ids), and two that only ever close.
constexpr int kPanels[9] = {10, 14, 15, 12, 11, 16, 13, 17, 18};

struct MAPCHOICE {
    const char* pszLabel;
    int aiShown[2];  // highlights shown and panels opened; 0 ends
    bool bOneDayCircuit;
};
// Compared in this order; the first match wins.
constexpr MAPCHOICE kMapChoices[] = {
    {"australia ashes tour", {14, 0}, false}, {"england ashes tour", {11, 0}, false},
    {"long australia tour", {14, 0}, false},  {"short australia tour", {14, 0}, false},
    {"long england tour", {11, 0}, false},    {"short england tour", {11, 0}, false},
    {"sub-continent tour", {13, 0}, false},   {"south africa tour", {16, 0}, false},
    {"zimbabwe & new zealand", {12, 15}, false}, {"caribbean tour", {10, 0}, false},
    {"one day circuit tour", {13, 16}, true},
};

// The select press compares the choice with the labels in this order.
constexpr uint32_t kSelectOrder[kTourCount] = {
    TT_FULL_ASHES_AUSTRALIA_TOUR, TT_FULL_ASHES_ENGLAND_TOUR, TT_AUSTRALIA_LONG_TOUR, TT_AUSTRALIA_SHORT_TOUR,
    TT_ENGLAND_LONG_TOUR,         TT_ENGLAND_SHORT_TOUR,      TT_SUB_CONTINENT_TOUR,  TT_SOUTH_AFRICA_TOUR,
    TT_NEW_ZEALAND_ZIMBABWE_TOUR, TT_CARIBBEAN_TOUR,          TT_ODI_TOUR,
};

FeWindow* Window0(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

FeButton* SelectControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

bool Chose(const FeButton* psToggle, const char* pszLabel)
{
    const char* psz = FeButtonGetText(psToggle);
    return psz != NULL && PlatStrCaseCmp(psz, pszLabel) == 0;
}

// The toggle and the seven highlights of a window, then the map sync.
void SyncWindow(FeWindow* psWindow)
{
    FeButton* aps[8];
    aps[0] = SelectControl(psWindow, kTourToggle);
    for (int i = 0; i < 7; ++i)
        aps[i + 1] = SelectControl(psWindow, kHighlights[i]);
    ForeignTournSyncMapWithLabel(aps[0], aps[1], aps[2], aps[3], aps[4], aps[5], aps[6], aps[7]);
}

// L1 and R1: the default step on the toggle, then the map.
int StepTour(void* pTarget, FeHandler pfnStep, const char* pszName)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL) {
        LogPrintf("(%sp) : Invalid Screen Pointer!!!\n", pszName);
        return FE_HANDLED;
    }
    FeWindow* psWindow = Window0(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(%sp) : Invalid Window Pointer!!!\n", pszName);
        return FE_HANDLED;
    }
    pfnStep(pTarget);
    SyncWindow(psWindow);
    return FE_HANDLED;
}

}  // namespace

void ForeignTournSyncMapWithLabel(FeButton* psToggle, FeButton* psHighlight10, FeButton* psHighlight14,
                                  FeButton* psHighlight15, FeButton* psHighlight12, FeButton* psHighlight11,
                                  FeButton* psHighlight16, FeButton* psHighlight13)
{
    FeWindow* apsPanels[9];
    for (int i = 0; i < 9; ++i)
        apsPanels[i] = FeGetScreenWindow(kTourSelectScreen, kPanels[i]);
    FeButton* const apsHighlights[7] = {psHighlight10, psHighlight14, psHighlight15, psHighlight12,
                                        psHighlight11, psHighlight16, psHighlight13};
    bool bMissing = psToggle == NULL;
    for (FeButton* ps : apsHighlights)
        bMissing = bMissing || ps == NULL;
    if (bMissing) {
        LogPrintf("(ForeignTournSyncMapWithLabel) : Inavlid Pointer!!!\n");
        return;
    }

    for (FeButton* ps : apsHighlights)
        FeButtonSetVisible(ps, 0);
    for (FeWindow* ps : apsPanels)
        if (ps != NULL)
            ps->pfnTick = FeWindowShrinkTick;
    FeButtonSetTexture(psHighlight13, kMapByDay);

    for (const MAPCHOICE& s : kMapChoices) {
        if (!Chose(psToggle, s.pszLabel))
            continue;
        for (int iShown : s.aiShown) {
            for (int i = 0; iShown != 0 && i < 7; ++i) {
                if (kHighlights[i] != iShown)
                    continue;
                FeButtonSetVisible(apsHighlights[i], 1);
                if (apsPanels[i] != NULL)
                    apsPanels[i]->pfnTick = FeWindowGrowTick;
            }
        }
        if (s.bOneDayCircuit)
            FeButtonSetTexture(psHighlight13, kMapOneDayCircuit);
        break;
    }
}

int OnForeignTourSelectTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("(OnForeignTourSelectTransitionInp) : Invalid Screen Pointer!!!\n");
        return FE_HANDLED;
    }
    FeWindow* psWindow = Window0(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(OnForeignTourSelectTransitionInp) : Invalid Window Pointer!!!\n");
        return FE_HANDLED;
    }
    SyncWindow(psWindow);
    return FE_HANDLED;
}

int OnForeignTourSelectL1(void* pTarget)
{
    return StepTour(pTarget, FeButtonOnL1, "OnForeignTourSelectL1");
}

int OnForeignTourSelectR1(void* pTarget)
{
    return StepTour(pTarget, FeButtonOnR1, "OnForeignTourSelectR1");
}

int OnForeginTourSelectX(void* pTarget)
{
    FeButton* psToggle = (FeButton*)pTarget;
    if (psToggle == NULL)
        psToggle = FeGetScreenButton(kTourSelectScreen, 0, kTourToggle);
    for (uint32_t eType : kSelectOrder) {
        const S_TourCatalogue* psTour = FTourCatalogueOf(eType);
        if (psTour == NULL || !Chose(psToggle, psTour->pszLabel))
            continue;
        if (psTour->iTeamSelectScreen < 0) {
            FTourStartDay(eType);
            return FE_HANDLED;
        }
        SetCurrentScreen(psTour->iTeamSelectScreen);
        // A step back and forth redraws the chosen side's badge and ratings and leaves it
        // chosen (passing over a locked side).
        if (FeButton* psTeam = FeGetScreenButton(psTour->iTeamSelectScreen, 0, kTourToggle)) {
            OnPlayNowTeam1L1(psTeam);
            OnPlayNowTeam1R1(psTeam);
        }
        return FE_HANDLED;
    }
    return FE_HANDLED;
}
