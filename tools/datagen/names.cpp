// Invented player names. Surnames are built from syllables chosen to sound like a region
// without copying anybody: a first part, a joining syllable and an ending. The joining
// syllable keeps the common two-part surnames (first part + ending) out of reach, so the
// names stay invented. Each name is "I. Surname" and is used once per run.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "tools/datagen/datagen.h"

namespace {

// Draws player names at random from one of four sets of syllable tables, or numbers them for
// robots. A row of kStyles points at a style's tables and initials; DgMakePlayerName joins one
// entry from each and tries again until the result is short enough and new. The names already
// given live in one set shared by all calls, which DgResetPlayerNames empties.
struct NAMESTYLE {
  const char* const* ppszFirst;
  int iFirstCount;
  const char* const* ppszJoin;
  int iJoinCount;
  const char* const* ppszEnd;
  int iEndCount;
  const char* pszInitials;
};

const char* const kAngloFirst[] = {"Ard", "Bel", "Cav", "Dorr", "Ell", "Fenn", "Gorm", "Hask",
                                   "Ith", "Jorr", "Kest", "Lom", "Marr", "Nev", "Orl", "Pell",
                                   "Quen", "Rivv", "Sorn", "Tav", "Ulm", "Varr", "Wex", "Yarr",
                                   "Zell", "Brack", "Crow", "Dunn", "Frel", "Grist"};
const char* const kAngloJoin[] = {"a", "e", "i", "o", "er", "in"};
const char* const kAngloEnd[] = {"by", "dale", "drick", "fell", "gate", "holm", "stock", "ley",
                                 "mont", "more", "ridge", "sett", "thorpe", "ven", "wick", "wyn",
                                 "shaw", "croft", "ling", "stead"};

const char* const kAsianFirst[] = {"Arav", "Bhel", "Chand", "Devr", "Gir", "Harv", "Jaiv",
                                   "Kamb", "Madh", "Nav", "Pral", "Rajv", "Sund", "Tirv", "Ved",
                                   "Yash", "Ashv", "Dhan", "Kesh", "Lakh", "Moh", "Shar", "Vish"};
const char* const kAsianJoin[] = {"", "a", "i", "u", "an", "ee"};
const char* const kAsianEnd[] = {"desh", "kar", "nathan", "pura", "ran", "sena", "wal", "jeet",
                                 "nadi", "vani", "thilak", "ardene", "ullah", "zai", "mendra",
                                 "pathi"};

const char* const kAfricanFirst[] = {"Ama", "Bek", "Chir", "Dum", "Ezo", "Gat", "Kam", "Lut",
                                     "Mbal", "Njo", "Odh", "Rut", "Sib", "Tem", "Wek", "Zul"};
const char* const kAfricanJoin[] = {"", "a", "e", "i", "o", "u"};
const char* const kAfricanEnd[] = {"ngo", "kwe", "mba", "ndu", "nyi", "roti", "sule", "tana",
                                   "wara", "zani", "limo", "bako"};

const char* const kCaribbeanFirst[] = {"Alle", "Beck", "Carr", "Dav", "Esk", "Forr", "Gill",
                                       "Holl", "Jard", "Kell", "Lorr", "Mart", "Nugg", "Parr",
                                       "Rouss", "Sinc", "Thorn", "Wald"};
const char* const kCaribbeanJoin[] = {"a", "e", "i", "o", "u"};
const char* const kCaribbeanEnd[] = {"bourne", "combe", "ford", "field", "ham", "hurst", "ley",
                                     "mond", "ville", "well", "ston", "worth"};

const char* const kInitialsMost = "ABCDEFGHJKLMNPRSTW";
const char* const kInitialsAsia = "ABDGHIKMNRSTVY";

// Takes the array by reference so that its length comes from the type: a table can grow with no
// count to update, and a plain pointer fails to compile.
template <int N>
constexpr int Count(const char* const (&)[N]) { return N; }

// Indexed directly by the style, so the rows must stand in the order of the enum's values. Robots
// are dealt with before the lookup.
const NAMESTYLE kStyles[] = {
    {kAngloFirst, Count(kAngloFirst), kAngloJoin, Count(kAngloJoin), kAngloEnd, Count(kAngloEnd),
     kInitialsMost},
    {kAsianFirst, Count(kAsianFirst), kAsianJoin, Count(kAsianJoin), kAsianEnd, Count(kAsianEnd),
     kInitialsAsia},
    {kAfricanFirst, Count(kAfricanFirst), kAfricanJoin, Count(kAfricanJoin), kAfricanEnd,
     Count(kAfricanEnd), kInitialsMost},
    {kCaribbeanFirst, Count(kCaribbeanFirst), kCaribbeanJoin, Count(kCaribbeanJoin),
     kCaribbeanEnd, Count(kCaribbeanEnd), kInitialsMost},
};

std::set<std::string>& UsedNames() {
  static std::set<std::string> s_sUsed;
  return s_sUsed;
}

}  // namespace

// Names given before this call can come out again after it.
void DgResetPlayerNames(void) { UsedNames().clear(); }

// pszOut must have room for 16 characters, the closing zero included.
void DgMakePlayerName(DgRandom& rRandom, E_DgNameStyle eStyle, int iIndex, char* pszOut) {
  if (eStyle == DGNAME_ROBOT) {
    // The number wraps at 100: index 107 gives Robot 07, as index 7 does. The insert's result is
    // ignored, so such a repeat is accepted.
    snprintf(pszOut, 16, "Robot %02d", iIndex % 100);
    UsedNames().insert(pszOut);
    return;
  }
  const NAMESTYLE& sStyle = kStyles[eStyle];
  // Each retry moves the random sequence on, so a name depends on those given before it as well as
  // on the state of rRandom.
  for (;;) {
    std::string sSurname = sStyle.ppszFirst[rRandom.Range(0, sStyle.iFirstCount - 1)];
    sSurname += sStyle.ppszJoin[rRandom.Range(0, sStyle.iJoinCount - 1)];
    sSurname += sStyle.ppszEnd[rRandom.Range(0, sStyle.iEndCount - 1)];
    // Brack + er + thorpe makes 13 letters and is drawn again. With 12, the 3 characters of the
    // initial and the closing zero fill the 16 exactly, so the snprintf below cuts nothing.
    if (sSurname.size() > 12) continue;  // "I. " + surname fits 15 characters
    const int iInitials = static_cast<int>(strlen(sStyle.pszInitials));
    std::string sName(1, sStyle.pszInitials[rRandom.Range(0, iInitials - 1)]);
    sName += ". " + sSurname;
    // The whole name is compared, so a surname can return under another initial.
    if (!UsedNames().insert(sName).second) continue;
    snprintf(pszOut, 16, "%s", sName.c_str());
    return;
  }
}
