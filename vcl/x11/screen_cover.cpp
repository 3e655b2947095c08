#include "vcl/x11/screen_cover.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "vcl/application.h"
#include "vcl/x11/form_window.h"
#include "vcl/x11/monitors.h"
#include "vcl/x11/x11_platform.h"

namespace vcl::x11 {

namespace {

// Another client that puts its window back above ours as often as we go over it keeps
// itself on top as we do: past this many times a second we leave it there rather than
// restack against it forever.
constexpr int kMostGoingOver = 5;
constexpr std::chrono::seconds kFightSpan{1};
// How long the window manager has to give the modal window back or let it be moved back:
// well inside the half second after which a screen that takes no clicks looks frozen.
constexpr std::chrono::milliseconds kGiveBackWithin{250};

// A 32-bit true-colour visual of the screen, for a window whose pixels can be clear.
xcb_visualid_t ClearVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths)) {
    if (depths.data->depth != 32) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals))
      if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return visuals.data->visual_id;
  }
  return XCB_NONE;
}

}  // namespace

ScreenCover::ScreenCover(X11Platform& platform) : platform_(platform) {}

ScreenCover::~ScreenCover() {
  Hide();
}

void ScreenCover::Show(const std::string& title) {
  if (visible_) return;
  visible_ = true;
  title_ = title;
  platform_.SetCover(this);
  Raise();
  CheckInView();
}

void ScreenCover::Hide() {
  if (!visible_) return;
  visible_ = false;
  lost_ = false;
  watch_.Reset();
  StopTimer(check_);
  StopTimer(deadline_);
  Lower();
  platform_.SetCover(nullptr);
}

void ScreenCover::StopTimer(posix::EventLoop::TimerId& id) {
  if (id) platform_.Loop().StopTimer(id);
  id = 0;
}

void ScreenCover::Raise() {
  if (!covers_.empty()) return;
  const Display& x = platform_.X();
  std::size_t number = 0;
  for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(x.Connection())); roots.rem;
       xcb_screen_next(&roots), ++number)
    covers_.push_back(Create(*roots.data, number, title_));
  Restack();
  x.Flush();
}

void ScreenCover::Lower() {
  const Display& x = platform_.X();
  // The root of our own screen stays watched for the keeping in view of the forms.
  for (const Cover& cover : covers_) {
    const std::uint32_t watched = cover.root == x.Root() ? X11Platform::kRootEvents : 0;
    xcb_change_window_attributes(x.Connection(), cover.root, XCB_CW_EVENT_MASK, &watched);
    xcb_destroy_window(x.Connection(), cover.window);
    if (cover.colormap != XCB_NONE) xcb_free_colormap(x.Connection(), cover.colormap);
  }
  if (!covers_.empty()) x.Flush();
  covers_.clear();
  fights_.clear();
}

// An InputOnly window has no pixels at all, so neither the X server nor a compositor
// draws anything for it, yet it takes the pointer over its area. The X server of a
// Wayland session gives the compositor a surface only for a window with pixels, and
// the compositor hands the X server only the clicks on its surfaces: there the cover is
// a window of clear pixels, which the compositor keeps above every window, panels
// included. Override-redirect keeps the window manager away: no frame, no taskbar
// entry, no activation.
ScreenCover::Cover ScreenCover::Create(const xcb_screen_t& screen, std::size_t number,
                                       const std::string& title) {
  const Display& x = platform_.X();
  xcb_connection_t* connection = x.Connection();
  Cover cover{screen.root, xcb_generate_id(connection)};
  const xcb_window_t window = cover.window;
  // Blocking propagation keeps clicks from reaching the root window, where the window
  // manager would open its desktop menu.
  const std::uint32_t blocked = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_KEY_PRESS |
                                XCB_EVENT_MASK_KEY_RELEASE;
  // A compositor's own X server composites from the start, though it may claim the
  // compositing manager's selection only after the program has asked; another X server
  // reached from a Wayland session (a nested one) when a compositing manager runs now,
  // which may have started after the program.
  const bool clear_shows =
      x.Desktop().x_server_of_wayland || (x.Desktop().wayland_session && x.Composited(int(number)));
  const xcb_visualid_t clear = clear_shows ? ClearVisual(screen) : XCB_NONE;
  // The root spans every monitor of its screen.
  if (clear != XCB_NONE) {
    cover.colormap = xcb_generate_id(connection);
    xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, cover.colormap, screen.root, clear);
    const std::uint32_t values[] = {0, 0, 1, blocked, cover.colormap};
    xcb_create_window(connection, 32, window, screen.root, 0, 0, screen.width_in_pixels,
                      screen.height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, clear,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                          XCB_CW_DONT_PROPAGATE | XCB_CW_COLORMAP,
                      values);
  } else {
    const std::uint32_t values[] = {1, blocked};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0,
                      screen.width_in_pixels, screen.height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_DONT_PROPAGATE, values);
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, std::uint32_t(title.size()), title.data());
  // Every restacking on the screen, and the root's own size.
  const std::uint32_t watched = X11Platform::kRootEvents | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screen.root, XCB_CW_EVENT_MASK, &watched);
  xcb_map_window(connection, window);
  return cover;
}

void ScreenCover::RootChanged(const xcb_generic_event_t& event) {
  if (covers_.empty()) return;
  switch (event.response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configure.window == configure.event) Fit(configure);
      break;
    }
    case XCB_MAP_NOTIFY:
      break;
    default:
      return;
  }
  Restack();
}

// A root that changed its size (a monitor plugged in, xrandr --fb): the cover follows,
// and the modal window left beyond a smaller root comes back onto it.
void ScreenCover::Fit(const xcb_configure_notify_event_t& root) {
  for (const Cover& cover : covers_) {
    if (cover.root != root.window) continue;
    const std::uint32_t size[] = {root.width, root.height};
    xcb_configure_window(platform_.X().Connection(), cover.window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  }
  const TForm* form = Application ? Application->ModalForm() : nullptr;
  FormWindow* modal = form ? platform_.WindowOf(*form) : nullptr;
  if (modal && modal->Shown() && root.window == platform_.X().Root())
    modal->KeepWhole(DesktopWithin(platform_.X(), {root.width, root.height}));
}

void ScreenCover::Restack() {
  std::vector<xcb_window_t> own;
  for (const auto& [window, form] : platform_.Windows())
    if (form->Shown()) own.push_back(form->Top());
  for (const Cover& cover : covers_) Restack(cover, own);
}

// The cover lies directly below the lowest of our own windows on its screen, so the
// dialog shown after it stays above. A window manager stacks the windows it manages and
// leaves an override-redirect window where it is; without one every window another
// program maps lands on top, so there our windows go back above it. A screen without
// windows of ours keeps its cover above all others. Override-redirect windows of other
// programs (menus, tooltips, notifications, a screen locker) stay where they are: they
// are brief, or must stay on top.
void ScreenCover::Restack(const Cover& cover, const std::vector<xcb_window_t>& own) {
  const Display& x = platform_.X();
  const auto tree = x.Ask(xcb_query_tree_reply, xcb_query_tree(x.Connection(), cover.root));
  if (!tree) return;
  const std::span<const xcb_window_t> children(
      xcb_query_tree_children(tree.get()), std::size_t(xcb_query_tree_children_length(tree.get())));
  std::vector<xcb_window_t> ours;  // bottom to top
  std::ranges::copy_if(children, std::back_inserter(ours), [&](xcb_window_t child) {
    return std::ranges::find(own, child) != own.end();
  });
  const xcb_window_t top = ours.empty() ? cover.window : ours.back();
  const auto above = std::ranges::find(children, top);
  const std::vector<xcb_window_t> higher(above == children.end() ? above : above + 1,
                                         children.end());

  // A Wayland compositor raises an X window of another program above the cover as it
  // likes (a window switcher, a focus change): there too it goes back beneath.
  bool raised = false;
  if (ours.empty() || !x.WindowManaged() || x.Desktop().x_server_of_wayland) {
    if (xcb_window_t sibling = TopmostIntruder(higher, cover.window)) {
      for (const xcb_window_t window : ours.empty() ? std::vector{cover.window} : ours) {
        Place(window, sibling, XCB_STACK_MODE_ABOVE);
        sibling = window;
      }
      raised = true;
    }
  }
  if (ours.empty()) return;
  const auto cover_at = std::ranges::find(children, cover.window);
  const bool in_place =
      cover_at != children.end() && cover_at + 1 != children.end() && cover_at[1] == ours.front();
  if (raised || !in_place) Place(cover.window, ours.front(), XCB_STACK_MODE_BELOW);
}

// The highest window of another program above ours that could take input.
xcb_window_t ScreenCover::TopmostIntruder(const std::vector<xcb_window_t>& higher,
                                          xcb_window_t cover) {
  const Display& x = platform_.X();
  std::vector<xcb_get_window_attributes_cookie_t> asked;
  for (const xcb_window_t window : higher)
    asked.push_back(xcb_get_window_attributes(x.Connection(), window));
  xcb_window_t found = XCB_NONE;
  for (std::size_t i = higher.size(); i-- > 0;) {
    const auto attributes = x.Ask(xcb_get_window_attributes_reply, asked[i]);
    if (found || higher[i] == cover || !attributes) continue;
    if (attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect &&
        WorthGoingOver(higher[i]))
      found = higher[i];
  }
  return found;
}

bool ScreenCover::WorthGoingOver(xcb_window_t window) {
  const auto now = std::chrono::steady_clock::now();
  Fight& fight = fights_[window];
  if (now - fight.since > kFightSpan) fight = {now, 0};
  return ++fight.times <= kMostGoingOver;
}

void ScreenCover::Place(xcb_window_t window, xcb_window_t sibling, xcb_stack_mode_t mode) {
  const std::uint32_t values[] = {sibling, std::uint32_t(mode)};
  xcb_configure_window(platform_.X().Connection(), window,
                       XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

// Keeping the modal window in view and within reach: whatever the window manager does
// to it (iconify, roll up, another desktop, a move off every monitor) is undone at once;
// when it is not back within the deadline, the cover steps down until it is.
void ScreenCover::CheckInView() {
  if (!visible_ || check_) return;
  // After the window manager's burst of changes.
  check_ = platform_.Loop().StartTimer(std::chrono::milliseconds(0), [this] {
    StopTimer(check_);
    if (FormWindow* modal = ShownModal()) modal->KeepAbove();
    Carry(watch_.Checked(Look()));
  });
}

FormWindow* ScreenCover::ShownModal() const {
  const TForm* form = Application ? Application->ModalForm() : nullptr;
  FormWindow* modal = form ? platform_.WindowOf(*form) : nullptr;
  return modal && modal->Shown() ? modal : nullptr;
}

TModalWatch::Seen ScreenCover::Look() const {
  FormWindow* modal = ShownModal();
  if (!modal) return {};
  return {.hidden = modal->OutOfView(), .out_of_reach = !modal->InReach()};
}

void ScreenCover::Carry(TModalWatch::Steps steps) {
  if (FormWindow* modal = ShownModal()) {
    if (steps.bring_back) modal->BringBack();
    if (steps.move_back) modal->KeepWhole();
    platform_.X().Flush();
  }
  if (steps.stop_deadline) StopTimer(deadline_);
  if (steps.start_deadline) {
    StopTimer(deadline_);
    deadline_ = platform_.Loop().StartTimer(kGiveBackWithin, [this] {
      StopTimer(deadline_);
      Carry(watch_.DeadlinePassed(Look()));
    });
  }
  SetLost(watch_.Lost());
}

void ScreenCover::SetLost(bool lost) {
  if (lost == lost_) return;
  lost_ = lost;
  if (lost)
    Lower();
  else
    Raise();
}

}  // namespace vcl::x11
