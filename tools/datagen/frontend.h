// The front end's generated data: its fonts, pictures, models, texts and layout files, each
// written under <outdir> at its path in the data pack ("Frontend/..."). Each generator
// answers 1, or 0 after printing the reason on stderr; the same inputs always give the same
// bytes. The fonts and pictures set their text in the build's DejaVu faces (the plain sans
// and its bold), whose files the caller names.
#pragma once

// Frontend/FONTS: fontbod, fonttil, fontflg, fontmnu, font5 and font6 (fefonts.cpp).
int DgGenerateFrontEndFonts(const char* pszOutDir, const char* pszSansFile, const char* pszBoldFile);
// Frontend/TEXTURES: the loading and legal pictures, the screens' tiles, the pad's buttons,
// the cursor, the controller icons, the match conditions and every team's badges and logos
// (fepictures.cpp). A share of them (iShare of iShares: every iShares-th picture from the
// iShare-th) writes the very files the whole run writes, the others left out.
int DgGenerateFrontEndPictures(const char* pszOutDir, const char* pszSansFile, const char* pszBoldFile, int iShare = 0,
                               int iShares = 1);
// The match conditions' pictures and every team's badges and logos alone, into another
// folder of the pack ("Overlays/Textures/", for the in-game overlay).
int DgGenerateSharedPictures(const char* pszOutDir, const char* pszFolder, const char* pszSansFile,
                             const char* pszBoldFile);
// Frontend/MODELS: the bat of the 3D buttons and the small stadium (femodels.cpp); needs
// the started engine.
int DgGenerateFrontEndModels(const char* pszOutDir);
// Frontend/soundids.txt, the sound table's ids and paths (fetexts.cpp).
int DgGenerateFrontEndTexts(const char* pszOutDir);
// Frontend/rfe: the layout files of the front end's screen sets (felayout.cpp).
int DgGenerateLayouts(const char* pszOutDir);
