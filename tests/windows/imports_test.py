"""Kordevan.exe's imports, read from its PE file with objdump: nothing but functions that Windows 7 SP1's
own DLLs export, so that the program starts on every Windows its manifest names. What later systems
added (the per-monitor DPI functions) the program looks up at run time instead."""

import argparse
import re
import subprocess
import sys
import unittest

# Every function the executable may import, by DLL: the program's and those of the static runtime that
# mingw-w64 links in (start-up, threads, exceptions, stdio). Each is in Windows 7 SP1's DLL of that name;
# the ones marked 64-bit only exist in the 64-bit DLLs, which is where that build imports them.
WINDOWS_7_IMPORTS = {
    "gdi32.dll": {
        "BitBlt", "CreateCompatibleBitmap", "CreateCompatibleDC", "CreateFontIndirectW", "DeleteDC", "DeleteObject",
        "ExtTextOutW", "GetDeviceCaps", "GetStockObject", "GetTextExtentPoint32W", "SelectObject", "SetBkMode",
        "SetDCBrushColor", "SetTextAlign", "SetTextColor",
    },
    "user32.dll": {
        "BeginPaint", "CreateWindowExW", "DefWindowProcW", "DestroyIcon", "DestroyWindow", "DispatchMessageW",
        "EndPaint", "FillRect", "GetCapture", "GetClientRect", "GetDC", "GetMessageW", "GetSystemMetrics",
        "GetWindowLongW", "InvalidateRect", "LoadCursorW", "LoadImageW", "MessageBoxW", "MonitorFromWindow",
        "PostMessageW", "RegisterClassExW", "ReleaseCapture", "ReleaseDC", "SendMessageW", "SetCapture",
        "SetCursor", "SetWindowLongW", "SetWindowPos", "SetWindowTextW", "ShowWindow", "SystemParametersInfoW",
        "TranslateMessage",
        # 64-bit only
        "GetWindowLongPtrW", "SetWindowLongPtrW",
    },
    "winmm.dll": {"sndPlaySoundA"},
    "kernel32.dll": {
        "AddVectoredExceptionHandler", "CloseHandle", "CreateEventA", "CreateSemaphoreA", "DeleteCriticalSection",
        "DuplicateHandle", "EnterCriticalSection", "FindResourceA", "FormatMessageW", "FreeLibrary", "FreeResource",
        "GetCommandLineA", "GetCurrentProcess", "GetCurrentProcessId", "GetCurrentThread", "GetCurrentThreadId",
        "GetHandleInformation", "GetLastError", "GetModuleFileNameW", "GetModuleHandleA", "GetModuleHandleW",
        "GetProcAddress", "GetProcessAffinityMask", "GetStartupInfoA", "GetSystemTimeAsFileTime", "GetThreadContext",
        "GetThreadPriority", "GetTickCount64", "InitializeCriticalSection", "IsDBCSLeadByteEx", "IsDebuggerPresent",
        "LeaveCriticalSection", "LoadLibraryA", "LoadLibraryExW", "LoadLibraryW", "LoadResource", "LocalFree",
        "LockResource", "MultiByteToWideChar", "OpenProcess", "OutputDebugStringA", "RaiseException",
        "ReleaseSemaphore", "RemoveVectoredExceptionHandler", "ResetEvent", "ResumeThread", "SetEvent",
        "SetLastError", "SetProcessAffinityMask", "SetThreadContext", "SetThreadPriority",
        "SetUnhandledExceptionFilter", "Sleep", "SuspendThread", "TlsAlloc", "TlsGetValue", "TlsSetValue",
        "TryEnterCriticalSection", "VirtualProtect", "VirtualQuery", "WaitForMultipleObjects", "WaitForSingleObject",
        "WideCharToMultiByte",
        # 64-bit only: the unwinder's
        "RtlCaptureContext", "RtlLookupFunctionEntry", "RtlUnwindEx", "RtlVirtualUnwind", "__C_specific_handler",
    },
    "msvcrt.dll": {
        "__getmainargs", "__initenv", "__mb_cur_max", "__p__acmdln", "__p__commode", "__p__fmode", "__set_app_type",
        "__setusermatherr", "_amsg_exit", "_beginthreadex", "_cexit", "_close", "_endthreadex", "_errno", "_initterm",
        "_iob", "_lock", "_onexit", "_read", "_setjmp3", "_strdup", "_ultoa", "_unlock", "abort", "atoi", "calloc",
        "exit", "fprintf", "fputc", "fputs", "free", "fwrite", "localeconv", "longjmp", "malloc", "memchr", "memcmp",
        "memcpy", "memmove", "memset", "printf", "realloc", "setlocale", "signal", "strchr", "strcmp", "strerror",
        "strlen", "strncmp", "vfprintf", "wcslen",
        # 64-bit only, or only what the 64-bit runtime calls them
        "___lc_codepage_func", "___mb_cur_max_func", "__iob_func", "_acmdln", "_commode", "_fmode", "_setjmp",
    },
}


def imports(headers):
    """{DLL, in lower case: set of imported names} from `objdump -p`'s import tables, where each DLL's
    imports follow its name, one a line, up to a blank line. A line there that is no import by name
    (an import by ordinal, which no list names) is kept whole, so that it fails the check."""
    found = {}
    dll = None
    for line in headers.splitlines():
        named = re.search(r"DLL Name: (\S+)", line)
        if named:
            dll = found.setdefault(named.group(1).lower(), set())
        elif not line.strip():
            dll = None
        elif dll is not None and "Hint/Ord" not in line:
            entry = re.fullmatch(r"\s+[0-9a-f]+\s+\d+\s+(\S+)\s*", line)
            dll.add(entry.group(1) if entry else line.strip())
    return found


class ImportsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.headers = subprocess.run([ARGS.objdump, "-p", ARGS.program], check=True, capture_output=True,
                                     text=True).stdout
        cls.imports = imports(cls.headers)

    def test_imports_only_what_windows_7_exports(self):
        # The table was read at all: the program's own calls are in it.
        self.assertIn("sndPlaySoundA", self.imports.get("winmm.dll", ()))
        self.assertIn("CreateWindowExW", self.imports.get("user32.dll", ()))
        for dll, functions in sorted(self.imports.items()):
            with self.subTest(dll=dll):
                self.assertIn(dll, WINDOWS_7_IMPORTS)
                self.assertEqual(sorted(functions - WINDOWS_7_IMPORTS[dll]), [])

    def test_is_a_gui_program(self):
        self.assertIn("(Windows GUI)", self.headers)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--objdump", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
