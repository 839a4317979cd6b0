# The headless front-end driver's sources and what they link, for the programs that use it
# (tools/fedrive, the front-end tests): name ${TV_FEDRIVE_SOURCES} among a program's sources
# and ${TV_FEDRIVE_DEPS} among its dependencies. The sources are compiled once for all of
# them. matchwatch's watcher (tests/match_watch/watch_run.cpp) runs the frames and counts
# the balls and overs; it also sets the frame time.
set(TV_FEDRIVE_SOURCES
  ${PROJECT_SOURCE_DIR}/tests/support/fedrive/fedrive.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/fedrive/fedrive_conditions.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/fedrive/fedrive_script.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/fedrive/fedrive_view.cpp
  ${PROJECT_SOURCE_DIR}/tests/match_watch/watch_run.cpp
  ${PROJECT_SOURCE_DIR}/tests/match_watch/menu_walk.cpp)
include(${PROJECT_SOURCE_DIR}/tests/match_watch/menu_walk.cmake)
set(TV_FEDRIVE_DEPS tv_system_app tv_platform_device tv_platform_input tv_platform_logsink)
