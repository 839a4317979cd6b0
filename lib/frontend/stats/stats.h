// The statistics main screen (59: which match class the record screens show), the scorecard
// screen (100: the three cards of each innings of the last match), the match summary
// screen (101), the top-10 record screens (batting, bowling, fielding: the current
// competition's record queues), and the statistics lists: a team's squad figures (screen
// 85), a team's overall records and the partnerships by wicket, of the competition or of one
// team, the league tables of the standings screen and the fixtures screen (99). Their
// handlers are bound by name (declared in lib/frontend/frontend.h); this header
// holds what other screens share. Main thread only.
#pragma once

struct FeButton;
struct FeListControl;
struct FeScreen;
struct S_PartnershipRecord;
struct FeWindow;

// A text or picture control's text becomes a copy of the text; NULL and other kinds of
// control are left alone.
void StatsSetText(FeButton* psButton, const char* pszText);

// The fixtures screen (99): every fixture of the current competition into the current
// screen's list, under the headers of its stages, the list activated at the end. Needs the
// page toggle (control 20 of window 0 of screen 99): without it or the list, one log line and
// the list stays as it was.
void FillSeasonListControlWithFixtures(void);

// Redraws the scorecard screen: the card that the type toggle names ("scorecard",
// "batting", "bowling") of the innings that the innings toggle names, with its extras,
// fall-of-wicket and total texts; an empty card and blanks before any match.
void ScoreCardShowSelection(FeListControl* psList, FeButton* psTypeToggle, FeButton* psInningsToggle);

// ---------------------------------------------------------------------------------------
// Top-10 records

// Buffers of the top-10 texts (the terminating zero included).
constexpr int kTop10FigureBytes = 64;
constexpr int kTop10RowBytes = 512;
constexpr int kTop10NameBytes = 32;
constexpr int kTop10VenueBytes = 128;

// The competition's record set (TOURNAMENT_SET_*) of a statistics match class (the root's
// miStatsMatchType: 0 one day, 1 odi, 2 first class, anything else test).
int StatsRecordSetOfClass(int iMatchClass);

// Fill the list with the record queue that the category toggle (57) names, best first, and
// the leader panel: 52 a blank, 53 the leader's figure, 200 and 201 the two sides' logos and
// 54 beside them (match records), 55 the venue, 205 the leader's badge (career records). The
// list and the toggle must exist; a missing button is left out. A caption that names no
// category of the filler leaves everything but the hidden panel as it was.
void FillListControlWithBattingTop10(FeListControl* psList, FeButton* psToggle, FeButton* ps52, FeButton* ps53,
                                     FeButton* ps200, FeButton* ps201, FeButton* ps55, FeButton* ps205, FeButton* ps54);
void FillListControlWithBowlingTop10(FeListControl* psList, FeButton* psToggle, FeButton* ps52, FeButton* ps53,
                                     FeButton* ps200, FeButton* ps201, FeButton* ps55, FeButton* ps205, FeButton* ps54);
void FillListControlWithFieldingTop10_(FeListControl* psList, FeButton* psToggle, FeButton* ps52, FeButton* ps53,
                                       FeButton* ps200, FeButton* ps201, FeButton* ps55, FeButton* ps205,
                                       FeButton* ps54);

// ---------------------------------------------------------------------------------------
// Statistics lists

// The first wicket shown (0 to 5) by the partnership screens; each screen's entry sets it to
// 0 and every fill clamps it.
extern int g_iPartnershipPage;

// The team statistics screen's squad figures: the team that toggle 2 of the screen's current
// window names, the match class of the statistics main screen, into the screen's first list.
// pScreen is the FeScreen; answers 0. (The batting one is also bound by name.)
int StatBattingFillListControl(void* pScreen);
int StatBowlingFillListControl(void* pScreen);

// The fourteen records of the team the toggle names, two lines each (caption, figure).
void FillOverallTeamStatisticsListControl(FeButton* psToggle, FeListControl* psList);

// The partnership rows of window 0 of a screen: the competition's, or those of the team that
// toggle 2 of the current screen names ("all": the competition's).
void FillPartnershipsTop10(FeScreen* psScreen);
void FillPartnershipsTeamTop10(FeScreen* psScreen);
// One row of eleven text buttons from iFirstId: the wicket (1 to 10), runs, both batsmen,
// both sides with their flags, and the ground; an incomplete partnership shows blanks.
void PartnerShipTop10ToButtons(const S_PartnershipRecord* psRecord, FeWindow* psWindow, int iWicket, int iFirstId);

// ---------------------------------------------------------------------------------------
// Hall of fame

struct S_CricketUserRecord;
struct S_UserProfile;

// The match class of the hall-of-fame screens: 0 one day, 1 odi, 2 test, 3 first class; on
// the challenges screen 4 for the batting page and 5 for the bowling page.
extern int g_iHofMatchClass;

// Row writers: the cells at ids after iId in the window (missing buttons skipped). A record
// whose player finds no player gives blank cells; a suffix may be NULL.
void BattingRecordToButtonSet(const S_CricketUserRecord* psRecord, FeWindow* psWindow, int iId,
                              const char* pszSuffix);
void BowlingRecordToButtonSet(const S_CricketUserRecord* psRecord, FeWindow* psWindow, int iId,
                              const char* pszSuffix);
// The value alone, an empty text when it is 0.
void ValueRecordToButtonSet(const S_CricketUserRecord* psRecord, FeWindow* psWindow, int iId, const char* pszSuffix);
void TextToButtonSet(const char* pszText, FeWindow* psWindow, int iId);
// The team's name at iId, then "A" or a blank per difficulty.
void VictoriesToButtonSet(int iTeam, bool bEasy, bool bMedium, bool bHard, FeWindow* psWindow, int iId);
void ByTournamentToButtonSet(const char* pszCaption, int iEasy, int iMedium, int iHard, FeWindow* psWindow, int iId);
// Eleven cells from iId: "1st wicket" .. "10th wicket", runs, the pair, both sides, the ground.
void PartnershipRecordToButtonSet(int iWicket, const S_PartnershipRecord* psRecord, FeWindow* psWindow, int iId);

// The pages of window 0 of a screen, from the current profile (UserGetCurrent) of a match
// class; the difficulty comes from the page's toggle (3, or 2 on the partnership page), the
// page counters are clamped on every fill. A missing screen, window or toggle logs one line.
void HofFillBattingRecords(int iClass, FeScreen* psScreen);
void HofFillBowlingRecords(int iClass, FeScreen* psScreen);
void HofFillTeamRecords(int iClass, FeScreen* psScreen);
void HofFillPartnershipRecords(int iClass, FeScreen* psScreen);
void HofFillDomesticRecords(int iClass, FeScreen* psScreen);
void HofFillIntlRecords(int iClass, FeScreen* psScreen);
void HofFillByTournamentRecords(FeScreen* psScreen);

// The challenges list of a screen: the page that toggle 3 of window 0 names, one line per
// feat with a "C" or a blank per difficulty. The class is not used.
void HofFillChallenges(int iClass, FeScreen* psScreen);
// The challenges screen's position counter (entry sets it to 0).
int HofChallengesPosition(void);
