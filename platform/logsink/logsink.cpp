// Log transport over an AF_UNIX datagram socket. A datagram is the colour word (4 bytes,
// little-endian) followed by the line and its terminator; nothing past the terminator is
// sent, so no stale stack bytes leave the process.
#include "platform/logsink/logsink.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <ctime>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t kHeaderBytes = 4;
constexpr char kSocketName[] = "tarnvale-log.sock";
constexpr char kFolderLinkFormat[] = "/proc/self/fd/%d/";

size_t SocketNameRoom(void)
{
    return sizeof(((struct sockaddr_un*)0)->sun_path);
}

// A runtime folder too deep for a socket's name is reached through a handle on the folder
// (its /proc/self/fd link), so that every process keeps the socket in its own runtime folder
// however deep it lies; the shared /tmp name is only for a process without one. The handle
// is opened once per folder and follows XDG_RUNTIME_DIR when it changes.
std::mutex s_folderMutex;
std::string s_sFolderPath;
int s_iFolderFd = -1;

int DeepFolderHandle(const char* pszFolder)
{
    static const bool s_bProcLinks = access("/proc/self/fd", X_OK) == 0;
    if (!s_bProcLinks)
        return -1;
    std::lock_guard<std::mutex> lock(s_folderMutex);
    if (s_iFolderFd >= 0 && s_sFolderPath == pszFolder)
        return s_iFolderFd;
    if (s_iFolderFd >= 0)
        close(s_iFolderFd);
    s_iFolderFd = open(pszFolder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    s_sFolderPath = s_iFolderFd >= 0 ? pszFolder : "";
    return s_iFolderFd;
}

int MakeAddress(struct sockaddr_un* psAddr)
{
    memset(psAddr, 0, sizeof(*psAddr));
    psAddr->sun_family = AF_UNIX;
    return PlatLogSinkPath(psAddr->sun_path, sizeof(psAddr->sun_path));
}

// The folder handle a bound name goes through, or -1 for a plain path.
int FolderHandleOfName(const char* pszName)
{
    int iFd = -1;
    int iUsed = 0;
    if (sscanf(pszName, "/proc/self/fd/%d/%n", &iFd, &iUsed) != 1 || iUsed == 0)
        return -1;
    return strcmp(pszName + iUsed, kSocketName) == 0 ? iFd : -1;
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
    const size_t uFit = uOutSize < SocketNameRoom() ? uOutSize : SocketNameRoom();
    const char* pszRuntime = getenv("XDG_RUNTIME_DIR");
    int iLen = -1;
    if (pszRuntime && pszRuntime[0] == '/') {
        iLen = snprintf(pszOut, uOutSize, "%s/%s", pszRuntime, kSocketName);
        if (iLen < 0 || (size_t)iLen >= uFit) {
            const int iFolder = DeepFolderHandle(pszRuntime);
            iLen = iFolder >= 0 ? snprintf(pszOut, uOutSize, "/proc/self/fd/%d/%s", iFolder, kSocketName) : -1;
        }
    }
    if (iLen < 0 || (size_t)iLen >= uFit)
        iLen = snprintf(pszOut, uOutSize, "/tmp/tarnvale-log-%u.sock", (unsigned)getuid());
    if (iLen < 0 || (size_t)iLen >= uFit) {
        pszOut[0] = '\0';
        return 0;
    }
    return 1;
}

namespace {

// Whether a viewer listens is remembered, so that a line nobody reads costs no system call:
// the answer is looked up again after kLookAgainNs, when the runtime folder named in the
// environment changes, when this process starts or stops a viewer, and at once when a send
// fails. A viewer started later is found within kLookAgainNs.
constexpr int64_t kLookAgainNs = 250 * 1000 * 1000;

struct S_ViewerCache {
    std::atomic<int64_t> iNextLookNs{0};   // 0: look at the next line
    std::atomic<int> bPresent{0};
    // The environment entry the address was made from: a changed pointer is a changed
    // runtime folder (setenv never rewrites an entry in place).
    std::atomic<char**> ppEnvironment{nullptr};
    std::atomic<int> iEntry{-1};
    std::atomic<const char*> pszEntry{nullptr};
    std::mutex mutex;                      // guards sAddr
    struct sockaddr_un sAddr;
    int bAddrValid = 0;
    // A send waited its full second on a queue the viewer does not empty: until a line
    // gets through again, lines that find the queue full are dropped without waiting.
    std::atomic<int> bStalled{0};
};
S_ViewerCache s_sViewer;

int64_t CoarseNowNs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

// The index of the runtime folder's entry in the environment, or the terminator's index
// when it is not set (an added entry then takes that place).
int RuntimeEntryIndex(char** ppEnvironment)
{
    static const char kPrefix[] = "XDG_RUNTIME_DIR=";
    int i = 0;
    for (; ppEnvironment != nullptr && ppEnvironment[i] != nullptr; ++i)
        if (strncmp(ppEnvironment[i], kPrefix, sizeof(kPrefix) - 1) == 0)
            return i;
    return i;
}

bool EnvironmentUnchanged(void)
{
    char** ppEnvironment = environ;
    if (ppEnvironment != s_sViewer.ppEnvironment.load(std::memory_order_relaxed))
        return false;
    const int iEntry = s_sViewer.iEntry.load(std::memory_order_relaxed);
    return ppEnvironment != nullptr && iEntry >= 0 &&
           ppEnvironment[iEntry] == s_sViewer.pszEntry.load(std::memory_order_relaxed);
}

// Under the lock: a look that another thread began before a viewer bound (and found no
// socket) must not store its answer after this, or the viewer goes unseen for a quarter second.
void Forget(void)
{
    std::lock_guard<std::mutex> lock(s_sViewer.mutex);
    s_sViewer.iNextLookNs.store(0, std::memory_order_relaxed);
}

// Looks for the viewer and remembers the answer and its address.
int LookNow(int64_t iNow)
{
    std::lock_guard<std::mutex> lock(s_sViewer.mutex);
    char** ppEnvironment = environ;
    const int iEntry = RuntimeEntryIndex(ppEnvironment);
    s_sViewer.ppEnvironment.store(ppEnvironment, std::memory_order_relaxed);
    s_sViewer.iEntry.store(iEntry, std::memory_order_relaxed);
    s_sViewer.pszEntry.store(ppEnvironment != nullptr ? ppEnvironment[iEntry] : nullptr, std::memory_order_relaxed);
    int bPresent = 0;
    s_sViewer.bAddrValid = MakeAddress(&s_sViewer.sAddr);
    struct stat st;
    // Only a socket of our own user: a name another user planted in /tmp gets nothing.
    if (s_sViewer.bAddrValid && lstat(s_sViewer.sAddr.sun_path, &st) == 0)
        bPresent = S_ISSOCK(st.st_mode) && st.st_uid == getuid();
    s_sViewer.bPresent.store(bPresent, std::memory_order_relaxed);
    s_sViewer.iNextLookNs.store(iNow + kLookAgainNs, std::memory_order_relaxed);
    return bPresent;
}

// 1 when the remembered answer still holds; *pbPresent is then that answer.
bool Remembered(int64_t iNow, int* pbPresent)
{
    if (iNow >= s_sViewer.iNextLookNs.load(std::memory_order_relaxed) || !EnvironmentUnchanged())
        return false;
    *pbPresent = s_sViewer.bPresent.load(std::memory_order_relaxed);
    return true;
}

// Sends the datagram; waits while the queue is full (up to the socket's send timeout)
// unless the viewer is stalled. 1 sent; 0 the queue was full; -1 any other failure.
int SendPacket(int iSocket, const unsigned char* pucPacket, size_t uBytes)
{
    const int iFlags = MSG_NOSIGNAL | (s_sViewer.bStalled.load(std::memory_order_relaxed) ? MSG_DONTWAIT : 0);
    std::lock_guard<std::mutex> lock(s_sViewer.mutex);
    if (!s_sViewer.bAddrValid)
        return -1;
    ssize_t iSent;
    do {
        iSent = sendto(iSocket, pucPacket, uBytes, iFlags, (const struct sockaddr*)&s_sViewer.sAddr,
                       sizeof(s_sViewer.sAddr));
    } while (iSent < 0 && errno == EINTR);
    if (iSent == (ssize_t)uBytes) {
        s_sViewer.bStalled.store(0, std::memory_order_relaxed);
        return 1;
    }
    if (iSent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        s_sViewer.bStalled.store(1, std::memory_order_relaxed);
        return 0;
    }
    return -1;
}

}  // namespace

int PlatLogSinkPresent(void)
{
    const int64_t iNow = CoarseNowNs();
    int bPresent = 0;
    if (Remembered(iNow, &bPresent))
        return bPresent;
    return LookNow(iNow);
}

int PlatLogSinkSend(uint32_t uColour, const char* pszLine)
{
    if (!pszLine)
        return 0;
    int iSocket = SenderSocket();
    if (iSocket < 0)
        return 0;
    const int64_t iNow = CoarseNowNs();
    int bPresent = 0;
    if (!Remembered(iNow, &bPresent))
        LookNow(iNow);

    unsigned char aucPacket[kHeaderBytes + kLogSinkLineBytes];
    aucPacket[0] = (unsigned char)(uColour & 0xff);
    aucPacket[1] = (unsigned char)((uColour >> 8) & 0xff);
    aucPacket[2] = (unsigned char)((uColour >> 16) & 0xff);
    aucPacket[3] = (unsigned char)((uColour >> 24) & 0xff);
    size_t uLen = strnlen(pszLine, kLogSinkLineBytes - 1);
    memcpy(aucPacket + kHeaderBytes, pszLine, uLen);
    aucPacket[kHeaderBytes + uLen] = '\0';
    const size_t uBytes = kHeaderBytes + uLen + 1;

    const int iSent = SendPacket(iSocket, aucPacket, uBytes);
    if (iSent >= 0)
        return iSent;  // delivered, or dropped on a viewer that is there but not reading
    // The viewer may have gone, or another taken its place: look again at once and try
    // once more; a viewer that is gone is then not looked for until the next look is due.
    if (!LookNow(CoarseNowNs()))
        return 0;
    if (SendPacket(iSocket, aucPacket, uBytes) == 1)
        return 1;
    s_sViewer.bPresent.store(0, std::memory_order_relaxed);
    return 0;
}

namespace {

// Binds the name, taking over the leftover of a viewer that died.
int ListenAt(const struct sockaddr_un& sAddr)
{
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

}  // namespace

int PlatLogSinkListen(void)
{
    struct sockaddr_un sAddr;
    if (!MakeAddress(&sAddr))
        return -1;
    // Through a folder handle, the viewer binds with a handle of its own, kept until it
    // closes: the senders' handle follows the environment and may be gone by then.
    int iOwnFolder = -1;
    const int iShared = FolderHandleOfName(sAddr.sun_path);
    if (iShared >= 0) {
        iOwnFolder = fcntl(iShared, F_DUPFD_CLOEXEC, 0);
        if (iOwnFolder < 0)
            return -1;
        snprintf(sAddr.sun_path, sizeof(sAddr.sun_path), kFolderLinkFormat, iOwnFolder);
        strncat(sAddr.sun_path, kSocketName, sizeof(sAddr.sun_path) - strlen(sAddr.sun_path) - 1);
    }
    const int iSocket = ListenAt(sAddr);
    if (iSocket < 0 && iOwnFolder >= 0)
        close(iOwnFolder);
    Forget();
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
    if (getsockname(iHandle, (struct sockaddr*)&sBound, &uLen) == 0 && sBound.sun_path[0] != '\0') {
        unlink(sBound.sun_path);
        const int iOwnFolder = FolderHandleOfName(sBound.sun_path);
        if (iOwnFolder >= 0)
            close(iOwnFolder);
    }
    close(iHandle);
    Forget();
}
