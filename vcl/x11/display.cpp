#include "vcl/x11/display.h"

#include <fcntl.h>
#include <unistd.h>
#include <xcb/randr.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <future>
#include <initializer_list>
#include <string_view>
#include <thread>

namespace vcl::x11 {

void Refuse(const char* line) {
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
  std::_Exit(1);
}

namespace {

// A descriptor among 0, 1 and 2 left closed by the caller would be reused by the next
// open: the display's connection would become "stderr". A write to a stream nobody
// reads fails instead of ending the program.
void GuardStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

OpenedDisplay Connect() {
  GuardStandardStreams();
  // xcb reads DISPLAY and the authority file (XAUTHORITY or the home's .Xauthority).
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  if (!xcb_parse_display(nullptr, &host, &display, &screen))
    Refuse("jestro: cannot open the display");
  std::free(host);
  OpenedDisplay connected;
  {
    const posix::DisplayWait wait;
    connected.connection = xcb_connect(nullptr, &connected.screen);
  }
  if (xcb_connection_has_error(connected.connection) != 0)
    Refuse("jestro: cannot open the display");
  return connected;
}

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
    xcb_disconnect(connected.connection);
    return {};
  }
  return connected;
}

Display::Display(OpenedDisplay connected)
    : connection_(connected.connection), screen_number_(connected.screen) {
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  if (screen_number_ < 0 || screen_number_ >= roots.rem)
    Refuse("jestro: the display has no such screen");
  for (int number = 0; number < screen_number_; ++number) xcb_screen_next(&roots);
  screen_ = roots.data;
  FindVisual();
  InternAtoms();
  DecideDesktop();
}

Display::~Display() {
  xcb_disconnect(connection_);
}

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
    if (visual_ != XCB_NONE) break;
  }
  if (visual_ == XCB_NONE) Refuse("jestro: the display shows no true colour");
  if (visual_ == screen_->root_visual) {
    colormap_ = screen_->default_colormap;
    return;
  }
  colormap_ = xcb_generate_id(connection_);
  xcb_create_colormap(connection_, XCB_COLORMAP_ALLOC_NONE, colormap_, screen_->root, visual_);
}

void Display::InternAtoms() {
  static constexpr const char* kNames[] = {
#define JESTRO_X11_ATOM_NAME(name) #name,
      JESTRO_X11_ATOMS(JESTRO_X11_ATOM_NAME)
#undef JESTRO_X11_ATOM_NAME
  };
  std::vector<xcb_intern_atom_cookie_t> cookies;
  for (const char* name : kNames)
    cookies.push_back(xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name));
  std::vector<xcb_atom_t> atoms;
  for (const xcb_intern_atom_cookie_t cookie : cookies) {
    const auto reply = Ask(xcb_intern_atom_reply, cookie);
    atoms.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
  }
  std::size_t next = 0;
#define JESTRO_X11_ATOM_SET(name) atoms_.name = atoms[next++];
  JESTRO_X11_ATOMS(JESTRO_X11_ATOM_SET)
#undef JESTRO_X11_ATOM_SET
}

void Display::DecideDesktop() {
  desktop_.protocol = posix::Protocol::X11;
  desktop_.wayland_session = posix::InWaylandSession();
  static constexpr std::string_view kXwayland = "XWAYLAND";
  const auto extension =
      Ask(xcb_query_extension_reply,
          xcb_query_extension(connection_, uint16_t(kXwayland.size()), kXwayland.data()));
  desktop_.x_server_of_wayland = (extension && extension->present) || XwaylandOutputs();
  const int screens = xcb_setup_roots_length(xcb_get_setup(connection_));
  for (int number = 0; number < screens; ++number)
    desktop_.composited.push_back(Composited(number));
  desktop_.scale = ReadScale();
}

// Xwayland before the extension that names it calls its outputs XWAYLAND0, XWAYLAND1...
bool Display::XwaylandOutputs() const {
  const xcb_query_extension_reply_t* randr = nullptr;
  {
    const posix::DisplayWait wait;
    randr = xcb_get_extension_data(connection_, &xcb_randr_id);
  }
  if (!randr || !randr->present) return false;
  const auto resources = Ask(xcb_randr_get_screen_resources_current_reply,
                             xcb_randr_get_screen_resources_current(connection_, screen_->root));
  if (!resources) return false;
  const xcb_randr_output_t* outputs =
      xcb_randr_get_screen_resources_current_outputs(resources.get());
  const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
  for (int i = 0; i < count; ++i) {
    const auto output = Ask(xcb_randr_get_output_info_reply,
                            xcb_randr_get_output_info(connection_, outputs[i], XCB_CURRENT_TIME));
    if (!output) continue;
    const std::string_view name(
        reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get())),
        std::size_t(xcb_randr_get_output_info_name_length(output.get())));
    if (name.starts_with("XWAYLAND")) return true;
  }
  return false;
}

bool Display::Composited(int number) const {
  const xcb_atom_t manager = Intern("_NET_WM_CM_S" + std::to_string(number));
  if (manager == XCB_ATOM_NONE) return false;
  const auto owner =
      Ask(xcb_get_selection_owner_reply, xcb_get_selection_owner(connection_, manager));
  return owner && owner->owner != XCB_NONE;
}

// Xft.dpi among the resources of the first screen's root, as desktops set it.
int Display::ReadScale() const {
  const xcb_screen_t& first = *xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const auto reply = Ask(xcb_get_property_reply,
                         xcb_get_property(connection_, 0, first.root, atoms_.RESOURCE_MANAGER,
                                          XCB_ATOM_STRING, 0, 1 << 16));
  if (!reply || reply->format != 8) return 1;
  const std::string_view resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   std::size_t(xcb_get_property_value_length(reply.get())));
  static constexpr std::string_view kName = "Xft.dpi:";
  for (std::size_t start = 0; start < resources.size();) {
    std::size_t end = resources.find('\n', start);
    if (end == std::string_view::npos) end = resources.size();
    const std::string_view line = resources.substr(start, end - start);
    if (line.starts_with(kName)) return posix::ScaleOfDpi(line.substr(kName.size()));
    start = end + 1;
  }
  return 1;
}

void Display::Flush() const {
  const posix::DisplayWait wait;
  xcb_flush(connection_);
  CheckAlive();
}

void Display::CheckAlive() const {
  if (xcb_connection_has_error(connection_) != 0) Refuse("jestro: the display went away");
}

xcb_atom_t Display::Intern(const std::string& name) const {
  const auto reply = Ask(xcb_intern_atom_reply,
                         xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.data()));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> Display::Cardinals(xcb_window_t window, xcb_atom_t property) const {
  const auto reply = Ask(xcb_get_property_reply,
                         xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 1024));
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool Display::WindowManaged() const {
  const auto attributes =
      Ask(xcb_get_window_attributes_reply, xcb_get_window_attributes(connection_, Root()));
  return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

}  // namespace vcl::x11
