// The test hook's input: key presses, clicks, drags and close requests made as GDK events
// and handed to GTK's own event delivery (gtk_main_do_event), so grabs, focus, modal
// message boxes and the widgets' own handling apply as they do to the user's input.
#include "platform/dialog/dialog_local.h"

#include <cmath>
#include <cstdio>

namespace {

// Returns 0 for a key that has no mapping here. PlatDialogTestKey relies on that to refuse the key
// before it moves the focus, and 0 is no GDK key value, so the two cannot be confused.
guint KeyvalOf(UINT nVirtKey)
{
    switch (nVirtKey) {
    case VK_TAB:
        return GDK_KEY_Tab;
    case VK_RETURN:
        return GDK_KEY_Return;
    case VK_ESCAPE:
        return GDK_KEY_Escape;
    case VK_SPACE:
        return GDK_KEY_space;
    case VK_PRIOR:
        return GDK_KEY_Page_Up;
    case VK_NEXT:
        return GDK_KEY_Page_Down;
    case VK_END:
        return GDK_KEY_End;
    case VK_HOME:
        return GDK_KEY_Home;
    case VK_LEFT:
        return GDK_KEY_Left;
    case VK_UP:
        return GDK_KEY_Up;
    case VK_RIGHT:
        return GDK_KEY_Right;
    case VK_DOWN:
        return GDK_KEY_Down;
    default:
        return 0;
    }
}

GdkSeat* Seat(void)
{
    return gdk_display_get_default_seat(gdk_display_get_default());
}

// Runs the main loop until nothing is queued, without blocking. Handlers run inside this call, so
// when it returns the effects of the event just sent have normally taken place and a test can look
// at them.
void Pump(void)
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

void SendKeyTo(GtkWidget* pToplevel, guint uKeyval)
{
    GdkWindow* pWindow = gtk_widget_get_window(pToplevel);
    if (!pWindow)
        return;
    // GTK 3 matches key bindings by hardware keycode and group as well as by key value, so a
    // keycode is looked up that the current layout uses for this key. Where the layout has none,
    // both stay 0 and the event carries the key value alone.
    GdkKeymap* pKeymap = gdk_keymap_get_for_display(gdk_display_get_default());
    guint16 uKeycode = 0;
    guint8 uGroup = 0;
    GdkKeymapKey* pasKeys = nullptr;
    gint iKeys = 0;
    if (gdk_keymap_get_entries_for_keyval(pKeymap, uKeyval, &pasKeys, &iKeys) && iKeys > 0) {
        uKeycode = (guint16)pasKeys[0].keycode;
        uGroup = (guint8)pasKeys[0].group;
    }
    g_free(pasKeys);
    for (GdkEventType eType : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* psEvent = gdk_event_new(eType);
        // gdk_event_free drops a reference on the event's window, so the event must be given one
        // of its own here.
        psEvent->key.window = (GdkWindow*)g_object_ref(pWindow);
        psEvent->key.send_event = FALSE;
        psEvent->key.time = GDK_CURRENT_TIME;
        psEvent->key.keyval = uKeyval;
        psEvent->key.hardware_keycode = uKeycode;
        psEvent->key.group = uGroup;
        gdk_event_set_device(psEvent, gdk_seat_get_keyboard(Seat()));
        gtk_main_do_event(psEvent);
        gdk_event_free(psEvent);
        Pump();
    }
}

// The GDK window that receives the widget's pointer events: its own input window when it
// has one, else its parent's window; the point is moved into that window's coordinates.
GdkWindow* PointerWindow(GtkWidget* pWidget, int* piX, int* piY)
{
    GdkWindow* pParent = gtk_widget_get_window(pWidget);
    if (!pParent)
        return nullptr;
    GtkAllocation sAlloc;
    gtk_widget_get_allocation(pWidget, &sAlloc);
    // A widget such as a button draws on its parent's window but takes the pointer through an
    // invisible child window of it. GTK stores the owning widget as that window's user data, which
    // is what the loop compares. The list must be freed, but not the windows in it.
    GList* psChildren = gdk_window_get_children(pParent);
    GdkWindow* pFound = nullptr;
    for (GList* psAt = psChildren; psAt; psAt = psAt->next) {
        gpointer pOwner = nullptr;
        gdk_window_get_user_data((GdkWindow*)psAt->data, &pOwner);
        if (pOwner == pWidget)
            pFound = (GdkWindow*)psAt->data;
    }
    g_list_free(psChildren);
    if (pFound) {
        int iWx = 0, iWy = 0;
        // The allocation and the input window's position are both measured in the parent window,
        // so their difference moves the point. With the allocation at x 20 and the input window at
        // 18, a point 5 into the widget becomes 5 + 20 - 18 = 7. Without an input window it would
        // become 25.
        gdk_window_get_position(pFound, &iWx, &iWy);
        *piX += sAlloc.x - iWx;
        *piY += sAlloc.y - iWy;
        return pFound;
    }
    *piX += sAlloc.x;
    *piY += sAlloc.y;
    return pParent;
}

void SendPointer(GdkEventType eType, GdkWindow* pWindow, int iX, int iY, guint uState)
{
    GdkEvent* psEvent = gdk_event_new(eType);
    GdkDevice* pDevice = gdk_seat_get_pointer(Seat());
    gint iRootX = 0, iRootY = 0;
    gdk_window_get_root_coords(pWindow, iX, iY, &iRootX, &iRootY);
    // GdkEvent is a union, so the fields must be filled through the member that belongs to the
    // event's type. Anything other than motion is treated as the left button.
    if (eType == GDK_MOTION_NOTIFY) {
        psEvent->motion.window = (GdkWindow*)g_object_ref(pWindow);
        psEvent->motion.time = GDK_CURRENT_TIME;
        psEvent->motion.x = iX;
        psEvent->motion.y = iY;
        psEvent->motion.x_root = iRootX;
        psEvent->motion.y_root = iRootY;
        psEvent->motion.state = uState;
    } else {
        psEvent->button.window = (GdkWindow*)g_object_ref(pWindow);
        psEvent->button.time = GDK_CURRENT_TIME;
        psEvent->button.x = iX;
        psEvent->button.y = iY;
        psEvent->button.x_root = iRootX;
        psEvent->button.y_root = iRootY;
        psEvent->button.button = 1;
        psEvent->button.state = uState;
    }
    gdk_event_set_device(psEvent, pDevice);
    gdk_event_set_source_device(psEvent, pDevice);
    gtk_main_do_event(psEvent);
    gdk_event_free(psEvent);
    Pump();
}

// Callers turn the null result for an unknown id into their own 0; the message names the id on the
// standard error stream.
S_DlgNode* Control(CDialog* pDialog, UINT nId)
{
    S_DlgWindow* psWindow = DlgDispatch::Window(pDialog);
    S_DlgNode* psNode = DlgFindControl(psWindow, nId);
    if (!psNode)
        fprintf(stderr, "PlatDialogTest: no control %u\n", nId);
    return psNode;
}

}  // namespace

void PlatDialogTestPump(void)
{
    Pump();
}

int PlatDialogTestKey(CDialog* pDialog, UINT nId, UINT nVirtKey)
{
    S_DlgWindow* psWindow = DlgDispatch::Window(pDialog);
    guint uKeyval = KeyvalOf(nVirtKey);
    if (!psWindow || !uKeyval)
        return 0;
    // An id of 0 leaves the focus where it is. The key event itself goes to the top-level window,
    // which passes it to the focused widget, so the focus has to move before the key is sent.
    if (nId) {
        S_DlgNode* psNode = Control(pDialog, nId);
        if (!psNode)
            return 0;
        gtk_widget_grab_focus(psNode->pWidget);
    }
    SendKeyTo(psWindow->pWindow, uKeyval);
    return 1;
}

// Presses and releases at the middle of the control: one of 80 by 25 pixels is hit at 40, 12. The
// result 1 means the events were delivered, not that the control reacted; the script checks
// beforehand that the control is enabled.
int PlatDialogTestClick(CDialog* pDialog, UINT nId)
{
    S_DlgNode* psNode = Control(pDialog, nId);
    if (!psNode)
        return 0;
    GtkAllocation sAlloc;
    gtk_widget_get_allocation(psNode->pWidget, &sAlloc);
    int iX = sAlloc.width / 2, iY = sAlloc.height / 2;
    GdkWindow* pWindow = PointerWindow(psNode->pWidget, &iX, &iY);
    if (!pWindow)
        return 0;
    SendPointer(GDK_BUTTON_PRESS, pWindow, iX, iY, 0);
    // An event's state holds the buttons as they were just before it, so the press carries none
    // and the release carries button 1.
    SendPointer(GDK_BUTTON_RELEASE, pWindow, iX, iY, GDK_BUTTON1_MASK);
    return 1;
}

int PlatDialogTestDrag(CDialog* pDialog, UINT nId, int iToPos)
{
    S_DlgNode* psNode = Control(pDialog, nId);
    // An empty range is refused because the pixels per position are found by dividing by it.
    if (!psNode || psNode->eKind != DLGK_TRACKBAR || psNode->iMax <= psNode->iMin)
        return 0;
    GtkRange* pRange = GTK_RANGE(psNode->pWidget);
    GdkRectangle sTrough;
    gtk_range_get_range_rect(pRange, &sTrough);
    gint iSliderStart = 0, iSliderEnd = 0;
    gtk_range_get_slider_range(pRange, &iSliderStart, &iSliderEnd);
    // The press lands on the middle of the thumb, so it takes hold of the thumb and not of the
    // trough beside it.
    int iX = (iSliderStart + iSliderEnd) / 2, iY = sTrough.y + sTrough.height / 2;
    int iStartX = iX, iStartY = iY;
    GdkWindow* pWindow = PointerWindow(psNode->pWidget, &iStartX, &iStartY);
    if (!pWindow)
        return 0;
    // Pixels a position moves the thumb by: the trough less the thumb.
    double dTravel = (double)(sTrough.width - (iSliderEnd - iSliderStart));
    double dPerPos = dTravel / (psNode->iMax - psNode->iMin);
    // With a trough of 210 pixels, a thumb of 10 and positions 0 to 100, a position is 2 pixels,
    // so going from 20 to 50 moves 60 pixels right. A lower target gives a negative distance.
    int iDx = (int)lround((iToPos - psNode->iPos) * dPerPos);
    SendPointer(GDK_BUTTON_PRESS, pWindow, iStartX, iStartY, 0);
    // Multiplying before dividing makes the last step land exactly on the full distance: 60 pixels
    // go 7, 15, 22 and so on to 60. The release then adds no movement.
    const int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
        SendPointer(GDK_MOTION_NOTIFY, pWindow, iStartX + iDx * i / kSteps, iStartY, GDK_BUTTON1_MASK);
    SendPointer(GDK_BUTTON_RELEASE, pWindow, iStartX + iDx, iStartY, GDK_BUTTON1_MASK);
    return 1;
}

int PlatDialogTestChooseEntry(CDialog* pDialog, UINT nId, int iIndex)
{
    S_DlgNode* psNode = Control(pDialog, nId);
    if (!psNode || psNode->eKind != DLGK_COMBOBOX || iIndex < 0 || iIndex >= (int)psNode->asItems.size())
        return 0;
    // What a click on an entry of the open list does: the box's active entry changes and GTK
    // tells the box.
    gtk_combo_box_set_active(GTK_COMBO_BOX(psNode->pWidget), iIndex);
    Pump();
    return 1;
}

int PlatDialogTestClose(CDialog* pDialog)
{
    S_DlgWindow* psWindow = DlgDispatch::Window(pDialog);
    if (!psWindow || !gtk_widget_get_window(psWindow->pWindow))
        return 0;
    // GTK answers this event as it does the window manager's close request: the window's
    // delete-event handlers run and decide whether it closes.
    GdkEvent* psEvent = gdk_event_new(GDK_DELETE);
    psEvent->any.window = (GdkWindow*)g_object_ref(gtk_widget_get_window(psWindow->pWindow));
    psEvent->any.send_event = TRUE;
    gtk_main_do_event(psEvent);
    gdk_event_free(psEvent);
    Pump();
    return 1;
}

int PlatDialogTestToolTip(CDialog* pDialog, UINT nId, char* pszOut, size_t uSize)
{
    // Emptied first, so a return of 0 leaves an empty string. Text longer than the buffer is cut
    // short and still returns 1.
    if (pszOut && uSize)
        pszOut[0] = '\0';
    S_DlgNode* psNode = Control(pDialog, nId);
    if (!psNode)
        return 0;
    // GTK asks through "query-tooltip" when the pointer rests on a control with a tip.
    if (!gtk_widget_get_has_tooltip(psNode->pWidget))
        return 0;
    std::string sText;
    if (!DlgQueryToolTip(psNode, &sText))
        return 0;
    if (pszOut && uSize)
        snprintf(pszOut, uSize, "%s", sText.c_str());
    return 1;
}

int PlatDialogTestPaint(CDialog* pDialog, int bMinimised, int* piX, int* piY, HICON* phIcon)
{
    S_DlgWindow* psWindow = DlgDispatch::Window(pDialog);
    if (!psWindow)
        return 0;
    RECT sClient;
    pDialog->GetClientRect(&sClient);
    // Painting goes to an image in memory, at least 1 by 1 pixel even when the client area is
    // empty.
    cairo_surface_t* psSurface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, sClient.right > 0 ? sClient.right : 1,
                                   sClient.bottom > 0 ? sClient.bottom : 1);
    cairo_t* pCairo = cairo_create(psSurface);
    // The minimised state is pretended for this one paint and then put back, so later paints see
    // the earlier value.
    bool bWas = psWindow->bSimulatedIconic;
    psWindow->bSimulatedIconic = bMinimised != 0;
    S_DlgPaint sPaint;
    DlgPaint(psWindow, pCairo, &sPaint);
    psWindow->bSimulatedIconic = bWas;
    cairo_destroy(pCairo);
    cairo_surface_destroy(psSurface);
    if (piX)
        *piX = sPaint.iIconX;
    if (piY)
        *piY = sPaint.iIconY;
    if (phIcon)
        *phIcon = sPaint.hIcon;
    return sPaint.bIconDrawn ? 1 : 0;
}

int PlatDialogTestMessageBoxPress(void)
{
    GtkWidget* pBox = DlgOpenMessageBox();
    if (!pBox)
        return 0;
    // Return presses the box's default button, as the keyboard would.
    SendKeyTo(pBox, GDK_KEY_Return);
    return 1;
}

int PlatDialogTestScreenshot(CDialog* pDialog, const char* pszPngPath)
{
    S_DlgWindow* psWindow = DlgDispatch::Window(pDialog);
    GdkWindow* pWindow = psWindow ? gtk_widget_get_window(psWindow->pWindow) : nullptr;
    if (!pWindow || !pszPngPath)
        return 0;
    // The display must catch up with requests already sent, and pending redraws must run, before
    // the pixels are read; otherwise the picture could show the dialog as it was before the last
    // action.
    gdk_display_sync(gdk_window_get_display(pWindow));
    Pump();
    GdkPixbuf* pPixbuf =
        gdk_pixbuf_get_from_window(pWindow, 0, 0, gdk_window_get_width(pWindow), gdk_window_get_height(pWindow));
    if (!pPixbuf)
        return 0;
    gboolean bSaved = gdk_pixbuf_save(pPixbuf, pszPngPath, "png", nullptr, nullptr);
    g_object_unref(pPixbuf);
    return bSaved ? 1 : 0;
}
