/* A library that loads but has no ZOVAPluginMain: it is skipped. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) { return TRUE; }
