// Frontend/rfe: the layout files of the front end's screen sets, and the screen groups each
// holds. The sets name the files (front-end strings 33, 34 and 36): "boot_screen|frame" at
// start-up, then "frame|mainmenu|bgmovie|ctrlr_select|press_start" and "options|o_display|
// o_game|o_sound|up_select|up_create|up_delete|up_choose|cntrl_remap"; of the statistics set
// (string 39) only "squad_select" is written so far. A screen may go in any file of a set
// that is loaded; the files hold what their names say.
#include "tools/datagen/frontend.h"
#include "tools/datagen/screens/screens.h"

int DgGenerateLayouts(const char* pszOutDir) {
  const std::vector<DgFeLayoutFile> asFiles = {
      {"boot_screen", {DgFeScreensBoot}},
      {"frame", {DgFeScreensFrame}},
      // No loader reads the county set (string 38): its screens ride with the main menu.
      {"mainmenu", {DgFeScreensMainMenu, DgFeScreensCredits, DgFeScreensRules, DgFeScreensStatistics,
                    DgFeScreensCountyMain, DgFeScreensCountySettings, DgFeScreensCountyTeamSelect,
                    DgFeScreensCountyDays, DgFeScreensCountyEnds}},
      {"bgmovie", {DgFeScreensBackdrop}},
      {"ctrlr_select", {DgFeScreensPlayNow, DgFeScreensConditions}},
      {"press_start", {DgFeScreensPressStart}},
      {"options", {DgFeScreensOptions}},
      {"o_display", {DgFeScreensDisplay}},
      {"o_game", {DgFeScreensGame}},
      {"o_sound", {DgFeScreensSound}},
      {"up_select", {DgFeScreensProfileSelect}},
      {"up_create", {DgFeScreensProfileCreate}},
      {"up_delete", {DgFeScreensProfileDelete}},
      {"up_choose", {DgFeScreensProfileChoose}},
      {"cntrl_remap", {DgFeScreensRemap}},
      {"squad_select", {DgFeScreensSquadSelect}},
  };
  return DgWriteLayoutFiles(pszOutDir, asFiles);
}
