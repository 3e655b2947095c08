#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/qt/environment.h"
#include "vcl/qt/screen_cover_backend.h"

namespace vcl::qt {

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

// Another client that puts its window back above ours as often as we go over it
// keeps itself on top as we do: past this many times a second we leave it there
// rather than restack against it forever.
constexpr int kMostGoingOver = 5;
constexpr std::chrono::seconds kFightSpan{1};

// One cover window on each X screen, as big as its root.
struct Cover {
  xcb_window_t root;
  xcb_window_t window;
  xcb_colormap_t colormap = XCB_NONE;
};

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

// X11: an InputOnly window has no pixels at all, so neither the X server nor a
// compositor draws anything for it, yet it takes the pointer over its area.
// The X server of a Wayland session gives the compositor a surface only for a
// window with pixels, and the compositor hands the X server only the clicks on
// its surfaces: there the cover is a window of clear pixels, which the compositor
// keeps above every window, panels included. Another X server reached from such a
// session (a nested one) keeps the InputOnly window unless it is composited.
// Override-redirect keeps the window manager away: no frame, no taskbar entry,
// no activation. The covers and their watching of the roots live on a connection
// of their own, unknown to Qt: Qt's modality and focus handling never see them,
// and the root's events (window-manager messages among them) reach only us.
class X11Cover final : public ScreenCover::Backend {
 public:
  ~X11Cover() override {
    Hide();
    notifier_.reset();
    if (connection_) xcb_disconnect(connection_);
  }

  void Show(const std::string& title) override {
    if (!covers_.empty() || !Connect()) return;
    std::vector<std::pair<const xcb_screen_t*, xcb_get_geometry_cookie_t>> sizes;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_)); roots.rem;
         xcb_screen_next(&roots))
      sizes.emplace_back(roots.data, xcb_get_geometry(connection_, roots.data->root));
    for (std::size_t number = 0; number < sizes.size(); ++number)
      if (const Owned<xcb_get_geometry_reply_t> root{
              xcb_get_geometry_reply(connection_, sizes[number].second, nullptr)})
        covers_.push_back(Create(*sizes[number].first, number, *root, title));
    Restack();
    Serve();
  }

  void Hide() override {
    const uint32_t unwatched = XCB_EVENT_MASK_NO_EVENT;
    for (const Cover& cover : covers_) {
      xcb_change_window_attributes(connection_, cover.root, XCB_CW_EVENT_MASK, &unwatched);
      xcb_destroy_window(connection_, cover.window);
      if (cover.colormap != XCB_NONE) xcb_free_colormap(connection_, cover.colormap);
    }
    if (!covers_.empty()) xcb_flush(connection_);
    covers_.clear();
    fights_.clear();
  }

 private:
  bool Connect() {
    if (connection_) return xcb_connection_has_error(connection_) == 0;
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) return false;
    of_wayland_compositor_ = OfWaylandCompositor();
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Serve(); });
    return true;
  }

  // The server of a Wayland compositor: it names itself, or else the session says so.
  bool OfWaylandCompositor() const {
    static constexpr std::string_view kName = "XWAYLAND";
    const Owned<xcb_query_extension_reply_t> extension{xcb_query_extension_reply(
        connection_, xcb_query_extension(connection_, kName.size(), kName.data()), nullptr)};
    return (extension && extension->present) || InWaylandSession();
  }

  // Whether a compositing manager draws the screen: only then are clear pixels clear.
  bool Composited(std::size_t number) const {
    const std::string name = "_NET_WM_CM_S" + std::to_string(number);
    const Owned<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 1, static_cast<uint16_t>(name.size()), name.data()), nullptr)};
    if (!atom || atom->atom == XCB_NONE) return false;
    const Owned<xcb_get_selection_owner_reply_t> owner{xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atom->atom), nullptr)};
    return owner && owner->owner != XCB_NONE;
  }

  Cover Create(const xcb_screen_t& screen, std::size_t number, const xcb_get_geometry_reply_t& root,
               const std::string& title) {
    Cover cover{root.root, xcb_generate_id(connection_)};
    const xcb_window_t window = cover.window;
    // Blocking propagation keeps clicks from reaching the root window, where the
    // window manager would open its desktop menu.
    const uint32_t blocked = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_KEY_PRESS |
                             XCB_EVENT_MASK_KEY_RELEASE;
    // The root spans every monitor of its screen.
    const xcb_visualid_t clear =
        of_wayland_compositor_ && Composited(number) ? ClearVisual(screen) : XCB_NONE;
    if (clear != XCB_NONE) {
      cover.colormap = xcb_generate_id(connection_);
      xcb_create_colormap(connection_, XCB_COLORMAP_ALLOC_NONE, cover.colormap, root.root, clear);
      const uint32_t values[] = {0, 0, 1, blocked, cover.colormap};
      xcb_create_window(connection_, 32, window, root.root, 0, 0, root.width, root.height, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, clear,
                        XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                            XCB_CW_DONT_PROPAGATE | XCB_CW_COLORMAP,
                        values);
    } else {
      const uint32_t values[] = {1, blocked};
      xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root.root, 0, 0, root.width,
                        root.height, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                        XCB_CW_OVERRIDE_REDIRECT | XCB_CW_DONT_PROPAGATE, values);
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
    // Every restacking on the screen, and the root's own size.
    const uint32_t watched = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root.root, XCB_CW_EVENT_MASK, &watched);
    xcb_map_window(connection_, window);
    return cover;
  }

  // Replies read events into xcb's queue, where the socket notifier does not see
  // them: keep going until the queue is empty and nothing has moved.
  void Serve() {
    for (;;) {
      bool moved = false;
      while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
        moved |= Handle(*event);
      if (!moved || covers_.empty()) break;
      Restack();
    }
    if (xcb_connection_has_error(connection_) != 0) notifier_->setEnabled(false);
    xcb_flush(connection_);
  }

  bool Handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
      case XCB_CONFIGURE_NOTIFY: {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (configure.window == configure.event) Fit(configure);
        return true;
      }
      case XCB_MAP_NOTIFY:
        return true;
      default:
        return false;  // errors about windows gone meanwhile, messages to the root
    }
  }

  // A root that changed its size (a monitor plugged in, xrandr --fb): the cover follows.
  void Fit(const xcb_configure_notify_event_t& root) {
    for (const Cover& cover : covers_) {
      if (cover.root != root.window) continue;
      const uint32_t size[] = {root.width, root.height};
      xcb_configure_window(connection_, cover.window,
                           XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    }
  }

  void Restack() {
    std::vector<xcb_window_t> own;
    for (const QWindow* window : QGuiApplication::topLevelWindows())
      if (window->isVisible() && window->handle())
        own.push_back(TopOf(static_cast<xcb_window_t>(window->winId())));
    for (const Cover& cover : covers_) Restack(cover, own);
  }

  // The cover lies directly below the lowest of our own windows on its screen, so
  // the dialog shown after it stays above. A window manager stacks the windows it
  // manages and leaves an override-redirect window where it is; without one every
  // window another program maps lands on top, so there our windows go back above
  // it. A screen without windows of ours keeps its cover above all others.
  // Override-redirect windows of other programs (menus, tooltips, notifications, a
  // screen locker) stay where they are: they are brief, or must stay on top.
  void Restack(const Cover& cover, const std::vector<xcb_window_t>& own) {
    const Owned<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, cover.root), nullptr)};
    if (!tree) return;
    const std::span<const xcb_window_t> children(
        xcb_query_tree_children(tree.get()),
        static_cast<std::size_t>(xcb_query_tree_children_length(tree.get())));
    std::vector<xcb_window_t> ours;  // bottom to top
    std::ranges::copy_if(children, std::back_inserter(ours), [&](xcb_window_t child) {
      return std::ranges::find(own, child) != own.end();
    });
    const xcb_window_t top = ours.empty() ? cover.window : ours.back();
    const auto above = std::ranges::find(children, top);
    const std::span<const xcb_window_t> higher(above == children.end() ? above : above + 1,
                                               children.end());

    bool raised = false;
    if (ours.empty() || !WindowManaged(cover.root)) {
      if (xcb_window_t sibling = TopmostIntruder(higher, cover.window)) {
        for (const xcb_window_t window : ours.empty() ? std::vector{cover.window} : ours) {
          Place(window, sibling, XCB_STACK_MODE_ABOVE);
          sibling = window;
        }
        raised = true;
      }
    }
    if (ours.empty()) return;
    const auto coverAt = std::ranges::find(children, cover.window);
    const bool inPlace =
        coverAt != children.end() && coverAt + 1 != children.end() && coverAt[1] == ours.front();
    if (raised || !inPlace) Place(cover.window, ours.front(), XCB_STACK_MODE_BELOW);
  }

  bool WindowManaged(xcb_window_t root) const {
    const Owned<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, root), nullptr)};
    return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
  }

  // The highest window of another program above ours that could take input.
  xcb_window_t TopmostIntruder(std::span<const xcb_window_t> higher, xcb_window_t cover) {
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    for (const xcb_window_t window : higher)
      asked.push_back(xcb_get_window_attributes(connection_, window));
    xcb_window_t found = XCB_NONE;
    for (std::size_t i = higher.size(); i-- > 0;) {
      const Owned<xcb_get_window_attributes_reply_t> attributes{
          xcb_get_window_attributes_reply(connection_, asked[i], nullptr)};
      if (found || higher[i] == cover || !attributes) continue;
      if (attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect &&
          WorthGoingOver(higher[i]))
        found = higher[i];
    }
    return found;
  }

  bool WorthGoingOver(xcb_window_t window) {
    const auto now = std::chrono::steady_clock::now();
    Fight& fight = fights_[window];
    if (now - fight.since > kFightSpan) fight = {now, 0};
    return ++fight.times <= kMostGoingOver;
  }

  void Place(xcb_window_t window, xcb_window_t sibling, xcb_stack_mode_t mode) {
    const uint32_t values[] = {sibling, mode};
    xcb_configure_window(connection_, window,
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  }

  // The window manager's frame around one of ours, or the window itself.
  xcb_window_t TopOf(xcb_window_t window) const {
    for (;;) {
      const Owned<xcb_query_tree_reply_t> tree{
          xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr)};
      if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE) return window;
      window = tree->parent;
    }
  }

  struct Fight {
    std::chrono::steady_clock::time_point since;
    int times = 0;
  };

  xcb_connection_t* connection_ = nullptr;
  bool of_wayland_compositor_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<Cover> covers_;
  std::map<xcb_window_t, Fight> fights_;
};

}  // namespace

std::unique_ptr<ScreenCover::Backend> MakeX11Cover() {
  return std::make_unique<X11Cover>();
}

}  // namespace vcl::qt
