// Another toolkit's floor for start-up: FLTK's window with the setup window's size and
// controls (two word-wrapped labels, two buttons, the face colour). Title "FLTK window";
// runs until it is killed.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <initializer_list>

#include "setup_geometry.h"

namespace {

void Place(Fl_Widget& widget, const Box& box) {
  widget.resize(box.x, box.y, box.width, box.height);
}

}  // namespace

int main(int argc, char** argv) {
  const SetupGeometry setup = ReadSetupGeometry(argc, argv);
  Fl::background(0xc0, 0xc0, 0xc0);
  Fl_Window window(setup.width, setup.height, "FLTK window");
  Fl_Box first(0, 0, 0, 0, "This program will be installed to your computer.");
  Fl_Box second(0, 0, 0, 0, "Click Install to continue or click Cancel to exit.");
  Place(first, setup.label1);
  Place(second, setup.label2);
  for (Fl_Box* label : {&first, &second}) {
    label->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
    label->labelsize(12);
  }
  Fl_Button install(0, 0, 0, 0, "&Install");
  Fl_Button cancel(0, 0, 0, 0, "Cancel");
  Place(install, setup.install);
  Place(cancel, setup.cancel);
  for (Fl_Button* button : {&install, &cancel}) button->labelsize(12);
  window.end();
  window.show(1, argv);  // the geometry that follows is no option of FLTK's
  return Fl::run();
}
