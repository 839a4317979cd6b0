// The built pack's tree as the game's files: data-root paths are opened in
// <build>/packroot, at the letter case the path builders use (a file must be written with
// that case).
#pragma once

#include <cstring>
#include <string>

#include "engine/src/rwcore.h"
#include "lib/scene/paths/paths.h"
#include "tests/support/test_paths.h"

namespace props_pack {

inline std::string& Root() {
  static std::string s_sRoot;
  return s_sRoot;
}

struct SavedFiles {
  RwFileExistsFn pfnExists = nullptr;
  RwFileOpenFn pfnOpen = nullptr;
};
inline SavedFiles& Saved() {
  static SavedFiles s_sSaved;
  return s_sSaved;
}

// A data-root path as a file of the tree; any other name as it is.
inline std::string TreeFile(const char* pszName) {
  const char* pszRoot = SceneDataRoot();
  const size_t uRoot = std::strlen(pszRoot);
  if (pszName == nullptr || std::strncmp(pszName, pszRoot, uRoot) != 0) return pszName != nullptr ? pszName : "";
  std::string s = Root() + "/" + (pszName + uRoot);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Points the engine's file interface at the tree; Restore puts the old one back.
inline void Install() {
  Root() = std::string(TestBuildDir()) + "/packroot";
  RwFileFunctions* psFiles = RwOsGetFileInterface();
  Saved() = {psFiles->pfnExists, psFiles->pfnOpen};
  psFiles->pfnExists = [](const RwChar* pszName) { return Saved().pfnExists(TreeFile(pszName).c_str()); };
  psFiles->pfnOpen = [](const RwChar* pszName, const RwChar* pszMode) {
    return Saved().pfnOpen(TreeFile(pszName).c_str(), pszMode);
  };
}

inline void Restore() {
  RwFileFunctions* psFiles = RwOsGetFileInterface();
  psFiles->pfnExists = Saved().pfnExists;
  psFiles->pfnOpen = Saved().pfnOpen;
}

}  // namespace props_pack
