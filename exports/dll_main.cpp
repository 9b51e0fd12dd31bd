// The Windows loader's attach and detach notifications: the library keeps no
// state, so there is nothing to set up or tear down, and each reports success.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
