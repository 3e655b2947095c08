#pragma once
// The X connection and what the program asks of it at start: the screen the display
// names, a true-colour visual, the atoms, the keyboard and the desktop record. Every
// wait for a reply has a deadline; a lost connection ends the program with one line.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/posix/desktop.h"
#include "vcl/posix/quit_signals.h"
#include "vcl/posix/refusal.h"
#include "vcl/types.h"

namespace vcl::x11 {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

// The atoms the backend uses, interned at once at start.
struct Atoms {
  xcb_atom_t WM_PROTOCOLS = XCB_ATOM_NONE;
  xcb_atom_t WM_DELETE_WINDOW = XCB_ATOM_NONE;
  xcb_atom_t WM_STATE = XCB_ATOM_NONE;
  xcb_atom_t WM_CHANGE_STATE = XCB_ATOM_NONE;
  xcb_atom_t UTF8_STRING = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_NAME = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_ICON = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_PID = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_PING = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE_ABOVE = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE_BELOW = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE_FULLSCREEN = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE_MODAL = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE_SKIP_TASKBAR = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE_SKIP_PAGER = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE_HIDDEN = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_STATE_SHADED = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_WINDOW_TYPE = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_WINDOW_TYPE_NORMAL = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_WINDOW_TYPE_DIALOG = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_DESKTOP = XCB_ATOM_NONE;
  xcb_atom_t _NET_CURRENT_DESKTOP = XCB_ATOM_NONE;
  xcb_atom_t _NET_ACTIVE_WINDOW = XCB_ATOM_NONE;
  xcb_atom_t _NET_FRAME_EXTENTS = XCB_ATOM_NONE;
  xcb_atom_t _NET_REQUEST_FRAME_EXTENTS = XCB_ATOM_NONE;
  xcb_atom_t _NET_WM_USER_TIME = XCB_ATOM_NONE;
  xcb_atom_t _MOTIF_WM_HINTS = XCB_ATOM_NONE;
  xcb_atom_t _NET_SUPPORTING_WM_CHECK = XCB_ATOM_NONE;
  xcb_atom_t WM_CLIENT_LEADER = XCB_ATOM_NONE;
  xcb_atom_t XWAYLAND = XCB_ATOM_NONE;
  xcb_atom_t CLIPBOARD = XCB_ATOM_NONE;
  xcb_atom_t TARGETS = XCB_ATOM_NONE;
  xcb_atom_t TEXT = XCB_ATOM_NONE;
};

// An answered connection to the display the environment names, and its screen number.
struct OpenedDisplay {
  xcb_connection_t* connection = nullptr;
  int screen = 0;
};
// Within the deadline of every display wait, or the program ends with one line.
OpenedDisplay Connect();
// Null when the display is not named, refuses or has not answered within the limit.
OpenedDisplay ConnectWithin(std::chrono::milliseconds limit);

class Display {
 public:
  // Takes the connection; ends the program with one line on a screen it cannot use.
  explicit Display(OpenedDisplay connected);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  xcb_connection_t* Connection() const { return connection_; }
  const xcb_screen_t& Screen() const { return *screen_; }
  int ScreenNumber() const { return screen_number_; }
  xcb_window_t Root() const { return screen_->root; }
  // Depth 24, true colour, 8 bits a channel: the renderer's pixels as they are.
  xcb_visualid_t Visual() const { return visual_; }
  xcb_colormap_t Colormap() const { return colormap_; }
  const Atoms& Atom() const { return atoms_; }
  const posix::Desktop& Desktop() const { return desktop_; }
  int Fd() const { return xcb_get_file_descriptor(connection_); }

  // The reply to a request, within the deadline; null on an error reply.
  template <typename Reply, typename Cookie>
  Owned<Reply> Ask(Reply* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                   Cookie cookie) const {
    const posix::DisplayWait wait;
    xcb_generic_error_t* error = nullptr;
    Owned<Reply> answer{reply(connection_, cookie, &error)};
    std::free(error);
    CheckAlive();
    return answer;
  }
  // The largest request the server takes, within the deadline.
  std::size_t MaximumRequestBytes() const;
  // Flushes within the deadline.
  void Flush() const;
  // Ends the program with one line when the connection has broken.
  void CheckAlive() const;

  xcb_atom_t Intern(const std::string& name) const;
  // A 32-bit property's values, or none.
  std::vector<std::uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property) const;
  // Whether a compositing manager draws the X screen of that number now.
  bool Composited(int number) const;
  // Whether a window manager manages the root (it redirects its children's requests).
  bool WindowManaged() const;
  // The active monitors, the primary first; none without RandR 1.5 or with every output
  // off.
  const std::vector<TRect>& Monitors() const;
  // Answers asked again within one turn of the loop stand until it reads an event or
  // wakes: nothing can have told the program of a change before that.
  void Forget() const;

 private:
  // Everything the start asks, sent at once so that it costs a few round trips.
  void AskAtStart();
  void FindVisual();
  void InternAtoms(xcb_intern_atom_cookie_t* cookies);
  void DecideDesktop(const std::vector<xcb_intern_atom_cookie_t>& managers,
                     xcb_query_extension_cookie_t xwayland, xcb_get_property_cookie_t resources);
  bool XwaylandOutputs() const;
  int ScaleOf(xcb_get_property_cookie_t resources) const;

  xcb_connection_t* connection_ = nullptr;
  const xcb_screen_t* screen_ = nullptr;
  int screen_number_ = 0;
  xcb_visualid_t visual_ = XCB_NONE;
  xcb_colormap_t colormap_ = XCB_NONE;
  Atoms atoms_;
  posix::Desktop desktop_;
  bool randr_monitors_ = false;
  mutable std::optional<std::vector<TRect>> monitors_;
  mutable std::optional<bool> window_managed_;
};

// Ends the program: one line on stderr, exit code 1, no destructors (they would talk to
// a display that cannot answer).
using posix::Refuse;

}  // namespace vcl::x11
