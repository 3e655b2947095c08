#include "vcl/win32/app_window.h"

#include <map>

#include "vcl/application.h"
#include "vcl/input.h"
#include "vcl/timer.h"
#include "vcl/win32/in_view.h"
#include "vcl/win32/native.h"

namespace vcl::win32 {

SetTimerFunction SetTimerCall = ::SetTimer;

namespace {

constexpr char kApplicationClass[] = "JestroApplication";
// Posted: a restore cannot run inside the minimise it answers.
constexpr UINT kRestore = WM_APP + 1;
// Once the entry is back, so are the windows it owns; beyond every timer's number.
constexpr UINT_PTR kReclaimTimer = UINT_PTR(1) << 30;
constexpr UINT kReclaimMs = 200;
HWND application_window = nullptr;
bool taskbar_entry_shown = false;
std::map<UINT_PTR, TTimer*> timers;
UINT_PTR next_timer_id = 1;

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam == kReclaimTimer) {
        KillTimer(window, kReclaimTimer);
        if (HWND dialog = OverCoverWindow()) Reclaim(dialog);
      } else if (auto it = timers.find(wparam); it != timers.end()) {
        input::Tick(*it->second);
      }
      return 0;
    case WM_CLOSE:  // the taskbar entry's Close
      input::TaskbarClose();
      return 0;
    case WM_ACTIVATE:
      // A click on the taskbar entry brings the application's window up.
      if (LOWORD(wparam) != WA_INACTIVE)
        if (TForm* form = Application->ActiveForm())
          if (HWND target = NativeWindow(*form)) SetActiveWindow(target);
      return 0;
    case WM_SIZE:
      // Minimising the taskbar entry hides every window it owns: while the format
      // dialog runs they come straight back.
      if (wparam == SIZE_MINIMIZED && OverCoverWindow()) PostMessageA(window, kRestore, 0, 0);
      return 0;
    case kRestore:
      if (OverCoverWindow()) {
        ShowWindow(window, SW_RESTORE);
        SetTimer(window, kReclaimTimer, kReclaimMs, nullptr);
      }
      return 0;
    case WM_ENDSESSION:
      if (wparam) input::Quit();
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

HWND ApplicationWindow() {
  return application_window;
}

void CreateApplicationWindow(HINSTANCE instance) {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = ApplicationProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(instance, "MAINICON");
  window_class.lpszClassName = kApplicationClass;
  RegisterClassExA(&window_class);
  // Zero-sized: only its taskbar entry is ever seen.
  application_window =
      CreateWindowExA(0, kApplicationClass, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                      nullptr, nullptr, instance, nullptr);
}

void DestroyApplicationWindow() {
  DestroyWindow(application_window);
  application_window = nullptr;
}

void TitleApplicationWindow(const std::string& title) {
  SetWindowTextA(application_window, title.c_str());
}

void ShowTaskbarEntry() {
  if (taskbar_entry_shown) return;
  taskbar_entry_shown = true;
  ShowWindow(application_window, SW_SHOWNA);
}

void StopFlashing(HWND form_window) {
  FLASHWINFO flash{sizeof(flash), form_window, FLASHW_STOP, 0, 0};
  FlashWindowEx(&flash);
}

bool StartTicks(TTimer& timer) {
  const UINT_PTR id = next_timer_id++;
  if (SetTimerCall(application_window, id, timer.Interval(), nullptr) == 0) return false;
  timers[id] = &timer;
  return true;
}

void StopTicks(TTimer& timer) {
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->second != &timer) continue;
    KillTimer(application_window, it->first);
    timers.erase(it);
    return;
  }
}

}  // namespace vcl::win32
