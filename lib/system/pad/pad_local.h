// Shared between the pad system's files; not for other modules.
#pragma once

struct S_Pad;

// Creates the pad's constant-force effect when the device has force feedback.
void RumbleCreateEffect(S_Pad* pPad);
