// The animation registry: its file table against the game's list, loading all 473 files
// from a pack with its summary lines, missing files, the viewer's three animations, and
// the face and flag morph sequences.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/scene_anim/anim_support.h"
#include "tests/scene_load/scene_models.h"
#include "tests/support/log_capture.h"
#include "tools/packbuild/packwrite.h"

namespace {

using scene_anim::AnimEngineTest;
using scene_anim::AnimFile;

// Compares the registry's file table with literal rows, then loads packs built on the spot and
// checks what reaches the engine's AnimationList, the log and the heap. InstallPack has to run
// before a load, since it writes and installs the pack. The load is then watched by a thread that
// drains the log, a book of live allocations behind the engine's memory functions, and a list of
// the morph paths asked for. In AnimationList, animation n sits at n, its extra entry for the bat
// groups at 600 + n, a real at 1200 + n, morphs from 1800 and its name at 2000 + n.
#define REGISTRY_ROOT PACK_DATA_ROOT

TEST(AnimationTable, RowsAndGroupsMatchTheGameList)
{
    struct {
        int iGroup;
        int iFirst;
        int iLast;
        const char* pszFirst;
        const char* pszLast;
    } const acGroups[] = {
        {0, 0, 0, "figure_pose", "figure_pose"},  {1, 1, 57, "Basic01", "Run03"},
        {2, 58, 62, "Bat01", "Bat09b"},           {3, 63, 66, "Celeb01", "Celeb02b"},
        {4, 67, 70, "Hit01a", "Hit03"},           {5, 71, 77, "Leave01a", "Leave04b"},
        {6, 78, 87, "BMill01", "BMill14"},        {7, 88, 91, "Batnon00", "Batnon03"},
        {8, 92, 98, "Out02a", "Out05b"},          {9, 99, 104, "Batrun03", "Brun02c"},
        {10, 105, 165, "shot01a", "shot35"},      {11, 166, 173, "stnce01a", "stnce34r"},
        {12, 174, 189, "Bowl01a", "Bowl10"},      {13, 190, 212, "fast01", "fast16"},
        {14, 213, 234, "spin01a", "spin15"},      {15, 235, 237, "swing03a", "swing04"},
        {16, 238, 267, "catch01", "catch28"},     {17, 268, 273, "Close01a", "Close05"},
        {18, 274, 348, "Field01a", "Field_y"},    {19, 349, 400, "Keep01a", "Keep51"},
        {20, 401, 405, "mill02a", "mill05"},      {21, 406, 411, "Slip01a", "Slip04"},
        {22, 412, 427, "Stand01a", "stand14"},    {23, 428, 454, "Ump01a", "Ump21"},
        {24, 455, 472, "Wick01", "Wick17"},
    };
    // Carries the row where the next group must begin. Group 1 ends at 57, so group 2 has to start
    // at 58; starting at 0 and ending at ANIM_COUNT shows that the groups cover the table without
    // gap or overlap.
    int iNext = 0;
    for (const auto& g : acGroups) {
        ASSERT_EQ(g.iFirst, iNext) << g.iGroup;  // contiguous, no gaps
        for (int n = g.iFirst; n <= g.iLast; ++n)
            ASSERT_EQ(AnimationFileGet(n)->iGroup, g.iGroup) << n;
        // Only the first and last stems of a group are compared; the rows between are checked just
        // for their group number.
        EXPECT_STREQ(AnimationFileGet(g.iFirst)->pszStem, g.pszFirst);
        EXPECT_STREQ(AnimationFileGet(g.iLast)->pszStem, g.pszLast);
        iNext = g.iLast + 1;
    }
    EXPECT_EQ(iNext, ANIM_COUNT);
    // The first row past the end and a negative number both give null instead of a row.
    EXPECT_EQ(AnimationFileGet(473), nullptr);
    EXPECT_EQ(AnimationFileGet(-1), nullptr);
    // Constants are the stems in capitals.
    EXPECT_EQ(ANIM_CATCH07, 244);
    EXPECT_STREQ(AnimationFileGet(ANIM_BASIC17_USER)->pszStem, "Basic17_user");
    EXPECT_STREQ(AnimationFileGet(ANIM_FIELD01D)->pszStem, "Field01d");
    EXPECT_STREQ(AnimationFileGet(ANIM_KEEP02_1)->pszStem, "Keep02_1");
    EXPECT_STREQ(AnimationFileGet(ANIM_FIELD_YA)->pszStem, "Field_ya");
    // The animations the controller names.
    EXPECT_STREQ(AnimationFileGet(2)->pszStem, "Basic02a");
    EXPECT_STREQ(AnimationFileGet(35)->pszStem, "Basic30");
    EXPECT_STREQ(AnimationFileGet(59)->pszStem, "Bat02");

    // A folder starts with the data root and ends in a backslash. MakeRegistryPack relies on both
    // when it cuts the root off and appends the stem.
    EXPECT_STREQ(AnimationGroupFolder(0), REGISTRY_ROOT "\\MCapCric\\players\\");
    EXPECT_STREQ(AnimationGroupFolder(16), REGISTRY_ROOT "\\MCapCric\\Catch\\Anm\\");
    EXPECT_STREQ(AnimationGroupFolder(24), REGISTRY_ROOT "\\MCapCric\\Wicket\\Anm\\");
    EXPECT_EQ(AnimationGroupFolder(25), nullptr);
}

TEST(FaceMorphs, IndexOfAHeadModel)
{
    // The valid cases follow 2 * face + kind, with kind 0 a cheer and 1 a blink. Models 5 to 29
    // stand for faces 0 to 24, so model 23 with kind 1 gives 2 * 18 + 1 = 37. Models 44, 46 and 48
    // share face 0, while 4, 30, 45 and 47 have no face and give -1, as does a kind outside 0 and
    // 1.
    struct {
        int iKind;
        int iModel;
        int iIndex;
    } const acCases[] = {{1, 5, 1},   {0, 29, 48}, {1, 44, 1},  {0, 46, 0},  {1, 48, 1}, {0, 15, 20},
                         {0, 16, 22}, {1, 23, 37}, {0, 30, -1}, {2, 5, -1},  {0, 4, -1}, {-1, 5, -1},
                         {0, 45, -1}, {0, 47, -1}};
    for (const auto& c : acCases)
        EXPECT_EQ(GetFaceMorphIndex(c.iKind, c.iModel), c.iIndex) << c.iKind << " " << c.iModel;
}

// The morph files as the game names them below the data root: the four flags, then every
// face's cheer and blink.
std::vector<std::string> RegistryMorphKeys()
{
    // The position in this list is the face number used in the slot arithmetic: 2c has thirteen
    // names before it, so it is face 13.
    static const char* const kapszFaces[] = {"1a", "1b", "1c", "1d", "1e", "1f", "1g", "1h", "1i",
                                             "1j", "1k", "2a", "2b", "2c", "2d", "2e", "2f", "2g",
                                             "3a", "3b", "3c", "3d", "3e", "3f", "3g"};
    std::vector<std::string> asKeys;
    for (const char* pszFlag : {"M", "L", "H", "N"})
        asKeys.push_back(std::string("\\MorphedFlags\\flag_morph_") + pszFlag + ".dff");
    // All cheers come before the first blink, which puts the cheer of face f at key 4 + f and its
    // blink at 29 + f, 54 keys in all. The extension is upper case here and lower case for the
    // flags, and the path comparison in the morph test is exact.
    for (const char* pszKind : {"_cheer.DFF", "_blink.DFF"})
        for (const char* pszFace : kapszFaces)
            asKeys.push_back(std::string("\\Players\\Models\\FaceMorph\\face") + pszFace + pszKind);
    return asKeys;
}

// Seven targets make six steps between them, the factor 6 in the expected durations.
constexpr int kRegistryMorphTargets = 7;

// A morph model: a stray 2-triangle atomic, then the 12-triangle one of seven targets.
std::vector<uint8_t> RegistryMorphModel()
{
    using namespace scene_models;
    // A strip of n triangles needs n + 2 vertices, hence 4 and 14. The stray atomic has a single
    // target, so a loader that took the first atomic would fail the check of numTargets.
    return ClumpBytes(MakeClump({MakeGeometry(4, Strip(2), 1, Flat),
                                 MakeGeometry(14, Strip(12), kRegistryMorphTargets, [](int k, int i) {
                                     // Target k lies at x = k and vertex i at y = i, so no two
                                     // targets hold the same positions.
                                     return RwV3d{static_cast<RwReal>(k), static_cast<RwReal>(i), 0.0f};
                                 })}));
}

// The pack of the 473 animation files (tiny two-frame animations, the batting groups with
// the bat's node) and of every morph model; numbers and morph keys in the leave-outs stay out.
std::string MakeRegistryPack(const char* pszPack, const std::set<int>& aiLeaveOut,
                             const std::set<std::string>& asMorphsLeftOut = {})
{
    std::vector<S_PackMember> asMembers;
    const std::vector<uint8_t> aucMorph = RegistryMorphModel();
    // A non-empty result is the error text; InstallPack asserts that it gets an empty one.
    if (aucMorph.empty())
        return "the morph model was not written";
    for (const std::string& sKey : RegistryMorphKeys())
        if (asMorphsLeftOut.count(sKey) == 0)
            asMembers.push_back(S_PackMember{sKey, aucMorph});
    for (int n = 0; n < ANIM_COUNT; ++n) {
        if (aiLeaveOut.count(n) != 0)
            continue;
        const S_AnimationFile* psRow = AnimationFileGet(n);
        // Pack keys begin with the backslash below the data root, so the folder is read from
        // behind the root: row 238 becomes \MCapCric\Catch\Anm\catch01.anm.
        std::string sKey = std::string(AnimationGroupFolder(psRow->iGroup) + kPackDataRootLength) + psRow->pszStem + ".anm";
        // Groups 2 to 11 get a 26th node. The same range decides in the load test which animations
        // must have an entry at 600 + n, so both have to change together.
        const bool bBat = psRow->iGroup >= 2 && psRow->iGroup <= 11;
        asMembers.push_back(S_PackMember{sKey, AnimFile(bBat ? 26 : 25, 2, 1.0f / 30.0f)});
    }
    std::string sError;
    if (!PackWriteMembers(asMembers, pszPack, &sError))
        return sError;
    return "";
}

// Takes the log lines as they come: a load logs more lines than the log socket queues, and a
// full queue would hold every further line back.
class RegistryLogReader {
public:
    RegistryLogReader()
        : m_sThread([this] {
              // Polls every 200 microseconds until Stop sets the flag; Drain takes the lock only
              // for each pass, so Take can get in between.
              while (!m_bStop.load()) {
                  Drain();
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          })
    {
    }
    // The thread uses the other members, so it has to be joined before they are destroyed;
    // destroying a thread that is still joinable would also end the program.
    ~RegistryLogReader() { Stop(); }
    bool Listening() const { return m_sLog.Listening(); }
    // Every line so far, once the lines still on their way have arrived.
    std::vector<std::string> Take()
    {
        // The wait is made without the lock, so the thread keeps emptying the queue meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Drain();
        // Locked only after Drain has returned, because Drain locks the same mutex and std::mutex
        // cannot be taken twice by one thread.
        std::lock_guard<std::mutex> sLock(m_sMutex);
        std::vector<std::string> asLines;
        // The swap leaves the buffer empty, so the next call returns only lines that came later.
        asLines.swap(m_asLines);
        return asLines;
    }

private:
    void Drain()
    {
        // The lock spans both taking the lines and appending them; otherwise the thread and a
        // caller of Take could store their batches in the wrong order.
        std::lock_guard<std::mutex> sLock(m_sMutex);
        for (std::string& s : m_sLog.Take())
            m_asLines.push_back(std::move(s));
    }
    void Stop()
    {
        // Must be set before the join, or the loop would not end and the join would wait forever.
        m_bStop.store(true);
        if (m_sThread.joinable())
            m_sThread.join();
    }
    LogCapture m_sLog;
    std::mutex m_sMutex;
    std::vector<std::string> m_asLines;
    std::atomic<bool> m_bStop{false};
    // Declared last because members are built in declaration order: the thread starts running in
    // the constructor and at once uses the log, the mutex, the lines and the flag.
    std::thread m_sThread;
};

// The engine's blocks out, each with the number of its allocation, so that a block freed and
// its address handed out again is not taken for the old one.
struct RegistryMemoryBook {
    std::map<const void*, unsigned long> mapLive;
    // Counts on from test to test, even though StartEngine empties the map, so a number is not
    // given out twice.
    unsigned long uNext = 0;
};
RegistryMemoryBook& TheRegistryMemory()
{
    static RegistryMemoryBook s_sBook;
    return s_sBook;
}
void* RegistryNoteBlock(void* pBlock)
{
    // A failed allocation is not entered. The counter is raised before use, so the first block
    // gets number 1.
    if (pBlock != nullptr)
        TheRegistryMemory().mapLive[pBlock] = ++TheRegistryMemory().uNext;
    return pBlock;
}
const RwMemoryFunctions* RegistryMemoryFunctions()
{
    // The lambdas capture nothing and so convert to plain function pointers, in the order
    // allocate, free, resize, allocate zeroed.
    static const RwMemoryFunctions kFunctions = {
        [](size_t uSize) { return RegistryNoteBlock(std::malloc(uSize)); },
        [](void* pBlock) {
            TheRegistryMemory().mapLive.erase(pBlock);
            std::free(pBlock);
        },
        [](void* pBlock, size_t uSize) {
            void* pMoved = std::realloc(pBlock, uSize);
            // When realloc fails the old block is still valid and keeps its entry.
            if (pMoved != nullptr) {
                // The old entry goes first, since realloc may return the same address and erasing
                // afterwards would drop the new one. A resized block gets a new number even if it
                // did not move.
                TheRegistryMemory().mapLive.erase(pBlock);
                RegistryNoteBlock(pMoved);
            }
            return pMoved;
        },
        [](size_t uCount, size_t uSize) { return RegistryNoteBlock(std::calloc(uCount, uSize)); },
    };
    return &kFunctions;
}

using RegistryBlocks = std::vector<std::pair<const void*, unsigned long>>;

// Every morph model path the loads asked for, in order.
std::vector<std::string>& RegistryMorphPaths()
{
    static std::vector<std::string> s_asPaths;
    return s_asPaths;
}
RwBool RegistryNotingExists(const RwChar* pszName)
{
    // Matches both the MorphedFlags and the FaceMorph folder. The path is noted before the answer
    // is known, so a file left out of the pack is still listed.
    if (pszName != nullptr && std::strstr(pszName, "Morph") != nullptr)
        RegistryMorphPaths().push_back(pszName);
    return scene_anim::PackFileExists(pszName);
}

// Face morph i is at 1800 + i and the four flags are at 1900 to 1903; the scan in MorphBlocks
// stops short of 2000, where the names begin.
constexpr int kRegistryMorphSlots = 1800;

class RegistryTest : public AnimEngineTest {
protected:
    // Morphs are models: the world library too, over memory whose blocks can be told apart.
    bool StartEngine() override
    {
        TheRegistryMemory().mapLive.clear();
        RwEngineOpenParams sParams = {nullptr};
        // RenderWare takes plugins only between RwEngineInit and RwEngineOpen, so the order of
        // this chain matters; the first step that fails ends it and gives false.
        return RwEngineInit(RegistryMemoryFunctions(), 0, 0x180000) && RpWorldPluginAttach() &&
               RtAnimInitialize() && RpHAnimPluginAttach() && RwEngineOpen(&sParams) && RwEngineStart();
    }
    void SetUp() override
    {
        AnimEngineTest::SetUp();
        // The list is static and would otherwise still hold the paths of the test before.
        RegistryMorphPaths().clear();
    }
    void TearDown() override
    {
        // Collected before the unload, because afterwards the slots no longer lead to the blocks.
        // The unload itself has to come before the base class tears the engine down.
        const RegistryBlocks asMorphs = MorphBlocks();
        engineUnLoadAllAnimations(Engine());
        EXPECT_EQ(StillLive(asMorphs), 0);  // the unload freed every morph
        AnimEngineTest::TearDown();
        hpf_shutdown();
    }
    void InstallPack(const char* pszPack, const std::set<int>& aiLeaveOut,
                     const std::set<std::string>& asMorphsLeftOut = {})
    {
        ASSERT_EQ(MakeRegistryPack(pszPack, aiLeaveOut, asMorphsLeftOut), "");
        ASSERT_EQ(hpf_install(pszPack), 1);
        UsePackFiles();
        // Put in last, over the pack's file functions; it passes each question on to
        // PackFileExists.
        RwOsGetFileInterface()->pfnExists = RegistryNotingExists;
    }
    // The blocks of every morph in the registry: the record and its positions.
    RegistryBlocks MorphBlocks()
    {
        RegistryBlocks asBlocks;
        for (int i = kRegistryMorphSlots; i < kRegistryMorphSlots + 200; ++i) {
            const S_MorphAnim* psMorph = static_cast<const S_MorphAnim*>(Engine()->AnimationList[i]);
            if (psMorph == nullptr)
                continue;
            // Each morph gives two entries, the record and its positions array, so 53 morphs make
            // 106 blocks.
            for (const void* pBlock : {static_cast<const void*>(psMorph), static_cast<const void*>(psMorph->positions)}) {
                auto it = TheRegistryMemory().mapLive.find(pBlock);
                // Both blocks must have come from the engine's allocator; one that is not in the
                // book fails the test but is not dereferenced.
                EXPECT_NE(it, TheRegistryMemory().mapLive.end()) << "slot " << i;
                if (it != TheRegistryMemory().mapLive.end())
                    asBlocks.push_back(*it);
            }
        }
        return asBlocks;
    }
    static int StillLive(const RegistryBlocks& asBlocks)
    {
        int iLive = 0;
        for (const auto& sBlock : asBlocks) {
            auto it = TheRegistryMemory().mapLive.find(sBlock.first);
            // The address alone is not enough: if a freed block numbered 10 is replaced at the
            // same address by number 25, the old one counts as gone.
            iLive += it != TheRegistryMemory().mapLive.end() && it->second == sBlock.second;
        }
        return iLive;
    }
    static int Find(const std::vector<std::string>& asLines, const std::string& sLine)
    {
        // The whole line has to match, including its line break. The index of the first match is
        // returned, which lets a caller look at the lines before it.
        for (size_t i = 0; i < asLines.size(); ++i)
            if (asLines[i] == sLine)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(RegistryTest, EveryFileLoadsWithTheShortSummary)
{
    InstallPack("all.gob", {});
    // Has to exist before the load, so that the queue is emptied while the lines are being
    // written.
    RegistryLogReader sLog;
    ASSERT_TRUE(sLog.Listening());
    EXPECT_EQ(LoadAnimations(Engine()), 473);
    const std::vector<std::string> asLines = sLog.Take();
    EXPECT_GE(Find(asLines, "473 Loaded, 473 indices.\n"), 0);
    EXPECT_GE(Find(asLines, "\n[Loading] 240 <catch03.anm>"), 0);
    EXPECT_GE(Find(asLines, "read anims done again\n"), 0);
    for (const std::string& s : asLines)
        EXPECT_EQ(s.find(" in "), std::string::npos) << s;  // no per-group lines

    for (int n = 0; n < ANIM_COUNT; ++n) {
        ASSERT_NE(Engine()->AnimationList[n], nullptr) << n;
        const std::string sName = std::string(AnimationFileGet(n)->pszStem) + ".anm";
        ASSERT_STREQ(static_cast<const char*>(Engine()->AnimationList[2000 + n]), sName.c_str());
        const bool bBat = AnimationFileGet(n)->iGroup >= 2 && AnimationFileGet(n)->iGroup <= 11;
        // An animation outside groups 2 to 11 must leave its entry at 600 + n null.
        ASSERT_EQ(Engine()->AnimationList[600 + n] != nullptr, bBat) << n;
        // Built into the cache: only the base pose keeps key frames.
        const RtAnimAnimation* pAnim = static_cast<const RtAnimAnimation*>(Engine()->AnimationList[n]);
        ASSERT_EQ(pAnim->pFrames != nullptr, n == 0) << n;
        ASSERT_EQ(BoneKeyCacheGetSlot(n)->bInvalid, 0) << n;
    }
    EXPECT_EQ(BoneKeyCacheGetSlot(0)->iUses, 1);
    // Slot 473 is the first one behind the last animation, so nothing has filled it.
    EXPECT_EQ(BoneKeyCacheGetSlot(473)->bInvalid, 1);
    RwV3d v;
    // The loop above showed that this animation keeps no key frames, so the root position has to
    // come without them; 0 means success.
    EXPECT_EQ(engineGetAnimationRootPosition(Engine(), &v, ANIM_CATCH07, 0.01f), 0);
}

TEST_F(RegistryTest, MissingFilesAreCountedNamedAndListedByGroup)
{
    InstallPack("two_missing.gob", {ANIM_BASIC02, ANIM_CATCH07});
    RegistryLogReader sLog;
    EXPECT_EQ(LoadAnimations(Engine()), 471);
    const std::vector<std::string> asLines = sLog.Take();
    const int iSummary = Find(asLines, "471 Loaded, 2 Errors !!!\n");
    // The 25 group lines stand directly before the summary, so a smaller index would make the
    // subtraction below reach in front of the list.
    ASSERT_GE(iSummary, 25);
    for (int g = 0; g < 25; ++g) {
        // The count is of table rows, not of files that loaded: group 1 is still reported with 57
        // although one of its files is missing.
        int iCount = 0;
        for (int n = 0; n < ANIM_COUNT; ++n)
            iCount += AnimationFileGet(n)->iGroup == g;
        const std::string sLine = std::to_string(iCount) + " in " + AnimationGroupFolder(g) + "\n";
        EXPECT_EQ(asLines[iSummary - 25 + g], sLine);
    }
    EXPECT_STREQ(static_cast<const char*>(Engine()->AnimationList[2000 + ANIM_BASIC02]), "<error loading animation>");
    EXPECT_STREQ(static_cast<const char*>(Engine()->AnimationList[2000 + ANIM_CATCH07]), "<error loading animation>");
    EXPECT_EQ(Engine()->AnimationList[ANIM_CATCH07], nullptr);
    EXPECT_EQ(AnimSlotGetReal(&Engine()->AnimationList[1200 + ANIM_CATCH07]), 0.0f);
    EXPECT_EQ(BoneKeyCacheGetSlot(ANIM_CATCH07)->bInvalid, 1);
    // The slot at 1200 + n holds 0 for the missing file, yet the duration asked for is the
    // fallback of half a second.
    EXPECT_FLOAT_EQ(engineGetAnimationDuration(Engine(), ANIM_CATCH07), 0.5f);
    EXPECT_STREQ(static_cast<const char*>(Engine()->AnimationList[2000 + ANIM_CATCH08]), "catch08.anm");

    // A second load releases the first rather than leaking it.
    const RegistryBlocks asFirstMorphs = MorphBlocks();
    // Four flags and 25 faces with two morphs each make 54 morphs, at two blocks apiece.
    EXPECT_EQ(asFirstMorphs.size(), 2u * 54u);
    // Throws away the lines of the first load, so the summary found below can only be from the
    // second.
    sLog.Take();
    EXPECT_EQ(LoadAnimations(Engine()), 471);
    EXPECT_GE(Find(sLog.Take(), "471 Loaded, 2 Errors !!!\n"), 0);
    EXPECT_EQ(StillLive(asFirstMorphs), 0);
}

TEST_F(RegistryTest, TheViewerLoadsThreeAnimationsAndBuildsNoCache)
{
    InstallPack("viewer.gob", {});
    // Success is 0 here, not a count as with LoadAnimations.
    EXPECT_EQ(LoadViewerAnimations(Engine()), 0);
    for (int n = 0; n < ANIM_COUNT; ++n)
        ASSERT_EQ(Engine()->AnimationList[n] != nullptr, n == 0 || n == 3 || n == 9) << n;
    EXPECT_STREQ(static_cast<const char*>(Engine()->AnimationList[2003]), "Basic02.anm");
    // Posed from their own key frames.
    const RtAnimAnimation* pAnim = static_cast<const RtAnimAnimation*>(Engine()->AnimationList[9]);
    EXPECT_NE(pAnim->pFrames, nullptr);
    RtQuat q;
    // 0.02 lies between the two frames at 0 and 1/30, so this needs a blend of both.
    EXPECT_EQ(engineGetAnimationBoneQuatAtTime(Engine(), &q, 9, 4, 0.02f), 0);
    RwV3d v;
    EXPECT_EQ(engineGetAnimationRootPosition(Engine(), &v, 3, 1.0f / 30.0f), 0);
    // The time asked for is that of the second frame, so the result is that frame's root
    // translation, unblended.
    EXPECT_FLOAT_EQ(v.y, scene_anim::VaryingPose(0, 1).vTranslation.y);
    // The pack does hold the morph models; the viewer's load does not even ask for them.
    EXPECT_TRUE(RegistryMorphPaths().empty());
}

TEST_F(RegistryTest, MorphsAreLoadedFlagsFirstAndScaled)
{
    InstallPack("morphs.gob", {}, {"\\Players\\Models\\FaceMorph\\face2c_blink.DFF"});
    LoadAnimations(Engine());
    std::vector<std::string> asExpected;
    for (const std::string& sKey : RegistryMorphKeys())
        asExpected.push_back(REGISTRY_ROOT + sKey);
    ASSERT_EQ(asExpected.size(), 54u);
    // Compares order as well as content, and includes the blink that is not in the pack.
    EXPECT_EQ(RegistryMorphPaths(), asExpected);
    EXPECT_EQ(RegistryMorphPaths()[0], REGISTRY_ROOT "\\MorphedFlags\\flag_morph_M.dff");
    EXPECT_EQ(RegistryMorphPaths()[3], REGISTRY_ROOT "\\MorphedFlags\\flag_morph_N.dff");
    EXPECT_EQ(RegistryMorphPaths()[4], REGISTRY_ROOT "\\Players\\Models\\FaceMorph\\face1a_cheer.DFF");
    EXPECT_EQ(RegistryMorphPaths()[53], REGISTRY_ROOT "\\Players\\Models\\FaceMorph\\face3g_blink.DFF");
    EXPECT_EQ(static_cast<S_MorphAnim*>(Engine()->AnimationList[1900])->numTargets, kRegistryMorphTargets);

    auto fnLength = [this](int iSlot) { return static_cast<S_MorphAnim*>(Engine()->AnimationList[iSlot])->duration; };
    // A cheer of t targets plays 1.5 (t - 1) seconds, a blink 0.25 (t - 1).
    EXPECT_FLOAT_EQ(fnLength(1800 + 0), 1.5f * 6);
    EXPECT_FLOAT_EQ(fnLength(1800 + 48), 1.5f * 6);
    EXPECT_FLOAT_EQ(fnLength(1800 + 49), 0.25f * 6);
    // The division is done in double and then narrowed. The comparison is exact, so the cast has
    // to stay as it is; the length is about 0.44 seconds.
    EXPECT_EQ(fnLength(1900), 6 * static_cast<float>(0.22 / 3.0));
    EXPECT_FLOAT_EQ(fnLength(1901), 0.22f * 6);
    EXPECT_FLOAT_EQ(fnLength(1902), 0.044f * 6);
    EXPECT_FLOAT_EQ(fnLength(1903), 0.22f * 6);
    EXPECT_EQ(Engine()->AnimationList[1800 + 2 * 13 + 1], nullptr);  // face 2c's blink
    EXPECT_EQ(Engine()->AnimationList[1950], nullptr);

    // Starting a face morph on a player by the head model.
    S_EnginePlayer* psPlayer = &Engine()->EnginePlayers[3];
    psPlayer->iFaceMorphActive = -1;
    psPlayer->aPartIds[1] = 45;
    // Model 45 has no face, so nothing is started and the player's morph stays inactive.
    EXPECT_EQ(StartPlayerFaceMorph(Engine(), 3, 0, 2.0f), -1);
    EXPECT_EQ(psPlayer->iFaceMorphActive, -1);
    EXPECT_EQ(psPlayer->iFaceMorphIndex, 0);
    psPlayer->aPartIds[1] = 18;  // face 2c
    // The face is known this time, but its slot, 1800 + 2 * 13 + 1 = 1827, is empty; that failure
    // has a code of its own.
    EXPECT_EQ(StartPlayerFaceMorph(Engine(), 3, 1, 2.0f), -2);
    EXPECT_EQ(psPlayer->iFaceMorphActive, -1);
    // A leftover time, to show that a successful start sets it back to 0.
    psPlayer->fFaceMorphTime = 0.7f;
    // Returns the morph index, 2 * 13 + 0 = 26, which is also stored in the player.
    EXPECT_EQ(StartPlayerFaceMorph(Engine(), 3, 0, 2.5f), 26);
    EXPECT_EQ(psPlayer->iFaceMorphActive, 1);
    EXPECT_EQ(psPlayer->iFaceMorphKind, 0);
    EXPECT_EQ(psPlayer->iFaceMorphIndex, 26);
    EXPECT_EQ(psPlayer->fFaceMorphDuration, 2.5f);
    EXPECT_EQ(psPlayer->fFaceMorphTime, 0.0f);
    EXPECT_EQ(StartPlayerFaceMorph(Engine(), 15, 0, 1.0f), -1);

    const RegistryBlocks asMorphs = MorphBlocks();
    // One fewer than the 54 paths asked for, because of the missing blink.
    EXPECT_EQ(asMorphs.size(), 2u * 53u);
    engineUnLoadAllAnimations(Engine());
    EXPECT_EQ(StillLive(asMorphs), 0);
    for (int i = 1800; i < 2000; ++i)
        ASSERT_EQ(Engine()->AnimationList[i], nullptr) << i;
}

}  // namespace
