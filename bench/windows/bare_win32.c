/* The floor for Kordevan.exe's start-up: the least a Win32 program does to show a window of the same
   kind and size (a 375 x 290 tool window centred on the work area) with the board's blue and the white
   Monday panel, painted on WM_PAINT, then waiting in GetMessage. */

#define UNICODE
#include <windows.h>

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      SetDCBrushColor(dc, RGB(0, 0, 255));
      FillRect(dc, &client, (HBRUSH)GetStockObject(DC_BRUSH));
      RECT monday = {45, 180, 132, 209};
      FillRect(dc, &monday, (HBRUSH)GetStockObject(WHITE_BRUSH));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

int main(void) {
  HINSTANCE instance = GetModuleHandleW(NULL);
  WNDCLASSEXW windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(NULL, IDC_ARROW);
  windowClass.lpszClassName = L"BareWin32";
  if (!RegisterClassExW(&windowClass)) return 1;

  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = 375, height = 290;
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_APPWINDOW, L"BareWin32", L"Bare Win32",
                                WS_CAPTION | WS_SYSMENU, work.left + (work.right - work.left - width) / 2,
                                work.top + (work.bottom - work.top - height) / 2, width, height, NULL, NULL,
                                instance, NULL);
  if (!window) return 1;
  ShowWindow(window, SW_SHOW);

  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
