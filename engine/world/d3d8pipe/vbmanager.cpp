// The vertex-buffer manager: instanced meshes share a few large managed vertex buffers per
// vertex format, each mesh holding a stretch identified by its buffer and base index.

#include <initializer_list>

#include "engine/world/d3d8pipe/d3d8pipe.h"

#include "engine/os/os.h"

namespace {

// Hands out stretches of large Direct3D 8 vertex buffers so that many meshes can share one buffer.
// Each key has a VbFormat record with a list of free blocks and a list of the buffers made for it.
// Create calls go through TakeStretch, which carves from the first block that fits or makes a new
// buffer; destroy calls go through ReturnStretch, which joins the bytes to free neighbours.
// Buffers are released only by RxD3D8VertexBufferManagerClose, and RxD3D8VertexBufferManagerOpen
// must have succeeded before a stretch can be taken.
struct VbFreeBlock {
  RwUInt32 uOffset;
  RwUInt32 uSize;
  IDirect3DVertexBuffer8* pBuffer;
  VbFreeBlock* pNext;
  VbFreeBlock* pPrev;
};

// One record per buffer made, kept until the manager closes. It has to be separate from the free
// blocks, because a fully used buffer has no free block left to find it by.
struct VbCreated {
  IDirect3DVertexBuffer8* pBuffer;
  VbCreated* pNext;
};

struct VbFormat {
  RwUInt32 uKey;  // the FVF, or stride << 16
  VbFreeBlock* pFreeBlocks;
  VbCreated* pCreated;
  VbFormat* pNext;
};

VbFormat* s_pFormats = nullptr;
RwFreeList* s_pFormatList = nullptr;
RwFreeList* s_pBlockList = nullptr;
RwFreeList* s_pCreatedList = nullptr;
// Lies outside the open and close cycle, so a changed size stays in force when the manager is
// reopened.
RwUInt32 s_uDefaultSize = kRxD3D8VertexBufferDefaultSize;

VbFormat* FindFormat(RwUInt32 uKey) {
  for (VbFormat* p = s_pFormats; p != nullptr; p = p->pNext) {
    if (p->uKey == uKey) {
      return p;
    }
  }
  return nullptr;
}

// Takes a block out of its list without freeing it; the caller still owns the record. A block with
// no predecessor is taken for the head, so pBlock must really be in pFormat's list.
void Unlink(VbFormat* pFormat, VbFreeBlock* pBlock) {
  if (pBlock->pPrev != nullptr) {
    pBlock->pPrev->pNext = pBlock->pNext;
  } else {
    pFormat->pFreeBlocks = pBlock->pNext;
  }
  if (pBlock->pNext != nullptr) {
    pBlock->pNext->pPrev = pBlock->pPrev;
  }
}

void PushBlock(VbFormat* pFormat, VbFreeBlock* pBlock) {
  pBlock->pPrev = nullptr;
  pBlock->pNext = pFormat->pFreeBlocks;
  if (pFormat->pFreeBlocks != nullptr) {
    pFormat->pFreeBlocks->pPrev = pBlock;
  }
  pFormat->pFreeBlocks = pBlock;
}

RwBool TakeStretch(RwUInt32 uKey, RwUInt32 uFVF, RwUInt32 uStride, RwUInt32 uSize,
                   IDirect3DVertexBuffer8** ppBuffer, RwUInt32* puBaseIndex) {
  // The format list doubles as the sign that the manager is open. A zero stride is refused here
  // because the rounding below divides by it.
  if (s_pFormatList == nullptr || uStride == 0 || uSize == 0 || ppBuffer == nullptr || puBaseIndex == nullptr) {
    return FALSE;
  }
  VbFormat* pFormat = FindFormat(uKey);
  if (pFormat == nullptr) {
    pFormat = static_cast<VbFormat*>(RwFreeListAlloc(s_pFormatList));
    if (pFormat == nullptr) {
      return FALSE;
    }
    *pFormat = {uKey, nullptr, nullptr, s_pFormats};
    s_pFormats = pFormat;
  }
  // The stretch starts at the first whole stride of a block, so a block must also hold the gap.
  auto Fits = [&](const VbFreeBlock* p) {
    // Rounds the offset up to a whole stride: offset 100 with stride 32 starts at 128, so a
    // 64-byte request needs the block to reach 192. The 64-bit sums cannot wrap near the top of
    // the 32-bit range.
    const uint64_t uStart = (static_cast<uint64_t>(p->uOffset) + uStride - 1) / uStride * uStride;
    return uStart + uSize <= static_cast<uint64_t>(p->uOffset) + p->uSize;
  };
  VbFreeBlock* pBlock = pFormat->pFreeBlocks;
  // First fit. The size test is already implied by Fits and merely spares the division for blocks
  // that are too small.
  while (pBlock != nullptr && !(pBlock->uSize >= uSize && Fits(pBlock))) {
    pBlock = pBlock->pNext;
  }
  if (pBlock == nullptr) {
    // The default is rounded up to whole strides, so 1000 bytes at stride 32 become 1024. A
    // request above that gets a buffer of exactly its own size.
    const RwUInt32 uDefault = (s_uDefaultSize + uStride - 1) / uStride * uStride;
    const RwUInt32 uBufferSize = uSize > uDefault ? uSize : uDefault;
    pBlock = static_cast<VbFreeBlock*>(RwFreeListAlloc(s_pBlockList));
    VbCreated* pCreated = static_cast<VbCreated*>(RwFreeListAlloc(s_pCreatedList));
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DVertexBuffer8* pBuffer = nullptr;
    // The tests run in order, so no buffer is asked for unless both records and the device are
    // there; the failure path then has only the records to give back. Keys of 0x10000 and up make
    // a buffer without an FVF.
    if (pBlock == nullptr || pCreated == nullptr || pDevice == nullptr ||
        pDevice->pFuncs->CreateVertexBuffer(pDevice, uBufferSize, D3DUSAGE_WRITEONLY, uKey >= 0x10000 ? 0 : uFVF,
                                            D3DPOOL_MANAGED, &pBuffer) != D3D_OK ||
        pBuffer == nullptr) {
      RwOsLogError("RxD3D8VertexBufferManagerCreate: a vertex buffer of %u bytes could not be created", uBufferSize);
      if (pBlock != nullptr) RwFreeListFree(s_pBlockList, pBlock);
      if (pCreated != nullptr) RwFreeListFree(s_pCreatedList, pCreated);
      return FALSE;
    }
    *pBlock = {0, uBufferSize, pBuffer, nullptr, nullptr};
    // The new block starts at offset 0 and is at least uSize long, so the carving below fits
    // without another search.
    PushBlock(pFormat, pBlock);
    *pCreated = {pBuffer, pFormat->pCreated};
    pFormat->pCreated = pCreated;
  }
  const RwUInt32 uStart = (pBlock->uOffset + uStride - 1) / uStride * uStride;
  *ppBuffer = pBlock->pBuffer;
  *puBaseIndex = uStart / uStride;
  // The stretch is cut from the front together with the gap before it. A block at offset 100 of
  // size 1000, asked for 64 bytes at stride 32, yields base index 4 and becomes offset 192, size
  // 908; its end stays at 1100.
  pBlock->uSize -= uSize + (uStart - pBlock->uOffset);
  pBlock->uOffset = uStart + uSize;
  // Empty blocks leave the list at once, so the blocks in it have bytes to give. The buffer itself
  // stays on the created list.
  if (pBlock->uSize == 0) {
    Unlink(pFormat, pBlock);
    RwFreeListFree(s_pBlockList, pBlock);
  }
  return TRUE;
}

void ReturnStretch(RwUInt32 uKey, RwUInt32 uStride, RwUInt32 uSize, IDirect3DVertexBuffer8* pBuffer,
                   RwUInt32 uBaseIndex) {
  // No record is kept of stretches handed out, so the key, stride and size must be the ones used
  // when taking it; other values would free the wrong bytes.
  VbFormat* pFormat = s_pFormatList != nullptr ? FindFormat(uKey) : nullptr;
  if (pFormat == nullptr || uSize == 0) {
    return;
  }
  // Undoes the division in TakeStretch: base index 4 at stride 32 is byte offset 128 again.
  const RwUInt32 uOffset = uBaseIndex * uStride;
  VbFreeBlock* pMerged = nullptr;
  for (VbFreeBlock* p = pFormat->pFreeBlocks; p != nullptr; p = p->pNext) {
    if (p->pBuffer != pBuffer) continue;
    // This block ends where the stretch begins, so only its size grows.
    if (p->uOffset + p->uSize == uOffset) {
      p->uSize += uSize;
      pMerged = p;
      break;
    }
    // This block begins where the stretch ends, so its start moves down as well.
    if (uOffset + uSize == p->uOffset) {
      p->uOffset = uOffset;
      p->uSize += uSize;
      pMerged = p;
      break;
    }
  }
  if (pMerged == nullptr) {
    VbFreeBlock* pBlock = static_cast<VbFreeBlock*>(RwFreeListAlloc(s_pBlockList));
    if (pBlock == nullptr) {
      return;  // the stretch stays unused until the manager closes
    }
    *pBlock = {uOffset, uSize, pBuffer, nullptr, nullptr};
    PushBlock(pFormat, pBlock);
    return;
  }
  // The grown block may now touch another one of the same buffer.
  for (;;) {
    // Returning bytes 128 to 192 between free blocks 0 to 128 and 192 to 1100 first grows one of
    // them, then joins the two into 0 to 1100. Each round removes one block, so the loop ends.
    VbFreeBlock* pOther = pFormat->pFreeBlocks;
    while (pOther != nullptr && !(pOther != pMerged && pOther->pBuffer == pBuffer &&
                                  (pOther->uOffset + pOther->uSize == pMerged->uOffset ||
                                   pMerged->uOffset + pMerged->uSize == pOther->uOffset))) {
      pOther = pOther->pNext;
    }
    if (pOther == nullptr) {
      return;
    }
    // The survivor takes the lower of the two offsets and the sum of both sizes, whichever side it
    // was on.
    if (pMerged->uOffset < pOther->uOffset) {
      pOther->uOffset = pMerged->uOffset;
    }
    pOther->uSize += pMerged->uSize;
    Unlink(pFormat, pMerged);
    RwFreeListFree(s_pBlockList, pMerged);
    pMerged = pOther;
  }
}

}  // namespace

// Adds up the bytes of the parts an FVF names: XYZ with a normal and one two-float texture set is
// 12 + 12 + 8 = 32. This is the stride used both for taking and for returning, so a change here
// moves every base index.
RwUInt32 RxD3D8FVFVertexSize(RwUInt32 uFVF) {
  RwUInt32 uSize = 0;
  switch (uFVF & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: uSize = 12; break;
    case D3DFVF_XYZRHW: uSize = 16; break;
    // Each blend form is the 12 bytes of position plus 4 for each value after it.
    case D3DFVF_XYZB1: uSize = 16; break;
    case D3DFVF_XYZB2: uSize = 20; break;
    case D3DFVF_XYZB3: uSize = 24; break;
    case D3DFVF_XYZB4: uSize = 28; break;
    case D3DFVF_XYZB5: uSize = 32; break;
    default: break;
  }
  if (uFVF & D3DFVF_NORMAL) uSize += 12;
  if (uFVF & D3DFVF_PSIZE) uSize += 4;
  if (uFVF & D3DFVF_DIFFUSE) uSize += 4;
  if (uFVF & D3DFVF_SPECULAR) uSize += 4;
  const RwUInt32 uSets = (uFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  // The count field can say up to 15; stopping at 8 keeps the shift below at 30 or less.
  for (RwUInt32 i = 0; i < uSets && i < 8; ++i) {
    // Two bits per set from bit 16: 0 two floats, 1 three, 2 four, 3 one.
    static const RwUInt32 kSetBytes[4] = {8, 12, 16, 4};
    uSize += kSetBytes[(uFVF >> (16 + 2 * i)) & 3];
  }
  return uSize;
}

// Closes first, so opening twice releases the buffers of the first round instead of losing track
// of them. Either all three free lists exist afterwards or none does.
RwBool RxD3D8VertexBufferManagerOpen(void) {
  RxD3D8VertexBufferManagerClose();
  s_pFormatList = RwFreeListCreate(sizeof(VbFormat), 16, 4);
  s_pBlockList = RwFreeListCreate(sizeof(VbFreeBlock), 100, 4);
  s_pCreatedList = RwFreeListCreate(sizeof(VbCreated), 100, 4);
  if (s_pFormatList == nullptr || s_pBlockList == nullptr || s_pCreatedList == nullptr) {
    RxD3D8VertexBufferManagerClose();
    return FALSE;
  }
  return TRUE;
}

// Records go back to their free lists before the lists are destroyed. The manager's reference to
// each buffer is dropped even if stretches of it are still out, so meshes must be done with them
// by then. When nothing is open it has nothing to do.
void RxD3D8VertexBufferManagerClose(void) {
  while (VbFormat* pFormat = s_pFormats) {
    while (VbFreeBlock* pBlock = pFormat->pFreeBlocks) {
      pFormat->pFreeBlocks = pBlock->pNext;
      RwFreeListFree(s_pBlockList, pBlock);
    }
    while (VbCreated* pCreated = pFormat->pCreated) {
      pFormat->pCreated = pCreated->pNext;
      pCreated->pBuffer->pFuncs->Release(pCreated->pBuffer);
      RwFreeListFree(s_pCreatedList, pCreated);
    }
    s_pFormats = pFormat->pNext;
    RwFreeListFree(s_pFormatList, pFormat);
  }
  for (RwFreeList** pp : {&s_pFormatList, &s_pBlockList, &s_pCreatedList}) {
    if (*pp != nullptr) {
      RwFreeListDestroy(*pp);
      *pp = nullptr;
    }
  }
}

RwBool RxD3D8VertexBufferManagerCreate(RwUInt32 uFVF, RwUInt32 uSize, IDirect3DVertexBuffer8** ppBuffer,
                                       RwUInt32* puBaseIndex) {
  return TakeStretch(uFVF, uFVF, RxD3D8FVFVertexSize(uFVF), uSize, ppBuffer, puBaseIndex);
}

// The stride goes into the upper half of the key, 32 giving 0x200000, and so must stay below
// 0x10000 to survive the shift.
RwBool RxD3D8VertexBufferManagerCreateNoFVF(RwUInt32 uStride, RwUInt32 uSize, IDirect3DVertexBuffer8** ppBuffer,
                                            RwUInt32* puBaseIndex) {
  return TakeStretch(uStride << 16, 0, uStride, uSize, ppBuffer, puBaseIndex);
}

void RxD3D8VertexBufferManagerDestroy(RwUInt32 uFVF, RwUInt32 uSize, IDirect3DVertexBuffer8* pBuffer,
                                      RwUInt32 uBaseIndex) {
  ReturnStretch(uFVF, RxD3D8FVFVertexSize(uFVF), uSize, pBuffer, uBaseIndex);
}

void RxD3D8VertexBufferManagerDestroyNoFVF(RwUInt32 uStride, RwUInt32 uSize, IDirect3DVertexBuffer8* pBuffer,
                                           RwUInt32 uBaseIndex) {
  ReturnStretch(uStride << 16, uStride, uSize, pBuffer, uBaseIndex);
}

// Affects only buffers made from now on; existing ones keep their size.
void RwD3D8VertexBufferManagerChangeDefaultSize(RwUInt32 uSize) { s_uDefaultSize = uSize; }

// Returns how many blocks there are, even when more than iMax; only the first iMax are written.
// With iMax 0 it just counts and never touches asOut.
RwInt32 RxD3D8VertexBufferManagerGetFreeBlocks(RwUInt32 uKey, RxD3D8VertexBufferFreeBlock* asOut, RwInt32 iMax) {
  const VbFormat* pFormat = FindFormat(uKey);
  RwInt32 iCount = 0;
  for (const VbFreeBlock* p = pFormat != nullptr ? pFormat->pFreeBlocks : nullptr; p != nullptr; p = p->pNext) {
    if (iCount < iMax) {
      asOut[iCount] = {p->uOffset, p->uSize, p->pBuffer};
    }
    ++iCount;
  }
  return iCount;
}

// Counts full buffers too, since created records stay until the manager closes.
RwInt32 RxD3D8VertexBufferManagerCountBuffers(RwUInt32 uKey) {
  const VbFormat* pFormat = FindFormat(uKey);
  RwInt32 iCount = 0;
  for (const VbCreated* p = pFormat != nullptr ? pFormat->pCreated : nullptr; p != nullptr; p = p->pNext) {
    ++iCount;
  }
  return iCount;
}
