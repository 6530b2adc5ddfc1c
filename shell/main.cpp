/*
 * Hands the program's start to AfxWinMain and returns its exit code.
 */
#include "framework/app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
    return AfxWinMain(instance, commandLine, show);
}
