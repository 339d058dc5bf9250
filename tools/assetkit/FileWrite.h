// FileWrite.h: whole-file writes and reads for the asset writers.
//
// Every writer of the asset kit puts its bytes on disk through these, so a
// file's directories are made on the way and a failure is an answer, never
// an exception.
#ifndef QX_ASSETKIT_FILEWRITE_H
#define QX_ASSETKIT_FILEWRITE_H

#include <string>

// Writes bytes to path, making parent directories; answers false on failure.
bool qxt_WriteFile(const std::string& path, const std::string& bytes);
// Reads a whole file; answers false when it cannot be opened.
bool qxt_ReadFile(const std::string& path, std::string& bytes);
// Makes a directory and its parents.
bool qxt_MakeDirs(const std::string& path);
// Links every entry of the tree at `tree` into the working directory, so a
// program runs on a written tree while what it writes stays out of it;
// answers false when the tree is missing or a link cannot be made.
bool qxt_LinkDemoTree(const std::string& tree);

#endif
