#include "vcl/x11/window_manager.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "vcl/x11/display.h"

namespace vcl::x11 {

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kRemove = 0;
constexpr std::uint32_t kAdd = 1;

std::optional<std::uint32_t> Cardinal(const Display& display, xcb_window_t of, xcb_atom_t name) {
  const std::vector<std::uint32_t> values = display.Cardinals(of, name);
  if (values.empty()) return std::nullopt;
  return values.front();
}

bool HasState(const Display& display, xcb_window_t window, xcb_atom_t state) {
  const std::vector<std::uint32_t> states = display.Cardinals(window, display.Atom()._NET_WM_STATE);
  return std::ranges::find(states, state) != states.end();
}

bool Viewable(const Display& display, xcb_window_t window) {
  const auto reply = display.Ask(xcb_get_window_attributes_reply,
                                 xcb_get_window_attributes(display.Connection(), window));
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool Iconic(const Display& display, xcb_window_t window) {
  const std::optional<std::uint32_t> state = Cardinal(display, window, display.Atom().WM_STATE);
  return (state && *state == kIconicState) ||
         HasState(display, window, display.Atom()._NET_WM_STATE_HIDDEN);
}

// On a desktop other than the one shown (windows on every desktop never are).
bool Elsewhere(const Display& display, xcb_window_t window) {
  const auto desktop = Cardinal(display, window, display.Atom()._NET_WM_DESKTOP);
  const auto current = Cardinal(display, display.Root(), display.Atom()._NET_CURRENT_DESKTOP);
  return desktop && current && *desktop != kAllDesktops && *desktop != *current;
}

}  // namespace

void AskWindowManager(const Display& display, xcb_window_t window, xcb_atom_t message,
                      std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = message;
  std::copy(data.begin(), data.end(), event.data.data32);
  xcb_send_event(display.Connection(), 0, display.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

bool OutOfView(const Display& display, xcb_window_t window) {
  return !Viewable(display, window) || Iconic(display, window) ||
         HasState(display, window, display.Atom()._NET_WM_STATE_SHADED) ||
         Elsewhere(display, window);
}

void BringBack(const Display& display, xcb_window_t window) {
  const Atoms& atom = display.Atom();
  if (Elsewhere(display, window))
    AskWindowManager(display, window, atom._NET_WM_DESKTOP,
                     {*Cardinal(display, display.Root(), atom._NET_CURRENT_DESKTOP), kSourcePager});
  if (HasState(display, window, atom._NET_WM_STATE_SHADED))
    AskWindowManager(display, window, atom._NET_WM_STATE,
                     {kRemove, atom._NET_WM_STATE_SHADED, 0, kSourcePager});
  // Mapping an iconic window asks for it back in every window manager; without one
  // it undoes another client's unmapping.
  if (Iconic(display, window) || !Viewable(display, window))
    xcb_map_window(display.Connection(), window);
  AskWindowManager(display, window, atom._NET_ACTIVE_WINDOW, {kSourcePager, XCB_CURRENT_TIME, 0});
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(display.Connection(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

bool FullScreen(const Display& display, xcb_window_t window) {
  return HasState(display, window, display.Atom()._NET_WM_STATE_FULLSCREEN);
}

bool KeptAbove(const Display& display, xcb_window_t window) {
  const Atoms& atom = display.Atom();
  const std::vector<std::uint32_t> states = display.Cardinals(window, atom._NET_WM_STATE);
  return std::ranges::find(states, atom._NET_WM_STATE_ABOVE) != states.end() &&
         std::ranges::find(states, atom._NET_WM_STATE_BELOW) == states.end();
}

void KeepAbove(const Display& display, xcb_window_t window) {
  const Atoms& atom = display.Atom();
  AskWindowManager(display, window, atom._NET_WM_STATE,
                   {kRemove, atom._NET_WM_STATE_BELOW, 0, kSourcePager});
  AskWindowManager(display, window, atom._NET_WM_STATE,
                   {kAdd, atom._NET_WM_STATE_ABOVE, 0, kSourcePager});
}

xcb_window_t TopOf(const Display& display, xcb_window_t window) {
  for (;;) {
    const auto tree =
        display.Ask(xcb_query_tree_reply, xcb_query_tree(display.Connection(), window));
    if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE) return window;
    window = tree->parent;
  }
}

}  // namespace vcl::x11
