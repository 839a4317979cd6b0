// Private to the venue loaders.
#pragma once

// 1 when the file is in the pack (asked through the engine's file interface).
int VenueFileExists(const char* pszPath);
