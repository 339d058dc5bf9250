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

// The stderr line, the hook and the box of one message; detail, when not
// empty, goes on the stderr line only.
static void qxh_ShowMessage(const char* text, const char* caption, const std::string& detail)
{
    const char* t = text ? text : "";
    const char* c = caption ? caption : "";
    if (detail.empty()) {
        std::fprintf(stderr, "[%s] %s\n", c, t);
    } else {
        // A text that ends its own line keeps that end after the detail.
        std::string line = t;
        const bool ends = !line.empty() && line.back() == '\n';
        if (ends) line.pop_back();
        std::fprintf(stderr, "[%s] %s (%s)%s\n", c, line.c_str(), detail.c_str(), ends ? "\n" : "");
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
