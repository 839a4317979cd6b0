// The demo sound pack's 224 sounds: each made by its recipe family from the folder and
// file name of the sound table's path, and written as a 16-bit PCM WAV at that path under
// the output folder ("\England\LOOP1.OGG" becomes England/LOOP1.wav), where the sound-pack
// builder reads them. Sounds are made on a few threads; each depends on its path alone
// (its seed is a hash of the path), so the files are the same however the work falls.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/soundkit.h"
#include "tools/soundpack/soundpack.h"

namespace {

uint64_t PathSeed(const char* pszPath) {
  uint64_t u = 1469598103934665603ull;
  for (const char* p = pszPath; *p != '\0'; ++p) u = (u ^ (uint8_t)*p) * 1099511628211ull;
  return u;
}

bool IsCall(const std::string& sName) {
  for (const char* pszPrefix : {"YES", "NO", "WAIT"}) {
    if (sName.rfind(pszPrefix, 0) == 0) return true;
  }
  return false;
}

// The sound of one table path.
bool MakeSound(const char* pszPath, DgSound* psSound) {
  const std::string sPath = pszPath;
  const size_t uSlash = sPath.rfind('\\');
  const std::string sFolder = sPath.substr(0, uSlash + 1);
  const std::string sName = sPath.substr(uSlash + 1);
  const uint64_t uSeed = PathSeed(pszPath);
  if (sFolder == "\\England\\AwayBat\\") return DgSoundCrowd(sName, false, uSeed, psSound);
  if (sFolder == "\\England\\HomeBat\\") return DgSoundCrowd(sName, true, uSeed, psSound);
  if (sFolder == "\\England\\") return DgSoundGround(sName, uSeed, psSound);
  if (sFolder == "\\FE\\") return DgSoundFrontEnd(sName, uSeed, psSound);
  if (sFolder == "\\INGAME\\action\\") {
    return IsCall(sName) ? DgSoundCall(sName, uSeed, psSound) : DgSoundAction(sName, uSeed, psSound);
  }
  if (sFolder == "\\INGAME\\ambient\\") return DgSoundCall(sName, uSeed, psSound);
  return false;
}

}  // namespace

int DgGenerateSounds(const char* pszOutDir, int iEvery, int iFirst) {
  const int iStep = iEvery > 1 ? iEvery : 1;
  std::atomic<int> iNext(iFirst > 0 ? iFirst : 0);
  std::atomic<bool> bFailed(false);
  auto Work = [&]() {
    for (int iId = iNext.fetch_add(iStep); iId < kSoundPackCount && !bFailed; iId = iNext.fetch_add(iStep)) {
      const char* pszPath = SoundPackPath(iId);
      DgSound sSound;
      if (!MakeSound(pszPath, &sSound) || sSound.Frames() == 0) {
        fprintf(stderr, "datagen: no recipe makes the sound %s\n", pszPath);
        bFailed = true;
        return;
      }
      // Relative to the output folder: the table path without its leading separator.
      const std::string sFile = SoundPackSourceFile("", iId).substr(1);
      const std::vector<uint8_t> aucWav = DgSndWav(sSound);
      if (!DgWriteFile(pszOutDir, sFile.c_str(), aucWav.data(), aucWav.size())) {
        bFailed = true;
        return;
      }
    }
  };
  // The build runs other steps beside this one: a few threads are plenty.
  const unsigned uThreads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> aThreads;
  for (unsigned i = 1; i < uThreads; ++i) aThreads.emplace_back(Work);
  Work();
  for (std::thread& s : aThreads) s.join();
  return bFailed ? 0 : 1;
}
