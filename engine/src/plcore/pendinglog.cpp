// The placeholders' one log line each. The engine has no log of its own: the line goes
// straight to the viewer's socket, in the game's wording.

#include <cstdio>

#include "engine/src/plcore/plcore.h"
#include "platform/logsink/logsink.h"

void RwPendingLogOnce(const RwChar* pszName, RwInt32* pbLogged) {
  if (pbLogged == nullptr || *pbLogged) {
    return;
  }
  *pbLogged = 1;
  if (!PlatLogSinkPresent()) {
    return;
  }
  char szLine[256];
  snprintf(szLine, sizeof(szLine), "(%s) : not built yet, a placeholder stands in\n", pszName ? pszName : "?");
  PlatLogSinkSend(0, szLine);
}
