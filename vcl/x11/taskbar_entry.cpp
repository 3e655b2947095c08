#include "vcl/x11/taskbar_entry.h"

#include <unistd.h>

#include <vector>

#include "vcl/graphics.h"
#include "vcl/input.h"
#include "vcl/x11/display.h"

namespace vcl::x11 {

namespace {
constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kStateHint = 2;
constexpr std::uint32_t kInputHint = 1;
constexpr std::uint32_t kWindowGroupHint = 64;

void Replace(const Display& display, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
             std::uint8_t format, const void* data, std::size_t count) {
  xcb_change_property(display.Connection(), XCB_PROP_MODE_REPLACE, window, property, type, format,
                      std::uint32_t(count), data);
}
}  // namespace

TaskbarEntry::TaskbarEntry(const Display& display, std::function<void()> activate_front)
    : display_(display), activate_front_(std::move(activate_front)) {
  xcb_connection_t* connection = display.Connection();
  window_ = xcb_generate_id(connection);
  const std::uint32_t values[] = {0, 0, XCB_EVENT_MASK_STRUCTURE_NOTIFY, display.Colormap()};
  xcb_create_window(connection, 24, window_, display.Root(), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, display.Visual(),
                    XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
                    values);
  const Atoms& atom = display.Atom();
  Replace(display, window_, atom.WM_CLIENT_LEADER, XCB_ATOM_WINDOW, 32, &window_, 1);
  // It takes the focus as a window the user works in would: a window manager (kwin) keeps
  // one that takes none from the taskbar and shows it instead of iconifying it.
  const std::uint32_t hints[9] = {
      kInputHint | kStateHint | kWindowGroupHint, 1, kIconicState, 0, 0, 0, 0, 0, window_};
  Replace(display, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints, 9);
  const xcb_atom_t protocols[] = {atom.WM_DELETE_WINDOW};
  Replace(display, window_, atom.WM_PROTOCOLS, XCB_ATOM_ATOM, 32, protocols, 1);
  static constexpr char kClass[] = "jestro\0Format";
  Replace(display, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, kClass, sizeof kClass);
  const std::uint32_t pid = std::uint32_t(getpid());
  Replace(display, window_, atom._NET_WM_PID, XCB_ATOM_CARDINAL, 32, &pid, 1);
  // Only a taskbar ever shows it: not a pager, nor a window switcher.
  const xcb_atom_t states[] = {atom._NET_WM_STATE_SKIP_PAGER};
  Replace(display, window_, atom._NET_WM_STATE, XCB_ATOM_ATOM, 32, states, 1);
}

TaskbarEntry::~TaskbarEntry() {
  xcb_destroy_window(display_.Connection(), window_);
}

void TaskbarEntry::SetTitle(const std::string& title) {
  Replace(display_, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.data(), title.size());
  Replace(display_, window_, display_.Atom()._NET_WM_NAME, display_.Atom().UTF8_STRING, 8,
          title.data(), title.size());
}

void TaskbarEntry::SetIcon(const TPicture& icon) {
  if (icon.Empty()) return;
  std::vector<std::uint32_t> data{std::uint32_t(icon.Width()), std::uint32_t(icon.Height())};
  data.insert(data.end(), icon.Pixels().begin(), icon.Pixels().end());
  Replace(display_, window_, display_.Atom()._NET_WM_ICON, XCB_ATOM_CARDINAL, 32, data.data(),
          data.size());
}

void TaskbarEntry::Show() {
  if (shown_ || !display_.WindowManaged()) return;
  shown_ = true;
  xcb_map_window(display_.Connection(), window_);
}

// The ICCCM request to iconify a client's window.
void TaskbarEntry::Iconify() {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window_;
  event.type = display_.Atom().WM_CHANGE_STATE;
  event.data.data32[0] = kIconicState;
  xcb_send_event(display_.Connection(), 0, display_.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

void TaskbarEntry::Handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7f) {
    case XCB_MAP_NOTIFY:
      // The user activated the entry and the window manager restored it: it goes back
      // to the taskbar, and the form in front comes forward instead.
      Iconify();
      activate_front_();
      break;
    case XCB_CLIENT_MESSAGE: {
      const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
      if (message.type == display_.Atom().WM_PROTOCOLS &&
          message.data.data32[0] == display_.Atom().WM_DELETE_WINDOW)
        input::TaskbarClose();
      break;
    }
    default:
      break;
  }
}

}  // namespace vcl::x11
