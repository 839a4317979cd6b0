// plcore.h: the engine's base layer. Everything the other engine modules stand on:
// basic types, the engine instance record (RwGlobals) and its device block, the pending
// error, the memory interface and free lists, lists, the plugin registry, byte streams and
// chunk headers, the file and string interfaces, vectors, matrices and the FPU control.
//
// State: the instance pointer RwEngineInstance (owned by the lifecycle in engine/src) and
// the module blocks inside it; the free-list and plugin-registry modules keep small statics
// of their own. Everything here runs on the main thread only.
#pragma once

#include <bit>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Basic types
// ---------------------------------------------------------------------------------------
typedef int8_t RwInt8;
typedef uint8_t RwUInt8;
typedef int16_t RwInt16;
typedef uint16_t RwUInt16;
typedef int32_t RwInt32;
typedef uint32_t RwUInt32;
typedef float RwReal;
typedef char RwChar;
typedef int32_t RwBool;
typedef uint16_t RwImVertexIndex;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Library stamp written into every chunk, and the window of stamps readers accept.
enum {
  rwLIBRARYVERSION = 0x34005,
  rwLIBRARYBUILD = 0xFFFF,
  rwLIBRARYMINVERSION = 0x31000,
  rwLIBRARYMAXVERSION = 0x34005,
};

// Plugin ids of the engine's own modules (the core modules of the instance registry).
enum RwCorePluginID {
  rwID_COREPLUGIN = 0x01,  // the engine core's private error codes
  rwID_VECTORMODULE = 0x401,
  rwID_MATRIXMODULE = 0x402,
  rwID_FRAMEMODULE = 0x403,
  rwID_STREAMMODULE = 0x404,
  rwID_CAMERAMODULE = 0x405,
  rwID_IMAGEMODULE = 0x406,
  rwID_RASTERMODULE = 0x407,
  rwID_TEXTUREMODULE = 0x408,
  rwID_PIPEMODULE = 0x409,
  rwID_IMMEDIATEMODULE = 0x40A,
  rwID_RESOURCESMODULE = 0x40B,
  rwID_DEVICEMODULE = 0x40C,
  rwID_COLORMODULE = 0x40D,
  rwID_ERRORMODULE = 0x40F,
};

// Instance block sizes of the modules in this layer (registered by RwEngineInit).
enum RwCoreBlockSize {
  rwERRORMODULEBLOCKSIZE = 8,
  rwVECTORMODULEBLOCKSIZE = 32,
  rwMATRIXMODULEBLOCKSIZE = 40,
  rwSTREAMMODULEBLOCKSIZE = 8,
  rwRESOURCESMODULEBLOCKSIZE = 80,
};

// Chunk types of the engine's binary files. Inside an extension chunk the sub-chunk
// types are plugin ids instead.
enum RwChunkType {
  rwID_STRUCT = 0x01,
  rwID_STRING = 0x02,
  rwID_EXTENSION = 0x03,
  rwID_CAMERA = 0x05,
  rwID_TEXTURE = 0x06,
  rwID_MATERIAL = 0x07,
  rwID_MATLIST = 0x08,
  rwID_ATOMICSECT = 0x09,
  rwID_PLANESECT = 0x0A,
  rwID_WORLD = 0x0B,
  rwID_MATRIX = 0x0D,
  rwID_FRAMELIST = 0x0E,
  rwID_GEOMETRY = 0x0F,
  rwID_CLUMP = 0x10,
  rwID_LIGHT = 0x12,
  rwID_UNICODESTRING = 0x13,
  rwID_ATOMIC = 0x14,
  rwID_TEXTURENATIVE = 0x15,
  rwID_TEXDICTIONARY = 0x16,
  rwID_IMAGE = 0x18,
  rwID_GEOMETRYLIST = 0x1A,
  rwID_ANIMANIMATION = 0x1B,
  rwID_RIGHTTORENDER = 0x1F,
  rwID_PITEXDICTIONARY = 0x23,
  rwID_BINMESHPLUGIN = 0x50E,
  rwID_NATIVEDATAPLUGIN = 0x510,
};

// ---------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------
// Circular doubly linked list with the sentinel embedded in the owner. Members embed an
// RwLLLink; RwLLLinkGetData finds the member from its link.
struct RwLLLink {
  RwLLLink* pNext;
  RwLLLink* pPrev;
};
struct RwLinkList {
  RwLLLink sLink;
};

inline void RwLinkListInitialize(RwLinkList* pList) {
  pList->sLink.pNext = &pList->sLink;
  pList->sLink.pPrev = &pList->sLink;
}
inline RwBool RwLinkListEmpty(const RwLinkList* pList) { return pList->sLink.pNext == &pList->sLink; }
inline RwLLLink* RwLinkListGetFirstLLLink(RwLinkList* pList) { return pList->sLink.pNext; }
inline RwLLLink* RwLinkListGetLastLLLink(RwLinkList* pList) { return pList->sLink.pPrev; }
inline RwLLLink* RwLinkListGetTerminator(RwLinkList* pList) { return &pList->sLink; }
inline void RwLinkListAddLLLink(RwLinkList* pList, RwLLLink* pLink) {  // at the head
  pLink->pNext = pList->sLink.pNext;
  pLink->pPrev = &pList->sLink;
  pList->sLink.pNext->pPrev = pLink;
  pList->sLink.pNext = pLink;
}
inline void RwLinkListAddLLLinkAtTail(RwLinkList* pList, RwLLLink* pLink) {
  pLink->pPrev = pList->sLink.pPrev;
  pLink->pNext = &pList->sLink;
  pList->sLink.pPrev->pNext = pLink;
  pList->sLink.pPrev = pLink;
}
inline void RwLLLinkInitialize(RwLLLink* pLink) {
  pLink->pNext = pLink;
  pLink->pPrev = pLink;
}
inline void RwLLLinkRemove(RwLLLink* pLink) {
  pLink->pPrev->pNext = pLink->pNext;
  pLink->pNext->pPrev = pLink->pPrev;
  pLink->pNext = pLink;
  pLink->pPrev = pLink;
}
#define RwLLLinkGetData(link, type, member) \
  (reinterpret_cast<type*>(reinterpret_cast<char*>(link) - offsetof(type, member)))

// Growable array; capacity starts at 20 entries and grows by a quarter.
struct RwSList {
  RwUInt8* pEntries;
  RwInt32 iNumEntries;
  RwInt32 iNumAllocated;
  RwInt32 iEntrySize;
};

RwSList* RwSListCreate(RwInt32 iEntrySize);
RwBool RwSListDestroy(RwSList* pList);
RwSList* RwSListEmpty(RwSList* pList);
void* RwSListGetNewEntry(RwSList* pList);
void* RwSListGetNewEntries(RwSList* pList, RwInt32 iCount);
RwSList* RwSListDestroyEntry(RwSList* pList, RwInt32 iIndex);
RwSList* RwSListDestroyEndEntries(RwSList* pList, RwInt32 iCount);
void* RwSListGetArray(RwSList* pList);
void* RwSListGetEntry(RwSList* pList, RwInt32 iIndex);
RwInt32 RwSListGetNumEntries(const RwSList* pList);
// Frees the list record and hands its entry array to the caller (NULL for an empty list).
void* RwSListToArray(RwSList* pList);
RwBool RwSListDestroyArray(void* pArray);

// ---------------------------------------------------------------------------------------
// Memory interface and free lists
// ---------------------------------------------------------------------------------------
typedef void* (*RwMemoryAllocFn)(size_t uSize);
typedef void (*RwMemoryFreeFn)(void* pBlock);
typedef void* (*RwMemoryReallocFn)(void* pBlock, size_t uSize);
typedef void* (*RwMemoryCallocFn)(size_t uCount, size_t uSize);

struct RwMemoryFunctions {
  RwMemoryAllocFn pfnAlloc;
  RwMemoryFreeFn pfnFree;
  RwMemoryReallocFn pfnRealloc;
  RwMemoryCallocFn pfnCalloc;
};

enum RwFreeListFlag {
  rwFREELISTFLAG_STATIC = 0x1,     // the caller owns the header record
  rwFREELISTFLAG_FREEBLOCKS = 0x2, // blocks that become empty are released
};

// Fixed-size block allocator. Blocks are {link, usage bitmap, entries}; bit 7 of bitmap
// byte 0 is entry 0.
struct RwFreeList {
  RwInt32 iEntrySize;        // rounded up to the alignment
  RwInt32 iEntriesPerBlock;
  RwInt32 iHeapSize;         // bitmap bytes per block
  RwInt32 iAlignment;
  RwLinkList sBlockList;
  RwInt32 iFlags;
  RwLLLink sLink;            // in the list of all free lists
};

typedef void (*RwFreeListCallBack)(void* pEntry, void* pData);

RwFreeList* RwFreeListCreate(RwInt32 iEntrySize, RwInt32 iEntriesPerBlock, RwInt32 iAlignment);
RwFreeList* RwFreeListCreateAndPreallocateSpace(RwInt32 iEntrySize, RwInt32 iEntriesPerBlock,
                                                RwInt32 iAlignment, RwInt32 iNumBlocksToPrealloc,
                                                RwFreeList* pHeader);
RwBool RwFreeListDestroy(RwFreeList* pList);
RwInt32 RwFreeListPurge(RwFreeList* pList);
RwInt32 RwFreeListPurgeAllFreeLists(void);
RwFreeList* RwFreeListForAllUsed(RwFreeList* pList, RwFreeListCallBack pfnCallBack, void* pData);
void RwFreeListSetFlags(RwFreeList* pList, RwInt32 iFlags);
RwInt32 RwFreeListGetFlags(const RwFreeList* pList);
RwMemoryFunctions* RwOsGetMemoryInterface(void);

// Free-list module, opened by RwEngineInit and closed by RwEngineTerm. bFreeListsOff
// makes every free-list allocation a plain allocation of one entry.
void RwFreeListInstallFunctions(RwBool bFreeListsOff);
RwBool RwFreeListsSwitchedOff(void);
RwBool RwFreeListModuleOpen(void);
RwBool RwFreeListModuleClose(void);
// Memory module: opens the free-list module, then installs the given functions (or the C
// runtime's when NULL) into the instance.
RwBool RwMemoryModuleOpen(const RwMemoryFunctions* pFuncs);
RwBool RwMemoryModuleClose(void);

// ---------------------------------------------------------------------------------------
// File and string interfaces
// ---------------------------------------------------------------------------------------
typedef RwBool (*RwFileExistsFn)(const RwChar* pszName);
typedef void* (*RwFileOpenFn)(const RwChar* pszName, const RwChar* pszMode);
typedef int (*RwFileCloseFn)(void* pHandle);
typedef size_t (*RwFileReadFn)(void* pBuffer, size_t uSize, size_t uCount, void* pHandle);
typedef size_t (*RwFileWriteFn)(const void* pBuffer, size_t uSize, size_t uCount, void* pHandle);
typedef RwChar* (*RwFileGetsFn)(RwChar* pBuffer, int iMaxLen, void* pHandle);
typedef int (*RwFilePutsFn)(const RwChar* pszText, void* pHandle);
typedef int (*RwFileEofFn)(void* pHandle);
typedef int (*RwFileSeekFn)(void* pHandle, long lOffset, int iOrigin);
typedef int (*RwFileFlushFn)(void* pHandle);
typedef long (*RwFileTellFn)(void* pHandle);

struct RwFileFunctions {
  RwFileExistsFn pfnExists;
  RwFileOpenFn pfnOpen;
  RwFileCloseFn pfnClose;
  RwFileReadFn pfnRead;
  RwFileWriteFn pfnWrite;
  RwFileGetsFn pfnGets;
  RwFilePutsFn pfnPuts;
  RwFileEofFn pfnEof;
  RwFileSeekFn pfnSeek;
  RwFileFlushFn pfnFlush;
  RwFileTellFn pfnTell;
};

struct RwStringFunctions {
  int (*pfnSprintf)(RwChar* pszOut, const RwChar* pszFormat, ...);
  int (*pfnVsprintf)(RwChar* pszOut, const RwChar* pszFormat, va_list args);
  RwChar* (*pfnStrcpy)(RwChar* pszDst, const RwChar* pszSrc);
  RwChar* (*pfnStrncpy)(RwChar* pszDst, const RwChar* pszSrc, size_t uCount);
  RwChar* (*pfnStrcat)(RwChar* pszDst, const RwChar* pszSrc);
  RwChar* (*pfnStrncat)(RwChar* pszDst, const RwChar* pszSrc, size_t uCount);
  RwChar* (*pfnStrrchr)(const RwChar* pszText, int iChar);
  RwChar* (*pfnStrchr)(const RwChar* pszText, int iChar);
  RwChar* (*pfnStrstr)(const RwChar* pszText, const RwChar* pszFind);
  int (*pfnStrcmp)(const RwChar* pszA, const RwChar* pszB);
  int (*pfnStricmp)(const RwChar* pszA, const RwChar* pszB);
  size_t (*pfnStrlen)(const RwChar* pszText);
  RwChar* (*pfnStrupr)(RwChar* pszText);
  RwChar* (*pfnStrlwr)(RwChar* pszText);
  RwChar* (*pfnStrtok)(RwChar* pszText, const RwChar* pszDelimiters);
  int (*pfnSscanf)(const RwChar* pszText, const RwChar* pszFormat, ...);
};

// Defaults: the C runtime, except the five ASCII-only routines the engine keeps itself.
void RwStringInstallDefaultFunctions(RwStringFunctions* pFuncs);
RwChar* RwStringFindLastChar(const RwChar* pszText, int iChar);
RwChar* RwStringFindFirstChar(const RwChar* pszText, int iChar);
int RwStringCompareNoCase(const RwChar* pszA, const RwChar* pszB);
RwChar* RwStringToUpper(RwChar* pszText);
RwChar* RwStringToLower(RwChar* pszText);

RwFileFunctions* RwOsGetFileInterface(void);
RwStringFunctions* RwOsGetStringInterface(void);

// ---------------------------------------------------------------------------------------
// Device block: what the display driver gives the engine
// ---------------------------------------------------------------------------------------
struct RwIm2DVertex;

// Requests the core sends to the device-system function (request, out, in-out, number).
enum RwDeviceRequest {
  rwDEVICEREQ_OPEN = 0,                 // in-out: RwEngineOpenParams
  rwDEVICEREQ_CLOSE = 1,
  rwDEVICEREQ_START = 2,
  rwDEVICEREQ_STOP = 3,
  rwDEVICEREQ_REGISTER = 4,             // out: the instance's RwDevice; in-out: its RwMemoryFunctions
  rwDEVICEREQ_GETNUMVIDEOMODES = 5,     // out: RwInt32
  rwDEVICEREQ_GETVIDEOMODEINFO = 6,     // out: RwVideoMode; number: mode index
  rwDEVICEREQ_USEVIDEOMODE = 7,         // number: mode index
  rwDEVICEREQ_FOCUS = 8,                // number: flag
  // 9 is never sent by the core
  rwDEVICEREQ_GETCURRENTVIDEOMODE = 10, // out: RwInt32
  rwDEVICEREQ_STANDARDS = 11,           // out: the instance's standard function table; number: 29
  rwDEVICEREQ_GETTEXMEMSIZE = 12,       // out: RwInt32
  rwDEVICEREQ_GETNUMSUBSYSTEMS = 13,    // out: RwInt32
  rwDEVICEREQ_GETSUBSYSTEMINFO = 14,    // out: RwSubSystemInfo; number: index
  rwDEVICEREQ_GETCURRENTSUBSYSTEM = 15, // out: RwInt32
  rwDEVICEREQ_SETSUBSYSTEM = 16,        // number: index
  rwDEVICEREQ_FINALIZESTART = 17,
  rwDEVICEREQ_INITIATESTOP = 18,
  rwDEVICEREQ_GETMAXTEXTURESIZE = 19,   // out: RwInt32
};

typedef RwBool (*RwSystemFunc)(RwInt32 iRequest, void* pOut, void* pInOut, RwInt32 iNumber);
typedef RwBool (*RwRenderStateSetFunction)(RwInt32 iState, void* pValue);
typedef RwBool (*RwRenderStateGetFunction)(RwInt32 iState, void* pOutValue);
typedef RwBool (*RwIm2DRenderLineFunction)(RwIm2DVertex* pVertices, RwInt32 iNumVertices,
                                           RwInt32 iVert1, RwInt32 iVert2);
typedef RwBool (*RwIm2DRenderTriangleFunction)(RwIm2DVertex* pVertices, RwInt32 iNumVertices,
                                               RwInt32 iVert1, RwInt32 iVert2, RwInt32 iVert3);
typedef RwBool (*RwIm2DRenderPrimitiveFunction)(RwInt32 iPrimType, RwIm2DVertex* pVertices,
                                                RwInt32 iNumVertices);
typedef RwBool (*RwIm2DRenderIndexedPrimitiveFunction)(RwInt32 iPrimType, RwIm2DVertex* pVertices,
                                                       RwInt32 iNumVertices,
                                                       RwImVertexIndex* pIndices,
                                                       RwInt32 iNumIndices);
typedef void (*RwDeviceUnusedFunction)(void);

// The device block (14 entries), filled by the driver's register request.
struct RwDevice {
  RwReal fGammaCorrection;
  RwSystemFunc pfnSystem;
  RwReal fNearScreenZ;
  RwReal fFarScreenZ;
  RwRenderStateSetFunction pfnRenderStateSet;
  RwRenderStateGetFunction pfnRenderStateGet;
  RwIm2DRenderLineFunction pfnIm2DRenderLine;
  RwIm2DRenderTriangleFunction pfnIm2DRenderTriangle;
  RwIm2DRenderPrimitiveFunction pfnIm2DRenderPrimitive;
  RwIm2DRenderIndexedPrimitiveFunction pfnIm2DRenderIndexedPrimitive;
  RwDeviceUnusedFunction apfnUnused[4];  // drawing slots this driver leaves empty
};

// The device's standard functions: (out or target, object or source, integer) → boolean.
typedef RwBool (*RwStandardFunc)(void* pOut, void* pInOut, RwInt32 iNumber);

enum RwStandardFunctionSlot {
  rwSTANDARD_CAMERABEGINUPDATE = 1,
  rwSTANDARD_RGBATOPIXEL = 2,
  rwSTANDARD_PIXELTORGBA = 3,
  rwSTANDARD_RASTERCREATE = 4,
  rwSTANDARD_RASTERDESTROY = 5,
  rwSTANDARD_IMAGEGETRASTER = 6,        // image from raster
  rwSTANDARD_RASTERSETIMAGE = 7,        // raster from image
  rwSTANDARD_TEXTURESETRASTER = 8,
  rwSTANDARD_IMAGEFINDRASTERFORMAT = 9,
  rwSTANDARD_CAMERAENDUPDATE = 10,
  rwSTANDARD_SETRASTERCONTEXT = 11,
  rwSTANDARD_RASTERSUBRASTER = 12,
  rwSTANDARD_RASTERCLEARRECT = 13,
  rwSTANDARD_RASTERCLEAR = 14,
  rwSTANDARD_RASTERLOCK = 15,
  rwSTANDARD_RASTERUNLOCK = 16,
  rwSTANDARD_RASTERRENDER = 17,
  rwSTANDARD_RASTERRENDERSCALED = 18,
  rwSTANDARD_RASTERRENDERFAST = 19,
  rwSTANDARD_RASTERSHOWRASTER = 20,
  rwSTANDARD_CAMERACLEAR = 21,
  rwSTANDARD_RASTERLOCKPALETTE = 23,
  rwSTANDARD_RASTERUNLOCKPALETTE = 24,
  rwSTANDARD_NATIVETEXTUREGETSIZE = 25,  // out RwUInt32 bytes, texture, 0
  rwSTANDARD_NATIVETEXTUREREAD = 26,     // stream, out RwTexture*, the native chunk's payload bytes
  rwSTANDARD_NATIVETEXTUREWRITE = 27,    // stream, texture, bytes (from slot 25)
  rwSTANDARD_RASTERGETMIPLEVELS = 28,
  rwSTANDARDNUMOFSTANDARD = 29,
};

// ---------------------------------------------------------------------------------------
// The engine instance
// ---------------------------------------------------------------------------------------
struct RwCamera;
struct RpWorld;

typedef void* (*RwFreeListAllocFn)(RwFreeList* pList);
typedef RwFreeList* (*RwFreeListFreeFn)(RwFreeList* pList, void* pEntry);

// Engine states.
enum RwEngineStatus {
  rwENGINESTATUS_IDLE = 0,
  rwENGINESTATUS_INITED = 1,
  rwENGINESTATUS_OPENED = 2,
  rwENGINESTATUS_STARTED = 3,
};

// The fixed part of the instance. The blocks of the core modules and plugins follow it, each
// at the offset its registration on the engine registry returned.
struct RwGlobals {
  RwCamera* pCurCamera;          // between its begin-update and end-update
  RpWorld* pCurWorld;
  RwUInt16 uRenderFrame;
  RwUInt16 uLightFrame;
  RwDevice sDevice;
  RwStandardFunc apfnStdFunc[rwSTANDARDNUMOFSTANDARD];
  RwLinkList sDirtyFrameList;
  RwFileFunctions sFileFuncs;
  RwStringFunctions sStringFuncs;
  RwMemoryFunctions sMemoryFuncs;
  RwFreeListAllocFn pfnFreeListAlloc;
  RwFreeListFreeFn pfnFreeListFree;
  void* pMetrics;                // nothing fills it
  RwInt32 iEngineStatus;         // RwEngineStatus
  RwUInt32 uResArenaInitSize;    // bytes
};

// The live instance: the static record until RwEngineOpen, then a heap copy with room for
// every registered block, and the static record again after RwEngineClose.
extern RwGlobals* RwEngineInstance;
// Open instances; registrations are refused while it is not 0.
extern RwInt32 g_iRwEngineOpenCount;

// A module block: instance + the offset its registration returned.
inline void* RwEngineGetModuleBlock(RwInt32 iOffset) {
  return reinterpret_cast<RwUInt8*>(RwEngineInstance) + iOffset;
}

// Memory and free-list shortcuts through the instance's interfaces.
inline void* RwMalloc(size_t uSize) { return RwEngineInstance->sMemoryFuncs.pfnAlloc(uSize); }
inline void RwFree(void* pBlock) { RwEngineInstance->sMemoryFuncs.pfnFree(pBlock); }
inline void* RwRealloc(void* pBlock, size_t uSize) {
  return RwEngineInstance->sMemoryFuncs.pfnRealloc(pBlock, uSize);
}
inline void* RwCalloc(size_t uCount, size_t uSize) {
  return RwEngineInstance->sMemoryFuncs.pfnCalloc(uCount, uSize);
}
inline void* RwFreeListAlloc(RwFreeList* pList) { return RwEngineInstance->pfnFreeListAlloc(pList); }
inline RwFreeList* RwFreeListFree(RwFreeList* pList, void* pEntry) {
  return RwEngineInstance->pfnFreeListFree(pList, pEntry);
}

// ---------------------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------------------
struct RwError {
  RwInt32 iPluginID;
  RwInt32 iErrorCode;
};

// Common codes (bit 31 set) are stored with plugin id 0.
enum RwErrorCode {
  E_RW_NOERROR = static_cast<RwInt32>(0x80000000u),
  E_RW_BADENGINESTATE = static_cast<RwInt32>(0x80000001u),
  E_RW_BADOPEN = static_cast<RwInt32>(0x80000002u),
  E_RW_BADPARAM = static_cast<RwInt32>(0x80000003u),
  E_RW_BADVERSION = static_cast<RwInt32>(0x80000004u),
  E_RW_INVIMAGEDEPTH = static_cast<RwInt32>(0x80000008u),
  E_RW_INVIMAGEFORMAT = static_cast<RwInt32>(0x80000009u),
  E_RW_INVIMAGESIZE = static_cast<RwInt32>(0x8000000Au),
  E_RW_NOMEM = static_cast<RwInt32>(0x80000013u),
  E_RW_NULLP = static_cast<RwInt32>(0x80000016u),
  E_RW_PLUGININIT = static_cast<RwInt32>(0x80000017u),
  E_RW_READ = static_cast<RwInt32>(0x8000001Au),
  E_RW_WRITE = static_cast<RwInt32>(0x8000001Cu),
  E_RW_STRINGTRUNCATION = static_cast<RwInt32>(0x8000001Eu),
};

// Private codes of the engine core (plugin id 1).
enum RwCoreErrorCode {
  E_RW_ENDOFSTREAM = 0x05,
  E_RW_RESOURCEARENA = 0x0C,
  E_RW_BADSTREAMACCESS = 0x0D,
  E_RW_BADSTREAMTYPE = 0x0E,
  E_RW_NOCAMERAUPDATE = 0x10,
  E_RW_TEXTURENOTFOUND = 0x16,
  E_RW_DEVICEERROR = 0x18,
  E_RW_ZEROLENGTH = 0x19,
};

// Records the error unless one is pending; returns its argument.
const RwError* RwErrorSet(const RwError* pError);
// Copies the pending error to pOut and clears it.
RwError* RwErrorGet(RwError* pOut);
// The message arguments are accepted and not used.
RwInt32 RwErrorMakeCode(RwInt32 iCode, ...);
// {plugin id, code} → RwErrorSet.
void RwErrorRaise(RwInt32 iPluginID, RwInt32 iCode);

void* RwErrorModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwErrorModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
// Called by the lifecycle when the live instance is released: its record goes with it.
void RwErrorModuleInstanceGone(void);
// Opened by the lifecycle around the device's start, which runs before the error module
// opens: an error raised meanwhile is kept until read (or the instance goes).
void RwErrorStartWindow(RwBool bOpen);

// ---------------------------------------------------------------------------------------
// Streams and chunks
// ---------------------------------------------------------------------------------------
enum RwStreamType {
  rwNASTREAM = 0,
  rwSTREAMFILE = 1,      // file handle supplied by the caller
  rwSTREAMFILENAME = 2,  // file opened by name
  rwSTREAMMEMORY = 3,
  rwSTREAMCUSTOM = 4,
};

enum RwStreamAccessType {
  rwNASTREAMACCESS = 0,
  rwSTREAMREAD = 1,
  rwSTREAMWRITE = 2,
  rwSTREAMAPPEND = 3,
};

struct RwMemory {
  RwUInt8* pStart;
  RwUInt32 uLength;
};

struct RwStreamCustom {
  RwBool (*pfnClose)(void* pData);
  RwUInt32 (*pfnRead)(void* pData, void* pBuffer, RwUInt32 uLength);
  RwBool (*pfnWrite)(void* pData, const void* pBuffer, RwUInt32 uLength);
  RwBool (*pfnSkip)(void* pData, RwUInt32 uLength);
  void* pData;
};

struct RwStreamMemory {
  RwUInt32 uPosition;
  RwUInt32 uCapacity;
  RwUInt8* pBuffer;
};

struct RwStream {
  RwInt32 iType;    // RwStreamType
  RwInt32 iAccess;  // RwStreamAccessType
  RwInt32 iPosition;
  union {
    void* pFile;
    RwStreamMemory sMemory;
    RwStreamCustom sCustom;
  } uData;
  RwBool bOwned;    // came from the stream free list; released by close
};

// The 12-byte header every engine file is built from (little-endian on disk).
struct RwChunkHeader {
  RwUInt32 uType;
  RwUInt32 uLength;     // payload bytes, this header excluded
  RwUInt32 uLibraryID;  // stamp
};
static_assert(sizeof(RwChunkHeader) == 12, "chunk header is a file format");

struct RwChunkHeaderInfo {
  RwUInt32 uType;
  RwUInt32 uLength;
  RwUInt32 uVersion;
  RwUInt32 uBuildNum;
  RwBool bIsComplex;  // the payload is itself a sequence of chunks
};

// Stamp encoding.
RwUInt32 RwLibraryStampMake(RwUInt32 uVersion, RwUInt32 uBuild);
void RwLibraryStampDecode(RwUInt32 uStamp, RwUInt32* puVersion, RwUInt32* puBuild);
inline RwBool RwLibraryVersionAccepted(RwUInt32 uVersion) {
  return uVersion >= rwLIBRARYMINVERSION && uVersion <= rwLIBRARYMAXVERSION;
}

RwStream* RwStreamOpen(RwInt32 iType, RwInt32 iAccess, const void* pData);
RwBool RwStreamClose(RwStream* pStream, void* pData);
RwUInt32 RwStreamRead(RwStream* pStream, void* pBuffer, RwUInt32 uLength);
RwStream* RwStreamWrite(RwStream* pStream, const void* pBuffer, RwUInt32 uLength);
RwStream* RwStreamSkip(RwStream* pStream, RwUInt32 uLength);

RwBool RwStreamReadChunkHeader(RwStream* pStream, RwUInt32* puType, RwUInt32* puLength,
                               RwUInt32* puVersion, RwUInt32* puBuild);
RwStream* RwStreamReadChunkHeaderInfo(RwStream* pStream, RwChunkHeaderInfo* pInfo);
RwStream* RwStreamWriteChunkHeader(RwStream* pStream, RwInt32 iType, RwInt32 iLength,
                                   RwUInt32 uVersion, RwUInt32 uBuild);
RwBool RwStreamFindChunk(RwStream* pStream, RwUInt32 uType, RwUInt32* puLength,
                         RwUInt32* puVersion);
// For readers that size an allocation from a chunk: TRUE with the bytes left when the
// stream is a memory stream (the only kind whose end is known up front).
RwBool RwStreamMemoryBytesLeft(const RwStream* pStream, RwUInt32* puLeft);
// The same for memory streams and file streams (whose file is measured, the position kept);
// FALSE for custom streams.
RwBool RwStreamBytesLeft(const RwStream* pStream, RwUInt32* puLeft);

RwStream* RwStreamReadInt32(RwStream* pStream, RwInt32* pBuffer, RwUInt32 uBytes);
RwStream* RwStreamReadInt16(RwStream* pStream, RwInt16* pBuffer, RwUInt32 uBytes);
RwStream* RwStreamReadReal(RwStream* pStream, RwReal* pBuffer, RwUInt32 uBytes);
RwStream* RwStreamWriteInt32(RwStream* pStream, const RwInt32* pBuffer, RwUInt32 uBytes);
RwStream* RwStreamWriteInt16(RwStream* pStream, const RwInt16* pBuffer, RwUInt32 uBytes);
RwStream* RwStreamWriteReal(RwStream* pStream, const RwReal* pBuffer, RwUInt32 uBytes);

// In-place byte-order and real conversions; identities on this platform, called at the same
// places every reader and writer needs them.
void* RwMemLittleEndian32(void* pMem, RwUInt32 uBytes);
void* RwMemLittleEndian16(void* pMem, RwUInt32 uBytes);
void* RwMemNative32(void* pMem, RwUInt32 uBytes);
void* RwMemNative16(void* pMem, RwUInt32 uBytes);
void* RwMemRealToFloat32(void* pMem, RwUInt32 uBytes);
void* RwMemFloat32ToReal(void* pMem, RwUInt32 uBytes);

// String chunks (0x02; 0x13 with 16-bit characters is read keeping the low bytes).
RwUInt32 RwStringStreamGetSize(const RwChar* pszString);
const RwChar* RwStringStreamWrite(const RwChar* pszString, RwStream* pStream);
// pBuffer NULL: the reader allocates the string; free it with RwStringDestroy.
RwChar* RwStringStreamRead(RwChar* pBuffer, RwStream* pStream);
// Bounded form for fixed buffers: a payload longer than uBufferSize fails with E_RW_READ.
RwChar* RwStringStreamReadBounded(RwChar* pBuffer, RwUInt32 uBufferSize, RwStream* pStream);
RwBool RwStringDestroy(RwChar* pszString);

RwBool RwStreamSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);
void* RwStreamModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwStreamModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

// The colour module has no block; it only counts the instances it is open for.
void* RwColourModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwColourModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

// ---------------------------------------------------------------------------------------
// Plugin registry
// ---------------------------------------------------------------------------------------
typedef void* (*RwPluginObjectConstructor)(void* pObject, RwInt32 iOffset, RwInt32 iSize);
typedef void* (*RwPluginObjectDestructor)(void* pObject, RwInt32 iOffset, RwInt32 iSize);
typedef void* (*RwPluginObjectCopy)(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize);
typedef RwStream* (*RwPluginDataChunkReadCallBack)(RwStream* pStream, RwInt32 iLength,
                                                   void* pObject, RwInt32 iOffset, RwInt32 iSize);
typedef RwStream* (*RwPluginDataChunkWriteCallBack)(RwStream* pStream, RwInt32 iLength,
                                                    const void* pObject, RwInt32 iOffset,
                                                    RwInt32 iSize);
typedef RwInt32 (*RwPluginDataChunkGetSizeCallBack)(const void* pObject, RwInt32 iOffset,
                                                    RwInt32 iSize);
typedef void* (*RwPluginDataChunkAlwaysCallBack)(void* pObject, RwInt32 iOffset, RwInt32 iSize);
typedef void* (*RwPluginDataChunkRightsCallBack)(void* pObject, RwInt32 iOffset, RwInt32 iSize,
                                                 RwUInt32 uExtraData);
typedef const RwChar* (*RwPluginErrorStrCallBack)(RwInt32 iCode);

struct RwPluginRegistry;

struct RwPluginRegEntry {
  RwInt32 iOffset;
  RwInt32 iSize;  // as given; the offset advance rounds it up to a multiple of 4
  RwUInt32 uPluginID;
  RwPluginDataChunkReadCallBack pfnReadCB;
  RwPluginDataChunkWriteCallBack pfnWriteCB;
  RwPluginDataChunkGetSizeCallBack pfnGetSizeCB;
  RwPluginDataChunkAlwaysCallBack pfnAlwaysCB;
  RwPluginDataChunkRightsCallBack pfnRightsCB;
  RwPluginObjectConstructor pfnConstructCB;
  RwPluginObjectDestructor pfnDestructCB;
  RwPluginObjectCopy pfnCopyCB;
  RwPluginErrorStrCallBack pfnErrStrCB;
  RwPluginRegEntry* pNextRegEntry;
  RwPluginRegEntry* pPrevRegEntry;
  RwPluginRegistry* pParentRegistry;
};

// One static record per object class. Initialise with RW_PLUGINREGISTRY_INIT(bare size).
struct RwPluginRegistry {
  RwInt32 iSizeOfStruct;      // with every registered extension
  RwInt32 iOrigSizeOfStruct;  // bare
  RwInt32 iMaxSizeOfStruct;   // 0: no limit
  RwInt32 iStaticAlloc;
  RwPluginRegEntry* pFirstRegEntry;
  RwPluginRegEntry* pLastRegEntry;
};
#define RW_PLUGINREGISTRY_INIT(bareSize) \
  { static_cast<RwInt32>(bareSize), static_cast<RwInt32>(bareSize), 0, 0, nullptr, nullptr }

RwInt32 RwPluginRegistryAddPlugin(RwPluginRegistry* pReg, RwInt32 iSize, RwUInt32 uPluginID,
                                  RwPluginObjectConstructor pfnConstruct,
                                  RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RwPluginRegistryGetPluginOffset(const RwPluginRegistry* pReg, RwUInt32 uPluginID);
RwBool RwPluginRegistrySetStaticPluginsSize(RwPluginRegistry* pReg, RwInt32 iSize);
const RwPluginRegistry* RwPluginRegistryInitObject(const RwPluginRegistry* pReg, void* pObject);
const RwPluginRegistry* RwPluginRegistryDeInitObject(const RwPluginRegistry* pReg, void* pObject);
const RwPluginRegistry* RwPluginRegistryCopyObject(const RwPluginRegistry* pReg, void* pDst,
                                                   const void* pSrc);
RwInt32 RwPluginRegistryAddPluginStream(RwPluginRegistry* pReg, RwUInt32 uPluginID,
                                        RwPluginDataChunkReadCallBack pfnRead,
                                        RwPluginDataChunkWriteCallBack pfnWrite,
                                        RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RwPluginRegistryAddStreamAlwaysCallBack(RwPluginRegistry* pReg, RwUInt32 uPluginID,
                                                RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RwPluginRegistryAddStreamRightsCallBack(RwPluginRegistry* pReg, RwUInt32 uPluginID,
                                                RwPluginDataChunkRightsCallBack pfnRights);
RwInt32 RwPluginRegistryGetSize(const RwPluginRegistry* pReg, const void* pObject);
const RwPluginRegistry* RwPluginRegistryWriteDataChunks(const RwPluginRegistry* pReg,
                                                        RwStream* pStream, const void* pObject);
const RwPluginRegistry* RwPluginRegistryReadDataChunks(const RwPluginRegistry* pReg,
                                                       RwStream* pStream, void* pObject);
const RwPluginRegistry* RwPluginRegistrySkipDataChunks(const RwPluginRegistry* pReg,
                                                       RwStream* pStream);
const RwPluginRegistry* RwPluginRegistryInvokeRights(const RwPluginRegistry* pReg,
                                                     RwUInt32 uPluginID, void* pObject,
                                                     RwUInt32 uExtraData);

// Entry free-list parameters; takes effect at the next RwEngineInit.
RwBool RwPluginRegistrySetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);
RwBool RwPluginRegistryModuleOpen(void);
RwBool RwPluginRegistryModuleClose(void);

// ---------------------------------------------------------------------------------------
// Vectors and matrices
// ---------------------------------------------------------------------------------------
struct RwV2d {
  RwReal x;
  RwReal y;
};
struct RwV3d {
  RwReal x;
  RwReal y;
  RwReal z;
};

enum RwMatrixFlag {
  rwMATRIXTYPENORMAL = 0x1,
  rwMATRIXTYPEORTHOGONAL = 0x2,
  rwMATRIXTYPEORTHONORMAL = 0x3,
  rwMATRIXTYPEMASK = 0x3,
  rwMATRIXINTERNALIDENTITY = 0x20000,
};

enum RwOpCombineType {
  rwCOMBINEREPLACE = 0,
  rwCOMBINEPRECONCAT = 1,   // the new transform first: M = T x M
  rwCOMBINEPOSTCONCAT = 2,  // after the existing one: M = M x T
};

// Row vectors: p maps to p.x*right + p.y*up + p.z*at + pos.
struct RwMatrix {
  RwV3d right;
  RwUInt32 flags;
  RwV3d up;
  RwUInt32 pad1;
  RwV3d at;
  RwUInt32 pad2;
  RwV3d pos;
  RwUInt32 pad3;
};
static_assert(sizeof(RwMatrix) == 64, "RwMatrix is 64 bytes");

struct RwMatrixTolerance {
  RwReal fNormal;
  RwReal fOrthogonal;
  RwReal fIdentity;
};

// The 52-byte struct of a matrix chunk.
struct RwMatrixChunkInfo {
  RwV3d right;
  RwV3d up;
  RwV3d at;
  RwV3d pos;
  RwInt32 iType;
};
static_assert(sizeof(RwMatrixChunkInfo) == 52, "matrix chunk struct is a file format");

typedef const RwV3d* (*RwVectorMultFn)(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount,
                                       const RwMatrix* pMatrix);
typedef void (*RwMatrixMultFn)(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB);

// The vector module's table of roots while it is open (NULL while closed: the entries are
// then worked out on the spot, the same values); read by RwSqrt inline, the physics' root.
extern const RwUInt32* g_puRwSqrtTable;
RwUInt32 RwSqrtTableEntry(RwInt32 iIndex);
inline RwReal RwSqrt(RwReal fValue) {
  const RwUInt32 u = std::bit_cast<RwUInt32>(fValue);
  if (u == 0) {
    return 0.0f;
  }
  const RwUInt32 uRounded = u + 0x800u;  // rounds the mantissa to 11 bits
  const RwInt32 iIndex = static_cast<RwInt32>((uRounded & 0xFFFFFFu) >> 12);
  const RwUInt32 uEntry = g_puRwSqrtTable != nullptr ? g_puRwSqrtTable[iIndex] : RwSqrtTableEntry(iIndex);
  return std::bit_cast<RwReal>(((uRounded & 0x7F800000u) >> 1) + uEntry);
}
RwReal RwInvSqrt(RwReal fValue);
RwReal RwV3dLength(const RwV3d* pIn);
RwReal RwV2dLength(const RwV2d* pIn);
RwReal RwV3dNormalize(RwV3d* pOut, const RwV3d* pIn);
RwReal RwV2dNormalize(RwV2d* pOut, const RwV2d* pIn);
RwReal RwV3dNormalizeFast(RwV3d* pOut, const RwV3d* pIn);
RwV3d* RwV3dTransformPoints(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount, const RwMatrix* pMatrix);
RwV3d* RwV3dTransformVectors(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount, const RwMatrix* pMatrix);
RwBool RwV3dSetTransformFunctions(RwVectorMultFn pfnPoints, RwVectorMultFn pfnVectors);
// The engine's portable routines (what NULL installs).
const RwV3d* RwV3dTransformPointsPortable(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount,
                                          const RwMatrix* pMatrix);
const RwV3d* RwV3dTransformVectorsPortable(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount,
                                           const RwMatrix* pMatrix);

// Small vector helpers (no table roots involved).
inline RwReal RwV3dDotProduct(const RwV3d* pA, const RwV3d* pB) {
  return pA->x * pB->x + pA->y * pB->y + pA->z * pB->z;
}
inline void RwV3dCrossProduct(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB) {
  const RwV3d r = {pA->y * pB->z - pA->z * pB->y, pA->z * pB->x - pA->x * pB->z,
                   pA->x * pB->y - pA->y * pB->x};
  *pOut = r;
}

RwMatrix* RwMatrixCreate(void);
RwBool RwMatrixDestroy(RwMatrix* pMatrix);
RwMatrix* RwMatrixSetIdentity(RwMatrix* pMatrix);
RwMatrix* RwMatrixCopy(RwMatrix* pDst, const RwMatrix* pSrc);
RwMatrix* RwMatrixMultiply(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB);
RwMatrix* RwMatrixTransform(RwMatrix* pMatrix, const RwMatrix* pTransform, RwInt32 iCombine);
RwMatrix* RwMatrixRotate(RwMatrix* pMatrix, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine);
RwMatrix* RwMatrixRotateOneMinusCosineSine(RwMatrix* pMatrix, const RwV3d* pUnitAxis,
                                           RwReal fOneMinusCosine, RwReal fSine, RwInt32 iCombine);
RwMatrix* RwMatrixScale(RwMatrix* pMatrix, const RwV3d* pScale, RwInt32 iCombine);
RwMatrix* RwMatrixTranslate(RwMatrix* pMatrix, const RwV3d* pOffset, RwInt32 iCombine);
RwMatrix* RwMatrixInvert(RwMatrix* pDst, const RwMatrix* pSrc);
RwMatrix* RwMatrixOrthoNormalize(RwMatrix* pDst, const RwMatrix* pSrc);
RwMatrix* RwMatrixOptimize(RwMatrix* pMatrix, const RwMatrixTolerance* pTolerance);
RwMatrix* RwMatrixUpdate(RwMatrix* pMatrix);
RwReal RwMatrixDeterminant(const RwMatrix* pMatrix);
const RwMatrix* RwMatrixQueryRotate(const RwMatrix* pMatrix, RwV3d* pUnitAxis, RwReal* pfAngle,
                                    RwV3d* pCenter);
RwBool RwMatrixSetMultiplyFunction(RwMatrixMultFn pfnMultiply);
RwBool RwMatrixSetOptimizations(RwInt32 iMask);
RwBool RwMatrixGetTolerance(RwMatrixTolerance* pTolerance);
RwBool RwMatrixSetTolerance(const RwMatrixTolerance* pTolerance);
RwBool RwMatrixSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);
void RwMatrixMultiplyPortable(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB);
// How RwMatrixMultiply multiplies as the matrix module's settings stand (its defaults while
// it is closed), kept by the module as they change.
struct RwMatrixMultiplyMode {
  RwBool bPortable;      // with RwMatrixMultiplyPortable
  RwBool bIdentityCopy;  // copying the other operand of one flagged identity
};
extern RwMatrixMultiplyMode g_sRwMatrixMultiplyMode;
// Whether RwMatrixMultiply multiplies with RwMatrixMultiplyPortable (no other multiply set);
// *pbIdentityCopy tells whether it copies the other operand of one flagged identity. Inline:
// every skeleton update asks.
inline RwBool RwMatrixMultiplyIsPortable(RwBool* pbIdentityCopy) {
  if (pbIdentityCopy != nullptr) {
    *pbIdentityCopy = g_sRwMatrixMultiplyMode.bIdentityCopy;
  }
  return g_sRwMatrixMultiplyMode.bPortable;
}

RwUInt32 RwMatrixStreamGetSize(const RwMatrix* pMatrix);
const RwMatrix* RwMatrixStreamWrite(const RwMatrix* pMatrix, RwStream* pStream);
RwMatrix* RwMatrixStreamRead(RwStream* pStream, RwMatrix* pMatrix);
RwStream* RwMatrixChunkInfoRead(RwStream* pStream, RwMatrixChunkInfo* pInfo, RwInt32* piBytesRead);

void* RwVectorModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwVectorModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwMatrixModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwMatrixModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

// Floating-point control while the engine runs: single precision, exceptions masked. On this
// x86-64 build maths runs on SSE, whose control register has no precision field: the mask
// bits are set there, the precision request has no effect.
void RwFpuForceSinglePrecision(void);
void RwFpuRestoreControlWord(void);
void RwFpuReforceSinglePrecision(void);

// ---------------------------------------------------------------------------------------
// Resource arena: one block taken when the engine starts (RwGlobals::uResArenaInitSize
// bytes), from which the pipelines allocate instanced data. Full, it evicts the least
// recently used entries, clearing their owners' references and notifying them.
// ---------------------------------------------------------------------------------------
struct RwResEntry;
typedef void (*RwResEntryDestroyNotify)(RwResEntry* pEntry);

// The header of every arena allocation; the entry's data follows it directly.
struct RwResEntry {
  RwLLLink sLink;          // in one of the two entry lists; pNext NULL when never linked
  RwInt32 iSize;           // data bytes
  void* pOwner;
  RwResEntry** ppOwnerRef; // the owner's pointer to this entry, or NULL
  RwResEntryDestroyNotify pfnDestroyNotify;
};

// Best-fit heap with 32-byte granularity laid over a block of memory: the header at the
// start, then blocks tiling the memory in address order.
struct RwResHeapBlock;
struct RwResHeap {
  RwResHeapBlock* pFirstBlock;
  RwResHeapBlock* pFreeHint;  // the lowest-addressed free block, or an earlier one
};
struct RwResHeapBlock {
  RwResHeap* pHeap;
  RwResHeapBlock* pNext;
  RwResHeapBlock* pPrev;
  RwUInt32 uSize;   // data bytes, a multiple of 32
  RwUInt32 uFlags;  // rwRESHEAPBLOCKUSED
};
static_assert(sizeof(RwResHeapBlock) == 32, "a heap block header is one 32-byte unit");
enum { rwRESHEAPBLOCKUSED = 0x1 };

RwResEntry* RwResourcesAllocateResEntry(void* pOwner, RwResEntry** ppOwnerRef, RwInt32 iSize,
                                        RwResEntryDestroyNotify pfnDestroyNotify);
RwBool RwResourcesFreeResEntry(RwResEntry* pEntry);
void RwResourcesUseResEntry(RwResEntry* pEntry);
// The frame boundary (the raster show operation calls it before presenting).
RwBool RwResourcesNextFrame(void);
RwBool RwResourcesEmptyArena(void);
RwBool RwResourcesSetArenaSize(RwUInt32 uSize);
RwInt32 RwResourcesGetArenaSize(void);
RwInt32 RwResourcesGetArenaUsage(void);

RwBool RwResHeapInit(void* pMemory, size_t uSize);
RwBool RwResHeapDestroy(RwResHeap* pHeap);
void* RwResHeapAlloc(RwResHeap* pHeap, size_t uSize);
void* RwResHeapZeroAlloc(RwResHeap* pHeap, size_t uCount, size_t uSize);
void* RwResHeapRealloc(void* pData, size_t uSize);
void RwResHeapFree(void* pData);
void RwResHeapGetStats(const RwResHeap* pHeap, RwUInt32* puUsed, RwUInt32* puFree, RwUInt32* puLargestUsed,
                       RwUInt32* puLargestFree, RwUInt32* puSmallestUsed, RwUInt32* puSmallestFree);

void* RwResourcesModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwResourcesModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
