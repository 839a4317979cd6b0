// Frontend/soundids.txt: the sound pack's table as text, one sound a line: its id and the
// path the game names it by. Nothing in the game reads it; it is the list a person looks
// sounds up in. (The credits and the rules pages are written by hand, in data/pack/Frontend.)
#include <cstdio>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/frontend.h"
#include "tools/soundpack/soundpack.h"

int DgGenerateFrontEndTexts(const char* pszOutDir) {
  std::string sText;
  for (int iId = 0; iId < kSoundPackCount; ++iId) {
    char szLine[300];
    snprintf(szLine, sizeof(szLine), "%d %s\n", iId, SoundPackPath(iId));
    sText += szLine;
  }
  return DgWriteFile(pszOutDir, "Frontend/soundids.txt", sText.data(), sText.size());
}
