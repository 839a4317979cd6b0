// The configuration tool's settings on the dialog model: no display needed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config.h"
#include "lib/system/game/game.h"
#include "lib/system/settings/settings.h"
#include "tests/config/config_fixture.h"

namespace {

struct Box {
    std::string sText, sCaption;
};

// Copies both texts, so the model's pointers need not outlive the call. A model that uses this
// callback must have pContext pointing at a vector of Box.
void CollectBox(S_ConfigModel* psModel, const char* pszText, const char* pszCaption)
{
    ((std::vector<Box>*)psModel->pContext)->push_back({pszText, pszCaption});
}

// The shared model reports into m_asBoxes, so a test can check which errors appeared and also that
// none did. Tests that need several starts make models of their own, because a start should be
// seen without selections left over from the one before.
class ConfigModelTest : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        // The callback has to be in place before Start, since the start itself can report errors.
        m_sModel.pfnMessage = CollectBox;
        m_sModel.pContext = &m_asBoxes;
    }
    // The model as the dialog leaves it after its start.
    void Start() { ConfigInitDialog(&m_sModel); }
    std::vector<std::string> Entries() const { return m_sModel.sResolution.asText; }
    std::vector<std::string> Rates() const { return m_sModel.sRefresh.asText; }
    // A selection of -1 means that nothing is chosen, and it must not be used as an index.
    // "(none)" is a text that the rates never use, so a missing selection shows up in the
    // comparison.
    std::string SelectedRate() const
    {
        const S_ConfigList& sList = m_sModel.sRefresh;
        return sList.iSel >= 0 ? sList.asText[sList.iSel] : "(none)";
    }

    S_ConfigModel m_sModel;
    std::vector<Box> m_asBoxes;
};

// The first two modes are too small, the second in its height alone. What remains starts at index
// 2 for 16 bits and index 5 for 32 bits, which are the numbers the list keeps.
const std::vector<ConfigTestMode> kSmallAdapter = {
    {512, 384, 60, D3DFMT_R5G6B5},   {640, 400, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5},
    {640, 480, 75, D3DFMT_R5G6B5},   {640, 480, 85, D3DFMT_R5G6B5},   {640, 480, 60, D3DFMT_X8R8G8B8},
    {640, 480, 75, D3DFMT_X8R8G8B8}, {640, 480, 85, D3DFMT_X8R8G8B8},
};

const std::vector<ConfigTestMode> k800Adapter = {
    {640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},
    {800, 600, 75, D3DFMT_X8R8G8B8}, {800, 600, 85, D3DFMT_X8R8G8B8},
};

// The text ends inside its section with a line break, so tests can append further keys to it.
const char* const kIni800 =
    "[Display Options]\r\nBufferWidth=800\r\nBufferHeight=600\r\nBufferDepth=32\r\nRefresh=85\r\n";

TEST(ConfigTextList, KeepsUnsignedOrderInsertsOnFindAndCutsLongTexts)
{
    CControlTextList sList;
    // The keys are given out of order. 0xFFFFFFF0 would come first if keys were compared as signed
    // numbers, where it is -16.
    for (uint32_t uKey : {5u, 0xFFFFFFF0u, 1u, 3u, 0u})
        sList.Set(uKey, "x");
    std::vector<uint32_t> auKeys;
    for (ControlTextNode* p = sList.m_pHead; p; p = p->pNext)
        auKeys.push_back(p->uKey);
    EXPECT_EQ(auKeys, (std::vector<uint32_t>{0, 1, 3, 5, 0xFFFFFFF0u}));
    // The way back is walked as well, because an insertion has to set pPrev and the tail besides
    // pNext.
    std::vector<uint32_t> auBack;
    for (ControlTextNode* p = sList.m_pTail; p; p = p->pPrev)
        auBack.push_back(p->uKey);
    EXPECT_EQ(auBack, (std::vector<uint32_t>{0xFFFFFFF0u, 5, 3, 1, 0}));

    // Looking up a missing key creates its node, with an empty text and in its sorted place
    // between 3 and 5. The second lookup must return that same node and not insert another.
    ControlTextNode* pNew = sList.Find(4);
    EXPECT_EQ(pNew->uKey, 4u);
    EXPECT_STREQ(pNew->szText, "");
    EXPECT_EQ(pNew->pPrev->uKey, 3u);
    EXPECT_EQ(sList.Find(4), pNew);

    std::string sLong(300, 'a');
    sList.Set(3, sLong.c_str());
    // 255 letters and the terminator: a longer text is cut, not refused.
    EXPECT_EQ(strlen(sList.Find(3)->szText), 255u);
    sList.Set(3, "short");
    EXPECT_STREQ(sList.Find(3)->szText, "short");
    // "short" ends at byte 5. Byte 6 held an 'a' of the long text, so a plain copy over it would
    // leave that letter there.
    EXPECT_EQ(sList.Find(3)->szText[6], '\0');  // the whole text was cleared first

    // A node that cannot be made: the fallback, key -1, empty for every lookup.
    ConfigTestFailTextNodes(true);
    // Setting a text without a node loses it. The lookup of another key then gets the shared
    // fallback, which must still be empty and not carry "lost".
    sList.Set(77, "lost");
    ControlTextNode* pFallback = sList.Find(78);
    // Switched off before the checks, so that node creation works again whatever they find.
    ConfigTestFailTextNodes(false);
    EXPECT_EQ(pFallback, &sList.m_sFallback);
    EXPECT_EQ(pFallback->uKey, 0xFFFFFFFFu);
    EXPECT_STREQ(pFallback->szText, "");
    // Nodes made earlier are still found and keep their texts.
    EXPECT_STREQ(sList.Find(5)->szText, "x");
}

TEST(ConfigFormats, BitCountsAndNamesFollowTheToolsTable)
{
    struct Case {
        D3DFORMAT eFormat;
        uint32_t uBits;
    };
    // These numbers are what the tool's table answers, not storage sizes: D3DFMT_UNKNOWN counts as
    // 5, and the DXT and YUV formats count as 7.
    const Case kCases[] = {
        {D3DFMT_UNKNOWN, 5},     {D3DFMT_R8G8B8, 24},     {D3DFMT_A8R8G8B8, 32},   {D3DFMT_X8R8G8B8, 32},
        {D3DFMT_D24X4S4, 32},    {D3DFMT_INDEX32, 32},    {D3DFMT_R5G6B5, 16},     {D3DFMT_X1R5G5B5, 16},
        {D3DFMT_D16_LOCKABLE, 16}, {D3DFMT_INDEX16, 16},  {D3DFMT_R3G3B2, 8},      {D3DFMT_A4L4, 8},
        {D3DFMT_P8, 8},          {D3DFMT_VERTEXDATA, 7},  {D3DFMT_DXT1, 7},        {D3DFMT_DXT5, 7},
        {D3DFMT_YUY2, 7},        {D3DFMT_UYVY, 7},        {(D3DFORMAT)100, 0},     {D3DFMT_FORCE_DWORD, 0},
    };
    for (const Case& sCase : kCases)
        EXPECT_EQ(FormatBitsPerPixel(sCase.eFormat), sCase.uBits) << sCase.eFormat;
    // The layer's own table is not the tool's.
    EXPECT_NE(PlatD3DFormatBitsPerPixel(D3DFMT_UNKNOWN), 5u);

    CControlTextList sList;
    // Key 0 has two uses: it holds "none" until the format names are set, and then the name of
    // D3DFMT_UNKNOWN, whose value is 0. The names therefore have to replace an existing text.
    sList.Set(0, "none");
    ConfigSetToolTipTexts(&sList);
    ConfigSetFormatNames(&sList);
    EXPECT_STREQ(sList.Find(0)->szText, "D3DFMT_UNKNOWN");
    EXPECT_STREQ(sList.Find(D3DFMT_X8R8G8B8)->szText, "D3DFMT_X8R8G8B8");
    EXPECT_STREQ(sList.Find(D3DFMT_DXT3)->szText, "D3DFMT_DXT3");
    EXPECT_STREQ(sList.Find(D3DFMT_D24X4S4)->szText, "D3DFMT_D24X4S4");
    EXPECT_STREQ(sList.Find(D3DFMT_INDEX32)->szText, "D3DFMT_INDEX32");
    EXPECT_STREQ(sList.Find(IDC_REFRESH)->szText, "Change Refresh Rate:\n-Warning: For Advanced Users Only!");
    EXPECT_STREQ(sList.Find(IDC_GOURAUD_SHADING)->szText,
                 "Gouraud Shading:\n-Gouraud shading shades a gradient across polygon faces, giving a more rounded, "
                 "natural look.");
    int iNodes = 0;
    for (ControlTextNode* p = sList.m_pHead; p; p = p->pNext)
        ++iNodes;
    // The lookups above add nothing as long as their keys exist; a missing one would be inserted
    // and raise this count. The sum also holds only while no control id equals a format value.
    EXPECT_EQ(iNodes, 43 + 20);  // every format and every tooltip
}

TEST_F(ConfigModelTest, ModesBelow640x480AndRepeatedTextsAreLeftOut)
{
    ConfigUseAdapter(kSmallAdapter);
    WriteIni("[Display Options]\nBufferWidth=640\nBufferHeight=480\nBufferDepth=32\nRefresh=75\n");
    Start();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"640 X 480 - 16 bits", "640 X 480 - 32 bits"}));
    // Each entry keeps the index of the first adapter mode that gave its text, here 2 and 5,
    // although three modes share each text.
    EXPECT_EQ(m_sModel.sResolution.auData, (std::vector<uint32_t>{2, 5}));
    // Both entries have the same size, so it is BufferDepth=32 that decides for the second.
    EXPECT_EQ(m_sModel.sResolution.iSel, 1);
    EXPECT_EQ(Rates(), (std::vector<std::string>{"Default", "60", "75", "85"}));
    EXPECT_EQ(SelectedRate(), "75");
    EXPECT_TRUE(m_asBoxes.empty());
}

TEST_F(ConfigModelTest, TheIniPicksTheModeAndItsRefreshRate)
{
    ConfigUseAdapter(k800Adapter);
    struct Case {
        const char* pszRefresh;
        const char* pszSelected;
    };
    // A rate that the mode doesn't offer, such as 100, falls back to "Default" and not to the
    // nearest one. The same goes for 0.
    const Case kCases[] = {{"85", "85"}, {"60", "60"}, {"Default", "Default"}, {"100", "Default"}, {"0", "Default"}};
    for (const Case& sCase : kCases) {
        SCOPED_TRACE(sCase.pszRefresh);
        WriteIni(std::string("[Display Options]\nBufferWidth=800\nBufferHeight=600\nBufferDepth=32\nRefresh=") +
                 sCase.pszRefresh + "\n");
        S_ConfigModel sModel;
        ConfigInitDialog(&sModel);
        // Entry 0 is 640 x 480. The check stops the test here because the selection is used as an
        // index further down.
        ASSERT_EQ(sModel.sResolution.iSel, 1);
        EXPECT_EQ(sModel.sResolution.asText[1], "800 X 600 - 32 bits");
        EXPECT_EQ(sModel.sRefresh.asText, (std::vector<std::string>{"Default", "60", "75", "85"}));
        EXPECT_EQ(sModel.sRefresh.asText[sModel.sRefresh.iSel], sCase.pszSelected);
    }
}

TEST_F(ConfigModelTest, TwoFormatsOfOneBitCountSelectTheRateOfTheListedFormat)
{
    // 85 Hz exists only in the second 32-bit format, which gives no entry of its own: the
    // listed rates are the first format's, and the ini's 85 is not among them.
    ConfigUseAdapter({{800, 600, 60, D3DFMT_X8R8G8B8},
                      {800, 600, 0, D3DFMT_X8R8G8B8},
                      {800, 600, 75, D3DFMT_X8R8G8B8},
                      {800, 600, 85, D3DFMT_A8R8G8B8}});
    WriteIni(kIni800);
    Start();
    // Both 32-bit formats give the same text, so the second adds no entry.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"800 X 600 - 32 bits"}));
    // The mode with rate 0 is left out of the list, and so is the 85 of the other format.
    EXPECT_EQ(Rates(), (std::vector<std::string>{"Default", "60", "75"}));
    EXPECT_EQ(SelectedRate(), "Default");
    // A rate of the listed format is found though a mode with rate 0 comes before it.
    WriteIni("[Display Options]\nBufferWidth=800\nBufferHeight=600\nBufferDepth=32\nRefresh=75\n");
    S_ConfigModel sModel;
    ConfigInitDialog(&sModel);
    EXPECT_EQ(sModel.sRefresh.asText[sModel.sRefresh.iSel], "75");
}

TEST_F(ConfigModelTest, AnotherResolutionStartsItsRefreshListAtDefault)
{
    ConfigUseAdapter(kSmallAdapter);
    WriteIni("[Display Options]\nBufferWidth=640\nBufferHeight=480\nBufferDepth=32\nRefresh=85\n");
    Start();
    EXPECT_EQ(SelectedRate(), "85");
    // Sets the selection by hand and then calls the handler, since changing the model's field
    // alone refreshes nothing.
    m_sModel.sResolution.iSel = 0;
    ConfigSelChangeResolution(&m_sModel);
    // The 16-bit entry happens to offer the same rates, 85 included. So "Default" below shows that
    // the old choice is dropped even where it could have been kept.
    EXPECT_EQ(Rates(), (std::vector<std::string>{"Default", "60", "75", "85"}));
    EXPECT_EQ(SelectedRate(), "Default");
}

TEST(ConfigGamma, TextsAndPositionsConvertBothWays)
{
    char szText[32];
    // One position is worth 460, so 100 is written as 46000.00. Every position must come back
    // unchanged, or a setting would drift with each save.
    for (int p = 0; p <= 100; ++p) {
        ConfigGammaText(p, szText, sizeof(szText));
        EXPECT_EQ(std::string(szText), std::to_string(p * 460) + ".00");
        EXPECT_EQ(ConfigGammaPosition(szText), p);
    }
    ConfigGammaText(37, szText, sizeof(szText));
    EXPECT_STREQ(szText, "17020.00");
    struct Case {
        const char* pszText;
        int iPosition;
    };
    // The quotient is cut towards zero: 459 gives 0 and 60000 / 460 = 130.4 gives 130. Positions
    // above 100 or below 0 are let through here, up to a limit of 100000 either way, while "nan",
    // "inf" and text that is no number give 0.
    const Case kCases[] = {
        {"46000.00", 100}, {"60000", 130}, {"23000.00", 50}, {"459", 0},   {"abc", 0},   {"", 0},
        {"-460", -1},      {"nan", 0},     {"inf", 0},       {"1e300", 100000}, {"-1e300", -100000},
    };
    for (const Case& sCase : kCases)
        EXPECT_EQ(ConfigGammaPosition(sCase.pszText), sCase.iPosition) << sCase.pszText;
}

TEST_F(ConfigModelTest, GammaFromTheIniShowsItsValueWhileTheTrackbarClamps)
{
    ConfigUseAdapter(k800Adapter);
    struct Case {
        const char* pszGamma;
        int iPos;
        const char* pszText;
    };
    // The text shows the position as computed and the trackbar its nearest end: -5000 / 460 is cut
    // to -10, so the text says "-10 %" and the trackbar stands at 0.
    const Case kCases[] = {{"46000.00", 100, "100 %"}, {"60000", 100, "130 %"}, {"-5000", 0, "-10 %"},
                           {"nonsense", 0, "0 %"},     {"99999999999999999999", 100, "100000 %"}};
    for (const Case& sCase : kCases) {
        SCOPED_TRACE(sCase.pszGamma);
        WriteIni(std::string(kIni800) + "Gamma=" + sCase.pszGamma + "\r\n");
        S_ConfigModel sModel;
        ConfigInitDialog(&sModel);
        EXPECT_EQ(sModel.iGammaPos, sCase.iPos);
        EXPECT_STREQ(sModel.szGammaText, sCase.pszText);
    }
}

TEST_F(ConfigModelTest, EveryKeyChecksItsRadioButton)
{
    ConfigUseAdapter(k800Adapter);
    struct Case {
        const char* pszLines;
        std::vector<UINT> auChecked;
    };
    // For VideoScreens, Shadows and Pitch anything but 0 means on. LOD knows 0, 1 and 2, and other
    // values, negative ones too, check "high". TextureFilter does the same after 0 and 1 with
    // "trilinear". Keys that are absent count as 0.
    const Case kCases[] = {
        {"", {IDC_VIDEO_NO, IDC_SHADOWS_OFF, IDC_LOD_NO, IDC_FILTER_POINT, IDC_PITCH_OFF}},
        {"VideoScreens=1\nShadows=2\nLOD=1\nTextureFilter=1\nPitch=1\n",
         {IDC_VIDEO_YES, IDC_SHADOWS_ON, IDC_LOD_LOW, IDC_FILTER_BILINEAR, IDC_PITCH_ON}},
        {"VideoScreens=7\nShadows=1\nLOD=2\nTextureFilter=2\nPitch=3\n",
         {IDC_VIDEO_YES, IDC_SHADOWS_ON, IDC_LOD_MEDIUM, IDC_FILTER_TRILINEAR, IDC_PITCH_ON}},
        {"LOD=3\nTextureFilter=9\n", {IDC_VIDEO_NO, IDC_SHADOWS_OFF, IDC_LOD_HIGH, IDC_FILTER_TRILINEAR, IDC_PITCH_OFF}},
        {"LOD=-4\nTextureFilter=-1\n",
         {IDC_VIDEO_NO, IDC_SHADOWS_OFF, IDC_LOD_HIGH, IDC_FILTER_TRILINEAR, IDC_PITCH_OFF}},
    };
    for (const Case& sCase : kCases) {
        SCOPED_TRACE(sCase.pszLines);
        // BufferWidth is needed even in the empty case: without it the start counts as a first
        // start and the other keys would not be used.
        WriteIni(std::string("[Display Options]\nBufferWidth=800\n") + sCase.pszLines);
        S_ConfigModel sModel;
        ConfigInitDialog(&sModel);
        // Checks that the expected buttons are on; it does not look at the others in their groups.
        for (UINT uId : sCase.auChecked)
            EXPECT_TRUE(ConfigIsChecked(&sModel, uId)) << uId;
    }
}

TEST_F(ConfigModelTest, TrackbarNotificationsMoveThePositionOnceMore)
{
    ConfigUseAdapter(k800Adapter);
    WriteIni(kIni800);
    Start();
    struct Case {
        UINT uCode;
        int iFrom;
        int iPos;
        const char* pszText;
    };
    // iFrom is where the control already stands when the notification arrives, and the handler
    // adds its own step. Paging goes the other way: TB_PAGEUP adds 5 and TB_PAGEDOWN takes 5 off.
    // The ends are kept, so 100 stays 100 and 3 - 5 gives 0.
    const Case kCases[] = {
        {TB_LINEUP, 50, 49, "49 %"},         {TB_LINEDOWN, 50, 51, "51 %"},   {TB_PAGEUP, 50, 55, "55 %"},
        {TB_PAGEDOWN, 50, 45, "45 %"},       {TB_THUMBPOSITION, 50, 50, "50 %"}, {TB_THUMBTRACK, 33, 33, "33 %"},
        {TB_TOP, 0, 5, "5 %"},               {TB_BOTTOM, 100, 95, "95 %"},    {TB_LINEDOWN, 100, 100, "100 %"},
        {TB_PAGEDOWN, 3, 0, "0 %"},
    };
    for (const Case& sCase : kCases) {
        ConfigSetGammaPos(&m_sModel, sCase.iFrom);
        ConfigHScroll(&m_sModel, sCase.uCode);
        EXPECT_EQ(m_sModel.iGammaPos, sCase.iPos) << sCase.uCode;
        EXPECT_STREQ(m_sModel.szGammaText, sCase.pszText) << sCase.uCode;
    }
    // End of tracking and anything beyond: nothing at all.
    snprintf(m_sModel.szGammaText, sizeof(m_sModel.szGammaText), "kept");
    // The marker text would be overwritten by any update, even one that left the position as it
    // was.
    for (UINT uCode : {TB_ENDTRACK, 9u, 1000u}) {
        ConfigHScroll(&m_sModel, uCode);
        EXPECT_STREQ(m_sModel.szGammaText, "kept");
    }
}

TEST_F(ConfigModelTest, ApplyWritesTheTenKeysInOrderAndKeepsEverythingElse)
{
    ConfigUseAdapter(k800Adapter);
    // Has three of the ten keys, with foreign keys between them, a comment and a second section,
    // so the write has to change, add and preserve at once.
    WriteIni("; the user's own\r\n[Display Options]\r\nFrequency=75\r\nBufferWidth=800\r\nBufferHeight=600\r\n"
             "WindowX=12\r\nBufferDepth=32\r\n[Game Options]\r\nMouseOff=0\r\nRootPath=C:\\Data\\\r\n");
    Start();
    // 37 * 460 = 17020, a value that is easily told from a default.
    m_sModel.iGammaPos = 37;
    ConfigCheck(&m_sModel, IDC_LOD_MEDIUM);
    ConfigCheck(&m_sModel, IDC_VIDEO_NO);
    ConfigCheck(&m_sModel, IDC_FILTER_TRILINEAR);
    ConfigCheck(&m_sModel, IDC_SHADOWS_OFF);
    ConfigCheck(&m_sModel, IDC_PITCH_ON);
    m_sModel.sRefresh.iSel = 2;  // "75"
    ASSERT_TRUE(ConfigApplySettings(&m_sModel));
    // Existing keys keep their places. The seven missing ones go to the end of their own section,
    // before [Game Options], and with the file's CRLF line ends.
    EXPECT_EQ(ReadIni(),
              "; the user's own\r\n[Display Options]\r\nFrequency=75\r\nBufferWidth=800\r\nBufferHeight=600\r\n"
              "WindowX=12\r\nBufferDepth=32\r\nRefresh=75\r\nGamma=17020.00\r\nVideoScreens=0\r\n"
              "Shadows=0\r\nLOD=2\r\nTextureFilter=2\r\nPitch=1\r\n"
              "[Game Options]\r\nMouseOff=0\r\nRootPath=C:\\Data\\\r\n");
    EXPECT_TRUE(m_asBoxes.empty());

    // The game's own reader takes the written values.
    ASSERT_EQ(SettingsLoadIni(kSettingsIniFile), 0);
    const S_GameSettings& sRead = theGame()->Settings;
    EXPECT_EQ(sRead.BufferWidth, 800);
    EXPECT_EQ(sRead.BufferHeight, 600);
    EXPECT_EQ(sRead.BufferDepth, 32);
    EXPECT_EQ(sRead.Refresh, 75);
    EXPECT_EQ(sRead.Gamma, 17020);
    EXPECT_EQ(sRead.VideoScreens, 0);
    EXPECT_EQ(sRead.Shadows, 0);
    EXPECT_EQ(sRead.LOD, 2);
    EXPECT_EQ(sRead.TextureFilter, 2);
    EXPECT_EQ(sRead.Pitch, 1);
    EXPECT_EQ(sRead.Frequency, 75);
    EXPECT_EQ(sRead.WindowX, 12);
    EXPECT_EQ(sRead.MouseOff, 0);

    // LOD high; the refresh list with nothing selected writes an empty Refresh.
    ConfigCheck(&m_sModel, IDC_LOD_HIGH);
    // With nothing selected the key is still written, but empty, and it replaces the 75 of the
    // first write.
    m_sModel.sRefresh.iSel = -1;
    ASSERT_TRUE(ConfigApplySettings(&m_sModel));
    std::string sIni = ReadIni();
    EXPECT_NE(sIni.find("LOD=3\r\n"), std::string::npos);
    EXPECT_NE(sIni.find("Refresh=\r\n"), std::string::npos);
}

TEST_F(ConfigModelTest, FirstStartMakesTheFoldersAndEveryPositionSurvivesARoundTrip)
{
    ConfigUseAdapter(k800Adapter);
    // Makes sure the start has folders to create; otherwise the check after it would prove
    // nothing.
    ASSERT_FALSE(std::filesystem::exists(m_Home / "Documents" / "Quillary"));
    Start();
    EXPECT_FALSE(m_sModel.bIniPresent);
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    // Both ends, their neighbours and two values between. The model is written, and a new one
    // reads the file, so nothing can survive in memory alone.
    for (int p : {0, 1, 37, 50, 99, 100}) {
        m_sModel.iGammaPos = p;
        ASSERT_TRUE(ConfigApplySettings(&m_sModel));
        S_ConfigModel sAgain;
        ConfigInitDialog(&sAgain);
        // The first Apply turns the next start into an ordinary one, since the file now has a
        // BufferWidth.
        EXPECT_TRUE(sAgain.bIniPresent);
        EXPECT_EQ(sAgain.iGammaPos, p);
    }
}

TEST_F(ConfigModelTest, ApplyWithoutAChoiceOrAnAdapterWritesNothing)
{
    ConfigUseAdapter(k800Adapter);
    WriteIni(kIni800);
    Start();
    std::string sBefore = ReadIni();
    // Three ways of having no valid choice: nothing selected, an empty list, and a text that fits
    // no mode. All are refused without a message, unlike a failed write.
    m_sModel.sResolution.iSel = -1;
    EXPECT_FALSE(ConfigApplySettings(&m_sModel));
    // The texts and their mode numbers run in parallel, so both are changed together.
    m_sModel.sResolution.asText.clear();
    m_sModel.sResolution.auData.clear();
    EXPECT_FALSE(ConfigApplySettings(&m_sModel));
    // A selected text that matches no mode.
    m_sModel.sResolution.asText = {"320 X 200 - 8 bits"};
    // 0 is a valid mode number for this adapter, so the refusal has to come from the text.
    m_sModel.sResolution.auData = {0};
    m_sModel.sResolution.iSel = 0;
    EXPECT_FALSE(ConfigApplySettings(&m_sModel));
    EXPECT_EQ(ReadIni(), sBefore);
    EXPECT_TRUE(m_asBoxes.empty());
}

TEST_F(ConfigModelTest, AFolderThatCannotBeWrittenShowsTheErrorAndKeepsTheFile)
{
    ConfigUseAdapter(k800Adapter);
    WriteIni(kIni800);
    Start();
    std::string sBefore = ReadIni();
    // The folder's place holds a file: nothing can be written there, not even by root.
    std::filesystem::path sFolder = Folder();
    // The ini file moves away with its folder and can be compared untouched at the end.
    std::filesystem::rename(sFolder, m_Home / "moved");
    std::ofstream(sFolder) << "not a folder";
    EXPECT_FALSE(ConfigApplySettings(&m_sModel));
    ASSERT_EQ(m_asBoxes.size(), 1u);
    EXPECT_EQ(m_asBoxes[0].sCaption, "Error Saving Settings");
    // The message has to name the file, so that the user knows which path failed.
    EXPECT_NE(m_asBoxes[0].sText.find("Quillary/Tarnvale Demo/TarnvaleDemo.ini"), std::string::npos) << m_asBoxes[0].sText;
    // The plain file has to go before the folder can take its place again.
    std::filesystem::remove(sFolder);
    std::filesystem::rename(m_Home / "moved", sFolder);
    EXPECT_EQ(ReadIni(), sBefore);
}

TEST_F(ConfigModelTest, NoDocumentsFolderOrATooLongPathIsRefusedWithAnError)
{
    ConfigUseAdapter(k800Adapter);
    // No documents folder can be named or made.
    std::ofstream(m_Home / "plainfile") << "x";
    // Without this variable the folder is looked for under HOME, which is then set to a path below
    // a plain file, where nothing can be created.
    unsetenv("XDG_DOCUMENTS_DIR");
    setenv("HOME", (m_Home / "plainfile" / "home").c_str(), 1);
    Start();
    ASSERT_GE(m_asBoxes.size(), 1u);
    EXPECT_EQ(m_asBoxes[0].sCaption, "Error Saving Settings");
    EXPECT_FALSE(m_sModel.bIniPresent);
    // The path is left empty, which keeps a later Apply from writing to some half-made place.
    EXPECT_STREQ(m_sModel.szIniPath, "");
    // Cleared so that the count below covers Apply alone, which reports its error once.
    m_asBoxes.clear();
    m_sModel.sResolution.iSel = 0;
    EXPECT_FALSE(ConfigApplySettings(&m_sModel));
    EXPECT_EQ(m_asBoxes.size(), 1u);
    // No file by that name may turn up in the working directory either.
    EXPECT_FALSE(std::filesystem::exists("Error"));

    // A documents folder of 490 bytes: it fits the 512-byte buffers, the ini path under it
    // does not. (Its length is made exact, so where the build folder lies does not matter.)
    constexpr size_t kDeepBytes = 490;
    std::filesystem::path sDeep = m_Home;
    // The 2 stands for a separator and at least one letter, the least that can still be added.
    ASSERT_LT(sDeep.string().size() + 2, kDeepBytes) << "the test's folder is too deep: " << sDeep;
    // Each pass adds a separator and 60 letters, so 61 bytes, while the result stays below 490.
    // From 100 bytes it goes up to 466; the last name then gets 490 - 466 - 1 = 23 letters. Short
    // names are needed because a single one may not be arbitrarily long.
    while (sDeep.string().size() + 61 < kDeepBytes)
        sDeep /= std::string(60, 'd');
    sDeep /= std::string(kDeepBytes - sDeep.string().size() - 1, 'e');
    ASSERT_EQ(sDeep.string().size(), kDeepBytes);
    std::filesystem::create_directories(sDeep);
    setenv("XDG_DOCUMENTS_DIR", sDeep.c_str(), 1);
    S_ConfigModel sModel;
    std::vector<Box> asBoxes;
    sModel.pfnMessage = CollectBox;
    sModel.pContext = &asBoxes;
    ConfigInitDialog(&sModel);
    ASSERT_GE(asBoxes.size(), 1u);
    EXPECT_NE(asBoxes[0].sText.find("too long"), std::string::npos) << asBoxes[0].sText;
    // The path is refused before any folder is made below the documents folder.
    EXPECT_FALSE(std::filesystem::exists(sDeep / "Quillary"));
}

TEST_F(ConfigModelTest, WithoutBufferWidthTheNextStartIsAFirstStart)
{
    ConfigUseAdapter(k800Adapter);
    // A BufferWidth of 0 counts like a missing one. The file's LOD=3 is then ignored, which is why
    // "no" is expected to be checked further down.
    WriteIni("[Display Options]\nBufferHeight=600\nBufferDepth=32\nRefresh=85\nLOD=3\nBufferWidth=0\n");
    // Moves the gamma text away from its initial value, so that "50%" below must have been set by
    // the start. That text has no space, unlike "50 %", which is made from a position.
    ConfigSetGammaPos(&m_sModel, 0);
    // Steps 1 to 15 without an adapter: only Get Recommended stays enabled.
    setenv("TV_DEVICE", "none", 1);
    Start();
    EXPECT_FALSE(m_sModel.bIniPresent);
    // Goes through the whole list of ids, so a control added to it is covered without a change
    // here.
    for (UINT uId : kConfigEnableIds)
        EXPECT_EQ(ConfigIsEnabled(&m_sModel, uId), uId == IDC_RECOMMENDED) << uId;
    ASSERT_EQ(m_asBoxes.size(), 1u);
    EXPECT_EQ(m_asBoxes[0].sText, "Error Creating D3D!");
    EXPECT_EQ(m_asBoxes[0].sCaption, "Error Initializing Directx");
    // The lists are not left empty: they hold placeholders, which match no mode.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"none"}));
    EXPECT_EQ(Rates(), (std::vector<std::string>{"Default"}));
    EXPECT_STREQ(m_sModel.szGammaText, "50%");
    EXPECT_TRUE(ConfigIsChecked(&m_sModel, IDC_LOD_NO));
    // Without the adapter the handlers do nothing.
    std::string sBefore = ReadIni();
    // Selects the placeholder, so that Apply can't be refused merely for want of a selection.
    m_sModel.sResolution.iSel = 0;
    EXPECT_FALSE(ConfigApplySettings(&m_sModel));
    ConfigSelChangeResolution(&m_sModel);
    ConfigGetRecommended(&m_sModel);
    EXPECT_EQ(Rates(), (std::vector<std::string>{"Default"}));
    EXPECT_EQ(ReadIni(), sBefore);

    // With the adapter, the first start chooses and enables everything.
    setenv("TV_DEVICE", "null", 1);
    S_ConfigModel sModel;
    ConfigInitDialog(&sModel);
    EXPECT_FALSE(sModel.bIniPresent);
    // Even without a usable ini a resolution is selected, so Apply can work at once.
    EXPECT_GE(sModel.sResolution.iSel, 0);
    EXPECT_TRUE(ConfigIsEnabled(&sModel, IDC_APPLY));
    EXPECT_TRUE(ConfigIsEnabled(&sModel, IDC_RESOLUTION));
}

TEST_F(ConfigModelTest, ADisplayModeThatCannotBeReadDropsTheAdapter)
{
    // The second argument makes reading the current display mode fail, although the adapter itself
    // can be created.
    ConfigUseAdapter(k800Adapter, true);
    WriteIni(kIni800);
    Start();
    ASSERT_EQ(m_asBoxes.size(), 1u);
    EXPECT_EQ(m_asBoxes[0].sText, "Error Getting Display Mode!");
    EXPECT_EQ(m_asBoxes[0].sCaption, "Error Initializing Directx");
    // The adapter is released and its pointer cleared, so the model goes on as if there were none.
    EXPECT_EQ(m_sModel.psD3D, nullptr);
    // Key 0 still says "none", so the start stopped before it set the format names.
    EXPECT_STREQ(m_sModel.sTexts.Find(0)->szText, "none");
    EXPECT_EQ(PlatNullDeviceLogFind("Release", 0) >= 0, true);
}

TEST(ConfigProgram, TheDesktopEntryCarriesTheVersionAndTheDescription)
{
    const char* pszBuild = getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    std::ifstream sIn(std::string(pszBuild) + "/TarnvaleConfig.desktop");
    std::string sText((std::istreambuf_iterator<char>(sIn)), std::istreambuf_iterator<char>());
    // The line breaks on both sides make the whole line match, not just a part of it. A missing
    // file gives an empty text and fails here.
    EXPECT_NE(sText.find("\nComment=This configures Tarnvale graphical and display settings.\n"), std::string::npos);
    EXPECT_NE(sText.find("\nX-Tarnvale-Version=1.0.0.1\n"), std::string::npos);
    // Only the end of the program's path is checked, because the folder before it depends on the
    // build.
    EXPECT_NE(sText.find("/TarnvaleConfig\n"), std::string::npos);
}

}  // namespace
