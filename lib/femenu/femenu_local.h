// What the front-end module's files share and nobody else needs.
#pragma once

#include <cstddef>

// Whole texts equal with A to Z taken as a to z (nothing else is folded); false when either
// is NULL.
bool FeTextEqualsNoCase(const char* pszA, const char* pszB);
// -1, 0 or 1 as the texts order with A to Z taken as a to z (both must be texts).
int FeCompareNoCase(const char* pszA, const char* pszB);
// Copies at most uCapacity - 1 bytes of the text and terminates; true when it all fitted.
bool FeCopyText(char* pszOut, size_t uCapacity, const char* pszText);

// The texture stream's and the brush manager's lists: entries linked both ways (psPrev,
// psNext) from a list record's psFirst to its psLast, counted in and out of its entry count
// and total cost.
template <class List, class Entry>
void FeCacheRemove(List* psList, Entry* psEntry)
{
    if (psEntry->psPrev != nullptr)
        psEntry->psPrev->psNext = psEntry->psNext;
    else
        psList->psFirst = psEntry->psNext;
    if (psEntry->psNext != nullptr)
        psEntry->psNext->psPrev = psEntry->psPrev;
    else
        psList->psLast = psEntry->psPrev;
    psEntry->psPrev = psEntry->psNext = nullptr;
    --psList->iCount;
    psList->iTotal -= psEntry->iCost;
}

template <class List, class Entry>
void FeCacheAppend(List* psList, Entry* psEntry)
{
    psEntry->psPrev = psList->psLast;
    psEntry->psNext = nullptr;
    if (psList->psLast != nullptr)
        psList->psLast->psNext = psEntry;
    else
        psList->psFirst = psEntry;
    psList->psLast = psEntry;
    ++psList->iCount;
    psList->iTotal += psEntry->iCost;
}
