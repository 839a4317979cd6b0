// os.h: the engine's operating-system functions: the default file interface over the C
// runtime (game paths converted to native ones at this edge), and two small path and time
// helpers.
#pragma once

#include "engine/src/plcore/plcore.h"

// Fills all 11 slots with the C runtime's file functions.
void RwOsInstallDefaultFileFunctions(RwFileFunctions* pFuncs);

// TRUE when the path begins with a backslash, or with a letter and a colon.
RwBool RwOsPathIsAbsolute(const RwChar* pszPath);

// The C runtime's text form of the current time, when it fits in uSize - 1 characters.
RwChar* RwOsGetTimeString(RwChar* pszBuffer, RwInt32 iSize);

// Sends one line to the log viewer with the error colour, when a viewer listens; cut to the
// viewer's line length. Readers of untrusted files start the line with their function name.
void RwOsLogError(const RwChar* pszFormat, ...) __attribute__((format(printf, 1, 2)));
