#pragma once
// Shared pieces of the attribute pages' widgets.

class QComboBox;
class QDialog;

// Inserts the six line-style rows (icon only; row = FIG line style 0..5).
void addLineStyleIcons(QComboBox *combo);
// Enter in a field of the dialog commits the field and nothing more: no
// push button of the dialog (its Close button neither) is pressed by it.
// For dialogs that have no OK to stand for Enter.
void keepEnterInFields(QDialog *dialog);
