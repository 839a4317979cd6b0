// The player viewer: the roster screens' preview of the edited player in player slot 2 of
// the scene (game object 258), lit by its own five lights and posed by the viewer's three
// animations, with a camera on the whole body or close on the head; and the appearance
// mapping (faces, skin, hair, facial hair, build) that also dresses the players of a match.
#include <cstring>

#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/bones/bones.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/light/light.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/scene/swap/swap.h"
#include "lib/scene/team/team.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kViewerSlot = kViewerGoid & 0xFF;

// Animations of the viewer (LoadViewerAnimations) and how the two views play them.
constexpr int kWholeBodyAnim = 3;
constexpr int kWholeBodyFlags = 8194;
constexpr float kWholeBodyBlend = 0.05f;
constexpr int kHeadAnim = 9;
constexpr int kHeadFlags = 8196;
constexpr float kPoseStep = 0.001f;
constexpr RwV3d kPoseStart = {0.0f, 0.0f, 0.2f};
constexpr int kHeadBone = 6;

// The camera: where it starts, its zoom, and the default preset it is placed from.
constexpr float kCameraStartForward = -0.4f;
constexpr float kCameraZoom = 480.0f;
constexpr RwV3d kDefaultPosition = {-0.392f, 0.113f, 0.284972f};
constexpr RwV3d kDefaultDirection = {0.999985f, 0.0f, 0.005585f};

// Lights: the ambient one, then four directional ones turned by these angles.
constexpr float kLightAngleX = 85.0f;
constexpr float kLightAngleY = 30.0f;
constexpr float kAmbient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
constexpr float kKeyLight[4] = {0.95f, 0.95f, 1.0f, 1.0f};
constexpr float kFillLight[4] = {0.25f, 0.25f, 0.3f, 1.0f};

// The team of the preview's kit and its kind (coloured clothing).
constexpr int kKitTeam = 0;
constexpr int kKitKind = 3;

// The radius of the preview player's bounding sphere (the team's per-player value the
// caller sets).
constexpr float kViewerSphereRadius = 0.01f;

// Game objects switched off in the preview: the batsmen, the fielders, the keeper, the
// umpires.
constexpr int kHiddenGoids[] = {0, 1, 515, 516, 517, 518, 519, 520, 521, 522, 523, 780, 1037, 1038};

// Model parts: the head is the face + 5, the preview's hair the hair model + 30.
constexpr int kHeadPartBase = 5;
constexpr int kHairPartBase = 30;
// Hats of a match.
constexpr int kBatsmanHat = 32;
constexpr int kFieldingCap = 31;
constexpr int kFieldingHat = 43;
constexpr int kBowlerCap = 34;  // a bowler of hair model 1 or 2 (short hair under a cap)

constexpr int kGoidStriker = 0;
constexpr int kGoidNonStriker = 1;
constexpr int kGoidBowler = 258;
constexpr int kGoidKeeper = 780;

constexpr uint32_t kFieldingHatBit = 1u << 18;  // of the special-skills word

const char* const kapszFaces[kViewerFaces] = {
    "face1a", "face1b", "face1c", "face1d", "face1e", "face1f", "face1g", "face1h", "face1i",
    "face1j", "face1k", "face2a", "face2b", "face2c", "face2d", "face2e", "face2f", "face2g",
    "face3a", "face3b", "face3c", "face3d", "face3e", "face3f", "face3g"};
const char* const kapszArms[kViewerMaxSkinTone + 1] = {"arm1", "arm2", "arm3"};
const char* const kapszHair[kViewerMaxHairColour + 1] = {"hair1", "hair2", "hair3", "hair4", "hair5",
                                                         "hair6", "hair7", "hair8", "hair9"};
const char* const kapszFacialHair[kViewerMaxFacialHair + 1] = {"dual_dummy", "face5a", "face5b",
                                                               "face5c",     "face5d", "face5e"};
constexpr const char* kTurban = "turban";
constexpr int kTurbanModel = 8;
constexpr int kOwnHairModel = 11;  // keeps "hair5" in a match
constexpr int kHair5 = 4;          // the colour whose texture is "hair5"

// The dressing of one slot: its parts' appearance from a record, on the hat or hair part
// already set.
struct S_Look {
    int iFace;
    int iHairModel;
    int iHairColour;
    int iFacialHair;
    int iBodyType;
};

S_Look LookOf(const CRICKETPLAYER* pPlayer)
{
    S_Look s;
    s.iFace = pPlayer->m_ucFace;
    s.iHairModel = pPlayer->m_ucHairStyle;
    s.iHairColour = pPlayer->m_ucHairColour & 0x0F;
    s.iFacialHair = pPlayer->m_ucFacialHair;
    s.iBodyType = pPlayer->m_ucBody & 0x0F;
    return s;
}

// A value of a record coming from a file: outside its table it dresses as value 0.
int InTable(int iValue, int iMax)
{
    return iValue >= 0 && iValue <= iMax ? iValue : 0;
}

// Slot's head and hair parts as the second step of every dressing: {-1, face + 5, -1}, the
// face on head and body, the hair texture, the arm of the face's tone, the facial hair and
// the build.
void DressLook(S_GameEngine* psEngine, int iSlot, const S_Look& sLook, const char* pszHair)
{
    const int iFace = InTable(sLook.iFace, kViewerFaces - 1);
    const int aiHead[kPlayerElementSlots] = {-1, iFace + kHeadPartBase, -1};
    engineSetPlayerParts(psEngine, iSlot, kPlayerElementSlots, aiHead);
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
    RwTexDictionary* pParts = psEngine->pPlayersDictionary;
    const char* pszFace = PlayerViewerFaceName(iFace);
    engineSwapPlayerFace(psEngine, iSlot, psPlayer->aPartIds[1], pszFace, pParts);
    engineSwapPlayerFace(psEngine, iSlot, psPlayer->aPartIds[0], pszFace, pParts);
    engineSwapPlayerHair(psEngine, iSlot, psPlayer->aPartIds[2], pszHair, pParts);
    engineSwapPlayerArm(psEngine, iSlot, psPlayer->aPartIds[0], PlayerViewerArmName(PlayerViewerFaceSkinTone(iFace)),
                        pParts);
    const char* pszFacialHair = PlayerViewerFacialHairName(sLook.iFacialHair);
    engineSwapPlayerDualFacePMID(psEngine, iSlot, psPlayer->aPartIds[1], pszFacialHair, pParts);
    engineSwapPlayerDualFace(psEngine, iSlot, pszFacialHair, pParts);
    if (const BoneSizePair* paSizes = BoneSizesGetType(sLook.iBodyType))
        memcpy(psPlayer->aBoneSizes, paSizes, sizeof(psPlayer->aBoneSizes));
}

void SetHatPart(S_GameEngine* psEngine, int iSlot, int iPart)
{
    const int aiHat[kPlayerElementSlots] = {-1, -1, iPart};
    engineSetPlayerParts(psEngine, iSlot, kPlayerElementSlots, aiHat);
}

int32_t ViewerLODCallBack(RpTeam* pTeam, uint32_t uSlot, void* pData)
{
    (void)pTeam;
    (void)uSlot;
    (void)pData;
    return 0;
}

// The preview's camera always frames its one player: in the head view his bounding sphere
// (round his hips) lies below the view, where the team's own test would cull him whole.
int32_t ViewerCullCallBack(RpTeam* pTeam, uint32_t uSlot, RwCamera* pCamera, const RwSphere* pSphere, void* pData)
{
    (void)pTeam;
    (void)uSlot;
    (void)pCamera;
    (void)pSphere;
    (void)pData;
    return 2;
}

void PlaceCamera(S_GameEngine* psEngine, const RwV3d& vPosition, const RwV3d& vDirection)
{
    engineCameraSetPosition(psEngine, &vPosition);
    engineCameraSetDirection(psEngine, &vDirection);
}

// The pose of a view: a fresh controller on slot 2 with the view's animation, stepped once.
void Pose(S_GameEngine* psEngine, int iView)
{
    engineResetAnimationControl(psEngine, kViewerSlot);
    psEngine->EnginePlayers[kViewerSlot].bKeepRootLength = 1;
    if (iView == kPlayerViewWholeBody)
        engineQueueAnimationBlend(psEngine, kViewerSlot, kWholeBodyAnim, kWholeBodyFlags, 0.0f, &kPoseStart,
                                  kWholeBodyBlend);
    else
        engineQueueAnimation(psEngine, kViewerSlot, kHeadAnim, kHeadFlags, 0.0f, &kPoseStart);
    engineUpdateAnimationControlAC(psEngine, kViewerSlot, kPoseStep);
}

// Whether the scene holds a preview to work on.
S_GameEngine* ViewerScene(void)
{
    S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL && psEngine->TeamObject != NULL ? psEngine : NULL;
}

}  // namespace

const char* PlayerViewerFaceName(int iFace)
{
    return kapszFaces[InTable(iFace, kViewerFaces - 1)];
}

int PlayerViewerFaceSkinTone(int iFace)
{
    iFace = InTable(iFace, kViewerFaces - 1);
    return iFace <= 10 ? 0 : (iFace <= 17 ? 1 : 2);
}

const char* PlayerViewerArmName(int iTone)
{
    return kapszArms[InTable(iTone, kViewerMaxSkinTone)];
}

const char* PlayerViewerHairName(int iColour)
{
    return kapszHair[InTable(iColour, kViewerMaxHairColour)];
}

const char* PlayerViewerFacialHairName(int iFacialHair)
{
    return kapszFacialHair[InTable(iFacialHair, kViewerMaxFacialHair)];
}

void PlayerViewerLoadScene(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL) {
        LogPrintf("Error : (PlayerViewerLoadScene) : no scene!\n");
        return;
    }
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();

    // Lights left in the slots would be lost with their frames when overwritten.
    engineDestroyAllLights(psEngine);
    psEngine->LightSlots[0] =
        engineCreateAmbientLight(psEngine->World, kAmbient[0], kAmbient[1], kAmbient[2], kAmbient[3]);
    for (int i = 0; i < 4; ++i) {
        const float* pf = i == 0 ? kKeyLight : kFillLight;
        psEngine->LightSlots[1 + i] =
            engineCreateDirectionalLight(psEngine->World, pf[0], pf[1], pf[2], pf[3], kLightAngleX, kLightAngleY);
    }

    LoadViewerAnimations(psEngine);
    char* pszKit = GetTeamKitPath(kKitTeam, kKitKind);
    char* pszKitB = GetTeamKitPath(kKitTeam, kKitKind);
    LoadTeamUniforms(psEngine, pszKit, pszKitB);
    // A team left by an earlier scene would be lost.
    if (psEngine->TeamObject != NULL)
        engineDestroyTeam(psEngine);
    if (engineCreateTeam(psEngine) == NULL)
        LogPrintf("Error : (PlayerViewerLoadScene) : no player team!\n");
    RwFree(pszKit);
    RwFree(pszKitB);
    RwTexDictionarySetCurrent(pPrevious);

    if (psEngine->TeamObject != NULL) {
        RpTeamSetLODCallBack(psEngine->TeamObject, ViewerLODCallBack, NULL);
        RpTeamSetCullCallBack(psEngine->TeamObject, ViewerCullCallBack, NULL);
    }

    if (RwCamera* pCamera = psEngine->MainCamera) {
        if (RwFrame* pFrame = RwCameraGetFrame(pCamera)) {
            RwFrameSetIdentity(pFrame);
            engineCameraMoveForward(pCamera, kCameraStartForward);
            engineCameraSetZoom(psEngine, kCameraZoom);
            RwFrameOrthoNormalize(pFrame);
        }
    }

    if (psEngine->TeamObject != NULL) {
        for (int iGoid : kHiddenGoids)
            engineSetPlayerActive(psEngine, iGoid, 0);
        engineSetPlayerActive(psEngine, kViewerGoid, 1);
        // The figure wears the team's kit, as a match's players do once they are loaded.
        if (psEngine->apKitDictionaries[0] != NULL)
            EngineSwapPlayerUniformCricket(psEngine, kViewerSlot, psEngine->EnginePlayers[kViewerSlot].aPartIds[0],
                                           psEngine->apKitDictionaries[0]);
        RpTeamPlayer* pPlayer = RpTeamGetPlayer(psEngine->TeamObject, kViewerSlot);
        RpTeamPlayerGetBoundingSphere(pPlayer)->radius = kViewerSphereRadius;
        // No ball to follow.
        psEngine->EnginePlayers[kViewerSlot].bLookAtBall = 0;
        PlayerViewerSetCameraView(kPlayerViewWholeBody);
    } else {
        PlaceCamera(psEngine, kDefaultPosition, kDefaultDirection);
    }
    LogPrintf("(PlayerEditorLoadSounds Will Begin) : 0001\n");
}

void PlayerViewerRelease(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    engineDestroyAnimationControl(psEngine, kViewerSlot);
    engineDestroyTeam(psEngine);
    engineUnLoadAllAnimations(psEngine);
    engineDestroyAllLights(psEngine);
}

RwV3d* PlayerViewerGetModel(void)
{
    S_GameEngine* psEngine = ViewerScene();
    return psEngine != NULL ? engineGetPlayerPosition(psEngine, kViewerSlot) : NULL;
}

void PlayerViewerSetCameraView(int iView)
{
    S_GameEngine* psEngine = ViewerScene();
    if (psEngine == NULL || (iView != kPlayerViewWholeBody && iView != kPlayerViewHead))
        return;
    if (iView == kPlayerViewWholeBody) {
        Pose(psEngine, iView);
        PlaceCamera(psEngine, kDefaultPosition, kDefaultDirection);
        return;
    }
    RwV3d vHead;
    engineGetPlayerBonePosition(&vHead, psEngine, kViewerSlot, kHeadBone);
    const RwV3d vTarget = {vHead.x + 0.1f, vHead.y, vHead.z};
    RwV3d vDirection = {vTarget.x - kDefaultPosition.x, vTarget.y - kDefaultPosition.y,
                        vTarget.z - kDefaultPosition.z};
    if (RwV3dLength(&vDirection) > 0.0f)
        RwV3dNormalize(&vDirection, &vDirection);
    else
        vDirection = kDefaultDirection;
    const RwV3d vPosition = {(kDefaultPosition.x + vTarget.x) * 0.5f, (kDefaultPosition.y + vTarget.y) * 0.5f + 0.01f,
                             (kDefaultPosition.z + vTarget.z) * 0.5f + 0.03f};
    PlaceCamera(psEngine, vPosition, vDirection);
    Pose(psEngine, iView);
}

void PlayerViewerSyncModel(void)
{
    S_GameEngine* psEngine = ViewerScene();
    if (psEngine == NULL)
        return;
    const S_Look sLook = LookOf(PlayerEditorGetPlayer());
    const int iHairModel = InTable(sLook.iHairModel, kViewerMaxHairModel);
    SetHatPart(psEngine, kViewerSlot, iHairModel + kHairPartBase);
    DressLook(psEngine, kViewerSlot, sLook,
              iHairModel == kTurbanModel ? kTurban : PlayerViewerHairName(sLook.iHairColour));
}

// ---------------------------------------------------------------------------------------
// The setters

void PlayerViewerSetSkinType(int iTone)
{
    if (iTone < 0 || iTone > kViewerMaxSkinTone) {
        LogPrintf("(PlayerViewerSetSkinType) : Invalid Skin Tone : %d\n", iTone);
        iTone = 0;
    }
    CRICKETPLAYER* pPlayer = PlayerEditorGetPlayer();
    pPlayer->m_ucBody = static_cast<uint8_t>((pPlayer->m_ucBody & 0x0F) | (iTone << 4));
    PlayerViewerSetCameraView(kPlayerViewWholeBody);
    PlayerViewerSyncModel();
}

void PlayerViewerSetFaceModel(int iFace)
{
    if (iFace < 0 || iFace > kViewerFaces - 1) {
        LogPrintf("(PlayerViewerSetFaceModel) : Invalid Face Model : %d\n", iFace);
        iFace = 0;
    }
    PlayerViewerSetSkinType(PlayerViewerFaceSkinTone(iFace));
    PlayerEditorGetPlayer()->m_ucFace = static_cast<uint8_t>(iFace);
    PlayerViewerSetCameraView(kPlayerViewHead);
    PlayerViewerSyncModel();
}

void PlayerViewerSetHairModel(int iModel)
{
    if (iModel < 0 || iModel > kViewerMaxHairModel) {
        LogPrintf("(PlayerViewerSetHairModel) : Invalid Hair Model : %d\n", iModel);
        iModel = 0;
    }
    PlayerEditorGetPlayer()->m_ucHairStyle = static_cast<uint8_t>(iModel);
    PlayerViewerSetCameraView(kPlayerViewHead);
    PlayerViewerSyncModel();
}

void PlayerViewerSetHairTexture(int iColour)
{
    if (iColour < 0 || iColour > kViewerMaxHairColour) {
        LogPrintf("(PlayerViewerSetHairTexture) : Invalid Hair Texture : %d\n", iColour);
        iColour = 0;
    }
    CRICKETPLAYER* pPlayer = PlayerEditorGetPlayer();
    pPlayer->m_ucHairColour = static_cast<uint8_t>((pPlayer->m_ucHairColour & 0xF0) | iColour);
    PlayerViewerSetCameraView(kPlayerViewHead);
    PlayerViewerSyncModel();
}

void PlayerViewerSetFacialHair(int iFacialHair)
{
    if (iFacialHair < 0 || iFacialHair > kViewerMaxFacialHair) {
        LogPrintf("(PlayerViewerSetFacialHair) : Invalid Facial Hair : %d\n", iFacialHair);
        iFacialHair = 0;
    }
    PlayerEditorGetPlayer()->m_ucFacialHair = static_cast<uint8_t>(iFacialHair);
    PlayerViewerSetCameraView(kPlayerViewHead);
    PlayerViewerSyncModel();
}

void PlayerViewerSetBodyType(int iBodyType)
{
    if (iBodyType < 0 || iBodyType > kViewerMaxBodyType) {
        LogPrintf("(PlayerViewerSetBodyType) : Invalid Body Type : %d\n", iBodyType);
        iBodyType = 0;
    }
    CRICKETPLAYER* pPlayer = PlayerEditorGetPlayer();
    pPlayer->m_ucBody = static_cast<uint8_t>((pPlayer->m_ucBody & 0xF0) | iBodyType);
    PlayerViewerSetCameraView(kPlayerViewWholeBody);
    PlayerViewerSyncModel();
}

// ---------------------------------------------------------------------------------------
// A match's players

void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid)
{
    S_GameEngine* psEngine = theGameEngine();
    if (pPlayer == NULL || psEngine == NULL || psEngine->TeamObject == NULL)
        return;
    const int iSlot = iGoid % 256;
    if (iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return;
    const S_Look sLook = LookOf(pPlayer);
    const int iHairModel = InTable(sLook.iHairModel, kViewerMaxHairModel);
    const bool bFieldingHat = (pPlayer->m_uSpecial & kFieldingHatBit) != 0;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const bool bHomeBats = pMatch != NULL && MatchIsHomeTeamBatting(pMatch) != 0;
    RwTexDictionary* pHomeKit = psEngine->apKitDictionaries[0];
    RwTexDictionary* pAwayKit = psEngine->apKitDictionaries[1];
    RwTexDictionary* pBattingKit = bHomeBats ? pHomeKit : pAwayKit;
    RwTexDictionary* pFieldingKit = bHomeBats ? pAwayKit : pHomeKit;

    int iHat;
    const char* pszWho;
    switch (iGoid) {
    case kGoidStriker:
    case kGoidNonStriker:
        iHat = kBatsmanHat;
        pszWho = "Batsman";
        break;
    case kGoidBowler:
        iHat = (iHairModel == 1 || iHairModel == 2) ? kBowlerCap : iHairModel + kHairPartBase;
        pszWho = "Bowler";
        break;
    case kGoidKeeper:
        iHat = kFieldingCap;
        pszWho = "Keeper";
        break;
    default:
        iHat = bFieldingHat ? kFieldingHat : kFieldingCap;
        pszWho = "Fielder";
        break;
    }
    if (bFieldingHat)
        LogPrintf("(PlayerSyncModelToData) : %s is wearing a fielding hat!!!!\n", pszWho);

    SetHatPart(psEngine, iSlot, iHat);
    // The headwear in the side's kit: the batting side's for a batsman, the fielding side's
    // for the keeper (slot 12) and the fielders; the bowler's hair or cap keeps its own.
    const int iHatPart = psEngine->EnginePlayers[iSlot].aPartIds[2];
    if (iGoid == kGoidStriker || iGoid == kGoidNonStriker) {
        if (pBattingKit != NULL)
            EngineSwapPlayerUniformCricket(psEngine, iSlot, iHatPart, pBattingKit);
    } else if (iGoid != kGoidBowler && pFieldingKit != NULL) {
        EngineSwapPlayerUniformCricket(psEngine, iSlot, iHatPart, pFieldingKit);
    }

    const char* pszHair;
    if (iHairModel == kTurbanModel)
        pszHair = kTurban;
    else if (iHairModel == kOwnHairModel)
        pszHair = PlayerViewerHairName(kHair5);
    else if (InTable(sLook.iHairColour, kViewerMaxHairColour) == kHair5)
        pszHair = PlayerViewerHairName(0);
    else
        pszHair = PlayerViewerHairName(sLook.iHairColour);
    DressLook(psEngine, iSlot, sLook, pszHair);

    if (iGoid == kGoidStriker || iGoid == kGoidNonStriker)
        SetBatsmanBatTexture(psEngine, iGoid, pPlayer->m_ucBat);
}
