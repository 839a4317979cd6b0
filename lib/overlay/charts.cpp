// The statistics charts of the in-game menus: the spider graph (where one batsman's scoring
// shots went), the wagon wheel (his runs by direction), the worm (each side's runs by the
// over) and the heartbeat (each side's run rate by the over). Each is drawn once, when its
// screen is filled or one of its switches is pressed, into the line, dot and text controls
// of the chart window; nothing here runs per frame.
//
// The per-over tables hold fifty overs and the shot logs 600 shots; the match record may
// come back from a save, so every index into them is held to their size whatever the
// record's counts say.
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"

namespace {

constexpr int kChartsSpiderScreen = 14;
constexpr int kWormScreen = 16;
constexpr int kHeartbeatScreen = 17;
constexpr int kChartsWagonScreen = 19;
constexpr int kInfoWindow = 102;
constexpr int kChartWindow = 104;

// Info window controls.
constexpr int kFiguresText = 6;
constexpr int kSideCaption = 8;
constexpr int kPlayerInningsCaption = 9;    // spider graph and wagon wheel
constexpr int kGraphInningsCaption = 10;    // worm and heartbeat
constexpr int kFirstBatsman = 10;           // name buttons 10..20, batsman index = id - 10
constexpr int kHomeName = 11;
constexpr int kAwayName = 12;

// Chart window controls.
constexpr int kHomeCode = 1;
constexpr int kAwayCode = 2;
constexpr int kaiHomeLines[] = {106, 108, 110};   // legend, curve, average
constexpr int kaiAwayLines[] = {107, 109, 111};
constexpr int kLegend = 0, kCurve = 1, kAverage = 2;
constexpr int kFirstDot = 3;
constexpr int kLastDot = 22;
constexpr int kSpiderOthers = 1, kSpiderFours = 2, kSpiderSixes = 3;

// Line colours (IgLineSetColour / IgGraphSetColour).
constexpr int kRed = 0, kBlue = 1, kYellow = 3, kWhite = 4;

// The plot of the worm and the heartbeat, in chart-window units (the window is 256 square):
// margins left 58, right 38, top 43, bottom 53, so the plot runs from 58 to 218 across and
// from 53 to 213 up.
constexpr float kPlotLeft = 58.0f;
constexpr float kPlotBottom = 53.0f;
constexpr float kPlotSize = 160.0f;
constexpr int kWormMostRuns = 285;
constexpr float kHeartbeatMostRate = 38.0f;
constexpr float kAverageDash = 10.0f;
constexpr float kDotRise = 1.0f;
constexpr float kDotStep = 5.0f;

// The spider's centre, the batsman's place and the scale from metres.
constexpr float kSpiderCentreX = 126.0f;
constexpr float kSpiderCentreY = 127.0f;
constexpr float kSpiderBatY = 143.0f;
constexpr float kSpiderScale = 100.0f / 65.0f;

// The popping crease's distance from the middle of the pitch (metres).
constexpr float kCreaseDistance = 8.84f;
constexpr float kPi = 3.14159265358979f;
constexpr int kSectors = 8;

constexpr char kszChartsFirstInnings[] = "1st innings";
constexpr char kszSecondInnings[] = "2nd innings";
constexpr size_t kInningsCompareBytes = 12;

FeScreen* ChartsScreenOf(int iId)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, iId);
}

int ChartsClamp(int i, int iLow, int iHigh)
{
    return i < iLow ? iLow : i > iHigh ? iHigh : i;
}

bool IsFirstInnings(const FeButton* psCaption)
{
    const char* psz = FeButtonGetText(psCaption);
    return psz != NULL && strncmp(psz, kszChartsFirstInnings, kInningsCompareBytes) == 0;
}

bool IsSecondInnings(const FeButton* psCaption)
{
    const char* psz = FeButtonGetText(psCaption);
    return psz != NULL && strncmp(psz, kszSecondInnings, kInningsCompareBytes) == 0;
}

// ---------------------------------------------------------------------------------------
// Worm and heartbeat

// The innings slot of a graph side (0 home, 1 away) in the overs-bowled list for an
// innings pair: the first innings of whoever batted first is slot 0.
int OversSlot(const CRICKETMATCH* m, int iSide, int iPair)
{
    const int iHomeSlot = m->m_iFirstBattingTeam == m->m_asTeam[0].m_iTeamId ? 0 : 1;
    return (iSide == 0 ? iHomeSlot : 1 - iHomeSlot) + 2 * (iPair & 1);
}

// Overs a side has bowled to it in the pair, as far as the per-over tables reach.
int OversDrawn(const CRICKETMATCH* m, int iSide, int iPair)
{
    return ChartsClamp(m->m_asOvers[OversSlot(m, iSide, iPair)], 0, kMatchGraphOvers);
}

// Plot units per over. A match without an overs limit spreads the overs bowled so far
// (at most the fifty the tables keep) across the plot.
float OverStep(const CRICKETMATCH* m, int iPair)
{
    int iRange = m->m_sOversLimit;
    if (iRange <= 0) {
        const int iMost = OversDrawn(m, 0, iPair) > OversDrawn(m, 1, iPair) ? OversDrawn(m, 0, iPair)
                                                                              : OversDrawn(m, 1, iPair);
        iRange = ChartsClamp(iMost, 1, kMatchGraphOvers);
    }
    return kPlotSize / (float)iRange;
}

const char* Background(const CRICKETMATCH* m, bool bWorm)
{
    switch (m->m_sOversLimit) {
    case 10: return bWorm ? "worm10" : "runrate10";
    case 20: return bWorm ? "worm20" : "runrate20";
    default: return bWorm ? "worm50" : "runrate50";
    }
}

FeButton* Line(FeWindow* psChart, int iSide, int iRole)
{
    return IgFindButton(psChart, iSide == 0 ? kaiHomeLines[iRole] : kaiAwayLines[iRole]);
}

// A line made again as a point at the origin, in its colour.
void EmptyLine(FeButton* psLine, int iColour)
{
    if (psLine == NULL)
        return;
    IgLineInit(psLine, 0.0f, 0.0f, 0.0f, 0.0f);
    IgLineSetColour(psLine, iColour);
}

// Steps 1 and 2 of the fill, shared by every chart screen: the sides' names and the
// current innings' score line.
void FillGraphInfo(FeScreen* psScreen)
{
    const CRICKETMATCH* m = MatchGetRecord();
    FeWindow* psInfo = IgFindWindow(psScreen, kInfoWindow);
    char szText[kIgTextBytes * 4];
    IgTeamNameLower(szText, sizeof(szText), (int)m->m_asTeam[0].m_iTeamId);
    IgWindowSetButtonText(psInfo, kHomeName, szText);
    IgTeamNameLower(szText, sizeof(szText), (int)m->m_asTeam[1].m_iTeamId);
    IgWindowSetButtonText(psInfo, kAwayName, szText);
    IgScoreLineText(szText, sizeof(szText), MatchCurrentInnings(MatchGetRecord()));
    IgWindowSetButtonText(psInfo, kFiguresText, szText);
}

// Step 3's common part: codes, legend strokes at the height, curves emptied, background.
void FillGraphChart(FeWindow* psChart, bool bWorm)
{
    const CRICKETMATCH* m = MatchGetRecord();
    char szCode[kIgTextBytes];
    IgTeamCodeLower(szCode, sizeof(szCode), (int)m->m_asTeam[0].m_iTeamId);
    IgWindowSetButtonText(psChart, kHomeCode, szCode);
    IgTeamCodeLower(szCode, sizeof(szCode), (int)m->m_asTeam[1].m_iTeamId);
    IgWindowSetButtonText(psChart, kAwayCode, szCode);

    const float fLegendY = bWorm ? 5.0f : 7.0f;
    IgLineInit(Line(psChart, 0, kLegend), 90.0f, fLegendY, 115.0f, fLegendY);
    IgLineSetColour(Line(psChart, 0, kLegend), kRed);
    IgLineInit(Line(psChart, 1, kLegend), 195.0f, fLegendY, 220.0f, fLegendY);
    IgLineSetColour(Line(psChart, 1, kLegend), kBlue);
    EmptyLine(Line(psChart, 0, kCurve), kRed);
    EmptyLine(Line(psChart, 1, kCurve), kBlue);
    if (!bWorm) {
        EmptyLine(Line(psChart, 0, kAverage), kRed);
        EmptyLine(Line(psChart, 1, kAverage), kBlue);
    }
    FeWindowSetTexture(psChart, Background(m, bWorm));
}

// The curve's point of over i: over 0 starts the curve from the plot's corner.
void CurvePoint(FeButton* psCurve, int i, float fStep, float fY)
{
    const float fX = kPlotLeft + (float)(i + 1) * fStep;
    if (i == 0)
        IgLineSet(psCurve, kPlotLeft, kPlotBottom, fX, fY);
    else
        IgLineTo(psCurve, fX, fY);
}

// The wickets of one over as dots from *piDot on; dots past the last are not drawn.
void WicketDots(FeWindow* psChart, int* piDot, int iWickets, float fX, float fY, int iColour, bool bNew)
{
    for (int w = 0; w < iWickets && *piDot <= kLastDot; ++w) {
        FeButton* psDot = IgFindButton(psChart, (*piDot)++);
        const float fDotY = fY + kDotRise + kDotStep * (float)w;
        if (bNew)
            IgDotInit(psDot, fX, fDotY);
        else
            IgDotMove(psDot, fX, fDotY);
        IgGraphSetColour(psDot, iColour);
    }
}

// Hides the dots from iDot on and clears their red and blue, so no side toggle shows them.
void HideDotsFrom(FeWindow* psChart, int iDot)
{
    for (; iDot <= kLastDot; ++iDot) {
        FeButton* psDot = IgFindButton(psChart, iDot);
        if (psDot == NULL || (psDot->eType != FEBT_TEXTBUTTON && psDot->eType != FEBT_IMAGEBUTTON))
            continue;
        IgButtonSetVisible(psDot, 0);
        psDot->sText.sBackColour.red = 0;
        psDot->sText.sBackColour.blue = 0;
    }
}

void DrawWorm(FeWindow* psChart, int iPair, int iLastOver, bool bFill)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const float fStep = OverStep(m, iPair);
    const float fRunStep = kPlotSize / (float)kWormMostRuns;
    int iDot = kFirstDot;
    for (int iSide = 0; iSide < 2; ++iSide) {
        FeButton* psCurve = Line(psChart, iSide, kCurve);
        const int iOvers = bFill ? OversDrawn(m, iSide, iPair) : iLastOver;
        const int iColour = iSide == 0 ? kRed : kBlue;
        const uint8_t* pucWickets = m->m_aucOverWickets[2 * iSide + (iPair & 1)];
        for (int i = 0; i < iOvers && i < kMatchGraphOvers; ++i) {
            int iRuns = IgGraphCumulativeRuns(i, iPair, iSide);
            // The fill holds the curve inside the plot; the innings switch draws it as it is.
            if (bFill && iRuns > kWormMostRuns)
                iRuns = kWormMostRuns;
            const float fY = kPlotBottom + (float)iRuns * fRunStep;
            CurvePoint(psCurve, i, fStep, fY);
            // The fill puts over 0's wickets at over 0's point and later ones an over back;
            // the switch puts every over's wickets where its over starts.
            const float fDotX = bFill && i == 0 ? kPlotLeft + fStep : kPlotLeft + (float)i * fStep;
            WicketDots(psChart, &iDot, pucWickets[i], fDotX, fY, iColour, bFill);
        }
    }
    HideDotsFrom(psChart, iDot);
}

void DrawHeartbeat(FeWindow* psChart, int iPair)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const float fStep = OverStep(m, iPair);
    const float fRateStep = kPlotSize / kHeartbeatMostRate;
    for (int iSide = 0; iSide < 2; ++iSide) {
        FeButton* psCurve = Line(psChart, iSide, kCurve);
        const int iOvers = OversDrawn(m, iSide, iPair);
        for (int i = 0; i < iOvers; ++i) {
            float fRate = (float)IgGraphCumulativeRuns(i, iPair, iSide) / (float)(i + 1);
            if (fRate > kHeartbeatMostRate)
                fRate = kHeartbeatMostRate;
            CurvePoint(psCurve, i, fStep, kPlotBottom + fRate * fRateStep);
            if (i != 0)
                continue;
            // The average of the overs bowled (the last of them is over iOvers - 1).
            float fAverage = (float)IgGraphCumulativeRuns(iOvers - 1, iPair, iSide) / (float)iOvers;
            if (fAverage > kHeartbeatMostRate)
                fAverage = kHeartbeatMostRate;
            FeButton* psAverage = Line(psChart, iSide, kAverage);
            const float fY = kPlotBottom + fAverage * fRateStep;
            IgLineSet(psAverage, kPlotLeft, fY, kPlotLeft, fY);
            IgLineDashed(psAverage, kAverageDash, kPlotLeft, fY, kPlotLeft + kPlotSize);
        }
    }
}

// Flips the innings caption of a worm or heartbeat screen; the innings pair now shown.
int FlipGraphInnings(FeWindow* psInfo)
{
    FeButton* psCaption = IgFindButton(psInfo, kGraphInningsCaption);
    if (IsFirstInnings(psCaption)) {
        IgButtonSetText(psCaption, kszSecondInnings);
        return 1;
    }
    IgButtonSetText(psCaption, kszChartsFirstInnings);
    return 0;
}

bool IsDotOf(const FeButton* psDot, int iSide)
{
    if (psDot == NULL || (psDot->eType != FEBT_TEXTBUTTON && psDot->eType != FEBT_IMAGEBUTTON))
        return false;
    return (iSide == 0 ? psDot->sText.sBackColour.red : psDot->sText.sBackColour.blue) == 255;
}

void ToggleSide(int iScreen, int iSide, bool bWorm)
{
    FeWindow* psChart = IgFindWindow(ChartsScreenOf(iScreen), kChartWindow);
    if (psChart == NULL)
        return;
    IgButtonToggleVisible(Line(psChart, iSide, kCurve));
    IgButtonToggleVisible(Line(psChart, iSide, kLegend));
    IgButtonToggleVisible(IgFindButton(psChart, iSide == 0 ? kHomeCode : kAwayCode));
    if (!bWorm) {
        IgButtonToggleVisible(Line(psChart, iSide, kAverage));
        return;
    }
    for (int iDot = kFirstDot; iDot <= kLastDot; ++iDot) {
        FeButton* psDot = IgFindButton(psChart, iDot);
        if (IsDotOf(psDot, iSide))
            IgButtonToggleVisible(psDot);
    }
}

// ---------------------------------------------------------------------------------------
// Spider graph and wagon wheel

// Whom a name button of a player chart shows.
struct S_ChartBatsman {
    int iSide;       // 0 home, 1 away
    int iInnings;    // of that side, 0 or 1
    int iIndex;      // batting-card index 0..10
};

enum E_Selection { SEL_OK, SEL_NO_CAPTIONS, SEL_NO_TEAM, SEL_NO_INNINGS };

E_Selection SelectBatsman(FeScreen* psScreen, const FeButton* psButton, S_ChartBatsman* ps)
{
    const CRICKETMATCH* m = MatchGetRecord();
    FeWindow* psInfo = IgFindWindow(psScreen, kInfoWindow);
    const FeButton* psSide = IgFindButton(psInfo, kSideCaption);
    const FeButton* psInnings = IgFindButton(psInfo, kPlayerInningsCaption);
    if (psSide == NULL || psInnings == NULL)
        return SEL_NO_CAPTIONS;
    ps->iIndex = FeButtonGetId(psButton) - kFirstBatsman;
    const char* pszSide = FeButtonGetText(psSide);
    char szName[kIgTextBytes * 4];
    ps->iSide = -1;
    for (int iSide = 0; iSide < 2 && pszSide != NULL; ++iSide) {
        IgTeamNameLower(szName, sizeof(szName), (int)m->m_asTeam[iSide].m_iTeamId);
        if (ps->iSide < 0 && strcmp(pszSide, szName) == 0)
            ps->iSide = iSide;
    }
    if (ps->iSide < 0)
        return SEL_NO_TEAM;
    ps->iInnings = IsFirstInnings(psInnings) ? 0 : IsSecondInnings(psInnings) ? 1 : -1;
    return ps->iInnings < 0 ? SEL_NO_INNINGS : SEL_OK;
}

// The batsman's figures in the innings, or NULL for an index off the card.
const CRICKETPLAYER* CardEntry(const S_ChartBatsman& r)
{
    if (r.iIndex < 0 || r.iIndex >= kLineupSize)
        return NULL;
    return &MatchGetRecord()->m_asBatting[IgGetScorecardInnings(r.iInnings, r.iSide)][r.iIndex];
}

const MATCHWAGONWHEEL* Shots(const S_ChartBatsman& r)
{
    if (r.iIndex < 0 || r.iIndex >= kLineupSize)
        return NULL;
    return &MatchGetRecord()->m_asWagonWheel[r.iSide][r.iInnings][r.iIndex];
}

int ShotCount(const MATCHWAGONWHEEL* ps)
{
    return ps == NULL ? 0 : (int)(ps->m_uCount > (uint32_t)kMatchWagonShotsUsed ? kMatchWagonShotsUsed : ps->m_uCount);
}

void FillFigures(FeScreen* psScreen, const S_ChartBatsman& r)
{
    const CRICKETPLAYER* p = CardEntry(r);
    if (p == NULL)
        return;
    const int iBalls = (int)PlayerFieldGet(p, matchfield::kBallsFaced);
    const int iFours = (int)PlayerFieldGet(p, matchfield::kFours);
    const int iSixes = (int)PlayerFieldGet(p, matchfield::kSixes);
    char szText[kIgTextBytes * 4];
    IgFormatInto(szText, sizeof(szText), "IgChartFigures", "(%d ball%s, %d four%s, %d six%s)", iBalls,
                 IgPluralS(iBalls), iFours, IgPluralS(iFours), iSixes, IgPluralEs(iSixes));
    IgWindowSetButtonText(IgFindWindow(psScreen, kInfoWindow), kFiguresText, szText);
}

void ResetSpiderLines(FeWindow* psChart, float fX, float fY)
{
    static constexpr int kaiColours[] = {kWhite, kYellow, kRed};
    for (int iItem = kSpiderOthers; iItem <= kSpiderSixes; ++iItem) {
        FeButton* psLine = IgFindButton(psChart, iItem);
        IgLineInit(psLine, fX, fY, fX, fY);
        IgLineSetColour(psLine, kaiColours[iItem - kSpiderOthers]);
    }
}

void ToggleInningsAndRedraw(int iScreen, void (*pfnRedraw)(FeButton*))
{
    if (!IgIsMultiDayMatch())
        return;
    FeScreen* psScreen = ChartsScreenOf(iScreen);
    FeButton* psCaption = IgFindScreenButton(psScreen, kInfoWindow, kPlayerInningsCaption);
    if (psCaption == NULL)
        return;
    IgButtonSetText(psCaption, IsFirstInnings(psCaption) ? kszSecondInnings : kszChartsFirstInnings);
    pfnRedraw(psScreen->pFocusedButton);
}

}  // namespace

int IgGraphCumulativeRuns(int iOver, int bSecondInnings, int iSide)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const int16_t* psOvers = m->m_asOverRuns[iSide & 1][bSecondInnings ? 1 : 0];
    int iRuns = 0;
    for (int i = 0; i <= iOver && i < kMatchGraphOvers; ++i)
        iRuns += psOvers[i];
    return iRuns;
}

int IgGetScorecardInnings(int iInningsOfSide, int iSide)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const bool bHomeStarted = m->m_iStartBattingTeam == m->m_asTeam[0].m_iTeamId;
    const int iLater = (iSide & 1) == (bHomeStarted ? 1 : 0) ? 1 : 0;
    int iInnings = 2 * (iInningsOfSide & 1) + iLater;
    if (iInnings >= 2 && m->m_ucFollowOn)
        iInnings = iInnings == 2 ? 3 : 2;
    return iInnings;
}

void IgUpdateSpiderGraph(FeButton* psButton)
{
    LogPrintf("updating spider graph\n");
    FeScreen* psScreen = ChartsScreenOf(kChartsSpiderScreen);
    S_ChartBatsman sWho;
    if (psButton == NULL || SelectBatsman(psScreen, psButton, &sWho) != SEL_OK || CardEntry(sWho) == NULL)
        return;
    FillFigures(psScreen, sWho);
    FeWindow* psChart = IgFindWindow(psScreen, kChartWindow);
    const MATCHWAGONWHEEL* psShots = Shots(sWho);
    const int iCount = ShotCount(psShots);
    ResetSpiderLines(psChart, iCount == 0 ? 0.0f : kSpiderCentreX, iCount == 0 ? 0.0f : kSpiderCentreY);
    for (int i = 0; i < iCount; ++i) {
        const float fX = kSpiderCentreX - (float)psShots->m_acShot[i][0] * kSpiderScale;
        const float fY = kSpiderCentreY + (float)psShots->m_acShot[i][1] * kSpiderScale;
        const int iKind = psShots->m_aucFlags[i] & 0x0F;
        FeButton* psLine = IgFindButton(psChart, iKind == 1 ? kSpiderFours : iKind == 2 ? kSpiderSixes : kSpiderOthers);
        IgLineMoveTo(psLine, kSpiderCentreX, kSpiderBatY);
        IgLineTo(psLine, fX, fY);
    }
    OnMouseOver(psButton);
}

int IgWagonWheelSector(float fX, float fZ)
{
    const float fTurn = (kPi - atan2f(fZ - kCreaseDistance, -fX)) * 4.0f / kPi;
    const int s = ChartsClamp((int)fTurn, 0, kSectors - 1);
    return (s + 6) % kSectors;
}

void IgFillWagonWheel(FeButton* psButton)
{
    FeScreen* psScreen = ChartsScreenOf(kChartsWagonScreen);
    S_ChartBatsman sWho;
    if (psButton == NULL)
        return;
    switch (SelectBatsman(psScreen, psButton, &sWho)) {
    case SEL_NO_CAPTIONS: return;
    case SEL_NO_TEAM: LogPrintf("ERROR, TEAM DOES NOT EXIST\n"); return;
    case SEL_NO_INNINGS: LogPrintf("ERROR, WHAT INNINGS?\n"); return;
    case SEL_OK: break;
    }
    if (CardEntry(sWho) == NULL)
        return;
    FillFigures(psScreen, sWho);
    int aiTotals[kSectors] = {};
    const MATCHWAGONWHEEL* psShots = Shots(sWho);
    const int iCount = ShotCount(psShots);
    for (int i = 0; i < iCount; ++i)
        aiTotals[IgWagonWheelSector(psShots->m_acShot[i][0], psShots->m_acShot[i][1])] += psShots->m_aucFlags[i] >> 4;
    FeWindow* psChart = IgFindWindow(psScreen, kChartWindow);
    for (int k = 0; k < kSectors; ++k)
        IgButtonSetInt(IgFindButton(psChart, k), aiTotals[k]);
    OnMouseOver(psButton);
}

void IgSpiderToggleInnings(void)
{
    ToggleInningsAndRedraw(kChartsSpiderScreen, IgUpdateSpiderGraph);
}

void IgWagonToggleInnings(void)
{
    ToggleInningsAndRedraw(kChartsWagonScreen, IgFillWagonWheel);
}

void IgFillGraph(FeScreen* psScreen)
{
    if (psScreen == NULL)
        return;
    FillGraphInfo(psScreen);
    const bool bWorm = psScreen->usId == kWormScreen;
    if (!bWorm && psScreen->usId != kHeartbeatScreen)
        return;
    FeWindow* psChart = IgFindWindow(psScreen, kChartWindow);
    if (psChart == NULL)
        return;
    FillGraphChart(psChart, bWorm);
    const CRICKETMATCH* m = MatchGetRecord();
    const int iPair = IgIsSecondInningsPair();
    if (bWorm) {
        LogPrintf("it is over %d\n", m->m_asOvers[MatchCurrentInnings(m)]);
        LogPrintf("it is inning %d\n", m->m_cInnings);
        DrawWorm(psChart, iPair, 0, true);
    } else {
        DrawHeartbeat(psChart, iPair);
    }
}

void IgWormToggleInnings(void)
{
    FeScreen* psScreen = ChartsScreenOf(kWormScreen);
    FeWindow* psChart = IgFindWindow(psScreen, kChartWindow);
    FeWindow* psInfo = IgFindWindow(psScreen, kInfoWindow);
    if (psChart == NULL || psInfo == NULL)
        return;
    const int iPair = FlipGraphInnings(psInfo);
    // Every over up to the one now being bowled, as far as the tables reach.
    const CRICKETMATCH* m = MatchGetRecord();
    const int iOvers = ChartsClamp(m->m_asOvers[MatchCurrentInnings(m)] + 1, 0, kMatchGraphOvers);
    DrawWorm(psChart, iPair, iOvers, false);
}

void IgHeartbeatToggleInnings(void)
{
    FeScreen* psScreen = ChartsScreenOf(kHeartbeatScreen);
    FeWindow* psChart = IgFindWindow(psScreen, kChartWindow);
    FeWindow* psInfo = IgFindWindow(psScreen, kInfoWindow);
    if (psChart == NULL || psInfo == NULL)
        return;
    DrawHeartbeat(psChart, FlipGraphInnings(psInfo));
}

void IgWormToggleTeam1(void) { ToggleSide(kWormScreen, 0, true); }
void IgWormToggleTeam2(void) { ToggleSide(kWormScreen, 1, true); }
void IgHeartbeatToggleTeam1(void) { ToggleSide(kHeartbeatScreen, 0, false); }
void IgHeartbeatToggleTeam2(void) { ToggleSide(kHeartbeatScreen, 1, false); }

void IgEmptyGraph(FeScreen* psScreen)
{
    if (psScreen == NULL || (psScreen->usId != kChartsSpiderScreen && psScreen->usId != kChartsWagonScreen))
        return;
    IgButtonSetText(IgFindScreenButton(psScreen, kInfoWindow, kPlayerInningsCaption), kszChartsFirstInnings);
}

// ---------------------------------------------------------------------------------------
// The handlers bound by name

namespace {

// The screen a handler was sent: the receiver at screen level, else the current screen.
FeScreen* HandlerScreen(void* pTarget, int iFirst, int iSecond)
{
    if (pTarget != NULL && (pTarget == ChartsScreenOf(iFirst) || pTarget == ChartsScreenOf(iSecond)))
        return (FeScreen*)pTarget;
    return FeGetRoot()->mpCurrentScreen;
}

}  // namespace

int OnIgeFillGraph(void* pTarget)
{
    IgFillGraph(HandlerScreen(pTarget, kWormScreen, kHeartbeatScreen));
    return FE_HANDLED;
}

int UpdateSpiderGraph(void* pTarget)
{
    IgUpdateSpiderGraph((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeWagonPlayerOver(void* pTarget)
{
    IgFillWagonWheel((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeSpiderInnings(void* pTarget)
{
    IgSpiderToggleInnings();
    return FE_HANDLED;
}

int OnIgeWagonInnings(void* pTarget)
{
    IgWagonToggleInnings();
    return FE_HANDLED;
}

int OnIgeWormInnings(void* pTarget)
{
    IgWormToggleInnings();
    return FE_HANDLED;
}

int OnIgeHBInnings(void* pTarget)
{
    IgHeartbeatToggleInnings();
    return FE_HANDLED;
}

int OnIgeWormTeam1(void* pTarget)
{
    IgWormToggleTeam1();
    return FE_HANDLED;
}

int OnIgeWormTeam2(void* pTarget)
{
    IgWormToggleTeam2();
    return FE_HANDLED;
}

int OnIgeHBTeam1(void* pTarget)
{
    IgHeartbeatToggleTeam1();
    return FE_HANDLED;
}

int OnIgeHBTeam2(void* pTarget)
{
    IgHeartbeatToggleTeam2();
    return FE_HANDLED;
}

int OnIgeEmptyGraph(void* pTarget)
{
    IgEmptyGraph(HandlerScreen(pTarget, kChartsSpiderScreen, kChartsWagonScreen));
    return FE_HANDLED;
}
