// Frontend/rfe: the layout files of the front end's screen sets, and the screen groups each
// holds. The sets name the files (front-end strings 33, 34 and 36): "boot_screen|frame" at
// start-up, then "frame|mainmenu|bgmovie|ctrlr_select|press_start" and "options|o_display|
// o_game|o_sound|up_select|up_create|up_delete|up_choose|cntrl_remap"; of the statistics set
// (string 39) none is written: no loader reads that set. Roster management's set (string 35)
// is "frame|bgmovie|rm_menu|rm_addtodatabase|rm_basecopy|rm_deleteplayer|rm01_personal|
// rm02_management|rm03_basic|rm04_batting_1|rm05_batting_2|rm06_bowling|rm07_fielding|
// rm08_skills|rm09_stats|rm10_sound|rm_up_create". A screen may go in any file of a set
// that is loaded; the files hold what their names say.
#include "tools/datagen/frontend.h"
#include "tools/datagen/screens/screens.h"

int DgGenerateLayouts(const char* pszOutDir) {
  const std::vector<DgFeLayoutFile> asFiles = {
      {"boot_screen", {DgFeScreensBoot}},
      {"frame", {DgFeScreensFrame}},
      // No loader reads the county set (string 38) or the statistics set (string 39, squad
      // selection's): their screens ride with the main menu.
      {"mainmenu", {DgFeScreensMainMenu, DgFeScreensLoadGame, DgFeScreensCredits, DgFeScreensRules, DgFeScreensStatistics,
                    DgFeScreensRecords, DgFeScreensCountyMain, DgFeScreensCountySettings,
                    DgFeScreensCountyTeamSelect, DgFeScreensCountyDays, DgFeScreensCountyEnds, DgFeScreensCountyCup,
                    DgFeScreensCountySeason, DgFeScreensStates, DgFeScreensSquad,
                    DgFeScreensPlayerInfo, DgFeScreensGameModes, DgFeScreensTestSeries, DgFeScreensWorldCup, DgFeScreensSquadSelect,
                    DgFeScreensTables, DgFeScreensTours, DgFeScreensWorldSeries, DgFeScreensIntlKnockout}},
      {"bgmovie", {DgFeScreensBackdrop}},
      {"ctrlr_select",
       {DgFeScreensPlayNow, DgFeScreensConditions, DgFeScreensTeams, DgFeScreensLocation, DgFeScreensChangeLineup,
        DgFeScreensTmntControllerSelect, DgFeScreensPracticeControllerSelect}},
      {"press_start", {DgFeScreensPressStart}},
      {"options", {DgFeScreensOptions, DgFeScreensSaveGame, DgFeScreensHallOfFame}},
      {"o_display", {DgFeScreensDisplay}},
      {"o_game", {DgFeScreensGame}},
      {"o_sound", {DgFeScreensSound}},
      {"up_select", {DgFeScreensProfileSelect}},
      {"up_create", {DgFeScreensProfileCreate}},
      {"up_delete", {DgFeScreensProfileDelete}},
      {"up_choose", {DgFeScreensProfileChoose}},
      {"cntrl_remap", {DgFeScreensRemap}},
      {"rm_menu", {DgFeScreensRosterMenu}},
      {"rm_addtodatabase", {DgFeScreensRosterAdd}},
      {"rm_basecopy", {DgFeScreensRosterCopy}},
      {"rm_deleteplayer", {DgFeScreensRosterDelete}},
      {"rm01_personal", {DgFeScreensEditorPersonal}},
      {"rm02_management", {DgFeScreensEditorManagement}},
      {"rm03_basic", {DgFeScreensEditorRoles}},
      {"rm04_batting_1", {DgFeScreensEditorBatting}},
      {"rm05_batting_2", {DgFeScreensEditorTraits}},
      {"rm06_bowling", {DgFeScreensEditorBowling}},
      {"rm07_fielding", {DgFeScreensEditorFielding}},
      {"rm08_skills", {DgFeScreensEditorSkills}},
      {"rm09_stats", {DgFeScreensEditorStats}},
      {"rm10_sound", {DgFeScreensEditorSound}},
      {"rm_up_create", {DgFeScreensEditorName}},
  };
  return DgWriteLayoutFiles(pszOutDir, asFiles);
}
