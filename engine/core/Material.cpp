// Material.cpp: a material of a model or map file, with its texture.
//
// A material deletes its GL texture only while it owns it: after loading it
// itself (SetTexture, SetTextureMipMap) and before handing it to the texture
// cache (ReleaseTexture). So every texture has one owner and is deleted once.
#include "Material.h"

#include <cstring>

#include "QXImage.h"
#include "QXTexture.h"
#include "RecordCopy.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// A material without texture, name or texture animation.
CMaterial::CMaterial()
    : m_uiTextureID(0xFFFFFFFFu), m_ucTextured(0), m_pImage(nullptr), m_uiTexAniNum(0),
      m_pTexAni(nullptr), m_fShininess(0.0f), m_fTransparency(1.0f), m_pTexturePath(nullptr),
      m_pMaterialName(nullptr), m_sTwoSide(0), m_ucOwnTexture(0)
{
    std::memset(&m_TexMapInfo, 0, sizeof(m_TexMapInfo));
    std::memset(m_fSpecular, 0, sizeof(m_fSpecular));
    std::memset(m_fDiffuse, 0, sizeof(m_fDiffuse));
    std::memset(m_fAmbient, 0, sizeof(m_fAmbient));
}

// Frees the texture animation, the name and the path, and deletes the
// texture when this material owns it.
CMaterial::~CMaterial()
{
    delete[] m_pTexAni;
    delete[] m_pMaterialName;
    delete[] m_pTexturePath;
    m_pTexturePath = nullptr;
    FreeOwnTexture();
}

void CMaterial::FreeOwnTexture()
{
    if (m_ucOwnTexture && m_uiTextureID != 0xFFFFFFFFu)
        qxu_Draw_TexDelete(m_uiTextureID);
    m_uiTextureID = 0xFFFFFFFFu;
    m_ucOwnTexture = 0;
}

// Keeps a heap copy of the name.
void CMaterial::SetMatName(const char* name)
{
    delete[] m_pMaterialName;
    m_pMaterialName = qxh_CopyString(name);
}

void CMaterial::SetAmbient(const float* rgb) { std::memcpy(m_fAmbient, rgb, sizeof(m_fAmbient)); }
void CMaterial::SetDiffuse(const float* rgb) { std::memcpy(m_fDiffuse, rgb, sizeof(m_fDiffuse)); }
void CMaterial::SetSpecular(const float* rgb) { std::memcpy(m_fSpecular, rgb, sizeof(m_fSpecular)); }

// Loads path as the material's own texture.
void CMaterial::SetTexture(const char* path)
{
    FreeOwnTexture();
    delete[] m_pTexturePath;
    m_pTexturePath = qxh_CopyString(path);
    m_uiTextureID = qxu_Draw_TexLoad(path);
    m_ucOwnTexture = 1;
}

// Loads path as the material's own texture, with mipmaps.
void CMaterial::SetTextureMipMap(const char* path, short mode)
{
    FreeOwnTexture();
    delete[] m_pTexturePath;
    m_pTexturePath = qxh_CopyString(path);
    m_uiTextureID = qxu_Draw_TexLoadMipMap(path, mode);
    m_ucOwnTexture = 1;
}

// Uses a texture that someone else owns.
void CMaterial::SetTextureReLoad(unsigned int id)
{
    FreeOwnTexture();
    delete[] m_pTexturePath;
    m_pTexturePath = nullptr;
    m_uiTextureID = id;
    m_ucOwnTexture = 0;
}

// Count and a heap copy of the entries.
void CMaterial::SetTexMapAni(int n, const TEXMAP_ANI_s* ani)
{
    m_uiTexAniNum = n > 0 ? (uint32_t)n : 0;
    m_pTexAni = qxh_CopyArray(ani, m_uiTexAniNum);
}

// Count and array as they are.
void CMaterial::GetTexMapAni(int& n, TEXMAP_ANI_s** ani) const
{
    n = (int)m_uiTexAniNum;
    *ani = m_pTexAni;
}

// The colours with the opacity as fourth component.
void CMaterial::GetMatProperty(float ambient[4], float diffuse[4], float specular[4]) const
{
    for (int i = 0; i < 3; i++) {
        ambient[i] = m_fAmbient[i];
        diffuse[i] = m_fDiffuse[i];
        specular[i] = m_fSpecular[i];
    }
    ambient[3] = diffuse[3] = specular[3] = m_fTransparency;
}

int CMaterial::GetTextureName(char** out) const { return qxh_HandOut(m_pTexturePath, out); }
int CMaterial::GetMaterialName(char** out) const { return qxh_HandOut(m_pMaterialName, out); }

// The decoded image of the image object, when there is one.
int CMaterial::GetTextureImage(RGBImage_t** out) const
{
    if (m_pImage == nullptr)
        return 0xE000;
    *out = m_pImage->GetImage();
    return 1;
}
