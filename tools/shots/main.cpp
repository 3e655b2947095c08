// Renders every window of the program in each of its states to PNG with the classic
// renderer, with no display at all: shots [output directory [scale]], the scale (1 or
// 2) doubling every pixel. Each window is written as its client area, NAME.png, and
// with the frame the program draws where no window manager frames it, NAME-frame.png.
// The forms are driven through the layer's input, with a hand-driven clock.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/startup.h"
#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "tools/shots/png.h"
#include "vcl/application.h"
#include "vcl/input.h"
#include "vcl/platform.h"
#include "vcl/render/drawn_window.h"
#include "vcl/render/fonts.h"
#include "vcl/render/offscreen.h"
#include "vcl/timer.h"

using namespace vcl;

namespace {

// Windows in memory; timers run but tick only when the script says so, and each
// turn of whatever loop runs takes the script's next step, so steps after one that
// opens a modal window run inside its loop.
class ShotsPlatform : public Platform {
 public:
  explicit ShotsPlatform(int scale) : scale_(scale) {}

  std::unique_ptr<Peer> CreatePeer(TControl& control) override {
    return render::MakeOffscreenPeer(control, scale_, false);
  }
  TSize TextExtent(const TFont& font, std::string_view text) override {
    return render::TextExtent(font, text);
  }
  bool StartTimer(TTimer& timer) override {
    running_.insert(&timer);
    return true;
  }
  void StopTimer(TTimer& timer) override { running_.erase(&timer); }
  void ProcessEvents() override {
    if (steps_.empty()) {
      input::Quit();
      return;
    }
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }
  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    std::fprintf(stderr, "shots: error box %s: %s\n", caption.c_str(), text.c_str());
    ++failures;
  }
  void SetTitle(const std::string&) override {}
  void SetIcon(const TPicture&) override {}
  std::int64_t SystemVolumeSize() override { return 270'553'174'016; }

  void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
  // Delivers n ticks of the timer through the layer, as long as it runs.
  void Tick(TTimer& timer, int n) {
    for (int i = 0; i < n && running_.count(&timer); ++i) input::Tick(timer);
  }
  // The window shows as the active one, with its focused control marked.
  void Shot(TForm& form, const char* name) {
    Add([this, &form, name] { Shoot(form, name); });
  }

  std::string output_dir;
  int failures = 0;

 private:
  void Shoot(TForm& form, const char* name) {
    render::DrawnWindow* window = render::DrawnWindow::Of(form);
    if (!window || !form.Showing()) {
      std::fprintf(stderr, "shots: %s is not showing\n", name);
      ++failures;
      return;
    }
    window->FocusIn();
    for (const bool frame : {false, true}) {
      window->SetDrawsFrame(frame);
      const std::string path = output_dir + "/" + name + (frame ? "-frame" : "") + ".png";
      if (!shots::WritePng(path, window->Image())) {
        std::fprintf(stderr, "shots: cannot write %s\n", path.c_str());
        ++failures;
      } else {
        std::printf("%s\n", path.c_str());
      }
    }
    window->SetDrawsFrame(false);
  }

  int scale_;
  std::set<const TTimer*> running_;
  std::deque<std::function<void()>> steps_;
};

void AddSetupAndFormat(ShotsPlatform& shots) {
  shots.Shot(*FrmMain, "setup-1-offer");
  shots.Add([] { input::Click(*FrmMain->Button1); });
  shots.Shot(*FrmMain, "setup-2-countdown");
  // The third tick shows the format dialog modally: what follows runs in its loop.
  shots.Add([&shots] { shots.Tick(*FrmMain->TimerStart, 3); });
  shots.Shot(*FrmFormat, "format-1-ready");
  const struct {
    int ticks;
    const char* name;
  } runs[] = {{1, "format-2-tick01-initializing"},  // ticks taken so far: 1
              {2, "format-3-tick03-formatting"},    // 3
              {14, "format-4-tick17-formatting"},   // 17
              {1, "format-5-tick18-creating"},      // 18
              {2, "format-6-tick20-full"},          // 20
              {1, "format-7-tick21-finished"}};     // 21
  for (const auto& run : runs) {
    shots.Add([&shots, ticks = run.ticks] { shots.Tick(*FrmFormat->Timer1, ticks); });
    shots.Shot(*FrmFormat, run.name);
  }
  shots.Add([] { input::Click(*FrmFormat->Button2); });
  shots.Shot(*FrmMain, "setup-3-closing-message");
}

void AddAbout(ShotsPlatform& shots) {
  shots.Add([] { input::Click(*FrmMain->BitBtn1); });
  shots.Shot(*AboutBox, "about-1-idle");
  shots.Add([] {
    input::DoubleClick(*AboutBox->ProgramIcon);
    input::DoubleClick(*AboutBox->ProgramIcon);
  });
  shots.Add([&shots] { shots.Tick(*AboutBox->TimerUle, 130); });
  shots.Shot(*AboutBox, "about-2-first-line-sliding");
  shots.Add([&shots] { shots.Tick(*AboutBox->TimerUle, 235); });
  shots.Shot(*AboutBox, "about-3-name-sliding");
  shots.Add([&shots] {
    shots.Tick(*AboutBox->TimerUle, 200);
    input::DoubleClick(*AboutBox->Label5);
    shots.Tick(*AboutBox->TimerL, 181);
  });
  shots.Shot(*AboutBox, "about-4-dedication");
  shots.Add([] { input::Click(*AboutBox->OKButton); });
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 2 ? std::atoi(argv[2]) : 1;
  if (scale != 1 && scale != 2) {
    std::fprintf(stderr, "shots: the scale is 1 or 2\n");
    return 2;
  }
  ShotsPlatform shots(scale);
  shots.output_dir = argc > 1 ? argv[1] : "shots";
  std::error_code error;
  std::filesystem::create_directories(shots.output_dir, error);
  if (error) {
    std::fprintf(stderr, "shots: cannot create %s\n", shots.output_dir.c_str());
    return 1;
  }
  TApplication application(shots);
  StartUp();
  AddSetupAndFormat(shots);
  AddAbout(shots);
  Application->Run();
  return shots.failures == 0 ? 0 : 1;
}
