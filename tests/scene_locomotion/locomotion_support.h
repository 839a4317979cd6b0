// The path group every locomotion test uses. The first group ever given to PathInit stays
// the default for paths given none, so it must outlive every test of the process.
#pragma once

#include "lib/scene/scene.h"

inline S_PathGroup* TestPathGroup(float fWidth, float fLength)
{
    static S_PathGroup s_sGroup;
    PathGroupInit(&s_sGroup, fWidth, fLength);
    return &s_sGroup;
}
