// The file-system edge of the save folder: folders made, listed and removed, files read,
// and files replaced safely. Paths are native ones (PlatPathToNative); the game's storage
// layer composes them below the documents folder.
//
// A file opened for writing ("wb", "wb+") is written to a fresh temporary file beside its
// target; closing it flushes the data to the disk and renames it over the target. A
// failed write, flush or rename leaves the old file whole and the temporary one removed.
#pragma once

#include <cstddef>
#include <cstdint>

// Kind of the last failure of any call below (per thread of the caller: main thread only).
enum E_PlatStorageError : int32_t {
    PLAT_STORAGE_OK = 0,
    PLAT_STORAGE_NOT_FOUND = 1,  // no such file or folder, or a bad name
    PLAT_STORAGE_NO_SPACE = 2,   // the disk or the quota is full
    PLAT_STORAGE_DENIED = 3,     // permissions, a read-only file system
    PLAT_STORAGE_IO = 4          // anything else
};
int PlatStorageLastError(void);

// Makes one folder; 1 when it was made or is already a folder, else 0.
int PlatStorageMakeDir(const char* pszPath);
// 1 when the path names a folder (links are not followed), else 0.
int PlatStorageIsDir(const char* pszPath);
// Calls pfnEntry with each entry name of the folder in the order the system lists them
// ("." and ".." included) until it returns 0. Returns the names passed, or -1 when the
// folder cannot be read.
typedef int (*PlatStorageEntryFn)(const char* pszName, void* pData);
int PlatStorageListDir(const char* pszPath, PlatStorageEntryFn pfnEntry, void* pData);
// Removes the folder and everything in it: files are made writable and removed, folders
// are emptied the same way and removed. Links are removed, never followed. 1 when the
// whole tree is gone (also when it did not exist), else 0.
int PlatStorageDeleteTree(const char* pszPath);

// Removes the temporary files of replacements (see the file comment) whose writer no longer
// runs, as an interrupted save leaves them, from the folder and its subfolders iLevels deep.
// Returns how many were removed.
int PlatStorageRemoveStaleTemporaries(const char* pszFolder, int iLevels);

// The process's working folder.
int PlatStorageGetCwd(char* pszOut, size_t uOutSize);
int PlatStorageSetCwd(const char* pszPath);

// An open file. Modes: "rb", "rb+" (the file itself), "wb", "wb+" (a replacement, see the
// file comment). NULL when the file cannot be opened or the mode is another one.
struct PlatStorageFile;
PlatStorageFile* PlatStorageFileOpen(const char* pszPath, const char* pszMode);
// Items read or written, as fread and fwrite count them; a short count is a failure
// (PlatStorageLastError tells which) and marks the file failed.
size_t PlatStorageFileRead(void* pBuffer, size_t uSize, size_t uCount, PlatStorageFile* psFile);
size_t PlatStorageFileWrite(const void* pBuffer, size_t uSize, size_t uCount,
                            PlatStorageFile* psFile);
// 1 when buffered data reached the system, else 0 (and the file is marked failed).
int PlatStorageFileFlush(PlatStorageFile* psFile);
// 1 after a failed read, write or flush.
int PlatStorageFileFailed(const PlatStorageFile* psFile);
// Closes the file. For a replacement: 1 when every write succeeded and the target now
// holds the new data; 0 otherwise, the target then unchanged. For the other modes: 1 when
// nothing failed. NULL gives 0.
int PlatStorageFileClose(PlatStorageFile* psFile);

// Test faults: the next iSkip calls of that kind succeed, then iCount calls fail (-1: all
// that follow) as the kind's error says. Used to prove that no failure is lost.
enum E_PlatStorageFault : int32_t {
    PLAT_FAULT_MAKEDIR = 0,  // PlatStorageMakeDir: denied
    PLAT_FAULT_OPEN,         // PlatStorageFileOpen: denied
    PLAT_FAULT_READ,         // PlatStorageFileRead: input/output error
    PLAT_FAULT_WRITE,        // PlatStorageFileWrite: half the data, then the disk is full
    PLAT_FAULT_FLUSH,        // flushing a file, also when a replacement is closed: full
    PLAT_FAULT_RENAME,       // the final rename of a replacement: input/output error
    PLAT_FAULT_DELETE,       // removing a file or folder: denied
    PLAT_FAULT_COUNT
};
void PlatStorageInjectFault(int iFault, int iSkip, int iCount);
void PlatStorageClearFaults(void);
