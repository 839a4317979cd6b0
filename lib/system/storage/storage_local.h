// Shared between the storage modules: prompts, file helpers, and the services of the front
// end, the sound system and the fielding code that the profile and save flows call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/sound/sound.h"
#include "lib/system/storage/storage.h"

// Front-end string ids the flows use.
enum : int {
    FESTR_USER_PREFIX = 24,
    FESTR_PRODUCT_NAME = 25,
    FESTR_ICON_PATH = 26,
    FESTR_NO_SAVE_DATA = 27,
    FESTR_UNFORMATTED_CARD = 28,
    FESTR_NO_CARD = 29
};

// ---------------------------------------------------------------------------------------
// Prompts: the text is lower-cased, then shown.

int UserPromptText(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback);
// Prompt id with "yes"/"no"; 1 for yes.
int UserAsk(int iMessage);
// Prompt id with "ok".
void UserTell(int iMessage);
// Prompt id shown while pfnCallback runs; the callback's result.
int UserShowWhile(int iMessage, FeMessageBoxCallback pfnCallback);
// Prompt id with "ok", with sound paused around it.
void UserTellPaused(int iMessage);

// The unformatted-card dialogue (format questions, the card asked again, the format
// prompts); 1 when the card is now formatted and writable.
int UserFormatDialogue(void);

// ---------------------------------------------------------------------------------------
// Files of the current root.

// Reads pszName (in the root) whole into pBuffer: USER_SAVE_OK, or USER_ERR_FILE when it
// cannot be opened, is shorter or longer than uSize, or a read fails (logged under pszWho).
int UserReadFileExact(const char* pszName, void* pBuffer, size_t uSize, const char* pszWho);
// Writes the buffer as pszName (in the root) through a replacement: USER_SAVE_OK or
// USER_ERR_FILE (logged under pszWho).
int UserWriteFileWhole(const char* pszName, const void* pBuffer, size_t uSize,
                       const char* pszWho);
// Writes a buffer as pszName from consecutive spans: the roster's two arrays.
int UserWriteFileSpans(const char* pszName, const void* const* apSpans, const size_t* auSizes,
                        int iSpans, const char* pszWho);

// Case-insensitive compare of two names (ASCII); 0 when equal.
int UserNameCompare(const char* pszA, const char* pszB);
// Bounded, terminated copy.
void UserCopyText(char* pszOut, size_t uOutSize, const char* pszText);
