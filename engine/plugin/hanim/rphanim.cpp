// Hierarchies: skeletons of animation nodes on frames, their matrix update, the frame
// extension that carries them and its sub-chunk in model files.
//
// The update walks the depth-first node list once with a small stack of parent matrices;
// it allocates nothing, and for the standard key frames it builds each local matrix in line
// rather than through the interpolator's apply callback.

#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/hanim/hanim_local.h"
#include "engine/src/rwcore.h"

RwInt32 g_iRpHAnimFrameExtensionOffset = -1;

namespace {

// Bytes of the sub-chunk without a hierarchy (version, node id, node count), the two words a
// hierarchy adds (flags, key-frame size) and each node's three words.
constexpr RwInt32 kChunkBaseBytes = 12;
constexpr RwInt32 kChunkHierarchyBytes = 8;
constexpr RwInt32 kChunkNodeBytes = 12;

// Key-frame sizes in model files are those of the 32-bit layout, whose key-frame header (a
// 4-byte predecessor pointer and the time) is 8 bytes; here the header is wider. The
// standard key frame's 36 bytes also gain the padding that puts its rotation after the
// header, so it is mapped by name; any other size gains the header's growth.
constexpr RwInt32 kStreamKeyFrameHeaderBytes = 8;
constexpr RwInt32 kKeyFrameHeaderGrowth =
    static_cast<RwInt32>(sizeof(RtAnimKeyFrameHeader)) - kStreamKeyFrameHeaderBytes;
// Largest key-frame size a model file may ask an interpolator for (far above any scheme's).
constexpr RwInt32 kMaxStreamKeyFrameSize = 1024;

constexpr RwInt32 kIdentityFlags = rwMATRIXINTERNALIDENTITY | rwMATRIXTYPEORTHONORMAL;

struct HAnimModule {
  RwFreeList* pHierarchyFreeList;
};

HAnimModule s_sHAnim = {nullptr};

// The extension's place in a frame: the registry packs extensions at 4-byte steps, so the
// record is put on its own alignment inside the room registered for it.
constexpr RwInt32 kExtensionRoom =
    static_cast<RwInt32>(sizeof(RpHAnimFrameExtension) + alignof(RpHAnimFrameExtension) - 4);

RpHAnimFrameExtension* ExtensionAt(void* pFrame, RwInt32 iOffset) { return RpHAnimFrameExtensionAt(pFrame, iOffset); }
RpHAnimFrameExtension* Extension(RwFrame* pFrame) { return ExtensionAt(pFrame, g_iRpHAnimFrameExtensionOffset); }

RwInt32 KeyFrameSizeFromStream(RwInt32 iStreamSize) {
  if (iStreamSize == rpHANIMSTDKEYFRAMESTREAMSIZE) {
    return static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame));
  }
  return iStreamSize + kKeyFrameHeaderGrowth;
}

// Interpolated frames follow each other at the key-frame size and each begins with
// pointers: the size is rounded up to keep every one of them aligned.
RwInt32 AlignedKeyFrameSize(RwInt32 iSize) {
  constexpr RwInt32 kAlign = static_cast<RwInt32>(alignof(RtAnimKeyFrameHeader));
  return iSize > 0 ? (iSize + kAlign - 1) / kAlign * kAlign : iSize;
}

RwInt32 KeyFrameSizeToStream(RwInt32 iSize) {
  if (iSize == static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame))) {
    return rpHANIMSTDKEYFRAMESTREAMSIZE;
  }
  return iSize - kKeyFrameHeaderGrowth;
}

RwInt32 MaxKeyFrameSize(const RpHAnimHierarchy* pHierarchy) {
  return pHierarchy->interpolator != nullptr ? pHierarchy->interpolator->iMaxKeyFrameSize
                                             : static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame));
}

// The deepest the pushes of the node list nest (a pop on an empty stack is ignored, as the
// update ignores it).
RwInt32 PushDepth(const RpHAnimNodeInfo* pNodes, RwInt32 iNumNodes) {
  RwInt32 iDepth = 0;
  RwInt32 iDeepest = 0;
  for (RwInt32 i = 0; i < iNumNodes; ++i) {
    const RwInt32 iBits = pNodes[i].flags & rpHANIMNODEFLAGMASK;
    if (iBits == rpHANIMNODEPUSH) {
      ++iDepth;
      iDeepest = iDepth > iDeepest ? iDepth : iDeepest;
    } else if (iBits == rpHANIMNODEPOP && iDepth > 0) {
      --iDepth;
    }
  }
  return iDeepest;
}

// Frees what a hierarchy owns and its record; the frame that carried it is not touched.
void ReleaseHierarchy(RpHAnimHierarchy* pHierarchy) {
  if ((pHierarchy->flags & rpHANIMSHARESPARENT) == 0) {
    if (pHierarchy->matrixBlock != nullptr) {
      RwFree(pHierarchy->matrixBlock);
    }
    if (pHierarchy->nodes != nullptr) {
      RwFree(pHierarchy->nodes);
    }
  }
  pHierarchy->matrixBlock = nullptr;
  pHierarchy->matrices = nullptr;
  pHierarchy->nodes = nullptr;
  if (pHierarchy->interpolator != nullptr) {
    RtAnimInterpolatorDestroy(pHierarchy->interpolator);
    pHierarchy->interpolator = nullptr;
  }
  RwFreeListFree(s_sHAnim.pHierarchyFreeList, pHierarchy);
}

enum class MakeResult { kMade, kNoRecord, kNoMemory };

// A hierarchy of zeroed nodes (index = position), its matrix block and interpolator; NULL
// with the reason when the free list or the memory interface refuses.
RpHAnimHierarchy* MakeHierarchy(RwInt32 iNumNodes, RwInt32 iFlags, RwInt32 iMaxKeyFrameSize, MakeResult* peResult) {
  RpHAnimHierarchy* pHierarchy = static_cast<RpHAnimHierarchy*>(RwFreeListAlloc(s_sHAnim.pHierarchyFreeList));
  if (pHierarchy == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RpHAnimHierarchy)));
    *peResult = MakeResult::kNoRecord;
    return nullptr;
  }
  std::memset(pHierarchy, 0, sizeof(*pHierarchy));
  // A hierarchy made here owns its arrays; shared ones would never be freed.
  pHierarchy->flags = iFlags & ~rpHANIMSHARESPARENT;
  pHierarchy->nodeCount = iNumNodes;
  pHierarchy->parent = pHierarchy;
  *peResult = MakeResult::kNoMemory;
  // The toolkit makes no interpolator for no nodes; such a hierarchy has nothing to play.
  if (iNumNodes > 0) {
    pHierarchy->interpolator = RtAnimInterpolatorCreate(iNumNodes, AlignedKeyFrameSize(iMaxKeyFrameSize));
    if (pHierarchy->interpolator == nullptr) {
      ReleaseHierarchy(pHierarchy);
      return nullptr;
    }
  }
  if ((pHierarchy->flags & rpHANIMNOMATRICES) == 0) {
    const size_t uBytes = static_cast<size_t>(iNumNodes) * sizeof(RwMatrix) + 15;
    pHierarchy->matrixBlock = RwMalloc(uBytes);
    if (pHierarchy->matrixBlock == nullptr) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes));
      ReleaseHierarchy(pHierarchy);
      return nullptr;
    }
    const uintptr_t uStart = (reinterpret_cast<uintptr_t>(pHierarchy->matrixBlock) + 15) & ~static_cast<uintptr_t>(15);
    pHierarchy->matrices = reinterpret_cast<RwMatrix*>(uStart);
  }
  const size_t uNodeBytes = static_cast<size_t>(iNumNodes) * sizeof(RpHAnimNodeInfo);
  pHierarchy->nodes = static_cast<RpHAnimNodeInfo*>(RwMalloc(uNodeBytes > 0 ? uNodeBytes : 1));
  if (pHierarchy->nodes == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uNodeBytes));
    ReleaseHierarchy(pHierarchy);
    return nullptr;
  }
  std::memset(pHierarchy->nodes, 0, uNodeBytes);
  for (RwInt32 i = 0; i < iNumNodes; ++i) {
    pHierarchy->nodes[i].index = i;
  }
  *peResult = MakeResult::kMade;
  return pHierarchy;
}

// ---------------------------------------------------------------------------------------
// The matrix update

// The world matrix of the parent of the hierarchy's frame, without synchronising its tree:
// while the tree waits, the product of the modelling matrices up to the root.
void ParentWorldMatrix(RwFrame* pFrame, RwMatrix* pOut) {
  RwFrame* pParent = pFrame != nullptr ? RwFrameGetParent(pFrame) : nullptr;
  if (pParent == nullptr) {
    RwMatrixSetIdentity(pOut);
    pOut->flags = kIdentityFlags;
    return;
  }
  if (!RwFrameDirty(pParent)) {
    *pOut = *RwFrameGetLTM(pParent);
    return;
  }
  *pOut = pParent->sModelling;
  for (RwFrame* pUp = RwFrameGetParent(pParent); pUp != nullptr; pUp = RwFrameGetParent(pUp)) {
    RwMatrix sProduct;
    RwMatrixMultiply(&sProduct, pOut, &pUp->sModelling);
    *pOut = sProduct;
  }
}

// Node i's local matrix from its interpolated key frame.
void LocalMatrix(RtAnimInterpolator* pInterp, RwInt32 i, RwMatrix* pOut) {
  void* pFrame = RtAnimInterpolatorGetInterpFrame(pInterp, i);
  if (pInterp->pfnApply == RpHAnimKeyFrameApply) {
    // Callbacks taken by type on an interpolator made for smaller key frames: its slots do
    // not hold a standard key frame.
    if (pInterp->iCurrentKeyFrameSize < static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame))) {
      RwMatrixSetIdentity(pOut);
      return;
    }
    const RpHAnimInterpFrame* pKey = static_cast<const RpHAnimInterpFrame*>(pFrame);
    HAnimMatrixFromKey(pOut, &pKey->rotation, &pKey->translation);
  } else if (pInterp->pfnApply != nullptr) {
    pInterp->pfnApply(pOut, pFrame);
  } else {
    // No scheme yet (no animation has been set): the node rests where its parent is.
    RwMatrixSetIdentity(pOut);
  }
}

// How the update makes a node's matrix from its parent's: for the standard key frames under
// the portable multiply, in one step from the key frame (HAnimNodeMatrixFromKey), otherwise
// the local matrix and RwMatrixMultiply. Both give the same bits.
struct NodeProduct {
  RtAnimInterpolator* pInterp;
  bool bFromKey;
  bool bIdentityCopy;
};

NodeProduct NodeProductFor(RtAnimInterpolator* pInterp) {
  RwBool bIdentityCopy = FALSE;
  const bool bPortable = RwMatrixMultiplyIsPortable(&bIdentityCopy) != FALSE;
  const bool bStdKeys = pInterp->pfnApply == RpHAnimKeyFrameApply &&
                        pInterp->iCurrentKeyFrameSize >= static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame));
  return NodeProduct{pInterp, bPortable && bStdKeys, bIdentityCopy != FALSE};
}

// Node i's matrix: its local matrix times the parent's (which may be the node's own slot
// where a hierarchy shares its parent's array).
void NodeMatrix(const NodeProduct& s, RwInt32 i, const RwMatrix* pParent, RwMatrix* pOut) {
  if (s.bFromKey && pOut != pParent) {
    const RpHAnimInterpFrame* pKey =
        static_cast<const RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(s.pInterp, i));
    HAnimNodeMatrixFromKey(pOut, &pKey->rotation, &pKey->translation, pParent, s.bIdentityCopy);
    return;
  }
  RwMatrix sLocal;
  LocalMatrix(s.pInterp, i, &sLocal);
  RwMatrixMultiply(pOut, &sLocal, pParent);
}

// The node frame's world matrix is written here and kept: the next synchronisation only
// notifies its objects.
void WriteWorld(RwFrame* pFrame, const RwMatrix* pWorld) {
  pFrame->sLTM = *pWorld;
  pFrame->sObject.uPrivateFlags &= static_cast<RwUInt8>(~rwFRAMEPRIVATESUBTREESYNCLTM);
  pFrame->sObject.uPrivateFlags |= rwFRAMEPRIVATESUBTREESYNCOBJ;
}

// Writes one node's results into its frame as the hierarchy's flags ask.
void WriteNodeFrame(RwFrame* pFrame, RwInt32 iFlags, const RwMatrix* pLocal, const RwMatrix* pWorld) {
  if (pFrame == nullptr) {
    return;
  }
  if (iFlags & rpHANIMWRITEMODELLING) {
    pFrame->sModelling = *pLocal;
    if (iFlags & rpHANIMWRITEWORLD) {
      WriteWorld(pFrame, pWorld);
    } else {
      RwFrameUpdateObjects(pFrame);
    }
  } else if (iFlags & rpHANIMWRITEWORLD) {
    WriteWorld(pFrame, pWorld);
  }
}

// Lists the root of the hierarchy's frame for the object pass of the next synchronisation,
// unless it waits already.
void QueueForObjectSync(RwFrame* pFrame) {
  if (pFrame == nullptr) {
    return;
  }
  RwFrame* pRoot = RwFrameGetRoot(pFrame);
  constexpr RwUInt8 kWaiting = rwFRAMEPRIVATEHIERARCHYSYNCLTM | rwFRAMEPRIVATEHIERARCHYSYNCOBJ;
  if ((pRoot->sObject.uPrivateFlags & kWaiting) == 0) {
    RwLinkListAddLLLink(&RwEngineInstance->sDirtyFrameList, &pRoot->sInDirtyListLink);
    pRoot->sObject.uPrivateFlags |= rwFRAMEPRIVATEHIERARCHYSYNCOBJ;
  }
}

// The parent of the next node by this node's low two flag bits: a push saves the current
// parent (deeper nesting was refused when the hierarchy was made; flags changed since then
// hang the node from here without saving anything), a pop on an empty stack is ignored.
template <typename Parent>
void StepParent(RwInt32 iNodeFlags, Parent* aStack, RwInt32* piTop, Parent* pParent, const Parent& sNode) {
  switch (iNodeFlags & rpHANIMNODEFLAGMASK) {
    case rpHANIMNODEPUSH:
      if (*piTop < rpHANIMSTACKDEPTH) {
        aStack[(*piTop)++] = *pParent;
      }
      *pParent = sNode;
      break;
    case rpHANIMNODEPOP:
      if (*piTop > 0) {
        *pParent = aStack[--*piTop];
      }
      break;
    case rpHANIMNODEPUSH | rpHANIMNODEPOP:
      break;
    default:
      *pParent = sNode;
      break;
  }
}

// Frames only: each node's world matrix goes to its frame. The stack holds copies.
void UpdateFramesOnly(RpHAnimHierarchy* pHierarchy) {
  RwMatrix asStack[rpHANIMSTACKDEPTH];
  RwInt32 iTop = 0;
  RwMatrix sParent;
  ParentWorldMatrix(pHierarchy->frame, &sParent);
  for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
    RwMatrix sLocal;
    RwMatrix sWorld;
    LocalMatrix(pHierarchy->interpolator, i, &sLocal);
    RwMatrixMultiply(&sWorld, &sLocal, &sParent);
    WriteNodeFrame(pHierarchy->nodes[i].frame, pHierarchy->flags, &sLocal, &sWorld);
    StepParent(pHierarchy->nodes[i].flags, asStack, &iTop, &sParent, sWorld);
  }
}

// Matrix array: each node's matrix goes to the array (and its frame on request). The stack
// holds pointers into the array or to the start matrix.
void UpdateMatrixArray(RpHAnimHierarchy* pHierarchy, RwInt32 iNodes) {
  const RwInt32 iFlags = pHierarchy->flags;
  const bool bLocal = (iFlags & rpHANIMLOCALMATRICES) != 0;
  const bool bWorld = (iFlags & rpHANIMWRITEWORLD) != 0;
  RwMatrix sStart;
  RwMatrix sBase;
  RwMatrixSetIdentity(&sBase);
  const RwMatrix* pParent = &sStart;
  const RpHAnimHierarchy* pShared = pHierarchy->parent;
  if ((iFlags & rpHANIMSHARESPARENT) != 0 && pHierarchy->parentMatrixIndex != -1 && pShared != nullptr &&
      pShared->matrices != nullptr && pHierarchy->parentMatrixIndex >= 0 &&
      pHierarchy->parentMatrixIndex < pShared->nodeCount) {
    pParent = &pShared->matrices[pHierarchy->parentMatrixIndex];
    if (bWorld && bLocal) {
      ParentWorldMatrix(pShared->frame, &sBase);
    }
  } else if (bLocal) {
    RwMatrixSetIdentity(&sStart);
    if (bWorld) {
      ParentWorldMatrix(pHierarchy->frame, &sBase);
    }
  } else {
    ParentWorldMatrix(pHierarchy->frame, &sStart);
    sBase = sStart;
  }
  const RwMatrix* apStack[rpHANIMSTACKDEPTH];
  RwInt32 iTop = 0;
  // Frames written their modelling matrix need the local matrix itself.
  const NodeProduct sProduct = NodeProductFor(pHierarchy->interpolator);
  const bool bNoModelling = (iFlags & rpHANIMWRITEMODELLING) == 0;
  for (RwInt32 i = 0; i < iNodes; ++i) {
    RwMatrix* pNode = &pHierarchy->matrices[i];
    RwFrame* pFrame = pHierarchy->nodes[i].frame;
    RwMatrix sLocal;
    if (bNoModelling) {
      NodeMatrix(sProduct, i, pParent, pNode);
    } else {
      LocalMatrix(pHierarchy->interpolator, i, &sLocal);
      RwMatrixMultiply(pNode, &sLocal, pParent);
    }
    if (pFrame != nullptr) {
      RwMatrix sWorld = *pNode;
      if (bLocal && bWorld) {
        RwMatrixMultiply(&sWorld, pNode, &sBase);
      }
      WriteNodeFrame(pFrame, iFlags, &sLocal, &sWorld);
    }
    StepParent<const RwMatrix*>(pHierarchy->nodes[i].flags, apStack, &iTop, &pParent, pNode);
  }
}

// ---------------------------------------------------------------------------------------
// Engine start and stop, frame extension

void* HAnimOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  s_sHAnim.pHierarchyFreeList =
      RwFreeListCreateAndPreallocateSpace(static_cast<RwInt32>(sizeof(RpHAnimHierarchy)), rpHANIMFREELISTBLOCKSIZE, 4,
                                          rpHANIMFREELISTPREALLOC, nullptr);
  if (s_sHAnim.pHierarchyFreeList == nullptr) {
    return nullptr;
  }
  if (!RtAnimRegisterInterpolationScheme(&RpHAnimStdKeyFrameScheme)) {
    RwOsLogError("RpHAnimPluginAttach: the standard key frames could not be registered");
  }
  return pInstance;
}

void* HAnimClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  if (s_sHAnim.pHierarchyFreeList != nullptr) {
    RwFreeListDestroy(s_sHAnim.pHierarchyFreeList);
    s_sHAnim.pHierarchyFreeList = nullptr;
  }
  return pInstance;
}

void* FrameExtensionConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RpHAnimFrameExtension* pExtension = ExtensionAt(pObject, iOffset);
  pExtension->nodeId = -1;
  pExtension->hierarchy = nullptr;
  return pObject;
}

void* FrameExtensionDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RpHAnimFrameExtension* pExtension = ExtensionAt(pObject, iOffset);
  RpHAnimHierarchy* pHierarchy = pExtension->hierarchy;
  if (pHierarchy != nullptr) {
    for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
      pHierarchy->nodes[i].frame = nullptr;
    }
    if (pHierarchy->frame == pObject) {
      RpHAnimHierarchyDestroy(pHierarchy);
    }
  }
  pExtension->hierarchy = nullptr;
  pExtension->nodeId = -1;
  return pObject;
}

void* FrameExtensionCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  RpHAnimFrameExtension* pTo = ExtensionAt(pDst, iOffset);
  const RpHAnimFrameExtension* pFrom = ExtensionAt(const_cast<void*>(pSrc), iOffset);
  pTo->nodeId = pFrom->nodeId;
  const RpHAnimHierarchy* pSource = pFrom->hierarchy;
  if (pSource == nullptr || (pSource->flags & rpHANIMSHARESPARENT) != 0) {
    return pDst;
  }
  RpHAnimHierarchy* pCopy =
      RpHAnimHierarchyCreate(pSource->nodeCount, nullptr, nullptr, pSource->flags, MaxKeyFrameSize(pSource));
  if (pCopy == nullptr) {
    return pDst;
  }
  for (RwInt32 i = 0; i < pSource->nodeCount; ++i) {
    pCopy->nodes[i].id = pSource->nodes[i].id;
    pCopy->nodes[i].index = pSource->nodes[i].index;
    pCopy->nodes[i].flags = pSource->nodes[i].flags;
  }
  pTo->hierarchy = pCopy;
  pCopy->frame = static_cast<RwFrame*>(pDst);
  return pDst;
}

// Hierarchies that share their parent's arrays are not the frame's to store.
const RpHAnimHierarchy* StoredHierarchy(const RpHAnimFrameExtension* pExtension) {
  const RpHAnimHierarchy* pHierarchy = pExtension->hierarchy;
  return pHierarchy != nullptr && (pHierarchy->flags & rpHANIMSHARESPARENT) == 0 ? pHierarchy : nullptr;
}

RwInt32 FrameExtensionStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  const RpHAnimHierarchy* pHierarchy = StoredHierarchy(ExtensionAt(const_cast<void*>(pObject), iOffset));
  if (pHierarchy == nullptr || pHierarchy->nodeCount <= 0) {
    return kChunkBaseBytes;
  }
  return kChunkBaseBytes + kChunkHierarchyBytes + kChunkNodeBytes * pHierarchy->nodeCount;
}

RwStream* FrameExtensionStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                    RwInt32 iSize) {
  const RpHAnimFrameExtension* pExtension = ExtensionAt(const_cast<void*>(pObject), iOffset);
  const RpHAnimHierarchy* pHierarchy = StoredHierarchy(pExtension);
  const RwInt32 iNumNodes = pHierarchy != nullptr && pHierarchy->nodeCount > 0 ? pHierarchy->nodeCount : 0;
  const RwInt32 aiHead[3] = {rpHANIMSTREAMCURRENTVERSION, pExtension->nodeId, iNumNodes};
  if (RwStreamWriteInt32(pStream, aiHead, sizeof(aiHead)) == nullptr) {
    return nullptr;
  }
  if (iNumNodes == 0) {
    return pStream;
  }
  const RwInt32 aiHierarchy[2] = {pHierarchy->flags, KeyFrameSizeToStream(MaxKeyFrameSize(pHierarchy))};
  if (RwStreamWriteInt32(pStream, aiHierarchy, sizeof(aiHierarchy)) == nullptr) {
    return nullptr;
  }
  for (RwInt32 i = 0; i < iNumNodes; ++i) {
    const RpHAnimNodeInfo* pNode = &pHierarchy->nodes[i];
    const RwInt32 aiNode[3] = {pNode->id, pNode->index, pNode->flags};
    if (RwStreamWriteInt32(pStream, aiNode, sizeof(aiNode)) == nullptr) {
      return nullptr;
    }
  }
  return pStream;
}

// Skips what the sub-chunk holds past the part read, so the next sub-chunk is found.
RwStream* SkipRest(RwStream* pStream, RwInt32 iLength, RwInt32 iRead) {
  if (iLength > iRead && RwStreamSkip(pStream, static_cast<RwUInt32>(iLength - iRead)) == nullptr) {
    RwOsLogError("RpHAnimFrameStreamRead: the stream ends inside the sub-chunk");
    return nullptr;
  }
  return pStream;
}

RwStream* FrameExtensionStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RpHAnimFrameExtension* pExtension = ExtensionAt(pObject, iOffset);
  RwInt32 aiHead[3] = {0, 0, 0};  // version, node id, node count
  if (iLength < kChunkBaseBytes || RwStreamReadInt32(pStream, &aiHead[0], sizeof(RwInt32)) == nullptr) {
    RwOsLogError("RpHAnimFrameStreamRead: a sub-chunk of %d bytes holds no version", iLength);
    return nullptr;
  }
  if (aiHead[0] != rpHANIMSTREAMCURRENTVERSION) {
    RwOsLogError("RpHAnimFrameStreamRead: version 0x%X is not read", static_cast<unsigned>(aiHead[0]));
    return nullptr;
  }
  if (RwStreamReadInt32(pStream, &aiHead[1], 2 * sizeof(RwInt32)) == nullptr) {
    RwOsLogError("RpHAnimFrameStreamRead: the stream ends in the sub-chunk's head");
    return nullptr;
  }
  pExtension->nodeId = aiHead[1];
  const RwInt32 iNumNodes = aiHead[2];
  if (iNumNodes <= 0) {
    return SkipRest(pStream, iLength, kChunkBaseBytes);
  }
  const int64_t iNeeded = kChunkBaseBytes + kChunkHierarchyBytes + int64_t{kChunkNodeBytes} * iNumNodes;
  RwUInt32 uLeft = 0;
  if (iNeeded > iLength ||
      (RwStreamBytesLeft(pStream, &uLeft) && iNeeded - kChunkBaseBytes > static_cast<int64_t>(uLeft))) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RpHAnimFrameStreamRead: %d nodes do not fit a sub-chunk of %d bytes", iNumNodes, iLength);
    return nullptr;
  }
  if (pExtension->hierarchy != nullptr) {
    RwOsLogError("RpHAnimFrameStreamRead: the frame carries a hierarchy already");
    return nullptr;
  }
  RwInt32 aiHierarchy[2] = {0, 0};  // flags, key-frame size
  if (RwStreamReadInt32(pStream, aiHierarchy, sizeof(aiHierarchy)) == nullptr) {
    RwOsLogError("RpHAnimFrameStreamRead: the stream ends in the hierarchy's head");
    return nullptr;
  }
  if (aiHierarchy[1] < kStreamKeyFrameHeaderBytes || aiHierarchy[1] > kMaxStreamKeyFrameSize) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RpHAnimFrameStreamRead: key frames of %d bytes cannot be played", aiHierarchy[1]);
    return nullptr;
  }
  MakeResult eResult = MakeResult::kMade;
  RpHAnimHierarchy* pHierarchy =
      MakeHierarchy(iNumNodes, aiHierarchy[0], KeyFrameSizeFromStream(aiHierarchy[1]), &eResult);
  if (pHierarchy == nullptr) {
    // No room for a hierarchy: the frame goes without one and the model is still read.
    RwOsLogError("RpHAnimFrameStreamRead: no memory for a hierarchy of %d nodes", iNumNodes);
    return SkipRest(pStream, iLength, kChunkBaseBytes + kChunkHierarchyBytes);
  }
  for (RwInt32 i = 0; i < iNumNodes; ++i) {
    RwInt32 aiNode[3];
    if (RwStreamReadInt32(pStream, aiNode, sizeof(aiNode)) == nullptr) {
      RwOsLogError("RpHAnimFrameStreamRead: the stream ends in node %d of %d", i, iNumNodes);
      ReleaseHierarchy(pHierarchy);
      return nullptr;
    }
    pHierarchy->nodes[i].id = aiNode[0];
    pHierarchy->nodes[i].index = aiNode[1];
    pHierarchy->nodes[i].flags = aiNode[2];
  }
  if (PushDepth(pHierarchy->nodes, iNumNodes) > rpHANIMSTACKDEPTH) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RpHAnimFrameStreamRead: the nodes' pushes nest deeper than %d", rpHANIMSTACKDEPTH);
    ReleaseHierarchy(pHierarchy);
    return nullptr;
  }
  pHierarchy->frame = static_cast<RwFrame*>(pObject);
  pExtension->hierarchy = pHierarchy;
  return SkipRest(pStream, iLength, static_cast<RwInt32>(iNeeded));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Plugin

RwBool RpHAnimPluginAttach(void) {
  if (RwEngineRegisterPlugin(0, rwID_HANIMPLUGIN, HAnimOpen, HAnimClose) < 0) {
    return FALSE;
  }
  g_iRpHAnimFrameExtensionOffset = RwFrameRegisterPlugin(kExtensionRoom, rwID_HANIMPLUGIN, FrameExtensionConstruct,
                                                         FrameExtensionDestruct, FrameExtensionCopy);
  if (g_iRpHAnimFrameExtensionOffset < 0) {
    return FALSE;
  }
  return RwFrameRegisterPluginStream(rwID_HANIMPLUGIN, FrameExtensionStreamRead, FrameExtensionStreamWrite,
                                     FrameExtensionStreamGetSize) >= 0;
}

// ---------------------------------------------------------------------------------------
// Hierarchies

RpHAnimHierarchy* RpHAnimHierarchyCreate(RwInt32 iNumNodes, const RwUInt32* puNodeFlags, const RwInt32* piNodeIDs,
                                         RwInt32 iFlags, RwInt32 iMaxKeyFrameSize) {
  if (iNumNodes < 0) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM));
    return nullptr;
  }
  MakeResult eResult = MakeResult::kMade;
  RpHAnimHierarchy* pHierarchy = MakeHierarchy(iNumNodes, iFlags, iMaxKeyFrameSize, &eResult);
  if (pHierarchy == nullptr) {
    return nullptr;
  }
  for (RwInt32 i = 0; i < iNumNodes; ++i) {
    if (piNodeIDs != nullptr) {
      pHierarchy->nodes[i].id = piNodeIDs[i];
    }
    if (puNodeFlags != nullptr) {
      pHierarchy->nodes[i].flags = static_cast<RwInt32>(puNodeFlags[i]);
    }
  }
  if (PushDepth(pHierarchy->nodes, iNumNodes) > rpHANIMSTACKDEPTH) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM));
    RwOsLogError("RpHAnimHierarchyCreate: the nodes' pushes nest deeper than %d", rpHANIMSTACKDEPTH);
    ReleaseHierarchy(pHierarchy);
    return nullptr;
  }
  return pHierarchy;
}

RpHAnimHierarchy* RpHAnimHierarchyCreateFromHierarchy(RpHAnimHierarchy* pSource, RwInt32 iFlags,
                                                      RwInt32 iMaxKeyFrameSize) {
  if (pSource == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return nullptr;
  }
  RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(pSource->nodeCount, nullptr, nullptr, iFlags, iMaxKeyFrameSize);
  if (pHierarchy == nullptr) {
    return nullptr;
  }
  for (RwInt32 i = 0; i < pSource->nodeCount; ++i) {
    pHierarchy->nodes[i].id = pSource->nodes[i].id;
    pHierarchy->nodes[i].index = pSource->nodes[i].index;
    pHierarchy->nodes[i].flags = pSource->nodes[i].flags;
  }
  return pHierarchy;
}

RpHAnimHierarchy* RpHAnimHierarchyDestroy(RpHAnimHierarchy* pHierarchy) {
  if (pHierarchy == nullptr) {
    return nullptr;
  }
  RwFrame* pFrame = pHierarchy->frame;
  if (pFrame != nullptr && Extension(pFrame)->hierarchy == pHierarchy) {
    Extension(pFrame)->hierarchy = nullptr;
  }
  ReleaseHierarchy(pHierarchy);
  return nullptr;
}

RwBool RpHAnimHierarchyUpdateMatrices(RpHAnimHierarchy* pHierarchy) {
  if (pHierarchy == nullptr || pHierarchy->nodeCount <= 0 || pHierarchy->interpolator == nullptr) {
    return TRUE;
  }
  if (pHierarchy->flags & rpHANIMWRITEWORLD) {
    QueueForObjectSync(pHierarchy->frame);
  }
  if (pHierarchy->flags & rpHANIMNOMATRICES) {
    // Without a frame to write to there is nowhere to put a result.
    if (pHierarchy->flags & (rpHANIMWRITEMODELLING | rpHANIMWRITEWORLD)) {
      UpdateFramesOnly(pHierarchy);
    }
  } else if (pHierarchy->matrices != nullptr) {
    UpdateMatrixArray(pHierarchy, pHierarchy->nodeCount);
  }
  return TRUE;
}

RwBool RpHAnimHierarchyUpdateLeadingMatrices(RpHAnimHierarchy* pHierarchy, RwInt32 iNodes) {
  // Node frames are written by the whole update only.
  const RwInt32 iFrameFlags = rpHANIMNOMATRICES | rpHANIMWRITEMODELLING | rpHANIMWRITEWORLD;
  if (pHierarchy == nullptr || pHierarchy->nodeCount <= 0 || pHierarchy->interpolator == nullptr ||
      pHierarchy->matrices == nullptr || (pHierarchy->flags & iFrameFlags) != 0 || iNodes >= pHierarchy->nodeCount) {
    return RpHAnimHierarchyUpdateMatrices(pHierarchy);
  }
  if (iNodes > 0) {
    UpdateMatrixArray(pHierarchy, iNodes);
  }
  return TRUE;
}

namespace {

// The hierarchy's matrices are world matrices from the parent of its frame, and nothing but
// the array is written.
bool PlainWorldMatrices(const RpHAnimHierarchy* pHierarchy) {
  const RwInt32 iOther = rpHANIMNOMATRICES | rpHANIMWRITEMODELLING | rpHANIMWRITEWORLD | rpHANIMLOCALMATRICES |
                         rpHANIMSHARESPARENT;
  return pHierarchy != nullptr && pHierarchy->nodeCount > 0 && pHierarchy->interpolator != nullptr &&
         pHierarchy->matrices != nullptr && (pHierarchy->flags & iOther) == 0;
}

}  // namespace

namespace {

// Nodes iFirst to iEnd - 1 of a hierarchy of plain world matrices, *pStart the world matrix
// above it. The parents are walked from the first node as the whole update walks them; the
// nodes before iFirst are taken as they stand.
void UpdateNodeRange(RpHAnimHierarchy* pHierarchy, RwInt32 iFirst, RwInt32 iEnd, const RwMatrix* pStart) {
  const RwMatrix* apStack[rpHANIMSTACKDEPTH];
  RwInt32 iTop = 0;
  const RwMatrix* pParent = pStart;
  const NodeProduct sProduct = NodeProductFor(pHierarchy->interpolator);
  // Read once: the matrices written below are none of these (the compiler cannot know it).
  RwMatrix* const pMatrices = pHierarchy->matrices;
  const RpHAnimNodeInfo* const pNodes = pHierarchy->nodes;
  for (RwInt32 i = 0; i < iEnd; ++i) {
    RwMatrix* pNode = &pMatrices[i];
    if (i >= iFirst) {
      if (sProduct.bFromKey && pNode != pParent) {
        // NodeMatrix's own step, in the loop.
        const RpHAnimInterpFrame* pKey =
            static_cast<const RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(sProduct.pInterp, i));
        HAnimNodeMatrixFromKey(pNode, &pKey->rotation, &pKey->translation, pParent, sProduct.bIdentityCopy);
      } else {
        NodeMatrix(sProduct, i, pParent, pNode);
      }
    }
    StepParent<const RwMatrix*>(pNodes[i].flags, apStack, &iTop, &pParent, pNode);
  }
}

}  // namespace

RwBool RpHAnimHierarchyUpdateLeadingMatricesFrom(RpHAnimHierarchy* pHierarchy, RwInt32 iFirst, RwInt32 iNodes,
                                                 const RwMatrix* pStart) {
  if (!PlainWorldMatrices(pHierarchy) || pStart == nullptr || iNodes >= pHierarchy->nodeCount) {
    return RpHAnimHierarchyUpdateLeadingMatrices(pHierarchy, iNodes);
  }
  if (iNodes > 0) {
    UpdateNodeRange(pHierarchy, iFirst > 0 ? iFirst : 0, iNodes, pStart);
  }
  return TRUE;
}

RwBool RpHAnimHierarchyUpdateTrailingMatrices(RpHAnimHierarchy* pHierarchy, RwInt32 iFirst, const RwMatrix* pStart) {
  if (!PlainWorldMatrices(pHierarchy) || pStart == nullptr || iFirst <= 0) {
    return RpHAnimHierarchyUpdateMatrices(pHierarchy);
  }
  UpdateNodeRange(pHierarchy, iFirst, pHierarchy->nodeCount, pStart);
  return TRUE;
}

RwBool RpHAnimHierarchyGetParentMatrix(RpHAnimHierarchy* pHierarchy, RwMatrix* pOut) {
  if (!PlainWorldMatrices(pHierarchy) || pOut == nullptr) {
    return FALSE;
  }
  ParentWorldMatrix(pHierarchy->frame, pOut);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Frames and ids

RwBool RpHAnimFrameSetHierarchy(RwFrame* pFrame, RpHAnimHierarchy* pHierarchy) {
  RpHAnimFrameExtension* pExtension = Extension(pFrame);
  if (pExtension->hierarchy != nullptr && pExtension->hierarchy->frame == pFrame) {
    pExtension->hierarchy->frame = nullptr;
  }
  // A hierarchy hangs on one frame: the frame it leaves stops naming it, or it would name
  // a hierarchy destroyed without its knowledge.
  if (pHierarchy != nullptr && pHierarchy->frame != nullptr && pHierarchy->frame != pFrame &&
      Extension(pHierarchy->frame)->hierarchy == pHierarchy) {
    Extension(pHierarchy->frame)->hierarchy = nullptr;
  }
  pExtension->hierarchy = pHierarchy;
  if (pHierarchy != nullptr) {
    pHierarchy->frame = pFrame;
  }
  return TRUE;
}


RwBool RpHAnimFrameSetID(RwFrame* pFrame, RwInt32 iID) {
  Extension(pFrame)->nodeId = iID;
  return TRUE;
}

RwInt32 RpHAnimFrameGetID(RwFrame* pFrame) { return Extension(pFrame)->nodeId; }

RwInt32 RpHAnimIDGetIndex(RpHAnimHierarchy* pHierarchy, RwInt32 iID) {
  for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
    if (pHierarchy->nodes[i].id == iID) {
      return i;
    }
  }
  return -1;
}
