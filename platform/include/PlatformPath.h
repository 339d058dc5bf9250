// PlatformPath.h: the asset path resolver.
//
// The asset tree names its paths with backslashes and without regard to
// letter case ("gl" and "GL", "item" and "ITEM", ".TGA" and ".tga"). On a
// case-sensitive file system each component is matched against what is on
// disk. A path that does not exist resolves to "not found", never to a
// different file.
#ifndef QX_PLATFORM_PATH_H
#define QX_PLATFORM_PATH_H

#include <cstdio>
#include <string>

// Turns every backslash into '/'.
std::string qxp_NormalizeSlashes(const char* path);

// Resolves an existing file or directory. Relative paths start at the
// working directory. Answers true with the on-disk path in out, or false
// (out left empty) when some component does not exist.
bool qxp_ResolvePath(const char* path, std::string& out);

// Resolves a path that is about to be written: every directory component
// must exist (matched as above); the last component is matched if a file of
// that name exists in any letter case, else it is kept as given.
bool qxp_ResolveWritePath(const char* path, std::string& out);

// fopen through the resolver. Modes that read only need an existing file;
// modes that write use qxp_ResolveWritePath. Answers NULL when not found
// (errno ENOENT, or the reason a directory on the way could not be read)
// or when fopen fails (its errno).
FILE* qxp_fopen(const char* path, const char* mode);

// Why the file at path (resolved as above) cannot be read, in the system's
// words: "No such file or directory", "Is a directory", "Permission
// denied" and so on, or "the file is empty"; "" when it can be read and
// holds something.
std::string qxp_FileProblem(const char* path);

#endif
