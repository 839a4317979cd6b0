// Sending a message to one receiver: its binding's handler, or its command text through
// the command hook at the receiver's level.
#include "lib/femenu/femenu.h"

namespace {

FeCommandHook g_pfnCommandHook;

}  // namespace

void FeSetCommandHook(FeCommandHook pfnHook)
{
    g_pfnCommandHook = pfnHook;
}

int FeRunCommand(void* pReceiver, int iLevel, const char* pszCommand)
{
    return g_pfnCommandHook != NULL ? g_pfnCommandHook(pReceiver, iLevel, pszCommand) : FE_HANDLED;
}

int FeImpListRun(FeImp* psHead, int iMsg, void* pReceiver, int iLevel)
{
    const FeImp* psNode = FeImpListFind(psHead, iMsg);
    if (psNode == NULL)
        return FE_NOT_HANDLED;
    const char* pszCommand = FeImpGetCommand(psNode);
    if (pszCommand != NULL)
        return FeRunCommand(pReceiver, iLevel, pszCommand);
    return FeCallHandler(FeImpGetHandler(psNode), pReceiver);
}

int FeButtonSendMsg(FeButton* psButton, int iMsg)
{
    FeImp** ppsHandlers = FeButtonGetHandlers(psButton);
    if (ppsHandlers == NULL)
        return FE_NOT_HANDLED;
    return FeImpListRun(*ppsHandlers, iMsg, psButton, FELEVEL_CONTROL);
}
