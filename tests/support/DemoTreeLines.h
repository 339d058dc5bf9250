// DemoTreeLines.h: running the game on the demonstration tree the build
// writes, and judging what it said.
//
// The tree's entries are linked into the test's own working directory, so
// x.cfg and the engine's folder stay the test's. Every message box and
// stderr line is a fault, except, while a family of the tree is not
// generated yet or not complete (its probe file is missing, or the family
// is still marked as landing piece by piece), the lines that name that
// family's files; the lines no family can be told from go with the screens.
#ifndef QX_TEST_DEMOTREELINES_H
#define QX_TEST_DEMOTREELINES_H

#include <string>
#include <vector>

#include "FileWrite.h"   // qxt_LinkDemoTree

// The non-empty lines of a text.
std::vector<std::string> qxt_Lines(const std::string& text);

// The lines that are faults, each prefixed with its family's name; the
// families not generated or not complete yet go into notYet, the lines let
// pass (prefixed alike) into tolerated.
std::vector<std::string> qxt_DemoTreeFaults(const std::vector<std::string>& lines, std::vector<std::string>& notYet,
                                            std::vector<std::string>& tolerated);

#endif
