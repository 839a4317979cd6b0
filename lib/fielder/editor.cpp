// The field editor of the pause menu: the grid of 90 spots the custom fields' fielders stand
// on, the move commands with the fielding restrictions, the block's setting files for the
// overlay's preview, and the custom fields in the profile and in play.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/maths/maths.h"
#include "lib/system/pack/pack.h"
#include "lib/system/storage/storage.h"
#include "lib/system/textfile/textfile.h"

// Holds a fixed list of spots, each with the number of the fielder on it, and turns direction keys
// into moves between them. A custom field has three copies: the grid being edited, the slot's spot
// numbers in this array, and the profile's bytes. FieldEditorInit fills the array from the
// profile, FieldEditorApplySetting puts a slot on the grid, FieldEditorSetActive(0, ...) writes an
// edited grid back, and FieldEditorSaveCustom copies the array to the profile, so an edit lasts
// only when these run in that order. The preview and FieldSettingCustomFielder read the same
// array.
uint8_t g_aCustomFieldSpots[kFieldCustomSlots][kFieldCustomFielders];

namespace {

S_FieldEditor s_sEditor;

// The block's 15 setting files, the files read since the last init, and the block they are of.
S_FieldSetting g_aLoadedFieldSettings[kFieldEditorFiles];
uint8_t s_ucFilesRead;
// Matches no block, so the first FieldEditorInit always reads the files.
int16_t g_iEditorLoadedBlock = -1;
// Not cleared between files: a file with fewer records keeps the previous file's later ones.
S_FieldSetting s_sReadBuffer;
// The block whose custom fields g_aCustomFieldSpots holds, so that a save writes them back
// where they came from.
int s_iCustomBlock = -1;

// Turns grid units into scene units: the outer ring's radius of 750 becomes 7.1.
constexpr float kGridToScene = 0.009466667f;
constexpr float kOneSeventh = 0.14285715f;
constexpr float kDotScale = 1.95f;
constexpr int kEditorScreen = 22;
constexpr int kEditorWindow = 104;
constexpr int kPositionText = 11;
constexpr int kPlayerText = 12;
constexpr uint32_t kDotWhite = 0xFFFFFFFFu;
constexpr int kHighlightColour = 3;
// Spot numbers, so they hold only for the present order of FieldEditorBuildGrid. This field keeps
// every limit of FieldEditorCheckRestrictions: two men on the outer ring (17 and 75), four on the
// leg side (50, 52, 66 and 75) and two of those behind square (50 and 52).
const uint8_t kaucDefaultField[kFieldCustomFielders] = {26, 17, 52, 32, 75, 2, 50, 66, 14};

// Indexed by a spot's iLabel, and the order carries meaning beyond the text: 0 to 11 are the outer
// ring, 12 to 22 the spots inside it, 23 to 28 the close fielders, 29 and up the slips and
// gullies. IsOutfield and FieldSettingCustomFielder test these ranges, so a new name belongs at
// the end or those tests must change too.
const char* const kapszLabelNames[] = {
    "STRAIGHT",       "LONG OFF",         "DEEP EXTRA COVER", "DEEP POINT",     "WIDE THIRD MAN",
    "THIRD MAN",      "LONG STOP",        "FINE LEG",         "LONG LEG",       "DEEP SQUARE LEG",
    "DEEP MID WICKET", "LONG ON",         "MID-OFF",          "EXTRA COVER",    "COVER POINT",
    "BACKWARD POINT", "SHORT THIRD STOP", "SHORT STOP",       "SHORT FINE LEG", "BACKWARD SQUARE LEG",
    "SQUARE LEG",     "MID WICKET",       "MID-ON",           "SILLY POINT",    "SHORT LEG",
    "SHORT EXTRA COVER", "SILLY MID-OFF", "SILLY MID-ON",     "SHORT MID-WICKET", "GULLY",
    "SLIP",           "SLIP",             "SLIP",             "GULLY",          "GULLY",
    "SLIP",           "SLIP"};
constexpr int kLabelNames = static_cast<int>(sizeof(kapszLabelNames) / sizeof(kapszLabelNames[0]));

// The outer ring's label of each of the 32 directions; the inner spots take it + 11.
int DirectionLabel(int i)
{
    static const int8_t kacLabels[32] = {0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5,
                                         6, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11};
    return i >= 0 && i < 32 ? kacLabels[i] : 0;
}

// Goes by label, not distance: the spots at radius 525 carry an inner label and so count as inside
// the circle.
bool IsOutfield(const S_FieldGridSpot& r) { return r.iLabel < 12; }
bool IsLegSide(const S_FieldGridSpot& r) { return r.rWorldX < 0.0f; }
// The margin of 1.0 leaves men nearly level with the wicket uncounted. The spot at (-35, 90) has a
// Z of 0.85 and is merely on the leg side; the one at (-120, 195) has 1.85 and counts as behind
// square.
bool IsBehindSquareLeg(const S_FieldGridSpot& r) { return IsLegSide(r) && r.rWorldZ > 1.0f; }

// The spot the fielder stands on, -1 when none.
int SpotOfFielder(int n)
{
    for (int j = 0; j < s_sEditor.ucSpotCount; ++j)
        if (s_sEditor.aSpots[j].iFielder == n)
            return j;
    return -1;
}

FeButton* FielderDot(int n)
{
    // Looks the editor's screen up by its number, whereas EditorWindow searches whichever screen
    // is current.
    FeRoot* psRoot = FeGetRoot();
    return IgFindScreenButton(FeFindScreen(psRoot->mpScreenList, kEditorScreen), kEditorWindow, n);
}

FeWindow* EditorWindow(void)
{
    return IgFindWindow(FeGetRoot()->mpCurrentScreen, kEditorWindow);
}

void DotHighlight(int n, bool bOn)
{
    FeButton* psDot = FielderDot(n);
    if (bOn)
        IgGraphSetColour(psDot, kHighlightColour);
    else
        IgGraphSetColourWord(psDot, kDotWhite);
}

// A field the grid can hold: nine spots of the grid, no two the same.
bool FieldIsUsable(const uint8_t* pucSpots)
{
    for (int n = 0; n < kFieldCustomFielders; ++n) {
        // The bytes are used as indices into the grid, so the range is tested before the
        // comparison with the earlier ones.
        if (pucSpots[n] >= kFieldGridUsed)
            return false;
        for (int m = 0; m < n; ++m)
            if (pucSpots[m] == pucSpots[n])
                return false;
    }
    return true;
}

int CurrentCustomBlock(void)
{
    return FieldSettingBlockForCurrentBowler();
}

}  // namespace

S_FieldEditor* FieldEditorGet(void)
{
    return &s_sEditor;
}

// ---------------------------------------------------------------------------------------
// The grid

void FieldEditorAddGridPoint(float a, float b, int iLabel)
{
    if (s_sEditor.ucSpotCount >= kFieldGridSpots) {
        LogPrintf("Error : (FieldEditorAddGridPoint) : the grid is full!\n");
        return;
    }
    S_FieldGridSpot& r = s_sEditor.aSpots[s_sEditor.ucSpotCount++];
    // X is mirrored: the leg side has negative world X but lies at the larger display X. Display
    // and world places are separate scales and must not be mixed.
    r.rDispX = 0.6f * (168.0f - a * kOneSeventh);
    r.rDispY = 0.6f * (184.0f + b * kOneSeventh);
    r.rWorldX = a * kGridToScene;
    r.rWorldZ = b * kGridToScene;
    r.iLabel = iLabel;
    r.iFielder = kFieldSpotFree;
}

// The order of the calls below fixes each spot's number. Those numbers are stored in the profile
// and written out in kaucDefaultField and FieldEditorSpotName, so adding a spot in the middle or
// reordering would move the fielders of every saved field. The rings give 77 spots and the fixed
// list 13, 90 in all.
void FieldEditorBuildGrid(void)
{
    s_sEditor.ucSpotCount = 0;
    for (int i = 0; i < 32; ++i) {
        const float fTheta = static_cast<float>(i) * 0.19634955f;
        // The step is a 32nd of a full turn. Direction 0 points down negative Z, 8 along positive
        // X (off side), 16 down positive Z, and 17 to 31 cover the leg side.
        const float s = sinf(fTheta), c = -cosf(fTheta);
        const int L = DirectionLabel(i);
        FieldEditorAddGridPoint(750.0f * s, 750.0f * c, L);
        if (i >= 2 && i <= 30) {
            const float r = L == 2 || L == 10 ? 260.0f : 300.0f;
            FieldEditorAddGridPoint(r * s, r * c, L + 11);
        } else if (i == 1) {
            // The directions either side of straight take their depth from an angle half a step
            // nearer to it, so b is about -298.6 instead of -294.2. Direction 0 itself has no
            // inner spot.
            FieldEditorAddGridPoint(300.0f * s, -300.0f * cosf(fTheta - 0.09817477f), L + 11);
        } else if (i == 31) {
            FieldEditorAddGridPoint(300.0f * s, -300.0f * cosf(fTheta + 0.09817477f), L + 11);
        }
        if (i == 2 || i == 6 || i == 9 || i == 21 || i == 23 || i == 26 || i == 30) {
            FieldEditorAddGridPoint(200.0f * s, 200.0f * c, L + 11);
            FieldEditorAddGridPoint(525.0f * s, 525.0f * c, L + 11);
        }
    }
    static const struct {
        float a, b;
        int iLabel;
    } kasFixed[13] = {{33.53751f, -0.00015654112f, 26}, {-30.18376f, 0.00067834486f, 27}, {35, 90, 23},
                      {-35, 90, 24}, {80, 0, 25}, {-80, 0, 28}, {50, 220, 30}, {85, 212, 31}, {110, 195, 32},
                      {-50, 220, 35}, {-120, 195, 36}, {135, 175, 33}, {160, 140, 34}};
    for (const auto& r : kasFixed)
        FieldEditorAddGridPoint(r.a, r.b, r.iLabel);
    // The second factor of 0.6 brings the display places to 0.36 of the full size. Spot 0, at (0,
    // -750), ends at about (60.5, 27.7), and FieldEditorGridToDot then multiplies by 1.95.
    for (S_FieldGridSpot& r : s_sEditor.aSpots) {
        r.iFielder = kFieldSpotFree;
        r.rDispX *= 0.6f;
        r.rDispY *= 0.6f;
    }
}

const char* FieldEditorSpotName(int iSpot)
{
    if (iSpot < 0 || iSpot >= s_sEditor.ucSpotCount)
        return "";
    // These are spot numbers, not labels: they override the label's name for single spots. Spot 14
    // is the inner spot of direction 6, whose label would read EXTRA COVER, and 86 and 87 are the
    // leg-side slips of the fixed list.
    switch (iSpot) {
    case 14:
    case 18: return "COVER";
    case 15: return "SHORT COVER";
    case 24: return "POINT";
    case 86:
    case 87: return "LEG SLIP";
    default: break;
    }
    const int iLabel = s_sEditor.aSpots[iSpot].iLabel;
    return iLabel >= 0 && iLabel < kLabelNames ? kapszLabelNames[iLabel] : "";
}

// ---------------------------------------------------------------------------------------
// The block's setting files

int FieldEditorReadFileFrom(S_TextFile* psFile, S_FieldSetting* psSetting)
{
    int iRecord = 0, iRead = 0, iPastNinth = 0;
    S_StartRecord s;
    while (CutSceneReadRecord(psFile, &s)) {
        // Counts every record, also those skipped below, so a fielder's index is his record's
        // position in the file. With a player, a non-player and a player, places 0 and 2 are
        // filled and the result is 2.
        const int iThis = iRecord++;
        // Not a player's record: its place in the buffer keeps what it held.
        if ((s.iObjectId & 0xFF) == 0)
            continue;
        if (iThis >= kFieldCustomFielders) {
            ++iPastNinth;
            continue;
        }
        if (!s.bOneAnim)
            LogPrintf("lu had printf warn\n");
        if (!s.bPlace) {
            LogPrintf("Error : (FieldEditorReadFile) : record %d has no start position, it keeps the last!\n", iThis);
            continue;
        }
        S_FieldSettingRecord& r = psSetting->asRecords[iThis];
        r.rX = s.rX;
        r.rZ = s.rZ;
        r.iAnim = s.iAnim;
        ++iRead;
    }
    if (iPastNinth > 0)
        LogPrintf("(FieldEditorReadFile) : %d records after the ninth not kept\n", iPastNinth);
    return iRead;
}

int FieldEditorReadFile(const char* pszPath)
{
    if (pszPath == NULL)
        return 0;
    LogPrintf("fill array from file %s\n", pszPath);
    // The count goes back to 0 only in FieldEditorInit, so this test is what keeps the store below
    // inside the array.
    if (s_ucFilesRead >= kFieldEditorFiles) {
        LogPrintf("Error : (FieldEditorReadFile) : %d files already read, %s is not kept!\n", kFieldEditorFiles,
                  pszPath);
        return 0;
    }
    char szPath[kPackPathBytes];
    snprintf(szPath, sizeof(szPath), "%s\\Fielding\\%s", PACK_DATA_ROOT, pszPath);
    S_TextFile sFile = {};
    if (TextFileOpen(&sFile, szPath) != 0)
        LogPrintf("Error : (FieldEditorReadFile) : cannot read %s, the setting keeps the last file's fielders!\n",
                  szPath);
    else if (FieldEditorReadFileFrom(&sFile, &s_sReadBuffer) == 0)
        LogPrintf("Error : (FieldEditorReadFile) : %s places no fielder, the setting keeps the last file's fielders!\n",
                  szPath);
    TextFileClose(&sFile);
    // A place is taken even when the file could not be read, so the files after it keep the index
    // that FieldEditorGetFielderPos expects.
    g_aLoadedFieldSettings[s_ucFilesRead++] = s_sReadBuffer;
    return 1;
}

void FieldEditorInit(void)
{
    s_ucFilesRead = 0;
    // Must come before the memset: closing needs cSelected to clear the dot's highlight and, after
    // an edit, the grid to store. FieldEditorLoadCustom then refills the slots, so an edit not yet
    // saved to a profile does not outlive this call.
    FieldEditorSetActive(0, 0);
    LogPrintf("Init field editor\n");
    memset(&s_sEditor, 0, sizeof(s_sEditor));
    FieldEditorBuildGrid();
    FieldEditorLoadCustom();
    // The grid and the custom fields are renewed on each init, but the files are read again only
    // when the block has changed.
    const int iBlock = FieldSettingBlockForCurrentBowler();
    if (iBlock == g_iEditorLoadedBlock)
        return;
    memset(g_aLoadedFieldSettings, 0, sizeof(g_aLoadedFieldSettings));
    LogPrintf("Loading Field Editor Files\n");
    for (int iId = iBlock; iId < iBlock + kFieldSettingsPerBlock; ++iId) {
        if (FieldSettingIsCustom(iId))
            continue;
        char szPath[96];
        FieldSettingBuildPath(szPath, iId);
        FieldEditorReadFile(szPath);
    }
    g_iEditorLoadedBlock = static_cast<int16_t>(iBlock);
}

const S_FieldSettingRecord* FieldEditorGetFielderPos(int k, int n)
{
    if (k < 0 || k >= kFieldSettingsPerBlock || n < 0 || n >= kFieldCustomFielders)
        return NULL;
    // k counts within the block, files first and custom slots after them: with 15 files, 14 is the
    // last file and 15 is custom slot 0.
    if (k < kFieldEditorFiles)
        return &g_aLoadedFieldSettings[k].asRecords[n];
    return FieldEditorCustomDotPos(k - kFieldEditorFiles, n);
}

int FieldEditorGridToDot(int iSpot, float* pfX, float* pfY)
{
    if (iSpot < 0 || iSpot >= s_sEditor.ucSpotCount || pfX == NULL || pfY == NULL)
        return 0;
    *pfX = s_sEditor.aSpots[iSpot].rDispX * kDotScale;
    *pfY = s_sEditor.aSpots[iSpot].rDispY * kDotScale;
    return 1;
}

// The result points to one static record that the next call overwrites, so copy it before asking
// for another fielder.
const S_FieldSettingRecord* FieldEditorCustomDotPos(int k, int n)
{
    static S_FieldSettingRecord s_sDot;
    if (k < 0 || k >= kFieldCustomSlots || n < 0 || n >= kFieldCustomFielders)
        return NULL;
    // The spot's place in the scene, as a setting file gives a fielder's: the preview maps
    // both alike (the grid's own display places are on another scale).
    const int iSpot = g_aCustomFieldSpots[k][n];
    // Before the grid is built the count is 0, so every spot number gives NULL here.
    if (iSpot >= s_sEditor.ucSpotCount)
        return NULL;
    s_sDot.iAnim = 0;
    s_sDot.rX = s_sEditor.aSpots[iSpot].rWorldX;
    s_sDot.rZ = s_sEditor.aSpots[iSpot].rWorldZ;
    return &s_sDot;
}

// ---------------------------------------------------------------------------------------
// Editing

void FieldEditorApplySetting(int iId)
{
    const int k = FieldSettingCustomSlot(iId);
    if (k < 0)
        return;
    // Clears the whole grid first, otherwise men of the field shown before would remain and
    // FieldEditorStoreCustom would count more than nine.
    for (S_FieldGridSpot& r : s_sEditor.aSpots)
        r.iFielder = kFieldSpotFree;
    for (int n = 0; n < kFieldCustomFielders; ++n) {
        const int iSpot = g_aCustomFieldSpots[k][n];
        if (iSpot < s_sEditor.ucSpotCount)
            s_sEditor.aSpots[iSpot].iFielder = static_cast<uint8_t>(n);
    }
}

void FieldEditorRefreshLabels(void)
{
    FeWindow* psWindow = EditorWindow();
    // A fielder without a spot gives -1, for which FieldEditorSpotName returns an empty text.
    IgWindowSetButtonText(psWindow, kPositionText, FeLowerText(FieldEditorSpotName(SpotOfFielder(s_sEditor.cSelected))));
    const S_Game* psGame = theGame();
    const CRICKETPLAYER* psPlayer = psGame != NULL ? psGame->fielder[s_sEditor.cSelected].psPlayer : NULL;
    IgWindowSetButtonText(psWindow, kPlayerText, FeLowerText(psPlayer != NULL ? psPlayer->m_szName : ""));
}

void FieldEditorSetActive(int bOn, int iSlot)
{
    if (bOn) {
        if (iSlot < 0 || iSlot >= kFieldCustomSlots) {
            LogPrintf("Error : (FieldEditorSetActive) : there is no custom field %d!\n", iSlot);
            return;
        }
        // The slot's field is not put on the grid here. FieldEditorApplySetting must have done
        // that for the same slot, or closing stores whatever the grid holds into iSlot.
        s_sEditor.bActive = 1;
        s_sEditor.cEditSlot = static_cast<int8_t>(iSlot);
        FieldEditorSelect(0);
        return;
    }
    // Read before the flag is cleared, as it decides on the store below. When closing, iSlot is
    // ignored and the slot given at opening is used.
    const bool bWasActive = s_sEditor.bActive != 0;
    s_sEditor.bActive = 0;
    FeWindow* psWindow = EditorWindow();
    IgWindowSetButtonText(psWindow, kPositionText, "");
    IgWindowSetButtonText(psWindow, kPlayerText, "");
    DotHighlight(s_sEditor.cSelected, false);
    // Only an edit has a grid to keep: a grid that was only shown, or not yet built, is not
    // a field of the slot.
    if (bWasActive)
        FieldEditorStoreCustom(s_sEditor.cEditSlot);
}

int FieldEditorIsActive(void)
{
    return s_sEditor.bActive;
}

int FieldEditorIsModified(void)
{
    return s_sEditor.bModified;
}

void FieldEditorOnKey(int iChar)
{
    // Keys 1 to 9 stand for fielders 0 to 8.
    if (iChar >= '1' && iChar <= '9' && s_sEditor.bActive)
        FieldEditorSelect(iChar - '1');
}

void FieldEditorSelect(int n)
{
    if (n < 0 || n >= kFieldCustomFielders)
        return;
    // The old dot is whitened before the new one is coloured, so selecting the same fielder again
    // leaves him highlighted.
    DotHighlight(s_sEditor.cSelected, false);
    s_sEditor.cSelected = static_cast<int8_t>(n);
    DotHighlight(n, true);
    FieldEditorRefreshLabels();
}

// Directions 0 to 3 are right, left, up and down as drawn, measured in display places. Returns the
// free spot with the lowest score, or -1 when none lies that way; on equal scores the lower spot
// number wins.
int FieldEditorFindMoveTarget(int iDir)
{
    static const float kafDir[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
    const int iFrom = SpotOfFielder(s_sEditor.cSelected);
    if (iDir < 0 || iDir > 3 || iFrom < 0)
        return -1;
    const S_FieldGridSpot& rFrom = s_sEditor.aSpots[iFrom];
    float fBest = 10000.0f;
    int iBest = -1;
    for (int j = 0; j < s_sEditor.ucSpotCount; ++j) {
        const S_FieldGridSpot& r = s_sEditor.aSpots[j];
        if (r.iFielder != kFieldSpotFree)
            continue;
        const float dx = r.rDispX - rFrom.rDispX, dy = r.rDispY - rFrom.rDispY;
        const bool bThatWay = iDir == 0 ? dx > 0.0f : iDir == 1 ? dx < 0.0f : iDir == 2 ? dy < 0.0f : dy > 0.0f;
        if (!bThatWay)
            continue;
        const float fLen = sqrtf(dx * dx + dy * dy);
        // The cosine of the angle between the wanted direction and the spot. The test above
        // ensures a non-zero dx or dy, so fLen cannot be 0, and spots almost at right angles are
        // dropped below.
        const float g = (dx * kafDir[iDir][0] + dy * kafDir[iDir][1]) / fLen;
        if (g <= 0.01f)
            continue;
        // Being off the line costs more than distance: a spot 10 away straight ahead scores 10,
        // one 6 away at 45 degrees scores 6 / 0.5 = 12 and loses.
        const float fScore = fLen / (g * g);
        if (fScore < fBest) {
            fBest = fScore;
            iBest = j;
        }
    }
    return iBest;
}

// Judges the field as it would stand after the move: the target counts and the selected fielder's
// present spot does not. Returns 1 when allowed, 0 for a target off the grid, and otherwise 2 to
// 5, the limit broken, which FieldEditorTryMove turns into its message.
int FieldEditorCheckRestrictions(int iTarget)
{
    if (iTarget < 0 || iTarget >= s_sEditor.ucSpotCount)
        return 0;
    int O = 0, G = 0, H = 0;
    for (int j = 0; j < s_sEditor.ucSpotCount; ++j) {
        const S_FieldGridSpot& r = s_sEditor.aSpots[j];
        const bool bCounted =
            j == iTarget || (r.iFielder != kFieldSpotFree && r.iFielder != static_cast<uint8_t>(s_sEditor.cSelected));
        if (!bCounted)
            continue;
        O += IsOutfield(r);
        G += IsLegSide(r);
        H += IsBehindSquareLeg(r);
    }
    const S_FieldGridSpot& rT = s_sEditor.aSpots[iTarget];
    // A target outside all the counted zones cannot raise a count, so it is allowed even when the
    // field already breaks a limit. That lets the player bring men in one at a time.
    if (!IsOutfield(rT) && !IsLegSide(rT) && !IsBehindSquareLeg(rT))
        return 1;
    if (IgFieldingRestrictionsInForce()) {
        if (O > 2)
            return 5;
    } else if (O > 5) {
        // Five of the nine outside leaves four inside, the minimum that the message for 2 names.
        return 2;
    }
    if (IgIsLimitedOversMatch() && G > 5)
        return 3;
    if (H > 2)
        return 4;
    return 1;
}

// Supplies the number for the message. FieldEditorTryMove passes -1 when there is no match record,
// which gives 2.
int FieldEditorRestrictionOvers(int iLimit)
{
    switch (iLimit) {
    case 20: return 4;
    case 45:
    case 50: return 15;
    default: return 2;
    }
}

// Counts the grid as it stands, without a move. A field set under the limit of five can hold too
// many once the restrictions are in force.
int FieldEditorTooManyOutfield(void)
{
    if (!IgFieldingRestrictionsInForce())
        return 0;
    int O = 0;
    for (int j = 0; j < s_sEditor.ucSpotCount; ++j)
        O += s_sEditor.aSpots[j].iFielder != kFieldSpotFree && IsOutfield(s_sEditor.aSpots[j]);
    return O > 2 ? 1 : 0;
}

int FieldEditorTryMove(int iDir)
{
    const int iFrom = SpotOfFielder(s_sEditor.cSelected);
    if (iFrom < 0) {
        LogPrintf("Error : (FieldEditorTryMove) : fielder %d stands on no spot!\n", s_sEditor.cSelected);
        return 1;
    }
    const int iTarget = FieldEditorFindMoveTarget(iDir);
    // Having nowhere to go is not a refusal: it returns 1 like a completed move, and no message
    // appears.
    if (iTarget < 0)
        return 1;
    const int iVerdict = FieldEditorCheckRestrictions(iTarget);
    switch (iVerdict) {
    case 1: {
        // The target was free, so it is never the spot being left and the two writes cannot undo
        // each other.
        s_sEditor.aSpots[iTarget].iFielder = static_cast<uint8_t>(s_sEditor.cSelected);
        s_sEditor.aSpots[iFrom].iFielder = kFieldSpotFree;
        const S_FieldGridSpot& rTo = s_sEditor.aSpots[iTarget];
        IgFieldEditorDotPlace(FielderDot(s_sEditor.cSelected), rTo.rWorldX, rTo.rWorldZ);
        return 1;
    }
    case 2: FeMessageBox("minimum 4 fielders inside the restriction circle", "ok", NULL, NULL); return 2;
    case 3: FeMessageBox("maximum 5 fielders on the leg side", "ok", NULL, NULL); return 3;
    case 4: FeMessageBox("maximum 2 fielders behind square on leg side", "ok", NULL, NULL); return 4;
    case 5: {
        const CRICKETMATCH* pMatch = MatchGetRecord();
        char szText[96];
        snprintf(szText, sizeof(szText), "maximum 2 fielders outside the restriction circle until %d overs bowled",
                 FieldEditorRestrictionOvers(pMatch != NULL ? pMatch->m_sOversLimit : -1));
        FeMessageBox(szText, "ok", NULL, NULL);
        return 5;
    }
    default: return 0;
    }
}

void FieldEditorMoveSelected(int iDir)
{
    if (iDir < 0 || iDir > 3) {
        LogPrintf("Error : (FieldEditorMoveSelected) : no direction %d!\n", iDir);
        return;
    }
    FieldEditorTryMove(iDir);
    FieldEditorRefreshLabels();
    s_sEditor.bModified = 1;
}

// ---------------------------------------------------------------------------------------
// The custom fields in the profile

void FieldEditorStoreCustom(int k)
{
    if (k < 0 || k >= kFieldCustomSlots)
        return;
    uint8_t aucSpots[kFieldCustomFielders];
    int iCount = 0;
    for (int j = 0; j < s_sEditor.ucSpotCount; ++j) {
        if (s_sEditor.aSpots[j].iFielder == kFieldSpotFree)
            continue;
        // A tenth man would overrun aucSpots; -1 makes the test below reject the grid.
        if (iCount == kFieldCustomFielders) {
            iCount = -1;
            break;
        }
        // Spots are gathered in grid order, not by fielder, so storing renumbers the men. The
        // default field comes back as 2, 14, 17, 26, 32, 50, 52, 66, 75, and the man on 26,
        // fielder 0 before, is fielder 3 when the slot is next applied.
        aucSpots[iCount++] = static_cast<uint8_t>(j);
    }
    // The slot holds nine fielders or keeps what it held.
    if (iCount != kFieldCustomFielders) {
        LogPrintf("Error : (FieldEditorStoreCustom) : the grid does not hold nine fielders, custom field %d kept!\n",
                  k + 1);
        return;
    }
    memcpy(g_aCustomFieldSpots[k], aucSpots, sizeof(aucSpots));
}

void FieldEditorLoadCustom(void)
{
    const int iBlock = CurrentCustomBlock();
    s_iCustomBlock = iBlock;
    if (UserIsNoneCurrent()) {
        LogPrintf("(FieldEditorLoadCustom) : no profile, the custom fields are the default field\n");
        for (int k = 0; k < kFieldCustomSlots; ++k)
            memcpy(g_aCustomFieldSpots[k], kaucDefaultField, kFieldCustomFielders);
        return;
    }
    const S_UserProfile* psProfile = UserGetCurrent();
    const int iIndex = FieldSettingProfileBlockIndex(iBlock);
    for (int k = 0; k < kFieldCustomSlots; ++k) {
        const uint8_t* pucSpots = psProfile->m_aucCustomFields[iIndex][k];
        // Each slot is checked by itself, so one bad field does not cost the player the others.
        if (FieldIsUsable(pucSpots)) {
            memcpy(g_aCustomFieldSpots[k], pucSpots, kFieldCustomFielders);
        } else {
            LogPrintf("Error : (FieldEditorLoadCustom) : custom field %d of block %d is not a field of the grid, "
                      "the default field is used!\n",
                      k + 1, iBlock);
            memcpy(g_aCustomFieldSpots[k], kaucDefaultField, kFieldCustomFielders);
        }
    }
}

void FieldEditorSaveCustom(void)
{
    s_sEditor.bModified = 0;
    if (UserIsNoneCurrent())
        return;
    S_UserProfile* psProfile = UserGetCurrent();
    // The bowler, and with him the current block, may have changed since the load; the fields
    // belong to the block they were read for.
    const int iBlock = s_iCustomBlock >= 0 ? s_iCustomBlock : CurrentCustomBlock();
    // Copies all slots at once from the array, not from the grid, so an open edit must be closed
    // with FieldEditorSetActive first to be included.
    memcpy(psProfile->m_aucCustomFields[FieldSettingProfileBlockIndex(iBlock)], g_aCustomFieldSpots,
           sizeof(g_aCustomFieldSpots));
    if (psProfile->m_uOptions & USER_OPT_AUTOSAVE)
        UserAutosave(0);
}

// ---------------------------------------------------------------------------------------
// Custom fields in play

const S_FieldSettingRecord* FieldSettingCustomFielder(int iSlot)
{
    static S_FieldSettingRecord s_sFielder;
    const int n = iSlot - FIELD_SLOT_FIRST_FIELDER;
    int k = FieldSettingCustomSlot(FieldSettingGetCurrent());
    if (n < 0 || n >= kFieldCustomFielders || k < 0) {
        LogPrintf("Error : (FieldSettingCustomFielder) : no custom fielder for slot %d!\n", iSlot);
        // The function returns a record in every case: without a custom setting it falls back to
        // slot 0, and a slot number outside the fielders gets the default field's first spot. The
        // record is static and is overwritten by the next call.
        k = k < 0 ? 0 : k;
    }
    // The grid does not depend on anything; a field placed before the editor ever opened
    // still finds its spots.
    if (s_sEditor.ucSpotCount < kFieldGridUsed)
        FieldEditorBuildGrid();
    const int iSpot = n >= 0 && n < kFieldCustomFielders ? g_aCustomFieldSpots[k][n] : kaucDefaultField[0];
    const S_FieldGridSpot& r = s_sEditor.aSpots[iSpot < kFieldGridUsed ? iSpot : kaucDefaultField[0]];
    s_sFielder.rX = r.rWorldX;
    s_sFielder.rZ = r.rWorldZ;
    // The label picks the stance: up to 22 the ring and inner spots, 23 to 28 the close fielders,
    // above that slips and gullies, whose place is also adjusted below.
    if (r.iLabel < 23) {
        s_sFielder.iAnim = ANIM_BASIC04B;
    } else if (r.iLabel <= 28) {
        s_sFielder.iAnim = ANIM_CLOSE01;
    } else {
        s_sFielder.iAnim = ANIM_SLIP01;
        const CRICKETMATCH* pMatch = MatchGetRecord();
        const CRICKETPLAYER* pBowler = pMatch != NULL ? MatchGetBowler1(const_cast<CRICKETMATCH*>(pMatch)) : NULL;
        // With no bowler the type is 5, which matches neither test below and keeps the widest
        // ranges.
        const int iType = pBowler != NULL ? BowlerGetType(pBowler) & 0xF : 5;
        float a0 = 0.28f, a1 = 1.28f, b0 = 1.86f, b1 = 2.42f;
        // The bowler's type sets how deep the cordon stands: the upper Z bound is 1.54 for types 0
        // to 3, 1.99 for 4 and 7, and 2.42 for the rest.
        if (iType <= 3) {
            a0 = 0.265f, a1 = 0.77f, b0 = 1.32f, b1 = 1.54f;
        } else if (iType == 4 || iType == 7) {
            a0 = 0.28f, a1 = 1.19f, b0 = 1.58f, b1 = 1.99f;
        }
        s_sFielder.rX = MathRemapRange(r.rWorldX, 0.5218038f, 1.6697721f, a0, a1);
        s_sFielder.rZ = MathRemapRange(r.rWorldZ, 1.4610506f, 2.2959366f, b0, b1);
    }
    return &s_sFielder;
}
