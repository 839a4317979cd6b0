// The front end's resources: the layouts' colour notation and font names, the 3D buttons'
// textures (bats and other models) and their turning.
#include <cmath>
#include <cstring>

#include "tests/femenu/menu_engine_fixture.h"

namespace {

// Buttons made through ModelButton are kept in m_apButtons, so a test can drop its pointers and
// leave the freeing to TearDown.
class ResourceTest : public MenuEngineTest {
protected:
    void TearDown() override
    {
        // FontNamesPickTheFourFontsWithCase points these at an array local to its body, which no
        // longer exists when TearDown runs. They are cleared first so that nothing later in the
        // teardown can follow them.
        FeRoot* psRoot = FeGetRoot();
        psRoot->mpBodyFont = psRoot->mpTitleFont = psRoot->mpFlagFont = psRoot->mpMenuFont = nullptr;
        for (FeButton* ps : m_apButtons)
            FeButtonDestroy(ps);
        MenuEngineTest::TearDown();
    }
    // A 3D button whose model has one atomic of a geometry with that many materials (one
    // triangle each).
    FeButton* ModelButton(int iMaterials)
    {
        // RwMalloc runs no constructor, so the button holds nothing usable until Fe3DButtonInit
        // has filled it in.
        FeButton* ps = (FeButton*)RwMalloc(sizeof(FeButton));
        Fe3DButtonInit(ps, 6);
        m_apButtons.push_back(ps);
        // All the triangles share three vertices whose positions are never set, as the tests look
        // only at materials and frames.
        RpGeometry* pGeometry = RpGeometryCreate(3, iMaterials, 0);
        for (int i = 0; i < iMaterials; ++i) {
            RpMaterial* pMaterial = RpMaterialCreate();
            RpGeometryTriangleSetMaterial(pGeometry, &RpGeometryGetTriangles(pGeometry)[i], pMaterial);
            // The geometry holds its own reference once the triangle has the material, so this
            // gives up only the creator's. The same goes for the geometry after the atomic takes
            // it.
            RpMaterialDestroy(pMaterial);
        }
        RpAtomic* pAtomic = RpAtomicCreate();
        RpAtomicSetGeometry(pAtomic, pGeometry, 0);
        RpGeometryDestroy(pGeometry);
        ps->s3D.pClump = RpClumpCreate();
        RpClumpAddAtomic(ps->s3D.pClump, pAtomic);
        return ps;
    }
    static RpGeometry* GeometryOf(FeButton* ps)
    {
        // The lambda captures nothing so that it can pass as a plain callback, and the result
        // travels through pData. Returning p keeps the walk going, so the last atomic would win;
        // ModelButton adds just one.
        RpAtomic* pFound = nullptr;
        RpClumpForAllAtomics(
            ps->s3D.pClump,
            [](RpAtomic* p, void* pData) {
                *(RpAtomic**)pData = p;
                return p;
            },
            &pFound);
        return RpAtomicGetGeometry(pFound);
    }
    static std::string TextureOf(RpGeometry* pGeometry, int i)
    {
        RwTexture* pTexture = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i));
        return pTexture != nullptr ? RwTextureGetName(pTexture) : "(none)";
    }
    // The model's turn about z, in degrees (0 to 360).
    static double TurnOf(FeButton* ps)
    {
        const RwMatrix* pMatrix = RwFrameGetMatrix(RpClumpGetFrame(ps->s3D.pClump));
        // The right vector is the model's x axis after the turn, so its angle in the xy plane is
        // the turn. atan2 gives -180 to 180, and a negative result such as -90 becomes 270.
        double d = std::atan2(pMatrix->right.y, pMatrix->right.x) * 180.0 / M_PI;
        return d < 0.0 ? d + 360.0 : d;
    }

    std::vector<FeButton*> m_apButtons;
};

TEST_F(ResourceTest, ColoursReadLowerCaseHexDigitsOnly)
{
    // Each pair of digits makes one byte, high digit first: "2c" is 2 * 16 + 12 = 44. A capital
    // counts as 0, so "FF00FF80" keeps only its last byte, 8 * 16 = 128. In "fff" the third digit
    // has no partner and gives 15 * 16 = 240.
    const struct {
        const char* pszText;
        uint8_t aucWanted[4];
    } asCases[] = {
        {"ff00ff80", {255, 0, 255, 128}},
        {"FF00FF80", {0, 0, 0, 128}},
        {"ff0000ff", {255, 0, 0, 255}},
        {"0a1b2c3d", {10, 27, 44, 61}},
        {"zz", {0, 0, 0, 0}},
        {"fff", {255, 240, 0, 0}},  // past the text's end reads as 0
        {"", {0, 0, 0, 0}},
    };
    for (const auto& c : asCases) {
        // The 9s make a byte that the parser leaves unwritten show up, even where 0 is wanted.
        uint8_t auc[4] = {9, 9, 9, 9};
        FeParseColour(auc, c.pszText);
        EXPECT_EQ(memcmp(auc, c.aucWanted, 4), 0) << c.pszText << ": " << (int)auc[0] << " " << (int)auc[1] << " "
                                                  << (int)auc[2] << " " << (int)auc[3];
    }
    EXPECT_EQ(FeHexDigit('7'), 7);
    EXPECT_EQ(FeHexDigit('e'), 14);
    EXPECT_EQ(FeHexDigit('E'), 0);
    EXPECT_EQ(FeHexDigit('g'), 0);
}

TEST_F(ResourceTest, FontNamesPickTheFourFontsWithCase)
{
    Rt2dFont asFonts[4];
    FeRoot* psRoot = FeGetRoot();
    psRoot->mpBodyFont = &asFonts[0];
    psRoot->mpTitleFont = &asFonts[1];
    psRoot->mpMenuFont = &asFonts[2];
    psRoot->mpFlagFont = &asFonts[3];
    // iFont indexes asFonts. Names in the wrong case, empty or null end at 3, the same font as
    // "fontflg".
    const struct {
        const char* pszName;
        int iFont;
    } asCases[] = {
        {"fontbod", 0}, {"font1", 0}, {"font5", 0}, {"fonttil", 1}, {"font3", 1}, {"fontmnu", 2}, {"font2", 2},
        {"font6", 2},   {"fontflg", 3}, {"font4", 3}, {"FontBod", 3}, {"", 3},     {nullptr, 3},
    };
    for (const auto& c : asCases) {
        Rt2dFont* pFont = nullptr;
        FeFontFromName(&pFont, c.pszName);
        EXPECT_EQ(pFont, &asFonts[c.iFont]) << (c.pszName != nullptr ? c.pszName : "NULL");
    }
}

TEST_F(ResourceTest, ABatCarriesItsPictureAndTheStitchingOtherModelsTheNameEverywhere)
{
    // Material 0 takes the named picture and material 1 the stitching, so a bat needs two.
    FeButton* psBat = ModelButton(2);
    Fe3DButtonSetTexture(psBat, "bat07");
    RpGeometry* pBat = GeometryOf(psBat);
    EXPECT_EQ(TextureOf(pBat, 0), "bat07");
    EXPECT_EQ(TextureOf(pBat, 1), "b_stitch");
    for (int i = 0; i < 2; ++i) {
        const RwSurfaceProperties* ps = RpMaterialGetSurfaceProperties(RpGeometryGetMaterial(pBat, i));
        EXPECT_FLOAT_EQ(ps->fAmbient, 0.8f);
        EXPECT_FLOAT_EQ(ps->fSpecular, 1.0f);
        EXPECT_FLOAT_EQ(ps->fDiffuse, 0.7f);
    }
    EXPECT_STREQ(psBat->s3D.pszTexture, "bat07");
    // Both of the bat's textures are locked in the stream: an update over budget keeps them.
    TextureStreamSetBudget(0);
    for (int i = 0; i < 4; ++i)
        TextureStreamUpdate();
    EXPECT_NE(TextureStreamFindNamedTexture("b_stitch"), nullptr);

    FeButton* psModel = ModelButton(3);
    Fe3DButtonSetTexture(psModel, "trophy");
    RpGeometry* pModel = GeometryOf(psModel);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextureOf(pModel, i), "trophy") << i;
    Fe3DButtonSetTexture(nullptr, "x");
}

// The turns add up in one frame: 0.5 of the fast spin gives 40 degrees, 0.5 of the slow one adds
// 1.5, and 0.2 of the reset takes 20 off, leaving 21.5.
TEST_F(ResourceTest, ModelsTurnAboutZBySpinAndReset)
{
    FeButton* ps = ModelButton(1);
    // ModelButton attaches no frame, so the first spin has to create it before it can turn
    // anything.
    EXPECT_EQ(RpClumpGetFrame(ps->s3D.pClump), nullptr);
    EXPECT_EQ(Fe3DButtonSpinFast(ps, 0.5f), 0) << "a spin pushes no 2D transformation";
    ASSERT_NE(RpClumpGetFrame(ps->s3D.pClump), nullptr) << "a model without a frame is given one";
    EXPECT_NEAR(TurnOf(ps), 40.0, 1e-3);
    EXPECT_EQ(Fe3DButtonSpinSlow(ps, 0.5f), 0);
    EXPECT_NEAR(TurnOf(ps), 41.5, 1e-3);
    EXPECT_EQ(Fe3DButtonResetSpin(ps, 0.2f), 1);
    EXPECT_NEAR(TurnOf(ps), 21.5, 1e-3);
    EXPECT_EQ(Fe3DButtonSpinFast(nullptr, 0.5f), 0);
}

}  // namespace
