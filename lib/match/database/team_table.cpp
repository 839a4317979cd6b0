// The constant team table. The flag glyphs index the list font's flag characters: the
// nations 'a'..'n' in nation-bit order (their A sides and historic sides share them), the
// counties 'A'..'R', the touring domestic sides 'S'..'X', the Australian states '1'..'6',
// the invitational sides 'o'..'w', and '0' (no flag) for the user teams and the null record.
#include "lib/match/database/database.h"

namespace {

// Holds the fixed description of every team and answers lookups by id. The row position is the id:
// TeamGetById indexes directly, and the number comments are only a reading aid. The id lists in
// TeamIsNational, TeamGetNationBit and TeamGetNationFromBit rest on the same order, so moving or
// inserting a row means changing them as well. The closing null record must stay at index
// kTeamCount, where lookups with a bad id land. A nation's glyph is 'a' plus the position of its
// bit: New Zealand has bit 256, position 8, hence 0x69, 'i'.
const CRICKETTEAM kTeams[kTeamCount + 1] = {
    /*  0 */ {"Australia", "AUSTRALIA", "Australia", "Australia", "AUSTRALIA", "AUS", "b_aus", "bc_aus", "l_aus", "lc_aus", 0x61, "Test", "Aus", 0xff00ffff, 0},
    /*  1 */ {"Bangladesh", "BANGLADESH", "Bangladesh", "Bangl'sh", "BANGL'SH", "BAN", "b_bang", "bc_bang", "l_bang", "lc_bang", 0x62, "Test", "Ban", 0xff4e6a00, 0},
    /*  2 */ {"Border", "BORDER", "Border", "Border", "BORDER", "BOR", "b_border", "bc_border", "l_border", "lc_border", 0x53, "Tour", "Border", 0xff2b1f7a, 2},
    /*  3 */ {"Canada", "CANADA", "Canada", "Canada", "CANADA", "CAN", "b_canada", "bc_canada", "l_canada", "lc_canada", 0x63, "ICC", "Can", 0xff1e2bd5, 1},
    /*  4 */ {"Canterbury", "CANTERBURY", "Canterbury", "Canterbury", "CANTERBURY", "CBY", "b_cantbury", "bc_cantbury", "l_cantbury", "lc_cantbury", 0x54, "Tour", "Canter", 0xff2e20b3, 2},
    /*  5 */ {"Derbyshire", "DERBYSHIRE", "Derbyshire", "Derbys", "DERBYS", "DBY", "b_derby", "bc_derby", "l_derby", "lc_derby", 0x41, "England", "Derby", 0xff9b4c2b, 2},
    /*  6 */ {"Durham", "DURHAM", "Durham", "Durham", "DURHAM", "DUR", "b_durham", "bc_durham", "l_durham", "lc_durham", 0x42, "England", "Durham", 0xffc87b3a, 2},
    /*  7 */ {"England", "ENGLAND", "England", "England", "ENGLAND", "ENG", "b_eng", "bc_eng", "l_eng", "lc_eng", 0x64, "Test", "Eng", 0xffff0000, 0},
    /*  8 */ {"Essex", "ESSEX", "Essex", "Essex", "ESSEX", "ESX", "b_essex", "bc_essex", "l_essex", "lc_essex", 0x43, "England", "Essex", 0xff6b2a1b, 2},
    /*  9 */ {"Gauteng", "GAUTENG", "Gauteng", "Gauteng", "GAUTENG", "GAU", "b_gauteng", "bc_gauteng", "l_gauteng", "lc_gauteng", 0x55, "Tour", "Gauteng", 0xff4f6e0b, 2},
    /* 10 */ {"Glamorgan", "GLAMORGAN", "Glamorgan", "Glamorgan", "GLAMORGAN", "GLA", "b_glamorgn", "bc_glamorgn", "l_glamorgn", "lc_glamorgn", 0x44, "England", "Glamorg", 0xff9e5c1e, 2},
    /* 11 */ {"Gloucestershire", "GLOUCESTERSHIRE", "Gloucester", "Gloucs", "GLOUCS", "GLO", "b_glouc", "bc_glouc", "l_glouc", "lc_glouc", 0x45, "England", "Glouc", 0xff578b2e, 2},
    /* 12 */ {"Hampshire", "HAMPSHIRE", "Hampshire", "Hampshire", "HAMPSHIRE", "HAM", "b_hants", "bc_hants", "l_hants", "lc_hants", 0x46, "England", "Hants", 0xff783b1d, 2},
    /* 13 */ {"India", "INDIA", "India", "India", "INDIA", "IND", "b_india", "bc_india", "l_india", "lc_india", 0x65, "Test", "Ind", 0xffb44f1f, 0},
    /* 14 */ {"Kent", "KENT", "Kent", "Kent", "KENT", "KNT", "b_kent", "bc_kent", "l_kent", "lc_kent", 0x47, "England", "Kent", 0xff2f1d8c, 2},
    /* 15 */ {"Kenya", "KENYA", "Kenya", "Kenya", "KENYA", "KEN", "b_kenya", "bc_kenya", "l_kenya", "lc_kenya", 0x66, "ICC", "Ken", 0xff3a7a0f, 1},
    /* 16 */ {"Lancashire", "LANCASHIRE", "Lancashire", "Lancs", "LANCS", "LAN", "b_lancs", "bc_lancs", "l_lancs", "lc_lancs", 0x48, "England", "Lancs", 0xff2e10c8, 2},
    /* 17 */ {"Leicestershire", "LEICESTERSHIRE", "Leicester", "Leics", "LEICS", "LEI", "b_leics", "bc_leics", "l_leics", "lc_leics", 0x49, "England", "Leics", 0xff3f6e2c, 2},
    /* 18 */ {"Middlesex", "MIDDLESEX", "Middlesex", "Middlesex", "MIDDLESEX", "MDX", "b_middx", "bc_middx", "l_middx", "lc_middx", 0x4a, "England", "Middx", 0xffa85a3d, 2},
    /* 19 */ {"Minor Counties", "MINOR COUNTIES", "Minor Counties", "Minor Cos", "MINOR COS", "MIN", "b_minorcos", "bc_minorcos", "l_minorcos", "lc_minorcos", 0x56, "Tour", "MinorCo", 0xff716e6d, 2},
    /* 20 */ {"Namibia", "NAMIBIA", "Namibia", "Namibia", "NAMIBIA", "NAM", "b_namibia", "bc_namibia", "l_namibia", "lc_namibia", 0x67, "ICC", "Nam", 0xff9c4f1a, 1},
    /* 21 */ {"Netherlands", "NETHERLANDS", "Netherlands", "Neth'lands", "NETH'LANDS", "NED", "b_neth", "bc_neth", "l_neth", "lc_neth", 0x68, "ICC", "Neth", 0xff216cf3, 1},
    /* 22 */ {"New South Wales", "NEW SOUTH WALES", "New South Wales", "NSW", "NSW", "NSW", "b_nsw", "bc_nsw", "l_nsw", "lc_nsw", 0x31, "Australia", "NSW", 0xffe4ac6c, 1},
    /* 23 */ {"New Zealand", "NEW ZEALAND", "New Zealand", "N.Zealand", "N.ZEALAND", "NZL", "b_nz", "bc_nz", "l_nz", "lc_nz", 0x69, "Test", "NZ", 0xff101010, 0},
    /* 24 */ {"Northamptonshire", "NORTHAMPTONSHIRE", "Northampton", "Northants", "NORTHANTS", "NOR", "b_northant", "bc_northant", "l_northant", "lc_northant", 0x4b, "England", "Northant", 0xff8e2d7b, 2},
    /* 25 */ {"Northern Districts", "NORTHERN DISTRICTS", "N. Districts", "N.Districts", "N.DISTRICTS", "NDS", "b_ndistrct", "bc_ndistrct", "l_ndistrct", "lc_ndistrct", 0x57, "Tour", "NorDist", 0xff000000, 2},
    /* 26 */ {"Nottinghamshire", "NOTTINGHAMSHIRE", "Nottingham", "Notts", "NOTTS", "NOT", "b_notts", "bc_notts", "l_notts", "lc_notts", 0x4c, "England", "Notts", 0xff3c6a2a, 2},
    /* 27 */ {"Pakistan", "PAKISTAN", "Pakistan", "Pakistan", "PAKISTAN", "PAK", "b_pak", "bc_pak", "l_pak", "lc_pak", 0x6a, "Test", "Pak", 0xff006600, 0},
    /* 28 */ {"Queensland", "QUEENSLAND", "Queensland", "Q'land", "Q'LAND", "QLD", "b_qld", "bc_qld", "l_qld", "lc_qld", 0x32, "Australia", "Qld", 0xff38158a, 1},
    /* 29 */ {"Somerset", "SOMERSET", "Somerset", "Somerset", "SOMERSET", "SOM", "b_somerset", "bc_somerset", "l_somerset", "lc_somerset", 0x4d, "England", "Somerset", 0xff800000, 2},
    /* 30 */ {"South Africa", "SOUTH AFRICA", "South Africa", "S.Africa", "S.AFRICA", "SAF", "b_sa", "bc_sa", "l_sa", "lc_sa", 0x6b, "Test", "SA", 0xff4d7a00, 0},
    /* 31 */ {"South Australia", "SOUTH AUSTRALIA", "S. Australia", "S.Australia", "S.AUSTRALIA", "SAU", "b_saus", "bc_saus", "l_saus", "lc_saus", 0x33, "Australia", "SAus", 0xff1a23e2, 1},
    /* 32 */ {"Sri Lanka", "SRI LANKA", "Sri Lanka", "Sri Lanka", "SRI LANKA", "SRL", "b_srilanka", "bc_srilanka", "l_srilanka", "lc_srilanka", 0x6c, "Test", "SL", 0xff8c3a0a, 0},
    /* 33 */ {"Surrey", "SURREY", "Surrey", "Surrey", "SURREY", "SUR", "b_surrey", "bc_surrey", "l_surrey", "lc_surrey", 0x4e, "England", "Surrey", 0xff544f4b, 2},
    /* 34 */ {"Sussex", "SUSSEX", "Sussex", "Sussex", "SUSSEX", "SUS", "b_sussex", "bc_sussex", "l_sussex", "lc_sussex", 0x4f, "England", "Sussex", 0xffcf7300, 2},
    /* 35 */ {"Tasmania", "TASMANIA", "Tasmania", "Tasmania", "TASMANIA", "TAS", "b_tas", "bc_tas", "l_tas", "lc_tas", 0x34, "Australia", "Tas", 0xff3f5600, 1},
    /* 36 */ {"Trinidad", "TRINIDAD", "Trinidad", "Trinidad", "TRINIDAD", "TRI", "b_trinidad", "bc_trinidad", "l_trinidad", "lc_trinidad", 0x58, "Tour", "Trinidad", 0xff2611ce, 3},
    /* 37 */ {"Victoria", "VICTORIA", "Victoria", "Victoria", "VICTORIA", "VIC", "b_vic", "bc_vic", "l_vic", "lc_vic", 0x35, "Australia", "Vic", 0xff5c2b00, 1},
    /* 38 */ {"Warwickshire", "WARWICKSHIRE", "Warwickshire", "Warwicks", "WARWICKS", "WAR", "b_warwick", "bc_warwick", "l_warwick", "lc_warwick", 0x50, "England", "Warwick", 0xff822d5a, 2},
    /* 39 */ {"West Indies", "WEST INDIES", "West Indies", "W.Indies", "W.INDIES", "WIN", "b_wi", "bc_wi", "l_wi", "lc_wi", 0x6d, "Test", "WI", 0xff41007b, 0},
    /* 40 */ {"Western Australia", "WESTERN AUSTRALIA", "W. Australia", "W.Australia", "W.AUSTRALIA", "WAU", "b_waus", "bc_waus", "l_waus", "lc_waus", 0x36, "Australia", "WAus", 0xff0ec2ff, 1},
    /* 41 */ {"Worcestershire", "WORCESTERSHIRE", "Worcester", "Worcs", "WORCS", "WOR", "b_worcs", "bc_worcs", "l_worcs", "lc_worcs", 0x51, "England", "Worcs", 0xff874b00, 2},
    /* 42 */ {"Yorkshire", "YORKSHIRE", "Yorkshire", "Yorkshire", "YORKSHIRE", "YOR", "b_yorks", "bc_yorks", "l_yorks", "lc_yorks", 0x52, "England", "Yorks", 0xff8b3f1b, 2},
    /* 43 */ {"Zimbabwe", "ZIMBABWE", "Zimbabwe", "Zimbabwe", "ZIMBABWE", "ZIM", "b_zim", "bc_zim", "l_zim", "lc_zim", 0x6e, "Test", "Zim", 0xff0000d4, 0},
    /* 44 */ {"Australia A", "AUSTRALIA A", "Australia A", "Aus A", "AUS A", "AUA", "b_ausa", "bc_ausa", "l_ausa", "lc_ausa", 0x61, "Tour", "AusA", 0xff3d8400, 1},
    /* 45 */ {"India A", "INDIA A", "India A", "India A", "INDIA A", "INA", "b_indiaa", "bc_indiaa", "l_indiaa", "lc_indiaa", 0x65, "Tour", "IndA", 0xffd68d4e, 3},
    /* 46 */ {"Pakistan A", "PAKISTAN A", "Pakistan A", "Pak A", "PAK A", "PAA", "b_paka", "bc_paka", "l_paka", "lc_paka", 0x6a, "Tour", "PakA", 0xff35a53f, 3},
    /* 47 */ {"South Africa A", "SOUTH AFRICA A", "S. Africa A", "S.Africa A", "S.AFRICA A", "SAA", "b_saa", "bc_saa", "l_saa", "lc_saa", 0x6b, "Tour", "SAA", 0xff05b7f2, 2},
    /* 48 */ {"West Indies A", "WEST INDIES A", "W. Indies A", "W.Indies A", "W.INDIES A", "WIA", "b_wia", "bc_wia", "l_wia", "lc_wia", 0x6d, "Tour", "WIA", 0xff2e19a6, 3},
    /* 49 */ {"Chairman's XI", "CHAIRMAN'S XI", "Chairman's XI", "Chairman's", "CHAIRMAN'S", "CXI", "b_chairman", "bc_chairman", "l_chairman", "lc_chairman", 0x6f, "Tour", "Chairman", 0xff6f2c5b, 1},
    /* 50 */ {"B. President's XI", "B. PRESIDENT'S XI", "President's XI", "President's", "PRESIDENT'S", "BDP", "b_presdnt", "bc_presdnt", "l_presdnt", "lc_presdnt", 0x70, "Tour", "Pres", 0xff436e1f, 3},
    /* 51 */ {"Duke's XI", "DUKE'S XI", "Duke's XI", "Duke's XI", "DUKE'S XI", "DXI", "b_duke", "bc_duke", "l_duke", "lc_duke", 0x71, "Tour", "Duke", 0xff9e3e2f, 2},
    /* 52 */ {"Governor's XI", "GOVERNOR'S XI", "Governor's XI", "Governor's", "GOVERNOR'S", "GOV", "b_governor", "bc_governor", "l_governor", "lc_governor", 0x72, "Tour", "Governor", 0xff13458b, 3},
    /* 53 */ {"Minister's XI", "MINISTER'S XI", "Minister's XI", "Minister's", "MINISTER'S", "MXI", "b_minister", "bc_minister", "l_minister", "lc_minister", 0x73, "Tour", "Minister", 0xff776d00, 1},
    /* 54 */ {"V. Chancellor's XI", "V. CHANCELLOR'S XI", "Chancellor's XI", "Chancellor's", "CHANCELLOR'S", "VCR", "b_chancllr", "bc_chancllr", "l_chancllr", "lc_chancllr", 0x74, "Tour", "Chancel", 0xff321b9e, 3},
    /* 55 */ {"Australia", "AUSTRALIA", "Australia", "Australia", "AUSTRALIA", "AUS", "b_aus80s", "bc_aus80s", "l_aus80s", "lc_aus80s", 0x61, "AllTime", "Aus80s", 0xff00d7ff, 0},
    /* 56 */ {"England", "ENGLAND", "England", "England", "ENGLAND", "ENG", "b_eng80s", "bc_eng80s", "l_eng80s", "lc_eng80s", 0x64, "AllTime", "Eng80s", 0xffbb391c, 0},
    /* 57 */ {"West Indies", "WEST INDIES", "West Indies", "W.Indies", "W.INDIES", "WIN", "b_win80s", "bc_win80s", "l_win80s", "lc_win80s", 0x6d, "AllTime", "Win80s", 0xff200080, 0},
    /* 58 */ {"All Stars", "ALL STARS", "All Stars", "All Stars", "ALL STARS", "ALS", "b_allstars", "bc_allstars", "l_allstars", "lc_allstars", 0x75, "AllTime", "AllStars", 0xffc0c0c0, 0},
    /* 59 */ {"All Time Australia", "ALL TIME AUSTRALIA", "AT Australia", "AT Aus", "AT AUS", "ATA", "b_ataus", "bc_ataus", "l_ataus", "lc_ataus", 0x61, "AllTime", "ATAus", 0xff006400, 0},
    /* 60 */ {"All Time England", "ALL TIME ENGLAND", "AT England", "AT Eng", "AT ENG", "ATE", "b_ateng", "bc_ateng", "l_ateng", "lc_ateng", 0x64, "AllTime", "ATEng", 0xff5b2000, 0},
    /* 61 */ {"All Time New Zealand", "ALL TIME NEW ZEALAND", "AT New Zealand", "AT NZ", "AT NZ", "ATN", "b_atnz", "bc_atnz", "l_atnz", "lc_atnz", 0x69, "AllTime", "ATNZ", 0xff202020, 0},
    /* 62 */ {"All Time South Africa", "ALL TIME SOUTH AFRICA", "AT South Africa", "AT SA", "AT SA", "ATS", "b_atsa", "bc_atsa", "l_atsa", "lc_atsa", 0x6b, "AllTime", "ATSA", 0xff3f5700, 0},
    /* 63 */ {"All Time Squad", "ALL TIME SQUAD", "All Time Squad", "AT Squad", "AT SQUAD", "ATX", "b_atsquad", "bc_atsquad", "l_atsquad", "lc_atsquad", 0x76, "AllTime", "ATSquad", 0xff0b86b8, 0},
    /* 64 */ {"Robots", "ROBOTS", "Robots", "Robots", "ROBOTS", "ROB", "b_robots", "bc_robots", "l_robots", "lc_robots", 0x77, "AllTime", "Robots", 0xff908070, 0},
    /* 65 */ {"User Team 1", "USER TEAM 1", "User Team 1", "User 1", "USER 1", "US1", "b_user1", "bc_user1", "l_user1", "lc_user1", 0x30, "", "", 0xff808080, 0},
    /* 66 */ {"User Team 2", "USER TEAM 2", "User Team 2", "User 2", "USER 2", "US2", "b_user2", "bc_user2", "l_user2", "lc_user2", 0x30, "", "", 0xff808080, 0},
    /* 67 */ {"User Team 3", "USER TEAM 3", "User Team 3", "User 3", "USER 3", "US3", "b_user3", "bc_user3", "l_user3", "lc_user3", 0x30, "", "", 0xff808080, 0},
    /* 68 */ {"User Team 4", "USER TEAM 4", "User Team 4", "User 4", "USER 4", "US4", "b_user4", "bc_user4", "l_user4", "lc_user4", 0x30, "", "", 0xff808080, 0},
    // Null record: answered for every id outside 0..68.
    /* -- */ {"", "", "", "", "", "", "", "", "", "", 0x30, "", "", 0xff00ffff, 0},
};

}  // namespace

// The result is never null, so TeamFind and the compare functions can use it without a check of
// their own. It points into constant static data: it stays valid for the whole run, must not be
// freed, and the same id gives the same address each time. A caller that has to tell a real team
// from a bad id can look for the empty name, which only the null record has; the user teams leave
// other texts empty but do carry names.
const CRICKETTEAM* TeamGetById(int iId) {
  // The array has one element more than there are teams, so index kTeamCount is within bounds. Ids
  // -1, 69 and 500 all end on that last row. The test for negative ids is needed because the id is
  // signed and would otherwise index in front of the array.
  if (iId < 0 || iId >= kTeamCount) return &kTeams[kTeamCount];
  // Only ids 0 to 68 get here, and the id is used as the row number without a search: 43 gives
  // Zimbabwe, 68 the last user team.
  return &kTeams[iId];
}
