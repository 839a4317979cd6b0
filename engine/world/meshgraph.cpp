// Graph strips: each material's triangles become a graph of polygons joined by shared edges;
// a replaceable optimiser links edges into chains, and the emitter writes each chain into
// the material's strip, joining chains with repeated indices and keeping every triangle's
// orientation unless told to ignore it.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

// Stamps only rise, so a stamp left on a polygon by an earlier sum never matches a new one.
RwInt32 g_iStampCounter = 1;

// ---------------------------------------------------------------------------------------
// Polygons and chains

bool InOpenList(const RpStripPolygon* p) { return p->sOpenLink.pNext != &p->sOpenLink; }
// A link that points at itself means "in no list", which is why BuildGraph initialises sBinLink
// before any optimiser runs. The open list membership test reads its link the same way.
bool InBin(const RpStripPolygon* p) { return p->sBinLink.pNext != &p->sBinLink; }

RpStripPolygon* OpenPolygon(RwLLLink* pLink) { return RwLLLinkGetData(pLink, RpStripPolygon, sOpenLink); }

// The membership test lets callers close a polygon whether or not an optimiser has already taken
// it off the list, as WalkChain does for each polygon of a chain.
void LeaveOpenList(RpStripPolygon* p) {
  if (InOpenList(p)) RwLLLinkRemove(&p->sOpenLink);
}

// P must be one of the edge's two polygons, since for any other polygon this simply yields
// pPolygon0. A border edge has no second polygon and gives NULL.
RpStripPolygon* Across(const RpStripGraphEdge* e, const RpStripPolygon* p) {
  return e->pPolygon0 == p ? e->pPolygon1 : e->pPolygon0;
}

// The polygon linked to P other than pNot: by P's first such linked edge; NULL at a chain end.
RpStripPolygon* LinkedOther(const RpStripPolygon* p, const RpStripPolygon* pNot) {
  for (RpStripGraphEdge* e : p->apEdges) {
    if (e->bLinked) {
      RpStripPolygon* n = Across(e, p);
      // Passing the polygon just left as pNot keeps a walk moving one way along the chain. With
      // pNot NULL at a chain end, the single link fixes the direction.
      if (n != nullptr && n != pNot) return n;
    }
  }
  return nullptr;
}

// A chain needs this to stay at two or less: none for a lone polygon, one at an end, two inside.
RwInt32 LinkedCount(const RpStripPolygon* p) {
  RwInt32 n = 0;
  for (const RpStripGraphEdge* e : p->apEdges) n += e->bLinked ? 1 : 0;
  return n;
}

bool Has(const RpStripPolygon* p, RwUInt16 v) {
  return p->auVertices[0] == v || p->auVertices[1] == v || p->auVertices[2] == v;
}

// An end of the chain through P; NULL when the chain is a cycle.
RpStripPolygon* ChainEnd(RpStripPolygon* p) {
  // Follows links in one direction until they run out. A polygon without links is its own end, and
  // coming back to P proves a cycle, so the loop finishes as long as no polygon has more than two
  // links.
  RpStripPolygon* pPrev = nullptr;
  RpStripPolygon* pCur = p;
  for (;;) {
    RpStripPolygon* pNext = LinkedOther(pCur, pPrev);
    if (pNext == nullptr) return pCur;
    if (pNext == p) return nullptr;
    pPrev = pCur;
    pCur = pNext;
  }
}

// ---------------------------------------------------------------------------------------
// Building a graph

RwInt32 SharedVertices(const RpStripPolygon* a, const RpStripPolygon* b) {
  // For two triangles with distinct corners, 2 means a common edge and 3 means the same three
  // vertices, possibly in another order.
  RwInt32 n = 0;
  for (RwUInt16 v : a->auVertices) n += Has(b, v) ? 1 : 0;
  return n;
}

// A triangle that repeats a vertex covers no area, so it gets no polygon and adds nothing to the
// strip.
bool Degenerate(const RpBuildMeshTriangle* t) {
  return t->uVert0 == t->uVert1 || t->uVert1 == t->uVert2 || t->uVert2 == t->uVert0;
}

// The graph of one material group; NULL when memory runs out.
RpStripGraph* BuildGraph(RpBuildMeshTriangle* const* ppTriangles, RwUInt32 uCount) {
  // The first pass sizes everything: degenerate triangles are left out of the polygon count, and
  // the highest vertex index sets the number of buckets.
  RwUInt32 uPolygons = 0;
  RwUInt32 uHighest = 0;
  for (RwUInt32 i = 0; i < uCount; ++i) {
    if (Degenerate(ppTriangles[i])) continue;
    ++uPolygons;
    for (RwUInt16 v : {ppTriangles[i]->uVert0, ppTriangles[i]->uVert1, ppTriangles[i]->uVert2}) {
      if (v > uHighest) uHighest = v;
    }
  }
  // Graph, polygons and edges share one block, so a single RwFree releases them. Three edges per
  // polygon is the worst case, reached when no edge is shared.
  const size_t uBytes = sizeof(RpStripGraph) + sizeof(RpStripPolygon) * uPolygons + sizeof(RpStripGraphEdge) * 3 * uPolygons;
  auto* pGraph = static_cast<RpStripGraph*>(RwMalloc(uBytes));
  // Per-vertex buckets of edges by their lower index: heads and next links by edge number.
  auto* piBucketHead = static_cast<RwInt32*>(RwMalloc(sizeof(RwInt32) * (uHighest + 1)));
  // The extra entry keeps the request above zero bytes when every triangle is degenerate.
  auto* piBucketNext = static_cast<RwInt32*>(RwMalloc(sizeof(RwInt32) * (3 * uPolygons + 1)));
  if (pGraph == nullptr || piBucketHead == nullptr || piBucketNext == nullptr) {
    RwFree(pGraph);
    RwFree(piBucketHead);
    RwFree(piBucketNext);
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes));
    return nullptr;
  }
  pGraph->iNumPolygons = static_cast<RwInt32>(uPolygons);
  RwLinkListInitialize(&pGraph->sOpenList);
  RwLinkListInitialize(&pGraph->sAllList);
  RwLinkListInitialize(&pGraph->sEdgeList);
  pGraph->pPolygons = reinterpret_cast<RpStripPolygon*>(pGraph + 1);
  pGraph->pEdges = reinterpret_cast<RpStripGraphEdge*>(pGraph->pPolygons + uPolygons);
  for (RwUInt32 v = 0; v <= uHighest; ++v) piBucketHead[v] = -1;
  RwInt32 iEdges = 0;
  RpStripPolygon* p = pGraph->pPolygons;
  for (RwUInt32 i = 0; i < uCount; ++i) {
    const RpBuildMeshTriangle* t = ppTriangles[i];
    if (Degenerate(t)) continue;
    // Clearing the polygon also zeroes its stamp. The links are set up after this, because a
    // zeroed link would not read as "in no list".
    std::memset(p, 0, sizeof(*p));
    RwLLLinkInitialize(&p->sBinLink);
    // Every polygon starts open, that is, as a possible chain start. Optimisers close the ones
    // that end up inside chains.
    RwLinkListAddLLLinkAtTail(&pGraph->sOpenList, &p->sOpenLink);
    RwLinkListAddLLLinkAtTail(&pGraph->sAllList, &p->sAllLink);
    p->iNumVertices = 3;
    p->auVertices[0] = t->uVert0;
    p->auVertices[1] = t->uVert1;
    p->auVertices[2] = t->uVert2;
    for (RwInt32 k = 0; k < 3; ++k) {
      const RwUInt16 a = p->auVertices[k];
      const RwUInt16 b = p->auVertices[(k + 1) % 3];
      const RwUInt16 uLower = a < b ? a : b;
      const RwUInt16 uHigher = a < b ? b : a;
      RpStripGraphEdge* pMatch = nullptr;
      // Storing edges by lower index lets both directions of an edge meet. With (0,1,2) then
      // (2,1,3), the first triangle makes edges 0-1, 1-2 and 0-2; the second looks up 2-1 in
      // bucket 1, finds 1-2 and joins it, then adds 1-3 and 2-3, giving five edges in total.
      for (RwInt32 n = piBucketHead[uLower]; n >= 0 && pMatch == nullptr; n = piBucketNext[n]) {
        RpStripGraphEdge* e = &pGraph->pEdges[n];
        // An edge takes two polygons at most, so a third triangle on the same vertices starts a
        // new edge. Requiring exactly two shared vertices keeps duplicate triangles from becoming
        // neighbours, as they would have no new vertex to add to a strip.
        if (e->uHigherIndex == uHigher && e->pPolygon1 == nullptr && SharedVertices(e->pPolygon0, p) == 2) {
          pMatch = e;
        }
      }
      if (pMatch != nullptr) {
        pMatch->pPolygon1 = p;
      } else {
        pMatch = &pGraph->pEdges[iEdges];
        *pMatch = {{nullptr, nullptr}, p, nullptr, uLower, uHigher, FALSE};
        RwLinkListAddLLLinkAtTail(&pGraph->sEdgeList, &pMatch->sLink);
        // The new edge goes to the front of its bucket, so the most recent edges are tried first.
        piBucketNext[iEdges] = piBucketHead[uLower];
        piBucketHead[uLower] = iEdges;
        ++iEdges;
      }
      p->apEdges[k] = pMatch;
    }
    ++p;
  }
  RwFree(piBucketHead);
  RwFree(piBucketNext);
  return pGraph;
}

// ---------------------------------------------------------------------------------------
// Emitting one group's strip

struct Emitter {
  RwUInt16* puOut;
  RwUInt32 uLength;
  RwUInt32 uCapacity;
  // The mode is the winding the next triangle must have. Each index appended moves it on by one,
  // so code that appends an odd number of indices toggles it and code that appends an even number
  // leaves it.
  RwInt32 iMode;  // 0 ignores winding; 1 and 2 alternate with the strip's parity
  bool bOverflow;

  void Append(RwUInt16 v) {
    if (uLength < uCapacity) {
      puOut[uLength++] = v;
    } else {
      bOverflow = true;
    }
  }
  // Counts back from the end, 1 being the newest index. At least uBack indices must have been
  // written.
  RwUInt16 Last(RwUInt32 uBack) const { return puOut[uLength - uBack]; }
  void Toggle() {
    if (iMode != 0) iMode = 3 - iMode;
  }
  RwInt32 Other() const { return iMode == 0 ? 0 : 3 - iMode; }
};

// Whether y follows x in P's cyclic stored order (m = 1) or does not (m = 2).
bool Forward(const RpStripPolygon* p, RwUInt16 x, RwUInt16 y, RwInt32 m) {
  // For the polygon (0,1,2), the pair 0,1 passes in mode 1 and the pair 1,0 passes in mode 2. Mode
  // 0 fails for every pair, so callers check for ignored winding first.
  bool bFollows = false;
  for (RwInt32 k = 0; k < 3; ++k) {
    bFollows |= p->auVertices[k] == x && p->auVertices[(k + 1) % 3] == y;
  }
  return (m == 1 && bFollows) || (m == 2 && !bFollows);
}

struct FirstTriangle {
  RwUInt16 a, b, c;
};

// The first triangle of P given its window: c is shared with the next two polygons of the
// chain, b with the next one, a with neither.
FirstTriangle FirstOf(const RpStripPolygon* p) {
  const RpStripPolygon* q = LinkedOther(p, nullptr);
  if (q == nullptr) {
    return {p->auVertices[0], p->auVertices[1], p->auVertices[2]};
  }
  // Two edges of q always have a vertex in common, so c exists whenever r does. For the chain
  // (0,1,2), (2,1,3), (2,3,4), c is 2, b is 1 and a is 0, and the strip runs 0 1 2 3 4.
  const RpStripPolygon* r = LinkedOther(q, p);
  FirstTriangle s = {0, 0, 0};
  bool bFound = false;
  for (RwUInt16 v : p->auVertices) {
    if (!bFound && Has(q, v) && (r == nullptr || Has(r, v))) {
      s.c = v;
      bFound = true;
    }
  }
  bFound = false;
  for (RwUInt16 v : p->auVertices) {
    if (!bFound && v != s.c && Has(q, v)) {
      s.b = v;
      bFound = true;
    }
  }
  for (RwUInt16 v : p->auVertices) {
    if (v != s.b && v != s.c) s.a = v;
  }
  return s;
}

// The first polygon of the open list that passes the test, or NULL.
template <typename Test>
RpStripPolygon* FindOpen(RpStripGraph* g, Test test) {
  // The window is worked out afresh for each candidate because it depends on the current links.
  // The test must not change the list while it is being walked.
  for (RwLLLink* l = RwLinkListGetFirstLLLink(&g->sOpenList); l != RwLinkListGetTerminator(&g->sOpenList); l = l->pNext) {
    RpStripPolygon* p = OpenPolygon(l);
    if (test(p, FirstOf(p))) return p;
  }
  return nullptr;
}

// A chain that can continue the strip from its last indices without a full join; NULL when
// none can. Appends what joins it.
RpStripPolygon* FindContinuation(RpStripGraph* g, Emitter& s) {
  // The four attempts run from cheapest to dearest: none, one, one and two extra indices before
  // the chain's own a, b, c. The strip must already hold at least two indices.
  const RwUInt16 uLast = s.Last(1);
  const RwUInt16 uBeforeLast = s.Last(2);
  const bool bWinding = s.iMode != 0;
  RpStripPolygon* p = FindOpen(g, [&](const RpStripPolygon* q, const FirstTriangle& f) {
    return f.a == uLast && (!bWinding || Forward(q, f.a, f.b, s.iMode));
  });
  if (p != nullptr) {
    // After ...y a the chain adds a, b, c. The triangles (y,a,a) and (a,a,b) have no area, so a,
    // b, c lands on the current mode, and three indices flip it.
    s.Toggle();
    return p;
  }
  if (bWinding) {
    p = FindOpen(g, [&](const RpStripPolygon*, const FirstTriangle& f) { return f.a == uLast; });
    if (p != nullptr) {
      // One more copy of a shifts the chain's first triangle to the other winding. Four indices
      // are added altogether, so the mode stays as it is.
      s.Append(FirstOf(p).a);
      return p;
    }
  }
  p = FindOpen(g, [&](const RpStripPolygon* q, const FirstTriangle& f) {
    const bool bOriented = !bWinding || Forward(q, f.a, f.b, s.Other());
    return bOriented && (f.a == uBeforeLast || f.b == uLast);
  });
  if (p != nullptr) {
    const FirstTriangle f = FirstOf(p);
    // With the strip ending in y z, either a is y and the strip goes on y z y y b c, or b is z and
    // it goes on y z z a z c. The triangles between the old one and (a,b,c) all repeat a vertex.
    s.Append(f.a == uBeforeLast ? f.a : f.b);
    return p;
  }
  if (bWinding) {
    p = FindOpen(g, [&](const RpStripPolygon*, const FirstTriangle& f) { return f.a == uBeforeLast || f.b == uLast; });
    if (p != nullptr) {
      const FirstTriangle f = FirstOf(p);
      const RwUInt16 v = f.a == uBeforeLast ? f.a : f.b;
      // Repeating the joining index twice moves the first triangle back to the current mode. This
      // makes five indices with the chain's own three, hence the toggle.
      s.Toggle();
      s.Append(v);
      s.Append(v);
      return p;
    }
  }
  return nullptr;
}

// A chain start after a full join (or the very first); NULL when the open list is empty.
RpStripPolygon* StartChain(RpStripGraph* g, Emitter& s) {
  // The first choice is a chain whose first triangle already fits the current winding, which saves
  // an index over the fallback below.
  RpStripPolygon* p = FindOpen(g, [&](const RpStripPolygon* q, const FirstTriangle& f) {
    return s.iMode == 0 || Forward(q, f.a, f.b, s.iMode);
  });
  if (p != nullptr) {
    s.Toggle();
    if (s.uLength > 0) {
      // A full join repeats the strip's last index and the chain's first. From z to a, b, c it
      // reads z z a a b c, whose triangles before (a,b,c) are all degenerate.
      s.Append(s.Last(1));
      s.Append(FirstOf(p).a);
    }
    return p;
  }
  if (RwLinkListEmpty(&g->sOpenList)) {
    return nullptr;
  }
  // No open chain fits the winding, so the first one is taken and its a is written once more to
  // shift the parity. Even the very first chain may therefore start as a a b c.
  p = OpenPolygon(RwLinkListGetFirstLLLink(&g->sOpenList));
  const RwUInt16 a = FirstOf(p).a;
  if (s.uLength > 0) {
    s.Append(s.Last(1));
    s.Append(a);
  }
  s.Append(a);
  return p;
}

// Turns the strip's last three indices into the given ones.
void ReplaceTail(Emitter& s, std::initializer_list<RwUInt16> tail) {
  // The strip must hold at least three indices. Callers pass values they copied beforehand,
  // because the old tail is overwritten here.
  s.uLength -= 3;
  for (RwUInt16 v : tail) s.Append(v);
}

// Writes the chain that starts at P.
void WalkChain(Emitter& s, RpStripPolygon* pStart) {
  const FirstTriangle f = FirstOf(pStart);
  s.Append(f.a);
  s.Append(f.b);
  s.Append(f.c);
  RpStripPolygon* p = pStart;
  RpStripPolygon* q = LinkedOther(p, nullptr);
  RpStripPolygon* r = q != nullptr ? LinkedOther(q, p) : nullptr;
  // On each pass the last three indices are the three corners of the previous polygon, and the
  // newest of them, x1, is also a corner of P. Each branch below must leave this true for the next
  // pass.
  while (q != nullptr && !s.bOverflow) {
    p = q;
    q = r;
    r = q != nullptr ? LinkedOther(q, p) : nullptr;
    // This also closes the chain's far end, which would otherwise be picked later and write the
    // same triangles again.
    LeaveOpenList(p);
    const RwUInt16 x3 = s.Last(3), x2 = s.Last(2), x1 = s.Last(1);
    RwUInt16 n = p->auVertices[2];
    for (RwUInt16 v : p->auVertices) {
      // P shares two corners with the previous polygon, so exactly one vertex passes this test:
      // the new one.
      if (v != x3 && v != x2 && v != x1) n = v;
    }
    // P holds the last two indices, so one index normally draws it. After 0 1 2 the polygon
    // (2,1,3) needs just 3.
    if (Has(p, x2)) {
      if (s.iMode != 0) {
        if (Forward(p, x2, x1, s.iMode)) {
          s.Toggle();
        } else {
          // P is wound against its neighbour here. Three degenerate indices bring x2 x1 round
          // again one parity later, so together with n the mode is unchanged.
          s.Append(x2);
          s.Append(x2);
          s.Append(x1);
        }
      }
      // The new vertex goes last, and the next polygon must contain it, because that polygon joins
      // P by an edge other than the one P was entered by.
      s.Append(n);
    } else if (q == nullptr || Has(q, x1)) {
      // A swap: the previous triangle is repeated so that x3 and x1 lead into P.
      if (s.iMode != 0 && !Forward(p, x3, x1, s.Other())) {
        // The tail is kept and x1 x1 x3 x1 follows it, so that P lands on the current mode. With n
        // that is five new indices, which is why the mode toggles.
        ReplaceTail(s, {x3, x2, x1, x1, x1, x3, x1});
        s.Toggle();
      } else {
        // Turning x3 x2 x1 into x3 x2 x3 x1 puts the previous triangle one place later with its
        // first two corners exchanged, so its orientation survives. The tail's first two indices
        // stay, and the triangle before it is untouched.
        ReplaceTail(s, {x3, x2, x3, x1});
      }
      s.Append(n);
    } else {
      // The next polygon lacks x1, so P is redrawn as x1 followed by x3 and n in some order. Both
      // of those belong to the next polygon, which can then follow with one index.
      s.Append(x1);
      // Looking one polygon further decides that order. The vertex the polygon after next also
      // holds goes last, so that polygon can follow without a swap too.
      const bool bNextHasN = r == nullptr || Has(r, n);
      const RwUInt16 uToward = bNextHasN ? x3 : n;
      if (s.iMode != 0) {
        if (Forward(p, x1, uToward, s.iMode)) {
          s.Toggle();
        } else {
          s.Append(x1);
        }
      }
      s.Append(bNextHasN ? x3 : n);
      s.Append(bNextHasN ? n : x3);
    }
  }
  // The start must leave the list even when it is the chain's sole polygon, or the search for the
  // next chain would find it again.
  LeaveOpenList(pStart);
}

// The group's strip into puOut (room for uCapacity indices); its length, or -1 when the room
// was short.
int64_t EmitGroup(RpStripGraph* g, bool bIgnoreWinding, RwUInt16* puOut, RwUInt32 uCapacity) {
  Emitter s = {puOut, 0, uCapacity, bIgnoreWinding ? 0 : 1, false};
  RpStripPolygon* p = StartChain(g, s);
  while (p != nullptr && !s.bOverflow) {
    WalkChain(s, p);
    p = FindContinuation(g, s);
    // A full join is made when no open chain touches the end of the strip. The loop ends once the
    // open list is empty, and a group without polygons gives length 0.
    if (p == nullptr) p = StartChain(g, s);
  }
  return s.bOverflow ? -1 : static_cast<int64_t>(s.uLength);
}

// ---------------------------------------------------------------------------------------
// Greedy optimiser

struct GreedyWork {
  // Unused polygons, binned by how many of their neighbours are still unused, from 0 to 3.
  RwLinkList asBins[4];
  RpStripGraphEdge** ppWalk;  // the edges a walk crossed
  RwInt32 iWalkStamp;
};

RpStripPolygon* BinPolygon(RwLLLink* l) { return RwLLLinkGetData(l, RpStripPolygon, sBinLink); }

RwInt32 NeighboursInBins(const RpStripPolygon* p) {
  RwInt32 n = 0;
  for (const RpStripGraphEdge* e : p->apEdges) {
    const RpStripPolygon* q = Across(e, p);
    n += q != nullptr && InBin(q) ? 1 : 0;
  }
  return n;
}

void Rebin(GreedyWork& w, RpStripPolygon* p, RwInt32 iBin) {
  // A polygon can sit in one bin at a time, since it has a single bin link.
  if (InBin(p)) RwLLLinkRemove(&p->sBinLink);
  RwLinkListAddLLLinkAtTail(&w.asBins[iBin], &p->sBinLink);
}

void NextWalkStamp(GreedyWork& w) {
  // Zero is skipped because it is the stamp polygons carry before their first walk.
  if (++w.iWalkStamp == 0) ++w.iWalkStamp;
}

bool Enterable(const GreedyWork& w, const RpStripPolygon* p) { return p != nullptr && InBin(p) && p->iStamp != w.iWalkStamp; }

// Walks from P across edge k pivoting on a vertex of that edge; the polygons the walk covers.
// With ppEdges the crossed edges are recorded.
RwInt32 Walk(GreedyWork& w, RpStripPolygon* p, RwInt32 k, bool bHigher, RpStripGraphEdge** ppEdges) {
  // A fresh stamp for each walk marks the polygons it has covered, so no walk enters a polygon
  // twice and earlier walks need no clearing.
  NextWalkStamp(w);
  p->iStamp = w.iWalkStamp;
  RwInt32 iLength = 1;
  RpStripGraphEdge* e = p->apEdges[k];
  RwUInt16 uPivot = bHigher ? e->uHigherIndex : e->uLowerIndex;
  RpStripPolygon* pCur = p;
  for (;;) {
    RpStripPolygon* pNext = Across(e, pCur);
    if (!Enterable(w, pNext)) break;
    pNext->iStamp = w.iWalkStamp;
    if (ppEdges != nullptr) ppEdges[iLength - 1] = e;
    ++iLength;
    pCur = pNext;
    RpStripGraphEdge* pOut = nullptr;
    for (RpStripGraphEdge* c : pCur->apEdges) {
      // The preferred exit is the edge opposite the pivot, which gives the zigzag of a plain
      // strip. Entering (1,2,3) over 1-2 with pivot 1, the walk leaves by 2-3 and the pivot
      // becomes 2.
      if (pOut == nullptr && c != e && c->uLowerIndex != uPivot && c->uHigherIndex != uPivot && Enterable(w, Across(c, pCur))) {
        pOut = c;
      }
    }
    for (RpStripGraphEdge* c : pCur->apEdges) {
      // If the zigzag is blocked, any other free edge will do. In the same example that is 1-3, a
      // turn the emitter has to pay for with extra indices.
      if (pOut == nullptr && c != e && Enterable(w, Across(c, pCur))) pOut = c;
    }
    if (pOut == nullptr) break;
    // The pivot becomes the vertex the entry and exit edges share.
    uPivot = (pOut->uLowerIndex == e->uLowerIndex || pOut->uLowerIndex == e->uHigherIndex) ? pOut->uLowerIndex
                                                                                           : pOut->uHigherIndex;
    e = pOut;
  }
  return iLength;
}

// ---------------------------------------------------------------------------------------
// Iterative optimiser

struct IterativeWork {
  RpStripGraph* pGraph;
  const RpStripIterativeParams* pParams;
  // The longest path, in edges, that the current pass may try. A path of n edges has n + 1
  // polygons.
  RwInt32 iLimit;
  RpStripGraphEdge** ppPathEdges;
  RpStripPolygon** ppPathPolygons;
  RwUInt8* puOnPath;  // by polygon number
};

RwInt32 Index(const IterativeWork& w, const RpStripPolygon* p) { return static_cast<RwInt32>(p - w.pGraph->pPolygons); }

// Flipping twice restores the links, which is how TryPath undoes a trial.
void FlipPath(IterativeWork& w, RwInt32 iLength) {
  for (RwInt32 i = 0; i < iLength; ++i) w.ppPathEdges[i]->bLinked = !w.ppPathEdges[i]->bLinked;
}

void StampChain(RpStripPolygon* pEnd, RwInt32 iStamp) {
  RpStripPolygon* pPrev = nullptr;
  for (RpStripPolygon* p = pEnd; p != nullptr;) {
    p->iStamp = iStamp;
    RpStripPolygon* pNext = LinkedOther(p, pPrev);
    pPrev = p;
    p = pNext;
  }
}

// The summed cost of the chains through the path's polygons, each chain once.
int64_t PathCost(IterativeWork& w, RwInt32 iLength) {
  // One stamp serves the whole sum, so a chain that several of the path's polygons belong to is
  // paid for once. No chain here may be a cycle, because the cost needs an end to start from.
  const RwInt32 iStamp = g_iStampCounter;
  int64_t iSum = 0;
  for (RwInt32 i = 0; i <= iLength; ++i) {
    RpStripPolygon* p = w.ppPathPolygons[i];
    if (p->iStamp == iStamp) continue;
    RpStripPolygon* pEnd = ChainEnd(p);
    iSum += w.pParams->pfnCost(pEnd, iStamp, w.pParams->pCostData);
    StampChain(pEnd, iStamp);
  }
  ++g_iStampCounter;
  return iSum;
}

bool MadeCycle(IterativeWork& w, RwInt32 iLength) {
  for (RwInt32 i = 0; i <= iLength; ++i) {
    if (ChainEnd(w.ppPathPolygons[i]) == nullptr) return true;
  }
  return false;
}

// Tries the path of iLength edges; true when its flip was kept.
bool TryPath(IterativeWork& w, RwInt32 iLength) {
  // An odd path finishes on an edge that becomes linked, so its last polygon gains a link and must
  // have room for it. An even path ends by dropping a link, and polygons in the middle trade one
  // link for another.
  if (iLength % 2 == 1 && !InOpenList(w.ppPathPolygons[iLength])) return false;
  FlipPath(w, iLength);
  // A cycle has no end to start a strip from: its triangles would be lost.
  if (MadeCycle(w, iLength)) {
    FlipPath(w, iLength);
    return false;
  }
  // A single edge just joins two chains into one, so it is kept without comparing costs.
  if (iLength > 1) {
    const int64_t iAfter = PathCost(w, iLength);
    // The links go back to their old state before the old cost is taken, so a rejected path is
    // already undone. Equal cost counts as a rejection.
    FlipPath(w, iLength);
    const int64_t iBefore = PathCost(w, iLength);
    if (iAfter >= iBefore) return false;
    FlipPath(w, iLength);
  }
  // Polygons with two links are inside a chain; the others are where chains start.
  for (RwInt32 i = 0; i <= iLength; ++i) {
    RpStripPolygon* p = w.ppPathPolygons[i];
    if (LinkedCount(p) == 2) {
      LeaveOpenList(p);
    } else if (!InOpenList(p)) {
      RwLinkListAddLLLinkAtTail(&w.pGraph->sOpenList, &p->sOpenLink);
    }
  }
  return true;
}

// Depth-first search for an alternating path from the last polygon of the path so far.
bool Search(IterativeWork& w, RwInt32 iLength) {
  if (iLength >= w.iLimit) return false;
  RpStripPolygon* p = w.ppPathPolygons[iLength];
  // Steps alternate, beginning with an unlinked edge: link, unlink, link. This keeps polygons
  // along the path at two links or fewer.
  const bool bLinkedStep = iLength % 2 == 1;
  for (RpStripGraphEdge* e : p->apEdges) {
    if ((iLength > 0 && e == w.ppPathEdges[iLength - 1]) || (e->bLinked != 0) != bLinkedStep) continue;
    RpStripPolygon* n = Across(e, p);
    if (n == nullptr || w.puOnPath[Index(w, n)]) continue;
    w.ppPathEdges[iLength] = e;
    w.ppPathPolygons[iLength + 1] = n;
    w.puOnPath[Index(w, n)] = 1;
    // The path is tried at its present length before it is made longer. A failed try leaves the
    // links as they were, so the next edge is judged on the true state.
    const bool bKept = TryPath(w, iLength + 1) || Search(w, iLength + 1);
    w.puOnPath[Index(w, n)] = 0;
    if (bKept) return true;
  }
  return false;
}

}  // namespace

RpStripGraph* RpStripGraphOptimiseGreedy(RpStripGraph* pGraph, void*) {
  const RwInt32 iCount = pGraph->iNumPolygons;
  GreedyWork w;
  for (RwLinkList& l : w.asBins) RwLinkListInitialize(&l);
  w.iWalkStamp = 0;
  w.ppWalk = static_cast<RpStripGraphEdge**>(RwMalloc(sizeof(RpStripGraphEdge*) * (iCount + 1)));
  if (w.ppWalk == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RpStripGraphEdge*) * (iCount + 1)));
    return pGraph;
  }
  for (RwInt32 i = 0; i < iCount; ++i) {
    RpStripPolygon* p = &pGraph->pPolygons[i];
    p->iStamp = 0;
    RwInt32 n = 0;
    for (const RpStripGraphEdge* e : p->apEdges) n += Across(e, p) != nullptr ? 1 : 0;
    Rebin(w, p, n);
  }
  for (;;) {
    // Polygons with the fewest unused neighbours go first, since they are the easiest to strand as
    // chains of one.
    RpStripPolygon* p = nullptr;
    for (RwLinkList& l : w.asBins) {
      if (p == nullptr && !RwLinkListEmpty(&l)) p = BinPolygon(RwLinkListGetFirstLLLink(&l));
    }
    if (p == nullptr) break;
    RwInt32 iBest = 0, iBestLength = 0;
    // Three edges with two pivots each make six walks. Walk 4 takes edge 1 and its higher vertex;
    // on a tie the earlier walk wins.
    for (RwInt32 iWalk = 0; iWalk < 6; ++iWalk) {
      const RwInt32 iLength = Walk(w, p, iWalk % 3, iWalk >= 3, nullptr);
      if (iLength > iBestLength) {
        iBestLength = iLength;
        iBest = iWalk;
      }
    }
    // The bins have not changed since the trial, so this repeats the best walk exactly, now
    // recording its edges.
    const RwInt32 iLength = Walk(w, p, iBest % 3, iBest >= 3, w.ppWalk);
    // The start leaves its bin but stays in the open list, so each finished chain has one open
    // polygon from which the emitter begins.
    RwLLLinkRemove(&p->sBinLink);
    RpStripPolygon* pCur = p;
    for (RwInt32 i = 0; i < iLength - 1; ++i) {
      RpStripGraphEdge* e = w.ppWalk[i];
      e->bLinked = TRUE;
      pCur = Across(e, pCur);
      RwLLLinkRemove(&pCur->sBinLink);
      LeaveOpenList(pCur);
    }
    // The strip's neighbours lost those neighbours: their bins follow.
    pCur = p;
    for (RwInt32 i = 0; i < iLength; ++i) {
      for (RpStripGraphEdge* e : pCur->apEdges) {
        RpStripPolygon* q = Across(e, pCur);
        // Polygons of the new strip are out of the bins by now, so this moves just the unused ones
        // beside it.
        if (q != nullptr && InBin(q)) Rebin(w, q, NeighboursInBins(q));
      }
      if (i < iLength - 1) pCur = Across(w.ppWalk[i], pCur);
    }
  }
  RwFree(w.ppWalk);
  return pGraph;
}

RpStripGraph* RpStripGraphOptimiseIterative(RpStripGraph* pGraph, void* pData) {
  const auto* pParams = static_cast<const RpStripIterativeParams*>(pData);
  const RwInt32 iCount = pGraph->iNumPolygons;
  if (pParams == nullptr || pParams->pfnCost == nullptr || iCount == 0) {
    return pGraph;
  }
  IterativeWork w = {pGraph, pParams, 1, nullptr, nullptr, nullptr};
  const size_t uPath = static_cast<size_t>(pParams->iMaximum > 0 ? pParams->iMaximum : 1) + 2;
  w.ppPathEdges = static_cast<RpStripGraphEdge**>(RwMalloc(sizeof(RpStripGraphEdge*) * uPath));
  w.ppPathPolygons = static_cast<RpStripPolygon**>(RwMalloc(sizeof(RpStripPolygon*) * uPath));
  w.puOnPath = static_cast<RwUInt8*>(RwCalloc(static_cast<size_t>(iCount), 1));
  if (w.ppPathEdges != nullptr && w.ppPathPolygons != nullptr && w.puOnPath != nullptr) {
    // Each unit of precision divides the threshold by a thousand: 1 gives 0.001 and 2 gives
    // 0.000001.
    const float fThreshold = std::pow(0.001f, static_cast<float>(pParams->iPrecision));
    float fAverage = 0.0f;
    RwInt32 iFlips = 0;
    for (;;) {
      bool bFlipped = false;
      for (RwLLLink* l = RwLinkListGetFirstLLLink(&pGraph->sOpenList); l != RwLinkListGetTerminator(&pGraph->sOpenList);
           l = l->pNext) {
        RpStripPolygon* p = OpenPolygon(l);
        w.ppPathPolygons[0] = p;
        w.puOnPath[Index(w, p)] = 1;
        bFlipped = Search(w, 0);
        w.puOnPath[Index(w, p)] = 0;
        // A kept flip may have changed the open list, so the scan starts again from its head
        // instead of following the old link.
        if (bFlipped) break;
      }
      if (bFlipped) {
        ++iFlips;
        continue;
      }
      ++w.iLimit;
      // A decaying average of flips per polygon. For 100 polygons, 50 flips give 0.5, and 10 flips
      // at the next limit give 0.25 + 0.1 = 0.35. The search stops when this falls below the
      // threshold or the limit reaches its maximum.
      fAverage = fAverage / 2.0f + static_cast<float>(iFlips) / static_cast<float>(iCount);
      if (fAverage < fThreshold || w.iLimit >= pParams->iMaximum) break;
      iFlips = 0;
    }
  } else {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RpStripPolygon*) * uPath));
  }
  RwFree(w.ppPathEdges);
  RwFree(w.ppPathPolygons);
  RwFree(w.puOnPath);
  return pGraph;
}

RwInt32 RpStripGraphStripCost(RpStripPolygon* pChainEnd, RwInt32 iStamp, void*) {
  // The base charge for each chain outweighs the 10000 for a swap, so joining two chains pays off
  // even at the price of a few swaps.
  RwInt32 iCost = 40000;
  RwInt32 iRunBefore = 1;
  RwInt32 iRunSince = 0;
  bool bSwapSeen = false;
  const RpStripPolygon* apWindow[4] = {nullptr, nullptr, nullptr, nullptr};
  RwInt32 iSeen = 0;
  RpStripPolygon* pPrev = nullptr;
  for (RpStripPolygon* p = pChainEnd; p != nullptr;) {
    p->iStamp = iStamp;
    apWindow[0] = apWindow[1];
    apWindow[1] = apWindow[2];
    apWindow[2] = apWindow[3];
    apWindow[3] = p;
    if (++iSeen >= 4) {
      bool bSwap = false;
      // A vertex common to four polygons in a row means the chain turns around it, which costs the
      // emitter a swap.
      for (RwUInt16 v : apWindow[0]->auVertices) {
        bSwap |= Has(apWindow[1], v) && Has(apWindow[2], v) && Has(apWindow[3], v);
      }
      if (bSwap) {
        iCost += 10000;
        iRunSince = 1;
        bSwapSeen = true;
      } else if (bSwapSeen) {
        ++iRunSince;
      } else {
        ++iRunBefore;
      }
    }
    RpStripPolygon* pNext = LinkedOther(p, pPrev);
    pPrev = p;
    // A cycle stops where it began.
    p = pNext == pChainEnd ? nullptr : pNext;
  }
  // The shorter of the runs before the first swap and since the last one breaks ties in favour of
  // swaps near a chain's end. Six polygons with one swap at the fifth give runs of 2 and 2, so
  // 50002; without a swap the cost is 40000.
  return iCost + (iRunBefore < iRunSince ? iRunBefore : iRunSince);
}

RpMeshHeader* RpBuildMeshStripGraph(RpBuildMesh* pBuildMesh, void* pData) {
  const auto* pMethod = static_cast<const RpStripGraphMethodData*>(pData);
  const RwUInt32 uCount = pBuildMesh->uNumTriangles;
  RpBuildMeshTriangle** ppSorted = RpBuildMeshSortedTriangles(pBuildMesh);
  if (ppSorted == nullptr) {
    return nullptr;
  }
  const RwUInt32 uGroups = RpBuildMeshCountGroups(ppSorted, uCount);
  // The header stores the number of meshes in 16 bits.
  if (uGroups == 0 || uGroups > 0xFFFF) {
    RwOsLogError("RpBuildMeshStripGraph: %u material groups do not make a header", uGroups);
    RwFree(ppSorted);
    return nullptr;
  }
  // Zeroed entries let the cleanup loop run over every group, even when the build stops early.
  auto** ppGraphs = static_cast<RpStripGraph**>(RwCalloc(uGroups, sizeof(RpStripGraph*)));
  // Six indices a triangle is the most any chain start and walk step writes.
  const size_t uRoom = 6 * static_cast<size_t>(uCount);
  RpMeshHeader* pHeader = nullptr;
  bool bOk = ppGraphs != nullptr;
  if (bOk) {
    pHeader = RpMeshHeaderCreate(static_cast<RwUInt32>(sizeof(RpMeshHeader) + sizeof(RpMesh) * uGroups + sizeof(RwUInt16) * uRoom));
    bOk = pHeader != nullptr;
  }
  if (bOk) {
    pHeader->uFlags = rpMESHHEADERTRISTRIP;
    pHeader->uNumMeshes = static_cast<RwUInt16>(uGroups);
    pHeader->uSerialNum = 0;
    pHeader->uTotalIndicesInMesh = 0;
    pHeader->uFirstMeshOffset = 0;
    RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
    // Header, mesh records and indices lie in one block in that order, so each mesh's index
    // pointer points into the header's own allocation.
    auto* puIndices = reinterpret_cast<RwUInt16*>(pMeshes + uGroups);
    RwUInt32 uGroup = 0;
    // Sorting has put triangles of one material next to each other, so a group is a run that ends
    // where the material changes.
    for (RwUInt32 uStart = 0; bOk && uStart < uCount; ++uGroup) {
      RwUInt32 uEnd = uStart + 1;
      while (uEnd < uCount && ppSorted[uEnd]->pMaterial == ppSorted[uStart]->pMaterial) ++uEnd;
      ppGraphs[uGroup] = BuildGraph(ppSorted + uStart, uEnd - uStart);
      bOk = ppGraphs[uGroup] != nullptr;
      if (bOk && pMethod != nullptr && pMethod->pfnOptimise != nullptr) {
        // The optimiser works on the graph in place. Without one no edges are linked, and each
        // polygon is emitted as a chain of its own.
        pMethod->pfnOptimise(ppGraphs[uGroup], pMethod->pOptimiseData);
      }
      int64_t iLength = -1;
      if (bOk) {
        // Each group's strip begins right where the previous one ended, and may use all the room
        // that is left.
        RwUInt16* puMesh = puIndices + pHeader->uTotalIndicesInMesh;
        const size_t uLeft = uRoom - pHeader->uTotalIndicesInMesh;
        iLength = EmitGroup(ppGraphs[uGroup], pMethod != nullptr && pMethod->iIgnoreWinding != 0, puMesh,
                            static_cast<RwUInt32>(uLeft));
        pMeshes[uGroup] = {puMesh, static_cast<RwUInt32>(iLength < 0 ? 0 : iLength), ppSorted[uStart]->pMaterial};
      }
      if (iLength < 0) {
        RwOsLogError("RpBuildMeshStripGraph: a strip outgrew its room");
        bOk = false;
      } else {
        pHeader->uTotalIndicesInMesh += static_cast<RwUInt32>(iLength);
      }
      uStart = uEnd;
    }
  }
  if (bOk) {
    const size_t uExact = sizeof(RpMeshHeader) + sizeof(RpMesh) * uGroups + sizeof(RwUInt16) * pHeader->uTotalIndicesInMesh;
    // Trims the unused room. The block may move, so the index pointers are rebuilt from the new
    // address; if this fails, the larger block and its pointers remain in use.
    auto* pExact = static_cast<RpMeshHeader*>(RwRealloc(pHeader, uExact));
    if (pExact != nullptr) {
      pHeader = pExact;
      RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
      auto* puIndices = reinterpret_cast<RwUInt16*>(pMeshes + uGroups);
      for (RwUInt32 i = 0; i < uGroups; ++i) {
        pMeshes[i].puIndices = puIndices;
        puIndices += pMeshes[i].uNumIndices;
      }
    }
  } else if (pHeader != nullptr) {
    RwFree(pHeader);
    pHeader = nullptr;
  }
  for (RwUInt32 i = 0; ppGraphs != nullptr && i < uGroups; ++i) RwFree(ppGraphs[i]);
  RwFree(ppGraphs);
  RwFree(ppSorted);
  return pHeader;
}
