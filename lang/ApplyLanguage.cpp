#include "app/MainForm.h"

// Skeleton: filled in with the language work.
void TMainForm::ApplyLanguage() {}
void TMainForm::N14Click() {
    N14->setChecked(true);
    Russian = true;
    ApplyLanguage();
}
void TMainForm::N15Click() {
    N15->setChecked(true);
    Russian = false;
    ApplyLanguage();
}
