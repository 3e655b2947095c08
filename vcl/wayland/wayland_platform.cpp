/*
 * Runs the program's windows, timers and input over one compositor connection. Each call of
 * ProcessEvents runs one posted action, or else presents the scheduled windows, exchanges events
 * with the compositor and sleeps in the loop until something happens. Timers, the connection and
 * the quit signals share that loop. Windows are held as bare pointers in two sets, so a window
 * must be taken out with RemoveWindow before it dies.
 */
#include "vcl/wayland/wayland_platform.h"

#include <sys/statvfs.h>

#include <csignal>
#include <cstdlib>

#include "vcl/application.h"
#include "vcl/control.h"
#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/posix/error_box.h"
#include "vcl/posix/refusal.h"
#include "vcl/render/drawn_peer.h"
#include "vcl/render/fonts.h"
#include "vcl/timer.h"
#include "vcl/wayland/form_window.h"
#include "xdg-activation-v1-client-protocol.h"

namespace vcl::wayland {

namespace {
// How often the windows above the cover are checked for being in view.
constexpr std::chrono::milliseconds kKeepInViewEvery{80};
}  // namespace

// Members are built in the order the class declares them. posted_ comes after seat_, so the seat's
// callback must not reach Post until the body runs; the round trips, which deliver events, stand
// there.
WaylandPlatform::WaylandPlatform(std::unique_ptr<Display> display)
    : display_(std::move(display)),
      quit_signals_(loop_, [] { input::Quit(); }),
      seat_(
          display_->BindSeat(), [this](std::function<void()> action) { Post(std::move(action)); },
          loop_),
      arrow_(display_->compositor, display_->shm, display_->desktop.scale),
      clipboard_(display_->data_devices, display_->seat),
      cover_(*this) {
  seat_.SetCursor(arrow_.Surface());
  display_->output_added = [this](const Output& output) { cover_.OutputAdded(output); };
  // A program that pastes copied text and stops reading is no end of this one.
  std::signal(SIGPIPE, SIG_IGN);
  loop_.Watch(display_->Fd(), [this] { display_->ReadAndDispatch(); });
  // The seat's devices, then the keyboard's keymap.
  display_->Roundtrip();
  display_->Roundtrip();
}

WaylandPlatform::~WaylandPlatform() {
  loop_.Unwatch(display_->Fd());
}

std::unique_ptr<Peer> WaylandPlatform::CreatePeer(TControl& control) {
  if (control.Kind() == ControlKind::Form)
    return std::make_unique<FormWindow>(*this, static_cast<TForm&>(control));
  return render::MakeDrawnPeer(control);
}

TSize WaylandPlatform::TextExtent(const TFont& font, std::string_view text) {
  return render::TextExtent(font, text);
}

bool WaylandPlatform::StartTimer(TTimer& timer) {
  // Without this a second start would overwrite the stored id and leave the first loop timer
  // ticking for good. The callback keeps a reference, so a timer has to be stopped before it is
  // destroyed.
  StopTimer(timer);
  timers_[&timer] = loop_.StartTimer(std::chrono::milliseconds(timer.Interval()),
                                     [&timer] { input::Tick(timer); });
  return true;
}

void WaylandPlatform::StopTimer(TTimer& timer) {
  const auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  loop_.StopTimer(it->second);
  timers_.erase(it);
}

void WaylandPlatform::ProcessEvents() {
  if (!posted_.empty()) {
    // Taken off the queue before it runs, since the action may post more or call ProcessEvents
    // itself. Only one runs per call, which gives the caller a turn between two actions.
    const std::function<void()> action = std::move(posted_.front());
    posted_.pop_front();
    action();
    return;
  }
  Present();
  display_->DispatchPendingAndFlush();
  if (display_->Broken()) posix::Refuse("jestro: the display went away");
  // Dispatching may have posted an action; sleeping now would leave it waiting for some unrelated
  // event.
  if (posted_.empty()) loop_.WaitAndDispatch();
}

void WaylandPlatform::Present() {
  const std::set<FormWindow*> due = std::move(scheduled_);
  // A moved-from set has no promised content, hence the clear. A window scheduled again while
  // presenting waits for the next round.
  scheduled_.clear();
  for (FormWindow* window : due) window->Present();
}

FormWindow* WaylandPlatform::WindowOf(const TForm& form) const {
  for (FormWindow* window : windows_)
    if (&window->Form() == &form) return window;
  return nullptr;
}

void WaylandPlatform::RemoveWindow(FormWindow* window) {
  windows_.erase(window);
  scheduled_.erase(window);
}

void WaylandPlatform::CoverChanged() {
  // A copy, so that a change to windows_ on the way does not upset the iteration.
  for (FormWindow* window : std::set<FormWindow*>(windows_)) window->CoverChanged();
  if (cover_.Up() && !keep_in_view_) {
    keep_in_view_ = loop_.StartTimer(kKeepInViewEvery, [this] {
      for (FormWindow* window : std::set<FormWindow*>(windows_)) window->KeepInView();
    });
  } else if (!cover_.Up() && keep_in_view_) {
    loop_.StopTimer(keep_in_view_);
    keep_in_view_ = 0;
  }
}

void WaylandPlatform::OverlaysMoved() {
  std::vector<TRect> holes;
  for (const FormWindow* window : windows_)
    if (const std::optional<TRect> place = window->OverlayPlace()) holes.push_back(*place);
  cover_.SetHoles(std::move(holes));
}

void WaylandPlatform::HandFocusAbove(wl_surface* clicked, std::uint32_t serial) {
  if (!display_->activation || !Application) return;
  const TForm* active = Application->ActiveForm();
  const FormWindow* window = active ? WindowOf(*active) : nullptr;
  if (!window || !window->Surface()) return;
  // The token arrives in a later dispatch, after this call has returned, so what the answer needs
  // lives on the heap until the callback deletes it.
  struct Handing {
    WaylandPlatform* platform;
    wl_surface* to;
  };
  static const xdg_activation_token_v1_listener listener = {
      [](void* data, xdg_activation_token_v1* token, const char* name) {
        const auto* handing = static_cast<Handing*>(data);
        WaylandPlatform& platform = *handing->platform;
        // The window may have gone meanwhile.
        for (const FormWindow* shown : platform.windows_)
          if (shown->Surface() == handing->to)
            xdg_activation_v1_activate(platform.display_->activation, name, handing->to);
        xdg_activation_token_v1_destroy(token);
        delete handing;
      }};
  xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(display_->activation);
  xdg_activation_token_v1_add_listener(token, &listener, new Handing{this, window->Surface()});
  // Token settings count only if made before the commit. The serial ties the request to the user's
  // click, by which a compositor can judge whether to grant the focus.
  if (seat_.Native()) xdg_activation_token_v1_set_serial(token, serial, seat_.Native());
  xdg_activation_token_v1_set_surface(token, clicked);
  xdg_activation_token_v1_commit(token);
}

void WaylandPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  posix::ShowErrorBox(caption, text);
}

std::int64_t WaylandPlatform::SystemVolumeSize() {
  struct statvfs volume {};
  if (statvfs("/", &volume) != 0) return -1;
  // f_blocks counts units of f_frsize: 10,000,000 blocks of 4,096 bytes give 40,960,000,000, which
  // needs the 64-bit product.
  return std::int64_t(volume.f_blocks) * std::int64_t(volume.f_frsize);
}

std::unique_ptr<Platform> Open() {
  return Open(Display::Connect());
}

std::unique_ptr<Platform> Open(std::unique_ptr<Display> display) {
  if (!display) return nullptr;
  return std::make_unique<WaylandPlatform>(std::move(display));
}

}  // namespace vcl::wayland
