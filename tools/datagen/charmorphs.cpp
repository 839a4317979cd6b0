// Face morphs, Players/Models/FaceMorph/face<code>_cheer.DFF and _blink.DFF for the 25 player
// faces: the head's own level-0 mesh with three targets, the first the head as it is. A cheer
// opens the mouth wide and lifts the brows, then closes again; a blink lowers the eyelid band
// onto the eyes and lifts it again.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

namespace {

// A vertex's height in metres above the ground and its place round the face.
struct PLACE {
  float y, fFront, fAcross;
};
PLACE PlaceOf(const RwV3d& p) {
  const float x = p.x / kDgUnitsPerMetre, z = p.z / kDgUnitsPerMetre;
  return {(p.y - 0.0003f) / kDgUnitsPerMetre, -x, std::fabs(z)};
}

RwV3d Moved(RwV3d p, float dyMetres) { return {p.x, p.y + dyMetres * kDgUnitsPerMetre, p.z}; }

std::vector<RwV3d> Shout(const std::vector<RwV3d>& avHead) {
  std::vector<RwV3d> av = avHead;
  for (RwV3d& p : av) {
    const PLACE s = PlaceOf(p);
    if (s.fFront < 0.02f) continue;
    if (s.y < 1.625f && s.y > 1.55f && s.fAcross < 0.06f) p = Moved(p, -0.018f * (1.0f - s.fAcross / 0.06f));
    if (s.y > 1.71f && s.y < 1.75f && s.fAcross < 0.07f) p = Moved(p, 0.005f);
  }
  return av;
}

std::vector<RwV3d> EyesShut(const std::vector<RwV3d>& avHead) {
  std::vector<RwV3d> av = avHead;
  for (RwV3d& p : av) {
    const PLACE s = PlaceOf(p);
    if (s.fFront < 0.03f || s.fAcross > 0.07f) continue;
    if (s.y > 1.70f && s.y < 1.74f) p = Moved(p, -0.6f * (s.y - 1.70f));
  }
  return av;
}

}  // namespace

std::vector<std::vector<RwV3d>> DgCharFaceTargets(const DgCharMesh& sHead, int bBlink) {
  const std::vector<RwV3d>& av = sHead.sMesh.avPositions;
  return {av, bBlink ? EyesShut(av) : Shout(av), av};
}

int DgGenerateFaceMorphs(const char* pszOutDir) {
  if (DgCharGetRig() == nullptr) return 0;
  RwTexDictionary* pDictionary = DgCharPlayerDictionary();
  if (pDictionary == nullptr) return 0;
  int bOk = 1;
  for (int f = 0; f < 25 && bOk; ++f) {
    const DgCharMesh sHead = DgCharHeadMesh(kDgCharPlayerFaces[f]);
    for (int k = 0; k < 2 && bOk; ++k) {
      // Target 0 is the mesh itself; the clump carries the other two as extra targets.
      std::vector<std::vector<RwV3d>> asTargets = DgCharFaceTargets(sHead, k);
      asTargets.erase(asTargets.begin());
      const std::string sPath = std::string("Players/Models/FaceMorph/face") + kDgCharPlayerFaces[f] +
                                (k == 0 ? "_cheer.DFF" : "_blink.DFF");
      bOk = DgSaveMesh(pszOutDir, sPath, sHead.sMesh, pDictionary, asTargets);
    }
  }
  RwTexDictionaryDestroy(pDictionary);
  return bOk;
}
