// BenchTree.h: the demonstration tree a benchmark runs in.
//
// qxb_EnterDemoTree makes a temporary directory holding tree/ (the
// demonstration tree, written once, unless QX_BENCH_TREE names one already
// written, for profiling runs) and run/ (the working directory, whose
// entries link the tree's, so what the game writes stays out of the tree),
// changes into run/ and removes the whole directory at exit. It answers an
// empty string, or what failed. qxb_WriteBenchTree only writes the tree into
// a temporary directory of its own (removed at exit), for a benchmark that
// hands it to the runs it starts through QX_BENCH_TREE.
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

// The temporary directory made and kept for removal at exit; false when it
// could not be made.
inline bool qxb_MakeBenchRoot(const std::string& name)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / (name + ".XXXXXX")).string();
    if (mkdtemp(&tmpl[0]) == nullptr) return false;
    qxb_BenchRoot() = tmpl;
    std::atexit(qxb_RemoveBenchRoot);
    return true;
}

// name: the benchmark's, for the temporary directory's name; tree gets the
// tree's path.
inline std::string qxb_WriteBenchTree(const std::string& name, std::string& tree)
{
    if (!qxb_MakeBenchRoot(name)) return "no temporary directory";
    tree = qxb_BenchRoot() + "/tree";
    if (!qxd_WriteTree(tree)) return "the demonstration tree could not be written";
    return "";
}

// name: the benchmark's, for the temporary directory's name.
inline std::string qxb_EnterDemoTree(const std::string& name)
{
    if (!qxb_MakeBenchRoot(name)) return "no temporary directory";
    const std::string tmpl = qxb_BenchRoot();
    const char* given = std::getenv("QX_BENCH_TREE");
    const std::string tree = given != nullptr ? std::string(given) : tmpl + "/tree";
    if (given == nullptr && !qxd_WriteTree(tree)) return "the demonstration tree could not be written";
    const std::string run = tmpl + "/run";
    if (mkdir(run.c_str(), 0755) != 0 || chdir(run.c_str()) != 0) return "no working directory";
    if (!qxt_LinkDemoTree(tree)) return "the demonstration tree could not be linked";
    return "";
}

#endif
