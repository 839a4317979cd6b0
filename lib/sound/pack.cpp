// The sound pack: the open file and the table it is read through. The table is generated
// with the pack by tools/soundpack (sound_table.cpp in the build folder), so its sizes,
// sectors and offsets are the pack's.
#include "lib/sound/sound_local.h"
#include "lib/system/log/log.h"
#include "platform/audio/audio.h"
#include "platform/files/files.h"

namespace {

// The open pack (NULL stands for the invalid handle) and the table given with it. Both are
// set on the main thread and read on the load thread too, under PackLock.
FILE* s_pPack;
const S_SoundFileInf* s_psTable;

// Closing the pack at program exit comes before the engine's threads are stopped, so the
// handle is only used, and only closed, under a lock of its own.
PlatSndMutex* PackLock(void)
{
    static PlatSndMutex* s_psLock = PlatSndMutexCreate();
    return s_psLock;
}

}  // namespace

const S_SoundFileInf* SoundGetFileTable(void)
{
    return g_asSoundFileTable;
}

int SoundPackOpen(const char* pszPath, const S_SoundFileInf* psTable)
{
    FILE* pPack = PlatFileOpen(pszPath, "rb");
    PlatSndMutexLock(PackLock());
    if (s_pPack != NULL)
        fclose(s_pPack);
    s_pPack = pPack;
    s_psTable = psTable;
    PlatSndMutexUnlock(PackLock());
    return pPack != NULL ? 1 : 0;
}

void SoundPackClose(void)
{
    PlatSndMutexLock(PackLock());
    if (s_pPack != NULL)
        fclose(s_pPack);
    s_pPack = NULL;
    PlatSndMutexUnlock(PackLock());
}

int SoundPackIsOpen(void)
{
    PlatSndMutexLock(PackLock());
    const int bOpen = s_pPack != NULL ? 1 : 0;
    PlatSndMutexUnlock(PackLock());
    return bOpen;
}

int64_t SoundPackRead(uint32_t uOffset, void* pBuffer, uint32_t uBytes)
{
    PlatSndMutexLock(PackLock());
    const int64_t iRead = s_pPack != NULL ? PlatFileReadAt(s_pPack, uOffset, pBuffer, uBytes) : -1;
    PlatSndMutexUnlock(PackLock());
    return iRead;
}

const S_SoundFileInf* SoundGetFileInf(int iId)
{
    if (iId < 0 || iId >= kSoundFileCount) {
        LogPrintf("SoundGetFileInf(): Attempt to get file information on negative id %d!\n", iId);
        return NULL;
    }
    PlatSndMutexLock(PackLock());
    const S_SoundFileInf* psTable = s_psTable != NULL ? s_psTable : g_asSoundFileTable;
    PlatSndMutexUnlock(PackLock());
    return &psTable[iId];
}
