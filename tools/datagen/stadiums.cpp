// The grounds: for every venue of the table, the stadium world with its collision trees,
// its dictionary, the floodlight towers and their lamp and flare models, the video screen
// and scoreboard where the ground has them, the flag positions, the crowd stand and the
// crowd picture, and the sky; then the shared files: the practice net shadow, the shared
// crowd picture and the two scoreboard digit dictionaries.
//
// Every ground is built in metres in the match frame (y up, the pitch along z, the rope an
// ellipse of radii 63.99 m along x and 65.93 m along z) and scaled to engine units (metres
// x 0.111) as it is written. Going out from the middle: the outfield, the advertising
// boards a few metres past the rope, the sight screens behind both ends, the apron, then
// the stands all round (seats in blocks with stairs between, one or two tiers, the roof the
// table gives) except on the pavilion's side, where the pavilion stands instead.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/venue.h"

namespace {

constexpr float kUnitsPerMetre = 0.111f;
constexpr float kRopeX = 63.99f;
constexpr float kRopeZ = 65.93f;
constexpr float kPi = 3.14159265f;
constexpr int kSegments = 72;            // around the ground, 5 degrees each
constexpr float kBoardHeight = 0.9f;
constexpr float kApron = 6.5f;           // boards to the stands' front wall, at the least
constexpr float kFrontWall = 1.2f;
constexpr float kRowDepth = 0.8f;
constexpr float kBalcony = 3.0f;         // the wall between two tiers
constexpr float kStairShare = 0.14f;     // of each segment's width, the stair down the block
constexpr float kSeatTextureRows = 4.0f; // seat rows in one copy of the seat picture
constexpr float kSeatRepeats = 1.6f;     // copies of it (8 seats each) across a segment
constexpr float kPavilionHalfAngle = 22.5f * kPi / 180.0f;
constexpr float kFigureWidth = 0.5f;     // metres of seat row per spectator
constexpr int kFiguresPerU = 4;
constexpr int kCrowdScale = 100;         // the crowd stand is stored this many times its size
constexpr int kMaxSeats = 16383;
constexpr int kMaxFlags = 100;
constexpr int kMaxLampQuads = 256;
constexpr uint64_t kStadiumSeed = 0x57AD1A5ull;

// ---------------------------------------------------------------------------------------
// Ground layout

struct Point {
  float x, y, z;
};

// The point at parameter angle a (from +x towards +z) on the rope's ellipse grown by d
// metres, at height y.
Point Ring(float a, float d, float y) { return {(kRopeX + d) * std::cos(a), y, (kRopeZ + d) * std::sin(a)}; }

float SegmentAngle(int i) { return 2.0f * kPi * static_cast<float>(i) / kSegments; }

// The pavilion's bearing as a parameter angle: north is +z, east +x, the classes going
// clockwise from north in eighths.
float PavilionAngle(const DgVenue& rVenue) {
  const float fBearing = static_cast<float>(rVenue.iDirection) * kPi / 4.0f;
  return std::atan2(std::cos(fBearing), std::sin(fBearing));
}

float AngleApart(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 2.0f * kPi);
  return d > kPi ? 2.0f * kPi - d : d;
}

struct Layout {
  const DgVenue* pVenue;
  float fBoards;     // offset of the boards from the rope
  float fScreens;    // of the sight screens
  float fStands;     // of the stands' front wall
  float fPavilion;   // parameter angle of the pavilion
};

Layout MakeLayout(const DgVenue& rVenue) {
  Layout s;
  s.pVenue = &rVenue;
  s.fBoards = rVenue.fBoardGap;
  s.fScreens = rVenue.fBoardGap + 2.5f;
  // Grounds differ in how far back their stands sit, by up to three metres more.
  s.fStands = rVenue.fBoardGap + kApron + 0.75f * static_cast<float>(rVenue.iId % 5);
  s.fPavilion = PavilionAngle(rVenue);
  return s;
}

bool IsPavilionSegment(const Layout& rLayout, int i) {
  const float a = 0.5f * (SegmentAngle(i) + SegmentAngle(i + 1));
  return AngleApart(a, rLayout.fPavilion) < kPavilionHalfAngle;
}

// The pavilion's middle segment is the players' gate: steps instead of members' seats.
bool IsGateSegment(const Layout& rLayout, int i) {
  const float fAt = std::fmod(rLayout.fPavilion + 2.0f * kPi, 2.0f * kPi) / (2.0f * kPi) * kSegments;
  return i == static_cast<int>(std::lround(fAt - 0.5f)) % kSegments;
}

// One tier's cross-section: offsets from the rope and heights of its front and back rows.
struct Tier {
  float fFrontD, fFrontY, fBackD, fBackY;
  int iRows;
};

// The tiers of the stand block that segment i belongs to (blocks of nine segments differ a
// little in height, as stands built at different times do).
std::vector<Tier> StandTiers(const Layout& rLayout, int i) {
  const DgVenue& v = *rLayout.pVenue;
  const int iBlock = i / 9;
  const int iRows = std::max(4, v.iRows + ((iBlock * 7 + v.iId) % 5) - 2);
  std::vector<Tier> tiers;
  float d = rLayout.fStands, y = kFrontWall;
  for (int t = 0; t < v.iTiers; ++t) {
    const float fRise = v.fRise * (t == 0 ? 1.0f : 1.15f);
    Tier s = {d, y, d + kRowDepth * iRows, y + fRise * iRows, iRows};
    tiers.push_back(s);
    d = s.fBackD;
    y = s.fBackY + kBalcony;
  }
  return tiers;
}

bool BlockHasRoof(const Layout& rLayout, int i) {
  if (rLayout.pVenue->eRoof == DGROOF_NONE) return false;
  // The block opposite the pavilion is an open terrace.
  const float a = 0.5f * (SegmentAngle(i) + SegmentAngle(i + 1));
  return AngleApart(a, rLayout.fPavilion + kPi) > 0.45f;
}

// The top of the stand's back wall at segment i, and its offset.
void StandTop(const Layout& rLayout, int i, float* pfD, float* pfY) {
  const std::vector<Tier> tiers = StandTiers(rLayout, i);
  *pfD = tiers.back().fBackD;
  *pfY = tiers.back().fBackY + 1.5f;
}

// The pavilion's cross-section.
constexpr int kPavilionRows = 7;
constexpr float kPavilionRise = 0.35f;
constexpr float kPavilionWall = 14.0f;  // height of its facade
constexpr float kPavilionDepth = 12.0f;

// ---------------------------------------------------------------------------------------
// The world

void AddQuadP(DgMesh& m, Point a, Point b, Point c, Point d, int iMaterial, float u0, float v0, float u1, float v1) {
  const float p0[3] = {a.x, a.y, a.z}, p1[3] = {b.x, b.y, b.z}, p2[3] = {c.x, c.y, c.z}, p3[3] = {d.x, d.y, d.z};
  m.Quad(p0, p1, p2, p3, iMaterial, u0, v0, u1, v1);
}

// A strip around a segment between two ring offsets and heights, facing the middle or up:
// corners at angle a0 and a1, from (d0, y0) to (d1, y1). Seen from the middle when the
// strip is a wall (d0 == d1) or from above when it is a slope.
void RingStrip(DgMesh& m, float a0, float a1, float d0, float y0, float d1, float y1, int iMaterial, float u0, float u1,
               float v0, float v1) {
  // Wound so that the normal faces the middle (walls) or upwards (floors and slopes): the
  // near edge first, angle increasing.
  AddQuadP(m, Ring(a0, d0, y0), Ring(a1, d0, y0), Ring(a1, d1, y1), Ring(a0, d1, y1), iMaterial, u0, v0, u1, v1);
}

// A wall at offset d seen from beyond it (its normal pointing away from the middle).
void OuterWall(DgMesh& m, float a0, float a1, float d, float y0, float y1, int iMaterial, float fV) {
  AddQuadP(m, Ring(a1, d, y0), Ring(a0, d, y0), Ring(a0, d, y1), Ring(a1, d, y1), iMaterial, 0.0f, fV, 1.0f, 0.0f);
}

void BuildGround(DgMesh& m, const Layout& rLayout) {
  const int iGrass = m.Material("outfield");
  const int iApron = m.Material("apron");
  const float fGrassEdge = rLayout.fBoards + 0.5f;
  // Rings as fractions of the ellipse out to the boards; the middle is a fan round a point
  // just off the centre, so that no edge passes through the middle of the pitch.
  const float afFractions[] = {0.12f, 0.25f, 0.4f, 0.55f, 0.7f, 0.85f, 1.0f};
  auto grassAt = [&](float a, float f) {
    const Point p = Ring(a, fGrassEdge, 0.0f);
    return Point{p.x * f, 0.0f, p.z * f};
  };
  const float kTile = 8.0f;
  auto vertex = [&](Point p) { return m.Vertex(p.x, 0.0f, p.z, 0, 1, 0, p.x / kTile, p.z / kTile); };
  const int iApex = vertex({0.37f, 0.0f, 0.53f});
  std::vector<int> previous;
  for (int i = 0; i < kSegments; ++i) previous.push_back(vertex(grassAt(SegmentAngle(i), afFractions[0])));
  for (int i = 0; i < kSegments; ++i) m.Triangle(iApex, previous[(i + 1) % kSegments], previous[i], iGrass);
  for (size_t r = 1; r < std::size(afFractions); ++r) {
    std::vector<int> ring;
    for (int i = 0; i < kSegments; ++i) ring.push_back(vertex(grassAt(SegmentAngle(i), afFractions[r])));
    for (int i = 0; i < kSegments; ++i) {
      const int j = (i + 1) % kSegments;
      m.Triangle(previous[i], previous[j], ring[j], iGrass);
      m.Triangle(previous[i], ring[j], ring[i], iGrass);
    }
    previous = ring;
  }
  // The apron, from the grass's edge to under the stands.
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = SegmentAngle(i), a1 = SegmentAngle(i + 1);
    RingStrip(m, a0, a1, fGrassEdge, 0.0f, rLayout.fStands + 0.5f, 0.0f, iApron, 0.0f, 1.0f, 0.0f, 1.0f);
  }
}

void BuildBoards(DgMesh& m, const Layout& rLayout) {
  for (int i = 0; i < kSegments; ++i) {
    char szName[8];
    snprintf(szName, sizeof(szName), "ad%02d", i % 6 + 1);
    const int iMaterial = m.Material(szName);
    const float a0 = SegmentAngle(i), a1 = SegmentAngle(i + 1);
    // The face the field sees, and the back the stands see.
    RingStrip(m, a0, a1, rLayout.fBoards, 0.0f, rLayout.fBoards, kBoardHeight, iMaterial, 0.0f, 1.0f, 1.0f, 0.0f);
    OuterWall(m, a0, a1, rLayout.fBoards + 0.08f, 0.0f, kBoardHeight, m.Material("adback"), 1.0f);
  }
}

void BuildSightScreens(DgMesh& m, const Layout& rLayout) {
  const int iScreen = m.Material("sightscr");
  const float fHalf = 11.0f, fHeight = 7.5f;
  for (float fSide : {1.0f, -1.0f}) {
    // The face towards the middle, and its back a little behind it.
    for (float fBack : {0.0f, 0.3f}) {
      const float z = fSide * (kRopeZ + rLayout.fScreens + fBack);
      const Point a = {-fHalf * fSide, 0.0f, z}, b = {fHalf * fSide, 0.0f, z};
      const Point c = {fHalf * fSide, fHeight, z}, d = {-fHalf * fSide, fHeight, z};
      if (fBack == 0.0f) {
        AddQuadP(m, b, a, d, c, iScreen, 0.0f, 1.0f, 1.0f, 0.0f);
      } else {
        AddQuadP(m, a, b, c, d, iScreen, 0.0f, 1.0f, 1.0f, 0.0f);
      }
    }
  }
}

void BuildRoof(DgMesh& m, const Layout& rLayout, float a0, float a1, float fBackD, float fTopY, float fDepth) {
  const int iRoof = m.Material("roof");
  const int iUnder = m.Material("roofund");
  // Cross-sections from the back outwards over the seats: (offset, height) pairs.
  std::vector<std::pair<float, float>> profile;
  const float fReach = 0.7f * fDepth;
  switch (rLayout.pVenue->eRoof) {
    case DGROOF_FLAT:
      profile = {{fBackD, fTopY + 4.0f}, {fBackD - fReach, fTopY + 4.0f}};
      break;
    case DGROOF_SLOPED:
      profile = {{fBackD, fTopY + 3.0f}, {fBackD - fReach, fTopY + 6.5f}};
      break;
    default:
      for (int k = 0; k <= 4; ++k) {
        const float t = static_cast<float>(k) / 4.0f;
        profile.push_back({fBackD - fReach * t, fTopY + 3.0f + 4.0f * std::sin(t * kPi * 0.6f)});
      }
      break;
  }
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const float d0 = profile[k].first, y0 = profile[k].second;
    const float d1 = profile[k + 1].first, y1 = profile[k + 1].second;
    const float v0 = static_cast<float>(k), v1 = static_cast<float>(k + 1);
    // Top, seen from above; underside, seen from the seats.
    AddQuadP(m, Ring(a1, d0, y0), Ring(a0, d0, y0), Ring(a0, d1, y1), Ring(a1, d1, y1), iRoof, 0, v0, 1, v1);
    AddQuadP(m, Ring(a0, d0, y0 - 0.3f), Ring(a1, d0, y0 - 0.3f), Ring(a1, d1, y1 - 0.3f), Ring(a0, d1, y1 - 0.3f),
             iUnder, 0, v0, 1, v1);
  }
  // The roof's front edge, facing the field, and the back wall up to the roof.
  const std::pair<float, float>& rEdge = profile.back();
  RingStrip(m, a0, a1, rEdge.first, rEdge.second - 0.3f, rEdge.first, rEdge.second, iRoof, 0.0f, 1.0f, 1.0f, 0.0f);
  const int iBack = m.Material("standback");
  RingStrip(m, a0, a1, fBackD, fTopY, fBackD, profile[0].second, iBack, 0.0f, 1.0f, 1.0f, 0.0f);
}

void BuildStands(DgMesh& m, const Layout& rLayout) {
  const int iSeat = m.Material("seat");
  const int iStair = m.Material("stair");
  const int iWall = m.Material("seatwall");
  const int iBack = m.Material("standback");
  for (int i = 0; i < kSegments; ++i) {
    if (IsPavilionSegment(rLayout, i)) continue;
    const float a0 = SegmentAngle(i), a1 = SegmentAngle(i + 1);
    const float aStair = a1 - kStairShare * (a1 - a0);
    const std::vector<Tier> tiers = StandTiers(rLayout, i);
    RingStrip(m, a0, a1, rLayout.fStands, 0.0f, rLayout.fStands, kFrontWall, iWall, 0.0f, 1.0f, 1.0f, 0.0f);
    for (size_t t = 0; t < tiers.size(); ++t) {
      const Tier& s = tiers[t];
      const float fRows = static_cast<float>(s.iRows);
      RingStrip(m, a0, aStair, s.fFrontD, s.fFrontY, s.fBackD, s.fBackY, iSeat, 0.0f, kSeatRepeats,
                fRows / kSeatTextureRows, 0.0f);
      RingStrip(m, aStair, a1, s.fFrontD, s.fFrontY, s.fBackD, s.fBackY, iStair, 0.0f, 1.0f,
                fRows / kSeatTextureRows, 0.0f);
      if (t + 1 < tiers.size()) {
        RingStrip(m, a0, a1, s.fBackD, s.fBackY, s.fBackD, tiers[t + 1].fFrontY, iWall, 0.0f, 1.0f, 1.0f, 0.0f);
      }
    }
    float fTopD, fTopY;
    StandTop(rLayout, i, &fTopD, &fTopY);
    RingStrip(m, a0, a1, fTopD, tiers.back().fBackY, fTopD, fTopY, iWall, 0.0f, 1.0f, 1.0f, 0.0f);
    // The outside of the stand, seen from beyond it.
    OuterWall(m, a0, a1, fTopD + 0.3f, 0.0f, fTopY, iBack, 4.0f);
    if (BlockHasRoof(rLayout, i)) {
      BuildRoof(m, rLayout, a0, a1, fTopD, fTopY, fTopD - rLayout.fStands);
    }
  }
}

void BuildPavilion(DgMesh& m, const Layout& rLayout) {
  const int iSeat = m.Material("seatpav");
  const int iWall = m.Material("seatwall");
  const int iFacade = m.Material("pavilion");
  const int iRoof = m.Material("roofpav");
  const float fFront = rLayout.fStands + 2.0f;
  const float fSeatBack = fFront + kRowDepth * kPavilionRows;
  const float fSeatTop = kFrontWall + kPavilionRise * kPavilionRows;
  int iColumn = 0;
  for (int i = 0; i < kSegments; ++i) {
    if (!IsPavilionSegment(rLayout, i)) continue;
    const float a0 = SegmentAngle(i), a1 = SegmentAngle(i + 1);
    const float u0 = static_cast<float>(iColumn), u1 = u0 + 1.0f;
    ++iColumn;
    RingStrip(m, a0, a1, rLayout.fStands, 0.0f, fFront, 0.0f, m.Material("apron"), 0, 1, 0, 1);
    if (IsGateSegment(rLayout, i)) {
      RingStrip(m, a0, a1, fFront, 0.0f, fSeatBack, fSeatTop, m.Material("stair"), 0.0f, 2.0f, 4.0f, 0.0f);
    } else {
      RingStrip(m, a0, a1, fFront, 0.0f, fFront, kFrontWall, iWall, 0.0f, 1.0f, 1.0f, 0.0f);
      RingStrip(m, a0, a1, fFront, kFrontWall, fSeatBack, fSeatTop, iSeat, 0.0f, kSeatRepeats,
                static_cast<float>(kPavilionRows) / kSeatTextureRows, 0.0f);
    }
    RingStrip(m, a0, a1, fSeatBack, fSeatTop, fSeatBack, kPavilionWall, iFacade, u0, u1, 1.0f, 0.0f);
    // A pitched roof: up to the ridge over the building's middle, then down behind.
    const float fRidgeD = fSeatBack + 0.5f * kPavilionDepth;
    const float fBackD = fSeatBack + kPavilionDepth;
    AddQuadP(m, Ring(a0, fSeatBack - 0.6f, kPavilionWall - 0.2f), Ring(a1, fSeatBack - 0.6f, kPavilionWall - 0.2f),
             Ring(a1, fRidgeD, kPavilionWall + 4.0f), Ring(a0, fRidgeD, kPavilionWall + 4.0f), iRoof, u0, 0.0f, u1,
             1.0f);
    AddQuadP(m, Ring(a0, fRidgeD, kPavilionWall + 4.0f), Ring(a1, fRidgeD, kPavilionWall + 4.0f),
             Ring(a1, fBackD, kPavilionWall - 0.2f), Ring(a0, fBackD, kPavilionWall - 0.2f), iRoof, u0, 1.0f, u1, 0.0f);
    OuterWall(m, a0, a1, fBackD, 0.0f, kPavilionWall, m.Material("standback"), 4.0f);
  }
}

DgMesh BuildWorld(const Layout& rLayout) {
  DgMesh m;
  BuildGround(m, rLayout);
  BuildBoards(m, rLayout);
  BuildSightScreens(m, rLayout);
  BuildStands(m, rLayout);
  BuildPavilion(m, rLayout);
  m.Scale(kUnitsPerMetre);
  return m;
}

// ---------------------------------------------------------------------------------------
// The crowd stand: one quad per seat block and tier, u along the stand (kFiguresPerU
// spectators per unit), v down it (the venue's seat rows per unit), pre-lit darker under
// a roof; stored at kCrowdScale times its size.

DgMesh BuildCrowd(const Layout& rLayout) {
  DgMesh m;
  // Untextured: the crowd takes its own picture; the stand only lays out the seats.
  const int iMaterial = m.Material("", DgRgba(255, 255, 255));
  const DgVenue& v = *rLayout.pVenue;
  const float fRowsPerV = v.bThreeRows ? 3.0f : 5.0f;
  auto addBlock = [&](float a0, float a1, float fFrontD, float fFrontY, float fBackD, float fBackY, int iRows,
                      uint32_t uTop, uint32_t uBottom) {
    const Point tl = Ring(a1, fBackD, fBackY + 0.05f), tr = Ring(a0, fBackD, fBackY + 0.05f);
    const Point bl = Ring(a1, fFrontD, fFrontY + 0.05f), br = Ring(a0, fFrontD, fFrontY + 0.05f);
    const float fWidth = std::hypot(br.x - bl.x, br.z - bl.z);
    const float fU = std::max(1.0f, std::floor(fWidth / kFigureWidth)) / kFiguresPerU;
    // Half a row more than the rows, so that rounding never loses the front row.
    const float fV = (static_cast<float>(iRows) + 0.5f) / fRowsPerV;
    const float p0[3] = {tl.x, tl.y, tl.z}, p1[3] = {tr.x, tr.y, tr.z}, p2[3] = {br.x, br.y, br.z},
                p3[3] = {bl.x, bl.y, bl.z};
    const int a = m.Vertex(p0[0], p0[1], p0[2], 0, 1, 0, 0.0f, 0.0f, uTop);
    const int b = m.Vertex(p1[0], p1[1], p1[2], 0, 1, 0, fU, 0.0f, uTop);
    const int c = m.Vertex(p2[0], p2[1], p2[2], 0, 1, 0, fU, fV, uBottom);
    const int d = m.Vertex(p3[0], p3[1], p3[2], 0, 1, 0, 0.0f, fV, uBottom);
    m.Triangle(a, b, c, iMaterial);
    m.Triangle(a, c, d, iMaterial);
  };
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = SegmentAngle(i), a1 = SegmentAngle(i + 1);
    const float aStair = a1 - kStairShare * (a1 - a0);
    if (IsGateSegment(rLayout, i)) continue;
    if (IsPavilionSegment(rLayout, i)) {
      const float fFront = rLayout.fStands + 2.0f;
      addBlock(a0, a1, fFront, kFrontWall, fFront + kRowDepth * kPavilionRows,
               kFrontWall + kPavilionRise * kPavilionRows, kPavilionRows, DgRgba(170, 170, 170), DgRgba(235, 235, 235));
      continue;
    }
    const bool bRoof = BlockHasRoof(rLayout, i);
    for (const Tier& s : StandTiers(rLayout, i)) {
      addBlock(a0, aStair, s.fFrontD, s.fFrontY, s.fBackD, s.fBackY, s.iRows,
               bRoof ? DgRgba(120, 120, 130) : DgRgba(225, 225, 225), DgRgba(245, 245, 245));
    }
  }
  m.Scale(kUnitsPerMetre * kCrowdScale);
  return m;
}

int CrowdSeats(const DgMesh& rCrowd, int iRowsPerV) {
  int iSeats = 0;
  for (size_t q = 0; q < rCrowd.TriangleCount() / 2; ++q) {
    const uint32_t* t = &rCrowd.triangles[8 * q];
    const float vT = rCrowd.uvs[2 * t[0] + 1], vB = rCrowd.uvs[2 * t[2] + 1];
    iSeats += static_cast<int>(std::floor(iRowsPerV * vB)) - static_cast<int>(std::ceil(iRowsPerV * vT));
  }
  return iSeats;
}

// ---------------------------------------------------------------------------------------
// Floodlights: towers behind the stands, each with a head of lamp banks aimed at the middle.

struct Tower {
  Point base;
  Point head;     // centre of the lamp head
  Point facing;   // unit vector the lamps face
  Point across;   // unit vector along the head, horizontal
  Point up;       // unit vector up the head
};

std::vector<Tower> Towers(const Layout& rLayout) {
  const int iCount = (rLayout.pVenue->uFlags & DGVENUE_SIXTOWERS) ? 6 : 4;
  std::vector<Tower> towers;
  for (int k = 0; k < iCount; ++k) {
    float a = (static_cast<float>(k) + 0.5f) * 2.0f * kPi / static_cast<float>(iCount);
    if (AngleApart(a, rLayout.fPavilion) < kPavilionHalfAngle + 0.1f) a += kPavilionHalfAngle;
    const int iSegment = static_cast<int>(std::floor(a / (2.0f * kPi) * kSegments)) % kSegments;
    float fTopD, fTopY;
    StandTop(rLayout, iSegment, &fTopD, &fTopY);
    const float fHeight = std::max(38.0f, fTopY + 24.0f);
    Tower t;
    t.base = Ring(a, fTopD + 8.0f, 0.0f);
    t.head = {t.base.x, fHeight, t.base.z};
    // Aimed at a point over the middle of the field, so the head tilts down.
    Point to = {-t.head.x, 2.0f - t.head.y, -t.head.z};
    const float fLength = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    t.facing = {to.x / fLength, to.y / fLength, to.z / fLength};
    const float fFlat = std::hypot(t.facing.x, t.facing.z);
    t.across = {-t.facing.z / fFlat, 0.0f, t.facing.x / fFlat};
    // up = facing x across... chosen so that it points upwards.
    Point up = {t.facing.y * t.across.z - t.facing.z * t.across.y, t.facing.z * t.across.x - t.facing.x * t.across.z,
                t.facing.x * t.across.y - t.facing.y * t.across.x};
    if (up.y < 0.0f) up = {-up.x, -up.y, -up.z};
    t.up = up;
    towers.push_back(t);
  }
  return towers;
}

Point Along(const Point& p, const Point& a, float fa, const Point& b, float fb, const Point& c, float fc) {
  return {p.x + a.x * fa + b.x * fb + c.x * fc, p.y + a.y * fa + b.y * fb + c.y * fc,
          p.z + a.z * fa + b.z * fb + c.z * fc};
}

// A quad seen from the side the facing vector points to.
void FacingQuad(DgMesh& m, const Point& c, const Tower& t, float fHalfW, float fHalfH, float fOut, int iMaterial,
                float u0, float v0, float u1, float v1, bool bBack = false) {
  const Point a = Along(c, t.across, -fHalfW, t.up, -fHalfH, t.facing, fOut);
  const Point b = Along(c, t.across, fHalfW, t.up, -fHalfH, t.facing, fOut);
  const Point d = Along(c, t.across, fHalfW, t.up, fHalfH, t.facing, fOut);
  const Point e = Along(c, t.across, -fHalfW, t.up, fHalfH, t.facing, fOut);
  // Counter-clockwise from the facing side: across x up points along facing or against.
  const Point n = {t.across.y * t.up.z - t.across.z * t.up.y, t.across.z * t.up.x - t.across.x * t.up.z,
                   t.across.x * t.up.y - t.across.y * t.up.x};
  const bool bAlong = n.x * t.facing.x + n.y * t.facing.y + n.z * t.facing.z > 0.0f;
  if (bAlong != bBack) {
    AddQuadP(m, a, b, d, e, iMaterial, u0, v1, u1, v0);
  } else {
    AddQuadP(m, b, a, e, d, iMaterial, u1, v1, u0, v0);
  }
}

constexpr float kHeadHalfW = 4.5f, kHeadHalfH = 3.0f;
constexpr int kBankColumns = 3, kBankRows = 2;

DgMesh BuildTowers(const Layout& rLayout) {
  DgMesh m;
  const int iLamps = m.Material("m_lightD");
  const int iSteel = m.Material("pole");
  for (const Tower& t : Towers(rLayout)) {
    const float w = 0.6f;
    const Point corners[4] = {{t.base.x - w, 0, t.base.z - w}, {t.base.x + w, 0, t.base.z - w},
                              {t.base.x + w, 0, t.base.z + w}, {t.base.x - w, 0, t.base.z + w}};
    for (int k = 0; k < 4; ++k) {
      const Point p = corners[k], q = corners[(k + 1) % 4];
      const Point pTop = {p.x, t.head.y, p.z}, qTop = {q.x, t.head.y, q.z};
      AddQuadP(m, q, p, pTop, qTop, iSteel, 0.0f, 8.0f, 1.0f, 0.0f);
    }
    FacingQuad(m, t.head, t, kHeadHalfW, kHeadHalfH, 0.0f, iLamps, 0.0f, 0.0f, 1.0f, 1.0f);
    FacingQuad(m, t.head, t, kHeadHalfW, kHeadHalfH, -0.4f, iSteel, 0.0f, 0.0f, 1.0f, 1.0f, true);
  }
  m.Scale(kUnitsPerMetre);
  m.ToZUp();
  return m;
}

DgMesh BuildLamps(const Layout& rLayout) {
  DgMesh m;
  // Untextured: the model only marks where the flares go, and is read while the flare
  // dictionary is current.
  const int iMaterial = m.Material("", DgRgba(255, 250, 225));
  const float fBankW = 2.0f * kHeadHalfW / kBankColumns, fBankH = 2.0f * kHeadHalfH / kBankRows;
  for (const Tower& t : Towers(rLayout)) {
    for (int r = 0; r < kBankRows; ++r) {
      for (int c = 0; c < kBankColumns; ++c) {
        const Point centre = Along(t.head, t.across, -kHeadHalfW + fBankW * (c + 0.5f), t.up,
                                   -kHeadHalfH + fBankH * (r + 0.5f), t.facing, 0.15f);
        FacingQuad(m, centre, t, 0.42f * fBankW, 0.42f * fBankH, 0.0f, iMaterial, 0.0f, 0.0f, 1.0f, 1.0f);
      }
    }
  }
  m.Scale(kUnitsPerMetre);
  return m;
}

// The flare drawn over each lamp bank: a glow in the plane the bank's normal faces.
DgMesh BuildFlare(void) {
  DgMesh m;
  const int iMaterial = m.Material("flare");
  const float s = 16.0f;
  const float p0[3] = {-s, -s, 0}, p1[3] = {s, -s, 0}, p2[3] = {s, s, 0}, p3[3] = {-s, s, 0};
  m.Quad(p0, p1, p2, p3, iMaterial, 0.0f, 1.0f, 1.0f, 0.0f);
  return m;
}

// ---------------------------------------------------------------------------------------
// Video screen and scoreboard, on top of stands across from the pavilion; both stored z-up.

Tower FacingMiddle(const Layout& rLayout, float a, float fRaise) {
  const int iSegment = static_cast<int>(std::floor(std::fmod(a + 2.0f * kPi, 2.0f * kPi) / (2.0f * kPi) * kSegments)) %
                       kSegments;
  float fTopD, fTopY;
  StandTop(rLayout, iSegment, &fTopD, &fTopY);
  Tower t;
  t.base = Ring(a, fTopD + 1.0f, 0.0f);
  t.head = {t.base.x, fTopY + fRaise, t.base.z};
  const float fLength = std::hypot(t.head.x, t.head.z);
  t.facing = {-t.head.x / fLength, 0.0f, -t.head.z / fLength};
  t.across = {-t.facing.z, 0.0f, t.facing.x};
  t.up = {0.0f, 1.0f, 0.0f};
  return t;
}

DgMesh BuildVideo(const Layout& rLayout) {
  DgMesh m;
  const Tower t = FacingMiddle(rLayout, rLayout.fPavilion + kPi + 0.7f, 6.0f);
  FacingQuad(m, t.head, t, 6.0f, 3.5f, 0.1f, m.Material("zzz"), 0.0f, 0.0f, 1.0f, 1.0f);
  FacingQuad(m, t.head, t, 6.6f, 4.0f, 0.0f, m.Material("vidframe"), 0.0f, 0.0f, 1.0f, 1.0f);
  FacingQuad(m, t.head, t, 6.6f, 4.0f, -0.5f, m.Material("vidframe"), 0.0f, 0.0f, 1.0f, 1.0f, true);
  m.Scale(kUnitsPerMetre);
  m.ToZUp();
  return m;
}

// The board's panels by number: column and row on the board (1.4 m apart). Fields read
// right to left within their panels, as the game writes them.
struct PanelPlace {
  int iPanel;
  float fColumn, fRow;
};
const PanelPlace kPanels[] = {
    // Top row: batsman A's number and runs, the total, batsman B's runs and number.
    {1, 0, 0}, {2, 1, 0}, {5, 2.5f, 0}, {6, 3.5f, 0}, {7, 4.5f, 0}, {8, 6.5f, 0}, {9, 7.5f, 0}, {10, 8.5f, 0},
    {11, 10.5f, 0}, {12, 11.5f, 0}, {13, 12.5f, 0}, {3, 14, 0}, {4, 15, 0},
    // Middle row: wickets, last man's runs, and the total when he fell.
    {14, 0, 1.3f}, {15, 1.5f, 1.3f}, {16, 2.5f, 1.3f}, {17, 5, 1.3f}, {18, 6, 1.3f}, {19, 7, 1.3f},
    {27, 9.5f, 1.3f}, {28, 10.5f, 1.3f}, {29, 11.5f, 1.3f}, {0, 15, 1.3f},
    // Bottom row: the bowler's wickets and runs, and the over.
    {20, 0, 2.6f}, {21, 1.5f, 2.6f}, {22, 2.5f, 2.6f}, {23, 3.5f, 2.6f}, {24, 9.5f, 2.6f}, {25, 10.5f, 2.6f},
    {26, 11.5f, 2.6f},
};

DgMesh BuildScoreboard(const Layout& rLayout) {
  DgMesh m;
  const Tower t = FacingMiddle(rLayout, rLayout.fPavilion + kPi - 0.7f, 5.0f);
  const float fPanel = 1.2f, fStep = 1.4f;
  const float fHalfW = 0.5f * (15.0f * fStep + fPanel) + 0.8f, fHalfH = 0.5f * (2.6f * fStep + fPanel * 1.3f) + 0.8f;
  // The board itself carries no texture: every textured material is a digit panel.
  const int iBoard = m.Material("", DgRgba(24, 58, 40));
  FacingQuad(m, t.head, t, fHalfW, fHalfH, 0.0f, iBoard, 0.0f, 0.0f, 1.0f, 1.0f);
  FacingQuad(m, t.head, t, fHalfW, fHalfH, -0.3f, iBoard, 0.0f, 0.0f, 1.0f, 1.0f, true);
  for (const PanelPlace& p : kPanels) {
    char szName[8];
    snprintf(szName, sizeof(szName), "xxx%d", p.iPanel);
    const float fAcross = -0.5f * 15.0f * fStep + p.fColumn * fStep;
    const float fUp = 0.5f * 2.6f * fStep - p.fRow * fStep;
    const Point c = Along(t.head, t.across, fAcross, t.up, fUp, t.facing, 0.0f);
    FacingQuad(m, c, t, 0.5f * fPanel, 0.65f * fPanel, 0.05f, m.Material(szName), 0.0f, 0.0f, 1.0f, 1.0f);
  }
  m.Scale(kUnitsPerMetre);
  m.ToZUp();
  return m;
}

// ---------------------------------------------------------------------------------------
// Flag positions: one small triangle per flag, its lowest corner at the foot of the pole.

DgMesh BuildFlagPositions(const Layout& rLayout) {
  DgMesh m;
  const int iMaterial = m.Material("", DgRgba(255, 255, 255));
  auto flagAt = [&](const Point& p) {
    const float p0[3] = {p.x, p.y, p.z}, p1[3] = {p.x + 0.3f, p.y + 0.6f, p.z}, p2[3] = {p.x - 0.3f, p.y + 0.7f, p.z};
    const int a = m.Vertex(p0[0], p0[1], p0[2], 0, 0, 1, 0, 0);
    const int b = m.Vertex(p1[0], p1[1], p1[2], 0, 0, 1, 1, 0);
    const int c = m.Vertex(p2[0], p2[1], p2[2], 0, 0, 1, 1, 1);
    m.Triangle(a, b, c, iMaterial);
  };
  // Along the pavilion's ridge, then on the back of every other stand block.
  const float fRidgeD = rLayout.fStands + 2.0f + kRowDepth * kPavilionRows + 0.5f * kPavilionDepth;
  for (float f : {-0.6f, 0.0f, 0.6f}) flagAt(Ring(rLayout.fPavilion + f * kPavilionHalfAngle, fRidgeD, kPavilionWall + 4.0f));
  for (int i = 4; i < kSegments && m.TriangleCount() < static_cast<size_t>(kMaxFlags); i += 18) {
    if (IsPavilionSegment(rLayout, i)) continue;
    float fTopD, fTopY;
    StandTop(rLayout, i, &fTopD, &fTopY);
    if (BlockHasRoof(rLayout, i)) fTopY += rLayout.pVenue->eRoof == DGROOF_FLAT ? 4.0f : 3.0f;
    flagAt(Ring(SegmentAngle(i), fTopD, fTopY));
  }
  m.Scale(kUnitsPerMetre);
  return m;
}

// ---------------------------------------------------------------------------------------
// The practice nets' shadow on the ground, stored z-up: the net's footprint and its two
// side walls darker.

constexpr float kNetHalfWidth = 0.2886f;  // engine units, as the nets stand
constexpr float kNetEnd = 1.3209f;
constexpr float kNetStart = -0.35f;

DgMesh BuildNetShadow(void) {
  DgMesh m;
  const int iMaterial = m.Material("", DgRgba(0, 0, 0, 255));
  auto flat = [&](float x0, float x1, float z0, float z1) {
    const float p0[3] = {x0, 0, z1}, p1[3] = {x1, 0, z1}, p2[3] = {x1, 0, z0}, p3[3] = {x0, 0, z0};
    m.Quad(p0, p1, p2, p3, iMaterial, 0, 0, 1, 1, DgRgba(0, 0, 0, 10));
  };
  flat(-kNetHalfWidth, kNetHalfWidth, kNetStart, kNetEnd);
  const float w = 0.03f;
  flat(-kNetHalfWidth - w, -kNetHalfWidth + w, kNetStart, kNetEnd);
  flat(kNetHalfWidth - w, kNetHalfWidth + w, kNetStart, kNetEnd);
  flat(-kNetHalfWidth, kNetHalfWidth, kNetEnd - w, kNetEnd + w);
  m.ToZUp();
  return m;
}

// ---------------------------------------------------------------------------------------
// Pictures

int Clamp255(int i) { return i < 0 ? 0 : (i > 255 ? 255 : i); }
uint32_t Rgb(uint32_t uHex, int iShift = 0) {
  return DgRgba(Clamp255(static_cast<int>((uHex >> 16) & 255) + iShift), Clamp255(static_cast<int>((uHex >> 8) & 255) + iShift),
                Clamp255(static_cast<int>(uHex & 255) + iShift));
}
uint32_t Shade(uint32_t uRgba, float f) {
  return DgRgba(Clamp255(static_cast<int>((uRgba & 255) * f)), Clamp255(static_cast<int>(((uRgba >> 8) & 255) * f)),
                Clamp255(static_cast<int>(((uRgba >> 16) & 255) * f)), static_cast<int>(uRgba >> 24));
}

// A 5 x 7 capital font for the boards' brand names: seven rows of five bits each.
const uint8_t kGlyphs[26][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}};

uint8_t GlyphRow(char c, int r) { return (c < 'A' || c > 'Z') ? 0 : kGlyphs[c - 'A'][r]; }

void DrawText(DgPalettePicture& p, const char* psz, int x, int y, int iScale, uint8_t uIndex) {
  for (; *psz != 0; ++psz, x += 6 * iScale) {
    for (int r = 0; r < 7; ++r) {
      const uint8_t uBits = GlyphRow(*psz, r);
      for (int c = 0; c < 5; ++c) {
        if ((uBits & (0x10 >> c)) == 0) continue;
        for (int dy = 0; dy < iScale; ++dy)
          for (int dx = 0; dx < iScale; ++dx) {
            const int px = x + c * iScale + dx, py = y + r * iScale + dy;
            if (px >= 0 && px < p.iWidth && py >= 0 && py < p.iHeight) p.At(px, py) = uIndex;
          }
      }
    }
  }
}

void Fill(DgPalettePicture& p, int x0, int y0, int x1, int y1, uint8_t uIndex) {
  for (int y = std::max(0, y0); y < std::min(p.iHeight, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.iWidth, x1); ++x) p.At(x, y) = uIndex;
}

// A surface of one colour with a little grain: 16 shades around it.
DgPalettePicture Grain(int w, int h, uint32_t uColour, DgRandom& rRandom, float fSpread = 0.12f) {
  DgPalettePicture p = DgBlankPicture(w, h, DgRamp(Shade(uColour, 1.0f - fSpread), Shade(uColour, 1.0f + fSpread), 16));
  for (uint8_t& t : p.texels) t = static_cast<uint8_t>(rRandom.Range(5, 10));
  return p;
}

DgPalettePicture Outfield(uint32_t uSeed) {
  DgRandom random(uSeed);
  // Mown in stripes: light and dark bands of 32 shades each.
  std::vector<uint32_t> palette = DgRamp(DgRgba(46, 102, 38), DgRgba(70, 132, 52), 32);
  const std::vector<uint32_t> light = DgRamp(DgRgba(64, 126, 48), DgRgba(92, 156, 64), 32);
  palette.insert(palette.end(), light.begin(), light.end());
  DgPalettePicture p = DgBlankPicture(128, 128, palette);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const int iBand = (x / 32) & 1;
      p.At(x, y) = static_cast<uint8_t>(iBand * 32 + std::clamp(16 + static_cast<int>(random.Bell() * 12.0), 0, 31));
    }
  return p;
}

const char* const kBrands[] = {"TARNCOLA", "VALEBANK", "KESTREL", "ORBITTV", "HALLMARK", "NORTHAIR", "SUNFIELD",
                               "MERIDIAN", "BRIGHTON", "COPPERLY", "WILLOWCO", "FALCONEX"};

DgPalettePicture Advert(int iVenue, int k) {
  const uint32_t aBackgrounds[] = {0xC0202A, 0x1C3F94, 0xF2C230, 0x17804A, 0x202020, 0xE86A10, 0x6A2C91, 0xFFFFFF};
  const uint32_t uBack = aBackgrounds[(iVenue * 3 + k * 5) % 8];
  const bool bLight = uBack == 0xF2C230 || uBack == 0xFFFFFF;
  DgPalettePicture p = DgBlankPicture(128, 32, {Rgb(uBack), bLight ? Rgb(0x101010) : Rgb(0xFFFFFF), Rgb(uBack, -40)});
  Fill(p, 0, 0, 128, 2, 2);
  Fill(p, 0, 30, 128, 32, 2);
  const char* pszBrand = kBrands[(iVenue + k * 7) % 12];
  const int iWidth = static_cast<int>(std::strlen(pszBrand)) * 12 - 2;
  DrawText(p, pszBrand, (128 - iWidth) / 2, 9, 2, 1);
  return p;
}

DgPalettePicture Seats(uint32_t uColour, DgRandom& rRandom) {
  // Rows of seat backs (v runs down the rows: 16 texels a row) with a darker step between.
  DgPalettePicture p = DgBlankPicture(64, 64, DgRamp(Shade(Rgb(uColour), 0.45f), Shade(Rgb(uColour), 1.15f), 16));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int iInRow = y % 16;
      int i = iInRow < 3 ? 1 : (iInRow < 9 ? 12 : 7);
      if (x % 8 == 0 && iInRow >= 3 && iInRow < 9) i = 4;  // the gap between two seats
      p.At(x, y) = static_cast<uint8_t>(std::clamp(i + rRandom.Range(-1, 1), 0, 15));
    }
  return p;
}

DgPalettePicture Stairs(DgRandom& rRandom) {
  DgPalettePicture p = Grain(32, 32, Rgb(0x9A9890), rRandom);
  for (int y = 0; y < 32; y += 8) Fill(p, 0, y, 32, y + 1, 0);
  return p;
}

DgPalettePicture Ribbed(uint32_t uColour, int iPitch, DgRandom& rRandom) {
  DgPalettePicture p = Grain(64, 64, Rgb(uColour), rRandom, 0.18f);
  for (int x = 0; x < 64; x += iPitch) Fill(p, x, 0, x + 1, 64, 1);
  return p;
}

DgPalettePicture Facade(uint32_t uColour, DgRandom& rRandom) {
  DgPalettePicture p = DgBlankPicture(128, 128, DgRamp(Shade(Rgb(uColour), 0.8f), Shade(Rgb(uColour), 1.1f), 8));
  const std::vector<uint32_t> glass = DgRamp(DgRgba(40, 52, 70), DgRgba(110, 130, 150), 8);
  p.palette.insert(p.palette.end(), glass.begin(), glass.end());
  p.palette.push_back(DgRgba(240, 240, 236));  // white trim, 16
  for (uint8_t& t : p.texels) t = static_cast<uint8_t>(rRandom.Range(3, 6));
  // Three storeys of tall windows, a balcony rail above the ground floor.
  for (int s = 0; s < 3; ++s) {
    const int y0 = 10 + s * 40;
    for (int w = 0; w < 4; ++w) {
      const int x0 = 8 + w * 32;
      Fill(p, x0 - 1, y0 - 1, x0 + 17, y0 + 25, 16);
      for (int y = y0; y < y0 + 24; ++y)
        for (int x = x0; x < x0 + 16; ++x) p.At(x, y) = static_cast<uint8_t>(8 + (x + y - x0 - y0) * 7 / 40);
    }
  }
  Fill(p, 0, 88, 128, 91, 16);
  return p;
}

DgPalettePicture LampPanel(bool bNight) {
  // A grid of lamps on a dark frame; at night every lamp burns.
  DgPalettePicture p = DgBlankPicture(64, 64, {DgRgba(40, 42, 46), bNight ? DgRgba(255, 250, 225) : DgRgba(150, 156, 160),
                                       bNight ? DgRgba(255, 236, 170) : DgRgba(110, 116, 120)});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) {
      const int cx = 6 + c * 10, cy = 8 + r * 16;
      for (int y = -5; y <= 5; ++y)
        for (int x = -4; x <= 4; ++x) {
          const int d = x * x + y * y;
          if (d <= 16) p.At(cx + x, cy + y) = d <= 6 ? 1 : 2;
        }
    }
  return p;
}

DgPalettePicture Flare(void) {
  std::vector<uint32_t> palette;
  for (int i = 0; i < 64; ++i) {
    const float t = static_cast<float>(i) / 63.0f;
    palette.push_back(DgRgba(255, 240 + static_cast<int>(15 * t), 200 + static_cast<int>(55 * t),
                             static_cast<int>(255 * t * t)));
  }
  DgPalettePicture p = DgBlankPicture(64, 64, palette);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = (x - 31.5f) / 31.5f, dy = (y - 31.5f) / 31.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float fGlow = std::max(0.0f, 1.0f - r);
      const float fRay = (std::fabs(dx) < 0.04f || std::fabs(dy) < 0.04f) ? 0.35f * (1.0f - r) : 0.0f;
      p.At(x, y) = static_cast<uint8_t>(std::clamp(static_cast<int>((fGlow * fGlow + fRay) * 63.0f), 0, 63));
    }
  return p;
}

DgPalettePicture VideoPicture(void) {
  // A replay still: sky, stands and the green with the pitch, under its caption.
  DgPalettePicture p = DgBlankPicture(128, 64, {DgRgba(120, 170, 225), DgRgba(70, 70, 80), DgRgba(60, 130, 50),
                                        DgRgba(200, 180, 130), DgRgba(255, 255, 255), DgRgba(20, 20, 20)});
  Fill(p, 0, 14, 128, 26, 1);
  Fill(p, 0, 26, 128, 64, 2);
  Fill(p, 56, 30, 72, 64, 3);
  Fill(p, 0, 0, 128, 10, 5);
  DrawText(p, "REPLAY", 2, 2, 1, 4);
  return p;
}

DgPalettePicture FlagPicture(const DgVenue& rVenue) {
  DgPalettePicture p = DgBlankPicture(64, 32, {Rgb(rVenue.uSeat), DgRgba(250, 250, 250), Rgb(rVenue.uRoof, -60)});
  Fill(p, 0, 11, 64, 21, 1);
  Fill(p, 0, 0, 16, 32, 2);
  return p;
}

std::vector<DgDictTexture> StadiumTextures(const DgVenue& rVenue) {
  DgRandom random(kStadiumSeed ^ static_cast<uint64_t>(rVenue.iId) * 0x9E37ull);
  std::vector<DgDictTexture> t;
  auto add = [&t](const char* pszName, DgPalettePicture p, uint32_t uMode = kDgWrapLinear) {
    t.push_back({pszName, std::move(p), uMode});
  };
  add("outfield", Outfield(kStadiumSeed + static_cast<uint64_t>(rVenue.iId)));
  add("apron", Grain(64, 64, DgRgba(86, 112, 66), random, 0.2f));
  for (int k = 0; k < 6; ++k) {
    char szName[8];
    snprintf(szName, sizeof(szName), "ad%02d", k + 1);
    add(szName, Advert(rVenue.iId, k));
  }
  add("adback", Grain(32, 32, DgRgba(60, 64, 70), random));
  DgPalettePicture screen = Grain(64, 64, DgRgba(240, 240, 236), random, 0.04f);
  for (int x = 0; x < 64; x += 16) Fill(screen, x, 0, x + 1, 64, 0);
  add("sightscr", std::move(screen));
  add("seat", Seats(rVenue.uSeat, random));
  add("seatpav", Seats(0x2E5E3E, random));
  add("seatwall", Grain(64, 32, Rgb(rVenue.uBuilding), random));
  add("stair", Stairs(random));
  add("standback", Ribbed(rVenue.uBuilding, 16, random));
  add("roof", Ribbed(rVenue.uRoof, 8, random));
  add("roofund", Ribbed(Rgb(rVenue.uRoof, -50) & 0xFFFFFF, 16, random));
  add("pavilion", Facade(rVenue.uBuilding, random));
  add("roofpav", Ribbed(0x7A4A3A, 4, random));
  add("pole", Grain(32, 32, DgRgba(150, 152, 156), random));
  add("m_lightD", LampPanel(false));
  add("m_lightN", LampPanel(true));
  if (rVenue.uFlags & DGVENUE_VIDEO) {
    add("zzz", VideoPicture(), kDgClampLinear);
    add("vidframe", Grain(32, 32, DgRgba(24, 24, 26), random));
  }
  add("flag", FlagPicture(rVenue));
  return t;
}

// The crowd picture: 32 figures across, 4 rows (idle, then three cheering poses, arms
// lower to higher), the background masked out by alpha.
constexpr int kCrowdWidth = 512, kCrowdHeight = 128;

std::vector<uint8_t> CrowdPicture(void) {
  DgRandom random(kStadiumSeed ^ 0xC0D0ull);
  std::vector<uint8_t> rgba(static_cast<size_t>(kCrowdWidth) * kCrowdHeight * 4, 0);
  const int iCell = kCrowdWidth / 32, iRowH = kCrowdHeight / 4;
  const uint32_t aShirts[] = {0xD03030, 0x3050C0, 0xF0F0F0, 0xF0C020, 0x30A050, 0x202020, 0xE07020, 0x8040A0};
  const uint32_t aSkins[] = {0xF0C8A0, 0xC89870, 0x8C6040, 0x5A3C28};
  auto put = [&](int x, int y, uint32_t uRgb) {
    if (x < 0 || y < 0 || x >= kCrowdWidth || y >= kCrowdHeight) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * kCrowdWidth + x) * 4];
    p[0] = static_cast<uint8_t>(uRgb >> 16);
    p[1] = static_cast<uint8_t>(uRgb >> 8);
    p[2] = static_cast<uint8_t>(uRgb);
    p[3] = 255;
  };
  for (int f = 0; f < 32; ++f) {
    const uint32_t uShirt = aShirts[random.Range(0, 7)];
    const uint32_t uSkin = aSkins[random.Range(0, 3)];
    const uint32_t uHair = random.Chance(0.5) ? 0x2A2018 : 0x6A4A2A;
    const int iShift = random.Range(-1, 1);
    for (int r = 0; r < 4; ++r) {
      const int x0 = f * iCell + 3, yBase = r * iRowH + iRowH - 1;
      // The cheering rows jump a little and raise their arms.
      const int iLift = r == 0 ? 0 : (r == 2 ? 3 : 2);
      const int yTop = yBase - 26 - iLift + iShift;
      for (int y = yTop + 9; y <= yBase - iLift; ++y)
        for (int x = x0; x < x0 + 10; ++x) put(x, y, uShirt);
      for (int y = yTop + 2; y < yTop + 9; ++y)
        for (int x = x0 + 2; x < x0 + 8; ++x) put(x, y, uSkin);
      for (int x = x0 + 2; x < x0 + 8; ++x) put(x, yTop + 1, uHair), put(x, yTop + 2, uHair);
      if (r == 0) continue;
      const int iArm = r == 1 ? 6 : (r == 2 ? 12 : 9);
      for (int k = 0; k < iArm; ++k) {
        put(x0 - 1, yTop + 10 - k, uSkin);
        put(x0 + 10, yTop + 10 - k, uSkin);
      }
    }
  }
  return rgba;
}

// ---------------------------------------------------------------------------------------
// Scoreboard digits

// Seven segments a to g per digit (bit 0 = a, top, then clockwise, g the middle).
const uint8_t kSegments7[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

DgPalettePicture Digit(int iDigit, int iStyle) {
  const bool bLed = iStyle == 2;
  DgPalettePicture p = DgBlankPicture(32, 64, bLed ? std::vector<uint32_t>{DgRgba(16, 22, 16), DgRgba(255, 190, 40), DgRgba(40, 44, 36)}
                                            : std::vector<uint32_t>{DgRgba(14, 14, 14), DgRgba(245, 245, 240), DgRgba(30, 30, 30)});
  if (bLed) {
    for (int y = 1; y < 64; y += 4)
      for (int x = 1; x < 32; x += 4) p.At(x, y) = 2;
  }
  if (iDigit < 0) return p;
  const uint8_t s = kSegments7[iDigit];
  const int t = 5;  // stroke
  const int l = 5, r = 27, top = 6, mid = 31, bot = 57;
  auto seg = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (!bLed || ((x % 4) != 0 && (y % 4) != 0)) p.At(x, y) = 1;
  };
  if (s & 0x01) seg(l, top, r, top + t);
  if (s & 0x02) seg(r - t, top, r, mid);
  if (s & 0x04) seg(r - t, mid, r, bot);
  if (s & 0x08) seg(l, bot - t, r, bot);
  if (s & 0x10) seg(l, mid, l + t, bot);
  if (s & 0x20) seg(l, top, l + t, mid);
  if (s & 0x40) seg(l, mid - t / 2, r, mid + t - t / 2);
  return p;
}

int WriteScoreboardDictionaries(const char* pszOutDir) {
  for (int iStyle = 1; iStyle <= 2; ++iStyle) {
    std::vector<DgDictTexture> textures;
    for (int d = 0; d <= 9; ++d) {
      char szName[8];
      snprintf(szName, sizeof(szName), "score%d", d);
      textures.push_back({szName, Digit(d, iStyle), kDgClampLinear});
    }
    textures.push_back({"blank", Digit(-1, iStyle), kDgClampLinear});
    // The names the board's panels are modelled with, so that they bind while it is read.
    for (int k = 0; k < 30; ++k) {
      char szName[8];
      snprintf(szName, sizeof(szName), "xxx%d", k);
      textures.push_back({szName, DgBlankPicture(4, 4, {DgRgba(14, 14, 14)}), kDgClampLinear});
    }
    const std::string sPath = std::string("Scoreboard/textures/Score") + std::to_string(iStyle) + "/scorebd_pc.txd";
    if (!DgWritePIDictionary(pszOutDir, sPath, textures)) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------

int GenerateGround(const char* pszOutDir, const DgVenue& rVenue, const std::vector<uint8_t>& crowdPng) {
  const Layout layout = MakeLayout(rVenue);
  const std::string sFolder = DgVenueFolder(rVenue);
  const std::string sFile = rVenue.pszFile;
  if (!DgWritePIDictionary(pszOutDir, sFolder + "Textures/" + sFile + "_pc.txd", StadiumTextures(rVenue)) ||
      !DgWriteWorld(pszOutDir, sFolder + sFile + ".bsp", BuildWorld(layout)) ||
      !DgWriteModel(pszOutDir, sFolder + sFile + ".dff", BuildTowers(layout), DGMODEL_LIT | DGMODEL_NORMALS) ||
      !DgWriteModel(pszOutDir, sFolder + "Lights/light.dff", BuildLamps(layout), DGMODEL_NORMALS) ||
      !DgWriteModel(pszOutDir, sFolder + "Lights/flare.dff", BuildFlare(), DGMODEL_PRELIT) ||
      !DgWritePIDictionary(pszOutDir, sFolder + "Lights/flare_pc.txd", {{"flare", Flare(), kDgClampLinear}}) ||
      !DgWriteModel(pszOutDir, sFolder + "stadflag.dff", BuildFlagPositions(layout), 0) ||
      !DgWriteModel(pszOutDir, sFolder + "crowd.dff", BuildCrowd(layout), DGMODEL_PRELIT | DGMODEL_TEXCOORDS) ||
      !DgWriteFile(pszOutDir, (sFolder + "crowdandmaskmutesmall.png").c_str(), crowdPng.data(), crowdPng.size()) ||
      !DgGenerateSky(pszOutDir, sFolder, rVenue.iId)) {
    return 0;
  }
  if ((rVenue.uFlags & DGVENUE_VIDEO) &&
      !DgWriteModel(pszOutDir, sFolder + "video.dff", BuildVideo(layout), DGMODEL_LIT | DGMODEL_NORMALS)) {
    return 0;
  }
  if ((rVenue.uFlags & DGVENUE_SCORE) &&
      !DgWriteModel(pszOutDir, sFolder + "score.dff", BuildScoreboard(layout), DGMODEL_LIT | DGMODEL_NORMALS)) {
    return 0;
  }
  return 1;
}

// Seats the crowd will make of the ground's stand.
int CrowdSeatCount(const DgVenue& rVenue) {
  return CrowdSeats(BuildCrowd(MakeLayout(rVenue)), rVenue.bThreeRows ? 3 : 5);
}

}  // namespace

int DgGenerateStadiums(const char* pszOutDir) {
  const std::vector<uint8_t> crowdPng = DgEncodePngRgba(CrowdPicture(), kCrowdWidth, kCrowdHeight);
  if (crowdPng.empty()) {
    fprintf(stderr, "datagen: the crowd picture was not made\n");
    return 0;
  }
  for (const DgVenue& rVenue : DgVenues()) {
    if (CrowdSeatCount(rVenue) > kMaxSeats) {
      fprintf(stderr, "datagen: %s seats more than %d\n", rVenue.pszGround, kMaxSeats);
      return 0;
    }
    if (!GenerateGround(pszOutDir, rVenue, crowdPng)) {
      fprintf(stderr, "datagen: ground %s not made\n", rVenue.pszGround);
      return 0;
    }
  }
  static_assert(kMaxLampQuads * 2 >= 6 * kBankColumns * kBankRows * 2, "the lamp model stays within the flares' room");
  return DgWriteFile(pszOutDir, "Stadiums/crowdandmaskmutesmall.png", crowdPng.data(), crowdPng.size()) &&
         DgWriteModel(pszOutDir, "Stadiums/netshadow.dff", BuildNetShadow(), DGMODEL_PRELIT) &&
         WriteScoreboardDictionaries(pszOutDir);
}
