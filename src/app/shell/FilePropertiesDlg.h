#pragma once
// The properties of an element's file: where it is, its size, type, picture dimensions
// and modification time, in a small dialog of our own.
#include <QDialog>

namespace pelio {

class CElement;

class CFilePropertiesDlg : public QDialog {
  Q_OBJECT
 public:
  CFilePropertiesDlg(const CElement& element, QWidget* parent = nullptr);
};

// Shows the dialog for the element's file, modal to owner.
void ShowFileProperties(QWidget* owner, const CElement& element);

}  // namespace pelio
