// The contract driver of the Win32 backend: real windows under Wine, a person's
// input through the system's input queue (SendInput), real time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>

#include "tests/contract/driver.h"
#include "vcl/control.h"
#include "vcl/form.h"
#include "vcl/win32/native.h"
#include "vcl/win32/system_headers.h"
#include "vcl/win32/win32_platform.h"

namespace contract {

namespace {

using namespace vcl;

constexpr char kSeenProperty[] = "ContractSeen";

// One set of window classes and one application window serve every case.
vcl::Platform& SharedPlatform() {
  static vcl::Platform* platform = win32::Open().release();
  return *platform;
}

std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

void Send(INPUT input) {
  SendInput(1, &input, sizeof(input));
}

void SendKey(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = WORD(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  Send(input);
}

void SendButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  Send(input);
}

class Win32Driver : public Driver {
 public:
  Win32Driver() {
    SharedPlatform();
    start_ = std::chrono::steady_clock::now();
    self_ = this;
    // Error boxes run their own loop: the person reads each one and presses OK.
    error_watch_ = SetTimer(nullptr, 0, 20, WatchErrorBoxes);
  }
  ~Win32Driver() override {
    KillTimer(nullptr, error_watch_);
    for (const auto& [id, action] : pending_) KillTimer(nullptr, id);
    self_ = nullptr;
  }

  vcl::Platform& Platform() override { return SharedPlatform(); }
  std::int64_t Now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }
  std::int64_t Slack() const override { return 250; }

  void After(std::int64_t ms, std::function<void()> action) override {
    const UINT_PTR id = SetTimer(nullptr, 0, UINT(ms), RunPending);
    pending_[id] = std::move(action);
  }

  void Click(TControl& control) override {
    if (!Aim(control)) return;
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
  }
  void DoubleClick(TControl& control) override {
    if (!Aim(control)) return;
    for (int i = 0; i < 2; ++i) {
      SendButton(MOUSEEVENTF_LEFTDOWN);
      SendButton(MOUSEEVENTF_LEFTUP);
    }
  }

  void Key(int key, TShiftState shift) override {
    if (!GetFocus()) {
      ADD_FAILURE() << "no window has the keyboard focus";
      return;
    }
    if (shift.Shift) SendKey(VK_SHIFT, true);
    if (shift.Ctrl) SendKey(VK_CONTROL, true);
    if (shift.Alt) SendKey(VK_MENU, true);
    SendKey(WORD(key), true);
    SendKey(WORD(key), false);
    if (shift.Alt) SendKey(VK_MENU, false);
    if (shift.Ctrl) SendKey(VK_CONTROL, false);
    if (shift.Shift) SendKey(VK_SHIFT, false);
  }

  void CloseBox(TForm& form) override {
    if (const HWND window = win32::NativeWindow(form))
      PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  std::vector<SeenErrorBox> ErrorBoxes() override { return error_boxes_; }

 private:
  // Puts the pointer on the middle of the control, where it is on the screen.
  static bool Aim(TControl& control) {
    POINT at{control.Width() / 2, control.Height() / 2};
    HWND window = win32::NativeWindow(control);
    if (!window && control.Parent()) {
      // Drawn by its parent: the middle of its place there.
      window = win32::NativeWindow(*control.Parent());
      at.x += control.Left();
      at.y += control.Top();
    }
    if (!window) {
      ADD_FAILURE() << "the control has no native window";
      return false;
    }
    if (win32::NativeWindow(control) == window) {
      RECT frame;
      GetWindowRect(window, &frame);
      at = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    } else {
      ClientToScreen(window, &at);
    }
    SetCursorPos(at.x, at.y);
    return true;
  }

  static void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (!self_) return;
    auto it = self_->pending_.find(id);
    if (it == self_->pending_.end()) return;
    const std::function<void()> action = std::move(it->second);
    self_->pending_.erase(it);
    action();
  }

  static void CALLBACK WatchErrorBoxes(HWND, UINT, UINT_PTR, DWORD) {
    if (self_) EnumThreadWindows(GetCurrentThreadId(), ReadErrorBox, 0);
  }

  // Reads a message box the way a person sees it, then presses its OK.
  static BOOL CALLBACK ReadErrorBox(HWND window, LPARAM) {
    char kind[32] = {};
    GetClassNameA(window, kind, sizeof(kind));
    if (std::strcmp(kind, "#32770") != 0 || !IsWindowVisible(window) ||
        GetPropA(window, kSeenProperty))
      return TRUE;
    SetPropA(window, kSeenProperty, window);
    SeenErrorBox box{TextOf(window), "", false};
    EnumChildWindows(window, ReadBoxPart, reinterpret_cast<LPARAM>(&box));
    self_->error_boxes_.push_back(box);
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
  }

  static BOOL CALLBACK ReadBoxPart(HWND part, LPARAM seen) {
    auto& box = *reinterpret_cast<SeenErrorBox*>(seen);
    char kind[32] = {};
    GetClassNameA(part, kind, sizeof(kind));
    if (_stricmp(kind, "Static") != 0) return TRUE;
    const auto icon = reinterpret_cast<HICON>(SendMessageA(part, STM_GETICON, 0, 0));
    if (icon && icon == LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_HAND)))
      box.stop_icon = true;
    else if (!TextOf(part).empty())
      box.text = TextOf(part);
    return TRUE;
  }

  static inline Win32Driver* self_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  UINT_PTR error_watch_ = 0;
  std::map<UINT_PTR, std::function<void()>> pending_;
  std::vector<SeenErrorBox> error_boxes_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<Win32Driver>();
}

}  // namespace contract
