// The floor Qt itself sets for start-up: a plain Widgets program with the setup window's
// size and controls (two labels, two buttons, the classic style and face colour), none of
// the program's own layer. Title "Qt window"; runs until it is killed.

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>
#include <initializer_list>

#include "setup_geometry.h"

namespace {

void Place(QWidget& widget, const Box& box) {
  widget.setGeometry(box.x, box.y, box.width, box.height);
}

}  // namespace

int main(int argc, char** argv) {
  const SetupGeometry setup = ReadSetupGeometry(argc, argv);
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
  palette.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
  palette.setColor(QPalette::Light, Qt::white);
  palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Shadow, Qt::black);
  QApplication::setPalette(palette);

  QWidget window;
  window.setWindowTitle("Qt window");
  window.setFixedSize(setup.width, setup.height);
  QLabel first("This program will be installed to your computer.", &window);
  Place(first, setup.label1);
  first.setWordWrap(true);
  QLabel second("Click Install to continue or click Cancel to exit.", &window);
  Place(second, setup.label2);
  second.setWordWrap(true);
  // As the program draws them: from the top, however tall the label is laid out.
  for (QLabel* label : {&first, &second}) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPushButton install("&Install", &window);
  Place(install, setup.install);
  install.setDefault(true);
  QPushButton cancel("Cancel", &window);
  Place(cancel, setup.cancel);
  window.show();
  return QApplication::exec();
}
