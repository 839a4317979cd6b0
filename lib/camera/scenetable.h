// The scene table: scene id 0 to 143 to its folder and file under "Scenes" and the block id
// after "BEGIN" in that file. Ids 0 (no scene) and 1 (the empty scene) have no file. Plain
// data, so that the demo data generator writes the very files the game reads.
#pragma once

#include <cstdint>

// Turns a scene number into the folder and file that hold the scene, using nothing but the
// position in a constant array. CutSceneTableGet checks the number's range and hands out a pointer
// to the entry, and CutSceneBuildPath joins the entry's two names into a path. Once such a file
// has been read, its scenes are found by the number after "BEGIN", which is a different number
// from the position in this table. The data needs no set-up and is never changed, so entries can
// be read at any time and pointers to them stay valid.
struct S_CutSceneTableEntry {
    // Written without slashes, because CutSceneBuildPath puts a backslash on both sides of it. The
    // same folder name may serve many ids, which may also lie apart in the table.
    const char* pszFolder;   // the folder under "Scenes"; "" for ids 0 and 1
    // CutSceneBuildPath decides by this field's first character whether a scene has a file: an
    // empty stem makes it return 0 with an empty path. That character is read without a NULL test,
    // so an entry without a file must hold "" and not NULL.
    const char* pszFile;     // the file's stem (".opt" is added); "" for ids 0 and 1
    // Not to be confused with the scene's own number: scene 17 is the entry at position 17, yet
    // its block id is 9999. CutSceneFindCameras and CutSceneFindCast compare against the number
    // read after "BEGIN", so searching a loaded file for 17 would find nothing if its block is
    // marked 9999.
    int32_t iBlockId;        // 9999 for every scene with a file, 0 otherwise
};

// Both the array's size and the upper bound in CutSceneTableGet, so the valid ids are 0 to 143 and
// 144 already gives NULL. When entries are added, this number has to grow with them: too many rows
// do not compile, while too few leave entries at the end whose name pointers are NULL, and
// CutSceneBuildPath would read through them.
constexpr int kCutSceneTableEntries = 144;
// Since all the files share this id, it can't tell one scene from another. What tells them apart
// is which file is loaded: CutSceneReadFile frees the previous file's scenes before it reads the
// next, so a search for 9999 finds the scene of the file read last. A file's "BEGIN" must carry
// this same number for the search to succeed.
constexpr int32_t kCutSceneBlockId = 9999;

// The position is the id, so a row put in or taken out in the middle renumbers every scene after
// it; the numbers at the row ends are only comments and are not checked. The groups ending in n,
// ne, e, se, s, sw, w, nw keep that same order, starting at 20, 78, 86 and 94. A direction can
// thus be added to a group's first id: e is step 2, and 94 + 2 = 96 is new_batsman_e. Being
// inline, the array is one object shared by all the sources that include it.
inline constexpr S_CutSceneTableEntry kasCutSceneTable[kCutSceneTableEntries] = {
    {"", "", 0},  // 0
    {"", "", 0},  // 1
    {"Milling", "end_of_over_1_r", kCutSceneBlockId},  // 2
    {"Milling", "end_of_over_2_r", kCutSceneBlockId},  // 3
    {"Milling", "end_of_over_3_l", kCutSceneBlockId},  // 4
    {"Milling", "between_ball_fast_1_ro", kCutSceneBlockId},  // 5
    {"Milling", "between_ball_fast_2_ro", kCutSceneBlockId},  // 6
    {"Milling", "between_ball_fast_3_lo", kCutSceneBlockId},  // 7
    {"Milling", "between_ball_fast_4_lo", kCutSceneBlockId},  // 8
    {"Milling", "between_ball_fast_5_rr", kCutSceneBlockId},  // 9
    {"Milling", "between_ball_fast_6_lr", kCutSceneBlockId},  // 10
    {"Milling", "between_ball_spin_1_ro", kCutSceneBlockId},  // 11
    {"Milling", "between_ball_spin_2_ro", kCutSceneBlockId},  // 12
    {"Milling", "between_ball_spin_3_lo", kCutSceneBlockId},  // 13
    {"Milling", "between_ball_spin_4_lo", kCutSceneBlockId},  // 14
    {"Milling", "between_ball_spin_5_rr", kCutSceneBlockId},  // 15
    {"Milling", "between_ball_spin_6_lr", kCutSceneBlockId},  // 16
    {"Intro", "menu", kCutSceneBlockId},  // 17
    {"Intro", "stadium_pan", kCutSceneBlockId},  // 18
    {"Intro", "umpires", kCutSceneBlockId},  // 19
    {"Intro", "players_walking_out_n", kCutSceneBlockId},  // 20
    {"Intro", "players_walking_out_ne", kCutSceneBlockId},  // 21
    {"Intro", "players_walking_out_e", kCutSceneBlockId},  // 22
    {"Intro", "players_walking_out_se", kCutSceneBlockId},  // 23
    {"Intro", "players_walking_out_s", kCutSceneBlockId},  // 24
    {"Intro", "players_walking_out_sw", kCutSceneBlockId},  // 25
    {"Intro", "players_walking_out_w", kCutSceneBlockId},  // 26
    {"Intro", "players_walking_out_nw", kCutSceneBlockId},  // 27
    {"Intro", "prior_to_start_1_ro", kCutSceneBlockId},  // 28
    {"Intro", "prior_to_start_2_lo", kCutSceneBlockId},  // 29
    {"Intro", "prior_to_start_3_rr", kCutSceneBlockId},  // 30
    {"Intro", "prior_to_start_4_lr", kCutSceneBlockId},  // 31
    {"FOW", "bowl_out_fast_1_ro", kCutSceneBlockId},  // 32
    {"FOW", "bowl_out_fast_2_ro", kCutSceneBlockId},  // 33
    {"FOW", "bowl_out_fast_3_ro", kCutSceneBlockId},  // 34
    {"FOW", "bowl_out_fast_1_lo", kCutSceneBlockId},  // 35
    {"FOW", "bowl_out_fast_2_lo", kCutSceneBlockId},  // 36
    {"FOW", "bowl_out_fast_3_lo", kCutSceneBlockId},  // 37
    {"FOW", "bowl_out_fast_1_lr", kCutSceneBlockId},  // 38
    {"FOW", "bowl_out_fast_1_rr", kCutSceneBlockId},  // 39
    {"FOW", "bowl_out_spin_1_ro", kCutSceneBlockId},  // 40
    {"FOW", "bowl_out_spin_2_ro", kCutSceneBlockId},  // 41
    {"FOW", "bowl_out_spin_1_lo", kCutSceneBlockId},  // 42
    {"FOW", "bowl_out_spin_2_lo", kCutSceneBlockId},  // 43
    {"FOW", "bowl_out_spin_1_lr", kCutSceneBlockId},  // 44
    {"FOW", "bowl_out_spin_2_lr", kCutSceneBlockId},  // 45
    {"FOW", "bowl_out_spin_1_rr", kCutSceneBlockId},  // 46
    {"FOW", "bowl_out_spin_2_rr", kCutSceneBlockId},  // 47
    {"FOW", "caught_out_1_r", kCutSceneBlockId},  // 48
    {"FOW", "caught_out_2_r", kCutSceneBlockId},  // 49
    {"FOW", "caught_out_3_r", kCutSceneBlockId},  // 50
    {"FOW", "caught_out_4_l", kCutSceneBlockId},  // 51
    {"FOW", "caught_out_5_l", kCutSceneBlockId},  // 52
    {"FOW", "lbw_out_fast_1_ro", kCutSceneBlockId},  // 53
    {"FOW", "lbw_out_fast_2_ro", kCutSceneBlockId},  // 54
    {"FOW", "lbw_out_fast_3_rr", kCutSceneBlockId},  // 55
    {"FOW", "lbw_out_fast_4_lo", kCutSceneBlockId},  // 56
    {"FOW", "lbw_out_fast_5_lr", kCutSceneBlockId},  // 57
    {"FOW", "lbw_out_spin_1_ro", kCutSceneBlockId},  // 58
    {"FOW", "lbw_out_spin_2_ro", kCutSceneBlockId},  // 59
    {"FOW", "lbw_out_spin_3_rr", kCutSceneBlockId},  // 60
    {"FOW", "lbw_out_spin_4_lo", kCutSceneBlockId},  // 61
    {"FOW", "lbw_out_spin_5_lr", kCutSceneBlockId},  // 62
    {"FOW", "stumped_out_spin_1_r", kCutSceneBlockId},  // 63
    {"FOW", "stumped_out_spin_2_r", kCutSceneBlockId},  // 64
    {"FOW", "stumped_out_spin_3_r", kCutSceneBlockId},  // 65
    {"FOW", "stumped_out_spin_4_l", kCutSceneBlockId},  // 66
    {"FOW", "stumped_out_spin_5_l", kCutSceneBlockId},  // 67
    {"FOW", "run_out_bowler_1", kCutSceneBlockId},  // 68
    {"FOW", "run_out_bowler_2", kCutSceneBlockId},  // 69
    {"FOW", "run_out_bowler_3", kCutSceneBlockId},  // 70
    {"FOW", "run_out_bowler_4", kCutSceneBlockId},  // 71
    {"FOW", "run_out_bowler_5", kCutSceneBlockId},  // 72
    {"FOW", "run_out_keeper_1", kCutSceneBlockId},  // 73
    {"FOW", "run_out_keeper_2", kCutSceneBlockId},  // 74
    {"FOW", "run_out_keeper_3", kCutSceneBlockId},  // 75
    {"FOW", "run_out_keeper_4", kCutSceneBlockId},  // 76
    {"FOW", "run_out_keeper_5", kCutSceneBlockId},  // 77
    {"FOW", "old_batsman_n", kCutSceneBlockId},  // 78
    {"FOW", "old_batsman_ne", kCutSceneBlockId},  // 79
    {"FOW", "old_batsman_e", kCutSceneBlockId},  // 80
    {"FOW", "old_batsman_se", kCutSceneBlockId},  // 81
    {"FOW", "old_batsman_s", kCutSceneBlockId},  // 82
    {"FOW", "old_batsman_sw", kCutSceneBlockId},  // 83
    {"FOW", "old_batsman_w", kCutSceneBlockId},  // 84
    {"FOW", "old_batsman_nw", kCutSceneBlockId},  // 85
    {"FOW", "old_batsman_celeb_n", kCutSceneBlockId},  // 86
    {"FOW", "old_batsman_celeb_ne", kCutSceneBlockId},  // 87
    {"FOW", "old_batsman_celeb_e", kCutSceneBlockId},  // 88
    {"FOW", "old_batsman_celeb_se", kCutSceneBlockId},  // 89
    {"FOW", "old_batsman_celeb_s", kCutSceneBlockId},  // 90
    {"FOW", "old_batsman_celeb_sw", kCutSceneBlockId},  // 91
    {"FOW", "old_batsman_celeb_w", kCutSceneBlockId},  // 92
    {"FOW", "old_batsman_celeb_nw", kCutSceneBlockId},  // 93
    {"FOW", "new_batsman_n", kCutSceneBlockId},  // 94
    {"FOW", "new_batsman_ne", kCutSceneBlockId},  // 95
    {"FOW", "new_batsman_e", kCutSceneBlockId},  // 96
    {"FOW", "new_batsman_se", kCutSceneBlockId},  // 97
    {"FOW", "new_batsman_s", kCutSceneBlockId},  // 98
    {"FOW", "new_batsman_sw", kCutSceneBlockId},  // 99
    {"FOW", "new_batsman_w", kCutSceneBlockId},  // 100
    {"FOW", "new_batsman_nw", kCutSceneBlockId},  // 101
    {"Change_bowler", "change_bowler_1_r", kCutSceneBlockId},  // 102
    {"Change_bowler", "change_bowler_2_r", kCutSceneBlockId},  // 103
    {"Change_bowler", "change_bowler_3_r", kCutSceneBlockId},  // 104
    {"Change_bowler", "change_bowler_4_r", kCutSceneBlockId},  // 105
    {"Change_bowler", "change_bowler_5_r", kCutSceneBlockId},  // 106
    {"Change_bowler", "change_bowler_6_l", kCutSceneBlockId},  // 107
    {"Change_bowler", "change_bowler_7_l", kCutSceneBlockId},  // 108
    {"Bat_celeb", "fifty", kCutSceneBlockId},  // 109
    {"Bat_celeb", "century1", kCutSceneBlockId},  // 110
    {"Bat_celeb", "century2", kCutSceneBlockId},  // 111
    {"Bat_celeb", "century3", kCutSceneBlockId},  // 112
    {"Umpire", "byes", kCutSceneBlockId},  // 113
    {"Umpire", "byes_four", kCutSceneBlockId},  // 114
    {"Umpire", "dead_ball", kCutSceneBlockId},  // 115
    {"Umpire", "four1", kCutSceneBlockId},  // 116
    {"Umpire", "four2", kCutSceneBlockId},  // 117
    {"Umpire", "leg_byes", kCutSceneBlockId},  // 118
    {"Umpire", "leg_byes4", kCutSceneBlockId},  // 119
    {"Umpire", "no_ball", kCutSceneBlockId},  // 120
    {"Umpire", "six1", kCutSceneBlockId},  // 121
    {"Umpire", "third_umpire_1", kCutSceneBlockId},  // 122
    {"Umpire", "third_umpire_2", kCutSceneBlockId},  // 123
    {"Umpire", "wide", kCutSceneBlockId},  // 124
    {"End_session", "tea_time", kCutSceneBlockId},  // 125
    {"End_session", "lunch_time", kCutSceneBlockId},  // 126
    {"End_session", "initial_scene", kCutSceneBlockId},  // 127
    {"End_session", "end_of_match_bat_win", kCutSceneBlockId},  // 128
    {"End_session", "end_of_match_bowl_win", kCutSceneBlockId},  // 129
    {"End_session", "end_of_match_draw", kCutSceneBlockId},  // 130
    {"End_session", "end_of_match", kCutSceneBlockId},  // 131
    {"Fillers", "fill_01", kCutSceneBlockId},  // 132
    {"Fillers", "fill_02", kCutSceneBlockId},  // 133
    {"Fillers", "fill_03", kCutSceneBlockId},  // 134
    {"Fillers", "fill_04", kCutSceneBlockId},  // 135
    {"Fillers", "fill_05", kCutSceneBlockId},  // 136
    {"Fillers", "fill_06", kCutSceneBlockId},  // 137
    {"Fillers", "fill_07", kCutSceneBlockId},  // 138
    {"Fillers", "fill_08", kCutSceneBlockId},  // 139
    {"Fillers", "fill_09", kCutSceneBlockId},  // 140
    {"Fillers", "fill_10", kCutSceneBlockId},  // 141
    {"Rain", "rain_scene_1", kCutSceneBlockId},  // 142
    {"Rain", "rain_scene_2", kCutSceneBlockId},  // 143
};
