// Where a test program finds the project: the source tree (readable demo data, corpora) and
// the build folder (generated data, the programs). ctest names them in the environment; a
// test program run by hand falls back to the folders it was built from.
#pragma once

const char* TestSourceDir(void);
const char* TestBuildDir(void);
