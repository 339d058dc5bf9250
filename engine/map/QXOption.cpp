// QXOption.cpp: grouping placement records by object type and resolving
// their links.
#include "QXOption.h"

#include <string>

#include "QXGL.h"   // qxu_ERRORMSG

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Most instances one record can count (its count is 16 bits).
static const uint32_t QX_OPT_COUNT_MAX = 0xFFFF;

// ---------------------------------------------------------------------------
// QX_OPT_POS_t
// ---------------------------------------------------------------------------

// The arrays of n instances: vectors and words zeroed, name buffers zeroed,
// link indices "not found".
QX_OPT_POS_t::QX_OPT_POS_t(uint16_t t, uint16_t n)
    : type(t), count(n), pos(new CQXVector[n]), attribute(new uint32_t[n]()),
      vector(new CQXVector[n]), name(new QX_OPT_NAME_t[n]), id(new uint32_t[n]()),
      linkID(new uint32_t[n]()), linkType(new uint32_t[n]()), linkIndex(new uint32_t[n]),
      extra(new uint32_t[n]())
{
    for (uint16_t i = 0; i < n; i++)
        linkIndex[i] = QX_OPT_NO_LINK;
}

// Frees the nine arrays (the name holders free their buffers).
QX_OPT_POS_t::~QX_OPT_POS_t()
{
    delete[] pos;
    delete[] attribute;
    delete[] vector;
    delete[] name;
    delete[] id;
    delete[] linkID;
    delete[] linkType;
    delete[] linkIndex;
    delete[] extra;
}

// ---------------------------------------------------------------------------
// CQXOption: construction
// ---------------------------------------------------------------------------

// An empty record vector; no type present.
CQXOption::CQXOption()
    : m_pPosVector(new std::vector<QX_OPT_POS_t*>), m_pTypeIndex(new uint16_t[QX_OPT_TYPE_MAX])
{
    for (uint32_t t = 0; t < QX_OPT_TYPE_MAX; t++)
        m_pTypeIndex[t] = QX_OPT_NO_TYPE;
}

// Frees the type index, every record and the vector; the base frees the
// placement list.
CQXOption::~CQXOption()
{
    FreeRecords();
    delete[] m_pTypeIndex;
    delete m_pPosVector;
}

// Deletes every record and marks every type absent.
void CQXOption::FreeRecords()
{
    for (QX_OPT_POS_t* rec : *m_pPosVector)
        delete rec;
    m_pPosVector->clear();
    for (uint32_t t = 0; t < QX_OPT_TYPE_MAX; t++)
        m_pTypeIndex[t] = QX_OPT_NO_TYPE;
}

// ---------------------------------------------------------------------------
// CQXOption: grouping
// ---------------------------------------------------------------------------

// One record per type present, in ascending type order, its instances in
// placement list order; then the links.
void CQXOption::Init()
{
    FreeRecords();

    // Instances per type. Records no group can take are counted apart.
    uint16_t* counts = new uint16_t[QX_OPT_TYPE_MAX]();
    uint32_t badType = 0;
    uint32_t overflow = 0;
    for (OBPNode_t* node : *m_pOBPList) {
        if (node->type >= QX_OPT_TYPE_MAX)
            badType++;
        else if (counts[node->type] == QX_OPT_COUNT_MAX)
            overflow++;
        else
            counts[node->type]++;
    }

    for (uint32_t t = 0; t < QX_OPT_TYPE_MAX; t++) {
        if (counts[t] == 0)
            continue;
        QX_OPT_POS_t* rec = new QX_OPT_POS_t(static_cast<uint16_t>(t), counts[t]);
        uint32_t i = 0;
        for (OBPNode_t* node : *m_pOBPList) {
            if (node->type != t)
                continue;
            if (i == rec->count)
                break;   // instances past what a group can count
            rec->id[i] = node->id;
            rec->linkID[i] = node->linkID;
            rec->linkType[i] = node->linkType;
            rec->pos[i] = node->pos;
            rec->attribute[i] = node->attribute;
            rec->vector[i] = node->vector;
            rec->extra[i] = node->last;
            rec->linkIndex[i] = QX_OPT_NO_LINK;
            i++;
        }
        m_pPosVector->push_back(rec);
        m_pTypeIndex[t] = static_cast<uint16_t>(m_pPosVector->size() - 1);
    }
    delete[] counts;

    ResolveLinks();

    if (badType > 0)
        qxu_ERRORMSG(("Placement : " + std::to_string(badType) + " object(s) of a type past " +
                      std::to_string(QX_OPT_TYPE_MAX - 1) + " left out")
                         .c_str());
    if (overflow > 0)
        qxu_ERRORMSG(("Placement : " + std::to_string(overflow) +
                      " object(s) past the 65535 of one type left out")
                         .c_str());
}

// For each instance with a link: the first instance of the link type's
// record whose id is the link id; none found leaves the index "not found".
void CQXOption::ResolveLinks()
{
    for (QX_OPT_POS_t* rec : *m_pPosVector) {
        for (uint32_t i = 0; i < rec->count; i++) {
            const uint32_t lt = rec->linkType[i];
            if (lt == QX_OPT_NO_LINK || lt >= QX_OPT_TYPE_MAX)
                continue;
            QX_OPT_POS_t* target = GetTypePosition(static_cast<unsigned short>(lt));
            if (target == nullptr)
                continue;
            for (uint32_t j = 0; j < target->count; j++) {
                if (target->id[j] == rec->linkID[i]) {
                    rec->linkIndex[i] = j;
                    break;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// CQXOption: look-ups
// ---------------------------------------------------------------------------

// The record of a type; none for a type without objects or past the last.
QX_OPT_POS_t* CQXOption::GetTypePosition(unsigned short type)
{
    if (type >= QX_OPT_TYPE_MAX || m_pTypeIndex[type] == QX_OPT_NO_TYPE)
        return nullptr;
    return (*m_pPosVector)[m_pTypeIndex[type]];
}

// 1 when the group holds a record of that record's type.
short CQXOption::SetTypePosition(QX_OPT_POS_t* record)
{
    if (record == nullptr)
        return 0;
    return GetTypePosition(record->type) != nullptr ? 1 : 0;
}
