// Stand-ins of the front end's frame: a box is answered on its first frame.
#include "tests/frontend_roster/box_replies.h"

#include <cstring>

#include "lib/femenu/femenu.h"

// FeTick finds the message box on the current screen, records its text in BoxesSeen, picks an
// answer from Replies and writes it to the root; with no box open it does nothing. Both stores are
// function-local statics, so their contents outlive a test until a caller clears them.
std::map<std::string, int>& Replies()
{
    static std::map<std::string, int> s_a;
    return s_a;
}

std::vector<std::string>& BoxesSeen()
{
    static std::vector<std::string> s_a;
    return s_a;
}

namespace {

const char* OpenBoxText(void)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psBox = psScreen != nullptr && psScreen->pWindows != nullptr
                          ? FeFindWindow(psScreen->pWindows, kFeMessageWindowId)
                          : nullptr;
    return psBox != nullptr && psBox->pButtons != nullptr ? FeButtonGetText(ListFindButton(psBox->pButtons, 0))
                                                          : nullptr;
}

}  // namespace

void GameUpdateFrameTime(void) {}

void FeTick(void)
{
    const char* pszText = OpenBoxText();
    if (pszText == nullptr)
        return;
    BoxesSeen().push_back(pszText);
    int iAnswer = 1;
    // Matching entries overwrite one another, so if several parts occur in the text, the last key
    // in the map's sorted order decides.
    for (const auto& r : Replies())
        if (strstr(pszText, r.first.c_str()) != nullptr)
            iAnswer = r.second;
    FeGetRoot()->miMessageBoxResult = iAnswer;
}

int GameRenderDispatch(void)
{
    return 1;
}
