// Body types: reading bones.txt into the table, and stretching a posed skeleton by a type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/tool/anim/anim.h"
#include "lib/scene/bones/bones.h"
#include "lib/system/pack/pack.h"
#include "lib/system/textfile/textfile.h"
#include "tests/engine_team/team_engine.h"
#include "tests/support/log_capture.h"
#include "tools/packbuild/packwrite.h"

namespace {

using BonesRowFn = std::function<std::pair<float, float>(int iBone)>;

// Writes one block as the reader meets it in the file: a label, some words, the start word, then
// one row per bone with its number, a name, its length factor and its width factor. The rows come
// from fnRow, so a test can give each bone its own values. The block has no end word, so a block
// can only end by its count of rows.
std::string BonesBlock(const std::string& sLabel, const BonesRowFn& fnRow, const std::string& sBetweenRows = "")
{
    // The line of words between the label and BoneSizeBegin is part of each block, so each test
    // here also covers the skipping of it.
    std::string s = "TypeID " + sLabel + "\n  Build words the reader skips\nBoneSizeBegin\n";
    for (int i = 0; i < kBoneSizeBones; ++i) {
        const auto [fLength, fWidth] = fnRow(i);
        char szRow[96];
        // Four decimals are all that reach the text, which is why the tests compare what was read
        // to within 1e-4 and not exactly.
        snprintf(szRow, sizeof(szRow), "%d bone%d %.4f %.4f\n", i, i, fLength, fWidth);
        s += szRow;
        // The extra text lands after the thirteenth row, in the middle of the block. Where it does
        // not end in a newline, row 13 follows on the same line, as it does after a closing block
        // comment.
        if (i == 12)
            s += sBetweenRows;
    }
    return s;
}

// Reads the text with the reader alone, as the table's load does; the blocks it took.
int BonesReadAll(std::string sText)
{
    // The table is global and outlives a call, so it is emptied first; otherwise the types of one
    // case would still be counted in the next.
    BoneSizesReset();
    // The reader gets a writable pointer into this function's own copy of the text, so sText has
    // to live until the loop below ends.
    S_TextFile sFile = {reinterpret_cast<uint8_t*>(sText.data()), static_cast<uint32_t>(sText.size()), 0};
    int iRead = 0;
    while (BoneSizesReadType(&sFile))
        ++iRead;
    return iRead;
}

// Both factors are 1, so a block of these rows stretches nothing. The unused bone number is there
// to fit BonesRowFn.
std::pair<float, float> BonesNeutral(int)
{
    return {1.0f, 1.0f};
}

}  // namespace

TEST(BoneSizesFile, BlocksBecomeTypesInTheirOrderWhateverTheirLabels)
{
    // The first type varies the length by bone and the second the width, so swapped columns or
    // shifted rows would show: bone 24 reads 1.24 and 0.9 in type 0, 0.8 and 1.024 in type 1. The
    // block labelled 7 must land in type 1, the next free place.
    const std::string sText =
        BonesBlock("tall", [](int i) { return std::make_pair(1.0f + 0.01f * i, 0.9f); }) + "junk between blocks 12\n" +
        BonesBlock("7", [](int i) { return std::make_pair(0.8f, 1.0f + 0.001f * i); },
                   "// the arms\n/* comment */ ");
    ASSERT_EQ(BonesReadAll(sText), 2);
    EXPECT_EQ(BoneSizesGetTypeCount(), 2);
    const BoneSizePair* p0 = BoneSizesGetType(0);
    const BoneSizePair* p1 = BoneSizesGetType(1);
    ASSERT_NE(p0, nullptr);
    ASSERT_NE(p1, nullptr);
    for (int i = 0; i < kBoneSizeBones; ++i) {
        EXPECT_NEAR(p0[i][0], 1.0f + 0.01f * i, 1e-4f) << i;
        EXPECT_NEAR(p0[i][1], 0.9f, 1e-4f) << i;
        EXPECT_NEAR(p1[i][0], 0.8f, 1e-4f) << i;
        EXPECT_NEAR(p1[i][1], 1.0f + 0.001f * i, 1e-4f) << i;
    }
    // Rows follow each other: a slot's copy of 32 pairs runs into the next type.
    EXPECT_EQ(p0 + kBoneSizeBones, p1);
    // Types the file did not give change nothing; there is no type 31.
    EXPECT_EQ(BoneSizesGetType(2)[0][0], 1.0f);
    EXPECT_EQ(BoneSizesGetType(kBoneSizeTypes), nullptr);
    // An index below the table gives null as well, just as one past its end does.
    EXPECT_EQ(BoneSizesGetType(-1), nullptr);
}

TEST(BoneSizesFile, FactorsAreTheLeadingDecimalNumberOfTheirTokens)
{
    // An exponent without digits is left off, so 1e reads as 1. Of 0x10 only the leading 0 is a
    // decimal number, and inf and nan count as words. 1e99 is beyond the range of a float and
    // becomes 0, which keeps infinity out of the table.
    const struct {
        const char* pszToken;
        float fExpected;
    } kCases[] = {
        {"1.25", 1.25f}, {"1.2abc", 1.2f}, {"-.5", -0.5f}, {"+2", 2.0f},   {"1e1", 10.0f}, {"1e", 1.0f},
        {"abc", 0.0f},   {".", 0.0f},      {"0x10", 0.0f}, {"inf", 0.0f}, {"nan", 0.0f},  {"1e99", 0.0f},
    };
    for (const auto& c : kCases) {
        std::string sText = BonesBlock("t", BonesNeutral);
        // This must be the row exactly as BonesBlock prints it, with four decimals; if the search
        // finds nothing, replace throws. Row 13 cannot match by mistake, because its name is
        // bone13.
        const std::string sRow = "3 bone3 1.0000 1.0000";
        sText.replace(sText.find(sRow), sRow.size(), std::string("3 bone3 ") + c.pszToken + " 1.0");
        // An odd token still counts as a factor: the block is read to its end and kept as a type.
        ASSERT_EQ(BonesReadAll(sText), 1) << c.pszToken;
        EXPECT_FLOAT_EQ(BoneSizesGetType(0)[3][0], c.fExpected) << c.pszToken;
    }
}

TEST(BoneSizesFile, TheTableHoldsThirtyOneTypesAndSlotCopiesStayInside)
{
    std::string sText;
    // Two blocks more than the table has room for, each with its own length factor, so the value
    // in a type tells which block it came from.
    for (int t = 0; t < 33; ++t)
        sText += BonesBlock(std::to_string(t), [t](int) { return std::make_pair(0.5f + 0.01f * t, 1.0f); });
    EXPECT_EQ(BonesReadAll(sText), kBoneSizeTypes);
    EXPECT_EQ(BoneSizesGetTypeCount(), kBoneSizeTypes);
    // Type 30 holds 0.5 + 0.30 = 0.80. Had a surplus block overwritten it, this would read 0.81 or
    // 0.82.
    EXPECT_NEAR(BoneSizesGetType(30)[24][0], 0.80f, 1e-4f);
    // 32 pairs from the last type: its 25, then seven that change nothing.
    const BoneSizePair* pLast = BoneSizesGetType(30);
    // Indices 25 to 31 lie behind the last type, so the table needs seven neutral pairs after it
    // for a slot's copy of 32.
    for (int i = kBoneSizeBones; i < kBoneSizeSlotPairs; ++i) {
        EXPECT_EQ(pLast[i][0], 1.0f) << i;
        EXPECT_EQ(pLast[i][1], 1.0f) << i;
    }
}

TEST(BoneSizesFile, ABlockCutShortEndsTheReadKeepingTheTypesBefore)
{
    // 1.1 differs from the neutral 1 and from the 1.5 of the cut block, so the checks can tell
    // which of the three a type holds.
    const std::string sWhole = BonesBlock("a", [](int) { return std::make_pair(1.1f, 1.1f); });
    // Each tail makes the read run out of text at another stage. The first one has a full row for
    // bone 0 and lacks only the width of bone 1, so a reader that stored rows as it went would
    // leave 1.5 in type 1.
    const struct {
        const char* pszWhat;
        std::string sTail;
    } kCases[] = {
        {"in the rows", "TypeID b BoneSizeBegin 0 root 1.5 1.5 1 pelvis 1.5"},
        {"before the rows", "TypeID b no rows here"},
        {"after the word", "TypeID"},
        {"nothing but words", "words and 1.0 numbers"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(BonesReadAll(sWhole + c.sTail), 1) << c.pszWhat;
        EXPECT_EQ(BoneSizesGetTypeCount(), 1) << c.pszWhat;
        EXPECT_NEAR(BoneSizesGetType(0)[0][0], 1.1f, 1e-4f) << c.pszWhat;
        // The half block left nothing in the next type.
        EXPECT_EQ(BoneSizesGetType(1)[0][0], 1.0f) << c.pszWhat;
    }
}

// The table's load through the pack: once per run, and a missing file logged.
class BoneSizesPack : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests with a pack run with the engine up, and the table is emptied because an
        // earlier test may have filled it.
        ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x100000));
        BoneSizesReset();
    }
    void TearDown() override
    {
        // The pack is closed before the engine ends, the reverse of the order they were started
        // in. The reset then keeps these types out of later tests.
        hpf_shutdown();
        RwEngineTerm();
        BoneSizesReset();
    }
    // Writes the members to bones.gob and installs it in place of the pack before. The old one is
    // shut first, since the new one is written under the same name.
    void Pack(const std::vector<S_PackMember>& asMembers)
    {
        hpf_shutdown();
        std::string sError;
        ASSERT_TRUE(PackWriteMembers(asMembers, "bones.gob", &sError)) << sError;
        ASSERT_EQ(hpf_install("bones.gob"), 1);
    }
    // Only the characters are copied, without a closing zero, so the size alone marks where the
    // text ends.
    static std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
};

TEST_F(BoneSizesPack, LoadsOncePerRun)
{
    const std::string sTwo = BonesBlock("a", [](int) { return std::make_pair(1.1f, 1.0f); }) +
                             BonesBlock("b", [](int) { return std::make_pair(0.9f, 1.0f); });
    Pack({{"\\Players\\Models\\bones.txt", Bytes(sTwo)}});
    LoadBoneSizes();
    EXPECT_EQ(BoneSizesGetTypeCount(), 2);
    EXPECT_NEAR(BoneSizesGetType(1)[4][0], 0.9f, 1e-4f);
    // Another file later is not read again.
    Pack({{"\\Players\\Models\\bones.txt", Bytes(BonesBlock("c", BonesNeutral))}});
    // The second pack holds a single block, so a fresh read would change the count of 2.
    LoadBoneSizes();
    EXPECT_EQ(BoneSizesGetTypeCount(), 2);
}

TEST_F(BoneSizesPack, AMissingFileIsLoggedAndLeavesNoTypes)
{
    // The pack installs correctly and has a member in the same folder; only the wanted name is
    // absent, so the failure comes from the lookup.
    Pack({{"\\Players\\Models\\other.txt", Bytes("TypeID")}});
    // The capture has to exist before the load, which is what writes the message.
    LogCapture sLog;
    LoadBoneSizes();
    EXPECT_EQ(BoneSizesGetTypeCount(), 0);
    EXPECT_EQ(BoneSizesGetType(0)[0][0], 1.0f);
    EXPECT_TRUE(sLog.Saw("Cannot open file " PACK_DATA_ROOT "\\Players\\Models\\bones.txt !!!"));
    S_TextFile sFile;
    // sFile is left uninitialised on purpose of the check below: the null in data can only come
    // from the failed call.
    EXPECT_EQ(BoneSizesOpenFile(&sFile, PACK_DATA_ROOT "\\nothing.txt"), -1);
    EXPECT_EQ(sFile.data, nullptr);
}

// ---------------------------------------------------------------------------------------
// Stretching a skeleton

namespace {

constexpr int kBonesNodes = 25;

// The players' node flags: where each node of the depth-first list hangs.
std::vector<RwUInt32> BonesPlayerFlags()
{
    // A node with no flag is the parent of the next one. A push saves the node's own parent, and a
    // pop makes the saved one the parent of the node that follows. Node 5 saves 4, node 6 pops it,
    // and so node 7 hangs from 4. The four pushes and four pops balance.
    std::vector<RwUInt32> a(kBonesNodes, 0);
    for (int i : {2, 5, 7, 17})
        a[i] = rpHANIMNODEPUSH;
    for (int i : {6, 11, 16, 20})
        a[i] = rpHANIMNODEPOP;
    return a;
}

// Node i's parent in the players' skeleton.
int BonesParent(int i)
{
    // The parents that follow from BonesPlayerFlags, written out by hand so the tests do not
    // depend on the walk they check. The two must change together: node 17, for one, hangs from 1
    // because node 16 pops what node 2 saved.
    static const int kParents[kBonesNodes] = {-1, 0, 1, 2, 3, 4, 5, 4, 7, 8, 9, 10, 4,
                                              12, 13, 14, 15, 1, 17, 18, 19, 1, 21, 22, 23};
    return kParents[i];
}

class BoneSizesSkeleton : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TeamTestEngineStart(&m_bInited, &m_bOpened, &m_bStarted));
        m_pSkeleton = Make(BonesPlayerFlags());
        ASSERT_NE(m_pSkeleton, nullptr);
    }
    void TearDown() override
    {
        // Each skeleton is reached through its frame, so it is taken from the frame first, then
        // unlinked, then destroyed, and the frame goes last. All of this must happen while the
        // engine still runs.
        for (RwFrame* p : m_apFrames) {
            RpHAnimHierarchy* pSkeleton = RpHAnimFrameGetHierarchy(p);
            RpHAnimFrameSetHierarchy(p, nullptr);
            if (pSkeleton != nullptr)
                RpHAnimHierarchyDestroy(pSkeleton);
            RwFrameDestroy(p);
        }
        TeamTestEngineStop(m_bInited, m_bOpened, m_bStarted);
    }
    // Makes a posed skeleton and hangs it on a new frame. Recording the frame in m_apFrames hands
    // both to TearDown, so a test must not destroy them itself. On failure it returns null and
    // records nothing.
    RpHAnimHierarchy* Make(const std::vector<RwUInt32>& aFlags)
    {
        RpHAnimHierarchy* pSkeleton = RpHAnimHierarchyCreate(static_cast<RwInt32>(aFlags.size()), aFlags.data(), nullptr, 0,
                                                             static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
        if (pSkeleton == nullptr)
            return nullptr;
        // The interpolator needs its key frame callbacks before matrices can be made from its
        // frames.
        RtAnimInterpolatorSetKeyFrameCallBacks(pSkeleton->interpolator, 1);
        RwFrame* pFrame = RwFrameCreate();
        RpHAnimFrameSetHierarchy(pFrame, pSkeleton);
        m_apFrames.push_back(pFrame);
        Pose(pSkeleton);
        return pSkeleton;
    }
    // Every node a bone along its parent's x with a little height and depth, slightly turned.
    static void Pose(RpHAnimHierarchy* pSkeleton)
    {
        for (int i = 0; i < pSkeleton->nodeCount; ++i) {
            RpHAnimInterpFrame* p = Node(pSkeleton, i);
            // A quaternion holds half the angle, so node 3 has 0.15 here and turns 0.3 radians
            // about z. Nodes 0, 5, 10 and so on are not turned at all.
            const float fHalf = 0.05f * static_cast<float>(i % 5);
            p->rotation = {{0.0f, 0.0f, std::sin(fHalf)}, std::cos(fHalf)};
            p->translation = {0.10f + 0.01f * i, 0.02f + 0.001f * i, 0.03f - 0.001f * i};
        }
    }
    static RpHAnimInterpFrame* Node(RpHAnimHierarchy* pSkeleton, int i)
    {
        return static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pSkeleton->interpolator, i));
    }
    // The same pose, not stretched, for comparison.
    std::vector<RwMatrix> PlainMatrices()
    {
        Pose(m_pSkeleton);
        RpHAnimHierarchyUpdateMatrices(m_pSkeleton);
        // Copied out, because the next stretch writes its matrices over the same array. The pose
        // is then set again so the caller starts from unstretched nodes.
        std::vector<RwMatrix> a(m_pSkeleton->matrices, m_pSkeleton->matrices + kBonesNodes);
        Pose(m_pSkeleton);
        return a;
    }
    static void SetAll(float (*paPairs)[2], float f)
    {
        // Fills all 32 pairs, not just the 25 bones, since the callers' arrays start
        // uninitialised.
        for (int i = 0; i < kBoneSizeSlotPairs; ++i)
            paPairs[i][0] = paPairs[i][1] = f;
    }

    bool m_bInited = false, m_bOpened = false, m_bStarted = false;
    std::vector<RwFrame*> m_apFrames;
    // Points at the skeleton made in SetUp; it is freed through its frame in m_apFrames, not
    // through this pointer.
    RpHAnimHierarchy* m_pSkeleton = nullptr;
};

void BonesExpectV3dNear(const RwV3d& a, const RwV3d& b, const char* pszWhat, int i)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << pszWhat << " " << i;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << pszWhat << " " << i;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << pszWhat << " " << i;
}

}  // namespace

TEST_F(BoneSizesSkeleton, FactorsOfOneChangeNothing)
{
    const std::vector<RwMatrix> aPlain = PlainMatrices();
    float aPairs[kBoneSizeSlotPairs][2];
    SetAll(aPairs, 1.0f);
    // The call makes the matrices too: they are read right after it with no separate update.
    engineApplyBoneSizes(aPairs, m_pSkeleton, 0);
    for (int i = 0; i < kBonesNodes; ++i) {
        BonesExpectV3dNear(m_pSkeleton->matrices[i].right, aPlain[i].right, "right", i);
        BonesExpectV3dNear(m_pSkeleton->matrices[i].up, aPlain[i].up, "up", i);
        BonesExpectV3dNear(m_pSkeleton->matrices[i].at, aPlain[i].at, "at", i);
        BonesExpectV3dNear(m_pSkeleton->matrices[i].pos, aPlain[i].pos, "pos", i);
    }
}

TEST_F(BoneSizesSkeleton, ABoneLengthStretchesItsChildrenAndItsOwnMatrix)
{
    const std::vector<RwMatrix> aPlain = PlainMatrices();
    // The stretch changes the nodes' translations in place, so they are saved beforehand.
    std::vector<RwV3d> avBefore;
    for (int i = 0; i < kBonesNodes; ++i)
        avBefore.push_back(Node(m_pSkeleton, i)->translation);
    float aPairs[kBoneSizeSlotPairs][2];
    SetAll(aPairs, 1.0f);
    aPairs[5][0] = 1.2f;   // the neck longer
    aPairs[17][1] = 0.5f;  // the left thigh thinner
    engineApplyBoneSizes(aPairs, m_pSkeleton, 0);
    for (int i = 0; i < kBonesNodes; ++i) {
        const RwV3d& v = Node(m_pSkeleton, i)->translation;
        // A bone's length factor scales the x of its children's translations and its width factor
        // their y and z. Node 6 goes from x 0.16 to 0.192, and node 18 from y 0.038 to 0.019. The
        // bones' own translations stay, as their parents have factors of 1.
        const float fX = BonesParent(i) == 5 ? 1.2f : 1.0f;
        const float fYZ = BonesParent(i) == 17 ? 0.5f : 1.0f;
        EXPECT_NEAR(v.x, avBefore[i].x * fX, 1e-6f) << i;
        EXPECT_NEAR(v.y, avBefore[i].y * fYZ, 1e-6f) << i;
        EXPECT_NEAR(v.z, avBefore[i].z * fYZ, 1e-6f) << i;
    }
    // Bone 5's own matrix: 1.2 along its x axis, as it was across.
    const RwMatrix& m5 = m_pSkeleton->matrices[5];
    const RwV3d vLonger = {aPlain[5].right.x * 1.2f, aPlain[5].right.y * 1.2f, aPlain[5].right.z * 1.2f};
    BonesExpectV3dNear(m5.right, vLonger, "right", 5);
    BonesExpectV3dNear(m5.up, aPlain[5].up, "up", 5);
    BonesExpectV3dNear(m5.at, aPlain[5].at, "at", 5);
    BonesExpectV3dNear(m5.pos, aPlain[5].pos, "pos", 5);
    // The head sits further along the neck.
    auto Gap = [](const RwV3d& a, const RwV3d& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); };
    // Only the x of the head's offset grows, so the distance grows by less than 1.2; 1.05 is just
    // a lower bound.
    EXPECT_GT(Gap(m_pSkeleton->matrices[6].pos, m5.pos), Gap(aPlain[6].pos, aPlain[5].pos) * 1.05f);
}

TEST_F(BoneSizesSkeleton, TheRootLengthIsKeptWhenAsked)
{
    float aPairs[kBoneSizeSlotPairs][2];
    SetAll(aPairs, 1.0f);
    aPairs[0][0] = 1.5f;
    aPairs[0][1] = 2.0f;
    // Copies, not references, because the call below changes the nodes themselves.
    const RwV3d vRoot = Node(m_pSkeleton, 0)->translation;
    const RwV3d vPelvis = Node(m_pSkeleton, 1)->translation;
    // The root has no parent, so its own factors scale its translation. With the last argument 1
    // its x stays while its y still doubles, from 0.02 to 0.04, and the pelvis still moves out by
    // the root's length, from 0.11 to 0.165.
    engineApplyBoneSizes(aPairs, m_pSkeleton, 1);
    EXPECT_FLOAT_EQ(Node(m_pSkeleton, 0)->translation.x, vRoot.x);
    EXPECT_FLOAT_EQ(Node(m_pSkeleton, 0)->translation.y, vRoot.y * 2.0f);
    EXPECT_FLOAT_EQ(Node(m_pSkeleton, 1)->translation.x, vPelvis.x * 1.5f);
    // The nodes are still stretched from the first call, so they are posed again; otherwise the
    // second stretch would build on the first.
    Pose(m_pSkeleton);
    engineApplyBoneSizes(aPairs, m_pSkeleton, 0);
    EXPECT_FLOAT_EQ(Node(m_pSkeleton, 0)->translation.x, vRoot.x * 1.5f);
}

TEST_F(BoneSizesSkeleton, MalformedNodeFlagsAreWalkedWithoutLeavingTheStack)
{
    float aPairs[kBoneSizeSlotPairs][2];
    SetAll(aPairs, 1.0f);
    aPairs[3][0] = 2.0f;
    // Every node pops an empty stack: each hangs from the node before it.
    RpHAnimHierarchy* pPops = Make(std::vector<RwUInt32>(kBonesNodes, rpHANIMNODEPOP));
    ASSERT_NE(pPops, nullptr);
    const float fX4 = Node(pPops, 4)->translation.x;
    const float fX5 = Node(pPops, 5)->translation.x;
    engineApplyBoneSizes(aPairs, pPops, 0);
    // Node 4 hangs from bone 3 and takes its factor of 2. Node 5 hangs from 4, whose factor is 1,
    // so it keeps its x.
    EXPECT_FLOAT_EQ(Node(pPops, 4)->translation.x, fX4 * 2.0f);
    EXPECT_FLOAT_EQ(Node(pPops, 5)->translation.x, fX5);
    // Every node pushes, deeper than any skeleton the plugin makes: flags changed afterwards.
    RpHAnimHierarchy* pPushes = Make(std::vector<RwUInt32>(2 * rpHANIMSTACKDEPTH, 0));
    ASSERT_NE(pPushes, nullptr);
    // Twice as many pushes as the stack has places, with no pop among them. Node 4 still hangs
    // from 3, so its x of 0.14 must become 0.28.
    for (int i = 0; i < pPushes->nodeCount; ++i)
        pPushes->nodes[i].flags = rpHANIMNODEPUSH;
    engineApplyBoneSizes(aPairs, pPushes, 0);
    EXPECT_FLOAT_EQ(Node(pPushes, 4)->translation.x, (0.10f + 0.04f) * 2.0f);
    // Nothing at all to work on.
    engineApplyBoneSizes(nullptr, m_pSkeleton, 0);
    // Nothing is compared after these two calls: the test passes if a null table and a null
    // skeleton both simply return.
    engineApplyBoneSizes(aPairs, nullptr, 0);
}
