// The match set-up record, its setters and getters, and its copy into the match record.
#include "lib/match/setup/setup.h"

#include <cctype>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup_local.h"
#include "lib/match/venue/venue.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// The one set-up every function here works on. Screens or a fixture fill it, MatchSetupReset puts
// it back to defaults, and MatchSetupSyncToMatch copies it into a match, correcting the sky here
// too where it clashes with the match length.
MATCHSETUP s_sSetup;
// Every byte of the competition copy but the words its setters write has stayed 0 since
// the last whole clear: nothing else here writes it, and the record is not handed out
// (MatchSetupGet) since. The reset before every simulated match then clears only those
// words instead of the whole copy (most of the set-up).
bool s_bCompetitionClear = false;

constexpr uint32_t kProfileManualSide0 = 1u << 13;   // profile option bits
constexpr uint32_t kProfileManualSide1 = 1u << 14;

// The minutes sit in the high 16 bits and the low 16 stay zero: 15 * 60 + 40 = 940 for 15:40, and
// 19 * 60 = 1140 for 19:00.
constexpr uint32_t kClock1540 = 940u << 16;          // minutes since midnight << 16
constexpr uint32_t kClock1900 = 1140u << 16;

constexpr int kSkyEvening = 6;   // the set-up's own sky beyond the venue draws

// Offsets of the words read here in the stored profile record.
constexpr size_t kProfileOptionsOffset = 24;
constexpr size_t kProfileDifficultyOffset = 32;

// Returns 1 on a match, the opposite sense to strcmp. Strings of unequal length differ at the
// shorter one's terminator, so neither is read past its end. The unsigned char casts matter
// because tolower is undefined for negative values. Neither pointer may be null.
int SameTextNoCase(const char* pszA, const char* pszB) {
  for (;; ++pszA, ++pszB) {
    int a = tolower((unsigned char)*pszA), b = tolower((unsigned char)*pszB);
    if (a != b) return 0;
    if (a == 0) return 1;
  }
}

int SideValid(int iSide) { return iSide == 0 || iSide == 1; }

// Anything but 0 yields side 1's pair, so callers check the side with SideValid first.
int32_t* SideControllers(int iSide) {
  return iSide == 0 ? s_sSetup.m_aiSide0Controllers : s_sSetup.m_aiSide1Controllers;
}

int IsTourCompetition(int iType) { return iType >= 16 && iType <= 26; }

// Condition row of the field-physics tuning for a pitch kind.
uint32_t PitchCondition(uint8_t ucKind) {
  // In caption terms, damp (0) and wet (8) share row 0, while dusty (4) and dry (6) share row 4.
  switch (ucKind) {
    case 0: case 8: return 0;
    case 1: return 1;
    case 3: case 5: return 3;
    case 4: case 6: case 7: return 4;
    default: return 2;   // normal, and every kind the screens do not offer above 8
  }
}

// The practice venue is answered before the venue table is consulted. A venue without an entry or
// without a floodlight text counts as unlit.
int VenueIsFloodlit(int iStadium) {
  if (iStadium == kSetupPracticeVenue) return 0;
  const char* const* ppszInfo = StadiumGetInfo(iStadium);
  if (ppszInfo == nullptr || ppszInfo[STADIUM_FLOODLIGHTS] == nullptr) return 0;
  return SameTextNoCase(ppszInfo[STADIUM_FLOODLIGHTS], "yes");
}

struct Caption {
  const char* pszText;
  int iValue;
};

// No value appears twice, so a caption converted to its kind and back gives the same text. Kinds 5
// and 7 are handled by PitchCondition but have no caption here, so ToCaption returns null for
// them.
constexpr Caption kPitchCaptions[] = {{"normal", 2}, {"green", 1}, {"hard", 3}, {"dry", 6},
                                      {"wet", 8},    {"dusty", 4}, {"damp", 0}};
constexpr Caption kSkyCaptions[] = {{"overcast", 3}, {"grey", 4},  {"sunny", 2},
                                    {"night", 5},    {"blue", 0}, {"evening", 6}};
constexpr Caption kTemperatureCaptions[] = {
    {"humid", 0}, {"hot", 1}, {"warm", 2}, {"mild", 3}, {"cool", 4}};

template <size_t N>
int FromCaption(const Caption (&asTable)[N], const char* pszCaption) {
  if (pszCaption == nullptr) return -1;
  for (const Caption& c : asTable) {
    if (SameTextNoCase(c.pszText, pszCaption)) return c.iValue;
  }
  // -1 covers both a null caption and an unknown one; 0 can't serve as the failure value because
  // it is a real entry in each table.
  return -1;
}

template <size_t N>
const char* ToCaption(const Caption (&asTable)[N], int iValue) {
  for (const Caption& c : asTable) {
    if (c.iValue == iValue) return c.pszText;
  }
  return nullptr;
}

}  // namespace

// Calling this makes the next MatchSetupReset clear the whole record instead of taking its short
// path.
MATCHSETUP* MatchSetupGet(void) {
  // The caller may write any byte of the copy.
  s_bCompetitionClear = false;
  return &s_sSetup;
}

// ---------------------------------------------------------------------------------------
// The current profile's words
// ---------------------------------------------------------------------------------------

uint32_t SetupProfileGetOptions(void) {
  const uint8_t* pProfile = reinterpret_cast<const uint8_t*>(UserGetCurrent());
  uint32_t uOptions = 0;
  // The profile is addressed by byte offset, so the word is copied out with memcpy rather than
  // read through a cast pointer. With no current profile the options read as 0, which means manual
  // fielding off for both sides.
  if (pProfile) memcpy(&uOptions, pProfile + kProfileOptionsOffset, sizeof(uOptions));
  return uOptions;
}

void SetupProfileSetOptions(uint32_t uOptions) {
  uint8_t* pProfile = reinterpret_cast<uint8_t*>(UserGetCurrent());
  // Without a current profile the new options are dropped silently.
  if (pProfile) memcpy(pProfile + kProfileOptionsOffset, &uOptions, sizeof(uOptions));
}

int SetupProfileGetDifficulty(void) {
  const uint8_t* pProfile = reinterpret_cast<const uint8_t*>(UserGetCurrent());
  // Difficulty 1 stands when there is no current profile.
  int32_t iDifficulty = 1;
  if (pProfile) memcpy(&iDifficulty, pProfile + kProfileDifficultyOffset, sizeof(iDifficulty));
  return iDifficulty;
}

// ---------------------------------------------------------------------------------------
// Sides
// ---------------------------------------------------------------------------------------

void MatchSetupSetTeam(int iSide, int iTeamId) {
  if (!SideValid(iSide)) return;
  // An unknown id leaves the side's previous team in place. A known one is copied whole into the
  // record, so the side holds its own copy of the list entry.
  const CRICKETTEAMLIST* pList = TeamListGetById(iTeamId);
  if (pList == nullptr) return;
  s_sSetup.m_asSide[iSide] = *pList;
}

int MatchSetupGetTeamId(int iSide) {
  return SideValid(iSide) ? s_sSetup.m_asSide[iSide].m_iTeamId : kTeamNone;
}

void MatchSetupSelectTeam(int iSide) {
  if (!SideValid(iSide)) return;
  // Stored as side + 1, so the 0 left by a reset means no side is selected. The id below is taken
  // at this moment; a later MatchSetupSetTeam doesn't refresh it, so set the team before selecting
  // it.
  s_sSetup.m_uSelectedTeam = (uint32_t)iSide + 1;
  s_sSetup.m_iSelectedTeamId = s_sSetup.m_asSide[iSide].m_iTeamId;
}

int MatchSetupGetSelectedTeamId(void) { return s_sSetup.m_iSelectedTeamId; }

CRICKETTEAMLIST* MatchSetupGetSelectedTeam(void) {
  uint32_t u = s_sSetup.m_uSelectedTeam;
  // The pointer leads into the live record, but to a side rather than the competition copy, so
  // s_bCompetitionClear may stay as it is.
  return (u == 1 || u == 2) ? &s_sSetup.m_asSide[u - 1] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Conditions and competition
// ---------------------------------------------------------------------------------------

void MatchSetupSetStadium(int iStadium) { s_sSetup.m_iStadium = iStadium; }
int MatchSetupGetStadium(void) { return s_sSetup.m_iStadium; }
void MatchSetupSetOvers(int iOvers) { s_sSetup.m_iOvers = iOvers; }
int MatchSetupGetOvers(void) { return s_sSetup.m_iOvers; }
void MatchSetupSetDays(int iDays) { s_sSetup.m_iDays = iDays; }
int MatchSetupGetDays(void) { return s_sSetup.m_iDays; }
void MatchSetupSetTemperature(int iTemperature) { s_sSetup.m_iTemperature = iTemperature; }
int MatchSetupGetTemperature(void) { return s_sSetup.m_iTemperature; }
void MatchSetupSetSky(int iSky) { s_sSetup.m_iSky = iSky; }
int MatchSetupGetSky(void) { return s_sSetup.m_iSky; }
void MatchSetupSetPitch(int iPitch) { s_sSetup.m_iPitch = iPitch; }
int MatchSetupGetPitch(void) { return s_sSetup.m_iPitch; }

int MatchSetupGetKitKind(void) {
  if (s_sSetup.m_iOvers != -1) return 0;   // coloured clothing for limited overs
  int t = s_sSetup.m_iTemperature;
  // Only multi-day matches (overs of -1) get here, and temperature decides between the two kits:
  // mild (3) gives 1, hot (1) gives 2.
  return (t == 3 || t == 4 || t == 5) ? 1 : 2;
}

void MatchSetupSetManualFielding(int iSide, int bOn) {
  if (!SideValid(iSide)) return;
  if (iSide == 0)
    s_sSetup.m_iSide0ManualFielding = bOn;
  else
    s_sSetup.m_iSide1ManualFielding = bOn;
  // The choice is mirrored into the profile because MatchSetupSyncToMatch reads the profile bits,
  // not the two fields above. MatchSetupReset zeroes those fields but leaves the profile alone.
  uint32_t uBit = iSide == 0 ? kProfileManualSide0 : kProfileManualSide1;
  uint32_t uOptions = SetupProfileGetOptions();
  SetupProfileSetOptions(bOn ? (uOptions | uBit) : (uOptions & ~uBit));
}

// The short path of MatchSetupReset relies on these three words and the two test series count
// bytes being all that setters write in the competition copy. A setter that writes another word
// there must have it cleared in that path as well.
void MatchSetupSetTournament(int iType, int iStage, int iMode) {
  s_sSetup.m_sCompetition.eType = (uint32_t)iType;
  s_sSetup.m_sCompetition.SubType = (uint32_t)iStage;
  s_sSetup.m_sCompetition.eMode = (uint32_t)iMode;
}

int MatchSetupGetTournamentType(void) { return (int)s_sSetup.m_sCompetition.eType; }

int MatchSetupIsPractice(void) {
  return s_sSetup.m_sCompetition.eType == (uint32_t)kSetupPracticeCompetition;
}

void MatchSetupSetTestSeriesMatchCount(int iCount) {
  // The count lives inside the competition copy and is accepted only for a test series, so
  // MatchSetupSetTournament has to come first.
  if (s_sSetup.m_sCompetition.eType != (uint32_t)kSetupTestSeries) {
    LogPrintf("Error : [MatchSetupSetTestSeriesMatchCount] : Current Tournament is not a Test Series!\n");
    return;
  }
  uint8_t* pBytes = reinterpret_cast<uint8_t*>(&s_sSetup.m_sCompetition);
  // Only the low 8 bits are kept, and the getter reads back just this byte.
  pBytes[kSetupTestSeriesCountOffset] = (uint8_t)iCount;
  pBytes[kSetupTestSeriesCountOffset + 1] = 0;
}

int MatchSetupGetTestSeriesMatchCount(void) {
  if (s_sSetup.m_sCompetition.eType != (uint32_t)kSetupTestSeries) return 0;
  return reinterpret_cast<const uint8_t*>(&s_sSetup.m_sCompetition)[kSetupTestSeriesCountOffset];
}

// ---------------------------------------------------------------------------------------
// Controllers
// ---------------------------------------------------------------------------------------

namespace {

// Is the controller in any of the four slots other than (iSide, iSlot)?
int ControllerElsewhere(int iController, int iSide, int iSlot) {
  for (int s = 0; s < 2; ++s) {
    for (int k = 0; k < 2; ++k) {
      // The slot being filled is skipped, so the search covers the other three.
      if ((s != iSide || k != iSlot) && SideControllers(s)[k] == iController) return 1;
    }
  }
  return 0;
}

}  // namespace

// Fills the side's first free slot, unless the controller already holds another slot on either
// side. If slot 0 holds 3, assigning 3 again doesn't put it in slot 1 too. The return value
// doesn't tell whether a slot was taken: it is the controller even when both were full, or the
// side when that was invalid.
int MatchSetupAssignController(int iSide, int iController) {
  if (!SideValid(iSide)) return iSide;
  int32_t* aiSlots = SideControllers(iSide);
  for (int k = 0; k < 2; ++k) {
    if (aiSlots[k] == kSetupControllerFree && !ControllerElsewhere(iController, iSide, k)) {
      aiSlots[k] = iController;
      break;
    }
  }
  return iController;
}

void MatchSetupUnassignController(int iController) {
  for (int s = 0; s < 2; ++s) {
    int32_t* aiSlots = SideControllers(s);
    // Slot 0 is never left free while slot 1 is taken.
    if (aiSlots[0] == iController) {
      // Slot 1 moves down: {4, 7} without 4 becomes {7, free}.
      aiSlots[0] = aiSlots[1];
      aiSlots[1] = kSetupControllerFree;
    }
    if (aiSlots[1] == iController) aiSlots[1] = kSetupControllerFree;
    // Matters when both slots held the same controller: {4, 4} is shifted to {4, free} above, and
    // this frees the remaining 4.
    if (aiSlots[0] == iController) aiSlots[0] = kSetupControllerFree;
  }
}

int MatchSetupGetController(int iSide, int iSlot) {
  // A bad side or slot reads as free rather than as an error.
  if (!SideValid(iSide) || iSlot < 0 || iSlot > 1) return kSetupControllerFree;
  return SideControllers(iSide)[iSlot];
}

int MatchSetupGetControllerSide(int iController) {
  // Without this check the free value would match the first empty slot and report its side.
  if (iController == kSetupControllerFree) return -1;
  for (int s = 0; s < 2; ++s) {
    if (SideControllers(s)[0] == iController || SideControllers(s)[1] == iController) return s;
  }
  return -1;
}

int MatchSetupSideHasController(int iSide) {
  if (!SideValid(iSide)) return 0;
  return SideControllers(iSide)[0] != kSetupControllerFree ||
         SideControllers(iSide)[1] != kSetupControllerFree;
}

// Side 1 is asked first, so its team is returned when both sides have a controller. Match team
// indices follow the set-up sides, as MatchSetupSyncToMatch builds them.
uint32_t MatchGetUserTeam(const CRICKETMATCH* pMatch) {
  if (pMatch == nullptr) return kTeamNone;
  if (MatchSetupSideHasController(1)) return pMatch->m_asTeam[1].m_iTeamId;
  if (MatchSetupSideHasController(0)) return pMatch->m_asTeam[0].m_iTeamId;
  return kTeamNone;
}

// ---------------------------------------------------------------------------------------
// Captions
// ---------------------------------------------------------------------------------------

int MatchSetupPitchFromCaption(const char* pszCaption) {
  return FromCaption(kPitchCaptions, pszCaption);
}
int MatchSetupSkyFromCaption(const char* pszCaption) {
  return FromCaption(kSkyCaptions, pszCaption);
}
int MatchSetupTemperatureFromCaption(const char* pszCaption) {
  return FromCaption(kTemperatureCaptions, pszCaption);
}
const char* MatchSetupPitchCaption(int iPitch) { return ToCaption(kPitchCaptions, iPitch); }
const char* MatchSetupSkyCaption(int iSky) { return ToCaption(kSkyCaptions, iSky); }
const char* MatchSetupTemperatureCaption(int iTemperature) {
  return ToCaption(kTemperatureCaptions, iTemperature);
}

// Returns 1 and fills whichever outputs are non-null; on no match it returns 0 and leaves them
// untouched. Multi-day lengths give overs of -1, the value tested elsewhere here to tell them from
// limited overs.
int MatchSetupLengthFromCaption(const char* pszCaption, int* piOvers, int* piDays) {
  struct Length {
    const char* pszText;
    int iOvers;
    int iDays;
  };
  static constexpr Length kLengths[] = {
      {"10 overs", 10, 1}, {"20 overs", 20, 1}, {"50 overs", 50, 1}, {"4 day", -1, 4},
      {"5 day", -1, 5}};
  if (pszCaption == nullptr) return 0;
  for (const Length& l : kLengths) {
    if (SameTextNoCase(l.pszText, pszCaption)) {
      if (piOvers) *piOvers = l.iOvers;
      if (piDays) *piDays = l.iDays;
      return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
// Whole-record operations
// ---------------------------------------------------------------------------------------

void MatchSetupReset(void) {
  // The short path clears everything before the competition copy and then patches the copy, which
  // covers the whole record only while the copy is its last member.
  static_assert(offsetof(MATCHSETUP, m_sCompetition) + sizeof(CRICKETTOURNAMENT) == sizeof(MATCHSETUP));
  if (s_bCompetitionClear) {
    memset(&s_sSetup, 0, offsetof(MATCHSETUP, m_sCompetition));
    MatchSetupSetTournament(0, 0, 0);
    uint8_t* pBytes = reinterpret_cast<uint8_t*>(&s_sSetup.m_sCompetition);
    pBytes[kSetupTestSeriesCountOffset] = 0;
    pBytes[kSetupTestSeriesCountOffset + 1] = 0;
  } else {
    memset(&s_sSetup, 0, sizeof(s_sSetup));
    // The flag holds until MatchSetupGet next hands out the record.
    s_bCompetitionClear = true;
  }
  for (int k = 0; k < 2; ++k) {
    // MatchSetupAssignController fills only slots holding this value, so each slot must be marked
    // after the clear.
    s_sSetup.m_aiSide0Controllers[k] = kSetupControllerFree;
    s_sSetup.m_aiSide1Controllers[k] = kSetupControllerFree;
  }
  s_sSetup.m_iSky = kSkySunny;
  s_sSetup.m_iPitch = 2;
  s_sSetup.m_iStadium = 1;
  s_sSetup.m_iOvers = 20;
  s_sSetup.m_iTemperature = 3;
  s_sSetup.m_iDays = 1;
  s_sSetup.m_iSide0ManualFielding = 0;
  s_sSetup.m_iSide1ManualFielding = 0;
  s_sSetup.m_sCompetition.eType = 0;
  s_sSetup.m_sCompetition.SubType = 0;
  // The teams go in after the clear, which would otherwise wipe them.
  MatchSetupSetTeam(0, TEAM_AUSTRALIA);
  MatchSetupSetTeam(1, TEAM_INDIA);
}

void MatchSetupSyncWithGenericMatch(const GENERICMATCH* psMatch) {
  if (psMatch == nullptr) {
    LogPrintf("Error : [MatchSetupSyncWithGenericMatch] : Invalid p_psMatch pointer!\n");
    return;
  }
  // The fixture's bytes: teams at 0 and 1, days at 2, overs (int16) at 14, and the
  // venue in bits 12-18 of the word at 16.
  const uint8_t* pBytes = reinterpret_cast<const uint8_t*>(psMatch);
  int16_t sOvers;
  uint32_t uWord;
  memcpy(&sOvers, pBytes + 14, sizeof(sOvers));
  memcpy(&uWord, pBytes + 16, sizeof(uWord));
  // The order is swapped: the fixture's second team becomes side 0 and its first becomes side 1.
  MatchSetupSetTeam(0, pBytes[1]);
  MatchSetupSetTeam(1, pBytes[0]);
  // Seven bits give venues 0 to 127; a word of 0x5000 gives venue 5.
  int iStadium = (int)((uWord >> 12) & 0x7f);
  s_sSetup.m_iStadium = iStadium;
  s_sSetup.m_iOvers = sOvers;
  s_sSetup.m_iDays = pBytes[2];
  s_sSetup.m_iPitch = StadiumChoosePitch(iStadium);
  // The sky draw depends on the match length, so the days must be stored first.
  s_sSetup.m_iSky = StadiumChooseSky(iStadium, s_sSetup.m_iDays);
  s_sSetup.m_iTemperature = StadiumChooseTemperature(iStadium);
}

void MatchSetupSyncToMatch(CRICKETMATCH* psMatch) {
  if (psMatch == nullptr) {
    LogPrintf("Error : [MatchSetupSyncToMatch] : Invalid p_psMatch pointer!\n");
    return;
  }
  const CRICKETTOURNAMENT& sCurrent = FeGetRoot()->msTournament;
  // The front end's current tournament replaces whatever type, stage and mode the set-up held. The
  // rest of the competition copy is untouched.
  MatchSetupSetTournament((int)sCurrent.eType, (int)sCurrent.SubType, (int)sCurrent.eMode);

  // Read before the clear below, which would wipe the resumed mark. A resumed match keeps its
  // clock, teams, difficulty and first batting team, while conditions, venue, innings count and
  // overs limit are written again.
  const int bFresh = psMatch->m_iResumed == 0;
  if (bFresh) {
    memset(psMatch, 0, sizeof(*psMatch));
    psMatch->m_iDifficulty = (uint32_t)SetupProfileGetDifficulty();
    psMatch->m_iWinner = kTeamNone;
  }

  psMatch->m_ucPitchKind = (uint8_t)s_sSetup.m_iPitch;
  psMatch->m_iPitchCondition = PitchCondition(psMatch->m_ucPitchKind);
  // The game object gets the same condition row, so the two agree after each sync.
  theGame()->iPitchCondition = (int32_t)psMatch->m_iPitchCondition;

  psMatch->m_iSky = (uint32_t)s_sSetup.m_iSky;
  psMatch->m_iTemperature = (uint32_t)s_sSetup.m_iTemperature;

  if (bFresh) {
    psMatch->m_eTimeOfDay = TOD_MORNING;
    psMatch->m_uClock = kMatchClock1100;
  }

  psMatch->m_iCompetitionType = s_sSetup.m_sCompetition.eType;
  psMatch->m_iCompetitionStage = s_sSetup.m_sCompetition.SubType;
  psMatch->m_usStadium = (uint16_t)s_sSetup.m_iStadium;

  // Provisional: a multi-day match, or a sky that is neither night nor evening, sets this back to
  // 0 below.
  psMatch->m_ucDayNight = (uint8_t)VenueIsFloodlit(s_sSetup.m_iStadium);

  const int bMultiDay = s_sSetup.m_iOvers == -1;
  if (bMultiDay) {
    psMatch->m_ucDayNight = 0;
    if (s_sSetup.m_iSky == kSkyNight || s_sSetup.m_iSky == kSkyEvening) {
      // The set-up is corrected along with the match, so both show the same sky.
      s_sSetup.m_iSky = kSkyClear;
      psMatch->m_iSky = kSkyClear;
    }
  }

  if (psMatch->m_ucDayNight == 1) {
    if (bFresh) {
      // Replaces the 11:00 start at any floodlit venue with limited overs. It stays even if the
      // sky then turns the day/night flag off: 20 overs under a sunny sky starts at 15:40 with the
      // flag at 0.
      psMatch->m_uClock = kClock1540;
      psMatch->m_eTimeOfDay = TOD_AFTERNOON;
    }
    if (s_sSetup.m_iSky == kSkyNight || s_sSetup.m_iSky == kSkyEvening) {
      if (s_sSetup.m_iOvers == 50) {
        // A full-length match under lights starts in the afternoon sun.
        s_sSetup.m_iSky = kSkySunny;
        psMatch->m_iSky = kSkySunny;
        if (bFresh) {
          psMatch->m_uClock = kClock1540;
          psMatch->m_eTimeOfDay = TOD_AFTERNOON;
        }
      } else if (bFresh) {
        // Shorter matches keep their night or evening sky and start at 19:00.
        psMatch->m_uClock = kClock1900;
        psMatch->m_eTimeOfDay = TOD_EVENING;
      }
    } else {
      psMatch->m_ucDayNight = 0;
    }
  }

  psMatch->m_iHomeTeamLevel = TeamGetById(s_sSetup.m_asSide[0].m_iTeamId)->m_uLevel;

  const int iType = (int)s_sSetup.m_sCompetition.eType;
  if (iType == kSetupTestSeries || bMultiDay) {
    // A tour competition takes precedence over the pitch: on a dusty pitch it still gets line-up
    // 1, and other competitions get 2.
    int iLineup = IsTourCompetition(iType) ? 1 : (s_sSetup.m_iPitch == kPitchDusty ? 2 : 0);
    if (bFresh) {
      // Built only for a fresh match, since rebuilding would overwrite the teams of a resumed one.
      MatchTeamBuild(&psMatch->m_asTeam[1], &s_sSetup.m_asSide[1], iLineup, 1);
      MatchTeamBuild(&psMatch->m_asTeam[0], &s_sSetup.m_asSide[0], iLineup, 1);
    }
    psMatch->m_ucInningsCount = 4;
  } else {
    int iLineup = IsTourCompetition(iType) ? 1 : 0;
    if (bFresh) {
      MatchTeamBuild(&psMatch->m_asTeam[1], &s_sSetup.m_asSide[1], iLineup, 0);
      MatchTeamBuild(&psMatch->m_asTeam[0], &s_sSetup.m_asSide[0], iLineup, 0);
    }
    psMatch->m_ucInningsCount = 2;
    // The third and fourth entries get -1 so that they differ from the 0 a fresh match starts
    // with.
    psMatch->m_asRuns[2] = -1;
    psMatch->m_asRuns[3] = -1;
  }

  psMatch->m_ucDays = (uint8_t)s_sSetup.m_iDays;
  // Has to follow the team builds, which fill in the id read here.
  if (bFresh) psMatch->m_iFirstBattingTeam = psMatch->m_asTeam[0].m_iTeamId;
  psMatch->m_sOversLimit = (int16_t)s_sSetup.m_iOvers;

  uint32_t uOptions = SetupProfileGetOptions();
  // On is stored as -1, not 1.
  psMatch->m_aiManualFielding[0] = (uOptions & kProfileManualSide0) ? -1 : 0;
  psMatch->m_aiManualFielding[1] = (uOptions & kProfileManualSide1) ? -1 : 0;
}
