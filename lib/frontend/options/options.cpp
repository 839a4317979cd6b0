// The game options and sound options screens: the choosers write the current profile's
// option fields from their captions, the effects volume and music switch reach the sound
// engine at once, and leaving the options saves the profile when it autosaves. While no
// user is current the fields are those of the profile list's spare record.
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/options/options.h"
#include "lib/sound/sound.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "platform/os/os.h"

namespace {

constexpr int kGroupMusic = 1;
constexpr int kGroupEffects = 3;
constexpr int kEffectsLevelMax = 10;   // tenths of full volume
constexpr int kVolumeFull = 4096;

// The chooser buttons of the two screens (window 0).
enum : int {
    kGameSkill = 11,
    kGameWeather = 14,
    kGameViewCpu = 17,
    kGameInjuries = 20,
    kGameAutoSave = 23,
    kGameFielding = 32,
    kGameVibration = 42,
    kSoundEffects = 12,
    kSoundVolume = 15,
    kSoundMusic = 18
};

// The direction of a press: back runs the button's L1 step and forward its R1 step.
enum E_Step { STEP_BACK, STEP_FORWARD };

// A missing caption counts as no match, so a chooser without text is read as "off" by ToggleBit.
bool CaptionIs(const FeButton* psButton, const char* pszCaption)
{
    const char* psz = FeButtonGetText(psButton);
    return psz != NULL && PlatStrCaseCmp(psz, pszCaption) == 0;
}

// Changes the given bit and keeps the others, as the switches share one options word.
void SetBit(uint32_t uBit, bool bOn)
{
    S_UserProfile* psProfile = UserGetCurrent();
    if (bOn)
        psProfile->m_uOptions |= uBit;
    else
        psProfile->m_uOptions &= ~uBit;
}

bool HasBit(uint32_t uBit)
{
    return (UserGetCurrent()->m_uOptions & uBit) != 0;
}

// Steps the pressed chooser and sets the bit when its caption is then the "on" one.
int ToggleBit(void* pTarget, E_Step eStep, uint32_t uBit, const char* pszOn)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_HANDLED;
    // The button must step first: the caption read below has to be the new one, or the profile
    // would lag one press behind the screen.
    if (eStep == STEP_BACK)
        FeButtonOnL1(psButton);
    else
        FeButtonOnR1(psButton);
    // The bit is taken from the caption and not flipped, so the profile agrees with what is shown
    // even if the two had differed before.
    SetBit(uBit, CaptionIs(psButton, pszOn));
    return FE_HANDLED;
}

int StepSkill(void* pTarget, E_Step eStep)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_HANDLED;
    if (eStep == STEP_BACK)
        FeButtonOnL1(psButton);
    else
        FeButtonOnR1(psButton);
    // Easy is stored as 0 and hard as 2; every other caption becomes 1. OnOpGameTransitionIn turns
    // the number back into a caption and must keep the same mapping.
    UserGetCurrent()->m_iDifficulty = CaptionIs(psButton, "easy") ? 0 : CaptionIs(psButton, "hard") ? 2 : 1;
    return FE_HANDLED;
}

int StepEffectsVolume(void* pTarget, E_Step eStep)
{
    FeButton* psButton = (FeButton*)pTarget;
    // While effects are switched off the press is ignored, so the stored level is still there when
    // they come back on.
    if (psButton == NULL || !HasBit(USER_OPT_EFFECTS))
        return FE_HANDLED;
    if (eStep == STEP_BACK)
        FeButtonOnL1(psButton);
    else
        FeButtonOnR1(psButton);
    S_UserProfile* psProfile = UserGetCurrent();
    // The level is counted in the profile and not read from the slider. The limits hold it at the
    // ends: a step forward from 10 gives 11 and is cut back to 10, a step back from 0 stays at 0.
    int iLevel = psProfile->m_iEffectsLevel + (eStep == STEP_BACK ? -1 : 1);
    if (iLevel < 0)
        iLevel = 0;
    if (iLevel > kEffectsLevelMax)
        iLevel = kEffectsLevelMax;
    psProfile->m_iEffectsLevel = iLevel;
    // Takes effect at once: level 7 becomes 70 percent, and 70 x 4096 / 100 gives a group volume
    // of 2867.
    SoundSetGroupVolume(kGroupEffects, FePercentToVolume(iLevel * 10));
    return FE_HANDLED;
}

FeWindow* OptionsWindowZero(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

// The window must not be NULL; both entry handlers test it first. A missing button comes back as
// NULL.
FeButton* Chooser(FeWindow* psWindow, int iId)
{
    return psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// pszOn has to be the caption that the matching toggle handler compares with, or the next press
// would store the wrong state.
void SelectOnOff(FeWindow* psWindow, int iId, uint32_t uBit, const char* pszOn, const char* pszOff)
{
    FeToggleButtonSelect(Chooser(psWindow, iId), HasBit(uBit) ? pszOn : pszOff);
}

// The three leaving handlers: the profile is saved when one is current and autosaves.
void AutosaveOnLeaving(const char* pszWho)
{
    // The numbered lines show how far a save got: 0001 alone means no user was current, and
    // stopping at 0002 means autosave was off.
    LogPrintf("(%s) : 0001\n", pszWho);
    // Must come before the autosave test: with no user current, HasBit reads the spare record,
    // whose autosave bit must not start a save.
    if (UserIsNoneCurrent())
        return;
    LogPrintf("(%s) : 0002\n", pszWho);
    if (!HasBit(USER_OPT_AUTOSAVE))
        return;
    LogPrintf("(%s) : 0003\n", pszWho);
    UserAutosave(0);
}

}  // namespace

int FePercentToVolume(int iPercent)
{
    if (iPercent <= 0)
        return 0;
    if (iPercent >= 100)
        return kVolumeFull;
    // Multiplying before dividing keeps the fraction: 35 gives 143360 / 100 = 1433, whereas 35 /
    // 100 in whole numbers would be 0.
    return iPercent * kVolumeFull / 100;
}

// Sends both volumes from the profile's switches. A group switched off gets 0, while the effects
// level itself stays in the profile for later.
void FeApplyProfileVolumes(void)
{
    const S_UserProfile* psProfile = UserGetCurrent();
    const bool bMusic = (psProfile->m_uOptions & USER_OPT_MUSIC) != 0;
    const bool bEffects = (psProfile->m_uOptions & USER_OPT_EFFECTS) != 0;
    SoundSetGroupVolume(kGroupMusic, FePercentToVolume(bMusic ? 100 : 0));
    SoundSetGroupVolume(kGroupEffects, FePercentToVolume(bEffects ? psProfile->m_iEffectsLevel * 10 : 0));
}

// ---------------------------------------------------------------------------------------
// Game options

int OnOpGameSkillLevelL1(void* pTarget)
{
    return StepSkill(pTarget, STEP_BACK);
}

int OnOpGameSkillLevelR1(void* pTarget)
{
    return StepSkill(pTarget, STEP_FORWARD);
}

// The on/off choosers here have a single handler that steps forward, unlike the skill chooser with
// its L1 and R1 pair.
int OnOpGameWeatherToggle(void* pTarget)
{
    return ToggleBit(pTarget, STEP_FORWARD, USER_OPT_WEATHER, "on");
}

// The set bit means that these matches are shown, so the "on" caption here is "view".
int OnOpGameViewCpuMatchesToggle(void* pTarget)
{
    return ToggleBit(pTarget, STEP_FORWARD, USER_OPT_VIEW_CPU_MATCHES, "view");
}

int OnOpGameInjuriesToggle(void* pTarget)
{
    return ToggleBit(pTarget, STEP_FORWARD, USER_OPT_INJURIES, "on");
}

int OnOpGameAutoSaveToggle(void* pTarget)
{
    return ToggleBit(pTarget, STEP_FORWARD, USER_OPT_AUTOSAVE, "on");
}

int OnOpFieldingToggle(void* pTarget)
{
    return ToggleBit(pTarget, STEP_FORWARD, USER_OPT_MANUAL_FIELDING, "manual");
}

int OnOpGameVibrationToggle(void* pTarget)
{
    return ToggleBit(pTarget, STEP_FORWARD, USER_OPT_VIBRATION, "on");
}

int OnOpGameTransitionIn(void* pTarget)
{
    FeFrameShowRightFooter(0);
    FeWindow* psWindow = OptionsWindowZero((FeScreen*)pTarget);
    if (psWindow == NULL)
        return FE_HANDLED;
    const int iDifficulty = UserGetCurrent()->m_iDifficulty;
    // A stored difficulty other than 0 or 2 is shown as "medium", so an odd value still selects a
    // caption.
    FeToggleButtonSelect(Chooser(psWindow, kGameSkill), iDifficulty == 0 ? "easy" : iDifficulty == 2 ? "hard" : "medium");
    // The choosers are set from the profile on each entry, as the current user may have changed
    // since the last visit.
    SelectOnOff(psWindow, kGameWeather, USER_OPT_WEATHER, "on", "off");
    SelectOnOff(psWindow, kGameViewCpu, USER_OPT_VIEW_CPU_MATCHES, "view", "skip");
    SelectOnOff(psWindow, kGameInjuries, USER_OPT_INJURIES, "on", "off");
    SelectOnOff(psWindow, kGameAutoSave, USER_OPT_AUTOSAVE, "on", "off");
    SelectOnOff(psWindow, kGameFielding, USER_OPT_MANUAL_FIELDING, "manual", "auto");
    SelectOnOff(psWindow, kGameVibration, USER_OPT_VIBRATION, "on", "off");
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Sound options

int OnOpSoundSfxToggle(void* pTarget)
{
    // Only the switch: the volume in force stays until a profile's volumes are applied.
    return ToggleBit(pTarget, STEP_BACK, USER_OPT_EFFECTS, "on");
}

// Does the work of ToggleBit itself because the caption is needed twice: for the music volume,
// which is full or silent with no level between, and for the profile bit.
int OnOpSoundMusicToggle(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_HANDLED;
    FeButtonOnL1(psButton);
    const bool bOn = CaptionIs(psButton, "on");
    SoundSetGroupVolume(kGroupMusic, FePercentToVolume(bOn ? 100 : 0));
    SetBit(USER_OPT_MUSIC, bOn);
    return FE_HANDLED;
}

int OnOpSoundSfxLeft(void* pTarget)
{
    return StepEffectsVolume(pTarget, STEP_BACK);
}

int OnOpSoundSfxRight(void* pTarget)
{
    return StepEffectsVolume(pTarget, STEP_FORWARD);
}

int OnOpSoundTransitionIn(void* pTarget)
{
    FeFrameShowRightFooter(0);
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("(OnOpSoundTransitionIn) : Invalid p_pThis Pointer!!!\n");
        return FE_HANDLED;
    }
    FeWindow* psWindow = OptionsWindowZero(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(OnOpSoundTransitionIn) : Invalid Window Pointer!!!\n");
        return FE_HANDLED;
    }
    SelectOnOff(psWindow, kSoundEffects, USER_OPT_EFFECTS, "on", "off");
    FeButton* psVolume = Chooser(psWindow, kSoundVolume);
    // The slider fields are touched only if the control exists and really is a slider.
    if (psVolume != NULL && psVolume->eType == FEBT_SLIDER) {
        // The bar slides up from nothing to the volume.
        psVolume->sSlider.sValue = 0;
        // The bar runs on the profile's own scale of 0 to 10, not in percent or engine volume.
        psVolume->sSlider.sTarget = (int16_t)UserGetCurrent()->m_iEffectsLevel;
        psVolume->sSlider.pfnTick = FeSliderSlideTick;
        psVolume->sSlider.uFlags |= FESF_DIRTY;
    }
    // Outside the slider test above, so the music switch is set even when the layout has no volume
    // bar.
    SelectOnOff(psWindow, kSoundMusic, USER_OPT_MUSIC, "on", "off");
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Leaving

int OnOptionsSubMenuTriangle(void*)
{
    AutosaveOnLeaving("OnOptionsSubMenuTriangle");
    return FE_HANDLED;
}

int OnOptionsTransitionOut(void*)
{
    AutosaveOnLeaving("OnOptionsTransitionOut");
    return FE_HANDLED;
}

int OnOptionsToMainMenu(void*)
{
    AutosaveOnLeaving("OnOptionsToMainMenu");
    // The save is asked for before the screen changes, and the main menu opens whether or not a
    // save was made.
    SetCurrentScreen(kFeScreenMainMenu);
    return FE_HANDLED;
}
