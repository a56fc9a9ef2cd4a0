#pragma once
// Shared pieces of the attribute pages' widgets.

class QComboBox;

// Inserts the six line-style rows (icon only; row = FIG line style 0..5).
void addLineStyleIcons(QComboBox *combo);
