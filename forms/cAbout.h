/*
 * Declares a form whose constructor creates all the components below and binds the handlers, which
 * pass progress to one another through the components' own state and the global IconClicks.
 */
#pragma once
// The about box with its hidden dedication.

#include <cstdint>

#include "vcl/vcl.h"

class TAboutBox : public vcl::TForm {
 public:
  explicit TAboutBox(vcl::TComponent* Owner);

  vcl::TPanel* Panel1;
  vcl::TImage* ProgramIcon;
  vcl::TLabel* ProductName;
  vcl::TLabel* Version;
  vcl::TLabel* Copyright;
  vcl::TLabel* Comments;
  vcl::TButton* OKButton;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TLabel* Label3;
  vcl::TTimer* TimerUle;
  vcl::TLabel* Label4;
  vcl::TLabel* Label5;
  // Moves Label6 alone; it can tick alongside TimerUle, since Label5 accepts double-clicks while
  // still sliding.
  vcl::TTimer* TimerL;
  vcl::TLabel* Label6;

  void ProgramIconDblClick(vcl::TObject* Sender);
  void TimerUleTimer(vcl::TObject* Sender);
  void OKButtonClick(vcl::TObject* Sender);
  void FormCreate(vcl::TObject* Sender);
  void Label5DblClick(vcl::TObject* Sender);
  void TimerLTimer(vcl::TObject* Sender);
};

extern TAboutBox* AboutBox;

// Double-clicks on the picture counted so far: 0 or 1.
extern std::uint8_t IconClicks;
