// QXLog.h: the engine log and the free logging functions.
//
// The engine keeps one log object, made when the library loads. Every write
// is accepted and discarded: no log file is ever opened. The one thing the
// log does is make the engine's hidden directory when it is constructed:
// ".Quaxvle3D Engine" under the working directory (a hidden directory, as
// the engine's own hidden directory on the system drive was).
#ifndef QX_LOG_H
#define QX_LOG_H

#include <cstdio>

// The engine's hidden directory, with its trailing separator.
#define QX_ENGINE_DIR ".Quaxvle3D Engine/"

class CQXLog {
public:
    FILE* m_pFile;   // the log file; never opened, stays NULL

    // Makes the engine directory and composes the log path from fileName.
    explicit CQXLog(const char* fileName);
    // Passes the closing lines with the local time to Write.
    ~CQXLog();

    CQXLog& operator=(const CQXLog& l)
    {
        m_pFile = l.m_pFile;
        return *this;
    }

    // The write functions accept anything (NULL too) and answer 1.
    int Open(const char* path);
    int WriteString(const char* text);
    int Write(const char* format, ...);
    int Close();
};

// Accepts a text for the log and answers 1.
int qxh_LogF_Write(const char* text);

// Log functions of the utility layer; they do nothing.
void qxu_LogOpen();
void qxu_LogClose();
void qxu_LogF(char* text);

#endif
