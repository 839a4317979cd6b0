// The front end's message box, as the field editor tests see it: every text is kept, a box
// shown while work runs returns the work's result, a question is answered with its first
// button.
#include "lib/femenu/femenu.h"
#include "tests/fielder_editor/editor_fixture.h"

std::vector<std::string>& EditorBoxes(void)
{
    static std::vector<std::string> s_asBoxes;
    return s_asBoxes;
}

int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2, FeMessageBoxCallback pfnCallback)
{
    EditorBoxes().push_back(pszText != nullptr ? pszText : "");
    if (pfnCallback != nullptr)
        return pfnCallback();
    return 1;
}
