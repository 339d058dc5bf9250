// QXTextureData.cpp: the shared texture cache.
#include "QXTextureData.h"

#include "QXTexture.h"   // qxu_Draw_TexDelete

#include <cstring>

// An empty cache.
CQXTextureData::CQXTextureData()
{
    m_pTextureList = new std::vector<QX_TextureData_t*>;
}

// Deletes each entry's texture, name and record in registration order.
CQXTextureData::~CQXTextureData()
{
    for (QX_TextureData_t* entry : *m_pTextureList) {
        qxu_Draw_TexDelete(entry->texture);
        delete[] entry->name;
        delete entry;
    }
    delete m_pTextureList;
}

// Linear search from the first registration.
unsigned CQXTextureData::CheckEqualTexture(const char* name)
{
    if (!name) return QX_TEXTURE_NONE;
    for (QX_TextureData_t* entry : *m_pTextureList)
        if (std::strcmp(entry->name, name) == 0) return entry->texture;
    return QX_TEXTURE_NONE;
}

// The name is copied; a missing name is kept as an empty one.
void CQXTextureData::SetTextureID(QX_TextureData_t* entry)
{
    if (!entry) return;
    const char* name = entry->name ? entry->name : "";
    QX_TextureData_t* copy = new QX_TextureData_t;
    copy->name = new char[std::strlen(name) + 1];
    std::strcpy(copy->name, name);
    copy->texture = entry->texture;
    m_pTextureList->push_back(copy);
}
