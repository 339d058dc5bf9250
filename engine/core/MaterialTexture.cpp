// MaterialTexture.cpp: how the chunk-file readers give a material its texture.
#include "MaterialTexture.h"

#include <cstring>

#include "Material.h"
#include "QXTextureData.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// After the last '\' or '/', wherever it stands.
std::string qxh_TextureBaseName(const char* textureName)
{
    const char* base = textureName;
    for (const char* p = textureName; *p != '\0'; p++)
        if (*p == '\\' || *p == '/')
            base = p + 1;
    return base;
}

// The "Image" directory beside the file, then the base name.
std::string qxh_TexturePath(const char* filePath, const std::string& baseName)
{
    std::string dir = ".\\Image\\";
    const char* slash = filePath != nullptr ? std::strrchr(filePath, '\\') : nullptr;
    if (slash != nullptr && slash != filePath)
        dir = std::string(filePath, (size_t)(slash - filePath)) + "\\Image\\";
    return dir + baseName;
}

// Loads the texture the way the reader's mode asks.
static void LoadOwn(CMaterial* mtl, const char* path, int loadMode)
{
    if (loadMode == QX_TEXLOAD_PLAIN)
        mtl->SetTexture(path);
    else if (loadMode == QX_TEXLOAD_MIPMAP_LINEAR)
        mtl->SetTextureMipMap(path, 0);
    else
        mtl->SetTextureMipMap(path, 1);
}

// Resolves, loads or shares the texture of mtl.
void qxh_MaterialTexture(CMaterial* mtl, const char* filePath, const char* textureName,
                         CQXTextureData* cache, const std::list<CMaterial*>& materials,
                         int loadMode)
{
    std::string base = qxh_TextureBaseName(textureName);
    std::string path = qxh_TexturePath(filePath, base);
    mtl->m_ucTextured = 1;
    if (cache != nullptr) {
        unsigned id = cache->CheckEqualTexture(base.c_str());
        if (id != QX_TEXTURE_NONE) {
            mtl->SetTextureReLoad(id);
            return;
        }
        LoadOwn(mtl, path.c_str(), loadMode);
        // The cache owns what it registers: it deletes the texture when it is
        // destroyed, and later models and maps get it from there.
        mtl->ReleaseTexture();
        QX_TextureData_t entry;
        entry.name = const_cast<char*>(base.c_str());
        entry.texture = mtl->m_uiTextureID;
        cache->SetTextureID(&entry);
        return;
    }
    for (CMaterial* earlier : materials) {
        if (earlier == mtl)
            break;
        if (earlier->m_ucTextured && earlier->m_pTexturePath != nullptr &&
            path == earlier->m_pTexturePath) {
            mtl->SetTextureReLoad(earlier->m_uiTextureID);
            return;
        }
    }
    LoadOwn(mtl, path.c_str(), loadMode);
}
