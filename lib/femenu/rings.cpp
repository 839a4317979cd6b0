// The id rings that hold screens, windows and controls: nodes of the small-block pool,
// linked both ways by block number, walked from the head in the order they were added.
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"

namespace {

// The pool's number cut to the 16 bits a link holds. It is only meaningful for a block of the
// pool, which FeListNodeAlloc makes sure of before it links a node.
uint16_t BlockOf(const FeListNode* psNode)
{
    return (uint16_t)ZarnMemSysBlockNumber(psNode);
}

// The walk of the window and control lookups: on from the head until a node carries the
// head's id again (the head itself, after a whole turn).
void* FindByIdFrom(FeListNode* psHead, FeListNode* psStart, int iId)
{
    // The stop test comes before the match and compares ids, so the head's own id cannot be found
    // here: callers test the head first. In a ring of one the start is the head itself and the
    // walk ends at once.
    for (FeListNode* psNode = psStart; psNode != NULL && psNode->usId != psHead->usId;
         psNode = FeListNodeNext(psNode))
        if (psNode->usId == (uint16_t)iId)
            return psNode->pItem;
    return NULL;
}

// Destroys every item with the function and gives every node back, the head last.
template <class Item>
int FreeRing(FeListNode* psHead, void (*pfnDestroy)(Item*))
{
    if (psHead == NULL)
        return kFeRingNoHead;
    // Starting past the head keeps its address valid as the end mark until the other nodes are
    // gone.
    FeListNode* psNode = FeListNodeNext(psHead);
    while (psNode != NULL && psNode != psHead) {
        // The next link has to be read before the node goes back to the pool.
        FeListNode* psNext = FeListNodeNext(psNode);
        if (psNode->pItem != NULL)
            pfnDestroy((Item*)psNode->pItem);
        ZarnMemSysFree(psNode);
        psNode = psNext;
    }
    if (psHead->pItem != NULL)
        pfnDestroy((Item*)psHead->pItem);
    ZarnMemSysFree(psHead);
    return 1;
}

// Gives FreeRing the plain void function of a FeButton that its parameter asks for.
void DestroyButton(FeButton* psButton)
{
    FeButtonDestroy(psButton);
}

}  // namespace

FeListNode* FeListNodeAlloc(void)
{
    void* pBlock = ZarnMemSysAlloc(sizeof(FeListNode));
    if (pBlock == NULL)
        return NULL;
    // Nodes link by block number, which only blocks of the pool have.
    if (ZarnMemSysBlockNumber(pBlock) < 0) {
        LogPrintf("Error : (FeListNodeAlloc) : the small-block pool is not set up\n");
        ZarnMemSysFree(pBlock);
        return NULL;
    }
    FeListNode* psNode = (FeListNode*)pBlock;
    memset(psNode, 0, sizeof(*psNode));
    // Linked to itself, a new node is already a ring of one, so FeListAddItem needs no special
    // case for its first neighbour.
    psNode->usPrev = psNode->usNext = BlockOf(psNode);
    return psNode;
}

FeListNode* FeListNodePrev(const FeListNode* psNode)
{
    return psNode != NULL ? (FeListNode*)ZarnMemSysBlockAddress(psNode->usPrev) : NULL;
}

FeListNode* FeListNodeNext(const FeListNode* psNode)
{
    return psNode != NULL ? (FeListNode*)ZarnMemSysBlockAddress(psNode->usNext) : NULL;
}

FeListNode* FeListAddItem(FeListNode* psHead, void* pItem, int iId)
{
    if (psHead == NULL || pItem == NULL)
        return NULL;
    // An empty head takes the first item itself, so a ring of n items has n nodes and no separate
    // sentinel.
    if (psHead->pItem == NULL) {
        psHead->pItem = pItem;
        psHead->usId = (uint16_t)iId;
        return psHead;
    }
    // The node before the head is the last one, which makes adding at the end a matter of four
    // links. With only head A, adding B finds A as last: B links to A both ways, and A to B.
    FeListNode* psLast = FeListNodePrev(psHead);
    FeListNode* psNode = FeListNodeAlloc();
    if (psNode == NULL || psLast == NULL)
        return NULL;
    psNode->pItem = pItem;
    psNode->usId = (uint16_t)iId;
    psNode->usPrev = BlockOf(psLast);
    psNode->usNext = BlockOf(psHead);
    psLast->usNext = BlockOf(psNode);
    psHead->usPrev = BlockOf(psNode);
    return psNode;
}

FeListNode* FeButtonListAdd(FeListNode* psHead, FeButton* psButton)
{
    // A negative id is refused here because FeListAddItem would cut it to 16 bits and store it as
    // a valid one.
    const int iId = FeButtonGetId(psButton);
    if (iId < 0)
        return NULL;
    return FeListAddItem(psHead, psButton, iId);
}

FeScreen* FeFindScreen(FeListNode* psHead, int iId)
{
    if (psHead == NULL)
        return NULL;
    // This walk ends on the head's address, not its id, and tests the head in the same loop. The
    // item test passes over an empty head, whose id is 0.
    FeListNode* psNode = psHead;
    do {
        if (psNode->pItem != NULL && psNode->usId == (uint16_t)iId)
            return (FeScreen*)psNode->pItem;
        psNode = FeListNodeNext(psNode);
    } while (psNode != NULL && psNode != psHead);
    return NULL;
}

FeWindow* FeFindWindow(FeListNode* psHead, int iId)
{
    if (psHead == NULL)
        return NULL;
    if (psHead->usId == (uint16_t)iId)
        return (FeWindow*)psHead->pItem;
    return (FeWindow*)FindByIdFrom(psHead, FeListNodeNext(psHead), iId);
}

FeButton* ListFindButton(FeListNode* psHead, int iId)
{
    if (psHead == NULL) {
        LogPrintf("NULL Pointer passed to ListFindButton\n");
        return NULL;
    }
    if (psHead->usId == (uint16_t)iId)
        return (FeButton*)psHead->pItem;
    FeListNode* psStart = FeListNodeNext(psHead);
    if (psStart == NULL) {
        LogPrintf("NULL Pointer passed to FindButtonHelp\n");
        return NULL;
    }
    return (FeButton*)FindByIdFrom(psHead, psStart, iId);
}

FeListNode* FeListGetNthNode(FeListNode* psHead, int n)
{
    // The count runs on round the ring: with three nodes, n = 3 is the head again and n = 4 the
    // second node. A negative n gives the head.
    FeListNode* psNode = psHead;
    for (int i = 0; i < n && psNode != NULL; ++i)
        psNode = FeListNodeNext(psNode);
    return psNode;
}

void* FeListGetNthItem(FeListNode* psHead, int n)
{
    FeListNode* psNode = FeListGetNthNode(psHead, n);
    return psNode != NULL ? psNode->pItem : NULL;
}

int FeListRemoveNthItem(FeListNode* psHead, int n)
{
    if (psHead == NULL)
        return kFeRingNoHead;
    // The head stays because its address is what the ring's owner holds. An n that comes round to
    // it is refused too, such as 3 in a ring of three.
    FeListNode* psNode = FeListGetNthNode(psHead, n);
    if (psNode == NULL || psNode == psHead) {
        LogPrintf("Error : (FeListRemoveNthItem) : node %d is the ring's head; it stays\n", n);
        return 0;
    }
    FeListNode* psPrev = FeListNodePrev(psNode);
    FeListNode* psNext = FeListNodeNext(psNode);
    if (psPrev == NULL || psNext == NULL)
        return 0;
    psPrev->usNext = BlockOf(psNext);
    psNext->usPrev = BlockOf(psPrev);
    // Only the node is freed; its item is not destroyed and remains the caller's to release.
    ZarnMemSysFree(psNode);
    return 1;
}

int FeScreenListFree(FeListNode* psHead)
{
    // FeScreenDestroy frees its child screens through this function, so a whole tree of screens
    // goes with one call.
    return FreeRing(psHead, FeScreenDestroy);
}

int FeWindowListFree(FeListNode* psHead)
{
    return FreeRing(psHead, FeWindowDestroy);
}

int FeButtonListFree(FeListNode* psHead)
{
    return FreeRing(psHead, DestroyButton);
}

int FeWindowSetState(FeListNode* psHead, int iId, int iState)
{
    FeWindow* psWindow = FeFindWindow(psHead, iId);
    if (psWindow == NULL)
        return 0;
    psWindow->iState = iState;
    return 1;
}
