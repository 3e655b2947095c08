#pragma once
// The setup window: the application's main window and the conductor of the prank.

#include <cstdint>

#include "vcl/vcl.h"

class TFrmMain : public vcl::TForm {
 public:
  explicit TFrmMain(vcl::TComponent* Owner);

  vcl::TButton* Button1;
  vcl::TButton* Button2;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TBitBtn* BitBtn1;
  vcl::TImage* Image1;
  vcl::TTimer* TimerStart;

  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void FormCreate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void TimerStartTimer(vcl::TObject* Sender);
  void BitBtn1Click(vcl::TObject* Sender);

 private:
  void ShowFinalScreen();
};

extern TFrmMain* FrmMain;

// Ticks of TimerStart counted before the imitation starts.
extern std::uint8_t StartTicks;
