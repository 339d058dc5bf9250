// PlatformMessage.cpp: message boxes go to stderr, the capture hook and,
// only for an interactive run with a display, a real SDL box.
#include "PlatformMessage.h"

#include <SDL.h>   // SDL_ShowSimpleMessageBox for interactive runs

#include "PlatformPath.h"   // qxp_FileProblem

#include <cstdio>
#include <cstdlib>
#include <string>

static qxp_MessageHook s_hook = nullptr;
static void* s_hookUser = nullptr;
static bool s_interactive = false;

// The length of the UTF-8 sequence at s (at most n bytes), or 0 when no
// whole, well-formed sequence of two or more bytes starts there.
static size_t qxh_Utf8Length(const unsigned char* s, size_t n)
{
    size_t len = s[0] >= 0xC2 && s[0] <= 0xDF ? 2 : s[0] >= 0xE0 && s[0] <= 0xEF ? 3
                                                : s[0] >= 0xF0 && s[0] <= 0xF4   ? 4
                                                                                 : 0;
    if (len == 0 || len > n) return 0;
    for (size_t i = 1; i < len; i++)
        if ((s[i] & 0xC0) != 0x80) return 0;
    // No overlong three- or four-byte forms, no surrogates, nothing past U+10FFFF.
    if ((s[0] == 0xE0 && s[1] < 0xA0) || (s[0] == 0xED && s[1] >= 0xA0) || (s[0] == 0xF0 && s[1] < 0x90) ||
        (s[0] == 0xF4 && s[1] >= 0x90))
        return 0;
    return len;
}

// A message as the stderr line shows it: names taken from damaged files
// may hold any byte, so control bytes and bytes that are no UTF-8 are
// written as \xNN (a line end at the very end stays one).
static std::string qxh_Printable(const std::string& text)
{
    std::string out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t end = n;
    while (end > 0 && (s[end - 1] == '\n' || s[end - 1] == '\r')) end--;
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        if (i >= end || (b >= 0x20 && b < 0x7F) || b == '\t') {
            out += static_cast<char>(b);
            i++;
            continue;
        }
        const size_t len = b >= 0x80 ? qxh_Utf8Length(s + i, end - i) : 0;
        if (len > 0) {
            out.append(text, i, len);
            i += len;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", b);
        out += hex;
        i++;
    }
    return out;
}

// The stderr line, the hook and the box of one message; detail, when not
// empty, goes on the stderr line only.
static void qxh_ShowMessage(const char* text, const char* caption, const std::string& detail)
{
    const char* t = text ? text : "";
    const char* c = caption ? caption : "";
    if (detail.empty()) {
        std::fprintf(stderr, "[%s] %s\n", c, qxh_Printable(t).c_str());
    } else {
        // A text that ends its own line keeps that end after the detail.
        std::string line = t;
        const bool ends = !line.empty() && line.back() == '\n';
        if (ends) line.pop_back();
        std::fprintf(stderr, "[%s] %s (%s)%s\n", c, qxh_Printable(line).c_str(), qxh_Printable(detail).c_str(),
                     ends ? "\n" : "");
    }
    std::fflush(stderr);
    if (s_hook) s_hook(t, c, s_hookUser);
    // A real box blocks until someone answers it: only when a person asked
    // for it and a display exists.
    if (s_interactive && std::getenv("DISPLAY") && !std::getenv("QX_NO_MESSAGE_BOX"))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c, t, nullptr);
}

void qxp_MessageBox(const char* text, const char* caption)
{
    qxh_ShowMessage(text, caption, std::string());
}

void qxp_MessageBoxAbout(const char* text, const char* caption, const char* path)
{
    std::string detail = path ? path : "";
    const std::string problem = qxp_FileProblem(path);
    if (!problem.empty()) detail += ": " + problem;
    qxh_ShowMessage(text, caption, detail);
}

void qxp_MessageBoxDetail(const char* text, const char* caption, const char* detail)
{
    qxh_ShowMessage(text, caption, detail ? detail : "");
}

void qxp_SetMessageHook(qxp_MessageHook hook, void* user)
{
    s_hook = hook;
    s_hookUser = user;
}

void qxp_SetInteractiveMessages(bool on)
{
    s_interactive = on;
}
