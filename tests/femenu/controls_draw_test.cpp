// What each kind of control draws, read from the recorded calls (draw_standins.cpp): the
// text button's background, shadow and colours by state, the animated buttons' shared
// timer, images, sliders by value and direction, text entries' trimming and cursor,
// toggles, outlines and 3D models, and the text scale.
#include <cmath>
#include <cstring>

#include "tests/femenu/draw_standins.h"
#include "tests/femenu/menu_engine_fixture.h"

namespace {

constexpr RwRGBA kDrawBlue = {0, 0, 200, 255};
constexpr RwRGBA kDrawYellow = {255, 255, 0, 255};

// Controls are built by hand in raw memory, drawn through FeButtonRender, and judged by what
// DrawLog() recorded. Buttons made through NewRecord are owned by m_apButtons. The tests free
// neither the buttons nor the paths, brushes and buffers hung on them, so FeButtonDestroy in
// TearDown is the one clean-up.
class ControlDrawTest : public MenuEngineTest {
protected:
    void SetUp() override
    {
        MenuEngineTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked about here before the set-up goes on.
        if (HasFatalFailure())
            return;
        DrawLogReset();
        memset(&m_sFont, 0, sizeof(m_sFont));
        // With glyphs half as wide as high, a character is 20 * 0.5 = 10 units wide at scale 1,
        // which keeps the expected positions below in round numbers.
        m_sFont.fHeight = 20.0f;
        // Every character half as wide as it is high.
        for (Rt2dGlyph& g : m_sFont.asGlyphs)
            g.fWidth = 0.5f;
        // The timer is a global that outlives a test. Time left over from an earlier draw would
        // make the animated buttons change frame too early.
        g_fFeAnimFrameTimer = 0.0f;
    }
    void TearDown() override
    {
        // The controls go first, while what the base fixture set up is still in place, and while
        // m_sFont, which they point at, still exists.
        for (FeButton* ps : m_apButtons)
            FeButtonDestroy(ps);
        MenuEngineTest::TearDown();
    }

    FeButton* Keep(FeButton* ps)
    {
        m_apButtons.push_back(ps);
        return ps;
    }
    FeButton* NewRecord()
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        // The record is plain memory without a constructor. Zeroing it makes each field that the
        // Init function or the test leaves alone read as zero or null.
        memset(ps, 0, sizeof(*ps));
        return Keep(ps);
    }
    // A text button at (100, 200), 120 x 30, blue, with a yellow "play".
    FeButton* TextButton()
    {
        FeButton* ps = NewRecord();
        FeTextButtonInit(ps, 3);
        FeTextButtonData& s = ps->sText;
        s.fX = 100.0f, s.fY = 200.0f, s.fWidth = 120.0f, s.fHeight = 30.0f;
        s.pPath = Rt2dPathCreate();
        s.sBackColour = kDrawBlue;
        s.sTextColour = kDrawYellow;
        s.pFont = &m_sFont;
        FeButtonSetText(ps, "play");
        return ps;
    }
    FeButton* Slider(int16_t sValue, int16_t sMin, int16_t sMax, int32_t iDirection = 0)
    {
        FeButton* ps = NewRecord();
        FeSliderInit(ps);
        FeSliderData& s = ps->sSlider;
        s.fX = 50.0f, s.fY = 60.0f, s.fLength = 200.0f, s.fThickness = 10.0f;
        s.iDirection = iDirection;
        s.psFill = (FeSliderFill*)RwMalloc(sizeof(FeSliderFill));
        s.psFill->pBrush = Rt2dBrushCreate();
        s.psFill->pPath = nullptr;
        s.psFill->sColour = {200, 0, 0, 255};
        s.pOutlineBrush = Rt2dBrushCreate();
        // Called once position, size, direction and both brushes are in place. The fill's path is
        // still null at this point, and the tests later expect the drawn shape to use
        // psFill->pPath.
        FeSliderUpdateShape(ps);
        // The value and limits are written straight into the record, so that values out of range
        // reach FeButtonRender, whose clamping is under test.
        s.sValue = sValue, s.sMax = sMax;
        // The minimum shares uFlags with the flag bits, so the old field is masked out first. The
        // cast through uint16_t keeps a negative minimum to its own sixteen bits instead of
        // sign-extending it.
        s.uFlags = (s.uFlags & ~FESF_MIN_MASK) | ((uint32_t)(uint16_t)sMin << FESF_FIELD_SHIFT);
        return ps;
    }
    // Where the drawn shape's transformation puts a point of its own space.
    static RwV2d Placed(const S_DrawnShape& s, float fX, float fY)
    {
        const RwV3d sIn = {fX, fY, 0.0f};
        RwV3d sOut;
        // Each shape is recorded with the matrix it was drawn under. Applying that matrix gives
        // final positions, so a test need not know how the renderer split the work between path
        // and transformation.
        RwV3dTransformPoints(&sOut, &sIn, 1, &s.sCTM);
        return {sOut.x, sOut.y};
    }
    static bool Same(const RwRGBA& a, const RwRGBA& b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    }

    // Buttons hold a bare pointer to this font, so it must outlive them. It does, because TearDown
    // destroys them before the fixture's members go.
    Rt2dFont m_sFont;
    std::vector<FeButton*> m_apButtons;
};

// Leaves two matrices on the stack and returns 2, the number the caller has to pop. The
// translation sits between the pushes, so the second push copies it and the button is drawn
// shifted in x by the seconds passed: 0.5 s moves it 0.5 units.
uint8_t PushTwiceTick(FeButton*, float fSeconds)
{
    Rt2dCTMPush();
    Rt2dCTMTranslate(fSeconds, 0.0f);
    Rt2dCTMPush();
    return 2;
}

// Answers 0 for each font it is asked about, which the renderer takes as a font to be drawn
// without a shadow.
int RefuseEveryFont(const Rt2dFont*)
{
    return 0;
}

// Holds the fraction the callback was last given. -1 lies outside the fractions these tests hand
// over, so it shows that no call was made.
float g_fSliderCallbackFraction = -1.0f;
// The fraction and the corners' UVs go both ways. It notes the incoming fraction before
// overwriting it, then sets a quarter fill and a U of 0.75 at corners 1 and 2, values that the
// slider's own 5 of 10 would not give.
void QuarterSliderFill(FeButton*, RwV2d* pUV0, RwV2d* pUV1, RwV2d* pUV2, RwV2d* pUV3, float* pfFraction)
{
    g_fSliderCallbackFraction = *pfFraction;
    *pfFraction = 0.25f;
    pUV1->x = pUV2->x = 0.75f;
}

std::vector<std::string> g_asAtomicTextures;
// Has the form of an RpClumpForAllAtomics callback, where a null return ends the walk. Returning
// the atomic lets the second one be reached.
RpAtomic* NoteAtomicTexture(RpAtomic* pAtomic, void* pName)
{
    g_asAtomicTextures.emplace_back((const char*)pName);
    return pAtomic;
}

TEST_F(ControlDrawTest, ATextButtonDrawsItsBackgroundThenItsShadowThenItsText)
{
    FeButton* ps = TextButton();
    ps->sText.fDepth = 0.3f;
    FeButtonSetTexture(ps, "panel");
    EXPECT_EQ(FeButtonRender(ps, 0.0f), 1);
    const S_DrawLog& s = DrawLog();
    ASSERT_EQ(s.asShapes.size(), 1u);
    EXPECT_FALSE(s.asShapes[0].bStroke);
    EXPECT_TRUE(Same(s.asShapes[0].sColour, kDrawBlue));
    EXPECT_EQ(s.asShapes[0].sTexture, "panel");
    EXPECT_FLOAT_EQ(s.asShapes[0].fDepth, 0.3f);
    const RwV2d sCorner = Placed(s.asShapes[0], 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(sCorner.x, 100.0f);
    EXPECT_FLOAT_EQ(sCorner.y, 200.0f);

    ASSERT_EQ(s.asTexts.size(), 2u);
    const S_DrawnText& sShadow = s.asTexts[0];
    const S_DrawnText& sText = s.asTexts[1];
    EXPECT_TRUE(Same(sShadow.sColour, RwRGBA{0, 0, 0, 192}));
    // The shadow is displaced by the transformation, not by its box. That is why both texts are
    // expected to have the same box in the loop below while their matrices differ by (2, -2).
    EXPECT_FLOAT_EQ(sShadow.sCTM.pos.x, 2.0f);
    EXPECT_FLOAT_EQ(sShadow.sCTM.pos.y, -2.0f);
    EXPECT_TRUE(Same(sText.sColour, kDrawYellow));
    EXPECT_FLOAT_EQ(sText.sCTM.pos.x, 0.0f);
    for (const S_DrawnText* p : {&sShadow, &sText}) {
        EXPECT_EQ(p->sText, "play");
        EXPECT_FLOAT_EQ(p->fHeight, 20.0f);
        EXPECT_FLOAT_EQ(p->sBox.x, 100.0f);
        EXPECT_FLOAT_EQ(p->sBox.y, 200.0f);
        EXPECT_FLOAT_EQ(p->sBox.w, 120.0f);
        EXPECT_FLOAT_EQ(p->sBox.h, 30.0f);
        EXPECT_EQ(p->iJustify, rt2dJUSTIFYLEFT);
    }
    EXPECT_EQ(ps->sText.uFlags & FEBF_DIRTY, 0u) << "drawing clears the dirty bit";
}

TEST_F(ControlDrawTest, TheTextsColourAndShadowFollowTheButtonsState)
{
    const RwRGBA kGrey = {128, 128, 148, 255};
    struct {
        const char* pszWhat;
        uint32_t uFlags;         // enabled and highlighted bits
        uint8_t ucTextAlpha;
        bool bRefuseShadow;
        // The colours in drawing order, so the list's length also says whether there is a shadow:
        // two entries are shadow then text, one is the text alone. A disabled button goes grey and
        // loses its shadow but keeps its own alpha, as the case with 100 shows. Being highlighted
        // outweighs being disabled.
        std::vector<RwRGBA> asColours;
    } const aCases[] = {
        {"enabled", FEBF_ENABLED, 255, false, {{0, 0, 0, 192}, kDrawYellow}},
        {"disabled but highlighted", FEBF_HIGHLIGHTED, 255, false, {{0, 0, 0, 192}, kDrawYellow}},
        {"disabled", 0, 255, false, {kGrey}},
        {"disabled, half transparent", 0, 100, false, {{128, 128, 148, 100}}},
        {"a clear text casts a clear shadow", FEBF_ENABLED, 0, false, {{0, 0, 0, 0}, {255, 255, 0, 0}}},
        {"a font without shadow", FEBF_ENABLED, 255, true, {kDrawYellow}},
    };
    for (const auto& c : aCases) {
        DrawLogReset();
        FeButton* ps = TextButton();
        // Just the two state bits are replaced. The others, visibility among them, stay as
        // FeTextButtonInit left them.
        ps->sText.uFlags = (ps->sText.uFlags & ~(FEBF_ENABLED | FEBF_HIGHLIGHTED)) | c.uFlags;
        ps->sText.sTextColour.alpha = c.ucTextAlpha;
        FeSetShadowFontTest(c.bRefuseShadow ? RefuseEveryFont : nullptr);
        FeButtonRender(ps, 0.0f);
        ASSERT_EQ(DrawLog().asTexts.size(), c.asColours.size()) << c.pszWhat;
        for (size_t i = 0; i < c.asColours.size(); ++i)
            EXPECT_TRUE(Same(DrawLog().asTexts[i].sColour, c.asColours[i])) << c.pszWhat << " " << i;
    }
}

TEST_F(ControlDrawTest, AClearBackgroundIsNotFilledButAnImagesIsAndAlignmentChoosesTheJustification)
{
    FeButton* ps = TextButton();
    ps->sText.sBackColour.alpha = 0;
    // 7 is outside the justifications 0 to 2. A text button draws such a text right-justified,
    // whereas a toggle with an unknown alignment draws no text at all.
    ps->sText.iAlign = 7;
    FeButtonRender(ps, 0.0f);
    EXPECT_TRUE(DrawLog().asShapes.empty());
    ASSERT_FALSE(DrawLog().asTexts.empty());
    EXPECT_EQ(DrawLog().asTexts[0].iJustify, rt2dJUSTIFYRIGHT);

    DrawLogReset();
    // Changing the type alone keeps the same place, path and clear colour, so the fill that now
    // appears is due to the type and not to a different background.
    ps->eType = FEBT_IMAGEBUTTON;
    EXPECT_EQ(FeButtonRender(ps, 0.0f), 1);
    ASSERT_EQ(DrawLog().asShapes.size(), 1u);
    EXPECT_EQ(DrawLog().asShapes[0].sColour.alpha, 0);
    EXPECT_TRUE(DrawLog().asTexts.empty()) << "an image has no text drawn";
}

TEST_F(ControlDrawTest, AHiddenControlDrawsNothingAndATicksTransformationsAreUndone)
{
    FeButton* ps = TextButton();
    ps->sText.pfnTick = PushTwiceTick;
    FeButtonSetVisible(ps, 0);
    // A hidden text button still returns 1, so the return value does not tell whether something
    // was drawn.
    EXPECT_EQ(FeButtonRender(ps, 0.5f), 1);
    EXPECT_TRUE(DrawLog().asShapes.empty());
    EXPECT_TRUE(DrawLog().asTexts.empty());

    FeButtonSetVisible(ps, 1);
    FeButtonRender(ps, 0.5f);
    ASSERT_EQ(DrawLog().asShapes.size(), 1u);
    // The tick's translation is under the button's own.
    EXPECT_FLOAT_EQ(Placed(DrawLog().asShapes[0], 0.0f, 0.0f).x, 100.5f);
    EXPECT_FLOAT_EQ(Rt2dCTMGet()->pos.x, 0.0f) << "both pushes were popped";
}

TEST_F(ControlDrawTest, AnimatedButtonsShareOneFrameTimer)
{
    auto NewAnim = [this](uint8_t ucFrames) {
        FeButton* ps = NewRecord();
        FeAnimButtonInit(ps, 1);
        ps->sAnim.pPath = Rt2dPathCreate();
        ps->sAnim.fWidth = ps->sAnim.fHeight = 10.0f;
        ps->sAnim.ucFrameCount = ucFrames;
        // There is one entry more than there are frames, because entry 0 is the null one without a
        // texture and the names start at 1.
        ps->sAnim.ppszFrames = (char**)RwMalloc((ucFrames + 1u) * sizeof(char*));
        ps->sAnim.ppszFrames[0] = nullptr;
        for (int i = 1; i <= ucFrames; ++i)
            ps->sAnim.ppszFrames[i] = FeStrDup(("f" + std::to_string(i)).c_str());
        return ps;
    };
    FeButton* psA = NewAnim(3);
    FeButton* psB = NewAnim(3);
    FeButton* psStill = NewAnim(1);
    // Each draw adds 0.03 s; whichever brings the timer to 0.04 s moves on and resets it.
    const int aiA[] = {0, 0, 0}, aiB[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        FeButtonRender(psA, 0.03f);
        FeButtonRender(psB, 0.03f);
        EXPECT_EQ(psA->sAnim.ucFrame, aiA[i]) << i;
        EXPECT_EQ(psB->sAnim.ucFrame, aiB[i]) << i;
    }
    FeButtonRender(psStill, 0.5f);
    EXPECT_EQ(psStill->sAnim.ucFrame, 0) << "one frame never moves";
    // The reset belongs to moving on. A button with one frame adds its time but does not move, so
    // the whole 0.5 stays in the timer.
    EXPECT_FLOAT_EQ(g_fFeAnimFrameTimer, 0.5f);
    // The fill takes the current frame's texture; entry 0 has none.
    const std::vector<S_DrawnShape>& as = DrawLog().asShapes;
    // Two buttons in three rounds, and the still one once. B's shapes are the odd entries, and
    // they show the frame reached in that same draw, so the timer is handled before the fill.
    ASSERT_EQ(as.size(), 7u);
    EXPECT_EQ(as[0].sTexture, "");
    EXPECT_EQ(as[1].sTexture, "f1");
    EXPECT_EQ(as[3].sTexture, "f2");
    EXPECT_EQ(as[5].sTexture, "");
}

TEST_F(ControlDrawTest, ASliderIsClampedAndFilledInProportionToItsValue)
{
    struct {
        int16_t sValue, sMin, sMax;
        int16_t sStored;
        // The fraction is the stored value over the maximum, and the minimum serves for clamping
        // alone. For 4 with limits 6 and 3, the stored value is 6 and the fraction 6 / 3 = 2.
        // Measured from the minimum it would be 0.
        float fFraction;
    } const aCases[] = {
        {5, 0, 10, 5, 0.5f},   {12, 0, 10, 10, 1.0f}, {-3, 0, 10, 0, 0.0f},
        {4, 6, 3, 6, 2.0f},    // a minimum above the maximum wins
        {7, 0, 0, 0, 0.0f},    // no range: an empty bar, not a division by zero
    };
    for (const auto& c : aCases) {
        DrawLogReset();
        FeButton* ps = Slider(c.sValue, c.sMin, c.sMax);
        EXPECT_EQ(FeButtonRender(ps, 0.0f), 0);
        EXPECT_EQ(ps->sSlider.sValue, c.sStored) << c.sValue << " " << c.sMin << " " << c.sMax;
        ASSERT_EQ(DrawLog().asShapes.size(), 1u) << "only the fill is drawn";
        const S_DrawnShape& s = DrawLog().asShapes[0];
        EXPECT_EQ(s.pPath, ps->sSlider.psFill->pPath);
        EXPECT_TRUE(Same(s.sColour, RwRGBA{200, 0, 0, 255}));
        // The path keeps its full length of 200 and the transformation shrinks or stretches it. At
        // 0.5 the far end lands at 50 + 200 * 0.5 = 150, and at 2.0 at 450, beyond the bar.
        const RwV2d sStart = Placed(s, 0.0f, 0.0f), sEnd = Placed(s, 200.0f, 0.0f);
        EXPECT_FLOAT_EQ(sStart.x, 50.0f);
        EXPECT_FLOAT_EQ(sStart.y, 60.0f);
        EXPECT_NEAR(sEnd.x, 50.0f + 200.0f * c.fFraction, 1e-3f) << c.sValue;
        // U at corner 1 follows the fraction, so a half-filled bar shows half of the texture's
        // width instead of the whole of it squeezed.
        EXPECT_NEAR(s.asUV[1].x, c.fFraction, 1e-6f);
        EXPECT_FLOAT_EQ(s.asUV[0].y, 1.0f);
    }
}

TEST_F(ControlDrawTest, TheSlidersDirectionTurnsItsFill)
{
    // Where the fill starts and where its far end lies at value 5 of 10 (100 of the 200
    // units), for a slider at (50, 60), 200 long and 10 thick.
    struct {
        int32_t iDirection;
        // Direction 1 starts at the far corner, (50 + 200, 60 + 10), and runs back along x.
        // Directions 2 and 3 run along y: 2 starts at (50 - 10, 60 + 200) with y falling, 3 at (50
        // + 10, 60) with y rising. Each end lies 100 units from its start.
        float fStartX, fStartY, fEndX, fEndY;
    } const aCases[] = {
        {0, 50.0f, 60.0f, 150.0f, 60.0f},
        {1, 250.0f, 70.0f, 150.0f, 70.0f},
        {2, 40.0f, 260.0f, 40.0f, 160.0f},
        {3, 60.0f, 60.0f, 60.0f, 160.0f},
    };
    for (const auto& c : aCases) {
        DrawLogReset();
        FeButton* ps = Slider(5, 0, 10, c.iDirection);
        FeButtonRender(ps, 0.0f);
        ASSERT_EQ(DrawLog().asShapes.size(), 1u);
        const S_DrawnShape& s = DrawLog().asShapes[0];
        const RwV2d sStart = Placed(s, 0.0f, 0.0f), sEnd = Placed(s, 200.0f, 0.0f);
        EXPECT_NEAR(sStart.x, c.fStartX, 1e-3f) << c.iDirection;
        EXPECT_NEAR(sStart.y, c.fStartY, 1e-3f) << c.iDirection;
        EXPECT_NEAR(sEnd.x, c.fEndX, 1e-3f) << c.iDirection;
        EXPECT_NEAR(sEnd.y, c.fEndY, 1e-3f) << c.iDirection;
    }
}

TEST_F(ControlDrawTest, TheSliderCallbackAdjustsTheFillWhileTheSliderIsMarked)
{
    // The callback has to be in place before the first draw, since that is the draw that finds the
    // new slider marked.
    FeSetSliderDrawCallback(QuarterSliderFill);
    FeButton* ps = Slider(5, 0, 10);
    ps->sSlider.pszTexture = FeStrDup("gradent2");
    FeButtonRender(ps, 0.0f);
    EXPECT_FLOAT_EQ(g_fSliderCallbackFraction, 0.5f);
    ASSERT_EQ(DrawLog().asShapes.size(), 1u);
    const S_DrawnShape& s = DrawLog().asShapes[0];
    EXPECT_NEAR(Placed(s, 200.0f, 0.0f).x, 50.0f + 50.0f, 1e-3f) << "the callback's fraction";
    EXPECT_FLOAT_EQ(s.asUV[1].x, 0.75f);
    EXPECT_EQ(s.sTexture, "gradent2") << "the fill is textured while it is drawn";
    EXPECT_EQ(ps->sSlider.psFill->pBrush->pTexture, nullptr) << "and the texture is taken off after";

    // Once drawn the slider is no longer marked: the callback is not asked again.
    g_fSliderCallbackFraction = -1.0f;
    // Emptying the log makes entry 0 the second draw's shape. Its end is back at 50 + 200 * 0.5 =
    // 150, so the callback's quarter applied to one draw and was not stored in the slider.
    DrawLogReset();
    FeButtonRender(ps, 0.0f);
    EXPECT_FLOAT_EQ(g_fSliderCallbackFraction, -1.0f);
    EXPECT_NEAR(Placed(DrawLog().asShapes[0], 200.0f, 0.0f).x, 150.0f, 1e-3f);
}

TEST_F(ControlDrawTest, ATextEntryShowsTheEndOfATextWiderThanItsFieldAndItsCursorAfterIt)
{
    // Ten units a character at height 20; the field shows 50 units.
    struct {
        const char* pszBuffer;
        // This places the cursor and does not end the text. With 2, "abcde" is shown, cut on the
        // right by the field, and the cursor stands at 2 * 10 = 20. With 8, leading characters are
        // dropped until the cursor fits: "defgh" remains and the cursor stands at 5 * 10 = 50.
        int16_t sLength;
        const char* pszShown;
        float fCursorX;
    } const aCases[] = {
        {"abcdefgh", 8, "defgh", 50.0f},
        {"abc", 3, "abc", 30.0f},
        {"abcdefgh", 2, "abcde", 20.0f},
        {"", 0, "", 0.0f},
        {"xyz", 0, "xyz", 0.0f},
    };
    for (const auto& c : aCases) {
        DrawLogReset();
        FeButton* ps = NewRecord();
        FeTextEntryInit(ps);
        FeTextEntryData& s = ps->sEntry;
        s.fX = 10.0f, s.fY = 20.0f, s.fWidth = 300.0f, s.fHeight = 40.0f;
        s.pFont = &m_sFont;
        s.uFlags |= 20u << FESF_FIELD_SHIFT;
        // Trimming goes by this width and not by fWidth: 50 units hold five characters, although
        // the box is 300 wide.
        s.usPixelWidth = 50;
        s.usBufferSize = 16;
        s.pszBuffer = (char*)RwMalloc(16);
        // The zeroed 16 bytes match usBufferSize and leave room for a terminator after the longest
        // text here, which has eight characters.
        memset(s.pszBuffer, 0, 16);
        strcpy(s.pszBuffer, c.pszBuffer);
        s.sLength = c.sLength;
        s.pBox = Rt2dPathCreate();
        s.psCursor = (FeTextEntryCursor*)RwMalloc(sizeof(FeTextEntryCursor));
        // The cursor starts without a brush, and is still expected to be stroked in its sColour.
        s.psCursor->pBrush = nullptr;
        s.psCursor->pPath = Rt2dPathCreate();
        s.psCursor->sColour = {255, 222, 0, 255};
        EXPECT_EQ(FeButtonRender(ps, 0.0f), 0);
        ASSERT_EQ(DrawLog().asShapes.size(), 2u) << c.pszBuffer;
        EXPECT_FALSE(DrawLog().asShapes[0].bStroke);
        const S_DrawnShape& sCursor = DrawLog().asShapes[1];
        EXPECT_TRUE(sCursor.bStroke);
        EXPECT_TRUE(Same(sCursor.sColour, RwRGBA{255, 222, 0, 255}));
        EXPECT_FLOAT_EQ(Placed(sCursor, 0.0f, 0.0f).x, 10.0f + c.fCursorX) << c.pszBuffer << " " << c.sLength;
        // The transformation moves the cursor in x alone. Its y stays 0 although the field lies at
        // y = 20, so the height has to come from the cursor's path.
        EXPECT_FLOAT_EQ(Placed(sCursor, 0.0f, 0.0f).y, 0.0f);
        ASSERT_EQ(DrawLog().asTexts.size(), 1u);
        EXPECT_EQ(DrawLog().asTexts[0].sText, c.pszShown) << c.pszBuffer << " " << c.sLength;
        EXPECT_FLOAT_EQ(DrawLog().asTexts[0].fHeight, 20.0f);
    }
}

TEST_F(ControlDrawTest, ATextEntryWithoutAFontSaysSoAndALengthBeyondItsBufferIsClamped)
{
    FeButton* ps = NewRecord();
    FeTextEntryInit(ps);
    ps->sEntry.usBufferSize = 4;
    ps->sEntry.pszBuffer = (char*)RwMalloc(4);
    memcpy(ps->sEntry.pszBuffer, "abcd", 4);  // full, without a terminator
    // The length is past both the text and the buffer. It must come back as 4 even though no font
    // is set and the draw ends in the error, so clamping does not depend on having a font.
    ps->sEntry.sLength = 9;
    FeButtonRender(ps, 0.0f);
    EXPECT_EQ(ps->sEntry.sLength, 4);
    EXPECT_EQ(Logged("error : no font"), 1);
}

TEST_F(ControlDrawTest, AToggleDrawsItsChoiceWithAShadowUnlessItsAlignmentIsUnknown)
{
    // 0 to 2 are passed on unchanged as the text's justification. 3 and -1 lie just outside on
    // either side, and for them neither text nor shadow may appear.
    for (int32_t iAlign : {0, 1, 2, 3, -1}) {
        DrawLogReset();
        FeButton* ps = NewRecord();
        FeToggleButtonInit(ps);
        FeToggleButtonData& s = ps->sToggle;
        s.fX = 5.0f, s.fY = 6.0f, s.fWidth = 100.0f, s.fHeight = 20.0f;
        s.pPath = Rt2dPathCreate();
        s.pFont = &m_sFont;
        s.sTextColour = kDrawYellow;
        s.iAlign = iAlign;
        // The bar separates the choices. The first one, "on", is current without being selected.
        FeToggleButtonSetChoices(ps, "on|off");
        EXPECT_EQ(FeButtonRender(ps, 0.0f), 0);
        EXPECT_TRUE(DrawLog().asShapes.empty()) << "a clear background";
        if (iAlign < 0 || iAlign > 2) {
            EXPECT_TRUE(DrawLog().asTexts.empty()) << iAlign;
            continue;
        }
        ASSERT_EQ(DrawLog().asTexts.size(), 2u) << iAlign;
        EXPECT_TRUE(Same(DrawLog().asTexts[0].sColour, RwRGBA{0, 0, 0, 192}));
        EXPECT_FLOAT_EQ(DrawLog().asTexts[0].sCTM.pos.x, 2.0f);
        EXPECT_TRUE(Same(DrawLog().asTexts[1].sColour, kDrawYellow));
        EXPECT_EQ(DrawLog().asTexts[1].sText, "on");
        EXPECT_EQ(DrawLog().asTexts[1].iJustify, iAlign);
    }
}

TEST_F(ControlDrawTest, AnOutlineIsStrokedScaledAtItsPlaceAndAMissingOneIsReported)
{
    FeButton* ps = NewRecord();
    FePathButtonInit(ps, 2);
    ps->sPath.fX = 30.0f, ps->sPath.fY = 40.0f, ps->sPath.fScaleX = 2.0f, ps->sPath.fScaleY = 3.0f;
    ps->sPath.sStroke = kDrawBlue;
    // Drawn before it has a path, to provoke the report. This draw must leave no shape behind,
    // because the log is not reset before the single shape is counted below.
    EXPECT_EQ(FeButtonRender(ps, 0.0f), 0);
    EXPECT_EQ(Logged("Error : RenderPathButton : No Path!!!"), 1);
    ps->sPath.pPath = Rt2dPathCreate();
    FeButtonRender(ps, 0.0f);
    ASSERT_EQ(DrawLog().asShapes.size(), 1u);
    const S_DrawnShape& s = DrawLog().asShapes[0];
    EXPECT_TRUE(s.bStroke);
    EXPECT_FLOAT_EQ(s.fHalfWidth, 0.7f);
    // Scaling comes before moving: (1, 1) goes to (30 + 2 * 1, 40 + 3 * 1) = (32, 43). The other
    // order would give (62, 123).
    const RwV2d sPoint = Placed(s, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(sPoint.x, 32.0f);
    EXPECT_FLOAT_EQ(sPoint.y, 43.0f);
    DrawLogReset();
    FeButtonSetVisible(ps, 0);
    FeButtonRender(ps, 0.0f);
    EXPECT_TRUE(DrawLog().asShapes.empty());
}

TEST_F(ControlDrawTest, A3DButtonTexturesEveryAtomicCullsBackFacesAndRendersItsModel)
{
    FeButton* ps = NewRecord();
    Fe3DButtonInit(ps, 4);
    EXPECT_EQ(FeButtonRender(ps, 0.0f), 1) << "no model: nothing to draw";
    EXPECT_TRUE(DrawLog().apClumps.empty());

    ps->s3D.pClump = RpClumpCreate();
    // Two atomics, so that texturing just the first would show up in the list of names.
    for (int i = 0; i < 2; ++i)
        RpClumpAddAtomic(ps->s3D.pClump, RpAtomicCreate());
    Fe3DButtonSetTextureName(ps, "bat01");
    FeSet3DButtonTextureCallback(NoteAtomicTexture);
    // The list is a global that outlives a test, so names from an earlier draw are dropped before
    // this one is counted.
    g_asAtomicTextures.clear();
    EXPECT_EQ(FeButtonRender(ps, 0.0f), 1);
    EXPECT_EQ(g_asAtomicTextures, (std::vector<std::string>{"bat01", "bat01"}));
    EXPECT_NE(TextureStreamFindNamedTexture("bat01"), nullptr) << "the texture is kept in the stream";
    ASSERT_EQ(DrawLog().apClumps.size(), 1u);
    EXPECT_EQ(DrawLog().apClumps[0], ps->s3D.pClump);
    bool bCulled = false;
    // The log holds pairs of state and value. The pair is looked for anywhere among them, so other
    // states and their order are left open.
    for (const auto& s : DrawLog().asStates)
        bCulled = bCulled || (s.first == 20 && s.second == 2);
    EXPECT_TRUE(bCulled);

    DrawLogReset();
    FeButtonSetVisible(ps, 0);
    FeButtonRender(ps, 0.0f);
    EXPECT_TRUE(DrawLog().apClumps.empty());
}

TEST_F(ControlDrawTest, TheBestTextureFilterIsTheFirstTheDeviceTakes)
{
    struct {
        // The filters are tried in the order 6, 5, 4, 2, and the search stops at the first one not
        // refused. When all four are refused it ends there, with no further attempt.
        std::vector<intptr_t> aiRefused, aiTried;
    } const aCases[] = {
        {{}, {6}},
        {{6}, {6, 5}},
        {{6, 5, 4}, {6, 5, 4, 2}},
        {{6, 5, 4, 2}, {6, 5, 4, 2}},
    };
    for (const auto& c : aCases) {
        DrawLogReset();
        // The refusals are part of the log itself, so they are set after the reset and before the
        // call that runs into them.
        DrawLog().aiRefusedFilters = c.aiRefused;
        FeSetBestTextureFilter();
        std::vector<intptr_t> aiTried;
        // Other render states may be set along the way. Keeping state 9 alone leaves the filter
        // attempts, in order.
        for (const auto& s : DrawLog().asStates)
            if (s.first == 9)
                aiTried.push_back(s.second);
        EXPECT_EQ(aiTried, c.aiTried);
    }
}

TEST_F(ControlDrawTest, TheTextScaleIsTheDisplayOverThe2DWindowTheSmallerWay)
{
    EXPECT_FLOAT_EQ(FeGetTextScale(), 1.0f);
    Rt2dDeviceSetMetric(0.0f, 0.0f, 320.0f, 240.0f);
    EXPECT_FLOAT_EQ(FeGetTextScale(), 2.0f);
    // The display is 640 wide, so 640 / 320 gave 2 above and 640 / 1280 gives 0.5 here. The height
    // alone would allow a larger scale, so this case shows that the smaller ratio wins.
    Rt2dDeviceSetMetric(0.0f, 0.0f, 1280.0f, 480.0f);
    EXPECT_FLOAT_EQ(FeGetTextScale(), 0.5f);
    // The text is drawn at the font's height times the scale.
    FeButton* ps = TextButton();
    FeButtonRender(ps, 0.0f);
    ASSERT_FALSE(DrawLog().asTexts.empty());
    // The 0.5 set just above is still in force: 20 * 0.5 = 10.
    EXPECT_FLOAT_EQ(DrawLog().asTexts[0].fHeight, 10.0f);
}

}  // namespace
