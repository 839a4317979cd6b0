// Any bytes as an ini text: lookups stay inside their buffers, and an edit always yields a
// text in which the edited key reads back.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ini/ini_local.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string value;
    if (PlatIniFindInText(text, "Display Options", "Gamma", &value))
        PlatIniLeadingInteger(value.c_str());
    PlatIniFindInText(text, "Game Options", "RootPath", &value);
    PlatIniFindInText(text, "", "", &value);

    std::string edited;
    if (PlatIniEditText(text, "Display Options", "Gamma", "23000.00", &edited)) {
        if (!PlatIniFindInText(edited, "Display Options", "Gamma", &value) || value != "23000.00" ||
            PlatIniLeadingInteger(value.c_str()) != 23000) {
            fprintf(stderr, "edited key does not read back\n");
            __builtin_trap();
        }
    }
    return 0;
}
