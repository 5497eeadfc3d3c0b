#include "app/MainForm.h"

// Skeleton: filled in with the saved settings work.
void TMainForm::LoadSettings() {}
void TMainForm::SaveSettings() {}
