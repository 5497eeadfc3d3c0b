#include "app/MainForm.h"

// Skeleton: filled in with the bot policies.
TPoint TMainForm::ChooseDevilMove(int) { return {-1, -1}; }
TPoint TMainForm::ChooseCannibalMove(int) { return {-1, -1}; }
void TMainForm::N12Click() { N12->setChecked(true); }
void TMainForm::N13Click() { N13->setChecked(true); }
