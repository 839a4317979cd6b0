// The tuning files: the token reader they share with the shot files, and the one-day,
// difficulty and field-physics formats with the records they fill.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// Static storage, so every row reads as zero until something writes it through the pointer
// BallGetFieldPhysics hands out.
S_FieldPhysics g_asFieldPhysics[kFieldPhysicsRows];

// The engine's memory interface is used while the engine runs; before it starts (tools,
// tests) the C heap stands in. A buffer goes back to the allocator it came from.
void* CfgAlloc(size_t uSize, bool* pbEngine)
{
    *pbEngine = RwEngineInstance != NULL && RwEngineInstance->sMemoryFuncs.pfnAlloc != NULL;
    // The flag tells the caller which allocator served the request. It has to be kept with the
    // buffer, because memory from RwMalloc must go back through RwFree and memory from malloc
    // through free.
    return *pbEngine ? RwMalloc(uSize) : malloc(uSize);
}

// Buffers handed out while the engine ran, so that CfgFileClose frees each the same way.
constexpr int kCfgOpenBuffers = 8;
// A NULL entry is a free slot. Only buffers from RwMalloc are entered here; those from the C heap
// are recognised by not being found.
void* g_apEngineBuffers[kCfgOpenBuffers];

void CfgRememberEngineBuffer(void* pBuffer)
{
    for (int i = 0; i < kCfgOpenBuffers; ++i) {
        if (g_apEngineBuffers[i] == NULL) {
            g_apEngineBuffers[i] = pBuffer;
            return;
        }
    }
}

// Answers whether the engine allocated this buffer and drops the entry in the same step. Were the
// entry left behind, a later C heap buffer at the same address would be taken for an engine one.
bool CfgForgetEngineBuffer(void* pBuffer)
{
    for (int i = 0; i < kCfgOpenBuffers; ++i) {
        if (g_apEngineBuffers[i] == pBuffer) {
            g_apEngineBuffers[i] = NULL;
            return true;
        }
    }
    return false;
}

bool IsSeparator(uint8_t c)
{
    // The signed cast makes bytes from 0x80 up negative, so they separate tokens just as blanks
    // and control characters do: 0xE9 becomes -23, which is below 32. The ';' is not a separator,
    // since it is a token of its own.
    return (int8_t)c <= 32 || c == ',' || c == '\n';
}

struct S_Keyword {
    const char* pszName;
    int iCode;
};

// Exact, case-sensitive match that gives the entry's code, or -1 for a null or unknown token.
// Callers treat a negative result as no match, so codes in a table must be zero or above.
int FindKeyword(const S_Keyword* psTable, int iCount, const char* pszToken)
{
    if (pszToken == NULL)
        return -1;
    for (int i = 0; i < iCount; ++i) {
        if (strcmp(psTable[i].pszName, pszToken) == 0)
            return psTable[i].iCode;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Difficulty keys, in slot order, with where each slot lives in the record.

struct S_DifficultyKey {
    const char* pszName;
    // Byte offset of the slot's float in S_DifficultyConfig; DifficultyConfigParse writes the
    // value there.
    size_t uOffset;
};

// One name yields both the key text and the field, so DiffLevel becomes "DiffLevel" with the
// offset of fDiffLevel. Renaming a field therefore renames its key in the files too.
#define DIFFICULTY_KEY(name) { #name, offsetof(S_DifficultyConfig, f##name) }
// The position in this table is the slot number that DifficultyKeyword returns and abSeen is
// indexed by. The list must fill all kDifficultyKeys entries, as an entry left out would have a
// null name and the lookup passes every name to strcmp.
const S_DifficultyKey kasDifficultyKeys[kDifficultyKeys] = {
    DIFFICULTY_KEY(DiffLevel), DIFFICULTY_KEY(ScoreBias), DIFFICULTY_KEY(StrokeDiffLevel),
    DIFFICULTY_KEY(BallsFacedLevel), DIFFICULTY_KEY(BatOrderLevel),
    DIFFICULTY_KEY(BatRandomLevel), DIFFICULTY_KEY(BatEdgeDifficulty),
    DIFFICULTY_KEY(BatEdgeStroke), DIFFICULTY_KEY(BatEdgeAverage), DIFFICULTY_KEY(BatEdgeOrder),
    DIFFICULTY_KEY(BatEdgeBias), DIFFICULTY_KEY(BatWindowCentre), DIFFICULTY_KEY(BatWindowSize),
    DIFFICULTY_KEY(BatWindowIdealSize), DIFFICULTY_KEY(MaxPosAdjust),
    DIFFICULTY_KEY(MaxTrajAdjust), DIFFICULTY_KEY(CpuBallStump), DIFFICULTY_KEY(CpuBallBatsman),
    DIFFICULTY_KEY(CpuBallLength), DIFFICULTY_KEY(CpuContactVert),
    DIFFICULTY_KEY(CpuContactHorz), DIFFICULTY_KEY(CpuRandom), DIFFICULTY_KEY(CpuBatsmanType),
    DIFFICULTY_KEY(CpuDifficulty), DIFFICULTY_KEY(CpuBatsmanType2),
    DIFFICULTY_KEY(CpuBallsFaced), DIFFICULTY_KEY(CpuTacticsDefend),
    DIFFICULTY_KEY(CpuBattingMatchType), DIFFICULTY_KEY(CpuRequest), DIFFICULTY_KEY(CpuReward),
    DIFFICULTY_KEY(TargetSizeMin), DIFFICULTY_KEY(TargetSizeMax), DIFFICULTY_KEY(Fast),
    DIFFICULTY_KEY(Normal), DIFFICULTY_KEY(Slow), DIFFICULTY_KEY(SwingQuick),
    DIFFICULTY_KEY(SwingNormal), DIFFICULTY_KEY(LegSpinFlipper), DIFFICULTY_KEY(LegSpinSpeed),
    DIFFICULTY_KEY(LegSpinDamp), DIFFICULTY_KEY(LegSpinGreen), DIFFICULTY_KEY(LegSpinNormal),
    DIFFICULTY_KEY(LegSpinHard), DIFFICULTY_KEY(LegSpinDusty), DIFFICULTY_KEY(OffSpinArm),
    DIFFICULTY_KEY(OffSpinSpeed), DIFFICULTY_KEY(OffSpinDamp), DIFFICULTY_KEY(OffSpinGreen),
    DIFFICULTY_KEY(OffSpinNormal), DIFFICULTY_KEY(OffSpinHard), DIFFICULTY_KEY(OffSpinDusty),
    DIFFICULTY_KEY(BallSeamDamp), DIFFICULTY_KEY(BallSeamGreen), DIFFICULTY_KEY(BallSeamNormal),
    DIFFICULTY_KEY(BallSeamHard), DIFFICULTY_KEY(BallSeamDusty), DIFFICULTY_KEY(BallSwingSunny),
    DIFFICULTY_KEY(BallSwingCloudy), DIFFICULTY_KEY(BallSwingOvercast),
    DIFFICULTY_KEY(BallSwingGrey), DIFFICULTY_KEY(BallSwingNightD),
    DIFFICULTY_KEY(BallSwingNightL),
};
#undef DIFFICULTY_KEY

// ---------------------------------------------------------------------------------------
// Field-physics keys.

enum {
    // Condition opens a row and has no float of its own; the other codes each name one field of
    // the current row.
    FP_CONDITION = 0,
    FP_VEL_TO_SPIN,
    FP_SPIN_TO_VEL,
    FP_HARDNESS,
    FP_VELOCITY_REDUCE,
    FP_SPIN_REDUCE,
    FP_HORIZONTAL_BOUNCE_MIN,
    FP_KEYS
};
// Entries must stand in the order of the enum, because FieldPhysicsParse also uses the code as an
// index here to name the key in its messages.
const S_Keyword kasFieldPhysicsKeys[FP_KEYS] = {
    {"Condition", FP_CONDITION},       {"VelToSpin", FP_VEL_TO_SPIN},
    {"SpinToVel", FP_SPIN_TO_VEL},     {"Hardness", FP_HARDNESS},
    {"VelocityReduce", FP_VELOCITY_REDUCE}, {"SpinReduce", FP_SPIN_REDUCE},
    {"HorizontalBounceMin", FP_HORIZONTAL_BOUNCE_MIN},
};

// Maps a key code to its field in the row. FP_CONDITION gives NULL, and the parser writes through
// the result unchecked, so it must deal with Condition first, and a new key needs its own case
// here.
float* FieldPhysicsSlot(S_FieldPhysics* psRow, int iKey)
{
    switch (iKey) {
    case FP_VEL_TO_SPIN: return &psRow->fVelToSpin;
    case FP_SPIN_TO_VEL: return &psRow->fSpinToVel;
    case FP_HARDNESS: return &psRow->fHardness;
    case FP_VELOCITY_REDUCE: return &psRow->fVelocityReduce;
    case FP_SPIN_REDUCE: return &psRow->fSpinReduce;
    case FP_HORIZONTAL_BOUNCE_MIN: return &psRow->fHorizontalBounceMin;
    default: return NULL;
    }
}

// ---------------------------------------------------------------------------------------
// One-day keys.

enum { OD_RUN_RATE = 0, OD_STROKE_PROB, OD_DEF, OD_MOD, OD_AGG, OD_SIX, OD_KEYS };
// Kept in enum order for the same reason as the field-physics table: OneDayConfigParse indexes it
// by code when it reports a bad value.
const S_Keyword kasOneDayKeys[OD_KEYS] = {
    {"RunRate", OD_RUN_RATE}, {"StrokeProb", OD_STROKE_PROB}, {"Def", OD_DEF},
    {"Mod", OD_MOD},          {"Agg", OD_AGG},                {"Six", OD_SIX},
};

// The phrases are worded to follow "got" in the parsers' messages. CFG_TOKEN_END falls to the
// default.
const char* TokenKindName(int iType)
{
    switch (iType) {
    case CFG_TOKEN_INTEGER: return "an integer";
    case CFG_TOKEN_REAL: return "a real number";
    case CFG_TOKEN_WORD: return "a word";
    case CFG_TOKEN_SEMICOLON: return "';'";
    default: return "the end of the file";
    }
}

// A token nothing asked for: words are reported (a misspelt key loses its value), and so
// are numbers; a ';' means nothing and passes quietly.
void CfgReaderStray(S_CfgReader* psReader)
{
    if (psReader->iType == CFG_TOKEN_WORD)
        CfgReaderProblem(psReader, "unknown key %s ignored", psReader->szToken);
    else if (psReader->iType == CFG_TOKEN_INTEGER || psReader->iType == CFG_TOKEN_REAL)
        CfgReaderProblem(psReader, "stray number %s ignored", psReader->szToken);
}

}  // namespace

// =======================================================================================
// The file buffer and the token reader

int CfgFileOpen(S_CfgFile* psFile, const char* pszPath)
{
    if (psFile == NULL)
        return -1;
    // Cleared before anything can fail, so a failed open leaves no buffer and CfgFileClose on it
    // just returns -1. A file that is still open must be closed before its record is used again,
    // as its pointer is overwritten here.
    psFile->uSize = 0;
    psFile->pData = NULL;
    if (pszPath == NULL)
        return -1;
    S_HpfFile* psMember = hpf_open(pszPath, "r");
    if (psMember == NULL)
        return -1;
    uint32_t uSize = psMember->uSize;
    bool bEngine = false;
    // An empty file still gets one byte, because a request for zero bytes may return NULL and look
    // like a lack of memory. It opens successfully with uSize 0 and a buffer that can be closed.
    uint8_t* pucData = (uint8_t*)CfgAlloc(uSize != 0 ? uSize : 1, &bEngine);
    if (pucData == NULL) {
        LogPrintf("(CfgFileOpen) : no memory for %u bytes of %s\n", uSize, pszPath);
        hpf_close(psMember);
        return -1;
    }
    size_t uRead = uSize != 0 ? hpf_read(pucData, 1, uSize, psMember) : 0;
    hpf_close(psMember);
    // A short read fails the whole open, so a parser is not given a partly filled buffer. The
    // buffer has not been remembered yet, so bEngine alone picks how to release it.
    if (uRead != uSize) {
        LogPrintf("(CfgFileOpen) : read %u of %u bytes of %s\n", (unsigned)uRead, uSize,
                  pszPath);
        if (bEngine)
            RwFree(pucData);
        else
            free(pucData);
        return -1;
    }
    if (bEngine)
        CfgRememberEngineBuffer(pucData);
    psFile->uSize = uSize;
    psFile->pData = pucData;
    return 0;
}

int CfgFileClose(S_CfgFile* psFile)
{
    // A NULL pData means nothing is open. Closing clears it, so a second close of the same record
    // returns -1 and does not free the buffer twice.
    if (psFile == NULL || psFile->pData == NULL)
        return -1;
    if (CfgForgetEngineBuffer(psFile->pData) && RwEngineInstance != NULL)
        RwFree(psFile->pData);
    else
        free(psFile->pData);
    psFile->pData = NULL;
    psFile->uSize = 0;
    return 0;
}

// Reads one token from *puPos on and leaves *puPos where the next call must start. uSize is the
// length of the data, not of pszToken, which must have room for kCfgTokenBytes characters. The
// text "Def 6553;" gives a word, an integer, a semicolon and then the end.
int CfgNextToken(char* pszToken, uint64_t uSize, const uint8_t* pData, uint64_t* puPos,
                 int* pbCut)
{
    // Set before the early returns, so the caller reads a valid flag whichever way the call ends.
    if (pbCut != NULL)
        *pbCut = 0;
    if (pszToken == NULL)
        return CFG_TOKEN_END;
    pszToken[0] = '\0';
    if (puPos == NULL || pData == NULL || *puPos >= uSize)
        return CFG_TOKEN_END;

    uint32_t uLength = 0;
    bool bStarted = false;
    bool bNotInteger = false;
    bool bWord = false;
    bool bCut = false;
    while (*puPos < uSize) {
        uint8_t c = pData[*puPos];
        // A ';' ends a token even with no blank before it. It is consumed only when it comes
        // first; in "12;" the call that returns 12 leaves it in place, and the next call returns
        // it.
        if (c == ';') {
            if (!bStarted) {
                pszToken[0] = ';';
                pszToken[1] = '\0';
                ++*puPos;
                return CFG_TOKEN_SEMICOLON;
            }
            break;  // the ';' is the next token
        }
        ++*puPos;
        // Separators before a token are skipped, and the one that ends a token is consumed with
        // it.
        if (IsSeparator(c)) {
            if (bStarted)
                break;
            continue;
        }
        bStarted = true;
        bool bDigit = c >= '0' && c <= '9';
        // The kind depends only on which characters occur, not on whether they form a number.
        // Digits and '-' make an integer, a '.' makes it real, and anything else makes it a word.
        // So "-5" is an integer, "0.5" a real, and "1e5" and "+5" are words.
        if (!bDigit && c != '-')
            bNotInteger = true;
        if (!bDigit && c != '-' && c != '.')
            bWord = true;
        // Characters past the limit are dropped, but the loop goes on to the token's end, so the
        // rest does not come back as a second token. One byte is held for the terminator, and the
        // dropped characters still count towards the kind.
        if (uLength < kCfgTokenBytes - 1)
            pszToken[uLength++] = (char)c;
        else
            bCut = true;
    }
    pszToken[uLength] = '\0';
    if (pbCut != NULL)
        *pbCut = bCut ? 1 : 0;
    // Only separators were left: that is the end, not an empty number.
    if (!bStarted)
        return CFG_TOKEN_END;
    if (!bNotInteger)
        return CFG_TOKEN_INTEGER;
    return bWord ? CFG_TOKEN_WORD : CFG_TOKEN_REAL;
}

// =======================================================================================
// Reader helpers shared with the shot files

void CfgReaderInit(S_CfgReader* psReader, const S_CfgFile* psFile, const char* pszSource,
                   const char* pszFunction)
{
    // The reader keeps these pointers without copying, so the file record, its buffer and both
    // strings must outlive it.
    psReader->psFile = psFile;
    psReader->uPos = 0;
    psReader->szToken[0] = '\0';
    psReader->iType = CFG_TOKEN_END;
    psReader->pszSource = pszSource != NULL ? pszSource : "(unnamed)";
    psReader->pszFunction = pszFunction;
    psReader->iProblems = 0;
}

int CfgReaderNext(S_CfgReader* psReader)
{
    int bCut = 0;
    const S_CfgFile* psFile = psReader->psFile;
    // A missing file reads as an empty one. At the end of the data the position no longer moves,
    // so further calls keep returning the end; a parser that meets it while fetching a value can
    // simply go back to its loop.
    if (psFile == NULL) {
        psReader->szToken[0] = '\0';
        psReader->iType = CFG_TOKEN_END;
        return CFG_TOKEN_END;
    }
    psReader->iType = CfgNextToken(psReader->szToken, psFile->uSize, psFile->pData,
                                   &psReader->uPos, &bCut);
    // The shortened token is still returned and used; the cut only adds a problem to the count.
    if (bCut)
        CfgReaderProblem(psReader, "token %s... longer than %u characters cut",
                         psReader->szToken, kCfgTokenBytes - 1);
    return psReader->iType;
}

void CfgReaderProblem(S_CfgReader* psReader, const char* pszFormat, ...)
{
    // Every problem is counted but only the first kCfgReportedProblems are logged, which keeps a
    // badly damaged file from flooding the log. CfgReaderFinish reports the difference.
    ++psReader->iProblems;
    if (psReader->iProblems > kCfgReportedProblems)
        return;
    char szText[192];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    LogPrintf("(%s) : %s : %s\n", psReader->pszFunction, psReader->pszSource, szText);
}

// Belongs after the last possible problem, including the checks for missing keys, or its count
// would be too low.
void CfgReaderFinish(S_CfgReader* psReader)
{
    if (psReader->iProblems > kCfgReportedProblems)
        LogPrintf("(%s) : %s : %d more problems not shown\n", psReader->pszFunction,
                  psReader->pszSource, psReader->iProblems - kCfgReportedProblems);
}

int32_t CfgAtoi(const char* pszToken)
{
    if (pszToken == NULL)
        return 0;
    errno = 0;
    // Parsed in a wider type so that values beyond 32 bits can be clamped instead of wrapping:
    // "3000000000" gives 2147483647. Parsing stops at the first character that does not fit, and a
    // token with no leading number, such as "-", gives 0.
    long long llValue = strtoll(pszToken, NULL, 10);
    if (llValue > INT32_MAX)
        return INT32_MAX;
    if (llValue < INT32_MIN)
        return INT32_MIN;
    return (int32_t)llValue;
}

float CfgAtof(const char* pszToken)
{
    if (pszToken == NULL)
        return 0.0f;
    double dValue = strtod(pszToken, NULL);
    // Only a NaN differs from itself. strtod accepts "nan" and "inf" as text; the first becomes 0
    // here and the second is clamped below.
    if (dValue != dValue)
        return 0.0f;
    // Clamped before the cast, because converting a double outside the range of float is
    // undefined.
    if (dValue > FLT_MAX)
        return FLT_MAX;
    if (dValue < -FLT_MAX)
        return -FLT_MAX;
    return (float)dValue;
}

// Converts 16.16 fixed point, where 65536 stands for 1: 98304 gives 1.5 and -32768 gives -0.5.
float CfgFixed(int32_t iValue)
{
    return (float)((double)iValue / 65536.0);
}

// =======================================================================================
// Keyword lookups

int DifficultyKeyword(const char* pszToken)
{
    if (pszToken == NULL)
        return -1;
    // The result is the table position itself, which doubles as the slot number, so no separate
    // code is stored.
    for (int i = 0; i < kDifficultyKeys; ++i) {
        if (strcmp(kasDifficultyKeys[i].pszName, pszToken) == 0)
            return i;
    }
    return -1;
}

int FieldPhysicsKeyword(const char* pszToken)
{
    return FindKeyword(kasFieldPhysicsKeys, FP_KEYS, pszToken);
}

int OneDayKeyword(const char* pszToken)
{
    return FindKeyword(kasOneDayKeys, OD_KEYS, pszToken);
}

// =======================================================================================
// Parsers

int DifficultyConfigParse(const S_CfgFile* psFile, S_DifficultyConfig* psRecord,
                          const char* pszSource)
{
    // The result is 0 on every path, including null arguments, so it says nothing about success;
    // problems show only in the log.
    if (psFile == NULL || psRecord == NULL)
        return 0;
    S_CfgReader sReader;
    CfgReaderInit(&sReader, psFile, pszSource, "DifficultyConfigParse");
    // Marks the slots that received a valid value, so that the gaps can be reported at the end. A
    // key given with a bad value stays unmarked and is reported there as well.
    bool abSeen[kDifficultyKeys] = {};
    while (CfgReaderNext(&sReader) != CFG_TOKEN_END) {
        int iSlot = sReader.iType == CFG_TOKEN_WORD ? DifficultyKeyword(sReader.szToken) : -1;
        if (iSlot < 0) {
            CfgReaderStray(&sReader);
            continue;
        }
        // The token after a key is consumed whatever its kind, and if it is rejected, reading goes
        // on after it.
        int iValueType = CfgReaderNext(&sReader);
        // Whole numbers need a decimal point here: "DiffLevel 1" is reported and leaves the slot
        // alone, while "DiffLevel 1.0" is stored.
        if (iValueType != CFG_TOKEN_REAL) {
            CfgReaderProblem(&sReader, "%s wants a real number, got %s %s",
                             kasDifficultyKeys[iSlot].pszName, TokenKindName(iValueType),
                             sReader.szToken);
            continue;
        }
        float fValue = CfgAtof(sReader.szToken);
        // Written through the table's offset, which relies on every listed field being a float. If
        // a key occurs twice, the later value wins.
        memcpy((uint8_t*)psRecord + kasDifficultyKeys[iSlot].uOffset, &fValue, sizeof(float));
        abSeen[iSlot] = true;
    }
    for (int i = 0; i < kDifficultyKeys; ++i) {
        if (!abSeen[i])
            CfgReaderProblem(&sReader, "key %s missing, its value kept",
                             kasDifficultyKeys[i].pszName);
    }
    CfgReaderFinish(&sReader);
    return 0;
}

int FieldPhysicsParse(const S_CfgFile* psFile, S_FieldPhysics* pasRows, const char* pszSource)
{
    // pasRows must have room for kFieldPhysicsRows rows. As in the difficulty parser, the result
    // is always 0.
    if (psFile == NULL || pasRows == NULL)
        return 0;
    S_CfgReader sReader;
    CfgReaderInit(&sReader, psFile, pszSource, "FieldPhysicsParse");
    int iRow = -1;  // no row until the first Condition; kFieldPhysicsRows: past the last
    int iConditions = 0;
    while (CfgReaderNext(&sReader) != CFG_TOKEN_END) {
        int iKey = sReader.iType == CFG_TOKEN_WORD ? FieldPhysicsKeyword(sReader.szToken) : -1;
        if (iKey < 0) {
            CfgReaderStray(&sReader);
            continue;
        }
        int iValueType = CfgReaderNext(&sReader);
        // Handled before the check for a real number, since Condition takes an integer and has no
        // slot to write to.
        if (iKey == FP_CONDITION) {
            if (iValueType != CFG_TOKEN_INTEGER) {
                CfgReaderProblem(&sReader, "Condition wants a number, got %s %s",
                                 TokenKindName(iValueType), sReader.szToken);
                continue;
            }
            // Rows are taken in file order; the number only labels them.
            ++iConditions;
            // iRow stops at kFieldPhysicsRows, one past the last row, so values under surplus
            // Conditions are recognised and ignored below. iConditions counts on regardless.
            if (iRow < kFieldPhysicsRows)
                ++iRow;
            if (iRow >= kFieldPhysicsRows)
                CfgReaderProblem(&sReader, "Condition %s beyond the %d rows ignored",
                                 sReader.szToken, kFieldPhysicsRows);
            continue;
        }
        if (iValueType != CFG_TOKEN_REAL) {
            CfgReaderProblem(&sReader, "%s wants a real number, got %s %s",
                             kasFieldPhysicsKeys[iKey].pszName, TokenKindName(iValueType),
                             sReader.szToken);
            continue;
        }
        // Guards the index used below: iRow is -1 before the first Condition and kFieldPhysicsRows
        // after too many.
        if (iRow < 0 || iRow >= kFieldPhysicsRows) {
            CfgReaderProblem(&sReader, "%s %s outside a Condition row ignored",
                             kasFieldPhysicsKeys[iKey].pszName, sReader.szToken);
            continue;
        }
        *FieldPhysicsSlot(&pasRows[iRow], iKey) = CfgAtof(sReader.szToken);
    }
    // Rows the file does not reach are not touched, so they hold whatever the caller had in them.
    if (iConditions < kFieldPhysicsRows)
        CfgReaderProblem(&sReader, "%d of %d Condition rows given, the others kept", iConditions,
                         kFieldPhysicsRows);
    CfgReaderFinish(&sReader);
    return 0;
}

int OneDayConfigParse(const S_CfgFile* psFile, S_OneDayConfig* psRecord, const char* pszSource)
{
    if (psFile == NULL || psRecord == NULL)
        return 0;
    S_CfgReader sReader;
    CfgReaderInit(&sReader, psFile, pszSource, "OneDayConfigParse");
    // Only a Six moves this on, so Six has to be the last key of its group in the file.
    int iRow = 0;            // the row Def, Mod, Agg and Six fill
    int iRunRates = 0;       // RunRate values stored
    bool bPending = false;   // a RunRate line's first number has been read
    int iExtraRunRates = 0;
    int iExtraRows = 0;
    while (CfgReaderNext(&sReader) != CFG_TOKEN_END) {
        int iKey = sReader.iType == CFG_TOKEN_WORD ? OneDayKeyword(sReader.szToken) : -1;
        if (iKey < 0) {
            CfgReaderStray(&sReader);
            continue;
        }
        switch (iKey) {
        case OD_RUN_RATE:
            // A line reads "RunRate <phase> <rate>": the second number is the one kept.
            for (int i = 0; i < 2; ++i) {
                // For "RunRate 1 4" the first pass reads 1 and sets bPending, and the second
                // stores 4 in the next free entry of aiRunRate. The phase number is not looked at,
                // so the rates must be listed in phase order.
                int iType = CfgReaderNext(&sReader);
                if (iType == CFG_TOKEN_END || iType == CFG_TOKEN_WORD)
                    break;
                if (iType != CFG_TOKEN_INTEGER)
                    continue;
                if (!bPending) {
                    bPending = true;
                    continue;
                }
                bPending = false;
                // Surplus values are only counted here and reported once after the loop.
                if (iRunRates < kOneDayRunRates)
                    psRecord->aiRunRate[iRunRates++] = CfgAtoi(sReader.szToken);
                else
                    ++iExtraRunRates;
            }
            break;
        case OD_STROKE_PROB:
            // The values of StrokeProb are read and dropped. Without this they would come back to
            // the main loop and be reported as stray numbers.
            for (int i = 0; i < 3; ++i) {
                int iType = CfgReaderNext(&sReader);
                if (iType == CFG_TOKEN_END || iType == CFG_TOKEN_WORD)
                    break;
            }
            break;
        default: {
            int iType = CfgReaderNext(&sReader);
            // Def, Mod, Agg and Six take fixed-point integers, so a half is written 32768; "0.5"
            // is a real and is rejected.
            if (iType != CFG_TOKEN_INTEGER) {
                if (iType != CFG_TOKEN_END)
                    CfgReaderProblem(&sReader, "%s wants a 16.16 integer, got %s %s",
                                     kasOneDayKeys[iKey].pszName, TokenKindName(iType),
                                     sReader.szToken);
                break;
            }
            // Once the last row has had its Six, iRow equals kOneDayRows and is no longer a valid
            // index, so later values are counted and not stored.
            if (iRow >= kOneDayRows) {
                ++iExtraRows;
                break;
            }
            float fValue = CfgFixed(CfgAtoi(sReader.szToken));
            S_OneDayRow* psRow = &psRecord->asRows[iRow];
            if (iKey == OD_DEF)
                psRow->fDef = fValue;
            else if (iKey == OD_MOD)
                psRow->fMod = fValue;
            else if (iKey == OD_AGG)
                psRow->fAgg = fValue;
            else {
                // Six closes the row. "Def 65536 Mod 32768 Agg 0 Six 131072" fills row 0 with 1,
                // 0.5, 0 and 2, and the next Def goes to row 1.
                psRow->fSix = fValue;
                ++iRow;
            }
            break;
        }
        }
    }
    if (iRunRates < kOneDayRunRates)
        CfgReaderProblem(&sReader, "%d of %d RunRate values given", iRunRates, kOneDayRunRates);
    if (iExtraRunRates > 0)
        CfgReaderProblem(&sReader, "%d RunRate values beyond %d ignored", iExtraRunRates,
                         kOneDayRunRates);
    // iRow went up once for each stored Six, so it is also the number of completed rows.
    // iExtraRows below counts single values, not rows.
    if (iRow < kOneDayRows)
        CfgReaderProblem(&sReader, "%d of %d Six rows given", iRow, kOneDayRows);
    if (iExtraRows > 0)
        CfgReaderProblem(&sReader, "%d values beyond row %d ignored", iExtraRows, kOneDayRows);
    CfgReaderFinish(&sReader);
    return 0;
}

S_FieldPhysics* BallGetFieldPhysics(void)
{
    // Gives the first of kFieldPhysicsRows rows in the shared table itself, not a copy. Writes
    // through it are seen by every other user, and it must not be freed.
    return g_asFieldPhysics;
}
