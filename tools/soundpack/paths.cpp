// The 224 sounds of the pack by id: the path by which the game names each one (its folder,
// then its file name). The folder says what the sound is for.
#include "tools/soundpack/soundpack.h"

namespace {

// Ties each sound id to one path and derives from that path the WAV file the sound is built from.
// An id is nothing but a position in this array, so the order of the rows is data: the pack's
// layout, the rows of the generated table and the serial numbers of the streams all follow it.
// SoundPackSourceFile reads the array through SoundPackPath, so one range check serves both.
// Inserting, removing or moving a row shifts the ids behind it, and the numbers at the line ends
// have to be kept in step by hand.
const char* const g_apszSoundPaths[kSoundPackCount] = {
    "\\England\\AwayBat\\APPEAL1.OGG",  // 0
    "\\England\\AwayBat\\APPEAL2.OGG",  // 1
    "\\England\\AwayBat\\APPEAL3.OGG",  // 2
    "\\England\\AwayBat\\APPEAL4.OGG",  // 3
    "\\England\\AwayBat\\CLAP1.OGG",  // 4
    "\\England\\AwayBat\\CLAP2.OGG",  // 5
    "\\England\\AwayBat\\CLAP3.OGG",  // 6
    "\\England\\AwayBat\\CLAP4.OGG",  // 7
    "\\England\\AwayBat\\CLAP5.OGG",  // 8
    "\\England\\AwayBat\\CLAP6.OGG",  // 9
    "\\England\\AwayBat\\CLAP7.OGG",  // 10
    "\\England\\AwayBat\\CLAP8.OGG",  // 11
    "\\England\\AwayBat\\CLAP9.OGG",  // 12
    "\\England\\AwayBat\\DROP1.OGG",  // 13
    "\\England\\AwayBat\\FIELD1.OGG",  // 14
    "\\England\\AwayBat\\FOUR1.OGG",  // 15
    "\\England\\AwayBat\\FOUR2A.OGG",  // 16
    "\\England\\AwayBat\\FOUR2B.OGG",  // 17
    "\\England\\AwayBat\\FOUR3.OGG",  // 18
    "\\England\\AwayBat\\LBW1.OGG",  // 19
    "\\England\\AwayBat\\LBW2.OGG",  // 20
    "\\England\\AwayBat\\LBW3.OGG",  // 21
    "\\England\\AwayBat\\NEAR1A.OGG",  // 22
    "\\England\\AwayBat\\NEAR1B.OGG",  // 23
    "\\England\\AwayBat\\NEAR2A.OGG",  // 24
    "\\England\\AwayBat\\NEAR2B.OGG",  // 25
    "\\England\\AwayBat\\NEAR3.OGG",  // 26
    "\\England\\AwayBat\\OUT1.OGG",  // 27
    "\\England\\AwayBat\\OUT2.OGG",  // 28
    "\\England\\AwayBat\\OUT3.OGG",  // 29
    "\\England\\AwayBat\\OUT4.OGG",  // 30
    "\\England\\AwayBat\\RUNS1.OGG",  // 31
    "\\England\\AwayBat\\RUNS2A.OGG",  // 32
    "\\England\\AwayBat\\RUNS2B.OGG",  // 33
    "\\England\\AwayBat\\RUNS3A.OGG",  // 34
    "\\England\\AwayBat\\RUNS3B.OGG",  // 35
    "\\England\\HomeBat\\APPEAL1.OGG",  // 36
    "\\England\\HomeBat\\APPEAL2.OGG",  // 37
    "\\England\\HomeBat\\APPEAL3.OGG",  // 38
    "\\England\\HomeBat\\APPEAL4.OGG",  // 39
    "\\England\\HomeBat\\APPEAL5.OGG",  // 40
    "\\England\\HomeBat\\CLAP1.OGG",  // 41
    "\\England\\HomeBat\\CLAP11.OGG",  // 42
    "\\England\\HomeBat\\CLAP2.OGG",  // 43
    "\\England\\HomeBat\\CLAP3.OGG",  // 44
    "\\England\\HomeBat\\CLAP4.OGG",  // 45
    "\\England\\HomeBat\\CLAP6.OGG",  // 46
    "\\England\\HomeBat\\CLAP7.OGG",  // 47
    "\\England\\HomeBat\\CLAP8.OGG",  // 48
    "\\England\\HomeBat\\CLAP9.OGG",  // 49
    "\\England\\HomeBat\\DROP1.OGG",  // 50
    "\\England\\HomeBat\\FIELD1.OGG",  // 51
    "\\England\\HomeBat\\FOUR1A.OGG",  // 52
    "\\England\\HomeBat\\FOUR1B.OGG",  // 53
    "\\England\\HomeBat\\FOUR2A.OGG",  // 54
    "\\England\\HomeBat\\FOUR2B.OGG",  // 55
    "\\England\\HomeBat\\FOUR2C.OGG",  // 56
    "\\England\\HomeBat\\FOUR2D.OGG",  // 57
    "\\England\\HomeBat\\FOUR3.OGG",  // 58
    "\\England\\HomeBat\\LBW1.OGG",  // 59
    "\\England\\HomeBat\\LBW2.OGG",  // 60
    "\\England\\HomeBat\\LBW3.OGG",  // 61
    "\\England\\HomeBat\\NEAR3A.OGG",  // 62
    "\\England\\HomeBat\\NEAR3B.OGG",  // 63
    "\\England\\HomeBat\\OUT1.OGG",  // 64
    "\\England\\HomeBat\\OUT2A.OGG",  // 65
    "\\England\\HomeBat\\OUT2B.OGG",  // 66
    "\\England\\HomeBat\\OUT3.OGG",  // 67
    "\\England\\HomeBat\\RUNS1A.OGG",  // 68
    "\\England\\HomeBat\\RUNS1B.OGG",  // 69
    "\\England\\HomeBat\\RUNS1C.OGG",  // 70
    "\\England\\HomeBat\\RUNS1D.OGG",  // 71
    "\\England\\HomeBat\\RUNS2A.OGG",  // 72
    "\\England\\HomeBat\\RUNS2B.OGG",  // 73
    "\\England\\HomeBat\\RUNS2C.OGG",  // 74
    "\\England\\HomeBat\\RUNS2D.OGG",  // 75
    "\\England\\HomeBat\\RUNS3A.OGG",  // 76
    "\\England\\HomeBat\\RUNS3B.OGG",  // 77
    "\\England\\HomeBat\\RUNS3C.OGG",  // 78
    "\\England\\HomeBat\\RUNS3D.OGG",  // 79
    "\\England\\HomeBat\\RUNS4A.OGG",  // 80
    "\\England\\HomeBat\\RUNS4B.OGG",  // 81
    "\\England\\AMB1A.OGG",  // 82
    "\\England\\AMB1B.OGG",  // 83
    "\\England\\AMB1C.OGG",  // 84
    "\\England\\AMB2A.OGG",  // 85
    "\\England\\AMB2B.OGG",  // 86
    "\\England\\AMB2C.OGG",  // 87
    "\\England\\AMB2D.OGG",  // 88
    "\\England\\AMB2E.OGG",  // 89
    "\\England\\AMB2F.OGG",  // 90
    "\\England\\AMB2G.OGG",  // 91
    "\\England\\AMB3A.OGG",  // 92
    "\\England\\AMB3B.OGG",  // 93
    "\\England\\AMB3C.OGG",  // 94
    "\\England\\AMB3D.OGG",  // 95
    "\\England\\AMB3E.OGG",  // 96
    "\\England\\AMB3F.OGG",  // 97
    "\\England\\AMB3G.OGG",  // 98
    "\\England\\AMB3H.OGG",  // 99
    "\\England\\AMB3I.OGG",  // 100
    "\\England\\AMB3J.OGG",  // 101
    "\\England\\AMB_GEN.OGG",  // 102
    "\\England\\HELMET.OGG",  // 103
    "\\England\\HORN1.OGG",  // 104
    "\\England\\HORN2.OGG",  // 105
    "\\England\\IN_AIR.OGG",  // 106
    "\\England\\LOOP1.OGG",  // 107
    "\\England\\LOOP2.OGG",  // 108
    "\\England\\NOBALL_1.OGG",  // 109
    "\\England\\RUNIN1A.OGG",  // 110
    "\\England\\RUNIN1B.OGG",  // 111
    "\\England\\RUNIN1C.OGG",  // 112
    "\\England\\RUNIN1D.OGG",  // 113
    "\\England\\RUNIN1E.OGG",  // 114
    "\\England\\RUNIN2A.OGG",  // 115
    "\\England\\RUNIN2B.OGG",  // 116
    "\\England\\RUNIN2C.OGG",  // 117
    "\\England\\RUNIN3A.OGG",  // 118
    "\\England\\RUNIN3B.OGG",  // 119
    "\\England\\RUNIN3C.OGG",  // 120
    "\\FE\\ALERT.OGG",  // 121
    "\\FE\\CHANGE.OGG",  // 122
    "\\FE\\ERROR.OGG",  // 123
    "\\FE\\MOVE.OGG",  // 124
    "\\FE\\NEXTMENU.OGG",  // 125
    "\\FE\\PREVIOUS.OGG",  // 126
    "\\FE\\TRANSIT.OGG",  // 127
    "\\INGAME\\action\\BANK.OGG",  // 128
    "\\INGAME\\action\\BIGHIT1.OGG",  // 129
    "\\INGAME\\action\\BIGHIT2.OGG",  // 130
    "\\INGAME\\action\\BIGHIT3.OGG",  // 131
    "\\INGAME\\action\\BIGHIT4.OGG",  // 132
    "\\INGAME\\action\\CATCH.OGG",  // 133
    "\\INGAME\\action\\DEF1.OGG",  // 134
    "\\INGAME\\action\\DEF2.OGG",  // 135
    "\\INGAME\\action\\DEF3.OGG",  // 136
    "\\INGAME\\action\\DEF4.OGG",  // 137
    "\\INGAME\\action\\DEF5.OGG",  // 138
    "\\INGAME\\action\\DEF6.OGG",  // 139
    "\\INGAME\\action\\EDGE1.OGG",  // 140
    "\\INGAME\\action\\EDGE2.OGG",  // 141
    "\\INGAME\\action\\EDGE3.OGG",  // 142
    "\\INGAME\\action\\EDGE4.OGG",  // 143
    "\\INGAME\\action\\EDGE5.OGG",  // 144
    "\\INGAME\\action\\EDGE6.OGG",  // 145
    "\\INGAME\\action\\FIELDER1.OGG",  // 146
    "\\INGAME\\action\\FIELDER2.OGG",  // 147
    "\\INGAME\\action\\GUARD.OGG",  // 148
    "\\INGAME\\action\\HELMET.OGG",  // 149
    "\\INGAME\\action\\HIT1.OGG",  // 150
    "\\INGAME\\action\\HIT6.OGG",  // 151
    "\\INGAME\\action\\HIT7.OGG",  // 152
    "\\INGAME\\action\\HIT8.OGG",  // 153
    "\\INGAME\\action\\HIT9.OGG",  // 154
    "\\INGAME\\action\\KEEPER1.OGG",  // 155
    "\\INGAME\\action\\KEEPER2.OGG",  // 156
    "\\INGAME\\action\\KEEPER3.OGG",  // 157
    "\\INGAME\\action\\LATE_CUT.OGG",  // 158
    "\\INGAME\\action\\LEG1.OGG",  // 159
    "\\INGAME\\action\\MID_1.OGG",  // 160
    "\\INGAME\\action\\MID_2.OGG",  // 161
    "\\INGAME\\action\\MID_3.OGG",  // 162
    "\\INGAME\\action\\MID_4.OGG",  // 163
    "\\INGAME\\action\\MID_5.OGG",  // 164
    "\\INGAME\\action\\MID_7.OGG",  // 165
    "\\INGAME\\action\\MID_8.OGG",  // 166
    "\\INGAME\\action\\MID_HK.OGG",  // 167
    "\\INGAME\\action\\MID_LEG1.OGG",  // 168
    "\\INGAME\\action\\MISHIT1.OGG",  // 169
    "\\INGAME\\action\\MISHIT2.OGG",  // 170
    "\\INGAME\\action\\MISHIT3.OGG",  // 171
    "\\INGAME\\action\\MISHIT4.OGG",  // 172
    "\\INGAME\\action\\MISHIT5.OGG",  // 173
    "\\INGAME\\action\\NO1.OGG",  // 174
    "\\INGAME\\action\\NO2.OGG",  // 175
    "\\INGAME\\action\\NO3.OGG",  // 176
    "\\INGAME\\action\\NO3_WI.OGG",  // 177
    "\\INGAME\\action\\NO4.OGG",  // 178
    "\\INGAME\\action\\NO5.OGG",  // 179
    "\\INGAME\\action\\NO6.OGG",  // 180
    "\\INGAME\\action\\NO7.OGG",  // 181
    "\\INGAME\\action\\NOBALL_1.OGG",  // 182
    "\\INGAME\\action\\PADS1.OGG",  // 183
    "\\INGAME\\action\\PADS2_AP.OGG",  // 184
    "\\INGAME\\action\\PADS3.OGG",  // 185
    "\\INGAME\\action\\PADS4.OGG",  // 186
    "\\INGAME\\action\\PAT1.OGG",  // 187
    "\\INGAME\\action\\PAT2.OGG",  // 188
    "\\INGAME\\action\\PITCH.OGG",  // 189
    "\\INGAME\\action\\SCUFF.OGG",  // 190
    "\\INGAME\\action\\SHUFFLE1.OGG",  // 191
    "\\INGAME\\action\\SHUFFLE2.OGG",  // 192
    "\\INGAME\\action\\SHUFFLE3.OGG",  // 193
    "\\INGAME\\action\\SNICK1.OGG",  // 194
    "\\INGAME\\action\\SQ_CUT.OGG",  // 195
    "\\INGAME\\action\\STUMPED.OGG",  // 196
    "\\INGAME\\action\\STUMPS1.OGG",  // 197
    "\\INGAME\\action\\STUMPS2.OGG",  // 198
    "\\INGAME\\action\\STUMPS4.OGG",  // 199
    "\\INGAME\\action\\STUMPS5.OGG",  // 200
    "\\INGAME\\action\\WAIT.OGG",  // 201
    "\\INGAME\\action\\WAIT1.OGG",  // 202
    "\\INGAME\\action\\WAIT2.OGG",  // 203
    "\\INGAME\\action\\WAIT3.OGG",  // 204
    "\\INGAME\\action\\WAIT4.OGG",  // 205
    "\\INGAME\\action\\WAIT5.OGG",  // 206
    "\\INGAME\\action\\YES1.OGG",  // 207
    "\\INGAME\\action\\YES10.OGG",  // 208
    "\\INGAME\\action\\YES11.OGG",  // 209
    "\\INGAME\\action\\YES12.OGG",  // 210
    "\\INGAME\\action\\YES13.OGG",  // 211
    "\\INGAME\\action\\YES14.OGG",  // 212
    "\\INGAME\\action\\YES15.OGG",  // 213
    "\\INGAME\\action\\YES2.OGG",  // 214
    "\\INGAME\\action\\YES3.OGG",  // 215
    "\\INGAME\\action\\YES4.OGG",  // 216
    "\\INGAME\\action\\YES5.OGG",  // 217
    "\\INGAME\\action\\YES6.OGG",  // 218
    "\\INGAME\\action\\YES7.OGG",  // 219
    "\\INGAME\\action\\YES8.OGG",  // 220
    "\\INGAME\\action\\YES9.OGG",  // 221
    "\\INGAME\\ambient\\QUACK1.OGG",  // 222
    "\\INGAME\\ambient\\QUACK2.OGG",  // 223
};

}  // namespace

const char* SoundPackPath(int iId)
{
    // Both ends are tested before the array is read: 223 gives QUACK2.OGG, while -1 and 224 give
    // null. SoundPackTableSource writes an empty path for a null, and SoundSourcePlaceholder
    // returns a source without samples. Surplus rows do not compile, as the array's size is fixed,
    // but with a row too few the last entry would be null even for an id in range.
    return iId >= 0 && iId < kSoundPackCount ? g_apszSoundPaths[iId] : nullptr;
}

// Joins the folder and the table path with its separators turned, then exchanges the extension.
// For id 42 and the folder "src" the joined name is src/England/HomeBat/CLAP11.OGG, 30 characters;
// the first 26 are kept and ".wav" is added. The table's case is kept, so on a file system that
// tells case apart the folders must be spelled as in the rows, "England" but "action". Whether the
// file exists is not looked at here; SoundSourceReadWav reports that.
std::string SoundPackSourceFile(const std::string& sFolder, int iId)
{
    const char* pszPath = SoundPackPath(iId);
    // The null has to be caught before the loop below reads through the pointer. The loop in
    // soundpack's main stays within 0 to kSoundPackCount - 1 and so does not meet the empty name.
    if (pszPath == nullptr)
        return std::string();
    // No separator is added, because each table path starts with a backslash that becomes the
    // slash after the folder. A folder given as "src/" therefore yields "src//England", and an
    // empty one a name that starts at the root.
    std::string sFile = sFolder;
    // Only the table path is converted; backslashes in the caller's folder stay as they are.
    for (const char* p = pszPath; *p != '\0'; ++p)
        sFile += *p == '\\' ? '/' : *p;
    // The cut goes by length and does not look for a dot, so it relies on each row ending in four
    // characters of extension, as the present ones do with ".OGG". A row without an extension
    // would lose the end of its name.
    return sFile.substr(0, sFile.size() - 4) + ".wav";
}
