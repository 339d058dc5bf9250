// main.cpp: qx_make_demo_assets DIR writes the demonstration asset tree into DIR.
#include "DemoAssets.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx_make_demo_assets DIR\n");
        return 2;
    }
    return qxd_WriteTree(argv[1]) ? 0 : 1;
}
