// MPEG-1 movies over libavformat, libavcodec and libswscale (opened on the first movie),
// decoded on one worker thread.
//
// Three frame buffers: the worker converts into its own (back), publishes it by swapping it
// with the ready one under the lock, and the caller takes the ready one by swapping it with
// the one it reads (front). Nobody ever touches a buffer another thread may be using, and
// the lock is held only for the swaps, never for a decode or a copy.
//
// After the open, only the worker touches FFmpeg's contexts: rewinds are requests that the
// worker carries out between frames.
#include "platform/movie/movie.h"

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/ffmpeg/ffmpeg.h"
#include "platform/files/files.h"

namespace {

// FFmpeg allocates this much for its read buffer and fills it through ReadSource, so it bounds a
// typical request, not the size of the source.
constexpr int kIoBufferBytes = 32 * 1024;
// Stream probing reads at most this much before giving up on finding the video.
constexpr int64_t kProbeBytes = 1024 * 1024;
// Events the caller has not fetched yet. PostEvent discards a new code once all eight slots are
// taken, so the oldest ones survive.
constexpr int kEventSlots = 8;
// Opening gives up when this many packets bring no picture: a large file of damaged data
// must not be read to its end before the open fails.
constexpr int kOpenPacketLimit = 4096;
// Stands in when the stream states no rate, or one outside 1 to 120 frames a second.
constexpr float kDefaultFramesPerSecond = 25.0f;
// SIMD converters may write a little past the last row.
constexpr size_t kFrameSlackBytes = 64;

// The outcome of one decoding step. The worker turns DECODE_END into a completion event and
// DECODE_FAILED into an abort event; both stop it until a rewind.
enum DecodeResult {
    DECODE_FRAME,
    DECODE_END,
    DECODE_FAILED,  // the stream could not be read any further
};

}  // namespace

// One open movie. Create it with new S_PlatMovie(), parentheses included: that zeroes the plain
// members, and FreeMovie relies on NULL pointers to clean up after an open that failed halfway.
// The mutex guards the playback flags, the published count, the play clock, the event queue and
// the swaps of buffer indices.
struct S_PlatMovie {
    const S_PlatFfmpeg* psAv;
    // The source: a file or a private copy of the caller's bytes.
    FILE* pFile;
    // Used when pFile is NULL. The copy belongs to the movie and is freed with it, so the caller
    // may release its own bytes once the open returns.
    uint8_t* pMemory;
    size_t uMemorySize;
    // Stays within 0 to uMemorySize, because SeekSource refuses targets beyond the end; ReadSource
    // subtracts it from the size without a further check.
    size_t uMemoryPos;

    AVIOContext* pIo;
    AVFormatContext* pFormat;
    AVCodecContext* pCodec;
    SwsContext* pScaler;
    AVPacket* pPacket;
    AVFrame* pDecoded;
    int iStream;
    // Set once the demuxer has no more packets and the decoder was told so; what follows are the
    // pictures the decoder still holds.
    bool bDraining;
    // Remembers, while the decoder drains, that reading stopped on an error and not at the end of
    // the stream.
    bool bReadFailed;
    // True only while OpenSource looks for its first showable frame; the packet limit applies just
    // then, not during playback.
    bool bOpening;
    int iOpenPackets;

    S_PlatMovieInfo sInfo;
    size_t uFrameBytes;
    uint8_t* apBuffer[3];
    // The three indices are a permutation of 0, 1 and 2. Change them only by swapping, or two
    // roles end up sharing one buffer.
    int iBack;
    int iReady;
    int iFront;

    std::mutex mutex;
    std::condition_variable wake;    // the worker waits here
    std::condition_variable events;  // GetEvent waits here
    std::thread worker;
    bool bQuit;
    bool bRunning;
    bool bPaced;
    // The ready buffer holds a frame the caller has not taken. Without it, TakeFrame would hand
    // back the old front buffer it has just swapped in.
    bool bFresh;
    // The worker sleeps while this is set, even if bRunning is true; a rewind request clears it.
    bool bAtEnd;
    bool bRewindAsked;
    bool bHaveBack;  // the back buffer holds a decoded frame not published yet
    // Frames published since the open or the last rewind carried out. It also sets the time at
    // which the next frame is due.
    uint32_t uPublished;
    // Packets the decoder rejected plus pictures that could not be converted, over the whole life
    // of the movie: a rewind does not reset it.
    uint32_t uDropped;
    double dPlayedSeconds;  // play time accumulated before the current run
    std::chrono::steady_clock::time_point tRunStart;
    int32_t aiEvents[kEventSlots];
    int iEventCount;
};

namespace {

// The format attribute lets the compiler check the arguments against the format string at each
// call.
void SetReason(char* pszReason, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
void SetReason(char* pszReason, const char* pszFormat, ...)
{
    // A caller that wants no explanation passes NULL. Otherwise its buffer must hold
    // kPlatMovieReasonBytes; a longer text is cut and still terminated.
    if (pszReason == NULL)
        return;
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(pszReason, kPlatMovieReasonBytes, pszFormat, args);
    va_end(args);
}

// FFmpeg's read callback. It may return fewer bytes than asked for, as it does near the end of the
// source.
int ReadSource(void* pOpaque, uint8_t* pBuffer, int iBytes)
{
    S_PlatMovie* psMovie = (S_PlatMovie*)pOpaque;
    if (iBytes <= 0)
        return 0;
    size_t uRead = 0;
    if (psMovie->pFile != NULL) {
        uRead = fread(pBuffer, 1, (size_t)iBytes, psMovie->pFile);
    } else {
        const size_t uLeft = psMovie->uMemorySize - psMovie->uMemoryPos;
        uRead = (size_t)iBytes < uLeft ? (size_t)iBytes : uLeft;
        if (uRead > 0)
            memcpy(pBuffer, psMovie->pMemory + psMovie->uMemoryPos, uRead);
        psMovie->uMemoryPos += uRead;
    }
    // A read callback must report the end as AVERROR_EOF; FFmpeg does not take 0 as the end of the
    // stream.
    return uRead == 0 ? AVERROR_EOF : (int)uRead;
}

// FFmpeg's seek callback. It works out an absolute target from the origin and offset, checks it
// against the source and returns the new position, or -1 with the position left as it was when the
// target is out of range.
int64_t SeekSource(void* pOpaque, int64_t iOffset, int iWhence)
{
    S_PlatMovie* psMovie = (S_PlatMovie*)pOpaque;
    int64_t iSize = -1;
    int64_t iPos = 0;
    if (psMovie->pFile != NULL) {
        uint64_t uSize = 0;
        if (PlatFileGetSize(psMovie->pFile, &uSize))
            iSize = (int64_t)uSize;
        iPos = PlatFileTell(psMovie->pFile);
    } else {
        iSize = (int64_t)psMovie->uMemorySize;
        iPos = (int64_t)psMovie->uMemoryPos;
    }
    // AVSEEK_FORCE is only a hint that may be combined with the origin, so it is masked off before
    // the comparisons.
    const int iHow = iWhence & ~AVSEEK_FORCE;
    // A question, not a move: FFmpeg wants the total size, and -1 says it is unknown.
    if (iHow == AVSEEK_SIZE)
        return iSize;
    int64_t iTarget = 0;
    if (iHow == SEEK_SET)
        iTarget = iOffset;
    else if (iHow == SEEK_CUR)
        iTarget = iPos + iOffset;
    else if (iHow == SEEK_END && iSize >= 0)
        iTarget = iSize + iOffset;
    else
        return -1;
    // The end itself is a valid target. With 1000 bytes, 1000 is accepted and the next read
    // reports the end, while 1001 is refused.
    if (iTarget < 0 || (iSize >= 0 && iTarget > iSize))
        return -1;
    if (psMovie->pFile != NULL)
        return PlatFileSeek(psMovie->pFile, iTarget, SEEK_SET) == 0 ? iTarget : -1;
    psMovie->uMemoryPos = (size_t)iTarget;
    return iTarget;
}

// Converts the decoded frame into the back buffer. false when the frame cannot be shown
// (its size or pixel format is not the one the movie opened with).
bool ConvertDecoded(S_PlatMovie* psMovie)
{
    const S_PlatFfmpeg* psAv = psMovie->psAv;
    const AVFrame* pFrame = psMovie->pDecoded;
    // The buffers were sized for the opening picture, so a stream that changes size midway must be
    // refused here, or the scaler would write past the buffer's end.
    if (pFrame->width != psMovie->sInfo.iWidth || pFrame->height != psMovie->sInfo.iHeight ||
        pFrame->format < 0 || pFrame->data[0] == NULL)
        return false;
    // The cached context is reused while size and format stay the same. If the pixel format
    // changes, FFmpeg frees the old context and returns a new one, so the result must replace
    // pScaler.
    psMovie->pScaler = psAv->sws_getCachedContext(psMovie->pScaler, pFrame->width, pFrame->height,
                                            (AVPixelFormat)pFrame->format, pFrame->width, pFrame->height,
                                            AV_PIX_FMT_BGR24,
                                            SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, NULL, NULL, NULL);
    if (psMovie->pScaler == NULL)
        return false;
    // The worker may use iBack without the lock, since after the open it is the only thread that
    // changes it.
    uint8_t* apDest[4] = {psMovie->apBuffer[psMovie->iBack], NULL, NULL, NULL};
    int aiDestPitch[4] = {psMovie->sInfo.iPitch, 0, 0, 0};
    return psAv->sws_scale(psMovie->pScaler, pFrame->data, pFrame->linesize, 0, pFrame->height, apDest,
                     aiDestPitch) == pFrame->height;
}

// Pulls the next decoded picture of the video stream into pDecoded. Packets that fail to
// decode are counted and skipped.
DecodeResult ReceiveNext(S_PlatMovie* psMovie)
{
    const S_PlatFfmpeg* psAv = psMovie->psAv;
    for (;;) {
        psAv->av_frame_unref(psMovie->pDecoded);
        const int iReceived = psAv->avcodec_receive_frame(psMovie->pCodec, psMovie->pDecoded);
        if (iReceived == 0)
            return DECODE_FRAME;
        // End of stream, or an error while draining, finishes the stream. The read error is
        // reported only now, after the pictures decoded before it have been delivered.
        if (iReceived == AVERROR_EOF || (iReceived != AVERROR(EAGAIN) && psMovie->bDraining))
            return psMovie->bReadFailed ? DECODE_FAILED : DECODE_END;
        if (iReceived != AVERROR(EAGAIN))
            psMovie->uDropped++;
        if (psMovie->bDraining)
            return psMovie->bReadFailed ? DECODE_FAILED : DECODE_END;

        // Each pass counts, packets of other streams included, and the count runs on over all
        // calls made during the open.
        if (psMovie->bOpening && ++psMovie->iOpenPackets > kOpenPacketLimit)
            return DECODE_FAILED;
        const int iRead = psAv->av_read_frame(psMovie->pFormat, psMovie->pPacket);
        if (iRead < 0) {
            psMovie->bReadFailed = iRead != AVERROR_EOF;
            psMovie->bDraining = true;
            // A NULL packet puts the decoder into draining mode, so that pictures it held back for
            // reordering still come out.
            psAv->avcodec_send_packet(psMovie->pCodec, NULL);
            continue;
        }
        if (psMovie->pPacket->stream_index == psMovie->iStream) {
            const int iSent = psAv->avcodec_send_packet(psMovie->pCodec, psMovie->pPacket);
            if (iSent < 0 && iSent != AVERROR(EAGAIN))
                psMovie->uDropped++;
        }
        psAv->av_packet_unref(psMovie->pPacket);
    }
}

// The next frame that can be shown, converted into the back buffer.
DecodeResult DecodeNext(S_PlatMovie* psMovie)
{
    for (;;) {
        const DecodeResult eResult = ReceiveNext(psMovie);
        if (eResult != DECODE_FRAME)
            return eResult;
        if (ConvertDecoded(psMovie))
            return DECODE_FRAME;
        psMovie->uDropped++;
    }
}

// Called by the worker without the lock, as it does file and decoder work. On false the position
// is not known to be the start, and the worker then reports an abort.
bool SeekToStart(S_PlatMovie* psMovie)
{
    const S_PlatFfmpeg* psAv = psMovie->psAv;
    // With the byte flag the target is a file offset, so going to 0 does not depend on the
    // stream's timestamps.
    bool bSeeked = psAv->av_seek_frame(psMovie->pFormat, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD) >= 0;
    if (!bSeeked) {
        // When the demuxer refuses a byte seek, move the source itself and drop the packets and
        // parser state buffered from the old position.
        bSeeked = psAv->avio_seek(psMovie->pFormat->pb, 0, SEEK_SET) == 0;
        if (bSeeked)
            psAv->avformat_flush(psMovie->pFormat);
    }
    // Leaves draining mode as well as dropping old reference pictures; without it a decoder that
    // reached its end would accept no more packets.
    psAv->avcodec_flush_buffers(psMovie->pCodec);
    psMovie->bDraining = false;
    psMovie->bReadFailed = false;
    return bSeeked;
}

// Seconds of play time, pauses excluded: 3.0 s saved at a pause plus 1.5 s since the next run
// gives 4.5. Call it with the mutex held.
double PlayClock(const S_PlatMovie* psMovie)
{
    double dSeconds = psMovie->dPlayedSeconds;
    if (psMovie->bRunning)
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - psMovie->tRunStart).count();
    return dSeconds;
}

// Call with the mutex held. Waiters are woken even if the queue was full, since there are events
// to fetch then too.
void PostEvent(S_PlatMovie* psMovie, int32_t iCode)
{
    if (psMovie->iEventCount < kEventSlots)
        psMovie->aiEvents[psMovie->iEventCount++] = iCode;
    psMovie->events.notify_all();
}

// Needs the mutex once the worker exists. If the caller never took the previous ready frame, that
// buffer becomes the back one and is overwritten: a slow caller skips frames and does not hold up
// the worker. From back 0, ready 1, front 2 this gives back 1, ready 0, front 2.
void Publish(S_PlatMovie* psMovie)
{
    const int iSwap = psMovie->iReady;
    psMovie->iReady = psMovie->iBack;
    psMovie->iBack = iSwap;
    psMovie->bFresh = true;
    psMovie->bHaveBack = false;
    psMovie->uPublished++;
}

// The lock is held except during seeking, decoding and waiting. State may have changed after each
// of those, so most branches go back to the top and test the flags again.
void WorkerMain(S_PlatMovie* psMovie)
{
    std::unique_lock<std::mutex> lock(psMovie->mutex);
    while (!psMovie->bQuit) {
        // Tested before the end and pause checks, so a rewind is carried out on a paused or
        // finished movie too.
        if (psMovie->bRewindAsked) {
            psMovie->bRewindAsked = false;
            lock.unlock();
            const bool bSeeked = SeekToStart(psMovie);
            lock.lock();
            // A frame converted before the rewind but not yet published must not appear after it.
            // Count and clock restart together, which makes the first frame due at once.
            psMovie->bHaveBack = false;
            psMovie->uPublished = 0;
            psMovie->dPlayedSeconds = 0.0;
            psMovie->tRunStart = std::chrono::steady_clock::now();
            // After a failed seek the worker sleeps until another rewind is asked for.
            psMovie->bAtEnd = !bSeeked;
            if (!bSeeked)
                PostEvent(psMovie, PLATMOVIE_EVENT_ERRORABORT);
            continue;
        }
        if (psMovie->bAtEnd || !psMovie->bRunning) {
            psMovie->wake.wait(lock);
            continue;
        }
        if (!psMovie->bHaveBack) {
            lock.unlock();
            const DecodeResult eResult = DecodeNext(psMovie);
            lock.lock();
            // Also keeps an end or error met at the old position from being posted after the
            // rewind has emptied the event queue.
            if (psMovie->bRewindAsked)
                continue;  // the frame belongs to the old position
            if (eResult != DECODE_FRAME) {
                psMovie->bAtEnd = true;
                PostEvent(psMovie, eResult == DECODE_END ? PLATMOVIE_EVENT_COMPLETE : PLATMOVIE_EVENT_ERRORABORT);
                continue;
            }
            psMovie->bHaveBack = true;
        }
        if (psMovie->bPaced) {
            // At 25 frames a second, frame 0 is due at 0 s and, with 50 frames published, the next
            // one at 2.0 s. Counting from the start keeps waiting errors from adding up; a late
            // worker publishes without waiting until it has caught up.
            const double dDue = psMovie->uPublished / (double)psMovie->sInfo.fFramesPerSecond;
            const double dNow = PlayClock(psMovie);
            if (dNow < dDue) {
                // The wait can end early through a rewind, a close, a pacing change or a spurious
                // wake-up. The converted frame stays in the back buffer and its due time is worked
                // out afresh.
                psMovie->wake.wait_for(lock, std::chrono::duration<double>(dDue - dNow));
                continue;
            }
        }
        Publish(psMovie);
    }
}

// Frees a movie in whatever state the open left it. The worker must be joined first, as it uses
// the contexts and buffers released below.
void FreeMovie(S_PlatMovie* psMovie)
{
    const S_PlatFfmpeg* psAv = psMovie->psAv;
    if (psMovie->worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(psMovie->mutex);
            // Set under the lock so that the worker cannot miss it between testing the flag and
            // starting to wait.
            psMovie->bQuit = true;
        }
        psMovie->wake.notify_all();
        psMovie->worker.join();
    }
    psAv->sws_freeContext(psMovie->pScaler);
    psAv->av_frame_free(&psMovie->pDecoded);
    psAv->av_packet_free(&psMovie->pPacket);
    psAv->avcodec_free_context(&psMovie->pCodec);
    psAv->avformat_close_input(&psMovie->pFormat);
    if (psMovie->pIo != NULL) {
        // With custom I/O, closing the format context leaves pIo to us. FFmpeg may have replaced
        // the buffer since the open, so free the one the context holds now.
        psAv->av_freep(&psMovie->pIo->buffer);
        psAv->avio_context_free(&psMovie->pIo);
    }
    for (uint8_t* pBuffer : psMovie->apBuffer)
        free(pBuffer);
    if (psMovie->pFile != NULL)
        fclose(psMovie->pFile);
    free(psMovie->pMemory);
    delete psMovie;
}

bool IsMpegVideo(AVCodecID eId)
{
    return eId == AV_CODEC_ID_MPEG1VIDEO || eId == AV_CODEC_ID_MPEG2VIDEO;
}

// Everything after the source is set: the demuxer, the decoder, the first frame, the worker.
S_PlatMovie* OpenSource(S_PlatMovie* psMovie, char* pszReason)
{
    const S_PlatFfmpeg* psAv = psMovie->psAv;
    uint8_t* pIoBuffer = (uint8_t*)psAv->av_malloc(kIoBufferBytes);
    if (pIoBuffer != NULL)
        psMovie->pIo = psAv->avio_alloc_context(pIoBuffer, kIoBufferBytes, 0, psMovie, ReadSource, NULL, SeekSource);
    if (psMovie->pIo == NULL) {
        // The I/O context did not take the buffer over, so FreeMovie would not find it.
        psAv->av_free(pIoBuffer);
        SetReason(pszReason, "out of memory");
        FreeMovie(psMovie);
        return NULL;
    }
    psMovie->pFormat = psAv->avformat_alloc_context();
    if (psMovie->pFormat == NULL) {
        SetReason(pszReason, "out of memory");
        FreeMovie(psMovie);
        return NULL;
    }
    psMovie->pFormat->pb = psMovie->pIo;
    psMovie->pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    psMovie->pFormat->probesize = kProbeBytes;
    psMovie->pFormat->max_analyze_duration = 5 * AV_TIME_BASE;
    // Only MPEG demuxers and decoders ever see the bytes.
    psMovie->pFormat->format_whitelist = psAv->av_strdup("mpeg,mpegvideo");
    // Both lists are copied with FFmpeg's allocator because the format context frees them itself.
    psMovie->pFormat->codec_whitelist = psAv->av_strdup("mpeg1video,mpeg2video");
    if (psAv->avformat_open_input(&psMovie->pFormat, NULL, NULL, NULL) < 0) {
        // avformat_open_input frees the context on failure.
        SetReason(pszReason, "not an MPEG stream");
        FreeMovie(psMovie);
        return NULL;
    }
    if (psAv->avformat_find_stream_info(psMovie->pFormat, NULL) < 0) {
        SetReason(pszReason, "unreadable stream");
        FreeMovie(psMovie);
        return NULL;
    }
    psMovie->iStream = psAv->av_find_best_stream(psMovie->pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, NULL, 0);
    if (psMovie->iStream < 0) {
        SetReason(pszReason, "no video stream");
        FreeMovie(psMovie);
        return NULL;
    }
    const AVStream* pStream = psMovie->pFormat->streams[psMovie->iStream];
    if (!IsMpegVideo(pStream->codecpar->codec_id)) {
        SetReason(pszReason, "video is not MPEG");
        FreeMovie(psMovie);
        return NULL;
    }
    const AVCodec* pDecoder = psAv->avcodec_find_decoder(pStream->codecpar->codec_id);
    psMovie->pCodec = pDecoder != NULL ? psAv->avcodec_alloc_context3(pDecoder) : NULL;
    psMovie->pPacket = psAv->av_packet_alloc();
    psMovie->pDecoded = psAv->av_frame_alloc();
    if (psMovie->pCodec == NULL || psMovie->pPacket == NULL || psMovie->pDecoded == NULL ||
        psAv->avcodec_parameters_to_context(psMovie->pCodec, pStream->codecpar) < 0) {
        SetReason(pszReason, "no decoder");
        FreeMovie(psMovie);
        return NULL;
    }
    // One decoding thread, so FFmpeg starts no further threads beside the worker.
    psMovie->pCodec->thread_count = 1;
    psMovie->pCodec->max_pixels = (int64_t)kPlatMovieMaxSide * kPlatMovieMaxSide;
    if (psAv->avcodec_open2(psMovie->pCodec, pDecoder, NULL) < 0) {
        SetReason(pszReason, "decoder refused the stream");
        FreeMovie(psMovie);
        return NULL;
    }

    // The size is the first picture's: the stream's header may claim anything.
    psMovie->bOpening = true;
    if (ReceiveNext(psMovie) != DECODE_FRAME) {
        SetReason(pszReason, "no frame decodes");
        FreeMovie(psMovie);
        return NULL;
    }
    const int iWidth = psMovie->pDecoded->width;
    const int iHeight = psMovie->pDecoded->height;
    if (iWidth <= 0 || iHeight <= 0 || iWidth > kPlatMovieMaxSide || iHeight > kPlatMovieMaxSide) {
        SetReason(pszReason, "frame size %dx%d out of range", iWidth, iHeight);
        FreeMovie(psMovie);
        return NULL;
    }
    psMovie->sInfo.iWidth = iWidth;
    psMovie->sInfo.iHeight = iHeight;
    // Three bytes a pixel, rounded up to a multiple of four: a width of 318 needs 954 bytes and
    // gets a pitch of 956, while 320 needs exactly 960.
    psMovie->sInfo.iPitch = (iWidth * 3 + 3) & ~3;
    AVRational sRate = pStream->avg_frame_rate;
    if (sRate.num <= 0 || sRate.den <= 0)
        sRate = pStream->r_frame_rate;
    float fRate = (sRate.num > 0 && sRate.den > 0) ? (float)av_q2d(sRate) : 0.0f;
    // A rate from a damaged header must not make the worker wait for hours or spin.
    if (!(fRate >= 1.0f && fRate <= 120.0f))
        fRate = kDefaultFramesPerSecond;
    psMovie->sInfo.fFramesPerSecond = fRate;
    psMovie->uFrameBytes = (size_t)psMovie->sInfo.iPitch * (size_t)iHeight;
    for (uint8_t*& pBuffer : psMovie->apBuffer) {
        pBuffer = (uint8_t*)calloc(1, psMovie->uFrameBytes + kFrameSlackBytes);
        if (pBuffer == NULL) {
            SetReason(pszReason, "out of memory");
            FreeMovie(psMovie);
            return NULL;
        }
    }
    psMovie->iBack = 0;
    psMovie->iReady = 1;
    psMovie->iFront = 2;
    // The picture that gave the size is also the first frame shown. If its pixel format cannot be
    // converted, later pictures are tried within the same packet limit.
    bool bConverted = ConvertDecoded(psMovie);
    if (!bConverted) {
        psMovie->uDropped++;
        bConverted = DecodeNext(psMovie) == DECODE_FRAME;
    }
    psMovie->bOpening = false;
    if (!bConverted) {
        SetReason(pszReason, "no frame decodes");
        FreeMovie(psMovie);
        return NULL;
    }
    // No lock is needed yet, as the worker does not exist. The first frame can thus be taken
    // before the movie runs, and the next is due one frame time into play.
    Publish(psMovie);
    psMovie->bPaced = true;
    psMovie->worker = std::thread(WorkerMain, psMovie);
    return psMovie;
}

}  // namespace

S_PlatMovie* PlatMovieOpenFile(const char* pszPath, char* pszReason)
{
    if (pszPath == NULL) {
        SetReason(pszReason, "no path");
        return NULL;
    }
    const S_PlatFfmpeg* psAv = PlatFfmpegLoad(pszReason);
    if (psAv == NULL)
        return NULL;
    FILE* pFile = PlatFileOpen(pszPath, "rb");
    if (pFile == NULL) {
        SetReason(pszReason, "cannot open the file");
        return NULL;
    }
    S_PlatMovie* psMovie = new S_PlatMovie();
    psMovie->psAv = psAv;
    psMovie->pFile = pFile;
    return OpenSource(psMovie, pszReason);
}

S_PlatMovie* PlatMovieOpenMemory(const void* pData, size_t uSize, char* pszReason)
{
    if (pData == NULL || uSize == 0) {
        SetReason(pszReason, "no data");
        return NULL;
    }
    const S_PlatFfmpeg* psAv = PlatFfmpegLoad(pszReason);
    if (psAv == NULL)
        return NULL;
    S_PlatMovie* psMovie = new S_PlatMovie();
    psMovie->psAv = psAv;
    psMovie->pMemory = (uint8_t*)malloc(uSize);
    if (psMovie->pMemory == NULL) {
        SetReason(pszReason, "out of memory");
        // Nothing else is attached to the movie yet, so a plain delete is enough.
        delete psMovie;
        return NULL;
    }
    memcpy(psMovie->pMemory, pData, uSize);
    psMovie->uMemorySize = uSize;
    return OpenSource(psMovie, pszReason);
}

void PlatMovieClose(S_PlatMovie* psMovie)
{
    if (psMovie != NULL)
        FreeMovie(psMovie);
}

int PlatMovieGetInfo(const S_PlatMovie* psMovie, S_PlatMovieInfo* psInfo)
{
    if (psMovie == NULL || psInfo == NULL)
        return 0;
    *psInfo = psMovie->sInfo;  // fixed at open
    return 1;
}

int PlatMovieRun(S_PlatMovie* psMovie)
{
    if (psMovie == NULL)
        return 0;
    {
        std::lock_guard<std::mutex> lock(psMovie->mutex);
        // A second call while running must not move tRunStart, or the time played since the first
        // call would be lost.
        if (!psMovie->bRunning) {
            psMovie->bRunning = true;
            psMovie->tRunStart = std::chrono::steady_clock::now();
        }
    }
    psMovie->wake.notify_all();
    return 1;
}

int PlatMoviePause(S_PlatMovie* psMovie)
{
    if (psMovie == NULL)
        return 0;
    std::lock_guard<std::mutex> lock(psMovie->mutex);
    if (psMovie->bRunning) {
        // Read the clock before clearing bRunning, since PlayClock adds the current run only while
        // that flag is set.
        psMovie->dPlayedSeconds = PlayClock(psMovie);
        psMovie->bRunning = false;
    }
    return 1;
}

int PlatMovieIsRunning(const S_PlatMovie* psMovie)
{
    if (psMovie == NULL)
        return 0;
    std::lock_guard<std::mutex> lock(const_cast<S_PlatMovie*>(psMovie)->mutex);
    // Tells whether the movie was run and not paused. It stays 1 after the last frame; the end
    // shows up as an event.
    return psMovie->bRunning ? 1 : 0;
}

void PlatMovieSetPaced(S_PlatMovie* psMovie, int bPaced)
{
    if (psMovie == NULL)
        return;
    {
        std::lock_guard<std::mutex> lock(psMovie->mutex);
        psMovie->bPaced = bPaced != 0;
    }
    // Wakes a worker that is waiting for a due time, so a frame held back by pacing goes out at
    // once when pacing is turned off.
    psMovie->wake.notify_all();
}

int PlatMovieTakeFrame(S_PlatMovie* psMovie, S_PlatMovieFrame* psFrame)
{
    if (psMovie == NULL || psFrame == NULL)
        return 0;
    std::lock_guard<std::mutex> lock(psMovie->mutex);
    if (!psMovie->bFresh)
        return 0;
    // The pixels handed out stay untouched until the next successful take, which gives this buffer
    // back for reuse, or until the close.
    const int iSwap = psMovie->iFront;
    psMovie->iFront = psMovie->iReady;
    psMovie->iReady = iSwap;
    psMovie->bFresh = false;
    psFrame->pPixels = psMovie->apBuffer[psMovie->iFront];
    psFrame->iWidth = psMovie->sInfo.iWidth;
    psFrame->iHeight = psMovie->sInfo.iHeight;
    psFrame->iPitch = psMovie->sInfo.iPitch;
    psFrame->uIndex = psMovie->uPublished - 1;
    return 1;
}

uint32_t PlatMovieFramesDecoded(const S_PlatMovie* psMovie)
{
    if (psMovie == NULL)
        return 0;
    std::lock_guard<std::mutex> lock(const_cast<S_PlatMovie*>(psMovie)->mutex);
    return psMovie->uPublished;
}

uint32_t PlatMovieFramesDropped(const S_PlatMovie* psMovie)
{
    if (psMovie == NULL)
        return 0;
    std::lock_guard<std::mutex> lock(const_cast<S_PlatMovie*>(psMovie)->mutex);
    return psMovie->uDropped;
}

int PlatMovieGetEvent(S_PlatMovie* psMovie, int32_t* piCode, uint32_t uTimeoutMs)
{
    if (psMovie == NULL)
        return 0;
    std::unique_lock<std::mutex> lock(psMovie->mutex);
    // The predicate guards against spurious wake-ups. A timeout of 0 only looks at the queue and
    // does not wait.
    if (psMovie->iEventCount == 0 && uTimeoutMs > 0)
        psMovie->events.wait_for(lock, std::chrono::milliseconds(uTimeoutMs),
                                 [psMovie] { return psMovie->iEventCount > 0; });
    if (psMovie->iEventCount == 0)
        return 0;
    if (piCode != NULL)
        *piCode = psMovie->aiEvents[0];
    // Events leave in the order they were posted. With one event queued the length is 0 and
    // nothing moves.
    memmove(psMovie->aiEvents, psMovie->aiEvents + 1, sizeof(int32_t) * (size_t)(psMovie->iEventCount - 1));
    psMovie->iEventCount--;
    return 1;
}

int PlatMovieRewind(S_PlatMovie* psMovie)
{
    if (psMovie == NULL)
        return 0;
    {
        std::lock_guard<std::mutex> lock(psMovie->mutex);
        // Only a request: the worker seeks later. Clearing bAtEnd lets a finished movie play
        // again, and emptying the queue keeps a completion from the previous pass from being read
        // as one of the new pass.
        psMovie->bRewindAsked = true;
        psMovie->bAtEnd = false;
        psMovie->iEventCount = 0;
    }
    psMovie->wake.notify_all();
    return 1;
}
