// QXModelSkin.cpp: skin 0 from the materials, the ".skin" file beside the
// model file, and the choice of the skin to draw with.
//
// The skin file is text: whitespace-separated tokens, each block
//     *QX_FILE {  *QX_COUNT n  n x ( *QX_MATERIAL name *QX_TEXTURE path )  }
// makes one skin, numbered from 1 in file order. The file is read whole
// through the bounded byte reader and cut into tokens of at most 63
// characters (the rest of a longer token is passed over); reading stops at
// the end of the file wherever it comes, and a block whose count token is
// missing makes no skin. A skin file that is there but cannot be read, or
// that is empty, cut inside a block or inside the keyword that opens one,
// makes no skin or holds tokens outside the format (a wrong keyword, a
// material the model does not have, a texture that is not there), is
// reported as the other readers report their files, with the block and the
// pair; the skins read up to the fault stay.
#include "QXModel.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <GL/gl.h>

#include "PlatformMessage.h"   // qxp_MessageBox, qxp_MessageBoxAbout
#include "PlatformPath.h"      // qxp_ResolvePath: is the skin file there
#include "QXByteReader.h"
#include "QXGL.h"        // qx_TextureEnable
#include "QXTexture.h"   // qxu_Draw_TexLoad, qxu_Draw_TexDelete
#include "QXTextureData.h"

// ---------------------------------------------------------------------------
// Types and constants
// ---------------------------------------------------------------------------

// Longest token kept, plus its NUL.
static const size_t SKIN_TOKEN_MAX = 64;

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// A heap copy of a string (null for null).
static char* CopyString(const char* s)
{
    if (s == nullptr)
        return nullptr;
    size_t n = std::strlen(s) + 1;
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

// Whitespace as the C "%s" conversion sees it.
static bool IsBlank(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The tokens of a skin file, and whether one of them was longer than a
// token may be.
struct SkinTokens {
    CQXByteReader& r;
    bool overlong;

    // The next token into buf (at most SKIN_TOKEN_MAX - 1 characters kept).
    // False at the end of the file, with buf empty.
    bool Next(char (&buf)[SKIN_TOKEN_MAX])
    {
        buf[0] = '\0';
        uint8_t c = 0;
        do {
            if (!r.ReadU8(c))
                return false;
        } while (IsBlank(c));
        size_t n = 0;
        for (;;) {
            if (n + 1 < SKIN_TOKEN_MAX)
                buf[n++] = (char)c;
            else
                overlong = true;
            if (!r.ReadU8(c) || IsBlank(c))
                break;
        }
        buf[n] = '\0';
        return true;
    }
};

// A display list that binds texture id in white, modulated.
static uint32_t MakeBindList(uint32_t id)
{
    static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor4fv(white);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, id);
    glEndList();
    return list;
}

// The cache key of a skin texture: the part of the full path after its last
// '\' or '/' at position 1 or later, or the whole path when it has none
// (so textures named without a directory keep keys of their own).
static std::string SkinBaseName(const std::string& fullPath)
{
    size_t cut = fullPath.find_last_of("\\/");
    if (cut == std::string::npos || cut == 0)
        return fullPath;
    return fullPath.substr(cut + 1);
}

// A skin of n entries binding nothing.
static ModelSkin_t* NewSkin(uint16_t n)
{
    ModelSkin_t* skin = new ModelSkin_t;
    skin->num = n;
    skin->entry = new ModelSkinEntry_t[n > 0 ? n : 1];
    for (uint16_t k = 0; k < n; k++) {
        skin->entry[k].mtlName = nullptr;
        skin->entry[k].texPath = nullptr;
        skin->entry[k].texID = QX_SKIN_NONE;
        skin->entry[k].list = QX_SKIN_NONE;
    }
    return skin;
}

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Binds the texture at fullPath to entry: shared through the cache (keyed
// by its base name), or without a cache with the latest skin that loaded
// the same path; else loaded here.
void CQXModel::BindSkinTexture(ModelSkinEntry_t& entry, const char* fullPath)
{
    // A material named twice in one block: the later pair wins, and what
    // the entry bound before is released.
    if (entry.list != QX_SKIN_NONE && (m_pTextureData != nullptr || entry.texPath != nullptr))
        glDeleteLists(entry.list, 1);
    if (m_pTextureData == nullptr && entry.texPath != nullptr && entry.texID != QX_SKIN_NONE)
        qxu_Draw_TexDelete(entry.texID);
    delete[] entry.texPath;
    entry.texPath = nullptr;
    entry.texID = QX_SKIN_NONE;
    entry.list = QX_SKIN_NONE;

    if (m_pTextureData != nullptr) {
        std::string base = SkinBaseName(fullPath);
        unsigned id = m_pTextureData->CheckEqualTexture(base.c_str());
        if (id != QX_TEXTURE_NONE) {
            entry.texID = id;
            entry.list = MakeBindList(id);
            return;
        }
        entry.texPath = CopyString(fullPath);
        entry.texID = qxu_Draw_TexLoad(fullPath);
        entry.list = MakeBindList(entry.texID);
        QX_TextureData_t reg;
        reg.name = const_cast<char*>(base.c_str());
        reg.texture = entry.texID;
        m_pTextureData->SetTextureID(&reg);
        return;
    }

    const ModelSkinEntry_t* match = nullptr;
    for (const ModelSkin_t* skin : *m_pSkin) {
        for (uint16_t k = 0; k < skin->num; k++) {
            const ModelSkinEntry_t& e = skin->entry[k];
            if (e.texPath != nullptr && std::strcmp(e.texPath, fullPath) == 0) {
                match = &e;
                break;
            }
        }
    }
    if (match != nullptr) {
        entry.texID = match->texID;
        entry.list = match->list;
        return;
    }
    entry.texPath = CopyString(fullPath);
    entry.texID = qxu_Draw_TexLoad(fullPath);
    entry.list = MakeBindList(entry.texID);
}

// Skin 0 from the materials, then one skin per block of the skin file.
unsigned short CQXModel::LoadSkinFile()
{
    if (GetFlagIncludeTexture())
        return 0;
    const std::string modelPath = GetFileName() != nullptr ? GetFileName() : "";
    size_t slash = modelPath.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : modelPath.substr(0, slash + 1);

    // Skin 0: the materials' own textures, or their material lists.
    const size_t mtlCount = m_pMaterialList->size() > 0xFFFF ? 0xFFFF : m_pMaterialList->size();
    ModelSkin_t* skin0 = NewSkin((uint16_t)mtlCount);
    uint16_t k = 0;
    for (CMaterial* mtl : *m_pMaterialList) {
        if (k == skin0->num)
            break;
        ModelSkinEntry_t& e = skin0->entry[k];
        char* text = nullptr;
        if (mtl->GetMaterialName(&text) == 1)
            e.mtlName = CopyString(text);
        if (mtl->GetTextureName(&text) == 1)
            e.texPath = CopyString(text);
        if (mtl->m_uiTextureID != 0xFFFFFFFFu) {
            e.texID = mtl->m_uiTextureID;
            e.list = MakeBindList(e.texID);
        } else {
            e.texID = QX_SKIN_NONE;
            e.list = k < m_usMtlDspNum ? m_pMtlDspList[k].list : QX_SKIN_NONE;
        }
        k++;
    }
    m_pSkin->push_back(skin0);

    // The skin file: the model file's name with "skin" for its last three
    // characters.
    std::string skinPath = modelPath.size() >= 3 ? modelPath.substr(0, modelPath.size() - 3) : std::string();
    skinPath += "skin";
    CQXByteReader r;
    if (!r.Open(skinPath.c_str())) {
        // Most models have no skin file; one that is there but cannot be
        // read is reported as every reader reports its file.
        std::string onDisk;
        if (qxp_ResolvePath(skinPath.c_str(), onDisk))
            qxp_MessageBoxAbout((skinPath + " : Can't open File!!!").c_str(), nullptr, skinPath.c_str());
        return 0;
    }

    // The first thing found outside the format (and how many more); the
    // skins read up to there stay. Where the file ends inside a block, that
    // cut is what the message says first: it explains what came before it
    // (a keyword cut short reads as a wrong one).
    std::string fault = r.GetSize() == 0 ? "the file is empty" : "";
    std::string cut;
    int moreFaults = 0;
    auto damaged = [&fault, &moreFaults](const std::string& what) {
        if (fault.empty())
            fault = what;
        else
            moreFaults++;
    };
    auto ended = [&cut, &moreFaults](const std::string& what) {
        if (cut.empty())
            cut = what;
        else
            moreFaults++;
    };
    SkinTokens tokens = {r, false};
    char token[SKIN_TOKEN_MAX];
    char outside[SKIN_TOKEN_MAX] = "";   // the last token read outside a block
    bool more = true;
    int block = 0;
    while (more && tokens.Next(token)) {
        if (std::strcmp(token, "*QX_FILE") != 0) {
            std::memcpy(outside, token, sizeof outside);
            continue;
        }
        outside[0] = '\0';
        block++;
        const std::string where = "block " + std::to_string(block);
        // The opening token, then the count.
        if (!tokens.Next(token) || !tokens.Next(token)) {
            ended("the file ends inside " + where + ", before its *QX_COUNT");
            break;
        }
        if (std::strcmp(token, "*QX_COUNT") != 0) {
            damaged(where + ": \"" + std::string(token) + "\" where *QX_COUNT belongs; the block makes no skin");
            continue;   // no skin: look for the next block
        }
        if (!tokens.Next(token)) {
            ended("the file ends inside " + where + ", before its count");
            break;
        }
        long n = std::strtol(token, nullptr, 10);
        ModelSkin_t* skin = NewSkin(skin0->num);
        long p = 0;
        for (; p < n; p++) {
            const std::string pair = where + ", pair " + std::to_string(p + 1) + " of " + std::to_string(n);
            if (!tokens.Next(token)) {
                more = false;
                break;
            }
            uint16_t selected = 0;
            if (std::strcmp(token, "*QX_MATERIAL") == 0) {
                if (!tokens.Next(token)) {
                    more = false;
                    break;
                }
                bool known = false;
                for (uint16_t e = 0; e < skin0->num; e++) {
                    if (skin0->entry[e].mtlName != nullptr && std::strcmp(skin0->entry[e].mtlName, token) == 0) {
                        selected = e;
                        known = true;
                        break;
                    }
                }
                if (!known)
                    damaged(pair + ": the model has no material \"" + std::string(token) +
                            "\"; its texture goes to the first material");
            } else {
                damaged(pair + ": \"" + std::string(token) + "\" where *QX_MATERIAL belongs");
            }
            if (!tokens.Next(token)) {
                more = false;
                break;
            }
            if (std::strcmp(token, "*QX_TEXTURE") != 0) {
                damaged(pair + ": \"" + std::string(token) + "\" where *QX_TEXTURE belongs; the pair binds nothing");
                continue;
            }
            if (!tokens.Next(token)) {
                more = false;
                break;
            }
            if (selected < skin->num) {
                std::string full = folder + token;
                // A texture the cache does not hold is loaded from the
                // file the pair names; one that is not there is this
                // skin file's damage as much as the missing texture's.
                std::string onDisk;
                if ((m_pTextureData == nullptr ||
                     m_pTextureData->CheckEqualTexture(SkinBaseName(full).c_str()) == QX_TEXTURE_NONE) &&
                    !qxp_ResolvePath(full.c_str(), onDisk))
                    damaged(pair + ": the texture \"" + full + "\" is not there");
                BindSkinTexture(skin->entry[selected], full.c_str());
            }
        }
        // Materials the block does not name share skin 0's binding.
        if ((long)skin0->num > n) {
            for (uint16_t e = 0; e < skin->num; e++) {
                if (skin->entry[e].texID == QX_SKIN_NONE) {
                    skin->entry[e].texID = skin0->entry[e].texID;
                    skin->entry[e].list = skin0->entry[e].list;
                }
            }
        }
        m_pSkin->push_back(skin);
        // The closing token.
        if (!more) {
            ended("the file ends inside " + where + ", in pair " + std::to_string(p + 1) + " of " +
                  std::to_string(n));
            break;
        }
        if (!tokens.Next(token)) {
            ended("the file ends inside " + where + ", before its closing token");
            break;
        }
    }
    // A file cut inside the keyword that opens a block: its last token is
    // the start of "*QX_FILE", with no blank after it.
    const size_t cutLength = std::strlen(outside);
    uint8_t last = ' ';
    if (more && cutLength > 0 && std::strncmp(outside, "*QX_FILE", cutLength) == 0 && r.Seek(r.GetSize() - 1) &&
        r.ReadU8(last) && !IsBlank(last))
        ended("the file ends inside the keyword that opens block " + std::to_string(block + 1) + " (\"" +
              std::string(outside) + "\")");
    // What the message says first: a file without any block holds no skin
    // at all (whatever it holds instead); a token cut to its first 63
    // characters explains what follows from it (a name no material
    // carries); a cut explains what came just before it.
    const char* first = nullptr;
    if (block == 0 && r.GetSize() > 0)
        first = "no skin block";
    else if (tokens.overlong)
        first = "a token longer than 63 characters";
    if (first != nullptr) {
        moreFaults += (fault.empty() ? 0 : 1) + (cut.empty() ? 0 : 1);
        fault = first;
    } else if (!cut.empty()) {
        moreFaults += fault.empty() ? 0 : 1;
        fault = cut;
    }
    if (first != nullptr && block == 0 && tokens.overlong)
        moreFaults++;
    if (!fault.empty()) {
        if (moreFaults > 0)
            fault += "; " + std::to_string(moreFaults) + (moreFaults == 1 ? " more fault" : " more faults");
        qxp_MessageBox((skinPath + " : Damaged File!!! (" + fault + ")").c_str(), nullptr);
    }
    return 1;
}

// Picks the skin for the next draws. A skin of one entry binds its texture
// at once for the whole draw; a skin of several is bound per mesh.
void CQXModel::SetTexture(unsigned short index)
{
    qx_TextureEnable(1);
    if (GetFlagIncludeTexture())
        return;
    if (m_pSkin == nullptr || m_pSkin->empty()) {
        m_ucSkinIndex = 255;
        return;
    }
    if (index >= m_pSkin->size())
        index = 0;
    m_ucSkinIndex = 255;
    const ModelSkin_t* skin = (*m_pSkin)[index];
    if (skin->num == 1) {
        if (skin->entry[0].list != QX_SKIN_NONE)
            glCallList(skin->entry[0].list);
    } else if (skin->num > 1) {
        m_ucSkinIndex = (uint8_t)index;
    }
}
