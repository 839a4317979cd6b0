// Ogg Vorbis encoding over libvorbisenc and libogg.
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audioenc/audioenc.h"

namespace {

// A growing output block.
struct S_Output {
    uint8_t* pucData;
    size_t uSize;
    size_t uCapacity;
    // Set by a failed growth and not cleared again; Append then ignores further data, and
    // PlatVorbisEncode looks at it once, at the end.
    bool bFailed;
};

void Append(S_Output* psOut, const unsigned char* pucBytes, long lBytes)
{
    if (psOut->bFailed || lBytes <= 0)
        return;
    // Grows by doubling from 65,536 bytes: with 60,000 bytes held, adding 10,000 needs 70,000, so
    // the block goes to 131,072.
    if (psOut->uSize + (size_t)lBytes > psOut->uCapacity) {
        size_t uCapacity = psOut->uCapacity ? psOut->uCapacity * 2 : 65536;
        while (uCapacity < psOut->uSize + (size_t)lBytes)
            uCapacity *= 2;
        uint8_t* pucGrown = static_cast<uint8_t*>(realloc(psOut->pucData, uCapacity));
        if (pucGrown == NULL) {
            // A failed realloc leaves the old block alive, so pucData still owns it and
            // PlatVorbisEncode frees it.
            psOut->bFailed = true;
            return;
        }
        psOut->pucData = pucGrown;
        psOut->uCapacity = uCapacity;
    }
    memcpy(psOut->pucData + psOut->uSize, pucBytes, (size_t)lBytes);
    psOut->uSize += (size_t)lBytes;
}

void WritePages(ogg_stream_state* psStream, S_Output* psOut, bool bFlush)
{
    ogg_page sPage;
    // Flushing forces out even a partly filled page, while pageout yields a page only once enough
    // data has gathered. The page points into the stream's own memory, so its bytes are copied
    // before the next call.
    while (bFlush ? ogg_stream_flush(psStream, &sPage) : ogg_stream_pageout(psStream, &sPage)) {
        Append(psOut, sPage.header, sPage.header_len);
        Append(psOut, sPage.body, sPage.body_len);
    }
}

void SetReason(char* pszReason, const char* pszText)
{
    if (pszReason != NULL)
        snprintf(pszReason, kPlatVorbisReasonBytes, "%s", pszText);
}

}  // namespace

int PlatVorbisEncode(const int16_t* pSamples, uint32_t uFrames, int iChannels, int32_t iRate, float fQuality,
                     int32_t iSerial, uint8_t** ppData, size_t* puSize, char* pszReason)
{
    // Cleared first, so the reason is an empty string on success.
    SetReason(pszReason, "");
    if (ppData == NULL || puSize == NULL || (pSamples == NULL && uFrames > 0)) {
        SetReason(pszReason, "no samples or no output");
        return 0;
    }
    *ppData = NULL;
    *puSize = 0;
    if (iChannels < 1 || iChannels > 8 || iRate < 8000 || iRate > 96000) {
        SetReason(pszReason, "1 to 8 channels at 8,000 to 96,000 frames a second only");
        return 0;
    }
    vorbis_info sInfo;
    vorbis_info_init(&sInfo);
    if (vorbis_encode_init_vbr(&sInfo, iChannels, iRate, fQuality) != 0) {
        // vorbis_info_init has run by now, so the structure is cleared even though the encoder
        // refused.
        vorbis_info_clear(&sInfo);
        SetReason(pszReason, "the encoder refused the format");
        return 0;
    }
    vorbis_comment sComment;
    vorbis_comment_init(&sComment);
    vorbis_dsp_state sDsp;
    vorbis_block sBlock;
    vorbis_analysis_init(&sDsp, &sInfo);
    vorbis_block_init(&sDsp, &sBlock);
    ogg_stream_state sStream;
    ogg_stream_init(&sStream, iSerial);

    S_Output sOut = {};
    ogg_packet sHeader;
    ogg_packet sComments;
    ogg_packet sCodebooks;
    vorbis_analysis_headerout(&sDsp, &sComment, &sHeader, &sComments, &sCodebooks);
    ogg_stream_packetin(&sStream, &sHeader);
    ogg_stream_packetin(&sStream, &sComments);
    ogg_stream_packetin(&sStream, &sCodebooks);
    // The headers end a page of their own, as decoders expect.
    WritePages(&sStream, &sOut, true);

    constexpr uint32_t kChunk = 4096;
    uint32_t uDone = 0;
    bool bEnd = false;
    // Each pass feeds up to 4,096 frames and drains the blocks they complete. 10,000 frames go in
    // as 4,096, 4,096 and 1,808, and a fourth pass with a count of 0 tells the encoder that the
    // input has ended.
    while (!bEnd) {
        const uint32_t uCount = uFrames - uDone < kChunk ? uFrames - uDone : kChunk;
        if (uCount == 0) {
            vorbis_analysis_wrote(&sDsp, 0);
        } else {
            float** ppfBuffer = vorbis_analysis_buffer(&sDsp, (int)uCount);
            // Splits the interleaved samples into one float array per channel, scaled so that
            // -32,768 becomes -1.0.
            for (uint32_t i = 0; i < uCount; ++i)
                for (int c = 0; c < iChannels; ++c)
                    ppfBuffer[c][i] = pSamples[(size_t)(uDone + i) * iChannels + c] / 32768.0f;
            vorbis_analysis_wrote(&sDsp, (int)uCount);
            uDone += uCount;
        }
        while (vorbis_analysis_blockout(&sDsp, &sBlock) == 1) {
            vorbis_analysis(&sBlock, NULL);
            vorbis_bitrate_addblock(&sBlock);
            ogg_packet sPacket;
            while (vorbis_bitrate_flushpacket(&sDsp, &sPacket)) {
                ogg_stream_packetin(&sStream, &sPacket);
                WritePages(&sStream, &sOut, false);
                if (sPacket.e_o_s)
                    bEnd = true;
            }
        }
        // Ends the loop after the closing pass even if no packet carried the end-of-stream mark.
        if (uCount == 0)
            bEnd = true;
    }
    WritePages(&sStream, &sOut, true);

    // Cleared in reverse order of set-up: the block refers to the analysis state and that to the
    // info, which therefore goes last.
    ogg_stream_clear(&sStream);
    vorbis_block_clear(&sBlock);
    vorbis_dsp_clear(&sDsp);
    vorbis_comment_clear(&sComment);
    vorbis_info_clear(&sInfo);
    if (sOut.bFailed) {
        free(sOut.pucData);
        SetReason(pszReason, "out of memory");
        return 0;
    }
    *ppData = sOut.pucData;
    *puSize = sOut.uSize;
    return 1;
}
