// Modal dialogs from templates, their message maps and their controls, drawn by GTK 3.
//
// A dialog is laid out as Windows lays out a dialog template: every position and size in
// dialog units becomes pixels through the dialog font's average character width (a quarter
// of it a unit across) and height (an eighth of it a unit down). The controls sit on a
// GtkFixed at those pixels. GTK is the record of what the user changes (selections, checks,
// enabled states); the framework keeps what GTK has no place for (combo item data, the
// trackbar's position and steps).
#include "platform/dialog/dialog_local.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The list is a function-local static, so it exists by the first registration even when that call
// comes from a static initialiser in another source file. It holds pointers, not copies.
std::vector<const S_DlgTemplate*>& Templates()
{
    static std::vector<const S_DlgTemplate*> s_apTemplates;
    return s_apTemplates;
}

// Linear search by id. AfxRegisterDialogTemplate keeps ids unique in the list, so the first match
// is the only one; null means the id was not registered.
const S_DlgTemplate* FindTemplate(UINT uId)
{
    for (const S_DlgTemplate* psTemplate : Templates())
        if (psTemplate->uId == uId)
            return psTemplate;
    return nullptr;
}

// The handle GetDlgItem gives for an id the dialog does not hold.
CWnd g_sNullWnd;
// The dialog whose tooltips are enabled (one runs at a time).
S_DlgWindow* g_psToolTipOwner = nullptr;
// Counts up for each window built, so that a dialog's CSS name ("tv-dialog-1", "tv-dialog-2") is
// not shared with an earlier one.
unsigned g_uDialogSerial = 0;

// Works in 64 bits so the product cannot overflow, and rounds to nearest with halves going away
// from zero. MulDiv(7, 6, 4) is 42 / 4 = 10.5 and gives (42 + 2) / 4 = 11; MulDiv(-7, 6, 4) gives
// -11. The divisor must be positive.
int MulDiv(int a, int b, int c)
{
    long long n = (long long)a * b;
    return (int)(n >= 0 ? (n + c / 2) / c : (n - c / 2) / c);
}

// Windows dialog fonts become the desktop's sans font.
const char* FontFamily(const char* pszFont)
{
    // Compared without regard to ASCII case. A name not in this list goes to GTK unchanged, and a
    // null or empty one becomes "Sans".
    static const char* const s_apszSans[] = {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Microsoft Sans Serif",
                                             "Tahoma", "Segoe UI"};
    if (!pszFont || !*pszFont)
        return "Sans";
    for (const char* pszSans : s_apszSans)
        if (g_ascii_strcasecmp(pszFont, pszSans) == 0)
            return "Sans";
    return pszFont;
}

// A range test, so it depends on the enum declaring the supported kinds in one run from
// DLGK_PUSHBUTTON to DLGK_TRACKBAR. BuildWindow drops the rows that fail it.
bool IsKnownKind(E_DlgItemKind eKind)
{
    return eKind >= DLGK_PUSHBUTTON && eKind <= DLGK_TRACKBAR;
}

// While one of these lives, the button, combo and trackbar value handlers send nothing to the
// dialog, so a change made by the program is not reported as one made by the user. It is a counter
// rather than a flag, so scopes can nest. The window must outlive the scope.
struct Quiet {
    explicit Quiet(S_DlgWindow* psWindow) : m_psWindow(psWindow) { ++m_psWindow->iQuiet; }
    ~Quiet() { --m_psWindow->iQuiet; }
    S_DlgWindow* m_psWindow;
};

// With a range of 0 to 100, 115 becomes 100 and -5 becomes 0. If iMin is above iMax the second
// test has the last word and the result is iMax.
int Clamp(const S_DlgNode* psNode, int iPos)
{
    if (iPos < psNode->iMin)
        iPos = psNode->iMin;
    if (iPos > psNode->iMax)
        iPos = psNode->iMax;
    return iPos;
}

// Copies the node's position, range and steps to the GTK adjustment. The node is the master copy,
// so code that changes one of those fields calls this afterwards.
void MirrorTrackbar(S_DlgNode* psNode)
{
    if (!psNode->pWidget)
        return;
    // Setting the adjustment can raise "value-changed"; without the quiet scope OnTrackbarValue
    // could report the program's own change as a drag.
    Quiet sQuiet(psNode->psOwner);
    GtkAdjustment* pAdj = gtk_range_get_adjustment(GTK_RANGE(psNode->pWidget));
    // The values go over in one call, so GTK does not clamp a new position against the old range.
    // An upper bound below the lower one is raised to iMin, and the page size of 0 lets the thumb
    // reach iMax itself.
    gtk_adjustment_configure(pAdj, psNode->iPos, psNode->iMin, psNode->iMax > psNode->iMin ? psNode->iMax : psNode->iMin,
                             psNode->iLine, psNode->iPage, 0);
}

// Packs the control id in the low word and the notification code in the high word, the form
// DlgDispatch::Send takes apart again. The node pointer doubles as the control's window handle in
// lParam.
void SendCommand(S_DlgNode* psNode, UINT uCode)
{
    S_DlgWindow* psWindow = psNode->psOwner;
    LRESULT lResult = 0;
    DlgDispatch::Send(psWindow->pDialog, WM_COMMAND, MAKEWPARAM(psNode->uId, uCode), (LPARAM)psNode, &lResult);
}

// ---------------------------------------------------------------------------------------
// GTK signals

void OnButtonClicked(GtkButton*, gpointer pData)
{
    S_DlgNode* psNode = (S_DlgNode*)pData;
    // GTK also emits "clicked" when SetCheck changes a radio button from code; the quiet count
    // keeps that from reaching the dialog.
    if (psNode->psOwner->iQuiet)
        return;
    // Choosing a radio button makes GTK emit "clicked" for the one being switched off too.
    // Dropping the inactive one leaves a single BN_CLICKED, from the newly chosen button.
    if (psNode->eKind == DLGK_RADIOBUTTON && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(psNode->pWidget)))
        return;
    SendCommand(psNode, BN_CLICKED);
}

void OnComboChanged(GtkComboBox* pCombo, gpointer pData)
{
    S_DlgNode* psNode = (S_DlgNode*)pData;
    // The selection is stored even under Quiet, so iSel follows GTK whoever made the change. It is
    // also stored before the command goes out, so a CBN_SELCHANGE handler that calls GetCurSel
    // sees the new row.
    psNode->iSel = gtk_combo_box_get_active(pCombo);
    if (psNode->psOwner->iQuiet)
        return;
    SendCommand(psNode, CBN_SELCHANGE);
}

// The trackbar's own step for a key, before it reports the scroll.
bool TrackbarKeyStep(S_DlgNode* psNode, guint uKeyval, UINT* puCode, int* piPos)
{
    // The position worked out here may lie outside the range; TrackbarStep clamps it. At position
    // 95 with a page of 20 and a maximum of 100, Page Down gives 115, which ends as 100.
    switch (uKeyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        *puCode = TB_LINEUP;
        *piPos = psNode->iPos - psNode->iLine;
        return true;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        *puCode = TB_LINEDOWN;
        *piPos = psNode->iPos + psNode->iLine;
        return true;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        *puCode = TB_PAGEUP;
        *piPos = psNode->iPos - psNode->iPage;
        return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        *puCode = TB_PAGEDOWN;
        *piPos = psNode->iPos + psNode->iPage;
        return true;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        *puCode = TB_TOP;
        *piPos = psNode->iMin;
        return true;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        *puCode = TB_BOTTOM;
        *piPos = psNode->iMax;
        return true;
    default:
        // The outputs are left unset here, so the caller must not read them after a false result.
        return false;
    }
}

// Shared by the keyboard and the wheel. The position is stored before the reports go out because
// line and page codes carry no position: a handler has to ask GetPos. A step at the end of the
// range still sends both reports.
void TrackbarStep(S_DlgNode* psNode, UINT uCode, int iPos)
{
    psNode->iPos = Clamp(psNode, iPos);
    MirrorTrackbar(psNode);
    DlgReportScroll(psNode, uCode);
    // The step is complete at once, so the end of tracking follows directly, as it does after a
    // drag is released.
    DlgReportScroll(psNode, TB_ENDTRACK);
}

gboolean OnTrackbarKey(GtkWidget*, GdkEventKey* psEvent, gpointer pData)
{
    S_DlgNode* psNode = (S_DlgNode*)pData;
    UINT uCode;
    int iPos;
    if (!TrackbarKeyStep(psNode, psEvent->keyval, &uCode, &iPos))
        return FALSE;
    TrackbarStep(psNode, uCode, iPos);
    // TRUE stops GTK's own key handling, which would otherwise move the scale a second time and
    // report it as a thumb drag.
    return TRUE;
}

gboolean OnTrackbarScroll(GtkWidget*, GdkEventScroll* psEvent, gpointer pData)
{
    S_DlgNode* psNode = (S_DlgNode*)pData;
    // Up and left lower the position, down and right raise it, by one line step. Another scroll
    // direction changes nothing but is still swallowed by the TRUE below.
    if (psEvent->direction == GDK_SCROLL_UP || psEvent->direction == GDK_SCROLL_LEFT)
        TrackbarStep(psNode, TB_LINEUP, psNode->iPos - psNode->iLine);
    else if (psEvent->direction == GDK_SCROLL_DOWN || psEvent->direction == GDK_SCROLL_RIGHT)
        TrackbarStep(psNode, TB_LINEDOWN, psNode->iPos + psNode->iLine);
    return TRUE;
}

gboolean OnTrackbarPress(GtkWidget*, GdkEventButton* psEvent, gpointer pData)
{
    S_DlgNode* psNode = (S_DlgNode*)pData;
    if (psEvent->button == 1)
        psNode->bTracking = true;
    // FALSE lets the scale handle the press as well; GTK does the dragging and this handler only
    // notes that it has begun.
    return FALSE;
}

gboolean OnTrackbarRelease(GtkWidget*, GdkEventButton* psEvent, gpointer pData)
{
    S_DlgNode* psNode = (S_DlgNode*)pData;
    // bTracking pairs the release with a press on this trackbar, so TB_THUMBPOSITION is sent once
    // per drag. That report carries the final position, and TB_ENDTRACK follows it.
    if (psEvent->button == 1 && psNode->bTracking) {
        psNode->bTracking = false;
        DlgReportScroll(psNode, TB_THUMBPOSITION);
        DlgReportScroll(psNode, TB_ENDTRACK);
    }
    return FALSE;
}

void OnTrackbarValue(GtkRange* pRange, gpointer pData)
{
    S_DlgNode* psNode = (S_DlgNode*)pData;
    if (psNode->psOwner->iQuiet)
        return;
    // GTK's value is fractional while the thumb moves; it is rounded to a whole position, so 42.6
    // becomes 43.
    int iPos = Clamp(psNode, (int)lround(gtk_range_get_value(pRange)));
    // Movement within the same whole position is not reported, which keeps a slow drag from
    // flooding the dialog with equal TB_THUMBTRACK messages.
    if (iPos == psNode->iPos)
        return;
    psNode->iPos = iPos;
    DlgReportScroll(psNode, TB_THUMBTRACK);
}

// Matches the focused widget itself, not its ancestors. With no focus, or with the focus on a
// widget inside a control, the result is null and OnWindowKey falls back to the default button.
S_DlgNode* FocusNode(S_DlgWindow* psWindow)
{
    GtkWidget* pFocus = gtk_window_get_focus(GTK_WINDOW(psWindow->pWindow));
    for (const std::unique_ptr<S_DlgNode>& psNode : psWindow->apControls)
        if (pFocus && psNode->pWidget == pFocus)
            return psNode.get();
    return nullptr;
}

// Connected to the window, so it sees a key before GTK hands it to the focused control. Escape and
// Return are therefore dealt with here and do not reach the controls; other keys pass on through
// the FALSE.
gboolean OnWindowKey(GtkWidget*, GdkEventKey* psEvent, gpointer pData)
{
    S_DlgWindow* psWindow = (S_DlgWindow*)pData;
    switch (psEvent->keyval) {
    case GDK_KEY_Escape:
        DlgDispatch::Send(psWindow->pDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0, nullptr);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
        // A focused push button takes Return; otherwise the default button does.
        S_DlgNode* psNode = FocusNode(psWindow);
        // The low four bits of a button's style hold its type. The search has no break, so with
        // several default buttons the last one wins, the same one BuildWindow marks as the
        // window's default.
        if (!psNode || psNode->eKind != DLGK_PUSHBUTTON) {
            psNode = nullptr;
            for (const std::unique_ptr<S_DlgNode>& psControl : psWindow->apControls)
                if (psControl->eKind == DLGK_PUSHBUTTON && (psControl->uStyle & 0xF) == BS_DEFPUSHBUTTON)
                    psNode = psControl.get();
        }
        // With no default button, Return still means OK: the command goes out with IDOK and no
        // control handle, and Send falls back to OnOK if no map entry takes it.
        if (!psNode) {
            DlgDispatch::Send(psWindow->pDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0, nullptr);
        } else if (gtk_widget_is_sensitive(psNode->pWidget)) {
            // Emitting "clicked" sends Return down the same path as a mouse click, through
            // OnButtonClicked and SendCommand. A disabled button is not pressed, yet the key is
            // still consumed.
            gtk_button_clicked(GTK_BUTTON(psNode->pWidget));
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

gboolean OnWindowDelete(GtkWidget*, GdkEvent*, gpointer pData)
{
    S_DlgWindow* psWindow = (S_DlgWindow*)pData;
    // The close box and the window menu's Close cancel the dialog; the window stays until
    // the modal run ends.
    DlgDispatch::Send(psWindow->pDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0, nullptr);
    // TRUE stops GTK from destroying the window on its own; DestroyWindow does that once the loop
    // has ended and WM_DESTROY has been sent.
    return TRUE;
}

// Connected after the default draw handler, so what the dialog paints lies on top of the controls.
// FALSE lets the drawing go on.
gboolean OnFixedDraw(GtkWidget*, cairo_t* pCairo, gpointer pData)
{
    S_DlgWindow* psWindow = (S_DlgWindow*)pData;
    DlgPaint(psWindow, pCairo, nullptr);
    return FALSE;
}

gboolean OnQueryToolTip(GtkWidget*, gint, gint, gboolean, GtkTooltip*, gpointer pData)
{
    S_DlgNode* psNode = (S_DlgNode*)pData;
    std::string sText;
    if (!DlgQueryToolTip(psNode, &sText))
        return FALSE;
    // DlgQueryToolTip has already put the text in the label of the dialog's own tip window, so the
    // GtkTooltip object is not used. TRUE tells GTK to show that window.
    return TRUE;
}

gboolean WatchdogTimeout(gpointer pData)
{
    S_DlgWindow* psWindow = (S_DlgWindow*)pData;
    fprintf(stderr, "CDialog::DoModal: the test's time ran out; dialog ended\n");
    // An open message box is answered before the dialog is ended.
    if (DlgOpenMessageBox())
        gtk_dialog_response(GTK_DIALOG(DlgOpenMessageBox()), GTK_RESPONSE_OK);
    psWindow->pDialog->EndDialog(-2);
    // Returning G_SOURCE_REMOVE makes the timeout fire once; DoModal removes it if the dialog ends
    // earlier.
    return G_SOURCE_REMOVE;
}

// An idle callback, so it runs from inside gtk_main with the window shown and bInLoop set. The
// hook may therefore call EndDialog and have it quit the loop.
gboolean ShownIdle(gpointer pData)
{
    S_DlgWindow* psWindow = (S_DlgWindow*)pData;
    const S_DlgTestHooks* psHooks = DlgTestHooks();
    if (psHooks && psHooks->pfnShown)
        psHooks->pfnShown(psWindow->pDialog, psHooks->pContext);
    return G_SOURCE_REMOVE;
}

// ---------------------------------------------------------------------------------------
// Building

std::string Css(const S_DlgWindow* psWindow, const char* pszName, const S_DlgTemplate* psTemplate)
{
    char acCss[2048];
    snprintf(acCss, sizeof(acCss),
             "#%s, #%s * { font-family: \"%s\"; font-size: %dpt; }\n"
             "#%s button { padding: 0px 4px; min-height: 0px; min-width: 0px; }\n"
             "#%s combobox button { padding: 0px 4px; min-height: 0px; }\n"
             "#%s radiobutton { padding: 0px; min-height: 0px; }\n"
             "#%s radiobutton radio { margin: 0px 3px 0px 0px; min-width: 10px; min-height: 10px; }\n"
             "#%s scale { padding: 0px 4px; min-height: 0px; }\n",
             pszName, pszName, FontFamily(psTemplate->pszFont), psTemplate->iPointSize > 0 ? psTemplate->iPointSize : 8,
             pszName, pszName, pszName, pszName, pszName);
    return acCss;
}

void ApplyCss(GtkWidget* pWidget, const std::string& sCss)
{
    GtkCssProvider* pProvider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(pProvider, sCss.c_str(), -1, nullptr);
    // The provider applies to the whole screen and outlives the widget unless RemoveCss takes it
    // off.
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(pWidget), GTK_STYLE_PROVIDER(pProvider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // Hands the creation reference to the widget, which drops it when the entry is replaced or the
    // widget goes away. RemoveCss finds the provider again under this key.
    g_object_set_data_full(G_OBJECT(pWidget), "tv-css", pProvider, g_object_unref);
}

// Must run before the widget is destroyed and before ApplyCss is used on it again, since either
// would lose the pointer needed to take the old provider off the screen.
void RemoveCss(GtkWidget* pWidget)
{
    GtkStyleProvider* pProvider = (GtkStyleProvider*)g_object_get_data(G_OBJECT(pWidget), "tv-css");
    if (pProvider)
        gtk_style_context_remove_provider_for_screen(gtk_widget_get_screen(pWidget), pProvider);
}

// Finds the two numbers that turn dialog units into pixels. It needs the window for its Pango
// context and must run before BuildWindow places anything.
void MeasureBaseUnits(S_DlgWindow* psWindow)
{
    PangoContext* pContext = gtk_widget_create_pango_context(psWindow->pWindow);
    PangoFontDescription* psFont = pango_font_description_new();
    pango_font_description_set_family(psFont, FontFamily(psWindow->psTemplate->pszFont));
    int iPoints = psWindow->psTemplate->iPointSize > 0 ? psWindow->psTemplate->iPointSize : 8;
    pango_font_description_set_size(psFont, iPoints * PANGO_SCALE);
    PangoLayout* pLayout = pango_layout_new(pContext);
    pango_layout_set_font_description(pLayout, psFont);
    pango_layout_set_text(pLayout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int iWidth = 0, iHeight = 0;
    pango_layout_get_pixel_size(pLayout, &iWidth, &iHeight);
    g_object_unref(pLayout);
    pango_font_description_free(psFont);
    g_object_unref(pContext);
    // The sample holds 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it. A width of 312 pixels gives 312 / 26 = 12, then 13 / 2 = 6.
    psWindow->iBaseX = (iWidth / 26 + 1) / 2;
    psWindow->iBaseY = iHeight;
    // At least 1 in each direction, so a failed measurement cannot shrink every control to nothing
    // or cause a division by zero later.
    if (psWindow->iBaseX < 1)
        psWindow->iBaseX = 1;
    if (psWindow->iBaseY < 1)
        psWindow->iBaseY = 1;
}

// Makes the GTK widget for one template row and connects its signals with the node as their data,
// so the node must stay at the same address as long as the widget lives. ppGroup carries the
// current radio group from row to row, which makes the order of rows matter.
GtkWidget* MakeWidget(S_DlgWindow* psWindow, S_DlgNode* psNode, GtkWidget** ppGroup)
{
    const char* pszText = psNode->sText.c_str();
    GtkWidget* pWidget = nullptr;
    // A control that starts a group ends the radio group before it.
    if (psNode->uStyle & WS_GROUP)
        *ppGroup = nullptr;
    switch (psNode->eKind) {
    case DLGK_PUSHBUTTON:
        pWidget = gtk_button_new_with_label(pszText);
        if ((psNode->uStyle & 0xF) == BS_DEFPUSHBUTTON) {
            gtk_widget_set_can_default(pWidget, TRUE);
        }
        g_signal_connect(pWidget, "clicked", G_CALLBACK(OnButtonClicked), psNode);
        break;
    case DLGK_RADIOBUTTON:
        // A radio button joins the group of the one before it, or starts a new group when there is
        // none. The pointer then moves on to the newest member, and any member is enough to name
        // the group.
        if (*ppGroup)
            pWidget = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(*ppGroup), pszText);
        else
            pWidget = gtk_radio_button_new_with_label(nullptr, pszText);
        *ppGroup = pWidget;
        g_signal_connect(pWidget, "clicked", G_CALLBACK(OnButtonClicked), psNode);
        break;
    case DLGK_COMBOBOX:
        pWidget = gtk_combo_box_text_new();
        g_signal_connect(pWidget, "changed", G_CALLBACK(OnComboChanged), psNode);
        break;
    case DLGK_STATIC:
        pWidget = gtk_label_new(pszText);
        gtk_label_set_xalign(GTK_LABEL(pWidget), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(pWidget), 0.0f);
        gtk_label_set_line_wrap(GTK_LABEL(pWidget), TRUE);
        break;
    case DLGK_TRACKBAR: {
        // Placeholder values; BuildWindow calls MirrorTrackbar right after, which replaces them
        // with the node's own range, position and steps.
        GtkAdjustment* pAdj = gtk_adjustment_new(0, 0, 100, 1, 20, 0);
        pWidget = gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, pAdj);
        gtk_scale_set_draw_value(GTK_SCALE(pWidget), FALSE);
        gtk_scale_set_has_origin(GTK_SCALE(pWidget), FALSE);
        // Wheel events have to be asked for, or OnTrackbarScroll might not be called.
        gtk_widget_add_events(pWidget, GDK_SCROLL_MASK);
        g_signal_connect(pWidget, "key-press-event", G_CALLBACK(OnTrackbarKey), psNode);
        g_signal_connect(pWidget, "scroll-event", G_CALLBACK(OnTrackbarScroll), psNode);
        g_signal_connect(pWidget, "button-press-event", G_CALLBACK(OnTrackbarPress), psNode);
        g_signal_connect(pWidget, "button-release-event", G_CALLBACK(OnTrackbarRelease), psNode);
        g_signal_connect(pWidget, "value-changed", G_CALLBACK(OnTrackbarValue), psNode);
        break;
    }
    case DLGK_DIALOG:
        break;
    }
    (void)psWindow;
    return pWidget;
}

// Creates the hidden window and its controls from the template. Names and styles come first, then
// the base units, then the controls in template order, since both radio groups and the Tab order
// follow it. The template is kept by pointer and must outlive the window.
bool BuildWindow(S_DlgWindow* psWindow, const S_DlgTemplate* psTemplate)
{
    psWindow->psTemplate = psTemplate;
    // The dialog has a node of its own, so a CWnd handle can stand for the window as well as for a
    // control. SetIcon, IsIconic and SendMessage check for exactly this node.
    psWindow->sSelf.psOwner = psWindow;
    psWindow->sSelf.sText = psTemplate->pszCaption ? psTemplate->pszCaption : "";

    char acName[32];
    snprintf(acName, sizeof(acName), "tv-dialog-%u", ++g_uDialogSerial);
    GtkWidget* pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    psWindow->pWindow = pWindow;
    psWindow->sSelf.pWidget = pWindow;
    gtk_widget_set_name(pWindow, acName);
    ApplyCss(pWindow, Css(psWindow, acName, psTemplate));
    gtk_window_set_title(GTK_WINDOW(pWindow), psWindow->sSelf.sText.c_str());
    gtk_window_set_resizable(GTK_WINDOW(pWindow), FALSE);
    gtk_window_set_position(GTK_WINDOW(pWindow), GTK_WIN_POS_CENTER);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(pWindow), FALSE);
    MeasureBaseUnits(psWindow);

    GtkWidget* pFixed = gtk_fixed_new();
    psWindow->pFixed = pFixed;
    gtk_container_add(GTK_CONTAINER(pWindow), pFixed);
    gtk_widget_set_size_request(pFixed, MulDiv(psTemplate->cx, psWindow->iBaseX, 4),
                                MulDiv(psTemplate->cy, psWindow->iBaseY, 8));

    GtkWidget* pGroup = nullptr;
    GList* psChain = nullptr;
    for (UINT i = 0; i < psTemplate->uItemCount; ++i) {
        const S_DlgItemTemplate& sItem = psTemplate->pasItems[i];
        if (!IsKnownKind(sItem.eKind)) {
            fprintf(stderr, "CDialog::DoModal: template %u row %u has an unknown control kind %u; left out\n",
                    psTemplate->uId, i, (unsigned)sItem.eKind);
            continue;
        }
        // Static controls may share IDC_STATIC, since nobody needs to look them up. Any other
        // repeated id is dropped, because DlgFindControl would return only the first and the
        // second could not be reached.
        if (sItem.uId != IDC_STATIC && DlgFindControl(psWindow, sItem.uId)) {
            fprintf(stderr, "CDialog::DoModal: template %u row %u repeats control id %u; left out\n", psTemplate->uId,
                    i, sItem.uId);
            continue;
        }
        // Nodes are allocated singly, so their addresses hold while apControls grows. Signal
        // handlers, handles and bound CWnd objects all keep raw pointers to them.
        std::unique_ptr<S_DlgNode> psNode(new S_DlgNode);
        psNode->psOwner = psWindow;
        psNode->uId = sItem.uId;
        psNode->eKind = sItem.eKind;
        psNode->uStyle = sItem.uStyle;
        psNode->sText = sItem.pszCaption ? sItem.pszCaption : "";
        psNode->sHandle.m_hWnd = psNode.get();
        int iX = MulDiv(sItem.x, psWindow->iBaseX, 4), iY = MulDiv(sItem.y, psWindow->iBaseY, 8);
        int iW = MulDiv(sItem.cx, psWindow->iBaseX, 4), iH = MulDiv(sItem.cy, psWindow->iBaseY, 8);
        // Position and size are rounded separately and then added. With a base width of 6, x = 7
        // and cx = 50 give 11 and 75, so the right edge is 86.
        psNode->sRect = {iX, iY, iX + iW, iY + iH};
        GtkWidget* pWidget = MakeWidget(psWindow, psNode.get(), &pGroup);
        psNode->pWidget = pWidget;
        // A drop-down list's height in the template is that of its open list; the closed box
        // is as tall as its text needs.
        gtk_widget_set_size_request(pWidget, iW, sItem.eKind == DLGK_COMBOBOX ? -1 : iH);
        gtk_fixed_put(GTK_FIXED(pFixed), pWidget, iX, iY);
        // The widget was made with placeholder values, and MirrorTrackbar needs pWidget to be set,
        // so this is the first moment the node's values can be copied over.
        if (sItem.eKind == DLGK_TRACKBAR)
            MirrorTrackbar(psNode.get());
        // A radio button without WS_TABSTOP stays focusable, so the arrow keys can still move
        // within its group. Other controls without the style cannot take the focus.
        if (sItem.uStyle & WS_TABSTOP)
            psChain = g_list_append(psChain, pWidget);
        else if (sItem.eKind != DLGK_RADIOBUTTON)
            gtk_widget_set_can_focus(pWidget, FALSE);
        psWindow->apControls.push_back(std::move(psNode));
    }
    // Limits Tab to the WS_TABSTOP controls, in template order. GTK keeps its own copy of the
    // chain, so the list is freed afterwards. The function is deprecated in GTK 3, hence the
    // silenced warning.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(pFixed), psChain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(psChain);

    // The default push button shows as the one Return presses.
    for (const std::unique_ptr<S_DlgNode>& psNode : psWindow->apControls)
        if (psNode->eKind == DLGK_PUSHBUTTON && (psNode->uStyle & 0xF) == BS_DEFPUSHBUTTON)
            gtk_window_set_default(GTK_WINDOW(pWindow), psNode->pWidget);
    g_signal_connect(pWindow, "key-press-event", G_CALLBACK(OnWindowKey), psWindow);
    g_signal_connect(pWindow, "delete-event", G_CALLBACK(OnWindowDelete), psWindow);
    g_signal_connect_after(pFixed, "draw", G_CALLBACK(OnFixedDraw), psWindow);
    // Only the contents are shown here. The window itself stays hidden until OnInitDialog has
    // filled the controls.
    gtk_widget_show_all(pFixed);
    return true;
}

// Passes GTK the icons that are set, leaving out the small one when it is the same as the big one.
// With neither set the list is empty and the window's own icons are cleared.
void ApplyIcons(S_DlgWindow* psWindow)
{
    if (!psWindow->pWindow)
        return;
    GList* psList = nullptr;
    if (psWindow->hBigIcon)
        psList = g_list_append(psList, psWindow->hBigIcon->pPixbuf);
    if (psWindow->hSmallIcon && psWindow->hSmallIcon != psWindow->hBigIcon)
        psList = g_list_append(psList, psWindow->hSmallIcon->pPixbuf);
    gtk_window_set_icon_list(GTK_WINDOW(psWindow->pWindow), psList);
    g_list_free(psList);
}

// Rebuilds the tip window's look from the CToolTipCtrl settings. It runs for each tip that a
// handler supplies, because that handler may have changed colours or width through
// AfxGetToolTipCtrl.
void StyleToolTip(S_DlgWindow* psWindow)
{
    if (!psWindow->pTipWindow)
        return;
    const CToolTipCtrl& sTip = psWindow->sToolTip;
    const char* pszName = gtk_widget_get_name(psWindow->pTipWindow);
    char acCss[512];
    snprintf(acCss, sizeof(acCss),
             "#%s { background-color: rgb(%u,%u,%u); border: 1px solid rgb(118,118,118); }\n"
             "#%s label { color: rgb(%u,%u,%u); padding: 2px 4px; }\n",
             pszName, GetRValue(sTip.m_crBk), GetGValue(sTip.m_crBk), GetBValue(sTip.m_crBk), pszName,
             GetRValue(sTip.m_crText), GetGValue(sTip.m_crText), GetBValue(sTip.m_crText));
    // The old sheet has to leave the screen before ApplyCss overwrites the pointer to it;
    // otherwise old sheets would pile up with each tip.
    RemoveCss(psWindow->pTipWindow);
    ApplyCss(psWindow->pTipWindow, acCss);
    GtkLabel* pLabel = GTK_LABEL(psWindow->pTipLabel);
    // GTK limits a label in characters, so the pixel width is divided by the average character
    // width: 300 pixels at a base width of 6 gives 50. The result is held at 1 or more, since -1
    // means no limit to GTK.
    if (sTip.m_iMaxWidth > 0) {
        // A width limit wraps the text there; without one each text is one line.
        int iChars = sTip.m_iMaxWidth / (psWindow->iBaseX > 0 ? psWindow->iBaseX : 6);
        gtk_label_set_line_wrap(pLabel, TRUE);
        gtk_label_set_max_width_chars(pLabel, iChars > 1 ? iChars : 1);
    } else {
        gtk_label_set_line_wrap(pLabel, FALSE);
        gtk_label_set_max_width_chars(pLabel, -1);
    }
}

// Builds one popup window that the dialog's controls share, on the first call; later calls return
// at once. Turning tips off does not undo this: bToolTips makes DlgQueryToolTip refuse instead.
void MakeToolTips(S_DlgWindow* psWindow)
{
    if (psWindow->pTipWindow)
        return;
    char acName[48];
    snprintf(acName, sizeof(acName), "%s-tip", gtk_widget_get_name(psWindow->pWindow));
    psWindow->pTipWindow = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_widget_set_name(psWindow->pTipWindow, acName);
    gtk_window_set_type_hint(GTK_WINDOW(psWindow->pTipWindow), GDK_WINDOW_TYPE_HINT_TOOLTIP);
    psWindow->pTipLabel = gtk_label_new("");
    gtk_container_add(GTK_CONTAINER(psWindow->pTipWindow), psWindow->pTipLabel);
    gtk_widget_show(psWindow->pTipLabel);
    for (const std::unique_ptr<S_DlgNode>& psNode : psWindow->apControls) {
        gtk_widget_set_tooltip_window(psNode->pWidget, GTK_WINDOW(psWindow->pTipWindow));
        g_signal_connect(psNode->pWidget, "query-tooltip", G_CALLBACK(OnQueryToolTip), psNode.get());
        gtk_widget_set_has_tooltip(psNode->pWidget, TRUE);
    }
    StyleToolTip(psWindow);
}

// Takes down the widgets but leaves psWindow itself to DoModal, which frees it afterwards. The
// steps go from outside references inwards, so nothing keeps a handle to a control that is gone.
void DestroyWindow(S_DlgWindow* psWindow)
{
    // CWnd members bound by DDX_Control outlive the window. With a null handle their methods
    // return defaults rather than reach into freed nodes.
    for (CWnd* pBound : psWindow->apBound)
        pBound->m_hWnd = nullptr;
    psWindow->apBound.clear();
    if (g_psToolTipOwner == psWindow)
        g_psToolTipOwner = nullptr;
    if (psWindow->pTipWindow) {
        RemoveCss(psWindow->pTipWindow);
        gtk_widget_destroy(psWindow->pTipWindow);
        psWindow->pTipWindow = nullptr;
    }
    if (psWindow->pWindow) {
        RemoveCss(psWindow->pWindow);
        gtk_widget_destroy(psWindow->pWindow);
        psWindow->pWindow = nullptr;
    }
    // Lets GTK process the destruction now, so the window leaves the screen even if the caller
    // does not run a main loop again soon. Handlers may still run here, which is why psWindow must
    // still exist.
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared with the test hook

S_DlgNode* DlgFindControl(const S_DlgWindow* psWindow, UINT uId)
{
    if (!psWindow)
        return nullptr;
    for (const std::unique_ptr<S_DlgNode>& psNode : psWindow->apControls)
        if (psNode->uId == uId)
            return psNode.get();
    return nullptr;
}

void DlgReportScroll(S_DlgNode* psNode, UINT uCode)
{
    // As in Windows, only the two thumb codes carry a position, and only its low 16 bits fit in
    // the high word of wParam. A handler that needs the full value, or gets another code, reads
    // GetPos.
    UINT uPos = (uCode == TB_THUMBPOSITION || uCode == TB_THUMBTRACK) ? (UINT)psNode->iPos : 0;
    // The handle is converted to CScrollBar* before it becomes an LPARAM, because Send casts the
    // number straight back to that type.
    DlgDispatch::Send(psNode->psOwner->pDialog, WM_HSCROLL, MAKEWPARAM(uCode, uPos),
                      (LPARAM) static_cast<CScrollBar*>(&psNode->sHandle), nullptr);
}

// Asks the dialog for the tip text through TTN_NEEDTEXTA. False means no tip: tips are off, no
// handler took the message, or the text was empty. In those cases psText is left as it was.
bool DlgQueryToolTip(S_DlgNode* psNode, std::string* psText)
{
    S_DlgWindow* psWindow = psNode->psOwner;
    if (!psWindow->bToolTips)
        return false;
    TOOLTIPTEXTA sTip = {};
    sTip.hdr.hwndFrom = nullptr;
    // TTF_IDISHWND tells the handler that idFrom is a window handle, here the node, rather than a
    // control id. GetDlgCtrlID turns it into the id.
    sTip.hdr.idFrom = (UINT_PTR)psNode;
    sTip.hdr.code = TTN_NEEDTEXTA;
    sTip.uFlags = TTF_IDISHWND;
    // A handler may write into szText or point lpszText at its own string; starting with lpszText
    // on szText lets both ways be read from one place.
    sTip.lpszText = sTip.szText;
    LRESULT lResult = 0;
    if (!DlgDispatch::Send(psWindow->pDialog, WM_NOTIFY, psNode->uId, (LPARAM)&sTip.hdr, &lResult))
        return false;
    // Must follow the message, so that settings the handler has just changed apply to this very
    // tip.
    StyleToolTip(psWindow);
    const char* pszText = sTip.lpszText ? sTip.lpszText : "";
    if (!*pszText)
        return false;
    *psText = pszText;
    if (psWindow->pTipLabel)
        gtk_label_set_text(GTK_LABEL(psWindow->pTipLabel), pszText);
    return true;
}

// Publishes a paint record for the length of WM_PAINT, so a CPaintDC made by the handler can find
// it. The record lives on this stack frame, so psPaint is cleared before returning. psOut, when
// given, receives a copy that tells whether and where an icon was drawn.
void DlgPaint(S_DlgWindow* psWindow, cairo_t* pCairo, S_DlgPaint* psOut)
{
    S_DlgPaint sPaint = {pCairo, psWindow, false, 0, 0, nullptr};
    psWindow->psPaint = &sPaint;
    DlgDispatch::Send(psWindow->pDialog, WM_PAINT, 0, 0, nullptr);
    psWindow->psPaint = nullptr;
    if (psOut)
        *psOut = sPaint;
}

// The entries keep every handler as one member-function type; each is called back as the
// type its signature code names, which is the type it was made from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
bool DlgDispatch::Send(CDialog* pDialog, UINT uMessage, WPARAM wParam, LPARAM lParam, LRESULT* plResult)
{
    // Routes one message through the dialog's maps, from the most derived class to its bases, and
    // returns true once something has handled it. Within a map the entries are tried in order, and
    // a handler that returns void ends the search. Without a taker, OK, Cancel and painting go to
    // the dialog's own methods.
    if (!pDialog)
        return false;
    LRESULT lScratch = 0;
    if (!plResult)
        plResult = &lScratch;
    *plResult = 0;
    UINT uId = 0, uCode = 0;
    if (uMessage == WM_COMMAND) {
        // A wParam of 0x000103E9 splits into id 0x03E9 = 1001 and code 1.
        uId = (UINT)(wParam & 0xFFFF);
        uCode = (UINT)((wParam >> 16) & 0xFFFF);
    } else if (uMessage == WM_NOTIFY) {
        uId = (UINT)wParam;
        uCode = lParam ? ((NMHDR*)lParam)->code : 0;
    }
    for (const AFX_MSGMAP* psMap = pDialog->GetMessageMap(); psMap;
         psMap = psMap->pfnGetBaseMap ? psMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* psEntry = psMap->lpEntries; psEntry && psEntry->nSig != AfxSig_end; ++psEntry) {
            if (psEntry->nMessage != uMessage)
                continue;
            if (uMessage == WM_COMMAND || uMessage == WM_NOTIFY) {
                // Commands and notifications must match the code and fall in the entry's id range,
                // both ends included; a single control has nID equal to nLastID. Other messages
                // match on the number alone.
                if (psEntry->nCode != uCode || uId < psEntry->nID || uId > psEntry->nLastID)
                    continue;
            }
            // The signature code decides how the stored pointer is cast back. A wrong code in an
            // entry would call the handler with the wrong arguments, so code and handler must
            // agree.
            switch (psEntry->nSig) {
            case AfxSig_vv:
                (pDialog->*(psEntry->pfn))();
                return true;
            case AfxSig_hv: {
                typedef HCURSOR (CDialog::*Fn)(void);
                *plResult = (LRESULT)(pDialog->*reinterpret_cast<Fn>(psEntry->pfn))();
                return true;
            }
            case AfxSig_vwwW: {
                typedef void (CDialog::*Fn)(UINT, UINT, CScrollBar*);
                (pDialog->*reinterpret_cast<Fn>(psEntry->pfn))((UINT)(wParam & 0xFFFF), (UINT)((wParam >> 16) & 0xFFFF),
                                                               (CScrollBar*)lParam);
                return true;
            }
            case AfxSig_bwsp: {
                typedef BOOL (CDialog::*Fn)(UINT, NMHDR*, LRESULT*);
                // This handler can decline by returning FALSE. The break leaves only the switch,
                // so later entries and base maps still get their turn.
                if ((pDialog->*reinterpret_cast<Fn>(psEntry->pfn))(uId, (NMHDR*)lParam, plResult))
                    return true;
                // Not handled: the search goes on.
                break;
            }
            default:
                break;
            }
        }
    }
    // The dialog's own handling of what no entry took.
    if (uMessage == WM_COMMAND && uCode == BN_CLICKED && uId == IDOK) {
        pDialog->OnOK();
        return true;
    }
    // Reached only when no map entry took the command, so a class that maps IDCANCEL replaces this
    // call and must end the dialog itself.
    if (uMessage == WM_COMMAND && uCode == BN_CLICKED && uId == IDCANCEL) {
        pDialog->OnCancel();
        return true;
    }
    if (uMessage == WM_PAINT) {
        pDialog->OnPaint();
        return true;
    }
    // Messages without a default, such as WM_DESTROY or an unmapped CBN_SELCHANGE, end here with
    // the result still 0 unless a declining handler wrote to it.
    return false;
}
#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------------------
// Templates

void AfxRegisterDialogTemplate(const S_DlgTemplate* psTemplate)
{
    if (!psTemplate)
        return;
    // Taken by reference so that the assignment replaces the pointer in the list itself. A later
    // registration with the same id thus wins, and no duplicate is added. The caller keeps
    // ownership and must keep the template alive.
    for (const S_DlgTemplate*& psOld : Templates()) {
        if (psOld->uId == psTemplate->uId) {
            psOld = psTemplate;
            return;
        }
    }
    Templates().push_back(psTemplate);
}

// ---------------------------------------------------------------------------------------
// CDialog

CDialog::CDialog(UINT nIDTemplate, CWnd*) : m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog() {}

// The end of the chain that Send walks: no entries, and no base map getter, which stops the loop.
// Both objects are static because callers keep pointers to them.
const AFX_MSGMAP* CDialog::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY s_asEntries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP s_sMap = {nullptr, &s_asEntries[0]};
    return &s_sMap;
}

const AFX_MSGMAP* CDialog::GetMessageMap() const
{
    return GetThisMessageMap();
}

// UpdateData(FALSE) runs DoDataExchange, which is where DDX_Control binds members. An override
// that uses such members has to call this first. TRUE asks DoModal to place the focus; FALSE means
// the override has done so.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

// The controls are read back before the dialog is marked as ended, and IDOK becomes the result of
// DoModal. OnCancel skips the reading, so members keep their old values.
void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnPaint() {}

// The same DoDataExchange serves both directions; m_bSaveAndValidate tells it which, TRUE for
// controls to members and FALSE for members to controls.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange sDX;
    sDX.m_bSaveAndValidate = bSaveAndValidate;
    sDX.m_pDlgWnd = this;
    DoDataExchange(&sDX);
    return TRUE;
}

// Builds the window, lets OnInitDialog fill it, runs a GTK loop until EndDialog, then tears
// everything down and returns the code given to EndDialog. It returns -1 without building anything
// if the template is missing, this object is already running, or there is no display.
INT_PTR CDialog::DoModal()
{
    const S_DlgTemplate* psTemplate = FindTemplate(m_nIDTemplate);
    if (!psTemplate) {
        fprintf(stderr, "CDialog::DoModal: no dialog template %u\n", m_nIDTemplate);
        return -1;
    }
    if (m_psWindow) {
        fprintf(stderr, "CDialog::DoModal: dialog %u is already running\n", m_nIDTemplate);
        return -1;
    }
    if (!DlgDisplayOpen()) {
        fprintf(stderr, "CDialog::DoModal: no display to show \"%s\" on\n",
                psTemplate->pszCaption ? psTemplate->pszCaption : "");
        if (AfxGetApp())
            AfxGetApp()->m_nExitCode = 1;
        return -1;
    }
    S_DlgWindow* psWindow = new S_DlgWindow;
    psWindow->pDialog = this;
    // Set before BuildWindow and OnInitDialog, since GetDlgItem, DDX_Control and the CWnd methods
    // find the window through these two members.
    m_psWindow = psWindow;
    m_hWnd = &psWindow->sSelf;
    BuildWindow(psWindow, psTemplate);

    BOOL bSetFocus = OnInitDialog();
    guint uShownSource = 0;
    // OnInitDialog may already have called EndDialog. Then the window is not shown and no loop
    // starts, but the result and the teardown work as usual.
    if (!psWindow->bEnded) {
        gtk_widget_show_all(psWindow->pWindow);
        // The focus goes to the first tab stop in template order that OnInitDialog has left
        // enabled.
        if (bSetFocus) {
            for (const std::unique_ptr<S_DlgNode>& psNode : psWindow->apControls) {
                if ((psNode->uStyle & WS_TABSTOP) && gtk_widget_is_sensitive(psNode->pWidget)) {
                    gtk_widget_grab_focus(psNode->pWidget);
                    break;
                }
            }
        }
        const S_DlgTestHooks* psHooks = DlgTestHooks();
        if (psHooks && psHooks->pfnShown)
            uShownSource = g_idle_add(ShownIdle, psWindow);
        if (psHooks && psHooks->iWatchdogMs > 0)
            uShownSource = g_timeout_add((guint)psHooks->iWatchdogMs, WatchdogTimeout, psWindow);
        psWindow->bInLoop = true;
        gtk_main();
        psWindow->bInLoop = false;
    }
    // Callbacks that have not run yet hold psWindow, which is about to be freed. GLib removes one
    // source per call, so the loop goes on until neither the shown hook nor the watchdog is left.
    if (uShownSource)
        while (g_source_remove_by_user_data(psWindow)) {
        }
    INT_PTR iResult = psWindow->iResult;
    // Sent while the controls still exist, so a WM_DESTROY handler can read them one last time.
    // The result is saved first and returned after the window is deleted.
    DlgDispatch::Send(this, WM_DESTROY, 0, 0, nullptr);
    DestroyWindow(psWindow);
    m_psWindow = nullptr;
    m_hWnd = nullptr;
    delete psWindow;
    return iResult;
}

// Only marks the end and quits the loop; the window stays valid until control returns to DoModal.
// The first call decides the result, and later ones are ignored.
void CDialog::EndDialog(int nResult)
{
    S_DlgWindow* psWindow = m_psWindow;
    if (!psWindow || psWindow->bEnded)
        return;
    psWindow->iResult = nResult;
    psWindow->bEnded = true;
    // Before the loop runs there is nothing to quit; DoModal sees bEnded and skips it.
    if (psWindow->bInLoop)
        gtk_main_quit();
}

// Does not return null, so callers such as CheckDlgButton can chain a call straight onto it. An
// unknown id gives a shared empty handle whose methods do nothing or return defaults; it is reset
// on each miss. A real handle is valid only while the dialog runs.
CWnd* CDialog::GetDlgItem(int nID) const
{
    S_DlgNode* psNode = DlgFindControl(m_psWindow, (UINT)nID);
    if (!psNode) {
        fprintf(stderr, "CDialog::GetDlgItem: dialog %u holds no control %d\n", m_nIDTemplate, nID);
        g_sNullWnd.m_hWnd = nullptr;
        return &g_sNullWnd;
    }
    return &psNode->sHandle;
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck)
{
    GetDlgItem(nIDButton)->SetCheck((int)nCheck);
}

UINT CDialog::IsDlgButtonChecked(int nIDButton) const
{
    return (UINT)GetDlgItem(nIDButton)->GetCheck();
}

void CDialog::SetDlgItemText(int nID, const char* pszText)
{
    GetDlgItem(nID)->SetWindowText(pszText);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    S_DlgWindow* psWindow = pDX ? DlgDispatch::Window(pDX->m_pDlgWnd) : nullptr;
    S_DlgNode* psNode = DlgFindControl(psWindow, (UINT)nIDC);
    if (!psNode) {
        fprintf(stderr, "DDX_Control: no control %d to bind\n", nIDC);
        return;
    }
    rControl.m_hWnd = psNode;
    // DoDataExchange runs again on each UpdateData, so the same member comes by repeatedly; it is
    // listed once. DestroyWindow clears the listed handles, so rControl must live at least as long
    // as the window.
    for (CWnd* pBound : psWindow->apBound)
        if (pBound == &rControl)
            return;
    psWindow->apBound.push_back(&rControl);
}

// ---------------------------------------------------------------------------------------
// CWnd

int GetDlgCtrlID(HWND hWnd)
{
    return hWnd ? (int)hWnd->uId : 0;
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd || !m_hWnd->pWidget)
        return FALSE;
    // The return value follows Windows: nonzero if the window was disabled before the call, not
    // whether the call succeeded.
    BOOL bWasDisabled = !gtk_widget_get_sensitive(m_hWnd->pWidget);
    gtk_widget_set_sensitive(m_hWnd->pWidget, bEnable ? TRUE : FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd && m_hWnd->pWidget && gtk_widget_get_sensitive(m_hWnd->pWidget);
}

void CWnd::SetWindowText(const char* pszText)
{
    if (!m_hWnd)
        return;
    S_DlgNode* psNode = m_hWnd;
    // The text is kept in the node for every kind, even for combo boxes and trackbars, which show
    // nothing of it. Null counts as empty.
    psNode->sText = pszText ? pszText : "";
    if (!psNode->pWidget)
        return;
    switch (psNode->eKind) {
    case DLGK_DIALOG:
        gtk_window_set_title(GTK_WINDOW(psNode->pWidget), psNode->sText.c_str());
        break;
    case DLGK_PUSHBUTTON:
    case DLGK_RADIOBUTTON:
        gtk_button_set_label(GTK_BUTTON(psNode->pWidget), psNode->sText.c_str());
        break;
    case DLGK_STATIC:
        gtk_label_set_text(GTK_LABEL(psNode->pWidget), psNode->sText.c_str());
        break;
    default:
        break;
    }
}

int CWnd::GetWindowText(char* pszText, int nMaxCount) const
{
    if (!pszText || nMaxCount <= 0)
        return 0;
    pszText[0] = '\0';
    if (!m_hWnd)
        return 0;
    const std::string* psText = &m_hWnd->sText;
    // A combo box answers with its selected item rather than its own caption, and with an empty
    // string when nothing is selected.
    if (m_hWnd->eKind == DLGK_COMBOBOX) {
        int iSel = m_hWnd->iSel;
        if (iSel < 0 || iSel >= (int)m_hWnd->asItems.size())
            return 0;
        psText = &m_hWnd->asItems[iSel].sText;
    }
    // snprintf returns the length it wanted, so a result of nMaxCount or more means the text was
    // cut. "Cancel" in a buffer of 5 wants 6, leaves "Canc" and returns 4.
    return snprintf(pszText, (size_t)nMaxCount, "%s", psText->c_str()) >= nMaxCount ? nMaxCount - 1
                                                                                      : (int)strlen(pszText);
}

BOOL CWnd::IsIconic() const
{
    if (!m_hWnd || !m_hWnd->psOwner || m_hWnd != &m_hWnd->psOwner->sSelf)
        return FALSE;
    S_DlgWindow* psWindow = m_hWnd->psOwner;
    // The simulated flag is tested first, so the minimised state can be reported without the
    // window manager taking part. Otherwise GDK's state is used, and a window not yet realised
    // counts as not iconic.
    if (psWindow->bSimulatedIconic)
        return TRUE;
    GdkWindow* pGdk = psWindow->pWindow ? gtk_widget_get_window(psWindow->pWindow) : nullptr;
    return pGdk && (gdk_window_get_state(pGdk) & GDK_WINDOW_STATE_ICONIFIED) ? TRUE : FALSE;
}

void CWnd::GetClientRect(RECT* psRect) const
{
    if (!psRect)
        return;
    *psRect = {0, 0, 0, 0};
    if (!m_hWnd)
        return;
    if (m_hWnd->eKind == DLGK_DIALOG && m_hWnd->psOwner && m_hWnd->psOwner->pFixed) {
        const S_DlgWindow* psWindow = m_hWnd->psOwner;
        int iW = 0, iH = 0;
        gtk_widget_get_size_request(psWindow->pFixed, &iW, &iH);
        GtkAllocation sAlloc;
        gtk_widget_get_allocation(psWindow->pFixed, &sAlloc);
        // Before the window is realised there is no real allocation, so the size asked for from
        // the template stands in, which makes the call usable in OnInitDialog.
        if (gtk_widget_get_realized(psWindow->pFixed)) {
            iW = sAlloc.width;
            iH = sAlloc.height;
        }
        psRect->right = iW;
        psRect->bottom = iH;
        return;
    }
    // For a control the size comes from the template rectangle. A combo box therefore reports the
    // height of its open list, not of the closed box.
    psRect->right = m_hWnd->sRect.right - m_hWnd->sRect.left;
    psRect->bottom = m_hWnd->sRect.bottom - m_hWnd->sRect.top;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    if (!m_hWnd || !m_hWnd->psOwner || m_hWnd != &m_hWnd->psOwner->sSelf)
        return nullptr;
    S_DlgWindow* psWindow = m_hWnd->psOwner;
    // Only the handle is stored, so the icon must stay valid while it is set. The previous one
    // goes back to the caller.
    HICON* phSlot = bBigIcon ? &psWindow->hBigIcon : &psWindow->hSmallIcon;
    HICON hOld = *phSlot;
    *phSlot = hIcon;
    ApplyIcons(psWindow);
    return hOld;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    if (!m_hWnd || !m_hWnd->psOwner || m_hWnd != &m_hWnd->psOwner->sSelf)
        return nullptr;
    return bBigIcon ? m_hWnd->psOwner->hBigIcon : m_hWnd->psOwner->hSmallIcon;
}

LRESULT CWnd::SendMessage(UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    // Only the dialog's own handle can receive messages this way; a control's handle gets 0.
    if (!m_hWnd || !m_hWnd->psOwner || m_hWnd != &m_hWnd->psOwner->sSelf)
        return 0;
    LRESULT lResult = 0;
    DlgDispatch::Send(m_hWnd->psOwner->pDialog, uMessage, wParam, lParam, &lResult);
    return lResult;
}

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    if (!m_hWnd || !m_hWnd->psOwner)
        return FALSE;
    S_DlgWindow* psWindow = m_hWnd->psOwner;
    // The flag alone turns tips off; the tip window and its signals stay in place for the next
    // enable. The owner is recorded so that AfxGetToolTipCtrl can reach this dialog's settings,
    // and DestroyWindow clears it.
    psWindow->bToolTips = bEnable != FALSE;
    if (bEnable) {
        MakeToolTips(psWindow);
        g_psToolTipOwner = psWindow;
    }
    return TRUE;
}

int CWnd::GetCheck() const
{
    if (!m_hWnd || m_hWnd->eKind != DLGK_RADIOBUTTON)
        return 0;
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(m_hWnd->pWidget)) ? 1 : 0;
}

void CWnd::SetCheck(int nCheck)
{
    if (!m_hWnd || m_hWnd->eKind != DLGK_RADIOBUTTON)
        return;
    // Checking a radio button clears the others of its group.
    Quiet sQuiet(m_hWnd->psOwner);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(m_hWnd->pWidget), nCheck ? TRUE : FALSE);
}

// ---------------------------------------------------------------------------------------
// CComboBox

namespace {
// Returns null for a null handle or a control of another kind, so a CComboBox bound to the wrong
// id fails with CB_ERR instead of passing a foreign widget to GTK.
S_DlgNode* Combo(HWND hWnd)
{
    return hWnd && hWnd->eKind == DLGK_COMBOBOX ? hWnd : nullptr;
}
}  // namespace

int CComboBox::GetCount() const
{
    S_DlgNode* psNode = Combo(m_hWnd);
    return psNode ? (int)psNode->asItems.size() : CB_ERR;
}

int CComboBox::AddString(const char* pszText)
{
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode)
        return CB_ERR;
    // The node's list and GTK's rows must stay in step, since an index is used for both. Items go
    // at the end with data 0, whatever the style says about sorting.
    psNode->asItems.push_back({pszText ? pszText : "", 0});
    Quiet sQuiet(psNode->psOwner);
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(psNode->pWidget), psNode->asItems.back().sText.c_str());
    return (int)psNode->asItems.size() - 1;
}

int CComboBox::DeleteString(UINT nIndex)
{
    S_DlgNode* psNode = Combo(m_hWnd);
    // The index is unsigned, so a negative value passed in becomes huge and fails this test as
    // well.
    if (!psNode || nIndex >= psNode->asItems.size())
        return CB_ERR;
    psNode->asItems.erase(psNode->asItems.begin() + nIndex);
    Quiet sQuiet(psNode->psOwner);
    gtk_combo_box_text_remove(GTK_COMBO_BOX_TEXT(psNode->pWidget), (gint)nIndex);
    // Removing a row shifts the ones after it, so the selection is read back: with row 2 selected,
    // deleting row 0 leaves it at 1, and deleting the selected row leaves -1. The return value is
    // the number of items left.
    psNode->iSel = gtk_combo_box_get_active(GTK_COMBO_BOX(psNode->pWidget));
    return (int)psNode->asItems.size();
}

void CComboBox::ResetContent()
{
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode)
        return;
    psNode->asItems.clear();
    Quiet sQuiet(psNode->psOwner);
    gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(psNode->pWidget));
    psNode->iSel = -1;
}

int CComboBox::GetCurSel() const
{
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode || psNode->iSel < 0 || psNode->iSel >= (int)psNode->asItems.size())
        return CB_ERR;
    return psNode->iSel;
}

int CComboBox::SetCurSel(int nSelect)
{
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode)
        return CB_ERR;
    // An index out of range, -1 included, clears the selection and returns CB_ERR. Clearing on
    // purpose therefore also reports CB_ERR. The quiet scope keeps CBN_SELCHANGE for the user's
    // own choices, as in Windows.
    bool bValid = nSelect >= 0 && nSelect < (int)psNode->asItems.size();
    Quiet sQuiet(psNode->psOwner);
    gtk_combo_box_set_active(GTK_COMBO_BOX(psNode->pWidget), bValid ? nSelect : -1);
    psNode->iSel = bValid ? nSelect : -1;
    return bValid ? nSelect : CB_ERR;
}

int CComboBox::GetLBText(int nIndex, char* pszText, size_t uSize) const
{
    // The buffer is emptied before the checks, so a caller that ignores CB_ERR still reads a valid
    // string. Text that does not fit is cut, and the length returned is that of the part stored.
    if (pszText && uSize)
        pszText[0] = '\0';
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode || nIndex < 0 || nIndex >= (int)psNode->asItems.size())
        return CB_ERR;
    if (!pszText || !uSize)
        return 0;
    snprintf(pszText, uSize, "%s", psNode->asItems[nIndex].sText.c_str());
    return (int)strlen(pszText);
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode || nIndex < 0 || nIndex >= (int)psNode->asItems.size())
        return CB_ERR;
    return (int)psNode->asItems[nIndex].sText.size();
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode || nIndex < 0 || nIndex >= (int)psNode->asItems.size())
        return CB_ERR;
    psNode->asItems[nIndex].uData = dwItemData;
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode || nIndex < 0 || nIndex >= (int)psNode->asItems.size())
        return (DWORD_PTR)(intptr_t)CB_ERR;
    return psNode->asItems[nIndex].uData;
}

// Compares whole strings without regard to ASCII case, starting after nIndexStart and wrapping
// round. With 3 items and a start of 1 the order is 2, 0, 1, so the start itself comes last; a
// start of -1 gives 0, 1, 2. An empty list skips the loop and so avoids a modulo by zero.
int CComboBox::FindStringExact(int nIndexStart, const char* pszFind) const
{
    S_DlgNode* psNode = Combo(m_hWnd);
    if (!psNode || !pszFind)
        return CB_ERR;
    int iCount = (int)psNode->asItems.size();
    if (nIndexStart < 0 || nIndexStart >= iCount)
        nIndexStart = -1;
    for (int k = 1; k <= iCount; ++k) {
        int i = (nIndexStart + k) % iCount;
        if (g_ascii_strcasecmp(psNode->asItems[i].sText.c_str(), pszFind) == 0)
            return i;
    }
    return CB_ERR;
}

// ---------------------------------------------------------------------------------------
// CSliderCtrl

namespace {
// The same kind check as Combo, for trackbars: a handle of another kind gives null, and the
// methods below then return 0 or do nothing.
S_DlgNode* Trackbar(HWND hWnd)
{
    return hWnd && hWnd->eKind == DLGK_TRACKBAR ? hWnd : nullptr;
}
}  // namespace

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL)
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    if (!psNode)
        return;
    psNode->iMin = nMin;
    psNode->iMax = nMax;
    // A narrower range can leave the old position outside it: at position 80, a new range of 0 to
    // 50 moves it to 50. No scroll message is sent for this.
    psNode->iPos = Clamp(psNode, psNode->iPos);
    MirrorTrackbar(psNode);
}

int CSliderCtrl::GetRangeMin() const
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    return psNode ? psNode->iMin : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    return psNode ? psNode->iMax : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    if (!psNode)
        return;
    // Values outside the range are clamped rather than refused. The dialog gets no WM_HSCROLL,
    // because the mirror runs under Quiet.
    psNode->iPos = Clamp(psNode, nPos);
    MirrorTrackbar(psNode);
}

int CSliderCtrl::GetPos() const
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    return psNode ? psNode->iPos : 0;
}

int CSliderCtrl::SetLineSize(int nSize)
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    if (!psNode)
        return 0;
    // Returns the previous step. The node's iLine is what the arrow keys and the wheel use; the
    // GTK copy only keeps the adjustment in agreement.
    int iOld = psNode->iLine;
    psNode->iLine = nSize;
    MirrorTrackbar(psNode);
    return iOld;
}

int CSliderCtrl::GetLineSize() const
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    return psNode ? psNode->iLine : 0;
}

int CSliderCtrl::SetPageSize(int nSize)
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    if (!psNode)
        return 0;
    int iOld = psNode->iPage;
    psNode->iPage = nSize;
    MirrorTrackbar(psNode);
    return iOld;
}

int CSliderCtrl::GetPageSize() const
{
    S_DlgNode* psNode = Trackbar(m_hWnd);
    return psNode ? psNode->iPage : 0;
}

// ---------------------------------------------------------------------------------------
// Tooltips

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    // GTK 3 shows a tip for as long as the pointer rests on its control and has no timeout
    // to set: the times are kept (and answered) but do not shorten a tip.
    if (dwDuration < 4)
        m_aiDelay[dwDuration] = iTime;
}

// Four delay times are kept, under the indexes 0 to 3; another index gives -1 here and is ignored
// by SetDelayTime.
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    return dwDuration < 4 ? m_aiDelay[dwDuration] : -1;
}

// Only stores the colour. It shows once StyleToolTip next runs, which happens when a handler
// supplies a tip or the tip window is first made; the text colour and width work the same way.
void CToolTipCtrl::SetTipBkColor(COLORREF clr)
{
    m_crBk = clr;
}

COLORREF CToolTipCtrl::GetTipBkColor() const
{
    return m_crBk;
}

void CToolTipCtrl::SetTipTextColor(COLORREF clr)
{
    m_crText = clr;
}

COLORREF CToolTipCtrl::GetTipTextColor() const
{
    return m_crText;
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    int iOld = m_iMaxWidth;
    m_iMaxWidth = iWidth;
    return iOld;
}

int CToolTipCtrl::GetMaxTipWidth() const
{
    return m_iMaxWidth;
}

// Null unless a running dialog has enabled tips, so callers must check. The pointer leads into the
// S_DlgWindow and is dead once the dialog closes.
CToolTipCtrl* AfxGetToolTipCtrl(void)
{
    return g_psToolTipOwner ? &g_psToolTipOwner->sToolTip : nullptr;
}

// ---------------------------------------------------------------------------------------
// Painting

CPaintDC::CPaintDC(CWnd* pWnd)
{
    // DlgPaint sets psPaint only while WM_PAINT is being handled. A CPaintDC made after that gets
    // null, and its DrawIcon returns FALSE.
    if (pWnd && pWnd->m_hWnd && pWnd->m_hWnd->psOwner)
        m_hDC = pWnd->m_hWnd->psOwner->psPaint;
}

CPaintDC::~CPaintDC() {}

BOOL CPaintDC::DrawIcon(int x, int y, HICON hIcon)
{
    if (!m_hDC || !hIcon)
        return FALSE;
    // The call is recorded even with no cairo context, so a paint can be checked without drawing.
    // A second icon in the same paint overwrites the record of the first.
    m_hDC->bIconDrawn = true;
    m_hDC->iIconX = x;
    m_hDC->iIconY = y;
    m_hDC->hIcon = hIcon;
    if (m_hDC->pCairo) {
        // Drawn at the system's icon size, as Windows draws an icon.
        int iSize = GetSystemMetrics(SM_CXICON);
        // Save and restore keep the translation and scaling from affecting what is drawn later in
        // the same pass.
        cairo_save(m_hDC->pCairo);
        cairo_translate(m_hDC->pCairo, x, y);
        // Scaling comes after the move, so x and y stay in dialog pixels. A 48-pixel icon on a
        // 32-pixel system size is scaled by 32 / 48, about 0.67, in each direction.
        cairo_scale(m_hDC->pCairo, (double)iSize / hIcon->iWidth, (double)iSize / hIcon->iHeight);
        gdk_cairo_set_source_pixbuf(m_hDC->pCairo, hIcon->pPixbuf, 0, 0);
        cairo_paint(m_hDC->pCairo);
        cairo_restore(m_hDC->pCairo);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Test hook: what the dialog holds

void PlatDialogTestBaseUnits(const CDialog* pDialog, int* piBaseX, int* piBaseY)
{
    // Without a running window both outputs are 0, which a real dialog cannot give since
    // MeasureBaseUnits holds them at 1 or more.
    const S_DlgWindow* psWindow = DlgDispatch::Window(pDialog);
    if (piBaseX)
        *piBaseX = psWindow ? psWindow->iBaseX : 0;
    if (piBaseY)
        *piBaseY = psWindow ? psWindow->iBaseY : 0;
}

// Fills up to uMax entries but returns the full number of controls, so a caller can pass null
// first to learn the size, or spot a list that was cut.
UINT PlatDialogTestControls(const CDialog* pDialog, S_DlgControlInfo* pasOut, UINT uMax)
{
    const S_DlgWindow* psWindow = DlgDispatch::Window(pDialog);
    if (!psWindow)
        return 0;
    UINT uCount = 0;
    for (const std::unique_ptr<S_DlgNode>& psNode : psWindow->apControls) {
        if (pasOut && uCount < uMax) {
            S_DlgControlInfo& sInfo = pasOut[uCount];
            sInfo = {};
            sInfo.uId = psNode->uId;
            sInfo.eKind = psNode->eKind;
            // Goes through GetWindowText, so a combo box reports its selected item as its caption
            // and long texts are cut to fit the field.
            psNode->sHandle.GetWindowText(sInfo.szCaption, (int)sizeof(sInfo.szCaption));
            sInfo.bEnabled = gtk_widget_get_sensitive(psNode->pWidget) ? 1 : 0;
            sInfo.bChecked = psNode->sHandle.GetCheck();
            // One field serves two kinds: the selected row of a combo box, -1 for none, or the
            // position of a trackbar. Other kinds report 0.
            sInfo.iSelection = psNode->eKind == DLGK_COMBOBOX ? psNode->iSel
                               : psNode->eKind == DLGK_TRACKBAR ? psNode->iPos
                                                                : 0;
            sInfo.iCount = psNode->eKind == DLGK_COMBOBOX ? (int)psNode->asItems.size() : 0;
            sInfo.sRect = psNode->sRect;
            GtkAllocation sAlloc;
            gtk_widget_get_allocation(psNode->pWidget, &sAlloc);
            // sRect is what the template asked for and sAllocation is what GTK gave; the two can
            // differ, for instance in a combo box's height. GTK's width and height are turned into
            // right and bottom edges here.
            sInfo.sAllocation = {sAlloc.x, sAlloc.y, sAlloc.x + sAlloc.width, sAlloc.y + sAlloc.height};
        }
        ++uCount;
    }
    return uCount;
}
