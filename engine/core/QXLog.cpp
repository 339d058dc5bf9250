// QXLog.cpp: the engine log object made at library load, and the free log
// functions. Writes are accepted and discarded.
#include "QXLog.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

// ---- globals -------------------------------------------------------------

// Constructed in this order when the library loads: the path the log
// composes, then the log object itself.
static std::string s_logPath;
static CQXLog s_engineLog("Engine_QX3D.log");

static const char s_equalsLine[] = "========================================\n";

// ---- functions -----------------------------------------------------------

// The local time split into year, month, day, hour, minute and second.
static void LocalTime(int t[6])
{
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    t[0] = local.tm_year + 1900;
    t[1] = local.tm_mon + 1;
    t[2] = local.tm_mday;
    t[3] = local.tm_hour;
    t[4] = local.tm_min;
    t[5] = local.tm_sec;
}

// Makes the hidden engine directory (an existing one is fine; a failure,
// such as a read-only working directory, is ignored so loading the library
// never fails) and passes the opening lines to Write.
CQXLog::CQXLog(const char* fileName)
    : m_pFile(nullptr)
{
    std::error_code ec;
    std::filesystem::create_directory(QX_ENGINE_DIR, ec);
    s_logPath = std::string(QX_ENGINE_DIR) + (fileName ? fileName : "");
    Open(s_logPath.c_str());
    Close();
    int t[6];
    LocalTime(t);
    Write(s_equalsLine);
    Write("[GAME START] %04d-%02d-%02d --> %02d:%02d:%02d\n", t[0], t[1], t[2], t[3], t[4], t[5]);
    Write(s_equalsLine);
}

// Passes the closing lines with the local time to Write.
CQXLog::~CQXLog()
{
    int t[6];
    LocalTime(t);
    Write(s_equalsLine);
    Write("[GAME END  ] %04d-%02d-%02d --> %02d:%02d:%02d\n", t[0], t[1], t[2], t[3], t[4], t[5]);
    Write(s_equalsLine);
}

// Opens nothing.
int CQXLog::Open(const char*)
{
    return 1;
}

// Discards the text.
int CQXLog::WriteString(const char*)
{
    return 1;
}

// Discards the formatted text.
int CQXLog::Write(const char*, ...)
{
    return 1;
}

// Closes nothing.
int CQXLog::Close()
{
    return 1;
}

// Discards the text.
int qxh_LogF_Write(const char*)
{
    return 1;
}

void qxu_LogOpen()
{
}

void qxu_LogClose()
{
}

void qxu_LogF(char*)
{
}
