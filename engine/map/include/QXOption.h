// QXOption.h: placement records grouped by object type.
//
// CQXOption reads a placement file through its base CQXOpt and, in Init,
// regroups the records by object type: one QX_OPT_POS_t per type present,
// its instances numbered 0 to count - 1 in the order of the placement list,
// every field in a parallel array. Links between objects (a link type and
// a link id) are resolved to the instance number of the linked object
// within the record of its type, so the game can take all objects of one
// type at once and find what each one is linked to.
#ifndef QX_OPTION_H
#define QX_OPTION_H

#include <cstdint>
#include <vector>

#include "QXOpt.h"
#include "QXVector.h"

// Object types are 0 to QX_OPT_TYPE_MAX - 1.
static const uint32_t QX_OPT_TYPE_MAX = 10000;
// Type index entry of a type the map has no object of.
static const uint16_t QX_OPT_NO_TYPE = 0xFFFF;
// Link type and link index of an object without a (found) link.
static const uint32_t QX_OPT_NO_LINK = 0xFFFFFFFFu;
// Size of an instance's name buffer.
static const uint32_t QX_OPT_NAME_SIZE = 64;

// An instance's name: a zeroed buffer it owns (nothing fills it).
struct QX_OPT_NAME_t {
    char* name;

    QX_OPT_NAME_t() : name(new char[QX_OPT_NAME_SIZE]()) {}
    ~QX_OPT_NAME_t() { delete[] name; }

private:
    QX_OPT_NAME_t(const QX_OPT_NAME_t&);   // owns its buffer: never copied
    QX_OPT_NAME_t& operator=(const QX_OPT_NAME_t&);
};

// The placed objects of one type; every array holds count entries.
struct QX_OPT_POS_t {
    uint16_t type;         // the object type
    uint16_t count;        // number of instances
    CQXVector* pos;        // each instance's position
    uint32_t* attribute;   // the word after the position
    CQXVector* vector;     // the second vector
    QX_OPT_NAME_t* name;   // name buffers (zeroed)
    uint32_t* id;          // the instance's id
    uint32_t* linkID;      // id of the object it is linked to
    uint32_t* linkType;    // type of that object; QX_OPT_NO_LINK: no link
    uint32_t* linkIndex;   // instance number of that object in its type's
                           // record; QX_OPT_NO_LINK: no link or not found
    uint32_t* extra;       // the record's last word

    // Allocates the arrays for n instances (vectors and words zeroed, link
    // indices QX_OPT_NO_LINK).
    QX_OPT_POS_t(uint16_t t, uint16_t n);
    // Frees every array.
    ~QX_OPT_POS_t();

private:
    QX_OPT_POS_t(const QX_OPT_POS_t&);   // owns its arrays: never copied
    QX_OPT_POS_t& operator=(const QX_OPT_POS_t&);
};

class CQXOption : public CQXOpt {
public:
    // No records; every type index entry QX_OPT_NO_TYPE.
    CQXOption();
    // Frees the type index and every record with its arrays.
    ~CQXOption();

    // Groups the records read by LoadFile by type and resolves the links.
    // Called again (after a further LoadFile) it builds the groups anew.
    // A record of a type past the last one is left out, as are instances of
    // one type past the 65535 a group can count; a message says so.
    void Init();
    // The record of a type, or none when the map has no object of it.
    QX_OPT_POS_t* GetTypePosition(unsigned short type);
    // 1 when there is a record of that record's type, else 0; changes nothing.
    short SetTypePosition(QX_OPT_POS_t* record);

    std::vector<QX_OPT_POS_t*>* m_pPosVector;   // one record per type present,
                                                // in ascending type order, owned
    uint16_t* m_pTypeIndex;                     // QX_OPT_TYPE_MAX entries: position
                                                // of each type's record, owned

private:
    // Frees every record; all type index entries QX_OPT_NO_TYPE.
    void FreeRecords();
    // Sets every link index from the link type and link id.
    void ResolveLinks();
};

#endif
