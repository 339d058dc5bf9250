// QXOpt.h: the reader of placement files (".opt").
//
// A placement file says where each object of a map stands (trees, signs,
// cars, senders, receivers): one 46-byte record per object in chunk 0x5020
// of the engine's chunk scheme (QXChunk.h), usually inside a helper chunk
// 0x4004 inside the scene chunk 0x3D3D. CQXOpt reads them, in file order,
// into a list of OBPNode_t records; the map library's CQXOption derives
// from it and groups them by object type.
//
// A damaged file is read as far as it can be: a placement record that does
// not fit its chunk is not made, a broken chunk structure stops the walk,
// the records read so far stay and a message says where the damage is.
// LoadFile still answers 1 for such a file (0 only when it cannot be
// opened), and, as its callers expect, a second LoadFile adds its records
// after those already read.
#ifndef QX_OPT_H
#define QX_OPT_H

#include <cstdint>
#include <list>

class CQXByteReader;

// One placed object, as CQXOption regroups it.
struct OBPNode_t {
    uint32_t id;          // the object's id
    uint32_t linkID;      // id of the object it is linked to
    uint32_t linkType;    // object type of that object; 0xFFFFFFFF: no link
    uint16_t type;        // object type
    float pos[3];         // position
    uint32_t attribute;   // word after the position (meaning given by its user)
    float vector[3];      // second vector (meaning given by its user)
    uint32_t last;        // last word of the record
};

#pragma pack(push, 1)
// The payload of chunk 0x5020 as the file lays it out.
struct OBP_FILE_s {
    uint16_t type;
    float pos[3];
    uint32_t attribute;
    float vector[3];
    uint32_t id;
    uint32_t linkID;
    uint32_t linkType;
    uint32_t last;
};
#pragma pack(pop)
static_assert(sizeof(OBP_FILE_s) == 46, "a placement record is 46 bytes in the files");

class CQXOpt {
public:
    CQXOpt();
    ~CQXOpt();

    // Reads a placement file and appends its records. 0 when it cannot be
    // opened (message "Can't open File", nothing changed), else 1.
    int LoadFile(const char* path);

    uint8_t m_ucHeader[16];              // raw header bytes of chunk 0x3D3D (not initialised)
    std::list<OBPNode_t*>* m_pOBPList;   // every record in file order, owned
    OBPNode_t* m_pCurOBP;                // the record read last
    uint32_t m_uiSpare0;
    uint32_t m_uiStop;   // non-zero stops the walk after a chunk
    uint32_t m_uiSpare1;

private:
    // 1 for 0x3D3D, 0x4004 and 0x5020, -1 for every other id.
    int qxFindChunk(uint16_t id);
    void qxChunkAnalysis(CQXByteReader& r, uint16_t id, int level, uint32_t end);
    void qxChunkReader(CQXByteReader& r, int level, uint32_t end);

    void Scene_HeaderReader(CQXByteReader& r, int level, uint32_t end);
    void Object_HelperReader(CQXByteReader& r, int level, uint32_t end);
    void Object_OBPNodeReader(CQXByteReader& r, int level, uint32_t end);

    CQXOpt(const CQXOpt&);   // owns its records: never copied
    CQXOpt& operator=(const CQXOpt&);
};

#endif
