// The program: one main window, its status and options windows, the auxiliary windows and, once
// the window stands, the last project.
#include "ide/aux_windows.h"
#include "ide/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Quillon AVR");
  TfmNewEditor fmNewEditor;
  fmNewEditor.show();
  QCoreApplication::processEvents();
  // Created hidden and kept for the program's life; no command shows them yet.
  TSymbolsWindow symbols;
  TMapView mapView;
  TListingWindow listing;
  fmNewEditor.LoadLastProject();
  return QApplication::exec();
}
