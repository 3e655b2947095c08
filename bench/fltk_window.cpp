// Another toolkit's floor for start-up: FLTK's window with the setup window's size and
// controls (two word-wrapped labels, two buttons, the face colour). Title "FLTK window";
// runs until it is killed.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <initializer_list>

int main(int argc, char** argv) {
  Fl::background(0xc0, 0xc0, 0xc0);
  Fl_Window window(365, 93, "FLTK window");
  Fl_Box first(16, 8, 241, 33, "This program will be installed to your computer.");
  Fl_Box second(16, 48, 241, 33, "Click Install to continue or click Cancel to exit.");
  for (Fl_Box* label : {&first, &second}) {
    label->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
    label->labelsize(12);
  }
  Fl_Button install(272, 16, 75, 25, "&Install");
  Fl_Button cancel(272, 56, 75, 25, "Cancel");
  for (Fl_Button* button : {&install, &cancel}) button->labelsize(12);
  window.end();
  window.show(argc, argv);
  return Fl::run();
}
