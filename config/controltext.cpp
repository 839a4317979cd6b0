// The control-text list, the format table and the texts the tool puts in the list.
#include "config/config.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Keeps short texts in a doubly linked list sorted by key and fills it from two tables: tooltip
// texts under control ids, and format names under D3DFORMAT values. Both kinds share one key
// space, which works because the ids 1001 to 1024 and the format values do not overlap. Set goes
// through Find, and Find calls Insert for a missing key, so even a plain lookup may allocate and
// change the list. The flag declared here is one switch for the whole process and makes Insert
// fail for every list.
bool g_bFailNodes = false;

struct FormatName {
    D3DFORMAT eFormat;
    const char* pszName;
};

// The formats whose names the list holds, in the order they are put there; key 0 comes
// last and replaces the "none" the dialog starts with.
const D3DFORMAT kNamedFormats[] = {
    D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
    D3DFMT_A4R4G4B4, D3DFMT_A8, D3DFMT_R3G3B2, D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4, D3DFMT_A2B10G10R10,
    D3DFMT_G16R16, D3DFMT_A8P8, D3DFMT_P8, D3DFMT_L8, D3DFMT_A8L8, D3DFMT_A4L4,
    D3DFMT_V8U8, D3DFMT_Q8W8V8U8, D3DFMT_V16U16, D3DFMT_W11V11U10, D3DFMT_L6V5U5, D3DFMT_X8L8V8U8,
    D3DFMT_A2W10V10U10, D3DFMT_UYVY, D3DFMT_YUY2, D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3,
    D3DFMT_DXT4, D3DFMT_DXT5, D3DFMT_VERTEXDATA, D3DFMT_INDEX16, D3DFMT_INDEX32, D3DFMT_D16_LOCKABLE,
    D3DFMT_D32, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24X4S4,
    D3DFMT_UNKNOWN,
};

struct ToolTip {
    UINT uId;
    const char* pszText;
};

// A new text must fit in 255 characters, since Set cuts the rest without a sign. The one for
// IDC_RESOLUTION is already close, at about 250. An id listed twice would keep its later text.
const ToolTip kToolTips[] = {
    {IDC_RESOLUTION,
     "Resolution:\n-Width X Height X Color Depth\n  Higher resolutions reduce the size of pixels displayed on screen "
     "but increase resources needed. \n\nCaution: though your device reports that it supports a video mode, this "
     "does not guarantee proper function."},
    {IDC_VIDEO_YES, "Video Screens:\nTurns on the Video Screens."},
    {IDC_VIDEO_NO, "Video Screens:\nTurns off the Video Screens."},
    {IDC_FLAT_SHADING,
     "Flat Shading:\n-Flat shading shades individual polygons, giving and angular appearance. Use for low-end "
     "systems."},
    {IDC_GOURAUD_SHADING,
     "Gouraud Shading:\n-Gouraud shading shades a gradient across polygon faces, giving a more rounded, natural "
     "look."},
    {IDC_SHADOWS_ON, "Complex Shadows:\n-Complex, articulate shadows."},
    {IDC_SHADOWS_OFF, "No Shadows:\n-For low-end systems."},
    {IDC_LOD_NO, "Force LOD - no:\n-Uses a distance-from-camera computation to get optimal LOD for player models."},
    {IDC_LOD_LOW, "Force LOD - low:\n-All player models forced to low detail.  Use for slower systems."},
    {IDC_LOD_MEDIUM,
     "Force LOD - medium:\n-All player models forced to medium detail.  Use if framerate varies greatly and Low is "
     "too much."},
    {IDC_LOD_HIGH, "Force LOD - high:\n-All player models forced to high detail.  Use only on high-end systems."},
    {IDC_FILTER_POINT,
     "Point Filtering:\n-No texture blending.  Will give a more pixelized look and may cause mipmap problems.  Use "
     "on low-end systems."},
    {IDC_FILTER_BILINEAR,
     "Bilinear Filtering:\n-Bilinear texture blending.  Will blend between mipmap levels allowing a smoother "
     "transition.  Use for low to mid-range systems."},
    {IDC_FILTER_TRILINEAR,
     "Trilinear Filtering:\n-Trilinear texture blending.  Will blend between mipmap levels allowing a smoother "
     "transition.  Use for high-end systems."},
    {IDC_PITCH_ON,
     "Pitch Detail on:\n-High detail pitch.  This setting will use the normal pitch model with more polygonal "
     "faces and a higher resolution texture."},
    {IDC_PITCH_OFF,
     "Pitch Detail off:\n-Low detail pitch for slower systems.  This setting uses a pitch model with fewer "
     "polygons and a non-mipmapped, lower resolution texture."},
    {IDC_GAMMA, "Gamma:\n-Adjusts the Gamma (overall Brightness) of the game."},
    {IDC_RECOMMENDED,
     "Will Enumerate device capabilities of the default display device and set configuration to recommended "
     "presets.  Must be done before levels can be adjusted manually."},
    {IDC_APPLY, "Apply all changes and save to the configuration file."},
    {IDC_REFRESH, "Change Refresh Rate:\n-Warning: For Advanced Users Only!"},
};

}  // namespace

// ---------------------------------------------------------------------------------------
// CControlTextList

CControlTextList::CControlTextList() : m_pHead(nullptr), m_pTail(nullptr)
{
    m_sFallback.pPrev = nullptr;
    m_sFallback.pNext = nullptr;
    m_sFallback.uKey = 0xFFFFFFFFu;
    memset(m_sFallback.szText, 0, sizeof(m_sFallback.szText));
}

// The fallback entry is a member and is never linked into the chain, so the walk deletes only
// nodes that Insert allocated.
CControlTextList::~CControlTextList()
{
    ControlTextNode* pNode = m_pHead;
    while (pNode) {
        // The link has to be read before the delete; afterwards the node's memory is gone.
        ControlTextNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pHead = m_pTail = nullptr;
}

// Links a new, empty node at its sorted place; null means that no node could be made and the list
// is unchanged. It does not look for an existing entry, so Find calls it only after its own search
// came up empty.
ControlTextNode* CControlTextList::Insert(uint32_t uKey)
{
    ControlTextNode* pNew = g_bFailNodes ? nullptr : new (std::nothrow) ControlTextNode;
    if (!pNew)
        return nullptr;
    pNew->uKey = uKey;
    memset(pNew->szText, 0, sizeof(pNew->szText));
    // Before the first node with a greater key, else at the tail.
    ControlTextNode* pAt = m_pHead;
    // With keys 20, 22 and 1001, inserting 21 stops at 22 and links in front of it. Key 0 stops at
    // 20, which has no predecessor, and becomes the head. Key 1002 runs off the end and becomes
    // the tail.
    while (pAt && pAt->uKey <= uKey)
        pAt = pAt->pNext;
    if (pAt) {
        pNew->pNext = pAt;
        pNew->pPrev = pAt->pPrev;
        if (pAt->pPrev)
            pAt->pPrev->pNext = pNew;
        else
            m_pHead = pNew;
        pAt->pPrev = pNew;
    } else {
        pNew->pNext = nullptr;
        pNew->pPrev = m_pTail;
        if (m_pTail)
            m_pTail->pNext = pNew;
        else
            m_pHead = pNew;
        m_pTail = pNew;
    }
    return pNew;
}

// Searches from the head and never answers null, so callers use the result without a check. The
// node stays valid until the list is destroyed, because no method removes single entries.
ControlTextNode* CControlTextList::Find(uint32_t uKey)
{
    for (ControlTextNode* pNode = m_pHead; pNode; pNode = pNode->pNext)
        if (pNode->uKey == uKey)
            return pNode;
    ControlTextNode* pNew = Insert(uKey);
    if (!pNew) {
        // The fallback is shared by every failed lookup: keep it empty for the next one.
        memset(m_sFallback.szText, 0, sizeof(m_sFallback.szText));
        return &m_sFallback;
    }
    return pNew;
}

// A null text leaves the entry empty. The text must not point into the same entry, which is
// cleared before the copy.
void CControlTextList::Set(uint32_t uKey, const char* pszText)
{
    // When no node can be made this is the fallback, and the text is written there. The next
    // failing Find clears it again before handing it out.
    ControlTextNode* pNode = Find(uKey);
    // Zeroing the whole buffer also supplies the terminator: strncpy below copies at most 255
    // characters and adds none when the source is longer.
    memset(pNode->szText, 0, sizeof(pNode->szText));
    if (pszText)
        strncpy(pNode->szText, pszText, sizeof(pNode->szText) - 1);
}

// Only keys not yet in a list are affected; entries made earlier are still found and can still be
// replaced.
void ConfigTestFailTextNodes(bool bFail)
{
    g_bFailNodes = bFail;
}

// ---------------------------------------------------------------------------------------
// Formats

uint32_t FormatBitsPerPixel(D3DFORMAT eFormat)
{
    // Alpha, stencil and unused bits are counted as well: D3DFMT_X8R8G8B8 gives 32 where
    // D3DFMT_R8G8B8 gives 24, and D3DFMT_D15S1 gives 16. The answers 5 and 7 are markers rather
    // than sizes, so they must not go into memory calculations.
    switch (eFormat) {
    case D3DFMT_UNKNOWN:
        return 5;
    case D3DFMT_R8G8B8:
        return 24;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_G16R16:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_W11V11U10:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_INDEX32:
        return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_D16:
    case D3DFMT_INDEX16:
        return 16;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
        return 8;
    case D3DFMT_VERTEXDATA:
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
    case D3DFMT_YUY2:
    case D3DFMT_UYVY:
        return 7;
    default:
        return 0;
    }
}

void ConfigSetToolTipTexts(CControlTextList* psList)
{
    for (const ToolTip& sTip : kToolTips)
        psList->Set(sTip.uId, sTip.pszText);
}

// Calling this again replaces the names instead of adding entries, because Set reuses a key's
// node.
void ConfigSetFormatNames(CControlTextList* psList)
{
    for (D3DFORMAT eFormat : kNamedFormats)
        psList->Set((uint32_t)eFormat, PlatD3DFormatName(eFormat));
}
