/*
 * Keeps the last copied text and offers it through a data source that becomes the seat's
 * selection. The text is not handed over when it is copied: it is written to a pipe each time the
 * compositor relays a request, so it has to stay in memory. A newer copy or a cancellation
 * destroys the source.
 */
#include "vcl/wayland/clipboard.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

namespace vcl::wayland {

namespace {

constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

void Target(void*, wl_data_source*, const char*) {}
void SendText(void* data, wl_data_source*, const char*, int32_t fd) {
  static_cast<Clipboard*>(data)->Send(fd);
}
void Cancelled(void* data, wl_data_source* source) {
  static_cast<Clipboard*>(data)->Cancelled(source);
}
// Bound at version 1: the drag-and-drop events never come.
const wl_data_source_listener kSource = {Target, SendText, Cancelled, nullptr, nullptr, nullptr};

}  // namespace

Clipboard::Clipboard(wl_data_device_manager* manager, wl_seat* seat) : manager_(manager) {
  // Without a manager or a seat the device stays null, and Set then does nothing.
  if (manager_ && seat) device_ = wl_data_device_manager_get_data_device(manager_, seat);
}

Clipboard::~Clipboard() {
  if (source_) wl_data_source_destroy(source_);
  if (device_) wl_data_device_release(device_);
}

void Clipboard::Set(std::string text, std::uint32_t serial) {
  if (!device_) return;
  text_ = std::move(text);
  if (source_) wl_data_source_destroy(source_);
  source_ = wl_data_device_manager_create_data_source(manager_);
  // The types are offered before the source becomes the selection, since a source's offer has to
  // be complete by then.
  for (const char* type : kTextTypes) wl_data_source_offer(source_, type);
  wl_data_source_add_listener(source_, &kSource, this);
  wl_data_device_set_selection(device_, source_, serial);
}

void Clipboard::Send(int fd) const {
  // A reader that does not read gets what fits: the program never waits for it.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::size_t sent = 0;
  // A write may take only part of the text, so the loop resumes at the first unsent byte. A full
  // pipe counts as an error here and ends the transfer.
  while (sent < text_.size()) {
    const ssize_t written = write(fd, text_.data() + sent, text_.size() - sent);
    if (written <= 0) break;
    sent += std::size_t(written);
  }
  close(fd);
}

void Clipboard::Cancelled(wl_data_source* source) {
  wl_data_source_destroy(source);
  // The member is cleared only if it still names this source, so that neither Set nor the
  // destructor destroys it twice.
  if (source == source_) source_ = nullptr;
}

}  // namespace vcl::wayland
