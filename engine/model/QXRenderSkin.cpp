// QXRenderSkin.cpp: binding a skin's texture while drawing, and releasing
// the skins.
//
// Display lists and textures are shared between skin entries (a later skin
// takes skin 0's binding for the materials it does not name; equal texture
// paths share one texture), so releasing deletes each list once and a
// texture only through the entry that loaded it. Skin 0's textures are the
// materials' own: the materials (or the texture cache) delete them.
#include "QXRender.h"

#include <cstddef>
#include <set>

#include <GL/gl.h>

#include "QXTexture.h"   // qxu_Draw_TexDelete

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// The current skin's binding for the mesh's first material; nothing when
// the mesh has no material, the material has no entry or the entry binds
// nothing.
void CQXRender::SetTextureData(CMesh* mesh)
{
    if (m_pSkin == nullptr || m_ucSkinIndex >= m_pSkin->size())
        return;
    if (mesh->m_usMtlIDNum == 0 || mesh->m_pMtlIDList == nullptr)
        return;
    const ModelSkin_t* skin = (*m_pSkin)[m_ucSkinIndex];
    int m = mesh->m_pMtlIDList[0];
    if (m < 0 || m >= skin->num)
        return;
    uint32_t list = skin->entry[m].list;
    if (list != QX_SKIN_NONE)
        glCallList(list);
}

// Skins bind textures only when the material lists do not and a skin with
// several entries is chosen.
void CQXRender::SetTextureDataCheck(CMesh* mesh)
{
    if (!GetFlagIncludeTexture() && m_ucSkinIndex != 255)
        SetTextureData(mesh);
}

// Frees every skin; the skin vector stays, empty.
void CQXRender::DeleteSkins()
{
    if (m_pSkin == nullptr)
        return;
    // The material lists are the material table's to delete.
    std::set<uint32_t> keep;
    for (uint16_t k = 0; k < m_usMtlDspNum; k++)
        keep.insert(m_pMtlDspList[k].list);
    std::set<uint32_t> deleted;
    for (size_t s = 0; s < m_pSkin->size(); s++) {
        ModelSkin_t* skin = (*m_pSkin)[s];
        for (uint16_t e = 0; e < skin->num; e++) {
            ModelSkinEntry_t& entry = skin->entry[e];
            if (entry.list != QX_SKIN_NONE && keep.count(entry.list) == 0 &&
                deleted.insert(entry.list).second)
                glDeleteLists(entry.list, 1);
            // Without a cache an entry that loaded its texture owns it; with
            // one the cache does.
            if (m_pTextureData == nullptr && s > 0 && entry.texPath != nullptr &&
                entry.texID != QX_SKIN_NONE)
                qxu_Draw_TexDelete(entry.texID);
            delete[] entry.mtlName;
            delete[] entry.texPath;
            entry.list = QX_SKIN_NONE;
            entry.texID = QX_SKIN_NONE;
        }
        delete[] skin->entry;
        delete skin;
    }
    m_pSkin->clear();
    m_ucSkinIndex = 255;
}
