/*
 * Keeps the state that lasts between platform calls: the application, its helpers, the native
 * timers and the nesting depth. Qt allows one QApplication per process, so only one QtPlatform can
 * exist at a time.
 */
#pragma once
// The Qt platform: one QApplication, native peers, precise timers.

#include <QApplication>
#include <QTimer>
#include <map>
#include <memory>

#include "vcl/platform.h"
#include "vcl/qt/display_loss.h"
#include "vcl/qt/input_filter.h"
#include "vcl/qt/modal_return.h"
#include "vcl/qt/quit_signals.h"

namespace vcl::qt {

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  std::unique_ptr<Peer> CreatePeer(TControl& control) override;
  TSize TextExtent(const TFont& font, std::string_view text) override;
  bool StartTimer(TTimer& timer) override;
  void StopTimer(TTimer& timer) override;
  void ProcessEvents() override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void SetIcon(const TPicture& icon) override;
  std::int64_t SystemVolumeSize() override;

 private:
  // Declared first so that it is destroyed last, after the members that rely on it.
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<DisplayLoss> display_loss_;
  InputFilter input_filter_;
  std::unique_ptr<ModalReturn> modal_return_;
  std::unique_ptr<QuitSignals> quit_signals_;
  // Keyed by address; a stopped timer keeps its entry.
  std::map<const TTimer*, std::unique_ptr<QTimer>> timers_;
  // ProcessEvents calls now on the stack.
  int loop_depth_ = 0;
};

}  // namespace vcl::qt
