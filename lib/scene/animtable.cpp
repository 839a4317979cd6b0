// The fixed table of player animation files: number, stem and group folder.
#include "lib/scene/scene.h"

namespace {
// Turns an animation number into a file stem and a folder name by two constant tables. A row's
// position is the animation number and its second value indexes the group table, so a caller can
// take a row from AnimationFileGet and pass its group to AnimationGroupName. Rows must keep their
// order: one inserted in the middle renumbers all that follow. Spelling is no guide to number or
// folder: Basic02a (2) stands before Basic02 (3), and Run03 (57) belongs to group 1, "Basic". A
// row missing at the end would still compile, as a zeroed entry.
const S_AnimationFile kasAnimationFiles[ANIM_COUNT] = {
    {"figure_pose", 0}, {"Basic01", 1}, {"Basic02a", 1}, {"Basic02", 1}, {"Basic03", 1},
    {"Basic04a", 1}, {"Basic04b", 1}, {"Basic04bb", 1}, {"Basic04c", 1}, {"Basic04d", 1},
    {"Basic05", 1}, {"Basic05b", 1}, {"Basic05c", 1}, {"Basic06", 1}, {"Basic07", 1},
    {"Basic08", 1}, {"Basic10", 1}, {"Basic11", 1}, {"Basic12", 1}, {"Basic13", 1}, {"Basic14a", 1},
    {"Basic14", 1}, {"Basic14e", 1}, {"Basic14m", 1}, {"Basic15", 1}, {"Basic16", 1},
    {"Basic17_user", 1}, {"Basic18a", 1}, {"Basic19", 1}, {"Basic22", 1}, {"Basic23", 1},
    {"Basic23_mirror", 1}, {"Basic24", 1}, {"Basic25", 1}, {"Basic26", 1}, {"Basic30", 1},
    {"Basic37", 1}, {"Basic37b", 1}, {"Basic37c", 1}, {"Basic37g", 1}, {"Basic37h", 1},
    {"Basic37m", 1}, {"Basic38", 1}, {"Basic39", 1}, {"Basic45", 1}, {"Basic46", 1}, {"Basic47", 1},
    {"Basic48", 1}, {"Basic60", 1}, {"Basic61", 1}, {"ReposB2", 1}, {"ReposF3", 1}, {"ReposL2", 1},
    {"ReposL3", 1}, {"ReposLF2", 1}, {"ReposR2", 1}, {"ReposRF2", 1}, {"Run03", 1}, {"Bat01", 2},
    {"Bat02", 2}, {"Bat05", 2}, {"Bat08", 2}, {"Bat09b", 2}, {"Celeb01", 3}, {"Celeb02a", 3},
    {"Celeb02", 3}, {"Celeb02b", 3}, {"Hit01a", 4}, {"Hit01", 4}, {"Hit02", 4}, {"Hit03", 4},
    {"Leave01a", 5}, {"Leave01", 5}, {"Leave02", 5}, {"Leave03a", 5}, {"Leave03c", 5},
    {"Leave04a", 5}, {"Leave04b", 5}, {"BMill01", 6}, {"BMill03a", 6}, {"BMill03", 6},
    {"BMill03b", 6}, {"BMill07", 6}, {"BMill08a", 6}, {"BMill09", 6}, {"BMill10", 6},
    {"BMill13", 6}, {"BMill14", 6}, {"Batnon00", 7}, {"Batnon01", 7}, {"Batnon02", 7},
    {"Batnon03", 7}, {"Out02a", 8}, {"Out02", 8}, {"Out03a", 8}, {"Out03", 8}, {"Out04", 8},
    {"Out05", 8}, {"Out05b", 8}, {"Batrun03", 9}, {"Batrun05", 9}, {"Batrun08", 9}, {"Brun02a", 9},
    {"Brun02b", 9}, {"Brun02c", 9}, {"shot01a", 10}, {"shot01", 10}, {"shot01d", 10},
    {"shot02a", 10}, {"shot03a", 10}, {"shot03", 10}, {"shot04a", 10}, {"shot04", 10},
    {"shot04b", 10}, {"shot04c", 10}, {"shot05a", 10}, {"shot06a", 10}, {"shot07", 10},
    {"shot07c", 10}, {"shot07e", 10}, {"shot08a", 10}, {"shot09a", 10}, {"shot09b", 10},
    {"shot09c", 10}, {"shot09e", 10}, {"shot10a", 10}, {"shot12", 10}, {"shot13", 10},
    {"shot13b", 10}, {"shot14a", 10}, {"shot15", 10}, {"shot15d", 10}, {"shot16a", 10},
    {"shot17a", 10}, {"shot17", 10}, {"shot17b", 10}, {"shot18", 10}, {"shot19", 10},
    {"shot20a", 10}, {"shot21a", 10}, {"shot21", 10}, {"shot22", 10}, {"shot23a", 10},
    {"shot24a", 10}, {"shot24", 10}, {"shot25a", 10}, {"shot25b", 10}, {"shot25g", 10},
    {"shot26", 10}, {"shot27", 10}, {"shot28", 10}, {"shot29", 10}, {"shot30", 10}, {"shot31", 10},
    {"shot32a", 10}, {"shot32", 10}, {"shot32b", 10}, {"shot32c", 10}, {"shot32d", 10},
    {"shot32e", 10}, {"shot32f", 10}, {"shot32g", 10}, {"shot32h", 10}, {"shot32i", 10},
    {"shot33", 10}, {"shot35", 10}, {"stnce01a", 11}, {"stnce01", 11}, {"stnce03", 11},
    {"stnce06", 11}, {"stnce07", 11}, {"stnce08", 11}, {"stnce34l", 11}, {"stnce34r", 11},
    {"Bowl01a", 12}, {"Bowl01", 12}, {"Bowl02", 12}, {"Bowl03", 12}, {"Bowl04a", 12},
    {"Bowl04b", 12}, {"Bowl04c", 12}, {"Bowl04d", 12}, {"Bowl04e", 12}, {"Bowl04f", 12},
    {"Bowl05", 12}, {"Bowl06", 12}, {"Bowl07", 12}, {"Bowl08", 12}, {"Bowl09", 12}, {"Bowl10", 12},
    {"fast01", 13}, {"fast04", 13}, {"fast05", 13}, {"fast06a", 13}, {"fast06", 13},
    {"fast06b", 13}, {"fast06c", 13}, {"fast07", 13}, {"fast08", 13}, {"fast09a", 13},
    {"fast09", 13}, {"fast10a", 13}, {"fast10", 13}, {"fast11a", 13}, {"fast11", 13},
    {"fast11b", 13}, {"fast11c", 13}, {"fast12a", 13}, {"fast12", 13}, {"fast13", 13},
    {"fast14", 13}, {"fast15", 13}, {"fast16", 13}, {"spin01a", 14}, {"spin03", 14},
    {"spin04a", 14}, {"spin04", 14}, {"spin05a", 14}, {"spin05", 14}, {"spin06a", 14},
    {"spin06", 14}, {"spin06b", 14}, {"spin07", 14}, {"spin08a", 14}, {"spin08", 14},
    {"spin08b", 14}, {"spin08c", 14}, {"spin09a", 14}, {"spin09", 14}, {"spin12", 14},
    {"spin13", 14}, {"spin14a", 14}, {"spin14", 14}, {"spin14b", 14}, {"spin15", 14},
    {"swing03a", 15}, {"swing03", 15}, {"swing04", 15}, {"catch01", 16}, {"catch02", 16},
    {"catch03", 16}, {"catch04", 16}, {"catch05", 16}, {"catch06", 16}, {"catch07", 16},
    {"catch08", 16}, {"catch10", 16}, {"catch12", 16}, {"catch13", 16}, {"catch14", 16},
    {"catch14b", 16}, {"catch14c", 16}, {"catch15a", 16}, {"catch15", 16}, {"catch16", 16},
    {"catch17", 16}, {"catch18a", 16}, {"catch18", 16}, {"catch19", 16}, {"catch20", 16},
    {"catch21", 16}, {"catch22", 16}, {"catch22d", 16}, {"catch23", 16}, {"catch24", 16},
    {"catch25", 16}, {"catch27", 16}, {"catch28", 16}, {"Close01a", 17}, {"Close01", 17},
    {"Close02", 17}, {"Close03", 17}, {"Close04", 17}, {"Close05", 17}, {"Field01a", 18},
    {"Field01", 18}, {"Field01d", 18}, {"Field01e", 18}, {"Field02a", 18}, {"Field02", 18},
    {"Field02b", 18}, {"Field02c", 18}, {"Field05", 18}, {"Field06", 18}, {"Field07a", 18},
    {"Field07", 18}, {"Field08", 18}, {"Field09a", 18}, {"Field09", 18}, {"Field10a", 18},
    {"Field10", 18}, {"Field10b", 18}, {"Field11a", 18}, {"Field11", 18}, {"Field11b", 18},
    {"Field11c", 18}, {"Field12a", 18}, {"Field12", 18}, {"Field12b", 18}, {"Field12c", 18},
    {"Field14a", 18}, {"Field14", 18}, {"Field14b", 18}, {"Field14c", 18}, {"Field14d", 18},
    {"Field14e", 18}, {"Field14f", 18}, {"Field14g", 18}, {"Field15a", 18}, {"Field15", 18},
    {"Field15b", 18}, {"Field16a", 18}, {"Field16", 18}, {"Field16b", 18}, {"Field17a", 18},
    {"Field17", 18}, {"Field18", 18}, {"Field20a", 18}, {"Field20", 18}, {"Field20b", 18},
    {"Field20c", 18}, {"Field21", 18}, {"Field26", 18}, {"Field31", 18}, {"Field32a", 18},
    {"Field32", 18}, {"Field32b", 18}, {"Field32c", 18}, {"Field32d", 18}, {"Field33a", 18},
    {"Field33", 18}, {"Field33c", 18}, {"Field34a", 18}, {"Field34", 18}, {"Field34d", 18},
    {"Field35", 18}, {"Field36", 18}, {"Field36c", 18}, {"Field37", 18}, {"Field38", 18},
    {"Field39a", 18}, {"Field39", 18}, {"Field40a", 18}, {"Field40", 18}, {"Field41", 18},
    {"Field42", 18}, {"Field43", 18}, {"Field_ya", 18}, {"Field_y", 18}, {"Keep01a", 19},
    {"Keep01b", 19}, {"Keep01c", 19}, {"Keep01d", 19}, {"Keep02_1", 19}, {"Keep02_2", 19},
    {"Keep02a1", 19}, {"Keep02a2", 19}, {"Keep02b1", 19}, {"Keep02b2", 19}, {"Keep03", 19},
    {"Keep04", 19}, {"Keep05", 19}, {"Keep06", 19}, {"Keep07", 19}, {"Keep08", 19}, {"Keep09", 19},
    {"Keep10", 19}, {"Keep11", 19}, {"Keep12", 19}, {"Keep13", 19}, {"Keep14a", 19}, {"Keep14", 19},
    {"Keep15", 19}, {"Keep16", 19}, {"Keep17a", 19}, {"Keep17", 19}, {"Keep18a", 19},
    {"Keep19", 19}, {"Keep20a", 19}, {"Keep21", 19}, {"Keep23", 19}, {"Keep24", 19},
    {"Keep24d", 19}, {"Keep25a", 19}, {"Keep25", 19}, {"Keep26", 19}, {"Keep27", 19},
    {"Keep28a", 19}, {"Keep28", 19}, {"Keep31", 19}, {"Keep32", 19}, {"Keep37", 19}, {"Keep38", 19},
    {"Keep39a", 19}, {"Keep39", 19}, {"Keep39b", 19}, {"Keep39c", 19}, {"Keep46", 19},
    {"Keep48", 19}, {"Keep49", 19}, {"Keep51", 19}, {"mill02a", 20}, {"mill02", 20},
    {"mill02c", 20}, {"mill05a", 20}, {"mill05", 20}, {"Slip01a", 21}, {"Slip01", 21},
    {"Slip01b", 21}, {"Slip02", 21}, {"Slip03", 21}, {"Slip04", 21}, {"Stand01a", 22},
    {"Stand01", 22}, {"Stand01b", 22}, {"Stand02", 22}, {"Stand03a", 22}, {"Stand03", 22},
    {"Stand03b", 22}, {"Stand04", 22}, {"Stand05", 22}, {"Stand06", 22}, {"Stand07", 22},
    {"Stand09", 22}, {"Stand10", 22}, {"stand11", 22}, {"stand13", 22}, {"stand14", 22},
    {"Ump01a", 23}, {"Ump01b", 23}, {"Ump01c", 23}, {"Ump01d", 23}, {"Ump01e", 23}, {"Ump01f", 23},
    {"Ump02", 23}, {"Ump03", 23}, {"Ump04", 23}, {"Ump05", 23}, {"Ump06", 23}, {"Ump07a", 23},
    {"Ump07", 23}, {"Ump08", 23}, {"Ump09", 23}, {"Ump10", 23}, {"Ump11", 23}, {"Ump12", 23},
    {"Ump13a", 23}, {"Ump13", 23}, {"Ump14", 23}, {"Ump15", 23}, {"Ump17", 23}, {"Ump18", 23},
    {"Ump19", 23}, {"Ump20", 23}, {"Ump21", 23}, {"Wick01", 24}, {"Wick02", 24}, {"Wick03", 24},
    {"Wick04", 24}, {"Wick05", 24}, {"Wick06", 24}, {"Wick07a", 24}, {"Wick07", 24}, {"Wick08", 24},
    {"Wick09", 24}, {"Wick10", 24}, {"Wick11", 24}, {"Wick12", 24}, {"Wick13", 24}, {"Wick14", 24},
    {"Wick15", 24}, {"Wick16", 24}, {"Wick17", 24},
};
// Indexed by the second value of an animation row, so the order here is bound to the numbers
// above: moving a name would send a whole group of files to another folder. Group 0 serves
// figure_pose alone; the others run from 1 to 24. Bat01 has group 2 and so belongs to "Bat",
// BMill01 has group 6 and belongs to "BatMill". A new group needs its name at the end, a larger
// array size and the same new bound in AnimationGroupName.
const char* const kapszAnimationGroups[25] = {
    "players", "Basic", "Bat", "BatCeleb", "BatHit", "BatLeave", "BatMill", "BatNon", "BatOut",
    "Batrun", "BatShot", "BatStnce", "Bowl", "BowlFast", "BowlSpin", "BowlSwng", "Catch", "Close",
    "Fielder", "Keeper", "Milling", "Slip", "Stand", "Umpire", "Wicket"};
}  // namespace

// Finds the row by plain indexing; no name is compared. The result points into the constant table
// itself, so it stays valid for the whole run and must not be freed. For example 10 gives Basic05
// with group 1, and 58 gives Bat01 with group 2.
const S_AnimationFile* AnimationFileGet(int iAnim)
{
    // The number is signed, so both tests are needed: -1 would read before the first row, and
    // ANIM_COUNT is already one past the last. Nothing is logged for a bad number; the null result
    // is the only sign, and the caller has to test for it before reading the row.
    if (iAnim < 0 || iAnim >= ANIM_COUNT)
        return nullptr;
    // The row holds its group as a number only; the folder name takes a second call, to
    // AnimationGroupName. For 3 the row is Basic02 with group 1, which then gives "Basic".
    return &kasAnimationFiles[iAnim];
}

// Names the folder for a group number, as found in a row from AnimationFileGet. It returns the
// bare name without path or separator, so joining it to a stem is left to the caller. The string
// is a literal: it may be kept for the whole run but not changed or freed.
const char* AnimationGroupName(int iGroup)
{
    // The 25 repeats the size of the name array and has to change with it: a smaller bound would
    // hide the last groups, a larger one would read past the end. The last valid group is 24,
    // "Wicket"; 25 already gives null.
    if (iGroup < 0 || iGroup >= 25)
        return nullptr;
    // Group 0 is a real answer, "players", so failure shows in the null pointer and not in a group
    // number of zero.
    return kapszAnimationGroups[iGroup];
}
