// A current user profile for the set-up tests: the stored record's bytes, so that the
// option word (byte 24) and difficulty (byte 32) read and write as they would on disk.
// Weak, so that the storage layer's own service wins once it is linked in.
#include <cstdint>
#include <cstring>

struct S_UserProfile;

alignas(4) uint8_t g_aucTestProfile[12068];

__attribute__((weak)) S_UserProfile* UserGetCurrent(void) {
  return reinterpret_cast<S_UserProfile*>(g_aucTestProfile);
}
