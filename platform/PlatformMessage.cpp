// PlatformMessage.cpp: message boxes go to stderr, the capture hook and,
// only for an interactive run with a display, a real SDL box.
#include "PlatformMessage.h"

#include <SDL.h>   // SDL_ShowSimpleMessageBox for interactive runs

#include <cstdio>
#include <cstdlib>

static qxp_MessageHook s_hook = nullptr;
static void* s_hookUser = nullptr;
static bool s_interactive = false;

void qxp_MessageBox(const char* text, const char* caption)
{
    const char* t = text ? text : "";
    const char* c = caption ? caption : "";
    std::fprintf(stderr, "[%s] %s\n", c, t);
    std::fflush(stderr);
    if (s_hook) s_hook(t, c, s_hookUser);
    // A real box blocks until someone answers it: only when a person asked
    // for it and a display exists.
    if (s_interactive && std::getenv("DISPLAY") && !std::getenv("QX_NO_MESSAGE_BOX"))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c, t, nullptr);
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
