// Real files on disk for the game's readers: opening a game path (backslash separated, as
// the game writes it) as a C runtime file, and 64-bit positions and sizes. The game keeps
// using the C runtime's fread/fwrite/fclose on what PlatFileOpen returns; only the path
// conversion and the large-file calls live here, behind the platform edge.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens pszPath (backslashes become '/') with the C runtime mode pszMode. NULL when an
// argument is NULL, the native path would be too long, or the file does not open. Only
// regular files open (see PlatFileOpenNative).
FILE* PlatFileOpen(const char* pszPath, const char* pszMode);

// Opens a native path with the C runtime mode pszMode ("r", "rb", "w+b", "ab", ...), but
// only when it names a regular file: a FIFO, a device, a socket or a folder gives NULL at
// once (errno EINVAL, or EISDIR for a folder) instead of an open that waits for a writer
// or a read that never ends. A write mode creates a missing file as fopen does.
FILE* PlatFileOpenNative(const char* pszNative, const char* pszMode);

// Moves the file position; iOrigin is SEEK_SET, SEEK_CUR or SEEK_END. 0 ok, -1 failure.
int PlatFileSeek(FILE* pFile, int64_t iOffset, int iOrigin);

// The file position, or -1.
int64_t PlatFileTell(FILE* pFile);

// The size of an open file in bytes. 1 ok (*puSize set), 0 failure.
int PlatFileGetSize(FILE* pFile, uint64_t* puSize);

// Reads uBytes at uOffset without using or moving the file position, so that several
// threads may read one open file: the bytes read (fewer only where the file ends), or -1.
int64_t PlatFileReadAt(FILE* pFile, uint64_t uOffset, void* pBuffer, size_t uBytes);
