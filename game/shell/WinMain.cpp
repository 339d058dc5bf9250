// WinMain.cpp: the entry point of the game program Dorvane. The program has
// no command line: it runs in the directory that holds its assets and
// "x.cfg" (see MainWindow.h for what it does).
#include "MainWindow.h"

int main()
{
    return WinMain();
}
