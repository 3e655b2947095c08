/*
 * Reads from the X server what the window manager has done to a window, and sends the requests
 * that undo it. Each public function starts with Native, which yields the connection, the window
 * and its root, or nothing when Qt does not run on xcb or the window has no native counterpart
 * yet. The questions are synchronous round trips that read properties afresh, with no state kept
 * between calls. The requests are buffered by xcb and go out with the flush at the end.
 */
#include "vcl/qt/window_manager_x11.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace vcl::qt {

namespace {

constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr uint32_t kIconicState = 3;
// Requests from a pager or taskbar: window managers obey them without the checks
// they make against applications stealing the focus.
constexpr uint32_t kSourcePager = 2;
constexpr uint32_t kRemove = 0;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Take(T* reply) {
  // xcb allocates replies with malloc, so they are released with free and not with delete.
  return Reply<T>(reply, &std::free);
}

struct X11Window {
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = 0;
  xcb_window_t root = 0;

  xcb_atom_t Atom(const char* name) const {
    const auto reply = Take(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  std::vector<uint32_t> Property(xcb_window_t of, const char* name) const {
    // Reads up to 64 units of 32 bits from the start of the property, whatever its type.
    const auto reply = Take(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, of, Atom(name), XCB_ATOM_ANY, 0, 64), nullptr));
    // A missing property comes back with format 0, so it yields an empty list just as a failed
    // request does.
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and each value takes four: 12 bytes give three values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
  }

  std::optional<uint32_t> Cardinal(xcb_window_t of, const char* name) const {
    const std::vector<uint32_t> values = Property(of, name);
    if (values.empty()) return std::nullopt;
    return values.front();
  }

  bool HasState(const char* state) const {
    const std::vector<uint32_t> states = Property(window, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), Atom(state)) != states.end();
  }

  bool Viewable() const {
    const auto reply = Take(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  bool Iconic() const {
    const std::optional<uint32_t> state = Cardinal(window, "WM_STATE");
    // Either sign is enough, since window managers differ in which one they set.
    return (state && *state == kIconicState) || HasState("_NET_WM_STATE_HIDDEN");
  }

  // On a desktop other than the one shown (windows on every desktop never are).
  bool Elsewhere() const {
    const std::optional<uint32_t> desktop = Cardinal(window, "_NET_WM_DESKTOP");
    const std::optional<uint32_t> current = Cardinal(root, "_NET_CURRENT_DESKTOP");
    // When either property is missing nothing can be compared, and the window counts as being on
    // the shown desktop.
    return desktop && current && *desktop != kAllDesktops && *desktop != *current;
  }

  // What a pager sends: the root passes it on to the window manager.
  void Ask(const char* message, std::initializer_list<uint32_t> data) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(message);
    std::copy(data.begin(), data.end(), event.data.data32);
    // The window manager has selected substructure redirection on the root, so this mask is what
    // makes the event reach it.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  }
};

std::optional<X11Window> Native(const QWindow& window) {
  // The handle is checked before winId is called below, because winId would create the native
  // window as a side effect.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle()) return {};
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return {};
  X11Window native{x11->connection(), static_cast<xcb_window_t>(window.winId())};
  // The tree is asked only for the root, which is where the current desktop is published and
  // messages are sent.
  const auto tree = Take(xcb_query_tree_reply(
      native.connection, xcb_query_tree(native.connection, native.window), nullptr));
  if (!tree) return {};
  native.root = tree->root;
  return native;
}

}  // namespace

bool OutOfView(const QWindow& window) {
  const std::optional<X11Window> native = Native(window);
  if (!native) return false;
  return !native->Viewable() || native->Iconic() || native->HasState("_NET_WM_STATE_SHADED") ||
         native->Elsewhere();
}

void BringBack(QWindow& window) {
  const std::optional<X11Window> native = Native(window);
  if (!native) return;
  // The desktop comes first, then the rolled-up state, then mapping, so that the activation at the
  // end meets a window that can be shown.
  if (native->Elsewhere())
    native->Ask("_NET_WM_DESKTOP",
                {*native->Cardinal(native->root, "_NET_CURRENT_DESKTOP"), kSourcePager});
  if (native->HasState("_NET_WM_STATE_SHADED"))
    native->Ask("_NET_WM_STATE", {kRemove, native->Atom("_NET_WM_STATE_SHADED"), 0, kSourcePager});
  // Mapping an iconic window asks for it back in every window manager; without one
  // it undoes another client's unmapping.
  if (native->Iconic() || !native->Viewable()) xcb_map_window(native->connection, native->window);
  // The fields are the source, the time of the request and the requester's own active window, of
  // which there is none.
  native->Ask("_NET_ACTIVE_WINDOW", {kSourcePager, XCB_CURRENT_TIME, 0});
  xcb_flush(native->connection);
  // Without a window manager nobody else gives it the focus.
  window.requestActivate();
}

void ForgetHiddenStates(const QWindow& window) {
  const std::optional<X11Window> native = Native(window);
  if (!native) return;
  // Without this property the window manager is free to choose the desktop when the window is
  // mapped.
  xcb_delete_property(native->connection, native->window, native->Atom("_NET_WM_DESKTOP"));
  std::vector<uint32_t> states = native->Property(native->window, "_NET_WM_STATE");
  const xcb_atom_t gone[] = {native->Atom("_NET_WM_STATE_SHADED"),
                             native->Atom("_NET_WM_STATE_HIDDEN")};
  // Other states, such as maximized, stay in the list and are written back unchanged.
  std::erase_if(states,
                [&](uint32_t atom) { return std::ranges::find(gone, atom) != std::end(gone); });
  xcb_change_property(native->connection, XCB_PROP_MODE_REPLACE, native->window,
                      native->Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                      states.data());
  xcb_flush(native->connection);
}

}  // namespace vcl::qt
