// DemoTreeLines.cpp: the families of the demonstration tree and the lines
// about their files.
#include "DemoTreeLines.h"

#include "PlatformPath.h"   // qxp_ResolvePath

#include <algorithm>
#include <cctype>

namespace {

// A family of the tree: a file it always writes, what the lines about its
// files contain (lower case), and whether it is complete (a family still
// landing piece by piece writes its probe before all its files); the last
// family takes every other line.
struct Family {
    const char* name;
    const char* probe;
    std::vector<std::string> marks;
    bool complete;
};
const Family kFamilies[] = {
    {"sounds", "sound\\effect\\001.wav", {".wav"}, true},
    {"music", "SHOW\\TITLE.MP3", {".mp3"}, true},
    {"fonts", "gl\\fonts\\ascii.tga", {"fonts\\", "fonts/"}, true},
    {"rides", "history\\demogame.his", {".his"}, true},
    {"city", "GL\\MAP\\map10.map", {"\\map\\", "/map/", ".map", ".opt", ".cam", ".bin", ".msp"}, true},
    {"models", "gl\\char\\man\\shadow.qx3", {"\\char\\", "/char/"}, true},
    {"screens", "gl\\title\\logo.qx3", {}, true},
};

// The family a message line is about.
const Family& FamilyOf(const std::string& line)
{
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Family& f : kFamilies)
        for (const std::string& mark : f.marks)
            if (lower.find(mark) != std::string::npos) return f;
    return kFamilies[sizeof kFamilies / sizeof kFamilies[0] - 1];
}

// Whether the working directory holds a family's probe file.
bool Written(const Family& f)
{
    std::string onDisk;
    return qxp_ResolvePath(f.probe, onDisk);
}

// Whether the lines of a family are faults: it is written and complete.
bool Strict(const Family& f)
{
    return f.complete && Written(f);
}

}   // namespace

std::vector<std::string> qxt_Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> qxt_DemoTreeFaults(const std::vector<std::string>& lines, std::vector<std::string>& notYet,
                                            std::vector<std::string>& tolerated)
{
    std::vector<std::string> faults;
    tolerated.clear();
    for (const std::string& line : lines) {
        const Family& f = FamilyOf(line);
        (Strict(f) ? faults : tolerated).push_back(std::string("[") + f.name + "] " + line);
    }
    notYet.clear();
    for (const Family& f : kFamilies)
        if (!Strict(f)) notYet.push_back(f.name);
    return faults;
}
