// Controls without drawing: the initial values of each kind, the state bits and colours,
// the results for a missing control or a strange kind, positions, texts and textures, the
// toggle's choices, and what clearing and destroying leave.
#include <cstring>
#include <string>

#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Gives the tests ready-made controls of each kind and short ways to read a toggle's list. A
// control is one FeButton record with a separate data member per kind (sText, sSlider, sToggle and
// so on), and eType says which one applies. The fixture keeps no list of what it makes, so each
// test destroys its own controls with FeButtonDestroy, which gives back the record as well as what
// hangs from it.
class ControlTest : public MenuEngineTest {
protected:
    // A zeroed record from the engine's memory functions, as the loader makes them.
    static FeButton* NewRecord()
    {
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        // RwMalloc does not clear the block. Without this, the pointers an init function leaves
        // alone would hold rubbish, and FeButtonDestroy would try to free them.
        memset(ps, 0, sizeof(*ps));
        return ps;
    }
    // A control of the kind, initialised.
    static FeButton* NewControl(uint32_t eKind, uint16_t usId = 7)
    {
        FeButton* ps = NewRecord();
        switch (eKind) {
        case FEBT_TEXTBUTTON:
        case FEBT_IMAGEBUTTON:
            // An image button uses the same sText data and the same init as a text button. The
            // kind is therefore written after the init, so that the record ends up as the kind
            // asked for.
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
            // FeSliderInit takes no id, unlike the inits for text, animated, 3D and path buttons,
            // so the id is stored by hand. The text entry and the toggle below need the same.
            ps->sSlider.iId = usId;
            break;
        case FEBT_TEXTENTRY:
            FeTextEntryInit(ps);
            ps->sEntry.usId = usId;
            break;
        case FEBT_TOGGLEBUTTON:
            FeToggleButtonInit(ps);
            // A toggle has no id field of its own: the id shares the flag word with the state
            // bits. The old id is masked out first, because OR alone would mix its bits with the
            // new ones; the bits outside the mask stay as the init left them.
            ps->sToggle.uFlags = (ps->sToggle.uFlags & ~FESF_ID_MASK) | ((uint32_t)usId << FESF_ID_SHIFT);
            break;
        default:
            // The path button is the default case, so a kind number not listed above also yields a
            // path button.
            FePathButtonInit(ps, usId);
            break;
        }
        return ps;
    }
    static std::vector<std::string> Choices(const FeButton* ps)
    {
        std::vector<std::string> as;
        // Walks the linked list from its head, so the result has the order in which the toggle
        // holds its choices. A null text becomes a visible marker, since a std::string must not be
        // built from a null pointer.
        for (const FeToggleChoice* p = ps->sToggle.psChoices; p != nullptr; p = p->psNext)
            as.emplace_back(p->pszText != nullptr ? p->pszText : "(null)");
        return as;
    }
    static std::string Current(const FeButton* ps)
    {
        const char* psz = FeButtonGetText(ps);
        // A toggle without a current choice gives a null text, which is turned into "(none)" so
        // that tests can compare it like any other string.
        return psz != nullptr ? psz : "(none)";
    }
};

// Leaves alpha out on purpose: enabling and disabling change the three colour parts and keep
// alpha, so tests that care about alpha check it separately.
bool RgbIs(const RwRGBA& s, int r, int g, int b)
{
    return s.red == r && s.green == g && s.blue == b;
}

TEST_F(ControlTest, EachKindStartsWithItsInitialValues)
{
    FeButton* psText = NewControl(FEBT_TEXTBUTTON, 42);
    const FeTextButtonData& t = psText->sText;
    // The whole word is compared, so a stray extra bit fails too. The id lies from bit 13 upwards:
    // 42 << 13 is 344064, added to the three state bits.
    EXPECT_EQ(t.uFlags, FEBF_ENABLED | FEBF_DIRTY | FEBF_VISIBLE | (42u << 13));
    EXPECT_FLOAT_EQ(t.fDepth, 1.0f);
    // Neighbours start as the control's own id, so until a layout sets them, asking for the
    // neighbour in a direction gives the control itself.
    EXPECT_EQ(t.usUp, 42);
    EXPECT_EQ(t.usLeft, 42);
    EXPECT_EQ(t.iAlign, 0);
    EXPECT_TRUE(RgbIs(t.sBackColour, 255, 255, 255) && t.sBackColour.alpha == 255);
    EXPECT_TRUE(RgbIs(t.sTextColour, 0, 0, 0) && t.sTextColour.alpha == 255);
    EXPECT_EQ(t.pPath, nullptr);
    EXPECT_EQ(FeButtonGetId(psText), 42);

    FeButton* psAnim = NewControl(FEBT_ANIMBUTTON, 43);
    // An animated button starts disabled, and its flag word holds no id bits: its id is in the
    // separate field usId.
    EXPECT_EQ(psAnim->sAnim.uFlags, FEBF_DIRTY | FEBF_VISIBLE);
    EXPECT_EQ(psAnim->sAnim.usRight, 43);
    EXPECT_TRUE(RgbIs(psAnim->sAnim.sTint, 255, 255, 255));

    FeButton* ps3D = NewControl(FEBT_3DBUTTON, 44);
    EXPECT_EQ(ps3D->s3D.iVisible, 1);
    EXPECT_EQ(ps3D->s3D.iEnabled, 0);
    EXPECT_EQ(ps3D->s3D.usDown, 44);

    FeButton* psSlider = NewRecord();
    FeSliderInit(psSlider);
    EXPECT_EQ(psSlider->eType, FEBT_SLIDER);
    EXPECT_EQ(psSlider->sSlider.uFlags, FESF_DIRTY | FESF_VISIBLE);
    EXPECT_TRUE(RgbIs(psSlider->sSlider.sOutlineColour, 255, 255, 255));
    // With no id passed to the init, the neighbour stays 0 instead of pointing back at the slider.
    EXPECT_EQ(psSlider->sSlider.usUp, 0);

    FeButton* psEntry = NewRecord();
    FeTextEntryInit(psEntry);
    EXPECT_EQ(psEntry->sEntry.uFlags, FESF_DIRTY | FESF_VISIBLE);
    EXPECT_TRUE(RgbIs(psEntry->sEntry.sBoxColour, 255, 255, 255));
    EXPECT_TRUE(RgbIs(psEntry->sEntry.sTextColour, 255, 255, 255));

    FeButton* psToggle = NewRecord();
    FeToggleButtonInit(psToggle);
    // 12 << 5 is 384, a number packed between the state bits and the id, which starts at bit 13.
    // The id part is 0 here, as the next id check confirms.
    EXPECT_EQ(psToggle->sToggle.uFlags, FESF_ENABLED | FESF_DIRTY | FESF_VISIBLE | (12u << 5));
    EXPECT_EQ(psToggle->sToggle.iAlign, 1);
    EXPECT_EQ(psToggle->sToggle.sBackColour.alpha, 0);
    EXPECT_EQ(FeButtonGetId(psToggle), 0);

    FeButton* psPath = NewControl(FEBT_PATHBUTTON, 45);
    EXPECT_EQ(psPath->sPath.uFlags, FEBF_VISIBLE);
    EXPECT_EQ(psPath->sPath.usUp, 45);
    EXPECT_FLOAT_EQ(psPath->sPath.fDepth, 0.0f);

    for (FeButton* ps : {psText, psAnim, ps3D, psSlider, psEntry, psToggle, psPath})
        EXPECT_EQ(FeButtonDestroy(ps), 1);
    // The four inits that take an id share one signature, so one loop over function pointers
    // covers their answer for a missing control.
    for (int (*pfnInit)(FeButton*, uint16_t) : {FeTextButtonInit, FeAnimButtonInit, Fe3DButtonInit, FePathButtonInit})
        EXPECT_EQ(pfnInit(nullptr, 1), 253);
}

// Failures are small negative numbers seen through different return types. A missing control is
// -3, which reads as 253 in an unsigned byte and 0xFFFD in 16 bits; an unknown kind is -1, read as
// 255 and 0xFFFF. A caller that tests for a negative value would miss the unsigned forms.
TEST_F(ControlTest, NoControlAndAStrangeKindGiveTheirResultsAndChangeNothing)
{
    EXPECT_EQ(FeButtonIsEnabled(nullptr), -3);
    EXPECT_EQ(FeButtonIsHighlightable(nullptr), -3);
    EXPECT_EQ(FeButtonEnable(nullptr), 253);
    EXPECT_EQ(FeButtonDisable(nullptr), 253);
    EXPECT_EQ(FeButtonDestroy(nullptr), 253);
    EXPECT_EQ(FeButtonClear(nullptr), 253);
    EXPECT_EQ(FeButtonRender(nullptr, 0.0f), 253);
    EXPECT_EQ(FeButtonSetVisible(nullptr, 1), nullptr);
    EXPECT_EQ(FeButtonSetTexture(nullptr, "x"), nullptr);
    EXPECT_EQ(FeButtonGetNeighbourId(nullptr, 0), 0xFFFD);
    // 99 is a marker: with no control the getter must leave the caller's variable as it was, so
    // callers have to give it a value beforehand.
    int16_t sX = 99;
    FeButtonGetX(nullptr, &sX);
    EXPECT_EQ(sX, 99);

    FeButton sStrange;
    // A non-zero fill makes a write of zero show up in the final comparison, which a cleared
    // record would hide.
    memset(&sStrange, 0x5A, sizeof(sStrange));
    sStrange.eType = 8;
    const FeButton sBefore = sStrange;
    EXPECT_EQ(FeButtonIsEnabled(&sStrange), -1);
    EXPECT_EQ(FeButtonIsHighlightable(&sStrange), -1);
    EXPECT_EQ(FeButtonEnable(&sStrange), 255);
    EXPECT_EQ(FeButtonDisable(&sStrange), 255);
    EXPECT_EQ(FeButtonClear(&sStrange), 255);
    // The record is on the stack, so this also relies on FeButtonDestroy refusing an unknown kind
    // before it frees anything.
    EXPECT_EQ(FeButtonDestroy(&sStrange), 255);
    EXPECT_EQ(FeButtonRender(&sStrange, 0.0f), 255);
    EXPECT_EQ(FeButtonGetNeighbourId(&sStrange, 0), 0xFFFF);
    EXPECT_EQ(FeButtonSetVisible(&sStrange, 0), &sStrange);
    EXPECT_EQ(memcmp(&sStrange, &sBefore, sizeof(sStrange)), 0);
}

TEST_F(ControlTest, EnableAndDisableSetTheStateAndRecolourEachKind)
{
    struct {
        uint32_t eKind;
        // Each number is a grey level used for red, green and blue alike, and -1 marks a kind with
        // no second colour. A slider, for example, goes to 46 for the outline and 84 for the fill
        // when disabled, and to 124 and 204 when enabled.
        int iDisabledBack, iDisabledFore;  // background (tint, outline, box) and text (fill)
        int iEnabledBack, iEnabledFore;
    } const aCases[] = {
        {FEBT_TEXTBUTTON, 186, 84, 124, 255}, {FEBT_ANIMBUTTON, 46, -1, 124, -1},
        {FEBT_IMAGEBUTTON, 46, -1, 124, -1},  {FEBT_SLIDER, 46, 84, 124, 204},
        {FEBT_TEXTENTRY, 46, 84, 124, 255},   {FEBT_TOGGLEBUTTON, 46, 84, 124, 255},
    };
    for (const auto& c : aCases) {
        FeButton* ps = NewControl(c.eKind);
        // These stay null for kinds that lack the colour, and the checks below then skip it.
        RwRGBA* psBack = nullptr;
        RwRGBA* psFore = nullptr;
        RwRGBA* psCursor = nullptr;
        switch (c.eKind) {
        case FEBT_TEXTBUTTON:
            psBack = &ps->sText.sBackColour, psFore = &ps->sText.sTextColour;
            break;
        case FEBT_IMAGEBUTTON:
            psBack = &ps->sText.sBackColour;
            break;
        case FEBT_ANIMBUTTON:
            psBack = &ps->sAnim.sTint;
            break;
        case FEBT_SLIDER:
            // The fill colour is in a separate block that the slider owns, so it must exist before
            // the state changes. It is zeroed so that its brush and path are null when
            // FeButtonDestroy reaches them.
            ps->sSlider.psFill = (FeSliderFill*)RwMalloc(sizeof(FeSliderFill));
            memset(ps->sSlider.psFill, 0, sizeof(FeSliderFill));
            psBack = &ps->sSlider.sOutlineColour, psFore = &ps->sSlider.psFill->sColour;
            break;
        case FEBT_TEXTENTRY:
            ps->sEntry.psCursor = (FeTextEntryCursor*)RwMalloc(sizeof(FeTextEntryCursor));
            memset(ps->sEntry.psCursor, 0, sizeof(FeTextEntryCursor));
            psBack = &ps->sEntry.sBoxColour, psFore = &ps->sEntry.sTextColour;
            psCursor = &ps->sEntry.psCursor->sColour;
            break;
        default:
            psBack = &ps->sToggle.sBackColour, psFore = &ps->sToggle.sTextColour;
            break;
        }
        // 77 is neither 0 nor 255, so recolouring that wrote a fully clear or fully opaque alpha
        // would be noticed.
        psBack->alpha = 77;
        // Disabling comes first because kinds start differently: text buttons and toggles begin
        // enabled, animated buttons, sliders and text entries do not. Going off and then on puts
        // them all through both states.
        EXPECT_EQ(FeButtonDisable(ps), 1) << c.eKind;
        EXPECT_EQ(FeButtonIsEnabled(ps), 0) << c.eKind;
        EXPECT_TRUE(RgbIs(*psBack, c.iDisabledBack, c.iDisabledBack, c.iDisabledBack)) << c.eKind;
        EXPECT_EQ(psBack->alpha, 77) << c.eKind << ": alpha stays";
        if (psFore != nullptr)
            EXPECT_TRUE(RgbIs(*psFore, c.iDisabledFore, c.iDisabledFore, c.iDisabledFore)) << c.eKind;
        if (psCursor != nullptr)
            EXPECT_TRUE(RgbIs(*psCursor, 84, 84, 84));
        EXPECT_EQ(FeButtonEnable(ps), 1) << c.eKind;
        EXPECT_NE(FeButtonIsEnabled(ps), 0) << c.eKind;
        EXPECT_TRUE(RgbIs(*psBack, c.iEnabledBack, c.iEnabledBack, c.iEnabledBack)) << c.eKind;
        if (psFore != nullptr)
            EXPECT_TRUE(RgbIs(*psFore, c.iEnabledFore, c.iEnabledFore, c.iEnabledFore)) << c.eKind;
        if (psCursor != nullptr)
            EXPECT_TRUE(RgbIs(*psCursor, 255, 255, 255));
        EXPECT_EQ(FeButtonDestroy(ps), 1);
    }
    // The 3D and path kinds: the state alone.
    FeButton* ps3D = NewControl(FEBT_3DBUTTON);
    FeButtonEnable(ps3D);
    EXPECT_EQ(ps3D->s3D.iEnabled, 1);
    FeButtonDisable(ps3D);
    EXPECT_EQ(ps3D->s3D.iEnabled, 0);
    FeButton* psPath = NewControl(FEBT_PATHBUTTON);
    FeButtonEnable(psPath);
    // Comparing the whole word shows that enabling adds one bit and leaves the visible bit alone.
    EXPECT_EQ(psPath->sPath.uFlags, FEBF_ENABLED | FEBF_VISIBLE);
    FeButtonDestroy(ps3D);
    FeButtonDestroy(psPath);
}

// The flag words come in two layouts. Bit 0x10 means visible for text, image, animated and path
// buttons, but hover target for sliders, text entries and toggles. Code that picks the wrong
// layout changes a different state without any error.
TEST_F(ControlTest, VisibleAndHoverTargetLiveInEachKindsOwnBits)
{
    struct {
        uint32_t eKind;
        uint32_t uVisible, uHover;
    } const aCases[] = {
        {FEBT_TEXTBUTTON, 0x10, 0x4}, {FEBT_IMAGEBUTTON, 0x10, 0x4}, {FEBT_ANIMBUTTON, 0x10, 0x4},
        {FEBT_SLIDER, 0x8, 0x10},     {FEBT_TEXTENTRY, 0x8, 0x10},   {FEBT_TOGGLEBUTTON, 0x8, 0x10},
        {FEBT_PATHBUTTON, 0x10, 0x4},
    };
    for (const auto& c : aCases) {
        FeButton* ps = NewControl(c.eKind);
        // Picks the flag word belonging to the kind; the last branch serves text and image
        // buttons, which share sText.
        uint32_t* puFlags = c.eKind == FEBT_SLIDER        ? &ps->sSlider.uFlags
                            : c.eKind == FEBT_TEXTENTRY   ? &ps->sEntry.uFlags
                            : c.eKind == FEBT_TOGGLEBUTTON ? &ps->sToggle.uFlags
                            : c.eKind == FEBT_PATHBUTTON   ? &ps->sPath.uFlags
                            : c.eKind == FEBT_ANIMBUTTON   ? &ps->sAnim.uFlags
                                                           : &ps->sText.uFlags;
        EXPECT_EQ(FeButtonSetVisible(ps, 0), ps);
        EXPECT_EQ(*puFlags & c.uVisible, 0u) << c.eKind;
        EXPECT_EQ(FeButtonIsVisible(ps), 0) << c.eKind;
        FeButtonSetVisible(ps, 1);
        EXPECT_EQ(*puFlags & c.uVisible, c.uVisible) << c.eKind;
        EXPECT_EQ(FeButtonIsHighlightable(ps), 0) << c.eKind;
        *puFlags |= c.uHover;
        EXPECT_NE(FeButtonIsHighlightable(ps), 0) << c.eKind;
        FeButtonDestroy(ps);
    }
    FeButton* ps3D = NewControl(FEBT_3DBUTTON);
    FeButtonSetVisible(ps3D, 0);
    EXPECT_EQ(ps3D->s3D.iVisible, 0);
    // The button was hidden just above, yet it still counts as highlightable: the answer follows
    // iHover and does not look at visibility. A caller that wants to skip hidden controls must ask
    // for that separately.
    ps3D->s3D.iHover = 1;
    EXPECT_EQ(FeButtonIsHighlightable(ps3D), 1);
    FeButtonSetHighlighted(ps3D, 1);
    EXPECT_EQ(ps3D->s3D.iHighlighted, 1);
    FeButtonDestroy(ps3D);
}

TEST_F(ControlTest, NeighboursAreReadByDirectionAndSlidersAndTextEntriesAnswerOne)
{
    FeButton* ps = NewControl(FEBT_TEXTBUTTON);
    // Four different values make a swapped pair of directions show. Note the order here: right is
    // 3 and left is 4.
    ps->sText.usUp = 1, ps->sText.usDown = 2, ps->sText.usRight = 3, ps->sText.usLeft = 4;
    EXPECT_EQ(FeButtonGetNeighbourId(ps, FEDIR_UP), 1);
    EXPECT_EQ(FeButtonGetNeighbourId(ps, FEDIR_DOWN), 2);
    EXPECT_EQ(FeButtonGetNeighbourId(ps, FEDIR_LEFT), 4);
    EXPECT_EQ(FeButtonGetNeighbourId(ps, FEDIR_RIGHT), 3);
    // A direction outside the four gives 0xFFFE, which is -2 in 16 bits and so differs from the
    // answers for a missing control and an unknown kind.
    EXPECT_EQ(FeButtonGetNeighbourId(ps, 4), 0xFFFE);
    EXPECT_EQ(FeButtonGetNeighbourId(ps, -1), 0xFFFE);
    FeButton* psSlider = NewControl(FEBT_SLIDER);
    // The stored neighbour 9 must not come back: sliders and text entries answer 1 for every
    // direction, whatever their fields hold.
    psSlider->sSlider.usUp = 9;
    FeButton* psEntry = NewControl(FEBT_TEXTENTRY);
    for (int iDirection = 0; iDirection < 4; ++iDirection) {
        EXPECT_EQ(FeButtonGetNeighbourId(psSlider, iDirection), 1);
        EXPECT_EQ(FeButtonGetNeighbourId(psEntry, iDirection), 1);
    }
    for (FeButton* p : {ps, psSlider, psEntry})
        FeButtonDestroy(p);
}

TEST_F(ControlTest, PositionsAreSetAsWholeNumbersAndReadBackCut)
{
    for (uint32_t eKind = 0; eKind < FEBT_KIND_COUNT; ++eKind) {
        FeButton* ps = NewControl(eKind);
        // 65535 does not fit in the signed 16-bit result, so it reads back as -1. A position above
        // 32767 therefore does not survive the round trip.
        FeButtonSetPosition(ps, 320, 65535);
        int16_t sX = 0, sY = 0;
        FeButtonGetX(ps, &sX);
        FeButtonGetY(ps, &sY);
        EXPECT_EQ(sX, 320) << eKind;
        EXPECT_EQ(sY, (int16_t)65535) << eKind;
        FeButtonDestroy(ps);
    }
    FeButton* ps = NewControl(FEBT_TEXTBUTTON);
    // Fractions are cut towards zero, not rounded or floored: 12.9 gives 12, and -3.7 gives -3
    // where flooring would give -4.
    ps->sText.fX = 12.9f;
    ps->sText.fY = -3.7f;
    int16_t sX = 0, sY = 0;
    FeButtonGetX(ps, &sX);
    FeButtonGetY(ps, &sY);
    EXPECT_EQ(sX, 12);
    EXPECT_EQ(sY, -3);
    FeButtonDestroy(ps);
}

TEST_F(ControlTest, SettingTheTextShownLeavesTheStoredCopyAndTheDirtyBitAlone)
{
    FeButton* ps = NewControl(FEBT_TEXTBUTTON);
    // The init sets the dirty bit, so it is cleared by hand; otherwise the check at the end could
    // not tell whether setting a text had touched it.
    ps->sText.uFlags &= ~FEBF_DIRTY;
    EXPECT_TRUE(FeButtonSetText(ps, "play now"));
    const char* pszStored = ps->sText.pszText;
    ASSERT_NE(pszStored, nullptr);
    EXPECT_TRUE(FeButtonSetText(ps, "play now"));
    // The pointers are compared, not the characters, because a fresh copy of the same text would
    // pass a string comparison.
    EXPECT_EQ(ps->sText.pszText, pszStored);
    EXPECT_TRUE(FeButtonSetText(ps, "options"));
    EXPECT_STREQ(ps->sText.pszText, "options");
    EXPECT_FALSE(FeButtonSetText(ps, nullptr));
    EXPECT_EQ(ps->sText.pszText, nullptr);
    // Still clear after a repeated text, a new text and a null one. Setting a texture behaves
    // differently and does mark the control.
    EXPECT_EQ(ps->sText.uFlags & FEBF_DIRTY, 0u);
    // Other kinds have no text to set.
    FeButton* psToggle = NewControl(FEBT_TOGGLEBUTTON);
    EXPECT_FALSE(FeButtonSetText(psToggle, "x"));
    FeButtonDestroy(psToggle);
    FeButtonDestroy(ps);
}

TEST_F(ControlTest, SettingATextureMarksTheControlAndAnEmptyNameClearsIt)
{
    FeButton* ps = NewControl(FEBT_IMAGEBUTTON);
    ps->sText.uFlags &= ~FEBF_DIRTY;
    EXPECT_STREQ(FeButtonSetTexture(ps, "b_aus"), "b_aus");
    EXPECT_NE(ps->sText.uFlags & FEBF_DIRTY, 0u);
    ps->sText.uFlags &= ~FEBF_DIRTY;
    EXPECT_EQ(FeButtonSetTexture(ps, ""), nullptr);
    EXPECT_EQ(ps->sText.pszTexture, nullptr);
    // Taking the texture away changes the look as much as setting one, so the control is marked
    // dirty in both cases.
    EXPECT_NE(ps->sText.uFlags & FEBF_DIRTY, 0u);
    EXPECT_EQ(FeButtonSetTexture(ps, nullptr), nullptr);
    FeButton* ps3D = NewControl(FEBT_3DBUTTON);
    Fe3DButtonSetTextureName(ps3D, "bat01");
    Fe3DButtonSetTextureName(ps3D, "bat02");
    EXPECT_STREQ(ps3D->s3D.pszTexture, "bat02");
    FeButtonDestroy(ps3D);
    FeButtonDestroy(ps);
}

TEST_F(ControlTest, AppendingStopsBelow511CharactersAndDeletingAnswersTheOldLength)
{
    FeButton* ps = NewControl(FEBT_TEXTBUTTON);
    EXPECT_EQ(FeButtonDeleteChar(ps), 0) << "no text";
    FeButtonAppendChar(ps, 'a');
    FeButtonAppendChar(ps, 'b');
    EXPECT_STREQ(ps->sText.pszText, "ab");
    ps->sText.uFlags &= ~FEBF_DIRTY;
    // The answer is the length before the deletion: "ab" gives 2 and leaves "a". A result of 1
    // therefore means that the text is now empty, and 0 means that there was nothing to delete.
    EXPECT_EQ(FeButtonDeleteChar(ps), 2);
    EXPECT_STREQ(ps->sText.pszText, "a");
    EXPECT_NE(ps->sText.uFlags & FEBF_DIRTY, 0u);
    EXPECT_EQ(FeButtonDeleteChar(ps), 1);
    EXPECT_EQ(FeButtonDeleteChar(ps), 0) << "an empty text";

    // A text set longer than the work buffer takes no more characters, without a fault.
    FeButtonSetText(ps, std::string(600, 'x').c_str());
    FeButtonAppendChar(ps, 'y');
    EXPECT_EQ(strlen(ps->sText.pszText), 600u);
    EXPECT_EQ(Logged("(FeButtonAppendChar)"), 1);
    // The edge of the limit: 509 characters take one more and become 510, and the next one is
    // refused because it would make 511.
    FeButtonSetText(ps, std::string(509, 'x').c_str());
    FeButtonAppendChar(ps, 'y');
    EXPECT_EQ(strlen(ps->sText.pszText), 510u);
    FeButtonAppendChar(ps, 'z');
    EXPECT_EQ(strlen(ps->sText.pszText), 510u);
    FeButtonDestroy(ps);
}

TEST_F(ControlTest, AToggleWithOneChoiceStaysOnItAndAnswersFalse)
{
    FeButton* ps = NewControl(FEBT_TOGGLEBUTTON);
    EXPECT_FALSE(FeToggleButtonNext(ps)) << "no choices";
    EXPECT_FALSE(FeToggleButtonPrev(ps));
    EXPECT_EQ(Current(ps), "(none)");
    FeToggleButtonAddChoice(ps, "only");
    // False means that there is no other choice to move to, not that the toggle has no current
    // choice: "only" is the current text afterwards.
    EXPECT_FALSE(FeToggleButtonNext(ps));
    EXPECT_EQ(Current(ps), "only");
    EXPECT_FALSE(FeToggleButtonPrev(ps));
    EXPECT_EQ(Current(ps), "only");
    FeButtonDestroy(ps);
}

TEST_F(ControlTest, TogglesStepRoundTheirChoicesBothWays)
{
    FeButton* ps = NewControl(FEBT_TOGGLEBUTTON);
    for (const char* psz : {"one", "two", "three"})
        FeToggleButtonAddChoice(ps, psz);
    // The steps from here run three, one, three, two, then forward through three to one, so both
    // ends of the list are crossed in both directions.
    EXPECT_TRUE(FeToggleButtonPrev(ps));
    EXPECT_EQ(Current(ps), "three") << "no current choice: back takes the last";
    EXPECT_TRUE(FeToggleButtonNext(ps));
    EXPECT_EQ(Current(ps), "one");
    EXPECT_TRUE(FeToggleButtonPrev(ps));
    EXPECT_EQ(Current(ps), "three");
    EXPECT_TRUE(FeToggleButtonPrev(ps));
    EXPECT_EQ(Current(ps), "two");
    FeToggleButtonNext(ps);
    FeToggleButtonNext(ps);
    EXPECT_EQ(Current(ps), "one");

    // The search ignores upper and lower case, and the toggle then shows the text as it was
    // stored, not as it was asked for.
    FeToggleButtonSelect(ps, "THREE");
    EXPECT_EQ(Current(ps), "three");
    FeToggleButtonSelect(ps, "four");
    EXPECT_EQ(Current(ps), "three") << "a miss keeps the choice";
    FeToggleButtonClearChoices(ps);
    EXPECT_EQ(ps->sToggle.psChoices, nullptr);
    // Clearing must also drop the current choice, which would otherwise point into the freed list.
    EXPECT_EQ(Current(ps), "(none)");
    FeButtonDestroy(ps);
}

TEST_F(ControlTest, SetChoicesKeepsEmptyPiecesAndParseChoicesSkipsThem)
{
    // Each row holds one input and the lists the two functions make from it. "a||b|" has three
    // bars and so four pieces: setting keeps all of them, two being empty, while parsing keeps
    // just "a" and "b".
    struct {
        const char* pszChoices;
        std::vector<std::string> asSet, asParsed;
    } const aCases[] = {
        {"a|b", {"a", "b"}, {"a", "b"}},
        {"a||b|", {"a", "", "b", ""}, {"a", "b"}},
        {"|x", {"", "x"}, {"x"}},
        {"", {""}, {}},
        {"single", {"single"}, {"single"}},
    };
    for (const auto& c : aCases) {
        FeButton* psSet = NewControl(FEBT_TOGGLEBUTTON);
        FeToggleButtonSetChoices(psSet, c.pszChoices);
        EXPECT_EQ(Choices(psSet), c.asSet) << c.pszChoices;
        // Setting the choices also makes the first one current, even when that piece is empty.
        EXPECT_EQ(Current(psSet), c.asSet[0]) << c.pszChoices;
        FeButton* psParsed = NewControl(FEBT_TOGGLEBUTTON);
        // Parsing answers true when it leaves more than one choice, so a single choice gives false
        // although it was added.
        EXPECT_EQ(FeToggleButtonParseChoices(psParsed, c.pszChoices), c.asParsed.size() > 1) << c.pszChoices;
        EXPECT_EQ(Choices(psParsed), c.asParsed) << c.pszChoices;
        FeButtonDestroy(psSet);
        FeButtonDestroy(psParsed);
    }
}

TEST_F(ControlTest, ChoicePiecesAndTheParsedCopyAreBounded)
{
    FeButton* psSet = NewControl(FEBT_TOGGLEBUTTON);
    FeToggleButtonSetChoices(psSet, (std::string(300, 's') + "|t").c_str());
    // The two functions cut a piece at different lengths: 300 characters become 255 here, while
    // parsing below cuts 100 to 63. In both cases the piece after the bar still arrives whole.
    EXPECT_EQ(Choices(psSet), (std::vector<std::string>{std::string(255, 's'), "t"}));
    FeButton* psParsed = NewControl(FEBT_TOGGLEBUTTON);
    FeToggleButtonParseChoices(psParsed, (std::string(100, 'p') + "|q").c_str());
    EXPECT_EQ(Choices(psParsed), (std::vector<std::string>{std::string(63, 'p'), "q"}));
    // Empties the list so that the count below covers the next parse alone.
    FeToggleButtonClearChoices(psParsed);
    // Only the first 1,023 characters are split: 204 whole pieces and "abc".
    std::string sMany;
    // 300 pieces of five characters make 1,500, well past the limit. 1,023 divided by 5 is 204
    // with 3 left over, so the last piece ends as "abc" and there are 205 in all.
    for (int i = 0; i < 300; ++i)
        sMany += "abcd|";
    FeToggleButtonParseChoices(psParsed, sMany.c_str());
    const std::vector<std::string> asParsed = Choices(psParsed);
    ASSERT_EQ(asParsed.size(), 205u);
    EXPECT_EQ(asParsed.back(), "abc");
    EXPECT_GE(Logged("is cut"), 2);
    FeButtonDestroy(psSet);
    FeButtonDestroy(psParsed);
}

// What survives a clear differs by kind, so code that reuses a cleared control cannot assume one
// common state. Each part sets bits or fields away from their defaults first, so that what is kept
// and what is reset can be told apart.
TEST_F(ControlTest, ClearingLeavesWhatEachKindKeeps)
{
    FeButton* psText = NewControl(FEBT_TEXTBUTTON, 9);
    FeButtonSetText(psText, "text");
    FeButtonSetTexture(psText, "tex");
    psText->sText.pPath = Rt2dPathCreate();
    psText->sText.fWidth = 50.0f, psText->sText.fHeight = 20.0f, psText->sText.fX = 3.0f;
    psText->sText.uFlags |= FEBF_HIGHLIGHTED | FEBF_HOVER | (5u << FEBF_SIZE_SHIFT);
    ImpAddImpEx(&psText->sText.psHandlers, 8, DefaultFunction);
    EXPECT_EQ(FeButtonClear(psText), 1);
    EXPECT_EQ(psText->eType, FEBT_TEXTBUTTON);
    // Id, enabled, highlighted, hover and the size number are all gone; dirty and visible remain.
    // The size of the box is kept as well, but its position goes back to 0.
    EXPECT_EQ(psText->sText.uFlags, FEBF_DIRTY | FEBF_VISIBLE);
    EXPECT_EQ(psText->sText.pszText, nullptr);
    EXPECT_EQ(psText->sText.pPath, nullptr);
    EXPECT_EQ(psText->sText.psHandlers, nullptr);
    EXPECT_FLOAT_EQ(psText->sText.fWidth, 50.0f);
    EXPECT_FLOAT_EQ(psText->sText.fX, 0.0f);
    EXPECT_EQ(psText->sText.usUp, 0);

    FeButton* psToggle = NewControl(FEBT_TOGGLEBUTTON, 9);
    FeToggleButtonSetChoices(psToggle, "a|b");
    psToggle->sToggle.uFlags |= FESF_HOVER;
    FeButtonClear(psToggle);
    // A cleared toggle keeps its hover bit but is no longer visible or dirty, and its id becomes
    // 0xFFFF rather than 0. It must be given an id and made visible again before it is reused.
    EXPECT_EQ(psToggle->sToggle.uFlags, FESF_HOVER | (0xFFFFu << 13));
    EXPECT_EQ(FeButtonGetId(psToggle), 0xFFFF);
    EXPECT_EQ(psToggle->sToggle.psChoices, nullptr);

    FeButton* psSlider = NewControl(FEBT_SLIDER, 9);
    psSlider->sSlider.uFlags |= FESF_ENABLED | FESF_HOVER | (3u << FESF_FIELD_SHIFT);
    psSlider->sSlider.sValue = 4, psSlider->sSlider.sMax = 10;
    FeButtonClear(psSlider);
    // Like the toggle, the slider keeps its hover bit, but it stays visible and dirty and loses
    // the enabled bit and the packed number.
    EXPECT_EQ(psSlider->sSlider.uFlags, FESF_DIRTY | FESF_VISIBLE | FESF_HOVER);
    EXPECT_EQ(psSlider->sSlider.sMax, 0);

    FeButton* psEntry = NewControl(FEBT_TEXTENTRY, 9);
    psEntry->sEntry.uFlags |= FESF_ENABLED | FESF_HIGHLIGHTED | (20u << FESF_FIELD_SHIFT);
    FeButtonClear(psEntry);
    EXPECT_EQ(psEntry->sEntry.uFlags, FESF_DIRTY | FESF_VISIBLE);
    EXPECT_EQ(psEntry->sEntry.usId, 0);

    FeButton* ps3D = NewControl(FEBT_3DBUTTON, 9);
    Fe3DButtonSetTextureName(ps3D, "bat01");
    FeButtonClear(ps3D);
    EXPECT_EQ(ps3D->eType, FEBT_3DBUTTON);
    // Unlike the kinds whose visible bit is on after a clear, a 3D button is hidden.
    EXPECT_EQ(ps3D->s3D.iVisible, 0);
    EXPECT_EQ(ps3D->s3D.pszTexture, nullptr);

    FeButton* psAnim = NewControl(FEBT_ANIMBUTTON, 9);
    psAnim->sAnim.uFlags |= FEBF_ENABLED | FEBF_HOVER;
    FeButtonClear(psAnim);
    // The hover bit is dropped here, although the slider and the toggle keep theirs.
    EXPECT_EQ(psAnim->sAnim.uFlags, FEBF_DIRTY | FEBF_VISIBLE);
    EXPECT_EQ(psAnim->sAnim.usId, 0);

    // The kind has to survive the clear: with an unknown one FeButtonDestroy would answer 255 and
    // the record would never be freed.
    for (FeButton* ps : {psText, psToggle, psSlider, psEntry, ps3D, psAnim})
        EXPECT_EQ(FeButtonDestroy(ps), 1);
}

TEST_F(ControlTest, DestroyingAControlOfEachKindGivesBackAllItOwns)
{
    // The bindings come from the pool, the rest from the engine's memory functions.
    std::vector<uint8_t> aucPool(4096);
    ZarnMemSysInit(aucPool.data(), aucPool.size());
    // Counted before the first control is made, so the records themselves are part of the balance
    // checked at the end.
    const int iBefore = LiveBlocks();

    FeButton* psText = NewControl(FEBT_TEXTBUTTON);
    FeButtonSetText(psText, "hello");
    FeButtonSetTexture(psText, "tex");
    psText->sText.pPath = Rt2dPathCreate();
    ImpAddImpEx(&psText->sText.psHandlers, 8, DefaultFunction);

    FeButton* psAnim = NewControl(FEBT_ANIMBUTTON);
    // Frames are numbered from 1: two frames need three slots, and slot 0 stays null.
    psAnim->sAnim.ucFrameCount = 2;
    psAnim->sAnim.ppszFrames = (char**)RwMalloc(3 * sizeof(char*));
    psAnim->sAnim.ppszFrames[0] = nullptr;
    psAnim->sAnim.ppszFrames[1] = FeStrDup("f1");
    psAnim->sAnim.ppszFrames[2] = FeStrDup("f2");
    psAnim->sAnim.pPath = Rt2dPathCreate();

    FeButton* psSlider = NewControl(FEBT_SLIDER);
    psSlider->sSlider.psFill = (FeSliderFill*)RwMalloc(sizeof(FeSliderFill));
    psSlider->sSlider.psFill->pBrush = Rt2dBrushCreate();
    // The block is not cleared, so the path must be null before FeSliderUpdateShape runs, which
    // fills in this path and the outline.
    psSlider->sSlider.psFill->pPath = nullptr;
    psSlider->sSlider.pOutlineBrush = Rt2dBrushCreate();
    psSlider->sSlider.pszTexture = FeStrDup("gradent2");
    psSlider->sSlider.fLength = 100.0f, psSlider->sSlider.fThickness = 10.0f;
    FeSliderUpdateShape(psSlider);
    EXPECT_NE(psSlider->sSlider.pOutline, nullptr);
    EXPECT_NE(psSlider->sSlider.psFill->pPath, nullptr);

    FeButton* psEntry = NewControl(FEBT_TEXTENTRY);
    psEntry->sEntry.pszBuffer = FeStrDup("name");
    psEntry->sEntry.pBox = Rt2dPathCreate();
    psEntry->sEntry.psCursor = (FeTextEntryCursor*)RwMalloc(sizeof(FeTextEntryCursor));
    memset(psEntry->sEntry.psCursor, 0, sizeof(FeTextEntryCursor));
    psEntry->sEntry.psCursor->pPath = Rt2dPathCreate();

    FeButton* psToggle = NewControl(FEBT_TOGGLEBUTTON);
    FeToggleButtonSetChoices(psToggle, "a|b|c");
    psToggle->sToggle.pPath = Rt2dPathCreate();

    FeButton* ps3D = NewControl(FEBT_3DBUTTON);
    ps3D->s3D.pClump = RpClumpCreate();
    Fe3DButtonSetTextureName(ps3D, "bat01");

    FeButton* psPath = NewControl(FEBT_PATHBUTTON);
    psPath->sPath.pPath = Rt2dPathCreate();
    ImpAddImpEx(&psPath->sPath.psHandlers, 8, DefaultFunction);

    for (FeButton* ps : {psText, psAnim, psSlider, psEntry, psToggle, ps3D, psPath})
        EXPECT_EQ(FeButtonDestroy(ps), 1);
    // Equal counts mean that every block made since the first count was given back, including
    // names, paths, brushes, frames and the records.
    EXPECT_EQ(LiveBlocks(), iBefore);
    // Detaches the pool before aucPool goes out of scope. This has to follow the destroying,
    // because the bindings lie inside that memory.
    ZarnMemSysInit(nullptr, 0);
}

}  // namespace
