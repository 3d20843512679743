#pragma once
// On Windows the program's GUI entry point is declared by the system's headers.

#include <windows.h>
