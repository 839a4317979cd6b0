// Not built yet: skinning players on the graphics card. Its shader programs do not exist, so
// no device gets a bone limit above 0 and every skinned player takes the processor's path;
// these are never reached until the programs exist.

#include "engine/plugin/team/team_local.h"

RW_PENDING const RwUInt32* TeamSkinShaderProgram(RwUInt32 uShader) {
  RW_PENDING_LOG_ONCE("TeamSkinShaderProgram");
  return nullptr;
}

RW_PENDING RwBool TeamSkinVertexShaderDraw(RpAtomic* pAtomic, void (*pfnRender)(RwResEntry*, void*, RwUInt8, RwUInt32)) {
  RW_PENDING_LOG_ONCE("TeamSkinVertexShaderDraw");
  return FALSE;
}

RW_PENDING void TeamSkinMaterialConstants(const RpMaterial* pMaterial) {
  RW_PENDING_LOG_ONCE("TeamSkinMaterialConstants");
}
