#pragma once

#include "model/mortgage_model.h"
#include "shell/text_console.h"

namespace prepay {

// The input screen's form: the cleared screen, every label, and beside each
// the value held now (the working date fields for the next payment).
void DrawMortgageInputScreen(TextConsole& console, const MortgageRecord& record);

}  // namespace prepay
