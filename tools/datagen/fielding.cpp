// The field settings: Fielding/<folder>/<name>.opt, ten "Player" records each (nine fielders
// and the keeper) with start positions in scene units for a right-handed batsman at the +z
// end (x positive is the off side), built from named fielding positions as a captain would
// set them. Outfielders nearer than 50 m to the middle are written 6 m short of where they
// will stand: the game stands them that much further from the batsman.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"

namespace {

constexpr double kFieldingMetresToScene = 0.111;
constexpr double kBattingEndZ = 9.5;

enum E_Stance { STANCE_OUT, STANCE_SLIP, STANCE_CLOSE };

struct S_Spot {
  const char* pszName;
  double x, z;   // metres, where he stands
  E_Stance eStance;
};

// Where each named position stands; ring fielders are 22 to 28 m from the batsman. Short
// leg and silly point stand square of the bat, just in front of the popping crease (8.84 m):
// three metres further up the pitch they stood under every ball popped up off a defensive
// push, and short leg alone took a fifth of all wickets in five-day matches.
const S_Spot kasSpots[] = {
    {"slip1", 2.6, 19.0, STANCE_SLIP},       {"slip2", 4.7, 19.0, STANCE_SLIP},
    {"slip3", 6.8, 18.5, STANCE_SLIP},       {"gully", 10.0, 16.0, STANCE_SLIP},
    {"spinslip1", 2.5, 13.0, STANCE_SLIP},   {"spinslip2", 4.6, 13.0, STANCE_SLIP},
    {"spinslip3", 6.7, 12.5, STANCE_SLIP},   {"spingully", 8.5, 11.0, STANCE_SLIP},
    {"shortleg", -3.2, 7.6, STANCE_CLOSE},   {"sillypoint", 3.2, 7.6, STANCE_CLOSE},
    {"point", 22.0, 9.5, STANCE_OUT},        {"cover", 17.85, -3.54, STANCE_OUT},
    {"extracover", 19.17, -10.3, STANCE_OUT}, {"midoff", 6.96, -10.67, STANCE_OUT},
    {"midon", -6.96, -10.67, STANCE_OUT},    {"midwicket", -17.85, -3.54, STANCE_OUT},
    {"squareleg", -21.9, 6.1, STANCE_OUT},   {"shortfineleg", -13.36, 22.1, STANCE_OUT},
    {"thirdman", 30.0, 48.0, STANCE_OUT},    {"fineleg", -28.0, 48.0, STANCE_OUT},
    {"longoff", 20.0, -50.0, STANCE_OUT},    {"longon", -20.0, -50.0, STANCE_OUT},
    {"deepmidwicket", -47.0, -20.0, STANCE_OUT}, {"sweeper", 47.0, -20.0, STANCE_OUT},
    {"deepsquareleg", -52.0, 5.0, STANCE_OUT}, {"deeppoint", 52.0, 5.0, STANCE_OUT},
};

struct S_Field {
  const char* pszName;
  const char* apszSpots[9];
};

// One-day fields as the fielding restrictions of the decade allow: in the opening overs
// ("open") two out, the catchers kept; in the middle overs ("normal") four out: deep square
// leg, the sweep on one or both sides and mostly long-on or long-off for the straight hit;
// at the death ("defend") five out, with long-off or long-on back too. Most lofted strokes
// are pulled or swept square on the leg side, so deep square leg is nearly always out.
// Twenty- and ten-over matches set the same fields.
const S_Field kasOdiFields[15] = {
    {"normal1", {"slip1", "point", "cover", "midoff", "midon", "midwicket", "longon", "deepsquareleg", "sweeper"}},
    {"normal2", {"gully", "point", "cover", "midoff", "midon", "midwicket", "deepsquareleg", "deepmidwicket", "sweeper"}},
    {"normal3", {"slip1", "point", "cover", "midoff", "midon", "squareleg", "deepsquareleg", "deepmidwicket", "longoff"}},
    {"normal4", {"point", "cover", "midoff", "midwicket", "longon", "thirdman", "deepsquareleg", "deepmidwicket", "sweeper"}},
    {"normal5", {"slip1", "point", "extracover", "midoff", "midwicket", "longon", "fineleg", "deepsquareleg", "deeppoint"}},
    {"defend1", {"point", "cover", "midoff", "midon", "thirdman", "deepsquareleg", "longoff", "deepmidwicket", "sweeper"}},
    {"defend2", {"point", "cover", "midoff", "midwicket", "thirdman", "deepsquareleg", "longon", "longoff", "sweeper"}},
    {"defend3", {"point", "extracover", "midoff", "midwicket", "longon", "fineleg", "sweeper", "deepmidwicket", "deepsquareleg"}},
    {"defend4", {"cover", "midoff", "midon", "squareleg", "deeppoint", "deepsquareleg", "longoff", "deepmidwicket", "sweeper"}},
    {"defend5", {"point", "extracover", "midoff", "midon", "deepsquareleg", "thirdman", "longoff", "longon", "deepmidwicket"}},
    {"open1", {"slip1", "slip2", "point", "cover", "midoff", "midon", "midwicket", "thirdman", "deepsquareleg"}},
    {"open2", {"slip1", "gully", "point", "cover", "midoff", "midon", "squareleg", "thirdman", "deepmidwicket"}},
    {"open3", {"slip1", "slip2", "point", "cover", "midoff", "midon", "midwicket", "squareleg", "fineleg"}},
    {"open4", {"slip1", "slip2", "point", "cover", "midoff", "midon", "squareleg", "thirdman", "deepsquareleg"}},
    {"open5", {"slip1", "extracover", "point", "cover", "midoff", "midon", "midwicket", "fineleg", "thirdman"}},
};

const S_Field kasTestFields[15] = {
    {"standard1", {"slip1", "slip2", "gully", "point", "cover", "midoff", "midon", "squareleg", "fineleg"}},
    {"standard2", {"slip1", "slip2", "midwicket", "point", "cover", "midoff", "midon", "squareleg", "fineleg"}},
    {"standard3", {"slip1", "slip2", "gully", "point", "cover", "midoff", "midon", "squareleg", "thirdman"}},
    {"attack1", {"slip1", "slip2", "slip3", "gully", "shortleg", "point", "cover", "midon", "fineleg"}},
    {"attack2", {"slip1", "slip2", "sillypoint", "gully", "shortleg", "point", "cover", "midon", "fineleg"}},
    {"attack3", {"slip1", "slip2", "slip3", "midoff", "shortleg", "point", "cover", "midon", "fineleg"}},
    {"defend1", {"slip1", "point", "cover", "midon", "thirdman", "fineleg", "longoff", "deepmidwicket", "sweeper"}},
    {"defend2", {"slip1", "point", "cover", "longon", "thirdman", "fineleg", "longoff", "deepmidwicket", "sweeper"}},
    {"retreat1", {"point", "midoff", "midon", "thirdman", "fineleg", "longoff", "longon", "deepmidwicket", "sweeper"}},
    {"retreat2", {"deeppoint", "midoff", "deepsquareleg", "thirdman", "fineleg", "longoff", "longon", "deepmidwicket", "sweeper"}},
    {"aggressive1", {"slip1", "slip2", "slip3", "gully", "shortleg", "sillypoint", "point", "midon", "fineleg"}},
    {"aggressive2", {"slip1", "slip2", "slip3", "gully", "shortleg", "sillypoint", "cover", "midon", "fineleg"}},
    {"aggressive3", {"slip1", "slip2", "slip3", "gully", "shortleg", "squareleg", "point", "midon", "fineleg"}},
    {"tight1", {"slip1", "point", "cover", "extracover", "midoff", "midon", "midwicket", "squareleg", "shortfineleg"}},
    {"tight2", {"gully", "point", "cover", "extracover", "midoff", "midon", "midwicket", "squareleg", "shortfineleg"}},
};

struct S_Folder {
  const char* pszName;
  bool bOdi;
  bool bSpin;
};
const S_Folder kasFolders[] = {
    {"SlowOdi", true, true},   {"FastOdi", true, false},   {"MediumOdi", true, false},
    {"FastTest", false, false}, {"LSpinTest", false, true}, {"MediumTest", false, false},
    {"OffSpinTest", false, true},
};

const S_Spot* FindSpot(const std::string& sName) {
  for (const S_Spot& r : kasSpots)
    if (sName == r.pszName) return &r;
  return nullptr;
}

void AppendRecord(std::string* ps, const char* pszObject, double x, double z, const char* pszStance) {
  char sz[160];
  snprintf(sz, sizeof(sz), "Player %s StartXZ %.4f %.4f NumAnim 1 %s\n", pszObject, x * kFieldingMetresToScene,
           z * kFieldingMetresToScene, pszStance);
  ps->append(sz);
}

}  // namespace

int DgGenerateFieldSettings(const char* pszOutDir) {
  for (const S_Folder& rFolder : kasFolders) {
    const S_Field* asFields = rFolder.bOdi ? kasOdiFields : kasTestFields;
    for (int f = 0; f < 15; ++f) {
      std::string sText = std::string("// ") + rFolder.pszName + " " + asFields[f].pszName + "\n";
      for (int i = 0; i < 9; ++i) {
        std::string sSpot = asFields[f].apszSpots[i];
        // A spinner's standard Test field has a short leg where a pace bowler's has square leg.
        if (rFolder.bSpin && !rFolder.bOdi && sSpot == "squareleg" &&
            std::string(asFields[f].pszName).rfind("standard", 0) == 0)
          sSpot = "shortleg";
        // Spin bowlers have their slips and gully closer in.
        if (rFolder.bSpin && (sSpot.rfind("slip", 0) == 0 || sSpot == "gully")) sSpot = "spin" + sSpot;
        const S_Spot* ps = FindSpot(sSpot);
        if (ps == nullptr) {
          fprintf(stderr, "datagen: no fielding position %s\n", sSpot.c_str());
          return 0;
        }
        double x = ps->x, z = ps->z;
        if (ps->eStance == STANCE_OUT && std::hypot(x, z) < 56.0) {
          // The game stands an outfielder inside 50 m 6 m further from the batsman.
          const double dx = x, dz = z - kBattingEndZ;
          const double d = std::hypot(dx, dz);
          const double dBack = d - 6.0;
          const double xb = dx / d * dBack, zb = kBattingEndZ + dz / d * dBack;
          if (std::hypot(xb, zb) < 50.0) {
            x = xb;
            z = zb;
          }
        }
        char szObject[16];
        snprintf(szObject, sizeof(szObject), "Fielder_%d", i);
        AppendRecord(&sText, szObject, x, z,
                     ps->eStance == STANCE_SLIP ? "Slip01.anm" : ps->eStance == STANCE_CLOSE ? "Close01.anm"
                                                                                          : "Basic04b.anm");
      }
      AppendRecord(&sText, "Wicket_Keeper", 0.0, rFolder.bSpin ? 11.0 : 20.0, "Keep01a.anm");
      const std::string sPath = std::string("Fielding/") + rFolder.pszName + "/" + asFields[f].pszName + ".opt";
      if (!DgWriteFile(pszOutDir, sPath.c_str(), sText.data(), sText.size())) return 0;
    }
  }
  return 1;
}
