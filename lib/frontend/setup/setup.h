// The single match's set-up screens: the team choosers of play now and of the test series
// (screen 1 and its test-series twins), the match location (screen 3: a country, one of its
// grounds, the ground's picture, model and details) and the match conditions (screen 87:
// pitch, weather, temperature and length, each with its picture, kept consistent by
// ValidateChangeDetails); the practice start, the change line-up jump, two stadium-model
// shortcuts and the reset of the competitions' team-selection screens. Their handlers are
// bound by name (declared in lib/frontend/frontend.h); this header holds the routines the
// screens share and the tests reach. Everything keeps its state in the match set-up and the
// screens' controls. Main thread only.
#pragma once

struct FeButton;
struct FeWindow;

// The location screen's grounds.
// The stadium row's name, location and details ("end names: ...  floodlights: ...") of the
// ground the stadium chooser shows, lower case, on the three text controls (each may be
// missing), and the ground's model loaded; nothing without a chooser or for a caption that
// names no ground.
void OnChLoStadiumSyncStadium_(FeButton* psStadium, FeButton* psName, FeButton* psLocation, FeButton* psDetails);
// The chooser's choices become the grounds strictly between the two table rows that open
// and close a country, the locked ones left out.
void ChLoBuildStadiumChoices(FeButton* psStadium, int iOpeningRow, int iClosingRow);
// The window's background (when a window is given) becomes the row's picture, and the
// ground's front-end model is loaded unless the row opens a country. An id outside the
// stadium table changes nothing.
void ChLoShowStadium(FeWindow* psPicture, int iStadium);

// The conditions screen's pictures: the picture control shows the texture of the chooser's
// caption; unchanged for a caption without a picture or when either control is missing.
void ChDetailsSyncPitchPicture(FeButton* psChooser, FeButton* psPicture);
void ChDetailsSyncWeatherPicture(FeButton* psChooser, FeButton* psPicture);
void ChDetailsSyncTemperaturePicture(FeButton* psChooser, FeButton* psPicture);
void ChDetailsSyncLengthPicture(FeButton* psChooser, FeButton* psPicture);
// The three choice lists of the conditions screen for a ground ("normal|hard|..."); empty
// texts for an id without lists.
struct ChDetailsChoices {
    const char* pszPitch;
    const char* pszWeather;
    const char* pszTemperature;
};
ChDetailsChoices ChDetailsChoicesFor(int iStadium);
