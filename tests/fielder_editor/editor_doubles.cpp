// The front end's message box and the overlay's dots and texts, as the field editor tests
// see them: every text and every change is kept; a box shown while work runs returns the
// work's result, a question is answered with its first button.
#include "lib/femenu/femenu.h"
#include "lib/overlay/overlay.h"
#include "tests/fielder_editor/editor_fixture.h"

namespace {

constexpr int kEditorDots = 16;
char s_acDots[kEditorDots];

int DotId(FeButton* psControl)
{
    const char* p = reinterpret_cast<const char*>(psControl);
    return p >= s_acDots && p < s_acDots + kEditorDots ? static_cast<int>(p - s_acDots) : -1;
}

}  // namespace

std::vector<std::string>& EditorBoxes(void)
{
    static std::vector<std::string> s_asBoxes;
    return s_asBoxes;
}

std::vector<S_EditorShown>& EditorShown(void)
{
    static std::vector<S_EditorShown> s_asShown;
    return s_asShown;
}

int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2, FeMessageBoxCallback pfnCallback)
{
    EditorBoxes().push_back(pszText != nullptr ? pszText : "");
    if (pfnCallback != nullptr)
        return pfnCallback();
    return 1;
}

FeButton* IgFindScreenButton(FeScreen* psScreen, int iWindowId, int iId)
{
    return iWindowId == 104 && iId >= 0 && iId < kEditorDots ? reinterpret_cast<FeButton*>(&s_acDots[iId]) : nullptr;
}

void IgGraphSetColour(FeButton* psControl, int iIndex)
{
    EditorShown().push_back({DotId(psControl), 'c', iIndex, 0u, 0.0f, 0.0f, ""});
}

void IgGraphSetColourWord(FeButton* psControl, uint32_t uColour)
{
    EditorShown().push_back({DotId(psControl), 'w', 0, uColour, 0.0f, 0.0f, ""});
}

void IgDotMove(FeButton* psControl, float fX, float fY)
{
    EditorShown().push_back({DotId(psControl), 'm', 0, 0u, fX, fY, ""});
}

void IgFieldEditorDotPlace(FeButton* psDot, float fX, float fZ)
{
    EditorShown().push_back({DotId(psDot), 'm', 0, 0u, fX, fZ, ""});
}

void IgWindowSetButtonText(FeWindow* psWindow, int iId, const char* pszText)
{
    EditorShown().push_back({iId, 't', 0, 0u, 0.0f, 0.0f, pszText != nullptr ? pszText : ""});
}
