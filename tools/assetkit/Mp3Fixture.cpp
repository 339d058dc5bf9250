// Mp3Fixture.cpp: runs lame on a raw PCM file written next to the MP3.
#include "Mp3Fixture.h"

#include "FileWrite.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Quotes a path for the shell.
static std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

std::vector<int16_t> qxt_ToneSamples(size_t frames, int channels, double hz, int rate, int16_t amplitude)
{
    std::vector<int16_t> s(frames * channels);
    const double step = 2.0 * M_PI * hz / rate;
    for (size_t i = 0; i < frames; ++i) {
        int16_t v = static_cast<int16_t>(std::lrint(amplitude * std::sin(step * i)));
        for (int c = 0; c < channels; ++c) s[i * channels + c] = v;
    }
    return s;
}

bool qxt_WriteMp3(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate)
{
    // Little-endian bytes, as lame is told below.
    std::string raw;
    raw.reserve(samples.size() * 2);
    for (int16_t v : samples) {
        uint16_t u = static_cast<uint16_t>(v);
        raw += static_cast<char>(u & 0xFF);
        raw += static_cast<char>(u >> 8);
    }
    const std::string rawPath = path + ".raw";
    if (!qxt_WriteFile(rawPath, raw)) return false;
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%g", rate / 1000.0);
    // The output rate is pinned to the input's: lame would otherwise pick
    // its own for low bit rates.
    std::string cmd = std::string("lame --quiet -r -s ") + rateText + " --resample " + rateText +
                      " --bitwidth 16 --signed --little-endian -m " + (channels == 1 ? "m" : "j") +
                      " -b 64 " + ShellQuote(rawPath) + " " + ShellQuote(path);
    int rc = std::system(cmd.c_str());
    std::remove(rawPath.c_str());
    return rc == 0;
}

std::string qxt_Id3v2Tag(const std::vector<std::pair<std::string, std::string>>& frames, size_t padding)
{
    // Frame: id, a plain 32-bit big-endian size (v2.3), two flag bytes, then
    // the text with its encoding byte (0: ISO-8859-1).
    std::string body;
    for (const auto& f : frames) {
        const uint32_t size = static_cast<uint32_t>(f.second.size() + 1);
        body += f.first.substr(0, 4);
        for (int shift = 24; shift >= 0; shift -= 8) body += static_cast<char>((size >> shift) & 0xFF);
        body += std::string(2, '\0');
        body += '\0';
        body += f.second;
    }
    body += std::string(padding, '\0');
    // Header: "ID3", version 3.0, no flags, the body's size in four 7-bit
    // groups.
    const uint32_t size = static_cast<uint32_t>(body.size());
    std::string tag = "ID3";
    tag += '\x03';
    tag += '\0';
    tag += '\0';
    for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((size >> shift) & 0x7F);
    return tag + body;
}
