// rfe_dump: a layout file as a listing of its screens, windows and controls with their
// kinds, ids, neighbours, texts, textures and bindings (message to handler, or command).
//
//   rfe_dump FILE.rfe             a file of the file system
//   rfe_dump --pack PACK NAME...  the layout NAME ("frame") of the pack's front-end folder,
//                                 or the member NAME when it holds a backslash; several
//                                 names are listed one after another, in their order
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/pack/pack.h"

namespace {

// Turns each layout's text into an indented listing by running it through the femenu markup parser
// with handlers of its own. main first reads all the texts, from one file or from the pack, then
// starts the engine and calls List for each. The parser calls StartTag and EndTag, which write
// through Line into g_sOut and share g_iDepth to know how far a control is indented. The listing
// is printed only at the very end, so a run that fails puts nothing on stdout.
typedef char (*Slots)[kFeMarkupSlotBytes];

int g_iDepth;          // 0 outside a screen, 1 in a screen, 2 in a window
std::string g_sOut;

void Line(int iIndent, const std::string& s)
{
    g_sOut += std::string((size_t)iIndent * 2, ' ') + s + "\n";
}

std::string Quoted(const char* psz)
{
    return std::string("\"") + psz + "\"";
}

// The bindings of the handler slots from iFirst on, as the loader reads them.
void Bindings(int iIndent, Slots aszSlots, int iFirst, bool bListForm)
{
    // A start of kFeMarkupSlots runs no turn at all, which is how a tag without handler slots
    // passes through.
    for (int iSlot = iFirst; iSlot < kFeMarkupSlots; iSlot++) {
        const char* pszSlot = aszSlots[iSlot];
        if (pszSlot[0] == '\0')
            continue;
        // "fezpc:" does not contain "fez:", so the two tests tell the prefixes apart. The message
        // name is then taken 4 or 6 characters from the start of the slot.
        const bool bFez = !bListForm && strstr(pszSlot, "fez:") != NULL;
        const bool bFezPc = !bListForm && !bFez && strstr(pszSlot, "fezpc:") != NULL;
        const char* pszName = bFez ? pszSlot + 4 : bFezPc ? pszSlot + 6 : pszSlot;
        bool bBound = false;
        // Only the length of the message's own name is compared, without case, so the
        // lowest-numbered message that begins the slot wins.
        for (int iMsg = 0; iMsg < FEMSG_COUNT && !bBound; iMsg++) {
            const char* pszMsg = bListForm ? FeListMsgName(iMsg) : FeMsgName(iMsg);
            const size_t uLength = strlen(pszMsg);
            if (strncasecmp(pszName, pszMsg, uLength) != 0)
                continue;
            bBound = true;
            // A command shows the whole slot, prefix included. Otherwise the one character after
            // the message name is skipped, whatever it is, and the rest is the handler; a bare
            // message name leaves it empty.
            if (bFez || bFezPc)
                Line(iIndent, std::string("on ") + pszMsg + " command " + Quoted(pszSlot));
            else
                Line(iIndent, std::string("on ") + pszMsg + " -> " +
                                  (pszName[uLength] != '\0' ? pszName + uLength + 1 : ""));
        }
        if (!bBound)
            Line(iIndent, "slot " + std::to_string(iSlot) + " binds nothing: " + Quoted(pszSlot));
    }
}

// The slot numbers come in the order up, down, right, left. A negative iRight leaves out both
// sides, and iLeft is then not used.
std::string Neighbours(Slots a, int iUp, int iDown, int iRight, int iLeft)
{
    std::string s = std::string(" up ") + a[iUp] + " down " + a[iDown];
    if (iRight >= 0)
        s += std::string(" right ") + a[iRight] + " left " + a[iLeft];
    return s;
}

int StartTag(void*, const char* pszName, Slots a)
{
    const std::string sTag = pszName;
    if (sTag == "Screen") {
        g_iDepth = 1;
        Line(0, "Screen " + std::string(a[0]) + " default window " + a[9] + " button " + a[8]);
        Bindings(1, a, 10, false);
        return 0;
    }
    if (sTag == "Window") {
        g_iDepth = 2;
        Line(1, "Window " + std::string(a[0]) + " kind " + a[4] + " state " + a[19] + " at " + a[8] + "," + a[9] +
                    " size " + a[6] + "x" + a[7] + (a[14][0] ? " texture " + Quoted(a[14]) : std::string()));
        Bindings(2, a, 20, false);
        return 0;
    }
    const int iIndent = g_iDepth > 0 ? g_iDepth : 1;
    std::string s = sTag + " " + a[0];
    // AnimButton and tags without a branch below keep this value, so no bindings are listed for
    // them.
    int iFirst = kFeMarkupSlots;
    bool bList = false;
    if (sTag == "TextButton") {
        s += Neighbours(a, 12, 13, 14, 15) + " text " + Quoted(a[10]) + " font " + a[3];
        if (a[11][0])
            s += " texture " + Quoted(a[11]);
        iFirst = 17;
    } else if (sTag == "AnimButton") {
        s += Neighbours(a, 2, 1, 3, 4) + " frames " + a[11];
        // The names follow the count: "3" lists slots 12 to 14. At most 20 are listed, up to slot
        // 31, though the count itself is printed as written; text that is no number counts as 0.
        for (int i = 1, n = atoi(a[11]) > 20 ? 20 : atoi(a[11]); i <= n; i++)
            s += " " + Quoted(a[11 + i]);
    } else if (sTag == "3DButton") {
        s += Neighbours(a, 2, 1, 3, 4) + " model " + Quoted(a[8]);
        iFirst = 9;
    } else if (sTag == "Slider") {
        s += Neighbours(a, 4, 5, -1, -1) + " value " + a[1] + " of " + a[3] + " to " + a[2] + " name " + Quoted(a[12]);
        iFirst = 14;
    } else if (sTag == "TextEntry") {
        s += " text " + Quoted(a[10]);
        iFirst = 16;
    } else if (sTag == "ToggleButton") {
        s += Neighbours(a, 10, 11, 12, 13) + " choices " + Quoted(a[14]) + " chosen " + Quoted(a[15]);
        iFirst = 17;
    } else if (sTag == "PathButton") {
        s += Neighbours(a, 5, 6, 8, 7) + " outline " + Quoted(a[11]);
        iFirst = 12;
    } else if (sTag == "ListControl") {
        // Replaces the start of the line instead of adding to it, because slot 0 of this tag is
        // printed as a position, not as a name.
        s = "ListControl at " + std::string(a[0]) + "," + a[1] + " size " + a[2] + "x" + a[3] + " columns " + a[4] +
            " line height " + a[5];
        iFirst = 8;
        bList = true;
    }
    Line(iIndent, s);
    Bindings(iIndent + 1, a, iFirst, bList);
    return 0;
}

int EndTag(void*, const char* pszName)
{
    if (strcmp(pszName, "Window") == 0)
        g_iDepth = 1;
    else if (strcmp(pszName, "Screen") == 0)
        g_iDepth = 0;
    return 0;
}

bool ReadFile(const char* pszPath, std::string* ps)
{
    std::ifstream f(pszPath, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream o;
    o << f.rdbuf();
    *ps = o.str();
    return true;
}

// A member of the installed pack: the layout of that name, or the member itself.
bool ReadPackMember(const char* pszName, std::string* ps)
{
    // "frame" becomes rfe\frame.rfe directly behind the front-end root, while a member path gets a
    // backslash in front unless it brings its own.
    const std::string sPath = strchr(pszName, '\\') != NULL
                                  ? std::string(PACK_DATA_ROOT) + (pszName[0] == '\\' ? "" : "\\") + pszName
                                  : std::string(FeGetDataRoot()) + "rfe\\" + pszName + ".rfe";
    S_HpfFile* psFile = hpf_open(sPath.c_str(), "rb");
    if (psFile == NULL)
        return false;
    char ac[4096];
    size_t u;
    while ((u = hpf_read(ac, 1, sizeof(ac), psFile)) > 0)
        ps->append(ac, u);
    hpf_close(psFile);
    return true;
}

// The listing of one layout's text.
void List(const std::string& sText)
{
    // A layout that ended inside a screen must not indent the next one.
    g_iDepth = 0;
    char* pBuffer = FeMarkupReset();
    for (const char* psz : {"Screen", "Window", "TextButton", "AnimButton", "3DButton", "Slider", "TextEntry",
                            "ToggleButton", "ListControl", "PathButton"})
        FeMarkupRegisterTag(psz, StartTag, EndTag);
    FeMarkupParse(sText.data(), sText.size());
    FeMarkupShutdown(pBuffer);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> asTexts;
    const char* pszFailed = NULL;
    if (argc == 2 && argv[1][0] != '-') {
        asTexts.emplace_back();
        if (!ReadFile(argv[1], &asTexts.back()))
            pszFailed = argv[1];
    } else if (argc >= 4 && strcmp(argv[1], "--pack") == 0) {
        if (!hpf_install(argv[2])) {
            pszFailed = argv[3];
        } else {
            for (int i = 3; i < argc && pszFailed == NULL; ++i) {
                asTexts.emplace_back();
                if (!ReadPackMember(argv[i], &asTexts.back()))
                    pszFailed = argv[i];
            }
            // The texts are copies by now, so the pack can be closed before they are parsed, also
            // after a failed member.
            hpf_shutdown();
        }
    } else {
        fprintf(stderr, "usage: rfe_dump FILE.rfe | rfe_dump --pack PACK NAME...\n");
        return 2;
    }
    if (pszFailed != NULL) {
        fprintf(stderr, "rfe_dump: cannot read %s\n", pszFailed);
        return 1;
    }
    // Started once for all layouts, and only after every text has been read, so the read errors
    // above have no engine to shut down.
    if (!RwEngineInit(NULL, 0, 0)) {
        fprintf(stderr, "rfe_dump: the engine's memory did not start\n");
        return 1;
    }
    for (const std::string& sText : asTexts)
        List(sText);
    RwEngineTerm();
    fputs(g_sOut.c_str(), stdout);
    return 0;
}
