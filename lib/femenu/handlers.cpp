// Handler binding by name: the lookup chain over the four tables, the default table, and
// the message bindings (FeImp) of screens, windows, controls and list controls, taken
// from the small-block pool.
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"
#include "lib/overlay/overlay.h"
#include "lib/system/log/log.h"

// Searched last; its first row is what a name found nowhere binds.
const S_FeHandlerName g_asFeButtonDefaultHandlers[] = {
    {"DefaultFunction", DefaultFunction},
    {"FeButtonOnMouseOver", FeButtonOnMouseOver},
    {"FeButtonOnMouseDown", FeButtonOnMouseDown},
    {"FeButtonOnMouseUp", FeButtonOnMouseUp},
    {"FeButtonOnMouseOff", FeButtonOnMouseOff},
};

namespace {

// FeCallHandler calls this just before each handler it runs. It starts out NULL, so nothing is
// watched until FeSetHandlerWatch sets it.
FeHandlerWatch g_pfnHandlerWatch;

// The message names of ids 0 to 31 and the two list-only names after them.
const char* const kapszListMsgNames[] = {
    "MsgDownPress",     "MsgDownRelease",     "MsgUpPress",        "MsgUpRelease",
    "MsgRightPress",    "MsgRightRelease",    "MsgLeftPress",      "MsgLeftRelease",
    "MsgXPress",        "MsgXRelease",        "MsgSquarePress",    "MsgSquareRelease",
    "MsgTrianglePress", "MsgTriangleRelease", "MsgCirclePress",    "MsgCircleRelease",
    "MsgL1Press",       "MsgL1Release",       "MsgR1Press",        "MsgR1Release",
    "MsgL2Press",       "MsgL2Release",       "MsgR2Press",        "MsgR2Release",
    "MsgStartPress",    "MsgStartRelease",    "MsgSelectPress",    "MsgSelectRelease",
    "MsgMouseOver",     "MsgMouseOff",        "MsgTransitionIn",   "MsgTransitionOut",
    "MsgNoMessage",     "MsgWindowAlias",
};
constexpr int kListMsgNames = (int)(sizeof(kapszListMsgNames) / sizeof(kapszListMsgNames[0]));
static_assert(kListMsgNames == 34, "34 list-message names");

}  // namespace

// ---------------------------------------------------------------------------------------
// Lookup

const S_FeHandlerName* FeFindHandlerInTable(const S_FeHandlerName* pasTable, int iCount, const char* pszName)
{
    // Either NULL ends the search before a row is read, whatever iCount says.
    if (pasTable == NULL || pszName == NULL)
        return NULL;
    // The first match wins, so a second row with the same name in any case is never reached.
    for (int i = 0; i < iCount; ++i)
        if (FeTextEqualsNoCase(pasTable[i].pszName, pszName))
            return &pasTable[i];
    return NULL;
}

// The tables are tried in the order B, A, then the overlay's lookup, so a name present in both B
// and A binds B's row. The default table is not part of this chain.
const S_FeHandlerName* FeFindHandlerByName(const char* pszName)
{
    const S_FeHandlerName* psFound = FeFindHandlerInTable(g_asFeHandlersB, kFeHandlersBCount, pszName);
    return psFound != NULL ? psFound : FeFindHandlerByNameA(pszName);
}

const S_FeHandlerName* FeFindHandlerByNameA(const char* pszName)
{
    const S_FeHandlerName* psFound = FeFindHandlerInTable(g_asFeHandlersA, kFeHandlersACount, pszName);
    return psFound != NULL ? psFound : IgeFindHandlerByName(pszName);
}

// Unlike the other lookups this has an answer for a NULL or unknown name too: row 0,
// DefaultFunction. That row must therefore stay first in the table.
const S_FeHandlerName* FeFindDefaultHandlerByName(const char* pszName)
{
    const S_FeHandlerName* psFound =
        FeFindHandlerInTable(g_asFeButtonDefaultHandlers, kFeButtonDefaultHandlersCount, pszName);
    return psFound != NULL ? psFound : &g_asFeButtonDefaultHandlers[0];
}

int DefaultFunction(void* pTarget)
{
    LogPrintf("Base Default Function\n");
    return FE_HANDLED;
}

int FeNullHandler(void* pTarget)
{
    return FE_HANDLED;
}

// An empty binding counts as not handled and is not reported to the watch. The watch runs before
// the handler, so it sees the target as it was before the handler acts on it.
int FeCallHandler(FeHandler pfnHandler, void* pTarget)
{
    if (pfnHandler == NULL)
        return FE_NOT_HANDLED;
    if (g_pfnHandlerWatch != NULL)
        g_pfnHandlerWatch(pfnHandler, pTarget);
    return pfnHandler(pTarget);
}

void FeSetHandlerWatch(FeHandlerWatch pfnWatch)
{
    g_pfnHandlerWatch = pfnWatch;
}

// The result is a printable text for any id: 33 gives the last name, while -1 and 34 give the
// error text.
const char* FeListMsgName(int iId)
{
    if (iId < 0 || iId >= kListMsgNames)
        return "Error : MsgNotFound";
    return kapszListMsgNames[iId];
}

// ---------------------------------------------------------------------------------------
// Bindings

FeImp* FeImpAlloc(void)
{
    void* pBlock = ZarnMemSysAlloc(sizeof(FeImp));
    if (pBlock == NULL)
        return NULL;
    // Nodes link by block number, which only blocks of the pool have.
    if (ZarnMemSysBlockNumber(pBlock) < 0) {
        LogPrintf("Error : (FeImpAlloc) : the small-block pool is not set up\n");
        ZarnMemSysFree(pBlock);
        return NULL;
    }
    // Zeroed, the node is a valid one-entry list: no command flag, no handler, and a uNext of 0,
    // which marks the end.
    memset(pBlock, 0, sizeof(FeImp));
    return (FeImp*)pBlock;
}

// The node owns its command text, and usCommand says whether there is one to release. Nothing is
// unlinked here, so a node still in a list must be taken out of it first.
void FeImpFree(FeImp* psNode)
{
    if (psNode == NULL)
        return;
    if (psNode->usCommand && psNode->pszCommand != NULL)
        RwFree(psNode->pszCommand);
    ZarnMemSysFree(psNode);
}

int FeImpListFree(FeImp* psHead)
{
    if (psHead == NULL)
        return 0;
    while (psHead != NULL) {
        // The link lives inside the block about to be freed, so it has to be read beforehand.
        FeImp* psNext = FeImpNext(psHead);
        FeImpFree(psHead);
        psHead = psNext;
    }
    return 1;
}

FeImp* FeImpListFind(FeImp* psHead, int iMsgId)
{
    for (FeImp* psNode = psHead; psNode != NULL; psNode = FeImpNext(psNode))
        if (psNode->sMsgId == iMsgId)
            return psNode;
    return NULL;
}

// Keeps at most one node per message id and never changes the head. On 1 the list has taken
// psNode, which may already be freed, so the caller must not touch it again; on 0 the caller still
// owns it.
int FeImpListInsert(FeImp* psHead, FeImp* psNode)
{
    if (psHead == NULL || psNode == NULL)
        return 0;
    for (FeImp* psAt = psHead;; psAt = FeImpNext(psAt)) {
        if (psAt->sMsgId == psNode->sMsgId) {
            // The old node takes the new binding; its own command would otherwise be lost.
            if (psAt->usCommand && psAt->pszCommand != NULL)
                RwFree(psAt->pszCommand);
            psAt->usCommand = psNode->usCommand;
            psAt->pfnHandler = NULL;
            if (psNode->usCommand)
                psAt->pszCommand = psNode->pszCommand;
            else
                psAt->pfnHandler = psNode->pfnHandler;
            // The command text now belongs to psAt. Clearing the flag stops FeImpFree from
            // releasing that text along with the spare node.
            psNode->usCommand = 0;
            psNode->pfnHandler = NULL;
            FeImpFree(psNode);
            return 1;
        }
        if (FeImpNext(psAt) == NULL) {
            // Only this one node is appended; whatever it linked to before is cut off.
            psNode->uNext = 0;
            // Links hold the block number plus one, so that 0 can mean the end of the list: block
            // 0 is stored as 1, block 4 as 5.
            psAt->uNext = (uint32_t)ZarnMemSysBlockNumber(psNode) + 1;
            return 1;
        }
    }
}

// Binding an id that is already in the list replaces its old handler or command and still answers
// 1. The first node becomes the head, which is why the head's address is passed in.
int ImpAddImpEx(FeImp** ppHead, int iMsgId, FeHandler pfnHandler)
{
    if (ppHead == NULL)
        return 0;
    FeImp* psNode = FeImpAlloc();
    if (psNode == NULL) {
        LogPrintf("Error : (ImpAddImpEx) : Unable to allocate handler!\n");
        return 0;
    }
    // Ids are kept in 16 bits, so one outside that range would not be found again by its full
    // value.
    psNode->sMsgId = (int16_t)iMsgId;
    psNode->pfnHandler = pfnHandler;
    if (*ppHead == NULL)
        *ppHead = psNode;
    else
        FeImpListInsert(*ppHead, psNode);
    return 1;
}

FeImp* FeImpNext(const FeImp* psNode)
{
    if (psNode == NULL || psNode->uNext == 0)
        return NULL;
    return (FeImp*)ZarnMemSysBlockAddress((int32_t)(psNode->uNext - 1));
}

// NULL can mean no node, a command binding or an empty handler; FeImpGetCommand tells the command
// case apart.
FeHandler FeImpGetHandler(const FeImp* psNode)
{
    return psNode != NULL && !psNode->usCommand ? psNode->pfnHandler : NULL;
}

const char* FeImpGetCommand(const FeImp* psNode)
{
    return psNode != NULL && psNode->usCommand ? psNode->pszCommand : NULL;
}

void FeImpSetHandler(FeImp* psNode, FeHandler pfnHandler)
{
    if (psNode == NULL)
        return;
    if (psNode->usCommand && psNode->pszCommand != NULL)
        RwFree(psNode->pszCommand);
    psNode->usCommand = 0;
    psNode->pfnHandler = pfnHandler;
}

// The node takes ownership of the text and later releases it with RwFree, so it must come from the
// matching allocator and not be a literal.
void FeImpSetCommand(FeImp* psNode, char* pszCommand)
{
    if (psNode == NULL)
        return;
    // Setting the text the node already holds is allowed; without the pointer comparison it would
    // be freed and then stored.
    if (psNode->usCommand && psNode->pszCommand != NULL && psNode->pszCommand != pszCommand)
        RwFree(psNode->pszCommand);
    psNode->usCommand = 1;
    psNode->pszCommand = pszCommand;
}
