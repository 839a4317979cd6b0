// soundpack <pack> <table.cpp> [<sources folder>]: builds the sound pack and the source of
// its table. With a sources folder each sound is read from <folder>/<table path>.wav (the
// path's backslashes as folders, ".OGG" replaced by ".wav"); without one the stand-in tones
// and noises are used.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/soundpack/soundpack.h"

int main(int iArgs, char** ppszArgs)
{
    if (iArgs < 3 || iArgs > 4) {
        fprintf(stderr, "usage: soundpack <pack> <table.cpp> [<sources folder>]\n");
        return 2;
    }
    std::vector<S_SoundSource> asSources(kSoundPackCount);
    for (int iId = 0; iId < kSoundPackCount; ++iId) {
        if (iArgs < 4) {
            asSources[iId] = SoundSourcePlaceholder(iId);
            continue;
        }
        const std::string sFile = SoundPackSourceFile(ppszArgs[3], iId);
        std::string sError;
        if (!SoundSourceReadWav(sFile, &asSources[iId], &sError)) {
            fprintf(stderr, "soundpack: %s\n", sError.c_str());
            return 1;
        }
    }
    std::string sError;
    if (!SoundPackBuild(asSources, ppszArgs[1], ppszArgs[2], &sError)) {
        fprintf(stderr, "soundpack: %s\n", sError.c_str());
        return 1;
    }
    return 0;
}
