// The team pictures and ratings of the set-up screens, the fixture's teams and ground on the
// competition screens, the match-conditions toggles kept consistent, and the user choice's
// entry.
#include "platform/os/os.h"

#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kTeamshowScreenUserSelect = 75;
constexpr float kUserSelectTimer = 2.0f;
constexpr int kScreenConditions = 87;
// These three ids are looked up in window 0 of screen 87 by ValidateChangeDetails.
constexpr int kSkyToggle = 13;
constexpr int kTemperatureToggle = 23;
constexpr int kLengthToggle = 33;
constexpr int kCaptionBytes = 512;

// The text of the toggle's current entry, not a copy, or NULL when the control is missing, is no
// toggle or has no current entry. The helpers below rely on this, so they can be given a control
// that was not found.
const char* Choice(const FeButton* psToggle)
{
    if (psToggle == NULL || psToggle->eType != FEBT_TOGGLEBUTTON || psToggle->sToggle.psCurrent == NULL)
        return NULL;
    return psToggle->sToggle.psCurrent->pszText;
}

// Case is ignored, and a toggle without a choice shows nothing, so the answer is then false.
bool Shows(const FeButton* psToggle, const char* pszText)
{
    const char* psz = Choice(psToggle);
    return psz != NULL && PlatStrCaseCmp(psz, pszText) == 0;
}

bool ShowsEither(const FeButton* psToggle, const char* pszA, const char* pszB)
{
    return Shows(psToggle, pszA) || Shows(psToggle, pszB);
}

// Does not move the slider itself: it stores the target, marks the slider dirty and installs
// FeSliderSlideTick as its tick function. The target is narrowed to 16 bits, which the byte-sized
// ratings passed here fit.
void SetTarget(FeButton* psSlider, int iTarget)
{
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER)
        return;
    psSlider->sSlider.sTarget = (int16_t)iTarget;
    psSlider->sSlider.uFlags |= FESF_DIRTY;
    psSlider->sSlider.pfnTick = FeSliderSlideTick;
}

void SetTexture(FeButton* psButton, const char* pszName)
{
    if (psButton != NULL && pszName != NULL)
        FeButtonSetTexture(psButton, pszName);
}

// The text goes through FeLowerText's shared buffer, so each call destroys the text lowered before
// it.
void SetLowerText(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL && pszText != NULL)
        FeButtonSetText(psButton, FeLowerText(pszText));
}

// The stadiums whose nights are cool: a cool evening there is a night match.
bool CoolNights(int s)
{
    return (s >= 1 && s <= 10) || (s >= 61 && s <= 65) || s == 80;
}

// The stadiums where a hot or humid day cannot be a night match.
bool NoHotNights(int s)
{
    // No id here is also in CoolNights, so the order in which ValidateChangeDetails asks the two
    // does not change its result.
    return (s >= 13 && s <= 30) || (s >= 33 && s <= 38) || (s >= 41 && s <= 43) || (s >= 46 && s <= 50) ||
           (s >= 53 && s <= 58) || (s >= 68 && s <= 70) || (s >= 73 && s <= 77);
}

// Fills the controls crosswise: TeamB goes to the first badge and name, TeamA to the second. Any
// control may be NULL and is then skipped. The caller's name, pszWho, is used only in the log
// line.
void SyncWithMatch(const char* pszWho, bool bAlt, const char* pszPrefix, const GENERICMATCH* psFixture,
                   FeButton* psBadge1, FeButton* psBadge2, FeButton* psVenue, FeButton* psName1, FeButton* psName2)
{
    if (psFixture == NULL) {
        LogPrintf("(%s) : Invalid GENERICMATCH pointer\n", pszWho);
        return;
    }
    // The ground is the seven bits of Info from bit 12 up, so 0 to 127. An Info of 0x25000 gives
    // 0x25, ground 37.
    const int iVenue = (int)((psFixture->Info >> 12) & 0x7f);
    const char* const* ppszInfo = StadiumGetInfo(iVenue);
    const char* pszVenue = ppszInfo != NULL && ppszInfo[1] != NULL ? FeLowerText(ppszInfo[1]) : "";
    char szCaption[kCaptionBytes];
    // The caption must be built before the team names are set: pszVenue may point into
    // FeLowerText's buffer, which SetLowerText overwrites. Without a known ground the caption is
    // the prefix alone.
    snprintf(szCaption, sizeof(szCaption), "%s%s", pszPrefix != NULL ? pszPrefix : "", pszVenue);
    const CRICKETTEAM* psFirst = TeamGetById(psFixture->TeamA);
    const CRICKETTEAM* psSecond = TeamGetById(psFixture->TeamB);
    // A team that is not found leaves its badge and name as they were; the other team and the
    // ground are still shown.
    if (psSecond != NULL) {
        SetTexture(psBadge1, bAlt ? psSecond->m_pszBadgeAlt : psSecond->m_pszBadge);
        SetLowerText(psName1, psSecond->m_pszShortName);
    }
    if (psFirst != NULL) {
        SetTexture(psBadge2, bAlt ? psFirst->m_pszBadgeAlt : psFirst->m_pszBadge);
        SetLowerText(psName2, psFirst->m_pszShortName);
    }
    if (psVenue != NULL)
        FeButtonSetText(psVenue, szCaption);
}

}  // namespace

// Goes from the toggle's text to a team id and from there to its ratings. If any step fails, it
// returns before touching a control, so the previous team's figures stay on show.
void FeShowTeamRatings(FeButton* psSliderA, FeButton* psSliderB, FeButton* psToggle, FeButton* psSliderC,
                       FeButton* psText)
{
    const char* pszTeam = Choice(psToggle);
    const int iTeam = pszTeam != NULL ? FeGetTeamIdByName(pszTeam) : kTeamNone;
    const uint8_t* pucRatings = iTeam != kTeamNone ? TeamListGetRatings(iTeam) : NULL;
    if (pucRatings == NULL)
        return;
    // The ratings are read from index 3 down to 1 for sliders A, B and C; index 0 is the one shown
    // as a number.
    SetTarget(psSliderA, pucRatings[3]);
    SetTarget(psSliderB, pucRatings[2]);
    SetTarget(psSliderC, pucRatings[1]);
    if (psText != NULL) {
        char szNumber[16];
        FeButtonSetText(psText, FeIntToText(pucRatings[0], szNumber));
    }
}

void FeShowTeamBadge(FeButton* psToggle, FeButton* psControl)
{
    const char* pszTeam = Choice(psToggle);
    const int iTeam = pszTeam != NULL ? FeGetTeamIdByName(pszTeam) : kTeamNone;
    const CRICKETTEAM* psTeam = iTeam != kTeamNone ? TeamGetById(iTeam) : NULL;
    if (psTeam != NULL)
        SetTexture(psControl, psTeam->m_pszBadge);
}

void SyncTeamLogosAndStadiumWithMatch_(const char* pszPrefix, const GENERICMATCH* psFixture, FeButton* psBadge1,
                                       FeButton* psBadge2, FeButton* psVenue, FeButton* psName1, FeButton* psName2)
{
    SyncWithMatch("SyncTeamLogosAndStadiumWithMatch_", false, pszPrefix, psFixture, psBadge1, psBadge2, psVenue,
                  psName1, psName2);
}

void SyncTeamAltLogosAndStadiumWithMatch_(const char* pszPrefix, const GENERICMATCH* psFixture, FeButton* psBadge1,
                                          FeButton* psBadge2, FeButton* psVenue, FeButton* psName1, FeButton* psName2)
{
    SyncWithMatch("SyncTeamAltLogosAndStadiumWithMatch_", true, pszPrefix, psFixture, psBadge1, psBadge2, psVenue,
                  psName1, psName2);
}

// Call it after a toggle has changed, with iWhich telling which: 0 sky, 1 temperature, 2 length.
// The changed toggle keeps its value and the others give way, except that nothing happens unless
// all three controls exist.
void ValidateChangeDetails(int iWhich)
{
    FeButton* psSky = FeGetScreenButton(kScreenConditions, 0, kSkyToggle);
    FeButton* psTemperature = FeGetScreenButton(kScreenConditions, 0, kTemperatureToggle);
    FeButton* psLength = FeGetScreenButton(kScreenConditions, 0, kLengthToggle);
    if (psSky == NULL || psTemperature == NULL || psLength == NULL) {
        LogPrintf("(ValidateChangeDetails) : Invalid pointer!!!\n");
        return;
    }
    // These three are taken on entry and do not follow changes made to the toggles further down.
    const bool bNight = Shows(psSky, "night");
    const bool bHot = ShowsEither(psTemperature, "hot", "humid");
    const bool bLong = ShowsEither(psLength, "4 day", "5 day");
    const int s = MatchSetupGetStadium();
    switch (iWhich) {
    case 0:
        // A night match excludes hot or humid weather and the 4 and 5 day lengths, so both other
        // toggles may be moved on. Any other sky needs no correction here.
        if (bNight) {
            if (bHot)
                OnChLoTempR1(psTemperature);
            if (ShowsEither(psLength, "4 day", "5 day"))
                OnChLoOversR1(psLength);
        }
        break;
    case 1:
        // Stadium 5 gets night at any temperature. It also lies in CoolNights' first range, so
        // this test has to come first.
        if (s == 5)
            FeToggleButtonSelect(psSky, "night");
        else if (CoolNights(s)) {
            // At these grounds "cool" forces night, while "hot" or "humid" moves the sky on from
            // night. Any other temperature leaves the sky alone.
            if (Shows(psTemperature, "cool") && !bNight)
                FeToggleButtonSelect(psSky, "night");
            else if (bHot && bNight)
                OnChLoWeatherR1(psSky);
        } else if (NoHotNights(s) && bHot && bNight)
            OnChLoWeatherR1(psSky);
        break;
    case 2:
        // Here the length was chosen, so the sky gives way, the reverse of case 0.
        if (bLong && bNight)
            OnChLoWeatherR1(psSky);
        break;
    default:
        break;
    }
}

int OnUserSelectTransitionIn(void*)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kTeamshowScreenUserSelect);
    FeWindow* psWindow = psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
    // Ticks the window once on entry, provided that screen 75 and its window 0 exist. The left
    // footer is shown and the message counts as handled either way.
    if (psWindow != NULL)
        UserSelectTick(psWindow, kUserSelectTimer);
    FeFrameShowLeftFooter(1);
    return FE_HANDLED;
}
