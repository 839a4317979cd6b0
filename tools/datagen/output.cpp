// Writing generated files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/datagen/datagen.h"

// Writes a block of memory to a path under the output directory, making the folders it needs, and
// returns 1 on success or 0 after a message on stderr.
int DgWriteFile(const char* pszOutDir, const char* pszRelPath, const void* pData, size_t uSize) {
  const std::filesystem::path sPath = std::filesystem::path(pszOutDir) / pszRelPath;
  std::error_code sError;
  std::filesystem::create_directories(sPath.parent_path(), sError);
  if (sError) {
    fprintf(stderr, "datagen: cannot create %s: %s\n", sPath.parent_path().string().c_str(),
            sError.message().c_str());
    return 0;
  }
  // Write beside the target and rename, so a build never sees half a file.
  const std::filesystem::path sTemp = sPath.string() + ".part";
  FILE* pFile = fopen(sTemp.string().c_str(), "wb");
  if (!pFile) {
    fprintf(stderr, "datagen: cannot write %s\n", sTemp.string().c_str());
    return 0;
  }
  const bool bWritten = fwrite(pData, 1, uSize, pFile) == uSize;
  // Closing flushes what stdio still holds, so a full disk may show only here. It is done after a
  // short write too, before the part file is removed.
  const bool bClosed = fclose(pFile) == 0;
  if (!bWritten || !bClosed) {
    fprintf(stderr, "datagen: short write to %s\n", sTemp.string().c_str());
    std::filesystem::remove(sTemp, sError);
    return 0;
  }
  // Replaces the file an earlier run left at this path.
  std::filesystem::rename(sTemp, sPath, sError);
  if (sError) {
    fprintf(stderr, "datagen: cannot rename %s: %s\n", sTemp.string().c_str(),
            sError.message().c_str());
    return 0;
  }
  return 1;
}
