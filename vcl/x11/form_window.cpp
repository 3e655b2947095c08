#include "vcl/x11/form_window.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/x11/monitors.h"
#include "vcl/x11/screen_cover.h"
#include "vcl/x11/window_manager.h"
#include "vcl/x11/x11_platform.h"

namespace vcl::x11 {

namespace {

// The classic double-click: the second press within half a second, a few pixels away.
constexpr xcb_timestamp_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlack = 4;

constexpr std::uint32_t kEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                  XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE |
                                  XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                  XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW;

// ICCCM and Motif hint layouts, as 32-bit words.
enum : std::uint32_t {
  kUSPosition = 1,
  kPPosition = 4,
  kPMinSize = 16,
  kPMaxSize = 32,
  kPWinGravity = 512,
  kInputHint = 1,
  kStateHint = 2,
  kWindowGroupHint = 64,
  kNormalState = 1,
  kMotifFunctions = 1,
  kMotifDecorations = 2,
  kFuncMove = 4,
  kFuncMinimize = 8,
  kFuncMaximize = 16,
  kFuncClose = 32,
  kDecorBorder = 2,
  kDecorTitle = 8,
  kDecorMenu = 16,
  kDecorMinimize = 32,
  kDecorMaximize = 64,
};

void Replace(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t type, std::uint8_t format, const void* data, std::size_t count) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                      std::uint32_t(count), data);
}

TRect Union(const TRect& a, const TRect& b) {
  if (a.Width <= 0 || a.Height <= 0) return b;
  if (b.Width <= 0 || b.Height <= 0) return a;
  const int left = std::min(a.Left, b.Left), top = std::min(a.Top, b.Top);
  const int right = std::max(a.Left + a.Width, b.Left + b.Width);
  const int bottom = std::max(a.Top + a.Height, b.Top + b.Height);
  return {left, top, right - left, bottom - top};
}

render::PointerButton ButtonOf(std::uint8_t detail) {
  switch (detail) {
    case 2:
      return render::PointerButton::Middle;
    case 3:
      return render::PointerButton::Right;
    default:
      return render::PointerButton::Left;
  }
}

}  // namespace

FormWindow::FormWindow(X11Platform& platform, TForm& form) : platform_(platform), form_(form) {
  Display& x = platform_.X();
  xcb_connection_t* connection = x.Connection();
  drawn_ = std::make_unique<render::DrawnWindow>(form, *this, x.Desktop().scale, false);
  window_ = xcb_generate_id(connection);
  const TSize size = drawn_->Size();
  size_ = {std::max(size.Width, 1), std::max(size.Height, 1)};
  const std::uint32_t values[] = {render::ToPixel(form.Color()), 0, kEvents, x.Colormap()};
  xcb_create_window(connection, 24, window_, x.Root(), 0, 0, std::uint16_t(size_.Width),
                    std::uint16_t(size_.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x.Visual(),
                    XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
                    values);
  gc_ = xcb_generate_id(connection);
  xcb_create_gc(connection, gc_, window_, 0, nullptr);

  const Atoms& atom = x.Atom();
  const xcb_atom_t protocols[] = {atom.WM_DELETE_WINDOW, atom._NET_WM_PING};
  Replace(connection, window_, atom.WM_PROTOCOLS, XCB_ATOM_ATOM, 32, protocols, 2);
  static constexpr char kClass[] = "jestro\0Format";
  Replace(connection, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, kClass, sizeof kClass);
  const std::uint32_t pid = std::uint32_t(getpid());
  Replace(connection, window_, atom._NET_WM_PID, XCB_ATOM_CARDINAL, 32, &pid, 1);
  const xcb_window_t leader = platform_.Leader();
  Replace(connection, window_, atom.WM_CLIENT_LEADER, XCB_ATOM_WINDOW, 32, &leader, 1);
  const std::uint32_t hints[9] = {
      kInputHint | kStateHint | kWindowGroupHint, 1, kNormalState, 0, 0, 0, 0, 0, leader};
  Replace(connection, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints, 9);
  SyncIcon();
  platform_.Add(*this);
}

FormWindow::~FormWindow() {
  CaretBlinks(false);
  platform_.Remove(*this);
  cover_.reset();
  xcb_connection_t* connection = platform_.X().Connection();
  if (ibeam_ != XCB_NONE) xcb_free_cursor(connection, ibeam_);
  xcb_free_gc(connection, gc_);
  xcb_destroy_window(connection, window_);
}

int FormWindow::Scale() const {
  return drawn_->Scale();
}

void FormWindow::Sync(Aspect aspect) {
  drawn_->FormChanged(aspect);
  switch (aspect) {
    case Aspect::Bounds:
      SyncBounds();
      break;
    case Aspect::Visible:
      SyncVisible();
      break;
    case Aspect::Caption:
      SyncCaption();
      break;
    case Aspect::Style:
      SyncStyle();
      break;
    case Aspect::Modal:
      SyncStates();
      break;
    case Aspect::Center:
      Center();
      break;
    case Aspect::Raise:
      Activate();
      break;
    default:
      break;
  }
}

void FormWindow::SyncBounds() {
  if (form_.IsScreenCover()) return;
  xcb_connection_t* connection = platform_.X().Connection();
  const TSize size = drawn_->Size();
  if (size.Width > 0 && size.Height > 0 &&
      (size.Width != size_.Width || size.Height != size_.Height))
    Resized(size);
  // The forms' screen coordinates start at the primary monitor's corner.
  const TPoint designed =
      CurrentDesktop(platform_.X()).FromScreen({form_.Left() * Scale(), form_.Top() * Scale()});
  const int x = designed.X, y = designed.Y;
  if (x == at_x_ && y == at_y_) return;
  at_x_ = x;
  at_y_ = y;
  // With the north-west gravity the window manager puts its frame's corner there.
  const std::uint32_t place[] = {std::uint32_t(x), std::uint32_t(y)};
  xcb_configure_window(connection, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  SyncHints();
}

void FormWindow::Resized(TSize size) {
  size_ = size;
  const std::uint32_t extent[] = {std::uint32_t(size.Width), std::uint32_t(size.Height)};
  xcb_configure_window(platform_.X().Connection(), window_,
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, extent);
  SyncHints();
  pending_ = {0, 0, size.Width, size.Height};
}

// A fixed size, and the place the program gives: the window manager keeps both.
void FormWindow::SyncHints() {
  const auto w = std::uint32_t(size_.Width), h = std::uint32_t(size_.Height);
  const std::uint32_t hints[18] = {kUSPosition | kPPosition | kPMinSize | kPMaxSize | kPWinGravity,
                                   std::uint32_t(at_x_),
                                   std::uint32_t(at_y_),
                                   w,
                                   h,
                                   w,
                                   h,
                                   w,
                                   h,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   XCB_GRAVITY_NORTH_WEST};
  Replace(platform_.X().Connection(), window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
          hints, 18);
}

void FormWindow::SyncCaption() {
  xcb_connection_t* connection = platform_.X().Connection();
  // A screen cover's window is never shown: the cover alone bears the name.
  const std::string caption = form_.IsScreenCover() ? std::string() : form_.Caption();
  Replace(connection, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, caption.data(),
          caption.size());
  Replace(connection, window_, platform_.X().Atom()._NET_WM_NAME, platform_.X().Atom().UTF8_STRING,
          8, caption.data(), caption.size());
}

void FormWindow::SyncIcon() {
  const TPicture& icon = platform_.Icon();
  if (icon.Empty()) return;
  std::vector<std::uint32_t> data{std::uint32_t(icon.Width()), std::uint32_t(icon.Height())};
  data.insert(data.end(), icon.Pixels().begin(), icon.Pixels().end());
  Replace(platform_.X().Connection(), window_, platform_.X().Atom()._NET_WM_ICON, XCB_ATOM_CARDINAL,
          32, data.data(), data.size());
}

void FormWindow::SyncStyle() {
  Display& x = platform_.X();
  xcb_connection_t* connection = x.Connection();
  const Atoms& atom = x.Atom();
  std::uint32_t motif[5] = {kMotifFunctions | kMotifDecorations, 0, 0, 0, 0};
  switch (form_.BorderStyle()) {
    case bsNone:
      motif[1] = kFuncMove | kFuncClose;
      break;
    case bsDialog:
      motif[1] = kFuncMove | kFuncClose;
      motif[2] = kDecorBorder | kDecorTitle | kDecorMenu;
      break;
    case bsSingle:
      motif[1] = kFuncMove | kFuncMinimize | kFuncMaximize | kFuncClose;
      motif[2] = kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize;
      break;
    case bsSizeable:
      motif[0] = 0;
      break;
  }
  Replace(connection, window_, atom._MOTIF_WM_HINTS, atom._MOTIF_WM_HINTS, 32, motif, 5);
  const bool dialog = form_.BorderStyle() == bsDialog && &form_ != Application->MainForm();
  const xcb_atom_t type =
      dialog ? atom._NET_WM_WINDOW_TYPE_DIALOG : atom._NET_WM_WINDOW_TYPE_NORMAL;
  Replace(connection, window_, atom._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32, &type, 1);
  // A dialog with no window of its own to stand by is the whole application's.
  if (dialog) {
    const xcb_window_t root = x.Root();
    Replace(connection, window_, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, &root, 1);
  } else {
    xcb_delete_property(connection, window_, XCB_ATOM_WM_TRANSIENT_FOR);
  }
  const std::uint32_t face = render::ToPixel(form_.Color());
  xcb_change_window_attributes(connection, window_, XCB_CW_BACK_PIXEL, &face);
  SyncStates();
  SyncCaption();
  // A brush cleared (or set again) on a shown form swaps its window and the cover.
  if (form_.Visible() && form_.IsScreenCover() != (cover_ && cover_->Visible())) SyncVisible();
}

// The states a window manager reads when the window is mapped. The forms share the
// application's one taskbar entry.
void FormWindow::SyncStates() {
  const Atoms& atom = platform_.X().Atom();
  std::vector<xcb_atom_t> states{atom._NET_WM_STATE_SKIP_TASKBAR, atom._NET_WM_STATE_SKIP_PAGER};
  if (form_.FormStyle() == fsStayOnTop) states.push_back(atom._NET_WM_STATE_ABOVE);
  if (form_.Modal()) states.push_back(atom._NET_WM_STATE_MODAL);
  Replace(platform_.X().Connection(), window_, atom._NET_WM_STATE, XCB_ATOM_ATOM, 32, states.data(),
          states.size());
}

void FormWindow::SyncVisible() {
  xcb_connection_t* connection = platform_.X().Connection();
  if (form_.Visible() && form_.IsScreenCover()) {
    if (!cover_) cover_ = std::make_unique<ScreenCover>(platform_);
    cover_->Show(form_.Caption());
    return;
  }
  if (cover_) cover_->Hide();
  if (!form_.Visible()) {
    if (!shown_) return;
    shown_ = false;
    managed_ = false;
    centre_when_framed_ = false;  // later showings keep the place
    fit_when_framed_ = false;
    xcb_unmap_window(connection, window_);
    // Withdrawn, as the window manager learns from the synthetic unmap.
    xcb_unmap_notify_event_t withdrawn{};
    withdrawn.response_type = XCB_UNMAP_NOTIFY;
    withdrawn.event = platform_.X().Root();
    withdrawn.window = window_;
    xcb_send_event(connection, 0, platform_.X().Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&withdrawn));
    return;
  }
  if (shown_) return;
  shown_ = true;
  // A window iconified, rolled up or sent to another desktop before it was hidden
  // would come back that way: it maps afresh, on the desktop in view.
  xcb_delete_property(connection, window_, platform_.X().Atom()._NET_WM_DESKTOP);
  SyncStates();
  SyncHints();
  if (form_.BorderStyle() != bsNone) {
    fit_when_framed_ = platform_.X().WindowManaged();
    KeepWhole();
  }
  xcb_map_window(connection, window_);
  pending_ = {0, 0, size_.Width, size_.Height};
  platform_.ShowTaskbarEntry();
}

void FormWindow::Center() {
  const TRect screen = PrimaryMonitor(platform_.X());
  if (screen.Width <= 0 || screen.Height <= 0) return;
  // Before the first show the frame is not known yet: the client stands in for it
  // until the window manager has put its frame around it.
  centre_when_framed_ = !shown_ && form_.BorderStyle() != bsNone && platform_.X().WindowManaged();
  // In layout pixels, so that a doubled screen puts the window at the doubled place.
  const int scale = Scale();
  const TSize outer{(size_.Width + frame_[0] + frame_[1]) / scale,
                    (size_.Height + frame_[2] + frame_[3]) / scale};
  const TRect layout = TForm::CentredOn(
      {screen.Left / scale, screen.Top / scale, screen.Width / scale, screen.Height / scale},
      outer);
  const TRect at{layout.Left * scale, layout.Top * scale, 0, 0};
  at_x_ = at.Left;
  at_y_ = at.Top;
  const std::uint32_t place[] = {std::uint32_t(at.Left), std::uint32_t(at.Top)};
  xcb_configure_window(platform_.X().Connection(), window_,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  SyncHints();
  Report();
}

// The layer hears where the frame stands, in the forms' screen coordinates.
void FormWindow::Report() {
  const TPoint screen = CurrentDesktop(platform_.X()).ToScreen({at_x_, at_y_});
  const int left = screen.X / Scale(), top = screen.Y / Scale();
  if (left != form_.Left() || top != form_.Top()) input::Moved(form_, left, top);
}

TRect FormWindow::Frame() const {
  return {at_x_, at_y_, size_.Width + frame_[0] + frame_[1], size_.Height + frame_[2] + frame_[3]};
}

// Where the frame stands, as the server has it: a move asked for may have been refused.
bool FormWindow::Locate() {
  Display& x = platform_.X();
  const auto where = x.Ask(xcb_translate_coordinates_reply,
                           xcb_translate_coordinates(x.Connection(), window_, x.Root(), 0, 0));
  if (!where) return false;
  at_x_ = where->dst_x - frame_[0];
  at_y_ = where->dst_y - frame_[2];
  return true;
}

bool FormWindow::InReach() {
  return !shown_ || !Locate() || CurrentDesktop(platform_.X()).InReach(Frame());
}

// A window opens whole on a monitor, or with its title bar and close box on one.
void FormWindow::KeepWhole() {
  KeepWhole(CurrentDesktop(platform_.X()));
}

void FormWindow::KeepWhole(const TDesktop& desktop) {
  const TRect frame = Frame();
  if (desktop.InReach(frame)) return;
  const TRect fitted = desktop.Fitted(frame);
  at_x_ = fitted.Left;
  at_y_ = fitted.Top;
  const std::uint32_t place[] = {std::uint32_t(fitted.Left), std::uint32_t(fitted.Top)};
  xcb_configure_window(platform_.X().Connection(), window_,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  SyncHints();
  Report();
}

void FormWindow::Activate() {
  if (!shown_) return;
  xcb_connection_t* connection = platform_.X().Connection();
  if (!platform_.X().WindowManaged()) {
    // Without a window manager nobody else raises it or gives it the keyboard.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
    return;
  }
  // The window manager raises the window it activates. Asked by the program itself to
  // restack, some (icewm) mark the window as wanting attention, which lists it on the
  // taskbar.
  AskWindowManager(platform_.X(), window_, platform_.X().Atom()._NET_ACTIVE_WINDOW,
                   {kSourcePager, platform_.UserTime(), 0});
  // A window the window manager has not mapped yet comes up in view anyway.
  if (managed_ && OutOfView()) BringBack();
}

xcb_window_t FormWindow::Top() const {
  return TopOf(platform_.X(), window_);
}

bool FormWindow::OutOfView() const {
  return shown_ && x11::OutOfView(platform_.X(), window_);
}

void FormWindow::KeepAbove() {
  if (!shown_ || form_.FormStyle() != fsStayOnTop || !platform_.X().WindowManaged()) return;
  const bool above = x11::KeptAbove(platform_.X(), window_);
  // A window manager that never lists the state is never asked; one that refuses is asked
  // no more until it gives the state once again.
  if (kept_above_ && !above) x11::KeepAbove(platform_.X(), window_);
  kept_above_ = above;
}

void FormWindow::BringBack() {
  x11::BringBack(platform_.X(), window_);
  if (!platform_.X().WindowManaged())
    xcb_set_input_focus(platform_.X().Connection(), XCB_INPUT_FOCUS_PARENT, window_,
                        XCB_CURRENT_TIME);
}

void FormWindow::Damaged(const TRect& rect) {
  pending_ = Union(pending_, rect);
}

void FormWindow::Paint() {
  if (!shown_ || pending_.Width <= 0 || pending_.Height <= 0 || !drawn_->Painted()) return;
  const render::Pixels& image = drawn_->Image();
  const int left = std::max(pending_.Left, 0), top = std::max(pending_.Top, 0);
  const int right = std::min(pending_.Left + pending_.Width, image.width);
  const int bottom = std::min(pending_.Top + pending_.Height, image.height);
  pending_ = {};
  if (right <= left || bottom <= top) return;
  xcb_connection_t* connection = platform_.X().Connection();
  const int width = right - left;
  // Bands of rows, each well inside the largest request the server takes.
  const std::size_t most =
      std::min<std::size_t>(xcb_get_maximum_request_length(connection) * 4, std::size_t(1) << 20) -
      64;
  const int rows_at_once = std::max(1, int(most / (std::size_t(width) * 4)));
  std::vector<std::uint32_t> band;
  for (int y = top; y < bottom; y += rows_at_once) {
    const int rows = std::min(rows_at_once, bottom - y);
    const std::uint32_t* first = &image.data[std::size_t(y) * std::size_t(image.width)];
    // Rows as wide as the image go as they stand; narrower ones are gathered first.
    if (width != image.width) {
      band.resize(std::size_t(width) * std::size_t(rows));
      for (int row = 0; row < rows; ++row)
        std::memcpy(&band[std::size_t(row) * std::size_t(width)],
                    first + std::size_t(row) * std::size_t(image.width) + std::size_t(left),
                    std::size_t(width) * 4);
      first = band.data();
    }
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(width),
                  std::uint16_t(rows), std::int16_t(left), std::int16_t(y), 0, 24,
                  std::uint32_t(std::size_t(width) * std::size_t(rows) * 4),
                  reinterpret_cast<const std::uint8_t*>(first));
  }
}

void FormWindow::GrabPointer(bool grab) {
  xcb_connection_t* connection = platform_.X().Connection();
  grabbed_ = grab;
  if (!grab) {
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    return;
  }
  xcb_grab_pointer(
      connection, 1, window_,
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
}

void FormWindow::SetCursor(render::Cursor cursor) {
  xcb_connection_t* connection = platform_.X().Connection();
  if (cursor == render::Cursor::IBeam && ibeam_ == XCB_NONE) {
    // The text cursor of the server's cursor font.
    constexpr std::uint16_t kXterm = 152;
    const xcb_font_t font = xcb_generate_id(connection);
    xcb_open_font(connection, font, 6, "cursor");
    ibeam_ = xcb_generate_id(connection);
    xcb_create_glyph_cursor(connection, ibeam_, font, font, kXterm, kXterm + 1, 0, 0, 0, 0xffff,
                            0xffff, 0xffff);
    xcb_close_font(connection, font);
  }
  const std::uint32_t shape = cursor == render::Cursor::IBeam ? ibeam_ : XCB_NONE;
  xcb_change_window_attributes(connection, window_, XCB_CW_CURSOR, &shape);
}

void FormWindow::CaretBlinks(bool blinks) {
  if (blinks == (blink_ != 0)) return;
  if (!blinks) {
    platform_.Loop().StopTimer(blink_);
    blink_ = 0;
    return;
  }
  blink_ =
      platform_.Loop().StartTimer(std::chrono::milliseconds(render::DrawnWindow::kCaretBlinkMs),
                                  [this] { drawn_->BlinkCaret(); });
}

void FormWindow::Copy(std::string_view utf8) {
  platform_.CopiedText().Set(std::string(utf8));
}

void FormWindow::Handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7f) {
    case XCB_EXPOSE: {
      const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
      pending_ = Union(pending_, {expose.x, expose.y, expose.width, expose.height});
      break;
    }
    case XCB_CONFIGURE_NOTIFY:
      Configured(reinterpret_cast<const xcb_configure_notify_event_t&>(event));
      break;
    case XCB_PROPERTY_NOTIFY: {
      const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (property.atom == platform_.X().Atom()._NET_FRAME_EXTENTS) FrameExtentsChanged();
      platform_.CheckInView();
      break;
    }
    case XCB_MAP_NOTIFY:
      managed_ = shown_;
      platform_.CheckInView();
      break;
    case XCB_UNMAP_NOTIFY:
      platform_.CheckInView();
      break;
    case XCB_BUTTON_PRESS:
      Press(reinterpret_cast<const xcb_button_press_event_t&>(event));
      // A click on a form a modal one blocks brings the modal one back, minimised or not.
      input::BlockedFormActivated(form_);
      break;
    case XCB_BUTTON_RELEASE: {
      const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
      if (release.detail <= 3)
        drawn_->PointerRelease(release.event_x, release.event_y, ButtonOf(release.detail));
      break;
    }
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      drawn_->PointerMotion(motion.event_x, motion.event_y);
      break;
    }
    case XCB_LEAVE_NOTIFY:
      if (!grabbed_) drawn_->PointerLeave();
      break;
    case XCB_FOCUS_IN: {
      const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
      // Not the focus moves a grab makes (a window manager's menu or Alt+Tab).
      if (focus.detail != XCB_NOTIFY_DETAIL_POINTER && focus.mode != XCB_NOTIFY_MODE_GRAB &&
          focus.mode != XCB_NOTIFY_MODE_UNGRAB) {
        drawn_->FocusIn();
        // So does activating it, by a taskbar or the window manager.
        input::BlockedFormActivated(form_);
      }
      break;
    }
    case XCB_FOCUS_OUT: {
      const auto& focus = reinterpret_cast<const xcb_focus_out_event_t&>(event);
      if (focus.detail != XCB_NOTIFY_DETAIL_POINTER && focus.mode != XCB_NOTIFY_MODE_GRAB &&
          focus.mode != XCB_NOTIFY_MODE_UNGRAB)
        drawn_->FocusOut();
      break;
    }
    case XCB_CLIENT_MESSAGE:
      ClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(event));
      break;
    default:
      break;
  }
}

void FormWindow::KeyPressed(const posix::KeyPress& press) {
  drawn_->KeyPress(press.key, press.shift, press.text);
}

void FormWindow::Press(const xcb_button_press_event_t& press) {
  if (press.detail > 3) return;  // the wheel
  const bool double_click = press.detail == last_press_button_ &&
                            press.time - last_press_time_ <= kDoubleClickMs &&
                            std::abs(press.event_x - last_press_x_) <= kDoubleClickSlack &&
                            std::abs(press.event_y - last_press_y_) <= kDoubleClickSlack;
  // A third press starts the next pair.
  last_press_button_ = double_click ? 0 : press.detail;
  last_press_time_ = press.time;
  last_press_x_ = press.event_x;
  last_press_y_ = press.event_y;
  drawn_->PointerPress(press.event_x, press.event_y, ButtonOf(press.detail), double_click);
}

void FormWindow::ClientMessage(const xcb_client_message_event_t& message) {
  const Atoms& atom = platform_.X().Atom();
  if (message.type != atom.WM_PROTOCOLS || message.format != 32) return;
  if (message.data.data32[0] == atom.WM_DELETE_WINDOW) {
    input::CloseBox(form_);
  } else if (message.data.data32[0] == atom._NET_WM_PING) {
    xcb_client_message_event_t pong = message;
    pong.window = platform_.X().Root();
    xcb_send_event(platform_.X().Connection(), 0, platform_.X().Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&pong));
  }
}

void FormWindow::FrameExtentsChanged() {
  const std::vector<std::uint32_t> extents =
      platform_.X().Cardinals(window_, platform_.X().Atom()._NET_FRAME_EXTENTS);
  if (extents.size() != 4) return;
  std::copy(extents.begin(), extents.end(), frame_);
  if (!shown_ || !(frame_[0] || frame_[1] || frame_[2] || frame_[3])) return;
  // The window manager has framed the window: centre and fit the frame, not the client.
  if (std::exchange(centre_when_framed_, false)) Center();
  if (std::exchange(fit_when_framed_, false)) KeepWhole();
}

void FormWindow::Configured(const xcb_configure_notify_event_t& event) {
  if (event.window != window_ || !shown_ || !Locate() || centre_when_framed_) return;
  Report();
  // The modal window moved off every monitor, by the user or another program, comes back;
  // while the cover is up, again and again until the window manager lets it. A full-screen
  // one is whole: moved now, it would not get its place back afterwards.
  if (&form_ == Application->ModalForm()) {
    if (!FullScreen(platform_.X(), window_)) KeepWhole();
    platform_.CheckInView();
  }
}

}  // namespace vcl::x11
