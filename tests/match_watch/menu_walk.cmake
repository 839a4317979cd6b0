# The programs that walk the menus to a match (menu_walk.cpp, the driver's scripts) go through
# "play now", which loads the sample save only while it matches the digest generated with the
# data pack: tv_demo_digest(<target>) compiles that digest into the program, as the game's.
function(tv_demo_digest target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/lib/system/app/main/demodigest.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
