// The floor for start-up: a bare Qt window of the main window's size showing one line of text
// (so Qt's font set-up counts on both sides), and nothing else.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window("Bare");
  window.setWindowTitle("Bare");
  window.resize(442, 298);
  window.show();
  return app.exec();
}
