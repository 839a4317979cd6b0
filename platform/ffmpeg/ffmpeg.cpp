// FFmpeg opened by its versioned library names (libavformat.so.59 for the 59 headers), so
// the functions found are the ones the headers describe.
#include "platform/ffmpeg/ffmpeg.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

#define PLAT_FFMPEG_NAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)
const char* const kapszLibraries[] = {
    PLAT_FFMPEG_NAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    PLAT_FFMPEG_NAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    PLAT_FFMPEG_NAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
    PLAT_FFMPEG_NAME("swscale", LIBSWSCALE_VERSION_MAJOR),
};
#undef PLAT_FFMPEG_NAME
constexpr int kLibraryCount = (int)(sizeof(kapszLibraries) / sizeof(kapszLibraries[0]));

struct S_Loaded {
    S_PlatFfmpeg sTable;
    bool bOk;
    char szReason[kPlatFfmpegReasonBytes];
};

// The handles stay open for the rest of the program: threads and freed contexts may still
// run the libraries' code until it ends.
S_Loaded Load(void)
{
    S_Loaded sLoaded = {};
    void* apHandle[kLibraryCount] = {};
    for (int i = 0; i < kLibraryCount; i++) {
        apHandle[i] = dlopen(kapszLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (apHandle[i] == NULL) {
            snprintf(sLoaded.szReason, sizeof(sLoaded.szReason), "cannot load %s", kapszLibraries[i]);
            return sLoaded;
        }
    }
    // Each name is looked up in the libraries in turn; the first that exports it wins.
    auto find = [&apHandle](const char* pszName) -> void* {
        for (void* pHandle : apHandle) {
            if (void* pSymbol = dlsym(pHandle, pszName))
                return pSymbol;
        }
        return NULL;
    };
#define PLAT_FFMPEG_FIND(name)                                                                     \
    sLoaded.sTable.name = reinterpret_cast<decltype(&::name)>(find(#name));                        \
    if (sLoaded.sTable.name == NULL) {                                                             \
        snprintf(sLoaded.szReason, sizeof(sLoaded.szReason), "FFmpeg has no %s", #name);           \
        return sLoaded;                                                                            \
    }
    PLAT_FFMPEG_FUNCTIONS(PLAT_FFMPEG_FIND)
#undef PLAT_FFMPEG_FIND
    // FFmpeg's own messages would go to stderr; the movie layers hand reasons back instead.
    sLoaded.sTable.av_log_set_level(AV_LOG_QUIET);
    sLoaded.bOk = true;
    return sLoaded;
}

}  // namespace

const S_PlatFfmpeg* PlatFfmpegLoad(char* pszReason)
{
    static const S_Loaded s_sLoaded = Load();
    if (!s_sLoaded.bOk) {
        if (pszReason != NULL)
            snprintf(pszReason, kPlatFfmpegReasonBytes, "%s", s_sLoaded.szReason);
        return NULL;
    }
    return &s_sLoaded.sTable;
}
