/*
 * Opens the X connection, settles once which screen, visual and atoms the program works with, and
 * answers later questions about the server. A connection comes from one of two openers, one that
 * ends the program on failure and one that returns null, and the Display takes it over until its
 * destructor. The start sends its requests in batches and reads the replies afterwards, so the
 * waits overlap instead of adding up. Later questions go through Ask, which checks the connection
 * after each reply; the monitors and the window manager's presence are cached until Forget.
 */
#include "vcl/x11/display.h"

#include <fcntl.h>
#include <unistd.h>
#include <xcb/bigreq.h>
#include <xcb/randr.h>

#include <csignal>
#include <cstring>
#include <future>
#include <initializer_list>
#include <string_view>
#include <thread>
#include <utility>

namespace vcl::x11 {

namespace {

// A descriptor among 0, 1 and 2 left closed by the caller would be reused by the next
// open: the display's connection would become "stderr". A write to a stream nobody
// reads fails instead of ending the program.
void GuardStandardStreams() {
  // The ascending order matters: open returns the lowest free descriptor. With 1 closed, 0 is
  // known to be open by the time 1 is tested, so /dev/null lands on 1 itself.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  std::signal(SIGPIPE, SIG_IGN);
}

// Ties each name sent to the server to the field that takes its atom. Cookies are sent and read
// back by position in this table. A field added to Atoms without a row here stays XCB_ATOM_NONE.
constexpr std::pair<const char*, xcb_atom_t Atoms::*> kAtoms[] = {
    {"WM_PROTOCOLS", &Atoms::WM_PROTOCOLS},
    {"WM_DELETE_WINDOW", &Atoms::WM_DELETE_WINDOW},
    {"WM_STATE", &Atoms::WM_STATE},
    {"WM_CHANGE_STATE", &Atoms::WM_CHANGE_STATE},
    {"UTF8_STRING", &Atoms::UTF8_STRING},
    {"_NET_WM_NAME", &Atoms::_NET_WM_NAME},
    {"_NET_WM_ICON", &Atoms::_NET_WM_ICON},
    {"_NET_WM_PID", &Atoms::_NET_WM_PID},
    {"_NET_WM_PING", &Atoms::_NET_WM_PING},
    {"_NET_WM_STATE", &Atoms::_NET_WM_STATE},
    {"_NET_WM_STATE_ABOVE", &Atoms::_NET_WM_STATE_ABOVE},
    {"_NET_WM_STATE_BELOW", &Atoms::_NET_WM_STATE_BELOW},
    {"_NET_WM_STATE_FULLSCREEN", &Atoms::_NET_WM_STATE_FULLSCREEN},
    {"_NET_WM_STATE_MODAL", &Atoms::_NET_WM_STATE_MODAL},
    {"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::_NET_WM_STATE_SKIP_TASKBAR},
    {"_NET_WM_STATE_SKIP_PAGER", &Atoms::_NET_WM_STATE_SKIP_PAGER},
    {"_NET_WM_STATE_HIDDEN", &Atoms::_NET_WM_STATE_HIDDEN},
    {"_NET_WM_STATE_SHADED", &Atoms::_NET_WM_STATE_SHADED},
    {"_NET_WM_WINDOW_TYPE", &Atoms::_NET_WM_WINDOW_TYPE},
    {"_NET_WM_WINDOW_TYPE_NORMAL", &Atoms::_NET_WM_WINDOW_TYPE_NORMAL},
    {"_NET_WM_WINDOW_TYPE_DIALOG", &Atoms::_NET_WM_WINDOW_TYPE_DIALOG},
    {"_NET_WM_DESKTOP", &Atoms::_NET_WM_DESKTOP},
    {"_NET_CURRENT_DESKTOP", &Atoms::_NET_CURRENT_DESKTOP},
    {"_NET_ACTIVE_WINDOW", &Atoms::_NET_ACTIVE_WINDOW},
    {"_NET_FRAME_EXTENTS", &Atoms::_NET_FRAME_EXTENTS},
    {"_NET_REQUEST_FRAME_EXTENTS", &Atoms::_NET_REQUEST_FRAME_EXTENTS},
    {"_NET_WM_USER_TIME", &Atoms::_NET_WM_USER_TIME},
    {"_MOTIF_WM_HINTS", &Atoms::_MOTIF_WM_HINTS},
    {"_NET_SUPPORTING_WM_CHECK", &Atoms::_NET_SUPPORTING_WM_CHECK},
    {"WM_CLIENT_LEADER", &Atoms::WM_CLIENT_LEADER},
    {"XWAYLAND", &Atoms::XWAYLAND},
    {"CLIPBOARD", &Atoms::CLIPBOARD},
    {"TARGETS", &Atoms::TARGETS},
    {"TEXT", &Atoms::TEXT},
};

}  // namespace

OpenedDisplay Connect() {
  GuardStandardStreams();
  // xcb reads DISPLAY and the authority file (XAUTHORITY or the home's .Xauthority).
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  // Parsed only to turn down a missing or malformed DISPLAY before connecting; xcb_connect reads
  // the name again and gives the screen number itself.
  if (!xcb_parse_display(nullptr, &host, &display, &screen))
    Refuse("jestro: cannot open the display");
  std::free(host);
  OpenedDisplay connected;
  {
    const posix::DisplayWait wait;
    connected.connection = xcb_connect(nullptr, &connected.screen);
  }
  // xcb_connect does not return null on failure but a connection in an error state, so the error
  // is what must be tested.
  if (xcb_connection_has_error(connected.connection) != 0)
    Refuse("jestro: cannot open the display");
  return connected;
}

// For a caller that can go on without a display: each failure gives a null connection instead of
// ending the program.
OpenedDisplay ConnectWithin(std::chrono::milliseconds limit) {
  GuardStandardStreams();
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  if (!xcb_parse_display(nullptr, &host, &display, &screen)) return {};
  std::free(host);
  // A server that takes the connection and never answers holds xcb_connect for ever: the
  // thread is left to it, and the program goes on without the display.
  auto answer = std::make_shared<std::promise<OpenedDisplay>>();
  std::future<OpenedDisplay> answered = answer->get_future();
  std::thread([answer] {
    OpenedDisplay connected;
    connected.connection = xcb_connect(nullptr, &connected.screen);
    answer->set_value(connected);
  }).detach();
  if (answered.wait_for(limit) != std::future_status::ready) return {};
  OpenedDisplay connected = answered.get();
  if (xcb_connection_has_error(connected.connection) != 0) {
    // Even a failed connection is an object of xcb's to release, and here the program lives on
    // after it.
    xcb_disconnect(connected.connection);
    return {};
  }
  return connected;
}

Display::Display(OpenedDisplay connected)
    : connection_(connected.connection), screen_number_(connected.screen) {
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // At the start of the walk rem is the number of screens: with two, 0 and 1 pass and 2 is
  // refused.
  if (screen_number_ < 0 || screen_number_ >= roots.rem)
    Refuse("jestro: the display has no such screen");
  for (int number = 0; number < screen_number_; ++number) xcb_screen_next(&roots);
  // Points into the setup data that belongs to the connection, so it is valid only until the
  // disconnect. FindVisual and AskAtStart both read it and must come after this.
  screen_ = roots.data;
  FindVisual();
  AskAtStart();
}

Display::~Display() {
  xcb_disconnect(connection_);
}

// Takes the first visual of depth 24 whose masks put red, green and blue in the bytes of 0xRRGGBB,
// then finds a colormap to go with it.
void Display::FindVisual() {
  for (auto depths = xcb_screen_allowed_depths_iterator(screen_); depths.rem;
       xcb_depth_next(&depths)) {
    if (depths.data->depth != 24) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t& visual = *visuals.data;
      if (visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.red_mask == 0xff0000 &&
          visual.green_mask == 0x00ff00 && visual.blue_mask == 0x0000ff) {
        visual_ = visual.visual_id;
        break;
      }
    }
    // The break above leaves only the inner loop; this one keeps a later depth from replacing the
    // visual found.
    if (visual_ != XCB_NONE) break;
  }
  if (visual_ == XCB_NONE) Refuse("jestro: the display shows no true colour");
  // The default colormap belongs to the root's visual. For another visual a window needs a
  // colormap made for it, or the server refuses to create the window with a match error.
  if (visual_ == screen_->root_visual) {
    colormap_ = screen_->default_colormap;
    return;
  }
  colormap_ = xcb_generate_id(connection_);
  xcb_create_colormap(connection_, XCB_COLORMAP_ALLOC_NONE, colormap_, screen_->root, visual_);
}

void Display::AskAtStart() {
  // The extensions come back with the atoms.
  xcb_prefetch_extension_data(connection_, &xcb_randr_id);
  xcb_prefetch_extension_data(connection_, &xcb_big_requests_id);
  // The cookies follow the order of kAtoms, which InternAtoms relies on.
  std::vector<xcb_intern_atom_cookie_t> atoms;
  for (const auto& [name, field] : kAtoms)
    atoms.push_back(xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name));
  std::vector<xcb_intern_atom_cookie_t> managers;
  const int screens = xcb_setup_roots_length(xcb_get_setup(connection_));
  for (int number = 0; number < screens; ++number) {
    // A compositing manager owns one selection for each screen, named by its number: _NET_WM_CM_S0
    // for the first. The owners can be asked for only once these atoms are known, in
    // DecideDesktop.
    const std::string name = "_NET_WM_CM_S" + std::to_string(number);
    managers.push_back(xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.data()));
  }
  static constexpr std::string_view kXwayland = "XWAYLAND";
  const xcb_query_extension_cookie_t xwayland =
      xcb_query_extension(connection_, uint16_t(kXwayland.size()), kXwayland.data());
  // Xft.dpi among the resources of the first screen's root, as desktops set it.
  const xcb_screen_t& first = *xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  // The length counts 32-bit units: 1 << 16 of them is 262144 bytes, and resources beyond that are
  // not read.
  const xcb_get_property_cookie_t resources = xcb_get_property(
      connection_, 0, first.root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
  // The first wait for replies. The requests above are all queued by now, so their answers travel
  // together.
  InternAtoms(atoms.data());
  {
    // Asks for big requests, now that the extension's answer is in: no wait.
    const posix::DisplayWait wait;
    xcb_prefetch_maximum_request_length(connection_);
  }
  DecideDesktop(managers, xwayland, resources);
}

// Needs one cookie for each row of kAtoms, in the same order. An error reply leaves that atom
// XCB_ATOM_NONE.
void Display::InternAtoms(xcb_intern_atom_cookie_t* cookies) {
  for (std::size_t i = 0; i < std::size(kAtoms); ++i) {
    const auto reply = Ask(xcb_intern_atom_reply, cookies[i]);
    atoms_.*kAtoms[i].second = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
}

// Reads the remaining start replies and sends the questions that depend on them, each group sent
// before its first answer is awaited.
void Display::DecideDesktop(const std::vector<xcb_intern_atom_cookie_t>& managers,
                            xcb_query_extension_cookie_t xwayland,
                            xcb_get_property_cookie_t resources) {
  desktop_.protocol = posix::Protocol::X11;
  desktop_.wayland_session = posix::InWaylandSession();
  std::vector<std::optional<xcb_get_selection_owner_cookie_t>> owners;
  for (const xcb_intern_atom_cookie_t cookie : managers) {
    const auto manager = Ask(xcb_intern_atom_reply, cookie);
    // A screen without an atom still takes a place, so that the position in the list stays the
    // screen number: no atom for screen 0 and an owned selection on screen 1 give composited
    // {false, true}.
    owners.push_back(manager && manager->atom != XCB_ATOM_NONE
                         ? std::optional(xcb_get_selection_owner(connection_, manager->atom))
                         : std::nullopt);
  }
  const xcb_query_extension_reply_t* randr = nullptr;
  {
    const posix::DisplayWait wait;
    randr = xcb_get_extension_data(connection_, &xcb_randr_id);
  }
  std::optional<xcb_randr_query_version_cookie_t> version;
  // Sent before the wait for the Xwayland answer, so both share a round trip. Without RandR no
  // such request may go out: xcb would shut the connection down over an extension the server
  // lacks.
  if (randr && randr->present) version = xcb_randr_query_version(connection_, 1, 5);
  const auto extension = Ask(xcb_query_extension_reply, xwayland);
  // The outputs cost further round trips and are asked for only when the extension has not already
  // settled the matter.
  desktop_.x_server_of_wayland =
      (extension && extension->present) || (randr && randr->present && XwaylandOutputs());
  for (const auto& owner : owners) {
    const auto answer = owner ? Ask(xcb_get_selection_owner_reply, *owner) : nullptr;
    desktop_.composited.push_back(answer && answer->owner != XCB_NONE);
  }
  if (version) {
    const auto answer = Ask(xcb_randr_query_version_reply, *version);
    // GetMonitors came with RandR 1.5: 1.4 fails here, 1.5 and 2.0 pass.
    randr_monitors_ = answer && (answer->major_version > 1 || answer->minor_version >= 5);
  }
  desktop_.scale = ScaleOf(resources);
}

// Xwayland before the extension that names it calls its outputs XWAYLAND0, XWAYLAND1...
bool Display::XwaylandOutputs() const {
  const auto resources = Ask(xcb_randr_get_screen_resources_current_reply,
                             xcb_randr_get_screen_resources_current(connection_, screen_->root));
  if (!resources) return false;
  const xcb_randr_output_t* outputs =
      xcb_randr_get_screen_resources_current_outputs(resources.get());
  const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
  std::vector<xcb_randr_get_output_info_cookie_t> asked;
  // All outputs are asked about before any reply is read: one round trip however many there are.
  for (int i = 0; i < count; ++i)
    asked.push_back(xcb_randr_get_output_info(connection_, outputs[i], XCB_CURRENT_TIME));
  bool named = false;
  for (const xcb_randr_get_output_info_cookie_t cookie : asked) {
    const auto output = Ask(xcb_randr_get_output_info_reply, cookie);
    if (!output) continue;
    const std::string_view name(
        reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get())),
        std::size_t(xcb_randr_get_output_info_name_length(output.get())));
    // The name has no terminating zero, hence the explicit length. The loop goes on after a match
    // so that each reply is collected and freed rather than left queued in xcb.
    named |= name.starts_with("XWAYLAND");
  }
  return named;
}

// Asks the server afresh, unlike the record in desktop_.composited, which keeps the state at
// start.
bool Display::Composited(int number) const {
  const xcb_atom_t manager = Intern("_NET_WM_CM_S" + std::to_string(number));
  if (manager == XCB_ATOM_NONE) return false;
  const auto owner =
      Ask(xcb_get_selection_owner_reply, xcb_get_selection_owner(connection_, manager));
  return owner && owner->owner != XCB_NONE;
}

// Walks the resource text line by line and stops at the first Xft.dpi. The rest of the line is
// passed on with its blanks: "Xft.dpi:\t192" gives "\t192". Without the property, or without such
// a line, the scale is 1.
int Display::ScaleOf(xcb_get_property_cookie_t asked) const {
  const auto reply = Ask(xcb_get_property_reply, asked);
  if (!reply || reply->format != 8) return 1;
  const std::string_view resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   std::size_t(xcb_get_property_value_length(reply.get())));
  static constexpr std::string_view kName = "Xft.dpi:";
  for (std::size_t start = 0; start < resources.size();) {
    std::size_t end = resources.find('\n', start);
    // The last line may lack its newline; start then moves past the end and the loop stops.
    if (end == std::string_view::npos) end = resources.size();
    const std::string_view line = resources.substr(start, end - start);
    if (line.starts_with(kName)) return posix::ScaleOfDpi(line.substr(kName.size()));
    start = end + 1;
  }
  return 1;
}

std::size_t Display::MaximumRequestBytes() const {
  const posix::DisplayWait wait;
  const std::size_t words = xcb_get_maximum_request_length(connection_);
  CheckAlive();
  // The protocol counts request lengths in 4-byte words: 65535 words are 262140 bytes.
  return words * 4;
}

void Display::Flush() const {
  const posix::DisplayWait wait;
  xcb_flush(connection_);
  CheckAlive();
}

// Ask calls this after each reply, so a null it returns means the server answered with an error,
// not that the connection was lost.
void Display::CheckAlive() const {
  if (xcb_connection_has_error(connection_) != 0) Refuse("jestro: the display went away");
}

xcb_atom_t Display::Intern(const std::string& name) const {
  const auto reply = Ask(xcb_intern_atom_reply,
                         xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.data()));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Accepts a property of any type, such as atoms or windows, as long as its format is 32, and reads
// at most 1024 values. A missing property has format 0 and gives none.
std::vector<std::uint32_t> Display::Cardinals(xcb_window_t window, xcb_atom_t property) const {
  const auto reply = Ask(xcb_get_property_reply,
                         xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 1024));
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 16 of them make 4 values.
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool Display::WindowManaged() const {
  if (!window_managed_) {
    const auto attributes =
        Ask(xcb_get_window_attributes_reply, xcb_get_window_attributes(connection_, Root()));
    // all_event_masks joins what all clients selected on the root, and the server grants the
    // redirect to one client at a time, in practice the window manager. An error reply counts as
    // no manager, and is cached too.
    window_managed_ =
        attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
  }
  return *window_managed_;
}

// The reference points into the cache and is good only until the next Forget.
const std::vector<TRect>& Display::Monitors() const {
  if (monitors_) return *monitors_;
  std::vector<TRect> found;
  const auto monitors = randr_monitors_ ? Ask(xcb_randr_get_monitors_reply,
                                              xcb_randr_get_monitors(connection_, Root(), 1))
                                        : nullptr;
  // An empty iterator has rem 0, so without a reply the loop does not run and an empty list is
  // cached.
  for (auto it = monitors ? xcb_randr_get_monitors_monitors_iterator(monitors.get())
                          : xcb_randr_monitor_info_iterator_t{};
       it.rem > 0; xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& monitor = *it.data;
    const TRect area{monitor.x, monitor.y, monitor.width, monitor.height};
    if (area.Width <= 0 || area.Height <= 0) continue;
    // The primary goes to the front and the others keep the server's order: A, B, C with B primary
    // becomes B, A, C.
    if (monitor.primary)
      found.insert(found.begin(), area);
    else
      found.push_back(area);
  }
  return monitors_.emplace(std::move(found));
}

void Display::Forget() const {
  monitors_.reset();
  window_managed_.reset();
}

}  // namespace vcl::x11
