// The contract driver of the X11 backend: real windows in a private X server, a
// person's input through XTest, real time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/contract/loop_driver.h"
#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/render/drawn_window.h"
#include "vcl/render/paint.h"
#include "vcl/x11/form_window.h"
#include "vcl/x11/x11_platform.h"

namespace contract {

namespace {

using namespace vcl;

// An X server of the process's own, gone with it.
void StartPrivateServer() {
  // The server writes its display number into this pipe and the parent blocks reading it, so the
  // function returns only once a display has been reported.
  int report[2];
  if (pipe(report) != 0) std::abort();
  const pid_t server = fork();
  if (server == 0) {
    // The kernel kills the child when the thread that forked it ends; the setting survives the
    // exec, so it covers the server itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(report[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    const std::string fd = std::to_string(report[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-noreset",
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    // Reached only if the exec fails. Leaving closes the child's write end, which the parent reads
    // as end of file.
    _exit(127);
  }
  // The parent must drop its own copy of the write end, or the read loop would never see end of
  // file when the server dies without reporting.
  close(report[1]);
  std::string number;
  char c = 0;
  while (read(report[0], &c, 1) == 1 && c != '\n') number += c;
  close(report[0]);
  if (number.empty()) {
    std::fputs("contract_x11: Xvfb reported no display\n", stderr);
    std::exit(1);
  }
  // A report of 99 gives :99. SharedPlatform() runs this before Connect(), so the variable is set
  // by the time it connects.
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

// One server and one connection serve every case of the process.
x11::X11Platform& SharedPlatform() {
  // Built on the first call and never deleted, so it stays valid while other statics are
  // destroyed.
  static x11::X11Platform* platform = [] {
    StartPrivateServer();
    return new x11::X11Platform(x11::Connect());
  }();
  return *platform;
}

class X11Driver : public LoopDriver {
 public:
  X11Driver() : LoopDriver(SharedPlatform(), SharedPlatform().Loop()) {}

  void Click(TControl& control) override {
    // PointAt() only queues the motion; the flush in Button() sends it, ahead of the press.
    if (!PointAt(control)) return;
    Button(true);
    Button(false);
  }
  void DoubleClick(TControl& control) override {
    if (!PointAt(control)) return;
    for (int press = 0; press < 2; ++press) {
      Button(true);
      Button(false);
    }
  }

  void Key(int key, TShiftState shift) override {
    // Looked up before any modifier goes down, so a key with no code leaves nothing pressed.
    const xcb_keycode_t code = CodeOf(SymOf(key));
    if (!code) {
      ADD_FAILURE() << "no key types " << key;
      return;
    }
    if (shift.Shift) Fake(XCB_KEY_PRESS, CodeOf(XKB_KEY_Shift_L));
    if (shift.Alt) Fake(XCB_KEY_PRESS, CodeOf(XKB_KEY_Alt_L));
    if (shift.Ctrl) Fake(XCB_KEY_PRESS, CodeOf(XKB_KEY_Control_L));
    Fake(XCB_KEY_PRESS, code);
    Fake(XCB_KEY_RELEASE, code);
    // Modifiers come up after the key, in reverse order, so both its press and its release carry
    // them and none stays held for the next case.
    if (shift.Ctrl) Fake(XCB_KEY_RELEASE, CodeOf(XKB_KEY_Control_L));
    if (shift.Alt) Fake(XCB_KEY_RELEASE, CodeOf(XKB_KEY_Alt_L));
    if (shift.Shift) Fake(XCB_KEY_RELEASE, CodeOf(XKB_KEY_Shift_L));
    X().Flush();
  }

  void CloseBox(TForm& form) override {
    const x11::FormWindow* window = SharedPlatform().WindowOf(form);
    if (!window) return;
    // What a window manager sends for its close box.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window->Window();
    event.type = X().Atom().WM_PROTOCOLS;
    event.data.data32[0] = X().Atom().WM_DELETE_WINDOW;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected.
    xcb_send_event(X().Connection(), 0, window->Window(), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    X().Flush();
  }

 private:
  static x11::Display& X() { return SharedPlatform().X(); }

  // The pointer to the middle of the control, where it is on the screen.
  static bool PointAt(const TControl& control) {
    const TForm* form = control.Form();
    const x11::FormWindow* window = form ? SharedPlatform().WindowOf(*form) : nullptr;
    const render::DrawnWindow* drawn = form ? render::DrawnWindow::Of(*form) : nullptr;
    if (!window || !drawn || !window->Shown()) {
      ADD_FAILURE() << "the control has no window on the screen";
      return false;
    }
    const TRect place = render::InForm(control);
    const int x = place.Left + place.Width / 2, y = place.Top + place.Height / 2;
    const TRect client = drawn->ClientRect();
    const auto at =
        X().Ask(xcb_translate_coordinates_reply,
                xcb_translate_coordinates(X().Connection(), window->Window(), X().Root(), 0, 0));
    if (!at) return false;
    // Only the position within the form is scaled; the window's origin and the client offset are
    // added as they are. With an origin of 100, a client offset of 4, a control at 10 of width 75
    // and a scale of 2, x is 10 + 37 = 47 and the pointer goes to 100 + 4 + 94 = 198.
    xcb_test_fake_input(X().Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, X().Root(),
                        std::int16_t(at->dst_x + client.Left + x * drawn->Scale()),
                        std::int16_t(at->dst_y + client.Top + y * drawn->Scale()), 0);
    return true;
  }

  static void Button(bool press) {
    xcb_test_fake_input(X().Connection(), press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    X().Flush();
  }

  static void Fake(std::uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(X().Connection(), type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }

  // The key that types the keysym at its first level.
  static xcb_keycode_t CodeOf(xkb_keysym_t sym) {
    const xcb_setup_t* setup = xcb_get_setup(X().Connection());
    // Both ends of the range count: 8 to 255 is 248 keycodes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto map = X().Ask(
        xcb_get_keyboard_mapping_reply,
        xcb_get_keyboard_mapping(X().Connection(), setup->min_keycode, std::uint8_t(count)));
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    // The reply holds keysyms_per_keycode entries for each keycode, so stepping by that amount
    // reads only the first level. With 7 entries and a lowest keycode of 8, key 30 reads entry 210
    // and gives keycode 38.
    for (int key = 0; key < count; ++key)
      if (syms[key * map->keysyms_per_keycode] == sym)
        return xcb_keycode_t(setup->min_keycode + key);
    return 0;
  }
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<X11Driver>();
}

}  // namespace contract
