// The engine started on the null device at 640 x 480 full screen (a text scale of 1), the
// 2D toolkit open on the metric (0, 0, 640, 480) without a camera, the texture stream and
// the brush manager reset, the log listened to, and every texture made or destroyed
// counted, as are the engine's memory blocks. Textures are made by a loader of the test's
// own (MenuTestLoader), which records the paths it is asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "tests/support/counted_memory.h"
#include "tests/support/log_capture.h"

struct S_MenuTextureCounts {
    int iMade = 0;
    int iDestroyed = 0;
    std::vector<std::string> asLoaderPaths;  // every path the loader was given
    std::vector<std::string> asRefused;      // names the loader answers NULL for
};

inline S_MenuTextureCounts& MenuTextureCounts()
{
    static S_MenuTextureCounts s_sCounts;
    return s_sCounts;
}

// An 8 x 8 texture named by the path's last part after the folder, unless the name is
// refused; the stream renames it to the name it asked for.
inline RwTexture* MenuTestLoader(const char* pszPath)
{
    S_MenuTextureCounts& s = MenuTextureCounts();
    s.asLoaderPaths.emplace_back(pszPath);
    const std::string sPath = pszPath;
    const size_t uSlash = sPath.find_last_of('/');
    const std::string sName = uSlash == std::string::npos ? sPath : sPath.substr(uSlash + 1);
    for (const std::string& sRefused : s.asRefused)
        if (sRefused == sName)
            return nullptr;
    RwRaster* pRaster = RwRasterCreate(8, 8, 32, rwRASTERTYPETEXTURE);
    if (pRaster == nullptr)
        return nullptr;
    RwTexture* pTexture = RwTextureCreate(pRaster);
    if (pTexture != nullptr)
        RwTextureSetName(pTexture, pszPath);
    return pTexture;
}

class MenuEngineTest : public ::testing::Test {
protected:
    static constexpr RwUInt32 kCountPluginId = 0x7E57C0u;

    void SetUp() override
    {
        MenuTextureCounts() = S_MenuTextureCounts();
        ASSERT_TRUE(m_sLog.Listening());
        ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
        m_bInited = true;
        // Registered again by every test: the engine keeps the first registration.
        RwTextureRegisterPlugin(sizeof(RwInt32), kCountPluginId, CountMade, CountDestroyed, nullptr);
        ASSERT_TRUE(RpWorldPluginAttach());
        RwEngineOpenParams sParams = {nullptr};
        ASSERT_TRUE(RwEngineOpen(&sParams));
        m_bOpened = true;
        for (RwInt32 i = 0; i < RwEngineGetNumVideoModes(); i++) {
            RwVideoMode sMode;
            if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 640 && sMode.iHeight == 480 &&
                (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
                RwEngineSetVideoMode(i);
                break;
            }
        }
        ASSERT_TRUE(RwEngineStart());
        m_bStarted = true;
        Rt2dOpen(nullptr);
        Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, 480.0f);
        ASSERT_EQ(TextureStreamInit(), 1);
        ASSERT_EQ(BrushManagerInit(), 1);
        TextureStreamSetLoader(MenuTestLoader);
        TextureStreamSetLoaderDirectory("menu/");
        TextureStreamSetFilterTest(nullptr);
        FeSetShadowFontTest(nullptr);
        FeSetSliderDrawCallback(nullptr);
        FeSet3DButtonTextureCallback(nullptr);
        m_sLog.Take();
    }

    void TearDown() override
    {
        if (m_bStarted) {
            BrushManagerShutdown();
            TextureStreamShutdown();
            TextureStreamSetLoader(nullptr);
            TextureStreamSetFilterTest(nullptr);
            Rt2dClose();
            EXPECT_TRUE(RwEngineStop());
        }
        if (m_bOpened)
            EXPECT_TRUE(RwEngineClose());
        if (m_bInited)
            EXPECT_TRUE(RwEngineTerm());
    }

    // Lines logged since the last call that contain the text.
    int Logged(const char* pszText)
    {
        return m_sLog.Count(pszText);
    }

    // Memory blocks out now.
    static int LiveBlocks()
    {
        return TheCountedMemory().iLive;
    }

    static int LiveTextures()
    {
        return MenuTextureCounts().iMade - MenuTextureCounts().iDestroyed;
    }

    LogCapture m_sLog;

private:
    static void* CountMade(void* pObject, RwInt32, RwInt32)
    {
        ++MenuTextureCounts().iMade;
        return pObject;
    }
    static void* CountDestroyed(void* pObject, RwInt32, RwInt32)
    {
        ++MenuTextureCounts().iDestroyed;
        return pObject;
    }

    bool m_bInited = false, m_bOpened = false, m_bStarted = false;
};

// A font record whose characters are half as wide as it is high (20).
inline void MenuTestFont(Rt2dFont* pFont)
{
    memset(pFont, 0, sizeof(*pFont));
    pFont->fHeight = 20.0f;
    for (Rt2dGlyph& g : pFont->asGlyphs)
        g.fWidth = 0.5f;
}

// A control of the kind, initialised as the loader makes it (a zeroed record from the
// engine's memory functions, the kind's initialiser, the id); a kind outside the eight is
// a path control.
inline FeButton* MenuTestNewControl(uint32_t eKind, uint16_t usId)
{
    FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
    memset(ps, 0, sizeof(*ps));
    switch (eKind) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        FeTextButtonInit(ps, usId);
        ps->eType = eKind;
        break;
    case FEBT_ANIMBUTTON:
        FeAnimButtonInit(ps, usId);
        break;
    case FEBT_3DBUTTON:
        Fe3DButtonInit(ps, usId);
        break;
    case FEBT_SLIDER:
        FeSliderInit(ps);
        ps->sSlider.iId = usId;
        break;
    case FEBT_TEXTENTRY:
        FeTextEntryInit(ps);
        ps->sEntry.usId = usId;
        break;
    case FEBT_TOGGLEBUTTON:
        FeToggleButtonInit(ps);
        ps->sToggle.uFlags = (ps->sToggle.uFlags & ~FESF_ID_MASK) | ((uint32_t)usId << FESF_ID_SHIFT);
        break;
    default:
        FePathButtonInit(ps, usId);
        break;
    }
    return ps;
}

// The engine as above with the small-block pool in a region of the test's own (rings and
// bindings come from it).
class MenuPoolTest : public MenuEngineTest {
protected:
    void SetUp() override
    {
        MenuEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pRegion.reset(new uint8_t[PoolBytes()]);
        ZarnMemSysInit(m_pRegion.get(), PoolBytes());
    }
    void TearDown() override
    {
        ZarnMemSysInit(nullptr, 0);
        MenuEngineTest::TearDown();
    }
    // A test that fills long lists asks for more.
    virtual size_t PoolBytes(void) const { return kPoolBytes; }

    static constexpr size_t kPoolBytes = 65536;
    std::unique_ptr<uint8_t[]> m_pRegion;
};
