// Material.h: a material of a model or map file, with its texture.
//
// The chunk-file readers make one CMaterial per material chunk, fill it from
// that chunk and from the texture-map and texture-animation chunks after it,
// and keep it in their material list. A material owns the GL texture it
// loaded itself, unless it handed the texture to the shared texture cache;
// one that reuses another material's or the cache's texture never deletes it.
#ifndef QX_MATERIAL_H
#define QX_MATERIAL_H

#include <cstdint>

class CQXImage;
struct RGBImage_t;

#pragma pack(push, 1)

// Six floats after a material's texture name. Floats 3 and 4 are the U and
// V tiling of the texture coordinates.
struct TEXMAP_INFO_s {
    float info[6];
};

// One frame of a material's texture animation: the renderer subtracts the
// second and third float from u and v.
struct TEXMAP_ANI_s {
    float ani[3];
};

#pragma pack(pop)

static_assert(sizeof(TEXMAP_INFO_s) == 24, "TEXMAP_INFO_s is 24 bytes in the files");
static_assert(sizeof(TEXMAP_ANI_s) == 12, "TEXMAP_ANI_s is 12 bytes in the files");

class CMaterial {
public:
    CMaterial();
    ~CMaterial();

    // Stores a heap copy of the name.
    void SetMatName(const char* name);
    // Copy three floats (RGB).
    void SetAmbient(const float* rgb);
    void SetDiffuse(const float* rgb);
    void SetSpecular(const float* rgb);
    void SetShininess(float s) { m_fShininess = s; }
    // Stores its argument as the opacity (the readers pass 1 - transparency).
    void SetTransparency(float opacity) { m_fTransparency = opacity; }
    void SetTwoSide(short two) { m_sTwoSide = two; }

    // Keeps a copy of the path and loads it as the material's own texture.
    // Each of the three setters first deletes a texture the material owns,
    // so a texture replaced by a later one is not left behind.
    void SetTexture(const char* path);
    // The same through the mipmap loader.
    void SetTextureMipMap(const char* path, short mode);
    // Takes a texture someone else owns: the path is cleared, id kept.
    void SetTextureReLoad(unsigned int id);
    // Hands the texture it loaded to another owner (the texture cache): it
    // keeps the id and the path, but no longer deletes the texture.
    void ReleaseTexture() { m_ucOwnTexture = 0; }
    // 1 while the material will delete its texture when destroyed.
    int IsTextureOwner() const { return m_ucOwnTexture; }

    void SetTexMapInfo(const TEXMAP_INFO_s& info) { m_TexMapInfo = info; }
    TEXMAP_INFO_s& GetTexMapInfo() { return m_TexMapInfo; }
    // Count n and a heap copy of n entries.
    void SetTexMapAni(int n, const TEXMAP_ANI_s* ani);
    // Count and array, no status.
    void GetTexMapAni(int& n, TEXMAP_ANI_s** ani) const;

    // The three RGB triples, each with the opacity as its fourth float.
    void GetMatProperty(float ambient[4], float diffuse[4], float specular[4]) const;
    // 1 and the string, or 0xE000 (out untouched) when none.
    int GetTextureName(char** out) const;
    int GetMaterialName(char** out) const;
    // 1 and the image object's decoded image, or 0xE000 without one.
    int GetTextureImage(RGBImage_t** out) const;

    float GetTransparency() const { return m_fTransparency; }
    float GetShininess() const { return m_fShininess; }
    short GetTwoSide() const { return m_sTwoSide; }

    uint32_t m_uiTextureID;       // GL texture, 0xFFFFFFFF none
    uint8_t m_ucTextured;         // 1 once a texture-map chunk was read
    CQXImage* m_pImage;           // image object; no reader sets it
    TEXMAP_INFO_s m_TexMapInfo;   // zero until chunk 0xC030
    uint32_t m_uiTexAniNum;       // entries of the texture animation
    TEXMAP_ANI_s* m_pTexAni;      // texture animation, owned
    float m_fShininess;
    float m_fTransparency;   // opacity: 1 - the file's transparency
    char* m_pTexturePath;    // set only when the material loaded its texture
    char* m_pMaterialName;   // owned
    float m_fSpecular[3];
    float m_fDiffuse[3];
    float m_fAmbient[3];
    int16_t m_sTwoSide;       // non-zero: two-sided
    uint8_t m_ucOwnTexture;   // 1: the texture is this material's to delete

private:
    // Deletes the texture when the material owns it; then it has none.
    void FreeOwnTexture();

    CMaterial(const CMaterial&);   // records are never copied
    CMaterial& operator=(const CMaterial&);
};

#endif
