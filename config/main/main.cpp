// TarnvaleConfig's entry: the application object runs the configuration dialog.
#include "config/config.h"

namespace {
CConfigApp theApp;
}

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
