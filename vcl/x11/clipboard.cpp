#include "vcl/x11/clipboard.h"

#include "vcl/x11/display.h"

namespace vcl::x11 {

namespace {

// Latin-1 for a requester that takes STRING only; what it cannot hold becomes "?".
std::string Latin1(const std::string& utf8) {
  std::string latin1;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      latin1 += char(byte);
    } else if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const unsigned code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
      latin1 += code < 0x100 ? char(code) : '?';
    } else if ((byte & 0xC0) != 0x80) {
      latin1 += '?';
    }
  }
  return latin1;
}

}  // namespace

Clipboard::Clipboard(const Display& display, xcb_window_t owner)
    : display_(display), owner_(owner) {}

void Clipboard::Set(std::string text) {
  text_ = std::move(text);
  xcb_set_selection_owner(display_.Connection(), owner_, display_.Atom().CLIPBOARD,
                          XCB_CURRENT_TIME);
}

bool Clipboard::Handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
      const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
      if (request.owner != owner_) return false;
      Answer(request);
      return true;
    }
    case XCB_SELECTION_CLEAR: {
      const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
      if (clear.owner != owner_) return false;
      text_.clear();
      return true;
    }
    default:
      return false;
  }
}

void Clipboard::Answer(const xcb_selection_request_event_t& request) {
  const Atoms& atom = display_.Atom();
  xcb_connection_t* connection = display_.Connection();
  // An old requester names no property: the target stands for it.
  const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
  bool answered = request.selection == atom.CLIPBOARD;
  if (!answered) {
  } else if (request.target == atom.TARGETS) {
    const xcb_atom_t targets[] = {atom.TARGETS, atom.UTF8_STRING, XCB_ATOM_STRING, atom.TEXT};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        XCB_ATOM_ATOM, 32, 4, targets);
  } else if (request.target == atom.UTF8_STRING || request.target == atom.TEXT) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        atom.UTF8_STRING, 8, std::uint32_t(text_.size()), text_.data());
  } else if (request.target == XCB_ATOM_STRING) {
    const std::string latin1 = Latin1(text_);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        XCB_ATOM_STRING, 8, std::uint32_t(latin1.size()), latin1.data());
  } else {
    answered = false;
  }
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = answered ? property : xcb_atom_t{XCB_NONE};
  xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
}

}  // namespace vcl::x11
