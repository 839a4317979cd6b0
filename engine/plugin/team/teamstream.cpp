// Team and dictionary chunks: a dictionary as its entries' atomics, a team as its players'
// state, skeletons and texture replacements.
//
// Every index a file names (entries, slots, materials, players) and both counts are checked
// against the dictionary, the team and the chunk before use; a texture record naming
// something outside them is skipped with a log line.

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/os/os.h"
#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/team/team_local.h"

namespace {

constexpr RwUInt32 kStreamBuild = 0xFFFF;
// Four reals and three integers, 16 + 12 bytes. ReadPlayer and RpTeamStreamWrite have to move
// exactly these.
constexpr RwInt32 kPlayerFixedBytes = 28;  // sphere, flags, LOD, LOD activity
// Five 32-bit integers: kind, entry, slot, material, player. The end record has the same length,
// so the reader can fetch a whole record before it looks at the kind.
constexpr RwInt32 kRecordBytes = 20;
constexpr RwUInt32 kTextureSlots = 5;  // texture records name the levels of detail only

// These values are stored in the stream, so renumbering them would make existing files unreadable.
enum TeamTextureKind : RwInt32 {
  kTextureEnd = 0,
  kTextureTeam = 1,
  kTexturePlayer = 2,
  kTexturePlayerDual = 3,
};

// The outer chunk contains the struct with its 12-byte header, hence the extra 12: a struct of 100
// bytes sits in a chunk of 112. Sizes are written ahead of the data, so they must be computed
// exactly beforehand.
bool WriteHeaders(RwStream* pStream, RwInt32 iType, RwUInt32 uStructBytes) {
  return RwStreamWriteChunkHeader(pStream, iType, static_cast<RwInt32>(uStructBytes + 12), rwLIBRARYVERSION,
                                  kStreamBuild) != nullptr &&
         RwStreamWriteChunkHeader(pStream, rwID_STRUCT, static_cast<RwInt32>(uStructBytes), rwLIBRARYVERSION,
                                  kStreamBuild) != nullptr;
}

// The struct's length as the counts may trust it, uConsumed bytes into it: no more than the
// stream still holds.
RwUInt32 TrustedLength(RwStream* pStream, RwUInt32 uLength, RwUInt32 uConsumed) {
  // A header claiming 5000 bytes, with 8 consumed and 92 left in the stream, yields 100. This
  // keeps a false length from justifying a huge count and its allocation.
  RwUInt32 uLeft = 0;
  // A length below what was already consumed is passed on unchanged for the callers' own minimum
  // tests to reject. If the stream cannot tell what is left, the header's length stands.
  if (uLength < uConsumed || !RwStreamBytesLeft(pStream, &uLeft)) return uLength;
  return uLength - uConsumed > uLeft ? uConsumed + uLeft : uLength;
}

bool WriteInts(RwStream* pStream, std::initializer_list<RwInt32> aiValues) {
  for (RwInt32 i : aiValues) {
    if (RwStreamWriteInt32(pStream, &i, 4) == nullptr) return false;
  }
  return true;
}

// ---- the dictionary -----------------------------------------------------------------------

RwUInt32 EntryMask(const RpTeamDictionaryEntry& sEntry) {
  // Bit j stands for slot j, so filled slots 0 and 3 give 1 + 8 = 9. The reader walks the same
  // bits in the same order to know which atomics follow.
  RwUInt32 uMask = 0;
  for (RwUInt32 j = 0; j < rpTEAMELEMENTSLOTS; ++j) {
    if (sEntry.apElements[j] != nullptr) uMask |= 1u << j;
  }
  return uMask;
}

RwUInt32 DictionaryStructBytes(const RpTeamDictionary* pDictionary) {
  // Two counts, then one mask per entry. The loop adds each entry's type, so an entry without
  // atomics costs 8 bytes in total. This has to mirror RpTeamDictionaryStreamWrite item by item.
  RwUInt32 uBytes = 8 + 4 * pDictionary->uNumElements;
  for (RwUInt32 i = 0; i < pDictionary->uNumElements; ++i) {
    const RpTeamDictionaryEntry& sEntry = pDictionary->pElements[i];
    uBytes += 4;
    for (RpAtomic* pAtomic : sEntry.apElements) {
      if (pAtomic == nullptr) continue;
      // The 12 is the atomic's chunk header, which the size call leaves out; rigid atomics are
      // followed by a 4-byte node id.
      uBytes += 12 + RpAtomicStreamGetSize(pAtomic) + (sEntry.iType == rpTEAMELEMENTRIGID ? 4 : 0);
    }
  }
  return uBytes;
}

// One stored atomic into slot uSlot of entry uIndex; FALSE when the stream failed.
bool ReadEntryAtomic(RwStream* pStream, RpTeamDictionary* pDictionary, RwInt32 iType, RwUInt32 uSlot,
                     RwUInt32 uIndex) {
  if (!RwStreamFindChunk(pStream, rwID_ATOMIC, nullptr, nullptr)) {
    RwOsLogError("RpTeamDictionaryStreamRead: no atomic for slot %u of entry %u", uSlot, uIndex);
    return false;
  }
  RpAtomic* pAtomic = RpAtomicStreamRead(pStream);
  if (pAtomic == nullptr) {
    RwOsLogError("RpTeamDictionaryStreamRead: slot %u of entry %u is unreadable", uSlot, uIndex);
    return false;
  }
  RwFrame* pFrame = nullptr;
  bool bRead = true;
  // A rigid element's node id travels on a temporary frame attached to the atomic, so that
  // RpTeamDictionarySetLODElement can find it there. The integer follows the atomic's chunk and
  // must be read even though it is only needed afterwards.
  if (iType == rpTEAMELEMENTRIGID) {
    RwInt32 iNodeId = 0;
    bRead = RwStreamReadInt32(pStream, &iNodeId, 4) != nullptr;
    pFrame = bRead ? RwFrameCreate() : nullptr;
    if (pFrame != nullptr) {
      RpHAnimFrameSetID(pFrame, iNodeId);
      RpAtomicSetFrame(pAtomic, pFrame);
    }
    // The frame is null after a failed read as well as after a failed creation, so this one test
    // covers both.
    bRead = pFrame != nullptr;
  }
  if (bRead) RpTeamDictionarySetLODElement(pDictionary, pAtomic, iType, uSlot, uIndex);
  // Atomic and frame belong to this function and are released on success and failure alike.
  // Detaching first keeps the atomic from pointing at a frame about to be destroyed.
  RpAtomicSetFrame(pAtomic, nullptr);
  RpAtomicDestroy(pAtomic);
  if (pFrame != nullptr) RwFrameDestroy(pFrame);
  return bRead;
}

// ---- the team -------------------------------------------------------------------------------

// Hangs the player's whole frame tree on a clump of no atomics for one write or size.
template <typename Fn>
auto WithPlayerClump(const RpTeamPlayer* pPlayer, Fn fnUse) -> decltype(fnUse(static_cast<RpClump*>(nullptr))) {
  RpClump* pClump = RpClumpCreate();
  // Without a clump the result is a zero value of the callback's type: size 0 for TeamStructBytes,
  // false for RpTeamStreamWrite, which then reports failure.
  if (pClump == nullptr) return decltype(fnUse(pClump)){};
  // pFrame may lie below the top of its tree, so the root is attached to get the frames above it
  // too.
  if (pPlayer->pFrame != nullptr) RpClumpSetFrame(pClump, RwFrameGetRoot(pPlayer->pFrame));
  auto result = fnUse(pClump);
  // Destroying a clump destroys its frame tree, and this one is the player's, merely borrowed.
  RpClumpSetFrame(pClump, nullptr);
  RpClumpDestroy(pClump);
  return result;
}

// Calls fnRecord(kind, entry, slot, material, player, texture) for every texture record of
// the team, in the order they are written.
template <typename Fn>
bool ForAllTextureRecords(RpTeam* pTeam, Fn fnRecord) {
  // Sizing and writing both go through this walk, so the announced length and the written records
  // cannot select different textures. A false from fnRecord ends the walk and is handed back.
  const RpTeamDictionary* pDictionary = pTeam->pDictionary;
  if (pDictionary == nullptr) return true;
  for (RwUInt32 e = 0; e < pDictionary->uNumElements; ++e) {
    for (RwUInt32 s = 0; s < kTextureSlots; ++s) {
      RpAtomic* pAtomic = pDictionary->pElements[e].apElements[s];
      RpGeometry* pGeometry = pAtomic != nullptr ? RpAtomicGetGeometry(pAtomic) : nullptr;
      if (pGeometry == nullptr) continue;
      for (RwInt32 m = 0; m < RpGeometryGetNumMaterials(pGeometry); ++m) {
        RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, m);
        RwTexture* pOwn = RpMaterialGetTexture(pMaterial);
        RwTexture* pTeamTexture = RpTeamMaterialGetTeamTexture(pMaterial, pTeam);
        // A team texture equal to the material's own is no replacement and gets no record. The
        // player field is 0, as this kind does not use it.
        if (pTeamTexture != nullptr && pTeamTexture != pOwn &&
            !fnRecord(kTextureTeam, e, s, static_cast<RwUInt32>(m), 0u, pTeamTexture)) {
          return false;
        }
        const bool bDual = static_cast<RwUInt32>(RpMatFXMaterialGetEffects(pMaterial)) == kTeamDualPassEffect;
        for (RwUInt32 p = 0; p < pTeam->uNumPlayers; ++p) {
          RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, static_cast<RwInt32>(p));
          RwTexture* pPlayerTexture = RpTeamMaterialGetPlayerTexture(pMaterial, pPlayer);
          // Likewise, a player texture gets a record only when it differs from both the material's
          // own and the team's.
          if (pPlayerTexture != nullptr && pPlayerTexture != pOwn && pPlayerTexture != pTeamTexture &&
              !fnRecord(kTexturePlayer, e, s, static_cast<RwUInt32>(m), p, pPlayerTexture)) {
            return false;
          }
          // Dual textures are asked for only when the material has the dual-pass effect.
          if (!bDual) continue;
          RwTexture* pDualTexture = RpTeamMaterialGetPlayerDualTexture(pMaterial, pPlayer);
          if (pDualTexture != nullptr && pDualTexture != RpMatFXMaterialGetDualTexture(pMaterial) &&
              !fnRecord(kTexturePlayerDual, e, s, static_cast<RwUInt32>(m), p, pDualTexture)) {
            return false;
          }
        }
      }
    }
  }
  return true;
}

RwUInt32 TeamStructBytes(RpTeam* pTeam) {
  // Two counts and two reals make 16 bytes; the extra record is the end marker, present even when
  // there are no textures.
  RwUInt32 uBytes = 16 + kRecordBytes;
  for (RwUInt32 p = 0; p < pTeam->uNumPlayers; ++p) {
    const RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, static_cast<RwInt32>(p));
    // With 10 slots a player takes 28 + 40 + 12 = 80 bytes plus the clump itself. RpTeamStreamRead
    // uses the same 80 as its minimum per player.
    uBytes += kPlayerFixedBytes + 4 * pTeam->uNumElements + 12 +
              WithPlayerClump(pPlayer, [](RpClump* pClump) { return RpClumpStreamGetSize(pClump); });
  }
  ForAllTextureRecords(pTeam, [&](RwInt32, RwUInt32, RwUInt32, RwUInt32, RwUInt32, RwTexture* pTexture) {
    uBytes += kRecordBytes + 12 + RwTextureStreamGetSize(pTexture);
    return true;
  });
  return uBytes;
}

// The frame carrying the hierarchy: the clump's own, else the first below it depth-first.
RwFrame* FindHierarchyFrame(RwFrame* pFrame) {
  // Returning pFrame also passes a null through, so a clump without a frame gives null.
  if (pFrame == nullptr || RpHAnimFrameGetHierarchy(pFrame) != nullptr) return pFrame;
  RwFrame* pFound = nullptr;
  // RwFrameForAllChildren stops when its callback returns null, so a hit returns null and a miss
  // returns the child. Each miss writes null to pFound, leaving it null if no child has a
  // hierarchy.
  RwFrameForAllChildren(
      pFrame,
      [](RwFrame* pChild, void* pData) -> RwFrame* {
        RwFrame*& rpFound = *static_cast<RwFrame**>(pData);
        rpFound = FindHierarchyFrame(pChild);
        return rpFound != nullptr ? nullptr : pChild;
      },
      &pFound);
  return pFound;
}

// Returns false only when the stream can no longer be followed or the skeleton cannot be loaded,
// and the whole team is then given up. Bad values inside a readable player are logged and replaced
// or skipped.
bool ReadPlayer(RwStream* pStream, RpTeam* pTeam, RpTeamPlayer* pPlayer, RwUInt32 uPlayer) {
  RwReal afSphere[4];
  RwInt32 aiState[3];
  if (RwStreamReadReal(pStream, afSphere, sizeof(afSphere)) == nullptr ||
      RwStreamReadInt32(pStream, aiState, sizeof(aiState)) == nullptr) {
    RwOsLogError("RpTeamStreamRead: the stream ends in player %u", uPlayer);
    return false;
  }
  *RpTeamPlayerGetBoundingSphere(pPlayer) = {{afSphere[0], afSphere[1], afSphere[2]}, afSphere[3]};
  const RwUInt32 uFlags = static_cast<RwUInt32>(aiState[0]);
  // Just the activity and shadow bits are taken from the stored flags; other bits have no effect.
  RpTeamPlayerSetActivity(pPlayer, (uFlags & rpTEAMPLAYERACTIVE) != 0);
  RpTeamPlayerSetShadowActivity(pPlayer, (uFlags & rpTEAMPLAYERSHADOW) != 0);
  RwInt32 iLOD = aiState[1];
  if (iLOD < 0 || iLOD > rpTEAMMAXLOD) {
    RwOsLogError("RpTeamStreamRead: player %u has level of detail %d", uPlayer, iLOD);
    // Clamped to the nearest end, so -2 becomes 0, and the player is kept.
    iLOD = iLOD < 0 ? 0 : rpTEAMMAXLOD;
  }
  RpTeamPlayerSetLOD(pPlayer, iLOD);
  RpTeamPlayerSetLODActivity(pPlayer, aiState[2]);
  // Without a dictionary the number of entries is 0, which leaves -1 as the one index accepted
  // below.
  const RwUInt32 uEntries = pTeam->pDictionary != nullptr ? pTeam->pDictionary->uNumElements : 0;
  for (RwUInt32 s = 0; s < pTeam->uNumElements; ++s) {
    RwInt32 iIndex = -1;
    if (RwStreamReadInt32(pStream, &iIndex, 4) == nullptr) {
      RwOsLogError("RpTeamStreamRead: the stream ends in player %u's elements", uPlayer);
      return false;
    }
    // -1 stands for an empty slot. The integer has already been consumed, so skipping a bad one
    // leaves the stream in step for the next slot.
    if (iIndex < -1 || (iIndex >= 0 && static_cast<RwUInt32>(iIndex) >= uEntries)) {
      RwOsLogError("RpTeamStreamRead: player %u's slot %u names entry %d of %u", uPlayer, s, iIndex, uEntries);
      continue;
    }
    RpTeamPlayerSetElement(pPlayer, s, iIndex);
  }
  if (!RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr)) {
    RwOsLogError("RpTeamStreamRead: no skeleton for player %u", uPlayer);
    return false;
  }
  RpClump* pClump = RpClumpStreamRead(pStream);
  if (pClump == nullptr) {
    RwOsLogError("RpTeamStreamRead: player %u's skeleton is unreadable", uPlayer);
    return false;
  }
  RwFrame* pHierarchyFrame = FindHierarchyFrame(RpClumpGetFrame(pClump));
  if (pHierarchyFrame != nullptr && RpTeamPlayerSetHierarchyFrame(pPlayer, pHierarchyFrame) != nullptr) {
    // Marks the tree as changed, so that its world matrices are recomputed from the matrices just
    // loaded.
    RwFrameUpdateObjects(RwFrameGetRoot(pHierarchyFrame));
    RpClumpSetFrame(pClump, nullptr);  // the player owns the tree now
  } else {
    // The frames stay attached to the clump here and go with it below; the player remains without
    // this skeleton.
    RwOsLogError("RpTeamStreamRead: player %u's skeleton carries no hierarchy", uPlayer);
  }
  RpClumpDestroy(pClump);
  return true;
}

// One texture record after its five integers; FALSE when the stream failed.
bool ReadTextureRecord(RwStream* pStream, RpTeam* pTeam, const RwInt32 aiRecord[5]) {
  // The texture is read before the record is judged. A record that names something invalid can
  // then be skipped with the stream already standing at the next one.
  if (!RwStreamFindChunk(pStream, rwID_TEXTURE, nullptr, nullptr)) {
    RwOsLogError("RpTeamStreamRead: no texture for a record of kind %d", aiRecord[0]);
    return false;
  }
  RwTexture* pTexture = RwTextureStreamRead(pStream);
  if (pTexture == nullptr) {
    RwOsLogError("RpTeamStreamRead: a texture of kind %d is unreadable; the material keeps its own", aiRecord[0]);
    return true;
  }
  const RpTeamDictionary* pDictionary = pTeam->pDictionary;
  const RwInt32 iKind = aiRecord[0];
  // The casts turn negative numbers into very large ones, -1 into 4294967295, so a single upper
  // comparison rejects both ends.
  const RwUInt32 uEntry = static_cast<RwUInt32>(aiRecord[1]);
  const RwUInt32 uSlot = static_cast<RwUInt32>(aiRecord[2]);
  const RwInt32 iMaterial = aiRecord[3];
  const RwUInt32 uPlayer = static_cast<RwUInt32>(aiRecord[4]);
  RpAtomic* pAtomic = pDictionary != nullptr && uEntry < pDictionary->uNumElements && uSlot < kTextureSlots
                          ? pDictionary->pElements[uEntry].apElements[uSlot]
                          : nullptr;
  RpGeometry* pGeometry = pAtomic != nullptr ? RpAtomicGetGeometry(pAtomic) : nullptr;
  RpMaterial* pMaterial = pGeometry != nullptr ? RpGeometryGetMaterial(pGeometry, iMaterial) : nullptr;
  const bool bPlayerKind = iKind == kTexturePlayer || iKind == kTexturePlayerDual;
  // The player number matters for the two player kinds only; a team record is accepted whatever
  // that field holds. An unknown kind is refused here, so the branches below need no further case.
  if (pMaterial == nullptr || (iKind != kTextureTeam && !bPlayerKind) || (bPlayerKind && uPlayer >= pTeam->uNumPlayers)) {
    RwOsLogError("RpTeamStreamRead: a record of kind %d names entry %d, slot %d, material %d, player %d; skipped",
                 iKind, aiRecord[1], aiRecord[2], iMaterial, aiRecord[4]);
    RwTextureDestroy(pTexture);
    return true;
  }
  if (iKind == kTextureTeam) {
    // The team keeps no reference: the one the read took keeps the texture alive.
    RpTeamMaterialSetTeamTexture(pMaterial, pTeam, pTexture);
    return true;
  }
  RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, static_cast<RwInt32>(uPlayer));
  if (iKind == kTexturePlayer) {
    RpTeamMaterialSetPlayerTexture(pMaterial, pPlayer, pTexture);
  } else {
    RpTeamMaterialSetPlayerDualTexture(pMaterial, pPlayer, pTexture);
  }
  RwTextureDestroy(pTexture);  // the material holds its own reference
  return true;
}

}  // namespace

// The size of what the outer header announces: the struct and its 12-byte header, without the
// outer header itself.
RwUInt32 RpTeamDictionaryStreamGetSize(const RpTeamDictionary* pDictionary) {
  return pDictionary != nullptr ? DictionaryStructBytes(pDictionary) + 12 : 0;
}

// Writes the headers, the counts, the masks and then the entries. Null reports a failed write, and
// what had been written by then stays in the stream.
const RpTeamDictionary* RpTeamDictionaryStreamWrite(const RpTeamDictionary* pDictionary, RwStream* pStream) {
  if (pDictionary == nullptr || !WriteHeaders(pStream, rwID_TEAMDICTIONARY, DictionaryStructBytes(pDictionary)) ||
      !WriteInts(pStream, {static_cast<RwInt32>(pDictionary->uNumElements), rpTEAMELEMENTSLOTS})) {
    return nullptr;
  }
  // The masks stand together ahead of the entries, since the reader loads them in one call before
  // it creates the dictionary.
  for (RwUInt32 i = 0; i < pDictionary->uNumElements; ++i) {
    if (!WriteInts(pStream, {static_cast<RwInt32>(EntryMask(pDictionary->pElements[i]))})) return nullptr;
  }
  for (RwUInt32 i = 0; i < pDictionary->uNumElements; ++i) {
    const RpTeamDictionaryEntry& sEntry = pDictionary->pElements[i];
    if (!WriteInts(pStream, {sEntry.iType})) return nullptr;
    // Filled slots go out in ascending order with no slot number; the mask alone tells the reader
    // where each belongs.
    for (RpAtomic* pAtomic : sEntry.apElements) {
      if (pAtomic == nullptr) continue;
      if (RpAtomicStreamWrite(pAtomic, pStream) == nullptr) return nullptr;
      if (sEntry.iType == rpTEAMELEMENTRIGID) {
        RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
        // A rigid atomic without a frame stores -1 in place of a node id, so the integer the
        // reader expects is there.
        if (!WriteInts(pStream, {pFrame != nullptr ? RpHAnimFrameGetID(pFrame) : -1})) return nullptr;
      }
    }
  }
  return pDictionary;
}

// Starts by looking for the struct, so the dictionary's own chunk header must have been consumed
// already. The caller receives a complete dictionary or null.
RpTeamDictionary* RpTeamDictionaryStreamRead(RwStream* pStream) {
  RwUInt32 uLength = 0;
  RwInt32 aiCounts[2];
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, nullptr) ||
      RwStreamReadInt32(pStream, aiCounts, sizeof(aiCounts)) == nullptr) {
    RwOsLogError("RpTeamDictionaryStreamRead: no dictionary struct");
    return nullptr;
  }
  // Each entry takes its mask and its type at least.
  uLength = TrustedLength(pStream, uLength, 8);
  // A struct of 100 bytes allows (100 - 8) / 8 = 11 entries. The test for less than 8 has to come
  // before the subtraction, which would wrap to a huge value.
  if (aiCounts[0] < 0 || uLength < 8 || static_cast<RwUInt32>(aiCounts[0]) > (uLength - 8) / 8) {
    RwOsLogError("RpTeamDictionaryStreamRead: %d entries in a struct of %u bytes", aiCounts[0], uLength);
    return nullptr;
  }
  const RwUInt32 uEntries = static_cast<RwUInt32>(aiCounts[0]);
  // One word more than needed, so that a dictionary of no entries does not request 0 bytes and
  // take a null for lack of memory.
  RwUInt32* puMasks = static_cast<RwUInt32*>(RwMalloc(4 * (uEntries + 1)));
  if (puMasks == nullptr) {
    RwErrorRaise(rwID_TEAMPLUGIN, RwErrorMakeCode(E_RW_NOMEM, static_cast<RwInt32>(4 * (uEntries + 1))));
    return nullptr;
  }
  RpTeamDictionary* pDictionary = nullptr;
  if (uEntries > 0 && RwStreamReadInt32(pStream, reinterpret_cast<RwInt32*>(puMasks), 4 * uEntries) == nullptr) {
    RwOsLogError("RpTeamDictionaryStreamRead: the stream ends in the masks");
  } else {
    pDictionary = RpTeamDictionaryCreate(uEntries);
  }
  // The loop ends by itself once a failure has set pDictionary to null, and does not start if
  // creation failed. Either way the masks are freed below.
  for (RwUInt32 i = 0; pDictionary != nullptr && i < uEntries; ++i) {
    RwInt32 iType = 0;
    bool bRead = RwStreamReadInt32(pStream, &iType, 4) != nullptr;
    // Bits at or above rpTEAMELEMENTSLOTS are ignored, which keeps uSlot within the entry's array.
    for (RwUInt32 j = 0; bRead && j < rpTEAMELEMENTSLOTS; ++j) {
      if ((puMasks[i] & (1u << j)) != 0) bRead = ReadEntryAtomic(pStream, pDictionary, iType, j, i);
    }
    if (!bRead) {
      RwOsLogError("RpTeamDictionaryStreamRead: entry %u of %u is unreadable", i, uEntries);
      RpTeamDictionaryDestroy(pDictionary);
      pDictionary = nullptr;
    }
  }
  RwFree(puMasks);
  return pDictionary;
}

RwUInt32 RpTeamStreamGetSize(RpTeam* pTeam) { return pTeam != nullptr ? TeamStructBytes(pTeam) + 12 : 0; }

// The counts, ranges, players and texture records must keep the order in which RpTeamStreamRead
// takes them. Null reports failure and leaves the partial output in the stream.
RpTeam* RpTeamStreamWrite(RpTeam* pTeam, RwStream* pStream) {
  if (pTeam == nullptr || !WriteHeaders(pStream, rwID_TEAM, TeamStructBytes(pTeam)) ||
      !WriteInts(pStream, {static_cast<RwInt32>(pTeam->uNumElements), static_cast<RwInt32>(pTeam->uNumPlayers)})) {
    return nullptr;
  }
  const RwReal afRanges[2] = {pTeam->fLODFarRange, pTeam->fLODScale};
  if (RwStreamWriteReal(pStream, afRanges, sizeof(afRanges)) == nullptr) return nullptr;
  for (RwUInt32 p = 0; p < pTeam->uNumPlayers; ++p) {
    const RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, static_cast<RwInt32>(p));
    const RwSphere& s = pPlayer->sBoundingSphere;
    const RwReal afSphere[4] = {s.center.x, s.center.y, s.center.z, s.radius};
    if (RwStreamWriteReal(pStream, afSphere, sizeof(afSphere)) == nullptr ||
        !WriteInts(pStream, {static_cast<RwInt32>(pPlayer->uFlags), pPlayer->iLOD, pPlayer->iLODActivity}) ||
        (pTeam->uNumElements > 0 &&
         RwStreamWriteInt32(pStream, pPlayer->piElements, 4 * pTeam->uNumElements) == nullptr) ||
        !WithPlayerClump(pPlayer, [&](RpClump* pClump) { return RpClumpStreamWrite(pClump, pStream) != nullptr; })) {
      return nullptr;
    }
  }
  const bool bRecords = ForAllTextureRecords(
      pTeam, [&](RwInt32 iKind, RwUInt32 e, RwUInt32 s, RwUInt32 m, RwUInt32 p, RwTexture* pTexture) {
        return WriteInts(pStream, {iKind, static_cast<RwInt32>(e), static_cast<RwInt32>(s), static_cast<RwInt32>(m),
                                   static_cast<RwInt32>(p)}) &&
               RwTextureStreamWrite(pTexture, pStream) != nullptr;
      });
  // Written as a full five-integer record, because the reader fetches that much before it tests
  // the kind.
  if (!bRecords || !WriteInts(pStream, {kTextureEnd, 0, 0, 0, 0})) return nullptr;
  return pTeam;
}

// pDictionary should be the one the team was written with, as elements and texture records refer
// to its entries by number. It may be null, in which case nonnegative indices and texture records
// are skipped.
RpTeam* RpTeamStreamRead(RwStream* pStream, RpTeamDictionary* pDictionary) {
  RwUInt32 uLength = 0;
  RwInt32 aiCounts[2];
  RwReal afRanges[2];
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, nullptr) ||
      RwStreamReadInt32(pStream, aiCounts, sizeof(aiCounts)) == nullptr ||
      RwStreamReadReal(pStream, afRanges, sizeof(afRanges)) == nullptr) {
    RwOsLogError("RpTeamStreamRead: no team struct");
    return nullptr;
  }
  // Every player takes its fixed words, its slots and a clump header at least.
  uLength = TrustedLength(pStream, uLength, 16);
  const RwInt32 iSlots = aiCounts[0];
  const RwInt32 iPlayers = aiCounts[1];
  // Computed in 64 bits because 1073741824 slots of 4 bytes would wrap to 0 in 32. A negative slot
  // count is taken as 0 for this sum and refused in the next test.
  const uint64_t uPerPlayer = kPlayerFixedBytes + 12 + 4 * static_cast<uint64_t>(iSlots < 0 ? 0 : iSlots);
  // With 10 slots a player needs at least 80 bytes, so a struct of 1636 bytes, less the 16 of the
  // head and the 20 of the end record, allows 20 players.
  if (iSlots < 0 || iPlayers < 0 || uLength < 16 + kRecordBytes ||
      uPerPlayer * static_cast<uint64_t>(iPlayers) > uLength - 16 - kRecordBytes) {
    RwOsLogError("RpTeamStreamRead: %d players of %d slots in a struct of %u bytes", iPlayers, iSlots, uLength);
    return nullptr;
  }
  RpTeam* pTeam = RpTeamCreate(static_cast<RwUInt32>(iPlayers), static_cast<RwUInt32>(iSlots));
  if (pTeam == nullptr) return nullptr;
  // Has to come before the players, since ReadPlayer checks element indices against the team's
  // dictionary.
  RpTeamSetDictionary(pTeam, pDictionary);
  RpTeamSetLODFarRange(pTeam, afRanges[0]);
  for (RwUInt32 p = 0; p < pTeam->uNumPlayers; ++p) {
    if (!ReadPlayer(pStream, pTeam, RpTeamGetPlayer(pTeam, static_cast<RwInt32>(p)), p)) {
      RpTeamDestroy(pTeam);
      return nullptr;
    }
  }
  // The number of records is not stored; they run until one of kind kTextureEnd. A stream that
  // stops earlier counts as a failure, and the team is destroyed with all it has loaded.
  for (;;) {
    RwInt32 aiRecord[5];
    if (RwStreamReadInt32(pStream, aiRecord, sizeof(aiRecord)) == nullptr) {
      RwOsLogError("RpTeamStreamRead: the stream ends before the end record");
      RpTeamDestroy(pTeam);
      return nullptr;
    }
    if (aiRecord[0] == kTextureEnd) break;
    if (!ReadTextureRecord(pStream, pTeam, aiRecord)) {
      RpTeamDestroy(pTeam);
      return nullptr;
    }
  }
  return pTeam;
}
