// CamWriter.h: camera script (".cam") files for tests.
//
// Writes scripts in the layout the camera walk reads: the script count,
// then for each script its keyword, name, flag, position, key count and
// keys, with the labels and braces between them:
//
//     CamWriter cam;
//     cam.script("intro", "TRUE", { 0, 0, 0 },
//                { { 0, { 10, 0, 5 }, { 0, 0, 0 } },     // key 0: absolute
//                  { 1, { 1, 0, 0 }, { 0, 0, 0 } } });   // later keys: deltas
//     cam.save("gl/map/map00.cam");
//
// text() can announce another script count than the scripts written, for
// files that announce more than they hold.
#ifndef QX_TEST_CAMWRITER_H
#define QX_TEST_CAMWRITER_H

#include <array>
#include <climits>
#include <string>
#include <vector>

class CamWriter {
public:
    using Vec3 = std::array<float, 3>;
    struct Key {
        int value;
        Vec3 pos;
        Vec3 target;
    };

    // Key count of a script: the number of keys given.
    static const int KEYS_GIVEN = INT_MIN;

    // One script; a keyCount other than KEYS_GIVEN is written as its key
    // count instead (a wrong one on purpose).
    CamWriter& script(const std::string& name, const std::string& flag, const Vec3& pos,
                      const std::vector<Key>& keys, int keyCount = KEYS_GIVEN);

    // The file's text; announced < 0 announces the number of scripts written.
    std::string text(int announced = -1) const;
    // Writes text(announced) to path (directories made).
    bool save(const std::string& path, int announced = -1) const;

private:
    std::vector<std::string> m_scripts;
};

#endif
