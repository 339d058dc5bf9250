// MessageCapture.cpp: installs the platform message hook for a test.
#include "MessageCapture.h"

#include "PlatformMessage.h"

MessageCapture::MessageCapture()
{
    // The object's own address goes along as the user pointer, which is how the static Hook finds
    // the list to add to.
    qxp_SetMessageHook(&MessageCapture::Hook, this);
}

MessageCapture::~MessageCapture()
{
    // Without this the hook would keep the address of a destroyed object.
    qxp_SetMessageHook(nullptr, nullptr);
}

std::vector<std::string> MessageCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const Message& m : m_messages) texts.push_back(m.text);
    return texts;
}

void MessageCapture::Hook(const char* text, const char* caption, void* user)
{
    static_cast<MessageCapture*>(user)->m_messages.push_back({text, caption});
}
