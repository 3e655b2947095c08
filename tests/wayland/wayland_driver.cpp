// The contract driver of the Wayland backend: real windows on a private headless weston,
// a person's input handed to the backend's seat as the compositor's events would bring
// it (the pointer entering the window at a place, the button, the keyboard's focus and
// keys through the keymap), real time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/contract/loop_driver.h"
#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/render/drawn_window.h"
#include "vcl/render/paint.h"
#include "vcl/wayland/form_window.h"
#include "vcl/wayland/wayland_platform.h"

namespace contract {

namespace {

using namespace vcl;
constexpr char kSocket[] = "jestro-contract";

// A compositor of the process's own, gone with it.
void StartPrivateCompositor() {
  char runtime[] = "/tmp/jestro-contract-XXXXXX";
  if (!mkdtemp(runtime)) std::abort();
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  setenv("WAYLAND_DISPLAY", kSocket, 1);
  const pid_t compositor = fork();
  if (compositor == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    execlp("weston", "weston", "--backend=headless-backend.so", "--socket", kSocket, "--width=1024",
           "--height=768", static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string socket = std::string(runtime) + "/" + kSocket;
  for (int tries = 0; tries < 200 && access(socket.c_str(), F_OK) != 0; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

wayland::WaylandPlatform& SharedPlatform() {
  static wayland::WaylandPlatform* platform = [] {
    StartPrivateCompositor();
    std::unique_ptr<Platform> opened = wayland::Open();
    if (!opened) {
      std::fputs("contract_wayland: weston did not answer\n", stderr);
      std::exit(1);
    }
    auto* wayland = static_cast<wayland::WaylandPlatform*>(opened.release());
    // A headless compositor has no keyboard, so no keymap of its own.
    wayland->TheSeat().SetKeymap(nullptr);
    return wayland;
  }();
  return *platform;
}

// The same default keymap the seat took: key codes and modifier bits to send.
class Keymap {
 public:
  Keymap() {
    context_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    keymap_ = xkb_keymap_new_from_names(context_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  }
  ~Keymap() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
  }
  // The kernel's code of the key that types the keysym at its first level, or 0.
  std::uint32_t CodeOf(xkb_keysym_t sym) const {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap_);
         key <= xkb_keymap_max_keycode(keymap_); ++key) {
      const xkb_keysym_t* syms = nullptr;
      if (xkb_keymap_key_get_syms_by_level(keymap_, key, 0, 0, &syms) > 0 && syms[0] == sym)
        return key - 8;
    }
    return 0;
  }
  std::uint32_t Mask(TShiftState shift) const {
    std::uint32_t mask = 0;
    if (shift.Shift) mask |= 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_SHIFT);
    if (shift.Alt) mask |= 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_ALT);
    if (shift.Ctrl) mask |= 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CTRL);
    return mask;
  }

 private:
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
};

class WaylandDriver : public LoopDriver {
 public:
  WaylandDriver() : LoopDriver(SharedPlatform(), SharedPlatform().Loop()) {}

  void Click(TControl& control) override {
    if (!PointAt(control)) return;
    Press();
  }
  void DoubleClick(TControl& control) override {
    if (!PointAt(control)) return;
    Press();
    Press();
  }

  void Key(int key, TShiftState shift) override {
    const std::uint32_t code = keymap_.CodeOf(SymOf(key));
    if (!code) {
      ADD_FAILURE() << "no key types " << key;
      return;
    }
    // The compositor gives the keyboard to the window in front.
    const TForm* active = Application->ActiveForm();
    const wayland::FormWindow* window = active ? SharedPlatform().WindowOf(*active) : nullptr;
    if (!window || !window->Surface()) {
      ADD_FAILURE() << "no window has the keyboard focus";
      return;
    }
    if (Seat().KeyboardSurface() != window->Surface()) Seat().KeyboardEnter(window->Surface());
    Seat().Modifiers(keymap_.Mask(shift), 0, 0, 0);
    Seat().Key(code, true);
    Seat().Key(code, false);
    Seat().Modifiers(0, 0, 0, 0);
  }

  void CloseBox(TForm& form) override {
    if (wayland::FormWindow* window = SharedPlatform().WindowOf(form)) window->CloseRequested();
  }

 private:
  static wayland::Seat& Seat() { return SharedPlatform().TheSeat(); }

  // The pointer to the middle of the control, in its window's surface.
  static bool PointAt(const TControl& control) {
    const TForm* form = control.Form();
    const wayland::FormWindow* window = form ? SharedPlatform().WindowOf(*form) : nullptr;
    const render::DrawnWindow* drawn = form ? render::DrawnWindow::Of(*form) : nullptr;
    if (!window || !drawn || !window->Surface()) {
      ADD_FAILURE() << "the control has no window on the screen";
      return false;
    }
    const TRect place = render::InForm(control);
    const int x = place.Left + place.Width / 2, y = place.Top + place.Height / 2;
    const TRect client = drawn->ClientRect();
    const double scale = drawn->Scale();
    const double at_x = client.Left / scale + x, at_y = client.Top / scale + y;
    if (Seat().PointerSurface() != window->Surface())
      Seat().PointerEnter(window->Surface(), at_x, at_y);
    else
      Seat().PointerMotion(at_x, at_y);
    return true;
  }

  static void Press() {
    Seat().PointerButton(BTN_LEFT, true, 0);
    Seat().PointerButton(BTN_LEFT, false, 0);
  }

  Keymap keymap_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<WaylandDriver>();
}

}  // namespace contract
