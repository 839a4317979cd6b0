// Collision trees for world sectors and geometries: the 0x11D sub-chunk payload the game
// reads. The game never builds these; this is where they come from.
//
// Triangles are split at the median of their centres along the axis where the centres
// spread most, so every level halves the list and the depth stays near log2 of the count
// (a walk remembers at most one node per level). Each side's value comes from its own
// triangles' extents, so the two sides may overlap. The left value sits just above the left
// triangles' greatest coordinate: a box or line touching that coordinate still reaches them.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "tools/datagen/datagen.h"

namespace {

constexpr size_t kLeafTriangles = 4;

struct DgSplit {
  uint32_t uAxis;
  uint32_t uLeftType, uRightType;
  uint32_t uLeftIndex, uRightIndex;
  float fLeft, fRight;
};

struct DgTreeBuild {
  const float* pfVerts;
  const uint16_t* puTriangles;
  std::vector<DgSplit> splits;
  std::vector<uint32_t> leaves;    // count << 16 | first entry
  std::vector<uint32_t> entries;   // triangle numbers in leaf order

  float Coord(uint32_t uTriangle, int iCorner, int iAxis) const {
    return pfVerts[3 * puTriangles[3 * uTriangle + iCorner] + iAxis];
  }
  float Lo(uint32_t t, int a) const { return std::min({Coord(t, 0, a), Coord(t, 1, a), Coord(t, 2, a)}); }
  float Hi(uint32_t t, int a) const { return std::max({Coord(t, 0, a), Coord(t, 1, a), Coord(t, 2, a)}); }
  float Centre(uint32_t t, int a) const { return (Coord(t, 0, a) + Coord(t, 1, a) + Coord(t, 2, a)) / 3.0f; }

  // Builds the node over the triangles; returns (type, index).
  std::pair<uint32_t, uint32_t> Node(std::vector<uint32_t> list) {
    int iAxis = -1;
    if (list.size() > kLeafTriangles) {
      float fSpread = 0.0f;
      for (int a = 0; a < 3; ++a) {
        float fLo = Centre(list[0], a), fHi = fLo;
        for (uint32_t t : list) {
          fLo = std::min(fLo, Centre(t, a));
          fHi = std::max(fHi, Centre(t, a));
        }
        if (fHi - fLo > fSpread) {
          fSpread = fHi - fLo;
          iAxis = a;
        }
      }
    }
    if (iAxis < 0) {
      const uint32_t uLeaf = static_cast<uint32_t>(leaves.size());
      leaves.push_back(static_cast<uint32_t>(list.size()) << 16 | static_cast<uint32_t>(entries.size()));
      entries.insert(entries.end(), list.begin(), list.end());
      return {1, uLeaf};
    }
    std::stable_sort(list.begin(), list.end(),
                     [&](uint32_t a, uint32_t b) { return Centre(a, iAxis) < Centre(b, iAxis); });
    const size_t uHalf = list.size() / 2;
    std::vector<uint32_t> left(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(uHalf));
    std::vector<uint32_t> right(list.begin() + static_cast<std::ptrdiff_t>(uHalf), list.end());
    float fLeft = Hi(left[0], iAxis), fRight = Lo(right[0], iAxis);
    for (uint32_t t : left) fLeft = std::max(fLeft, Hi(t, iAxis));
    for (uint32_t t : right) fRight = std::min(fRight, Lo(t, iAxis));
    const uint32_t uSplit = static_cast<uint32_t>(splits.size());
    splits.push_back({static_cast<uint32_t>(iAxis) * 4, 0, 0, 0, 0, std::nextafter(fLeft, INFINITY), fRight});
    const auto l = Node(std::move(left));
    const auto r = Node(std::move(right));
    DgSplit& s = splits[uSplit];
    s.uLeftType = l.first == 1 ? 1 : 2;
    s.uLeftIndex = l.second;
    s.uRightType = r.first == 1 ? 1 : 2;
    s.uRightIndex = r.second;
    return {2, uSplit};
  }
};

void Put32(std::vector<uint8_t>& out, uint32_t u) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> DgBuildCollisionTree(const float* pfVerts, const uint16_t* puTriangles, size_t uNumTriangles) {
  DgTreeBuild sBuild{pfVerts, puTriangles, {}, {}, {}};
  std::vector<uint32_t> all(uNumTriangles);
  for (size_t i = 0; i < uNumTriangles; ++i) all[i] = static_cast<uint32_t>(i);
  sBuild.Node(std::move(all));

  std::vector<uint8_t> out;
  Put32(out, static_cast<uint32_t>(sBuild.leaves.size()));
  Put32(out, static_cast<uint32_t>(sBuild.entries.size()));
  for (const DgSplit& s : sBuild.splits) {
    Put32(out, s.uAxis << 16 | s.uLeftType << 8 | s.uRightType);
    Put32(out, s.uLeftIndex << 16 | s.uRightIndex);
    uint32_t u;
    std::memcpy(&u, &s.fLeft, 4);
    Put32(out, u);
    std::memcpy(&u, &s.fRight, 4);
    Put32(out, u);
  }
  for (uint32_t u : sBuild.leaves) Put32(out, u);
  for (uint32_t u : sBuild.entries) Put32(out, u);
  return out;
}
