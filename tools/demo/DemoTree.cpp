// DemoTree.cpp: writes the whole demonstration tree, family by family.
#include "DemoAssets.h"

#include "FileWrite.h"   // qxt_MakeDirs

#include <unistd.h>   // chdir, getcwd

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

bool qxd_WriteTree(const std::string& root)
{
    if (!qxt_MakeDirs(root)) {
        std::fprintf(stderr, "make-demo-assets: cannot make the directory \"%s\"\n", root.c_str());
        return false;
    }
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        std::perror("make-demo-assets: getcwd");
        return false;
    }
    if (chdir(root.c_str()) != 0) {
        std::fprintf(stderr, "make-demo-assets: cannot enter \"%s\"\n", root.c_str());
        return false;
    }

    // The rides come last: they are recorded on the city with its models.
    struct Family {
        const char* name;
        bool (*write)();
    };
    static const Family families[] = {
        {"fonts", qxd_WriteFonts},
        {"screens", qxd_WriteScreens},
        {"sounds", qxd_WriteSounds},
        {"music", qxd_WriteMusic},
        {"models", qxd_WriteModels},
        {"city", qxd_WriteCity},
        {"rides", qxd_WriteRides},
    };
    // QX_DEMO_TIMES=1 says on stderr how long each family took.
    const bool times = std::getenv("QX_DEMO_TIMES") != nullptr;
    bool ok = true;
    for (const Family& f : families) {
        const auto start = std::chrono::steady_clock::now();
        if (!f.write()) {
            std::fprintf(stderr, "make-demo-assets: the %s could not be written\n", f.name);
            ok = false;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (times) std::fprintf(stderr, "make-demo-assets: %s %.2f s\n", f.name, took.count());
    }

    if (chdir(cwd) != 0) std::perror("make-demo-assets: chdir back");
    return ok;
}
