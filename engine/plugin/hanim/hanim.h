// hanim.h: hierarchical animation: skeletons of animation nodes attached to frames, and the
// standard key frames (one rotation and one translation per node and key time) that every
// skeletal animation of the game is stored and played in.
//
// An RpHAnimHierarchy is an ordered, depth-first list of nodes hung on a frame. It owns an
// interpolator of the animation toolkit that plays key-frame animations on those nodes, and
// RpHAnimHierarchyUpdateMatrices turns the interpolated key frames into one matrix per node
// (and, on request, into the node frames' matrices). Frames carry a node id so that a model
// file can say which frame is which bone; the frame that carries a hierarchy stores it in
// the model file through its extension chunk.
//
// State: the hierarchy free list, made at every engine start and destroyed at its stop, and
// the frame-extension offset. A hierarchy lives until RpHAnimHierarchyDestroy or until the
// frame named in its `frame` is destroyed. Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"
#include "engine/tool/anim/anim.h"
#include "engine/tool/quat/quat.h"

struct RwFrame;

// Engine plugin id: the registration, the frame extension and its sub-chunk.
constexpr RwUInt32 rwID_HANIMPLUGIN = 0x11E;

// ---------------------------------------------------------------------------------------
// Standard key frames (interpolation scheme 1)
// ---------------------------------------------------------------------------------------
constexpr RwInt32 rpHANIMSTDKEYFRAMETYPEID = 1;
// Bytes of one standard key frame in a stream; `prev` is stored as a byte offset from the
// start of the key-frame array in these units.
constexpr RwInt32 rpHANIMSTDKEYFRAMESTREAMSIZE = 36;

// A stored key frame. It begins with the toolkit's key-frame header (`prev`, `time`); the
// rotation starts where the toolkit puts a scheme's data, after the whole header, so that
// the same bytes sit at the same place in an interpolated frame.
struct RpHAnimStdKeyFrame {
  RpHAnimStdKeyFrame* prev;  // the same node's previous key frame, NULL for its first
  RwReal time;               // seconds from the animation's start
  alignas(alignof(RtAnimKeyFrameHeader)) RtQuat rotation;  // x, y, z, w
  RwV3d translation;
};
static_assert(offsetof(RpHAnimStdKeyFrame, prev) == offsetof(RtAnimKeyFrameHeader, pPrevFrame), "key-frame header");
static_assert(offsetof(RpHAnimStdKeyFrame, time) == offsetof(RtAnimKeyFrameHeader, fTime), "key-frame header");
static_assert(offsetof(RpHAnimStdKeyFrame, rotation) == sizeof(RtAnimKeyFrameHeader), "scheme data after the header");

// The interpolator's per-node slot for standard key frames: the toolkit's pair of key frames,
// then the interpolated rotation and translation at the stored key frame's places.
struct RpHAnimInterpFrame {
  RpHAnimStdKeyFrame* keyFrame1;
  RpHAnimStdKeyFrame* keyFrame2;
  RtQuat rotation;
  RwV3d translation;
};
static_assert(offsetof(RpHAnimInterpFrame, rotation) == offsetof(RpHAnimStdKeyFrame, rotation), "same place");
static_assert(offsetof(RpHAnimInterpFrame, translation) == offsetof(RpHAnimStdKeyFrame, translation), "same place");
static_assert(sizeof(RpHAnimInterpFrame) <= sizeof(RpHAnimStdKeyFrame), "a slot holds an interpolated frame");

// The eight callbacks of the scheme. The outputs of blend, interpolate and add must differ
// from both inputs; blend and interpolate may negate b's rotation in place so that a and b
// lie on one side of the quaternion sphere.
// Matrix from an interpolated frame's rotation (used as stored) and translation; flags 3.
void RpHAnimKeyFrameApply(void* pMatrix, void* pInterpFrame);
void RpHAnimKeyFrameBlend(void* pOut, void* pIn1, void* pIn2, RwReal fAlpha);
void RpHAnimKeyFrameInterpolate(void* pOut, void* pIn1, void* pIn2, RwReal fTime);
// Out = a's rotation x b's rotation (a applied after b), translations added.
void RpHAnimKeyFrameAdd(void* pOut, void* pIn1, void* pIn2);
// Frame = reference's inverse rotation x frame's rotation, translation less the reference's.
void RpHAnimKeyFrameMulRecip(void* pFrame, void* pStart);
// Reads the animation's key frames (count and array set by the toolkit's reader). NULL,
// with a log line, on a short stream or a `prev` offset that names no earlier key frame.
RtAnimAnimation* RpHAnimKeyFrameStreamRead(RwStream* pStream, RtAnimAnimation* pAnimation);
RwBool RpHAnimKeyFrameStreamWrite(RtAnimAnimation* pAnimation, RwStream* pStream);
// 36 x the key-frame count.
RwInt32 RpHAnimKeyFrameStreamGetSize(RtAnimAnimation* pAnimation);

// The scheme as the plugin registers it with the toolkit at every engine start: type id 1,
// the in-memory key-frame size, then the eight callbacks in the toolkit's slot order.
extern const RtAnimInterpolatorInfo RpHAnimStdKeyFrameScheme;

// ---------------------------------------------------------------------------------------
// Hierarchies
// ---------------------------------------------------------------------------------------
enum RpHAnimHierarchyFlag {
  rpHANIMSHARESPARENT = 0x0001,    // the node and matrix arrays are `parent`'s
  rpHANIMNOMATRICES = 0x0002,      // no matrix array: results go only to the node frames
  rpHANIMWRITEMODELLING = 0x1000,  // each node frame's modelling matrix = its local matrix
  rpHANIMWRITEWORLD = 0x2000,      // each node frame's world matrix = its node's world matrix
  rpHANIMLOCALMATRICES = 0x4000,   // the array is relative to the parent of the hierarchy's frame
};

// Node flags: where the next node of the depth-first list hangs (only the low two bits count).
enum RpHAnimNodeFlag {
  rpHANIMNODEPOP = 0x1,   // from the matrix taken off the stack
  rpHANIMNODEPUSH = 0x2,  // from this node, the current parent saved on the stack first
};
constexpr RwInt32 rpHANIMNODEFLAGMASK = 0x3;
// Entries of the update's matrix stack: pushes may nest this deep and no deeper.
constexpr RwInt32 rpHANIMSTACKDEPTH = 31;

// Version word of the frame extension's sub-chunk; the reader takes no other.
constexpr RwInt32 rpHANIMSTREAMCURRENTVERSION = 0x100;
// Hierarchy free list: records per block, blocks made at once.
constexpr RwInt32 rpHANIMFREELISTBLOCKSIZE = 128;
constexpr RwInt32 rpHANIMFREELISTPREALLOC = 1;

struct RpHAnimNodeInfo {
  RwInt32 id;      // the node id frames and animations use
  RwInt32 index;   // the node's position
  RwInt32 flags;   // RpHAnimNodeFlag
  RwFrame* frame;  // the frame this node drives, or NULL
};

struct RpHAnimHierarchy {
  RwInt32 flags;                     // RpHAnimHierarchyFlag
  RwInt32 nodeCount;
  RwMatrix* matrices;                // nodeCount matrices on a 16-byte boundary, or NULL
  void* matrixBlock;                 // the allocation holding them
  RpHAnimNodeInfo* nodes;            // nodeCount records
  RwFrame* frame;                    // the frame the hierarchy is attached to, or NULL
  RpHAnimHierarchy* parent;          // whose arrays are used: the hierarchy itself here
  RwInt32 parentMatrixIndex;         // with rpHANIMSHARESPARENT: parent's matrix node 0 hangs from, -1 none
  RtAnimInterpolator* interpolator;  // nodeCount nodes; NULL for a hierarchy of no nodes
};

// Added to every frame.
struct RpHAnimFrameExtension {
  RwInt32 nodeId;               // -1 until set
  RpHAnimHierarchy* hierarchy;  // NULL until set
};

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpHAnimPluginAttach(void);

// A new hierarchy of iNumNodes nodes (id and flags from the arrays when given, else 0; index
// = position), its matrix array unless rpHANIMNOMATRICES, and an interpolator for key frames
// up to iMaxKeyFrameSize bytes. NULL when memory runs out or pushes nest deeper than
// rpHANIMSTACKDEPTH (E_RW_BADPARAM, with a log line). A hierarchy made here owns its arrays:
// rpHANIMSHARESPARENT is not kept.
RpHAnimHierarchy* RpHAnimHierarchyCreate(RwInt32 iNumNodes, const RwUInt32* puNodeFlags, const RwInt32* piNodeIDs,
                                         RwInt32 iFlags, RwInt32 iMaxKeyFrameSize);
// A new hierarchy with the source's nodes (id, index and flags; no frames).
RpHAnimHierarchy* RpHAnimHierarchyCreateFromHierarchy(RpHAnimHierarchy* pSource, RwInt32 iFlags,
                                                      RwInt32 iMaxKeyFrameSize);
// Frees the hierarchy (its arrays too, unless it shares its parent's); the frame that carried
// it carries none. NULL.
RpHAnimHierarchy* RpHAnimHierarchyDestroy(RpHAnimHierarchy* pHierarchy);
// One matrix per node, as the last update left them.
inline RwMatrix* RpHAnimHierarchyGetMatrixArray(RpHAnimHierarchy* pHierarchy) {
  return pHierarchy != nullptr ? pHierarchy->matrices : nullptr;
}
// Every node's matrix from the interpolated key frames: node i's local matrix times the
// matrix of the node it hangs from (the first from the world matrix of the parent of the
// hierarchy's frame, read without synchronising that tree). Results go to the matrix array
// (world matrices, or relative to that parent with rpHANIMLOCALMATRICES) and, as the write
// flags ask, to the node frames; with rpHANIMNOMATRICES only to the frames. Written world
// matrices are kept by the next synchronisation. TRUE.
RwBool RpHAnimHierarchyUpdateMatrices(RpHAnimHierarchy* pHierarchy);
// The matrices of nodes 0 to iNodes - 1 only, the same as the whole update gives them (a
// node's parents come before it in the list); the others keep what they held. A hierarchy
// that writes node frames, or iNodes of the whole list, gets the whole update.
RwBool RpHAnimHierarchyUpdateLeadingMatrices(RpHAnimHierarchy* pHierarchy, RwInt32 iNodes);
// The same from *pStart as the world matrix above the hierarchy (as
// RpHAnimHierarchyGetParentMatrix gives it now), for a caller that has just read it; nodes
// before iFirst are taken as they stand, for a caller that knows they hold what this update
// would give them. A hierarchy whose update starts from anything else (see
// RpHAnimHierarchyGetParentMatrix) gets RpHAnimHierarchyUpdateLeadingMatrices.
RwBool RpHAnimHierarchyUpdateLeadingMatricesFrom(RpHAnimHierarchy* pHierarchy, RwInt32 iFirst, RwInt32 iNodes,
                                                 const RwMatrix* pStart);
// The rest of the list, nodes iFirst onwards, when nodes 0 to iFirst - 1 hold what the
// leading update gave them: the same matrices the whole update gives, with *pStart as the
// world matrix above the hierarchy (as RpHAnimHierarchyGetParentMatrix gave it then). A
// hierarchy that writes node frames or holds local matrices gets the whole update.
RwBool RpHAnimHierarchyUpdateTrailingMatrices(RpHAnimHierarchy* pHierarchy, RwInt32 iFirst, const RwMatrix* pStart);
// The world matrix the matrix update starts from: the parent of the hierarchy's frame, as
// the update reads it now (identity without one). FALSE when the update would start from
// anything else (local matrices, a shared parent's array).
RwBool RpHAnimHierarchyGetParentMatrix(RpHAnimHierarchy* pHierarchy, RwMatrix* pOut);

// The frame carries the hierarchy (NULL: none); the one it carried before keeps living,
// attached to no frame. A hierarchy is carried by one frame at a time. TRUE.
RwBool RpHAnimFrameSetHierarchy(RwFrame* pFrame, RpHAnimHierarchy* pHierarchy);
// The frame's extension: the plugin's room in every frame starts iOffset bytes in, and the
// record sits on its own alignment inside it.
inline RpHAnimFrameExtension* RpHAnimFrameExtensionAt(void* pFrame, RwInt32 iOffset) {
  const uintptr_t uAddress = reinterpret_cast<uintptr_t>(pFrame) + static_cast<uintptr_t>(iOffset);
  const uintptr_t uAlign = alignof(RpHAnimFrameExtension);
  return reinterpret_cast<RpHAnimFrameExtension*>((uAddress + uAlign - 1) & ~(uAlign - 1));
}
// Where the plugin's room starts in a frame, set as the plugin attaches (-1 before).
extern RwInt32 g_iRpHAnimFrameExtensionOffset;
// Inline: every player's skeleton is found through his frame several times a frame.
inline RpHAnimHierarchy* RpHAnimFrameGetHierarchy(RwFrame* pFrame) {
  return RpHAnimFrameExtensionAt(pFrame, g_iRpHAnimFrameExtensionOffset)->hierarchy;
}
RwBool RpHAnimFrameSetID(RwFrame* pFrame, RwInt32 iID);
// -1 for a frame never given one.
RwInt32 RpHAnimFrameGetID(RwFrame* pFrame);
// Position of the first node with that id, or -1.
RwInt32 RpHAnimIDGetIndex(RpHAnimHierarchy* pHierarchy, RwInt32 iID);
