// The sound engine's thread primitives over the C++ library and POSIX threads.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/audio/audio.h"

// Gives the sound engine mutexes, self-resetting events, counting semaphores and joinable threads
// as heap objects. The event and the semaphore each pair a lock with a condition variable: setting
// or releasing changes the state under the lock and then wakes waiters, and both waits go through
// WaitUntil, which tests the state again after a wake. A thread's record carries its entry point
// in and its exit code out, and the join that collects the code also frees the record.
struct PlatSndMutex {
    std::recursive_mutex lock;
};

struct PlatSndEvent {
    std::mutex lock;
    std::condition_variable wake;
    // Guarded by lock. A wait that succeeds clears it, so one set lets one waiter through, and
    // several sets before a wait count as one.
    bool bSet;
};

struct PlatSndSemaphore {
    std::mutex lock;
    std::condition_variable wake;
    // Guarded by lock and kept between 0 and iMaximum.
    int32_t iCount;
    int32_t iMaximum;
};

struct PlatSndThread {
    pthread_t hThread;
    PlatSndThreadEntry pfnEntry;
    void* pArg;
    // Written by the thread itself as its entry function returns, so it may be read only after
    // pthread_join has succeeded.
    uint32_t uExitCode;
};

namespace {

std::atomic<uint32_t> g_uNextThreadId{1};

// Waits on wake until bReady() or the time runs out; true when ready.
template <typename Ready>
bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, uint32_t uTimeoutMs, Ready bReady)
{
    if (uTimeoutMs == kPlatSndInfinite) {
        wake.wait(lock, bReady);
        return true;
    }
    // wait_for returns the predicate's last value, so a state that turns true just as the time
    // runs out still counts as ready. A timeout of 0 only tests the state.
    return wake.wait_for(lock, std::chrono::milliseconds(uTimeoutMs), bReady);
}

void* ThreadMain(void* pArg)
{
    PlatSndThread* psThread = static_cast<PlatSndThread*>(pArg);
    psThread->uExitCode = psThread->pfnEntry(psThread->pArg);
    return NULL;
}

}  // namespace

PlatSndMutex* PlatSndMutexCreate(void)
{
    return new (std::nothrow) PlatSndMutex();
}

void PlatSndMutexDestroy(PlatSndMutex* psMutex)
{
    delete psMutex;
}

void PlatSndMutexLock(PlatSndMutex* psMutex)
{
    if (psMutex != NULL)
        psMutex->lock.lock();
}

void PlatSndMutexUnlock(PlatSndMutex* psMutex)
{
    if (psMutex != NULL)
        psMutex->lock.unlock();
}

PlatSndEvent* PlatSndEventCreate(int bInitiallySet)
{
    PlatSndEvent* psEvent = new (std::nothrow) PlatSndEvent();
    if (psEvent != NULL)
        psEvent->bSet = bInitiallySet != 0;
    return psEvent;
}

void PlatSndEventDestroy(PlatSndEvent* psEvent)
{
    delete psEvent;
}

int PlatSndEventSet(PlatSndEvent* psEvent)
{
    if (psEvent == NULL)
        return 0;
    {
        std::lock_guard<std::mutex> lock(psEvent->lock);
        psEvent->bSet = true;
    }
    // The lock is already released here, so the woken waiter does not run straight into it.
    psEvent->wake.notify_one();
    return 1;
}

int32_t PlatSndEventWait(PlatSndEvent* psEvent, uint32_t uTimeoutMs)
{
    if (psEvent == NULL)
        return PLATSND_WAIT_FAILED;
    std::unique_lock<std::mutex> lock(psEvent->lock);
    if (!WaitUntil(lock, psEvent->wake, uTimeoutMs, [psEvent] { return psEvent->bSet; }))
        return PLATSND_WAIT_TIMEOUT;
    psEvent->bSet = false;
    return PLATSND_WAIT_OBJECT;
}

PlatSndSemaphore* PlatSndSemaphoreCreate(int32_t iInitial, int32_t iMaximum)
{
    if (iMaximum < 1 || iInitial < 0 || iInitial > iMaximum)
        return NULL;
    PlatSndSemaphore* psSemaphore = new (std::nothrow) PlatSndSemaphore();
    if (psSemaphore != NULL) {
        psSemaphore->iCount = iInitial;
        psSemaphore->iMaximum = iMaximum;
    }
    return psSemaphore;
}

void PlatSndSemaphoreDestroy(PlatSndSemaphore* psSemaphore)
{
    delete psSemaphore;
}

int PlatSndSemaphoreRelease(PlatSndSemaphore* psSemaphore, int32_t iCount, int32_t* piPrevious)
{
    if (psSemaphore == NULL || iCount < 1)
        return 0;
    {
        std::lock_guard<std::mutex> lock(psSemaphore->lock);
        if (piPrevious != NULL)
            *piPrevious = psSemaphore->iCount;
        // The room left is found by subtraction, so the test cannot overflow: with a count of 3
        // and a maximum of 5, releasing 3 fails because 3 > 2, and the count stays as it was.
        if (iCount > psSemaphore->iMaximum - psSemaphore->iCount)
            return 0;
        psSemaphore->iCount += iCount;
    }
    if (iCount == 1)
        psSemaphore->wake.notify_one();
    else
        psSemaphore->wake.notify_all();
    return 1;
}

int32_t PlatSndSemaphoreWait(PlatSndSemaphore* psSemaphore, uint32_t uTimeoutMs)
{
    if (psSemaphore == NULL)
        return PLATSND_WAIT_FAILED;
    std::unique_lock<std::mutex> lock(psSemaphore->lock);
    if (!WaitUntil(lock, psSemaphore->wake, uTimeoutMs, [psSemaphore] { return psSemaphore->iCount > 0; }))
        return PLATSND_WAIT_TIMEOUT;
    --psSemaphore->iCount;
    return PLATSND_WAIT_OBJECT;
}

PlatSndThread* PlatSndThreadCreate(PlatSndThreadEntry pfnEntry, void* pArg, uint32_t* puId)
{
    if (pfnEntry == NULL)
        return NULL;
    PlatSndThread* psThread = static_cast<PlatSndThread*>(calloc(1, sizeof(PlatSndThread)));
    if (psThread == NULL)
        return NULL;
    psThread->pfnEntry = pfnEntry;
    psThread->pArg = pArg;
    // A thread that did not start will never be joined, so its record is freed here.
    if (pthread_create(&psThread->hThread, NULL, ThreadMain, psThread) != 0) {
        free(psThread);
        return NULL;
    }
    if (puId != NULL)
        *puId = g_uNextThreadId.fetch_add(1);
    return psThread;
}

int PlatSndThreadJoin(PlatSndThread* psThread, uint32_t* puExitCode)
{
    // A thread that joined itself would wait for its own end, so that is refused.
    if (psThread == NULL || pthread_equal(psThread->hThread, pthread_self()))
        return 0;
    if (pthread_join(psThread->hThread, NULL) != 0)
        return 0;
    if (puExitCode != NULL)
        *puExitCode = psThread->uExitCode;
    // The caller's pointer is dead after this; a thread can be joined once.
    free(psThread);
    return 1;
}

int32_t PlatSndComInitialize(void)
{
    return PLATSND_OK;
}

void PlatSndComUninitialize(void) {}
