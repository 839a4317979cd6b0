// Reading strips back as triangles, and a grid of quads to strip: shared by the strip tests.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "engine/world/world.h"

namespace strip_check {

using Indices = std::vector<RwUInt16>;
using Corner3 = std::array<RwUInt16, 3>;

// A triangle with its smallest corner first, winding kept.
inline Corner3 Canonical(Corner3 t) {
  while (t[0] > t[1] || t[0] > t[2]) {
    t = {t[1], t[2], t[0]};
  }
  return t;
}

// The strip's non-degenerate triangles, with the winding each one is drawn with.
inline std::vector<Corner3> StripTriangles(const Indices& aStrip) {
  std::vector<Corner3> aOut;
  for (size_t i = 0; i + 2 < aStrip.size(); ++i) {
    Corner3 t = {aStrip[i], aStrip[i + 1], aStrip[i + 2]};
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
    if (i % 2 == 1) std::swap(t[0], t[1]);
    aOut.push_back(Canonical(t));
  }
  return aOut;
}

// A grid of w x h quads, two triangles each, all wound the same way.
inline std::vector<Corner3> Grid(RwUInt16 w, RwUInt16 h) {
  std::vector<Corner3> a;
  for (RwUInt16 y = 0; y < h; ++y) {
    for (RwUInt16 x = 0; x < w; ++x) {
      const RwUInt16 v = static_cast<RwUInt16>(y * (w + 1) + x);
      const RwUInt16 r = static_cast<RwUInt16>(v + 1);
      const RwUInt16 d = static_cast<RwUInt16>(v + w + 1);
      a.push_back({v, d, r});
      a.push_back({r, d, static_cast<RwUInt16>(d + 1)});
    }
  }
  return a;
}

}  // namespace strip_check
