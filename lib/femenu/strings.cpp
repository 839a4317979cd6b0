// Front-end strings: one constant table searched in order, and the small text helpers.
#include "lib/femenu/femenu.h"
#include "lib/femenu/femenu_local.h"

#include <cstring>

#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

// Pairs an id with a constant text. The search is linear, so ids may have gaps and stand out of
// order, as 18 does after 20; if an id were entered twice, only the first entry would be found.
struct S_FeString {
    int32_t iId;
    // Points at a string literal, so whoever receives it must not write through it. The entries
    // with bars have the form that FeLoadScreenSet splits: names separated by "|", with an empty
    // name ending the list.
    const char* pszText;
};

// Searched in this order, which is why 35 stands after 43.
const S_FeString kasFeStrings[] = {
    {3, "Movies\\quillarypc.mpg"},
    {6, "Movies\\osperinpc.m1v"},
    {9, "Movies\\inpc.mpg"},
    {12, "Movies\\inpc.mpg"},
    {15, "Movies\\mkpc.mpg"},
    {19, "Movies\\bg1000.m1v"},
    {20, "Movies\\vidscreen.m1v"},
    {18, "Movies\\inpc.mpg"},
    {21, PACK_DATA_ROOT "\\Frontend\\TEXTURES\\"},
    {22, PACK_DATA_ROOT "\\Frontend\\FONTS\\"},
    {23, PACK_DATA_ROOT "\\Frontend\\MODELS\\"},
    {24, "user-"},
    {25, "Tarnvale"},
    {26, "host0:/Frontend/Memcard/memcard.ico"},
    {27, "no save data for current user."},
    {28, "unformatted memory card (ps2)"},
    {29, "no memory card (ps2)"},
    {30, PACK_DATA_ROOT "\\Frontend\\soundids.txt"},
    {31, PACK_DATA_ROOT "\\Frontend\\credits.txt"},
    {32, PACK_DATA_ROOT "\\Frontend\\skill_lvl_info.txt"},
    {33, "boot_screen|frame"},
    {34, "frame|mainmenu|bgmovie|ctrlr_select|press_start"},
    {36, "options|o_display|o_game|o_sound|up_select|up_create|up_delete|up_choose|cntrl_remap"},
    {37, "as_main|as_shield|as_shield_team_select|as_shield_main_menu|as_shield_stats|as_season|"
         "as_season_team_select|as_1day|as_1day_team_select|as_1day_main_menu|as_season_main_menu|"
         "as_1day_winner|as_shield_winner"},
    {38, "ec_1day_proreg|ec_champ_proreg|ec_season_1day_proreg|ec_season_champ_proreg|ec_main|"
         "ec_season|ec_1day|ec_1day_main_menu|ec_1day_team_select|ec_champ|ec_champ_team_select|"
         "ec_champ_main_menu|ec_knockout|ec_ko_team_select|ec_season_team_select|"
         "ec_season_main_menu|ec_ko_main_menu|ec_ko_prelims|ec_ko_stages|ec_1day_winner|"
         "ec_champ_winner|ec_ko_winner"},
    {39, "s_batting|ch_details|squad_select|s_partnership|s_fixtures|s_scorecard|s_summary|squad|"
         "s_batting_10|s_fielding_10|s_bowling_10"},
    {40, "it_ko_region_slct|it_wc_region_slct|it_test_squad|it_test_overs|it_ko_overs|ws_overs|"
         "it_main|it_test_playnow|it_test_main|wc_setup|wc_team_select|wc_main|wc_super6|"
         "wc_semifinal|wc_final|wc_group_stages|wc_s6_group_stages|wc_semi_group_stages|"
         "ws_team_select|ws_main_menu|ws_final|ws_match_results|it_ko_team_select|"
         "it_ko_main_menu|it_ko_stages|it_season_team_select|it_season|ft_main|it_se_main_menu|"
         "it_standings_menu|it_standings_dhaka|it_standings_sharjah|it_standings_test_champ|"
         "it_standings_wseries|it_standings_wcupgroup|it_standings_wcup6|it_rankings_menu|"
         "it_rank_bat_odi|it_rank_bat_test|it_rank_bowl_odi|it_rank_bowl_test|it_rank_team_odi|"
         "it_rank_team_test|it_ko_winner|it_test_winner|wc_winner|ws_winner"},
    {41, "ft_setup|ft_aus_long|ft_aus_short|ft_caribbean|ft_eng_long|ft_eng_short|ft_fat_aus|"
         "ft_fat_eng|ft_odi_tour|ft_saf|ft_subcont|ft_nzl_zim|ft_aus_long_team_select|"
         "ft_aus_short_team_select|ft_caribbean_team_select|ft_eng_long_team_select|"
         "ft_eng_short_team_select|ft_odi_team_select|ft_saf_team_select|"
         "ft_subcont_team_select|ft_nzl_zim_team_select|ft_aus_long_winner|"
         "ft_aus_short_winner|ft_caribbean_winner|ft_eng_long_winner|ft_eng_short_winner|"
         "ft_fat_aus_winner|ft_fat_eng_winner|ft_odi_winner|ft_saf_winner|ft_subcont_winner|"
         "ft_nzl_zim_winner"},
    {42, "hof_menu|hof_challenges|hof_tournament|hof_1day_menu|hof_1day_bat|hof_1day_bowlfield|"
         "hof_1day_partner|hof_1day_record|hof_1day_team|hof_firstclass_menu|hof_firstclass_bat|"
         "hof_firstclass_bowlfield|hof_firstclass_partner|hof_firstclass_record|"
         "hof_firstclass_team|hof_odi_menu|hof_odi_bat|hof_odi_bowlfield|hof_odi_partner|"
         "hof_odi_record|hof_odi_team|hof_test_menu|hof_test_bat|hof_test_bowlfield|"
         "hof_test_partner|hof_test_record|hof_test_team"},
    {43, "test"},
    {35, "frame|bgmovie|rm_menu|rm_addtodatabase|rm_basecopy|rm_deleteplayer|rm01_personal|"
         "rm02_management|rm03_basic|rm04_batting_1|rm05_batting_2|rm06_bowling|rm07_fielding|"
         "rm08_skills|rm09_stats|rm10_sound|rm_up_create"},
    {44, "sorry you have failed to complete the tour with a success rate of 75 or better.  "
         "please try again!"},
    {0, ""},
};

// Upper bound on the entries examined. It is larger than the present table, so a failed search has
// to stop at the closing entry, which must stay last; an entry placed beyond the 45th would not be
// found.
constexpr int kFeStringsMaxWalk = 45;
constexpr size_t kFeLowerTextBytes = 512;
// Shared by every FeLowerText call: it holds one text at a time, at most 511 characters and the
// terminator.
char s_szFeLowerText[kFeLowerTextBytes];

}  // namespace

// Walks the table from the top and returns the first entry with the id. The result is never NULL:
// an unknown id gives a readable message, so a caller cannot detect a miss with a NULL test.
const char* FeStringsGetString(int32_t iId)
{
    for (int i = 0; i < kFeStringsMaxWalk; ++i) {
        const S_FeString& sEntry = kasFeStrings[i];
        // Tested before the id comparison, so a request for id 0 that reaches the closing entry
        // ends here and gets the not-found text.
        if (sEntry.iId == 0 && sEntry.pszText[0] == '\0')
            break;
        if (sEntry.iId == iId)
            return sEntry.pszText;
    }
    return "FeStringsGetString : String Not Found";
}

// Gives the digit as a one-character string. Values above 9 are held at "9", which keeps the index
// inside the table.
const char* FeDigitChar(uint32_t uDigit)
{
    static const char* const kapszDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return uDigit < 9 ? kapszDigits[uDigit] : kapszDigits[9];
}

// Writes the value in decimal and returns the start of the buffer, so the call can be used
// directly as an argument. The buffer needs room for nine bytes: a sign, seven digits and the
// terminator.
char* FeIntToText(int32_t iValue, char* pszBuffer)
{
    char* p = pszBuffer;
    // The magnitude in unsigned arithmetic, so the most negative value does not overflow.
    uint32_t uValue = (uint32_t)iValue;
    if (iValue < 0) {
        *p++ = '-';
        // Unsigned subtraction wraps, which turns the converted negative value into its magnitude:
        // -5 is held as 4294967291, and 0 minus that is 5.
        uValue = 0u - uValue;
    }
    static const uint32_t kauPlaces[] = {1000000u, 100000u, 10000u, 1000u, 100u, 10u};
    // Set at the first non-zero digit, so leading zeros are dropped but inner ones are kept. For
    // 1205 the places above 1000 write nothing, then 1, 2 and 0 are written, and the remainder 5
    // follows after the loop. The units digit is written unconditionally, so 0 gives "0".
    bool bWriting = false;
    for (uint32_t uPlace : kauPlaces) {
        const uint32_t uDigit = uValue / uPlace;
        uValue %= uPlace;
        if (uDigit != 0 || bWriting) {
            *p++ = FeDigitChar(uDigit)[0];
            bWriting = true;
        }
    }
    *p++ = FeDigitChar(uValue)[0];
    *p = '\0';
    return pszBuffer;
}

// Returns a lower-case copy in the shared buffer, and a NULL text gives an empty one. The next
// call overwrites the result, so use it or copy it before calling again, and do not pass the
// buffer itself as the source.
char* FeLowerText(const char* pszText)
{
    if (pszText == NULL) {
        memset(s_szFeLowerText, 0, sizeof(s_szFeLowerText));
        return s_szFeLowerText;
    }
    strncpy(s_szFeLowerText, pszText, sizeof(s_szFeLowerText) - 1);
    // strncpy writes no terminator when the text has 511 characters or more, so the last byte is
    // set here before UtilStrLower reads the buffer.
    s_szFeLowerText[sizeof(s_szFeLowerText) - 1] = '\0';
    UtilStrLower(s_szFeLowerText);
    return s_szFeLowerText;
}

// Returns -1, 0 or 1. Both texts must be non-NULL, since they are read without a test;
// FeTextEqualsNoCase is the form that accepts NULL.
int FeCompareNoCase(const char* pszA, const char* pszB)
{
    for (;; ++pszA, ++pszB) {
        char a = *pszA, b = *pszB;
        // Only A to Z are folded, whatever the locale; other bytes are compared as they are.
        if (a >= 'A' && a <= 'Z')
            a = (char)(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = (char)(b - 'A' + 'a');
        // Compared as unsigned, so bytes above 127 sort after ASCII. A terminator is lower than
        // any other byte, so "frame" sorts before "frames".
        if (a != b)
            return (unsigned char)a < (unsigned char)b ? -1 : 1;
        // Both characters are equal at this point, so one terminator means both texts have ended.
        if (a == '\0')
            return 0;
    }
}

// NULL equals nothing, not even another NULL.
bool FeTextEqualsNoCase(const char* pszA, const char* pszB)
{
    return pszA != NULL && pszB != NULL && FeCompareNoCase(pszA, pszB) == 0;
}

// Copies as much as fits, always terminated when the capacity is not zero, and returns whether the
// whole text was copied. A NULL text counts as empty and succeeds.
bool FeCopyText(char* pszOut, size_t uCapacity, const char* pszText)
{
    if (uCapacity == 0)
        return false;
    size_t uLength = 0;
    // One byte is kept for the terminator. With a capacity of 4, "frame" stops at length 3: "fra"
    // is stored and the result is false. It needs 6 bytes to return true.
    while (pszText != NULL && pszText[uLength] != '\0' && uLength + 1 < uCapacity)
        ++uLength;
    if (uLength > 0)
        memcpy(pszOut, pszText, uLength);
    pszOut[uLength] = '\0';
    return pszText == NULL || pszText[uLength] == '\0';
}
