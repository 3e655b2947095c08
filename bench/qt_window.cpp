// The floor Qt itself sets for start-up: a plain Widgets program with the setup window's
// size and controls (two labels, two buttons, the classic style and face colour), none of
// the program's own layer. Title "Qt window"; runs until it is killed.

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char** argv) {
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
  window.setFixedSize(365, 93);
  QLabel first("This program will be installed to your computer.", &window);
  first.setGeometry(16, 8, 241, 33);
  first.setWordWrap(true);
  QLabel second("Click Install to continue or click Cancel to exit.", &window);
  second.setGeometry(16, 48, 241, 33);
  second.setWordWrap(true);
  QPushButton install("&Install", &window);
  install.setGeometry(272, 16, 75, 25);
  install.setDefault(true);
  QPushButton cancel("Cancel", &window);
  cancel.setGeometry(272, 56, 75, 25);
  window.show();
  return QApplication::exec();
}
