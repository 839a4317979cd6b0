// Overlays/rfe: the layout files the overlay loads, and the screen groups each holds. A
// match loads the 29 files of the first set in this order, the practice nets the two of the
// second; each set is checked on its own (a screen a command goes to is one of its set).
#include "tools/datagen/overlay/overlay.h"

int DgGenerateOverlayLayouts(const char* pszOutDir) {
  const std::vector<DgFeLayoutFile> asMatch = {
      {"pausemenu", {IgScreensPause}},
      {"gameplay", {IgScreensGameplay}},
      {"endofover2", {IgScreensEndOfOver}},
      {"endofinnings", {IgScreensEndOfInnings}},
      {"endofgame", {IgScreensEndOfGame}},
      {"s_scorecard2", {IgScreensScorecard}},
      {"stats", {IgScreensStats}},
      {"matchconds2", {IgScreensConditions}},
      {"batswap", {IgScreensBatSwap}},
      {"spidergraph", {IgScreensSpider}},
      {"settings", {IgScreensSettings}},
      {"worm", {IgScreensWorm}},
      {"heartbeat", {IgScreensHeartbeat}},
      {"partnership", {IgScreensPartnership}},
      {"manhattan", {IgScreensManhattan}},
      {"autoplay", {IgScreensAutoplay}},
      {"field_edit", {IgScreensFieldEditor}},
      {"replay_pc", {IgScreensReplay}},
      {"savegame_pc", {IgScreensSave}},
      {"wagonwheel", {IgScreensWagonWheel}},
      {"bowlswap", {IgScreensBowlSwap}},
      {"startmatch", {IgScreensStartMatch}},
      {"cointoss", {IgScreensCoinToss}},
      {"camera", {IgScreensCamera}},
      {"lineup", {IgScreensLineup}},
      {"teamlineup", {IgScreensTeamLineup}},
      {"batstats", {IgScreensBatStats}},
      {"bowlstats", {IgScreensBowlStats}},
      {"endofday", {IgScreensEndOfDay}},
  };
  // The nets: the practice menu, the practice panels and the replay.
  const std::vector<DgFeLayoutFile> asPractice = {
      {"practicex", {IgScreensPracticeMenu}},
      {"practicegame", {IgScreensPracticeGame, IgScreensReplay}},
  };
  return DgWriteLayoutFiles(pszOutDir, asMatch, "Overlays/rfe/") &&
         DgWriteLayoutFiles(pszOutDir, asPractice, "Overlays/rfe/");
}
