// The backend against the real system, in the process: a system that has no
// timer left (Install then shows the standard error box with the stop icon, the
// application's title and the platform's text, the setup window stays closable,
// and Install tries again once timers are back), the format dialog over the cover
// against what Windows does to hide windows, and the size of drive C:.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "forms/cTrans.h"
#include "vcl/application.h"
#include "vcl/input.h"
#include "vcl/win32/native.h"
#include "vcl/win32/system_headers.h"
#include "vcl/win32/win32_platform.h"

namespace {

int passed = 0;
int failed = 0;

void Check(bool good, const std::string& what) {
  (good ? passed : failed) += 1;
  std::printf("%s %s\n", good ? "ok  " : "FAIL", what.c_str());
}

int refused_starts = 0;
UINT_PTR WINAPI RefuseTimer(HWND, UINT_PTR, UINT, TIMERPROC) {
  ++refused_starts;
  return 0;
}

struct ErrorBox {
  bool seen = false;
  std::string caption;
  std::string text;
  bool stop_icon = false;
} error_box;

std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

BOOL CALLBACK ReadBoxPart(HWND part, LPARAM) {
  char kind[32] = {};
  GetClassNameA(part, kind, sizeof(kind));
  if (_stricmp(kind, "Static") != 0) return TRUE;
  const auto icon = reinterpret_cast<HICON>(SendMessageA(part, STM_GETICON, 0, 0));
  if (icon && icon == LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_HAND)))
    error_box.stop_icon = true;
  else if (!TextOf(part).empty())
    error_box.text = TextOf(part);
  return TRUE;
}

// Reads the message box the way a person sees it, then presses its OK.
BOOL CALLBACK ReadErrorBox(HWND window, LPARAM) {
  char kind[32] = {};
  GetClassNameA(window, kind, sizeof(kind));
  if (std::strcmp(kind, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  error_box.seen = true;
  error_box.caption = TextOf(window);
  EnumChildWindows(window, ReadBoxPart, 0);
  PostMessageA(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForErrorBox(HWND, UINT, UINT_PTR, DWORD) {
  if (!error_box.seen) EnumThreadWindows(GetCurrentThreadId(), ReadErrorBox, 0);
}

// What Windows itself does to the format dialog over the cover, one step a tick,
// inside its modal loop: Win+Down asks for a minimise (WM_SYSCOMMAND), Win+M and
// Win+D minimise without asking (ShowWindow, then WM_SIZE), another program hides
// it or moves it off every monitor. Each must leave it in view, the cover up.
int hiding_step = 0;
bool hiding_done = false;

bool TitleBarOnAMonitor(HWND window) {
  RECT title;
  GetWindowRect(window, &title);
  title.bottom = title.top + GetSystemMetrics(SM_CYCAPTION);
  MONITORINFO monitor{sizeof(monitor), {}, {}, 0};
  const HMONITOR on = MonitorFromRect(&title, MONITOR_DEFAULTTONULL);
  return on && GetMonitorInfoA(on, &monitor) && title.left >= monitor.rcMonitor.left &&
         title.top >= monitor.rcMonitor.top && title.right <= monitor.rcMonitor.right &&
         title.bottom <= monitor.rcMonitor.bottom;
}

void CALLBACK HideTheDialog(HWND, UINT, UINT_PTR, DWORD) {
  const HWND dialog = vcl::win32::NativeWindow(*FrmFormat);
  const HWND cover = vcl::win32::NativeWindow(*FrmTrans);
  if (hiding_done) return;
  static const DWORD began = GetTickCount();
  if (GetTickCount() - began > 15000) {
    Check(false, "every way of hiding was met within 15 s (stopped at step " +
                     std::to_string(hiding_step) + ")");
    hiding_done = true;
    vcl::input::Quit();
    return;
  }
  if (!dialog || !cover || !IsWindowVisible(dialog)) return;
  const bool in_view = IsWindowVisible(dialog) && !IsIconic(dialog);
  switch (hiding_step++) {
    case 0:
      SendMessageA(dialog, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      Check(in_view && !IsIconic(dialog), "Win+Down (SC_MINIMIZE) is refused");
      break;
    case 1:
      ShowWindow(dialog, SW_MINIMIZE);
      break;
    case 2:
      Check(in_view, "Win+M and Win+D (minimised without asking): back at once");
      ShowWindow(dialog, SW_HIDE);
      Check(IsWindowVisible(dialog), "another program hiding it: it stays shown");
      SetWindowPos(dialog, nullptr, -3000, -3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      break;
    case 3:
      Check(TitleBarOnAMonitor(dialog), "moved off every monitor: its title bar is back on one");
      break;
    default:
      // The cover may have stepped down meanwhile (a window manager may hide it
      // with its owner); the dialog is what must be in view.
      Check(in_view, "at the end the dialog is in view");
      hiding_done = true;
      vcl::input::Quit();
      break;
  }
}

// Keeps the message loop turning while the test waits for a tick.
void CALLBACK KeepAwake(HWND, UINT, UINT_PTR, DWORD) {}

}  // namespace

int wmain() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);  // each line as it comes, should a step hang
  const auto platform = vcl::win32::Open();
  vcl::TApplication application(*platform);
  StartUp();
  FrmMain->Show();
  const HWND install = vcl::win32::NativeWindow(*FrmMain->Button1);
  const HWND cancel = vcl::win32::NativeWindow(*FrmMain->Button2);

  vcl::win32::SetTimerCall = RefuseTimer;
  const UINT_PTR watcher = SetTimer(nullptr, 0, 100, LookForErrorBox);
  SendMessageA(install, BM_CLICK, 0, 0);  // returns once the error box is dismissed
  KillTimer(nullptr, watcher);
  Check(refused_starts == 1, "Install asked the system for one timer");
  Check(error_box.seen, "an error box came up");
  Check(error_box.caption == "Format",
        "its caption is the application title: " + error_box.caption);
  Check(error_box.text == "Not enough timers available", "its text: " + error_box.text);
  Check(error_box.stop_icon, "it shows the stop icon");
  Check(!FrmMain->TimerStart->Enabled(), "the timer stays disabled");
  Check(IsWindowEnabled(cancel), "Cancel stays enabled, so the window can still be closed");

  vcl::win32::SetTimerCall = ::SetTimer;
  SendMessageA(install, BM_CLICK, 0, 0);
  Check(FrmMain->TimerStart->Enabled(), "Install tries again and the timer runs");
  Check(!IsWindowEnabled(cancel), "then Cancel is disabled");
  const UINT_PTR awake = SetTimer(nullptr, 0, 200, KeepAwake);
  const DWORD start = GetTickCount();
  while (StartTicks < 1 && GetTickCount() - start < 10000) platform->ProcessEvents();
  KillTimer(nullptr, awake);
  Check(StartTicks == 1, "its first tick arrived through the message loop");

  // The countdown runs on into the format dialog over the cover.
  const UINT_PTR hider = SetTimer(nullptr, 0, 300, HideTheDialog);
  while (!hiding_done && GetTickCount() - start < 20000) platform->ProcessEvents();
  KillTimer(nullptr, hider);
  Check(hiding_done, "the format dialog came up over the cover and met every way of hiding");

  // Sizes above 4 GiB need 64 bits; the cluster figures must multiply out to the
  // total the system reports in bytes.
  ULARGE_INTEGER available{}, total{}, free{};
  GetDiskFreeSpaceExA("C:\\", &available, &total, &free);
  const std::int64_t size = platform->SystemVolumeSize();
  Check(size == std::int64_t(total.QuadPart),
        "the volume size is the system's total: " + std::to_string(size) + " bytes");

  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
