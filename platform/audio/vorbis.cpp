// Ogg Vorbis decoding over libvorbisfile, in the shape of the calls the sound decoder makes:
// open over the caller's read, seek, close and tell callbacks, the stream's information and
// length, and reads of 16-bit samples.
#include <vorbis/vorbisfile.h>

#include <new>

#include "platform/audio/audio.h"

// Wraps libvorbisfile's decoder state in a heap record that a successful open hands to the caller,
// who passes it to the later calls and gives it back through PlatVorbisClear. A null record is
// turned away before the library is touched, and the library's own results pass through unchanged.
struct PlatVorbisFile {
    OggVorbis_File sFile;
};

int PlatVorbisOpenCallbacks(void* pvSource, PlatVorbisFile** ppFile, const char* pInitial, long lInitialBytes,
                            const S_PlatVorbisCallbacks* psCallbacks)
{
    if (ppFile == NULL)
        return PLATVORBIS_EFAULT;
    *ppFile = NULL;
    if (psCallbacks == NULL || psCallbacks->pfnRead == NULL)
        return PLATVORBIS_EFAULT;
    PlatVorbisFile* psFile = new (std::nothrow) PlatVorbisFile();
    if (psFile == NULL)
        return PLATVORBIS_EFAULT;
    ov_callbacks sCallbacks;
    sCallbacks.read_func = psCallbacks->pfnRead;
    sCallbacks.seek_func = psCallbacks->pfnSeek;
    sCallbacks.close_func = psCallbacks->pfnClose;
    sCallbacks.tell_func = psCallbacks->pfnTell;
    // The library copies the callbacks, so the local structure may go out of scope. The
    // lInitialBytes at pInitial are data already taken from the source, decoded ahead of what the
    // read callback gives.
    const int iResult = ov_open_callbacks(pvSource, &psFile->sFile, pInitial, lInitialBytes, sCallbacks);
    if (iResult != 0) {
        // A failed open leaves nothing to clear.
        delete psFile;
        return iResult;
    }
    *ppFile = psFile;
    return 0;
}

int PlatVorbisInfo(PlatVorbisFile* psFile, int* piChannels, long* plRate)
{
    if (psFile == NULL)
        return 0;
    // -1 asks for the link of a chained stream that is being decoded now.
    const vorbis_info* psInfo = ov_info(&psFile->sFile, -1);
    if (psInfo == NULL)
        return 0;
    if (piChannels != NULL)
        *piChannels = psInfo->channels;
    if (plRate != NULL)
        *plRate = psInfo->rate;
    return 1;
}

int64_t PlatVorbisPcmTotal(PlatVorbisFile* psFile, int iLink)
{
    if (psFile == NULL)
        return PLATVORBIS_EINVAL;
    return ov_pcm_total(&psFile->sFile, iLink);
}

long PlatVorbisRead(PlatVorbisFile* psFile, char* pBuffer, int iLength, int bBigEndian, int iWordSize, int bSigned,
                    int* piBitstream)
{
    if (psFile == NULL || pBuffer == NULL || iLength <= 0)
        return PLATVORBIS_EINVAL;
    int iBitstream = 0;
    // The result is the number of bytes written, 0 at the end of the stream, or a negative error.
    // One call may give fewer bytes than asked for, so callers have to loop.
    const long lRead = ov_read(&psFile->sFile, pBuffer, iLength, bBigEndian, iWordSize, bSigned, &iBitstream);
    if (piBitstream != NULL)
        *piBitstream = iBitstream;
    return lRead;
}

void PlatVorbisClear(PlatVorbisFile* psFile)
{
    if (psFile == NULL)
        return;
    // This also calls the close callback if one was given, so the source is finished with here.
    ov_clear(&psFile->sFile);
    delete psFile;
}
