// The match location screen (3): a country chooser, a chooser of that country's grounds,
// the country's picture, the ground's model and its name, location and details. The
// ground chosen goes into the match set-up when the screen is left.
#include "platform/os/os.h"

#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/setup/setup.h"
#include "lib/frontend/setup/setup_local.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

using namespace fesetup;

namespace {

// Needed when the screen is left: that handler finds its chooser by screen number, while the
// others here search the current screen.
constexpr int kLocationScreen = 3;
constexpr int kCountryChooser = 1;
constexpr int kStadiumChooser = 20;
constexpr int kNameText = 7;
constexpr int kLocationText = 8;
constexpr int kDetailsText = 10;
constexpr int kPictureWindow = 41;
// The highest ground id, inclusive. The last country closes at 81, so 80 is the last row that can
// lie inside a range.
constexpr int kLastSearchedStadium = 80;
constexpr int kTextBytes = 512;

// The countries: each one's grounds lie strictly between the row that opens it and the row
// that closes it; the opening row carries the country's picture.
struct COUNTRY {
    // Compared without regard to case with the country chooser's caption, so it must spell the
    // chooser's choice the same way.
    const char* pszCaption;
    // Both bounds are table rows and neither is a ground: {"pakistan", 52, 59} holds grounds 53 to
    // 58, and row 52 supplies the picture.
    int iOpening;
    int iClosing;
};
// The ranges follow one another without gap or overlap, so an id belongs to at most one country.
// Keep that when adding rows, since the lookups stop at the first match.
constexpr COUNTRY kCountries[] = {
    {"australia", 0, 11},    {"england & wales", 12, 31}, {"india", 32, 39},     {"miscellaneous", 40, 44},
    {"new zealand", 45, 51}, {"pakistan", 52, 59},        {"south africa", 60, 66}, {"sri lanka", 67, 71},
    {"west indies", 72, 78}, {"zimbabwe", 79, 81},
};

// Opening and closing rows yield NULL as well as ids outside the table: 46 gives new zealand, 45
// and 51 give nothing.
const COUNTRY* CountryOfStadium(int iStadium)
{
    for (const COUNTRY& s : kCountries)
        if (iStadium > s.iOpening && iStadium < s.iClosing)
            return &s;
    return NULL;
}

const COUNTRY* CountryOfCaption(const char* pszCaption)
{
    if (pszCaption == NULL)
        return NULL;
    for (const COUNTRY& s : kCountries)
        if (PlatStrCaseCmp(s.pszCaption, pszCaption) == 0)
            return &s;
    return NULL;
}

// True for opening rows alone: 12 opens a country, while 11, which closes one, does not.
bool OpensCountry(int iStadium)
{
    for (const COUNTRY& s : kCountries)
        if (s.iOpening == iStadium)
            return true;
    return false;
}

// The first ground whose display name is the caption; -1 for none. Rows without a name (the
// countries' opening and closing rows) are no grounds.
int StadiumOfCaption(const char* pszCaption)
{
    // An empty caption must stop here, or it could match a row without a name and return that row
    // as a ground.
    if (pszCaption == NULL || pszCaption[0] == '\0')
        return -1;
    for (int iStadium = 0; iStadium <= kLastSearchedStadium; ++iStadium) {
        const char* const* ppszRow = StadiumGetInfo(iStadium);
        // Case is ignored because the choosers work with lower-case names.
        if (ppszRow != NULL && PlatStrCaseCmp(ppszRow[STADIUM_DISPLAY_NAME], pszCaption) == 0)
            return iStadium;
    }
    return -1;
}

// Lower-cases pszText in place, so the caller must pass a writable buffer, not a table string.
void SetLowerText(FeButton* psButton, char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, UtilStrLower(pszText));
}

void SyncCurrentStadium(void)
{
    OnChLoStadiumSyncStadium_(CurrentControl(kStadiumChooser), CurrentControl(kNameText),
                              CurrentControl(kLocationText), CurrentControl(kDetailsText));
}

// The grounds are rebuilt before the final sync, because the sync reads the stadium chooser's new
// caption. Stepping on to india offers what is unlocked of 33 to 38 and shows the picture of row
// 32. A caption outside kCountries leaves grounds and picture as they were.
int StepCountry(void* pTarget, bool bForward)
{
    FeButton* psCountry = (FeButton*)pTarget;
    if (IsChooser(psCountry)) {
        Step(psCountry, bForward);
        if (const COUNTRY* ps = CountryOfCaption(Caption(psCountry))) {
            ChLoBuildStadiumChoices(CurrentControl(kStadiumChooser), ps->iOpening, ps->iClosing);
            // An opening row changes the picture only; the model follows from the sync below.
            ChLoShowStadium(CurrentWindow(kPictureWindow), ps->iOpening);
        }
    }
    SyncCurrentStadium();
    return FE_HANDLED;
}

int StepStadium(void* pTarget, bool bForward)
{
    FeButton* psStadium = (FeButton*)pTarget;
    if (IsChooser(psStadium))
        Step(psStadium, bForward);
    SyncCurrentStadium();
    return FE_HANDLED;
}

}  // namespace

void ChLoBuildStadiumChoices(FeButton* psStadium, int iOpeningRow, int iClosingRow)
{
    if (!IsChooser(psStadium))
        return;
    FeToggleButtonClearChoices(psStadium);
    // As large as the builder ever writes.
    char szChoices[kStadiumChoicesBytes];
    // Zeroed so the parser gets a terminated, empty list should the builder write nothing.
    memset(szChoices, 0, sizeof(szChoices));
    FeBuildStadiumChoices(iOpeningRow, iClosingRow, szChoices);
    FeToggleButtonParseChoices(psStadium, szChoices);
}

// Serves two kinds of call: an opening row with the picture window gives a picture and no model, a
// ground with a NULL window gives a model and no picture.
void ChLoShowStadium(FeWindow* psPicture, int iStadium)
{
    const char* const* ppszRow = StadiumGetInfo(iStadium);
    if (ppszRow == NULL)
        return;
    if (psPicture != NULL)
        FeWindowSetTexture(psPicture, ppszRow[STADIUM_KEY]);
    if (!OpensCountry(iStadium))
        FeLoadStadiumModel(iStadium);
}

void OnChLoStadiumSyncStadium_(FeButton* psStadium, FeButton* psName, FeButton* psLocation, FeButton* psDetails)
{
    LogPrintf("OnChLoStadiumSyncStadium_\n");
    if (psStadium == NULL)
        return;
    LogPrintf("OnChLoStadiumSyncStadium_2\n");
    const int iStadium = StadiumOfCaption(Caption(psStadium));
    // Without a matching ground the earlier texts and model stay.
    if (iStadium < 0)
        return;
    ChLoShowStadium(NULL, iStadium);
    // Needs no NULL check: StadiumOfCaption returns only ids whose row exists.
    const char* const* ppszRow = StadiumGetInfo(iStadium);
    char szText[kTextBytes];
    // Copied because SetLowerText writes into its text and the table row is const. Anything beyond
    // 511 characters is cut.
    snprintf(szText, sizeof(szText), "%s", ppszRow[STADIUM_DISPLAY_NAME]);
    SetLowerText(psName, szText);
    snprintf(szText, sizeof(szText), "%s", ppszRow[STADIUM_LOCATION]);
    SetLowerText(psLocation, szText);
    snprintf(szText, sizeof(szText), "end names: %s  floodlights: %s", ppszRow[STADIUM_ENDS],
             ppszRow[STADIUM_FLOODLIGHTS]);
    SetLowerText(psDetails, szText);
}

int OnChLoScreenTransIn(void* pTarget)
{
    (void)pTarget;
    FeButton* psCountry = CurrentControl(kCountryChooser);
    FeWindow* psPicture = CurrentWindow(kPictureWindow);
    FeButton* psStadium = CurrentControl(kStadiumChooser);
    // Done before the controls are checked, so entering the screen makes the match an exhibition
    // even when the country chooser is missing.
    MatchSetupSetTournament(TT_EXHIBITION, 0, 0);
    if (psCountry == NULL) {
        LogPrintf("(OnChLoScreenTransIn) : Invalid Button or Screen!!\n");
        return FE_HANDLED;
    }
    const int iStadium = MatchSetupGetStadium();
    // Restores the ground held in the match set-up. The choices must be rebuilt for its country
    // before the ground can be selected below.
    if (const COUNTRY* ps = CountryOfStadium(iStadium)) {
        FeToggleButtonSelect(psCountry, ps->pszCaption);
        ChLoBuildStadiumChoices(psStadium, ps->iOpening, ps->iClosing);
        ChLoShowStadium(psPicture, ps->iOpening);
    }
    // Any id without a row of the table (the practice nets' 83 after practice) selects
    // nothing.
    if (const char* const* ppszRow = StadiumGetInfo(iStadium)) {
        char szName[kTextBytes];
        snprintf(szName, sizeof(szName), "%s", ppszRow[STADIUM_DISPLAY_NAME]);
        if (IsChooser(psStadium))
            FeToggleButtonSelect(psStadium, UtilStrLower(szName));
    }
    // Works from the chooser's caption, not from iStadium, so texts and model follow the choice
    // actually shown.
    SyncCurrentStadium();
    return FE_HANDLED;
}

int OnChLoScreenTransitionOut(void* pTarget)
{
    (void)pTarget;
    // Looked up by screen number, so it does not depend on which screen is current by now.
    FeButton* psStadium = FeGetScreenButton(kLocationScreen, 0, kStadiumChooser);
    if (psStadium == NULL) {
        LogPrintf("(OnChLoScreenTransitionOutp) : Invalid Button Pointer\n");
        return FE_HANDLED;
    }
    const int iStadium = StadiumOfCaption(Caption(psStadium));
    // A caption that names no ground leaves the set-up's stadium unchanged.
    if (iStadium >= 0)
        MatchSetupSetStadium(iStadium);
    return FE_HANDLED;
}

int OnChLoCountryL1(void* pTarget)
{
    return StepCountry(pTarget, false);
}

int OnChLoCountryR1(void* pTarget)
{
    return StepCountry(pTarget, true);
}

int OnChLoStadiumL1(void* pTarget)
{
    LogPrintf("OnChLoStadiumL1\n");
    return StepStadium(pTarget, false);
}

int OnChLoStadiumR1(void* pTarget)
{
    return StepStadium(pTarget, true);
}
