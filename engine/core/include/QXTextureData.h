// QXTextureData.h: the shared texture cache.
//
// Maps a texture's file name to the GL texture made from it, so every model
// and map that uses one image shares one texture. The cache owns its
// entries and their names, and deletes every registered texture when it is
// destroyed.
#ifndef QX_TEXTUREDATA_H
#define QX_TEXTUREDATA_H

#include <cstdint>
#include <vector>

// One cache entry.
struct QX_TextureData_t {
    char* name;         // the file name as registered; owned by the entry
    uint32_t texture;   // the GL texture id
};

// The answer of CheckEqualTexture for a name not in the cache.
#define QX_TEXTURE_NONE 0xFFFFFFFFu

class CQXTextureData {
public:
    CQXTextureData();
    // Deletes every registered texture once, then the entries.
    ~CQXTextureData();

    // The texture of the first entry named exactly name (case-sensitive);
    // QX_TEXTURE_NONE when there is none.
    unsigned CheckEqualTexture(const char* name);
    // Appends an entry with a copy of entry's name and its texture id;
    // duplicates are kept.
    void SetTextureID(QX_TextureData_t* entry);

    std::vector<QX_TextureData_t*>* m_pTextureList;   // in registration order

private:
    // Two caches sharing one list would delete its textures twice.
    CQXTextureData(const CQXTextureData&);
    CQXTextureData& operator=(const CQXTextureData&);
};

#endif
