// What the set-up screens' sources share: controls found in window 0 of the current screen,
// a chooser's caption, and stepping a chooser with a bound on the steps.
#pragma once

#include "platform/os/os.h"

#include "lib/femenu/femenu.h"

namespace fesetup {

inline FeWindow* ScreenWindow(FeScreen* psScreen, int iWindow)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, iWindow) : NULL;
}

inline FeWindow* CurrentWindow(int iWindow)
{
    return ScreenWindow(FeGetRoot()->mpCurrentScreen, iWindow);
}

inline FeButton* Control(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// A control of window 0 of the current screen.
inline FeButton* CurrentControl(int iId)
{
    return Control(CurrentWindow(0), iId);
}

inline bool IsChooser(const FeButton* psButton)
{
    return psButton != NULL && psButton->eType == FEBT_TOGGLEBUTTON;
}

// The chooser's current choice; NULL for no chooser or no choice.
inline const char* Caption(const FeButton* psChooser)
{
    return IsChooser(psChooser) && psChooser->sToggle.psCurrent != NULL ? psChooser->sToggle.psCurrent->pszText
                                                                        : NULL;
}

inline bool Shows(const FeButton* psChooser, const char* pszText)
{
    const char* psz = Caption(psChooser);
    return psz != NULL && PlatStrCaseCmp(psz, pszText) == 0;
}

inline int ChoiceCount(const FeButton* psChooser)
{
    int iCount = 0;
    for (const FeToggleChoice* ps = IsChooser(psChooser) ? psChooser->sToggle.psChoices : NULL; ps != NULL;
         ps = ps->psNext)
        ++iCount;
    return iCount;
}

// One choice on or back, wrapping.
inline void Step(FeButton* psChooser, bool bForward)
{
    if (bForward)
        FeButtonOnR1(psChooser);
    else
        FeButtonOnL1(psChooser);
}

}  // namespace fesetup
