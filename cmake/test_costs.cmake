# Usual running times (seconds, the sanitizer build's) of the test programs that take longest,
# read by tv_test_cost: ctest starts these first on a build folder's first run. Where a program
# was timed only in the normal build, its figure is 3.5 times that (the sanitizer build's usual
# factor for the match programs); a figure is the larger of the two where both are known.
set(TV_TEST_COSTS
  match_delivery_tests_headless 550
  match_delivery_tests_wides 600
  match_delivery_tests_headless_test 410
  match_delivery_tests_twenty 240
  fielder_support_match_tests_twenty 600
  match_delivery_tests 150
  match_watch_tests 337
  fielder_support_match_tests 270
  fielder_closecatch_tests 229
  datagen_characters_tests 325
  fielder_throw_tests 300
  sound_match_tests 205
  fielder_apart_match_tests 184
  fielder_closecatch_match_tests 165
  camera_cutscene_match_tests 161
  datagen_sounds_tests 145
  matchstats_run 121
  fielder_match_tests 113
  sound_pack_tests 108
  fielder_stumps_tests 101
  match_endball_fielding_tests 99
  sound_disk_audio 95
  datagen_stadiums_tests 92
  fielder_ctrl_tests 90
  fielder_endball_tests 84
  fielder_ctrl_match_tests 84
  match_delivery_tests_after_another 80
  fielder_ctrl_match_tests_after_another 70
  fielder_chase_tests 80
  matchstats_tests 77
  fielder_chase_match_tests 73
  fielder_driver_tests 72
  tools_moviegen_tests 72
  scene_world_tests 63
  match_frame_tests 61
  match_endball_tests 60
  fielder_runs_tests 60
  fielder_support_tests 56
  system_enginestart_tests 49
  fielder_fieldset_tests 48
  fielder_apart_tests 46
  fielder_editor_tests 44
  camera_cutscene_world_tests 42
  system_storage_tests 41
  system_app_tests 36
  platform_movie_fuzz_replay 34
  scene_venue_pack_tests 32
  engine_nativetex_fuzz_replay 27
  platform_gl_device_tests 23
  engine_matfx_gl_tests 19
)
