// Shot files: how a struck ball leaves the bat for one stroke, and how hard the stroke is.
#include <climits>
#include <cstdio>
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"

namespace {

enum {
    SAF_KEY_TYPE = 0,
    SAF_KEY_EDGE_MODIFIER,
    SAF_KEY_EDGE_MODIFIER6,
    SAF_KEY_DIFFICULTY,
    SAF_KEY_DIFFICULTY3,
    SAF_KEY_DIFFICULTY6,
    SAF_KEY_REWARD,
    SAF_KEY_REWARD3,
    SAF_KEY_REWARD6,
    SAF_KEY_EDGE_PROB,
    SAF_KEY_EDGE_PROB3,
    SAF_KEY_EDGE_PROB6,
    SAF_KEY_BOWLER_TYPES,
    SAF_KEY_BALL_STUMPS,
    SAF_KEY_BALL_BATSMAN,
    SAF_KEY_BALL_LENGTH,
    SAF_KEY_MODE,
    SAF_ACTION_KEYS,  // the words below are known but start nothing
    SAF_KEY_NORMAL = SAF_ACTION_KEYS,
    SAF_KEY_6HIT,
    SAF_KEY_SPECIAL,
    SAF_KEY_KEYFRAME,
    SAF_KEY_FRAME,
    SAF_KEY_DIRECTION,
    SAF_KEY_DIRECTION_AREA,
    SAF_KEY_POWER,
    SAF_KEY_POWER_AREA,
    SAF_KEYS
};

const char* const kapszSafKeys[SAF_KEYS] = {
    "Type",      "EdgeModifier", "EdgeModifier6", "Difficulty",  "Difficulty3",  "Difficulty6",
    "Reward",    "Reward3",      "Reward6",       "EdgeProb",    "EdgeProb3",    "EdgeProb6",
    "BowlerTypes", "BallStumps", "BallBatsman",   "BallLength",  "Mode",         "Normal",
    "6Hit",      "Special",      "KeyFrame",      "Frame",       "Direction",    "DirectionArea",
    "Power",     "PowerArea",
};

// Degrees per file unit of the angles, and the power scale.
constexpr double kSafElevationPerUnit = -0.0439453125;  // 0 -> +90, 2048 -> 0, 4096 -> -90
constexpr double kSafDirectionPerUnit = 0.087890625;    // 0..4096 -> 0..360
constexpr double kSafSafPowerScale = 0.5;

double Units(int32_t iValue)
{
    return (double)iValue / 65536.0;
}

// A file that ends where a value should be is short; what it lacks is told once, at its
// end, so a value cut off by the end is not a problem of its own.
void ReadInteger(S_CfgReader* psReader, int iKey, int32_t* piField)
{
    int iType = CfgReaderNext(psReader);
    if (iType == CFG_TOKEN_INTEGER)
        *piField = CfgAtoi(psReader->szToken);
    else if (iType != CFG_TOKEN_END)
        CfgReaderProblem(psReader, "%s wants an integer, got %s", kapszSafKeys[iKey], psReader->szToken);
}

void ReadFixed(S_CfgReader* psReader, int iKey, float* pfField)
{
    int iType = CfgReaderNext(psReader);
    if (iType == CFG_TOKEN_INTEGER)
        *pfField = CfgFixed(CfgAtoi(psReader->szToken));
    else if (iType != CFG_TOKEN_END)
        CfgReaderProblem(psReader, "%s wants a 16.16 integer, got %s", kapszSafKeys[iKey], psReader->szToken);
}

// Whether the reader's token is the file's last: a word cut off by the end of a short file.
bool AtLastToken(const S_CfgReader* psReader)
{
    char szAhead[kCfgTokenBytes];
    uint64_t uPos = psReader->uPos;
    int bCut = 0;
    return CfgNextToken(szAhead, psReader->psFile->uSize, psReader->psFile->pData, &uPos, &bCut) == CFG_TOKEN_END;
}

// Which key frames of the Normal and 6Hit blocks a file has given so far.
using SafFramesRead = bool[2][kSafKeyFrames];

// One Mode block, after its Mode word: the mode, KeyFrame, the key-frame number and six
// name/value pairs. A block that does not fit stops where it stops; what follows is read
// as ordinary tokens. A block read whole is marked in abRead.
void ReadModeBlock(S_CfgReader* psReader, S_SafShot* psShot, SafFramesRead& abRead)
{
    int iType = CfgReaderNext(psReader);
    if (iType == CFG_TOKEN_END)
        return;
    int iBlock;
    if (iType == CFG_TOKEN_WORD && psReader->szToken[0] == 'N')
        iBlock = SAF_BLOCK_NORMAL;
    else if (psReader->szToken[0] == '6' &&
             (iType == CFG_TOKEN_WORD || iType == CFG_TOKEN_INTEGER || iType == CFG_TOKEN_REAL))
        iBlock = SAF_BLOCK_6HIT;
    else {
        if (!(iType == CFG_TOKEN_WORD && strcmp(psReader->szToken, "Special") == 0))
            CfgReaderProblem(psReader, "Mode %s not understood, block skipped", psReader->szToken);
        return;
    }

    CfgReaderNext(psReader);  // the KeyFrame word
    iType = CfgReaderNext(psReader);
    if (iType == CFG_TOKEN_END)
        return;
    int32_t iNumber = CfgAtoi(psReader->szToken);
    int iKey;
    if (iType == CFG_TOKEN_INTEGER && iNumber == 0)
        iKey = 0;
    else if (iType != CFG_TOKEN_END && iNumber >= 1 && iNumber < kSafKeyFrames)
        iKey = iNumber;
    else {
        CfgReaderProblem(psReader, "key frame %s outside 0..%d, block skipped",
                         psReader->szToken, kSafKeyFrames - 1);
        return;
    }

    // Frame, elevation, direction, direction spread, power, power spread: the names are
    // not checked, their order gives the meaning.
    int32_t aiValue[6];
    for (int i = 0; i < 6; ++i) {
        if (CfgReaderNext(psReader) == CFG_TOKEN_END || CfgReaderNext(psReader) == CFG_TOKEN_END)
            return;  // the file is short: told once, with what else it lacks, at its end
        aiValue[i] = CfgAtoi(psReader->szToken);
    }
    S_SafKeyFrame* psKey = &psShot->asKey[iBlock][iKey];
    psKey->iFrame = aiValue[0] < INT32_MAX ? aiValue[0] + 1 : INT32_MAX;
    psKey->fElevation = (float)((Units(aiValue[1]) - 2048.0) * kSafElevationPerUnit);
    psKey->fDirection = (float)(Units(aiValue[2]) * kSafDirectionPerUnit - 180.0);
    psKey->fDirectionArea = (float)(Units(aiValue[3]) * kSafDirectionPerUnit);
    psKey->fPower = (float)(Units(aiValue[4]) * kSafSafPowerScale);
    psKey->fPowerArea = (float)(Units(aiValue[5]) * kSafSafPowerScale);
    abRead[iBlock][iKey] = true;
}

}  // namespace

int SafKeyword(const char* pszToken)
{
    if (pszToken == NULL)
        return -1;
    for (int i = 0; i < SAF_KEYS; ++i) {
        if (strcmp(kapszSafKeys[i], pszToken) == 0)
            return i;
    }
    return -1;
}

int SafParse(const S_CfgFile* psFile, S_SafShot* psShot, const char* pszSource)
{
    if (psFile == NULL || psShot == NULL)
        return 0;
    S_CfgReader sReader;
    CfgReaderInit(&sReader, psFile, pszSource, "SafParse");
    bool abSeen[SAF_KEY_MODE] = {};
    SafFramesRead abFrames = {};
    char szLastUnknown[kCfgTokenBytes] = "";  // an unknown word that ends the file
    bool bCut = false;                         // the file ends inside a key or a block
    while (CfgReaderNext(&sReader) != CFG_TOKEN_END) {
        int iKey = sReader.iType == CFG_TOKEN_WORD ? SafKeyword(sReader.szToken) : -1;
        if (iKey < 0) {
            // Told below, unless it is a key cut short with the file.
            if (sReader.iType == CFG_TOKEN_WORD && AtLastToken(&sReader))
                snprintf(szLastUnknown, sizeof(szLastUnknown), "%s", sReader.szToken);
            else if (sReader.iType == CFG_TOKEN_WORD)
                CfgReaderProblem(&sReader, "unknown key %s ignored", sReader.szToken);
            else if (sReader.iType != CFG_TOKEN_SEMICOLON)
                CfgReaderProblem(&sReader, "stray number %s ignored", sReader.szToken);
            continue;
        }
        if (iKey < SAF_KEY_MODE)
            abSeen[iKey] = true;
        switch (iKey) {
        case SAF_KEY_TYPE:
            if (CfgReaderNext(&sReader) == CFG_TOKEN_WORD) {
                char c = sReader.szToken[0];
                if (c == 'D')
                    psShot->iType = SAF_TYPE_DEFENSIVE;
                else if (c == 'M')
                    psShot->iType = SAF_TYPE_MODERATE;
                else if (c == 'A')
                    psShot->iType = SAF_TYPE_AGGRESSIVE;
                else
                    CfgReaderProblem(&sReader, "Type %s is none of D, M, A", sReader.szToken);
            } else if (sReader.iType != CFG_TOKEN_END)
                CfgReaderProblem(&sReader, "Type wants a word, got %s", sReader.szToken);
            break;
        case SAF_KEY_EDGE_MODIFIER: ReadInteger(&sReader, iKey, &psShot->iEdgeModifier); break;
        case SAF_KEY_EDGE_MODIFIER6: ReadInteger(&sReader, iKey, &psShot->iEdgeModifier6); break;
        case SAF_KEY_BOWLER_TYPES: ReadInteger(&sReader, iKey, &psShot->iBowlerTypes); break;
        case SAF_KEY_BALL_STUMPS: ReadInteger(&sReader, iKey, &psShot->iBallStumps); break;
        case SAF_KEY_BALL_BATSMAN: ReadInteger(&sReader, iKey, &psShot->iBallBatsman); break;
        case SAF_KEY_BALL_LENGTH: ReadInteger(&sReader, iKey, &psShot->iBallLength); break;
        case SAF_KEY_DIFFICULTY: ReadFixed(&sReader, iKey, &psShot->fDifficulty); break;
        case SAF_KEY_DIFFICULTY3: ReadFixed(&sReader, iKey, &psShot->fDifficulty3); break;
        case SAF_KEY_DIFFICULTY6: ReadFixed(&sReader, iKey, &psShot->fDifficulty6); break;
        case SAF_KEY_REWARD: ReadFixed(&sReader, iKey, &psShot->fReward); break;
        case SAF_KEY_REWARD3: ReadFixed(&sReader, iKey, &psShot->fReward3); break;
        case SAF_KEY_REWARD6: ReadFixed(&sReader, iKey, &psShot->fReward6); break;
        case SAF_KEY_EDGE_PROB: ReadFixed(&sReader, iKey, &psShot->fEdgeProb); break;
        case SAF_KEY_EDGE_PROB3: ReadFixed(&sReader, iKey, &psShot->fEdgeProb3); break;
        case SAF_KEY_EDGE_PROB6: ReadFixed(&sReader, iKey, &psShot->fEdgeProb6); break;
        case SAF_KEY_MODE: ReadModeBlock(&sReader, psShot, abFrames); break;
        default: break;  // a known word that starts nothing on its own
        }
        // A key whose value the end of the file took is as missing as one never written.
        if (sReader.iType == CFG_TOKEN_END) {
            bCut = true;
            if (iKey < SAF_KEY_MODE)
                abSeen[iKey] = false;
        }
    }
    // A stroke lacking its key frames launches nothing, so a file that ends before all of its
    // keys and both blocks' five key frames (one cut short, most often) is named, once.
    int iMissingKeys = 0;
    const char* pszFirstMissing = NULL;
    for (int i = 0; i < SAF_KEY_MODE; ++i) {
        if (!abSeen[i] && iMissingKeys++ == 0)
            pszFirstMissing = kapszSafKeys[i];
    }
    int iMissingFrames = 0;
    for (const auto& abBlock : abFrames)
        for (bool bRead : abBlock)
            iMissingFrames += bRead ? 0 : 1;
    if (iMissingKeys == 0 && iMissingFrames == 0 && szLastUnknown[0] != '\0')
        CfgReaderProblem(&sReader, "unknown key %s ignored", szLastUnknown);
    else if (iMissingKeys == 1 && iMissingFrames == 0)
        CfgReaderProblem(&sReader, "key %s missing, its value kept", pszFirstMissing);
    else if (iMissingKeys > 0 || iMissingFrames > 0)
        CfgReaderProblem(&sReader, "%s: %d of %d keys missing%s%s%s, %d of %d key frames missing; their values kept",
                         bCut || szLastUnknown[0] != '\0' ? "cut short" : "incomplete", iMissingKeys, SAF_KEY_MODE, iMissingKeys > 0 ? " (" : "",
                         iMissingKeys > 0 ? pszFirstMissing : "", iMissingKeys > 0 ? " first)" : "", iMissingFrames,
                         2 * kSafKeyFrames);
    CfgReaderFinish(&sReader);
    return 0;
}
