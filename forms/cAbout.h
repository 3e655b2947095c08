#pragma once
// The about box with its hidden dedication.

#include <cstdint>

#include "vcl/vcl.h"

class TAboutBox : public vcl::TForm {
 public:
  explicit TAboutBox(vcl::TComponent* Owner);

  void FormCreate(vcl::TObject* Sender);
};

extern TAboutBox* AboutBox;

// Double-clicks on the picture counted so far: 0 or 1.
extern std::uint8_t IconClicks;
