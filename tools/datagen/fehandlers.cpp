// The names of the front end's handler tables, for the layouts' checks: read from the
// tables' sources when the build is configured (tools/datagen/CMakeLists.txt), so datagen
// needs none of the front end's code.
#include <cstring>

#include "tools/datagen/felayout.h"

namespace {

const char* const kapszHandlerNames[] = {
#include "fehandler_names.inc"
};

}  // namespace

bool DgFeIsHandlerName(const char* pszName) {
  for (const char* psz : kapszHandlerNames)
    if (std::strcmp(psz, pszName) == 0) return true;
  return false;
}
