// Sending a message to one receiver: its binding's handler, or its command text through
// the command hook at the receiver's level.
#include "lib/femenu/femenu.h"

namespace {

// Static storage starts this at NULL, so command bindings work before a hook is installed;
// FeRunCommand covers that case.
FeCommandHook g_pfnCommandHook;

// Indexed directly by E_FeMsg value, so the order must follow the enum. A new message needs its
// name at the same position: a name left out at the end compiles and leaves a NULL entry.
const char* const kapszMsgNames[FEMSG_COUNT] = {
    "MsgDownPress",     "MsgDownRelease",    "MsgUpPress",        "MsgUpRelease",     "MsgRightPress",
    "MsgRightRelease",  "MsgLeftPress",      "MsgLeftRelease",    "MsgXPress",        "MsgXRelease",
    "MsgSquarePress",   "MsgSquareRelease",  "MsgTrianglePress",  "MsgTriangleRelease", "MsgCirclePress",
    "MsgCircleRelease", "MsgL1Press",        "MsgL1Release",      "MsgR1Press",       "MsgR1Release",
    "MsgL2Press",       "MsgL2Release",      "MsgR2Press",        "MsgR2Release",     "MsgStartPress",
    "MsgStartRelease",  "MsgSelectPress",    "MsgSelectRelease",  "MsgMouseOver",     "MsgMouseOff",
    "MsgTransitionIn",  "MsgTransitionOut",  "MsgSetHeader",      "MsgSetFrameIcon",  "MsgSetLeftFooter",
    "MsgSetRightFooter",
};

}  // namespace

const char* FeMsgName(int iMsg)
{
    return iMsg >= 0 && iMsg < FEMSG_COUNT ? kapszMsgNames[iMsg] : "Error : MsgNotFound";
}

void FeSetCommandHook(FeCommandHook pfnHook)
{
    g_pfnCommandHook = pfnHook;
}

int FeRunCommand(void* pReceiver, int iLevel, const char* pszCommand)
{
    // Without a hook the answer is FE_HANDLED, not FE_NOT_HANDLED, so a command binding still
    // stops the message from reaching the next level.
    return g_pfnCommandHook != NULL ? g_pfnCommandHook(pReceiver, iLevel, pszCommand) : FE_HANDLED;
}

int FeImpListRun(FeImp* psHead, int iMsg, void* pReceiver, int iLevel)
{
    const FeImp* psNode = FeImpListFind(psHead, iMsg);
    if (psNode == NULL)
        return FE_NOT_HANDLED;
    // The command is tested first because a node holds either a command or a handler in one union.
    const char* pszCommand = FeImpGetCommand(psNode);
    if (pszCommand != NULL)
        return FeRunCommand(pReceiver, iLevel, pszCommand);
    return FeCallHandler(FeImpGetHandler(psNode), pReceiver);
}

int FeButtonSendMsg(FeButton* psButton, int iMsg)
{
    // NULL here means no usable control; a control without bindings gives a valid address holding
    // a NULL head, which FeImpListRun answers with FE_NOT_HANDLED.
    FeImp** ppsHandlers = FeButtonGetHandlers(psButton);
    if (ppsHandlers == NULL)
        return FE_NOT_HANDLED;
    return FeImpListRun(*ppsHandlers, iMsg, psButton, FELEVEL_CONTROL);
}
