#include "vcl/x11/x11_platform.h"

#include <sys/statvfs.h>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/posix/error_box.h"
#include "vcl/render/drawn_peer.h"
#include "vcl/render/fonts.h"
#include "vcl/timer.h"
#include "vcl/x11/form_window.h"
#include "vcl/x11/screen_cover.h"
#include "vcl/x11/taskbar_entry.h"

namespace vcl::x11 {

X11Platform::X11Platform(OpenedDisplay connected)
    : display_(connected), keyboard_(display_), quit_signals_(loop_, [] { input::Quit(); }) {
  xcb_connection_t* connection = display_.Connection();
  taskbar_ = std::make_unique<TaskbarEntry>(display_, [this] {
    const TForm* front = Application ? Application->ActiveForm() : nullptr;
    if (FormWindow* window = front ? WindowOf(*front) : nullptr) window->Activate();
  });
  clipboard_ = std::make_unique<Clipboard>(display_, taskbar_->Window());
  const std::uint32_t watched = kRootEvents;
  xcb_change_window_attributes(connection, display_.Root(), XCB_CW_EVENT_MASK, &watched);
  loop_.Watch(display_.Fd(), [this] { DrainEvents(); });
  display_.Flush();
}

X11Platform::~X11Platform() {
  loop_.Unwatch(display_.Fd());
  clipboard_.reset();
  taskbar_.reset();
  xcb_flush(display_.Connection());
}

std::unique_ptr<Peer> X11Platform::CreatePeer(TControl& control) {
  if (control.Kind() == ControlKind::Form)
    return std::make_unique<FormWindow>(*this, static_cast<TForm&>(control));
  return render::MakeDrawnPeer(control);
}

TSize X11Platform::TextExtent(const TFont& font, std::string_view text) {
  return render::TextExtent(font, text);
}

bool X11Platform::StartTimer(TTimer& timer) {
  StopTimer(timer);
  timers_[&timer] = loop_.StartTimer(std::chrono::milliseconds(timer.Interval()),
                                     [&timer] { input::Tick(timer); });
  return true;
}

void X11Platform::StopTimer(TTimer& timer) {
  if (const auto it = timers_.find(&timer); it != timers_.end()) {
    loop_.StopTimer(it->second);
    timers_.erase(it);
  }
}

void X11Platform::ProcessEvents() {
  display_.Forget();
  // What was dispatched may have ended a loop: the caller looks before anything waits.
  bool dispatched = DrainEvents();
  for (const auto& [window, form] : windows_) form->Paint();
  display_.Flush();
  keyboard_.Ready();
  // Replies read since may have brought events into xcb's queue, where polling the
  // socket does not see them.
  dispatched |= DrainEvents();
  loop_.WaitAndDispatch(dispatched ? posix::EventLoop::Clock::now()
                                   : posix::EventLoop::Clock::time_point::max());
  display_.CheckAlive();
}

bool X11Platform::DrainEvents() {
  bool dispatched = false;
  while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(display_.Connection())}) {
    display_.Forget();
    Dispatch(*event);
    dispatched = true;
  }
  display_.CheckAlive();
  return dispatched;
}

void X11Platform::Dispatch(const xcb_generic_event_t& event) {
  if (keyboard_.Handle(event) || clipboard_->Handle(event)) return;
  const std::uint8_t type = event.response_type & 0x7f;
  xcb_window_t window = XCB_NONE;
  switch (type) {
    case 0:
      return;  // an error: a window gone meanwhile
    case XCB_KEY_PRESS: {
      const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
      user_time_ = key.time;
      if (FormWindow* form = WindowOf(key.event)) form->KeyPressed(keyboard_.Press(key.detail));
      return;
    }
    case XCB_KEY_RELEASE:
      return;
    case XCB_EXPOSE:
      window = reinterpret_cast<const xcb_expose_event_t&>(event).window;
      break;
    case XCB_CONFIGURE_NOTIFY:
      window = reinterpret_cast<const xcb_configure_notify_event_t&>(event).event;
      break;
    case XCB_MAP_NOTIFY:
      window = reinterpret_cast<const xcb_map_notify_event_t&>(event).event;
      break;
    case XCB_UNMAP_NOTIFY:
      window = reinterpret_cast<const xcb_unmap_notify_event_t&>(event).event;
      break;
    case XCB_PROPERTY_NOTIFY:
      window = reinterpret_cast<const xcb_property_notify_event_t&>(event).window;
      break;
    case XCB_BUTTON_PRESS:
      user_time_ = reinterpret_cast<const xcb_button_press_event_t&>(event).time;
      window = reinterpret_cast<const xcb_button_press_event_t&>(event).event;
      break;
    case XCB_BUTTON_RELEASE:
      window = reinterpret_cast<const xcb_button_release_event_t&>(event).event;
      break;
    case XCB_MOTION_NOTIFY:
      window = reinterpret_cast<const xcb_motion_notify_event_t&>(event).event;
      break;
    case XCB_LEAVE_NOTIFY:
      window = reinterpret_cast<const xcb_leave_notify_event_t&>(event).event;
      break;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
      window = reinterpret_cast<const xcb_focus_in_event_t&>(event).event;
      break;
    case XCB_CLIENT_MESSAGE:
      window = reinterpret_cast<const xcb_client_message_event_t&>(event).window;
      break;
    default:
      return;
  }
  if (FormWindow* form = WindowOf(window)) {
    form->Handle(event);
    return;
  }
  if (window == taskbar_->Window()) {
    taskbar_->Handle(event);
    return;
  }
  // The roots: restacking and size changes for the cover; desktop changes.
  if (cover_) cover_->RootChanged(event);
  CheckInView();
}

void X11Platform::CheckInView() {
  if (cover_) cover_->CheckInView();
}

void X11Platform::ShowErrorBox(const std::string& caption, const std::string& text) {
  posix::ShowErrorBox(caption, text);
}

void X11Platform::SetTitle(const std::string& title) {
  taskbar_->SetTitle(title);
}

void X11Platform::SetIcon(const TPicture& icon) {
  icon_ = icon;
  taskbar_->SetIcon(icon);
}

xcb_window_t X11Platform::Leader() const {
  return taskbar_->Window();
}

void X11Platform::ShowTaskbarEntry() {
  taskbar_->Show();
}

void X11Platform::Add(FormWindow& window) {
  windows_[window.Window()] = &window;
}

void X11Platform::Remove(FormWindow& window) {
  windows_.erase(window.Window());
}

FormWindow* X11Platform::WindowOf(xcb_window_t window) const {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second;
}

FormWindow* X11Platform::WindowOf(const TForm& form) const {
  for (const auto& [window, shown] : windows_)
    if (&shown->Form() == &form) return shown;
  return nullptr;
}

std::int64_t X11Platform::SystemVolumeSize() {
  struct statvfs volume {};
  if (statvfs("/", &volume) != 0) return -1;
  return std::int64_t(volume.f_blocks) * std::int64_t(volume.f_frsize);
}

std::unique_ptr<Platform> Open() {
  return std::make_unique<X11Platform>(Connect());
}

std::unique_ptr<Platform> TryOpen(std::chrono::milliseconds limit) {
  const OpenedDisplay connected = ConnectWithin(limit);
  if (!connected.connection) return nullptr;
  return std::make_unique<X11Platform>(connected);
}

}  // namespace vcl::x11
