// Renders every window of the program in each of its states to PNG, on Qt's
// offscreen platform: shots [output directory [screen scale]], the scale (such as 2)
// rendering for a high-density screen. The forms are driven through the layer's
// input, with a hand-driven clock.

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "app/startup.h"
#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "tools/shots/manual_clock.h"
#include "vcl/application.h"
#include "vcl/input.h"
#include "vcl/qt/native.h"
#include "vcl/qt/qt_platform.h"

using namespace vcl;

namespace {

QString output_dir;
int failures = 0;

void Shoot(TForm& form, const char* name) {
  QWidget* window = qt::NativeWidget(form);
  const QString path = output_dir + "/" + name + ".png";
  if (!window || !window->isVisible() || !window->grab().save(path)) {
    std::fprintf(stderr, "shots: could not render %s\n", name);
    ++failures;
    return;
  }
  std::printf("%s\n", qPrintable(path));
}

// Runs the steps one per turn of whatever loop is running, so steps after one
// that opens a modal window run inside its loop.
class Script {
 public:
  void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
  // The window is activated a turn before it is rendered, so it shows as the
  // active window with its focused control marked.
  void Shot(TForm& form, const char* name) {
    Add([&form] {
      if (QWidget* window = qt::NativeWidget(form)) window->activateWindow();
    });
    Add([&form, name] { Shoot(form, name); });
  }
  void Start() {
    QTimer::singleShot(0, [this] { Next(); });
  }

 private:
  void Next() {
    if (steps_.empty()) {
      Application->Terminate();
      return;
    }
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    QTimer::singleShot(0, [this] { Next(); });
    step();
  }
  std::deque<std::function<void()>> steps_;
};

void AddSetupAndFormat(Script& script, shots::ManualClock& clock) {
  script.Shot(*FrmMain, "setup-1-offer");
  script.Add([] { input::Click(*FrmMain->Button1); });
  script.Shot(*FrmMain, "setup-2-countdown");
  // The third tick shows the format dialog modally: what follows runs in its loop.
  script.Add([&clock] { clock.Tick(*FrmMain->TimerStart, 3); });
  script.Shot(*FrmFormat, "format-1-ready");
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
    script.Add([&clock, ticks = run.ticks] { clock.Tick(*FrmFormat->Timer1, ticks); });
    script.Shot(*FrmFormat, run.name);
  }
  script.Add([] { input::Click(*FrmFormat->Button2); });
  script.Shot(*FrmMain, "setup-3-closing-message");
}

void AddAbout(Script& script, shots::ManualClock& clock) {
  script.Add([] { input::Click(*FrmMain->BitBtn1); });
  script.Shot(*AboutBox, "about-1-idle");
  script.Add([] {
    input::DoubleClick(*AboutBox->ProgramIcon);
    input::DoubleClick(*AboutBox->ProgramIcon);
  });
  script.Add([&clock] { clock.Tick(*AboutBox->TimerUle, 130); });
  script.Shot(*AboutBox, "about-2-first-line-sliding");
  script.Add([&clock] { clock.Tick(*AboutBox->TimerUle, 235); });
  script.Shot(*AboutBox, "about-3-name-sliding");
  script.Add([&clock] {
    clock.Tick(*AboutBox->TimerUle, 200);
    input::DoubleClick(*AboutBox->Label5);
    clock.Tick(*AboutBox->TimerL, 181);
  });
  script.Shot(*AboutBox, "about-4-dedication");
  script.Add([] { input::Click(*AboutBox->OKButton); });
}

}  // namespace

int main(int argc, char** argv) {
  output_dir = argc > 1 ? argv[1] : "shots";
  if (!QDir().mkpath(output_dir)) {
    std::fprintf(stderr, "shots: cannot create %s\n", qPrintable(output_dir));
    return 1;
  }
  if (argc > 2) setenv("QT_SCALE_FACTOR", argv[2], 1);
  shots::ManualClock clock(qt::OpenOffscreen());
  QApplication::setCursorFlashTime(0);
  TApplication application(clock);
  StartUp();
  Script script;
  AddSetupAndFormat(script, clock);
  AddAbout(script, clock);
  script.Start();
  Application->Run();
  return failures == 0 ? 0 : 1;
}
