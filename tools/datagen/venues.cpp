// The grounds: one row per venue id, giving each its folders, the side its pavilion stands
// on, how its crowd is laid out, and the sizes, roof and colours that make it look like
// itself. The big international grounds have two tiers, long roofs, video screens and six
// light towers; the county and club grounds are smaller and more open.
#include "tools/datagen/venue.h"

namespace {

// Serves the ground table: DgVenues hands out the rows and DgVenueFolder turns one row into its
// output folder. Rows are filled by position, so a new DgVenue field goes at the end or every row
// shifts. Ids climb but leave gaps (10 is followed by 13), so a row's position is not its id. Row
// 30 has folder Worceste but file name Worcester, so the two strings are not interchangeable. In
// row 1, direction 6 is west, and 16 rows at 0.48 m climb 7.68 m per tier. Colours are 0xRRGGBB,
// red highest, unlike DgRgba's order.
const std::vector<DgVenue> s_venues = {
    {1, "Aus", "Adelaide", "Adelaide", 6, 1, 2, 16, 0.48f, 5.0f, DGROOF_CURVED, 0xC8A02A, 0xC8C0B0, 0xD8D0C0, DGVENUE_VIDEO | DGVENUE_SCORE},
    {2, "Aus", "Brisbane", "Brisbane", 7, 1, 2, 20, 0.46f, 3.0f, DGROOF_CURVED, 0x7B1F2E, 0xE8E8E8, 0xD8D0C0, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {3, "Aus", "Cairns", "Cairns", 5, 0, 1, 10, 0.54f, 5.5f, DGROOF_NONE, 0xC8A02A, 0x9C5A3C, 0xB8B0A0, DGVENUE_SCORE},
    {4, "Aus", "Canberra", "Canberra", 2, 0, 1, 16, 0.52f, 3.5f, DGROOF_CURVED, 0x2E7D32, 0xB0B8C0, 0xB8B0A0, DGVENUE_SCORE},
    {5, "Aus", "Dockland", "Dockland", 3, 1, 2, 16, 0.50f, 5.0f, DGROOF_CURVED, 0x1E5AA8, 0xC8C0B0, 0xBCA88C, DGVENUE_VIDEO | DGVENUE_SCORE},
    {6, "Aus", "Hobart", "Hobart", 7, 1, 1, 11, 0.58f, 3.5f, DGROOF_CURVED, 0x2E7D32, 0x8A9099, 0xD8D0C0, DGVENUE_SCORE},
    {7, "Aus", "LilacHil", "LilacHil", 1, 1, 1, 16, 0.54f, 5.0f, DGROOF_CURVED, 0x1E5AA8, 0x9C5A3C, 0xA8A8A8, DGVENUE_SCORE},
    {8, "Aus", "Melbourn", "Melbourn", 4, 1, 2, 22, 0.44f, 4.0f, DGROOF_SLOPED, 0xC8A02A, 0x5E7A8C, 0xB8B0A0, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {9, "Aus", "Perth", "Perth", 3, 1, 2, 16, 0.42f, 5.5f, DGROOF_SLOPED, 0x7B1F2E, 0x9C5A3C, 0xBCA88C, DGVENUE_VIDEO | DGVENUE_SCORE},
    {10, "Aus", "Sydney", "Sydney", 7, 1, 2, 18, 0.58f, 3.5f, DGROOF_SLOPED, 0xC8A02A, 0x8A9099, 0xBCA88C, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {13, "Eng", "Birmingh", "Birmingh", 0, 1, 2, 16, 0.42f, 5.0f, DGROOF_FLAT, 0x1F5F3A, 0x9C5A3C, 0xA8A8A8, DGVENUE_VIDEO | DGVENUE_SCORE},
    {14, "Eng", "Bristol", "Bristol", 0, 0, 1, 15, 0.50f, 4.0f, DGROOF_FLAT, 0x2B4C7E, 0xC8C0B0, 0xBCA88C, DGVENUE_SCORE},
    {15, "Eng", "Canter", "Canter", 5, 0, 1, 12, 0.48f, 5.5f, DGROOF_FLAT, 0x1F5F3A, 0xE8E8E8, 0xBCA88C, DGVENUE_SCORE},
    {16, "Eng", "Cardiff", "Cardiff", 2, 0, 2, 14, 0.56f, 4.0f, DGROOF_CURVED, 0xD0D0C8, 0xC8C0B0, 0xA8A8A8, DGVENUE_VIDEO | DGVENUE_SCORE},
    {17, "Eng", "Chelmsfo", "Chelmsfo", 1, 0, 1, 16, 0.54f, 5.5f, DGROOF_NONE, 0x8C1C13, 0xB0B8C0, 0xA8A8A8, DGVENUE_SCORE},
    {18, "Eng", "ChestrSt", "ChestrSt", 6, 0, 1, 13, 0.52f, 3.5f, DGROOF_NONE, 0xD0D0C8, 0x5E7A8C, 0xC8BCA8, DGVENUE_SCORE},
    {19, "Eng", "Derby", "Derby", 1, 0, 1, 11, 0.42f, 6.0f, DGROOF_NONE, 0x2B4C7E, 0x8A9099, 0xBCA88C, DGVENUE_SCORE},
    {20, "Eng", "Hove", "Hove", 2, 0, 1, 16, 0.56f, 4.0f, DGROOF_CURVED, 0x1F5F3A, 0xC8C0B0, 0xBCA88C, DGVENUE_SCORE},
    {21, "Eng", "Leeds", "Leeds", 0, 0, 2, 16, 0.46f, 6.0f, DGROOF_CURVED, 0x2B4C7E, 0x5E7A8C, 0xA8A8A8, DGVENUE_VIDEO | DGVENUE_SCORE},
    {22, "Eng", "Leiceste", "Leiceste", 0, 0, 1, 11, 0.44f, 4.0f, DGROOF_CURVED, 0x1F5F3A, 0x9C5A3C, 0xA8A8A8, 0},
    {23, "Eng", "Lords", "Lords", 4, 1, 2, 18, 0.42f, 5.5f, DGROOF_SLOPED, 0xD0D0C8, 0xB0B8C0, 0xC8BCA8, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {24, "Eng", "Manchest", "Manchest", 2, 1, 2, 16, 0.50f, 4.5f, DGROOF_SLOPED, 0x8C1C13, 0xE8E8E8, 0xBCA88C, DGVENUE_VIDEO | DGVENUE_SCORE},
    {25, "Eng", "NHampton", "NHampton", 4, 0, 1, 12, 0.48f, 6.0f, DGROOF_SLOPED, 0xD0D0C8, 0x8A9099, 0x9C8C78, DGVENUE_SCORE},
    {26, "Eng", "Notting", "Notting", 0, 1, 2, 16, 0.44f, 3.5f, DGROOF_SLOPED, 0x8C1C13, 0x9C5A3C, 0x9C8C78, DGVENUE_VIDEO | DGVENUE_SCORE},
    {27, "Eng", "SHampton", "SHampton", 0, 1, 1, 15, 0.52f, 6.0f, DGROOF_FLAT, 0x1F5F3A, 0x5E7A8C, 0xC8BCA8, DGVENUE_SCORE},
    {28, "Eng", "Taunton", "Taunton", 1, 0, 1, 12, 0.50f, 4.0f, DGROOF_FLAT, 0x2B4C7E, 0xE8E8E8, 0xC8BCA8, DGVENUE_SCORE},
    {29, "Eng", "TheOval", "TheOval", 4, 1, 2, 18, 0.58f, 3.0f, DGROOF_FLAT, 0x1F5F3A, 0xC8C0B0, 0xBCA88C, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {30, "Eng", "Worceste", "Worcester", 7, 0, 1, 15, 0.56f, 4.5f, DGROOF_FLAT, 0x2B4C7E, 0xB0B8C0, 0x9C8C78, DGVENUE_SCORE},
    {33, "Ind", "Bangalor", "Bangalor", 3, 1, 1, 16, 0.58f, 6.0f, DGROOF_NONE, 0xE07A1F, 0xC8C0B0, 0xC8BCA8, 0},
    {34, "Ind", "Bombay", "Bombay", 7, 1, 2, 18, 0.56f, 4.0f, DGROOF_CURVED, 0x9B2D8A, 0xE8E8E8, 0xB8B0A0, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {35, "Ind", "Calcutta", "Calcutta", 0, 1, 2, 24, 0.46f, 3.0f, DGROOF_CURVED, 0x2A6FB0, 0x9C5A3C, 0x9C8C78, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {36, "Ind", "Delhi", "Delhi", 4, 1, 2, 18, 0.44f, 4.0f, DGROOF_CURVED, 0x9B2D8A, 0xB0B8C0, 0xD8D0C0, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {37, "Ind", "Madras", "Madras", 7, 1, 2, 18, 0.52f, 3.0f, DGROOF_CURVED, 0x2A6FB0, 0xE8E8E8, 0xC8BCA8, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {38, "Ind", "Pune", "Pune", 0, 1, 1, 12, 0.50f, 4.5f, DGROOF_CURVED, 0xE07A1F, 0x8A9099, 0xC8BCA8, DGVENUE_SCORE},
    {41, "Misc", "Dhaka", "Dhaka", 0, 1, 2, 16, 0.52f, 6.0f, DGROOF_SLOPED, 0x606878, 0x9C5A3C, 0xD8D0C0, DGVENUE_VIDEO | DGVENUE_SCORE},
    {42, "Misc", "Sharjah", "Sharjah", 0, 1, 2, 14, 0.42f, 5.0f, DGROOF_FLAT, 0xB03A2E, 0xC8C0B0, 0xC8BCA8, DGVENUE_VIDEO | DGVENUE_SCORE},
    {43, "Misc", "SpaceStn", "SpaceStn", 0, 0, 1, 15, 0.58f, 3.0f, DGROOF_FLAT, 0x606878, 0xE8E8E8, 0xB8B0A0, DGVENUE_VIDEO},
    {46, "Nzl", "Auckland", "Auckland", 2, 1, 2, 14, 0.42f, 4.5f, DGROOF_CURVED, 0x202830, 0x5E7A8C, 0xD8D0C0, DGVENUE_VIDEO | DGVENUE_SCORE},
    {47, "Nzl", "Christch", "Christch", 4, 1, 1, 13, 0.58f, 6.0f, DGROOF_NONE, 0x3A7FC0, 0xE8E8E8, 0xD8D0C0, 0},
    {48, "Nzl", "Dunedin", "Dunedin", 6, 1, 1, 11, 0.48f, 5.0f, DGROOF_NONE, 0x3A7FC0, 0xC8C0B0, 0xB8B0A0, DGVENUE_SCORE},
    {49, "Nzl", "Wellingt", "Wellingt", 4, 1, 1, 17, 0.46f, 3.0f, DGROOF_NONE, 0x3A7FC0, 0xB0B8C0, 0xB8B0A0, DGVENUE_SCORE},
    {50, "Nzl", "Derudez", "Derudez", 1, 1, 1, 14, 0.54f, 5.5f, DGROOF_CURVED, 0x3A7FC0, 0x9C5A3C, 0xD8D0C0, DGVENUE_SCORE},
    {53, "Pak", "Faisalab", "Faisalab", 4, 1, 1, 15, 0.56f, 3.5f, DGROOF_CURVED, 0xDDDDDD, 0x8A9099, 0xB8B0A0, 0},
    {54, "Pak", "Gujranwa", "Gujranwa", 4, 1, 1, 12, 0.54f, 5.0f, DGROOF_SLOPED, 0x1E7B3C, 0x9C5A3C, 0xBCA88C, DGVENUE_SCORE},
    {55, "Pak", "Karachi", "Karachi", 0, 1, 2, 18, 0.44f, 4.0f, DGROOF_SLOPED, 0x1E7B3C, 0x5E7A8C, 0xD8D0C0, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {56, "Pak", "Lahore", "Lahore", 0, 1, 2, 18, 0.42f, 5.0f, DGROOF_SLOPED, 0x2F8F5B, 0xE8E8E8, 0xD8D0C0, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {57, "Pak", "Peshawar", "Peshawar", 4, 1, 1, 13, 0.58f, 3.0f, DGROOF_SLOPED, 0x2F8F5B, 0x8A9099, 0xA8A8A8, 0},
    {58, "Pak", "Rawalpin", "Rawalpin", 4, 1, 1, 10, 0.48f, 5.5f, DGROOF_FLAT, 0x2F8F5B, 0xB0B8C0, 0xB8B0A0, DGVENUE_SCORE},
    {61, "Saf", "CapeTown", "CapeTown", 4, 1, 2, 16, 0.50f, 3.5f, DGROOF_CURVED, 0x2A5CAA, 0xC8C0B0, 0xA8A8A8, DGVENUE_VIDEO | DGVENUE_SCORE},
    {62, "Saf", "Centurio", "Centurio", 3, 0, 2, 14, 0.48f, 5.0f, DGROOF_CURVED, 0x1F6E43, 0xE8E8E8, 0xA8A8A8, DGVENUE_VIDEO | DGVENUE_SCORE},
    {63, "Saf", "ELondon", "ELondon", 1, 0, 1, 14, 0.56f, 4.0f, DGROOF_NONE, 0x1F6E43, 0x9C5A3C, 0xBCA88C, DGVENUE_SCORE},
    {64, "Saf", "Johanbrg", "Johanbrg", 4, 1, 2, 18, 0.54f, 5.5f, DGROOF_CURVED, 0x1F6E43, 0xB0B8C0, 0xBCA88C, DGVENUE_VIDEO | DGVENUE_SCORE | DGVENUE_SIXTOWERS},
    {65, "Saf", "PortEliz", "PortEliz", 4, 0, 1, 17, 0.50f, 3.5f, DGROOF_CURVED, 0xE0A020, 0xC8C0B0, 0xBCA88C, DGVENUE_SCORE},
    {68, "Sla", "Colombo", "Colombo", 3, 0, 2, 16, 0.54f, 5.0f, DGROOF_CURVED, 0xF0B429, 0xB0B8C0, 0xC8BCA8, DGVENUE_VIDEO | DGVENUE_SCORE},
    {69, "Sla", "Galle", "Galle", 4, 0, 1, 15, 0.44f, 4.0f, DGROOF_SLOPED, 0xF0B429, 0x9C5A3C, 0xBCA88C, DGVENUE_SCORE},
    {70, "Sla", "Kandy", "Kandy", 5, 0, 1, 13, 0.42f, 5.5f, DGROOF_SLOPED, 0x1D3F8F, 0x8A9099, 0x9C8C78, DGVENUE_SCORE},
    {73, "Win", "Antigua", "Antigua", 0, 0, 1, 13, 0.44f, 3.5f, DGROOF_FLAT, 0x1F8A70, 0x9C5A3C, 0xC8BCA8, DGVENUE_SCORE},
    {74, "Win", "Barbados", "Barbados", 7, 1, 2, 14, 0.52f, 6.0f, DGROOF_FLAT, 0x7A1E2E, 0xC8C0B0, 0xBCA88C, DGVENUE_VIDEO | DGVENUE_SCORE},
    {75, "Win", "Guyana", "Guyana", 1, 0, 1, 16, 0.50f, 4.0f, DGROOF_FLAT, 0x1F8A70, 0xE8E8E8, 0x9C8C78, DGVENUE_SCORE},
    {76, "Win", "Jamaica", "Jamaica", 5, 1, 1, 14, 0.58f, 3.0f, DGROOF_FLAT, 0x3070C0, 0xC8C0B0, 0xA8A8A8, 0},
    {77, "Win", "Trinidad", "Trinidad", 3, 1, 1, 11, 0.56f, 4.0f, DGROOF_NONE, 0xE8C21A, 0xB0B8C0, 0xC8BCA8, 0},
    {80, "Zim", "Harare", "Harare", 4, 0, 1, 12, 0.58f, 6.0f, DGROOF_NONE, 0x2E7D32, 0xC8C0B0, 0x9C8C78, DGVENUE_SCORE},
    {83, "Misc", "Practice", "Practice", 0, 0, 1, 6, 0.44f, 4.0f, DGROOF_NONE, 0xB03A2E, 0xB0B8C0, 0xB8B0A0, 0},
};

}  // namespace

// Hands out the one table by reference, without copying, so rows and pointers to them stay good
// until the program's statics are destroyed. The vector is filled during static initialisation of
// this file, so another file's static initialiser must not count on it being ready; calls made
// from main onwards find all rows. Look a ground up by comparing iId, not by indexing with it:
// element 0 holds id 1, but element 10 holds id 13, and the last id, 83, sits at element 62.
const std::vector<DgVenue>& DgVenues(void) { return s_venues; }

// Builds the path from the country and the ground folder alone; pszFile takes no part, so callers
// add the file name themselves. Row 30 gives Stadiums/Eng/Worceste/, while its file base name is
// Worcester. Both strings must be non-null, which holds for every row of the table. No two rows
// share a country and ground pair, so each ground gets a folder of its own; a new row must keep
// that, or two grounds would be given the same folder.
std::string DgVenueFolder(const DgVenue& rVenue) {
  // The first literal is made a std::string so that the additions after it join text; adding a
  // literal to a plain char pointer would not compile. The closing slash is part of the result, so
  // a relative file path can be appended directly, and a caller that adds another slash would
  // double it.
  return std::string("Stadiums/") + rVenue.pszCountry + "/" + rVenue.pszGround + "/";
}
