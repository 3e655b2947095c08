#pragma once
// A window blocked by a modal one reports the clicks and activations it gets: the
// layer then brings the modal window back, minimised or not, as the classic desktop
// does for an owner clicked while its modal box is away.

#include <QAbstractNativeEventFilter>

namespace vcl::qt {

class ModalReturn : private QAbstractNativeEventFilter {
 public:
  ModalReturn();
  ~ModalReturn() override;
  ModalReturn(const ModalReturn&) = delete;
  ModalReturn& operator=(const ModalReturn&) = delete;

 private:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;
};

}  // namespace vcl::qt
