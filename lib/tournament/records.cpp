// The competition's record tables: their orders and their binding to the sorted queues.
//
// The queues (S_Gsa) hold addresses, so they are kept here, in a small side table keyed by
// the record they work on, and never inside the record: the record is a save format and
// must read the same on every build. A binding is nothing but addresses computed from the
// record's own address and the fixed layout, so binding a record again, or binding a new
// record that happens to lie where an old one lay, is always correct.
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kTablesPerSet = kTournamentRecordTables + 1;   // and the partnership table
// Records bound at a time: the current competition and, now and then, a copy of one.
constexpr int kBindings = 4;

struct QUEUEBINDING {
    const CRICKETTOURNAMENT* psRecord;
    S_Gsa asQueues[kTournamentRecordSets][kTablesPerSet];
};

QUEUEBINDING s_asBindings[kBindings];
int s_iNextBinding;

// The order of each user-record table, in table order.
constexpr uint32_t kTableOrder[kTournamentRecordTables] = {
    RECORD_ORDER_HIGH_VALUE,      // most runs
    RECORD_ORDER_HIGH_RATIO,      // highest average
    RECORD_ORDER_HIGH_VALUE,      // highest individual score
    RECORD_ORDER_HIGH_VALUE,      // most hundreds
    RECORD_ORDER_LOW_VALUE,       // quickest hundred
    RECORD_ORDER_LOW_VALUE,       // quickest fifty
    RECORD_ORDER_HIGH_VALUE,      // most runs off one over
    RECORD_ORDER_HIGH_VALUE,      // most sixes in an innings
    RECORD_ORDER_HIGH_VALUE,      // most fours in an innings
    RECORD_ORDER_HIGH_VALUE,      // most wickets
    RECORD_ORDER_LOW_RATIO,       // best economy rate
    RECORD_ORDER_LOW_RATIO,       // best average
    RECORD_ORDER_BOWLING_FIGURES, // best bowling figures
    RECORD_ORDER_HIGH_VALUE,      // most five wicket hauls
    RECORD_ORDER_LOW_RATIO,       // best strike rates
    RECORD_ORDER_HIGH_VALUE,      // most stumpings
    RECORD_ORDER_HIGH_VALUE,      // most stumpings in a match
    RECORD_ORDER_HIGH_VALUE,      // most catches
    RECORD_ORDER_HIGH_VALUE       // most catches in a match
};

S_GsaCompare OrderFunction(uint32_t uOrder)
{
    switch (uOrder) {
    case RECORD_ORDER_LOW_VALUE: return UserRecordOrderLowValueBest;
    case RECORD_ORDER_BOWLING_FIGURES: return UserRecordOrderBowlingFigures;
    case RECORD_ORDER_HIGH_RATIO: return UserRecordOrderHighRatioBest;
    case RECORD_ORDER_LOW_RATIO: return UserRecordOrderLowRatioBest;
    case RECORD_ORDER_PARTNERSHIP: return PartnershipRecordOrder;
    default: return UserRecordOrderHighValueBest;
    }
}

const S_CricketUserRecord* Entry(const void* p)
{
    return static_cast<const S_CricketUserRecord*>(p);
}

// Every byte zero. The tables are sorted with this test in every comparison: word loads
// instead of a library call.
bool IsEmpty(const void* p)
{
    static_assert(sizeof(S_CricketUserRecord) % sizeof(uint32_t) == 0);
    // A filled record nearly always has its player or value in the first words.
    uint32_t auHead[2];
    memcpy(auHead, p, sizeof(auHead));
    if ((auHead[0] | auHead[1]) != 0)
        return false;
    uint32_t auWords[sizeof(S_CricketUserRecord) / sizeof(uint32_t)];
    memcpy(auWords, p, sizeof(auWords));
    uint32_t uAny = 0;
    for (uint32_t u : auWords)
        uAny |= u;
    return uAny == 0;
}

// The empty-place rule of every user-record order: 2 when both entries are filled and
// their keys decide, else the answer.
int EmptyOrder(const void* pA, const void* pB)
{
    const bool bEmptyA = IsEmpty(pA), bEmptyB = IsEmpty(pB);
    if (bEmptyA && bEmptyB)
        return 0;
    if (bEmptyA)
        return -1;
    if (bEmptyB)
        return 1;
    return 2;
}

template <typename T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

void WriteHead(S_RecordTableHead* psHead, const CRICKETTOURNAMENT* psRecord, const void* pEntries,
               uint32_t uEntrySize, uint32_t uOrder, uint32_t bSamePlayer)
{
    psHead->uEntriesOffset = static_cast<uint32_t>(static_cast<const uint8_t*>(pEntries) -
                                                   reinterpret_cast<const uint8_t*>(psRecord));
    psHead->uEntrySize = uEntrySize;
    psHead->uCount = kTournamentRecordEntries;
    psHead->uCapacity = kTournamentRecordEntries;
    psHead->uInitialised = 1;
    psHead->uOrder = uOrder;
    psHead->uSamePlayer = bSamePlayer;
}

QUEUEBINDING* FindBinding(const CRICKETTOURNAMENT* psRecord)
{
    for (QUEUEBINDING& sBinding : s_asBindings)
        if (sBinding.psRecord == psRecord)
            return &sBinding;
    return NULL;
}

QUEUEBINDING* CurrentBinding(void)
{
    CRICKETTOURNAMENT* psCurrent = &FeGetRoot()->msTournament;
    QUEUEBINDING* psBinding = FindBinding(psCurrent);
    if (psBinding == NULL) {
        InitTournamentQueues(psCurrent, 0);
        psBinding = FindBinding(psCurrent);
    }
    return psBinding;
}

}  // namespace

int UserRecordOrderHighValueBest(const void* pA, const void* pB)
{
    const int iEmpty = EmptyOrder(pA, pB);
    if (iEmpty != 2)
        return iEmpty;
    return Compare(Entry(pA)->m_usValue, Entry(pB)->m_usValue);
}

int UserRecordOrderLowValueBest(const void* pA, const void* pB)
{
    const int iEmpty = EmptyOrder(pA, pB);
    if (iEmpty != 2)
        return iEmpty;
    return Compare(Entry(pB)->m_usValue, Entry(pA)->m_usValue);
}

int UserRecordOrderBowlingFigures(const void* pA, const void* pB)
{
    const int iEmpty = EmptyOrder(pA, pB);
    if (iEmpty != 2)
        return iEmpty;
    const int iWickets = Compare(Entry(pA)->m_usValue, Entry(pB)->m_usValue);
    if (iWickets != 0)
        return iWickets;
    return Compare(Entry(pB)->m_usValue2, Entry(pA)->m_usValue2);
}

// A ratio read from a file may be anything; Compare answers 0 for a NaN, so such an entry
// only ever ties and the sort stays well defined.
int UserRecordOrderHighRatioBest(const void* pA, const void* pB)
{
    const int iEmpty = EmptyOrder(pA, pB);
    if (iEmpty != 2)
        return iEmpty;
    return Compare(Entry(pA)->m_fValue, Entry(pB)->m_fValue);
}

int UserRecordOrderLowRatioBest(const void* pA, const void* pB)
{
    const int iEmpty = EmptyOrder(pA, pB);
    if (iEmpty != 2)
        return iEmpty;
    return Compare(Entry(pB)->m_fValue, Entry(pA)->m_fValue);
}

int PartnershipRecordOrder(const void* pA, const void* pB)
{
    return Compare(static_cast<const S_PartnershipRecord*>(pA)->m_usTotal,
                   static_cast<const S_PartnershipRecord*>(pB)->m_usTotal);
}

int UserRecordSamePlayer(const void* pA, const void* pB)
{
    const uint16_t usId = Entry(pA)->m_usPlayerId;
    return usId != 0 && usId == Entry(pB)->m_usPlayerId ? 1 : 0;
}

void InitTournamentQueues(CRICKETTOURNAMENT* psRecord, int iFlag)
{
    if (psRecord == NULL) {
        LogPrintf("(InitTournamentQueues) : Invalid Tournametn Pointer!!!\n");
        return;
    }
    QUEUEBINDING* psBinding = FindBinding(psRecord);
    if (psBinding == NULL) {
        psBinding = &s_asBindings[s_iNextBinding];
        s_iNextBinding = (s_iNextBinding + 1) % kBindings;
        psBinding->psRecord = psRecord;
    }
    for (int iSet = 0; iSet < kTournamentRecordSets; ++iSet) {
        S_RecordSet* psSet = &psRecord->RecordSets[iSet];
        for (int iTable = 0; iTable < kTournamentRecordTables; ++iTable) {
            S_UserRecordTable* psTable = &psSet->asTables[iTable];
            const uint32_t uOrder = kTableOrder[iTable];
            S_GsaSetMatch(S_GsaInit(&psBinding->asQueues[iSet][iTable], psTable->asEntries,
                                    sizeof(S_CricketUserRecord), kTournamentRecordEntries,
                                    OrderFunction(uOrder)),
                          UserRecordSamePlayer);
            WriteHead(&psTable->sHead, psRecord, psTable->asEntries, sizeof(S_CricketUserRecord),
                      uOrder, 1);
        }
        S_PartnershipTable* psPartnerships = &psSet->sPartnerships;
        S_GsaInit(&psBinding->asQueues[iSet][kTournamentRecordTables], psPartnerships->asEntries,
                  sizeof(S_PartnershipRecord), kTournamentRecordEntries, PartnershipRecordOrder);
        WriteHead(&psPartnerships->sHead, psRecord, psPartnerships->asEntries,
                  sizeof(S_PartnershipRecord), RECORD_ORDER_PARTNERSHIP, 0);
    }
}

S_Gsa* TournamentGetRecordQueue(int iSet, int iQueue)
{
    if (iSet < 0 || iSet >= kTournamentRecordSets || iQueue < 0 || iQueue >= kTournamentRecordTables) {
        LogPrintf("(TournamentGetRecordQueue) : no queue %d of set %d\n", iQueue, iSet);
        return NULL;
    }
    QUEUEBINDING* psBinding = CurrentBinding();
    return psBinding != NULL ? &psBinding->asQueues[iSet][iQueue] : NULL;
}

S_PartnershipRecord* TournamentGetPartnershipRecords(int iSet)
{
    if (iSet < 0 || iSet >= kTournamentRecordSets) {
        LogPrintf("(TournamentGetPartnershipRecords) : no record set %d\n", iSet);
        return NULL;
    }
    return FeGetRoot()->msTournament.RecordSets[iSet].sPartnerships.asEntries;
}
