#include "ide/status_window.h"

#include <QListWidget>
#include <QVBoxLayout>

TAssemblerStatus::TAssemblerStatus(QWidget* parent) : QDialog(parent), ListBox1(new QListWidget(this)) {
  setWindowTitle("Status");
  setModal(false);
  // It holds nothing to type into: showing it leaves the keyboard where the user types.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  resize(577, 198);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 12, 8);
  layout->addWidget(ListBox1);
  QFont font("Fixedsys");
  font.setStyleHint(QFont::Monospace);
  ListBox1->setFont(font);
  // Long lines scroll sideways.
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
