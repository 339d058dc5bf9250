// QXOpt.cpp: the reader of placement files.
//
// The file is read whole through the bounded byte reader and walked with
// the chunk walk every chunk-file reader shares (QXChunk.h): each handler
// reads only inside its own chunk, so a record cut short is never filled
// from the bytes after it.
#include "QXOpt.h"

#include "PlatformMessage.h"   // qxp_MessageBoxAbout

#include <string>

#include "QXByteReader.h"
#include "QXChunk.h"
#include "QXGL.h"   // qxu_ERRORMSG

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Width of the scene-name buffer, NUL included; a longer name is cut.
static const uint32_t SCENE_NAME_MAX = 52;

// ---------------------------------------------------------------------------
// Construction and loading
// ---------------------------------------------------------------------------

// An empty record list; the header bytes are left as they are.
CQXOpt::CQXOpt()
    : m_pOBPList(new std::list<OBPNode_t*>), m_pCurOBP(nullptr), m_uiSpare0(0), m_uiStop(0),
      m_uiSpare1(0)
{
}

// Deletes every record, then the list.
CQXOpt::~CQXOpt()
{
    for (OBPNode_t* node : *m_pOBPList)
        delete node;
    delete m_pOBPList;
}

// Reads the file and appends its records.
int CQXOpt::LoadFile(const char* path)
{
    CQXByteReader r;
    if (!r.Open(path)) {
        // The box says what it always said; the stderr line names the file.
        qxp_MessageBoxAbout("Can't open File", "Error", path);
        return 0;
    }
    // An empty file would end the walk at once with no fault: it is as
    // damaged as a cut one (and, like one, answers 1 with no records).
    if (r.GetSize() == 0) {
        qxu_ERRORMSG((std::string(path) + " : Damaged File!!! (the file is empty)").c_str());
        return 1;
    }
    qxChunkReader(r, 0, r.GetSize());
    if (r.HasFault())
        qxu_ERRORMSG((std::string(path) + " : Damaged File!!! (" + r.GetFault() + ")").c_str());
    return 1;
}

// ---------------------------------------------------------------------------
// Dispatch and walk
// ---------------------------------------------------------------------------

// 1 for the chunk ids of placement files, -1 for every other id.
int CQXOpt::qxFindChunk(uint16_t id)
{
    switch (id) {
    case 0x3D3D:
    case 0x4004:
    case 0x5020:
        return 1;
    default:
        return -1;
    }
}

// Hands one known chunk to its handler.
void CQXOpt::qxChunkAnalysis(CQXByteReader& r, uint16_t id, int level, uint32_t end)
{
    switch (id) {
    case 0x3D3D: Scene_HeaderReader(r, level, end); break;
    case 0x4004: Object_HelperReader(r, level, end); break;
    case 0x5020: Object_OBPNodeReader(r, level, end); break;
    default: break;
    }
}

// Walks the chunks of one level up to end.
void CQXOpt::qxChunkReader(CQXByteReader& r, int level, uint32_t end)
{
    qxh_ChunkWalk(r, end, [&](uint16_t id, uint32_t chunkEnd) {
        if (qxFindChunk(id) == 1)
            qxChunkAnalysis(r, id, level, chunkEnd);
        return m_uiStop == 0;
    });
}

// ---------------------------------------------------------------------------
// Chunk handlers
// ---------------------------------------------------------------------------

// 0x3D3D: scene name (dropped), the 16 header bytes kept raw, children.
void CQXOpt::Scene_HeaderReader(CQXByteReader& r, int level, uint32_t end)
{
    char name[SCENE_NAME_MAX];
    if (!r.ReadString(name, sizeof(name))) {
        r.Fault("scene name not terminated in its chunk");
        return;
    }
    uint8_t header[sizeof(m_ucHeader)];
    if (!r.Read(header, sizeof(header))) {
        r.Fault("scene header does not fit its chunk");
        return;
    }
    for (size_t i = 0; i < sizeof(header); i++)
        m_ucHeader[i] = header[i];
    qxChunkReader(r, level + 1, end);
}

// 0x4004: only a container here (no record is made for it).
void CQXOpt::Object_HelperReader(CQXByteReader& r, int level, uint32_t end)
{
    qxChunkReader(r, level + 1, end);
}

// 0x5020: one placement, appended and made current. A record that does not
// fit its chunk is not made.
void CQXOpt::Object_OBPNodeReader(CQXByteReader& r, int, uint32_t)
{
    OBP_FILE_s rec;
    if (!r.Read(&rec, sizeof(rec))) {
        r.Fault("placement does not fit its chunk");
        return;
    }
    OBPNode_t* node = new OBPNode_t;
    node->id = rec.id;
    node->linkID = rec.linkID;
    node->linkType = rec.linkType;
    node->type = rec.type;
    for (int i = 0; i < 3; i++) {
        node->pos[i] = rec.pos[i];
        node->vector[i] = rec.vector[i];
    }
    node->attribute = rec.attribute;
    node->last = rec.last;
    m_pOBPList->push_back(node);
    m_pCurOBP = node;
}
