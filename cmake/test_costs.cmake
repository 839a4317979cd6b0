# Usual running times (seconds, the sanitizer build's) of the test programs that take longest,
# read by tv_test_cost: ctest starts these first on a build folder's first run.
set(TV_TEST_COSTS
  match_delivery_tests 435
  fielder_closecatch_tests 224
  fielder_support_match_tests 213
  datagen_characters_tests 202
  fielder_throw_tests 154
  fielder_stumps_tests 101
  datagen_stadiums_tests 92
  fielder_endball_tests 84
  fielder_ctrl_tests 71
  fielder_match_tests 67
  scene_world_tests 63
  match_endball_tests 60
  fielder_support_tests 56
  fielder_closecatch_match_tests 52
  match_endball_fielding_tests 49
  fielder_fieldset_tests 48
  fielder_runs_tests 44
  fielder_editor_tests 44
  fielder_apart_match_tests 42
  platform_movie_fuzz_replay 34
  fielder_ctrl_match_tests 34
  scene_venue_pack_tests 32
  fielder_chase_tests 30
  match_frame_tests 29
  fielder_driver_tests 27
  engine_nativetex_fuzz_replay 27
  tools_moviegen_tests 26
  system_app_tests 26
  system_enginestart_tests 23
  platform_gl_device_tests 23
  fielder_apart_tests 22
  engine_matfx_gl_tests 19
)
