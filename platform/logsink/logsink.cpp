// Log transport over an AF_UNIX datagram socket. A datagram is the colour word (4 bytes,
// little-endian) followed by the line and its terminator; nothing past the terminator is
// sent, so no stale stack bytes leave the process.
#include "platform/logsink/logsink.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr size_t kHeaderBytes = 4;

int MakeAddress(struct sockaddr_un* psAddr)
{
    memset(psAddr, 0, sizeof(*psAddr));
    psAddr->sun_family = AF_UNIX;
    return PlatLogSinkPath(psAddr->sun_path, sizeof(psAddr->sun_path));
}

// One socket for every sender of the process, made on first use (thread-safe static).
int SenderSocket(void)
{
    static const int s_iSocket = [] {
        int iSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (iSocket >= 0) {
            struct timeval tv = {1, 0};
            setsockopt(iSocket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
        }
        return iSocket;
    }();
    return s_iSocket;
}

}  // namespace

int PlatLogSinkPath(char* pszOut, size_t uOutSize)
{
    if (!pszOut || uOutSize == 0)
        return 0;
    // A socket name is short (about 100 bytes); a runtime folder too deep for it falls back
    // to the /tmp name, by the same rule on the game's side and the viewer's.
    size_t uFit = uOutSize < sizeof(((struct sockaddr_un*)0)->sun_path) ? uOutSize
                                                                       : sizeof(((struct sockaddr_un*)0)->sun_path);
    const char* pszRuntime = getenv("XDG_RUNTIME_DIR");
    int iLen = -1;
    if (pszRuntime && pszRuntime[0] == '/')
        iLen = snprintf(pszOut, uOutSize, "%s/tarnvale-log.sock", pszRuntime);
    if (iLen < 0 || (size_t)iLen >= uFit)
        iLen = snprintf(pszOut, uOutSize, "/tmp/tarnvale-log-%u.sock", (unsigned)getuid());
    if (iLen < 0 || (size_t)iLen >= uFit) {
        pszOut[0] = '\0';
        return 0;
    }
    return 1;
}

int PlatLogSinkPresent(void)
{
    struct sockaddr_un sAddr;
    if (!MakeAddress(&sAddr))
        return 0;
    struct stat st;
    if (lstat(sAddr.sun_path, &st) != 0)
        return 0;
    // Only a socket of our own user: a name another user planted in /tmp gets nothing.
    return S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

int PlatLogSinkSend(uint32_t uColour, const char* pszLine)
{
    if (!pszLine)
        return 0;
    int iSocket = SenderSocket();
    if (iSocket < 0)
        return 0;
    struct sockaddr_un sAddr;
    if (!MakeAddress(&sAddr))
        return 0;

    unsigned char aucPacket[kHeaderBytes + kLogSinkLineBytes];
    aucPacket[0] = (unsigned char)(uColour & 0xff);
    aucPacket[1] = (unsigned char)((uColour >> 8) & 0xff);
    aucPacket[2] = (unsigned char)((uColour >> 16) & 0xff);
    aucPacket[3] = (unsigned char)((uColour >> 24) & 0xff);
    size_t uLen = strnlen(pszLine, kLogSinkLineBytes - 1);
    memcpy(aucPacket + kHeaderBytes, pszLine, uLen);
    aucPacket[kHeaderBytes + uLen] = '\0';

    ssize_t iSent;
    do {
        iSent = sendto(iSocket, aucPacket, kHeaderBytes + uLen + 1, MSG_NOSIGNAL,
                       (const struct sockaddr*)&sAddr, sizeof(sAddr));
    } while (iSent < 0 && errno == EINTR);
    return iSent == (ssize_t)(kHeaderBytes + uLen + 1);
}

int PlatLogSinkListen(void)
{
    struct sockaddr_un sAddr;
    if (!MakeAddress(&sAddr))
        return -1;
    int iSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (iSocket < 0)
        return -1;

    if (bind(iSocket, (const struct sockaddr*)&sAddr, sizeof(sAddr)) != 0) {
        if (errno != EADDRINUSE) {
            close(iSocket);
            return -1;
        }
        // The name exists. When a live viewer owns it, step aside; when it is a leftover
        // of a viewer that died, take it over.
        int iProbe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int iLive = iProbe >= 0 && connect(iProbe, (const struct sockaddr*)&sAddr, sizeof(sAddr)) == 0;
        if (iProbe >= 0)
            close(iProbe);
        struct stat st;
        if (iLive || lstat(sAddr.sun_path, &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid()) {
            close(iSocket);
            return -1;
        }
        unlink(sAddr.sun_path);
        if (bind(iSocket, (const struct sockaddr*)&sAddr, sizeof(sAddr)) != 0) {
            close(iSocket);
            return -1;
        }
    }
    chmod(sAddr.sun_path, 0600);
    return iSocket;
}

int PlatLogSinkReceive(int iHandle, uint32_t* puColour, char* pszLine, size_t uLineSize, int iTimeoutMs)
{
    if (iHandle < 0 || !pszLine || uLineSize == 0)
        return -1;
    struct pollfd sPoll = {iHandle, POLLIN, 0};
    int iReady = poll(&sPoll, 1, iTimeoutMs);
    if (iReady < 0)
        return errno == EINTR ? 0 : -1;
    if (iReady == 0)
        return 0;

    unsigned char aucPacket[kHeaderBytes + kLogSinkLineBytes];
    ssize_t iGot = recv(iHandle, aucPacket, sizeof(aucPacket), MSG_DONTWAIT);
    if (iGot < 0)
        return (errno == EINTR || errno == EAGAIN) ? 0 : -1;
    if ((size_t)iGot < kHeaderBytes)
        return 0;  // not one of ours; ignore it
    if (puColour)
        *puColour = (uint32_t)aucPacket[0] | ((uint32_t)aucPacket[1] << 8) |
                    ((uint32_t)aucPacket[2] << 16) | ((uint32_t)aucPacket[3] << 24);
    // Anyone of this user can write to the socket: take the text as untrusted, terminator
    // or not.
    size_t uText = strnlen((const char*)aucPacket + kHeaderBytes, (size_t)iGot - kHeaderBytes);
    if (uText >= uLineSize)
        uText = uLineSize - 1;
    memcpy(pszLine, aucPacket + kHeaderBytes, uText);
    pszLine[uText] = '\0';
    return 1;
}

void PlatLogSinkClose(int iHandle)
{
    if (iHandle < 0)
        return;
    // Remove the name this handle was bound to; when that cannot be told, leave the name
    // alone rather than risk removing another viewer's.
    struct sockaddr_un sBound;
    socklen_t uLen = sizeof(sBound);
    memset(&sBound, 0, sizeof(sBound));
    if (getsockname(iHandle, (struct sockaddr*)&sBound, &uLen) == 0 && sBound.sun_path[0] != '\0')
        unlink(sBound.sun_path);
    close(iHandle);
}
