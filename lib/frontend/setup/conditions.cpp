// The match conditions screen (87): pitch, weather, temperature and the match's length,
// each a chooser with its picture. The choices depend on the ground (its climate and its
// floodlights); a step passes over the choices the other settings rule out, and
// ValidateChangeDetails moves the others when a change makes them inconsistent. The
// settings go into the match set-up when the screen is left.
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/setup/setup.h"
#include "lib/frontend/setup/setup_local.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/tournament/tournament.h"

using namespace fesetup;

namespace {

constexpr int kConditionsScreen = 87;
// A picture's id is one below its chooser's, as with 3 and 4 here, and all eight controls are
// looked up in window 0 of the screen.
constexpr int kPitchChooser = 4;
constexpr int kPitchPicture = 3;
constexpr int kWeatherChooser = 13;
constexpr int kWeatherPicture = 12;
constexpr int kTemperatureChooser = 23;
constexpr int kTemperaturePicture = 22;
constexpr int kLengthChooser = 33;
constexpr int kLengthPicture = 32;
// ValidateChangeDetails steps choosers through these handlers, which call it again: the
// calls nest at most this deep, so two settings can never move each other for ever.
constexpr int kMaxValidateDepth = 4;
// Counts the ValidateChangeDetails calls now open from StepCondition. It is raised and lowered
// around the call, so it is back at 0 when the outermost step ends.
int g_iValidateDepth = 0;

struct PICTURE {
    // Compared without regard to case with the text the chooser shows, so it must match the
    // captions in ChDetailsChoicesFor.
    const char* pszCaption;
    const char* pszTexture;
};
constexpr PICTURE kPitchPictures[] = {{"damp", "pdamp"},   {"green", "pgreen"}, {"normal", "pnormal"}, {"hard", "phard"},
                                      {"dusty", "pdusty"}, {"dry", "pdry"},     {"wet", "pwet"}};
// "blue" has no picture.
constexpr PICTURE kWeatherPictures[] = {{"sunny", "weathr01"}, {"overcast", "weathr03"}, {"grey", "weathr02"},
                                        {"night", "weathr04"}, {"evening", "weathr06"}};
constexpr PICTURE kTemperaturePictures[] = {{"humid", "temphothumid"}, {"hot", "temphot"},  {"warm", "tempwarm"},
                                            {"mild", "tempmild"},      {"cool", "tempcool"}};
constexpr PICTURE kLengthPictures[] = {{"10 overs", "overs10"},
                                       {"20 overs", "overs20"},
                                       {"50 overs", "overs50"},
                                       {"4 day", "overs4day"},
                                       {"5 day", "overs5day"}};

template <size_t N>
void SyncPicture(const PICTURE (&asTable)[N], FeButton* psChooser, FeButton* psPicture)
{
    // A chooser without a caption, or a missing picture control, changes nothing. A caption that
    // is not in the table leaves the earlier picture in place.
    const char* pszCaption = Caption(psChooser);
    if (pszCaption == NULL || psPicture == NULL)
        return;
    for (const PICTURE& s : asTable)
        if (PlatStrCaseCmp(s.pszCaption, pszCaption) == 0) {
            FeButtonSetTexture(psPicture, s.pszTexture);
            return;
        }
}

// Both ends belong to the range.
bool InRange(int i, int iLow, int iHigh)
{
    return i >= iLow && i <= iHigh;
}

// The grounds whose nights are cool: a cool day there is a night match.
bool CoolNights(int iStadium)
{
    return InRange(iStadium, 1, 10) || InRange(iStadium, 61, 65) || iStadium == 80;
}

// Not the exact opposite of Unlit: a field that says neither "Yes" nor "no" makes both false. This
// one decides whether night is offered, while Unlit decides whether a step must pass over it.
bool Floodlit(int iStadium)
{
    const char* const* ppszRow = StadiumGetInfo(iStadium);
    return ppszRow != NULL && PlatStrCaseCmp(ppszRow[STADIUM_FLOODLIGHTS], "Yes") == 0;
}

// Field 6 says "no": a ground without a row has no lights either.
bool Unlit(int iStadium)
{
    const char* const* ppszRow = StadiumGetInfo(iStadium);
    return ppszRow == NULL || PlatStrCaseCmp(ppszRow[STADIUM_FLOODLIGHTS], "no") == 0;
}

bool ShowsEither(const FeButton* psChooser, const char* pszA, const char* pszB)
{
    return Shows(psChooser, pszA) || Shows(psChooser, pszB);
}

bool LongMatch(const FeButton* psLength)
{
    return ShowsEither(psLength, "4 day", "5 day");
}

bool AfterDark(const FeButton* psWeather)
{
    return ShowsEither(psWeather, "night", "evening");
}

// The caption a step must pass over, given the other choosers of the current screen.
typedef bool (*SkipFn)(const FeButton* psChooser);

// StepCondition calls its skip function without a test for NULL, so a chooser without rules needs
// this one.
bool SkipNothing(const FeButton*)
{
    return false;
}

bool SkipWeather(const FeButton* psChooser)
{
    // Night and evening are passed over on a ground without lights, and on any ground while the
    // length shows 4 or 5 days. SkipLength holds the same rule from the other side.
    return AfterDark(psChooser) &&
           (Unlit(MatchSetupGetStadium()) || LongMatch(CurrentControl(kLengthChooser)));
}

bool SkipTemperature(const FeButton* psChooser)
{
    const FeButton* psWeather = CurrentControl(kWeatherChooser);
    const bool bNight = Shows(psWeather, "night");
    // On the grounds with cool nights "cool" goes with "night" alone, so it is passed over by day
    // and in the evening. With "hot|warm|cool", a sunny day leaves hot and warm.
    if (Shows(psChooser, "cool") && CoolNights(MatchSetupGetStadium()) && !bNight)
        return true;
    // At night the two hottest choices are passed over on all grounds. With "hot|warm|cool" this
    // leaves warm and cool.
    return bNight && ShowsEither(psChooser, "humid", "hot");
}

bool SkipLength(const FeButton* psChooser)
{
    return LongMatch(psChooser) && AfterDark(CurrentControl(kWeatherChooser));
}

// What differs between the four choosers, so that StepCondition can serve them all in both
// directions.
struct CONDITIONSTEP {
    SkipFn pfnSkip;
    int iPicture;
    // Called after the step with the chooser and the control numbered iPicture.
    void (*pfnPicture)(FeButton*, FeButton*);
    int iValidate;  // the ValidateChangeDetails argument; -1 none
};

// Steps until the caption is allowed, at most once round the chooser: a chooser on which
// every other choice is ruled out comes back to the one it showed.
int StepCondition(void* pTarget, bool bForward, const CONDITIONSTEP& s)
{
    FeButton* psChooser = (FeButton*)pTarget;
    if (!IsChooser(psChooser))
        return FE_HANDLED;
    // Kept so that the chooser can be put back when no choice is allowed.
    FeToggleChoice* psStart = psChooser->sToggle.psCurrent;
    bool bAllowed = false;
    // One try for each choice, the starting one last. With "sunny|overcast|night" and a 5 day
    // match, a forward step from overcast lands on night, which is refused, and goes on to sunny.
    for (int i = ChoiceCount(psChooser); i > 0 && !bAllowed; --i) {
        Step(psChooser, bForward);
        bAllowed = !s.pfnSkip(psChooser);
    }
    if (!bAllowed && psStart != NULL)
        psChooser->sToggle.psCurrent = psStart;
    // The picture follows the final choice, not those passed over on the way. It is set before
    // validation, which may move other choosers.
    s.pfnPicture(psChooser, CurrentControl(s.iPicture));
    // At depth 4 the step itself still takes place, but validation is not called again. That ends
    // a chain of settings moving one another.
    if (s.iValidate >= 0 && g_iValidateDepth < kMaxValidateDepth) {
        ++g_iValidateDepth;
        ValidateChangeDetails(s.iValidate);
        --g_iValidateDepth;
    }
    return FE_HANDLED;
}

// The pitch depends on no other setting, so nothing is skipped and -1 leaves validation out. The
// other three pass 0, 1 and 2 to say which setting has changed.
constexpr CONDITIONSTEP kPitchStep = {SkipNothing, kPitchPicture, ChDetailsSyncPitchPicture, -1};
constexpr CONDITIONSTEP kWeatherStep = {SkipWeather, kWeatherPicture, ChDetailsSyncWeatherPicture, 0};
constexpr CONDITIONSTEP kTemperatureStep = {SkipTemperature, kTemperaturePicture, ChDetailsSyncTemperaturePicture, 1};
constexpr CONDITIONSTEP kLengthStep = {SkipLength, kLengthPicture, ChDetailsSyncLengthPicture, 2};

void Fill(FeButton* psChooser, const char* pszChoices)
{
    if (!IsChooser(psChooser))
        return;
    // The old choices go first, so those of the ground shown before do not mix with the new ones.
    FeToggleButtonClearChoices(psChooser);
    if (pszChoices[0] != '\0')
        FeToggleButtonParseChoices(psChooser, pszChoices);
}

void Select(FeButton* psChooser, const char* pszCaption)
{
    if (IsChooser(psChooser) && pszCaption != NULL)
        FeToggleButtonSelect(psChooser, pszCaption);
}

const char* PitchCaption(int iPitch)
{
    // Turns the stored pitch number into the chooser's text. Numbers without a case of their own,
    // such as 2 or 5, show as "normal".
    switch (iPitch) {
    case 0: return "damp";
    case 1: return "green";
    case 3: return "hard";
    case 4: return "dusty";
    case 6: return "dry";
    case 8: return "wet";
    default: return "normal";
    }
}

const char* SkyCaption(int iSky)
{
    // Numbers outside 3 to 6 show as "sunny".
    switch (iSky) {
    case 3: return "overcast";
    case 4: return "grey";
    case 5: return "night";
    case 6: return "evening";
    default: return "sunny";
    }
}

const char* LengthCaption(int iOvers, int iDays)
{
    // The overs decide first, and the days count only when the overs are not 10, 20 or 50. Any
    // number of days other than 4 then shows as "5 day".
    switch (iOvers) {
    case 10: return "10 overs";
    case 20: return "20 overs";
    case 50: return "50 overs";
    default: return iDays == 4 ? "4 day" : "5 day";
    }
}

}  // namespace

ChDetailsChoices ChDetailsChoicesFor(int iStadium)
{
    const char* pszLitWeather = "sunny|overcast|night";
    // Night is offered only on a floodlit ground. The group with "grey" below builds its own pair
    // of texts by the same rule.
    const char* pszWeather = Floodlit(iStadium) ? pszLitWeather : "sunny|overcast";
    // Must be tested before the range 1 to 10, which contains 5 and would offer day weather as
    // well. This ground has night alone, whatever its floodlight field says.
    if (iStadium == 5)
        return {"normal|hard|dry|dusty|green|wet", "night", "hot|warm|cool"};
    if (InRange(iStadium, 1, 10))
        return {"normal|hard|dry|dusty|green|wet", pszWeather, "hot|warm|cool"};
    if (InRange(iStadium, 13, 30) || InRange(iStadium, 46, 50))
        return {"normal|hard|dusty|green|damp|wet",
                Floodlit(iStadium) ? "sunny|overcast|grey|night" : "sunny|overcast|grey", "warm|mild|cool"};
    if (InRange(iStadium, 33, 38) || InRange(iStadium, 41, 43) || InRange(iStadium, 53, 58) ||
        InRange(iStadium, 68, 70))
        return {"normal|dry|dusty", pszWeather, "warm|hot|humid"};
    if (InRange(iStadium, 61, 65) || iStadium == 80)
        return {"normal|hard|dry|dusty|green|wet", pszWeather, "hot|warm|mild|cool"};
    if (InRange(iStadium, 73, 77))
        return {"normal|hard|dry|dusty|green|wet", pszWeather, "warm|hot|humid"};
    // Numbers in none of the ranges, such as 11, 12 or 31, get no choices, and Fill then leaves
    // the choosers cleared.
    return {"", "", ""};
}

// This and the three functions after it give SyncPicture one plain signature for all tables, so
// that a CONDITIONSTEP can point to them.
void ChDetailsSyncPitchPicture(FeButton* psChooser, FeButton* psPicture)
{
    SyncPicture(kPitchPictures, psChooser, psPicture);
}

void ChDetailsSyncWeatherPicture(FeButton* psChooser, FeButton* psPicture)
{
    SyncPicture(kWeatherPictures, psChooser, psPicture);
}

void ChDetailsSyncTemperaturePicture(FeButton* psChooser, FeButton* psPicture)
{
    SyncPicture(kTemperaturePictures, psChooser, psPicture);
}

void ChDetailsSyncLengthPicture(FeButton* psChooser, FeButton* psPicture)
{
    SyncPicture(kLengthPictures, psChooser, psPicture);
}

int OnChDetailsTransitionIn(void* pTarget)
{
    if (pTarget == NULL)
        return FE_HANDLED;
    FeButton* psPitch = FeGetScreenButton(kConditionsScreen, 0, kPitchChooser);
    FeButton* psWeather = FeGetScreenButton(kConditionsScreen, 0, kWeatherChooser);
    FeButton* psTemperature = FeGetScreenButton(kConditionsScreen, 0, kTemperatureChooser);
    FeButton* psLength = FeGetScreenButton(kConditionsScreen, 0, kLengthChooser);
    const MATCHSETUP* psSetup = MatchSetupGet();
    const ChDetailsChoices sChoices = ChDetailsChoicesFor(psSetup->m_iStadium);
    // The choices must be in place before a caption is selected among them. The length does not
    // depend on the ground, so its chooser is not refilled.
    Fill(psPitch, sChoices.pszPitch);
    Fill(psWeather, sChoices.pszWeather);
    Fill(psTemperature, sChoices.pszTemperature);
    FeRoot* psRoot = FeGetRoot();
    // Opening this screen marks the tournament data as a single exhibition match.
    psRoot->msTournament.eType = TT_EXHIBITION;
    psRoot->msTournament.SubType = 0;

    // Each setting is selected before its picture is synchronised, because the picture is found
    // from the caption then shown.
    Select(psPitch, PitchCaption(psSetup->m_iPitch));
    ChDetailsSyncPitchPicture(psPitch, FeGetScreenButton(kConditionsScreen, 0, kPitchPicture));
    Select(psWeather, SkyCaption(psSetup->m_iSky));
    ChDetailsSyncWeatherPicture(psWeather, FeGetScreenButton(kConditionsScreen, 0, kWeatherPicture));
    Select(psTemperature, MatchSetupTemperatureCaption(psSetup->m_iTemperature));
    ChDetailsSyncTemperaturePicture(psTemperature, FeGetScreenButton(kConditionsScreen, 0, kTemperaturePicture));
    Select(psLength, LengthCaption(psSetup->m_iOvers, psSetup->m_iDays));
    ChDetailsSyncLengthPicture(psLength, FeGetScreenButton(kConditionsScreen, 0, kLengthPicture));
    // Runs last, when all four choosers show their stored values, so the settings are checked
    // against one another and not against leftovers.
    ValidateChangeDetails(0);
    return FE_HANDLED;
}

int OnChDetailsTransitionOut(void* pTarget)
{
    if (pTarget == NULL)
        return FE_HANDLED;
    const int iPitch = MatchSetupPitchFromCaption(Caption(FeGetScreenButton(kConditionsScreen, 0, kPitchChooser)));
    // A negative answer means that the caption names no pitch, and the stored value is then kept.
    // Sky and temperature follow the same rule.
    if (iPitch >= 0)
        MatchSetupSetPitch(iPitch);
    const int iSky = MatchSetupSkyFromCaption(Caption(FeGetScreenButton(kConditionsScreen, 0, kWeatherChooser)));
    if (iSky >= 0)
        MatchSetupSetSky(iSky);
    const int iTemperature =
        MatchSetupTemperatureFromCaption(Caption(FeGetScreenButton(kConditionsScreen, 0, kTemperatureChooser)));
    if (iTemperature >= 0)
        MatchSetupSetTemperature(iTemperature);
    int iOvers = 0, iDays = 0;
    // Overs and days come from one caption and are stored together, or not at all when the caption
    // is not recognised.
    if (MatchSetupLengthFromCaption(Caption(FeGetScreenButton(kConditionsScreen, 0, kLengthChooser)), &iOvers,
                                    &iDays)) {
        MatchSetupSetOvers(iOvers);
        MatchSetupSetDays(iDays);
    }
    return FE_HANDLED;
}

// The left shoulder handlers step backwards and the right ones forwards. The four pairs differ
// only in the CONDITIONSTEP they pass.
int OnChLoPitchL1(void* pTarget)
{
    return StepCondition(pTarget, false, kPitchStep);
}

int OnChLoPitchR1(void* pTarget)
{
    return StepCondition(pTarget, true, kPitchStep);
}

int OnChLoWeatherL1(void* pTarget)
{
    return StepCondition(pTarget, false, kWeatherStep);
}

int OnChLoWeatherR1(void* pTarget)
{
    return StepCondition(pTarget, true, kWeatherStep);
}

int OnChLoTempL1(void* pTarget)
{
    return StepCondition(pTarget, false, kTemperatureStep);
}

int OnChLoTempR1(void* pTarget)
{
    return StepCondition(pTarget, true, kTemperatureStep);
}

int OnChLoOversL1(void* pTarget)
{
    return StepCondition(pTarget, false, kLengthStep);
}

int OnChLoOversR1(void* pTarget)
{
    return StepCondition(pTarget, true, kLengthStep);
}
