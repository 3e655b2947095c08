#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "vcl/qt/screen_cover_backend.h"

namespace vcl::qt {

namespace {

// X11: an InputOnly window has no pixels at all, so neither the X server nor a
// compositor draws anything for it, yet it takes the pointer over its area.
// Override-redirect keeps the window manager away: no frame, no taskbar entry,
// no activation. It lives on Qt's own connection, unknown to Qt, so Qt's
// modality and focus handling never see it.
class X11Cover final : public ScreenCover::Backend, private QAbstractNativeEventFilter {
 public:
  explicit X11Cover(xcb_connection_t* connection) : connection_(connection) {}
  ~X11Cover() override { Hide(); }

  void Show(const std::string& title) override {
    if (window_) return;
    const xcb_screen_t* screen = RootScreen();
    root_ = screen->root;
    window_ = xcb_generate_id(connection_);
    // Blocking propagation keeps clicks from reaching the root window, where the
    // window manager would open its desktop menu.
    const uint32_t blocked = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_KEY_PRESS |
                             XCB_EVENT_MASK_KEY_RELEASE;
    const uint32_t values[] = {1, blocked};
    // The root spans every monitor.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_DONT_PROPAGATE, values);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
    xcb_map_window(connection_, window_);
    WatchStacking(true);
    KeepBelowOwnWindows();
    xcb_flush(connection_);
  }

  void Hide() override {
    if (!window_) return;
    WatchStacking(false);
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
    window_ = 0;
  }

 private:
  const xcb_screen_t* RootScreen() const {
    char* host = nullptr;
    int display = 0, number = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number)) std::free(host);
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (; roots.rem > 1 && number > 0; --number) xcb_screen_next(&roots);
    return roots.data;
  }

  // A window manager stacks the windows it manages among themselves and leaves
  // an override-redirect window where it is, usually above them all. So the
  // cover follows every restacking on the screen and keeps itself directly below
  // the lowest of our own visible windows: the dialog shown after it stays above.
  void WatchStacking(bool on) {
    const auto reply = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, root_), nullptr);
    if (!reply) return;
    uint32_t mask = reply->your_event_mask;
    std::free(reply);
    QCoreApplication* application = QCoreApplication::instance();
    if (on) {
      rootMaskAdded_ = !(mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
      mask |= XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
      application->installNativeEventFilter(this);
    } else {
      if (rootMaskAdded_) mask &= ~uint32_t{XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
      application->removeNativeEventFilter(this);
    }
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  }

  // Qt did not ask for its root's substructure events and would take each
  // restacking for a change of monitors, so those it gets only from us end here.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    xcb_window_t parent = 0, child = 0;
    switch (event->response_type & 0x7f) {
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        parent = configure->event;
        child = configure->window;
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        parent = map->event;
        child = map->window;
        break;
      }
      default:
        return false;
    }
    if (parent != root_ || child == root_) return false;
    KeepBelowOwnWindows();
    xcb_flush(connection_);
    return rootMaskAdded_;
  }

  void KeepBelowOwnWindows() {
    std::vector<xcb_window_t> own;
    for (const QWindow* window : QGuiApplication::topLevelWindows())
      if (window->isVisible() && window->handle())
        own.push_back(TopOf(static_cast<xcb_window_t>(window->winId())));
    const auto tree =
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    xcb_window_t below = 0;  // the window the cover lies directly under now
    xcb_window_t lowestOwn = 0;
    for (int i = 0; i < count && !lowestOwn; ++i) {
      if (std::find(own.begin(), own.end(), children[i]) != own.end()) lowestOwn = children[i];
      if (children[i] == window_ && i + 1 < count) below = children[i + 1];
    }
    std::free(tree);
    if (!lowestOwn || below == lowestOwn) return;
    const uint32_t values[] = {lowestOwn, XCB_STACK_MODE_BELOW};
    xcb_configure_window(connection_, window_,
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  }

  // The window manager's frame around one of ours, or the window itself.
  xcb_window_t TopOf(xcb_window_t window) const {
    for (;;) {
      const auto tree =
          xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
      if (!tree) return window;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == root_ || parent == XCB_NONE) return window;
      window = parent;
    }
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
  xcb_window_t window_ = 0;
  bool rootMaskAdded_ = false;
};

}  // namespace

std::unique_ptr<ScreenCover::Backend> MakeX11Cover(xcb_connection_t* connection) {
  return std::make_unique<X11Cover>(connection);
}

}  // namespace vcl::qt
