// MessageCapture.h: reads what the engine showed in message boxes.
//
// While an object of this class lives, every message box text and caption
// is recorded (it still goes to stderr as well).
#ifndef QX_TEST_MESSAGECAPTURE_H
#define QX_TEST_MESSAGECAPTURE_H

#include <string>
#include <vector>

class MessageCapture {
public:
    struct Message {
        std::string text;
        std::string caption;
    };

    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<Message>& Messages() const { return m_messages; }
    // The texts only, in the order shown.
    std::vector<std::string> Texts() const;
    void Clear() { m_messages.clear(); }

private:
    static void Hook(const char* text, const char* caption, void* user);
    std::vector<Message> m_messages;
};

#endif
