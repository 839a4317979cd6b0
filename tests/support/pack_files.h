// The engine's file functions over the installed data pack, as the game installs them at
// start-up, for tests that load the demo pack through the engine without the start-up.
#pragma once

#include "engine/src/plcore/plcore.h"
#include "lib/system/pack/pack.h"

namespace pack_files {

inline RwBool Exists(const RwChar* psz) { return hpf_exists(psz); }
inline void* Open(const RwChar* psz, const RwChar* pszMode) { return hpf_open(psz, pszMode); }
inline int Close(void* p) { return hpf_close(static_cast<S_HpfFile*>(p)); }
inline size_t Read(void* pBuf, size_t uSize, size_t uCount, void* p)
{
    return hpf_read(pBuf, uSize, uCount, static_cast<S_HpfFile*>(p));
}
inline RwChar* Gets(RwChar* pBuf, int iMax, void* p) { return hpf_gets(pBuf, iMax, static_cast<S_HpfFile*>(p)); }
inline int Eof(void* p) { return hpf_eof(static_cast<S_HpfFile*>(p)); }
inline int Seek(void* p, long l, int i) { return hpf_seek(static_cast<S_HpfFile*>(p), l, i); }
inline long Tell(void* p) { return hpf_tell(static_cast<S_HpfFile*>(p)); }

// Points every file function of the set at the pack.
inline void Install(RwFileFunctions* ps)
{
    ps->pfnExists = Exists;
    ps->pfnOpen = Open;
    ps->pfnClose = Close;
    ps->pfnRead = Read;
    ps->pfnGets = Gets;
    ps->pfnEof = Eof;
    ps->pfnSeek = Seek;
    ps->pfnTell = Tell;
}

}  // namespace pack_files
