// PlatformMessage.h: the message box stand-in.
//
// The engine reports failures to a person through a message box and then
// carries on. Here the text and caption always go to stderr and to a
// capture hook (tests read it); a real box is shown only when the program
// asked for interactive boxes, and never in tests or CI.
#ifndef QX_PLATFORM_MESSAGE_H
#define QX_PLATFORM_MESSAGE_H

// Receives every message shown; user is the pointer given with the hook.
typedef void (*qxp_MessageHook)(const char* text, const char* caption, void* user);

// Shows a message: stderr, the hook, and a real box when interactive.
void qxp_MessageBox(const char* text, const char* caption);

// Shows a message about a file: the text and caption as qxp_MessageBox
// shows them (the box and the hook get the text alone), and on stderr the
// file's path and why it cannot be read (qxp_FileProblem, when it says
// anything) after the text.
void qxp_MessageBoxAbout(const char* text, const char* caption, const char* path);

// Shows a message with a detail: the text and caption as qxp_MessageBox
// shows them (the box and the hook get the text alone), and on stderr the
// detail, when not empty, in brackets after the text.
void qxp_MessageBoxDetail(const char* text, const char* caption, const char* detail);

// Installs the capture hook (NULL removes it).
void qxp_SetMessageHook(qxp_MessageHook hook, void* user);

// Lets an interactive program show real, blocking boxes. Off by default.
void qxp_SetInteractiveMessages(bool on);

#endif
