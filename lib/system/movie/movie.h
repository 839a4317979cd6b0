// Movie textures: MPEG movies played full screen or into textures. Not built yet: only the
// release the match unload makes exists (movie_pending.cpp).
#pragma once

struct S_MpegTexture;

// Releases a movie texture: its graph, its rasters and the object.
void MpegTextureDestroy(S_MpegTexture* psMovie);
