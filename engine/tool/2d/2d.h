// 2d.h: the 2D toolkit that menus, the overlay and the movie player draw with: vector paths
// filled and stroked with brushes, and text, on the plane of a camera.
//
// State: one 2D device at a time. Rt2dOpen sets up the graphics state (the output camera,
// the stack of current transformation matrices, the metric that maps the caller's
// coordinates onto the view, the flattening tolerance and the layer depth) and the path,
// brush and font modules; Rt2dClose releases all of it. Drawing goes through immediate-mode
// 3D and must happen between the camera's begin and end of update. Main thread only.
#pragma once

#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"

// ---------------------------------------------------------------------------------------
// Graphics state
// ---------------------------------------------------------------------------------------
enum { rt2dCTMSTACKDEPTH = 32, rt2dFLATDEPTHLIMIT = 7 };

// Opens the toolkit on a camera: the camera, or NULL for a NULL camera (the toolkit is then
// open without a device). A camera without frame buffer is returned but not made the device.
RwCamera* Rt2dOpen(RwCamera* pCamera);
void Rt2dClose(void);

// NULL clears the device (FALSE); a camera without frame buffer is refused, nothing changed.
RwBool Rt2dDeviceSetCamera(RwCamera* pCamera);
RwCamera* Rt2dDeviceGetCamera(void);
// Maps (x, y) .. (x + width, y + height) onto the view's bottom-left .. top-right corners.
RwBool Rt2dDeviceSetMetric(RwReal fX, RwReal fY, RwReal fWidth, RwReal fHeight);
RwBool Rt2dDeviceGetMetric(RwReal* pfX, RwReal* pfY, RwReal* pfWidth, RwReal* pfHeight);
// The curve-flattening tolerance in pixels; not above 0 is refused.
RwBool Rt2dDeviceSetFlat(RwReal fTolerance);
// The distance of the 2D layer in front of a perspective camera; not above 0 is refused.
RwBool Rt2dDeviceSetLayerDepth(RwReal fDepth);
// One pixel right, one pixel up and the view's bottom-left corner, in current 2D units.
RwBool Rt2dDeviceGetStep(RwV2d* pXStep, RwV2d* pYStep, RwV2d* pOrigin);
// The squared flattening tolerance in current 2D units.
RwReal Rt2dDeviceGetFlatSquared(void);
// The current 2D-to-world matrix (owned by the toolkit, valid until the next call).
RwMatrix* Rt2dDeviceGetWorldMatrix(void);
RwReal Rt2dDeviceGetLayerDepth(void);
// How many times a curve may be halved while it is flattened.
RwInt32 Rt2dDeviceGetFlatDepthLimit(void);

RwBool Rt2dCTMPush(void);
RwBool Rt2dCTMPop(void);
RwBool Rt2dCTMSetIdentity(void);
RwBool Rt2dCTMTranslate(RwReal fX, RwReal fY);
RwBool Rt2dCTMScale(RwReal fX, RwReal fY);
RwBool Rt2dCTMRotate(RwReal fDegrees);
// The current transformation matrix (read only).
const RwMatrix* Rt2dCTMGet(void);
// The 256 indices 0 to 255 that brush drawing draws its strips with.
RwImVertexIndex* Rt2dGetIndexTable(void);

// ---------------------------------------------------------------------------------------
// Paths: chains of sub-paths of line and cubic curve points
// ---------------------------------------------------------------------------------------
enum Rt2dPathNodeKind {
  rt2dPATHNODEMOVE = 0,
  rt2dPATHNODELINE = 1,
  rt2dPATHNODECURVE = 2,
};

struct Rt2dPathNode {
  RwInt32 iKind;  // Rt2dPathNodeKind
  RwReal fX;
  RwReal fY;
  RwReal fNormalX;  // miter normal: its projection on the segment's own normal is 1
  RwReal fNormalY;
  RwReal fDist;     // running length along the sub-path
};

// A path is its first sub-path; the head's pCurrent is the sub-path new points go to.
struct Rt2dPath {
  union {
    Rt2dPathNode* pNodes;  // unlocked: an exact-size array
    RwSList* pList;        // locked: a growable list
  } uPoints;
  RwInt32 iNumPoints;  // -1 while locked
  RwInt32 bClosed;
  RwInt32 bFlat;       // no curve points
  RwReal fInset;       // how far fills and strokes move inward along the normals
  Rt2dPath* pNext;
  Rt2dPath* pCurrent;
};

struct Rt2dBBox {
  RwReal x;
  RwReal y;
  RwReal w;
  RwReal h;
};

Rt2dPath* Rt2dPathCreate(void);
RwBool Rt2dPathDestroy(Rt2dPath* pPath);
Rt2dPath* Rt2dPathLock(Rt2dPath* pPath);
Rt2dPath* Rt2dPathUnlock(Rt2dPath* pPath);
RwBool Rt2dPathIsLocked(const Rt2dPath* pPath);
Rt2dPath* Rt2dPathEmpty(Rt2dPath* pPath);
Rt2dPath* Rt2dPathCopy(Rt2dPath* pDst, const Rt2dPath* pSrc);
Rt2dPath* Rt2dPathMoveto(Rt2dPath* pPath, RwReal fX, RwReal fY);
Rt2dPath* Rt2dPathLineto(Rt2dPath* pPath, RwReal fX, RwReal fY);
Rt2dPath* Rt2dPathCurveto(Rt2dPath* pPath, RwReal fX1, RwReal fY1, RwReal fX2, RwReal fY2, RwReal fX3,
                          RwReal fY3);
Rt2dPath* Rt2dPathClose(Rt2dPath* pPath);
Rt2dPath* Rt2dPathRect(Rt2dPath* pPath, RwReal fX, RwReal fY, RwReal fWidth, RwReal fHeight);
Rt2dPath* Rt2dPathRoundRect(Rt2dPath* pPath, RwReal fX, RwReal fY, RwReal fWidth, RwReal fHeight,
                            RwReal fRadius);
Rt2dPath* Rt2dPathFlatten(Rt2dPath* pPath);
// Drops every sub-path that is a lone point; the new head (NULL when none is left).
Rt2dPath* Rt2dPathRemoveSinglePoints(Rt2dPath* pPath);
Rt2dPath* Rt2dPathGetScratch(void);
// The sub-path's points (either form) and their number.
Rt2dPathNode* Rt2dSubPathGetNodes(const Rt2dPath* pSubPath, RwInt32* piCount);
// Widens the box {min x, min y, max x, max y} by every point of the sub-path.
RwReal* Rt2dSubPathExtendBBox(const Rt2dPath* pSubPath, RwReal afBox[4]);

// ---------------------------------------------------------------------------------------
// Brushes, fill and stroke
// ---------------------------------------------------------------------------------------
enum Rt2dBrushFlag {
  rt2dBRUSHSHADED = 0x1,
  rt2dBRUSHTEXTURED = 0x2,
};

struct Rt2dColourF {
  RwReal red;
  RwReal green;
  RwReal blue;
  RwReal alpha;
};

// Corners: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left. "A" runs from corner 3 to
// 2, "B" from corner 0 to 1.
struct alignas(16) Rt2dBrush {
  Rt2dColourF sColourA;
  RwV2d sUVA;
  Rt2dColourF sColourDeltaA;
  RwV2d sUVDeltaA;
  Rt2dColourF sColourB;
  RwV2d sUVB;
  Rt2dColourF sColourDeltaB;
  RwV2d sUVDeltaB;
  RwRGBA sColour;  // corner 3, what an unshaded brush paints with
  RwInt32 iFlags;  // Rt2dBrushFlag
  RwTexture* pTexture;
  RwInt32 iSpare;
  RwReal fHalfWidth;
  RwInt32 iRefCount;
};

Rt2dBrush* Rt2dBrushCreate(void);
// Drops a reference: FALSE while others remain, TRUE when the brush is freed.
RwBool Rt2dBrushDestroy(Rt2dBrush* pBrush);
Rt2dBrush* Rt2dBrushAddRef(Rt2dBrush* pBrush);
Rt2dBrush* Rt2dBrushSetRGBA(Rt2dBrush* pBrush, const RwRGBA* pC0, const RwRGBA* pC1, const RwRGBA* pC2,
                            const RwRGBA* pC3);
Rt2dBrush* Rt2dBrushSetUV(Rt2dBrush* pBrush, const RwV2d* pUV0, const RwV2d* pUV1, const RwV2d* pUV2,
                          const RwV2d* pUV3);
Rt2dBrush* Rt2dBrushSetTexture(Rt2dBrush* pBrush, RwTexture* pTexture);
Rt2dBrush* Rt2dBrushSetWidth(Rt2dBrush* pBrush, RwReal fHalfWidth);
RwReal Rt2dBrushGetWidth(const Rt2dBrush* pBrush);

// Fills every closed sub-path (convex outlines); open ones are skipped.
Rt2dPath* Rt2dPathFill(Rt2dPath* pPath, Rt2dBrush* pBrush);
// Paints a band of the brush's width along every sub-path.
Rt2dPath* Rt2dPathStroke(Rt2dPath* pPath, Rt2dBrush* pBrush);

// ---------------------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------------------
enum Rt2dFontKind {
  rt2dFONTBITMAP = 0,
  rt2dFONTOUTLINE = 1,
};

enum Rt2dJustification {
  rt2dJUSTIFYLEFT = 0,
  rt2dJUSTIFYCENTER = 1,
  rt2dJUSTIFYRIGHT = 2,
};

enum { rt2dFONTPATHLENGTH = 128, rt2dFONTNUMGLYPHS = 256 };

struct Rt2dGlyph {
  RwReal fWidth;  // advance in font units (the glyph height is 1)
  RwRaster* pRaster;
  RwReal fULeft;
  RwReal fVTop;
  RwReal fURight;
  RwReal fVBottom;
  Rt2dPath* pPath;  // outline glyphs
};

struct Rt2dFont;
typedef Rt2dFont* (*Rt2dFontShowFn)(Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight, RwV2d* pAnchor,
                                    Rt2dBrush* pBrush);

struct Rt2dFont {
  RwInt32 iKind;  // Rt2dFontKind
  RwReal fHeight;
  RwReal fBaseline;
  RwReal fIntergap;
  RwInt32 iSpare;
  RwTexDictionary* pTexDictionary;
  Rt2dGlyph asGlyphs[rt2dFONTNUMGLYPHS];
  RwChar acPage[rt2dFONTNUMGLYPHS];  // 0 absent, else the page letter
  Rt2dFontShowFn pfnShow;
  void* apSpare[2];
};

// Folders separated by ";", each ending in a backslash. A path of 128 characters or more is
// refused (NULL) and the old one kept.
const RwChar* Rt2dFontSetPath(const RwChar* pszPath);
const RwChar* Rt2dFontGetPath(void);
// Reads "<name>.met" from the first folder of the font path that has it.
Rt2dFont* Rt2dFontRead(const RwChar* pszName);
RwBool Rt2dFontDestroy(Rt2dFont* pFont);
// Draws the text from the anchor (its baseline's left end) at the given height.
Rt2dFont* Rt2dFontShow(Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight, RwV2d* pAnchor,
                       Rt2dBrush* pBrush);
// Word-wrapped text from the top of the box down; NULL when the text ran out of the box.
// The string is modified while it is drawn and restored.
Rt2dFont* Rt2dFontFlow(Rt2dFont* pFont, RwChar* pszString, RwReal fHeight, const Rt2dBBox* pBox,
                       RwInt32 iJustification, Rt2dBrush* pBrush);
RwReal Rt2dFontGetHeight(const Rt2dFont* pFont);
RwReal Rt2dFontGetStringWidth(const Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight);
Rt2dFont* Rt2dFontSetIntergapSpacing(Rt2dFont* pFont, RwReal fGap);

// Module steps called by Rt2dOpen and Rt2dClose.
RwBool Rt2dPathModuleOpen(void);
void Rt2dPathModuleClose(void);
RwBool Rt2dBrushModuleOpen(void);
void Rt2dBrushModuleClose(void);
RwBool Rt2dFontModuleOpen(void);
void Rt2dFontModuleClose(void);
