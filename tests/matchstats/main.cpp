// matchstats: plays seeded matches between computer sides and prints one table per format.
//
//   matchstats [--format odi,test,...] [--matches N] [--teams AUS,ENG] [--venue N]
//              [--difficulty easy|normal|hard] [--seed N] [--quick] [--csv] [--max-overs N]
//              [--fingerprint] [--quiet] [--fixture K] [--raw FILE]
//   matchstats --competition TYPE [--mode N] [--param N] [--overs N] [--result b|random|quick]
//              [--seed N] [--quiet]
//   matchstats --sum FILE...
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "tests/matchstats/competition.h"
#include "tests/matchstats/matchstats.h"

namespace {

// Reads the command line and does one of three jobs: sums raw files, plays a whole competition, or
// plays a run of matches for each format and prints their tables. Except for --sum, which is dealt
// with first, the options go through one loop that fills both sOptions and sCompetition; the seed
// and the progress flag are copied across after the loop, so the order of options does not matter.
// The exit status is 2 for bad options or unreadable input and 1 when a run or its output went
// wrong.
void Usage(void)
{
    fprintf(stderr,
            "usage: matchstats [options]\n"
            "  --format LIST      test, firstclass, odi, 50, 20, 10 (comma-separated; default odi)\n"
            "  --matches N        matches per format (default 1)\n"
            "  --teams A,B        the two sides by code (AUS, ENG, ...) or id; default the national sides in turn\n"
            "  --venue N          venue id, a ground of the venue list (default the harness's ground)\n"
            "  --difficulty D     easy, normal or hard (default normal)\n"
            "  --seed N           seed of the first match; match k uses seed + k (default 1)\n"
            "  --quick            the quick simulation over the same fixtures\n"
            "  --csv              the tables as CSV\n"
            "  --max-overs N      stop each played match after N overs in all (for short checks)\n"
            "  --fingerprint      a digest of every played frame (ball, players' roots and heads),\n"
            "                     so two builds can be shown to play the same matches\n"
            "  --quiet            no progress line\n"
            "  --competition T    plays a whole competition of type T (2..14, 16..26) fixture by fixture\n"
            "  --mode N           its set-up: 0 the real schedule, 1 custom, 2 a new season (default 0)\n"
            "  --param N          the set-up's parameter: a host region, a team (code or id), a flag or\n"
            "                     a number of nations, as the type takes one (default the type's)\n"
            "  --overs N          overs of its one-day fixtures, -1 or 1..100 (default 50; a test series -1)\n"
            "  --result R         who wins: b (the home side), random (seeded) or quick (the quick\n"
            "                     simulation); default b\n"
            "  --fixture K        play only match K (1-based) of the run, with its sides and seed\n"
            "  --raw FILE         also append each table's raw counts to FILE\n"
            "  --sum FILE...      print the tables of raw files summed, by format and mode\n");
}

// A whole number within [iLow, iHigh], or -1.
long ParseNumber(const char* psz, long iLow, long iHigh)
{
    char* pszEnd = nullptr;
    const long n = strtol(psz, &pszEnd, 10);
    // No digits at all leave pszEnd at the start, and "12x" leaves it on the x; both are refused.
    // Callers pass a lower bound of 0 or more, so -1 can't be mistaken for a valid number.
    if (pszEnd == psz || *pszEnd != '\0' || n < iLow || n > iHigh)
        return -1;
    return n;
}

// Compares without regard to case. The casts are needed because tolower is undefined for negative
// char values.
bool SameLetters(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter string, so this is true only when both have ended:
    // "AU" against "AUS" compares the terminator with S and fails.
    return *a == *b;
}

// Tries the team codes first and then a plain id, so "aus" and the id of that side give the same
// result. Returns -1 when neither fits.
int ParseTeam(const std::string& s)
{
    for (int i = 0; i < kTeamCount; ++i) {
        // Ids without a team or without a code are passed over, but can't end the search.
        const CRICKETTEAM* psTeam = TeamGetById(i);
        if (psTeam != nullptr && psTeam->m_pszCode != nullptr && SameLetters(psTeam->m_pszCode, s.c_str()))
            return i;
    }
    return static_cast<int>(ParseNumber(s.c_str(), 0, kTeamCount - 1));
}

// Cuts at commas and keeps empty pieces: "a,,b" gives three and an empty string gives one. Callers
// therefore see a stray comma as an extra, empty name.
std::vector<std::string> Split(const char* psz)
{
    std::vector<std::string> a;
    std::string s;
    for (const char* p = psz;; ++p) {
        // The terminator closes a piece just as a comma does; otherwise the last one would be
        // lost.
        if (*p == ',' || *p == '\0') {
            a.push_back(s);
            s.clear();
            if (*p == '\0')
                break;
        } else {
            s += *p;
        }
    }
    return a;
}

// Sums the raw lines of the files, one table for each format and mode in the order first
// met, and prints them.
int SumRawFiles(int iCount, char** apszFiles)
{
    // Parallel vectors: entry k of one belongs to entry k of the other, so they must grow
    // together.
    std::vector<S_StatsOptions> aOptions;
    std::vector<S_StatsTable> aTables;
    int iStatus = 0;
    for (int i = 0; i < iCount; ++i) {
        FILE* pIn = fopen(apszFiles[i], "r");
        if (pIn == nullptr) {
            fprintf(stderr, "matchstats: cannot read %s\n", apszFiles[i]);
            // A file that can't be opened ends the job before any table is printed, whereas a bad
            // line further down is reported and skipped.
            return 2;
        }
        std::string sLine;
        // c is an int so that EOF stays distinct from every byte. The end of the file also closes
        // a line, so a last line without a newline still counts.
        for (int c = fgetc(pIn);; c = fgetc(pIn)) {
            if (c != '\n' && c != EOF) {
                sLine += static_cast<char>(c);
                continue;
            }
            if (!sLine.empty()) {
                S_StatsOptions o;
                S_StatsTable t{};
                if (!StatsReadRaw(sLine.c_str(), &o, &t)) {
                    fprintf(stderr, "matchstats: a line of %s is no raw table\n", apszFiles[i]);
                    iStatus = 2;
                } else {
                    size_t k = 0;
                    // Looks for the table with the same format and mode; k ends at the size of the
                    // vector when there is none, and a zeroed table is then added.
                    while (k < aOptions.size() &&
                           (aOptions[k].iFormat != o.iFormat || aOptions[k].bQuick != o.bQuick))
                        ++k;
                    if (k == aOptions.size()) {
                        aOptions.push_back(o);
                        aTables.push_back(S_StatsTable{});
                    }
                    // The summed table carries the lowest seed among its parts: seeds 101 and 1
                    // give 1.
                    aOptions[k].uSeed = std::min(aOptions[k].uSeed, o.uSeed);
                    StatsAddTable(&aTables[k], t);
                }
            }
            sLine.clear();
            if (c == EOF)
                break;
        }
        fclose(pIn);
    }
    for (size_t k = 0; k < aTables.size(); ++k) {
        StatsPrintTable(stdout, aOptions[k], aTables[k]);
        if (aTables[k].iBadScorecards > 0)
            iStatus = 1;
    }
    return iStatus;
}

}  // namespace

int main(int argc, char** argv)
{
    // Played matches run on the headless device with no sound, unless the caller's
    // environment names others.
    setenv("TV_DEVICE", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    S_StatsOptions sOptions;
    sOptions.bProgress = 1;
    std::vector<int> aiFormats;
    int bCsv = 0;
    S_CompetitionOptions sCompetition;
    bool bCompetition = false;
    int iFixture = 0;
    const char* pszRaw = nullptr;
    // Taken before the loop because everything after it is a file name, not an option. It is
    // recognised only as the first argument.
    if (argc >= 2 && strcmp(argv[1], "--sum") == 0)
        return SumRawFiles(argc - 2, argv + 2);
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Null when this is the last argument. The value is only looked at here; the end of the
        // loop steps over it if the option took one.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        bool bTakesValue = true;
        bool bBad = false;
        if (strcmp(a, "--quick") == 0) {
            sOptions.bQuick = 1, bTakesValue = false;
        } else if (strcmp(a, "--csv") == 0) {
            bCsv = 1, bTakesValue = false;
        } else if (strcmp(a, "--fingerprint") == 0) {
            sOptions.bFingerprint = 1, bTakesValue = false;
        } else if (strcmp(a, "--quiet") == 0) {
            sOptions.bProgress = 0, bTakesValue = false;
        } else if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            Usage();
            return 0;
        } else if (v == nullptr) {
            // Options without a value have been tried above, so from here on v can be used without
            // a test. An option that lacks its value ends up here.
            bBad = true;
        } else if (strcmp(a, "--format") == 0) {
            for (const std::string& s : Split(v)) {
                const int iFormat = StatsParseFormat(s.c_str());
                // Gathers with |= so that a good name later in the list can't hide a bad one.
                // Names are appended, so a format given twice is played twice.
                bBad |= iFormat < 0;
                aiFormats.push_back(iFormat);
            }
        } else if (strcmp(a, "--matches") == 0) {
            sOptions.iMatches = static_cast<int>(ParseNumber(v, 1, 100000));
            bBad = sOptions.iMatches < 0;
        } else if (strcmp(a, "--teams") == 0) {
            const std::vector<std::string> as = Split(v);
            // The count is settled before as[k] is read, as a list with one name has no second
            // entry.
            bBad = as.size() != 2;
            for (size_t k = 0; k < 2 && !bBad; ++k) {
                sOptions.aiTeams[k] = ParseTeam(as[k]);
                bBad |= sOptions.aiTeams[k] < 0;
            }
            // Compares ids, not text, so "AUS,aus" is refused as a side against itself.
            bBad |= !bBad && sOptions.aiTeams[0] == sOptions.aiTeams[1];
        } else if (strcmp(a, "--venue") == 0) {
            // A region's heading row of the venue list is no ground.
            sOptions.iVenue = static_cast<int>(ParseNumber(v, 0, 81));
            // The range test comes first, so the venue list is asked only about ids from 0 to 81.
            bBad = sOptions.iVenue < 0 || StadiumIsHeaderRow(sOptions.iVenue);
        } else if (strcmp(a, "--difficulty") == 0) {
            const char* apszNames[3] = {"easy", "normal", "hard"};
            // Stays -1 when no name matches. Unlike team codes, these names must be in lower case.
            sOptions.iDifficulty = -1;
            for (int d = 0; d < 3; ++d)
                if (strcmp(v, apszNames[d]) == 0)
                    sOptions.iDifficulty = d;
            bBad = sOptions.iDifficulty < 0;
        } else if (strcmp(a, "--seed") == 0) {
            const long n = ParseNumber(v, 0, 0x7fffffffL);
            // The cast below turns -1 into a huge seed, but bBad ends the program before it is
            // used.
            bBad = n < 0;
            sOptions.uSeed = static_cast<uint32_t>(n);
        } else if (strcmp(a, "--competition") == 0) {
            bCompetition = true;
            // Only a rough bound; StatsCheckCompetition decides after the loop whether the type
            // can be played.
            sCompetition.iType = static_cast<int>(ParseNumber(v, 0, 1000));
            bBad = sCompetition.iType < 0;
        } else if (strcmp(a, "--mode") == 0) {
            sCompetition.iMode = static_cast<int>(ParseNumber(v, 0, 1000));
            bBad = sCompetition.iMode < 0;
        } else if (strcmp(a, "--param") == 0) {
            // A number, or a team by its code.
            sCompetition.iParameter = static_cast<int>(ParseNumber(v, 0, 1000000));
            // Numbers win over codes here, the reverse of ParseTeam, because the parameter need
            // not be a team.
            if (sCompetition.iParameter < 0)
                sCompetition.iParameter = ParseTeam(v);
            bBad = sCompetition.iParameter < 0;
        } else if (strcmp(a, "--overs") == 0) {
            // -1 is a legal value here and also what ParseNumber returns on failure, so the text
            // itself is compared. "0" gives -1 without being "-1" and is refused.
            sCompetition.iOvers = strcmp(v, "-1") == 0 ? -1 : static_cast<int>(ParseNumber(v, 1, 100));
            bBad = sCompetition.iOvers == -1 && strcmp(v, "-1") != 0;
        } else if (strcmp(a, "--result") == 0) {
            sCompetition.eResult = StatsParseCompetitionResult(v);
            bBad = sCompetition.eResult < 0;
        } else if (strcmp(a, "--fixture") == 0) {
            iFixture = static_cast<int>(ParseNumber(v, 1, 100000));
            bBad = iFixture < 0;
        } else if (strcmp(a, "--raw") == 0) {
            pszRaw = v;
        } else if (strcmp(a, "--max-overs") == 0) {
            sOptions.iMaxOvers = static_cast<int>(ParseNumber(v, 1, 100000));
            bBad = sOptions.iMaxOvers < 0;
        } else {
            bBad = true;
        }
        if (bBad) {
            // The value is printed only if there was one and the option took it.
            fprintf(stderr, "matchstats: bad option %s%s%s\n", a, v != nullptr && bTakesValue ? " " : "",
                    v != nullptr && bTakesValue ? v : "");
            Usage();
            return 2;
        }
        // Steps over the value so that it isn't read as an option.
        if (bTakesValue)
            ++i;
    }
    if (bCompetition) {
        sCompetition.uSeed = sOptions.uSeed;
        sCompetition.bProgress = sOptions.bProgress;
        // Also fills in the type's defaults, which the run below relies on.
        if (const char* pszWrong = StatsCheckCompetition(&sCompetition)) {
            fprintf(stderr, "matchstats: %s\n", pszWrong);
            Usage();
            return 2;
        }
        return StatsRunCompetition(sCompetition, stdout);
    }
    if (aiFormats.empty())
        aiFormats.push_back(STATS_ODI);

    int iStatus = 0;
    if (bCsv)
        StatsPrintCsvHeader(stdout);
    for (const int iFormat : aiFormats) {
        sOptions.iFormat = iFormat;
        // A fresh table for each format, so that counts don't run from one into the next.
        S_StatsTable sTable{};
        // Matches are counted from 0 inside and from 1 for the user: --fixture 3 gives the range 2
        // to 3, that is index 2 alone. The index stays the one it has in a full run, which keeps
        // its sides and seed, and --matches then plays no part.
        const int kFirst = iFixture > 0 ? iFixture - 1 : 0;
        const int kEnd = iFixture > 0 ? iFixture : sOptions.iMatches;
        for (int k = kFirst; k < kEnd; ++k) {
            // A match without a result is reported and marks the status, but the remaining ones
            // are still played.
            if (!StatsPlayMatch(sOptions, k, &sTable)) {
                fprintf(stderr, "\nmatch %d of the %s found no result\n", k + 1, StatsFormatName(iFormat));
                iStatus = 1;
            }
        }
        // Ends the progress line, which would otherwise run into what follows on a terminal.
        if (sOptions.bProgress)
            fprintf(stderr, "\n");
        if (bCsv)
            StatsPrintCsvRow(stdout, sOptions, sTable);
        else
            StatsPrintTable(stdout, sOptions, sTable);
        if (pszRaw != nullptr) {
            // Opened for appending, so several runs can gather in one file for --sum to add up
            // later. Failure here costs only the raw counts; the table has already been printed.
            FILE* pRaw = fopen(pszRaw, "a");
            if (pRaw == nullptr) {
                fprintf(stderr, "matchstats: cannot write %s\n", pszRaw);
                iStatus = 1;
            } else {
                StatsWriteRaw(pRaw, sOptions, sTable);
                fclose(pRaw);
            }
        }
        // Apart from the CSV rows, so that they stay one table.
        if (sOptions.bFingerprint && !sOptions.bQuick)
            fprintf(bCsv ? stderr : stdout, "  fingerprint %016llx over %lld frames\n",
                    static_cast<unsigned long long>(sTable.uFingerprint), static_cast<long long>(sTable.iFrames));
        // Shows the finished table before the next format starts, even when stdout is a file or a
        // pipe and so buffered in blocks.
        fflush(stdout);
        // Matches that ended but whose scorecards were counted as bad also make the exit status 1.
        if (sTable.iBadScorecards > 0)
            iStatus = 1;
    }
    return iStatus;
}
