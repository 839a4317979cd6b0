// The pack reader. The index is checked against the file's real size before anything is
// allocated from it, so a damaged or hostile pack can make opens fail but can never make
// us allocate or read past its end.
#include "lib/system/pack/pack.h"

#include <cstdlib>
#include <cstring>

#include "lib/system/log/log.h"
#include "platform/files/files.h"

namespace {

struct S_PackState {
    char* pszPath;           // copy of the pack's path
    FILE* pFile;             // the pack, opened "rb"
    uint64_t uFileSize;      // bytes, taken when the pack was opened
    uint32_t uCount;         // index entries
    S_PackEntry* psIndex;    // uCount entries
    int bInstalled;
    HpfOpenHook pfnOpenHook;
};

S_PackState s_Pack;

uint32_t ReadLe32(const uint8_t* puc)
{
    return (uint32_t)puc[0] | ((uint32_t)puc[1] << 8) | ((uint32_t)puc[2] << 16) |
           ((uint32_t)puc[3] << 24);
}

// Forgets the pack file and index; the open hook survives, as it belongs to the front end.
void PackRelease(void)
{
    if (s_Pack.pFile != NULL)
        fclose(s_Pack.pFile);
    free(s_Pack.pszPath);
    free(s_Pack.psIndex);
    s_Pack.pszPath = NULL;
    s_Pack.pFile = NULL;
    s_Pack.uFileSize = 0;
    s_Pack.uCount = 0;
    s_Pack.psIndex = NULL;
    s_Pack.bInstalled = 0;
}

// Reads the trailer and the index of the open pack. Every size is checked against the
// file before it is used.
int PackReadIndex(void)
{
    const char* pszPath = s_Pack.pszPath;
    uint64_t uFileSize = 0;
    if (!PlatFileGetSize(s_Pack.pFile, &uFileSize) || uFileSize < kPackTrailerBytes) {
        LogPrintf("hpf_install(): %s is too small to be a pack\n", pszPath);
        return 0;
    }
    s_Pack.uFileSize = uFileSize;

    uint8_t aucHeader[kPackHeaderBytes];
    if (PlatFileSeek(s_Pack.pFile, (int64_t)(uFileSize - kPackTrailerBytes), SEEK_SET) != 0 ||
        fread(aucHeader, 1, sizeof(aucHeader), s_Pack.pFile) != sizeof(aucHeader)) {
        LogPrintf("hpf_install(): Unable to read the trailer of %s\n", pszPath);
        return 0;
    }
    const uint32_t uCount = ReadLe32(aucHeader + 4);
    const uint32_t uGap = ReadLe32(aucHeader + 8);
    const uint64_t uIndexBytes = (uint64_t)uCount * kPackEntryBytes;
    if (uIndexBytes + uGap + kPackTrailerBytes > uFileSize) {
        LogPrintf("hpf_install(): An index of %u entries and a gap of %u bytes do not fit %s\n",
                  uCount, uGap, pszPath);
        return 0;
    }
    if (uCount == 0) {
        // An empty pack is its trailer and gap alone. A pack cut short ends in member data
        // whose zeros read as an empty index: refuse it rather than install nothing.
        if (uFileSize != kPackTrailerBytes + uGap) {
            LogPrintf("hpf_install(): %s is damaged: an empty index behind %llu bytes of data\n", pszPath,
                      (unsigned long long)(uFileSize - kPackTrailerBytes - uGap));
            return 0;
        }
        return 1;
    }

    const uint64_t uIndexStart = uFileSize - kPackTrailerBytes - uGap - uIndexBytes;
    if (PlatFileSeek(s_Pack.pFile, (int64_t)uIndexStart, SEEK_SET) != 0) {
        LogPrintf("hpf_install(): Unable to reach the index of %s\n", pszPath);
        return 0;
    }
    S_PackEntry* psIndex = (S_PackEntry*)calloc(uCount, kPackEntryBytes);
    if (psIndex == NULL) {
        LogPrintf("hpf_install(): No memory for an index of %u entries\n", uCount);
        return 0;
    }
    if (fread(psIndex, kPackEntryBytes, uCount, s_Pack.pFile) != uCount) {
        LogPrintf("hpf_install(): Short read of the index of %s\n", pszPath);
        free(psIndex);
        return 0;
    }
    for (uint32_t i = 0; i < uCount; ++i) {
        S_PackEntry* psEntry = &psIndex[i];
        // The words lie little-endian in the file whatever the host's order.
        psEntry->uOffset = ReadLe32((const uint8_t*)&psEntry->uOffset);
        psEntry->uSize = ReadLe32((const uint8_t*)&psEntry->uSize);
        if ((uint64_t)psEntry->uOffset + psEntry->uSize > uFileSize) {
            LogPrintf("hpf_install(): Entry %u (offset %u, size %u) lies beyond the end of %s\n",
                      i, psEntry->uOffset, psEntry->uSize, pszPath);
            free(psIndex);
            return 0;
        }
    }
    s_Pack.uCount = uCount;
    s_Pack.psIndex = psIndex;
    return 1;
}

// Brings a member's bytes into memory: one seek, one read. A read that does not deliver
// the whole member leaves the handle unloaded and frees what it allocated.
int PackLoad(S_HpfFile* psFile)
{
    if (psFile->uLoaded)
        return 1;
    if (s_Pack.pFile == NULL) {
        LogPrintf("hpf_load(): No pack is open to read %s\n", psFile->szName);
        return 0;
    }
    uint8_t* pucBuffer = psFile->pucBuffer;
    if (psFile->uOwnsBuffer || pucBuffer == NULL) {
        // One byte more than nothing, so that an empty member still has a buffer.
        pucBuffer = (uint8_t*)malloc(psFile->uSize != 0 ? psFile->uSize : 1);
        if (pucBuffer == NULL) {
            LogPrintf("hpf_load(): No memory for %u bytes of %s\n", psFile->uSize, psFile->szName);
            return 0;
        }
        psFile->uOwnsBuffer = 1;
    }
    size_t uRead = 0;
    if (PlatFileSeek(s_Pack.pFile, (int64_t)psFile->uDataOffset, SEEK_SET) == 0)
        uRead = fread(pucBuffer, 1, psFile->uSize, s_Pack.pFile);
    if (uRead != psFile->uSize) {
        LogPrintf("hpf_load(): Short read of %s (%zu of %u bytes)\n", psFile->szName, uRead,
                  psFile->uSize);
        if (psFile->uOwnsBuffer && pucBuffer != psFile->pucBuffer)
            free(pucBuffer);
        return 0;
    }
    psFile->pucBuffer = pucBuffer;
    psFile->pucCursor = pucBuffer;
    psFile->uEof = 0;
    psFile->uOpen = 0;
    psFile->auState[0] = 0;
    psFile->auState[1] = 0;
    psFile->uLoaded = 1;
    return 1;
}

// Loads on first access. A member that cannot be read reads as ended, so that loops that
// run until eof stop.
int PackEnsureLoaded(S_HpfFile* psFile)
{
    if (PackLoad(psFile))
        return 1;
    psFile->uEof = 1;
    return 0;
}

int ModeWrites(const char* pszMode)
{
    return strchr(pszMode, 'w') != NULL || strchr(pszMode, 'a') != NULL ||
           strchr(pszMode, '+') != NULL;
}

}  // namespace

int PackPathDigest(const char* pszPath, uint8_t aucDigest[kMd5DigestBytes])
{
    if (pszPath == NULL || aucDigest == NULL)
        return 0;
    const size_t uLength = strnlen(pszPath, kPackPathBytes);
    if (uLength >= kPackPathBytes || uLength <= kPackDataRootLength)
        return 0;
    char szKey[kPackPathBytes];
    const size_t uKeyLength = uLength - kPackDataRootLength;
    for (size_t i = 0; i < uKeyLength; ++i) {
        const char c = pszPath[kPackDataRootLength + i];
        szKey[i] = (c >= 'A' && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
    }
    S_Md5Context sContext;
    MD5Init(&sContext);
    MD5Update(&sContext, szKey, uKeyLength);
    MD5Final(aucDigest, &sContext);
    return 1;
}

int hpf_install(const char* pszPackPath)
{
    // A second install replaces the first pack rather than leaking it.
    PackRelease();
    if (pszPackPath == NULL) {
        LogPrintf("hpf_install(): No pack path\n");
        return 0;
    }
    const size_t uLength = strlen(pszPackPath);
    s_Pack.pszPath = (char*)malloc(uLength + 1);
    if (s_Pack.pszPath == NULL)
        return 0;
    memcpy(s_Pack.pszPath, pszPackPath, uLength + 1);
    s_Pack.pFile = PlatFileOpen(s_Pack.pszPath, "rb");
    if (s_Pack.pFile == NULL) {
        LogPrintf("hpf_install(): Unable to open %s\n", s_Pack.pszPath);
        PackRelease();
        return 0;
    }
    if (!PackReadIndex()) {
        PackRelease();
        return 0;
    }
    s_Pack.bInstalled = 1;
    return 1;
}

void hpf_shutdown(void)
{
    PackRelease();
}

int hpf_find(const char* pszPath)
{
    uint8_t aucDigest[kMd5DigestBytes];
    if (s_Pack.uCount == 0 || !PackPathDigest(pszPath, aucDigest))
        return -1;
    for (uint32_t i = 0; i < s_Pack.uCount; ++i) {
        if (memcmp(s_Pack.psIndex[i].aucDigest, aucDigest, kMd5DigestBytes) == 0)
            return (int)i;
    }
    return -1;
}

int hpf_exists(const char* pszPath)
{
    return hpf_find(pszPath) >= 0 ? 1 : 0;
}

S_HpfFile* hpf_open(const char* pszPath, const char* pszMode)
{
    // The pack is read-only: writing, updating and appending are refused without a word,
    // as callers probe with them.
    if (pszMode == NULL || ModeWrites(pszMode))
        return NULL;
    const int iEntry = hpf_find(pszPath);
    if (iEntry < 0) {
        LogPrintf("hpf_open(): Unable to locate file %s in gob file.\n",
                  pszPath != NULL ? pszPath : "(null)");
        return NULL;
    }
    S_HpfFile* psFile = (S_HpfFile*)calloc(1, sizeof(S_HpfFile));
    if (psFile == NULL)
        return NULL;
    // The path fits: hpf_find refuses paths of kPackPathBytes or more.
    memcpy(psFile->szName, pszPath, strlen(pszPath) + 1);
    psFile->uDataOffset = s_Pack.psIndex[iEntry].uOffset;
    psFile->uSize = s_Pack.psIndex[iEntry].uSize;
    psFile->uOpen = 1;
    psFile->uOwnsBuffer = 1;
    if (s_Pack.pfnOpenHook != NULL)
        s_Pack.pfnOpenHook(psFile);
    return psFile;
}

S_HpfFile* PackOpenWithBuffer(const char* pszPath, const char* pszMode, void* pBuffer)
{
    S_HpfFile* psFile = hpf_open(pszPath, pszMode);
    if (psFile == NULL) {
        LogPrintf("PackOpenWithBuffer(): Failed to open %s\n", pszPath != NULL ? pszPath : "(null)");
        return NULL;
    }
    if (pBuffer != NULL) {
        psFile->pucBuffer = (uint8_t*)pBuffer;
        psFile->uOwnsBuffer = 0;
    }
    return psFile;
}

int hpf_close(S_HpfFile* psFile)
{
    if (psFile == NULL)
        return -1;
    if (!psFile->uLoaded) {
        // Never read: nothing of ours in the buffer, but the handle itself must not leak.
        free(psFile);
        return -1;
    }
    if (psFile->uOwnsBuffer)
        free(psFile->pucBuffer);
    psFile->pucBuffer = NULL;
    psFile->pucCursor = NULL;
    psFile->uLoaded = 0;
    psFile->auState[0] = 0;
    psFile->auState[1] = 0;
    free(psFile);
    return 0;
}

size_t hpf_read(void* pBuffer, size_t uSize, size_t uCount, S_HpfFile* psFile)
{
    if (psFile == NULL || !PackEnsureLoaded(psFile) || psFile->uEof)
        return 0;
    size_t uWanted = 0;
    if (__builtin_mul_overflow(uSize, uCount, &uWanted))
        uWanted = SIZE_MAX;
    const uint8_t* pucEnd = psFile->pucBuffer + psFile->uSize;
    const size_t uLeft = (size_t)(pucEnd - psFile->pucCursor);
    if (uWanted > uLeft) {
        psFile->uEof = 1;
        if (uLeft == 0)
            return 0;
        uWanted = uLeft;
    }
    if (uWanted == 0)
        return 0;
    if (pBuffer == NULL)
        return 0;
    // memmove: hpf_extract reads a member into the very buffer the handle holds it in.
    memmove(pBuffer, psFile->pucCursor, uWanted);
    psFile->pucCursor += uWanted;
    return uWanted;
}

char* hpf_gets(char* pszBuffer, int iLength, S_HpfFile* psFile)
{
    if (pszBuffer == NULL || psFile == NULL || !PackEnsureLoaded(psFile) || psFile->uEof)
        return NULL;
    if (iLength <= 1)
        return NULL;
    const uint8_t* pucEnd = psFile->pucBuffer + psFile->uSize;
    int iStored = 0;
    while (iStored < iLength - 1) {
        if (psFile->pucCursor >= pucEnd) {
            psFile->uEof = 1;
            break;
        }
        char c = (char)*psFile->pucCursor++;
        if (c == '\r') {
            // CR LF and a lone CR both end the line; only an LF is swallowed with the CR.
            c = '\n';
            if (psFile->pucCursor < pucEnd && *psFile->pucCursor == '\n')
                ++psFile->pucCursor;
        }
        pszBuffer[iStored++] = c;
        pszBuffer[iStored] = '\0';
        if (c == '\n')
            break;
    }
    return iStored > 0 ? pszBuffer : NULL;
}

int hpf_eof(S_HpfFile* psFile)
{
    if (psFile == NULL)
        return 1;
    return psFile->uEof ? 1 : 0;
}

int hpf_seek(S_HpfFile* psFile, long lOffset, int iOrigin)
{
    if (psFile == NULL || !PackEnsureLoaded(psFile))
        return -1;
    const int64_t iSize = (int64_t)psFile->uSize;
    int64_t iCursor = (int64_t)(psFile->pucCursor - psFile->pucBuffer);
    int64_t iBase = iCursor;
    int bMove = 1;
    switch (iOrigin) {
        case 0: iBase = 0; break;
        case 1: iBase = iCursor; break;
        case 2: iBase = iSize; break;
        default: bMove = 0; break;
    }
    if (bMove) {
        int64_t iTarget = 0;
        if (__builtin_add_overflow(iBase, (int64_t)lOffset, &iTarget))
            iTarget = lOffset < 0 ? -1 : iSize;
        if (iTarget < 0)
            return -1;
        iCursor = iTarget < iSize ? iTarget : iSize;
        psFile->pucCursor = psFile->pucBuffer + iCursor;
    }
    psFile->uEof = iCursor >= iSize ? 1 : 0;
    return 0;
}

long hpf_tell(S_HpfFile* psFile)
{
    if (psFile == NULL || !psFile->uLoaded)
        return 0;
    return (long)(psFile->pucCursor - psFile->pucBuffer);
}

int hpf_extract(const char* pszPath, FILE* pFile)
{
    const int iEntry = hpf_find(pszPath);
    if (iEntry < 0 || pFile == NULL)
        return 0;
    const uint32_t uSize = s_Pack.psIndex[iEntry].uSize;
    uint8_t* pucBuffer = (uint8_t*)calloc(uSize != 0 ? uSize : 1, 1);
    if (pucBuffer == NULL)
        return 0;
    S_HpfFile* psFile = PackOpenWithBuffer(pszPath, "rb", pucBuffer);
    if (psFile == NULL) {
        free(pucBuffer);
        return 0;
    }
    const size_t uRead = hpf_read(pucBuffer, 1, uSize, psFile);
    const int bLoaded = psFile->uLoaded ? 1 : 0;
    hpf_close(psFile);
    int bDone = 0;
    if (!bLoaded || uRead != uSize)
        LogPrintf("hpf_extract(): Unable to read %s\n", pszPath);
    else if (uSize != 0 && fwrite(pucBuffer, 1, uSize, pFile) != uSize)
        LogPrintf("hpf_extract(): Unable to write %s\n", pszPath);
    else
        bDone = 1;
    free(pucBuffer);
    return bDone;
}

void hpf_set_open_hook(HpfOpenHook pfnHook)
{
    s_Pack.pfnOpenHook = pfnHook;
}
