// The program: one main window, its status window and, once the window stands, the last project.
#include "ide/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Quillon AVR");
  TfmNewEditor fmNewEditor;
  fmNewEditor.show();
  QCoreApplication::processEvents();
  fmNewEditor.LoadLastProject();
  return QApplication::exec();
}
