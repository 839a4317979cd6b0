// spline.h: smooth curves through a list of points. An RpSpline is a uniform cubic B-spline
// whose control points are solved at creation so that the curve passes through every point
// it was made from: open (first point to last) or closed (a loop). RpSplineFindPosition
// walks it by a parameter in [0, 1], plainly or eased at both ends.
//
// State: process-wide basis and weight tables, built at the first engine start and freed at
// the last stop; every spline needs them to be made and walked. A spline owns its copy of
// the points and its attachment. Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"

// Plugin id of the spline plugin in the engine registry and in its error records.
constexpr RwUInt32 rwID_SPLINEPLUGIN = 0x102;

// Object type written into every spline's header.
constexpr RwUInt8 rpSPLINEOBJECTTYPE = 12;

enum RpSplineType {
  rpSPLINEOPENCURVE = 1,   // from the first point to the last
  rpSPLINECLOSEDLOOP = 2,  // back round to the first point
};

enum RpSplinePath {
  rpSPLINEPATHPLAIN = 10,  // the parameter as given
  rpSPLINEPATHEASED = 11,  // slow at both ends
};

// Private error codes of the plugin (recorded with rwID_SPLINEPLUGIN).
enum RpSplineErrorCode {
  E_RP_SPLINE_BADTYPE = 1,      // a spline type or path type the plugin does not know
  E_RP_SPLINE_NOTABLES = 3,     // the engine start could not build the tables
};

constexpr int rpSPLINENAMELENGTH = 32;

// Largest number of points a spline is made from; keeps the one allocation's size sane.
constexpr RwInt32 rpSPLINEMAXPOINTS = 1 << 20;

// The header engine objects start with.
struct RpSplineObjectHeader {
  RwUInt8 type;  // rpSPLINEOBJECTTYPE
  RwUInt8 subType;
  RwUInt8 flags;
  RwUInt8 privateFlags;
  void* parent;  // NULL: splines hang on no frame
};

// One allocation: this record, then pointCount control points (RpSplineGetControlPoints).
struct RpSpline {
  RpSplineObjectHeader object;
  RwInt32 pointCount;  // control points: the points made from + 2 (open) or + 3 (closed)
  RwInt32 type;        // RpSplineType
  void* attachment;    // NULL when created; freed with the spline when set
  RwV3d* userPoints;   // copy of the points the spline was made from, its own allocation
  RwChar name[rpSPLINENAMELENGTH];
};

inline RwV3d* RpSplineGetControlPoints(RpSpline* pSpline) {
  return reinterpret_cast<RwV3d*>(reinterpret_cast<RwUInt8*>(pSpline) + sizeof(RpSpline));
}
inline const RwV3d* RpSplineGetControlPoints(const RpSpline* pSpline) {
  return reinterpret_cast<const RwV3d*>(reinterpret_cast<const RwUInt8*>(pSpline) + sizeof(RpSpline));
}
// The number of points the spline was made from (and so of userPoints).
inline RwInt32 RpSplineGetNumUserPoints(const RpSpline* pSpline) {
  return pSpline->pointCount - (pSpline->type == rpSPLINECLOSEDLOOP ? 3 : 2);
}

// Registers the plugin with the engine; call between RwEngineInit and RwEngineOpen. TRUE
// when registered.
RwBool RpSplinePluginAttach(void);

// A new spline through iNumPoints points (3 reals each) of type RpSplineType, or NULL with
// the error recorded: an unknown type, an open spline of fewer than 4 points, no points,
// no tables (engine not started) or no memory.
RpSpline* RpSplineCreate(RwInt32 iNumPoints, RwInt32 iType, const RwV3d* pPoints);

// Frees the point copy, the attachment and the spline. TRUE (also for NULL).
RwBool RpSplineDestroy(RpSpline* pSpline);

// Position (and, when pTangent is given, the unit tangent) at fValue along the spline with
// path type RpSplinePath. A negative parameter counts as its size; above 1 (or on a closed
// spline) only its fraction counts. Returns pPosition, or NULL for an unknown path type, a
// NULL argument or missing tables.
RwV3d* RpSplineFindPosition(const RpSpline* pSpline, RwInt32 iPath, RwReal fValue, RwV3d* pPosition,
                            RwV3d* pTangent);
