// The generated characters: one skeleton of 25 nodes that every player model, animation and
// bone-size type shares, the base pose every animation starts from, and the skinned element
// models, bat, face morphs and textures built over it. Model space is in engine units, y up,
// the figure facing -x with his left side towards +z, left and right partners mirror images
// in z. Needs the engine started by DgEngineStartCharacters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "tools/datagen/propmodel.h"

struct RpHAnimHierarchy;

// ---------------------------------------------------------------------------------------
// The rig (charrig.cpp)
// ---------------------------------------------------------------------------------------
constexpr int kDgCharNodes = 25;
// In 26-node animation files the bat is file node 12, a child of node 10 (the left hand).
constexpr int kDgBatFileNode = 12;

// Node roles: the root (a mover, never skin-weighted), pelvis, spine, chest, neck, head, the
// left arm (clavicle, upper arm, forearm, hand, knuckles), the right arm, the left leg (thigh,
// calf, foot, toe) and the right leg.
enum E_DgCharNode : int {
  DGNODE_ROOT = 0, DGNODE_PELVIS, DGNODE_SPINE1, DGNODE_SPINE2, DGNODE_CHEST, DGNODE_NECK, DGNODE_HEAD,
  DGNODE_LCLAVICLE, DGNODE_LUPPERARM, DGNODE_LFOREARM, DGNODE_LHAND, DGNODE_LHANDEND,
  DGNODE_RCLAVICLE, DGNODE_RUPPERARM, DGNODE_RFOREARM, DGNODE_RHAND, DGNODE_RHANDEND,
  DGNODE_LTHIGH, DGNODE_LCALF, DGNODE_LFOOT, DGNODE_LTOE,
  DGNODE_RTHIGH, DGNODE_RCALF, DGNODE_RFOOT, DGNODE_RTOE,
};

// Each node's parent (-1 for the root) and its hierarchy flags (push 2, pop 1).
extern const int kDgCharParent[kDgCharNodes];
extern const RwUInt32 kDgCharNodeFlags[kDgCharNodes];
// The node names of the bone-size file.
extern const char* const kDgCharNodeNames[kDgCharNodes];

// The bind pose: the world matrices of the base pose at time 0 as the game poses it (the cache's
// decoded values, the root's turn, an identity model frame, unit bone sizes), their inverses,
// and the node positions in metres as designed (before the engine's grid).
struct DgCharRig {
  RwMatrix amWorld[kDgCharNodes];
  RwMatrix amInverse[kDgCharNodes];
  RwV3d avDesignMetres[kDgCharNodes];
};

// The rig, computed on first use (the engine started) and kept; NULL after a line on stderr.
const DgCharRig* DgCharGetRig(void);
// A hierarchy of the 25 nodes (ids 0 to 24) with no animation; NULL after a line on stderr.
RpHAnimHierarchy* DgCharMakeHierarchy(void);
// The bytes of MCapCric/players/figure_pose.anm.
std::vector<uint8_t> DgCharFigurePoseFile(void);
// A bind-pose point in metres of model space, turned into engine units.
RwV3d DgCharMetres(float x, float y, float z);

// ---------------------------------------------------------------------------------------
// Skinned meshes (charmodels.cpp)
// ---------------------------------------------------------------------------------------
// A mesh in the bind pose's model space with, per vertex, two bones and the first one's
// weight (the second takes the rest; the same bone twice for a weight of 1).
struct DgCharMesh {
  DgPropMesh sMesh;
  std::vector<uint8_t> auBone0;
  std::vector<uint8_t> auBone1;
  std::vector<float> afWeight0;

  uint16_t Vertex(RwV3d vPosition, RwV3d vNormal, float fU, float fV, int iBone0, int iBone1, float fWeight0);
};

// The clump of the skinned mesh (25 bones, the rig's inverse matrices), with the rig's
// hierarchy on its frame when bHierarchy; textures by name from the dictionary. NULL after a
// line on stderr.
RpClump* DgCharMakeClump(const DgCharMesh& sMesh, RwTexDictionary* pDictionary, bool bHierarchy,
                         const std::vector<std::vector<RwV3d>>& asTargets = {});

// A new players' dictionary (every name a model binds); the caller destroys it.
RwTexDictionary* DgCharPlayerDictionary(void);
// The pictures of combined_pc.txd in their order.
std::vector<DgNamedPicture> DgCharPlayerPictures(void);

// The head of face code ("1a" ... "4f") at level 0, in the bind pose's model space; its
// vertex order is the order of the face morphs' targets.
DgCharMesh DgCharHeadMesh(const char* pszCode);
// The shout and eyelid targets of a head (3 each, the first equal to the head itself).
std::vector<std::vector<RwV3d>> DgCharFaceTargets(const DgCharMesh& sHead, int bBlink);

// The 25 player faces in morph order ("1a" ... "3g").
extern const char* const kDgCharPlayerFaces[25];

// A team colour (alpha in the top byte, red in the low byte) as red, green, blue.
struct DgCharColour {
  int r, g, b;
};
DgCharColour DgCharTeamColour(uint32_t uColour);
// Kit texture iKit (1 to 6) in the main and trim colours; iStyle 0 coloured clothing, 1
// whites, 2 sweater, 3 practice.
DgPicture DgCharKitPicture(int iKit, DgCharColour cMain, DgCharColour cTrim, int iStyle);
// The outline font the numbers are drawn with (set before the generators run).
void DgCharSetNumberFont(const char* pszFontFile);
// The shirt number picture: dark digits (for whites) or light ones with a dark edge.
DgPicture DgCharNumberPicture(int iNumber, bool bDark);

// Generators; each 1 on success, 0 after printing the reason.
int DgGenerateCharacterRig(const char* pszOutDir);      // MCapCric/players/figure_pose.anm
int DgGenerateCharacterModels(const char* pszOutDir);   // Players/Models/*.dff
int DgGenerateFaceMorphs(const char* pszOutDir);        // Players/Models/FaceMorph/*.DFF
int DgGenerateBatModel(const char* pszOutDir);          // Players/Models/Batsman_Bat.dff
int DgGeneratePlayerTextures(const char* pszOutDir);    // Players/Textures/combined_pc.txd, combined2_pc.txd
int DgGenerateKits(const char* pszOutDir);              // Kits/{Colored,White,Sweater}/.../team_pc.txd, Practice
int DgGenerateKitNumbers(const char* pszOutDir);        // Kits/Numbers, Kits/NumbersT
int DgGenerateBatImages(const char* pszOutDir);         // Bats/bat01.tga ... bat34.tga
int DgGenerateBoneSizes(const char* pszOutDir);         // Players/Models/bones.txt

// The engine for the characters: as DgEngineStart, with the animation toolkit, the skeleton
// and skin plugins attached.
int DgEngineStartCharacters(void);
