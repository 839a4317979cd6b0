// The player editor's career page: the edited player's figures of one match class as text
// in their captions. Each shoulder press reads its caption back, steps it (further the
// longer the shoulder is held), clamps it, writes it into the chosen class's field of the
// edited player at once and shows it again; the class toggle refills the page.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/roster/roster.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/tournament/tournament.h"
#include "platform/os/os.h"

namespace {

using namespace playerfield;

constexpr int kCareerScreen = 205;
constexpr int kCareerWindow = 400;
constexpr int kClassToggle = 20;
constexpr int kStrikeRateCaption = 151;
constexpr int kEconomyCaption = 161;

// Hold times (seconds) past which a press steps by 10 and by 100.
constexpr float kHoldForTens = 3.0f;
constexpr float kHoldForHundreds = 6.0f;

// The match classes in the order of the career blocks.
enum E_Class { CLASS_NONE = -1, CLASS_TEST, CLASS_ODI, CLASS_FIRST_CLASS, CLASS_ONE_DAY, CLASS_COUNT };
const char* const kapszClasses[CLASS_COUNT] = {"test", "odi", "first class", "one day"};

enum E_Figure {
    FIG_INNINGS,
    FIG_NOT_OUTS,
    FIG_RUNS,
    FIG_HIGH_SCORE,
    FIG_BAT_AVERAGE,
    FIG_HUNDREDS,
    FIG_FIFTIES,
    FIG_OVERS,
    FIG_RUNS_CONCEDED,
    FIG_WICKETS,
    FIG_BOWL_AVERAGE,
    FIG_BEST_WICKETS,
    FIG_BEST_RUNS,
    FIG_COUNT
};

// The packed figures, per class; the high scores and best-bowling runs are signed.
const PLAYERFIELD kasHighScore[CLASS_COUNT] = {kHighScoreTest, kHighScoreOdi, kHighScoreFirstClass, kHighScoreOneDay};
const PLAYERFIELD kasBatAverage[CLASS_COUNT] = {kAverageTest, kAverageOdi, kAverageFirstClass, kAverageOneDay};
const PLAYERFIELD kasBowlAverage[CLASS_COUNT] = {kBowlAverageTest, kBowlAverageOdi, kBowlAverageFirstClass,
                                                 kBowlAverageOneDay};
const PLAYERFIELD kasBestRuns[CLASS_COUNT] = {kBestRunsTest, kBestRunsOdi, kBestRunsFirstClass, kBestRunsOneDay};
const PLAYERFIELD kasBestWickets[CLASS_COUNT] = {kBestWicketsTest, kBestWicketsOdi, kBestWicketsFirstClass,
                                                 kBestWicketsOneDay};

// Which rate captions a figure's change rewrites.
enum : unsigned { RATE_STRIKE = 1u << 0, RATE_ECONOMY = 1u << 1 };

struct S_FigureRow {
    int iControl;
    int iMax;
    unsigned uRates;
};
const S_FigureRow kasRows[FIG_COUNT] = {
    {31, 65535, 0},  {41, 65535, 0},          {51, 65535, 0},           {61, 1023, 0},
    {71, 100, 0},    {81, 255, 0},            {91, 255, 0},             {101, 65535, RATE_STRIKE | RATE_ECONOMY},
    {111, 65535, RATE_ECONOMY}, {121, 65535, RATE_STRIKE}, {131, 100, 0}, {141, 10, 0},
    {143, 1023, 0},
};

E_Class ClassOfToggle(const FeButton* psToggle)
{
    const char* pszChoice = psToggle != NULL ? FeButtonGetText(psToggle) : NULL;
    for (int i = 0; pszChoice != NULL && i < CLASS_COUNT; ++i)
        if (PlatStrCaseCmp(pszChoice, kapszClasses[i]) == 0)
            return static_cast<E_Class>(i);
    return CLASS_NONE;
}

int GetFigure(const CRICKETPLAYER* pPlayer, E_Class eClass, E_Figure eFigure)
{
    const CAREERBLOCK& s = pPlayer->m_asCareer[eClass];
    switch (eFigure) {
    case FIG_INNINGS: return s.m_usInnings;
    case FIG_NOT_OUTS: return s.m_usNotOuts;
    case FIG_RUNS: return s.m_usRuns;
    case FIG_HIGH_SCORE: return PlayerFieldGetSigned(pPlayer, kasHighScore[eClass]);
    case FIG_BAT_AVERAGE: return static_cast<int>(PlayerFieldGet(pPlayer, kasBatAverage[eClass]));
    case FIG_HUNDREDS: return s.m_ucHundreds;
    case FIG_FIFTIES: return s.m_ucFifties;
    case FIG_OVERS: return s.m_usOvers;
    case FIG_RUNS_CONCEDED: return s.m_usRunsConceded;
    case FIG_WICKETS: return s.m_usWickets;
    case FIG_BOWL_AVERAGE: return static_cast<int>(PlayerFieldGet(pPlayer, kasBowlAverage[eClass]));
    case FIG_BEST_WICKETS: return static_cast<int>(PlayerFieldGet(pPlayer, kasBestWickets[eClass]));
    case FIG_BEST_RUNS: return PlayerFieldGetSigned(pPlayer, kasBestRuns[eClass]);
    case FIG_COUNT: break;
    }
    return 0;
}

// The value is already clamped to the figure's range, which fits its field.
void SetFigure(CRICKETPLAYER* pPlayer, E_Class eClass, E_Figure eFigure, int iValue)
{
    CAREERBLOCK& s = pPlayer->m_asCareer[eClass];
    const uint16_t us = static_cast<uint16_t>(iValue);
    const uint8_t uc = static_cast<uint8_t>(iValue);
    const uint32_t u = static_cast<uint32_t>(iValue);
    switch (eFigure) {
    case FIG_INNINGS: s.m_usInnings = us; break;
    case FIG_NOT_OUTS: s.m_usNotOuts = us; break;
    case FIG_RUNS: s.m_usRuns = us; break;
    case FIG_HIGH_SCORE: PlayerFieldSet(pPlayer, kasHighScore[eClass], u); break;
    case FIG_BAT_AVERAGE: PlayerFieldSet(pPlayer, kasBatAverage[eClass], u); break;
    case FIG_HUNDREDS: s.m_ucHundreds = uc; break;
    case FIG_FIFTIES: s.m_ucFifties = uc; break;
    case FIG_OVERS: s.m_usOvers = us; break;
    case FIG_RUNS_CONCEDED: s.m_usRunsConceded = us; break;
    case FIG_WICKETS: s.m_usWickets = us; break;
    case FIG_BOWL_AVERAGE: PlayerFieldSet(pPlayer, kasBowlAverage[eClass], u); break;
    case FIG_BEST_WICKETS: PlayerFieldSet(pPlayer, kasBestWickets[eClass], u); break;
    case FIG_BEST_RUNS: PlayerFieldSet(pPlayer, kasBestRuns[eClass], u); break;
    case FIG_COUNT: break;
    }
}

FeButton* CareerControl(int iControl)
{
    return FeGetScreenButton(kCareerScreen, kCareerWindow, iControl);
}

void ShowNumber(int iControl, int iValue)
{
    char szText[16];
    snprintf(szText, sizeof(szText), "%d", iValue);
    FeButtonSetText(CareerControl(iControl), szText);
}

void ShowRate(int iControl, float fRate)
{
    char szText[32];
    snprintf(szText, sizeof(szText), "%.2f", static_cast<double>(fRate));
    FeButtonSetText(CareerControl(iControl), szText);
}

// The strike rate (balls a wicket) and the economy (runs an over) of the class's block;
// both 0 for no class.
void ShowRates(E_Class eClass, unsigned uRates)
{
    const CAREERBLOCK* ps = eClass != CLASS_NONE ? &PlayerEditorGetPlayer()->m_asCareer[eClass] : NULL;
    if (uRates & RATE_STRIKE)
        ShowRate(kStrikeRateCaption, ps != NULL ? StatCalcRunsPerOver(ps->m_usOvers, ps->m_usWickets) : 0.0f);
    if (uRates & RATE_ECONOMY)
        ShowRate(kEconomyCaption, ps != NULL ? StatCalcRatio(ps->m_usRunsConceded, ps->m_usOvers) : 0.0f);
}

// A caption's number ("%d": blanks skipped, a sign allowed); text that starts with no number
// reads 0, and a number past an int's range reads as that end of it.
long long CaptionNumber(const FeButton* psCaption)
{
    const char* pszText = psCaption != NULL ? FeButtonGetText(psCaption) : NULL;
    if (pszText == NULL)
        return 0;
    char* pszEnd = NULL;
    const long l = strtol(pszText, &pszEnd, 10);
    if (pszEnd == pszText)
        return 0;
    if (l > INT_MAX)
        return INT_MAX;
    if (l < INT_MIN)
        return INT_MIN;
    return l;
}

enum E_Press { PRESS_L1, PRESS_R1 };

int StepFigure(E_Figure eFigure, E_Press ePress)
{
    const S_FigureRow& sRow = kasRows[eFigure];
    const FeButton* psToggle = CareerControl(kClassToggle);
    long long llValue = CaptionNumber(CareerControl(sRow.iControl));
    if (ePress == PRESS_R1)
        llValue += PlayerEditorStepForHoldTime(PAD_R1);
    else
        llValue -= PlayerEditorStepForHoldTime(PAD_L1);
    int iValue = static_cast<int>(std::clamp<long long>(llValue, INT_MIN, INT_MAX));
    PeClampValue(&iValue, sRow.iMax);
    const E_Class eClass = ClassOfToggle(psToggle);
    if (eClass != CLASS_NONE)
        SetFigure(PlayerEditorGetPlayer(), eClass, eFigure, iValue);
    ShowNumber(sRow.iControl, iValue);
    ShowRates(eClass, sRow.uRates);
    if (eFigure == FIG_HUNDREDS && ePress == PRESS_L1)
        LogPrintf("(OnPeL1100sp) : l_iValue : %d\n", iValue);
    return FE_HANDLED;
}

int TurnClass(void* pTarget, E_Press ePress)
{
    if (pTarget != NULL) {
        if (ePress == PRESS_R1)
            FeButtonOnR1(pTarget);
        else
            FeButtonOnL1(pTarget);
    }
    PlayerEditorFillCareerStatsPage();
    return FE_HANDLED;
}

}  // namespace

int PlayerEditorStepForHoldTime(uint32_t uButton)
{
    // The hold times are kept per button bit: the bit's number picks the entry.
    const int iBit = uButton != 0 ? std::countr_zero(uButton) : -1;
    const float fHeld = PadGetHoldTime(PadGetPlayerPad(0), iBit);
    if (fHeld > kHoldForHundreds)
        return 100;
    if (fHeld > kHoldForTens)
        return 10;
    return 1;
}

void PlayerEditorFillCareerStatsPage(void)
{
    const CRICKETPLAYER* pPlayer = PlayerEditorGetPlayer();
    const E_Class eClass = ClassOfToggle(CareerControl(kClassToggle));
    // No class: the test block's figures and nothing of the packed ones.
    const E_Class eBlock = eClass != CLASS_NONE ? eClass : CLASS_TEST;
    for (int i = 0; i < FIG_COUNT; ++i) {
        const E_Figure eFigure = static_cast<E_Figure>(i);
        const bool bPacked = eFigure == FIG_HIGH_SCORE || eFigure == FIG_BAT_AVERAGE || eFigure == FIG_BOWL_AVERAGE ||
                             eFigure == FIG_BEST_WICKETS || eFigure == FIG_BEST_RUNS;
        ShowNumber(kasRows[i].iControl, bPacked && eClass == CLASS_NONE ? 0 : GetFigure(pPlayer, eBlock, eFigure));
    }
    ShowRates(eBlock, RATE_STRIKE | RATE_ECONOMY);
}

// ---------------------------------------------------------------------------------------
// The handlers bound by name

#define FIGURE_HANDLERS(l1, r1, figure)                          \
    int l1(void*) { return StepFigure(figure, PRESS_L1); }        \
    int r1(void*) { return StepFigure(figure, PRESS_R1); }
FIGURE_HANDLERS(OnPeL1InningsBatted, OnPeR1InningsBatted, FIG_INNINGS)
FIGURE_HANDLERS(OnPeL1NotOuts, OnPeR1NotOuts, FIG_NOT_OUTS)
FIGURE_HANDLERS(OnRunsBattedL1, OnRunsBattedR1, FIG_RUNS)
FIGURE_HANDLERS(OnPeHighScoreL1, OnPeHighScoreR1, FIG_HIGH_SCORE)
FIGURE_HANDLERS(OnPeL1BatAvg, OnPeR1BatAvg, FIG_BAT_AVERAGE)
FIGURE_HANDLERS(OnPeL1100s, OnPeR1100s, FIG_HUNDREDS)
FIGURE_HANDLERS(OnPeL150s, OnPeR150s, FIG_FIFTIES)
FIGURE_HANDLERS(OnPeL1OversBowled, OnPeR1OversBowled, FIG_OVERS)
FIGURE_HANDLERS(OnPeL1BwlRuns, OnPeR1BwlRuns, FIG_RUNS_CONCEDED)
FIGURE_HANDLERS(OnPeL1WicketsBowled, OnPeR1WicketsBowled, FIG_WICKETS)
FIGURE_HANDLERS(OnPeL1BwlAvg, OnPeR1BwlAvg, FIG_BOWL_AVERAGE)
FIGURE_HANDLERS(OnPeL1BBIDash, OnPeR1BBIDash, FIG_BEST_WICKETS)
FIGURE_HANDLERS(OnPeL1BBI, OnPeR1BBI, FIG_BEST_RUNS)
#undef FIGURE_HANDLERS

int OnPeStatsTypeL1(void* pTarget)
{
    return TurnClass(pTarget, PRESS_L1);
}

int OnPeStatsTypeR1(void* pTarget)
{
    return TurnClass(pTarget, PRESS_R1);
}
