// ReadOnlyFile.h: makes a file really read-only for the length of a test.
//
// chmod 0444 alone does not stop root, who may open any file for writing.
// While a ReadOnlyFile lives, the file has mode 0444, its directory 0755,
// and a process running as root takes the effective user id of "nobody",
// so a reader that asks for write access is refused as it would be on a
// read-only asset tree. The destructor gives everything back.
#ifndef QX_TEST_READONLYFILE_H
#define QX_TEST_READONLYFILE_H

#include <string>

#include <sys/types.h>

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // True when the file can be opened for reading but not for update.
    bool Holds() const;

private:
    std::string m_path;
    uid_t m_oldEuid;
    bool m_dropped;
};

#endif
