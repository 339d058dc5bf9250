// MaterialTexture.h: how the chunk-file readers give a material its texture
// (local to the core library; the QX3 and map readers share it).
//
// A texture name from a file becomes a path under the "Image" directory
// beside the file: only the name after its last '\' or '/' is kept, so a
// name can never reach outside that directory. The texture is then shared
// through the texture cache (keyed by that base name), or without a cache
// with an earlier material of the same file that loaded the same path.
//
// Ownership: a texture registered in the cache belongs to the cache (the
// material that loaded it hands it over), so it is deleted once, when the
// cache is destroyed, and stays valid for every model and map that shares
// it. Without a cache the material that loaded a texture owns it.
#ifndef QX_MATERIAL_TEXTURE_H
#define QX_MATERIAL_TEXTURE_H

#include <list>
#include <string>

class CMaterial;
class CQXTextureData;

// How a material that loads its own texture loads it (the map reader's
// texture modes; the QX3 reader always loads plainly).
enum {
    QX_TEXLOAD_MIPMAP_LINEAR = 1,   // SetTextureMipMap(path, 0)
    QX_TEXLOAD_PLAIN = 2            // SetTexture(path); any other value: SetTextureMipMap(path, 1)
};

// The part of a texture name after its last '\' or '/' (the whole name
// when it has neither).
std::string qxh_TextureBaseName(const char* textureName);

// The texture path of a base name for a file loaded from filePath: the
// file's directory (up to its last backslash, when there is one after the
// first character) followed by "\Image\", else ".\Image\", then the base name.
std::string qxh_TexturePath(const char* filePath, const std::string& baseName);

// Resolves, loads or shares the texture of mtl (textured byte set):
// through the cache when there is one, else with the first earlier
// material of materials that loaded the same path.
void qxh_MaterialTexture(CMaterial* mtl, const char* filePath, const char* textureName,
                         CQXTextureData* cache, const std::list<CMaterial*>& materials,
                         int loadMode);

#endif
