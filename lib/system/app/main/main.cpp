// The Tarnvale program: the entry point hands over to WinMain.
#include "lib/system/app/app.h"

int main(int argc, char** argv)
{
    return WinMain(nullptr, nullptr, "", 1);
}
