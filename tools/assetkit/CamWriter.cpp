// CamWriter.cpp: camera script files for tests.
#include "CamWriter.h"

#include <cstdio>

#include "FileWrite.h"

// A float with enough digits to read back the same value.
static std::string Num(float v)
{
    char buf[32];
    // Nine significant digits are enough to tell any two finite floats apart; fewer could merge
    // neighbours.
    std::snprintf(buf, sizeof(buf), "%.9g", static_cast<double>(v));
    return buf;
}

// The block is rendered at once and kept as text, so later changes to keys don't reach it.
// Returning the writer lets calls be chained.
CamWriter& CamWriter::script(const std::string& name, const std::string& flag, const Vec3& pos,
                             const std::vector<Key>& keys, int keyCount)
{
    std::string s = "*SCRIPT_CAMERA {\n";
    s += "\t*SCRIPT_NAME " + name + "\n";
    s += "\t*SCRIPT_LOOP " + flag + "\n";
    s += "\t*SCRIPT_POS " + Num(pos[0]) + " " + Num(pos[1]) + " " + Num(pos[2]) + "\n";
    // Any keyCount but KEYS_GIVEN is written as it stands, so the announced number can differ from
    // the rows that follow.
    s += "\t*SCRIPT_KEY_NUM " + std::to_string(keyCount == KEYS_GIVEN ? (int)keys.size() : keyCount) + "\n";
    s += "\t*SCRIPT_KEY {\n";
    for (const Key& k : keys) {
        s += "\t\t" + std::to_string(k.value);
        for (float v : k.pos)
            s += " " + Num(v);
        for (float v : k.target)
            s += " " + Num(v);
        s += "\n";
    }
    s += "\t}\n}\n";
    m_scripts.push_back(s);
    return *this;
}

// A negative announced stands for the real number of scripts; 0 is written as 0 even when scripts
// follow, in the order they were added.
std::string CamWriter::text(int announced) const
{
    std::string t = "*SCRIPT_CAMERA_NUM " +
                    std::to_string(announced < 0 ? (int)m_scripts.size() : announced) + "\n";
    for (const std::string& s : m_scripts)
        t += s;
    return t;
}

bool CamWriter::save(const std::string& path, int announced) const
{
    return qxt_WriteFile(path, text(announced));
}
