// BenchTree.h: the demonstration tree a benchmark runs in.
//
// qxb_EnterDemoTree makes a temporary directory holding tree/ (the
// demonstration tree, written once, unless QX_BENCH_TREE names one already
// written, for profiling runs) and run/ (the working directory, whose
// entries link the tree's, so what the game writes stays out of the tree),
// changes into run/ and removes the whole directory at exit. It answers an
// empty string, or what failed.
#ifndef QX_BENCH_TREE_H
#define QX_BENCH_TREE_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DemoAssets.h"
#include "FileWrite.h"   // qxt_LinkDemoTree

// The temporary directory (empty until made).
inline std::string& qxb_BenchRoot()
{
    static std::string root;
    return root;
}

inline void qxb_RemoveBenchRoot()
{
    std::error_code ec;
    if (!qxb_BenchRoot().empty()) std::filesystem::remove_all(qxb_BenchRoot(), ec);
}

// name: the benchmark's, for the temporary directory's name.
inline std::string qxb_EnterDemoTree(const std::string& name)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / (name + ".XXXXXX")).string();
    if (mkdtemp(&tmpl[0]) == nullptr) return "no temporary directory";
    qxb_BenchRoot() = tmpl;
    std::atexit(qxb_RemoveBenchRoot);
    const char* given = std::getenv("QX_BENCH_TREE");
    const std::string tree = given != nullptr ? std::string(given) : tmpl + "/tree";
    if (given == nullptr && !qxd_WriteTree(tree)) return "the demonstration tree could not be written";
    const std::string run = tmpl + "/run";
    if (mkdir(run.c_str(), 0755) != 0 || chdir(run.c_str()) != 0) return "no working directory";
    if (!qxt_LinkDemoTree(tree)) return "the demonstration tree could not be linked";
    return "";
}

#endif
