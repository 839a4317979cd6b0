// Movie textures: MPEG movies played full screen or into textures. Not built yet: only the
// calls the match makes exist (movie_pending.cpp).
#pragma once

struct S_MpegTexture;

// Releases a movie texture: its graph, its rasters and the object.
void MpegTextureDestroy(S_MpegTexture* psMovie);
// The owners' per-frame step of a movie playing into a texture: 0, or -1 for NULL.
int MpegTextureUpdate(S_MpegTexture* psMovie);
