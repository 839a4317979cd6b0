// The in-game settings screen (15): the current profile's match options as "on"/"off"
// captions, three volume sliders moved with the shoulder buttons, and the speed unit. An
// option is the pair of controls with one id in the label window and the value window.
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/sound/sound.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"

namespace {

constexpr int kSettingsSettingsScreen = 15;
constexpr int kLabelWindow = 102;
constexpr int kValueWindow = 103;

// The options by control id and their bits of the profile's option word.
constexpr int kOptionVibration = 10;      // bit 4: only with a pad that can rumble
constexpr int kSettingsOptionRadar = 12;          // bit 7
constexpr int kOptionRunningPanel = 13;   // bit 8
constexpr int kSettingsOptionRunIndicators = 14;  // bit 16: not on hard difficulty
constexpr int kSettingsOptionBattingAid = 17;     // bit 10: never offered
constexpr int kOptionEighteen = 18;       // bit 6
constexpr int kOptionSpeedUnit = 20;      // bit 12: "kmh", clear "mph"
constexpr uint32_t kBitVibration = 1u << 4;
constexpr uint32_t kBitEighteen = 1u << 6;
constexpr uint32_t kBitRadar = 1u << 7;
constexpr uint32_t kBitRunningPanel = 1u << 8;
constexpr uint32_t kBitBattingAid = 1u << 10;
constexpr uint32_t kBitKmh = 1u << 12;
constexpr uint32_t kBitRunIndicators = 1u << 16;

// The volume sliders: control id, sound group, the group's full scale and the profile's
// volume word that keeps it.
struct S_VolumeSlider {
    int iId;
    int iGroup;
    int iFullScale;
    int iProfileWord;
};
constexpr int kEffectsSlider = 15;
constexpr int kSpeechSlider = 16;  // shown, never offered
constexpr int kCrowdSlider = 19;
constexpr S_VolumeSlider kasSliders[] = {
    {kEffectsSlider, 3, 4096, 1},
    {kSpeechSlider, 2, 4096, 0},
    {kCrowdSlider, 0, 3328, 2},
};

constexpr int kPlayerPads = 4;
constexpr uint32_t kSettingsDifficultyHard = 2;

FeScreen* SettingsScreen(void)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, kSettingsSettingsScreen);
}

const S_VolumeSlider* SliderOf(int iId)
{
    for (const S_VolumeSlider& r : kasSliders)
        if (r.iId == iId)
            return &r;
    return NULL;
}

void SetBit(uint32_t* puWord, uint32_t uBit, int bOn)
{
    *puWord = bOn ? (*puWord | uBit) : (*puWord & ~uBit);
}

// A disabled control loses the focus to the control of its window below it.
void MoveFocusDown(FeScreen* psScreen, FeWindow* psWindow, FeButton* psDisabled)
{
    if (psScreen->pFocusedButton != psDisabled || psWindow == NULL)
        return;
    FeButton* psBelow = IgFindButton(psWindow, FeButtonGetNeighbourId(psDisabled, FEDIR_DOWN));
    if (psBelow == NULL || psBelow == psDisabled)
        return;
    FeButtonSetHighlighted(psDisabled, 0);
    psScreen->pFocusedButton = psBelow;
    psScreen->pCurrentWindow = psWindow;
    psWindow->usFocusedId = (uint16_t)FeButtonGetId(psBelow);
    FeButtonSendMsg(psBelow, MsgMouseOver);
}

// The group's volume for a slider value: full scale / maximum x value, truncated (the
// speech group exactly full at the top when rising); the crowd group value x full scale /
// maximum.
int VolumeOf(const S_VolumeSlider& r, int iValue, int iMax, bool bRising)
{
    if (r.iGroup == 0)
        return (int)((float)iValue * (float)r.iFullScale / (float)iMax);
    if (r.iGroup == 2 && bRising && iValue == iMax)
        return kSoundVolumeFull;
    return (int)((float)r.iFullScale / (float)iMax * (float)iValue);
}

void StepSlider(FeButton* psControl, int iStep)
{
    S_UserProfile* psUser = UserGetCurrent();
    FeScreen* psScreen = SettingsScreen();
    if (psUser == NULL || psScreen == NULL || psControl == NULL)
        return;
    const S_VolumeSlider* psRow = SliderOf(FeButtonGetId(psControl));
    FeButton* psSlider = IgFindScreenButton(psScreen, kValueWindow, FeButtonGetId(psControl));
    if (psRow == NULL || psSlider == NULL || psSlider->eType != FEBT_SLIDER)
        return;
    FeSliderData& s = psSlider->sSlider;
    const int iValue = s.sValue + iStep;
    if (s.sMax <= 0 || iValue < 0 || iValue > s.sMax)
        return;
    s.sValue = s.sTarget = (int16_t)iValue;
    s.uFlags |= FESF_DIRTY;
    SoundSetGroupVolume(psRow->iGroup, VolumeOf(*psRow, iValue, s.sMax, iStep > 0));
    psUser->m_ausVolume[psRow->iProfileWord] = (uint16_t)SoundGetVolume(psRow->iGroup);
}

}  // namespace

int IgAnyPadHasRumble(void)
{
    for (int i = 0; i < kPlayerPads; ++i) {
        const S_Pad* pPad = PadGetPlayerPad(i);
        if (pPad != NULL && (pPad->bForceFeedback || pPad->pEffect != NULL))
            return 1;
    }
    return 0;
}

int IgIsNotHardDifficulty(void)
{
    return MatchGetRecord()->m_iDifficulty != kSettingsDifficultyHard ? 1 : 0;
}

const char* IgSettingsOnOffText(int bFlag)
{
    return bFlag ? "on" : "off";
}

int IgSettingsSetOption(int iId, int bFlag, int bEnabled)
{
    FeScreen* psScreen = SettingsScreen();
    if (psScreen == NULL)
        return 0;
    FeWindow* psLabels = IgFindWindow(psScreen, kLabelWindow);
    FeWindow* psValues = IgFindWindow(psScreen, kValueWindow);
    FeButton* psLabel = IgFindButton(psLabels, iId);
    FeButton* psValue = IgFindButton(psValues, iId);
    const int bInForce = bEnabled && bFlag ? 1 : 0;
    IgButtonSetEnabled(psLabel, bEnabled);
    IgButtonSetEnabled(psValue, bEnabled);
    IgButtonSetText(psValue, IgSettingsOnOffText(bInForce));
    if (!bEnabled) {
        if (psLabel != NULL)
            OnMouseOff(psLabel);
        // The layouts may put the focus on either control of the pair.
        MoveFocusDown(psScreen, psLabels, psLabel);
        MoveFocusDown(psScreen, psValues, psValue);
    }
    return bInForce;
}

void IgSettingsSetSlider(FeButton* psSlider, int iVolume, int iFullScale)
{
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER || iFullScale <= 0)
        return;
    // A stored profile may hold anything: the volume is kept to the slider's range.
    iVolume = iVolume < 0 ? 0 : iVolume > iFullScale ? iFullScale : iVolume;
    FeSliderData& s = psSlider->sSlider;
    s.sValue = s.sTarget = (int16_t)(((float)s.sMax + 0.2f) * (float)iVolume / (float)iFullScale);
    s.uFlags |= FESF_DIRTY;
}

void IgSettingsFill(void)
{
    S_UserProfile* psUser = UserGetCurrent();
    FeScreen* psScreen = SettingsScreen();
    if (psUser == NULL || psScreen == NULL)
        return;
    FeWindow* psValues = IgFindWindow(psScreen, kValueWindow);
    if (psValues == NULL)
        return;
    uint32_t& uOptions = psUser->m_uOptions;
    IgButtonSetText(IgFindButton(psValues, kSettingsOptionRadar), IgSettingsOnOffText(uOptions & kBitRadar));
    IgButtonSetText(IgFindButton(psValues, kOptionRunningPanel), IgSettingsOnOffText(uOptions & kBitRunningPanel));

    SetBit(&uOptions, kBitRunIndicators,
           IgSettingsSetOption(kSettingsOptionRunIndicators, uOptions & kBitRunIndicators, IgIsNotHardDifficulty()));
    SetBit(&uOptions, kBitBattingAid, IgSettingsSetOption(kSettingsOptionBattingAid, uOptions & kBitBattingAid, 0));
    SetBit(&uOptions, kBitVibration,
           IgSettingsSetOption(kOptionVibration, uOptions & kBitVibration, IgAnyPadHasRumble()));

    for (const S_VolumeSlider& r : kasSliders)
        IgSettingsSetSlider(IgFindButton(psValues, r.iId), SoundGetVolume(r.iGroup), r.iFullScale);
    IgButtonSetEnabled(IgFindScreenButton(psScreen, kLabelWindow, kSpeechSlider), 0);
    IgButtonSetEnabled(IgFindButton(psValues, kSpeechSlider), 0);

    IgButtonSetText(IgFindButton(psValues, kOptionEighteen), IgSettingsOnOffText(uOptions & kBitEighteen));
    IgButtonSetText(IgFindButton(psValues, kOptionSpeedUnit), uOptions & kBitKmh ? "kmh" : "mph");
}

void IgSettingsSliderUp(FeButton* psControl)
{
    StepSlider(psControl, 1);
}

void IgSettingsSliderDown(FeButton* psControl)
{
    StepSlider(psControl, -1);
}

int OnIgeSettings(void* pTarget)
{
    (void)pTarget;
    IgSettingsFill();
    return FE_HANDLED;
}

int OnIgeSettingsSliderR1(void* pTarget)
{
    IgSettingsSliderUp((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeSettingsSliderL1(void* pTarget)
{
    IgSettingsSliderDown((FeButton*)pTarget);
    return FE_HANDLED;
}
